// A plan index of the cutting levels laid so far, and the pairing of a
// point of the next level with the place square across from it on them.
//
// The segments of the levels are filed in the square cells of a grid over
// the levels' box (a segment in every cell its box covers, points beyond
// the box in the border cells), so that a pairing looks only at the cells
// its short normal crosses: a level of n points is paired in about O(n).
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "base/bm.h"
#include "machining/pathout/path_output_internal.h"

namespace {

constexpr std::int64_t kMinCells = 1024;
constexpr std::int64_t kMaxCells = std::int64_t{1} << 20;
constexpr double kParallel = 1.0e-12;  // sine below which a segment runs along the normal

int CellOf(double v, double origin, double cell, int n) {
  const double c = std::floor((v - origin) / cell);
  if (!(c > 0.0)) return 0;
  return c >= n - 1 ? n - 1 : static_cast<int>(c);
}

double* Seg(const KvnLvlIdx* x, int s) { return x->segs[s / kvnLvlChunk]->xy[s % kvnLvlChunk]; }
std::int32_t& Seen(const KvnLvlIdx* x, int s) {
  return x->segs[s / kvnLvlChunk]->seen[s % kvnLvlChunk];
}
std::int32_t& EntNext(const KvnLvlIdx* x, int k) {
  return x->ents[k / kvnLvlChunk]->next[k % kvnLvlChunk];
}
std::int32_t& EntSeg(const KvnLvlIdx* x, int k) {
  return x->ents[k / kvnLvlChunk]->seg[k % kvnLvlChunk];
}

// Makes room for items 0 .. need - 1 in a table of chunks of T (*tab
// entries, *have of them taken up to count items): new chunks are added and
// the table doubled as needed. false when memory fails (what was there stays).
template <typename T>
bool Room(std::int32_t uid, T*** tab, int* room, int have, int need) {
  if (need > INT32_MAX - kvnLvlChunk) return false;
  const int chunks = (need + kvnLvlChunk - 1) / kvnLvlChunk;
  const int held = (have + kvnLvlChunk - 1) / kvnLvlChunk;
  if (chunks <= held) return true;
  if (chunks > *room) {
    int r = *room < 16 ? 16 : 2 * *room;
    while (r < chunks) r *= 2;
    void* b = *tab == nullptr ? BmCAllocAry(uid, r, sizeof(T*)) : BmReallocAry(*tab, r, sizeof(T*));
    if (b == nullptr) return false;
    *tab = static_cast<T**>(b);
    for (int i = *room; i < r; ++i) (*tab)[i] = nullptr;
    *room = r;
  }
  for (int i = held; i < chunks; ++i) {
    if ((*tab)[i] != nullptr) continue;
    (*tab)[i] = static_cast<T*>(BmAllocArea(uid, sizeof(T)));
    if ((*tab)[i] == nullptr) return false;
  }
  return true;
}

// Files segment s in the cells its box covers.
bool FileSeg(KvnLvlIdx* x, int s) {
  const double* g = Seg(x, s);
  const int i0 = CellOf(std::fmin(g[0], g[2]), x->x0, x->cell, x->nx);
  const int i1 = CellOf(std::fmax(g[0], g[2]), x->x0, x->cell, x->nx);
  const int j0 = CellOf(std::fmin(g[1], g[3]), x->y0, x->cell, x->ny);
  const int j1 = CellOf(std::fmax(g[1], g[3]), x->y0, x->cell, x->ny);
  const std::int64_t need = x->numEnt + static_cast<std::int64_t>(i1 - i0 + 1) * (j1 - j0 + 1);
  if (need > INT32_MAX / 2 ||
      !Room(x->uid, &x->ents, &x->entTab, x->numEnt, static_cast<int>(need))) {
    return false;
  }
  for (int j = j0; j <= j1; ++j) {
    for (int i = i0; i <= i1; ++i) {
      const std::int64_t c = static_cast<std::int64_t>(j) * x->nx + i;
      EntSeg(x, x->numEnt) = s;
      EntNext(x, x->numEnt) = x->head[c];
      x->head[c] = x->numEnt++;
    }
  }
  return true;
}

// Calls visit(s, g) once for each segment s (ends g) filed in the cells of
// the plan box x0..x1, y0..y1: a new query, so that a segment filed in
// several of them is met once.
template <typename Visit>
void EachSegNear(KvnLvlIdx* x, double x0, double x1, double y0, double y1, Visit visit) {
  const int i0 = CellOf(x0, x->x0, x->cell, x->nx), i1 = CellOf(x1, x->x0, x->cell, x->nx);
  const int j0 = CellOf(y0, x->y0, x->cell, x->ny), j1 = CellOf(y1, x->y0, x->cell, x->ny);
  ++x->query;
  for (int j = j0; j <= j1; ++j) {
    for (int i = i0; i <= i1; ++i) {
      for (std::int32_t k = x->head[static_cast<std::int64_t>(j) * x->nx + i]; k >= 0;
           k = EntNext(x, k)) {
        const int s = EntSeg(x, k);
        if (Seen(x, s) == x->query) continue;
        Seen(x, s) = x->query;
        visit(s, Seg(x, s));
      }
    }
  }
}

// The nearest hit within reach (|t| above `skip`) of the line through p
// along the unit normal n on the filed segments, on the side of p away from
// `shun` when that is given; *best holds the distance of the hit found so
// far and is lowered by a nearer one.
void Hit(KvnLvlIdx* x, const double* p, const double* n, double skip, const double* shun,
         double* best, double* at) {
  const double toward = shun != nullptr ? n[0] * shun[0] + n[1] * shun[1] : 0.0;
  const double rx = x->reach * std::fabs(n[0]), ry = x->reach * std::fabs(n[1]);
  EachSegNear(x, p[0] - rx, p[0] + rx, p[1] - ry, p[1] + ry, [&](int, const double* g) {
    const double d[2] = {g[2] - g[0], g[3] - g[1]};
    const double w[2] = {g[0] - p[0], g[1] - p[1]};
    const double den = n[0] * d[1] - n[1] * d[0];
    if (std::fabs(den) <= kParallel * std::hypot(d[0], d[1])) return;
    const double t = (w[0] * d[1] - w[1] * d[0]) / den;
    const double u = (w[0] * n[1] - w[1] * n[0]) / den;
    if (u < 0.0 || u > 1.0 || std::fabs(t) <= skip || std::fabs(t) >= *best) return;
    if (shun != nullptr && !(t * toward < 0.0)) return;
    *best = std::fabs(t);
    at[0] = p[0] + t * n[0];
    at[1] = p[1] + t * n[1];
  });
}

}  // namespace

