// Hollow points: a scan model whose y lines 2 and 3 carry one concave
// (ridge) point each inside cell (2, 2), a guide line across the cell, and
// the point added where the guide crosses the ridge line, with its height
// interpolated along that line; cells with other counts of ridge points
// and a guide that only touches the ridge line add none.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "base/bm.h"
#include "scan/nsscn.h"
#include "tests/scan/scan_model.h"
#include "tests/scan/mem_fixture.h"

namespace {

using XY = std::array<double, 2>;

class Hollows : public scnmem::MemTest {};

// Marks the point of y line j at x as a ridge point at height z.
void Ridge(scnmdl::ScanModel& m, int j, double x, double z) {
  for (NSplbfPlyLPnt& p : m.pnts[static_cast<std::size_t>(j)]) {
    if (p.cpntA[0] != x) continue;
    p.ccvflg = 1;
    p.cpntA[2] = z;
    p.tpntA[2] = z - scnmdl::kContactDrop;
  }
}

struct HollowCase {
  const char* name;
  std::vector<XY> guide;
  std::vector<std::array<double, 3>> ridges;  // y line, x, z
  int added;
};

TEST_F(Hollows, PointsOnRidgeLines) {
  const HollowCase cases[] = {
      {"two ridge points", {{0.5, 2.5}, {4.5, 2.5}}, {{2, 2.5, -1}, {3, 2.5, -2}}, 1},
      {"three ridge points", {{0.5, 2.5}, {4.5, 2.5}}, {{2, 2.5, -1}, {3, 2.5, -2}, {2, 2.75, -1}}, 0},
      {"one ridge point", {{0.5, 2.5}, {4.5, 2.5}}, {{2, 2.5, -1}}, 0},
      {"guide ends on the ridge line", {{0.5, 2.5}, {2.5, 2.5}, {2.5, 2.9}}, {{2, 2.5, -1}, {3, 2.5, -2}}, 0},
  };
  for (const HollowCase& c : cases) {
    scnmdl::ScanModel m(0.0, 0.0, 1.0, 6, 6, [](double, double) { return 0.0; },
                        [](int, int) { return std::vector<scnmdl::Stretch>{{0.0, 5.0}}; });
    for (const auto& r : c.ridges) Ridge(m, static_cast<int>(r[0]), r[1], r[2]);
    scnmdl::Guides g({c.guide});
    ASSERT_EQ(NSscnCreTrsPt(m.pair, &g.h, 0, 0, &hed_), 0) << c.name;
    const int before = hed_.trsPos;
    ASSERT_EQ(NSscnCorHlwPt(m.pair, &g.h, &hed_), 0) << c.name;
    ASSERT_EQ(hed_.trsPos, before + c.added) << c.name;
    for (int i = 0; i < hed_.trsPos; ++i) EXPECT_EQ(hed_.trsPntSP[i].flg, 2) << c.name;
    if (c.added == 1) {
      const NSscnfTrsPnt& t = hed_.trsPntSP[before];
      EXPECT_EQ(t.Typ, 4);
      EXPECT_EQ(t.shapetyp, 2);
      EXPECT_EQ(t.GdNo, 0);
      EXPECT_EQ(t.LnNo, 0);
      EXPECT_DOUBLE_EQ(t.para, 0.5);
      EXPECT_DOUBLE_EQ(t.pntA[0], 2.5);
      EXPECT_DOUBLE_EQ(t.pntA[1], 2.5);
      EXPECT_DOUBLE_EQ(t.pntA[2], -1.5);
      EXPECT_DOUBLE_EQ(t.pnt2A[0], 2.5 + 0.125);
      EXPECT_DOUBLE_EQ(t.pnt2A[2], -1.5 - scnmdl::kContactDrop);
      EXPECT_EQ(std::vector<int>({t.stX, t.edX, t.stY, t.edY}), std::vector<int>({2, 3, 2, 3}));
      EXPECT_EQ(t.ID, scnmdl::PointId(0, 2, 0, 10));
    }
    BmFreeArea(hed_.trsPntSP);
    hed_ = NSscnfTrsPntHed{};
  }
}

}  // namespace
