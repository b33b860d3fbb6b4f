// Small helpers shared by the CL making sources (not part of the public
// header): the case's DISTANCE and TOLERANCE and an empty scan info.
#pragma once

#include <cmath>
#include <cstring>

#include "base/bdg.h"
#include "base/bm.h"
#include "base/bm_area_set.h"
#include "machining/clmake/island_reach_internal.h"
#include "machining/offset/mch_helpers.h"
#include "machining/offset/nskvn_ofs.h"
#include "run/nskvn_run.h"
#include "store/nsplb.h"

// What the open trace run knows of its chain (clm::ChainRun): pth the
// run's chain, infP its list. asList: the chain holds the element paths of
// the list's entries, in order. marksFrom: the entries below it carry
// their own CL number as clip mark, or -40.
struct NSkvnfChainRun {
  NSplbfPthPts* pth = nullptr;
  NSkvnfCLInfHed* const* infP = nullptr;
  NSplbfEltPPts* tail = nullptr;
  bool tailKnown = false;
  bool asList = false;
  std::int32_t marksFrom = 0;
  bool numbersRise = false;  // the list's CL numbers rise strictly
};

namespace clm {

using mch::Dist;
using mch::Tol;

// A scan info that names no scan line (direction 7).
inline void EmptyScn(NSkvnfScnInf* s) {
  s->pthNo = 0;
  s->scnDir = 7;
  s->mltFlg = 0;
  s->pthPos = 0.0;
}

// Length of a point line between parameters s <= e (parameter t on
// segment floor(t) at the fraction t - floor(t)); point(i) gives point i.
// A segment beyond the last point counts 0; the sum stops once above limit.
template <class PointAt>
double ParamLength(int n, PointAt point, double s, double e, double limit) {
  auto seg = [&](int i) {
    if (i < 0 || i + 1 >= n) return 0.0;
    const double* a = point(i);
    const double* b = point(i + 1);
    return std::sqrt((b[0] - a[0]) * (b[0] - a[0]) + (b[1] - a[1]) * (b[1] - a[1]) +
                     (b[2] - a[2]) * (b[2] - a[2]));
  };
  const int i = static_cast<int>(std::floor(s));
  const int j = static_cast<int>(std::floor(e));
  const double fs = s - i, fe = e - j;
  if (i == j) return (fe - fs) * seg(i);
  double sum = (1.0 - fs) * seg(i);
  for (int k = i + 1; k < j; ++k) {
    if (sum > limit) return sum;
    sum += seg(k);
  }
  return sum > limit ? sum : sum + fe * seg(j);
}

using mch::EltEnds;

using mch::ClearPntsLin;
using mch::FreePntsLin;

// The CL debug range of DBGCL a b selects level L: every level when a is 0,
// else a to b.
inline bool DbgCLLevel(int L) {
  return NSkvnxDbgCLA[0] == 0 || (L >= NSkvnxDbgCLA[0] && L <= NSkvnxDbgCLA[1]);
}

// The cut-line debug of DBGCLMK selects line i of a division: -1 no
// selection given (mode 0), else 1 for every line ("ALL") or for the lines
// lo to hi ("PART"), 0 for the others.
inline int DbgClmkLine(int i) {
  if (NSkvnxDbgClmkMod == 0) return -1;
  return NSkvnxDbgClmkMod == 1 || (i >= NSkvnxDbgClmkRngA[0] && i <= NSkvnxDbgClmkRngA[1]) ? 1 : 0;
}

// Traced: lists the CL make lines in the snap output and writes them, all
// their points, to the debug path file name.
inline void DbgCutLines(const char* name, int num, NSkvnfCutPos* cut) {
  if (cut == nullptr || num < 1) return;
  for (int i = 0; i < num; ++i) {
    const NSkvnfCutPos& c = cut[i];
    BdgSnpLinF("(%4d)th CL Make Line = id %d rngID %d fp %d useTngVct %d type %d crvLng %f", i,
               c.id, c.rngID, c.fp, c.useTngVct, c.type, c.crvLng);
  }
  (void)NSkvnPutDbgFL(name, 1, num, cut, nullptr, nullptr, nullptr);
}

// Frees an array of n cut positions with their point lines.
inline void FreeCutPos(int n, NSkvnfCutPos* cut) {
  if (cut == nullptr) return;
  for (int i = 0; i < n; ++i) FreePntsLin(cut[i].pntsLinSP);
  BmFreeArea(cut);
}

// The points of a shape's line as read, repeats in plan and the closing
// copy left out, in *out (taken from held). Their count; -1 memory.
inline int LinePoints(BmAreaSet* held, const NSkvnfShpAr* shp, double (**out)[3]) {
  *out = nullptr;
  if (shp == nullptr || shp->pntFstSP == nullptr || shp->numpnt < 1) return 0;
  auto* v = held->Take<double[3]>(shp->numpnt);
  if (v == nullptr) return -1;
  int m = 0, k = 0;
  for (const NSkvnfArePnt* p = shp->pntFstSP; p != nullptr && k < shp->numpnt; p = p->nxtSP, ++k) {
    if (m > 0 && std::hypot(p->pnt[0] - v[m - 1][0], p->pnt[1] - v[m - 1][1]) < 1e-9) continue;
    std::memcpy(v[m++], p->pnt, sizeof(double[3]));
  }
  while (m > 1 && std::hypot(v[m - 1][0] - v[0][0], v[m - 1][1] - v[0][1]) < 1e-9) --m;
  *out = v;
  return m;
}

using mch::PlanSegDist;

// Distance in plan of p from the loop v[0..m-1] (closed implicitly), and
// whether p lies inside it.
inline double LineDist(const double* p, int m, const double (*v)[3], bool* inside) {
  double d = 1.0e300;
  bool in = false;
  for (int i = 0, j = m - 1; i < m; j = i++) {
    d = std::fmin(d, PlanSegDist(v[j], v[i], p));
    if ((v[i][1] > p[1]) != (v[j][1] > p[1]) &&
        p[0] < v[j][0] + (p[1] - v[j][1]) * (v[i][0] - v[j][0]) / (v[i][1] - v[j][1]))
      in = !in;
  }
  *inside = in;
  return d;
}

// The sense in plan of the loop v[0..m-1] (closed implicitly): 1
// counter-clockwise, -1 clockwise, 0 a loop without area.
inline double PlanTurn(int m, const double (*v)[3]) {
  double area2 = 0.0;
  for (int i = 0; i < m; ++i) {
    const double* a = v[i];
    const double* b = v[(i + 1) % m];
    area2 += a[0] * b[1] - b[0] * a[1];
  }
  return area2 > 0.0 ? 1.0 : area2 < 0.0 ? -1.0 : 0.0;
}

// A path's box widened to its element paths' boxes, and its ends taken
// from its first and last element path: after points were put into them.
inline void WidenPathBox(NSplbfPthPts* p) {
  const NSplbfEltPPts* last = nullptr;
  for (const NSplbfEltPPts* e = p->eltPPtsSP; e != nullptr; e = e->nextSP) {
    for (int k = 0; k < 3; ++k) {
      p->boxAA[k][0] = std::fmin(p->boxAA[k][0], e->boxAA[k][0]);
      p->boxAA[k][1] = std::fmax(p->boxAA[k][1], e->boxAA[k][1]);
    }
    last = e;
  }
  if (last == nullptr) return;
  std::memcpy(p->stPntA, p->eltPPtsSP->stPntA, sizeof p->stPntA);
  std::memcpy(p->edPntA, last->edPntA, sizeof p->edPntA);
}

// Which entries of a CL info header name each CL number as a parent (by
// their parent list when it holds any number, else by their parent
// number): for every number the last entry that names it, sorted by
// number, so that whether an entry after k names a number is one binary
// search instead of a walk over the later entries. Made once for a header
// whose parents do not change while it is asked; without memory it walks
// the entries as NamedAfterPlain does. Made from entry `first` on, it
// holds the entries after it only, for the questions of entries from
// `first` on (those of entries before it walk): a level asks of its few
// last entries.
class ParentNamers {
 public:
  explicit ParentNamers(const NSkvnfCLInfHed* h, int first = 0);
  ParentNamers(const ParentNamers&) = delete;
  ParentNamers& operator=(const ParentNamers&) = delete;
  ~ParentNamers();
  // Whether an entry after entry k names CL number no as a parent.
  bool NamedAfter(int k, std::int32_t no) const;

