// Power-form packets of free curves: the segments of a non-rational
// Bezier-segmented curve held in power form about both of their ends, in a
// small table of packets reused in least-recently-used order.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "base/bdg.h"
#include "kernel/base/wm.h"
#include "kernel/base/zgeom.h"
#include "kernel/spline/spline_internal.h"
#include "kernel/spline/yspline.h"

namespace {

// Packet i of a table (the array runs on past its declared length).
YvfcPkt* Pkt(YvfcPktTbl* tbl, int i) { return tbl->packets + i; }

// Doubles of one coefficient block: two power forms of deg + 1 rows. Rows
// are always 3 doubles wide, whatever the table's dimension.
long BlockDoubles(int dim, int deg) { return 2L * (deg + 1) * (dim > 3 ? dim : 3); }

void SnapTable(YvfcPktTbl* tbl) {
  BdgSnpVal("maxsgm", "%d", tbl->maxsgm);
  for (int i = 0; i < tbl->maxsgm; ++i) {
    BdgSnpVal("seg#", "%d", Pkt(tbl, i)->seg);
    BdgSnpAdr("coef_p", Pkt(tbl, i)->coef_p);
  }
}

// Releases the blocks of packets 0..n-1 and the table.
void FreeTable(YvfcPktTbl* tbl, int n) {
  for (int i = 0; i < n; ++i) WmFreeWk(Pkt(tbl, i)->coef_p);
  WmFreeWk(tbl);
}

// Moves packet i to the front, the packets before it one place back.
void ToFront(YvfcPktTbl* tbl, int i) { yspl::CurvePacketToFront(tbl, i); }

// Power form of the points P_j = pts[j] (3 doubles, stepping by dir points)
// for j = 0..m into coef (m + 1 rows of 3 doubles).
void PowerForm(int dim, int m, const double* pts, int dir, double* coef) {
  const auto& C = yspl::kBinom.c;
  for (int h = 0; h <= m; ++h) {
    double sum[3] = {0.0, 0.0, 0.0};
    for (int k = 0; k <= h; ++k) {
      const double f = ((h - k) % 2 == 0 ? 1.0 : -1.0) * C[h][k];
      const double* p = pts + 3 * dir * k;
      for (int c = 0; c < dim; ++c) sum[c] += f * p[c];
    }
    for (int c = 0; c < 3; ++c) coef[3 * h + c] = C[m][h] * sum[c];
  }
}

// The point and first derivative (n 0 or 1) of a cubic packet at u in
// 0..1: the power form about the nearer end, written out.
void CubicPacketVal(const double* coef1, const double* coef2, double u, int n, double* val) {
  const bool back = u >= 0.5;
  const double* coef = back ? coef2 : coef1;
  const double x = back ? 1.0 - u : u;
  for (int c = 0; c < 3; ++c) {
    const double c0 = coef[c], c1 = coef[3 + c], c2 = coef[6 + c], c3 = coef[9 + c];
    val[c] = ((c3 * x + c2) * x + c1) * x + c0;
    if (n == 1) {
      const double d1 = (3.0 * c3 * x + 2.0 * c2) * x + c1;
      val[3 + c] = back ? -d1 : d1;
    }
  }
}

// Evaluation in parameter order: a cubic whose parameter lies strictly
// inside the segment of the table's front packet (the one used last) is
// evaluated from that packet without a segment search.  False when the
// road does not apply; val is then untouched.
bool FrontPacketVal(const YvfcPktTbl* tbl, int m, int nsgm, const double* brk, double t, int n,
                    double* val) {
  const int seg = tbl->packets[0].seg;
  if (m != 3 || n < 0 || n > 1 || seg < 1 || seg > nsgm || !BdgTraceQuiet(66385)) return false;
  const double a = brk[seg - 1], b = brk[seg];
  if (!(a < t && t < b) || !(b - a >= 1e-10)) return false;
  const double scale = 1.0 / (b - a);
  const double* c = tbl->packets[0].coef_p;
  CubicPacketVal(c, c + 12, (t - a) / (b - a), n, val);
  if (n == 1) {
    for (int k = 3; k < 6; ++k) val[k] *= scale;
  }
  return true;
}

}  // namespace

