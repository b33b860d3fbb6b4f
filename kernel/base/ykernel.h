// Records of the geometry kernel: bounded and base curves, trimmed and base
// surfaces with their attributes and B-spline expressions, boundary loops,
// the result lists of kernel queries, and the kernel's enumerations.
//
// Every curve and every surface lives in one memory block made by the Wm
// functions (kernel/base/wm.h); the pointers marked "into the block" below
// point inside that same block. Records keep their field order with native
// 8-byte pointers; parts of a block are laid out at 8-byte boundaries.
#pragma once

#include <cstdint>

// ---------------------------------------------------------------------------
// Enumerations. All are int32. The Ye enumerations count from 1, except
// YeEffect, YeParaCons and YePareaf, which start at 0, as BOOL does.
// ---------------------------------------------------------------------------

enum YeLtyp : std::int32_t {
  YCIRCLE = 1, YCRCARC, YELLIPSE, YELPARC, YLSEG, YFREE, YINFLIN, YHINFLIN
};
enum YeRangeFlag : std::int32_t {
  YALL = 1, YRALL, YBND, YUBND, YRUBND, YLBND, YRLBND
};
enum YeCtyp : std::int32_t { YBLINE = 1, YBCIRCLE, YBELLIPS, YBFCRV };
enum YeRlflag : std::int32_t { YRIGHT = 1, YLEFT };
enum YePrmForm : std::int32_t { YRADEXP = 1, YPRMEXP };
enum YeExpForm : std::int32_t { YBSPLARY = 1 };
enum YeRat : std::int32_t { YRAT = 1, YNRAT };
enum YeHomo : std::int32_t { YYES = 1, YNO };
enum YeForm : std::int32_t { YOPEN = 1, YCLOSE, YPERIODIC };
enum YeStyp : std::int32_t {
  YBPLANE = 1, YBTABCYL, YBREVOLUTION, YBCYLINDER, YBCONE, YBSPHERE, YBFSRF
};
enum YeMtyp : std::int32_t {
  YPLANE = 1, YTABCYL, YREVOLUTION, YCYLINDER, YCONE, YSPHERE, YFSRF, YINFPLANE
};
// No pole, a pole at the start, at the end, at both ends.
enum YePole : std::int32_t { YNONE = 1, YS, YE, YB };
enum YeBndForm : std::int32_t { YSING = 1, YREG };
enum YeSegType : std::int32_t { YPNTSEG = 1, YCRVSEG };
enum YeEffect : std::int32_t { YNEFFECT = 0, YEFFECT };
enum YeParaCons : std::int32_t { YNPARACONS = 0, YPARACONS };
enum YeUvForm : std::int32_t { YUVCRV = 1, YUVPARRY };
enum YePareaf : std::int32_t { YNCONS = 0, YCONBND, YCONBSF };
enum BOOL : std::int32_t { FALSE = 0, TRUE };
enum YeHtyp : std::int32_t {
  YHPC = 1, YHGPC, YHPS, YHPCS, YHPCB, YHCS, YHBS, YHGPS, YHICC, YHICB, YHICS,
  YHISS
};
enum YeDtyp : std::int32_t {
  YPC = 1, YGPC, YPS, YPCS, YPCB, YCS, YBS, YICC, YICB, YICS
};
enum YeEndsf : std::int32_t { YSON = 1, YEON, YOFF, YPON };
enum YeRangef : std::int32_t { YSTART = 1, YEND };
enum YeBndf : std::int32_t { YONBND = 1, YOFFBND, YONVTX };

// ---------------------------------------------------------------------------
// Curves
// ---------------------------------------------------------------------------

struct YBcrv;
struct YaPrmRange;

// A bounded curve over an unbounded base curve.
struct YCrv {
  YBcrv* bcrv_p;             // base curve (into the block)
  YeLtyp ltyp;               // kind of the bounded curve
  YaPrmRange* prm_range_p;   // parameter range (into the block)
  YeEffect box_effect;       // whether box is valid
  double box[6];             // min x, y, z, max x, y, z
  void* crvpriv_p;           // owner's private pointer; null when made
};

// Parameter range of a curve.
struct YaPrmRange {
  YeRangeFlag range_flag;
  double ts;
  double te;
};

struct YCrvExp;

// An unbounded base curve.
struct YBcrv {
  YeCtyp ctyp;
  std::int32_t dim;          // 2 or 3
  void* attribute_u;         // YLinAtr, YCirAtr or YElpAtr by ctyp; null for a free curve
  YePrmForm prm_form;
  YCrvExp* crv_exp_p;        // B-spline expression of a free curve; null otherwise
};

// Point at t: pnt + t * drc_vec.
struct YLinAtr {
  double pnt[3];
  double drc_vec[3];
};

// Point at t: center + radius * (cos t * base_x + sin t * base_y).
struct YCirAtr {
  double center[3];
  double base_x[3];
  double base_y[3];
  double radius;
};

