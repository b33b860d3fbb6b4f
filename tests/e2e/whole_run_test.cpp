// The program korvan from the parameter file to the path output file: the
// example case, and the same over a 2D closed area (3-axis, 5-axis and with
// its element paths in the polyline store), run through INIT, SET S_MODEL,
// the offset, MAKE KVN-CL and CRE PATH to the normal end. The BATCHF rows show the
// stages in turn, the end block counts what the file holds. The path
// output file is read by the independent reader: the ball placed at every
// point of every element path and swept along every straight move between
// them stays out of the part's four faces, but for TOLERANCE (a
// bicubic patch by dense sampling refined by Newton, two planes and a
// quarter cylinder in closed form), the CL lie inside the machining area,
// 5-axis postures are the part's normals, the motions come in the order
// approach, CL and pick feeds, retract, and the file's bytes are those of
// the re-encoding of what the reader decoded. A CL dump written by one run
// and read by the next gives the same element paths; CREMESH ends after
// SET S_MODEL. The other example directories (a 5-axis RECT area of a pass
// count drawn on a cylinder, a RECT area of a pass count over the example
// part) run as committed, checked the same way against their surfaces.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "tests/e2e/korvan_run.h"
#include "tests/machining/support/polygon_reference.h"
#include "tests/support/example_case.h"
#include "tests/support/path_file_reader.h"
#include "tests/support/pocket_case.h"
#include "tests/support/test_dirs.h"

