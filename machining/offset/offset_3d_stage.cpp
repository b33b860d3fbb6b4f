// The 3D offset stage: the machining area laid onto the scan model, divided
// into areas with their islands, and each divided area given its uncut
// region, offset lines with island flags and directions, and offset area
// data; in the MD mode the uncut region of the one area.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "base/bm.h"
#include "base/bm_area_set.h"
#include "common/nscmn.h"
#include "kernel/base/zgeom.h"
#include "machining/offset/mch_helpers.h"
#include "machining/offset/mch_helpers_internal.h"
#include "machining/offset/nskvn_ofs.h"
#include "machining/offset/nskvn_ofs_internal.h"
#include "machining/offset/prj_internal.h"
#include "run/nskvn_run.h"
#include "scan/nsscn.h"
#include "store/nsplb.h"

namespace {

constexpr char kMe[] = "NSkvnOffAre";
constexpr int kStopId = 30000;

// The case values the stage changes per area, and the side array; put back
// and freed on every return.
struct StageState : mch::CaseValues {
  using mch::CaseValues::CaseValues;
  BmAreaSet held{BDG_ID_NSkvnOffAre};
  int* sideP = nullptr;  // the side array of the area being offset, held
  // The side array of area a made again (kvnOA0Sub03 replaces the old
  // one); the new one is held in its stead. kvnOA0Sub03's status.
  int MakeSides(int traced, const NSkvnfArea* a, const std::int32_t* loopNumA,
                int* basLinNum) {
    held.Give(sideP);
    const int st = kvnOA0Sub03(traced, a, loopNumA, basLinNum, &sideP);
    held.Keep(sideP);
    return st;
  }
};

// 0 when the scan lines of both directions stay near the box of the
// machining target shape in plan (the union of its surfaces' boxes, as the
// records give them): their centres reach past its ends by no more than its
// span and the tool's diameter, where a sound model's reach about the
// tool's radius. Surfaces far outside their boxes give lines that reach
// millions of pitches away, and an offset over them would lay points on
// every line between: -1, with the line that says how far.
int scanReach() {
  const NScmnfTarShp* ts = NSkvnxPrmSet.tarShpSP;
  if (ts == nullptr) return 0;
  const double* box = ts->box;
  const double span = std::max(box[1] - box[0], box[3] - box[2]);
  const double allowed = span + 4.0 * NSkvnxOffRad;
  if (!std::isfinite(allowed)) return 0;
  for (int dir = 0; dir < 2; ++dir) {
    const NSscnfScnSet* set = NSkvnxScnSetA[dir];
    const int ax = dir == 0 ? 0 : 1;  // the lines of direction 0 run along x
    const double lo = box[2 * ax], hi = box[2 * ax + 1];
    for (int k = 0; set != nullptr && k < set->numScnLin; ++k) {
      const NSscnfScnLin* l = &set->scnLinA[k];
      if (l->numPly <= 0) continue;
      const double past = std::max(lo - l->min, l->max - hi);
      if (!(past <= allowed)) {
        std::printf("\n[%s ERROR] scan line %d of direction %d reaches %.6g mm past the box of "
                    "the machining target (%c %.6g .. %.6g), more than the %.6g its span and the "
                    "tool allow: the model's surfaces lie far outside their boxes\n",
                    kMe, k, dir, past, ax == 0 ? 'x' : 'y', lo, hi, allowed);
        return -1;
      }
    }
  }
  return 0;
}

// The scan path data of scan index idx of direction dir (0 x, 1 y), or null
// when the region does not reach it.
NSkvnfUnCutRng* scanPath(NSkvnfUnCutRegion* ucr, int dir, int idx) {
  const int first = dir == 0 ? ucr->xScnNoA[0] : ucr->yScnNoA[0];
  const int num = dir == 0 ? ucr->numScnX : ucr->numScnY;
  NSkvnfUnCutRng* lines = dir == 0 ? ucr->xScnSP : ucr->yScnSP;
  if (lines == nullptr || first < 0 || idx < first || idx >= first + num) return nullptr;
  return &lines[idx - first];
}

// Frees the shapes, shape arrays and region arrays of every area of the
// array, then the array. 0 or the failure status (printed and reported).
int freeAreas(int numArea, NSkvnfArea* areas) {
  for (int i = 0; i < numArea; ++i) {
    NSkvnfArea& a = areas[i];
    auto fail = [](int st, int k) {
      std::printf("\n### %s ERROR(%d): Memory Free (i=%d)\n", kMe, st, k);
      BdgErrSts(st);
      return st;
    };
    if (a.arshpSP != nullptr) {
      for (int k = 0; k < a.numshp; ++k)
        if (NSkvnFreShpAr(&a.arshpSP[k]) != 0) return fail(-10, k);
      if (BmFreeArea(a.arshpSP) != 0) return fail(-12, i);
      a.arshpSP = nullptr;
    }
    if (a.wkshpSP != nullptr) {
      // Shapes of state 20 share their points with another shape; a RECT
      // area holds only its first two work shapes.
      const int nw = a.areatyp == 1 ? (a.numshp < 2 ? a.numshp : 2) : a.numshp;
      for (int k = 0; k < nw; ++k) {
        if (a.wkshpSP[k].shptyp == 20) continue;
        if (NSkvnFreShpAr(&a.wkshpSP[k]) != 0) return fail(-13, k);
      }
      if (BmFreeArea(a.wkshpSP) != 0) return fail(-13, i);
      a.wkshpSP = nullptr;
    }
    if (NSkvnFreRgnAr(&a) != 0) return fail(-16, i);
  }
  BmFreeArea(areas);
  return 0;
}

// The short-line test of LDMTYPE 1AREA on the first offset line of d:
// efctFlg 0 for a line of three points whose ends meet, or a CLOSE line
// not longer than the tool. 0, 1 the area is given up (no more work on
// it), or -23 the line's points could not be fetched.
int shortLine(bool snap, NSkvnfDivArea* d) {
  NSplbfEltPPts* e = d->baseClSP;
  bool fetched = false;
  if (e != nullptr && e->pntsSP == nullptr && e->numPnt > 0) {
    if (NSplbIofPlGtA(e) < 0 || e->pntsSP == nullptr) return -23;
    fetched = true;
  }
  const int n = e != nullptr && e->pntsSP != nullptr ? e->numPnt : 0;
  const NSkvnfCalCnd* cal = NSkvnxPrmSet.calCndSP;
  int rc = 0;
  if (n == 3 && std::sqrt(zqDist2(3, e->pntsSP[0].cpntA, e->pntsSP[2].cpntA)) < cal->tol) {
    d->efctFlg = 0;
    rc = 1;
  } else if (d->areaTyp == 3) {
    if (n < 2) {
      d->efctFlg = 0;
    } else {
      double sum = 0.0;
      for (int k = 1; k < n; ++k)
        sum += std::sqrt(zqDist2(3, e->pntsSP[k - 1].cpntA, e->pntsSP[k].cpntA));
      const double diam = 2.0 * cal->toolRad;
      if (snap) BdgSnpLinF("linelng %f", sum);
      if (!(sum > diam)) d->efctFlg = 0;
    }
  }
  if (fetched) {
    BmFreeArea(e->pntsSP);
    e->pntsSP = nullptr;
  }
  return rc;
}

// The debug files of the divided areas (traced runs): offset area data,
// uncut region and offset lines. 0, or -2 when a point list could not be
// had.
int dumpAreas(const NSkvnfDivAreaHd* hd) {
  char nam[64];
  char suf[8];
  for (int i = 0; i < hd->numarea; ++i) {
    NSkvnfDivArea& d = hd->divAreaSP[i];
    std::snprintf(suf, sizeof suf, "O%02d", i % 100);
    if (NSkvnDbgFlNam(nullptr, 9, suf, nam, sizeof nam) == 0 && d.offLinSP != nullptr)
      (void)NSkvnPutDbgFL(nam, 0, 0, nullptr, d.offLinSP, nullptr, nullptr);
    std::snprintf(suf, sizeof suf, "U%02d", i % 100);
    if (NSkvnDbgFlNam(nullptr, 9, suf, nam, sizeof nam) == 0 && d.cutRngSP != nullptr)
      (void)NSkvnDmpUcrFL(0, d.cutRngSP, nam);
    std::snprintf(suf, sizeof suf, "B%02d", i % 100);
    if (NSkvnDbgFlNam(nullptr, 9, suf, nam, sizeof nam) != 0) continue;
    NSkvnfCmnFL f;
    if (NSkvnOpnCmnFL(&f, nam, NSkvnxOffRad) != 0) continue;
    int lines = d.gudLoopNumA[0] + d.gudLoopNumA[1];
    if (lines < 1) lines = 1;
    int k = 0;
    for (const NSplbfEltPPts* e = d.baseClSP; e != nullptr && k < lines; e = e->nextSP, ++k) {
      if (e->pntsSP == nullptr || e->numPnt < 1) continue;
      auto* c = static_cast<double(*)[3]>(BmAllocAry(BDG_ID_NSkvnOffAre, e->numPnt, 24));
      if (c == nullptr) {
        (void)NSkvnClsCmnFL(&f);
        std::printf("\n### %s ERROR(%d): Memory Alloc\n", kMe, -2);
        return -2;
      }
      for (int p = 0; p < e->numPnt; ++p) std::memcpy(c[p], e->pntsSP[p].cpntA, 24);
      (void)NSkvnPutCmnFL(&f, e->numPnt, c);
      BmFreeArea(c);
    }
    (void)NSkvnClsCmnFL(&f);
  }
  return 0;
}


// Twice the signed plan area of the n points of pts (x, y pairs).
double planArea2(int n, const double* pts) {
  double a = 0.0;
  for (int i = 0; i < n; ++i) {
    const double* p = &pts[2 * i];
    const double* q = &pts[2 * ((i + 1) % n)];
    a += p[0] * q[1] - q[0] * p[1];
  }
  return a;
}

// The loop of the m points pts (in loop order) moved in plan by d into the
// machined region (an outline shrunk, an inner loop grown), each point
// along the mitre of its two edges; repeated points move together. The
// loop stays as it was when it would turn over (an outline narrower than
// 2d), and 1 is returned; 0 when moved, -1 when no work array can be had.
int moveLoop(NSkvnfArePnt* const* pts, int m, bool outline, double d) {
  if (m < 3) return 0;
  BmAreaSet held{BDG_ID_NSkvnOffAre};
  double* xy = held.Take<double>(2 * static_cast<std::int64_t>(m));
  double* mv = held.Take<double>(2 * static_cast<std::int64_t>(m));
  if (xy == nullptr || mv == nullptr) return -1;
  for (int i = 0; i < m; ++i) {
    xy[2 * i] = pts[i]->pnt[0];
    xy[2 * i + 1] = pts[i]->pnt[1];
  }
  const double area = planArea2(m, xy);
  if (area == 0.0) return 1;
  // Left normals point into a counter-clockwise loop.
  const double side = (area > 0.0 ? 1.0 : -1.0) * (outline ? 1.0 : -1.0);
  const double eps = 1.0e-9;
  auto same = [&](int i, int j) {
    return std::fabs(xy[2 * i] - xy[2 * j]) <= eps && std::fabs(xy[2 * i + 1] - xy[2 * j + 1]) <= eps;
  };
  for (int i = 0; i < m; ++i) {
    int a = (i + m - 1) % m, b = (i + 1) % m;
    for (int k = 0; k < m && same(a, i); ++k) a = (a + m - 1) % m;
    for (int k = 0; k < m && same(b, i); ++k) b = (b + 1) % m;
    double e1[2] = {xy[2 * i] - xy[2 * a], xy[2 * i + 1] - xy[2 * a + 1]};
    double e2[2] = {xy[2 * b] - xy[2 * i], xy[2 * b + 1] - xy[2 * i + 1]};
    const double l1 = std::hypot(e1[0], e1[1]), l2 = std::hypot(e2[0], e2[1]);
    if (l1 <= eps || l2 <= eps) return 1;
    const double n1[2] = {-e1[1] / l1, e1[0] / l1}, n2[2] = {-e2[1] / l2, e2[0] / l2};
    // The mitre (n1 + n2) / (1 + n1.n2), its length held to four times d
    // at a spike.
    const double c = std::max(1.0 + n1[0] * n2[0] + n1[1] * n2[1], 1.0 / 8.0);
    mv[2 * i] = side * d * (n1[0] + n2[0]) / c;
    mv[2 * i + 1] = side * d * (n1[1] + n2[1]) / c;
  }
  for (int i = 0; i < 2 * m; ++i) mv[i] += xy[i];
  const double moved = planArea2(m, mv);
  if (moved == 0.0 || (moved > 0.0) != (area > 0.0) || (outline && std::fabs(moved) >= std::fabs(area)))
    return 1;
  for (int i = 0; i < m; ++i) {
    pts[i]->pnt[0] = mv[2 * i];
    pts[i]->pnt[1] = mv[2 * i + 1];
  }
  return 0;
}

// The plan box of shape shp made again from its points.
void boxShape(NSkvnfShpAr* shp) {
  int k = 0;
  for (NSkvnfArePnt* p = shp->pntFstSP; p != nullptr && k < shp->numpnt; p = p->nxtSP, ++k) {
    if (k == 0 || p->pnt[0] < shp->arbox[0]) shp->arbox[0] = p->pnt[0];
    if (k == 0 || p->pnt[0] > shp->arbox[1]) shp->arbox[1] = p->pnt[0];
    if (k == 0 || p->pnt[1] < shp->arbox[2]) shp->arbox[2] = p->pnt[1];
    if (k == 0 || p->pnt[1] > shp->arbox[3]) shp->arbox[3] = p->pnt[1];
  }
}

// The points of the shapes shps[0..n) chained into one loop, in the order
// given, each walked backwards when back[k] differs from its direction
// flag, then moved by d into the region they bound (moveLoop) and their
// boxes made again. moveLoop's status.
int moveShapes(NSkvnfShpAr* const* shps, const int* back, int n, bool outline, double d) {
  std::int64_t total = 0;
  for (int k = 0; k < n; ++k) total += shps[k]->pntFstSP != nullptr ? shps[k]->numpnt : 0;
  if (total < 3) return 0;
  BmAreaSet held{BDG_ID_NSkvnOffAre};
  auto** pts = held.Take<NSkvnfArePnt*>(total);
  if (pts == nullptr) return -1;
  int m = 0;
  for (int k = 0; k < n; ++k) {
    NSkvnfShpAr* shp = shps[k];
    const bool rev = (back[k] != 0) != (shp->dirflg == 1);
    NSkvnfArePnt* p = rev ? shp->pntLstSP : shp->pntFstSP;
    for (int i = 0; p != nullptr && i < shp->numpnt && m < total; ++i, p = rev ? p->preSP : p->nxtSP)
      pts[m++] = p;
  }
  const int st = moveLoop(pts, m, outline, d);
  if (st == 0)
    for (int k = 0; k < n; ++k) boxShape(shps[k]);
  return st;
}

// An area laid for a flat or bull-nose end: the scan model and the touch
// points the area is laid by are the ball's, and the flat of the end
// reaches the radius of its flat tip past them, so the area is narrowed in
// plan by that radius before it is projected: the outline of a CLOSE,
// RING or GUIDE area shrunk and its inner loops grown (a GUIDE's guide
// line stays), and the four lines of a RECT moved inwards as the loop
// they close (line 1 and line 4 forwards, lines 2 and 3 backwards); an
// MD removal area is grown. Ball ends keep the area as read. 0, or -1 when no work
// array can be had.
int fitAreaToEnd(NSkvnfArea* area) {
  const double d = mch::FlatTipRadius();
  if (d <= 0.0 || area->arshpSP == nullptr) return 0;
  NSkvnfShpAr* shp = area->arshpSP;
  switch (area->areatyp) {
    case 1: {  // RECT
      if (area->numshp < 4) return 0;
      NSkvnfShpAr* const loop[4] = {&shp[0], &shp[3], &shp[1], &shp[2]};
      static constexpr int kBack[4] = {0, 0, 1, 1};
      return moveShapes(loop, kBack, 4, true, d) < 0 ? -1 : 0;
    }
    case 2:  // RING
    case 3:  // CLOSE
    case 4: {  // GUIDE: the first shape is the guide line, the second the outline
      const bool guide = area->areatyp == 4;
      // A RING's outline is the loop the projection takes as its outer
      // shape, whatever its place in the area file.
      const int outsid = area->areatyp == 2 ? prj::OuterByBox(area, false, kvnPA0Sub00) : area->outsid;
      for (int k = guide ? 1 : 0; k < area->numshp; ++k) {
        NSkvnfShpAr* one = &shp[k];
        // An MD removal area is an island of the machining area.
        const bool outline = guide ? k == 1 : area->midgudtyp != 4 && one->sid == outsid;
        static constexpr int kFwd[1] = {0};
        if (moveShapes(&one, kFwd, 1, outline, d) < 0) return -1;
      }
      return 0;
    }
    default:
      return 0;
  }
}

}  // namespace

