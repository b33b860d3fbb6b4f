// Helpers shared by the sources of the spline layer.
#pragma once

#include <cstdint>
#include <cstring>

#include "base/bdg.h"
#include "kernel/spline/yspline.h"

// Breaks and, for option 0, the conic control points of a line, circle or
// ellipse over t1 .. t2 in its nsgm segments and ncp points: the
// segment-form conversion of its kind.  Its status.
int yksgAnalytic(const YBcrv* bcrv_p, double t1, double t2, int ncp, int nsgm, int option,
                 double* brk, double* cp);

namespace yspl {

// Binomial coefficients C(n, k) for n, k = 0..30 (0 when k > n).
struct BinomTable {
  std::int32_t c[YS_MAX_PDEG + 1][YS_MAX_PDEG + 1];
};

constexpr BinomTable MakeBinomTable() {
  BinomTable t{};
  for (int n = 0; n <= YS_MAX_PDEG; ++n) {
    t.c[n][0] = 1;
    for (int k = 1; k <= n; ++k) t.c[n][k] = t.c[n - 1][k - 1] + (k < n ? t.c[n - 1][k] : 0);
  }
  return t;
}

inline constexpr BinomTable kBinom = MakeBinomTable();
static_assert(kBinom.c[30][15] == 155117520);
static_assert(kBinom.c[4][2] == 6 && kBinom.c[3][4] == 0);

// n! / (n - k)!, the factor of the k-th derivative of t^n.
inline double FallFact(int n, int k) {
  double f = 1.0;
  for (int i = 0; i < k; ++i) f *= static_cast<double>(n - i);
  return f;
}

// x to the power k (k >= 0) by repeated products.
inline double IntPow(double x, int k) {
  double p = 1.0;
  for (int i = 0; i < k; ++i) p *= x;
  return p;
}

// Index of the surface entry of u-order a and v-order b.
constexpr int TriIdx(int a, int b) { return (a + b) * (a + b + 1) / 2 + b; }

// Number of entries of the surface derivatives up to total order n.
constexpr int TriCount(int n) { return (n + 1) * (n + 2) / 2; }

// Where t lies on a Bezier-segmented curve: the segment (from 0) searched
// from the nearer end, the local parameter and the factor of the
// derivatives. A periodic t beyond the break range is first wrapped into
// it; a segment shorter than 1e-10 is taken at its start with factor 1.
struct BezLocal {
  int seg;
  double u;
  double scale;
  bool ok;  // false for a periodic curve whose period is not above 0 or t not finite
};
BezLocal LocateBezSeg(int nsgm, const double* brk, bool periodic, int rl_flag, double t);

// LocateBezSeg of a curve that is not periodic and has nsgm >= 1, inline for
// the packet roads: a t that is no number takes the first segment.
inline BezLocal LocateBezSegOpen(int nsgm, const double* brk, int rl_flag, double t) {
  BezLocal at{0, 0.0, 1.0, true};
  if (t == t) {
    int k;
    zsBrkSpan(nsgm, brk, t, rl_flag == 1 ? 1 : -1, &k);
    at.seg = k - 1;
  }
  const double span = brk[at.seg + 1] - brk[at.seg];
  if (span >= 1e-10) {
    at.u = (t - brk[at.seg]) / span;
    at.scale = 1.0 / span;
  }
  return at;
}

// Multiplies rows 1..n (3 doubles each) by scale to the row's order.
inline void ScaleRows3(int n, double scale, double* val) {
  double f = 1.0;
  for (int r = 1; r <= n; ++r) {
    f *= scale;
    for (int c = 0; c < 3; ++c) val[3 * r + c] *= f;
  }
}

// Hints from a packet table and a segment (seg, 0) or patch (segu, segv)
// to the place of its packet, direct-mapped by a hash of the three. The
// tables keep their packets in the order of use, so places shift: every
// move in a table writes the new places of the packets it moved
// (NotePacketPlace), and a hint is believed only when the packet at its
// place holds that segment. A hint lost to another key of the same slot
// costs a scan.
struct PacketHint {
  const void* tbl;
  std::int32_t a, b;
  std::int32_t place;
};
inline constexpr int kPacketHintBits = 8;
extern PacketHint g_packet_hints[1 << kPacketHintBits];

inline PacketHint& PacketHintOf(const void* tbl, int a, int b) {
  const auto t = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(tbl) >> 4);
  const std::uint32_t h = t * 0x9E3779B1u + static_cast<std::uint32_t>(a) * 0x85EBCA77u +
                          static_cast<std::uint32_t>(b) * 0xC2B2AE3Du;
  return g_packet_hints[h >> (32 - kPacketHintBits)];
}

