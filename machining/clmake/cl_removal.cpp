// Removal of CL in the MD mode: the parts of an area's CL inside the
// removal areas of the MD data are cut away, and the CL info list and CL
// paths are rebuilt from the parts that are left (new numbers, parents
// found again among the kept parts of the old parents, levels renumbered,
// branch flags).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "base/bm.h"
#include "base/bm_area_set.h"
#include "common/nscmn.h"
#include "kernel/base/zgeom.h"
#include "machining/clmake/clm_common_internal.h"
#include "machining/clmake/nskvn_clm.h"
#include "machining/clmake/nskvn_clm_internal.h"
#include "machining/clmake/removal_sides_internal.h"
#include "machining/offset/mch_helpers.h"
#include "machining/offset/nskvn_ofs.h"
#include "machining/pathout/nskvn_out.h"
#include "run/nskvn_run.h"
#include "store/nsplb.h"

namespace {

void resetPaths(NSplbfPthPts* pth) {
  for (int a = 0; a < 3; ++a) {
    pth->boxAA[a][0] = 1.0e9;
    pth->boxAA[a][1] = -1.0e9;
    pth->stPntA[a] = pth->edPntA[a] = -1.0e9;
  }
  pth->numEltPPts = 0;
  pth->eltPPtsSP = nullptr;
}

void freeElt(NSplbfEltPPts* e) {
  if (e == nullptr) return;
  if (e->pntsSP != nullptr) BmFreeArea(e->pntsSP);
  BmFreeArea(e);
}

// Whether the touch of offset point c is known: it lies the offset radius
// from its tool centre (the points the smoothing of the offset line puts
// on chords carry none).
bool knownTouch(const NSkvnfArePnt* c) {
  const NSkvnfCalCnd* cal = NSkvnxPrmSet.calCndSP;
  if (cal == nullptr) return false;
  const double R = cal->toolRad + cal->thick;
  return R > 0.0 && std::fabs(zqDist3(c->ofp, c->pnt) - R) <= 0.1 * R + cal->tol;
}

// The corners of an area's line as read: the points where it turns in plan
// by more than about six degrees, in *out (taken from held). Their count;
// -1 memory.
int lineCorners(BmAreaSet* held, const NSkvnfShpAr* shp, double (**out)[3]) {
  *out = nullptr;
  double(*v)[3] = nullptr;
  const int m = clm::LinePoints(held, shp, &v);
  if (m < 3) return m < 0 ? -1 : 0;
  auto* c = held->Take<double[3]>(m);
  if (c == nullptr) return -1;
  int k = 0;
  for (int i = 0; i < m; ++i) {
    const double* a = v[(i + m - 1) % m];
    const double* b = v[(i + 1) % m];
    const double e1[2] = {v[i][0] - a[0], v[i][1] - a[1]}, e2[2] = {b[0] - v[i][0], b[1] - v[i][1]};
    const double l1 = std::hypot(e1[0], e1[1]), l2 = std::hypot(e2[0], e2[1]);
    const double cross = e1[0] * e2[1] - e1[1] * e2[0], dot = e1[0] * e2[0] + e1[1] * e2[1];
    if (std::fabs(cross) > 0.1 * l1 * l2 || dot < 0.0) std::memcpy(c[k++], v[i], sizeof(double[3]));
  }
  *out = c;
  return k;
}

// The offset line of a space removal area with its corners: the offset
// points lie where the scan lines cross the line, and the smoothing of the
// offset line joins two sides across a corner by a chord, which cuts the
// bound of the tool centres short there, so that CL beside the corner
// reach into the area. Each corner of the area's line is given to the two
// neighbouring points of known touch between which it lies (the pair it
// lengthens least); their chord points are replaced by the corner moved
// by the offset of each of the two (the tool centre touching the corner
// from either side). The chain's points in *pts (from held), their count;
// 0 when the chain is kept as it is; -1 memory.
int cornerChain(BmAreaSet* held, const NSkvnfMidAr* r, const double (**pts)[3]) {
  const NSkvnfShpAr* shp = r->aftshp;
  const int n = shp->numpnt;
  double(*cor)[3] = nullptr;
  const int nc = lineCorners(held, r->bfrshp, &cor);
  if (nc < 0) return -1;
  auto** chain = held->Take<const NSkvnfArePnt*>(n);
  auto* after = held->Take<int>(n);               // the next point of known touch
  auto* owner = held->Take<int>(nc > 0 ? nc : 1);  // per corner: the known point it follows
  if (chain == nullptr || after == nullptr || owner == nullptr) return -1;
  double(*line)[3] = nullptr;
  const int nl = clm::LinePoints(held, r->bfrshp, &line);
  if (nl < 0) return -1;
  // A touch is taken where it lies on the area's line (within ten times
  // TOLERANCE in plan); an offset line whose touches stray from it is kept.
  const double tol = mch::Tol();
  int m = 0, known = 0;
  for (const NSkvnfArePnt* p = shp->pntFstSP; p != nullptr && m < n; p = p->nxvSP) {
    chain[m++] = p;
    if (!knownTouch(p)) continue;
    bool inside = false;
    if (clm::LineDist(p->pnt, nl, line, &inside) > 10.0 * tol) return 0;
    ++known;
  }
  if (nc == 0 || known < 2) return 0;
  for (int i = 2 * m - 1, j = -1; i >= 0; --i) {  // twice round, backwards
    after[i % m] = j;
    if (knownTouch(chain[i % m])) j = i % m;
  }
  auto next = [&](int i) { return after[i]; };
  for (int c = 0; c < nc; ++c) {
    owner[c] = -1;
    double best = 1.0e300;
    for (int i = 0; i < m; ++i) {
      if (!knownTouch(chain[i])) continue;
      const double* a = chain[i]->pnt;
      const double* b = chain[next(i)]->pnt;
      const double da = std::hypot(cor[c][0] - a[0], cor[c][1] - a[1]);
      const double db = std::hypot(cor[c][0] - b[0], cor[c][1] - b[1]);
      const double ex = da + db - std::hypot(b[0] - a[0], b[1] - a[1]);
      if (da <= tol || db <= tol) {  // the corner has its own offset point
        owner[c] = -1;
        break;
      }
      if (ex < best && ex < std::fmin(da, db)) best = ex, owner[c] = i;
    }
  }
  auto* out = held->Take<double[3]>(m + 2 * nc + 1);
  if (out == nullptr) return -1;
  // The walk starts at a known point, so that the chord points before the
  // first corner are never taken.
  int f = 0;
  while (!knownTouch(chain[f])) ++f;
  int k = 0;
  for (int t = 0; t < m; ++t) {
    const int i = (f + t) % m;
    std::memcpy(out[k++], chain[i]->ofp, sizeof(double[3]));
    if (!knownTouch(chain[i])) continue;
    const int j = next(i);
    bool put = false;
    for (int c = 0; c < nc; ++c) {
      if (owner[c] != i) continue;
      for (const NSkvnfArePnt* q : {chain[i], chain[j]}) {
        for (int a = 0; a < 3; ++a) out[k][a] = cor[c][a] + q->ofp[a] - q->pnt[a];
        ++k;
      }
      put = true;
    }
    // The chord points up to the next known point go.
    if (put) t += (j - i + m) % m - 1;
  }
  *pts = out;
  return k;
}

// The points of a removal area's line in chain order (an offset line gives
// its offset points, with its corners), without repeats; closed with its
// first point for a space area. 0; 1 no points; -2 memory.
int removalPolygon(std::int32_t uid, const NSkvnfMidAr* r, int* numP, double (**pP)[3]) {
  const NSkvnfShpAr* shp = r->dim == 2 ? r->aftshp : r->bfrshp;
  *numP = 0;
  *pP = nullptr;
  if (shp == nullptr || shp->numpnt < 1 || shp->pntFstSP == nullptr) return 1;
  BmAreaSet held{uid};
  const double(*corner)[3] = nullptr;
  const int nk = r->dim == 2 ? cornerChain(&held, r, &corner) : 0;
  if (nk < 0) return -2;
  const int cap = (nk > 0 ? nk : shp->numpnt) + 1;
  auto* a = static_cast<double(*)[3]>(BmAllocAry(uid, cap, sizeof(double[3])));
  if (a == nullptr) return -2;
  int n = 0;
  auto put = [&](const double* q) {
    if (n > 0 && std::fabs(q[0] - a[n - 1][0]) < 1e-14 && std::fabs(q[1] - a[n - 1][1]) < 1e-14 &&
        std::fabs(q[2] - a[n - 1][2]) < 1e-14)
      return;
    if (n < cap) std::memcpy(a[n++], q, sizeof(double[3]));
  };
  int k = 0;
  if (nk > 0) {
    for (int i = 0; i < nk; ++i) put(corner[i]);
  } else {
    // The offset line links its offset points by nxvSP; an area line its
    // points by nxtSP.
    for (const NSkvnfArePnt* p = shp->pntFstSP; p != nullptr && k < shp->numpnt;
         p = r->dim == 2 ? p->nxvSP : p->nxtSP, ++k)
      put(r->dim == 2 ? p->ofp : p->pnt);
  }
  if (r->dim == 2 && n > 0) {
    double first[3];
    std::memcpy(first, a[0], sizeof first);
    put(first);
  }
  *numP = n;
  *pP = a;
  return 0;
}

// The bound of a flat end's centre at a removal area: the area's line as
// read grown in plan by the radius r of the flat, closed with its first
// point (the z of each point kept). The CL of a flat end stand where the
// ball's centre stands in plan, and the flat reaches r round it whatever
// the face does: a CL outside the bound keeps the whole flat off the area,
// also where a face falls away from it and the ball's touch point lies
// nearer the area than the CL. Convex corners are rounded by arcs walked
// on their tangents (outside the circle by at most tol / 2), concave ones
// meet at the mitre. 0; 1 fewer than three distinct points; -2 memory.
int centreBound(std::int32_t uid, const NSkvnfShpAr* shp, double r, double tol, int* numP,
                double (**pP)[3]) {
  *numP = 0;
  *pP = nullptr;
  if (shp == nullptr || shp->pntFstSP == nullptr || shp->numpnt < 3) return 1;
  BmAreaSet held{uid};
  double(*v)[3] = nullptr;
  const int m = clm::LinePoints(&held, shp, &v);
  if (m < 0) return -2;
  if (m < 3) return 1;
  const double turn = clm::PlanTurn(m, v);  // counter-clockwise: 1
  if (turn == 0.0) return 1;
  // The outward normal of the edge from a to b.
  auto normal = [&](const double* a, const double* b, double* n) {
    const double dx = b[0] - a[0], dy = b[1] - a[1], l = std::hypot(dx, dy);
    n[0] = turn * dy / l;
    n[1] = -turn * dx / l;
  };
  // Arc steps whose tangent points stand off the circle by at most tol / 2.
  const double hMax = 2.0 * std::acos(r / (r + 0.5 * tol));
  auto convex = [&](const double* e1, const double* e2) {
    return turn * (e1[0] * e2[1] - e1[1] * e2[0]) >= 0.0;
  };
  // Two passes: the count, then the points.
  double(*out)[3] = nullptr;
  int n = 0;
  for (int pass = 0; pass < 2; ++pass) {
    n = 0;
    auto put = [&](const double* c, double dx, double dy) {
      if (out != nullptr) {
        out[n][0] = c[0] + dx;
        out[n][1] = c[1] + dy;
        out[n][2] = c[2];
      }
      ++n;
    };
    for (int i = 0; i < m; ++i) {
      const double* a = v[(i + m - 1) % m];
      const double* c = v[i];
      const double* b = v[(i + 1) % m];
      const double e1[2] = {c[0] - a[0], c[1] - a[1]}, e2[2] = {b[0] - c[0], b[1] - c[1]};
      double n1[2], n2[2];
      normal(a, c, n1);
      normal(c, b, n2);
      if (!convex(e1, e2)) {
        const double q = std::max(1.0 + n1[0] * n2[0] + n1[1] * n2[1], 1.0 / 8.0);
        put(c, r * (n1[0] + n2[0]) / q, r * (n1[1] + n2[1]) / q);
        continue;
      }
      const double phi =
          std::atan2(std::fabs(n1[0] * n2[1] - n1[1] * n2[0]), n1[0] * n2[0] + n1[1] * n2[1]);
      const int ks = std::max(1, static_cast<int>(std::ceil(phi / hMax)));
      const double h = phi / ks, far = r / std::cos(0.5 * h);
      put(c, r * n1[0], r * n1[1]);
      for (int j = 1; j <= ks; ++j) {
        const double t = turn * (j - 0.5) * h;
        put(c, far * (n1[0] * std::cos(t) - n1[1] * std::sin(t)),
            far * (n1[0] * std::sin(t) + n1[1] * std::cos(t)));
      }
      put(c, r * n2[0], r * n2[1]);
    }
    put(v[0], 0.0, 0.0);  // the closing copy, set below
    if (pass == 0) {
      out = static_cast<double(*)[3]>(BmAllocAry(uid, n, sizeof(double[3])));
      if (out == nullptr) return -2;
    }
  }
  std::memcpy(out[n - 1], out[0], sizeof(double[3]));
  *numP = n;
  *pP = out;
  return 0;
}

}  // namespace

