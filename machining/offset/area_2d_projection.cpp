// Projection of 2D areas: every line of the area crossed with the scan lines
// of both directions (its transit points, grouped as base, assist and area
// lines), and the joined outline of a RECT area as its first work shape.
#include <cstdio>
#include <cstring>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "base/bm.h"
#include "machining/clmake/nskvn_clm.h"
#include "machining/offset/nskvn_ofs.h"
#include "machining/offset/nskvn_ofs_internal.h"
#include "machining/offset/off2d_internal.h"
#include "run/nskvn_run.h"
#include "scan/nsscn.h"

namespace {

constexpr const char* kPrj = "NSkvnPrjAre2D";
constexpr const char* kWks = "NSkvnMakWkShp";

// Frees a guide header made by NSkvnCnvShpGd.
void freeGid(NSscnfGidHed* g) {
  if (g == nullptr) return;
  off2d::FreeIf(g->segA);
  off2d::FreeIf(g->gidA);
  off2d::FreeIf(g->pntA);
  off2d::FreeIf(g);
}

// Frees a loop header made by NSkvnCnvShpLp.
void freeLop(NSscnfLopHed* l) {
  if (l == nullptr) return;
  off2d::FreeIf(l->lopA);
  off2d::FreeIf(l->ordA);
  if (l->endA != nullptr) off2d::FreeIf(l->endA[0].pntSP);
  off2d::FreeIf(l->endA);
  off2d::FreeIf(l->outA);
  off2d::FreeIf(l);
}

int warnNotOnSurface(int st) {
  std::printf("\n*************************************************************\n");
  std::printf("   [Warning] Given 2D-Kako-Area is not in Kako-Srf.\n");
  std::printf("   [Warning] In this case, not Support now.\n");
  std::printf("*************************************************************\n");
  return st;
}

// The guide line of a GUIDE area cut by the area's outline (its second
// input shape); a guide given as a point becomes a circle of half the path
// pitch first. 0; -1 input; -2 circle; -3 loop; -4 the guide lies outside
// the area (its line printed; the cut has freed the header and set *gidP
// to null); -5 cut failed.
int kvnPA2Sub00(int traced, NSkvnfArea* area, NSscnfGidHed** gidP) {
  BDG_TRACE(BDG_ID_kvnPA2Sub00, "kvnPA2Sub00");
  if (area == nullptr || *gidP == nullptr || area->numshp < 2) return -1;
  const NSkvnfCalCnd* cal = NSkvnxPrmSet.calCndSP;
  const double tol = cal != nullptr ? cal->tol : 0.0;
  if (NSkvnMakGidCr(NSkvnxPthPit * 0.5, tol, *gidP) < 0) return -2;
  NSscnfLopHed* lop = nullptr;
  if (NSkvnCnvShpLp(1, &area->arshpSP[1], &lop) < 0) {
    freeLop(lop);
    return -3;
  }
  if (traced) NSscnDmpLopHd(lop, 0);
  const int cut = NSscnCutGidLp(gidP, lop);
  freeLop(lop);
  if (cut == 1) {
    std::printf("\n### %s ERROR(%d): the guide line (the area file's first curve set) lies "
                "wholly outside the outline (its second): nothing of it is left to machine\n",
                kPrj, -4);
    return -4;
  }
  if (cut < 0) return -5;
  if (traced) NSscnDmpGidHd(*gidP);
  return 0;
}

// Lines per group for the area type, or false for an unknown type.
bool groupCounts(int arType, std::int32_t* num) {
  static constexpr std::int32_t kFixed[5][4] = {
      {0, 0, 0, 0}, {1, 1, 1, 1}, {0, 0, 0, 0}, {1, 0, 0, 0}, {1, 1, 0, 0}};
  if (arType < 1 || arType > 4) return false;
  for (int g = 0; g < 4; ++g) num[g] = kFixed[arType][g];
  if (arType == 2) {
    num[0] = NSkvnxGudLoopNumA[0];
    num[1] = NSkvnxGudLoopNumA[1];
  }
  return true;
}

// True when the first and last point of the shape lie closer than tol.
bool closedShape(const NSkvnfShpAr* shp, double tol) {
  if (shp->pntFstSP == nullptr || shp->pntLstSP == nullptr) return false;
  double d2 = 0.0;
  for (int k = 0; k < 3; ++k) {
    const double d = shp->pntLstSP->pnt[k] - shp->pntFstSP->pnt[k];
    d2 += d * d;
  }
  return d2 < tol * tol;
}

// Transit points of one line (input shape shp) into hed. 0, 990, 991 or a
// failure status of NSkvnPrjAre2D.
int projectLine(bool snap, NSkvnfArea* area, NSkvnfShpAr* shp, bool guide, NSscnfTrsPntHed* hed) {
  std::memset(hed, 0, sizeof *hed);
  if (snap) {
    char nam[32];
    std::snprintf(nam, 18, "path/area0R%dL%d", NSkvnxDbgRNo, NSkvnxDbgLNo);
    NSkvnPutPntFL(shp, 1, nam);
  }
  NSscnfGidHed* gid = nullptr;
  if (const int st = NSkvnCnvShpGd(shp, &gid); st != 0) {
    freeGid(gid);
    std::printf("\n[%s ERROR] on NSkvnCnvShpGd(): %d\n", kPrj, st);
    return -3;
  }
  if (snap) NSscnDmpGidHd(gid);
  int rc = 0;
  if (guide) {
    if (const int st = kvnPA2Sub00(snap, area, &gid); st != 0) {
      std::printf("\n[%s ERROR] on %s(): %d\n", kPrj, "kvnPA2Sub00", st);
      rc = -4;
    }
  }
  if (rc == 0) {
    if (const int st = NSscnCreTrsPt(NSkvnxScnSetA, gid, 0, 0, hed); st < 0) {
      std::printf("\n[%s ERROR] on NSscnCreTrsPt(): %d\n", kPrj, st);
      rc = -5;
    } else if (hed->trsPos == 0) {
      rc = 990;
    }
  }
  if (rc == 0 && snap) {
    BdgSnpLinF("[%s]交点(trsHedSP) trsPos=%d trsArea=%d trsPntSP=" BDG_ADR, kPrj, hed->trsPos,
               hed->trsArea, BdgAdr(hed->trsPntSP));
    BdgSnpLin("----------------------------------\n");
  }
  const NSkvnfCalCnd* cal = NSkvnxPrmSet.calCndSP;
  const bool closed = rc == 0 && NSkvnxLdmTyp == 2 && closedShape(shp, cal != nullptr ? cal->tol : 0.0);
  if (rc == 0 && !closed) {
    const int st = NSscnCorSidGd(NSkvnxScnSetA, gid, 0, 0, hed);
    if (st == -1) {
      rc = 991;
    } else if (st < 0) {
      std::printf("\n[%s ERROR] on NSscnCorSidGd(): %d\n", kPrj, st);
      rc = -6;
    } else if (snap) {
      NSscnDmpTrsPt(hed->trsPos, hed->trsPntSP, 1);
    }
  }
  if (rc == 0) {
    if (const int st = NSscnCorHlwPt(NSkvnxScnSetA, gid, hed); st < 0) {
      std::printf("\n[%s ERROR] on NSscnCorHlwPt(): %d\n", kPrj, st);
      rc = -7;
    }
  }
  if (rc == 0) {
    if (const int st = NSscnCorTrsPt(NSkvnxScnSetA, hed); st < 0) {
      std::printf("\n[%s ERROR] on NSscnCorTrsPt(): %d\n", kPrj, st);
      rc = -8;
    }
  }
  if (rc == 0 && closed && hed->trsPos > 0) {
    // A closed line ends with a copy of its first point, numbered after
    // the last one so that it stays last along the line.
    if (hed->trsPos == hed->trsArea) {
      auto* g = static_cast<NSscnfTrsPnt*>(
          BmReallocAry(hed->trsPntSP, hed->trsArea + 1, sizeof(NSscnfTrsPnt)));
      if (g == nullptr) {
        std::printf("\n[%s ERROR] Return BmAllocArea() return NULL ( Request Size: %d )\n", kPrj,
                    static_cast<int>((hed->trsArea + 1) * sizeof(NSscnfTrsPnt)));
        rc = -2;
      } else {
        hed->trsPntSP = g;
        hed->trsArea += 1;
      }
    }
    if (rc == 0) {
      NSscnfTrsPnt* t = hed->trsPntSP;
      t[hed->trsPos] = t[0];
      t[hed->trsPos].LnNo = t[hed->trsPos - 1].LnNo + 1;
      hed->trsPos += 1;
    }
  }
  freeGid(gid);
  if (rc == 990 || rc == 991) return warnNotOnSurface(rc);
  return rc;
}

// Appends the curves and points of area shape a to work shape w, reversed
// when rev differs from a's direction flag. 0, or -201 forwards / -202
// reversed when no point entry could be had.
int kvnMWSSub00(NSkvnfShpAr* w, const NSkvnfShpAr* a, int rev) {
  BDG_TRACE(BDG_ID_kvnMWSSub00, "kvnMWSSub00");
  const bool back = (rev == 1 && a->dirflg == 0) || (rev == 0 && a->dirflg == 1);
  const NSkvnfArePnt* p = back ? a->pntLstSP : a->pntFstSP;
  for (int c = 0; c < a->numcrv; ++c) {
    const NSkvnfShpCrv& src = a->crvSP[back ? a->numcrv - 1 - c : c];
    const int cno = w->numcrv++;
    NSkvnfShpCrv& dst = w->crvSP[cno];
    dst = src;
    dst.cid = cno;
    dst.pntSP = nullptr;
    for (int k = 0; k < src.numpnt && p != nullptr; ++k) {
      NSkvnfArePnt* q = NSkvnGetShpPt(w);
      if (q == nullptr) {
        const int st = back ? -202 : -201;
        std::printf("\n### %s ERROR(%d): memory error\n", kWks, st);
        return st;
      }
      const std::int32_t pid = q->pid;
      *q = *p;
      q->pid = pid;
      q->sid = w->sid;
      q->cid = cno;
      q->tid = w->numpnt;
      q->nxtSP = nullptr;
      q->preSP = w->pntLstSP;
      if (w->pntLstSP != nullptr) {
        w->pntLstSP->nxtSP = q;
      } else {
        w->pntFstSP = q;
      }
      w->pntLstSP = q;
      if (back) {
        static constexpr std::uint8_t kSwap[6] = {0, 1, 3, 2, 5, 4};
        if (q->aF < 6) q->aF = kSwap[q->aF];
      }
      if (k == 0) dst.pntSP = q;
      p = back ? p->preSP : p->nxtSP;
    }
  }
  for (int k = 0; k < 3; ++k) {
    if (a->arbox[2 * k] < w->arbox[2 * k]) w->arbox[2 * k] = a->arbox[2 * k];
    if (a->arbox[2 * k + 1] > w->arbox[2 * k + 1]) w->arbox[2 * k + 1] = a->arbox[2 * k + 1];
  }
  return 0;
}

}  // namespace

