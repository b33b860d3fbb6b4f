// Boundary loops of a face as boundary-edge polylines, loop by loop in the
// store's order, each polyline oriented along its loop; the reversal of a
// polyline; the release of a loop set.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <initializer_list>
#include <cstring>
#include <utility>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "base/bm.h"
#include "base/bm_array.h"
#include "entity/nsapi.h"
#include "model/boundary_loops_internal.h"
#include "model/edge_polyline_internal.h"
#include "model/nsglb.h"

namespace {

constexpr std::int32_t kUid = BDG_ID_NSglbMdlBndLp;
constexpr std::int32_t kIdLpCrs = 82940;

void lpStart(double* box, double* uvbox) {
  for (int i = 0; i < 3; ++i) {
    box[i] = DBL_MAX;
    box[3 + i] = -DBL_MAX;
  }
  uvbox[0] = uvbox[1] = DBL_MAX;
  uvbox[2] = uvbox[3] = -DBL_MAX;
}

void lpTakeBox(double* box, const double* mn, const double* mx) {
  for (int i = 0; i < 3; ++i) {
    box[i] = std::fmin(box[i], mn[i]);
    box[3 + i] = std::fmax(box[3 + i], mx[i]);
  }
}

void lpTakeUv(double* uvbox, const double* uv) {
  uvbox[0] = std::fmin(uvbox[0], uv[0]);
  uvbox[1] = std::fmin(uvbox[1], uv[1]);
  uvbox[2] = std::fmax(uvbox[2], uv[0]);
  uvbox[3] = std::fmax(uvbox[3], uv[1]);
}

// The stored polyline of an edge copied into ply with its own point array.
// 0; 1 none stored; -3 the store failed or the stored one has no point; -1
// memory.
int lpStored(std::int32_t bndid, PlyLin* ply) {
  PlyLin* st = nullptr;
  const int rc = NSapiGetPly(bndid, &st);
  if (rc == 1) return 1;
  if (rc != 0 || st == nullptr) return -3;
  int out = 0;
  if (st->npnt <= 0) {
    out = -3;
  } else if (PLinData* a = eply::NewPoints(kUid, st->npnt)) {
    *ply = *st;
    std::memcpy(a, st->plinP, sizeof(PLinData) * static_cast<std::size_t>(st->npnt));
    eply::Link(a, st->npnt);
    ply->plinP = a;
  } else {
    out = -1;
  }
  NSapiWkFree02(st);
  return out;
}

// The work arrays of one loop, released on every path.
struct LpEdges {
  std::int32_t n = 0;
  std::int32_t* bnd = nullptr;
  std::int32_t* crv = nullptr;
  std::int32_t* dir = nullptr;
  ~LpEdges() {
    for (std::int32_t* p : {bnd, crv, dir}) {
      if (p != nullptr) NSapiWkFree02(p);
    }
  }
};

// One loop into lop. Statuses of NSglbMdlBndLp.
int lpLoop(std::int32_t lopid, int ofsdir, double ofsval, double chktol, double dsttol,
           const double* tolA, bool snap, NLopDat* lop) {
  LpEdges e;
  if (NSapiInqElpEg(lopid, &e.n, &e.bnd, &e.crv, &e.dir) != 0) return -3;
  lpStart(lop->box, lop->uvbox);
  lop->nply = e.n;
  if (e.n <= 0) {
    lop->nply = 0;
    return 0;
  }
  lop->plyA = static_cast<PlyLin*>(
      BmCAllocAry(kUid, e.n, sizeof(PlyLin)));
  if (lop->plyA == nullptr) return -1;
  std::int32_t k = 0;
  for (std::int32_t i = 0; i < e.n; ++i) {
    if (snap) BdgSnpVal("境界線ID", "%d", e.bnd[i]);
    PlyLin* ply = &lop->plyA[k];
    int st = lpStored(e.bnd[i], ply);
    if (st < 0) return st;
    if (st == 1) {
      st = NSglbMdlBndLn(e.bnd[i], ofsdir, ofsval, chktol, dsttol, tolA, ply);
      if (st < 0) return -4;
      if (st == 1) {
        --lop->nply;
        continue;
      }
    }
    if (e.dir[i] == 2) {
      if (NSglbMdlBndRv(ply, tolA) != 0) return -5;
      std::swap(ply->svtxid, ply->evtxid);
      std::swap(ply->lsfid, ply->rsfid);
      ply->revflg = 1;
    }
    lpTakeBox(lop->box, ply->boxmin, ply->boxmax);
    for (std::int32_t j = 0; j < ply->npnt; ++j) lpTakeUv(lop->uvbox, ply->plinP[j].lsprm);
    if (snap) {
      Bdgsnp("始点", "E", ply->plinP[0].pntA, 3, 3);
      Bdgsnp("終点", "E", ply->plinP[ply->npnt - 1].pntA, 3, 3);
    }
    ++k;
  }
  return 0;
}

// Closed in the parameter plane: the loop's first point takes the uv of its
// last; a loop that kept no polyline has nothing to close.
void lpClose(NLopDat* lop) {
  if (lop->nply <= 0) return;
  const PlyLin& last = lop->plyA[lop->nply - 1];
  const double uv[2] = {last.plinP[last.npnt - 1].lsprm[0], last.plinP[last.npnt - 1].lsprm[1]};
  std::memcpy(lop->plyA[0].plinP[0].lsprm, uv, sizeof uv);
}

// A point of a loop in the face's parameters, with its place in space.
struct LpPt {
  double uv[2];
  const double* xyz;
};

// The loop's points in order, without repeats: 1; 0 when the loop is no
// closed polygon in the parameter plane (it runs round a seam or through a
// pole, where the parameters jump): such a loop is not looked at; -1 when
// the list cannot grow.
int lpPolygon(const NLopDat* lop, BmArray<LpPt>* pts) {
  pts->Clear();
  double box[4] = {DBL_MAX, DBL_MAX, -DBL_MAX, -DBL_MAX};
  for (std::int32_t i = 0; i < lop->nply; ++i) {
    const PlyLin& ply = lop->plyA[i];
    for (std::int32_t j = 0; j < ply.npnt; ++j) lpTakeUv(box, ply.plinP[j].lsprm);
  }
  const double size = std::fmax(box[2] - box[0], box[3] - box[1]);
  if (!(size > 0.0) || !std::isfinite(size)) return 0;
  const double gap = 1.0e-4 * size;  // polyline ends that meet
  const double same = 1.0e-12 * size;
  for (std::int32_t i = 0; i < lop->nply; ++i) {
    const PlyLin& ply = lop->plyA[i];
    for (std::int32_t j = 0; j < ply.npnt; ++j) {
      const double* uv = ply.plinP[j].lsprm;
      if (!pts->empty()) {
        const double du = uv[0] - pts->back().uv[0], dv = uv[1] - pts->back().uv[1];
        const double d = std::hypot(du, dv);
        if (j == 0 && d > gap) return 0;
        if (d <= same) continue;
      }
      if (!pts->Push({{uv[0], uv[1]}, ply.plinP[j].pntA})) return -1;
    }
  }
  if (pts->size() < 4) return 0;
  const double du = (*pts)[0].uv[0] - pts->back().uv[0];
  const double dv = (*pts)[0].uv[1] - pts->back().uv[1];
  if (std::hypot(du, dv) > gap) return 0;
  if (std::hypot(du, dv) <= same) pts->Truncate(pts->size() - 1);
  return pts->size() >= 4 ? 1 : 0;
}

// Whether the segments a0-a1 and b0-b1 meet: they cross, or an end of one
// lies on the other (within eps); *t is the place on a0-a1.
bool lpMeet(const double* a0, const double* a1, const double* b0, const double* b1, double eps,
            double* t) {
  auto side = [](const double* p, const double* q, const double* r) {
    return (q[0] - p[0]) * (r[1] - p[1]) - (q[1] - p[1]) * (r[0] - p[0]);
  };
  // Where p lies along p0-p1 (0 to 1), when it lies on it within eps.
  auto on = [eps](const double* p0, const double* p1, const double* p, double* at) {
    const double dx = p1[0] - p0[0], dy = p1[1] - p0[1];
    const double ll = dx * dx + dy * dy;
    if (!(ll > 0.0)) return false;
    const double w = ((p[0] - p0[0]) * dx + (p[1] - p0[1]) * dy) / ll;
    if (w < 0.0 || w > 1.0) return false;
    if (std::hypot(p0[0] + w * dx - p[0], p0[1] + w * dy - p[1]) > eps) return false;
    *at = w;
    return true;
  };
  const double la = std::hypot(a1[0] - a0[0], a1[1] - a0[1]);
  const double lb = std::hypot(b1[0] - b0[0], b1[1] - b0[1]);
  const double s1 = side(a0, a1, b0), s2 = side(a0, a1, b1);
  const double s3 = side(b0, b1, a0), s4 = side(b0, b1, a1);
  const double ea = eps * la, eb = eps * lb;
  if (((s1 > ea && s2 < -ea) || (s1 < -ea && s2 > ea)) &&
      ((s3 > eb && s4 < -eb) || (s3 < -eb && s4 > eb))) {
    *t = s3 / (s3 - s4);
    return true;
  }
  double w = 0.0;
  if (on(a0, a1, b0, t) || on(a0, a1, b1, t)) return true;
  if (on(b0, b1, a0, &w)) {
    *t = 0.0;
    return true;
  }
  if (on(b0, b1, a1, &w)) {
    *t = 1.0;
    return true;
  }
  return false;
}


// A grid over a closed polygon's box in the parameter plane, each cell
// listing the segments (k: points k, k + 1) that pass within eps of it:
// two segments can meet only where they share a cell. The cell's side is
// the median segment length, made larger so that there are at most about
// 12 cells a segment; a segment is listed in the cells it runs through,
// column by column, so that a loop of n segments fills O(n) places (plus
// the long segments' length in cells) whatever way its segments run.
struct LpGrid {
  explicit LpGrid(std::int32_t uid) : first(uid), segs(uid), lens(uid) {}
  double u0 = 0.0, v0 = 0.0, h = 1.0;
  std::int64_t nu = 1, nv = 1;
  BmArray<std::int64_t> first;  // cell c's segments: segs[first[c] .. first[c + 1])
  BmArray<std::int32_t> segs;
  BmArray<double> lens;
};

// Calls fn(cell) for each cell segment p-q comes within eps of.
template <typename Fn>
void lpCells(const LpGrid& g, const double* p, const double* q, double eps, Fn fn) {
  auto col = [&](double u) {
    const double c = std::floor((u - g.u0) / g.h);
    return static_cast<std::int64_t>(std::fmin(std::fmax(c, 0.0), static_cast<double>(g.nu - 1)));
  };
  auto row = [&](double v) {
    const double r = std::floor((v - g.v0) / g.h);
    return static_cast<std::int64_t>(std::fmin(std::fmax(r, 0.0), static_cast<double>(g.nv - 1)));
  };
  const double ulo = std::fmin(p[0], q[0]) - eps, uhi = std::fmax(p[0], q[0]) + eps;
  const double du = q[0] - p[0], dv = q[1] - p[1];
  const std::int64_t c1 = col(uhi);
  for (std::int64_t c = col(ulo); c <= c1; ++c) {
    // The segment's v over the column's part of its u range.
    const double a = std::fmax(ulo, g.u0 + static_cast<double>(c) * g.h);
    const double b = std::fmin(uhi, g.u0 + static_cast<double>(c + 1) * g.h);
    double vlo = std::fmin(p[1], q[1]), vhi = std::fmax(p[1], q[1]);
    if (std::fabs(du) > 0.0) {
      const double wa = std::fmin(std::fmax((a - p[0]) / du, 0.0), 1.0);
      const double wb = std::fmin(std::fmax((b - p[0]) / du, 0.0), 1.0);
      vlo = std::fmin(p[1] + wa * dv, p[1] + wb * dv);
      vhi = std::fmax(p[1] + wa * dv, p[1] + wb * dv);
    }
    const std::int64_t r1 = row(vhi + eps);
    for (std::int64_t r = row(vlo - eps); r <= r1; ++r) fn(c * g.nv + r);
  }
}

// Whether two segments of the closed polygon pts meet, other than
// neighbours at their shared end: 1 with the lowest such segment a (the
// pair with the lowest other segment for it) and the place t on it; 0;
// -1 when the grid cannot be had.
int lpSelfMeet(const BmArray<LpPt>& pts, LpGrid* g, std::int32_t* aP, double* tP) {
  const auto n = static_cast<std::int32_t>(pts.size());
  auto at = [&](std::int32_t k) { return pts[k % n].uv; };
  double box[4] = {DBL_MAX, DBL_MAX, -DBL_MAX, -DBL_MAX};
  for (const LpPt& p : pts) lpTakeUv(box, p.uv);
  const double w = box[2] - box[0], hgt = box[3] - box[1];
  const double eps = 1.0e-9 * std::fmax(w, hgt);
  if (!g->lens.SetSize(n)) return -1;
  for (std::int32_t k = 0; k < n; ++k) {
    g->lens[k] = std::hypot(at(k + 1)[0] - at(k)[0], at(k + 1)[1] - at(k)[1]);
  }
  std::nth_element(g->lens.begin(), g->lens.begin() + n / 2, g->lens.end());
  const double cells = 4.0 * static_cast<double>(n);
  g->h = std::fmax(std::fmax(g->lens[n / 2], std::sqrt(w * hgt / cells)),
                   std::fmax(w, hgt) / cells);
  if (!(g->h > 0.0)) g->h = 1.0;
  g->u0 = box[0];
  g->v0 = box[1];
  g->nu = static_cast<std::int64_t>(w / g->h) + 1;
  g->nv = static_cast<std::int64_t>(hgt / g->h) + 1;
  const std::int64_t ncell = g->nu * g->nv;
  // Counts, then their running sums, then the lists.
  if (!g->first.Assign(ncell + 1, 0)) return -1;
  std::int64_t total = 0;
  for (std::int32_t k = 0; k < n; ++k) {
    lpCells(*g, at(k), at(k + 1), eps, [&](std::int64_t c) {
      ++g->first[c + 1];
      ++total;
    });
  }
  for (std::int64_t c = 0; c < ncell; ++c) g->first[c + 1] += g->first[c];
  if (!g->segs.SetSize(total)) return -1;
  for (std::int32_t k = 0; k < n; ++k) {
    lpCells(*g, at(k), at(k + 1), eps, [&](std::int64_t c) { g->segs[g->first[c]++] = k; });
  }
  for (std::int64_t c = ncell; c > 0; --c) g->first[c] = g->first[c - 1];
  g->first[0] = 0;
  // Every pair that shares a cell; the lowest pair is kept, so that the
  // answer does not hang on the grid.
  std::int32_t bestA = -1, bestB = -1;
  double bestT = 0.0;
  for (std::int64_t c = 0; c < ncell; ++c) {
    for (std::int64_t i = g->first[c]; i < g->first[c + 1]; ++i) {
      for (std::int64_t j = i + 1; j < g->first[c + 1]; ++j) {
        const std::int32_t a = std::min(g->segs[i], g->segs[j]);
        const std::int32_t b = std::max(g->segs[i], g->segs[j]);
        if (b - a == 1 || b - a == n - 1) continue;  // neighbours share their end
        if (bestA >= 0 && (a > bestA || (a == bestA && b >= bestB))) continue;
        double t = 0.0;
        if (!lpMeet(at(a), at(a + 1), at(b), at(b + 1), eps, &t)) continue;
        bestA = a;
        bestB = b;
        bestT = t;
      }
    }
  }
  if (bestA < 0) return 0;
  *aP = bestA;
  *tP = bestT;
  return 1;
}

}  // namespace

