// Corrections of transit points between their creation and conversion:
// the ends of the guide lines (side points) and evenly spaced points in the
// gaps between far-apart points of one grid cell, with heights from the
// faces around them.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "base/bm.h"
#include "base/bm_area_set.h"
#include "kernel/base/zgrid.h"
#include "run/nskvn_run.h"
#include "scan/guide_internal.h"
#include "scan/nsscn.h"
#include "scan/scan_work_internal.h"
#include "store/nsplb.h"

namespace {

constexpr double kUnset = -1.0e9;

double sq(double v) { return v * v; }

// A point added by a correction: no scan point behind it.
void addedPoint(NSscnfTrsPnt* t) {
  std::memset(t, 0, sizeof *t);
  t->shapetyp = t->tgtflg = t->pnttyp = 99;
  t->plyNo = -1;
  t->plyPara = -1.0;
  t->pntA[2] = kUnset;
}

// Grid cell of a point between the planes.
void cellOf(NSscnfTrsPnt* t) {
  const NSscnfCtPnSet* s = NSscnxCtPnSet;
  t->stX = zqIdxIn((t->pntA[0] - s->basPosA[0]) / s->pitch, -2, s->numCtPlA[1] + 1);
  t->edX = t->stX + 1;
  t->stY = zqIdxIn((t->pntA[1] - s->basPosA[1]) / s->pitch, -2, s->numCtPlA[0] + 1);
  t->edY = t->stY + 1;
}

// Walks the scan polylines of the lines around a point's cell: per
// polyline (points in memory) fn(dir, ply, lo, hi) with the cell's range
// along the line. 0, or -1 / -2 when points cannot be fetched / freed.
template <class Fn>
int aroundCell(NSscnfScnSet* scnSetA[2], const NSscnfTrsPnt* p, const char* who, Fn fn) {
  const NSscnfCtPnSet* s = NSscnxCtPnSet;
  for (int d = 0; d < 2; ++d) {
    const NSscnfScnSet* set = scnSetA[d];
    if (set == nullptr) continue;
    // Lines of direction 0 are y planes stY, edY; the range runs along x.
    const int planes[2] = {d == 0 ? p->stY : p->stX, d == 0 ? p->edY : p->edX};
    const int along[2] = {d == 0 ? p->stX : p->stY, d == 0 ? p->edX : p->edY};
    const double base = d == 0 ? s->basPosA[0] : s->basPosA[1];
    const double lo = base + along[0] * s->pitch, hi = base + along[1] * s->pitch;
    for (int k = 0; k < 2; ++k) {
      const int j = planes[k];
      if (j < 0 || j > set->numScnLin - 1 || (k == 1 && j == planes[0])) continue;
      const NSscnfScnLin& line = set->scnLinA[j];
      for (int pi = 0; pi < line.numPly; ++pi) {
        NSscnfScnPlyL* ply = &line.plyA[pi];
        if (ply->NPNT <= 0) continue;
        bool fetched = false;
        if (const int st = NSscnWrkPlyGet(ply, &fetched); st != 0) {
          BdgErrSts(-1);
          std::printf("\n### %s ERROR(%d): NSplbIofPlGtA(%d)\n", who, -1, st);
          return -1;
        }
        fn(d, ply, lo, hi);
        if (const int st = NSscnWrkPlyRel(ply, fetched); st != 0) {
          BdgErrSts(-2);
          std::printf("\n### %s ERROR(%d): BmFreeArea(%d)\n", who, -2, st);
          return -2;
        }
      }
    }
  }
  return 0;
}

// Raises the points (x, y set) onto the faces of entity id: per point,
// true in raised[] when it rose. 0 or the face search's failure.
int raise(NSplbfPlyLPnt* w, int n, std::int32_t id, NSscnfTrsPnt* const* pts) {
  const int st = NSscnCalFacPt(n, w, 0, id);
  if (st < 0) return st;
  for (int i = 0; i < n; ++i) {
    if (w[i].zchgflg != 1) continue;
    NSscnfTrsPnt* t = pts[i];
    t->pntA[2] = w[i].cpntA[2];
    std::memcpy(t->pnt2A, w[i].tpntA, sizeof t->pnt2A);
    t->ID = w[i].figId;
    t->flg = 2;
  }
  return 0;
}

// Appends one point to the header (made with room for extra points, grown
// by 1000). false when memory fails.
bool append(NSscnfTrsPntHed* hed, const NSscnfTrsPnt& t, int extra) {
  if (hed->trsPntSP == nullptr) {
    hed->trsPntSP = NSscnWrkAlloc<NSscnfTrsPnt>(BDG_ID_NSscnCorSidGd, extra + 1000);
    if (hed->trsPntSP == nullptr) return false;
    hed->trsArea = extra + 1000;
    hed->trsPos = 0;
  }
  if (hed->trsPos == hed->trsArea) {
    if (!NSscnWrkGrow(&hed->trsPntSP, hed->trsArea + 1000, BDG_ID_NSscnCorSidGd)) return false;
    hed->trsArea += 1000;
  }
  hed->trsPntSP[hed->trsPos++] = t;
  return true;
}

}  // namespace

