// Clipping by the previous CL where centre and contact spacing part: a scan
// line over a concave fold (a wall's foot: the centres run down the wall's
// offset and along the floor's, the fold point twice with the contact of
// either face) clipped by a CL beside the fold. A scan point counts as cut
// only where its contact also lies within the reach of a ball at the
// pass's swept radius r (sqrt(r^2 + R^2) from the CL's centre line), in the
// pitch pass and in the first corner pass; on a plane the clip is the
// centre spacing's, to the bit.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "base/bm.h"
#include "machining/clmake/nskvn_clm.h"
#include "machining/trace/nskvn_trs.h"
#include "machining/trace/nskvn_trs_internal.h"
#include "projection/nsprj.h"
#include "tests/machining/support/clip_region_fixture.h"

namespace {

using V3 = std::array<double, 3>;
constexpr double kR = 3.0;  // ball radius

struct ScanPoint {
  V3 c;  // tool centre
  V3 t;  // contact
};

// The x scan line at y = 0 over a wall x = -3 (centres x = 0, from z 10
// down to 3) meeting a floor z = 0 (centres z = 3, x 0 to 10).
std::vector<ScanPoint> FoldLine() {
  std::vector<ScanPoint> p;
  for (int z = 10; z >= 3; --z) p.push_back({{0, 0, double(z)}, {-kR, 0, double(z)}});
  for (int x = 0; x <= 10; ++x) p.push_back({{double(x), 0, kR}, {double(x), 0, 0}});
  return p;
}

// The same line over a plane z = 0, x -10 to 10.
std::vector<ScanPoint> PlaneLine() {
  std::vector<ScanPoint> p;
  for (int x = -10; x <= 10; ++x) p.push_back({{double(x), 0, kR}, {double(x), 0, 0}});
  return p;
}

// A record of one scan line with one polyline and one range over all of it.
struct ScanRecord {
  std::vector<NSplbfPlyLPnt> pts;
  NSscnfScnPlyL ply{};
  NSscnfScnLin line{};
  NSkvnfUnCutRng rec{};
  explicit ScanRecord(const std::vector<ScanPoint>& p, bool contacts = true) : pts(p.size()) {
    for (std::size_t i = 0; i < p.size(); ++i) {
      std::memset(&pts[i], 0, sizeof pts[i]);
      for (int k = 0; k < 3; ++k) {
        pts[i].cpntA[k] = p[i].c[k];
        pts[i].tpntA[k] = contacts ? p[i].t[k] : p[i].c[k];
      }
    }
    ply.NPNT = static_cast<std::int32_t>(pts.size());
    ply.PNTP = pts.data();
    line.numPly = 1;
    line.plyA = &ply;
    rec.scnInf.scnDir = 1;
    rec.scnInf.pthPos = 0.0;
    rec.scnLinSP = &line;
    for (int k = 0; k < 3; ++k) rec.boxA[k] = 1.0e9, rec.boxA[3 + k] = -1.0e9;
    NSkvnfScnRng r{};
    r.rngStS = r.clpStS = End(0.0, p.front().c, 1);
    r.rngEdS = r.clpEdS = End(static_cast<double>(p.size() - 1), p.back().c, 2);
    rec.numRng = 1;
    rec.rngSP = static_cast<NSkvnfScnRng*>(BmAllocAry(1, 1, sizeof(NSkvnfScnRng)));
    rec.rngSP[0] = r;
  }
  ~ScanRecord() { BmFreeArea(rec.rngSP); }
  static NSkvnfCLPtInf End(double par, const V3& c, int type) {
    NSkvnfCLPtInf e{};
    e.type = type;
    e.clip = 1;
    e.useFlg = 1;
    e.trcIdx = -1;
    e.par = par;
    for (int k = 0; k < 3; ++k) e.pntS[k] = c[k];
    return e;
  }
};

// A straight clip CL from (x0, y0) to (x1, y1) at the height z.
struct LineCL {
  std::array<NSplbfPlyLPnt, 2> pts{};
  NSplbfEltPPts elt{};
  LineCL(double x0, double y0, double x1, double y1, double z) {
    for (int i = 0; i < 2; ++i) {
      pts[i].cpntA[0] = i == 0 ? x0 : x1;
      pts[i].cpntA[1] = i == 0 ? y0 : y1;
      pts[i].cpntA[2] = z;
    }
    elt.numPnt = 2;
    elt.pntsSP = pts.data();
    elt.typnum = 7;
  }
};

// A clip CL across the scan line: along y through (x, ., z).
struct CrossCL : LineCL {
  CrossCL(double x, double z) : LineCL(x, -5.0, x, 5.0, z) {}
};

struct Clipped {
  int n = 0;
  NSkvnfScnRng* c = nullptr;
  ~Clipped() {
    if (c != nullptr) BmFreeArea(c);
  }
};

class ContactClip : public cliptest::ClipTest {
 protected:
  void SetUp() override {
    cliptest::ClipTest::SetUp();
    NSkvnfCalCnd* cal = NSkvnxPrmSet.calCndSP;
    saved_ = *cal;
    cal->toolRad = kR;
    cal->thick = 0.0;
    ball_.tltyp = 1;  // BALL
    cal->ctTlSetSP = &ball_;
    savedDim_ = NSkvnxAreDim;
    NSkvnxAreDim = 2;        // the 3D offset
    NSkvnxClipStatus = -10;  // swept radius 1
  }
  void TearDown() override {
    *NSkvnxPrmSet.calCndSP = saved_;
    NSkvnxAreDim = savedDim_;
    cliptest::ClipTest::TearDown();
  }
  NSkvnfCalCnd saved_{};
  NSprjfCtTlSet ball_{};
  std::int32_t savedDim_ = 0;
};

struct FoldCase {
  const char* name;
  int status;       // the pass: -10 pitch (r 1), -20 first corner pass (r 1.5)
  double clX, clZ;  // the clip CL's centre line
  V3 from, to;      // the one stretch counted as cut
};

TEST_F(ContactClip, ClipAtAFoldStopsWhereTheContactLeavesTheFace) {
  const FoldCase cases[] = {
      // On the wall 0.6 above the fold: the centre spacing would also take
      // the floor out to x 0.8, where the ball at the CL never touches.
      {"CL on the wall", -10, 0.0, 3.6, {0, 0, 4.6}, {0, 0, 3}},
      // On the floor 0.6 from the fold: the wall up to z 3.8 is not cut.
      {"CL on the floor", -10, 0.6, 3.0, {0, 0, 3}, {1.6, 0, 3}},
      // The first corner pass sweeps P + CORNER by the same rule; the
      // centres alone would take the floor out to x 1.375.
      {"corner pass, CL on the wall", -20, 0.0, 3.6, {0, 0, 5.1}, {0, 0, 3}},
      // Its folds are those of the pitch: a contact 0.3 behind the CL is
      // more than a quarter of the pitch behind it, so the floor is taken
      // only about as far as its contacts reach sqrt(1.5^2 + R^2) from the
      // CL (x 0.6; the crossing is interpolated between the scan points at
      // x 0 and 1, to 27 / 35), not out to the centres' x 1.47.
      {"corner pass, CL 0.3 above the fold", -20, 0.0, 3.3, {0, 0, 4.8}, {27.0 / 35, 0, 3}},
      {"corner pass, CL on the floor", -20, 0.6, 3.0, {0, 0, 3}, {2.1, 0, 3}},
  };
  // The 2D offset's levels cross the same folds where its area borders a
  // wall: their centres stay in the area in plan, their contacts need not.
  // Its corner passes keep the centre spacing (below).
  const std::int32_t dims[] = {2, 1};
  for (const std::int32_t dim : dims) {
    NSkvnxAreDim = dim;
    for (const FoldCase& fc : cases) {
      if (dim == 1 && fc.status != -10) continue;
      SCOPED_TRACE(std::string(fc.name) + (dim == 1 ? ", 2D offset" : ", 3D offset"));
      NSkvnxClipStatus = fc.status;
      ScanRecord s(FoldLine());
      CrossCL cl(fc.clX, fc.clZ);
      Clipped out;
      ASSERT_EQ(NSkvnClpRngCL(&cl.elt, &s.rec, 0, &out.n, &out.c), 0);
      ASSERT_EQ(out.n, 1);
      const NSkvnfScnRng& r = out.c[0];
      for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(r.clpStS.pntS[k], fc.from[k], 1e-6) << k;
        EXPECT_NEAR(r.clpEdS.pntS[k], fc.to[k], 1e-6) << k;
      }
      EXPECT_EQ(r.clpStS.type, 1);
      EXPECT_EQ(r.clpEdS.type, 2);
      EXPECT_EQ(r.clpStS.clipCLNo, 7);
      EXPECT_NEAR(r.rngStS.par, r.clpStS.par, 1e-12);
      EXPECT_NEAR(r.rngEdS.par, r.clpEdS.par, 1e-12);
    }
  }
}

