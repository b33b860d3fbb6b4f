// Face walk of a cut plane: the first cut line of a chain in one face, the
// growth of the chain across shared edges and vertices, the neighbours of
// the grid numbering, the direction tests and the slots of cut points and
// cut lines.
#include <cmath>
#include <cstdint>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "base/bm.h"
#include "kernel/base/zgeom.h"
#include "scan/nsscn.h"
#include "scan/section_internal.h"

using namespace scnsec;

namespace {

// One slot more in an array of records growing by 100; the new slot's number.
template <class T>
int areSlot(std::int32_t uid, std::int32_t& max, std::int32_t& num, T*& arr, T** slot, int* number) {
  if (num + 1 >= max) {
    const std::int32_t nmax = max + 100;
    T* a = num == 0 && arr == nullptr
               ? static_cast<T*>(BmAllocAry(uid, nmax, static_cast<std::int64_t>(sizeof(T))))
               : static_cast<T*>(BmReallocAry(arr, nmax, static_cast<std::int64_t>(sizeof(T))));
    if (a == nullptr) return -2;
    arr = a;
    max = nmax;
  }
  *slot = arr + num;
  ++num;
  *number = num;
  return 0;
}

// The three vertex numbers of a face.
void facVtx(const NMdlDat* m, int f, int v[3]) {
  const NFacDat& fc = fac(m, f);
  v[0] = fc.vtx1;
  v[1] = fc.vtx2;
  v[2] = fc.vtx3;
}

// The face across edge (a, b) other than f: 0 none; -1 the lookup failed or
// f is not one of the edge's faces.
int across(const NSscnfCutMsh* ctx, int a, int b, int f, int* g) {
  const int edge[2] = {a, b};
  int fc[2] = {0, 0};
  if (NSscnGetFacEg(ctx, edge, fc) != 0) return -1;
  if (fc[0] == f) {
    *g = fc[1];
  } else if (fc[1] == f) {
    *g = fc[0];
  } else {
    return -1;
  }
  return 0;
}

// Makes a cut point at a vertex or on an edge.
int vtxPt(const NSscnfCutMsh* ctx, int v, NSscnfCutWrk* wrk, int* no) {
  double p[3];
  vtxPnt(ctx->mdl, v, p);
  const int ids[2] = {v, 0};
  return NSscnSetCutPt(ctx, p, 1, ids, wrk, no);
}
int edgPt(const NSscnfCutMsh* ctx, const double* p, int a, int b, NSscnfCutWrk* wrk, int* no) {
  const int ids[2] = {a, b};
  return NSscnSetCutPt(ctx, p, 2, ids, wrk, no);
}

// Direction test of a cut from p to q on face f.
int dirTest(const NSscnfCutMsh* ctx, int sign, int f, const double* p, const double* q, int* dirFlg) {
  double pts[2][3] = {{p[0], p[1], p[2]}, {q[0], q[1], q[2]}};
  double n[3], d[3];
  return NSscnChkDirPt(ctx, sign, f, pts, n, d, dirFlg);
}

}  // namespace

int NSscnGetFacEg(const NSscnfCutMsh* ctx, const int edge[2], int face[2]) {
  BDG_TRACE(BDG_ID_NSscnGetFacEg, "NSscnGetFacEg");
  if (ctx == nullptr || ctx->mdl == nullptr || edge[0] == 0 || edge[1] == 0) return -1;
  const NMdlDat* m = ctx->mdl;
  const int lo = (edge[0] < edge[1] ? edge[0] : edge[1]) - 1;
  const int hi = (edge[0] < edge[1] ? edge[1] : edge[0]) - 1;
  const int U = m->unum + 1, unum = m->unum;
  const int r = lo / U, c = lo % U;
  const int mm = 2 * (r * unum + c + 1);
  face[0] = face[1] = 0;
  if (hi / U == r) {  // along a row
    if (r != m->vnum) face[0] = mm;
    if (r != 0) face[1] = mm - 2 * unum - 1;
  } else if (hi % U == c) {  // along a column
    if (c != unum) face[0] = mm - 1;
    if (c != 0) face[1] = 2 * (r * unum + c);
  } else {  // the cell's diagonal
    face[0] = mm - 1;
    face[1] = mm;
  }
  if (bdg_trc.snapping()) BdgSnpLinF("edge=%d %d face=%d %d", edge[0], edge[1], face[0], face[1]);
  return 0;
}

