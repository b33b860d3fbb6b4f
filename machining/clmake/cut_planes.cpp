// Cutting planes of cut positions, plane coordinates, and the crossings of
// segments and polylines with a cutting plane.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "base/bm.h"
#include "kernel/base/ygeom.h"
#include "kernel/base/zgeom.h"
#include "machining/clmake/clm_common_internal.h"
#include "machining/clmake/nskvn_clm.h"
#include "machining/clmake/nskvn_clm_internal.h"
#include "machining/offset/nskvn_mch.h"
#include "run/nskvn_run.h"
#include "store/nsplb.h"

namespace {

constexpr double kSin10 = 0.173648;
constexpr double kSin5 = 0.087155;
constexpr double kWallTol = 0.01;
constexpr double kTiny = 1e-14;  // below this a vector has no direction


// Normalises v in place; false (v unchanged) when it has no length.
bool normalize(double* v) {
  const double l = std::sqrt(zqDot3(v, v));
  if (l < kTiny) return false;
  for (int k = 0; k < 3; ++k) v[k] /= l;
  return true;
}

// Plane type of the cut position: 0 vertical plane, 1 wall plane.
int kvnMCPSub02(bool snap, const NSkvnfCutPos* cut, const NSkvnfDivPnt* st,
                const NSkvnfDivPnt* ed, const NSkvnfCutPln* pln, int* type) {
  if (pln == nullptr || st == nullptr || ed == nullptr || type == nullptr) return -1;
  const char* me = "kvnMCPSub02";
  if (cut->useTngVct == 0) {
    // A normal without length has no z: it counts as horizontal.
    double ns[3], ne[3];
    std::memcpy(ns, st->nrmVctS, sizeof ns);
    std::memcpy(ne, ed->nrmVctS, sizeof ne);
    if (!normalize(ns)) ns[2] = 0.0;
    if (!normalize(ne)) ne[2] = 0.0;
    *type = ns[2] < kSin10 && ne[2] < kSin10 ? 1 : 0;
    if (snap) BdgSnpLinF("<%s> nrm z = %lf / %lf -> type %d", me, ns[2], ne[2], *type);
    return 0;
  }
  if (std::fabs(st->nrmVctS[2]) < kWallTol && std::fabs(ed->nrmVctS[2]) < kWallTol) {
    *type = 1;
    return 0;
  }
  double c[3], h[3];
  for (int k = 0; k < 3; ++k) c[k] = ed->pntS[k] - st->pntS[k];
  std::memcpy(h, c, sizeof h);
  h[2] = 0.0;
  if (std::fabs(h[0]) + std::fabs(h[1]) > 0.1) {
    *type = 0;
    return 0;
  }
  // A direction without length stays zero: its cosines read 0.
  normalize(h);
  normalize(c);
  const double B = std::fabs(zqDot3(h, st->tngVctS)), C = std::fabs(zqDot3(h, ed->tngVctS));
  const double D = std::fabs(zqDot3(c, st->tngVctS)), E = std::fabs(zqDot3(c, ed->tngVctS));
  const double G = B + C, H = D + E;
  if (std::fabs(G - H) >= kSin5) {
    *type = G >= H ? 1 : 0;
  } else {
    const double m1 = B < C ? B : C, m2 = D < E ? D : E;
    if (std::fabs(m1 - m2) > kSin5) {
      *type = m1 >= m2 ? 1 : 0;
    } else {
      *type = G >= H ? 1 : 0;
    }
  }
  if (snap) BdgSnpLinF("<%s> G = %lf, H = %lf -> type %d", me, G, H, *type);
  return 0;
}

// Vertical plane: the cut direction made horizontal, v the z axis.
int kvnMCPSub00(NSkvnfCutPln* pln) {
  if (pln == nullptr) return -1;
  pln->udirS[2] = 0.0;
  pln->vdirS[0] = pln->vdirS[1] = 0.0;
  pln->vdirS[2] = 1.0;
  return 0;
}

// Wall plane: v from the foot on the cut line to the end point (plus its
// normal) whose normal is more horizontal.
int kvnMCPSub01(NSkvnfCutPln* pln, const NSkvnfDivPnt* st, const NSkvnfDivPnt* ed) {
  if (pln == nullptr || st == nullptr || ed == nullptr) return -1;
  const NSkvnfDivPnt* ref = std::fabs(st->nrmVctS[2]) >= std::fabs(ed->nrmVctS[2]) ? ed : st;
  double R[3], dir[3], F[3], prm = 0.0, dst = 0.0;
  for (int k = 0; k < 3; ++k) R[k] = ref->pntS[k] + ref->nrmVctS[k];
  std::memcpy(dir, pln->udirS, sizeof dir);
  if (!normalize(dir)) return -2;
  if (zhpl00(3, R, 3, st->pntS, dir, 0.001, 0.01, F, &prm, &dst) < 0) return -2;
  for (int k = 0; k < 3; ++k) pln->vdirS[k] = R[k] - F[k];
  return 0;
}

}  // namespace

