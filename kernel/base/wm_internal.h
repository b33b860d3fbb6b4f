// Parts of the kernel's memory layer that only kernel/base uses: the status
// values, block sizes and layouts, the memory trace, the record dumps and the
// releases of result lists and their data. Not for callers outside kernel/base.
#pragma once

#include "kernel/base/wm.h"
#include "kernel/base/ykernel.h"

// ---------------------------------------------------------------------------
// Kinds that only the record dumps name, and the result-list records that
// only the memory layer reads and releases
// ---------------------------------------------------------------------------

enum YESNO : std::int32_t { NO = 0, YES };
enum LOPFLG : std::int32_t { D3ELOP = 1, D3VLOP };
enum prmtype : std::int32_t {
  D3BOXPRM = 1, D3TBCPRM, D3CYLPRM, D3RVLPRM, D3CNEPRM, D3SPHPRM, D3GENPRM
};

struct YGpcData {            // YGPC: a point on a curve with a range end
  double point[3];
  YeEndsf ends_flag;
  double t;
  YeRangef rng_f;
};

struct YBsData {             // YBS: a set of boundary loops
  std::int32_t num_bnd;
  YCbnd* cbnd_p;
};

struct YIcsData {            // YICS: a curve/surface intersection
  YPcData* point_c_p;
  YPsData* point_s_p;
  std::int32_t flag_p_on_s;
};

// The record without pointers keeps its size.
static_assert(sizeof(YGpcData) == 48);

// Values of wmcomn_.errno_.
constexpr std::int32_t WM_OK = 0;
constexpr std::int32_t WM_EARG = 2;    // bad argument
constexpr std::int32_t WM_EMEM = 3;    // the memory manager failed (see BmStatus)
constexpr std::int32_t WM_EREC = 15;   // inconsistent record or list

// ---------------------------------------------------------------------------
// Curve, surface and loop blocks
// ---------------------------------------------------------------------------

YCrv* WmSbFcvC(void* pageid, std::int32_t clear, std::int32_t exp_form,
               std::int32_t dim, std::int32_t m, std::int32_t ncp,
               std::int32_t nsgm, std::int32_t rat, std::int32_t homo,
               std::int32_t form, std::int32_t unimlt);

// Sizes in bytes; 0 for a null record, a kind out of range or counts that
// give no size.
std::int32_t WmSizLinC();
std::int32_t WmSizCirC();
std::int32_t WmSizElpC();
std::int32_t WmSizFcvC(std::int32_t nsgm, std::int32_t ncp, std::int32_t m,
                       std::int32_t ncpd, std::int32_t unimlt);
std::int32_t WmSizFsfC(std::int32_t nsgmu, std::int32_t nsgmv, std::int32_t nup,
                       std::int32_t nvp, std::int32_t mu, std::int32_t mv,
                       std::int32_t ncpd, std::int32_t unimltu,
                       std::int32_t unimltv, std::int32_t pole);
std::int32_t WmSbSizCvC(const YCrv* crvSP);
std::int32_t WmSbSizSfC(const YSrf* srfSP);
std::int32_t WmSbSizBsf(const YBsrf* bsrfSP);
std::int32_t WmSbSizSfS(const YSrfExp* sexpSP);
std::int32_t WmSbSizCbSg(const YSrf* srfSP);

// Release and links. The frees accept null and return 0 or 1.
int WmFreeCbSg(YCbnd* cbndSP);

// ---------------------------------------------------------------------------
// Work areas (one block alone in a page of its own) and plain areas
// ---------------------------------------------------------------------------

void* WmFAllcAr(std::int32_t clear, std::int32_t size);

// ---------------------------------------------------------------------------
// Memory trace (a diagnostic; off unless WmMemTrcSw is set to 1)
// ---------------------------------------------------------------------------

// Memory kind of a trace entry (scoped: the names are short).
enum class WeMemTyp : std::int32_t { AREA = 1, FPAGE, VPAGE };

