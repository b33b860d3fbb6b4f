// Boundary points: with BOND_HOLD ON the CL of an area pass exactly through
// the points where they meet the case's boundary lines. The points are
// inserted into CL data records (type 9), judged by how much they bend the
// line, and kept through thinning by doubling them.
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "base/bm.h"
#include "kernel/base/ygeom.h"
#include "kernel/base/zgeom.h"
#include "machining/clmake/clm_common_internal.h"
#include "machining/clmake/nskvn_clm.h"
#include "machining/clmake/nskvn_clm_internal.h"
#include "machining/offset/nskvn_ofs.h"
#include "run/nskvn_run.h"
#include "store/nsplb.h"

namespace {

using P3 = double[3];

double calAng() { return NSkvnxPrmSet.calCndSP != nullptr ? NSkvnxPrmSet.calCndSP->ang : 1.0e-3; }

// Normalises v when it is longer than tol; true when it was.
bool unit(double* v, double tol) {
  const double l = zqLen3(v);
  if (l <= tol) return false;
  for (int k = 0; k < 3; ++k) v[k] /= l;
  return true;
}
double angle(const double* u, const double* v) {
  double c = u[0] * v[0] + u[1] * v[1] + u[2] * v[2];
  c = c < -1.0 ? -1.0 : (c > 1.0 ? 1.0 : c);
  return std::acos(c);
}

}  // namespace

int NSkvnAddBndPT(int* numAddPntP, NSplbfPlyLPnt** pntsPP) {
  BDG_TRACE(BDG_ID_NSkvnAddBndPT, "NSkvnAddBndPT");
  static const char me[] = "NSkvnAddBndPT";
  if (numAddPntP == nullptr || pntsPP == nullptr || *numAddPntP < 1 || *pntsPP == nullptr) {
    std::printf("\n[%s ERROR(%d)] Input Parameter\n", me, -1);
    return -1;
  }
  const int n = *numAddPntP;
  const NSplbfPlyLPnt* old = *pntsPP;
  int th = 0;
  for (int i = 0; i < n; ++i) th += old[i].ccvflg == 1 ? 1 : 0;
  if (th == 0) return 0;
  const std::int64_t cnt = static_cast<std::int64_t>(n) + th;
  auto* a = static_cast<NSplbfPlyLPnt*>(BmAllocAry(bdg_trc.id(), cnt, sizeof(NSplbfPlyLPnt)));
  if (a == nullptr) {
    std::printf("\n[%s ERROR(%d)] BmAllocArea() return NULL ( Request Size: %d )\n", me, -2,
                static_cast<int>(cnt * static_cast<std::int64_t>(sizeof(NSplbfPlyLPnt))));
    return -2;
  }
  int k = 0;
  for (int i = 0; i < n; ++i) {
    a[k++] = old[i];
    if (old[i].ccvflg == 1) a[k++] = old[i];
  }
  BmFreeArea(*pntsPP);
  *pntsPP = a;
  *numAddPntP = k;
  return 0;
}

