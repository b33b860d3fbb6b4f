// Models and reference checks of the boundary-edge polyline tests (see
// edge_polyline_support.h).
#include "tests/model/edge_polyline_support.h"

#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "base/bdg.h"
#include "base/bf.h"
#include "base/bm.h"
#include "entity/nsapi.h"
#include "entity/nsatr.h"
#include "kernel/base/wm.h"
#include "kernel/spline/yspline.h"
#include "model/iof_internal.h"
#include "model/nsiof.h"
#include "tests/support/example_case.h"
#include "tests/support/test_dirs.h"

namespace eptest {

using mtest::Add;
using mtest::Cross;
using mtest::Dot;
using mtest::Norm;
using mtest::Scale;
using mtest::Sub;
using mtest::Unit;

namespace {

const std::vector<double> kBez = {0, 0, 0, 0, 1, 1, 1, 1};
const double kProfX[4] = {-20.0, -14.0, -6.0, 0.0};
const double kProfZ[4] = {0.0, 6.0, 10.0, 10.0};

// Distance of x from the segment ab.
double SegDist(const V3& x, const V3& a, const V3& b) {
  const V3 ab = Sub(b, a);
  const double l2 = Dot(ab, ab);
  double t = l2 > 0.0 ? Dot(Sub(x, a), ab) / l2 : 0.0;
  t = std::clamp(t, 0.0, 1.0);
  return Norm(Sub(x, Add(a, Scale(t, ab))));
}

double AxisDist(const V3& x, const V3& p, const V3& a) {
  const V3 d = Sub(x, p);
  return Norm(Sub(d, Scale(Dot(d, a), a)));
}

V3 Radial(const V3& x, const V3& p, const V3& a) {
  const V3 d = Sub(x, p);
  return Unit(Sub(d, Scale(Dot(d, a), a)));
}

entenc::Pln Plane(const V3& p, const V3& n) {
  entenc::Pln r{};
  r.box = {-100, 100, -100, 100, -100, 100};
  r.pnt = p;
  r.nrm = n;
  r.srfnrm = n;
  return r;
}

// Face of the patch offset by o along nref's side: closest point of the
// offset surface by a shrinking pattern search from (u, v).
double FreeOffsetDist(const Face& f, const V3& x, double o, const V3& nref, double u, double v) {
  auto off = [&](double uu, double vv) {
    V3 n = f.Normal({}, uu, vv);
    if (Dot(n, nref) < 0.0) n = Scale(-1.0, n);
    return Norm(Sub(x, Add(f.At(uu, vv), Scale(o, n))));
  };
  double best = off(u, v);
  for (double h = 2.0e-3; h > 1.0e-8; h *= 0.5) {
    bool moved = true;
    while (moved) {
      moved = false;
      for (int du = -1; du <= 1; ++du) {
        for (int dv = -1; dv <= 1; ++dv) {
          const double d = off(u + du * h, v + dv * h);
          if (d < best) {
            best = d;
            u += du * h;
            v += dv * h;
            moved = true;
          }
        }
      }
    }
  }
  return best;
}

}  // namespace

V3 Face::At(double u, double v) const {
  return mtest::DeBoor2(3, 3, kBez, kBez, net, 4, 3, false, u, v);
}

V3 Face::Normal(const V3& x, double u, double v) const {
  switch (kind) {
    case kPlane:
      return n;
    case kCyl:
      return Radial(x, p, n);
    case kFree: {
      // Differences kept inside the patch.
      const double h = 1.0e-6;
      const double u0 = std::max(u - h, 0.0), u1 = std::min(u + h, 1.0);
      const double v0 = std::max(v - h, 0.0), v1 = std::min(v + h, 1.0);
      const V3 su = Sub(At(u1, v), At(u0, v));
      const V3 sv = Sub(At(u, v1), At(u, v0));
      return Unit(Cross(su, sv));
    }
  }
  return {};
}

double Face::OffsetDist(const V3& x, double o, const V3& x0, const V3& nref, double u,
                        double v) const {
  switch (kind) {
    case kPlane:
      return std::fabs(Dot(Sub(x, p), Dot(n, nref) >= 0.0 ? n : Scale(-1.0, n)) - o);
    case kCyl: {
      // The normal points away from the axis or towards it.
      const double s = Dot(Radial(x0, p, n), nref) >= 0.0 ? 1.0 : -1.0;
      return std::fabs(AxisDist(x, p, n) - std::fabs(r + s * o));
    }
    case kFree:
      return FreeOffsetDist(*this, x, o, nref, u, v);
  }
  return 0.0;
}

OuterEdgeRun::OuterEdgeRun(NSglbfOutEdg* edges) : was_(NSkvnxPrmSet.calCndSP) {
  static NSglbfOutEdg none{};
  cal_.setEdgFlg = 1;
  cal_.dist = mtest::kTol[0];
  cal_.ang = mtest::kTol[1];
  cal_.edgInfSP = edges != nullptr ? edges : &none;
  NSkvnxPrmSet.calCndSP = &cal_;
}

OuterEdgeRun::~OuterEdgeRun() { NSkvnxPrmSet.calCndSP = was_; }

Ply::~Ply() {
  if (h.plinP != nullptr) BmFreeArea(h.plinP);
}

void EdgeStoreTest::SetUp() {
  setenv("FIGUREPAGE", "pagefile", 1);
  mtest::ModelTest::SetUp();
  ASSERT_EQ(NSapiInit(), 0);
}

void EdgeStoreTest::TearDown() {
  if (NSapiStarted()) NSapiTerm();
  BdgFrmTrm();
  mtest::ModelTest::TearDown();
  unsetenv("FIGUREPAGE");
}

YCrv* EdgeStoreTest::PipelineCurve(std::int32_t bnd) {
  NSentRec* top = nullptr;
  NSentRec* geo = nullptr;
  EXPECT_EQ(NSapiGetTop(bnd, &top), 0);
  EXPECT_EQ(NSapiGetGeo(static_cast<const NSapiTopBnd*>(top->atrP)->idc, 1, &geo), 0);
  YCrv* c = nullptr;
  EXPECT_EQ(NSiofChgCrvSY(geo, mtest::kTol, &c), 0);
  NSapiWkFree01(1, &top);
  NSapiWkFree01(1, &geo);
  if (c != nullptr && c->bcrv_p->ctyp != YBFCRV) {
    YCrv* f = nullptr;
    EXPECT_EQ(yaac00(c->bcrv_p->dim, c, 1, mtest::kTol, &f), 0);
    WmFreeCvC(c);
    c = f;
  }
  return Keep(c);
}

const YSrf* EdgeStoreTest::KernelFace(std::int32_t face) {
  NSentRec* geo = nullptr;
  EXPECT_EQ(NSapiGetGeo(face, 1, &geo), 0);
  YSrf* s = nullptr;
  EXPECT_EQ(NSiofChgBSfSY(geo, mtest::kTol, &s), 0);
  NSapiWkFree01(1, &geo);
  return Keep(s);
}

void EdgeStoreTest::OpenRow(Model* m) {
  korvan_test::FigModel fig = excase::ExampleRegion();
  // 20-22: lines A -> A' -> B' -> B of the wall y = 0 under the rail; 23
  // the wall.
  const V3 A{-20, 0, 0}, B{0, 0, 10}, A2{-20, 0, -20}, B2{0, 0, -20};
  fig.ents.push_back(excase::Ent(220, entenc::lin(excase::Line(A, A2)), 0));
  fig.ents.push_back(excase::Ent(220, entenc::lin(excase::Line(A2, B2)), 0));
  fig.ents.push_back(excase::Ent(220, entenc::lin(excase::Line(B2, B)), 0));
  fig.ents.push_back(excase::Ent(310, entenc::pln(Plane({0, 0, 0}, {0, -1, 0})), 0));
  excase::Topo t;
  t.nvtx = 12;
  for (int k = 0; k < 4; ++k) t.edges.push_back({k + 1, k + 1, k + 2, 0});
  for (int k = 0; k < 4; ++k) t.edges.push_back({k + 5, k + 6, k + 7, 0});
  for (int k = 0; k < 5; ++k) t.edges.push_back({k + 9, k + 1, k + 6, 0});
  t.edges.push_back({20, 1, 11, 0});
  t.edges.push_back({21, 11, 12, 0});
  t.edges.push_back({22, 12, 2, 0});
  for (int k = 0; k < 4; ++k) {
    t.loops.push_back({14 + k, {{k + 1, 1}, {k + 10, 1}, {k + 5, 2}, {k + 9, 2}}});
  }
  t.loops.push_back({23, {{1, 2}, {14, 1}, {15, 1}, {16, 1}}});
  excase::EncodeTopo(t, &fig.loops, &fig.bounds, &fig.verts);
  korvan_test::WriteFile("row.fig", korvan_test::BuildFigure(fig));
  ASSERT_EQ(NSapiGetOpn(nullptr, "row.fig", nullptr, &m->fd), 0);
  const std::int32_t fd = m->fd;
  auto id = [fd](std::int32_t k) { return NSapiMkId(fd, k); };
  auto bnd = [&](std::int32_t k) { return id(23 + 5 + k); };

  Face fr;
  fr.kind = Face::kFree;
  for (int j = 0; j < 4; ++j) {
    for (int i = 0; i < 4; ++i) {
      const bool inner = (i == 1 || i == 2) && (j == 1 || j == 2);
      fr.net.insert(fr.net.end(), {kProfX[i], 10.0 * j, kProfZ[i] + (inner ? 2.0 : 0.0)});
    }
  }
  fr.srf = nullptr;
  m->faces[id(14)] = fr;
  m->faces[id(15)] = Face{Face::kPlane, {0, 0, 10}, {0, 0, 1}, 0.0, {}, KernelFace(id(15))};
  m->faces[id(16)] = Face{Face::kCyl, {40, 0, 0}, {0, 1, 0}, 10.0, {}, KernelFace(id(16))};
  m->faces[id(17)] = Face{Face::kPlane, {50, 0, -10}, {1, 0, 0}, 0.0, {}, KernelFace(id(17))};
  m->faces[id(23)] = Face{Face::kPlane, {0, 0, 0}, {0, 1, 0}, 0.0, {}, KernelFace(id(23))};

  auto rail = [](double y) {
    std::vector<double> cp;
    for (int i = 0; i < 4; ++i) cp.insert(cp.end(), {kProfX[i], y, kProfZ[i]});
    return [cp](double t) { return mtest::DeBoor(3, kBez, cp, 3, false, t); };
  };
  auto line = [](const V3& a, const V3& b) {
    return [a, b](const V3& x) { return SegDist(x, a, b); };
  };
  auto sampled = [this](std::int32_t b) {
    const YCrv* c = PipelineCurve(b);
    return [c](double t) { return mtest::CurveAt(c, t); };
  };
  m->edges["rail"] = Edge{bnd(1), nullptr, rail(0.0)};
  m->edges["rail30"] = Edge{bnd(5), nullptr, rail(30.0)};
  m->edges["rungB"] = Edge{bnd(10), line({0, 0, 10}, {0, 30, 10}), sampled(bnd(10))};
  m->edges["rungC"] = Edge{bnd(11), line({40, 0, 10}, {40, 30, 10}), sampled(bnd(11))};
  m->edges["rungD"] = Edge{bnd(12), line({50, 0, 0}, {50, 30, 0}), sampled(bnd(12))};
  m->edges["quarter"] = Edge{bnd(3),
                             [](const V3& x) {
                               return std::hypot(std::fabs(x[1]),
                                                 std::hypot(x[0] - 40.0, x[2]) - 10.0);
                             },
                             sampled(bnd(3))};
  m->edges["wallA"] = Edge{bnd(14), line(A, A2), sampled(bnd(14))};
}

void EdgeStoreTest::OpenHalfCyl(Model* m, double slope) {
  korvan_test::FigModel fig;
  const double rise = 10.0 * slope;
  const V3 a{10, 0, 0}, b{-10, 0, 0}, c{10, 0, 15 + rise}, d{-10, 0, 15 - rise}, e{0, 5, 0};
  entenc::CArc floor{};
  floor.box = {-10, 10, 0, 10, 0, 0};
  floor.nrm = {0, 0, 1};
  floor.radius = 10;
  floor.sp = a;
  floor.ep = b;
  const double k = std::sqrt(1.0 + slope * slope);
  entenc::EArc lid{};
  lid.box = {-10, 10, 0, 10, 15 - rise, 15 + rise};
  lid.cntr = {0, 0, 15};
  lid.majv = {1 / k, 0, slope / k};
  lid.nrm = {-slope / k, 0, 1 / k};
  lid.radx = 10 * k;
  lid.rady = 10;
  lid.sp = c;
  lid.ep = d;
  fig.ents.push_back(excase::Ent(231, entenc::carc(floor), 0));  // 1
  fig.ents.push_back(excase::Ent(241, entenc::earc(lid), 0));    // 2
  for (const auto& [p, q] : {std::pair{a, c}, {b, d}, {b, a}, {d, c}, {e, e}, {e, e}}) {
    fig.ents.push_back(excase::Ent(220, entenc::lin(excase::Line(p, q)), 0));  // 3-8
  }
  entenc::Cyl cyl{};
  cyl.box = {-10, 10, 0, 10, 0, 20};
  cyl.xvec = {1, 0, 0};
  cyl.yvec = {0, 1, 0};
  cyl.zvec = {0, 0, 1};
  cyl.length = 20;
  cyl.radius = 10;
  cyl.sang = 0;
  cyl.eang = mtest::kPi;
  cyl.srfnrm = {0, 1, 0};
  fig.ents.push_back(excase::Ent(340, entenc::cyl(cyl), 0));                              // 9
  fig.ents.push_back(excase::Ent(310, entenc::pln(Plane({0, 0, 15}, lid.nrm)), 0));       // 10
  fig.ents.push_back(excase::Ent(310, entenc::pln(Plane({0, 0, 0}, {0, 0, -1})), 0));     // 11
  fig.ents.push_back(excase::Ent(310, entenc::pln(Plane({0, 0, 0}, {0, -1, 0})), 0));     // 12
  fig.ents.push_back(excase::Ent(220, entenc::lin(excase::Line(d, d)), 0));               // 13
  excase::Topo t;
  // Vertex g lies on d: the lid's loop and the wall's pass from d to g
  // along a line of zero length.
  t.nvtx = 7;  // a b c d e f g
  t.edges = {{1, 1, 2, 0}, {2, 3, 4, 0}, {3, 1, 3, 0}, {4, 2, 4, 0}, {5, 2, 1, 0},
             {6, 7, 3, 0}, {7, 5, 6, 0}, {8, 6, 5, 0}, {13, 4, 7, 0}};
  t.loops = {{9, {{1, 1}, {4, 1}, {2, 2}, {3, 2}}},
             {10, {{2, 1}, {9, 1}, {6, 1}}},
             {11, {{1, 2}, {5, 2}}},
             {11, {{7, 1}, {8, 1}}},
             {12, {{5, 1}, {3, 1}, {6, 2}, {9, 2}, {4, 2}}}};
  excase::EncodeTopo(t, &fig.loops, &fig.bounds, &fig.verts);
  korvan_test::WriteFile("halfcyl.fig", korvan_test::BuildFigure(fig));
  ASSERT_EQ(NSapiGetOpn(nullptr, "halfcyl.fig", nullptr, &m->fd), 0);
  const std::int32_t fd = m->fd;
  auto id = [fd](std::int32_t k) { return NSapiMkId(fd, k); };
  auto bnd = [&](std::int32_t k) { return id(13 + 5 + k); };
  m->faces[id(9)] = Face{Face::kCyl, {0, 0, 0}, {0, 0, 1}, 10.0, {}, KernelFace(id(9))};
  m->faces[id(10)] = Face{Face::kPlane, {0, 0, 15}, lid.nrm, 0.0, {}, KernelFace(id(10))};
  m->faces[id(11)] = Face{Face::kPlane, {0, 0, 0}, {0, 0, 1}, 0.0, {}, KernelFace(id(11))};
  m->faces[id(12)] = Face{Face::kPlane, {0, 0, 0}, {0, 1, 0}, 0.0, {}, KernelFace(id(12))};
  auto sampled = [this](std::int32_t bb) {
    const YCrv* cc = PipelineCurve(bb);
    return [cc](double tt) { return mtest::CurveAt(cc, tt); };
  };
  auto line = [](const V3& p, const V3& q) {
    return [p, q](const V3& x) { return SegDist(x, p, q); };
  };
  // On the cylinder and on the lid plane.
  const V3 ln = lid.nrm;
  m->edges["ellipse"] = Edge{bnd(2),
                             [ln](const V3& x) {
                               return std::hypot(std::hypot(x[0], x[1]) - 10.0,
                                                 Dot(Sub(x, {0, 0, 15}), ln));
                             },
                             sampled(bnd(2))};
  m->edges["floor"] = Edge{bnd(1),
                           [](const V3& x) { return std::hypot(std::hypot(x[0], x[1]) - 10.0, x[2]); },
                           sampled(bnd(1))};
  m->edges["upright"] = Edge{bnd(3), line(a, c), sampled(bnd(3))};
  m->edges["slant"] = Edge{bnd(6), line(d, c), sampled(bnd(6))};
}

namespace {

// Unit side direction across the edge: T x Z for the left face, Z x T for
// the right one; false for an upright tangent.
bool Side(const V3& T, bool left, V3* s) {
  const V3 z{0, 0, 1};
  if (std::fabs(1.0 - std::fabs(Dot(T, z))) < mtest::kTol[0] * mtest::kTol[0]) return false;
  *s = Unit(left ? Cross(T, z) : Cross(z, T));
  return true;
}

// Differences kept inside the parameter range lo..hi.
V3 Tangent(const Edge& e, double t, double lo, double hi) {
  const double h = 1.0e-6;
  return Unit(Sub(e.at(std::min(t + h, hi)), e.at(std::max(t - h, lo))));
}

}  // namespace

void CheckPolyline(const Model& m, const Edge& e, const PlyLin& ply, int ofsdir, double ofsval,
                   double chktol) {
  ASSERT_GE(ply.npnt, 2);
  const PLinData* p = ply.plinP;
  ASSERT_NE(p, nullptr);
  const double tol = mtest::kTol[0];
  EXPECT_EQ(p[0].prev, nullptr);
  EXPECT_EQ(p[ply.npnt - 1].next, nullptr);
  const Face* face[2] = {nullptr, nullptr};
  if (ply.lsfid != 0) face[0] = &m.faces.at(ply.lsfid);
  if (ply.rsfid != 0) face[1] = &m.faces.at(ply.rsfid);
  double sign[2] = {0.0, 0.0};
  const double lo = p[0].prm, hi = p[ply.npnt - 1].prm;
  auto nrm = [&](const PLinData& q, int f) { return mtest::FromPtr(f == 0 ? q.lsnrmA : q.rsnrmA); };
  auto uvp = [&](const PLinData& q, int f) { return f == 0 ? q.lsprm : q.rsprm; };
  for (std::int32_t i = 0; i < ply.npnt; ++i) {
    const PLinData& q = p[i];
    SCOPED_TRACE("point " + std::to_string(i) + " of " + std::to_string(ply.npnt));
    const V3 x = mtest::FromPtr(q.pntA);
    if (i > 0) {
      EXPECT_EQ(q.prev, &p[i - 1]);
      EXPECT_GT(q.prm, p[i - 1].prm);
    }
    if (e.off) {
      EXPECT_LE(e.off(x), 1.0e-4);  // conics become splines within the tolerance
    }
    EXPECT_LE(Norm(Sub(x, e.at(q.prm))), 1.0e-6);
    EXPECT_NEAR(Norm(mtest::FromPtr(q.tanA)), 1.0, 1.0e-9);
    EXPECT_GT(Dot(mtest::FromPtr(q.tanA), Tangent(e, q.prm, lo, hi)), 0.999);
    for (int f = 0; f < 2; ++f) {
      const std::int32_t flg = f == 0 ? q.lsflg : q.rsflg;
      if (face[f] == nullptr) {
        EXPECT_EQ(flg, 2);
        continue;
      }
      ASSERT_EQ(flg, 1);
      const double* uv = uvp(q, f);
      const V3 at = face[f]->kind == Face::kFree ? face[f]->At(uv[0], uv[1])
                                                 : mtest::SurfaceAt(face[f]->srf, uv[0], uv[1]);
      EXPECT_LE(Norm(Sub(at, x)), tol) << "face " << f;
      const V3 ref = face[f]->Normal(x, uv[0], uv[1]);
      const double d = Dot(ref, nrm(q, f));
      if (sign[f] == 0.0) sign[f] = d > 0.0 ? 1.0 : -1.0;
      EXPECT_LE(Norm(Sub(Scale(sign[f], ref), nrm(q, f))), 1.0e-3) << "face " << f;
    }
  }
  // Chords against the curve, the offset faces and the sideways offsets.
  std::vector<double> offs;
  if (ofsdir == 1) offs = {0.0};
  if (ofsdir == 2 || ofsdir == 4) offs.push_back(ofsval);
  if (ofsdir == 3 || ofsdir == 4) offs.push_back(-ofsval);
  constexpr int kDense = 24;
  double worst = 0.0, worstOfs = 0.0, worstSide = 0.0;
  for (std::int32_t i = 0; i + 1 < ply.npnt; ++i) {
    const PLinData& q = p[i];
    const PLinData& r = p[i + 1];
    const V3 a = mtest::FromPtr(q.pntA), b = mtest::FromPtr(r.pntA);
    for (int k = 1; k < kDense; ++k) {
      const double t = q.prm + (r.prm - q.prm) * k / kDense;
      worst = std::max(worst, SegDist(e.at(t), a, b));
    }
    for (int f = 0; f < 2; ++f) {
      if (face[f] == nullptr) continue;
      const double* uq = uvp(q, f);
      const double* ur = uvp(r, f);
      for (double o : offs) {
        const V3 A = Add(a, Scale(o, nrm(q, f))), B = Add(b, Scale(o, nrm(r, f)));
        for (int k = 1; k < 4; ++k) {
          const double s = k / 4.0;
          const V3 X = Add(A, Scale(s, Sub(B, A)));
          const double d = face[f]->OffsetDist(X, o, a, nrm(q, f), uq[0] + s * (ur[0] - uq[0]),
                                               uq[1] + s * (ur[1] - uq[1]));
          worstOfs = std::max(worstOfs, d);
        }
      }
      V3 sq, sr, sm;
      const V3 tm = Tangent(e, 0.5 * (q.prm + r.prm), lo, hi);
      if (ofsval == 0.0 || !Side(mtest::FromPtr(q.tanA), f == 0, &sq) ||
          !Side(mtest::FromPtr(r.tanA), f == 0, &sr) || !Side(tm, f == 0, &sm)) {
        continue;
      }
      const V3 A = Add(a, Scale(ofsval, sq)), B = Add(b, Scale(ofsval, sr));
      for (int k = 1; k < kDense; ++k) {
        const double t = q.prm + (r.prm - q.prm) * k / kDense;
        V3 st;
        if (!Side(Tangent(e, t, lo, hi), f == 0, &st)) continue;
        worstSide = std::max(worstSide, SegDist(Add(e.at(t), Scale(ofsval, st)), A, B));
      }
    }
  }
  EXPECT_LE(worst, chktol);
  EXPECT_LE(worstOfs, chktol);
  EXPECT_LE(worstSide, chktol);
}

}  // namespace eptest
