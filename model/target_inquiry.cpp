// Entity inquiries of the target tables: the end points and the box of a
// curve entity, the box and the reference direction of a surface entity,
// copied out of the entity's record in working form.
#include <cstddef>

#include "base/bdg.h"
#include "entity/nsapi.h"
#include "entity/nsatr.h"
#include "model/nsglb.h"

namespace {

constexpr std::ptrdiff_t kNo = -1;

// Where a record type keeps the fields the inquiries copy (kNo: not there).
struct InqFld {
  std::int32_t type;
  std::ptrdiff_t box;  // MIN/MAX box, per axis minimum then maximum
  std::ptrdiff_t sp;   // start point of a bounded curve
  std::ptrdiff_t ep;   // end point
  std::ptrdiff_t nrm;  // reference direction of a surface
};

#define GLB_AT(T, f) static_cast<std::ptrdiff_t>(offsetof(T, f))
constexpr InqFld kFld[] = {
    {NSATR_PLYLN, GLB_AT(NSatrPlyLn, MINMAX), kNo, kNo, kNo},
    {NSATR_LIN, GLB_AT(NSatrLin, MINMAX), GLB_AT(NSatrLin, spnt), GLB_AT(NSatrLin, epnt), kNo},
    {NSATR_CRC, GLB_AT(NSatrCrc, MINMAX), kNo, kNo, kNo},
    {NSATR_CARC, GLB_AT(NSatrCArc, MINMAX), GLB_AT(NSatrCArc, spnt), GLB_AT(NSatrCArc, epnt), kNo},
    {NSATR_ELP, GLB_AT(NSatrElp, MINMAX), kNo, kNo, kNo},
    {NSATR_EARC, GLB_AT(NSatrEArc, MINMAX), GLB_AT(NSatrEArc, spnt), GLB_AT(NSatrEArc, epnt), kNo},
    {NSATR_FCRV, GLB_AT(NSatrFCrv, MINMAX), GLB_AT(NSatrFCrv, spnt), GLB_AT(NSatrFCrv, epnt), kNo},
    {NSATR_PLN, GLB_AT(NSatrPln, MINMAX), kNo, kNo, GLB_AT(NSatrPln, srfnrm)},
    {NSATR_TBL, GLB_AT(NSatrTbl, MINMAX), kNo, kNo, GLB_AT(NSatrTbl, srfnrm)},
    {NSATR_REV, GLB_AT(NSatrRev, MINMAX), kNo, kNo, GLB_AT(NSatrRev, srfnrm)},
    {NSATR_CYL, GLB_AT(NSatrCyl, MINMAX), kNo, kNo, GLB_AT(NSatrCyl, srfnrm)},
    {NSATR_CONE, GLB_AT(NSatrCone, MINMAX), kNo, kNo, GLB_AT(NSatrCone, srfnrm)},
    {NSATR_SPH, GLB_AT(NSatrSph, MINMAX), kNo, kNo, GLB_AT(NSatrSph, srfnrm)},
    {NSATR_FSRF, GLB_AT(NSatrFSrf, MINMAX), kNo, kNo, GLB_AT(NSatrFSrf, srfnrm)},
};
#undef GLB_AT

// What an inquiry asks of the record.
enum class Ask { kEnds, kCrvBox, kSrfBox, kNrm };

const InqFld* glbFld(std::int32_t type, Ask ask) {
  const bool curve = type < NSATR_PLN;
  for (const InqFld& f : kFld) {
    if (f.type != type) continue;
    switch (ask) {
      case Ask::kEnds: return f.sp != kNo ? &f : nullptr;
      case Ask::kCrvBox: return curve ? &f : nullptr;
      case Ask::kSrfBox: return curve ? nullptr : &f;
      case Ask::kNrm: return f.nrm != kNo ? &f : nullptr;
    }
  }
  return nullptr;
}

const double* glbAt(const void* atr, std::ptrdiff_t ofs) {
  return reinterpret_cast<const double*>(static_cast<const unsigned char*>(atr) + ofs);
}

void glbSnp3(const char* label, const double* v) {
  BdgSnpLinF("%s = %f, %f, %f", label, v[0], v[1], v[2]);
}

// The body of the four inquiries, under the caller's frame: reads the
// record, copies the asked fields into a (and b), frees the record.
int glbInq(const BdgTrcGuard& trc, std::int32_t entid, Ask ask, double* a, double* b) {
  const bool snap = trc.snapping();
  if (snap) BdgSnpLinF("entid = %d", entid);
  NSentRec* rec = nullptr;
  if (NSapiGetGeo(entid, 1, &rec) != 0 || rec == nullptr) {
    if (snap) BdgSnpLinF("status = %d", -1);
    return BdgFail(-1);
  }
  if (snap) NSfigDmpEnt(ask == Ask::kEnds || ask == Ask::kCrvBox ? "線情報" : "面情報", rec);
  int st = 1;
  if (const InqFld* f = glbFld(rec->type, ask); f != nullptr) {
    const void* atr = rec->atrP;
    if (ask == Ask::kEnds) {
      for (int k = 0; k < 3; ++k) {
        a[k] = glbAt(atr, f->sp)[k];
        b[k] = glbAt(atr, f->ep)[k];
      }
    } else if (ask == Ask::kNrm) {
      for (int k = 0; k < 3; ++k) a[k] = glbAt(atr, f->nrm)[k];
    } else {
      const double* box = glbAt(atr, f->box);
      for (int k = 0; k < 3; ++k) {
        a[k] = box[2 * k];
        b[k] = box[2 * k + 1];
      }
    }
    st = 0;
  }
  if (snap && st == 0) {
    if (ask == Ask::kEnds) {
      glbSnp3("spntA", a);
      glbSnp3("epntA", b);
    } else if (ask == Ask::kNrm) {
      glbSnp3("nrmA", a);
    } else {
      glbSnp3("minA", a);
      glbSnp3("maxA", b);
    }
  }
  if (snap) BdgSnpLinF("status = %d", st);
  NSapiWkFree01(1, &rec);
  return st;
}

}  // namespace

int NSglbCrvStEt(std::int32_t entid, double* spntA, double* epntA) {
  BDG_TRACE(75770, "NSglbCrvStEt");
  return glbInq(bdg_trc, entid, Ask::kEnds, spntA, epntA);
}

int NSglbCrvMnMx(std::int32_t entid, double* minA, double* maxA) {
  BDG_TRACE(75771, "NSglbCrvMnMx");
  return glbInq(bdg_trc, entid, Ask::kCrvBox, minA, maxA);
}

int NSglbSrfMnMx(std::int32_t entid, double* minA, double* maxA) {
  BDG_TRACE(75772, "NSglbSrfMnMx");
  return glbInq(bdg_trc, entid, Ask::kSrfBox, minA, maxA);
}

int NSglbSrfNrm(std::int32_t entid, double* nrmA) {
  BDG_TRACE(75774, "NSglbSrfNrm");
  return glbInq(bdg_trc, entid, Ask::kNrm, nrmA, nullptr);
}
