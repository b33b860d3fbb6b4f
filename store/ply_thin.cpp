// Thinning of polylines: as few points as the chord tolerance allows while
// the spacing of kept points stays within the pitch bounds. The passes work
// on an array of pointers to the points in thinning order and produce the
// kept positions in increasing order.
#include <cstdint>

#include "base/bdg.h"
#include "base/bm.h"
#include "run/nskvn_run.h"
#include "store/nsplb.h"
#include "store/ply_internal.h"

namespace {

constexpr double kPchOff = 1e-14;  // a pitch bound not above this is off

// Pitch and chord tests of one thinning: in space (plane -1) or in a plane.
struct ThnTests {
  int plane;
  const NSplbfPlyLPnt* const* pntA;
  double minPch, maxPch;
  int pch(int i, int j) const {
    return plane < 0 ? scnChkThnPch(pntA, i, j, minPch, maxPch)
                     : scnChkThnPch2(pntA, i, j, minPch, maxPch);
  }
  ScnChordRun chord;  // the chord test at the thinning tolerance
  int tol(int i, int j) { return chord.Test(i, j); }
};

}  // namespace

bool NSplbPchBad(double minPch, double maxPch) {
  return minPch > kPchOff && maxPch > kPchOff && maxPch < 2.0 * minPch;
}

int NSplbThnFst(int plane, int n, const NSplbfPlyLPnt* const* pntA, double thinTol, double minPch,
                double maxPch, std::int32_t uid, int* cntP, int** posAP) {
  *cntP = 0;
  *posAP = nullptr;
  if (NSplbPchBad(minPch, maxPch)) return -1;
  int* pos = static_cast<int*>(BmAllocAry(uid, n > 0 ? n : 1, sizeof(int)));
  if (pos == nullptr) return -2;
  ThnTests t{plane, pntA, minPch, maxPch, ScnChordRun(plane, pntA, thinTol)};
  const bool snap = BdgCallerSnaps();
  int flag = 0, c = 0;
  pos[c++] = 0;
  int b = 0, s = -1;  // the base and the last position skipped as too close
  if (snap) BdgSnpLin("\t### Start Point OK");
  for (int o = 1; o < n;) {
    bool kept = false;
    int r = t.pch(b, o);
    if (r == 1) {
      if (snap) BdgSnpLin("\t### Min");
      s = o;
    } else if (r == 2) {
      if (o - 1 == s) {
        if (snap) BdgSnpLin("\t### Max 1");
        flag = 1;
        pos[c++] = b = o;
        kept = true;
      } else if (o - 1 != b) {
        if (snap) BdgSnpLin("\t### Max 2");
        pos[c++] = b = o - 1;
        continue;  // examine o again from the new base
      } else {
        if (snap) BdgSnpLin("\t### Max 3");
        pos[c++] = b = o;
        kept = true;
      }
    } else if (o - 1 != b && t.tol(b, o) != 0) {
      if (snap) BdgSnpLin("\t### Tol NG");
      if (o - 1 == s) {
        flag = 1;
        pos[c++] = b = o;
        kept = true;
      } else {
        pos[c++] = b = o - 1;
        continue;
      }
    } else if (snap) {
      BdgSnpLin("\t### Tol OK");
    }
    if (o == n - 1 && !kept) {
      if (snap) BdgSnpLin("\t### End Point OK");
      pos[c++] = o;
    }
    ++o;
  }
  *cntP = c;
  *posAP = pos;
  return flag;
}

int NSplbThnPly01(int n, const NSplbfPlyLPnt* const* pntA, double thinTol, double angTol,
                  double minPch, double maxPch, int* cntP, int** posAP) {
  BDG_TRACE(NSPLB_ID_ThnPly01, "NSplbThnPly01");
  (void)angTol;
  if (bdg_trc.snapping()) BdgSnpVal("\tthinTol =", "%lf", thinTol);
  return NSplbThnFst(-1, n, pntA, thinTol, minPch, maxPch, NSPLB_ID_ThnPly01, cntP, posAP);
}

