// Whether two trace segments in one mesh of the scan grid cross there. The
// first segment cuts the mesh border into two parts; the second crosses it
// when its ends lie on different parts. Positions along a side compare by
// scan block and then by parameter on it, not by coordinates. Plain XY
// geometry settles the clear cases first, and the heights at the XY crossing
// the pairs that pass one above the other.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <initializer_list>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "machining/offset/nskvn_ofs.h"
#include "machining/trace/crossing_internal.h"
#include "machining/trace/nskvn_trs.h"
#include "machining/trace/nskvn_trs_internal.h"
#include "machining/trace/trs_common_internal.h"
#include "machining/trace/trs_grid_internal.h"
#include "run/nskvn_run.h"

namespace {

using namespace trsg;
using trsx::Fold;

// The order key of a point on a side: scan block, then parameter.
bool Below(const NSkvnfCLPoint* a, const NSkvnfCLPoint* b) {
  return a->clptS.scnBlk < b->clptS.scnBlk ||
         (a->clptS.scnBlk == b->clptS.scnBlk && a->clptS.par < b->clptS.par);
}
bool Above(const NSkvnfCLPoint* a, const NSkvnfCLPoint* b) { return Below(b, a); }

// The side of the mesh each end lies on (its primary scan line). 1 when an
// end lies on no side.
int kvnCCTSub00(const NSkvnfSrhMesh* mesh, const NSkvnfCLPoint* st, const NSkvnfCLPoint* ed,
                int* side) {
  if (mesh == nullptr || st == nullptr || ed == nullptr || side == nullptr) {
    std::printf("%s ERROR(%d)\n", "kvnCCTSub00", -1);
    return -1;
  }
  const NSkvnfCLPoint* ends[2] = {st, ed};
  int res = 0;
  for (int e = 0; e < 2; ++e) {
    side[e] = -1;
    for (int k = 0; k < 4; ++k) {
      const NSkvnfScnInf& s = mesh->scnInfA[k];
      if (s.pthNo == ends[e]->scnInfS.pthNo && Fold(s.scnDir) == Fold(ends[e]->scnInfS.scnDir)) {
        side[e] = k;
        break;
      }
    }
    if (side[e] < 0) res = 1;
  }
  return res;
}

// The parts of segment 2's ends, for each shape of segment 1 in the mesh.
// e1[s] is segment 1's end on side s (null when it has none there).
struct Seg1 {
  const NSkvnfCLPoint* onSide[4];
};

// Segment 1 with both ends on side s: inside the stretch between them is
// one part, the rest of the border the other.
int kvnCCTSub02(const Seg1& g, int s, const NSkvnfCLPoint* a, const NSkvnfCLPoint* b,
                const NSkvnfCLPoint* q, int qs) {
  (void)g;
  const NSkvnfCLPoint* lo = Below(a, b) ? a : b;
  const NSkvnfCLPoint* hi = lo == a ? b : a;
  return qs == s && Above(q, lo) && Below(q, hi) ? 0 : 1;
}

// Segment 1 across two opposite sides: x lines (sides 0, 1) when S1 lies on
// an x line, y lines (2, 3) otherwise.
int kvnCCTSub01(const Seg1& g, int s1code, const NSkvnfCLPoint* q, int qs) {
  const int f = Fold(s1code);
  if (f != 1 && f != 3) return -1;
  const int lowOther = f == 1 ? 2 : 0;  // the side on part 0
  if (qs == lowOther) return 0;
  if (qs == lowOther + 1) return 1;
  const NSkvnfCLPoint* e = g.onSide[qs];
  if (e == nullptr) return -1;
  return Below(q, e) ? 0 : 1;
}

// Corners: segment 1 from side a to side b cuts off the corner between them.
int kvnCCTSub03(const Seg1& g, const NSkvnfCLPoint* q, int qs) {  // sides 0 and 2
  if (qs == 1 || qs == 3) return 1;
  const NSkvnfCLPoint* e = g.onSide[qs];
  return e == nullptr ? -1 : (Below(q, e) ? 0 : 1);
}
int kvnCCTSub04(const Seg1& g, const NSkvnfCLPoint* q, int qs) {  // sides 0 and 3
  if (qs == 1 || qs == 2) return 1;
  const NSkvnfCLPoint* e = g.onSide[qs];
  if (e == nullptr) return -1;
  if (qs == 0) return Above(q, e) ? 0 : 1;
  return Below(q, e) ? 0 : 1;
}
int kvnCCTSub05(const Seg1& g, const NSkvnfCLPoint* q, int qs) {  // sides 1 and 2
  if (qs == 0 || qs == 3) return 1;
  const NSkvnfCLPoint* e = g.onSide[qs];
  if (e == nullptr) return -1;
  if (qs == 1) return Below(q, e) ? 0 : 1;
  return Above(q, e) ? 0 : 1;
}
int kvnCCTSub06(const Seg1& g, const NSkvnfCLPoint* q, int qs) {  // sides 1 and 3
  if (qs == 0 || qs == 2) return 1;
  const NSkvnfCLPoint* e = g.onSide[qs];
  return e == nullptr ? -1 : (Above(q, e) ? 0 : 1);
}

// The scan lines a point lies on: its own, and for a grid point the
// crossing line (its second scan info, or computed from its coordinates).
int kvnCCTSub07(const NSkvnfCLPoint* p, int* cnt, int* no, int* code) {
  if (p == nullptr || cnt == nullptr || no == nullptr || code == nullptr) {
    std::printf("%s ERROR(%d)\n", "kvnCCTSub07", -1);
    return -1;
  }
  const int st = trsx::PointLines(p, cnt, no, code);
  if (st != 0) std::printf("%s ERROR(%d)\n", "kvnCCTSub07", st);
  return st;
}

// The scan line both ends lie on: 1 found, 0 none.
int kvnCCTSub08(const NSkvnfCLPoint* st, const NSkvnfCLPoint* ed, int* no, int* code) {
  int cs = 0, ce = 0, ns[2], ne[2], ks[2], ke[2];
  if (kvnCCTSub07(st, &cs, ns, ks) < 0) {
    std::printf("%s ERROR(%d)(%d)\n", "kvnCCTSub08", -1, -2);
    return -2;
  }
  if (kvnCCTSub07(ed, &ce, ne, ke) < 0) {
    std::printf("%s ERROR(%d)(%d)\n", "kvnCCTSub08", -1, -3);
    return -3;
  }
  for (int i = 0; i < cs; ++i) {
    for (int j = 0; j < ce; ++j) {
      if (ns[i] == ne[j] && ks[i] == ke[j]) {
        *no = ns[i];
        *code = ks[i];
        return 1;
      }
    }
  }
  return 0;
}

// 1 when a and b are the same grid node.
int kvnCCTSub09(const NSkvnfCLPoint* a, const NSkvnfCLPoint* b) {
  if (a == nullptr || b == nullptr) {
    std::printf("%s ERROR(%d)\n", "kvnCCTSub09", -1);
    return -1;
  }
  if (a->clptS.koshi == 0 || b->clptS.koshi == 0) return 0;
  int ca = 0, cb = 0, na[2], nb[2], ka[2], kb[2];
  if (kvnCCTSub07(a, &ca, na, ka) < 0) return -2;
  if (kvnCCTSub07(b, &cb, nb, kb) < 0) return -3;
  if (ca != 2 || cb != 2) return 0;
  const bool same = na[0] == nb[0] && ka[0] == kb[0] && na[1] == nb[1] && ka[1] == kb[1];
  const bool cross = na[0] == nb[1] && ka[0] == kb[1] && na[1] == nb[0] && ka[1] == kb[0];
  return same || cross ? 1 : 0;
}

// The mesh spans one or two cells each way and every side names a line.
bool Sound(const NSkvnfSrhMesh* m) {
  const int dx = m->scnInfA[1].pthNo - m->scnInfA[0].pthNo;
  const int dy = m->scnInfA[3].pthNo - m->scnInfA[2].pthNo;
  if (dx < 1 || dx > 2 || dy < 1 || dy > 2) return false;
  for (const NSkvnfScnInf& s : m->scnInfA) {
    if (s.scnDir == 7) return false;
  }
  return true;
}

// The height of a segment at the crossing that NSrztLinCrsPT reported.
double HeightAt(const double* s, const double* e, int stat, double par) {
  if (stat == 1) return s[2];
  if (stat == 2) return e[2];
  return s[2] + par * (e[2] - s[2]);
}

// XY distance of p from the segment a-b: false when it cannot be had.
bool XyDist(const double* a, const double* b, const double* p, double* d) {
  const double a0[3] = {a[0], a[1], 0.0}, b0[3] = {b[0], b[1], 0.0}, p0[3] = {p[0], p[1], 0.0};
  double near[3], prm = 0.0;
  return NSkvnNptLinpt(a0, b0, p0, Dist(), d, near, &prm) >= 0;
}

constexpr char kCrsMe[] = "NSkvnChkCrsTL";

// What the steps of one NSkvnChkCrsTL call share. A step returns 0 to go
// on, the exit number of a settled judgement (jdg), or a failure status
// with the callee's status in callee.
struct CrsCtx {
  const NSkvnfCLPoint *S1, *E1, *S2, *E2;
  const double *s1, *e1, *s2, *e2;
  double d = 0.0, d2 = 0.0;
  int jdg = 2;
  int callee = 0;
};

int CrsFail(CrsCtx& x, int callee, int st) {
  x.callee = callee;
  return st;
}

// Short segments: only their distance can tell. Exits 1, 2, 6.
int ShortSegments(CrsCtx& x) {
  const double *s1 = x.s1, *e1 = x.e1, *s2 = x.s2, *e2 = x.e2;
  const double d = x.d, d2 = x.d2;
  const double l1 = Dxy2(s1, e1) - 1e-8, l2 = Dxy2(s2, e2) - 1e-8;
  if (l1 < d2 && l2 < d2) {
    if (Dxy2(s1, s2) >= d2 && Dxy2(s1, e2) >= d2 && Dxy2(e1, s2) >= d2 && Dxy2(e1, e2) >= d2) {
      x.jdg = 0;
    }
    return 1;
  }
  if (l1 < d2 || l2 < d2) {
    const double* ps = l1 < d2 ? s1 : s2;
    const double* pe = l1 < d2 ? e1 : e2;
    const double* a = l1 < d2 ? s2 : s1;
    const double* b = l1 < d2 ? e2 : e1;
    double da = 0.0, db = 0.0;
    if (XyDist(a, b, ps, &da) && XyDist(a, b, pe, &db) && da >= d && db >= d) x.jdg = 0;
    return l1 < d2 ? 2 : 6;
  }
  return 0;
}

// The sides of the mesh the ends of both segments lie on (sd1, sd2);
// a mesh or an end the judgement cannot use, and ends that meet, settle it
// as undecided. Exits 12 to 15, failures -2, -3.
int MeshSides(CrsCtx& x, const NSkvnfSrhMesh* mesh, int sd1[2], int sd2[2]) {
  auto warn = [&](int loc) {
    if (NSkvnxDbgMode == 0) {
      std::printf("WARNING:%s:%d: %f,%f,%f\n", kCrsMe, loc, x.s1[0], x.s1[1], x.s1[2]);
    }
  };
  if (!Sound(mesh)) {
    warn(327);
    return 12;
  }
  int st = kvnCCTSub00(mesh, x.S1, x.E1, sd1);
  if (st < 0) return CrsFail(x, st, -2);
  if (st > 0) {
    warn(345);
    return 13;
  }
  st = kvnCCTSub00(mesh, x.S2, x.E2, sd2);
  if (st < 0) return CrsFail(x, st, -3);
  if (st > 0) {
    warn(365);
    return 14;
  }
  auto dd3 = [](const double* a, const double* b) {
    const double dx = a[0] - b[0], dy = a[1] - b[1], dz = a[2] - b[2];
    return dx * dx + dy * dy + dz * dz;
  };
  const double d2 = x.d2;
  if (dd3(x.s1, x.s2) < d2 || dd3(x.s1, x.e2) < d2 || dd3(x.e1, x.s2) < d2 ||
      dd3(x.e1, x.e2) < d2) {
    return 15;
  }
  return 0;
}

// Both segments along one scan line (only their extents along it can
// tell), or ends at one grid node (they cannot be told apart here).
// Exits 16 to 19, failures -4 to -8.
int LineAndNodeCases(CrsCtx& x) {
  const double *s1 = x.s1, *e1 = x.e1, *s2 = x.s2, *e2 = x.e2;
  int ln1 = 0, lc1 = 0, ln2 = 0, lc2 = 0;
  const int on1 = kvnCCTSub08(x.S1, x.E1, &ln1, &lc1);
  if (on1 < 0) return CrsFail(x, on1, -4);
  const int on2 = kvnCCTSub08(x.S2, x.E2, &ln2, &lc2);
  if (on2 < 0) return CrsFail(x, on2, -5);
  if (on1 == 1 && on2 == 1 && ln1 == ln2 && lc1 == lc2) {
    const int c = lc1 == 1 ? 0 : 1;
    const double min1 = std::min(s1[c], e1[c]), max1 = std::max(s1[c], e1[c]);
    const double min2 = std::min(s2[c], e2[c]), max2 = std::max(s2[c], e2[c]);
    const double tol = trs::GridTol();
    if (min1 > max2 + tol || min2 - tol > max1) x.jdg = 0;
    return 16;
  }
  int st = kvnCCTSub09(x.S1, x.E1);
  if (st < 0) return CrsFail(x, st, -6);
  if (st == 1) return 17;
  st = kvnCCTSub09(x.S2, x.E2);
  if (st < 0) return CrsFail(x, st, -7);
  if (st == 1) return 18;
  for (const NSkvnfCLPoint* a : {x.S1, x.E1}) {
    for (const NSkvnfCLPoint* b : {x.S2, x.E2}) {
      st = kvnCCTSub09(a, b);
      if (st < 0) return CrsFail(x, st, -8);
      if (st == 1) return 19;
    }
  }
  return 0;
}

// The judgement from the parts of the mesh border segment 1 cuts: the
// segments cross when segment 2's ends lie on different parts. Exit 23.
int EndParts(CrsCtx& x, const int sd1[2], const int sd2[2]) {
  const NSkvnfCLPoint *S1 = x.S1, *E1 = x.E1;
  Seg1 g{{nullptr, nullptr, nullptr, nullptr}};
  g.onSide[sd1[1]] = E1;
  g.onSide[sd1[0]] = S1;
  const NSkvnfCLPoint* q[2] = {x.S2, x.E2};
  int part[2] = {-1, -1};
  const int c0 = Fold(S1->scnInfS.scnDir), c1 = Fold(E1->scnInfS.scnDir);
  const int lo = std::min(sd1[0], sd1[1]), hi = std::max(sd1[0], sd1[1]);
  for (int k = 0; k < 2; ++k) {
    if (c0 == c1 && sd1[0] == sd1[1]) {
      part[k] = kvnCCTSub02(g, sd1[0], S1, E1, q[k], sd2[k]);
    } else if (c0 == c1) {
      part[k] = kvnCCTSub01(g, S1->scnInfS.scnDir, q[k], sd2[k]);
    } else if (lo == 0 && hi == 2) {
      part[k] = kvnCCTSub03(g, q[k], sd2[k]);
    } else if (lo == 0 && hi == 3) {
      part[k] = kvnCCTSub04(g, q[k], sd2[k]);
    } else if (lo == 1 && hi == 2) {
      part[k] = kvnCCTSub05(g, q[k], sd2[k]);
    } else if (lo == 1 && hi == 3) {
      part[k] = kvnCCTSub06(g, q[k], sd2[k]);
    }
  }
  if (part[0] < 0 || part[1] < 0) {
    x.jdg = 2;
  } else {
    x.jdg = part[0] != part[1] ? 1 : 0;
  }
  return 23;
}

}  // namespace