int NSkvnMakCutPL(const NSkvnfCutPos* cut, NSkvnfCutPln* pln) {
  BDG_TRACE(BDG_ID_NSkvnMakCutPL, "NSkvnMakCutPL");
  const char* me = "NSkvnMakCutPL";
  if (cut == nullptr || pln == nullptr) {
    std::printf("\n[%s ERROR] Input Parameter\n", me);
    return BdgFail(-1);
  }
  const bool snap = bdg_trc.snapping();
  const NSkvnfDivPnt* st = &cut->stPntS;
  const NSkvnfDivPnt* ed = &cut->edPntS;
  int type = 0, st2 = kvnMCPSub02(snap, cut, st, ed, pln, &type);
  if (st2 != 0) {
    std::printf("\n[%s ERROR] on %s(): %d\n", me, "kvnMCPSub02", st2);
    return BdgFail(-7);
  }
  std::memcpy(pln->orgS, st->pntS, sizeof pln->orgS);
  for (int k = 0; k < 3; ++k) pln->udirS[k] = ed->pntS[k] - st->pntS[k];
  int trs = type == 0 ? 1 : 2;
  if (type == 0) {
    if ((st2 = kvnMCPSub00(pln)) != 0) {
      std::printf("\n[%s ERROR] on %s(): %d\n", me, "kvnMCPSub00", st2);
      return BdgFail(-5);
    }
    // A nearly vertical cut has no horizontal direction: use the wall plane
    // through its 3D direction.
    if (std::fabs(pln->udirS[0]) < 0.001 && std::fabs(pln->udirS[1]) < 0.001) {
      trs = 3;
      for (int k = 0; k < 3; ++k) pln->udirS[k] = ed->pntS[k] - st->pntS[k];
      type = 1;
    }
  }
  if (type == 1 && (st2 = kvnMCPSub01(pln, st, ed)) != 0 &&
      zqDot3(pln->udirS, pln->udirS) >= kTiny * kTiny) {
    std::printf("\n[%s ERROR] on %s(): %d\n", me, "kvnMCPSub01", st2);
    return BdgFail(-6);
  }
  if (snap) BdgSnpLinF("<%s> trsStatus = %d", me, trs);
  double n[3] = {pln->udirS[1] * pln->vdirS[2] - pln->udirS[2] * pln->vdirS[1],
                 pln->udirS[2] * pln->vdirS[0] - pln->udirS[0] * pln->vdirS[2],
                 pln->udirS[0] * pln->vdirS[1] - pln->udirS[1] * pln->vdirS[0]};
  std::memcpy(pln->nrmVctS, n, sizeof n);
  // Coincident ends, a normal along the cut or without length leave a
  // direction of no length: such a cut position spans no plane.
  if (!normalize(pln->udirS) || !normalize(pln->vdirS) || !normalize(pln->nrmVctS)) {
    std::printf("\n[%s ERROR] Degenerate Cut Position\n", me);
    return BdgFail(-8);
  }
  if (snap) NSkvnDspCutPln(me, "Cutting Plane", pln);
  return 0;
}

int NSkvnCalPlnUV(const NSkvnfCutPln* pln, const double* pnt, double tol, double* plnParA) {
  BDG_TRACE(BDG_ID_NSkvnCalPlnUV, "NSkvnCalPlnUV");
  if (pln == nullptr || pnt == nullptr || plnParA == nullptr) {
    std::printf("\n[%s ERROR] Input Parameter\n", "NSkvnCalPlnUV");
    return BdgFail(-1);
  }
  const double d[3] = {pnt[0] - pln->orgS[0], pnt[1] - pln->orgS[1], pnt[2] - pln->orgS[2]};
  plnParA[0] = zqDot3(d, pln->udirS);
  plnParA[1] = zqDot3(d, pln->vdirS);
  for (int k = 0; k < 2; ++k) {
    if (std::fabs(plnParA[k]) < tol) plnParA[k] = 0.0;
  }
  return 0;
}

