// Pin fillets of the key lines of a pin boundary: the fillet records with
// their point counts, then the points written from them.
#include <cmath>
#include <cstring>

#include "base/bdg.h"
#include "kernel/base/ygeom.h"
#include "kernel/base/zgeom.h"
#include "model/bdmdl_internal.h"
#include "model/nsglb.h"

namespace {

// Points of a straight part of length d at radius r within the chord
// tolerance td: trunc(d / sqrt(2 r td - td^2)), at least 1.
int StraightCount(double d, double r, double td) {
  const double q = 2.0 * r * td - td * td;
  if (!(q > 0.0)) return 1;
  const double n = std::trunc(d / std::sqrt(q));
  if (!(n >= 1.0)) return 1;
  return n > 1.0e8 ? 100000000 : static_cast<int>(n);
}

void Max(int v, int* m) {
  if (v > *m) *m = v;
}

// Fillet between the straight continuations P + t sm and Q + t em, its
// centre on the side of dS and dE: up to three tries halving the radius.
bool Fillet(const double* P, const double* sm, const double* dS, const double* Q,
            const double* em, const double* dE, double pinR, const double* tol, double* centre,
            double* radius) {
  double r = pinR;
  for (int k = 0; k < 3; ++k, r *= 0.5) {
    double p1[3], p2[3], nst[9];
    bdmdl::AddS(P, r, dS, p1);
    bdmdl::AddS(Q, r, dE, p2);
    if (znln00(3, 3, p1, sm, 3, p2, em, tol[0], tol[1], nst) == 0 && nst[3] > -1e-8 &&
        nst[7] > -1e-8) {
      bdmdl::Copy(nst, centre);
      *radius = r;
      return true;
    }
  }
  return false;
}

// A straight record from P to Q seen from the base point B.
void StraightRecord(const double* B, const double* P, const double* Q, NSglbfBdItpPin* R) {
  R->npt = 2;
  R->angle = 0.0;
  R->fltflg = 1;
  bdmdl::Copy(B, R->bpntA);
  bdmdl::Copy(P, R->spntA);
  bdmdl::Copy(Q, R->epntA);
  R->slng = zqDist3(P, B);
  R->elng = zqDist3(Q, B);
  zqvt01(3, P, B, R->svecA);
  bdmdl::Unit(R->svecA);
  zqvt01(3, Q, B, R->evecA);
  bdmdl::Unit(R->evecA);
}

// Point at t of the arc of R around its centre from its start direction
// by its angle, the radius blended from start to end; the plane normal n
// (unit), the in-plane direction m = n x u.
void ArcPoint(const NSglbfBdItpPin& R, const double* m, double t, double* out) {
  const double r = (1.0 - t) * R.slng + t * R.elng;
  const double a = t * R.angle;
  for (int k = 0; k < 3; ++k)
    out[k] = R.bpntA[k] + r * (std::cos(a) * R.svecA[k] + std::sin(a) * m[k]);
}

// In-plane direction of an arc from u towards e, its sense set by nv.
void ArcSense(const double* u, const double* e, const double* nv, double* m) {
  double n[3];
  zqVecCross(u, e, n);
  bdmdl::Unit(n);
  if (zqDot3(n, nv) < 0.0)
    for (double& c : n) c = -c;
  zqVecCross(n, u, m);
  bdmdl::Unit(m);
}

// Writes the line's points in order from an output cursor.
struct Writer {
  NSglbfBdItpPnt* p;
  void Put(const double* x) {
    if (p == nullptr) return;
    bdmdl::Copy(x, p->pntA);
    p = p->next;
  }
  // k / n of the way from a to b for k = from .. to - 1 (over n steps).
  void Lerp(const double* a, const double* b, int from, int to, int n) {
    for (int k = from; k < to; ++k) {
      double x[3];
      const double t = n > 0 ? static_cast<double>(k) / n : 0.0;
      for (int c = 0; c < 3; ++c) x[c] = a[c] + t * (b[c] - a[c]);
      Put(x);
    }
  }
  // The arc of R in cnt points, the ends exact (a straight record runs
  // straight from start to end).
  void Arc(const NSglbfBdItpPin& R, const double* m, int cnt) {
    for (int k = 0; k < cnt; ++k) {
      double x[3];
      if (k == 0) {
        bdmdl::Copy(R.spntA, x);
      } else if (k == cnt - 1) {
        bdmdl::Copy(R.epntA, x);
      } else {
        const double t = static_cast<double>(k) / (cnt - 1);
        if (R.fltflg == 1) {
          for (int c = 0; c < 3; ++c) x[c] = R.spntA[c] + t * (R.epntA[c] - R.spntA[c]);
        } else {
          ArcPoint(R, m, t, x);
        }
      }
      Put(x);
    }
  }
};

// The largest counts of the pin records of all lines: records per line,
// arc points of the fillet, of the quarter record, straight points before
// and after the fillet.
struct PinMax {
  int pin = 0, pnt1 = 0, pnt2 = 1, pnt3 = 0, pnt4 = 0;
};

// The radii and tolerances of the fillets.
struct PinTol {
  double rcal;   // tool radius and thickness
  double pinR;   // fillet radius
  double td, ta;
  const double* tol;
};

// The quarter record R2 of a line turning by more than a quarter: it keeps
// the unfilleted side's own end and starts (or ends) a quarter turn from
// the filleted side (first: the first quarter), at that end's radius.
void QuarterRecord(NSglbfBdItpLin& L, bool first, const PinTol& pt, NSglbfBdItpPin& R2,
                   PinMax* mx) {
  const double* B = L.bpntA;
  const double* sv = L.svecA;
  const double* ev = L.evecA;
  const double* nv = L.nvecA;
  double hri[3];
  bdmdl::Copy(B, R2.bpntA);
  const double* keepV = first ? ev : sv;
  const double rad = first ? L.elng : L.slng;
  double* keepP = first ? L.epntA : L.spntA;
  if (first) zqVecCross(nv, sv, hri); else zqVecCross(ev, nv, hri);
  bdmdl::Unit(hri);
  bdmdl::AddS(B, rad, keepV, keepP);
  double* farP = first ? R2.spntA : R2.epntA;
  double* farV = first ? R2.svecA : R2.evecA;
  const double* turnFrom = first ? sv : ev;
  bdmdl::Copy(keepP, first ? R2.epntA : R2.spntA);
  bdmdl::Copy(keepV, first ? R2.evecA : R2.svecA);
  R2.slng = R2.elng = rad;
  for (int k = 0; k < 3; ++k)
    farP[k] = B[k] + rad * (std::cos(kZPi / 2) * turnFrom[k] + std::sin(kZPi / 2) * hri[k]);
  zqvt01(3, farP, B, farV);
  bdmdl::Unit(farV);
  R2.angle = L.angle - kZPi / 2;
  if (zqDist3(R2.spntA, R2.epntA) < pt.td || R2.angle < pt.ta) {
    R2.fltflg = 1;
    R2.angle = 0.0;
  }
  R2.npt = bdmdl::ArcCount(R2.angle, R2.slng, pt.td);
  Max(R2.npt, &mx->pnt2);
}

// A line turning by more than a quarter: the quarter record R2, and the
// fillet R1 of the other quarter (straight when no fillet fits).
void TwoPins(NSglbfBdItpLin& L, int ctyp, const PinTol& pt, NSglbfBdItpPin* recs, PinMax* mx) {
  NSglbfBdItpPin& R1 = recs[0];
  NSglbfBdItpPin& R2 = recs[1];
  const double* B = L.bpntA;
  const double* sv = L.svecA;
  const double* ev = L.evecA;
  const double* nv = L.nvecA;
  const bool first = ctyp == 2 || ctyp == 7;  // the first quarter is filleted
  QuarterRecord(L, first, pt, R2, mx);
  double P[3], Q[3], sm[3], em[3];
  if (first) {
    bdmdl::Copy(L.spntA, P);
    bdmdl::Copy(R2.spntA, Q);
    zqVecCross(nv, sv, sm);
    zqVecCross(R2.svecA, nv, em);
  } else {
    bdmdl::Copy(R2.epntA, P);
    bdmdl::Copy(L.epntA, Q);
    zqVecCross(nv, R2.evecA, sm);
    zqVecCross(ev, nv, em);
  }
  bdmdl::Unit(sm);
  bdmdl::Unit(em);
  double dS[3], dE[3], C[3], r = 0.0;
  zqvt01(3, B, P, dS);
  bdmdl::Unit(dS);
  zqvt01(3, B, Q, dE);
  bdmdl::Unit(dE);
  if (!Fillet(P, sm, dS, Q, em, dE, pt.pinR, pt.tol, C, &r)) {
    StraightRecord(B, P, Q, &R1);
    return;
  }
  const double td = pt.td;
  bdmdl::Copy(C, R1.bpntA);
  zqvt01(3, P, B, R1.svecA);
  bdmdl::Unit(R1.svecA);
  zqvt01(3, Q, B, R1.evecA);
  bdmdl::Unit(R1.evecA);
  R1.slng = R1.elng = r;
  bdmdl::AddS(C, r, R1.svecA, R1.spntA);
  bdmdl::AddS(C, r, R1.evecA, R1.epntA);
  R1.fltflg = 0;
  R1.angle = kZPi / 2;
  const double rr = R2.slng > R2.elng ? R2.slng : R2.elng;
  R1.npt = bdmdl::ArcCount(R1.angle, rr, td);
  R1.fltpnt[0] = StraightCount(zqDist3(P, R1.spntA), rr, td);
  R1.fltpnt[1] = StraightCount(zqDist3(Q, R1.epntA), rr, td);
  Max(R1.npt, &mx->pnt1);
  Max(R1.fltpnt[0], &mx->pnt3);
  Max(R1.fltpnt[1], &mx->pnt4);
  L.npt = R2.npt + R1.fltpnt[1] + R1.fltpnt[0] - 1 + R1.npt;
}

// A line of one record of three points or more: the fillet between its
// straight continuations, or a straight record when the line runs straight
// or no fillet fits (the ends then set onto the continuations for ctyp 6
// and 7).
void OnePin(NSglbfBdItpLin& L, int ctyp, const PinTol& pt, NSglbfBdItpPin& R1, PinMax* mx) {
  const double* B = L.bpntA;
  const double* sv = L.svecA;
  const double* ev = L.evecA;
  const double* nv = L.nvecA;
  const double td = pt.td;
  if (ctyp == 1 || ctyp == 6) bdmdl::AddS(B, L.slng, sv, L.spntA);
  if (ctyp == 2 || ctyp == 7) bdmdl::AddS(B, L.elng, ev, L.epntA);
  double sm[3], em[3], d[3];
  zqVecCross(nv, sv, sm);
  bdmdl::Unit(sm);
  zqVecCross(ev, nv, em);
  bdmdl::Unit(em);
  bool straight;
  if (ctyp == 6) {
    zqvt01(3, L.epntA, B, d);
    straight = L.slng - 1e-8 < zqDot3(sv, d);
  } else {
    zqvt01(3, L.spntA, B, d);
    straight = L.elng - 1e-8 < zqDot3(ev, d);
  }
  double dS[3], dE[3], C[3], r = 0.0;
  for (int k = 0; k < 3; ++k) {
    dS[k] = -sv[k];
    dE[k] = -ev[k];
  }
  if (!straight && Fillet(L.spntA, sm, dS, L.epntA, em, dE, pt.pinR, pt.tol, C, &r)) {
    bdmdl::Copy(C, R1.bpntA);
    bdmdl::Copy(sv, R1.svecA);
    bdmdl::Copy(ev, R1.evecA);
    R1.slng = R1.elng = r;
    bdmdl::AddS(C, r, sv, R1.spntA);
    bdmdl::AddS(C, r, ev, R1.epntA);
    R1.fltflg = 0;
    R1.angle = L.angle;
    R1.npt = L.npt;
    R1.fltpnt[0] = StraightCount(zqDist3(L.spntA, R1.spntA), pt.rcal, td);
    R1.fltpnt[1] = StraightCount(zqDist3(L.epntA, R1.epntA), pt.rcal, td);
    Max(R1.npt, &mx->pnt1);
    Max(R1.fltpnt[0], &mx->pnt3);
    Max(R1.fltpnt[1], &mx->pnt4);
    L.npt = R1.fltpnt[1] + R1.fltpnt[0] + R1.npt;
    return;
  }
  if (L.fltflg != 1) L.fltflg = 4;
  if (ctyp == 6) {
    zqvt01(3, L.epntA, B, d);
    L.slng = zqDot3(sv, d);
    bdmdl::AddS(B, L.slng, sv, L.spntA);
  } else if (ctyp == 7) {
    zqvt01(3, L.spntA, B, d);
    L.elng = zqDot3(ev, d);
    bdmdl::AddS(B, L.elng, ev, L.epntA);
  }
  StraightRecord(B, L.spntA, L.epntA, &R1);
}

// Every line and its records take the largest counts (when a fillet was
// made), else the first record the line's own count.
void SpreadMax(const PinMax& mx, NSglbfBdItpHdr* itphdr) {
  for (int i = 0; i < itphdr->nitp; ++i) {
    NSglbfBdItpLin& L = itphdr->itplinA[i];
    if (mx.pnt1 != 0) {
      L.npt = mx.pnt4 + mx.pnt3 + mx.pnt2 - 1 + mx.pnt1;
      if (L.numPin > 0) {
        L.pinA[0].npt = mx.pnt1;
        L.pinA[0].fltpnt[0] = mx.pnt3;
        L.pinA[0].fltpnt[1] = mx.pnt4;
        if (L.numPin == 2) L.pinA[1].npt = mx.pnt2;
      }
    } else if (L.numPin > 0) {
      L.pinA[0].npt = L.npt;
    }
  }
}

}  // namespace

