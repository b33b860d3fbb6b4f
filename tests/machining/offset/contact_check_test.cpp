// Check of the contacts at the ends of an offset area's ranges against the
// area: a synthetic scan line along x at y 5 whose touch points are its
// centres, a square area 2 .. 8 by 0 .. 10 (a closed shape with an island
// on request, a RECT area's four open sides, or a GUIDE area's outline
// after a guide line that runs on past it) and one range on the line whose
// ends are placed by their point parameters. Only a tool wider than the
// area (6 across) is judged. The MD offset's check takes the area and its
// removal areas from the mid-guide header and judges only the range ends
// marked as lying on the offset outline.
#include <gtest/gtest.h>

#include <vector>

#include "entity/nsatr.h"
#include "machining/offset/nskvn_ofs.h"
#include "machining/offset/nskvn_ofs_internal.h"
#include "run/nskvn_run.h"
#include "tests/machining/support/scan_line_fixture.h"

namespace {

using scntest::Pt;

enum class Kind { kClose, kRect, kGuide };

struct TchCase {
  const char* name;
  double st, ed;  // parameters of the range's ends: x of their touch points
  bool deleted = false;
  bool island = false;  // the square 4 .. 6 by 4 .. 6 cut from the area
  bool open = false;    // the outline an open shape
  bool park = false;    // the line's points parked in the polyline store
  int want = 0;
  double diameter = 20.0;  // the tool's
  Kind kind = Kind::kClose;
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
    {.name = "a RECT's sides close into its rectangle", .st = 2.5, .ed = 7.5, .kind = Kind::kRect},
    {.name = "an end outside a RECT", .st = 1.0, .ed = 7.0, .want = 1, .kind = Kind::kRect},
    {.name = "the other end outside a RECT", .st = 3.0, .ed = 9.0, .want = 1, .kind = Kind::kRect},
    {.name = "a RECT's tool it holds", .st = 1.0, .ed = 7.0, .diameter = 6.0, .kind = Kind::kRect},
    {.name = "ends inside a GUIDE's outline", .st = 2.5, .ed = 7.5, .kind = Kind::kGuide},
    // The guide line runs on from 0 to 10: it does not widen the area.
    {.name = "an end on the guide outside the outline", .st = 1.0, .ed = 7.0, .want = 1,
     .kind = Kind::kGuide},
};

// The square 2 .. 8 by 0 .. 10 and the island 4 .. 6 by 4 .. 6, counter-
// clockwise.
constexpr double kSquare[2][4][2] = {{{2, 0}, {8, 0}, {8, 10}, {2, 10}},
                                     {{4, 4}, {6, 4}, {6, 6}, {4, 6}}};

// Shape s as a chain of the points given.
void Chain(NSkvnfArePnt* pts, int n, const double (*at)[2], NSkvnfShpAr* shp, bool closed) {
  for (int k = 0; k < n; ++k) {
    pts[k] = NSkvnfArePnt{};
    pts[k].pnt[0] = at[k][0];
    pts[k].pnt[1] = at[k][1];
    pts[k].nxtSP = k + 1 < n ? &pts[k + 1] : nullptr;
    pts[k].preSP = k > 0 ? &pts[k - 1] : nullptr;
  }
  *shp = NSkvnfShpAr{};
  shp->pntFstSP = &pts[0];
  shp->pntLstSP = &pts[n - 1];
  shp->numpnt = n;
  shp->ocflag = closed ? 1 : 0;
}

// The tool of the case set as the run's, for the life of the object.
class ToolSet {
 public:
  explicit ToolSet(double diameter) {
    tool_.tltyp = 1;
    tool_.diamet = diameter;
    set_.toolSP = &tool_;
    cal_.toolSetSP = &set_;
    saved_ = NSkvnxPrmSet.calCndSP;
    NSkvnxPrmSet.calCndSP = &cal_;
  }
  ~ToolSet() { NSkvnxPrmSet.calCndSP = saved_; }
  ToolSet(const ToolSet&) = delete;
  ToolSet& operator=(const ToolSet&) = delete;

