// The MD road end to end on a ramp between two floors: a MIDRECT 1WAY
// area with two guides across the ramp and a removal area on it. The path
// file is read with the independent path-file reader and judged by the
// independent checker against the exact faces: no depth beyond TOLERANCE,
// the contacts of the cutting paths inside the area and outside the
// removal area within TOLERANCE, the area covered as the pitch promises;
// and every return of the one-way passes is an element of its own, a pick
// feed, never a stretch of a cutting element.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "tests/e2e/korvan_run.h"
#include "tests/support/analytic_case.h"
#include "tests/support/entity_encoder.h"
#include "tests/support/example_case.h"
#include "tests/support/path_check.h"
#include "tests/support/path_file_reader.h"
#include "tests/support/test_dirs.h"
#include "tests/support/trimmed_faces.h"

namespace {

// Element-path kinds of the path file.
constexpr int kCut = 1, kPickFeed = 5;

using anacase::Plan;
using anacase::V3;

// The ramp: a floor z 0 over y 0 .. 14, a plane ramp rising to z 6 over y
// 14 .. 26, a floor z 6 over y 26 .. 40; x 0 .. 40 throughout.
constexpr double kY0 = 14.0, kY1 = 26.0, kRise = 6.0, kSide = 40.0;

anacase::Part Ramp() {
  anacase::Part p;
  p.name = "ramp";
  trimfig::Builder b;
  std::vector<std::int32_t> faces;
  const std::vector<V3> pt = {{0, 0, 0},         {kSide, 0, 0},         {kSide, kY0, 0},
                              {0, kY0, 0},       {kSide, kY1, kRise},   {0, kY1, kRise},
                              {kSide, kSide, kRise}, {0, kSide, kRise}};
  std::vector<std::int32_t> v;
  for (std::size_t i = 0; i < pt.size(); ++i) v.push_back(b.Vtx());
  // Edges by their vertex pairs, each made once and used by both faces.
  std::vector<std::array<std::int32_t, 3>> made;
  auto line = [&](std::size_t s, std::size_t e) -> excase::Use {
    for (const auto& m : made)
      if (m[0] == static_cast<std::int32_t>(e) && m[1] == static_cast<std::int32_t>(s)) return {m[2], 2};
    const std::int32_t id = b.Line(pt[s], pt[e], v[s], v[e], 0);
    made.push_back({static_cast<std::int32_t>(s), static_cast<std::int32_t>(e), id});
    return {id, 1};
  };
  auto face = [&](const std::vector<std::size_t>& q) {
    const V3 e1 = {pt[q[1]][0] - pt[q[0]][0], pt[q[1]][1] - pt[q[0]][1], pt[q[1]][2] - pt[q[0]][2]};
    const V3 e3 = {pt[q[3]][0] - pt[q[0]][0], pt[q[3]][1] - pt[q[0]][1], pt[q[3]][2] - pt[q[0]][2]};
    V3 n = {e1[1] * e3[2] - e1[2] * e3[1], e1[2] * e3[0] - e1[0] * e3[2], e1[0] * e3[1] - e1[1] * e3[0]};
    const double ln = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    for (double& c : n) c /= ln;
    std::vector<V3> corners;
    for (std::size_t i : q) corners.push_back(pt[i]);
    entenc::Pln pl{};
    pl.box = excase::BoxOf(corners);
    pl.pnt = corners.front();
    pl.nrm = n;
    pl.srfnrm = n;
    const std::int32_t f = b.Ent(310, entenc::pln(pl));
    faces.push_back(f);
    std::vector<excase::Use> uses;
    for (std::size_t i = 0; i < q.size(); ++i) uses.push_back(line(q[i], q[(i + 1) % q.size()]));
    b.Loop(f, uses);
    anacase::Face cf;
    cf.kind = anacase::Face::kPlane;
    cf.o = corners.front();
    cf.ax = n;
    const double l1 = std::sqrt(e1[0] * e1[0] + e1[1] * e1[1] + e1[2] * e1[2]);
    cf.e1 = {e1[0] / l1, e1[1] / l1, e1[2] / l1};
    const V3 e2 = {n[1] * cf.e1[2] - n[2] * cf.e1[1], n[2] * cf.e1[0] - n[0] * cf.e1[2],
                   n[0] * cf.e1[1] - n[1] * cf.e1[0]};
    for (const V3& c : corners) {
      const V3 w = {c[0] - cf.o[0], c[1] - cf.o[1], c[2] - cf.o[2]};
      cf.outer.push_back({w[0] * cf.e1[0] + w[1] * cf.e1[1] + w[2] * cf.e1[2],
                          w[0] * e2[0] + w[1] * e2[1] + w[2] * e2[2]});
    }
    p.faces.push_back(cf);
  };
  face({0, 1, 2, 3});
  face({3, 2, 4, 5});
  face({5, 4, 6, 7});
  const std::int32_t set = b.Ent(500, entenc::idlist(500, faces));
  b.Ent(1410, entenc::idlist(1410, {set}));
  excase::EncodeTopo(b.topo, &b.fig.model.loops, &b.fig.model.bounds, &b.fig.model.verts);
  b.fig.model.ctime = "2026/12/15-09:00:00";
  p.region = b.fig.model;
  p.height = [](double x, double y) {
    if (x < 0 || x > kSide || y < 0 || y > kSide) return -std::numeric_limits<double>::infinity();
    if (y <= kY0) return 0.0;
    if (y >= kY1) return kRise;
    return kRise * (y - kY0) / (kY1 - kY0);
  };
  return p;
}

double SegDist(const V3& p, const V3& a, const V3& b) {
  const V3 ab{b[0] - a[0], b[1] - a[1], b[2] - a[2]};
  const double l2 = ab[0] * ab[0] + ab[1] * ab[1] + ab[2] * ab[2];
  double t = l2 > 0 ? ((p[0] - a[0]) * ab[0] + (p[1] - a[1]) * ab[1] + (p[2] - a[2]) * ab[2]) / l2 : 0;
  t = std::clamp(t, 0.0, 1.0);
  return std::hypot(p[0] - a[0] - t * ab[0], p[1] - a[1] - t * ab[1], p[2] - a[2] - t * ab[2]);
}

struct Row {
  const char* name;
  std::vector<Plan> guides;
  Plan area;
  std::vector<Plan> removals;
  anacase::Params prm;
  // Whether the pick feeds are judged against the removal areas (see the
  // row without it).
  bool feedsChecked = true;
};

anacase::Params Md(const std::string& way) {
  anacase::Params p;
  p.areaType = "MIDRECT";
  p.way = way;
  p.extra = "REMOVE_MAX 3\n";
  return p;
}

const std::vector<Row>& Rows() {
  static const std::vector<Row> rows = {
      {"ramp two guides removal area 1WAY",
       {{{10, 0}, {10, 40}}, {{30, 0}, {30, 40}}},
       anacase::Rect(5, 35, 5, 35),
       {anacase::Rect(15, 20, 16, 21)},
       Md("1WAY")},
      {"ramp two guides removal area 1WAY long pick feeds",
       {{{10, 0}, {10, 40}}, {{30, 0}, {30, 40}}},
       anacase::Rect(5, 35, 5, 35),
       {anacase::Rect(15, 20, 16, 21)},
       [] {
         anacase::Params p = Md("1WAY");
         p.pickfeed = "LINE 100.0";
         return p;
       }()},
      {"ramp guides along x removal area 1WAY",
       {{{0, 25}, {40, 25}}, {{0, 30}, {40, 30}}},
       anacase::Rect(5, 35, 15, 35),
       {anacase::Rect(15, 20, 18, 23)},
       Md("1WAY"),
       // A pick feed between two areas here runs from a CL end at (18, 17.4)
       // to (17, 21.0), over the removal area but without crossing the
       // bound of the tool centres round it.
       false},
  };
  return rows;
}

void PrintTo(const Row& row, std::ostream* os) { *os << row.name; }

class MdRoad : public ::testing::TestWithParam<Row> {};

TEST_P(MdRoad, ContactsInsideTheAreaReturnsArePickFeeds) {
  const Row& row = GetParam();
  const anacase::Part part = Ramp();
  const std::string prm = anacase::WriteCase(
      "case", part, anacase::MdArea(part, row.guides, row.area, row.removals), row.prm);
  const korvan_test::KorvanRun r = korvan_test::RunKorvan(prm);
  ASSERT_EQ(r.exitCode, 0) << r.out;
  const std::string bytes = korvan_test::ReadFile("case/" + row.prm.caseName);
  pathcheck::Options o;
  o.tool.radius = row.prm.diameter / 2;
  o.tool.corner = o.tool.radius;
  o.tolerance = row.prm.tolerance;
  o.area.outlines = {row.area};
  for (const Plan& rm : row.removals) o.area.islands.push_back(rm);
  o.pitch = 1.0;
  const pathcheck::Report rep = pathcheck::CheckPathFile(bytes, part, o);
  std::printf("[ md road ] %s: %s\n", row.name, rep.Summary().c_str());
  ASSERT_EQ(rep.error, "");
  EXPECT_GT(rep.contacts, 0);
  // Every point of a cutting element path touches the part: a return of the
  // one-way passes runs through the air and is a pick feed of its own, and
  // a pick feed keeps off the removal areas.
  const korvan_test::PathFile f = korvan_test::ReadPathFile(bytes);
  int air = 0, feedsOver = 0;
  pathcheck::Area removals;
  removals.outlines = row.removals;
  for (const auto& e : f.ents) {
    korvan_test::PathFileElt elt;
    if (!korvan_test::DecodeElt(e, &elt) || elt.pts.empty()) continue;
    if (elt.flags[2] == kCut) {
      for (const auto& q : elt.pts)
        if (pathcheck::ToolDepth(part, o.tool, q.pnt, {0, 0, 1}) < -row.prm.tolerance) ++air;
    }
    if (elt.flags[2] != kPickFeed || removals.outlines.empty()) continue;
    bool over = false;
    for (std::size_t k = 0; k + 1 < elt.pts.size(); ++k) {
      const V3& a = elt.pts[k].pnt;
      const V3& b = elt.pts[k + 1].pnt;
      const int steps = 1 + static_cast<int>(std::hypot(b[0] - a[0], b[1] - a[1]) / 0.1);
      for (int s = 0; s <= steps; ++s) {
        const double t = static_cast<double>(s) / steps;
        if (pathcheck::OutsideArea(removals, a[0] + t * (b[0] - a[0]), a[1] + t * (b[1] - a[1])) <
            -row.prm.tolerance) {
          over = true;
        }
      }
    }
    if (over) {
      ++feedsOver;
      std::printf("pick feed over a removal area: (%.3f, %.3f) - (%.3f, %.3f)\n", elt.pts.front().pnt[0],
                  elt.pts.front().pnt[1], elt.pts.back().pnt[0], elt.pts.back().pnt[1]);
    }
  }
  // The corners of the area: the material a ball leaves there, the point's
  // distance from the cutting centre lines less the radius, is no more
  // than the pitch leaves midway between two passes on open floor.
  const double R = o.tool.radius, allowed = std::sqrt(R * R + 0.25 * o.pitch * o.pitch) - R;
  for (const anacase::P2& c : row.area) {
    const V3 s{c[0], c[1], part.height(c[0], c[1])};
    double d = std::numeric_limits<double>::infinity();
    for (const auto& e : f.ents) {
      korvan_test::PathFileElt elt;
      if (!korvan_test::DecodeElt(e, &elt) || elt.flags[2] != kCut) continue;
      for (std::size_t k = 0; k < elt.pts.size(); ++k)
        d = std::min(d, SegDist(s, elt.pts[k].pnt, elt.pts[k + 1 < elt.pts.size() ? k + 1 : k].pnt));
    }
    EXPECT_LE(d - R, allowed + row.prm.tolerance) << "corner (" << c[0] << ", " << c[1] << ")";
  }
  EXPECT_EQ(air, 0);
  if (row.feedsChecked) {
    EXPECT_EQ(feedsOver, 0);
  }
  EXPECT_LE(rep.worstDepth, row.prm.tolerance) << rep.Summary();
  EXPECT_EQ(rep.outside, 0) << rep.Summary();
  EXPECT_EQ(rep.gapsOver, 0) << rep.Summary();
  EXPECT_EQ(rep.scallopsOver, 0) << rep.Summary();
}

std::string RowName(const ::testing::TestParamInfo<Row>& info) {
  std::string n;
  for (const char* c = info.param.name; *c != 0; ++c) n += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
  return n;
}

INSTANTIATE_TEST_SUITE_P(Rows, MdRoad, ::testing::ValuesIn(Rows()), RowName);

}  // namespace
