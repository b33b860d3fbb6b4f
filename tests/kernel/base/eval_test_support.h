// Shared set-up of the evaluation and inquiry tests: builders of kernel
// curves and surfaces of every kind (freed by the fixture), independent
// reference evaluations (Bernstein sums, Cox-de Boor bases) and finite
// difference checks of derivative arrays.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <vector>

#include "kernel/base/yeval.h"
#include "tests/fixtures/wm_test_support.h"

namespace evaltest {

using V3 = std::array<double, 3>;

constexpr double kPi = 3.141592653589793;
constexpr double k2Pi = 6.283185307179586;

// A free curve: degree m, break points brk, control points cp (3 doubles a
// point, 4 when rat is YRAT), unimlt (or per-break multiplicities mlt when
// unimlt is 0). The knot vector is the clamped one of the breaks.
struct FreeShape {
  int dim = 3;
  int m = 3;
  int rat = YNRAT;
  int homo = YNO;
  int form = YOPEN;
  int unimlt = 3;
  std::vector<double> brk;
  std::vector<double> cp;
  std::vector<std::int32_t> mlt;
};

// A free surface: degrees, breaks and a control net of nup x nvp points (u
// fastest), 3 doubles a point or 4 when rational. Clamped knot vectors.
struct FreeSrfShape {
  int mu = 3, mv = 3;
  int rat = YNRAT;
  int homo = YNO;
  int formu = YOPEN, formv = YOPEN;
  int unimltu = 3, unimltv = 3;
  std::vector<double> brku, brkv;
  int nup = 0, nvp = 0;
  std::vector<double> cp;
  bool pole = false;
};

class EvalTest : public wmtest::WmTest {
 protected:
  void TearDown() override;

  // Curves with the range (flag, ts, te) and the ltyp that follows from it.
  YCrv* Line(V3 p, V3 d, int flag = YALL, double ts = 0, double te = 0, int dim = 3);
  YCrv* Circle(V3 c, V3 bx, V3 by, double r, int flag = YALL, double ts = 0, double te = 0,
               int dim = 3);
  YCrv* Ellipse(V3 c, V3 bx, V3 by, double a, double b, int flag = YALL, double ts = 0,
                double te = 0, int dim = 3);
  YCrv* Free(const FreeShape& s, int flag = YALL, double ts = 0, double te = 0);

  YSrf* Plane(V3 p, V3 bx, V3 by);
  YSrf* Cylinder(V3 c, V3 bx, V3 by, V3 bz, double r);
  YSrf* Cone(V3 c, V3 bx, V3 by, V3 bz, double r, double pos, int rlflag = YRIGHT);
  YSrf* Sphere(V3 c, V3 bx, V3 by, V3 bz, double r, int rlflag = YRIGHT);
  // A tabulated cylinder over a circle in the xy plane (radius r, centre c).
  YSrf* TabCylCircle(V3 c, double r, V3 norm_vec);
  // A tabulated cylinder or surface of revolution over a free curve.
  YSrf* TabCylFree(const FreeShape& s, V3 norm_vec);
  YSrf* RevolutionFree(const FreeShape& s, V3 pnt, V3 axis, int rlflag, bool pole = false);
  YSrf* FreeSurface(const FreeSrfShape& s);

  // Sets dim, ltyp (whole or part by the flag) and the range of c and
  // keeps it for the release.
  YCrv* Keep(YCrv* c, int dim, YeLtyp whole, YeLtyp part, int flag, double ts, double te);

  std::vector<YCrv*> crvs_;
  std::vector<YSrf*> srfs_;
};

// Fills a free curve block made with the counts of s, and its range.
void FillFree(YCrv* crv, const FreeShape& s, int flag, double ts, double te);

// The clamped knot vector of breaks brk with degree m and inner
// multiplicities unimlt (or mlt).
std::vector<double> ClampedKnots(int m, const std::vector<double>& brk, int unimlt,
                                 const std::vector<std::int32_t>& mlt);

// Reference point of a B-spline (Cox-de Boor, rational when w is given)
// with knots and control points of 3 doubles; t inside the knot range.
V3 DeBoorRef(int m, const std::vector<double>& knots, const std::vector<double>& cp3,
             const std::vector<double>& w, double t);

// Points of a curve: yvcv00 at t; fails the test on a bad status.
V3 CurvePoint(const YBcrv* b, double t);

// Checks the derivatives of a curve evaluator f(t, val) of order n by
// central differences: row r + 1 against the difference of row r.
void ExpectCurveDerivatives(const std::function<int(double, int, double*)>& f, double t, int n,
                            double h, double tol);

// Checks a surface derivative array of order n at uv by central
// differences of order n - 1 in u and in v.
void ExpectSurfaceDerivatives(const YBsrf* b, const double* uv, int n, double h, double tol,
                              int uflag = -1, int vflag = -1);

// Element i of a derivative array (u-order p, v-order q).
inline int Tri(int p, int q) { return (p + q) * (p + q + 1) / 2 + q; }

double Norm(const double* v);

}  // namespace evaltest
