// The nearest point of the neighbouring scan lines against a brute-force
// search over every segment of those lines, with the scan polylines in
// memory and parked in the polyline store.
#include <cmath>
#include <random>

#include "machining/clmake/nskvn_clm.h"
#include "machining/clmake/nskvn_clm_internal.h"
#include "tests/machining/support/cl_fixture.h"
#include "tests/machining/support/scan_model_fixture.h"

namespace {

double wavy(double x, double y) { return 0.3 * std::sin(x) + 0.2 * std::cos(1.3 * y); }

class ScanNormal : public cltest::ClTest {
 protected:
  // Base (100, 200), pitch 0.5: y lines 200 .. 204.5, x lines 100 .. 103.5.
  NSscnfCtPnSet ss_{{100.0, 200.0}, 0.5, {10, 8}};
  const double lo_[2] = {99.0, 199.0}, hi_[2] = {105.0, 206.0};
};

struct Want {
  int dir = -1, no = -1;
  double prm = 0, dist = 1e9;
  double cp[3] = {}, tp[3] = {};
};

// Brute force: every segment of scan lines k and k + 1 of both directions.
Want bruteForce(scantest::ScanModel& m, const double* P, const int* kA) {
  Want w;
  for (int d = 0; d < 2; ++d) {
    for (int n = kA[d]; n <= kA[d] + 1; ++n) {
      const NSscnfScnPlyL& ply = m.ply(d, n);
      for (int k = 0; k + 1 < ply.NPNT; ++k) {
        const double* a = ply.PNTP[k].cpntA;
        const double* b = ply.PNTP[k + 1].cpntA;
        double ab[3], ap[3], l2 = 0, dt = 0;
        for (int i = 0; i < 3; ++i) {
          ab[i] = b[i] - a[i], ap[i] = P[i] - a[i];
          l2 += ab[i] * ab[i], dt += ab[i] * ap[i];
        }
        const double u = std::clamp(dt / l2, 0.0, 1.0);
        double f[3], d2 = 0;
        for (int i = 0; i < 3; ++i) f[i] = a[i] + u * ab[i], d2 += (P[i] - f[i]) * (P[i] - f[i]);
        if (std::sqrt(d2) < w.dist - 1e-12) {
          w.dir = d, w.no = n, w.prm = k + u, w.dist = std::sqrt(d2);
          for (int i = 0; i < 3; ++i) {
            w.cp[i] = f[i];
            w.tp[i] = (1 - u) * ply.PNTP[k].tpntA[i] + u * ply.PNTP[k + 1].tpntA[i];
          }
        }
      }
    }
  }
  return w;
}

struct Got {
  int st = -99, dir = -9, no = -9, lin = -9;
  double prm = -9, dist = -9, cp[3] = {}, tp[3] = {};
};
Got normal(const double* P) {
  Got g;
  g.st = NSkvnMakNrmPT(P, &g.dir, &g.no, &g.lin, &g.prm, &g.dist, g.cp, g.tp);
  return g;
}

void expectSame(const Got& g, const Want& w) {
  ASSERT_EQ(g.st, 0);
  EXPECT_EQ(g.dir, w.dir);
  EXPECT_EQ(g.no, w.no);
  EXPECT_EQ(g.lin, 0);
  EXPECT_NEAR(g.prm, w.prm, 1e-9);
  EXPECT_NEAR(g.dist, w.dist, 1e-9);
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(g.cp[i], w.cp[i], 1e-9);
    EXPECT_NEAR(g.tp[i], w.tp[i], 1e-9);
  }
}

TEST_F(ScanNormal, NearestPointAgreesWithBruteForce) {
  scantest::ScanModel m(ss_, wavy, 0.5, 0.05, lo_, hi_);
  std::mt19937_64 g(3);
  std::uniform_real_distribution<double> X(100.01, 103.45), Y(200.01, 204.45), Z(-0.2, 0.2);
  for (int n = 0; n < 300; ++n) {
    const double P[3] = {X(g), Y(g), 0};
    const double p[3] = {P[0], P[1], wavy(P[0], P[1]) + 0.5 + Z(g)};
    const int kA[2] = {static_cast<int>((p[1] - 200.0) / 0.5),
                       static_cast<int>((p[0] - 100.0) / 0.5)};
    SCOPED_TRACE(n);
    expectSame(normal(p), bruteForce(m, p, kA));
  }
}

TEST_F(ScanNormal, PointsOffTheScanLinesAndBadInput) {
  scantest::ScanModel m(ss_, wavy, 0.5, 0.05, lo_, hi_);
  struct Case {
    const char* name;
    double x, y;
    int st;
  } cases[] = {
      {"inside", 101.2, 201.3, 0},
      {"last x line pair", 103.49, 201.3, 0},
      {"beyond the last x line pair", 103.5, 201.3, 2},
      {"beyond the last y line pair", 101.2, 204.5, 2},
      {"before the first x line", 99.4, 201.3, 2},
      {"before the first y line", 101.2, 199.4, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const double p[3] = {c.x, c.y, 0.7};
    testing::internal::CaptureStdout();
    const Got g = normal(p);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(g.st, c.st);
    if (c.st == 2) {
      EXPECT_EQ(out, "\n[NSkvnMakNrmPT ERROR(2)] Input Parameter\n");
      EXPECT_EQ(g.dir, -1);
      EXPECT_EQ(g.dist, 1e9);
    }
  }
  int i = 0;
  double d = 0, c[3], t[3];
  const double p[3] = {101, 201, 0};
  testing::internal::CaptureStdout();
  EXPECT_EQ(NSkvnMakNrmPT(p, &i, &i, nullptr, &d, &d, c, t), -1);
  testing::internal::GetCapturedStdout();
}

// Polylines parked in the store are fetched; with PLY_IO their arrays go
// back afterwards, without it they stay.
TEST_F(ScanNormal, ParkedPolylinesAreFetched) {
  ASSERT_EQ(NSplbIofInt(), 0);
  int groups[10] = {50, 1, 1, 1, 1, 1, 1, 1, 1, 1};
  ASSERT_EQ(NSplbIofPlIoI(10, groups), 0);
  {
    scantest::ScanModel m(ss_, wavy, 0.5, 0.05, lo_, hi_);
    const double p[3] = {101.37, 202.11, wavy(101.37, 202.11) + 0.45};
    const int kA[2] = {4, 2};
    const Want w = bruteForce(m, p, kA);
    for (int d = 0; d < 2; ++d) {
      for (int i = 0; i < ss_.numCtPlA[d]; ++i) {
        ASSERT_EQ(NSplbIofPlPtA(1, 1, 1, &m.ply(d, i)), 0);
        ASSERT_EQ(m.ply(d, i).PNTP, nullptr);
      }
    }
    for (int io : {1, 0}) {
      SCOPED_TRACE(io);
      slv_.plyIo = static_cast<std::uint8_t>(io);
      expectSame(normal(p), w);
      for (int d = 0; d < 2; ++d) {
        for (int i = 0; i < ss_.numCtPlA[d]; ++i) {
          const bool used = i == kA[d] || i == kA[d] + 1;
          EXPECT_EQ(m.ply(d, i).PNTP != nullptr, io == 0 && used) << d << " " << i;
        }
      }
    }
  }
  EXPECT_EQ(NSplbIofTrm(), 0);
}

}  // namespace