 private:
  struct Name {
    std::int32_t no;
    int last;  // the last entry naming it
  };
  const NSkvnfCLInfHed* h_;
  int first_ = 0;
  Name* a_ = nullptr;
  int n_ = 0;
};

// The walk over the entries after k for a parent number no.
bool NamedAfterPlain(const NSkvnfCLInfHed* h, int k, std::int32_t no);

// What a trace run knows of the chain of its CL paths while it is open
// (one run at a time): the chain's last element, and whether the chain
// holds just the element paths of the CL info list's entries, in the
// entries' order. Within the run the chain changes only by the appends of
// the levels (which tell the run the new last element) and by the CL
// deletions (which keep both up to date), so the run's steps ask the tail
// and walk the entries in place of walking the chain. Outside a run, or for
// another chain, every question walks the chain as before.
// The guard holds what the run knows; the run's record points to it while
// it is open (NSkvnxRunCch.chainSP).
class ChainRun {
 public:
  // Opens the run over pth and the list *infP (either may still be empty);
  // the chain is checked against the entries once.
  ChainRun(NSplbfPthPts* pth, NSkvnfCLInfHed* const* infP);
  ChainRun(const ChainRun&) = delete;
  ChainRun& operator=(const ChainRun&) = delete;
  ~ChainRun();

