// Outlines of faces crossed by a boundary: the part of the triangle inside
// the trimmed area, from the face's passes of the boundary, as closed
// polygons in the triangle's own coordinates (s, t).
#include <cmath>
#include <cstdint>
#include <initializer_list>

#include "base/bdg.h"
#include "entity/nsapi.h"
#include "kernel/base/zgeom.h"
#include "model/nsglb.h"
#include "model/patch_internal.h"

namespace {

using Pnt = NSglbfPhPnt;

double L1(const double* a, const double* b) {
  return std::fabs(a[0] - b[0]) + std::fabs(a[1] - b[1]) + std::fabs(a[2] - b[2]);
}

// The triangle of the face with what every rule needs of it.
struct Tri {
  const HdPatch2* p;
  double e1[3], e2[3];  // pnt2 - pnt1, pnt3 - pnt1
  double l1, l2, l3;    // |e1|, |e2|, |pnt2 - pnt3|
  double e11, e22, e12, D;
  double Z;             // the tolerance in (s, t)
  double tol;
  double box[6];        // x min, x max, y min, y max, z min, z max
};

// Sets up the triangle; false when it is too small or too thin to use.
bool MakeTri(const HdPatch2* p, double tol, Tri* T) {
  T->p = p;
  T->tol = tol;
  double e3[3];
  zqvt01(3, p->pnt2, p->pnt1, T->e1);
  zqvt01(3, p->pnt3, p->pnt1, T->e2);
  zqvt01(3, p->pnt2, p->pnt3, e3);
  T->e11 = zqDot3(T->e1, T->e1);
  T->e22 = zqDot3(T->e2, T->e2);
  T->e12 = zqDot3(T->e1, T->e2);
  T->l1 = std::sqrt(T->e11);
  T->l2 = std::sqrt(T->e22);
  T->l3 = std::sqrt(zqDot3(e3, e3));
  T->D = T->e11 * T->e22 - T->e12 * T->e12;
  if (T->l1 < 0.1 * tol || T->l2 < 0.1 * tol || T->l3 < 0.1 * tol || std::fabs(T->D) < 1e-14) {
    return false;
  }
  T->Z = std::fmin(std::fmin(tol / T->l1, tol / T->l2), std::fmin(tol / T->l3, 0.1 * tol));
  for (int k = 0; k < 3; ++k) {
    T->box[2 * k] = std::fmin(p->pnt1[k], std::fmin(p->pnt2[k], p->pnt3[k]));
    T->box[2 * k + 1] = std::fmax(p->pnt1[k], std::fmax(p->pnt2[k], p->pnt3[k]));
  }
  return true;
}

// (s, t) of a point, projected onto the triangle's plane; a point beside
// an edge from pnt1 is taken onto that edge's line.
void Param(const Tri& T, const double* P, double* s, double* t) {
  double d[3];
  zqvt01(3, P, T.p->pnt1, d);
  const double a = zqDot3(T.e1, d), b = zqDot3(T.e2, d);
  *s = (a * T.e22 - b * T.e12) / T.D;
  *t = (b * T.e11 - a * T.e12) / T.D;
  if (*s < 0.0) *t = b / T.e22;
  if (*t < 0.0) *s = a / T.e11;
}

// Snaps (s, t) onto the triangle's edges and vertices; the position code.
std::int32_t Snap(const Tri& T, double* s, double* t) {
  const double Z = T.Z;
  if (*s < Z) {
    *s = 0.0;
  } else if (*s > 1.0 - Z) {
    *s = 1.0;
  }
  if (*t < Z) {
    *t = 0.0;
  } else if (*t > 1.0 - Z) {
    *t = 1.0;
  }
  std::int32_t code = 0;
  if (*s == 0.0 && *t == 0.0) {
    code = 4;
  } else if (*s == 1.0 && *t == 0.0) {
    code = 5;
  } else if (*s == 0.0 && *t == 1.0) {
    code = 6;
  } else if (*t == 0.0) {
    code = 1;
  } else if (*s == 0.0) {
    code = 3;
  }
  if (code == 0 && *s + *t > 1.0 - Z) {
    *s = (1.0 + *s - *t) / 2.0;
    *t = 1.0 - *s;
    code = 2;
  }
  return code;
}

bool Inside(const Tri& T, double s, double t) { return s > -T.Z && t > -T.Z && s + t < 1.0 + T.Z; }

bool InsideP(const Tri& T, const double* P) {
  double s = 0.0, t = 0.0;
  Param(T, P, &s, &t);
  return Inside(T, s, t);
}

// Perimeter position of a point on the boundary (pnt1 0, pnt2 1, pnt3 2).
double PerPos(const Pnt& q) {
  switch (q.flg1) {
    case 1: return q.s;
    case 2: return 1.0 + q.t;
    case 3: return 3.0 - q.t;
    case 5: return 1.0;
    case 6: return 2.0;
    default: return 0.0;
  }
}

// The crossing of the segment from its outer end O to its inner end I with
// the triangle's edges, nearest to O; false when there is none.
bool EdgeCross(const Tri& T, const double* O, const double* I, double* X) {
  const HdPatch2& p = *T.p;
  const double* ends[4] = {p.pnt1, p.pnt2, p.pnt3, p.pnt1};
  double a[3];
  zqvt01(3, I, O, a);
  int found = 0;
  double best = 0.0;
  for (int e = 0; e < 3 && found < 2; ++e) {
    double b[3], r[3];
    zqvt01(3, ends[e + 1], ends[e], b);
    zqvt01(3, O, ends[e], r);
    const double aa = zqDot3(a, a), bb = zqDot3(b, b), ab = zqDot3(a, b), ar = zqDot3(a, r),
                 br = zqDot3(b, r);
    const double det = aa * bb - ab * ab;
    if (std::fabs(det) < 1e-14) continue;
    const double u = (ab * br - bb * ar) / det;
    const double w = (aa * br - ab * ar) / det;
    if (u < -T.Z || u > 1.0 + T.Z || w < -T.Z || w > 1.0 + T.Z) continue;
    const double wc = std::fmin(1.0, std::fmax(0.0, w));
    double Q[3], S[3];
    for (int k = 0; k < 3; ++k) {
      Q[k] = ends[e][k] + wc * b[k];
      S[k] = O[k] + u * a[k];
    }
    if (L1(Q, S) >= T.tol) continue;
    const double d = zqDist2(3, Q, O);
    if (found == 0 || d < best) {
      best = d;
      for (int k = 0; k < 3; ++k) X[k] = Q[k];
    }
    ++found;
  }
  return found > 0;
}

// Walks the boundary from an open end of a pass to where it crosses the
// triangle's boundary. The points visited are P[from], P[from + step], ...
// while within [lo, hi]; inward tells whether the crossing sought runs
// from outside to inside in the order of the walk (the walk goes against
// the boundary's direction when it goes back from an inner start, or back
// over a pass from an outer end).
bool WalkToEdge(const Tri& T, const NBptDat* bpt, std::int32_t from, int step, std::int32_t lo,
                std::int32_t hi, bool inward, double* X) {
  const HdPatch2& p = *T.p;
  bool met = false;
  for (std::int32_t m = from; m + step >= lo && m + step <= hi; m += step) {
    const double* A = bpt[m].xyz;          // visited before
    const double* B = bpt[m + step].xyz;   // the new point
    if (std::fabs(zqDot3(p.nrm, B) + p.plnd) >= T.tol) return false;
    bool meets = true;
    for (int k = 0; k < 3 && meets; ++k) {
      const double mn = std::fmin(A[k], B[k]) - T.Z, mx = std::fmax(A[k], B[k]) + T.Z;
      meets = mx >= T.box[2 * k] && mn <= T.box[2 * k + 1];
    }
    if (!meets) {
      if (met) return false;
      continue;
    }
    met = true;
    // In the order of the walk the segment runs from A to B.
    const bool inA = InsideP(T, A), inB = InsideP(T, B);
    const bool cross = inward ? (!inA && inB) : (inA && !inB);
    if (!cross) continue;
    return inward ? EdgeCross(T, A, B, X) : EdgeCross(T, B, A, X);
  }
  return false;
}

// First and last point of the boundary loop holding point k. The walks
// from an open end stay on its loop: a step from a loop's first point to
// the point before it would jump to the end of another loop, and the
// segment between them is no boundary at all.
std::int32_t LoopFirst(const NBptDat* bpt, std::int32_t k) {
  while (k > 0 && bpt[k].seflg != 1) --k;
  return k;
}
std::int32_t LoopLast(const NBptDat* bpt, std::int32_t nb, std::int32_t k) {
  while (k < nb - 1 && bpt[k].seflg != 2) ++k;
  return k;
}

// Codes of points that lie on one edge of the triangle.
bool OneEdge(const Pnt* q, std::int32_t j0, std::int32_t j1) {
  static constexpr unsigned kEdge[3] = {(1u << 1) | (1u << 4) | (1u << 5),
                                        (1u << 2) | (1u << 5) | (1u << 6),
                                        (1u << 3) | (1u << 4) | (1u << 6)};
  for (unsigned e : kEdge) {
    bool all = true;
    for (std::int32_t j = j0; j <= j1 && all; ++j) {
      all = q[j].flg1 >= 0 && q[j].flg1 <= 6 && ((e >> q[j].flg1) & 1u) != 0;
    }
    if (all) return true;
  }
  return false;
}

void Discard(NSglbfPhTrs* r, Pnt* q) {
  for (std::int32_t j = r->spno; j <= r->epno; ++j) {
    q[j].dflg = -1;
    q[j].flg1 = 0;
    q[j].role = 0;
  }
  r->flg1 = 1;
  r->sflg = 1;
  r->eflg = -1;
}

// Code of the edge nearest to an open end inside the triangle.
std::int32_t NearEdge(const Tri& T, const Pnt& q) {
  const double a = q.s * T.l1, b = q.t * T.l2;
  const double c = std::fabs(1.0 - q.s - q.t) * std::fmin(T.l1, T.l2);
  if (c <= std::fmin(a, b)) return 2;
  return a >= b ? 1 : 3;
}

bool Near(const double* a, const double* b, double Z) {
  return std::fabs(a[0] - b[0]) + std::fabs(a[1] - b[1]) < Z;
}

// Pin flag of a boundary id: 1 for a pin boundary.
std::uint8_t PinOf(const NSglbfPhPin* pin, std::int32_t bndid) {
  const std::int64_t i =
      std::int64_t{static_cast<std::int32_t>(static_cast<std::uint32_t>(bndid) & NSAPI_IDXMSK)} -
      pin->base - 1;
  return i >= 0 && i < pin->nbnd && pin->tbl[i] == 1 ? 1 : 0;
}

// Neighbours along the model's boundary points in the orientation test: at
// the ends of the list they wrap through the loop's other end.
std::int32_t Before(const NBptDat* bpt, std::int32_t nb, std::int32_t k) {
  if (k > 0) return k - 1;
  const std::int32_t i = bpt[k].seno - 2;
  return bpt[k].seno != 0 && i >= 0 && i < nb ? i : k;
}
std::int32_t After(const NBptDat* bpt, std::int32_t nb, std::int32_t j) {
  if (j < nb - 1) return j + 1;
  const std::int32_t i = bpt[j].seno;
  return i != 0 && i >= 0 && i < nb ? i : j;
}

// True when a pass says that the triangle lies outside the trimmed area;
// for faces whose boundary points were all dropped.
bool Outside(const Tri& T, const NMdlDat* mdl, const NTrcDat* rec, std::int32_t npass) {
  const HdPatch2& p = *T.p;
  const NBptDat* bpt = NMdlBptA(mdl);
  const std::int32_t nb = mdl->bptnum;
  double c[3], N[3];
  for (int k = 0; k < 3; ++k) c[k] = (p.pnt1[k] + p.pnt2[k] + p.pnt3[k]) / 3.0;
  N[0] = T.e1[1] * T.e2[2] - T.e1[2] * T.e2[1];
  N[1] = T.e1[2] * T.e2[0] - T.e1[0] * T.e2[2];
  N[2] = T.e1[0] * T.e2[1] - T.e1[1] * T.e2[0];
  auto P = [bpt](std::int32_t i) { return bpt[i].xyz; };
  for (std::int32_t i = 0; i < npass; ++i) {
    const std::int32_t k = rec[i].spno - 1, j = rec[i].epno - 1;
    double d[3];
    zqvt01(3, P(j), P(k), d);
    std::int32_t kk = k;
    const bool shrt = std::fabs(d[0]) + std::fabs(d[1]) + std::fabs(d[2]) < 1e-6;
    if (shrt && i != npass - 1) continue;
    if (k == j || shrt) {
      const std::int32_t bef = Before(bpt, nb, k), aft = After(bpt, nb, j);
      if (L1(P(bef), c) >= L1(P(aft), c)) {
        std::int32_t jj = j;
        for (std::int32_t n = 0; n < nb && L1(P(jj), P(k)) < 0.1 * T.tol; ++n) {
          const std::int32_t nx = After(bpt, nb, jj);
          if (nx == jj) break;
          jj = nx;
        }
        zqvt01(3, P(jj), P(k), d);
      } else {
        for (std::int32_t n = 0; n < nb && L1(P(j), P(kk)) < 0.1 * T.tol; ++n) {
          const std::int32_t pv = Before(bpt, nb, kk);
          if (pv == kk) break;
          kk = pv;
        }
        zqvt01(3, P(j), P(kk), d);
      }
    }
    if (zqDist2(3, P(k), P(j)) <= 1e-12) {
      // The tangent of the closed boundary at the pass.
      const double t2 = T.tol * T.tol;
      std::int32_t bwd = -1, fwd = -1;
      for (std::int32_t m = k - 1; m >= 0 && bwd < 0; --m) {
        if (zqDist2(3, P(m), P(k)) > t2) bwd = m;
      }
      for (std::int32_t m = nb - 3; m > j && bwd < 0; --m) {
        if (zqDist2(3, P(m), P(k)) > t2) bwd = m;
      }
      for (std::int32_t m = j + 1; m <= nb - 2 && fwd < 0; ++m) {
        if (zqDist2(3, P(m), P(j)) > t2) fwd = m;
      }
      for (std::int32_t m = 1; m < k && fwd < 0; ++m) {
        if (zqDist2(3, P(m), P(j)) > t2) fwd = m;
      }
      if (bwd >= 0 && fwd >= 0) zqvt01(3, P(fwd), P(bwd), d);
    }
    double v[3];
    zqvt01(3, c, P(kk), v);
    const double x[3] = {d[1] * v[2] - d[2] * v[1], d[2] * v[0] - d[0] * v[2],
                         d[0] * v[1] - d[1] * v[0]};
    if (zqDot3(x, N) < 0.0) return true;
  }
  return false;
}

// Vertices passed walking counter-clockwise from an exit to the next
// entry: 1 pnt1, 2 pnt2, 3 pnt3; their count.
int Corners(const Pnt& ex, double epos, const Pnt& en, double spos, int* v) {
  const int x = ex.flg1, n = en.flg1;
  auto put = [v](std::initializer_list<int> l) {
    int c = 0;
    for (int i : l) v[c++] = i;
    return c;
  };
  if (x == 1 || x == 4) {
    if (n == 1) return epos > spos ? put({2, 3, 1}) : 0;
    if (n == 2 || n == 6) return put({2});
    if (n == 3 || n == 4) return put({2, 3});
    return 0;
  }
  if (x == 2 || x == 5) {
    if (n == 1 || n == 5) return put({3, 1});
    if (n == 2) return epos > spos ? put({3, 1, 2}) : 0;
    if (n == 3 || n == 4) return put({3});
    return 0;
  }
  if (x == 3 || x == 6) {
    if (n == 1 || n == 5) return put({1});
    if (n == 2 || n == 6) return put({1, 2});
    if (n == 3) return epos > spos ? put({1, 2, 3}) : 0;
  }
  return 0;
}

// Twice the signed area of an outline in (s, t).
double Area2(const bplySP* o, std::int32_t n) {
  double a = 0.0;
  for (std::int32_t i = 0; i < n; ++i) {
    const bplySP& u = o[i];
    const bplySP& v = o[i + 1 < n ? i + 1 : 0];
    a += u.s * v.t - v.s * u.t;
  }
  return a;
}

// A clockwise loop inside the triangle bounds a hole: the patch is the
// triangle with the loop cut out, reached by a bridge along t from the
// edge pnt1-pnt3 to the loop's point of smallest s (the bridge meets no
// other point of the loop). outA holds the loop and room for 6 more.
void CutHole(HdPatch2* p) {
  const std::int32_t n = p->numout;
  bplySP* o = p->outA;
  std::int32_t k = 0;
  for (std::int32_t i = 1; i < n; ++i) {
    if (o[i].s < o[k].s) k = i;
  }
  // The loop moves behind the triangle's corners and the bridge's foot.
  for (std::int32_t i = n - 1; i >= 0; --i) o[i + 4] = o[i];
  const bplySP foot{0.0, o[k + 4].t};
  o[0] = bplySP{0.0, 0.0};
  o[1] = bplySP{1.0, 0.0};
  o[2] = bplySP{0.0, 1.0};
  o[3] = foot;
  // Rotate the loop so that it starts and ends at point k.
  bplySP* h = o + 4;
  for (std::int32_t r = 0; r < k; ++r) {
    const bplySP f = h[0];
    for (std::int32_t i = 0; i + 1 < n; ++i) h[i] = h[i + 1];
    h[n - 1] = f;
  }
  h[n] = h[0];
  h[n + 1] = foot;
  p->numout = n + 6;
}

// Arena chunk of n records of T; null when the arena fails.
template <class T>
T* Take(std::int64_t n) {
  void* c = nullptr;
  const std::int64_t len = static_cast<std::int64_t>(sizeof(T)) * (n > 0 ? n : 1);
  if (len > INT32_MAX || NSglbPhWrkGet(static_cast<int>(len), &c) != 0) return nullptr;
  return static_cast<T*>(c);
}

// Room for the outline of one patch: points and, with pin boundaries, as
// many pin flags (zeroed); false when the arena fails.
bool TakeOutline(HdPatch2* p, std::int32_t room, bool pins) {
  p->outA = Take<bplySP>(room);
  if (p->outA == nullptr) return false;
  p->pflgA = nullptr;
  if (pins) {
    p->pflgA = Take<std::uint8_t>(room);
    if (p->pflgA == nullptr) return false;
    for (std::int32_t i = 0; i < room; ++i) p->pflgA[i] = 0;
  }
  return true;
}

// What the steps of one face's outline share: the triangle, the face's
// passes and the work areas taken from the arena.
struct Face {
  Tri T{};
  bool snap = false;
  bool pins = false;  // pin boundaries in the run: pin flags kept
  const NSglbfPhPin* pin = nullptr;
  const NMdlDat* mdl = nullptr;
  const NBptDat* bpt = nullptr;
  std::int32_t nb = 0;
  const NTrcDat* rec = nullptr;  // the face's first pass
  std::int32_t npass = 0;
  std::int32_t npt = 0;          // the points of all its passes
  Pnt* q1 = nullptr;             // the passes' points in (s, t)
  Pnt* q2 = nullptr;             // the same, placed along the outlines
  std::uint8_t* f1 = nullptr;    // pin flags of q1 and q2
  std::uint8_t* f2 = nullptr;
  NSglbfPhTrs* trs = nullptr;    // one per pass
};

// A step's result when the conversion goes on (the statuses are 0, 1, -1).
constexpr int kGoOn = 2;

// True when a pass of the face starts or ends at boundary point no.
bool EndsAt(const Face& F, std::int32_t no) {
  for (std::int32_t m = 0; m < F.npass; ++m) {
    if (F.rec[m].spno == no || F.rec[m].epno == no) return true;
  }
  return false;
}

// True when the pass end at boundary point k is joined to the other end of
// its loop, where another pass of the face ends.
bool Connected(const Face& F, std::int32_t k) {
  return F.npass > 1 && F.bpt[k].seflg != 0 && EndsAt(F, F.bpt[k].seno);
}

// Point q at P: its (s, t), snapped, and its position code.
void SetPoint(const Face& F, Pnt* q, const double* P) {
  double s = 0.0, t = 0.0;
  Param(F.T, P, &s, &t);
  const std::int32_t code = Snap(F.T, &s, &t);
  if (F.snap) BdgSnpLinF("s:%f t:%f flg1:%d", s, t, code);
  q->flg1 = code;
  q->s = s;
  q->t = t;
}

// The face's passes, from *trcP on (left past them); false when the face
// has none.
bool FacePasses(Face* F, std::int32_t facno, std::int32_t* trcP) {
  const NTrcDat* trc = NMdlTrcA(F->mdl);
  const std::int32_t ntrc = F->mdl->trcnum;
  while (*trcP < ntrc && trc[*trcP].facno < facno) ++*trcP;
  if (*trcP >= ntrc || trc[*trcP].facno > facno) return false;
  F->rec = trc + *trcP;
  F->npass = 0;
  while (*trcP < ntrc && trc[*trcP].facno == facno) {
    ++*trcP;
    ++F->npass;
  }
  return true;
}

// Counts the passes' points; false when a pass leaves the boundary points
// or the count is nil or beyond what the work areas may hold.
bool CountPoints(Face* F) {
  std::int64_t npt64 = 0;
  for (std::int32_t i = 0; i < F->npass; ++i) {
    const NTrcDat& r = F->rec[i];
    if (r.spno < 1 || r.epno < r.spno || r.epno > F->nb) return false;
    npt64 += r.epno - r.spno + 1;
  }
  if (npt64 == 0 || npt64 > INT32_MAX / 64) return false;
  F->npt = static_cast<std::int32_t>(npt64);
  return true;
}

// The work areas (pin flags zeroed); false when the arena fails.
bool TakeWork(Face* F) {
  const std::int32_t npt = F->npt;
  F->q1 = Take<Pnt>(npt);
  F->q2 = F->q1 != nullptr ? Take<Pnt>(npt) : nullptr;
  F->f1 = F->q2 != nullptr && F->pins ? Take<std::uint8_t>(npt) : nullptr;
  F->f2 = F->f1 != nullptr ? Take<std::uint8_t>(npt) : nullptr;
  F->trs = F->q2 != nullptr && (!F->pins || F->f2 != nullptr) ? Take<NSglbfPhTrs>(F->npass)
                                                               : nullptr;
  if (F->trs == nullptr) return false;
  if (F->pins) {
    for (std::int32_t j = 0; j < npt; ++j) F->f1[j] = F->f2[j] = 0;
  }
  return true;
}

// The points of pass i in (s, t) from q1[j] on, with their pin flags (a
// point where the boundary id changes: 3 when both sides agree, else 2);
// the index after the pass's last point.
std::int32_t MapPoints(Face* F, std::int32_t i, std::int32_t j) {
  const NBptDat* bpt = F->bpt;
  const std::int32_t nb = F->nb;
  const std::int32_t k0 = F->rec[i].spno - 1, k1 = F->rec[i].epno - 1;
  for (std::int32_t k = k0; k <= k1; ++k, ++j) {
    Pnt& q = F->q1[j];
    SetPoint(*F, &q, bpt[k].xyz);
    q.dflg = 0;
    q.role = 0;
    if (!F->pins) continue;
    std::uint8_t fl = PinOf(F->pin, bpt[k].bndid);
    if (k == nb - 1) {
      if (j > 0) fl = F->f1[0];
    } else {
      const std::int32_t kb = k > 0 ? k - 1 : nb - 2;
      if (kb >= 0 && bpt[kb].bndid != bpt[k].bndid) {
        fl = PinOf(F->pin, bpt[kb].bndid) == fl ? 3 : 2;
      }
    }
    F->f1[j] = fl;
  }
  return j;
}

// The ends of pass i (points q1[j0..j1]): an end on the triangle's boundary
// is an entry or an exit; an open end not joined to its loop's other end is
// moved to where the boundary, walked on from it, crosses the triangle's
// boundary. A pass along one edge, of one point or of no length is dropped.
void SettleEnds(Face* F, std::int32_t i, std::int32_t j0, std::int32_t j1) {
  const Tri& T = F->T;
  Pnt* q1 = F->q1;
  const std::int32_t k0 = F->rec[i].spno - 1, k1 = F->rec[i].epno - 1;
  const bool sconn = Connected(*F, k0), econn = Connected(*F, k1);
  NSglbfPhTrs& r = F->trs[i];
  r.sflg = 2;
  r.eflg = 2;
  if (q1[j0].flg1 > 0) {
    q1[j0].role = 1;
    r.sflg = 1;
  }
  if (q1[j1].flg1 > 0) {
    q1[j1].role = -1;
    r.eflg = -1;
  }
  double X[3];
  if (r.sflg == 2 && !sconn) {
    const bool in = Inside(T, q1[j0].s, q1[j0].t);
    const bool hit = in ? WalkToEdge(T, F->bpt, k0, -1, LoopFirst(F->bpt, k0), k1, false, X)
                        : WalkToEdge(T, F->bpt, k0, 1, k0, k1, true, X);
    if (hit) {
      SetPoint(*F, &q1[j0], X);
      if (q1[j0].flg1 > 0) {
        q1[j0].role = 1;
        r.sflg = 1;
      }
    }
  }
  if (r.eflg == 2 && !econn) {
    const bool in = Inside(T, q1[j1].s, q1[j1].t);
    const bool hit = in ? WalkToEdge(T, F->bpt, k1, 1, k0, LoopLast(F->bpt, F->nb, k1), false, X)
                        : WalkToEdge(T, F->bpt, k1, -1, k0, k1, true, X);
    if (hit) {
      SetPoint(*F, &q1[j1], X);
      if (q1[j1].flg1 > 0) {
        q1[j1].role = -1;
        r.eflg = -1;
      }
    }
  }
  r.spno = j0;
  r.epno = j1;
  r.sst[0] = q1[j0].s;
  r.sst[1] = q1[j0].t;
  r.est[0] = q1[j1].s;
  r.est[1] = q1[j1].t;
  r.flg1 = -1;
  double run = 0.0;
  for (std::int32_t m = j0; m < j1; ++m) {
    run += std::fabs(q1[m + 1].s - q1[m].s) + std::fabs(q1[m + 1].t - q1[m].t);
  }
  if (j0 == j1 || OneEdge(q1, j0, j1) || run < T.Z) Discard(&r, q1);
}

// The points not dropped.
std::int32_t Kept(const Face& F) {
  std::int32_t n = 0;
  for (std::int32_t m = 0; m < F.npt; ++m) n += F.q1[m].dflg == 0 ? 1 : 0;
  return n;
}

// The passes left nothing: the whole triangle is a patch unless a pass
// says that it lies outside the trimmed area.
int Whole(const Face& F, std::int32_t* numpatchP) {
  if (!Outside(F.T, F.mdl, F.rec, F.npass)) ++*numpatchP;
  return NSGLB_PHO_DONE;
}

// Open ends take the code of the nearest edge. An end connected to the
// other end of its loop waits for the join (all false), which makes it an
// inner point: coded now, a short pass from an edge to the loop's closing
// point would be taken for a run along that edge and lost.
void OpenEnds(Face* F, bool all) {
  Pnt* q1 = F->q1;
  for (std::int32_t i = 0; i < F->npass; ++i) {
    NSglbfPhTrs& r = F->trs[i];
    bool changed = false;
    if (r.sflg == 2 && (all || !Connected(*F, F->rec[i].spno - 1))) {
      q1[r.spno].flg1 = NearEdge(F->T, q1[r.spno]);
      q1[r.spno].role = 1;
      r.sflg = 1;
      changed = true;
    }
    if (r.eflg == 2 && (all || !Connected(*F, F->rec[i].epno - 1))) {
      q1[r.epno].flg1 = NearEdge(F->T, q1[r.epno]);
      q1[r.epno].role = -1;
      r.eflg = -1;
      changed = true;
    }
    if (changed && OneEdge(q1, r.spno, r.epno)) Discard(&r, q1);
  }
}

// Joins of a pass's end to the start of a pass beginning there.
void JoinPasses(Face* F) {
  Pnt* q1 = F->q1;
  NSglbfPhTrs* trs = F->trs;
  for (std::int32_t i = 0; i < F->npass; ++i) {
    NSglbfPhTrs& r = trs[i];
    if (q1[r.epno].dflg != 0) continue;
    for (std::int32_t m = 0; m < F->npass; ++m) {
      NSglbfPhTrs& o = trs[m];
      if (q1[o.spno].dflg != 0 || !Near(o.sst, r.est, F->T.Z)) continue;
      q1[r.epno].role = 0;
      q1[o.spno].role = 0;
      o.sflg = 0;
      r.eflg = 0;
      q1[r.epno].dflg = -1;
      break;
    }
  }
}

// A loop inside the triangle (no entry): its left points are the outline,
// a clockwise one cut out of the triangle as a hole.
int InnerLoop(const Face& F, HdPatch2* p, std::int32_t left, std::int32_t* numpatchP) {
  if (left < 3) return NSGLB_PHO_DONE;
  if (*numpatchP + 1 > NSGLB_PCHMAX) return NSGLB_PHO_FULL;
  if (!TakeOutline(p, F.npt + 6, F.pins)) return NSGLB_PHO_MEM;
  std::int32_t n = 0;
  for (std::int32_t m = 0; m < F.npt; ++m) {
    if (F.q1[m].dflg == 0) p->outA[n++] = bplySP{F.q1[m].s, F.q1[m].t};
  }
  p->numout = n;
  if (Area2(p->outA, n) < 0.0) CutHole(p);
  ++*numpatchP;
  return NSGLB_PHO_DONE;
}

// Places the passes into q2: each pass from an entry, followed by the
// passes joined to its end; the number of points placed.
std::int32_t PlacePasses(Face* F) {
  NSglbfPhTrs* trs = F->trs;
  const std::int32_t npass = F->npass;
  for (std::int32_t i = 0; i < npass; ++i) trs[i].flg1 = -1;
  if (F->snap) {
    for (std::int32_t i = 0; i < npass; ++i) {
      BdgSnpLinF("(%d) trSP -> spno:%d epno:%d sflg:%d eflg:%d flg1:%d", i, trs[i].spno,
                 trs[i].epno, trs[i].sflg, trs[i].eflg, trs[i].flg1);
    }
  }
  std::int32_t n2 = 0;
  auto place = [F, &n2](std::int32_t i) {
    const NSglbfPhTrs& r = F->trs[i];
    for (std::int32_t m = r.spno; m <= r.epno; ++m, ++n2) {
      F->q2[n2] = F->q1[m];
      if (F->pins) F->f2[n2] = F->f1[m];
    }
  };
  Pnt* q2 = F->q2;
  for (std::int32_t i = 0; i < npass; ++i) {
    if (trs[i].sflg != 1 || trs[i].flg1 != -1) continue;
    std::int32_t cur = i;
    place(cur);
    trs[cur].flg1 = 1;
    for (std::int32_t step = 0; step < npass && trs[cur].eflg == 0; ++step) {
      std::int32_t nx = -1;
      for (std::int32_t m = 0; m < npass && nx < 0; ++m) {
        if (trs[m].flg1 == -1 && trs[m].sflg == 0 && Near(trs[m].sst, trs[cur].est, F->T.Z)) nx = m;
      }
      if (nx < 0) break;
      const std::int32_t at = n2;
      place(nx);
      if (at > 0 && q2[at].dflg == 0 && q2[at - 1].dflg == 0) q2[at].dflg = -1;
      trs[nx].flg1 = 1;
      cur = nx;
    }
  }
  return n2;
}

// The chords of the n2 placed points, from each entry to the next exit
// (nentry at most): kGoOn with them in *crdP, *nchP, or the status to end
// with (an entry without its exit or no chord ends the face's conversion).
int MakeChords(const Face& F, std::int32_t n2, std::int32_t nentry, NSglbfPhCrd** crdP,
               std::int32_t* nchP) {
  NSglbfPhCrd* crd = Take<NSglbfPhCrd>(nentry);
  if (crd == nullptr) return NSGLB_PHO_MEM;
  std::int32_t nch = 0;
  bool open = false;
  for (std::int32_t m = 0; m < n2; ++m) {
    const Pnt& q = F.q2[m];
    if (q.dflg != 0 || q.role == 0) continue;
    if (q.role == 1) {
      if (open || nch >= nentry) return NSGLB_PHO_DONE;
      crd[nch] = NSglbfPhCrd{PerPos(q), 0.0, m, -1, -1, 0};
      open = true;
    } else {
      if (!open) return NSGLB_PHO_DONE;
      crd[nch].epos = PerPos(q);
      crd[nch].ept = m;
      ++nch;
      open = false;
    }
  }
  if (open || nch == 0) return NSGLB_PHO_DONE;
  *crdP = crd;
  *nchP = nch;
  return kGoOn;
}

// Orders the chords by entry position (equal ones keep their order), links
// each to the first chord entering past its exit, and marks used (2) the
// chords off every closed chain: they belong to no outline.
void LinkChords(NSglbfPhCrd* crd, std::int32_t nch) {
  for (std::int32_t a = 1; a < nch; ++a) {
    const NSglbfPhCrd c = crd[a];
    std::int32_t b = a;
    for (; b > 0 && crd[b - 1].spos > c.spos; --b) crd[b] = crd[b - 1];
    crd[b] = c;
  }
  for (std::int32_t a = 0; a < nch; ++a) {
    crd[a].next = 0;
    for (std::int32_t b = 0; b < nch; ++b) {
      if (crd[b].spos > crd[a].epos) {
        crd[a].next = b;
        break;
      }
    }
  }
  for (std::int32_t a = 0; a < nch; ++a) {
    std::int32_t x = a;
    for (std::int32_t s = 0; s < nch; ++s) {
      x = crd[x].next;
      if (x == a) break;
    }
    crd[a].used = x == a ? 0 : 2;
  }
}

// Counts the outlines (the closed chains) and the room the largest needs
// (*roomP, at least the points and three corners).
std::int32_t CountOutlines(const Face& F, NSglbfPhCrd* crd, std::int32_t nch,
                           std::int64_t* roomP) {
  const Pnt* q2 = F.q2;
  std::int32_t nout = 0;
  std::int64_t room = F.npt + 3;
  for (std::int32_t a = 0; a < nch; ++a) {
    if (crd[a].used != 0) continue;
    ++nout;
    std::int64_t need = 0;
    std::int32_t x = a;
    do {
      crd[x].used = 3;
      for (std::int32_t m = crd[x].spt; m <= crd[x].ept; ++m) need += q2[m].dflg == 0 ? 1 : 0;
      const NSglbfPhCrd& nx = crd[crd[x].next];
      int v[3];
      need += Corners(q2[crd[x].ept], crd[x].epos, q2[nx.spt], nx.spos, v);
      x = crd[x].next;
    } while (x != a);
    if (need > room) room = need;
  }
  for (std::int32_t a = 0; a < nch; ++a) {
    if (crd[a].used == 3) crd[a].used = 0;
  }
  *roomP = room;
  return nout;
}

// One patch per outline from patchA[first] on, all with the face's plane
// data: the chain's points and the corners passed between its chords.
int PutOutlines(const Face& F, HdPatch2* patchA, std::int32_t first, std::int32_t nout,
                std::int64_t room, NSglbfPhCrd* crd, std::int32_t nch) {
  static constexpr double kCorner[4][2] = {{0.0, 0.0}, {0.0, 0.0}, {1.0, 0.0}, {0.0, 1.0}};
  const Pnt* q2 = F.q2;
  const HdPatch2* p = &patchA[first];
  for (std::int32_t o = 0; o < nout; ++o) {
    HdPatch2* po = &patchA[first + o];
    if (o > 0) *po = *p;
    if (!TakeOutline(po, static_cast<std::int32_t>(room), F.pins)) return NSGLB_PHO_MEM;
    po->numout = 0;
  }
  std::int32_t o = 0;
  for (std::int32_t a = 0; a < nch; ++a) {
    if (crd[a].used != 0) continue;
    HdPatch2* po = &patchA[first + o++];
    std::int32_t x = a;
    do {
      NSglbfPhCrd& c = crd[x];
      for (std::int32_t m = c.spt; m <= c.ept; ++m) {
        if (q2[m].dflg != 0) continue;
        po->outA[po->numout] = bplySP{q2[m].s, q2[m].t};
        if (F.pins) po->pflgA[po->numout] = F.f2[m];
        ++po->numout;
      }
      c.used = 1;
      const NSglbfPhCrd& nx = crd[c.next];
      int v[3];
      const int nv = Corners(q2[c.ept], c.epos, q2[nx.spt], nx.spos, v);
      for (int i = 0; i < nv; ++i) {
        po->outA[po->numout] = bplySP{kCorner[v[i]][0], kCorner[v[i]][1]};
        ++po->numout;
      }
      x = c.next;
    } while (x != a);
  }
  return NSGLB_PHO_DONE;
}

}  // namespace

