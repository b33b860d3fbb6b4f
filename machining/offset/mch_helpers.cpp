// Helpers the machining modules share (machining/offset/mch_helpers.h).
#include "machining/offset/mch_helpers.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "base/bm.h"
#include "entity/nsatr.h"
#include "run/nskvn_run.h"

namespace mch {

double Dist() { return NSkvnxPrmSet.calCndSP != nullptr ? NSkvnxPrmSet.calCndSP->dist : 0.01; }

double Tol() { return NSkvnxPrmSet.calCndSP != nullptr ? NSkvnxPrmSet.calCndSP->tol : 0.01; }

double FlatTipRadius(bool* flatEnd) {
  if (flatEnd != nullptr) *flatEnd = false;
  const NSkvnfCalCnd* cal = NSkvnxPrmSet.calCndSP;
  const NSprmfTool* set = cal != nullptr ? cal->toolSetSP : nullptr;
  const NSatrTool* t = set != nullptr ? set->toolSP : nullptr;
  if (t == nullptr || (t->tltyp != 3 && t->tltyp != 4)) return 0.0;  // FLAT, RADIUS
  const double r = t->diamet * 0.5 - (t->tltyp == 4 ? t->toprad : 0.0);
  if (r <= 0.0) return 0.0;
  if (flatEnd != nullptr) *flatEnd = t->tltyp == 3;
  return r;
}

CaseValues::CaseValues(NSkvnfSlvPrm* s)
    : slv(s),
      areTyp(s->areTyp),
      cutWay(s->cutWay),
      ofsSide(s->ofsSide),
      ofstSideFlg(NSkvnxOfstSideFlg),
      gudLoopNumA{NSkvnxGudLoopNumA[0], NSkvnxGudLoopNumA[1]} {}

CaseValues::~CaseValues() {
  slv->areTyp = areTyp;
  slv->cutWay = cutWay;
  slv->ofsSide = ofsSide;
  NSkvnxOfstSideFlg = ofstSideFlg;
  NSkvnxGudLoopNumA[0] = gudLoopNumA[0];
  NSkvnxGudLoopNumA[1] = gudLoopNumA[1];
}

bool SetAreaCase(NSkvnfSlvPrm* s, int caseTyp, const NSkvnfDivArea& a, bool turn) {
  s->areTyp = a.areaTyp;
  NSkvnxGudLoopNumA[0] = a.gudLoopNumA[0];
  NSkvnxGudLoopNumA[1] = a.gudLoopNumA[1];
  if (!turn || caseTyp == a.areaTyp) return true;
  if (caseTyp == 3 && a.areaTyp == 2) {
    if (s->swA[0] == 1) {
      s->ofsSide = NSkvnxOfstSideFlg = 2;
    } else if (s->picKnd == 2 || s->picKnd == 3) {
      s->picKnd = 0;
      std::printf("\n### WARNING: Reset \"PICKFEED SMOOTH/SPIRAL\" at RING type area.\n");
    }
    return true;
  }
  if (caseTyp == 2 && a.areaTyp == 3) {
    s->ofsSide = NSkvnxOfstSideFlg = 1;
    if (s->cutWay == 3) s->cutWay = 1;
    return true;
  }
  return false;
}

void ClearPntsLin(NSkvnfPntsLin* l) {
  if (l == nullptr) return;
  if (l->flgP != nullptr) BmFreeArea(l->flgP);
  if (l->iDatP != nullptr) BmFreeArea(l->iDatP);
  if (l->dDatP != nullptr) BmFreeArea(l->dDatP);
  if (l->pntsSP != nullptr) BmFreeArea(l->pntsSP);
  *l = NSkvnfPntsLin{};
}

void FreePntsLin(NSkvnfPntsLin* l) {
  if (l == nullptr) return;
  ClearPntsLin(l);
  BmFreeArea(l);
}

double SegDist(const double* s, const double* e, const double* p, int dim, double* near) {
  double u[3] = {0, 0, 0}, w[3] = {0, 0, 0};
  double L = 0.0, lv = 0.0, le = 0.0;
  for (int k = 0; k < dim; ++k) {
    u[k] = e[k] - s[k];
    w[k] = p[k] - s[k];
    L += u[k] * u[k];
    lv += w[k] * w[k];
    le += (p[k] - e[k]) * (p[k] - e[k]);
  }
  L = std::sqrt(L);
  lv = std::sqrt(lv);
  le = std::sqrt(le);
  if (L < 1e-14) L = 0.0;
  if (lv < 1e-14) lv = 0.0;
  if (le < 1e-14) le = 0.0;
  double c = 0.0;
  for (int k = 0; k < dim; ++k) {
    u[k] = L > 0.0 ? u[k] / L : 0.0;
    w[k] = lv > 0.0 ? w[k] / lv : 0.0;
    c += u[k] * w[k];
  }
  if (c > 1.0) c = 1.0;
  if (c <= 0.0) {
    for (int k = 0; k < 3; ++k) near[k] = s[k];
    return lv;
  }
  const double a = c * lv;
  if (a < L) {
    for (int k = 0; k < dim; ++k) near[k] = s[k] + u[k] * a;
    if (dim == 2) near[2] = s[2] + (e[2] - s[2]) / L * a;
    return lv * std::sqrt(1.0 - c * c);
  }
  for (int k = 0; k < 3; ++k) near[k] = e[k];
  return le;
}

void PlainCutPoint(const double* p, NSplbfPlyLPnt* q) {
  std::memset(q, 0, sizeof *q);
  q->shapetyp = 1;
  q->figtyp = 1;
  q->movtyp = 3;
  q->extflgA[4] = 1;  // the flag byte at offset 19
  q->tgtflg = 99;
  q->pnttyp = 99;
  q->xyA[0] = p[0];
  q->xyA[1] = p[1];
  for (int k = 0; k < 3; ++k) q->cpntA[k] = q->tpntA[k] = p[k];
}

bool AreaBounds(const NSkvnfArea* area, AreaBound* out, int* num) {
  *num = 0;
  if (area == nullptr || area->arshpSP == nullptr) return false;
  auto take = [&](const NSkvnfShpAr& s, bool closed) {
    if (s.pntFstSP == nullptr || s.pntFstSP->nxtSP == nullptr) return false;
    out[(*num)++] = {&s, closed};
    return true;
  };
  switch (area->areatyp) {
    case 1:  // RECT
      if (area->numshp != 4) return false;
      for (int k = 0; k < 4; ++k) {
        if (!take(area->arshpSP[k], false)) return false;
      }
      return true;
    case 4:  // GUIDE
      return area->numshp >= 2 && area->arshpSP[1].ocflag == 1 && take(area->arshpSP[1], true);
    default:
      for (int k = 0; k < area->numshp; ++k) {
        if (area->arshpSP[k].ocflag != 1 || !take(area->arshpSP[k], true)) return false;
      }
      return *num > 0;
  }
}

bool MdAreaBounds(const NSkvnfMidGudHd* hdr, AreaBound* out, int* num) {
  *num = 0;
  if (hdr == nullptr || hdr->areSP == nullptr || hdr->areSP->bfrshp == nullptr) return false;
  const NSkvnfShpAr* outline = hdr->areSP->bfrshp;
  if (outline->ocflag != 1 || outline->pntFstSP == nullptr || outline->pntFstSP->nxtSP == nullptr)
    return false;
  out[(*num)++] = {outline, true};
  for (int i = 0; hdr->rmvSP != nullptr && i < hdr->numRmv; ++i) {
    const NSkvnfMidAr& r = hdr->rmvSP[i];
    const NSkvnfShpAr* s = r.bfrshp;
    if (r.id == -1 || s == nullptr || s->pntFstSP == nullptr || s->pntFstSP->nxtSP == nullptr)
      continue;
    out[(*num)++] = {s, true};
  }
  return true;
}

NSkvnfCntBnd* CopyBounds(std::int32_t uid, const AreaBound* bounds, int num) {
  std::int64_t total = 0;
  for (int k = 0; k < num; ++k)
    for (const NSkvnfArePnt* a = bounds[k].shp->pntFstSP; a != nullptr; a = a->nxtSP) ++total;
  if (num < 1 || total < 2) return nullptr;
  // The record, then the points, the loops' first points and their flags.
  const std::int64_t head = (static_cast<std::int64_t>(sizeof(NSkvnfCntBnd)) + 15) / 16 * 16;
  const std::int64_t pts = total * static_cast<std::int64_t>(sizeof(double[2]));
  const std::int64_t firsts = (num + 1) * static_cast<std::int64_t>(sizeof(std::int32_t));
  auto* block = static_cast<char*>(BmAllocAry(uid, head + pts + firsts + num, 1));
  if (block == nullptr) return nullptr;
  auto* c = reinterpret_cast<NSkvnfCntBnd*>(block);
  c->numLoop = num;
  c->pts = reinterpret_cast<double(*)[2]>(block + head);
  c->first = reinterpret_cast<std::int32_t*>(block + head + pts);
  c->closed = reinterpret_cast<std::uint8_t*>(block + head + pts + firsts);
  std::int32_t m = 0;
  for (int k = 0; k < num; ++k) {
    c->first[k] = m;
    c->closed[k] = bounds[k].closed ? 1 : 0;
    for (const NSkvnfArePnt* a = bounds[k].shp->pntFstSP; a != nullptr; a = a->nxtSP, ++m) {
      c->pts[m][0] = a->pnt[0];
      c->pts[m][1] = a->pnt[1];
    }
  }
  c->first[num] = m;
  return c;
}

NSkvnfCntBnd* CopyAreaBounds(std::int32_t uid, const NSkvnfArea* area) {
  if (area == nullptr || area->arshpSP == nullptr || area->numshp < 1) return nullptr;
  auto* shapes = static_cast<AreaBound*>(BmAllocAry(uid, area->numshp, sizeof(AreaBound)));
  if (shapes == nullptr) return nullptr;
  int num = 0;
  NSkvnfCntBnd* copy = AreaBounds(area, shapes, &num) ? CopyBounds(uid, shapes, num) : nullptr;
  BmFreeArea(shapes);
  return copy;
}

double OutsideBounds(const NSkvnfCntBnd& bounds, const double* p) {
  bool inside = false;
  double best = 1.0e300;
  for (int k = 0; k < bounds.numLoop; ++k) {
    const int first = bounds.first[k], end = bounds.first[k + 1];
    for (int i = first; i < end; ++i) {
      const int j = i + 1 < end ? i + 1 : bounds.closed[k] != 0 ? first : -1;
      if (j < 0) break;
      const double u[2] = {bounds.pts[i][0], bounds.pts[i][1]};
      const double v[2] = {bounds.pts[j][0], bounds.pts[j][1]};
      if ((u[1] > p[1]) != (v[1] > p[1]) &&
          p[0] < u[0] + (p[1] - u[1]) * (v[0] - u[0]) / (v[1] - u[1]))
        inside = !inside;
      best = std::fmin(best, PlanSegDist(u, v, p));
    }
  }
  return inside ? 0.0 : best;
}

}  // namespace mch