int NSscnGetFacVt(const NSscnfCutMsh* ctx, int vertex, int face[6]) {
  BDG_TRACE(BDG_ID_NSscnGetFacVt, "NSscnGetFacVt");
  if (ctx == nullptr || ctx->mdl == nullptr || vertex == 0) return -1;
  const NMdlDat* m = ctx->mdl;
  const int unum = m->unum;
  const int c = colOf(m, vertex), r = rowOf(m, vertex);
  const int k1 = c + (r - 1) * unum, k2 = c + (r - 2) * unum;
  const bool up = r != m->vnum + 1, down = r != 1, right = c != unum + 1, left = c != 1;
  face[0] = up && right ? 2 * k1 - 1 : 0;
  face[1] = up && right ? 2 * k1 : 0;
  face[2] = down && right ? 2 * k2 - 1 : 0;
  face[3] = down && left ? 2 * k2 - 2 : 0;
  face[4] = down && left ? 2 * k2 - 3 : 0;
  face[5] = up && left ? 2 * k1 - 2 : 0;
  if (bdg_trc.snapping())
    BdgSnpLinF("vertex=%d face=%d %d %d %d %d %d", vertex, face[0], face[1], face[2], face[3], face[4],
               face[5]);
  return 0;
}

int NSscnChkDirPt(const NSscnfCutMsh* ctx, int sign, int face, const double pnts[2][3], double facNrmA[3],
                  double dirVecA[3], int* dirFlg) {
  BDG_TRACE(BDG_ID_NSscnChkDirPt, "NSscnChkDirPt");
  *dirFlg = 1;
  const int rc = NSscnGetVecFc(ctx, 1, face, facNrmA);
  if (rc == 1) return 1;
  if (rc != 0) return -1;
  const double* m = ctx->ctPln->nrmA;
  if (std::fabs(zqDot3(facNrmA, m)) > 0.99999999) {
    *dirFlg = 0;
    return 0;
  }
  double d[3];
  zqvt01(3, pnts[1], pnts[0], d);
  if (zqLen3(d) < 1e-14) return 1;
  zqVecCross(facNrmA, m, dirVecA);
  normalize(dirVecA);
  if (sign < 0) {
    for (int k = 0; k < 3; ++k) dirVecA[k] = -dirVecA[k];
  }
  *dirFlg = zqDot3(dirVecA, d) > 0.0 ? 1 : -1;
  if (bdg_trc.snapping()) {
    BdgSnpLinF("face=%d sign=%d dirVec=%f %f %f dirFlg=%d", face, sign, dirVecA[0], dirVecA[1], dirVecA[2],
               *dirFlg);
  }
  return 0;
}

int NSscnChkCutFc(const NSscnfCutMsh* ctx, int sign, int vtxA, int vtxB, int face1, int face2, int* cut,
                  int* dir) {
  BDG_TRACE(BDG_ID_NSscnChkCutFc, "NSscnChkCutFc");
  *cut = 1;
  *dir = 1;
  const NMdlDat* m = ctx->mdl;
  double a[3], b[3], e[3];
  vtxPnt(m, vtxA, a);
  vtxPnt(m, vtxB, b);
  zqvt01(3, b, a, e);
  normalize(e);
  const double pts[2][3] = {{a[0], a[1], a[2]}, {b[0], b[1], b[2]}};
  double n1[3], n2[3], d1[3] = {0, 0, 0}, d2[3] = {0, 0, 0};
  int f1 = 0, f2 = 0;
  if (NSscnChkDirPt(ctx, sign, face1, pts, n1, d1, &f1) != 0) return 1;
  if (NSscnChkDirPt(ctx, sign, face2, pts, n2, d2, &f2) != 0) return 1;
  const double* dv = d1;
  if (f1 != 0 && f2 != 0) {
    *cut = zqDot3(d1, d2) > 0.0 ? 1 : 0;
  } else if (f1 == 0 && f2 == 0) {
    return 0;  // both faces lie in the plane
  } else {
    const int par = f1 == 0 ? face1 : face2;
    const double* other = f1 == 0 ? n2 : n1;
    dv = f1 == 0 ? d2 : d1;
    int v[3];
    facVtx(m, par, v);
    int third = 0;
    for (int k = 0; k < 3 && third == 0; ++k) {
      if (v[k] != vtxA && v[k] != vtxB) third = v[k];
    }
    if (third == 0) return -3;
    double w[3], t[3];
    vtxPnt(m, third, t);
    zqvt01(3, t, a, w);
    normalize(w);
    *cut = zqDot3(other, w) > 0.0 ? 1 : 0;
  }
  if (*cut == 1 && zqDot3(dv, e) <= 0.0) *dir = -1;
  if (bdg_trc.snapping()) BdgSnpLinF("face1=%d face2=%d cut=%d dir=%d", face1, face2, *cut, *dir);
  return 0;
}

