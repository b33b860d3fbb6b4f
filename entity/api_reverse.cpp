// Entity reversal: a record written in the opposite direction into a
// destination that NSapiAlcAraEt laid out for it. Curves run the other way,
// surfaces turn their front side, paths list their levels and points in the
// reverse order. Every field the record carries goes to the destination;
// the destination keeps only its own references.
#include <cstdio>
#include <cstring>

#include "base/bdg.h"
#include "entity/api_transform_internal.h"
#include "entity/atr_internal.h"
#include "entity/fig_dump_internal.h"
#include "entity/nsapi.h"
#include "entity/nsatr.h"

namespace {

void Neg(double* v) {
  for (int k = 0; k < 3; ++k) v[k] = -v[k];
}

void Swap3(double* a, double* b) {
  for (int k = 0; k < 3; ++k) {
    const double t = a[k];
    a[k] = b[k];
    b[k] = t;
  }
}

// Dumps of a member before and after, titled with the kind word.
void Dump(bool after, const char* word, std::int32_t type, const void* atr) {
  NSfigDmpKnd(after ? "反転後の" : "反転前の", word, type, atr);
}

// Copies the points of src in the reverse order; n points of w doubles.
void RevPts(const double* src, double* dst, std::int64_t n, std::int64_t w) {
  if (src == nullptr || dst == nullptr) return;
  for (std::int64_t i = 0; i < n; ++i) std::memcpy(dst + w * i, src + w * (n - 1 - i), w * 8);
}

// Size of the fixed part of a generating-curve record of a kind; 0 for
// another kind.
std::size_t CurveFix(std::int32_t kind) {
  switch (kind) {
    case NSATR_LIN: return sizeof(NSatrLin);
    case NSATR_CRC: return sizeof(NSatrCrc);
    case NSATR_CARC: return sizeof(NSatrCArc);
    case NSATR_ELP: return sizeof(NSatrElp);
    case NSATR_EARC: return sizeof(NSatrEArc);
    case NSATR_FCRV: return sizeof(NSatrFCrv);
    default: return 0;
  }
}

// Copies a generating curve with its arrays into the destination's curve,
// whose references stay its own.
void CopyCurve(std::int32_t kind, const void* src, void* dst) {
  if (src == nullptr || dst == nullptr) return;
  if (kind != NSATR_FCRV) {
    std::memcpy(dst, src, CurveFix(kind));
    return;
  }
  const auto* s = static_cast<const NSatrFCrv*>(src);
  auto* d = static_cast<NSatrFCrv*>(dst);
  double* brk = d->brkP;
  double* cp = d->cpP;
  std::int32_t* mul = d->mulP;
  *d = *s;
  d->brkP = brk;
  d->cpP = cp;
  d->mulP = mul;
  const std::int64_t nb = static_cast<std::int64_t>(s->numseg) + 1;
  const std::int64_t w = s->urat == 1 ? 4 : 3;
  if (s->brkP != nullptr && brk != nullptr) std::memcpy(brk, s->brkP, nb * 8);
  if (s->cpP != nullptr && cp != nullptr) std::memcpy(cp, s->cpP, s->numcp * w * 8);
  if (s->multi == 0 && s->mulP != nullptr && mul != nullptr) std::memcpy(mul, s->mulP, nb * 4);
}

// A member called with untyped records.
template <class T>
int Call(int (*member)(const T*, T*), const void* s, void* d) {
  return member(static_cast<const T*>(s), static_cast<T*>(d));
}

// The curve members of a generating curve.
int RvrCurve(std::int32_t kind, const void* s, void* d) {
  if (s == nullptr || d == nullptr) return -2;
  switch (kind) {
    case NSATR_LIN: return Call(NSapiRvrLin, s, d);
    case NSATR_CRC: return Call(NSapiRvrCrc, s, d);
    case NSATR_CARC: return Call(NSapiRvrCArc, s, d);
    case NSATR_ELP: return Call(NSapiRvrElp, s, d);
    case NSATR_EARC: return Call(NSapiRvrEArc, s, d);
    case NSATR_FCRV: return Call(NSapiRvrFCrv, s, d);
    default: return -2;
  }
}

void CopyPole(const NSatrPolIf* s, NSatrPolIf* d) {
  if (s != nullptr && d != nullptr) std::memcpy(d, s, sizeof *d);
}

// Tool paths: levels in the reverse order. Each destination level takes
// the id room laid out for the source level it receives.
int RvrPath(std::int32_t type, const NScmnfPath* s, NScmnfPath* d, const char* word) {
  if (s->type != type) return -2;
  Dump(false, word, type, s);
  NSatrTlSys* tls = d->tlsP;
  NScmnfPthLvl* lvl = d->lvlP;
  *d = *s;
  d->tlsP = tls;
  d->lvlP = lvl;
  if (s->tlsP != nullptr && tls != nullptr) {
    const NSatrTlSys* st = s->tlsP;
    std::int32_t* lists[4] = {tls->tlupP, tls->hldP, tls->atcP, tls->qulP};
    *tls = *st;
    tls->tlupP = lists[0];
    tls->hldP = lists[1];
    tls->atcP = lists[2];
    tls->qulP = lists[3];
    const struct {
      const std::int32_t* from;
      std::int32_t* to;
      std::int32_t n;
    } ids[4] = {{st->tlupP, lists[0], st->numtlup},
                {st->hldP, lists[1], st->numhld},
                {st->atcP, lists[2], st->numatc},
                {st->qulP, lists[3], st->numqul}};
    for (const auto& l : ids) {
      if (l.from != nullptr && l.to != nullptr && l.n > 0) std::memcpy(l.to, l.from, l.n * 4);
    }
  }
  if (s->lvlP != nullptr && lvl != nullptr && s->numlevel > 0) {
    const std::int32_t n = s->numlevel;
    // The rooms of the destination's levels, laid out in source order.
    for (std::int32_t i = 0; i < n / 2; ++i) {
      std::int32_t* t = lvl[i].idP;
      lvl[i].idP = lvl[n - 1 - i].idP;
      lvl[n - 1 - i].idP = t;
    }
    for (std::int32_t i = 0; i < n; ++i) {
      const NScmnfPthLvl* from = &s->lvlP[n - 1 - i];
      std::int32_t* room = lvl[i].idP;
      lvl[i] = *from;
      lvl[i].idP = room;
      if (from->idP != nullptr && room != nullptr && from->numpath > 0) {
        std::memcpy(room, from->idP, static_cast<std::size_t>(from->numpath) * 4);
      }
    }
  }
  Dump(true, word, type, d);
  return 0;
}

int RvrElt(std::int32_t type, const NScmnfEltPath* s, NScmnfEltPath* d, const char* word) {
  if (s->type != type) return -2;
  Dump(false, word, type, s);
  NScmnfPPt* pts = d->clpP;
  *d = *s;
  d->clpP = pts;
  const std::int64_t w = type == NSATR_ELTPATH5D ? sizeof(NScmnfPPt5) : sizeof(NScmnfPPt);
  const auto* from = reinterpret_cast<const unsigned char*>(s->clpP);
  auto* to = reinterpret_cast<unsigned char*>(pts);
  for (std::int64_t i = 0; from != nullptr && to != nullptr && i < s->numclp; ++i) {
    std::memcpy(to + w * i, from + w * (s->numclp - 1 - i), w);
  }
  Neg(d->arcnrm);
  Dump(true, word, type, d);
  return 0;
}

}  // namespace

