// Conversion of a polyhedral model into the patches of its patch form, at
// most NSGLB_PCHMAX a call, and the dump of a patch form.
#include <cmath>
#include <cstdint>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "entity/nsapi.h"
#include "model/nsglb.h"
#include "model/patch_internal.h"
#include "run/nskvn_run.h"

namespace {

// The pin boundaries of the run: the pin flags of the information record
// of the calculation conditions, over the region model.
NSglbfPhPin PinBoundaries() {
  NSglbfPhPin pin{nullptr, 0, 0};
  const NSkvnfCalCnd* cal = NSkvnxPrmSet.calCndSP;
  if (cal == nullptr || cal->rgnInfSP == nullptr) return pin;
  pin.tbl = cal->rgnInfSP->pinFlg;
  if (pin.tbl == nullptr) return pin;
  const std::int32_t no = cal->rgnInfSP->mdlNo;
  if (NSapiStarted() && no >= 1 && no <= NSAPI_RDMAX && NSapixStore.tbl[no].fname[0] != '\0') {
    const NSapiIdTbl& t = NSapixStore.tbl[no];
    pin.base = t.numelt + t.numlop;
    pin.nbnd = t.numbnd;
  }
  return pin;
}

// Vertices and plane data of a face into p; false for a vertex number out
// of range.
bool FillPatch(const NMdlDat* mdl, const NFacDat& f, std::int32_t facno, bool snap, HdPatch2* p) {
  const NVtxDat* vtx = NMdlVtxA(mdl);
  const std::int32_t vn[3] = {f.vtx1, f.vtx2, f.vtx3};
  double* dst[3] = {p->pnt1, p->pnt2, p->pnt3};
  for (int k = 0; k < 3; ++k) {
    if (vn[k] < 1 || vn[k] > mdl->vtxnum) return false;
    const NVtxDat& v = vtx[vn[k] - 1];
    dst[k][0] = v.x;
    dst[k][1] = v.y;
    dst[k][2] = v.z;
  }
  if (snap) {
    Bdgsnp("vtx1", "%.16F", p->pnt1, 3, 3);
    Bdgsnp("vtx2", "%.16F", p->pnt2, 3, 3);
    Bdgsnp("vtx3", "%.16F", p->pnt3, 3, 3);
  }
  double a[3], b[3];
  for (int k = 0; k < 3; ++k) {
    a[k] = p->pnt2[k] - p->pnt1[k];
    b[k] = p->pnt3[k] - p->pnt1[k];
  }
  double n[3] = {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
  if (std::fabs(n[0]) + std::fabs(n[1]) + std::fabs(n[2]) < 1e-14) {
    p->setflg = 0;
    for (int k = 0; k < 3; ++k) p->nrm[k] = n[k];
  } else {
    const double len = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    const double sg = n[2] / len < 0.0 ? -1.0 : 1.0;
    for (int k = 0; k < 3; ++k) p->nrm[k] = sg * n[k] / len;
    p->setflg = 1;
    p->plncos = p->nrm[2];
    p->plnsin = std::sqrt(p->nrm[0] * p->nrm[0] + p->nrm[1] * p->nrm[1]);
    p->plnd = -(p->nrm[0] * p->pnt1[0] + p->nrm[1] * p->pnt1[1] + p->nrm[2] * p->pnt1[2]);
  }
  p->numout = 0;
  p->outA = nullptr;
  p->linA = nullptr;
  p->boxP = nullptr;
  p->pflgA = nullptr;
  p->facno = facno;
  p->ptype = f.valid == 3 ? 2 : 1;
  return true;
}

void PutPoint(const char* fmt, const double* p) { BdgSnpLinF(fmt, p[0], p[1], p[2]); }

// The dump of a patch form into the snap output.
void DumpPatches(const Plyhedron2* ph) {
  BdgSnpLin("=-=-=-=  位相無し多面体データ  =-=-=-=");
  BdgSnpLinF("多面体パッチ数 : %d", ph->numpatch);
  BdgSnpLinF("MIN_X : %8.4f  MIN_Y : %8.4f MIN_Z : %8.4f", ph->box[0], ph->box[2], ph->box[4]);
  BdgSnpLinF("MAX_X : %8.4f  MAX_Y : %8.4f MAX_Z : %8.4f", ph->box[1], ph->box[3], ph->box[5]);
  for (std::int32_t i = 0; i < ph->numpatch; ++i) {
    const HdPatch2& p = ph->patchA[i];
    BdgSnpLinF("=-=-=-= %d番目の多面体パッチデータ  =-=-=-=", i + 1);
    BdgSnpLin("頂点番号 座標値[X,Y,Z]");
    PutPoint("(     1) [%8.4f,%8.4f,%8.4f]", p.pnt1);
    PutPoint("(     2) [%8.4f,%8.4f,%8.4f]", p.pnt2);
    PutPoint("(     3) [%8.4f,%8.4f,%8.4f]", p.pnt3);
    BdgSnpLinF("外周線分数：%d", p.numout);
    for (std::int32_t k = 0; k < p.numout && p.outA != nullptr; ++k) {
      const double s = p.outA[k].s, t = p.outA[k].t;
      double q[3];
      for (int c = 0; c < 3; ++c) {
        q[c] = p.pnt1[c] + s * (p.pnt2[c] - p.pnt1[c]) + t * (p.pnt3[c] - p.pnt1[c]);
      }
      BdgSnpLinF("(%d)番目の外周線分データ", k + 1);
      BdgSnpLin("始終点パラメタ[sprm,eprm]");
      BdgSnpLinF("[%8.4f %8.4f] [%8.4f,%8.4f,%8.4f]", s, t, q[0], q[1], q[2]);
      if (p.pflgA != nullptr) BdgSnpLinF(" pFlg = %d", p.pflgA[k]);
    }
    BdgSnpLin("=-=-=-=  計算用平面データ  =-=-=-=");
    BdgSnpLinF("データセットフラグ: %d", p.setflg);
    if (p.setflg != 0) {
      PutPoint("法線ベクトル      : [%6.4f,%6.4f,%6.4f]", p.nrm);
      BdgSnpLinF("(cos, sin, d)     :  [%6.4f,%6.4f,%6.4f]", p.plncos, p.plnsin, p.plnd);
    }
    BdgSnpLin("=-=-=-=  計算用線分データ  =-=-=-=");
    if (p.linA == nullptr) {
      BdgSnpLin(" NULL ");
      continue;
    }
    const std::int32_t nl = p.numout > 0 ? p.numout : 3;
    for (std::int32_t k = 0; k < nl; ++k) {
      const NSglbfPhLin& l = p.linA[k];
      BdgSnpLinF("+-+-+- 線分 (%5d) (%2d)", k + 1, l.flg);
      PutPoint("(始 点)[%8.4f,%8.4f,%8.4f]", l.spnt);
      PutPoint("(終 点)[%8.4f,%8.4f,%8.4f]", l.epnt);
      BdgSnpLinF("(  v12) [%6.4f,%6.4f,%6.4f]  (  l12) [%6.4f]", l.v12[0], l.v12[1], l.v12[2],
                 l.l12);
      BdgSnpLinF("(v122d) [%6.4f,%6.4f,%6.4f] ,(l122d) [%6.4f]", l.v122d[0], l.v122d[1],
                 l.v122d[2], l.l122d);
      BdgSnpLinF("(sin, cos) [%6.4f,%6.4f]", l.lsin, l.lcos);
    }
  }
}

}  // namespace

bool NSglbPhFace(const NMdlDat* mdl, std::int32_t facno, HdPatch2* p) {
  if (facno < 1 || facno > mdl->facnum) return false;
  return FillPatch(mdl, NMdlFacA(mdl)[facno - 1], facno, false, p);
}

int NSglbPhChgRef(const NMdlDat* mdl, double tol, int* facidxP, Plyhedron2* ph) {
  BDG_TRACE(BDG_ID_NSglbPhChgRef, "NSglbPhChgRef");
  const bool snap = bdg_trc.snapping();
  ph->numpatch = 0;
  if (*facidxP >= mdl->facnum) {
    if (snap) DumpPatches(ph);
    return 1;
  }
  const NFacDat* fac = NMdlFacA(mdl);
  const NSglbfPhPin pin = PinBoundaries();
  std::int32_t trc = 0;  // search position over the pass-through records
  std::int32_t idx = *facidxP < 0 ? 0 : *facidxP;
  int status = 0;
  while (idx < mdl->facnum && ph->numpatch < NSGLB_PCHMAX) {
    const NFacDat& f = fac[idx];
    if (f.valid == 2 || f.tiny == 1) {
      ++idx;
      continue;
    }
    HdPatch2* p = &ph->patchA[ph->numpatch];
    if (!FillPatch(mdl, f, idx + 1, snap, p)) {
      ++idx;
      continue;
    }
    if (f.valid != 3) {
      ++ph->numpatch;
      ++idx;
      continue;
    }
    const int out = NSglbPhOutFac(mdl, tol, idx + 1, &trc, &pin, ph->patchA, &ph->numpatch);
    if (out == NSGLB_PHO_FULL) break;
    if (out == NSGLB_PHO_MEM) {
      status = -1;
      break;
    }
    ++idx;
  }
  *facidxP = idx;
  if (snap) DumpPatches(ph);
  return status == 0 ? 0 : BdgFail(status);
}
