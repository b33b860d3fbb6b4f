// The chord and pitch tests of the thinning passes: the store's thinning
// and the scan module's use them alike.
#include <cmath>

#include "store/nsplb.h"
#include "store/ply_internal.h"

namespace {

constexpr double kPchOff = 1e-14;

double dist3(const NSplbfPlyLPnt* a, const NSplbfPlyLPnt* b) {
  double dx = b->cpntA[0] - a->cpntA[0], dy = b->cpntA[1] - a->cpntA[1],
         dz = b->cpntA[2] - a->cpntA[2];
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// Whether a point p is off the chord from a along unit d of length l by
// more than tol (3D: across or beyond an end; 2D: the same in a plane).
bool thnOff3(const double* p, const double* a, const double* d, double l, double tol) {
  double w[3] = {p[0] - a[0], p[1] - a[1], p[2] - a[2]};
  double s = w[0] * d[0] + w[1] * d[1] + w[2] * d[2];
  double cx = w[1] * d[2] - w[2] * d[1], cy = w[2] * d[0] - w[0] * d[2],
         cz = w[0] * d[1] - w[1] * d[0];
  double h2 = cx * cx + cy * cy + cz * cz;
  double h = h2 < 1e-14 ? 0.0 : std::sqrt(h2);
  return s <= -tol || s >= l + tol || h > tol;
}

bool thnOff2(const double* p, const double* a, const double* d, double l, double tol) {
  double wu = p[0] - a[0], wv = p[1] - a[1];
  double s = wu * d[0] + wv * d[1];
  double c = wu * d[1] - wv * d[0];
  return s <= -tol || s >= l + tol || c * c > tol * tol;
}

}  // namespace

int scnChkThnTol(const NSplbfPlyLPnt* const* pntA, double tol, double, int i, int j) {
  const int lo = i < j ? i : j, hi = i < j ? j : i;
  const double* a = pntA[lo]->cpntA;
  const double* b = pntA[hi]->cpntA;
  double d[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
  const double l2 = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
  if (l2 < 1e-14) {
    // The chord is a point (a line that comes back to where it was): the
    // points between may go only when they lie within tol of it, or the
    // far end of an out-and-back stretch would be thinned away.
    for (int k = lo + 1; k < hi; ++k) {
      const double* p = pntA[k]->cpntA;
      const double w[3] = {p[0] - a[0], p[1] - a[1], p[2] - a[2]};
      if (w[0] * w[0] + w[1] * w[1] + w[2] * w[2] > tol * tol) return 1;
    }
    return 0;
  }
  const double l = std::sqrt(l2);
  for (double& x : d) x /= l;
  for (int k = lo + 1; k < hi; ++k) {
    if (thnOff3(pntA[k]->cpntA, a, d, l, tol)) return 1;
  }
  return 0;
}

int scnChkThnTol2(int plane, const NSplbfPlyLPnt* const* pntA, double tol, double, int i, int j) {
  const int lo = i < j ? i : j, hi = i < j ? j : i;
  const int ax = plane == 1 ? 1 : 0;  // the horizontal coordinate of the plane
  const double* a = pntA[lo]->cpntA;
  const double* b = pntA[hi]->cpntA;
  double du = b[ax] - a[ax], dv = b[2] - a[2];
  const double l2 = du * du + dv * dv;
  if (l2 < 1e-14) {
    for (int k = lo + 1; k < hi; ++k) {
      const double* p = pntA[k]->cpntA;
      const double wu = p[ax] - a[ax], wv = p[2] - a[2];
      if (wu * wu + wv * wv > tol * tol) return 1;
    }
    return 0;
  }
  const double l = std::sqrt(l2);
  du /= l;
  dv /= l;
  const double a2[2] = {a[ax], a[2]}, d2[2] = {du, dv};
  for (int k = lo + 1; k < hi; ++k) {
    const double* p = pntA[k]->cpntA;
    const double p2[2] = {p[ax], p[2]};
    if (thnOff2(p2, a2, d2, l, tol)) return 1;
  }
  return 0;
}

void ScnChordRun::offset(int k, const double* a, double* w) const {
  const double* p = pntA_[k]->cpntA;
  if (plane_ < 0) {
    for (int c = 0; c < 3; ++c) w[c] = p[c] - a[c];
  } else {
    w[0] = p[plane_ == 1 ? 1 : 0] - a[0];
    w[1] = p[2] - a[1];
    w[2] = 0.0;
  }
}

int ScnChordRun::fails(int k, const double* a, const double* d, double l) const {
  const double* p = pntA_[k]->cpntA;
  if (plane_ < 0) return thnOff3(p, a, d, l, tol_) ? 1 : 0;
  const double p2[2] = {p[plane_ == 1 ? 1 : 0], p[2]};
  return thnOff2(p2, a, d, l, tol_) ? 1 : 0;
}

void ScnChordRun::take(int k, const double* a) {
  double w[3];
  offset(k, a, w);
  const double s = w[0] * ref_[0] + w[1] * ref_[1] + w[2] * ref_[2];
  const double cx = w[1] * ref_[2] - w[2] * ref_[1], cy = w[2] * ref_[0] - w[0] * ref_[2],
               cz = w[0] * ref_[1] - w[1] * ref_[0];
  const double h2 = cx * cx + cy * cy + cz * cz;
  const double w2 = w[0] * w[0] + w[1] * w[1] + w[2] * w[2];
  if (k == base_ + 1) {
    sMin_ = sMax_ = s;
    hMax_ = h2;
    wMax_ = w2;
  } else {
    if (s < sMin_) sMin_ = s;
    if (s > sMax_) sMax_ = s;
    if (h2 > hMax_) hMax_ = h2;
    if (w2 > wMax_) wMax_ = w2;
  }
  last_ = k;
}

int ScnChordRun::Test(int i, int j) {
  if (i >= j) {
    return plane_ < 0 ? scnChkThnTol(pntA_, tol_, 0.0, i, j)
                      : scnChkThnTol2(plane_, pntA_, tol_, 0.0, i, j);
  }
  if (i != base_) {
    base_ = i;
    last_ = -1;
  }
  const double* pa = pntA_[i]->cpntA;
  const double* pb = pntA_[j]->cpntA;
  double a[3], d[3];
  double l2 = 0.0;
  if (plane_ < 0) {
    for (int c = 0; c < 3; ++c) a[c] = pa[c];
    d[0] = pb[0] - a[0];
    d[1] = pb[1] - a[1];
    d[2] = pb[2] - a[2];
    l2 = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
  } else {
    const int ax = plane_ == 1 ? 1 : 0;
    a[0] = pa[ax];
    a[1] = pa[2];
    a[2] = 0.0;
    d[0] = pb[ax] - a[0];
    d[1] = pb[2] - a[1];
    d[2] = 0.0;
    l2 = d[0] * d[0] + d[1] * d[1];
  }
  if (l2 < 1e-14) {
    // A chord that is a point: the plain walk decides.
    return plane_ < 0 ? scnChkThnTol(pntA_, tol_, 0.0, i, j)
                      : scnChkThnTol2(plane_, pntA_, tol_, 0.0, i, j);
  }
  const double l = std::sqrt(l2);
  for (int c = 0; c < dims(); ++c) d[c] /= l;
  bool bound = false;
  if (last_ > i && last_ < j) {
    const double dd = std::sqrt((d[0] - ref_[0]) * (d[0] - ref_[0]) +
                                (d[1] - ref_[1]) * (d[1] - ref_[1]) +
                                (d[2] - ref_[2]) * (d[2] - ref_[2]));
    const double w = std::sqrt(wMax_);
    const double turn = w * dd;
    // Every coordinate met is within aMax_ + w (the group) or aMax_ + l.
    const double margin = 1e-9 * (1.0 + aMax_ + w + l);
    bound = std::sqrt(hMax_) + turn <= tol_ - margin && sMin_ - turn >= -tol_ + margin &&
            sMax_ + turn <= l + tol_ - margin;
  }
  if (bound) {
    for (int k = last_ + 1; k < j; ++k) {
      if (fails(k, a, d, l) != 0) return 1;
      take(k, a);
    }
    return 0;
  }
  // The whole walk; the group is taken again along this chord.
  for (int c = 0; c < 3; ++c) ref_[c] = d[c];
  aMax_ = std::fabs(pa[0]);
  if (std::fabs(pa[1]) > aMax_) aMax_ = std::fabs(pa[1]);
  if (std::fabs(pa[2]) > aMax_) aMax_ = std::fabs(pa[2]);
  last_ = -1;
  for (int k = i + 1; k < j; ++k) {
    if (fails(k, a, d, l) != 0) {
      last_ = -1;
      return 1;
    }
    take(k, a);
  }
  return 0;
}

int scnChkThnPch(const NSplbfPlyLPnt* const* pntA, int i, int j, double minPch, double maxPch) {
  const double d = dist3(pntA[i], pntA[j]);
  if (minPch > kPchOff && d < minPch) return 1;
  if (maxPch > kPchOff && d > maxPch) return 2;
  return 0;
}

int scnChkThnPch2(const NSplbfPlyLPnt* const* pntA, int i, int j, double minPch, double maxPch) {
  const double* a = pntA[i]->cpntA;
  const double* b = pntA[j]->cpntA;
  double dx = b[0] - a[0], dy = b[1] - a[1], dz = b[2] - a[2];
  const double d2 = dx * dx + dy * dy + dz * dz;
  if (minPch > kPchOff && d2 < minPch * minPch) return 1;
  if (maxPch > kPchOff && d2 > maxPch * maxPch) return 2;
  return 0;
}
