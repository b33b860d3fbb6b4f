// Independent reader of path output files (see path_file_reader.h).
#include "tests/support/path_file_reader.h"

#include <bit>

#include "tests/support/figure_writer.h"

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
  for (std::size_t i = from; i < to && i < s.size(); ++i) {
    if (s[i] != '\0') return false;
  }
  return true;
}
// A zero-terminated text of a fixed field.
std::string text(const std::string& s, std::size_t off, std::size_t n) {
  std::string t = s.substr(off, n);
  const std::size_t z = t.find('\0');
  return z == std::string::npos ? t : t.substr(0, z);
}
std::size_t round8(std::size_t n) { return (n + 7) / 8 * 8; }

// Writers of little-endian fields into a zero-filled record.
void put32(std::string* s, std::size_t off, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) (*s)[off + i] = static_cast<char>((v >> (8 * i)) & 0xff);
}
void putD(std::string* s, std::size_t off, double d) {
  const auto v = std::bit_cast<std::uint64_t>(d);
  for (int i = 0; i < 8; ++i) (*s)[off + i] = static_cast<char>((v >> (8 * i)) & 0xff);
}
// A reference slot's value for a part at pos of the stored form.
std::int32_t ref(std::size_t pos) { return static_cast<std::int32_t>(pos + 32); }

// A block named by a header pair; false when it lies outside the file.
bool block(const std::string& b, std::size_t pair, std::string* out) {
  const std::int32_t ofs = i32(b, pair), size = i32(b, pair + 4);
  if (ofs == 0 && size == 0) return true;
  if (ofs < 184 || size < 0 || static_cast<std::size_t>(ofs) + size > b.size()) return false;
  *out = b.substr(static_cast<std::size_t>(ofs), static_cast<std::size_t>(size));
  return true;
}

}  // namespace

std::string WithoutCreationTime(std::string bytes) {
  constexpr std::size_t kAt = 64, kLen = 20;
  if (bytes.size() >= kAt + kLen) bytes.replace(kAt, kLen, kLen, ' ');
  return bytes;
}

