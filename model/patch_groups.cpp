// Boxes, spatial order and groups of the patches of a patch form, so that
// the tool-touch searches can skip whole groups.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <utility>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "base/bm.h"
#include "base/bm_array.h"
#include "model/nsglb.h"
#include "model/patch_internal.h"

namespace {

// Plain minimum and maximum: boxes hold no NaN, and these inline where
// the library's fmin and fmax do not.
inline double Lo(double a, double b) { return b < a ? b : a; }
inline double Hi(double a, double b) { return b > a ? b : a; }

void EmptyBox(double* b) {
  for (int k = 0; k < 3; ++k) {
    b[2 * k] = DBL_MAX;
    b[2 * k + 1] = -DBL_MAX;
  }
}

void TakeIn(double* b, const double* q) {
  for (int k = 0; k < 3; ++k) {
    b[2 * k] = Lo(b[2 * k], q[k]);
    b[2 * k + 1] = Hi(b[2 * k + 1], q[k]);
  }
}

void TakeBox(double* b, const double* o) {
  for (int k = 0; k < 3; ++k) {
    b[2 * k] = Lo(b[2 * k], o[2 * k]);
    b[2 * k + 1] = Hi(b[2 * k + 1], o[2 * k + 1]);
  }
}

// The box of a patch: its outline points in space widened by margin, or
// its three vertices.
void PatchBox(const HdPatch2& p, double margin, double* b) {
  EmptyBox(b);
  if (p.numout > 0 && p.outA != nullptr) {
    for (std::int32_t i = 0; i < p.numout; ++i) {
      double q[3];
      for (int k = 0; k < 3; ++k) {
        q[k] = p.pnt1[k] + p.outA[i].s * (p.pnt2[k] - p.pnt1[k]) +
               p.outA[i].t * (p.pnt3[k] - p.pnt1[k]);
      }
      TakeIn(b, q);
    }
    for (int k = 0; k < 3; ++k) {
      b[2 * k] -= margin;
      b[2 * k + 1] += margin;
    }
    return;
  }
  TakeIn(b, p.pnt1);
  TakeIn(b, p.pnt2);
  TakeIn(b, p.pnt3);
}

// A run of patches [first, last] with a value interval [lo, hi], and
// bounds [kmin, kmax] of its keys where the sequence knows them (else the
// infinities).
struct Range {
  std::int32_t first, last;
  double lo, hi;
  double kmin, kmax;
};

// Puts the entries of r whose key is at least mid in front of the others,
// exchanging whole entries; the index of the first of the others. The
// sequence seq gives key(i) and swap(i, j).
template <class Seq>
std::int32_t Split(Seq& seq, const Range& r, double mid) {
  std::int32_t i = r.first, j = r.last;
  while (i <= j) {
    if (seq.key(i) >= mid) {
      ++i;
    } else if (seq.key(j) < mid) {
      --j;
    } else {
      seq.swap(i, j);
      ++i;
      --j;
    }
  }
  return i;
}

// Every range pushed has a narrower interval than the one it came from, so
// the ranges waiting on the stack never outnumber the halvings of a double
// interval (about 2,100) plus one.
constexpr int kStack = 2200;

// Orders the run r by key, larger keys first, splitting ranges of at least
// minRun entries at the middle of their interval; a range of two is put in
// order directly when pairs is set.
template <class Seq>
void Order(Seq& seq, Range r, std::int32_t minRun, bool pairs) {
  Range stack[kStack];
  int top = 0;
  stack[top++] = r;
  while (top > 0) {
    const Range c = stack[--top];
    const std::int32_t n = c.last - c.first + 1;
    if (pairs && n == 2) {
      if (seq.key(c.last) > seq.key(c.first)) seq.swap(c.first, c.last);
      continue;
    }
    if (n < minRun || n < 2 || c.hi - c.lo < 1e-6) continue;
    // Far from the origin the two ends of an interval wider than 1e-6 may be
    // neighbouring doubles, and the middle then rounds onto one end. Split
    // at the upper end then: the keys at it go in front, all others equal
    // the lower end, and neither half is split again (a half whose interval
    // did not shrink would come back for ever).
    double mid = (c.lo + c.hi) / 2.0;
    if (!(mid > c.lo)) mid = c.hi;
    // A run whose keys all lie on one side of mid stays as it is (Split
    // exchanges nothing there): only its interval narrows.
    double bound[4] = {c.kmin, c.kmax, c.kmin, c.kmax};  // keys at mid or above, below
    std::int32_t b = 0;
    if (c.kmin >= mid) {
      b = c.last + 1;
    } else if (c.kmax < mid) {
      b = c.first;
    } else {
      b = seq.split(c, mid, bound);
    }
    if (b <= c.last && mid < c.hi && top < kStack) stack[top++] = Range{b, c.last, c.lo, mid, bound[2], bound[3]};
    if (b > c.first && mid > c.lo && top < kStack) stack[top++] = Range{c.first, b - 1, mid, c.hi, bound[0], bound[1]};
  }
}

// The patches themselves as the sequence, keyed by box entry k.
struct Records {
  HdPatch2* pa;
  int k;
  double key(std::int32_t i) const { return pa[i].boxP[k]; }
  void swap(std::int32_t i, std::int32_t j) { std::swap(pa[i], pa[j]); }
  // Key bounds unknown.
  std::int32_t split(const Range& r, double mid, double* bound) {
    for (int q = 0; q < 4; ++q) bound[q] = q % 2 == 0 ? -HUGE_VAL : HUGE_VAL;
    return Split(*this, r, mid);
  }
  void extremes(Range* r) const {
    r->kmin = -HUGE_VAL;
    r->kmax = HUGE_VAL;
  }
};

// A patch's key beside its number: the orders move these small entries in
// the very steps they would move the patches, and the patches are put in
// their places once at the end.
struct Entry {
  double key;
  std::int32_t p;
};

struct Entries {
  Entry* e;
  bool numbers = true;  // no key is NaN: the key bounds are kept
  double key(std::int32_t i) const { return e[i].key; }
  void swap(std::int32_t i, std::int32_t j) { std::swap(e[i], e[j]); }
  // Split's own steps, noting the bounds of the keys at mid or above
  // (bound[0], bound[1]) and below (bound[2], bound[3]).
  std::int32_t split(const Range& r, double mid, double* bound) {
    double b[4] = {HUGE_VAL, -HUGE_VAL, HUGE_VAL, -HUGE_VAL};
    auto note = [&b](int side, double v) {
      b[side] = v < b[side] ? v : b[side];
      b[side + 1] = v > b[side + 1] ? v : b[side + 1];
    };
    std::int32_t i = r.first, j = r.last;
    while (i <= j) {
      const double a = e[i].key;
      if (a >= mid) {
        note(0, a);
        ++i;
        continue;
      }
      const double z = e[j].key;
      if (z < mid) {
        note(2, z);
        --j;
      } else {
        note(2, a);
        note(0, z);
        swap(i, j);
        ++i;
        --j;
      }
    }
    for (int q = 0; q < 4; ++q) bound[q] = numbers ? b[q] : q % 2 == 0 ? -HUGE_VAL : HUGE_VAL;
    return i;
  }
  void extremes(Range* r) const {
    double lo = HUGE_VAL, hi = -HUGE_VAL;
    for (std::int32_t i = r->first; i <= r->last; ++i) {
      lo = e[i].key < lo ? e[i].key : lo;
      hi = e[i].key > hi ? e[i].key : hi;
    }
    r->kmin = numbers ? lo : -HUGE_VAL;
    r->kmax = numbers ? hi : HUGE_VAL;
  }
};

// Moves the patches so that slot i holds the one that was in slot e[i].p
// (a permutation), cycle by cycle; e[i].p is spent (set to i).
void Permute(HdPatch2* pa, Entry* e, std::int32_t np) {
  for (std::int32_t i = 0; i < np; ++i) {
    if (e[i].p == i) continue;
    const HdPatch2 first = pa[i];
    std::int32_t j = i;
    for (;;) {
      const std::int32_t from = e[j].p;
      e[j].p = j;
      if (from == i) {
        pa[j] = first;
        break;
      }
      pa[j] = pa[from];
      j = from;
    }
  }
}

// The plan order along axis ax, then the height order within each group.
template <class Seq, class Rekey>
void SortGroups(Seq& seq, const HdPatch2* pa, std::int32_t np, int ax, const double* box, Rekey rekey) {
  if (np > NSGLB_PHGRP) {
    Range all{0, np - 1, box[2 * ax], box[2 * ax + 1], 0.0, 0.0};
    seq.extremes(&all);
    Order(seq, all, 30, false);
  }
  rekey();
  for (std::int32_t g = 0; g < np; g += NSGLB_PHGRP) {
    const std::int32_t last = g + NSGLB_PHGRP < np ? g + NSGLB_PHGRP - 1 : np - 1;
    double lo = DBL_MAX, hi = -DBL_MAX;
    for (std::int32_t i = g; i <= last; ++i) {
      const HdPatch2& p = seq.at(pa, i);
      if (p.setflg == 0) continue;
      lo = Lo(lo, p.boxP[4]);
      hi = Hi(hi, p.boxP[5]);
    }
    Range run{g, last, lo, hi, 0.0, 0.0};
    seq.extremes(&run);
    Order(seq, run, 1, true);
  }
}

// Unit vector of v, or straight up when v has no length.
void UnitOrUp(double* v) {
  const double len = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  if (len > 0.0 && std::isfinite(len)) {
    for (int k = 0; k < 3; ++k) v[k] /= len;
  } else {
    v[0] = 0.0;
    v[1] = 0.0;
    v[2] = 1.0;
  }
}

// The smallest -(n . x) over the vertices of patches [first, first + n).
double Lowest(const HdPatch2* pa, std::int32_t first, std::int32_t n, const double* nv, double h) {
  for (std::int32_t i = first; i < first + n; ++i) {
    for (const double* x : {pa[i].pnt1, pa[i].pnt2, pa[i].pnt3}) {
      h = Lo(h, -(nv[0] * x[0] + nv[1] * x[1] + nv[2] * x[2]));
    }
  }
  return h;
}

}  // namespace