int NSscnAreCPnt(NSscnfCutWrk* wrk, NSscnfCPnt** slot, int* number) {
  BDG_TRACE(BDG_ID_NSscnAreCPnt, "NSscnAreCPnt");
  if (wrk == nullptr || slot == nullptr || number == nullptr) return -1;
  return areSlot(BDG_ID_NSscnAreCPnt, wrk->maxCPnt, wrk->numCPnt, wrk->CPntA, slot, number);
}

int NSscnAreCLin(NSscnfCutWrk* wrk, NSscnfCLin** slot, int* number) {
  BDG_TRACE(BDG_ID_NSscnAreCLin, "NSscnAreCLin");
  if (wrk == nullptr || slot == nullptr || number == nullptr) return -1;
  return areSlot(BDG_ID_NSscnAreCLin, wrk->maxCLin, wrk->numCLin, wrk->CLinA, slot, number);
}

int NSscnSetCutLn(const NSscnfCutMsh* ctx, int face, int sPt, int ePt, NSscnfCutWrk* wrk,
                  NSscnfCLinMng* chain) {
  BDG_TRACE(BDG_ID_NSscnSetCutLn, "NSscnSetCutLn");
  if (ctx == nullptr || wrk == nullptr || chain == nullptr) return -1;
  NSscnfCLin* l = nullptr;
  int no = 0;
  if (NSscnAreCLin(wrk, &l, &no) != 0) return -2;
  l->FacNum = face;
  l->sPt = sPt;
  l->ePt = ePt;
  l->CFLAG = fac(ctx->mdl, face).valid == 1 ? 1 : 0;
  l->nLin = 0;
  if (chain->NUM == 0) {
    l->fLin = 0;
    chain->SCLIN = no;
  } else {
    l->fLin = chain->ECLIN;
    cln(wrk, chain->ECLIN).nLin = no;
  }
  chain->ECLIN = no;
  ++chain->NUM;
  return 0;
}

