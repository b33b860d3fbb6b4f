// Faces converted with their loops: the parameter area cut to the loops'
// range widened by 5 %, kept where the loops cover the base area, the
// face's boundaries as the loops (degenerate ones dropped) and a box that
// holds the trimmed surface.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "entity/atr_internal.h"
#include "kernel/base/wm.h"
#include "kernel/base/yeval.h"
#include "kernel/trim/ytrim.h"
#include "model/iof_internal.h"
#include "model/nsiof.h"
#include "tests/model/model_test_support.h"
#include "tests/support/snap_capture.h"

namespace {

using namespace mtest;

const entenc::Box kBox = {-1000, 1000, -1000, 1000, -1000, 1000};

// The boundary records of a face, loop by loop, in the form the
// conversion takes.
class Loops {
 public:
  void Add(int loop, std::int32_t type, const entenc::Bytes& bytes) {
    if (loop >= static_cast<int>(ptrs_.size())) ptrs_.resize(loop + 1);
    recs_.push_back(std::make_unique<Rec>(type, bytes));
    ptrs_[loop].push_back(recs_.back()->get());
  }
  void Line(int loop, const V3& a, const V3& b) { Add(loop, NSATR_LIN, entenc::lin({kBox, a, b})); }
  std::int32_t n() const { return static_cast<std::int32_t>(ptrs_.size()); }
  const std::int32_t* counts() {
    counts_.clear();
    for (const auto& l : ptrs_) counts_.push_back(static_cast<std::int32_t>(l.size()));
    return counts_.data();
  }
  NSentRec* const* const* lists() {
    heads_.clear();
    for (const auto& l : ptrs_) heads_.push_back(l.data());
    return heads_.data();
  }