int NSkvnChkCrsTL(const NSkvnfSrhMesh* mesh, const NSkvnfCLPoint* S1, const NSkvnfCLPoint* E1,
                  const NSkvnfCLPoint* S2, const NSkvnfCLPoint* E2, int* jdgP) {
  BDG_TRACE(BDG_ID_NSkvnChkCrsTL, "NSkvnChkCrsTL");
  static const char* const me = kCrsMe;
  const bool dbg = bdg_trc.snapping() && trsx::DbgLevel();
  CrsCtx x{S1, E1, S2, E2, nullptr, nullptr, nullptr, nullptr};
  auto fail = [&](int callee, int st) {
    std::printf("%s ERROR(%d)(%d)\n", me, callee, st);
    if (jdgP != nullptr) *jdgP = x.jdg;
    return st;
  };
  auto done = [&](int id) {
    if (dbg) BdgSnpLinF("<%s> exit %d judgement %d", me, id, x.jdg);
    *jdgP = x.jdg;
    return 0;
  };
  // A step's result: go on (0), settled (exit number) or failed.
  auto settle = [&](int r) { return r > 0 ? done(r) : fail(x.callee, r); };
  if (mesh == nullptr || S1 == nullptr || E1 == nullptr || S2 == nullptr || E2 == nullptr ||
      jdgP == nullptr) {
    return fail(0, -1);
  }
  const double* s1 = x.s1 = S1->clptS.pntS;
  const double* e1 = x.e1 = E1->clptS.pntS;
  const double* s2 = x.s2 = S2->clptS.pntS;
  const double* e2 = x.e2 = E2->clptS.pntS;
  const double d = x.d = Dist();
  x.d2 = Dist2();
  if (dbg) {
    BdgSnpLinF("<%s> seg1 (%lf,%lf,%lf)-(%lf,%lf,%lf)", me, s1[0], s1[1], s1[2], e1[0], e1[1], e1[2]);
    BdgSnpLinF("<%s> seg2 (%lf,%lf,%lf)-(%lf,%lf,%lf)", me, s2[0], s2[1], s2[2], e2[0], e2[1], e2[2]);
  }
  int r = ShortSegments(x);
  if (r != 0) return settle(r);

  int st1[2], st2[2];
  double par1[2], par2[2], crs[2][3];
  const double f1[3] = {s1[0], s1[1], 0.0}, g1[3] = {e1[0], e1[1], 0.0};
  const double f2[3] = {s2[0], s2[1], 0.0}, g2[3] = {e2[0], e2[1], 0.0};
  const int ncrs = NSrztLinCrsPT(f1, g1, f2, g2, d, st1, par1, st2, par2, crs);
  if (ncrs == 0) {
    x.jdg = 0;
    return done(11);
  }
  if (ncrs == -1 || ncrs == -2) return done(10);
  if (ncrs != 1 && ncrs != 2) return fail(ncrs, -9);

  int sd1[2], sd2[2];
  r = MeshSides(x, mesh, sd1, sd2);
  if (r != 0) return settle(r);
  r = LineAndNodeCases(x);
  if (r != 0) return settle(r);

  // Heights at the XY crossings.
  double dz[2] = {0.0, 0.0};
  for (int j = 0; j < ncrs; ++j) {
    dz[j] = HeightAt(s1, e1, st1[j], par1[j]) - HeightAt(s2, e2, st2[j], par2[j]);
  }
  if (dbg) BdgSnpLinF("<%s> crossings %d dz %lf %lf", me, ncrs, dz[0], dz[1]);
  const double far = 5.0 * NSkvnxScnPth;
  if (ncrs == 1 && std::fabs(dz[0]) > far) return done(20);
  if (ncrs == 2) {
    if (std::fabs(dz[0]) < d && std::fabs(dz[1]) < d) return done(21);
    const bool sameSign = (dz[0] > 0.0 && dz[1] > 0.0) || (dz[0] < 0.0 && dz[1] < 0.0);
    if (std::min(std::fabs(dz[0]), std::fabs(dz[1])) >= far && sameSign) return done(22);
  }
  return done(EndParts(x, sd1, sd2));
}
