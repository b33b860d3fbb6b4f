// Crossing work records: sorting, thinning of duplicates, merging, the
// choice of one record, the YHICC lists built from records and arrays, the
// choice between real and virtual crossings under max_num, and the search
// for virtual crossings at curve ends.
#include <gtest/gtest.h>

#include <cmath>
#include <array>
#include <cstring>
#include <vector>

#include "kernel/base/wm.h"
#include "kernel/intersect/intersect_internal.h"
#include "kernel/intersect/yintersect.h"
#include "tests/kernel/intersect/intersect_test_support.h"

namespace {

using namespace xtest;
using ctest::V3;

struct R {
  V3 x1;
  double t1;
  V3 x2;
  double t2;
  double end1 = 0, end2 = 0, act = 0, dup1 = 0, dst = 0;
};

void Make(const R& r, double* rec) {
  for (int i = 0; i < kXccInfLen; ++i) rec[i] = 0.0;
  for (int i = 0; i < 3; ++i) {
    rec[IDX_X1 + i] = r.x1[i];
    rec[IDX_X2 + i] = r.x2[i];
  }
  rec[IDX_T1] = r.t1;
  rec[IDX_T2] = r.t2;
  rec[IDX_END1] = r.end1;
  rec[IDX_END2] = r.end2;
  rec[IDX_ACT1] = rec[IDX_ACT2] = r.act;
  rec[IDX_DUP1] = rec[IDX_DUP2] = r.dup1;
  rec[IDX_DST] = r.dst;
}

std::vector<std::array<double, 15>> Recs(const std::vector<R>& rs) {
  std::vector<std::array<double, 15>> out(rs.size());
  for (size_t k = 0; k < rs.size(); ++k) Make(rs[k], out[k].data());
  return out;
}

YXccInf* AsInf(std::vector<std::array<double, 15>>& v) {
  return reinterpret_cast<YXccInf*>(v.data());
}

// The entries of a YHICC list in order.
std::vector<YIccData> Entries(const YHead* h) {
  std::vector<YIccData> out;
  EXPECT_EQ(h->type, YHICC);
  const YCommon* c = h->common_p;
  const YChain* n = c->start_chain_p;
  for (int k = 0; k < c->num_data; ++k) {
    EXPECT_EQ(n->type_of_s, YICC);
    out.push_back(*static_cast<const YIccData*>(n->data_p_p));
    n = n->next_p;
  }
  return out;
}

class CrossingRecordsTest : public XccTest {
 protected:
  void TearDown() override {
    for (YHead* h : heads_) WmFreeCn(h);
    heads_.clear();
    XccTest::TearDown();
  }
  YHead* KeepHead(YHead* h) {
    if (h != nullptr) heads_.push_back(h);
    return h;
  }
  std::vector<YHead*> heads_;
  double tol_[2] = {1e-3, 1e-3};
};

TEST_F(CrossingRecordsTest, SortAscendingByTheFirstParameter) {
  auto v = Recs({{{0, 0, 0}, 3.0, {0, 0, 0}, 0.3},
                 {{1, 0, 0}, 1.0, {0, 0, 0}, 0.1},
                 {{2, 0, 0}, 2.0, {0, 0, 0}, 0.2},
                 {{3, 0, 0}, -1.0, {0, 0, 0}, -0.1}});
  ASSERT_EQ(yxccCp(4, AsInf(v)), 0);
  const double want[4] = {-1.0, 1.0, 2.0, 3.0};
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(v[k][IDX_T1], want[k]);
    EXPECT_EQ(v[k][IDX_T2], want[k] / 10.0) << "records move whole";
  }
  EXPECT_EQ(yxccCp(0, AsInf(v)), 0);
}

