// Crossing of two straight segments of a plane within a distance tolerance:
// at most two meeting points (the ends of a common stretch when the segments
// overlap), each with its place and parameter on both segments. Untraced,
// no allocation: it runs for every pair of segments its callers test.
#include <cstdint>
#include <cstdio>

#include "base/bdg.h"
#include "run/nskvn_run.h"
#include "store/nsplb.h"


namespace {

constexpr const char* kName = "NSplbMrgCrsLN";

struct CrsOut {
  std::int32_t* stat1;
  double* par1;
  std::int32_t* stat2;
  double* par2;
  double (*uv)[2];
  // Meeting point k: the point, its places and parameters on both segments.
  void put(int k, const double* p, int s1, double p1, int s2, double p2) const {
    uv[k][0] = p[0];
    uv[k][1] = p[1];
    stat1[k] = s1;
    par1[k] = p1;
    stat2[k] = s2;
    par2[k] = p2;
  }
};

double sqDist(const double* a, const double* b) {
  double du = a[0] - b[0], dv = a[1] - b[1];
  return du * du + dv * dv;
}

// Whether p lies on the inside of segment a-b within tol; its parameter in *t.
bool onSeg(const double* p, const double* a, const double* b, double tol, double* t) {
  double du = b[0] - a[0], dv = b[1] - a[1];
  *t = ((p[0] - a[0]) * du + (p[1] - a[1]) * dv) / (du * du + dv * dv);
  const double w = 2.0 * tol;
  for (int k = 0; k < 2; ++k) {
    double lo = a[k] < b[k] ? a[k] : b[k], hi = a[k] < b[k] ? b[k] : a[k];
    if (p[k] < lo - w || p[k] > hi + w) return false;
  }
  if (!(*t > 0.0 && *t < 1.0)) return false;
  double f[2] = {a[0] + *t * du, a[1] + *t * dv};
  return sqDist(p, f) < tol * tol;
}

bool dbgLdm() { return NScmnxDbgPth != nullptr && NScmnxDbgPth->dbgLdm != 0; }

void snapResult(int rc, const CrsOut& o) {
  BdgSnpLinF("<%s> This Subroutine's return = %d", kName, rc);
  for (int k = 0; k < rc && k < 2; ++k) {
    BdgSnpLinF("<%s> --- (%1d)th Cross Point -----", kName, k);
    BdgSnpLinF("<%s>     stat1 / stat2 = %d / %d", kName, o.stat1[k], o.stat2[k]);
    BdgSnpLinF("<%s>     par1  / par2  = %20.17lf / %20.17lf", kName, o.par1[k], o.par2[k]);
    BdgSnpLinF("<%s>     (u,v)         = %20.15lf, %20.15lf", kName, o.uv[k][0], o.uv[k][1]);
  }
  BdgSnpLinF("<%s> ----------> End", kName);
}

// The overlap rows: the first that matches gives the two points.
int overlap(const double* st1, const double* ed1, const double* st2, const double* ed2,
            const int* eq, const int* on, const double* op, const CrsOut& o) {
  const bool anyEq = eq[0] || eq[1] || eq[2] || eq[3];
  if (!anyEq) {
    if (on[0] && on[1]) {
      o.put(0, st1, 1, 0.0, 0, op[0]);
      o.put(1, ed1, 2, 1.0, 0, op[1]);
    } else if (on[2] && on[3] && op[3] <= op[2]) {
      o.put(0, ed2, 0, op[3], 2, 1.0);
      o.put(1, st2, 0, op[2], 1, 0.0);
    } else if (on[2] && on[3]) {
      o.put(0, st2, 0, op[2], 1, 0.0);
      o.put(1, ed2, 0, op[3], 2, 1.0);
    } else if (on[1] && on[2]) {
      o.put(0, st2, 0, op[2], 1, 0.0);
      o.put(1, ed1, 2, 1.0, 0, op[1]);
    } else if (on[1] && on[3]) {
      o.put(0, ed2, 0, op[3], 2, 1.0);
      o.put(1, ed1, 2, 1.0, 0, op[1]);
    } else if (on[0] && on[2]) {
      o.put(0, st1, 1, 0.0, 0, op[0]);
      o.put(1, st2, 0, op[2], 1, 0.0);
    } else if (on[0] && on[3]) {
      o.put(0, st1, 1, 0.0, 0, op[0]);
      o.put(1, ed2, 0, op[3], 2, 1.0);
    } else {
      return 0;
    }
    return 2;
  }
  if (eq[0]) {
    if (on[3]) {
      o.put(0, st1, 1, 0.0, 1, 0.0);
      o.put(1, ed2, 0, op[3], 2, 1.0);
      return 2;
    }
    if (on[1]) {
      o.put(0, st1, 1, 0.0, 1, 0.0);
      o.put(1, ed1, 2, 1.0, 0, op[1]);
      return 2;
    }
  }
  if (eq[1]) {
    if (on[2]) {
      o.put(0, st2, 0, op[2], 1, 0.0);
      o.put(1, ed1, 2, 1.0, 2, 1.0);
      return 2;
    }
    if (on[0]) {
      o.put(0, st1, 1, 0.0, 0, op[0]);
      o.put(1, ed1, 2, 1.0, 2, 1.0);
      return 2;
    }
  }
  if (eq[2]) {
    if (on[2]) {
      o.put(0, st1, 1, 0.0, 2, 1.0);
      o.put(1, st2, 0, op[2], 1, 0.0);
      return 2;
    }
    if (on[1]) {
      o.put(0, st1, 1, 0.0, 2, 1.0);
      o.put(1, ed1, 2, 1.0, 0, op[1]);
      return 2;
    }
  }
  if (eq[3]) {
    if (on[0]) {
      o.put(0, st1, 1, 0.0, 0, op[0]);
      o.put(1, ed1, 2, 1.0, 1, 0.0);
      return 2;
    }
    if (on[3]) {
      o.put(0, ed2, 0, op[3], 2, 1.0);
      o.put(1, st2, 2, 1.0, 1, 0.0);
      return 2;
    }
  }
  return 0;
}

}  // namespace

