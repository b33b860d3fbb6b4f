// In/out judgement of a point against a closed area polyline: by the
// parity of ray crossings in the plane, or as seen along a tool contact
// direction by tilting the polyline about the point first; and a debug
// path file of a point list.
#include <algorithm>
#include <cmath>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "base/bm.h"
#include "base/bm_area_set.h"
#include "machining/offset/nskvn_ofs.h"
#include "machining/offsetedit/nskvn_oae.h"
#include "machining/offsetedit/nskvn_oae_internal.h"
#include "machining/offsetedit/type_extent_internal.h"
#include "run/nskvn_run.h"
#include "store/nsplb.h"

namespace {

// One ray from the point: along axis v (0 x, 1 y), c the other axis, to
// coordinate vEnd; forward rays count crossings at or beyond the point,
// the backward ray those at or before it.
struct Ray {
  int v;
  int c;
  double vEnd;
  bool forward;
};

// The cell of coordinate x along axis c: non-decreasing in x, so that a
// segment whose span meets [lo, hi] is listed in every cell from lo's to
// hi's.
int CellOf(const oae::IoIndex& ix, int c, double x) {
  const double f = (x - ix.lo[c]) / ix.step[c];
  if (!(f > 0.0)) return 0;
  if (f >= ix.cells) return ix.cells - 1;
  return static_cast<int>(f);
}

}  // namespace

namespace oae {

const int* IoBand(const IoIndex* ix, int c, double cp, double t, int* m) {
  if (ix == nullptr || ix->cells <= 0) return nullptr;
  const double lo = cp - t, hi = cp + t;
  if (!(lo <= hi)) return nullptr;
  const int k = CellOf(*ix, c, lo);
  if (CellOf(*ix, c, hi) != k) return nullptr;
  *m = ix->first[c][k + 1] - ix->first[c][k];
  return ix->seg[c] + ix->first[c][k];
}

}  // namespace oae

namespace {

// Counts the crossings of the ray with the polyline. 0 or 1 (the parity),
// or 2 when the point lies on an edge (its index in *onEdge). Only the
// segments whose span across the ray meets the band within t of it take
// part, so the index's shorter list of candidates (in polyline order) gives
// the same count.
int CountRay(const Ray& r, const double* pnt, int n, const double (*pts)[3], double t,
             const oae::IoIndex* ix, int* onEdge) {
  const int c = r.c, v = r.v;
  const double cp = pnt[c];
  int numCand = n;
  const int* cand = oae::IoBand(ix, c, cp, t, &numCand);
  auto inBand = [&](const double* q) { return std::fabs(q[c] - cp) <= t; };
  double rs[2], re[2];
  rs[0] = pnt[0];
  rs[1] = pnt[1];
  re[c] = cp;
  re[v] = r.vEnd;
  bool w = false;
  double e = 0.0;
  if (inBand(pts[0])) {
    w = true;
    for (int k = n - 1; k > 0; --k) {
      if (!inBand(pts[k])) {
        e = pts[0][c] - pts[k][c];
        break;
      }
    }
  }
  int count = 0;
  for (int o = 0; o < numCand; ++o) {
    const int j = cand != nullptr ? cand[o] : o;
    const double* s = pts[j];
    const double* en = pts[j + 1 < n ? j + 1 : 0];
    if ((s[c] < cp - t && en[c] < cp - t) || (s[c] > cp + t && en[c] > cp + t)) continue;
    const bool sIn = inBand(s), eIn = inBand(en);
    if (sIn && eIn) {
      const double lo = std::min(s[v], en[v]), hi = std::max(s[v], en[v]);
      if (lo <= pnt[v] && pnt[v] <= hi) {
        *onEdge = j;
        return 2;
      }
      continue;
    }
    if (w) {
      w = false;
      if ((en[c] - s[c]) * e > 0.0) continue;
    }
    if (std::fabs(s[0] - en[0]) < 1.0e-14 && std::fabs(s[1] - en[1]) < 1.0e-14) continue;
    std::int32_t st1[2], st2[2];
    double p1[2], p2[2], uv[2][2];
    const int m = NSplbMrgCrsLN(rs, re, s, en, t, st1, p1, st2, p2, uv);
    bool crossed = (m == 1 || m == 2) && p1[0] >= 0.0 && p1[0] <= 1.0;
    double x[2] = {0.0, 0.0};
    if (crossed) {
      x[0] = uv[0][0];
      x[1] = uv[0][1];
    }
    if (eIn) {
      w = true;
      e = en[c] - s[c];
      if (!crossed) {
        x[0] = en[0];
        x[1] = en[1];
      }
    } else {
      w = false;
      if (!crossed) {
        if (!sIn) continue;
        x[0] = s[0];
        x[1] = s[1];
      }
    }
    const double dx = x[0] - pnt[0], dy = x[1] - pnt[1];
    if (dx * dx + dy * dy < t * t) {
      *onEdge = j;
      return 2;
    }
    const bool ahead = r.forward ? x[v] >= pnt[v] : x[v] <= pnt[v];
    if (ahead) {
      ++count;
    } else {
      w = false;
    }
  }
  return count % 2;
}

void PutEdge(int j, int n, const double (*pts)[3], double* edge) {
  const double* s = pts[j];
  const double* e = pts[j + 1 < n ? j + 1 : 0];
  for (int k = 0; k < 3; ++k) {
    edge[k] = s[k];
    edge[3 + k] = e[k];
  }
}

// The polyline's least x, as the backward ray's end needs it.
double LeastX(int n, const double (*pnts)[3]) {
  double minX = pnts[0][0];
  for (int k = 1; k < n; ++k) minX = std::min(minX, pnts[k][0]);
  return minX;
}

}  // namespace

