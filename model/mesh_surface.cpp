// Mesh of one surface of the region model: the pipeline from the entity
// records to the packed polyhedral model, the retries with a coarser check
// tolerance while the output cannot be made, and the message of a status.
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "base/bm.h"
#include "entity/nsapi.h"
#include "entity/nsatr.h"
#include "kernel/base/wm.h"
#include "kernel/construct/yboxes.h"
#include "kernel/trim/ytrim.h"
#include "model/boundary_loops_internal.h"
#include "model/iof_internal.h"
#include "model/mesh_surface_internal.h"
#include "model/mesh_trace_internal.h"
#include "model/nsglb.h"
#include "model/nsiof.h"
#include "model/stored_forms_internal.h"
#include "model/surface_internal.h"

namespace {

constexpr double kUvTol[2] = {1.0e-6, 1.0e-6};  // uv pair of the boundary trace
constexpr double kDtol = 1.0e-4;                // vertex and boundary-trace steps
constexpr double kFacTol = 1.0e-5;              // face step

template <class T>
std::int32_t CadOf(const void* atr) {
  return static_cast<const T*>(atr)->cadid;
}

// QUENDAR id of a surface record; 0 for the kinds that carry none.
std::int32_t CadId(const NSentRec* ent) {
  switch (ent->type) {
    case 310: return CadOf<NSatrPln>(ent->atrP);
    case 320: return CadOf<NSatrTbl>(ent->atrP);
    case 330: return CadOf<NSatrRev>(ent->atrP);
    case 340: return CadOf<NSatrCyl>(ent->atrP);
    case 350: return CadOf<NSatrCone>(ent->atrP);
    case 360: return CadOf<NSatrSph>(ent->atrP);
    case 370: return CadOf<NSatrFSrf>(ent->atrP);
    default: return 0;
  }
}

// What one run takes and gives back on every path.
struct Work {
  NSentRec* ent = nullptr;      // the surface's attribute record
  std::int32_t nlop = 0;
  std::int32_t* lopids = nullptr;
  std::int32_t* nbnd = nullptr;  // per loop: its boundary count
  NSentRec*** crv = nullptr;     // per loop: its boundaries' curve records
  YSrf* srf = nullptr;
  NLopSet* set = nullptr;
  NMshDat* msh = nullptr;        // a page segment; its arrays are the heap's
  NFacDat* fac = nullptr;
};

void Release(Work* w) {
  if (w->ent != nullptr) NSapiWkFree01(1, &w->ent);
  for (std::int32_t i = 0; w->crv != nullptr && i < w->nlop; ++i) {
    if (w->crv[i] == nullptr) continue;
    NSapiWkFree01(w->nbnd[i], w->crv[i]);
    NSapiWkFree02(w->crv[i]);
  }
  if (w->lopids != nullptr) NSapiWkFree02(w->lopids);
  if (w->nbnd != nullptr) BmFreeArea(w->nbnd);
  if (w->crv != nullptr) BmFreeArea(w->crv);
  if (w->srf != nullptr) WmFreeSfC(w->srf);
  NSglbMdlBndFre(w->set);
  if (w->msh != nullptr) {
    std::free(w->msh->facflg);
    std::free(w->msh->dgnflg);
    std::free(w->msh->vtxA);
  }
  std::free(w->fac);
}

// The tables of step 5 and the loops' boundaries. 0; -1; -4; -5.
int ReadLoops(std::int32_t srfid, std::int32_t uid, Work* w) {
  if (NSapiInqFacLp(srfid, &w->nlop, &w->lopids) != 0) return -4;
  w->nbnd = static_cast<std::int32_t*>(
      BmCAllocAry(uid, w->nlop, sizeof(std::int32_t)));
  w->crv = static_cast<NSentRec***>(
      BmCAllocAry(uid, w->nlop, sizeof(NSentRec**)));
  if (w->nbnd == nullptr || w->crv == nullptr) return -1;
  for (std::int32_t i = 0; i < w->nlop; ++i) {
    NSentRec** top = nullptr;
    if (NSapiGetLop(w->lopids[i], &w->nbnd[i], &top, &w->crv[i]) != 0) return -5;
    NSapiWkFree01(w->nbnd[i], top);
    NSapiWkFree02(top);
  }
  return 0;
}

// One meshing of the surface: its geometry and trimming loops read, the
// parameter tolerances and boundary loops worked out, the patches, mesh,
// edge vertices, trim lines and faces made and gathered into the model,
// whose box is the surface's. The status (0, or 12, 13 or 21 for a model
// made with an edge left as it was), with *mdlP set when a model was made
// (and kept).
int Steps(void* page, std::int32_t srfid, const NSglbMdlTol* tol, int ofsdir, int uvflg,
          double ofsval, double ptol, std::int32_t uid, bool snap, Work* w, NMdlDat** mdlP,
          std::int32_t* cadidP) {
  const double* tolA = tol->tolA;
  const double chktol = tol->chktol;
  if (NSapiGetGeo(srfid, 1, &w->ent) != 0) return -3;
  *cadidP = CadId(w->ent);
  if (snap) BdgSnpVal("QUENDAR ID", "%d", *cadidP);
  const bool round = w->ent->type == 330 || w->ent->type == 360;
  const double plytol = chktol - chktol * (round ? 0.5 : 0.25);
  if (const int st = ReadLoops(srfid, uid, w); st != 0) return st;
  if (NSiofChgSrfSY(w->ent, w->nlop, w->nbnd, w->crv, tolA, &w->srf) != 0) return -6;
  yguv00(w->srf, 1, tol->segtol, tolA);  // a boundary left in its own form still works
  double prmtolA[2] = {0.0, 0.0};
  if (NSglbNPrTolEx(w->srf, tolA, ptol, ofsdir, ofsval, prmtolA) != 0) return -12;
  const int dircode = ofsdir == 0 ? 1 : ofsdir == 1 ? 2 : ofsdir == 2 ? 3 : 4;
  if (NSglbMdlBndLp(srfid, dircode, ofsval, chktol, tol->segtol, tolA, &w->set) != 0) return -7;
  if (NSglbMdlBndSm(w->set, srfid, w->srf, tolA, prmtolA) != 0) return -7;
  NPchDat* pch = nullptr;
  if (NSglbNInPcCre(page, w->srf, ofsdir, ofsval, tolA, prmtolA, chktol, plytol, &pch) != 0) {
    return -8;
  }
  int pending = 0;
  const int gst = NSglbNInMhCre(page, pch, w->srf, w->set, ofsdir, ofsval, tolA, prmtolA, chktol,
                                plytol, &w->msh);
  if (gst < 0) return -9;
  if (gst == 1) pending = 21;
  const int vst = NSglbEVtxCre(page, w->srf, tolA, kDtol, ofsdir, w->msh);
  if (vst < 0) return -14;
  if (vst == 1) pending = 12;
  if (vst == 2) pending = 13;
  std::int32_t bptnum = 0, trcnum = 0, blnnum = 0;
  NBptDat* bpt = nullptr;
  NTrcDat* trc = nullptr;
  NBlnDat* bln = nullptr;
  const int tst = NSglbETrIfCre(page, srfid, w->srf, w->set, w->msh, ofsdir, ofsval, tolA, kUvTol,
                                kDtol, &bptnum, &bpt, &trcnum, &trc, &blnnum, &bln);
  if (snap) BdgSnpVal("NSglbETrIfCre rtnv", "%d", tst);
  if (tst == 10) return 11;
  if (tst != 0) return -10;
  int vtxnum = 0, facnum = 0;
  NVtxDat* vtx = nullptr;
  const int fst = NSglbNFacCre(page, w->srf, w->msh, tolA, prmtolA, kFacTol, &vtxnum, &vtx,
                               &facnum, &w->fac);
  if (snap) BdgSnpVal("NSglbNFacCre rtnv", "%d", fst);
  if (fst != 0) return -11;
  const NMshDat* m = w->msh;
  const int pst = NSglbNOtDtCre(uvflg, m->unum, m->vnum, facnum, vtxnum, bptnum, trcnum, blnnum,
                                m->uprmA, m->vprmA, w->fac, vtx, bpt, trc, bln, mdlP);
  if (snap) BdgSnpVal("NSglbNOtDtCre rtnv", "%d", pst);
  // An empty part is no shortage of memory: nothing of the surface is left
  // to mesh, and a coarser run would not change that.
  if (pst == -2) return 11;
  if (pst != 0) return -13;
  NMdlDat* mdl = *mdlP;
  mdl->type = 1;
  mdl->entid = srfid;
  if (w->srf->box_effect != YEFFECT) {
    double box[6];
    if (yksb00(w->srf, tolA, box) != 0) {
      // The caller drops the surface on this status: the model goes too.
      std::free(mdl);
      *mdlP = nullptr;
      return -2;
    }
    for (int k = 0; k < 6; ++k) w->srf->box[k] = box[k];
    w->srf->box_effect = YEFFECT;
  }
  for (int a = 0; a < 3; ++a) {
    mdl->box[2 * a] = w->srf->box[a];
    mdl->box[2 * a + 1] = w->srf->box[3 + a];
  }
  return pending;
}

}  // namespace