// The side array of an area: basLinNum ints (zeroed), 0 for a GUIDE area
// (no array); a RING area has one per base loop plus one, with the assist
// loops under 2WAY; others 2. 0; -1 missing argument; -2 no memory.
int kvnOA0Sub03(int traced, const NSkvnfArea* area, const std::int32_t* gudLoopNumA,
                int* basLinNum, int** sideP) {
  BDG_TRACE(BDG_ID_kvnOA0Sub03, "kvnOA0Sub03");
  if (area == nullptr || gudLoopNumA == nullptr || basLinNum == nullptr || sideP == nullptr)
    return -1;
  if (*sideP != nullptr) BmFreeArea(*sideP);
  *sideP = nullptr;
  if (area->areatyp == 4) {
    *basLinNum = 0;
  } else if (area->areatyp == 2) {
    *basLinNum = gudLoopNumA[0] + 1 + (NSkvnxOfstSideFlg == 2 ? gudLoopNumA[1] : 0);
  } else {
    *basLinNum = 2;
  }
  if (traced != 0) BdgSnpLinF("basLinNum=%d", *basLinNum);
  if (*basLinNum < 1) return 0;
  *sideP = static_cast<int*>(BmCAllocAry(BDG_ID_NSkvnOffAre, *basLinNum, sizeof(int)));
  return *sideP == nullptr ? -2 : 0;
}

