// The nearest-point problem of an ellipse, shared by the nearest-point
// queries of a whole ellipse, of an elliptic arc and by the normals from a
// point: with semi-axes a > b > 0 and the point (p, q) in the ellipse's
// frame, the foot (a^2 p / (a^2 + lam), b^2 q / (b^2 + lam)) of a multiplier
// lam is a foot of a normal when
//   g(lam) = (ap)^2 / (a^2 + lam)^2 + (bq)^2 / (b^2 + lam)^2 - 1 = 0,
// at squared distance f(lam) = lam^2 (p^2 / (a^2 + lam)^2 + q^2 / (b^2 + lam)^2).
// The root above -b^2 gives the nearest point; inside the evolute the root
// between -a^2 and -b^2 nearer to -b^2 gives the second local minimum.
// Internal to the curve queries.
#pragma once

// The problem of one call.
struct YnpcElp {
  double p, q;   // the point in the ellipse's frame
  double a2, b2; // a^2, b^2
  double p2, q2; // p^2, q^2
  double ap, bq; // a p, b q
  double ab2;    // a^2 - b^2
  double ap2, bq2; // (ap)^2, (bq)^2
};

// f, g and g' at a multiplier, with the squares of a^2 + lam and b^2 + lam
// that g and g' used.
struct YnpcElpAt {
  double f, g, gd, A2, B2;
};

// How a Newton iteration on g runs.
struct YnpcElpNewton {
  int dir;        // +1: the steps go up, -1: down; a step against dir or
                  // shorter than eps ends the iteration
  double eps;     // g and g' both below it end the iteration; the least step
  int max_steps;  // the cap on the steps (a hang guard)
  bool check;     // end at once, unsettled, when f exceeds lim2
  double lim2;
  bool nan_ends;  // a NaN step ends the iteration (else only the cap does)
  bool clamp;     // a^2 + lam, b^2 + lam, their squares and g' kept off zero
                  // by eps; then a small g ends the iteration after
                  // max_steps steps and ten times max_steps cap it
};

// The problem of the point (p, q) and the semi-axes a, b.
void ynpcElpSet(double a, double b, double p, double q, YnpcElp* e);
// f, g and g' at lam (clamp above 0 keeps the denominators off zero by it).
void ynpcElpEval(const YnpcElp* e, double lam, double clamp, YnpcElpAt* v);
// lam moved off a pole by eps: a^2 + lam or b^2 + lam within eps of zero is
// set to eps on its side.
double ynpcElpPole(const YnpcElp* e, double lam, double eps);
// The foot (xv, yv) of lam and its eccentric angle t.
void ynpcElpFoot(const YnpcElp* e, double a, double b, double lam, double* xv, double* yv,
                 double* t);
// lam^2 (p^2 / A2 + q^2 / B2) with the squares of an evaluation.
double ynpcElpDist(const YnpcElp* e, double lam, const YnpcElpAt* v);
// Newton steps on g from *lam as o says; *lam the last iterate, *last the
// evaluation before the last step. false when o->check ended it.
bool ynpcElpNewton(const YnpcElp* e, const YnpcElpNewton* o, double* lam, YnpcElpAt* last);
// The nearest foot from a point on or outside the ellipse: Newton from lam
// as o says; *dist f before the last step, (xv, yv) and t the foot of the
// last iterate.  false, nothing written, when o->check ended it.
bool ynpcElpFromBelow(const YnpcElp* e, const YnpcElpNewton* o, double lam, double a, double b,
                      double* dist, double* t, double* xv, double* yv);
// Whether the second local minimum exists and may lie within lim2 (g at
// the start value between the poles not above 0 and f there within lim2).
bool ynpcElpSecondReach(const YnpcElp* e, double lim2);
// The start of the iteration towards the second local minimum.
double ynpcElpSecondStart(const YnpcElp* e);
// A point on the line of the major axis between the evolute's cusps: the
// cosine c and sine s (not below 0) of the angle of its upper foot.
void ynpcElpMajorFoot(const YnpcElp* e, double* c, double* s);
// The squared distance of such a point from its feet.
double ynpcElpMajorDist2(const YnpcElp* e);

// The case functions of ynpcR33 (each 0).
int ynpcR33_01(const YnpcElp* e, double a, double b, double p, double q, double lim2, int* n,
               double* dist, double* t, double* xv, double* yv);
int ynpcR33_02(const YnpcElp* e, double b, double q, double lim2, int* n, double* dist,
               double* t, double* xv, double* yv);
int ynpcR33_03(const YnpcElp* e, double a, double b, double lim2, double lamb0, double* dist,
               double* t, double* xv, double* yv);
int ynpcR33_04(const YnpcElp* e, double a, double b, double lim2, double lamb0, double lambb,
               double* dist, double* t, double* xv, double* yv);
int ynpcR33_05(const YnpcElp* e, double a, double b, double lim2, double* dist, double* t,
               double* xv, double* yv, int* found);
