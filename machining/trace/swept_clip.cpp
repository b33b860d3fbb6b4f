// Clipping of a run of scan points by one shape of the swept volume of a CL
// segment (its cylinder or a sphere at one end): the stretches of the run
// inside the shape become ranges whose ends are the crossing points.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "base/bm.h"
#include "kernel/base/zgeom.h"
#include "machining/offset/nskvn_ofs.h"
#include "machining/trace/clip_common_internal.h"
#include "machining/trace/nskvn_trs.h"
#include "machining/trace/nskvn_trs_internal.h"
#include "machining/trace/trs_common_internal.h"
#include "run/nskvn_run.h"

namespace {

constexpr std::int32_t kUid = 78027;  // the ranges belong to NSkvnClpScnCS
static const char kMe[] = "NSkvnClpScnCS";

// a and b within t of each other on every axis.
bool near(const double* a, const double* b, double t) {
  for (int k = 0; k < 3; ++k) {
    if (std::fabs(a[k] - b[k]) > t) return false;
  }
  return true;
}

// The fields of an end as kvnSetScnBD sets them.
void fillEnd(NSkvnfCLPtInf* end, int no, int type, int clip, int trcIdx, int flags, int blk,
             double par, double x, double y, double z) {
  std::memset(end, 0, sizeof *end);
  end->no = no;
  end->type = type;
  end->clip = clip;
  end->koshi = 0;
  end->trcIdx = trcIdx;
  end->trcFlg = static_cast<std::uint8_t>(flags);
  // An end made by a clip is a trace candidate of the region and stays
  // usable until the guide test rejects it: a trace's first step takes only
  // usable ends, and the guide test takes only usable ones.
  end->useFlg = 1;
  end->scnBlk = blk;
  end->par = par;
  end->pntS[0] = x;
  end->pntS[1] = y;
  end->pntS[2] = z;
}

int kvnSetScnBD(NSkvnfCLPtInf* end, int no, int type, int clip, int trcIdx, int flags, int blk,
                double par, double x, double y, double z, bool dbg) {
  BDG_TRACE(BDG_ID_kvnSetScnBD, "kvnSetScnBD");
  if (end == nullptr) return -1;
  fillEnd(end, no, type, clip, trcIdx, flags, blk, par, x, y, z);
  if (dbg) {
    char pre[64];
    BdgSnpLinF("%s type = %d / clpType = %d", trs::DbgPre(pre, "kvnSetScnBD"), type, clip);
  }
  return 0;
}

// An end not set yet.
constexpr double kUnset = -1.0e9;
int unsetEnd(NSkvnfCLPtInf* end) {
  return kvnSetScnBD(end, 0, 0, 0, 0, 0, 0, kUnset, kUnset, kUnset, kUnset, false);
}

// What every new range starts as but for its type: box empty, all four
// ends unset (made once; copied byte for byte, padding too).
const NSkvnfScnRng& blankRange() {
  static const NSkvnfScnRng blank = [] {
    NSkvnfScnRng r;
    clp::EmptyRange(&r);
    for (NSkvnfCLPtInf* e : {&r.rngStS, &r.rngEdS, &r.clpStS, &r.clpEdS})
      fillEnd(e, 0, 0, 0, 0, 0, 0, kUnset, kUnset, kUnset, kUnset);
    return r;
  }();
  return blank;
}

// Adds one range at the end of the array (in room when given, else an
// area of its own): type 1 for a cylinder, 2 for a sphere, box empty, all
// four ends unset. 0; -1 a count without array; -2 no memory; -3 an end
// cannot be set.
int kvnExpScnRng(int kind, std::int32_t* cnt, NSkvnfScnRng** rng, clp::Scratch* room) {
  BDG_TRACE(BDG_ID_kvnExpScnRng, "kvnExpScnRng");
  if (*cnt > 0 && *rng == nullptr) return -1;
  const std::int64_t bytes = (static_cast<std::int64_t>(*cnt) + 1) * sizeof(NSkvnfScnRng);
  if (bytes > INT32_MAX) return -2;
  const std::int64_t held = static_cast<std::int64_t>(*cnt) * sizeof(NSkvnfScnRng);
  void* got = room != nullptr ? clp::ScratchGrow(room, bytes, held)
              : *cnt == 0     ? BmAllocAry(kUid, bytes, 1)
                              : BmReallocAry(*rng, bytes, 1);
  auto* a = static_cast<NSkvnfScnRng*>(got);
  if (a == nullptr) return -2;
  *rng = a;
  NSkvnfScnRng* r = &a[*cnt];
  std::memcpy(static_cast<void*>(r), &blankRange(), sizeof *r);
  ++*cnt;
  r->type = kind == NSkvncCylKind ? 1 : 2;
  // While kvnSetScnBD is traced, the four ends are unset through it, so
  // that its trace shows them.
  if (!BdgTraceQuiet(BDG_ID_kvnSetScnBD) &&
      (unsetEnd(&r->rngStS) != 0 || unsetEnd(&r->rngEdS) != 0 || unsetEnd(&r->clpStS) != 0 ||
       unsetEnd(&r->clpEdS) != 0)) {
    return -3;
  }
  return 0;
}

// Distances of P1 and P2 from the shape: from the cylinder's axis segment
// (0 within tol of an axis end, 1e9 when the foot falls outside it), or from
// the sphere's centre. 0; -1 no shape; a failure of the foot.
int kvnCalDist(bool dbg, int kind, const double* P1, const double* P2, const NSkvnfCylFig* cyl,
               const NSkvnfSphFig* sph, double tol, double* d1, double* d2) {
  BDG_TRACE(BDG_ID_kvnCalDist, "kvnCalDist");
  const double* pts[2] = {P1, P2};
  double* out[2] = {d1, d2};
  int sts[2] = {0, 0};
  for (int i = 0; i < 2; ++i) {
    if (kind == NSkvncCylKind) {
      if (cyl == nullptr) return -1;
      double d = 0.0, foot[3], prm = 0.0;
      const int st = NSkvnNptLinpt(cyl->spntS, cyl->epntS, pts[i], tol, &d, foot, &prm);
      if (st < 0) return st;
      sts[i] = st;
      if (zqDist2(3, pts[i], cyl->spntS) <= tol * tol ||
          zqDist2(3, pts[i], cyl->epntS) <= tol * tol) {
        *out[i] = 0.0;
      } else {
        *out[i] = st == 0 ? d : 1.0e9;
      }
    } else {
      if (sph == nullptr) return -1;
      *out[i] = std::sqrt(zqDist2(3, pts[i], sph->orgS));
    }
  }
  if (dbg) {
    char pre[64];
    trs::DbgPre(pre, "kvnCalDist");
    BdgSnpLinF("%s For linStPtS: wkDistA[] = %20.15lf, %20.15lf", pre, *d1, 0.0);
    BdgSnpLinF("%s For linEdPtS: wkDistA[] = %20.15lf, %20.15lf", pre, *d2, 0.0);
    BdgSnpLinF("%s Line-St/Ed Status = %d/%d", pre, sts[0], sts[1]);
  }
  return 0;
}

// Inside flags of P1 and P2 against the cylinder (1 unless the point is
// outside, the band of +-tol about the surface counting as inside). 0; -1
// no outputs, an axis shorter than tol, tol above rad or below 1e-6.
int kvnCSCSub07(bool dbg, const double* spntS, const double* epntS, double rad, const double* P1,
                const double* P2, double tol, int* stflgP, int* edflgP) {
  BDG_TRACE(BDG_ID_kvnCSCSub07, "kvnCSCSub07");
  if (stflgP == nullptr || edflgP == nullptr) return -1;
  double w[3];
  for (int k = 0; k < 3; ++k) w[k] = epntS[k] - spntS[k];
  const double L = std::sqrt(w[0] * w[0] + w[1] * w[1] + w[2] * w[2]);
  if (L < tol || tol > rad || tol < 1.0e-6) return -1;
  for (double& x : w) x /= L;
  auto flag = [&](const double* p) {
    double v[3], lng = 0.0;
    for (int k = 0; k < 3; ++k) v[k] = p[k] - spntS[k];
    for (int k = 0; k < 3; ++k) lng += v[k] * w[k];
    double d2 = 0.0;
    for (int k = 0; k < 3; ++k) d2 += (v[k] - lng * w[k]) * (v[k] - lng * w[k]);
    const double d = std::sqrt(d2);
    if (tol < lng && lng < L - tol) return d <= rad + tol ? 1 : 0;
    if (std::fabs(lng) <= tol || std::fabs(lng - L) <= tol) return d <= rad + tol ? 1 : 0;
    return 0;
  };
  *stflgP = flag(P1);
  *edflgP = flag(P2);
  if (dbg) {
    char pre[64];
    trs::DbgPre(pre, "kvnCSCSub07");
    BdgSnpLinF("<%s> cyllng : %20.15lf", pre, L);
    BdgSnpLinF("<%s> (*stflgP) = %d, (*edflgP) = %d", pre, *stflgP, *edflgP);
  }
  return 0;
}

// Removes every range whose clipped start is not of type 1 or clipped end
// not of type 2; the last one gone frees the array (unless it is lent). 0;
// -1 freeing or shrinking failed.
int kvnCSCSub06(std::int32_t* cnt, NSkvnfScnRng** rng, bool lent) {
  BDG_TRACE(BDG_ID_kvnCSCSub06, "kvnCSCSub06");
  NSkvnfScnRng* a = *rng;
  int n = 0;
  for (int i = 0; i < *cnt; ++i) {
    if (a[i].clpStS.type != 1 || a[i].clpEdS.type != 2) continue;
    if (n != i) a[n] = a[i];
    ++n;
  }
  if (n == *cnt) return 0;
  *cnt = n;
  if (n == 0) *rng = nullptr;
  if (lent) return 0;
  if (n == 0) return BmFreeArea(a) == 0 ? 0 : -1;
  auto* s = static_cast<NSkvnfScnRng*>(
      BmReallocAry(a, n, sizeof(NSkvnfScnRng)));
  if (s == nullptr) return -1;
  *rng = s;
  return 0;
}

// The walk over the run.
struct Walk {
  int numpt;
  const mch::PtRun* pts;  // the run's points, read where they lie
  const double* pntParA;
  int blk, kind, clip;
  const NSkvnfCylFig* cyl;
  const NSkvnfSphFig* sph;
  double rad, tol, tol2;
  bool dbg;
  std::int32_t* cnt;
  NSkvnfScnRng** rng;
  clp::Scratch* room;  // where the ranges lie, or null: an area of their own
  bool open = false;   // the last range is open
  int endSt = 0;       // 1 closed at the run's end, 0 open, -1 closed inside the run
  int begSeg = -1;     // segment where the open range began
  int base = 0;        // integer part of the first parameter
};

double par(Walk* w, int i) {
  if (i == 0) return w->pntParA[0];
  if (i == w->numpt - 1) return w->pntParA[1];
  return w->base + i;
}
NSkvnfScnRng* last(Walk* w) { return *w->cnt > 0 ? &(*w->rng)[*w->cnt - 1] : nullptr; }
const double* pt(const Walk* w, int i) { return w->pts->at(i); }

int fail(int st, const char* fmt, int sub) {
  std::printf(fmt, kMe, sub, NSkvnxCLNo);
  return st;
}
// One end of range r at point p with parameter t: start (type 1) or end
// (type 2), copied into the end before clipping.
int setEnd(Walk* w, NSkvnfScnRng* r, bool start, const double* p, double t) {
  const int no = static_cast<int>(r - *w->rng);
  NSkvnfCLPtInf* e = start ? &r->clpStS : &r->clpEdS;
  const int st =
      kvnSetScnBD(e, no, start ? 1 : 2, w->clip, 0, 0, w->blk, t, p[0], p[1], p[2], w->dbg);
  if (st != 0) return fail(-8, "\n[%s ERROR] in kvnSetScnBD(): %d [ CL No. %d ]\n", st);
  (start ? r->rngStS : r->rngEdS) = *e;
  return 0;
}
// A new range opened at p.
int openAt(Walk* w, const double* p, double t, int seg) {
  const int st = kvnExpScnRng(w->kind, w->cnt, w->rng, w->room);
  if (st != 0) return fail(-2, "\n[%s ERROR] in kvnExpScnRng(): %d [ CL No. %d ]\n", st);
  w->open = true;
  w->endSt = 0;
  w->begSeg = seg;
  return setEnd(w, last(w), true, p, t);
}
int endAt(Walk* w, const double* p, double t) { return setEnd(w, last(w), false, p, t); }
void close(Walk* w, bool atRunEnd) {
  w->open = false;
  w->endSt = atRunEnd ? 1 : -1;
}
// Sum of squared lengths along the scan points from point a (parameter
// pa) to point x (px): through the points of the whole parameters from
// the first at or above pa to the last at or below px. -1 for a point
// index outside the run.
int pathLen2(Walk* w, const double* a, double pa, const double* x, double px, double* sum) {
  const long k0 = static_cast<long>(std::ceil(pa)), k1 = static_cast<long>(std::floor(px));
  const double* prev = a;
  double s = 0.0;
  for (long k = k0; k <= k1; ++k) {
    const long idx = k - w->base;
    if (idx < 0 || idx >= w->numpt) {
      std::printf("\n[%s ERROR] Scan Points Point Refer Error: [ CL No. %d ]\n", kMe, NSkvnxCLNo);
      std::printf("\n[%s ERROR]     w->numpt:%d kR:%ld lR:%ld par:%lf tPar:%lf", kMe, w->numpt, k0,
                  k1, pa, px);
      return -1;
    }
    s += zqDist2(3, prev, pt(w, static_cast<int>(idx)));
    prev = pt(w, static_cast<int>(idx));
  }
  *sum = s + zqDist2(3, prev, x);
  return 0;
}
// Whether P or Q lies inside the shape (for a segment of coinciding
// points). -1 when the cylinder test fails.
int eitherInside(Walk* w, const double* P, const double* Q, bool* in, bool* qIn) {
  if (w->kind == NSkvncSphKind) {
    double d1 = 0, d2 = 0;
    const int st = kvnCalDist(w->dbg, w->kind, P, Q, w->cyl, w->sph, w->tol, &d1, &d2);
    if (st != 0) return fail(-9, "\n[%s ERROR] in kvnCalDist(): %d [ CL No. %d ]\n", st);
    *in = d1 < w->rad || d2 < w->rad;
    *qIn = d2 < w->rad;
    return 0;
  }
  int f1 = 0, f2 = 0;
  const int st =
      kvnCSCSub07(w->dbg, w->cyl->spntS, w->cyl->epntS, w->cyl->rad, P, Q, w->tol, &f1, &f2);
  if (st != 0) {
    if (NSkvnxDbgOff == 0) {
      std::printf("\n[%s ERROR] on kvnCSCSub07 status = %d [ CL No. %d ]\n", kMe, st, NSkvnxCLNo);
    }
    return -7;
  }
  *in = f1 == 1 || f2 == 1;
  *qIn = f2 == 1;
  return 0;
}

int coinciding(Walk* w, int i, const double* P, const double* Q) {
  const bool lastSeg = i == w->numpt - 2;
  bool in = false, qIn = false;
  if (w->open && lastSeg) {
    if (int st = eitherInside(w, P, Q, &in, &qIn); st != 0) return st;
    if (in) {
      if (int st = endAt(w, Q, par(w, i + 1)); st != 0) return st;
      close(w, true);
    }
  } else if (!w->open && i > 0 && *w->cnt > 0) {
    NSkvnfCLPtInf& e = last(w)->clpEdS;
    if (near(Q, e.pntS, w->tol)) {
      for (int k = 0; k < 3; ++k) e.pntS[k] = Q[k];
      e.par = par(w, i + 1);
      last(w)->rngEdS = e;
    }
  } else if (!w->open && i == 0) {
    if (int st = eitherInside(w, P, Q, &in, &qIn); st != 0) return st;
    if (in) {
      if (int st = openAt(w, P, w->pntParA[0], i); st != 0) return st;
      if (w->numpt == 2 && qIn) {
        if (int st = endAt(w, Q, w->pntParA[1]); st != 0) return st;
        close(w, true);
      }
    }
  }
  return 0;
}

// The segment's crossings (status st, n points X with segment parameters t).
int crossings(Walk* w, int i, const double* P, const double* Q, int st, int n, double (*X)[3],
              const double* t) {
  const bool first = i == 0, lastSeg = i == w->numpt - 2;
  const double pP = par(w, i), pQ = par(w, i + 1);
  auto parOf = [&](int k) { return pP + (pQ - pP) * t[k]; };
  if (st == 0) {
    w->open = false;
    return 0;
  }
  if (st == 1) {
    if (!w->open) {
      if (int r = openAt(w, P, pP, i); r != 0) return r;
    }
    if (int r = endAt(w, Q, pQ); r != 0) return r;
    if (lastSeg) w->endSt = 1;
    return 0;
  }
  if (st == 3) {
    if (!w->open) return 0;
    if (int r = endAt(w, X[0], parOf(0)); r != 0) return r;
    close(w, lastSeg);
    return 0;
  }
  if (n == 2) {
    if (w->open) {
      NSkvnfScnRng* r = last(w);
      const bool joins = zqDist2(3, X[0], r->clpStS.pntS) < w->tol2 ||
                         (w->endSt != 0 && zqDist2(3, X[0], r->clpEdS.pntS) < w->tol2);
      if (!joins) return 0;
      if (int e = endAt(w, X[1], parOf(1)); e != 0) return e;
      close(w, lastSeg);
      return 0;
    }
    if (int r = openAt(w, X[0], parOf(0), i); r != 0) return r;
    if (int r = endAt(w, X[1], parOf(1)); r != 0) return r;
    if (!(st == 4 && std::fabs(t[1] - 1.0) < 1.0e-4)) close(w, lastSeg);
    return 0;
  }
  const double* x = X[0];
  const double px = parOf(0);
  const bool atP = near(x, P, w->tol) && zqDist2(3, x, P) < zqDist2(3, x, Q);
  if (!first && !lastSeg) {
    if (!w->open) {
      NSkvnfScnRng* r = last(w);
      if (r != nullptr && near(r->clpEdS.pntS, x, w->tol) &&
          zqDist2(3, r->clpEdS.pntS, x) < w->tol2) {
        double s = 0.0;
        if (pathLen2(w, r->clpEdS.pntS, r->clpEdS.par, x, px, &s) != 0) return -11;
        if (s < w->tol2) {
          w->open = true;  // the run came back within tol: the same range goes on
          return 0;
        }
      }
      return openAt(w, x, px, i);
    }
    if (st == 4 && atP) return 0;
    if (int r = endAt(w, x, px); r != 0) return r;
    NSkvnfScnRng* r = last(w);
    if (st == 2) {
      if (zqDist2(3, r->clpStS.pntS, x) < w->tol2) {
        if (w->begSeg < 0) {
          std::printf("\n[%s ERROR] Start Point Set Error: [ CL No. %d ]\n", kMe, NSkvnxCLNo);
          return -10;
        }
        double s = 0.0;
        if (pathLen2(w, r->clpStS.pntS, r->clpStS.par, x, px, &s) != 0) return -11;
        if (std::fabs(s - zqDist2(3, r->clpStS.pntS, x)) > w->tol2) close(w, false);
      } else {
        close(w, false);
      }
    } else if (near(r->clpStS.pntS, r->clpEdS.pntS, w->tol)) {
      w->open = false;
    }
    return 0;
  }
  // First or last segment: the distances of the ends choose the stretch.
  double d1 = 0, d2 = 0;
  if (int r = kvnCalDist(w->dbg, w->kind, P, Q, w->cyl, w->sph, w->tol, &d1, &d2); r != 0) {
    return fail(-9, "\n[%s ERROR] in kvnCalDist(): %d [ CL No. %d ]\n", r);
  }
  const double* from = nullptr;
  const double* to = nullptr;
  double pf = 0, pt = 0;
  bool fin = false;
  auto stretch = [&](const double* a, double pa, const double* b, double pb, bool f) {
    from = a, pf = pa, to = b, pt = pb, fin = f;
  };
  if (first && st == 2 && d1 < w->rad && d2 < w->rad) {
    stretch(P, pP, Q, pQ, false);
  } else if (first && st == 2 && atP && d2 >= w->rad) {
    return 0;
  } else if (lastSeg && st == 4 && !w->open) {
    stretch(P, pP, Q, pQ, true);
  } else if (d1 >= w->tol || d2 >= w->tol) {
    if (d1 < d2 && (d2 != 1.0e9 || d1 < w->rad)) {
      NSkvnfScnRng* r = last(w);
      const bool keepOpen =
          atP && (!w->open || (r != nullptr && zqDist2(3, r->clpStS.pntS, x) < w->tol2));
      stretch(P, pP, x, px, !keepOpen);
    } else {
      stretch(x, px, Q, pQ, lastSeg);
    }
  } else {
    stretch(P, pP, Q, pQ, lastSeg);
  }
  if (!w->open) {
    if (int r = openAt(w, from, pf, i); r != 0) return r;
  }
  if (!(d2 >= w->rad && !fin)) {
    if (int r = endAt(w, to, pt); r != 0) return r;
  }
  if (fin) close(w, lastSeg);
  if (lastSeg) w->endSt = 1;
  return 0;
}

}  // namespace

