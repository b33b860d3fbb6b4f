// Gouges of a boundary trace: where the trace of one loop over the mesh
// meets itself (an offset surface can fold it back), the meeting points are
// put into the trace and the loops between partner points are cut out of
// the chain that lies over the trace's points.
#include <cmath>
#include <cstring>

#include "base/bdg.h"
#include "base/bm.h"
#include "kernel/base/ygeom.h"
#include "kernel/base/zgeom.h"
#include "model/mesh_trace_internal.h"
#include "model/nsglb.h"

namespace {


NSglbfGInf& Inf(const NSglbfGInfLst* lst, std::int32_t no) { return lst->infA[no - 1]; }

// Foot of p on the line from s along the unit direction u (a zero u gives
// the start point): parameter t (a length) and distance d. -3 on failure.
int Foot(const double* p, const double* s, const double* u, double len, double told, double tola,
         bool snap, double* foot, double* t, double* d) {
  if (len < 1.0e-14) {
    std::memcpy(foot, s, 3 * sizeof(double));
    *t = 0.0;
    *d = zqDist3(p, s);
    return 0;
  }
  const int st = zhpl00(3, p, 3, s, u, told, tola, foot, t, d);
  if (snap) {
    BdgSnpVal("zhpl00 status  =", "%d", st);
    BdgSnpVal("wprm =", "%f", *t);
    Bdgsnp("xpntA =", "%f", foot, 3, 3);
    BdgSnpVal("dist =", "%f", *d);
  }
  return st < 0 ? -3 : 0;
}

// Length and unit direction of the segment a-b (0 direction when shorter
// than 1e-14).
double Dir(const double* a, const double* b, double* u) {
  const double len = zqDist3(a, b);
  for (int i = 0; i < 3; ++i) u[i] = len < 1.0e-14 ? 0.0 : (b[i] - a[i]) / len;
  return len;
}

// Appends a point to the trace. -9 on failure.
int AddPoint(void* page, NTmpPly* ply, double prm, const double* xyz, std::uint8_t outflg,
             std::uint8_t toptyp, std::int32_t topid, std::int32_t bndid, std::int32_t* noP) {
  const double zero[3] = {0.0, 0.0, 0.0};
  if (NSglbETmpPyRg(page, ply->lopno, prm, zero, xyz, zero, 0, 0, outflg, 0, toptyp, 0, 0, bndid,
                    0, topid, nullptr, ply) < 0) {
    return -9;
  }
  *noP = ply->npnt;
  return 0;
}

bool BoxesMeet(const double* a, const double* b) {
  for (int k = 0; k < 3; ++k) {
    if (a[2 * k + 1] < b[2 * k] || b[2 * k + 1] < a[2 * k]) return false;
  }
  return true;
}

// The parameter along the segment p0-p1 (parameters w0, w1) of a point x.
double Along(const NTmpPnt& p0, const NTmpPnt& p1, const double* x) {
  const double len = zqDist3(p0.xyz, p1.xyz);
  if (len < 1.0e-14) return p0.prm;
  return p0.prm + (p1.prm - p0.prm) * zqDist3(x, p0.xyz) / len;
}

// One pair of segments A (element g) and B (element h) of the crossing
// search; inserted elements and points are addressed by number.
struct PairSearch {
  void* page;
  const NSglbfMshWrk* msh;
  NTmpPly* ply;
  NSglbfGInfLst* lst;
  const double* tol;
  bool snap;

  const NTmpPnt& Pt(std::int32_t no) const { return ply->pntA[no - 1]; }

  // New element next to a (after it with mode 1, else before) with the
  // given point, partner and box. -6 on failure.
  int Insert(std::int32_t a, int mode, std::int32_t pnt, std::int32_t dup, const double* box,
             std::int32_t* noP) {
    NSglbfGInf* e = nullptr;
    double b[6];
    std::memcpy(b, box, sizeof b);
    if (NSglbEGInfReg(page, lst, a, mode, noP, &e) < 0) return -6;
    e->pnt = pnt;
    e->dup = dup;
    std::memcpy(e->box, b, sizeof b);
    return 0;
  }

