// Power-form packet tables of free surfaces: the patches of a non-rational
// Bezier-segmented surface held as corner power forms in a small table of
// packets reused in least-recently-used order.
#include <cmath>
#include <cstdio>

#include "base/bdg.h"
#include "kernel/base/wm.h"
#include "kernel/base/zgeom.h"
#include "kernel/base/yeval.h"
#include "kernel/spline/spline_internal.h"
#include "kernel/spline/yspline.h"

namespace {

// Packet i of a table (the array runs on past its declared length).
YvfsPkt* Pkt(YvfsPktTbl* tbl, int i) { return tbl->packets + i; }

void SnapPtr(const char* label, const void* p) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%p", p);
  BdgSnpVal(label, "%s", buf);
}

void SnapTable(YvfsPktTbl* tbl) {
  BdgSnpVal("maxpch", "%d", tbl->maxpch);
  for (int i = 0; i < tbl->maxpch; ++i) {
    BdgSnpVal("seg#(u)", "%d", Pkt(tbl, i)->segu);
    BdgSnpVal("seg#(v)", "%d", Pkt(tbl, i)->segv);
    SnapPtr("coef_p", Pkt(tbl, i)->coef_p);
  }
}

// Releases the blocks of packets 0..n-1 and the table.
void FreeTable(YvfsPktTbl* tbl, int n) {
  for (int i = 0; i < n; ++i) WmFreeWk(Pkt(tbl, i)->coef_p);
  WmFreeWk(tbl);
}

// Moves packet i to the front, the packets before it one place back.
void ToFront(YvfsPktTbl* tbl, int i) { yspl::SurfacePacketToFront(tbl, i); }

// Patch (from 1) of x among brk[0..n]: side 1 takes the patch that begins
// at a break (brk[k-1] <= x < brk[k]), any other side the one that ends
// there (brk[k-1] < x <= brk[k]); the first or last patch beyond the ends.
// The patch guess (that of the last packet used) is tried first.
// InPatch: x, a number, lies in patch k as PatchOf takes it (the patch is
// the first k < n with brk[k] above x, at or above on the side that ends
// at a break, else n).
[[gnu::always_inline]] inline bool InPatch(int n, const double* brk, double x, int side, int k) {
  const bool right = side == 1;
  const bool upper_ok = k == n || (right ? brk[k] > x : brk[k] >= x);
  const bool lower_ok = k == 1 || (right ? brk[k - 1] <= x : brk[k - 1] < x);
  return upper_ok && lower_ok;
}

int PatchOf(int n, const double* brk, double x, int side, int guess) {
  if (x != x) return 1;  // no number: the search from the first patch stops at once
  if (guess >= 1 && guess <= n && InPatch(n, brk, x, side, guess)) return guess;
  int k;
  zsBrkSpan(n, brk, x, side == 1 ? 1 : -1, &k);
  return k;
}

// The reciprocal of the width of patch k of a break array, kept for the
// patch last seen in u and in v so that coherent points divide nothing.
// Only a memo: an entry is used when its breaks equal the array's. 0 when
// the patch is narrower than 1e-12 (the caller refuses it).
struct WidthInverse {
  const double* brk;
  int k;
  double lo, hi, inv;
};
WidthInverse g_width_inv[2] = {{nullptr, 0, 0.0, 0.0, 0.0}, {nullptr, 0, 0.0, 0.0, 0.0}};

[[gnu::always_inline]] inline double InverseWidth(int dir, const double* brk, int k) {
  WidthInverse& e = g_width_inv[dir];
  if (e.brk == brk && e.k == k && e.lo == brk[k - 1] && e.hi == brk[k]) return e.inv;
  const double d = brk[k] - brk[k - 1];
  if (std::fabs(d) < 1e-12) return 0.0;
  e = WidthInverse{brk, k, brk[k - 1], brk[k], 1.0 / d};
  return e.inv;
}

// Doubles of the coefficient block of a packet.
long BlockDoubles(int dim, int mu, int mv) {
  return 4L * (mu + 1) * (mv + 1) * (dim > 3 ? dim : 3);
}

}  // namespace

