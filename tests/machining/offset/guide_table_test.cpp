// The guide table: the cells marked from a guide's transit points against
// an independent walk of the guide's crossings with the scan lines, points
// that do not count, a point off the grid, and the table held and freed by
// the offset area data of a GUIDE area.
#include <cmath>
#include <set>
#include <utility>
#include <vector>

#include "tests/machining/support/mch_fixture.h"
#include "machining/offset/nskvn_ofs_internal.h"

namespace {

using Cell = std::pair<int, int>;

class GuideTable : public mchtest::MchTest {
 protected:
  void SetUp() override {
    MchTest::SetUp();
    NSkvnxScnPth = kP;
  }
  void TearDown() override {
    NSkvnxScnPth = 0.0;
    MchTest::TearDown();
  }
  // MchTest's grid: x scan lines i at y = 200 + 0.5 i (10), y scan lines j
  // at x = 100 + 0.5 j (8).
  static constexpr double kBx = 100, kBy = 200, kP = 0.5;
  static constexpr int kNx = 10, kNy = 8;
  NSscnfTrsPnt Pnt(double x, double y, int typ = 3, int flg = 2) {
    NSscnfTrsPnt t{};
    t.Typ = static_cast<std::uint8_t>(typ);
    t.flg = static_cast<std::uint8_t>(flg);
    t.pntA[0] = x;
    t.pntA[1] = y;
    t.pntA[2] = 1.0;
    return t;
  }
  // The crossings of the guide polyline with the scan lines, and the cells
  // on both sides of every crossed edge (cells between the first and the
  // last scan line of each direction).
  void Walk(const std::vector<std::array<double, 2>>& g, std::vector<NSscnfTrsPnt>* pts,
            std::set<Cell>* cells) {
    for (std::size_t s = 0; s + 1 < g.size(); ++s) {
      const auto& a = g[s];
      const auto& b = g[s + 1];
      for (int i = 0; i < kNx; ++i) {  // x scan lines: y constant
        const double y = kBy + kP * i;
        if ((y - a[1]) * (y - b[1]) >= 0) continue;
        const double x = a[0] + (b[0] - a[0]) * (y - a[1]) / (b[1] - a[1]);
        const int j = static_cast<int>(std::floor((x - kBx) / kP));
        // Clear of the crossing scan lines, so that the point lies in one cell.
        EXPECT_GT(std::fabs(x - kBx - kP * std::round((x - kBx) / kP)), 0.03);
        pts->push_back(Pnt(x, y));
        if (i - 1 >= 0) cells->insert({i - 1, j});
        if (i <= kNx - 2) cells->insert({i, j});
      }
      for (int j = 0; j < kNy; ++j) {  // y scan lines: x constant
        const double x = kBx + kP * j;
        if ((x - a[0]) * (x - b[0]) >= 0) continue;
        const double y = a[1] + (b[1] - a[1]) * (x - a[0]) / (b[0] - a[0]);
        const int i = static_cast<int>(std::floor((y - kBy) / kP));
        EXPECT_GT(std::fabs(y - kBy - kP * std::round((y - kBy) / kP)), 0.03);
        pts->push_back(Pnt(x, y));
        if (j - 1 >= 0) cells->insert({i, j - 1});
        if (j <= kNy - 2) cells->insert({i, j});
      }
    }
  }
  static std::set<Cell> Marked(const NSkvnfGudCrs* g) {
    std::set<Cell> c;
    for (int i = 0; i < g->row; ++i) {
      for (int j = 0; j < g->column; ++j) {
        EXPECT_TRUE(g->gudpassPP[i][j] == 0 || g->gudpassPP[i][j] == 1);
        if (g->gudpassPP[i][j] == 1) c.insert({i, j});
      }
    }
    return c;
  }
};

TEST_F(GuideTable, MarksTheCellsTheGuideCrosses) {
  NSkvnfOffAreaDat* oad = nullptr;
  ASSERT_EQ(NSkvnMakIniOA(4, 2, &oad), 0);
  NSkvnfGudCrs* gud = oad->gudCrsSP;
  ASSERT_NE(gud, nullptr);
  ASSERT_EQ(oad->offPntsSP, nullptr);
  std::vector<NSscnfTrsPnt> pts;
  std::set<Cell> want;
  Walk({{100.154, 200.12}, {103.378, 204.379}, {101.119, 203.877}, {100.07, 201.338}}, &pts, &want);
  // Points that do not count: other kinds, and points without height.
  pts.push_back(Pnt(103.2, 200.2, 1, 2));
  pts.push_back(Pnt(103.2, 200.2, 3, 0));
  ASSERT_GT(want.size(), 10u);
  NSscnfTrsPntHed hed{pts.data(), static_cast<std::int32_t>(pts.size()),
                      static_cast<std::int32_t>(pts.size()), 0};
  gud->numGudPnt = 3;  // the base CL points stay as the caller set them
  ASSERT_EQ(NSkvnMakGudTB(&hed, gud), 0);
  EXPECT_EQ(gud->row, kNx + 1);
  EXPECT_EQ(gud->column, kNy + 1);
  EXPECT_EQ(gud->numGudPnt, 3);
  EXPECT_EQ(Marked(gud), want);
  // Made again from no usable point: a table of zeros of full size.
  hed.trsPntSP = pts.data() + pts.size() - 2;
  hed.trsPos = 2;
  ASSERT_EQ(NSkvnMakGudTB(&hed, gud), 0);
  EXPECT_EQ(gud->row, kNx + 1);
  EXPECT_TRUE(Marked(gud).empty());
  // The offset area data frees the table as its own kind.
  EXPECT_EQ(NSkvnClrOffRG(oad), 0);
}

TEST_F(GuideTable, RefusalsAndAPointBeyondTheGrid) {
  auto* gud = static_cast<NSkvnfGudCrs*>(BmCAllocArea(1, sizeof(NSkvnfGudCrs)));
  NSscnfTrsPntHed hed{};
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(NSkvnMakGudTB(nullptr, gud), -1);
  EXPECT_EQ(NSkvnMakGudTB(&hed, nullptr), -2);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(),
            "NSkvnMakGudTB ERROR(0)(-1)\nNSkvnMakGudTB ERROR(0)(-2)\n");
  // The first point (on x scan line 2) marks the cells on both sides of
  // it; the second lies beyond the last x scan line, in no cell.
  std::vector<NSscnfTrsPnt> pts = {Pnt(101.2, 201.0), Pnt(101.2, 209.0)};
  hed = NSscnfTrsPntHed{pts.data(), 2, 2, 0};
  ASSERT_EQ(NSkvnMakGudTB(&hed, gud), 0);
  EXPECT_EQ(gud->row, kNx + 1);
  EXPECT_EQ(Marked(gud), (std::set<Cell>{{1, 2}, {2, 2}}));
  EXPECT_EQ(NSkvnFreGudTB(gud), 0);
}

}  // namespace