  int Run(std::int32_t g, std::int32_t h) {
    const NSglbfGInf G = Inf(lst, g), H = Inf(lst, h);
    const NTmpPnt A0 = Pt(G.pnt + G.same), A1 = Pt(Inf(lst, G.next).pnt);
    const NTmpPnt B0 = Pt(H.pnt + H.same), B1 = Pt(Inf(lst, H.next).pnt);
    if (snap) BdgSnpLinF("<<線分：干渉有り>>  線分1[%d-%d]  線分2[%d-%d]", g, G.next, h, H.next);
    int xnum = 0, xstat[2] = {0, 0};
    double x[3] = {0.0, 0.0, 0.0};
    if (NSglbEGIntLin(A0.xyz, A1.xyz, B0.xyz, B1.xyz, tol, &xnum, xstat, x) != 0) return -5;
    if (snap) BdgSnpLinF("<<線分：交点計算結果>>  No=%d, status=%d,%d", xnum, xstat[0], xstat[1]);
    for (int k = 0; k < xnum; ++k) {
      const int kind = xstat[k];
      if (kind == 1) {
        if (Inf(lst, g).dup == 0 && Inf(lst, h).dup == 0 && A0.toptyp == B0.toptyp &&
            A0.topid == B0.topid) {
          Inf(lst, g).dup = h;
          Inf(lst, h).dup = g;
        }
      } else if (kind == 3 || kind == 7) {
        // An end of one segment inside the other, on the same mesh element.
        const bool a = kind == 3;
        const std::int32_t own = a ? g : h;
        if (Inf(lst, own).dup != 0) continue;
        std::int32_t typ = 0, id = 0;
        const std::int32_t other = a ? H.pnt + H.same : G.pnt + G.same;
        if (glbInqPtFc(msh, ply, other, &typ, &id) != 0) return -10;
        const NTmpPnt& P = a ? A0 : B0;
        if (typ != P.toptyp || id != P.topid) continue;
        const double w = a ? Along(B0, B1, A0.xyz) : Along(A0, A1, B0.xyz);
        std::int32_t pno = 0, eno = 0;
        if (AddPoint(page, ply, w, P.xyz, 5, P.toptyp, P.topid, a ? B0.bndid : A0.bndid, &pno) != 0) {
          return -9;
        }
        const int st = a ? Insert(H.next, 0, pno, g, Inf(lst, h).box, &eno)
                         : Insert(g, 1, pno, h, Inf(lst, g).box, &eno);
        if (st != 0) return st;
        Inf(lst, own).dup = eno;
      } else if (kind == 9 && k == 0) {
        std::int32_t ta = 0, ia = 0, tb = 0, ib = 0;
        if (glbInqPtFc(msh, ply, G.pnt + G.same, &ta, &ia) != 0) return -10;
        if (glbInqPtFc(msh, ply, H.pnt + H.same, &tb, &ib) != 0) return -10;
        if (ta != tb || ia != ib) continue;
        std::int32_t pa = 0, pb = 0, ea = 0, eb = 0;
        if (AddPoint(page, ply, Along(A0, A1, x), x, 5, 1, ia, A0.bndid, &pa) != 0) return -9;
        if (AddPoint(page, ply, Along(B0, B1, x), x, 5, 1, ia, B0.bndid, &pb) != 0) return -9;
        int st = Insert(g, 1, pa, 0, Inf(lst, g).box, &ea);
        if (st == 0) st = Insert(H.next, 0, pb, ea, Inf(lst, h).box, &eb);
        if (st != 0) return st;
        Inf(lst, ea).dup = eb;
      }
    }
    return 0;
  }
};

// Grid position (column, row from 0) of vertex k.
void VertexPos(const NSglbfMshWrk* msh, std::int32_t k, std::int32_t* col, std::int32_t* row) {
  *col = (k - 1) % (msh->unum + 1);
  *row = (k - 1) / (msh->unum + 1);
}

const double* VertexXyz(const NSglbfMshWrk* msh, std::int32_t k) { return &msh->vtxA[k - 1].x; }

}  // namespace

