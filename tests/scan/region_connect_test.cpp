// Arcs around vertices and the connection of the pieces of a cut plane into
// scan polylines, checked against closed forms of circles and hand-built
// chains in the plane y = 0 (scan along +x).
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "base/bm.h"
#include "common/nscmn.h"
#include "driver/nskvn.h"
#include "scan/nsscn.h"
#include "scan/region_internal.h"
#include "scan/scan_arrays_internal.h"
#include "tests/scan/section_fixture.h"
#include "tests/support/snap_capture.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

struct XZ {
  double x, z;
};

class RegionConnectTest : public scnfx::SectionTest {
 protected:
  void SetUp() override {
    SectionTest::SetUp();
    saved_ = NSkvnxPrmSet.calCndSP;
    NSkvnxPrmSet.calCndSP = &cond_;
  }
  void TearDown() override {
    for (auto& p : pieces_) BmFreeArea(p.PNTP);
    pieces_.clear();
    NSkvnxPrmSet.calCndSP = saved_;
    SectionTest::TearDown();
  }
  // A piece in the plane y = 0 (points owned by the fixture).
  NSscnfTmpPlyL& Piece(int entt, std::int32_t id, std::int32_t sid, std::int32_t eid, std::vector<XZ> pts,
                       int styp = 1, int etyp = 1) {
    NSscnfTmpPlyL t;
    std::memset(&t, 0, sizeof t);
    t.ENTT = static_cast<std::uint8_t>(entt);
    t.ENTID = id;
    t.SENTID = sid;
    t.EENTID = eid;
    t.SENTTYP = static_cast<std::uint8_t>(styp);
    t.EENTTYP = static_cast<std::uint8_t>(etyp);
    t.RAD2 = t.RAD3 = -1.0;
    t.NPNT = static_cast<std::int32_t>(pts.size());
    EXPECT_EQ(NSscnMemPLPnt(t.NPNT, &t.PNTP), 0);
    for (int k = 0; k < 3; ++k) {
      t.BOX[2 * k] = 1e300;
      t.BOX[2 * k + 1] = -1e300;
    }
    for (int i = 0; i < t.NPNT; ++i) {
      std::memset(&t.PNTP[i], 0, sizeof t.PNTP[i]);
      t.PNTP[i].figId = id;
      const double c[3] = {pts[i].x, 0.0, pts[i].z};
      std::memcpy(t.PNTP[i].cpntA, c, sizeof c);
      std::memcpy(t.PNTP[i].tpntA, c, sizeof c);
      for (int k = 0; k < 3; ++k) {
        t.BOX[2 * k] = std::min(t.BOX[2 * k], c[k]);
        t.BOX[2 * k + 1] = std::max(t.BOX[2 * k + 1], c[k]);
      }
    }
    pieces_.push_back(t);
    return pieces_.back();
  }
  NSscnfTmpPlyL& Vertex(std::int32_t id, XZ c, double rad) {
    NSscnfTmpPlyL& v = Piece(3, id, 0, 0, {c});
    v.RAD = rad;
    return v;
  }
  // Runs the connection over the fixture's pieces.
  int Connect(std::vector<std::vector<XZ>>* out) {
    int n = 0;
    NSscnfScnPlyL* a = nullptr;
    const int sts = NSscnConTmpPl(1, static_cast<int>(pieces_.size()), pieces_.data(), &cond_, &n, &a);
    for (int i = 0; i < n; ++i) {
      std::vector<XZ> v;
      for (int j = 0; j < a[i].NPNT; ++j) v.push_back({a[i].PNTP[j].cpntA[0], a[i].PNTP[j].cpntA[2]});
      out->push_back(v);
      BmFreeArea(a[i].PNTP);
    }
    if (a != nullptr) BmFreeArea(a);
    return sts;
  }
  std::vector<NSscnfTmpPlyL> pieces_;
  NSkvnfCalCnd* saved_ = nullptr;

 public:
  RegionConnectTest() { pieces_.reserve(64); }
};

double Dist(const double* p, const double* c) {
  return std::sqrt((p[0] - c[0]) * (p[0] - c[0]) + (p[1] - c[1]) * (p[1] - c[1]) + (p[2] - c[2]) * (p[2] - c[2]));
}