int NSplbThnPly02(const NSplbfPlyLPnt* const* pntA, int* cntP, int* posA, double minPch,
                  double maxPch) {
  BDG_TRACE(NSPLB_ID_ThnPly02, "NSplbThnPly02");
  int c = *cntP;
  if (c < 4) return 0;
  if (NSplbPchBad(minPch, maxPch)) return -1;
  const int z = posA[c - 1], k = posA[c - 2], e = posA[c - 3];
  const bool snap = bdg_trc.snapping();
  if (snap) {
    BdgSnpVal("\tchkPos =", "%d", k);
    BdgSnpVal("\tePos =", "%d", e);
  }
  for (int i = k; i > e; --i) {
    if (scnChkThnPch(pntA, i, z, minPch, maxPch) == 1) continue;
    if (snap) BdgSnpVal("\ti =", "%d", i);
    if (scnChkThnPch(pntA, i, e, minPch, maxPch) == 1) {
      posA[c - 2] = z;
      *cntP = c - 1;
      if (snap) BdgSnpVal("\tdelFlg =", "%d", 1);
      return 1;
    }
    if (snap) BdgSnpVal("\t補正OK i =", "%d", i);
    posA[c - 2] = i;
    return 0;
  }
  return 0;
}

int NSplbThnDrv(int plane, int numPlyPnt, const NSplbfPlyLPnt* plyPntSP, int dir,
                const NSkvnfCalCnd* calCnd, std::int32_t uidRes, std::int32_t uidLst,
                int* numThnPntP, NSplbfPlyLPnt** thnPntSPP) {
  *numThnPntP = 0;
  *thnPntSPP = nullptr;
  if (numPlyPnt < 2 || plyPntSP == nullptr || calCnd == nullptr) return -1;
  const int n = numPlyPnt;
  auto** ptr = static_cast<const NSplbfPlyLPnt**>(BmAllocAry(uidRes, n, sizeof(void*)));
  if (ptr == nullptr) return -2;
  for (int i = 0; i < n; ++i) ptr[i] = &plyPntSP[dir == 0 ? i : n - 1 - i];
  const double thinTol = calCnd->tol / 2.0;
  int cnt = 0, *pos = nullptr, warn = 0;
  int rc =
      NSplbThnFst(plane, n, ptr, thinTol, calCnd->lineMin, calCnd->lineMax, uidLst, &cnt, &pos);
  if (rc < 0) {
    BmFreeArea(ptr);
    return -3;
  }
  warn |= rc;
  rc = NSplbThnPly02(ptr, &cnt, pos, calCnd->lineMin, calCnd->lineMax);
  if (rc < 0) {
    BmFreeArea(ptr);
    BmFreeArea(pos);
    return -4;
  }
  warn |= rc;
  auto* res = static_cast<NSplbfPlyLPnt*>(BmAllocAry(uidRes, cnt, sizeof(NSplbfPlyLPnt)));
  if (res == nullptr) {
    BmFreeArea(ptr);
    BmFreeArea(pos);
    return -5;
  }
  for (int i = 0; i < cnt; ++i) res[i] = *ptr[pos[dir == 0 ? i : cnt - 1 - i]];
  *numThnPntP = cnt;
  *thnPntSPP = res;
  if (BmFreeArea(ptr) != 0) return -6;
  if (BmFreeArea(pos) != 0) return -7;
  return warn;
}

int NSplbThnPlyL(int numPlyPnt, const NSplbfPlyLPnt* plyPntSP, int dir, const NSkvnfCalCnd* calCnd,
                 int* numThnPntP, NSplbfPlyLPnt** thnPntSPP) {
  BDG_TRACE(NSPLB_ID_ThnPlyL, "NSplbThnPlyL");
  const bool snap = bdg_trc.snapping();
  if (snap) {
    BdgSnpVal("\tnumPlyPnt =", "%d", numPlyPnt);
    BdgSnpVal("\tdir =", "%d", dir);
    if (calCnd != nullptr) {
      BdgSnpVal("\tcutTol =", "%lf", calCnd->tol);
      BdgSnpVal("\tminPch =", "%lf", calCnd->lineMin);
      BdgSnpVal("\tmanPch =", "%lf", calCnd->lineMax);
    }
  }
  int rc = NSplbThnDrv(-1, numPlyPnt, plyPntSP, dir, calCnd, NSPLB_ID_ThnPlyL, NSPLB_ID_ThnPly01,
                       numThnPntP, thnPntSPP);
  if (snap) {
    BdgSnpVal("\t*numThnPntP =", "%d", *numThnPntP);
    BdgSnpVal("\tstatus =", "%d", rc);
  }
  return rc;
}
