// The repair of the trace lines of a level: its refusals, and a run over a
// closed line whose steps all leave one cell or run along a scan line (so
// that no step asks for a mesh correction): the meshes and folded flags of
// every point are those of its incoming segment, and no range end keeps
// the link the repair made.
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "base/bm.h"
#include "machining/trace/nskvn_trs_internal.h"
#include "tests/machining/support/polygon_reference.h"
#include "tests/machining/trace/trace_grid_fixture.h"
#include "tests/machining/support/trace_walk_fixture.h"
#include "tests/machining/support/ucr_scan_fixture.h"
#include "tests/support/dbg_path_reader.h"
#include "tests/support/snap_capture.h"
#include "run/nskvn_run.h"

namespace {

using Lines2 = std::vector<std::vector<std::array<double, 2>>>;

// Segments of the closed lines that cross a segment of the same or another
// line (plain intersection over all pairs; neighbours and the closing point
// of a line left out).
int Crossings(const Lines2& lines) {
  int crossings = 0;
  for (std::size_t a = 0; a < lines.size(); ++a) {
    for (std::size_t b = a; b < lines.size(); ++b) {
      const auto& la = lines[a];
      const auto& lb = lines[b];
      for (std::size_t i = 0; i + 1 < la.size(); ++i) {
        for (std::size_t j = a == b ? i + 2 : 0; j + 1 < lb.size(); ++j) {
          if (a == b && i == 0 && j + 2 == lb.size()) continue;  // the closing point
          crossings += polyref::Crosses(la[i].data(), la[i + 1].data(), lb[j].data(), lb[j + 1].data());
        }
      }
    }
  }
  return crossings;
}

// Twice the signed area of a closed line (shoelace): negative clockwise.
double Shoelace2(const std::vector<std::array<double, 2>>& v) {
  double a = 0.0;
  for (std::size_t i = 0; i + 1 < v.size(); ++i) a += v[i][0] * v[i + 1][1] - v[i + 1][0] * v[i][1];
  return a;
}

class TraceRepairTest : public trstest::GridTest {
 protected:
  void TearDown() override {
    FreeHeapLine(&line_);
    FreeLines();
    model_.reset();
    GridTest::TearDown();
  }
  // A closed rectangle on x lines 2 and 4: (2.5, 2) to (4.5, 2) along line
  // 2, up to (4.5, 4), back along line 4 to (2.5, 4), down to the start;
  // its corners are the ends of one range on each line.
  NSkvnfCLData* Rectangle() {
    ClearRanges();
    Add(0, 2, 2.5, 4.5, 2, 2);
    Add(0, 4, 2.5, 4.5, 2, 2);
    NSkvnfScnRng& lo = Line(0, 2)->rngSP[0];
    NSkvnfScnRng& hi = Line(0, 4)->rngSP[0];
    for (NSkvnfCLPtInf* e : {&lo.clpStS, &lo.clpEdS, &hi.clpStS, &hi.clpEdS}) {
      e->trcFlg = 1;
      e->lin = 6;
    }
    line_ = HeapLine({PointAt(0, 2, lo.clpStS), PointAt(0, 2, lo.clpEdS), PointAt(0, 4, hi.clpEdS),
                      PointAt(0, 4, hi.clpStS), PointAt(0, 2, lo.clpStS)},
                     1, 6);
    return &line_;
  }
  // A new region of n x n lines holding the shape's ranges (with a flat
  // scan model when asked), walked until no line is left: the lines
  // chained in walk order into first_ (num_ lines, before_ points).
  void Walk(int n, const walktest::Shape& shape, bool model = false) {
    scn_ = NSscnfCtPnSet{{0.0, 0.0}, 1.0, {n, n}};
    ASSERT_EQ(NSkvnFreUcr00(ucr_), 0);
    ucr_ = nullptr;
    const std::int32_t nos[2] = {0, n - 1};
    ASSERT_EQ(NSkvnMakUcr00(1, nos, nos, &ucr_), 0);
    walktest::LayShape(ucr_, n, shape);
    if (model) {
      // A flat scan model: one polyline per line through the grid points
      // (parameter k at coordinate k), touch points one below; the range
      // ends carry their parameter on it.
      ucrtest::ScanSets::Lines lines[2];
      for (int d = 0; d < 2; ++d) {
        for (int j = 0; j < n; ++j) {
          std::vector<ucrtest::P3> cs;
          for (int k = 0; k < n; ++k)
            cs.push_back(d == 0 ? ucrtest::P3{double(k), double(j), 0.0}
                                : ucrtest::P3{double(j), double(k), 0.0});
          lines[d].push_back({ucrtest::Along(cs, 1.0)});
        }
      }
      model_.reset();  // its end clears the run's scan sets
      model_ = std::make_unique<ucrtest::ScanSets>(lines[0], lines[1]);
      for (int d = 0; d < 2; ++d) {
        for (int j = 0; j < n; ++j) {
          NSkvnfUnCutRng* l = Line(d, j);
          l->scnLinSP = &NSkvnxScnSetA[d]->scnLinA[j];
          for (int r = 0; r < l->numRng; ++r) {
            NSkvnfScnRng& g = l->rngSP[r];
            for (NSkvnfCLPtInf* e : {&g.clpStS, &g.clpEdS, &g.rngStS, &g.rngEdS}) e->par = e->clippar;
          }
        }
      }
    }
    FreeLines();
    NSkvnfCLData* last = nullptr;
    for (int k = 1; k < 200; ++k) {
      NSkvnxCLNo = k;
      NSkvnfCLData* trs = nullptr;
      char more = 0;
      ASSERT_EQ(NSkvnTrsScnPT(k, 0.0, 0.0, 0.0, ucr_, nullptr, nullptr, &more, &trs, nullptr), 0);
      if (trs == nullptr) break;
      trs->preSP = last;
      if (last != nullptr) last->nxtSP = trs;
      if (first_ == nullptr) first_ = trs;
      last = trs;
      ++num_;
      before_ += trs->numclp;
    }
  }
  void FreeLines() {
    for (NSkvnfCLData* t = first_; t != nullptr;) {
      NSkvnfCLData* nx = t->nxtSP;
      NSkvnFreTrsLn(t);
      t = nx;
    }
    first_ = nullptr;
    num_ = before_ = 0;
  }
  // The XY points of every line in chain order.
  Lines2 Lines() const {
    Lines2 out;
    for (const NSkvnfCLData* t = first_; t != nullptr; t = t->nxtSP) {
      out.emplace_back();
      for (const NSkvnfCLPoint* p = t->clPntSP; p != nullptr; p = p->nxtSP)
        out.back().push_back({p->clptS.pntS[0], p->clptS.pntS[1]});
    }
    return out;
  }
  NSkvnfCLData line_{};
  NSkvnfCLData* first_ = nullptr;
  int num_ = 0, before_ = 0;
  std::unique_ptr<ucrtest::ScanSets> model_;
};

TEST_F(TraceRepairTest, Refusals) {
  NSkvnfCLData* t = Rectangle();
  int num = 1;
  NSkvnfCLData* first = t;
  int zero = 0;
  NSplbfPthPts pth{};
  NSkvnfCLInfHed inf{};
  const int bond = NSkvnxBondHold;
  struct Case {
    const char* name;
    int mode;
    bool path, info, region, bondHold;
    int* numP;
    int st;
  } cases[] = {
      {"an unknown run mode", 2, true, true, true, false, &num, -1},
      {"no region", 1, true, true, false, false, &num, -2},
      {"no line", 1, true, true, true, false, &zero, -2},
      {"run mode 0 without a boundary path", 0, false, true, true, false, &num, -3},
      {"run mode 0 without a CL info list", 0, true, false, true, false, &num, -4},
      {"BOND_HOLD without its list", 1, true, true, true, true, &num, -5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NSkvnxBondHold = c.bondHold ? 1 : 0;
    testing::internal::CaptureStdout();
    EXPECT_EQ(NSkvnRepTrsLN(c.mode, c.path ? &pth : nullptr, c.info ? &inf : nullptr,
                            c.region ? ucr_ : nullptr, nullptr, c.numP, &first),
              c.st);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "\n[NSkvnRepTrsLN ERROR(" + std::to_string(c.st) + ")] Input Parameter\n");
  }
  NSkvnxBondHold = bond;
  EXPECT_EQ(first, t);
  EXPECT_EQ(t->numclp, 5);
}

TEST_F(TraceRepairTest, LineWithoutCellStepsKeepsItsShapeAndLosesItsLinks) {
  NSkvnfCLData* t = Rectangle();
  const int bond = NSkvnxBondHold;
  NSkvnxBondHold = 0;
  int num = 1;
  NSkvnfCLData* first = t;
  ASSERT_EQ(NSkvnRepTrsLN(1, nullptr, nullptr, ucr_, nullptr, &num, &first), 0);
  NSkvnxBondHold = bond;
  ASSERT_EQ(num, 1);
  ASSERT_EQ(first, t);
  ASSERT_EQ(t->numclp, 5);
  const double want[5][2] = {{2.5, 2}, {4.5, 2}, {4.5, 4}, {2.5, 4}, {2.5, 2}};
  int i = 0;
  for (const NSkvnfCLPoint* p = t->clPntSP; p != nullptr; p = p->nxtSP, ++i) {
    SCOPED_TRACE(i);
    EXPECT_DOUBLE_EQ(p->clptS.pntS[0], want[i][0]);
    EXPECT_DOUBLE_EQ(p->clptS.pntS[1], want[i][1]);
    if (p->preSP == nullptr) continue;
    // The mesh of the incoming segment, worked out again here, with the
    // union of its side flags in the first side.
    NSkvnfCLPoint a = *p->preSP, b = *p;
    NSkvnfSrhMesh m{};
    ASSERT_GE(NSkvnSetMshSA(1, &a, &b, ucr_, NSkvnxKoshiTol, &m), 0);
    std::uint8_t u = 0;
    for (int k = 0; k < 4; ++k) {
      EXPECT_EQ(p->meshA[k].pthNo, m.scnInfA[k].pthNo) << k;
      u |= m.scnInfA[k].mltFlg;
    }
    EXPECT_EQ(p->meshA[0].mltFlg, u);
  }
  for (int no : {2, 4}) {
    const NSkvnfScnRng& r = Line(0, no)->rngSP[0];
    EXPECT_EQ(r.clpStS.trsPntSP, nullptr);
    EXPECT_EQ(r.clpEdS.trsPntSP, nullptr);
  }
}

// A traced repair call is counted and dumps its lines into
// "./path/REP<n>PTH", and after each step whose switch is set into the
// step's file (read back by the independent reader); NSkvnRepTrsLN_DBGNO
// picks the one call that dumps. Untraced, nothing is counted or written.
class RepairDumpTest : public korvan_test::SnapCapture<TraceRepairTest> {
 protected:
  void TearDown() override {
    for (const char* v : {"NSkvnRepTrsLN_DBGNO", "NSkvnRepTrsLN_SNAP04", "NSkvnRepTrsLN_SNAP06"})
      unsetenv(v);
    NSkvnxDbg.repTrsCnt = 0;
    TraceRepairTest::TearDown();
  }
};

TEST_F(RepairDumpTest, DumpsFollowTheTraceTheCountAndTheSwitches) {
  ASSERT_EQ(::mkdir("path", 0755), 0);
  struct Case {
    const char* name;
    bool traced;
    const char* dbgNo;               // NSkvnRepTrsLN_DBGNO, or null
    std::vector<std::string> files;  // written by this call
  };
  // One call per case, numbered 1, 2, 3 while traced.
  const Case cases[] = {
      {"untraced", false, nullptr, {}},
      {"first traced call", true, nullptr, {"REP0001PTH", "REP0001CRS", "REP0001DIR1"}},
      {"second call, another picked", true, "1", {}},
      {"third call picked", true, "3", {"REP0003PTH", "REP0003CRS", "REP0003DIR1"}},
  };
  setenv("NSkvnRepTrsLN_SNAP04", "1", 1);
  setenv("NSkvnRepTrsLN_SNAP06", "1", 1);
  const int bond = NSkvnxBondHold;
  NSkvnxBondHold = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all("path");
    std::filesystem::create_directory("path");
    if (c.dbgNo != nullptr) setenv("NSkvnRepTrsLN_DBGNO", c.dbgNo, 1);
    NSkvnfCLData* t = Rectangle();
    int num = 1;
    NSkvnfCLData* first = t;
    Start(c.traced ? "MODE TRACE\nENTRY NSkvnRepTrsLN" : "MODE TRACE\nENTRY NSkvnNothing");
    testing::internal::CaptureStdout();
    const int st = NSkvnRepTrsLN(1, nullptr, nullptr, ucr_, nullptr, &num, &first);
    testing::internal::GetCapturedStdout();
    const std::string out = Stop();
    unsetenv("NSkvnRepTrsLN_DBGNO");
    ASSERT_EQ(st, 0);
    std::vector<std::string> got;
    for (const auto& e : std::filesystem::directory_iterator("path"))
      got.push_back(e.path().filename().string());
    std::sort(got.begin(), got.end());
    std::vector<std::string> want = c.files;
    std::sort(want.begin(), want.end());
    EXPECT_EQ(got, want);
    for (const std::string& f : c.files) {
      const korvan_test::DbgPathFile d = korvan_test::ReadDbgPathFile("path/" + f);
      ASSERT_EQ(d.error, "") << f;
      ASSERT_EQ(d.paths.size(), 1u) << f;
      EXPECT_EQ(d.paths[0].points.size(), 5u) << f;  // the rectangle, closed
    }
    EXPECT_EQ(Has(out, "REPST "), !c.files.empty());
    FreeHeapLine(&line_);
  }
  EXPECT_EQ(NSkvnxDbg.repTrsCnt, 3);
  NSkvnxBondHold = bond;
}