// Point at t: center + lradius * cos t * base_x + sradius * sin t * base_y.
struct YElpAtr {
  double center[3];
  double base_x[3];
  double base_y[3];
  double lradius;
  double sradius;
};

struct YBsplAry;

// Smallest weight a rational control point may carry: a weight below it is
// taken as zero and the curve or net refused.
constexpr double kYMinWeight = 1.0e-10;

// B-spline expression of a free curve.
struct YCrvExp {
  YeExpForm exp_form;        // always YBSPLARY
  YeCtyp ctyp;               // always YBFCRV
  std::int32_t dim;          // 2 or 3
  std::int32_t m;            // degree
  std::int32_t ncp;          // number of control points
  std::int32_t nsgm;         // number of segments
  YeRat rat;
  YeHomo homo;               // YYES: rational points stored multiplied by their weight
  YeForm form;
  std::int32_t unimlt;       // uniform inner multiplicity; 0: per break in mlt_p
  YBsplAry* bspl_ary_p;
};

// Arrays of a free curve (all into the block).
struct YBsplAry {
  double* brk_p;             // nsgm + 1 break points
  double* knot_p;            // m + ncp + 1 knots
  double* bspl_cp_p;         // ncp points of 4 (YRAT) or 3 doubles
  std::int32_t* mlt_p;       // nsgm + 1 multiplicities; null when unimlt is not 0
};

// ---------------------------------------------------------------------------
// Surfaces
// ---------------------------------------------------------------------------

struct YBsrf;
struct YParea;
struct YCbnd;

// A trimmed surface over a base surface.
struct YSrf {
  YBsrf* bsrf_p;             // base surface (into the block)
  YeMtyp mtype;
  YeEffect uv_effect;
  YeParaCons para_contsist;
  YeUvForm uv_form;
  double apx_tol;
  BOOL srf_side;
  YParea* parea_p;           // the block's YParea slot once linked; null until then
  YePareaf pareaf;
  YeEffect box_effect;
  double box[6];             // min x, y, z, max x, y, z
  std::int32_t n_bnd;        // number of boundary loops
  YCbnd* cbnd_p;             // first boundary loop; null when none
  void* srfpriv_p;           // owner's private pointer; null when made
};

// Parameter area of a surface.
struct YParea {
  double su, eu, sv, ev;
};

struct YSrfExp;

// An unbounded base surface.
struct YBsrf {
  YeStyp styp;
  void* attribute_u;         // attribute record of the kind; null for a free surface
  YePrmForm prm_form;
  YSrfExp* srf_exp_p;        // B-spline expression of a free surface; null otherwise
};

struct YPoleInf;

struct YPlnAtr {
  double pnt[3];
  double base_x[3];
  double base_y[3];
};

struct YTbcAtr {
  YCrv* crv_p;               // generating curve (a curve block of its own)
  double norm_vec[3];
};

struct YRvlAtr {
  YeRlflag rlflag;
  YCrv* crv_p;               // profile (a curve block of its own)
  double pnt[3];             // a point of the axis
  double rev_vec[3];         // axis direction
  YPoleInf* pole_inf_p;
};

struct YCylAtr {
  YeRlflag rlflag;
  double center[3];
  double base_x[3];
  double base_y[3];
  double base_z[3];
  double radius;
};

struct YCneAtr {
  YeRlflag rlflag;
  double center[3];
  double base_x[3];
  double base_y[3];
  double base_z[3];
  double radius;
  double pos;
  YPoleInf* pole_inf_p;
};

struct YSphAtr {
  YeRlflag rlflag;
  double center[3];
  double base_x[3];
  double base_y[3];
  double base_z[3];
  double radius;
  YPoleInf* pole_inf_p;
};

struct YSrfBsplAry;

// B-spline expression of a free surface.
struct YSrfExp {
  YeExpForm exp_form;        // always YBSPLARY
  YeStyp styp;               // always YBFSRF
  std::int32_t mu, mv;       // degrees
  std::int32_t nup, nvp;     // control points in u and v
  std::int32_t nsgmu, nsgmv; // segments in u and v
  YeRat ratu, ratv;
  YeHomo homo;
  YeForm formu, formv;
  std::int32_t unimltu, unimltv;
  std::int32_t cur_segu, cur_segv;
  std::int32_t cur_knotu, cur_knotv;
  YPoleInf* pole_inf_p;
  YSrfBsplAry* srf_bspl_ary_p;
  // The surface queries' Bezier form of a net that is not Bezier-segmented:
  // one C-heap chunk made on first use, never stored or copied, released
  // with the surface (WmFreeSfC); null until made.
  void* bez_form_p;
};

