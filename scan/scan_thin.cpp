// Thinning of scan polylines, element paths and cut lines, and the chord
// and pitch tests that every thinning pass uses (the store's too).
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "base/bdg.h"
#include "base/bm.h"
#include "base/bm_area_set.h"
#include "common/nscmn.h"
#include "run/nskvn_run.h"
#include "scan/nsscn.h"
#include "scan/thin_internal.h"
#include "store/nsplb.h"

namespace {

constexpr std::int32_t kIdThnPlyL = 76590;
constexpr std::int32_t kIdThnPly01 = 76591;
constexpr std::int32_t kIdThnP2D00 = 76422;
constexpr std::int32_t kIdThnP2D01 = 76423;
constexpr std::int32_t kIdThnPly02 = 80310;
constexpr std::int32_t kIdThnBPly = 80311;

constexpr double kPchOff = 1e-14;

double dist3(const NSplbfPlyLPnt* a, const NSplbfPlyLPnt* b) {
  double dx = b->cpntA[0] - a->cpntA[0], dy = b->cpntA[1] - a->cpntA[1],
         dz = b->cpntA[2] - a->cpntA[2];
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

int thnFail(int status, const char* cause) {
  std::printf("\n### NSscnThnPlyL ERROR(%d): %s\n", status, cause);
  return BdgFail(status);
}

int thnFailFn(int status, const char* fn, int rc) {
  std::printf("\n### NSscnThnPlyL ERROR(%d): %s Function = %d\n", status, fn, rc);
  return BdgFail(status);
}

// Whether a point p is off the chord from a along unit d of length l by
// more than tol (3D: across or beyond an end; 2D: the same in a plane).
bool thnOff3(const double* p, const double* a, const double* d, double l, double tol) {
  double w[3] = {p[0] - a[0], p[1] - a[1], p[2] - a[2]};
  double s = w[0] * d[0] + w[1] * d[1] + w[2] * d[2];
  double cx = w[1] * d[2] - w[2] * d[1], cy = w[2] * d[0] - w[0] * d[2],
         cz = w[0] * d[1] - w[1] * d[0];
  double h2 = cx * cx + cy * cy + cz * cz;
  double h = h2 < 1e-14 ? 0.0 : std::sqrt(h2);
  return s <= -tol || s >= l + tol || h > tol;
}

bool thnOff2(const double* p, const double* a, const double* d, double l, double tol) {
  double wu = p[0] - a[0], wv = p[1] - a[1];
  double s = wu * d[0] + wv * d[1];
  double c = wu * d[1] - wv * d[0];
  return s <= -tol || s >= l + tol || c * c > tol * tol;
}

}  // namespace

int scnChkThnTol(const NSplbfPlyLPnt* const* pntA, double tol, double, int i, int j) {
  const int lo = i < j ? i : j, hi = i < j ? j : i;
  const double* a = pntA[lo]->cpntA;
  const double* b = pntA[hi]->cpntA;
  double d[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
  const double l2 = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
  if (l2 < 1e-14) {
    // The chord is a point (a line that comes back to where it was): the
    // points between may go only when they lie within tol of it, or the
    // far end of an out-and-back stretch would be thinned away.
    for (int k = lo + 1; k < hi; ++k) {
      const double* p = pntA[k]->cpntA;
      const double w[3] = {p[0] - a[0], p[1] - a[1], p[2] - a[2]};
      if (w[0] * w[0] + w[1] * w[1] + w[2] * w[2] > tol * tol) return 1;
    }
    return 0;
  }
  const double l = std::sqrt(l2);
  for (double& x : d) x /= l;
  for (int k = lo + 1; k < hi; ++k) {
    if (thnOff3(pntA[k]->cpntA, a, d, l, tol)) return 1;
  }
  return 0;
}

int scnChkThnTol2(int plane, const NSplbfPlyLPnt* const* pntA, double tol, double, int i, int j) {
  const int lo = i < j ? i : j, hi = i < j ? j : i;
  const int ax = plane == 1 ? 1 : 0;  // the horizontal coordinate of the plane
  const double* a = pntA[lo]->cpntA;
  const double* b = pntA[hi]->cpntA;
  double du = b[ax] - a[ax], dv = b[2] - a[2];
  const double l2 = du * du + dv * dv;
  if (l2 < 1e-14) {
    for (int k = lo + 1; k < hi; ++k) {
      const double* p = pntA[k]->cpntA;
      const double wu = p[ax] - a[ax], wv = p[2] - a[2];
      if (wu * wu + wv * wv > tol * tol) return 1;
    }
    return 0;
  }
  const double l = std::sqrt(l2);
  du /= l;
  dv /= l;
  const double a2[2] = {a[ax], a[2]}, d2[2] = {du, dv};
  for (int k = lo + 1; k < hi; ++k) {
    const double* p = pntA[k]->cpntA;
    const double p2[2] = {p[ax], p[2]};
    if (thnOff2(p2, a2, d2, l, tol)) return 1;
  }
  return 0;
}

void ScnChordRun::offset(int k, const double* a, double* w) const {
  const double* p = pntA_[k]->cpntA;
  if (plane_ < 0) {
    for (int c = 0; c < 3; ++c) w[c] = p[c] - a[c];
  } else {
    w[0] = p[plane_ == 1 ? 1 : 0] - a[0];
    w[1] = p[2] - a[1];
    w[2] = 0.0;
  }
}

int ScnChordRun::fails(int k, const double* a, const double* d, double l) const {
  const double* p = pntA_[k]->cpntA;
  if (plane_ < 0) return thnOff3(p, a, d, l, tol_) ? 1 : 0;
  const double p2[2] = {p[plane_ == 1 ? 1 : 0], p[2]};
  return thnOff2(p2, a, d, l, tol_) ? 1 : 0;
}

void ScnChordRun::take(int k, const double* a) {
  double w[3];
  offset(k, a, w);
  const double s = w[0] * ref_[0] + w[1] * ref_[1] + w[2] * ref_[2];
  const double cx = w[1] * ref_[2] - w[2] * ref_[1], cy = w[2] * ref_[0] - w[0] * ref_[2],
               cz = w[0] * ref_[1] - w[1] * ref_[0];
  const double h2 = cx * cx + cy * cy + cz * cz;
  const double w2 = w[0] * w[0] + w[1] * w[1] + w[2] * w[2];
  if (k == base_ + 1) {
    sMin_ = sMax_ = s;
    hMax_ = h2;
    wMax_ = w2;
  } else {
    if (s < sMin_) sMin_ = s;
    if (s > sMax_) sMax_ = s;
    if (h2 > hMax_) hMax_ = h2;
    if (w2 > wMax_) wMax_ = w2;
  }
  last_ = k;
}

int ScnChordRun::Test(int i, int j) {
  if (i >= j) {
    return plane_ < 0 ? scnChkThnTol(pntA_, tol_, 0.0, i, j)
                      : scnChkThnTol2(plane_, pntA_, tol_, 0.0, i, j);
  }
  if (i != base_) {
    base_ = i;
    last_ = -1;
  }
  const double* pa = pntA_[i]->cpntA;
  const double* pb = pntA_[j]->cpntA;
  double a[3], d[3];
  double l2 = 0.0;
  if (plane_ < 0) {
    for (int c = 0; c < 3; ++c) a[c] = pa[c];
    d[0] = pb[0] - a[0];
    d[1] = pb[1] - a[1];
    d[2] = pb[2] - a[2];
    l2 = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
  } else {
    const int ax = plane_ == 1 ? 1 : 0;
    a[0] = pa[ax];
    a[1] = pa[2];
    a[2] = 0.0;
    d[0] = pb[ax] - a[0];
    d[1] = pb[2] - a[1];
    d[2] = 0.0;
    l2 = d[0] * d[0] + d[1] * d[1];
  }
  if (l2 < 1e-14) {
    // A chord that is a point: the plain walk decides.
    return plane_ < 0 ? scnChkThnTol(pntA_, tol_, 0.0, i, j)
                      : scnChkThnTol2(plane_, pntA_, tol_, 0.0, i, j);
  }
  const double l = std::sqrt(l2);
  for (int c = 0; c < dims(); ++c) d[c] /= l;
  bool bound = false;
  if (last_ > i && last_ < j) {
    const double dd = std::sqrt((d[0] - ref_[0]) * (d[0] - ref_[0]) +
                                (d[1] - ref_[1]) * (d[1] - ref_[1]) +
                                (d[2] - ref_[2]) * (d[2] - ref_[2]));
    const double w = std::sqrt(wMax_);
    const double turn = w * dd;
    // Every coordinate met is within aMax_ + w (the group) or aMax_ + l.
    const double margin = 1e-9 * (1.0 + aMax_ + w + l);
    bound = std::sqrt(hMax_) + turn <= tol_ - margin && sMin_ - turn >= -tol_ + margin &&
            sMax_ + turn <= l + tol_ - margin;
  }
  if (bound) {
    for (int k = last_ + 1; k < j; ++k) {
      if (fails(k, a, d, l) != 0) return 1;
      take(k, a);
    }
    return 0;
  }
  // The whole walk; the group is taken again along this chord.
  for (int c = 0; c < 3; ++c) ref_[c] = d[c];
  aMax_ = std::fabs(pa[0]);
  if (std::fabs(pa[1]) > aMax_) aMax_ = std::fabs(pa[1]);
  if (std::fabs(pa[2]) > aMax_) aMax_ = std::fabs(pa[2]);
  last_ = -1;
  for (int k = i + 1; k < j; ++k) {
    if (fails(k, a, d, l) != 0) {
      last_ = -1;
      return 1;
    }
    take(k, a);
  }
  return 0;
}

int scnChkThnPch(const NSplbfPlyLPnt* const* pntA, int i, int j, double minPch, double maxPch) {
  const double d = dist3(pntA[i], pntA[j]);
  if (minPch > kPchOff && d < minPch) return 1;
  if (maxPch > kPchOff && d > maxPch) return 2;
  return 0;
}

int scnChkThnPch2(const NSplbfPlyLPnt* const* pntA, int i, int j, double minPch, double maxPch) {
  const double* a = pntA[i]->cpntA;
  const double* b = pntA[j]->cpntA;
  double dx = b[0] - a[0], dy = b[1] - a[1], dz = b[2] - a[2];
  const double d2 = dx * dx + dy * dy + dz * dz;
  if (minPch > kPchOff && d2 < minPch * minPch) return 1;
  if (maxPch > kPchOff && d2 > maxPch * maxPch) return 2;
  return 0;
}

int NSscnThnPly01(int n, const NSplbfPlyLPnt* const* pntA, double thinTol, double angTol,
                  double minPch, double maxPch, int* cntP, int** posAP) {
  BDG_TRACE(kIdThnPly01, "NSscnThnPly01");
  (void)angTol;
  *cntP = 0;
  *posAP = nullptr;
  if (NSplbPchBad(minPch, maxPch)) return -1;
  int* pos = static_cast<int*>(BmAllocAry(kIdThnPly01, n > 0 ? n : 1, sizeof(int)));
  if (pos == nullptr) return -2;
  auto pch = [&](int i, int j) { return scnChkThnPch(pntA, i, j, minPch, maxPch); };
  auto d = [&](int i, int j) { return dist3(pntA[i], pntA[j]); };
  ScnChordRun chord(-1, pntA, thinTol);
  int flag = 0, c = 0;
  pos[c++] = 0;
  int b = 0, s = -1;
  bool farSeen = false;  // a position not closer than minPch met since the base
  auto base = [&](int at) {
    pos[c++] = b = at;
    farSeen = false;
  };
  for (int o = 1; o < n;) {
    bool kept = false;
    int r = pch(b, o);
    if (r == 1 && farSeen) r = 0;  // close positions now go to the chord test
    if (r != 1) farSeen = true;
    if (r == 1) {
      s = o;
    } else if (r == 2) {
      if (o - 1 == s) {
        flag = 1;
        if (b != 0 && d(s, o) > d(b - 1, b)) pos[c - 1] = s;
        base(o);
        kept = true;
      } else if (o - 1 != b) {
        base(o - 1);
        continue;
      } else {
        base(o);
        kept = true;
      }
    } else if (o - 1 != b && chord.Test(b, o) != 0) {
      if (o - 1 == s) {
        flag = 1;
        if (b == 0 || pch(s, o) == 1 || d(s, o) <= d(b - 1, b)) {
          base(o);
          kept = true;
        } else {
          pos[c - 1] = b = s;
          farSeen = false;
          continue;
        }
      } else {
        base(o - 1);
        continue;
      }
    }
    if (o == n - 1 && !kept) pos[c++] = o;
    ++o;
  }
  *cntP = c;
  *posAP = pos;
  return flag;
}

int NSscnThnPly02(const NSplbfPlyLPnt* const* pntA, int* cntP, int* posA, double minPch,
                  double maxPch) {
  BDG_TRACE(kIdThnPly02, "NSscnThnPly02");
  const int c = *cntP;
  if (c < 3) return 0;
  if (NSplbPchBad(minPch, maxPch)) return -1;
  const int z = posA[c - 1], k = posA[c - 2], e = posA[c - 3];
  for (int i = k; i > e; --i) {
    if (scnChkThnPch(pntA, i, z, minPch, maxPch) == 1) {
      if (i != e + 1) continue;
    } else if (scnChkThnPch(pntA, i, e, minPch, maxPch) != 1) {
      posA[c - 2] = i;
      return 0;
    }
    posA[c - 2] = z;
    *cntP = c - 1;
    return 1;
  }
  return 0;
}

int NSscnThnPlyL(int numPlyPnt, const NSplbfPlyLPnt* plyPntSP, int dir, const NSkvnfCalCnd* calCnd,
                 int* numThnPntP, NSplbfPlyLPnt** thnPntSPP) {
  BDG_TRACE(kIdThnPlyL, "NSscnThnPlyL");
  (void)dir;
  *numThnPntP = 0;
  *thnPntSPP = nullptr;
  const int n = numPlyPnt;
  if (n < 2 || plyPntSP == nullptr || calCnd == nullptr) return thnFail(-1, "numPlyPnt = 0 or 1");
  const double thinTol = calCnd->tol / 2.0, ang = calCnd->ang;
  const double minPch = calCnd->lineMin, maxPch = calCnd->lineMax;

  // The work arrays and each run's kept positions, released on every way
  // out.
  BmAreaSet work(kIdThnPlyL);
  auto** ptr = work.Take<const NSplbfPlyLPnt*>(n);
  if (ptr == nullptr) return thnFail(-2, "Memory Alloc");
  int* all = work.Take<int>(n);
  if (all == nullptr) return thnFail(-3, "Memory Alloc");
  auto** ptr2 = work.Take<const NSplbfPlyLPnt*>(n);
  if (ptr2 == nullptr) return thnFail(-4, "Memory Alloc");
  for (int i = 0; i < n; ++i) ptr[i] = &plyPntSP[i];

  // First stage: run by run, runs ending at concave points.
  int na = 0, warn = 0;
  for (int st = 0; st < n;) {
    int ed = st + 1;
    while (ed < n - 1 && plyPntSP[ed].ccvflg != 1) ++ed;
    if (ed > n - 1) ed = n - 1;
    const int h = ed - st + 1;
    int cnt = 0, *pos = nullptr;
    if (h >= 3) {
      int rc = NSplbThnPly01(h, ptr + st, thinTol, ang, minPch, maxPch, &cnt, &pos);
      work.Keep(pos);
      if (rc < 0) return thnFailFn(-6, "NSplbThnPly01", rc);
      warn |= rc;
      rc = NSscnThnPly02(ptr + st, &cnt, pos, minPch, maxPch);
      if (rc < 0) return thnFailFn(-7, "NSscnThnPly02", rc);
      warn |= rc;
    } else {
      pos = work.Take<int>(h);
      if (pos == nullptr) return thnFail(-5, "Memory Alloc");
      for (int k = 0; k < h; ++k) pos[k] = k;
      cnt = h;
    }
    int k0 = 0;
    if (st > 0 && na > 1) {
      const double* a = plyPntSP[all[na - 1]].cpntA;
      const double* b = plyPntSP[st + pos[0]].cpntA;
      double dx = a[0] - b[0], dy = a[1] - b[1], dz = a[2] - b[2];
      if (dx * dx + dy * dy + dz * dz < 1e-6) {
        all[na - 1] = st + pos[0];
        k0 = 1;
      }
    }
    for (int k = k0; k < cnt; ++k) all[na++] = st + pos[k];
    if (work.Free(pos) != 0) return thnFail(-8, "Memory Free");
    st = ed + 1;
  }
  if (na < 2) return thnFail(-9, "numPlyPnt = 0 or 1");

  // Second stage over the kept points as a whole.
  for (int k = 0; k < na; ++k) ptr2[k] = &plyPntSP[all[k]];
  int cnt = 0, *pos = nullptr;
  int rc = NSscnThnPly01(na, ptr2, thinTol, ang, minPch, maxPch, &cnt, &pos);
  work.Keep(pos);
  if (rc < 0) return thnFailFn(-14, "NSscnThnPly01", rc);
  warn |= rc;
  rc = NSscnThnPly02(ptr2, &cnt, pos, minPch, maxPch);
  if (rc < 0) return thnFailFn(-15, "NSscnThnPly02", rc);
  warn |= rc;
  auto* res = static_cast<NSplbfPlyLPnt*>(BmAllocAry(kIdThnPlyL, cnt, sizeof(NSplbfPlyLPnt)));
  if (res == nullptr) return thnFail(-16, "Memory Alloc");
  for (int k = 0; k < cnt; ++k) res[k] = *ptr2[pos[k]];
  *numThnPntP = cnt;
  *thnPntSPP = res;
  const int f1 = work.Free(pos), f2 = work.Free(ptr), f3 = work.Free(all), f4 = work.Free(ptr2);
  if (f1 != 0) return thnFail(-10, "Memory Free");
  if (f2 != 0 || f3 != 0) return thnFail(-12, "Memory Free");
  if (f4 != 0) return thnFail(-17, "Memory Free");
  return warn;
}

int NSscnThnBPly(void* pthP) {
  BDG_TRACE(kIdThnBPly, "NSscnThnBPly");
  auto* rec = static_cast<NSplbfIofPly*>(pthP);
  if (rec == nullptr || rec->numPnt <= 1 || rec->pntsSP == nullptr) return 0;
  const bool snap = bdg_trc.snapping();
  if (snap) {
    BdgSnpLin("IN Points");
    NScmnDbgPutPly(rec->numPnt, rec->pntsSP, 8);
  }
  const NSkvnfCalCnd* cal = NSkvnxPrmSet.calCndSP;
  int num = 0;
  NSplbfPlyLPnt* thn = nullptr;
  if (cal == nullptr || NSscnThnPlyL(rec->numPnt, rec->pntsSP, 0, cal, &num, &thn) < 0) {
    std::printf("\n### NSscnThnBPly ERROR(%d): Path Points Thin Out\n", -1);
    return BdgFail(-1);
  }
  // The thinned points are collapsed before the old array is released, so
  // that a failure leaves the record with its own points.
  int rc = NSplbDlpPlyL(&num, thn, 2.0 * cal->tol);
  if (rc != 0) {
    BmFreeArea(thn);
    std::printf("\n### NSscnThnBPly ERROR(%d): NSplbDlpPlyL=%d\n", -5, rc);
    return BdgFail(-5);
  }
  NSplbfPlyLPnt* old = rec->pntsSP;
  rec->numPnt = num;
  rec->pntsSP = thn;
  if (BmFreeArea(old) != 0) {
    std::printf("\n### NSscnThnBPly ERROR(%d): Memory Free\n", -4);
    return BdgFail(-4);
  }
  if (snap) {
    BdgSnpLin("OUT Points");
    NScmnDbgPutPly(rec->numPnt, rec->pntsSP, 8);
  }
  return 0;
}

int NSscnThnP2D01(int plane, int n, const NSplbfPlyLPnt* const* pntA, double thinTol, double angTol,
                  double minPch, double maxPch, int* cntP, int** posAP) {
  BDG_TRACE(kIdThnP2D01, "NSscnThnP2D01");
  (void)angTol;
  return NSplbThnFst(plane, n, pntA, thinTol, minPch, maxPch, kIdThnP2D01, cntP, posAP);
}

int NSscnThnP2D00(int plane, int n, const NSplbfPlyLPnt* plyPntSP, int dir,
                  const NSkvnfCalCnd* calCnd, int* numThnPntP, NSplbfPlyLPnt** thnPntSPP) {
  BDG_TRACE(kIdThnP2D00, "NSscnThnP2D00");
  return NSplbThnDrv(plane, n, plyPntSP, dir, calCnd, kIdThnP2D00, kIdThnP2D01, numThnPntP,
                     thnPntSPP);
}
