// The outer shape of a RING area by the boxes of its shapes; which of two
// equally large shapes is the outer one, judged by where their touch runs
// begin on the scan lines around the middle of the first shape; and the
// closed outline of a shape that the projection of shapes measures against.
#include <cmath>
#include <cstdio>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "base/bm.h"
#include "machining/offset/nskvn_ofs.h"
#include "machining/offset/nskvn_ofs_internal.h"
#include "machining/offset/prj_internal.h"
#include "machining/offsetedit/nskvn_oae.h"
#include "run/nskvn_run.h"
#include "scan/nsscn.h"
#include "store/nsplb.h"

namespace prj {

int OuterByBox(NSkvnfArea* area, bool traced, int (*tie)(NSkvnfArea*, int, int)) {
  int outsid = 1;
  double best = 0.0;
  for (int k = 0; k < area->numshp; ++k) {
    const NSkvnfShpAr& s = area->arshpSP[k];
    if (s.shptyp == 0) continue;
    const double dx = s.arbox[1] - s.arbox[0], dy = s.arbox[3] - s.arbox[2];
    const double v = dx * dx + dy * dy;
    if (traced) BdgSnpLinF("sid=%d :%f", s.sid, v);
    if (std::fabs(v - best) < 1e-6) {
      outsid = tie(area, outsid, s.sid);
    } else if (v > best) {
      best = v;
      outsid = s.sid;
    }
  }
  if (traced) BdgSnpLinF("outsid = %d", outsid);
  return outsid;
}

int AreaOutline(const NSkvnfShpAr* shp, std::int32_t uid, double (**pts)[3], int* n,
                double corner[3]) {
  *pts = nullptr;
  *n = 0;
  for (int k = 0; k < 3; ++k) corner[k] = -1.0e300;
  int valid = 0;
  for (const NSkvnfArePnt* p = shp->pntFstSP; p != nullptr; p = p->nxtSP) valid += p->pF != 0;
  if (valid == 0) return 0;
  auto* a = static_cast<double(*)[3]>(
      BmAllocAry(uid, static_cast<std::int64_t>(valid) * 3, sizeof(double)));
  if (a == nullptr) return -1;
  auto same = [](const double* u, const double* v) {
    for (int k = 0; k < 3; ++k) {
      const double d = u[k] - v[k];
      if (d > 1e-14 || d < -1e-14) return false;
    }
    return true;
  };
  int m = 0;
  for (const NSkvnfArePnt* p = shp->pntFstSP; p != nullptr; p = p->nxtSP) {
    if (p->pF == 0 || (m > 0 && same(a[m - 1], p->pnt))) continue;
    for (int k = 0; k < 3; ++k) a[m][k] = p->pnt[k];
    ++m;
  }
  if (m > 1 && same(a[m - 1], a[0])) --m;
  for (int i = 0; i < m; ++i)
    for (int k = 0; k < 3; ++k)
      if (a[i][k] > corner[k]) corner[k] = a[i][k];
  *pts = a;
  *n = m;
  return 0;
}

}  // namespace prj

namespace {

int outFail(int st, int ret) {
  if (st == -9) {
    std::printf("\n### NSkvnChkOutId ERROR(%d): Memory Alloc\n", st);
  } else if (st == -4) {
    std::printf("\n### NSkvnChkOutId ERROR(%d): Memory Free\n", st);
  } else {
    std::printf("\n### NSkvnChkOutId ERROR(%d): ret = %d\n", st, ret);
  }
  BdgErrSts(st);
  return st;
}

// Frees the runs of one polyline; false when a free failed.
bool freeRuns(int num, NSscnfScnPlyL* ext) {
  bool ok = true;
  for (int e = 0; e < num; ++e)
    if (ext[e].PNTP != nullptr && BmFreeArea(ext[e].PNTP) != 0) ok = false;
  if (ext != nullptr && BmFreeArea(ext) != 0) ok = false;
  return ok;
}

}  // namespace

