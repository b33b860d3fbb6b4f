#include "tests/support/dbg_data_writer.h"

#include <cstdlib>
#include <cstring>

namespace korvan_test {
namespace {

void i32(std::string* b, std::int32_t v) {
  for (int k = 0; k < 4; ++k) b->push_back(static_cast<char>((static_cast<std::uint32_t>(v) >> (8 * k)) & 0xff));
}
void f64(std::string* b, double v) {
  std::uint64_t u;
  std::memcpy(&u, &v, 8);
  for (int k = 0; k < 8; ++k) b->push_back(static_cast<char>((u >> (8 * k)) & 0xff));
}
void u8(std::string* b, std::uint8_t v) { b->push_back(static_cast<char>(v)); }
void zeros(std::string* b, std::size_t n) { b->append(n, '\0'); }

void ptInf(std::string* b, const DbgPtInf& p) {
  const std::size_t at = b->size();
  for (std::int32_t v : {p.no, p.type, p.clip, p.koshi, p.trcIdx}) i32(b, v);  // 0..19
  u8(b, p.trcFlg);                                                             // 20
  u8(b, p.useFlg);                                                             // 21
  zeros(b, 2);                                                                 // 22
  i32(b, p.scnBlk);                                                            // 24
  i32(b, p.clipCLNo);                                                          // 28
  zeros(b, 8);                                                                 // 32 slot, 36 pad
  f64(b, p.par);                                                               // 40
  for (double v : p.pnt) f64(b, v);                                            // 48
  for (double v : p.dbl) f64(b, v);                                            // 72
  f64(b, p.clippar);                                                           // 96
  i32(b, p.lin);                                                               // 104
  zeros(b, 4);                                                                 // 108
  if (b->size() - at != 112) std::abort();
}
void range(std::string* b, const DbgRange& r) {
  for (std::int32_t v : {r.type, r.clip, r.div, r.numCut, r.w16, r.w20}) i32(b, v);  // 0..23
  for (double v : r.box) f64(b, v);                                                  // 24..71
  for (const DbgPtInf& p : r.ends) ptInf(b, p);                                      // 72..519
}
void scan(std::string* b, const DbgScan& s) {
  const std::size_t at = b->size();
  i32(b, s.pthNo);  // 0
  u8(b, s.dir);     // 4
  u8(b, s.mlt);     // 5
  zeros(b, 2);      // 6
  f64(b, s.pos);    // 8
  i32(b, s.numRng >= 0 ? s.numRng : static_cast<std::int32_t>(s.rngs.size()));        // 16
  i32(b, s.numLinDat >= 0 ? s.numLinDat : static_cast<std::int32_t>(s.lines.size()));  // 20
  i32(b, s.w24);    // 24
  i32(b, 0);        // 28
  for (double v : s.box) f64(b, v);  // 32..79
  zeros(b, 16);     // 80, 84, 88 slots, 92 padding
  if (b->size() - at != 96) std::abort();
}
void block(std::string* b, const DbgScan& s) {
  scan(b, s);
  for (const DbgRange& r : s.rngs) range(b, r);
  for (const DbgPntLine& l : s.lines) {
    i32(b, l.numPnt);
    zeros(b, 16);
    i32(b, l.hasFlg ? 1 : 0);
    if (l.hasFlg)
      for (std::int32_t v : l.flg) i32(b, v);
    i32(b, l.hasIDat ? 1 : 0);
    if (l.hasIDat)
      for (std::int32_t v : l.iDat) i32(b, v);
    i32(b, l.hasDDat ? 1 : 0);
    if (l.hasDDat)
      for (double v : l.dDat) f64(b, v);
    i32(b, l.hasPnts ? 1 : 0);
    if (l.hasPnts)
      for (double v : l.pnts) f64(b, v);
  }
}
void element(std::string* b, const DbgCL& c) {
  std::string e(376, '\0');
  auto put32 = [&e](std::size_t at, std::int32_t v) {
    for (int k = 0; k < 4; ++k) e[at + static_cast<std::size_t>(k)] = static_cast<char>((static_cast<std::uint32_t>(v) >> (8 * k)) & 0xff);
  };
  auto putD = [&e](std::size_t at, double v) { std::memcpy(&e[at], &v, 8); };
  put32(16, static_cast<std::int32_t>(c.pts.size()));
  put32(24, c.setNo);
  put32(28, c.reladr);
  e[40] = static_cast<char>(c.opnflg);
  for (int k = 0; k < 6; ++k) putD(120 + 8 * static_cast<std::size_t>(k), c.box[k]);
  for (int k = 0; k < 3; ++k) putD(216 + 8 * static_cast<std::size_t>(k), c.stPnt[k]);
  for (int k = 0; k < 3; ++k) putD(240 + 8 * static_cast<std::size_t>(k), c.edPnt[k]);
  put32(372, c.typnum);
  b->append(e);
  for (const SpillPoint& p : c.pts) b->append(SpillPointBytes(p));
}

}  // namespace

std::string DbgDataBytes(const DbgFile& f) {
  std::string b;
  f64(&b, f.scnPth);
  f64(&b, f.base[0]);
  f64(&b, f.base[1]);
  f64(&b, 0.0);
  const DbgRegion& u = f.ucr;
  for (std::int32_t v : {u.id, u.level, static_cast<std::int32_t>(u.x.size()),
                         static_cast<std::int32_t>(u.y.size()), u.xNo[0], u.xNo[1], u.yNo[0], u.yNo[1]})
    i32(&b, v);
  zeros(&b, 16);
  i32(&b, u.w48);
  for (const auto* dir : {&u.x, &u.y}) {
    for (const DbgScan& s : *dir) scan(&b, s);
    for (const DbgScan& s : *dir)
      for (const DbgRange& r : s.rngs) range(&b, r);
  }
  i32(&b, f.numCL >= 0 ? f.numCL : static_cast<std::int32_t>(f.cls.size()));
  for (const DbgCL& c : f.cls) element(&b, c);
  if (f.hasOff) {
    i32(&b, f.offType);
    i32(&b, static_cast<std::int32_t>(f.offLines.size()));
    zeros(&b, 20);
    for (const DbgScan& s : f.offLines) block(&b, s);
  }
  if (f.hasBnd) {
    i32(&b, static_cast<std::int32_t>(f.bndLines.size()));
    zeros(&b, 4);
    for (const DbgScan& s : f.bndLines) block(&b, s);
  }
  return b;
}

}  // namespace korvan_test