int NSscnGetMshId(NSscnfScnSet* scnSetA[2], const NSscnfTrsPnt* pnt, int* numP, std::int32_t** idAP) {
  BDG_TRACE(BDG_ID_NSscnGetMshId, "NSscnGetMshId");
  *numP = 0;
  *idAP = nullptr;
  int cap = 0;
  bool failed = false;
  auto add = [&](std::int32_t id) {
    for (int i = 0; i < *numP; ++i)
      if ((*idAP)[i] == id) return;
    if (*numP == cap) {
      if (!NSscnWrkGrow(idAP, cap + 100, BDG_ID_NSscnGetMshId)) {
        failed = true;
        return;
      }
      cap += 100;
    }
    (*idAP)[(*numP)++] = id;
  };
  const int st = aroundCell(scnSetA, pnt, "NSscnGetMshId", [&](int d, NSscnfScnPlyL* ply, double lo, double hi) {
    const int ac = d == 0 ? 0 : 1;
    const NSplbfPlyLPnt* p = ply->PNTP;
    const int n = ply->NPNT;
    double mn = p[0].cpntA[ac], mx = mn;
    for (int i = 1; i < n; ++i) {
      mn = std::min(mn, p[i].cpntA[ac]);
      mx = std::max(mx, p[i].cpntA[ac]);
    }
    if (mx < lo || mn > hi) return;
    // The points inside the range and the ones just before and after it:
    // every end of a segment that meets the range. A thinned line may
    // span the cell with one segment and no point inside.
    auto meets = [&](int i, int j) {
      const double a = p[i].cpntA[ac], b = p[j].cpntA[ac];
      return std::min(a, b) <= hi && std::max(a, b) >= lo;
    };
    for (int i = 0; i < n; ++i) {
      if (meets(i, i) || (i + 1 < n && meets(i, i + 1)) || (i > 0 && meets(i - 1, i)))
        add(p[i].figId);
    }
  });
  if (failed && st == 0) return BdgFailLine("NSscnGetMshId", -1, "Memory Alloc");
  return st;
}