namespace {

// Segment i of the run against the shape (box: its box, radius 1.5 r).
// 0, or the failure status.
int walkSegment(Walk* w, int i, const double* box) {
  const bool isCyl = w->kind == NSkvncCylKind;
  const bool dbg = w->dbg;
  char pre[64];  // set only for the snaps of a debugged walk
  pre[0] = '\0';
  if (dbg) trs::DbgPre(pre, kMe);
  const double* P = pt(w, i);
  const double* Q = pt(w, i + 1);
  if (dbg) {
    BdgSnpLinF("%s stedParA[] = %lf,%lf", pre, par(w, i), par(w, i + 1));
    BdgSnpLinF("%s (%3d)th - (%3d)th Point", pre, i, i + 1);
  }
  if (std::fabs(P[0] - Q[0]) < 1.0e-4 && std::fabs(P[1] - Q[1]) < 1.0e-4 &&
      std::fabs(P[2] - Q[2]) < 1.0e-4) {
    if (dbg) BdgSnpLinF("%s Equivalence Point-Pair", pre);
    return coinciding(w, i, P, Q);
  }
  // The segment's extent against the box: the smaller and the larger
  // coordinate as std::fmin and std::fmax take them (a NaN gives way to the
  // other), without a library call for every segment of every run.
  bool overlap = true;
  for (int k = 0; k < 3; ++k) {
    const double a = P[k], b = Q[k];
    const double lo = b < a || std::isnan(a) ? b : a, hi = b > a || std::isnan(a) ? b : a;
    overlap = overlap && lo <= box[2 * k + 1] && hi >= box[2 * k];
  }
  if (!overlap) {
    w->open = false;
    return 0;
  }
  int n = 0;
  double X[2][3] = {}, t[2] = {};
  const NSkvnfCylFig* cyl = w->cyl;
  const NSkvnfSphFig* sph = w->sph;
  int st = isCyl ? NSkvnXptCylln(cyl->spntS, cyl->epntS, cyl->rad, P, Q, 1.0e-4, &n, X, t)
                 : NSkvnXptSphln(sph->orgS, sph->rad, P, Q, 1.0e-4, &n, X, t);
  if (dbg) {
    BdgSnpLinF(isCyl ? "%s NSkvnXptCylln(): %d [ %d ]" : "%s NSkvnXptSphln(): %d [ %d ]", pre, st, n);
    for (int k = 0; k < n; ++k) {
      BdgSnpLinF("%s Cross Pt = %lf,%lf,%lf [ %lf ]", pre, X[k][0], X[k][1], X[k][2], t[k]);
    }
  }
  if (st < 0 || st > 4) {
    std::printf(isCyl ? "\n[%s ERROR] in NSkvnXptCylln(): %d [ CL No. %d ]\n"
                      : "\n[%s ERROR] in NSkvnXptSphln(): %d [ CL No. %d ]\n",
                kMe, st, NSkvnxCLNo);
    return isCyl ? -4 : -5;
  }
  if ((st == 2 || st == 3 || st == 4) && n != 1 && n != 2) {
    std::printf(
        "\n[%s ERROR] Cross Point Number Error [ Status: %d, Cross Pt: %d Ten ] [ CL No. %d ]\n",
        kMe, st, n, NSkvnxCLNo);
    return -6;
  }
  return crossings(w, i, P, Q, st, n, X, t);
}

// Coordinate of point i along the run's order (ascending).
double key(const Walk& w, const clp::RunOrder& o, int i) { return o.dir * pt(&w, i)[o.ax]; }

// The segments of a run ordered along an axis, found by position: only
// those whose extent along the axis meets the shape box's can cross the
// shape or lie in it. Before them, once the first segment has opened
// nothing, a segment can change nothing (it is outside the box, and no
// range is there to reach); after them, once no range is open, only a
// point within tol of the last range's clipped end could still move that
// end, and along the order the points only get farther from it. So the
// walk takes the first segment, those that meet the box along the axis,
// and those after while they can still reach the last range's end; what
// it finds is what the walk over every segment finds.
int walkOrdered(Walk* w, const double* box, const clp::RunOrder& o) {
  const int n = w->numpt;
  const double lo = box[2 * o.ax], hi = box[2 * o.ax + 1];
  const double klo = o.dir > 0 ? lo : -hi, khi = o.dir > 0 ? hi : -lo;
  // i0: the first segment whose end reaches klo; i1: the last whose start
  // lies at or below khi.
  int a = 1, b = n;  // first point j >= 1 with key >= klo (n: none)
  while (a < b) {
    const int m = a + (b - a) / 2;
    if (key(*w, o, m) >= klo) b = m; else a = m + 1;
  }
  const int i0 = a - 1;
  a = 0, b = n - 1;  // first point j in [0, n - 2] with key > khi (n - 1: none)
  while (a < b) {
    const int m = a + (b - a) / 2;
    if (key(*w, o, m) > khi) b = m; else a = m + 1;
  }
  const int i1 = a - 1;
  if (int st = walkSegment(w, 0, box); st != 0) return st;
  int i = !w->open && *w->cnt == 0 && i0 > 1 ? i0 : 1;
  for (; i <= n - 2; ++i) {
    if (i > i1 && !w->open) {
      if (*w->cnt == 0) break;
      const double* e = last(w)->clpEdS.pntS;
      if (o.dir * (pt(w, i + 1)[o.ax] - e[o.ax]) > w->tol) break;
    }
    if (int st = walkSegment(w, i, box); st != 0) return st;
  }
  return 0;
}

// The shape clip; a run ordered along an axis (order.ax >= 0) is walked
// by position outside debugging. The ranges lie in room when given.
int clipRun(BdgTrcGuard& bdg_trc, int numpt, const mch::PtRun* pntsA, const double* pntParA,
            int blk, int kind, const NSkvnfCylFig* cyl, const NSkvnfSphFig* sph, int* numRngP,
            NSkvnfScnRng** rngSPP, const clp::RunOrder& order, clp::Scratch* room = nullptr) {
  const bool dbg = trs::DbgOn(bdg_trc);
  char pre[64];  // set only for the snaps of a debugged clip
  pre[0] = '\0';
  if (dbg) trs::DbgPre(pre, kMe);
  if (pntsA == nullptr || pntParA == nullptr || numpt < 2 || numRngP == nullptr ||
      rngSPP == nullptr || (kind == NSkvncCylKind && cyl == nullptr) ||
      (kind == NSkvncSphKind && sph == nullptr) ||
      (kind != NSkvncCylKind && kind != NSkvncSphKind)) {
    std::printf("\n[%s ERROR] Input Parameter [ CL No. %d ]\n", kMe, NSkvnxCLNo);
    return -1;
  }
  *numRngP = 0;
  *rngSPP = nullptr;
  const bool isCyl = kind == NSkvncCylKind;
  const double rad = isCyl ? cyl->rad : sph->rad;
  double box[6];
  if (int st = clp::MakeShapeBox(kind, isCyl ? cyl->spntS : sph->orgS, isCyl ? cyl->epntS : nullptr,
                             1.5 * rad, box);
      st != 0) {
    std::printf("\n[%s ERROR] in NSkvnMakCSRng(): %d [ CL No. %d ]\n", kMe, st, NSkvnxCLNo);
    return -3;
  }
  const double dist = NSkvnxPrmSet.calCndSP != nullptr ? NSkvnxPrmSet.calCndSP->dist : 0.01;
  const double tol = std::fmin(dist, 0.05 * NSkvnxScnPth);
  Walk w{numpt, pntsA, pntParA, blk,       kind, isCyl ? 2 : 5, cyl,
         sph,   rad,   tol,     tol * tol, dbg,  numRngP,       rngSPP, room};
  w.base = static_cast<int>(pntParA[0]);
  if (dbg) BdgSnpLinF("%s pntParA = %lf, %lf", pre, pntParA[0], pntParA[1]);
  if (!dbg && numpt > 2 && order.ax >= 0 && order.ax <= 2 && (order.dir == 1 || order.dir == -1)) {
    if (int st = walkOrdered(&w, box, order); st != 0) return st;
  } else {
    for (int i = 0; i < numpt - 1; ++i) {
      if (int st = walkSegment(&w, i, box); st != 0) return st;
    }
  }
  if (dbg) BdgSnpLinF("<%s> Before Delete = %d", pre, *numRngP);
  if (*numRngP > 0 && kvnCSCSub06(numRngP, rngSPP, room != nullptr) != 0) {
    std::printf("\n[%s ERROR] in kvnExpScnRng(): %d [ CL No. %d ]\n", kMe, -1, NSkvnxCLNo);
    return -2;
  }
  if (dbg) {
    BdgSnpLinF("%s Clip Range = %d", pre, *numRngP);
    for (int i = 0; i < *numRngP; ++i) {
      const NSkvnfScnRng& r = (*rngSPP)[i];
      BdgSnpLinF("%s [%3d] %lf (%lf,%lf,%lf) - %lf (%lf,%lf,%lf)", pre, i, r.clpStS.par,
                 r.clpStS.pntS[0], r.clpStS.pntS[1], r.clpStS.pntS[2], r.clpEdS.par,
                 r.clpEdS.pntS[0], r.clpEdS.pntS[1], r.clpEdS.pntS[2]);
    }
    BdgSnpLinF("%s  Return Status: %d", pre, 0);
  }
  return 0;
}

}  // namespace

