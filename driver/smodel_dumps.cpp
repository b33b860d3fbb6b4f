// Debug dumps of the scan model stage: chosen scan polylines into the snap
// output (SCAN_PRN), the scan polylines as debug path files (SCANPATH) and
// the boundary lines of the machining area into the snap output.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "base/bm.h"
#include "driver/nskvn.h"
#include "machining/offset/nskvn_ofs.h"
#include "scan/nsscn.h"
#include "store/nsplb.h"

namespace {

// Trace id whose debug path entry receives the points of the SCAN_PRN dump.
constexpr std::int32_t kSnpScnPthKey = 78064;
// Points the window buffer of the SCAN_PRN dump starts with.
constexpr int kWinPnts = 341;
// Points the SCANPATH work arrays start with.
constexpr int kWrkPnts = 1000;
constexpr double kSame = 1.0e-6;   // steps shorter than this are repeated points
constexpr double kVertDz = 0.001;  // a step without x move and more z is vertical

// A polyline's points in memory: fetched from the polyline store when they
// are filed there; Done() releases a fetched array again with PLY_IO on.
class PlyPoints {
 public:
  explicit PlyPoints(NSscnfScnPlyL& ply) : ply_(ply) {}
  // 0, or the store's negative status.
  int Get() {
    if (ply_.NPNT < 1 || ply_.PNTP != nullptr) return 0;
    const int st = NSplbIofPlGtA(&ply_);
    if (st < 0) return st;
    fetched_ = true;
    return 0;
  }
  // 0, or -1 when the release failed.
  int Done() {
    const NSkvnfSlvPrm* slv = NSkvnxPrmSet.slvPrmSP;
    if (!fetched_ || slv == nullptr || slv->plyIo == 0 || ply_.PNTP == nullptr) return 0;
    const int st = BmFreeArea(ply_.PNTP);
    ply_.PNTP = nullptr;
    fetched_ = false;
    return st != 0 ? -1 : 0;
  }

 private:
  NSscnfScnPlyL& ply_;
  bool fetched_ = false;
};

int NumLin(int d) { return NSkvnxScnSetA[d] != nullptr ? NSkvnxScnSetA[d]->numScnLin : 0; }

// The four lines of one point in the long form.
void SnapPointLong(int i, const NSplbfPlyLPnt& q) {
  BdgSnpLin("#");
  BdgSnpLinF("# n=%-5d  ID=%8d  %2d  %2d  %2d  %2d  %2d  %2d  %2d  %2d  %2d  %2d  %2d", i, q.figId,
             q.shapetyp, q.ccvflg, q.fltflg, q.invflg, q.figtyp, q.arcdir, q.movtyp, q.zchgflg,
             q.zchglflg, q.figtyp, q.movtyp);
  BdgSnpLinF("# %20.8f %20.8f %20.8f", q.tpntA[0], q.tpntA[1], q.tpntA[2]);
  BdgSnpLinF("C %20.8f %20.8f %20.8f", q.cpntA[0], q.cpntA[1], q.cpntA[2]);
}

// Window points of the SCAN_PRN dump: starts at 341 points and doubles when
// full; when memory runs out the points beyond are no longer collected.
struct WinBuf {
  double (*pts)[3] = nullptr;
  int cap = 0;
  int num = 0;
  bool Take() {
    pts = static_cast<double(*)[3]>(BmAllocAry(BDG_ID_NSkvnSnpScn, kWinPnts, 24));
    cap = pts != nullptr ? kWinPnts : 0;
    return pts != nullptr;
  }
  void Add(const double* c) {
    if (pts == nullptr) return;
    if (num == cap) {
      if (cap > INT32_MAX / 48) return;
      auto* big = static_cast<double(*)[3]>(BmAllocAry(BDG_ID_NSkvnSnpScn, cap, 48));
      if (big == nullptr) return;
      std::memcpy(big, pts, static_cast<std::size_t>(num) * sizeof *pts);
      BmFreeArea(pts);
      pts = big;
      cap *= 2;
    }
    std::memcpy(pts[num++], c, sizeof *pts);
  }
  int Free() {
    const int st = pts != nullptr ? BmFreeArea(pts) : 0;
    pts = nullptr;
    return st;
  }
};

}  // namespace

