// Snap dumps of scan polylines, their points and the pieces of a
// sectioning, line by line in the forms the debugging readers know.
#include <cstdint>

#include "base/bdg.h"
#include "common/nscmn.h"
#include "run/nskvn_run.h"
#include "scan/block_internal.h"
#include "scan/nsscn.h"
#include "scan/region_internal.h"
#include "scan/scan_dumps_internal.h"
#include "store/nsplb.h"

void scnDmpPlyPnt(int num, const NSplbfPlyLPnt* pnt) {
  BdgSnpLinF("[Point numbers: %d]", num);
  for (int i = 0; pnt != nullptr && i < num; ++i) {
    const NSplbfPlyLPnt& p = pnt[i];
    int type = 0;
    if (NSscnInqTyp(p.figId, &type) != 0) type = -1;
    BdgSnpLinF("PNT [%d]  ENTID: %d  TYPE: %d", i, p.figId, type);
    BdgSnpLinF("    SHAP:  %d FUKA:  %d THFL:  %d FLAT:  %d", p.shapetyp, p.negflg, p.ccvflg, p.fltflg);
    BdgSnpLinF("    FUSE:  %d ENTT:  %d REVO:  %d MOVE:  %d", p.invflg, p.figtyp, p.arcdir, p.movtyp);
    BdgSnpLinF("    UVPRE: %d UVPAR: %22.15f %22.15f ADD: %d", p.d2flg, p.xyA[0], p.xyA[1], p.d1flg);
    BdgSnpLinF("    CPNTA:  %22.15f %22.15f %22.15f", p.cpntA[0], p.cpntA[1], p.cpntA[2]);
    BdgSnpLinF("    TPNTA:  %22.15f %22.15f %22.15f", p.tpntA[0], p.tpntA[1], p.tpntA[2]);
  }
}

void scnDmpPlyCT(int num, const NSplbfPlyLPnt* pnt) {
  BdgSnpLinF("[Point numbers: %d]", num);
  for (int i = 0; pnt != nullptr && i < num; ++i) {
    BdgSnpLinF("C  %22.15f %22.15f %22.15f", pnt[i].cpntA[0], pnt[i].cpntA[1], pnt[i].cpntA[2]);
    BdgSnpLinF("#T  %22.15f %22.15f %22.15f", pnt[i].tpntA[0], pnt[i].tpntA[1], pnt[i].tpntA[2]);
  }
}

void scnDmpScnPly(int flag, int num, const NSscnfScnPlyL* ply) {
  if (flag != 0) BdgSnpLinF("[PolyLine numbers: %d]", num);
  for (int i = 0; ply != nullptr && i < num; ++i) {
    const NSscnfScnPlyL& p = ply[i];
    if (flag == 9) {
      BdgSnpLin("$$% PLY START");
      scnDmpPlyCT(p.NPNT, p.PNTP);
      BdgSnpLin("$$% PLY END");
      continue;
    }
    BdgSnpLinF("PLIN [%d]  SPARA: %16.4f  EPARA: %16.4f", i, p.SPARA, p.EPARA);
    BdgSnpLinF("    BOXMIN: %16.4f %16.4f %16.4f", p.BOX[0], p.BOX[2], p.BOX[4]);
    BdgSnpLinF("    BOXMAX: %16.4f %16.4f %16.4f", p.BOX[1], p.BOX[3], p.BOX[5]);
    BdgSnpLinF("    NPNT: %d PNTP: " BDG_ADR, p.NPNT, BdgAdr(p.PNTP));
    scnDmpPlyPnt(p.NPNT, p.PNTP);
  }
}

void scnDmpTmpPly(int no, const NSscnfTmpPlyL* t) {
  BdgSnpLinF("TLIN [%d]  ENTID: %d", no, t->ENTID);
  BdgSnpLinF("    SENTID: %d  EENTID: %d  SENTTYP: %d  EENTTYP %d", t->SENTID, t->EENTID, t->SENTTYP,
             t->EENTTYP);
  BdgSnpLinF("    TINY: %d  ENTT: %d  VTXT: %d  CFLG: %d", t->TINY, t->ENTT, t->VTXT, t->CFLG);
  BdgSnpLinF("    RAD:    %16.4f", t->RAD);
  BdgSnpLinF("    BOXMIN: %16.4f %16.4f %16.4f", t->BOX[0], t->BOX[2], t->BOX[4]);
  BdgSnpLinF("    BOXMAX: %16.4f %16.4f %16.4f", t->BOX[1], t->BOX[3], t->BOX[5]);
  BdgSnpLinF("    NPNT: %d PNTP: " BDG_ADR, t->NPNT, BdgAdr(t->PNTP));
  scnDmpPlyPnt(t->NPNT, t->PNTP);
}

void scnDmpTmpIdx(int num, const NSscnfTPlyIdx* idx) {
  BdgSnpLinF("[Temp Index numbers: %d]", num);
  for (int k = 0; idx != nullptr && k < num; ++k) {
    BdgSnpLinF("[Temp PolyLine numbers: %d]", idx[k].numPlyL);
    for (int i = 0; idx[k].tPlyLSP != nullptr && i < idx[k].numPlyL; ++i)
      scnDmpTmpPly(i, &idx[k].tPlyLSP[i]);
  }
}

void scnDmpLstPth(const NSscnfTmpLstIdx* chain, const NSscnfTmpLst* lstA) {
  const NScmnfDbgPthSet* d = NScmnxDbgPth;
  if (d == nullptr || chain == nullptr || lstA == nullptr) return;
  BdgSnpLinF("DBGPATH Cdir = %d  Cno = %d  Cpos = %f", d->curDir, d->curNo, d->curPos);
  int cur = chain->sLst;
  for (int k = 0; cur != 0 && k < chain->numLst; ++k) {
    const int no = cur;
    const NSscnfTmpLst& e = lstA[cur - 1];
    const NSscnfTmpPlyL* t = e.tmpPly;
    cur = e.N_LIST;
    // With a debug entity chosen, the pieces of other entities are passed
    // over.
    if (t == nullptr || (d->entId != 0 && t->ENTID != d->entId)) continue;
    BdgSnpLinF("\nDBGPATH (%d):numpnt = %d ENTID:%d(%d)", no, t->NPNT, t->ENTID, t->ENTT);
    BdgSnpLinF("DBGPATH     SID:%d(%d), EID:%d(%d), RAD=%f", t->SENTID, t->SENTTYP, t->EENTID,
               t->EENTTYP, t->RAD);
    if (t->NPNT > 0 && t->PNTP != nullptr) NScmnDbgPutPly(t->NPNT, t->PNTP, 7);
  }
}