int yvfsD0(int dim, int mu, int mv, int maxpch, YvfsPktTbl** ipkt_pp) {
  BDG_TRACE(66462, "yvfsD0");
  const bool snap = bdg_trc.snapping();
  if (snap) {
    BdgSnpVal("dim", "%d", dim);
    BdgSnpVal("mu", "%d", mu);
    BdgSnpVal("mv", "%d", mv);
    BdgSnpVal("maxpch", "%d", maxpch);
  }
  auto fail = [&](int status) {
    if (snap) BdgSnpVal("status", "%d", status);
    BdgErrSts(status);
    return status;
  };
  // Table and block sizes must fit a work area's int32 size.
  constexpr long kMaxBytes = 0x7fffffffL;
  if (dim < 1 || dim > 4 || mu < 0 || mv < 0 || mu > YS_MAX_PDEG || mv > YS_MAX_PDEG ||
      maxpch < 1 || static_cast<long>(maxpch) * static_cast<long>(sizeof(YvfsPkt)) > kMaxBytes / 2) {
    return fail(-1);
  }
  const long tbl_bytes = static_cast<long>(sizeof(YvfsPktTbl)) +
                         static_cast<long>(maxpch - 1) * static_cast<long>(sizeof(YvfsPkt));
  auto* tbl = static_cast<YvfsPktTbl*>(WmFAllcWk(1, WmSizAry(tbl_bytes, 1)));
  if (tbl == nullptr) return fail(-10);
  tbl->maxpch = maxpch;
  tbl->blkdbl = static_cast<std::int32_t>(BlockDoubles(dim, mu, mv));
  const std::int32_t blk_bytes = WmSizAry(BlockDoubles(dim, mu, mv), sizeof(double));
  for (int i = 0; i < maxpch; ++i) {
    YvfsPkt* p = Pkt(tbl, i);
    p->segu = -1;
    p->segv = -1;
    p->coef_p = static_cast<double*>(WmAllcWk(blk_bytes));
    if (p->coef_p == nullptr) {
      FreeTable(tbl, i);
      return fail(-10);
    }
  }
  *ipkt_pp = tbl;
  if (snap) {
    SnapPtr("ipkt_pp", tbl);
    SnapTable(tbl);
    BdgSnpVal("status", "%d", 0);
  }
  return 0;
}

int yvfsD2(YvfsPktTbl* ipkt_p) {
  BDG_TRACE(66464, "yvfsD2");
  const bool snap = bdg_trc.snapping();
  if (ipkt_p == nullptr) {
    if (snap) BdgSnpVal("status", "%d", 0);
    return 0;
  }
  if (snap) {
    BdgSnpVal("maxpch", "%d", ipkt_p->maxpch);
    SnapPtr("ipkt_p", ipkt_p);
  }
  int status = 0;
  for (int i = 0; i < ipkt_p->maxpch && status == 0; ++i) {
    if (WmFreeWk(Pkt(ipkt_p, i)->coef_p) != 0) status = -10;
  }
  if (status == 0 && WmFreeWk(ipkt_p) != 0) status = -10;
  if (snap) BdgSnpVal("status", "%d", status);
  if (status < 0) BdgErrSts(status);
  return status;
}