namespace oae {

int IoIndexMake(BmAreaSet* set, int n, const double (*pnts)[3], IoIndex* ix) {
  *ix = IoIndex{};
  if (n < 3) return 0;
  IoIndex made{};
  made.cells = std::min(std::max(n / 2, 1), 1024);
  const int cells = made.cells;
  for (int c = 0; c < 2; ++c) {
    double lo = pnts[0][c], hi = lo;
    for (int k = 0; k < n; ++k) {
      if (std::isnan(pnts[k][c])) return 0;  // such a segment is never passed over
      lo = std::min(lo, pnts[k][c]);
      hi = std::max(hi, pnts[k][c]);
    }
    made.lo[c] = lo;
    made.step[c] = (hi - lo) / cells;
    if (!std::isfinite(lo) || !std::isfinite(made.step[c]) || !(made.step[c] > 0.0)) return 0;
  }
  made.minX = LeastX(n, pnts);
  // One area for both axes' cell starts and the points' cells, one for
  // both axes' lists. A segment reaches the cells from its lower end's to
  // its upper end's (CellOf does not decrease).
  const std::int64_t heads = 2 * (static_cast<std::int64_t>(cells) + 1);
  int* head = set->TakeZero<int>(heads + 2 * static_cast<std::int64_t>(n));
  if (head == nullptr) return -2;
  int total = 0;
  for (int c = 0; c < 2; ++c) {
    int* first = head + c * (cells + 1);
    int* pc = head + heads + c * n;
    for (int k = 0; k < n; ++k) pc[k] = CellOf(made, c, pnts[k][c]);
    for (int j = 0; j < n; ++j) {
      const int a = pc[j], b = pc[j + 1 < n ? j + 1 : 0];
      ++first[std::min(a, b)];
      --first[std::max(a, b) + 1];
    }
    // Counts from the +1 / -1 marks of each span, then starts.
    int run = 0, sum = 0;
    for (int k = 0; k < cells; ++k) {
      run += first[k];
      first[k] = sum;
      sum += run;
    }
    first[cells] = sum;
    made.first[c] = first;
    total += sum;
  }
  int* seg = set->Take<int>(total);
  if (seg == nullptr) return -2;
  for (int c = 0, base = 0; c < 2; ++c) {
    const int* pc = head + heads + c * n;
    made.seg[c] = seg + base;
    int* first = made.first[c];
    // first[k] runs on to the end of cell k while the lists are written,
    // and is set back after.
    for (int j = 0; j < n; ++j) {
      const int a = pc[j], b = pc[j + 1 < n ? j + 1 : 0];
      for (int k = std::min(a, b), e = std::max(a, b); k <= e; ++k) made.seg[c][first[k]++] = j;
    }
    for (int k = cells; k > 0; --k) first[k] = first[k - 1];
    first[0] = 0;
    base += first[cells];
  }
  *ix = made;
  return 0;
}

int JudgeInOut(const IoIndex* ix, const double* pnt, int n, const double (*pnts)[3],
               const double* corner, double tol, int* answer, double* edge) {
  BDG_TRACE(BDG_ID_NSkvnJdgInOut, "NSkvnJdgInOut");
  *answer = 0;
  if (n < 3) return 0;
  const bool indexed = ix != nullptr && ix->cells > 0;
  const double minX = indexed ? ix->minX : LeastX(n, pnts);
  const Ray rays[3] = {{0, 1, std::max(corner[0], pnt[0]) + 10.0, true},
                       {1, 0, std::max(corner[1], pnt[1]) + 10.0, true},
                       {0, 1, std::min(minX, pnt[0]) - 10.0, false}};
  int par[2];
  for (int k = 0; k < 3; ++k) {
    int j = -1;
    const int r = CountRay(rays[k], pnt, n, pnts, tol, indexed ? ix : nullptr, &j);
    if (r == 2) {
      *answer = 2;
      if (edge != nullptr) PutEdge(j, n, pnts, edge);
      return 0;
    }
    if (k < 2) {
      par[k] = r;
      if (k == 1 && par[0] == par[1]) {
        *answer = r;
        return 0;
      }
    } else {
      *answer = r;
    }
  }
  return 0;
}

}  // namespace oae

