// The case records: made once per run, before the parameter file is read,
// with their defaults. A record that already exists keeps its values.
#include <cmath>
#include <cstring>

#include "base/bdg.h"
#include "base/bm.h"
#include "driver/mesh_share.h"
#include "driver/nskvn.h"
#include "entity/nsatr.h"

namespace {

constexpr std::int32_t kUid = 78003;

template <typename T>
T* NewRec() {
  return static_cast<T*>(BmCAllocArea(kUid, static_cast<std::int32_t>(sizeof(T))));
}

void SetIdentity(double m[4][4]) {
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) m[i][j] = i == j ? 1.0 : 0.0;
}

void IniApRt(NSprmfArPrm* d) {
  d->type = 0;
  d->par1 = d->par2 = d->par3 = d->par4 = d->par5 = 0.0;
}

void IniPic(NSprmfPicFed* d) {
  d->htyp = 1000000000;
  d->distsel = 0;
  d->acval = 0.0;
  d->pkdist = 0.0;
  d->zupval = 0.0;
}

void IniDbgPth(NScmnfDbgPthSet* t) {
  for (NScmnfDbgPth& e : t->entA) {
    e.key = 0;
    e.snpFlg = 0;
    e.snpLvl = 0;
  }
  t->entNum = 0;
  t->pthOn = 0;
  t->selKnd = 0;
  t->dbgLdm = 0;
  t->pthCal = 0;
  t->dir = 0;
  t->noA[0] = t->noA[1] = 0;
  t->entId = 0;
  t->posA[0] = t->posA[1] = 0.0;
  t->areA[0] = -1.0e9;
  t->areA[1] = 1.0e9;
}

void IniCalCnd(NSkvnfCalCnd* c) {
  c->thinFlg = 1;
  c->plyIoFlg = 0;
  c->setTarFlg = 0;
  c->setEdgFlg = 0;
  c->outAtariA[0] = c->outAtariA[1] = 0.01;
  c->outTol = 0.02;
  c->outSize = 0.01;
  c->outInLoop = 0.01;
  c->dist = 0.01;
  c->ang = 0.015 * NSKVN_DEGRAD;
  c->dist2 = std::pow(c->dist, 2.0);
  c->tol = 0.01;
  c->thick = 0.0;
  c->itfThick = 0.0;
  c->fkkDist = 0.01;
  c->escVal = 0.0;
  c->pinRRatio = 1.0;
  c->ctTlSetSP = nullptr;
  c->itfTlSetSP = nullptr;
  c->lineMin = 0.01;
  c->lineMax = 0.0;
}

void IniSlvPrm(NSkvnfSlvPrm* s) {
  s->areMtxFlg = 0;
  s->rgnMtxFlg = 0;
  s->cutWay = 1;
  s->pckOrd = 0;
  s->clArrange = 1;
  s->picKnd = 0;
  s->pthAxis = 3;
  s->swA[0] = 1;
  s->swA[1] = 0;
  s->swA[2] = 1;
  SetIdentity(s->mtxAreAA);
  SetIdentity(s->mtxRgnAA);
  s->picVal1 = 0.0;
  s->picVal2 = 0.0;
  s->pitVal = 0.0;
  s->pitNum = 0;
  s->plyIo = 0;
  s->creMesh = 0;
  s->dbgPrt = 0;
  s->endPnt = 0;
  s->memLog = 0;
  s->pthPit = 0.0;
  s->offRad = 0.0;
  s->areDim = 2;
  s->cSmooth = 0;
  s->cSmoothVal = 0.0;
  s->bndHold = 1;
  s->ofsSide = 1;
  s->rmvMax = -1.0;
  s->islDist = 0.0;
  s->rsvNo = -1;
}

}  // namespace

