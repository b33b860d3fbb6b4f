// Polyline dumps: the lines of each form, the header of each kind, the PLY
// selection of the SNAP section, and silence while the caller is not traced.
#include <functional>
#include <sstream>
#include <string>

#include "driver/nskvn.h"
#include "store/nsplb.h"
#include "tests/base/bdg_fixture.h"

namespace plb_test {
namespace {

// Column heads of the headers.
const std::string kCols = "     形  凹  フ  不  図  円  動  Ｚ  Ｚロ  対  Ty";
const std::string kColsOp = " 形  凹  フ  不  図  円  動  Ｚ  Ｚロ D1  D2  対　Ty";

std::function<void()> g_body;

// A traced caller of the dumps.
void Caller() {
  BDG_TRACE(99001, "plyCaller");
  g_body();
}

NSplbfPlyLPnt Pnt(int id, int ccv, int zchg, double cx, double tx) {
  NSplbfPlyLPnt p{};
  p.figId = id;
  p.shapetyp = 1;
  p.ccvflg = static_cast<std::uint8_t>(ccv);
  p.fltflg = 2;
  p.figtyp = 3;
  p.movtyp = 4;
  p.zchgflg = static_cast<std::uint8_t>(zchg);
  p.d1flg = 5;
  p.d2flg = 6;
  p.tgtflg = 99;
  p.pnttyp = 98;
  p.cpntA[0] = cx;
  p.cpntA[1] = 2;
  p.cpntA[2] = 3;
  p.tpntA[0] = tx;
  p.tpntA[1] = 5;
  p.tpntA[2] = 6;
  return p;
}

// P0 and P1 at one place with other figure ids, P2 elsewhere; only P1 is
// concave and z-changing.
const NSplbfPlyLPnt kP[3] = {Pnt(7, 0, 2, 1, 4), Pnt(8, 1, 1, 1, 4.5), Pnt(9, 0, 2, 2, 4)};

const std::string kC3 = "C      1.000      2.000      3.000";
const std::string kC11P0 =
    "C      1.000      2.000      3.000   1   0   2   0   3   0   4   2   0  99  98";
const std::string kC11P1 =
    "C      1.000      2.000      3.000   1   1   2   0   3   0   4   1   0  99  98";
const std::string kT3P0 = "T      4.000      5.000      6.000";
const std::string kT3P1 = "T      4.500      5.000      6.000";
const std::string kIdP0 =
    "# n=0       ID=       7     1   0   2   0   3   0   4   2   0   5   6  99  98";
const std::string kIdP1 =
    "# n=1       ID=       8     1   1   2   0   3   0   4   1   0   5   6  99  98";
const std::string kIdP2 =
    "# n=2       ID=       9     1   0   2   0   3   0   4   2   0   5   6  99  98";
const std::string kT18P0 = "#       4.0000000000       5.0000000000       6.0000000000";
const std::string kT18P1 = "#       4.5000000000       5.0000000000       6.0000000000";
const std::string kC18P0 = "C       1.0000000000       2.0000000000       3.0000000000";
const std::string kC18P2 = "C       2.0000000000       2.0000000000       3.0000000000";
const std::string kPP0 = "#P      1.0000000000       2.0000000000       3.0000000000         7   0";

std::string Lines(std::initializer_list<std::string> l) {
  std::string s;
  for (const std::string& x : l) s += x + "\n";
  return s;
}

const std::string kStart = "\n$$%% PLY START\n";
const std::string kEnd = "$$%% PLY END\n\n";

struct DumpCase {
  const char* name;
  std::function<void()> body;
  std::string expect;
};

const DumpCase kPutPly[] = {
    {"form 0", [] { NScmnDbgPutPly(1, kP, 0); },
     kStart + Lines({"#     0       点データ数(    1)" + kCols, kC3}) + kEnd},
    {"form 1", [] { NScmnDbgPutPly(2, kP, 1); },
     kStart + Lines({"#     1       点データ数(    2)" + kCols, kC11P0, kT3P0, kC11P1, kT3P1}) +
         kEnd},
    {"form 2 without concave points", [] { NScmnDbgPutPly(1, kP, 2); },
     kStart + Lines({"#     2       点データ数(    1)" + kCols}) + kEnd},
    {"form 3 passes the concave point", [] { NScmnDbgPutPly(2, kP, 3); },
     kStart + Lines({"#     3       点データ数(    2)" + kCols, kC11P0, kT3P0}) + kEnd},
    {"form -4 only the z-changing point", [] { NScmnDbgPutPly(2, kP, -4); },
     kStart + Lines({"#    -4       点データ数(    2)" + kCols, kC11P1}) + kEnd},
    {"form 6 on one point has no list", [] { NScmnDbgPutPly(1, kP, 6); },
     kStart + Lines({"# op=6   点データ数(    1)" + kColsOp, "#", kIdP0, kT18P0, kC18P0}) + kEnd},
    {"form 6 lists the tool centres", [] { NScmnDbgPutPly(3, kP, 6); },
     kStart +
         Lines({"# op=6   点データ数(    3)" + kColsOp, "#", kIdP0, kT18P0, kC18P0, "#", kIdP1,
                kT18P1, kC18P0, "#", kIdP2, kT18P0, kC18P2}) +
         kEnd +
         Lines({"##%%%% POINT DISP START", "3", "1.000000,2.000000,3.000000",
                "1.000000,2.000000,3.000000", "2.000000,2.000000,3.000000",
                "##%%%% POINT DISP END"})},
    {"form 7 marks the changes of figure id", [] { NScmnDbgPutPly(3, kP, 7); },
     kStart +
         Lines({"# op=7   点データ数(    3)" + kColsOp, "#", kIdP0, kT18P0, kC18P0,
                "###ID_CHANGE###", kIdP1, kT18P1, kC18P0, "###ERROR_ID_CHANGE###", kIdP2, kT18P0,
                kC18P2}) +
         kEnd},
    {"form 8 adds the P line", [] { NScmnDbgPutPly(1, kP, 8); },
     kStart + Lines({"# op=8   点データ数(    1)" + kColsOp, "#", kIdP0, kT18P0, kC18P0, kPP0}) +
         kEnd},
    {"form 10 has no point lines", [] { NScmnDbgPutPly(1, kP, 10); },
     kStart + Lines({"# op=10  点データ数(    1)" + kColsOp}) + kEnd},
    {"no points",
     [] {
       NScmnDbgPutPly(0, kP, 1);
       NScmnDbgPutPly(1, nullptr, 1);
     },
     ""},
};

class PlyDump : public bdg_test::BdgTest {
 protected:
  void TearDown() override {
    NSprmxSnpPly = nullptr;
    BdgTest::TearDown();
  }
  // The snap output of the body run by the traced caller, without the
  // caller's own trace lines.
  std::string Dump(std::function<void()> body, bool traced = true) {
    EXPECT_EQ(Start(traced ? "SNAP ON\n99001\n" : "SNAP ON\n"), 0);
    g_body = std::move(body);
    Caller();
    std::istringstream in(FinishRaw());
    std::string out, line;
    while (std::getline(in, line))
      if (line.rfind("ENTER", 0) != 0 && line.rfind("EXIT", 0) != 0) out += line + "\n";
    return out;
  }
};

TEST_F(PlyDump, FormsOfTheCallersDump) {
  for (const DumpCase& c : kPutPly) EXPECT_EQ(Dump(c.body), c.expect) << c.name;
}

// The PLY line 3 -1 1 selects every call whose a is 3, in form 1.
TEST_F(PlyDump, SelectionByThePlyLine) {
  NSprmfSnpPly sel{{3, -1}, 1};
  NSprmxSnpPly = &sel;
  EXPECT_EQ(Dump([] {
              EXPECT_EQ(NScmnDbgPutPly2(2, kP, 3, 5), 0);
              EXPECT_EQ(NScmnDbgPutPly2(2, kP, 4, 5), 0);
              EXPECT_EQ(NScmnDbgPutPly2(0, kP, 3, 0), 0);
            }),
            kStart +
                Lines({"#     3     5 点データ数(    2)" + kCols, kC11P0, kT3P0, kC11P1, kT3P1}) +
                kEnd + "\n$$%% PLY START\n" + Lines({"#     3     0 点データ数(    0)" + kCols}));
  // Forms of the callers' dump alone write no points here.
  sel.plyLvl = 6;
  EXPECT_EQ(Dump([] { NScmnDbgPutPly2(1, kP, 3, 1); }),
            kStart + Lines({"#     3     1 点データ数(    1)" + kCols}) + kEnd);
  // Without a PLY line nothing is selected.
  NSprmxSnpPly = nullptr;
  EXPECT_EQ(Dump([] { NScmnDbgPutPly2(2, kP, 3, 5); }), "");
  NSprmfSnpPly none{{-999, -999}, 0};
  NSprmxSnpPly = &none;
  EXPECT_EQ(Dump([] { NScmnDbgPutPly2(2, kP, 3, 5); }), "");
}

TEST_F(PlyDump, SelectorsBelowZeroAreRefused) {
  NSprmfSnpPly sel{{-1, -1}, 0};
  NSprmxSnpPly = &sel;
  EXPECT_EQ(Dump([] {
              EXPECT_EQ(NScmnDbgPutPly2(1, kP, -1, 0), -1);
              EXPECT_EQ(NScmnDbgPutPly2(1, kP, 0, -2), -2);
            }),
            "");
}

// Nothing is written while the caller is not traced.
TEST_F(PlyDump, SilentWhenTheCallerIsNotTraced) {
  NSprmfSnpPly sel{{-1, -1}, 1};
  NSprmxSnpPly = &sel;
  EXPECT_EQ(Dump(
                [] {
                  EXPECT_EQ(NScmnDbgPutPly(2, kP, 1), 0);
                  EXPECT_EQ(NScmnDbgPutPly2(2, kP, 0, 0), 0);
                },
                false),
            "");
}

}  // namespace
}  // namespace plb_test