int NSkvnGetNerPL(double tol, int numA, const double (*pntA)[3], int numB,
                  const double (*pntB)[3], int* nearPos1P, int* nearPos2P, int* seflg1P,
                  int* seflg2P, double* nearA) {
  BDG_TRACE(BDG_ID_NSkvnGetNerPL, "NSkvnGetNerPL");
  static const char me[] = "NSkvnGetNerPL";
  if (pntA == nullptr || pntB == nullptr || nearPos1P == nullptr || nearPos2P == nullptr ||
      seflg1P == nullptr || seflg2P == nullptr || nearA == nullptr) {
    return -1;
  }
  if (numA < 2 || numB < 2) {
    std::printf("\n[%s ERROR(%d)] Input Parameter\n", me, -2);
    return -2;
  }
  if (tol < 0.0) return -3;
  *nearPos1P = *nearPos2P = 0;
  nearA[8] = DBL_MAX;
  const double dd = clm::Dist();
  bool found = false;
  // Where the line point at distance t from the segment start lands: the
  // start (flag 1), the end (flag 2) or the point itself (flag 0).
  auto place = [dd](const double* s, const double* e, const double* lp, double t, double len,
                    double* out, double* par) {
    if (t <= dd) {
      std::memcpy(out, s, sizeof(P3));
      *par = 0.0;
      return 1;
    }
    if (t >= len - dd) {
      std::memcpy(out, e, sizeof(P3));
      *par = 1.0;
      return 2;
    }
    std::memcpy(out, lp, sizeof(P3));
    *par = t / len;
    return 0;
  };
  for (int i = 0; i + 1 < numA; ++i) {
    const double* a0 = pntA[i];
    const double* a1 = pntA[i + 1];
    P3 da;
    zqvt01(3, a1, a0, da);
    const double la = zqLen3(da);
    if (la < dd) continue;
    for (double& c : da) c /= la;
    const double bx0 = std::fmin(a0[0], a1[0]) - tol, bx1 = std::fmax(a0[0], a1[0]) + tol;
    const double by0 = std::fmin(a0[1], a1[1]) - tol, by1 = std::fmax(a0[1], a1[1]) + tol;
    for (int k = 0; k + 1 < numB; ++k) {
      const double* b0 = pntB[k];
      const double* b1 = pntB[k + 1];
      if (std::fmax(b0[0], b1[0]) < bx0 || std::fmin(b0[0], b1[0]) > bx1 ||
          std::fmax(b0[1], b1[1]) < by0 || std::fmin(b0[1], b1[1]) > by1) {
        continue;
      }
      P3 db;
      zqvt01(3, b1, b0, db);
      const double lb = zqLen3(db);
      if (lb < dd) continue;
      for (double& c : db) c /= lb;
      double ns[kGeoNstLen];
      if (znln00(3, 3, a0, da, 3, b0, db, dd, calAng(), ns) != 0) continue;
      double r[9];
      const int f1 = place(a0, a1, ns + kGeoNstPnt1, ns[kGeoNstPrm1], la, r, &r[3]);
      const int f2 = place(b0, b1, ns + kGeoNstPnt2, ns[kGeoNstPrm2], lb, r + 4, &r[7]);
      r[8] = f1 != 0 || f2 != 0 ? std::sqrt(zqDist2(3, r, r + 4)) : ns[kGeoNstDist];
      if (r[8] < nearA[8]) {
        std::memcpy(nearA, r, sizeof r);
        *nearPos1P = i;
        *nearPos2P = k;
        *seflg1P = f1;
        *seflg2P = f2;
        found = true;
      }
    }
  }
  return found ? 0 : 1;
}

