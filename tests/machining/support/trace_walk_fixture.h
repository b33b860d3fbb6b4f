// Uncut regions for the trace-walk tests and benchmark: an n x n scan grid of
// pitch 1 from the origin whose ranges are the stretches of the scan lines
// inside a shape made of axis-aligned rectangles (inside: within an odd
// number of them). Edges between the scan lines give range ends off the grid
// points; a line along an edge holds no range. Ends on the shape's edges are
// clipped (code 2), ends on the grid's border are not (code 0).
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "base/bm.h"
#include "machining/clmake/nskvn_clm.h"
#include "machining/offset/nskvn_mch.h"
#include "machining/trace/nskvn_trs.h"

namespace walktest {

struct Rect {
  double x0, y0, x1, y1;
};
// A point is inside the shape when an odd number of its rectangles hold it
// (a ring is its outer square and its inner square).
using Shape = std::vector<Rect>;

using Span = std::pair<double, double>;

inline bool Inside(const Shape& s, double x, double y) {
  bool in = false;
  for (const Rect& r : s) in = in != (x > r.x0 && x < r.x1 && y > r.y0 && y < r.y1);
  return in;
}

// The stretches of the line at constant coordinate c (x lines: y = c, along
// x) inside the shape, cut to [0, last].
inline std::vector<Span> Stretches(const Shape& s, bool xLine, double c, double last) {
  std::vector<double> cuts = {0.0, last};
  for (const Rect& r : s) {
    for (double v : xLine ? std::vector<double>{r.x0, r.x1} : std::vector<double>{r.y0, r.y1}) {
      if (v > 0.0 && v < last) cuts.push_back(v);
    }
  }
  std::sort(cuts.begin(), cuts.end());
  cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
  std::vector<Span> out;
  for (std::size_t k = 0; k + 1 < cuts.size(); ++k) {
    const double m = 0.5 * (cuts[k] + cuts[k + 1]);
    if (!(xLine ? Inside(s, m, c) : Inside(s, c, m))) continue;
    if (!out.empty() && out.back().second == cuts[k]) {
      out.back().second = cuts[k + 1];
    } else {
      out.push_back({cuts[k], cuts[k + 1]});
    }
  }
  return out;
}

// Lays the shape's ranges on the n x and n y lines of an uncut region made
// by NSkvnMakUcr00 over lines 0..n-1, every line numbered and placed on the
// grid.
inline void LayShape(NSkvnfUnCutRegion* ucr, int n, const Shape& s) {
  const double last = n - 1;
  for (int fam = 0; fam < 2; ++fam) {
    for (int no = 0; no < n; ++no) {
      NSkvnfUnCutRng* l = fam == 0 ? &ucr->xScnSP[no] : &ucr->yScnSP[no];
      l->scnInf =
          NSkvnfScnInf{no, static_cast<std::uint8_t>(fam == 0 ? 1 : 3), 0, static_cast<double>(no)};
      for (const Span& v : Stretches(s, fam == 0, no, last)) {
        const int idx = l->numRng;
        NSkvnGetMemRG(l);
        NSkvnfScnRng* r = &l->rngSP[idx];
        auto set = [&](NSkvnfCLPtInf* e, int type, double a) {
          *e = NSkvnfCLPtInf{};
          e->no = idx;
          e->type = type;
          e->clip = a <= 0.0 || a >= last ? 0 : 2;
          e->trcIdx = -1;
          e->useFlg = 1;
          e->clipCLNo = 1;
          e->pntS[0] = fam == 0 ? a : no;
          e->pntS[1] = fam == 0 ? no : a;
          e->clippar = a;
        };
        r->type = 1;
        set(&r->clpStS, 1, v.first);
        set(&r->clpEdS, 2, v.second);
        r->rngStS = r->clpStS;
        r->rngEdS = r->clpEdS;
        for (int k = 0; k < 3; ++k) {
          r->boxA[k] = std::min(r->clpStS.pntS[k], r->clpEdS.pntS[k]);
          r->boxA[3 + k] = std::max(r->clpStS.pntS[k], r->clpEdS.pntS[k]);
        }
      }
    }
  }
}

// The points where the shape's edges cross the scan lines (the clipped
// range ends), found edge by edge: where the walk may go.
inline std::vector<std::pair<double, double>> EdgeCrossings(const Shape& s, int n) {
  std::vector<std::pair<double, double>> out;
  const double last = n - 1;
  std::vector<double> xs, ys;
  for (const Rect& r : s) {
    xs.push_back(r.x0);
    xs.push_back(r.x1);
    ys.push_back(r.y0);
    ys.push_back(r.y1);
  }
  const double e = 1.0e-3;
  for (int no = 0; no < n; ++no) {
    for (double x : xs) {
      if (x > 0.0 && x < last && Inside(s, x - e, no) != Inside(s, x + e, no))
        out.push_back({x, no});
    }
    for (double y : ys) {
      if (y > 0.0 && y < last && Inside(s, no, y - e) != Inside(s, no, y + e))
        out.push_back({no, y});
    }
  }
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

// count concentric square rings about the centre of an m x m grid, ring k
// between the half widths 2k + 1 and 2k + 2.
inline Shape Rings(int m, int count) {
  Shape s;
  const double c = 0.5 * (m - 1);
  for (int k = 0; k < count; ++k) {
    for (double h : {2.0 * k + 1.0, 2.0 * k + 2.0}) s.push_back({c - h, c - h, c + h, c + h});
  }
  return s;
}

}  // namespace walktest