int NSglbEGIntLin(const double* l1s, const double* l1e, const double* l2s, const double* l2e,
                  const double* tol, int* xnumP, int* xstatA, double* xpnt) {
  BDG_TRACE(77814, "NSglbEGIntLin");
  const bool snap = bdg_trc.snapping();
  if (snap) {
    Bdgsnp("L1spntA =", "%f", l1s, 3, 3);
    Bdgsnp("L1epntA =", "%f", l1e, 3, 3);
    Bdgsnp("L2spntA =", "%f", l2s, 3, 3);
    Bdgsnp("L2epntA =", "%f", l2e, 3, 3);
  }
  const double told = tol[0], tola = tol[1];
  *xnumP = 0;
  xstatA[0] = xstatA[1] = 0;
  double u1[3], u2[3];
  const double len1 = Dir(l1s, l1e, u1), len2 = Dir(l2s, l2e, u2);
  // End of one segment against the other: kinds by where the foot lies.
  struct Probe {
    const double *p, *s, *u;
    double len;
    int atStart, atEnd, inside;
  };
  const Probe probes[4] = {{l1s, l2s, u2, len2, 1, 2, 3},
                           {l1e, l2s, u2, len2, 4, 5, 6},
                           {l2s, l1s, u1, len1, 1, 4, 7},
                           {l2e, l1s, u1, len1, 2, 5, 8}};
  for (const Probe& pr : probes) {
    if (*xnumP >= 2) break;
    double t = 0.0, d = 0.0;
    if (Foot(pr.p, pr.s, pr.u, pr.len, told, tola, snap, xpnt, &t, &d) != 0) return BdgFail(-3);
    if (d < told && t > -told && t < pr.len + told) {
      xstatA[(*xnumP)++] = t < told ? pr.atStart : t > pr.len - told ? pr.atEnd : pr.inside;
    }
  }
  if (*xnumP == 0 && len1 >= 1.0e-14 && len2 >= 1.0e-14) {
    double nst[kGeoNstLen];
    const int st = znln00(3, 3, l1s, u1, 3, l2s, u2, told, tola, nst);
    if (snap) {
      BdgSnpVal("znln00 status  =", "%d", st);
      Bdgsnp("iscA", "%f", nst, kGeoNstLen, 3);
    }
    if (st == 0) {
      const double t1 = nst[kGeoNstPrm1], t2 = nst[kGeoNstPrm2];
      if (told <= t1 && t1 <= len1 - told && told <= t2 && t2 <= len2 - told &&
          nst[kGeoNstDist] <= told) {
        std::memcpy(xpnt, nst + kGeoNstPnt1, 3 * sizeof(double));
        xstatA[0] = 9;
        *xnumP = 1;
      }
    }
  }
  if (snap) {
    BdgSnpVal("xnum =", "%d", *xnumP);
    Bdgsnp("xstatA =", "%d", xstatA, 2, 2);
  }
  return 0;
}

int NSglbEGInfReg(void* page, NSglbfGInfLst* lst, std::int32_t a, int mode, std::int32_t* noP,
                  NSglbfGInf** infP) {
  BDG_TRACE(77813, "NSglbEGInfReg");
  int st = 0;
  if (lst->ninf >= lst->maxinf) {
    const std::int32_t cap = lst->maxinf + 100;
    auto* grown = static_cast<NSglbfGInf*>(
        BmCAllocVsgAry(page, cap, sizeof(NSglbfGInf)));
    if (grown == nullptr) return BdgFail(-1);
    if (lst->infA != nullptr) {
      std::memcpy(grown, lst->infA, sizeof(NSglbfGInf) * static_cast<std::size_t>(lst->ninf));
      BmFreeVseg(lst->infA);
    }
    lst->infA = grown;
    lst->maxinf = cap;
    st = 1;
  }
  const std::int32_t n = ++lst->ninf;
  NSglbfGInf& e = Inf(lst, n);
  e = NSglbfGInf{};
  NSglbfGInf& A = Inf(lst, a);
  if (mode == 1) {
    e.prev = a;
    e.next = A.next;
    if (A.next != 0) {
      Inf(lst, A.next).prev = n;
    } else {
      lst->eno = n;
    }
    A.next = n;
  } else {
    e.next = a;
    e.prev = A.prev;
    if (A.prev != 0) {
      Inf(lst, A.prev).next = n;
    } else {
      lst->sno = n;
    }
    A.prev = n;
  }
  *noP = n;
  *infP = &e;
  return st;
}