int NSkvnChkOutId(NSkvnfArea* area, int key, int mid, int stno, int edno, int sdir, int sid1,
                  int sid2, int* outsidP) {
  BDG_TRACE(BDG_ID_NSkvnChkOutId, "NSkvnChkOutId");
  (void)mid;
  const bool traced = bdg_trc.snapping();
  *outsidP = sid1;
  NSscnfScnSet* set = sdir == 0 || sdir == 1 ? NSkvnxScnSetA[sdir] : nullptr;
  const int numslin = set != nullptr ? set->numScnLin : 0;
  // The lines from stno to edno that exist, at most ten; a window reaching
  // below the first line starts at line 0.
  const int first = stno < 0 ? 0 : stno;
  int maxcnt = (edno < numslin ? edno : numslin - 1) - first + 1;
  if (maxcnt > 10) maxcnt = 10;
  if (maxcnt < 0) maxcnt = 0;
  if (NSkvnxPrjPrt > 0) {
    std::printf("check outsid\n");
    std::printf("  stno=%d edno=%d numslin=%d maxcnt=%d\n", stno, edno, numslin, maxcnt);
  }
  const int sids[2] = {sid1, sid2};
  double minpos[2][10];
  for (int s = 0; s < 2; ++s) {
    for (double& v : minpos[s]) v = 1.0e9;
    if (sids[s] < 1 || sids[s] > area->numshp) continue;
    double(*pts)[3] = nullptr;
    int n = 0;
    double corner[3];
    if (prj::AreaOutline(&area->arshpSP[sids[s] - 1], BDG_ID_NSkvnChkOutId, &pts, &n, corner) != 0)
      return outFail(-9, 0);
    int st = 0, ret = 0;
    if (NSkvnxMDFlg == 0) {
      ret = NSkvnChkFkk01(area, n, pts);
      if (ret < 0) st = -22;
    }
    double running = 1.0e9;
    int flg[500];
    double prm[1000];
    for (int c = 0; c < maxcnt && st == 0; ++c) {
      NSscnfScnLin* lin = &set->scnLinA[first + c];
      for (int j = 0; j < lin->numPly && st == 0; ++j) {
        NSscnfScnPlyL* ply = &lin->plyA[j];
        if (ply->NPNT <= 0) continue;
        int num = 0;
        NSscnfScnPlyL* ext = nullptr;
        ret = NSkvnGetTpExr(area, area, n, pts, corner, key, sdir, ply, &num, &ext, flg, prm);
        if (ret < 0) st = -10;
        for (int e = 0; e < num && st == 0; ++e) {
          for (int end = 0; end < 2 && st == 0; ++end) {
            const NSplbfPlyLPnt& q = ext[e].PNTP[end == 0 ? 0 : ext[e].NPNT - 1];
            double pos[3] = {q.cpntA[0], q.cpntA[1], q.cpntA[2]};
            int lno = 0;
            double seg = 0.0;
            std::uint8_t f1 = 0, f2 = 0;
            NSplbfPlyLPnt* sp = nullptr;
            ret = NSkvnGetScnP0(lin, 0, &lno, &seg, pos, &f1, &f2, &sp);
            if (ret != 0) {
              st = -11;
            } else if (seg < running) {
              running = seg;
            }
          }
        }
        if (!freeRuns(num, ext) && st == 0) st = -4;
      }
      minpos[s][c] = running;
    }
    if (pts != nullptr && BmFreeArea(pts) != 0 && st == 0) st = -4;
    if (st != 0) return outFail(st, ret);
  }
  int outcnt = 0;
  for (int c = 0; c < maxcnt; ++c) {
    if (traced) std::printf("cnt = %d  minposAA = %f %f\n", c, minpos[0][c], minpos[1][c]);
    if (minpos[1][c] + 1e-4 < minpos[0][c]) ++outcnt;
  }
  if (outcnt > 5) *outsidP = sid2;
  if (traced) {
    std::printf("outcnt = %d\n", outcnt);
    std::printf("sid1 = %d  sid2 = %d\n", sid1, sid2);
  }
  if (NSkvnxPrjPrt > 0) std::printf("  check outsid = %d\n", *outsidP);
  return 0;
}
