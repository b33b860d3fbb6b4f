// Projection of a point onto a scan line: the height of the line under the
// point along its running coordinate, whether the point already lies on
// the line, and the nearest point of the line.
#include <cmath>
#include <cstdio>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "machining/offset/nskvn_ofs.h"
#include "machining/offsetedit/nskvn_oae.h"
#include "machining/offsetedit/scan_line_internal.h"
#include "run/nskvn_run.h"
#include "scan/nsscn.h"
#include "store/nsplb.h"

namespace {

// The height of the line under prj along the running coordinate: z, the
// polyline and the position. 0, or 1 when no polyline lies under it.
int kvnPSPSub00(const NSscnfScnLin* lin, const double* prj, int srhFlag, std::int32_t* blk,
                double* pos, double* z) {
  BDG_TRACE(BDG_ID_kvnPSPSub00, "kvnPSPSub00");
  const int r = oae::RunAxis(lin);
  const double s = prj[r];
  const int p0 = srhFlag == -1 ? 0 : *blk;
  const int i0 = srhFlag == -1 ? 0 : static_cast<int>(*pos);
  for (int p = p0 < 0 ? 0 : p0; p < lin->numPly; ++p) {
    const NSscnfScnPlyL* ply = &lin->plyA[p];
    if (ply->PNTP == nullptr || ply->BOX[2 * r] > s + 0.1) continue;
    const NSplbfPlyLPnt* P = ply->PNTP;
    for (int i = i0 < 0 ? 0 : i0; i < ply->NPNT; ++i) {
      const double a = P[i].cpntA[r];
      if (a < s - 0.1) continue;
      if (std::fabs(s - a) < 0.001) {
        *z = P[i].cpntA[2];
        *pos = i;
        *blk = p;
        return 0;
      }
      if (a > s) {
        if (i == 0) return 1;
        const double b = P[i - 1].cpntA[r];
        const double t = (s - b) / (a - b);
        *z = P[i - 1].cpntA[2] + t * (P[i].cpntA[2] - P[i - 1].cpntA[2]);
        *pos = i - 1 + t;
        *blk = p;
        return 0;
      }
    }
  }
  return 1;
}

// Whether prj lies on the polyline near position pos (within DISTANCE), and
// the nearest point found by walking segments both ways from there until
// the distance has grown five times in a row.
int kvnPSPSub01(const NSscnfScnPlyL* ply, const double* prj, double pos, int* onFlag, double* nearA,
                double* nearDist) {
  BDG_TRACE(BDG_ID_kvnPSPSub01, "kvnPSPSub01");
  const double D = NSkvnxPrmSet.calCndSP != nullptr ? NSkvnxPrmSet.calCndSP->dist : 0.01;
  const NSplbfPlyLPnt* P = ply->PNTP;
  const int n = ply->NPNT;
  int k = static_cast<int>(pos);
  if (k < 1) k = 1;
  if (k > n - 1) k = n - 1;
  *onFlag = 0;
  *nearDist = 1.0e9;
  // The segment ending at point j.
  auto seg = [&](int j, double* d, double* f) {
    double t = 0.0;
    return NSkvnNptLinpt(P[j - 1].cpntA, P[j].cpntA, prj, 1e-6, d, f, &t) >= 0;
  };
  double d = 0.0, f[3];
  if (seg(k, &d, f)) {
    for (int c = 0; c < 3; ++c) nearA[c] = f[c];
    *nearDist = d;
    if (d < D) {
      *onFlag = 1;
      return 0;
    }
  }
  for (int side = 0; side < 2; ++side) {
    double prev = 1.0e300;
    int rises = 0;
    for (int j = k; side == 0 ? j >= 1 : j <= n - 1; j += side == 0 ? -1 : 1) {
      if (!seg(j, &d, f)) continue;
      if (d < D) {
        for (int c = 0; c < 3; ++c) nearA[c] = f[c];
        *nearDist = d;
        *onFlag = 1;
        return 0;
      }
      if (d > prev) {
        if (++rises >= 5) break;
      } else {
        rises = 0;
        if (d < *nearDist) {
          for (int c = 0; c < 3; ++c) nearA[c] = f[c];
          *nearDist = d;
        }
      }
      prev = d;
    }
  }
  return 0;
}

}  // namespace

int NSkvnPrjScnPT(NSscnfScnLin* scnLin, double* prjPnt, int srhFlag, int prjFlag, double tol,
                  std::int32_t* prjScnBlkP, double* prjPosP) {
  BDG_TRACE(BDG_ID_NSkvnPrjScnPT, "NSkvnPrjScnPT");
  if (scnLin == nullptr || prjPnt == nullptr) {
    std::printf("\n[%s ERROR] Input Parameter [ CL No. %d ]\n", "NSkvnPrjScnPT", NSkvnxCLNo);
    return BdgFail(-1);
  }
  if (scnLin->numPly <= 0) return 1;
  int rc = 0;
  if (oae::FetchLine(scnLin) != 0) {
    rc = -5;
  } else {
    std::int32_t blk = *prjScnBlkP;
    double pos = *prjPosP, z = 0.0;
    if (kvnPSPSub00(scnLin, prjPnt, srhFlag, &blk, &pos, &z) != 0) {
      if (NSkvnxDbgMode == 0)
        std::printf("\n[%s ERROR] on %s(): %d [ CL No. %d ]\n", "NSkvnPrjScnPT", "kvnPSPSub00", 1,
                    NSkvnxCLNo);
      rc = -3;
    } else {
      *prjScnBlkP = blk;
      *prjPosP = pos;
      int on = 0;
      double nearA[3] = {0.0, 0.0, 0.0}, nd = 1.0e9;
      kvnPSPSub01(&scnLin->plyA[blk], prjPnt, pos, &on, nearA, &nd);
      if (on == 0) {
        if (prjFlag == 0) {
          prjPnt[2] = z;
        } else {
          const double D = nd < 1.0e9 ? std::sqrt((prjPnt[0] - nearA[0]) * (prjPnt[0] - nearA[0]) +
                                                  (prjPnt[1] - nearA[1]) * (prjPnt[1] - nearA[1]) +
                                                  (prjPnt[2] - nearA[2]) * (prjPnt[2] - nearA[2]))
                                      : 1.0e9;
          const double dz = std::fabs(prjPnt[2] - z);
          if (prjFlag == 2 && D > tol && dz > tol) {
            rc = 9;
          } else if (D < dz) {
            for (int c = 0; c < 3; ++c) prjPnt[c] = nearA[c];
          } else {
            prjPnt[2] = z;
          }
        }
      }
    }
  }
  if (oae::ReleaseLine(scnLin) != 0) rc = -6;
  if (rc < 0) BdgErrSts(rc);
  return rc;
}
