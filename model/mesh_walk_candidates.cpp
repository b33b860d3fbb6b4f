// Candidate edges of a walk across the mesh grid: the faces at the current
// point (inside a face, on an edge, on a diagonal or on a vertex) and the
// edges through which a segment can leave each, leaving out the faces on
// the side the walk came from.
#include <cstring>

#include "base/bdg.h"
#include "model/mesh_walk_internal.h"
#include "model/nsglb.h"

using namespace mwk;

namespace {

// One entry: face, edge and its corners from start to end, the cell's
// corners.
void Fill(NSglbfFcEdg* e, std::int32_t fac, std::int32_t edg, std::int32_t s, std::int32_t t,
          int typ, int out, int dgn, int facpos, int basedg, const NSglbfMshDat& d) {
  e->facno = fac;
  e->edgno = edg;
  e->svtx = s;
  e->evtx = t;
  e->edgtyp = static_cast<std::uint8_t>(typ);
  e->outflg = static_cast<std::uint8_t>(out);
  e->dgnflg = static_cast<std::uint8_t>(dgn);
  e->facpos = static_cast<std::uint8_t>(facpos);
  e->basedg = static_cast<std::uint8_t>(basedg);
  e->llvtx = d.llvtx;
  e->ulvtx = d.ulvtx;
  e->lrvtx = d.lrvtx;
  e->urvtx = d.urvtx;
}

void Clear(NSglbfFcEdg* ent, int n) { std::memset(ent, 0, sizeof(NSglbfFcEdg) * static_cast<std::size_t>(n)); }

void SnpStat(bool snap, int st) {
  if (snap) BdgSnpVal("stat =", "%d", st);
}

}  // namespace

int NSglbEInqFcEg(int facno, const NSglbfMshWrk* msh, NSglbfFcEdg* ent) {
  BDG_TRACE(77785, "NSglbEInqFcEg");
  Clear(ent, 3);
  NSglbfMshDat d;
  if (facno < 1 || NSglbEGetMhDt(static_cast<std::uint32_t>((facno + 1) / 2), 0, 0, msh, &d) != 0) {
    SnpStat(bdg_trc.snapping(), -4);
    return -4;
  }
  if (facno % 2 == 1) {
    Fill(&ent[0], facno, d.mshno, d.llvtx, d.urvtx, 3, 0, 0, 1, 0, d);
    Fill(&ent[1], facno, d.uuedg, d.urvtx, d.ulvtx, 1, d.uuout, 0, 1, 0, d);
    Fill(&ent[2], facno, d.vledg, d.ulvtx, d.llvtx, 2, d.vlout, 0, 1, 0, d);
  } else {
    Fill(&ent[0], facno, d.uledg, d.llvtx, d.lrvtx, 1, d.ulout, 0, 2, 0, d);
    Fill(&ent[1], facno, d.vredg, d.lrvtx, d.urvtx, 2, d.vrout, 0, 2, 0, d);
    Fill(&ent[2], facno, d.mshno, d.urvtx, d.llvtx, 3, 0, 0, 2, 0, d);
  }
  SnpStat(bdg_trc.snapping(), 0);
  return 0;
}

