// Face-boundary correction of an offset area: where the area line runs
// along a boundary between faces of the model, the offset points that the
// scan-line projection made only approximate the tool centre's way along
// that boundary. The correction rebuilds them curve by curve from the
// face's own boundary offset by the tool, keeps the other offset points,
// and takes the result only when the offset line's length changes by 30
// percent at most.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "base/bm.h"
#include "machining/offset/nskvn_ofs.h"
#include "machining/offsetedit/area_edit_internal.h"
#include "machining/offsetedit/nskvn_oae.h"
#include "machining/offsetedit/nskvn_oae_internal.h"
#include "run/nskvn_run.h"
#include "scan/nsscn.h"

namespace {

constexpr std::int32_t kUidBnd = 78116;
constexpr char kName[] = "NSkvnOfAEdt10";

// posA along the shape's edit chain (at most its point count): the curve of
// the reference shape nearest to each valid point's touch point, -1 for
// the others; flags (when given) marks the curves named.
void NearestCurves(NSkvnfArea* area, NSkvnfShpAr* shp, int* posA, std::uint8_t* flags) {
  int u = 0;
  for (NSkvnfArePnt* p = shp->pntFstSP; p != nullptr && u < shp->numpnt; p = p->nxvSP, ++u) {
    posA[u] = -1;
    if (p->pF == 0) continue;
    double chk = 0.0, nearA[3];
    NSkvnfArePnt* nearP = nullptr;
    int ci = -1;
    NSkvnCalDstA0(area, shp->sid, 0, p->pnt, &chk, nearA, &nearP, &ci);
    posA[u] = ci;
    if (flags != nullptr && ci >= 0) flags[ci] = 1;
  }
  for (; u < shp->numpnt; ++u) posA[u] = -1;
}

// Makes the edit chain a ring and opens it before s; numbers the points.
void StartAt(NSkvnfShpAr* shp, NSkvnfArePnt* s) {
  if (s != shp->pntFstSP) {
    shp->pntLstSP->nxvSP = shp->pntFstSP;
    shp->pntFstSP->prvSP = shp->pntLstSP;
    NSkvnfArePnt* last = s->prvSP;
    last->nxvSP = nullptr;
    s->prvSP = nullptr;
    shp->pntFstSP = s;
    shp->pntLstSP = last;
  }
  int t = 0;
  for (NSkvnfArePnt* p = shp->pntFstSP; p != nullptr && t < shp->numpnt; p = p->nxvSP) p->tid = t++;
}

// The models that the stretches of the reference shape hold are given back
// once the correction has used them.
void DropModels(NSkvnfShpAr* ref) {
  for (int k = 0; ref->bndSP != nullptr && k < ref->numbnd; ++k) {
    std::free(ref->bndSP[k].mdlSP);
    ref->bndSP[k].mdlSP = nullptr;
  }
}

// Builds the corrected sequence into nw. 0 done (nw may be empty); 1 given
// up (the shape stays as it is); -5 a step ran out of memory or a file.
int Correct(NSkvnfArea* area, NSkvnfShpAr* shp, NSkvnfShpAr* ref, NSkvnfShpAr* nw, int* posA,
            std::uint8_t* flags, bool traced) {
  NearestCurves(area, shp, posA, flags);
  int numarpos = 0;
  for (int c = 0; c < ref->numcrv; ++c) numarpos += flags[c] != 0 ? 1 : 0;

  NSkvnfArePnt* s = nullptr;
  double dist = 0.0;
  if (ref->pntFstSP == nullptr) return 1;
  NSkvnOfAEd111(area, shp, ref->pntFstSP->pnt, &s, &dist, 0, ref->numcrv, numarpos, posA);
  if (s == nullptr) return 1;
  StartAt(shp, s);
  if (traced) {
    char name[64];
    std::snprintf(name, sizeof name, "path/bndcutst%d", shp->sid);
    NSkvnPutPntFL(shp, 10, name);
  }
  NearestCurves(area, shp, posA, nullptr);

  const NSscnfCtPnSet* cp = NSscnxCtPnSet;
  std::int32_t fsno[2] = {(cp != nullptr ? cp->numCtPlA[0] : 0) + 1,
                          (cp != nullptr ? cp->numCtPlA[1] : 0) + 1};
  NSkvnfArePnt* cpnt = nullptr;
  for (int c = 0; c < ref->numcrv; ++c) {
    const int st = NSkvnOfAEdt13(area, ref, shp, c, numarpos, posA);
    if (st < 0) return -5;
    if (ref->numcrv == 1 && ref->crvSP[0].fstBndSP != nullptr) {
      bool onFace = false;
      for (const NSkvnfFacBnd* b = ref->crvSP[0].fstBndSP;; ++b) {
        onFace = onFace || b->menid != 0;
        if (b == ref->crvSP[0].lstBndSP) break;
      }
      if (!onFace) {
        nw->numpnt = 0;
        break;
      }
    }
    if (NSkvnOfAEdt15(nw, shp, &ref->crvSP[c], &cpnt, fsno) < 0) return -5;
  }
  if (nw->numpnt < 2 || nw->pntFstSP == nullptr) return 1;

  // Close the sequence with the shape's own points from the last carried
  // one round to where the new sequence begins.
  NSkvnfArePnt* s2 = nullptr;
  NSkvnOfAEdt17(shp, nullptr, nullptr, nw->pntFstSP, &s2);
  if (cpnt == nullptr) cpnt = shp->pntFstSP;
  if (s2 == nullptr && ref->numcrv > 0 && ref->crvSP[0].fstBndSP != nullptr)
    s2 = ref->crvSP[0].fstBndSP->apntSP;
  if (s2 != nullptr && s2 != cpnt) {
    NSkvnfArePnt* p = s2->prvSP != nullptr ? s2->prvSP : shp->pntLstSP;
    if (p != cpnt && NSkvnOfAEdt14(nw, shp, p, p, &cpnt, fsno) != 0) return -5;
  }
  return 0;
}

}  // namespace

