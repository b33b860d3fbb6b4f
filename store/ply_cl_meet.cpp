// Plane geometry of CL lines for the boundary polylines: how two CL segments
// meet in x and y, and the directions in which a polyline arrives at and
// leaves a position, each measured over a length along it.
#include <cmath>
#include <cstdint>

#include "base/bdg.h"
#include "kernel/base/zgeom.h"
#include "store/nsplb.h"
#include "store/ply_internal.h"

namespace {

constexpr double kEps = 1e-14;

bool samePnt(const double* a, const double* b) {
  return std::fabs(a[0] - b[0]) < kEps && std::fabs(a[1] - b[1]) < kEps;
}


// Whether x lies within [a, b] (either order, bounds included).
bool within(double x, double a, double b) { return a < b ? a <= x && x <= b : b <= x && x <= a; }
bool strictlyIn(double x, double a, double b) { return a < b ? a < x && x < b : b < x && x < a; }

// The main axis of segment p-q: 1 (y) when it runs more in y, else 0 (x).
int mainAxis(const double* p, const double* q) {
  return std::fabs(p[0] - q[0]) < std::fabs(p[1] - q[1]) ? 1 : 0;
}

// The case number and point of the meeting of p1-p2 with p3-p4.
int cll10Case(const double* p1, const double* p2, const double* p3, const double* p4,
              const double** pt, double* cut) {
  *pt = nullptr;
  if (samePnt(p1, p3) && samePnt(p2, p4)) return *pt = p1, 1012;
  if (samePnt(p1, p4) && samePnt(p2, p3)) return *pt = p1, 1022;
  const double v12[2] = {p2[0] - p1[0], p2[1] - p1[1]}, v13[2] = {p3[0] - p1[0], p3[1] - p1[1]};
  const double v14[2] = {p4[0] - p1[0], p4[1] - p1[1]}, v31[2] = {p1[0] - p3[0], p1[1] - p3[1]};
  const double v34[2] = {p4[0] - p3[0], p4[1] - p3[1]}, v32[2] = {p2[0] - p3[0], p2[1] - p3[1]};
  const double s123 = zqCrossXY(v12, v13), s124 = zqCrossXY(v14, v12);
  const double s341 = zqCrossXY(v31, v34), s342 = zqCrossXY(v34, v32);
  const double s1423 = s123 + s124;
  if ((s341 > 0 && s124 > 0 && s342 > 0 && s123 > 0) ||
      (s341 < 0 && s124 < 0 && s342 < 0 && s123 < 0)) {
    cut[0] = p1[0] + v12[0] * s341 / s1423;
    cut[1] = p1[1] + v12[1] * s341 / s1423;
    return *pt = cut, 1001;
  }
  if (std::fabs(s1423) >= kEps || std::fabs(s341) >= kEps) {
    if (samePnt(p1, p3)) return *pt = p1, 3013;
    if (samePnt(p1, p4)) return *pt = p1, 3023;
    if (samePnt(p2, p3)) return *pt = p2, 3033;
    if (samePnt(p2, p4)) return *pt = p2, 3043;
    int icase = 0;
    if (std::fabs(s341) < kEps || std::fabs(s342) < kEps) {
      int ax = mainAxis(p3, p4);
      if (strictlyIn(p1[ax], p3[ax], p4[ax]) && std::fabs(s341) < kEps) {
        icase = 4014;
        *pt = p1;
      } else if (strictlyIn(p2[ax], p3[ax], p4[ax]) && std::fabs(s342) < kEps) {
        icase = 4024;
        *pt = p2;
      }
    }
    if (std::fabs(s123) < kEps || std::fabs(s124) < kEps) {
      int ax = mainAxis(p1, p2);
      if (strictlyIn(p3[ax], p1[ax], p2[ax]) && std::fabs(s123) < kEps) {
        icase = 4035;
        *pt = p3;
      } else if (strictlyIn(p4[ax], p1[ax], p2[ax]) && std::fabs(s124) < kEps) {
        icase = 4045;
        *pt = p4;
      }
    }
    return icase;
  }
  // Collinear: which ends lie within the other segment along its main axis.
  const int ax = mainAxis(p1, p2);
  const double a = p1[ax], b = p2[ax], c = p3[ax], d = p4[ax];
  const bool i3 = within(c, a, b), i4 = within(d, a, b), i1 = within(a, c, d), i2 = within(b, c, d);
  if (i1 && i2 && i3 && i4) return *pt = p1, 2012;
  if (i1 && i2 && i3) return *pt = p3, 2022;
  if (i1 && i2 && i4) return *pt = p1, 2032;
  if (i3 && i4 && i1) return *pt = p1, 2042;
  if (i3 && i4 && i2) return *pt = p3, 2052;
  if (i1 && i2) return *pt = p1, 2062;
  if (i1 && i3) return *pt = p1, a == c ? 2083 : 2072;
  if (i1 && i4) return *pt = p1, a == d ? 2103 : 2092;
  if (i2 && i3) return *pt = p3, b == c ? 2123 : 2112;
  if (i2 && i4) return *pt = p4, b == d ? 2143 : 2132;
  if (i3 && i4) return *pt = p3, 2152;
  if (i1) return 2162;
  if (i2) return 2172;
  if (i3) return 2182;
  if (i4) return 2192;
  return 0;
}

}  // namespace