// The place of key (a, b) in a table from its hint, -1 when the hint does
// not hold; match(i) tells whether packet i holds the key.
template <typename Match>
inline int HintedPlace(const void* tbl, int a, int b, int n, Match match) {
  const PacketHint& h = PacketHintOf(tbl, a, b);
  if (h.tbl == tbl && h.a == a && h.b == b && h.place > 0 && h.place < n && match(h.place)) {
    return h.place;
  }
  return -1;
}

inline void NotePacketPlace(const void* tbl, int a, int b, int place) {
  if (a < 1) return;  // an empty packet is never looked up
  PacketHint& h = PacketHintOf(tbl, a, b);
  h.tbl = tbl;
  h.a = a;
  h.b = b;
  h.place = place;
}

// Place (from 0) of the packet of segment seg in a curve packet table, -1
// when none holds it. The front packet (the last one used) is compared
// first, so coherent parameters find theirs with one comparison; then the
// hint; a table order scan only when neither holds. A table that holds
// each segment once, as the kernel's tables do, gives the place a scan
// gives; one that holds a segment twice gives a place that holds it.
inline int FindCurvePacket(const YvfcPktTbl* tbl, int seg) {
  const int n = tbl->maxsgm;
  const YvfcPkt* p = tbl->packets;
  if (n > 0 && p[0].seg == seg) return 0;
  const int h = HintedPlace(tbl, seg, 0, n, [&](int i) { return p[i].seg == seg; });
  if (h > 0) return h;
  for (int i = 1; i < n; ++i) {
    if (p[i].seg == seg) return i;
  }
  return -1;
}

// Place (from 0) of the packet of patch (segu, segv) in a surface packet
// table, -1 when none holds it; looked up as FindCurvePacket looks.
inline int FindSurfacePacket(const YvfsPktTbl* tbl, int segu, int segv) {
  const int n = tbl->maxpch;
  const YvfsPkt* p = tbl->packets;
  if (n > 0 && p[0].segu == segu && p[0].segv == segv) return 0;
  const int h = HintedPlace(tbl, segu, segv, n,
                            [&](int i) { return p[i].segu == segu && p[i].segv == segv; });
  if (h > 0) return h;
  for (int i = 1; i < n; ++i) {
    if (p[i].segu == segu && p[i].segv == segv) return i;
  }
  return -1;
}

// Moves packet i of a table to the front, the packets before it one place
// back, and writes the hints of the packets moved.
inline void CurvePacketToFront(YvfcPktTbl* tbl, int i) {
  YvfcPkt* p = tbl->packets;
  const YvfcPkt front = p[i];
  for (int k = i; k > 0; --k) {
    p[k] = p[k - 1];
    NotePacketPlace(tbl, p[k].seg, 0, k);
  }
  p[0] = front;
}

inline void SurfacePacketToFront(YvfsPktTbl* tbl, int i) {
  YvfsPkt* p = tbl->packets;
  const YvfsPkt front = p[i];
  for (int k = i; k > 0; --k) {
    p[k] = p[k - 1];
    NotePacketPlace(tbl, p[k].segu, p[k].segv, k);
  }
  p[0] = front;
}

// Multiplicity of break i of a free curve's expression (the clamped ends
// of an open curve count m + 1).
inline int MultOf(const YCrvExp* e, int i) {
  if (e->unimlt == 0) return e->bspl_ary_p->mlt_p[i];
  if (e->form != YPERIODIC && (i == 0 || i == e->nsgm)) return e->m + 1;
  return e->unimlt;
}

// Index of the first control point of segment s (from 1).
inline int FirstCp(const YCrvExp* e, int s) {
  int n = 0;
  for (int i = 1; i <= s - 1; ++i) n += MultOf(e, i);
  return n;
}

}  // namespace yspl

