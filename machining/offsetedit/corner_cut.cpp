// Cutting a corner: the outline around the sharp corner of a window
// (A, B, C) with short sides is replaced by straight chords, and their
// scan-line crossings become the new points when every one stays near the
// window and keeps the offset distance from the area's lines at least as
// well as the point it replaces, and (in a CLOSE or RING area) none leaves
// the area in plan by more than the tolerance; otherwise the corner is kept.
#include <cmath>
#include <cstdio>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "base/bm.h"
#include "kernel/base/zgeom.h"
#include "machining/offset/nskvn_ofs.h"
#include "machining/offsetedit/nskvn_oae.h"
#include "machining/offsetedit/nskvn_oae_internal.h"
#include "machining/offsetedit/scan_line_internal.h"
#include "machining/offsetedit/smoothing_internal.h"
#include "run/nskvn_run.h"

namespace {

// Signed distance in plan of p from the loops of a CLOSE or RING area:
// positive inside, negative outside. Inside is by the parity of the
// crossings of a ray in +x with its loops: a CLOSE area's one outline, or
// all the loops of a RING area, which lies between them. Each loop is the
// chain of one of the area's shapes, closed from its last point back to its
// first.
double PlanDepth(const NSkvnfArea* area, const double* p) {
  double best = 1.0e18;
  bool inside = false;
  const int loops = area->areatyp == 2 ? area->numshp : 1;
  for (int k = 0; k < loops; ++k) {
    const NSkvnfArePnt* first = area->arshpSP[k].pntFstSP;
    for (const NSkvnfArePnt* q = first; q != nullptr; q = q->nxtSP) {
      const double* a = q->pnt;
      const double* b = q->nxtSP != nullptr ? q->nxtSP->pnt : first->pnt;
      const double ex = b[0] - a[0], ey = b[1] - a[1];
      const double l2 = ex * ex + ey * ey;
      double f = l2 > 0.0 ? ((p[0] - a[0]) * ex + (p[1] - a[1]) * ey) / l2 : 0.0;
      f = std::fmin(1.0, std::fmax(0.0, f));
      best = std::fmin(best, std::hypot(p[0] - a[0] - f * ex, p[1] - a[1] - f * ey));
      if ((a[1] > p[1]) != (b[1] > p[1]) &&
          p[0] < a[0] + (p[1] - a[1]) * ex / (b[1] - a[1]))
        inside = !inside;
    }
  }
  return inside ? best : -best;
}

// True when a candidate of the cut of a CLOSE or RING area's corner passes
// the area's lines outward in plan by more than tol beyond where the
// window's points lie. The offset-distance test alone does not see this
// where the tool centre stands over the line (a 3D offset on a floor):
// there a chord that leaves the area by e changes that distance by about
// e² / 2R only.
// The window's depth (of a, b and c) is the same for every candidate: *ref
// keeps it once found (*have).
bool LeavesArea(NSkvnfArea* area, const NSkvnfArePnt* a, const NSkvnfArePnt* b,
                const NSkvnfArePnt* c, const NSkvnfArePnt* p, double tol, bool* have,
                double* ref) {
  if (area == nullptr || (area->areatyp != 3 && area->areatyp != 2) || area->numshp < 1 ||
      area->arshpSP == nullptr || area->arshpSP[0].pntFstSP == nullptr)
    return false;
  if (!*have) {
    *ref = std::fmin(std::fmin(PlanDepth(area, a->ofp), PlanDepth(area, b->ofp)),
                     PlanDepth(area, c->ofp));
    *have = true;
  }
  return PlanDepth(area, p->ofp) < *ref - tol;
}

// The touch of candidate p on its scan line: the touches of the scan points
// at either end of its segment, blended as its centre lies between them.
// False when the line or its points cannot be had.
bool CandidateTouch(const NSkvnfArePnt* p, double* t) {
  const int d = p->cF & 1;
  NSscnfScnLin* lin = oae::ScanLine(d, p->sno[d]);
  if (lin == nullptr || p->lno[d] < 0 || p->lno[d] >= lin->numPly) return false;
  if (oae::FetchLine(lin) != 0) return false;
  const NSscnfScnPlyL* ply = &lin->plyA[p->lno[d]];
  const int k = static_cast<int>(p->par[d]);
  const bool ok = ply->PNTP != nullptr && k >= 0 && k < ply->NPNT;
  if (ok) {
    const double f = k + 1 < ply->NPNT ? p->par[d] - k : 0.0;
    const NSplbfPlyLPnt& a = ply->PNTP[k];
    const NSplbfPlyLPnt& b = ply->PNTP[k + 1 < ply->NPNT ? k + 1 : k];
    for (int c = 0; c < 3; ++c) t[c] = (1.0 - f) * a.tpntA[c] + f * b.tpntA[c];
  }
  return oae::ReleaseLine(lin) == 0 && ok;
}

// True when a candidate of the cut of a CLOSE or RING area's corner would
// touch the part outside the area in plan by more than tol beyond where
// the touches of the window's points lie. Its centre may stand outside the
// area where the ball reaches over the line to a face inside (in a crease
// beyond the line), so the centre's test above lets it pass; a candidate
// moved along its scan line off such a crease onto the face beyond the
// line would cut outside the area. The window's depth is the same for
// every candidate: *ref keeps it once found (*have; none known: no test).
bool TouchLeavesArea(NSkvnfArea* area, const NSkvnfArePnt* const* abc, const NSkvnfArePnt* p,
                     double tol, int* have, double* ref) {
  if (area == nullptr || (area->areatyp != 3 && area->areatyp != 2) || area->numshp < 1 ||
      area->arshpSP == nullptr || area->arshpSP[0].pntFstSP == nullptr)
    return false;
  double t[3];
  if (*have == 0) {
    *have = -1;
    for (int k = 0; k < 3; ++k) {
      if (!CandidateTouch(abc[k], t)) continue;
      const double d = PlanDepth(area, t);
      *ref = *have == 1 ? std::fmin(*ref, d) : d;
      *have = 1;
    }
  }
  return *have == 1 && CandidateTouch(p, t) && PlanDepth(area, t) < *ref - tol;
}

// True when every candidate of the temporary shape may replace the outline
// of the window (at least one candidate).
bool CutAccepted(NSkvnfArea* area, NSkvnfShpAr* shp, NSkvnfShpAr* tmp, NSkvnfArePnt* a,
                 NSkvnfArePnt* b, NSkvnfArePnt* c, bool snap) {
  if (tmp->pntFstSP == nullptr) return false;
  const double tol = oae::CaseTol(), R = NSkvnxOffRad;
  double lo[3], hi[3];
  for (int k = 0; k < 3; ++k) {
    lo[k] = std::fmin(std::fmin(a->ofp[k], b->ofp[k]), c->ofp[k]) - tol;
    hi[k] = std::fmax(std::fmax(a->ofp[k], b->ofp[k]), c->ofp[k]) + tol;
  }
  bool haveRef = false;
  double ref = 0.0;
  const NSkvnfArePnt* const abc[3] = {a, b, c};
  int haveTouch = 0;
  double touchRef = 0.0;
  for (NSkvnfArePnt* p = tmp->pntFstSP; p != nullptr; p = p->nxvSP) {
    bool ok = true;
    for (int k = 0; k < 3; ++k) {
      if (p->ofp[k] < lo[k] || p->ofp[k] > hi[k]) ok = false;
    }
    if (!ok && snap) BdgSnpLin("\t\tOut of MinMaxBOX!");
    const int d = p->cF & 1;
    NSkvnfArePnt* o = nullptr;
    double best = 1.0e9;
    oae::Between(shp, a, c, [&](NSkvnfArePnt* q) {
      if (q->cF == p->cF && q->sno[d] == p->sno[d]) {
        const double s = zqDist2(3, q->ofp, p->ofp);
        if (s < best) {
          best = s;
          o = q;
        }
      }
      return true;
    });
    if (o != nullptr && o->mflg == 1) {
      if (snap) BdgSnpLin("\t\t###Can not move FLAG !!");
      return false;
    }
    const double dist = oae::AreaDist(area, shp->sid, p->ofp);
    if (o != nullptr) {
      if (std::fabs(dist - R) > tol) {
        const double odist = oae::AreaDist(area, shp->sid, o->ofp);
        if (std::fabs(odist - R) < tol || std::fabs(odist - dist) > 16.0 * tol) {
          if (snap) BdgSnpLin("\t\t###Can not move !");
          return false;
        }
      }
    } else if (std::fabs(dist - R) > tol) {
      if (snap) BdgSnpLin("\t\t###Can not Use !!");
      return false;
    }
    if (!ok) return false;
    if (LeavesArea(area, a, b, c, p, tol, &haveRef, &ref)) {
      if (snap) BdgSnpLin("\t\t###Out of the area !");
      return false;
    }
    if (TouchLeavesArea(area, abc, p, tol, &haveTouch, &touchRef)) {
      if (snap) BdgSnpLin("\t\t###Touch out of the area !");
      return false;
    }
  }
  return true;
}

// Copies the candidates to the end of the new shape (renumbered, with its
// id). The copies join the chain only once all of them were had; -1 when
// the page gives no segment.
int AppendCandidates(NSkvnfShpAr* nshp, NSkvnfShpAr* tmp) {
  oae::NewChain chain;
  for (NSkvnfArePnt* p = tmp->pntFstSP; p != nullptr; p = p->nxvSP) {
    NSkvnfArePnt* q = oae::CopyPoint(nshp, p);
    if (q == nullptr) return -1;
    q->pid = nshp->numpnt - 1;
    q->sid = nshp->sid;
    oae::Gather(&chain, q);
  }
  oae::Splice(nshp, nshp->pntLstSP, chain);
  return 0;
}

// The common frame of both cuts: the candidates made by make, the test,
// the append or the keep step with the memory put back.
template <class Make, class Keep>
int CutCorner(const char* name, NSkvnfArea* area, NSkvnfShpAr* nshp, NSkvnfShpAr* shp,
              NSkvnfArePnt* a, NSkvnfArePnt* b, NSkvnfArePnt* c, int* fsno, bool snap, Make make,
              Keep keep, const char* keepName) {
  const int kept[2] = {fsno[0], fsno[1]};
  NSkvnfShpAr tmp{};
  if (NSkvnIniShpAr(&tmp, 0) != 0) return BdgFailLine(name, -1, "Memory Alloc");
  int st = 0;
  if (make(&tmp) < 0) {
    st = -2;
  } else if (CutAccepted(area, shp, &tmp, a, b, c, snap)) {
    st = AppendCandidates(nshp, &tmp) == 0 ? 1 : BdgFailLine(name, -1, "Memory Alloc");
  } else {
    fsno[0] = kept[0];
    fsno[1] = kept[1];
    const int r = keep();
    if (r < 0) {
      BdgErrSts(-3);
      std::printf("\n### %s ERROR(%d): %s=%d\n", name, -3, keepName, r);
      st = -3;
    }
  }
  BmFreeFpage(tmp.pntPage);
  return st;
}

}  // namespace