// Largest distance of a chord midpoint of the arc from the circle.
double MaxSag(const NSscnfTmpPlyL* a, const double* c, double r) {
  double worst = 0;
  for (int i = 0; i + 1 < a->NPNT; ++i) {
    double m[3];
    for (int k = 0; k < 3; ++k) m[k] = 0.5 * (a->PNTP[i].cpntA[k] + a->PNTP[i + 1].cpntA[k]);
    worst = std::max(worst, r - Dist(m, c));
  }
  return worst;
}

struct ArcCase {
  const char* name;
  int tmpAxs, eFlg;
  double r, tol;
  double s[3], e[3];  // relative to the centre
  int status, points;  // points -1: not checked
  double sweep;        // angle swept over the centre, checked when points > 2
};

TEST_F(RegionConnectTest, ArcsLieOnTheVertexCircle) {
  const ArcCase cases[] = {
      {"half circle r5 tol0.01 along x", 1, 2, 5.0, 0.01, {0, 0, 0}, {0, 0, 0}, 0, 50, kPi},
      {"half circle r2 along -y", 4, 2, 2.0, 0.01, {0, 0, 0}, {0, 0, 0}, 0, -1, kPi},
      {"between pieces quarter", 1, 0, 3.0, 0.01, {-3, 0, 0}, {0, 0, 3}, 0, -1, kPi / 2},
      {"same entity, short way misses: long way", 1, 3, 3.0, 0.01, {-3, 0, 0}, {0, 0, -3}, 0, -1, 1.5 * kPi},
      {"straight joint", 1, 4, 3.0, 0.01, {-3, 0, 0}, {3, 0, 0}, 0, 2, 0},
      {"diameter below the tolerance: one step", 1, 0, 0.005, 0.01, {-0.005, 0, 0}, {0.005, 0, 0}, 0, 2, 0},
      {"radius below the distance tolerance", 1, 2, 1e-7, 0.01, {0, 0, 0}, {0, 0, 0}, 1, 0, 0},
      {"ends coincide", 1, 0, 3.0, 0.01, {-3, 0, 0}, {-3, 0, 0}, 1, 0, 0},
      {"dead end straight down", 1, 1, 3.0, 0.01, {0, 0, 3}, {0, 0, 1}, 2, 0, 0},
  };
  const double c[3] = {10.0, 4.0, -2.0};
  const double tolA[2] = {2e-6, 2e-6};
  for (const ArcCase& k : cases) {
    SCOPED_TRACE(k.name);
    NSscnfTmpPlyL& v = Vertex(31, {c[0], c[2]}, k.r);
    v.PNTP[0].cpntA[1] = c[1];
    v.PNTP[0].d1flg = v.PNTP[0].d2flg = 7;
    double s[3], e[3];
    for (int i = 0; i < 3; ++i) {
      s[i] = c[i] + k.s[i];
      e[i] = c[i] + k.e[i];
    }
    NSscnfTmpPlyL* arc = nullptr;
    ASSERT_EQ(NSscnCreTmpAc(1, k.tmpAxs, &v, k.eFlg, s, e, c, tolA, k.tol, &arc), k.status);
    if (k.status != 0) {
      EXPECT_EQ(arc, nullptr);
      continue;
    }
    ASSERT_NE(arc, nullptr);
    if (k.points >= 0) {
      EXPECT_EQ(arc->NPNT, k.points);
    }
    EXPECT_EQ(arc->ENTT, 3);
    EXPECT_EQ(arc->ENTID, 31);
    const double D[3] = {k.tmpAxs == 1 ? 1.0 : k.tmpAxs == 2 ? -1.0 : 0.0,
                         k.tmpAxs == 3 ? 1.0 : k.tmpAxs == 4 ? -1.0 : 0.0, 0};
    if (k.eFlg == 2) {
      for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(arc->PNTP[0].cpntA[i], c[i] - k.r * D[i], 1e-12);
        EXPECT_NEAR(arc->PNTP[arc->NPNT - 1].cpntA[i], c[i] + k.r * D[i], 1e-12);
      }
    } else {
      for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(arc->PNTP[0].cpntA[i], s[i], 1e-12);
        EXPECT_NEAR(arc->PNTP[arc->NPNT - 1].cpntA[i], e[i], 1e-12);
      }
    }
    double swept = 0;
    for (int i = 0; i < arc->NPNT; ++i) {
      const double* p = arc->PNTP[i].cpntA;
      EXPECT_EQ(arc->PNTP[i].d1flg, 0);
      EXPECT_EQ(arc->PNTP[i].d2flg, 0);
      EXPECT_EQ(arc->PNTP[i].tpntA[2], c[2]);
      if (arc->NPNT > 2) {
        EXPECT_NEAR(Dist(p, c), k.r, 1e-9);
        // In the cut plane: no offset across the scan line.
        EXPECT_NEAR(D[0] != 0 ? p[1] : p[0], D[0] != 0 ? c[1] : c[0], 1e-9);
        if (k.eFlg == 2) {
          EXPECT_GE(p[2], c[2] - 1e-9);
        }
      }
      if (i > 0) {
        double u[3], w[3];
        for (int j = 0; j < 3; ++j) {
          u[j] = arc->PNTP[i - 1].cpntA[j] - c[j];
          w[j] = p[j] - c[j];
        }
        const double cs = (u[0] * w[0] + u[1] * w[1] + u[2] * w[2]) / (Dist(arc->PNTP[i - 1].cpntA, c) * Dist(p, c));
        swept += std::acos(std::max(-1.0, std::min(1.0, cs)));
      }
    }
    if (arc->NPNT > 2) {
      EXPECT_NEAR(swept, k.sweep, 1e-9);
      EXPECT_LE(MaxSag(arc, c, k.r), k.tol + 1e-12);
    }
    BmFreeArea(arc->PNTP);
    BmFreeArea(arc);
  }
}

