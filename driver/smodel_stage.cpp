// SET S_MODEL: the polyhedra of the target surfaces, the scan settings from
// the machining-area box, the scan sets of both directions cut block by
// block with their concave points marked, the boundary lines from a second
// copy of the region polylines, and the marks of every scan point (figure
// class, motion-type code, vertical runs).
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "base/bm.h"
#include "boundary/nsbnd.h"
#include "common/nscmn.h"
#include "driver/nskvn.h"
#include "entity/nsapi.h"
#include "entity/nsatr.h"
#include "kernel/base/zgeom.h"
#include "machining/offset/nskvn_ofs.h"
#include "driver/smodel_internal.h"
#include "scan/nsscn.h"
#include "store/nsplb.h"

namespace {

constexpr std::int32_t kUid = 78010;
constexpr const char* kMe = "NSkvnCreSPly";

int Line(const char* what, int st) {
  std::printf("\n### NSkvnCreSPly ERROR(%d): %s\n", st, what);
  BdgErrSts(st);
  return st;
}

int StoreLine(const char* call, int st, int storeSt) {
  std::printf("\n### NSkvnCreSPly ERROR(%d): %s, status = %d\n", st, call, storeSt);
  BdgErrSts(st);
  return st;
}

}  // namespace

double kvnMaxPlanes() { return static_cast<double>(INT32_MAX / sizeof(NSscnfRgPlTbl)); }

bool kvnScnGrid(const double* box, KvnScnGrid* g) {
  const double R = NSkvnxOffRad;
  const double t = NSkvnxPrmSet.calCndSP->tol;
  const double c = R - 0.7071135624381276 * t;
  double p = 2.0 * std::sqrt(R * R - c * c);
  if (NSkvnxPrmSet.slvPrmSP->pitTyp == 2) {
    p *= t >= 0.00999999 ? 0.5 : 0.3333333333333333;
  } else if (p > NSkvnxPthPit) {
    p = NSkvnxPthPit;
  }
  g->pitch = p;
  g->bx = (box[0] - R) - p;
  g->by = (box[2] - R) - p;
  g->ex = box[1] + (R + p);
  g->ey = box[3] + (R + p);
  // A radius below about half the tolerance leaves the chord's square root
  // negative, and a tiny pitch over a large box gives more planes than the
  // stage's table of one entry per plane can count: no grid, rather than a
  // plane count made from a NaN or an overflow.
  g->n0 = std::trunc((g->ey - g->by) / p) + 1.0;
  g->n1 = std::trunc((g->ex - g->bx) / p) + 1.0;
  const double maxPl = kvnMaxPlanes();
  return p > 0.0 && std::isfinite(p) && g->n0 >= 1.0 && g->n0 <= maxPl && g->n1 >= 1.0 &&
         g->n1 <= maxPl;
}

int kvnCreCtPn(const double* box, int /*opt*/, NSscnfCtPnSet* /*basRec*/, double /*pitch*/) {
  const bool snap = BdgCallerSnaps();
  if (NSscnxCtPnSet == nullptr) {
    NSscnxCtPnSet = static_cast<NSscnfCtPnSet*>(BmCAllocArea(kUid, sizeof(NSscnfCtPnSet)));
    if (NSscnxCtPnSet == nullptr) {
      std::printf("\n### kvnCreCtPn ERROR(%d): Memory Alloc\n", -1);
      return BdgFail(-1);
    }
  }
  KvnScnGrid g{};
  const bool ok = kvnScnGrid(box, &g);
  if (snap) BdgSnpLinF("\tScan Area X[%f, %f]\tY[%f, %f]", g.bx, g.ex, g.by, g.ey);
  if (!ok) {
    std::printf("\n### kvnCreCtPn ERROR(%d): Scan Pitch = %g, Plane Number = %.0f x %.0f\n", -2,
                g.pitch, g.n0, g.n1);
    return BdgFail(-2);
  }
  NSscnfCtPnSet* s = NSscnxCtPnSet;
  s->basPosA[0] = g.bx;
  s->basPosA[1] = g.by;
  s->pitch = g.pitch;
  s->numCtPlA[0] = static_cast<std::int32_t>(g.n0);
  s->numCtPlA[1] = static_cast<std::int32_t>(g.n1);
  return 0;
}