int zzfc55(int dim, int m, const double* cp, int isgm, double* coef1,
           double* coef2) {
  BDG_TRACE(66381, "zzfc55");
  const bool snap = bdg_trc.snapping();
  if (snap) {
    BdgSnpVal("dim", "%d", dim);
    BdgSnpVal("m", "%d", m);
    BdgSnpVal("isgm", "%d", isgm);
  }
  int status = 0;
  if (dim < 2 || dim > 3 || m < 0) {
    status = -1;
  } else if (m > YS_MAX_PDEG) {
    status = -2;
  } else if (isgm <= 0) {
    status = -1;
  }
  if (status < 0) return BdgFailSts(snap, nullptr, status);
  const double* P = cp + 3L * m * (isgm - 1);
  if (m == 3) {
    // The cubic in closed form about both ends.
    for (int c = 0; c < 3; ++c) {
      const double p0 = c < dim ? P[c] : 0.0, p1 = c < dim ? P[3 + c] : 0.0;
      const double p2 = c < dim ? P[6 + c] : 0.0, p3 = c < dim ? P[9 + c] : 0.0;
      const double c3 = p3 - 3.0 * p2 + 3.0 * p1 - p0;
      coef1[c] = p0;
      coef1[3 + c] = 3.0 * (p1 - p0);
      coef1[6 + c] = 3.0 * (p2 - 2.0 * p1 + p0);
      coef1[9 + c] = c3;
      coef2[c] = p3;
      coef2[3 + c] = 3.0 * (p2 - p3);
      coef2[6 + c] = 3.0 * (p1 - 2.0 * p2 + p3);
      coef2[9 + c] = -c3;
    }
  } else {
    PowerForm(dim, m, P, 1, coef1);
    PowerForm(dim, m, P + 3 * m, -1, coef2);
  }
  if (snap) {
    Bdgsnp("coef1", "E", coef1, 3 * (m + 1), 3);
    Bdgsnp("coef2", "E", coef2, 3 * (m + 1), 3);
    BdgSnpVal("status", "%d", 0);
  }
  return 0;
}

int zvfc55(int dim, int m, const double* coef1, const double* coef2, double u,
           int n, double* val) {
  BDG_TRACE(66385, "zvfc55");
  const bool snap = bdg_trc.snapping();
  if (snap) {
    BdgSnpVal("dim", "%d", dim);
    BdgSnpVal("m", "%d", m);
    if (m >= 0 && m <= YS_MAX_PDEG) {
      Bdgsnp("coef1", "E", coef1, 3 * (m + 1), 3);
      Bdgsnp("coef2", "E", coef2, 3 * (m + 1), 3);
    }
    BdgSnpVal("t", "%E", u);
    BdgSnpVal("n", "%d", n);
  }
  if (m > YS_MAX_PDEG) {
    if (snap) BdgSnpVal("status", "%d", -2);
    BdgErrSts(-2);
    return -2;
  }
  const int status = (u < 0.0 || u > 1.0) ? 1 : 0;
  const bool back = u >= 0.5;
  const double* coef = back ? coef2 : coef1;
  const double x = back ? 1.0 - u : u;
  if (m == 3 && n >= 0 && n <= 1) {
    CubicPacketVal(coef1, coef2, u, n, val);
    if (snap) {
      Bdgsnp("val", "E", val, 3 * (n + 1), 3);
      BdgSnpVal("status", "%d", status);
    }
    return status;
  }
  if (m == 3) {
    // Cubic rows written out: c0 + c1 x + c2 x^2 + c3 x^3 and its derivatives.
    for (int c = 0; c < 3; ++c) {
      const double c0 = coef[c], c1 = coef[3 + c], c2 = coef[6 + c], c3 = coef[9 + c];
      const double d[4] = {((c3 * x + c2) * x + c1) * x + c0, (3.0 * c3 * x + 2.0 * c2) * x + c1,
                           6.0 * c3 * x + 2.0 * c2, 6.0 * c3};
      for (int k = 0; k <= n; ++k) {
        const double v = k <= 3 ? d[k] : 0.0;
        val[3 * k + c] = (back && k % 2 == 1) ? -v : v;
      }
    }
    if (snap) {
      Bdgsnp("val", "E", val, 3 * (n + 1), 3);
      BdgSnpVal("status", "%d", status);
    }
    return status;
  }
  for (int k = 0; k <= n; ++k) {
    double acc[3] = {0.0, 0.0, 0.0};
    for (int h = m; h >= k; --h) {
      const double f = yspl::FallFact(h, k);
      for (int c = 0; c < 3; ++c) acc[c] = acc[c] * x + f * coef[3 * h + c];
    }
    const double sign = (back && k % 2 == 1) ? -1.0 : 1.0;
    for (int c = 0; c < 3; ++c) val[3 * k + c] = sign * acc[c];
  }
  if (snap) {
    Bdgsnp("val", "E", val, 3 * (n + 1), 3);
    BdgSnpVal("status", "%d", status);
  }
  return status;
}

