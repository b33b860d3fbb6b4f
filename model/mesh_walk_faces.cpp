// Faces along a boundary trace: the faces left and right of a boundary
// running along an edge, the face holding the neighbour of an edge or
// vertex point, whether a touched face counts, and the offset vector that
// keeps a boundary point on the offset mesh.
#include <algorithm>
#include <cstring>

#include "base/bdg.h"
#include "model/mesh_walk_internal.h"
#include "model/nsglb.h"
#include "run/nskvn_run.h"

using namespace mwk;

int NSglbETrFcLR(const NSglbfMshWrk* msh, const NTmpPly* ply, int etyp, int eid, int pa, int pb,
                 std::int32_t* lfac, std::int32_t* rfac) {
  BDG_TRACE(77803, "NSglbETrFcLR");
  const bool snap = bdg_trc.snapping();
  if (snap) BdgSnpLinF("<<フェイス左右判定>> 境界線位相 タイプ:%d ID:%d 境界線点 始点:%d 終点:%d", etyp, eid, pa, pb);
  *lfac = *rfac = 0;
  auto done = [&](int st) {
    if (snap) {
      BdgSnpLinF("<<フェイス左右判定>> 左フェイス:%d 右フェイス:%d", *lfac, *rfac);
      BdgSnpVal("stat =", "%d", st);
    }
    return st;
  };
  if (pa < 1 || pa > ply->npnt || pb < 1 || pb > ply->npnt) return done(-4);
  double d[3];
  zqvt01(3, ply->pntA[pb - 1].xyz, ply->pntA[pa - 1].xyz, d);
  std::int32_t fa = 0, fb = 0, ma = 0, mb = 0;
  NSglbfMshDat A{}, B{};
  double g[3];
  if (etyp == 2 || etyp == 3) {
    const std::uint32_t e = static_cast<std::uint32_t>(eid);
    if (etyp == 2) {
      if (eid < 1 || NSglbEInqUeFc(msh, e, &fa, &ma, &A, &fb, &mb, &B) != 0) return done(-1);
      if (ma != 0) zqvt01(3, VtxPos(msh, A.ulvtx), VtxPos(msh, A.urvtx), g);
      else zqvt01(3, VtxPos(msh, B.llvtx), VtxPos(msh, B.lrvtx), g);
    } else {
      if (eid < 1 || NSglbEInqVeFc(msh, e, &fa, &ma, &A, &fb, &mb, &B) != 0) return done(-2);
      if (ma != 0) zqvt01(3, VtxPos(msh, A.urvtx), VtxPos(msh, A.lrvtx), g);
      else zqvt01(3, VtxPos(msh, B.ulvtx), VtxPos(msh, B.llvtx), g);
    }
    const bool along = zqDot(3, g, d) > 0.0;
    *lfac = along ? fa : fb;
    *rfac = along ? fb : fa;
    return done(0);
  }
  if (etyp == 4) {
    NSglbfMshDat c;
    if (eid < 1 || NSglbEGetMhDt(static_cast<std::uint32_t>(eid), 0, 0, msh, &c) != 0) return done(-3);
    zqvt01(3, VtxPos(msh, c.urvtx), VtxPos(msh, c.llvtx), g);
    const bool along = zqDot(3, g, d) > 0.0;
    *lfac = along ? c.upfac : c.lofac;
    *rfac = along ? c.lofac : c.upfac;
    return done(0);
  }
  return done(-4);
}

