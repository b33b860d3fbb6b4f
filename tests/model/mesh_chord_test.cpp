// Chord error of the mesh grid: the largest distance between the grid's
// triangles (their vertices moved by the offset along the vertex normals)
// and the offset surface, by dense sampling of every triangle, for every
// analytic kind and two bicubic surfaces, without offset and with it on
// either side. Distances: closed forms on cylinders, spheres and cones,
// the foot found by Newton's method on the others.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "entity/nsatr.h"
#include "kernel/base/yeval.h"
#include "kernel/base/ykernel.h"
#include "model/mesh_grid_internal.h"
#include "model/nsglb.h"
#include "tests/model/mesh_grid_support.h"

namespace {

using namespace mtest;
using namespace mgtest;

constexpr double kChk = 0.01;
constexpr double kOfs = 2.0;

enum class Ref { Cylinder, Sphere, Cone, Newton };

struct Kind {
  const char* name;
  std::int32_t type;
  entenc::Bytes (*rec)();
  Ref ref;
  double bound;  // in units of chktol
};

entenc::Bytes Cylinder() { return CylinderRec(10.0, 6.0, 0.2, 3.6); }
entenc::Bytes Sphere() { return SphereRec(10.0, nullptr); }
// The cone of ConeRec cut at z = 4, below its apex: the inner offset by 2
// keeps clear of the axis there.
entenc::Bytes Frustum() {
  return entenc::cone({1, 0, 0, {-4, 4, -4, 4, 0, 4}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 0}, 4, 8, 0,
                       2 * kPi, {0, 0, 1}},
                      nullptr);
}

// Distance from q to the offset surface at distance d along the normals.
double Distance(const YSrf* s, Ref ref, const V3& q, double d, double u0, double v0) {
  switch (ref) {
    case Ref::Cylinder:  // radius 10 about z, normals outward
      return std::fabs(std::hypot(q[0], q[1]) - (10.0 + d));
    case Ref::Sphere:  // radius 10 about the origin, normals outward
      return std::fabs(Norm(q) - (10.0 + d));
    case Ref::Cone: {  // radius 4 at z = 0, apex at z = 8, normals outward
      const double L = std::hypot(4.0, 8.0);
      const double sd = ((std::hypot(q[0], q[1]) - 4.0) * 8.0 + q[2] * 4.0) / L;
      return std::fabs(sd - d);
    }
    case Ref::Newton:
      break;
  }
  const YParea* pa = s->parea_p;
  double uv[2] = {u0, v0};
  double val[9], n[3];
  for (int it = 0; it < 40; ++it) {
    yvsf00(s->bsrf_p, uv, 1, val, n);
    const V3 r = Sub(q, FromPtr(val));
    const V3 su = FromPtr(val + 3), sv = FromPtr(val + 6);
    const double a = Dot(su, su), b = Dot(su, sv), c = Dot(sv, sv);
    const double g0 = Dot(su, r), g1 = Dot(sv, r), det = a * c - b * b;
    if (!(std::fabs(det) > 1e-300)) break;
    const double du = (c * g0 - b * g1) / det, dv = (a * g1 - b * g0) / det;
    uv[0] = std::clamp(uv[0] + du, std::min(pa->su, pa->eu), std::max(pa->su, pa->eu));
    uv[1] = std::clamp(uv[1] + dv, std::min(pa->sv, pa->ev), std::max(pa->sv, pa->ev));
    if (std::fabs(du) + std::fabs(dv) < 1e-15) break;
  }
  yvsf00(s->bsrf_p, uv, 1, val, n);
  return Norm(Sub(q, Add(FromPtr(val), Scale(d, FromPtr(n)))));
}

class MeshChordTest : public MeshTest {
 protected:
  // Largest distance over the triangles of the grid offset by d.
  double Largest(const YSrf* s, Ref ref, const NMshDat* m, double d) {
    double worst = 0.0;
    const int nu = m->unum;
    auto corner = [&](int i, int j) {
      const NVtxDat& v = m->vtxA[j * (nu + 1) + i];
      return Add(V3{v.x, v.y, v.z}, Scale(d, V3{v.nx, v.ny, v.nz}));
    };
    // Sixths of every side on the closed forms; thirds (with the centroid)
    // where each sample costs a Newton search.
    const int kN = ref == Ref::Newton ? 3 : 6;
    for (int j = 0; j < m->vnum; ++j) {
      for (int i = 0; i < nu; ++i) {
        // Upper-left (A, C, D) and lower-right (A, B, C), with their uv.
        const int tri[2][3][2] = {{{i, j}, {i + 1, j + 1}, {i, j + 1}}, {{i, j}, {i + 1, j}, {i + 1, j + 1}}};
        for (const auto& t : tri) {
          const V3 P[3] = {corner(t[0][0], t[0][1]), corner(t[1][0], t[1][1]), corner(t[2][0], t[2][1])};
          for (int a = 0; a <= kN; ++a) {
            for (int b = 0; a + b <= kN; ++b) {
              const double wa = 1.0 * a / kN, wb = 1.0 * b / kN, wc = 1.0 - wa - wb;
              const V3 q = Add(Add(Scale(wc, P[0]), Scale(wa, P[1])), Scale(wb, P[2]));
              const double u = wc * m->uprmA[t[0][0]] + wa * m->uprmA[t[1][0]] + wb * m->uprmA[t[2][0]];
              const double v = wc * m->vprmA[t[0][1]] + wa * m->vprmA[t[1][1]] + wb * m->vprmA[t[2][1]];
              worst = std::max(worst, Distance(s, ref, q, d, u, v));
            }
          }
        }
      }
    }
    return worst;
  }
};

TEST_F(MeshChordTest, TrianglesStayNearTheOffsetSurface) {
  const Kind kinds[] = {
      {"cylinder", NSATR_CYL, Cylinder, Ref::Cylinder, 1.0},
      {"sphere", NSATR_SPH, Sphere, Ref::Sphere, 1.0},
      {"cone", NSATR_CONE, Frustum, Ref::Cone, 1.0},
      {"torus", NSATR_REV, TorusRec, Ref::Newton, 1.0},
      {"bicubic dome", NSATR_FSRF, DomeRec, Ref::Newton, 1.5},
      {"bicubic wave", NSATR_FSRF, WaveRec, Ref::Newton, 1.5},
  };
  for (const Kind& k : kinds) {
    YSrf* s = Surface(k.type, k.rec());
    ASSERT_NE(s, nullptr) << k.name;
    for (int ofsdir : {0, 1, 2, 3}) {
      SCOPED_TRACE(testing::Message() << k.name << " ofsdir " << ofsdir);
      NMshDat* m = Mesh(s, ofsdir, kOfs, kChk);
      ASSERT_NE(m, nullptr);
      std::vector<double> sides;
      if (ofsdir == 0) sides.push_back(0.0);
      if (ofsdir == 1 || ofsdir == 3) sides.push_back(kOfs);
      if (ofsdir == 2 || ofsdir == 3) sides.push_back(-kOfs);
      for (double d : sides) {
        const double err = Largest(s, k.ref, m, d);
        std::printf("[ chord    ] %-13s ofsdir %d side %+4.1f grid %4d x %-4d largest %.5f (chktol %.3f)\n",
                    k.name, ofsdir, d, m->unum, m->vnum, err, kChk);
        EXPECT_LE(err, k.bound * kChk) << "side " << d;
      }
    }
  }
}

}  // namespace
