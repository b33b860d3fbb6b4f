// Steps of the MD-OFFSET stage on the mid-guide header: the crossing check
// of the partition lines, the chain of divided areas, the reach check of
// lines without heights, the marks of range ends on the offset outline and
// the lead of an area whose only guides lie on its outline.
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <utility>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "base/bm.h"
#include "machining/offset/mch_helpers.h"
#include "machining/offset/md_stage_steps_internal.h"
#include "machining/offset/nskvn_ofs.h"
#include "machining/offset/nskvn_ofs_internal.h"
#include "run/nskvn_run.h"
#include "scan/nsscn.h"

namespace {

constexpr const char* kMe = "NSkvnOffAreMD";

using mch::Dist;

// A line whose transit points take part in the crossing check.
bool Sectioned(const NSkvnfMidAr& l) {
  return l.afttrsSP != nullptr && l.afttrsSP->trsPntSP != nullptr && l.ioflg != 0 && l.crsFlg != 1;
}

// Whether run 1 of the ordering finds a line that bounds a part: a line
// with its section of the offset outline, reaching, not crossing and not
// made between assist points.
bool AnyBoundingLine(const NSkvnfMidGudHd* hdr) {
  for (int i = 0; i < hdr->numPrt; ++i) {
    const NSkvnfMidAr& l = hdr->prtSP[i];
    if (l.ioflg == 1 && l.reachFlg != 0 && l.crsFlg != 1 && l.type != 5) return true;
  }
  return false;
}

// Plan distance of p from the polyline of shape shp.
double PlanDistToShape(const double* p, const NSkvnfShpAr* shp) {
  double best = DBL_MAX;
  const NSkvnfArePnt* a = shp->pntFstSP;
  for (int k = 0; a != nullptr && k < shp->numpnt; ++k, a = a->nxtSP) {
    const NSkvnfArePnt* b = a->nxtSP != nullptr && k + 1 < shp->numpnt ? a->nxtSP : a;
    const double ex = b->pnt[0] - a->pnt[0], ey = b->pnt[1] - a->pnt[1];
    const double len2 = ex * ex + ey * ey;
    double t = len2 > 0.0 ? ((p[0] - a->pnt[0]) * ex + (p[1] - a->pnt[1]) * ey) / len2 : 0.0;
    t = t < 0.0 ? 0.0 : t > 1.0 ? 1.0 : t;
    best = std::fmin(best, std::hypot(p[0] - a->pnt[0] - t * ex, p[1] - a->pnt[1] - t * ey));
  }
  return best;
}

void Copy(const NSscnfTrsPntHed* h, double (*out)[3]) {
  for (int k = 0; k < h->trsPos; ++k) std::memcpy(out[k], h->trsPntSP[k].pntA, sizeof out[0]);
}

}  // namespace

