// Connection of the boundary lines into the ridge-line data: the lines are
// joined end to end, those with a concave point kept as nodes, every end
// given the list of line ends that meet it, and the lines that meet grouped
// into continuous ridge lines.
#include <algorithm>
#include <cstring>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "base/bm.h"
#include "boundary/detail_internal.h"
#include "boundary/nsbnd.h"
#include "boundary/ridge_internal.h"
#include "boundary/trace_internal.h"
#include "common/nscmn.h"
#include "kernel/base/zgeom.h"
#include "run/nskvn_run.h"

namespace {

template <typename T>
T* TakeSeg(const NSbndfCtx* ctx, std::int64_t count) {
  return bndtrc::Take<T>(ctx->page, count);
}

void FreeSed(NSbndfCrRSED* sed) {
  for (void* p : {static_cast<void*>(sed->nodA), static_cast<void*>(sed->stA),
                  static_cast<void*>(sed->edA), static_cast<void*>(sed->ssA),
                  static_cast<void*>(sed->seA), static_cast<void*>(sed->esA),
                  static_cast<void*>(sed->eeA), static_cast<void*>(sed->visA)}) {
    if (p != nullptr) BmFreeVseg(p);
  }
  *sed = NSbndfCrRSED{};
}

// The join entries of one end: first the matches at the other lines'
// starts (both ends when closed), then at their ends. Null for none.
bool MakeJoins(const NSbndfCrRSED* sed, int numS, const std::int32_t* sA, int numE,
               const std::int32_t* eA, std::int32_t* numP, NSbndfRidLinJoin** arrP) {
  *numP = numS + numE;
  *arrP = nullptr;
  if (*numP == 0) return true;
  auto* arr = static_cast<NSbndfRidLinJoin*>(
      BmCAllocAry(BDG_ID_NSbndCrRCnct, *numP, sizeof(NSbndfRidLinJoin)));
  if (arr == nullptr) {
    *numP = 0;
    return false;
  }
  for (int q = 0; q < numS; ++q) {
    NSbndfRidLinNod* o = sed->nodA[sA[q]];
    arr[q] = {o, static_cast<std::uint8_t>(o->plySP->clsFlg != 0 ? 3 : 1)};
  }
  for (int q = 0; q < numE; ++q) arr[numS + q] = {sed->nodA[eA[q]], 2};
  *arrP = arr;
  return true;
}

}  // namespace

void NSbndCrRSED(const NSbndfCtx* ctx, NSkvnfCalCnd* cal, NSbndfCrDLst* list, NSbndfCrRSED* sed,
                 int* statusP) {
  BDG_TRACE(BDG_ID_NSbndCrRSED, "NSbndCrRSED");
  *statusP = 0;
  *sed = NSbndfCrRSED{};
  const int cap = std::max(list->num, 1);
  sed->nodA = TakeSeg<NSbndfRidLinNod*>(ctx, cap);
  sed->stA = TakeSeg<double[3]>(ctx, cap);
  sed->edA = TakeSeg<double[3]>(ctx, cap);
  sed->ssA = TakeSeg<std::int32_t>(ctx, cap);
  sed->seA = TakeSeg<std::int32_t>(ctx, cap);
  sed->esA = TakeSeg<std::int32_t>(ctx, cap);
  sed->eeA = TakeSeg<std::int32_t>(ctx, cap);
  sed->visA = TakeSeg<std::int32_t>(ctx, cap);
  if (sed->nodA == nullptr || sed->stA == nullptr || sed->edA == nullptr || sed->ssA == nullptr ||
      sed->seA == nullptr || sed->esA == nullptr || sed->eeA == nullptr || sed->visA == nullptr) {
    *statusP = BdgFail(-1);
    return;
  }
  const double near2 = cal->dist * cal->dist;
  for (auto* nd = static_cast<NSbndfCrDND*>(list->first); nd != nullptr; nd = nd->next) {
    if (nd->done != 0) continue;
    NSbndfTrcPly* ply = nd->linSP != nullptr ? nd->linSP->plySP : nullptr;
    const int n = ply != nullptr ? ply->numPnt : 0;
    bool concave = false;
    for (int m = 0; m < n && !concave; ++m) {
      concave = ply->lftA[m].ccvflg == 1 || ply->lftA[m].ccvflg == 3;
    }
    if (n < 2 || !concave) {
      if (ply != nullptr) ply->numPnt = 0;
      nd->done = 1;
      continue;
    }
    for (int x = 0; x < 3; ++x) {
      ply->box[2 * x] = ply->box[2 * x + 1] = ply->rgtA[0].cpntA[x];
      for (int m = 1; m < n; ++m) {
        ply->box[2 * x] = std::min(ply->box[2 * x], ply->rgtA[m].cpntA[x]);
        ply->box[2 * x + 1] = std::max(ply->box[2 * x + 1], ply->rgtA[m].cpntA[x]);
      }
    }
    ply->clsFlg = zqDist2(3, ply->rgtA[0].cpntA, ply->rgtA[n - 1].cpntA) < near2 ? 1 : 0;
    auto* nod = static_cast<NSbndfRidLinNod*>(
        BmCAllocArea(bdg_trc.id(), static_cast<std::int32_t>(sizeof(NSbndfRidLinNod))));
    if (nod == nullptr) {
      *statusP = BdgFail(-1);
      return;
    }
    const int k = sed->n++;
    nod->id = k;
    nod->plySP = ply;
    nd->linSP->plySP = nullptr;  // the node owns the record now
    sed->nodA[k] = nod;
    std::memcpy(sed->stA[k], ply->rgtA[0].cpntA, sizeof sed->stA[k]);
    std::memcpy(sed->edA[k], ply->rgtA[n - 1].cpntA, sizeof sed->edA[k]);
  }
  if (sed->n == 0) *statusP = 1;
}

