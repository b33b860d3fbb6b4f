// PATHDUMP W keeps the CL of a run in a dump; a later run with PATHDUMP R
// takes them back, skips the offset and the CL stage, and writes the same
// path output file byte for byte, the header's creation time aside: 3-axis
// cases of every area kind, and 5-axis cases, whose tool axes come out as
// the writing run made them. A dump damaged after it was written (a value
// that is no finite number or lies so far out that the doubles there are
// too coarse for the tolerance, counts that disagree with the bytes, a file
// cut short) is refused with status -11 and a line naming the record, and
// no path output file is written.
#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <functional>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "tests/e2e/case_run.h"
#include "tests/e2e/korvan_run.h"
#include "tests/support/analytic_case.h"
#include "tests/support/cl_dump_writer.h"
#include "tests/support/path_file_reader.h"
#include "tests/support/test_dirs.h"

namespace {

using anacase::Params;
using anacase::Part;
using anacase::Rect;
using korvan_test::FigModel;

constexpr char kDir[] = "case";
constexpr char kDump[] = "cl.dmp";
constexpr int kReadFailed = 245;  // -11

struct DumpRow {
  std::string name;
  std::function<Part()> part;
  std::function<FigModel(const Part&)> area;
  Params prm;
  bool plyIo = false;  // PLY_IO ON: the element paths kept in the polyline store
};

void PrintTo(const DumpRow& r, std::ostream* os) { *os << r.name; }

Params P(const std::string& type, const std::string& way, const std::string& pitch = "PITCH DIST 1.0") {
  Params p;
  p.areaType = type;
  p.way = way;
  p.pitch = pitch;
  return p;
}
Params Tool(Params p, const std::string& kind, double endRadius = 0.0) {
  p.tool = kind;
  p.endRadius = endRadius;
  return p;
}
Params Axis5(Params p) {
  p.axis = "5D";
  return p;
}

std::function<FigModel(const Part&)> Loops(std::vector<anacase::Plan> loops,
                                           double z = anacase::kOnPart) {
  return [loops, z](const Part& p) { return anacase::LoopsArea(p, loops, z); };
}
std::function<FigModel(const Part&)> RectOn(double x0, double x1, double y0, double y1) {
  return [=](const Part& p) { return anacase::RectArea(p, x0, x1, y0, y1); };
}
std::function<FigModel(const Part&)> Guide() {
  return [](const Part& p) {
    return anacase::GuideArea(p, {{-15, 0}, {55, 20}}, Rect(-10, 50, -10, 30), 0.0);
  };
}

Part PlatePart() { return anacase::Plate(0, 40, 0, 30); }
Part Cylinder() { return anacase::HalfCylinder(10, true); }
Part PocketPart() { return anacase::Pocket(0); }
Part Holed() { return anacase::PlateWithHoles({{30, 20, 6}}); }

std::vector<DumpRow> Rows() {
  const auto ring = Loops({Rect(-10, 50, -10, 30), Rect(-5, 45, -5, 25)}, 0.0);
  return {
      {"plate CLOSE ball", PlatePart, Loops({Rect(5, 35, 5, 25)}), P("CLOSE", "2WAY")},
      {"pocket RING 1WAY", PocketPart, ring, P("RING", "1WAY")},
      {"half cylinder RECT 1WAY", Cylinder, RectOn(-18, 18, 5, 25), P("RECT", "1WAY")},
      {"pocket GUIDE 1WAY", PocketPart, Guide(), P("GUIDE", "1WAY")},
      {"plate with a hole 2DRECT", Holed, RectOn(5, 55, 5, 35), P("2DRECT", "2WAY")},
      {"boss CLOSE flat end", anacase::Boss, Loops({Rect(-25, 25, -15, 15)}),
       Tool(P("CLOSE", "2WAY"), "FLAT")},
      {"example cylinder RECT NUM 5-axis", anacase::ExampleCylinder, RectOn(-12, 12, 5, 35),
       Axis5(P("RECT", "2WAY", "NUM 11"))},
      {"plate CLOSE bull nose 5-axis", PlatePart, Loops({Rect(5, 35, 5, 25)}),
       Axis5(Tool(P("CLOSE", "2WAY"), "RADIUS", 1.0))},
      {"half cylinder CLOSE ball 5-axis", Cylinder, Loops({Rect(-18, 18, 5, 25)}),
       Axis5(P("CLOSE", "2WAY"))},
      {"half cylinder CLOSE flat end 5-axis", Cylinder, Loops({Rect(-18, 18, 5, 25)}),
       Axis5(Tool(P("CLOSE", "2WAY"), "FLAT"))},
      {"half cylinder RECT flat end 5-axis", Cylinder, RectOn(-18, 18, 5, 25),
       Axis5(Tool(P("RECT", "2WAY"), "FLAT"))},
      {"sphere cap CLOSE ball 5-axis", anacase::SphereCap, Loops({Rect(-15, 15, -15, 15)}),
       Axis5(P("CLOSE", "2WAY"))},
      {"pocket GUIDE 5-axis", PocketPart, Guide(), Axis5(P("GUIDE", "1WAY"))},
      {"half cylinder CLOSE ball 5-axis PLY_IO ON", Cylinder, Loops({Rect(-18, 18, 5, 25)}),
       Axis5(P("CLOSE", "2WAY")), true},
  };
}

// Writes the case with PATHDUMP in mode W or R and runs it; a run that
// ends with 0 leaves its path output file, which *path gets.
korvan_test::KorvanRun RunDump(const DumpRow& row, const Part& part, const FigModel& area,
                               char mode, std::string* path) {
  Params prm = row.prm;
  prm.extra += std::string("PATHDUMP ") + mode + " " + kDump + "\n";
  const std::string file = anacase::WriteCase(kDir, part, area, prm);
  if (row.plyIo) {
    std::string text = korvan_test::ReadFile(file);
    const std::string off = "PLY_IO OFF\n";
    const std::size_t at = text.find(off);
    EXPECT_NE(at, std::string::npos);
    if (at != std::string::npos) text.replace(at, off.size(), "PLY_IO ON\n");
    korvan_test::WriteFile(file, text);
  }
  const std::string out = std::string(kDir) + "/" + prm.caseName;
  std::filesystem::remove(out);
  const korvan_test::KorvanRun r = korvan_test::RunKorvan(file);
  path->clear();
  if (r.exitCode == 0 && std::filesystem::exists(out)) *path = korvan_test::ReadFile(out);
  return r;
}

// The element-path entities of a path output file of the type given.
int EltsOfType(const std::string& bytes, std::int32_t type) {
  const korvan_test::PathFile f = korvan_test::ReadPathFile(bytes);
  EXPECT_EQ(f.error, "");
  int n = 0;
  for (const korvan_test::PathFileEntity& e : f.ents) n += e.type == type ? 1 : 0;
  return n;
}

class PathDumpReadBack : public ::testing::TestWithParam<DumpRow> {};

TEST_P(PathDumpReadBack, GivesThePathFileTheWritingRunWrote) {
  const DumpRow& row = GetParam();
  const Part part = row.part();
  const FigModel area = row.area(part);
  std::string written, read;
  const korvan_test::KorvanRun w = RunDump(row, part, area, 'W', &written);
  ASSERT_EQ(w.exitCode, 0) << w.out;
  ASSERT_TRUE(std::filesystem::exists(kDump)) << w.out;
  // Element paths of the case's kind: 1130 for 5 axes, 1110 for 3.
  const bool five = row.prm.axis == "5D";
  EXPECT_GT(EltsOfType(written, five ? 1130 : 1110), 0);
  EXPECT_EQ(EltsOfType(written, five ? 1110 : 1130), 0);

  const korvan_test::KorvanRun r = RunDump(row, part, area, 'R', &read);
  ASSERT_EQ(r.exitCode, 0) << r.out;
  EXPECT_NE(r.out.find(" NORMAL END AT "), std::string::npos) << r.out;
  EXPECT_TRUE(korvan_test::WithoutCreationTime(read) == korvan_test::WithoutCreationTime(written))
      << read.size() << " bytes read back against " << written.size() << " written";
}

INSTANTIATE_TEST_SUITE_P(Cases, PathDumpReadBack, ::testing::ValuesIn(Rows()),
                         [](const auto& info) { return korvan_test::RowTestName(info.param.name); });

// Damaged dumps of the plate's CLOSE case. Each damage is made at a record
// the dump's layout names and gives what the refusal line says of it.
struct Damage {
  const char* name;
  std::string (*make)(std::string* dump, const korvan_test::DumpLayout& l);
};

void PrintTo(const Damage& d, std::ostream* os) { *os << d.name; }

std::string N(std::size_t v) { return std::to_string(v); }

// "point j of n of element path i of m (byte b)", all counted from 1.
std::string PointName(const korvan_test::DumpLayout& l, std::size_t i, std::size_t j) {
  return "point " + N(j + 1) + " of " + N(static_cast<std::size_t>(l.numPnt[i])) +
         " of element path " + N(i + 1) + " of " + N(l.eltAt.size()) + " (byte " +
         N(l.pointsAt[i] + 96 * j) + ")";
}
std::string EltName(const korvan_test::DumpLayout& l, std::size_t i) {
  return "element path " + N(i + 1) + " of " + N(l.eltAt.size()) + " (byte " + N(l.eltAt[i]) + ")";
}

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

const Damage kDamages[] = {
    {"NaN in a tool centre",
     [](std::string* d, const korvan_test::DumpLayout& l) {
       korvan_test::PutLeF64(d, l.pointsAt[2] + 96 + 64, kNaN);
       return PointName(l, 2, 1) + ": its tool centre z is nan, not a finite number";
     }},
    {"infinite touch point",
     [](std::string* d, const korvan_test::DumpLayout& l) {
       korvan_test::PutLeF64(d, l.pointsAt[0] + 72, kInf);
       return PointName(l, 0, 0) + ": its touch point x is inf, not a finite number";
     }},
    {"tool centre beyond the reach",
     [](std::string* d, const korvan_test::DumpLayout& l) {
       const std::size_t i = l.eltAt.size() - 1, j = static_cast<std::size_t>(l.numPnt[i]) - 1;
       korvan_test::PutLeF64(d, l.pointsAt[i] + 96 * j + 56, 1.0e12);
       return PointName(l, i, j) +
              ": its tool centre y is 1e+12, where doubles are 0.000222045 apart: too coarse for "
              "the tolerance 0.01 (TOLERANCE, DISTANCE)";
     }},
    {"element box beyond the reach",
     [](std::string* d, const korvan_test::DumpLayout& l) {
       korvan_test::PutLeF64(d, l.eltAt[1] + 120, -5.0e9);
       return EltName(l, 1) + ": its box x min is -5e+09, where doubles are";
     }},
    // Finite coordinates that resolve the tolerance, but lie where no tool
    // over the plate (x 0 .. 40, y 0 .. 30, z 0) can stand or touch.
    {"touch point beside the part",
     [](std::string* d, const korvan_test::DumpLayout& l) {
       korvan_test::PutLeF64(d, l.pointsAt[1] + 96 * 2 + 72, 500.0);
       return PointName(l, 1, 2) +
              ": its touch point x is 500, beyond the reach of the run's tool over its part";
     }},
    {"tool centre under the part",
     [](std::string* d, const korvan_test::DumpLayout& l) {
       korvan_test::PutLeF64(d, l.pointsAt[0] + 64, -56.0);
       return PointName(l, 0, 0) +
              ": its tool centre z is -56, beyond the reach of the run's tool over its part";
     }},
    {"2D point beside the part",
     [](std::string* d, const korvan_test::DumpLayout& l) {
       korvan_test::PutLeF64(d, l.pointsAt[2] + 40, -300.0);
       return PointName(l, 2, 0) +
              ": its 2D point y is -300, beyond the reach of the run's tool over its part";
     }},
    {"NaN in the path header",
     [](std::string* d, const korvan_test::DumpLayout& l) {
       korvan_test::PutLeF64(d, l.pathAt + 56, kNaN);
       return "the path header (byte " + N(l.pathAt) + "): its start point y is nan";
     }},
    {"bytes after the last element path",
     [](std::string* d, const korvan_test::DumpLayout& l) {
       d->append(96, '\0');
       return "96 bytes from byte " + N(l.end) + " on follow the last of its " + N(l.eltAt.size()) +
              " element paths, which no count of the file accounts for";
     }},
    {"last element path one point short",
     [](std::string* d, const korvan_test::DumpLayout& l) {
       const std::size_t i = l.eltAt.size() - 1;
       korvan_test::PutLeI32(d, l.eltAt[i] + 16, l.numPnt[i] - 1);
       return "96 bytes from byte " + N(l.end - 96) + " on follow the last of its " +
              N(l.eltAt.size()) + " element paths";
     }},
    {"more element paths than CL info entries",
     [](std::string* d, const korvan_test::DumpLayout& l) {
       const std::size_t m = l.eltAt.size();
       korvan_test::PutLeI32(d, l.pathAt + 96, static_cast<std::int32_t>(m + 1));
       return "the path header (byte " + N(l.pathAt) + ") counts " + N(m + 1) +
              " element paths, against the " + N(l.entryAt.size()) + " CL info entries";
     }},
    {"more parents than CL",
     [](std::string* d, const korvan_test::DumpLayout& l) {
       const std::size_t n = l.entryAt.size();
       korvan_test::PutLeI32(d, l.entryAt[0] + 56, static_cast<std::int32_t>(n + 1));
       return "CL info entry 1 of " + N(n) + " (byte 16) counts " + N(n + 1) +
              " parents, against the " + N(n) + " CL of the list";
     }},
    {"cut in the points of the last element path",
     [](std::string* d, const korvan_test::DumpLayout& l) {
       const std::size_t i = l.eltAt.size() - 1;
       d->resize(l.pointsAt[i] + 50);
       return EltName(l, i) + " counts " + N(static_cast<std::size_t>(l.numPnt[i])) +
              " points of 96 bytes, 50 bytes are left with the element paths after it";
     }},
    {"cut in the CL info part",
     [](std::string* d, const korvan_test::DumpLayout& l) {
       d->resize(16 + 30);
       return "the CL info header (byte 0) counts " + N(l.entryAt.size()) +
              " entries of at least 60 bytes, 30 bytes follow it";
     }},
};

class PathDumpDamaged : public ::testing::TestWithParam<Damage> {};

TEST_P(PathDumpDamaged, IsRefusedWithALineNamingTheRecord) {
  const DumpRow row{"plate CLOSE ball", PlatePart, Loops({Rect(5, 35, 5, 25)}), P("CLOSE", "2WAY")};
  const Part part = row.part();
  const FigModel area = row.area(part);
  std::string path;
  const korvan_test::KorvanRun w = RunDump(row, part, area, 'W', &path);
  ASSERT_EQ(w.exitCode, 0) << w.out;
  std::string dump = korvan_test::ReadFile(kDump);
  korvan_test::DumpLayout l;
  ASSERT_TRUE(korvan_test::ClDumpLayout(dump, &l));
  ASSERT_EQ(l.end, dump.size());
  ASSERT_GE(l.eltAt.size(), 3u);
  ASSERT_GE(l.numPnt[2], 2);
  const std::string says = GetParam().make(&dump, l);
  korvan_test::WriteFile(kDump, dump);

  const korvan_test::KorvanRun r = RunDump(row, part, area, 'R', &path);
  EXPECT_EQ(r.exitCode, kReadFailed) << r.out;
  EXPECT_NE(r.out.find("[NSkvnRdAllCL ERROR] in kvnGetCL"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("(): the CL dump \"" + std::string(kDump) + "\": " + says),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("ERROR : status = -11"), std::string::npos) << r.out;
  EXPECT_FALSE(std::filesystem::exists(std::string(kDir) + "/" + row.prm.caseName));
}

INSTANTIATE_TEST_SUITE_P(Dumps, PathDumpDamaged, ::testing::ValuesIn(kDamages),
                         [](const auto& info) { return korvan_test::RowTestName(info.param.name); });

}  // namespace