void NSglbPhBox(const HdPatch2& p, double margin, double* box) { PatchBox(p, margin, box); }

void NSglbPhBoxIn(Plyhedron2* ph, double* room) {
  EmptyBox(ph->box);
  for (std::int32_t i = 0; i < ph->numpatch; ++i) {
    double* b = room + 6 * std::int64_t{i};
    PatchBox(ph->patchA[i], 0.0, b);
    ph->patchA[i].boxP = b;
    TakeBox(ph->box, b);
  }
}

int NSglbPhSrtFac(int mode, double /*unused*/, double margin, Plyhedron2* ph) {
  BDG_TRACE(BDG_ID_NSglbPhSrtFac, "NSglbPhSrtFac");
  if (bdg_trc.snapping()) BdgSnpLinF(" numpatch = <%d>", ph->numpatch);
  const std::int32_t np = ph->numpatch;
  HdPatch2* pa = ph->patchA;
  if (np > 0 && pa[0].boxP == nullptr) {
    EmptyBox(ph->box);
    for (std::int32_t i = 0; i < np; ++i) {
      if (pa[i].boxP != nullptr) continue;
      void* b = nullptr;
      if (NSglbPhWrkGet(6 * static_cast<int>(sizeof(double)), &b) != 0) return BdgFail(-1);
      pa[i].boxP = static_cast<double*>(b);
      PatchBox(pa[i], margin, pa[i].boxP);
      TakeBox(ph->box, pa[i].boxP);
    }
  }
  if (mode != 2 || np <= 0) return 0;
  const int ax = ph->box[1] - ph->box[0] > ph->box[3] - ph->box[2] ? 0 : 1;
  BmArray<Entry> ent(BDG_ID_NSglbPhSrtFac);
  if (ent.SetSize(np)) {
    for (std::int32_t i = 0; i < np; ++i) ent[i] = Entry{pa[i].boxP[2 * ax + 1], i};
    bool numbers = true;  // the plan and height keys
    for (std::int32_t i = 0; i < np; ++i) numbers = numbers && !std::isnan(pa[i].boxP[2 * ax + 1]) && !std::isnan(pa[i].boxP[5]);
    struct : Entries {
      const HdPatch2& at(const HdPatch2* q, std::int32_t i) const { return q[e[i].p]; }
    } seq;
    seq.e = ent.data();
    seq.numbers = numbers;
    SortGroups(seq, pa, np, ax, ph->box, [&] {
      for (std::int32_t i = 0; i < np; ++i) ent[i].key = pa[ent[i].p].boxP[5];
    });
    Permute(pa, ent.data(), np);
    return 0;
  }
  // Without room for the entries the patches are moved themselves.
  struct : Records {
    const HdPatch2& at(const HdPatch2* q, std::int32_t i) const { return q[i]; }
  } seq;
  seq.pa = pa;
  seq.k = 2 * ax + 1;
  SortGroups(seq, pa, np, ax, ph->box, [&] { seq.k = 5; });
  return 0;
}

