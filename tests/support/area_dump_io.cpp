#include "tests/support/area_dump_io.h"

#include <cstring>

namespace korvan_test {

namespace {

void U32(std::string* s, std::uint32_t u) {
  for (int k = 0; k < 4; ++k) s->push_back(static_cast<char>((u >> (8 * k)) & 0xFF));
}
void I32(std::string* s, std::int32_t v) { U32(s, static_cast<std::uint32_t>(v)); }
void F64(std::string* s, double v) {
  std::uint64_t u;
  std::memcpy(&u, &v, 8);
  for (int k = 0; k < 8; ++k) s->push_back(static_cast<char>((u >> (8 * k)) & 0xFF));
}

struct Cursor {
  const std::string& b;
  std::size_t at;
  std::uint32_t U32() {
    std::uint32_t u = 0;
    for (int k = 0; k < 4; ++k)
      u |= static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + k])) << (8 * k);
    at += 4;
    return u;
  }
  std::int32_t I32() { return static_cast<std::int32_t>(U32()); }
  double F64() {
    std::uint64_t u = 0;
    for (int k = 0; k < 8; ++k)
      u |= static_cast<std::uint64_t>(static_cast<unsigned char>(b[at + k])) << (8 * k);
    at += 8;
    double v;
    std::memcpy(&v, &u, 8);
    return v;
  }
  std::uint8_t U8() { return static_cast<std::uint8_t>(b[at++]); }
};

}  // namespace

std::string WriteAreaDump(const AreDmpShp& s) {
  std::string o;
  I32(&o, s.made);
  I32(&o, s.sid);
  I32(&o, s.numcrv);
  U32(&o, s.crvAdr);
  I32(&o, s.count);
  U32(&o, s.pageAdr);
  U32(&o, s.fstAdr);
  U32(&o, s.lstAdr);
  for (std::int32_t w : s.words) I32(&o, w);
  for (std::uint8_t c : s.bytes) o.push_back(static_cast<char>(c));
  I32(&o, s.unused);
  for (double v : s.arbox) F64(&o, v);
  for (double v : s.ofbox) F64(&o, v);
  for (const AreDmpPnt& p : s.pts) {
    I32(&o, p.pid);
    I32(&o, p.cid);
    I32(&o, p.sid);
    I32(&o, p.tid);
    for (std::uint8_t c : p.flags) o.push_back(static_cast<char>(c));
    for (std::int32_t v : p.sno) I32(&o, v);
    for (std::int32_t v : p.lno) I32(&o, v);
    for (double v : p.par) F64(&o, v);
    for (double v : p.t) F64(&o, v);
    for (double v : p.c) F64(&o, v);
    F64(&o, p.work);
    F64(&o, p.scnDst);
    F64(&o, p.parScn);
    F64(&o, p.parOutl);
    for (std::uint32_t a : p.adr) U32(&o, a);
  }
  return o;
}

bool ReadAreaDump(const std::string& bytes, AreDmpShp* s) {
  if (bytes.size() < 144) return false;
  Cursor c{bytes, 0};
  *s = AreDmpShp{};
  s->made = c.I32();
  s->sid = c.I32();
  s->numcrv = c.I32();
  s->crvAdr = c.U32();
  s->count = c.I32();
  s->pageAdr = c.U32();
  s->fstAdr = c.U32();
  s->lstAdr = c.U32();
  for (std::int32_t& w : s->words) w = c.I32();
  for (std::uint8_t& b : s->bytes) b = c.U8();
  s->unused = c.I32();
  for (double& v : s->arbox) v = c.F64();
  for (double& v : s->ofbox) v = c.F64();
  while (c.at + 160 <= bytes.size()) {
    AreDmpPnt p;
    p.pid = c.I32();
    p.cid = c.I32();
    p.sid = c.I32();
    p.tid = c.I32();
    for (std::uint8_t& b : p.flags) b = c.U8();
    for (std::int32_t& v : p.sno) v = c.I32();
    for (std::int32_t& v : p.lno) v = c.I32();
    for (double& v : p.par) v = c.F64();
    for (double& v : p.t) v = c.F64();
    for (double& v : p.c) v = c.F64();
    p.work = c.F64();
    p.scnDst = c.F64();
    p.parScn = c.F64();
    p.parOutl = c.F64();
    for (std::uint32_t& a : p.adr) a = c.U32();
    s->pts.push_back(p);
  }
  return true;
}

}  // namespace korvan_test
