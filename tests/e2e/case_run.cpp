#include "tests/e2e/case_run.h"

#include <sys/resource.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <chrono>

#include "tests/e2e/korvan_run.h"
#include "tests/support/test_dirs.h"

namespace korvan_test {

namespace {

// The outline of a set of loops is, as the program takes it, the loop with
// the largest plan box (the first of equal ones); the others are islands.
std::size_t OutlineOf(const std::vector<anacase::Plan>& loops) {
  std::size_t best = 0;
  double bestDiag = 0;
  for (std::size_t k = 0; k < loops.size(); ++k) {
    double x0 = 1e300, x1 = -1e300, y0 = 1e300, y1 = -1e300;
    for (const anacase::P2& q : loops[k]) {
      x0 = std::min(x0, q[0]);
      x1 = std::max(x1, q[0]);
      y0 = std::min(y0, q[1]);
      y1 = std::max(y1, q[1]);
    }
    const double diag = (x1 - x0) * (x1 - x0) + (y1 - y0) * (y1 - y0);
    if (diag > bestDiag) {
      bestDiag = diag;
      best = k;
    }
  }
  return best;
}

// The box of a plan polygon: x0, x1, y0, y1.
std::array<double, 4> BoxOf(const anacase::Plan& p) {
  std::array<double, 4> b = {1e300, -1e300, 1e300, -1e300};
  for (const auto& q : p) {
    b[0] = std::min(b[0], q[0]), b[1] = std::max(b[1], q[0]);
    b[2] = std::min(b[2], q[1]), b[3] = std::max(b[3], q[1]);
  }
  return b;
}

pathcheck::Area CheckArea(const AreaSpec& a) {
  pathcheck::Area out;
  const std::size_t outline = a.kind == AreaSpec::kLoops ? OutlineOf(a.loops) : 0;
  out.outlines = {a.loops[outline]};
  for (std::size_t k = 0; k < a.loops.size(); ++k)
    if (k != outline) out.islands.push_back(a.loops[k]);
  for (const anacase::Plan& r : a.removals) out.islands.push_back(r);
  return out;
}

// The strips the MD road leaves uncut by request: its pieces of pass
// shorter than REMOVE_MAX (`removeMax`) between a removal rectangle and the
// outline's parallel side are left out.
std::vector<anacase::Plan> UncutStrips(const AreaSpec& a, double removeMax) {
  std::vector<anacase::Plan> out;
  if (a.kind != AreaSpec::kMd) return out;
  const std::array<double, 4> o = BoxOf(a.loops[0]);
  for (const anacase::Plan& r : a.removals) {
    if (r.size() != 4) continue;
    const std::array<double, 4> b = BoxOf(r);
    if (b[2] - o[2] < removeMax) out.push_back(anacase::Rect(b[0], b[1], o[2] - 1, b[2]));
    if (o[3] - b[3] < removeMax) out.push_back(anacase::Rect(b[0], b[1], b[3], o[3] + 1));
    if (b[0] - o[0] < removeMax) out.push_back(anacase::Rect(o[0] - 1, b[0], b[2], b[3]));
    if (o[1] - b[1] < removeMax) out.push_back(anacase::Rect(b[1], o[1] + 1, b[2], b[3]));
  }
  return out;
}

}  // namespace

FigModel AreaFile(const anacase::Part& part, const AreaSpec& a) {
  switch (a.kind) {
    case AreaSpec::kLoops:
      return anacase::LoopsArea(part, a.loops, a.z);
    case AreaSpec::kRect: {
      const anacase::Plan& r = a.loops[0];
      return anacase::RectArea(part, r[0][0], r[1][0], r[0][1], r[2][1], a.z);
    }
    case AreaSpec::kGuide:
      return anacase::GuideArea(part, a.guides[0], a.loops[0], a.z);
    case AreaSpec::kMd:
      return anacase::MdArea(part, a.guides, a.loops[0], a.removals, a.z);
  }
  return {};
}


CaseRun RunCase(const anacase::Part& part, const FigModel& area, const anacase::Params& prm) {
  const std::string file = anacase::WriteCase("case", part, area, prm);
  CaseRun c;
  const auto t0 = std::chrono::steady_clock::now();
  const KorvanRun r = RunKorvan(file);
  c.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  c.exitCode = r.exitCode;
  c.out = r.out;
  if (r.exitCode == 0) c.path = ReadFile("case/" + prm.caseName);
  return c;
}

pathcheck::Options CheckOptions(const anacase::Params& prm) {
  pathcheck::Options o;
  o.tool.radius = prm.diameter / 2;
  o.tool.corner = prm.tool == "FLAT" ? 0.0 : prm.tool == "RADIUS" ? prm.endRadius : o.tool.radius;
  o.tolerance = prm.tolerance;
  return o;
}

pathcheck::Options RowOptions(const AreaSpec& area, const anacase::Params& prm,
                              double coverPitch) {
  pathcheck::Options o = CheckOptions(prm);
  o.area = CheckArea(area);
  // REMOVE_MAX is not given: half the tool's diameter.
  o.uncut = UncutStrips(area, prm.diameter / 2);
  // The 2D area types bound the tool's centre. Their passes, like the
  // offset's levels, are clipped by the tool swept along the pass before
  // in space, so they too lie the pitch apart along the face: on a slope
  // nearer in plan.
  o.centresInArea = prm.areaType.rfind("2D", 0) == 0;
  o.pitchInPlan = false;
  o.pitch = coverPitch;
  const std::string& pt = prm.pitch;
  if (pt.rfind("PITCH DIST ", 0) == 0) {
    o.pitch = std::stod(pt.substr(11));
  } else if (pt.rfind("PITCH CUSP ", 0) == 0) {
    // The pitch is what leaves the cusp height between a ball's passes on
    // open floor; a flat or bull-nose end is held to what that pitch
    // leaves on the face's plane (on a slope more than the cusp height).
    const double cusp = std::stod(pt.substr(11));
    const double rr = o.tool.radius;
    o.pitch = 2 * std::sqrt(cusp * (2 * rr - cusp));
    if (prm.tool == "BALL") o.cusp = cusp;
  }
  return o;
}

double CpuSeconds(int who) {
  rusage u{};
  getrusage(who, &u);
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}


std::string RowTestName(const std::string& name) {
  std::string n;
  for (const char c : name) n += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return n;
}

bool IsOpen(const std::vector<OpenFault>& open, const std::string& row) {
  for (const OpenFault& f : open)
    if (row == f.row) return true;
  return false;
}

}  // namespace korvan_test
