// Touch lines: the tool's contact normal (from touch point T to tool centre
// C) at a point near a scan line, taken from the C and T of the scan line's
// region polylines; and the touch mesh, which weighs the four scan lines
// around a point.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "kernel/base/zgeom.h"
#include "run/nskvn_run.h"
#include "scan/nsscn.h"
#include "scan/posture_internal.h"
#include "store/nsplb.h"

namespace {

struct Tols {
  double tol, tol2, ztol, ang;
};

Tols runTols() {
  const NSkvnfCalCnd* c = NSkvnxPrmSet.calCndSP;
  if (c == nullptr) return {0.01, 1e-4, 0.01, 0.0};
  return {c->dist, c->dist * c->dist, c->tol, c->ang};
}


// v / |v| into out; zero when v is zero.
void unitOrZero(const double* v, double* out) {
  const double l = zqLen3(v);
  for (int k = 0; k < 3; ++k) out[k] = l > 0.0 ? v[k] / l : 0.0;
}

void cMinusT(const NSplbfPlyLPnt& p, double* d) {
  for (int k = 0; k < 3; ++k) d[k] = p.cpntA[k] - p.tpntA[k];
}

// True when the contact directions C - T of points k and k2 part by more
// than the angle tolerance: the touch turns between them (the ball passes
// from a face onto an edge, or across a stretch of the face whose normal
// bends), so a direction blended from the two is no better than that.
bool turns(const NSplbfPlyLPnt* P, int k, int k2, const Tols& t) {
  if (!(t.ang > 0.0)) return false;
  double d0[3], d1[3];
  cMinusT(P[k], d0);
  cMinusT(P[k2], d1);
  const double l = zqLen3(d0) * zqLen3(d1);
  if (!(l > 0.0)) return false;
  const double c = zqDot3(d0, d1) / l;
  return c < std::cos(t.ang);
}

// Interpolation between points k and k2 by coordinate q of the query;
// *turned tells whether the contact direction turns between them.
int interp(const NSplbfPlyLPnt* P, int k, int k2, int q, double* pnt, double* vec,
           const Tols& t, bool* turned) {
  *turned = turns(P, k, k2, t);
  const double* c0 = P[k].cpntA;
  const double* c1 = P[k2].cpntA;
  const double den = c1[q] - c0[q];
  const double s = den != 0.0 ? (pnt[q] - c0[q]) / den : 0.0;
  double c[3], d[3];
  for (int i = 0; i < 3; ++i) {
    c[i] = (1 - s) * c0[i] + s * c1[i];
    const double tp = (1 - s) * P[k].tpntA[i] + s * P[k2].tpntA[i];
    d[i] = c[i] - tp;
  }
  const int rc = std::fabs(c[2] - pnt[2]) > t.ztol ? 1 : 0;
  std::memcpy(pnt, c, sizeof c);
  unitOrZero(d, vec);
  return rc;
}

// Distance in the plane of the line (coordinate along it and z).
double inPlane(const NSplbfPlyLPnt& p, int along, const double* pnt) {
  return std::hypot(p.cpntA[along] - pnt[along], p.cpntA[2] - pnt[2]);
}

bool present(const NSscnfScnLin* l) {
  return l != nullptr && l->numPly > 0 && l->plyA != nullptr && l->plyA[0].NPNT > 0 &&
         l->plyA[0].PNTP != nullptr;
}

// The touch line's work; *turned is set when the direction was blended
// between two points whose contact directions part by more than the angle
// tolerance.
int touchLine(int dir, NSscnfScnLin* line, double* pnt, double* vec, bool snap, bool* turned) {
  *turned = false;
  if ((dir != 0 && dir != 1) || line == nullptr || pnt == nullptr || vec == nullptr) return -1;
  const Tols t = runTols();
  const int along = dir;  // x for direction 0, y for direction 1
  const double v = pnt[along];
  const double z = pnt[2];
  if (snap) BdgSnpLinF("query %f %f %f dir %d", pnt[0], pnt[1], pnt[2], dir);
  const NSscnfScnPlyL* ply = nullptr;
  for (int i = 0; i < line->numPly && line->plyA != nullptr; ++i) {
    const NSscnfScnPlyL& p = line->plyA[i];
    if (p.NPNT < 1 || p.PNTP == nullptr) continue;
    if (p.BOX[2 * along] - t.tol <= v && v <= p.BOX[2 * along + 1] + t.tol) {
      ply = &p;
      break;
    }
  }
  if (ply == nullptr) return -2;
  const NSplbfPlyLPnt* P = ply->PNTP;
  const int n = ply->NPNT;
  int a = 0, b = 0;
  if (std::fabs(P[0].cpntA[along] - v) < t.tol) {
    a = b = 0;
  } else if (std::fabs(P[n - 1].cpntA[along] - v) < t.tol) {
    a = b = n - 1;
  } else {
    int f = 0;
    while (f < n && !(P[f].cpntA[along] > v - t.tol)) ++f;
    if (f == 0 || f == n) return -3;
    a = f - 1;
    b = a + 1;
    while (b < n && !(P[b].cpntA[along] > v + t.tol)) ++b;
    if (b == n) return -3;
  }
  if (snap) BdgSnpLinF("bracket %d %d of %d", a, b, n);
  if (b - a >= 2) {
    int r = a + 1;
    while (r < b && !(inPlane(P[r], along, pnt) < t.tol)) ++r;
    if (r < b) {
      double sum[3] = {0, 0, 0};
      for (int i = r; i < b && (i == r || inPlane(P[i], along, pnt) <= t.tol); ++i) {
        double d[3];
        cMinusT(P[i], d);
        for (int k = 0; k < 3; ++k) sum[k] += d[k];
      }
      if (zqLen3(sum) < t.tol2) cMinusT(P[r], sum);
      unitOrZero(sum, vec);
      return 0;
    }
    for (int k = a; k < b; ++k) {
      const double z0 = P[k].cpntA[2], z1 = P[k + 1].cpntA[2];
      if ((z0 <= z && z < z1) || (z1 <= z && z < z0)) {
        return interp(P, k, k + 1, 2, pnt, vec, t, turned);
      }
    }
    int best = a;
    for (int i = a + 1; i <= b; ++i) {
      if (std::fabs(P[i].cpntA[2] - z) < std::fabs(P[best].cpntA[2] - z)) best = i;
    }
    const double dz = std::fabs(P[best].cpntA[2] - z);
    std::memcpy(pnt, P[best].cpntA, 3 * sizeof(double));
    double d[3];
    cMinusT(P[best], d);
    unitOrZero(d, vec);
    return dz > t.ztol ? 1 : 0;
  }
  return interp(P, a, b, along, pnt, vec, t, turned);
}

}  // namespace