namespace yspl {

// Largest degree of the closed basis-function roads of the span and patch
// evaluators (dimension 3, non-rational); higher degrees take de Boor.
constexpr int kFastDeg = 3;

// Reciprocals of the knot differences w[M + r + 1] - w[M + 1 - j + r]
// (j = 1..M, r = 0..j-1) of a knot window, kept for the last windows seen
// so that coherent parameters divide nothing. Only a memo: an entry is used
// when its knots equal the window's.
template <int M>
struct KnotInverses {
  double knots[2 * M];
  double inv[M + 1][M + 1];
  bool used;
};

template <int M>
inline const double (*WindowInverses(const double* w))[M + 1] {
  static KnotInverses<M> memo[2] = {};
  static int next = 0;
  for (KnotInverses<M>& e : memo) {
    bool same = e.used;
    for (int i = 0; same && i < 2 * M; ++i) same = e.knots[i] == w[i + 1];
    if (same) return e.inv;
  }
  KnotInverses<M>& e = memo[next];
  next ^= 1;
  for (int i = 0; i < 2 * M; ++i) e.knots[i] = w[i + 1];
  for (int j = 1; j <= M; ++j) {
    for (int r = 0; r < j; ++r) e.inv[j][r] = 1.0 / (w[M + r + 1] - w[M + 1 - j + r]);
  }
  e.used = true;
  return e.inv;
}

// The M + 1 basis functions of degree M (1..kFastDeg) that do not vanish on
// the span [w[M], w[M + 1]] of the knot window w (2M + 2 knots), at t, with
// their derivatives up to order K (K <= M): N[k][i].
template <int M>
inline void SpanBasis(const double* w, double t, int K, double N[M + 1][M + 1]) {
  const double (*inv)[M + 1] = WindowInverses<M>(w);
  double left[M + 1], right[M + 1], ndu[M + 1][M + 1];
  ndu[0][0] = 1.0;
  for (int j = 1; j <= M; ++j) {
    left[j] = t - w[M + 1 - j];
    right[j] = w[M + j] - t;
    double saved = 0.0;
    for (int r = 0; r < j; ++r) {
      const double tmp = ndu[r][j - 1] * inv[j][r];
      ndu[r][j] = saved + right[r + 1] * tmp;
      saved = left[j - r] * tmp;
    }
    ndu[j][j] = saved;
  }
  for (int j = 0; j <= M; ++j) N[0][j] = ndu[j][M];
  if (K <= 0) return;
  double a[2][M + 1];
  for (int r = 0; r <= M; ++r) {
    int s1 = 0, s2 = 1;
    a[0][0] = 1.0;
    for (int k = 1; k <= K; ++k) {
      double d = 0.0;
      const int rk = r - k, pk = M - k;
      if (r >= k) {
        a[s2][0] = a[s1][0] * inv[pk + 1][rk];
        d = a[s2][0] * ndu[rk][pk];
      }
      const int j1 = rk >= -1 ? 1 : -rk;
      const int j2 = (r - 1 <= pk) ? k - 1 : M - r;
      for (int j = j1; j <= j2; ++j) {
        a[s2][j] = (a[s1][j] - a[s1][j - 1]) * inv[pk + 1][rk + j];
        d += a[s2][j] * ndu[rk + j][pk];
      }
      if (r <= pk) {
        a[s2][k] = -a[s1][k - 1] * inv[pk + 1][r];
        d += a[s2][k] * ndu[r][pk];
      }
      N[k][r] = d;
      const int sw = s1;
      s1 = s2;
      s2 = sw;
    }
  }
  double f = M;
  for (int k = 1; k <= K; ++k) {
    for (int j = 0; j <= M; ++j) N[k][j] *= f;
    f *= M - k;
  }
}

// The cubic case of SpanBasis written out: the triangle of the basis
// functions of degrees 1, 2 and 3, and the derivatives from the lower
// degrees' functions and the same knot reciprocals.
template <>
inline void SpanBasis<3>(const double* w, double t, int K, double N[4][4]) {
  const double (*inv)[4] = WindowInverses<3>(w);
  const double i10 = inv[1][0], i20 = inv[2][0], i21 = inv[2][1];
  const double i30 = inv[3][0], i31 = inv[3][1], i32 = inv[3][2];
  const double l1 = t - w[3], l2 = t - w[2], l3 = t - w[1];
  const double r1 = w[4] - t, r2 = w[5] - t, r3 = w[6] - t;
  // Degree 1.
  const double a0 = r1 * i10, a1 = l1 * i10;
  // Degree 2.
  const double p0 = a0 * i20, p1 = a1 * i21;
  const double b0 = r1 * p0, b1 = l2 * p0 + r2 * p1, b2 = l1 * p1;
  // Degree 3.
  const double q0 = b0 * i30, q1 = b1 * i31, q2 = b2 * i32;
  N[0][0] = r1 * q0;
  N[0][1] = l3 * q0 + r2 * q1;
  N[0][2] = l2 * q1 + r3 * q2;
  N[0][3] = l1 * q2;
  if (K <= 0) return;
  N[1][0] = -3.0 * q0;
  N[1][1] = 3.0 * (q0 - q1);
  N[1][2] = 3.0 * (q1 - q2);
  N[1][3] = 3.0 * q2;
  if (K <= 1) return;
  // First derivatives of the quadratics, each over its cubic's knot span.
  const double d0 = -2.0 * p0 * i30, d1 = 2.0 * (p0 - p1) * i31, d2 = 2.0 * p1 * i32;
  N[2][0] = -3.0 * d0;
  N[2][1] = 3.0 * (d0 - d1);
  N[2][2] = 3.0 * (d1 - d2);
  N[2][3] = 3.0 * d2;
  if (K <= 2) return;
  // Second derivatives of the quadratics (from the linear ones' slopes).
  const double s0 = 2.0 * i10 * i20 * i30, s1 = -2.0 * i10 * (i20 + i21) * i31;
  const double s2 = 2.0 * i10 * i21 * i32;
  N[3][0] = -3.0 * s0;
  N[3][1] = 3.0 * (s0 - s1);
  N[3][2] = 3.0 * (s1 - s2);
  N[3][3] = 3.0 * s2;
}

// Largest displacement between a Bezier segment of degree m and its copy
// whose end point moves from end to term_pnt and whose neighbour point moves
// from nb to mod_cp (nc coordinates): the larger of the end shift and the
// maximum of the blended displacement over the segment.
double EndDisplacement(const double* term_pnt, const double* end, const double* mod_cp,
                       const double* nb, int nc, int m);

}  // namespace yspl