int NSplbMrgCll10(const double* p1A, const double* p2A, const double* p3A, const double* p4A,
                  const NSplbTol* tolSP, int* cptflgP, double* cptA) {
  BDG_TRACE(NSPLB_ID_MrgCll10, "NSplbMrgCll10");
  const double* pt = nullptr;
  double cut[2];
  const int icase = cll10Case(p1A, p2A, p3A, p4A, &pt, cut);
  *cptflgP = icase >= 4001 && icase <= 4999 ? 1 : icase % 10;
  if (*cptflgP != 0 && pt != nullptr) {
    cptA[0] = pt[0];
    cptA[1] = pt[1];
  }
  if (bdg_trc.snapping()) {
    const double* p[4] = {p1A, p2A, p3A, p4A};
    for (int k = 0; k < 4; ++k) BdgSnpLinF("p%dA = %25.18F %25.18F", k + 1, p[k][0], p[k][1]);
    if (tolSP != nullptr)
      BdgSnpLinF(
          "tolSP->tolA = %25.18F %25.18F linetol = %25.18F parltol = %25.18F "
          "verttol = %25.18F hekktol = %25.18F",
          tolSP->tolA[0], tolSP->tolA[1], tolSP->linetol, tolSP->parltol, tolSP->verttol,
          tolSP->hekktol);
    BdgSnpLinF("icase = %d cptflgP = %d cptA = %25.18F %25.18F", icase, *cptflgP, cptA[0], cptA[1]);
  }
  return 0;
}