int NSglbMdlLpCrs(std::int32_t srfid, double chktol, double dsttol, const double* tolA,
                  std::int32_t* lopNo, double* xyz) {
  BDG_TRACE(kIdLpCrs, "NSglbMdlLpCrs");
  *lopNo = 0;
  std::int32_t nlop = 0;
  std::int32_t* lopids = nullptr;
  if (NSapiInqFacLp(srfid, &nlop, &lopids) != 0) return -3;
  int found = 0;
  BmArray<LpPt> pts(bdg_trc.id());
  LpGrid grid(bdg_trc.id());
  for (std::int32_t l = 0; l < nlop && found == 0; ++l) {
    NLopDat lop{};
    int st = lpLoop(lopids[l], 1, 0.0, chktol, dsttol, tolA, false, &lop);
    const int poly = st == 0 ? lpPolygon(&lop, &pts) : 0;
    if (poly < 0) st = -1;
    if (st == 0 && poly > 0) {
      double t = 0.0;
      std::int32_t a = 0;
      const int met = lpSelfMeet(pts, &grid, &a, &t);
      if (met < 0) st = -1;
      if (met > 0) {
        const auto n = static_cast<std::int32_t>(pts.size());
        const double* p = pts[a].xyz;
        const double* q = pts[(a + 1) % n].xyz;
        for (int c = 0; c < 3; ++c) xyz[c] = p[c] + t * (q[c] - p[c]);
        *lopNo = l + 1;
        found = 1;
      }
    }
    // The loop's own arrays go; the record itself lives here.
    if (lop.plyA != nullptr) {
      for (std::int32_t i = 0; i < lop.nply; ++i) {
        if (lop.plyA[i].plinP != nullptr) BmFreeArea(lop.plyA[i].plinP);
      }
      BmFreeArea(lop.plyA);
    }
    if (st < 0) {
      if (lopids != nullptr) NSapiWkFree02(lopids);
      return st;
    }
  }
  if (lopids != nullptr) NSapiWkFree02(lopids);
  return found;
}