int glbInqPtFc(const NSglbfMshWrk* msh, const NTmpPly* ply, std::int32_t pno, std::int32_t* typP,
               std::int32_t* idP) {
  const NTmpPnt& p = ply->pntA[pno - 1];
  if (p.toptyp == 1) {
    *typP = 1;
    *idP = p.topid;
    return 0;
  }
  if (p.toptyp >= 2 && p.toptyp <= 4) {
    std::int32_t fac = 0, opp = 0, nno = 0;
    if (NSglbETrEdgFc(msh, ply, pno, 1, &fac, &opp, &nno) != 0) return -1;
    *typP = fac != 0 ? 1 : p.toptyp;
    *idP = fac != 0 ? fac : p.topid;
    return 0;
  }
  std::int32_t pos = 0, ring[12], nno = 0;
  if (NSglbETrVtxFc(msh, ply, pno, 1, &pos, ring, &nno) != 0 || pos < 1 || pos > 12) return -2;
  *typP = pos == 5 || pos == 11 ? 2 : pos == 1 || pos == 7 ? 3 : pos == 3 || pos == 9 ? 4 : 1;
  *idP = ring[pos - 1];
  return 0;
}

int NSglbEGIntPly(void* page, const NSglbfMshWrk* msh, NTmpPly* ply, NSglbfGInfLst* lst,
                  const double* tol, int ngrp, NSglbfGGrp* grpA, const double (*gboxA)[6]) {
  BDG_TRACE(77815, "NSglbEGIntPly");
  PairSearch ps{page, msh, ply, lst, tol, bdg_trc.snapping()};
  for (int i = 0; i < ngrp; ++i) {
    bool first = true;
    for (std::int32_t g = grpA[i].sno; g != 0 && g != grpA[i].eno;) {
      const std::int32_t gnext = Inf(lst, g).next;
      if (gnext == 0) return BdgFail(-4);
      if (first) {
        for (int j = i + 2; j < ngrp; ++j) grpA[j].skip = BoxesMeet(gboxA[i], gboxA[j]) ? 0 : 1;
        first = false;
      }
      for (int j = i; j < ngrp; ++j) {
        if (j > i + 1 && grpA[j].skip != 0) continue;
        for (std::int32_t h = j == i ? gnext : grpA[j].sno; h != 0 && h != grpA[j].eno;) {
          const std::int32_t hnext = Inf(lst, h).next;
          if (hnext == 0) break;  // the chain's last element starts no segment
          if (BoxesMeet(Inf(lst, g).box, Inf(lst, h).box)) {
            const int st = ps.Run(g, h);
            if (st != 0) return BdgFail(st);
          }
          h = hnext;
        }
      }
      g = gnext;
    }
  }
  return 0;
}