// The lines the walk makes over concentric rings and over a pocket with
// two islands, repaired as one level: every line stays closed, no segment
// of any line crosses another (plain intersection over all pairs), and the
// count of points does not fall.
TEST_F(TraceRepairTest, WalkedLevelsStayFreeOfCrossings) {
  struct Case {
    const char* name;
    int n;
    walktest::Shape shape;
  } cases[] = {
      {"five rings", 24, walktest::Rings(24, 5)},
      {"a pocket with two islands", 20,
       {{2.5, 2.5, 17.5, 17.5}, {5.5, 5.5, 8.5, 14.5}, {11.5, 5.5, 14.5, 14.5}}},
  };
  const double pitch2 = NSkvnxScnPth2;
  const int bond = NSkvnxBondHold;
  NSkvnxScnPth2 = 1.0;
  NSkvnxBondHold = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Walk(c.n, c.shape);
    int num = num_;
    const int before = before_;
    ASSERT_GT(num, 1);
    ASSERT_EQ(NSkvnRepTrsLN(1, nullptr, nullptr, ucr_, nullptr, &num, &first_), 0);
    for (NSkvnfCLData* t = first_; t != nullptr; t = t->nxtSP) EXPECT_EQ(t->clsflg, 1);
    const auto lines = Lines();
    int after = 0;
    for (const auto& v : lines) after += static_cast<int>(v.size());
    EXPECT_EQ(static_cast<int>(lines.size()), num);
    EXPECT_GE(after, before);
    EXPECT_EQ(Crossings(lines), 0);
  }
  NSkvnxScnPth2 = pitch2;
  NSkvnxBondHold = bond;
}