// boxA and vecA are null for a caller after the overall vector alone.
int NSglbPhGrpFac(const Plyhedron2* ph, double /*unused*/, int* numgrpP, int* cntA,
                  double (*boxA)[6], double* vec, double (*vecA)[4]) {
  BDG_TRACE(BDG_ID_NSglbPhGrpFac, "NSglbPhGrpFac");
  const bool snap = bdg_trc.snapping();
  if (snap) BdgSnpLinF(" numpatch = <%d>", ph->numpatch);
  const std::int32_t np = ph->numpatch;
  if (np <= 0) {
    *numgrpP = 0;
    return 0;
  }
  const HdPatch2* pa = ph->patchA;
  const int ng = (np - 1) / NSGLB_PHGRP + 1;
  double sum[3] = {0.0, 0.0, 0.0};
  double one[4] = {0.0, 0.0, 1.0, 0.0};  // the plane of a single group
  for (int g = 0; g < ng; ++g) {
    const std::int32_t first = g * NSGLB_PHGRP;
    const std::int32_t n = first + NSGLB_PHGRP <= np ? NSGLB_PHGRP : np - first;
    cntA[g] = n;
    if (boxA != nullptr) EmptyBox(boxA[g]);
    double nv[3] = {0.0, 0.0, 0.0};
    for (std::int32_t i = first; i < first + n; ++i) {
      const HdPatch2& p = pa[i];
      if (p.setflg == 0) continue;
      if (boxA != nullptr) {
        double b[6];
        const double* q = p.boxP;
        if (q == nullptr) {
          PatchBox(p, 0.0, b);
          q = b;
        }
        TakeBox(boxA[g], q);
      }
      for (int k = 0; k < 3; ++k) nv[k] += p.nrm[k];
    }
    UnitOrUp(nv);
    for (int k = 0; k < 3; ++k) sum[k] += nv[k];
    if (vecA == nullptr && ng > 1) continue;
    for (int k = 0; k < 3; ++k) one[k] = nv[k];
    one[3] = Lowest(pa, first, n, nv, DBL_MAX);
    if (vecA != nullptr) std::copy(one, one + 4, vecA[g]);
  }
  if (ng == 1) {
    for (int k = 0; k < 4; ++k) vec[k] = one[k];
  } else {
    UnitOrUp(sum);
    for (int k = 0; k < 3; ++k) vec[k] = sum[k];
    vec[3] = Lowest(pa, 0, np, sum, DBL_MAX);
  }
  *numgrpP = ng;
  if (snap) {
    BdgSnpLinF(" numgrp = <%d>", ng);
    // One line for every group count.
    const std::int64_t len = 8 * std::int64_t{ng} + 1;
    auto* line = static_cast<char*>(BmAllocAry(BDG_ID_NSglbPhGrpFac, len, 1));
    if (line != nullptr) {
      char* at = line;
      for (int g = 0; g < ng; ++g) at += std::snprintf(at, 9, " <%5d>", cntA[g]);
      BdgSnpLin(line);
      BmFreeArea(line);
    }
  }
  return 0;
}