void NSbndCrRCnct(NSkvnfCalCnd* cal, NSbndfCrRSED* sed, int* statusP) {
  BDG_TRACE(BDG_ID_NSbndCrRCnct, "NSbndCrRCnct");
  *statusP = 0;
  const double near2 = cal->dist * cal->dist;
  for (int i = 0; i < sed->n; ++i) {
    sed->numSS = sed->numSE = sed->numES = sed->numEE = 0;
    const bool iCls = sed->nodA[i]->plySP->clsFlg != 0;
    for (int j = 0; j < sed->n; ++j) {
      if (j == i) continue;
      const bool jCls = sed->nodA[j]->plySP->clsFlg != 0;
      if (zqDist2(3, sed->stA[i], sed->stA[j]) < near2) sed->ssA[sed->numSS++] = j;
      if (!jCls && zqDist2(3, sed->stA[i], sed->edA[j]) < near2) sed->seA[sed->numSE++] = j;
      if (!iCls && zqDist2(3, sed->edA[i], sed->stA[j]) < near2) sed->esA[sed->numES++] = j;
      if (!iCls && !jCls && zqDist2(3, sed->edA[i], sed->edA[j]) < near2)
        sed->eeA[sed->numEE++] = j;
    }
    NSbndfRidLinNod* nod = sed->nodA[i];
    if (!MakeJoins(sed, sed->numSS, sed->ssA, sed->numSE, sed->seA, &nod->numPre, &nod->preA) ||
        !MakeJoins(sed, sed->numES, sed->esA, sed->numEE, sed->eeA, &nod->numPst, &nod->pstA)) {
      *statusP = BdgFail(-1);
      return;
    }
  }
}

