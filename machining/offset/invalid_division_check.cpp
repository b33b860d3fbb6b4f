// Check of the divided areas of the MD offset against partition lines that
// do not reach the outline of the machining area: such a line cannot cut
// the area it lies in, so every divided area it runs through is switched off
// (efctFlg 0) and gets no CL. Lines without heights are followed through
// their transit points, lines with heights by a five-point division against
// each area outline, or, when another partition line lies near, through the
// near points on the scan paths.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "base/bm.h"
#include "kernel/base/zgeom.h"
#include "machining/clmake/nskvn_clm.h"
#include "machining/offset/md_lines_internal.h"
#include "machining/offset/nskvn_ofs.h"
#include "machining/offset/nskvn_ofs_internal.h"
#include "machining/offset/scan_near_internal.h"
#include "run/nskvn_run.h"
#include "scan/nsscn.h"

namespace {

const char kMe[] = "NSkvnChkInvDv";
constexpr double kNone = 1.0e9;

double distTol() { return NSkvnxPrmSet.calCndSP != nullptr ? NSkvnxPrmSet.calCndSP->dist : 0.0; }

void prefix(const char* name, char* out, std::size_t size) {
  std::snprintf(out, size, "<S:%2d/C:%2d %s>", NSkvnxDbgSCCnt[0], NSkvnxDbgSCCnt[1], name);
}

// A line that does not reach the outline, crosses no other line and lies
// inside the area.
bool isCandidate(const NSkvnfMidAr& m) { return m.reachFlg != 1 && m.crsFlg != 1 && m.ioflg != 0; }

// The first point line of an area line with points, or null.
const NSkvnfPntsLin* firstLine(const NSkvnfUnCutRng* r) {
  if (r == nullptr || r->numLinDat < 1 || r->linDatSP == nullptr) return nullptr;
  const NSkvnfPntsLin* l = &r->linDatSP[0];
  return l->numPnt > 0 && l->pntsSP != nullptr ? l : nullptr;
}

// Switches the area off; the first time with the warning and, when its
// offset area data hold a base and an assist line, their ends.
void switchOff(NSkvnfDivArea* a) {
  if (a->efctFlg == 1) {
    std::printf(
        "\n### WARNING: This Area cannot create CL, because this area include non-reach-line.");
    const NSkvnfOffAreaDat* d = a->offLinSP;
    const NSkvnfPntsLin* bas = d != nullptr ? firstLine(d->basLinSP) : nullptr;
    const NSkvnfPntsLin* ast = d != nullptr ? firstLine(d->astLinSP) : nullptr;
    if (bas != nullptr && ast != nullptr) {
      const double* b0 = bas->pntsSP[0];
      const double* b1 = bas->pntsSP[bas->numPnt - 1];
      const double* a0 = ast->pntsSP[0];
      const double* a1 = ast->pntsSP[ast->numPnt - 1];
      std::printf(
          "\n   --- Area Infomation ----------\n"
          "   Base  Line (%10.4lf,%10.4lf,%10.4lf)-(%10.4lf,%10.4lf,%10.4lf)\n"
          "   Asist Line (%10.4lf,%10.4lf,%10.4lf)-(%10.4lf,%10.4lf,%10.4lf)\n",
          b0[0], b0[1], b0[2], b1[0], b1[1], b1[2], a0[0], a0[1], a0[2], a1[0], a1[1], a1[2]);
    }
  }
  a->efctFlg = 0;
}

// The divided area whose uncut region has a range holding the point at
// position pos of scan line scnNo (a scan set index) of direction dir (0 x,
// 1 y): *areaNo -1 when none, else its index and *efct its efctFlg.
// Always 0.
int kvnCIDSub00(int debug, NSkvnfDivAreaHd* list, int dir, int scnNo, const double* pnt,
                double pos, int* areaNo, int* efct) {
  BDG_TRACE(BDG_ID_kvnCIDSub00, "kvnCIDSub00");
  char pre[64];
  if (debug != 0) prefix("kvnCIDSub00", pre, sizeof pre);
  *areaNo = -1;
  for (int i = 0; list->divAreaSP != nullptr && i < list->numarea; ++i) {
    const NSkvnfUnCutRegion* ucr = list->divAreaSP[i].cutRngSP;
    if (ucr == nullptr) continue;
    const int first = dir == 0 ? ucr->xScnNoA[0] : ucr->yScnNoA[0];
    int on = 0, rng = -1, end = 0;
    const int rc = NSkvnChkOnUcr(ucr, pnt, pos, dir, scnNo - first, &on, &rng, &end);
    if (rc == -2) continue;
    if (rc != 0) {
      if (debug != 0) BdgSnpLinF("%s NSkvnChkOnUcr return value =%d", pre, rc);
      continue;
    }
    if (on == 1) {
      *areaNo = i;
      *efct = list->divAreaSP[i].efctFlg;
      break;
    }
  }
  return 0;
}

// The nearest point of pnt on the scan polylines of slin: the polyline
// *plyNo and the position *pos on it (segment index plus fraction; 0 and
// 0.0 when the line has no polylines). 0; -1 input; -2 fetching, -3 the
// search, -4 releasing the points failed.
int kvnCIDSub04(int debug, NSscnfScnLin* slin, const double* pnt, int* plyNo, double* pos) {
  BDG_TRACE(BDG_ID_kvnCIDSub04, "kvnCIDSub04");
  if (slin == nullptr || pnt == nullptr || plyNo == nullptr || pos == nullptr) return -1;
  *plyNo = 0;
  *pos = 0.0;
  int stply = 0, edply = -1;
  mch::ScnPlyCand(slin, pnt, distTol(), &stply, &edply);
  if (debug != 0) mch::SnapScnPlyCand(slin, "stPntA", pnt, stply, edply);
  double best = 1.0e9;
  for (int i = stply; i <= edply; ++i) {
    double nr[3] = {0.0, 0.0, 0.0}, prm = 0.0, dist = 0.0;
    int seg = -1;
    const int st = mch::NearOnScnPly(&slin->plyA[i], pnt, nr, &seg, &prm, &dist);
    if (st != 0) return st;
    const bool min = seg >= 0 && dist < best;
    if (debug != 0) {
      BdgSnpLinF("\t[%d] pnt=(%9.4lf,%9.4lf,%9.4lf), prm=%3d/%.5lf, dist=9.5%s", i, nr[0], nr[1],
                 nr[2], seg, prm, min ? " kvnCIDSub04 MIN" : "");
    }
    if (!min) continue;
    best = dist;
    *plyNo = i;
    *pos = seg + prm;
  }
  return 0;
}

// Sets the near flag of line idx when a reaching line inside the area,
// crossing no other, with transit points, comes within the offset radius of
// its shape's box. 0; -1 the line has no shape points or there are no lines.
int kvnCIDSub02(int debug, NSkvnfMidGudHd* hdr, int idx) {
  BDG_TRACE(BDG_ID_kvnCIDSub02, "kvnCIDSub02");
  static_cast<void>(debug);
  NSkvnfMidAr& a = hdr->prtSP[idx];
  if (hdr->numPrt < 1 || a.bfrshp == nullptr || a.bfrshp->numpnt < 1) return -1;
  const double* sb = a.bfrshp->arbox;
  const double box[4] = {sb[0] - NSkvnxOffRad, sb[1] + NSkvnxOffRad, sb[2] - NSkvnxOffRad,
                         sb[3] + NSkvnxOffRad};
  for (int j = 0; j < hdr->numPrt; ++j) {
    const NSkvnfMidAr& b = hdr->prtSP[j];
    if (j == idx || b.reachFlg == 0 || b.ioflg == 0 || b.crsFlg == 1) continue;
    if (b.afttrsSP == nullptr || b.afttrsSP->trsPos < 1 || b.aftshp == nullptr) continue;
    const double* ob = b.aftshp->ofboxAA;
    const bool overlap =
        !(ob[1] < box[0] || ob[0] > box[1] || ob[3] < box[2] || ob[2] > box[3]);
    if (overlap && a.bfrshp->numpnt >= 2 && b.afttrsSP->trsPos >= 2) {
      a.nearFlg = 1;
      return 0;
    }
  }
  return 0;
}

// The outline of an area from its machining-area lines: the first point,
// then every further point but the last that lies at least DISTANCE from
// the last one kept and from the first. 0; -1 the conversion failed.
int areaOutline(NSkvnfOffAreaDat* dat, double (**pts)[3], int* num) {
  *pts = nullptr;
  *num = 0;
  int n = 0;
  double(*a)[3] = nullptr;
  if (NSkvnCnvMacAr(dat, &n, &a) != 0) return -1;
  const double d2 = distTol() * distTol();
  int k = n > 0 ? 1 : 0;
  for (int i = 1; i + 1 < n; ++i) {
    if (zqDist2(3, a[i], a[k - 1]) < d2 || zqDist2(3, a[i], a[0]) < d2) continue;
    std::memcpy(a[k++], a[i], sizeof a[i]);
  }
  *pts = a;
  *num = k;
  return 0;
}

// Whether line m lies in the outline: its shape divided into five points,
// the three inner ones judged in order; the first one off the outline
// decides (inside or undecided: 1, outside: 0); all on the outline: 1. A
// line too short for inner points: 0. 0; -1 the division, -2 the
// conversion failed.
int lineInOutline(const char* pre, int debug, const NSkvnfMidAr& m, const double (*pts)[3],
                  int num, int* in) {
  *in = 0;
  NSkvnfDivPnt* div = nullptr;
  int cnt = 0;
  const int st = mch::DivShpLine(m.bfrshp, 0, 2, 5, 0.0, &div, &cnt);
  if (st == 0) {
    if (debug != 0) BdgSnpLinF("%s divPntNum=%d", pre, cnt);
    *in = cnt > 2 ? 1 : 0;
    for (int k = 1; k + 1 < cnt; ++k) {
      int io = -1;
      double edg[6];
      NSscnJdgInOut(div[k].pntS, 2, num, pts, distTol(), &io, edg);
      if (debug != 0) {
        BdgSnpLinF("%s jdgData=%lf,%lf,%lf ioflg=%d", pre, div[k].pntS[0], div[k].pntS[1],
                   div[k].pntS[2], io);
      }
      if (io == 2) continue;
      *in = io == 0 ? 0 : 1;
      break;
    }
  }
  if (div != nullptr) BmFreeArea(div);
  return st == 0 ? 0 : st == -1 ? -2 : -1;
}

// Lines with heights and no near line: each area whose outline holds such
// a line is switched off. 0; -1 the outline or the division; -2 the
// conversion of a line failed.
int kvnCIDSub01(int debug, NSkvnfMidGudHd* hdr, NSkvnfDivAreaHd* list) {
  BDG_TRACE(BDG_ID_kvnCIDSub01, "kvnCIDSub01");
  char pre[64];
  prefix("kvnCIDSub01", pre, sizeof pre);
  for (int i = 0; list->divAreaSP != nullptr && i < list->numarea; ++i) {
    NSkvnfDivArea& area = list->divAreaSP[i];
    if (area.offLinSP == nullptr) continue;
    double(*pts)[3] = nullptr;
    int num = 0;
    if (areaOutline(area.offLinSP, &pts, &num) != 0) return -1;
    // An area without an outline holds no line.
    int st = 0, in = 0;
    for (int l = 0; num > 0 && hdr->prtSP != nullptr && l < hdr->numPrt && in == 0; ++l) {
      const NSkvnfMidAr& m = hdr->prtSP[l];
      if (!isCandidate(m) || m.dim == 1 || m.nearFlg != 0) continue;
      st = lineInOutline(pre, debug, m, pts, num, &in);
      if (st != 0) break;
    }
    if (pts != nullptr) BmFreeArea(pts);
    if (st != 0) return st;
    if (in != 0) switchOff(&area);
  }
  return 0;
}

// Lines with heights and a near line: the near points are given the divided
// areas that hold them, and an area in which a line's near points run on
// over more than the offset radius is switched off. A near point for which
// the search found no touch point has no area and takes no part in the
// lengths. 0; -1 input; -2 the area look-up; -3, -4 an area index outside
// the list; -5 a run without its previous point.
int kvnCIDSub03(int debug, NSkvnfMidGudHd* hdr, NSkvnfDivAreaHd* list, NSkvnfNerLst* lists) {
  BDG_TRACE(BDG_ID_kvnCIDSub03, "kvnCIDSub03");
  if (hdr->prtSP == nullptr || list->divAreaSP == nullptr) return -1;
  for (int i = 0; i < hdr->numPrt; ++i) {
    const NSkvnfMidAr& m = hdr->prtSP[i];
    if (!isCandidate(m) || m.dim == 1 || m.nearFlg == 0 || lists[i].num < 1) continue;
    NSkvnfNerPnt* rec = lists[i].pntSP;
    const int num = lists[i].num;
    for (int k = 0; k < num; ++k) {
      rec[k].areaNo = -1;
      if (!(rec[k].minDst < kNone)) continue;
      int ai = -1, ef = 0;
      if (kvnCIDSub00(debug, list, rec[k].scnDir, rec[k].scnNo, rec[k].cntA, rec[k].pos, &ai,
                      &ef) != 0)
        return -2;
      rec[k].areaNo = ai;
    }
    int cur = -1, cnt = 0, prev = -1;
    double len = 0.0;
    for (int k = 0; k < num; ++k) {
      const int ai = rec[k].areaNo;
      if (ai != -1 && ai == cur) {
        if (cnt > 0) {
          if (prev < 0) return -5;
          len += std::sqrt(zqDist2(3, rec[k].cntA, rec[prev].cntA));
        }
        ++cnt;
      } else if (ai != -1) {
        if (cur != -1 && len > NSkvnxOffRad) {
          if (cur >= list->numarea) return -3;
          switchOff(&list->divAreaSP[cur]);
        }
        len = 0.0;
        cnt = 0;
        cur = ai;
      }
      if (rec[k].minDst < kNone) prev = k;
    }
    if (cur != -1 && len > NSkvnxOffRad) {
      if (cur >= list->numarea) return -4;
      switchOff(&list->divAreaSP[cur]);
    }
  }
  return 0;
}

void snapLines(const char* pre, const NSkvnfMidGudHd* hdr) {
  for (int i = 0; hdr->prtSP != nullptr && i < hdr->numPrt; ++i) {
    const NSkvnfMidAr& m = hdr->prtSP[i];
    BdgSnpLinF("%s iR %d:id=%d dim=%d type=%d reachFlg=%d crsFlg=%d ioflg=%d", pre, i, m.id, m.dim,
               m.type, m.reachFlg, m.crsFlg, m.ioflg);
    const double* p = m.bfrshp != nullptr && m.bfrshp->pntFstSP != nullptr
                          ? m.bfrshp->pntFstSP->pnt
                          : nullptr;
    if (p != nullptr) BdgSnpLinF("%s \tbfrshp %lf,%lf,%lf", pre, p[0], p[1], p[2]);
    BdgSnpLinF("%s \tbfrpar %lf,%lf aftpr %lf,%lf", pre, m.bfrpar[0], m.bfrpar[1], m.aftpr[0],
               m.aftpr[1]);
    if (m.afttrsSP != nullptr && m.afttrsSP->trsPos > 0 && m.afttrsSP->trsPntSP != nullptr) {
      const double* t = m.afttrsSP->trsPntSP[0].pntA;
      BdgSnpLinF("%s \tafttrsSP=%lf,%lf,%lf", pre, t[0], t[1], t[2]);
    }
  }
}

// Lines without heights: every area that holds one of their transit points
// of a scan line. 0; -2 the area look-up; -8 the nearest point on a scan
// line failed.
int checkFlatLines(int debug, const char* pre, NSkvnfMidGudHd* hdr, NSkvnfDivAreaHd* list,
                   int* sub) {
  for (int i = 0; hdr->prtSP != nullptr && i < hdr->numPrt; ++i) {
    NSkvnfMidAr& m = hdr->prtSP[i];
    const NSscnfTrsPntHed* trs = m.afttrsSP;
    if (!isCandidate(m) || m.dim == 2 || trs == nullptr || trs->trsPos < 1 ||
        trs->trsPntSP == nullptr)
      continue;
    for (int k = 0; k < trs->trsPos; ++k) {
      const NSscnfTrsPnt& t = trs->trsPntSP[k];
      if (t.Typ != 3) continue;
      const int dir = t.stX == t.edX ? 1 : 0;
      const int idx = dir == 1 ? t.stX : t.stY;
      const NSscnfScnSet* set = NSkvnxScnSetA[dir];
      if (idx < 0 || set == nullptr || set->scnLinA == nullptr || idx >= set->numScnLin) continue;
      int ply = 0;
      double pos = 0.0;
      *sub = kvnCIDSub04(debug, &set->scnLinA[idx], t.pntA, &ply, &pos);
      if (*sub != 0) return -8;
      int ai = -1, ef = 0;
      *sub = kvnCIDSub00(debug, list, dir, idx, t.pntA, pos, &ai, &ef);
      if (*sub != 0) return -2;
      if (ai >= 0 && ef == 1) switchOff(&list->divAreaSP[ai]);
    }
    m.chkFlg = 1;
  }
  if (debug != 0) {
    BdgSnpLinF("%s After 2D Line Check", pre);
    for (int i = 0; list->divAreaSP != nullptr && i < list->numarea; ++i)
      BdgSnpLinF("%s iR %d: efctFlg=%d", pre, i, list->divAreaSP[i].efctFlg);
  }
  return 0;
}

// The near points of the lines with heights and a near line, and their
// check. 0; -5 memory; -6 the search; -7 the check.
int checkNearLines(int debug, NSkvnfMidGudHd* hdr, NSkvnfDivAreaHd* list, int* sub) {
  auto* lists = static_cast<NSkvnfNerLst*>(
      BmCAllocAry(BDG_ID_NSkvnChkInvDv, hdr->numPrt, sizeof(NSkvnfNerLst)));
  if (lists == nullptr) return -5;
  int st = 0;
  *sub = NSkvnSrhNerTh(hdr, list, lists);
  if (*sub != 0) st = -6;
  if (st == 0) {
    *sub = kvnCIDSub03(debug, hdr, list, lists);
    if (*sub != 0) st = -7;
  }
  for (int i = 0; i < hdr->numPrt; ++i)
    if (lists[i].pntSP != nullptr) BmFreeArea(lists[i].pntSP);
  BmFreeArea(lists);
  return st;
}

}  // namespace