int NSscnCutIniFc(NSscnfCutMsh* ctx, int face, NSscnfCutWrk* wrk, NSscnfCLinMng* chain) {
  BDG_TRACE(BDG_ID_NSscnCutIniFc, "NSscnCutIniFc");
  if (ctx == nullptr || ctx->mdl == nullptr || wrk == nullptr || chain == nullptr || face < 1) return -1;
  const NMdlDat* m = ctx->mdl;
  int v[3];
  facVtx(m, face, v);
  int acr[3];  // the face across edge (v[k], v[k + 1])
  for (int k = 0; k < 3; ++k) {
    if (across(ctx, v[k], v[(k + 1) % 3], face, &acr[k]) != 0) return -2;
  }
  bool on[3];
  int nOn = 0;
  for (int k = 0; k < 3; ++k) {
    on[k] = onPln(ctx, vtxPtr(m, v[k]));
    if (on[k]) ++nOn;
  }
  if (bdg_trc.snapping()) BdgSnpLinF("face=%d vtx=%d %d %d on=%d", face, v[0], v[1], v[2], nOn);
  int first = 0, second = 0, dirFlg = 0;
  if (nOn == 3) return 1;
  if (nOn == 2) {
    const int k = !on[2] ? 0 : !on[0] ? 1 : 2;  // edge (v[k], v[k + 1]) lies in the plane
    const int a = v[k], b = v[(k + 1) % 3], g = acr[k];
    if (g == 0) {
      if (ctx->mode == 2) {
        const int ra = rowOf(m, a), rb = rowOf(m, b);
        if (ra == rb && ((ra == m->vnum + 1 && m->lsrfid != 0) || (ra == 1 && m->rsrfid != 0))) return 1;
      }
      const int rc = dirTest(ctx, 1, face, vtxPtr(m, a), vtxPtr(m, b), &dirFlg);
      if (rc < 0) return -4;
      if (rc != 0) return 2;
      if (dirFlg == 0) return 1;
    } else {
      int cut = 0, dir = 0;
      const int rc = NSscnChkCutFc(ctx, 1, a, b, face, g, &cut, &dir);
      if (rc < 0) return -3;
      if (rc > 0) return 2;
      setDone(ctx, g);
      if (cut != 1) return 1;
      dirFlg = dir;
    }
    if (vtxPt(ctx, dirFlg == 1 ? a : b, wrk, &first) != 0) return -5;
    if (vtxPt(ctx, dirFlg == 1 ? b : a, wrk, &second) != 0) return -5;
  } else if (nOn == 1) {
    const int k = on[0] ? 0 : on[1] ? 1 : 2;
    const int p = v[k], ea = v[(k + 1) % 3], eb = v[(k + 2) % 3];
    double x[3];
    if (!crossPln(ctx, vtxPtr(m, ea), vtxPtr(m, eb), x)) return 1;
    const int rc = dirTest(ctx, 1, face, vtxPtr(m, p), x, &dirFlg);
    if (rc < 0) return -4;
    if (rc != 0) return 2;
    if (dirFlg == 0) return 1;
    if (dirFlg == 1) {
      if (vtxPt(ctx, p, wrk, &first) != 0 || edgPt(ctx, x, ea, eb, wrk, &second) != 0) return -5;
    } else {
      if (edgPt(ctx, x, ea, eb, wrk, &first) != 0 || vtxPt(ctx, p, wrk, &second) != 0) return -5;
    }
  } else {
    const int ax = ctxAx(ctx);
    const double pos = ctxPos(ctx);
    int below = 0, above = 0;
    for (int k = 0; k < 3; ++k) {
      const double c = vtxPtr(m, v[k])[ax];
      if (c < pos) ++below;
      if (c > pos) ++above;
    }
    if (below == 3 || above == 3) return 1;
    double x[3][3];
    bool hit[3];
    int nHit = 0;
    for (int k = 0; k < 3; ++k) {
      hit[k] = crossPln(ctx, vtxPtr(m, v[k]), vtxPtr(m, v[(k + 1) % 3]), x[k]);
      if (hit[k]) ++nHit;
    }
    if (nHit < 2) return 1;
    int e1 = 1, e2 = 2;
    if (nHit == 2) {
      e1 = hit[0] ? 0 : 1;
      e2 = hit[2] ? 2 : 1;
    }
    const int rc = dirTest(ctx, 1, face, x[e1], x[e2], &dirFlg);
    if (rc < 0) return -4;
    if (rc != 0) return 2;
    if (dirFlg == 0) return 1;
    const int s = dirFlg == 1 ? e1 : e2, t = dirFlg == 1 ? e2 : e1;
    if (edgPt(ctx, x[s], v[s], v[(s + 1) % 3], wrk, &first) != 0) return -5;
    if (edgPt(ctx, x[t], v[t], v[(t + 1) % 3], wrk, &second) != 0) return -5;
  }
  if (NSscnSetCutLn(ctx, face, first, second, wrk, chain) != 0) return -6;
  setDone(ctx, face);
  return 0;
}