bool NSapiRvrHas(std::int32_t type) {
  switch (type) {
    case NSATR_POINT: case NSATR_PLYLN: case NSATR_LIN: case NSATR_HIFLN: case NSATR_INFLN:
    case NSATR_CRC: case NSATR_CARC: case NSATR_ELP: case NSATR_EARC: case NSATR_FCRV:
    case NSATR_PLN: case NSATR_INFPN: case NSATR_TBL: case NSATR_REV: case NSATR_CYL:
    case NSATR_CONE: case NSATR_SPH: case NSATR_FSRF: case NSATR_PATH3D: case NSATR_ELTPATH3D:
    case NSATR_PATH5D: case NSATR_ELTPATH5D: case NSATR_HLD:
      return true;
    default:
      return false;
  }
}

int NSapiRvrPolIf(const NSatrPolIf* src, int mode, NSatrPolIf* dst) {
  if (NSfigDmpOn()) NSfigDmpPolIf("反転前の縮退情報", src);
  *dst = *src;
  if (mode == 4) {
    dst->poleu = src->polev;
    dst->polev = src->poleu;
    dst->usnflg = src->vsnflg;
    dst->uenflg = src->venflg;
    dst->vsnflg = src->usnflg;
    dst->venflg = src->uenflg;
    dst->uspar = src->vspar;
    dst->uepar = src->vepar;
    dst->vspar = src->uspar;
    dst->vepar = src->uepar;
    std::memcpy(dst->uspnt, src->vspnt, 24);
    std::memcpy(dst->uepnt, src->vepnt, 24);
    std::memcpy(dst->vspnt, src->uspnt, 24);
    std::memcpy(dst->vepnt, src->uepnt, 24);
    std::memcpy(dst->usnrm, src->vsnrm, 24);
    std::memcpy(dst->uenrm, src->venrm, 24);
    std::memcpy(dst->vsnrm, src->usnrm, 24);
    std::memcpy(dst->venrm, src->uenrm, 24);
  }
  if (NSfigDmpOn()) NSfigDmpPolIf("反転後の縮退情報", dst);
  return 0;
}

