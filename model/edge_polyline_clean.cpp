// Clean-up of boundary-edge polylines: face parameters repaired at poles,
// thinning of points on the chord next to short segments, and removal of
// points that step backwards. Thinning and removal share one scheme: a keep
// flag per point, a walk over triples (a the last kept point, b the
// candidate, c the point after it) and a rebuild from the kept points.
#include <cmath>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "base/bm.h"
#include "kernel/base/yeval.h"
#include "kernel/base/zgeom.h"
#include "model/edge_polyline_internal.h"
#include "model/nsglb.h"

namespace {

// Pole data of a face's base surface, or null.
const YPoleInf* clnPoles(const YSrf* srf) {
  if (srf == nullptr) return nullptr;
  const YeStyp k = srf->bsrf_p->styp;
  if (k != YBFSRF && k != YBREVOLUTION && k != YBCONE && k != YBSPHERE) return nullptr;
  YPoleInf* pi = nullptr;
  if (yibs03(srf->bsrf_p, &pi) != 0) return nullptr;
  return pi;
}

bool clnPoled(YePole p) { return p == YS || p == YE || p == YB; }

// The pole repair of one face (left when left is set).
void clnRepair(const YSrf* srf, bool left, PlyLin* ply) {
  const YPoleInf* pi = clnPoles(srf);
  if (pi == nullptr || (!clnPoled(pi->poleu) && !clnPoled(pi->polev))) return;
  PLinData* a = ply->plinP;
  const std::int32_t n = ply->npnt;
  auto flg = [&](const PLinData& p) { return left ? p.lsflg : p.rsflg; };
  auto nflg = [&](const PLinData& p) { return left ? p.lnrmflg : p.rnrmflg; };
  auto uv = [&](PLinData& p) { return left ? p.lsprm : p.rsprm; };
  for (std::int32_t i = 0; i < n; ++i) {
    if (flg(a[i]) != 1 || nflg(a[i]) != 2) continue;
    PLinData* src = nullptr;
    if (i > 0) {
      src = &a[i - 1];
    } else {
      for (std::int32_t j = 1; j < n && src == nullptr; ++j) {
        if (nflg(a[j]) != 2) src = &a[j];
      }
      if (src == nullptr) continue;
    }
    if (clnPoled(pi->polev)) uv(a[i])[0] = uv(*src)[0];
    if (clnPoled(pi->poleu)) uv(a[i])[1] = uv(*src)[1];
  }
}

bool clnNeeds(const PlyLin* ply, bool left) {
  for (std::int32_t i = 0; i < ply->npnt; ++i) {
    const PLinData& p = ply->plinP[i];
    if ((left ? p.lsflg : p.rsflg) == 1 && (left ? p.lnrmflg : p.rnrmflg) == 2) return true;
  }
  return false;
}

// The triple walk: remove(a, b, c) decides on b. The keep flags in keep
// (all 1 first); the number removed.
template <class F>
std::int32_t clnWalk(const PlyLin* ply, std::int32_t* keep, F remove) {
  const PLinData* p = ply->plinP;
  std::int32_t a = 0, removed = 0;
  for (std::int32_t i = 0; i < ply->npnt; ++i) keep[i] = 1;
  for (std::int32_t b = 1; b + 1 < ply->npnt; ++b) {
    if (remove(p[a], p[b], p[b + 1])) {
      keep[b] = 0;
      ++removed;
    } else {
      a = b;
    }
  }
  return removed;
}

std::int32_t* clnKeep(std::int32_t uid, std::int32_t n) {
  return static_cast<std::int32_t*>(
      BmCAllocAry(uid, n, sizeof(std::int32_t)));
}

void clnPrint(const PlyLin* ply, const char* title, bool uv) {
  BdgSnpLinF(title, ply->npnt);
  for (std::int32_t i = 0; i < ply->npnt; ++i) {
    const PLinData& p = ply->plinP[i];
    BdgSnpLinF("(%d) 座標値 ：%f %f %f", i, p.pntA[0], p.pntA[1], p.pntA[2]);
    if (uv) {
      BdgSnpLinF("(%d) UV(左) ：%f %f", i, p.lsprm[0], p.lsprm[1]);
      BdgSnpLinF("(%d) UV(右) ：%f %f", i, p.rsprm[0], p.rsprm[1]);
    }
  }
}

double clnUvDot(const double* a, const double* b, const double* c) {
  return (b[0] - a[0]) * (c[0] - b[0]) + (b[1] - a[1]) * (c[1] - b[1]);
}

}  // namespace

int NSglbBndReMak(int lrflg, const YSrf* lsrf, const YSrf* rsrf, PlyLin* ply) {
  BDG_TRACE(BDG_ID_NSglbBndReMak, "NSglbBndReMak");
  const bool nl = clnNeeds(ply, true), nr = clnNeeds(ply, false);
  if (nl && eply::HasLeft(lrflg)) clnRepair(lsrf, true, ply);
  if (nr && eply::HasRight(lrflg)) clnRepair(rsrf, false, ply);
  return 0;
}

