// Output path records: the element paths and paths of the path output file,
// made from the ordered element paths of the polyline store. The 3- and
// 5-axis forms are twins over their point record.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "base/bm.h"
#include "common/nscmn.h"
#include "common/path_records_internal.h"
#include "entity/nsapi.h"
#include "entity/nsatr.h"
#include "run/nskvn_run.h"
#include "store/nsplb.h"

namespace {

constexpr double kBig = std::numeric_limits<double>::max();
constexpr double kTiny = 1e-14;

std::uint32_t nib(std::uint32_t v, int shift) { return (v & 0xFu) << shift; }

// Attribute word 1 of an output point from the flags of its source point.
std::uint32_t atrWord1(const NSplbfPlyLPnt& p) {
  std::uint32_t w = 0;
  w |= nib(p.cutflg == 1 ? 1 : 0, 28);
  w |= nib(p.figtyp >= 2 && p.figtyp <= 4 ? p.figtyp - 1u : 0, 24);
  w |= nib(p.arcdir == 1 ? 1 : 0, 20);
  w |= nib(p.movtyp == 1 || p.movtyp == 2 ? 1 : 0, 16);
  w |= nib(p.extflgA[0] == 1 ? 1 : 0, 12);
  return w;
}

// Attribute word 2; the travel direction only in 5-axis points.
std::uint32_t atrWord2(const NSplbfPlyLPnt& p, bool five) {
  const std::uint8_t* e = p.extflgA;
  std::uint32_t w = 0;
  w |= nib(e[1] >= 1 && e[1] <= 3 ? e[1] : 0, 28);
  w |= nib(e[2] >= 1 && e[2] <= 8 ? e[2] : 0, 24);
  w |= nib(e[3] == 1 ? 1 : 0, 20);
  w |= nib(e[4] != 0 ? 1 : 0, 16);
  w |= nib(e[5] == 1 || e[5] == 2 ? e[5] : 0, 12);
  w |= nib(e[6] == 1 ? 1 : 0, 8);
  if (five) w |= nib(p.auxflg >= 1 && p.auxflg <= 4 ? p.auxflg : 0, 4);
  return w;
}

std::int32_t asI32(std::uint32_t w) { return static_cast<std::int32_t>(w); }

bool cutKind1(std::int32_t atr1) { return (static_cast<std::uint32_t>(atr1) >> 28) == 1; }

template <class P>
double gap(const P& a, const P& b) {
  const double dx = b.pnt[0] - a.pnt[0];
  const double dy = b.pnt[1] - a.pnt[1];
  const double dz = b.pnt[2] - a.pnt[2];
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

template <class P>
P* newPts(std::int32_t uid, std::int64_t n, bool zero) {
  const std::int64_t bytes = n * static_cast<std::int64_t>(sizeof(P));
  if (n < 1 || bytes > std::numeric_limits<std::int32_t>::max()) return nullptr;
  const auto b = static_cast<std::int32_t>(bytes);
  return static_cast<P*>(zero ? BmCAllocArea(uid, b) : BmAllocArea(uid, b));
}

// Thinning by the minimum pitch (shared by both point forms).
template <class P>
int delPts(std::int32_t uid, double minPch, int* numP, P** pntAP) {
  const int n = *numP;
  if (minPch < kTiny || n == 2 || n < 1 || *pntAP == nullptr) return 0;
  const P* src = *pntAP;
  P* dst = newPts<P>(uid, n, false);
  if (dst == nullptr) return -1;
  int m = 0;
  dst[m++] = src[0];
  for (int i = 1; i < n; ++i) {
    const P& kept = dst[m - 1];
    const bool keep = i == n - 1 || (cutKind1(src[i].atr1) && cutKind1(kept.atr1)) ||
                      gap(kept, src[i]) >= minPch;
    if (keep) dst[m++] = src[i];
  }
  BmFreeArea(*pntAP);
  *pntAP = dst;
  *numP = m;
  return 0;
}

// The posture of a point put in t of the way from a to b: a 3-axis point
// has none; a 5-axis one turns evenly with the move, the two postures
// blended and made unit again, as the posture of a straight move turns.
// Opposed postures give no blend: the point keeps a's.
void blendAxis(const NScmnfPPt&, const NScmnfPPt&, double, NScmnfPPt*) {}

void blendAxis(const NScmnfPPt5& a, const NScmnfPPt5& b, double t, NScmnfPPt5* q) {
  double d[3];
  double len = 0.0;
  for (int c = 0; c < 3; ++c) {
    d[c] = a.tdir[c] + t * (b.tdir[c] - a.tdir[c]);
    len += d[c] * d[c];
  }
  len = std::sqrt(len);
  if (!(len > 1e-9)) return;
  for (int c = 0; c < 3; ++c) q->tdir[c] = d[c] / len;
}

// Insertion by the maximum pitch: after point i, k = floor(d / maxPch)
// copies of it moved j / (k + 1) of the way to point i + 1 when d > maxPch,
// their postures turned as far.
template <class P>
int addPts(std::int32_t uid, double maxPch, int* numP, P** pntAP) {
  const int n = *numP;
  if (maxPch < kTiny || n < 2 || *pntAP == nullptr) return 0;
  const P* src = *pntAP;
  auto inserts = [&](int i) -> std::int64_t {
    const double d = gap(src[i], src[i + 1]);
    if (!(d > maxPch)) return 0;
    const double k = std::floor(d / maxPch);
    return k > 1e9 ? -1 : static_cast<std::int64_t>(k);
  };
  std::int64_t total = n;
  for (int i = 0; i + 1 < n; ++i) {
    const std::int64_t k = inserts(i);
    if (k < 0) return -2;
    total += k;
    if (total > std::numeric_limits<std::int32_t>::max() / static_cast<std::int64_t>(sizeof(P))) {
      return -2;
    }
  }
  P* dst = newPts<P>(uid, total, false);
  if (dst == nullptr) return -2;
  std::int64_t m = 0;
  for (int i = 0; i < n; ++i) {
    dst[m++] = src[i];
    if (i + 1 == n) break;
    const std::int64_t k = inserts(i);
    for (std::int64_t j = 1; j <= k; ++j) {
      P q = src[i];
      const double t = static_cast<double>(j) / static_cast<double>(k + 1);
      for (int c = 0; c < 3; ++c) q.pnt[c] = src[i].pnt[c] + t * (src[i + 1].pnt[c] - src[i].pnt[c]);
      blendAxis(src[i], src[i + 1], t, &q);
      dst[m++] = q;
    }
  }
  BmFreeArea(*pntAP);
  *pntAP = dst;
  *numP = static_cast<int>(m);
  return 0;
}

// Lowering of z when the tool position is the cutting end.
double tipOffset() {
  const NSkvnfCalCnd* cal = NSkvnxPrmSet.calCndSP;
  if (cal == nullptr || cal->toolSetSP == nullptr || cal->toolSetSP->posKnd != 2) return 0.0;
  const NSatrTool* tool = cal->toolSetSP->toolSP;
  if (tool == nullptr) return 0.0;
  if (tool->tltyp == 1) return tool->diamet * 0.5;
  if (tool->tltyp == 4) return tool->toprad;
  return 0.0;
}

void fillPnt(const NSplbfPlyLPnt& s, double dz, NScmnfPPt* d) {
  d->atr1 = asI32(atrWord1(s));
  d->atr2 = asI32(atrWord2(s, false));
  d->pnt[0] = s.cpntA[0];
  d->pnt[1] = s.cpntA[1];
  d->pnt[2] = s.cpntA[2] - dz;
}

void fillPnt(const NSplbfPlyLPnt& s, double dz, NScmnfPPt5* d) {
  d->atr1 = asI32(atrWord1(s));
  d->atr2 = asI32(atrWord2(s, true));
  d->pnt[0] = s.cpntA[0];
  d->pnt[1] = s.cpntA[1];
  d->pnt[2] = s.cpntA[2] - dz;
  std::memcpy(d->tdir, s.tpntA, sizeof d->tdir);
}

// The element fields of the record (the points, box and count aside).
void fillElt(const NSplbfEltPPts& e, bool five, NScmnfEltPath* r) {
  r->type = five ? NSATR_ELTPATH5D : NSATR_ELTPATH3D;
  r->interfere = e.itfflg == 1 ? 1 : 2;
  r->fhosei = e.hosflg >= 1 && e.hosflg <= 4 ? static_cast<std::uint8_t>(e.hosflg + 1) : 1;
  switch (e.movtyp) {
    case 1: r->pathtype = 2; break;
    case 2: r->pathtype = 3; break;
    case 4: r->pathtype = 5; break;
    case 5: r->pathtype = 4; break;
    case 6: r->pathtype = 6; break;
    case 7: r->pathtype = 7; break;
    default: r->pathtype = 1; break;
  }
  r->pthflg[0] = e.opnflg == 1 ? 1 : 0;
  r->pthflg[1] = e.fedflg == 2 ? 2 : 1;
  r->pthflg[2] = e.outflg >= 1 && e.outflg <= 3 ? e.outflg : 0;
  r->pthflg[3] = e.pthtyp == 1 || e.pthtyp == 2 ? e.pthtyp : 0;
  r->pathtype2 = e.pathtype2 >= 1 && e.pathtype2 <= 10 ? e.pathtype2 : 0;
  r->prsconnect = e.prsconnect == 1 ? 1 : 0;
  r->reladr = e.reladr;
  r->offset = e.hosval;
  const NSkvnfCalCnd* cal = NSkvnxPrmSet.calCndSP;
  if (cal != nullptr && cal->toolSetSP != nullptr) {
    std::memcpy(r->arcnrm, cal->toolSetSP->vecA, sizeof r->arcnrm);
  }
  r->pthval = e.outval;
  r->color = 0;
  r->pathno = e.typnum;
}

template <class P>
P*& ptsOf(NScmnfEltPath* r);
template <>
NScmnfPPt*& ptsOf<NScmnfPPt>(NScmnfEltPath* r) { return r->clpP; }
template <>
NScmnfPPt5*& ptsOf<NScmnfPPt5>(NScmnfEltPath* r) { return r->clp5P; }

template <class P>
int creEP(std::int32_t uid, int (*del)(double, int*, P**), int (*add)(double, int*, P**),
          NSplbfEltPPts* elt, double minPch, double maxPch, NScmnfEltPath* out) {
  constexpr bool five = sizeof(P) == sizeof(NScmnfPPt5);
  if (out == nullptr) return -1;
  std::memset(out, 0, sizeof *out);
  if (elt == nullptr || elt->numPnt < 1 || elt->pntsSP == nullptr) return -1;
  int n = elt->numPnt;
  P* pts = newPts<P>(uid, n, true);
  if (pts == nullptr) return -1;
  const double dz = tipOffset();
  for (int i = 0; i < n; ++i) {
    const int from = elt->pntdir == 2 ? n - 1 - i : i;
    fillPnt(elt->pntsSP[from], dz, &pts[i]);
  }
  if (del(minPch, &n, &pts) != 0) {
    BmFreeArea(pts);
    return -2;
  }
  if (add(maxPch, &n, &pts) != 0) {
    BmFreeArea(pts);
    return -3;
  }
  double box[6] = {kBig, -kBig, kBig, -kBig, kBig, -kBig};
  for (int i = 0; i < n; ++i) {
    for (int c = 0; c < 3; ++c) {
      box[2 * c] = std::fmin(box[2 * c], pts[i].pnt[c]);
      box[2 * c + 1] = std::fmax(box[2 * c + 1], pts[i].pnt[c]);
    }
  }
  fillElt(*elt, five, out);
  out->numclp = n;
  std::memcpy(out->MINMAX, box, sizeof box);
  ptsOf<P>(out) = pts;
  if (NSkvnxPrmSet.runStsSP != nullptr) NSkvnxPrmSet.runStsSP->pntNum += n;
  return 0;
}

int crePh(std::int32_t uid, bool five, int numLvl, NScmnfPthLvl* lvlA, const double* boxA,
          NScmnfPath* out) {
  if (out == nullptr) return -2;
  std::memset(out, 0, sizeof *out);
  auto* tls = static_cast<NSatrTlSys*>(BmCAllocArea(uid, sizeof(NSatrTlSys)));
  if (tls == nullptr) return -2;
  NSkvnfCalCnd* cal = NSkvnxPrmSet.calCndSP;
  NSprmfTool* ts = cal != nullptr ? cal->toolSetSP : nullptr;
  NSentRec rec{};
  rec.type = NSATR_TOOL;
  rec.atrP = ts != nullptr ? ts->toolSP : nullptr;
  std::int32_t toolId = 0;
  if (rec.atrP == nullptr || NSapiPutNce(nullptr, &rec, &toolId) != 0) {
    BmFreeArea(tls);
    return -3;
  }
  tls->toolid = toolId;
  std::int32_t numpath = 0;
  for (int i = 0; i < numLvl && lvlA != nullptr; ++i) numpath += lvlA[i].numpath;
  out->type = five ? NSATR_PATH5D : NSATR_PATH3D;
  out->tlsP = tls;
  if (boxA != nullptr) std::memcpy(out->MINMAX, boxA, sizeof out->MINMAX);
  out->numpath = numpath;
  out->numlevel = numLvl;
  out->interfere = 2;
  out->tvtyp = 5;
  out->tlpos = ts->posKnd;
  out->lvlP = lvlA;
  out->tlaxis[2] = 1.0;
  out->cuttol = cal->tol;
  out->thick = cal->thick;
  out->tllng = 0.0;
  out->linpch[0] = cal->lineMin;
  out->linpch[1] = cal->lineMax;
  // No setting gives the arc-interpolation pitch; the file gets a defined 0.
  out->arcoch = 0.0;
  out->pathtype = 0;
  out->areano = 0;
  ts->vecKnd = 5;
  ts->vecA[0] = 0.0;
  ts->vecA[1] = 0.0;
  ts->vecA[2] = 1.0;
  if (NSkvnxPrmSet.runStsSP != nullptr) NSkvnxPrmSet.runStsSP->eltNum = numpath;
  return 0;
}

}  // namespace

int NScmnDelPPt(double linPchMin, int* numP, NScmnfPPt** pntAP) {
  BDG_TRACE(BDG_ID_NScmnDelPPt, "NScmnDelPPt");
  return delPts(bdg_trc.id(), linPchMin, numP, pntAP);
}

int NScmnDelPPt5(double linPchMin, int* numP, NScmnfPPt5** pntAP) {
  BDG_TRACE(BDG_ID_NScmnDelPPt5, "NScmnDelPPt5");
  return delPts(bdg_trc.id(), linPchMin, numP, pntAP);
}

int NScmnAddPPt(double linPchMax, int* numP, NScmnfPPt** pntAP) {
  BDG_TRACE(BDG_ID_NScmnAddPPt, "NScmnAddPPt");
  return addPts(bdg_trc.id(), linPchMax, numP, pntAP);
}

int NScmnAddPPt5(double linPchMax, int* numP, NScmnfPPt5** pntAP) {
  BDG_TRACE(BDG_ID_NScmnAddPPt5, "NScmnAddPPt5");
  return addPts(bdg_trc.id(), linPchMax, numP, pntAP);
}

int NScmnCreEP3D(NSplbfEltPPts* elt, double minPch, double maxPch, NScmnfEltPath* out) {
  BDG_TRACE(BDG_ID_NScmnCreEP3D, "NScmnCreEP3D");
  return creEP<NScmnfPPt>(bdg_trc.id(), NScmnDelPPt, NScmnAddPPt, elt, minPch, maxPch, out);
}

int NScmnCreEP5D(NSplbfEltPPts* elt, double minPch, double maxPch, NScmnfEltPath* out) {
  BDG_TRACE(BDG_ID_NScmnCreEP5D, "NScmnCreEP5D");
  return creEP<NScmnfPPt5>(bdg_trc.id(), NScmnDelPPt5, NScmnAddPPt5, elt, minPch, maxPch, out);
}

int NScmnCrePh3D(int numLvl, NScmnfPthLvl* lvlA, const double* boxA, NScmnfPath* out) {
  BDG_TRACE(BDG_ID_NScmnCrePh3D, "NScmnCrePh3D");
  return crePh(bdg_trc.id(), false, numLvl, lvlA, boxA, out);
}

int NScmnCrePh5D(int numLvl, NScmnfPthLvl* lvlA, const double* boxA, NScmnfPath* out) {
  BDG_TRACE(BDG_ID_NScmnCrePh5D, "NScmnCrePh5D");
  return crePh(bdg_trc.id(), true, numLvl, lvlA, boxA, out);
}
