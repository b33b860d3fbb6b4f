// Tabulated (320) and revolved (330) surfaces between their file form, in
// which the generating curve is an entity of its own, and their store
// form, in which the curve record follows the surface record.
#include <cstring>

#include "base/bdg.h"
#include "base/bm.h"
#include "entity/atr_internal.h"
#include "entity/nsatr.h"

namespace {

// A field range present in both forms.
struct Move {
  std::uint16_t foff;
  std::uint16_t soff;
  std::uint16_t len;
};

// Tabulated surface: type, curve number, CAD id, carried byte, box, then
// sweep vector, start point, length and srfnrm.
constexpr Move kTblMoves[] = {{0, 0, 12}, {12, 12, 1}, {16, 16, 48}, {64, 72, 80}};
// Surface of revolution: type, curve number, CAD id, box, revlv and the
// carried byte, then axis point, axis vector, angles and srfnrm. The pole
// reference (file 80, store 88) is handled on its own.
constexpr Move kRevMoves[] = {{0, 0, 12}, {32, 32, 48}, {84, 92, 2}, {88, 96, 88}};

constexpr std::uint32_t kTblFile = 168;
constexpr std::uint32_t kRevFile = 176;
constexpr std::uint32_t kTblStore = 176;
constexpr std::uint32_t kRevStore = 184;
constexpr std::uint32_t kPole = 256;
constexpr std::int64_t kLim = 0x7fffffff;

void PutU32(unsigned char* p, std::uint32_t v) { std::memcpy(p, &v, 4); }

std::uint32_t GetU32(const unsigned char* p) {
  std::uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}

int ZfSl(std::int32_t sftyp, std::uint32_t sfsiz, const void* sfdata, std::int32_t cvtyp,
         std::uint32_t cvsiz, const void* cvdata, std::uint32_t* sizeP, void** recP) {
  if (sftyp != NSATR_TBL && sftyp != NSATR_REV) return -1;
  const bool rev = sftyp == NSATR_REV;
  const unsigned char* sf = static_cast<const unsigned char*>(sfdata);
  if (sf == nullptr || sfsiz < (rev ? kRevFile : kTblFile)) return -1;
  const bool pole = rev && GetU32(sf + 80) != 0;
  if (pole && sfsiz < kRevFile + kPole) return -1;
  // The curve's stored form must be sound: relinking places the pole
  // information right behind the curve's last array.
  std::uint32_t nsize = 0;
  std::uint32_t ext = 0;
  if (!NSatrCrvKnd(cvtyp) || cvdata == nullptr ||
      NSatrWlkRsz(cvtyp, cvsiz, cvdata, &nsize, &ext) != 0) {
    return -1;
  }
  const std::uint32_t fix = rev ? kRevStore : kTblStore;
  const std::int64_t total = std::int64_t{fix} + cvsiz + (pole ? kPole : 0);
  if (total > kLim) return -999;
  unsigned char* out =
      static_cast<unsigned char*>(BmCAllocAry(75260, total, 1));
  if (out == nullptr) return -999;
  for (const Move& m : rev ? kRevMoves : kTblMoves) {
    std::memcpy(out + m.soff, sf + m.foff, m.len);
  }
  std::memcpy(out + (rev ? 80 : 64), &cvtyp, 4);
  std::memcpy(out + fix, cvdata, cvsiz);
  if (pole) {
    std::memcpy(out + fix + ext, sf + kRevFile, kPole);
    PutU32(out + 88, NSATR_SHEAD + fix + ext);
  }
  *sizeP = static_cast<std::uint32_t>(total);
  *recP = out;
  return 0;
}

int SlZf(const NSentRec* srf, std::int32_t* sftypP, std::uint32_t* sfsizP, void** sfrecP,
         std::int32_t* cvtypP, std::uint32_t* cvsizP, void** cvrecP, NSentRec* crv) {
  if (srf == nullptr || (srf->type != NSATR_TBL && srf->type != NSATR_REV) || srf->atrP == nullptr) {
    return -1;
  }
  const bool rev = srf->type == NSATR_REV;
  const NSatrTbl* tbl = static_cast<const NSatrTbl*>(srf->atrP);
  const NSatrRev* rv = static_cast<const NSatrRev*>(srf->atrP);
  crv->type = rev ? rv->crvtyp : tbl->crvtyp;
  crv->atrP = rev ? rv->crvP : tbl->crvP;
  std::uint32_t csize = 0;
  if (!NSatrCrvKnd(crv->type) || NSapiInqEntSz(crv, &csize) != 0) return -999;
  unsigned char st[kRevStore];
  NSatrEncFix(srf->type, srf->atrP, st);
  const bool pole = rev && rv->polP != nullptr;
  const std::uint32_t fsize = rev ? kRevFile + (pole ? kPole : 0) : kTblFile;
  unsigned char* out =
      static_cast<unsigned char*>(BmCAllocAry(75259, fsize, 1));
  if (out == nullptr) return -999;
  for (const Move& m : rev ? kRevMoves : kTblMoves) std::memcpy(out + m.foff, st + m.soff, m.len);
  if (pole) {
    std::memcpy(out + kRevFile, rv->polP, kPole);
    PutU32(out + 80, NSATR_SHEAD + kRevFile);
  }
  *sftypP = srf->type;
  *sfsizP = fsize;
  *sfrecP = out;
  *cvtypP = crv->type;
  *cvsizP = csize - NSATR_SHEAD;
  *cvrecP = crv->atrP;
  return 0;
}

}  // namespace

