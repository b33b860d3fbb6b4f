// Boundary points on the seam of a whole sphere: a quarter of a cap (u 0 to
// pi/2, from its rim up to the pole) whose meridian on the seam came out at
// u = 2 pi, as rounding may give it, is put back on the end of the area its
// neighbours lie on, whichever polyline the loop names first and whichever
// of the two faces of an edge the face is; a loop that crosses the seam
// keeps its points where they are.
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "kernel/base/wm.h"
#include "model/boundary_loops_internal.h"
#include "model/nsglb.h"
#include "tests/fixtures/trim_shapes.h"

namespace {

using trimtest::k2Pi;
using trimtest::kPi;

constexpr double kR = 15.0, kDepth = 10.0;
constexpr std::int32_t kFace = 7, kOther = 8;
const double kTolA[2] = {0.01, 0.01};
const double kPrmTol[2] = {1.0e-6, 1.0e-6};

void At(double u, double v, double* x) {
  x[0] = kR * std::cos(v) * std::cos(u);
  x[1] = kR * std::cos(v) * std::sin(u);
  x[2] = -kDepth + kR * std::sin(v);
}

class LoopSeams : public trimtest::TrimTest {
 protected:
  YSrf* Sphere() {
    YSrf* s = Keep(WmPAlcSphC(nullptr, 1));
    if (s == nullptr) return nullptr;
    auto* atr = static_cast<YSphAtr*>(s->bsrf_p->attribute_u);
    atr->rlflag = YRIGHT;
    const double c[3] = {0, 0, -kDepth}, x[3] = {1, 0, 0}, y[3] = {0, 1, 0}, z[3] = {0, 0, 1};
    std::memcpy(atr->center, c, sizeof c);
    std::memcpy(atr->base_x, x, sizeof x);
    std::memcpy(atr->base_y, y, sizeof y);
    std::memcpy(atr->base_z, z, sizeof z);
    atr->radius = kR;
    YPoleInf* p = atr->pole_inf_p;
    std::memset(p, 0, sizeof *p);
    p->poleu = YNONE;
    p->polev = YB;
    p->str_polev_par = -kPi / 2;
    p->end_polev_par = kPi / 2;
    At(0, -kPi / 2, p->str_polev_xyz);
    At(0, kPi / 2, p->end_polev_xyz);
    s->srf_side = TRUE;
    trimtest::SetArea(s, 0, k2Pi, -kPi / 2, kPi / 2);
    return s;
  }
};

// A polyline of the loop through the given (u, v), its face on the left
// (or on the right, with the other face's parameters left far off).
struct Poly {
  std::vector<PLinData> pts;
  PlyLin ply{};
  void Make(const std::vector<trimtest::UV>& uv, bool face_on_right) {
    pts.assign(uv.size(), PLinData{});
    for (std::size_t i = 0; i < uv.size(); ++i) {
      PLinData& q = pts[i];
      At(uv[i].u, uv[i].v, q.pntA);
      double* mine = face_on_right ? q.rsprm : q.lsprm;
      double* theirs = face_on_right ? q.lsprm : q.rsprm;
      mine[0] = uv[i].u, mine[1] = uv[i].v;
      theirs[0] = theirs[1] = 99.0;
    }
    ply.npnt = static_cast<std::int32_t>(pts.size());
    ply.plinP = pts.data();
    ply.lsfid = face_on_right ? kOther : kFace;
    ply.rsfid = face_on_right ? kFace : kOther;
  }
  const double* Uv(std::size_t i) const {
    return ply.rsfid == kFace ? pts[i].rsprm : pts[i].lsprm;
  }
};

TEST_F(LoopSeams, SeamMeridianTakesTheEndItsNeighboursLieOn) {
  YSrf* s = Sphere();
  ASSERT_NE(s, nullptr);
  const double v0 = std::asin(kDepth / kR), top = kPi / 2, q = kPi / 2;
  // The rim, the meridian at pi/2 up to the pole, the seam meridian down,
  // its points (the pole's too) at 2 pi.
  const std::vector<std::vector<trimtest::UV>> pieces = {
      {{0, v0}, {q / 2, v0}, {q, v0}},
      {{q, v0}, {q, (v0 + top) / 2}, {q, top}},
      {{k2Pi, top}, {k2Pi, (v0 + top) / 2}, {k2Pi, v0}}};
  for (const bool right : {false, true}) {
    for (int start = 0; start < 3; ++start) {
      const std::string what = std::string(right ? "face on the right" : "face on the left") +
                               ", loop from polyline " + std::to_string(start);
      Poly poly[3];
      std::vector<PlyLin> plys;
      for (int k = 0; k < 3; ++k) {
        poly[k].Make(pieces[static_cast<std::size_t>((k + start) % 3)], right);
        plys.push_back(poly[k].ply);
      }
      // The loop's first point takes its last point's parameters.
      std::memcpy(right ? poly[0].pts[0].rsprm : poly[0].pts[0].lsprm,
                  poly[2].Uv(poly[2].pts.size() - 1), 2 * sizeof(double));
      NLopDat lop{};
      lop.nply = 3;
      lop.plyA = plys.data();
      NLopSet set{};
      set.nlop = 1;
      set.lopA = &lop;
      ASSERT_EQ(NSglbMdlBndSm(&set, kFace, s, kTolA, kPrmTol), 0) << what;
      for (int k = 0; k < 3; ++k) {
        for (std::size_t i = 0; i < poly[k].pts.size(); ++i) {
          const double u = poly[k].Uv(i)[0];
          EXPECT_GE(u, -1e-12) << what << ", polyline " << k << " point " << i;
          EXPECT_LE(u, q + 1e-12) << what << ", polyline " << k << " point " << i;
        }
      }
      if (!right) {
        EXPECT_NEAR(lop.uvbox[0], 0.0, 1e-12) << what;
        EXPECT_NEAR(lop.uvbox[2], q, 1e-12) << what;
        EXPECT_EQ(set.uvbox[0], lop.uvbox[0]) << what;
        EXPECT_EQ(set.uvbox[2], lop.uvbox[2]) << what;
      }
    }
  }
}

TEST_F(LoopSeams, LoopAcrossTheSeamStays) {
  YSrf* s = Sphere();
  ASSERT_NE(s, nullptr);
  const double v0 = 0.2, v1 = 0.6;
  // A window from u = 6 across the seam to u = 0.3: its points on the seam
  // lie between neighbours on both ends.
  const std::vector<trimtest::UV> uv = {{6.0, v0},  {k2Pi, v0}, {0.3, v0},  {0.3, v1},
                                        {0.0, v1},  {6.0, v1},  {6.0, v0}};
  Poly poly;
  poly.Make(uv, false);
  PlyLin ply = poly.ply;
  NLopDat lop{};
  lop.nply = 1;
  lop.plyA = &ply;
  NLopSet set{};
  set.nlop = 1;
  set.lopA = &lop;
  ASSERT_EQ(NSglbMdlBndSm(&set, kFace, s, kTolA, kPrmTol), 0);
  for (std::size_t i = 0; i < uv.size(); ++i) EXPECT_EQ(poly.Uv(i)[0], uv[i].u) << i;
}

}  // namespace
