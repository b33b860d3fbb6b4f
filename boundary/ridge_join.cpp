// Joining of the boundary lines of the ND list end to end: ends that meet
// (mode 0), or open gaps bridged with points the tool is dropped onto
// (mode 1). Links are matched first over all lines, then consumed in list
// order so that a line grows at both ends as far as its links reach.
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <utility>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "base/bm.h"
#include "boundary/detail_internal.h"
#include "boundary/nsbnd.h"
#include "boundary/ridge_internal.h"
#include "boundary/trace_internal.h"
#include "common/nscmn.h"
#include "entity/nsatr.h"
#include "kernel/base/zgeom.h"
#include "projection/nsprj.h"
#include "run/nskvn_run.h"
#include "store/nsplb.h"

namespace {

constexpr int kMaxNear = 100;    // near candidates of one end
constexpr int kMaxBridge = 100;  // bridge points of one gap
const double kTurnLim = std::cos(160.0 * kZPi / 180.0);


// Ends, directions and count of an entry from its line's right array.
void SetEnds(NSbndfCrRConLin* e, const NSbndfTrcPly* ply) {
  const NSplbfPlyLPnt* p = ply->rgtA;
  const int n = ply->numPnt;
  e->numPnt = n;
  std::memcpy(e->stPnt, p[0].cpntA, sizeof e->stPnt);
  std::memcpy(e->edPnt, p[n - 1].cpntA, sizeof e->edPnt);
  bnddtl::Direction(p[0].cpntA, p[1].cpntA, e->stDir);
  bnddtl::Direction(p[n - 2].cpntA, p[n - 1].cpntA, e->edDir);
  e->side = ply->sidFlg;
}

NSbndfTrcPly* PlyOf(const NSbndfCrRConLin& e) { return e.nodSP->linSP->plySP; }

// One part of a joined sequence: a line, forwards or reversed.
struct Part {
  const NSbndfTrcPly* ply;
  bool rev;
};

// Appends the points of a part to both new arrays at *at; a reversed part
// swaps its touch points between the arrays (its right side becomes its
// left side). skipFirst / skipLast leave out a coincident joint point.
void PutPart(const Part& pt, bool skipFirst, bool skipLast, NSplbfPlyLPnt* rgt, NSplbfPlyLPnt* lft,
             int* at) {
  const int n = pt.ply->numPnt;
  for (int m = skipFirst ? 1 : 0; m < n - (skipLast ? 1 : 0); ++m) {
    const int s = pt.rev ? n - 1 - m : m;
    rgt[*at] = pt.ply->rgtA[s];
    lft[*at] = pt.ply->lftA[s];
    if (pt.rev) {
      std::memcpy(rgt[*at].tpntA, pt.ply->lftA[s].tpntA, sizeof rgt[*at].tpntA);
      std::memcpy(lft[*at].tpntA, pt.ply->rgtA[s].tpntA, sizeof lft[*at].tpntA);
    }
    ++*at;
  }
}

// Matches the free ends of the entries: pass 0 records the ends
// closer than DISTANCE, pass 1 (mode 1) picks the nearest end within the gap
// limit that keeps the turn at the joint under 160 degrees.
void MatchEnds(int mode, double near2, double gap2, int num, NSbndfCrRConLin* ent) {
  struct Near {
    int j;
    int flag;
  };
  Near nearA[kMaxNear];
  const int passes = mode == 1 ? 2 : 1;
  for (int pass = 0; pass < passes; ++pass) {
    for (int i = 0; i < num - 1; ++i) {
      NSbndfCrRConLin& a = ent[i];
      if (a.used == 1) continue;
      for (int k = 0; k < 2; ++k) {
        if (a.ptn[k] != -1) continue;
        const double* p = k == 0 ? a.stPnt : a.edPnt;
        const double* v = k == 0 ? a.stDir : a.edDir;
        int numNear = 0;
        int best = -1, bestFlag = 0;
        double bestD = 0.0;
        // The nearer free end of entry j: its flag and squared distance.
        auto nearer = [&](int j, int* flag) {
          const NSbndfCrRConLin& b = ent[j];
          const double dS = b.ptn[0] == -1 ? zqDist2(3, p, b.stPnt) : DBL_MAX;
          const double dE = b.ptn[1] == -1 ? zqDist2(3, p, b.edPnt) : DBL_MAX;
          *flag = dE <= dS ? 1 : 0;
          return *flag == 1 ? dE : dS;
        };
        for (int j = i + 1; j < num; ++j) {
          const NSbndfCrRConLin& b = ent[j];
          int flag = 0;
          const double d = nearer(j, &flag);
          if (!(d < gap2)) continue;
          if (pass == 0) {
            if (d < near2) {
              // Past the list's size the end is ambiguous all the same.
              if (numNear < kMaxNear) nearA[numNear] = {j, flag};
              ++numNear;
            }
            continue;
          }
          double w[3];
          const double* dir = flag == 0 ? b.stDir : b.edDir;
          const double sgn = (flag + 2 * k == 0 || flag + 2 * k == 3) ? -1.0 : 1.0;
          for (int c = 0; c < 3; ++c) w[c] = sgn * dir[c];
          if (zqDot3(v, w) > kTurnLim && (best < 0 || d < bestD)) {
            best = j;
            bestFlag = flag;
            bestD = d;
          }
        }
        int linkJ = -1, linkFlag = 0;
        if (pass == 0) {
          if (mode == 0 && numNear == 1) {
            linkJ = nearA[0].j;
            linkFlag = nearA[0].flag;
          } else if (numNear >= (mode == 0 ? 2 : 1)) {
            a.ptn[k] = -9;
            if (numNear <= kMaxNear) {
              for (int q = 0; q < numNear; ++q) ent[nearA[q].j].ptn[nearA[q].flag] = -9;
            } else {
              // More than the list holds: every near end is ambiguous too.
              for (int j = i + 1; j < num; ++j) {
                int flag = 0;
                const double d = nearer(j, &flag);
                if (d < gap2 && d < near2) ent[j].ptn[flag] = -9;
              }
            }
          }
        } else if (best >= 0) {
          linkJ = best;
          linkFlag = bestFlag;
        }
        if (linkJ >= 0) {
          a.ptn[k] = linkJ;
          a.ptnEnd[k] = linkFlag;
          ent[linkJ].ptn[linkFlag] = i;
          ent[linkJ].ptnEnd[linkFlag] = k;
        }
      }
    }
  }
}

// The lines of the list that can join: lines of fewer than 2 points are
// dropped (done, emptied) on the way.
int CountUsable(NSbndfCrDLst* list) {
  int num = 0;
  for (auto* nd = static_cast<NSbndfCrDND*>(list->first); nd != nullptr; nd = nd->next) {
    if (nd->done != 0) continue;
    NSbndfTrcPly* ply = nd->linSP != nullptr ? nd->linSP->plySP : nullptr;
    if (ply == nullptr || ply->numPnt < 2) {
      nd->done = 1;
      if (ply != nullptr) ply->numPnt = 0;
      continue;
    }
    ++num;
  }
  return num;
}

// The work entries of the usable lines; a line closed within near2 is used
// (and dropped when it has just its two ends).
void FillEntries(NSbndfCrDLst* list, double near2, NSbndfCrRConLin* ent) {
  int i = 0;
  for (auto* nd = static_cast<NSbndfCrDND*>(list->first); nd != nullptr; nd = nd->next) {
    if (nd->done != 0) continue;
    NSbndfCrRConLin& e = ent[i++];
    e.nodSP = nd;
    SetEnds(&e, nd->linSP->plySP);
    e.ptn[0] = e.ptn[1] = -1;
    if (zqDist2(3, e.stPnt, e.edPnt) < near2) {
      e.used = 1;
      if (e.numPnt == 2) e.drop = 1;
    }
  }
}

// The order of the joined result for a join state (a's end k, b's end e:
// state e + 2 k): a line keeps its direction when its side is fixed;
// otherwise b keeps it and a runs reversed.
void OrderParts(int state, const NSbndfCrRConLin& a, NSbndfTrcPly* pa, NSbndfTrcPly* pb,
                Part* first, Part* second) {
  switch (state) {
    case 0:
      *first = a.side != 0 ? Part{pb, true} : Part{pa, true};
      *second = a.side != 0 ? Part{pa, false} : Part{pb, false};
      break;
    case 1:
      *first = {pb, false};
      *second = {pa, false};
      break;
    case 2:
      *first = {pa, false};
      *second = {pb, false};
      break;
    default:
      *first = a.side != 0 ? Part{pa, false} : Part{pb, false};
      *second = a.side != 0 ? Part{pb, true} : Part{pa, true};
      break;
  }
}

// The bridge points of the gap between the joined ends, from A to Q one
// step apart, dropped onto the region and put in the order of the result.
// 0 with *nbP points (0 for a short gap); 1 refused (a drop jumps farther
// than jump); -1 the projection failed (a line on standard output).
int BridgeGap(int state, const NSbndfCrRConLin& a, const NSbndfCrRConLin& b, NSkvnfCalCnd* cal,
              NScmnfTarShp* tarShp, double step, double jump, NSplbfPlyLPnt* bridge, int* nbP) {
  const double* ptA;
  const double* ptQ;
  switch (state) {
    case 0:
      ptA = b.stPnt;
      ptQ = a.stPnt;
      break;
    case 1:
      ptA = b.edPnt;
      ptQ = a.stPnt;
      break;
    case 2:
      ptA = a.edPnt;
      ptQ = b.stPnt;
      break;
    default:
      ptA = a.edPnt;
      ptQ = b.edPnt;
      break;
  }
  const double d = std::sqrt(zqDist2(3, ptA, ptQ));
  const double q = step > 0.0 ? d / step : 0.0;
  const int nb = q >= kMaxBridge ? kMaxBridge : static_cast<int>(q);
  *nbP = nb;
  if (nb < 1) return 0;
  double u[3];
  bnddtl::Direction(ptA, ptQ, u);
  const double sp = d / (nb + 1);
  for (int l = 0; l < nb; ++l) {
    NSplbfPlyLPnt& bp = bridge[l];
    bp = NSplbfPlyLPnt{};
    for (int x = 0; x < 3; ++x) bp.cpntA[x] = ptA[x] + (l + 1) * sp * u[x];
    std::memcpy(bp.tpntA, bp.cpntA, sizeof bp.tpntA);
  }
  const int pst = NSprjPlyLPnt(tarShp, cal, 0, nb, bridge);
  if (pst != 0) {
    std::printf("## NSbndCrRCon NSprjPlyLPnt() Error : status = %d\n", pst);
    return -1;
  }
  bool refused = zqDist2(3, ptA, bridge[0].cpntA) > jump * jump ||
                 zqDist2(3, bridge[nb - 1].cpntA, ptQ) > jump * jump;
  for (int l = 0; l + 1 < nb && !refused; ++l) {
    refused = zqDist2(3, bridge[l].cpntA, bridge[l + 1].cpntA) > jump * jump;
  }
  if (refused) return 1;
  // A result that runs from Q to A takes the bridge reversed.
  if ((state == 0 || state == 3) && a.side == 0) {
    for (int l = 0; l < nb / 2; ++l) std::swap(bridge[l], bridge[nb - 1 - l]);
  }
  return 0;
}

// Joins b (its end e) to a (its end k) into a's line: the points of both
// parts and the bridge in new arrays, b's line emptied and dropped, a's
// ends and far links set anew. False on memory (a line on standard output;
// nothing changed but b's used and drop flags).
bool JoinPair(int mode, int k, int e, int state, const Part& first, const Part& second, int nb,
              const NSplbfPlyLPnt* bridge, NSbndfCrRConLin& a, NSbndfCrRConLin& b) {
  NSbndfTrcPly* pa = PlyOf(a);
  NSbndfTrcPly* pb = PlyOf(b);
  const int cnt = mode == 0 ? pa->numPnt + pb->numPnt - 1 : pa->numPnt + pb->numPnt + nb;
  b.used = 1;
  b.drop = 1;
  const std::int32_t bytes = BmArySize(cnt, sizeof(NSplbfPlyLPnt));
  auto* rgt = static_cast<NSplbfPlyLPnt*>(BmAllocArea(BDG_ID_NSbndCrRCon, bytes));
  auto* lft = rgt != nullptr ? static_cast<NSplbfPlyLPnt*>(BmAllocArea(BDG_ID_NSbndCrRCon, bytes))
                             : nullptr;
  if (lft == nullptr) {
    if (rgt != nullptr) BmFreeArea(rgt);
    std::printf("## NSbndCrRCon BmAllocArea() Error (memory allocation)\n");
    return false;
  }
  // Mode 0 keeps one of the two coincident joint points: the first
  // part's last one end to end, else the second part's first one.
  int at = 0;
  PutPart(first, false, mode == 0 && state != 3, rgt, lft, &at);
  for (int l = 0; l < nb; ++l, ++at) rgt[at] = lft[at] = bridge[l];
  PutPart(second, mode == 0 && state == 3, false, rgt, lft, &at);

  // The far ends of the result and their links.
  const bool aFirst = first.ply == pa;
  const int aFar = 1 - k, bFar = 1 - e;
  const int ptn0 = aFirst ? a.ptn[aFar] : b.ptn[bFar];
  const int end0 = aFirst ? a.ptnEnd[aFar] : b.ptnEnd[bFar];
  const int ptn1 = aFirst ? b.ptn[bFar] : a.ptn[aFar];
  const int end1 = aFirst ? b.ptnEnd[bFar] : a.ptnEnd[aFar];

  BmFreeArea(pa->rgtA);
  BmFreeArea(pa->lftA);
  BmFreeArea(pb->rgtA);
  BmFreeArea(pb->lftA);
  pb->numPnt = 0;
  pb->rgtA = pb->lftA = nullptr;
  pa->numPnt = cnt;
  pa->rgtA = rgt;
  pa->lftA = lft;
  pa->sidFlg = a.side != 0 ? a.side : b.side;
  for (int x = 0; x < 3; ++x) {
    pa->box[2 * x] = std::fmin(pa->box[2 * x], pb->box[2 * x]);
    pa->box[2 * x + 1] = std::fmax(pa->box[2 * x + 1], pb->box[2 * x + 1]);
  }
  SetEnds(&a, pa);
  a.ptn[0] = ptn0;
  a.ptnEnd[0] = end0;
  a.ptn[1] = ptn1;
  a.ptnEnd[1] = end1;
  return true;
}

// The list anew: the nodes of the lines kept, in entry order.
void Relist(NSbndfCrDLst* list, int num, const NSbndfCrRConLin* ent) {
  NSbndfCrDND* prev = nullptr;
  int kept = 0;
  list->first = nullptr;
  for (int i = 0; i < num; ++i) {
    if (ent[i].drop != 0) continue;
    NSbndfCrDND* nd = ent[i].nodSP;
    nd->done = 0;
    nd->prev = prev;
    nd->next = nullptr;
    if (prev != nullptr)
      prev->next = nd;
    else
      list->first = nd;
    prev = nd;
    ++kept;
  }
  list->last = prev;
  list->num = kept;
}

}  // namespace

