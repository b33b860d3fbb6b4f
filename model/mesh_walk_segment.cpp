// The walk of one boundary segment across the mesh grid: from the earlier
// point face by face to the element of the later one, each step leaving the
// faces at the current point through the edge the segment crosses, found
// in space on the face's plane and in uv, and appended as a transfer point.
#include <cstring>

#include "base/bdg.h"
#include "kernel/base/ygeom.h"
#include "model/mesh_walk_internal.h"
#include "model/nsglb.h"

using namespace mwk;

namespace {

// Fills the transfer point of an entry from its kind (1 start corner, 2
// end corner, 3 the crossing x inside the edge).
void Settle(const NMshDat* msh, const NSglbfFcEdg* ent, int kind, const double* x,
            NSglbfTrfPnt* trf) {
  trf->trftyp = static_cast<std::uint8_t>(kind);
  trf->dgnflg = ent->dgnflg;
  if (kind == 1 || kind == 2) {
    const std::int32_t v = kind == 1 ? ent->svtx : ent->evtx;
    trf->toptyp = 5;
    trf->topid = v;
    std::memcpy(trf->xyz, VtxPos(msh, v), sizeof(trf->xyz));
    VtxUv(msh, v, trf->uv);
    return;
  }
  const double* S = VtxPos(msh, ent->svtx);
  const double* E = VtxPos(msh, ent->evtx);
  double a[2], b[2];
  VtxUv(msh, ent->svtx, a);
  VtxUv(msh, ent->evtx, b);
  trf->toptyp = static_cast<std::uint8_t>(ent->edgtyp + 1);
  trf->topid = ent->edgno;
  std::memcpy(trf->xyz, x, sizeof(trf->xyz));
  const double L = zqDist3(S, E);
  const double r = L > 0.0 ? zqDist3(x, S) / L : 0.0;
  for (int i = 0; i < 2; ++i) trf->uv[i] = a[i] + r * (b[i] - a[i]);
}

void SnpResult(const char* head, const NSglbfTrfPnt* t) {
  BdgSnpLinF("%s[%10.6f %10.6f %10.6f] uv[%10.6f %10.6f] ", head, t->xyz[0], t->xyz[1], t->xyz[2],
             t->uv[0], t->uv[1]);
  BdgSnpLinF("乗り移りタイプ:%d 位相タイプ:%d ID:%d 縮退:%d", t->trftyp, t->toptyp, t->topid, t->dgnflg);
}

void SnpLine(const char* title, const double* s, const double* e, const double* v, double len, int n) {
  BdgSnpLin(title);
  if (n == 3) {
    BdgSnpLinF("始終点 [%10.6f %10.6f %10.6f] [%10.6f %10.6f %10.6f]", s[0], s[1], s[2], e[0], e[1], e[2]);
    BdgSnpLinF("ベクトル  [%10.6f %10.6f %10.6f] 長さ　%8.6f", v[0], v[1], v[2], len);
  } else {
    BdgSnpLinF("始終点 [%10.6f %10.6f] [%10.6f %10.6f]", s[0], s[1], e[0], e[1]);
    BdgSnpLinF("ベクトル  [%10.6f %10.6f] 長さ　%8.6f", v[0], v[1], len);
  }
}

// Crossing of two 2D lines (point, unit direction) into the nine-double
// result. 0; 1 parallel.
int glbXLin2(const double* p1, const double* d1, const double* p2, const double* d2, double* isc) {
  const bool snap = BdgCallerSnaps();
  std::memset(isc, 0, 9 * sizeof(double));
  const auto cls = [](const double* d) { return std::fabs(d[0]) < 1.0e-14 ? 1 : std::fabs(d[1]) < 1.0e-14 ? 2 : 0; };
  const int c1 = cls(d1), c2 = cls(d2);
  const double a1 = c1 == 0 ? d1[1] / d1[0] : 0.0, b1 = c1 == 0 ? p1[1] - a1 * p1[0] : 0.0;
  const double a2 = c2 == 0 ? d2[1] / d2[0] : 0.0, b2 = c2 == 0 ? p2[1] - a2 * p2[0] : 0.0;
  if (snap) {
    BdgSnpVal("dflg1 =", "%d", c1);
    BdgSnpVal("dflg2 =", "%d", c2);
    BdgSnpLinF("%12.8F %12.8F %12.8F %12.8F", a1, b1, a2, b2);
  }
  static const char* const kCase[3][3] = {
      {"直線1はxy一定でない、直線2はxy一定でない", "直線1はxy一定でない、直線2はx一定", "直線1はxy一定でない、直線2はy一定"},
      {"直線1はx一定、直線2はxy一定でない", "直線1はx一定、直線2はx一定", "直線1はx一定、直線2はy一定"},
      {"直線1はy一定、直線2はxy一定でない", "直線1はy一定、直線2はx一定", "直線1はy一定、直線2はy一定"}};
  if (snap) BdgSnpLin(kCase[c1][c2]);
  double x = 0.0, y = 0.0;
  if (c1 == c2 && c1 != 0) return 1;
  if (c1 == 1 && c2 == 2) {
    x = p1[0];
    y = p2[1];
  } else if (c1 == 2 && c2 == 1) {
    x = p2[0];
    y = p1[1];
  } else if (c1 == 1 || c2 == 1) {
    // x-constant against a general line.
    x = c1 == 1 ? p1[0] : p2[0];
    y = c1 == 1 ? a2 * x + b2 : a1 * x + b1;
  } else if (c1 == 2 || c2 == 2) {
    y = c1 == 2 ? p1[1] : p2[1];
    const double a = c1 == 2 ? a2 : a1, b = c1 == 2 ? b2 : b1;
    x = std::fabs(y - b) < 1.0e-14 ? 0.0 : (y - b) / a;
  } else {
    if (std::fabs(a1 - a2) < 1.0e-14) return 1;
    x = std::fabs(b2 - b1) < 1.0e-14 ? 0.0 : (b2 - b1) / (a1 - a2);
    y = a1 * x + b1;
  }
  isc[0] = isc[4] = x;
  isc[1] = isc[5] = y;
  isc[3] = (x - p1[0]) * d1[0] + (y - p1[1]) * d1[1];
  isc[7] = (x - p2[0]) * d2[0] + (y - p2[1]) * d2[1];
  return 0;
}

}  // namespace