// What the run-mode-0 join takes beside the walked lines: one boundary
// shape (the CL that clipped every range end), its path header and its CL
// information, with the scan pitch and BOND_HOLD the walks here assume;
// all given back when it goes.
struct ModeZeroJoin {
  double pitch2 = NSkvnxScnPth2;
  int bond = NSkvnxBondHold;
  NSplbfEltPPts boundary{};
  NSplbfPthPts pth{};
  NSkvnfCLInfHed* inf = nullptr;
  ModeZeroJoin() {
    NSkvnxScnPth2 = 1.0;
    NSkvnxBondHold = 0;
    boundary.pntdir = 1;
    boundary.islflg = 1;
    boundary.typnum = 1;
    pth.numEltPPts = 1;
    pth.eltPPtsSP = &boundary;
  }
  ModeZeroJoin(const ModeZeroJoin&) = delete;
  ModeZeroJoin& operator=(const ModeZeroJoin&) = delete;
  ~ModeZeroJoin() {
    if (inf != nullptr) {
      BmFreeArea(inf->clInfA);
      BmFreeArea(inf);
    }
    NSkvnxScnPth2 = pitch2;
    NSkvnxBondHold = bond;
  }
  int MakeInfo() { return NSkvnMkCLInfo(&inf, 1, NSkvncCLPitch, nullptr, &boundary); }
};

