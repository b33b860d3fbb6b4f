#include "tests/support/scan_dump_writer.h"

#include <cstring>

namespace korvan_test {

namespace {

void I32(std::string* s, std::int32_t v) {
  const auto u = static_cast<std::uint32_t>(v);
  for (int k = 0; k < 4; ++k) s->push_back(static_cast<char>((u >> (8 * k)) & 0xFF));
}
void F64(std::string* s, double v) {
  std::uint64_t u;
  std::memcpy(&u, &v, 8);
  for (int k = 0; k < 8; ++k) s->push_back(static_cast<char>((u >> (8 * k)) & 0xFF));
}
void Zero(std::string* s, int n) { s->append(static_cast<std::size_t>(n), '\0'); }

// One range end: 112 bytes.
void End(std::string* s, std::int32_t type, double par, const std::array<double, 3>& p) {
  I32(s, 0);      // number
  I32(s, type);   // type
  I32(s, 1);      // clip flag
  I32(s, 0);      // grid flag
  I32(s, 0);      // trace index
  s->push_back(0);  // trace flag
  s->push_back(1);  // use flag
  Zero(s, 2);
  I32(s, 0);      // scan block
  I32(s, 0);      // second clip
  Zero(s, 8);     // transit-point slot and padding
  F64(s, par);
  for (double v : p) F64(s, v);
  for (int k = 0; k < 3; ++k) F64(s, 1.0e9);
  F64(s, -1.0e9);  // clip parameter
  I32(s, 0);       // lin
  Zero(s, 4);
}

}  // namespace

std::string BuildScanDump(const DumpModel& m) {
  std::string s;
  for (int d = 0; d < 2; ++d) {
    I32(&s, static_cast<std::int32_t>(m.dir[d].size()));
    Zero(&s, 12);
  }
  for (int d = 0; d < 2; ++d) {
    for (const DumpLin& l : m.dir[d]) {
      I32(&s, l.index);
      Zero(&s, 4);
      s.push_back(static_cast<char>(l.nrmAxs));
      s.push_back(static_cast<char>(l.linAxs));
      Zero(&s, 6);
      F64(&s, l.min);
      F64(&s, l.max);
      for (double v : l.nrm) F64(&s, v);
      F64(&s, l.dist);
      for (double v : l.dir) F64(&s, v);
      I32(&s, static_cast<std::int32_t>(l.plys.size()));
      Zero(&s, 4);
    }
  }
  for (int d = 0; d < 2; ++d) {
    for (const DumpLin& l : m.dir[d]) {
      for (const DumpPly& p : l.plys) {
        for (std::int32_t v : p.adr) I32(&s, v);
        I32(&s, static_cast<std::int32_t>(p.pts.size()));
        Zero(&s, 12);
        for (double v : p.box) F64(&s, v);
        F64(&s, p.spara);
        F64(&s, p.epara);
      }
    }
  }
  for (int d = 0; d < 2; ++d) {
    for (const DumpLin& l : m.dir[d]) {
      for (const DumpPly& p : l.plys) {
        for (const DumpPnt& q : p.pts) {
          I32(&s, q.figId);
          s.push_back(0);                            // shape class
          s.push_back(static_cast<char>(q.ccv));     // concave byte
          Zero(&s, 26);                              // the other flag bytes
          Zero(&s, 16);                              // 2D working coordinates
          for (double v : q.c) F64(&s, v);
          for (double v : q.t) F64(&s, v);
        }
      }
    }
  }
  if (!m.withBnd) return s;
  I32(&s, static_cast<std::int32_t>(m.bnd.size()));
  Zero(&s, 4);
  for (const DumpBnd& b : m.bnd) {
    // Line record: scan path info (16), 1 range, 1 point line, two words,
    // the box, three pointer slots and four bytes.
    Zero(&s, 16);
    I32(&s, 1);
    I32(&s, 1);
    Zero(&s, 8);
    for (double v : b.box) F64(&s, v);
    Zero(&s, 16);
    // The range: type, clip, division, cut count, two words, its box, ends.
    I32(&s, b.rngType);
    Zero(&s, 20);
    for (double v : b.box) F64(&s, v);
    const double last = static_cast<double>(b.pts.size()) - 1;
    End(&s, 1, 0.0, b.pts.front());
    End(&s, 2, last, b.pts.back());
    End(&s, 1, 0.0, b.pts.front());
    End(&s, 2, last, b.pts.back());
    // The point line: count and four pointer slots; only the points exist.
    I32(&s, static_cast<std::int32_t>(b.pts.size()));
    Zero(&s, 16);
    I32(&s, 0);
    I32(&s, 0);
    I32(&s, 0);
    I32(&s, 1);
    for (const auto& p : b.pts) {
      for (double v : p) F64(&s, v);
    }
  }
  return s;
}

}  // namespace korvan_test
