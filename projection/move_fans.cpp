// Candidate approach and retract moves: fans of straight lines or arcs,
// one every 30 degrees about the start or end of an element path, and the
// record of a move shared by every move maker.
#include <cmath>
#include <cstdint>
#include <cstring>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "base/bm.h"
#include "kernel/base/zgeom.h"
#include "projection/moves_internal.h"
#include "projection/nsprj.h"
#include "projection/prj_internal.h"
#include "store/nsplb.h"

namespace {

constexpr double kStep = kZPi / 6.0;  // 30 degrees between candidates

NSplbfPlyLPnt* NewPoints(std::int64_t n, std::int32_t uid) {
  const std::int64_t size = n * static_cast<std::int64_t>(sizeof(NSplbfPlyLPnt));
  if (n < 1 || size > INT32_MAX) return nullptr;
  return static_cast<NSplbfPlyLPnt*>(BmCAllocAry(uid, size, 1));
}



void Normalize(double* v) {
  const double l = zqLen3(v);
  if (l >= 1e-14) {
    for (int k = 0; k < 3; ++k) v[k] /= l;
  }
}

// Direction of travel s and base point b of a side (approach: where the
// machining starts; retract: where it ends), s replaced by x when it is
// vertical (or has no plan part at all).
void SideFrame(int mvtyp, const NSplbfEltPPts* e, double* s, double* b) {
  const bool fwd = e->pntdir == 1;
  const double* v = mvtyp == 1 ? (fwd ? e->stVctA : e->edVctA) : (fwd ? e->edVctA : e->stVctA);
  const double* p = mvtyp == 1 ? (fwd ? e->stPntA : e->edPntA) : (fwd ? e->edPntA : e->stPntA);
  const double sg = fwd ? 1.0 : -1.0;
  for (int k = 0; k < 3; ++k) {
    s[k] = sg * v[k];
    b[k] = p[k];
  }
  if (std::fabs(1.0 - std::fabs(s[2])) < 1e-8 || std::hypot(s[0], s[1]) < 1e-14) {
    s[0] = 1.0;
    s[1] = s[2] = 0.0;
  }
}

// The side's kind, count, candidates and box.
struct Side {
  std::uint8_t* kind;
  std::int32_t n;
  NSplbfEltPPts* cand;
  double (*box)[3];
};
Side SideOf(int mvtyp, NSprjfMvPath* mv) {
  if (mvtyp == 1) return {&mv->aprkind, mv->napr, mv->aprSP, mv->aprbox};
  return {&mv->retkind, mv->nret, mv->retSP, mv->retbox};
}

void BoxStart(double (*box)[3]) {
  for (int k = 0; k < 3; ++k) {
    box[0][k] = 1.7976931348623157e308;
    box[1][k] = -1.7976931348623157e308;
  }
}
void BoxAdd(double (*box)[3], const NSplbfEltPPts* c) {
  for (int k = 0; k < 3; ++k) {
    if (c->boxAA[k][0] < box[0][k]) box[0][k] = c->boxAA[k][0];
    if (c->boxAA[k][1] > box[1][k]) box[1][k] = c->boxAA[k][1];
  }
}

}  // namespace