// With constraint data, a half circle whose ends coincide is nothing to
// make, and no arc record is left behind (the fixture checks the memory).
TEST_F(RegionConnectTest, TinyHalfCircleWithConstraintData) {
  NScmnfRgnInf inf{};
  inf.ofsFlg = 1;
  cond_.rgnInfSP = &inf;
  NSscnfTmpPlyL& v = Vertex(31, {0, 0}, 1e-5);
  const double c[3] = {0, 0, 0}, tolA[2] = {2e-6, 2e-6};
  NSscnfTmpPlyL* arc = nullptr;
  EXPECT_EQ(NSscnCreTmpAc(1, 1, &v, 2, nullptr, nullptr, c, tolA, 0.01, &arc), 1);
  EXPECT_EQ(arc, nullptr);
  cond_.rgnInfSP = nullptr;
}

// The outer-edge mark on figure ids of shape class 4 while a block is built:
// set on the kept polylines, taken off again exactly where it was set; an
// id that has bit 23 of its own keeps it.
TEST_F(RegionConnectTest, OuterEdgeMarkIsUndoneExactly) {
  cond_.toolRad = 0.001;  // small tool: the wall below is kept as it is
  NSglbfOutEdg edg{};
  cond_.edgInfSP = &edg;
  NSscnfScnPlyL s{};
  s.NPNT = 3;
  ASSERT_EQ(NSscnMemPLPnt(3, &s.PNTP), 0);
  const std::int32_t ids[3] = {0x01000005, 0x01800006, 0x01000007};
  const std::uint8_t cls[3] = {4, 4, 1};
  for (int i = 0; i < 3; ++i) {
    std::memset(&s.PNTP[i], 0, sizeof s.PNTP[i]);
    s.PNTP[i].figId = ids[i];
    s.PNTP[i].shapetyp = cls[i];
    s.PNTP[i].cpntA[0] = 2.0;
    s.PNTP[i].cpntA[2] = 3.0 - i;
  }
  NSscnfCtPln pl{311, {0, 0, 0}, {0, -1, 0}};
  NSscnfScnPlyL* kept[1] = {nullptr};
  int nk = 0;
  ASSERT_EQ(NSscnRmvGauP(&pl, 1, &s, &nk, kept), 0);
  ASSERT_EQ(nk, 1);
  NSplbfPlyLPnt* p = kept[0]->PNTP;
  EXPECT_EQ(p[0].figId, ids[0] | NSSCN_FIGMARK);
  EXPECT_EQ(p[1].figId, ids[1]);
  EXPECT_EQ(p[2].figId, ids[2]);
  for (int i = 0; i < 3; ++i) NSscnClrFigMark(&p[i]);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(p[i].figId, ids[i]) << i;
  BmFreeArea(kept[0]->PNTP);
  BmFreeArea(kept[0]);
  BmFreeArea(s.PNTP);
  cond_.edgInfSP = nullptr;
}