int NSscnCorSidZt(NSscnfScnSet* scnSetA[2], const NSscnfTrsPnt* sid, NSscnfTrsPnt outA[2]) {
  BDG_TRACE(BDG_ID_NSscnCorSidZt, "NSscnCorSidZt");
  const bool snap = bdg_trc.snapping();
  const NSkvnfCalCnd* cal = NSkvnxPrmSet.calCndSP;
  outA[0] = *sid;
  struct Hit {
    double x, y, z;
  } hit[20];
  int nh = 0;
  if (snap) {
    BdgSnpLin("=============NSscnCorSidZt=================");
    BdgSnpLinF("pitch=%lf tol=%lf", NSscnxCtPnSet->pitch, cal->tol);
    BdgSnpLinF("trsSP %lf %lf %lf", sid->pntA[0], sid->pntA[1], sid->pntA[2]);
  }
  // Wall ends: the first (last) point of a polyline below or above the
  // run of points that share its xy.
  auto wallEnd = [&](const NSplbfPlyLPnt* p, int n, bool fromEnd) {
    const int i0 = fromEnd ? n - 1 : 0, step = fromEnd ? -1 : 1;
    const NSplbfPlyLPnt& a = p[i0];
    if (n == 2) return std::fabs(p[i0 + step].cpntA[2] - a.cpntA[2]) > cal->dist;
    int last = i0;
    for (int i = i0 + step; i >= 0 && i < n; i += step) {
      if (std::fabs(p[i].cpntA[0] - a.cpntA[0]) > 1e-6 || std::fabs(p[i].cpntA[1] - a.cpntA[1]) > 1e-6) break;
      last = i;
    }
    return last != i0 && std::fabs(p[last].cpntA[2] - a.cpntA[2]) > cal->dist;
  };
  const int st = aroundCell(scnSetA, sid, "NSscnCorSidZt", [&](int d, NSscnfScnPlyL* ply, double lo, double hi) {
    const int ac = d == 0 ? 0 : 1;
    const NSplbfPlyLPnt* p = ply->PNTP;
    const int n = ply->NPNT;
    if (p[n - 1].cpntA[ac] < lo || p[0].cpntA[ac] > hi) return;
    auto add = [&](const NSplbfPlyLPnt& q) {
      if (nh < 20) hit[nh++] = {q.cpntA[0], q.cpntA[1], q.cpntA[2]};
    };
    if (p[0].cpntA[ac] >= lo && wallEnd(p, n, false)) add(p[0]);
    if (n > 1 && p[n - 1].cpntA[ac] <= hi && wallEnd(p, n, true)) add(p[n - 1]);
  });
  if (st != 0) return st;
  if (snap) BdgSnpLinF("hitnum cnt=%d", nh);
  if (nh < 2) return 0;
  int hi = 0, hj = 1;
  if (nh > 2) {
    hi = -1;
    for (int i = 0; i < nh && hi < 0; ++i) {
      for (int j = i + 1; j < nh; ++j) {
        const double x = sid->pntA[0], y = sid->pntA[1];
        if (x >= std::min(hit[i].x, hit[j].x) && x <= std::max(hit[i].x, hit[j].x) &&
            y >= std::min(hit[i].y, hit[j].y) && y <= std::max(hit[i].y, hit[j].y)) {
          hi = i;
          hj = j;
          break;
        }
      }
    }
    if (hi < 0) return 0;
  }
  const Hit& a = hit[hi];
  const Hit& b = hit[hj];
  const int u = std::fabs(b.y - a.y) >= std::fabs(b.x - a.x) ? 1 : 0;
  const double au = u == 1 ? a.y : a.x, bu = u == 1 ? b.y : b.x;
  const double f = (sid->pntA[u] - au) / (bu - au);
  const double zw = f * b.z + (1 - f) * a.z;
  const int pflg = zw + 2 * cal->tol < sid->pntA[2] ? 1 : 0;
  if (snap) BdgSnpLinF("pflg=%d", pflg);
  if (pflg == 0) return 0;
  outA[0].Typ = 5;
  outA[0].para += sid->para <= 0.5 ? 1e-14 : -1e-14;
  outA[1] = *sid;
  outA[1].pntA[2] = zw;
  return 1;
}

