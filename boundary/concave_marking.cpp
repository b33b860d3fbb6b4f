// Concave-point marking of scan polylines: a pair of points of one tool
// position that touches two faces at once is a concave point (1) or a
// candidate (2) by the angle between its two contact directions; where the
// tool rolls along a fillet of about its own radius the run is settled by
// the fillet-axis test instead (3, a fillet point), so that it does not
// count as a corner.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "base/bm.h"
#include "boundary/concave_internal.h"
#include "boundary/fillet_internal.h"
#include "boundary/nsbnd.h"
#include "entity/nsapi.h"
#include "entity/nsatr.h"
#include "kernel/base/wm.h"
#include "kernel/base/yeval.h"
#include "kernel/base/zgeom.h"
#include "kernel/curvequery/ynearest.h"
#include "model/nsiof.h"
#include "run/nskvn_run.h"
#include "scan/nsscn.h"
#include "store/nsplb.h"

namespace {

constexpr double kDegRad = 0.017453292519943295;
constexpr std::int32_t kTypBoundary = 2200;
constexpr std::int32_t kTypVertex = 2300;

// Working marks of the fillet passage.
constexpr std::uint8_t kEnter = 4;
constexpr std::uint8_t kLeave = 5;
constexpr std::uint8_t kSwitch = 6;
constexpr std::uint8_t kInside = 9;


void Direction(const double* from, const double* to, double* u) {
  double l = 0.0;
  for (int k = 0; k < 3; ++k) {
    u[k] = to[k] - from[k];
    l += u[k] * u[k];
  }
  l = std::sqrt(l);
  for (int k = 0; k < 3 && l > 0.0; ++k) u[k] /= l;
}


// Dot product of the two contact directions of the pair at i.
double ContactDot(const NSplbfPlyLPnt* p, int i) {
  double v1[3], v2[3];
  Direction(p[i].cpntA, p[i].tpntA, v1);
  Direction(p[i + 1].cpntA, p[i + 1].tpntA, v2);
  return zqDot3(v1, v2);
}

bool IsSurfaceType(std::int32_t t) {
  return t == 310 || t == 311 || t == 320 || t == 330 || t == 340 || t == 350 || t == 360 ||
         t == 370;
}

// The fillet record whose surface is fig; -1 none.
int FilletOfSurface(const NSbndfFltInf* flt, std::int32_t fig) {
  for (int r = 0; flt != nullptr && r < flt->num_fillet; ++r) {
    if (flt->fltA[r].srfId == fig) return r;
  }
  return -1;
}

// The fillet record that lists the boundary fig; -1 none.
int FilletOfBoundary(const NSbndfFltInf* flt, std::int32_t fig) {
  for (int r = 0; flt != nullptr && r < flt->num_fillet; ++r) {
    const NSbndfFltRec& f = flt->fltA[r];
    for (int b = 0; b < f.numBnd; ++b) {
      if (f.bndIdA[b] == fig) return r;
    }
  }
  return -1;
}

std::int32_t TypeOf(std::int32_t fig) {
  std::int32_t t = 0;
  return NSapiInqTyp(fig, &t) == 0 ? t : 0;
}

// Fillet passage marks into the concave bytes: 4 the tool enters a fillet,
// 5 it leaves the fillets, 6 it passes into another fillet.
void bndSHkSub00(int n, NSplbfPlyLPnt* p, const NSbndfFltInf* flt) {
  BDG_TRACE(BDG_ID_bndSHkSub00, "bndSHkSub00");
  int cur = -1, entry = -1;
  for (int k = 0; k + 1 < n; ++k) {
    const std::int32_t f0 = p[k].figId, f1 = p[k + 1].figId;
    if (f0 == f1) continue;
    const int s1 = FilletOfSurface(flt, f1);
    if (cur < 0) {
      if (TypeOf(f0) == kTypVertex || TypeOf(f1) == kTypVertex) continue;
      int enter = s1;
      if (enter < 0 && FilletOfSurface(flt, f0) < 0 && FilletOfBoundary(flt, f0) < 0) {
        enter = FilletOfBoundary(flt, f1);
      }
      if (enter < 0) continue;
      p[k].ccvflg = p[k + 1].ccvflg = kEnter;
      cur = enter;
      entry = k;
      continue;
    }
    if (s1 == cur) {
      p[entry].ccvflg = p[entry + 1].ccvflg = 1;
      p[k].ccvflg = p[k + 1].ccvflg = kEnter;
      entry = k;
    } else if (s1 >= 0) {
      p[k].ccvflg = p[k + 1].ccvflg = kSwitch;
      cur = s1;
    } else {
      p[k].ccvflg = p[k + 1].ccvflg = kLeave;
      cur = -1;
    }
  }
  if (cur >= 0) {
    for (int k = n - 1; k >= 1; --k) {
      if (p[k].ccvflg == kEnter) {
        p[k].ccvflg = p[k - 1].ccvflg = 1;
        break;
      }
      if (p[k].ccvflg == kSwitch) {
        p[k].ccvflg = p[k - 1].ccvflg = kLeave;
        break;
      }
    }
  }
  // A stretch that comes back onto the figure it entered from is no
  // fillet passage: its marks become concave pairs.
  for (int a = 0; a + 1 < n; ++a) {
    if (p[a].ccvflg != kEnter || (a > 0 && p[a - 1].ccvflg == kEnter)) continue;
    int b = a + 2;
    while (b + 1 < n && p[b].ccvflg != kLeave && p[b].ccvflg != kEnter) ++b;
    if (b + 1 >= n || p[b].ccvflg != kLeave) continue;
    if (p[b + 1].figId != p[a].figId) continue;
    for (int j = a; j <= b + 1; ++j) {
      if (p[j].ccvflg == kEnter || p[j].ccvflg == kLeave || p[j].ccvflg == kSwitch) p[j].ccvflg = 1;
    }
  }
}

// Whether the tool at point k rolls on fillet f, and its spread.
int Rolls(const NSbndfFltInf* flt, const NSbndfFltRec& f, const NSplbfPlyLPnt& p,
          const double* tolA, bool* rolls, double* spread) {
  int centre = 0, inside = 0;
  double rad = 0.0;
  const int st =
      NSbndFltAxis1(f.srf, p.cpntA, 0.5, f.crvpA, f.fltuv, tolA, &centre, &rad, &inside, spread);
  if (st < 0) return st;
  *rolls = centre == 1 && inside == 1 && std::fabs(rad - flt->r1) <= 0.5;
  return 0;
}

struct Run {
  int end = 0;       // end index: the 5 or 6 point + 1
  int endFlag = 0;   // 1 when the run ended on a 6
  int chosen = -1;   // chosen point; -1 none
  bool pair = false; // chosen as a concave pair, else as a fillet point
};

// The fillet run from point i. 0 settled (a point chosen); 1 no point
// chosen; 2 no fillet for the run; negative on failure (-2 no end).
int bndSHkSub01(int i, int n, NSplbfPlyLPnt* p, std::uint8_t* mark, const NSbndfFltInf* flt,
                int mode, double c45, const double* tolA, Run* run) {
  BDG_TRACE(BDG_ID_bndSHkSub01, "bndSHkSub01");
  int r = i + 1 < n ? FilletOfSurface(flt, p[i + 1].figId) : -1;
  if (r < 0 && i + 1 < n) r = FilletOfBoundary(flt, p[i + 1].figId);
  if (r < 0) return 2;
  const NSbndfFltRec& f = flt->fltA[r];
  double smallest = 1.0e300;
  int endPt = -1;
  for (int j = i; j < n; ++j) {
    bool rolls = false;
    double spread = 0.0;
    const bool ends = j > i && (mark[j] == kLeave || mark[j] == kSwitch);
    const int st = Rolls(flt, f, p[j], tolA, &rolls, &spread);
    if (st < 0) return st;
    if (ends) {
      endPt = j;
      if (rolls && mark[j] == kLeave) {
        run->chosen = j;
        run->pair = true;
      } else if (rolls && spread < smallest - 0.01) {
        run->chosen = j;
        run->pair = true;
      }
      if (j == i + 2 && rolls && std::fabs(spread - smallest) <= 0.01) {
        if (mode == 0) {
          double mid[3], t = 0.0;
          NSbndPlyMidPt(tolA[0], n, p, i, i + 2, mid, &t);
          for (int k = 0; k < 3; ++k) p[i].cpntA[k] = p[i + 1].cpntA[k] = mid[k];
        }
        run->chosen = i;
        run->pair = true;
      }
      if (rolls) smallest = std::fmin(smallest, spread);
      break;
    }
    if (rolls && (j == i || spread < smallest)) {
      run->chosen = j;
      run->pair = mark[j] == 1;
      smallest = spread;
    }
  }
  if (endPt < 0) return BdgFail(-2);
  run->end = endPt + 1;
  run->endFlag = mark[endPt] == kSwitch ? 1 : 0;
  if (run->chosen < 0) return 1;

  const int c = run->chosen;
  const bool close = [&] {
    const double d = zqDist3(p[i].cpntA, p[std::min(run->end, n - 1)].cpntA);
    return d * d <= 1.5625;
  }();
  const int last = std::min(run->end, n - 1);
  const double firstT[3] = {p[i].tpntA[0], p[i].tpntA[1], p[i].tpntA[2]};
  const double endT[3] = {p[last].tpntA[0], p[last].tpntA[1], p[last].tpntA[2]};
  // Settle the pairs of the run: every point 0 but the examined pairs whose
  // contacts differ by more than 45 degrees, and the chosen pair.
  const int partner = c + 1 < n ? c + 1 : c;
  for (int k = i; k <= last; ++k) p[k].ccvflg = 0;
  for (int k = i; k + 1 <= last; k += 2) {
    if (k == c || k + 1 == c || k == partner || k + 1 == partner) continue;
    const bool examined = k == i || mark[k] == 1 || mark[k] == kInside;
    const std::uint8_t v = close && examined && ContactDot(p, k) <= c45 ? 1 : 0;
    p[k].ccvflg = p[k + 1].ccvflg = v;
  }
  if (!run->pair && mode == 1) {
    p[c].ccvflg = 3;
    p[partner].ccvflg = 0;
  } else {
    p[c].ccvflg = p[partner].ccvflg = 1;
    if (mode == 0) {
      for (int k = 0; k < 3; ++k) {
        p[c].tpntA[k] = firstT[k];
        p[partner].tpntA[k] = endT[k];
      }
      if (!run->pair) {
        for (int j = i + 1; j <= c; ++j) {
          for (int k = 0; k < 3; ++k) p[j].cpntA[k] = p[i].cpntA[k];
        }
      }
    }
  }
  return 0;
}

// The scan coordinate of a tool centre and its height, as a 2D point.
void SZ(const NSplbfPlyLPnt& p, int scnDir, double* sz) {
  sz[0] = p.cpntA[scnDir == 0 ? 0 : 1];
  sz[1] = p.cpntA[2];
}

// The bend flag of the pair at i: a short segment next to it that turns
// back. 0 clear, 1 set, -1 pass the pair over (no point far enough).
int BendFlag(int i, int n, const NSplbfPlyLPnt* p) {
  auto d2 = [&](int a, int b) {
    const double d = zqDist3(p[a].cpntA, p[b].cpntA);
    return d * d;
  };
  auto dirDot = [&](int a0, int a1, int b0, int b1) {
    double u[3], v[3];
    Direction(p[a0].cpntA, p[a1].cpntA, u);
    Direction(p[b0].cpntA, p[b1].cpntA, v);
    return zqDot3(u, v);
  };
  const bool hasPrev = i >= 1, hasNext = i + 2 < n;
  const double d1 = hasPrev ? d2(i - 1, i) : 0.0;
  const double dd = hasNext ? d2(i + 2, i) : 0.0;
  auto shortSeg = [](double d) { return d > 1e-06 && d < 0.0025; };
  if (hasPrev && hasNext && (shortSeg(d1) || (shortSeg(dd) && d1 <= 1e-06))) {
    int P = -1;
    for (int k = i - 2; k >= 0; --k) {
      if (zqDist3(p[k].cpntA, p[i - 1].cpntA) > 0.05) {
        P = k;
        break;
      }
    }
    if (P < 0) return -1;
    return dirDot(i - 1, i, P, i - 1) < 0.0 && dirDot(i, i + 2, i - 1, i) < 0.0 ? 1 : 0;
  }
  if (hasPrev && hasNext && shortSeg(dd) && d1 >= 0.0025) {
    int P = -1;
    for (int k = i + 3; k < n; ++k) {
      if (zqDist3(p[k].cpntA, p[i + 2].cpntA) > 0.05) {
        P = k;
        break;
      }
    }
    if (P < 0) return -1;
    return dirDot(i, i + 2, i - 1, i) < 0.0 && dirDot(i + 2, P, i, i + 2) < 0.0 ? 1 : 0;
  }
  return 0;
}

const char* Word(std::uint8_t v) {
  switch (v) {
    case 1:
      return " heko";
    case 2:
      return " koho";
    case 3:
      return " fill";
    default:
      return "";
  }
}

// The limits of the bend test of one polyline: cosines of the parallel
// and concave tolerances, of 10 and 45 degrees (at most the parallel one),
// and the reach of the neighbours.
struct BendLims {
  double c3, c5, c10, c45, d25;
};

// Debug output: the points whose tool centre lies unusually far from or
// near to its touch point for the radius r1.
void WarnRatios(int numPnt, const NSplbfPlyLPnt* p, double r1) {
  for (int k = 0; k < numPnt; ++k) {
    const double d = zqDist3(p[k].cpntA, p[k].tpntA), ratio = d / r1;
    if (ratio < 2.0 / 3.0 || ratio > 1.5) {
      std::printf(
          "### %s Warning: cpntA=(%.3f, %.3f, %.3f) tnptA=(%.3f, %.3f, %.3f) ratio=%f dist=%f "
          "rad=%f entid=%d\n",
          "NSbndSetHek10", p[k].cpntA[0], p[k].cpntA[1], p[k].cpntA[2], p[k].tpntA[0],
          p[k].tpntA[1], p[k].tpntA[2], ratio, d, r1, p[k].figId);
    }
  }
}

// The mark of the pair i, i + 1 in *vP from the bend between the nearest
// points beyond d25 before and after it and from its contact directions.
// 0; 1 no bend can be judged (pair left unmarked); else the check's status.
int PairMark(int i, int numPnt, const NSplbfPlyLPnt* p, const std::uint8_t* mark, int scnDir,
             const BendLims& lim, std::uint8_t* vP) {
  *vP = 0;
  const int bend = BendFlag(i, numPnt, p);
  int B = -1, F = -1;
  double ci[2];
  SZ(p[i], scnDir, ci);
  for (int k = i - 1; k >= 0 && B < 0; --k) {
    double q[2];
    SZ(p[k], scnDir, q);
    if (std::fabs(q[0] - ci[0]) > lim.d25 || std::fabs(q[1] - ci[1]) > lim.d25) B = k;
  }
  for (int k = i + 2; k < numPnt && F < 0; ++k) {
    double q[2];
    SZ(p[k], scnDir, q);
    if (std::fabs(q[0] - ci[0]) > lim.d25 || std::fabs(q[1] - ci[1]) > lim.d25) F = k;
  }
  if (bend < 0 || B < 0 || F < 0) return 1;
  double b[2], f[2], cb[2], cf[2];
  SZ(p[B], scnDir, cb);
  SZ(p[F], scnDir, cf);
  const double lb = std::hypot(ci[0] - cb[0], ci[1] - cb[1]);
  const double lf = std::hypot(cf[0] - ci[0], cf[1] - ci[1]);
  b[0] = (ci[0] - cb[0]) / lb;
  b[1] = (ci[1] - cb[1]) / lb;
  f[0] = (cf[0] - ci[0]) / lf;
  f[1] = (cf[1] - ci[1]) / lf;
  const double cross = f[1] * b[0] - f[0] * b[1];
  const double dot = f[0] * b[0] + f[1] * b[1];
  if (!(cross <= 1e-14) && !(bend == 1 && std::fabs(dot) >= lim.c3)) {
    const double q = ContactDot(p, i);
    std::uint8_t want = 0;
    if (mark[i] == kInside) {
      want = q > lim.c10 ? 0 : 1;
    } else if (q <= lim.c3) {
      want = 1;
    } else if (q <= lim.c5) {
      want = 2;
    }
    if (want != 0) {
      const int h = NSbndChkHeko(i, p);
      if (h < 0) return h;
      *vP = h == 1 ? 0 : want;
    }
  }
  return 0;
}

// Crowding: concave points within tol of the last one kept go.
void ThinCrowded(int numPnt, NSplbfPlyLPnt* p, double tol) {
  int lastKept = -1;
  for (int k = 0; k < numPnt; ++k) {
    if (p[k].ccvflg != 1) continue;
    if (lastKept >= 0 && zqDist3(p[k].cpntA, p[lastKept].cpntA) < tol) {
      p[k].ccvflg = 0;
      if (k + 1 < numPnt) p[k + 1].ccvflg = 0;
    } else {
      lastKept = k;
    }
    ++k;  // skip the pair partner
  }
}

// Snapshot of every point with its flag before and after.
void SnapMarks(int numPnt, const NSplbfPlyLPnt* p, const std::uint8_t* old) {
  for (int k = 0; k < numPnt; ++k) {
    const std::uint8_t o = old[k];
    BdgSnpLinF("%4d (%10.4f %10.4f %10.4f) (%10.4f %10.4f %10.4f) %d %d->%d%s%s", k, p[k].cpntA[0],
               p[k].cpntA[1], p[k].cpntA[2], p[k].tpntA[0], p[k].tpntA[1], p[k].tpntA[2],
               p[k].figId, o, p[k].ccvflg, Word(p[k].ccvflg), o != p[k].ccvflg ? " change" : "");
  }
}

}  // namespace