int yvfcD0(int dim, int deg, int maxsgm, YvfcPktTbl** ipkt_pp) {
  BDG_TRACE(66459, "yvfcD0");
  const bool snap = bdg_trc.snapping();
  if (snap) {
    BdgSnpVal("dim", "%d", dim);
    BdgSnpVal("deg", "%d", deg);
    BdgSnpVal("maxsgm", "%d", maxsgm);
  }
  auto fail = [&](int status) {
    return BdgFailSts(snap, nullptr, status);
  };
  // Table and block sizes must fit a work area's int32 size.
  constexpr long kMaxBytes = 0x7fffffffL;
  if (dim < 1 || deg < 0 || deg > YS_MAX_PDEG || maxsgm < 1 ||
      static_cast<long>(maxsgm) * static_cast<long>(sizeof(YvfcPkt)) > kMaxBytes / 2 ||
      BlockDoubles(dim, deg) * static_cast<long>(sizeof(double)) > kMaxBytes) {
    return fail(-1);
  }
  const long tbl_bytes = static_cast<long>(sizeof(YvfcPktTbl)) +
                         static_cast<long>(maxsgm - 1) * static_cast<long>(sizeof(YvfcPkt));
  auto* tbl = static_cast<YvfcPktTbl*>(WmAllcWk(WmSizAry(tbl_bytes, 1)));
  if (tbl == nullptr) return fail(-10);
  tbl->maxsgm = maxsgm;
  tbl->maxdeg = deg;
  const std::int32_t blk_bytes = WmSizAry(BlockDoubles(dim, deg), sizeof(double));
  for (int i = 0; i < maxsgm; ++i) {
    YvfcPkt* p = Pkt(tbl, i);
    p->seg = -1;
    p->coef_p = static_cast<double*>(WmAllcWk(blk_bytes));
    if (p->coef_p == nullptr) {
      FreeTable(tbl, i);
      return fail(-10);
    }
  }
  *ipkt_pp = tbl;
  if (snap) {
    BdgSnpAdr("ipkt_pp", tbl);
    SnapTable(tbl);
    BdgSnpVal("status", "%d", 0);
  }
  return 0;
}

int yvfcD1(const YBcrv* bcrv, YvfcPktTbl* ipkt_p, double t, int n, int rlflag,
           double* val) {
  BDG_TRACE(66460, "yvfcD1");
  const bool snap = bdg_trc.snapping();
  if (snap) {
    SnapTable(ipkt_p);
    BdgSnpVal("t", "%E", t);
    BdgSnpVal("n", "%d", n);
  }
  auto fail = [&](int status) {
    return BdgFailSts(snap, nullptr, status);
  };
  const YCrvExp* exp = bcrv->crv_exp_p;
  // The table serves non-rational Bezier-segmented curves only.
  if (exp == nullptr || exp->rat != YNRAT || exp->unimlt != exp->m || exp->nsgm < 1 ||
      exp->m > ipkt_p->maxdeg || n < 0 || ipkt_p->maxsgm < 1) {
    return fail(-30);
  }
  const int m = exp->m;
  const int nsgm = exp->nsgm;
  const double* brk = exp->bspl_ary_p->brk_p;
  const double* cp = exp->bspl_ary_p->bspl_cp_p;
  if (exp->form != YPERIODIC && FrontPacketVal(ipkt_p, m, nsgm, brk, t, n, val)) {
    if (snap) {
      Bdgsnp("val", "E", val, 3 * (n + 1), 3);
      BdgSnpVal("status", "%d", 0);
    }
    return 0;
  }

  const yspl::BezLocal at = exp->form == YPERIODIC
                                ? yspl::LocateBezSeg(nsgm, brk, true, rlflag, t)
                                : yspl::LocateBezSegOpen(nsgm, brk, rlflag, t);
  if (!at.ok) return fail(-30);
  const int s = at.seg;
  const double u = at.u;

  const int hit = yspl::FindCurvePacket(ipkt_p, s + 1);
  YvfcPkt* pk;
  if (hit >= 0) {
    pk = Pkt(ipkt_p, hit);
    if (zvfc55(bcrv->dim, m, pk->coef_p, pk->coef_p + 3 * (m + 1), u, n, val) < 0) return fail(-30);
    if (hit > 0) ToFront(ipkt_p, hit);
  } else {
    ToFront(ipkt_p, ipkt_p->maxsgm - 1);
    pk = Pkt(ipkt_p, 0);
    pk->seg = s + 1;
    double* c1 = pk->coef_p;
    double* c2 = c1 + 3 * (m + 1);
    if (zzfc55(bcrv->dim, m, cp, s + 1, c1, c2) < 0 ||
        zvfc55(bcrv->dim, m, c1, c2, u, n, val) < 0) {
      // The packet holds no valid coefficients: leave it empty.
      pk->seg = -1;
      return fail(-30);
    }
  }
  yspl::ScaleRows3(n, at.scale, val);
  if (snap) {
    Bdgsnp("val", "E", val, 3 * (n + 1), 3);
    BdgSnpVal("status", "%d", 0);
  }
  return 0;
}

