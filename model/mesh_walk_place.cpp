// Placing a boundary point on the mesh grid: the cell whose parameter range
// holds it, then the face of that cell, moved onto the face's plane and
// snapped to an edge or corner within the snap distance, or to a pole.
#include <cstring>

#include "base/bdg.h"
#include "kernel/base/ygeom.h"
#include "model/mesh_walk_internal.h"
#include "model/nsglb.h"

using namespace mwk;

int NSglbEInqPMsh(const NSglbfMshWrk* msh, const double* uv, NSglbfMshDat* dat) {
  BDG_TRACE(77787, "NSglbEInqPMsh");
  if (bdg_trc.snapping()) Bdgsnp("uvprmA", "%12.6F", uv, 2, 2);
  std::memset(dat, 0, sizeof(*dat));
  if (msh->unum < 1 || msh->vnum < 1) return -2;
  // First interval whose upper end reaches x: a break value belongs to the
  // lower cell; values outside the list fall into the end cells.
  const auto pos = [](const double* L, std::int32_t n, double x) {
    for (std::int32_t i = 1; i <= n; ++i) {
      if (L[i - 1] <= x && x <= L[i]) return i;
    }
    return x < L[0] ? 1 : n;
  };
  const std::int32_t u = pos(msh->uprmA, msh->unum, uv[0]);
  const std::int32_t v = pos(msh->vprmA, msh->vnum, uv[1]);
  if (NSglbEGetMhDt(0, static_cast<std::uint32_t>(u), static_cast<std::uint32_t>(v), msh, dat) != 0) {
    return -4;
  }
  return 0;
}

