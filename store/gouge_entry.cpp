// Gouge removal of scan polylines: the entry, the thinning with fold
// detection and the copy of a polyline that does not fold.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "base/bdg.h"
#include "base/bm.h"
#include "model/nsglb.h"
#include "run/nskvn_run.h"
#include "store/gouge_internal.h"
#include "store/nsplb.h"

NSplbfGujScn NSplbxGujScn = {0, 0.0};

bool plbGujLdm() { return NScmnxDbgPth != nullptr && NScmnxDbgPth->dbgLdm != 0; }

bool plbGujInfMod() {
  const NSkvnfCalCnd* c = NSkvnxPrmSet.calCndSP;
  return c != nullptr && c->rgnInfSP != nullptr && c->rgnInfSP->ofsFlg == 1;
}

namespace {

constexpr const char* kName = "NSplbMgZItfMn";
constexpr double kTol = 1e-6;

// Axis of the tool centre along the scan line and across it.
int uAxisOf(int code) { return code <= 2 ? 0 : 1; }

// Snaps of a folded polyline whose u range meets the debug area: the
// phases snap their records from here on.
void snapFolded(int n, const NSplbfGujUV* list) {
  double uMin = 1e9, uMax = -1e9, vMin = 1e9, vMax = -1e9;
  for (int i = 0; i < n; ++i) {
    uMin = std::fmin(uMin, list[i].u);
    uMax = std::fmax(uMax, list[i].u);
    vMin = std::fmin(vMin, list[i].v);
    vMax = std::fmax(vMax, list[i].v);
  }
  const double* area = NScmnxDbgPth->areA;
  if (uMax < area[0] || uMin > area[1]) return;
  NSplbxGujScn.snp = 1;
  BdgSnpLinF("<%s> Gauji Debug Start.....", kName);
  BdgSnpLinF("<%s> Debug Area: %20.15lf - %20.15lf", kName, area[0], area[1]);
  BdgSnpLinF("<%s> Now Line-u: %20.15lf, %20.15lf", kName, uMin, uMax);
  BdgSnpLinF("<%s> Now Line-v: %20.15lf, %20.15lf", kName, vMin, vMax);
  NSplbMgZDspUV(kName, "Thinned Points = ", 3, -1, n, list);
}

void freeLine(NSplbfGujRtnLin** lineP) {
  if (*lineP == nullptr) return;
  if ((*lineP)->pntA != nullptr) BmFreeArea((*lineP)->pntA);
  BmFreeArea(*lineP);
  *lineP = nullptr;
}

}  // namespace

int NSplbMgZMbk00(int code, int n, NSplbfPlyLPnt* pnts, double tol, double uTol, int* numOutP,
                  NSplbfGujUV** listP, int* gujFlgP) {
  constexpr const char* kStep = "NSplbMgZMbk00";
  if (pnts == nullptr || n <= 0 || numOutP == nullptr || listP == nullptr || gujFlgP == nullptr) {
    if (plbGujLdm()) std::printf("[%s ERROR] Input Parameter\n", kStep);
    return -1;
  }
  if (code < 1 || code > 4) {
    if (plbGujLdm()) std::printf("[%s ERROR] Input Scan Dir != x/y\n", kStep);
    return -2;
  }
  *gujFlgP = 0;
  const int ua = uAxisOf(code), ca = 1 - ua;
  std::uint8_t* drop = nullptr;
  int rc = plbGujGet(n, &drop);
  NSplbfGujUV* list = nullptr;
  if (rc == 0) rc = plbGujGet(n, &list);
  if (rc != 0) {
    if (plbGujLdm()) std::printf("[%s ERROR] in NSglbPhWrkGet(): %d\n", kStep, rc);
    return -5;
  }
  std::memset(drop, 0, static_cast<size_t>(n));
  double lastDu = 0.0, lastDz = 0.0;
  for (int i = 0; i + 1 < n; ++i) {
    const double* a = pnts[i].cpntA;
    const double* b = pnts[i + 1].cpntA;
    pnts[i].ccvflg = 0;
    pnts[i + 1].ccvflg = 0;
    if (std::fabs(a[ca] - b[ca]) > tol) {
      if (plbGujLdm()) {
        std::printf("[%s ERROR] Next Points Not Exist on Scan-Plane\n", kStep);
        for (int k = i; k <= i + 1; ++k)
          std::printf("[%s ERROR] NG  Point = (%3d)th: %15.10lf, %15.10lf, %15.10lf\n", kStep, k,
                      pnts[k].cpntA[0], pnts[k].cpntA[1], pnts[k].cpntA[2]);
      }
      return -4;
    }
    const double du = a[ua] - b[ua], dz = a[2] - b[2];
    if (du * du + dz * dz < tol * tol) {
      drop[i + 1] = 1;
    } else if (std::fabs(du) > uTol) {
      if (du * lastDu < 0.0) *gujFlgP = 1;
      lastDu = du;
      lastDz = 0.0;
    } else {
      if (dz * lastDz < 0.0) *gujFlgP = 1;
      lastDz = dz;
    }
  }
  int m = 0;
  for (int i = 0; i < n; ++i) {
    if (drop[i] != 0) continue;
    list[m++] = {i, -1, pnts[i].cpntA[ua], pnts[i].cpntA[2]};
  }
  *numOutP = m;
  *listP = list;
  return 0;
}