void NSbndPlyPrmPt(double tol, int numPnt, const NSplbfPlyLPnt* pntA, double t, double* pnt) {
  const int k = static_cast<int>(t);
  const double* c = nullptr;
  if (t < 0.0 || k < 0) {
    c = pntA[0].cpntA;
  } else if (k >= numPnt - 1) {
    c = pntA[numPnt - 1].cpntA;
  } else if (t - k < 1e-14 || zqDist3(pntA[k].cpntA, pntA[k + 1].cpntA) < tol) {
    c = pntA[k].cpntA;
  }
  if (c != nullptr) {
    for (int i = 0; i < 3; ++i) pnt[i] = c[i];
    return;
  }
  for (int i = 0; i < 3; ++i) pnt[i] = pntA[k].cpntA[i] + (t - k) * (pntA[k + 1].cpntA[i] - pntA[k].cpntA[i]);
}

void NSbndPlyMidPt(double tol, int numPnt, const NSplbfPlyLPnt* pntA, double t1, double t2,
                   double* pnt, double* t) {
  const double hi = numPnt - 1;
  double a = std::clamp(std::min(t1, t2), 0.0, hi), b = std::clamp(std::max(t1, t2), 0.0, hi);
  double pa[3], pb[3];
  NSbndPlyPrmPt(tol, numPnt, pntA, a, pa);
  NSbndPlyPrmPt(tol, numPnt, pntA, b, pb);
  const int ka = static_cast<int>(a), kb = static_cast<int>(b);
  if (ka == kb || (kb == ka + 1 && b == kb)) {
    if (zqDist3(pa, pb) / 2.0 >= tol) {
      for (int i = 0; i < 3; ++i) pnt[i] = (pa[i] + pb[i]) / 2.0;
      *t = (a + b) / 2.0;
    } else {
      for (int i = 0; i < 3; ++i) pnt[i] = pa[i];
      *t = a;
    }
    return;
  }
  // Across segments: halfway along the polyline.
  double total = zqDist3(pa, pntA[ka + 1].cpntA);
  for (int k = ka + 1; k < kb; ++k) total += zqDist3(pntA[k].cpntA, pntA[k + 1].cpntA);
  total += zqDist3(pntA[kb].cpntA, pb);
  const double half = total / 2.0;
  double before = 0.0;
  const double* from = pa;
  double tFrom = a;
  for (int k = ka; k <= kb; ++k) {
    const double* to = k < kb ? pntA[k + 1].cpntA : pb;
    const double tTo = k < kb ? k + 1.0 : b;
    const double seg = zqDist3(from, to);
    if (before + seg >= half || k == kb) {
      const double f = seg > 0.0 ? (half - before) / seg : 0.0;
      for (int i = 0; i < 3; ++i) pnt[i] = from[i] + f * (to[i] - from[i]);
      *t = tFrom + f * (tTo - tFrom);
      return;
    }
    before += seg;
    from = to;
    tFrom = tTo;
  }
}

