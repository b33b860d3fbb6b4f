// A synthetic MD case for the check of divided areas: a scan grid of pitch
// 1 (x scan lines y = 0..16, y scan lines x = 0..12, one polyline each with
// a point at every whole coordinate, tool centre one offset radius above
// the touch point), the machining area's uncut region over it, divided
// areas given as rectangles (their uncut regions and RECT offset area
// data), and partition lines given as point lists. Plain references: dense
// sampling of a line located in the rectangles by winding number.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <deque>
#include <functional>
#include <memory>
#include <set>
#include <vector>

#include "tests/machining/support/polygon_reference.h"
#include "tests/machining/offset/shape_builder.h"
#include "tests/machining/support/ucr_scan_fixture.h"

namespace mdcheck {

using P3 = std::array<double, 3>;
constexpr double kR = 1.0;  // offset radius
constexpr int kNumX = 17;   // x scan lines y = 0 .. 16
constexpr int kNumY = 13;   // y scan lines x = 0 .. 12

struct Rect {
  double x0, x1, y0, y1;
};

// Ranges of one scan path as parameter intervals along its line.
using Ranges = std::vector<std::array<double, 2>>;

class MdCheckTest : public cltest::ClTest {
 protected:
  void SetUp() override {
    ClTest::SetUp();
    scn_ = NSscnfCtPnSet{{0.0, 0.0}, 1.0, {kNumX, kNumY}};
    slv_.areTyp = 1;
    NSkvnxOffRad = kR;
    NSkvnxScnPth = 1.0;
    ucrtest::ScanSets::Lines lines[2];
    for (int d = 0; d < 2; ++d) {
      const int n = d == 0 ? kNumX : kNumY, m = d == 0 ? kNumY : kNumX;
      for (int k = 0; k < n; ++k) {
        std::vector<ucrtest::Pt> pl;
        for (int a = 0; a < m; ++a) {
          const P3 t = d == 0 ? P3{double(a), double(k), 0.0} : P3{double(k), double(a), 0.0};
          pl.push_back(ucrtest::Pt{{t[0], t[1], kR}, t, 1, 0});
        }
        lines[d].push_back({pl});
      }
    }
    grid_ = std::make_unique<ucrtest::ScanSets>(lines[0], lines[1]);
    for (int d = 0; d < 2; ++d)
      for (int k = 0; k < NSkvnxScnSetA[d]->numScnLin; ++k) {
        NSscnfScnLin& l = NSkvnxScnSetA[d]->scnLinA[k];
        l.linAxs = d == 0 ? 1 : 3;
        l.nrmAxs = d == 0 ? 4 : 1;
      }
    hdr_ = NSkvnfMidGudHd{};
    are_ = NSkvnfMidAr{};
    hdr_.areSP = &are_;
  }
  void TearDown() override {
    for (auto& s : shapes_) s->Free();
    for (NSkvnfUnCutRegion* u : regions_) NSkvnFreUcr00(u);
    for (NSkvnfOffAreaDat* d : dats_) NSkvnClrOffRG(d);
    grid_.reset();
    NSkvnxOffRad = 0.0;
    ClTest::TearDown();
  }

