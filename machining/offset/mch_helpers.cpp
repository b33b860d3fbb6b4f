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

}  // namespace mch
