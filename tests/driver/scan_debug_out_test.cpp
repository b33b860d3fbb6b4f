// Debug outputs of the scan model: the SCAN_PRN snap dump (modes 0, 1, 3, 6
// and windows of 100 and more) against texts worked out here from a small
// grid of scan lines, its debug path file, and the SCANPATH face and edge
// files read back with the independent reader.
#include <sys/stat.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "base/bm.h"
#include "boundary/nsbnd.h"
#include "driver/nskvn.h"
#include "scan/dbg_path_internal.h"
#include "scan/nsscn.h"
#include "store/nsplb.h"
#include "tests/driver/driver_fixture.h"
#include "tests/support/dbg_path_reader.h"
#include "tests/support/snap_capture.h"

namespace {

using P3 = std::array<double, 3>;

// The name field of a debug path entry.
const std::string kTabs("\t\t\t\t\t\t\0\0\0\0\0\0", 12);

struct Pnt {
  P3 c;
  std::uint8_t fig = 1;  // figure class: 1 on a face
};

std::string F(const char* fmt, auto... v) {
  char b[512];
  std::snprintf(b, sizeof b, fmt, v...);
  return b;
}

class ScanDebugOut : public korvan_test::SnapCapture<korvan_test::DriverTest> {
 protected:
  void TearDown() override {
    EXPECT_EQ(NSrmcDelSPly(NSkvnxScnSetA), 0);
    NScmnxDbgPth = nullptr;
    korvan_test::DriverTest::TearDown();
  }
  // Scan sets: lines[d][l] is the list of polylines of line l of direction d.
  static void MakeSets(const std::vector<std::vector<std::vector<Pnt>>> (&lines)[2]) {
    for (int d = 0; d < 2; ++d) {
      auto* s = static_cast<NSscnfScnSet*>(BmCAllocArea(1, sizeof(NSscnfScnSet)));
      s->numScnLin = static_cast<int>(lines[d].size());
      s->scnLinA = static_cast<NSscnfScnLin*>(
          BmCAllocArea(1, (s->numScnLin + 1) * static_cast<int>(sizeof(NSscnfScnLin))));
      for (int l = 0; l < s->numScnLin; ++l) {
        NSscnfScnLin& lin = s->scnLinA[l];
        lin.index = l;
        lin.numPly = static_cast<int>(lines[d][l].size());
        if (lin.numPly == 0) continue;
        lin.plyA = static_cast<NSscnfScnPlyL*>(
            BmCAllocArea(1, lin.numPly * static_cast<int>(sizeof(NSscnfScnPlyL))));
        for (int k = 0; k < lin.numPly; ++k) {
          const std::vector<Pnt>& src = lines[d][l][k];
          NSscnfScnPlyL& p = lin.plyA[k];
          p.NPNT = static_cast<int>(src.size());
          p.PNTP = static_cast<NSplbfPlyLPnt*>(
              BmCAllocArea(1, p.NPNT * static_cast<int>(sizeof(NSplbfPlyLPnt))));
          for (int i = 0; i < p.NPNT; ++i) {
            NSplbfPlyLPnt& q = p.PNTP[i];
            q.figId = 100000 * d + 1000 * l + i;
            q.figtyp = src[i].fig;
            // Distinct flag bytes, so that every column can be told apart.
            q.shapetyp = 11, q.ccvflg = 12, q.fltflg = 13, q.invflg = 14, q.arcdir = 16;
            q.movtyp = 17, q.zchgflg = 18, q.zchglflg = 19, q.negflg = 99;
            for (int x = 0; x < 3; ++x) q.cpntA[x] = src[i].c[x], q.tpntA[x] = src[i].c[x] - 5;
          }
        }
      }
      NSkvnxScnSetA[d] = s;
    }
  }
  // n0 lines of direction 0 (y = line) and n1 of direction 1 (x = line),
  // pitch 1 from the origin, each one polyline of npt points at 0 .. npt - 1
  // along the line, z = 0.5.
  static void MakeGrid(int n0, int n1, int npt) {
    std::vector<std::vector<std::vector<Pnt>>> lines[2];
    for (int d = 0; d < 2; ++d) {
      for (int l = 0; l < (d == 0 ? n0 : n1); ++l) {
        std::vector<Pnt> ply;
        for (int j = 0; j < npt; ++j) {
          ply.push_back({d == 0 ? P3{1.0 * j, 1.0 * l, 0.5} : P3{1.0 * l, 1.0 * j, 0.5}});
        }
        lines[d].push_back({ply});
      }
    }
    MakeSets(lines);
    NSkvnxScnPth = 1.0;
    NSkvnxScnBasS[0] = NSkvnxScnBasS[1] = 0.0;
  }
  std::string RunSnp(int dir, int m, int a, int b) {
    NSkvnxScnPrnDir = dir;
    NSkvnxScnPrnA[0] = m, NSkvnxScnPrnA[1] = a, NSkvnxScnPrnA[2] = b;
    Start("81460");
    EXPECT_EQ(NSkvnSnpScn(), 0);
    return Stop();
  }
  // Debug path table with one entry for the dump's points.
  NScmnfDbgPth* PathEntry(const char* file) {
    table_ = {};
    NScmnxDbgPth = &table_;
    table_.pthOn = 1;
    table_.entNum = 1;
    NScmnfDbgPth* e = &table_.entA[0];
    std::snprintf(e->filNam, sizeof e->filNam, "%s", file);
    e->key = 78064;
    e->kind = 90;  // points as they are
    EXPECT_EQ(NScmnDbgPthOpn(e), 0);
    return e;
  }
  NScmnfDbgPthSet table_{};
};

// Lines of the given modes worked out from the grid: the head of each
// polyline and, by mode, its points.
std::string Header(int d, int l, int n) {
  return F("\tSCAN-%d-%d-%d\n", d, l, 0) +
         F("# %5d %2d 点数(%5d)  形  凹  フ  不  図  円  動  Ｚ  Ｚロ F1  F2\n", l, 0, n);
}
P3 GridPnt(int d, int l, int j) {
  return d == 0 ? P3{1.0 * j, 1.0 * l, 0.5} : P3{1.0 * l, 1.0 * j, 0.5};
}
std::string LongPnt(int d, int l, int j) {
  const P3 c = GridPnt(d, l, j);
  return "#\n" + F("# n=%-5d  ID=%8d  11  12  13  14   1  16  17  18  19   1  17\n", j,
                   100000 * d + 1000 * l + j) +
         F("# %20.8f %20.8f %20.8f\n", c[0] - 5, c[1] - 5, c[2] - 5) +
         F("C %20.8f %20.8f %20.8f\n", c[0], c[1], c[2]);
}

TEST_F(ScanDebugOut, WholeLinesByMode) {
  MakeGrid(9, 4, 3);
  struct Case {
    const char* name;
    int dir, m, a, b;
    std::vector<int> lines[2];  // scan lines printed per direction
  } cases[] = {
      {"XY 0 -1 0: every line of both directions", 3, 0, -1, 0, {{0, 1, 2, 3, 4, 5, 6, 7, 8}, {0, 1, 2, 3}}},
      {"X 1 5 7: lines 5 to 7 of direction 0", 1, 1, 5, 7, {{5, 6, 7}, {}}},
      {"Y 3 2 12: headers only, clipped at the last line", 2, 3, 2, 12, {{}, {2, 3}}},
      {"X 6 -3 1: a negative start clipped to 0", 1, 6, -3, 1, {{0, 1}, {}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string out = RunSnp(c.dir, c.m, c.a, c.b);
    std::string want;
    for (int d = 0; d < 2; ++d) {
      if ((c.dir & (1 << d)) == 0) continue;
      want += F("\tScan Dir = %d\tnumlin = %d\n", d, d == 0 ? 9 : 4);
      for (int l : c.lines[d]) {
        want += F("\tScan Line No = %d\tnumply = 1\n", l);
        want += F("\tSCAN-%d-%d-%d\n", d, l, 0) + "\n$$%% PLY START\n";
        want += Header(d, l, 3).substr(F("\tSCAN-%d-%d-%d\n", d, l, 0).size());
        for (int j = 0; j < 3; ++j) {
          const P3 p = GridPnt(d, l, j);
          if (c.m == 0) want += F("C %20.8f %20.8f %20.8f\n", p[0], p[1], p[2]);
          if (c.m == 1) {
            want += F("C %10.3f %10.3f %10.3f  11  12  13  14   1  16  17  18  19\n", p[0], p[1], p[2]);
            want += F("# %20.8f %20.8f %20.8f\n", p[0] - 5, p[1] - 5, p[2] - 5);
          }
          if (c.m == 6) want += LongPnt(d, l, j);
        }
        want += "$$%% PLY END\n\n";
      }
    }
    EXPECT_NE(out.find(want), std::string::npos) << out;
    if (c.dir == 1) {
      EXPECT_EQ(out.find("Scan Dir = 1"), std::string::npos);
    }
  }
}

TEST_F(ScanDebugOut, WindowModePrintsTheRunAroundTheWindow) {
  // XY 103 20 30: lines 17..23 of direction 0 between x = 27 and 33, lines
  // 27..33 of direction 1 between y = 17 and 23. A run starts at the point
  // whose next point passes the low end and ends after the first point past
  // the high end.
  MakeGrid(40, 40, 40);
  NScmnfDbgPth* e = PathEntry("win.dat");
  const std::string out = RunSnp(3, 103, 20, 30);
  ASSERT_EQ(NScmnDbgPthCls(e), 0);
  std::string want;
  std::vector<std::vector<P3>> paths;
  for (int d = 0; d < 2; ++d) {
    want += F("\tScan Dir = %d\tnumlin = %d\n", d, 40);
    const int l0 = d == 0 ? 17 : 27;
    const int j0 = d == 0 ? 27 : 17;
    for (int l = l0; l <= l0 + 6; ++l) {
      want += F("\tScan Line No = %d\tnumply = 1\n", l);
      want += F("\tSCAN-%d-%d-%d\n", d, l, 0) + "\n\n";
      want += Header(d, l, 40).substr(F("\tSCAN-%d-%d-%d\n", d, l, 0).size());
      want += "\n$$%% PLY START\n" + F("##SCAN-%d-%d-%d\n", d, l, 0);
      paths.emplace_back();
      for (int j = j0; j <= j0 + 7; ++j) {
        want += LongPnt(d, l, j);
        paths.back().push_back(GridPnt(d, l, j));
      }
      want += "$$%% PLY END\n\n\n\n";
    }
  }
  EXPECT_NE(out.find(want), std::string::npos) << out;
  const korvan_test::DbgPathFile f = korvan_test::ReadDbgPathFile("win.dat", kTabs);
  EXPECT_EQ(f.error, "");
  ASSERT_EQ(f.paths.size(), paths.size());
  for (std::size_t i = 0; i < paths.size(); ++i) {
    ASSERT_EQ(f.paths[i].points.size(), paths[i].size());
    for (std::size_t k = 0; k < paths[i].size(); ++k) {
      EXPECT_FLOAT_EQ(f.paths[i].points[k].x, static_cast<float>(paths[i][k][0]));
      EXPECT_FLOAT_EQ(f.paths[i].points[k].y, static_cast<float>(paths[i][k][1]));
    }
  }
}

TEST_F(ScanDebugOut, WindowRunsLongerThanTheFirstBufferAreKeptWhole) {
  // One line of direction 0 with points every 0.1 along x; 200 lines of
  // direction 1 give the window. X 199 0 99: line 0 of direction 0, the
  // window x = 0 .. 198, so the run is the points 0 .. 1981 (x = 198.1 is the
  // first past the end): far more than the buffer's first 341 points.
  std::vector<std::vector<std::vector<Pnt>>> lines[2];
  std::vector<Pnt> ply;
  for (int j = 0; j < 2500; ++j) ply.push_back({P3{0.1 * j, 0.0, 1.0}});
  lines[0].push_back({ply});
  for (int l = 0; l < 200; ++l) lines[1].push_back({{{P3{1.0 * l, 0, 0}}, {P3{1.0 * l, 1, 0}}}});
  MakeSets(lines);
  NSkvnxScnPth = 1.0;
  NSkvnxScnBasS[0] = NSkvnxScnBasS[1] = 0.0;
  NScmnfDbgPth* e = PathEntry("long.dat");
  NSkvnxScnPrnDir = 1;
  NSkvnxScnPrnA[0] = 199, NSkvnxScnPrnA[1] = 0, NSkvnxScnPrnA[2] = 99;
  ASSERT_EQ(NSkvnSnpScn(), 0);
  ASSERT_EQ(NScmnDbgPthCls(e), 0);
  const korvan_test::DbgPathFile f = korvan_test::ReadDbgPathFile("long.dat", kTabs);
  EXPECT_EQ(f.error, "");
  ASSERT_EQ(f.paths.size(), 1u);
  ASSERT_EQ(f.paths[0].points.size(), 1982u);
  for (std::size_t k = 0; k < 1982; k += 123) {
    EXPECT_FLOAT_EQ(f.paths[0].points[k].x, static_cast<float>(0.1 * static_cast<double>(k)));
  }
  EXPECT_FLOAT_EQ(f.paths[0].points[1981].x, static_cast<float>(0.1 * 1981));
}

// SCANPATH: polylines of direction 0 along x given as face (F) and off-face
// (O) points, every step real unless a point repeats its predecessor.
struct PathCase {
  const char* name;
  int mode;
  std::string kinds;  // one letter per point: F, O; lower case repeats the previous point
  std::vector<std::vector<int>> face;  // expected paths of the face file (point indices)
  std::vector<std::vector<int>> edge;  // of the edge file
  const char* report;                  // a snap report the walk must give, or null
};

std::vector<Pnt> KindPoints(const std::string& kinds) {
  std::vector<Pnt> out;
  double x = 0;
  for (std::size_t i = 0; i < kinds.size(); ++i) {
    const char k = kinds[i];
    if (i > 0 && k != 'f' && k != 'o') x += 1.0;
    out.push_back({P3{x, 2.0, 0.25 * x}, static_cast<std::uint8_t>(k == 'F' || k == 'f' ? 1 : 2)});
  }
  return out;
}

TEST_F(ScanDebugOut, ScanPathFilesHoldTheStretches) {
  const PathCase cases[] = {
      {"mode 1, every point on faces: one path", 1, "FFFFF", {{0, 1, 2, 3, 4}}, {}, nullptr},
      {"mode 1, face stretches between off-face points", 1, "FFOFFFOOF", {{0, 1}, {3, 4, 5}}, {},
       "*srf* dir 0 lin 0 j 0 npnt 9"},
      {"mode 1, a single face point between off-face points", 1, "OOFOO", {}, {},
       "*srf* dir 0 lin 0 j 0 npnt 5"},
      {"mode 2, four off-face points between faces", 2, "FFFFFOOOOFFFF", {},
       {{4, 5}, {6, 7}, {8, 9}}, nullptr},
      {"mode 2, three off-face points: the middle pair is not written", 2, "FFFFFOOOFFFF", {},
       {{4, 5}}, "*edge edge?* dir 0 lin 0 j 0 npnt 12"},
      {"mode 2, off-face stretch entered and left at repeated points", 2, "FFFoOOfF", {},
       {{3, 4, 5}}, nullptr},
      {"mode 3, both files", 3, "FFFOOOOFF", {{0, 1, 2}, {7, 8}}, {{2, 3}, {4, 5}, {6, 7}}, nullptr},
  };
  ASSERT_EQ(mkdir("path", 0755), 0);
  NSkvnxOffRad = 2.5;
  std::strcpy(NSkvnxScnPthFilAA[0], "srf");
  std::strcpy(NSkvnxScnPthFilAA[1], "edge");
  for (const PathCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::remove("path/srf");
    std::remove("path/edge");
    std::vector<std::vector<std::vector<Pnt>>> lines[2];
    const std::vector<Pnt> pts = KindPoints(c.kinds);
    lines[0].push_back({pts});
    MakeSets(lines);
    NSkvnxScnPthNo = c.mode;
    Start("81461");
    EXPECT_EQ(NSkvnPutScnFL(), 0);
    const std::string out = Stop();
    ASSERT_EQ(NSrmcDelSPly(NSkvnxScnSetA), 0);
    if (c.report != nullptr) {
      EXPECT_NE(out.find(c.report), std::string::npos) << out;
    }
    const std::pair<const char*, const std::vector<std::vector<int>>*> files[] = {
        {"path/srf", &c.face}, {"path/edge", &c.edge}};
    for (int k = 0; k < 2; ++k) {
      SCOPED_TRACE(files[k].first);
      if ((c.mode & (1 << k)) == 0) {
        EXPECT_FALSE(korvan_test::FileExists(files[k].first));
        continue;
      }
      const korvan_test::DbgPathFile f = korvan_test::ReadDbgPathFile(files[k].first);
      const auto& want = *files[k].second;
      if (want.empty()) continue;  // a file without paths
      EXPECT_EQ(f.error, "");
      ASSERT_EQ(f.paths.size(), want.size());
      for (std::size_t p = 0; p < want.size(); ++p) {
        ASSERT_EQ(f.paths[p].points.size(), want[p].size());
        EXPECT_FLOAT_EQ(f.paths[p].radius, 2.5f);
        for (std::size_t q = 0; q < want[p].size(); ++q) {
          const P3& e = pts[static_cast<std::size_t>(want[p][q])].c;
          EXPECT_FLOAT_EQ(f.paths[p].points[q].x, static_cast<float>(e[0]));
          EXPECT_FLOAT_EQ(f.paths[p].points[q].y, static_cast<float>(e[1]));
          EXPECT_FLOAT_EQ(f.paths[p].points[q].z, static_cast<float>(e[2]));
        }
      }
    }
  }
}

TEST_F(ScanDebugOut, VerticalStepsHideSingleFacePoints) {
  // A face point reached by a vertical step (no x move, z changes) is the
  // foot of a wall, not a lost stretch: no report.
  std::vector<Pnt> pts = {{P3{0, 0, 5}, 2}, {P3{0, 0, 0}, 1}, {P3{1, 0, 0}, 2}, {P3{1, 0, 3}, 1}};
  std::vector<std::vector<std::vector<Pnt>>> lines[2];
  lines[0].push_back({pts});
  MakeSets(lines);
  ASSERT_EQ(mkdir("path", 0755), 0);
  std::strcpy(NSkvnxScnPthFilAA[0], "srf");
  NSkvnxScnPthNo = 1;
  Start("81461");
  EXPECT_EQ(NSkvnPutScnFL(), 0);
  const std::string out = Stop();
  // Point 1 ends at the off-face point 2 whose step is not vertical: reported;
  // point 3 at the end after a vertical step: not.
  EXPECT_NE(out.find("*srf* dir 0 lin 0 j 0 npnt 4\nno 0 id 0 flg 2"), std::string::npos) << out;
  std::size_t n = 0;
  for (std::size_t at = out.find("*srf*"); at != std::string::npos; at = out.find("*srf*", at + 1)) ++n;
  EXPECT_EQ(n, 1u) << out;
}

TEST_F(ScanDebugOut, PointsFiledInTheStoreAreFetchedAndWithPlyIoReleased) {
  ASSERT_EQ(NSkvnSetIni(&NSkvnxPrmSet), 0);
  int groups[10] = {50, 1, 1, 1, 1, 1, 1, 1, 1, 1};
  ASSERT_EQ(NSplbIofInt(), 0);
  ASSERT_EQ(NSplbIofPlIoI(10, groups), 0);
  ASSERT_EQ(mkdir("path", 0755), 0);
  std::strcpy(NSkvnxScnPthFilAA[0], "srf");
  for (const bool plyIo : {true, false}) {
    SCOPED_TRACE(plyIo);
    MakeGrid(2, 2, 3);
    for (int d = 0; d < 2; ++d) {
      for (int l = 0; l < 2; ++l) {
        ASSERT_EQ(NSplbIofPlPtA(2, 1, 1, &NSkvnxScnSetA[d]->scnLinA[l].plyA[0]), 0);
      }
    }
    NSkvnxPrmSet.slvPrmSP->plyIo = plyIo ? 1 : 0;
    NSkvnxScnPthNo = 1;
    EXPECT_EQ(NSkvnPutScnFL(), 0);
    const std::string out = RunSnp(3, 0, -1, 0);
    EXPECT_NE(out.find(F("C %20.8f %20.8f %20.8f\n", 2.0, 1.0, 0.5)), std::string::npos) << out;
    for (int d = 0; d < 2; ++d) {
      for (int l = 0; l < 2; ++l) {
        EXPECT_EQ(NSkvnxScnSetA[d]->scnLinA[l].plyA[0].PNTP == nullptr, plyIo);
      }
    }
    const korvan_test::DbgPathFile f = korvan_test::ReadDbgPathFile("path/srf");
    EXPECT_EQ(f.error, "");
    EXPECT_EQ(f.paths.size(), 4u);
    ASSERT_EQ(NSrmcDelSPly(NSkvnxScnSetA), 0);
  }
  // An address that names nothing filed: both outputs stop with -1.
  MakeGrid(1, 1, 2);
  NSscnfScnPlyL& bad = NSkvnxScnSetA[0]->scnLinA[0].plyA[0];
  BmFreeArea(bad.PNTP);
  bad.PNTP = nullptr;
  bad.adr = {2, 1, 99900, 2};
  NSkvnxScnPrnDir = 1;
  testing::internal::CaptureStdout();
  EXPECT_EQ(NSkvnSnpScn(), -1);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "\n### NSkvnSnpScn ERROR(-1): NSplbIofPlGtA, status = \n");
  testing::internal::CaptureStdout();
  EXPECT_EQ(NSkvnPutScnFL(), -1);
  EXPECT_NE(testing::internal::GetCapturedStdout().find(
                "\n### NSkvnPutScnFL ERROR(-1): NSplbIofPlGtA, status = -"),
            std::string::npos);
  EXPECT_EQ(NSplbIofTrm(), 0);
}

TEST_F(ScanDebugOut, AFaceFileNamedUnderThePathDirectoryKeepsItsName) {
  // The boundary stage leaves "./path/<case>BL3" as the face file's name.
  std::vector<std::vector<std::vector<Pnt>>> lines[2];
  lines[0].push_back({KindPoints("FFF")});
  MakeSets(lines);
  ASSERT_EQ(mkdir("path", 0755), 0);
  std::strcpy(NSkvnxScnPthFilAA[0], "./path/exBL3");
  NSkvnxScnPthNo = 1;
  EXPECT_EQ(NSkvnPutScnFL(), 0);
  const korvan_test::DbgPathFile f = korvan_test::ReadDbgPathFile("path/exBL3");
  EXPECT_EQ(f.error, "");
  ASSERT_EQ(f.paths.size(), 1u);
  EXPECT_EQ(f.paths[0].points.size(), 3u);
}

}  // namespace