namespace {

// A face of the cell as the placement sees it.
struct Face {
  bool upper;
  std::int32_t no;
  std::int32_t vtx[3];
  const double* pos[3];
  double uv[3][2];
};

Face MakeFace(const NMshDat* msh, const NSglbfMshDat& d, bool upper) {
  Face f{};
  f.upper = upper;
  f.no = upper ? d.upfac : d.lofac;
  FacCorners(d, upper, f.vtx);
  for (int k = 0; k < 3; ++k) {
    f.pos[k] = VtxPos(msh, f.vtx[k]);
    VtxUv(msh, f.vtx[k], f.uv[k]);
  }
  return f;
}

// Nearest element of edge k to x by its foot at parameter s (in the edge's
// length units) and distance dst: kind 1 the start corner (s below lo), 2
// the end corner (s above len - hi), else 3 the foot.
struct Near {
  int kind;
  double dist;
  double pnt[3];
};

// The 2D choice: the upper face when the point lies left of the cell's uv
// diagonal (or on it).
bool UpperBy2D(const NSglbfMshDat& d, const NMshDat* msh, const double* uv, bool snap) {
  const double mn[2] = {msh->uprmA[d.upos - 1], msh->vprmA[d.vpos - 1]};
  const double mx[2] = {msh->uprmA[d.upos], msh->vprmA[d.vpos]};
  double e[2] = {mx[0] - mn[0], mx[1] - mn[1]};
  double h[2] = {uv[0] - mn[0], uv[1] - mn[1]};
  UnitLen(e, 2);
  UnitLen(h, 2);
  const double z = zqCrossXY(e, h);
  if (snap) {
    Bdgsnp("minprmA =", "%f", mn, 2, 2);
    Bdgsnp("maxprmA =", "%f", mx, 2, 2);
    Bdgsnp("evecA =", "%f", e, 2, 2);
    Bdgsnp("tvecA =", "%f", h, 2, 2);
    BdgSnpVal("dir =", "%f", z);
  }
  return z >= 0.0;
}

// Edge snap in uv of x onto the face's edges (static helper without a
// prologue). 0; -2 the 2D line foot failed.
int glbRndEdg2(const double* x, const double* tolA, double t, const double* const* pos,
               const double (*uvc)[2], double* opos, double* ouv, int* edge, int* kinds) {
  const bool snap = BdgCallerSnaps();
  int best = -1;
  double bestd = 0.0, bestuv[2] = {0.0, 0.0};
  for (int k = 0; k < 3; ++k) {
    const double* a = uvc[k];
    const double* b = uvc[(k + 1) % 3];
    double e[2];
    zqvt01(2, b, a, e);
    const double len = UnitLen(e, 2);
    double foot[3] = {0.0, 0.0, 0.0}, s = 0.0, dst = 0.0;
    const int st = zhpl00(2, x, 2, a, e, tolA[0], tolA[1], foot, &s, &dst);
    if (snap) {
      BdgSnpLinF("境界(%d) 始点[%10.8f %10.8f] 終点[%10.8f %10.8f]", k, a[0], a[1], b[0], b[1]);
      BdgSnpLinF("ベクトル [%10.8f %10.8f] 長さ:%10.8f", e[0], e[1], len);
      BdgSnpLinF("最近点(%d)結果:%d パラメタ:%10.8f 距離:%10.8f", k, st, s, dst);
    }
    if (st < 0) {
      if (snap) BdgSnpVal("glbRndEdg2 stat =", "%d", -2);
      return -2;
    }
    double nuv[2];
    if (s < tolA[0]) {
      kinds[k] = 1;
      std::memcpy(nuv, a, sizeof(nuv));
    } else if (s > len - tolA[0]) {
      kinds[k] = 2;
      std::memcpy(nuv, b, sizeof(nuv));
    } else {
      kinds[k] = 3;
      std::memcpy(nuv, foot, sizeof(nuv));
    }
    const double d = zqDistXY(x, nuv);
    if (best < 0 || d < bestd) {
      best = k;
      bestd = d;
      std::memcpy(bestuv, nuv, sizeof(bestuv));
    }
  }
  const int k = best;
  const double* a = uvc[k];
  const double* b = uvc[(k + 1) % 3];
  const double* S = pos[k];
  const double* E = pos[(k + 1) % 3];
  std::memcpy(ouv, bestuv, 2 * sizeof(double));
  if (kinds[k] == 1) std::memcpy(opos, S, 3 * sizeof(double));
  if (kinds[k] == 2) std::memcpy(opos, E, 3 * sizeof(double));
  if (kinds[k] == 3) {
    const double luv = zqDistXY(a, b);
    const double r = luv > 0.0 ? zqDistXY(ouv, a) / luv : 0.0;
    for (int i = 0; i < 3; ++i) opos[i] = S[i] + r * (E[i] - S[i]);
    const double ds = zqDist3(S, opos), de = zqDist3(E, opos);
    int to = 0;
    if (ds + de >= t) {
      to = ds < t ? 1 : de < t ? 2 : 0;
    } else {
      to = zqDistXY(b, ouv) <= zqDistXY(a, ouv) ? 2 : 1;
    }
    if (to != 0) {
      kinds[k] = to;
      std::memcpy(ouv, to == 1 ? a : b, 2 * sizeof(double));
      std::memcpy(opos, to == 1 ? S : E, 3 * sizeof(double));
    }
  }
  *edge = k;
  if (snap) BdgSnpVal("glbRndEdg2 stat =", "%d", 0);
  return 0;
}

// Topology of a point on edge k of face f with the given kind.
void EdgeTopology(const NSglbfMshDat& d, const NMshDat* msh, const Face& f, int k, int kind,
                  NTmpPnt* o) {
  if (kind == 1 || kind == 2) {
    o->toptyp = 5;
    o->topid = f.vtx[kind == 1 ? k : (k + 1) % 3];
    return;
  }
  const std::int32_t nu = msh->unum;
  static constexpr std::uint8_t kUpper[3] = {4, 2, 3};
  static constexpr std::uint8_t kLower[3] = {2, 3, 4};
  o->toptyp = f.upper ? kUpper[k] : kLower[k];
  if (o->toptyp == 4) o->topid = d.mshno;
  if (o->toptyp == 2) o->topid = f.upper ? d.upos + d.vpos * nu : d.uledg;
  if (o->toptyp == 3) o->topid = f.upper ? d.vledg : d.vredg;
}

// Writes the placement into the snap output with the status; the status.
int Finish(const NTmpPnt* out, int st, bool snap) {
  if (snap) {
    BdgSnpLinF("<< メッシュ投影>> 点[%10.8f %10.8f %10.8f] タイプ:%d ID:%d", out->xyz[0], out->xyz[1],
               out->xyz[2], out->toptyp, out->topid);
    BdgSnpLinF("<< メッシュ投影>> uv[%10.8f %10.8f]", out->uv[0], out->uv[1]);
    BdgSnpVal("stat =", "%d", st);
  }
  return st;
}

// The cell's two faces and their plane normals (tiny: too small for one).
struct Cell {
  const NSglbfMshWrk* msh;
  const NSglbfMshDat* d;
  Face fu, fl;
  double nUp[3], nLo[3];
  bool tinyUp, tinyLo;
};

// The face of two proper faces that holds B: for faces turned alike, the
// side of B from the plane through the cell's diagonal along their mean
// normal; else the 2D choice by B's uv.
const Face* FaceOfTwo(const Cell& c, const NTmpPnt* bpt, double told, bool snap) {
  const NSglbfMshWrk* msh = c.msh;
  const NSglbfMshDat& d = *c.d;
  if (!(zqDot(3, c.nLo, c.nUp) >= 0.0)) {
    const Face* F = UpperBy2D(d, msh, bpt->uv, snap) ? &c.fu : &c.fl;
    if (snap) {
      BdgSnpLin(F->upper ? "投影フェイス判定：２次元判定で上側フェイス" : "投影フェイス判定：２次元判定で下側フェイス");
    }
    return F;
  }
  double m[3] = {c.nLo[0] + c.nUp[0], c.nLo[1] + c.nUp[1], c.nLo[2] + c.nUp[2]};
  double e[3], w[3];
  UnitLen(m);
  zqvt01(3, VtxPos(msh, d.urvtx), VtxPos(msh, d.llvtx), e);
  UnitLen(e);
  zqVecCross(m, e, w);
  UnitLen(w);
  double foot[3], s = 0.0;
  const int on = zhpi01(bpt->xyz, VtxPos(msh, d.llvtx), w, told, foot, &s);
  if (snap) {
    const double* L = VtxPos(msh, d.llvtx);
    BdgSnpLinF("平面点 [%10.8f %10.8f %10.8f] 法線 [%8.6f %8.6f %8.6f]", L[0], L[1], L[2], w[0], w[1], w[2]);
    BdgSnpLinF("平面投影結果:%d 距離:%10.8f", on, s);
  }
  const Face* F = on != 1 && s <= 0.0 ? &c.fl : &c.fu;
  if (snap) {
    BdgSnpLin(F->upper ? "投影フェイス判定：３次元判定で上側フェイス" : "投影フェイス判定：３次元判定で下側フェイス");
  }
  return F;
}

// A cell with a tiny face: true when B lies at the pole of the grid border
// the cell touches (out placed on the pole vertex); else the proper face in
// *FP, or with both faces tiny the 2D choice and *edgeOnly set.
bool PoleOrFace(const Cell& c, const NTmpPnt* bpt, bool snap, NTmpPnt* out, const Face** FP,
                bool* edgeOnly) {
  const NSglbfMshWrk* msh = c.msh;
  const NSglbfMshDat& d = *c.d;
  const std::int32_t nu = msh->unum, nv = msh->vnum;
  std::int32_t pole = 0;
  if (msh->us == 1 && d.upos == 1) {
    pole = 1;
  } else if (msh->ue == 1 && d.upos == nu) {
    pole = 2;
  } else if (msh->vs == 1 && d.vpos == 1) {
    pole = 1;
  } else if (msh->ve == 1 && d.vpos == nv) {
    pole = 2;
  }
  double dist = 0.02;
  if (pole != 0) {
    const double* P = VtxPos(msh, pole == 1 ? d.llvtx : d.urvtx);
    dist = zqDist3(bpt->xyz, P);
    if (snap) {
      BdgSnpLinF("us=%d ue=%d vs=%d ve=%d", msh->us, msh->ue, msh->vs, msh->ve);
      BdgSnpLinF("uno=%d[%d] vno=%d[%d] dist=%f", d.upos, nu, d.vpos, nv, dist);
    }
    if (dist < 0.01) {
      // The pole vertex of this cell's corner, not the grid's corner: the
      // grid may span a whole period while the boundary reaches the pole
      // anywhere along it, and the trace widens the pole row up to the
      // vertex's column.
      const std::int32_t k = pole == 1 ? d.llvtx : d.urvtx;
      out->toptyp = 5;
      out->topid = k;
      std::memcpy(out->xyz, P, sizeof(out->xyz));
      out->uv[0] = msh->uprmA[(k - 1) % (nu + 1)];
      out->uv[1] = msh->vprmA[(k - 1) / (nu + 1)];
      return true;
    }
  }
  if (c.tinyUp && !c.tinyLo) {
    *FP = &c.fl;
  } else if (c.tinyLo && !c.tinyUp) {
    *FP = &c.fu;
  } else {
    *FP = UpperBy2D(d, msh, bpt->uv, snap) ? &c.fu : &c.fl;
    *edgeOnly = true;
    if (snap) BdgSnpLin("投影点フェイス内判定：縮退フェイス内");
  }
  return false;
}

// The foot of B on the face's plane (B itself when it lies on it) and
// whether the foot lies inside the face.
bool FootOnFace(const Face& F, const double* nF, const double* B, double told, bool snap,
                double* f) {
  double fd = 0.0;
  const int fst = zhpi01(B, F.pos[0], nF, told, f, &fd);
  if (fst == 1) std::memcpy(f, B, 3 * sizeof(double));
  bool inside = true;
  for (int k = 0; k < 3; ++k) {
    double e[3], h[3], c[3];
    zqvt01(3, F.pos[(k + 1) % 3], F.pos[k], e);
    zqvt01(3, f, F.pos[k], h);
    UnitLen(e);
    UnitLen(h);
    zqVecCross(e, h, c);
    if (zqDot(3, c, nF) < 0.0) inside = false;
  }
  if (snap) {
    BdgSnpLinF("フェイス投影結果:%d 投影点[%10.8f %10.8f %10.8f]", fst, f[0], f[1], f[2]);
    BdgSnpLin(inside ? "投影点フェイス内判定：フェイス内" : "投影点フェイス内判定：フェイス外");
  }
  return inside;
}

// The nearest element of each edge of the face to P, and in *ksP the edge
// of the nearest. 0; -2 a line foot failed.
int NearestOnEdges(const Face& F, const double* P, const double* tolA, double t, bool snap,
                   Near* nr, int* ksP) {
  int ks = 0;
  for (int k = 0; k < 3; ++k) {
    const double* S = F.pos[k];
    const double* E = F.pos[(k + 1) % 3];
    double e[3];
    zqvt01(3, E, S, e);
    const double len = UnitLen(e);
    double foot[3], s = 0.0, dst = 0.0;
    const int st = zhpl00(3, P, 3, S, e, tolA[0], tolA[1], foot, &s, &dst);
    if (snap) {
      BdgSnpLinF("境界(%d)始点 [%10.8f %10.8f %10.8f]", k, S[0], S[1], S[2]);
      BdgSnpLinF("境界(%d)終点 [%10.8f %10.8f %10.8f]", k, E[0], E[1], E[2]);
      BdgSnpLinF("ベクトル [%10.8f %10.8f %10.8f] 長さ:%10.8f", e[0], e[1], e[2], len);
      BdgSnpLinF("最近点(%d)結果:%d パラメタ:%10.8f 距離:%10.8f", k, st, s, dst);
    }
    if (st < 0) return -2;
    if (s < t) {
      nr[k] = Near{1, zqDist3(S, P), {S[0], S[1], S[2]}};
    } else if (s > len - t) {
      nr[k] = Near{2, zqDist3(E, P), {E[0], E[1], E[2]}};
    } else {
      nr[k] = Near{3, dst, {foot[0], foot[1], foot[2]}};
    }
    if (nr[k].dist < nr[ks].dist) ks = k;
  }
  if (snap) BdgSnpLinF("最近点:%d 距離:%10.8f 位置:%d", ks, nr[ks].dist, nr[ks].kind);
  *ksP = ks;
  return 0;
}

// Interior placement of P, inside face F and off its edges, by its
// barycentric parameters: a corner, an edge, the face, or (outside the
// face in uv) the edge snap in uv. 0; -3 the uv edge snap failed.
int PlaceInside(const NSglbfMshDat& d, const NSglbfMshWrk* msh, const Face& F, const double* P,
                const double* tolA, double t, bool snap, NTmpPnt* out) {
  double a[3], b[3], q[3];
  zqvt01(3, F.pos[1], F.pos[0], a);
  zqvt01(3, F.pos[2], F.pos[0], b);
  zqvt01(3, P, F.pos[0], q);
  const double aa = zqDot(3, a, a), bb = zqDot(3, b, b), ab = zqDot(3, a, b);
  const double qa = zqDot(3, q, a), qb = zqDot(3, q, b);
  const double D = aa * bb - ab * ab;
  double s = (qa * bb - qb * ab) / D, w = (qb * aa - qa * ab) / D;
  if (s < 0.0) w = qb / bb;
  if (w < 0.0) s = qa / aa;
  const double hi = 0.99999999999999;
  const auto round = [&](double x) { return x < 1.0e-14 ? 0.0 : x > hi ? 1.0 : x; };
  s = round(s);
  w = round(w);
  for (int i = 0; i < 2; ++i) {
    out->uv[i] = F.uv[0][i] + s * (F.uv[1][i] - F.uv[0][i]) + w * (F.uv[2][i] - F.uv[0][i]);
  }
  if (snap) BdgSnpLinF("フェイス内パラメタ：U=%12.8f V=%12.8f", s, w);
  int corner = -1, onEdge = -1;
  if (s == 0.0 && w == 0.0) corner = 0;
  else if (s == 1.0 && w == 0.0) corner = 1;
  else if (s == 0.0 && w == 1.0) corner = 2;
  else if (s > 0.0 && s < 1.0 && w == 0.0) onEdge = 0;
  else if (s == 0.0 && w > 0.0 && w < 1.0) onEdge = 2;
  else if (s + w > hi) onEdge = 1;
  if (corner >= 0) {
    std::memcpy(out->xyz, F.pos[corner], sizeof(out->xyz));
    EdgeTopology(d, msh, F, corner, 1, out);
    return 0;
  }
  if (onEdge >= 0) {
    const int k = onEdge;
    const double* a0 = F.uv[k];
    const double* b0 = F.uv[(k + 1) % 3];
    const double luv = zqDistXY(a0, b0);
    const double r = luv > 0.0 ? zqDistXY(out->uv, a0) / luv : 0.0;
    for (int i = 0; i < 3; ++i) out->xyz[i] = F.pos[k][i] + r * (F.pos[(k + 1) % 3][i] - F.pos[k][i]);
    EdgeTopology(d, msh, F, k, 3, out);
    return 0;
  }
  bool in2 = true;
  for (int k = 0; k < 3; ++k) {
    double e[2], h[2];
    zqvt01(2, F.uv[(k + 1) % 3], F.uv[k], e);
    zqvt01(2, out->uv, F.uv[k], h);
    UnitLen(e, 2);
    UnitLen(h, 2);
    if (zqCrossXY(e, h) < 0.0) in2 = false;
    if (snap && !in2) BdgSnpLinF("hvecA[%12.8f,%12.8f] evecA[%12.8f,%12.8f]", h[0], h[1], e[0], e[1]);
  }
  if (snap) BdgSnpLin(in2 ? "２次元フェイス内判定：フェイス内" : "２次元フェイス内判定：フェイス外");
  if (in2) {
    out->toptyp = 1;
    out->topid = F.no;
    std::memcpy(out->xyz, P, sizeof(out->xyz));
    return 0;
  }
  const double x[2] = {out->uv[0], out->uv[1]};
  int edge = 0, kinds[3] = {0, 0, 0};
  if (glbRndEdg2(x, tolA, t, F.pos, F.uv, out->xyz, out->uv, &edge, kinds) != 0) return -3;
  EdgeTopology(d, msh, F, edge, kinds[edge], out);
  return 0;
}

// Snaps the placement to the nearest element nr of edge k.
void SnapToNear(const NSglbfMshDat& d, const NSglbfMshWrk* msh, const Face& F, int k,
                const Near& nr, NTmpPnt* out) {
  std::memcpy(out->xyz, nr.pnt, sizeof(out->xyz));
  const double* a0 = F.uv[k];
  const double* b0 = F.uv[(k + 1) % 3];
  if (nr.kind == 1) std::memcpy(out->uv, a0, sizeof(out->uv));
  if (nr.kind == 2) std::memcpy(out->uv, b0, sizeof(out->uv));
  if (nr.kind == 3) {
    const double L = zqDist3(F.pos[k], F.pos[(k + 1) % 3]);
    const double r = L > 0.0 ? zqDist3(nr.pnt, F.pos[k]) / L : 0.0;
    for (int i = 0; i < 2; ++i) out->uv[i] = a0[i] + r * (b0[i] - a0[i]);
  }
  EdgeTopology(d, msh, F, k, nr.kind, out);
}

}  // namespace