// With pin boundaries the arcs are elliptic: every point lies on the ellipse
// about the vertex through both ends (semi-axes ax along x, az along z).
TEST_F(RegionConnectTest, EllipticArcsWithPinBoundaries) {
  std::uint8_t pins[1] = {1};
  NScmnfRgnInf inf{};
  inf.pinFlg = pins;
  cond_.rgnInfSP = &inf;
  struct Case {
    const char* name;
    int eFlg;
    double s[3], e[3];  // relative to the vertex; for eFlg 1 e is s + travel direction
    double ax, az;
  };
  const double az2 = 2.0 / std::sqrt(0.75);
  const Case cases[] = {
      {"between ends at distances 1 and 2", 0, {-1, 0, 0}, {0, 0, 2}, 1.0, 2.0},
      {"short dead end onto the vertex's radius", 1, {0.5, 0, 2}, {1.5, 0, 2}, 1.0, az2},
  };
  const double c[3] = {3.0, 1.0, 2.0}, tolA[2] = {2e-6, 2e-6};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    NSscnfTmpPlyL& v = Vertex(31, {c[0], c[2]}, 1.0);
    v.PNTP[0].cpntA[1] = c[1];
    double s[3], e[3];
    for (int i = 0; i < 3; ++i) {
      s[i] = c[i] + k.s[i];
      e[i] = c[i] + k.e[i];
    }
    NSscnfTmpPlyL* arc = nullptr;
    ASSERT_EQ(NSscnCreTmpAc(1, 1, &v, k.eFlg, s, e, c, tolA, 0.01, &arc), 0);
    ASSERT_NE(arc, nullptr);
    ASSERT_GT(arc->NPNT, 4);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(arc->PNTP[0].cpntA[i], s[i], 1e-12);
    for (int i = 0; i < arc->NPNT; ++i) {
      const double* p = arc->PNTP[i].cpntA;
      const double x = (p[0] - c[0]) / k.ax, z = (p[2] - c[2]) / k.az;
      EXPECT_NEAR(x * x + z * z, 1.0, 1e-9) << i;
      EXPECT_NEAR(p[1], c[1], 1e-12) << i;
    }
    BmFreeArea(arc->PNTP);
    BmFreeArea(arc);
  }
  cond_.rgnInfSP = nullptr;
}

TEST_F(RegionConnectTest, ArcArgumentsAreChecked) {
  NSscnfTmpPlyL& v = Vertex(31, {0, 0}, 1.0);
  const double p[3] = {0, 0, 0}, tolA[2] = {2e-6, 2e-6};
  NSscnfTmpPlyL* arc = nullptr;
  EXPECT_EQ(NSscnCreTmpAc(0, 1, &v, 2, p, p, p, tolA, 0.01, &arc), -3);
  EXPECT_EQ(NSscnCreTmpAc(1, 5, &v, 2, p, p, p, tolA, 0.01, &arc), -3);
  EXPECT_EQ(NSscnCreTmpAc(1, 1, nullptr, 2, p, p, p, tolA, 0.01, &arc), -3);
  EXPECT_EQ(NSscnCreTmpAc(1, 1, &v, 2, p, p, p, tolA, 1e-15, &arc), -3);
}

TEST_F(RegionConnectTest, NoPiecesGiveNoPolylines) {
  std::vector<std::vector<XZ>> out;
  EXPECT_EQ(Connect(&out), 0);
  EXPECT_TRUE(out.empty());
}

// Surface, boundary, surface chained by their ids in pass 0; the boundary
// piece is bent so that its ends meet the surfaces' ends.
TEST_F(RegionConnectTest, ChainByIdsBendsTheBoundaryPiece) {
  Piece(1, 11, 0, 21, {{0, 0}, {1, 0}});
  Piece(2, 21, 11, 12, {{1.004, 0.0}, {1.5, 0.5}, {2.004, 1.0}});
  Piece(1, 12, 21, 0, {{2, 1}, {3, 1}});
  std::vector<std::vector<XZ>> out;
  ASSERT_EQ(Connect(&out), 0);
  ASSERT_EQ(out.size(), 1u);
  const std::vector<XZ> want = {{0, 0}, {1, 0}, {1.0, 0.0}, {1.496, 0.5}, {2.0, 1.0}, {2, 1}, {3, 1}};
  ASSERT_EQ(out[0].size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    EXPECT_NEAR(out[0][i].x, want[i].x, 1e-12) << i;
    EXPECT_NEAR(out[0][i].z, want[i].z, 1e-12) << i;
  }
}