void NSbndCrRCon(const NSbndfCtx* ctx, int mode, NSkvnfCalCnd* cal, NSprmfTool* tool,
                 NScmnfTarShp* tarShp, double gapLim, NSbndfCrDLst* list, int* statusP) {
  BDG_TRACE(BDG_ID_NSbndCrRCon, "NSbndCrRCon");
  *statusP = 0;
  if (list == nullptr) {
    *statusP = BdgFail(-1);
    return;
  }
  if (list->num < 2) return;

  const int num = CountUsable(list);
  if (num < 2) return;
  auto* ent =
      static_cast<NSbndfCrRConLin*>(BmCAllocVsgAry(ctx->page, num, sizeof(NSbndfCrRConLin)));
  if (ent == nullptr) {
    std::printf("## NSbndCrRCon : BmAllocVseg() Error (memory allocation)\n");
    *statusP = BdgFail(-1);
    return;
  }
  const double near2 = cal->dist * cal->dist;
  FillEntries(list, near2, ent);
  const double gap = mode == 1 ? gapLim : cal->dist;
  MatchEnds(mode, near2, gap * gap, num, ent);

  const double t = cal->tol;
  const double dia = tool->toolSP->diamet;
  const double step = 2.0 * std::sqrt(t * (dia - t));
  const double jump = 1.5 * step;
  auto fail = [&]() {
    BmFreeVseg(ent);
    *statusP = BdgFail(-1);
  };

  // Join phase.
  for (int i = 0; i < num; ++i) {
    NSbndfCrRConLin& a = ent[i];
    if (a.used != 0) continue;
    a.used = 1;
    for (int k = 0; k < 2;) {
      const int c = a.ptn[k];
      if (c < 0) {
        ++k;
        continue;
      }
      a.ptn[k] = -1;
      NSbndfCrRConLin& b = ent[c];
      const int e = a.ptnEnd[k];
      if (b.used == 1 || b.ptn[e] < 0) {
        ++k;
        continue;
      }
      b.ptn[e] = -1;
      const int state = e + 2 * k;
      if ((state == 0 || state == 3) && a.side != 0 && b.side != 0) {
        ++k;
        continue;
      }
      Part first, second;
      OrderParts(state, a, PlyOf(a), PlyOf(b), &first, &second);
      NSplbfPlyLPnt bridge[kMaxBridge];
      int nb = 0;
      if (mode == 1) {
        const int bst = BridgeGap(state, a, b, cal, tarShp, step, jump, bridge, &nb);
        if (bst < 0) {
          fail();
          return;
        }
        if (bst == 1) {
          ++k;
          continue;
        }
      }
      if (!JoinPair(mode, k, e, state, first, second, nb, bridge, a, b)) {
        fail();
        return;
      }
      k = 0;
    }
  }
  Relist(list, num, ent);
  BmFreeVseg(ent);
}