int NSkvnOfAEd104(NSkvnfShpAr* tmp, const double* m1, const double* m2, NSkvnfArePnt* a,
                  NSkvnfArePnt* b, NSkvnfArePnt* c, int* fsno) {
  BDG_TRACE(BDG_ID_NSkvnOfAEd104, "NSkvnOfAEd104");
  const double h = NSkvnxScnPth / 2.0;
  // The chamfer's ends half a pitch from B on each side, when the side's
  // middle lies farther.
  auto chamferEnd = [&](const double* m, const NSkvnfArePnt* o, double* x) {
    for (int k = 0; k < 3; ++k) x[k] = m[k];
    if (zqDist2(3, b->ofp, m) <= h * h) return false;
    double u[3], l2 = 0.0;
    for (int k = 0; k < 3; ++k) {
      u[k] = o->ofp[k] - b->ofp[k];
      l2 += u[k] * u[k];
    }
    const double l = std::sqrt(l2);
    for (int k = 0; k < 3; ++k) x[k] = b->ofp[k] + h * (l > 0.0 ? u[k] / l : 0.0);
    return true;
  };
  double x[3], y[3];
  const bool first = chamferEnd(m1, a, x);
  const bool third = chamferEnd(m2, c, y);
  if (bdg_trc.snapping()) {
    std::printf("  apntSP=%f,%f,%f\n", a->ofp[0], a->ofp[1], a->ofp[2]);
    std::printf("    xpntA=%f,%f,%f sdist=%f\n", x[0], x[1], x[2], zqDist2(3, b->ofp, m1));
    std::printf("    ypntA=%f,%f,%f sdist=%f\n", y[0], y[1], y[2], zqDist2(3, b->ofp, m2));
  }
  // A chord whose crossings find no place on their lines adds no points.
  if (first && NSkvnOfAEdt04(tmp, m1, x, fsno) < 0) return -4;
  if (NSkvnOfAEdt04(tmp, x, y, fsno) < 0) return -5;
  if (third && NSkvnOfAEdt04(tmp, y, m2, fsno) < 0) return -6;
  return 0;
}