namespace yspl {

// ---------------------------------------------------------------------------
// The written-out bicubic road of the patch packets
// ---------------------------------------------------------------------------

// Two doubles under one instruction: x and y of a point side by side (z
// goes alone). Lane arithmetic is the scalar arithmetic, so results are
// bit for bit those of the three scalar loops, at -O2 as at -O3.
using Lane2 = double __attribute__((vector_size(16)));

inline Lane2 LoadLane2(const double* p) {
  Lane2 r;
  std::memcpy(&r, p, sizeof r);
  return r;
}

inline void StoreLane2(double* p, Lane2 v) { std::memcpy(p, &v, sizeof v); }

// Holds v in a register at this point: the compiler may not move the work
// that makes v below it, nor the work that uses v above it. The bicubic
// rows are taken in this order so that few values are live at a time and
// none goes through the stack.
[[gnu::always_inline]] inline void KeepLane2(Lane2& v) {
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
  asm("" : "+x"(v));
#else
  (void)v;
#endif
}

// Row k of a bicubic corner form in y (r) and, with kFirst, its slope in y
// (rv), for the two coordinates at e.
template <bool kFirst>
struct BicubicRow {
  Lane2 r, rv;
};

template <bool kFirst>
[[gnu::always_inline]] inline BicubicRow<kFirst> BicubicRowOf(Lane2 e0, Lane2 e1, Lane2 e2,
                                                              Lane2 e3, Lane2 y, Lane2 y2,
                                                              Lane2 ty, Lane2 hy) {
  BicubicRow<kFirst> w{};
  w.r = (e0 + e1 * y) + (e2 + e3 * y) * y2;
  KeepLane2(w.r);
  if constexpr (kFirst) {
    w.rv = e1 + (e2 * ty + e3 * hy);
    KeepLane2(w.rv);
  }
  return w;
}

template <bool kFirst>
[[gnu::always_inline]] inline BicubicRow<kFirst> BicubicRowAt(const double* e, Lane2 y, Lane2 y2,
                                                              Lane2 ty, Lane2 hy) {
  return BicubicRowOf<kFirst>(LoadLane2(e), LoadLane2(e + 3), LoadLane2(e + 6), LoadLane2(e + 9),
                              y, y2, ty, hy);
}

// The first two coordinates of BicubicRows: the point in s and, with
// kFirst, the derivatives in su and sv.
template <bool kFirst>
[[gnu::always_inline]] inline void BicubicLanes(const double* a, Lane2 x, Lane2 y, Lane2* s,
                                                Lane2* su, Lane2* sv) {
  const Lane2 y2 = y * y, x2 = x * x;
  const Lane2 ty = 2.0 * y, hy = 3.0 * y2;
  const BicubicRow<kFirst> r0 = BicubicRowAt<kFirst>(a, y, y2, ty, hy);
  const BicubicRow<kFirst> r1 = BicubicRowAt<kFirst>(a + 12, y, y2, ty, hy);
  const Lane2 lo = r0.r + r1.r * x;
  Lane2 lov = {0.0, 0.0};
  if constexpr (kFirst) lov = r0.rv + r1.rv * x;
  const BicubicRow<kFirst> r2 = BicubicRowAt<kFirst>(a + 24, y, y2, ty, hy);
  const BicubicRow<kFirst> r3 = BicubicRowAt<kFirst>(a + 36, y, y2, ty, hy);
  *s = lo + (r2.r + r3.r * x) * x2;
  if constexpr (kFirst) {
    const Lane2 tx = 2.0 * x, hx = 3.0 * x2;
    *su = r1.r + (r2.r * tx + r3.r * hx);
    *sv = lov + (r2.rv + r3.rv * x) * x2;
  }
}

// The third coordinate of BicubicRows: rows 0 and 2 side by side, rows 1
// and 3 side by side, each lane the scalar road's arithmetic.
template <bool kFirst>
[[gnu::always_inline]] inline void BicubicThird(const double* a, Lane2 x, Lane2 y, double* val) {
  const Lane2 y2 = y * y, x2 = x * x;
  const Lane2 ty = 2.0 * y, hy = 3.0 * y2;
  // Coefficients l of rows k and k + 2 (z at 12 k + 3 l + 2).
  auto pair = [a](int k, int l) {
    const Lane2 p = {a[12 * k + 3 * l + 2], a[12 * (k + 2) + 3 * l + 2]};
    return p;
  };
  const BicubicRow<kFirst> r02 =
      BicubicRowOf<kFirst>(pair(0, 0), pair(0, 1), pair(0, 2), pair(0, 3), y, y2, ty, hy);
  const BicubicRow<kFirst> r13 =
      BicubicRowOf<kFirst>(pair(1, 0), pair(1, 1), pair(1, 2), pair(1, 3), y, y2, ty, hy);
  // (R0 + R1 x, R2 + R3 x), then the first plus the second times x^2.
  const Lane2 t = r02.r + r13.r * x;
  val[2] = t[0] + t[1] * x2[0];
  if constexpr (kFirst) {
    const double tx = 2.0 * x[0], hx = 3.0 * x2[0];
    val[5] = r13.r[0] + (r02.r[1] * tx + r13.r[1] * hx);
    const Lane2 tv = r02.rv + r13.rv * x;
    val[8] = tv[0] + tv[1] * x2[0];
  }
}

// The point and, with kFirst, the first derivatives (rows of 3 doubles) of
// a bicubic corner form a (coefficient (k, l) of x^k y^l at 3 (4k + l)) at
// local arguments x, y: in y for each power of x, then in x, each cubic
// as (c0 + c1 t) + (c2 + c3 t) t^2, whose chains of dependent operations
// are shorter than nested Horner's. x and y side by side, then z with two
// rows side by side, so that all the work but the last few steps of z is
// lane work on few live values.
template <bool kFirst>
[[gnu::always_inline]] inline void BicubicRows(const double* a, double x, double y, double* val) {
  const Lane2 xx = {x, x}, yy = {y, y};
  Lane2 s, su = {0.0, 0.0}, sv = {0.0, 0.0};
  BicubicLanes<kFirst>(a, xx, yy, &s, &su, &sv);
  StoreLane2(val, s);
  if constexpr (kFirst) {
    StoreLane2(val + 3, su);
    StoreLane2(val + 6, sv);
  }
  BicubicThird<kFirst>(a, xx, yy, val);
}

[[gnu::always_inline]] inline void BicubicFirst(const double* a, double x, double y, double* val) {
  BicubicRows<true>(a, x, y, val);
}

// Which of the four corner forms of a patch evaluates (u, v), and the
// local arguments measured from that corner. Chosen without branches: the
// half a point lies in is as likely one as the other.
struct PatchCorner {
  int form;  // 0 about (0, 0), 1 about (1, 0), 2 about (0, 1), 3 about (1, 1)
  bool bu, bv;  // the upper half in u, in v: the first derivative there turns sign
  double su, sv;  // -1 on the upper half, else 1
  double x, y;
};

[[gnu::always_inline]] inline PatchCorner NearestCorner(double u, double v) {
  static constexpr double kSign[2] = {1.0, -1.0};
  PatchCorner c;
  c.bu = u >= 0.5;
  c.bv = v >= 0.5;
  c.su = kSign[c.bu ? 1 : 0];
  c.sv = kSign[c.bv ? 1 : 0];
  // From 0.5 up 1 - u is not above u (and exact up to 2), below 0.5 it is
  // above u: the smaller of the two is u's distance from the corner of its
  // half, picked without a branch (u itself when u is no number).
  const double ru = 1.0 - u, rv = 1.0 - v;
  c.x = ru < u ? ru : u;
  c.y = rv < v ? rv : v;
  c.form = (c.bu ? 1 : 0) + (c.bv ? 2 : 0);
  return c;
}

}  // namespace yspl