int NSkvnSetIni(NSkvnfPrmSet* root) {
  BDG_TRACE(78003, "NSkvnSetIni");
  if (root == nullptr) return -1;

  // The snap PLY selection and the debug path table are made on every call.
  NSprmfSnpPly* ply = NewRec<NSprmfSnpPly>();
  if (ply == nullptr) return -10;
  ply->plySelA[0] = ply->plySelA[1] = -999;
  ply->plyLvl = 0;
  NSprmxSnpPly = ply;
  NScmnfDbgPthSet* pth = NewRec<NScmnfDbgPthSet>();
  if (pth == nullptr) return -10;
  IniDbgPth(pth);
  NScmnxDbgPth = pth;

  if (root->calCndSP == nullptr) {
    root->calCndSP = NewRec<NSkvnfCalCnd>();
    if (root->calCndSP == nullptr) return -10;
    IniCalCnd(root->calCndSP);
  }
  NSkvnfCalCnd* cal = root->calCndSP;
  if (cal->toolSetSP == nullptr) {
    cal->toolSetSP = NewRec<NSprmfTool>();
    if (cal->toolSetSP == nullptr) return -10;
    cal->toolSetSP->posKnd = 1;
    cal->toolSetSP->vecKnd = 5;
    cal->toolSetSP->vecA[0] = 0.0;
    cal->toolSetSP->vecA[1] = 0.0;
    cal->toolSetSP->vecA[2] = 1.0;
  }
  if (cal->toolSetSP->toolSP == nullptr) {
    NSatrTool* tool = NewRec<NSatrTool>();
    if (tool == nullptr) return -10;
    tool->type = NSATR_TOOL;
    tool->tltyp = 1;
    tool->tllng1 = 0.0;
    tool->tllng2 = 0.0;
    cal->toolSetSP->toolSP = tool;
  }
  if (cal->mdlTolSP == nullptr) {
    NSglbMdlTol* mt = NewRec<NSglbMdlTol>();
    if (mt == nullptr) return -10;
    mt->tolA[0] = cal->dist;
    mt->tolA[1] = cal->ang;
    mt->segtol = 0.01;
    mt->facetol = 0.1;
    mt->chktol = cal->tol * NSKVN_MESH_SHARE;  // as TOLERANCE sets it
    mt->divmin = 2;
    mt->divmax = 2;
    cal->mdlTolSP = mt;
  }
  if (cal->plyTolSP == nullptr) {
    NSplbTol* pt = NewRec<NSplbTol>();
    if (pt == nullptr) return -10;
    pt->tolA[0] = cal->dist;
    pt->tolA[1] = cal->ang;
    cal->plyTolSP = pt;
  }
  if (cal->rgnInfSP == nullptr) {
    cal->rgnInfSP = NewRec<NScmnfRgnInf>();
    if (cal->rgnInfSP == nullptr) return -10;
  }
  if (root->slvPrmSP == nullptr) {
    root->slvPrmSP = NewRec<NSkvnfSlvPrm>();
    if (root->slvPrmSP == nullptr) return -10;
    IniSlvPrm(root->slvPrmSP);
  }
  if (root->aprRetSP == nullptr) {
    root->aprRetSP = NewRec<NSprmfAprRet>();
    if (root->aprRetSP == nullptr) return -10;
  }
  NSprmfAprRet* ar = root->aprRetSP;
  NSprmfArPrm** motA[] = {&ar->areaappSP, &ar->arearetSP, &ar->cntappSP, &ar->cntretSP};
  for (NSprmfArPrm** m : motA) {
    if (*m != nullptr) continue;
    *m = NewRec<NSprmfArPrm>();
    if (*m == nullptr) return -10;
    IniApRt(*m);
  }
  NSprmfPicFed** picA[] = {&ar->picfedSP, &ar->picfed2SP};
  for (NSprmfPicFed** p : picA) {
    if (*p != nullptr) continue;
    *p = NewRec<NSprmfPicFed>();
    if (*p == nullptr) return -10;
    IniPic(*p);
  }
  return 0;
}