 private:
  std::vector<std::unique_ptr<Rec>> recs_;
  std::vector<std::vector<NSentRec*>> ptrs_;
  std::vector<std::int32_t> counts_;
  std::vector<NSentRec* const*> heads_;
};

// The frame of a converted plane: point, u and v directions.
struct PlaneFrame {
  V3 p, x, y;
  V3 At(double u, double v) const { return mtest::Add(p, mtest::Add(Scale(u, x), Scale(v, y))); }
};
PlaneFrame FrameOf(const YSrf* s) {
  const auto* a = static_cast<const YPlnAtr*>(s->bsrf_p->attribute_u);
  return {FromPtr(a->pnt), FromPtr(a->base_x), FromPtr(a->base_y)};
}

class IofFaceTest : public korvan_test::SnapCapture<ModelTest> {
 protected:
  YSrf* Face(const Rec& srf, Loops* loops, int st = 0) {
    YSrf* out = reinterpret_cast<YSrf*>(0x1);
    EXPECT_EQ(NSiofChgSrfSY(srf.get(), loops->n(), loops->counts(), loops->lists(), kTol, &out), st);
    return Keep(out);
  }
  static void ExpectArea(const YSrf* s, double su, double eu, double sv, double ev, double tol) {
    ASSERT_NE(s->parea_p, nullptr);
    EXPECT_NEAR(s->parea_p->su, su, tol);
    EXPECT_NEAR(s->parea_p->eu, eu, tol);
    EXPECT_NEAR(s->parea_p->sv, sv, tol);
    EXPECT_NEAR(s->parea_p->ev, ev, tol);
  }
  // Every point of the trimmed surface on a dense grid of its parameter
  // area lies in its box; returns how many points were inside.
  static int ExpectBoxHolds(const YSrf* s) {
    EXPECT_EQ(s->box_effect, YEFFECT);
    const YParea* pa = s->parea_p;
    int inside = 0;
    for (int i = 0; i <= 60; ++i) {
      for (int j = 0; j <= 60; ++j) {
        const double uv[2] = {pa->su + (pa->eu - pa->su) * i / 60.0, pa->sv + (pa->ev - pa->sv) * j / 60.0};
        const int io = ykio10(s, uv, kTol);
        if (io != 0 && io != 1) continue;
        ++inside;
        const V3 p = SurfaceAt(s, uv[0], uv[1]);
        for (int k = 0; k < 3; ++k) {
          EXPECT_GE(p[k], s->box[k] - 1e-9) << "uv " << uv[0] << " " << uv[1];
          EXPECT_LE(p[k], s->box[k + 3] + 1e-9) << "uv " << uv[0] << " " << uv[1];
        }
      }
    }
    return inside;
  }
  // A plane record and the frame the converter gives it.
  PlaneFrame PlaneOf(const Rec& rec) {
    YSrf* s = nullptr;
    EXPECT_EQ(NSiofChgBSfSY(rec.get(), kTol, &s), 0);
    const PlaneFrame f = FrameOf(s);
    EXPECT_EQ(WmFreeSfC(s), 0);
    return f;
  }
};

// A square loop of four lines through the given corners.
void Square(Loops* l, const V3& a, const V3& b, const V3& c, const V3& d) {
  l->Line(0, a, b);
  l->Line(0, b, c);
  l->Line(0, c, d);
  l->Line(0, d, a);
}

TEST_F(IofFaceTest, LargePlaneIsCutToItsSmallLoopWidenedBy5Percent) {
  Rec pln(NSATR_PLN, entenc::pln({0, {-500, 500, -500, 500, 0, 0}, {0, 0, 0}, {0, 0, 1}, {0, 0, 1}, 0}));
  const PlaneFrame f = PlaneOf(pln);
  const V3 c[4] = {{10, 30, 0}, {20, 30, 0}, {20, 40, 0}, {10, 40, 0}};
  Loops loops;
  Square(&loops, c[0], c[1], c[2], c[3]);
  const YSrf* s = Face(pln, &loops);
  ASSERT_NE(s, nullptr);
  // The loop's range in the plane's frame, widened by 5 % of its size.
  double u0 = 1e9, u1 = -1e9, v0 = 1e9, v1 = -1e9;
  for (const V3& p : c) {
    const double u = Dot(Sub(p, f.p), f.x), v = Dot(Sub(p, f.p), f.y);
    u0 = std::min(u0, u), u1 = std::max(u1, u), v0 = std::min(v0, v), v1 = std::max(v1, v);
  }
  const double du = 0.05 * (u1 - u0), dv = 0.05 * (v1 - v0);
  ExpectArea(s, u0 - du, u1 + du, v0 - dv, v1 + dv, 1e-9);
  EXPECT_EQ(s->pareaf, YNCONS);
  // The face's loop, its curves running through the corners.
  ASSERT_EQ(s->n_bnd, 1);
  const YSgm* g = s->cbnd_p->sgm_p;
  ASSERT_EQ(s->cbnd_p->n_sgm, 4);
  for (int i = 0; i < 4; ++i, g = g->next_p) {
    double p[3];
    EXPECT_EQ(yvtp00(g->crv_p, 0, p), 0);
    ExpectNearRel(FromPtr(p), c[i], 1e-12, "segment start");
  }
  EXPECT_GT(ExpectBoxHolds(s), 100);
  EXPECT_LT(s->box[3] - s->box[0], 11.0);  // the box of the face, not of the plane
}

TEST_F(IofFaceTest, TracedCutWritesItsSteps) {
  Rec pln(NSATR_PLN, entenc::pln({0, {-500, 500, -500, 500, 0, 0}, {0, 0, 0}, {0, 0, 1}, {0, 0, 1}, 0}));
  Loops loops;
  Square(&loops, {10, 30, 0}, {20, 30, 0}, {20, 40, 0}, {10, 40, 0});
  Start("75466\n75462");
  const YSrf* s = Face(pln, &loops);
  const std::string out = Stop();
  ASSERT_NE(s, nullptr);
  for (const char* text : {"新ソルバ形式変換前の面", "QUENDAR面属性", "入力面のPAREA", "切り取り比較PAREA(マージ後)",
                           "cflg = ", "切り取りで使用するPAREA)", "org(su:", "out(su:", "切り取り後の面属性",
                           "QUENDAR曲面形式", "stat ="}) {
    EXPECT_TRUE(Has(out, text)) << text;
  }
  EXPECT_FALSE(Has(out, "NOT PAREA CUT"));
}

TEST_F(IofFaceTest, FaceCoveringItsBaseWithin5PercentKeepsItsArea) {
  Rec pln(NSATR_PLN, entenc::pln({0, {-50, 50, -50, 50, 0, 0}, {0, 0, 0}, {0, 0, 1}, {0, 0, 1}, 0}));
  const PlaneFrame f = PlaneOf(pln);
  const double e = 50 * std::sqrt(2.0) + 10.0;
  {
    SCOPED_TRACE("loop at 97 % of the base");
    const double a = 0.97 * e;
    Loops loops;
    Square(&loops, f.At(-a, -a), f.At(a, -a), f.At(a, a), f.At(-a, a));
    const YSrf* s = Face(pln, &loops);
    ASSERT_NE(s, nullptr);
    ExpectArea(s, -e, e, -e, e, 1e-9);
    EXPECT_EQ(s->cbnd_p->n_sgm, 4);
    EXPECT_GT(ExpectBoxHolds(s), 100);
  }
  {
    SCOPED_TRACE("no face loops: the plane's own square");
    Loops none;
    const YSrf* s = Face(pln, &none);
    ASSERT_NE(s, nullptr);
    ExpectArea(s, -e, e, -e, e, 1e-9);
    EXPECT_EQ(s->n_bnd, 1);
    EXPECT_EQ(s->cbnd_p->n_sgm, 4);
  }
  {
    SCOPED_TRACE("one side well inside: cut there, the others keep the loop's edges");
    const double a = 0.97 * e, b = 0.5 * e;
    Loops loops;
    Square(&loops, f.At(-a, -a), f.At(b, -a), f.At(b, a), f.At(-a, a));
    const YSrf* s = Face(pln, &loops);
    ASSERT_NE(s, nullptr);
    ExpectArea(s, -a, b + 0.05 * (a + b), -a, a, 1e-9);
  }
}

TEST_F(IofFaceTest, LoopsNarrowerThanTheParameterToleranceAreNotCut) {
  // Two long sides 0.0005 apart in v; the short sides are shorter than the
  // distance tolerance and drop out.
  Rec pln(NSATR_PLN, entenc::pln({0, {-50, 50, -50, 50, 0, 0}, {0, 0, 0}, {0, 0, 1}, {0, 0, 1}, 0}));
  const PlaneFrame f = PlaneOf(pln);
  const double e = 50 * std::sqrt(2.0) + 10.0;
  Loops loops;
  Square(&loops, f.At(0, 0), f.At(10, 0), f.At(10, 0.0005), f.At(0, 0.0005));
  const YSrf* s = Face(pln, &loops);
  ASSERT_NE(s, nullptr);
  ExpectArea(s, -e, e, -e, e, 1e-9);
  EXPECT_EQ(s->cbnd_p->n_sgm, 2);
}

TEST_F(IofFaceTest, ZeroLengthSecondBoundaryLosesItsSegment) {
  Rec pln(NSATR_PLN, entenc::pln({0, {-50, 50, -50, 50, 0, 0}, {0, 0, 0}, {0, 0, 1}, {0, 0, 1}, 0}));
  // Half a disc: the arc, a line of zero length, the diameter.
  const V3 a = {10, 0, 0}, b = {-10, 0, 0};
  Loops loops;
  loops.Add(0, NSATR_CARC, entenc::carc({kBox, {0, 0, 0}, {0, 0, 1}, 10.0, a, b}));
  loops.Line(0, b, b);
  loops.Line(0, b, a);
  const YSrf* s = Face(pln, &loops);
  ASSERT_NE(s, nullptr);
  ASSERT_EQ(s->n_bnd, 1);
  const YCbnd* l = s->cbnd_p;
  ASSERT_EQ(l->n_sgm, 2);
  const YSgm* g1 = l->sgm_p;
  const YSgm* g2 = g1->next_p;
  EXPECT_EQ(g2->next_p, g1);
  EXPECT_EQ(g1->prev_p, g2);
  EXPECT_EQ(g2->prev_p, g1);
  EXPECT_EQ(g1->crv_p->ltyp, YCRCARC);
  EXPECT_EQ(g2->crv_p->ltyp, YLSEG);
  EXPECT_GT(ExpectBoxHolds(s), 100);
}

TEST_F(IofFaceTest, LoopsOfOnlyDegenerateBoundariesEndEmpty) {
  Rec cyl(NSATR_CYL, entenc::cyl({1, 0, 0, kBox, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 0}, 10, 5, 0,
                                  kPi, {0, 0, 1}}));
  YSrf* s = nullptr;
  ASSERT_EQ(NSiofChgBSfSY(cyl.get(), kTol, &s), 0);
  Keep(s);
  Loops loops;
  const V3 p = {5, 0, 1};
  loops.Line(0, p, p);
  loops.Line(0, p, p);
  loops.Line(1, {5, 0, 1}, {5, 0, 4});
  loops.Line(1, p, p);
  loops.Line(1, {5, 0, 4}, {5, 0, 1});
  ASSERT_EQ(NSiofChgSLop(loops.n(), loops.counts(), loops.lists(), kTol, s), 0);
  EXPECT_EQ(s->pareaf, YNCONS);
  ASSERT_EQ(s->n_bnd, 2);
  EXPECT_EQ(s->cbnd_p->n_sgm, 0);
  EXPECT_EQ(s->cbnd_p->sgm_p, nullptr);
  const YCbnd* l2 = s->cbnd_p->next_p;
  ASSERT_EQ(l2->n_sgm, 2);
  EXPECT_EQ(l2->sgm_p->next_p->next_p, l2->sgm_p);
}