namespace {

// Scales the first derivatives of a corner form's evaluation to the
// surface's parameters, with the turn of sign on the upper halves.
[[gnu::always_inline]] inline void ScaleFirst(const yspl::PatchCorner& pc, double fu, double fv,
                                              double* val) {
  const double gu = pc.su * fu, gv = pc.sv * fv;
  val[3] *= gu;
  val[4] *= gu;
  val[5] *= gu;
  val[6] *= gv;
  val[7] *= gv;
  val[8] *= gv;
}

// yvfsD1's road for the point and first derivatives of a non-rational
// bicubic surface at a point of the patch the front packet holds, when
// neither yvfsD1 snaps nor zvfs55 would write a trace line: the answer of
// the general road, without its search. False (nothing written) when the
// point is not such a case.
bool FrontBicubic(const YBsrf* bsrf_p, const YvfsPktTbl* tbl, const double* uv, int uflag,
                  int vflag, double* val) {
  const YSrfExp* exp = bsrf_p == nullptr ? nullptr : bsrf_p->srf_exp_p;
  if (exp == nullptr || exp->ratu != YNRAT || exp->ratv != YNRAT || exp->mu != 3 ||
      exp->mv != 3 || exp->unimltu != 3 || exp->unimltv != 3 || exp->formu == YPERIODIC ||
      exp->formv == YPERIODIC || tbl->maxpch < 1 || BlockDoubles(3, 3, 3) > tbl->blkdbl) {
    return false;
  }
  const int ku = tbl->packets[0].segu, kv = tbl->packets[0].segv;
  const double u = uv[0], v = uv[1];
  if (ku < 1 || ku > exp->nsgmu || kv < 1 || kv > exp->nsgmv || u != u || v != v) return false;
  const double* brku = exp->srf_bspl_ary_p->brku_p;
  const double* brkv = exp->srf_bspl_ary_p->brkv_p;
  if (!InPatch(exp->nsgmu, brku, u, uflag, ku) || !InPatch(exp->nsgmv, brkv, v, vflag, kv)) {
    return false;
  }
  const double fu = InverseWidth(0, brku, ku);
  const double fv = InverseWidth(1, brkv, kv);
  if (fu == 0.0 || fv == 0.0 || !BdgTraceQuiet(66388)) return false;
  const yspl::PatchCorner pc =
      yspl::NearestCorner((u - brku[ku - 1]) * fu, (v - brkv[kv - 1]) * fv);
  yspl::BicubicFirst(tbl->packets[0].coef_p + pc.form * 48, pc.x, pc.y, val);
  ScaleFirst(pc, fu, fv, val);
  return true;
}

// yvfsD1's general road (the trace frame is the caller's).
int PacketValue(const YBsrf* bsrf_p, YvfsPktTbl* ipkt_p, const double* uv, int n, int uflag,
                int vflag, double* val, bool snap) {
  if (snap) {
    SnapTable(ipkt_p);
    Bdgsnp("uv", "E", uv, 2, 2);
    BdgSnpVal("n", "%d", n);
    BdgSnpVal("uflag", "%d", uflag);
    BdgSnpVal("vflag", "%d", vflag);
  }
  auto fail = [&](int status) {
    if (snap) BdgSnpVal("status", "%d", status);
    BdgErrSts(status);
    return status;
  };
  const YSrfExp* exp = bsrf_p == nullptr ? nullptr : bsrf_p->srf_exp_p;
  // The table serves non-rational Bezier-segmented surfaces whose patches
  // fit its coefficient blocks.
  if (exp == nullptr || exp->ratu != YNRAT || exp->ratv != YNRAT || exp->unimltu != exp->mu ||
      exp->unimltv != exp->mv || exp->nsgmu < 1 || exp->nsgmv < 1 || n < 0 ||
      ipkt_p->maxpch < 1 || exp->mu < 0 || exp->mv < 0 || exp->mu > YS_MAX_PDEG ||
      exp->mv > YS_MAX_PDEG || BlockDoubles(3, exp->mu, exp->mv) > ipkt_p->blkdbl) {
    return fail(-30);
  }
  const int mu = exp->mu, mv = exp->mv;
  const int nsgmu = exp->nsgmu, nsgmv = exp->nsgmv;
  const double* brku = exp->srf_bspl_ary_p->brku_p;
  const double* brkv = exp->srf_bspl_ary_p->brkv_p;
  double u = uv[0], v = uv[1];
  if (exp->formu == YPERIODIC) u = zqPrdFoldEnds(u, brku[0], brku[nsgmu]);
  if (exp->formv == YPERIODIC) v = zqPrdFoldEnds(v, brkv[0], brkv[nsgmv]);
  const int ku = PatchOf(nsgmu, brku, u, uflag, Pkt(ipkt_p, 0)->segu);
  const int kv = PatchOf(nsgmv, brkv, v, vflag, Pkt(ipkt_p, 0)->segv);
  const double fu = InverseWidth(0, brku, ku);
  const double fv = InverseWidth(1, brkv, kv);
  if (fu == 0.0 || fv == 0.0) return fail(-3);
  const double s = (u - brku[ku - 1]) * fu;
  const double t = (v - brkv[kv - 1]) * fv;

  const long sub = 3L * (mu + 1) * (mv + 1);
  // The front packet first: coherent points stay in one patch.
  const int hit = yspl::FindSurfacePacket(ipkt_p, ku, kv);
  double* c;
  if (hit >= 0) {
    c = Pkt(ipkt_p, hit)->coef_p;
  } else {
    ToFront(ipkt_p, ipkt_p->maxpch - 1);
    YvfsPkt* pk = Pkt(ipkt_p, 0);
    pk->segu = ku;
    pk->segv = kv;
    c = pk->coef_p;
    if (zzfs55(exp->srf_bspl_ary_p->bspl_cp_p, mu, mv, nsgmu, nsgmv, ku, kv, c, c + sub,
               c + 2 * sub, c + 3 * sub) < 0) {
      // The packet holds no valid coefficients: leave it empty.
      pk->segu = -1;
      pk->segv = -1;
      return fail(-30);
    }
  }
  if (mu == 3 && mv == 3 && n == 1 && BdgTraceQuiet(66388)) {
    // zvfs55's bicubic road written out here (it would write no trace
    // line), with the turn of sign on the upper halves folded into the
    // factors of the derivatives in the surface's parameters.
    const yspl::PatchCorner pc = yspl::NearestCorner(s, t);
    yspl::BicubicFirst(c + pc.form * sub, pc.x, pc.y, val);
    ScaleFirst(pc, fu, fv, val);
    if (hit > 0) ToFront(ipkt_p, hit);
    if (snap) {
      Bdgsnp("val", "E", val, 9, 3);
      BdgSnpVal("status", "%d", 0);
    }
    return 0;
  }
  if (zvfs55(mu, mv, c, c + sub, c + 2 * sub, c + 3 * sub, s, t, n, val) < 0) {
    if (hit < 0) {
      Pkt(ipkt_p, 0)->segu = -1;
      Pkt(ipkt_p, 0)->segv = -1;
    }
    return fail(-30);
  }
  if (hit > 0) ToFront(ipkt_p, hit);
  // Derivatives in the surface's parameters.
  if (n >= 1) {
    for (int J = 1; J <= n; ++J) {
      for (int b = 0; b <= J; ++b) {
        const double f = yspl::IntPow(fu, J - b) * yspl::IntPow(fv, b);
        double* e = val + 3 * yspl::TriIdx(J - b, b);
        for (int c3 = 0; c3 < 3; ++c3) e[c3] *= f;
      }
    }
  }
  if (snap) {
    Bdgsnp("val", "E", val, 3 * yspl::TriCount(n), 3);
    BdgSnpVal("status", "%d", 0);
  }
  return 0;
}


}  // namespace