int NSapiRvrPoint(const NSatrPoint* src, NSatrPoint* dst) {
  if (src->type != NSATR_POINT) return -2;
  Dump(false, "点", NSATR_POINT, src);
  double* pts = dst->pntP;
  *dst = *src;
  dst->pntP = pts;
  RevPts(src->pntP, pts, src->nump, 3);
  Dump(true, "点", NSATR_POINT, dst);
  return 0;
}

int NSapiRvrPlyLn(const NSatrPlyLn* src, NSatrPlyLn* dst) {
  if (src->type != NSATR_PLYLN) return -2;
  Dump(false, "折れ線", NSATR_PLYLN, src);
  double* pts = dst->pntP;
  *dst = *src;
  dst->pntP = pts;
  RevPts(src->pntP, pts, src->nump, 3);
  Dump(true, "折れ線", NSATR_PLYLN, dst);
  return 0;
}

int NSapiRvrLin(const NSatrLin* src, NSatrLin* dst) {
  if (src->type != NSATR_LIN) return -2;
  Dump(false, "線分", NSATR_LIN, src);
  *dst = *src;
  Swap3(dst->spnt, dst->epnt);
  Dump(true, "線分", NSATR_LIN, dst);
  return 0;
}

int NSapiRvrHifLn(const NSatrHifLn* src, NSatrHifLn* dst) {
  if (src->type != NSATR_HIFLN) return -2;
  Dump(false, "半無限直線", NSATR_HIFLN, src);
  *dst = *src;
  Neg(dst->vec);
  Dump(true, "半無限直線", NSATR_HIFLN, dst);
  return 0;
}

int NSapiRvrInfLn(const NSatrInfLn* src, NSatrInfLn* dst) {
  if (src->type != NSATR_INFLN) return -2;
  Dump(false, "無限直線", NSATR_INFLN, src);
  *dst = *src;
  Neg(dst->vec);
  Dump(true, "無限直線", NSATR_INFLN, dst);
  return 0;
}

int NSapiRvrCrc(const NSatrCrc* src, NSatrCrc* dst) {
  if (src->type != NSATR_CRC) return -2;
  Dump(false, "円", NSATR_CRC, src);
  *dst = *src;
  Neg(dst->nrm);
  Dump(true, "円", NSATR_CRC, dst);
  return 0;
}

int NSapiRvrCArc(const NSatrCArc* src, NSatrCArc* dst) {
  if (src->type != NSATR_CARC) return -2;
  Dump(false, "円弧", NSATR_CARC, src);
  *dst = *src;
  Neg(dst->nrm);
  Swap3(dst->spnt, dst->epnt);
  Dump(true, "円弧", NSATR_CARC, dst);
  return 0;
}