// Length of a CL between parameters s and e over its tool centres, the sum
// stopping once above limit. 0; -1 input.
int kvnRACSub02(const NSplbfEltPPts* elt, double s, double e, double limit, double* len) {
  BDG_TRACE(BDG_ID_kvnRACSub02, "kvnRACSub02");
  if (elt == nullptr || elt->pntsSP == nullptr || len == nullptr) return -1;
  const int n = elt->numPnt;
  if (!(s >= 0.0) || !(e >= 0.0) || s > n - 1 || e > n - 1 || e < s - 1e-6) return -1;
  if (s > e) {
    const double t = s;
    s = e;
    e = t;
  }
  *len = clm::ParamLength(n, [elt](int k) { return elt->pntsSP[k].cpntA; }, s, e, limit);
  return 0;
}

namespace {

// How far a sum of a part's segment lengths may fall short of the length
// it comes to.
constexpr double kLengthRounding = 1.0e-9;

// Drops the parts of open CL shorter than REMOVE_MAX, for an area laid with
// its outline narrowed by the radius `reach` of a flat tip. Such a CL ends
// `reach` short of where the ball's CL over the same faces would end at the
// outline, so a part that keeps one of the CL's own ends is measured with
// `reach` added for each such end: the strip between the narrowed outline
// and a removal area, where the flat still reaches the faces beside it,
// keeps its CL as the ball's would keep its own. A part cut at both ends is
// measured as it is; every part is at least `least` long itself. A length
// is a sum over the part's points: one that comes to REMOVE_MAX may sum a
// rounding short of it, and is kept as REMOVE_MAX long. 0; -1 a length
// failed.
int dropShortParts(NSkvnfCLInfHed* inf, bool dropFirst, double rmvMax, double reach, double least,
                   double dist) {
  for (std::int32_t i = 0; i < inf->numCL; ++i) {
    NSkvnfCLInf& c = inf->clInfA[i];
    const NSplbfEltPPts* e = c.clPtrSP;
    if ((i == 0 && dropFirst) || c.numpath < 1 || e == nullptr || e->opnflg == 1) continue;
    const double last = e->numPnt - 1;
    double* a = c.pathPrmAP;
    if (c.numpath == 1 && std::fabs(a[0]) < 1e-6 && std::fabs(a[1] - last) < 1e-6) continue;
    int kept = 0;
    for (int j = 0; j < c.numpath; ++j) {
      const double s = a[2 * j], t = a[2 * j + 1];
      double len = 0.0;
      if (kvnRACSub02(e, s, t, rmvMax + dist, &len) != 0) return -1;
      const int ends = (std::fabs(s) < 1e-6 ? 1 : 0) + (std::fabs(t - last) < 1e-6 ? 1 : 0);
      if (len < least || len + ends * reach < rmvMax - kLengthRounding) continue;
      a[2 * kept] = s;
      a[2 * kept + 1] = t;
      ++kept;
    }
    c.numpath = kept;
    if (kept == 0) {
      BmFreeArea(c.pathPrmAP);
      c.pathPrmAP = nullptr;
    }
  }
  return 0;
}

}  // namespace