int NSglbETrEdgFc(const NSglbfMshWrk* msh, const NTmpPly* ply, int pno, int dir,
                  std::int32_t* fac, std::int32_t* opp, std::int32_t* nno) {
  BDG_TRACE(77801, "NSglbETrEdgFc");
  const bool snap = bdg_trc.snapping();
  *fac = *opp = *nno = 0;
  std::int32_t p = pno, typ, id, ntyp, nid;
  if (NSglbEPlyFBPt(ply, dir, &p, &typ, &id, nno, &ntyp, &nid) != 0) return -1;
  auto done = [&](int st) {
    if (snap) {
      BdgSnpLinF("点存在フェイス:%d 反対フェイス:%d 点番号:%d", *fac, *opp, *nno);
      BdgSnpVal("stat =", "%d", st);
    }
    return st;
  };
  if (ntyp == typ && nid == id) return done(0);
  const auto is = [&](int t, std::int32_t want) { return want != 0 && ntyp == t && nid == want; };
  std::int32_t fa = 0, fb = 0, ma = 0, mb = 0;
  NSglbfMshDat A{}, B{};
  bool inA = false, inB = false;
  if (typ == 2) {
    if (id < 1 || NSglbEInqUeFc(msh, static_cast<std::uint32_t>(id), &fa, &ma, &A, &fb, &mb, &B) != 0) {
      return done(-2);
    }
    inA = ma != 0 && (is(1, fa) || is(3, A.vledg) || is(4, ma) || is(5, A.llvtx));
    inB = mb != 0 && (is(1, fb) || is(3, B.vredg) || is(4, mb) || is(5, B.urvtx));
  } else if (typ == 3) {
    if (id < 1 || NSglbEInqVeFc(msh, static_cast<std::uint32_t>(id), &fa, &ma, &A, &fb, &mb, &B) != 0) {
      return done(-3);
    }
    inA = ma != 0 && (is(1, fa) || is(2, A.uledg) || is(4, ma) || is(5, A.llvtx));
    inB = mb != 0 && (is(1, fb) || is(2, B.uuedg) || is(4, mb) || is(5, B.urvtx));
  } else if (typ == 4) {
    NSglbfMshDat c;
    if (id < 1 || NSglbEGetMhDt(static_cast<std::uint32_t>(id), 0, 0, msh, &c) != 0) return done(-4);
    fa = c.upfac;
    fb = c.lofac;
    inA = is(1, fa) || is(2, c.uuedg) || is(3, c.vledg) || is(5, c.ulvtx);
    inB = is(1, fb) || is(2, c.uledg) || is(3, c.vredg) || is(5, c.lrvtx);
  }
  if (inA) {
    *fac = fa;
    *opp = fb;
  } else if (inB) {
    *fac = fb;
    *opp = fa;
  }
  return done(0);
}

int NSglbETrVtxFc(const NSglbfMshWrk* msh, const NTmpPly* ply, int pno, int dir,
                  std::int32_t* pos, std::int32_t* ringA, std::int32_t* nno) {
  BDG_TRACE(77807, "NSglbETrVtxFc");
  const bool snap = bdg_trc.snapping();
  if (snap) BdgSnpLinF("現在点番号=%d 前後方向=%d", pno, dir);
  *pos = *nno = 0;
  for (int a = 0; a < 12; ++a) ringA[a] = 0;
  std::int32_t p = pno, typ, id, ntyp, nid;
  if (NSglbEPlyFBPt(ply, dir, &p, &typ, &id, nno, &ntyp, &nid) != 0) return -1;
  auto done = [&](int st) {
    if (snap) {
      BdgSnpLinF("前後点要素番号位置=%d 前後点番号=%d", *pos, *nno);
      BdgSnpLinF("位相要素番号 [1]%d [2]%d [3]%d [4]%d [5]%d [6]%d [7]%d [8]%d [9]%d [10]%d [11]%d [12]%d",
                 ringA[0], ringA[1], ringA[2], ringA[3], ringA[4], ringA[5], ringA[6], ringA[7], ringA[8],
                 ringA[9], ringA[10], ringA[11]);
      BdgSnpVal("stat =", "%d", st);
    }
    return st;
  };
  std::int32_t fac[6], cel[4];
  NSglbfMshDat c[4];
  if (id < 1 || NSglbEInqVtFc(msh, static_cast<std::uint32_t>(id), fac, cel, c) != 0) return done(-2);
  const NSglbfMshDat &LL = c[0], &UR = c[2];
  const VtxEdg ve = VtxEdges(cel, c);
  const std::int32_t ring[12] = {ve.vb, fac[0], cel[0], fac[1], ve.ul, fac[2],
                                 ve.va, fac[3], cel[2], fac[4], ve.ur, fac[5]};
  for (int a = 0; a < 12; ++a) ringA[a] = ring[a];
  const std::int32_t cols = msh->unum + 1;
  const auto is = [](std::int32_t got, std::int32_t want) { return want != 0 && got == want; };
  int at = 0;
  switch (ntyp) {
    case 1:
      for (int j = 0; j < 6; ++j) {
        if (is(nid, fac[j])) at = 2 * j + 2;
      }
      break;
    case 2:
      at = is(nid, LL.uledg) ? 2 : is(nid, ringA[4]) ? 5 : is(nid, UR.uuedg) ? 8 : is(nid, ringA[10]) ? 11 : 0;
      break;
    case 3:
      at = is(nid, ringA[0]) ? 1 : is(nid, LL.vledg) ? 4 : is(nid, ringA[6]) ? 7 : is(nid, UR.vredg) ? 10 : 0;
      break;
    case 4:
      at = is(nid, cel[0]) ? 3 : is(nid, cel[1]) ? 6 : is(nid, cel[2]) ? 9 : is(nid, cel[3]) ? 12 : 0;
      break;
    case 5:
      at = ringA[0] != 0 && nid == id - cols ? 1
           : is(nid, LL.llvtx)              ? 3
           : ringA[4] != 0 && nid == id - 1 ? 5
           : ringA[6] != 0 && nid == id + cols ? 7
           : is(nid, UR.urvtx)              ? 9
           : ringA[10] != 0 && nid == id + 1 ? 11
                                             : 0;
      break;
    default:
      break;
  }
  *pos = at;
  return done(at == 0 ? -3 : 0);
}

