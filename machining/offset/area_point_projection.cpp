// Projection of area points: every point of an area's shapes gets its
// offset point C on the scan line nearest to it, or on the boundary point
// of a scan polyline near the expected offset.
#include <cmath>
#include <cstdio>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "base/bm.h"
#include "kernel/base/zgeom.h"
#include "kernel/base/zgrid.h"
#include "machining/offset/nskvn_ofs.h"
#include "machining/offset/nskvn_ofs_internal.h"
#include "machining/offsetedit/nskvn_oae.h"
#include "run/nskvn_run.h"
#include "scan/nsscn.h"
#include "store/nsplb.h"

namespace {

double caseDistance() {
  return NSkvnxPrmSet.calCndSP != nullptr ? NSkvnxPrmSet.calCndSP->dist : 0.01;
}


NSscnfScnLin* scanLine(int d, std::int32_t n) {
  const NSscnfScnSet* set = NSkvnxScnSetA[d];
  if (set == nullptr || set->scnLinA == nullptr || n < 0 || n >= set->numScnLin) return nullptr;
  return &set->scnLinA[n];
}

// The scan position at (lno, par) of scan line n of direction d: its point
// pos, classes F1 and F2, and in *sp a copy of its scan point (*has false
// when the position lies inside a segment). The result of NSkvnGetScnPt,
// -3 for a line outside the scan set, -5 when the copy cannot be fetched.
// With PLY_IO the scan line's points are released before NSkvnGetScnPt
// returns, so the copy is read from the polyline again.
int scanPosition(int d, std::int32_t n, std::int32_t lno, double par, double* pos,
                 std::uint8_t* F1, std::uint8_t* F2, NSplbfPlyLPnt* sp, bool* has) {
  *has = false;
  NSscnfScnLin* lin = scanLine(d, n);
  if (lin == nullptr) return -3;
  NSplbfPlyLPnt* q = nullptr;
  const int st = NSkvnGetScnPt(lin, 1, &lno, &par, pos, F1, F2, &q);
  if (st != 0 || q == nullptr) return st;
  NSscnfScnPlyL* ply = &lin->plyA[lno];
  const auto k = static_cast<std::int32_t>(std::lround(par));
  const bool fetched = ply->PNTP == nullptr;
  if (fetched && NSplbIofPlGtA(ply) != 0) return -5;
  *sp = ply->PNTP[k];
  *has = true;
  if (fetched) {
    BmFreeArea(ply->PNTP);
    ply->PNTP = nullptr;
  }
  return 0;
}

int fail(int st, const char* callee, int rc) {
  std::printf("### NSkvnCalPrjPt ERROR(%d): %s = %d \n", st, callee, rc);
  return BdgFail(st);
}

}  // namespace