// Which end of a range on the scan line through the shape's first point
// lies on the shape's loop first: *out 1 a clipped start, 2 a clipped end,
// 0 none. 1 the scan line lies outside the region; -1 missing argument.
int kvnOA0Sub01(int traced, NSkvnfUnCutRegion* ucr, const NSkvnfShpAr* shp, int* out) {
  BDG_TRACE(BDG_ID_kvnOA0Sub01, "kvnOA0Sub01");
  if (ucr == nullptr || shp == nullptr || out == nullptr || shp->pntFstSP == nullptr) return -1;
  *out = 0;
  const NSkvnfArePnt* p = shp->pntFstSP;
  const int dir = p->cF == 1 ? 1 : 0;
  const NSkvnfUnCutRng* scn = scanPath(ucr, dir, p->sno[dir]);
  if (scn == nullptr) return 1;
  for (int r = 0; r < scn->numRng && scn->rngSP != nullptr; ++r) {
    const NSkvnfScnRng& rng = scn->rngSP[r];
    if (rng.clpStS.lin == shp->sid) {
      *out = 1;
      break;
    }
    if (rng.clpEdS.lin == shp->sid) {
      *out = 2;
      break;
    }
  }
  if (traced != 0) BdgSnpLinF("sid=%d dir=%d sno=%d out=%d", shp->sid, dir, p->sno[dir], *out);
  return 0;
}

