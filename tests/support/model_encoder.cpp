// Independent writer of the stored model forms (see model_encoder.h).
#include "tests/support/model_encoder.h"

#include <cstring>

namespace mdlenc {
namespace {

struct W {
  Bytes* b;
  std::size_t base;
  void i32(std::size_t off, std::int32_t v) const {
    for (int k = 0; k < 4; ++k) (*b)[base + off + k] = static_cast<std::uint8_t>((static_cast<std::uint32_t>(v) >> (8 * k)) & 0xff);
  }
  void u8(std::size_t off, std::uint8_t v) const { (*b)[base + off] = v; }
  void f64(std::size_t off, double v) const {
    std::uint64_t u;
    std::memcpy(&u, &v, 8);
    for (int k = 0; k < 8; ++k) (*b)[base + off + k] = static_cast<std::uint8_t>((u >> (8 * k)) & 0xff);
  }
  void v3(std::size_t off, const V3& v) const {
    for (int k = 0; k < 3; ++k) f64(off + 8 * k, v[k]);
  }
};

std::int32_t I(std::size_t v) { return static_cast<std::int32_t>(v); }

}  // namespace

Bytes mdl(const Mdl& m) {
  const std::size_t nu = m.lists ? m.u.size() : 0, nv = m.lists ? m.v.size() : 0;
  const std::size_t ou = 128, ov = ou + 8 * nu, of = ov + 8 * nv;
  const std::size_t ox = of + 16 * m.fac.size(), ob = ox + 48 * m.vtx.size();
  const std::size_t ot = ob + 80 * m.bpt.size(), ol = ot + 16 * m.trc.size();
  const std::size_t end = ol + 16 * m.bln.size();
  Bytes b(end, 0);
  W w{&b, 0};
  const std::int32_t head[9] = {m.type, m.entid, m.unum, m.vnum, I(m.fac.size()),
                                I(m.vtx.size()), I(m.bpt.size()), I(m.trc.size()),
                                I(m.bln.size())};
  for (int k = 0; k < 9; ++k) w.i32(4 * k, head[k]);
  w.i32(36, m.lists ? I(ou) : 0);
  w.i32(40, m.lists ? I(ov) : 0);
  w.i32(44, I(of));
  w.i32(48, I(ox));
  w.i32(52, I(ob));
  w.i32(56, I(ot));
  w.i32(60, I(ol));
  for (int k = 0; k < 6; ++k) w.f64(64 + 8 * k, m.box[k]);
  w.i32(112, m.lsrfid);
  w.i32(116, m.rsrfid);
  w.i32(120, m.svxid);
  w.i32(124, m.evxid);
  for (std::size_t i = 0; i < nu; ++i) w.f64(ou + 8 * i, m.u[i]);
  for (std::size_t i = 0; i < nv; ++i) w.f64(ov + 8 * i, m.v[i]);
  for (std::size_t i = 0; i < m.fac.size(); ++i) {
    W r{&b, of + 16 * i};
    const Fac& f = m.fac[i];
    r.u8(0, f.valid);
    r.u8(1, f.tiny);
    r.u8(2, f.b2);
    r.u8(3, f.b3);
    r.i32(4, f.v1);
    r.i32(8, f.v2);
    r.i32(12, f.v3);
  }
  for (std::size_t i = 0; i < m.vtx.size(); ++i) {
    W r{&b, ox + 48 * i};
    r.v3(0, m.vtx[i].p);
    r.v3(24, m.vtx[i].n);
  }
  for (std::size_t i = 0; i < m.bpt.size(); ++i) {
    W r{&b, ob + 80 * i};
    const Bpt& p = m.bpt[i];
    r.i32(0, p.bndid);
    r.i32(4, p.vtxid);
    r.u8(8, p.b8);
    r.u8(9, p.seflg);
    r.u8(10, p.orgflg);
    r.u8(11, p.outflg);
    r.i32(12, p.w12);
    r.i32(16, p.seno);
    r.i32(20, p.bptno);
    r.v3(24, p.xyz);
    r.v3(48, p.nrm);
    r.f64(72, p.prm);
  }
  auto rec4 = [&b](std::size_t at, const std::vector<Rec4>& v) {
    for (std::size_t i = 0; i < v.size(); ++i) {
      W r{&b, at + 16 * i};
      r.i32(0, v[i].a);
      r.i32(4, v[i].w4);
      r.i32(8, v[i].b);
      r.i32(12, v[i].c);
    }
  };
  rec4(ot, m.trc);
  rec4(ol, m.bln);
  return b;
}

Bytes ply(const Ply& p) {
  const std::size_t n = p.pts.size();
  Bytes b(88 + 184 * n, 0);
  W w{&b, 0};
  w.i32(0, I(n));
  w.i32(4, p.rsv4);
  w.i32(8, p.revflg);
  w.u8(12, p.rsv12);
  w.u8(13, p.rsv13);
  w.i32(16, n > 0 ? 88 : 0);
  w.i32(20, p.bndid);
  w.i32(24, p.svtxid);
  w.i32(28, p.evtxid);
  w.i32(32, p.lsfid);
  w.i32(36, p.rsfid);
  w.v3(40, p.boxmin);
  w.v3(64, p.boxmax);
  for (std::size_t i = 0; i < n; ++i) {
    W r{&b, 88 + 184 * i};
    const Pnt& q = p.pts[i];
    r.i32(0, i > 0 ? I(88 + 184 * (i - 1)) : 0);
    r.i32(4, i + 1 < n ? I(88 + 184 * (i + 1)) : 0);
    r.v3(8, q.pnt);
    r.v3(32, q.tan);
    r.f64(56, q.prm);
    r.i32(64, q.lsflg);
    r.i32(68, q.rsflg);
    r.i32(72, q.lnrmflg);
    r.i32(76, q.rnrmflg);
    r.v3(80, q.lsnrm);
    r.v3(104, q.rsnrm);
    r.f64(128, q.lsprm[0]);
    r.f64(136, q.lsprm[1]);
    r.f64(144, q.rsprm[0]);
    r.f64(152, q.rsprm[1]);
    r.i32(160, q.addflg);
    r.i32(164, q.calflg);
    r.i32(168, q.shtflg);
    r.i32(172, q.zflg);
    r.i32(176, q.vecflg);
    r.u8(180, q.secflg);
  }
  return b;
}

Bytes ph2(const Ph2& p) {
  const std::size_t np = p.pch.size();
  std::size_t nout = 0;
  for (const Pch& c : p.pch) nout += c.out.size();
  Bytes b(56 + 160 * np + 16 * nout, 0);
  W w{&b, 0};
  w.i32(0, I(np));
  w.i32(4, np > 0 ? 56 : 0);
  for (int k = 0; k < 6; ++k) w.f64(8 + 8 * k, p.box[k]);
  std::size_t at = 56 + 160 * np;
  for (std::size_t i = 0; i < np; ++i) {
    W r{&b, 56 + 160 * i};
    const Pch& c = p.pch[i];
    r.i32(0, c.setflg);
    r.v3(8, c.nrm);
    r.f64(32, c.plncos);
    r.f64(40, c.plnsin);
    r.f64(48, c.plnd);
    r.v3(56, c.p1);
    r.v3(80, c.p2);
    r.v3(104, c.p3);
    r.i32(128, I(c.out.size()));
    r.i32(132, c.out.empty() ? 0 : I(at));
    r.i32(144, c.facno);
    r.i32(148, c.ptype);
    for (const auto& st : c.out) {
      W o{&b, at};
      o.f64(0, st[0]);
      o.f64(8, st[1]);
      at += 16;
    }
  }
  return b;
}

}  // namespace mdlenc
