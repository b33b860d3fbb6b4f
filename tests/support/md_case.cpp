#include "tests/support/md_case.h"

#include "tests/support/example_case.h"

namespace mdcase {

korvan_test::FigModel AreaFile(const std::vector<Shape>& shapes) {
  korvan_test::FigModel m;
  m.ctime = "2026/01/05-09:00:00";
  int cad = 101;
  for (const Shape& s : shapes) {
    entenc::CrvSet cs{};
    cs.ocflg = s.closed ? 2 : 1;
    cs.ctol = {0.01, 0.0174533};
    std::vector<entenc::V3> pts = s.pts;
    if (s.closed && !pts.empty()) pts.push_back(pts.front());
    for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
      m.ents.push_back(excase::Ent(220, entenc::lin(excase::Line(pts[i], pts[i + 1])), cad++));
      cs.ents.push_back({static_cast<std::int32_t>(m.ents.size()), 1});
    }
    cs.box = excase::BoxOf(pts);
    m.ents.push_back(excase::Ent(400, entenc::crvset(cs), cad++));
  }
  return m;
}

}  // namespace mdcase