int NSglbMdlBndFr(PlyLin* ply, const double* tolA) {
  BDG_TRACE(BDG_ID_NSglbMdlBndFr, "NSglbMdlBndFr");
  const bool snap = bdg_trc.snapping();
  if (ply->npnt < 2) return -2;
  if (ply->npnt <= 3) return 0;
  std::int32_t* keep = clnKeep(BDG_ID_NSglbMdlBndFr, ply->npnt);
  if (keep == nullptr) return -1;
  if (snap) clnPrint(ply, "## オリジナルの点数 = %d ##", false);
  const double t = tolA[0];
  auto same = [](const double* x, const double* y) {
    for (int i = 0; i < 3; ++i) {
      if (std::fabs(x[i] - y[i]) > 1.0e-8) return false;
    }
    return true;
  };
  const std::int32_t removed = clnWalk(ply, keep, [&](const PLinData& a, const PLinData& b,
                                                      const PLinData& c) {
    if (std::sqrt(zqDist2(3, a.pntA, b.pntA)) > t && std::sqrt(zqDist2(3, b.pntA, c.pntA)) > t) {
      return false;
    }
    double ca[3], ba[3], x[3];
    zqvt01(3, c.pntA, a.pntA, ca);
    zqvt01(3, b.pntA, a.pntA, ba);
    zqVecCross(ca, ba, x);
    const double lca = std::sqrt(zqDot3(ca, ca));
    const double dist = lca > 0.0 ? std::sqrt(zqDot3(x, x)) / lca : std::sqrt(zqDot3(ba, ba));
    if (dist > t) return false;
    if (a.lsflg == 1 && b.lsflg == 1 && c.lsflg == 1 && !same(b.lsnrmA, a.lsnrmA)) return false;
    if (a.rsflg == 1 && b.rsflg == 1 && c.rsflg == 1 && !same(b.rsnrmA, a.rsnrmA)) return false;
    return true;
  });
  int st = 0;
  if (removed > 0) {
    if (ply->npnt - removed == 2) keep[ply->npnt / 2] = 1;
    st = eply::Rebuild(BDG_ID_NSglbMdlBndFr, keep, ply);
    if (snap && st == 0) clnPrint(ply, "## 間引き後の点数 = %d ##", false);
  }
  BmFreeArea(keep);
  return st;
}

int NSglbMdlBndAs(PlyLin* ply, const double* tolA) {
  BDG_TRACE(BDG_ID_NSglbMdlBndAs, "NSglbMdlBndAs");
  const bool snap = bdg_trc.snapping();
  if (snap) Bdgsnp("tolA", "E", tolA, 2, 2);
  if (ply->npnt < 2) return -2;
  if (ply->npnt <= 3) return 0;
  const std::int32_t n = ply->npnt;
  std::int32_t* keep = clnKeep(BDG_ID_NSglbMdlBndAs, n);
  if (keep == nullptr) return -1;
  if (snap) clnPrint(ply, "## オリジナルの点数 = %d ##", true);
  const std::int32_t removed = clnWalk(ply, keep, [&](const PLinData& a, const PLinData& b,
                                                      const PLinData& c) {
    const double dt = zqDot3(b.tanA, a.tanA);
    if (dt < 0.0) {
      if (snap) BdgSnpLinF("ガウジ位置(点)：%f %f %f DOT：%f", b.pntA[0], b.pntA[1], b.pntA[2], dt);
      return true;
    }
    if (a.lsflg == 1 && b.lsflg == 1 && c.lsflg == 1) {
      const double d = clnUvDot(a.lsprm, b.lsprm, c.lsprm);
      if (d < 0.0) {
        if (snap) BdgSnpLinF("ガウジ位置(UV_L)：%f %f DOT：%f", b.lsprm[0], b.lsprm[1], d);
        return true;
      }
    }
    if (a.rsflg == 1 && b.rsflg == 1 && c.rsflg == 1) {
      const double d = clnUvDot(a.rsprm, b.rsprm, c.rsprm);
      if (d < 0.0) {
        if (snap) BdgSnpLinF("ガウジ位置(UV_R)：%f %f DOT：%f", b.rsprm[0], b.rsprm[1], d);
        return true;
      }
    }
    return false;
  });
  int st = 0;
  if (removed > 0) {
    if (n - removed < removed) {
      if (snap) BdgSnpLinF("削除数過多 %d -> %d\n", n, n - removed);
      for (std::int32_t i = 1; i + 1 < n; ++i) keep[i] = keep[i] != 0 ? 0 : 1;
    }
    std::int32_t kept = 0;
    for (std::int32_t i = 0; i < n; ++i) kept += keep[i];
    if (kept == 2) keep[n / 2] = 1;
    st = eply::Rebuild(BDG_ID_NSglbMdlBndAs, keep, ply);
  }
  BmFreeArea(keep);
  return st;
}
