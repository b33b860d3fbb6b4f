// Corrections of a cut: the scan range of the uncut region it may cross, and
// the removal of points that leave its course.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "machining/clmake/clm_common_internal.h"
#include "machining/clmake/nskvn_clm.h"
#include "machining/clmake/nskvn_clm_internal.h"
#include "machining/offset/nskvn_ofs.h"
#include "run/nskvn_run.h"

int NSkvnCrsChk00(const NSkvnfUnCutRegion* ucr, const NSkvnfCutPln* pln, const NSkvnfCutPos* cut,
                  std::int32_t* scnRng) {
  BDG_TRACE(BDG_ID_NSkvnCrsChk00, "NSkvnCrsChk00");
  const char* me = "NSkvnCrsChk00";
  if (ucr == nullptr || pln == nullptr || cut == nullptr || scnRng == nullptr) {
    std::printf("\n[%s ERROR] Input Parameter\n", me);
    return BdgFail(-1);
  }
  std::int32_t a[4], b[4];
  int st = NSkvnGetRefSA(ucr, cut->stPntS.pntS, clm::Tol(), a);
  if (st == 0) st = NSkvnGetRefSA(ucr, cut->edPntS.pntS, clm::Tol(), b);
  if (st != 0) {
    std::printf("\n[%s ERROR] on NSkvnGetRefSA(): %d\n", me, st);
    return BdgFail(-5);
  }
  scnRng[0] = std::min(a[0], b[0]);
  scnRng[1] = std::max(a[1], b[1]);
  scnRng[2] = std::min(a[2], b[2]);
  scnRng[3] = std::max(a[3], b[3]);
  return 0;
}

namespace {

constexpr std::int32_t kMark = -1000000000;  // removal mark of a point-line point
constexpr int kSaveMax = 5;

// The points of the cut, either kind.
struct CutPts {
  int kind;
  int n;
  NSkvnfPntsLin* line;
  NSkvnfDivPnt* crs;
  const double* at(int i) const { return kind == 2 ? line->pntsSP[i] : crs[i].pntS; }
};

// A removal kept so that it can be given back.
struct Saved {
  int pos;
  int flag;
};

// Marks the point at pos removed, saving its flag first when save is set.
int kvnHCLSub00(const CutPts& p, int pos, bool save, int* saveNum, Saved* saveA) {
  if (saveA == nullptr || saveNum == nullptr) return -1;
  if (pos < 0 || pos >= p.n) return -2;
  if (p.kind == 2 && (p.line == nullptr || p.line->flgP == nullptr)) return -3;
  if (p.kind == 4 && p.crs == nullptr) return -4;
  if (save && *saveNum < kSaveMax) {
    saveA[*saveNum] = Saved{pos, p.kind == 2 ? p.line->flgP[pos] : p.crs[pos].useFlg};
    ++*saveNum;
  }
  if (p.kind == 2) {
    p.line->flgP[pos] = kMark;
  } else {
    p.crs[pos].useFlg = 0;
  }
  return 0;
}

// Gives the saved flags back.
void restore(const CutPts& p, int* saveNum, const Saved* saveA) {
  for (int i = 0; i < *saveNum; ++i) {
    if (p.kind == 2) {
      p.line->flgP[saveA[i].pos] = saveA[i].flag;
    } else {
      p.crs[saveA[i].pos].useFlg = static_cast<std::uint8_t>(saveA[i].flag);
    }
  }
  *saveNum = 0;
}

// Re-base: the current base is the culprit. It is marked removed (unless it
// is still the given point), the saved points get their flags back and the
// point after it becomes the base.
int kvnHCLSub01(const CutPts& p, bool accepted, double* base, int* basPos, int* rebase,
                int* saveNum, Saved* saveA) {
  if (*basPos + 1 >= p.n) return -2;
  if (accepted && *basPos >= 0) {
    int dummy = 0;
    Saved s[1];
    if (kvnHCLSub00(p, *basPos, false, &dummy, s) != 0) return -3;
  }
  restore(p, saveNum, saveA);
  *basPos += 1;
  std::memcpy(base, p.at(*basPos), 3 * sizeof(double));
  *rebase = 1;
  return 0;
}

}  // namespace