int NSglbEPrjInt3(const NSglbfMshWrk* msh, const NTmpPnt* cur, const NTmpPnt* end,
                  const NSglbfFcEdg* ent, const double* tolA, double t, NSglbfTrfPnt* trf) {
  BDG_TRACE(77809, "NSglbEPrjInt3");
  const bool snap = bdg_trc.snapping();
  std::memset(trf, 0, sizeof(*trf));
  const double told = tolA[0];
  if (ent->facno == 0) return 0;
  const double* S = VtxPos(msh, ent->svtx);
  const double* E = VtxPos(msh, ent->evtx);
  double e[3];
  zqvt01(3, E, S, e);
  const double L = UnitLen(e);
  if (L < told) return 0;
  const std::int32_t c0 = ent->llvtx;
  const std::int32_t c1 = ent->facpos == 1 ? ent->urvtx : ent->lrvtx;
  const std::int32_t c2 = ent->facpos == 1 ? ent->ulvtx : ent->urvtx;
  double n[3];
  const bool tiny = NSglbEGetFcPl(VtxPos(msh, c0), VtxPos(msh, c1), VtxPos(msh, c2), t, n) == 1;
  if (snap) {
    Bdgsnp("svtx", "%.10F", S, 3, 3);
    Bdgsnp("evtx", "%.10F", E, 3, 3);
    Bdgsnp("fply", "%.10F", cur->xyz, 3, 3);
    Bdgsnp("eply", "%.10F", end->xyz, 3, 3);
  }
  int kind = 0;
  double x[3];
  if (tiny) {
    double s = 0.0, dst = 0.0;
    const int st = zhpl00(3, cur->xyz, 3, S, e, told, tolA[1], x, &s, &dst);
    if (snap) BdgSnpLinF("最近点 ステータス:%d パラメタ:%10.8f 距離:%10.8f", st, s, dst);
    if (st < 0) return -2;
    if (s < -told || s > L + told) return 1;
    kind = s < t ? 1 : s > L - t ? 2 : 3;
    if (kind == 3 && ent->outflg != 0) {
      if (dst < t) trf->nearflg = 1;
      kind = zqDist3(E, end->xyz) <= zqDist3(S, end->xyz) ? 2 : 1;
    }
  } else {
    double f[3], fd = 0.0;
    const int on = zhpi01(end->xyz, VtxPos(msh, c0), n, told, f, &fd);
    if (on == 1) std::memcpy(f, end->xyz, sizeof(f));
    if (snap) BdgSnpLinF("フェイス投影結果:%d 投影点[%10.8f %10.8f %10.8f]", on, f[0], f[1], f[2]);
    double d[3];
    zqvt01(3, f, cur->xyz, d);
    const double D = UnitLen(d);
    if (snap) {
      SnpLine("### 境界線分 ###", S, E, e, L, 3);
      SnpLine("### 区間線分 ###", cur->xyz, f, d, D, 3);
    }
    if (D < 1.0e-14) return 1;
    double isc[9];
    const int st = znln00(3, 3, S, e, 3, cur->xyz, d, told, tolA[1], isc);
    if (snap) {
      BdgSnpVal("znln00 status  =", "%d", st);
      Bdgsnp("iscA", "%16.8F", isc, 9, 3);
    }
    if (st != 0) return 1;
    const double s = isc[3];
    if (isc[7] < -told || isc[7] > D + told || s < -told || s > L + told) return 1;
    kind = s < t ? 1 : s > L - t ? 2 : 3;
    std::memcpy(x, isc, sizeof(x));
    if (kind == 3 && ent->outflg != 0) kind = zqDist3(E, f) <= zqDist3(S, f) ? 2 : 1;
  }
  Settle(msh, ent, kind, x, trf);
  if (snap) SnpResult("3D乗り移り点", trf);
  return 0;
}