// With the debug path table on, the traced point writer lists each chain's
// pieces in chain order after the current plane (a chosen debug entity
// keeps only its own pieces); with the table off it lists nothing.
class ChainListTest : public korvan_test::SnapCapture<RegionConnectTest> {};

TEST_F(ChainListTest, PiecesOfAChainListedInOrder) {
  struct Case {
    const char* name;
    int tableOn;
    std::int32_t entId;
    std::vector<std::string> lines;  // in this order
  };
  const Case cases[] = {
      {"table off", 0, 0, {}},
      {"every piece", 1, 0,
       {"DBGPATH Cdir = 0  Cno = 7  Cpos = 1.500000", "):numpnt = 2 ENTID:11(1)",
        "DBGPATH     SID:0(1), EID:21(1)", "):numpnt = 3 ENTID:21(2)", "):numpnt = 2 ENTID:12(1)"}},
      {"debug entity 21", 1, 21, {"DBGPATH Cdir = 0", "):numpnt = 3 ENTID:21(2)"}},
  };
  NScmnfDbgPthSet win{};
  win.curNo = 7;
  win.curPos = 1.5;
  NScmnxDbgPth = &win;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    win.pthOn = static_cast<std::uint8_t>(c.tableOn);
    win.entId = c.entId;
    for (auto& p : pieces_) BmFreeArea(p.PNTP);
    pieces_.clear();
    Piece(1, 11, 0, 21, {{0, 0}, {1, 0}});
    Piece(2, 21, 11, 12, {{1.004, 0.0}, {1.5, 0.5}, {2.004, 1.0}});
    Piece(1, 12, 21, 0, {{2, 1}, {3, 1}});
    Start("MODE TRACE\nENTRY NSscnSetPlyPt");
    std::vector<std::vector<XZ>> out;
    const int st = Connect(&out);
    const std::string snap = Stop();
    ASSERT_EQ(st, 0);
    std::size_t at = 0;
    for (const std::string& l : c.lines) {
      const std::size_t f = snap.find(l, at);
      EXPECT_NE(f, std::string::npos) << l;
      if (f != std::string::npos) at = f;
    }
    if (c.lines.empty()) {
      EXPECT_FALSE(Has(snap, "DBGPATH"));
    }
    if (c.entId != 0) {
      EXPECT_FALSE(Has(snap, "ENTID:11(1)"));
      EXPECT_FALSE(Has(snap, "ENTID:12(1)"));
    }
  }
  NScmnxDbgPth = nullptr;
}

// Two surface pieces meeting only through a boundary id join in pass 1; a
// gap of at least TOLERANCE gets two points at the midpoint.
TEST_F(RegionConnectTest, GapBetweenSurfacesIsBridged) {
  cond_.dist = 1.0;
  Piece(1, 11, 0, 21, {{0, 0}, {1, 0}});
  Piece(1, 12, 21, 0, {{1.5, 0.2}, {3, 0.2}});
  std::vector<std::vector<XZ>> out;
  ASSERT_EQ(Connect(&out), 0);
  ASSERT_EQ(out.size(), 1u);
  ASSERT_EQ(out[0].size(), 6u);
  EXPECT_NEAR(out[0][2].x, 1.25, 1e-12);
  EXPECT_NEAR(out[0][2].z, 0.1, 1e-12);
  EXPECT_NEAR(out[0][3].x, 1.25, 1e-12);
  EXPECT_NEAR(out[0][4].x, 1.5, 1e-12);
}