int NSbndChkHeko(int i, const NSplbfPlyLPnt* pntA) {
  BDG_TRACE(BDG_ID_NSbndChkHeko, "NSbndChkHeko");
  const std::int32_t f0 = pntA[i].figId, f1 = pntA[i + 1].figId;
  std::int32_t t0 = 0, t1 = 0;
  if (NSapiInqTyp(f0, &t0) != 0 || NSapiInqTyp(f1, &t1) != 0) return BdgFail(-1);
  std::int32_t srf = 0, bnd = 0;
  if (IsSurfaceType(t0) && t1 == kTypBoundary) {
    srf = f0;
    bnd = f1;
  } else if (t0 == kTypBoundary && IsSurfaceType(t1)) {
    srf = f1;
    bnd = f0;
  } else if (t0 == kTypBoundary && f0 == f1) {
    bnd = f0;
  } else {
    return 0;
  }
  if (srf != 0) {
    std::int32_t nlop = 0;
    std::int32_t* lops = nullptr;
    if (NSapiInqFacLp(srf, &nlop, &lops) != 0) return BdgFail(-3);
    bool bounds = false;
    int st = 0;
    for (std::int32_t l = 0; l < nlop && !bounds && st == 0; ++l) {
      std::int32_t nb = 0;
      std::int32_t* ids = nullptr;
      std::int32_t* dirs = nullptr;
      if (NSapiInqLopBd(lops[l], &nb, &ids, &dirs) != 0) {
        st = -4;
        break;
      }
      for (std::int32_t b = 0; b < nb; ++b) bounds = bounds || ids[b] == bnd;
      if (ids != nullptr) NSapiWkFree02(ids);
      if (dirs != nullptr) NSapiWkFree02(dirs);
    }
    if (lops != nullptr && NSapiWkFree02(lops) != 0 && st == 0) st = -7;
    if (st != 0) return BdgFail(st);
    if (!bounds) return 0;
  }

  // The boundary's curve and the feet of the two touch points on it.
  NSentRec* top = nullptr;
  NSentRec* geo = nullptr;
  YCrv* crv = nullptr;
  int result = 0;
  if (NSapiGetTop(bnd, &top) != 0 || top == nullptr || top->atrP == nullptr ||
      NSapiGetGeo(static_cast<const NSapiTopBnd*>(top->atrP)->idc, 1, &geo) != 0) {
    result = -2;
  } else if (NSiofChgCrvSY(geo, NSkvnxPrmSet.calCndSP->plyTolSP->tolA, &crv) != 0 ||
             crv == nullptr) {
    result = -5;
  }
  const NSkvnfCalCnd* cal = NSkvnxPrmSet.calCndSP;
  const double* tolA = cal->plyTolSP->tolA;
  if (result == 0) {
    double h[2][3], ht[2], hd[2];
    int hs = 0;
    const int dim = crv->bcrv_p->dim;
    if (ynpc10(dim, pntA[i].tpntA, crv->bcrv_p, tolA, h[0], &ht[0], &hd[0], &hs) < 0 ||
        ynpc10(dim, pntA[i + 1].tpntA, crv->bcrv_p, tolA, h[1], &ht[1], &hd[1], &hs) < 0) {
      result = -6;
    } else if (hd[0] >= 5.0 * cal->dist || hd[1] >= 5.0 * cal->dist) {
      const double lim = 5.0 * cal->dist + cal->toolRad + cal->itfThick + cal->thick;
      const bool near = zqDist3(pntA[i].cpntA, pntA[i].tpntA) <= lim &&
                        zqDist3(pntA[i + 1].cpntA, pntA[i + 1].tpntA) <= lim;
      result = near ? 0 : 1;
    } else {
      double va[6], vb[6];
      if (yvcv00(crv->bcrv_p, ht[0], 1, va) != 0 || yvcv00(crv->bcrv_p, ht[1], 1, vb) != 0) {
        result = -8;
      } else {
        double ta[3], tb[3];
        const double z[3] = {0, 0, 0};
        Direction(z, va + 3, ta);
        Direction(z, vb + 3, tb);
        result = std::fabs(zqDot3(ta, tb)) > std::cos(0.0002617993877991494) ? 1 : 0;
      }
    }
  }
  int freeSt = 0;
  if (crv != nullptr && WmFreeCvC(crv) != 0) freeSt = -7;
  if (geo != nullptr && NSapiWkFree01(1, &geo) != 0) freeSt = -7;
  if (top != nullptr && NSapiWkFree01(1, &top) != 0) freeSt = -7;
  if (result >= 0 && freeSt != 0) result = freeSt;
  return result < 0 ? BdgFail(result) : result;
}