int NSglbETrTchPt(const NSglbfMshWrk* msh, const NTmpPly* ply, int facno, int cur, int prev,
                  int next, double t, std::int32_t* flg) {
  BDG_TRACE(77806, "NSglbETrTchPt");
  const bool snap = bdg_trc.snapping();
  if (snap) BdgSnpLinF("<<点接触>> フェイス:%d 現在点:%d 前点:%d 後点:%d", facno, cur, prev, next);
  *flg = 0;
  auto done = [&](int st) {
    if (snap) {
      BdgSnpLinF("<<点接触>> 有効領域:%d", *flg);
      BdgSnpVal("stat =", "%d", st);
    }
    return st;
  };
  NSglbfMshDat d;
  if (facno < 1 || NSglbEGetMhDt(static_cast<std::uint32_t>((facno - 1) / 2 + 1), 0, 0, msh, &d) != 0) {
    return done(-1);
  }
  const auto in = [&](int n) { return n >= 1 && n <= ply->npnt; };
  if (!in(cur) || !in(prev) || !in(next)) return done(-3);
  const NTmpPnt& C = ply->pntA[cur - 1];
  const NTmpPnt& P = ply->pntA[prev - 1];
  const NTmpPnt& N = ply->pntA[next - 1];
  const bool upper = facno % 2 == 1;
  const std::uint8_t code = upper ? d.upcod : d.locod;
  if (code == 0) {
    std::int32_t v[3];
    FacCorners(d, upper, v);
    double nF[3], nT[3];
    if (NSglbEGetFcPl(VtxPos(msh, v[0]), VtxPos(msh, v[1]), VtxPos(msh, v[2]), t, nF) != 0) return done(-2);
    NSglbEGetFcPl(P.xyz, C.xyz, N.xyz, t, nT);
    *flg = zqDot(3, nF, nT) <= 0.0 ? 1 : 0;
    return done(0);
  }
  double f[2], n[2];
  zqvt01(2, C.uv, P.uv, f);
  zqvt01(2, N.uv, C.uv, n);
  UnitLen(f, 2);
  UnitLen(n, 2);
  if (snap) {
    Bdgsnp("fvecA =", "%f", f, 2, 2);
    Bdgsnp("nvecA =", "%f", n, 2, 2);
  }
  const double z = n[1] * f[0] - n[0] * f[1];
  if (snap) BdgSnpVal("dir =", "%f", z);
  *flg = z <= 0.0 ? 1 : 0;
  return done(0);
}

