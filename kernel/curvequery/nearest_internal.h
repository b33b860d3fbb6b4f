// Parts of the nearest-point queries on base curves that only
// kernel/curvequery uses: the workers by curve kind and the steps of the
// searches on free curves.
#pragma once

#include "kernel/curvequery/ynearest.h"

// ---- Entries on a base curve ----
// Writes the point at t (three doubles), the distance and the foot flag.
// 0; the status of the evaluation.
int ynpcRp(int dim, const double* point, const YBcrv* bcrv, double t, const double* tol,
           double* hpnt, double* hdist_p, int* hstat_p);

// ---- Lines, circles and projected conics (all return 0) ----
int ynpcR11(int dim, const double* point, const double* origin, const double* direc, double ts,
            double te, double limit, double* dist_p, double* t_p, double* xyz);
int ynpc10_01(int dim, int crv_dim, const double* point, const YCirAtr* cir, const double* tol,
              double* hdist_p, double* ht_p, double* hpnt);
int ynpc11_01(int dim, int crv_dim, const double* point, const YCirAtr* cir, double it,
              const double* tol, double* hdist_p, double* ht_p, double* hpnt);
int ynpc10_02(int dim, int crv_dim, const double* point, const YElpAtr* elp, double* hdist_p,
              double* ht_p, double* hpnt);
int ynpc11_02(int dim, int crv_dim, const double* point, const YElpAtr* elp, double it,
              double* hdist_p, double* ht_p, double* hpnt);
// A 3D circle or ellipse measured in its XY shadow (dim 2).
int ynpc10_03(int dim, const double* point, const double* center, double a, double b,
              const double* x, const double* y, double hint, double axis_tol, double* hdist_p,
              double* ht_p, double* hpnt);
int ynpc11_03(int dim, const double* point, const double* center, double a, double b,
              const double* x, const double* y, double hint, double axis_tol, double* hdist_p,
              double* ht_p, double* hpnt);

// ---- Ellipses ----
// Whole ellipse (a >= b), distance capped by limit. 0.
int ynpcR13(int dim, const double* point, const double* center, double a, double b,
            const double* x, const double* y, double ts, double te, double t_default,
            double limit, double* dist_p, double* t_p, double* xyz);
// Ellipse or elliptic arc ts..te (3D) within limit. 0; nothing found shows
// as *dist_p = 1e50.
int ynpcR3(const double* point, const double* center, double a, double b, const double* x,
           const double* y, double ts, double te, double limit, double* dist_p, double* t_p,
           double* xyz);

// ---- One Bezier segment and low-degree free curves ----
// Least squared distance below limit on lb..ub of the non-rational segment
// of degree ord (ord + 1 points of three doubles) and its local parameter.
int ynpcR14(int dim, const double* point, int ord, const double* cp, double lb, double ub,
            double limit, double* dist_p, double* t_p);
int ynpc10_04(int dim, const double* point, const YCrvExp* crv_exp_p, double* hdist_p,
              double* ht_p, double* hpnt);
int ynpc10_05(int dim, const double* point, int m, const double* brk, const double* cp, int seg,
              double best, int ncand, const int* cand, double* best_out, int* best_seg_out,
              double* ht_p);
int ynpc11_04(int dim, const double* point, const YCrvExp* crv_exp_p, double it, double* hdist_p,
              double* ht_p, double* hpnt, double* period_p);
void ynpcR91(int dim, int m, const double* brk, const double* cp, int seg, double t,
             double* pnt);

// ---- General free curves ----
int ynpcDx(int dim, const double* point, const YCrvExp* crv_exp_p, int it_flag, double it_in,
           int pon_flag, int exp_flag, const double* tol, double* hpnt, double* ht_p,
           double* hdist_p, double* dvec, int* hstat_p);

// Tolerances of the nearest-point searches over free curves: a walk's
// point within kYnpcOnCurve of the point ends the search (the point lies on
// the curve), and a found answer gives way only to one nearer by more than
// kYnpcKeepMargin, so that the same foot found again does not replace it.
constexpr double kYnpcOnCurve = 1e-6;
// Parameters of the searches within kYnpcPrmEps are one: folds into a
// period, break lookups and the range test of a found parameter.
constexpr double kYnpcPrmEps = 1e-8;
constexpr double kYnpcKeepMargin = 1e-10;

// Work memory of the segment walk: the evaluation work area of at least
// (m + 1) 4 doubles and, for non-rational Bezier-segmented curves of degree
// 4 to 30, a one-entry packet table (null otherwise).
struct YnpcWork {
  double* eval;
  YvfcPktTbl* pkt;
};