int NSkvnSnpScn() {
  BDG_TRACE(BDG_ID_NSkvnSnpScn, "NSkvnSnpScn");
  const bool snap = bdg_trc.snapping();
  const int m = NSkvnxScnPrnA[0];
  const int a = NSkvnxScnPrnA[1];
  const int b = NSkvnxScnPrnA[2];
  const int num[2] = {NumLin(0), NumLin(1)};

  // Scan lines of each direction.
  int rng[2][2] = {{0, num[0] - 1}, {0, num[1] - 1}};
  if (m < 100 && a != -1) {
    rng[0][0] = rng[1][0] = a;
    rng[0][1] = rng[1][1] = b;
  } else if (m >= 100) {
    const int w = m % 100;
    if (a >= 0) rng[0][0] = a - w, rng[0][1] = a + w;
    if (b >= 0) rng[1][0] = b - w, rng[1][1] = b + w;
  }
  for (int d = 0; d < 2; ++d) {
    if (rng[d][0] < 0) rng[d][0] = 0;
    if (rng[d][1] >= num[d]) rng[d][1] = num[d] - 1;
  }
  // Window along the lines: direction 0 runs along x, placed by the lines of
  // direction 1, and the other way round.
  const double p = NSkvnxScnPth;
  double win[2][2] = {{0, 0}, {0, 0}};
  for (int d = 0; d < 2; ++d) {
    win[d][0] = NSkvnxScnBasS[d] + rng[1 - d][0] * p;
    win[d][1] = NSkvnxScnBasS[d] + rng[1 - d][1] * p;
  }

  int found = 0;
  NScmnfDbgPth* ent = nullptr;
  NScmnDbgPthFind(kSnpScnPthKey, &found, &ent);
  WinBuf buf;
  if (found != 0 && m >= 100) buf.Take();

  int st = 0;
  for (int d = 0; d < 2 && st == 0; ++d) {
    if ((NSkvnxScnPrnDir & (1 << d)) == 0) continue;
    if (snap) BdgSnpLinF("\tScan Dir = %d\tnumlin = %d", d, num[d]);
    for (int i = rng[d][0]; i <= rng[d][1] && st == 0; ++i) {
      NSscnfScnLin& lin = NSkvnxScnSetA[d]->scnLinA[i];
      if (snap) BdgSnpLinF("\tScan Line No = %d\tnumply = %d", i, lin.numPly);
      for (int k = 0; k < lin.numPly; ++k) {
        NSscnfScnPlyL& ply = lin.plyA[k];
        PlyPoints held(ply);
        if (const int gt = held.Get(); gt < 0) {
          std::printf("\n### NSkvnSnpScn ERROR(%d): NSplbIofPlGtA, status = \n", -1);
          st = -1;
          break;
        }
        const NSplbfPlyLPnt* q = ply.PNTP;
        const int n = ply.NPNT;
        if (snap) {
          BdgSnpLinF("\tSCAN-%d-%d-%d", d, i, k);
          BdgSnpLin(m < 100 ? "\n$$%% PLY START" : "\n");
          BdgSnpLinF("# %5d %2d 点数(%5d)  形  凹  フ  不  図  円  動  Ｚ  Ｚロ F1  F2", i, k, n);
        }
        if (m < 100) {
          for (int j = 0; snap && j < n; ++j) {
            const double* c = q[j].cpntA;
            if (m == 0) {
              BdgSnpLinF("C %20.8f %20.8f %20.8f", c[0], c[1], c[2]);
            } else if (m == 1) {
              BdgSnpLinF("C %10.3f %10.3f %10.3f  %2d  %2d  %2d  %2d  %2d  %2d  %2d  %2d  %2d", c[0],
                         c[1], c[2], q[j].shapetyp, q[j].ccvflg, q[j].fltflg, q[j].invflg,
                         q[j].figtyp, q[j].arcdir, q[j].movtyp, q[j].zchgflg, q[j].zchglflg);
              BdgSnpLinF("# %20.8f %20.8f %20.8f", q[j].tpntA[0], q[j].tpntA[1], q[j].tpntA[2]);
            } else if (m == 6) {
              SnapPointLong(j, q[j]);
            }
          }
          if (snap) BdgSnpLin("$$%% PLY END\n");
          if (found != 0) NScmnDbgPthScn(ent, n, q);
        } else {
          // Only the run of points around the window.
          const int x = d;  // coordinate along the line
          bool open = false;
          buf.num = 0;
          for (int j = 0; j < n; ++j) {
            if (!open) {
              const int nx = j + 1 < n ? j + 1 : j;
              if (!(q[nx].cpntA[x] > win[d][0])) continue;
              open = true;
              if (snap) {
                BdgSnpLin("\n$$%% PLY START");
                BdgSnpLinF("##SCAN-%d-%d-%d", d, i, k);
              }
            }
            if (snap) SnapPointLong(j, q[j]);
            buf.Add(q[j].cpntA);
            if (q[j].cpntA[x] > win[d][1]) {
              if (snap) BdgSnpLin("$$%% PLY END\n");
              open = false;
              break;
            }
          }
          if (snap) {
            if (open) BdgSnpLin("$$%% PLY END\n");
            BdgSnpLin("\n");
          }
          if (found != 0) NScmnDbgPthAdd(ent, buf.num, buf.pts);
        }
        if (held.Done() != 0) {
          std::printf("\n### NSkvnSnpScn ERROR(%d): Memory Free, status = \n", -2);
          st = -2;
          break;
        }
      }
    }
  }
  if (buf.Free() != 0 && st == 0) {
    std::printf("\n### NSkvnSnpScn ERROR(%d): Memory Free, status = \n", -2);
    st = -2;
  }
  return st;
}