// Clears the transit line numbers of the clipped ends of every range. 0;
// -1 no region.
int kvnOA0Sub02(int traced, NSkvnfUnCutRegion* ucr) {
  BDG_TRACE(BDG_ID_kvnOA0Sub02, "kvnOA0Sub02");
  (void)traced;
  if (ucr == nullptr) return -1;
  NSkvnfUnCutRng* sets[2] = {ucr->xScnSP, ucr->yScnSP};
  const int nums[2] = {ucr->numScnX, ucr->numScnY};
  for (int d = 0; d < 2; ++d) {
    for (int l = 0; sets[d] != nullptr && l < nums[d]; ++l) {
      NSkvnfUnCutRng& s = sets[d][l];
      for (int r = 0; s.rngSP != nullptr && r < s.numRng; ++r) {
        s.rngSP[r].clpStS.lin = 0;
        s.rngSP[r].clpEdS.lin = 0;
      }
    }
  }
  return 0;
}

// Reverses the point order of line datum revID of the base line (counting
// on into the assist line) when its first point is the tool centre of the
// element path's first point within DISTANCE. 0; -1 missing argument; -2
// negative revID; -3 beyond both lines; -4 the datum does not start there.
int kvnOA0Sub04(int traced, const NSplbfEltPPts* elt, int revID, NSkvnfOffAreaDat* offLin) {
  BDG_TRACE(BDG_ID_kvnOA0Sub04, "kvnOA0Sub04");
  if (elt == nullptr || offLin == nullptr || offLin->basLinSP == nullptr) return -1;
  if (revID < 0) return -2;
  const NSkvnfUnCutRng* bas = offLin->basLinSP;
  const NSkvnfUnCutRng* ast = offLin->astLinSP;
  NSkvnfPntsLin* ld = nullptr;
  if (revID < bas->numLinDat) {
    ld = &bas->linDatSP[revID];
  } else if (ast != nullptr && revID - bas->numLinDat < ast->numLinDat) {
    ld = &ast->linDatSP[revID - bas->numLinDat];
  } else {
    return -3;
  }
  const double d = NSkvnxPrmSet.calCndSP != nullptr ? NSkvnxPrmSet.calCndSP->dist : 0.0;
  const double* c = elt->pntsSP != nullptr && elt->numPnt > 0 ? elt->pntsSP[0].cpntA : elt->stPntA;
  if (ld->pntsSP == nullptr || ld->numPnt < 1 || zqDist2(3, ld->pntsSP[0], c) > d * d) return -4;
  for (int i = 0, j = ld->numPnt - 1; i < j; ++i, --j) {
    double t[3];
    std::memcpy(t, ld->pntsSP[i], 24);
    std::memcpy(ld->pntsSP[i], ld->pntsSP[j], 24);
    std::memcpy(ld->pntsSP[j], t, 24);
  }
  if (traced != 0) BdgSnpLinF("revID=%d numPnt=%d reversed", revID, ld->numPnt);
  return 0;
}