int NSglbEPtMhPrm(const NSglbfMshWrk* msh, const NTmpPnt* pnt, double* gprm) {
  BDG_TRACE(77821, "NSglbEPtMhPrm");
  const bool snap = bdg_trc.snapping();
  const std::int32_t nU = msh->unum, k = pnt->topid;
  const double* P = pnt->xyz;
  auto share = [&](std::int32_t v0, std::int32_t v1) {
    const double len = zqDist3(VertexXyz(msh, v0), VertexXyz(msh, v1));
    return len < 1.0e-14 ? 0.0 : zqDist3(P, VertexXyz(msh, v0)) / len;
  };
  switch (pnt->toptyp) {
    case 5: {
      if (snap) BdgSnpLinF("点は頂点上 ID(%d)", k);
      std::int32_t c = 0, r = 0;
      VertexPos(msh, k, &c, &r);
      gprm[0] = c;
      gprm[1] = r;
      break;
    }
    case 2: {
      if (snap) BdgSnpLinF("点はU境界上 ID(%d)", k);
      const std::int32_t row = (k - 1) / nU, i = (k - 1) % nU, v0 = row * (nU + 1) + i + 1;
      gprm[0] = i + share(v0, v0 + 1);
      gprm[1] = row;
      break;
    }
    case 3: {
      if (snap) BdgSnpLinF("点はV境界上 ID(%d)", k);
      std::int32_t c = 0, r = 0;
      VertexPos(msh, k, &c, &r);
      gprm[0] = c;
      gprm[1] = r + share(k, k + nU + 1);
      break;
    }
    case 4: {
      if (snap) BdgSnpLinF("点は分割境界上 ID(%d)", k);
      const std::int32_t c = (k - 1) % nU, r = (k - 1) / nU, ll = r * (nU + 1) + c + 1;
      const double t = share(ll, ll + nU + 2);
      gprm[0] = c + t;
      gprm[1] = r + t;
      break;
    }
    case 1: {
      if (snap) BdgSnpLinF("点はフェイス内 ID(%d)", k);
      const std::int32_t m = (k - 1) / 2, c = m % nU, r = m / nU;
      const std::int32_t ll = r * (nU + 1) + c + 1, lr = ll + 1, ul = ll + nU + 1, ur = ul + 1;
      const bool odd = k % 2 == 1;
      // Vertices and their grid parameters: odd faces lower-left,
      // upper-right, upper-left; even faces lower-left, lower-right,
      // upper-right.
      const std::int32_t v1 = odd ? ur : lr, v2 = odd ? ul : ur;
      const double g1[2] = {double(c + 1), double(odd ? r + 1 : r)};
      const double g2[2] = {double(odd ? c : c + 1), double(r + 1)};
      const double* V0 = VertexXyz(msh, ll);
      double e1[3], e2[3], w[3];
      for (int a = 0; a < 3; ++a) {
        e1[a] = VertexXyz(msh, v1)[a] - V0[a];
        e2[a] = VertexXyz(msh, v2)[a] - V0[a];
        w[a] = P[a] - V0[a];
      }
      auto dot = [](const double* x, const double* y) { return x[0] * y[0] + x[1] * y[1] + x[2] * y[2]; };
      const double a11 = dot(e1, e1), a12 = dot(e1, e2), a22 = dot(e2, e2);
      const double b1 = dot(e1, w), b2 = dot(e2, w), det = a11 * a22 - a12 * a12;
      double al = 0.0, be = 0.0;
      if (std::fabs(det) > 0.0) {
        al = (b1 * a22 - b2 * a12) / det;
        be = (a11 * b2 - a12 * b1) / det;
      }
      if (al < 0.0 && a22 > 0.0) be = b2 / a22;
      if (be < 0.0 && a11 > 0.0) al = b1 / a11;
      auto snapTo = [](double v) { return v < 1.0e-14 ? 0.0 : v > 0.99999999999999 ? 1.0 : v; };
      al = snapTo(al);
      be = snapTo(be);
      if (al >= 1.0e-14 && be >= 1.0e-14 && al + be > 0.99999999999999) {
        al -= (al + be - 1.0) / 2.0;
        be = 1.0 - al;
      }
      if (snap) {
        BdgSnpLinF(odd ? "上フェイス内パラメタ：U=%12.8f V=%12.8f" : "下フェイス内パラメタ：U=%12.8f V=%12.8f",
                   al, be);
      }
      gprm[0] = c + al * (g1[0] - c) + be * (g2[0] - c);
      gprm[1] = r + al * (g1[1] - r) + be * (g2[1] - r);
      break;
    }
    default:
      return BdgFail(-4);
  }
  if (snap) BdgSnpLinF("パラメタ値[%12.8f %12.8f]", gprm[0], gprm[1]);
  return 0;
}

int NSglbEChkBdLp(const NSglbfMshWrk* msh, const NTmpPly* ply, const NSglbfGInfLst* lst,
                  const double* tol) {
  BDG_TRACE(77820, "NSglbEChkBdLp");
  const bool snap = bdg_trc.snapping();
  double p0[2] = {0.0, 0.0}, vprev[2] = {0.0, 0.0}, area = 0.0, total = 0.0;
  const double* Pprev = nullptr;
  std::int32_t k = 0;
  for (std::int32_t e = lst->sno; e != 0 && k < lst->ninf; e = Inf(lst, e).next, ++k) {
    const NTmpPnt& p = ply->pntA[Inf(lst, e).pnt - 1];
    double g[2];
    if (NSglbEPtMhPrm(msh, &p, g) != 0) {
      BdgErrSts(-4);
      return -4;
    }
    if (k == 0) {
      p0[0] = g[0];
      p0[1] = g[1];
      if (snap) BdgSnpLinF("No(0) p0[%9.5f %9.5f] p[%9.5f %9.5f]", g[0], g[1], p.xyz[0], p.xyz[1]);
    } else {
      const double v[2] = {g[0] - p0[0], g[1] - p0[1]};
      if (k >= 2) area += vprev[0] * v[1] - vprev[1] * v[0];
      vprev[0] = v[0];
      vprev[1] = v[1];
      total += zqDist3(p.xyz, Pprev);
      if (snap) BdgSnpLinF("dist1(%d)=%9.5f", k, total);
    }
    Pprev = p.xyz;
  }
  const int st = (ply->lopno == 1 && area < 0.0) || (ply->lopno != 1 && area > 0.0) ||
                         4.0 * tol[0] > total
                     ? 1
                     : 0;
  if (snap) {
    BdgSnpLinF("sub=%f  total=%f", area, total);
    BdgSnpLinF("lopno=%d  stat=%d", ply->lopno, st);
  }
  return st;
}