int NSapiChgZfSl(std::int32_t sftyp, std::uint32_t sfsiz, const void* sfdata,
                 std::int32_t cvtyp, std::uint32_t cvsiz, const void* cvdata,
                 std::uint32_t* sizeP, void** recP) {
  BDG_TRACE(75260, "NSapiChgZfSl");
  *sizeP = 0;
  *recP = nullptr;
  if (bdg_trc.snapping()) {
    BdgSnpVal("sftyp =", "%d", sftyp);
    BdgSnpVal("sfsiz =", "%d", static_cast<int>(sfsiz));
    BdgSnpVal("cvtyp =", "%d", cvtyp);
    BdgSnpVal("cvsiz =", "%d", static_cast<int>(cvsiz));
  }
  int stat = ZfSl(sftyp, sfsiz, sfdata, cvtyp, cvsiz, cvdata, sizeP, recP);
  if (bdg_trc.snapping()) BdgSnpVal("*sizeP =", "%d", static_cast<int>(*sizeP));
  return NSatrEnd(bdg_trc.snapping(), stat);
}

int NSapiChgSlZf(const NSentRec* srfSP, std::int32_t* sftypP, std::uint32_t* sfsizP,
                 void** sfrecP, std::int32_t* cvtypP, std::uint32_t* cvsizP,
                 void** cvrecP) {
  BDG_TRACE(75259, "NSapiChgSlZf");
  *sftypP = 0;
  *sfsizP = 0;
  *sfrecP = nullptr;
  *cvtypP = 0;
  *cvsizP = 0;
  *cvrecP = nullptr;
  NSentRec crv{};
  if (bdg_trc.snapping()) NSfigDmpEnt("srfSP(NSapiChgSlZf)", srfSP);
  int stat = SlZf(srfSP, sftypP, sfsizP, sfrecP, cvtypP, cvsizP, cvrecP, &crv);
  if (bdg_trc.snapping()) {
    NSfigDmpEnt("crvSP(NSfigChgSlZf)", &crv);
    BdgSnpVal("*sfsizP =", "%d", static_cast<int>(*sfsizP));
    BdgSnpVal("*cvsizP =", "%d", static_cast<int>(*cvsizP));
  }
  return NSatrEnd(bdg_trc.snapping(), stat);
}
