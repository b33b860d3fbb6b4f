// First sampling of a boundary edge: the curve approximated by points, the
// outer-edge sections merged in and marked, every point computed with both
// faces' data, the offset refinements, too-short segments marked and the
// missing tangents repaired.
#include <cmath>
#include <initializer_list>
#include <cstring>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "base/bm.h"
#include "kernel/base/wm.h"
#include "kernel/base/yeval.h"
#include "kernel/base/zgeom.h"
#include "kernel/construct/yapprox.h"
#include "kernel/surfacequery/yinvert.h"
#include "model/edge_polyline_internal.h"
#include "model/nsglb.h"
#include "model/surface_internal.h"
#include "run/nskvn_run.h"

namespace {

constexpr std::int32_t kUid = BDG_ID_NSglbMdlBndPt;

double* smpList(std::int64_t n) {
  if (n < 1 || n > 0x0fffffff) return nullptr;
  return static_cast<double*>(
      BmAllocAry(kUid, n, static_cast<std::int64_t>(sizeof(double))));
}

// Whether the run holds outer edges of its surface groups.
bool smpOuterRun() {
  const NSkvnfCalCnd* cal = NSkvnxPrmSet.calCndSP;
  return cal != nullptr && cal->edgInfSP != nullptr;
}

// The section boundaries (start 1, end 1, start 2, ...) merged into the
// parameter list prm of *n entries; *outP the new list. 0; -7 memory.
int smpMerge(const YCrv* crv, const double* prm, std::int32_t n, const double* sec,
             std::int32_t nbnd, double dd, double** outP, std::int32_t* nout) {
  double* out = smpList(static_cast<std::int64_t>(n) + nbnd);
  if (out == nullptr) return -7;
  std::int32_t k = 0, b = 0;
  bool pending = false;
  auto at = [&](double t, double* p) {
    double v[3];
    if (yvcv00(crv->bcrv_p, t, 0, v) < 0) return false;
    std::memcpy(p, v, sizeof v);
    return true;
  };
  for (std::int32_t j = 0; j + 1 < n; ++j) {
    double pj = prm[j];
    if (!pending) {
      out[k++] = pj;
    } else {
      pj = out[k - 1];
      pending = false;
    }
    const double pn = prm[j + 1];
    for (; b < nbnd; ++b) {
      const double s = sec[b];
      if (s + 0.001 >= pn) break;
      if (s - 0.001 <= pj) continue;
      double a[3], m[3], c[3];
      if (!at(pj, a) || !at(s, m) || !at(pn, c)) continue;
      const double d1 = zqDist2(3, a, m), d2 = zqDist2(3, m, c);
      if (d1 >= dd && d2 >= dd) {
        out[k++] = s;
      } else if (d1 > dd && d2 < dd) {
        out[k++] = s;
        pending = true;
      } else if (d1 < dd && d2 > dd) {
        out[k - 1] = s;
      } else {
        out[k - 1] = s;
        pending = true;
      }
    }
  }
  if (!pending) out[k++] = prm[n - 1];
  *outP = out;
  *nout = k;
  return 0;
}

// Every point without a tangent takes a neighbour's; false when no point
// has one and the edge is closed (its chord not longer than told: no
// direction to fall back on).
bool smpTangents(PlyLin* ply, double told, bool snap) {
  PLinData* a = ply->plinP;
  const std::int32_t n = ply->npnt;
  for (std::int32_t i = 0; i < n; ++i) {
    if (a[i].vecflg != 1) continue;
    const PLinData* src = nullptr;
    if (i == 0) {
      for (std::int32_t j = 1; j < n && src == nullptr; ++j) {
        if (a[j].vecflg != 1) src = &a[j];
      }
      if (src == nullptr) {
        double c[3];
        zqvt01(3, a[n - 1].pntA, a[0].pntA, c);
        const double l = std::sqrt(zqDot3(c, c));
        if (!(l > told)) return false;
        for (int k = 0; k < 3; ++k) c[k] /= l;
        if (snap) Bdgsnp("tanA", "E", c, 3, 3);
        for (std::int32_t j = 0; j < n; ++j) {
          std::memcpy(a[j].tanA, c, sizeof c);
          a[j].vecflg = 0;
        }
        return true;
      }
    } else if (i + 1 < n && a[i + 1].vecflg == 0) {
      src = &a[i + 1];
    } else if (a[i - 1].vecflg == 0) {
      src = &a[i - 1];
    }
    if (src != nullptr) {
      std::memcpy(a[i].tanA, src->tanA, sizeof a[i].tanA);
      a[i].vecflg = 0;
    }
  }
  return true;
}

// What the sampling of one edge holds: the parameter list, the outer-edge
// sections (start, end, start, ...) and the work points.
struct Smp {
  double* prm = nullptr;
  std::int32_t n = 0;
  double* sec = nullptr;
  std::int32_t nsec = 0;
  int state = 0;  // sections: 0 none in the run, 1 none, 2 all outer, 3 some
  PlyLin wrk{};
};

// Releases what the sampling holds (work points, sections, parameters);
// the status st.
int smpGive(Smp* s, int st) {
  if (s->wrk.plinP != nullptr) BmFreeArea(s->wrk.plinP);
  if (s->sec != nullptr) BmFreeArea(s->sec);
  if (s->prm != nullptr) BmFreeArea(s->prm);
  return st;
}

// The parameters of the curve's approximation, at least three. 0; -3 no
// approximation; -11 memory; -10, -12 the approximation's lists could not
// be released.
int smpParams(const YCrv* crv, double apxtol, const double* tolA, bool snap, Smp* s) {
  const double atol[2] = {apxtol, tolA[1]};
  int dim = 0, na = 0;
  double* apnt = nullptr;
  double* aprm = nullptr;
  const int ast = yacp02(crv, 1, 0.0, 0.0, 0, 0.0, 1, atol, 1000, &dim, &na, &apnt, &aprm);
  if (ast < 0 || ast > 3) return -3;
  if (snap) BdgSnpLinF("折れ線近似後の点数(yacp02)[%d]", na);
  const std::int32_t n = na == 2 ? 3 : na;
  double* prm = na >= 2 ? smpList(n < 3 ? 3 : n) : nullptr;
  if (prm != nullptr) {
    if (na == 2) {
      prm[0] = aprm[0];
      prm[1] = 0.5 * (aprm[0] + aprm[1]);
      prm[2] = aprm[1];
    } else {
      std::memcpy(prm, aprm, sizeof(double) * static_cast<std::size_t>(na));
    }
  }
  const int fp = WmFreeWk(apnt);
  const int fq = WmFreeWk(aprm);
  if (na < 2) return -3;
  if (prm == nullptr) return -11;
  s->prm = prm;
  s->n = n;
  if (fp != 0) return -10;
  if (fq != 0) return -12;
  return 0;
}

// The outer-edge sections of the boundary, merged into the parameters when
// only some of the edge is outer. 0; -6, -7, -8.
int smpSections(std::int32_t bndid, const YCrv* crv, double dd, Smp* s) {
  if (!smpOuterRun()) return 0;
  std::uint8_t outflg = 0;
  double* sec = nullptr;
  const int st = NSglbGetEdgSc(bndid, &outflg, &s->nsec, &sec);
  if (st < 0) return -6;
  s->sec = sec;
  if (st > 0) outflg = 0;
  s->state = outflg == 1 ? 2 : outflg == 0 ? 1 : 3;
  if (s->state != 3 || s->nsec <= 0) return 0;
  double* merged = nullptr;
  std::int32_t nm = 0;
  const int mst = smpMerge(crv, s->prm, s->n, s->sec, 2 * s->nsec, dd, &merged, &nm);
  if (mst != 0) return mst;
  const int fst = BmFreeArea(s->prm);
  s->prm = merged;
  if (fst != 0) return -8;
  s->n = nm;
  return 0;
}

// The work points at the parameters, each with both faces' data (the
// surface parameters of a point guessed from the point before). 0; -1
// memory; -3.
int smpPoints(const YCrv* crv, int lrflg, const YSrf* lsrf, const YSrf* rsrf, const double* tolA,
              Smp* s) {
  const bool hl = eply::HasLeft(lrflg), hr = eply::HasRight(lrflg);
  const std::int32_t n = s->n;
  PlyLin& wrk = s->wrk;
  wrk.plinP = eply::NewPoints(kUid, n);
  if (wrk.plinP == nullptr) return -1;
  wrk.npnt = n;
  eply::Link(wrk.plinP, n);
  double luv[2] = {0.0, 0.0}, ruv[2] = {0.0, 0.0};
  {
    double v[3], spnt[3], dist = 0.0;
    int uvio = 0;
    if (yvcv00(crv->bcrv_p, s->prm[0], 0, v) < 0) return -3;
    if (hl) yvsp10(lsrf->bsrf_p, v, tolA, luv, spnt, &dist, &uvio);
    if (hr) yvsp10(rsrf->bsrf_p, v, tolA, ruv, spnt, &dist, &uvio);
  }
  for (std::int32_t i = 0; i < n; ++i) {
    PLinData* p = &wrk.plinP[i];
    const double* gl = i == 0 ? luv : wrk.plinP[i - 1].lsprm;
    const double* gr = i == 0 ? ruv : wrk.plinP[i - 1].rsprm;
    if (NSglbPlyDiv(s->prm[i], crv, lrflg, lsrf, rsrf, hl ? 1 : 0, gl, hr ? 1 : 0, gr, 0, tolA,
                    p) != 0) {
      return -3;
    }
  }
  return 0;
}

// Section marks of the points (1 start, 2 end, 3 inside), then the
// sections released. 0; -9.
int smpMarkSections(Smp* s) {
  PLinData* a = s->wrk.plinP;
  const std::int32_t n = s->n;
  if (s->state == 2) {
    for (std::int32_t i = 0; i < n; ++i) a[i].secflg = i == 0 ? 1 : i == n - 1 ? 2 : 3;
  } else if (s->state == 3) {
    for (std::int32_t i = 0; i < n; ++i) {
      for (std::int32_t b = 0; b < 2 * s->nsec; ++b) {
        if (std::fabs(a[i].prm - s->sec[b]) <= 0.001) a[i].secflg = b % 2 == 0 ? 1 : 2;
      }
    }
  }
  if (s->sec == nullptr) return 0;
  const int st = BmFreeArea(s->sec);
  s->sec = nullptr;
  return st != 0 ? -9 : 0;
}

// Too-short segments: the later point marked, on the last segment the
// earlier one.
void smpShort(PlyLin* wrk, double dd) {
  const std::int32_t n = wrk->npnt;
  for (std::int32_t i = 0; i + 1 < n; ++i) {
    if (zqDist2(3, wrk->plinP[i].pntA, wrk->plinP[i + 1].pntA) >= dd) continue;
    PLinData* m = i + 2 == n ? &wrk->plinP[i] : &wrk->plinP[i + 1];
    m->addflg = 1;
    m->shtflg = 1;
  }
}

}  // namespace

