// In/out of points on the area line by a vertical section: the early
// answers without a section, and the joining of section polylines into
// chains by their links.
#include <string>
#include <vector>

#include "tests/machining/support/ucr_scan_fixture.h"
#include "machining/offsetedit/nskvn_oae_internal.h"

namespace {

using ucrtest::P3;

class SectionJudgementTest : public ucrtest::UcrTest {};

const std::vector<P3> kSq{{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}};
const double (*Sq())[3] { return reinterpret_cast<const double(*)[3]>(kSq.data()); }

TEST_F(SectionJudgementTest, NoSectionNoAnswer) {
  const double p[3] = {10, 5, 1.0};
  // A height below 0.02 is not judged at all.
  testing::internal::CaptureStdout();
  EXPECT_EQ(NSkvnJdg2onIO(p, 0.0199, 0, 4, Sq()), 2);
  EXPECT_EQ(NSkvnJdg2onIO(p, -0.0199, 1, 4, Sq()), 2);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  // No surface near the point: the line only with DBGMODE ON.
  NScmnfTarSrf far{};
  const double box[6] = {20, 30, 20, 30, 0, 1};
  for (int k = 0; k < 6; ++k) far.box[k] = box[k];
  NScmnfTarGrp grp{};
  grp.numSrfInf = 1;
  grp.srfSP = &far;
  NScmnfTarShp shp{};
  shp.numGrpSrf = 1;
  shp.grpSP = &grp;
  NSkvnxPrmSet.tarShpSP = &shp;
  for (int mode : {1, 0}) {
    SCOPED_TRACE(mode);
    NSkvnxDbgMode = mode;
    testing::internal::CaptureStdout();
    EXPECT_EQ(NSkvnJdg2onIO(p, 1.0, 0, 4, Sq()), 2);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              mode == 0 ? "\n### NSkvnJdg2onIO ERROR(2): Not Search Surf\n" : "");
  }
  NSkvnxDbgMode = 1;
  NSkvnxPrmSet.tarShpSP = nullptr;
}

// Section polylines a (0..1), b (2..1 reversed, linked at its end to a's
// end) and c (2..3, linked at its start to b's start) join into one chain
// 0, 1, 2, 3 in that order; b's positions are turned round in place.
TEST_F(SectionJudgementTest, ChainsFollowTheLinks) {
  std::vector<NSplbfPlyLPnt> a(2), b(2), c(2);
  auto put = [](NSplbfPlyLPnt& p, double y) {
    p.cpntA[1] = y;
    p.tpntA[1] = y + 100;
  };
  put(a[0], 0);
  put(a[1], 1);
  put(b[0], 2);
  put(b[1], 1);
  b[0].figId = 7;
  put(c[0], 2);
  put(c[1], 3);
  NSscnfTmpPlyL plys[3]{};
  plys[0].NPNT = plys[1].NPNT = plys[2].NPNT = 2;
  plys[0].PNTP = a.data();
  plys[1].PNTP = b.data();
  plys[2].PNTP = c.data();
  // start link, end link, used mark
  int con[9] = {-1, 1, 0, /*b*/ 2, 0, 0, /*c*/ 1, -1, 0};
  int num = 0;
  NSplbfPlyLPnt* out = nullptr;
  ASSERT_EQ(NSkvnConPly(0, 0, con, plys, &num, &out), 1);
  ASSERT_EQ(num, 6);
  const double want[6] = {0, 1, 1, 2, 2, 3};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(out[i].cpntA[1], want[i]) << i;
    EXPECT_EQ(out[i].tpntA[1], want[i] + 100) << i;
  }
  EXPECT_EQ(out[2].figId, 7);  // other fields stay where they were
  EXPECT_EQ(con[2] + con[5] + con[8], 3);
  BmFreeArea(out);
  // Entered from its end, a chain starts with the reversed polyline.
  int con2[9] = {-1, -1, 0, -1, -1, 0, -1, -1, 0};
  ASSERT_EQ(NSkvnConPly(2, 1, con2, plys, &num, &out), 1);
  ASSERT_EQ(num, 2);
  EXPECT_EQ(out[0].cpntA[1], 3);
  EXPECT_EQ(out[1].cpntA[1], 2);
  BmFreeArea(out);
}

}  // namespace
