// Boxes of stretches of a line's points in log time, and the ones an uncut
// region keeps for its lines, so that the clipping can give every range
// the box of its points at every clip CL without a pass over them.
#include <cmath>
#include <cstdint>
#include <cstring>

#include "base/bm.h"
#include "machining/offset/mch_helpers.h"
#include "machining/offset/mch_helpers_internal.h"

// What a region keeps: per family and line the boxes of its blocks.
struct NSkvnfClpBxLin {
  std::int32_t numBlk;
  mch::PtBoxes* blkA;  // per block; each made when first asked
};
struct NSkvnfClpBx {
  std::int32_t numLinA[2];      // lines of the x and of the y family
  NSkvnfClpBxLin* linA[2];      // per line; its blocks null until asked
};

namespace mch {

namespace {

constexpr std::int32_t kUid = 78155;  // asked for by the clipping, NSkvnClpRngCL
constexpr int kRun = 16;              // points per run under one leaf

const double* at(const char* base, std::int64_t stride, int i) {
  return reinterpret_cast<const double*>(base + stride * i);
}

// The box that folds nothing in: any point replaces it.
void none(double* b) {
  for (int k = 0; k < 3; ++k) b[k] = HUGE_VAL, b[3 + k] = -HUGE_VAL;
}

// b folded with box c, b first.
void join(double* b, const double* c) {
  for (int k = 0; k < 3; ++k) {
    b[k] = std::fmin(b[k], c[k]);
    b[3 + k] = std::fmax(b[3 + k], c[3 + k]);
  }
}

// b folded with c, c first.
void joinBefore(double* b, const double* c) {
  for (int k = 0; k < 3; ++k) {
    b[k] = std::fmin(c[k], b[k]);
    b[3 + k] = std::fmax(c[3 + k], b[3 + k]);
  }
}

// b folded with points a..e, in order.
void foldPoints(const char* base, std::int64_t stride, int a, int e, double* b) {
  for (int i = a; i <= e; ++i) {
    const double* p = at(base, stride, i);
    for (int k = 0; k < 3; ++k) {
      b[k] = std::fmin(b[k], p[k]);
      b[3 + k] = std::fmax(b[3 + k], p[k]);
    }
  }
}

// x made for the n points at base, stride bytes apart.
bool madeFor(const PtBoxes* x, const char* base, std::int64_t stride, int n) {
  return x->base == base && x->stride == stride && x->n == n;
}

// x taken for the n points at base: what it held for other points goes.
void takeFor(PtBoxes* x, const char* base, std::int64_t stride, int n) {
  if (madeFor(x, base, stride, n)) return;
  PtBoxesFree(x);
  x->base = base, x->stride = stride, x->n = n;
}

bool make(PtBoxes* x, const char* base, std::int64_t stride, int n) {
  takeFor(x, base, stride, n);
  if (x->node != nullptr) BmFreeArea(x->node);
  x->node = nullptr;
  x->leaves = 0;
  const int runs = (n + kRun - 1) / kRun;
  int leaves = 1;
  while (leaves < runs) leaves *= 2;
  auto* node = static_cast<double*>(BmAllocAry(kUid, 12 * static_cast<std::int64_t>(leaves), sizeof(double)));
  if (node == nullptr) return false;
  for (int r = 0; r < leaves; ++r) {
    double* b = node + 6 * (leaves + r);
    none(b);
    if (r < runs) foldPoints(base, stride, r * kRun, r * kRun + kRun - 1 < n ? r * kRun + kRun - 1 : n - 1, b);
  }
  for (int k = leaves - 1; k >= 1; --k) {
    double* b = node + 6 * k;
    std::memcpy(b, node + 12 * k, 6 * sizeof(double));
    join(b, node + 12 * k + 6);
  }
  x->leaves = leaves;
  x->node = node;
  return true;
}

// The step counts of x along axis ax.
bool makeSteps(PtBoxes* x, int ax) {
  if (x->steps != nullptr) BmFreeArea(x->steps);
  x->steps = static_cast<std::int32_t*>(BmAllocAry(kUid, 2 * static_cast<std::int64_t>(x->n), sizeof(std::int32_t)));
  if (x->steps == nullptr) return false;
  x->stepAx = ax;
  std::int32_t* notUp = x->steps;
  std::int32_t* notDown = x->steps + x->n;
  if (x->n > 0) notUp[0] = notDown[0] = 0;
  for (int i = 1; i < x->n; ++i) {
    const double p = at(x->base, x->stride, i - 1)[ax], q = at(x->base, x->stride, i)[ax];
    notUp[i] = notUp[i - 1] + (q >= p ? 0 : 1);
    notDown[i] = notDown[i - 1] + (q <= p ? 0 : 1);
  }
  return true;
}

}  // namespace

void PtBoxesFree(PtBoxes* x) {
  if (x->node != nullptr) BmFreeArea(x->node);
  if (x->steps != nullptr) BmFreeArea(x->steps);
  *x = PtBoxes{nullptr, 0, 0, 0, nullptr, 0, nullptr};
}

bool PtBoxesOrder(PtBoxes* x, const char* base, std::int64_t stride, int n, int ax, int a, int e,
                  bool* up, bool* down) {
  if (ax < 0 || ax > 2 || a < 0 || e >= n) return false;
  *up = *down = true;
  if (e <= a) return true;
  takeFor(x, base, stride, n);
  if ((x->steps == nullptr || x->stepAx != ax) && !makeSteps(x, ax)) return false;
  *up = x->steps[e] == x->steps[a];
  *down = x->steps[n + e] == x->steps[n + a];
  return true;
}

bool PtBoxesFold(PtBoxes* x, const char* base, std::int64_t stride, int n, int a, int e,
                 double* b) {
  if (a > e) return true;
  const int ra = a / kRun, re = e / kRun;
  if (re - ra < 2) {  // a run or two: the points themselves
    foldPoints(base, stride, a, e, b);
    return true;
  }
  if ((x->base != base || x->stride != stride || x->n != n || x->node == nullptr) &&
      !make(x, base, stride, n)) {
    return false;
  }
  // The whole runs between the first and the last, the left part folded
  // from the left and the right part from the right, so that the order of
  // the points is kept.
  double left[6], right[6];
  none(left);
  none(right);
  for (int l = ra + 1 + x->leaves, r = re + x->leaves; l < r; l /= 2, r /= 2) {
    if (l & 1) join(left, x->node + 6 * l++);
    if (r & 1) joinBefore(right, x->node + 6 * --r);
  }
  foldPoints(base, stride, a, (ra + 1) * kRun - 1, b);
  join(b, left);
  join(b, right);
  foldPoints(base, stride, re * kRun, e, b);
  return true;
}

namespace {

void freeLine(NSkvnfClpBxLin* ln) {
  for (int k = 0; ln->blkA != nullptr && k < ln->numBlk; ++k) PtBoxesFree(&ln->blkA[k]);
  if (ln->blkA != nullptr) BmFreeArea(ln->blkA);
  ln->blkA = nullptr;
  ln->numBlk = 0;
}

void freeFamily(NSkvnfClpBx* bx, int fam) {
  for (int l = 0; bx->linA[fam] != nullptr && l < bx->numLinA[fam]; ++l) freeLine(&bx->linA[fam][l]);
  if (bx->linA[fam] != nullptr) BmFreeArea(bx->linA[fam]);
  bx->linA[fam] = nullptr;
  bx->numLinA[fam] = 0;
}

}  // namespace

PtBoxes* ClpBoxesOf(NSkvnfUnCutRegion* ucr, int fam, int li, int numBlk) {
  if (ucr == nullptr || fam < 0 || fam > 1 || numBlk <= 0) return nullptr;
  const int numLin = fam == 0 ? ucr->numScnX : ucr->numScnY;
  if (li < 0 || li >= numLin) return nullptr;
  NSkvnfClpBx* bx = ucr->clpBxSP;
  if (bx == nullptr) {
    bx = static_cast<NSkvnfClpBx*>(BmCAllocAry(kUid, 1, sizeof(NSkvnfClpBx)));
    if (bx == nullptr) return nullptr;
    ucr->clpBxSP = bx;
  }
  if (bx->numLinA[fam] != numLin) freeFamily(bx, fam);
  if (bx->linA[fam] == nullptr) {
    bx->linA[fam] = static_cast<NSkvnfClpBxLin*>(BmCAllocAry(kUid, numLin, sizeof(NSkvnfClpBxLin)));
    if (bx->linA[fam] == nullptr) return nullptr;
    bx->numLinA[fam] = numLin;
  }
  NSkvnfClpBxLin& ln = bx->linA[fam][li];
  if (ln.numBlk != numBlk) freeLine(&ln);
  if (ln.blkA == nullptr) {
    ln.blkA = static_cast<PtBoxes*>(BmCAllocAry(kUid, numBlk, sizeof(PtBoxes)));
    if (ln.blkA == nullptr) return nullptr;
    ln.numBlk = numBlk;
  }
  return ln.blkA;
}

void ClpBoxesFree(NSkvnfUnCutRegion* ucr) {
  if (ucr == nullptr || ucr->clpBxSP == nullptr) return;
  freeFamily(ucr->clpBxSP, 0);
  freeFamily(ucr->clpBxSP, 1);
  BmFreeArea(ucr->clpBxSP);
  ucr->clpBxSP = nullptr;
}

}  // namespace mch
