// Tangents of the base polyline and the polyline of the missing side of a
// one-sided boundary edge.
#include <cmath>

#include "base/bdg.h"
#include "base/bm.h"
#include "entity/nsapi.h"
#include "entity/nsatr.h"
#include "kernel/base/wm.h"
#include "kernel/base/yeval.h"
#include "kernel/base/ykernel.h"
#include "kernel/base/zgeom.h"
#include "kernel/curvequery/ynearest.h"
#include "model/bdmdl_internal.h"
#include "model/nsglb.h"
#include "model/nsiof.h"

namespace {

// Unit direction of the neighbours of p: towards the first later point at
// least 0.0001 away plus from the first earlier point at least dtol away
// (zero when the sum vanishes).
void NeighbourTangent(const NSglbfBdPnt* p, double dtol, double* out) {
  double sum[3] = {0.0, 0.0, 0.0};
  for (const NSglbfBdPnt* q = p->next; q != nullptr; q = q->next) {
    double d[3];
    zqvt01(3, q->pntA, p->pntA, d);
    if (zqLen3(d) >= 0.0001) {
      bdmdl::Unit(d);
      bdmdl::AddS(sum, 1.0, d, sum);
      break;
    }
  }
  for (const NSglbfBdPnt* q = p->prev; q != nullptr; q = q->prev) {
    double d[3];
    zqvt01(3, p->pntA, q->pntA, d);
    if (zqLen3(d) >= dtol) {
      bdmdl::Unit(d);
      bdmdl::AddS(sum, 1.0, d, sum);
      break;
    }
  }
  if (!bdmdl::Unit(sum)) sum[0] = sum[1] = sum[2] = 0.0;
  bdmdl::Copy(sum, out);
}

// The horizontal direction opposite to x: unit (-x, -y, 0).
void Across(const double* x, double* out) {
  out[0] = -x[0];
  out[1] = -x[1];
  out[2] = 0.0;
  bdmdl::Unit(out);
}

}  // namespace

int NSglbBdPlyVct(std::int32_t bndid, const PlyLin* ply, int /*side*/, const double* tol,
                  NSglbfBdPlyLin* basply) {
  BDG_TRACE(78421, "NSglbBdPlyVct");
  if (basply->npnt < 2) return BdgFail(-2);
  NSentRec* top = nullptr;
  NSentRec* geo = nullptr;
  YCrv* crv = nullptr;
  int st = 0;
  if (NSapiGetTop(bndid, &top) != 0 || top == nullptr || top->type != NSATR_TOPBND) {
    st = -3;
  } else {
    const auto* b = static_cast<const NSapiTopBnd*>(top->atrP);
    const int dir = b->svno == ply->svtxid ? 1 : 2;
    if (NSapiGetGeo(b->idc, dir, &geo) != 0 || geo == nullptr) {
      st = -4;
    } else if (NSiofChgCrvSY(geo, tol, &crv) != 0 || crv == nullptr) {
      st = -5;
    }
  }
  if (st == 0) {
    bool found = false;
    double t = 0.0;
    for (NSglbfBdPnt* p = basply->first; p != nullptr; p = p->next) {
      double foot[3], nt = 0.0, dist = 0.0;
      int hst = 0;
      const int rc = found ? ynpc11(3, p->pntA, crv->bcrv_p, t, tol, foot, &nt, &dist, &hst)
                           : ynpc10(3, p->pntA, crv->bcrv_p, tol, foot, &nt, &dist, &hst);
      bool set = false;
      if (rc >= 0) {
        found = true;
        t = nt;
        double val[6];
        if (yvcv00(crv->bcrv_p, nt, 1, val) == 0 && zqDot3(val + 3, val + 3) > 1e-8) {
          bdmdl::Copy(val + 3, p->vecA);
          bdmdl::Unit(p->vecA);
          set = true;
        }
      }
      if (!set) NeighbourTangent(p, tol[0], p->vecA);
    }
    if (bdg_trc.snapping()) NSglbBdPlyPrt("##### basplySP_OUT [NSglbBdPlyVct] #####", 1, basply);
  }
  if (top != nullptr) NSapiWkFree01(1, &top);
  if (geo != nullptr) NSapiWkFree01(1, &geo);
  if (crv != nullptr) WmFreeCvC(crv);
  return st == 0 ? 0 : BdgFail(st);
}