  // A region over x scan lines xs[0]..xs[1] and y scan lines ys[0]..ys[1]
  // with the ranges that of(dir, scan index) gives; range ends lie on the
  // scan line at their parameters, on polyline 0.
  NSkvnfUnCutRegion* Region(std::array<int, 2> xs, std::array<int, 2> ys,
                            const std::function<Ranges(int, int)>& of) {
    NSkvnfUnCutRegion* u = nullptr;
    const std::int32_t xNo[2] = {xs[0], xs[1]}, yNo[2] = {ys[0], ys[1]};
    EXPECT_EQ(NSkvnMakUcr00(1, xNo, yNo, &u), 0);
    regions_.push_back(u);
    for (int d = 0; d < 2; ++d) {
      const int n = d == 0 ? u->numScnX : u->numScnY;
      for (int k = 0; k < n; ++k) {
        NSkvnfUnCutRng& s = (d == 0 ? u->xScnSP : u->yScnSP)[k];
        const int idx = (d == 0 ? xs[0] : ys[0]) + k;
        const Ranges r = of(d, idx);
        if (r.empty()) continue;
        s.numRng = static_cast<int>(r.size());
        s.rngSP = static_cast<NSkvnfScnRng*>(
            BmCAllocArea(1, static_cast<int>(r.size() * sizeof(NSkvnfScnRng))));
        for (std::size_t i = 0; i < r.size(); ++i) {
          NSkvnfScnRng& g = s.rngSP[i];
          NSkvnfCLPtInf* ends[2][2] = {{&g.rngStS, &g.clpStS}, {&g.rngEdS, &g.clpEdS}};
          for (int e = 0; e < 2; ++e)
            for (NSkvnfCLPtInf* q : ends[e]) {
              q->par = r[i][e];
              q->scnBlk = 0;
              q->pntS[d] = r[i][e];
              q->pntS[1 - d] = idx;
              q->pntS[2] = kR;
            }
        }
      }
    }
    return u;
  }
  // The machining area's region: every scan path whole unless of says
  // otherwise.
  void Machining(const std::function<Ranges(int, int)>& of = nullptr) {
    are_.ucrSP = Region({0, kNumX - 1}, {0, kNumY - 1}, [&](int d, int k) {
      return of ? of(d, k) : Ranges{{0.0, d == 0 ? kNumY - 1.0 : kNumX - 1.0}};
    });
  }
  // A divided area over the rectangle: its uncut region (the scan lines
  // inside it, one range each) and its RECT offset area data.
  void AddArea(const Rect& r, int efct = 1) {
    rects_.push_back(r);
    const std::array<int, 2> xs{int(std::ceil(r.y0)), int(std::floor(r.y1))};
    const std::array<int, 2> ys{int(std::ceil(r.x0)), int(std::floor(r.x1))};
    NSkvnfDivArea a{};
    a.efctFlg = efct;
    a.cutRngSP = Region(xs, ys, [&r](int d, int) {
      return d == 0 ? Ranges{{r.x0, r.x1}} : Ranges{{r.y0, r.y1}};
    });
    NSkvnfOffAreaDat* dat = nullptr;
    EXPECT_EQ(NSkvnMakIniOA(1, 4, &dat), 0);
    dats_.push_back(dat);
    const P3 c[4] = {{r.x0, r.y0, kR}, {r.x1, r.y0, kR}, {r.x1, r.y1, kR}, {r.x0, r.y1, kR}};
    SetLine(dat->basLinSP, c[0], c[1]);
    SetLine(dat->astLinSP, c[3], c[2]);
    SetLine(dat->arAstLinSA[0], c[0], c[3]);
    SetLine(dat->arAstLinSA[1], c[1], c[2]);
    a.offLinSP = dat;
    areas_.push_back(a);
  }
  static void SetLine(NSkvnfUnCutRng* s, const P3& p, const P3& q) {
    s->numLinDat = 1;
    s->linDatSP = static_cast<NSkvnfPntsLin*>(BmCAllocArea(1, sizeof(NSkvnfPntsLin)));
    s->linDatSP->numPnt = 2;
    s->linDatSP->pntsSP = static_cast<double(*)[3]>(BmAllocArea(1, 2 * sizeof(double[3])));
    for (int k = 0; k < 3; ++k) {
      s->linDatSP->pntsSP[0][k] = p[k];
      s->linDatSP->pntsSP[1][k] = q[k];
    }
  }

