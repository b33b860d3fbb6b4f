// Sample model forms for the tests: each described once for the independent
// writer (model_encoder.h) and built from that description field by field
// into the records in memory.
#pragma once

#include <cstdint>
#include <vector>

#include "model/nsglb.h"
#include "tests/support/model_encoder.h"

namespace mdlsmp {

// A mesh of a unum x vnum grid (vertices row by row, two faces a cell) with
// nbpt boundary points, ntrc pass-through records and nbln boundary lines;
// every value distinct, reserved bytes not 0. seed varies the values.
mdlenc::Mdl Mesh(bool lists, std::int32_t unum, std::int32_t vnum, std::int32_t nbpt,
                 std::int32_t ntrc, std::int32_t nbln, int seed = 0);
// The block of a mesh made by NSglbNOtDtCre, header fields set as given
// (free with free); null when the packer refused.
NMdlDat* Make(const mdlenc::Mdl& m);

// A polyline model of n points.
mdlenc::Ply Line(std::int32_t n, int seed = 0);
// A patch form: numout of each patch as given.
mdlenc::Ph2 Patches(const std::vector<std::int32_t>& numout, int seed = 0);

// Records in memory built from a description: the caller's header and its
// arrays (a point array with one spare point; arena references of the
// patches set to stand-ins, which no stored form carries).
struct NatPly {
  PlyLin hdr{};
  std::vector<PLinData> pts;
  explicit NatPly(const mdlenc::Ply& p);
  NatPly(const NatPly&) = delete;
  NatPly& operator=(const NatPly&) = delete;
};
struct NatPh2 {
  Plyhedron2 hdr{};
  std::vector<HdPatch2> pch;
  std::vector<std::vector<bplySP>> out;
  std::vector<double> boxes;
  std::vector<std::uint8_t> pflg;
  explicit NatPh2(const mdlenc::Ph2& p);
  NatPh2(const NatPh2&) = delete;
  NatPh2& operator=(const NatPh2&) = delete;
};

// Stored forms made by the packers, for comparison with the writer.
mdlenc::Bytes Packed(const PlyLin* p);
mdlenc::Bytes Packed(const Plyhedron2* p);
// The bytes of a polyhedral model block.
mdlenc::Bytes Block(const NMdlDat* m);

}  // namespace mdlsmp