int NSglbEInqMhEg(int ptyp, int pid, int ctyp, int cedg, const NSglbfMshWrk* msh,
                  NSglbfFcEdg* ent) {
  BDG_TRACE(77786, "NSglbEInqMhEg");
  const bool snap = bdg_trc.snapping();
  Clear(ent, 4);
  if (ctyp != 2 && ctyp != 3) {
    SnpStat(snap, -1);
    return -1;
  }
  const bool uedge = ctyp == 2;
  std::int32_t fa = 0, ma = 0, fb = 0, mb = 0;
  NSglbfMshDat A{}, B{};
  const std::uint32_t e = static_cast<std::uint32_t>(cedg);
  const int st = uedge ? NSglbEInqUeFc(msh, e, &fa, &ma, &A, &fb, &mb, &B)
                       : NSglbEInqVeFc(msh, e, &fa, &ma, &A, &fb, &mb, &B);
  if (snap) {
    BdgSnpLinF(uedge ? "U境界  下側フェイス:%d 上側フェイス:%d" : "V境界  左側フェイス:%d 右側フェイス:%d", fa, fb);
  }
  if (st != 0 || cedg < 1) {
    SnpStat(snap, -2);
    return -2;
  }
  // Side the walk came from: 1 A, 2 B, 0 neither, -1 not next to the edge.
  int from = -1;
  const bool hasA = ma != 0, hasB = mb != 0;
  const auto endCorner = [&](int v) {
    const NSglbfMshDat& c = hasA ? A : B;
    if (uedge) return hasA ? (v == c.ulvtx || v == c.urvtx) : (v == c.llvtx || v == c.lrvtx);
    return hasA ? (v == c.lrvtx || v == c.urvtx) : (v == c.llvtx || v == c.ulvtx);
  };
  switch (ptyp) {
    case 0:
      from = 0;
      break;
    case 1:
      from = hasA && pid == fa ? 1 : hasB && pid == fb ? 2 : -1;
      break;
    case 2:
      from = hasA && pid == A.uledg ? 1
             : hasB && pid == B.uuedg ? 2
             : (hasA && pid == A.uuedg) || (hasB && pid == B.uledg) ? 0
                                                                   : -1;
      break;
    case 3:
      from = hasA && pid == A.vledg ? 1
             : hasB && pid == B.vredg ? 2
             : (hasA && pid == A.vredg) || (hasB && pid == B.vledg) ? 0
                                                                   : -1;
      break;
    case 4:
      from = hasA && pid == ma ? 1 : hasB && pid == mb ? 2 : -1;
      break;
    case 5:
      from = hasA && pid == A.llvtx ? 1 : hasB && pid == B.urvtx ? 2 : endCorner(pid) ? 0 : -1;
      break;
    default:
      break;
  }
  if (from < 0) {
    SnpStat(snap, -3);
    return -3;
  }
  if (from != 1 && hasA) {
    const std::uint8_t cod = FacCode(msh, fa);
    const int pos = uedge ? 1 : 2;
    if (uedge) {
      Fill(&ent[0], fa, A.vledg, A.ulvtx, A.llvtx, 2, A.vlout, cod, pos, 2, A);
      Fill(&ent[1], fa, A.mshno, A.llvtx, A.urvtx, 3, 0, cod, pos, 2, A);
    } else {
      Fill(&ent[0], fa, A.mshno, A.urvtx, A.llvtx, 3, 0, cod, pos, 2, A);
      Fill(&ent[1], fa, A.uledg, A.llvtx, A.lrvtx, 1, A.ulout, cod, pos, 2, A);
    }
  }
  if (from != 2 && hasB) {
    const std::uint8_t cod = FacCode(msh, fb);
    const int pos = uedge ? 2 : 1;
    const int base = uedge ? 1 : 3;
    if (uedge) {
      Fill(&ent[2], fb, B.vredg, B.lrvtx, B.urvtx, 2, B.vrout, cod, pos, base, B);
      Fill(&ent[3], fb, B.mshno, B.urvtx, B.llvtx, 3, 0, cod, pos, base, B);
    } else {
      Fill(&ent[2], fb, B.mshno, B.llvtx, B.urvtx, 3, 0, cod, pos, base, B);
      Fill(&ent[3], fb, B.uuedg, B.urvtx, B.ulvtx, 1, B.uuout, cod, pos, base, B);
    }
  }
  SnpStat(snap, 0);
  return 0;
}

int NSglbEInqDvEg(int ptyp, int pid, int m, const NSglbfMshWrk* msh, NSglbfFcEdg* ent) {
  BDG_TRACE(77784, "NSglbEInqDvEg");
  const bool snap = bdg_trc.snapping();
  Clear(ent, 4);
  NSglbfMshDat d;
  if (m < 1 || NSglbEGetMhDt(static_cast<std::uint32_t>(m), 0, 0, msh, &d) != 0) {
    SnpStat(snap, -4);
    return -4;
  }
  if (snap) {
    BdgSnpLinF("前点タイプ:%d 前点ID:%d 境界ID:%d 上フェイス:%d 下フェイス:%d", ptyp, pid, m, d.upfac, d.lofac);
  }
  // 1 came from the upper face, 2 from the lower, 0 neither, -1 not next.
  int from = -1;
  switch (ptyp) {
    case 0:
      from = 0;
      break;
    case 1:
      from = pid == d.upfac ? 1 : pid == d.lofac ? 2 : -1;
      break;
    case 2:
      from = pid == d.uuedg ? 1 : pid == d.uledg ? 2 : -1;
      break;
    case 3:
      from = pid == d.vledg ? 1 : pid == d.vredg ? 2 : -1;
      break;
    case 5:
      from = pid == d.ulvtx ? 1 : pid == d.lrvtx ? 2 : pid == d.llvtx || pid == d.urvtx ? 0 : -1;
      break;
    default:
      break;
  }
  if (from < 0) {
    SnpStat(snap, -5);
    return -5;
  }
  if (from != 1) {
    Fill(&ent[0], d.upfac, d.uuedg, d.urvtx, d.ulvtx, 1, d.uuout, d.upcod, 1, 1, d);
    Fill(&ent[1], d.upfac, d.vledg, d.ulvtx, d.llvtx, 2, d.vlout, d.upcod, 1, 1, d);
  }
  if (from != 2) {
    Fill(&ent[2], d.lofac, d.uledg, d.llvtx, d.lrvtx, 1, d.ulout, d.locod, 2, 3, d);
    Fill(&ent[3], d.lofac, d.vredg, d.lrvtx, d.urvtx, 2, d.vrout, d.locod, 2, 3, d);
  }
  SnpStat(snap, 0);
  return 0;
}

