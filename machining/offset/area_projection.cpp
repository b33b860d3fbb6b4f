// Projection of areas onto the scan lines, the fallback of the 3D offset:
// the projected points of every area shape become a work shape of cut
// points on the x and y scan lines; the region data is built from them,
// each work shape's cut points are ordered into one chain along the
// outline and edited, and the region data is built again from the chains.
#include <cstdio>
#include <cstring>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "common/nscmn.h"
#include "kernel/base/zgrid.h"
#include "machining/offset/nskvn_ofs.h"
#include "machining/offset/nskvn_ofs_internal.h"
#include "machining/offset/prj_internal.h"
#include "machining/offsetedit/nskvn_oae.h"
#include "run/nskvn_run.h"
#include "scan/nsscn.h"

namespace {

double scanPitch() { return NSscnxCtPnSet != nullptr ? NSscnxCtPnSet->pitch : NSkvnxScnPth; }

int prjFail(const char* form, int st, int rc) {
  std::printf(form, st, rc);
  return BdgFail(st);
}
constexpr char kRet[] = "\n### NSkvnPrjAre ERROR(%d): ret = %d \n";
constexpr char kMem[] = "\n### NSkvnPrjAre ERROR(%d): memory error ret=%d\n";

int edtFail(int st, int rc) {
  std::printf("### NSkvnEdtRgn ERROR(%d): ret = %d\n", st, rc);
  return BdgFail(st);
}

// The valid points of a chain as a polyline block of the snap.
void snapChain(const NSkvnfShpAr* wk, bool withPtnum) {
  BdgSnpLin("\n$$%% PLY START");
  int n = 0;
  if (withPtnum) {
    for (const NSkvnfArePnt* p = wk->pntFstSP; p != nullptr; p = p->nxvSP) ++n;
    BdgSnpLinF("# numpnt = %d", n);
    n = 0;
  }
  for (const NSkvnfArePnt* p = wk->pntFstSP; p != nullptr; p = p->nxvSP, ++n) {
    const int d = p->cF <= 1 ? p->cF : 0;
    if (withPtnum) {
      BdgSnpLinF("# pid=%d, ptnum=%d  :: %1d cut scno = %d", p->pid, n, p->cF, p->sno[d]);
    } else {
      BdgSnpLinF("# %5d %5d :: %1d cut num = %d", n, p->pid, p->cF, p->sno[d]);
    }
    BdgSnpLinF("C %12.5f %12.5f %12.5f", p->ofp[0], p->ofp[1], p->ofp[2]);
  }
  BdgSnpLin("$$%% PLY END\n");
}

// Writes the chain of a work shape to a smoothing debug file (before or
// after the smoothing).
void smoothDebug(NSkvnfShpAr* wk, const char* stem) {
  if (NSkvnxPrjPrt == 0 || wk->sid >= 100) return;
  char name[64];
  std::snprintf(name, sizeof name, "path/%s%dR%dL%d", stem, wk->sid, NSkvnxDbgRNo, NSkvnxDbgLNo);
  name[17] = '\0';
  NSkvnPutPntFL(wk, 10, name);
}

}  // namespace

int kvnERGSub00(NSkvnfArea* area, int sid1, int sid2) {
  BDG_TRACE(BDG_ID_kvnERGSub00, "kvnERGSub00");
  const NSscnfCtPnSet* cp = NSscnxCtPnSet;
  if (cp == nullptr || sid1 < 1 || sid2 < 1 || sid1 > area->numshp || sid2 > area->numshp)
    return sid1;
  const double* box = area->arshpSP[sid1 - 1].arbox;
  // Along the longer side: the y scan lines (direction 1, counted along x)
  // unless the shape is higher than wide.
  const int dir = box[3] - box[2] <= box[1] - box[0] ? 1 : 0;
  const int ax = dir == 1 ? 0 : 1;
  const double base = cp->basPosA[ax];
  const std::int32_t i1 = zqIdxIn((box[2 * ax] - base) / cp->pitch, -2, cp->numCtPlA[dir] + 1);
  const std::int32_t i2 = zqIdxIn((box[2 * ax + 1] - base) / cp->pitch, -2, cp->numCtPlA[dir] + 1);
  const std::int32_t m = (i1 + i2) / 2;
  // The ten middle lines m - 5 .. m + 4, kept within the scan set.
  const std::int32_t first = m - 5;
  const std::int32_t lo = first < 0 ? 0 : first;
  const std::int32_t last = cp->numCtPlA[dir] - 1;
  const std::int32_t hi = m + 4 > last ? last : m + 4;
  double kept[10];
  for (double& k : kept) k = 1.0e9;
  auto inWindow = [&](const NSkvnfArePnt* p) {
    return p->pF == 1 && p->cF == dir && p->sno[dir] >= lo && p->sno[dir] <= hi;
  };
  for (const NSkvnfArePnt* p = area->wkshpSP[sid1 - 1].pntFstSP; p != nullptr; p = p->nxtSP) {
    if (!inWindow(p)) continue;
    double& k = kept[p->sno[dir] - first];
    if (p->par[dir] < k) k = p->par[dir];
  }
  int count = 0;
  for (const NSkvnfArePnt* p = area->wkshpSP[sid2 - 1].pntFstSP; p != nullptr; p = p->nxtSP) {
    if (inWindow(p) && p->par[dir] < kept[p->sno[dir] - first]) ++count;
  }
  return count > 5 ? sid2 : sid1;
}