int NSglbBdItpPin(NSglbfBdMemLst* lst, int ctyp, const double* tol, NSglbfBdItpHdr* itphdr) {
  BDG_TRACE(567706, "NSglbBdItpPin");
  const bool snap = bdg_trc.snapping();
  const bdmdl::RunVals run = bdmdl::Run();
  const double rcal = run.toolRad + run.thick;
  const double pinR = run.pinRRatio * rcal;
  const PinTol pt{rcal, pinR, tol[0], tol[1], tol};
  if (snap) BdgSnpLinF("RCalTR:%f pinR:%f pinRratio:%f ctyp:%d", rcal, pinR, run.pinRRatio, ctyp);
  PinMax mx;
  const int n = itphdr->nitp;
  for (int i = 0; i < n; ++i) {
    NSglbfBdItpLin& L = itphdr->itplinA[i];
    if (i == 0 || i == n - 1) L.cretyp = 1;
    if (L.cretyp != 1) continue;
    const bool quarter = ctyp == 1 || ctyp == 2 || ctyp == 6 || ctyp == 7;
    const int numPin = (quarter && L.angle > pt.ta + kZPi / 2) ? 2 : 1;
    auto* recs = bdmdl::Take<NSglbfBdItpPin>(lst, numPin);
    if (recs == nullptr) return BdgFail(-1);
    std::memset(recs, 0, sizeof(NSglbfBdItpPin) * static_cast<std::size_t>(numPin));
    if (numPin > mx.pin) mx.pin = numPin;
    if (snap) BdgSnpLinF("angle = %.8f npnt = %d", L.angle, L.npt);
    if (numPin == 2) {
      TwoPins(L, ctyp, pt, recs, &mx);
    } else if (L.npt < 3) {
      StraightRecord(L.bpntA, L.spntA, L.epntA, &recs[0]);
      if (L.fltflg != 1) L.fltflg = 4;
    } else {
      OnePin(L, ctyp, pt, recs[0], &mx);
    }
    L.numPin = numPin;
    L.pinA = recs;
    if (snap) BdgSnpLinF("numPin:%d", numPin);
  }
  if (snap)
    BdgSnpLinF("maxPin=%d maxpnt1=%d maxpnt2=%d maxpnt3=%d maxpnt4=%d", mx.pin, mx.pnt1, mx.pnt2,
               mx.pnt3, mx.pnt4);
  SpreadMax(mx, itphdr);
  if (snap) BdgSnpVal("status = ", "%d", 0);
  return 0;
}