void NSbndCrRBDat(NSbndfCrRSED* sed, NSbndfRidLinMng** mngP, int* statusP) {
  BDG_TRACE(BDG_ID_NSbndCrRBDat, "NSbndCrRBDat");
  *statusP = 0;
  *mngP = nullptr;
  const int n = sed->n;
  // The match lists are done with: members and component numbers use them.
  std::int32_t* member = sed->ssA;
  std::int32_t* comp = sed->seA;
  std::int32_t* listed = sed->esA;
  std::fill(comp, comp + n, 0);
  std::fill(listed, listed + n, 0);
  std::fill(sed->visA, sed->visA + n, 0);
  int numComp = 0;
  for (int j = 0; j < n; ++j) {
    if (sed->visA[j] != 0) continue;
    int numMem = 0;
    member[numMem++] = j;
    listed[j] = 1;
    sed->visA[j] = 1;
    for (int cur = j; cur >= 0;) {
      const NSbndfRidLinNod* nod = sed->nodA[cur];
      for (int side = 0; side < 2; ++side) {
        const int cnt = side == 0 ? nod->numPre : nod->numPst;
        const NSbndfRidLinJoin* arr = side == 0 ? nod->preA : nod->pstA;
        for (int q = 0; q < cnt; ++q) {
          const int o = arr[q].nodSP->id;
          if (sed->visA[o] != 0 || listed[o] != 0) continue;
          listed[o] = 1;
          member[numMem++] = o;
        }
      }
      cur = -1;
      for (int q = 0; q < numMem; ++q) {
        if (sed->visA[member[q]] == 0) {
          cur = member[q];
          sed->visA[cur] = 1;
          break;
        }
      }
    }
    ++numComp;
    for (int q = 0; q < numMem; ++q) comp[member[q]] = numComp;
  }
  if (numComp == 0) {
    *statusP = BdgFail(-1);
    return;
  }
  auto* mng = static_cast<NSbndfRidLinMng*>(
      BmCAllocArea(bdg_trc.id(), static_cast<std::int32_t>(sizeof(NSbndfRidLinMng))));
  auto* conA = mng != nullptr ? static_cast<NSbndfRidLinCon*>(
                                    BmCAllocAry(bdg_trc.id(), numComp, sizeof(NSbndfRidLinCon)))
                              : nullptr;
  if (conA == nullptr) {
    if (mng != nullptr) BmFreeArea(mng);
    *statusP = BdgFail(-1);
    return;
  }
  mng->numCon = numComp;
  mng->conA = conA;
  for (int k = 1; k <= numComp; ++k) {
    NSbndfRidLinCon& con = conA[k - 1];
    NSbndfRidLinNod* prev = nullptr;
    for (int i = 0; i < n; ++i) {
      if (comp[i] != k) continue;
      NSbndfRidLinNod* nod = sed->nodA[i];
      const double* box = nod->plySP->box;
      if (prev == nullptr) {
        con.nodSP = nod;
        std::copy(box, box + 6, con.box);
      } else {
        prev->nextSP = nod;
        for (int x = 0; x < 3; ++x) {
          con.box[2 * x] = std::min(con.box[2 * x], box[2 * x]);
          con.box[2 * x + 1] = std::max(con.box[2 * x + 1], box[2 * x + 1]);
        }
      }
      prev = nod;
      ++con.numNod;
    }
  }
  *mngP = mng;
}

void NSbndCrRMain(const NSbndfCtx* ctx, NSkvnfCalCnd* cal, NSprmfTool* tool, NScmnfTarShp* tarShp,
                  NSbndfCrDLst* list, NSbndfRidLinMng** mngP, int* statusP) {
  BDG_TRACE(BDG_ID_NSbndCrRMain, "NSbndCrRMain");
  *statusP = 0;
  *mngP = nullptr;
  if (list == nullptr) {
    *statusP = BdgFail(-1);
    return;
  }
  if (list->num < 1) return;
  int st = 0;
  NSbndCrRCon(ctx, 0, cal, tool, tarShp, 0.0, list, &st);
  if (st != 0) {
    *statusP = BdgFail(-3);
    return;
  }
  const double condist = NSbndSlvPrm(ctx)->condist;
  if (condist > cal->dist) {
    NSbndCrRCon(ctx, 1, cal, tool, tarShp, condist, list, &st);
    if (st != 0) {
      *statusP = BdgFail(-4);
      return;
    }
  }
  NSbndfCrRSED sed{};
  NSbndCrRSED(ctx, cal, list, &sed, &st);
  int status = st == 1 ? 1 : (st != 0 ? -5 : 0);
  if (status == 0) {
    NSbndCrRCnct(cal, &sed, &st);
    if (st != 0) status = -6;
  }
  if (status == 0) {
    NSbndCrRBDat(&sed, mngP, &st);
    if (st != 0) status = -7;
  }
  if (status < 0) {
    // The nodes go; their point records go back to their lines, which are
    // the nodes of the ND list still to be connected, in line order.
    int k = 0;
    for (auto* nd = static_cast<NSbndfCrDND*>(list->first); nd != nullptr && k < sed.n;
         nd = nd->next) {
      if (nd->done != 0) continue;
      NSbndfRidLinNod* nod = sed.nodA[k++];
      nd->linSP->plySP = nod->plySP;
      if (nod->preA != nullptr) BmFreeArea(nod->preA);
      if (nod->pstA != nullptr) BmFreeArea(nod->pstA);
      BmFreeArea(nod);
    }
    BdgErrSts(status);
  }
  FreeSed(&sed);
  *statusP = status;
}
