// Deletion of touching points: a trace line that runs into a corner, touches
// another stretch of itself there within TOLERANCE and comes back would make
// a useless excursion. Such a corner point goes, its range end is given back
// untraced, and the segment that now bridges the gap gets its mesh.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "base/bf.h"
#include "base/bm.h"
#include "kernel/base/zgeom.h"
#include "machining/clmake/nskvn_clm.h"
#include "machining/offset/nskvn_ofs.h"
#include "machining/trace/crossing_internal.h"
#include "machining/trace/nskvn_trs.h"
#include "machining/trace/nskvn_trs_internal.h"
#include "machining/trace/trs_common_internal.h"
#include "machining/trace/trs_grid_internal.h"

namespace {

using namespace trsg;

constexpr double kTolAng = 0.5235987755982988;  // 30 degrees
constexpr double kParTol = 0.5;                  // half a segment
constexpr double kClipMargin = 0.01;
constexpr int kShortBoundary = 11;               // boundary lines shorter than this

// The element path of the boundary path whose type number is c, or null.
const NSplbfEltPPts* BoundaryLine(const NSplbfPthPts* pth, int c) {
  if (pth == nullptr) return nullptr;
  for (const NSplbfEltPPts* e = pth->eltPPtsSP; e != nullptr; e = e->nextSP) {
    if (e->typnum == c) return e;
  }
  return nullptr;
}

// Whether P stands between Pr and Nx on one boundary line by its clip
// parameter, so that it is a plain boundary point and stays ("IN RANGE").
bool BetweenOnBoundary(const NSplbfPthPts* pth, const NSkvnfCLPoint* pr, const NSkvnfCLPoint* p,
                       const NSkvnfCLPoint* nx) {
  const int c = p->clptS.clipCLNo;
  if (pr->clptS.clipCLNo != c || nx->clptS.clipCLNo != c) return false;
  const NSplbfEltPPts* e = BoundaryLine(pth, c);
  if (e == nullptr || e->numPnt < kShortBoundary) return false;
  const double st = std::min(pr->clptS.clippar, nx->clptS.clippar);
  const double ed = std::max(pr->clptS.clippar, nx->clptS.clippar);
  const double v = p->clptS.clippar;
  const int half = e->numPnt / 2;
  if (ed - st > half) {
    // The shorter way from Pr to Nx passes the line's parameter origin.
    return !(st + kClipMargin <= v && v <= ed - kClipMargin);
  }
  return st - kClipMargin < v && v < ed + kClipMargin;
}


// Gives the range end of point q back untraced.
void Untrace(NSkvnfUnCutRegion* ucr, NSkvnfCLPoint* q) {
  NSkvnfCLPtInf* e = nullptr;
  if (NSkvnGetRngBD(ucr, q, &e) == 0 && e != nullptr) {
    e->trcFlg = 0;
    e->trsPntSP = nullptr;
  }
}

// Before the deletion of p: line t without p into "./path/<case>E<n>" and
// the whole line into "./path/<case>D<n>" (the case name cut to 9
// characters, n counting the deletions of the call).
void DumpDeletion(NSkvnfCLData* t, NSkvnfCLPoint* p, int n) {
  char suf[16], name[BF_PATHSZ];
  std::snprintf(suf, sizeof suf, "D%02d", n);
  if (NSkvnDbgFlNam(nullptr, 9, suf, name, sizeof name) == 0) (void)kvnCCCSub07(name, 1, t);
  std::snprintf(suf, sizeof suf, "E%02d", n);
  if (NSkvnDbgFlNam(nullptr, 9, suf, name, sizeof name) != 0) return;
  // p taken out of the chain while the line is written.
  NSkvnfCLPoint* before = p->preSP;
  if (before != nullptr) {
    before->nxtSP = p->nxtSP;
  } else {
    t->clPntSP = p->nxtSP;
  }
  (void)kvnCCCSub07(name, 1, t);
  if (before != nullptr) {
    before->nxtSP = p;
  } else {
    t->clPntSP = p;
  }
}

constexpr char kTchMe[] = "NSkvnDelTchPT";

// What the steps of one NSkvnDelTchPT call share.
struct TchCtx {
  NSkvnfUnCutRegion* ucr = nullptr;
  NSplbfPthPts* bndPth = nullptr;
  double cutTol = 0.0, cutTol2 = 0.0;
  bool snap = false;
  int deleted = 0;             // deletions so far, for the dumps
  double (*ary)[3] = nullptr;  // the points of a line without one of them
};

int FailCall(int st, const char* what, int res) {
  std::printf("\n[%s ERROR(%d)] on %s(%d)\n", kTchMe, st, what, res);
  return st;
}

int FailData(int st) {
  std::printf("\n[%s ERROR(%d)] on Data Set\n", kTchMe, st);
  return st;
}

// Whether P, between pr and nx, is a sharp corner whose bridge pr-nx stays
// in one mesh cell (its mesh in *mesh) and that is no plain boundary point.
// 1 yes, 0 no, or -3.
int SharpCorner(const TchCtx& x, NSkvnfCLPoint* pr, const NSkvnfCLPoint* P, NSkvnfCLPoint* nx,
                NSkvnfSrhMesh* mesh) {
  double d1[3], d2[3];
  for (int a = 0; a < 3; ++a) {
    d1[a] = P->clptS.pntS[a] - pr->clptS.pntS[a];
    d2[a] = nx->clptS.pntS[a] - P->clptS.pntS[a];
  }
  const double l1 = zqDot3(d1, d1), l2 = zqDot3(d2, d2);
  if (l1 <= x.cutTol2 || l2 <= x.cutTol2) return 0;  // "SAME"
  const double c = std::clamp(zqDot3(d1, d2) / std::sqrt(l1 * l2), -1.0, 1.0);
  if (std::acos(c) < kTolAng) return 0;  // "SMOOTH"
  const int st = NSkvnSetMshSA(0, pr, nx, x.ucr, trs::GridTol(), mesh);
  if (st < 0) return FailCall(-3, "NSkvnSetMshSA", st);
  if (mesh->scnInfA[1].pthNo - mesh->scnInfA[0].pthNo != 1 ||
      mesh->scnInfA[3].pthNo - mesh->scnInfA[2].pthNo != 1) {
    return 0;  // "NOT 1-KUKAKU"
  }
  if (BetweenOnBoundary(x.bndPth, pr, P, nx)) return 0;  // "IN RANGE"
  return 1;
}

// The nearest point of p on the line of n points, every segment taken
// however short: at scan pitches below DISTANCE the point search skips all
// of a line's segments. Its segment, the parameter on it and the distance;
// false when the line has no point.
bool NearestOnShortLine(const double* p, const double (*ary)[3], int n, int* seg, double* tprm,
                        double* dist) {
  if (n < 1) return false;
  *seg = 0;
  *tprm = 0.0;
  *dist = std::sqrt(zqDist2(3, p, ary[0]));
  for (int i = 0; i + 1 < n; ++i) {
    double d[3], w[3];
    for (int a = 0; a < 3; ++a) {
      d[a] = ary[i + 1][a] - ary[i][a];
      w[a] = p[a] - ary[i][a];
    }
    const double l2 = zqDot3(d, d);
    const double t = l2 > 0.0 ? std::clamp(zqDot3(w, d) / l2, 0.0, 1.0) : 0.0;
    double f[3];
    for (int a = 0; a < 3; ++a) f[a] = ary[i][a] + t * d[a];
    const double di = std::sqrt(zqDist2(3, p, f));
    if (di < *dist) {
      *seg = i;
      *tprm = t;
      *dist = di;
    }
  }
  return true;
}

// Whether P, the j-th point of t, touches the rest of the line within the
// tolerance away from its own two segments. 1 yes, 0 no, or -4 to -6, -5.
int TouchesLine(const TchCtx& x, const NSkvnfCLData* t, const NSkvnfCLPoint* P, int j) {
  const bool closed = t->clsflg == 1;
  double (*ary)[3] = x.ary;
  // The line without P, closed again when P was its first point.
  const int n = t->numclp - 1;
  int filled = 0, bad = 0;
  const NSkvnfCLPoint* q = t->clPntSP;
  for (int i = 0; i < j && bad == 0; ++i, q = q->nxtSP) {
    if (q == nullptr) {
      bad = -4;
      break;
    }
    for (int a = 0; a < 3; ++a) ary[filled][a] = q->clptS.pntS[a];
    ++filled;
  }
  if (bad == 0 && q != P) bad = -5;
  if (bad == 0) q = q->nxtSP;
  for (int i = j + 1; i <= n && bad == 0; ++i, q = q->nxtSP) {
    if (q == nullptr) {
      bad = -6;
      break;
    }
    for (int a = 0; a < 3; ++a) ary[filled][a] = q->clptS.pntS[a];
    ++filled;
  }
  if (bad != 0) return FailData(bad);
  if (closed && j == 0) {
    for (int a = 0; a < 3; ++a) ary[n - 1][a] = ary[0][a];
  }
  double near[3], tprm = 0.0, d = 0.0;
  int seg = -1, same = 0;
  const int st =
      NSkvnGetNerPt(P->clptS.pntS, 1, ary, nullptr, nullptr, n, near, &seg, &tprm, 0.0, &same, &d);
  if (st != 0) return FailCall(-5, "NSkvnGetNerPt", st);
  if (seg < 0 && !NearestOnShortLine(P->clptS.pntS, ary, n, &seg, &tprm, &d)) {
    return FailCall(-5, "NSkvnGetNerPt", st);
  }
  if (d > x.cutTol) return 0;  // "NOT TOUCH"
  const double nearPrm = seg + tprm;
  double lo = j - 1.5, hi = j + 0.5;
  bool wrap = false;
  if (closed) {
    const int m = t->numclp - 2;
    if (hi > m) {
      hi -= m;
      wrap = true;
    } else if (lo < 0) {
      lo += m;
      wrap = true;
    }
  }
  const bool del = wrap ? (hi <= nearPrm && nearPrm <= lo) : (nearPrm <= lo || nearPrm >= hi);
  return del ? 1 : 0;  // else "OUT RANGE"
}

// Deletes corner P of t (its range end given back untraced) and gives the
// bridge pr-nx its mesh; a closed line whose first point went ends again
// on a copy of its new first point. 0, -6 or -4.
int DeletePoint(const TchCtx& x, NSkvnfCLData* t, NSkvnfCLPoint* P, int j, NSkvnfCLPoint* pr,
                NSkvnfCLPoint* nx, NSkvnfCLPoint* last, NSkvnfSrhMesh* mesh) {
  int st = NSkvnDelTrpCL(t, P);
  if (st != 0) return FailCall(-6, "NSkvnDelTrpCL", st);
  Untrace(x.ucr, P);
  BmFreeArea(P);
  if (t->clsflg == 1 && j == 0 && last != nullptr && t->clPntSP != nullptr) {
    // The last point becomes a copy of the new first point and keeps
    // its place at the end of the line.
    Untrace(x.ucr, last);
    const NSkvnfCLPoint keep = *last;
    *last = *t->clPntSP;
    last->clptS.trcIdx = keep.clptS.trcIdx;
    last->preSP = keep.preSP;
    last->nxtSP = nullptr;
    NSkvnfCLPtInf* e = nullptr;
    if (NSkvnGetRngBD(x.ucr, last, &e) == 0 && e != nullptr) {
      e->trcIdx = last->clptS.trcIdx;
      e->trsPntSP = last;
    }
  }
  st = NSkvnSetMshSA(1, pr, nx, x.ucr, trs::GridTol(), mesh);
  if (st < 0) return FailCall(-4, "NSkvnSetMshSA", st);
  trsx::PutMesh(nx, *mesh);
  trsx::FoldSideFlags(nx);
  return 0;
}

// The touching corners of line t deleted. 0 or the failed step's status.
int DeleteInLine(TchCtx& x, NSkvnfCLData* t) {
  const bool closed = t->clsflg == 1;
  NSkvnfCLPoint* last = t->clPntSP;
  while (last != nullptr && last->nxtSP != nullptr) last = last->nxtSP;
  NSkvnfCLPoint* P = nullptr;
  for (int j = 0; j < t->numclp - 1; ++j) {
    if (t->numclp < 4 || (closed && t->numclp < 5)) break;  // "3 POINTS"
    P = j == 0 ? t->clPntSP : (P != nullptr ? P->nxtSP : nullptr);
    if (P == nullptr) break;
    if (j > 0 && (P->meshA[0].mltFlg == 0 || P->meshA[0].mltFlg == 2)) continue;
    NSkvnfCLPoint* pr = nullptr;
    if (j == 0) {
      if (!closed) continue;  // "OPEN-STPNT"
      pr = last != nullptr ? last->preSP : nullptr;
    } else {
      pr = P->preSP;
    }
    NSkvnfCLPoint* nx = P->nxtSP;
    if (pr == nullptr || nx == nullptr) continue;
    NSkvnfSrhMesh mesh{};
    int r = SharpCorner(x, pr, P, nx, &mesh);
    if (r < 0) return r;
    if (r == 0) continue;
    r = TouchesLine(x, t, P, j);
    if (r < 0) return r;
    if (r == 0) continue;
    if (x.snap) {
      BdgSnpLinF("<%s> CL %d point %d (%lf,%lf,%lf) deleted", kTchMe, t->clno, j,
                 P->clptS.pntS[0], P->clptS.pntS[1], P->clptS.pntS[2]);
      DumpDeletion(t, P, ++x.deleted);
    }
    r = DeletePoint(x, t, P, j, pr, nx, last, &mesh);
    if (r != 0) return r;
    // Nx comes next, with the new bridging segment as its way in.
    --j;
    P = pr;
    if (j < 0) {
      // The deleted point was the first: the walk starts again at the new
      // first point.
      P = nullptr;
    }
  }
  return 0;
}

}  // namespace