TEST_F(ContactClip, OnAPlaneTheClipIsTheCentreSpacings) {
  // With contacts under the centres and with none, the clip ranges are the
  // same to the bit: x -1 to 1.
  ScanRecord withContacts(PlaneLine()), without(PlaneLine(), false);
  CrossCL cl(0.0, kR);
  Clipped a, b;
  ASSERT_EQ(NSkvnClpRngCL(&cl.elt, &withContacts.rec, 0, &a.n, &a.c), 0);
  ASSERT_EQ(NSkvnClpRngCL(&cl.elt, &without.rec, 0, &b.n, &b.c), 0);
  ASSERT_EQ(a.n, 1);
  ASSERT_EQ(b.n, 1);
  EXPECT_NEAR(a.c[0].clpStS.pntS[0], -1.0, 1e-9);
  EXPECT_NEAR(a.c[0].clpEdS.pntS[0], 1.0, 1e-9);
  EXPECT_EQ(std::memcmp(&a.c[0], &b.c[0], sizeof a.c[0]), 0);
}

TEST_F(ContactClip, CentreSpacingRulesWhereTheContactSaysNothingOfThePitch) {
  // The CL on the wall 0.5 above the fold: the floor is taken by the centres
  // alone, out to sqrt(r^2 - 0.25) for the pass's swept radius r.
  struct Case {
    const char* name;
    int tool, dim, status;
    double r;
  };
  const Case cases[] = {
      // A flat end's contacts say nothing of a ball's reach.
      {"flat end", 3, 2, -10, 1.0},
      // The 2D offset's corner passes keep the centre spacing.
      {"2D offset, corner pass", 1, 1, -20, 1.5},
      // The 2D offset's half-pitch pass keeps it too (the 3D one: below).
      {"2D offset, half-pitch pass", 1, 1, -40, 0.5},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    ball_.tltyp = static_cast<std::uint8_t>(k.tool);
    NSkvnxAreDim = k.dim;
    NSkvnxClipStatus = k.status;
    ScanRecord s(FoldLine());
    CrossCL cl(0.0, 3.5);
    Clipped out;
    ASSERT_EQ(NSkvnClpRngCL(&cl.elt, &s.rec, 0, &out.n, &out.c), 0);
    double far = 0.0;
    for (int i = 0; i < out.n; ++i) far = std::fmax(far, out.c[i].clpEdS.pntS[0]);
    EXPECT_NEAR(far, std::sqrt(k.r * k.r - 0.25), 1e-6);
  }
}