namespace {

// Seam of closed CL: the first and the last range are one part across
// the closing point; it is dropped when shorter than REMOVE_MAX. 0, or -11
// or -12 a length failed.
int JoinSeams(NSkvnfCLInfHed* inf, double rmvMax, double dist) {
  static const char me[] = "NSkvnRmvAreCL";
  int rc = 0;
  for (std::int32_t i = 0; i < inf->numCL && rc == 0; ++i) {
    NSkvnfCLInf& c = inf->clInfA[i];
    if (c.numpath < 2 || c.clPtrSP == nullptr || c.clPtrSP->opnflg != 1) continue;
    const double last = c.clPtrSP->numPnt - 1;
    double* a = c.pathPrmAP;
    const int m = c.numpath;
    if (std::fabs(a[0]) >= 1e-6 || std::fabs(a[2 * m - 1] - last) >= 1e-6) continue;
    a[0] = a[2 * (m - 1)];
    c.numpath = m - 1;
    double l1 = 0.0, l2 = 0.0;
    int st = kvnRACSub02(c.clPtrSP, 0.0, a[1], rmvMax + dist, &l1);
    if (st != 0) {
      rc = -11;
      std::printf("\n[%s ERROR(%d)] on kvnRACSub02(%d)\n", me, rc, st);
      break;
    }
    st = kvnRACSub02(c.clPtrSP, a[0], last, rmvMax + dist, &l2);
    if (st != 0) {
      rc = -12;
      std::printf("\n[%s ERROR(%d)] on kvnRACSub02(%d)\n", me, rc, st);
      break;
    }
    if (l1 + l2 < rmvMax) {
      std::memmove(a, a + 2, sizeof(double) * 2 * static_cast<std::size_t>(c.numpath - 1));
      c.numpath -= 1;
      if (c.numpath == 0) {
        BmFreeArea(c.pathPrmAP);
        c.pathPrmAP = nullptr;
      }
    }
  }
  return rc;
}

// The CL of the removal sides on the chain *sideP appended to the remade
// CL: each numbered after the last, on the level after the last, a child
// of the CL passing nearest to its middle. The chain keeps what was not
// filed. 0; -14 or -15 a filing failed.
int AddSideCL(NSplbfPthPts* pth, NSkvnfCLInfHed** infP, NSplbfEltPPts** sideP) {
  static const char me[] = "NSkvnRmvAreCL";
  while (*sideP != nullptr) {
    NSplbfEltPPts* e = *sideP;
    const NSkvnfCLInfHed* inf = *infP;
    std::int32_t no = 0, lvl = 0, parent = 0, grp = 1;
    double best = 1.0e300;
    const double* mid = e->pntsSP[e->numPnt / 2].cpntA;
    for (int i = 0; inf != nullptr && i < inf->numCL; ++i) {
      const NSkvnfCLInf& c = inf->clInfA[i];
      no = std::max(no, c.No);
      lvl = std::max(lvl, c.Lvl);
      const NSplbfEltPPts* o = c.clPtrSP;
      for (int j = 0; o != nullptr && j < o->numPnt; ++j) {
        const double d = clm::PlanSegDist(o->pntsSP[j].cpntA,
                                          o->pntsSP[j + 1 < o->numPnt ? j + 1 : j].cpntA, mid);
        if (d < best) {
          best = d;
          parent = c.No;
          grp = c.grpId;
        }
      }
    }
    e->typnum = no + 1;
    NSplbfEltPPts* last = pth->eltPPtsSP;
    while (last != nullptr && last->nextSP != nullptr) last = last->nextSP;
    *sideP = e->nextSP;
    e->nextSP = nullptr;
    NSplbfPthPts* pp = pth;
    if (const int st = NSkvnAddCLLst(&pp, last, e); st != 0) {
      e->nextSP = *sideP;
      *sideP = e;
      std::printf("\n[%s ERROR(%d)] on NSkvnAddCLLst(%d)\n", me, -14, st);
      return -14;
    }
    if (const int st = NSkvnMkCLInfo(infP, lvl + 1, NSkvncCLPitch, nullptr, e); st != 0) {
      std::printf("\n[%s ERROR(%d)] on NSkvnMkCLInfo(%d)\n", me, -15, st);
      return -15;
    }
    NSkvnfCLInf& c = (*infP)->clInfA[(*infP)->numCL - 1];
    c.preId = parent;
    c.grpId = grp;
  }
  return 0;
}

}  // namespace