int NSkvnPrjAre2D(NSkvnfArea* area, NSkvnfPrjLin* prj) {
  BDG_TRACE(BDG_ID_NSkvnPrjAre2D, "NSkvnPrjAre2D");
  const bool snap = bdg_trc.snapping();
  if (area == nullptr || prj == nullptr) {
    std::printf("\n[%s ERROR] Input Parameter\n", kPrj);
    return -1;
  }
  for (auto& h : prj->trsHedSPA) h = nullptr;
  const NSkvnfSlvPrm* s = NSkvnxPrmSet.slvPrmSP;
  prj->arType = s != nullptr ? s->areTyp : 0;
  int total = 0;
  if (!groupCounts(prj->arType, prj->linNumA)) {
    std::printf("\n[%s ERROR] Input Parameter\n", kPrj);
    return -1;
  }
  for (int g = 0; g < 4; ++g) {
    if (prj->linNumA[g] < 0) prj->linNumA[g] = 0;
    total += prj->linNumA[g];
  }
  // Every line needs its input shape.
  if (total > area->numshp || area->arshpSP == nullptr) {
    std::printf("\n[%s ERROR] Input Parameter\n", kPrj);
    return -1;
  }
  int shp = 0;
  for (int g = 0; g < 4; ++g) {
    const int n = prj->linNumA[g];
    if (n == 0) continue;
    auto* heds = static_cast<NSscnfTrsPntHed*>(
        BmCAllocAry(BDG_ID_NSkvnPrjAre2D, n, sizeof(NSscnfTrsPntHed)));
    if (heds == nullptr) {
      std::printf("\n[%s ERROR] Return BmAllocArea() return NULL ( Request Size: %d )\n", kPrj,
                  static_cast<int>(n * sizeof(NSscnfTrsPntHed)));
      return -2;
    }
    prj->trsHedSPA[g] = heds;
    for (int l = 0; l < n; ++l, ++shp) {
      const bool guide = prj->arType == 4 && g == 0 && l == 0;
      const int st = projectLine(snap, area, &area->arshpSP[shp], guide, &heds[l]);
      if (st != 0) return st;
    }
  }
  return 0;
}

