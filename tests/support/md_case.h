// Area files of the MD mode for the tests and benchmarks, written by the
// independent figure writer: guide lines, the machining area, removal
// areas, each shape its own curve set of lines, in the order given.
#pragma once

#include <vector>

#include "tests/support/entity_encoder.h"
#include "tests/support/figure_writer.h"

namespace mdcase {

struct Shape {
  std::vector<entenc::V3> pts;  // a guide's points, or a loop's corners
  bool closed = false;          // a loop: closed back to its first point
};

korvan_test::FigModel AreaFile(const std::vector<Shape>& shapes);

}  // namespace mdcase