// A joint at a model vertex gets the arc over the vertex.
TEST_F(RegionConnectTest, VertexJointGetsAnArc) {
  const double r = 1.0;
  Piece(1, 11, 0, 31, {{-3, 0}, {-1, 0}}, 1, 2);
  Piece(1, 12, 31, 0, {{0, 1}, {0, 3}}, 2, 1);
  Vertex(31, {0, 0}, r);
  std::vector<std::vector<XZ>> out;
  ASSERT_EQ(Connect(&out), 0);
  ASSERT_EQ(out.size(), 1u);
  const auto& p = out[0];
  ASSERT_GT(p.size(), 6u);
  // Between the surfaces every point lies on the circle of radius r.
  for (size_t i = 2; i + 2 < p.size(); ++i) EXPECT_NEAR(std::hypot(p[i].x, p[i].z), r, 1e-9) << i;
  EXPECT_NEAR(p.back().z, 3.0, 1e-12);
}

// A free vertex that nothing covers becomes a half circle of its own; one
// under a scan polyline that passes over it is covered.
TEST_F(RegionConnectTest, FreeVertexHalfCircle) {
  Vertex(31, {0, 0}, 5.0);
  std::vector<std::vector<XZ>> out;
  ASSERT_EQ(Connect(&out), 0);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].size(), 50u);
  pieces_.back().CFLG = 0;
  Piece(1, 11, 0, 0, {{-8, 6}, {8, 6}});
  out.clear();
  ASSERT_EQ(Connect(&out), 0);
  EXPECT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].size(), 2u);
}

// Chains of vertical pieces only are walls: dropped with a tool radius above
// TOLERANCE, kept with a smaller one.
TEST_F(RegionConnectTest, VerticalChainDependsOnTheRadius) {
  for (double rad : {0.5, 0.001}) {
    SCOPED_TRACE(rad);
    cond_.toolRad = rad;
    for (auto& q : pieces_) BmFreeArea(q.PNTP);
    pieces_.clear();
    Piece(1, 11, 0, 0, {{2, 0}, {2, 3}});
    std::vector<std::vector<XZ>> out;
    ASSERT_EQ(Connect(&out), 0);
    EXPECT_EQ(out.size(), rad > cond_.tol ? 0u : 1u);
  }
}

// A closed piece whose ends lie apart by more than DISTANCE and TOLERANCE
// along the scan line is written open; one whose ends meet stays a loop
// with a bridge at its head when the joint is a gap.
TEST_F(RegionConnectTest, ClosedChains) {
  NSscnfTmpPlyL& a = Piece(1, 11, 21, 21, {{0, 0}, {1, 1}, {2, 0}, {1, -1}, {0.5, -0.2}});
  a.CFLG = 3;
  std::vector<std::vector<XZ>> out;
  ASSERT_EQ(Connect(&out), 0);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].size(), 5u);
  pieces_.back().CFLG = 3;
  cond_.dist = 1.0;
  out.clear();
  ASSERT_EQ(Connect(&out), 0);
  ASSERT_EQ(out.size(), 1u);
  ASSERT_EQ(out[0].size(), 7u);
  // Head midpoint first, and the loop ends on it.
  EXPECT_NEAR(out[0][0].x, 0.25, 1e-12);
  EXPECT_NEAR(out[0].back().x, 0.25, 1e-12);
  EXPECT_NEAR(out[0].back().z, out[0][0].z, 1e-12);
}

// The nearest candidate wins; a candidate of shape class 18 wins over a
// nearer one.
TEST_F(RegionConnectTest, CandidateChoice) {
  cond_.dist = 1.0;
  for (int first18 : {0, 1}) {
    SCOPED_TRACE(first18);
    for (auto& q : pieces_) BmFreeArea(q.PNTP);
    pieces_.clear();
    Piece(1, 11, 0, 21, {{0, 0}, {1, 0}});
    Piece(2, 21, 11, 0, {{1, 0.5}, {2, 0.5}});
    Piece(2, 21, 11, 0, {{1, -0.5}, {2, -0.5}});
    Piece(2, 21, 11, 0, {{1, 0.1}, {2, 0.1}});
    if (first18 == 1) pieces_[2].SHPTYP = 18;
    std::vector<std::vector<XZ>> out;
    ASSERT_EQ(Connect(&out), 0);
    ASSERT_GE(out.size(), 1u);
    const int chosen = pieces_[3].CFLG == 1 ? 3 : pieces_[2].CFLG == 1 ? 2 : 1;
    EXPECT_EQ(chosen, first18 == 1 ? 2 : 3);
  }
}