int NSbndSetHek10(int numPnt, NSplbfPlyLPnt* p, int scnDir, const NSbndfFltInf* flt, int mode) {
  BDG_TRACE(BDG_ID_NSbndSetHek10, "NSbndSetHek10");
  const bool snap = bdg_trc.snapping();
  if (numPnt < 3) return 0;
  if (scnDir != 0 && scnDir != 1) return BdgFail(-3);
  // The marks and, behind them, the flags as they came in.
  auto* mark = static_cast<std::uint8_t*>(BmAllocAry(bdg_trc.id(), numPnt, 2));
  if (mark == nullptr) {
    std::printf("%s: %s=%d\n", "NSbndSetHek10", "BmAllocArea", -1);
    return BdgFail(-1);
  }
  std::uint8_t* old = mark + numPnt;
  for (int k = 0; k < numPnt; ++k) old[k] = p[k].ccvflg;
  bndSHkSub00(numPnt, p, flt);
  for (int k = 0; k < numPnt; ++k) mark[k] = p[k].ccvflg;

  const NSkvnfCalCnd* cal = NSkvnxPrmSet.calCndSP;
  const NSplbTol* ctol = cal->plyTolSP;
  const double r1 = flt != nullptr ? flt->r1 : cal->toolRad;
  const NSkvnfSlvPrm* slv = NSkvnxPrmSet.slvPrmSP;
  if (slv != nullptr && slv->dbgPrt == 1 && r1 > 0.0) WarnRatios(numPnt, p, r1);
  BendLims lim{};
  lim.c3 = ctol->parltol;
  lim.c5 = ctol->hekktol;
  lim.c10 = std::min(std::cos(10.0 * kDegRad), lim.c3);
  lim.c45 = std::min(std::cos(45.0 * kDegRad), lim.c3);
  lim.d25 = 25.0 * ctol->tolA[0];

  int status = 0;
  int i = 0;
  while (i < numPnt - 1 && status == 0) {
    p[i].ccvflg = p[i + 1].ccvflg = 0;
    if (mark[i] == kEnter || mark[i] == kSwitch) {
      Run run;
      const int r = bndSHkSub01(i, numPnt, p, mark, flt, mode, lim.c45, ctol->tolA, &run);
      if (r < 0) {
        status = -4;
        break;
      }
      if (r == 0) {
        i = run.endFlag == 1 ? run.end - 1 : run.end + 1;
        continue;
      }
      if (r == 1) {
        for (int j = i; j <= run.end && j < numPnt; ++j) {
          if (run.endFlag == 1 && (j == run.end || j == run.end - 1)) {
            mark[j] = kEnter;
          } else if (mark[j] != 0) {
            mark[j] = kInside;
          }
        }
      } else {
        ++i;
        continue;
      }
    }
    const auto examinable = [](std::uint8_t m) { return m == 1 || m == kInside; };
    if (!examinable(mark[i]) || !examinable(mark[i + 1])) {
      ++i;
      continue;
    }
    std::uint8_t v = 0;
    const int pst = PairMark(i, numPnt, p, mark, scnDir, lim, &v);
    if (pst < 0) {
      status = pst;
      break;
    }
    if (pst == 0) p[i].ccvflg = p[i + 1].ccvflg = v;
    i += 2;
  }

  if (status == 0) ThinCrowded(numPnt, p, ctol->tolA[0]);
  if (snap) SnapMarks(numPnt, p, old);
  if (BmFreeArea(mark) != 0) {
    std::printf("%s: %s=%d\n", "NSbndSetHek10", "BmFreeArea", -2);
    return BdgFail(-2);
  }
  return status < 0 ? BdgFail(status) : 0;
}

int NSbndSetHek00(NSscnfRgPlTbl* tbl, int scnDir, const int* range, const NSbndfFltInf* flt,
                  int mode) {
  BDG_TRACE(BDG_ID_NSbndSetHek00, "NSbndSetHek00");
  for (int c = range[0]; c <= range[1]; ++c) {
    NSscnfRgPlTbl& e = tbl[c];
    for (int k = 0; k < e.numPly; ++k) {
      NSscnfScnPlyL& ply = e.plyA[k];
      const int st = NSbndSetHek10(ply.NPNT, ply.PNTP, scnDir, flt, mode);
      if (st != 0) {
        std::printf("%s: %s=%d\n", "NSbndSetHek00", "NSbndSetHek10", st);
        return BdgFail(-1);
      }
    }
  }
  return 0;
}