TEST_F(ContactClip, TheHalfPitchClipCutsOnlyWhatTheBallAtTheCLLeavesWithinTheAllowance) {
  // The 3D half-pitch pass (swept radius p / 2 = 0.5) keeps what lies
  // farther than the pitch's allowance sqrt(R^2 + p^2 / 4) - R and
  // TOLERANCE (0.0414 + 0.01) from the ball at every CL: a scan point is
  // cut where its contact lies within sqrt(0.25 + R^2) + TOLERANCE of the
  // CL's centre line. A CL just above the fold on the wall's offset is
  // within 0.5 of the floor's centres out to x 0.49, but its ball leaves
  // more than 0.1 on the floor there: none of the floor is cut. Likewise a
  // CL on the floor beside the fold leaves the wall above the fold uncut.
  struct Case {
    const char* name;
    std::vector<ScanPoint> line;
    double clX, clZ;
    V3 from, to;  // the one stretch counted as cut
  };
  const Case cases[] = {
      {"CL on the wall 0.1 above the fold", FoldLine(), 0.0, 3.1, {0, 0, 3.6}, {0, 0, 3}},
      {"CL on the floor 0.1 from the fold", FoldLine(), 0.1, 3.0, {0, 0, 3}, {0.6, 0, 3}},
      // On a plane the contacts are R under the centres: the centre spacing
      // rules, as it takes less than the contacts allow.
      {"on a plane", PlaneLine(), 0.0, 3.0, {-0.5, 0, 3}, {0.5, 0, 3}},
  };
  NSkvnxClipStatus = -40;
  NSkvnxPrmSet.calCndSP->tol = 0.01;
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    ScanRecord s(k.line);
    CrossCL cl(k.clX, k.clZ);
    Clipped out;
    ASSERT_EQ(NSkvnClpRngCL(&cl.elt, &s.rec, 0, &out.n, &out.c), 0);
    ASSERT_EQ(out.n, 1);
    for (int a = 0; a < 3; ++a) {
      EXPECT_NEAR(out.c[0].clpStS.pntS[a], k.from[a], 1e-6) << a;
      EXPECT_NEAR(out.c[0].clpEdS.pntS[a], k.to[a], 1e-6) << a;
    }
  }
}