int NSscnCorSidGd(NSscnfScnSet* scnSetA[2], const NSscnfGidHed* gid, int first, int last,
                  NSscnfTrsPntHed* hed) {
  BDG_TRACE(BDG_ID_NSscnCorSidGd, "NSscnCorSidGd");
  const double pitch = NSscnxCtPnSet->pitch, limit = 2 * pitch * pitch;
  int cap = 2 * (last - first) + 2;
  // The side points, their pairs and the work arrays, released on every way
  // out.
  BmAreaSet mem(BDG_ID_NSscnCorSidGd);
  auto* sid = mem.Take<NSscnfTrsPnt>(std::max(cap, 1));
  if (sid == nullptr) return BdgFailLine("NSscnCorSidGd", -41, "Memory Alloc");
  int ns = 0;
  bool grown = true;
  auto make = [&](const double* xy, int typ, const NSscnfGidSeg& s, double para) {
    if (ns == cap) {
      NSscnfTrsPnt* g = mem.Grow(sid, cap + 1000);
      grown = g != nullptr;
      if (!grown) return;
      sid = g;
      cap += 1000;
    }
    NSscnfTrsPnt& t = sid[ns++];
    addedPoint(&t);
    t.Typ = static_cast<std::uint8_t>(typ);
    t.GdNo = s.gidNo;
    t.LnNo = s.linNo;
    t.para = para;
    t.pntA[0] = xy[0];
    t.pntA[1] = xy[1];
    cellOf(&t);
  };
  int remembered = 0;
  for (int g = first; g <= last && grown; ++g) {
    const NSscnfGidLin& l = gid->gidA[g];
    const NSscnfGidSeg& s1 = gid->segA[l.linIdx];
    const NSscnfGidSeg& s2 = gid->segA[l.linIdx + l.numLin - 1];
    const double* sp = gid->pntA[s1.sPntNo];
    const double* ep = gid->pntA[s2.ePntNo];
    const bool crsS = l.crsPntFlg == 1 || l.crsPntFlg == 2, crsE = l.crsPntFlg == 1 || l.crsPntFlg == 3;
    double d2 = 10.0;
    if (g != 0 && crsS) {
      const NSscnfGidLin& pl = gid->gidA[g - 1];
      const NSscnfGidSeg& ps = gid->segA[pl.linIdx + pl.numLin - 1];
      d2 = sq(sp[0] - gid->pntA[ps.ePntNo][0]) + sq(sp[1] - gid->pntA[ps.ePntNo][1]);
      remembered = ps.gidNo;
    }
    if (d2 > limit || s1.gidNo != remembered) make(sp, crsS ? 1 : 2, s1, -1e-6);
    d2 = 10.0;
    if (g != gid->numGid - 1 && crsE) {
      const NSscnfGidLin& nl = gid->gidA[g + 1];
      const NSscnfGidSeg& ns1 = gid->segA[nl.linIdx];
      d2 = sq(ep[0] - gid->pntA[ns1.sPntNo][0]) + sq(ep[1] - gid->pntA[ns1.sPntNo][1]);
      remembered = ns1.gidNo;
    }
    if (d2 > limit || s1.gidNo != remembered) make(ep, crsE ? 1 : 2, s2, 1.000001);
  }
  if (!grown) return BdgFailLine("NSscnCorSidGd", -2, "Memory Alloc");
  if (ns == 0) return 0;
  // Pairs (figure id around the cell, side point), sorted by id and number.
  struct Pair {
    std::int32_t id, no;
  };
  Pair* pairs = nullptr;
  int np = 0, pcap = 0;
  int st = 0;
  for (int i = 0; i < ns && st == 0; ++i) {
    int n = 0;
    std::int32_t* ids = nullptr;
    st = NSscnGetMshId(scnSetA, &sid[i], &n, &ids);
    for (int k = 0; k < n && st == 0; ++k) {
      if (np == pcap) {
        if (!NSscnWrkGrow(&pairs, pcap + 1000, BDG_ID_NSscnCorSidGd)) {
          st = BdgFailLine("NSscnCorSidGd", -43, "Memory Alloc");
          break;
        }
        pcap += 1000;
      }
      pairs[np++] = {ids[k], i};
    }
    if (ids != nullptr) BmFreeArea(ids);
  }
  mem.Keep(pairs);
  if (st != 0) return st;
  if (np == 0) return BdgFailLine("NSscnCorSidGd", -1, "Not Side Guid Pnt");
  NSplbComb(np, [&](int i, int j) {
    const bool later = pairs[j].id < pairs[i].id || (pairs[j].id == pairs[i].id && pairs[j].no < pairs[i].no);
    if (later) std::swap(pairs[i], pairs[j]);
    return later;
  });
  auto* work = mem.Take<NSplbfPlyLPnt>(np);
  auto* which = mem.Take<NSscnfTrsPnt*>(np);
  if (work == nullptr || which == nullptr) return BdgFailLine("NSscnCorSidGd", -44, "Memory Alloc");
  for (int r = 0; r < np && st == 0;) {
    int e = r;
    while (e < np && pairs[e].id == pairs[r].id) ++e;
    if (pairs[r].id != 0) {
      const int n = e - r;
      for (int k = 0; k < n; ++k) {
        NSscnfTrsPnt* t = &sid[pairs[r + k].no];
        work[k] = NSplbfPlyLPnt{};
        work[k].cpntA[0] = t->pntA[0];
        work[k].cpntA[1] = t->pntA[1];
        work[k].cpntA[2] = t->pntA[2];
        which[k] = t;
      }
      if (raise(work, n, pairs[r].id, which) != 0) st = -3;
    }
    r = e;
  }
  mem.Free(work);
  mem.Free(which);
  if (st != 0) return st;
  if (bdg_trc.snapping()) NSscnDmpTrsPt(ns, sid, 1);
  for (int i = 0; i < ns && st == 0; ++i) {
    if (sid[i].flg != 2) continue;
    NSscnfTrsPnt out[2];
    int z = 0;
    if (sid[i].Typ == 1) {
      z = NSscnCorSidZt(scnSetA, &sid[i], out);
      if (z < 0) st = -3;
    }
    if (st != 0) break;
    const bool ok = z == 1 ? append(hed, out[0], ns) && append(hed, out[1], ns) : append(hed, sid[i], ns);
    if (!ok) st = BdgFailLine("NSscnCorSidGd", -45, "Memory Alloc");
  }
  return st;
}

