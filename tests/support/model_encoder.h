// Independent byte-level writer of the stored model forms, written from
// their offset tables: the polyhedral model block, the boundary-edge
// polyline and the patch form. Reference slots hold the byte offset of
// what they name inside the block (0 for none); padding and holes are 0.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace mdlenc {

using Bytes = std::vector<std::uint8_t>;
using V3 = std::array<double, 3>;

// ---- Polyhedral model ----
struct Fac {
  std::uint8_t valid, tiny, b2, b3;
  std::int32_t v1, v2, v3;
};
struct Vtx {
  V3 p, n;
};
struct Bpt {
  std::int32_t bndid, vtxid;
  std::uint8_t b8, seflg, orgflg, outflg;
  std::int32_t w12, seno, bptno;
  V3 xyz, nrm;
  double prm;
};
struct Rec4 {  // pass-through (facno, -, spno, epno) and boundary line (bndid, -, sno, eno)
  std::int32_t a, w4, b, c;
};
struct Mdl {
  std::int32_t type = 0, entid = 0, unum = 0, vnum = 0;
  bool lists = false;  // both lists present: u has unum + 1 values, v vnum + 1
  std::vector<double> u, v;
  std::vector<Fac> fac;
  std::vector<Vtx> vtx;
  std::vector<Bpt> bpt;
  std::vector<Rec4> trc, bln;
  std::array<double, 6> box{};
  std::int32_t lsrfid = 0, rsrfid = 0, svxid = 0, evxid = 0;
};
Bytes mdl(const Mdl& m);

// ---- Boundary-edge polyline ----
struct Pnt {
  V3 pnt, tan;
  double prm;
  std::int32_t lsflg, rsflg, lnrmflg, rnrmflg;
  V3 lsnrm, rsnrm;
  std::array<double, 2> lsprm, rsprm;
  std::int32_t addflg, calflg, shtflg, zflg, vecflg;
  std::uint8_t secflg;
};
struct Ply {
  std::int32_t rsv4 = 0, revflg = 0;
  std::uint8_t rsv12 = 0, rsv13 = 0;
  std::int32_t bndid = 0, svtxid = 0, evtxid = 0, lsfid = 0, rsfid = 0;
  V3 boxmin{}, boxmax{};
  std::vector<Pnt> pts;  // npnt is their number
};
Bytes ply(const Ply& p);

// ---- Patch form ----
struct Pch {
  std::int32_t setflg;
  V3 nrm;
  double plncos, plnsin, plnd;
  V3 p1, p2, p3;
  std::int32_t facno, ptype;
  std::vector<std::array<double, 2>> out;  // (s, t); numout is their number
};
struct Ph2 {
  std::array<double, 6> box{};
  std::vector<Pch> pch;
};
Bytes ph2(const Ph2& p);

}  // namespace mdlenc