int NSapiRvrElp(const NSatrElp* src, NSatrElp* dst) {
  if (src->type != NSATR_ELP) return -2;
  Dump(false, "楕円", NSATR_ELP, src);
  *dst = *src;
  Neg(dst->nrm);
  Dump(true, "楕円", NSATR_ELP, dst);
  return 0;
}

int NSapiRvrEArc(const NSatrEArc* src, NSatrEArc* dst) {
  if (src->type != NSATR_EARC) return -2;
  Dump(false, "楕円弧", NSATR_EARC, src);
  *dst = *src;
  Neg(dst->nrm);
  Swap3(dst->spnt, dst->epnt);
  Dump(true, "楕円弧", NSATR_EARC, dst);
  return 0;
}

int NSapiRvrFCrv(const NSatrFCrv* src, NSatrFCrv* dst) {
  if (src->type != NSATR_FCRV || (src->urat != 1 && src->urat != 2)) return -2;
  Dump(false, "自由曲線", NSATR_FCRV, src);
  double* brk = dst->brkP;
  double* cp = dst->cpP;
  std::int32_t* mul = dst->mulP;
  *dst = *src;
  dst->brkP = brk;
  dst->cpP = cp;
  dst->mulP = mul;
  const std::int32_t n = src->numseg;
  // Segment lengths in the reverse order over the same range.
  if (src->brkP != nullptr && brk != nullptr && n >= 0) {
    brk[0] = src->brkP[0];
    for (std::int32_t k = 1; k <= n; ++k) {
      brk[k] = brk[k - 1] + (src->brkP[n - k + 1] - src->brkP[n - k]);
    }
  }
  RevPts(src->cpP, cp, src->numcp, src->urat == 1 ? 4 : 3);
  if (src->multi == 0 && src->mulP != nullptr && mul != nullptr) {
    for (std::int32_t i = 0; i <= n; ++i) mul[i] = src->mulP[n - i];
  }
  Swap3(dst->spnt, dst->epnt);
  Dump(true, "自由曲線", NSATR_FCRV, dst);
  return 0;
}

int NSapiRvrPln(const NSatrPln* src, NSatrPln* dst) {
  if (src->type != NSATR_PLN) return -2;
  Dump(false, "有限平面", NSATR_PLN, src);
  *dst = *src;
  Neg(dst->nrm);
  Neg(dst->srfnrm);
  Dump(true, "有限平面", NSATR_PLN, dst);
  return 0;
}

int NSapiRvrInfPn(const NSatrInfPn* src, NSatrInfPn* dst) {
  if (src->type != NSATR_INFPN) return -2;
  Dump(false, "無限平面", NSATR_INFPN, src);
  *dst = *src;
  Neg(dst->nrm);
  Neg(dst->srfnrm);
  Dump(true, "無限平面", NSATR_INFPN, dst);
  return 0;
}

int NSapiRvrTbl(const NSatrTbl* src, NSatrTbl* dst) {
  if (src->type != NSATR_TBL) return -2;
  if (CurveFix(src->crvtyp) == 0) return -2;
  Dump(false, "掃引面", NSATR_TBL, src);
  void* crv = dst->crvP;
  *dst = *src;
  dst->crvP = crv;
  Neg(dst->srfnrm);
  int rc = RvrCurve(src->crvtyp, src->crvP, crv);
  if (rc != 0) return rc;
  Dump(true, "掃引面", NSATR_TBL, dst);
  return 0;
}

int NSapiRvrRev(const NSatrRev* src, NSatrRev* dst) {
  if (src->type != NSATR_REV) return -2;
  if ((src->revlv != 1 && src->revlv != 2) || CurveFix(src->crvtyp) == 0) return -2;
  Dump(false, "回転面", NSATR_REV, src);
  void* crv = dst->crvP;
  NSatrPolIf* pol = dst->polP;
  *dst = *src;
  dst->crvP = crv;
  dst->polP = pol;
  dst->revlv = src->revlv == 1 ? 2 : 1;
  Neg(dst->srfnrm);
  CopyCurve(src->crvtyp, src->crvP, crv);
  CopyPole(src->polP, pol);
  Dump(true, "回転面", NSATR_REV, dst);
  return 0;
}