namespace {

// Walks from position pos (on segment seg, 0-based, of the polyline) over
// dist backwards (dir -1) or forwards (dir 1): true with the point reached.
bool walk(int dim, const NSplbfPlyLPnt* pnts, int n, bool closed, int seg, const double* pos,
          double dist, double tol, int dir, double* out) {
  auto P = [&](int i) { return dim == 3 ? pnts[i].cpntA : pnts[i].xyA; };
  auto len = [&](const double* a, const double* b) {
    double s = 0.0;
    for (int k = 0; k < dim; ++k) s += (a[k] - b[k]) * (a[k] - b[k]);
    return std::sqrt(s);
  };
  const int nseg = n - 1;
  int s = seg;
  double sum = len(pos, dir < 0 ? P(s) : P(s + 1));
  for (int walked = 1; sum <= dist; ++walked) {
    int next = s + dir;
    if (next < 0 || next >= nseg) {
      if (!closed || walked >= nseg + 1) break;
      next = next < 0 ? nseg - 1 : 0;
    }
    s = next;
    sum += len(P(s), P(s + 1));
  }
  if (sum + tol <= dist) return false;
  const double l = len(P(s), P(s + 1));
  double f = l < kEps ? 0.0 : (sum - dist) / l;
  f = f < 0.0 ? 0.0 : f > 1.0 ? 1.0 : f;
  const double* from = dir < 0 ? P(s) : P(s + 1);
  const double* to = dir < 0 ? P(s + 1) : P(s);
  for (int k = 0; k < dim; ++k) out[k] = from[k] + f * (to[k] - from[k]);
  return true;
}

void unitIfLong(int dim, double* v) {
  double l = 0.0;
  for (int k = 0; k < dim; ++k) l += v[k] * v[k];
  l = std::sqrt(l);
  if (l > kEps)
    for (int k = 0; k < dim; ++k) v[k] /= l;
}

}  // namespace

int NSplbCalVec01(int dim, const NSplbTol* tolSP, int closed, int numPnt, const NSplbfPlyLPnt* pnts,
                  double dist, int SpecFlag, double Parm, double* PntP, double* backA, double* fwdA,
                  double* meanA) {
  BDG_TRACE(NSPLB_ID_CalVec01, "NSplbCalVec01");
  if ((dim != 2 && dim != 3) || (closed != 0 && closed != 1) || (SpecFlag != 0 && SpecFlag != 1) ||
      numPnt < 2 || pnts == nullptr || tolSP == nullptr || PntP == nullptr || !(Parm >= 1.0) ||
      Parm > numPnt || dist < tolSP->tolA[0])
    return -1;
  const double tol = tolSP->tolA[0];
  // Coordinates of the dimension: tool centre or 2D working coordinates.
  auto P = [&](int i) { return dim == 3 ? pnts[i].cpntA : pnts[i].xyA; };
  int seg = static_cast<int>(Parm);
  double par = Parm - seg;
  if (seg >= numPnt) {
    seg = numPnt - 1;
    par = 1.0;
  }
  --seg;  // 0-based: joins points seg and seg + 1
  const bool snap = bdg_trc.snapping();
  if (snap) {
    BdgSnpLinF("SpecFlag = <%d>\n", SpecFlag);
    BdgSnpLinF("Parm = <%f>\n", Parm);
  }
  if (SpecFlag == 0) {
    for (int k = 0; k < dim; ++k) PntP[k] = P(seg)[k] + par * (P(seg + 1)[k] - P(seg)[k]);
  } else if (snap) {
    BdgSnpLinF("PntP = <%f,%f,%f>\n", PntP[0], PntP[1], dim == 3 ? PntP[2] : 0.0);
  }
  if (snap) BdgSnpLinF("(Seg,Par) = <%d,%f>\n", seg + 1, par);
  double bp[3], fp[3];
  const bool hasB = walk(dim, pnts, numPnt, closed == 1, seg, PntP, dist, tol, -1, bp);
  const bool hasF = walk(dim, pnts, numPnt, closed == 1, seg, PntP, dist, tol, 1, fp);
  for (int k = 0; k < dim; ++k) backA[k] = fwdA[k] = meanA[k] = 0.0;
  if (hasB) {
    for (int k = 0; k < dim; ++k) backA[k] = PntP[k] - bp[k];
    unitIfLong(dim, backA);
  }
  if (hasF) {
    for (int k = 0; k < dim; ++k) fwdA[k] = fp[k] - PntP[k];
    unitIfLong(dim, fwdA);
  }
  if (hasB && hasF) {
    for (int k = 0; k < dim; ++k) meanA[k] = backA[k] + fwdA[k];
    unitIfLong(dim, meanA);
  }
  return hasB ? (hasF ? 0 : 1) : (hasF ? 2 : 3);
}