// The walk's lines of one level through the repair, in run mode 1 and in
// run mode 0 with the boundary path the trace CL hands over (its first
// element an island, points in direction 1) and a CL info list holding the
// CL that clipped every range end. Both give base island and base side 1,
// so every line keeps the region on its right where it runs around the
// region and on its left where it runs around an island: both ways the
// line runs clockwise (negative shoelace area). No line crosses another or
// itself, every clipped range end lies on a point of the line that traced
// it, and in run mode 0 closed lines that meet are joined (the area is not
// a RING, so the judgement keeps none apart), lines that do not meet stay
// apart.
TEST_F(TraceRepairTest, RepairedLinesRunClockwiseThroughEveryClippedEnd) {
  struct Case {
    const char* name;
    int runMode;
    int n;
    walktest::Shape shape;
    int lines;  // after the repair
  } cases[] = {
      {"square pocket", 1, 12, {{1.5, 1.5, 9.5, 9.5}}, 1},
      {"ring around an island", 1, 14, {{1.5, 1.5, 11.5, 11.5}, {4.5, 4.5, 8.5, 8.5}}, 2},
      {"five rings", 1, 24, walktest::Rings(24, 5), 10},
      {"ring around an island, run mode 0", 0, 14,
       {{1.5, 1.5, 11.5, 11.5}, {4.5, 4.5, 8.5, 8.5}}, 2},
      {"an island splits the pocket in two", 0, 14,
       {{1.5, 1.5, 11.5, 11.5}, {5.5, 1.5, 7.5, 11.5}}, 2},
      {"an island leaves a bridge", 0, 14, {{1.5, 1.5, 11.5, 11.5}, {5.5, 2.5, 7.5, 11.5}}, 1},
      {"two pockets touching at a corner", 0, 14,
       {{1.5, 1.5, 6.5, 6.5}, {6.5, 6.5, 11.5, 11.5}}, 1},
  };
  ModeZeroJoin join;
  ASSERT_EQ(join.MakeInfo(), 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Walk(c.n, c.shape, true);
    int num = num_;
    ASSERT_EQ(NSkvnRepTrsLN(c.runMode, c.runMode == 0 ? &join.pth : nullptr,
                            c.runMode == 0 ? join.inf : nullptr, ucr_, nullptr, &num, &first_),
              0);
    EXPECT_EQ(num, c.lines);
    const Lines2 lines = Lines();
    ASSERT_EQ(static_cast<int>(lines.size()), num);
    int k = 0;
    for (const NSkvnfCLData* t = first_; t != nullptr; t = t->nxtSP, ++k) {
      SCOPED_TRACE("line " + std::to_string(t->clno));
      EXPECT_EQ(t->clsflg, 1);
      ASSERT_GE(lines[k].size(), 4u);
      EXPECT_EQ(lines[k].front(), lines[k].back());
      EXPECT_LT(Shoelace2(lines[k]), 0.0);
    }
    EXPECT_EQ(Crossings(lines), 0);
    // Every end the shape's edges cut lies on a point of its line.
    for (int fam = 0; fam < 2; ++fam) {
      for (int no = 0; no < c.n; ++no) {
        const NSkvnfUnCutRng* l = Line(fam, no);
        for (int r = 0; r < l->numRng; ++r) {
          for (const NSkvnfCLPtInf* e : {&l->rngSP[r].clpStS, &l->rngSP[r].clpEdS}) {
            if (e->clip != 2) continue;
            SCOPED_TRACE("end " + std::to_string(e->pntS[0]) + "," + std::to_string(e->pntS[1]));
            const NSkvnfCLData* on = nullptr;
            for (const NSkvnfCLData* t = first_; t != nullptr && on == nullptr; t = t->nxtSP) {
              for (const NSkvnfCLPoint* p = t->clPntSP; p != nullptr; p = p->nxtSP) {
                if (std::hypot(p->clptS.pntS[0] - e->pntS[0], p->clptS.pntS[1] - e->pntS[1]) < 1e-9)
                  on = t;
              }
            }
            ASSERT_NE(on, nullptr);
            EXPECT_EQ(e->lin, on->clno);
          }
        }
      }
    }
  }
}

