// Stored forms of entity records, field by field at the offsets of the
// record tables, little-endian whatever the host.
#include "tests/support/entity_encoder.h"

#include <bit>
#include <cstring>

namespace entenc {
namespace {

bool g_spare_tail = true;

struct W {
  Bytes b;
  std::int32_t base;
  // Bytes the stored size adds behind the last part: 4 for every int32
  // array of odd length, whose size rounds up to a multiple of 8.
  std::size_t spare = 0;
  W(std::size_t fixed, std::int32_t base_) : b(fixed, 0), base(base_) {}

  // The whole record: its parts and the spare tail of zeros.
  Bytes done() const {
    Bytes out = b;
    if (g_spare_tail) out.resize(b.size() + spare, 0);
    return out;
  }

  void u32(std::size_t off, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[off + i] = static_cast<std::uint8_t>(v >> (8 * i));
  }
  void i32(std::size_t off, std::int32_t v) { u32(off, static_cast<std::uint32_t>(v)); }
  void u8(std::size_t off, std::uint8_t v) { b[off] = v; }
  void f64(std::size_t off, double v) {
    std::uint64_t u = std::bit_cast<std::uint64_t>(v);
    for (int i = 0; i < 8; ++i) b[off + i] = static_cast<std::uint8_t>(u >> (8 * i));
  }
  void v3(std::size_t off, const V3& v) {
    for (int i = 0; i < 3; ++i) f64(off + 8 * i, v[i]);
  }
  void box(std::size_t off, const Box& v) {
    for (int i = 0; i < 6; ++i) f64(off + 8 * i, v[i]);
  }
  // Marks the slot with the place where the next part begins.
  void ref(std::size_t slot) { i32(slot, base + static_cast<std::int32_t>(b.size())); }
  void put_f64(double v) {
    std::size_t at = b.size();
    b.resize(at + 8);
    f64(at, v);
  }
  void put_i32(std::int32_t v) {
    std::size_t at = b.size();
    b.resize(at + 4);
    i32(at, v);
  }
  void put_v3(const V3& v) {
    for (double x : v) put_f64(x);
  }
  void put_bytes(const Bytes& s) { b.insert(b.end(), s.begin(), s.end()); }
  void doubles(std::size_t slot, const std::vector<double>& a) {
    ref(slot);
    for (double x : a) put_f64(x);
  }
  void ints(std::size_t slot, const std::vector<std::int32_t>& a) {
    ref(slot);
    for (std::int32_t x : a) put_i32(x);
    spare += (a.size() % 2) * 4;
  }
  void points(std::size_t slot, const std::vector<V3>& a) {
    ref(slot);
    for (const V3& p : a) put_v3(p);
  }
};

void PutPolIf(W& w, std::size_t slot, const PolIf* pole) {
  if (pole == nullptr) return;
  w.ref(slot);
  w.put_bytes(polif(*pole));
}

// Spare of a generating curve's stored form embedded in a surface: the
// 32-byte head the size counts, and the rounding of the multiplicities of a
// free curve.
std::size_t CurveSpare(std::int32_t crvtyp, const Bytes& curve) {
  auto get = [&](std::size_t off) {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(curve[off + i]) << (8 * i);
    return static_cast<std::int32_t>(v);
  };
  std::size_t spare = 32;
  if (crvtyp == 250 && curve.size() >= 88 && get(72) == 0) {
    spare += static_cast<std::size_t>((get(60) + 1) % 2) * 4;
  }
  return spare;
}

}  // namespace

NoSpareTail::NoSpareTail() : was_(g_spare_tail) { g_spare_tail = false; }
NoSpareTail::~NoSpareTail() { g_spare_tail = was_; }

Bytes point(const Point& r) {
  W w(80, kHead);
  w.i32(0, 100);
  w.i32(4, r.nump);
  w.box(8, r.box);
  w.points(56, r.pts);
  return w.done();
}

Bytes plyln(const PlyLn& r) {
  W w(88, kHead);
  w.i32(0, 210);
  w.i32(4, r.ocflg);
  w.box(8, r.box);
  w.i32(56, r.nump);
  w.points(60, r.pts);
  return w.done();
}

Bytes lin(const Lin& r) {
  W w(120, kHead);
  w.i32(0, 220);
  w.box(24, r.box);
  w.v3(72, r.sp);
  w.v3(96, r.ep);
  return w.done();
}

Bytes hifln(const HifLn& r) {
  W w(72, kHead);
  w.i32(0, 221);
  w.v3(24, r.sp);
  w.v3(48, r.vec);
  return w.done();
}

Bytes infln(const InfLn& r) {
  W w(72, kHead);
  w.i32(0, 222);
  w.v3(24, r.pnt);
  w.v3(48, r.vec);
  return w.done();
}

Bytes crc(const Crc& r) {
  W w(128, kHead);
  w.i32(0, 230);
  w.box(24, r.box);
  w.v3(72, r.cntr);
  w.v3(96, r.nrm);
  w.f64(120, r.radius);
  return w.done();
}

Bytes carc(const CArc& r) {
  W w(176, kHead);
  w.i32(0, 231);
  w.box(24, r.box);
  w.v3(72, r.cntr);
  w.v3(96, r.nrm);
  w.f64(120, r.radius);
  w.v3(128, r.sp);
  w.v3(152, r.ep);
  return w.done();
}

Bytes elp(const Elp& r) {
  W w(160, kHead);
  w.i32(0, 240);
  w.box(24, r.box);
  w.v3(72, r.cntr);
  w.v3(96, r.majv);
  w.v3(120, r.nrm);
  w.f64(144, r.radx);
  w.f64(152, r.rady);
  return w.done();
}

Bytes earc(const EArc& r) {
  W w(208, kHead);
  w.i32(0, 241);
  w.box(24, r.box);
  w.v3(72, r.cntr);
  w.v3(96, r.majv);
  w.v3(120, r.nrm);
  w.f64(144, r.radx);
  w.f64(152, r.rady);
  w.v3(160, r.sp);
  w.v3(184, r.ep);
  return w.done();
}

Bytes fcrv(const FCrv& r, std::int32_t base) {
  W w(160, base);
  w.i32(0, 250);
  w.i32(4, r.dgr);
  w.box(8, r.box);
  w.i32(56, r.numcp);
  w.i32(60, r.numseg);
  w.u8(64, r.urat);
  w.u8(65, r.homo);
  w.u8(66, r.form);
  w.i32(72, r.multi);
  w.v3(88, r.sp);
  w.v3(112, r.ep);
  w.doubles(76, r.brk);
  w.doubles(80, r.cp);
  if (r.multi == 0) w.ints(84, r.mul);
  // Embedded as a generating curve, its spare goes behind the whole record.
  return base == kHead ? w.done() : w.b;
}

Bytes polif(const PolIf& r) {
  W w(256, kHead);
  w.u8(0, r.poleu);
  w.u8(1, r.polev);
  w.u8(2, r.usnflg);
  w.u8(3, r.uenflg);
  w.u8(4, r.vsnflg);
  w.u8(5, r.venflg);
  w.f64(8, r.uspar);
  w.f64(16, r.uepar);
  w.v3(24, r.uspnt);
  w.v3(48, r.uepnt);
  w.v3(72, r.usnrm);
  w.v3(96, r.uenrm);
  w.f64(120, r.vspar);
  w.f64(128, r.vepar);
  w.v3(136, r.vspnt);
  w.v3(160, r.vepnt);
  w.v3(184, r.vsnrm);
  w.v3(208, r.venrm);
  return w.done();
}

Bytes pln(const Pln& r) {
  W w(160, kHead);
  w.i32(0, 310);
  w.i32(4, r.cadid);
  w.box(8, r.box);
  w.v3(56, r.pnt);
  w.v3(80, r.nrm);
  w.v3(104, r.srfnrm);
  w.u8(128, r.carry);
  return w.done();
}

Bytes infpn(const InfPn& r) {
  W w(104, kHead);
  w.i32(0, 311);
  w.i32(4, r.carry);
  w.v3(8, r.pnt);
  w.v3(32, r.nrm);
  w.v3(56, r.srfnrm);
  return w.done();
}

Bytes tbl_file(const Tbl& r) {
  W w(168, kHead);
  w.i32(0, 320);
  w.i32(4, r.crvno);
  w.i32(8, r.cadid);
  w.u8(12, r.carry);
  w.box(16, r.box);
  w.v3(64, r.swpvec);
  w.v3(88, r.sp);
  w.f64(112, r.length);
  w.v3(120, r.srfnrm);
  return w.done();
}

Bytes tbl_store(const Tbl& r, std::int32_t crvtyp, const Bytes& curve) {
  W w(176, kHead);
  w.i32(0, 320);
  w.i32(4, r.crvno);
  w.i32(8, r.cadid);
  w.u8(12, r.carry);
  w.box(16, r.box);
  w.i32(64, crvtyp);
  w.v3(72, r.swpvec);
  w.v3(96, r.sp);
  w.f64(120, r.length);
  w.v3(128, r.srfnrm);
  w.ref(68);
  w.put_bytes(curve);
  w.spare += CurveSpare(crvtyp, curve);
  return w.done();
}

Bytes rev_file(const Rev& r, const PolIf* pole) {
  W w(176, kHead);
  w.i32(0, 330);
  w.i32(4, r.crvno);
  w.i32(8, r.cadid);
  w.box(32, r.box);
  w.u8(84, r.revlv);
  w.u8(85, r.carry);
  w.v3(88, r.axpnt);
  w.v3(112, r.axvec);
  w.f64(136, r.sang);
  w.f64(144, r.eang);
  w.v3(152, r.srfnrm);
  PutPolIf(w, 80, pole);
  return w.done();
}

Bytes rev_store(const Rev& r, std::int32_t crvtyp, const Bytes& curve, const PolIf* pole) {
  W w(184, kHead);
  w.i32(0, 330);
  w.i32(4, r.crvno);
  w.i32(8, r.cadid);
  w.box(32, r.box);
  w.i32(80, crvtyp);
  w.u8(92, r.revlv);
  w.u8(93, r.carry);
  w.v3(96, r.axpnt);
  w.v3(120, r.axvec);
  w.f64(144, r.sang);
  w.f64(152, r.eang);
  w.v3(160, r.srfnrm);
  w.ref(84);
  w.put_bytes(curve);
  w.spare += CurveSpare(crvtyp, curve);
  PutPolIf(w, 88, pole);
  return w.done();
}

Bytes cyl(const Cyl& r) {
  W w(232, kHead);
  w.i32(0, 340);
  w.u8(4, r.revlv);
  w.u8(5, r.carry);
  w.i32(8, r.cadid);
  w.box(32, r.box);
  w.v3(80, r.xvec);
  w.v3(104, r.yvec);
  w.v3(128, r.zvec);
  w.v3(152, r.cntr);
  w.f64(176, r.length);
  w.f64(184, r.radius);
  w.f64(192, r.sang);
  w.f64(200, r.eang);
  w.v3(208, r.srfnrm);
  return w.done();
}

Bytes cone(const Cone& r, const PolIf* pole) {
  W w(240, kHead);
  w.i32(0, 350);
  w.u8(4, r.revlv);
  w.u8(5, r.carry);
  w.i32(8, r.cadid);
  w.box(16, r.box);
  w.v3(64, r.xvec);
  w.v3(88, r.yvec);
  w.v3(112, r.zvec);
  w.v3(136, r.cntr);
  w.f64(160, r.radius);
  w.f64(168, r.zlng);
  w.f64(176, r.sang);
  w.f64(184, r.eang);
  w.v3(192, r.srfnrm);
  PutPolIf(w, 12, pole);
  return w.done();
}

Bytes sph(const Sph& r, const PolIf* pole) {
  W w(248, kHead);
  w.i32(0, 360);
  w.u8(4, r.revlv);
  w.u8(5, r.carry);
  w.i32(8, r.cadid);
  w.box(16, r.box);
  w.v3(64, r.cntr);
  w.v3(88, r.xvec);
  w.v3(112, r.yvec);
  w.v3(136, r.zvec);
  w.f64(160, r.radius);
  w.f64(168, r.lons);
  w.f64(176, r.lone);
  w.f64(184, r.lats);
  w.f64(192, r.late);
  w.v3(200, r.srfnrm);
  PutPolIf(w, 12, pole);
  return w.done();
}

Bytes fsrf(const FSrf& r, const PolIf* pole) {
  W w(192, kHead);
  w.i32(0, 370);
  w.i32(4, r.cadid);
  w.box(8, r.box);
  w.i32(56, r.udgr);
  w.i32(60, r.vdgr);
  w.i32(64, r.unumcp);
  w.i32(68, r.vnumcp);
  w.i32(72, r.unumseg);
  w.i32(76, r.vnumseg);
  w.u8(80, r.urat);
  w.u8(81, r.vrat);
  w.u8(82, r.homo);
  w.u8(83, r.uform);
  w.u8(84, r.vform);
  for (int i = 0; i < 3; ++i) w.u8(85 + i, r.carry85[i]);
  for (int i = 0; i < 16; ++i) w.u8(96 + i, r.carry96[i]);
  w.i32(112, r.umulti);
  w.i32(116, r.vmulti);
  w.v3(144, r.srfnrm);
  w.doubles(120, r.ubrk);
  w.doubles(124, r.vbrk);
  w.doubles(128, r.cp);
  if (r.umulti == 0) w.ints(132, r.umul);
  if (r.vmulti == 0) w.ints(136, r.vmul);
  PutPolIf(w, 140, pole);
  return w.done();
}

Bytes crvset(const CrvSet& r) {
  W w(104, kHead);
  w.i32(0, 400);
  w.u8(4, r.ocflg);
  w.box(8, r.box);
  w.f64(56, r.ctol[0]);
  w.f64(64, r.ctol[1]);
  w.i32(72, static_cast<std::int32_t>(r.ents.size()));
  w.ref(76);
  for (const CrvEnt& e : r.ents) {
    std::size_t at = w.b.size();
    w.b.resize(at + 32);
    w.i32(at, e.id);
    w.u8(at + 4, e.cont);
  }
  return w.done();
}

Bytes idlist(std::int32_t type, const std::vector<std::int32_t>& ids, std::int32_t idcset) {
  W w(type == 1410 ? 40 : 32, kHead);
  w.i32(0, type);
  w.i32(4, static_cast<std::int32_t>(ids.size()));
  if (type == 1410) w.i32(12, idcset);
  w.ints(8, ids);
  return w.done();
}

Bytes tgt(std::int32_t idrgn, std::int32_t idpath) {
  W w(32, kHead);
  w.i32(0, 1630);
  w.i32(4, idrgn);
  w.i32(8, idpath);
  return w.done();
}

Bytes toplop(std::int32_t ids, std::int32_t bno) {
  W w(8, 0);
  w.i32(0, ids);
  w.i32(4, bno);
  return w.done();
}

Bytes topbnd(const std::array<std::int32_t, 10>& v) {
  W w(40, 0);
  for (int i = 0; i < 10; ++i) w.i32(4 * i, v[i]);
  return w.done();
}

Bytes topvtx(std::int32_t bno, std::uint8_t seflg) {
  W w(8, 0);
  w.i32(0, bno);
  w.u8(4, seflg);
  return w.done();
}

namespace {

W TlsysW(const TlSys& r, std::int32_t base) {
  W w(56, base);
  w.i32(0, r.toolid);
  const std::vector<std::int32_t>* lists[4] = {&r.tlup, &r.hld, &r.atc, &r.qul};
  for (int k = 0; k < 4; ++k) {
    w.i32(24 + 8 * k, static_cast<std::int32_t>(lists[k]->size()));
    // A list with count 0 takes no room; its slot stays 0.
    if (!lists[k]->empty()) w.ints(28 + 8 * k, *lists[k]);
  }
  return w;
}

}  // namespace

Bytes tlsys(const TlSys& r, std::int32_t base) {
  W w = TlsysW(r, base);
  // Embedded in a path, its spare goes behind the whole path.
  return base == kHead ? w.done() : w.b;
}

Bytes path(const Path& r) {
  W w(192, kHead);
  w.i32(0, r.type);
  w.box(8, r.box);
  w.i32(56, r.numpath);
  w.i32(60, r.numlevel);
  w.u8(64, r.interfere);
  w.u8(65, r.tvtyp);
  w.u8(66, r.tlpos);
  w.v3(80, r.tlaxis);
  w.f64(104, r.cuttol);
  w.f64(112, r.thick);
  w.f64(120, r.tllng);
  w.f64(128, r.linpch[0]);
  w.f64(136, r.linpch[1]);
  w.f64(144, r.arcoch);
  w.i32(152, r.pathtype);
  w.i32(156, r.areano);
  if (r.tls != nullptr) {
    w.ref(4);
    W t = TlsysW(*r.tls, w.base + static_cast<std::int32_t>(w.b.size()));
    w.put_bytes(t.b);
    w.spare += t.spare;
  }
  if (r.levels != nullptr) {
    w.ref(76);
    std::size_t first = w.b.size();
    for (const Level& l : *r.levels) {
      std::size_t at = w.b.size();
      w.b.resize(at + 32);
      w.i32(at, l.cntno);
      w.i32(at + 4, static_cast<std::int32_t>(l.ids.size()));
    }
    for (std::size_t i = 0; i < r.levels->size(); ++i) {
      w.ints(first + 32 * i + 8, (*r.levels)[i].ids);
    }
  }
  return w.done();
}

Bytes eltpath(const EltPath& r) {
  const bool five = r.type == 1130;
  W w(five ? 168 : 160, kHead);
  w.i32(0, r.type);
  w.i32(4, r.numclp);
  w.box(8, r.box);
  w.u8(56, r.interfere);
  w.u8(57, r.fhosei);
  w.u8(58, r.pathtype);
  for (int i = 0; i < 4; ++i) w.u8(59 + i, r.pthflg[i]);
  w.u8(63, r.pathtype2);
  w.u8(64, r.prsconnect);
  w.i32(72, r.reladr);
  w.f64(80, r.offset);
  w.v3(88, r.arcnrm);
  w.f64(112, r.pthval);
  w.i32(five ? 128 : 120, r.color);
  w.i32(five ? 132 : 124, r.pathno);
  if (r.withPts) {
    w.ref(76);
    for (const PPt& p : r.pts) {
      w.put_i32(p.atr1);
      w.put_i32(p.atr2);
      w.put_v3(p.pnt);
      if (five) w.put_v3(p.tdir);
    }
  }
  return w.done();
}

Bytes tool(const Tool& r) {
  W w(112, kHead);
  w.i32(0, 1200);
  w.u8(4, r.tltyp);
  w.u8(5, r.chip);
  w.f64(8, r.diamet);
  w.f64(16, r.tllng1);
  w.f64(24, r.tllng2);
  w.f64(32, r.angle);
  w.f64(40, r.toprad);
  w.f64(48, r.topdia);
  w.f64(56, r.chip1);
  w.f64(64, r.chip2);
  return w.done();
}

Bytes hld(const Hld& r) {
  W w(168, kHead);
  w.i32(0, 1300);
  w.u8(4, r.hdtyp);
  w.u8(5, r.hdgeom);
  w.v3(8, r.bpos);
  w.v3(32, r.xvec);
  w.v3(56, r.yvec);
  w.v3(80, r.zvec);
  w.f64(104, r.xlng);
  w.f64(112, r.ylng);
  w.f64(120, r.zlng);
  return w.done();
}

Bytes mtx(std::int32_t nrow, std::int32_t ncol, const std::vector<double>& m,
          const std::array<std::uint8_t, 208>& carry16) {
  W w(264, kHead);
  w.i32(0, 1710);
  w.i32(4, nrow);
  w.i32(8, ncol);
  for (int i = 0; i < 208; ++i) w.u8(16 + i, carry16[i]);
  w.doubles(12, m);
  return w.done();
}

Bytes bstr(std::int32_t carry4, const Bytes& s) {
  W w(40, kHead);
  w.i32(0, 1720);
  w.i32(4, carry4);
  w.i32(8, static_cast<std::int32_t>(s.size()));
  w.ref(12);
  w.put_bytes(s);
  return w.done();
}

Bytes ustr(const Bytes& s) {
  W w(32, kHead);
  w.i32(0, 3100);
  w.i32(4, static_cast<std::int32_t>(s.size()));
  w.ref(8);
  w.put_bytes(s);
  return w.done();
}

}  // namespace entenc