 private:
  NSkvnfChainRun state_;
};

// The last element of pth's chain, null when it is empty.
NSplbfEltPPts* ChainTail(NSplbfPthPts* pth);
// The element just appended as pth's last (null: not known, the next
// question walks again).
void ChainTailIs(NSplbfPthPts* pth, NSplbfEltPPts* last);
// The run's chain after a step of a level that appended to it and may have
// taken entries out of the list with their paths (the check of nested
// trace CL): last its last element now (null: not known), gone the entries
// taken out, paired whether the step added and took out as many entries as
// paths. A step that failed on the way says so with paired false.
void ChainStep(NSplbfPthPts* pth, NSplbfEltPPts* last, int gone, bool paired);
// Whether pth's chain is the element paths of inf's entries in order.
bool ChainIsList(const NSplbfPthPts* pth, const NSkvnfCLInfHed* inf);
// Clip marks of pth's element paths back to their CL numbers; with
// onlyHalf only those that carry -40 (inf the CL info list, or null).
void ResetClipMarks(NSplbfPthPts* pth, const NSkvnfCLInfHed* inf, bool onlyHalf);
// Whether an element path of pth carries the clip mark -40.
bool AnyHalfMark(const NSplbfPthPts* pth, const NSkvnfCLInfHed* inf);
// Whether a point inside the loop of CL e (its end joined to its start;
// sampled on a grid in the plane it runs round) lies farther than reach
// from every CL of inf's entries below from: the pocket a half-pitch CL
// runs round would be left deeper than the pitch allows without it. A CL
// whose points are not at hand counts as reaching wherever its box does.
// With a drop, the ball is dropped at each grid point's plan place and its
// touch T is judged in place of the point: T must lie within
// sqrt(R^2 + reach^2) of a CL, R the ball's offset radius (|centre - T|);
// a place where it touches nothing, or a failed drop, counts as reached.
bool PocketBeyond(const NSkvnfCLInfHed* inf, int from, const NSplbfEltPPts* e, double reach,
                  IslandDrop drop = nullptr, void* ctx = nullptr);

// The small ranges of the check region chk (spanning less than `span`
// every way, as the small CL of the half-pitch step are judged) that the
// half-pitch trace left as they were, where the ball dropped (drop) at a
// place along the range touches at T beyond the reach of every CL (T
// farther than sqrt(R^2 + reach^2) from each, as PocketBeyond judges): each
// becomes a half-pitch CL along its points, numbered after every CL, a
// child of the CL that made the range's start (else its end, else of the
// last CL). A range that meets no range of the scan lines across it gives a
// trace line that goes to its other end and back, or stays at its ends,
// and is dropped as short: so does a pocket narrower than the scan pitch
// across it, as where a level breaks at a crease and the CL on either side
// stand on the two faces' sheets. Ranges on area lines (no scan line) are
// passed over, and longer ones, which lie where the next level runs. 0;
// -2 memory; -7 or -8 the CL could not be entered.
int LoneRangeCL(NSplbfPthPts* pth, NSkvnfUnCutRegion* chk, NSkvnfCLInfHed** clInfP, int level,
                double span, double reach, IslandDrop drop, void* ctx);

// A scan-line range of a check region kept aside from the half-pitch
// trace: the range as it was and its np points p (a memory-manager area
// its keeper frees).
struct KeptRange {
  NSkvnfScnRng rng;
  double (*p)[3];
  int np;
};

// The n kept ranges judged as LoneRangeCL judges its small ranges: each
// whose ball touches beyond the reach of every CL becomes a half-pitch CL
// along its points. 0; -2 memory; -7 or -8 the CL could not be entered.
int KeptRangeCL(NSplbfPthPts* pth, const KeptRange* kept, std::int64_t n, NSkvnfCLInfHed** clInfP,
                int level, double reach, IslandDrop drop, void* ctx);

}  // namespace clm