int NSglbEGDelPly(void* page, const NSglbfMshWrk* msh, NTmpPly* ply, NSglbfGInfLst* lst,
                  const double* tol) {
  BDG_TRACE(77812, "NSglbEGDelPly");
  const bool snap = bdg_trc.snapping();
  if (lst->ninf == 0 || lst->sno == 0) return 1;
  const double told = tol[0];
  // Longest run between partner elements.
  std::int32_t best = 0, runStart = lst->sno;
  double bestLen = told, runLen = 0.0;
  std::int32_t c = lst->sno;
  for (std::int32_t s = 0; s < lst->ninf - 1; ++s) {
    const NSglbfGInf& e = Inf(lst, c);
    if (e.next == 0) return BdgFail(-4);
    if (e.dup != 0) {
      if (runLen > bestLen) {
        best = runStart;
        bestLen = runLen;
      }
      runStart = e.next;
      runLen = 0.0;
    } else {
      runLen += zqDist3(ply->pntA[e.pnt - 1].xyz, ply->pntA[Inf(lst, e.next).pnt - 1].xyz);
    }
    c = e.next;
  }
  if (runLen > bestLen) {
    best = runStart;
    bestLen = runLen;
  }
  if (best == 0) best = lst->sno;
  if (snap) BdgSnpLinF("<<ガウジ削除>>  最長区間位置:%d  最長区間長さ:%f", best, bestLen);

  const std::int32_t stop = Inf(lst, best).prev != 0 ? Inf(lst, best).prev : lst->eno;
  if (snap) BdgSnpLinF("<<ガウジ削除>>  処理始終位置 %d --> %d", best, stop);
  std::int32_t left = lst->ninf;
  c = best;
  for (std::int32_t s = 0; s < lst->ninf - 1 && c != stop && c != 0; ++s) {
    const std::int32_t d = Inf(lst, c).dup;
    if (d != 0) {
      // Walk c .. d, dissolving the pairs met and noting the last point
      // with a topology vertex.
      std::int32_t n = 1, e = c, vtxpt = 0;
      bool wraps = false, found = false;
      for (std::int32_t w = 0; w < lst->ninf; ++w) {
        std::int32_t nx = Inf(lst, e).next;
        if (nx == 0) {
          nx = lst->sno;
          wraps = true;
        }
        e = nx;
        ++n;
        const NTmpPnt& p = ply->pntA[Inf(lst, e).pnt - 1];
        if (p.vtxid != 0) {
          vtxpt = Inf(lst, e).pnt;
          if (snap) BdgSnpLinF("ptno=%d bndid=%d vtxid=%d", vtxpt, p.bndid, p.vtxid);
        }
        if (e == d) {
          found = true;
          break;
        }
        const std::int32_t pd = Inf(lst, e).dup;
        if (pd != 0) {
          Inf(lst, pd).dup = 0;
          Inf(lst, e).dup = 0;
        }
      }
      if (!found) {
        Inf(lst, c).dup = 0;
      } else {
        if (snap) BdgSnpLinF("<<ガウジ削除>>  削除位置 %d --> %d  始終点挟む:%d", c, d, wraps ? 1 : 0);
        const NTmpPnt Pc = ply->pntA[Inf(lst, c).pnt + Inf(lst, c).same - 1];
        const NTmpPnt Pd = ply->pntA[Inf(lst, d).pnt - 1];
        const bool degenerate = Pc.toptyp == 5 && Pd.toptyp == 5 && Pc.topid != Pd.topid;
        if (wraps) {
          lst->sno = d;
          lst->eno = c;
          Inf(lst, c).next = 0;
          Inf(lst, d).prev = 0;
          left -= n - 2;
        } else if (degenerate) {
          Inf(lst, c).next = d;
          Inf(lst, d).prev = c;
          left -= n - 2;
        } else {
          const std::int32_t dn = Inf(lst, d).next;
          Inf(lst, c).next = dn;
          if (dn != 0) {
            Inf(lst, dn).prev = c;
          } else {
            lst->eno = c;
          }
          left -= n - 1;
        }
        if (vtxpt != 0) {
          const NTmpPnt v = ply->pntA[vtxpt - 1];
          NTmpPnt& cp = ply->pntA[Inf(lst, c).pnt - 1];
          cp.bndid = v.bndid;
          cp.vtxid = v.vtxid;
          cp.bndno = v.bndno;
          cp.bptno = 1;
          cp.orgflg = 1;
        }
        Inf(lst, c).dup = 0;
        Inf(lst, d).dup = 0;
        if (degenerate) {
          std::int32_t c1 = 0, r1 = 0, c2 = 0, r2 = 0;
          VertexPos(msh, Pc.topid, &c1, &r1);
          VertexPos(msh, Pd.topid, &c2, &r2);
          if (snap) BdgSnpLinF("<<ガウジ削除>>  縮退頂点追加  sv:%d  su:%d  ev:%d eu:%d", r1 + 1, c1 + 1, r2 + 1, c2 + 1);
          const bool col = c1 == c2, row = r1 == r2;
          if (col || row) {
            const std::int32_t from = col ? r1 : c1, to = col ? r2 : c2;
            const bool up = to > from;
            // Upward each vertex goes before d in order; downward each goes
            // after c, so the far ones first.
            const std::int32_t lo = up ? from + 1 : to + 1, hi = up ? to - 1 : from - 1;
            for (std::int32_t t = lo; t <= hi; ++t) {
              const std::int32_t vc = col ? c1 : t, vr = col ? t : r1;
              const std::int32_t vno = vr * (msh->unum + 1) + vc + 1;
              if (snap) BdgSnpLinF("<<ガウジ削除>>  縮退頂点追加  id:%d", vno);
              const double uv[2] = {msh->uprmA[vc], msh->vprmA[vr]};
              const NVtxDat& V = msh->vtxA[vno - 1];
              if (NSglbETmpPyRg(page, ply->lopno, Pc.prm, uv, &V.x, &V.nx, 0, 0, 0, 0, 5, 0, 0,
                                Pc.bndid, 0, vno, nullptr, ply) < 0) {
                return BdgFail(-5);
              }
              std::int32_t no = 0;
              NSglbfGInf* ne = nullptr;
              if (NSglbEGInfReg(page, lst, up ? d : c, up ? 0 : 1, &no, &ne) < 0) return BdgFail(-6);
              ne->pnt = ply->npnt;
            }
          }
        }
      }
    }
    const std::int32_t nx = Inf(lst, c).next;
    c = nx != 0 ? nx : lst->sno;
  }
  if (left < 4) return 1;
  if (snap) BdgSnpVal("gauji ninfo =", "%d", left);
  const int st = NSglbEChkBdLp(msh, ply, lst, tol);
  if (st < 0) return BdgFail(-5);
  return st;
}

int glbPrtGInf(const char* title, const NSglbfGInfLst* lst) {
  BdgSnpLin(title);
  BdgSnpLinF("ガウジ情報数：%d", lst->ninf);
  BdgSnpLinF("始点:%d  終点:%d", lst->sno, lst->eno);
  BdgSnpLin("情報番号    前点  次点    同一点  点番号  重複点");
  for (std::int32_t i = 1; i <= lst->ninf; ++i) {
    const NSglbfGInf& e = Inf(lst, i);
    BdgSnpLinF("(%4d)      %4d    %4d    %4d    %4d    %4d", i, e.prev, e.next, e.same, e.pnt, e.dup);
  }
  return 0;
}