namespace {

// Signed distance (org - P) . n and whether P lies on the plane.
int kvnCLPSub00(const NSkvnfCutPln* pln, const double* P, double tol, int* on, double* d) {
  if (pln == nullptr || P == nullptr) return -1;
  const double v[3] = {pln->orgS[0] - P[0], pln->orgS[1] - P[1], pln->orgS[2] - P[2]};
  *d = zqDot3(v, pln->nrmVctS);
  *on = std::fabs(*d) < tol ? 1 : 0;
  return 0;
}

// The crossing strictly inside S-E: 1 with its parameter and point, 0 none.
int kvnCLPSub01(const double* S, const double* E, double dS, double dE, double* prm, double* P) {
  if (dS * dE > 0.0) return 0;
  const double a = std::fabs(dS), b = std::fabs(dE);
  if (a + b <= 0.0) return 0;
  *prm = a / (a + b);
  for (int k = 0; k < 3; ++k) P[k] = S[k] + *prm * (E[k] - S[k]);
  return 1;
}

int kvnCLPSub02(const NSkvnfCutPln* pln, double prm, const double* P, double tol, double* oPrm,
                double* uv, double* oP) {
  if (pln == nullptr) return -1;
  *oPrm = prm;
  std::memcpy(oP, P, 3 * sizeof(double));
  if (NSkvnCalPlnUV(pln, P, tol, uv) != 0) return -2;
  return 0;
}

}  // namespace

int NSkvnCrsLinPL(int pntType, const double* stPntP, const double* edPntP, const double* stPntV,
                  const double* edPntV, const NSkvnfCutPln* pln, double tol, int* crsFlg,
                  double* crsPrmA, double (*crsUvAA)[2], double (*crsPntAA)[3]) {
  BDG_TRACE(BDG_ID_NSkvnCrsLinPL, "NSkvnCrsLinPL");
  const char* me = "NSkvnCrsLinPL";
  const double* S = pntType == 1 ? stPntP : stPntV;
  const double* E = pntType == 1 ? edPntP : edPntV;
  if (pln == nullptr || S == nullptr || E == nullptr || crsFlg == nullptr || crsPrmA == nullptr ||
      crsUvAA == nullptr || crsPntAA == nullptr) {
    std::printf("\n[%s ERROR] Input Parameter\n", me);
    return BdgFail(-1);
  }
  if (bdg_trc.snapping()) BdgSnpLinF("<%s> pntType = %d ( %d / %d )", me, pntType, 1, 2);
  *crsFlg = 0;
  int onS = 0, onE = 0;
  double dS = 0.0, dE = 0.0;
  int st = kvnCLPSub00(pln, S, tol, &onS, &dS);
  if (st == 0) st = kvnCLPSub00(pln, E, tol, &onE, &dE);
  if (st != 0) {
    std::printf("\n[%s ERROR] on %s(): %d\n", me, "kvnCLPSub00", st);
    return BdgFail(-4);
  }
  *crsFlg = (onS != 0 ? 10 : 0) + (onE != 0 ? 20 : 0);
  double prm[2] = {0.0, 0.0};
  const double* pts[2] = {nullptr, nullptr};
  double mid[3];
  int n = 0;
  if (*crsFlg == 10 || *crsFlg == 30) prm[n] = 0.0, pts[n++] = S;
  if (*crsFlg == 20 || *crsFlg == 30) prm[n] = 1.0, pts[n++] = E;
  if (*crsFlg == 0 && kvnCLPSub01(S, E, dS, dE, &prm[0], mid) == 1) {
    *crsFlg = 1;
    pts[n++] = mid;
  }
  for (int i = 0; i < n; ++i) {
    if ((st = kvnCLPSub02(pln, prm[i], pts[i], tol, &crsPrmA[i], crsUvAA[i], crsPntAA[i])) != 0) {
      std::printf("\n[%s ERROR] on %s(): %d\n", me, "kvnCLPSub02", st);
      return BdgFail(-6);
    }
  }
  return 0;
}

namespace {

// The end points of segment i of a polyline of the given kind.
int kvnCPPSub00(int kind, int i, const double (*p1)[3], const double (*p2)[3],
                const NSplbfPlyLPnt* p3, double* S, double* E) {
  const double* a = nullptr;
  const double* b = nullptr;
  if (kind == 1) a = p1[i], b = p1[i + 1];
  if (kind == 2) a = p2[i], b = p2[i + 1];
  if (kind == 3) a = p3[i].cpntA, b = p3[i + 1].cpntA;
  if (a == nullptr) return 0;
  std::memcpy(S, a, 3 * sizeof(double));
  std::memcpy(E, b, 3 * sizeof(double));
  return 0;
}

// Appends n cross points of segment i, growing the array by 10 when full.
int kvnCPPSub01(int n, int i, const double* prm, const double (*uv)[2], const double (*pnt)[3],
                int* cnt, int* cap, NSkvnfDivPnt** arr) {
  for (int j = 0; j < n; ++j) {
    if (*cnt >= *cap) {
      const std::int64_t bytes = (static_cast<std::int64_t>(*cap) + 10) * sizeof(NSkvnfDivPnt);
      if (bytes > INT32_MAX) return -1;
      auto* g = static_cast<NSkvnfDivPnt*>(
          BmReallocAry(*arr, bytes, 1));
      if (g == nullptr) return -1;
      *arr = g;
      *cap += 10;
    }
    NSkvnfDivPnt* d = &(*arr)[*cnt];
    std::memset(d, 0, sizeof *d);
    d->useFlg = 1;
    d->tPar = i + prm[j];
    d->uvParA[0] = uv[j][0];
    d->uvParA[1] = uv[j][1];
    std::memcpy(d->pntS, pnt[j], sizeof d->pntS);
    ++*cnt;
  }
  return 0;
}

}  // namespace

