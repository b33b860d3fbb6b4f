// Contact of the tool with one calculation line of a patch edge: the line
// itself, within a parametric margin of dist past its ends, or one of its
// end points, for the ball, tapered ball, flat, radius and tapered radius
// tools lowered along z.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>

#include "model/nsglb.h"
#include "projection/nsprj.h"
#include "projection/prj_internal.h"
#include "projection/tool_internal.h"

namespace {

// Where a line parameter falls: on the line (within the margin), before
// its lower end or past its upper end.
enum class Side { kLine, kLow, kHigh };

struct Edge {
  const NSglbfPhLin* l;
  const NSprjfCalTool* t;
  std::uint8_t typ;
  double x, y;
  double dist;

  // The parametric margin dist / L, taken only where a touch is placed
  // along the line (not for a line out of reach or a vertical one).
  double Margin() const { return dist / l->l12; }
  Side Where(double w) const {
    const double u = Margin();
    return w < -u ? Side::kLow : (w > 1.0 + u ? Side::kHigh : Side::kLine);
  }
  // w with the margin folded onto the ends; w beyond the margin unchanged.
  double Fold(double w) const {
    const double u = Margin();
    if (w < 0.0 && w >= -u) return 0.0;
    if (w > 1.0 && w <= 1.0 + u) return 1.0;
    return w;
  }
  void At(double w, double* q) const {
    for (int k = 0; k < 3; ++k) q[k] = l->spnt[k] + w * l->v12[k];
  }
  double Plan2(const double* q) const {
    const double dx = q[0] - x, dy = q[1] - y;
    return dx * dx + dy * dy;
  }
  // Squared plan reach of the tool (the ball's is NSprjBallEdgTch's).
  bool OutOfReach(double d2) const { return d2 > t->r1r1 + dist * dist; }
  // Tip below the flank at plan radius sqrt(m) from the axis, the flank
  // point at height z.
  double FlankTip(double z, double m) const {
    return z - (std::sqrt(std::min(m, t->r1r1)) - t->r3) / (t->r1 - t->r3) * t->l2 +
           t->sna * t->r - t->r;
  }
  int End(const double* pe, double* tip, double* T) const;
  // The touch on the line at w (within the margin): T on the segment.
  void OnLine(double w, double* T) const { At(std::clamp(w, 0.0, 1.0), T); }
  int EndOf(Side s, double* tip, double* T) const { return End(s == Side::kLow ? l->spnt : l->epnt, tip, T); }
};

// Lowered onto the end point pe.
int Edge::End(const double* pe, double* tip, double* T) const {
  const double d2 = Plan2(pe);
  if (OutOfReach(d2)) return -1;
  for (int k = 0; k < 3; ++k) T[k] = pe[k];
  const double z = pe[2];
  switch (typ) {
    case NSPRJ_FLAT:
      *tip = z;
      break;
    case NSPRJ_RADIUS: {
      const double q = std::sqrt(d2), kap = t->r1 - t->r;
      *tip = q > kap ? z - (t->r - std::sqrt(std::max(0.0, t->rr - (q - kap) * (q - kap)))) : z;
      break;
    }
    case NSPRJ_TPBALL:
      if (d2 > t->r3r3) {
        if (d2 >= t->r1r1 + dist * dist) return -1;
        *tip = FlankTip(z, d2);
      } else {
        if (d2 > t->rr) return -1;
        *tip = z + std::sqrt(t->rr - d2) - t->r;
      }
      break;
    default:  // NSPRJ_TPRADIUS
      if (d2 <= t->r3r3) {
        if (d2 <= t->r2r2) {
          *tip = z;
        } else {
          const double e = std::clamp(std::sqrt(d2) - t->r2, 0.0, t->r);
          *tip = z + std::sqrt(std::max(0.0, t->rr - e * e)) - t->r;
        }
      } else {
        *tip = FlankTip(z, d2);
      }
      break;
  }
  return 0;
}

// Torus corner (centre circle kap, tube r) on a line through the foot w at
// squared plan distance rho2; the end p2 when it lies within kap in plan.
int TorusLine(const Edge& e, double w, double rho2, double kap, bool sloped, double* tip,
              double* T) {
  const NSglbfPhLin* l = e.l;
  const double r = e.t->r, rr = e.t->rr;
  if (sloped) {
    if (e.Plan2(l->epnt) < kap * kap || w > 1.0) return e.End(l->epnt, tip, T);
    const double k = l->lsin / l->lcos;
    const double x = NSprjTrsQrt(rho2, k, kap, r);
    const double rho = std::sqrt(rho2);
    const double ex = std::sqrt(std::max(0.0, (x - rho) * (x + rho)));
    const double wp = w + ex / (l->lcos * l->l12);
    const Side s = e.Where(wp);
    if (s != Side::kLine) return e.EndOf(s, tip, T);
    e.OnLine(wp, T);
    const double q = std::sqrt(e.Plan2(T));
    *tip = q > kap ? T[2] - (r - std::sqrt(std::max(0.0, rr - (q - kap) * (q - kap)))) : T[2];
    return 0;
  }
  if (w < 0.0) return e.End(l->spnt, tip, T);
  if (w > 1.0) return e.End(l->epnt, tip, T);
  e.At(w, T);
  const double rho = std::sqrt(rho2);
  *tip = rho > kap ? T[2] - (r - std::sqrt(std::max(0.0, rr - (rho - kap) * (rho - kap)))) : T[2];
  return 0;
}

// Tapered tools: flank, rim, and the tip (ball or torus corner) below.
int TaperLine(const Edge& e, double w, double rho2, double* tip, double* T) {
  const NSglbfPhLin* l = e.l;
  const NSprjfCalTool* t = e.t;
  const bool sloped = std::fabs(l->lsin) >= 1e-14;
  double m = t->r1r1 + 1.0, wf = w;
  double F[3];
  if (sloped) {
    const double tb = l->lsin / l->lcos, ta = t->sna / t->csa;
    const double J = 1.0 - tb * tb * ta * ta;
    if (J >= 1e-14) {
      const double H = tb * ta * std::sqrt(rho2 / J);
      if (H >= 0.0) {
        wf = w + H / l->l122d;
        e.At(wf, F);
        m = e.Plan2(F);
      }
    }
  } else {
    e.At(w, F);
    m = e.Plan2(F);
  }
  if (m > t->r3r3 && m < t->r1r1) {
    const Side s = e.Where(wf);
    if (s != Side::kLine) return e.EndOf(s, tip, T);
    e.OnLine(wf, T);
    *tip = e.FlankTip(T[2], m);
    return 0;
  }
  if (m >= t->r1r1) {
    const double wp = w + std::sqrt(t->r1r1 - rho2) / (l->lcos * l->l12);
    const Side s = e.Where(wp);
    if (s != Side::kLine) return e.EndOf(s, tip, T);
    e.OnLine(wp, T);
    *tip = T[2] - t->l1;
    return 0;
  }
  if (e.typ == NSPRJ_TPRADIUS) return TorusLine(e, w, rho2, t->r2, sloped, tip, T);
  const double eb = std::sqrt(std::max(0.0, t->rr - rho2));
  const double wp = w + l->lsin * eb / (l->lcos * l->l12);
  const Side s = e.Where(wp);
  if (s != Side::kLine) return e.EndOf(s, tip, T);
  e.OnLine(wp, T);
  if (e.Plan2(T) > t->r3r3) return e.End(l->epnt, tip, T);
  *tip = eb / l->lcos + (l->spnt[2] + w * l->v12[2]) - t->r;
  return 0;
}

}  // namespace

