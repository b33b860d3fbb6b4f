// Check of the contacts at the ends of an offset area's ranges against the
// area: a synthetic scan line along x at y 5 whose touch points are its
// centres, a closed square area (with an island on request) and one range
// on the line whose ends are placed by their point parameters. Only a tool
// wider than the area (6 across) is judged.
#include <gtest/gtest.h>

#include <vector>

#include "entity/nsatr.h"
#include "machining/offset/nskvn_ofs.h"
#include "machining/offset/nskvn_ofs_internal.h"
#include "run/nskvn_run.h"
#include "tests/machining/support/scan_line_fixture.h"

namespace {

using scntest::Pt;

struct TchCase {
  const char* name;
  double st, ed;  // parameters of the range's ends: x of their touch points
  bool deleted = false;
  bool island = false;  // the square 4 .. 6 by 4 .. 6 cut from the area
  bool open = false;    // the outline an open shape
  bool park = false;    // the line's points parked in the polyline store
  int want = 0;
  double diameter = 20.0;  // the tool's
};

const TchCase kTch[] = {
    {"both ends inside", 3.0, 7.5},
    {"an end on the outline", 2.0, 8.0},
    {"an end a millimetre outside", 1.0, 7.0, false, false, false, false, 1},
    {"the other end half a millimetre outside", 3.0, 8.5, false, false, false, false, 1},
    {"an end in the island", 3.0, 5.0, false, true, false, false, 1},
    {"ends either side of the island", 3.0, 7.0, false, true},
    {"a deleted range is not judged", 0.0, 10.0, true},
    {"an area with an open shape is not judged", 0.0, 10.0, false, false, true},
    {"parked points fetched and released", 1.0, 7.0, false, false, false, true, 1},
    {"a tool the area holds is not judged", 1.0, 7.0, false, false, false, false, 0, 6.0},
};

class ContactCheck : public scntest::ScnTest {};

TEST_F(ContactCheck, EndsOfRangesAgainstTheArea) {
  for (const TchCase& c : kTch) {
    SCOPED_TRACE(c.name);
    if (c.park && !store_) StartStore();
    scntest::Line line(0, 0, 5.0);
    std::vector<Pt> pts;
    for (int i = 0; i <= 10; ++i) pts.push_back({static_cast<double>(i), 0.0});
    line.Add(pts);
    if (c.park) line.Park();

    // The area: the square 2 .. 8 by 0 .. 10, and the island.
    const double sq[2][4][2] = {{{2, 0}, {8, 0}, {8, 10}, {2, 10}},
                                {{4, 4}, {6, 4}, {6, 6}, {4, 6}}};
    NSkvnfArePnt ap[2][4]{};
    NSkvnfShpAr shp[2]{};
    const int numshp = c.island ? 2 : 1;
    for (int s = 0; s < numshp; ++s) {
      for (int k = 0; k < 4; ++k) {
        ap[s][k].pnt[0] = sq[s][k][0];
        ap[s][k].pnt[1] = sq[s][k][1];
        ap[s][k].nxtSP = k < 3 ? &ap[s][k + 1] : nullptr;
      }
      shp[s].pntFstSP = &ap[s][0];
      shp[s].pntLstSP = &ap[s][3];
      shp[s].ocflag = c.open && s == 0 ? 0 : 1;
    }
    NSkvnfArea area{};
    area.numshp = numshp;
    area.arshpSP = shp;
    area.areatyp = 3;

    NSkvnfScnRng rng{};
    rng.type = c.deleted ? NSkvncRngDel : 0;
    rng.clpStS.scnBlk = rng.clpEdS.scnBlk = 0;
    rng.clpStS.par = c.st;
    rng.clpEdS.par = c.ed;
    NSkvnfUnCutRng path{};
    path.numRng = 1;
    path.rngSP = &rng;
    path.scnLinSP = line.lin();
    NSkvnfUnCutRegion ucr{};
    ucr.numScnX = 1;
    ucr.xScnSP = &path;

    NSatrTool tool{};
    tool.tltyp = 1;
    tool.diamet = c.diameter;
    NSprmfTool set{};
    set.toolSP = &tool;
    NSkvnfCalCnd cal{};
    cal.toolSetSP = &set;
    NSkvnfCalCnd* const saved = NSkvnxPrmSet.calCndSP;
    NSkvnxPrmSet.calCndSP = &cal;
    EXPECT_EQ(NSkvnChkTchAr(&area, &ucr), c.want);
    NSkvnxPrmSet.calCndSP = saved;
    if (c.park) {
      EXPECT_EQ(line.ply(0).PNTP, nullptr);
    }
  }
}

}  // namespace