// A closed line may carry points that sit on no range end: the mesh and
// correction points put in where a walk's line is joined to the area's
// boundary. Such a point in the later of two closed lines that meet (two
// pockets touching at a corner) must not stop their joining: in run mode 0
// they become one line, and every point of it, the mesh point too, carries
// the line's number.
TEST_F(TraceRepairTest, PointOnNoRangeEndCarriesItsLinesNumberIntoTheJoin) {
  ModeZeroJoin join;
  ASSERT_EQ(join.MakeInfo(), 0);
  Walk(14, {{1.5, 1.5, 6.5, 6.5}, {6.5, 6.5, 11.5, 11.5}}, true);
  ASSERT_EQ(num_, 2);
  // A mesh point halfway along the second step of the later line, as the
  // scan-mesh correction makes it: type 8, on no range end, no number.
  NSkvnfCLData* later = first_->nxtSP;
  ASSERT_EQ(later->clsflg, 1);
  NSkvnfCLPoint* s = later->clPntSP->nxtSP;
  NSkvnfCLPoint* e = s->nxtSP;
  auto* m = static_cast<NSkvnfCLPoint*>(BmAllocArea(1, sizeof(NSkvnfCLPoint)));
  *m = *s;
  m->no = -2;
  m->clptS.type = 8;
  m->clptS.clip = 0;
  m->clptS.koshi = 0;
  m->clptS.trcIdx = -1;
  m->clptS.trcFlg = 0;
  m->clptS.lin = 0;
  m->clptS.par = m->clptS.clippar = 0.5;
  for (int k = 0; k < 3; ++k) {
    m->clptS.pntS[k] = m->clptS.dblA[k] = 0.5 * (s->clptS.pntS[k] + e->clptS.pntS[k]);
  }
  m->preSP = s;
  m->nxtSP = e;
  s->nxtSP = m;
  e->preSP = m;
  ++later->numclp;
  int num = num_;
  testing::internal::CaptureStdout();
  const int st = NSkvnRepTrsLN(0, &join.pth, join.inf, ucr_, nullptr, &num, &first_);
  const std::string out = testing::internal::GetCapturedStdout();
  ASSERT_EQ(st, 0) << out;
  ASSERT_EQ(num, 1);
  EXPECT_EQ(first_->clsflg, 1);
  int mesh = 0;
  for (const NSkvnfCLPoint* p = first_->clPntSP; p != nullptr; p = p->nxtSP) {
    EXPECT_EQ(p->clptS.lin, first_->clno) << p->clptS.pntS[0] << "," << p->clptS.pntS[1];
    mesh += p->clptS.type == 8 ? 1 : 0;
  }
  EXPECT_EQ(mesh, 1);
  EXPECT_EQ(Crossings(Lines()), 0);
}

