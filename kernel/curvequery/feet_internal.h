// Parts of the feet and nearest points on bounded curves that only
// kernel/curvequery uses.
#pragma once

#include "kernel/curvequery/yfeet.h"

// ---- Result lists of points on curves ----
// A new YHPC list of num YPcData (point[i], t[i], the end flag within tol).
// 0; -1 num <= 0; -2 tol <= 0; -10 memory (nothing is left allocated).
int ywponcvA1(const YCrv* crv_p, int num, const double* point, const double* t, double tol,
              YHead** head_p);
// The datum at position no (from 0). 0; -1 no < 0; -2 no >= num_data.
int ywponcvA2(const YHead* head_p, int no, YPcData** data_p);

// ---- Perpendicular feet on bounded curves ----
// Shared arguments: ip (three doubles) is read when ip_flag is 1; tol[0] a
// distance, tol[1] an angle; *head_p a new YHPC list or null. 0 list made;
// 1 no foot; negative on failure.
int yhpcAa(int dim, const double* point, const YCrv* crv_p, int ip_flag, const double* ip,
           const double* tol, int max_num, YHead** head_p);
int yhpcAb(int dim, const double* point, const YCrv* crv_p, int ip_flag, const double* ip,
           const double* tol, int max_num, YHead** head_p);
int yhpcAz(int dim, const double* point, const YCrv* crv_p, int ip_flag, const double* ip,
           const double* tol, int max_num, YHead** head_p);

// Whether the base-curve foot (hpara, hpnt) lies on the bounded curve
// (*vir_chk 0, the folded parameter in n_hpara[0]) or makes end points
// virtual feet (*vir_chk 1 or 2 of them in n_hpara, n_hpnt). 0 accepted;
// 1 rejected; -9 failure.
int yhpcBx(int dim, const double* point, const YCrv* crv_p, const double* tol, double hpara,
           const double* hpnt, int* vir_chk, double* n_hpara, double* n_hpnt);
// Candidate parameters of a circle: the nearest and farthest directions
// (ascending), or one. 0; 2 the point lies at the centre; -9 failure.
int yhpcBa(int dim, const double* point, const YBcrv* bcrv_p, int ip_flag, const double* ip,
           const double* tol, int* num_p, double* hpara, double* hpnt);
// Unit direction of p_vec's part in the plane of x_vec, y_vec. 0; 1 the
// plane vectors are parallel; 2 p_vec along the plane's normal; -9.
int yhpcBh(const double* x_vec, const double* y_vec, const double* p_vec, double* o_vec);

// One foot searched from ipara (range_flag, range as the foot iteration
// takes them); vir_flag 0 turns an accepted end into a virtual foot. 0; 1
// none from this start; negative on failure.
int yhpc10(int dim, const double* point, const YCrv* crv_p, double ipara, const double* tol,
           int range_flag, const double* range, int vir_flag, double* hpnt, double* hpara,
           int* vir_chk);
// Start parameters on a circle or an ellipse (up to 16): eight even ones,
// with ip_flag 1 two more towards ip and all sorted by distance from ip,
// else the zeros of the foot function bracketed by a fine sampling. 0; -9.
int yhpcBb(int dim, const double* point, const YBcrv* bcrv_p, int ip_flag, const double* ip,
           const double* tol, int* num_p, double* ipara);
// Start parameters on a free curve: zeros and near-zeros of the foot
// function over nsgm k + 1 samples (ipara has room for that many). 0; 1 no
// start parameter; -10 memory; -9 failure.
int yhpcBc(int dim, const double* point, const YBcrv* bcrv_p, int ip_flag, const double* ip,
           const double* tol, double tolp, int* num_p, double* ipara);
// The next sample of the foot function from *sample_no on. 0; -9 none left.
int yhpcBc_01(int dim, const YBcrv* bcrv_p, const double* point, const double* tol,
              int* sample_no, double* t, double* f, double* pnt);
// Files a foot into the real list (ascending, no duplicates) or the two-slot
// virtual list. 0; 1 the real list reached max_num; -1 it was full on entry.
int yhpcBe(int dim, const double* tol, double tolp, double hpara, const double* hpnt,
           int vir_chk, int max_num, int* hnum, double* hparlist, double* hplist, int* vnum,
           double* vparlist, double* vplist);
// Adds the curve's ends that satisfy the perpendicular condition to the
// virtual list. 0; -9.
int yhpcBf(int dim, const double* point, const YCrv* crv_p, const double* tol, double tolp,
           int max_num, int* vnum, double* vparlist, double* vplist);
// 1 when hpara near the seam prm_s / prm_e repeats a filed foot; else 0.
int yhpcBg(double hpara, double prm_s, double prm_e, double tolp, int hnum,
           const double* hparlist);

// ---- Nearest point on a free-curve range and on a bounded curve ----
// Nearest point of the free curve within ts..te. *hstat_p 0 a foot or on
// the curve; *termstat_p 1 when a range end is the answer. 0; -9, -10, -30.
int ynpcDy(int dim, const double* point, const YCrvExp* crv_exp_p, double ts, double te,
           const double* tol, double* hpnt, double* ht_p, double* hdist_p, double* dvec,
           int* hstat_p, int* termstat_p);
// The two extremes of a 3D line, circle or ellipse whose XY shadow is a
// point or a segment. 0 given; 1 not such a case; -9.
int ynpcB0(int dim, const YCrv* crv_p, double* t1, double* t2, double* p1, double* p2);

// ---- Nearest point on a base curve within a limit ----
// limit and *dist_p are plain distances here. 0; 1 a circle with the point
// on its axis; -1, -2, -40, -50, -30 or an evaluation status.
int ynpcP0_01(const YBcrv* bcrv, const YaPrmRange* prm_range_p, double* ts_p, double* te_p,
              double* period_p);
int ynpcP0_02(int dim, const double* point, const YBcrv* bcrv, const YaPrmRange* prm_range_p,
              double period, double ts, double te, int n, double* t, double* dist,
              double* xyz_tbl, const double* tol, double* dist_p, double* t_p, double* xyz,
              int* ends_p);
int ynpcQ1(int dim, const double* point, const double* center, double a, double b,
           const double* x, const double* y, double limit, const double* tol, int* n_p,
           double* dist, double* t, double* xyz);

// ---- Nearest point on a Bezier-segmented curve ----
// Degree m (1 to 34), nsgm segments, breaks brk, control points of three
// doubles; period > 0 for a periodic curve. *dist_p the squared distance
// below limit, else 1e50 (t_p, xyz untouched). 0; -50 a degree outside
// 1..34.
int ynpcQ2_01(int dim, const double* point, int m, const double* brk, const double* cp, int sgm,
              double ts1, double te1, double ts2, double te2, double limit, int ncand,
              const int* cand, double* dist_p, int* sgm_p, double* t_p);
// Least squared distance below limit on lb..ub (local, 0 <= lb < ub <= 1)
// of one segment of degree ord (at most 34). 0.
int ynpcR34(int dim, const double* point, int ord, const double* cp, double lb, double ub,
            double limit, double* dist_p, double* t_p);
int ynpcR34_01(int dim, const double* rcp, int n, double limit);
int ynpcR34_02(int dim, int m, const double* rcp, double* coef);
int ynpcR34_03(int n, const double* coef, double lb, double ub, double limit, double* min_p,
               double* t_p);
int ynpcR34_04(int n, const double* coef, double* c, double lo, double hi, double* x,
               int* m_p);
int ynpcR34_05(int num, double* lo, double* hi);
