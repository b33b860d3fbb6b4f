// Class corrections of a scan polyline's point table, row tables against
// the classes and heights they must end with.
#include <vector>

#include "tests/machining/support/ucr_scan_fixture.h"
#include "machining/offsetedit/nskvn_oae_internal.h"

namespace {

using ucrtest::P3;

struct Row {
  P3 t;
  int io, on;
  double z;
  int typ = 128;
};

class ClassCorrectionsTest : public ucrtest::UcrTest {};

TEST_F(ClassCorrectionsTest, RowTables) {
  const std::vector<P3> sq{{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}};
  const double corner[3] = {10, 10, 0};
  const double D = 0.01;
  auto gap = [](int n, double step) {
    std::vector<Row> r{{{0.2, 5, 0}, 1, 0, -1.0}};
    for (int k = 0; k < n; ++k) r.push_back({{0.0, 5.0 + k * step, 0}, 2, 1, 0.0});
    r.push_back({{0.2, 5.0 + n * step, 0}, 1, 0, -1.0});
    return r;
  };
  struct Case {
    const char* name;
    std::vector<Row> rows;
    std::vector<int> io;
    std::vector<double> z;  // empty: heights not checked
  } cases[] = {
      {"inside crossing between outside rows is put on the line",
       {{{-5, 5, 0}, 0, 0, -1.0}, {{3, 5, 0}, 1, 4, 0.0}, {{-4, 5, 0}, 0, 0, -1.0}},
       {0, 2, 0},
       {}},
      {"crossing on the line in the plane beside a wall foot is lowered",
       {{{1, 5, 0}, 1, 0, -1.0}, {{0, 5, 5 * D}, 2, 2, 5 * D}, {{0, 5.6, D}, 2, 0, D}},
       {1, 2, 2},
       {-1.0, 2 * D - 1.0e-10, D}},
      {"outside row nearer the line than its inside neighbour is on it",
       {{{-0.005, 5, 0.3}, 0, 0, -1.0}, {{1, 5, 0}, 1, 0, -1.0}, {{2, 5, 0}, 1, 0, -1.0}},
       {2, 1, 1},
       {0.3, -1.0, -1.0}},
      {"short on-line gap between inside runs is inside", gap(3, 0.008), {1, 1, 1, 1, 1}, {}},
      {"on-line gap longer than distol / 2 stays on the line", gap(8, 0.008),
       {1, 2, 2, 2, 2, 2, 2, 2, 2, 1}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int N = static_cast<int>(c.rows.size());
    std::vector<NSplbfPlyLPnt> pts(static_cast<std::size_t>(N));
    std::vector<int> io, on, typ;
    std::vector<double> z;
    for (int i = 0; i < N; ++i) {
      const Row& r = c.rows[static_cast<std::size_t>(i)];
      for (int k = 0; k < 3; ++k) {
        pts[static_cast<std::size_t>(i)].tpntA[k] = r.t[k];
        pts[static_cast<std::size_t>(i)].cpntA[k] = r.t[k];
      }
      pts[static_cast<std::size_t>(i)].cpntA[2] += 1.0;
      io.push_back(r.io);
      on.push_back(r.on);
      z.push_back(r.z);
      typ.push_back(r.typ);
    }
    // The wall-foot case: both rows under one tool centre.
    if (c.z.size() == 3 && c.z[1] > 0) {
      for (int k = 0; k < 3; ++k) pts[2].cpntA[k] = pts[1].cpntA[k];
    }
    ASSERT_EQ(NSkvnChkInOut(nullptr, 4, reinterpret_cast<const double(*)[3]>(sq.data()), corner,
                            0, N, pts.data(), io.data(), on.data(), z.data(), typ.data()),
              0);
    EXPECT_EQ(io, c.io);
    for (std::size_t i = 0; i < c.z.size(); ++i) EXPECT_NEAR(z[i], c.z[i], 1e-12) << i;
  }
}

// Undercut rows near the line are judged again along the tool contact
// direction: rows 0.03 and 0.02 outside the edge x = 0, 3.0 above it, with
// the tool centres 1.0 towards -x: the polyline tilted about each row moves
// the edge by 0.05 x 3.0 = 0.15 past them (the sine 1.5 x 0.04 / 3.0 is
// raised to 0.05), so both are inside.
TEST_F(ClassCorrectionsTest, UndercutRowJudgedAlongTheContact) {
  const std::vector<P3> sq{{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}};
  const double corner[3] = {10, 10, 0};
  std::vector<NSplbfPlyLPnt> pts(3);
  const P3 T[3] = {{-0.03, 5, 3.0}, {-0.02, 5, 3.0}, {-2, 5, 3.0}};
  const P3 C[3] = {{-1.03, 5, 3.0}, {-1.02, 5, 3.0}, {-3, 5, 3.0}};
  for (int i = 0; i < 3; ++i)
    for (int k = 0; k < 3; ++k) {
      pts[static_cast<std::size_t>(i)].tpntA[k] = T[i][k];
      pts[static_cast<std::size_t>(i)].cpntA[k] = C[i][k];
    }
  pts[0].d1flg = 4;
  std::vector<int> io{0, 0, 0}, on{0, 0, 0}, typ{128, 128, 128};
  std::vector<double> z{-1, -1, -1};
  ASSERT_EQ(NSkvnChkFkkPt(nullptr, 4, reinterpret_cast<const double(*)[3]>(sq.data()), corner, 0,
                          3, pts.data(), io.data(), on.data(), z.data(), typ.data()),
            0);
  // Rows 0 and 1 form the run (within a + D of the line, 2 a of row 0);
  EXPECT_EQ(io, (std::vector<int>{1, 1, 0}));
  EXPECT_EQ(on, (std::vector<int>{5, 5, 0}));
  EXPECT_NEAR(z[0], 3.0, 1e-12);
  EXPECT_EQ(z[2], -1.0);
}

}  // namespace
