#include "tests/support/md_case.h"

#include "tests/support/example_case.h"

namespace mdcase {

korvan_test::FigModel AreaFile(const std::vector<Shape>& shapes) {
  std::vector<excase::CurveSet> sets;
  for (const Shape& s : shapes) {
    std::vector<entenc::V3> pts = s.pts;
    if (s.closed && !pts.empty()) pts.push_back(pts.front());
    excase::CurveSet cs{s.closed, {}};
    for (std::size_t i = 0; i + 1 < pts.size(); ++i) cs.lines.push_back({pts[i], pts[i + 1]});
    sets.push_back(cs);
  }
  return excase::SetsArea(sets);
}

}  // namespace mdcase