int yvfsD1(const YBsrf* bsrf_p, YvfsPktTbl* ipkt_p, const double* uv, int n,
           int uflag, int vflag, double* val) {
  BDG_TRACE(66463, "yvfsD1");
  const bool snap = bdg_trc.snapping();
  if (n == 1 && !snap && FrontBicubic(bsrf_p, ipkt_p, uv, uflag, vflag, val)) return 0;
  return PacketValue(bsrf_p, ipkt_p, uv, n, uflag, vflag, val, snap);
}

int yvfsD3(const YBsrf* bsrf_p, YvfsPktTbl* ipkt_p, const double* uv, int n,
           double* val, double* nrm) {
  BDG_TRACE(66465, "yvfsD3");
  const bool snap = bdg_trc.snapping();
  const int st = yvfsD1(bsrf_p, ipkt_p, uv, n, -1, -1, val);
  if (st != 0) {
    if (snap) BdgSnpVal("status", "%d", st);
    BdgErrSts(st);
    return st;
  }
  if (n == 0) {
    if (snap) BdgSnpVal("status", "%d", 0);
    return 0;
  }
  const double* su = val + 3;
  const double* sv = val + 6;
  const double lu = su[0] * su[0] + su[1] * su[1] + su[2] * su[2];
  const double lv = sv[0] * sv[0] + sv[1] * sv[1] + sv[2] * sv[2];
  const double N[3] = {su[1] * sv[2] - su[2] * sv[1], su[2] * sv[0] - su[0] * sv[2],
                       su[0] * sv[1] - su[1] * sv[0]};
  const double ln = N[0] * N[0] + N[1] * N[1] + N[2] * N[2];
  const double ratio = (lu <= 1e-6 || lv <= 1e-6) ? 0.0 : ln / (lu * lv);
  int status = 0;
  if (ratio > 1e-4) {
    const double len = std::sqrt(ln);
    for (int c = 0; c < 3; ++c) nrm[c] = N[c] / len;
  } else {
    int nrm_inf = 0;
    if (yvnv00(bsrf_p, uv, -1, -1, val, nrm, &nrm_inf) < 0) {
      status = -30;
    } else if (nrm_inf == 1 || nrm_inf == 2) {
      status = 3;
    }
  }
  if (snap) {
    if (status >= 0) Bdgsnp("nrm", "E", nrm, 3, 3);
    BdgSnpVal("status", "%d", status);
  }
  if (status < 0) BdgErrSts(status);
  return status;
}