namespace {

// Copies the entries first .. last of the table into the boundary table,
// each with its own polyline array and point arrays. 0; -1 no table or a
// bad direction; -2, -3 no memory.
int kvnCSPSub01(int d, const int* range, const NSscnfRgPlTbl* tbl, NSscnfRgPlTbl* btbl) {
  if (tbl == nullptr || btbl == nullptr || (d != 0 && d != 1)) return -1;
  for (int c = range[0]; c <= range[1]; ++c) {
    const NSscnfRgPlTbl& src = tbl[c];
    NSscnfRgPlTbl& dst = btbl[c];
    dst = src;
    if (src.numPly <= 0 || src.plyA == nullptr) {
      dst.numPly = 0;
      dst.plyA = nullptr;
      continue;
    }
    dst.plyA = static_cast<NSscnfScnPlyL*>(
        BmAllocAry(kUid, src.numPly, sizeof(NSscnfScnPlyL)));
    if (dst.plyA == nullptr) return -2;
    dst.capacity = src.numPly;
    for (int k = 0; k < src.numPly; ++k) {
      NSscnfScnPlyL& p = dst.plyA[k];
      p = src.plyA[k];
      if (p.NPNT <= 0 || p.PNTP == nullptr) {
        p.NPNT = 0;
        p.PNTP = nullptr;
        continue;
      }
      p.PNTP = static_cast<NSplbfPlyLPnt*>(
          BmAllocAry(kUid, p.NPNT, sizeof(NSplbfPlyLPnt)));
      if (p.PNTP == nullptr) return -3;
      std::memcpy(p.PNTP, src.plyA[k].PNTP, sizeof(NSplbfPlyLPnt) * static_cast<size_t>(p.NPNT));
    }
  }
  return 0;
}

// The concave points of both scan sets as snap blocks. 0; -1 with *fetchSt
// when a polyline cannot be fetched.
int kvnCSPSub00(int* fetchSt) {
  for (int d = 0; d < 2; ++d) {
    NSscnfScnSet* set = NSkvnxScnSetA[d];
    for (int l = 0; set != nullptr && l < set->numScnLin; ++l) {
      NSscnfScnLin& lin = set->scnLinA[l];
      for (int k = 0; k < lin.numPly; ++k) {
        NSscnfScnPlyL& ply = lin.plyA[k];
        if (ply.NPNT > 0 && ply.PNTP == nullptr) {
          const int st = NSplbIofPlGtA(&ply);
          if (st < 0) {
            *fetchSt = st;
            return -1;
          }
        }
        for (int i = 0; i < ply.NPNT; ++i) {
          const NSplbfPlyLPnt& q = ply.PNTP[i];
          if (q.ccvflg != 1 && q.ccvflg != 3) continue;
          BdgSnpLin("$$%% PLY START");
          for (int r = 0; r < 2; ++r) BdgSnpLinF("C %lf %lf %lf", q.cpntA[0], q.cpntA[1], q.cpntA[2]);
          BdgSnpLin("$$%% PLY END\n");
        }
      }
    }
  }
  return 0;
}

}  // namespace

// Figure class of a point: 1 face, 2 boundary, 3 vertex, 0 other.
static std::uint8_t FigureClass(std::int32_t figId, const NSapiIdTbl* m) {
  const std::int32_t i = figId & 0xFFFFFF;
  if (i == 0 || m == nullptr) return 0;
  if (i <= m->numelt) return 1;
  if (i <= m->numelt + m->numlop + m->numbnd) return 2;
  if (i <= m->numelt + m->numlop + m->numbnd + m->numvtx) return 3;
  return 0;
}


