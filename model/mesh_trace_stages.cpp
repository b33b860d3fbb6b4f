// Middle stages of the boundary trace of one loop: pole points widened into
// the row of grid vertices they stand for, the crossings of mesh edges put
// in between consecutive points, and the gouges cut out before the loop is
// added to the trace of all loops.
#include <cmath>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "base/bm.h"
#include "model/mesh_trace_internal.h"
#include "model/nsglb.h"

namespace {

// Appends a copy of p. 0; -1 on failure.
int AppendCopy(void* page, NTmpPly* ply, const NTmpPnt& p) {
  return NSglbETmpPyRg(page, p.bndno, p.prm, p.uv, p.xyz, p.nrm, p.seflg, p.orgflg, p.outflg,
                       p.dgnmrk, p.toptyp, p.seno, p.bptno, p.bndid, p.vtxid, p.topid, nullptr,
                       ply) < 0
             ? -1
             : 0;
}

// Grid place (column, row from 1) of a placed point and whether it spans a
// cell in direction dir (1 along u, 2 along v).
struct Place {
  std::int32_t col = 0, row = 0;
  bool span = false;
};
Place PlaceOf(const NSglbfMshWrk* msh, const NTmpPnt& p, int dir) {
  const std::int32_t nU = msh->unum;
  Place pl;
  auto by = [&](std::int32_t id, std::int32_t per) {
    pl.col = (id - 1) % per + 1;
    pl.row = (id - 1) / per + 1;
  };
  switch (p.toptyp) {
    case 1:
      by((p.topid + 1) / 2, nU);
      pl.span = true;
      break;
    case 2:
      by(p.topid, nU);
      pl.span = dir == 1;
      break;
    case 4:
      by(p.topid, nU);
      pl.span = true;
      break;
    case 3:
      by(p.topid, nU + 1);
      pl.span = dir == 2;
      break;
    case 5:
      by(p.topid, nU + 1);
      break;
    default:
      break;
  }
  return pl;
}

}  // namespace

int NSglbEPrjPol(void* page, const NSglbfMshWrk* msh, const NTmpPly* in, NTmpPly* out) {
  BDG_TRACE(BDG_ID_NSglbEPrjPol, "NSglbEPrjPol");
  const bool snap = bdg_trc.snapping();
  out->lopno = in->lopno;
  out->nbnd = in->nbnd;
  const std::int32_t nU = msh->unum, nV = msh->vnum, n = in->npnt;
  for (std::int32_t i = 0; i + 1 < n; ++i) {
    const NTmpPnt p = in->pntA[i];
    if (snap) BdgSnpLinF("<< 縮退点登録 >> タイプ:%d  ID:%d", p.toptyp, p.topid);
    int dir = 0;
    std::int32_t c = 0, r = 0;
    if (p.toptyp == 5) {
      c = (p.topid - 1) % (nU + 1) + 1;
      r = (p.topid - 1) / (nU + 1) + 1;
      if ((msh->us == 1 && c == 1) || (msh->ue == 1 && c == nU + 1)) {
        dir = 2;
      } else if ((msh->vs == 1 && r == 1) || (msh->ve == 1 && r == nV + 1)) {
        dir = 1;
      }
      if (snap) {
        BdgSnpLinF("縮退情報  us:%d ue:%d vs:%d ve:%d  縮退方向:%d  UV[%d,%d]", msh->us, msh->ue,
                   msh->vs, msh->ve, dir, c, r);
      }
    }
    if (dir == 0) {
      if (AppendCopy(page, out, p) != 0) return BdgFail(-4);
      continue;
    }
    const std::int32_t ia = i > 0 ? i - 1 : n - 2, ib = i + 1;
    const Place pa = PlaceOf(msh, in->pntA[ia], dir), pb = PlaceOf(msh, in->pntA[ib], dir);
    if (snap) {
      BdgSnpLinF("前点(%d) タイプ:%d  ID:%d  UV[%d,%d]  メッシュ:%d", ia + 1, in->pntA[ia].toptyp,
                 in->pntA[ia].topid, pa.col, pa.row, pa.span ? 1 : 0);
      BdgSnpLinF("後点(%d) タイプ:%d  ID:%d  UV[%d,%d]  メッシュ:%d", ib + 1, in->pntA[ib].toptyp,
                 in->pntA[ib].topid, pb.col, pb.row, pb.span ? 1 : 0);
    }
    const std::int32_t a = dir == 1 ? pa.col : pa.row, b = dir == 1 ? pb.col : pb.row;
    const std::int32_t own = dir == 1 ? c : r;
    std::int32_t from = own, to = own;
    if (a < b) {
      from = a;
      to = pb.span ? b + 1 : b;
    } else if (a > b) {
      from = pa.span ? a + 1 : a;
      to = b;
    } else if (pb.span && !pa.span) {
      from = a;
      to = b + 1;
    } else if (pa.span && !pb.span) {
      from = a + 1;
      to = b;
    }
    // Widened to the pole vertex's own index, keeping the direction.
    if (from <= to) {
      if (own < from) from = own;
      if (own > to) to = own;
    } else {
      if (own > from) from = own;
      if (own < to) to = own;
    }
    const std::int32_t step = from <= to ? 1 : -1;
    if (snap) {
      BdgSnpLinF("登録 数:%d  始点:%d  終点:%d", std::abs(to - from) + 1, std::min(from, to),
                 std::max(from, to));
    }
    bool first = true;
    for (std::int32_t x = from;; x += step) {
      const std::int32_t col = dir == 1 ? x : c, row = dir == 1 ? r : x;
      const std::int32_t vno = (row - 1) * (nU + 1) + col;
      const double uv[2] = {msh->uprmA[col - 1], msh->vprmA[row - 1]};
      const NVtxDat& v = msh->vtxA[vno - 1];
      if (snap) BdgSnpLinF("登録(%d) ID:%d  UV[%12.8f %12.8f]", x, vno, uv[0], uv[1]);
      if (NSglbETmpPyRg(page, p.bndno, p.prm, uv, &v.x, &v.nx, p.seflg, first ? p.orgflg : 0,
                        p.outflg, p.dgnmrk, 5, p.seno, first ? p.bptno : 0, p.bndid, p.vtxid, vno,
                        nullptr, out) < 0) {
        return BdgFail(-4);
      }
      first = false;
      if (x == to) break;
    }
  }
  if (n > 0) {
    // The closing point closes on the output's first point exactly.
    NTmpPnt last = in->pntA[n - 1];
    if (out->npnt > 0) {
      const NTmpPnt& f = out->pntA[0];
      last.uv[0] = f.uv[0];
      last.uv[1] = f.uv[1];
      for (int k = 0; k < 3; ++k) {
        last.xyz[k] = f.xyz[k];
        last.nrm[k] = f.nrm[k];
      }
      last.toptyp = f.toptyp;
      last.topid = f.topid;
    }
    if (AppendCopy(page, out, last) != 0) return BdgFail(-4);
  }
  NSglbETrIfCre_02("#####  中間折れ線１．５の印書  #####", out);
  return 0;
}

