// Debug listings of a CL point info and of a list of positions into the
// snap output; nothing is written unless the caller is traced.
#include "base/bdg.h"
#include "machining/offsetedit/nskvn_oae.h"
#include "machining/offsetedit/nskvn_oae_internal.h"

int NSkvnDspCLPtInf(const NSkvnfCLPtInf* inf) {
  if (inf == nullptr) return -1;
  if (!BdgCallerSnaps()) return 0;
  BdgSnpLinF("   No %3d, Type: %d, Clip: %d(%d),    useFlg: %d, Scan-Block: %3d", inf->no,
             inf->type, inf->clip, inf->clipCLNo, inf->useFlg, inf->scnBlk);
  BdgSnpLinF("           Koshi: %d, Trace: %1d/%5d (lin = %3d) trsPntSP=" BDG_ADR, inf->koshi,
             inf->trcFlg, inf->trcIdx, inf->lin, BdgAdr(inf->trsPntSP));
  BdgSnpLinF("   座標値 = %lf,%lf,%lf", inf->pntS[0], inf->pntS[1], inf->pntS[2]);
  BdgSnpLinF("   パラメータ = %lf, clippar = %lf", inf->par, inf->clippar);
  return 0;
}

int NSkvnDspPntLst(const char* label, int form, int first, int count, const double (*pnts)[3]) {
  if (!BdgCallerSnaps() || pnts == nullptr) return 0;
  if (form == 0) {
    for (int i = 0; i < count; ++i) {
      const double* p = pnts[i];
      if (first == -1 && label != nullptr)
        BdgSnpLinF("%s : %lf,%lf,%lf", label, p[0], p[1], p[2]);
      else if (first == -1)
        BdgSnpLinF("%lf,%lf,%lf", p[0], p[1], p[2]);
      else if (label != nullptr)
        BdgSnpLinF("%s (%4d): %lf,%lf,%lf", label, first + i, p[0], p[1], p[2]);
      else
        BdgSnpLinF("(%4d): %lf,%lf,%lf", first + i, p[0], p[1], p[2]);
    }
  } else if (form == 1) {
    BdgSnpLin("<Quendar>$$%% PLY START");
    for (int i = 0; i < count; ++i) BdgSnpLinF("<Quendar>C %lf,%lf,%lf", pnts[i][0], pnts[i][1], pnts[i][2]);
    BdgSnpLin("<Quendar>$$%% PLY END");
  }
  return 0;
}