void kvnCSPMrkPly(int d, NSscnfScnPlyL& ply, const NSapiIdTbl* m, double verttol) {
  NSplbfPlyLPnt* p = ply.PNTP;
  const int n = ply.NPNT;
  for (int i = 0; i < n; ++i) p[i].figtyp = FigureClass(p[i].figId, m);
  // Clusters of coinciding tool centres; f 0 when one of them is on a face.
  struct Cluster {
    int a, b;
    int f;
  };
  int nc = 0;
  for (int i = 0; i < n;) {
    int j = i + 1;
    while (j < n && zqDist2(3, p[j].cpntA, p[i].cpntA) <= 1.0e-8) ++j;
    ++nc;
    i = j;
  }
  Cluster* cl = static_cast<Cluster*>(BmAllocAry(kUid, nc, sizeof(Cluster)));
  if (cl != nullptr) {
    for (int i = 0, c = 0; i < n; ++c) {
      int j = i + 1;
      while (j < n && zqDist2(3, p[j].cpntA, p[i].cpntA) <= 1.0e-8) ++j;
      int f = 1;
      for (int q = i; q < j; ++q) f = p[q].figtyp == 1 ? 0 : f;
      cl[c] = {i, j, f};
      i = j;
    }
    for (int c = 0; c < nc; ++c) {
      const int f = cl[c].f;
      const int fn = c + 1 < nc ? cl[c + 1].f : 1, fp = c > 0 ? cl[c - 1].f : 1;
      const int code = nc == 1 ? 4 * f + 3 : 4 * f + 2 * fn + fp;
      for (int q = cl[c].a; q < cl[c].b; ++q) p[q].movtyp = static_cast<std::uint8_t>(code);
    }
    BmFreeArea(cl);
  }
  // Vertical runs: a marked run whose ends differ in height lowers the
  // codes above 3 to 3 when one end's code is below 3.
  const int ax = d == 0 ? 0 : 1;
  int M = -1;
  bool marked = false;
  auto close = [&](int K) {
    if (M >= 0 && marked && std::fabs(p[M].cpntA[2] - p[K].cpntA[2]) > 1.0e-4 &&
        (p[M].movtyp < 3 || p[K].movtyp < 3)) {
      for (int q = M; q <= K; ++q) {
        if (p[q].movtyp > 3) p[q].movtyp = 3;
      }
    }
    M = -1;
    marked = false;
  };
  for (int i = 0; i + 1 < n; ++i) {
    const double a = p[i + 1].cpntA[ax] - p[i].cpntA[ax];
    const double z = p[i + 1].cpntA[2] - p[i].cpntA[2];
    const bool vertical = a < verttol || (z > 1.0e-4 && a / z < verttol);
    if (vertical) {
      if (M < 0) M = i;
      if (p[i].figtyp == 1 || p[i].figtyp == 2) marked = true;
    } else if (M >= 0) {
      close(i);
    }
  }
  if (M >= 0) close(n - 1);
}