void NSkvnFrePrjLn(NSkvnfPrjLin* prj) {
  if (prj == nullptr) return;
  for (int g = 0; g < 4; ++g) {
    NSscnfTrsPntHed* heds = prj->trsHedSPA[g];
    if (heds == nullptr) continue;
    for (int l = 0; l < prj->linNumA[g]; ++l) off2d::FreeIf(heds[l].trsPntSP);
    off2d::FreeIf(heds);
    prj->trsHedSPA[g] = nullptr;
  }
}

int NSkvnMakWkShp(NSkvnfArea* area) {
  BDG_TRACE(BDG_ID_NSkvnMakWkShp, "NSkvnMakWkShp");
  if (area == nullptr || area->numshp < 4 || area->arshpSP == nullptr || area->wkshpSP == nullptr)
    return -1;
  NSkvnfShpAr* w = &area->wkshpSP[0];
  if (NSkvnIniShpAr(w, 1) != 0) {
    std::printf("\n### %s ERROR(%d): memory error\n", kWks, -101);
    return -101;
  }
  w->shptyp = 11;
  w->ocflag = 1;
  w->dirflg = 0;
  std::int64_t ncrv = 0;
  for (int i = 0; i < 4; ++i) ncrv += area->arshpSP[i].numcrv;
  w->crvSP = static_cast<NSkvnfShpCrv*>(
      BmCAllocAry(bdg_trc.id(), ncrv > 0 ? ncrv : 1, sizeof(NSkvnfShpCrv)));
  if (w->crvSP == nullptr) {
    std::printf("\n### %s ERROR(%d): memory error\n", kWks, -102);
    return -102;
  }
  // Line 1 and line 4 forwards, then lines 2 and 3 backwards.
  static constexpr int kOrder[4][3] = {{0, 0, -103}, {3, 0, -104}, {1, 1, -105}, {2, 1, -106}};
  for (const auto& o : kOrder) {
    if (kvnMWSSub00(w, &area->arshpSP[o[0]], o[1]) != 0) return o[2];
  }
  return 0;
}