// The x scan line at y = 0 over a floor z = 0 (x <= 0) meeting a ramp
// z = x tan(a) (x >= 0): the centres run along the floor's offset to the
// centres' fold F, where the ball touches both faces (F twice, with the
// contact of either face), then up the ramp's offset. Contacts 0.25 apart
// in x on either face.
std::vector<ScanPoint> RampLine(double deg) {
  const double a = deg * std::acos(-1.0) / 180.0, sn = std::sin(a), cs = std::cos(a);
  const double fx = -kR * (1.0 - cs) / sn;  // F's x
  std::vector<ScanPoint> p;
  for (double x = -5.0; x < fx - 1e-9; x += 0.25) p.push_back({{x, 0, kR}, {x, 0, 0}});
  p.push_back({{fx, 0, kR}, {fx, 0, 0}});
  const double t0 = fx + kR * sn;  // the ramp's contact at F
  for (double t = t0; t <= 6.0; t += 0.25)
    p.push_back({{t - kR * sn, 0, t * sn / cs + kR * cs}, {t, 0, t * sn / cs}});
  return p;
}

TEST_F(ContactClip, AcrossAFoldTheTwoBallsLeaveWhatThePitchLeavesOnAPlane) {
  // The CL on the floor a before the centres' fold F, its ball a pitch
  // (1) from the next along the faces. Beyond F the ramp's contacts lie
  // farther from the CL than its centres: the ball at F touches the ramp
  // R sin(a) ahead of its floor contact. The ramp is taken only as far as
  // a ball there, with the CL's, leaves on the ramp no more than two
  // passes a pitch apart leave midway on a plane: where the ramp's contact
  // at F lies within sqrt(R^2 + 1/4) of both, i.e. half a pitch up the
  // ramp's offset from F (the centres alone would take 0.72 of it at
  // 26.6 degrees). A CL on F itself leaves nothing there: the centres
  // rule. The floor is the centres' on either side.
  struct Case {
    const char* name;
    double deg, a;  // the ramp's angle, the CL's distance before F
    double up;      // how far up the ramp's offset from F the cut stretch ends
    double slack;
  };
  const Case cases[] = {
      {"26.6 degrees, CL 0.29 before the fold", std::atan(0.5) * 180.0 / std::acos(-1.0), 0.2875,
       0.5, 1e-6},
      {"15 degrees, CL 0.4 before the fold", 15.0, 0.4, 0.5, 1e-6},
      {"26.6 degrees, CL on the fold", std::atan(0.5) * 180.0 / std::acos(-1.0), 0.0, 1.0, 1e-6},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    const double a = k.deg * std::acos(-1.0) / 180.0;
    const double fx = -kR * (1.0 - std::cos(a)) / std::sin(a);
    ScanRecord s(RampLine(k.deg));
    CrossCL cl(fx - k.a, kR);
    Clipped out;
    ASSERT_EQ(NSkvnClpRngCL(&cl.elt, &s.rec, 0, &out.n, &out.c), 0);
    ASSERT_EQ(out.n, 1);
    const NSkvnfScnRng& r = out.c[0];
    EXPECT_NEAR(r.clpStS.pntS[0], fx - k.a - 1.0, 1e-6);
    const double* e = r.clpEdS.pntS;
    const double up = std::hypot(e[0] - fx, e[2] - kR);
    if (k.a == 0.0) {
      EXPECT_NEAR(std::hypot(e[0] - cl.pts[0].cpntA[0], e[2] - kR), k.up, k.slack);
    } else {
      EXPECT_NEAR(up, k.up, k.slack);
    }
  }
}