int NSglbEPrjPly(void* page, const NSglbfMshWrk* msh, const NTmpPly* in, const double* tolA,
                 double dtol, NTmpPly* out) {
  BDG_TRACE(BDG_ID_NSglbEPrjPly, "NSglbEPrjPly");
  out->lopno = in->lopno;
  out->nbnd = in->nbnd;
  for (std::int32_t k = 0; k < in->npnt; ++k) {
    const NTmpPnt cur = in->pntA[k];
    const std::int32_t sno = out->npnt;
    if (k > 0) {
      const NTmpPnt prev = in->pntA[k - 1];
      if (NSglbEPrjLnFc(page, msh, nullptr, &prev, &cur, tolA, dtol, out) != 0) return BdgFail(-4);
    }
    if (AppendCopy(page, out, cur) != 0) return BdgFail(-3);
    if (k > 0 && NSglbEPlyPrm(sno, out->npnt, out) != 0) return BdgFail(-5);
  }
  NSglbETrIfCre_02("#####  中間折れ線２の印書  #####", out);
  return 0;
}

int NSglbEGauPly(void* page, const NSglbfMshWrk* msh, NTmpPly* in, NGauLst* gl,
                 const double* tolA, NTmpPly* gather) {
  BDG_TRACE(BDG_ID_NSglbEGauPly, "NSglbEGauPly");
  const bool snap = bdg_trc.snapping();
  int st = 0;
  const std::int32_t npnt = in->npnt;
  if (gl->maxinf < npnt) {
    auto* grown = static_cast<NSglbfGInf*>(
        BmCAllocVsgAry(page, npnt, sizeof(NSglbfGInf)));
    if (grown == nullptr) return BdgFail(-1);
    if (gl->infA != nullptr) BmFreeVseg(gl->infA);
    gl->infA = grown;
    gl->maxinf = npnt;
    st = 1;
  }
  constexpr int kMaxGrp = 100;
  NSglbfGGrp grp[kMaxGrp];
  double gbox[kMaxGrp][6];
  int ngrp = 0;
  const std::int32_t G = npnt >= 3001 ? npnt / 100 + 1 : 30;
  std::int32_t ingrp = 0, count = 0;
  const double pad = tolA[0];
  for (std::int32_t e = 1; e <= npnt; ++e) {
    const NTmpPnt& p = in->pntA[e - 1];
    if (e > 1) {
      const double* q = in->pntA[e - 2].xyz;
      const double d = std::sqrt((p.xyz[0] - q[0]) * (p.xyz[0] - q[0]) +
                                 (p.xyz[1] - q[1]) * (p.xyz[1] - q[1]) +
                                 (p.xyz[2] - q[2]) * (p.xyz[2] - q[2]));
      if (d < 1.0e-8 && p.outflg != 1 && p.outflg != 2) {
        ++gl->infA[count - 1].same;
        if (snap) BdgSnpVal("sflg i =", "%d", e);
        continue;
      }
      NSglbfGInf& last = gl->infA[count - 1];
      for (int k = 0; k < 3; ++k) {
        last.box[2 * k] = std::fmin(last.box[2 * k], p.xyz[k]) - pad;
        last.box[2 * k + 1] = std::fmax(last.box[2 * k + 1], p.xyz[k]) + pad;
      }
      if (ngrp == 0 || ingrp == G) {
        if (ngrp == kMaxGrp) return BdgFail(-3);
        grp[ngrp] = NSglbfGGrp{count, 0, 0};
        for (int k = 0; k < 6; ++k) gbox[ngrp][k] = last.box[k];
        ++ngrp;
        ingrp = 1;
        if (snap) BdgSnpVal("gptn =", "%d", ngrp);
      } else {
        double* b = gbox[ngrp - 1];
        for (int k = 0; k < 3; ++k) {
          b[2 * k] = std::fmin(b[2 * k], last.box[2 * k]);
          b[2 * k + 1] = std::fmax(b[2 * k + 1], last.box[2 * k + 1]);
        }
        ++ingrp;
      }
    }
    NSglbfGInf& r = gl->infA[count];
    r = NSglbfGInf{};
    r.prev = count;
    if (count > 0) gl->infA[count - 1].next = count + 1;
    r.pnt = e;
    for (int k = 0; k < 3; ++k) r.box[2 * k] = r.box[2 * k + 1] = p.xyz[k];
    ++count;
  }
  gl->ninf = count;
  gl->sno = count > 0 ? 1 : 0;
  gl->eno = count;
  for (int g = 0; g < ngrp; ++g) grp[g].eno = g + 1 < ngrp ? grp[g + 1].sno : count;
  if (snap) glbPrtGInf("####  ガウジ取り前ガウジ情報の印書  ####", gl);
  const double (*cbox)[6] = gbox;
  if (NSglbEGIntPly(page, msh, in, gl, tolA, ngrp, grp, cbox) != 0) return BdgFail(-3);
  if (snap) glbPrtGInf("####  ガウジ交点抽出後のガウジ情報の印書  ####", gl);
  const int del = NSglbEGDelPly(page, msh, in, gl, tolA);
  if (del < 0) return BdgFail(-4);
  if (snap) glbPrtGInf("####  ガウジ区間除去後のガウジ情報の印書  ####", gl);
  if (del == 1) return 1;
  const std::int32_t first = gather->npnt + 1;
  std::int32_t walked = 0;
  for (std::int32_t e = gl->sno; e != 0 && walked < gl->ninf; e = gl->infA[e - 1].next, ++walked) {
    const NSglbfGInf r = gl->infA[e - 1];
    for (std::int32_t k = r.pnt; k <= r.pnt + r.same; ++k) {
      if (AppendCopy(page, gather, in->pntA[k - 1]) != 0) return BdgFail(-5);
    }
  }
  const std::int32_t lastno = gather->npnt;
  if (lastno >= first) {
    gather->pntA[first - 1].seflg = 1;
    gather->pntA[first - 1].seno = lastno;
    gather->pntA[lastno - 1].seflg = 2;
    gather->pntA[lastno - 1].seno = first;
  }
  return st;
}