int NSscnGetCorPt(NSscnfScnSet* scnSetA[2], const NSscnfTrsPnt* p1, const NSscnfTrsPnt* p2,
                  int* numP, NSscnfTrsPnt** addAP) {
  BDG_TRACE(BDG_ID_NSscnGetCorPt, "NSscnGetCorPt");
  static_cast<void>(scnSetA);
  *numP = 0;
  *addAP = nullptr;
  const int sx = std::min(p1->stX, p2->stX), ex = std::max(p1->edX, p2->edX);
  const int sy = std::min(p1->stY, p2->stY), ey = std::max(p1->edY, p2->edY);
  if (p1->GdNo != p2->GdNo || sx < 0 || ex != sx + 1 || sy < 0 || ey != sy + 1) return 1;
  const double d = std::sqrt(sq(p2->pntA[0] - p1->pntA[0]) + sq(p2->pntA[1] - p1->pntA[1]) +
                             sq(p2->pntA[2] - p1->pntA[2]));
  const int n = static_cast<int>(d / NSscnxCtPnSet->pitch);
  if (n == 0) return 0;
  // The added points (handed out on success) and the work arrays of the
  // drop, released on every way out.
  BmAreaSet mem(BDG_ID_NSscnGetCorPt);
  auto* add = mem.Take<NSscnfTrsPnt>(std::max(n, 1));
  auto* work = mem.Take<NSplbfPlyLPnt>(std::max(n, 1));
  auto* which = mem.Take<NSscnfTrsPnt*>(std::max(n, 1));
  if (add == nullptr || work == nullptr || which == nullptr)
    return BdgFailLine("NSscnGetCorPt", -21, "Memory Realloc");
  for (int k = 0; k < n; ++k) {
    const double f = (k + 1.0) / (n + 1.0);
    NSscnfTrsPnt& t = add[k];
    addedPoint(&t);
    t.Typ = 5;
    t.GdNo = p1->GdNo;
    t.LnNo = std::max(p1->LnNo, p2->LnNo);
    t.para = p1->LnNo == p2->LnNo ? f * p2->para + (1 - f) * p1->para : -(n - k) * 1e-14;
    t.stX = sx;
    t.edX = ex;
    t.stY = sy;
    t.edY = ey;
    t.ID = p1->ID;
    t.pntA[0] = p1->pntA[0] + f * (p2->pntA[0] - p1->pntA[0]);
    t.pntA[1] = p1->pntA[1] + f * (p2->pntA[1] - p1->pntA[1]);
    work[k] = NSplbfPlyLPnt{};
    work[k].cpntA[0] = t.pntA[0];
    work[k].cpntA[1] = t.pntA[1];
    work[k].cpntA[2] = kUnset;
    which[k] = &t;
  }
  const std::int32_t ids[2] = {p1->ID, p2->ID != p1->ID ? p2->ID : 0};
  for (std::int32_t id : ids) {
    if (id == 0) continue;
    const int st = raise(work, n, id, which);
    if (st != 0) {
      BdgErrSts(-2);
      std::printf("\n### NSscnCalFacPt ERROR(%d): \n", -2);
      return -2;
    }
  }
  *numP = n;
  *addAP = mem.Give(add);
  return 0;
}