namespace mdstage {

void ShapeEnds(const NSkvnfShpAr* s, double* a, double* b) {
  for (int k = 0; k < 3; ++k) a[k] = b[k] = 0.0;
  if (s != nullptr && s->pntFstSP != nullptr) std::memcpy(a, s->pntFstSP->pnt, 3 * sizeof(double));
  if (s != nullptr && s->pntLstSP != nullptr) std::memcpy(b, s->pntLstSP->pnt, 3 * sizeof(double));
}

int kvnOAMSub01(int dbg, NSkvnfMidGudHd* hdr) {
  BDG_TRACE(BDG_ID_kvnOAMSub01, "kvnOAMSub01");
  (void)dbg;
  NSkvnfMidAr* p = hdr->prtSP;
  for (int i = 0; i < hdr->numPrt; ++i) {
    NSkvnfMidAr& l = p[i];
    if (!Sectioned(l) || l.reachFlg == 0) continue;
    if (l.aftshp != nullptr) return -5;
    auto* s = static_cast<NSkvnfShpAr*>(
        BmCAllocArea(BDG_ID_kvnOAMSub01, static_cast<std::int32_t>(sizeof(NSkvnfShpAr))));
    if (s == nullptr) return -3;
    l.aftshp = s;
    if (NSkvnIniShpAr(s, 0) != 0) return -4;
    const NSscnfTrsPntHed* h = l.afttrsSP;
    for (int c = 0; c < 3; ++c) {
      s->ofboxAA[2 * c] = h->trsPos > 0 ? h->trsPntSP[0].pntA[c] : 0.0;
      s->ofboxAA[2 * c + 1] = s->ofboxAA[2 * c];
    }
    for (int k = 1; k < h->trsPos; ++k) {
      for (int c = 0; c < 3; ++c) {
        s->ofboxAA[2 * c] = std::fmin(s->ofboxAA[2 * c], h->trsPntSP[k].pntA[c]);
        s->ofboxAA[2 * c + 1] = std::fmax(s->ofboxAA[2 * c + 1], h->trsPntSP[k].pntA[c]);
      }
    }
  }
  int most = 0;
  for (int i = 0; i < hdr->numPrt; ++i) {
    if (Sectioned(p[i]) && p[i].afttrsSP->trsPos > most) most = p[i].afttrsSP->trsPos;
  }
  if (most == 0) return 0;
  auto* a = static_cast<double(*)[3]>(BmCAllocAry(BDG_ID_kvnOAMSub01, most, sizeof(double[3])));
  auto* b = static_cast<double(*)[3]>(BmCAllocAry(BDG_ID_kvnOAMSub01, most, sizeof(double[3])));
  int st = a == nullptr || b == nullptr ? -2 : 0;
  const double dist = Dist();
  for (int i = 0; st == 0 && i < hdr->numPrt; ++i) {
    for (int j = i + 1; st == 0 && j < hdr->numPrt && Sectioned(p[i]); ++j) {
      if (!Sectioned(p[j])) continue;
      Copy(p[i].afttrsSP, a);
      Copy(p[j].afttrsSP, b);
      int num = 0;
      NSkvnfCrsPnt* crs = nullptr;
      if (NSkvnPlyCrsPT(p[i].afttrsSP->trsPos, a, p[j].afttrsSP->trsPos, b, 2, dist, dist, &num,
                        &crs) != 0) {
        st = -1;
      } else if (num > 0) {
        p[i].crsFlg = p[j].crsFlg = 1;
        double s1[3], e1[3], s2[3], e2[3];
        ShapeEnds(p[i].bfrshp, s1, e1);
        ShapeEnds(p[j].bfrshp, s2, e2);
        std::printf("\n[%s Warning] These Line cross \n", kMe);
        std::printf("\n[%s Warning] Line1:Start Point %lf,%lf,%lf End Point %lf,%lf,%lf\n", kMe,
                    s1[0], s1[1], s1[2], e1[0], e1[1], e1[2]);
        std::printf("\n[%s Warning] Line2:Start Point %lf,%lf,%lf End Point %lf,%lf,%lf\n", kMe,
                    s2[0], s2[1], s2[2], e2[0], e2[1], e2[2]);
      }
      if (crs != nullptr) BmFreeArea(crs);
    }
  }
  if (a != nullptr) BmFreeArea(a);
  if (b != nullptr) BmFreeArea(b);
  return st;
}

void AreaTable(const char* title, const NSkvnfDivAreaHd* list) {
  BdgSnpLinF("<%s> %s numarea=%d", kMe, title, list->numarea);
  BdgSnpLinF("<%s> iR areaId basId efctFlg rootFlg sideFlg preareaId divFlg broNo cutNo", kMe);
  for (int k = 0; k < list->numarea; ++k) {
    const NSkvnfDivArea& a = list->divAreaSP[k];
    BdgSnpLinF("<%s> %2d %6d %5d %7d %7d %7d %9d %6d %5d %5d", kMe, k, a.areaId, a.basId,
               a.efctFlg, a.rootFlg, a.sideFlg, a.preareaId, a.divFlg, a.broNo, a.cutNo);
  }
}

int kvnOAMSub02(int dbg, NSkvnfMidGudHd* hdr, NSkvnfDivAreaHd* list) {
  BDG_TRACE(BDG_ID_kvnOAMSub02, "kvnOAMSub02");
  if (dbg != 0) AreaTable("--- Input Info ---", list);
  NSkvnfDivArea* d = list->divAreaSP;
  for (int side = 1; side <= 2; ++side) {
    for (int i = 0; i < list->numarea; ++i) {
      if (d[i].sideFlg != side || d[i].chkFlg == 1) continue;
      for (int j = 0; j < list->numarea; ++j) {
        if (d[j].sideFlg != side || d[j].chkFlg == 1) continue;
        const int b = d[j].basId;
        if (b >= 0 && b < hdr->numPrt && hdr->prtSP[b].basLinId == d[i].basId) {
          d[j].preareaId = d[i].areaId;
        }
      }
    }
  }
  return 0;
}

int kvnOAMSub03(int dbg, NSkvnfMidGudHd* hdr) {
  BDG_TRACE(BDG_ID_kvnOAMSub03, "kvnOAMSub03");
  double (*pts)[3] = nullptr;
  int n = 0;
  if (hdr->areSP == nullptr || hdr->areSP->aftshp == nullptr ||
      NSkvnCnvShpDt(4, hdr->areSP->aftshp, 1, 0, nullptr, nullptr, &pts, &n) != 0 || pts == nullptr) {
    if (pts != nullptr) BmFreeArea(pts);
    return -2;
  }
  int st = 0;
  for (int i = 0; st == 0 && i < hdr->numPrt; ++i) {
    NSkvnfMidAr& l = hdr->prtSP[i];
    const NSscnfTrsPntHed* h = l.afttrsSP;
    if (l.dim == 2 || l.reachFlg == 0 || h == nullptr || h->trsPntSP == nullptr || h->trsPos < 1) {
      continue;
    }
    double dst[2] = {0.0, 0.0};
    for (int e = 0; e < 2; ++e) {
      const double* q = h->trsPntSP[e == 0 ? 0 : h->trsPos - 1].pntA;
      double nr[3], prm = 0.0;
      int seg = -1, same = 0;
      if (NSkvnGetNerPt(q, 1, pts, nullptr, nullptr, n, nr, &seg, &prm, 0.0, &same, &dst[e]) != 0 ||
          seg < 0) {
        st = e == 0 ? -3 : -4;
        break;
      }
      if (dbg != 0) BdgSnpLinF("<%s> iR=%d %s dist=%lf", kMe, i, e == 0 ? "st" : "ed", dst[e]);
      if (dst[e] > NSkvnxScnPth) break;
      l.aftpr[e] = seg + prm;
    }
    if (st == 0 && (dst[0] > NSkvnxScnPth || dst[1] > NSkvnxScnPth)) {
      l.reachFlg = 0;
      const double* a = h->trsPntSP[0].pntA;
      const double* b = h->trsPntSP[h->trsPos - 1].pntA;
      std::printf("\n[%s Warning] This Line doesn't reach to KAKO Area\n", kMe);
      std::printf("[%s Warning] Start Point %lf,%lf,%lf\n", kMe, a[0], a[1], a[2]);
      std::printf("[%s Warning] End Point %lf,%lf,%lf\n", kMe, b[0], b[1], b[2]);
    }
  }
  if (dbg != 0 && st == 0) {
    BdgSnpLinF("<%s> Result", kMe);
    for (int i = 0; i < hdr->numPrt; ++i) {
      BdgSnpLinF("<%s> %lf, %lf", kMe, hdr->prtSP[i].aftpr[0], hdr->prtSP[i].aftpr[1]);
    }
  }
  BmFreeArea(pts);
  return st;
}

int kvnOAMSub05(int dbg, NSscnfTrsPntHed* trs, NSkvnfUnCutRegion* ucr) {
  BDG_TRACE(BDG_ID_kvnOAMSub05, "kvnOAMSub05");
  (void)dbg;
  if (trs == nullptr || ucr == nullptr) return -1;
  auto near = [](const NSkvnfCLPtInf& e, const double* p, int c) {
    return std::fabs(e.pntS[2] - p[2]) < 1e-6 && std::fabs(e.pntS[c] - p[c]) < 1e-6;
  };
  for (int k = 0; trs->trsPntSP != nullptr && k < trs->trsPos; ++k) {
    const NSscnfTrsPnt& t = trs->trsPntSP[k];
    const bool onX = t.stY == t.edY;
    const int idx = onX ? t.stY - ucr->xScnNoA[0] : t.stX - ucr->yScnNoA[0];
    if (idx < 0 || idx >= (onX ? ucr->numScnX : ucr->numScnY)) return onX ? -2 : -3;
    NSkvnfUnCutRng& s = onX ? ucr->xScnSP[idx] : ucr->yScnSP[idx];
    const int c = onX ? 0 : 1;  // the coordinate along the scan line
    for (int r = 0; s.rngSP != nullptr && r < s.numRng; ++r) {
      NSkvnfScnRng& g = s.rngSP[r];
      if (g.clpStS.trcFlg == 0 && near(g.clpStS, t.pntA, c)) {
        g.clpStS.trcFlg = 1;
      } else if (g.clpEdS.trcFlg == 0 && near(g.clpEdS, t.pntA, c)) {
        g.clpEdS.trcFlg = 1;
      }
    }
  }
  return 0;
}

// A guide lying on the outline bounds no part inside the area, so the part
// offsets leave it no section; the area is then one part led by it.
int OutlineGuideLeads(int dbg, NSkvnfMidGudHd* hdr) {
  if (AnyBoundingLine(hdr)) return 0;
  int g = -1;
  for (int i = 0; i < hdr->numPrt && g < 0; ++i) {
    const NSkvnfMidAr& l = hdr->prtSP[i];
    if (l.type == 2 && l.dim == 2 && l.reachFlg != 0 && l.crsFlg != 1 && l.bfrshp != nullptr &&
        l.bfrshp->pntFstSP != nullptr && l.bfrshp->pntLstSP != nullptr)
      g = i;
  }
  NSkvnfMidAr* are = hdr->areSP;
  if (g < 0 || are->aftshp == nullptr || are->afttrsSP == nullptr) return 0;
  double (*pts)[3] = nullptr;
  int n = 0;
  if (NSkvnCnvShpDt(4, are->aftshp, 1, 0, nullptr, nullptr, &pts, &n) != 0 || pts == nullptr) {
    if (pts != nullptr) BmFreeArea(pts);
    return -2;
  }
  NSkvnfMidAr& l = hdr->prtSP[g];
  double par[2] = {0.0, 0.0}, end[2][3];
  int st = 0;
  for (int e = 0; e < 2 && st == 0; ++e) {
    const double* q = (e == 0 ? l.bfrshp->pntFstSP : l.bfrshp->pntLstSP)->pnt;
    int seg = -1, same = 0;
    double prm = 0.0, d = 0.0;
    if (NSkvnGetNerPt(q, 1, pts, nullptr, nullptr, n, end[e], &seg, &prm, 0.0, &same, &d) != 0 ||
        seg < 0)
      st = -3;
    par[e] = seg + prm;
  }
  BmFreeArea(pts);
  if (st != 0) return st;
  // Of the two stretches between the ends, the one whose middle point lies
  // nearer the guide.
  NSscnfTrsPntHed* best = nullptr;
  double bestD = DBL_MAX;
  for (const int dir : {1, -1}) {
    NSscnfTrsPntHed* out = nullptr;
    double a[3], b[3];
    std::memcpy(a, end[0], sizeof a);
    std::memcpy(b, end[1], sizeof b);
    if (NSkvnDivPlyLn(6, dir, 1, nullptr, are->afttrsSP, par[0], par[1], a, b,
                      Dist(), nullptr, &out) != 0 ||
        out == nullptr || out->trsPntSP == nullptr || out->trsPos < 2) {
      st = -3;
    } else {
      const double d = PlanDistToShape(out->trsPntSP[out->trsPos / 2].pntA, l.bfrshp);
      if (d < bestD) {
        std::swap(best, out);
        bestD = d;
      }
    }
    if (out != nullptr) {
      if (out->trsPntSP != nullptr) BmFreeArea(out->trsPntSP);
      BmFreeArea(out);
    }
    if (st != 0) break;
  }
  if (st != 0) {
    if (best != nullptr) {
      if (best->trsPntSP != nullptr) BmFreeArea(best->trsPntSP);
      BmFreeArea(best);
    }
    return st;
  }
  if (l.afttrsSP != nullptr) {
    if (l.afttrsSP->trsPntSP != nullptr) BmFreeArea(l.afttrsSP->trsPntSP);
    BmFreeArea(l.afttrsSP);
  }
  l.afttrsSP = best;
  l.aftpr[0] = par[0];
  l.aftpr[1] = par[1];
  // The other guides on the outline bound no part either: the walks pass
  // them over.
  for (int i = 0; i < hdr->numPrt; ++i) hdr->prtSP[i].ioflg = 0;
  l.ioflg = 1;
  if (dbg != 0) BdgSnpLinF("<%s> line %d on the outline leads: %lf, %lf", kMe, g, par[0], par[1]);
  return 0;
}


}  // namespace mdstage