int NSglbMdlBndLp(std::int32_t srfid, int ofsdir, double ofsval, double chktol, double dsttol,
                  const double* tolA, NLopSet** setP) {
  BDG_TRACE(BDG_ID_NSglbMdlBndLp, "NSglbMdlBndLp");
  const bool snap = bdg_trc.snapping();
  if (snap) {
    BdgSnpVal("srfid", "%d", srfid);
    BdgSnpVal("chktol", "%f", chktol);
    BdgSnpVal("dsttol", "%f", dsttol);
    Bdgsnp("tolA", "E", tolA, 2, 2);
  }
  *setP = nullptr;
  std::int32_t nlop = 0;
  std::int32_t* lopids = nullptr;
  if (NSapiInqFacLp(srfid, &nlop, &lopids) != 0) return BdgFail(-3);
  auto fail = [&](int st) {
    if (lopids != nullptr) NSapiWkFree02(lopids);
    return BdgFail(st);
  };
  auto* set = static_cast<NLopSet*>(BmCAllocArea(kUid, sizeof(NLopSet)));
  if (set == nullptr) return fail(-1);
  *setP = set;
  lpStart(set->box, set->uvbox);
  set->nlop = nlop;
  if (nlop > 0) {
    set->lopA = static_cast<NLopDat*>(
        BmCAllocAry(kUid, nlop, sizeof(NLopDat)));
    if (set->lopA == nullptr) {
      set->nlop = 0;
      return fail(-1);
    }
  }
  for (std::int32_t l = 0; l < nlop; ++l) {
    NLopDat* lop = &set->lopA[l];
    const int st = lpLoop(lopids[l], ofsdir, ofsval, chktol, dsttol, tolA, snap, lop);
    if (st != 0) return fail(st);
    lpClose(lop);
    lpTakeBox(set->box, lop->box, lop->box + 3);
    if (l == 0) std::memcpy(set->uvbox, lop->uvbox, sizeof set->uvbox);
  }
  if (lopids != nullptr) NSapiWkFree02(lopids);
  return 0;
}

