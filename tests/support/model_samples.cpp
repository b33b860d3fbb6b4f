// Sample model forms for the tests (see model_samples.h).
#include "tests/support/model_samples.h"

#include <cstring>

#include "model/stored_forms_internal.h"

namespace mdlsmp {
namespace {

// Distinct, exactly representable values.
struct Gen {
  double next = 0;
  double d() { return next += 0.375; }
  mdlenc::V3 v3() { return {d(), d(), d()}; }
  std::int32_t i(std::int32_t lo, std::int32_t span) {
    next += 1;
    return lo + static_cast<std::int32_t>(next) % span;
  }
};

void Put3(double* to, const mdlenc::V3& v) { std::memcpy(to, v.data(), sizeof(double) * 3); }

}  // namespace

mdlenc::Mdl Mesh(bool lists, std::int32_t unum, std::int32_t vnum, std::int32_t nbpt,
                 std::int32_t ntrc, std::int32_t nbln, int seed) {
  Gen g{seed * 1000.0};
  mdlenc::Mdl m;
  m.type = 1;
  m.entid = 0x01000000 + 13;
  m.unum = unum;
  m.vnum = vnum;
  m.lists = lists;
  if (lists) {
    for (std::int32_t i = 0; i <= unum; ++i) m.u.push_back(g.d());
    for (std::int32_t i = 0; i <= vnum; ++i) m.v.push_back(g.d());
  }
  const std::int32_t nv = (unum + 1) * (vnum + 1);
  for (std::int32_t i = 0; i < nv; ++i) m.vtx.push_back({g.v3(), g.v3()});
  for (std::int32_t j = 0; j < vnum; ++j) {
    for (std::int32_t i = 0; i < unum; ++i) {
      const std::int32_t a = j * (unum + 1) + i + 1, b = a + 1, c = a + unum + 1, d = c + 1;
      const auto valid = static_cast<std::uint8_t>(1 + (i + j) % 3);
      m.fac.push_back({valid, 0, 7, 0, a, d, c});
      m.fac.push_back({valid, 1, 0, 9, a, b, d});
    }
  }
  for (std::int32_t i = 0; i < nbpt; ++i) {
    m.bpt.push_back({g.i(100, 50), g.i(200, 50), 5, static_cast<std::uint8_t>(i % 3), 1,
                     static_cast<std::uint8_t>(i % 5), 0x12345600, g.i(1, nbpt), i + 1, g.v3(),
                     g.v3(), g.d()});
  }
  for (std::int32_t i = 0; i < ntrc; ++i) m.trc.push_back({i + 1, 77, i + 1, i + 2});
  for (std::int32_t i = 0; i < nbln; ++i) m.bln.push_back({g.i(100, 50), 88, i + 1, i + 2});
  m.box = {g.d(), g.d(), g.d(), g.d(), g.d(), g.d()};
  m.lsrfid = 3;
  m.rsrfid = 4;
  m.svxid = 5;
  m.evxid = 6;
  return m;
}

NMdlDat* Make(const mdlenc::Mdl& m) {
  std::vector<NFacDat> fac;
  for (const mdlenc::Fac& f : m.fac) fac.push_back({f.valid, f.tiny, f.b2, f.b3, f.v1, f.v2, f.v3});
  std::vector<NVtxDat> vtx;
  for (const mdlenc::Vtx& v : m.vtx) vtx.push_back({v.p[0], v.p[1], v.p[2], v.n[0], v.n[1], v.n[2]});
  std::vector<NBptDat> bpt;
  for (const mdlenc::Bpt& p : m.bpt) {
    NBptDat b{};
    b.bndid = p.bndid;
    b.vtxid = p.vtxid;
    b.rsv8 = p.b8;
    b.seflg = p.seflg;
    b.orgflg = p.orgflg;
    b.outflg = p.outflg;
    b.rsv12 = p.w12;
    b.seno = p.seno;
    b.bptno = p.bptno;
    Put3(b.xyz, p.xyz);
    Put3(b.nrm, p.nrm);
    b.prm = p.prm;
    bpt.push_back(b);
  }
  std::vector<NTrcDat> trc;
  for (const mdlenc::Rec4& r : m.trc) trc.push_back({r.a, r.w4, r.b, r.c});
  std::vector<NBlnDat> bln;
  for (const mdlenc::Rec4& r : m.bln) bln.push_back({r.a, r.w4, r.b, r.c});
  NMdlDat* out = nullptr;
  if (NSglbNOtDtCre(m.lists ? 1 : 0, m.unum, m.vnum, static_cast<std::int32_t>(fac.size()),
                    static_cast<std::int32_t>(vtx.size()), static_cast<std::int32_t>(bpt.size()),
                    static_cast<std::int32_t>(trc.size()), static_cast<std::int32_t>(bln.size()),
                    m.u.data(), m.v.data(), fac.data(), vtx.data(), bpt.data(), trc.data(),
                    bln.data(), &out) != 0) {
    return nullptr;
  }
  out->type = m.type;
  out->entid = m.entid;
  std::memcpy(out->box, m.box.data(), sizeof out->box);
  out->lsrfid = m.lsrfid;
  out->rsrfid = m.rsrfid;
  out->svxid = m.svxid;
  out->evxid = m.evxid;
  return out;
}

mdlenc::Ply Line(std::int32_t n, int seed) {
  Gen g{seed * 1000.0 + 0.125};
  mdlenc::Ply p;
  p.rsv4 = 0;
  p.revflg = 1;
  p.rsv12 = 0;
  p.rsv13 = 6;
  p.bndid = 0x01000000 + 20;
  p.svtxid = 31;
  p.evtxid = 32;
  p.lsfid = 13;
  p.rsfid = 14;
  p.boxmin = g.v3();
  p.boxmax = g.v3();
  for (std::int32_t i = 0; i < n; ++i) {
    mdlenc::Pnt q{};
    q.pnt = g.v3();
    q.tan = g.v3();
    q.prm = g.d();
    q.lsflg = 1;
    q.rsflg = 2;
    q.lnrmflg = 2;
    q.rnrmflg = 0;
    q.lsnrm = g.v3();
    q.rsnrm = g.v3();
    q.lsprm = {g.d(), g.d()};
    q.rsprm = {g.d(), g.d()};
    q.addflg = i % 2;
    q.calflg = 1;
    q.shtflg = i % 3 == 0;
    q.zflg = 0;
    q.vecflg = i % 4 == 0;
    q.secflg = static_cast<std::uint8_t>(i % 4);
    p.pts.push_back(q);
  }
  return p;
}

mdlenc::Ph2 Patches(const std::vector<std::int32_t>& numout, int seed) {
  Gen g{seed * 1000.0 + 0.25};
  mdlenc::Ph2 p;
  p.box = {g.d(), g.d(), g.d(), g.d(), g.d(), g.d()};
  std::int32_t facno = 1;
  for (std::int32_t no : numout) {
    mdlenc::Pch c{};
    c.setflg = facno % 2;
    c.nrm = g.v3();
    c.plncos = g.d();
    c.plnsin = g.d();
    c.plnd = g.d();
    c.p1 = g.v3();
    c.p2 = g.v3();
    c.p3 = g.v3();
    c.facno = facno++;
    c.ptype = no > 0 ? 2 : 1;
    for (std::int32_t k = 0; k < no; ++k) c.out.push_back({g.d(), g.d()});
    p.pch.push_back(c);
  }
  return p;
}

NatPly::NatPly(const mdlenc::Ply& p) : pts(p.pts.size() + 1) {
  hdr.npnt = static_cast<std::int32_t>(p.pts.size());
  hdr.rsv4 = p.rsv4;
  hdr.revflg = p.revflg;
  hdr.rsv12 = p.rsv12;
  hdr.rsv13 = p.rsv13;
  hdr.plinP = pts.data();
  hdr.bndid = p.bndid;
  hdr.svtxid = p.svtxid;
  hdr.evtxid = p.evtxid;
  hdr.lsfid = p.lsfid;
  hdr.rsfid = p.rsfid;
  Put3(hdr.boxmin, p.boxmin);
  Put3(hdr.boxmax, p.boxmax);
  const std::size_t n = p.pts.size();
  for (std::size_t i = 0; i < n; ++i) {
    const mdlenc::Pnt& q = p.pts[i];
    PLinData& d = pts[i];
    d.prev = i > 0 ? &pts[i - 1] : nullptr;
    d.next = i + 1 < n ? &pts[i + 1] : nullptr;
    Put3(d.pntA, q.pnt);
    Put3(d.tanA, q.tan);
    d.prm = q.prm;
    d.lsflg = q.lsflg;
    d.rsflg = q.rsflg;
    d.lnrmflg = q.lnrmflg;
    d.rnrmflg = q.rnrmflg;
    Put3(d.lsnrmA, q.lsnrm);
    Put3(d.rsnrmA, q.rsnrm);
    std::memcpy(d.lsprm, q.lsprm.data(), sizeof d.lsprm);
    std::memcpy(d.rsprm, q.rsprm.data(), sizeof d.rsprm);
    d.addflg = q.addflg;
    d.calflg = q.calflg;
    d.shtflg = q.shtflg;
    d.zflg = q.zflg;
    d.vecflg = q.vecflg;
    d.secflg = q.secflg;
  }
}

NatPh2::NatPh2(const mdlenc::Ph2& p)
    : pch(p.pch.size()), out(p.pch.size()), boxes(6 * p.pch.size() + 6), pflg(64) {
  hdr.numpatch = static_cast<std::int32_t>(p.pch.size());
  hdr.patchA = pch.data();
  std::memcpy(hdr.box, p.box.data(), sizeof hdr.box);
  for (std::size_t i = 0; i < p.pch.size(); ++i) {
    const mdlenc::Pch& c = p.pch[i];
    HdPatch2& d = pch[i];
    d.setflg = c.setflg;
    Put3(d.nrm, c.nrm);
    d.plncos = c.plncos;
    d.plnsin = c.plnsin;
    d.plnd = c.plnd;
    Put3(d.pnt1, c.p1);
    Put3(d.pnt2, c.p2);
    Put3(d.pnt3, c.p3);
    d.numout = static_cast<std::int32_t>(c.out.size());
    for (const auto& st : c.out) out[i].push_back({st[0], st[1]});
    d.outA = out[i].empty() ? nullptr : out[i].data();
    d.linA = reinterpret_cast<NSglbfPhLin*>(&boxes[6 * i + 6]);  // stands in for lines
    d.boxP = &boxes[6 * i];
    d.facno = c.facno;
    d.ptype = c.ptype;
    d.pflgA = pflg.data();
  }
}

mdlenc::Bytes Packed(const PlyLin* p) {
  std::int32_t size = 0;
  if (NSglbSizPly(p, &size) != 0) return {};
  mdlenc::Bytes b(static_cast<std::size_t>(size), 0xAB);
  return NSglbPckPly(p, b.data()) == 0 ? b : mdlenc::Bytes{};
}

mdlenc::Bytes Packed(const Plyhedron2* p) {
  std::int32_t size = 0;
  if (NSglbSizPh2(p, &size) != 0) return {};
  mdlenc::Bytes b(static_cast<std::size_t>(size), 0xAB);
  return NSglbPckPh2(p, b.data()) == 0 ? b : mdlenc::Bytes{};
}

mdlenc::Bytes Block(const NMdlDat* m) {
  std::int32_t size = 0;
  if (NSglbSizMdl(m, &size) != 0) return {};
  const auto* p = reinterpret_cast<const std::uint8_t*>(m);
  return mdlenc::Bytes(p, p + size);
}

}  // namespace mdlsmp