int NSkvnHsiCutLN(int kind, const double* basPnt, const NSkvnfCutPos* cut, int numPnt,
                  int* numKeepP, NSkvnfPntsLin* line, NSkvnfDivPnt* crs) {
  BDG_TRACE(BDG_ID_NSkvnHsiCutLN, "NSkvnHsiCutLN");
  const char* me = "NSkvnHsiCutLN";
  if (basPnt == nullptr || cut == nullptr || numKeepP == nullptr || (kind != 2 && kind != 4) ||
      (kind == 2 && (line == nullptr || line->pntsSP == nullptr || line->flgP == nullptr ||
                     line->numPnt < numPnt)) ||
      (kind == 4 && crs == nullptr && numPnt > 0)) {
    std::printf("\n[%s ERROR] Input Parameter\n", me);
    return BdgFail(-1);
  }
  const CutPts p{kind, numPnt, line, crs};
  *numKeepP = numPnt;
  double A[3] = {cut->edPntS.pntS[0], cut->edPntS.pntS[1], 0.0};
  double B[3] = {cut->stPntS.pntS[0], cut->stPntS.pntS[1], 0.0};
  double base[3] = {basPnt[0], basPnt[1], basPnt[2]};
  const double limit = 2.0 * NSkvnxScnPth2;
  int basPos = -1;
  if (kind == 2) {
    for (int i = 0; i < numPnt && basPos < 0; ++i) {
      const double* q = line->pntsSP[i];
      if (std::fabs(q[0] - base[0]) < 0.001 && std::fabs(q[1] - base[1]) < 0.001 &&
          std::fabs(q[2] - base[2]) < 0.001) {
        basPos = i;
      }
    }
    if (basPos < 0) {
      std::printf("\n[%s ERROR] Not Found Given bndPntSP Position\n", me);
      return BdgFail(-4);
    }
  }
  bool start = true, accepted = false;
  int rebase = 0, marked = 0, areaRef = -1;
  Saved saveA[kSaveMax];
  int saveNum = 0;
  const int first = kind == 2 ? 1 : 0, last = kind == 2 ? numPnt - 2 : numPnt - 1;
  for (int i = first; i <= last; ++i) {
    const double* P = p.at(i);
    bool accept = false;
    if (kind == 2 && line->iDatP != nullptr && line->iDatP[i] == 4) {
      accept = true;
    } else if (kind == 4 && crs[i].crvID == 4 && areaRef >= 0 && crs[i].refCrv != areaRef) {
      crs[i].useFlg = 0;  // a crossing of another area line
      continue;
    } else {
      const double dx = P[0] - base[0], dy = P[1] - base[1];
      accept = dx * dx + dy * dy <= limit;
      if (!accept) {
        const double Q[3] = {P[0], P[1], 0.0};
        double d = 0.0, foot[3], prm = 0.0;
        const int ns = NSkvnNptLinpt(A, B, Q, 0.001, &d, foot, &prm);
        accept = ns < 0 || d <= 1.0;
      }
    }
    if (accept) {
      if (kind == 4 && crs[i].crvID == 4 && areaRef < 0) areaRef = crs[i].refCrv;
      std::memcpy(B, A, sizeof B);
      A[0] = P[0], A[1] = P[1], A[2] = 0.0;
      std::memcpy(base, P, sizeof base);
      basPos = i;
      start = false;
      accepted = true;
      rebase = 0;
      marked = 0;
      saveNum = 0;
      continue;
    }
    if (start && kind == 4) {
      crs[i].useFlg = 0;
      continue;
    }
    int st = kvnHCLSub00(p, i, true, &saveNum, saveA);
    if (st != 0) {
      std::printf("\n[%s ERROR] on %s(): %d\n", me, "kvnHCLSub00", st);
      return BdgFail(-5);
    }
    ++marked;
    if (marked >= kSaveMax || (i == numPnt - 2 && marked >= 2)) {
      if (rebase == 1) {
        restore(p, &saveNum, saveA);
        return 1;
      }
      st = kind == 2 && !accepted
               ? -1
               : kvnHCLSub01(p, accepted, base, &basPos, &rebase, &saveNum, saveA);
      if (st != 0) {
        std::printf("\n[%s ERROR] on %s(): %d\n", me, "kvnHCLSub01", st);
        return BdgFail(-6);
      }
      marked = 0;
      i = basPos;  // resume after the new base
    }
  }
  // Compaction: the marked points leave, the others move up.
  int k = 0;
  for (int i = 0; i < numPnt; ++i) {
    const bool gone = kind == 2 ? line->flgP[i] == kMark : crs[i].useFlg == 0;
    if (gone) continue;
    if (k != i) {
      if (kind == 2) {
        std::memcpy(line->pntsSP[k], line->pntsSP[i], 3 * sizeof(double));
        line->flgP[k] = line->flgP[i];
        if (line->iDatP != nullptr) line->iDatP[k] = line->iDatP[i];
        if (line->dDatP != nullptr) line->dDatP[k] = line->dDatP[i];
      } else {
        crs[k] = crs[i];
      }
    }
    ++k;
  }
  *numKeepP = k;
  if (kind == 2) line->numPnt = k;
  return 0;
}