int NSkvnChkInvDv(NSkvnfMidGudHd* hdr, NSkvnfDivAreaHd* list) {
  BDG_TRACE(BDG_ID_NSkvnChkInvDv, "NSkvnChkInvDv");
  const bool dbgOn = NSkvnxDbgOff == 0;
  if (hdr == nullptr || list == nullptr) {
    if (dbgOn) std::printf("\n[%s ERROR] Input Parameter \n", kMe);
    return BdgFail(-1);
  }
  const int debug = bdg_trc.snapping() ? 1 : 0;
  char pre[64];
  prefix(kMe, pre, sizeof pre);
  if (debug != 0) snapLines(pre, hdr);
  for (int i = 0; hdr->prtSP != nullptr && i < hdr->numPrt; ++i) hdr->prtSP[i].chkFlg = 0;

  int sub = 0;
  int st = checkFlatLines(debug, pre, hdr, list, &sub);
  int runFlg1 = 0, runFlg2 = 0;
  for (int i = 0; st == 0 && hdr->prtSP != nullptr && i < hdr->numPrt; ++i) {
    NSkvnfMidAr& m = hdr->prtSP[i];
    if (!isCandidate(m) || m.dim == 1) continue;
    sub = kvnCIDSub02(debug, hdr, i);
    if (sub != 0) {
      st = -3;
      break;
    }
    if (m.nearFlg == 1) {
      runFlg2 = 1;
    } else {
      runFlg1 = 1;
    }
  }
  if (st == 0 && debug != 0) BdgSnpLinF("%s runFlg1 = %d runFlg2 = %d", pre, runFlg1, runFlg2);
  if (st == 0 && runFlg1 == 1) {
    sub = kvnCIDSub01(debug, hdr, list);
    if (sub != 0) st = -4;
  }
  if (st == 0 && runFlg2 == 1) st = checkNearLines(debug, hdr, list, &sub);

  if (st != 0 && dbgOn) {
    static const struct {
      int st;
      const char* line;
    } kLines[] = {
        {-2, "\n[%s ERROR] on kvnCIDSub00 status=%d \n"},
        {-3, "\n[%s ERROR] on kvnCIDSub02 status=%d \n"},
        {-4, "\n[%s ERROR] on kvnCIDSub01 status=%d \n"},
        {-6, "\n[%s ERROR] in NSkvnSrhNerTh status=%d \n"},
        {-7, "\n[%s ERROR] on kvnCIDSub03 status=%d \n"},
        {-8, "\n[%s ERROR] on kvnCIDSub04 status=%d \n"},
    };
    if (st == -5) std::printf("\n[%s ERROR] Memory Alloc or Realloc \n", kMe);
    for (const auto& l : kLines)
      if (l.st == st) std::printf(l.line, kMe, sub);
  }
  if (debug != 0) BdgSnpLinF("<%s> Return Status = %d", kMe, st);
  return st == 0 ? 0 : BdgFail(st);
}