int NSkvnCrsPlyPL(int pntType, int numPnt, const double (*pnts1)[3], const double (*pnts2)[3],
                  const NSplbfPlyLPnt* pnts3, const NSkvnfCutPln* pln, int chkMode,
                  const int* chkPosA, const double (*chkPntSA)[3], double UParRng, int* crsNumP,
                  int* crsPntSizP, NSkvnfDivPnt** crsPntSPP) {
  BDG_TRACE(BDG_ID_NSkvnCrsPlyPL, "NSkvnCrsPlyPL");
  const char* me = "NSkvnCrsPlyPL";
  const bool missing = (pntType == 1 && pnts1 == nullptr) || (pntType == 2 && pnts2 == nullptr) ||
                       (pntType == 3 && pnts3 == nullptr);
  if (missing || pln == nullptr || chkPosA == nullptr || chkPntSA == nullptr ||
      crsNumP == nullptr || chkPosA[0] < 0 || chkPosA[1] > numPnt - 2 ||
      (chkMode == 20 && (crsPntSizP == nullptr || crsPntSPP == nullptr))) {
    std::printf("\n[%s ERROR] Input Parameter\n", me);
    return BdgFail(-1);
  }
  double t = clm::Tol();
  if (t > 0.0001) t = 0.0001;
  *crsNumP = 0;
  if (chkMode == 20 && *crsPntSPP == nullptr) {
    const int sz = BmArySize(10, sizeof(NSkvnfDivPnt));
    *crsPntSPP = static_cast<NSkvnfDivPnt*>(BmAllocArea(BDG_ID_NSkvnCrsPlyPL, sz));
    if (*crsPntSPP == nullptr) {
      std::printf("\n[%s ERROR] Return BmAllocArea() return NULL ( Request Size: %d )\n", me, sz);
      return BdgFail(-2);
    }
    *crsPntSizP = 10;
  }
  const int p0 = chkPosA[0], p1 = chkPosA[1];
  bool firstIn = false;
  for (int i = p0; i <= p1; ++i) {
    double S[3], E[3];
    int st = kvnCPPSub00(pntType, i, pnts1, pnts2, pnts3, S, E);
    if (st != 0) {
      std::printf("\n[%s ERROR] on %s(): %d\n", me, "kvnCPPSub00", st);
      return BdgFail(-5);
    }
    if (i == p0) std::memcpy(S, chkPntSA[0], sizeof S);
    if (i == p1) std::memcpy(E, chkPntSA[1], sizeof E);
    int flg = 0;
    double prm[2], uv[2][2], pnt[2][3];
    if ((st = NSkvnCrsLinPL(2, nullptr, nullptr, S, E, pln, t, &flg, prm, uv, pnt)) != 0) {
      std::printf("\n[%s ERROR] on NSkvnCrsLinPL(): %d\n", me, st);
      return BdgFail(-4);
    }
    if (flg == 0) continue;
    if (i == p0 && flg == 30) {
      // The first segment lies in the plane: its start is the crossing, and
      // the next segment's start (this end) is not reported again.
      flg = 10;
      firstIn = true;
    } else if (firstIn && i == p0 + 1 && flg == 10) {
      continue;
    }
    if (uv[0][0] < 0.0 || (UParRng > 0.0 && uv[0][0] > UParRng)) continue;
    const int n = flg == 30 ? 2 : 1;
    bool stop = false;
    switch (chkMode) {
      case 10:
        stop = true;
        break;
      case 11:
        stop = !(flg == 10 && i == p0);
        break;
      case 12:
        if (flg == 20 && i == p1) break;
        for (int j = 0; j < n && !stop; ++j) {
          bool atEnd = true;
          for (int k = 0; k < 3; ++k) atEnd = atEnd && std::fabs(pnt[j][k] - chkPntSA[1][k]) < t;
          stop = !atEnd;
        }
        break;
      case 13:
        stop = !((flg == 10 && i == p0) || (flg == 20 && i == p1));
        break;
      case 20:
        if ((st = kvnCPPSub01(n, i, prm, uv, pnt, crsNumP, crsPntSizP, crsPntSPP)) != 0) {
          std::printf("\n[%s ERROR] on %s(): %d\n", me, "kvnCPPSub01", st);
          return BdgFail(-6);
        }
        break;
      default:
        break;
    }
    if (stop) {
      *crsNumP = 1;
      break;
    }
  }
  return 0;
}