int NSapiRvrCyl(const NSatrCyl* src, NSatrCyl* dst) {
  if (src->type != NSATR_CYL) return -2;
  Dump(false, "円柱面", NSATR_CYL, src);
  *dst = *src;
  if (src->revlv == 1 || src->revlv == 2) dst->revlv = src->revlv == 1 ? 2 : 1;
  Neg(dst->srfnrm);
  Dump(true, "円柱面", NSATR_CYL, dst);
  return 0;
}

int NSapiRvrCone(const NSatrCone* src, NSatrCone* dst) {
  if (src->type != NSATR_CONE) return -2;
  Dump(false, "円錐面", NSATR_CONE, src);
  NSatrPolIf* pol = dst->polP;
  *dst = *src;
  dst->polP = pol;
  dst->revlv = src->revlv == 1 ? 2 : 1;
  Neg(dst->srfnrm);
  CopyPole(src->polP, pol);
  Dump(true, "円錐面", NSATR_CONE, dst);
  return 0;
}

int NSapiRvrSph(const NSatrSph* src, NSatrSph* dst) {
  if (src->type != NSATR_SPH || (src->revlv != 1 && src->revlv != 2)) return -2;
  Dump(false, "球面", NSATR_SPH, src);
  NSatrPolIf* pol = dst->polP;
  *dst = *src;
  dst->polP = pol;
  dst->revlv = src->revlv == 1 ? 2 : 1;
  Neg(dst->srfnrm);
  CopyPole(src->polP, pol);
  Dump(true, "球面", NSATR_SPH, dst);
  return 0;
}

int NSapiRvrFSrf(const NSatrFSrf* src, NSatrFSrf* dst) {
  // The width of a control point follows urat; a surface rational in one
  // direction only would change it when u and v are exchanged.
  if (src->type != NSATR_FSRF || (src->urat == 1) != (src->vrat == 1)) return -2;
  Dump(false, "自由曲面", NSATR_FSRF, src);
  // The destination's rooms, laid out for the source's counts.
  double* ubrk = dst->ubrkP;
  double* vbrk = dst->vbrkP;
  double* cp = dst->cpP;
  std::int32_t* umul = dst->umulP;
  std::int32_t* vmul = dst->vmulP;
  NSatrPolIf* pol = dst->polP;
  *dst = *src;
  dst->udgr = src->vdgr;
  dst->vdgr = src->udgr;
  dst->unumcp = src->vnumcp;
  dst->vnumcp = src->unumcp;
  dst->unumseg = src->vnumseg;
  dst->vnumseg = src->unumseg;
  dst->urat = src->vrat;
  dst->vrat = src->urat;
  dst->uform = src->vform;
  dst->vform = src->uform;
  dst->umulti = src->vmulti;
  dst->vmulti = src->umulti;
  // Each array takes the room sized for its new count.
  dst->ubrkP = vbrk;
  dst->vbrkP = ubrk;
  dst->umulP = dst->umulti == 0 ? vmul : nullptr;
  dst->vmulP = dst->vmulti == 0 ? umul : nullptr;
  dst->cpP = cp;
  dst->polP = pol;
  const std::int64_t nu = static_cast<std::int64_t>(src->unumseg) + 1;
  const std::int64_t nv = static_cast<std::int64_t>(src->vnumseg) + 1;
  if (src->vbrkP != nullptr && dst->ubrkP != nullptr) std::memcpy(dst->ubrkP, src->vbrkP, nv * 8);
  if (src->ubrkP != nullptr && dst->vbrkP != nullptr) std::memcpy(dst->vbrkP, src->ubrkP, nu * 8);
  if (dst->umulP != nullptr && src->vmulP != nullptr) std::memcpy(dst->umulP, src->vmulP, nv * 4);
  if (dst->vmulP != nullptr && src->umulP != nullptr) std::memcpy(dst->vmulP, src->umulP, nu * 4);
  // The net transposed.
  const std::int64_t w = src->urat == 1 ? 4 : 3;
  for (std::int64_t u = 0; src->cpP != nullptr && cp != nullptr && u < src->unumcp; ++u) {
    for (std::int64_t v = 0; v < src->vnumcp; ++v) {
      std::memcpy(cp + w * (u * src->vnumcp + v), src->cpP + w * (v * src->unumcp + u), w * 8);
    }
  }
  if (src->polP != nullptr && pol != nullptr && NSapiRvrPolIf(src->polP, 4, pol) != 0) return -3;
  Neg(dst->srfnrm);
  if (dst->carry85[1] != 0 && (dst->carry85[2] == 1 || dst->carry85[2] == 2)) {
    dst->carry85[2] = dst->carry85[2] == 1 ? 2 : 1;
  }
  Dump(true, "自由曲面", NSATR_FSRF, dst);
  return 0;
}