  // A non-reaching partition line through the points; lines of dim 1 get
  // their transit points: where they cross the scan lines, on the tool
  // centres.
  NSkvnfMidAr& AddLine(int dim, const std::vector<P3>& pts) {
    NSkvnfMidAr m{};
    m.id = static_cast<int>(lines_.size());
    m.type = 3;
    m.dim = dim;
    m.reachFlg = 0;
    m.ioflg = 1;
    m.bfrshp = Shape(pts);
    if (dim == 1) m.afttrsSP = Transits(pts);
    lines_.push_back(m);
    return lines_.back();
  }
  // A reaching line with two transit points and their box, that lines
  // within the offset radius of it take as their near line.
  void AddReaching(const P3& p, const P3& q) {
    NSkvnfMidAr m{};
    m.id = static_cast<int>(lines_.size());
    m.type = 3;
    m.dim = 2;
    m.reachFlg = 1;
    m.ioflg = 1;
    m.bfrshp = Shape({p, q});
    trs_.emplace_back();
    for (const P3& e : {p, q}) {
      NSscnfTrsPnt t{};
      t.Typ = 3;
      for (int k = 0; k < 3; ++k) t.pntA[k] = e[k];
      trs_.back().push_back(t);
    }
    heds_.push_back(NSscnfTrsPntHed{trs_.back().data(), 0, 2, 0});
    m.afttrsSP = &heds_.back();
    ofs_.emplace_back();
    NSkvnfShpAr& o = ofs_.back();
    o = NSkvnfShpAr{};
    for (int k = 0; k < 3; ++k) {
      o.ofboxAA[2 * k] = std::min(p[k], q[k]);
      o.ofboxAA[2 * k + 1] = std::max(p[k], q[k]);
    }
    m.aftshp = &o;
    lines_.push_back(m);
  }
  NSkvnfShpAr* Shape(const std::vector<P3>& pts) {
    shapes_.push_back(std::make_unique<mchtest::ShapeBuilder>());
    mchtest::ShapeBuilder& b = *shapes_.back();
    b.Init(static_cast<int>(shapes_.size()));
    for (const P3& p : pts) b.Add(p[0], p[1], p[2]);
    return &b.shp;
  }
  NSscnfTrsPntHed* Transits(const std::vector<P3>& pts) {
    trs_.emplace_back();
    std::vector<NSscnfTrsPnt>& v = trs_.back();
    for (std::size_t s = 0; s + 1 < pts.size(); ++s) {
      const P3& a = pts[s];
      const P3& b = pts[s + 1];
      // Crossings with the x lines (y whole) and the y lines (x whole).
      for (int d = 0; d < 2; ++d) {
        const int c = d == 0 ? 1 : 0;
        const double lo = std::min(a[c], b[c]), hi = std::max(a[c], b[c]);
        for (int k = int(std::ceil(lo)); k <= int(std::floor(hi)); ++k) {
          if (hi == lo) continue;
          const double f = (k - a[c]) / (b[c] - a[c]);
          NSscnfTrsPnt t{};
          t.Typ = 3;
          for (int q = 0; q < 2; ++q) t.pntA[q] = a[q] + f * (b[q] - a[q]);
          t.pntA[2] = kR;
          if (d == 0) {
            t.stX = 0, t.edX = 1, t.stY = t.edY = k;
          } else {
            t.stX = t.edX = k, t.stY = 0, t.edY = 1;
          }
          v.push_back(t);
        }
      }
    }
    heds_.push_back(NSscnfTrsPntHed{v.data(), 0, static_cast<int>(v.size()), 0});
    return &heds_.back();
  }
  // Starts a case anew: no lines, every area switched on.
  void Restart() {
    lines_.clear();
    for (NSkvnfDivArea& a : areas_) a.efctFlg = 1;
  }
  // Puts the lines and areas into the header and the list.
  void Link() {
    hdr_.prtSP = lines_.data();
    hdr_.numPrt = static_cast<int>(lines_.size());
    list_ = NSkvnfDivAreaHd{static_cast<int>(areas_.size()), areas_.data(), {0, 0, 0}, nullptr};
  }
  std::set<int> Off() const {
    std::set<int> s;
    for (std::size_t i = 0; i < areas_.size(); ++i)
      if (areas_[i].efctFlg == 0) s.insert(static_cast<int>(i));
    return s;
  }

  // References: the length of the line inside each rectangle, from samples
  // 1e-3 apart located by winding number.
  std::vector<double> Stretches(const std::vector<P3>& pts) const {
    std::vector<double> len(rects_.size(), 0.0);
    const double h = 1e-3;
    for (std::size_t s = 0; s + 1 < pts.size(); ++s) {
      const double dx = pts[s + 1][0] - pts[s][0], dy = pts[s + 1][1] - pts[s][1];
      const double l = std::hypot(dx, dy);
      const int n = static_cast<int>(l / h);
      for (int i = 0; i < n; ++i) {
        const double f = (i + 0.5) / n;
        const polyref::P p{pts[s][0] + f * dx, pts[s][1] + f * dy, 0.0};
        for (std::size_t a = 0; a < rects_.size(); ++a)
          if (polyref::Winding(p, Outline(rects_[a])) != 0) len[a] += l / n;
      }
    }
    return len;
  }
  static polyref::Pts Outline(const Rect& r) {
    return {{r.x0, r.y0, 0}, {r.x1, r.y0, 0}, {r.x1, r.y1, 0}, {r.x0, r.y1, 0}, {r.x0, r.y0, 0}};
  }
  // The areas a line runs through by more than min.
  std::set<int> RunsThrough(const std::vector<P3>& pts, double min = 0.0) const {
    std::set<int> s;
    const std::vector<double> len = Stretches(pts);
    for (std::size_t a = 0; a < len.size(); ++a)
      if (len[a] > min) s.insert(static_cast<int>(a));
    return s;
  }

  std::unique_ptr<ucrtest::ScanSets> grid_;
  NSkvnfMidGudHd hdr_{};
  NSkvnfMidAr are_{};
  NSkvnfDivAreaHd list_{};
  std::vector<NSkvnfDivArea> areas_;
  std::vector<Rect> rects_;
  std::vector<NSkvnfMidAr> lines_;
  std::deque<std::vector<NSscnfTrsPnt>> trs_;
  std::deque<NSscnfTrsPntHed> heds_;
  std::deque<NSkvnfShpAr> ofs_;
  std::vector<std::unique_ptr<mchtest::ShapeBuilder>> shapes_;
  std::vector<NSkvnfUnCutRegion*> regions_;
  std::vector<NSkvnfOffAreaDat*> dats_;
};

}  // namespace mdcheck