// Work storage of the range searches over a free curve's segments: the
// evaluation area and one segment's control points ((m + 1) 4 doubles
// each), a done flag and a visiting order per segment, all on the stack for
// degree and segment count up to 10, else from the work areas; Take returns
// -10 when an area cannot be had, Release frees what Take got.
struct YnpcSegStore {
  static constexpr int kLocalDeg = 10;
  static constexpr int kLocalSgm = 10;
  double eval_local[(kLocalDeg + 1) * 4];
  double cp_local[(kLocalDeg + 1) * 4];
  std::int32_t done_local[kLocalSgm];
  std::int32_t order_local[kLocalSgm];
  double* eval = nullptr;
  double* cp = nullptr;
  std::int32_t* done = nullptr;
  std::int32_t* order = nullptr;
  YnpcWork work{nullptr, nullptr};

  int Take(const YCrvExp* e);
  void Release();
};

// Local nearest points of a free curve over ts..te that a search by feet
// and segments may have missed (a foot next to an end, a second foot in one
// segment, a corner at a break). Every span whose control points come
// within *hdist_p of the point is sampled at nsamp equal steps; each turn
// of the distance from falling to rising (also across a break) is bisected,
// and a point nearer than *hdist_p by more than 1e-10 replaces hpnt, *ht_p,
// *hdist_p, dvec (point minus curve point) and sets *termstat_p to 0. work
// and cpbuf are YnpcSegStore's eval and cp. 0; -9 when an evaluation or a
// span lookup fails.
int YnpcScanSpans(const YCrvExp* e, int dim, const double* point, double ts, double te,
                  int nsamp, double* work, double* cpbuf, double* hpnt, double* ht_p,
                  double* hdist_p, double* dvec, int* termstat_p);
// *hstat_p 1 when the point at t with offset dvec at distance hdist is no
// perpendicular foot (farther than tol[0] and not square to the tangent on
// the left within tol[1]), else 0. 0; -9 when the evaluation fails.
int YnpcFootFlag(const YCrvExp* e, int dim, double t, const double* dvec, double hdist,
                 const double* tol, double* work, int* hstat_p);

// Exact search of non-rational free curves of degree 1 to 30 whatever
// their knots (YnpcSpanExact tells): every knot span of ts..te as Bezier
// points under the exact segment search, the span with the nearest control
// point first, the others only when their control box comes within the
// best so far.
bool YnpcSpanExact(const YCrvExp* e);
// The Bezier points (three doubles each) of the span that ends at knot
// index knot; bez holds (m + 1) 3 doubles.
void YnpcSpanBezier(const YCrvExp* e, int knot, double* bez);
// Least squared distance *d2_p strictly below bound2 over ts..te (a
// periodic range may lie outside the breaks and wrap), its parameter in
// ts..te and the same in the break table (*hx_p); *d2_p 1e50 when none.
// 0; -9 when a span lookup fails.
int YnpcSpanSearch(const YCrvExp* e, int dim, const double* point, double ts, double te,
                   double bound2, double* d2_p, double* ht_p, double* hx_p);
// The same, writing a point nearer than bound2 into hpnt (three doubles),
// *ht_p, *hdist_p, dvec (point minus curve point) and *termstat_p 0;
// nothing when none. work as YnpcSegStore's eval. 0; -9.
int YnpcSpanTake(const YCrvExp* e, int dim, const double* point, double ts, double te,
                 double bound2, double* work, double* hpnt, double* ht_p, double* hdist_p,
                 double* dvec, int* termstat_p);

int ynpcEx1(int dim, const double* point, const YCrvExp* crv_exp_p, const double* tol, double tolh,
            int* segno_p, int* knotno_p, double* hpnt, double* ht_p, double* hdist_p,
            double* dvec, YnpcWork* work);
int ynpcEx2(int dim, const double* point, const YCrvExp* crv_exp_p, int segno_in, int knotno_in,
            int it_flag, double it, int range_flag, double range_ts, double range_te,
            int pon_flag, int exp_flag, const std::int32_t* seg_hist, int stop_flag,
            double upper_dist, const double* tol, double tolh, double* hpnt, double* ht_p,
            double* hdist_p, double* dvec, YnpcWork* work);
int ynpcEx21(int dim, const double* point, const YCrvExp* crv_exp_p, double t_in, int segno_in,
             int knotno_in, int it_flag, int range_flag, double range_ts, double range_te,
             int pon_flag, int exp_flag, const std::int32_t* seg_hist, int stop_flag,
             double upper_dist, const double* tol, double tolh, double* hpnt, double* ht_p,
             double* hdist_p, double* dvec, YnpcWork* work);
int ynpcFx1(int dim, const double* point, const YCrvExp* crv_exp_p, double t_in, int segno_in,
            int knotno_in, int pon_flag, const double* tol, double* t_delta_p, YnpcWork* work);
int ynpcFx2(int dim, const double* point, const YCrvExp* crv_exp_p, double t_in, int segno_in,
            double t_delta, int range_flag, double range_ts, double range_te, int exp_flag,
            const std::int32_t* seg_hist, const double* tol, double* t_next_p,
            int* segno_next_p, YnpcWork* work);