namespace {

// Clears the concave byte of marked points outside the grid box.
void ClearOutside(NSscnfScnPlyL& ply, const double* gbox) {
  for (int i = 0; ply.PNTP != nullptr && i < ply.NPNT; ++i) {
    NSplbfPlyLPnt& q = ply.PNTP[i];
    if (q.ccvflg == 0) continue;
    if (q.cpntA[0] < gbox[0] || q.cpntA[0] > gbox[1] || q.cpntA[1] < gbox[2] ||
        q.cpntA[1] > gbox[3]) {
      q.ccvflg = 0;
    }
  }
}

void SnapEntry17(bool snap, const char* when, int d, const NSscnfRgPlTbl* tbl, int n) {
  if (!snap) return;
  BdgSnpLinF("%s cpSpIdxSP[%d] %dth", when, d, 17);
  if (n <= 17) return;
  const NSscnfRgPlTbl& e = tbl[17];
  for (int k = 0; k < e.numPly; ++k) {
    const NSscnfScnPlyL& ply = e.plyA[k];
    for (int i = 0; ply.PNTP != nullptr && i < ply.NPNT; ++i) {
      const NSplbfPlyLPnt& q = ply.PNTP[i];
      BdgSnpLinF("%d/%dth %lf,%lf,%lf %d", k, i, q.cpntA[0], q.cpntA[1], q.cpntA[2], q.ccvflg);
    }
  }
}


// The window of the debug path settings for direction d of n planes: which
// planes to build (*firstPl to *lastPl, clipped to the grid); false when
// the direction is not built.
bool BlockWindow(int d, int n, double p, const NSscnfCtPnSet* cp, NScmnfDbgPthSet* dbg, bool snap,
                 int* firstPl, int* lastPl) {
  *firstPl = 0;
  *lastPl = n - 1;
  if (dbg == nullptr || dbg->pthOn == 0) return true;
  const bool build = dbg->dir == 3 || dbg->dir == d + 1;
  const double B = cp->basPosA[d == 0 ? 1 : 0];
  if (!build) {
    if (snap) {
      BdgSnpLinF("===== Cdir=%d =====", d);
      BdgSnpLin("=  DBGPATH NO CAL =");
    }
    return false;
  }
  if (dbg->selKnd == 1) {
    *firstPl = static_cast<int>((dbg->posA[0] - B) / p);
    *lastPl = static_cast<int>((dbg->posA[1] - B) / p);
  } else if (dbg->selKnd == 2) {
    *firstPl = dbg->noA[0];
    *lastPl = dbg->noA[1];
    dbg->posA[0] = (*firstPl - 0.1) * p + B;
    dbg->posA[1] = (*lastPl + 0.1) * p + B;
  } else {
    dbg->posA[0] = B - 0.1 * p;
    dbg->posA[1] = (n - 0.9) * p + B;
  }
  // A window reaching outside the grid is clipped to it.
  if (*firstPl < 0) *firstPl = 0;
  if (*lastPl > n - 1) *lastPl = n - 1;
  dbg->noA[0] = *firstPl;
  dbg->noA[1] = *lastPl;
  if (snap) {
    BdgSnpLinF("===== Cdir=%d =====", d);
    BdgSnpLinF("\tSTYPE=%d  SDIR=%d", dbg->selKnd, dbg->dir);
    BdgSnpLinF("\tSNO=%d %d  SPOS=%.10f %.10f", dbg->noA[0], dbg->noA[1], dbg->posA[0],
               dbg->posA[1]);
    BdgSnpLinF("\tBASEPOS=(%.10f  %.10f)  PITCH=%.10f  NUMPLN=%d", cp->basPosA[0],
               cp->basPosA[1], p, n);
  }
  return true;
}

// The concave points of the held copy of planes first to last: marked
// without the filter, cleared outside the grid box, and each polyline
// rebuilt from its concave list. 0, -31, -32 or -33.
int HoldBlock(int d, const int* range, NSscnfRgPlTbl* btbl, const NSbndfFltInf* flt,
              const double* gbox) {
  if (NSbndSetHek00(btbl, d, range, flt, 0) != 0) return -31;
  for (int c = range[0]; c <= range[1]; ++c) {
    for (int k = 0; k < btbl[c].numPly; ++k) {
      NSscnfScnPlyL& ply = btbl[c].plyA[k];
      ClearOutside(ply, gbox);
      int cnt = 0;
      NSbndfHekoLst* list = nullptr;
      if (NSbndGetHePl(&ply, &cnt, &list) < 0) {
        bndFreHekoLst(list);
        return -32;
      }
      NSscnfScnPlyL* res = nullptr;
      if (NSbndExtHePl(d, cnt, list, &res) < 0) {
        bndFreHekoLst(list);
        return -33;
      }
      bndFreHekoLst(list);
      if (ply.PNTP != nullptr) BmFreeArea(ply.PNTP);
      ply.NPNT = res->NPNT;
      ply.PNTP = res->PNTP;
      BmFreeArea(res);
      ClearOutside(ply, gbox);
    }
  }
  return 0;
}

// What one block of planes (range) of direction d of n planes needs: the
// region, the cut planes, the table entries, the concave marks (also of
// the held copy btbl, when given) and the store's polyline files. 0 or the
// stage's failure status.
int CutBlock(int d, int n, const int* range, NSscnfRgPlTbl* tbl, NSscnfRgPlTbl* btbl,
             NSbndfFltInf* flt, const double* gbox, bool plyIo, bool snap) {
  NSkvnfSlvPrm* slv = NSkvnxPrmSet.slvPrmSP;
  NScmnfDbgPthSet* dbg = NScmnxDbgPth;
  const int first = range[0], last = range[1];
  // The sectioning parks its temporary polylines in type 0 under the
  // calculation conditions' PLYIO, whatever the case's PLY_IO says.
  const NSkvnfCalCnd* cal = NSkvnxPrmSet.calCndSP;
  const bool tmpIo = plyIo || (cal != nullptr && cal->plyIoFlg != 0);
  if (tmpIo && NSplbIofTpIoI(50) < 0) {
    std::printf("\n### NSkvnCreSPly ERROR(%d): NSplbIof Initialize, status = \n", -13);
    BdgErrSts(-13);
    return -13;
  }
  if (dbg != nullptr) dbg->curBlk = first;
  NSscnfTRgn rgn{};
  if (NSscnCreTRgn(d, range, &rgn) < 0) return -4;
  int numPln = 0;
  NSscnfCtPln* pln = nullptr;
  if (NSscnGetCtPl(d, range, &numPln, &pln) < 0) return -5;
  if (NSscnCrRgPlPm(d, range, numPln, pln, &rgn, tbl) < 0) return -6;
  SnapEntry17(snap, "Before", d, tbl, n);
  if (btbl != nullptr && kvnCSPSub01(d, range, tbl, btbl) != 0) return -30;
  if (NSbndSetHek00(tbl, d, range, flt, 1) != 0) return -26;
  SnapEntry17(snap, "After", d, tbl, n);
  if (btbl != nullptr) {
    if (const int st = HoldBlock(d, range, btbl, flt, gbox); st != 0) return st;
  }
  if (plyIo) {
    for (int c = first; c <= last; ++c) {
      for (int k = 0; k < tbl[c].numPly; ++k) {
        const int st = NSplbIofPlPtA(1, 1, 1, &tbl[c].plyA[k]);
        if (st < 0) return StoreLine("NSplbIofPlPtA", -27, st);
      }
    }
  }
  NScmnBatPrg(d == 0 ? "CRE X_POLY" : "CRE Y_POLY", 0, 0, 0);
  if (NSscnDelTRgn(&rgn) < 0) return -8;
  if (pln != nullptr && BmFreeArea(pln) != 0) return Line("Memory Free", -9);
  NScmnBatPrg("  MARGE", 1, last + 1, n);
  if (tmpIo) {
    if (plyIo && slv->dbgPrt) NSkvnChkSiz02();
    if (NSplbIofTpIoT() < 0) {
      std::printf("\n### NSkvnCreSPly ERROR(%d): NSplbIof Terminate, status = \n", -15);
      BdgErrSts(-15);
      return -15;
    }
  }
  return 0;
}

// The marks of every scan point of both directions, fetching polylines
// parked in the store and parking them again. 0, -28 or -29.
int MarkAll(NSscnfScnSet** scnSetA, const NSapiIdTbl* m, double verttol, bool plyIo) {
  for (int d = 0; d < 2; ++d) {
    NSscnfScnSet* set = scnSetA[d];
    NSkvnMemScnNum(d, set != nullptr ? set->numScnLin : 0);
    for (int l = 0; set != nullptr && l < set->numScnLin; ++l) {
      NSscnfScnLin& lin = set->scnLinA[l];
      for (int k = 0; k < lin.numPly; ++k) {
        NSscnfScnPlyL& ply = lin.plyA[k];
        if (ply.NPNT < 1) continue;
        if (ply.PNTP == nullptr) {
          const int st = NSplbIofPlGtA(&ply);
          if (st < 0) return StoreLine("NSplbIofPlGtA", -28, st);
        }
        NSkvnMemScnPnt(d, ply.NPNT);
        kvnCSPMrkPly(d, ply, m, verttol);
        if (plyIo) {
          const int st = NSplbIofPlPtA(2, 1, 1, &ply);
          if (st < 0) return StoreLine("NSplbIofPlPtA", -29, st);
        }
      }
    }
  }
  return 0;
}

}  // namespace