// Content tag of a trace entry and of the kernel's blocks (scoped: several
// names are those of the kernel's records).
enum class WeAreaTyp : std::int32_t {
  IDENT = 1, Area = 2, VECTOR = 3, TtGrp = 4, POINT = 5,
  YHead = 65, YCommon = 66, YChain = 67, YPcData = 68, YGpcData = 69,
  YPsData = 70, YPcsData = 71, YPcbData = 72, YCsData = 73, YBsData = 74,
  YIccData = 75, YIcbData = 76, YIcsData = 77,
  WORK = 99,
  WmGeomCrv = 122, WmTtVlopBnd = 123, WmGeomSrf = 124, WmLin = 125, WmCir = 126,
  WmElp = 127, WmFcv = 128, WmPln = 129, WmTab = 130, WmRvl = 131, WmCyl = 132,
  WmCne = 133, WmSph = 134, WmFsf = 135, WmPntSg = 137, WmCbSg = 138,
  WmGeomPnt = 139, WmGeomCmpCrv = 140, WmGeomAxis = 141, WmGeomCom = 142,
  WmGeomPln = 143, WmTxtSym = 144, WmMkrSym = 145, WmPstSym = 146,
  WmCstSym = 147, WmGeomFltCrv = 148, WmGeomChmCrv = 149, WmIsf = 150,
  WmGeomCmpSrf = 200
};

constexpr int WM_TRC_MAX = 500;     // entries of the trace table
constexpr int WM_TRC_CALLERS = 16;  // callers kept per entry
constexpr int WM_TRC_NAME = 32;     // characters of a name, with its end

struct WmMemTrcEnt {
  std::int32_t use;          // 1 while valid, 0 when freed
  std::int32_t uid;          // Wm's user id at the time
  void* pageid;              // page of the block (null for a plain area)
  void* addr;                // the block or area
  std::int32_t size;         // size asked for
  std::int32_t trcid;        // trace id of the allocating Wm operation
  char name[WM_TRC_NAME];    // its name
  std::int32_t caller_id[WM_TRC_CALLERS];
  char caller_name[WM_TRC_CALLERS][WM_TRC_NAME];
  std::int32_t ncaller;      // callers recorded, 0 to 16
  std::int16_t memtyp;       // WeMemTyp
  std::int16_t areatyp;      // WeAreaTyp
};

struct WmMemTrcTbl {
  std::int32_t count;        // entries in use at the front of the table
  WmMemTrcEnt ent[WM_TRC_MAX];
};

extern std::int32_t WmMemTrcSw;     // 1: the trace runs; 0 (default): off
extern WmMemTrcTbl WmMemTrc;

// Keys of WmMemTrcDel.
constexpr std::int32_t WM_TRC_BY_PAGE = 1;
constexpr std::int32_t WM_TRC_BY_ADDR = 2;
constexpr std::int32_t WM_TRC_BY_UID = 3;

// Enters an allocation (only while the switch is 1); always 0.
int WmMemTrcAdd(void* pageid, void* addr, std::int32_t size,
                std::int32_t trcid, const char* name, WeMemTyp memtyp,
                WeAreaTyp areatyp);
// Drops every entry that matches the key: the page (key kind 1), the
// address (2) or the user id uid (3). Always 0.
int WmMemTrcDel(std::int32_t kind, const void* key, std::int32_t uid);

// ---------------------------------------------------------------------------
// Result lists
// ---------------------------------------------------------------------------

// A node with its datum in page pageid, linked at the end of commonSP's
// ring when commonSP is given.
YChain* WmSbAlCnCD(YCommon* commonSP, void* pageid, std::int32_t dtypE);
// Frees one datum: flag not 0 its blocks, 0 also its page.
int WmFreeCnD(std::int32_t dtypE, void* dataP, std::int32_t flag);
int WmSbFrYPc(YPcData* pcSP);
int WmSbFrYGpc(YGpcData* gpcSP);
int WmSbFrYPs(YPsData* psSP);
int WmSbFrYPcs(YPcsData* pcsSP);
int WmSbFrYPcb(YPcbData* pcbSP);
int WmSbFrYCs(YCsData* csSP);
int WmSbFrYBs(YBsData* bsSP);
int WmSbFrYIcc(YIccData* iccSP);
int WmSbFrYIcb(YIcbData* icbSP);
int WmSbFrYIcs(YIcsData* icsSP);

