// Final scan polylines of one cut plane: sorted along the scan line, merged
// into their upper envelope, and with a small tool the walls set aside,
// recorded as vertical cut lines and attached again to the ends they stand
// on, their stretches carrying the ids of the cut lines.
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <utility>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "base/bm.h"
#include "common/nscmn.h"
#include "run/nskvn_run.h"
#include "scan/block_internal.h"
#include "scan/nsscn.h"
#include "scan/region_internal.h"
#include "scan/scan_arrays_internal.h"
#include "store/nsplb.h"

namespace {

constexpr int kTodo = 0, kDone = 1, kWall = 2, kAside = 3;

bool ldmOn() { return NScmnxDbgPth != nullptr && NScmnxDbgPth->dbgLdm != 0; }

// Puts merged points into cur (SPARA/EPARA spanning both, box again).
void repPlyPt(NSscnfScnPlyL* cur, const NSscnfScnPlyL* other, int n, NSplbfPlyLPnt* pts) {
  const double v[4] = {cur->SPARA, cur->EPARA, other->SPARA, other->EPARA};
  double lo = v[0], hi = v[0];
  for (double x : v) {
    lo = x < lo ? x : lo;
    hi = x > hi ? x : hi;
  }
  const bool fwd = cur->EPARA > cur->SPARA;
  cur->SPARA = fwd ? lo : hi;
  cur->EPARA = fwd ? hi : lo;
  if (cur->PNTP != nullptr) BmFreeArea(cur->PNTP);
  cur->PNTP = pts;
  cur->NPNT = n;
  scnBoxOf(cur);
}

// A wall: at least two points, every step and the whole run within halfTol
// along the scan line.
bool chkVtPly(int u, int n, const NSplbfPlyLPnt* p, double halfTol) {
  if (n < 2) return false;
  double lo = p[0].cpntA[u], hi = lo;
  for (int i = 1; i < n; ++i) {
    if (std::fabs(p[i].cpntA[u] - p[i - 1].cpntA[u]) > halfTol) return false;
    lo = std::min(lo, p[i].cpntA[u]);
    hi = std::max(hi, p[i].cpntA[u]);
  }
  return hi - lo <= halfTol;
}

// Attaches the walls to the ends of the joined polylines they stand at.
// 0; -1 no memory for a new point array.
int addVtPly(int u, int numPly, const NSscnfScnPlyL* plyA, std::int32_t* state, double t, int numJ,
             NSscnfScnPlyL* joined) {
  // Of the walls standing at one place the one reaching lowest remains.
  for (int w = 0; w < numPly; ++w) {
    if (state[w] != kWall) continue;
    int ref = w;
    const NSplbfPlyLPnt* W = plyA[w].PNTP;
    double zlow = std::min(W[0].cpntA[2], W[plyA[w].NPNT - 1].cpntA[2]);
    for (int v = 0; v < numPly; ++v) {
      if (v == ref || state[v] != kWall) continue;
      const NSplbfPlyLPnt* V = plyA[v].PNTP;
      if (std::fabs(V[0].cpntA[u] - plyA[ref].PNTP[0].cpntA[u]) > t) continue;
      const double z0 = V[0].cpntA[2], z1 = V[plyA[v].NPNT - 1].cpntA[2];
      if (z0 >= zlow - t && z1 >= zlow - t) {
        state[v] = kAside;
      } else {
        state[ref] = kAside;
        ref = v;
        zlow = z0 < zlow - t ? z0 : z1;
      }
    }
  }
  for (int w = 0; w < numPly; ++w) {
    if (state[w] != kWall) continue;
    const NSscnfScnPlyL& Wl = plyA[w];
    const NSplbfPlyLPnt& F = Wl.PNTP[0];
    const NSplbfPlyLPnt& L = Wl.PNTP[Wl.NPNT - 1];
    for (int j = 0; j < numJ; ++j) {
      NSscnfScnPlyL& P = joined[j];
      if (P.NPNT < 1) continue;
      const bool atStart = std::fabs(F.cpntA[u] - P.PNTP[0].cpntA[u]) <= t;
      const bool atEnd = !atStart && std::fabs(F.cpntA[u] - P.PNTP[P.NPNT - 1].cpntA[u]) <= t;
      if (!atStart && !atEnd) continue;
      const NSplbfPlyLPnt& X = atStart ? P.PNTP[0] : P.PNTP[P.NPNT - 1];
      const double dF = std::fabs(F.cpntA[2] - X.cpntA[2]), dL = std::fabs(L.cpntA[2] - X.cpntA[2]);
      const bool byL = dL <= dF;
      const bool link = (byL ? dL : dF) > t;
      const int n = P.NPNT + Wl.NPNT + (link ? 1 : 0);
      auto* q = static_cast<NSplbfPlyLPnt*>(BmAllocAry(BDG_ID_NSscnMrgPlyVt, n, sizeof(NSplbfPlyLPnt)));
      if (q == nullptr) return -1;
      int m = 0;
      auto wall = [&](bool reversed) {
        for (int i = 0; i < Wl.NPNT; ++i) {
          q[m] = Wl.PNTP[reversed ? Wl.NPNT - 1 - i : i];
          q[m].cpntA[u] = X.cpntA[u];
          ++m;
        }
      };
      auto linkAt = [&](double z) {
        q[m] = X;
        q[m].cpntA[2] = z;
        q[m].tpntA[2] = z;
        ++m;
      };
      auto body = [&]() {
        std::memcpy(q + m, P.PNTP, sizeof(NSplbfPlyLPnt) * static_cast<std::size_t>(P.NPNT));
        m += P.NPNT;
      };
      if (atStart) {
        wall(!byL);
        if (link) linkAt(byL ? L.cpntA[2] : F.cpntA[2]);
        body();
      } else {
        body();
        if (link) linkAt(byL ? L.cpntA[2] : F.cpntA[2]);
        wall(byL);
      }
      repPlyPt(&P, &Wl, m, q);
      break;
    }
  }
  return 0;
}

void freeScn(int n, NSscnfScnPlyL* a) {
  for (int i = 0; i < n; ++i)
    if (a[i].PNTP != nullptr) BmFreeArea(a[i].PNTP);
  if (a != nullptr) BmFreeArea(a);
}

// Gives up the surface records of a topology entry. 0; -17 or -18.
int releaseTop(NSscnfCutTop* e) {
  for (int s = 0; s < e->numSfInf; ++s) {
    NSscnfCutTopSf& sf = e->sfInfA[s];
    if (sf.linA != nullptr && BmFreeArea(sf.linA) != 0) return BdgFailLine("NSscnMrgPlyVt", -17, "Memory Free");
    sf.linA = nullptr;
    sf.numLin = 0;
  }
  if (e->sfInfA != nullptr && BmFreeArea(e->sfInfA) != 0) return BdgFailLine("NSscnMrgPlyVt", -18, "Memory Free");
  e->sfInfA = nullptr;
  e->numSfInf = 0;
  e->maxSfInf = 0;
  return 0;
}

// The scan direction of the plane's polylines: 1 along y (first and last
// points share x), 0 along x; -1 none tells.
int scanDirection(int numPly, const NSscnfScnPlyL* plyA) {
  int scnDir = -1;
  for (int i = 0; i < numPly && scnDir < 0; ++i) {
    const int n = plyA[i].NPNT;
    const NSplbfPlyLPnt* p = plyA[i].PNTP;
    if (n < 1 || p == nullptr) continue;
    const bool cx = std::fabs(p[0].cpntA[0] - p[n - 1].cpntA[0]) < 1e-6;
    const bool cy = std::fabs(p[0].cpntA[1] - p[n - 1].cpntA[1]) < 1e-6;
    if (cx != cy) {
      scnDir = cx ? 1 : 0;
    } else if (n > 2) {
      int nx = 0, ny = 0;
      for (int k = 0; k < 3; ++k) {
        const int a = k * n / 3;
        const int b = std::min(n - 1, (k + 1) * n / 3);
        if (std::fabs(p[a].cpntA[0] - p[b].cpntA[0]) < 1e-6) ++nx;
        if (std::fabs(p[a].cpntA[1] - p[b].cpntA[1]) < 1e-6) ++ny;
      }
      if (nx != ny) scnDir = nx > ny ? 1 : 0;
    }
  }
  return scnDir;
}

// Comb sort of the polylines by their first point's coordinate u.
void sortByFirst(int numPly, NSscnfScnPlyL* plyA, int u) {
  auto firstU = [&](const NSscnfScnPlyL& s) { return s.NPNT > 0 && s.PNTP != nullptr ? s.PNTP[0].cpntA[u] : 0.0; };
  for (int gap = numPly; ;) {
    gap = gap * 10 / 13;
    if (gap == 0) gap = 1;
    if (gap == 9 || gap == 10) gap = 11;
    bool swapped = false;
    for (int i = 0; i + gap < numPly; ++i) {
      if (firstU(plyA[i + gap]) < firstU(plyA[i])) {
        std::swap(plyA[i], plyA[i + gap]);
        swapped = true;
      }
    }
    if (gap <= 1 && !swapped) break;
  }
}

// The walls among the polylines (state kWall) with their end lines in *vt,
// and the plane's topology entry in *topo. 0; -8 memory.
int markWalls(int u, int scnDir, int numPly, const NSscnfScnPlyL* plyA, double halfTol, std::int32_t* state,
              NSscnfVtCtL* vt, int* topo) {
  int sts = 0;
  for (int i = 0; i < numPly; ++i)
    if (chkVtPly(u, plyA[i].NPNT, plyA[i].PNTP, halfTol)) state[i] = kWall;
  int nw = 0;
  for (int i = 0; i < numPly; ++i) nw += state[i] == kWall ? 1 : 0;
  if (nw > 0) {
    vt->vtPntA = static_cast<NSscnfVtCtLin*>(BmAllocAry(BDG_ID_NSscnMrgPlyVt, nw, sizeof(NSscnfVtCtLin)));
    if (vt->vtPntA == nullptr) sts = -8;
    for (int i = 0; i < numPly && sts == 0; ++i) {
      if (state[i] != kWall) continue;
      const NSplbfPlyLPnt* p = plyA[i].PNTP;
      const NSplbfPlyLPnt& l = p[plyA[i].NPNT - 1];
      vt->vtPntA[vt->numVtLin++] = NSscnfVtCtLin{{p[0].cpntA[u], p[0].cpntA[2]}, {l.cpntA[u], l.cpntA[2]}, p[0].figId};
    }
  }
  if (NSscnxCutTopA != nullptr && NSscnxCtPnSet != nullptr && plyA[0].NPNT > 0) {
    const double pos = plyA[0].PNTP[0].cpntA[scnDir == 0 ? 1 : 0];
    for (int e = 0; e < NSscnxNumCutTop; ++e) {
      if (std::fabs(NSscnxCutTopA[e].val - pos) <= NSscnxCtPnSet->pitch * 0.25) {
        *topo = e;
        break;
      }
    }
  }
  return sts;
}

// Merges the polylines still to do into upper envelopes, each a new record
// of *dst. 0 or an allocation's status.
int mergeEnvelopes(int u, int scnDir, int numPly, const NSscnfScnPlyL* plyA, std::int32_t* state,
                   NSscnfScnPlyL** dst, int* dstN) {
  int sts = 0;
  for (int i = 0; i < numPly && sts == 0; ++i) {
    if (state[i] != kTodo) continue;
    NSscnfScnPlyL* cur = nullptr;
    sts = NSscnMemSPlyL(dst, dstN, &cur);
    if (sts != 0) break;
    *cur = plyA[i];
    cur->PNTP = nullptr;
    sts = NSscnMemPLPnt(plyA[i].NPNT, &cur->PNTP);
    if (sts != 0) {
      cur->NPNT = 0;
      break;
    }
    std::memcpy(cur->PNTP, plyA[i].PNTP, sizeof(NSplbfPlyLPnt) * static_cast<std::size_t>(plyA[i].NPNT));
    state[i] = kDone;
    int endno = 0;
    for (bool changed = true; changed;) {
      changed = false;
      for (int j = i + 1; j < numPly; ++j) {
        if (state[j] != kTodo) continue;
        const NSscnfScnPlyL& J = plyA[j];
        if (J.BOX[2 * u] > cur->BOX[2 * u + 1] + 1e-6) continue;
        if (J.BOX[5] >= cur->BOX[4] - 1e-6 || J.BOX[2 * u + 1] >= cur->BOX[2 * u + 1] - 1e-6 ||
            J.BOX[2 * u] <= cur->BOX[2 * u] + 1e-6) {
          int nm = 0;
          NSplbfPlyLPnt* mp = nullptr;
          const int rc = NSplbMrgPlyL2(cur->NPNT, cur->PNTP, J.NPNT, J.PNTP, nullptr, J.BOX, &endno, scnDir, 0, 0, 0,
                                       &nm, &mp);
          if (rc == 0) {
            repPlyPt(cur, &J, nm, mp);
            state[j] = kDone;
            changed = true;
          } else if (rc == 2) {
            state[j] = kDone;
            changed = true;
          } else if (rc < 0 && ldmOn()) {
            std::printf("\n### NSscnMrgPlyVt WARNING : ");
            std::printf("Polyline  Marge Error\n");
            std::printf("%27s", "");
            std::printf("NSplbMgZItfOO() status = %d\n", rc);
            std::printf("        Line1 (%f,%f,%f)\n", cur->PNTP[0].cpntA[0], cur->PNTP[0].cpntA[1], cur->PNTP[0].cpntA[2]);
            std::printf("        Line2 (%f,%f,%f)\n", J.PNTP[0].cpntA[0], J.PNTP[0].cpntA[1], J.PNTP[0].cpntA[2]);
          }
        } else {
          state[j] = kDone;
          changed = true;
        }
      }
    }
  }
  return sts;
}

// The merged envelopes (work, freed here) joined into lines, the walls
// attached, the entity ids carried over into the output; the plane's
// topology entry released. 0; -9 the join; -19 a wall left over; -12
// memory; -13 the ids; else the release's status.
int joinWalls(int u, int numPly, NSscnfScnPlyL* plyA, std::int32_t* state, double TOL, double halfTol,
              NSscnfVtCtL* vt, int topo, int numW, NSscnfScnPlyL* work, int* numOut, NSscnfScnPlyL** outA) {
  int sts = 0;
  int numJ = 0;
  NSscnfScnPlyL* joined = nullptr;
  if (numW > 0 && NSscnConScPly(u, numW, work, NSscnxCtPnSet != nullptr ? NSscnxCtPnSet->pitch : TOL, &numJ,
                                &joined) != 0)
    sts = -9;
  // A wall that cannot be attached is a failure, not a silent loss.
  if (sts == 0 && addVtPly(u, numPly, plyA, state, TOL, numJ, joined) != 0) sts = -19;
  freeScn(numW, work);
  if (sts == 0 && numJ > 0) {
    *outA = static_cast<NSscnfScnPlyL*>(BmAllocAry(BDG_ID_NSscnMrgPlyVt, numJ, sizeof(NSscnfScnPlyL)));
    if (*outA == nullptr) sts = -12;
    for (int j = 0; j < numJ && sts == 0; ++j) {
      NSscnfScnPlyL& o = (*outA)[j];
      o = joined[j];
      o.NPNT = 0;
      o.PNTP = nullptr;
      ++*numOut;
      if (NSscnTraEntId(u, vt, joined[j].NPNT, joined[j].PNTP, halfTol, topo, &o.NPNT, &o.PNTP) != 0) sts = -13;
    }
    // The topology entry serves every polyline of the plane, then goes.
    if (sts == 0 && NSscnxCutTopA != nullptr && topo < NSscnxNumCutTop) sts = releaseTop(&NSscnxCutTopA[topo]);
  }
  freeScn(numJ, joined);
  return sts;
}

}  // namespace