int NSkvnJdgInsPT(int jdgMode, const double* insPnt, const double* chk1, const double* chk2,
                  const double* chk3, const double* chk4, NSkvnfUnCutRegion* ucr,
                  const double* bndPnt1, const double* bndPnt2, double* jdgAngP) {
  BDG_TRACE(BDG_ID_NSkvnJdgInsPT, "NSkvnJdgInsPT");
  static const char me[] = "NSkvnJdgInsPT";
  if (jdgAngP != nullptr) *jdgAngP = 0.0;
  if (jdgMode < 0 || jdgMode > 3 || (jdgMode == 2 && ucr == nullptr) || jdgAngP == nullptr ||
      insPnt == nullptr || chk1 == nullptr || chk2 == nullptr || chk3 == nullptr ||
      chk4 == nullptr || bndPnt1 == nullptr || bndPnt2 == nullptr) {
    std::printf("\n[%s ERROR(%d)] Input Parameter\n", me, -1);
    return -1;
  }
  const double tolLen1 = clm::Dist();
  const double tolLen2 = 1.2 * NSkvnxScnPth;
  const double tolAng2 = (jdgMode == 1 || jdgMode == 3 ? 120.0 : 60.0) * NSKVN_DEGRAD;
  const double tolAng3 = 1.0 * NSKVN_DEGRAD;
  // (1) the segment, and the point's distance from it in the plane.
  if (zqDist2(3, chk1, chk2) < tolLen1 * tolLen1) return 1;
  {
    const P3 a = {chk1[0], chk1[1], 0.0}, b = {chk2[0], chk2[1], 0.0};
    const P3 p = {insPnt[0], insPnt[1], 0.0};
    double d = 0.0, prm = 0.0;
    P3 foot;
    if (NSkvnNptLinpt(a, b, p, tolLen1, &d, foot, &prm) >= 0) {
      if (d > tolLen2) return 2;
    } else if (zqDist2(3, p, a) > tolLen2 * tolLen2 || zqDist2(3, p, b) > tolLen2 * tolLen2) {
      return 2;
    }
  }
  // (2) a point on an end.
  if (zqDist2(3, insPnt, chk1) < tolLen1 * tolLen1 || zqDist2(3, insPnt, chk2) < tolLen1 * tolLen1)
    return 3;
  // (4) the side of the surface the point lies on.
  if (jdgMode == 1 || jdgMode == 2) {
    P3 nrm = {0.0, 0.0, 0.0};
    for (const double* c : {chk1, chk2}) {
      int dir = 0, no = 0, lin = 0;
      double prm = 0.0, md = 0.0;
      P3 cp, tp;
      if (NSkvnMakNrmPT(c, &dir, &no, &lin, &prm, &md, cp, tp) != 0) return 5;
      for (int k = 0; k < 3; ++k) nrm[k] += tp[k] - cp[k];
    }
    P3 ins = {0.0, 0.0, 0.0};
    double d = 0.0, prm = 0.0;
    P3 foot;
    if (NSkvnNptLinpt(chk1, chk2, insPnt, tolLen1, &d, foot, &prm) >= 0)
      zqvt01(3, insPnt, foot, ins);
    if (zqLen3(nrm) > tolLen1 && zqLen3(ins) > tolLen1) {
      unit(nrm, 0.0);
      unit(ins, 0.0);
      if (angle(nrm, ins) > tolAng2) return 5;
    }
  }
  // (5) a segment running along the boundary line.
  if (jdgMode == 2) {
    P3 u = {chk2[0] - chk1[0], chk2[1] - chk1[1], 0.0};
    P3 v = {bndPnt2[0] - bndPnt1[0], bndPnt2[1] - bndPnt1[1], 0.0};
    if (unit(u, tolLen1) && unit(v, tolLen1)) {
      double c = std::fabs(u[0] * v[0] + u[1] * v[1]);
      c = c > 1.0 ? 1.0 : c;
      if (std::acos(c) < tolAng3) return 6;
    }
  }
  // (6) the bend: growth of the turning angles at the two segment ends.
  P3 e1, e2, s, w1, w2;
  zqvt01(3, insPnt, chk1, e1);
  zqvt01(3, chk2, insPnt, e2);
  zqvt01(3, chk2, chk1, s);
  zqvt01(3, chk1, chk3, w1);
  zqvt01(3, chk4, chk2, w2);
  unit(e1, 0.0);
  unit(e2, 0.0);
  unit(s, 0.0);
  const bool hasW1 = unit(w1, tolLen1);
  const bool hasW2 = unit(w2, tolLen1);
  double ang1 = 0.0, ang2, ang3, ang4 = 0.0;
  if (hasW1) {
    ang1 = angle(s, w1);
    ang2 = angle(w1, e1);
  } else {
    ang2 = angle(s, e1);
  }
  if (hasW2) {
    ang3 = angle(w2, e2);
    ang4 = angle(s, w2);
  } else {
    ang3 = angle(s, e2);
  }
  *jdgAngP = ((ang2 - ang1) + (ang3 - ang4)) / 2.0;
  return 0;
}