int NSplbMrgCrsLN(const double* st1A, const double* ed1A, const double* st2A, const double* ed2A,
                  double tol, std::int32_t* stat1A, double* par1A, std::int32_t* stat2A,
                  double* par2A, double (*uvA)[2]) {
  stat1A[0] = stat1A[1] = stat2A[0] = stat2A[1] = 0;
  const CrsOut o{stat1A, par1A, stat2A, par2A, uvA};
  const bool dbg = NSkvnxDbg.mrgDbg != 0 && BdgCallerSnaps();
  if (dbg) {
    BdgSnpLinF("<%s>  Start ---------->", kName);
    BdgSnpLinF("<%s>  st1A[] = %20.15lf, %20.15lf", kName, st1A[0], st1A[1]);
    BdgSnpLinF("<%s>  ed1A[] = %20.15lf, %20.15lf", kName, ed1A[0], ed1A[1]);
    BdgSnpLinF("<%s>  st2A[] = %20.15lf, %20.15lf", kName, st2A[0], st2A[1]);
    BdgSnpLinF("<%s>  ed2A[] = %20.15lf, %20.15lf", kName, ed2A[0], ed2A[1]);
  }
  // Boxes widened by tol: apart on either axis, no meeting.
  for (int k = 0; k < 2; ++k) {
    double lo1 = st1A[k] < ed1A[k] ? st1A[k] : ed1A[k], hi1 = st1A[k] < ed1A[k] ? ed1A[k] : st1A[k];
    double lo2 = st2A[k] < ed2A[k] ? st2A[k] : ed2A[k], hi2 = st2A[k] < ed2A[k] ? ed2A[k] : st2A[k];
    if (dbg)
      BdgSnpLinF("boxAA1[%d][0] = %f boxAA1[%d][1] = %f boxAA2[%d][0] = %f boxAA2[%d][1] = %f", k,
                 lo1 - tol, k, hi1 + tol, k, lo2 - tol, k, hi2 + tol);
    if (lo1 - tol > hi2 + tol || lo2 - tol > hi1 + tol) {
      if (dbg) {
        BdgSnpLin("\t\tboxAA1 ←→ boxAA2");
        snapResult(0, o);
      }
      return 0;
    }
  }
  const double t2 = tol * tol;
  if (sqDist(st1A, ed1A) < t2) {
    if (dbgLdm()) std::printf("[%s ERROR] = %d : Line 1 == 0\n", kName, -1);
    return -1;
  }
  if (sqDist(st2A, ed2A) < t2) {
    if (dbgLdm()) std::printf("[%s ERROR] = %d : Line 2 == 0\n", kName, -2);
    return -2;
  }

  // End-point coincidences.
  const double len[4] = {sqDist(st1A, st2A), sqDist(ed1A, ed2A), sqDist(st1A, ed2A),
                         sqDist(ed1A, st2A)};
  int eq[4];
  for (int k = 0; k < 4; ++k) eq[k] = len[k] < t2 ? 1 : 0;
  if (dbg) {
    BdgSnpLinF("<%s> lenA[] = %lf, %lf, %lf, %lf", "plbMrgCrsS0", len[0], len[1], len[2], len[3]);
    BdgSnpLinF("<%s> bndEqFlgA[]: %d, %d, %d, %d", kName, eq[0], eq[1], eq[2], eq[3]);
  }
  if (eq[0] && eq[1]) {
    o.put(0, st1A, 1, 0.0, 1, 0.0);
    o.put(1, ed1A, 2, 1.0, 2, 1.0);
    if (dbg) snapResult(2, o);
    return 2;
  }
  if (eq[2] && eq[3]) {
    o.put(0, st1A, 1, 0.0, 2, 1.0);
    o.put(1, ed1A, 2, 1.0, 1, 0.0);
    if (dbg) snapResult(2, o);
    return 2;
  }

  // End points on the other segment, seeded by the first coincidence.
  int on[4] = {0, 0, 0, 0}, seeded[4] = {0, 0, 0, 0};
  double op[4] = {0.0, 0.0, 0.0, 0.0};
  auto seed = [&](int a, double pa, int b, double pb) {
    on[a] = on[b] = seeded[a] = seeded[b] = 1;
    op[a] = pa;
    op[b] = pb;
  };
  if (eq[0]) {
    seed(0, 0.0, 2, 0.0);
  } else if (eq[1]) {
    seed(1, 1.0, 3, 1.0);
  } else if (eq[2]) {
    seed(0, 1.0, 3, 0.0);
  } else if (eq[3]) {
    seed(1, 0.0, 2, 1.0);
  }
  const double* ends[4] = {st1A, ed1A, st2A, ed2A};
  for (int k = 0; k < 4; ++k) {
    if (seeded[k]) continue;
    on[k] =
        k < 2 ? onSeg(ends[k], st2A, ed2A, tol, &op[k]) : onSeg(ends[k], st1A, ed1A, tol, &op[k]);
  }
  if (dbg) {
    BdgSnpLinF("<%s> bndOnFlgA[]: %d, %d, %d, %d", kName, on[0], on[1], on[2], on[3]);
    BdgSnpLinF("<%s> onParA[]: %lf, %lf, %lf, %lf", kName, op[0], op[1], op[2], op[3]);
  }
  int rc = overlap(st1A, ed1A, st2A, ed2A, eq, on, op, o);
  if (dbg) BdgSnpLinF("<%s> plbMrgCrsS1: %d", kName, rc);
  if (rc == 0) {
    // One touching point.
    rc = 1;
    if (on[0]) {
      if (eq[0]) {
        o.put(0, st1A, 1, 0.0, 1, 0.0);
      } else if (eq[2]) {
        o.put(0, st1A, 1, 0.0, 2, 1.0);
      } else {
        o.put(0, st1A, 1, 0.0, 0, op[0]);
      }
    } else if (on[1]) {
      if (eq[1]) {
        o.put(0, ed1A, 2, 1.0, 2, 1.0);
      } else if (eq[3]) {
        o.put(0, ed1A, 2, 1.0, 1, 0.0);
      } else {
        o.put(0, ed1A, 2, 1.0, 0, op[1]);
      }
    } else if (on[2]) {
      o.put(0, st2A, 0, op[2], 1, 0.0);
    } else if (on[3]) {
      o.put(0, ed2A, 0, op[3], 2, 1.0);
    } else {
      rc = 0;
    }
    if (dbg) BdgSnpLinF("<%s> plbMrgCrsS2: %d", kName, rc);
  }
  if (rc == 0) {
    // Proper crossing strictly inside both segments.
    const double d1[2] = {ed1A[0] - st1A[0], ed1A[1] - st1A[1]};
    const double d2[2] = {ed2A[0] - st2A[0], ed2A[1] - st2A[1]};
    const double den1 = d2[1] * d1[0] - d2[0] * d1[1];
    const double den2 = d2[0] * d1[1] - d2[1] * d1[0];
    if (den1 != 0.0 && den2 != 0.0) {
      const double p1 = ((st1A[1] - st2A[1]) * d2[0] - (st1A[0] - st2A[0]) * d2[1]) / den1;
      const double p2 = ((st2A[1] - st1A[1]) * d1[0] - (st2A[0] - st1A[0]) * d1[1]) / den2;
      par1A[0] = p1;
      par2A[0] = p2;
      uvA[0][0] = st1A[0] + p1 * d1[0];
      uvA[0][1] = st1A[1] + p1 * d1[1];
      uvA[1][0] = st2A[0] + p2 * d2[0];
      uvA[1][1] = st2A[1] + p2 * d2[1];
      if (p1 > 0.0 && p1 < 1.0 && p2 > 0.0 && p2 < 1.0) rc = 1;
    }
  }
  if (dbg) snapResult(rc, o);
  return rc;
}