namespace {

using korvan_test::KorvanRun;
using korvan_test::PathFile;
using korvan_test::PathFileElt;
using korvan_test::PathFilePath;
using korvan_test::ReadFile;
using korvan_test::RunKorvan;

constexpr double kTol = 0.01;        // TOLERANCE of the case
// How far the ball may enter the part anywhere on the path, at its points
// and along its straight moves alike: TOLERANCE, the whole of it (the
// meshes' chord error and the moves between points share it).
constexpr double kInside = kTol;
// Where a second face comes within this of the ball as the nearest one, the
// ball touches where two faces meet.
constexpr double kEdgeBand = 0.05;
constexpr double kBallRadius = 3.0;  // DIAMETER 6, POSITION CENTER
constexpr double kAngle = 0.5 * M_PI / 180;  // ANGLE of the case, in degrees
const char* const kOutput = "examples/basic/BASIC01";

// Element-path kinds of the file (byte 58 of the record).
constexpr int kCut = 1, kApproach = 2, kRetract = 3, kPickLine = 5;

using V = std::array<double, 3>;

V Sub(const V& a, const V& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
double Dot(const V& a, const V& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
double Norm(const V& a) { return std::sqrt(Dot(a, a)); }

// The nearest point of the axis-parallel rectangle lo .. hi (one axis flat).
V FootBox(const V& p, const V& lo, const V& hi) {
  return {std::clamp(p[0], lo[0], hi[0]), std::clamp(p[1], lo[1], hi[1]),
          std::clamp(p[2], lo[2], hi[2])};
}

// The nearest point of the quarter cylinder of radius 10 about the line
// x = 40, z = 0 for y 0 .. 30, from its top (x 40, z 10) round to x 50, z 0.
V FootQuarter(const V& p) {
  const double y = std::clamp(p[1], 0.0, 30.0);
  const double ang = std::atan2(p[0] - 40.0, p[2]);  // 0 at the top, pi / 2 at x 50
  if (ang >= 0 && ang <= M_PI / 2) return {40.0 + 10.0 * std::sin(ang), y, 10.0 * std::cos(ang)};
  const V top{40, y, 10}, side{50, y, 0};
  return Norm(Sub(p, top)) < Norm(Sub(p, side)) ? top : side;
}

// The bicubic patch: point and first and second derivatives at (u, v).
struct PatchEval {
  V s, su, sv, suu, suv, svv;
};
PatchEval EvalPatch(const std::vector<entenc::V3>& net, double u, double v) {
  auto bern = [](double t, double* b, double* d, double* dd) {
    const double m = 1 - t;
    b[0] = m * m * m, b[1] = 3 * t * m * m, b[2] = 3 * t * t * m, b[3] = t * t * t;
    d[0] = -3 * m * m, d[1] = 3 * m * m - 6 * t * m, d[2] = 6 * t * m - 3 * t * t, d[3] = 3 * t * t;
    dd[0] = 6 * m, dd[1] = -12 * m + 6 * t, dd[2] = 6 * m - 12 * t, dd[3] = 6 * t;
  };
  double bu[4], du[4], ddu[4], bv[4], dv[4], ddv[4];
  bern(u, bu, du, ddu);
  bern(v, bv, dv, ddv);
  PatchEval e{};
  for (int j = 0; j < 4; ++j) {
    for (int i = 0; i < 4; ++i) {
      const auto& q = net[static_cast<std::size_t>(4 * j + i)];
      for (int k = 0; k < 3; ++k) {
        e.s[k] += bu[i] * bv[j] * q[k];
        e.su[k] += du[i] * bv[j] * q[k];
        e.sv[k] += bu[i] * dv[j] * q[k];
        e.suu[k] += ddu[i] * bv[j] * q[k];
        e.suv[k] += du[i] * dv[j] * q[k];
        e.svv[k] += bu[i] * ddv[j] * q[k];
      }
    }
  }
  return e;
}

// The nearest point of the patch: the nearest of a 17 x 17 sampling,
// refined by Newton steps on the foot-point conditions within the
// parameter square. Far from the box of its net (which holds the patch)
// the nearest point of that box stands in, being farther than any ball.
// With uv given and its u not below 0, the Newton steps start there in
// place of the sampling (a point near the one before has its foot near
// that one's); uv receives the foot's parameters.
V FootPatch(const V& p, const std::vector<entenc::V3>& net, double* uv = nullptr) {
  V lo{1e300, 1e300, 1e300}, hi{-1e300, -1e300, -1e300};
  for (const auto& q : net) {
    for (int k = 0; k < 3; ++k) lo[k] = std::min(lo[k], q[k]), hi[k] = std::max(hi[k], q[k]);
  }
  const V outer = FootBox(p, lo, hi);
  if (Norm(Sub(p, outer)) > 2 * kBallRadius) {
    if (uv != nullptr) uv[0] = -1;
    return outer;
  }
  double bu = 0, bv = 0;
  if (uv != nullptr && uv[0] >= 0) {
    bu = uv[0], bv = uv[1];
  } else {
    constexpr int kN = 16;
    double best = std::numeric_limits<double>::infinity();
    for (int j = 0; j <= kN; ++j) {
      for (int i = 0; i <= kN; ++i) {
        const double u = static_cast<double>(i) / kN, v = static_cast<double>(j) / kN;
        const double d = Norm(Sub(EvalPatch(net, u, v).s, p));
        if (d < best) best = d, bu = u, bv = v;
      }
    }
  }
  V foot = EvalPatch(net, bu, bv).s;
  double fu = bu, fv = bv;
  for (int it = 0; it < 20; ++it) {
    const PatchEval e = EvalPatch(net, bu, bv);
    const V r = Sub(e.s, p);
    const double f = Dot(r, e.su), g = Dot(r, e.sv);
    const double a = Dot(e.su, e.su) + Dot(r, e.suu), b = Dot(e.su, e.sv) + Dot(r, e.suv);
    const double c = Dot(e.sv, e.sv) + Dot(r, e.svv);
    const double det = a * c - b * b;
    if (std::fabs(det) < 1e-14) break;
    const double nu = std::clamp(bu - (c * f - b * g) / det, 0.0, 1.0);
    const double nv = std::clamp(bv - (a * g - b * f) / det, 0.0, 1.0);
    const bool still = std::fabs(nu - bu) < 1e-13 && std::fabs(nv - bv) < 1e-13;
    bu = nu, bv = nv;
    const V s = EvalPatch(net, bu, bv).s;
    if (Norm(Sub(s, p)) < Norm(Sub(foot, p))) foot = s, fu = bu, fv = bv;
    if (still) break;
  }
  if (uv != nullptr) uv[0] = fu, uv[1] = fv;
  return foot;
}

// The nearest point of the part: the free-form face, the top plane z = 10
// (x 0 .. 40), the quarter cylinder and the side plane x = 50 (z -10 .. 0),
// every face for y 0 .. 30. *edge is set when a second face comes as near
// within kEdgeBand: the ball then touches where two faces meet
// (the free-form face meets the top plane in a ridge), and any direction
// between their normals is the part's normal there.
V FootPart(const V& p, const std::vector<entenc::V3>& net, bool* edge = nullptr) {
  const V feet[] = {FootPatch(p, net), FootBox(p, {0, 0, 10}, {40, 30, 10}), FootQuarter(p),
                    FootBox(p, {50, 0, -10}, {50, 30, 0})};
  std::size_t best = 0;
  for (std::size_t k = 1; k < std::size(feet); ++k) {
    if (Norm(Sub(p, feet[k])) < Norm(Sub(p, feet[best]))) best = k;
  }
  if (edge != nullptr) {
    *edge = false;
    for (std::size_t k = 0; k < std::size(feet); ++k) {
      const double apart = Norm(Sub(feet[k], feet[best]));
      const double nearer = Norm(Sub(p, feet[k])) - Norm(Sub(p, feet[best]));
      if (k != best && apart > 1e-9 && nearer <= kEdgeBand) *edge = true;
    }
  }
  return feet[best];
}

// The distance from the part of points along a path, each one's foot on
// the patch found from that of the point before when the two lie within
// 0.5 of each other.
struct PartDistance {
  const std::vector<entenc::V3>* net;
  double uv[2] = {-1, -1};
  V last{1e300, 1e300, 1e300};
  double operator()(const V& q) {
    if (Norm(Sub(q, last)) > 0.5) uv[0] = -1;
    last = q;
    const V feet[] = {FootPatch(q, *net, uv), FootBox(q, {0, 0, 10}, {40, 30, 10}), FootQuarter(q),
                      FootBox(q, {50, 0, -10}, {50, 30, 0})};
    double d = std::numeric_limits<double>::infinity();
    for (const V& f : feet) d = std::min(d, Norm(Sub(q, f)));
    return d;
  }
};

// The least distance from the part along the straight move from a to b
// (their distances ga and gb), by bisection: the distance changes by no
// more than the way gone, so a piece whose ends lie far enough apart from
// the part for it to keep need needs no look inside, and a piece of at most
// TOLERANCE / 2 is taken at its ends. *at: where the least was found.
template <class Dist>
double LeastGap(const V& a, double ga, const V& b, double gb, Dist& dist, double need,
                V* at) {
  const double len = Norm(Sub(b, a));
  if ((ga + gb - len) / 2 >= need || len <= kTol / 2) {
    *at = ga < gb ? a : b;
    return std::min(ga, gb);
  }
  const V m{(a[0] + b[0]) / 2, (a[1] + b[1]) / 2, (a[2] + b[2]) / 2};
  const double gm = dist(m);
  V atA{}, atB{};
  const double la = LeastGap(a, ga, m, gm, dist, need, &atA);
  const double lb = LeastGap(m, gm, b, gb, dist, need, &atB);
  *at = la < lb ? atA : atB;
  return std::min(la, lb);
}

// The ball swept along every straight move of the file, within each element
// path and from one element path to the next, keeps its clearance from the
// part but for TOLERANCE.
template <class Dist>
void ExpectMovesClear(const std::vector<PathFileElt>& elts, Dist dist) {
  const double need = kBallRadius - kInside;
  const V* prev = nullptr;
  double gPrev = 0;
  for (std::size_t k = 0; k < elts.size(); ++k) {
    for (const auto& q : elts[k].pts) {
      const double g = dist(q.pnt);
      if (prev != nullptr) {
        V at{};
        const double least = LeastGap(*prev, gPrev, q.pnt, g, dist, need, &at);
        EXPECT_GE(least, need) << "element path " << k + 1 << " kind " << int{elts[k].flags[2]}
                               << ", move to " << q.pnt[0] << ", " << q.pnt[1] << ", " << q.pnt[2]
                               << ": at " << at[0] << ", " << at[1] << ", " << at[2];
      }
      prev = &q.pnt;
      gPrev = g;
    }
  }
}

// The machining area's outline, closed.
polyref::Pts AreaOutline() {
  return {{-15, 5, 0}, {45, 5, 0}, {45, 25, 0}, {-15, 25, 0}, {-15, 5, 0}};
}

double ToOutline(const std::array<double, 3>& p, const polyref::Pts& poly) {
  double d = std::numeric_limits<double>::infinity();
  for (std::size_t j = 0; j + 1 < poly.size(); ++j) {
    const auto& a = poly[j];
    const auto& b = poly[j + 1];
    const double ex = b[0] - a[0], ey = b[1] - a[1];
    double u = ((p[0] - a[0]) * ex + (p[1] - a[1]) * ey) / (ex * ex + ey * ey);
    u = std::clamp(u, 0.0, 1.0);
    d = std::min(d, std::hypot(p[0] - a[0] - u * ex, p[1] - a[1] - u * ey));
  }
  return d;
}

// A 3D area offset on the part: its CL run along the whole outline (no CL
// point farther out than the ball's radius in plan) and cover all of it: the
// ball over some CL point reaches every point of a 1 mm grid over the area.
void ExpectAreaCovered(const std::vector<PathFileElt>& elts, const polyref::Pts& outline) {
  std::vector<std::array<double, 3>> cl;
  for (const PathFileElt& e : elts) {
    if (e.flags[2] != kCut) continue;
    for (const auto& q : e.pts) {
      cl.push_back(q.pnt);
      EXPECT_TRUE(polyref::Winding(q.pnt, outline) != 0 ||
                  ToOutline(q.pnt, outline) <= kBallRadius + kTol)
          << q.pnt[0] << ", " << q.pnt[1];
    }
  }
  int uncovered = 0;
  for (double x = -15; x <= 45; x += 1) {
    for (double y = 5; y <= 25; y += 1) {
      double nearest = std::numeric_limits<double>::infinity();
      for (const auto& q : cl) nearest = std::min(nearest, std::hypot(q[0] - x, q[1] - y));
      if (nearest > kBallRadius) ++uncovered;
    }
  }
  EXPECT_EQ(uncovered, 0);
}

// The decoded file: element paths in file order, the tool path last.
struct Decoded {
  PathFile file;
  std::vector<PathFileElt> elts;
  PathFilePath path;
  std::uint8_t toolKind = 0;
  double toolDia = 0;
};

void Decode(const std::string& bytes, Decoded* d) {
  d->file = korvan_test::ReadPathFile(bytes);
  ASSERT_EQ(d->file.error, "");
  ASSERT_GE(d->file.ents.size(), 2u);
  const std::size_t n = d->file.ents.size();
  for (std::size_t k = 0; k + 2 < n; ++k) {
    PathFileElt e;
    ASSERT_TRUE(korvan_test::DecodeElt(d->file.ents[k], &e)) << k;
    d->elts.push_back(e);
  }
  ASSERT_TRUE(korvan_test::DecodeTool(d->file.ents[n - 2], &d->toolKind, &d->toolDia));
  ASSERT_TRUE(korvan_test::DecodePath(d->file.ents[n - 1], &d->path));
}

// Each pick feed runs from where the element path before it ends to where
// the next one starts; an approach ends where the first cut starts, a
// retract starts where the last one ends.
void ExpectMotionsJoined(const Decoded& d) {
  for (std::size_t k = 1; k + 1 < d.elts.size(); ++k) {
    if (d.elts[k].flags[2] != kPickLine) continue;
    SCOPED_TRACE(k);
    const auto& prev = d.elts[k - 1].pts.back().pnt;
    const auto& next = d.elts[k + 1].pts.front().pnt;
    for (int a = 0; a < 3; ++a) {
      EXPECT_NEAR(d.elts[k].pts.front().pnt[a], prev[a], kTol);
      EXPECT_NEAR(d.elts[k].pts.back().pnt[a], next[a], kTol);
    }
  }
  for (int a = 0; a < 3 && d.elts.size() >= 2; ++a) {
    if (d.elts.front().flags[2] == kApproach) {
      EXPECT_NEAR(d.elts.front().pts.back().pnt[a], d.elts[1].pts.front().pnt[a], kTol);
    }
    if (d.elts.back().flags[2] == kRetract) {
      EXPECT_NEAR(d.elts.back().pts.front().pnt[a], d.elts[d.elts.size() - 2].pts.back().pnt[a],
                  kTol);
    }
  }
}

// The bytes are those of the re-encoding of what was decoded.
void ExpectReEncoded(const Decoded& d, const std::string& bytes) {
  std::string again, why;
  ASSERT_TRUE(korvan_test::ReEncodePathFile(d.file, &again, &why)) << why;
  EXPECT_EQ(again.size(), bytes.size());
  EXPECT_TRUE(again == bytes);
}

// The 2D example case with lines added to its calculation section (or a
// line replaced), under a parameter file of its own.
std::string Example2DWith(const std::string& name, const std::string& from, const std::string& to) {
  std::string prm = ReadFile(korvan_test::ExampleAs("2DCLOSE"));
  const std::size_t at = from.empty() ? std::string::npos : prm.find(from);
  EXPECT_TRUE(from.empty() || at != std::string::npos) << from;
  if (at != std::string::npos) prm.replace(at, from.size(), to);
  const std::string file = "examples/basic/" + name + ".txt";
  korvan_test::WriteFile(file, prm);
  return file;
}

struct WholeCase {
  const char* name;
  const char* from;  // a line of the 2D example case and its replacement
  const char* to;
  bool five;         // 5-axis output
  bool flat;         // a 2D area: CL inside its outline, one cutting path per pass
};

// The 2D example case as it is, with 5-axis output, and with the element
// paths kept in the polyline store; and the example case itself, whose
// area is offset on the part (3D CLOSE).
const WholeCase kWholeCases[] = {
    {"3-axis", "", "", false, true},
    {"5-axis", "PATH_AXIS 3D\n", "PATH_AXIS 5D\n", true, true},
    {"PLY_IO on", "PLY_IO OFF\n", "PLY_IO ON\n", false, true},
    {"example case", "AREA_TYPE 2DCLOSE 2WAY\n", "AREA_TYPE CLOSE 2WAY\n", false, false},
};

void CheckWholeRun(const WholeCase& c);

// A case name as a test name: letters and digits kept, the rest '_'.
std::string TestName(const char* name) {
  std::string n;
  for (const char* c = name; *c != 0; ++c) {
    n += std::isalnum(static_cast<unsigned char>(*c)) != 0 ? *c : '_';
  }
  return n;
}

// One test per case, so that the shards of the program share them out.
void PrintTo(const WholeCase& c, std::ostream* os) { *os << c.name; }

class CloseAreaRun : public ::testing::TestWithParam<WholeCase> {};

TEST_P(CloseAreaRun, CloseAreasWriteAGougeFreePath) {
  const WholeCase& c = GetParam();
  SCOPED_TRACE(c.name);
  CheckWholeRun(c);
  std::filesystem::remove(kOutput);
}

INSTANTIATE_TEST_SUITE_P(KorvanWholeRun, CloseAreaRun, ::testing::ValuesIn(kWholeCases),
                         [](const ::testing::TestParamInfo<WholeCase>& i) {
                           return TestName(i.param.name);
                         });

// The stage rows of a BATCHF progress log (its title, then number, command,
// START or END) and the comment rows of stage 5, times left out; the rows
// of the 5-axis postures are counted in *postures.
std::vector<std::string> BatchRows(const std::string& log, int* postures) {
  *postures = 0;
  std::vector<std::string> rows;
  std::size_t pos = 0;
  while (pos < log.size()) {
    std::size_t end = log.find('\n', pos);
    if (end == std::string::npos) end = log.size();
    const std::string line = log.substr(pos, end - pos);
    pos = end + 1;
    if (line.size() < 39) continue;
    std::string head = line.substr(0, 39);
    head.erase(head.find_last_not_of(' ') + 1);
    const bool stage = head.size() > 18 && head[18] != ' ';
    if (head.find("Set NrmVec 5D") != std::string::npos) {
      ++*postures;
    } else if (stage || head.rfind("   5 ", 0) == 0) {
      rows.push_back(head);
    }
  }
  return rows;
}

void CheckWholeRun(const WholeCase& c) {
  korvan_test::WriteFile("batch.log", "");
  const KorvanRun r = RunKorvan(Example2DWith("whole", c.from, c.to), nullptr, "batch.log");
  ASSERT_EQ(r.exitCode, 0) << r.out;
  EXPECT_NE(r.out.find(" NORMAL END AT "), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("<*Error*>"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("Path Num is ZERO"), std::string::npos) << r.out;
  // Every stage starts and ends in turn (SET S_MODEL ends with the offset's
  // row); CRE PATH adds its pick feeds after the approach and retract, and
  // for 5-axis output the postures.
  int postures = 0;
  std::vector<std::string> rows = BatchRows(ReadFile("batch.log"), &postures);
  std::vector<std::string> want = {
      "  NO COMMAND      COMMENT",
      "   0 MAIN         START",
      "   1 INIT         START",
      "   1 INIT         END",
      "   2 SET S_MODEL  START",
      c.flat ? "   3 2D-OFFSET    START" : "   3 3D-OFFSET    START",
      c.flat ? "   3 2D-OFFSET    END" : "   3 3D-OFFSET    END",
      "   4 MAKE KVN-CL  START",
      "   4 MAKE KVN-CL  END",
      "   5 CRE PATH     START",
      "   5 CRE PATH       CHECK POLY",
      "   5 CRE PATH       CRE PICKFEED",
      "   5 CRE PATH       CRE APR,RET",
      "   5 CRE PATH       CRE PICKFEED",
      "   5 CRE PATH     END",
      "   0 MAIN         END",
  };
  if (!c.flat) {
    // The comment rows of CRE PATH follow the areas the offset made.
    auto comment = [](const std::string& row) { return row.rfind("   5 CRE PATH       ", 0) == 0; };
    rows.erase(std::remove_if(rows.begin(), rows.end(), comment), rows.end());
    want.erase(std::remove_if(want.begin(), want.end(), comment), want.end());
  }
  EXPECT_EQ(rows, want);
  EXPECT_EQ(postures > 0, c.five) << postures;

  const std::string bytes = ReadFile(kOutput);
  Decoded d;
  ASSERT_NO_FATAL_FAILURE(Decode(bytes, &d));
  EXPECT_EQ(d.file.version, "3RURU(Ver2.4)");
  EXPECT_EQ(d.file.cadtag, "QUENDAR");
  EXPECT_TRUE(d.file.headerReservedZero);

  // The tool path: 3-axis, path type 2353, named with the case name, one
  // level listing every element path in file order, the tool before it.
  const PathFilePath& p = d.path;
  EXPECT_EQ(p.type, c.five ? 1120 : 1100);
  EXPECT_EQ(p.pathtype, 2353);
  EXPECT_EQ(d.file.ents.back().name, "BASIC01");
  EXPECT_EQ(d.toolKind, 1);
  EXPECT_EQ(d.toolDia, 6.0);
  EXPECT_EQ(p.toolid, static_cast<std::int32_t>(d.file.ents.size() - 1));
  ASSERT_EQ(p.numlevel, 1);
  ASSERT_EQ(p.lvlIds.size(), 1u);
  EXPECT_EQ(p.lvlCntno[0], 1);
  ASSERT_EQ(p.lvlIds[0].size(), d.elts.size());
  EXPECT_EQ(p.numpath, static_cast<std::int32_t>(d.elts.size()));
  for (std::size_t k = 0; k < d.elts.size(); ++k) EXPECT_EQ(p.lvlIds[0][k], static_cast<std::int32_t>(k + 1));

  // Every point of every element path: the ball stays out of the block.
  // CL points lie inside the machining area. The path box holds them all.
  const polyref::Pts outline = AreaOutline();
  const std::vector<entenc::V3> net = excase::ExampleFaceNet();
  std::array<double, 6> box{1e300, -1e300, 1e300, -1e300, 1e300, -1e300};
  std::size_t cutPts = 0;
  for (std::size_t k = 0; k < d.elts.size(); ++k) {
    const PathFileElt& e = d.elts[k];
    SCOPED_TRACE("element path " + std::to_string(k + 1) + " kind " + std::to_string(e.flags[2]));
    EXPECT_EQ(e.type, c.five ? 1130 : 1110);
    EXPECT_TRUE(e.reservedZero);
    EXPECT_EQ(e.reladr, 1);
    ASSERT_GE(e.pts.size(), 2u);
    ASSERT_LE(e.pts.size(), 5000u);
    for (const auto& q : e.pts) {
      const V& at = q.pnt;
      bool edge = false;
      const V away = Sub(at, FootPart(at, net, &edge));
      const double gap = Norm(away);
      EXPECT_GE(gap, kBallRadius - kInside)
          << at[0] << ", " << at[1] << ", " << at[2] << ": " << gap;
      if (e.flags[2] == kCut) {
        ++cutPts;
        EXPECT_TRUE(!c.flat || polyref::Winding(at, outline) != 0 || ToOutline(at, outline) <= kTol)
            << at[0] << ", " << at[1];
        // The posture is the part's normal where the ball touches one face.
        if (c.five && !edge) {
          const double cosA = Dot(q.tdir, away) / (Norm(q.tdir) * gap);
          EXPECT_LE(std::acos(std::min(1.0, cosA)), kAngle)
              << at[0] << ", " << at[1] << ", " << at[2];
        }
      }
      for (int a = 0; a < 3; ++a) {
        box[2 * a] = std::min(box[2 * a], at[a]);
        box[2 * a + 1] = std::max(box[2 * a + 1], at[a]);
      }
    }
  }
  EXPECT_GT(cutPts, 0u);
  ExpectMovesClear(d.elts, PartDistance{&net});
  for (int a = 0; a < 6; ++a) EXPECT_NEAR(p.box[a], box[a], 1e-9) << a;
  if (!c.flat) ExpectAreaCovered(d.elts, outline);

  // The counts of the end block are those of the file.
  auto count = [&r](const std::string& key) {
    const std::size_t at = r.out.find(key);
    return at == std::string::npos ? -1 : std::stoi(r.out.substr(at + key.size()));
  };
  std::size_t points = 0;
  for (const PathFileElt& e : d.elts) points += e.pts.size();
  EXPECT_EQ(count("Elementary Path = "), static_cast<int>(d.elts.size())) << r.out;
  EXPECT_EQ(count("Path Point      = "), static_cast<int>(points)) << r.out;

  // Approach first, retract last, between them (for a 2D area) cutting
  // paths joined by LINE pick feeds (PICKFEED LINE), each from where the
  // cutting path before it ends to where the next one starts.
  ASSERT_GE(d.elts.size(), 3u);
  EXPECT_EQ(d.elts.front().flags[2], kApproach);
  EXPECT_EQ(d.elts.back().flags[2], kRetract);
  EXPECT_TRUE(!c.flat || d.elts.size() % 2 == 1);
  for (std::size_t k = 1; k + 1 < d.elts.size(); ++k) {
    SCOPED_TRACE(k);
    const int kind = d.elts[k].flags[2];
    if (c.flat) {
      EXPECT_EQ(kind, k % 2 == 1 ? kCut : kPickLine);
    }
  }
  ExpectMotionsJoined(d);
  ExpectReEncoded(d, bytes);
}

// PATHDUMP W keeps the CL of the run in a dump; a run with PATHDUMP R takes
// them from it, skipping the scan model, the offset and the CL stage, and
// writes the same element paths point for point (the file differs in its
// creation time at most).
TEST(KorvanWholeRun, PathDumpWrittenThenReadGivesTheSameElementPaths) {
  const KorvanRun w = RunKorvan(
      Example2DWith("dumpw", "KORVAN_CAL_END\n", "PATHDUMP W cl.dmp\nKORVAN_CAL_END\n"));
  ASSERT_EQ(w.exitCode, 0) << w.out;
  Decoded first;
  ASSERT_NO_FATAL_FAILURE(Decode(ReadFile(kOutput), &first));
  std::filesystem::remove(kOutput);
  ASSERT_TRUE(std::filesystem::exists("cl.dmp"));

  const KorvanRun r = RunKorvan(
      Example2DWith("dumpr", "KORVAN_CAL_END\n", "PATHDUMP R cl.dmp\nKORVAN_CAL_END\n"));
  ASSERT_EQ(r.exitCode, 0) << r.out;
  EXPECT_NE(r.out.find(" NORMAL END AT "), std::string::npos) << r.out;
  // The CL come from the dump: no CL stage ran.
  EXPECT_EQ(r.out.find("NSkvnSltBstTP"), std::string::npos) << r.out;
  Decoded second;
  ASSERT_NO_FATAL_FAILURE(Decode(ReadFile(kOutput), &second));
  ASSERT_EQ(second.elts.size(), first.elts.size());
  for (std::size_t k = 0; k < first.elts.size(); ++k) {
    SCOPED_TRACE(k);
    const PathFileElt& a = first.elts[k];
    const PathFileElt& b = second.elts[k];
    EXPECT_EQ(b.flags, a.flags);
    ASSERT_EQ(b.pts.size(), a.pts.size());
    for (std::size_t i = 0; i < a.pts.size(); ++i) {
      EXPECT_EQ(b.pts[i].pnt, a.pts[i].pnt) << i;
      EXPECT_EQ(b.pts[i].atr1, a.pts[i].atr1) << i;
      EXPECT_EQ(b.pts[i].atr2, a.pts[i].atr2) << i;
    }
  }
  EXPECT_EQ(second.path.box, first.path.box);
}

// CREMESH ON ends the run after SET S_MODEL with status 0; no path output
// file is made.
TEST(KorvanWholeRun, CreMeshEndsAfterTheScanModel) {
  std::filesystem::remove(kOutput);  // another case's run may have left one
  const KorvanRun r = RunKorvan(Example2DWith("mesh", "CREMESH OFF\n", "CREMESH ON\n"));
  EXPECT_EQ(r.exitCode, 0) << r.out;
  EXPECT_NE(r.out.find("\n### 多面体近似 終了\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find(" NORMAL END AT "), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("---> Scan Pitch"), std::string::npos) << r.out;
  EXPECT_FALSE(std::filesystem::exists(kOutput));
}

}  // namespace

namespace {

// The nearest point of the 5-axis example's cylinder face (radius 20 about
// the y axis, within 60 degrees of the top, y 0 .. 40): outside the axis
// the squared distance parts in angle and y, so each is clamped alone.
// *rim is set when the nearest point lies on the face's border.
V FootCylinder(const V& p, bool* rim) {
  using C = excase::CylinderCase;
  const double half = C::kHalfAngle * M_PI / 180;
  const double ang = std::atan2(p[0], p[2]);
  const double a = std::clamp(ang, -half, half);
  const double y = std::clamp(p[1], 0.0, C::kLength);
  *rim = a != ang || y != p[1];
  return {C::kRadius * std::sin(a), y, C::kRadius * std::cos(a)};
}

// A committed example directory run as it is: a RECT area of PITCH_TYPE NUM
// cut along x in passes evenly spread from its y0 side to its y1 side,
// 2WAY, joined by LINE pick feeds.
struct ExampleDir {
  const char* dir;
  const char* output;  // the case name
  bool five;
  int passes;                // PITCH_TYPE NUM
  double x0, x1, y0, y1;     // the area in plan
  bool cylinder;             // the cylinder case, else the example part
};

const ExampleDir kExampleDirs[] = {
    {"five_axis", "FIVE01", true, 11, excase::CylinderCase::kX0, excase::CylinderCase::kX1,
     excase::CylinderCase::kY0, excase::CylinderCase::kY1, true},
    {"pitch_num", "PNUM01", false, 15, -15, 45, 5, 25, false},
};

void CheckExampleDir(const ExampleDir& c) {
  const std::string dir = std::string("examples/") + c.dir;
  korvan_test::CopyExample(c.dir);
  std::filesystem::remove(dir + "/" + c.output);
  const KorvanRun r = RunKorvan(dir + "/param.txt");
  ASSERT_EQ(r.exitCode, 0) << r.out;
  EXPECT_NE(r.out.find(" NORMAL END AT "), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("<*Error*>"), std::string::npos) << r.out;
  const std::string bytes = ReadFile(dir + "/" + c.output);
  Decoded d;
  ASSERT_NO_FATAL_FAILURE(Decode(bytes, &d));
  EXPECT_EQ(d.path.type, c.five ? 1120 : 1100);
  EXPECT_EQ(d.file.ents.back().name, c.output);

  // Approach, the passes joined by LINE pick feeds, retract.
  ASSERT_EQ(d.elts.size(), static_cast<std::size_t>(2 * c.passes + 1));
  EXPECT_EQ(d.elts.front().flags[2], kApproach);
  EXPECT_EQ(d.elts.back().flags[2], kRetract);
  const std::vector<entenc::V3> net = excase::ExampleFaceNet();
  const double pitch = (c.y1 - c.y0) / (c.passes - 1);
  for (std::size_t k = 0; k < d.elts.size(); ++k) {
    const PathFileElt& e = d.elts[k];
    SCOPED_TRACE("element path " + std::to_string(k + 1));
    EXPECT_EQ(e.type, c.five ? 1130 : 1110);
    if (k > 0 && k + 1 < d.elts.size()) {
      EXPECT_EQ(e.flags[2], k % 2 == 1 ? kCut : kPickLine);
    }
    std::vector<double> ys;
    for (const auto& q : e.pts) {
      // The ball stays out of the surfaces; where it touches, the contact
      // lies in the area and a 5-axis posture is the surface normal there.
      bool rim = false;
      const V foot = c.cylinder ? FootCylinder(q.pnt, &rim) : FootPart(q.pnt, net, &rim);
      const V away = Sub(q.pnt, foot);
      const double gap = Norm(away);
      EXPECT_GE(gap, kBallRadius - kInside)
          << q.pnt[0] << ", " << q.pnt[1] << ", " << q.pnt[2];
      if (e.flags[2] != kCut) continue;
      EXPECT_TRUE(foot[0] >= c.x0 - kTol && foot[0] <= c.x1 + kTol && foot[1] >= c.y0 - kTol &&
                  foot[1] <= c.y1 + kTol)
          << foot[0] << ", " << foot[1];
      ys.push_back(foot[1]);
      if (c.five && !rim) {
        const double cosA = Dot(q.tdir, away) / (Norm(q.tdir) * gap);
        EXPECT_LE(std::acos(std::min(1.0, cosA)), kAngle) << q.pnt[0] << ", " << q.pnt[1];
      }
    }
    if (e.flags[2] != kCut) continue;
    // Pass k / 2 runs at its share of the width (its middle point's y; the
    // ends bend into the corners), along x one way then the other.
    const int pass = static_cast<int>(k / 2);
    std::nth_element(ys.begin(), ys.begin() + static_cast<std::ptrdiff_t>(ys.size() / 2), ys.end());
    EXPECT_NEAR(ys[ys.size() / 2], c.y0 + pass * pitch, kTol) << pass;
    EXPECT_EQ(e.pts.front().pnt[0] < e.pts.back().pnt[0], pass % 2 == 0) << pass;
  }
  if (c.cylinder) {
    ExpectMovesClear(d.elts, [](const V& q) {
      bool rim = false;
      return Norm(Sub(q, FootCylinder(q, &rim)));
    });
  } else {
    ExpectMovesClear(d.elts, PartDistance{&net});
  }
  ExpectMotionsJoined(d);
  ExpectReEncoded(d, bytes);
}

void PrintTo(const ExampleDir& c, std::ostream* os) { *os << c.dir; }

class ExampleDirRun : public ::testing::TestWithParam<ExampleDir> {};

TEST_P(ExampleDirRun, ExampleDirectoriesRunToGougeFreePaths) {
  const ExampleDir& c = GetParam();
  SCOPED_TRACE(c.dir);
  CheckExampleDir(c);
}

INSTANTIATE_TEST_SUITE_P(KorvanWholeRun, ExampleDirRun, ::testing::ValuesIn(kExampleDirs),
                         [](const ::testing::TestParamInfo<ExampleDir>& i) {
                           return TestName(i.param.dir);
                         });

}  // namespace

namespace {

// Distance from p to the pocket block: its top z = 0 over the block, the
// opening cut down to the floor; the solid parts into five boxes (under
// the floor, and the four sides round the opening).
double ToPocketBlock(const V& p) {
  const auto& b = pocket::kBlock;
  const auto& o = pocket::kOpen;
  const double lo = -1e3, top = pocket::kTop;
  const std::array<double, 6> boxes[] = {{b[0], b[1], b[2], b[3], lo, pocket::kFloor},
                                         {b[0], o[0], b[2], b[3], lo, top},
                                         {o[1], b[1], b[2], b[3], lo, top},
                                         {o[0], o[1], b[2], o[2], lo, top},
                                         {o[0], o[1], o[3], b[3], lo, top}};
  double d = std::numeric_limits<double>::infinity();
  for (const auto& x : boxes) {
    d = std::min(d, Norm(Sub(p, FootBox(p, {x[0], x[2], x[4]}, {x[1], x[3], x[5]}))));
  }
  return d;
}

// Areas on the pocket block's top: a RING round the opening (the hole of
// the region's top plane), cut 1WAY with SMOOTH pick feeds, a CLOSE area
// holding the opening with CORNER ON, and a GUIDE area whose guide crosses
// the top and the opening at a slant, so that its levels meet cells the
// guide passes through. The CL lie inside the outer loop and outside the
// island, and each pick feed joins the cuts beside it within its largest
// length in plan. The ball stays out of the block but for TOLERANCE, at
// every point and along every straight move; in the GUIDE run the levels
// climb the opening's walls at a slant onto their top edges.
struct PocketRun {
  const char* name;
  bool island;
  std::vector<entenc::V3> guide;  // empty: the area is the loops
  const char* areaType;
  const char* extra;
};
const PocketRun kPocketRuns[] = {
    {"ring", true, {}, "RING 1WAY", "PICKFEED SMOOTH 2.0 5.0\n"},
    {"corner", false, {}, "CLOSE 2WAY", "CORNER ON 1.0\n"},
    {"guide", false, {{-15.0, 0.0, pocket::kTop}, {55.0, 20.0, pocket::kTop}}, "GUIDE 2WAY", ""},
};
constexpr double kPickMax = 5.0;  // PICKFEED LINE 5.0 and SMOOTH 2.0 5.0

void CheckPocketRun(const PocketRun& c) {
  const pocket::Rect outer = pocket::kArea, island{-5, 45, -5, 25};
  std::filesystem::create_directories("pocket");
  korvan_test::WriteFile("pocket/region.fig", korvan_test::BuildFigure(pocket::Region()));
  const std::vector<std::vector<pocket::Rect>> sets =
      c.island ? std::vector<std::vector<pocket::Rect>>{{outer}, {island}}
               : std::vector<std::vector<pocket::Rect>>{{outer}};
  const std::string name = c.name;
  const korvan_test::FigModel area =
      c.guide.empty() ? pocket::LoopArea(sets) : pocket::GuideArea(c.guide, outer);
  korvan_test::WriteFile("pocket/" + name + ".fig", korvan_test::BuildFigure(area));
  korvan_test::WriteFile("pocket/" + name + ".txt",
                         pocket::Parameters(name + ".fig", c.areaType, false, c.extra));
  std::filesystem::remove("pocket/POCKET");
  const KorvanRun r = RunKorvan("pocket/" + name + ".txt");
  ASSERT_EQ(r.exitCode, 0) << r.out;
  EXPECT_NE(r.out.find(" NORMAL END AT "), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("Reset \"PICKFEED"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("ERROR"), std::string::npos) << r.out;
  const std::string bytes = ReadFile("pocket/POCKET");
  Decoded d;
  ASSERT_NO_FATAL_FAILURE(Decode(bytes, &d));

  auto loop = [](const pocket::Rect& q) {
    return polyref::Pts{
        {q[0], q[2], 0}, {q[1], q[2], 0}, {q[1], q[3], 0}, {q[0], q[3], 0}, {q[0], q[2], 0}};
  };
  const polyref::Pts out = loop(outer), in = loop(island);
  int picks = 0;
  for (std::size_t k = 0; k < d.elts.size(); ++k) {
    const PathFileElt& e = d.elts[k];
    SCOPED_TRACE("element path " + std::to_string(k + 1) + " kind " + std::to_string(e.flags[2]));
    ASSERT_FALSE(e.pts.empty());
    for (const auto& q : e.pts) {
      EXPECT_GE(ToPocketBlock(q.pnt), kBallRadius - kInside)
          << q.pnt[0] << ", " << q.pnt[1] << ", " << q.pnt[2];
      if (e.flags[2] != kCut) continue;
      const bool inOuter = polyref::Winding(q.pnt, out) != 0 || ToOutline(q.pnt, out) <= kTol;
      const bool outIsland =
          !c.island || polyref::Winding(q.pnt, in) == 0 || ToOutline(q.pnt, in) <= kTol;
      EXPECT_TRUE(inOuter && outIsland) << q.pnt[0] << ", " << q.pnt[1];
    }
    if (e.flags[2] != kPickLine) continue;
    ++picks;
    const auto& a = e.pts.front().pnt;
    const auto& b = e.pts.back().pnt;
    EXPECT_LE(std::hypot(b[0] - a[0], b[1] - a[1]), kPickMax + kTol);
    ASSERT_TRUE(k > 0 && k + 1 < d.elts.size());
    EXPECT_EQ(d.elts[k - 1].flags[2], kCut);
    EXPECT_EQ(d.elts[k + 1].flags[2], kCut);
  }
  EXPECT_GT(picks, 0);
  ExpectMovesClear(d.elts, [](const V& q) { return ToPocketBlock(q); });
  ExpectMotionsJoined(d);
  ExpectReEncoded(d, bytes);
}

void PrintTo(const PocketRun& c, std::ostream* os) { *os << c.name; }

class PocketAreaRun : public ::testing::TestWithParam<PocketRun> {};

TEST_P(PocketAreaRun, PocketAreasRunToGougeFreePaths) {
  const PocketRun& c = GetParam();
  SCOPED_TRACE(c.name);
  CheckPocketRun(c);
}

INSTANTIATE_TEST_SUITE_P(KorvanWholeRun, PocketAreaRun, ::testing::ValuesIn(kPocketRuns),
                         [](const ::testing::TestParamInfo<PocketRun>& i) {
                           return TestName(i.param.name);
                         });

}  // namespace