int NSplbMgZSet00(int code, int n, const NSplbfPlyLPnt* pnts, int* numLinP,
                  NSplbfGujRtnLin** outP) {
  constexpr const char* kStep = "NSplbMgZSet00";
  if (pnts == nullptr || n <= 0 || numLinP == nullptr || outP == nullptr) {
    if (plbGujLdm()) std::printf("[%s ERROR] Input Parameter\n", kStep);
    return -1;
  }
  auto* line = static_cast<NSplbfGujRtnLin*>(BmAllocArea(NSPLB_ID_MgZSet00, sizeof(NSplbfGujRtnLin)));
  auto* arr = static_cast<NSplbfPlyLPnt*>(BmAllocAry(NSPLB_ID_MgZSet00, n, sizeof(NSplbfPlyLPnt)));
  if (line == nullptr || arr == nullptr) {
    if (line != nullptr) BmFreeArea(line);
    if (arr != nullptr) BmFreeArea(arr);
    if (plbGujLdm()) std::printf("[%s ERROR] BmAllocArea() return NULL\n", kStep);
    return -2;
  }
  const int ua = uAxisOf(code);
  const bool keep = pnts[0].cpntA[ua] < pnts[n - 1].cpntA[ua];
  for (int i = 0; i < n; ++i) arr[i] = pnts[keep ? i : n - 1 - i];
  line->opclflg = 0;
  line->numPlyPnt = n;
  line->pntA = arr;
  *outP = line;
  *numLinP = 1;
  return 0;
}