int kvnLvlIdxInit(KvnLvlIdx* x, std::int32_t uid, const double* box, double reach,
                  std::int64_t segHint) {
  *x = KvnLvlIdx{};
  x->uid = uid;
  if (!(reach > 0.0) || !(box[1] >= box[0]) || !(box[3] >= box[2])) return -1;
  const double w = box[1] - box[0], h = box[3] - box[2];
  // Cells no smaller than the reach, and not many more than the segments.
  const double most =
      static_cast<double>(segHint > kMinCells ? std::min(2 * segHint, kMaxCells) : kMinCells);
  double cell = std::fmax(reach, std::sqrt(w * h / most));
  while ((std::floor(w / cell) + 1.0) * (std::floor(h / cell) + 1.0) > most) cell *= 1.5;
  x->x0 = box[0];
  x->y0 = box[2];
  x->cell = cell;
  x->reach = reach;
  x->nx = static_cast<int>(std::floor(w / cell)) + 1;
  x->ny = static_cast<int>(std::floor(h / cell)) + 1;
  const std::int64_t cells = static_cast<std::int64_t>(x->nx) * x->ny;
  x->head = static_cast<std::int32_t*>(BmAllocAry(uid, cells, sizeof(std::int32_t)));
  if (x->head == nullptr) return -1;
  for (std::int64_t c = 0; c < cells; ++c) x->head[c] = -1;
  return 0;
}

int kvnLvlIdxAdd(KvnLvlIdx* x, const NSplbfPlyLPnt* pts, int n) {
  if (x->head == nullptr || pts == nullptr) return -1;
  if (n < 2) return 0;
  if (n > INT32_MAX / 2 - x->numSeg ||
      !Room(x->uid, &x->segs, &x->segTab, x->numSeg, x->numSeg + n - 1)) {
    return -1;
  }
  for (int k = 0; k + 1 < n; ++k) {
    double* g = Seg(x, x->numSeg);
    g[0] = pts[k].cpntA[0];
    g[1] = pts[k].cpntA[1];
    g[2] = pts[k + 1].cpntA[0];
    g[3] = pts[k + 1].cpntA[1];
    Seen(x, x->numSeg) = x->query;
    if (!FileSeg(x, x->numSeg)) return -1;
    ++x->numSeg;
  }
  return 0;
}