PathFile ReadPathFile(const std::string& b) {
  PathFile f;
  if (b.size() < 184) {
    f.error = "short header";
    return f;
  }
  f.version = text(b, 0, 32);
  f.cadtag = text(b, 32, 8);
  f.ctime = text(b, 64, 20);
  f.headerReservedZero = zero(b, 40, 64) && zero(b, 84, 96) && zero(b, 144, 184);
  const std::int32_t dir = i32(b, 104), dsz = i32(b, 108);
  // A model without entities has no directory block (offset and size 0).
  const bool noDir = dir == 0 && dsz == 0;
  if (!noDir &&
      (dir < 184 || dsz < 0 || dsz % 64 != 0 || static_cast<std::size_t>(dir) + dsz > b.size())) {
    f.error = "bad directory";
    return f;
  }
  if (!block(b, 96, &f.modelAttr) || !block(b, 112, &f.loops) || !block(b, 120, &f.bounds) ||
      !block(b, 128, &f.verts)) {
    f.error = "bad block";
    return f;
  }
  for (std::int32_t k = 0; k < dsz / 64; ++k) {
    const std::size_t e = static_cast<std::size_t>(dir) + 64 * static_cast<std::size_t>(k);
    const std::int32_t ofs = i32(b, e + 8), size = i32(b, e + 12);
    const std::int32_t aofs = i32(b, e + 16), asize = i32(b, e + 20);
    if (ofs < 184 || size < 0 || static_cast<std::size_t>(ofs) + size > b.size() || asize < 0 ||
        (asize > 0 && (aofs < 184 || static_cast<std::size_t>(aofs) + asize > b.size())) ||
        !zero(b, e + 28, e + 60)) {
      f.error = "bad data block";
      return f;
    }
    PathFileEntity ent;
    ent.kind = i32(b, e);
    ent.type = i32(b, e + 4);
    ent.data = b.substr(static_cast<std::size_t>(ofs), static_cast<std::size_t>(size));
    if (asize > 0) ent.attr = b.substr(static_cast<std::size_t>(aofs), static_cast<std::size_t>(asize));
    ent.cadid = i32(b, e + 24);
    ent.mark = i32(b, e + 60);
    f.ents.push_back(ent);
  }
  const std::int32_t nofs = i32(b, 136), nsz = i32(b, 140);
  if (nsz < 0 || nsz % 24 != 0 || (nsz > 0 && (nofs < 184 || static_cast<std::size_t>(nofs) + nsz > b.size()))) {
    f.error = "bad name table";
    return f;
  }
  for (std::int32_t k = 0; k < nsz / 24; ++k) {
    const std::size_t e = static_cast<std::size_t>(nofs) + 24 * static_cast<std::size_t>(k);
    const std::int32_t num = i32(b, e);
    if (num < 1 || static_cast<std::size_t>(num) > f.ents.size() || !zero(b, e + 4, e + 8) ||
        b[e + 23] != '\0') {
      f.error = "bad name entry";
      return f;
    }
    f.ents[static_cast<std::size_t>(num) - 1].name = text(b, e + 8, 16);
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
  // The points follow the fixed part, present when the slot at 76 is set.
  const std::size_t psz = five ? 56 : 32;
  const bool has = i32(d, 76) != 0;
  if (o->numclp < 0 || (o->numclp > 0 && !has)) return false;
  const std::size_t n = has ? static_cast<std::size_t>(o->numclp) : 0;
  if (d.size() != fixed + psz * n) return false;
  o->pts.clear();
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t p = fixed + psz * i;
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
  if ((e.type != 1100 && e.type != 1120) || d.size() < 192 || i32(d, 0) != e.type) return false;
  o->type = e.type;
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
  if (o->numlevel < 0 || !zero(d, 67, 76) || !zero(d, 160, 192)) return false;
  std::size_t pos = 192, size = 192;
  // Reads n int32 ids at pos; false when they do not fit.
  auto ids = [&](std::int32_t n, std::vector<std::int32_t>* out) {
    if (n < 0 || pos + 4 * static_cast<std::size_t>(n) > d.size()) return false;
    for (std::int32_t i = 0; i < n; ++i) out->push_back(i32(d, pos + 4 * static_cast<std::size_t>(i)));
    pos += 4 * static_cast<std::size_t>(n);
    size += round8(4 * static_cast<std::size_t>(n));
    return true;
  };
  o->hasTls = i32(d, 4) != 0;
  if (o->hasTls) {
    const std::size_t tls = pos;
    if (tls + 56 > d.size() || !zero(d, tls + 4, tls + 24)) return false;
    o->toolid = i32(d, tls);
    pos += 56;
    size += 56;
    for (int k = 0; k < 4; ++k) {
      o->tlsCounts[k] = i32(d, tls + 24 + 8 * static_cast<std::size_t>(k));
      if (!ids(o->tlsCounts[k], &o->tlsIds[k])) return false;
    }
  }
  o->hasLevels = i32(d, 76) != 0;
  if (o->hasLevels) {
    const std::size_t lv = pos;
    const std::size_t n = static_cast<std::size_t>(o->numlevel);
    if (lv + 32 * n > d.size()) return false;
    pos += 32 * n;
    size += 32 * n;
    for (std::size_t k = 0; k < n; ++k) {
      const std::size_t l = lv + 32 * k;
      if (!zero(d, l + 12, l + 32)) return false;
      o->lvlCntno.push_back(i32(d, l));
      o->lvlIds.emplace_back();
      if (!ids(i32(d, l + 4), &o->lvlIds.back())) return false;
    }
  }
  return d.size() == size && zero(d, pos, size);
}

bool DecodeTool(const PathFileEntity& e, PathFileTool* o) {
  const std::string& d = e.data;
  if (e.type != 1200 || d.size() != 112 || i32(d, 0) != 1200) return false;
  o->tltyp = static_cast<std::uint8_t>(d[4]);
  o->chip = static_cast<std::uint8_t>(d[5]);
  o->diamet = f64(d, 8);
  o->tllng1 = f64(d, 16);
  o->tllng2 = f64(d, 24);
  o->angle = f64(d, 32);
  o->toprad = f64(d, 40);
  o->topdia = f64(d, 48);
  o->chip1 = f64(d, 56);
  o->chip2 = f64(d, 64);
  o->reservedZero = zero(d, 6, 8) && zero(d, 72, 112);
  return true;
}

bool DecodeTool(const PathFileEntity& e, std::uint8_t* kind, double* diameter) {
  PathFileTool t;
  if (!DecodeTool(e, &t)) return false;
  *kind = t.tltyp;
  *diameter = t.diamet;
  return true;
}

std::string EncodeElt(const PathFileElt& r) {
  const bool five = r.type == 1130;
  const std::size_t fixed = five ? 168 : 160, psz = five ? 56 : 32;
  std::string d(fixed + psz * r.pts.size(), '\0');
  FigSet32(&d, 0, r.type);
  FigSet32(&d, 4, r.numclp);
  for (int i = 0; i < 6; ++i) putD(&d, 8 + 8 * static_cast<std::size_t>(i), r.box[i]);
  for (int i = 0; i < 9; ++i) d[56 + static_cast<std::size_t>(i)] = static_cast<char>(r.flags[i]);
  FigSet32(&d, 72, r.reladr);
  FigSet32(&d, 76, r.pts.empty() ? 0 : ref(fixed));
  putD(&d, 80, r.offset);
  for (int i = 0; i < 3; ++i) putD(&d, 88 + 8 * static_cast<std::size_t>(i), r.arcnrm[i]);
  putD(&d, 112, r.pthval);
  FigSet32(&d, five ? 128 : 120, r.color);
  FigSet32(&d, five ? 132 : 124, r.pathno);
  for (std::size_t i = 0; i < r.pts.size(); ++i) {
    const std::size_t p = fixed + psz * i;
    put32(&d, p, r.pts[i].atr1);
    put32(&d, p + 4, r.pts[i].atr2);
    for (int c = 0; c < 3; ++c) putD(&d, p + 8 + 8 * static_cast<std::size_t>(c), r.pts[i].pnt[c]);
    if (five) {
      for (int c = 0; c < 3; ++c) putD(&d, p + 32 + 8 * static_cast<std::size_t>(c), r.pts[i].tdir[c]);
    }
  }
  return d;
}

std::string EncodePath(const PathFilePath& r) {
  std::string d(192, '\0');
  FigSet32(&d, 0, r.type);
  for (int i = 0; i < 6; ++i) putD(&d, 8 + 8 * static_cast<std::size_t>(i), r.box[i]);
  FigSet32(&d, 56, r.numpath);
  FigSet32(&d, 60, r.numlevel);
  d[64] = static_cast<char>(r.interfere);
  d[65] = static_cast<char>(r.tvtyp);
  d[66] = static_cast<char>(r.tlpos);
  for (int i = 0; i < 3; ++i) putD(&d, 80 + 8 * static_cast<std::size_t>(i), r.tlaxis[i]);
  putD(&d, 104, r.cuttol);
  putD(&d, 112, r.thick);
  putD(&d, 120, r.tllng);
  putD(&d, 128, r.linMin);
  putD(&d, 136, r.linMax);
  putD(&d, 144, r.arcoch);
  FigSet32(&d, 152, r.pathtype);
  FigSet32(&d, 156, r.areano);
  std::size_t spare = 0;
  auto addIds = [&](const std::vector<std::int32_t>& v) {
    for (std::int32_t id : v) FigPut32(&d, id);
    spare += round8(4 * v.size()) - 4 * v.size();
  };
  if (r.hasTls) {
    const std::size_t tls = d.size();
    FigSet32(&d, 4, ref(tls));
    d.append(56, '\0');
    FigSet32(&d, tls, r.toolid);
    for (std::size_t k = 0; k < 4; ++k) {
      FigSet32(&d, tls + 24 + 8 * k, r.tlsCounts[k]);
      if (r.tlsCounts[k] > 0) FigSet32(&d, tls + 28 + 8 * k, ref(d.size()));
      addIds(r.tlsIds[k]);
    }
  }
  if (r.hasLevels) {
    const std::size_t lv = d.size();
    FigSet32(&d, 76, ref(lv));
    d.append(32 * r.lvlCntno.size(), '\0');
    for (std::size_t k = 0; k < r.lvlCntno.size(); ++k) {
      const std::size_t l = lv + 32 * k;
      FigSet32(&d, l, r.lvlCntno[k]);
      FigSet32(&d, l + 4, static_cast<std::int32_t>(r.lvlIds[k].size()));
      FigSet32(&d, l + 8, ref(d.size()));
      addIds(r.lvlIds[k]);
    }
  }
  d.append(spare, '\0');
  return d;
}

std::string EncodeTool(const PathFileTool& r) {
  std::string d(112, '\0');
  FigSet32(&d, 0, 1200);
  d[4] = static_cast<char>(r.tltyp);
  d[5] = static_cast<char>(r.chip);
  putD(&d, 8, r.diamet);
  putD(&d, 16, r.tllng1);
  putD(&d, 24, r.tllng2);
  putD(&d, 32, r.angle);
  putD(&d, 40, r.toprad);
  putD(&d, 48, r.topdia);
  putD(&d, 56, r.chip1);
  putD(&d, 64, r.chip2);
  return d;
}

bool ReEncodePathFile(const PathFile& f, std::string* out, std::string* why) {
  auto no = [why](const std::string& reason) {
    if (why != nullptr) *why = reason;
    return false;
  };
  if (!f.error.empty()) return no(f.error);
  FigModel m;
  m.version = f.version;
  m.cadtag = f.cadtag;
  m.ctime = f.ctime;
  m.model_attr = f.modelAttr;
  m.loops = f.loops;
  m.bounds = f.bounds;
  m.verts = f.verts;
  for (std::size_t k = 0; k < f.ents.size(); ++k) {
    const PathFileEntity& e = f.ents[k];
    FigEntity g;
    g.type = e.type;
    g.cadid = e.cadid;
    g.mark = e.mark;
    g.named = e.kind == 1;
    g.name = e.name;
    g.attr = e.attr;
    PathFileElt elt;
    PathFilePath path;
    PathFileTool tool;
    if (DecodeElt(e, &elt)) {
      g.data = EncodeElt(elt);
    } else if (DecodePath(e, &path)) {
      g.data = EncodePath(path);
    } else if (DecodeTool(e, &tool)) {
      g.data = EncodeTool(tool);
    } else {
      return no("entity " + std::to_string(k + 1) + " of type " + std::to_string(e.type) +
                " does not decode");
    }
    m.ents.push_back(g);
  }
  *out = BuildFigure(m);
  return true;
}

}  // namespace korvan_test
