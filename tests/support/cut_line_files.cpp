#include "tests/support/cut_line_files.h"

#include <cstring>
#include <fstream>
#include <iterator>

namespace korvan_test {
namespace {

void i32(std::string& o, std::int32_t v) {
  const auto u = static_cast<std::uint32_t>(v);
  for (int k = 0; k < 4; ++k) o.push_back(static_cast<char>((u >> (8 * k)) & 0xFF));
}
void f64(std::string& o, double v) {
  std::uint64_t u;
  std::memcpy(&u, &v, 8);
  for (int k = 0; k < 8; ++k) o.push_back(static_cast<char>((u >> (8 * k)) & 0xFF));
}
std::int32_t gi(const std::string& b, std::size_t p) {
  std::uint32_t u = 0;
  for (int k = 0; k < 4; ++k)
    u |= static_cast<std::uint32_t>(static_cast<unsigned char>(b[p + k])) << (8 * k);
  return static_cast<std::int32_t>(u);
}
double gf(const std::string& b, std::size_t p) {
  std::uint64_t u = 0;
  for (int k = 0; k < 8; ++k)
    u |= static_cast<std::uint64_t>(static_cast<unsigned char>(b[p + k])) << (8 * k);
  double v;
  std::memcpy(&v, &u, 8);
  return v;
}

void pntBytes(std::string& o, const CutPntRec& p) {
  i32(o, p.id);
  i32(o, p.crvID);
  i32(o, p.refCrv);
  o.push_back(static_cast<char>(p.useFlg));
  o.append(3, '\0');
  f64(o, p.tPar);
  for (double v : p.uv) f64(o, v);
  for (double v : p.pnt) f64(o, v);
  for (double v : p.nrm) f64(o, v);
  for (double v : p.tng) f64(o, v);
}
CutPntRec pntRead(const std::string& b, std::size_t p) {
  CutPntRec r;
  r.id = gi(b, p);
  r.crvID = gi(b, p + 4);
  r.refCrv = gi(b, p + 8);
  r.useFlg = static_cast<std::uint8_t>(b[p + 12]);
  r.tPar = gf(b, p + 16);
  for (int k = 0; k < 2; ++k) r.uv[k] = gf(b, p + 24 + 8 * k);
  for (int k = 0; k < 3; ++k) {
    r.pnt[k] = gf(b, p + 40 + 8 * k);
    r.nrm[k] = gf(b, p + 64 + 8 * k);
    r.tng[k] = gf(b, p + 88 + 8 * k);
  }
  return r;
}

}  // namespace

std::string WorkRecBytes(const WorkRec& r) {
  std::string o;
  i32(o, r.num);
  i32(o, r.flg ? 1 : 0);
  i32(o, r.kind ? 1 : 0);
  i32(o, r.len ? 1 : 0);
  i32(o, r.pts ? 1 : 0);
  if (r.flg) for (auto v : *r.flg) i32(o, v);
  if (r.kind) for (auto v : *r.kind) i32(o, v);
  if (r.len) for (auto v : *r.len) f64(o, v);
  if (r.pts) for (auto& p : *r.pts) for (double v : p) f64(o, v);
  return o;
}

std::optional<WorkRec> WorkRecRead(const std::string& b, std::size_t pos, std::size_t* after) {
  if (pos + 20 > b.size()) return std::nullopt;
  WorkRec r;
  r.num = gi(b, pos);
  const auto n = static_cast<std::size_t>(r.num < 0 ? 0 : r.num);
  std::size_t p = pos + 20;
  auto need = [&](std::size_t bytes) { return p + bytes <= b.size(); };
  if (gi(b, pos + 4) == 1) {
    if (!need(4 * n)) return std::nullopt;
    r.flg.emplace();
    for (std::size_t i = 0; i < n; ++i, p += 4) r.flg->push_back(gi(b, p));
  }
  if (gi(b, pos + 8) == 1) {
    if (!need(4 * n)) return std::nullopt;
    r.kind.emplace();
    for (std::size_t i = 0; i < n; ++i, p += 4) r.kind->push_back(gi(b, p));
  }
  if (gi(b, pos + 12) == 1) {
    if (!need(8 * n)) return std::nullopt;
    r.len.emplace();
    for (std::size_t i = 0; i < n; ++i, p += 8) r.len->push_back(gf(b, p));
  }
  if (gi(b, pos + 16) == 1) {
    if (!need(24 * n)) return std::nullopt;
    r.pts.emplace();
    for (std::size_t i = 0; i < n; ++i, p += 24)
      r.pts->push_back({gf(b, p), gf(b, p + 8), gf(b, p + 16)});
  }
  if (after != nullptr) *after = p;
  return r;
}

std::string CutPosFileBytes(const std::vector<CutPosRec>& recs) {
  std::string o;
  i32(o, static_cast<std::int32_t>(recs.size()));
  for (const CutPosRec& r : recs) {
    i32(o, r.id);
    i32(o, r.rngID);
    i32(o, r.fp);
    i32(o, r.useTngVct);
    i32(o, r.type);
    o.append(4, '\0');
    f64(o, r.crvLng);
    pntBytes(o, r.st);
    pntBytes(o, r.ed);
    o.append(8, '\0');
  }
  return o;
}

std::optional<std::vector<CutPosRec>> CutPosFileRead(const std::string& b) {
  if (b.size() < 4) return std::nullopt;
  const std::int32_t n = gi(b, 0);
  if (n < 0 || 4 + 264 * static_cast<std::size_t>(n) > b.size()) return std::nullopt;
  std::vector<CutPosRec> v;
  for (std::int32_t i = 0; i < n; ++i) {
    const std::size_t p = 4 + 264 * static_cast<std::size_t>(i);
    CutPosRec r;
    r.id = gi(b, p);
    r.rngID = gi(b, p + 4);
    r.fp = gi(b, p + 8);
    r.useTngVct = gi(b, p + 12);
    r.type = gi(b, p + 16);
    r.crvLng = gf(b, p + 24);
    r.st = pntRead(b, p + 32);
    r.ed = pntRead(b, p + 144);
    v.push_back(r);
  }
  return v;
}

std::string ReadWholeFile(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

void WriteWholeFile(const std::string& path, const std::string& bytes) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace korvan_test