int NSkvnDelTchPT(NSkvnfUnCutRegion* ucr, NSplbfPthPts* bndPth, int numLin, NSkvnfCLData* first) {
  BDG_TRACE(BDG_ID_NSkvnDelTchPT, "NSkvnDelTchPT");
  static const char* const me = kTchMe;
  TchCtx x;
  x.ucr = ucr;
  x.bndPth = bndPth;
  x.snap = bdg_trc.snapping();
  if (ucr == nullptr || first == nullptr || numLin < 1) {
    std::printf("\n[%s ERROR(%d)] Input Parameter\n", me, -1);
    return -1;
  }
  x.cutTol = Tol();
  x.cutTol2 = x.cutTol * x.cutTol;
  if (x.snap) BdgSnpLinF("<%s> cutTol %lf tolAng %lf parTol %lf", me, x.cutTol, kTolAng, kParTol);
  int room = 0;
  {
    const NSkvnfCLData* t = first;
    for (int k = 0; k < numLin && t != nullptr; ++k, t = t->nxtSP) room = std::max(room, t->numclp - 1);
  }
  if (room <= 0) {
    std::printf("\n[%s ERROR(%d)] Input Parameter\n", me, -2);
    return -2;
  }
  x.ary = static_cast<double(*)[3]>(BmAllocAry(BDG_ID_NSkvnDelTchPT, room, sizeof(double[3])));
  if (x.ary == nullptr) {
    std::printf("\n[%s ERROR(%d)] on Memory Alloc(%d)\n", me, -2, room);
    return -2;
  }
  int status = 0;
  NSkvnfCLData* t = first;
  for (int k = 0; k < numLin && t != nullptr && status == 0; ++k, t = t->nxtSP) {
    status = DeleteInLine(x, t);
  }
  BmFreeArea(x.ary);
  return status;
}