int NSglbPhOutFac(const NMdlDat* mdl, double tol, std::int32_t facno, std::int32_t* trcP,
                  const NSglbfPhPin* pin, HdPatch2* patchA, std::int32_t* numpatchP) {
  HdPatch2* p = &patchA[*numpatchP];
  Face F;
  F.snap = BdgCallerSnaps();
  if (!MakeTri(p, tol, &F.T)) return NSGLB_PHO_DONE;
  F.mdl = mdl;
  F.bpt = NMdlBptA(mdl);
  F.nb = mdl->bptnum;
  F.pin = pin;
  F.pins = pin->tbl != nullptr;

  if (!FacePasses(&F, facno, trcP)) {
    ++*numpatchP;
    return NSGLB_PHO_DONE;
  }
  if (!CountPoints(&F)) return NSGLB_PHO_DONE;
  if (!TakeWork(&F)) return NSGLB_PHO_MEM;

  // Each pass: its points in (s, t), entries and exits, open ends moved
  // onto the triangle's boundary.
  std::int32_t j = 0;
  for (std::int32_t i = 0; i < F.npass; ++i) {
    const std::int32_t j0 = j;
    j = MapPoints(&F, i, j);
    SettleEnds(&F, i, j0, j - 1);
  }
  if (Kept(F) == 0) return Whole(F, numpatchP);

  OpenEnds(&F, false);
  JoinPasses(&F);
  OpenEnds(&F, true);
  const std::int32_t left = Kept(F);
  if (left == 0) return Whole(F, numpatchP);
  std::int32_t nentry = 0;
  for (std::int32_t m = 0; m < F.npt; ++m) {
    nentry += F.q1[m].dflg == 0 && F.q1[m].role == 1 ? 1 : 0;
  }
  if (nentry == 0) return InnerLoop(F, p, left, numpatchP);

  const std::int32_t n2 = PlacePasses(&F);
  NSglbfPhCrd* crd = nullptr;
  std::int32_t nch = 0;
  const int st = MakeChords(F, n2, nentry, &crd, &nch);
  if (st != kGoOn) return st;
  LinkChords(crd, nch);
  std::int64_t room = 0;
  const std::int32_t nout = CountOutlines(F, crd, nch, &room);
  if (nout == 0) return NSGLB_PHO_DONE;
  if (*numpatchP + nout > NSGLB_PCHMAX) return NSGLB_PHO_FULL;
  const std::int32_t first = *numpatchP;
  const int put = PutOutlines(F, patchA, first, nout, room, crd, nch);
  if (put != NSGLB_PHO_DONE) return put;
  *numpatchP = first + nout;
  return NSGLB_PHO_DONE;
}