int NSkvnRmvAreCL(NSkvnfMidGudHd* midHd, NSkvnfDivArea* area, NSplbfPthPts** pthP,
                  NSkvnfCLInfHed** infP) {
  BDG_TRACE(BDG_ID_NSkvnRmvAreCL, "NSkvnRmvAreCL");
  static const char me[] = "NSkvnRmvAreCL";
  if (midHd == nullptr || area == nullptr || pthP == nullptr || *pthP == nullptr ||
      infP == nullptr || *infP == nullptr) {
    std::printf("\n[%s ERROR(%d)] Input Parameter\n", me, -1);
    return BdgFail(-1);
  }
  NSkvnfCLInfHed* inf = *infP;
  const double dist = clm::Dist();
  const double tolA[2] = {dist, NSkvnxPrmSet.calCndSP != nullptr ? NSkvnxPrmSet.calCndSP->ang : 0.0};
  const double rmvMax = NSkvnxRmvMax;
  const bool dropFirst = area->rootFlg == 1 && area->sideFlg == 2 && area->fstRmvFlg == 0;
  bool flatEnd = false;
  const double flatR = mch::FlatTipRadius(&flatEnd);
  // With a narrowed outline the open CL are measured against REMOVE_MAX
  // once every removal area has cut them (dropShortParts).
  const bool narrowed = flatR > 0.0;
  int rc = 0;
  // Start ranges: the whole of every CL.
  for (std::int32_t i = 0; i < inf->numCL && rc == 0; ++i) {
    NSkvnfCLInf& c = inf->clInfA[i];
    if (c.pathPrmAP != nullptr) BmFreeArea(c.pathPrmAP);
    c.pathPrmAP = nullptr;
    c.numpath = 0;
    if ((i == 0 && dropFirst) || c.clPtrSP == nullptr || c.clPtrSP->numPnt < 2) continue;
    c.pathPrmAP = static_cast<double*>(BmAllocAry(bdg_trc.id(), 2, sizeof(double)));
    if (c.pathPrmAP == nullptr) {
      rc = -2;
      std::printf("\n[%s ERROR(%d)] Memory Alloc\n", me, rc);
      break;
    }
    c.numpath = 1;
    c.pathPrmAP[0] = 0.0;
    c.pathPrmAP[1] = c.clPtrSP->numPnt - 1;
  }
  // The bound of every removal area, kept for the sides no CL is left near.
  auto* bnd = midHd->numRmv > 0 ? static_cast<clm::RmvBound*>(BmCAllocAry(
                                      bdg_trc.id(), midHd->numRmv, sizeof(clm::RmvBound)))
                                : nullptr;
  if (rc == 0 && midHd->numRmv > 0 && bnd == nullptr) {
    rc = -3;
    std::printf("\n[%s ERROR(%d)] Memory Alloc\n", me, rc);
  }
  for (std::int32_t k = 0; k < midHd->numRmv && rc == 0; ++k) {
    NScmnBatPrg("REMOVE CL", 1, k + 1, midHd->numRmv);
    const NSkvnfMidAr* r = &midHd->rmvSP[k];
    if (r->id == -1) continue;
    const bool space = r->dim == 2;
    // A flat end's CL are bounded by where its flat reaches in plan, not by
    // the ball's offset line round the area.
    const bool byCentre = space && flatEnd;
    int na = 0;
    double(*ply)[3] = nullptr;
    const int pst = byCentre ? centreBound(bdg_trc.id(), r->bfrshp, flatR, mch::Tol(), &na, &ply)
                             : removalPolygon(bdg_trc.id(), r, &na, &ply);
    if (pst < 0) {
      rc = -3;
      std::printf("\n[%s ERROR(%d)] Memory Alloc\n", me, rc);
      break;
    }
    if (pst == 1 || na < 2) {
      if (ply != nullptr) BmFreeArea(ply);
      continue;
    }
    // The sides' own CL of a bull nose run where its flat reaches, as a flat
    // end's do; its CL are clipped by the ball's offset line, which keeps
    // its corner's touch out of the area where a face rises towards it.
    int ns = 0;
    double(*side)[3] = nullptr;
    if (space && flatR > 0.0 && !flatEnd &&
        centreBound(bdg_trc.id(), r->bfrshp, flatR, mch::Tol(), &ns, &side) < 0) {
      BmFreeArea(ply);
      rc = -3;
      std::printf("\n[%s ERROR(%d)] Memory Alloc\n", me, rc);
      break;
    }
    const bool inPlan = !space || byCentre;
    for (std::int32_t i = 0; i < inf->numCL && rc == 0; ++i) {
      NSkvnfCLInf& c = inf->clInfA[i];
      if ((i == 0 && dropFirst) || c.numpath < 1) continue;
      NSplbfEltPPts* e = c.clPtrSP;
      double(*pts)[3] = nullptr;
      int np = 0;
      int st = NSkvnClpPlyLn(4, e, 0.0, e->numPnt - 1, nullptr, nullptr, dist, nullptr, &pts, &np);
      if (st != 0) {
        rc = -3;
        std::printf("\n[%s ERROR(%d)] on NSkvnClpPlyLn(%d)\n", me, rc, st);
        break;
      }
      // The positions end with the last point once more: clip the CL's own n points.
      const double minLen = narrowed && e->opnflg != 1 ? 0.0 : rmvMax;
      st = NSkvnClpArePL(e->numPnt, pts, na, ply, e->opnflg, tolA, minLen, inPlan ? 2 : 4,
                         inPlan ? 1 : 2, 1, 1, inPlan ? nullptr : r->ucrSP, &c.numpath,
                         &c.pathPrmAP, 0);
      BmFreeArea(pts);
      if (st != 0) {
        rc = -4;
        std::printf("\n[%s ERROR(%d)] on NSkvnClpArePL(%d)\n", me, rc, st);
      }
    }
    if (side != nullptr) {
      BmFreeArea(ply);
      bnd[k] = {ns, side};
    } else {
      bnd[k] = {na, ply};
    }
  }
  const double least = std::fmin(rmvMax, 10.0 * mch::Tol());
  if (rc == 0 && narrowed && dropShortParts(inf, dropFirst, rmvMax, flatR, least, dist) != 0) {
    rc = -11;
    std::printf("\n[%s ERROR(%d)] on kvnRACSub02(%d)\n", me, rc, -1);
  }
  if (rc == 0) rc = JoinSeams(inf, rmvMax, dist);
  // The sides of the removal areas that no kept CL comes near get CL of
  // their own, made while the CL are still whole.
  NSplbfEltPPts* sides = nullptr;
  if (rc == 0 && bnd != nullptr) {
    // A ball's CL leaves the pitch's scallop at half the pitch from its
    // centre; a flat reaches the edge only from the bound itself.
    const double reach = flatR > 0.0 ? mch::Tol() : 0.5 * NSkvnxPthPit;
    const int st = clm::UncutRemovalSides(bdg_trc.id(), midHd, bnd, inf, dropFirst, reach,
                                          NSkvnxPthPit, &sides);
    if (st != 0) {
      rc = -13;
      std::printf("\n[%s ERROR(%d)] on UncutRemovalSides(%d)\n", me, rc, st);
    }
  }
  if (rc == 0) {
    const int st = NSkvnRmkRltCL(*pthP, inf);
    if (st != 0) {
      rc = -12;
      std::printf("\n[%s ERROR(%d)] on NSkvnRmkRltCL(%d)\n", me, rc, st);
    }
  }
  for (std::int32_t k = 0; bnd != nullptr && k < midHd->numRmv; ++k)
    if (bnd[k].p != nullptr) BmFreeArea(bnd[k].p);
  if (bnd != nullptr) BmFreeArea(bnd);
  // A list the removal emptied gets none.
  if (rc == 0 && sides != nullptr && inf->numCL > 0) rc = AddSideCL(*pthP, infP, &sides);
  while (sides != nullptr) {
    NSplbfEltPPts* nx = sides->nextSP;
    freeElt(sides);
    sides = nx;
  }
  return rc != 0 ? BdgFail(rc) : 0;
}