int NSglbBdItPnCr(int ctyp, double chktol, const double* /*tol*/, NSglbfBdItpHdr* itphdr) {
  BDG_TRACE(567707, "NSglbBdItPnCr");
  if (!(chktol > 0.0)) return BdgFail(-2);
  const bool snap = bdg_trc.snapping();
  int maxpnt1 = 0, maxpnt2 = 1, maxpnt3 = 0, maxpnt4 = 0;
  const int n = itphdr->nitp;
  for (int i = 0; i < n; ++i) {
    const NSglbfBdItpLin& L = itphdr->itplinA[i];
    if (L.cretyp != 1 || L.numPin < 1) continue;
    Max(L.pinA[0].npt, &maxpnt1);
    if (L.numPin == 2) Max(L.pinA[1].npt, &maxpnt2);
    Max(L.pinA[0].fltpnt[0], &maxpnt3);
    Max(L.pinA[0].fltpnt[1], &maxpnt4);
  }
  if (snap) {
    BdgSnpLinF("ctyp=%d", ctyp);
    BdgSnpLinF("maxpnt1=%d maxpnt2=%d maxpnt3=%d maxpnt4=%d", maxpnt1, maxpnt2, maxpnt3, maxpnt4);
  }
  const bool startSide = ctyp == 1 || ctyp == 6;
  for (int i = 0; i < n; ++i) {
    NSglbfBdItpLin& L = itphdr->itplinA[i];
    if (L.cretyp != 1 || L.numPin < 1) continue;
    Writer w{L.first};
    const NSglbfBdItpPin& R1 = L.pinA[0];
    const int planned = maxpnt3 + maxpnt1 + maxpnt4 + maxpnt2 - 1;
    if (maxpnt1 == 0 || planned != L.npt) {
      // The records do not fill this line: a straight line of its points,
      // never past its end.
      w.Lerp(L.spntA, L.epntA, 0, L.npt, L.npt - 1);
      continue;
    }
    if (L.numPin == 2) {
      const NSglbfBdItpPin& R2 = L.pinA[1];
      double m1[3], m2[3];
      ArcSense(R1.svecA, R1.evecA, L.nvecA, m1);
      double nx[3];
      zqVecCross(R2.svecA, R2.evecA, nx);
      if (std::fabs(nx[0]) > 1e-6 || std::fabs(nx[1]) > 1e-6 || std::fabs(nx[2]) > 1e-6) {
        ArcSense(R2.svecA, R2.evecA, L.nvecA, m2);
      } else {
        zqVecCross(L.nvecA, R2.svecA, m2);
        bdmdl::Unit(m2);
      }
      // R2 in cnt points from k0 (all at its start when straight).
      auto r2 = [&](int k0, int k1) {
        for (int k = k0; k <= k1; ++k) {
          double x[3];
          const double t = maxpnt2 > 1 ? static_cast<double>(k) / (maxpnt2 - 1) : 0.0;
          if (R2.fltflg == 1) {
            bdmdl::Copy(startSide && k > 0 ? R2.epntA : R2.spntA, x);
          } else if (k == maxpnt2 - 1) {
            bdmdl::Copy(R2.epntA, x);
          } else if (k == 0) {
            bdmdl::Copy(R2.spntA, x);
          } else {
            ArcPoint(R2, m2, t, x);
          }
          w.Put(x);
        }
      };
      if (!startSide) {
        w.Lerp(L.spntA, R1.spntA, 0, maxpnt3, maxpnt3);
        w.Arc(R1, m1, maxpnt1);
        w.Lerp(R1.epntA, R2.spntA, 1, maxpnt4 + 1, maxpnt4);
        r2(1, maxpnt2 - 1);
      } else {
        r2(0, maxpnt2 - 2);
        w.Lerp(R2.epntA, R1.spntA, 0, maxpnt3, maxpnt3);
        w.Arc(R1, m1, maxpnt1);
        w.Lerp(R1.epntA, L.epntA, 1, maxpnt4 + 1, maxpnt4);
      }
      continue;
    }
    if (startSide)
      for (int k = 0; k < maxpnt2 - 1; ++k) w.Put(L.spntA);
    const int mid = maxpnt3 + maxpnt1 + maxpnt4;
    if (L.fltflg == 4) {
      w.Lerp(L.spntA, L.epntA, 0, mid, mid - 1);
    } else if (L.fltflg == 1) {
      for (int k = 0; k < mid; ++k) w.Put(startSide ? L.epntA : L.spntA);
    } else {
      double n1[3], m1[3];
      zqVecCross(L.svecA, L.evecA, n1);
      bdmdl::Unit(n1);
      zqVecCross(n1, R1.svecA, m1);
      bdmdl::Unit(m1);
      NSglbfBdItpPin R = R1;
      R.angle = L.angle;
      w.Lerp(L.spntA, R1.spntA, 0, maxpnt3, maxpnt3);
      w.Arc(R, m1, maxpnt1);
      w.Lerp(R1.epntA, L.epntA, 1, maxpnt4 + 1, maxpnt4);
    }
    if (!startSide)
      for (int k = 0; k < maxpnt2 - 1; ++k) w.Put(L.epntA);
  }
  if (snap) {
    NSglbBdItpPrt("##### itphdrSPP_OUT [NSglbBdItpCre] #####", itphdr);
    BdgSnpVal("stat = ", "%d", 0);
  }
  return 0;
}