// ---------------------------------------------------------------------------
// Dumps into the snap output (only in TRACE mode with the caller traced)
// ---------------------------------------------------------------------------

// Parts of a surface dump (callers pass WM_SNP_ALL).
constexpr std::int32_t WM_SNP_SRF = 0x10;
constexpr std::int32_t WM_SNP_BSRF = 0x20;
constexpr std::int32_t WM_SNP_ATR = 0x40;
constexpr std::int32_t WM_SNP_CRV = 0x80;
constexpr std::int32_t WM_SNP_SEXP = 0x100;
constexpr std::int32_t WM_SNP_SARY = 0x200;
constexpr std::int32_t WM_SNP_BPU = 0x400;
constexpr std::int32_t WM_SNP_BPV = 0x800;
constexpr std::int32_t WM_SNP_KNOTU = 0x1000;
constexpr std::int32_t WM_SNP_KNOTV = 0x2000;
constexpr std::int32_t WM_SNP_CP = 0x4000;
constexpr std::int32_t WM_SNP_MLTU = 0x8000;
constexpr std::int32_t WM_SNP_MLTV = 0x10000;
constexpr std::int32_t WM_SNP_PAREA = 0x20000;
constexpr std::int32_t WM_SNP_CBND = 0x40000;
constexpr std::int32_t WM_SNP_SGM = 0x80000;
constexpr std::int32_t WM_SNP_POLE = 0x100000;
// Parts of a result-list dump (callers pass WM_SNP_LIST_ALL).
constexpr std::int32_t WM_SNP_HEAD = 1;
constexpr std::int32_t WM_SNP_COMMON = 2;
constexpr std::int32_t WM_SNP_CHAIN = 4;
constexpr std::int32_t WM_SNP_DATA = 8;

// The trace id argument is the caller's and is not used.
int WmSnpCexp(std::int32_t trcid, const char* title, const YCrvExp* cexp_p);
int WmSnpSexp(std::int32_t trcid, const char* title, const YSrfExp* sexp_p,
              std::int32_t flags);

// Room for the longest enumeration name with its end.
constexpr std::size_t WM_ENM_NAME = 16;
// Writes the name of value in enumeration enm ("0" for 0 and "********"
// for a value without a name) into buf of bufsz bytes, cut to fit.
int WmEnmNam(const char* enm, std::int32_t value, char* buf, std::size_t bufsz);
// Raw 32-bit words of size bytes at addr, per_line a line; mode 1 heads a
// line with the address of its first word, 2 with its 1-based index.
int WmDmpWrd(std::int32_t per_line, std::int32_t mode, const void* addr,
             std::int32_t size);
// Doubles of size bytes at addr, per_line a line; mode 2 heads a line with
// the 1-based index of its first value, 3 with the line number.
int WmDmpDbl(std::int32_t per_line, std::int32_t mode, const void* addr,
             std::int32_t size);

// ---------------------------------------------------------------------------
// Internal to the memory layer (kernel/base/wm_*.cpp): block layout, failure
// reports and the line writer of the dumps. Not for callers of the kernel.
// ---------------------------------------------------------------------------

constexpr std::size_t WmRnd8(std::size_t n) { return (n + 7) / 8 * 8; }

// Curve block: YCrv, YaPrmRange, YBcrv, then the attribute, or YCrvExp,
// YBsplAry and the arrays (breaks, knots, control points, multiplicities).
constexpr std::size_t WM_CRV_RANGE = WmRnd8(sizeof(YCrv));
constexpr std::size_t WM_CRV_BCRV = WM_CRV_RANGE + WmRnd8(sizeof(YaPrmRange));
constexpr std::size_t WM_CRV_ATR = WM_CRV_BCRV + WmRnd8(sizeof(YBcrv));
constexpr std::size_t WM_FCV_ARY = WM_CRV_ATR + WmRnd8(sizeof(YCrvExp));
constexpr std::size_t WM_FCV_DATA = WM_FCV_ARY + WmRnd8(sizeof(YBsplAry));