int NSglbMdlBndPt(std::int32_t bndid, const YCrv* crv, int lrflg, const YSrf* lsrf,
                  const YSrf* rsrf, int ofsdir, double ofsval, double chktol, double dsttol,
                  double apxtol, const double* tolA, PlyLin* ply) {
  BDG_TRACE(BDG_ID_NSglbMdlBndPt, "NSglbMdlBndPt");
  const bool snap = bdg_trc.snapping();
  const double dd = dsttol * dsttol;
  const bool hl = eply::HasLeft(lrflg), hr = eply::HasRight(lrflg);
  for (const YSrf* s : {hl ? lsrf : nullptr, hr ? rsrf : nullptr}) {
    double p[2];
    if (s != nullptr && NSglbNPrTolEx(s, tolA, 0.001, eply::PrmOfs(ofsdir), ofsval, p) != 0) {
      return -2;
    }
  }
  if (crv->bcrv_p->ctyp == YBFCRV && crv->prm_range_p->range_flag != YALL) return -2;

  Smp s;
  int st = smpParams(crv, apxtol, tolA, snap, &s);
  if (st == 0) st = smpSections(bndid, crv, dd, &s);
  if (st != 0) return smpGive(&s, st);
  double sp[3], ep[3];
  if (yvtp00(crv, 0, sp) < 0 || yvtp00(crv, 1, ep) < 0) return smpGive(&s, -3);
  if (snap) {
    BdgSnpLinF("折れ線弦長 = %f", std::sqrt(zqDist2(3, sp, ep)));
    BdgSnpLinF("折れ線近似初期点数 = %d", s.n);
  }
  st = smpPoints(crv, lrflg, lsrf, rsrf, tolA, &s);
  if (st == 0) st = smpMarkSections(&s);
  if (st != 0) return smpGive(&s, st);
  if (NSglbMdlBndCk(crv, lrflg, lsrf, rsrf, ofsdir, ofsval, chktol, tolA, &s.wrk) != 0 ||
      NSglbMdlBndDv(crv, lrflg, lsrf, rsrf, ofsval, chktol, tolA, &s.wrk) != 0) {
    return smpGive(&s, -4);
  }
  smpShort(&s.wrk, dd);

  // The caller's array.
  const std::int32_t n = s.wrk.npnt;
  PLinData* fin = eply::NewPoints(kUid, n);
  if (fin == nullptr) return smpGive(&s, -1);
  std::memcpy(fin, s.wrk.plinP, sizeof(PLinData) * static_cast<std::size_t>(n));
  eply::Link(fin, n);
  ply->plinP = fin;
  ply->npnt = n;
  ply->rsv4 = 0;
  eply::BoxStart(ply);
  for (std::int32_t i = 0; i < n; ++i) eply::BoxTake(ply, fin[i].pntA);
  if (!smpTangents(ply, tolA[0], snap)) return smpGive(&s, -3);

  BmFreeArea(s.wrk.plinP);
  if (BmFreeArea(s.prm) != 0) return -13;
  if (snap) BdgSnpLinF("折れ線近似後の点数(NSglb)[%d]", n);
  return 0;
}
