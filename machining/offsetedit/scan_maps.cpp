// Scan maps of ranges: the transit points of a divided area's lines sorted
// per scan direction by scan line and then along the line, so that the
// uncut-region makers can read the candidate ranges of each scan line as one
// run of the map.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "base/bm.h"
#include "machining/offset/mch_helpers.h"
#include "machining/offset/nskvn_ofs.h"
#include "machining/offsetedit/nskvn_oae.h"
#include "machining/offsetedit/scan_line_internal.h"
#include "run/nskvn_run.h"
#include "scan/nsscn.h"
#include "store/nsplb.h"

namespace {

constexpr const char* kName = "NSkvnDivRngPT";
constexpr double kParTol = 1e-6;

void freeIf(void* p) {
  if (p != nullptr) BmFreeArea(p);
}

// Three-way compare of two integer keys.
int cmpInt(std::int32_t a, std::int32_t b) { return a < b ? -1 : (a > b ? 1 : 0); }
// A deciding double key: the first smaller or equal comes first.
int cmpDbl(double a, double b) { return a <= b ? -1 : 1; }

// x map, mode 2: scan line, polyline, parameter and x within 1e-6.
int kvnDRPCmp01(const NSscnfTrsPnt* a, const NSscnfTrsPnt* b) {
  if (const int c = cmpInt(a->stY, b->stY); c != 0) return c;
  if (const int c = cmpInt(a->plyNo, b->plyNo); c != 0) return c;
  if (std::fabs(a->plyPara - b->plyPara) >= kParTol) return cmpDbl(a->plyPara, b->plyPara);
  if (std::fabs(a->pntA[0] - b->pntA[0]) >= kParTol) return cmpDbl(a->pntA[0], b->pntA[0]);
  return 0;
}
// y map, mode 2: the same with y.
int kvnDRPCmp02(const NSscnfTrsPnt* a, const NSscnfTrsPnt* b) {
  if (const int c = cmpInt(a->stX, b->stX); c != 0) return c;
  if (const int c = cmpInt(a->plyNo, b->plyNo); c != 0) return c;
  if (std::fabs(a->plyPara - b->plyPara) >= kParTol) return cmpDbl(a->plyPara, b->plyPara);
  if (std::fabs(a->pntA[1] - b->pntA[1]) >= kParTol) return cmpDbl(a->pntA[1], b->pntA[1]);
  return 0;
}
// x map, other modes: scan line, then x exactly.
int kvnDRPCmp03(const NSscnfTrsPnt* a, const NSscnfTrsPnt* b) {
  if (const int c = cmpInt(a->stY, b->stY); c != 0) return c;
  return a->pntA[0] < b->pntA[0] ? -1 : (a->pntA[0] > b->pntA[0] ? 1 : 0);
}
// y map, other modes: scan line, then y exactly.
int kvnDRPCmp04(const NSscnfTrsPnt* a, const NSscnfTrsPnt* b) {
  if (const int c = cmpInt(a->stX, b->stX); c != 0) return c;
  return a->pntA[1] < b->pntA[1] ? -1 : (a->pntA[1] > b->pntA[1] ? 1 : 0);
}

double distanceTol() {
  const NSkvnfCalCnd* c = NSkvnxPrmSet.calCndSP;
  return c != nullptr ? c->dist : 0.0;
}

// The polyline of scan line lin nearest to pos, and the parameter there
// (segment index plus fraction). 0; -1 an argument absent; -2 fetching the
// points failed; -3 the nearest-point search failed; -4 releasing failed.
int kvnDRPSub00(int traced, NSscnfScnLin* lin, const double* pos, std::int32_t* lnoP,
                double* parP) {
  BDG_TRACE(BDG_ID_kvnDRPSub00, "kvnDRPSub00");
  if (lin == nullptr || pos == nullptr || lnoP == nullptr || parP == nullptr) return -1;
  const double tol = distanceTol();
  const double c = lin->linAxs == 1 || lin->linAxs == 2 ? pos[0] : pos[1];
  const int r = lin->linAxs == 1 || lin->linAxs == 2 ? 0 : 1;
  int first = -1, last = -1;
  for (int j = 0; j < lin->numPly; ++j) {
    const double* b = lin->plyA[j].BOX;
    if (b[2 * r] - tol < c && c < b[2 * r + 1] + tol) {
      if (first < 0) first = j;
      last = j;
    }
  }
  if (first < 0) {
    first = 0;
    last = lin->numPly - 1;
  }
  if (traced) BdgSnpLinF("<%s> c=%lf stply=%d edply=%d", "kvnDRPSub00", c, first, last);
  double best = 1.0e9;
  for (int j = first; j <= last; ++j) {
    NSscnfScnPlyL* ply = &lin->plyA[j];
    if (ply->NPNT <= 0) continue;
    if (ply->PNTP == nullptr && NSplbIofPlGtA(ply) != 0) return -2;
    double nr[3], prm = 0.0, d = 1.0e9;
    int cnt = -1, same = 0;
    const int st = NSkvnGetNerPt(pos, 3, nullptr, ply->PNTP, nullptr, ply->NPNT, nr, &cnt, &prm,
                                 0.0, &same, &d);
    if (oae::PlyIoOn()) {
      if (BmFreeArea(ply->PNTP) != 0) return -4;
      ply->PNTP = nullptr;
    }
    if (st != 0) return -3;
    if (cnt >= 0 && d < best) {
      best = d;
      *lnoP = j;
      *parP = cnt + prm;
    }
  }
  return 0;
}

bool addEnds() {
  const NSkvnfSlvPrm* s = NSkvnxPrmSet.slvPrmSP;
  return NSkvnxAreDim == 1 && s != nullptr && s->areTyp >= 1 && s->areTyp <= 4;
}

// A growing map of transit points.
struct Map {
  NSscnfTrsPnt* a = nullptr;
  int num = 0;
  int cap = 0;
};

// Appends t; a full map doubles (at least 20 entries), so that filling a
// map costs time in proportion to its length. 0, -3 growth failed (the map
// is then freed), -7 the count passed the capacity.
int push(Map* m, const NSscnfTrsPnt& t) {
  if (m->num == m->cap) {
    constexpr std::int64_t kMax = INT32_MAX / static_cast<std::int64_t>(sizeof(NSscnfTrsPnt));
    std::int64_t grown = m->cap < 10 ? 20 : 2 * static_cast<std::int64_t>(m->cap);
    if (grown > kMax) grown = kMax;
    NSscnfTrsPnt* g = nullptr;
    if (grown > m->cap) {
      g = static_cast<NSscnfTrsPnt*>(
          m->a == nullptr ? BmAllocAry(BDG_ID_NSkvnDivRngPT, grown, sizeof(NSscnfTrsPnt))
                          : BmReallocAry(m->a, grown, sizeof(NSscnfTrsPnt)));
    }
    if (g == nullptr) {
      freeIf(m->a);
      m->a = nullptr;
      m->num = m->cap = 0;
      std::printf("\n[%s ERROR] Memory Realloc\n", kName);
      return -3;
    }
    m->a = g;
    m->cap = static_cast<int>(grown);
  }
  if (m->num >= m->cap) {
    std::printf("\n[%s ERROR] Over Array\n", kName);
    return -7;
  }
  m->a[m->num++] = t;
  return 0;
}

// The entries the maps will take: the scan points of the lines' transit
// points (x map: on a line of constant y; y map: of constant x) and, with
// the polyline ends, two per polyline of each scan line.
void countEntries(const NSkvnfDivTrsLn* lines, int g0, bool ends, std::int64_t* nx,
                  std::int64_t* ny) {
  *nx = *ny = 0;
  for (int g = g0; g < 4; ++g) {
    const NSkvnfDivTrsGrp& grp = lines->grpA[g];
    for (int l = 0; l < grp.num && grp.hedSP != nullptr; ++l) {
      const NSscnfTrsPntHed& h = grp.hedSP[l];
      for (int k = 0; k < h.trsPos; ++k) {
        const NSscnfTrsPnt& t = h.trsPntSP[k];
        if (t.Typ != 3) continue;
        if (t.stX == t.edX) {
          ++*ny;
        } else if (t.stY == t.edY) {
          ++*nx;
        }
      }
    }
  }
  if (!ends) return;
  for (int d = 0; d < 2; ++d) {
    const NSscnfScnSet* set = NSkvnxScnSetA[d];
    if (set == nullptr) continue;
    std::int64_t n = 0;
    for (int i = 0; i < set->numScnLin; ++i) {
      const NSscnfScnLin& lin = set->scnLinA[i];
      for (int j = 0; j < lin.numPly; ++j) n += lin.plyA[j].NPNT > 0 ? 2 : 0;
    }
    (d == 0 ? *nx : *ny) += n;
  }
}

// The first and last point of every polyline of every scan line of
// direction dir, as map entries.
int addPolylineEnds(int dir, Map* m) {
  NSscnfScnSet* set = NSkvnxScnSetA[dir];
  if (set == nullptr) return 0;
  for (int i = 0; i < set->numScnLin; ++i) {
    NSscnfScnLin* lin = &set->scnLinA[i];
    for (int j = 0; j < lin->numPly; ++j) {
      NSscnfScnPlyL* ply = &lin->plyA[j];
      if (ply->NPNT <= 0) continue;
      if (ply->PNTP == nullptr) {
        if (const int st = NSplbIofPlGtA(ply); st != 0) {
          std::printf("\n[%s ERROR] on NSplbIofPlGtA() : %d\n", kName, st);
          return -6;
        }
      }
      for (int e = 0; e < 2; ++e) {
        const int k = e == 0 ? 0 : ply->NPNT - 1;
        NSscnfTrsPnt t;
        std::memset(&t, 0, sizeof t);
        t.Typ = 3;
        t.scnDir = static_cast<std::uint8_t>(dir);
        if (dir == 0) {
          t.stY = t.edY = i;
        } else {
          t.stX = t.edX = i;
        }
        t.plyNo = j;
        t.plyPara = k;
        std::memcpy(t.pntA, ply->PNTP[k].cpntA, sizeof t.pntA);
        std::memcpy(t.pnt2A, ply->PNTP[k].tpntA, sizeof t.pnt2A);
        if (const int st = push(m, t); st != 0) return st;
      }
      if (oae::PlyIoOn()) {
        freeIf(ply->PNTP);
        ply->PNTP = nullptr;
      }
    }
  }
  return 0;
}

// Cuts a map to its count; an empty map becomes one entry with scan
// indexes -1. 0 or -3.
int finish(Map* m) {
  if (m->num == 0) {
    NSscnfTrsPnt t;
    std::memset(&t, 0, sizeof t);
    t.stX = t.edX = t.stY = t.edY = -1;
    m->num = 0;
    if (m->cap == 0) {
      m->a = static_cast<NSscnfTrsPnt*>(BmAllocAry(BDG_ID_NSkvnDivRngPT, 1, sizeof t));
      if (m->a == nullptr) {
        std::printf("\n[%s ERROR] Memory Realloc\n", kName);
        return -3;
      }
      m->cap = 1;
    }
    m->a[m->num++] = t;
  }
  if (m->num == m->cap) return 0;
  auto* g = static_cast<NSscnfTrsPnt*>(BmReallocAry(m->a, m->num, sizeof(NSscnfTrsPnt)));
  if (g == nullptr) {
    freeIf(m->a);
    m->a = nullptr;
    std::printf("\n[%s ERROR] Memory Realloc\n", kName);
    return -3;
  }
  m->a = g;
  m->cap = m->num;
  return 0;
}

void dumpMap(const char* label, const Map& m) {
  BdgSnpLinF("<%s> %s", kName, label);
  NSscnDmpTrsPt(m.num, m.a, 1);
}

}  // namespace