int NSkvnJdgInOut(const double* pnt, int /*dim*/, int n, const double (*pnts)[3],
                  const double* corner, double tol, int* answer, double* edge) {
  return oae::JudgeInOut(nullptr, pnt, n, pnts, corner, tol, answer, edge);
}

int NSkvnGetInOut(const NSplbfPlyLPnt* rec, const double* dir, double height, int dim, int n,
                  const double (*pnts)[3], const double* corner, double tol, int* answer,
                  double* edge) {
  BDG_TRACE(BDG_ID_NSkvnGetInOut, "NSkvnGetInOut");
  const double* p0 = rec->tpntA;
  int turn[2];
  for (int k = 0; k < 2; ++k) turn[k] = dir[k] < -tol ? 1 : (dir[k] > tol ? -1 : 0);
  if (turn[0] == 0 && turn[1] == 0) {
    *answer = 2;
    return 1;
  }
  auto* cp = static_cast<double(*)[3]>(BmAllocAry(BDG_ID_NSkvnGetInOut, n > 0 ? n : 1, 24));
  if (cp == nullptr) return BdgFailLine("NSkvnGetInOut", -9, "Memory Alloc");
  for (int i = 0; i < n; ++i) {
    for (int k = 0; k < 3; ++k) cp[i][k] = pnts[i][k];
  }
  double s, jtol = tol;
  if (std::fabs(height) >= tol) {
    const double sc = 1.5 * tol / std::fabs(height);
    s = std::max(sc, 0.05);
    if (s > 0.5) {
      s = 0.5;
      jtol = std::max(tol * 0.5 / sc, tol * 0.25);
    }
  } else {
    s = 0.2;
  }
  for (int a = 0; a < 2; ++a) {
    if (turn[a] == 0) continue;
    const double sn = turn[a] * s, cs = std::sqrt(1.0 - s * s);
    for (int i = 0; i < n; ++i) {
      const double dp = cp[i][a] - p0[a], dz = cp[i][2] - p0[2];
      cp[i][a] = cs * dp + sn * dz + p0[a];
      cp[i][2] = cs * dz - sn * dp + p0[2];
    }
  }
  const int st = NSkvnJdgInOut(p0, dim, n, cp, corner, jtol, answer, edge);
  if (BmFreeArea(cp) != 0) return BdgFailLine("NSkvnGetInOut", -4, "Memory Free");
  if (st != 0) return BdgFailLine("NSkvnGetInOut", -6, "Judge InOut");
  return 0;
}

int NSkvnPutAreCL(int num, const double (*pnts)[3], const char* filNam) {
  BDG_TRACE(BDG_ID_NSkvnPutAreCL, "NSkvnPutAreCL");
  constexpr int kMax = 10000;
  const int m = std::min(num, kMax);
  auto* buf = static_cast<double(*)[3]>(BmAllocAry(BDG_ID_NSkvnPutAreCL, kMax, 24));
  if (buf == nullptr) return -1;
  for (int i = 0; i < m; ++i) {
    for (int k = 0; k < 3; ++k) buf[i][k] = pnts[i][k];
  }
  NSkvnfCmnFL file{};
  if (NSkvnOpnCmnFL(&file, filNam, NSkvnxOffRad) == 0) {
    NSkvnPutCmnFL(&file, m, buf);
    NSkvnClsCmnFL(&file);
  }
  BmFreeArea(buf);
  return num >= kMax ? -1 : 0;
}
