// Inside the gouge removal of scan polylines: its work records, the phases
// and their steps, the current scan kept by the entry, and small shared
// helpers. All work records come from the polyhedron work arena.
#pragma once

#include <cstdint>

#include "model/nsglb.h"
#include "store/nsplb.h"
#include "store/ply_internal.h"

// A point of the scan plane.
struct NSplbfGujUV {
  std::int32_t id;     // input point number; -1 a made point
  std::int32_t refId;  // index in the thinned list (u-sorted copy)
  double u;
  double v;
};
static_assert(sizeof(NSplbfGujUV) == sizeof(NSplbfMrgWkPnt));

// A point of a line piece.
struct NSplbfGujPnt {
  std::int32_t pntAtr;  // 0 input point, 1 gouge-made, 2 pass point
  std::int32_t pntNo;   // input point it belongs to
  NSplbfGujUV pnt;
};

// One piece of the polyline inside one interval.
struct NSplbfGujLin {
  std::int32_t id;
  std::int32_t vtFlg;      // 1 vertical
  std::int32_t dirFlg;     // vertical: 1 runs down; else 1 runs to larger u
  std::int32_t useFlg;     // 1 a candidate of the envelope
  std::int32_t vMaxFlg;    // 1 starts at the current gouge start height
  std::int32_t addLinFlg;  // 1 a connecting vertical line
  std::int32_t linNoA[2];  // input points of the segment
  NSplbfGujPnt gujSt;      // where the envelope may enter the line
  NSplbfGujUV boxMin;
  NSplbfGujUV boxMax;
  NSplbfGujPnt linSt;  // upper end (vertical) or smaller-u end
  NSplbfGujPnt linEd;
};

// An interval of the scan line.
struct NSplbfGujKkn {
  std::int32_t kknNo;
  std::int32_t vtRng;  // 1 the vertical-line interval at the end
  double stAxs;
  double edAxs;
  std::int32_t linMax;
  std::int32_t numLin;
  std::int32_t numUse;
  NSplbfGujLin* linA;
};

// Gouge line header: the intervals of a polyline or of a search result.
struct NSplbfGujLinHed {
  std::int32_t scnDir;  // 1 scan direction 0, 3 scan direction 1
  double scnPos;
  std::int32_t numKkn;
  std::int32_t numSetKkn;  // intervals holding at least one line
  double uMin;
  double uMax;
  NSplbfGujKkn* kknA;
};

// Vertical-line data of the thinned polyline.
struct NSplbfGujVtL {
  std::int32_t numVT;
  std::int32_t opclFlg;  // 1 open, 0 closed
  std::int32_t mtxSize;
  std::int32_t* vtFlgP;  // 1 the segment from the point on is vertical
};

// A boundary between intervals.
struct NSplbfGujBnd {
  std::int32_t pntNo;  // index in the thinned list
  double pos;
};

// The first crossing of the v-max line.
struct NSplbfGujCrs {
  std::int32_t linId;
  std::int32_t crsPos;  // 0 inside the line, 2 at its end
  double par;
  NSplbfGujUV pnt;
};

// User ids of the result line: made by the editing, made by the copy of an
// unfolded line. The entry's trace id.
constexpr std::int32_t NSPLB_ID_MgZEdt00 = 78204;
constexpr std::int32_t NSPLB_ID_MgZSet00 = 78257;
constexpr std::int32_t NSPLB_ID_MgZItfMn = 80320;

// Scan direction (0, 1) and position of the polyline being freed of gouges,
// set by the entry; new gouge line headers take them. snp is 1 while the
// phases snap their records (the entry traced, DBGLDM on, the polyline inside
// the debug windows).
struct NSplbfGujScn {
  std::int32_t dir;
  double pos;
  std::int32_t snp = 0;
};
extern NSplbfGujScn NSplbxGujScn;

// True when constraint or pin information was given (information mode).
bool plbGujInfMod();
// True when error lines go to standard output (DBGLDM on).
bool plbGujLdm();
// True when the phases snap their records.
inline bool plbGujSnp() { return NSplbxGujScn.snp != 0; }

// count records of T from the arena (at least one): 0, or the arena's status.
template <class T>
int plbGujGet(std::int64_t count, T** p) {
  void* c = nullptr;
  const std::int64_t bytes = (count < 1 ? 1 : count) * static_cast<std::int64_t>(sizeof(T));
  if (bytes > 0x7fffffff) return -1;
  const int rc = NSglbPhWrkGet(static_cast<int>(bytes), &c);
  *p = static_cast<T*>(c);
  return rc;
}

// The comb sort of the gouge removal: out(a, b) true swaps a before b.
template <class T, class Out>
void plbGujComb(T* a, int count, Out out) {
  NSplbComb(count, [&](int i, int j) {
    if (!out(a[i], a[j])) return false;
    T t = a[i];
    a[i] = a[j];
    a[j] = t;
    return true;
  });
}