int NSplbMgZChk00(const char* caller, int n, const NSplbfPlyLPnt* pnts) {
  BDG_TRACE(BDG_ID_NSplbMgZChk00, "NSplbMgZChk00");
  (void)n;
  if (pnts != nullptr) return 0;
  if (ldmOn()) {
    if (caller != nullptr)
      std::printf("[%s ERROR] Input Parameter Call from %s\n", "NSplbMgZChk00", caller);
    else
      std::printf("[%s ERROR] Input Parameter\n", "NSplbMgZChk00");
  }
  return -1;
}

int NSscnMrgPlyVt(int numPly, NSscnfScnPlyL* plyA, double radius, const NSkvnfCalCnd* calCnd, int* numOut,
                  NSscnfScnPlyL** outA) {
  BDG_TRACE(BDG_ID_NSscnMrgPlyVt, "NSscnMrgPlyVt");
  *numOut = 0;
  *outA = nullptr;
  if (numPly <= 0) return 0;
  if (plyA == nullptr || calCnd == nullptr) return -3;
  const double TOL = calCnd->tol;
  const bool wallMode = radius < TOL;
  const double halfTol = TOL * 0.5;
  NSscnMemIniPL();
  auto* state = static_cast<std::int32_t*>(BmCAllocAry(BDG_ID_NSscnMrgPlyVt, numPly, sizeof(std::int32_t)));
  if (state == nullptr) return -1;
  int scnDir = scanDirection(numPly, plyA);
  if (scnDir < 0) {
    if (!wallMode) {
      if (ldmOn()) std::printf("\n[%s ERROR] Given Points not X or Y Scan\n", "NSscnMrgPlyVt");
      BmFreeArea(state);
      return -4;
    }
    scnDir = 0;
  }
  const int u = scnDir == 0 ? 0 : 1;
  sortByFirst(numPly, plyA, u);
  // Walls and the plane's topology entry.
  NSscnfVtCtL vt{0, nullptr};
  int topo = 0;
  int sts = 0;
  if (wallMode) sts = markWalls(u, scnDir, numPly, plyA, halfTol, state, &vt, &topo);
  // Merge into upper envelopes.
  int numW = 0;
  NSscnfScnPlyL* work = nullptr;
  NSscnfScnPlyL** dst = wallMode ? &work : outA;
  int* dstN = wallMode ? &numW : numOut;
  if (sts == 0) sts = mergeEnvelopes(u, scnDir, numPly, plyA, state, dst, dstN);
  if (wallMode && sts == 0) {
    sts = joinWalls(u, numPly, plyA, state, TOL, halfTol, &vt, topo, numW, work, numOut, outA);
    work = nullptr;
  }
  if (work != nullptr) freeScn(numW, work);
  if (vt.vtPntA != nullptr) BmFreeArea(vt.vtPntA);
  BmFreeArea(state);
  for (int i = 0; i < *numOut; ++i) {
    NSscnfScnPlyL& o = (*outA)[i];
    if (o.PNTP != nullptr) NSplbDlpPlyL2(&o.NPNT, o.PNTP, 1e-6);
    NSplbMgZChk00("NSscnMrgPlyVt", o.NPNT, o.PNTP);
  }
  return sts;
}