int NSglbEPrjInt2(const NSglbfMshWrk* msh, const NTmpPnt* cur, const NTmpPnt* end,
                  const NSglbfFcEdg* ent, const double* tolA, double t, NSglbfTrfPnt* trf) {
  BDG_TRACE(77809, "NSglbEPrjInt2");
  const bool snap = bdg_trc.snapping();
  std::memset(trf, 0, sizeof(*trf));
  if (ent->facno == 0) return 0;
  double a[2], b[2], e[2], dvec[2];
  VtxUv(msh, ent->svtx, a);
  VtxUv(msh, ent->evtx, b);
  zqvt01(2, b, a, e);
  const double L = UnitLen(e, 2);
  zqvt01(2, end->uv, cur->uv, dvec);
  const double D = UnitLen(dvec, 2);
  if (snap) {
    SnpLine("### 境界線分 ###", a, b, e, L, 2);
    SnpLine("### 区間線分 ###", cur->uv, end->uv, dvec, D, 2);
  }
  double isc[9];
  const int st = glbXLin2(a, e, cur->uv, dvec, isc);
  if (snap) {
    BdgSnpVal("glbXLin2 status  =", "%d", st);
    Bdgsnp("iscA", "%16.8F", isc, 9, 3);
  }
  if (st != 0) return 1;
  const double s = isc[3];
  if (isc[7] < -1.0e-8 || isc[7] > D + 1.0e-8 || s < -1.0e-8 || s > L + 1.0e-8) return 1;
  const double* S = VtxPos(msh, ent->svtx);
  const double* E = VtxPos(msh, ent->evtx);
  int kind = s < tolA[0] ? 1 : s > L - tolA[0] ? 2 : 3;
  double x[3] = {0.0, 0.0, 0.0};
  if (kind == 3) {
    const double uv[2] = {isc[0], isc[1]};
    const double r = zqDistXY(uv, a) / L;
    for (int i = 0; i < 3; ++i) x[i] = S[i] + r * (E[i] - S[i]);
    const double ds = zqDist3(S, x), de = zqDist3(E, x);
    if (snap) {
      BdgSnpVal("sdist", "%f", ds);
      BdgSnpVal("edist", "%f", de);
    }
    if (ent->outflg == 0) {
      if (ds + de < 1.0e-8) {
        kind = zqDistXY(b, uv) <= zqDistXY(a, uv) ? 2 : 1;
      } else if (ds + de > t) {
        kind = ds < t ? 1 : de < t ? 2 : 3;
      }
    } else {
      kind = de <= ds ? 2 : 1;
    }
  }
  Settle(msh, ent, kind, x, trf);
  if (kind == 3) {
    // The uv of the crossing itself, not re-derived from space.
    trf->uv[0] = isc[0];
    trf->uv[1] = isc[1];
  }
  if (snap) SnpResult("2D乗り移り点", trf);
  return 0;
}