// BOND_HOLD: a boundary line across a square pocket, whose range ends the
// boundary clipping left on the pocket's bottom and top edges (clipped by
// the outline, CL 1), comes into the walked line as boundary points (type
// 9) at exactly those ends, each between the two points of the edge that
// pass it, and the ends are marked traced. A second boundary line whose
// ends name a clipping line that no point of the walked line carries is
// out of reach: nothing is inserted for it and its ends stay untraced.
TEST_F(TraceRepairTest, BondHoldBoundaryEndsBecomeBoundaryPoints) {
  const double pitch2 = NSkvnxScnPth2;
  const int bond = NSkvnxBondHold;
  NSkvnxScnPth2 = 1.0;
  NSkvnxBondHold = 0;  // the walk of the level before the boundary lines come in
  Walk(12, {{1.5, 1.5, 9.5, 9.5}}, true);
  ASSERT_EQ(num_, 1);
  NSkvnxBondHold = 1;
  // Boundary lines along y at x = 5.3 (clipped by CL 1) and x = 3.3
  // (clipped by a line 7 the walk never met), each one range over the
  // pocket.
  struct Bnd {
    double x;
    int clipNo;
  };
  const Bnd bnds[2] = {{5.3, 1}, {3.3, 7}};
  std::vector<NSkvnfUnCutRng> lines(2);
  struct Release {
    std::vector<NSkvnfUnCutRng>& l;
    ~Release() {
      for (NSkvnfUnCutRng& r : l)
        if (r.rngSP != nullptr) BmFreeArea(r.rngSP);
    }
  } release{lines};
  for (int i = 0; i < 2; ++i) {
    NSkvnfUnCutRng& l = lines[static_cast<std::size_t>(i)];
    l = NSkvnfUnCutRng{};
    ASSERT_EQ(NSkvnGetMemRG(&l), 0);
    NSkvnfScnRng& r = l.rngSP[0];
    int k = 0;
    for (NSkvnfCLPtInf* e : {&r.clpStS, &r.clpEdS}) {
      *e = NSkvnfCLPtInf{};
      e->type = 9;
      e->clip = 2;
      e->trcIdx = -1;
      e->useFlg = 1;
      e->clipCLNo = bnds[i].clipNo;
      // On the clipping line the ends take the parameter of the walked
      // points they lie between (the region's ends carry their place
      // along their scan line there).
      e->pntS[0] = bnds[i].x;
      e->pntS[1] = e->clippar = k++ == 0 ? 1.5 : 9.5;
    }
    r.rngStS = r.clpStS;
    r.rngEdS = r.clpEdS;
  }
  NSkvnfBndLine bnd{2, lines.data()};
  int num = num_;
  const int before = before_;
  const int st = NSkvnRepTrsLN(1, nullptr, nullptr, ucr_, &bnd, &num, &first_);
  NSkvnxScnPth2 = pitch2;
  NSkvnxBondHold = bond;
  ASSERT_EQ(st, 0);
  ASSERT_EQ(num, 1);
  EXPECT_EQ(first_->clsflg, 1);
  EXPECT_EQ(first_->numclp, before + 2);
  const Lines2 pts = Lines();
  EXPECT_EQ(Crossings(pts), 0);
  EXPECT_LT(Shoelace2(pts[0]), 0.0);
  // The boundary points of the line, in chain order, with their neighbours.
  std::vector<std::array<double, 2>> found;
  int no = 0;
  for (const NSkvnfCLPoint* p = first_->clPntSP; p != nullptr; p = p->nxtSP) {
    EXPECT_EQ(p->clptS.trcIdx, ++no);
    if (p->clptS.type != 9) continue;
    found.push_back({p->clptS.pntS[0], p->clptS.pntS[1]});
    ASSERT_NE(p->preSP, nullptr);
    ASSERT_NE(p->nxtSP, nullptr);
    // On the edge between its neighbours: same y, x between theirs.
    const double* a = p->preSP->clptS.pntS;
    const double* b = p->nxtSP->clptS.pntS;
    EXPECT_DOUBLE_EQ(a[1], p->clptS.pntS[1]);
    EXPECT_DOUBLE_EQ(b[1], p->clptS.pntS[1]);
    EXPECT_LT(std::min(a[0], b[0]), p->clptS.pntS[0]);
    EXPECT_GT(std::max(a[0], b[0]), p->clptS.pntS[0]);
  }
  ASSERT_EQ(found.size(), 2u);
  std::sort(found.begin(), found.end());
  EXPECT_DOUBLE_EQ(found[0][0], 5.3);
  EXPECT_DOUBLE_EQ(found[0][1], 1.5);
  EXPECT_DOUBLE_EQ(found[1][0], 5.3);
  EXPECT_DOUBLE_EQ(found[1][1], 9.5);
  EXPECT_EQ(lines[0].rngSP[0].clpStS.trcFlg, 1);
  EXPECT_EQ(lines[0].rngSP[0].clpEdS.trcFlg, 1);
  EXPECT_EQ(lines[1].rngSP[0].clpStS.trcFlg, 0);
  EXPECT_EQ(lines[1].rngSP[0].clpEdS.trcFlg, 0);
}

}  // namespace