int NSkvnEdtRgn(NSkvnfArea* area) {
  BDG_TRACE(BDG_ID_NSkvnEdtRgn, "NSkvnEdtRgn");
  const bool snap = bdg_trc.snapping();
  int rc = NSkvnIniRgnAr(area);
  if (rc < 0) return edtFail(-1, rc);
  const int outsid = area->areatyp == 2 ? prj::OuterByBox(area, snap, kvnERGSub00) : 1;
  auto regionOf = [&](bool outer, int st) {
    for (std::int32_t j = 0; j < area->numshp; ++j) {
      NSkvnfShpAr* w = &area->wkshpSP[j];
      if (w->shptyp != 10 || (w->sid == outsid) != outer) continue;
      const int r = NSkvnMakRgnDt(area, w, 0);
      if (r < 0) return edtFail(st, r);
    }
    return 0;
  };
  if ((rc = regionOf(true, -2)) != 0) return rc;
  NSkvnChkRgnDt(area);
  rc = NSkvnAddRgnSc(area, &area->wkshpSP[0]);
  if (rc < 0) return edtFail(-4, rc);
  rc = NSkvnChkRgnPt(area);
  if (rc < 0) return edtFail(-5, rc);
  if (area->areatyp == 2) {
    if ((rc = regionOf(false, -7)) != 0) return rc;
    NSkvnChkRgnDt(area);
    rc = NSkvnChkRgnPt(area);
    if (rc < 0) return edtFail(-5, rc);
  }
  rc = NSkvnEdtRgnEg(area);
  if (rc < 0) return edtFail(-6, rc);
  return 0;
}

int NSkvnTrsArePt(NSkvnfShpAr* wkshp) {
  BDG_TRACE(BDG_ID_NSkvnTrsArePt, "NSkvnTrsArePt");
  const bool snap = bdg_trc.snapping();
  std::int32_t num = 0, numA[2] = {0, 0};
  for (NSkvnfArePnt* p = wkshp->pntFstSP; p != nullptr; p = p->nxtSP) {
    if (p->pF == 0 || p->cF > 1) continue;
    p->tid = ++num;
    ++numA[p->cF];
  }
  if (num == 0) {
    std::printf("\n### NSkvnTrsArePt ERROR(%d): NSkvnTrsScnPT = %d\n", -1, 0);
    return BdgFail(-1);
  }
  if (snap) BdgSnpLinF("ptnum:%d = xnum:%d ynum:%d", num, numA[0], numA[1]);
  const int main = numA[0] > numA[1] ? 0 : 1;
  // The two chains in list order.
  NSkvnfArePnt* head[2] = {nullptr, nullptr};
  NSkvnfArePnt* tail[2] = {nullptr, nullptr};
  for (NSkvnfArePnt* p = wkshp->pntFstSP; p != nullptr; p = p->nxtSP) {
    if (p->pF == 0 || p->cF > 1) continue;
    const int c = p->cF == main ? 0 : 1;
    p->nxvSP = nullptr;
    p->prvSP = tail[c];
    if (tail[c] != nullptr) {
      tail[c]->nxvSP = p;
    } else {
      head[c] = p;
    }
    tail[c] = p;
  }
  // Each point of the other chain goes in after the nearest link of the
  // main chain; while the last placement followed an inserted point of the
  // same direction with a smaller pid, a later link within one pitch of
  // the best keeps the order of the pids.
  const double pitch = scanPitch();
  NSkvnfArePnt* P = tail[0];
  int flag = 0;
  for (NSkvnfArePnt* R = head[1]; R != nullptr;) {
    NSkvnfArePnt* nextR = R->nxvSP;
    double best = 1.0e9;
    for (NSkvnfArePnt* S = head[0]; S != nullptr && S->nxvSP != nullptr; S = S->nxvSP) {
      const NSkvnfArePnt* S1 = S->nxvSP;
      double d = 0.0, near[3], prm = 0.0;
      if (NSkvnNptLinpt(S->ofp, S1->ofp, R->ofp, 1e-6, &d, near, &prm) < 0) continue;
      if (d < best) {
        best = d;
        P = S;
        flag = R->pid > S1->pid && R->cF == S1->cF ? 1 : 0;
      } else if (flag == 1 && R->pid < S1->pid && d < best + pitch) {
        best = d;
        P = S;
      }
    }
    {
      double d = 0.0, near[3], prm = 0.0;
      if (NSkvnNptLinpt(tail[0]->ofp, head[0]->ofp, R->ofp, 1e-6, &d, near, &prm) >= 0 && d < best)
        P = tail[0];
    }
    R->prvSP = P;
    R->nxvSP = P->nxvSP;
    if (P->nxvSP != nullptr) P->nxvSP->prvSP = R;
    P->nxvSP = R;
    if (P == tail[0]) tail[0] = R;
    R = nextR;
  }
  wkshp->pntFstSP = head[0];
  wkshp->pntLstSP = tail[0];
  if (snap) snapChain(wkshp, true);
  return 0;
}