// The record's one range narrowed to parameters p0 .. p1 of its line, as an
// earlier clip leaves it: the line's points beyond stay in its polyline.
void NarrowTo(ScanRecord* s, const std::vector<ScanPoint>& p, double p0, double p1) {
  auto at = [&](double par) {
    const std::size_t i = std::min(static_cast<std::size_t>(par), p.size() - 2);
    const double t = par - static_cast<double>(i);
    V3 c{};
    for (int k = 0; k < 3; ++k) c[k] = p[i].c[k] + t * (p[i + 1].c[k] - p[i].c[k]);
    return c;
  };
  NSkvnfScnRng& r = s->rec.rngSP[0];
  r.rngStS = r.clpStS = ScanRecord::End(p0, at(p0), 1);
  r.rngEdS = r.clpEdS = ScanRecord::End(p1, at(p1), 2);
}

TEST_F(ContactClip, AFoldTheLineWasCutBackPastStillStopsTheClip) {
  // The 26.6 degree ramp and the CL on the floor 0.29 before the centres'
  // fold F, as in the table above, where an earlier clip (the CL's first
  // corner pass) has cut the line back past F: the range left starts on the
  // ramp's offset, or (the line run the other way) ends on it, and F and the
  // CL's point lie beside it. The two balls must still leave no more than the
  // pitch leaves on the ramp beyond F: the stretch taken ends half a pitch
  // up the ramp's offset from F, as over the whole line, where the centres
  // alone would take 0.72 of it.
  struct Case {
    const char* name;
    bool reversed;  // the line runs from the ramp down to the floor
    double from;    // how far up the ramp's offset from F the range starts
  };
  const Case cases[] = {
      {"range from F's ramp point", false, 0.0},
      {"range from 0.2 up the ramp", false, 0.2},
      {"line run the other way, range to F's ramp point", true, 0.0},
      {"line run the other way, range to 0.3 up the ramp", true, 0.3},
  };
  const double deg = std::atan(0.5) * 180.0 / std::acos(-1.0);
  const double a = std::atan(0.5), cs = std::cos(a);
  const double fx = -kR * (1.0 - cs) / std::sin(a);
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    std::vector<ScanPoint> line = RampLine(deg);
    // F's ramp point: the first whose contact leaves the floor.
    std::size_t f = 0;
    while (line[f].t[2] == 0.0) ++f;
    // The ramp's centres lie 0.25 / cos(a) apart along its offset.
    double par = static_cast<double>(f) + k.from * cs / 0.25;
    const double last = static_cast<double>(line.size() - 1);
    if (k.reversed) {
      line = std::vector<ScanPoint>(line.rbegin(), line.rend());
      par = last - par;
    }
    ScanRecord s(line);
    if (k.reversed) {
      NarrowTo(&s, line, 0.0, par);
    } else {
      NarrowTo(&s, line, par, last);
    }
    CrossCL cl(fx - 0.2875, kR);
    Clipped out;
    ASSERT_EQ(NSkvnClpRngCL(&cl.elt, &s.rec, 0, &out.n, &out.c), 0);
    ASSERT_EQ(out.n, 1);
    const NSkvnfScnRng& r = out.c[0];
    const double* far = k.reversed ? r.clpStS.pntS : r.clpEdS.pntS;
    const double* near = k.reversed ? r.clpEdS.pntS : r.clpStS.pntS;
    EXPECT_NEAR(std::hypot(far[0] - fx, far[2] - kR), 0.5, 1e-6);
    EXPECT_NEAR(std::hypot(near[0] - fx, near[2] - kR), k.from, 1e-6);
  }
}