int NSkvnCalPrjPt(NSkvnfShpAr* /*shape*/, NSkvnfArePnt* point) {
  BDG_TRACE(BDG_ID_NSkvnCalPrjPt, "NSkvnCalPrjPt");
  const bool snap = bdg_trc.snapping();
  const double* T = point->pnt;
  if (snap) BdgSnpLinF("\tAREA_NO=%d\t%f, %f, %f", point->pid, T[0], T[1], T[2]);
  std::int32_t mid[2], lo[2], hi[2];
  int rc = NSkvnSrhPrjPt(point, mid, lo, hi);
  if (rc != 0) return fail(-4, "NSkvnSrhPrjPt", rc);
  if (snap)
    BdgSnpLinF("\n\tX :: %d - %d - %d\tY :: %d - %d - %d", lo[0], mid[0], hi[0], lo[1], mid[1], hi[1]);
  int found[2] = {0, 0};
  double dist[2] = {1.0e9, 1.0e9};
  double pos[2][3] = {};
  for (int d = 0; d < 2; ++d) {
    if (snap) BdgSnpLinF("\n\tsdir=%d", d);
    // Lines in the order mid, mid + 1, mid - 1, mid + 2, ...; each side
    // stops for good once it leaves the window.
    auto visit = [&](std::int32_t n, int k, bool upward) {
      NSscnfScnLin* lin = scanLine(d, n);
      if (lin == nullptr) return;
      std::int32_t lno = 0;
      double par = 0.0, p[3], md = 0.0;
      if (NSkvnCalScnPt(lin, 3, 1, 1e-4, T, &lno, &par, p, &md) != 0) return;
      if (found[d] == 1 && !(md < dist[d] - 1e-4)) return;
      if (snap) {
        if (found[d] == 1) {
          BdgSnpLinF(upward ? "\t\tsno+=%d, dist=%f, mindistA=%f" : "\t\tsno-=%d, dist=%f, mindistA=%f",
                     k, md, dist[d]);
        } else {
          BdgSnpLinF(upward ? "\t\tsno+=%d, dist=%f" : "\t\tsno-=%d, dist=%f", k, md);
        }
        BdgSnpLinF("\t\t\t\tpnt=%f, %f, %f", p[0], p[1], p[2]);
      }
      found[d] = 1;
      point->sno[d] = n;
      point->lno[d] = lno;
      point->par[d] = par;
      dist[d] = md;
      for (int c = 0; c < 3; ++c) pos[d][c] = p[c];
    };
    visit(mid[d], 0, true);
    bool up = true, down = true;
    for (int k = 1; up || down; ++k) {
      if (up && mid[d] + k > hi[d]) up = false;
      if (up) visit(mid[d] + k, k, true);
      if (down && mid[d] - k < lo[d]) down = false;
      if (down) visit(mid[d] - k, k, false);
    }
  }
  if (found[0] == 0 && found[1] == 0) {
    std::printf("### NSkvnCalPrjPt ERROR(%d): Can not offset \n", -1);
    return BdgFail(-1);
  }
  const NSscnfCtPnSet* cp = NSscnxCtPnSet;
  const double pitch = cp != nullptr ? cp->pitch : NSkvnxScnPth;
  // The classes at each direction's found position; a result farther than
  // the other direction's by two pitches leaves the boundary search.
  std::uint8_t F1[2] = {0, 0}, F2[2] = {0, 0};
  for (int d = 0; d < 2; ++d) {
    if (found[d] == 0) continue;
    double q[3];
    NSplbfPlyLPnt sp{};
    bool has = false;
    rc = scanPosition(d, point->sno[d], point->lno[d], point->par[d], q, &F1[d], &F2[d], &sp, &has);
    if (rc != 0) return fail(-3, "NSkvnGetScnPt", rc);
    if (snap) {
      BdgSnpLinF(d == 0 ? "\tTMPPOS.X = no=%d, %f, %f, %f" : "\tTMPPOS.Y = no=%d, %f, %f, %f",
                 point->sno[d], pos[d][0], pos[d][1], pos[d][2]);
      BdgSnpLinF("\t\t\tpar=%f\tdist=%f\tF1=%d F2=%d", point->par[d], dist[d], F1[d], F2[d]);
    }
    if (dist[d] > dist[1 - d] + 2.0 * pitch) {
      found[d] = 0;
      if (snap) BdgSnpLin(">>>DIST ERROR");
    }
  }
  // Boundary candidates near the found positions.
  const double tol2 = 2.0 * caseDistance();
  bool haveCand = false;
  NSkvnfArePnt cand{};
  double bestD = 1.0e9, bestTD = 1.0e9;
  auto take = [&](int d, std::uint8_t kind, std::uint8_t second, double par, const double* at) {
    haveCand = true;
    cand = NSkvnfArePnt{};
    cand.bF = kind;
    cand.rF = second;
    cand.tF = static_cast<std::uint8_t>(d);
    cand.sF = cand.cF = static_cast<std::uint8_t>(d + 1);
    cand.sno[d] = point->sno[d];
    cand.lno[d] = point->lno[d];
    cand.par[d] = par;
    for (int c = 0; c < 3; ++c) cand.ofp[c] = at[c];
  };
  for (int d = 0; d < 2; ++d) {
    if (found[d] == 0 || cp == nullptr) continue;
    const double p0 = std::trunc(point->par[d]);
    const double base = cp->basPosA[d];  // along x lines: x; along y lines: y
    const double pntS = pos[d][d];
    const std::int32_t bpno = zqIdxIn((pntS - base) / pitch, -kZIdxFar, kZIdxFar);
    if (snap) BdgSnpLinF("\n\t\tbpno=%d\tpntS=%f\tdist=%f", bpno, pntS, dist[d]);
    if (F1[d] == 0 && F2[d] == 3 && dist[d] < bestD) {
      take(d, 5, 3, point->par[d], pos[d]);
      bestD = dist[d];
    }
    for (int j = -10; j <= 10; ++j) {
      double Q[3];
      std::uint8_t ET = 0, f2 = 0;
      NSplbfPlyLPnt sp{};
      bool has = false;
      if (scanPosition(d, point->sno[d], point->lno[d], p0 + j, Q, &ET, &f2, &sp, &has) != 0) continue;
      if (!(ET > 2 || (ET == 2 && f2 < 4)) || !has) continue;
      const std::int32_t pno = zqIdxIn((Q[d] - base) / pitch, -kZIdxFar, kZIdxFar);
      const double D = zqDist3(T, Q);
      const double TD = zqDist3(T, sp.tpntA);
      if (snap)
        BdgSnpLinF("\t\t\tpar=%.1f\tET=%d,F1=%d,F2=%d\tDist=%f\tTD=%f\tpno=%d", p0 + j, ET,
                   sp.figtyp, f2, D, TD, pno);
      if (std::abs(pno - bpno) > 1 || !(std::fabs(D - dist[d]) < tol2)) continue;
      if (sp.figtyp != 1 && ET != 5) continue;
      if (!(D < bestD - tol2 || (std::fabs(D - bestD) < tol2 && TD < bestTD) ||
            (TD == bestTD && D < bestD)))
        continue;
      take(d, ET, f2, p0 + j, Q);
      bestD = D;
      bestTD = TD;
      if (snap) BdgSnpLinF("\tBNDPOS.%d = no=%d, %f, %f, %f", d, point->sno[d], Q[0], Q[1], Q[2]);
    }
  }
  if (!haveCand) {
    // On the nearer scan line; a tie goes to the y line.
    const int d = dist[1] <= dist[0] ? 1 : 0;
    std::uint8_t f1 = 0, f2 = 0;
    NSplbfPlyLPnt sp{};
    bool has = false;
    rc = scanPosition(d, point->sno[d], point->lno[d], point->par[d], point->ofp, &f1, &f2, &sp,
                      &has);
    if (rc != 0) return fail(-3, "NSkvnGetScnPt", rc);
    point->bF = f1;
    point->rF = f2;
    point->sF = point->cF = static_cast<std::uint8_t>(d + 1);
  } else {
    rc = NSkvnCalBndPt(&cand, point);
    if (rc != 0) return fail(-2, "NSkvnCalBndPt", rc);
  }
  if (snap) {
    BdgSnpLinF("\tOFFPOS = %f, %f, %f", point->ofp[0], point->ofp[1], point->ofp[2]);
    BdgSnpLinF("\t\t scan:flg = %d, scno[%d, %d], scpar[%f, %f]", point->sF, point->sno[0],
               point->sno[1], point->par[0], point->par[1]);
  }
  return 0;
}