namespace {

// The point before p (dir -1) or after it (dir 1) farther than DISTANCE from
// it, at most n steps; the end of an open line gives p itself, a closed line
// continues from its other end.
const double* neighbour(const NSkvnfCLData* cl, const NSkvnfCLPoint* p, int dir, bool closed,
                        double dd) {
  const NSkvnfCLPoint* last = cl->clPntSP;
  while (last->nxtSP != nullptr) last = last->nxtSP;
  const NSkvnfCLPoint* c = dir < 0 ? p->preSP : p->nxtSP;
  for (int k = 0; k < cl->numclp; ++k) {
    if (c == nullptr) {
      if (!closed) return p->clptS.pntS;
      c = dir < 0 ? last : cl->clPntSP;
    }
    if (zqDist2(3, c->clptS.pntS, p->clptS.pntS) > dd * dd) return c->clptS.pntS;
    c = dir < 0 ? c->preSP : c->nxtSP;
  }
  return p->clptS.pntS;
}

}  // namespace

int NSkvnInsBnd02(NSkvnfBndLine* bnd, NSkvnfUnCutRegion* ucr, NSkvnfCLData* cl) {
  BDG_TRACE(BDG_ID_NSkvnInsBnd02, "NSkvnInsBnd02");
  static const char me[] = "NSkvnInsBnd02";
  if (NSkvnxBndHldFlg == 0) return 0;
  if (bnd == nullptr || ucr == nullptr || cl == nullptr || cl->clPntSP == nullptr) {
    std::printf("\n[%s ERROR(%d)] Input Parameter\n", me, -1);
    return -1;
  }
  if (bnd->numLin < 1 || bnd->linSP == nullptr || cl->numclp < 2) return 0;
  const NSkvnfSlvPrm* sp = NSkvnxPrmSet.slvPrmSP;
  const double maxAng = sp != nullptr && sp->pitTyp == 1 ? 0.0 : 20.0 * NSKVN_DEGRAD;
  const double dd = clm::Dist();
  const NSkvnfCLPoint* tail = cl->clPntSP;
  while (tail->nxtSP != nullptr) tail = tail->nxtSP;
  bool closed = true;
  for (int k = 0; k < 3; ++k) {
    closed = closed && std::fabs(cl->clPntSP->clptS.pntS[k] - tail->clptS.pntS[k]) < 1.0e-5;
  }
  NSkvnfCLPoint* p = cl->clPntSP;
  for (int seg = 0; seg < cl->numclp - 1 && p != nullptr && p->nxtSP != nullptr;) {
    NSkvnfCLPoint* q = p->nxtSP;
    if (zqDist2(3, p->clptS.pntS, q->clptS.pntS) < dd * dd) {
      p = q;
      ++seg;
      continue;
    }
    const double seg2[2][3] = {{p->clptS.pntS[0], p->clptS.pntS[1], p->clptS.pntS[2]},
                               {q->clptS.pntS[0], q->clptS.pntS[1], q->clptS.pntS[2]}};
    const double* before = neighbour(cl, p, -1, closed, dd);
    const double* after = neighbour(cl, q, 1, closed, dd);
    double best = 1.0e9;
    int cand = -1;
    double candNear[9];
    for (int j = 0; j < bnd->numLin; ++j) {
      const NSkvnfUnCutRng& line = bnd->linSP[j];
      if (line.numLinDat < 1 || line.linDatSP == nullptr) continue;
      const NSkvnfPntsLin& pl = line.linDatSP[0];
      if (pl.numPnt < 2 || pl.pntsSP == nullptr) continue;
      int n1 = 0, n2 = 0, f1 = 0, f2 = 0;
      double nr[9];
      const int st = NSkvnGetNerPL(NSkvnxScnPth, 2, seg2, pl.numPnt, pl.pntsSP, &n1, &n2, &f1, &f2, nr);
      if (st == 1) continue;
      if (st != 0) {
        std::printf("\n[%s ERROR(%d)] on NSkvnGetNerPL(%d)\n", me, -4, st);
        return -4;
      }
      static const double zero[3] = {0.0, 0.0, 0.0};
      const bool whole = n2 >= 0 && n2 + 1 < pl.numPnt;
      const double* b1 = whole ? pl.pntsSP[n2] : zero;
      const double* b2 = whole ? pl.pntsSP[n2 + 1] : zero;
      double ang = 0.0;
      const int js = NSkvnJdgInsPT(2, nr + 4, seg2[0], seg2[1], before, after, ucr, b1, b2, &ang);
      if (js == 0 && ang <= maxAng && ang < best) {
        best = ang;
        cand = j;
        std::memcpy(candNear, nr, sizeof nr);
      }
    }
    if (cand < 0) {
      p = q;
      ++seg;
      continue;
    }
    auto* np = static_cast<NSkvnfCLPoint*>(BmAllocArea(bdg_trc.id(), sizeof(NSkvnfCLPoint)));
    if (np == nullptr) {
      std::printf("\n[%s ERROR] BmAllocArea() return NULL ( Request Size: %d )\n", me,
                  static_cast<int>(sizeof(NSkvnfCLPoint)));
      return -2;
    }
    std::memset(np, 0, sizeof *np);
    np->no = -1;
    clm::EmptyScn(&np->scnInfS);
    clm::EmptyScn(&np->scnInf2S);
    for (NSkvnfScnInf& m : np->meshA) clm::EmptyScn(&m);
    NSkvnfCLPtInf& c = np->clptS;
    c.type = 9;
    c.clip = 1;
    c.useFlg = 1;
    c.clipCLNo = cand;
    c.par = candNear[7];
    for (int k = 0; k < 3; ++k) c.pntS[k] = c.dblA[k] = candNear[4 + k];
    c.clippar = -1.0e9;
    NSkvnfCLPoint* base = p;  // p stays: the next segment is p to the new point
    const int st = NSkvnAddTrpCL(cl->clno, &cl, 1, &base, np);
    if (st != 0) {
      BmFreeArea(np);
      std::printf("\n[%s ERROR(%d)] on NSkvnAddTrpCL(%d)\n", me, -5, st);
      return -5;
    }
  }
  int no = 1;
  for (NSkvnfCLPoint* r = cl->clPntSP; r != nullptr; r = r->nxtSP, ++no) {
    r->no = no;
    r->clptS.trcIdx = no;
  }
  return 0;
}

