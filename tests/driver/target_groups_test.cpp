// The groups of the target shape: a region file whose surface-group list
// names the same group more than once is refused before any stage works it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/bm.h"
#include "common/nscmn.h"
#include "tests/driver/driver_fixture.h"
#include "tests/support/bm_held.h"

namespace {

using korvan_test::DriverTest;

struct GroupCase {
  const char* name;
  std::vector<std::vector<std::int32_t>> groups;  // surface ids of each group
  int status;
  const char* line;
};

class TargetGroups : public DriverTest, public ::testing::WithParamInterface<GroupCase> {};

TEST_P(TargetGroups, RepeatedGroupsAreRefused) {
  const GroupCase& c = GetParam();
  std::vector<std::vector<NScmnfTarSrf>> srfs;
  std::vector<NScmnfTarGrp> grps;
  for (const auto& ids : c.groups) {
    std::vector<NScmnfTarSrf> s(ids.size());
    for (std::size_t k = 0; k < ids.size(); ++k) s[k].srfId = ids[k];
    srfs.push_back(s);
  }
  for (auto& s : srfs) {
    NScmnfTarGrp g{};
    g.numSrfInf = static_cast<std::int32_t>(s.size());
    g.srfSP = s.data();
    grps.push_back(g);
  }
  NScmnfTarShp shp{};
  shp.numGrpSrf = static_cast<std::int32_t>(grps.size());
  shp.grpSP = grps.data();
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(NSkvnChkTarDup(&shp), c.status);
  const std::string out = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(out, c.line);
}

INSTANTIATE_TEST_SUITE_P(
    Groups, TargetGroups,
    ::testing::Values(
        GroupCase{"distinct_groups", {{1, 2}, {3}, {4, 5, 6}}, 0, ""},
        GroupCase{"same_surfaces_in_another_order", {{1, 2}, {2, 1}}, 0, ""},
        GroupCase{"one_group_a_prefix_of_another", {{1, 2}, {1, 2, 3}}, 0, ""},
        GroupCase{"list_repeated_three_times", {{7, 8}, {9}, {7, 8}, {9}, {7, 8}, {9}}, -6,
                  "\n### NSkvnCreRgn ERROR(-6): the surface-group list (1410) of the region file "
                  "names the group of surface 9 (1 surfaces) more than once\n"},
        GroupCase{"last_group_repeated", {{1}, {2, 3}, {4}, {2, 3}}, -6,
                  "\n### NSkvnCreRgn ERROR(-6): the surface-group list (1410) of the region file "
                  "names the group of surface 2 (2 surfaces) more than once\n"}),
    [](const ::testing::TestParamInfo<GroupCase>& i) { return std::string(i.param.name); });

// Without its work area the check refuses the shape with the memory status
// and its line, and holds nothing afterwards.
TEST_F(DriverTest, RepeatedGroupsCheckWithoutMemory) {
  NScmnfTarSrf s[2] = {};
  s[0].srfId = 1;
  s[1].srfId = 2;
  NScmnfTarGrp g[2] = {};
  for (int k = 0; k < 2; ++k) {
    g[k].numSrfInf = 1;
    g[k].srfSP = &s[k];
  }
  NScmnfTarShp shp{};
  shp.numGrpSrf = 2;
  shp.grpSP = g;
  const korvan_test::BmHeld before = korvan_test::BmHeldNow();
  ::testing::internal::CaptureStdout();
  BmFailNth(1);
  const int st = NSkvnChkTarDup(&shp);
  const bool fired = BmFailFired();
  BmFailNth(0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            fired ? "\n### NSkvnCreRgn ERROR(-4): Memory Alloc\n" : "");
  ASSERT_TRUE(fired);
  EXPECT_EQ(st, -4);
  EXPECT_EQ(korvan_test::BmHeldNow().areas, before.areas);
  EXPECT_EQ(NSkvnChkTarDup(&shp), 0);
}

}  // namespace
