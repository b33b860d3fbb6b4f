// Connection of trace lines: the judgement whether two lines stay apart,
// the search of the segment to exchange with, and the merge of two rings
// into one simple ring (checked against plain segment intersection).
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <array>
#include <vector>

#include "base/bm.h"
#include "machining/trace/nskvn_trs_internal.h"
#include "tests/machining/support/polygon_reference.h"
#include "tests/machining/trace/trace_grid_fixture.h"
#include "tests/support/dbg_path_reader.h"
#include "tests/support/snap_capture.h"
#include "run/nskvn_run.h"

namespace {

struct Spot {
  double x, y;
  int fam, no;  // the scan line the point stands on
};

class ConnectionTest : public trstest::GridTest {
 protected:
  void TearDown() override {
    for (NSkvnfCLData* t : lines_) {
      if (t == nullptr) continue;
      for (NSkvnfCLPoint* p = t->clPntSP; p != nullptr;) {
        NSkvnfCLPoint* n = p->nxtSP;
        BmFreeArea(p);
        p = n;
      }
      BmFreeArea(t);
    }
    lines_.clear();
    GridTest::TearDown();
  }
  // A closed ring of trace line clno through the spots (the first repeated
  // at the end), each on its own range start, traced and linked.
  NSkvnfCLData* Ring(int clno, const std::vector<Spot>& spots) {
    auto* t = static_cast<NSkvnfCLData*>(BmCAllocArea(1, sizeof(NSkvnfCLData)));
    t->clno = clno;
    t->clsflg = 1;
    NSkvnfCLPoint* prev = nullptr;
    std::vector<Spot> all = spots;
    all.push_back(spots.front());
    for (std::size_t i = 0; i < all.size(); ++i) {
      const Spot& s = all[i];
      const double at = s.fam == 0 ? s.x : s.y;
      NSkvnfUnCutRng* l = Line(s.fam, s.no);
      int idx = -1;
      for (int k = 0; k < l->numRng; ++k) {
        if (l->rngSP[k].clpStS.pntS[s.fam == 0 ? 0 : 1] == at) idx = k;
      }
      if (idx < 0) {
        ADD_FAILURE() << "no range at (" << s.x << ", " << s.y << ")";
        return t;
      }
      auto* p = static_cast<NSkvnfCLPoint*>(BmCAllocArea(1, sizeof(NSkvnfCLPoint)));
      *p = PointAt(s.fam, s.no, l->rngSP[idx].clpStS);
      p->clptS.lin = clno;
      p->clptS.clipCLNo = clno;
      p->preSP = prev;
      p->nxtSP = nullptr;
      if (prev != nullptr) prev->nxtSP = p;
      if (t->clPntSP == nullptr) t->clPntSP = p;
      prev = p;
      ++t->numclp;
    }
    lines_.push_back(t);
    Relink();
    return t;
  }
  // The range ends name the points on them (ranges may have moved).
  void Relink() {
    for (NSkvnfCLData* t : lines_) {
      for (NSkvnfCLPoint* p = t->clPntSP; p != nullptr; p = p->nxtSP) {
        NSkvnfCLPtInf* e = nullptr;
        ASSERT_EQ(NSkvnGetRngBD(ucr_, p, &e), 0);
        e->trcFlg = 1;
        e->lin = p->clptS.lin;
        e->trsPntSP = p;
        if (p->preSP != nullptr) {
          NSkvnfSrhMesh m{};
          ASSERT_GE(NSkvnSetMshSA(0, p->preSP, p, ucr_, NSkvnxKoshiTol, &m), 0);
          for (int k = 0; k < 4; ++k) p->meshA[k] = m.scnInfA[k];
        }
      }
    }
  }
  static NSkvnfCLPoint* At(NSkvnfCLData* t, int i) {
    NSkvnfCLPoint* p = t->clPntSP;
    while (i-- > 0) p = p->nxtSP;
    return p;
  }
  // One range starting at each spot, laid along each line in order (the
  // ranges of an uncut region are sorted along their lines).
  void RangesAt(const std::vector<Spot>& spots) {
    std::vector<Spot> v = spots;
    std::sort(v.begin(), v.end(), [](const Spot& a, const Spot& b) {
      const double ka = a.fam == 0 ? a.x : a.y, kb = b.fam == 0 ? b.x : b.y;
      return a.fam != b.fam ? a.fam < b.fam : (a.no != b.no ? a.no < b.no : ka < kb);
    });
    for (const Spot& sp : v) {
      const double at = sp.fam == 0 ? sp.x : sp.y;
      Add(sp.fam, sp.no, at, at + 0.05, 2, 0);
    }
  }
  NSkvnfCLData* Ring(int clno, const std::vector<Spot>& spots, bool ranges) {
    if (ranges) RangesAt(spots);
    return Ring(clno, spots);
  }
  std::vector<NSkvnfCLData*> lines_;
};

// Two triangles side by side in the cell x 2..3, y 2..3: line 1 above
// running right to left, line 2 below running left to right. Of line 1's
// segments only the parallel one can be exchanged without a crossing.
TEST_F(ConnectionTest, SideBySideRingsBecomeOneSimpleRing) {
  ClearRanges();
  RangesAt({{2.5, 3.0, 0, 3}, {3.0, 2.7, 1, 3}, {2.0, 2.7, 1, 2}, {2.0, 2.3, 1, 2}, {3.0, 2.3, 1, 3},
            {2.5, 2.0, 0, 2}});
  NSkvnfCLData* A = Ring(1, {{2.5, 3.0, 0, 3}, {3.0, 2.7, 1, 3}, {2.0, 2.7, 1, 2}});
  NSkvnfCLData* B = Ring(2, {{2.0, 2.3, 1, 2}, {3.0, 2.3, 1, 3}, {2.5, 2.0, 0, 2}});
  A->nxtSP = B;
  B->preSP = A;
  NSkvnfCLPoint* p = At(B, 1);
  p->meshA[0].mltFlg = 2;  // another line's end lies on its mesh
  NSkvnfCLPoint* target = nullptr;
  ASSERT_EQ(NSkvnGetTrsLN(0, 1, p, ucr_, &target), 0);
  ASSERT_EQ(target, At(A, 2));  // the segment (3, 2.7) to (2, 2.7)
  // Own line's segments are not looked for in mode 0 when the flag says
  // only the own line is there.
  p->meshA[0].mltFlg = 1;
  NSkvnfCLPoint* none = nullptr;
  ASSERT_EQ(NSkvnGetTrsLN(0, 1, p, ucr_, &none), 0);
  EXPECT_EQ(none, nullptr);

  ASSERT_EQ(NSkvnCntTrsLn(B, A, p, target, ucr_), 0);
  lines_.erase(lines_.begin());  // A's record is gone; its points are B's
  EXPECT_EQ(B->preSP, nullptr);
  ASSERT_EQ(B->numclp, 7);
  std::vector<const NSkvnfCLPoint*> c;
  for (const NSkvnfCLPoint* q = B->clPntSP; q != nullptr; q = q->nxtSP) {
    if (q->nxtSP != nullptr) {
      EXPECT_EQ(q->nxtSP->preSP, q);
    }
    EXPECT_EQ(q->clptS.lin, 2);
    c.push_back(q);
  }
  ASSERT_EQ(c.size(), 7u);
  const std::vector<std::array<double, 2>> want = {{2.0, 2.3}, {2.0, 2.7}, {2.5, 3.0}, {3.0, 2.7},
                                                   {3.0, 2.3}, {2.5, 2.0}, {2.0, 2.3}};
  for (std::size_t i = 0; i < c.size(); ++i) {
    EXPECT_EQ((std::array<double, 2>{c[i]->clptS.pntS[0], c[i]->clptS.pntS[1]}), want[i]) << i;
  }
  // The reference: no two segments of the merged ring cross.
  for (std::size_t i = 0; i + 1 < c.size(); ++i) {
    for (std::size_t j = i + 2; j + 1 < c.size(); ++j) {
      if (i == 0 && j + 2 == c.size()) continue;
      EXPECT_EQ(polyref::Crosses(c[i]->clptS.pntS, c[i + 1]->clptS.pntS, c[j]->clptS.pntS,
                           c[j + 1]->clptS.pntS),
                0);
    }
  }
}

// A traced merge is counted and dumps line B and line A before it, the
// region, and line B after it ("./path/CNT<n>PTHA", "PTHB", "UCR", "PTHC",
// the line files read back by the independent reader); the switches
// NSkvnCntTrsLn_SNAP01 to 04 add the snap dumps. Untraced nothing is
// written.
class ConnectionDumpTest : public korvan_test::SnapCapture<ConnectionTest> {
 protected:
  void TearDown() override {
    unsetenv("NSkvnCntTrsLn_SNAP01");
    unsetenv("NSkvnCntTrsLn_SNAP04");
    NSkvnxDbg.cntTrsCnt = 0;
    ConnectionTest::TearDown();
  }
};

TEST_F(ConnectionDumpTest, MergeDumpsFollowTheTraceAndTheSwitches) {
  setenv("NSkvnCntTrsLn_SNAP01", "1", 1);
  setenv("NSkvnCntTrsLn_SNAP04", "1", 1);
  for (const bool traced : {false, true}) {
    SCOPED_TRACE(traced);
    std::filesystem::remove_all("path");
    std::filesystem::create_directory("path");
    ClearRanges();
    RangesAt({{2.5, 3.0, 0, 3}, {3.0, 2.7, 1, 3}, {2.0, 2.7, 1, 2}, {2.0, 2.3, 1, 2},
              {3.0, 2.3, 1, 3}, {2.5, 2.0, 0, 2}});
    NSkvnfCLData* A = Ring(1, {{2.5, 3.0, 0, 3}, {3.0, 2.7, 1, 3}, {2.0, 2.7, 1, 2}});
    NSkvnfCLData* B = Ring(2, {{2.0, 2.3, 1, 2}, {3.0, 2.3, 1, 3}, {2.5, 2.0, 0, 2}});
    A->nxtSP = B;
    B->preSP = A;
    Start(traced ? "MODE TRACE\nENTRY NSkvnCntTrsLn" : "MODE TRACE\nENTRY NSkvnNothing");
    ASSERT_EQ(NSkvnCntTrsLn(B, A, At(B, 1), At(A, 2), ucr_), 0);
    const std::string out = Stop();
    lines_.erase(std::find(lines_.begin(), lines_.end(), A));
    std::vector<std::string> got;
    for (const auto& e : std::filesystem::directory_iterator("path"))
      got.push_back(e.path().filename().string());
    std::sort(got.begin(), got.end());
    if (!traced) {
      EXPECT_TRUE(got.empty());
      EXPECT_FALSE(Has(out, "ENTER:CNT"));
      continue;
    }
    EXPECT_EQ(got, (std::vector<std::string>{"CNT0001PTHA", "CNT0001PTHB", "CNT0001PTHC",
                                             "CNT0001UCR"}));
    struct Want {
      const char* file;
      std::size_t points;
    };
    for (const Want& w : {Want{"CNT0001PTHA", 4}, Want{"CNT0001PTHB", 4}, Want{"CNT0001PTHC", 7}}) {
      const korvan_test::DbgPathFile d = korvan_test::ReadDbgPathFile(std::string("path/") + w.file);
      ASSERT_EQ(d.error, "") << w.file;
      ASSERT_EQ(d.paths.size(), 1u) << w.file;
      EXPECT_EQ(d.paths[0].points.size(), w.points) << w.file;
    }
    EXPECT_EQ(korvan_test::ReadDbgPathFile("path/CNT0001UCR").error, "");
    EXPECT_TRUE(Has(out, "ENTER:CNT0001PTHA"));
    EXPECT_FALSE(Has(out, "ENTER:CNT0001PTHB"));
    EXPECT_FALSE(Has(out, "ENTER:CNT0001UCR"));
    EXPECT_TRUE(Has(out, "ENTER:CNT0001PTHC"));
  }
}

// The exist flags of every point from the traced ends on its mesh.
void SetFlags(NSkvnfUnCutRegion* ucr, NSkvnfCLData* first) {
  for (NSkvnfCLData* t = first; t != nullptr; t = t->nxtSP) {
    for (NSkvnfCLPoint* p = t->clPntSP; p != nullptr && p->nxtSP != nullptr; p = p->nxtSP) {
      NSkvnfSrhMesh m{};
      ASSERT_GE(NSkvnSetMshSA(1, p, p->nxtSP, ucr, NSkvnxKoshiTol, &m), 0);
      std::uint8_t u = 0;
      for (int k = 0; k < 4; ++k) {
        p->nxtSP->meshA[k] = m.scnInfA[k];
        u |= m.scnInfA[k].mltFlg;
      }
      p->nxtSP->meshA[0].mltFlg = u;
    }
  }
}

bool SimpleRing(const NSkvnfCLData* t) {
  std::vector<const NSkvnfCLPoint*> c;
  for (const NSkvnfCLPoint* q = t->clPntSP; q != nullptr; q = q->nxtSP) c.push_back(q);
  for (std::size_t i = 0; i + 1 < c.size(); ++i) {
    for (std::size_t j = i + 2; j + 1 < c.size(); ++j) {
      if (i == 0 && j + 2 == c.size()) continue;
      if (polyref::Crosses(c[i]->clptS.pntS, c[i + 1]->clptS.pntS, c[j]->clptS.pntS,
                     c[j + 1]->clptS.pntS) != 0) {
        return false;
      }
    }
  }
  return c.size() == static_cast<std::size_t>(t->numclp) && c.size() > 3;
}

// Two rings that meet in one cell only (x 2..3, y 2..3), line 1 above it
// and line 2 below. Outside RING areas they belong together and are joined
// into one simple ring.
TEST_F(ConnectionTest, IslandSplitRingsJoinedAndKeptWhole) {
  ClearRanges();
  const std::vector<Spot> a = {{3.5, 3.0, 0, 3}, {3.0, 2.7, 1, 3}, {2.0, 2.7, 1, 2}, {1.5, 3.0, 0, 3},
                               {2.0, 3.5, 1, 2}, {2.5, 4.0, 0, 4}, {3.0, 3.5, 1, 3}};
  const std::vector<Spot> b = {{2.0, 2.3, 1, 2}, {3.0, 2.3, 1, 3}, {2.7, 2.0, 0, 2}, {3.0, 1.5, 1, 3},
                               {2.5, 1.0, 0, 1}, {2.0, 1.5, 1, 2}, {2.3, 2.0, 0, 2}};
  std::vector<Spot> both = a;
  both.insert(both.end(), b.begin(), b.end());
  RangesAt(both);
  NSkvnfCLData* A = Ring(1, a);
  NSkvnfCLData* B = Ring(2, b);
  A->nxtSP = B;
  B->preSP = A;
  SetFlags(ucr_, A);
  NSkvnfCLInf ents[2] = {};
  ents[0].No = 1, ents[0].Lvl = 1, ents[0].clGrp = 1;
  ents[1].No = 2, ents[1].Lvl = 1, ents[1].clGrp = 1;
  NSkvnfCLInfHed inf{0, 2, 2, ents};
  int num = 2;
  NSkvnfCLData* first = A;
  ASSERT_EQ(NSkvnCntDivTL(&inf, ucr_, &num, &first), 0);
  ASSERT_EQ(num, 1);
  lines_.erase(lines_.begin());
  ASSERT_EQ(first, B);
  EXPECT_EQ(B->numclp, 15);
  EXPECT_TRUE(SimpleRing(B));
  // Not a RING area: nothing is divided.
  ASSERT_EQ(NSkvnDivCntTL(&inf, ucr_, &num, &first), 0);
  EXPECT_EQ(num, 1);

  // In a RING area with two guide loops the joined ring is looked at for
  // a division; every split the search offers keeps a point clipped by the
  // other CL in each part, so the judgement keeps the ring whole, and its
  // points and range-end links stay as they were.
  const std::int32_t loops0 = NSkvnxGudLoopNumA[0];
  NSkvnxPrmSet.slvPrmSP->areTyp = 2;
  NSkvnxGudLoopNumA[0] = 2;
  const int before = B->numclp;
  ASSERT_EQ(NSkvnDivCntTL(&inf, ucr_, &num, &first), 0);
  NSkvnxGudLoopNumA[0] = loops0;
  ASSERT_EQ(num, 1);
  ASSERT_EQ(first, B);
  EXPECT_EQ(B->numclp, before);
  EXPECT_TRUE(SimpleRing(B));
  for (NSkvnfCLPoint* q = B->clPntSP; q != nullptr; q = q->nxtSP) {
    NSkvnfCLPtInf* e = nullptr;
    ASSERT_EQ(NSkvnGetRngBD(ucr_, q, &e), 0);
    EXPECT_EQ(e->lin, B->clno);
    EXPECT_EQ(q->clptS.lin, B->clno);
    // The repeated first point and the last share one range end, which
    // names the later of the two.
    if (q != B->clPntSP) {
      EXPECT_EQ(e->trsPntSP, q);
    }
  }
}

TEST_F(ConnectionTest, JudgementOfTwoLines) {
  ClearRanges();
  RangesAt({{2.5, 3.0, 0, 3}, {3.0, 2.7, 1, 3}, {2.0, 2.7, 1, 2}, {2.0, 2.3, 1, 2}, {3.0, 2.3, 1, 3},
            {2.5, 2.0, 0, 2}});
  NSkvnfCLData* t1 = Ring(1, {{2.5, 3.0, 0, 3}, {3.0, 2.7, 1, 3}, {2.0, 2.7, 1, 2}});
  NSkvnfCLData* t2 = Ring(2, {{2.0, 2.3, 1, 2}, {3.0, 2.3, 1, 3}, {2.5, 2.0, 0, 2}});
  NSkvnfCLInf ents[3] = {};
  ents[0].No = 1, ents[0].Lvl = 1, ents[0].clGrp = 1;
  ents[1].No = 2, ents[1].Lvl = 1, ents[1].clGrp = 4;
  ents[2].No = 9, ents[2].Lvl = 0, ents[2].clGrp = 1;
  NSkvnfCLInfHed inf{0, 3, 3, ents};
  const std::int32_t loops[2] = {NSkvnxGudLoopNumA[0], NSkvnxGudLoopNumA[1]};
  struct Case {
    const char* name;
    int areTyp, loops, side, clip1, clip2;
    int jdg;
  } cases[] = {
      {"not a RING area", 3, 2, 1, 1, 2, 0},
      {"one guide loop, one side", 2, 1, 1, 1, 2, 0},
      {"clipped by one common CL", 2, 2, 1, 1, 1, 0},
      {"clipped by different CL, no island", 2, 2, 1, 1, 2, 1},
      {"both sides: base only against assist only", 2, 1, 2, 1, 2, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NSkvnxPrmSet.slvPrmSP->areTyp = static_cast<std::uint8_t>(c.areTyp);
    NSkvnxGudLoopNumA[0] = c.loops;
    NSkvnxGudLoopNumA[1] = 0;
    NSkvnxOfstSideFlg = c.side;
    for (NSkvnfCLPoint* p = t1->clPntSP; p != nullptr; p = p->nxtSP) p->clptS.clipCLNo = c.clip1;
    for (NSkvnfCLPoint* p = t2->clPntSP; p != nullptr; p = p->nxtSP) p->clptS.clipCLNo = c.clip2;
    int jdg = -1;
    ASSERT_EQ(NSkvnJdgCntTL(&inf, ucr_, t1, t2, &jdg), 0);
    EXPECT_EQ(jdg, c.jdg);
  }
  NSkvnxGudLoopNumA[0] = loops[0];
  NSkvnxGudLoopNumA[1] = loops[1];
  int jdg = 0;
  testing::internal::CaptureStdout();
  EXPECT_EQ(NSkvnJdgCntTL(nullptr, ucr_, t1, t2, &jdg), -1);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "\n[NSkvnJdgCntTL ERROR(-1)] Input Parameter\n");
}

TEST_F(ConnectionTest, MergeRefusals) {
  ClearRanges();
  RangesAt({{2.5, 3.0, 0, 3}, {3.0, 2.7, 1, 3}, {2.0, 2.7, 1, 2}, {2.0, 2.3, 1, 2}, {3.0, 2.3, 1, 3},
            {2.5, 2.0, 0, 2}});
  NSkvnfCLData* A = Ring(1, {{2.5, 3.0, 0, 3}, {3.0, 2.7, 1, 3}, {2.0, 2.7, 1, 2}});
  NSkvnfCLData* B = Ring(2, {{2.0, 2.3, 1, 2}, {3.0, 2.3, 1, 3}, {2.5, 2.0, 0, 2}});
  testing::internal::CaptureStdout();
  EXPECT_EQ(NSkvnCntTrsLn(B, A, B->clPntSP, At(A, 1), ucr_), -1);  // q without predecessor
  EXPECT_EQ(NSkvnCntTrsLn(B, A, At(B, 1), A->clPntSP, ucr_), -2);
  A->clsflg = 0;
  EXPECT_EQ(NSkvnCntTrsLn(B, A, At(B, 1), At(A, 1), ucr_), -4);
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(B->numclp, 4);
  EXPECT_EQ(A->numclp, 4);
}

}  // namespace