int NSglbEPrjLnEg(const NSglbfMshWrk* msh, const NTmpPnt* cur, const NTmpPnt* end, int n,
                  const NSglbfFcEdg* ent, const double* tolA, double t, NSglbfTrfPnt* trf) {
  BDG_TRACE(77809, "NSglbEPrjLnEg");
  const bool snap = bdg_trc.snapping();
  std::memset(trf, 0, sizeof(*trf));
  int chosen = -1, c2 = 0, c3 = 0;
  bool settled = false, nearOn = false;
  NSglbfTrfPnt r2c{}, r3c{};
  for (int k = 0; k < n; ++k) {
    if (ent[k].facno == 0) continue;
    NSglbfTrfPnt r2, r3;
    NSglbEPrjInt2(msh, cur, end, &ent[k], tolA, t, &r2);
    if (NSglbEPrjInt3(msh, cur, end, &ent[k], tolA, t, &r3) < 0) return -5;
    const int t2 = r2.trftyp, t3 = r3.trftyp, f3 = r3.nearflg;
    bool take = false;
    if (t2 == 0 && t3 == 0) {
      take = false;
    } else if (t2 != 0 && t3 != 0) {
      take = !(chosen >= 0 && c2 != 0 && c3 != 0);
      if (take) settled = true;
    } else if (!(settled || nearOn || (f3 == 1 && c3 != 0))) {
      take = f3 == 1 || c2 == 0;
    }
    if (!take) continue;
    chosen = k;
    c3 = t2 == t3 || (t2 == 0 && f3 == 1) ? t3 : 0;
    if (f3 == 1) nearOn = true;
    c2 = t2;
    r2c = r2;
    r3c = r3;
    if (settled && c3 != 0) break;
  }
  if (chosen < 0) {
    if (snap) BdgSnpVal("stat =", "%d", -6);
    return -6;
  }
  *trf = c3 != 0 ? r3c : r2c;
  // An entry taken on its 3D crossing alone hands over its empty 2D
  // result: that step found no transfer point.
  if (trf->trftyp == 0) {
    if (snap) BdgSnpVal("stat =", "%d", -6);
    return -6;
  }
  if (snap) {
    BdgSnpLinF("trcnum:%d trctyp2:%d trctyp3:%d", chosen + 1, c2, c3);
    BdgSnpLinF("乗り移り点[%10.6f %10.6f %10.6f] uv[%10.6f %10.6f]", trf->xyz[0], trf->xyz[1], trf->xyz[2],
               trf->uv[0], trf->uv[1]);
    BdgSnpLinF("乗り移り点タイプ:%d 位相タイプ:%d ID:%d 縮退:%d", trf->trftyp, trf->toptyp, trf->topid,
               trf->dgnflg);
    BdgSnpVal("stat =", "%d", 0);
  }
  return 0;
}