int NSplbMgZItfMn(int numPlyPnt, NSplbfPlyLPnt* pntA, int scnDirCode, double unusedOfs,
                  const void* unusedTol, int* numLinP, NSplbfGujRtnLin** rtnLinSPP) {
  BDG_TRACE(NSPLB_ID_MgZItfMn, kName);
  (void)unusedOfs;
  (void)unusedTol;
  if (rtnLinSPP != nullptr) *rtnLinSPP = nullptr;
  if (pntA == nullptr || numLinP == nullptr || rtnLinSPP == nullptr) {
    if (plbGujLdm()) std::printf("[%s ERROR] Input Parameter\n", kName);
    return BdgFail(-1);
  }
  if (scnDirCode < 1 || scnDirCode > 4) {
    if (plbGujLdm()) std::printf("[%s ERROR] Input Scan Dir != x/y\n", kName);
    return BdgFail(-2);
  }
  const int dir = scnDirCode <= 2 ? 0 : 1;
  NSplbxGujScn.dir = dir;
  NSplbxGujScn.pos = numPlyPnt > 0 ? pntA[0].cpntA[1 - uAxisOf(scnDirCode)] : 0.0;
  NSplbxGujScn.snp = 0;
  if (NScmnxDbgPth != nullptr) NScmnxDbgPth->curDir = dir;
  // Snaps only for a scan position inside the debug position window.
  const bool snap = bdg_trc.snapping() && plbGujLdm() &&
                    NSplbxGujScn.pos > NScmnxDbgPth->posA[0] - 0.1 &&
                    NSplbxGujScn.pos < NScmnxDbgPth->posA[1] + 0.1;
  if (snap && numPlyPnt > 0) {
    BdgSnpLinF("\n<%s> Start ---------->", kName);
    BdgSnpLinF("<%s> Gauji Points = ", kName);
    NScmnDbgPutPly(numPlyPnt, pntA, 0);
  }

  const char* failed = nullptr;
  int calleeRc = 0, status = 0;
  void* chunk = nullptr;
  if ((calleeRc = NSglbPhWrkGet(0, &chunk)) != 0) {
    failed = "NSglbPhWrkGet";
    status = -7;
  }
  int numThn = 0, gujFlg = 0;
  NSplbfGujUV* list = nullptr;
  if (status == 0 && (calleeRc = NSplbMgZMbk00(scnDirCode, numPlyPnt, pntA, kTol, kTol, &numThn,
                                               &list, &gujFlg)) != 0) {
    failed = "NSplbMgZMbk00";
    status = -3;
  }
  if (status == 0 && gujFlg == 0) {
    if ((calleeRc = NSplbMgZSet00(scnDirCode, numPlyPnt, pntA, numLinP, rtnLinSPP)) != 0) {
      failed = "NSplbMgZSet00";
      status = -8;
    }
  } else if (status == 0) {
    if (snap) snapFolded(numThn, list);
    NSplbfGujLinHed* hed = nullptr;
    NSplbfGujLinHed* res = nullptr;
    NSplbfGujVtL vtl{};
    if ((calleeRc = NSplbMgZMGR00(numThn, list, kTol, kTol, &hed, &vtl)) != 0) {
      failed = "NSplbMgZMGR00";
      status = -4;
    } else if ((calleeRc = NSplbMgZGuj00(hed, kTol, kTol, &res)) != 0) {
      failed = "NSplbMgZGuj00";
      status = -5;
    } else if ((calleeRc = NSplbMgZEdt00(numPlyPnt, pntA, hed, res, &vtl, kTol, kTol, numLinP,
                                         rtnLinSPP)) != 0) {
      failed = "NSplbMgZEdt00";
      status = -6;
    }
    NSplbxGujScn.snp = 0;
  }
  if (status != -7) {
    int rc = NSglbPhWrkGet(0, &chunk);
    if (rc == 0) rc = NSglbPhWrkGet(-1, &chunk);
    if (rc != 0 && status == 0) {
      failed = "NSglbPhWrkGet";
      calleeRc = rc;
      status = -7;
    }
  }
  if (status != 0) {
    // Nothing made before a late failure stays with the caller.
    freeLine(rtnLinSPP);
    if (plbGujLdm()) {
      std::printf("[%s ERROR] in %s(): %d\n", kName, failed, calleeRc);
      std::printf("[%s ERROR] Scan Dir = %d / Pos = %lf\n", kName, dir, NSplbxGujScn.pos);
    }
    if (snap) BdgSnpLinF("<%s>  Return Status: %d\n", kName, status);
    return BdgFail(status);
  }
  if (snap) {
    const NSplbfGujRtnLin* r = *rtnLinSPP;
    BdgSnpLinF("<%s> Made Gauji Delete Line = ", kName);
    BdgSnpLinF("<%s> opclflg   = %d", kName, r->opclflg);
    BdgSnpLinF("<%s> numPlyPnt = %d", kName, r->numPlyPnt);
    BdgSnpLinF("<%s> rtnLinSPP = ", kName);
    NScmnDbgPutPly(r->numPlyPnt, r->pntA, 0);
    BdgSnpLinF("\n<%s> <---------- End", kName);
    BdgSnpLinF("<%s>  Return Status: %d\n", kName, status);
  }
  return 0;
}