// Surface block: YSrf, YParea slot, YBsrf, then the attribute (a YPoleInf
// after it where the kind has one), or YSrfExp, YSrfBsplAry, the optional
// YPoleInf and the arrays (breaks u, v, knots u, v, net, mult. u, v).
constexpr std::size_t WM_SRF_PAREA = WmRnd8(sizeof(YSrf));
constexpr std::size_t WM_SRF_BSRF = WM_SRF_PAREA + WmRnd8(sizeof(YParea));
constexpr std::size_t WM_SRF_ATR = WM_SRF_BSRF + WmRnd8(sizeof(YBsrf));
constexpr std::size_t WM_FSF_ARY = WM_SRF_ATR + WmRnd8(sizeof(YSrfExp));
constexpr std::size_t WM_FSF_POLE = WM_FSF_ARY + WmRnd8(sizeof(YSrfBsplAry));

// Places the arrays of a free curve from data on (the block's first array
// position) by its counts; mlt is null unless unimlt is 0.
void WmFcvLay(char* data, const YCrvExp* exp, YBsplAry* ary);
// Places the arrays of a free surface from data on by its counts.
void WmFsfLay(char* data, const YSrfExp* sexp, YSrfBsplAry* ary);
// Size of the attribute record of a base surface kind (0 for a free surface
// or a kind out of range).
std::size_t WmSrfAtrSize(std::int32_t styp);
// The YPoleInf pointer of an attribute record that has one, else null.
YPoleInf** WmSrfAtrPoleP(const YBsrf* bsrf);
// The curve of a tabulated cylinder or surface of revolution, else null.
YCrv** WmSrfAtrCrvP(const YBsrf* bsrf);

// Takes a block of size bytes (zero-filled when clear is not 0) from page
// pageid, or from a new page made with hint bytes when pageid is null;
// *page receives the page. Null with errno_ 3 on failure (a page made here
// is given back).
char* WmTake(void* pageid, std::int32_t hint, std::int32_t clear,
             std::int32_t size, void** page);
// Gives back a block that WmTake made, with the page when WmTake made it.
void WmUntake(void* pageid, void* page, void* blk);

// Number of lists of a result-list head kind: 3 for YHGPS, 6 for YHISS,
// 1 for any other value.
constexpr std::int32_t WmCnLists(std::int32_t htyp) {
  return htyp == YHGPS ? 3 : htyp == YHISS ? 6 : 1;
}

// Failure report: sets errno_ and calls BdgErrSts with it.
void WmFail(std::int32_t err);
// WmFail, and when the function snaps, the status block and its argument
// (label null: none).
void WmFailArg(std::int32_t err, const char* label, const void* arg);
// True when the current function snaps (snap mode TRACE, level above 0).
bool WmSnpOn();
// Snaps "wmcomn_.errno_" and "BmStatus".
void WmSnpSts();
void WmSnpInt(const char* label, std::int32_t value);
void WmSnpPtr(const char* label, const void* ptr);
// Content tag of a curve block by its base curve kind.
WeAreaTyp WmCrvTag(std::int32_t ctyp);

// Dump internals: one formatted line into the snap output, a record's
// trailer (its raw words and a blank line), an address as a number for
// "%08lx" (full width), and the unframed trees shared by the dumps.
void WmSnpFmt(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
void WmSnpTrl(const void* rec, std::size_t size);
unsigned long WmAdr(const void* p);
// The name WmEnmNam writes, as a static string.
const char* WmEnmStr(const char* enm, std::int32_t value);
// A framing line: what ("snap start " or "snap end ") and the title.
void WmSnpFrm(const char* what, const char* title);
// n items of size bytes as a dump size; 0 when none or too many.
std::int32_t WmSnpBytes(std::int64_t n, std::int64_t size);
// The curve tree; false when it stopped after the YCrv (no base curve).
bool WmSnpCrvTree(const YCrv* crv);
void WmSnpBcrvTree(const YBcrv* bcrv);
void WmSnpCexpTree(const YCrvExp* cexp);
void WmSnpBsrfTree(const YBsrf* bsrf, std::int32_t flags);
void WmSnpSexpTree(const YSrfExp* sexp, std::int32_t flags);
void WmSnpLoops(const YCbnd* cbnd, std::int32_t flags);
