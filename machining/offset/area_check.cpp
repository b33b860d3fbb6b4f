// The check of the machining area by area type: the shapes must fit the
// type; the check completes the area box, the role, direction and region
// side of each shape, and joins the four sides of a RECT area into a loop.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "base/bdg.h"
#include "base/bm.h"
#include "base/bm_array.h"
#include "machining/offset/nskvn_ofs.h"
#include "model/nsglb.h"
#include "run/nskvn_run.h"

namespace {

constexpr std::int32_t kUidChk = 78009;

int chkReason(int st, const char* type, const char* fmt, int val = 0) {
  char reason[96];
  std::snprintf(reason, sizeof reason, fmt, val);
  BdgErrSts(st);
  std::printf("\n### NSkvnChkAre ERROR(%d)\n", st);
  std::printf("\t>>>%s Area Data Error : [%s]\n", type, reason);
  return st;
}

int chkMemory(int st) {
  BdgErrSts(st);
  std::printf("\n### NSkvnChkAre ERROR(%d): memory alloc error\n", st);
  return st;
}

const NSkvnfArePnt* startOf(const NSkvnfShpAr* s) { return s->dirflg ? s->pntLstSP : s->pntFstSP; }
const NSkvnfArePnt* endOf(const NSkvnfShpAr* s) { return s->dirflg ? s->pntFstSP : s->pntLstSP; }

double dist2(const NSkvnfArePnt* a, const NSkvnfArePnt* b) {
  double d = 0.0;
  for (int k = 0; k < 3; ++k) d += (a->pnt[k] - b->pnt[k]) * (a->pnt[k] - b->pnt[k]);
  return d;
}

// Region side: 1 when the centre of the shape's box lies to the right of
// the first segment walked from the first point to the next, else 2.
void setSide(NSkvnfShpAr* s) {
  const NSkvnfArePnt* p0 = s->pntFstSP;
  const NSkvnfArePnt* p1 = p0 != nullptr ? p0->nxtSP : nullptr;
  if (p1 == nullptr) return;
  double ux = p0->pnt[0] - p1->pnt[0], uy = p0->pnt[1] - p1->pnt[1];
  double lu = std::hypot(ux, uy);
  double vx = (s->arbox[0] + s->arbox[1]) * 0.5 - p0->pnt[0];
  double vy = (s->arbox[2] + s->arbox[3]) * 0.5 - p0->pnt[1];
  double lv = std::hypot(vx, vy);
  double dot = (lu > 0.0 && lv > 0.0) ? (vx * -uy + vy * ux) / (lu * lv) : 0.0;
  s->rgside = dot > 0.0 ? 1 : 2;
}

void boxUnion(NSkvnfArea* a) {
  std::memcpy(a->areabox, a->arshpSP[0].arbox, sizeof a->areabox);
  for (std::int32_t i = 1; i < a->numshp; ++i) {
    const double* b = a->arshpSP[i].arbox;
    for (int k = 0; k < 3; ++k) {
      if (b[2 * k] < a->areabox[2 * k]) a->areabox[2 * k] = b[2 * k];
      if (b[2 * k + 1] > a->areabox[2 * k + 1]) a->areabox[2 * k + 1] = b[2 * k + 1];
    }
  }
}

// Where a closed shape's loop crosses itself in plan (xy): the first side
// along the loop whose inside crosses that of another (points that
// coincide within rounding, as the curves of a set meet at their ends,
// taken as one); the crossing point into at. 1 for a crossing, 0 for a
// loop that does not cross itself, -1 when the work lists cannot be had.
int chkCrossAt(const NSkvnfShpAr* s, double* at) {
  BmArray<const double*> pts(kUidChk);
  for (const NSkvnfArePnt* p = s->pntFstSP; p != nullptr; p = p->nxtSP) {
    if (!pts.Push(p->pnt)) return -1;
  }
  std::int64_t a = 0, b = 0;
  double t = 0.0;
  const int found = NSglbPlgCrs(pts.size(), pts.data(), 0, &a, &b, &t);
  if (found <= 0) return found;
  for (int k = 0; k < 2; ++k) at[k] = pts[a][k] + t * (pts[b][k] - pts[a][k]);
  return 1;
}

// A closed loop of the area that crosses itself has no inside to machine:
// it is refused with the place of the crossing.
int chkCross(const NSkvnfShpAr* s, int st, const char* type, std::int32_t shp) {
  double at[2];
  const int found = chkCrossAt(s, at);
  if (found < 0) return chkMemory(-99);
  if (found == 0) return 0;
  BdgErrSts(st);
  std::printf("\n### NSkvnChkAre ERROR(%d)\n", st);
  std::printf("\t>>>%s Area Data Error : [AREA CRV %d CROSSES ITSELF AT X=%f Y=%f]\n", type,
              static_cast<int>(shp), at[0], at[1]);
  return st;
}

int chkClose(NSkvnfArea* a) {
  const char* t = "CLOSE";
  if (a->numshp != 1) return chkReason(-1, t, "AREA CRV NUM != 1 [%d]", a->numshp);
  if (a->arshpSP == nullptr) return chkReason(-2, t, "AREA DATA NULL");
  NSkvnfShpAr* s = &a->arshpSP[0];
  if (s->ocflag != 1) return chkReason(-3, t, "AREA CRV NOT OPEN");
  if (int st = chkCross(s, -4, t, 0); st != 0) return st;
  std::memcpy(a->areabox, s->arbox, sizeof a->areabox);
  s->shptyp = 1;
  s->dirflg = 0;
  setSide(s);
  return 0;
}

// A joining line of two points from p (aflg 4) to q (aflg 5) as shape s.
int addLine(NSkvnfShpAr* s, const NSkvnfArePnt* p, const NSkvnfArePnt* q) {
  s->crvSP = static_cast<NSkvnfShpCrv*>(BmCAllocArea(kUidChk, sizeof(NSkvnfShpCrv)));
  if (s->crvSP == nullptr) return chkMemory(-96);
  NSkvnfArePnt* prev = nullptr;
  for (const NSkvnfArePnt* src : {p, q}) {
    NSkvnfArePnt* n = NSkvnGetShpPt(s);
    if (n == nullptr) return chkMemory(-97);
    n->sid = s->sid;
    n->pF = 1;
    n->aF = src == p ? 4 : 5;
    std::memcpy(n->pnt, src->pnt, sizeof n->pnt);
    if (prev == nullptr) {
      s->pntFstSP = n;
    } else {
      prev->nxtSP = n;
      n->preSP = prev;
    }
    prev = n;
  }
  s->pntLstSP = prev;
  s->numcrv = 1;
  NSkvnfShpCrv* c = s->crvSP;
  c->sid = s->sid;
  c->numpnt = 2;
  c->pntSP = s->pntFstSP;
  for (int k = 0; k < 3; ++k) {
    c->crvbox[2 * k] = std::fmin(p->pnt[k], q->pnt[k]);
    c->crvbox[2 * k + 1] = std::fmax(p->pnt[k], q->pnt[k]);
  }
  std::memcpy(s->arbox, c->crvbox, sizeof s->arbox);
  return 0;
}

int rectTwo(NSkvnfArea* a) {
  NSkvnfShpAr* s0 = &a->arshpSP[0];
  NSkvnfShpAr* s1 = &a->arshpSP[1];
  s1->dirflg = dist2(s1->pntLstSP, s0->pntFstSP) < dist2(s1->pntFstSP, s0->pntFstSP) ? 1 : 0;
  constexpr std::int32_t bytes = 4 * sizeof(NSkvnfShpAr);
  auto* r1 = static_cast<NSkvnfShpAr*>(BmReallocArea(a->arshpSP, bytes));
  if (r1 == nullptr) return chkMemory(-90);
  a->arshpSP = r1;
  auto* r2 = static_cast<NSkvnfShpAr*>(a->wkshpSP != nullptr ? BmReallocArea(a->wkshpSP, bytes)
                                                             : BmCAllocArea(kUidChk, bytes));
  if (r2 == nullptr) return chkMemory(-91);
  a->wkshpSP = r2;
  std::memset(&r2[2], 0, 2 * sizeof(NSkvnfShpAr));
  std::memset(&r1[2], 0, 2 * sizeof(NSkvnfShpAr));
  a->numshp = 4;
  if (NSkvnIniShpAr(&r1[2], 3) != 0 || NSkvnIniShpAr(&r1[3], 4) != 0) return chkMemory(-98);
  s0 = &r1[0];
  s1 = &r1[1];
  int st = addLine(&r1[2], s0->pntFstSP, startOf(s1));
  if (st == 0) st = addLine(&r1[3], s0->pntLstSP, endOf(s1));
  return st;
}

int chkRect(NSkvnfArea* a) {
  const char* t = "RECT";
  double d2 = NSkvnxPrmSet.calCndSP->dist2;
  if (a->numshp != 2 && a->numshp != 4)
    return chkReason(-10, t, "AREA CRV NUM != 2,4 [%d]", a->numshp);
  if (a->arshpSP == nullptr) return chkReason(-11, t, "AREA DATA NULL");
  for (std::int32_t i = 0; i < a->numshp; ++i) {
    const NSkvnfShpAr* s = &a->arshpSP[i];
    if (s->pntFstSP == nullptr) return chkReason(-11, t, "AREA DATA NULL");
    if (s->ocflag != 0) return chkReason(-12, t, "AREA CRV NOT OPEN");
  }
  boxUnion(a);
  bool two = a->numshp == 2;
  if (two) {
    int st = rectTwo(a);
    if (st < 0) return st;
  } else {
    NSkvnfShpAr* sh = a->arshpSP;
    auto near = [d2](const NSkvnfArePnt* p, const NSkvnfArePnt* q) { return dist2(p, q) < d2; };
    // Orients shape s to start at point p.
    auto orient = [&](NSkvnfShpAr* s, const NSkvnfArePnt* p) {
      s->dirflg = near(s->pntLstSP, p) ? 1 : 0;
    };
    const NSkvnfArePnt* st0 = startOf(&sh[0]);
    const NSkvnfArePnt* en0 = endOf(&sh[0]);
    if (near(sh[2].pntFstSP, st0) || near(sh[2].pntLstSP, st0)) {
      orient(&sh[2], st0);
      if (!near(sh[3].pntFstSP, en0) && !near(sh[3].pntLstSP, en0))
        return chkReason(-13, t, "AREA CRV NOT CONTINUE[1-3]");
      orient(&sh[3], en0);
    } else {
      if (!near(sh[2].pntFstSP, en0) && !near(sh[2].pntLstSP, en0))
        return chkReason(-15, t, "AREA CRV NOT CONTINUE[1-3]");
      orient(&sh[2], en0);
      NSkvnfShpAr tmp = sh[2];
      sh[2] = sh[3];
      sh[3] = tmp;
      if (!near(sh[2].pntFstSP, st0) && !near(sh[2].pntLstSP, st0))
        return chkReason(-14, t, "AREA CRV NOT CONTINUE[1-4]");
      orient(&sh[2], st0);
    }
    const NSkvnfArePnt* en2 = endOf(&sh[2]);
    if (near(sh[1].pntFstSP, en2)) {
    } else if (near(sh[1].pntLstSP, en2)) {
      sh[1].dirflg = 1;
    } else {
      return chkReason(-16, t, "AREA CRV NOT CONTINUE[2-3]");
    }
    if (!near(endOf(&sh[1]), endOf(&sh[3]))) return chkReason(-17, t, "AREA CRV NOT CONTINUE[2-4]");
  }
  for (std::int32_t i = 0; i < a->numshp; ++i) {
    NSkvnfShpAr* s = &a->arshpSP[i];
    if (s->sid == 0) return chkReason(-18, t, "AREA DATA NOT SER");
    s->shptyp = static_cast<std::uint8_t>(two && i >= 2 ? i + 3 : i + 1);
  }
  return 0;
}

int chkRing(NSkvnfArea* a) {
  const char* t = "RING";
  if (a->numshp < 2) return chkReason(-20, t, "AREA CRV NUM < 2 [%d]", a->numshp);
  if (a->arshpSP == nullptr) return chkReason(-21, t, "AREA CRV DATA NULL");
  for (std::int32_t i = 0; i < a->numshp; ++i) a->arshpSP[i].ocflag = 1;
  boxUnion(a);
  for (std::int32_t i = 0; i < a->numshp; ++i) {
    NSkvnfShpAr* s = &a->arshpSP[i];
    if (s->sid == 0) return chkReason(-23, t, "AREA CRV NOT SET");
    if (int st = chkCross(s, -24, t, i); st != 0) return st;
    s->shptyp = i == 0 ? 1 : 2;
    s->dirflg = 0;
    setSide(s);
  }
  return 0;
}

int chkGuide(NSkvnfArea* a) {
  const char* t = "GUIDE";
  if (a->numshp != 2) return chkReason(-1, t, "GUIDETYPE AREA CRV NUM != 2 [%d]", a->numshp);
  if (a->arshpSP == nullptr) return chkReason(-2, t, "AREA DATA NULL");
  if (a->arshpSP[1].ocflag != 1) return chkReason(-22, t, "AREA CRV NOT CLOSE");
  if (int st = chkCross(&a->arshpSP[1], -24, t, 1); st != 0) return st;
  boxUnion(a);
  for (std::int32_t i = 0; i < 2; ++i) {
    NSkvnfShpAr* s = &a->arshpSP[i];
    if (s->sid == 0) return chkReason(-23, t, "AREA CRV NOT SET");
    s->shptyp = static_cast<std::uint8_t>(i + 1);
    s->dirflg = 0;
  }
  setSide(&a->arshpSP[1]);
  return 0;
}

// The record and every shape's points into the snap output and the debug
// path files (traced only).
void chkDump(const NSkvnfArea* a) {
  BdgSnpLinF("  areatyp = %d", a->areatyp);
  BdgSnpLinF("  numshp  = %d", a->numshp);
  BdgSnpLin("  areabox");
  BdgSnpLinF("\t\tXmin = %f\tXmax = %f", a->areabox[0], a->areabox[1]);
  BdgSnpLinF("\t\tYmin = %f\tYmax = %f", a->areabox[2], a->areabox[3]);
  BdgSnpLinF("\t\tZmin = %f\tZmax = %f", a->areabox[4], a->areabox[5]);
  if (a->arshpSP == nullptr) return;
  NSkvnDspShpAr(0, a->numshp, a->arshpSP);
  for (std::int32_t i = 0; i < a->numshp; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "path/areapnt%d", i + 1);
    NSkvnPutPntFL(&a->arshpSP[i], 0, name);
  }
}

}  // namespace

int NSkvnChkAre(NSkvnfArea* area) {
  BDG_TRACE(kUidChk, "NSkvnChkAre");
  int st = 0;
  switch (area->areatyp) {
    case 3: st = chkClose(area); break;
    case 1: st = chkRect(area); break;
    case 2: st = chkRing(area); break;
    case 4: st = chkGuide(area); break;
    default: break;
  }
  if (bdg_trc.snapping()) chkDump(area);
  return st;
}
