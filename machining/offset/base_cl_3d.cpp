// Base CL of one divided area of the 3D offset: the offset lines (element
// paths of tool centres) that the CL stage follows and the offset area data
// that holds the area's base, assist and area assist lines, one range and
// one point line per projected loop or side.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "base/bm.h"
#include "base/bm_area_set.h"
#include "machining/offset/mch_helpers.h"
#include "machining/offset/nskvn_ofs.h"
#include "machining/offset/nskvn_ofs_internal.h"
#include "run/nskvn_run.h"
#include "store/nsplb.h"

namespace {

constexpr char kMe[] = "NSkvnCreBasCL";
constexpr double kBig = 1.0e9;

template <typename T>
T* allocZero(std::int32_t uid, std::int64_t n) {
  return static_cast<T*>(BmCAllocAry(uid, n > 0 ? n : 1, static_cast<std::int64_t>(sizeof(T))));
}

int memFail(int st) {
  std::printf("\n### %s ERROR(%d): Memory Alloc\n", kMe, st);
  return BdgFail(st);
}

// The empty form of a range end: ints 0 but clip and useFlg 1, doubles +1e9.
void emptyEnd(NSkvnfCLPtInf* e) {
  std::memset(e, 0, sizeof *e);
  e->clip = 1;
  e->useFlg = 1;
  e->par = kBig;
  for (int k = 0; k < 3; ++k) e->pntS[k] = e->dblA[k] = kBig;
  e->clippar = kBig;
}

void emptyRange(NSkvnfScnRng* r) {
  std::memset(r, 0, sizeof *r);
  for (int k = 0; k < 3; ++k) {
    r->boxA[k] = kBig;
    r->boxA[3 + k] = -kBig;
  }
  emptyEnd(&r->rngStS);
  emptyEnd(&r->rngEdS);
  emptyEnd(&r->clpStS);
  emptyEnd(&r->clpEdS);
}

// A range end at the tool centre c: number 0, the range's index in its
// line as scan block, par the point index.
void setEnd(NSkvnfCLPtInf* e, int type, int blk, double par, const double* c) {
  emptyEnd(e);
  e->type = type;
  e->scnBlk = blk;
  e->par = par;
  e->clippar = -kBig;
  for (int k = 0; k < 3; ++k) {
    e->pntS[k] = c[k];
    e->dblA[k] = 0.0;
  }
}

// The line slot of shape i: RING by the base guide loops, CLOSE the base
// line, RECT and GUIDE by i.
NSkvnfUnCutRng* lineOf(NSkvnfOffAreaDat* d, int typ, int i) {
  if (typ == 2) return i < NSkvnxGudLoopNumA[0] ? d->basLinSP : d->astLinSP;
  if (typ == 3) return d->basLinSP;
  NSkvnfUnCutRng* slots[4] = {d->basLinSP, d->astLinSP, d->arAstLinSA[0], d->arAstLinSA[1]};
  return i >= 0 && i < 4 ? slots[i] : nullptr;
}

// The element path of one range: the line's points (taken over) and box.
NSplbfEltPPts* makePath(int n, NSplbfPlyLPnt* pts, int rngNo, const double* box, int typnum) {
  auto* e = allocZero<NSplbfEltPPts>(BDG_ID_NSkvnCreBasCL, 1);
  if (e == nullptr) return nullptr;
  mch::InitCLPath(e, n, pts);
  e->setNo = rngNo;
  e->reladr = 0;
  for (int k = 0; k < 3; ++k) {
    e->boxAA[k][0] = box[k];
    e->boxAA[k][1] = box[3 + k];
  }
  e->nextSP = nullptr;
  e->typnum = typnum;
  return e;
}

// Snaps the points of line i and writes them to "path/basepnt<i>".
void traceLine(int i, int n, const NSplbfPlyLPnt* pts) {
  BdgSnpLinF("\n# shpno = %d", i);
  BdgSnpLinF("# numpnt = %d", n);
  BdgSnpLin("\n$$% PLY START");
  for (int k = 0; k < n; ++k) {
    BdgSnpLinF("# %5d", k);
    BdgSnpLinF("C %12.5f %12.5f %12.5f", pts[k].cpntA[0], pts[k].cpntA[1], pts[k].cpntA[2]);
  }
  BdgSnpLin("$$% PLY END\n");
  char nam[32];
  std::snprintf(nam, sizeof nam, "path/basepnt%d", i);
  (void)kvnCBCSub00(n, pts, nam);
}

// The shared state of one call.
struct BasCall {
  NSkvnfArea* area;
  NSkvnfOffAreaDat* dat;
  int typ;
  bool loops;          // RING or CLOSE: one line per projected loop
  int numBase, numAst;  // RING case: base and assist loops
  int* ardir;
  NSkvnfArePnt** arpnt;
};

// The lines the record needs: per loop of a RING case (base and assist
// counted), one for a CLOSE case, else one per shape.
int lineCount(const NSkvnfArea* area, int caseTyp, int* numBase, int* numAst) {
  *numBase = *numAst = 0;
  if (caseTyp == 2) {
    for (int i = 0; i < area->numshp; ++i) {
      if (area->wkshpSP[i].shptyp != 10) continue;
      if (i < NSkvnxGudLoopNumA[0]) {
        ++*numBase;
      } else {
        ++*numAst;
      }
    }
    return *numBase + *numAst;
  }
  return caseTyp == 3 ? 1 : area->numshp;
}

// The base line points of shape i into *pts (n of them, box as x min, x
// max, y min, ...): a RECT side between its corners, a loop of its own, or
// the GUIDE's guide (its points also kept in the guide record) and assist
// lines. 0; 1 no more lines; below 0 the failure's status (reported).
int linePoints(const BasCall& c, int i, int* n, NSplbfPlyLPnt** pts, double* box) {
  NSkvnfArea* area = c.area;
  int st = 0;
  if (c.typ == 1) {
    static constexpr int kSide[4][3] = {{0, 0, 1}, {1, 3, 2}, {2, 0, 3}, {3, 1, 2}};
    if (i > 3 || area->numshp < 2) return 1;
    double quad[4][2];
    const bool sided = NSkvnRctQuad(area, i, quad) == 0;
    st = NSkvnCreBas02(&area->wkshpSP[1], c.ardir[kSide[i][0]], c.arpnt[kSide[i][1]],
                       c.arpnt[kSide[i][2]], n, pts, box, nullptr, sided ? quad : nullptr);
  } else if (c.loops) {
    // The corners of the outline are put back on every loop; an island's
    // outline bounds the area from the other side.
    const bool island = c.typ == 2 && area->arshpSP[i].sid != area->outsid;
    st = NSkvnCreBas02(&area->wkshpSP[i], c.ardir[i], c.arpnt[i], c.arpnt[i], n, pts, box,
                       &area->arshpSP[i], nullptr, island);
  } else if (i == 0) {
    st = NSkvnCreBas03(area, nullptr, n, pts, box, c.dat->gudCrsSP);
    if (st >= 0 && (*n < 1 || *pts == nullptr)) st = -18;
    if (st < 0) {
      const int sts = st == -18 ? -18 : -6;
      if (*pts != nullptr) BmFreeArea(*pts);
      std::printf("\n### %s ERROR(%d): NSkvnCreBas03() \n", kMe, sts);
      return BdgFail(sts);
    }
    NSkvnfGudCrs* g = c.dat->gudCrsSP;
    g->numGudPnt = *n;
    g->gudPntSP = static_cast<double(*)[3]>(BmAllocAry(BDG_ID_NSkvnCreBasCL, *n, 24));
    if (g->gudPntSP == nullptr) {
      g->numGudPnt = 0;
      BmFreeArea(*pts);
      return memFail(-7);
    }
    for (int k = 0; k < *n; ++k) std::memcpy(g->gudPntSP[k], (*pts)[k].cpntA, 24);
  } else if (i == 1) {
    st = NSkvnCreBas02(&area->wkshpSP[1], 2, area->wkshpSP[1].pntFstSP,
                       area->wkshpSP[1].pntFstSP, n, pts, box, &area->arshpSP[1]);
  } else {
    return 1;
  }
  if (st < 0) return BdgFail(-8);
  if (*n < 1 || *pts == nullptr) {
    if (*pts != nullptr) BmFreeArea(*pts);
    return BdgFail(-8);
  }
  return 0;
}

// Stores the n points of shape i as a range and point line of its line of
// the record (the line's arrays made with its first range; a CLOSE area
// with several loops rebuilds its one range): *rng and *ld the ones
// written, *r their index. 0 or the failure's status (reported); pts stays
// the caller's.
int storeLine(const BasCall& c, int i, bool astLine, int n, const NSplbfPlyLPnt* pts,
              const double* box, int* rOut, NSkvnfScnRng** rngOut, NSkvnfPntsLin** ldOut) {
  const int typ = c.typ;
  NSkvnfUnCutRng* line = lineOf(c.dat, typ, i);
  if (line == nullptr) return BdgFail(-8);
  const int cap = typ == 2 ? (astLine ? c.numAst : c.numBase) : 1;
  if (line->rngSP == nullptr) {
    const int rngSts = typ == 2 ? (astLine ? -13 : -11) : -9;
    const int datSts = typ == 2 ? (astLine ? -14 : -12) : -10;
    line->rngSP = allocZero<NSkvnfScnRng>(BDG_ID_NSkvnCreBasCL, cap);
    if (line->rngSP == nullptr) return memFail(rngSts);
    for (int k = 0; k < cap; ++k) emptyRange(&line->rngSP[k]);
    line->linDatSP = allocZero<NSkvnfPntsLin>(BDG_ID_NSkvnCreBasCL, cap);
    if (line->linDatSP == nullptr) return memFail(datSts);
    line->numRng = line->numLinDat = 0;
  }
  const int r = line->numRng < cap ? line->numRng : cap - 1;
  NSkvnfScnRng* rng = &line->rngSP[r];
  NSkvnfPntsLin* ld = &line->linDatSP[r];
  if (ld->pntsSP != nullptr || ld->iDatP != nullptr) {
    if (ld->pntsSP != nullptr) BmFreeArea(ld->pntsSP);
    if (ld->iDatP != nullptr) BmFreeArea(ld->iDatP);
    *ld = NSkvnfPntsLin{};
  }
  emptyRange(rng);
  rng->type = 3;
  rng->clip = 0;
  // Box given as x min, x max, y min, ... ; stored minima then maxima.
  for (int k = 0; k < 3; ++k) {
    rng->boxA[k] = box[2 * k];
    rng->boxA[3 + k] = box[2 * k + 1];
  }
  setEnd(&rng->clpStS, 1, r, 0.0, pts[0].cpntA);
  setEnd(&rng->clpEdS, 2, r, n - 1.0, pts[n - 1].cpntA);
  rng->rngStS = rng->clpStS;
  rng->rngEdS = rng->clpEdS;
  ld->pntsSP = static_cast<double(*)[3]>(BmAllocAry(BDG_ID_NSkvnCreBasCL, n, 24));
  if (ld->pntsSP == nullptr) return memFail(typ == 2 ? (astLine ? -14 : -12) : -10);
  for (int k = 0; k < n; ++k) std::memcpy(ld->pntsSP[k], pts[k].cpntA, 24);
  ld->numPnt = n;
  line->numRng = line->numLinDat = r + 1;
  line->scnInf.scnDir = 7;
  line->wrk = 0;
  line->scnLinSP = nullptr;
  for (int k = 0; k < 3; ++k) {
    if (r == 0 || rng->boxA[k] < line->boxA[k]) line->boxA[k] = rng->boxA[k];
    if (r == 0 || rng->boxA[3 + k] > line->boxA[3 + k]) line->boxA[3 + k] = rng->boxA[3 + k];
  }
  *rOut = r;
  *rngOut = rng;
  *ldOut = ld;
  return 0;
}

// A RING area laid for a flat or bull-nose end has its inner loop grown by
// the radius d of the flat tip, each point along the mitre of its two
// edges, before it is projected: the ball the area is laid by touches the
// grown loop. The inner loop as read, the grown loop (shape shp, in plan)
// moved back by d along the same mitres (a ball's as it is, d 0), goes
// into the point line of the offset area data, whence the CL stage slides
// the inner loop towards the island as far as the tool itself reaches, or
// takes a ball's round the island's corners. 0; -1 memory.
int keepIsland(const NSkvnfShpAr* shp, double d, NSkvnfPntsLin* out) {
  const int m = shp->pntFstSP != nullptr ? shp->numpnt : 0;
  if (m < 3 || out == nullptr || out->pntsSP != nullptr) return 0;
  BmAreaSet held{BDG_ID_NSkvnCreBasCL};
  auto* xy = held.Take<double[2]>(m);
  if (xy == nullptr) return -1;
  int n = 0;
  const NSkvnfArePnt* p = shp->pntFstSP;
  for (int k = 0; p != nullptr && k < m; ++k, p = p->nxtSP) {
    // Repeated points (and the loop's closing point) count once.
    if (n > 0 && std::hypot(p->pnt[0] - xy[n - 1][0], p->pnt[1] - xy[n - 1][1]) <= 1.0e-9) continue;
    xy[n][0] = p->pnt[0];
    xy[n][1] = p->pnt[1];
    ++n;
  }
  if (n > 1 && std::hypot(xy[0][0] - xy[n - 1][0], xy[0][1] - xy[n - 1][1]) <= 1.0e-9) --n;
  if (n < 3) return 0;
  double area2 = 0.0;
  for (int i = 0; i < n; ++i)
    area2 += xy[i][0] * xy[(i + 1) % n][1] - xy[(i + 1) % n][0] * xy[i][1];
  if (area2 == 0.0) return 0;
  // Left normals point into a counter-clockwise loop: back into the island.
  const double side = area2 > 0.0 ? 1.0 : -1.0;
  auto* pts = static_cast<double(*)[3]>(BmAllocAry(BDG_ID_NSkvnCreBasCL, n, 24));
  if (pts == nullptr) return -1;
  for (int i = 0; i < n; ++i) {
    const double* a = xy[(i + n - 1) % n];
    const double* b = xy[(i + 1) % n];
    const double e1[2] = {xy[i][0] - a[0], xy[i][1] - a[1]};
    const double e2[2] = {b[0] - xy[i][0], b[1] - xy[i][1]};
    const double l1 = std::hypot(e1[0], e1[1]), l2 = std::hypot(e2[0], e2[1]);
    const double n1[2] = {-e1[1] / l1, e1[0] / l1}, n2[2] = {-e2[1] / l2, e2[0] / l2};
    const double c = std::fmax(1.0 + n1[0] * n2[0] + n1[1] * n2[1], 1.0 / 8.0);
    pts[i][0] = xy[i][0] + side * d * (n1[0] + n2[0]) / c;
    pts[i][1] = xy[i][1] + side * d * (n1[1] + n2[1]) / c;
    pts[i][2] = 0.0;
  }
  out->pntsSP = pts;
  out->numPnt = n;
  return 0;
}

}  // namespace