int NSkvnPrjPnt(NSkvnfArea* area) {
  BDG_TRACE(BDG_ID_NSkvnPrjPnt, "NSkvnPrjPnt");
  if (area == nullptr) return BdgFail(-1);
  for (std::int32_t i = 0; i < area->numshp; ++i) {
    if (i == 0 && area->areatyp == 4) continue;
    NSkvnfShpAr* shp = &area->arshpSP[i];
    for (NSkvnfArePnt* p = shp->pntFstSP; p != nullptr; p = p->nxtSP) {
      if (NSkvnCalPrjPt(shp, p) < 0) return BdgFail(-1);
      p->of = zqDist3(p->pnt, p->ofp);
    }
  }
  if (!bdg_trc.snapping()) return 0;
  BdgSnpLinF("  areatyp = %d", area->areatyp);
  BdgSnpLinF("  numshp  = %d", area->numshp);
  for (std::int32_t i = 0; i < area->numshp; ++i) {
    NSkvnfShpAr* s = &area->arshpSP[i];
    BdgSnpLinF("\n  No.shp = %d", i);
    BdgSnpLinF("\tshptyp = %d", s->shptyp);
    BdgSnpLinF("\trgside = %d", s->rgside);
    BdgSnpLinF("\tocflag = %d", s->ocflag);
    BdgSnpLinF("\tnumcrv = %d", s->numcrv);
    BdgSnpLinF("\tnumpnt = %d", s->numpnt);
    for (std::int32_t c = 0; c < s->numcrv && s->crvSP != nullptr; ++c)
      BdgSnpLinF("\t\tcid  = %d\tentid  = %d\tenttyp = %d", s->crvSP[c].cid, s->crvSP[c].entid,
                 s->crvSP[c].enttyp);
    BdgSnpLin(" ");
    BdgSnpLin("\n$$%% PLY START");
    for (const NSkvnfArePnt* p = s->pntFstSP; p != nullptr; p = p->nxtSP) {
      BdgSnpLinF("#\t\t%f\t%f\t%f\tpid=%d, cid=%d, aflg=%d", p->pnt[0], p->pnt[1], p->pnt[2], p->pid,
                 p->cid, p->aF);
      BdgSnpLinF("#\t\t\tsno[%d,%d], sF=%d, cF=%d, bF=%d, rF=%d of=%f", p->sno[0], p->sno[1], p->sF,
                 p->cF, p->bF, p->rF, p->of);
      BdgSnpLinF("C\t\t%f\t%f\t%f\n#", p->ofp[0], p->ofp[1], p->ofp[2]);
    }
    BdgSnpLin("$$%% PLY END\n");
    char name[32];
    std::snprintf(name, sizeof name, "path/offpnt%d", i + 1);
    NSkvnPutPntFL(s, 1, name);
  }
  return 0;
}