double NSprjDist3(const double* a, const double* b) {
  const double d[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
  return zqLen3(d);
}

void NSprjUnitDiff(const double* a, const double* b, double* u) {
  for (int k = 0; k < 3; ++k) u[k] = b[k] - a[k];
  Normalize(u);
}

const double* NSprjEltStart(const NSplbfEltPPts* e) { return e->pntdir == 1 ? e->stPntA : e->edPntA; }
const double* NSprjEltEnd(const NSplbfEltPPts* e) { return e->pntdir == 1 ? e->edPntA : e->stPntA; }

void NSprjMvRec(int movtyp, int n, NSplbfPlyLPnt* pts, NSplbfEltPPts* rec) {
  rec->numPnt = n;
  rec->pntsSP = pts;
  for (int i = 0; i < n; ++i) {
    pts[i].figtyp = 1;
    pts[i].arcdir = 0;
    pts[i].movtyp = static_cast<std::uint8_t>(movtyp);
  }
  rec->cntflg = 0;
  rec->pthtyp = 0;
  rec->movtyp = static_cast<std::uint8_t>(movtyp);
  rec->opnflg = 0;
  rec->pntdir = 1;
  double lo[3], hi[3];
  NSprjPlMinMax(n, pts, 0, lo, hi);
  for (int k = 0; k < 3; ++k) {
    rec->boxAA[k][0] = lo[k];
    rec->boxAA[k][1] = hi[k];
  }
  const double* p0 = pts[0].cpntA;
  const double* pe = pts[n - 1].cpntA;
  if (n >= 2) {
    NSprjUnitDiff(p0, pts[1].cpntA, rec->stVctA);
    NSprjUnitDiff(pts[n - 2].cpntA, pe, rec->edVctA);
  }
  std::memcpy(rec->stPntA, p0, sizeof rec->stPntA);
  std::memcpy(rec->edPntA, pe, sizeof rec->edPntA);
}

void NSprjMvPntFlg(NSplbfPlyLPnt* q, const NSplbfPlyLPnt& f, int movtyp, std::uint8_t feed) {
  q->figId = 0;
  q->shapetyp = f.shapetyp;
  q->ccvflg = f.ccvflg;
  q->negflg = f.negflg;
  q->fltflg = f.fltflg;
  q->invflg = f.invflg;
  q->arcdir = f.arcdir;
  q->figtyp = 1;
  q->movtyp = static_cast<std::uint8_t>(movtyp);
  q->cutflg = 0;
  for (int k = 0; k < 3; ++k) q->extflgA[k] = f.extflgA[k];
  q->extflgA[3] = 0;
  q->extflgA[4] = feed;
  q->extflgA[5] = q->extflgA[6] = 0;
  q->auxflg = f.auxflg;
}

int NSprjMvRev(int n, NSplbfPlyLPnt** pts, std::int32_t uid) {
  NSplbfPlyLPnt* r = NewPoints(n, uid);
  if (r == nullptr) return -1;
  for (int i = 0; i < n; ++i) std::memcpy(r[i].cpntA, (*pts)[n - 1 - i].cpntA, sizeof r[i].cpntA);
  const int fs = BmFreeArea(*pts);
  *pts = r;
  return fs != 0 ? -2 : 0;
}

int NSprjMovPlyLn(int mvtyp, const NSplbfEltPPts* eltSP, double ldist, double lrad, double pitch,
                  double cuttol, const double* tolA, NSprjfMvPath* mvSP) {
  BDG_TRACE(BDG_ID_NSprjMovPlyLn, "NSprjMovPlyLn");
  (void)pitch;
  (void)cuttol;
  (void)tolA;
  const Side sd = SideOf(mvtyp, mvSP);
  *sd.kind = 1;
  double s[3], b[3];
  SideFrame(mvtyp, eltSP, s, b);
  const double h = std::hypot(s[0], s[1]);
  s[0] /= h;
  s[1] /= h;
  s[2] = 0.0;
  const double wy[3] = {-s[1], s[0], 0.0};  // Z x s
  double zl = std::tan(lrad) * ldist;
  if (lrad > 1.5706 || zl > 1000.0) zl = 1000.0;
  BoxStart(sd.box);
  for (std::int32_t k = 0; k < sd.n; ++k) {
    const double t = k * kStep;
    double w[3];
    for (int c = 0; c < 3; ++c) w[c] = std::cos(t) * s[c] + std::sin(t) * wy[c];
    NSplbfPlyLPnt* p = NewPoints(2, BDG_ID_NSprjMovPlyLn);
    if (p == nullptr) return -1;
    for (int c = 0; c < 3; ++c) {
      const double far = (mvtyp == 1 ? -ldist : ldist) * w[c] + (c == 2 ? zl : 0.0);
      p[0].cpntA[c] = mvtyp == 1 ? b[c] + far : b[c];
      p[1].cpntA[c] = mvtyp == 1 ? b[c] : b[c] + far;
    }
    NSplbfEltPPts* cand = &sd.cand[k];
    NSprjMvRec(mvtyp, 2, p, cand);
    BoxAdd(sd.box, cand);
  }
  return 0;
}

int NSprjCArcPly(double ang, double rad, const double* centre, const double* xvec,
                 const double* wvec, const double* nrm, double cuttol, const double* tolA,
                 int* numPnt, NSplbfPlyLPnt** pnts) {
  BDG_TRACE(BDG_ID_NSprjCArcPly, "NSprjCArcPly");
  (void)tolA;
  *numPnt = 0;
  *pnts = nullptr;
  // The arc cosine needs 0 < cuttol; from 2 rad on any chord is close enough.
  if (!(rad > 0.0) || !(cuttol > 0.0) || !std::isfinite(ang)) return -2;
  double c[3];
  zqVecCross(xvec, wvec, c);
  Normalize(c);
  const bool xw = c[0] * nrm[0] + c[1] * nrm[1] + c[2] * nrm[2] >= 0.0;
  const double* u = xw ? xvec : wvec;
  const double* v = xw ? wvec : xvec;
  const double ta = cuttol >= 2.0 * rad ? kZPi : std::acos((rad - cuttol) / rad);
  std::int64_t n = 2;
  double step = ang;
  if (!(ang < ta)) {
    const double q = ang / ta + 1.0;
    if (!(q < 1e8)) return -1;  // more points than an area can hold
    n = static_cast<std::int64_t>(q);
    step = ang / static_cast<double>(n - 1);
  }
  NSplbfPlyLPnt* p = NewPoints(n, BDG_ID_NSprjCArcPly);
  if (p == nullptr) return -1;
  for (std::int64_t i = 0; i < n; ++i) {
    const double a = static_cast<double>(i) * step;
    for (int k = 0; k < 3; ++k) {
      p[i].cpntA[k] = centre[k] + rad * (std::cos(a) * u[k] + std::sin(a) * v[k]);
    }
  }
  *numPnt = static_cast<int>(n);
  *pnts = p;
  return 0;
}

int NSprjMovPlyAc(int mvtyp, const NSplbfEltPPts* eltSP, double rad, double ang, double cuttol,
                  const double* tolA, NSprjfMvPath* mvSP) {
  BDG_TRACE(BDG_ID_NSprjMovPlyAc, "NSprjMovPlyAc");
  const Side sd = SideOf(mvtyp, mvSP);
  *sd.kind = 2;
  double s[3], b[3];
  SideFrame(mvtyp, eltSP, s, b);
  Normalize(s);
  const double Z[3] = {0, 0, 1};
  double wy[3];
  zqVecCross(Z, s, wy);
  Normalize(wy);
  BoxStart(sd.box);
  for (std::int32_t k = 0; k < sd.n; ++k) {
    const double t = k * kStep;
    double w[3], v[3], x[3], nrm[3], c[3];
    for (int q = 0; q < 3; ++q) {
      w[q] = std::cos(t) * s[q] + std::sin(t) * wy[q];
      if (mvtyp == 1) w[q] = -w[q];
    }
    zqVecCross(w, Z, v);
    Normalize(v);
    zqVecCross(w, v, x);
    Normalize(x);
    if (x[2] > 0) {
      for (double& q : x) q = -q;
    }
    for (int q = 0; q < 3; ++q) c[q] = b[q] - rad * x[q];
    zqVecCross(x, w, nrm);
    Normalize(nrm);
    int n = 0;
    NSplbfPlyLPnt* p = nullptr;
    const int st = NSprjCArcPly(ang, rad, c, x, w, nrm, cuttol, tolA, &n, &p);
    if (st == -1) return -1;
    if (st != 0) return -3;
    const double d0 = NSprjDist3(b, p[0].cpntA);
    const double d1 = NSprjDist3(b, p[n - 1].cpntA);
    if ((mvtyp == 1 && d0 < d1) || (mvtyp != 1 && d1 < d0)) {
      const int rs = NSprjMvRev(n, &p, BDG_ID_NSprjMovPlyAc);
      if (rs == -1) {
        BmFreeArea(p);
        return -1;
      }
      if (rs != 0) {
        BmFreeArea(p);
        return -4;
      }
    }
    NSplbfEltPPts* cand = &sd.cand[k];
    NSprjMvRec(mvtyp, n, p, cand);
    BoxAdd(sd.box, cand);
  }
  return 0;
}
