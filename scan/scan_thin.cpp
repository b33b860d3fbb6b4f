// Thinning of scan polylines, element paths and cut lines (the chord and
// pitch tests they use are the store's).
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "base/bdg.h"
#include "base/bm.h"
#include "base/bm_area_set.h"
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

}  // namespace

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