int NSkvnDivRngPT(int mode, NSkvnfDivTrsLn* lines, int* countsA, NSscnfTrsPnt** xMapP,
                  NSscnfTrsPnt** yMapP, int* setPosA) {
  BDG_TRACE(BDG_ID_NSkvnDivRngPT, "NSkvnDivRngPT");
  const bool snap = bdg_trc.snapping();
  if (lines == nullptr || countsA == nullptr || setPosA == nullptr || xMapP == nullptr ||
      yMapP == nullptr) {
    std::printf("\n[%s ERROR] Input Parameter\n", kName);
    return -1;
  }
  *xMapP = *yMapP = nullptr;
  countsA[0] = countsA[1] = 0;
  NSscnfScnSet** sets = NSkvnxScnSetA;
  for (int d = 0; d < 2; ++d) setPosA[d] = sets[d] != nullptr ? sets[d]->numScnLin : 0;

  const bool ends = addEnds();
  const int g0 = lines->kind == 4 ? 1 : 0;
  std::int64_t capX = 0, capY = 0;
  countEntries(lines, g0, ends, &capX, &capY);
  constexpr std::int64_t kMaxCap = INT32_MAX / static_cast<std::int64_t>(sizeof(NSscnfTrsPnt));
  Map mx, my;
  if (capX > 0 && capX <= kMaxCap)
    mx.a = static_cast<NSscnfTrsPnt*>(BmAllocAry(BDG_ID_NSkvnDivRngPT, capX, sizeof(NSscnfTrsPnt)));
  if ((capX == 0 || mx.a != nullptr) && capY > 0 && capY <= kMaxCap)
    my.a = static_cast<NSscnfTrsPnt*>(BmAllocAry(BDG_ID_NSkvnDivRngPT, capY, sizeof(NSscnfTrsPnt)));
  if (capX > kMaxCap || capY > kMaxCap || (capX > 0 && mx.a == nullptr) ||
      (capY > 0 && my.a == nullptr)) {
    freeIf(mx.a);
    freeIf(my.a);
    std::printf("\n[%s ERROR] Memory Alloc\n", kName);
    return -2;
  }
  mx.cap = static_cast<int>(capX);
  my.cap = static_cast<int>(capY);

  // The maps made so far go to the caller, also on a failure.
  auto hand = [&](int st) {
    *xMapP = mx.a;
    *yMapP = my.a;
    countsA[0] = mx.num;
    countsA[1] = my.num;
    return st;
  };
  for (int g = g0; g < 4; ++g) {
    const NSkvnfDivTrsGrp& grp = lines->grpA[g];
    for (int l = 0; l < grp.num && grp.hedSP != nullptr; ++l) {
      NSscnfTrsPntHed& h = grp.hedSP[l];
      for (int k = 0; k < h.trsPos; ++k) {
        NSscnfTrsPnt& t = h.trsPntSP[k];
        if (t.Typ != 3) continue;
        if (mode == 2) {
          const int dir = t.stX == t.edX ? 1 : 0;
          const int no = dir == 1 ? t.stX : t.stY;
          if (no < 0 || no >= setPosA[dir]) {
            std::printf("\n[%s ERROR] Scan Line No: %d\n", kName, no);
            return hand(-5);
          }
          std::int32_t lno = t.plyNo;
          double par = t.plyPara;
          if (const int st = kvnDRPSub00(snap, &sets[dir]->scnLinA[no], t.pntA, &lno, &par);
              st != 0) {
            std::printf("\n[%s ERROR] on %s(): %d\n", kName, "kvnDRPSub00", st);
            return hand(-4);
          }
          t.plyNo = lno;
          t.plyPara = par;
        }
        // In the 2D modes the scan polyline and its parameter that the scan
        // layer gave the point are kept as they stand.
        int st = 0;
        if (t.stX == t.edX) {
          st = push(&my, t);
        } else if (t.stY == t.edY) {
          st = push(&mx, t);
        }
        if (st != 0) return hand(st);
      }
    }
  }
  if (snap) BdgSnpLinF("<%s> setPosA[] = %d, %d", kName, mx.num, my.num);
  if (ends) {
    for (int d = 0; d < 2; ++d) {
      if (const int st = addPolylineEnds(d, d == 0 ? &mx : &my); st != 0) return hand(st);
    }
  }
  if (const int st = finish(&mx); st != 0) return hand(st);
  if (const int st = finish(&my); st != 0) return hand(st);
  if (snap) {
    dumpMap("After : xScanMapSPP() = ", mx);
    dumpMap("After : yScanMapSPP() = ", my);
  }
  auto cx = mode == 2 ? kvnDRPCmp01 : kvnDRPCmp03;
  auto cy = mode == 2 ? kvnDRPCmp02 : kvnDRPCmp04;
  if (mch::StableSort(mx.a, mx.num, BDG_ID_NSkvnDivRngPT, cx) != 0 ||
      mch::StableSort(my.a, my.num, BDG_ID_NSkvnDivRngPT, cy) != 0) {
    std::printf("\n[%s ERROR] Memory Alloc\n", kName);
    return hand(-2);
  }
  if (snap) {
    dumpMap("After Sort: xScanMapSPP() = ", mx);
    dumpMap("After Sort: yScanMapSPP() = ", my);
  }
  return hand(0);
}
