// Tool drops for the projection tests and benchmarks: the brute-force
// drop onto plain triangle lists (tool_drop_ref.h), and the program's
// polyhedral model blocks built from such lists.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "model/nsglb.h"
#include "tests/support/tool_drop_ref.h"

namespace tooldrop {

struct FreeDel {
  void operator()(NMdlDat* m) const { std::free(m); }
};
using MdlPtr = std::unique_ptr<NMdlDat, FreeDel>;

// A polyhedral model block (C library heap) of the triangles: every face
// valid, its own three vertices with the face normal, box set, no boundary
// lists.
MdlPtr TriModel(const std::vector<Tri>& tris, std::int32_t entid);

}  // namespace tooldrop