TEST_F(ContactClip, ACLBesideTheFoldCountsItFromTheFaceItRestsOn) {
  // The x scan line at y = 0 over a wall standing straight up that meets
  // it at 45 degrees in plan (centres' fold along x = y, the wall on the
  // side x < y) and a floor z = 0: the centres run down the wall's offset
  // at x = 0 to the fold, then along the floor. The clip CL rests on the
  // floor beside the line, its end 0.07 from the fold: its place on the
  // line is the fold itself, where the line holds two points at one
  // centre, one with either face's contact. It is on the floor's: the
  // wall is taken only up to where the ball there and the CL's leave no
  // more than the pitch leaves on a plane, half a pitch up from the fold
  // (the centres alone would take it up to z 3.93), whichever way the
  // line runs.
  const double h = kR * std::sqrt(0.5);
  std::vector<ScanPoint> line;
  for (int z = 10; z >= 3; --z) line.push_back({{0, 0, double(z)}, {-h, h, double(z)}});
  for (int x = 0; x <= 10; ++x) line.push_back({{double(x), 0, kR}, {double(x), 0, 0}});
  for (const bool reversed : {false, true}) {
    SCOPED_TRACE(reversed ? "floor first" : "wall first");
    ScanRecord s(reversed ? std::vector<ScanPoint>(line.rbegin(), line.rend()) : line);
    LineCL cl(-2.2, -2.3, -0.2, -0.3, kR);
    Clipped out;
    ASSERT_EQ(NSkvnClpRngCL(&cl.elt, &s.rec, 0, &out.n, &out.c), 0);
    ASSERT_EQ(out.n, 1);
    const double* top = reversed ? out.c[0].clpEdS.pntS : out.c[0].clpStS.pntS;
    EXPECT_NEAR(top[0], 0.0, 1e-9);
    EXPECT_NEAR(top[2], kR + 0.5, 1e-6);
  }
}

TEST_F(ContactClip, ARunAlongTheClipCLKeepsTheCentreSpacingPastAFold) {
  // A CL along the scan line, 0.7 beside it at the floor's centre height,
  // over the floor and the 26.6 degree ramp: the run's contacts beyond the
  // fold lie beside the CL's ball, not between two passes, and the centres
  // alone take the line out to where the ramp's centres rise
  // sqrt(1 - 0.7^2) above the CL.
  const double deg = std::atan(0.5) * 180.0 / std::acos(-1.0);
  ScanRecord s(RampLine(deg));
  LineCL cl(-6.0, 0.7, 8.0, 0.7, kR);
  Clipped out;
  ASSERT_EQ(NSkvnClpRngCL(&cl.elt, &s.rec, 0, &out.n, &out.c), 0);
  ASSERT_EQ(out.n, 1);
  EXPECT_NEAR(out.c[0].clpStS.pntS[0], -5.0, 1e-9);
  EXPECT_NEAR(out.c[0].clpEdS.pntS[2], kR + std::sqrt(1.0 - 0.49), 1e-6);
}

}  // namespace