int NSglbBdPlyHri(NSglbfBdMemLst* lst, int lrflg, int ofsdir, double ofsval, const double* tol,
                  const NSglbfBdPlyLin* basply, const NSglbfBdPlyLin* refply,
                  NSglbfBdPlyLin** outP) {
  BDG_TRACE(78411, "NSglbBdPlyHri");
  *outP = nullptr;
  if (lrflg < 1 || lrflg > 4 || basply->npnt < 2 || refply->npnt != basply->npnt)
    return BdgFail(-2);
  const bool snap = bdg_trc.snapping();
  if (snap) {
    NSglbBdPlyPrt("##### basplySP_IN [NSglbBdPlyHri] #####", 1, basply);
    NSglbBdPlyPrt("##### refplySP_IN [NSglbBdPlyHri] #####", 1, refply);
  }
  const int n = basply->npnt;
  auto* mrk = static_cast<std::int32_t*>(BmCAllocAry(bdg_trc.id(), n, sizeof(std::int32_t)));
  if (mrk == nullptr) return BdgFail(-1);
  auto* line = bdmdl::Take<NSglbfBdPlyLin>(lst, 1);
  auto* pts = line == nullptr ? nullptr : bdmdl::Take<NSglbfBdPnt>(lst, n);
  if (pts == nullptr) {
    BmFreeArea(mrk);
    return BdgFail(-1);
  }
  // Modes 1 and 3 take every cross product the other way round.
  const double sg = (lrflg == 2 || lrflg == 4) ? 1.0 : -1.0;
  auto X = [sg](const double* a, const double* b, double* out) {
    zqVecCross(a, b, out);
    for (int k = 0; k < 3; ++k) out[k] *= sg;
  };
  const bool cns = bdmdl::CnsInfFlg() != 0;
  const double tol2 = tol[0] * tol[0];
  const double Z[3] = {0.0, 0.0, 1.0};
  double prevDir[3] = {0.0, 0.0, 0.0}, prevRad = 0.0;
  int counted = 0, marked = 0;
  const NSglbfBdPnt* b = basply->first;
  const NSglbfBdPnt* r = refply->first;
  for (int i = 0; i < n; ++i, b = b->next, r = r->next) {
    NSglbfBdPnt& p = pts[i];
    p.prev = i > 0 ? &pts[i - 1] : nullptr;
    p.next = i + 1 < n ? &pts[i + 1] : nullptr;
    p.cretyp = b->cretyp;
    p.addpos = 0;
    p.outflg = b->outflg;
    p.angFlg = 0;
    p.prm = b->prm;
    p.vecA[0] = p.vecA[1] = p.vecA[2] = 0.0;
    double xv[3];
    zqvt01(3, r->pntA, b->pntA, xv);
    const bool zero = std::fabs(xv[0]) < 1e-8 && std::fabs(xv[1]) < 1e-8 && std::fabs(xv[2]) < 1e-8;
    if (zero) {
      bdmdl::AddS(b->pntA, prevRad, prevDir, p.pntA);
      continue;
    }
    const double rdia = lrflg <= 2 ? zqLen3(xv) : ofsval;
    bdmdl::Unit(xv);
    double wtan[3];
    bdmdl::Copy(b->vecA, wtan);
    if (ofsdir == 2)
      for (double& w : wtan) w = -w;
    const double dot = std::fabs(1.0 - std::fabs(zqDot3(b->vecA, Z)));
    const bool vert = dot < tol2;
    // g1 across the edge (about z, or with constraint information about the
    // offset direction at a vertical tangent), g2 about the offset direction.
    double yv[3], g1[3], g2[3];
    if (cns && vert) X(xv, wtan, g1); else X(Z, wtan, g1);
    bdmdl::Unit(g1);
    X(xv, wtan, g2);
    bdmdl::Unit(g2);
    const double d2 = std::fabs(zqDot3(g1, xv));
    if (!cns) {
      const double d3 = zqDot3(g2, Z);
      if (vert) {
        for (int k = 0; k < 3; ++k) yv[k] = -xv[k];
        mrk[i] = 1;
        ++marked;
        ++counted;
      } else if (d3 < 0.0 && d2 > 1.0 - tol2) {
        bdmdl::Copy(xv, yv);
      } else if (d3 > 0.0 && d2 > 1.0 - tol2) {
        Across(xv, yv);
      } else {
        bdmdl::Copy(g1, yv);
      }
    } else {
      if (vert) ++counted;
      const double d0 = zqDot3(xv, Z);
      const double d3 = vert ? zqDot3(g2, xv) : zqDot3(g2, Z);
      if (snap) BdgSnpLinF("dot1:%.6f dot2:%.6f dot3:%.6f", dot, d2, d3);
      if (d3 < 0.0 && d2 > 1.0 - tol2) {
        bdmdl::Copy(xv, yv);
      } else if (d0 < -tol2 && g2[2] < tol2) {
        bdmdl::Copy(g1, yv);
        if (zqDot3(g2, g1) < 0.0) {
          yv[0] = -yv[0];
          yv[1] = -yv[1];
        }
      } else if (d3 > 0.0 && d2 > 1.0 - tol2) {
        Across(xv, yv);
      } else {
        bdmdl::Copy(g1, yv);
      }
      bdmdl::Unit(yv);
      if (!vert) {
        double axis[3], ang = 0.0;
        zqVecCross(xv, g2, axis);
        if (zqDot3(yv, g2) < tol2 - 1.0) {
          ang = kZPi;
        } else if (zqVecAngle2Pi(g2, yv, axis, &ang) != 0) {
          ang = 0.0;
        }
        const double adist = zqDist3(yv, g2);
        if (ang > kZPi / 2 + tol2 && ang < 1.5 * kZPi - tol2) p.angFlg = 1;
        if (snap) BdgSnpLinF("adist:%.6f angl:%.6f angFlg:%d", adist, ang, p.angFlg);
      }
    }
    if (zqDot3(yv, xv) > 1.0 - tol2) {
      bdmdl::Copy(r->pntA, p.pntA);
    } else {
      bdmdl::AddS(b->pntA, rdia, yv, p.pntA);
    }
    bdmdl::Copy(yv, prevDir);
    prevRad = rdia;
  }
  line->npnt = n;
  line->hriflg = 1;
  line->chkflg = 0;
  line->first = &pts[0];
  line->last = &pts[n - 1];
  int st = counted == n ? 1 : 0;
  if (st == 0 && marked > 0 && !cns) {
    const int side = (lrflg == 1 || lrflg == 3) ? 1 : 2;
    if (NSglbBdPlyCrc(side, ofsdir, n, mrk, basply, refply, line) != 0) st = -3;
  }
  if (BmFreeArea(mrk) != 0 && st >= 0) st = -1;
  if (st < 0) return BdgFail(st);
  *outP = line;
  if (snap) {
    NSglbBdPlyPrt("##### hriplySP_OUT [NSglbBdPlyHri] #####", 1, line);
    BdgSnpVal("stat = ", "%d", st);
  }
  return st;
}

int NSglbBdPlyCrc(int side, int ofsdir, int npnt, const std::int32_t* mrkA,
                  const NSglbfBdPlyLin* basply, const NSglbfBdPlyLin* refply,
                  NSglbfBdPlyLin* hriply) {
  BDG_TRACE(78416, "NSglbBdPlyCrc");
  if ((side != 1 && side != 2) || (ofsdir != 1 && ofsdir != 2) || npnt < 2) return BdgFail(-2);
  const NSglbfBdPnt* b = basply->first;
  const NSglbfBdPnt* r = refply->first;
  NSglbfBdPnt* h = hriply->first;
  for (int i = 0; i < npnt && b != nullptr && r != nullptr && h != nullptr;
       ++i, b = b->next, r = r->next, h = h->next) {
    if (mrkA[i] == 0) continue;
    double u[3], w[3];
    zqvt01(3, r->pntA, b->pntA, u);
    const double e = zqLen3(u);
    bdmdl::Unit(u);
    if (side == 1) zqVecCross(b->vecA, u, w); else zqVecCross(u, b->vecA, w);
    bdmdl::Unit(w);
    bdmdl::AddS(b->pntA, ofsdir == 2 ? -e : e, w, h->pntA);
  }
  return 0;
}
