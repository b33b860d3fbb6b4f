// Group ids of the trace CL of one offset level: the two trace CL that bound
// one range border the same strip of uncut material and share an id.
#include <cstdio>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "base/bm.h"
#include "machining/offset/nskvn_ofs.h"
#include "machining/trace/nskvn_trs.h"
#include "machining/trace/trs_common_internal.h"
#include "run/nskvn_run.h"

namespace {

// One row of the work table, indexed by CL number - 1.
struct GrpRow {
  std::int32_t clNo;  // 0 until an entry of the level fills it
  std::int32_t pos;   // position of that entry in the CL info list
  std::int32_t grpId;  // -1 none
};

// The first new id: one past the largest grpId of the previous level, 1 when
// that level has no entries.
std::int32_t FirstNewId(int level, const NSkvnfCLInfHed* clInf) {
  bool any = false;
  std::int32_t top = 0;
  for (int i = 0; i < clInf->numCL; ++i) {
    const NSkvnfCLInf& e = clInf->clInfA[i];
    if (e.Lvl != level - 1) continue;
    if (!any || e.grpId > top) top = e.grpId;
    any = true;
  }
  return any ? top + 1 : 1;
}

}  // namespace

int NSkvnSetGrpID(int level, NSkvnfUnCutRegion* ucr, NSkvnfCLInfHed* clInf) {
  BDG_TRACE(BDG_ID_NSkvnSetGrpID, "NSkvnSetGrpID");
  static const char me[] = "NSkvnSetGrpID";
  if (ucr == nullptr || clInf == nullptr || (clInf->numCL > 0 && clInf->clInfA == nullptr)) {
    if (NSkvnxDbgMode == 0) std::printf("\n[%s ERROR] Input Parameter [ CL No. %d ]\n", me, NSkvnxCLNo);
    return -1;
  }
  const bool dbg = trs::DbgOn(bdg_trc);
  char pre[64];
  if (dbg) trs::DbgPre(pre, me);
  // An empty list has no last entry to size the table from: nothing to group.
  const int size = clInf->numCL > 0 ? clInf->clInfA[clInf->numCL - 1].No : 0;
  if (size <= 0) {
    if (dbg) BdgSnpLinF("%s<%s> Return Status = %d", pre, me, 0);
    return 0;
  }
  auto* tab = static_cast<GrpRow*>(BmAllocAry(BDG_ID_NSkvnSetGrpID, size, sizeof(GrpRow)));
  if (tab == nullptr) {
    if (dbg) BdgSnpLinF("%s<%s> Return Status = %d", pre, me, -2);
    return -2;
  }
  if (dbg) {
    NSkvnDspCLInf(clInf);
    BdgSnpLinF("%s<%s> ofsLvl : %d", pre, me, level);
  }
  std::int32_t nextId = FirstNewId(level, clInf);
  if (dbg) {
    BdgSnpLinF("%s<%s> Init setGrpID : %d", pre, me, nextId);
    BdgSnpLinF("%s<%s> ---Make grpId Table---", pre, me);
    BdgSnpLinF("%s<%s> clNo Pos RecNo", pre, me);
  }
  for (int i = 0; i < size; ++i) tab[i] = GrpRow{0, 0, -1};
  for (int i = 0; i < clInf->numCL; ++i) {
    const NSkvnfCLInf& e = clInf->clInfA[i];
    if (e.Lvl != level || e.No < 1 || e.No > size) continue;
    tab[e.No - 1] = GrpRow{e.No, i, -1};
    if (dbg) BdgSnpLinF("%s<%s> %d  %d", pre, me, e.No, i);
  }

  // x scan lines first, then y scan lines; on each line its valid ranges.
  const int numLin[2] = {ucr->numScnX, ucr->numScnY};
  NSkvnfUnCutRng* const lines[2] = {ucr->xScnSP, ucr->yScnSP};
  for (int fam = 0; fam < 2; ++fam) {
    for (int k = 0; lines[fam] != nullptr && k < numLin[fam]; ++k) {
      const NSkvnfUnCutRng& line = lines[fam][k];
      for (int l = 0; line.rngSP != nullptr && l < line.numRng; ++l) {
        const NSkvnfScnRng& rng = line.rngSP[l];
        if (rng.type == NSkvncRngDel) continue;
        std::int32_t carried = -2;
        for (int side = 0; side < 2; ++side) {
          const NSkvnfCLPtInf& end = side == 0 ? rng.clpStS : rng.clpEdS;
          if (dbg) {
            BdgSnpLinF("%s<%s> jR:%d kR:%d lR:%d trsFlg:%d trsLinNo:%d", pre, me, fam, k, l,
                       end.trcFlg, end.lin);
          }
          if (end.lin < 1 || end.lin > size || end.trcFlg == 0) continue;
          GrpRow& row = tab[end.lin - 1];
          if (side == 0) carried = row.grpId;
          if (row.grpId != -1) continue;
          if (side == 0) {
            row.grpId = nextId++;
            carried = row.grpId;
            if (dbg) BdgSnpLinF("%s<%s> setGrpId:%d", pre, me, row.grpId);
          } else if (carried > 0) {
            row.grpId = carried;
            if (dbg) BdgSnpLinF("%s<%s> stgrpId:%d", pre, me, row.grpId);
          }
        }
      }
    }
  }

  if (dbg) {
    BdgSnpLinF("%s<%s> ---Made grpId Table---", pre, me);
    BdgSnpLinF("%s<%s> clNo RecNo", pre, me);
  }
  for (int i = 0; i < size; ++i) {
    // A row no entry of the level filled has no entry to write to.
    if (tab[i].grpId == -1 || tab[i].clNo == 0) continue;
    clInf->clInfA[tab[i].pos].grpId = tab[i].grpId;
    if (dbg) BdgSnpLinF("%s<%s> %d  %d", pre, me, tab[i].clNo, tab[i].grpId);
  }
  BmFreeArea(tab);
  if (dbg) {
    NSkvnDspCLInf(clInf);
    BdgSnpLinF("%s<%s> Return Status = %d", pre, me, 0);
  }
  return 0;
}