// Arrays of a free surface (all into the block). The control net holds
// nup * nvp points in rows of constant v, u running fastest.
struct YSrfBsplAry {
  double* brku_p;            // nsgmu + 1
  double* brkv_p;            // nsgmv + 1
  double* knotu_p;           // mu + nup + 1
  double* knotv_p;           // mv + nvp + 1
  double* bspl_cp_p;         // nup * nvp points of 4 (rational) or 3 doubles
  std::int32_t* mltu_p;      // nsgmu + 1; null when unimltu is not 0
  std::int32_t* mltv_p;      // nsgmv + 1; null when unimltv is not 0
};

// Degenerate edges (poles) of a surface.
struct YPoleInf {
  YePole poleu, polev;
  YeEffect su_nrm_flag, eu_nrm_flag, sv_nrm_flag, ev_nrm_flag;
  double str_poleu_par, end_poleu_par;
  double str_poleu_xyz[3], end_poleu_xyz[3];
  double str_poleu_nrm[3], end_poleu_nrm[3];
  double str_polev_par, end_polev_par;
  double str_polev_xyz[3], end_polev_xyz[3];
  double str_polev_nrm[3], end_polev_nrm[3];
};

struct YSgm;

// A boundary loop; the loops of a surface form a circular doubly linked ring.
struct YCbnd {
  YCbnd* next_p;
  YCbnd* prev_p;
  YeBndForm bnd_form;        // YSING: one point; YREG: curve segments
  YSrf* srf_p;               // owning surface; null for a loop made on its own
  std::int32_t n_sgm;
  YSgm* sgm_p;               // first segment
};

// A point: x, y, z (a uv point keeps u and v in the first two).
struct YaPoint {
  double x, y, z;
};

// A segment of a loop; the segments of a loop form a circular ring.
struct YSgm {
  YSgm* next_p;
  YSgm* prev_p;
  std::int32_t slit;
  YCbnd* cbnd_p;             // owning loop
  YeSegType seg_type;
  union {
    YCrv* crv_p;             // YCRVSEG: curve in space
    YaPoint* xyz_p;          // YPNTSEG: its point
  };
  union {
    YCrv* prm_crv_p;         // YCRVSEG: the curve in uv space
    YaPoint* uv_p;           // YPNTSEG: its uv point
  };
};

// ---------------------------------------------------------------------------
// Result lists
// ---------------------------------------------------------------------------

struct YCommon;
struct YChain;

// Head of a result list.
struct YHead {
  YeHtyp type;
  YCommon* common_p;         // array of the head's lists (3 for YHGPS, 6 for YHISS, else 1)
};

// One list: a ring of nodes.
struct YCommon {
  std::int32_t num_data;
  YChain* start_chain_p;     // first node; null when empty
};

// One node of a circular doubly linked ring.
struct YChain {
  YChain* previous_p;
  YChain* next_p;
  YeDtyp type_of_s;
  void* data_p_p;            // datum record of kind type_of_s
};

struct YPcData {             // YPC: a point on a curve
  double point[3];
  YeEndsf ends_flag;
  double t;
};

struct YPcbData;

struct YPsData {             // YPS: a point on a surface
  double xyz[3];
  double uv[3];
  YeBndf bnds_f;
  YPcbData* p_on_cb_b;       // boundary point when bnds_f is YONBND
};

struct YPcsData {            // YPCS: a point on a curve on a surface
  double xyz[3];
  double uv[3];
  YeEndsf ends_flag;
  double t_xyz;
  double t_uv;
};

struct YPcbData {            // YPCB: a point on a surface boundary
  double xyz[3];
  double uv[3];
  std::int32_t bnd_n;        // loop number, from 1
  std::int32_t seg_n;        // segment number in the loop, from 1
  YeEndsf ends_flag;
  double t_xyz;
  double t_uv;
};

struct YCsData {             // YCS: a curve on a surface
  YCrv* xyz_crv_p;
  YCrv* uv_crv_p;
  std::int32_t npoi_on;      // nodes in p_on_c_p, kept by the producer
  YChain* p_on_c_p;          // ring of its own
};

struct YIccData {            // YICC: a curve/curve intersection
  YPcData* point_p1;
  YPcData* point_p2;
  YeRangef rng_f;
};

struct YIcbData {            // YICB: a curve/boundary intersection
  YeRangef rng_f;
  YPcsData* point_c_p;
  YPcbData* point_b_p;
};

// Records without pointers keep their sizes.
static_assert(sizeof(YaPrmRange) == 24);
static_assert(sizeof(YLinAtr) == 48);
static_assert(sizeof(YCirAtr) == 80);
static_assert(sizeof(YElpAtr) == 88);
static_assert(sizeof(YParea) == 32);
static_assert(sizeof(YPlnAtr) == 72);
static_assert(sizeof(YCylAtr) == 112);
static_assert(sizeof(YPoleInf) == 248);
static_assert(sizeof(YaPoint) == 24);
static_assert(sizeof(YPcData) == 40);
static_assert(sizeof(YPcsData) == 72);
static_assert(sizeof(YPcbData) == 80);
