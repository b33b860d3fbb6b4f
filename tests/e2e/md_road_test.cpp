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
#include <ostream>
#include <string>
#include <vector>

#include "tests/e2e/case_run.h"
#include "tests/support/analytic_case.h"
#include "tests/support/path_check.h"
#include "tests/support/path_file_reader.h"

namespace {

// Element-path kinds of the path file: a cut, and a feed pick feed (the
// motion type of the pick feeds between CL, which the record writes as 5;
// 4 is a rapid pick feed).
constexpr int kCut = 1, kPickFeed = 5;

using anacase::Plan;
using anacase::V3;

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
};

anacase::Params Md(const std::string& way) {
  anacase::Params p;
  p.areaType = "MIDRECT";
  p.way = way;
  p.extra = "REMOVE_MAX 3\n";
  return p;
}

// The ramp (two floors, z 0 for y 0 .. 10 and z 5 for y 20 .. 30, joined
// by a plane ramp), x 0 .. 40.
const std::vector<Row>& Rows() {
  static const std::vector<Row> rows = {
      {"ramp two guides removal area 1WAY",
       {{{10, 0}, {10, 30}}, {{30, 0}, {30, 30}}},
       anacase::Rect(5, 35, 2, 28),
       {anacase::Rect(15, 20, 12, 18)},
       Md("1WAY")},
      {"ramp two guides removal area 1WAY long pick feeds",
       {{{10, 0}, {10, 30}}, {{30, 0}, {30, 30}}},
       anacase::Rect(5, 35, 2, 28),
       {anacase::Rect(15, 20, 12, 18)},
       [] {
         anacase::Params p = Md("1WAY");
         p.pickfeed = "LINE 100.0";
         return p;
       }()},
      // Passes along the ramp; the area's lower side on the ramp.
      {"ramp guides along x removal area 1WAY",
       {{{0, 16}, {40, 16}}, {{0, 24}, {40, 24}}},
       anacase::Rect(5, 35, 11, 28),
       {anacase::Rect(15, 20, 13, 18)},
       Md("1WAY")},
  };
  return rows;
}

void PrintTo(const Row& row, std::ostream* os) { *os << row.name; }

class MdRoad : public ::testing::TestWithParam<Row> {};

TEST_P(MdRoad, ContactsInsideTheAreaReturnsArePickFeeds) {
  const Row& row = GetParam();
  const anacase::Part part = anacase::Ramp();
  const korvan_test::CaseRun r = korvan_test::RunCase(
      part, anacase::MdArea(part, row.guides, row.area, row.removals), row.prm);
  ASSERT_EQ(r.exitCode, 0) << r.out;
  const std::string& bytes = r.path;
  pathcheck::Options o = korvan_test::CheckOptions(row.prm);
  o.area.outlines = {row.area};
  for (const Plan& rm : row.removals) o.area.islands.push_back(rm);
  o.pitch = 1.0;
  const pathcheck::Report rep = pathcheck::CheckPathFile(bytes, part, o);
  std::printf("[ md road ] %s: %s\n", row.name, rep.Summary().c_str());
  ASSERT_EQ(rep.error, "");
  EXPECT_GT(rep.contacts, 0);
  // Every point of a cutting element path touches the part: a return of the
  // one-way passes runs through the air and is a pick feed of its own, and
  // no pick feed touches the part inside a removal area (one high above it
  // may pass over it).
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
        const V3 p{a[0] + t * (b[0] - a[0]), a[1] + t * (b[1] - a[1]), a[2] + t * (b[2] - a[2])};
        V3 contact{};
        if (pathcheck::ToolDepth(part, o.tool, p, {0, 0, 1}, &contact) >= -row.prm.tolerance &&
            pathcheck::OutsideArea(removals, contact[0], contact[1]) < -row.prm.tolerance) {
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
  EXPECT_EQ(feedsOver, 0);
  EXPECT_LE(rep.worstDepth, row.prm.tolerance) << rep.Summary();
  EXPECT_EQ(rep.outside, 0) << rep.Summary();
  EXPECT_EQ(rep.gapsOver, 0) << rep.Summary();
  EXPECT_EQ(rep.scallopsOver, 0) << rep.Summary();
}

std::string RowName(const ::testing::TestParamInfo<Row>& info) {
  return korvan_test::RowTestName(info.param.name);
}

INSTANTIATE_TEST_SUITE_P(Rows, MdRoad, ::testing::ValuesIn(Rows()), RowName);

}  // namespace