int NSkvnClpScnCS(int numpt, const double (*pntsA)[3], const double* pntParA, int blk, int kind,
                  const NSkvnfCylFig* cyl, const NSkvnfSphFig* sph, int* numRngP,
                  NSkvnfScnRng** rngSPP) {
  BDG_TRACE(78027, "NSkvnClpScnCS");
  const mch::PtRun run = mch::ArrayRun(numpt, pntsA, pntParA);
  return clipRun(bdg_trc, numpt, pntsA != nullptr ? &run : nullptr, pntParA, blk, kind, cyl, sph,
                 numRngP, rngSPP, clp::RunOrder{});
}

namespace clp {

RunOrder OrderOf(int np, const double (*pts)[3], int ax) {
  if (pts == nullptr || np < 2 || ax < 0 || ax > 2) return RunOrder{};
  bool up = true, down = true;
  for (int i = 1; i < np && (up || down); ++i) {
    up = up && pts[i][ax] >= pts[i - 1][ax];
    down = down && pts[i][ax] <= pts[i - 1][ax];
  }
  return up ? RunOrder{ax, 1} : down ? RunOrder{ax, -1} : RunOrder{};
}

int ClpScnCS(int numpt, const double (*pntsA)[3], const double* pntParA, int blk, int kind,
             const NSkvnfCylFig* cyl, const NSkvnfSphFig* sph, int* numRngP,
             NSkvnfScnRng** rngSPP, const RunOrder& order) {
  BDG_TRACE(78027, "NSkvnClpScnCS");
  const mch::PtRun run = mch::ArrayRun(numpt, pntsA, pntParA);
  return clipRun(bdg_trc, numpt, pntsA != nullptr ? &run : nullptr, pntParA, blk, kind, cyl, sph,
                 numRngP, rngSPP, order);
}

int ClpScnCS(const mch::PtRun& run, int blk, int kind, const NSkvnfCylFig* cyl,
             const NSkvnfSphFig* sph, int* numRngP, NSkvnfScnRng** rngSPP, const RunOrder& order,
             Scratch* room) {
  BDG_TRACE(78027, "NSkvnClpScnCS");
  return clipRun(bdg_trc, run.np, &run, run.par, blk, kind, cyl, sph, numRngP, rngSPP, order,
                 room);
}

}  // namespace clp
