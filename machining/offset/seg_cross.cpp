// Crossing of two segments within a tolerance: end coincidences and overlaps
// are settled from tables first, so that touching and collinear segments get
// exact end points and parameters; the general crossing is solved last.
#include "base/bdg.h"
#include "kernel/base/zgeom.h"
#include "machining/offset/nskvn_ofs.h"
#include "base/bdg_ids.h"

namespace {

// End points: sp1, ed1, sp2, ed2.
enum End { SP1 = 0, ED1 = 1, SP2 = 2, ED2 = 3 };

// Condition bits: coincidences sp1~sp2, ed1~ed2, sp1~ed2, ed1~sp2, then
// "lies on the other segment" for sp1, ed1, sp2, ed2.
constexpr unsigned EQ0 = 1u, EQ1 = 2u, EQ2 = 4u, EQ3 = 8u;
constexpr unsigned ON_SP1 = 16u, ON_ED1 = 32u, ON_SP2 = 64u, ON_ED2 = 128u;

// A parameter: a constant, or the parameter of an end point on the other
// segment.
struct Par {
  int on;  // -1 constant
  double v;
};
constexpr Par C0{-1, 0.0};
constexpr Par C1{-1, 1.0};
constexpr Par On(End e) { return Par{e, 0.0}; }

struct Row {
  unsigned cond;
  bool sp2AfterEd2;  // also onPar(sp2) >= onPar(ed2)
  int n;             // crossings
  End pnt[2];
  int stat1[2];
  Par par1[2];
  int stat2[2];
  Par par2[2];
};

// Overlaps when an end coincidence is set.
constexpr Row kOverlapEq[] = {
    {EQ0 | ON_ED2, false, 2, {SP1, ED2}, {1, 0}, {C0, On(ED2)}, {1, 2}, {C0, C1}},
    {EQ0 | ON_ED1, false, 2, {SP1, ED1}, {1, 2}, {C0, C1}, {1, 0}, {C0, On(ED1)}},
    {EQ1 | ON_SP2, false, 2, {SP2, ED1}, {0, 2}, {On(SP2), C1}, {1, 2}, {C0, C1}},
    {EQ1 | ON_SP1, false, 2, {SP1, ED1}, {1, 2}, {C0, C1}, {0, 2}, {On(SP1), C1}},
    {EQ2 | ON_SP2, false, 2, {SP1, SP2}, {1, 0}, {C0, On(SP2)}, {2, 1}, {C1, C0}},
    {EQ2 | ON_ED1, false, 2, {SP1, ED1}, {1, 2}, {C0, C1}, {2, 0}, {C1, On(ED1)}},
    {EQ3 | ON_SP1, false, 2, {SP1, ED1}, {1, 2}, {C0, C1}, {0, 1}, {On(SP1), C0}},
    {EQ3 | ON_ED2, false, 2, {ED2, SP2}, {0, 2}, {On(ED2), C1}, {2, 1}, {C1, C0}},
};
// Overlaps without an end coincidence.
constexpr Row kOverlap[] = {
    {ON_SP1 | ON_ED1, false, 2, {SP1, ED1}, {1, 2}, {C0, C1}, {0, 0}, {On(SP1), On(ED1)}},
    {ON_SP2 | ON_ED2, true, 2, {ED2, SP2}, {0, 0}, {On(ED2), On(SP2)}, {2, 1}, {C1, C0}},
    {ON_SP2 | ON_ED2, false, 2, {SP2, ED2}, {0, 0}, {On(SP2), On(ED2)}, {1, 2}, {C0, C1}},
    {ON_ED1 | ON_SP2, false, 2, {SP2, ED1}, {0, 2}, {On(SP2), C1}, {1, 0}, {C0, On(ED1)}},
    {ON_ED1 | ON_ED2, false, 2, {ED2, ED1}, {0, 2}, {On(ED2), C1}, {2, 0}, {C1, On(ED1)}},
    {ON_SP1 | ON_SP2, false, 2, {SP1, SP2}, {1, 0}, {C0, On(SP2)}, {0, 1}, {On(SP1), C0}},
    {ON_SP1 | ON_ED2, false, 2, {SP1, ED2}, {1, 0}, {C0, On(ED2)}, {0, 2}, {On(SP1), C1}},
};
// One crossing at an end point lying on the other segment.
constexpr Row kEndTouch[] = {
    {ON_SP1 | EQ0, false, 1, {SP1, SP1}, {1, 0}, {C0, C0}, {1, 0}, {C0, C0}},
    {ON_SP1 | EQ2, false, 1, {SP1, SP1}, {1, 0}, {C0, C0}, {2, 0}, {C1, C0}},
    {ON_SP1, false, 1, {SP1, SP1}, {1, 0}, {C0, C0}, {0, 0}, {On(SP1), C0}},
    {ON_ED1 | EQ1, false, 1, {ED1, ED1}, {2, 0}, {C1, C0}, {2, 0}, {C1, C0}},
    {ON_ED1 | EQ3, false, 1, {ED1, ED1}, {2, 0}, {C1, C0}, {1, 0}, {C0, C0}},
    {ON_ED1, false, 1, {ED1, ED1}, {2, 0}, {C1, C0}, {0, 0}, {On(ED1), C0}},
    {ON_SP2, false, 1, {SP2, SP2}, {0, 0}, {On(SP2), C0}, {1, 0}, {C0, C0}},
    {ON_ED2, false, 1, {ED2, ED2}, {0, 0}, {On(ED2), C0}, {2, 0}, {C1, C0}},
};

struct Seg2 {
  const double* p[4];
  double tol2;
  unsigned flags;
  double onPar[4];
};

// Parameter of p on a-b, and whether p lies strictly inside it within tol.
bool rztChkOnLin(const double* p, const double* a, const double* b, double tol2, double* t) {
  double ab[3], ap[3];
  for (int k = 0; k < 3; ++k) {
    ab[k] = b[k] - a[k];
    ap[k] = p[k] - a[k];
  }
  double l2 = ab[0] * ab[0] + ab[1] * ab[1] + ab[2] * ab[2];
  *t = (ap[0] * ab[0] + ap[1] * ab[1] + ap[2] * ab[2]) / l2;
  if (!(*t > 0.0 && *t < 1.0)) return false;
  double f[3] = {a[0] + *t * ab[0], a[1] + *t * ab[1], a[2] + *t * ab[2]};
  return zqDist2(3, p, f) < tol2;
}

void rztMrgCrsS0(Seg2* s) {
  static constexpr End eq[4][2] = {{SP1, SP2}, {ED1, ED2}, {SP1, ED2}, {ED1, SP2}};
  for (int i = 0; i < 4; ++i) {
    if (zqDist2(3, s->p[eq[i][0]], s->p[eq[i][1]]) < s->tol2) s->flags |= 1u << i;
  }
}

void rztMrgOnFlg(Seg2* s) {
  // The points marked by the first coincidence and their exact parameters.
  static constexpr struct {
    End a, b;
    double pa, pb;
  } mark[4] = {{SP1, SP2, 0.0, 0.0}, {ED1, ED2, 1.0, 1.0}, {SP1, ED2, 1.0, 0.0},
               {ED1, SP2, 0.0, 1.0}};
  bool marked[4] = {false, false, false, false};
  for (int i = 0; i < 4; ++i) {
    if ((s->flags & (1u << i)) == 0) continue;
    marked[mark[i].a] = marked[mark[i].b] = true;
    s->onPar[mark[i].a] = mark[i].pa;
    s->onPar[mark[i].b] = mark[i].pb;
    break;
  }
  for (int e = 0; e < 4; ++e) {
    if (marked[e]) {
      s->flags |= ON_SP1 << e;
      continue;
    }
    const double* a = e < 2 ? s->p[SP2] : s->p[SP1];
    const double* b = e < 2 ? s->p[ED2] : s->p[ED1];
    if (rztChkOnLin(s->p[e], a, b, s->tol2, &s->onPar[e])) s->flags |= ON_SP1 << e;
  }
}

double parOf(const Seg2* s, Par p) { return p.on < 0 ? p.v : s->onPar[p.on]; }

// The first row whose condition holds gives the crossings; 0 when none.
template <std::size_t N>
int applyRows(const Row (&rows)[N], const Seg2* s, int* stat1A, double* par1A, int* stat2A,
              double* par2A, double (*crsPntA)[3]) {
  for (const Row& r : rows) {
    if ((s->flags & r.cond) != r.cond) continue;
    if (r.sp2AfterEd2 && !(s->onPar[SP2] >= s->onPar[ED2])) continue;
    for (int k = 0; k < r.n; ++k) {
      for (int c = 0; c < 3; ++c) crsPntA[k][c] = s->p[r.pnt[k]][c];
      stat1A[k] = r.stat1[k];
      par1A[k] = parOf(s, r.par1[k]);
      stat2A[k] = r.stat2[k];
      par2A[k] = parOf(s, r.par2[k]);
    }
    return r.n;
  }
  return 0;
}

// General crossing: the nearest points of the two lines, within tol and
// inside both segments. 1, 0, or -4 the kernel failed.
int rztMrgCrsS4(const Seg2* s, double tol, double* par1A, double* par2A, double (*crsPntA)[3]) {
  double d1[3], d2[3], w[3];
  for (int k = 0; k < 3; ++k) {
    d1[k] = s->p[ED1][k] - s->p[SP1][k];
    d2[k] = s->p[ED2][k] - s->p[SP2][k];
    w[k] = s->p[SP1][k] - s->p[SP2][k];
  }
  auto dot = [](const double* a, const double* b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; };
  const double a = dot(d1, d1), b = dot(d1, d2), c = dot(d2, d2), d = dot(d1, w), e = dot(w, d2);
  const double equ[6] = {-a, b, d, -b, c, e};
  double sol[2];
  if (zbeq00(equ, sol) != 0) return 0;
  double p1[3], p2[3], dist = 0.0;
  for (int k = 0; k < 3; ++k) {
    p1[k] = s->p[SP1][k] + sol[0] * d1[k];
    p2[k] = s->p[SP2][k] + sol[1] * d2[k];
  }
  if (znpp00(3, p1, p2, &dist) < 0) return -4;
  if (dist > tol || sol[0] < 0.0 || sol[0] > 1.0 || sol[1] < 0.0 || sol[1] > 1.0) return 0;
  for (int k = 0; k < 3; ++k) {
    crsPntA[0][k] = p1[k];
    crsPntA[1][k] = p2[k];
  }
  par1A[0] = sol[0];
  par2A[0] = sol[1];
  return 1;
}

}  // namespace

