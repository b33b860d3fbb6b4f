// Builders of outer-edge records for the tests, every array from the memory
// manager as the operations under test expect (they free and replace what
// they are given), and plain references: the shoelace area and the
// even-odd ray test.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <vector>

#include "base/bm.h"
#include "model/nsglb.h"
#include "model/outer_edge_internal.h"
#include "store/nsplb.h"
#include "tests/model/model_test_support.h"

namespace oetest {

using P = std::array<double, 3>;
using Poly = std::vector<P>;

// Shoelace area of the polygon through pts (closed or not): positive when
// it runs counter-clockwise seen from +z.
inline double Shoelace(const Poly& pts) {
  double s = 0.0;
  const std::size_t n = pts.size();
  for (std::size_t i = 0; i < n; ++i) {
    const P& a = pts[i];
    const P& b = pts[(i + 1) % n];
    s += a[0] * b[1] - b[0] * a[1];
  }
  return 0.5 * s;
}

// Even-odd ray test: whether (x, y) lies inside the closed polygon.
inline bool EvenOdd(const Poly& pts, double x, double y) {
  bool in = false;
  const std::size_t n = pts.size();
  for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
    const P& a = pts[i];
    const P& b = pts[j];
    if ((a[1] > y) != (b[1] > y) && x < (b[0] - a[0]) * (y - a[1]) / (b[1] - a[1]) + a[0])
      in = !in;
  }
  return in;
}

// A straight stretch from a to b in n points.
inline Poly Line(const P& a, const P& b, int n = 3) {
  Poly p;
  for (int i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / (n - 1);
    p.push_back({a[0] + t * (b[0] - a[0]), a[1] + t * (b[1] - a[1]), a[2] + t * (b[2] - a[2])});
  }
  return p;
}

inline Poly Reversed(Poly p) { return Poly(p.rbegin(), p.rend()); }

// The closed square polygon of side s around (cx, cy), counter-clockwise.
inline Poly Square(double cx, double cy, double s) {
  const double h = s / 2;
  return {{cx - h, cy - h, 0}, {cx + h, cy - h, 0}, {cx + h, cy + h, 0}, {cx - h, cy + h, 0},
          {cx - h, cy - h, 0}};
}

inline NSplbfPlyLPnt* Points(const Poly& p) {
  auto* a = static_cast<NSplbfPlyLPnt*>(BmCAllocAry(1, static_cast<std::int64_t>(p.size()),
                                                    sizeof(NSplbfPlyLPnt)));
  for (std::size_t i = 0; i < p.size(); ++i) std::memcpy(a[i].cpntA, p[i].data(), sizeof(P));
  return a;
}

inline Poly PolyOf(const NSplbfPlyLPnt* a, int n) {
  Poly p;
  for (int i = 0; i < n; ++i) p.push_back({a[i].cpntA[0], a[i].cpntA[1], a[i].cpntA[2]});
  return p;
}

inline void BoxOf(const Poly& p, double* box) {
  for (int a = 0; a < 3; ++a) {
    box[2 * a] = 1e9;
    box[2 * a + 1] = -1e9;
  }
  for (const P& q : p)
    for (int a = 0; a < 3; ++a) {
      box[2 * a] = std::fmin(box[2 * a], q[a]);
      box[2 * a + 1] = std::fmax(box[2 * a + 1], q[a]);
    }
}

// A collected boundary: the whole list valid, outer-edge candidate.
inline NSglbfGSfBnd GsfBnd(std::int32_t id, const Poly& p) {
  NSglbfGSfBnd b{};
  b.bndId = id;
  b.npnt = static_cast<std::int32_t>(p.size());
  b.pnts = Points(p);
  std::memcpy(b.spnt, p.front().data(), sizeof(P));
  std::memcpy(b.epnt, p.back().data(), sizeof(P));
  b.prm[0] = 0.0;
  b.prm[1] = b.npnt - 1;
  BoxOf(p, b.box);
  b.outflg = 3;
  return b;
}

