// Workers shared by the sources of the uv-curve family.
#pragma once

#include "kernel/oncurve/yuvcurve.h"

// ---------------------------------------------------------------------------
// uv packet chain
// ---------------------------------------------------------------------------

// The chain: packets cut in address order from blocks of 100.
struct YUvPktHead {
  YUvPkt* start_p;
  YUvPkt* last_p;
  int num_uv;                // linked packets
  int wkmax;                 // packets per block: 100
  int wkuse;                 // packets cut from the newest block
  int wknum;                 // blocks in use (1..100)
  YUvPkt* wkary[100];
};

// A new empty chain. 0; -10.
int ysuvFi(YUvPktHead** head_pp);
// Frees the blocks and the header. 0; -10.
int ysuvFf(YUvPktHead* head);
// Cuts a fresh unlinked packet. 0; -10 no memory or all blocks used.
int ysuvFg(YUvPktHead* head, YUvPkt** pkt_pp);
// Links pkt: mode 0 at the head, 2 at the tail, 1 before ref (side -1) or
// after it (other side). 0; -9 bad mode.
int ysuvFa(YUvPktHead* head, YUvPkt* pkt, int mode, YUvPkt* ref, int side);
// Unlinks pkt. 0; -1 nothing to unlink.
int ysuvFu(YUvPktHead* head, YUvPkt* pkt);
// One step: mode 0 from the head, 1 from cur, 2 from the tail; dir -1
// backwards. 0 found; 1 none; -9 bad mode.
int ysuvFs(YUvPktHead* head, int mode, YUvPkt* cur, int dir, YUvPkt** found_pp);
// Sets uv, pnt and t of the packet and, with uvtan_flag 1, its tangent.
// 0; -9.
int ysuvF2(YUvPkt* pkt_p, const YBcrv* bcrv, const YBsrf* bsrf, double t, const double* pnt,
           const double* uv, int uvtan_flag, const double* tol);
// uv tangent (du/dt, dv/dt, 0) of the curve at t on the surface at uv.
// 0; 1 not determinable; -9.
int ysuvF1(const YBcrv* bcrv, const YBsrf* bsrf, double t, const double* uv,
           const double* unused, double* uvtan);

// ---------------------------------------------------------------------------
// uv curve of a space curve on a surface
// ---------------------------------------------------------------------------

// The uv form of crv on srf: uv_form 1 a curve, 2 a polyline through uv
// points. 0; 1 the start uv was not used (the curve starts on a pole); 2
// the curve leaves the surface by more than apx_tol; -1 no curve; -2 no
// surface; -4 an unbounded line; -5 suv_flag; -6 uv_form; -9; -10; -31
// tol; -32 apx_tol; -50 an unsupported surface kind.
int ysuv00(const YCrv* crv, YSrf* srf, int suv_flag, double su, double sv, int uv_form,
           double apx_tol, const double* tol, int* pr_status_p, YCrv** uvcrv_p);
// The drivers: point array (D0), uv curve off planes (D2), uv curve on a
// plane (D1). 0; 2; -9; -10.
int ysuvD0(const YCrv* crv, YSrf* srf, double ts, double te, int pole_cons, const int* st_prd,
           YPoleInf* pole_inf_p, int suv_flag, double su, double sv, double apx_tol,
           const double* tol, int* pr_status_p, YCrv** uvcrv_p);
int ysuvD2(const YCrv* crv, YSrf* srf, double ts, double te, int pole_cons, const int* st_prd,
           YPoleInf* pole_inf_p, int suv_flag, double su, double sv, double apx_tol,
           const double* tol, int* pr_status_p, YCrv** uvcrv_p);
int ysuvD1(const YCrv* crv, YSrf* srf, double apx_tol, const double* tol, int* pr_status_p,
           YCrv** uvcrv_p);

// First packets of the point array from the point approximation of crv.
// 0; -9; -10.
int ysuvE2(YUvPktHead* head, const YCrv* crv, YSrf* srf, double ts, double te,
           const int* st_prd, YPoleInf* pole_inf_p, int suv_flag, double su, double sv,
           int uvtan_flag, double apx_tol, const double* tol, double* dprm_p, double* dist_p);
