// The tests' writers of a part written another way (see part_writers.h).
#include "tests/support/part_writers.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <vector>

#include "tests/support/path_file_reader.h"

namespace partwrite {

namespace {

using Box = std::array<double, 6>;  // x min, x max, y min, y max, z min, z max
using korvan_test::FigGet32;

constexpr double kDeg = anacase::kPi / 180.0;

V3 Add(const V3& a, const V3& b) { return {a[0] + b[0], a[1] + b[1], a[2] + b[2]}; }
V3 Sub(const V3& a, const V3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
V3 Mul(const V3& a, double s) { return {a[0] * s, a[1] * s, a[2] * s}; }
double Dot(const V3& a, const V3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
V3 Cross(const V3& a, const V3& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
V3 Unit(const V3& a) { return Mul(a, 1.0 / std::sqrt(Dot(a, a))); }

V3 TurnZ(const V3& p, double deg) {
  if (deg == 0.0) return p;
  const double c = std::cos(deg * kDeg), s = std::sin(deg * kDeg);
  return {c * p[0] - s * p[1], s * p[0] + c * p[1], p[2]};
}

// Little-endian fields of a record's stored form.
double GetD(const std::string& s, std::size_t off) {
  std::uint64_t v = 0;
  for (int i = 7; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(s[off + i]);
  return std::bit_cast<double>(v);
}
void PutD(std::string* s, std::size_t off, double d) {
  const auto v = std::bit_cast<std::uint64_t>(d);
  for (int i = 0; i < 8; ++i) (*s)[off + i] = static_cast<char>((v >> (8 * i)) & 0xff);
}
V3 GetV(const std::string& s, std::size_t off) {
  return {GetD(s, off), GetD(s, off + 8), GetD(s, off + 16)};
}
void PutV(std::string* s, std::size_t off, const V3& v) {
  for (int i = 0; i < 3; ++i)
    PutD(s, off + 8 * static_cast<std::size_t>(i), v[static_cast<std::size_t>(i)]);
}
Box GetBox(const std::string& s, std::size_t off) {
  Box b;
  for (std::size_t i = 0; i < 6; ++i) b[i] = GetD(s, off + 8 * i);
  return b;
}
void PutBox(std::string* s, std::size_t off, const Box& b) {
  for (std::size_t i = 0; i < 6; ++i) PutD(s, off + 8 * i, b[i]);
}

constexpr Box kEmptyBox{1e300, -1e300, 1e300, -1e300, 1e300, -1e300};
void Grow(Box* b, const V3& p) {
  for (std::size_t k = 0; k < 3; ++k) {
    (*b)[2 * k] = std::min((*b)[2 * k], p[k]);
    (*b)[2 * k + 1] = std::max((*b)[2 * k + 1], p[k]);
  }
}
void Join(Box* b, const Box& o) {
  for (std::size_t k = 0; k < 3; ++k) {
    (*b)[2 * k] = std::min((*b)[2 * k], o[2 * k]);
    (*b)[2 * k + 1] = std::max((*b)[2 * k + 1], o[2 * k + 1]);
  }
}

// The exact box of the arc about c (unit normal n, radius r) turning from
// sp to ep about n; a whole circle when sp is ep.
Box ArcBox(const V3& c, const V3& n, double r, const V3& sp, const V3& ep, bool whole) {
  Box b = kEmptyBox;
  const V3 u = Unit(Sub(sp, c)), v = Cross(Unit(n), u);
  double sweep = 2 * anacase::kPi;
  if (!whole) {
    const V3 e = Sub(ep, c);
    sweep = std::atan2(Dot(e, v), Dot(e, u));
    if (sweep <= 0) sweep += 2 * anacase::kPi;
    Grow(&b, sp);
    Grow(&b, ep);
  }
  for (std::size_t k = 0; k < 3; ++k) {
    const double t0 = std::atan2(v[k], u[k]);
    for (const double t : {t0, t0 + anacase::kPi}) {
      double a = std::fmod(t, 2 * anacase::kPi);
      if (a < 0) a += 2 * anacase::kPi;
      if (a <= sweep) Grow(&b, Add(c, Add(Mul(u, r * std::cos(a)), Mul(v, r * std::sin(a)))));
    }
  }
  return b;
}

// A record's data: the stored form without its 32-byte head, so that a
// reference slot's value less 32 is its part's offset here.
std::size_t Part(const std::string& data, std::size_t slot) {
  const std::int32_t v = FigGet32(data, slot);
  return v >= 32 ? static_cast<std::size_t>(v - 32) : 0;
}

class Rewriter {
 public:
  Rewriter(const Writing& w, korvan_test::FigModel* m) : w_(w), m_(m) {}

  bool Run(bool area, std::string* why) {
    const std::size_t n = m_->ents.size();
    boxes_.assign(n, kEmptyBox);
    done_.assign(n, false);
    // Curves first (their boxes make the faces' and the sets'), then the
    // surfaces, then the sets.
    for (int pass = 0; pass < 3; ++pass) {
      for (std::size_t k = 0; k < n; ++k) {
        korvan_test::FigEntity& e = m_->ents[k];
        const int stage = e.type < 300 ? 0 : e.type < 400 ? 1 : 2;
        if (stage != pass) continue;
        std::string err;
        if (!Record(k, &e, &err)) {
          char head[64];
          std::snprintf(head, sizeof head, "entity %zu (type %d): ", k + 1, e.type);
          *why = head + err;
          return false;
        }
      }
    }
    if (area && w_.areaBackwards) Backwards();
    if (area && w_.areaSplit) Split();
    if (!area && w_.boundariesReversed) ReverseBoundaries();
    for (int k = 0; !area && k < w_.nextBoundary; ++k)
      if (!NextBoundary(why)) return false;
    return true;
  }

 private:
  bool Turned() const { return w_.frame.turnDegrees != 0.0; }

  void Pt(std::string* s, std::size_t off) { PutV(s, off, w_.frame.Point(GetV(*s, off))); }
  void Dir(std::string* s, std::size_t off) { PutV(s, off, w_.frame.Dir(GetV(*s, off))); }
  void Len(std::string* s, std::size_t off) { PutD(s, off, GetD(*s, off) * w_.frame.scale); }
  // The box of the moved and scaled record; a turned one's corners.
  Box Mapped(const Box& b) const {
    Box o = kEmptyBox;
    for (int i = 0; i < 8; ++i)
      Grow(&o, w_.frame.Point({b[(i & 1) ? 1 : 0], b[(i & 2) ? 3 : 2], b[(i & 4) ? 5 : 4]}));
    return o;
  }
  // Grown by the writing's share on every side.
  Box Loose(Box b) const {
    if (w_.boxGrowth == 0.0) return b;
    const double size = std::max({b[1] - b[0], b[3] - b[2], b[5] - b[4]});
    const double g = w_.boxGrowth * size;
    for (std::size_t k = 0; k < 3; ++k) b[2 * k] -= g, b[2 * k + 1] += g;
    return b;
  }
  // Points of an array part: n points of 3 doubles from offset at.
  void Points(std::string* s, std::size_t at, std::size_t n, Box* box) {
    for (std::size_t i = 0; i < n; ++i) {
      Pt(s, at + 24 * i);
      Grow(box, GetV(*s, at + 24 * i));
    }
  }
  // A surface's pole information at the slot: its points and normals.
  void Pole(std::string* s, std::size_t slot) {
    const std::size_t at = Part(*s, slot);
    if (at == 0) return;
    for (std::size_t off : {24u, 48u, 136u, 160u}) Pt(s, at + off);
    for (std::size_t off : {72u, 96u, 184u, 208u}) Dir(s, at + off);
  }

  bool Record(std::size_t k, korvan_test::FigEntity* e, std::string* why) {
    std::string& d = e->data;
    Box fresh = kEmptyBox;  // the box of the turned record, where it is its own
    std::size_t boxAt = 0;
    bool face = false;
    switch (e->type) {
      case 220:  // line
        boxAt = 24;
        Pt(&d, 72);
        Pt(&d, 96);
        Grow(&fresh, GetV(d, 72));
        Grow(&fresh, GetV(d, 96));
        break;
      case 230:  // circle
      case 231:  // arc
        boxAt = 24;
        Pt(&d, 72);
        Dir(&d, 96);
        Len(&d, 120);
        if (e->type == 231) {
          Pt(&d, 128);
          Pt(&d, 152);
          fresh = ArcBox(GetV(d, 72), GetV(d, 96), GetD(d, 120), GetV(d, 128), GetV(d, 152), false);
        } else {
          const V3 n = GetV(d, 96);
          const V3 any = std::fabs(n[2]) < 0.9 ? V3{0, 0, 1} : V3{1, 0, 0};
          const V3 sp = Add(GetV(d, 72), Mul(Unit(Cross(n, any)), GetD(d, 120)));
          fresh = ArcBox(GetV(d, 72), n, GetD(d, 120), sp, sp, true);
        }
        break;
      case 250: {  // free-form curve: non-rational, its control points in 3D
        boxAt = 8;
        const std::int32_t numcp = FigGet32(d, 56);
        if (d[64] != 2 || FigGet32(d, 72) == 0) {
          *why = "only non-rational free-form curves with a common multiplicity";
          return false;
        }
        Points(&d, Part(d, 80), static_cast<std::size_t>(numcp), &fresh);
        Pt(&d, 88);
        Pt(&d, 112);
        break;
      }
      case 310:  // plane
        boxAt = 8;
        face = true;
        Pt(&d, 56);
        Dir(&d, 80);
        Dir(&d, 104);
        break;
      case 330:  // surface of revolution (file form)
        boxAt = 32;
        face = true;
        Pt(&d, 88);
        Dir(&d, 112);
        Dir(&d, 152);
        Pole(&d, 80);
        break;
      case 340:  // cylinder
        boxAt = 32;
        face = true;
        Dir(&d, 80);
        Dir(&d, 104);
        Dir(&d, 128);
        Pt(&d, 152);
        Len(&d, 176);
        Len(&d, 184);
        Dir(&d, 208);
        break;
      case 360:  // sphere
        boxAt = 16;
        face = true;
        Pt(&d, 64);
        Dir(&d, 88);
        Dir(&d, 112);
        Dir(&d, 136);
        Len(&d, 160);
        Dir(&d, 200);
        Pole(&d, 12);
        break;
      case 370: {  // free-form surface: non-rational, its control net in 3D
        boxAt = 8;
        const std::int32_t nu = FigGet32(d, 64), nv = FigGet32(d, 68);
        if (d[80] != 2 || d[81] != 2) {
          *why = "only non-rational free-form surfaces";
          return false;
        }
        Points(&d, Part(d, 128), static_cast<std::size_t>(nu) * static_cast<std::size_t>(nv),
               &fresh);
        Dir(&d, 144);
        Pole(&d, 140);
        break;
      }
      case 400: {  // curve set
        boxAt = 8;
        if (w_.scaleTolerances) Len(&d, 56);
        const std::size_t at = Part(d, 76);
        const std::int32_t n = FigGet32(d, 72);
        for (std::int32_t i = 0; i < n; ++i) {
          const std::int32_t id = FigGet32(d, at + 32 * static_cast<std::size_t>(i));
          if (id < 1 || static_cast<std::size_t>(id) > boxes_.size() ||
              !done_[static_cast<std::size_t>(id - 1)]) {
            *why = "a curve set names no curve written before it";
            return false;
          }
          Join(&fresh, boxes_[static_cast<std::size_t>(id - 1)]);
        }
        break;
      }
      case 500:   // surface set
      case 1410:  // surface groups
        done_[k] = true;
        return true;
      default:
        *why = "a record kind the writers do not know";
        return false;
    }
    const Box old = GetBox(d, boxAt);
    Box b = Mapped(old);
    if (Turned()) {
      if (face) {
        const Box edges = FaceEdgesBox(static_cast<std::int32_t>(k + 1));
        if (edges[0] <= edges[1]) b = {edges[0], edges[1], edges[2], edges[3], b[4], b[5]};
      } else {
        b = fresh;
      }
    }
    boxes_[k] = b;
    done_[k] = true;
    PutBox(&d, boxAt, Loose(b));
    return true;
  }

  // The union of the boxes of the curves of every boundary on a loop of
  // the face (entity number f).
  Box FaceEdgesBox(std::int32_t f) const {
    Box b = kEmptyBox;
    const std::string& loops = m_->loops;
    const std::string& bounds = m_->bounds;
    for (std::size_t l = 0; l + 8 <= loops.size(); l += 8) {
      if (FigGet32(loops, l) != f) continue;
      const std::int32_t loop = static_cast<std::int32_t>(l / 8 + 1);
      for (std::size_t r = 0; r + 40 <= bounds.size(); r += 40) {
        if (FigGet32(bounds, r + 8) != loop && FigGet32(bounds, r + 12) != loop) continue;
        const std::int32_t crv = FigGet32(bounds, r);
        if (crv >= 1 && static_cast<std::size_t>(crv) <= boxes_.size())
          Join(&b, boxes_[static_cast<std::size_t>(crv - 1)]);
      }
    }
    return b;
  }

  // Each curve set in the reverse order of its curves, each curve run the
  // other way: a line's ends swapped, an arc's ends swapped and its normal
  // turned over; each entry's continuity with its next carried to the
  // curve that now comes before it.
  void Backwards() {
    for (korvan_test::FigEntity& e : m_->ents) {
      std::string& d = e.data;
      if (e.type == 220 || e.type == 231) {
        Reverse(&e);
      } else if (e.type == 400) {
        const std::size_t at = Part(d, 76);
        const std::size_t n = static_cast<std::size_t>(FigGet32(d, 72));
        std::vector<std::string> entries;
        for (std::size_t i = 0; i < n; ++i) entries.push_back(d.substr(at + 32 * i, 32));
        std::vector<char> cont;
        for (const std::string& s : entries) cont.push_back(s[4]);
        std::reverse(entries.begin(), entries.end());
        for (std::size_t i = 0; i < n; ++i) {
          // entries[i] is old curve n-1-i; its next is now old curve n-2-i.
          entries[i][4] = cont[(2 * n - 2 - i) % n];
          d.replace(at + 32 * i, 32, entries[i]);
        }
      }
    }
  }

  // A line or an arc run the other way.
  static void Reverse(korvan_test::FigEntity* e) {
    std::string& d = e->data;
    if (e->type != 220 && e->type != 231) return;
    const std::size_t a = e->type == 220 ? 72 : 128, b = a + 24;
    const V3 sp = GetV(d, a), ep = GetV(d, b);
    PutV(&d, a, ep);
    PutV(&d, b, sp);
    if (e->type == 231) PutV(&d, 96, Mul(GetV(d, 96), -1.0));
  }

  // Each boundary's line or arc the other way round: the loop on its left
  // now on its right and the other way, each loop's neighbours at its
  // start and end with it, its end vertices swapped, and each vertex
  // named by it now at its other end. A curve that generates a surface is
  // left as it is, and so is its boundary.
  void ReverseBoundaries() {
    std::vector<bool> generating(m_->ents.size(), false);
    for (const korvan_test::FigEntity& e : m_->ents) {
      const std::int32_t crv = e.type == 330 ? FigGet32(e.data, 4) : 0;
      if (crv >= 1 && static_cast<std::size_t>(crv) <= generating.size())
        generating[static_cast<std::size_t>(crv - 1)] = true;
    }
    std::string& bounds = m_->bounds;
    std::vector<bool> turned(bounds.size() / 40, false);
    for (std::size_t r = 0; r + 40 <= bounds.size(); r += 40) {
      const std::int32_t crv = FigGet32(bounds, r);
      if (crv < 1 || static_cast<std::size_t>(crv) > m_->ents.size()) continue;
      korvan_test::FigEntity& e = m_->ents[static_cast<std::size_t>(crv - 1)];
      if (generating[static_cast<std::size_t>(crv - 1)] || (e.type != 220 && e.type != 231))
        continue;
      Reverse(&e);
      std::array<std::int32_t, 10> v{};
      for (std::size_t i = 0; i < 10; ++i) v[i] = FigGet32(bounds, r + 4 * i);
      // idc, cadid, loopl, loopr, slbno, srbno, elbno, erbno, svno, evno.
      const std::array<std::int32_t, 10> w{v[0], v[1], v[3], v[2], v[7],
                                           v[6], v[5], v[4], v[9], v[8]};
      for (std::size_t i = 0; i < 10; ++i) korvan_test::FigSet32(&bounds, r + 4 * i, w[i]);
      turned[r / 40] = true;
    }
    std::string& verts = m_->verts;
    for (std::size_t v = 0; v + 8 <= verts.size(); v += 8) {
      const std::int32_t bno = FigGet32(verts, v);
      if (bno >= 1 && static_cast<std::size_t>(bno) <= turned.size() &&
          turned[static_cast<std::size_t>(bno - 1)])
        verts[v + 4] = static_cast<char>(verts[v + 4] == 1 ? 2 : 1);
    }
  }

  // Each area line split at its middle: the first half keeps the record,
  // the second is a new line after every record, following it in its set.
  void Split() {
    const std::size_t n = m_->ents.size();
    std::vector<std::int32_t> half(n, 0);
    for (std::size_t k = 0; k < n; ++k) {
      korvan_test::FigEntity& e = m_->ents[k];
      if (e.type != 220) continue;
      const V3 sp = GetV(e.data, 72), ep = GetV(e.data, 96), mid = Mul(Add(sp, ep), 0.5);
      korvan_test::FigEntity second = e;
      second.cadid = e.cadid + 100000;
      PutV(&e.data, 96, mid);
      PutV(&second.data, 72, mid);
      for (korvan_test::FigEntity* x : {&e, &second}) {
        Box b = kEmptyBox;
        Grow(&b, GetV(x->data, 72));
        Grow(&b, GetV(x->data, 96));
        PutBox(&x->data, 24, Loose(b));
      }
      m_->ents.push_back(second);
      half[k] = static_cast<std::int32_t>(m_->ents.size());
    }
    for (std::size_t k = 0; k < n; ++k) {
      korvan_test::FigEntity& e = m_->ents[k];
      if (e.type != 400) continue;
      std::string& d = e.data;
      const std::size_t at = Part(d, 76);
      const std::size_t count = static_cast<std::size_t>(FigGet32(d, 72));
      std::string entries;
      for (std::size_t i = 0; i < count; ++i) {
        std::string entry = d.substr(at + 32 * i, 32);
        const std::int32_t id = FigGet32(entry, 0);
        const std::int32_t second = id >= 1 && static_cast<std::size_t>(id) <= n
                                        ? half[static_cast<std::size_t>(id - 1)]
                                        : 0;
        if (second > 0) {
          std::string first = entry;
          first[4] = 1;  // the halves meet smoothly
          entries += first;
          korvan_test::FigSet32(&entry, 0, second);
        }
        entries += entry;
      }
      d = d.substr(0, at) + entries + d.substr(at + 32 * count);
      korvan_test::FigSet32(&d, 72, static_cast<std::int32_t>(entries.size() / 32));
    }
  }

  // Each loop's first boundary: the one after it along the loop.
  bool NextBoundary(std::string* why) {
    std::string& loops = m_->loops;
    const std::string& bounds = m_->bounds;
    for (std::size_t l = 0; l + 8 <= loops.size(); l += 8) {
      const std::int32_t loop = static_cast<std::int32_t>(l / 8 + 1);
      const std::int32_t bno = FigGet32(loops, l + 4);
      const std::size_t r = 40 * static_cast<std::size_t>(bno - 1);
      if (bno < 1 || r + 40 > bounds.size()) {
        *why = "a loop names no boundary";
        return false;
      }
      std::int32_t next = 0;
      if (FigGet32(bounds, r + 8) == loop)
        next = FigGet32(bounds, r + 24);  // elbno
      else if (FigGet32(bounds, r + 12) == loop)
        next = FigGet32(bounds, r + 20);  // srbno
      if (next < 1) {
        *why = "a loop's first boundary does not lead on";
        return false;
      }
      korvan_test::FigSet32(&loops, l + 4, next);
    }
    return true;
  }

  const Writing& w_;
  korvan_test::FigModel* m_;
  std::vector<Box> boxes_;
  std::vector<bool> done_;
};

// The value of a length text: scaled, written back as a number.
std::string Num(double v) {
  char b[64];
  std::snprintf(b, sizeof b, "%.10g", v);
  return b;
}

// The words of a line with the numbers at the given word positions (from
// 0) scaled; false when one of them is not a number.
bool ScaleWords(const std::string& line, const std::vector<std::size_t>& at, double s,
                std::string* out) {
  std::istringstream in(line);
  std::vector<std::string> w;
  for (std::string t; in >> t;) w.push_back(t);
  for (const std::size_t i : at) {
    if (i >= w.size()) return false;
    char* end = nullptr;
    const double v = std::strtod(w[i].c_str(), &end);
    if (end == w[i].c_str() || *end != '\0') return false;
    w[i] = Num(v * s);
  }
  out->clear();
  for (std::size_t i = 0; i < w.size(); ++i) *out += (i ? " " : "") + w[i];
  return true;
}

// Every number of a line after its first word.
std::vector<std::size_t> AllAfterFirst(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::size_t> at;
  std::string t;
  for (std::size_t i = 0; in >> t; ++i)
    if (i > 0) at.push_back(i);
  return at;
}

// The approach, retract and pick-feed sections with their lengths scaled:
// FORM ARC angle radius, FORM LINE angle length, FORM HEL radius PITCH
// pitch, DISTANCE, HEIGHT.
bool ScaleMotions(const std::string& text, double s, std::string* out, std::string* why) {
  std::istringstream in(text);
  out->clear();
  for (std::string line; std::getline(in, line);) {
    std::string o = line;
    bool ok = true;
    if (line.rfind("FORM ARC ", 0) == 0 || line.rfind("FORM LINE ", 0) == 0) {
      ok = ScaleWords(line, {3}, s, &o);
    } else if (line.rfind("FORM HEL ", 0) == 0) {
      ok = ScaleWords(line, {2, 4}, s, &o);
    } else if (line.rfind("DISTANCE ", 0) == 0 || line.rfind("HEIGHT ", 0) == 0) {
      ok = ScaleWords(line, {1}, s, &o);
    } else if (line.rfind("FORM ", 0) == 0) {
      ok = false;
    }
    if (!ok) {
      *why = "a motion length not known: " + line;
      return false;
    }
    *out += o + "\n";
  }
  return true;
}

}  // namespace

V3 Frame::Point(const V3& p) const {
  return Add(Add(Mul(TurnZ(Sub(p, about), turnDegrees), scale), about), shift);
}
V3 Frame::Dir(const V3& d) const { return TurnZ(d, turnDegrees); }
V3 Frame::PointBack(const V3& p) const {
  return Add(TurnZ(Mul(Sub(Sub(p, shift), about), 1.0 / scale), -turnDegrees), about);
}
V3 Frame::DirBack(const V3& d) const { return TurnZ(d, -turnDegrees); }
bool Frame::Identity() const { return scale == 1.0 && turnDegrees == 0.0 && shift == V3{0, 0, 0}; }

Writing AsFirst() { return {"as first", {}, false, 0, false, 0.0}; }
Writing Moved() {
  Writing w{"moved", {}, false, 0, false, 0.0};
  w.frame.shift = {5000, -3000, 200};
  return w;
}
Writing Turned30() {
  Writing w{"turned 30", {}, false, 0, false, 0.0};
  w.frame.turnDegrees = 30.0;
  return w;
}
Writing TurnedOdd() {
  Writing w{"turned 37.3", {}, false, 0, false, 0.0};
  w.frame.turnDegrees = 37.3;
  w.frame.about = {12.5, -7.25, 0};
  return w;
}
Writing ScaledUp() {
  Writing w{"scaled 10", {}, false, 0, false, 0.0};
  w.frame.scale = 10.0;
  return w;
}
Writing ScaledDown() {
  Writing w{"scaled 0.1", {}, true, 0, false, 0.0};
  w.frame.scale = 0.1;
  return w;
}
Writing LoopsNextBoundary() { return {"loops at next boundary", {}, false, 1, false, 0.0}; }
Writing LoopsSecondBoundary() { return {"loops at second boundary", {}, false, 2, false, 0.0}; }
Writing AreaBackwards() { return {"area backwards", {}, false, 0, true, 0.0}; }
Writing LooseBoxes() { return {"loose boxes", {}, false, 0, false, 0.25}; }
Writing BoundariesReversed() {
  Writing w{"boundaries reversed", {}, false, 0, false, 0.0};
  w.boundariesReversed = true;
  return w;
}
Writing AreaSplit() {
  Writing w{"area lines split", {}, false, 0, false, 0.0};
  w.areaSplit = true;
  return w;
}

bool WriteRegion(const korvan_test::FigModel& in, const Writing& w, korvan_test::FigModel* out,
                 std::string* why) {
  *out = in;
  return Rewriter(w, out).Run(false, why);
}

bool WriteArea(const korvan_test::FigModel& in, const Writing& w, korvan_test::FigModel* out,
               std::string* why) {
  *out = in;
  return Rewriter(w, out).Run(true, why);
}

bool WriteParamFile(const anacase::Params& prm, const std::string& dir, const Writing& w,
                    std::string* text, std::string* why) {
  const double s = w.frame.scale;
  const double ts = w.scaleTolerances ? s : 1.0;
  if (s == 1.0) {
    *text = anacase::ParamFile(prm, dir);
    return true;
  }
  anacase::Params p = prm;
  p.diameter *= s;
  p.endRadius *= s;
  p.tolerance *= ts;
  p.distance *= ts;
  p.mesh *= ts;
  auto scaled = [&](const std::string& what, const std::string& v, std::string* o) {
    bool ok = true;
    if (v.rfind("PITCH DIST ", 0) == 0 || v.rfind("PITCH CUSP ", 0) == 0)
      ok = ScaleWords(v, {2}, s, o);
    else if (v.rfind("NUM ", 0) == 0 || v == "HIGH" || v == "OFF")
      *o = v;
    else if (v.rfind("LINE ", 0) == 0 || v.rfind("SMOOTH ", 0) == 0 || v.rfind("ON ", 0) == 0 ||
             v.rfind("ARC ", 0) == 0)
      ok = ScaleWords(v, AllAfterFirst(v), s, o);
    else
      ok = false;
    if (!ok) *why = "a " + what + " not known: " + v;
    return ok;
  };
  if (!scaled("pitch", prm.pitch, &p.pitch) || !scaled("pick feed", prm.pickfeed, &p.pickfeed) ||
      !scaled("corner", prm.corner, &p.corner) || !ScaleMotions(prm.motions, s, &p.motions, why))
    return false;
  if (!prm.extra.empty() && prm.extra != "OFFSET_OP 1\n") {
    *why = "extra case lines not known: " + prm.extra;
    return false;
  }
  // The fixed lines of the conditions' and the tool's sections.
  std::istringstream in(anacase::ParamFile(p, dir));
  text->clear();
  bool conditions = false;
  for (std::string line; std::getline(in, line);) {
    if (line == "CAL_COND_START" || line == "CUT_COND_START" || line == "TOOL_START")
      conditions = true;
    if (line == "CAL_COND_END" || line == "CUT_COND_END" || line == "TOOL_END") conditions = false;
    std::string o = line;
    if (conditions) {
      const std::string key = line.substr(0, line.find(' '));
      if (key == "LENGTH" || key == "YUUKOU") {
        ScaleWords(line, {1}, s, &o);
      } else if (key == "SEG" || key == "FACE" || key == "FKKDIST" || key == "LINE_MIN" ||
                 key == "LINE_MAX") {
        if (ts != 1.0) ScaleWords(line, {1}, ts, &o);
      }
    }
    if (line.rfind("THICK ", 0) == 0) ScaleWords(line, {1}, s, &o);
    *text += o + "\n";
  }
  return true;
}

double JudgedTolerance(const anacase::Params& prm, const Writing& w) {
  return prm.tolerance * (w.scaleTolerances ? 1.0 : 1.0 / w.frame.scale);
}

bool MovePathsBack(const std::string& bytes, const Writing& w, std::string* out, std::string* why) {
  korvan_test::PathFile f = korvan_test::ReadPathFile(bytes);
  if (!f.error.empty()) {
    *why = f.error;
    return false;
  }
  const Frame& fr = w.frame;
  auto box = [&](std::array<double, 6>* b) {
    Box o = kEmptyBox;
    for (int i = 0; i < 8; ++i)
      Grow(&o, fr.PointBack({(*b)[(i & 1) ? 1 : 0], (*b)[(i & 2) ? 3 : 2], (*b)[(i & 4) ? 5 : 4]}));
    *b = o;
  };
  for (korvan_test::PathFileEntity& e : f.ents) {
    if (e.type == 1110 || e.type == 1130) {
      korvan_test::PathFileElt elt;
      if (!korvan_test::DecodeElt(e, &elt)) {
        *why = "an element path does not decode";
        return false;
      }
      for (korvan_test::PathFilePoint& q : elt.pts) {
        q.pnt = fr.PointBack(q.pnt);
        if (e.type == 1130) q.tdir = fr.DirBack(q.tdir);
      }
      box(&elt.box);
      elt.arcnrm = fr.DirBack(elt.arcnrm);
      e.data = korvan_test::EncodeElt(elt);
    } else if (e.type == 1100 || e.type == 1120) {
      korvan_test::PathFilePath p;
      if (!korvan_test::DecodePath(e, &p)) {
        *why = "a path does not decode";
        return false;
      }
      box(&p.box);
      p.tlaxis = fr.DirBack(p.tlaxis);
      e.data = korvan_test::EncodePath(p);
    }
  }
  return korvan_test::ReEncodePathFile(f, out, why);
}

}  // namespace partwrite