// Memory failing at every request in turn: a failure is reported, never
// taken for success, and nothing is left behind (the fixture checks the
// memory manager at the end).
TEST_F(RegionConnectTest, MemoryFailuresAreReported) {
  cond_.dist = 1.0;
  Piece(1, 11, 0, 31, {{-3, 0}, {-1, 0}}, 1, 2);
  Piece(1, 12, 31, 21, {{0, 1}, {0, 3}}, 2, 1);
  Piece(1, 13, 21, 0, {{0.5, 3.2}, {2, 3.2}});
  Vertex(31, {0, 0}, 1.0);
  Vertex(32, {8, 0}, 2.0);
  bool failed = false;
  testing::internal::CaptureStdout();
  for (std::int64_t k = 1; k < 400; ++k) {
    for (auto& p : pieces_) p.CFLG = 0;
    int n = 0;
    NSscnfScnPlyL* a = nullptr;
    BmFailNth(k);
    const int sts = NSscnConTmpPl(1, static_cast<int>(pieces_.size()), pieces_.data(), &cond_, &n, &a);
    const bool fired = BmFailFired();
    BmFailNth(0);
    for (int i = 0; i < n; ++i)
      if (a[i].PNTP != nullptr) BmFreeArea(a[i].PNTP);
    if (a != nullptr) BmFreeArea(a);
    if (!fired) {
      EXPECT_EQ(sts, 0);
      EXPECT_EQ(n, 2);  // the chain and the free vertex's half circle
      break;
    }
    EXPECT_LT(sts, 0) << k;
    failed = true;
  }
  testing::internal::GetCapturedStdout();
  EXPECT_TRUE(failed);
}

// The entry list grows past its first room.
TEST_F(RegionConnectTest, EntryListGrows) {
  cond_.dist = 1.0;
  for (int i = 0; i < 6; ++i) Piece(1, 11 + i, i == 0 ? 0 : 11 + i, 12 + i, {{i * 1.0, 0}, {i + 1.0, 0}});
  NSscnfTmpLstTbl lst{0, 1, nullptr};
  lst.lstA = static_cast<NSscnfTmpLst*>(BmAllocAry(1, 1, sizeof(NSscnfTmpLst)));
  lst.lstA[0] = NSscnfTmpLst{0, 0, 0, &pieces_[0]};
  lst.num = 1;
  NSscnfTmpLstIdx ch{1, 1, 1, 0};
  pieces_[0].CFLG = 2;
  ASSERT_EQ(NSscnConTmpNr(1, 1, &pieces_[0], 6, pieces_.data(), &cond_, &ch, &lst), 0);
  EXPECT_EQ(ch.numLst, 6);
  EXPECT_GE(lst.max, 6);
  int cur = ch.sLst;
  for (int i = 0; i < 6; ++i) {
    ASSERT_NE(cur, 0);
    EXPECT_EQ(lst.lstA[cur - 1].tmpPly, &pieces_[i]);
    cur = lst.lstA[cur - 1].N_LIST;
  }
  BmFreeArea(lst.lstA);
}

// A boundary piece folding back past the normal at the previous piece's end
// loses the folded points.
TEST_F(RegionConnectTest, FoldedBoundaryHeadIsTrimmed) {
  Piece(1, 11, 0, 21, {{0, 0}, {1, 0}});
  Piece(2, 21, 11, 0, {{1.0, 0.0}, {0.995, 0.001}, {1.01, 0.002}, {1.5, 0.2}, {2, 0.3}});
  NSscnfTmpLstTbl lst{2, 2, nullptr};
  lst.lstA = static_cast<NSscnfTmpLst*>(BmAllocAry(1, 2, sizeof(NSscnfTmpLst)));
  lst.lstA[0] = NSscnfTmpLst{0, 2, 0, &pieces_[0]};
  lst.lstA[1] = NSscnfTmpLst{1, 0, 0, &pieces_[1]};
  ASSERT_EQ(delOrePly(1, &lst, 2, 0.01), 0);
  ASSERT_EQ(pieces_[1].NPNT, 4);
  EXPECT_DOUBLE_EQ(pieces_[1].PNTP[0].cpntA[0], 1.0);
  EXPECT_DOUBLE_EQ(pieces_[1].PNTP[1].cpntA[0], 1.01);
  BmFreeArea(lst.lstA);
}

}  // namespace