double NSprjTrsQrt(double rho2, double k, double kap, double r) {
  // With s = x - kap the quartic reads s^2 ((x - rho)(x + rho) + k^2 x^2)
  // - k^2 r^2 x^2 = 0; evaluated in this form it keeps its precision where
  // x lies close to kap or rho. It is not positive at max(kap, rho), not
  // negative at kap + r (rho2 is at most r1 squared), and the contact is
  // its only root between.
  const double rho = std::sqrt(rho2), k2 = k * k, kr2 = k2 * r * r;
  double lo = std::max(kap, rho), hi = kap + r;
  if (!(hi > lo)) return hi;
  // Newton's step from kap + r is taken while it stays inside the bracket
  // and at most half the step before; otherwise the bracket is halved. It
  // ends when a step falls below a few units in the last place or the
  // bracket closes.
  double x = hi, dx = hi - lo;
  for (int i = 0; i < 200; ++i) {
    const double s = x - kap, p = (x - rho) * (x + rho) + k2 * x * x;
    const double f = s * s * p - kr2 * x * x;
    if (f == 0.0) return x;
    if (f < 0.0) {
      lo = x;
    } else {
      hi = x;
    }
    const double fp = 2.0 * s * p + 2.0 * s * s * (1.0 + k2) * x - 2.0 * kr2 * x;
    const double step = f / fp;
    if (std::fabs(step) <= 4.0 * DBL_EPSILON * x) return x;
    double xn = x - step;
    if (xn > lo && xn < hi && 2.0 * std::fabs(step) <= std::fabs(dx)) {
      dx = step;
    } else {
      xn = lo + 0.5 * (hi - lo);
      dx = x - xn;
    }
    if (!(xn > lo && xn < hi)) break;
    x = xn;
  }
  return x;
}

int NSprjEdgTch(std::uint8_t tltyp, const NSglbfPhLin* lin, const NSprjfCalTool* tool, double x,
                double y, double dist, double* tipP, double* T) {
  if (tltyp < NSPRJ_BALL || tltyp > NSPRJ_TPRADIUS) return -4;
  if (tltyp == NSPRJ_BALL) return NSprjBallEdgTch({x, y, dist, tool->r1, tool->r1r1}, lin, tipP, T);
  const Edge e{lin, tool, tltyp, x, y, dist};
  // A vertical line, or one whose plan length is a rounding residue of its
  // ends (dividing by it would put the touch anywhere): its upper end.
  if (!(lin->l122d >= DBL_MIN) || lin->l122d < 1e-12 * lin->l12) return e.End(lin->epnt, tipP, T);
  double w = ((x - lin->spnt[0]) * lin->v12[0] + (y - lin->spnt[1]) * lin->v12[1]) /
             (lin->l122d * lin->l122d);
  const bool torus = tltyp == NSPRJ_RADIUS || tltyp == NSPRJ_TPRADIUS;
  if (torus) w = e.Fold(w);
  double F[3];
  e.At(w, F);
  double rho2 = e.Plan2(F);
  if (e.OutOfReach(rho2)) return -1;
  rho2 = std::min(rho2, tool->r1r1);
  const NSglbfPhLin* l = lin;
  switch (tltyp) {
    case NSPRJ_FLAT: {
      const double wp = w + std::sqrt(tool->r1r1 - rho2) / (l->lcos * l->l12);
      const Side s = e.Where(wp);
      if (s != Side::kLine) return e.EndOf(s, tipP, T);
      e.OnLine(wp, T);
      *tipP = T[2];
      return 0;
    }
    case NSPRJ_RADIUS:
      return TorusLine(e, w, rho2, tool->r1 - tool->r, std::fabs(l->lsin) >= 1e-14, tipP, T);
    default:
      return TaperLine(e, w, rho2, tipP, T);
  }
}