int yvfcD2(YvfcPktTbl* ipkt_p) {
  BDG_TRACE(66461, "yvfcD2");
  const bool snap = bdg_trc.snapping();
  if (ipkt_p == nullptr) {
    if (snap) BdgSnpVal("status", "%d", 0);
    return 0;
  }
  if (snap) {
    BdgSnpVal("maxsgm", "%d", ipkt_p->maxsgm);
    BdgSnpAdr("ipkt_p", ipkt_p);
  }
  int status = 0;
  for (int i = 0; i < ipkt_p->maxsgm && status == 0; ++i) {
    if (WmFreeWk(Pkt(ipkt_p, i)->coef_p) != 0) status = -10;
  }
  if (status == 0 && WmFreeWk(ipkt_p) != 0) status = -10;
  if (snap) BdgSnpVal("status", "%d", status);
  if (status < 0) BdgErrSts(status);
  return status;
}

int yvfcE1(const YCrvExp* crv_exp_p, YvfcPktTbl* ipkt_p, double t, int n,
           int flag, double* val) {
  BDG_TRACE(66491, "yvfcE1");
  const bool snap = bdg_trc.snapping();
  if (snap) {
    SnapTable(ipkt_p);
    BdgSnpVal("t", "%E", t);
    BdgSnpVal("n", "%d", n);
    BdgSnpVal("flag", "%d", flag);
  }
  auto fail = [&](int status) {
    if (snap) BdgSnpVal("status", "%d", status);
    BdgErrSts(status);
    return status;
  };
  const YCrvExp* exp = crv_exp_p;
  // The table serves non-rational Bezier-segmented curves of degree up to 30.
  if (exp == nullptr || exp->rat != YNRAT || exp->unimlt != exp->m || exp->nsgm < 1 ||
      exp->m < 0 || exp->m > YS_MAX_PDEG || n < 0 || ipkt_p->maxsgm < 1) {
    return fail(-30);
  }
  const int m = exp->m;
  const int nsgm = exp->nsgm;
  const int dim = exp->dim == 2 ? 2 : 3;
  const double* brk = exp->bspl_ary_p->brk_p;
  const double* cp = exp->bspl_ary_p->bspl_cp_p;
  if (exp->form != YPERIODIC && FrontPacketVal(ipkt_p, m, nsgm, brk, t, n, val)) {
    if (snap) {
      Bdgsnp("val", "E", val, 3 * (n + 1), 3);
      BdgSnpVal("status", "%d", 0);
    }
    return 0;
  }
  if (exp->form == YPERIODIC) {
    t = zqPrdFoldEnds(t, brk[0], brk[nsgm]);
  }
  // Segment index: flag 1 the segment that begins at a break, any other
  // flag the one that ends there; the first or last beyond the ends.
  int k = 0;  // a t that is no number stops the search at the first segment
  if (t == t) {
    zsBrkSpan(nsgm, brk, t, flag == 1 ? 1 : -1, &k);
    --k;
  }
  const double span = brk[k + 1] - brk[k];
  double s = 0.0;
  double factor = 1.0;
  if (span >= 1e-10) {
    s = (t - brk[k]) / span;
    factor = 1.0 / span;
  }

  const int hit = yspl::FindCurvePacket(ipkt_p, k + 1);
  int status;
  if (hit >= 0) {
    const double* c = Pkt(ipkt_p, hit)->coef_p;
    status = zvfc55(dim, m, c, c + 3 * (m + 1), s, n, val);
    if (status < 0) return fail(-30);
    if (hit > 0) ToFront(ipkt_p, hit);
  } else {
    ToFront(ipkt_p, ipkt_p->maxsgm - 1);
    YvfcPkt* pk = Pkt(ipkt_p, 0);
    pk->seg = k + 1;
    double* c1 = pk->coef_p;
    double* c2 = c1 + 3 * (m + 1);
    status = zzfc55(dim, m, cp, k + 1, c1, c2);
    if (status >= 0) status = zvfc55(dim, m, c1, c2, s, n, val);
    if (status < 0) {
      // The packet holds no valid coefficients: leave it empty.
      pk->seg = -1;
      return fail(-30);
    }
  }
  yspl::ScaleRows3(n, factor, val);
  if (snap) {
    Bdgsnp("val", "E", val, 3 * (n + 1), 3);
    BdgSnpVal("status", "%d", status);
  }
  return status;
}