int NSkvnOfAEdt10(NSkvnfArea* area, NSkvnfShpAr* shp) {
  BDG_TRACE(BDG_ID_NSkvnOfAEdt10, "NSkvnOfAEdt10");
  const bool snap = bdg_trc.snapping();
  if (NSkvnxBndCorFlg == 0) {
    if (snap) BdgSnpLin("face-boundary correction not made");
    return 0;
  }
  NSkvnfShpAr* ref = oae::RefShape(area, shp != nullptr ? shp->sid : 0);
  if (shp == nullptr || ref == nullptr || ref->numcrv <= 0 || ref->crvSP == nullptr ||
      shp->numpnt <= 0) {
    return 0;  // nothing to follow or to correct
  }
  NSkvnfShpAr nw{};
  if (NSkvnIniShpAr(&nw, shp->sid) != 0) return BdgFailLine(kName, -1, "Memory Alloc");
  // The stretch buffer: set up once per reference shape with room for all
  // its curves (see oae::BndCap). Each record is set as it is taken, and
  // none beyond the count is read, so the buffer is not cleared.
  if (ref->bndSP == nullptr) {
    const std::int32_t bytes = BmArySize(oae::BndCap(ref), sizeof(NSkvnfFacBnd));
    ref->bndSP = static_cast<NSkvnfFacBnd*>(BmAllocArea(kUidBnd, bytes));
    ref->numbnd = 0;
    if (ref->bndSP == nullptr) {
      NSkvnFreShpAr(&nw);
      return BdgFailLine(kName, -2, "Memory Alloc");
    }
  }
  auto* posA = static_cast<int*>(
      BmAllocAry(kUidBnd, shp->numpnt, sizeof(int)));
  if (posA == nullptr) {
    NSkvnFreShpAr(&nw);
    return BdgFailLine(kName, -2, "Memory Alloc");
  }
  auto* flags = static_cast<std::uint8_t*>(BmCAllocArea(kUidBnd, ref->numcrv));
  if (flags == nullptr) {
    BmFreeArea(posA);
    NSkvnFreShpAr(&nw);
    return BdgFailLine(kName, -3, "Memory Alloc");
  }

  const bool traced = bdg_trc.level() > 0;
  int st = Correct(area, shp, ref, &nw, posA, flags, traced);
  DropModels(ref);
  if (st == 0) {
    double l0 = 0.0, l1 = 0.0;
    kvnCalAraLen(shp, &l0);
    kvnCalAraLen(&nw, &l1);
    const double ratio = l0 <= 1e-14 ? 1.0 : l1 / l0;
    if (0.7 <= ratio && ratio <= 1.3) {
      // The shape takes the new record whole and keeps its id; what it
      // held before is given back.
      const std::int32_t sid = shp->sid;
      NSkvnFreShpAr(shp);
      *shp = nw;
      shp->sid = sid;
      nw = NSkvnfShpAr{};
    } else if (snap) {
      BdgSnpLinF("length changed greatly: %f -> %f", l0, l1);
    }
  }
  NSkvnFreShpAr(&nw);
  if (traced) {
    char name[64];
    std::snprintf(name, sizeof name, "path/bndcuted%d", shp->sid);
    NSkvnPutPntFL(shp, 10, name);
  }
  const bool freed = BmFreeArea(posA) == 0;
  if (BmFreeArea(flags) != 0 || !freed) return BdgFailLine(kName, -4, "Memory Free");
  if (st == -5) return BdgFailLine(kName, -5, "Step Failure");
  return 0;
}
