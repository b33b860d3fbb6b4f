#include "tests/support/wall_cover.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "tests/support/path_file_reader.h"

namespace wallcover {
namespace {

constexpr int kCutKind = 1;  // flags[2] of a cutting element path

V3 Sub(const V3& a, const V3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
double Dot(const V3& a, const V3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

double SegDistance(const V3& p, const V3& a, const V3& b) {
  const V3 ab = Sub(b, a), ap = Sub(p, a);
  const double len2 = Dot(ab, ab);
  double t = len2 > 0 ? Dot(ap, ab) / len2 : 0.0;
  t = std::clamp(t, 0.0, 1.0);
  const V3 q{a[0] + t * ab[0], a[1] + t * ab[1], a[2] + t * ab[2]};
  const V3 d = Sub(p, q);
  return std::sqrt(Dot(d, d));
}

}  // namespace

std::string Report::Summary() const {
  char buf[320];
  std::snprintf(buf, sizeof buf,
                "%d centre lines, %d samples; most left %.4f at (%.3f, %.3f, %.3f); least %.4f at "
                "(%.3f, %.3f, %.3f)",
                centreLines, samples, worstLeft, worstLeftAt[0], worstLeftAt[1], worstLeftAt[2],
                leastLeft, leastLeftAt[0], leastLeftAt[1], leastLeftAt[2]);
  return buf;
}

double PitchScallop(double r, double p) { return std::sqrt(r * r + p * p / 4) - r; }

Report MeasureWall(const std::string& bytes, double ballRadius, const Wall& wall, double step) {
  Report r;
  const korvan_test::PathFile f = korvan_test::ReadPathFile(bytes);
  if (!f.error.empty()) {
    r.error = f.error;
    return r;
  }
  std::vector<std::array<V3, 2>> lines;
  for (const korvan_test::PathFileEntity& e : f.ents) {
    if (e.type != 1110 && e.type != 1130) continue;
    korvan_test::PathFileElt elt;
    if (!korvan_test::DecodeElt(e, &elt)) {
      r.error = "element path does not decode";
      return r;
    }
    if (elt.flags[2] != kCutKind) continue;
    for (std::size_t i = 0; i + 1 < elt.pts.size(); ++i)
      lines.push_back({elt.pts[i].pnt, elt.pts[i + 1].pnt});
    if (elt.pts.size() == 1) lines.push_back({elt.pts[0].pnt, elt.pts[0].pnt});
  }
  r.centreLines = static_cast<int>(lines.size());
  if (lines.empty()) {
    r.error = "no cutting moves";
    return r;
  }
  const int nu = std::max(1, static_cast<int>(std::ceil((wall.u1 - wall.u0) / step)));
  const int nz = std::max(1, static_cast<int>(std::ceil((wall.z1 - wall.z0) / step)));
  for (int i = 0; i <= nu; ++i) {
    const double u = wall.u0 + (wall.u1 - wall.u0) * i / nu;
    for (int j = 0; j <= nz; ++j) {
      const double z = wall.z0 + (wall.z1 - wall.z0) * j / nz;
      const V3 p{wall.origin[0] + u * wall.along[0], wall.origin[1] + u * wall.along[1],
                 wall.origin[2] + u * wall.along[2] + z};
      double d = std::numeric_limits<double>::infinity();
      for (const auto& s : lines) d = std::min(d, SegDistance(p, s[0], s[1]));
      const double left = d - ballRadius;
      ++r.samples;
      if (left > r.worstLeft) r.worstLeft = left, r.worstLeftAt = p;
      if (left < r.leastLeft) r.leastLeft = left, r.leastLeftAt = p;
    }
  }
  return r;
}

}  // namespace wallcover