 private:
  NSatrTool tool_{};
  NSprmfTool set_{};
  NSkvnfCalCnd cal_{};
  NSkvnfCalCnd* saved_ = nullptr;
};

class ContactCheck : public scntest::ScnTest {};

// One range on the line along x at y 5, its ends at the touch points of
// parameters st and ed, as an uncut region of one x scan line.
struct OneRange {
  OneRange(NSscnfScnLin* lin, double st, double ed, bool deleted) {
    rng.type = deleted ? NSkvncRngDel : 0;
    rng.clpStS.scnBlk = rng.clpEdS.scnBlk = 0;
    rng.clpStS.par = st;
    rng.clpEdS.par = ed;
    path.numRng = 1;
    path.rngSP = &rng;
    path.scnLinSP = lin;
    ucr.numScnX = 1;
    ucr.xScnSP = &path;
  }
  NSkvnfScnRng rng{};
  NSkvnfUnCutRng path{};
  NSkvnfUnCutRegion ucr{};
};

std::vector<Pt> LinePoints() {
  std::vector<Pt> pts;
  for (int i = 0; i <= 10; ++i) pts.push_back({static_cast<double>(i), 0.0});
  return pts;
}

TEST_F(ContactCheck, EndsOfRangesAgainstTheArea) {
  for (const TchCase& c : kTch) {
    SCOPED_TRACE(c.name);
    if (c.park && !store_) StartStore();
    scntest::Line line(0, 0, 5.0);
    line.Add(LinePoints());
    if (c.park) line.Park();

    NSkvnfArePnt ap[4][4]{};
    NSkvnfShpAr shp[4]{};
    NSkvnfArea area{};
    area.arshpSP = shp;
    switch (c.kind) {
      case Kind::kClose:
        area.areatyp = 3;
        area.numshp = c.island ? 2 : 1;
        for (int s = 0; s < area.numshp; ++s)
          Chain(ap[s], 4, kSquare[s], &shp[s], !(c.open && s == 0));
        break;
      case Kind::kRect: {
        // The sides y 0 and y 10, then x 2 and x 8, each running its own way.
        const double sides[4][2][2] = {{{2, 0}, {8, 0}},
                                       {{8, 10}, {2, 10}},
                                       {{2, 0}, {2, 10}},
                                       {{8, 10}, {8, 0}}};
        area.areatyp = 1;
        area.numshp = 4;
        for (int s = 0; s < 4; ++s) Chain(ap[s], 2, sides[s], &shp[s], false);
        break;
      }
      case Kind::kGuide: {
        const double guide[2][2] = {{0, 5}, {10, 5}};
        area.areatyp = 4;
        area.numshp = 2;
        Chain(ap[0], 2, guide, &shp[0], false);
        Chain(ap[1], 4, kSquare[0], &shp[1], true);
        break;
      }
    }
    OneRange one(line.lin(), c.st, c.ed, c.deleted);
    const ToolSet tool(c.diameter);
    EXPECT_EQ(NSkvnChkTchAr(&area, &one.ucr), c.want);
    if (c.park) {
      EXPECT_EQ(line.ply(0).PNTP, nullptr);
    }
  }
}

struct MdCase {
  const char* name;
  double st, ed;
  bool onOutline;  // the ends marked as on the offset outline
  bool removal;    // the island 4 .. 6 by 4 .. 6 a removal area
  bool dropped;    // the removal area dropped as too small to offset
  int want;
};

const MdCase kMd[] = {
    {"ends inside", 3.0, 7.5, true, false, false, 0},
    {"an end outside", 1.0, 7.0, true, false, false, 1},
    {"an end outside not on the outline is not judged", 1.0, 7.0, false, false, false, 0},
    {"an end in a removal area", 3.0, 5.0, true, true, false, 1},
    {"an end in a removal area dropped", 3.0, 5.0, true, true, true, 0},
};

TEST_F(ContactCheck, MdRangeEndsAgainstTheAreaLessItsRemovalAreas) {
  for (const MdCase& c : kMd) {
    SCOPED_TRACE(c.name);
    scntest::Line line(0, 0, 5.0);
    line.Add(LinePoints());
    NSkvnfArePnt ap[2][4]{};
    NSkvnfShpAr shp[2]{};
    for (int s = 0; s < 2; ++s) Chain(ap[s], 4, kSquare[s], &shp[s], true);
    OneRange one(line.lin(), c.st, c.ed, false);
    one.rng.clpStS.trcFlg = one.rng.clpEdS.trcFlg = c.onOutline ? 1 : 0;
    NSkvnfMidAr are{};
    are.bfrshp = &shp[0];
    are.ucrSP = &one.ucr;
    NSkvnfMidAr rmv{};
    rmv.id = c.dropped ? -1 : 0;
    rmv.dim = 2;
    rmv.bfrshp = &shp[1];
    NSkvnfMidGudHd hdr{};
    hdr.areSP = &are;
    hdr.rmvSP = c.removal ? &rmv : nullptr;
    hdr.numRmv = c.removal ? 1 : 0;
    const ToolSet tool(20.0);
    EXPECT_EQ(NSkvnChkTchMD(&hdr), c.want);
  }
}

}  // namespace