int NSkvnMdfAreP0(NSkvnfArea* area, NSkvnfShpAr* nshp, NSkvnfShpAr* shp, NSkvnfArePnt* a,
                  NSkvnfArePnt* b, NSkvnfArePnt* c, int* fsno) {
  BDG_TRACE(BDG_ID_NSkvnMdfAreP0, "NSkvnMdfAreP0");
  double m1[3], m2[3];
  for (int k = 0; k < 3; ++k) {
    m1[k] = (a->ofp[k] + b->ofp[k]) / 2.0;
    m2[k] = (b->ofp[k] + c->ofp[k]) / 2.0;
  }
  kvnMA0Sub00(area, shp, a, b, m1);
  kvnMA0Sub00(area, shp, b, c, m2);
  return CutCorner(
      "NSkvnMdfAreP0", area, nshp, shp, a, b, c, fsno, bdg_trc.snapping(),
      [&](NSkvnfShpAr* tmp) { return NSkvnOfAEd104(tmp, m1, m2, a, b, c, fsno); },
      [&] { return NSkvnOfAEd203(area, nshp, shp, a, b, c, fsno); }, "NSkvnOfAEd203");
}

int NSkvnMdfArePt(NSkvnfArea* area, NSkvnfShpAr* nshp, NSkvnfShpAr* shp, NSkvnfArePnt* a,
                  NSkvnfArePnt* b, NSkvnfArePnt* c, int* fsno) {
  BDG_TRACE(BDG_ID_NSkvnMdfArePt, "NSkvnMdfArePt");
  double m1[3], m2[3];
  for (int k = 0; k < 3; ++k) {
    m1[k] = (a->ofp[k] + b->ofp[k]) / 2.0;
    m2[k] = (b->ofp[k] + c->ofp[k]) / 2.0;
  }
  return CutCorner(
      "NSkvnMdfArePt", area, nshp, shp, a, b, c, fsno, bdg_trc.snapping(),
      [&](NSkvnfShpAr* tmp) { return NSkvnOfAEdt04(tmp, m1, m2, fsno); },
      [&] { return NSkvnOfAEdt03(nshp, shp, a, b, c, fsno); }, "NSkvnOfAEdt03");
}