int NSglbEInqVtEg(int ptyp, int pid, int k, const NSglbfMshWrk* msh, NSglbfFcEdg* ent,
                  std::int32_t* edgA) {
  BDG_TRACE(77790, "NSglbEInqVtEg");
  const bool snap = bdg_trc.snapping();
  Clear(ent, 6);
  for (int a = 0; a < 6; ++a) edgA[a] = 0;
  std::int32_t fac[6], cel[4];
  NSglbfMshDat c[4];
  if (snap) {
    BdgSnpVal("enttyp =", "%d", ptyp);
    BdgSnpVal("entid =", "%d", pid);
    BdgSnpVal("vtxid =", "%d", k);
  }
  if (k < 1 || NSglbEInqVtFc(msh, static_cast<std::uint32_t>(k), fac, cel, c) != 0) {
    SnpStat(snap, -4);
    return -4;
  }
  if (snap) {
    BdgSnpLinF("抽出メッシュ 左下=%d 左上=%d 右上=%d 右下=%d", cel[0], cel[1], cel[2], cel[3]);
    BdgSnpLinF("候補フェイス 左下=%d 左中=%d 左上=%d 右上=%d 右中=%d 右下=%d", fac[0], fac[1], fac[2],
               fac[3], fac[4], fac[5]);
  }
  const NSglbfMshDat &LL = c[0], &UL = c[1], &UR = c[2], &LR = c[3];
  // The edges at the vertex: V below, lower-left diagonal, U left, V
  // above, upper-right diagonal, U right.
  const VtxEdg ve = VtxEdges(cel, c);
  const std::int32_t vb = ve.vb, ul = ve.ul, va = ve.va, ur = ve.ur;
  const std::int32_t vertexBelow = vb != 0 ? k - (msh->unum + 1) : 0;
  const std::int32_t vertexAbove = va != 0 ? k + (msh->unum + 1) : 0;
  const std::int32_t vertexLeft = ul != 0 ? k - 1 : 0;
  const std::int32_t vertexRight = ur != 0 ? k + 1 : 0;
  // Excluded faces as a bit set over f1..f6 (bit j - 1); -1 not next.
  int excl = -1;
  const auto is = [](std::int32_t id, std::int32_t want) { return want != 0 && id == want; };
  switch (ptyp) {
    case 0:
      excl = 0;
      break;
    case 1:
      for (int j = 0; j < 6; ++j) {
        if (is(pid, fac[j])) excl = 1 << j;
      }
      break;
    case 2:
      excl = is(pid, LL.uledg) ? 0b000001 : is(pid, ul) ? 0b000110 : is(pid, UR.uuedg) ? 0b001000
             : is(pid, ur) ? 0b110000 : -1;
      break;
    case 3:
      excl = is(pid, vb) ? 0b100001 : is(pid, LL.vledg) ? 0b000010 : is(pid, va) ? 0b001100
             : is(pid, UR.vredg) ? 0b010000 : -1;
      break;
    case 4:
      excl = is(pid, cel[0]) ? 0b000011 : is(pid, cel[1]) ? 0b000100 : is(pid, cel[2]) ? 0b011000
             : is(pid, cel[3]) ? 0b100000 : -1;
      break;
    case 5:
      excl = is(pid, vertexBelow) ? 0b100001 : is(pid, LL.llvtx) ? 0b000011
             : is(pid, vertexLeft) ? 0b000110 : is(pid, vertexAbove) ? 0b001100
             : is(pid, UR.urvtx) ? 0b011000 : is(pid, vertexRight) ? 0b110000 : -1;
      break;
    default:
      break;
  }
  if (snap) {
    BdgSnpVal("facflg1 =", "%d", excl);
    BdgSnpVal("facflg2 =", "%d", excl);
  }
  if (excl < 0) {
    SnpStat(snap, -5);
    return -5;
  }
  const std::int32_t edges[6] = {vb, cel[0], ul, va, cel[2], ur};
  const auto fill = [&](int mask) {
    int n = 0;
    for (int j = 0; j < 6; ++j) {
      if (fac[j] == 0 || (mask & (1 << j)) != 0) continue;
      const std::uint8_t cod = FacCode(msh, fac[j]);
      NSglbfFcEdg* e = &ent[j];
      switch (j) {
        case 0: Fill(e, fac[j], LL.uledg, LL.lrvtx, LL.llvtx, 1, LL.ulout, cod, 2, 3, LL); break;
        case 1: Fill(e, fac[j], LL.vledg, LL.llvtx, LL.ulvtx, 2, LL.vlout, cod, 1, 1, LL); break;
        case 2: Fill(e, fac[j], UL.mshno, UL.llvtx, UL.urvtx, 3, 0, cod, 2, cod == 1 ? 2 : 1, UL); break;
        case 3: Fill(e, fac[j], UR.uuedg, UR.ulvtx, UR.urvtx, 1, UR.uuout, cod, 1, 1, UR); break;
        case 4: Fill(e, fac[j], UR.vredg, UR.urvtx, UR.lrvtx, 2, UR.vrout, cod, 2, 3, UR); break;
        default: Fill(e, fac[j], LR.mshno, LR.urvtx, LR.llvtx, 3, 0, cod, 1, cod == 1 ? 3 : 2, LR); break;
      }
      edgA[j] = edges[j];
      edgA[(j + 1) % 6] = edges[(j + 1) % 6];
      ++n;
    }
    return n;
  };
  if (fill(excl) == 0) fill(0);
  SnpStat(snap, 0);
  return 0;
}