TEST_F(IofFaceTest, CylinderFaceIsCutInBothParameters) {
  Rec cyl(NSATR_CYL, entenc::cyl({1, 0, 0, kBox, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 0}, 10, 5, 0,
                                  kPi / 2, {0, 0, 1}}));
  auto on = [](double ang, double z) { return V3{5 * std::cos(ang), 5 * std::sin(ang), z}; };
  Loops loops;
  loops.Add(0, NSATR_CARC, entenc::carc({kBox, {0, 0, 2}, {0, 0, 1}, 5, on(0.2, 2), on(1.2, 2)}));
  loops.Line(0, on(1.2, 2), on(1.2, 8));
  loops.Add(0, NSATR_CARC, entenc::carc({kBox, {0, 0, 8}, {0, 0, -1}, 5, on(1.2, 8), on(0.2, 8)}));
  loops.Line(0, on(0.2, 8), on(0.2, 2));
  const YSrf* s = Face(cyl, &loops);
  ASSERT_NE(s, nullptr);
  ExpectArea(s, 0.2 - 0.05, 1.2 + 0.05, 2 - 0.3, 8 + 0.3, 1e-6);
  EXPECT_EQ(s->cbnd_p->n_sgm, 4);
  EXPECT_GT(ExpectBoxHolds(s), 100);
}