namespace {

// One new entry: its old CL and range.
struct Part {
  std::int32_t old;
  std::int32_t rng;
};

// Nearest distance of point p to the tool centres of e (stop at tol).
int nearDist(const double* p, const NSplbfEltPPts* e, double tol, double* d) {
  double nr[3], prm = 0.0;
  int cnt = 0, same = 0;
  *d = 1.0e30;
  const int st = NSkvnGetNerPt(p, 3, nullptr, e->pntsSP, nullptr, e->numPnt, nr, &cnt, &prm, tol,
                               &same, d);
  if (st == 0 && cnt < 0) *d = 1.0e30;
  return st;
}

constexpr char kRmkMe[] = "NSkvnRmkRltCL";

// What the steps of one NSkvnRmkRltCL call share: the old list, the new
// one (one entry per kept range) and the work of the parent search.
struct Remake {
  std::int32_t uid = 0;
  double dist = 0.0;
  int nOld = 0;
  NSkvnfCLInf* old = nullptr;
  std::int64_t sum = 0;
  NSkvnfCLInf* neu = nullptr;
  Part* part = nullptr;
  std::int32_t* ref = nullptr;   // first new entry of each old CL, or -1
  std::int32_t* keys = nullptr;  // parent search: the CL whose parents are sought
  std::int32_t* coll = nullptr;  // their parents (old indexes)
  std::int32_t* cand = nullptr;  // the new entries of those parents
  double* cdst = nullptr;        // and their distances
};

// The new entries, copies of their old CL with one range each.
void FillEntries(const Remake& w) {
  int k = 0;
  for (int i = 0; i < w.nOld; ++i) {
    w.ref[i] = w.old[i].numpath > 0 ? k : -1;
    for (int j = 0; j < w.old[i].numpath; ++j, ++k) {
      NSkvnfCLInf& n = w.neu[k];
      n = w.old[i];
      n.No = n.Id = k + 1;
      n.preId = -1;
      n.parentP = nullptr;
      n.numpath = 1;
      n.pathPrmAP = nullptr;
      n.clPtrSP = nullptr;
      w.part[k] = {i, j};
    }
  }
}

// The part of CL e from s past its end round to t (a range over the start
// of a closed CL) in *neP. 0, or -6, -7, -2, -13.
int WrappedPart(const Remake& w, NSplbfEltPPts* e, double s, double t, NSplbfEltPPts** neP) {
  const int n = e->numPnt;
  const double dist = w.dist;
  int rc = 0;
  NSplbfEltPPts *a = nullptr, *b = nullptr;
  int st = NSkvnClpPlyLn(1, e, s, n - 1, nullptr, nullptr, dist, &a, nullptr, nullptr);
  if (st != 0) {
    rc = -6;
  } else if ((st = NSkvnClpPlyLn(1, e, 0, t, nullptr, nullptr, dist, &b, nullptr, nullptr)) != 0) {
    rc = -7;
  }
  if (rc != 0) {
    std::printf("\n[%s ERROR(%d)] on NSkvnClpPlyLn(%d)\n", kRmkMe, rc, st);
    freeElt(a);
    return rc;
  }
  int na = a->numPnt;
  if (zqDist2(3, a->pntsSP[na - 1].cpntA, b->pntsSP[0].cpntA) < dist * dist) --na;
  const int cnt = na + b->numPnt;
  auto* pts = cnt > 0 ? static_cast<NSplbfPlyLPnt*>(BmAllocAry(w.uid, cnt, sizeof(NSplbfPlyLPnt)))
                      : nullptr;
  if (pts == nullptr) {
    rc = cnt > 0 ? -2 : -13;
    std::printf("\n[%s ERROR(%d)] Memory Alloc\n", kRmkMe, rc);
    freeElt(a);
    freeElt(b);
    return rc;
  }
  std::memcpy(pts, a->pntsSP, sizeof(NSplbfPlyLPnt) * static_cast<std::size_t>(na));
  std::memcpy(pts + na, b->pntsSP, sizeof(NSplbfPlyLPnt) * static_cast<std::size_t>(b->numPnt));
  freeElt(b);
  BmFreeArea(a->pntsSP);
  a->pntsSP = pts;
  a->numPnt = cnt;
  clm::EltEnds(a);
  *neP = a;
  return 0;
}

// The element path of each new entry: its range cut out of the old CL (the
// old path itself when the range is the whole CL). 0 or the failed step's
// status; on failure the paths made so far are released.
int MakeParts(const Remake& w) {
  const double dist = w.dist;
  int rc = 0;
  for (int k = 0; k < w.sum && rc == 0; ++k) {
    const NSkvnfCLInf& o = w.old[w.part[k].old];
    NSplbfEltPPts* e = o.clPtrSP;
    const int n = e->numPnt;
    const double s = o.pathPrmAP[2 * w.part[k].rng], t = o.pathPrmAP[2 * w.part[k].rng + 1];
    NSplbfEltPPts* ne = nullptr;
    bool cutS = false, cutE = false;
    if (o.numpath == 1 && std::fabs(s) < 1e-6 && std::fabs(t - (n - 1)) < 1e-6) {
      ne = e;  // the whole CL
    } else if (s > t + 1e-6) {
      rc = WrappedPart(w, e, s, t, &ne);
      if (rc != 0) break;
      cutS = cutE = true;
    } else {
      const int st = NSkvnClpPlyLn(1, e, s, t, nullptr, nullptr, dist, &ne, nullptr, nullptr);
      if (st != 0) {
        rc = -5;
        std::printf("\n[%s ERROR(%d)] on NSkvnClpPlyLn(%d)\n", kRmkMe, rc, st);
        break;
      }
      cutS = std::fabs(s) > 1e-6;
      cutE = std::fabs(t - (n - 1)) > 1e-6;
    }
    if (cutS) ne->pntsSP[0].xyA[0] = ne->pntsSP[0].xyA[1] = 1.0e9;
    if (cutE) ne->pntsSP[ne->numPnt - 1].xyA[0] = ne->pntsSP[ne->numPnt - 1].xyA[1] = 1.0e9;
    ne->opnflg =
        zqDist2(3, ne->pntsSP[0].cpntA, ne->pntsSP[ne->numPnt - 1].cpntA) < dist * dist ? 1 : 0;
    ne->nextSP = nullptr;
    ne->typnum = k + 1;
    w.neu[k].clPtrSP = ne;
  }
  if (rc != 0) {
    // The parts made so far go; the old list stays as it was.
    for (int q = 0; q < w.sum; ++q) {
      NSplbfEltPPts* p = w.neu[q].clPtrSP;
      if (p != nullptr && p != w.old[w.part[q].old].clPtrSP) freeElt(p);
    }
  }
  return rc;
}

// The distance of new entry k to each of the ncand candidates (the least
// of the four end-to-path distances, stopping below limit). 0, or -6 to -9.
int CandidateDistances(const Remake& w, int k, int ncand, double tol, double limit) {
  const NSplbfEltPPts* me2 = w.neu[k].clPtrSP;
  for (int q = 0; q < ncand; ++q) {
    const NSplbfEltPPts* ce = w.neu[w.cand[q]].clPtrSP;
    const double* probes[4] = {me2->pntsSP[0].cpntA, me2->pntsSP[me2->numPnt - 1].cpntA,
                               ce->pntsSP[0].cpntA, ce->pntsSP[ce->numPnt - 1].cpntA};
    const NSplbfEltPPts* onto[4] = {ce, ce, me2, me2};
    double best = 1.0e30;
    for (int pr = 0; pr < 4 && !(best < limit); ++pr) {
      double d = 0.0;
      const int st = nearDist(probes[pr], onto[pr], tol, &d);
      if (st != 0) {
        const int rc = -6 - pr;
        std::printf("\n[%s ERROR(%d)] on NSkvnGetNerPt(%d)\n", kRmkMe, rc, st);
        return rc;
      }
      if (d < best) best = d;
    }
    w.cdst[q] = best;
  }
  return 0;
}

// The parents of new entry k in w.cand[0 .. *nParP): the kept parts of the
// nearest old ancestors that have any, those near it when there are several
// (the nearest when none is). 0, or the status of the distance step.
int ParentsOf(const Remake& w, int k, double tol, double limit, int* nParP) {
  const NSkvnfCLInf* old = w.old;
  const int i = w.part[k].old;
  int nk = 1;
  w.keys[0] = i;
  *nParP = 0;
  for (int guard = 0; guard <= w.nOld; ++guard) {
    if (w.keys[0] == 0) break;  // arrived at the root
    int nc = 0;
    for (int q = 0; q < nk; ++q) {
      const NSkvnfCLInf& kc = old[w.keys[q]];
      const int cntP = kc.parentP != nullptr ? kc.parentP[0] : 1;
      for (int m = 0; m < cntP; ++m) {
        const std::int32_t no = kc.parentP != nullptr ? kc.parentP[m + 1] : kc.preId;
        int idx = -1;
        for (int r = 0; r < w.nOld && idx < 0; ++r)
          if (old[r].No == no) idx = r;
        if (idx < 0) continue;
        bool seen = false;
        for (int r = 0; r < nc && !seen; ++r) seen = w.coll[r] == idx;
        if (!seen) w.coll[nc++] = idx;
      }
    }
    int ncand = 0;
    for (int q = 0; q < nc; ++q)
      for (int j = 0; j < old[w.coll[q]].numpath; ++j) w.cand[ncand++] = w.ref[w.coll[q]] + j;
    if (ncand == 0) {
      // A key set without parents of its own ends the search at the root.
      if (nc == 0) break;
      std::memcpy(w.keys, w.coll, sizeof(std::int32_t) * static_cast<std::size_t>(nc));
      nk = nc;
      continue;
    }
    if (ncand == 1 || old[i].numpath == 1) {
      *nParP = ncand;
      break;
    }
    const int rc = CandidateDistances(w, k, ncand, tol, limit);
    if (rc != 0) return rc;
    int nSel = 0, nearest = 0;
    for (int q = 0; q < ncand; ++q) {
      if (w.cdst[q] < w.cdst[nearest]) nearest = q;
      if (w.cdst[q] < limit) w.cand[nSel++] = w.cand[q];
    }
    if (nSel == 0) {
      w.cand[0] = w.cand[nearest];
      nSel = 1;
    }
    *nParP = nSel;
    break;
  }
  return 0;
}

// The parent numbers of every new entry. 0, or the status of the failed step.
int FindParents(const Remake& w) {
  const double tol = 1.5 * NSkvnxPthPit;
  const double limit = tol + w.dist;
  for (int k = 0; k < w.sum; ++k) {
    int nPar = 0;
    int rc = ParentsOf(w, k, tol, limit, &nPar);
    if (rc != 0) return rc;
    if (nPar == 0) {
      w.neu[k].preId = 0;
      continue;
    }
    const std::int32_t* parents = w.cand;
    w.neu[k].preId = parents[0] + 1;
    if (nPar >= 2) {
      w.neu[k].parentP =
          static_cast<std::int32_t*>(BmAllocAry(w.uid, nPar + 1, sizeof(std::int32_t)));
      if (w.neu[k].parentP == nullptr) {
        rc = -2;
        std::printf("\n[%s ERROR(%d)] Memory Alloc\n", kRmkMe, rc);
        return rc;
      }
      w.neu[k].parentP[0] = nPar;
      for (int q = 0; q < nPar; ++q) w.neu[k].parentP[q + 1] = parents[q] + 1;
    }
  }
  return 0;
}

// Levels renumbered from 1 without gaps, in order of the old levels; levels
// below the first entry's level are left as they are. 0 or -2.
int RenumberLevels(std::int32_t uid, NSkvnfCLInf* neu, std::int64_t sum) {
  std::int32_t from = neu[0].Lvl;
  std::int32_t to = 1;
  bool more = true;
  auto* done = static_cast<std::uint8_t*>(BmCAllocAry(uid, sum, 1));
  if (done == nullptr) {
    std::printf("\n[%s ERROR(%d)] Memory Alloc\n", kRmkMe, -2);
    return -2;
  }
  while (more) {
    std::int32_t next = 0;
    more = false;
    for (std::int64_t k = 0; k < sum; ++k) {
      if (done[k] != 0) continue;
      if (neu[k].Lvl == from) {
        neu[k].Lvl = to;
        done[k] = 1;
      } else if (neu[k].Lvl > from && (!more || neu[k].Lvl < next)) {
        next = neu[k].Lvl;
        more = true;
      }
    }
    from = next;
    ++to;
  }
  BmFreeArea(done);
  return 0;
}

// Branch flags: a CL named as parent twice or more.
void BranchFlags(NSkvnfCLInf* neu, std::int64_t sum) {
  for (std::int64_t k = 0; k < sum; ++k) {
    int cnt = 0;
    for (std::int64_t q = 0; q < sum && cnt < 2; ++q) {
      const NSkvnfCLInf& c = neu[q];
      if (c.parentP == nullptr) {
        cnt += c.preId == neu[k].No ? 1 : 0;
      } else {
        for (int m = 1; m <= c.parentP[0]; ++m) cnt += c.parentP[m] == neu[k].No ? 1 : 0;
      }
    }
    neu[k].divFlg = cnt >= 2 ? 1 : 0;
  }
}

}  // namespace