bool kvnLvlPair(KvnLvlIdx* x, const NSplbfPlyLPnt* pts, int n, int k, double skip, double* at) {
  return kvnLvlPairAway(x, pts, n, k, skip, nullptr, at);
}

bool kvnLvlPairAway(KvnLvlIdx* x, const NSplbfPlyLPnt* pts, int n, int k, double skip,
                    const double* shun, double* at) {
  if (x->head == nullptr || x->numSeg < 1 || k < 0 || k >= n) return false;
  const double* p = pts[k].cpntA;
  double best = x->reach;
  for (int side = 0; side < 2; ++side) {
    const int o = side == 0 ? k - 1 : k + 1;
    if (o < 0 || o >= n) continue;
    const double* q = pts[o].cpntA;
    const double len = std::hypot(q[0] - p[0], q[1] - p[1]);
    if (!(len > 0.0)) continue;
    const double nrm[2] = {(p[1] - q[1]) / len, (q[0] - p[0]) / len};
    Hit(x, p, nrm, skip, shun, &best, at);
  }
  return best < x->reach;
}

bool kvnPlanBox(const NSplbfPlyLPnt* pts, int n, double* box) {
  if (pts == nullptr || n < 1) return false;
  for (int k = 0; k < n; ++k) {
    for (int c = 0; c < 2; ++c) {
      const double v = pts[k].cpntA[c];
      box[2 * c] = k == 0 ? v : std::fmin(box[2 * c], v);
      box[2 * c + 1] = k == 0 ? v : std::fmax(box[2 * c + 1], v);
    }
  }
  return true;
}

int kvnLvlIdxOf(KvnLvlIdx* x, std::int32_t uid, const NSplbfEltPPts* e, double reach) {
  double box[4] = {0.0, 0.0, 0.0, 0.0};
  kvnPlanBox(e->pntsSP, e->numPnt, box);
  if (kvnLvlIdxInit(x, uid, box, reach, e->numPnt) != 0) return -1;
  if (kvnLvlIdxAdd(x, e->pntsSP, e->numPnt) == 0) return 0;
  kvnLvlIdxFree(x);
  return -1;
}

bool kvnLvlNear(KvnLvlIdx* x, double px, double py, double* at) {
  if (x->head == nullptr || x->numSeg < 1) return false;
  const double r = x->reach;
  double best = r;
  int bestSeg = -1;
  EachSegNear(x, px - r, px + r, py - r, py + r, [&](int s, const double* g) {
    const double dx = g[2] - g[0], dy = g[3] - g[1];
    const double len2 = dx * dx + dy * dy;
    double t = len2 > 0.0 ? ((px - g[0]) * dx + (py - g[1]) * dy) / len2 : 0.0;
    t = std::fmin(1.0, std::fmax(0.0, t));
    const double cx = g[0] + t * dx, cy = g[1] + t * dy;
    const double d = std::hypot(px - cx, py - cy);
    // Of equally near places, the one on the segment filed first.
    if (d < best || (d == best && bestSeg >= 0 && s < bestSeg)) {
      best = d;
      bestSeg = s;
      at[0] = cx;
      at[1] = cy;
    }
  });
  return bestSeg >= 0;
}

void kvnLvlIdxFree(KvnLvlIdx* x) {
  if (x->head != nullptr) BmFreeArea(x->head);
  for (int i = 0; x->segs != nullptr && i < x->segTab; ++i) {
    if (x->segs[i] != nullptr) BmFreeArea(x->segs[i]);
  }
  for (int i = 0; x->ents != nullptr && i < x->entTab; ++i) {
    if (x->ents[i] != nullptr) BmFreeArea(x->ents[i]);
  }
  if (x->segs != nullptr) BmFreeArea(x->segs);
  if (x->ents != nullptr) BmFreeArea(x->ents);
  const std::int32_t uid = x->uid;
  *x = KvnLvlIdx{};
  x->uid = uid;
}