TEST_F(IofFaceTest, LeftTurningRevolutionComesOutRightTurningAboutTheOppositeAxis) {
  const V3 o = {1, 2, 3};
  const V3 ax = Unit({0, 0.3, 1});
  const V3 side = Unit(Cross(ax, {1, 0, 0}));
  const V3 p0 = Add(o, Scale(2, side)), p1 = Add(o, Add(Scale(4, side), Scale(5, ax)));
  Rec rev(NSATR_REV, entenc::rev_store({0, 0, kBox, 2, 0, o, ax, 0.5, 2.5, ax}, NSATR_LIN,
                                       entenc::lin({kBox, p0, p1}), nullptr));
  Loops none;
  const YSrf* s = Face(rev, &none);
  ASSERT_NE(s, nullptr);
  const auto* rvl = static_cast<const YRvlAtr*>(s->bsrf_p->attribute_u);
  EXPECT_EQ(rvl->rlflag, YRIGHT);
  ExpectNearRel(FromPtr(rvl->rev_vec), Scale(-1, ax), 1e-15, "axis");
  // The same points as the left turn about the record's axis.
  const YParea* pa = s->parea_p;
  for (double fu : {0.0, 0.4, 1.0}) {
    for (double fv : {0.0, 0.5, 1.0}) {
      const double u = pa->su + fu * (pa->eu - pa->su), v = pa->sv + fv * (pa->ev - pa->sv);
      const V3 prof = Add(p0, Scale(v, Unit(Sub(p1, p0))));
      ExpectNearRel(SurfaceAt(s, u, v), Rotate(prof, o, ax, -u), 1e-12, "left turn");
    }
  }
}

TEST_F(IofFaceTest, FailuresLeaveNothingBehind) {
  Rec lin(NSATR_LIN, entenc::lin({kBox, {0, 0, 0}, {1, 0, 0}}));
  Loops none;
  EXPECT_EQ(Face(lin, &none, -2), nullptr);
  // A boundary that is no curve: the loop conversion's status.
  Rec pln(NSATR_PLN, entenc::pln({0, {-50, 50, -50, 50, 0, 0}, {0, 0, 0}, {0, 0, 1}, {0, 0, 1}, 0}));
  Loops bad;
  bad.Line(0, {0, 0, 0}, {1, 0, 0});
  bad.Add(0, NSATR_POINT, entenc::point({kBox, 1, {{0, 0, 0}}}));
  EXPECT_EQ(Face(pln, &bad, -2), nullptr);
  // A converter that fails: -3.
  entenc::PolIf both{};
  both.poleu = 1;
  both.polev = 4;
  Rec cone2(NSATR_CONE, entenc::cone({1, 0, 0, kBox, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 0}, 1, 2, 0,
                                      1, {0, 0, 1}},
                                     &both));
  EXPECT_EQ(Face(cone2, &none, -3), nullptr);
}

}  // namespace