namespace {

// A CL data record of CL number 0 holding the points of a line.
int kvnIB0Sub00(const NSkvnfPntsLin* pl, NSkvnfCLData** clP) {
  BDG_TRACE(BDG_ID_kvnIB0Sub00, "kvnIB0Sub00");
  *clP = nullptr;
  NSkvnfCLPoint* base = nullptr;
  for (int i = 0; i < pl->numPnt; ++i) {
    auto* p = static_cast<NSkvnfCLPoint*>(BmAllocArea(bdg_trc.id(), sizeof(NSkvnfCLPoint)));
    if (p == nullptr) return -1;
    std::memset(p, 0, sizeof *p);
    p->no = i;
    p->scnInfS.scnDir = 1;
    p->scnInf2S = p->scnInfS;
    p->clptS.trcIdx = i;
    p->clptS.useFlg = 1;
    p->clptS.clipCLNo = -1;
    std::memcpy(p->clptS.pntS, pl->pntsSP[i], sizeof(P3));
    if (NSkvnAddTrpCL(0, clP, 1, &base, p) != 0) {
      BmFreeArea(p);
      return -1;
    }
  }
  return 0;
}

// Frees a CL data record and its points.
int kvnIB0Sub01(NSkvnfCLData* cl) {
  BDG_TRACE(BDG_ID_kvnIB0Sub01, "kvnIB0Sub01");
  if (cl == nullptr) return 0;
  for (NSkvnfCLPoint* p = cl->clPntSP; p != nullptr;) {
    NSkvnfCLPoint* n = p->nxtSP;
    BmFreeArea(p);
    p = n;
  }
  BmFreeArea(cl);
  return 0;
}

// Writes the element path's tool centres back as line j of the set.
int kvnIB0Sub02(const NSplbfEltPPts* elt, int j, NSkvnfUnCutRng* set) {
  BDG_TRACE(BDG_ID_kvnIB0Sub02, "kvnIB0Sub02");
  if (j >= set->numRng || j >= set->numLinDat || set->rngSP == nullptr) return -1;
  const int n = elt->numPnt;
  auto* pts = static_cast<double(*)[3]>(BmAllocAry(bdg_trc.id(), n, sizeof(P3)));
  if (pts == nullptr) return -2;
  for (int i = 0; i < n; ++i) std::memcpy(pts[i], elt->pntsSP[i].cpntA, sizeof(P3));
  NSkvnfPntsLin& pl = set->linDatSP[j];
  if (pl.pntsSP != nullptr) BmFreeArea(pl.pntsSP);
  // The per-point arrays belong to the old points and cannot follow the new
  // ones: they are released, so nothing reads them past their length.
  for (void* a : {static_cast<void*>(pl.flgP), static_cast<void*>(pl.iDatP),
                  static_cast<void*>(pl.dDatP)}) {
    if (a != nullptr) BmFreeArea(a);
  }
  pl.flgP = nullptr;
  pl.iDatP = nullptr;
  pl.dDatP = nullptr;
  pl.pntsSP = pts;
  pl.numPnt = n;
  for (int a = 0; a < 3; ++a) {
    set->boxA[a] = elt->boxAA[a][0];
    set->boxA[a + 3] = elt->boxAA[a][1];
  }
  NSkvnfScnRng& r = set->rngSP[j];
  r.clpStS.par = 0.0;
  std::memcpy(r.clpStS.pntS, pts[0], sizeof(P3));
  r.clpEdS.par = n - 1;
  std::memcpy(r.clpEdS.pntS, pts[n - 1], sizeof(P3));
  r.rngStS = r.clpStS;
  r.rngEdS = r.clpEdS;
  return 0;
}

void freeElt(NSplbfEltPPts* e) {
  if (e->pntsSP != nullptr) BmFreeArea(e->pntsSP);
  BmFreeArea(e);
}

// Puts the new element path into the offset line paths where set idx has
// its path, or frees it.
int kvnIB0Sub03(int idx, const NSkvnfOffAreaDat* oad, NSplbfEltPPts** eltP, NSplbfEltPPts* pth) {
  BDG_TRACE(BDG_ID_kvnIB0Sub03, "kvnIB0Sub03");
  NSplbfEltPPts* e = *eltP;
  *eltP = nullptr;
  const int kind = oad->arType;
  const bool ring2 = kind == 2 && NSkvnxOfstSideFlg == 2;
  const bool upd = (idx == 0 && kind != 4) || (idx == 1 && ring2);
  if (pth == nullptr || !upd) {
    freeElt(e);
    return 0;
  }
  const int nBas = oad->basLinSP != nullptr ? oad->basLinSP->numLinDat : 0;
  const int nAst = oad->astLinSP != nullptr ? oad->astLinSP->numLinDat : 0;
  NSplbfEltPPts* tgt = pth;
  if (ring2 || nBas > 1) {
    tgt = nullptr;
    const double t = clm::Tol();
    int k = 0;
    for (NSplbfEltPPts* c = pth; c != nullptr && k < nBas + nAst && tgt == nullptr;
         c = c->nextSP, ++k) {
      if (c->pntsSP != nullptr && c->numPnt > 0 && e->numPnt > 0 &&
          zqDist2(3, c->pntsSP[0].cpntA, e->pntsSP[0].cpntA) < t * t) {
        tgt = c;
      }
    }
    if (tgt == nullptr) {
      freeElt(e);
      return 0;
    }
  }
  if (tgt->pntsSP != nullptr) BmFreeArea(tgt->pntsSP);
  tgt->numPnt = e->numPnt;
  tgt->pntsSP = e->pntsSP;
  std::memcpy(tgt->boxAA, e->boxAA, sizeof tgt->boxAA);
  std::memcpy(tgt->stPntA, e->stPntA, sizeof tgt->stPntA);
  std::memcpy(tgt->edPntA, e->edPntA, sizeof tgt->edPntA);
  BmFreeArea(e);
  return 0;
}

}  // namespace

