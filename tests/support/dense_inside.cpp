#include "tests/support/dense_inside.h"

#include <cmath>

namespace denseref {

bool InsidePolygon(double x, double y, const std::vector<P3>& outline) {
  bool in = false;
  const std::size_t n = outline.size();
  for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
    const P3& a = outline[i];
    const P3& b = outline[j];
    if ((a[1] > y) != (b[1] > y) && x < (b[0] - a[0]) * (y - a[1]) / (b[1] - a[1]) + a[0])
      in = !in;
  }
  return in;
}

std::vector<Stretch> InsideStretches(const std::vector<P3>& T, const std::vector<P3>& outline,
                                     double step) {
  std::vector<Stretch> out;
  bool open = false;
  Stretch cur{};
  auto sample = [&](double s, const P3& p) {
    const bool in = InsidePolygon(p[0], p[1], outline);
    if (in && !open) {
      open = true;
      cur = Stretch{s, s, p, p};
    } else if (in) {
      cur.s1 = s;
      cur.t1 = p;
    } else if (open) {
      open = false;
      out.push_back(cur);
    }
  };
  for (std::size_t i = 0; i + 1 < T.size(); ++i) {
    const P3& a = T[i];
    const P3& b = T[i + 1];
    const double len = std::sqrt((b[0] - a[0]) * (b[0] - a[0]) + (b[1] - a[1]) * (b[1] - a[1]) +
                                 (b[2] - a[2]) * (b[2] - a[2]));
    const int m = std::max(1, static_cast<int>(std::ceil(len / step)));
    for (int k = 0; k < m; ++k) {
      const double f = static_cast<double>(k) / m;
      sample(static_cast<double>(i) + f,
             P3{a[0] + f * (b[0] - a[0]), a[1] + f * (b[1] - a[1]), a[2] + f * (b[2] - a[2])});
    }
  }
  if (!T.empty()) sample(static_cast<double>(T.size() - 1), T.back());
  if (open) out.push_back(cur);
  return out;
}

}  // namespace denseref