int NSglbEPrjPtFc(const NSglbfMshWrk* msh, const NSglbfMshDat* dat, const NTmpPnt* bpt,
                  const double* tolA, double t, NTmpPnt* out) {
  BDG_TRACE(77797, "NSglbEPrjPtFc");
  const bool snap = bdg_trc.snapping();
  const NSglbfMshDat& d = *dat;
  const double told = tolA[0];
  *out = *bpt;
  out->toptyp = 0;
  out->topid = 0;
  const double* B = bpt->xyz;
  if (snap) BdgSnpLinF("境界線点 [%10.8f %10.8f %10.8f]", B[0], B[1], B[2]);
  Cell c{msh, dat, MakeFace(msh, d, true), MakeFace(msh, d, false), {}, {}, false, false};
  c.tinyUp = NSglbEGetFcPl(c.fu.pos[0], c.fu.pos[1], c.fu.pos[2], t, c.nUp) == 1;
  c.tinyLo = NSglbEGetFcPl(c.fl.pos[0], c.fl.pos[1], c.fl.pos[2], t, c.nLo) == 1;
  const Face* F = nullptr;
  bool edgeSnapOnly = false;
  if (!c.tinyUp && !c.tinyLo) {
    F = FaceOfTwo(c, bpt, told, snap);
  } else if (PoleOrFace(c, bpt, snap, out, &F, &edgeSnapOnly)) {
    return Finish(out, 0, snap);
  }
  if (edgeSnapOnly) {
    int edge = 0, kinds[3] = {0, 0, 0};
    if (glbRndEdg2(bpt->uv, tolA, t, F->pos, F->uv, out->xyz, out->uv, &edge, kinds) != 0) {
      return Finish(out, -3, snap);
    }
    EdgeTopology(d, msh, *F, edge, kinds[edge], out);
    return Finish(out, 0, snap);
  }
  // The plane path: the foot on the face's plane when it lies inside.
  const double* nF = F->upper ? c.nUp : c.nLo;
  double f[3];
  const bool inside = FootOnFace(*F, nF, B, told, snap, f);
  double P[3];
  std::memcpy(P, inside ? f : B, sizeof(P));
  Near nr[3];
  int ks = 0;
  if (NearestOnEdges(*F, P, tolA, t, snap, nr, &ks) != 0) return Finish(out, -2, snap);
  if (inside && nr[ks].dist >= t) {
    return Finish(out, PlaceInside(d, msh, *F, P, tolA, t, snap, out), snap);
  }
  // Snap to the nearest edge or corner.
  SnapToNear(d, msh, *F, ks, nr[ks], out);
  return Finish(out, 0, snap);
}