// The island flag and direction of the offset lines of one area, and the
// reversal of the further loops that the cut would meet from the wrong
// side. 0; 2, 3, 4 or 5 a loop was left unjudged; -1 missing argument or
// GUIDE area; -2, -5 a judgement failed; -3 a reversal failed; -4 the
// transit line numbers; -6 a RING area without a projected shape; -7 fewer
// offset lines than loops; -8 the offset area data could not be reversed.
int kvnOA0Sub00(int traced, NSkvnfArea* area, NSkvnfUnCutRegion* ucr, NSplbfEltPPts* first,
                int basLinNum, int* sideP, NSkvnfOffAreaDat* offLin) {
  BDG_TRACE(BDG_ID_kvnOA0Sub00, "kvnOA0Sub00");
  if (area == nullptr || ucr == nullptr || first == nullptr || sideP == nullptr ||
      area->wkshpSP == nullptr || area->areatyp == 4) {
    return -1;
  }
  if (traced != 0) {
    for (int k = 0; k < basLinNum; ++k) BdgSnpLinF("sideP=%d", sideP[k]);
    BdgSnpLinF("basLinNum=%d areatyp=%d", basLinNum, area->areatyp);
  }
  const bool ring = area->areatyp == 2;
  auto side = [&](int idx) { return idx >= 0 && idx < basLinNum ? sideP[idx] : 0; };
  int fstpos = -1;
  int basislaflg = 0;
  if (ring) {
    for (int i = 0; i < area->numshp && fstpos < 0; ++i)
      if (area->wkshpSP[i].shptyp == 10) fstpos = i;
    if (fstpos < 0) return -6;
    const int st = kvnOA0Sub01(traced, ucr, &area->wkshpSP[fstpos], &basislaflg);
    if (st < 0) return -5;
    if (st > 0) return 5;
    first->islflg = basislaflg == 1 ? 1 : 0;
  } else {
    fstpos = area->outsid - 1;
    first->islflg = 1;
  }
  first->pntdir = side(fstpos + 1) < 0 ? 2 : 1;
  if (ring) {
    for (int k = 1; k < basLinNum; ++k) sideP[k] = sideP[k] < 0 ? 1 : 0;
    const int basSide = side(fstpos + 1);
    const int pitTyp = NSkvnxPrmSet.slvPrmSP != nullptr ? NSkvnxPrmSet.slvPrmSP->pitTyp : 0;
    NSplbfEltPPts* path = first->nextSP;
    for (int k = fstpos + 1; k <= basLinNum - 2 && k < area->numshp; ++k) {
      if (area->wkshpSP[k].shptyp == 20) continue;
      if (path == nullptr) return -7;
      int islandflg = 0;
      const int st = kvnOA0Sub01(traced, ucr, &area->wkshpSP[k], &islandflg);
      if (st < 0) return -2;
      if (st > 0) return 2;
      if (islandflg != 0) {
        const bool sameSide = side(k + 1) == basSide;
        const bool rev = islandflg == basislaflg ? !sameSide : sameSide;
        if (traced != 0) BdgSnpLinF("k=%d islandflg=%d revflg=%d", k, islandflg, rev ? 1 : 0);
        if (rev) {
          if (pitTyp == 1 && kvnOA0Sub04(traced, path, k, offLin) != 0) return -8;
          const int rs = NSkvnRevDirDt(1, path, nullptr);
          if (rs < 0) return -3;
          if (rs > 0) return 3;
        }
      }
      path = path->nextSP;
    }
  }
  const int st = kvnOA0Sub02(traced, ucr);
  if (st < 0) return -4;
  return st > 0 ? 4 : 0;
}