int NSapiRvrP3d(const NScmnfPath* src, NScmnfPath* dst) {
  return RvrPath(NSATR_PATH3D, src, dst, "３軸経路");
}
int NSapiRvrP5d(const NScmnfPath* src, NScmnfPath* dst) {
  return RvrPath(NSATR_PATH5D, src, dst, "５軸経路");
}
int NSapiRvrEP3d(const NScmnfEltPath* src, NScmnfEltPath* dst) {
  return RvrElt(NSATR_ELTPATH3D, src, dst, "３軸基本経路");
}
int NSapiRvrEP5d(const NScmnfEltPath* src, NScmnfEltPath* dst) {
  return RvrElt(NSATR_ELTPATH5D, src, dst, "５軸基本経路");
}

int NSapiRvrHld(const NSatrHld* src, NSatrHld* dst) {
  if (src->type != NSATR_HLD) return -2;
  Dump(false, "ホルダ", NSATR_HLD, src);
  *dst = *src;
  Neg(dst->bpos);
  Neg(dst->xvec);
  Neg(dst->yvec);
  Neg(dst->zvec);
  Dump(true, "ホルダ", NSATR_HLD, dst);
  return 0;
}

int NSapiReverse(const NSentRec* src, NSentRec* dst) {
  if (NSfigDmpOn()) NSfigDmpEnt("反転前の要素", src);
  int rc = 0;
  if (!NSapiStarted()) {
    rc = -1;
  } else {
    const void* s = src->atrP;
    void* d = dst->atrP;
    switch (src->type) {
      case NSATR_POINT: rc = Call(NSapiRvrPoint, s, d); break;
      case NSATR_PLYLN: rc = Call(NSapiRvrPlyLn, s, d); break;
      case NSATR_HIFLN: rc = Call(NSapiRvrHifLn, s, d); break;
      case NSATR_INFLN: rc = Call(NSapiRvrInfLn, s, d); break;
      case NSATR_LIN: case NSATR_CRC: case NSATR_CARC:
      case NSATR_ELP: case NSATR_EARC: case NSATR_FCRV:
        rc = RvrCurve(src->type, s, d);
        break;
      case NSATR_PLN: rc = Call(NSapiRvrPln, s, d); break;
      case NSATR_INFPN: rc = Call(NSapiRvrInfPn, s, d); break;
      case NSATR_TBL: rc = Call(NSapiRvrTbl, s, d); break;
      case NSATR_REV: rc = Call(NSapiRvrRev, s, d); break;
      case NSATR_CYL: rc = Call(NSapiRvrCyl, s, d); break;
      case NSATR_CONE: rc = Call(NSapiRvrCone, s, d); break;
      case NSATR_SPH: rc = Call(NSapiRvrSph, s, d); break;
      case NSATR_FSRF: rc = Call(NSapiRvrFSrf, s, d); break;
      case NSATR_PATH3D: rc = Call(NSapiRvrP3d, s, d); break;
      case NSATR_ELTPATH3D: rc = Call(NSapiRvrEP3d, s, d); break;
      case NSATR_PATH5D: rc = Call(NSapiRvrP5d, s, d); break;
      case NSATR_ELTPATH5D: rc = Call(NSapiRvrEP5d, s, d); break;
      case NSATR_HLD: rc = Call(NSapiRvrHld, s, d); break;
      default: break;
    }
    if (rc == 0) dst->type = src->type;
  }
  if (NSfigDmpOn()) BdgSnpVal(" stat = ", "%d", rc);
  return rc;
}