int kvnCBCSub00(int n, const NSplbfPlyLPnt* pts, const char* name) {
  BDG_TRACE(BDG_ID_kvnCBCSub00, "kvnCBCSub00");
  if (n < 1 || pts == nullptr) return 0;
  auto* c = static_cast<double(*)[3]>(BmAllocAry(BDG_ID_NSkvnCreBasCL, n, 24));
  if (c == nullptr) return 0;
  for (int k = 0; k < n; ++k) std::memcpy(c[k], pts[k].cpntA, 24);
  NSkvnfCmnFL f;
  if (NSkvnOpnCmnFL(&f, name, NSkvnxOffRad) == 0) {
    (void)NSkvnPutCmnFL(&f, n, c);
    (void)NSkvnClsCmnFL(&f);
  }
  BmFreeArea(c);
  return 0;
}

int NSkvnCreBasCL(NSkvnfArea* area, NSplbfEltPPts** baseClP, NSkvnfOffAreaDat** offDatP) {
  BDG_TRACE(BDG_ID_NSkvnCreBasCL, "NSkvnCreBasCL");
  const bool snap = bdg_trc.snapping();
  if (baseClP != nullptr) *baseClP = nullptr;
  if (offDatP != nullptr) *offDatP = nullptr;
  const NSkvnfSlvPrm* s = NSkvnxPrmSet.slvPrmSP;
  if (area == nullptr || baseClP == nullptr || offDatP == nullptr || s == nullptr ||
      area->arshpSP == nullptr || area->wkshpSP == nullptr || area->numshp < 1) {
    std::printf("%s ERROR(%d)(%d)\n", kMe, 0, -1);
    return -1;
  }
  const int typ = area->areatyp;
  const int caseTyp = s->areTyp;
  const bool loops = typ == 2 || typ == 3;
  if (snap) {
    const int nSnap = typ == 1 ? (area->numshp < 2 ? area->numshp : 2) : area->numshp;
    for (int i = 0; i < nSnap; ++i) {
      BdgSnpLinF("<%s> i=%d sid=%d shptyp=%d", kMe, i, area->wkshpSP[i].sid,
                 area->wkshpSP[i].shptyp);
    }
  }
  // The corner arrays: one entry per loop, at least the four of a RECT;
  // released on every way out.
  const int nArr = area->numshp > 4 ? area->numshp : 4;
  BmAreaSet arrays(bdg_trc.id());
  auto* ardir = arrays.TakeZero<int>(nArr);
  if (ardir == nullptr) return memFail(-2);
  auto* arpnt = arrays.TakeZero<NSkvnfArePnt*>(nArr);
  if (arpnt == nullptr) return memFail(-3);

  int numBase = 0, numAst = 0;
  const int numLine = lineCount(area, caseTyp, &numBase, &numAst);
  if (snap) BdgSnpLinF("<%s> numLine=%d numBase=%d numAst=%d", kMe, numLine, numBase, numAst);
  // The record has four line slots; a RING area puts all its loops into
  // the first two, so more loops than slots still fit.
  const int numSlot = typ == 2 && numLine > 4 ? 4 : numLine;
  if (NSkvnMakIniOA(typ, numSlot, offDatP) != 0) return memFail(-4);
  NSkvnfOffAreaDat* dat = *offDatP;
  if (typ != 4) {
    if (NSkvnCreBas01(area, ardir, arpnt) < 0) return BdgFail(-5);
  }
  const BasCall call{area, dat, typ, loops, numBase, numAst, ardir, arpnt};
  const int pitTyp = s->pitTyp;
  const bool twoWay = NSkvnxOfstSideFlg == 2;
  NSplbfEltPPts* last = nullptr;
  int made = 0;
  bool astMade = false;
  for (int i = 0; i < area->numshp; ++i) {
    if (loops && area->wkshpSP[i].shptyp != 10) continue;
    int n = 0;
    NSplbfPlyLPnt* pts = nullptr;
    double box[6] = {0, 0, 0, 0, 0, 0};
    const int got = linePoints(call, i, &n, &pts, box);
    if (got < 0) return got;
    if (got == 1) break;
    const bool astLine = typ == 2 ? i >= NSkvnxGudLoopNumA[0] : i == 1;
    int r = 0;
    NSkvnfScnRng* rng = nullptr;
    NSkvnfPntsLin* ld = nullptr;
    if (const int st = storeLine(call, i, astLine, n, pts, box, &r, &rng, &ld); st != 0) {
      BmFreeArea(pts);
      return st;
    }
    if (pitTyp == 2 && (i == 0 || i == 1)) {
      if (NSkvnCntOffPt(0, ld, &area->arshpSP[i]) != 0) {
        BmFreeArea(pts);
        std::printf("\n### %s ERROR(%d): NSkvnCntOffPt() \n", kMe, -15);
        return BdgFail(-15);
      }
    }
    const bool take = twoWay || (typ == 2 && !astMade && !astLine) || (typ != 2 && made == 0);
    if (typ == 2 && astLine) astMade = true;
    if (take) {
      NSplbfEltPPts* e = makePath(n, pts, r + 1, rng->boxA, made + 1);
      if (e == nullptr) {
        BmFreeArea(pts);
        return memFail(-16);
      }
      ++made;
      if (last == nullptr) {
        *baseClP = e;
      } else {
        last->nextSP = e;
      }
      last = e;
    }
    if (snap) traceLine(i, n, pts);
    if (!take) BmFreeArea(pts);
  }
  // The island of a RING area with one inner loop on 3-axis paths, as read
  // (laid for a flat or bull-nose end, its loop grown by the flat's radius).
  const double flat = mch::FlatTipRadius();
  if (typ == 2 && numAst == 1 && NSkvnxMDFlg != 1 && s->pthAxis != 5) {
    for (int i = NSkvnxGudLoopNumA[0]; i < area->numshp; ++i) {
      if (area->wkshpSP[i].shptyp != 10) continue;
      if (keepIsland(&area->arshpSP[i], flat, dat->offPntsSP) != 0) return memFail(-17);
      break;
    }
  }
  if (snap) NSkvnDspStr09(dat);
  if (NSkvnxPrjPrt != 0) {
    char nam[18];
    std::snprintf(nam, sizeof nam, "path/offsetR%dL%d", NSkvnxDbgRNo, NSkvnxDbgLNo);
    (void)NSkvnPutDbgFL(nam, 0, 0, nullptr, dat, nullptr, nullptr);
  }
  return 0;
}