int NSkvnEdtAreP0(NSkvnfArea* area, NSkvnfShpAr* wkshp) {
  BDG_TRACE(BDG_ID_NSkvnEdtAreP0, "NSkvnEdtAreP0");
  const int op = NSkvnxOfsOp % 4;
  if (op == 2 || op == 3) {
    std::printf("\n[%s] Use original smooth\n", "NSkvnEdtAreP0");
    return NSkvnEdtArePt(area, wkshp);
  }
  if (NSkvnOfAEdt10(area, wkshp) < 0) return BdgFail(-2);
  NScmnBatPrg("    SURFACE BOUND", 0, 0, 0);
  smoothDebug(wkshp, "bsmth");
  const int rc = NSkvnOfAEd100(area, wkshp);
  if (rc < 0) return BdgFail(-1);
  if (rc == 1) return 1;
  NScmnBatPrg("    SMOOTH", 0, 0, 0);
  smoothDebug(wkshp, "asmth");
  if (bdg_trc.snapping()) snapChain(wkshp, false);
  return 0;
}

int NSkvnPrjAre(NSkvnfArea* area) {
  BDG_TRACE(BDG_ID_NSkvnPrjAre, "NSkvnPrjAre");
  const bool snap = bdg_trc.snapping();
  NSkvnfShpAr* wk = area->wkshpSP;
  NSkvnfShpAr* ar = area->arshpSP;
  int rc = 0;
  if (area->areatyp == 1) {
    if ((rc = kvnPRASub00(area)) != 0) return prjFail(kMem, -1, rc);
    NSkvnChkPrjPt(area, &wk[0]);
    if ((rc = NSkvnIniShpAr(&wk[1], 1)) < 0) return prjFail(kRet, -4, rc);
    wk[1].shptyp = 10;
    wk[1].ocflag = 1;
    wk[1].dirflg = 0;
    // The other work shapes of a RECT area take no part.
    for (std::int32_t j = 2; j < area->numshp; ++j) wk[j].shptyp = 0;
    if ((rc = NSkvnPrjShp(&wk[0], &wk[1])) != 0) return prjFail(kRet, -5, rc);
    if (snap) NSkvnPutPntFL(&wk[1], 1, "path/cutarea1");
  } else {
    for (std::int32_t i = 0; i < area->numshp; ++i) {
      const bool guide = i == 0 && area->areatyp == 4;
      if (!guide) NSkvnChkPrjPt(area, &ar[i]);
      if ((rc = NSkvnIniShpAr(&wk[i], i + 1)) < 0) return prjFail(kRet, -8, rc);
      wk[i].shptyp = 10;
      wk[i].ocflag = 1;
      wk[i].dirflg = 0;
      if (guide) {
        wk[i].shptyp = 1;
        continue;
      }
      if ((rc = NSkvnPrjShp(&ar[i], &wk[i])) != 0) return prjFail(kRet, -9, rc);
      if (snap) {
        char name[32];
        std::snprintf(name, sizeof name, "path/cutarea%d", i + 1);
        NSkvnPutPntFL(&wk[i], 1, name);
      }
    }
  }
  NScmnBatPrg("  CUT SCAN LINE", 0, 0, 0);
  if ((rc = NSkvnEdtRgn(area)) != 0) return prjFail(kRet, -13, rc);
  NScmnBatPrg("  REMOVE EDGE", 0, 0, 0);
  for (std::int32_t j = 0; j < area->numshp; ++j) {
    if (wk[j].shptyp != 10) continue;
    if ((rc = NSkvnTrsArePt(&wk[j])) != 0) return prjFail(kRet, -14, rc);
    if ((rc = NSkvnEdtAreP0(area, &wk[j])) != 0) return prjFail(kRet, -15, rc);
  }
  NScmnBatPrg("  EDIT CUT LINE", 0, 0, 0);
  if ((rc = NSkvnFreRgnAr(area)) != 0) return prjFail(kMem, -16, rc);
  if ((rc = NSkvnIniRgnAr(area)) != 0) return prjFail(kMem, -17, rc);
  for (std::int32_t j = 0; j < area->numshp; ++j) {
    if (wk[j].shptyp != 10) continue;
    if ((rc = NSkvnMakRgnDt(area, &wk[j], 1)) != 0) return prjFail(kRet, -18, rc);
  }
  return 0;
}
