// Independent reader of path output files (see path_file_reader.h).
#include "tests/support/path_file_reader.h"

#include <bit>

namespace korvan_test {
namespace {

std::uint32_t u32(const std::string& s, std::size_t off) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(s[off + i]);
  return v;
}
std::int32_t i32(const std::string& s, std::size_t off) {
  return static_cast<std::int32_t>(u32(s, off));
}
double f64(const std::string& s, std::size_t off) {
  std::uint64_t v = 0;
  for (int i = 7; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(s[off + i]);
  return std::bit_cast<double>(v);
}
bool zero(const std::string& s, std::size_t from, std::size_t to) {
  for (std::size_t i = from; i < to; ++i) {
    if (s[i] != '\0') return false;
  }
  return true;
}
// Offset in the data of the part a slot refers to; npos when absent or bad.
std::size_t part(const std::string& d, std::size_t slot, std::size_t bytes) {
  const std::int32_t r = i32(d, slot);
  if (r < 32) return std::string::npos;
  const std::size_t at = static_cast<std::size_t>(r) - 32;
  return at + bytes <= d.size() ? at : std::string::npos;
}

}  // namespace

PathFile ReadPathFile(const std::string& b) {
  PathFile f;
  if (b.size() < 184) {
    f.error = "short header";
    return f;
  }
  const std::int32_t dir = i32(b, 104), dsz = i32(b, 108);
  if (dir < 184 || dsz % 64 != 0 || static_cast<std::size_t>(dir) + dsz > b.size()) {
    f.error = "bad directory";
    return f;
  }
  for (std::int32_t k = 0; k < dsz / 64; ++k) {
    const std::size_t e = static_cast<std::size_t>(dir) + 64 * k;
    const std::int32_t ofs = i32(b, e + 8), size = i32(b, e + 12);
    if (ofs < 184 || size < 0 || static_cast<std::size_t>(ofs) + size > b.size()) {
      f.error = "bad data block";
      return f;
    }
    f.ents.push_back({i32(b, e + 4), b.substr(static_cast<std::size_t>(ofs),
                                              static_cast<std::size_t>(size))});
  }
  return f;
}

bool DecodeElt(const PathFileEntity& e, PathFileElt* o) {
  const std::string& d = e.data;
  const bool five = e.type == 1130;
  const std::size_t fixed = five ? 168 : 160;
  if ((e.type != 1110 && !five) || d.size() < fixed || i32(d, 0) != e.type) return false;
  o->type = i32(d, 0);
  o->numclp = i32(d, 4);
  for (int i = 0; i < 6; ++i) o->box[i] = f64(d, 8 + 8 * i);
  for (int i = 0; i < 9; ++i) o->flags[i] = static_cast<std::uint8_t>(d[56 + i]);
  o->reladr = i32(d, 72);
  o->offset = f64(d, 80);
  for (int i = 0; i < 3; ++i) o->arcnrm[i] = f64(d, 88 + 8 * i);
  o->pthval = f64(d, 112);
  o->color = i32(d, five ? 128 : 120);
  o->pathno = i32(d, five ? 132 : 124);
  o->reservedZero = zero(d, 65, 72) && zero(d, five ? 136 : 128, fixed) &&
                    (!five || zero(d, 120, 128));
  const std::size_t psz = five ? 56 : 32;
  const std::size_t at = part(d, 76, psz * static_cast<std::size_t>(o->numclp));
  if (o->numclp < 0 || at == std::string::npos) return false;
  for (std::int32_t i = 0; i < o->numclp; ++i) {
    const std::size_t p = at + psz * static_cast<std::size_t>(i);
    PathFilePoint q;
    q.atr1 = u32(d, p);
    q.atr2 = u32(d, p + 4);
    for (int c = 0; c < 3; ++c) q.pnt[c] = f64(d, p + 8 + 8 * c);
    if (five) {
      for (int c = 0; c < 3; ++c) q.tdir[c] = f64(d, p + 32 + 8 * c);
    }
    o->pts.push_back(q);
  }
  return true;
}

bool DecodePath(const PathFileEntity& e, PathFilePath* o) {
  const std::string& d = e.data;
  if ((e.type != 1100 && e.type != 1120) || d.size() < 160 || i32(d, 0) != e.type) return false;
  o->type = e.type;
  const std::size_t tls = part(d, 4, 56);
  if (tls == std::string::npos) return false;
  o->toolid = i32(d, tls);
  for (int k = 0; k < 4; ++k) o->tlsCounts[k] = i32(d, tls + 24 + 8 * k);
  for (int i = 0; i < 6; ++i) o->box[i] = f64(d, 8 + 8 * i);
  o->numpath = i32(d, 56);
  o->numlevel = i32(d, 60);
  o->interfere = static_cast<std::uint8_t>(d[64]);
  o->tvtyp = static_cast<std::uint8_t>(d[65]);
  o->tlpos = static_cast<std::uint8_t>(d[66]);
  for (int i = 0; i < 3; ++i) o->tlaxis[i] = f64(d, 80 + 8 * i);
  o->cuttol = f64(d, 104);
  o->thick = f64(d, 112);
  o->tllng = f64(d, 120);
  o->linMin = f64(d, 128);
  o->linMax = f64(d, 136);
  o->arcoch = f64(d, 144);
  o->pathtype = i32(d, 152);
  o->areano = i32(d, 156);
  if (o->numlevel < 0) return false;
  const std::size_t lv = part(d, 76, 32 * static_cast<std::size_t>(o->numlevel));
  if (o->numlevel > 0 && lv == std::string::npos) return false;
  for (std::int32_t k = 0; k < o->numlevel; ++k) {
    const std::size_t l = lv + 32 * static_cast<std::size_t>(k);
    const std::int32_t n = i32(d, l + 4);
    o->lvlCntno.push_back(i32(d, l));
    std::vector<std::int32_t> ids;
    const std::size_t at = part(d, l + 8, 4 * static_cast<std::size_t>(n));
    if (n < 0 || (n > 0 && at == std::string::npos)) return false;
    for (std::int32_t i = 0; i < n; ++i) ids.push_back(i32(d, at + 4 * static_cast<std::size_t>(i)));
    o->lvlIds.push_back(ids);
  }
  return true;
}

bool DecodeTool(const PathFileEntity& e, std::uint8_t* kind, double* diameter) {
  if (e.type != 1200 || e.data.size() < 112 || i32(e.data, 0) != 1200) return false;
  *kind = static_cast<std::uint8_t>(e.data[4]);
  *diameter = f64(e.data, 8);
  return true;
}

}  // namespace korvan_test