int NSglbEPlyNrm(const NSglbfMshWrk* msh, int ofsdir, double ofsval, NTmpPnt* pnt) {
  BDG_TRACE(77793, "NSglbEPlyNrm");
  const bool snap = bdg_trc.snapping();
  auto done = [&](int st) {
    if (snap) BdgSnpVal("stat =", "%d", st);
    return st;
  };
  if (ofsdir < 1 || ofsdir > 3) return done(-2);
  double d = ofsdir == 2 ? -ofsval : ofsval;
  const NSkvnfCalCnd* cal = NSkvnxPrmSet.calCndSP;
  if (ofsdir == 3 && cal != nullptr && cal->rgnInfSP != nullptr && cal->rgnInfSP->cnsFlg != nullptr) {
    d = cal->escVal;
  }
  if (snap) {
    BdgSnpLinF("<<境界線点法線>> オフセット:%f", d);
    BdgSnpLinF("<<境界線点法線>> タイプ:%d ID:%d", pnt->toptyp, pnt->topid);
  }
  const std::int32_t nu = msh->unum;
  const std::int32_t id = pnt->topid;
  std::int32_t v[3] = {0, 0, 0};
  int nv = 0;
  double s = 0.0, w = 0.0;
  int fflg = 0;
  switch (pnt->toptyp) {
    case 1: {
      const std::int32_t m = (id + 1) / 2;
      NSglbfMshDat c;
      if (id < 1 || NSglbEGetMhDt(static_cast<std::uint32_t>(m), 0, 0, msh, &c) != 0) return done(-4);
      FacCorners(c, id % 2 == 1, v);
      nv = 3;
      double a[3], b[3], q[3];
      zqvt01(3, VtxPos(msh, v[1]), VtxPos(msh, v[0]), a);
      zqvt01(3, VtxPos(msh, v[2]), VtxPos(msh, v[0]), b);
      zqvt01(3, pnt->xyz, VtxPos(msh, v[0]), q);
      const double aa = zqDot(3, a, a), bb = zqDot(3, b, b), ab = zqDot(3, a, b);
      const double qa = zqDot(3, q, a), qb = zqDot(3, q, b);
      const double D = aa * bb - ab * ab;
      s = (qa * bb - qb * ab) / D;
      w = (qb * aa - qa * ab) / D;
      if (s < 0.0) w = qb / bb;
      if (w < 0.0) s = qa / aa;
      s = std::clamp(s, 0.0, 1.0);
      w = std::clamp(w, 0.0, 1.0);
      if (s + w > 1.0) {
        s -= (s + w - 1.0) / 2.0;
        w = 1.0 - s;
        fflg = 2;
      }
      break;
    }
    case 2:
      v[0] = id + (id - 1) / nu;
      v[1] = v[0] + 1;
      nv = 2;
      break;
    case 3:
      v[0] = id;
      v[1] = id + nu + 1;
      nv = 2;
      break;
    case 4:
      v[0] = id + (id - 1) / nu;
      v[1] = v[0] + nu + 2;
      nv = 2;
      break;
    case 5:
      if (id < 1 || id > msh->vtxnum) return done(-4);
      std::memcpy(pnt->nrm, VtxNrm(msh, id), sizeof(pnt->nrm));
      if (snap) BdgSnpLinF("<<境界線点法線>> 法線ベクトル[%10.6f %10.6f %10.6f]", pnt->nrm[0], pnt->nrm[1], pnt->nrm[2]);
      return done(0);
    default:
      return done(-4);
  }
  for (int k = 0; k < nv; ++k) {
    if (v[k] < 1 || v[k] > msh->vtxnum) return done(-4);
  }
  if (nv == 2) {
    const double L = zqDist3(VtxPos(msh, v[0]), VtxPos(msh, v[1]));
    s = L > 0.0 ? zqDist3(pnt->xyz, VtxPos(msh, v[0])) / L : 0.0;
    w = 0.0;
  }
  if (snap) {
    BdgSnpVal("pnt1no", "%d", v[0]);
    BdgSnpVal("pnt2no", "%d", v[1]);
    BdgSnpVal("pnt3no", "%d", v[2]);
    BdgSnpVal("uprm", "%f", s);
    BdgSnpVal("vprm", "%f", w);
    BdgSnpVal("fflg", "%d", fflg);
  }
  // R = Q1 + s (Q2 - Q1) + w (Q3 - Q1) with Qi = Pi + d Ni; the vector is
  // (R - point) / d. Without an offset (d = 0) its limit is taken: the
  // corner normals interpolated at the same weights.
  const double wt[3] = {1.0 - s - w, s, w};
  double R[3] = {0.0, 0.0, 0.0}, N[3] = {0.0, 0.0, 0.0};
  for (int k = 0; k < nv; ++k) {
    const double* P = VtxPos(msh, v[k]);
    const double* Nk = VtxNrm(msh, v[k]);
    for (int i = 0; i < 3; ++i) {
      R[i] += wt[k] * (P[i] + d * Nk[i]);
      N[i] += wt[k] * Nk[i];
    }
  }
  if (std::fabs(d) < 1.0e-12) {
    std::memcpy(pnt->nrm, N, sizeof(pnt->nrm));
  } else {
    for (int i = 0; i < 3; ++i) pnt->nrm[i] = (R[i] - pnt->xyz[i]) / d;
  }
  if (snap) {
    Bdgsnp("tpntA", "%f", R, 3, 3);
    Bdgsnp("nrmA", "%f", pnt->nrm, 3, 3);
    BdgSnpLinF("<<境界線点法線>> 法線ベクトル[%10.6f %10.6f %10.6f]", pnt->nrm[0], pnt->nrm[1], pnt->nrm[2]);
  }
  return done(0);
}
