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

namespace {

// Little-endian fields from a byte string; every read fails past its end.
struct Cursor {
  const std::string& s;
  std::size_t at = 0;
  bool ok = true;
  const unsigned char* Take(std::size_t n) {
    if (!ok || s.size() - at < n) {
      ok = false;
      return nullptr;
    }
    const auto* p = reinterpret_cast<const unsigned char*>(s.data()) + at;
    at += n;
    return p;
  }
  std::uint8_t U8() {
    const unsigned char* p = Take(1);
    return p != nullptr ? p[0] : 0;
  }
  std::int32_t I32() {
    const unsigned char* p = Take(4);
    std::uint32_t u = 0;
    for (int k = 0; p != nullptr && k < 4; ++k) u |= static_cast<std::uint32_t>(p[k]) << (8 * k);
    return static_cast<std::int32_t>(u);
  }
  double F64() {
    const unsigned char* p = Take(8);
    std::uint64_t u = 0;
    for (int k = 0; p != nullptr && k < 8; ++k) u |= static_cast<std::uint64_t>(p[k]) << (8 * k);
    double v;
    std::memcpy(&v, &u, 8);
    return v;
  }
  void Skip(std::size_t n) { Take(n); }
  // A count that the bytes left can hold at size bytes each.
  bool Count(std::int32_t n, std::size_t size) {
    ok = ok && n >= 0 && static_cast<std::uint64_t>(n) * size <= s.size() - at;
    return ok;
  }
};

}  // namespace

bool ReadScanDump(const std::string& bytes, DumpModel* m) {
  *m = DumpModel{};
  Cursor c{bytes};
  std::int32_t nlin[2];
  for (std::int32_t& n : nlin) {
    n = c.I32();
    c.Skip(12);
  }
  std::vector<std::int32_t> nply[2];
  for (int d = 0; d < 2; ++d) {
    if (!c.Count(nlin[d], 96)) return false;
    for (std::int32_t i = 0; i < nlin[d]; ++i) {
      DumpLin l;
      l.index = c.I32();
      c.Skip(4);
      l.nrmAxs = c.U8();
      l.linAxs = c.U8();
      c.Skip(6);
      l.min = c.F64();
      l.max = c.F64();
      for (double& v : l.nrm) v = c.F64();
      l.dist = c.F64();
      for (double& v : l.dir) v = c.F64();
      nply[d].push_back(c.I32());
      c.Skip(4);
      m->dir[d].push_back(l);
    }
  }
  std::vector<std::int32_t> npnt;
  for (int d = 0; d < 2; ++d) {
    for (std::size_t i = 0; i < m->dir[d].size(); ++i) {
      if (!c.Count(nply[d][i], 96)) return false;
      for (std::int32_t k = 0; k < nply[d][i]; ++k) {
        DumpPly p;
        for (std::int32_t& v : p.adr) v = c.I32();
        npnt.push_back(c.I32());
        c.Skip(12);
        for (double& v : p.box) v = c.F64();
        p.spara = c.F64();
        p.epara = c.F64();
        m->dir[d][i].plys.push_back(p);
      }
    }
  }
  std::size_t next = 0;
  for (int d = 0; d < 2; ++d) {
    for (DumpLin& l : m->dir[d]) {
      for (DumpPly& p : l.plys) {
        if (!c.Count(npnt[next], 96)) return false;
        for (std::int32_t k = 0; k < npnt[next]; ++k) {
          DumpPnt q;
          q.figId = c.I32();
          c.Skip(1);
          q.ccv = c.U8();
          c.Skip(42);
          for (double& v : q.c) v = c.F64();
          for (double& v : q.t) v = c.F64();
          p.pts.push_back(q);
        }
        ++next;
      }
    }
  }
  if (!c.ok) return false;
  if (c.at == bytes.size()) return true;
  m->withBnd = true;
  const std::int32_t nbnd = c.I32();
  c.Skip(4);
  if (!c.Count(nbnd, 96)) return false;
  for (std::int32_t i = 0; i < nbnd; ++i) {
    DumpBnd b;
    c.Skip(16);
    const std::int32_t nrng = c.I32();
    const std::int32_t nptl = c.I32();
    c.Skip(8);
    for (double& v : b.box) v = c.F64();
    c.Skip(16);
    if (nrng != 1 || nptl < 1) return false;
    b.rngType = c.I32();
    c.Skip(20 + 48 + 4 * 112);
    for (std::int32_t k = 0; k < nptl; ++k) {
      const std::int32_t n = c.I32();
      c.Skip(16);
      std::int32_t has[4];
      for (std::int32_t& h : has) h = c.I32();
      if (has[0] != 0 || has[1] != 0 || has[2] != 0 || has[3] != 1) return false;
      if (!c.Count(n, 24)) return false;
      for (std::int32_t j = 0; j < n; ++j) {
        std::array<double, 3> p;
        for (double& v : p) v = c.F64();
        b.pts.push_back(p);
      }
    }
    m->bnd.push_back(b);
  }
  return c.ok && c.at == bytes.size();
}

}  // namespace korvan_test