int NSkvnRmkRltCL(NSplbfPthPts* pth, NSkvnfCLInfHed* inf) {
  BDG_TRACE(BDG_ID_NSkvnRmkRltCL, "NSkvnRmkRltCL");
  static const char* const me = kRmkMe;
  if (pth == nullptr || inf == nullptr) {
    std::printf("\n[%s ERROR(%d)] Input Parameter\n", me, -1);
    return BdgFail(-1);
  }
  Remake w;
  w.dist = clm::Dist();
  w.nOld = inf->numCL;
  w.old = inf->clInfA;
  NSkvnfCLInf* old = w.old;
  const int nOld = w.nOld;
  for (int i = 0; i < nOld; ++i) w.sum += old[i].numpath > 0 ? old[i].numpath : 0;
  const std::int64_t sum = w.sum;
  auto freeOld = [&](bool paths) {
    for (int i = 0; i < nOld; ++i) {
      if (paths) freeElt(old[i].clPtrSP);
      if (old[i].parentP != nullptr) BmFreeArea(old[i].parentP);
      if (old[i].pathPrmAP != nullptr) BmFreeArea(old[i].pathPrmAP);
    }
    if (old != nullptr) BmFreeArea(old);
  };
  if (sum == 0) {
    freeOld(true);
    inf->numCL = inf->maxCL = 0;
    inf->clInfA = nullptr;
    resetPaths(pth);
    return 0;
  }
  w.uid = bdg_trc.id();
  BmAreaSet work(w.uid);
  w.neu = work.Take<NSkvnfCLInf>(sum);
  w.part = work.Take<Part>(sum);
  w.ref = work.Take<std::int32_t>(nOld);
  w.keys = work.Take<std::int32_t>(nOld);
  w.coll = work.Take<std::int32_t>(nOld);
  w.cand = work.Take<std::int32_t>(sum);
  w.cdst = work.Take<double>(sum);
  if (w.neu == nullptr || w.part == nullptr || w.ref == nullptr || w.keys == nullptr ||
      w.coll == nullptr || w.cand == nullptr || w.cdst == nullptr) {
    std::printf("\n[%s ERROR(%d)] Memory Alloc\n", me, -2);
    return BdgFail(-2);
  }
  FillEntries(w);
  int rc = MakeParts(w);
  if (rc != 0) return BdgFail(rc);
  // Old element paths not reused go.
  for (int i = 0; i < nOld; ++i) {
    const int r = w.ref[i];
    const bool reused = old[i].numpath == 1 && r >= 0 && w.neu[r].clPtrSP == old[i].clPtrSP;
    if (!reused) freeElt(old[i].clPtrSP);
  }
  rc = FindParents(w);
  // From here the new list replaces the old one whatever happened.
  NSkvnfCLInf* neu = work.Give(w.neu);
  freeOld(false);
  work.Release();
  inf->word = 1;
  inf->numCL = inf->maxCL = static_cast<std::int32_t>(sum);
  inf->clInfA = neu;
  resetPaths(pth);
  NSplbfEltPPts* prev = nullptr;
  for (std::int64_t k = 0; k < sum && rc == 0; ++k) {
    NSplbfPthPts* pp = pth;
    const int st = NSkvnAddCLLst(&pp, prev, neu[k].clPtrSP);
    if (st != 0) {
      rc = -7;
      std::printf("\n[%s ERROR(%d)] on NSkvnAddCLLst(%d)\n", me, rc, st);
      break;
    }
    prev = neu[k].clPtrSP;
  }
  if (rc != 0) return BdgFail(rc);
  if (RenumberLevels(w.uid, neu, sum) != 0) return BdgFail(-2);
  BranchFlags(neu, sum);
  return 0;
}