int glbmsh::Retry(Run run, void* page, std::int32_t srfid, NSglbMdlTol* tol, int ofsdir,
                  int uvflg, NMdlDat** mdlP, int* numP, std::int32_t* cadidP) {
  const double keep = tol->chktol;
  int st = 0;
  for (int k = 1; k <= 10; ++k) {
    st = run(page, srfid, tol, ofsdir, uvflg, mdlP, numP, cadidP);
    if ((st != -13 && st != -14) || k == 10) break;
    NSglbMdlErMsg(14, srfid, *cadidP);
    tol->chktol *= 2.0;
    if (k == 9 && tol->chktol < 0.01) tol->chktol = 0.01;
  }
  tol->chktol = keep;
  return st;
}

int NSglbNMdlSrf(void* page, std::int32_t srfid, NSglbMdlTol* tol, int ofsdir, int uvflg,
                 NMdlDat** mdlP, int* numP, std::int32_t* cadidP) {
  BDG_TRACE(BDG_ID_NSglbNMdlSrf, "NSglbNMdlSrf");
  const int st = glbmsh::Retry(NSglbNMdlSrf1, page, srfid, tol, ofsdir, uvflg, mdlP, numP, cadidP);
  return st < 0 ? BdgFail(st) : st;
}

int NSglbNMdlSrf1(void* page, std::int32_t srfid, NSglbMdlTol* tol, int ofsdir, int uvflg,
                  NMdlDat** mdlP, int* numP, std::int32_t* cadidP) {
  BDG_TRACE(BDG_ID_NSglbNMdlSrf1, "NSglbNMdlSrf1");
  const bool snap = bdg_trc.snapping();
  *mdlP = nullptr;
  *numP = 0;
  *cadidP = 0;
  const double ptol = tol->chktol < 0.001 ? tol->chktol : 0.001;
  const double ofsval = ofsdir != 0 ? std::abs(tol->dia) * 0.5 : 0.0;
  if (ofsval < tol->tolA[0]) ofsdir = 0;
  if (snap) {
    BdgSnpLinF("SrfID=%d  OfsDir=%d  UVflg=%d  OfsVal=%f  dia=%f", srfid, ofsdir, uvflg, ofsval,
               tol->dia);
    BdgSnpLinF("chktol=%f segtol=%f tolA=%f,%f prmtolA=%f,%f", tol->chktol, tol->segtol,
               tol->tolA[0], tol->tolA[1], tol->prmtolA[0], tol->prmtolA[1]);
  }
  Work w;
  const int st = Steps(page, srfid, tol, ofsdir, uvflg, ofsval, ptol, bdg_trc.id(), snap, &w, mdlP,
                       cadidP);
  Release(&w);
  if (snap) {
    if (st >= 0 && *mdlP != nullptr) NSglbPrtMdl("=-=-=-=  多面体データ  =-=-=-=", *mdlP);
    BdgSnpVal("status", "%d", st);
  }
  return st < 0 ? BdgFail(st) : st;
}

int NSglbMdlErMsg(int status, std::int32_t srfid, std::int32_t cadid) {
  BDG_TRACE(BDG_ID_NSglbMdlErMsg, "NSglbMdlErMsg");
  if (status == 0) return 0;
  const bool warn = status == 12 || status == 13 || status == 14 || status == 21;
  std::printf("%s", warn ? "### WARNING : Surface Modeling " : "### ERROR   : Surface Modeling ");
  std::printf(" db=%8.8x file=%8.8d ###\n", static_cast<unsigned>(cadid), srfid);
  switch (status) {
    case 11: std::printf("    >>> Small Surface (Skiped)\n"); break;
    case 12: std::printf("    >>> Reverse Normal Vector (Repaired)\n"); break;
    case 13: std::printf("    >>> Bad Normal Vector\n"); break;
    case 14: std::printf("    >>> Output Memoly Allocation Error (Adjust Tolerance)\n"); break;
    case 21: std::printf("    >>> Not Enough Division Surface (Adjust Division Number)\n"); break;
    case -13:
    case -14: std::printf("    >>> Output Memoly Allocation Error (Skiped)\n"); break;
    default: std::printf("    >>> Internal Error Status = %d (Skiped)\n", status); break;
  }
  return warn ? 0 : 1;
}