int NSglbEPrjLnFc(void* page, const NSglbfMshWrk* msh, const void* unused, const NTmpPnt* spnt,
                  const NTmpPnt* epnt, const double* tolA, double t, NTmpPly* ply) {
  BDG_TRACE(77795, "NSglbEPrjLnFc");
  (void)unused;
  const bool snap = bdg_trc.snapping();
  if (snap) {
    BdgSnpLinF("<< ﾌｪｲｽ投影 >> 始点ﾀｲﾌﾟ:%d 始点ID:%d 終点ﾀｲﾌﾟ:%d 終点ID:%d", spnt->toptyp, spnt->topid,
               epnt->toptyp, epnt->topid);
  }
  auto done = [&](int st) {
    if (snap) BdgSnpVal("stat =", "%d", st);
    return st;
  };
  NTmpPnt C = *spnt;
  std::int32_t ptyp = 0, pid = 0;
  const int etyp = epnt->toptyp;
  const std::int32_t eid = epnt->topid;
  // A walk crosses each face at most once; more steps than that cycle.
  const std::int64_t maxstep = 2 * static_cast<std::int64_t>(msh->unum) * msh->vnum * 2 + 10;
  for (std::int64_t step = 0;; ++step) {
    if (C.toptyp == etyp && C.topid == eid) return done(0);
    if (step > maxstep) return done(-6);
    if (snap) {
      BdgSnpLinF("<< ﾌｪｲｽ投影 >> 前点ﾀｲﾌﾟ:%d 前点ID:%d 現点ﾀｲﾌﾟ:%d 現ID:%d", ptyp, pid, C.toptyp, C.topid);
    }
    NSglbfFcEdg ent[6];
    std::int32_t edgA[6] = {0, 0, 0, 0, 0, 0};
    int n = 0;
    bool onVertexEdge = false;
    switch (C.toptyp) {
      case 1:
        n = 3;
        if (NSglbEInqFcEg(C.topid, msh, ent) != 0) return done(-1);
        break;
      case 2:
      case 3:
        n = 4;
        if (NSglbEInqMhEg(ptyp, pid, C.toptyp, C.topid, msh, ent) != 0) return done(-2);
        break;
      case 4:
        n = 4;
        if (NSglbEInqDvEg(ptyp, pid, C.topid, msh, ent) != 0) return done(-3);
        break;
      case 5:
        n = 6;
        if (NSglbEInqVtEg(ptyp, pid, C.topid, msh, ent, edgA) != 0) return done(-4);
        if (eid != 0) {
          onVertexEdge = (etyp == 2 && (edgA[2] == eid || edgA[5] == eid)) ||
                         (etyp == 3 && (edgA[0] == eid || edgA[3] == eid)) ||
                         (etyp == 4 && (edgA[1] == eid || edgA[4] == eid));
        }
        break;
      default:
        return done(-5);
    }
    if (snap) {
      BdgSnpVal("fcdatnum =", "%d", n);
      for (int k = 0; k < n; ++k) {
        const NSglbfFcEdg& e = ent[k];
        BdgSnpLinF("候補(%d) フェイス:%d 境界:%d 始点:%d 終点:%d タイプ:%d 外周:%d 縮退:%d", k + 1, e.facno,
                   e.edgno, e.svtx, e.evtx, e.edgtyp, e.outflg, e.dgnflg);
        BdgSnpLinF("         フェイス上下:%d 基準境界:%d 左下:%d 右下:%d 左上:%d 右上:%d", e.facpos, e.basedg,
                   e.llvtx, e.lrvtx, e.ulvtx, e.urvtx);
      }
    }
    for (int k = 0; k < n; ++k) {
      const NSglbfFcEdg& e = ent[k];
      if (e.facno == 0) continue;
      const bool in = (etyp == 1 && e.facno == eid) ||
                      (etyp >= 2 && etyp <= 4 && e.edgtyp == etyp - 1 && e.edgno == eid) ||
                      (etyp == 5 && (e.svtx == eid || e.evtx == eid));
      if (in) return done(0);
    }
    if (onVertexEdge) return done(0);
    NSglbfTrfPnt T;
    if (NSglbEPrjLnEg(msh, &C, epnt, n, ent, tolA, t, &T) != 0) return done(-6);
    const double zero[3] = {0.0, 0.0, 0.0};
    NTmpPnt* np = nullptr;
    if (NSglbETmpPyRg(page, spnt->bndno, 0.0, T.uv, T.xyz, zero, 0, 0, 0, T.dgnflg, T.toptyp, 0,
                      0, spnt->bndid, 0, T.topid, &np, ply) < 0) {
      return done(-7);
    }
    ptyp = C.toptyp;
    pid = C.topid;
    C = *np;
  }
}

int NSglbEPlyPrm(int sno, int eno, NTmpPly* ply) {
  BDG_TRACE(77794, "NSglbEPlyPrm");
  const bool snap = bdg_trc.snapping();
  if (snap) BdgSnpLinF("sptno=%d  eptno=%d", sno, eno);
  if (sno < 1 || eno > ply->npnt || sno > eno) return -1;
  if (eno - sno <= 1) return 0;
  NTmpPnt* p = ply->pntA;
  double total = 0.0;
  for (int k = sno; k < eno; ++k) total += zqDist3(p[k - 1].xyz, p[k].xyz);
  // Points that all coincide keep their parameters.
  if (!(total > 0.0)) return 0;
  const double sp = p[sno - 1].prm, ep = p[eno - 1].prm;
  double run = 0.0;
  for (int k = sno + 1; k < eno; ++k) {
    run += zqDist3(p[k - 2].xyz, p[k - 1].xyz);
    p[k - 1].prm = sp + (ep - sp) * run / total;
    if (snap) BdgSnpLinF("sprm=%12.6f  eprm=%12.6f tleng=%12.6f plval=%12.6f", sp, ep, total, p[k - 1].prm);
  }
  return 0;
}
