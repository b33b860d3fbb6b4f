// Trace CL inside a related trace CL are removed from the three lists, and
// the ranges they separated on their scan lines are merged back, also when
// one CL crosses a scan line four times.
#include <array>
#include <vector>

#include "base/bm.h"
#include "tests/machining/trace/trace_grid_fixture.h"

namespace {

struct Pt {
  double x, y;
  int line;  // x line number the point stands on, -1 none
  int no, type;
};

class NestedClTest : public trstest::GridTest {
 protected:
  void TearDown() override {
    for (NSkvnfCLData* t = head_; t != nullptr;) {
      NSkvnfCLData* n = t->nxtSP;
      for (NSkvnfCLPoint* p = t->clPntSP; p != nullptr;) {
        NSkvnfCLPoint* q = p->nxtSP;
        BmFreeArea(p);
        p = q;
      }
      BmFreeArea(t);
      t = n;
    }
    for (NSplbfEltPPts* e = pth_.eltPPtsSP; e != nullptr;) {
      NSplbfEltPPts* n = e->nextSP;
      BmFreeArea(e->pntsSP);
      BmFreeArea(e);
      e = n;
    }
    if (inf_.clInfA != nullptr) BmFreeArea(inf_.clInfA);
    head_ = nullptr;
    pth_ = NSplbfPthPts{};
    last_ = nullptr;
    inf_ = NSkvnfCLInfHed{};
    GridTest::TearDown();
  }
  // A trace CL of the given points appended to the list, with its element
  // path and its CL info entry.
  NSkvnfCLData* AddCl(int clno, int closed, int grpId, int preId, const std::vector<Pt>& pts) {
    auto* t = static_cast<NSkvnfCLData*>(BmCAllocArea(1, sizeof(NSkvnfCLData)));
    t->clno = clno;
    t->clsflg = closed;
    t->numclp = static_cast<std::int32_t>(pts.size());
    for (int k = 0; k < 3; ++k) {
      t->minA[k] = 1e300;
      t->maxA[k] = -1e300;
    }
    NSkvnfCLPoint* prev = nullptr;
    for (const Pt& q : pts) {
      auto* p = static_cast<NSkvnfCLPoint*>(BmCAllocArea(1, sizeof(NSkvnfCLPoint)));
      p->scnInfS = q.line >= 0 ? NSkvnfScnInf{q.line, 1, 0, static_cast<double>(q.line)}
                               : NSkvnfScnInf{0, 7, 0, -1.0e9};
      p->clptS.no = q.no;
      p->clptS.type = q.type;
      p->clptS.trcIdx = 1;
      p->clptS.pntS[0] = q.x;
      p->clptS.pntS[1] = q.y;
      const double c[3] = {q.x, q.y, 0.0};
      for (int k = 0; k < 3; ++k) {
        t->minA[k] = std::min(t->minA[k], c[k]);
        t->maxA[k] = std::max(t->maxA[k], c[k]);
      }
      p->preSP = prev;
      if (prev != nullptr) prev->nxtSP = p;
      if (t->clPntSP == nullptr) t->clPntSP = p;
      prev = p;
    }
    if (head_ == nullptr) {
      head_ = t;
    } else {
      NSkvnfCLData* l = head_;
      while (l->nxtSP != nullptr) l = l->nxtSP;
      l->nxtSP = t;
      t->preSP = l;
    }
    auto* e = static_cast<NSplbfEltPPts*>(BmCAllocArea(1, sizeof(NSplbfEltPPts)));
    e->typnum = clno;
    e->numPnt = 1;
    e->pntsSP = static_cast<NSplbfPlyLPnt*>(BmCAllocArea(1, sizeof(NSplbfPlyLPnt)));
    if (pth_.eltPPtsSP == nullptr) {
      pth_.eltPPtsSP = e;
    } else {
      last_->nextSP = e;
    }
    last_ = e;
    pth_.numEltPPts += 1;
    if (inf_.clInfA == nullptr) {
      inf_.maxCL = 8;
      inf_.clInfA = static_cast<NSkvnfCLInf*>(BmCAllocArea(1, 8 * sizeof(NSkvnfCLInf)));
    }
    NSkvnfCLInf& ci = inf_.clInfA[inf_.numCL++];
    ci.No = clno;
    ci.grpId = grpId;
    ci.preId = preId;
    return t;
  }
  int Run() {
    NSplbfPthPts* pth = &pth_;
    return NSkvnChkTrsCL(&head_, ucr_, &pth, &last_, &inf_);
  }
  std::vector<std::array<double, 2>> Ranges(int no) {
    std::vector<std::array<double, 2>> v;
    NSkvnfUnCutRng* l = Line(0, no);
    for (int i = 0; i < l->numRng; ++i) v.push_back({l->rngSP[i].clpStS.pntS[0], l->rngSP[i].clpEdS.pntS[0]});
    return v;
  }
  NSkvnfCLData* head_ = nullptr;
  NSplbfPthPts pth_{};
  NSplbfEltPPts* last_ = nullptr;
  NSkvnfCLInfHed inf_{};
};

// The enclosing rectangle, with a point at the end of x line 3's last range.
std::vector<Pt> Outer(int lastNo) {
  return {{0.1, 0.1, -1, 0, 0}, {6.9, 0.1, -1, 0, 0}, {6.9, 3.0, 3, lastNo, 2},
          {6.9, 6.9, -1, 0, 0}, {0.1, 6.9, -1, 0, 0}, {0.1, 0.1, -1, 0, 0}};
}
// A U-shaped loop that crosses x line 3 four times, at the ends of ranges
// 0 and 1 and the starts of ranges 1 and 2.
std::vector<Pt> Inner() {
  return {{1.0, 3.0, 3, 0, 2}, {1.0, 4.0, -1, 0, 0}, {1.5, 4.0, -1, 0, 0}, {1.5, 3.0, 3, 1, 1},
          {2.0, 2.5, -1, 0, 0}, {2.5, 3.0, 3, 1, 2}, {2.5, 4.0, -1, 0, 0}, {3.0, 4.0, -1, 0, 0},
          {3.0, 3.0, 3, 2, 1}, {2.0, 2.0, -1, 0, 0}, {1.0, 3.0, 3, 0, 2}};
}

TEST_F(NestedClTest, InnerClIsRemovedAndItsRangesMergedBack) {
  ClearRanges();
  Add(0, 3, 0.2, 1.0, 2, 2);
  Add(0, 3, 1.5, 2.5, 2, 2);
  Add(0, 3, 3.0, 3.5, 2, 2);
  Add(0, 3, 5.0, 6.9, 2, 2);
  NSkvnfCLData* outer = AddCl(1, 1, 7, 0, Outer(3));
  AddCl(2, 1, 7, 0, Inner());
  ASSERT_EQ(Run(), 0);
  EXPECT_EQ(head_, outer);
  EXPECT_EQ(outer->nxtSP, nullptr);
  EXPECT_EQ(pth_.numEltPPts, 1);
  EXPECT_EQ(pth_.eltPPtsSP->typnum, 1);
  EXPECT_EQ(last_, pth_.eltPPtsSP);
  ASSERT_EQ(inf_.numCL, 1);
  EXPECT_EQ(inf_.clInfA[0].No, 1);
  EXPECT_EQ(inf_.clInfA[1].No, 0);
  // Ranges 0 to 2 become one; the outer CL's point now names range 1.
  const std::vector<std::array<double, 2>> want = {{0.2, 3.5}, {5.0, 6.9}};
  EXPECT_EQ(Ranges(3), want);
  EXPECT_EQ(outer->clPntSP->nxtSP->nxtSP->clptS.no, 1);
}

// A closed CL whose points all lie within TOLERANCE of each other (a scan
// pitch below TOLERANCE) encloses nothing: a related CL in its box stays.
TEST_F(NestedClTest, ClWithinTheToleranceEnclosesNothing) {
  ClearRanges();
  auto square = [](double x, double y, double side) {
    return std::vector<Pt>{{x, y, -1, 0, 0},
                           {x + side, y, -1, 0, 0},
                           {x + side, y + side, -1, 0, 0},
                           {x, y + side, -1, 0, 0},
                           {x, y, -1, 0, 0}};
  };
  AddCl(1, 1, 7, 0, square(4.5, 4.5, 0.004));
  AddCl(2, 1, 7, 0, square(4.5005, 4.5005, 0.003));
  ASSERT_EQ(Run(), 0);
  EXPECT_EQ(pth_.numEltPPts, 2);
  EXPECT_EQ(inf_.numCL, 2);
}

TEST_F(NestedClTest, UnrelatedOrOpenClStay) {
  struct Case {
    const char* name;
    int grpId, preId, closed;
  } cases[] = {
      {"another group", 8, 0, 1},
      {"another parent", 7, 5, 1},
      {"an open CL", 7, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    ClearRanges();
    Add(0, 3, 0.2, 1.0, 2, 2);
    Add(0, 3, 1.5, 2.5, 2, 2);
    Add(0, 3, 3.0, 3.5, 2, 2);
    Add(0, 3, 5.0, 6.9, 2, 2);
    AddCl(1, 1, 7, 0, Outer(3));
    AddCl(2, c.closed, c.grpId, c.preId, Inner());
    ASSERT_EQ(Run(), 0);
    EXPECT_EQ(pth_.numEltPPts, 2);
    EXPECT_EQ(inf_.numCL, 2);
    EXPECT_EQ(Ranges(3).size(), 4u);
  }
  testing::internal::CaptureStdout();
  NSkvnfCLData* none = nullptr;
  NSplbfPthPts* pth = &pth_;
  EXPECT_EQ(NSkvnChkTrsCL(&none, ucr_, &pth, &last_, &inf_), -1);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "\n[NSkvnChkTrsCL ERROR] Input Parameter [ CL No. 0 ]\n");
}

}  // namespace