TEST_F(CrossingRecordsTest, ThinningKeepsOneRecordPerCrossing) {
  YCrv* s1 = Seg(3, {0, 0, 0}, {10, 0, 0});
  YCrv* s2 = Seg(3, {5, -5, 0}, {5, 5, 0});
  const V3 p = {5, 0, 0}, q = {5, 0.0002, 0}, far = {8, 0, 0};
  struct Case {
    const char* name;
    std::vector<R> in;
    std::vector<double> kept_t1;
  } cases[] = {
      {"two real: the smaller gap survives (later)",
       {{p, 5.0, q, 5.0002}, {p, 5.0001, p, 5.0}}, {5.0001}},
      {"two real: the smaller gap survives (earlier)",
       {{p, 5.0, p, 5.0}, {p, 5.0001, q, 5.0002}}, {5.0}},
      {"equal gaps: the later goes", {{p, 5.0, p, 5.0}, {p, 5.0001, p, 5.0}}, {5.0}},
      {"real and virtual: the virtual goes",
       {{p, 5.0, q, 5.0, 0, 0, 10.0}, {p, 5.0001, q, 5.0}}, {5.0001}},
      {"apart on curve 1: both stay", {{p, 5.0, p, 5.0}, {far, 8.0, p, 5.0}}, {5.0, 8.0}},
      {"three of one crossing", {{p, 5.0, q, 5.0}, {p, 5.0, p, 5.0}, {p, 5.0, q, 5.0}}, {5.0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto v = Recs(c.in);
    int n = -1;
    ASSERT_EQ(yxccFq(3, s1, s2, tol_, static_cast<int>(v.size()), AsInf(v), &n), 0);
    ASSERT_EQ(n, static_cast<int>(c.kept_t1.size()));
    for (int k = 0; k < n; ++k) EXPECT_EQ(v[k][IDX_T1], c.kept_t1[k]);
  }
}

TEST_F(CrossingRecordsTest, ThinningOnClosedCurvesUsesHalfTheSpan) {
  // Parameters 0 and 2 pi at one point: duplicates on a full circle, not on
  // an arc whose half span they exceed.
  YCrv* line = Seg(3, {0, -5, 0}, {0, 5, 0});
  YCrv* full = Circle(3, {-1, 0, 0}, 1.0);
  YCrv* arc = Arc(3, {-1, 0, 0}, 1.0, 0.0, 6.0);
  const V3 p = {0, 0, 0};
  for (YCrv* c : {full, arc}) {
    auto v = Recs({{p, 0.0, p, 5.0}, {p, ctest::k2Pi, p, 5.0}});
    int n = -1;
    ASSERT_EQ(yxccFq(3, c, line, tol_, 2, AsInf(v), &n), 0);
    EXPECT_EQ(n, c == full ? 1 : 2);
  }
}

TEST_F(CrossingRecordsTest, MergeChooseAndBuildLists) {
  auto a = Recs({{{1, 0, 0}, 1.0, {1, 0, 0}, 1.5, -10, 0, 0, 0, 0.3},
                 {{2, 0, 0}, 2.0, {2, 0, 0}, 2.5, 0, 10, 0, -10, 0.1}});
  auto b = Recs({{{3, 0, 0}, 3.0, {3, 0, 0}, 3.5, 10, -10, 10, 10, 0.1}});
  YXccInf* m = nullptr;
  int n = -1;
  ASSERT_EQ(yxccCn(2, AsInf(a), 1, AsInf(b), &n, &m), 0);
  ASSERT_EQ(n, 3);
  EXPECT_EQ(std::memcmp(m[0], a[0].data(), sizeof(YXccInf)), 0);
  EXPECT_EQ(std::memcmp(m[2], b[0].data(), sizeof(YXccInf)), 0);

  // The least distance, the first of equal ones; the last record is a
  // candidate too.
  YXccInf one;
  ASSERT_EQ(yxccCs(3, tol_, 3, m, &one), 0);
  EXPECT_EQ(one[IDX_T1], 2.0);
  m[2][IDX_DST] = 0.05;
  ASSERT_EQ(yxccCs(3, tol_, 3, m, &one), 0);
  EXPECT_EQ(one[IDX_T1], 3.0);

  // The list: points, parameters, end flags by sign, range start by the
  // overlap mark.
  YHead* h = nullptr;
  ASSERT_EQ(yxccCr(3, 3, m, tol_, &h), 0);
  KeepHead(h);
  const auto e = Entries(h);
  ASSERT_EQ(e.size(), 3u);
  EXPECT_EQ(e[0].point_p1->ends_flag, YSON);
  EXPECT_EQ(e[0].point_p2->ends_flag, YOFF);
  EXPECT_EQ(e[0].rng_f, YEND);
  EXPECT_EQ(e[1].point_p1->ends_flag, YOFF);
  EXPECT_EQ(e[1].point_p2->ends_flag, YEON);
  EXPECT_EQ(e[1].rng_f, YSTART);
  EXPECT_EQ(e[2].point_p1->ends_flag, YEON);
  EXPECT_EQ(e[2].point_p2->ends_flag, YSON);
  EXPECT_EQ(e[2].rng_f, YEND);
  EXPECT_EQ(e[1].point_p1->t, 2.0);
  EXPECT_EQ(e[1].point_p2->t, 2.5);
  EXPECT_EQ(e[2].point_p2->point[0], 3.0);
  EXPECT_EQ(WmFreeWk(m), 0);
}

// Runs yxccBz and returns the first parameters of the list (-1 entries for
// a failure).
std::vector<double> Choose(YCrv* c1, YCrv* c2, std::vector<std::array<double, 15>> real,
                           std::vector<std::array<double, 15>> virt, int ip_flag, V3 ip,
                           int max_num, int* status) {
  double tol[2] = {1e-3, 1e-3};
  YHead* h = nullptr;
  *status = yxccBz(3, c1, c2, static_cast<int>(real.size()), AsInf(real),
                   static_cast<int>(virt.size()), AsInf(virt), ip_flag, ip.data(), tol, max_num,
                   &h);
  std::vector<double> out;
  if (h != nullptr) {
    for (const YIccData& e : Entries(h)) out.push_back(e.point_p1->t);
    WmFreeCn(h);
  }
  return out;
}

TEST_F(CrossingRecordsTest, RealAndVirtualChoice) {
  YCrv* c1 = Seg(3, {0, 0, 0}, {10, 0, 0});
  YCrv* c2 = Seg(3, {0, 1, 0}, {10, 1, 0});
  auto at = [](double x, double act = 0, double dst = 0) {
    return R{{x, 0, 0}, x, {x, 0, 0}, x, 0, 0, act, 0, dst};
  };
  int st = 0;
  // Nothing at all; a negative count.
  EXPECT_TRUE(Choose(c1, c2, {}, {}, 0, {}, 5, &st).empty());
  EXPECT_EQ(st, 1);
  {
    double tol[2] = {1e-3, 1e-3};
    YHead* h = reinterpret_cast<YHead*>(1);
    EXPECT_EQ(yxccBz(3, c1, c2, -1, nullptr, 0, nullptr, 0, nullptr, tol, 5, &h), -1);
    EXPECT_EQ(h, nullptr);
  }
  // ip_flag 1: two real crossings equally near ip: the first.
  auto r = Choose(c1, c2, Recs({at(4), at(6)}), {}, 1, {5, 0, 0}, 5, &st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(r, std::vector<double>{4});
  // A virtual crossing nearer ip than the real one, but nearer the real one
  // than ip: the real one.
  r = Choose(c1, c2, Recs({at(5)}), Recs({at(3.6, 10)}), 1, {2, 0, 0}, 5, &st);
  EXPECT_EQ(r, std::vector<double>{5});
  // Nearer ip than both: the virtual one.
  r = Choose(c1, c2, Recs({at(5)}), Recs({at(2.5, 10)}), 1, {2, 0, 0}, 5, &st);
  EXPECT_EQ(r, std::vector<double>{2.5});
  r = Choose(c1, c2, {}, Recs({at(2.5, 10), at(9, 10)}), 1, {8, 0, 0}, 5, &st);
  EXPECT_EQ(r, std::vector<double>{9});
  // max_num 1: a real one (least distance) whenever there is one.
  r = Choose(c1, c2, Recs({at(1, 0, 0.3), at(7, 0, 0.1)}), Recs({at(3, 10, 0.0)}), 0, {}, 1,
             &st);
  EXPECT_EQ(r, std::vector<double>{7});
  r = Choose(c1, c2, {}, Recs({at(3, 10, 0.2), at(4, 10, 0.1)}), 0, {}, 1, &st);
  EXPECT_EQ(r, std::vector<double>{4});
  // More real ones than max_num: the first after sorting, no virtual one.
  r = Choose(c1, c2, Recs({at(8), at(2), at(6), at(4)}), Recs({at(1, 10)}), 0, {}, 3, &st);
  EXPECT_EQ(r, (std::vector<double>{2, 4, 6}));
  // Fewer: virtual ones fill up, sorted; beyond max_num the virtual ones of
  // highest parameter go first.
  r = Choose(c1, c2, Recs({at(8), at(2)}), Recs({at(9, 10), at(1, 10), at(5, 10)}), 0, {}, 4,
             &st);
  EXPECT_EQ(r, (std::vector<double>{1, 2, 5, 8}));
  r = Choose(c1, c2, Recs({at(8), at(2)}), Recs({at(9, 10), at(1, 10)}), 0, {}, 5, &st);
  EXPECT_EQ(r, (std::vector<double>{1, 2, 8, 9}));
  // A virtual crossing that duplicates a real one gives way to it.
  r = Choose(c1, c2, Recs({at(5)}), Recs({at(5.0001, 10)}), 0, {}, 5, &st);
  EXPECT_EQ(r, std::vector<double>{5});
  // max_num 0: a list with no entries.
  r = Choose(c1, c2, Recs({at(5)}), {}, 0, {}, 0, &st);
  EXPECT_EQ(st, 0);
  EXPECT_TRUE(r.empty());
}

TEST_F(CrossingRecordsTest, VirtualCrossingsAtTouchingEnds) {
  // Segment 2 ends on the inside of segment 1 within the tolerance.
  YCrv* s1 = Seg(3, {0, 0, 0}, {10, 0, 0});
  YCrv* s2 = Seg(3, {4, 5, 0}, {4, 0.0005, 0});
  YXccInf out[4];
  int n = -1;
  ASSERT_EQ(yxccBy(3, s1, s2, 0, 0.0, 0.0, tol_, 4, &n, out), 0);
  ASSERT_EQ(n, 1);
  EXPECT_EQ(out[0][IDX_END2], 10.0);
  EXPECT_EQ(out[0][IDX_END1], 0.0);
  EXPECT_NEAR(out[0][IDX_T1], 4.0, 1e-9);
  EXPECT_EQ(out[0][IDX_ACT1], 10.0);
  EXPECT_EQ(out[0][IDX_ACT2], 10.0);
  EXPECT_NEAR(out[0][IDX_DST], 0.0005, 1e-9);
  // A full circle has no ends; an infinite line neither.
  YCrv* circle = Circle(3, {4, 1.0005, 0}, 1.0);
  EXPECT_EQ(yxccBy(3, circle, Line(3, {0, 0, 0}, {1, 0, 0}), 0, 0, 0, tol_, 4, &n, out), 1);
  EXPECT_EQ(n, 0);
  // Touching end to end: both ends accepted; max_num 0 still returns the
  // first.
  YCrv* s3 = Seg(3, {10, 0, 0}, {10, 5, 0});
  ASSERT_EQ(yxccBy(3, s1, s3, 0, 0, 0, tol_, 0, &n, out), 0);
  EXPECT_EQ(n, 1);
  EXPECT_EQ(out[0][IDX_END1], 10.0);
  ASSERT_EQ(yxccBy(3, s1, s3, 0, 0, 0, tol_, 4, &n, out), 0);
  ASSERT_EQ(n, 2);
  EXPECT_EQ(out[1][IDX_END2], -10.0);
  EXPECT_EQ(out[1][IDX_END1], 10.0);
  // An end near ip only: curve 1's end nearer ip_prm1 is tested first; its
  // start touches nothing, so with ip_prm1 near the start curve 2 is tried.
  ASSERT_EQ(yxccBy(3, s1, s3, 1, 9.0, 0.0, tol_, 4, &n, out), 0);
  ASSERT_EQ(n, 1);
  EXPECT_EQ(out[0][IDX_END1], 10.0);
  ASSERT_EQ(yxccBy(3, s1, s3, 1, 1.0, 0.0, tol_, 4, &n, out), 0);
  ASSERT_EQ(n, 1);
  EXPECT_EQ(out[0][IDX_END2], -10.0);
  EXPECT_EQ(yxccBy(3, s1, s3, 1, 1.0, 5.0, tol_, 4, &n, out), 1);
  EXPECT_EQ(n, 0);
}

TEST_F(CrossingRecordsTest, ListFromArrays) {
  YCrv* s1 = Seg(3, {0, 0, 0}, {10, 0, 0});
  YCrv* s2 = Seg(3, {0, 0, 0}, {0, 10, 0});
  double p1[2][3] = {{0, 0, 0}, {5, 0, 0}}, p2[2][3] = {{0, 0, 0}, {0, 10, 0}};
  double t1[2] = {0, 5}, t2[2] = {0, 10};
  int rng[2] = {YSTART, YEND};
  YHead* h = nullptr;
  ASSERT_EQ(ywicccvA1(s1, s2, 2, p1, p2, t1, t2, rng, 1e-6, &h), 0);
  KeepHead(h);
  const auto e = Entries(h);
  ASSERT_EQ(e.size(), 2u);
  EXPECT_EQ(e[0].point_p1->ends_flag, YSON);
  EXPECT_EQ(e[0].point_p2->ends_flag, YSON);
  EXPECT_EQ(e[0].rng_f, YSTART);
  EXPECT_EQ(e[1].point_p1->ends_flag, YOFF);
  EXPECT_EQ(e[1].point_p2->ends_flag, YEON);
  EXPECT_EQ(e[1].point_p1->t, 5.0);
}

}  // namespace