int NSkvnOffAre(NSkvnfArea* area, NSkvnfUnCutRegion** cutRngOut, NSkvnfMidGudHd* midGudHd,
                NSkvnfDivAreaHd** divAreaHdOut) {
  BDG_TRACE(BDG_ID_NSkvnOffAre, "NSkvnOffAre");
  const bool snap = bdg_trc.snapping();
  const int traced = snap ? 1 : 0;
  if (divAreaHdOut != nullptr) *divAreaHdOut = nullptr;
  NSkvnfSlvPrm* s = NSkvnxPrmSet.slvPrmSP;
  const bool md = NSkvnxMDFlg == 1;
  if (NSkvnxDbgMode == 0 && NSkvnxOpStop == kStopId) {
    std::printf("\n[%s STOP] Stop ID = %d\n", kMe, NSkvnxOpStop);
    return -999;
  }
  if (area == nullptr || s == nullptr || NSkvnxPrmSet.calCndSP == nullptr ||
      area->arshpSP == nullptr || area->numshp < 1 ||
      (md ? cutRngOut == nullptr || midGudHd == nullptr : divAreaHdOut == nullptr)) {
    std::printf("\n[%s ERROR] Input Parameter\n", kMe);
    return BdgFail(-1);
  }
  if (md) *cutRngOut = nullptr;
  if (scanReach() != 0) return BdgFail(-33);
  StageState saved(s);
  if (snap) {
    char nam[64], suf[8];
    for (int k = 0; k < area->numshp; ++k) {
      std::snprintf(suf, sizeof suf, "A%02d", k % 100);
      if (NSkvnDbgFlNam(nullptr, 9, suf, nam, sizeof nam) == 0)
        (void)NSkvnPutPntFL(&area->arshpSP[k], 0, nam);
    }
  }
  // In the MD mode the machining area and its removal areas are narrowed;
  // the parts between the guides are cut from the area as read.
  const bool fit = !md || area->midgudtyp == 1 || area->midgudtyp == 4;
  if (fit && fitAreaToEnd(area) != 0) return BdgFail(-32);
  double start[3] = {0.0, 0.0, 0.0};
  if (const NSkvnfArePnt* p = area->arshpSP[0].pntFstSP; p != nullptr) std::memcpy(start, p->pnt, 24);

  // The bounds of the contacts, taken from the area as given before the
  // projection releases its shapes (none in the MD mode, whose areas its
  // own header bounds); the list of divided areas keeps them.
  BmAreaSet kept{BDG_ID_NSkvnOffAre};
  NSkvnfCntBnd* bounds = md ? nullptr : mch::CopyAreaBounds(BDG_ID_NSkvnOffAre, area);
  kept.Keep(bounds);
  int numArea = 1;
  NSkvnfArea* areas = area;
  int st = NSkvnPrjAre00(&numArea, &areas);
  if (st < 0) return BdgFail(-22);
  if (st == 2) return 2;
  if (st == 1) {
    // The fallback: the area is made again and projected point by point.
    NSkvnfArea* a = areas;
    for (int k = 0; a->arshpSP != nullptr && k < a->numshp; ++k) (void)NSkvnFreShpAr(&a->arshpSP[k]);
    for (int k = 0; a->wkshpSP != nullptr && k < a->numshp; ++k) {
      if (a->wkshpSP[k].shptyp != 20) (void)NSkvnFreShpAr(&a->wkshpSP[k]);
    }
    if (a->arshpSP != nullptr) BmFreeArea(a->arshpSP);
    if (a->wkshpSP != nullptr) BmFreeArea(a->wkshpSP);
    (void)NSkvnFreRgnAr(a);
    a->arshpSP = a->wkshpSP = nullptr;
    a->numshp = 0;
    if (!md) {
      BmFreeArea(a);
      a = nullptr;
    }
    if (NSkvnxLdmTyp == 2) return 1;
    if (!md) {
      if (NSkvnCreAre(&a) < 0 || a == nullptr) return BdgFail(-81);
      if (NSkvnChkAre(a) != 0) return BdgFail(-83);
      if (fitAreaToEnd(a) != 0) return BdgFail(-32);
    } else if (NSkvnSetOffAr(0, midGudHd, a->midgudtyp, midGudHd->curEle, a) != 0) {
      return BdgFail(-82);
    } else if (fit && fitAreaToEnd(a) != 0) {
      return BdgFail(-32);
    }
    areas = a;
    numArea = 1;
    if (NSkvnPrjPnt(a) < 0) return BdgFail(-1);
    NScmnBatPrg("OFFSET POINT", 0, 0, 0);
    if (NSkvnPrjAre(a) < 0) return BdgFail(-2);
    if (a->areatyp == 4 && NSscnIniEdgId(s->rgnMdlNo) < 0) return BdgFail(-8);
  }
  NScmnBatPrg("OFFSET LINE", 0, 0, 0);

  int basLinNum = 0;
  if (md) {
    NSkvnfArea* a = areas;
    if (saved.MakeSides(traced, a, NSkvnxGudLoopNumA, &basLinNum) != 0)
      return BdgFail(-28);
    const std::int32_t outsid = a->outsid;
    if (a->midgudtyp == 4) a->outsid = 1;
    st = NSkvnCreRgnAr(a, cutRngOut, basLinNum, saved.sideP);
    a->outsid = outsid;
    if (st < 0) return BdgFail(-3);
    if (a->midgudtyp == 1)
      midGudHd->rgnside = saved.sideP != nullptr && basLinNum > 1 && saved.sideP[1] < 0 ? 2 : 1;
    if (NSkvnSetPrmBD(*cutRngOut) < 0) return BdgFail(-25);
    return 0;
  }

  if (NSkvnMakDivLD(&numArea, &areas, divAreaHdOut) != 0) return BdgFail(-26);
  NSkvnfDivAreaHd* hd = *divAreaHdOut;
  std::memcpy(hd->areaStA, start, 24);
  hd->cntBndSP = kept.Give(bounds);
  const bool oneArea = NSkvnxLdmTyp == 2;
  for (int i = 0; i < hd->numarea && i < numArea; ++i) {
    NSkvnfDivArea* d = &hd->divAreaSP[i];
    NSkvnfArea* a = &areas[i];
    s->ofsSide = saved.ofsSide;
    NSkvnxOfstSideFlg = saved.ofstSideFlg;
    if (!mch::SetAreaCase(s, saved.areTyp, *d, true)) return BdgFail(-30);
    if (saved.MakeSides(traced, a, d->gudLoopNumA, &basLinNum) != 0)
      return BdgFail(-27);
    if (NSkvnCreRgnAr(a, &d->cutRngSP, basLinNum, saved.sideP) < 0) return BdgFail(-3);
    if (NSkvnChkOffAr(a, d->cutRngSP) < 0) return BdgFail(-4);
    if (const int t = NSkvnChkTchAr(a, d->cutRngSP); t != 0) return t < 0 ? BdgFail(-34) : 1;
    if (NSkvnCreBasCL(a, &d->baseClSP, &d->offLinSP) < 0) return BdgFail(-5);
    if (oneArea) {
      const int r = shortLine(snap, d);
      if (r < 0) return BdgFail(-23);
      if (r > 0) continue;
    }
    if (d->areaTyp != 4) {
      st = kvnOA0Sub00(traced, a, d->cutRngSP, d->baseClSP, basLinNum, saved.sideP, d->offLinSP);
      if (st < 0) {
        if (snap) BdgSnpLinF("%s status = %d kvnOA0Sub00", kMe, st);
        return BdgFail(-6);
      }
    }
  }
  bool any = false;
  for (int i = 0; i < hd->numarea; ++i) any = any || hd->divAreaSP[i].efctFlg == 1;
  // The area array is the stage's own; it goes also when nothing is left
  // to machine.
  if (areas != nullptr) {
    if (const int fs = freeAreas(numArea, areas); fs != 0) return fs;
  }
  if (NSscnTrmEdgId() < 0) return BdgFail(-31);
  if (!any) return 1;
  if (snap) {
    if (const int ds = dumpAreas(hd); ds != 0) return BdgFail(ds);
  }
  return 0;
}