int NSscnCorTrsPt(NSscnfScnSet* scnSetA[2], NSscnfTrsPntHed* hed) {
  BDG_TRACE(BDG_ID_NSscnCorTrsPt, "NSscnCorTrsPt");
  const bool snap = bdg_trc.snapping();
  const int num = hed->trsPos;
  NSscnfTrsPnt* t = hed->trsPntSP;
  NSscnSrtTrsPt(t, num);
  int cap = std::max(hed->trsArea, 1);
  auto* out = NSscnWrkAlloc<NSscnfTrsPnt>(BDG_ID_NSscnCorTrsPt, cap);
  if (out == nullptr) {
    BdgErrSts(-10);
    std::printf("\n### NSscnCorTrsPt ERROR(%d): Memory Alloc(num=%d)\n", -10, cap);
    return -10;
  }
  const double pitch = NSscnxCtPnSet->pitch;
  int n = 0, prev = -1;
  bool inserted = false;
  auto put = [&](const NSscnfTrsPnt& p) {
    if (n == cap) {
      if (!NSscnWrkGrow(&out, cap + 1000, BDG_ID_NSscnCorTrsPt)) return false;
      cap += 1000;
    }
    out[n++] = p;
    return true;
  };
  auto fail = [&](int st) {
    BmFreeArea(out);
    BdgErrSts(st);
    std::printf("\n### NSscnCorTrsPt ERROR(%d): Memory Realloc(num=%d)\n", st, cap + 1000);
    return st;
  };
  for (int i = 0; i < num; ++i) {
    const NSscnfTrsPnt& c = t[i];
    if (c.Typ != 0 && c.flg != 0 && prev >= 0) {
      const NSscnfTrsPnt& p = t[prev];
      const bool far = std::fabs(c.pntA[2] - p.pntA[2]) > pitch ||
                       sq(c.pntA[0] - p.pntA[0]) + sq(c.pntA[1] - p.pntA[1]) > 2 * pitch * pitch;
      const bool sidePair = (p.Typ == 5 && c.Typ == 1) || (p.Typ == 1 && c.Typ == 5);
      if (far && !sidePair) {
        if (snap) {
          BdgSnpLinF("trs1 %lf %lf %lf", p.pntA[0], p.pntA[1], p.pntA[2]);
          BdgSnpLinF("trs2 %lf %lf %lf", c.pntA[0], c.pntA[1], c.pntA[2]);
        }
        int na = 0;
        NSscnfTrsPnt* add = nullptr;
        const int r = NSscnGetCorPt(scnSetA, &p, &c, &na, &add);
        if (snap) BdgSnpLinF("GetCorPt ret=%d addnum=%d addtrsSP=" BDG_ADR, r, na, BdgAdr(add));
        if (r == 0) {
          for (int k = 0; k < na; ++k) {
            if (!put(add[k])) {
              BmFreeArea(add);
              return fail(-21);
            }
            inserted = true;
          }
        }
        if (add != nullptr) BmFreeArea(add);
      }
    }
    if (!put(c)) return fail(-22);
    if (c.Typ != 0 && c.flg != 0) {
      const bool endsChain = (c.Typ == 1 || c.Typ == 2) && prev >= 0;
      prev = endsChain ? -1 : i;
    }
  }
  if (!inserted) {
    BmFreeArea(out);
    return 0;
  }
  BmFreeArea(hed->trsPntSP);
  hed->trsPntSP = out;
  hed->trsPos = n;
  hed->trsArea = cap;
  return 0;
}