int NSkvnCreSPly(double* areabox, int opt, NSscnfScnSet** scnSetA, NSkvnfBndLine** bndLineP) {
  BDG_TRACE(78010, "NSkvnCreSPly");
  const bool snap = bdg_trc.snapping();
  NSkvnfSlvPrm* slv = NSkvnxPrmSet.slvPrmSP;
  NSkvnfCalCnd* cal = NSkvnxPrmSet.calCndSP;
  NScmnfDbgPthSet* dbg = NScmnxDbgPth;
  const bool window = dbg != nullptr && dbg->pthOn != 0;
  *bndLineP = nullptr;
  if (snap) BdgSnpLinF("<%s> opFlag = %d", kMe, opt);

  NSbndfFltInf* flt = nullptr;
  NSscnfRgPlTbl* tbl = nullptr;
  NSscnfRgPlTbl* btbl = nullptr;
  NSscnfScnSet* bset[2] = {nullptr, nullptr};
  const bool bondHold = NSkvnxBndHldFlg == 1;
  const bool readDump = NSkvnxScnDmpMod == 1;
  const bool writeDump = NSkvnxScnDmpMod == 2;

  // The end of the stage, on every way out.
  auto end = [&](int st) {
    if (window && (dbg->dir == 1 || dbg->dir == 2)) st = -99;
    if (NSkvnxMemChkFlg == 1) NSkvnPrtMemScn();
    if (snap) BdgSnpVal("\tstatus =", "%d", st);
    return st;
  };

  if (slv->dbgPrt) NSkvnIniFSiz();
  // A pitch the run cannot follow in reasonable work and memory is refused
  // before the meshes are made; the CREMESH run makes the meshes only.
  if (!slv->creMesh && areabox != nullptr && kvnChkWork(areabox) != 0) return end(-2);
  // So is a surface whose mesh the chord tolerance makes larger than a mesh
  // holds or the memory allows (a region at a scale far beyond the part's).
  if (kvnChkMesh() != 0) return end(-1);
  if (NSbndChkFlt(&flt) < 0) return end(-24);
  if (NScmnCreMesh() < 0) return end(-1);
  NScmnBatPrg("CRE MESH", 0, 0, 0);
  if (slv->dbgPrt) NSkvnPrtNowTm("多面体近似      :");
  if (slv->memLog) BmWrtLog();
  if (slv->creMesh) return end(0);

  if (kvnCreCtPn(areabox, opt, nullptr, 0.0) < 0) return end(-2);
  const NSscnfCtPnSet* cp = NSscnxCtPnSet;
  const double p = cp->pitch;
  NSkvnxScnPth = p;
  NSkvnxScnBasS[0] = cp->basPosA[0];
  NSkvnxScnBasS[1] = cp->basPosA[1];
  slv->scnPit = p;
  if (snap) {
    const double dia = cal->toolSetSP != nullptr && cal->toolSetSP->toolSP != nullptr
                           ? cal->toolSetSP->toolSP->diamet
                           : 0.0;
    BdgSnpLinF("\tTool Dia \t= %f\t\tOffset Val\t=%f", dia, NSkvnxOffRad);
    BdgSnpLinF("\tCut  Tol \t= %f", cal->tol);
    BdgSnpLinF("\tScan Pitch\t= %f", p);
    BdgSnpLinF("\tScan Base\t= %f,\t %f", cp->basPosA[0], cp->basPosA[1]);
    BdgSnpLinF("\tScan num\tX=%d,\tY=%d", cp->numCtPlA[0], cp->numCtPlA[1]);
  }

  if (readDump) {
    if (NSkvnGetScn(bndLineP) != 0) return end(-20);
    if (snap) {
      BdgSnpLin("\nREAD bndLnSPP (NSkvnGetScn)");
      NSkvnDspStr18(*bndLineP);
    }
  } else {
    const int nmax = cp->numCtPlA[0] > cp->numCtPlA[1] ? cp->numCtPlA[0] : cp->numCtPlA[1];
    const std::int32_t bytes = BmArySize(nmax, sizeof(NSscnfRgPlTbl));
    tbl = static_cast<NSscnfRgPlTbl*>(BmCAllocArea(kUid, bytes));
    if (tbl == nullptr) return end(Line("Memory Alloc", -3));
    if (bondHold) {
      btbl = static_cast<NSscnfRgPlTbl*>(BmCAllocArea(kUid, bytes));
      if (btbl == nullptr) return end(Line("Memory Alloc", -4));
    }
    // The grid box of the build.
    const double gbox[4] = {cp->basPosA[0], cp->basPosA[0] + (cp->numCtPlA[1] - 1) * p,
                            cp->basPosA[1], cp->basPosA[1] + (cp->numCtPlA[0] - 1) * p};
    const bool plyIo = slv->plyIo != 0;
    for (int d = 0; d < 2; ++d) {
      const int n = cp->numCtPlA[d];
      if (dbg != nullptr) dbg->curDir = d;
      std::memset(tbl, 0, sizeof(NSscnfRgPlTbl) * static_cast<size_t>(n));
      if (btbl != nullptr) std::memset(btbl, 0, sizeof(NSscnfRgPlTbl) * static_cast<size_t>(n));
      int firstPl = 0, lastPl = n - 1;
      const bool build = BlockWindow(d, n, p, cp, dbg, snap, &firstPl, &lastPl);
      for (int first = firstPl; build && first <= lastPl;) {
        const int last = first + 49 < lastPl ? first + 49 : lastPl;
        const int range[2] = {first, last};
        const int st = CutBlock(d, n, range, tbl, bondHold ? btbl : nullptr, flt, gbox, plyIo, snap);
        if (st != 0) return end(st);
        first = last + 1;
      }
      if (NSscnCreScPl(d, tbl, &scnSetA[d]) < 0) return end(-11);
      if (bondHold && NSscnCreScPl(d, btbl, &bset[d]) < 0) return end(-34);
    }
    if (bondHold) {
      if (NSkvnCreBPly(bset, bndLineP) != 0) return end(-35);
      BmFreeArea(btbl);
      btbl = nullptr;
      if (NSrmcDelSPly(bset) < 0) return end(-36);
    }
    if (flt != nullptr && NSbndFreFltIf(flt) != 0) return end(-25);
    flt = nullptr;

    // The marks of every scan point.
    const NSapiIdTbl* m = slv->rgnMdlNo > 0 && slv->rgnMdlNo <= NSAPI_RDMAX
                              ? &NSapixStore.tbl[slv->rgnMdlNo]
                              : nullptr;
    const double verttol = cal->plyTolSP->verttol;
    if (const int st = MarkAll(scnSetA, m, verttol, slv->plyIo != 0); st != 0) return end(st);
  }

  if (writeDump && NSkvnWrScnDat(*bndLineP) != 0) return end(-21);
  if (NSkvnxScnPthNo != 0) NSkvnPutScnFL();
  if (NSkvnxScnPrnDir != 0) NSkvnSnpScn();
  if (!readDump && BmFreeArea(tbl) != 0) return end(Line("Memory Free", -12));
  if (slv->dbgPrt) {
    NSkvnPrtNowTm("スキャン切断    :");
    NSkvnChkSiz01();
    NSkvnPrtFSiz();
  }
  if (slv->memLog) BmWrtLog();
  if (snap && NSkvnxDbgOff == 0 && NSkvnxBndHldDmp == 1) {
    int fetchSt = 0;
    if (kvnCSPSub00(&fetchSt) != 0) return end(StoreLine("NSplbIofPlGtA", -1, fetchSt));
  }
  return end(0);
}