int NSglbMdlBndRv(PlyLin* ply, const double* tolA) {
  BDG_TRACE(BDG_ID_NSglbMdlBndRv, "NSglbMdlBndRv");
  if (bdg_trc.snapping()) Bdgsnp("tolA", "E", tolA, 2, 2);
  const std::int32_t n = ply->npnt;
  if (n < 2) return -2;
  PLinData* a = eply::NewPoints(BDG_ID_NSglbMdlBndRv, n);
  if (a == nullptr) return -1;
  const PLinData* o = ply->plinP;
  const double s0 = o[0].prm, s1 = o[n - 1].prm;
  for (std::int32_t i = 0; i < n; ++i) {
    const PLinData& p = o[n - 1 - i];
    PLinData& q = a[i];
    std::memcpy(q.pntA, p.pntA, sizeof q.pntA);
    for (int j = 0; j < 3; ++j) q.tanA[j] = -p.tanA[j];
    q.prm = i == 0 ? s0 : i == n - 1 ? s1 : s0 + s1 - p.prm;
    q.lsflg = p.rsflg;
    q.rsflg = p.lsflg;
    q.lnrmflg = p.rnrmflg;
    q.rnrmflg = p.lnrmflg;
    std::memcpy(q.lsnrmA, p.rsnrmA, sizeof q.lsnrmA);
    std::memcpy(q.rsnrmA, p.lsnrmA, sizeof q.rsnrmA);
    std::memcpy(q.lsprm, p.rsprm, sizeof q.lsprm);
    std::memcpy(q.rsprm, p.lsprm, sizeof q.rsprm);
    q.secflg = p.secflg == 1 ? 2 : p.secflg == 2 ? 1 : p.secflg;
    q.addflg = p.addflg;
    q.calflg = p.calflg;
    q.shtflg = p.shtflg;
    q.zflg = p.zflg;
  }
  eply::Link(a, n);
  BmFreeArea(ply->plinP);
  ply->plinP = a;
  return 0;
}

void NSglbMdlBndFre(NLopSet* set) {
  if (set == nullptr) return;
  for (std::int32_t l = 0; l < set->nlop && set->lopA != nullptr; ++l) {
    NLopDat* lop = &set->lopA[l];
    if (lop->plyA == nullptr) continue;
    for (std::int32_t i = 0; i < lop->nply; ++i) {
      if (lop->plyA[i].plinP != nullptr) BmFreeArea(lop->plyA[i].plinP);
    }
    BmFreeArea(lop->plyA);
  }
  if (set->lopA != nullptr) BmFreeArea(set->lopA);
  BmFreeArea(set);
}
