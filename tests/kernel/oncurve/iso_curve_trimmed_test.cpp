// Iso-parameter curves clipped to a trimmed surface: the pieces inside a
// plane with a square hole and inside a face of a cylinder, their ends
// against the closed-form crossings of the iso line with the loops, and the
// refusals.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "kernel/base/wm.h"
#include "kernel/base/yeval.h"
#include "kernel/construct/surface_internal.h"
#include "kernel/construct/ysurface.h"
#include "kernel/oncurve/yoncurve.h"
#include "tests/kernel/trim/trim_test_support.h"

namespace {

using dsctest::k2Pi;
using dsctest::kTol;
using P3 = std::array<double, 3>;

struct Piece {
  P3 s, e;              // 3D ends
  std::array<double, 2> suv, euv;  // uv ends (when the uv curve is there)
  bool has_uv;
};

// An iso line (dir 0: u = prm held, 1: v) and the 3D ends of the pieces
// it should leave, in order along it.
struct Case {
  const char* name;
  int dir;
  double prm;
  std::vector<std::array<P3, 2>> want;
};

P3 CrvAt(const YCrv* c, double t) {
  double v[9] = {};
  EXPECT_EQ(yvcv00(c->bcrv_p, t, 0, v), 0);
  return {v[0], v[1], v[2]};
}

class IsoTrimTest : public dsctest::TrimSurfaceTest {
 protected:
  void TearDown() override {
    for (YHead* h : heads_) WmFreeCn(h);
    heads_.clear();
    dsctest::TrimSurfaceTest::TearDown();
  }
  // yspr01 with the pieces read out.
  int Run(YSrf* s, int pc_flag, int dir, double prm, std::vector<Piece>* out,
          const double* tol = kTol) {
    YHead* h = nullptr;
    testing::internal::CaptureStdout();
    const int st = yspr01(s, pc_flag, dir, prm, tol, &h);
    testing::internal::GetCapturedStdout();
    if (h != nullptr) heads_.push_back(h);
    if (st != 0) {
      EXPECT_EQ(h, nullptr) << "no list without status 0";
      return st;
    }
    EXPECT_NE(h, nullptr);
    if (h == nullptr) return st;
    const YChain* first = h->common_p->start_chain_p;
    for (const YChain* c = first; c != nullptr; c = c->next_p == first ? nullptr : c->next_p) {
      const auto* d = static_cast<const YCsData*>(c->data_p_p);
      const YaPrmRange* r = d->xyz_crv_p->prm_range_p;
      Piece p{CrvAt(d->xyz_crv_p, r->ts), CrvAt(d->xyz_crv_p, r->te), {}, {}, false};
      if (d->uv_crv_p != nullptr) {
        const YaPrmRange* q = d->uv_crv_p->prm_range_p;
        const P3 a = CrvAt(d->uv_crv_p, q->ts), b = CrvAt(d->uv_crv_p, q->te);
        p.suv = {a[0], a[1]};
        p.euv = {b[0], b[1]};
        p.has_uv = true;
        // Along the piece the uv curve and the 3D curve meet on the surface.
        for (int i = 0; i <= 8; ++i) {
          const double f = i / 8.0;
          const P3 x = CrvAt(d->xyz_crv_p, r->ts + f * (r->te - r->ts));
          const P3 w = CrvAt(d->uv_crv_p, q->ts + f * (q->te - q->ts));
          const double uv[2] = {w[0], w[1]};
          double val[30] = {};
          EXPECT_EQ(yvsf13(s->bsrf_p, uv, 0, -1, -1, val), 0);
          for (int k = 0; k < 3; ++k) EXPECT_NEAR(val[k], x[k], 1e-6) << "sample " << i;
        }
      }
      out->push_back(p);
    }
    return st;
  }
  static void ExpectNear(const P3& got, const P3& want, const std::string& what) {
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(got[k], want[k], 1e-6) << what << " [" << k << "]";
  }
  std::vector<YHead*> heads_;
};

// The face 0..10 x 0..6 with the hole 4..6 x 2..4 on the plane z = 0
// (u = x, v = y): the pieces run between the crossings of the iso line
// with the loops.
TEST_F(IsoTrimTest, PlaneWithAHole) {
  const std::vector<Case> cases = {
      {"v 3 through the hole", 1, 3.0, {{P3{0, 3, 0}, P3{4, 3, 0}}, {P3{6, 3, 0}, P3{10, 3, 0}}}},
      {"u 5 through the hole", 0, 5.0, {{P3{5, 0, 0}, P3{5, 2, 0}}, {P3{5, 4, 0}, P3{5, 6, 0}}}},
      {"v 1 below the hole", 1, 1.0, {{P3{0, 1, 0}, P3{10, 1, 0}}}},
      {"u 8 beside the hole", 0, 8.0, {{P3{8, 0, 0}, P3{8, 6, 0}}}},
      {"v 8 above the face", 1, 8.0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    YSrf* s = PlaneWithHole();
    for (int pc : {0, 1}) {
      std::vector<Piece> got;
      const int st = Run(s, pc, c.dir, c.prm, &got);
      if (c.want.empty()) {
        EXPECT_EQ(st, 1);
        continue;
      }
      ASSERT_EQ(st, 0);
      ASSERT_EQ(got.size(), c.want.size());
      for (size_t k = 0; k < got.size(); ++k) {
        const std::string what = "piece " + std::to_string(k);
        ExpectNear(got[k].s, c.want[k][0], what + " start");
        ExpectNear(got[k].e, c.want[k][1], what + " end");
        EXPECT_EQ(got[k].has_uv, pc == 1);
        if (got[k].has_uv) {
          EXPECT_NEAR(got[k].suv[0], c.want[k][0][0], 1e-6);
          EXPECT_NEAR(got[k].suv[1], c.want[k][0][1], 1e-6);
          EXPECT_NEAR(got[k].euv[0], c.want[k][1][0], 1e-6);
          EXPECT_NEAR(got[k].euv[1], c.want[k][1][1], 1e-6);
        }
      }
    }
  }
}

// A face u 0.5..1.5 x v 0..1 of the cylinder of radius 2 about z whose
// area is one whole period: the circle v = 0.5 keeps its arc from u 0.5 to
// 1.5; the generator u = 1 runs from v 0 to 1; u = 3 misses the face.
TEST_F(IsoTrimTest, CylinderFace) {
  auto at = [](double u, double v) { return P3{2 * std::cos(u), 2 * std::sin(u), v}; };
  auto seg = [&](double u0, double v0, double u1, double v1) {
    const P3 p = at(u0, v0), q = at(u1, v1);
    return dsctest::Seg{u0, v0, u1, v1, {p[0], p[1], p[2]}, {q[0], q[1], q[2]}};
  };
  const std::vector<Case> cases = {
      {"circle v 0.5", 1, 0.5, {{at(0.5, 0.5), at(1.5, 0.5)}}},
      {"generator u 1", 0, 1.0, {{at(1, 0), at(1, 1)}}},
      {"generator u 3", 0, 3.0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    YSrf* s = Cylinder();
    SetLoops(s, {dsctest::Loop{{seg(0.5, 0, 1.5, 0), seg(1.5, 0, 1.5, 1), seg(1.5, 1, 0.5, 1),
                                 seg(0.5, 1, 0.5, 0)},
                                {}}});
    std::vector<Piece> got;
    const int st = Run(s, 1, c.dir, c.prm, &got);
    if (c.want.empty()) {
      EXPECT_EQ(st, 1);
      continue;
    }
    ASSERT_EQ(st, 0);
    ASSERT_EQ(got.size(), 1u);
    ExpectNear(got[0].s, c.want[0][0], "start");
    ExpectNear(got[0].e, c.want[0][1], "end");
  }
}

// A free surface bounded by the border of its parameter area (u 0..4,
// v 0..3, a warped bilinear patch): the iso line v = 1.5 is one piece from
// border to border; a held v outside the area gives nothing.
TEST_F(IsoTrimTest, FreeSurfaceBoundedByItsArea) {
  const double brku[2] = {0, 4}, brkv[2] = {0, 3};
  const std::int32_t mlt[2] = {2, 2};
  const double cp[12] = {0, 0, 0, 4, 0, 1, 0, 3, 0.5, 4, 3, -1};
  YSrf* s = nullptr;
  ASSERT_EQ(ygfs01(1, 1, 1, 1, brku, brkv, mlt, mlt, 2, 2, cp, 0, 0, 0, 0, 0, 1, 0, 1, kTol, &s),
            0);
  srfs_.push_back(s);
  ASSERT_EQ(s->pareaf, YCONBSF);
  auto srf_at = [&](double u, double v) {
    const double uv[2] = {u, v};
    double val[30] = {};
    EXPECT_EQ(yvsf13(s->bsrf_p, uv, 0, -1, -1, val), 0);
    return P3{val[0], val[1], val[2]};
  };
  for (int dir : {0, 1}) {
    SCOPED_TRACE(dir);
    std::vector<Piece> got;
    const double prm = dir == 0 ? 1.0 : 1.5;
    const int st = Run(s, 1, dir, prm, &got);
    ASSERT_EQ(st, 0);
    ASSERT_EQ(got.size(), 1u);
    ExpectNear(got[0].s, dir == 0 ? srf_at(prm, 0) : srf_at(0, prm), "start");
    ExpectNear(got[0].e, dir == 0 ? srf_at(prm, 3) : srf_at(4, prm), "end");
  }
  std::vector<Piece> none;
  EXPECT_EQ(Run(s, 1, 1, 3.5, &none), 1);
  EXPECT_TRUE(none.empty());
}

// An infinite plane: the whole line and its uv line, uncut.
TEST_F(IsoTrimTest, InfinitePlaneGivesTheWholeLine) {
  YSrf* s = Plane();
  s->mtype = YINFPLANE;
  WmFreePa(s->parea_p);
  s->parea_p = nullptr;
  for (int pc : {0, 1}) {
    YHead* h = nullptr;
    ASSERT_EQ(yspr01(s, pc, 0, 2.0, kTol, &h), 0);
    heads_.push_back(h);
    const YChain* first = h->common_p->start_chain_p;
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->next_p == first || first->next_p == nullptr, true) << "one piece";
    const auto* d = static_cast<const YCsData*>(first->data_p_p);
    EXPECT_EQ(d->xyz_crv_p->ltyp, YINFLIN);
    EXPECT_EQ(d->xyz_crv_p->prm_range_p->range_flag, YALL);
    const P3 p = CrvAt(d->xyz_crv_p, 7.0);
    EXPECT_NEAR(p[0], 2.0, 1e-12);
    if (pc == 1) {
      ASSERT_NE(d->uv_crv_p, nullptr);
      EXPECT_EQ(d->uv_crv_p->ltyp, YINFLIN);
    } else {
      EXPECT_EQ(d->uv_crv_p, nullptr);
    }
  }
}

TEST_F(IsoTrimTest, Refusals) {
  YSrf* s = PlaneWithHole();
  std::vector<Piece> got;
  EXPECT_EQ(Run(s, 2, 0, 1.0, &got), -2);
  EXPECT_EQ(Run(s, 0, 2, 1.0, &got), -1);
  const double zero[2] = {0.0, 1e-6};
  EXPECT_EQ(Run(s, 0, 0, 1.0, &got, zero), -31);
  EXPECT_EQ(Run(s, 0, 0, 2e10, &got), 1);
  EXPECT_EQ(Run(s, 0, 0, -20.0, &got), 1) << "outside the area of a plane";
  EXPECT_TRUE(got.empty());
}

}  // namespace