int NSkvnInsBnd00(NSkvnfBndLine* bnd, NSkvnfUnCutRegion* ucr, NSplbfEltPPts* pth,
                  NSkvnfOffAreaDat* oad) {
  BDG_TRACE(BDG_ID_NSkvnInsBnd00, "NSkvnInsBnd00");
  static const char me[] = "NSkvnInsBnd00";
  if (NSkvnxBndHldFlg == 0) return 0;
  if (bnd == nullptr || ucr == nullptr || oad == nullptr) {
    std::printf("\n[%s ERROR(%d)] Input Parameter\n", me, -1);
    return -1;
  }
  if (bnd->numLin < 1) return 0;
  NSkvnfUnCutRng* sets[4] = {nullptr, nullptr, nullptr, nullptr};
  const NSkvnfSlvPrm* sp = NSkvnxPrmSet.slvPrmSP;
  switch (sp != nullptr ? sp->areTyp : oad->arType) {
    case 3: sets[0] = oad->basLinSP; break;
    case 4: sets[1] = oad->astLinSP; break;
    case 2:
      sets[0] = oad->basLinSP;
      sets[1] = oad->astLinSP;
      break;
    case 1:
      sets[0] = oad->basLinSP;
      sets[1] = oad->astLinSP;
      sets[2] = oad->arAstLinSA[0];
      sets[3] = oad->arAstLinSA[1];
      break;
    default: break;
  }
  auto subFail = [&](int st, const char* name, int r) {
    std::printf("\n[%s ERROR(%d)] on %s(%d)\n", me, st, name, r);
    return st;
  };
  const double tol = clm::Tol();
  for (int s = 0; s < 4; ++s) {
    NSkvnfUnCutRng* set = sets[s];
    if (set == nullptr || set->numLinDat < 1 || set->linDatSP == nullptr) continue;
    for (int j = 0; j < set->numLinDat; ++j) {
      const NSkvnfPntsLin& pl = set->linDatSP[j];
      if (pl.numPnt < 2 || pl.pntsSP == nullptr) continue;
      if (pl.numPnt == 2 && zqDist2(3, pl.pntsSP[0], pl.pntsSP[1]) < tol * tol) continue;
      NSkvnfCLData* cl = nullptr;
      int r = kvnIB0Sub00(&pl, &cl);
      if (r != 0) {
        kvnIB0Sub01(cl);
        return subFail(-3, "kvnIB0Sub00", r);
      }
      const int before = cl->numclp;
      r = NSkvnInsBnd02(bnd, ucr, cl);
      if (r != 0) {
        kvnIB0Sub01(cl);
        std::printf("\n[%s ERROR(%d)] on NSkvnInsBnd02(%d)\n", me, -4, r);
        return -4;
      }
      if (cl->numclp == before) {
        kvnIB0Sub01(cl);
        continue;
      }
      NSplbfEltPPts* elt = nullptr;
      r = NSkvnPrjLinCL(cl, 0, 0, &elt);
      kvnIB0Sub01(cl);
      if (r != 0) {
        std::printf("\n[%s ERROR(%d)] on NSkvnPrjLinCL(%d)\n", me, -6, r);
        return -6;
      }
      r = NSkvnMbkCldat(elt);
      if (r != 0) {
        freeElt(elt);
        std::printf("\n[%s ERROR(%d)] on NSkvnMbkCldat(%d)\n", me, -7, r);
        return -7;
      }
      r = kvnIB0Sub02(elt, j, set);
      if (r != 0) {
        freeElt(elt);
        return subFail(-8, "kvnIB0Sub02", r);
      }
      r = kvnIB0Sub03(s, oad, &elt, pth);
      if (r != 0) return subFail(-9, "kvnIB0Sub03", r);
    }
  }
  return 0;
}