// The uv polyline of the chain, from the uv of ts to that of te. 0; -9;
// -10.
int ysuvE1(YUvPktHead* head, double ts, double te, const double* tol, YCrv** uvcrv_p);
// First packets at the logical break points of crv. 0; -9; -10.
int ysuvE0(YUvPktHead* head, const YCrv* crv, YSrf* srf, double ts, double te,
           const int* st_prd, YPoleInf* pole_inf_p, int suv_flag, double su, double sv,
           int uvtan_flag, double apx_tol, const double* tol, double* dprm_p, double* dist_p);
// Gives the chain ends on a pole their ambiguous coordinate. 0 nothing
// done; 1 head; 2 tail; 3 both; -9.
int ysuvF0(YUvPktHead* head, const YBcrv* bcrv, const YBsrf* bsrf, double ts, double te,
           int pole_cons, const YPoleInf* pole_inf_p, const double* tol);
// 0 no iso-parameter line; 1 constant u; 2 constant v.
int ysuvF3(YUvPktHead* head);
// Refines the chain by bisection and makes the uv curve. 0; 2; -9; -10.
int ysuvE3(YUvPktHead* head, const YCrv* crv, YSrf* srf, double ts, double te, int pole_cons,
           const int* st_prd, YPoleInf* pole_inf_p, double apx_tol, const double* tol,
           double* dprm_p, double* dist_p, int* pr_status_p, YCrv** uvcrv_p);

// ---------------------------------------------------------------------------
// Point approximation within a chord tolerance
// ---------------------------------------------------------------------------

// Points of crv over its range whose chords stay within aptol of the curve,
// in the curve's direction (dir 1) or against it (2); two new work areas
// (WmFreeWk): *num_p points of 3 doubles and their parameters. 0; -1 no
// curve; -2 dir; -3 tol; -4 aptol; -50 kind; the worker's failure.
int yacp11(const YCrv* crv, int dir, double aptol, const double* tol, int* dim_p, int* num_p,
           double** pnt_p, double** prm_p);
// The workers per base-curve kind: line, circle, ellipse, free curve. With
// room for maxpnt points in the caller's arrays: 0 there, 1 new work areas.
int yacp11D0(const YCrv* crv, int dir, double aptol, const double* tol, int maxpnt, int* dim_p,
             int* num_p, double** pnt_p, double** prm_p);
int yacp11D1(const YCrv* crv, int dir, double aptol, const double* tol, int maxpnt, int* dim_p,
             int* num_p, double** pnt_p, double** prm_p);
int yacp11D2(const YCrv* crv, int dir, double aptol, const double* tol, int maxpnt, int* dim_p,
             int* num_p, double** pnt_p, double** prm_p);
int yacp11D3(const YCrv* crv, int dir, double aptol, const double* tol, int maxpnt, int* dim_p,
             int* num_p, double** pnt_p, double** prm_p);

// ---------------------------------------------------------------------------
// Shadow on the XY plane
// ---------------------------------------------------------------------------

// The curve and the tolerance handed to the shadow workers, which may
// replace the curve.
struct YSdwArg {
  YCrv** crv_p;
  const double* tol;
};

// Replaces *crv_p by its shadow on the XY plane (dimension 2). 0 same
// kind; 1 another kind; 2 the shadow is a point (curve kept); -1 already
// two-dimensional; -9; -10.
int yfcv02(YCrv** crv_p, const double* tol);
// Whether the shadow of a circle or an ellipse is a point: 0 no; 1 not
// determinable; 2 a point; -9.
int yfcv02M1(YCrv* crv, const double* tol);
int y_SdwLin(YSdwArg* arg);
int y_SdwFre(YSdwArg* arg);
int y_SdwCir(YSdwArg* arg);
int y_SdwEll(YSdwArg* arg);
int y_SdwCitoLn(YSdwArg* arg, const double* g);
int y_SdwCitoCi(YSdwArg* arg);
int y_SdwCitoEl(YSdwArg* arg, const double* g);
int y_SdwEltoLn(YSdwArg* arg, const double* g);
int y_SdwEltoEl(YSdwArg* arg, const double* g);
// Range of the edge-on line of a circle or an ellipse. 0; -9.
int yfcvC0(YSdwArg* arg, YCrv* line);
// An ellipse whose half-axes agree within tol becomes a circle. 0 made a
// circle; 1 kept; -9; -10; -50.
int yfelM0(YCrv** crv_p, const double* tol);

// Snap dump of a chain while the calling function snaps.
void ysuvLpr(const YUvPktHead* head);