int NScmnCreTchLn(int dir, NSscnfScnLin* line, double* pnt, double* vec) {
  BDG_TRACE(BDG_ID_NScmnCreTchLn, "NScmnCreTchLn");
  bool turned = false;
  return touchLine(dir, line, pnt, vec, bdg_trc.snapping(), &turned);
}

int cmnCreTchLnTurn(int dir, NSscnfScnLin* line, double* pnt, double* vec, bool* turned) {
  BDG_TRACE(BDG_ID_NScmnCreTchLn, "NScmnCreTchLn");
  return touchLine(dir, line, pnt, vec, bdg_trc.snapping(), turned);
}

int NScmnCreTchMs(NSscnfScnLin** lines, const double* param, const double* pnt, double* vec) {
  bool turned = false;
  return cmnCreTchMsTurn(lines, param, pnt, vec, &turned);
}

int cmnCreTchMsTurn(NSscnfScnLin** lines, const double* param, const double* pnt, double* vec,
                    bool* turnedP) {
  BDG_TRACE(BDG_ID_NScmnCreTchMs, "NScmnCreTchMs");
  const bool snap = bdg_trc.snapping();
  *turnedP = false;
  const Tols t = runTols();
  bool here[4];
  double pos[4] = {0, 0, 0, 0};
  for (int k = 0; k < 4; ++k) {
    here[k] = present(lines[k]);
    if (here[k]) pos[k] = lines[k]->plyA[0].PNTP[0].cpntA[k < 2 ? 1 : 0];
  }
  for (int p = 0; p < 4; p += 2) {
    if (here[p] && here[p + 1] && !(pos[p + 1] > pos[p])) {
      std::printf("[%s]入力Scan折れ線データ不正\n", "NScmnCreTchMs");
      return -1;
    }
  }
  bool ok[4] = {false, false, false, false};
  bool turned[4] = {false, false, false, false};
  double N[4][3] = {};
  double probe[4][3];
  for (int k = 0; k < 4; ++k) {
    std::memcpy(probe[k], pnt, sizeof probe[k]);
    if (!here[k]) continue;
    probe[k][k < 2 ? 1 : 0] = pos[k];
    const int rc = touchLine(k / 2, lines[k], probe[k], N[k], snap, &turned[k]);
    ok[k] = rc == 0 || rc == 1;
    if (snap) BdgSnpLinF("line %d: %d probe %f %f %f", k, rc, probe[k][0], probe[k][1], probe[k][2]);
  }
  // Spans of the probes around the point: y-z plane for the x pair, x-z
  // plane for the y pair.
  const double L0 = std::hypot(probe[0][1] - pnt[1], probe[0][2] - pnt[2]) +
                    std::hypot(probe[1][1] - pnt[1], probe[1][2] - pnt[2]);
  const double L1 = std::hypot(probe[2][0] - pnt[0], probe[2][2] - pnt[2]) +
                    std::hypot(probe[3][0] - pnt[0], probe[3][2] - pnt[2]);
  const bool xOk = ok[0] && ok[1];
  const bool yOk = ok[2] && ok[3];
  bool useX = true, useY = true;
  if (xOk == yOk) {
    if (L1 > 5 * L0) {
      useY = false;
    } else if (L0 > 5 * L1) {
      useX = false;
    }
  } else if (xOk) {
    useY = false;
  } else {
    useX = false;
  }
  // Direction of pair p (lines p, p + 1) with weight w; false for none.
  auto pairDir = [&](int p, double w, double* d) {
    if (ok[p] && ok[p + 1]) {
      double s[3];
      for (int k = 0; k < 3; ++k) s[k] = (1 - w) * N[p][k] + w * N[p + 1][k];
      if (zqLen3(s) < t.tol2) {
        std::memcpy(d, N[p], sizeof s);
      } else {
        unitOrZero(s, d);
      }
      return true;
    }
    if (ok[p] || ok[p + 1]) {
      std::memcpy(d, N[ok[p] ? p : p + 1], 3 * sizeof(double));
      return true;
    }
    return false;
  };
  // A pair whose direction leans on a line blended across a turn of the
  // contact direction.
  auto pairTurned = [&](int p, double w) {
    if (ok[p] && ok[p + 1]) return (turned[p] && w < 1.0) || (turned[p + 1] && w > 0.0);
    return ok[p] ? turned[p] : ok[p + 1] && turned[p + 1];
  };
  double dx[3], dy[3];
  bool hx = useX && pairDir(0, param[0], dx);
  bool hy = useY && pairDir(2, param[1], dy);
  // Where both pairs give a direction and only one of them was blended
  // across such a turn, the other alone decides: the mean would carry half
  // of the blend's error.
  const bool tx = hx && pairTurned(0, param[0]), ty = hy && pairTurned(2, param[1]);
  if (hx && hy) {
    if (tx && !ty) hx = false;
    if (ty && !tx) hy = false;
  }
  *turnedP = (hx && tx) || (hy && ty);
  double r[3];
  if (!hx && !hy) return -2;
  if (hx && hy) {
    double m[3];
    for (int k = 0; k < 3; ++k) m[k] = 0.5 * (dx[k] + dy[k]);
    if (zqLen3(m) < t.tol2) {
      std::memcpy(r, dx, sizeof r);
    } else {
      unitOrZero(m, r);
    }
  } else {
    std::memcpy(r, hx ? dx : dy, sizeof r);
  }
  if (std::fabs(r[0]) < 1e-6 && std::fabs(r[1]) < 1e-6 && std::fabs(r[2]) < 1e-6) {
    std::printf("[%s]ノルマルがゼロでした\n", "NScmnCreTchMs");
    return -3;
  }
  unitOrZero(r, vec);
  return 0;
}
