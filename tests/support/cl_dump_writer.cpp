#include "tests/support/cl_dump_writer.h"

#include <cstring>

namespace korvan_test {
namespace {

void i32(std::string* b, std::size_t at, std::int32_t v) { PutLeI32(b, at, v); }
void f64(std::string* b, std::size_t at, double v) { PutLeF64(b, at, v); }
void f64s(std::string* b, std::size_t at, const double* v, int n) {
  for (int k = 0; k < n; ++k) f64(b, at + 8 * static_cast<std::size_t>(k), v[k]);
}

}  // namespace

void PutLeI32(std::string* b, std::size_t at, std::int32_t v) {
  const auto u = static_cast<std::uint32_t>(v);
  for (int k = 0; k < 4; ++k) (*b)[at + k] = static_cast<char>((u >> (8 * k)) & 0xff);
}

void PutLeF64(std::string* b, std::size_t at, double v) {
  std::uint64_t u;
  std::memcpy(&u, &v, 8);
  for (int k = 0; k < 8; ++k) (*b)[at + k] = static_cast<char>((u >> (8 * k)) & 0xff);
}

std::int32_t GetLeI32(const std::string& b, std::size_t at) {
  std::uint32_t u = 0;
  for (int k = 3; k >= 0; --k) u = (u << 8) | static_cast<unsigned char>(b[at + k]);
  return static_cast<std::int32_t>(u);
}

bool ClDumpLayout(const std::string& bytes, DumpLayout* out) {
  *out = DumpLayout{};
  auto fits = [&bytes](std::size_t at, std::size_t n) { return at <= bytes.size() && n <= bytes.size() - at; };
  if (!fits(0, 16)) return false;
  const std::int32_t n = GetLeI32(bytes, 4);
  if (n < 0) return false;
  std::size_t at = 16;
  for (std::int32_t i = 0; i < n; ++i) {
    if (!fits(at, 60)) return false;
    out->entryAt.push_back(at);
    const std::int32_t k = GetLeI32(bytes, at + 56);
    at += 60;
    if (k < 0) return false;
    if (k != 0) at += 4 * (static_cast<std::size_t>(k) + 1);
  }
  if (!fits(at, 112)) return false;
  out->pathAt = at;
  const std::int32_t m = GetLeI32(bytes, at + 96);
  if (m < 0) return false;
  at += 112;
  for (std::int32_t i = 0; i < m; ++i) {
    if (!fits(at, 376)) return false;
    const std::int32_t np = GetLeI32(bytes, at + 16);
    if (np < 0 || !fits(at + 376, 96 * static_cast<std::size_t>(np))) return false;
    out->eltAt.push_back(at);
    out->numPnt.push_back(np);
    out->pointsAt.push_back(at + 376);
    at += 376 + 96 * static_cast<std::size_t>(np);
  }
  out->end = at;
  return true;
}

std::string ClDumpBytes(const DumpCLInfo& inf, const DumpPath& pth) {
  std::string out(16, '\0');
  i32(&out, 0, inf.word);
  i32(&out, 4, inf.count >= 0 ? inf.count : static_cast<std::int32_t>(inf.ents.size()));
  i32(&out, 8, inf.capacity);
  for (const DumpEntry& e : inf.ents) {
    std::string b(56, '\0');
    i32(&b, 0, e.No);
    i32(&b, 4, e.Id);
    i32(&b, 8, e.Lvl);
    i32(&b, 12, e.preId);
    b[20] = static_cast<char>(e.divFlg);
    b[21] = static_cast<char>(e.mark);
    i32(&b, 24, e.clType);
    i32(&b, 28, e.clGrp);
    i32(&b, 32, e.grpId);
    i32(&b, 36, e.basGrpNo);
    i32(&b, 40, e.argGrpNo);
    i32(&b, 44, e.numpath);
    out += b;
    const auto k = static_cast<std::int32_t>(e.parents.size());
    std::string kb(4, '\0');
    i32(&kb, 0, e.hasList ? k : 0);
    out += kb;
    if (e.hasList && k != 0) {
      std::string l(4 * (e.parents.size() + 1), '\0');
      i32(&l, 0, k);
      for (std::size_t j = 0; j < e.parents.size(); ++j) i32(&l, 4 * (j + 1), e.parents[j]);
      out += l;
    }
  }
  std::string h(112, '\0');
  f64s(&h, 0, pth.box, 6);
  f64s(&h, 48, pth.spnt, 3);
  f64s(&h, 72, pth.epnt, 3);
  i32(&h, 96, pth.count >= 0 ? pth.count : static_cast<std::int32_t>(pth.elts.size()));
  out += h;
  for (const DumpElement& e : pth.elts) {
    std::string b(376, '\0');
    for (int k = 0; k < 4; ++k) i32(&b, 4 * static_cast<std::size_t>(k), e.addr[k]);
    i32(&b, 16, static_cast<std::int32_t>(e.pts.size()));
    i32(&b, 24, e.setNo);
    i32(&b, 28, e.reladr);
    b[35] = static_cast<char>(e.cntflg);
    b[36] = static_cast<char>(e.pthtyp);
    b[37] = static_cast<char>(e.movtyp);
    b[40] = static_cast<char>(e.opnflg);
    b[41] = static_cast<char>(e.islflg);
    b[42] = static_cast<char>(e.pntdir);
    b[49] = static_cast<char>(e.pathtype2);
    b[50] = static_cast<char>(e.prsconnect);
    f64s(&b, 120, e.box, 6);
    f64s(&b, 168, e.wsvec, 3);
    f64s(&b, 192, e.wevec, 3);
    f64s(&b, 216, e.spnt, 3);
    f64s(&b, 240, e.epnt, 3);
    f64(&b, 304, e.wrkD1);
    i32(&b, 372, e.typnum);
    out += b;
    for (const SpillPoint& p : e.pts) out += SpillPointBytes(p);
  }
  return out;
}

}  // namespace korvan_test