int kvnPSFSub00(const NSplbfPlyLPnt* pnts, int n, int j) {
  if (!BdgCallerSnaps() || pnts == nullptr) return 0;
  const int hi = n < j + 3 ? n : j + 3;
  for (int i = j - 4 > 0 ? j - 4 : 0; i < hi; ++i) {
    const NSplbfPlyLPnt& q = pnts[i];
    BdgSnpLinF("no %d id %d flg %d xyz %lf %lf %lf", i, q.figId, q.figtyp, q.cpntA[0], q.cpntA[1],
               q.cpntA[2]);
  }
  return 0;
}

namespace {

// Work arrays of the SCANPATH files: a path's points and the x move and z
// rise of every step of a polyline, grown to the longest polyline.
struct PathWork {
  double (*pts)[3] = nullptr;
  double* ax = nullptr;
  double* dz = nullptr;
  int cap = 0;
  int num = 0;  // points of the path being gathered
  // 0, or -1 when memory cannot be had.
  int Reserve(int n, bool snap) {
    if (n <= cap) return 0;
    if (n > INT32_MAX / 24) return -1;
    Free();
    pts = static_cast<double(*)[3]>(BmAllocAry(BDG_ID_NSkvnPutScnFL, n, 24));
    ax = static_cast<double*>(BmAllocAry(BDG_ID_NSkvnPutScnFL, n, 8));
    dz = static_cast<double*>(BmAllocAry(BDG_ID_NSkvnPutScnFL, n, 8));
    if (pts == nullptr || ax == nullptr || dz == nullptr) return -1;
    cap = n;
    if (snap) BdgSnpLinF("alloc point count = %d", n);
    return 0;
  }
  int Free() {
    int st = 0;
    for (void* p : {static_cast<void*>(pts), static_cast<void*>(ax), static_cast<void*>(dz)}) {
      if (p != nullptr && BmFreeArea(p) != 0) st = -1;
    }
    pts = nullptr;
    ax = dz = nullptr;
    cap = 0;
    return st;
  }
  // The steps of n points: step j runs from point j - 1 to point j.
  void Steps(const NSplbfPlyLPnt* q, int n) {
    for (int j = 1; j < n; ++j) {
      ax[j] = std::fabs(q[j].cpntA[0] - q[j - 1].cpntA[0]);
      dz[j] = q[j].cpntA[2] - q[j - 1].cpntA[2];
    }
  }
  bool Vertical(int j) const { return ax[j] < kSame && std::fabs(dz[j]) > kVertDz; }
  bool Repeated(int j) const { return ax[j] < kSame && std::fabs(dz[j]) < kSame; }
  bool Real(int j) const { return ax[j] > kSame || std::fabs(dz[j]) > kSame; }
  // Writes points from .. to - 1 as one path.
  void Put(NSkvnfCmnFL* f, const NSplbfPlyLPnt* q, int from, int to) {
    num = 0;
    for (int i = from; i < to; ++i) std::memcpy(pts[num++], q[i].cpntA, sizeof *pts);
    NSkvnPutCmnFL(f, num, pts);
  }
  void Put2(NSkvnfCmnFL* f, const NSplbfPlyLPnt* q, int i0, int i1) {
    std::memcpy(pts[0], q[i0].cpntA, sizeof *pts);
    std::memcpy(pts[1], q[i1].cpntA, sizeof *pts);
    NSkvnPutCmnFL(f, 2, pts);
  }
};

bool OnFace(const NSplbfPlyLPnt& q) { return q.figtyp == 1; }

// Face file: every stretch of two or more face points as one path.
void PutFacePaths(NSkvnfCmnFL* f, PathWork& w, int d, int l, int k, const NSplbfPlyLPnt* q, int n,
                  bool snap) {
  auto report = [&](int j) {
    if (!snap) return;
    BdgSnpLinF("*srf* dir %d lin %d j %d npnt %d", d, l, k, n);
    kvnPSFSub00(q, n, j);
  };
  int start = -1;  // first point of the open face stretch
  for (int j = 0; j < n; ++j) {
    if (OnFace(q[j])) {
      if (start < 0) start = j;
      continue;
    }
    if (start < 0) continue;
    if (j - start >= 2) {
      w.Put(f, q, start, j);
    } else if (!w.Vertical(j) && !(j >= 2 && w.Repeated(j) && w.Vertical(j - 1))) {
      report(j);
    }
    start = -1;
  }
  if (start < 0) return;
  if (n - start >= 2) {
    w.Put(f, q, start, n);
  } else if (n < 2 || !w.Vertical(n - 1)) {
    report(n);
  }
}

// Edge file: the stretches off faces and the steps between faces and the
// rest.
void PutEdgePaths(NSkvnfCmnFL* f, PathWork& w, int d, int l, int k, const NSplbfPlyLPnt* q, int n,
                  bool snap) {
  auto report = [&](const char* fmt, int j, bool around) {
    if (!snap) return;
    BdgSnpLinF(fmt, d, l, k, n);
    if (around) kvnPSFSub00(q, n, j);
  };
  int start = 0;   // first point of the stretch; n when there is none
  bool face = n > 0 && OnFace(q[0]);
  auto restart = [&](int j) {
    start = j;
    if (j < n) face = OnFace(q[j]);
  };
  for (int j = 1; j < n; ++j) {
    if (start >= j) continue;  // the stretch starts at a later point
    const int cnt = j - start;
    const bool same = OnFace(q[j]) == face;
    if (same) continue;  // extends the stretch
    if (w.Real(j)) {
      if (face) {
        w.Put2(f, q, j - 1, j);
      } else if (cnt >= 3) {
        w.Put(f, q, start, j - 1);
        w.Put2(f, q, j - 1, j);
      } else if (cnt == 1) {
        w.Put2(f, q, j - 1, j);
      } else {
        report("*edge edge?* dir %d lin %d j %d npnt %d", j, true);
      }
      restart(j + 1);
      continue;
    }
    // A repeated point of the other kind.
    if (cnt >= 2) {
      if (!face) w.Put(f, q, start, j);
      restart(j);
    } else if (face) {
      report("*edge srf?* dir %d lin %d j %d npnt %d", j, true);
      restart(j + 1);
    } else if (j >= 2 && w.Real(j - 1)) {
      w.Put2(f, q, j - 2, j - 1);
      restart(j);
    } else {
      report("*edge edge?* dir %d lin %d j %d npnt %d", j, true);
      restart(j + 1);
    }
  }
  if (start >= n) return;
  if (n - start >= 2) {
    if (!face) w.Put(f, q, start, n);
  } else {
    report("*edge* dir %d lin %d j %d npnt %d", n, false);
  }
}

}  // namespace