// ---- Phase 1: thinning and fold detection; copy of an unfolded line ----
int NSplbMgZMbk00(int code, int n, NSplbfPlyLPnt* pnts, double tol, double uTol, int* numOutP,
                  NSplbfGujUV** listP, int* gujFlgP);
int NSplbMgZSet00(int code, int n, const NSplbfPlyLPnt* pnts, int* numLinP,
                  NSplbfGujRtnLin** outP);

// ---- Phase 2: intervals ----
int NSplbMgZMGR00(int n, const NSplbfGujUV* list, double tol1, double tol2,
                  NSplbfGujLinHed** hedP, NSplbfGujVtL* vtl);
int NSplbMgZJdgVT(const NSplbfGujUV* a, const NSplbfGujUV* b, double tol, int* flgP);
int NSplbMgZMGR01(int n, const NSplbfGujUV* srt, const NSplbfGujVtL* vtl, double tol,
                  int* numBdP, NSplbfGujBnd** bndP);
// idx -2 create or equip, -1 create only, >= 0 add a line to interval idx.
int NSplbMgZMGR02(NSplbfGujLinHed** hedP, int numKkn, int idx, int vtRng, double stU, double edU,
                  int appFlg, int id, int vtFlg, int dirFlg, int addLinFlg,
                  const std::int32_t* linNoA, NSplbfGujPnt st, NSplbfGujPnt ed);
int NSplbMgZMGR03(NSplbfGujLinHed** hedP);

// ---- Phase 3: gouge search ----
int NSplbMgZGuj00(NSplbfGujLinHed* hed, double tol1, double tol2, NSplbfGujLinHed** resP);
int NSplbMgZGuj01(NSplbfGujKkn* kkn, double tol1, double tol2, NSplbfGujLinHed* res);
int NSplbMgZGuj02(NSplbfGujKkn* kkn, const NSplbfGujPnt* tail, double tol, NSplbfGujPnt* stP,
                  NSplbfGujLinHed* res);
int NSplbMgZGuj03(NSplbfGujKkn* kkn, const NSplbfGujPnt* st, double tol, int* vmaxP);
int NSplbMgZGuj04(NSplbfGujKkn* kkn, int* vmaxP, NSplbfGujLinHed* res, double tol1, double tol2);
int NSplbMgZGuj05(NSplbfGujKkn* kkn, int vmax, double tol1, double tol2, int* crsFlgP,
                  NSplbfGujCrs* crsP);
int NSplbMgZGuj06(NSplbfGujKkn* kkn, const NSplbfGujCrs* crs);
int NSplbMgZGuj07(NSplbfGujKkn* kkn, int id, int dirFlg, NSplbfGujPnt upper, NSplbfGujPnt lower,
                  NSplbfGujLinHed* res);
int NSplbMgZGuj08(NSplbfGujKkn* kkn, int* vmaxP, NSplbfGujLinHed* res, double tol, int* leaveP);
int NSplbMgZGuj09(NSplbfGujKkn* kkn, int* vmaxP, int leave, NSplbfGujLinHed* res, double tol);
int NSplbMgZGuj10(const NSplbfGujKkn* kkn, int vmax, int other, int* testP);

// ---- Phase 4: editing ----
int NSplbMgZEdt00(int n, const NSplbfPlyLPnt* pnts, NSplbfGujLinHed* hed, NSplbfGujLinHed* res,
                  const NSplbfGujVtL* vtl, double tol1, double tol2, int* numLinP,
                  NSplbfGujRtnLin** outP);
int NSplbMgZEdt01(NSplbfGujLinHed* hed, const NSplbfGujVtL* vtl, double tol1, double tol2,
                  NSplbfGujLinHed* res);
int NSplbMgZEdt04(NSplbfGujLinHed* res);
int NSplbMgZEdt06(int* nP, NSplbfPlyLPnt* pts);

// ---- Snap dumps of the records ----
// Each writes only while its caller snaps: a title line ("<name> ttl",
// "<name>", "ttl" or none), then the record's lines indented by w blanks, or
// "Given snpDatSP == NULL " (result -1) for a null record. stNo numbers the
// points or boundaries from stNo; below 0 the short lines without number.
int NSplbMgZDspUV(const char* name, const char* ttl, int w, int stNo, int n,
                  const NSplbfGujUV* a);
int NSplbMgZDspPnt(const char* name, const char* ttl, int w, const NSplbfGujPnt* p);
int NSplbMgZDspLin(const char* name, const char* ttl, int w, const NSplbfGujLin* l);
int NSplbMgZDspKkn(const char* name, const char* ttl, int w, const NSplbfGujKkn* k);
int NSplbMgZDspHed(const char* name, const char* ttl, int w, const NSplbfGujLinHed* h);
int NSplbMgZDspBnd(const char* name, const char* ttl, int w, int stNo, int n,
                   const NSplbfGujBnd* a);
int NSplbMgZDspVtL(const char* name, const char* ttl, int w, const NSplbfGujVtL* v);
int NSplbMgZDspCrs(const char* name, const char* ttl, int w, const NSplbfGujCrs* c);