int NSrztLinCrsPT(const double* spPnt1A, const double* edPnt1A, const double* spPnt2A,
                  const double* edPnt2A, double tol, int* stat1A, double* par1A, int* stat2A,
                  double* par2A, double (*crsPntA)[3]) {
  BDG_TRACE(BDG_ID_NSrztLinCrsPT, "NSrztLinCrsPT");
  const bool snap = bdg_trc.snapping();
  const char* me = "NSrztLinCrsPT";
  for (int k = 0; k < 2; ++k) {
    stat1A[k] = stat2A[k] = 0;
    par1A[k] = par2A[k] = 0.0;
    crsPntA[k][0] = crsPntA[k][1] = crsPntA[k][2] = 0.0;
  }
  if (snap) {
    BdgSnpLinF("<%s> spPnt1A = %10.5lf,%10.5lf,%10.5lf", me, spPnt1A[0], spPnt1A[1], spPnt1A[2]);
    BdgSnpLinF("<%s> edPnt1A = %10.5lf,%10.5lf,%10.5lf", me, edPnt1A[0], edPnt1A[1], edPnt1A[2]);
    BdgSnpLinF("<%s> spPnt2A = %10.5lf,%10.5lf,%10.5lf", me, spPnt2A[0], spPnt2A[1], spPnt2A[2]);
    BdgSnpLinF("<%s> edPnt2A = %10.5lf,%10.5lf,%10.5lf", me, edPnt2A[0], edPnt2A[1], edPnt2A[2]);
    BdgSnpLinF("<%s> tol     = %f", me, tol);
  }
  const double tol2 = tol * tol;
  if (zqDist2(3, spPnt1A, edPnt1A) < tol2) return -1;
  if (zqDist2(3, spPnt2A, edPnt2A) < tol2) return -2;
  Seg2 s{{spPnt1A, edPnt1A, spPnt2A, edPnt2A}, tol2, 0u, {0.0, 0.0, 0.0, 0.0}};
  rztMrgCrsS0(&s);
  if (snap) {
    double v1[3], v2[3];
    for (int k = 0; k < 3; ++k) {
      v1[k] = edPnt1A[k] - spPnt1A[k];
      v2[k] = edPnt2A[k] - spPnt2A[k];
    }
    BdgSnpLinF("<%s> v1A:(x,y,z)=(%lf, %lf, %lf)", me, v1[0], v1[1], v1[2]);
    BdgSnpLinF("<%s> v2A:(x,y,z)=(%lf, %lf, %lf)", me, v2[0], v2[1], v2[2]);
    const int eqHit = (s.flags & (EQ0 | EQ1 | EQ2 | EQ3)) != 0 ? 1 : 0;
    BdgSnpLinF("rztMrgCrsS0 : %d\n  bndEqFlgA : %d, %d, %d, %d", eqHit, (s.flags & EQ0) != 0,
               (s.flags & EQ1) != 0, (s.flags & EQ2) != 0, (s.flags & EQ3) != 0);
  }
  int res = 0;
  if ((s.flags & (EQ0 | EQ1)) == (EQ0 | EQ1) || (s.flags & (EQ2 | EQ3)) == (EQ2 | EQ3)) {
    // The segments coincide, in the same or the reverse sense.
    const bool rev = (s.flags & (EQ0 | EQ1)) != (EQ0 | EQ1);
    for (int k = 0; k < 3; ++k) {
      crsPntA[0][k] = spPnt1A[k];
      crsPntA[1][k] = edPnt1A[k];
    }
    stat1A[0] = 1, stat1A[1] = 2, par1A[0] = 0.0, par1A[1] = 1.0;
    stat2A[0] = rev ? 2 : 1, stat2A[1] = rev ? 1 : 2;
    par2A[0] = rev ? 1.0 : 0.0, par2A[1] = rev ? 0.0 : 1.0;
    res = 2;
  } else {
    rztMrgOnFlg(&s);
    const bool anyEq = (s.flags & (EQ0 | EQ1 | EQ2 | EQ3)) != 0;
    res = anyEq ? applyRows(kOverlapEq, &s, stat1A, par1A, stat2A, par2A, crsPntA)
                : applyRows(kOverlap, &s, stat1A, par1A, stat2A, par2A, crsPntA);
    if (snap) {
      BdgSnpLinF("rztMrgCrsS1 : %d\n  bndOnFlgA : %d, %d, %d, %d\n     onParA : %f, %f, %f, %f",
                 res, (s.flags & ON_SP1) != 0, (s.flags & ON_ED1) != 0, (s.flags & ON_SP2) != 0,
                 (s.flags & ON_ED2) != 0, s.onPar[0], s.onPar[1], s.onPar[2], s.onPar[3]);
    }
    if (res == 0) {
      res = applyRows(kEndTouch, &s, stat1A, par1A, stat2A, par2A, crsPntA);
      if (snap) BdgSnpLinF("rztMrgCrsS2 : %d", res);
    }
    if (res == 0) {
      res = rztMrgCrsS4(&s, tol, par1A, par2A, crsPntA);
      if (snap) BdgSnpLinF(" <%s> stat(rztMrgCrsS4) = %d ", me, res);
    }
  }
  if (snap) {
    if (res > 0) {
      BdgSnpLinF("\n<%s> Get Cross Point = %d Ten", me, res);
      BdgSnpLinF("<%s> stat1A  : %d, %d", me, stat1A[0], stat1A[1]);
      BdgSnpLinF("<%s> par1A   : %f, %f", me, par1A[0], par1A[1]);
      BdgSnpLinF("<%s> stat2A  : %d, %d", me, stat2A[0], stat2A[1]);
      BdgSnpLinF("<%s> par2A   : %f, %f", me, par2A[0], par2A[1]);
      BdgSnpLinF("<%s> crsPntA : %f, %f, %f\n", me, crsPntA[0][0], crsPntA[0][1], crsPntA[0][2]);
    }
    BdgSnpLinF("<%s> Return Status = %d", me, res);
  }
  return res;
}