int NSscnCutCntPt(NSscnfCutMsh* ctx, int face, int cutPnt, int sign, NSscnfCutWrk* wrk, NSscnfCLinMng* chain,
                  int* newPnt) {
  BDG_TRACE(BDG_ID_NSscnCutCntPt, "NSscnCutCntPt");
  if (ctx == nullptr || wrk == nullptr || chain == nullptr || newPnt == nullptr || face < 1 || cutPnt < 1)
    return -1;
  const NMdlDat* m = ctx->mdl;
  setDone(ctx, face);
  int v[3];
  facVtx(m, face, v);
  // What the walk reads of the point, taken before the array may move.
  const NSscnfCPnt& cur = cpt(wrk, cutPnt);
  const int mshType = cur.mshType, id0 = cur.mshIdA[0], id1 = cur.mshIdA[1];
  int no = 0;
  if (mshType == 1) {
    const int p = id0;
    int k = 0;
    while (k < 3 && v[k] != p) ++k;
    if (k == 3) return -2;
    const int a = v[(k + 1) % 3], b = v[(k + 2) % 3];
    int ga = 0, gb = 0;
    if (across(ctx, p, a, face, &ga) != 0 || across(ctx, p, b, face, &gb) != 0) return -2;
    const bool onA = onPln(ctx, vtxPtr(m, a)), onB = onPln(ctx, vtxPtr(m, b));
    if (onA && onB) return 1;
    if (onA || onB) {
      const int q = onA ? a : b, h = onA ? ga : gb;
      if (h == 0) {
        int dirFlg = 0;
        const int rc = dirTest(ctx, sign, face, vtxPtr(m, p), vtxPtr(m, q), &dirFlg);
        if (rc < 0) return -4;
        if (rc != 0 || dirFlg != 1) return 1;
      } else {
        int cut = 0, dir = 0;
        if (NSscnChkCutFc(ctx, sign, p, q, face, h, &cut, &dir) < 0) return -3;
        setDone(ctx, h);
      }
      if (vtxPt(ctx, q, wrk, &no) != 0) return -5;
    } else {
      double x[3];
      if (!crossPln(ctx, vtxPtr(m, a), vtxPtr(m, b), x)) return 1;
      int dirFlg = 0;
      const int rc = dirTest(ctx, sign, face, cur.cutPntA, x, &dirFlg);  // no point added yet
      if (rc < 0) return -4;
      if (rc != 0 || dirFlg != 1) return 1;
      if (edgPt(ctx, x, a, b, wrk, &no) != 0) return -5;
    }
  } else {
    const int e0 = id0, e1 = id1;
    int k = 0;  // the edge (v[k], v[k + 1]) holding the point
    while (k < 3 && !((v[k] == e0 && v[(k + 1) % 3] == e1) || (v[k] == e1 && v[(k + 1) % 3] == e0))) ++k;
    if (k == 3) return -2;
    const int c = v[(k + 2) % 3];
    if (onPln(ctx, vtxPtr(m, c))) {
      if (vtxPt(ctx, c, wrk, &no) != 0) return -5;
    } else {
      double x[3];
      bool found = false;
      for (int s = 1; s <= 2 && !found; ++s) {
        const int a = v[(k + s) % 3], b = v[(k + s + 1) % 3];
        if (crossPln(ctx, vtxPtr(m, a), vtxPtr(m, b), x)) {
          found = true;
          if (edgPt(ctx, x, a, b, wrk, &no) != 0) return -5;
        }
      }
      if (!found) return 1;
    }
  }
  if (NSscnSetCutLn(ctx, face, cutPnt, no, wrk, chain) != 0) return -6;
  *newPnt = no;
  return 0;
}

int NSscnCutCntFc(NSscnfCutMsh* ctx, int face, int cutPnt, int sign, NSscnfCutWrk* wrk, NSscnfCLinMng* out) {
  BDG_TRACE(BDG_ID_NSscnCutCntFc, "NSscnCutCntFc");
  if (out != nullptr) *out = NSscnfCLinMng{0, 0, 0};
  if (ctx == nullptr || wrk == nullptr || out == nullptr || face == 0 || cutPnt < 1 || (sign != 1 && sign != -1))
    return -1;
  int f = face, p = cutPnt;
  for (;;) {
    int cand[6] = {0, 0, 0, 0, 0, 0};
    int nCand = 0;
    NSscnfCPnt& pc = cpt(wrk, p);
    if (pc.mshType == 1) {
      if (NSscnGetFacVt(ctx, pc.mshIdA[0], cand) != 0) return -2;
      nCand = 6;
    } else {
      pc.mshType = 2;
      if (NSscnGetFacEg(ctx, pc.mshIdA, cand) != 0) return -3;
      nCand = 2;
    }
    bool cont = false;
    int nf = 0, np = 0;
    for (int k = 0; k < nCand; ++k) {
      const int g = cand[k];
      if (g == 0 || g == f || fac(ctx->mdl, g).valid == 2 || done(ctx, g)) continue;
      if (cont) {
        setDone(ctx, g);
        continue;
      }
      int q = 0;
      const int rc = NSscnCutCntPt(ctx, g, p, sign, wrk, out, &q);
      if (rc < 0) return -4;
      if (rc == 0) {
        cont = true;
        nf = g;
        np = q;
      }
    }
    if (!cont) return 0;
    f = nf;
    p = np;
  }
}