int NSkvnPutScnFL() {
  BDG_TRACE(BDG_ID_NSkvnPutScnFL, "NSkvnPutScnFL");
  const bool snap = bdg_trc.snapping();
  const int mode = NSkvnxScnPthNo;
  if (mode < 1 || mode > 3) return 0;
  PathWork w;
  auto fail = [&](int st, const char* what, int sub) {
    std::printf("\n### NSkvnPutScnFL ERROR(%d): %s, status = %d\n", st, what, sub);
    BdgErrSts(st);
    w.Free();
    return st;
  };
  if (w.Reserve(kWrkPnts, snap) != 0) return fail(-3, "Memory Alloc", -1);
  for (int file = 0; file < 2; ++file) {
    if ((mode & (1 << file)) == 0) continue;
    NSkvnfCmnFL f{};
    NSkvnOpnCmnFL(&f, NSkvnxScnPthFilAA[file], NSkvnxOffRad);
    if (snap) BdgSnpLin(file == 0 ? "*** srf oresen ***" : "*** edge oresen ***");
    int st = 0;
    for (int d = 0; d < 2 && st == 0; ++d) {
      for (int l = 0; l < NumLin(d) && st == 0; ++l) {
        NSscnfScnLin& lin = NSkvnxScnSetA[d]->scnLinA[l];
        for (int k = 0; k < lin.numPly; ++k) {
          NSscnfScnPlyL& ply = lin.plyA[k];
          PlyPoints held(ply);
          if (const int gt = held.Get(); gt < 0) {
            st = fail(-1, "NSplbIofPlGtA", gt);
            break;
          }
          const int n = ply.NPNT;
          if (n > 0 && w.Reserve(n, snap) != 0) {
            held.Done();
            st = fail(-3, "Memory Alloc", -1);
            break;
          }
          if (n > 0) {
            w.Steps(ply.PNTP, n);
            if (file == 0) {
              PutFacePaths(&f, w, d, l, k, ply.PNTP, n, snap);
            } else {
              PutEdgePaths(&f, w, d, l, k, ply.PNTP, n, snap);
            }
          }
          if (held.Done() != 0) {
            st = fail(-2, "Memory Free", -1);
            break;
          }
        }
      }
    }
    NSkvnClsCmnFL(&f);
    if (st != 0) return st;
  }
  return w.Free() != 0 ? fail(-2, "Memory Free", -1) : 0;
}
int NSkvnDspStr18(const NSkvnfBndLine* bndLine) {
  if (bndLine == nullptr || (bndLine->numLin > 0 && bndLine->linSP == nullptr)) return -1;
  BdgSnpLinF("*** 稜線経路情報のダンプ **************************");
  BdgSnpLinF("[稜線経路情報ヘッダ部(NSkvnfBndLine)]");
  BdgSnpLinF("   稜線経路本数 : %d", bndLine->numLin);
  BdgSnpLinF("\n=== 稜線経路データのダンプ ==========================");
  int st = 0;
  for (int i = 0; i < bndLine->numLin; ++i) {
    BdgSnpLinF(">>>%3d 番目の稜線経路", i);
    st = NSkvnDspScnRg(0, &bndLine->linSP[i]);
  }
  BdgSnpLinF("... NSkvnDspStr18 End");
  return st;
}