int NSglbETrIfCre_01(const char* title, const NTmpPly* ply) {
  if (!BdgCallerSnaps()) return 0;
  BdgSnpLin(title);
  BdgSnpLinF("折れ線点データ数：%d", ply->npnt);
  BdgSnpLin("$$%% PLY START");
  for (std::int32_t k = 0; k < ply->npnt; ++k) {
    const NTmpPnt& p = ply->pntA[k];
    BdgSnpLinF("C %12.6f %12.6f %12.6f", p.xyz[0], p.xyz[1], p.xyz[2]);
  }
  BdgSnpLin("$$%% PLY END");
  return 0;
}

int NSglbETrIfCre_02(const char* title, const NTmpPly* ply) {
  if (!BdgCallerSnaps()) return 0;
  BdgSnpLin(title);
  BdgSnpLinF("折れ線点データ数：%d", ply->npnt);
  BdgSnpLin("点番号 境界線  線上パラメタ   面上パラメタ(U,V)           境界線ID  頂点ID  オリジ 縮退 outflg");
  BdgSnpLin(" [  座標値X    座標値Y    座標値Z  ] [ 面法線X  面法線Y  面法線Z ] 位相タイプ ID  境界点");
  for (std::int32_t k = 0; k < ply->npnt; ++k) {
    const NTmpPnt& p = ply->pntA[k];
    BdgSnpLinF("(%4d)  %4d  %10.4f %12.6f %12.6f  %8d  %8d  %1d    %1d %1d", p.pntno, p.bndno, p.prm,
               p.uv[0], p.uv[1], p.bndid, p.vtxid, p.orgflg, p.dgnmrk, p.outflg);
    BdgSnpLinF(" [%10.6f %10.6f %10.6f] [%8.6f %8.6f %8.6f] %d %d %d", p.xyz[0], p.xyz[1], p.xyz[2],
               p.nrm[0], p.nrm[1], p.nrm[2], p.toptyp, p.topid, p.bptno);
  }
  return 0;
}