// Collection form: groups of loops of boundaries.
using GsfGroups = std::vector<std::vector<std::vector<NSglbfGSfBnd>>>;
inline NSglbfEdgGSfInf* GsfInfo(const GsfGroups& groups) {
  auto* g = static_cast<NSglbfEdgGSfInf*>(
      BmCAllocAry(1, static_cast<std::int64_t>(groups.size()), sizeof(NSglbfEdgGSfInf)));
  for (std::size_t i = 0; i < groups.size(); ++i) {
    g[i].nLop = static_cast<std::int32_t>(groups[i].size());
    g[i].lops = static_cast<NSglbfGSfLop*>(
        BmCAllocAry(1, static_cast<std::int64_t>(groups[i].size()), sizeof(NSglbfGSfLop)));
    for (std::size_t l = 0; l < groups[i].size(); ++l) {
      const auto& bs = groups[i][l];
      g[i].lops[l].nBnd = static_cast<std::int32_t>(bs.size());
      if (bs.empty()) continue;
      g[i].lops[l].bnds = static_cast<NSglbfGSfBnd*>(
          BmCAllocAry(1, static_cast<std::int64_t>(bs.size()), sizeof(NSglbfGSfBnd)));
      for (std::size_t b = 0; b < bs.size(); ++b) g[i].lops[l].bnds[b] = bs[b];
    }
  }
  return g;
}

// One entry of an output loop: a boundary with its points, or a gap.
struct OutB {
  std::int32_t id;
  Poly pts;
};
struct OutL {
  std::vector<OutB> bnds;
  std::vector<std::int32_t> srfs;
};

inline NSglbfOutEdg* OutEdg(const std::vector<OutL>& loops) {
  auto* e = static_cast<NSglbfOutEdg*>(BmCAllocAry(1, 1, sizeof(NSglbfOutEdg)));
  e->nLop = static_cast<std::int32_t>(loops.size());
  if (!loops.empty())
    e->lops = static_cast<NSglbfOutLop*>(
        BmCAllocAry(1, static_cast<std::int64_t>(loops.size()), sizeof(NSglbfOutLop)));
  for (std::size_t l = 0; l < loops.size(); ++l) {
    NSglbfOutLop& lop = e->lops[l];
    lop.nBnd = static_cast<std::int32_t>(loops[l].bnds.size());
    if (lop.nBnd > 0)
      lop.bnds = static_cast<NSglbfOutBnd*>(BmCAllocAry(1, lop.nBnd, sizeof(NSglbfOutBnd)));
    Poly all;
    for (int b = 0; b < lop.nBnd; ++b) {
      const OutB& ob = loops[l].bnds[static_cast<std::size_t>(b)];
      lop.bnds[b].bndId = ob.id;
      if (ob.id == 0) continue;
      lop.bnds[b].npnt = static_cast<std::int32_t>(ob.pts.size());
      lop.bnds[b].pnts = Points(ob.pts);
      all.insert(all.end(), ob.pts.begin(), ob.pts.end());
    }
    BoxOf(all, lop.box);
    lop.nSrf = static_cast<std::int32_t>(loops[l].srfs.size());
    if (lop.nSrf > 0) {
      lop.srfIds = static_cast<std::int32_t*>(BmAllocAry(1, lop.nSrf, sizeof(std::int32_t)));
      for (int k = 0; k < lop.nSrf; ++k) lop.srfIds[k] = loops[l].srfs[static_cast<std::size_t>(k)];
    }
  }
  return e;
}

// The loop's points joined in order (each boundary's first point left out
// when it repeats the previous boundary's last).
inline Poly Joined(const NSglbfOutLop& lop) {
  Poly p;
  for (int b = 0; b < lop.nBnd; ++b) {
    const Poly q = PolyOf(lop.bnds[b].pnts, lop.bnds[b].npnt);
    for (std::size_t i = 0; i < q.size(); ++i) {
      if (i == 0 && !p.empty() && std::hypot(p.back()[0] - q[0][0], p.back()[1] - q[0][1]) < 1e-9)
        continue;
      p.push_back(q[i]);
    }
  }
  return p;
}

// A tree node made as the loop polylines are: closed points, box, lopNo.
inline NSglbfLpTree* Node(std::int32_t lopNo, const Poly& closed) {
  auto* n = static_cast<NSglbfLpTree*>(BmCAllocAry(1, 1, sizeof(NSglbfLpTree)));
  n->lopNo = lopNo;
  n->npnts = static_cast<std::int32_t>(closed.size());
  n->pnts = static_cast<double*>(BmAllocAry(1, n->npnts, 3 * sizeof(double)));
  for (int i = 0; i < n->npnts; ++i)
    std::memcpy(n->pnts + 3 * i, closed[static_cast<std::size_t>(i)].data(), sizeof(P));
  BoxOf(closed, n->box);
  return n;
}

inline std::vector<double> Flat(const Poly& p) {
  std::vector<double> v;
  for (const P& q : p) v.insert(v.end(), q.begin(), q.end());
  return v;
}

constexpr double kTolA[2] = {0.01, 0.0017453292519943296};

}  // namespace oetest
