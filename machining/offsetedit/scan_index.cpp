// Scan indexes: a point on a scan line addressed by its polyline (lno) and a
// segment parameter (seg). Index to point and back, by the running
// coordinate or by the nearest foot in space, and the nearest point of a
// scan line to a point in space.
#include <cmath>
#include <cstdio>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "base/bm.h"
#include "kernel/base/zgeom.h"
#include "machining/offset/nskvn_ofs.h"
#include "machining/offsetedit/nskvn_oae.h"
#include "machining/offsetedit/scan_line_internal.h"
#include "run/nskvn_run.h"
#include "scan/nsscn.h"
#include "store/nsplb.h"

namespace oae {

bool PlyIoOn() {
  const NSkvnfSlvPrm* s = NSkvnxPrmSet.slvPrmSP;
  return s != nullptr && s->plyIo == 1;
}

int FetchLine(NSscnfScnLin* lin, bool all) {
  int first = 0;
  for (int j = 0; j < lin->numPly; ++j) {
    NSscnfScnPlyL* ply = &lin->plyA[j];
    if (ply->NPNT <= 0 || ply->PNTP != nullptr) continue;
    const int st = NSplbIofPlGtA(ply);
    if (st == 0) continue;
    if (!all) return st;
    if (first == 0) first = st;
  }
  return first;
}

int ReleaseLine(NSscnfScnLin* lin) {
  if (lin == nullptr || !PlyIoOn()) return 0;
  for (int j = 0; j < lin->numPly; ++j) {
    NSscnfScnPlyL* ply = &lin->plyA[j];
    if (ply->PNTP == nullptr) continue;
    if (BmFreeArea(ply->PNTP) != 0) return -1;
    ply->PNTP = nullptr;
  }
  return 0;
}

bool CopyScanPoint(NSscnfScnLin* lin, int lno, double seg, NSplbfPlyLPnt* out) {
  if (lin == nullptr || lno < 0 || lno >= lin->numPly) return false;
  NSscnfScnPlyL* ply = &lin->plyA[lno];
  const auto k = static_cast<int>(std::lround(seg));
  if (k < 0 || k >= ply->NPNT) return false;
  const bool fetched = ply->PNTP == nullptr;
  if (fetched && NSplbIofPlGtA(ply) != 0) return false;
  *out = ply->PNTP[k];
  if (fetched) {
    BmFreeArea(ply->PNTP);
    ply->PNTP = nullptr;
  }
  return true;
}

bool GridOf(int dir, Grid* g) {
  const NSscnfCtPnSet* s = NSscnxCtPnSet;
  if (s == nullptr || NSkvnxScnSetA[dir] == nullptr) return false;
  g->c = dir == 0 ? 1 : 0;
  g->base = s->basPosA[g->c];
  g->pitch = s->pitch;
  g->num = s->numCtPlA[dir];
  return true;
}

NSscnfScnLin* ScanLine(int dir, int k) {
  const NSscnfScnSet* set = NSkvnxScnSetA[dir];
  if (set == nullptr || k < 0 || k >= set->numScnLin) return nullptr;
  return &set->scnLinA[k];
}


bool Replaces(const CandSlot& s, double d1, double d2, bool equalD2) {
  if (!s.set) return true;
  if (d1 < s.d1 - 0.01) return true;
  if (std::fabs(d1 - s.d1) < 0.01 && d2 < s.d2) return true;
  return equalD2 && d2 == s.d2 && d1 < s.d1;
}

double ChooseSlot(const CandSlot* slot, int pick, int last, bool equalD2) {
  if (pick >= 0 && slot[pick].set) return slot[pick].no;
  CandSlot best;
  best.set = true;
  double chosen = -1.0;
  for (int k = 1; k <= last; ++k) {
    if (slot[k].set && Replaces(best, slot[k].d1, slot[k].d2, equalD2)) {
      best = slot[k];
      chosen = slot[k].no;
    }
  }
  return chosen;
}

double SegDist(const double* a, const double* b, const double* p, double tol) {
  double d = 0.0, f[3], t = 0.0;
  if (NSkvnNptLinpt(a, b, p, tol, &d, f, &t) >= 0) return d;
  return zqDist3(p, a);
}

std::uint8_t PointClass(const NSscnfScnPlyL* ply, int i) {
  const NSplbfPlyLPnt& q = ply->PNTP[i];
  if (q.ccvflg == 1) return 4;
  if (q.movtyp == 1 || q.movtyp == 2) return 3;
  if (q.movtyp == 3) return 5;
  if (i > 0 && zqDist2(3, ply->PNTP[i - 1].cpntA, q.cpntA) < 1e-8) return 2;
  if (i < ply->NPNT - 1 && zqDist2(3, ply->PNTP[i + 1].cpntA, q.cpntA) < 1e-8) return 2;
  return 1;
}

std::uint8_t SegmentClass(const NSscnfScnPlyL* ply, int i, int r) {
  const NSplbfPlyLPnt& a = ply->PNTP[i];
  const NSplbfPlyLPnt& b = ply->PNTP[i + 1];
  std::uint8_t f2 = 0;
  if (a.movtyp > 3 || b.movtyp > 3) f2 = 7;
  const NSkvnfCalCnd* cal = NSkvnxPrmSet.calCndSP;
  const double vt = cal != nullptr && cal->plyTolSP != nullptr ? cal->plyTolSP->verttol : 1.0e-5;
  const double ext = b.cpntA[r] - a.cpntA[r];
  const double dz = b.cpntA[2] - a.cpntA[2];
  if (ext < vt || (dz > 1e-6 && ext / dz < vt)) f2 = 3;
  return f2;
}

void IndexPoint(const NSscnfScnPlyL* ply, double seg, int r, double* pos, std::uint8_t* f1,
                std::uint8_t* f2, NSplbfPlyLPnt** scnPnt) {
  const int i = static_cast<int>(seg);
  const double t = seg - i;
  if (std::fabs(t) < 1e-6) {
    NSplbfPlyLPnt* q = &ply->PNTP[i];
    if (f1 != nullptr) *f1 = PointClass(ply, i);
    if (f2 != nullptr) *f2 = q->movtyp;
    for (int k = 0; k < 3; ++k) pos[k] = q->cpntA[k];
    if (scnPnt != nullptr) *scnPnt = q;
    return;
  }
  const double* a = ply->PNTP[i].cpntA;
  const double* b = ply->PNTP[i + 1].cpntA;
  if (f1 != nullptr) *f1 = 0;
  if (f2 != nullptr) *f2 = SegmentClass(ply, i, r);
  for (int k = 0; k < 3; ++k) pos[k] = a[k] + t * (b[k] - a[k]);
  if (scnPnt != nullptr) *scnPnt = nullptr;
}

}  // namespace oae

namespace {

using oae::RunAxis;

double BoxMin(const NSscnfScnPlyL& p, int r) { return p.BOX[2 * r]; }
double BoxMax(const NSscnfScnPlyL& p, int r) { return p.BOX[2 * r + 1]; }

// The polyline of the line that point-to-index works on for running
// coordinate p.
int ChoosePly(const NSscnfScnLin* lin, double p, int r) {
  const int n = lin->numPly;
  if (n == 1) return 0;
  int kept = -1;
  for (int j = 0; j < n; ++j) {
    const NSscnfScnPlyL& q = lin->plyA[j];
    if ((BoxMin(q, r) <= p && p <= BoxMax(q, r)) || (j == 0 && BoxMin(q, r) > p) ||
        (j == n - 1 && BoxMax(q, r) < p))
      kept = j;
  }
  if (kept >= 0) return kept;
  for (int j = 1; j < n; ++j) {
    if (BoxMin(lin->plyA[j], r) <= p) continue;
    const double dj = std::fabs(BoxMin(lin->plyA[j], r) - p);
    const double dp = std::fabs(BoxMax(lin->plyA[j - 1], r) - p);
    return dp < dj ? j - 1 : j;
  }
  return n - 1;
}

// Key 1: the point of (lno, seg). 0 or -3.
int IndexToPoint(const NSscnfScnLin* lin, const int* lno, const double* seg, double* pos,
                 std::uint8_t* f1, std::uint8_t* f2, NSplbfPlyLPnt** scnPnt) {
  if (static_cast<unsigned>(*lno) >= static_cast<unsigned>(lin->numPly)) return -3;
  const NSscnfScnPlyL* ply = &lin->plyA[*lno];
  if (!(*seg >= 0.0) || *seg > ply->NPNT - 1 || ply->PNTP == nullptr) return -3;
  oae::IndexPoint(ply, *seg, RunAxis(lin), pos, f1, f2, scnPnt);
  return 0;
}

// Key 0 by the running coordinate on the chosen polyline (steps after the
// clamping): the foot, walked down a vertical run to the given z.
void FootByRun(const NSscnfScnPlyL* ply, int r, double* seg, double* pos) {
  const int n = ply->NPNT;
  const double p = pos[r];
  const double z = pos[2];
  const NSplbfPlyLPnt* P = ply->PNTP;
  int i = 0;
  while (i < n && !(p < P[i].cpntA[r])) ++i;
  double foot[3];
  int J = 0;
  double t = 0.0;
  if (i == n || i == 0) {
    J = i == n ? n - 1 : 0;
    for (int k = 0; k < 3; ++k) foot[k] = P[J].cpntA[k];
    *seg = J;
  } else {
    J = i - 1;
    double d[3];
    for (int k = 0; k < 3; ++k) d[k] = P[i].cpntA[k] - P[J].cpntA[k];
    t = d[r] >= 1e-6 ? (p - P[J].cpntA[r]) / d[r] : 1.0;
    for (int k = 0; k < 3; ++k) foot[k] = P[J].cpntA[k] + t * d[k];
    *seg = J + t;
  }
  if (std::fabs(t) < 1e-6 && J > 0 && P[J - 1].cpntA[r] == foot[r]) {
    for (int k = J - 1; k > 0 && P[k].cpntA[r] == foot[r]; --k) {
      if (P[k].cpntA[2] == foot[2]) continue;
      const double s = (z - P[k].cpntA[2]) / (P[k + 1].cpntA[2] - P[k].cpntA[2]);
      if (s > 1.0) break;
      if (s < 0.0) {
        for (int c = 0; c < 3; ++c) foot[c] = P[k].cpntA[c];
        *seg = k;
        continue;
      }
      for (int c = 0; c < 3; ++c) foot[c] = P[k].cpntA[c] + s * (P[k + 1].cpntA[c] - P[k].cpntA[c]);
      *seg = k + s;
      break;
    }
  }
  for (int k = 0; k < 3; ++k) pos[k] = foot[k];
}

bool Near5(const double* a, const double* b) {
  return std::fabs(a[0] - b[0]) < 1e-5 && std::fabs(a[1] - b[1]) < 1e-5 &&
         std::fabs(a[2] - b[2]) < 1e-5;
}

// Key 0 by the nearest foot in space within a window of 5 TOLERANCE along
// the line; the segment or point the index lies on in *b.
void FootByNear(const NSscnfScnPlyL* ply, int r, double* seg, double* pos, int* b) {
  const int m = ply->NPNT;
  const double p = pos[r];
  const double T = NSkvnxPrmSet.calCndSP != nullptr ? NSkvnxPrmSet.calCndSP->tol : 0.01;
  const NSplbfPlyLPnt* P = ply->PNTP;
  int s0 = 0;
  for (int k = 1; k <= m - 1; ++k) {
    if (P[k].cpntA[r] > p - 5 * T) {
      s0 = k - 1;
      break;
    }
  }
  int s1 = m - 2;
  for (int k = s0 + 1; k <= m - 2; ++k) {
    if (P[k].cpntA[r] > p + 5 * T) {
      s1 = k - 1;
      break;
    }
  }
  *seg = s0;
  double foot[3] = {P[s0].cpntA[0], P[s0].cpntA[1], P[s0].cpntA[2]};
  *b = s0;
  double best = 1.0e9;
  for (int k = s0; k <= s1; ++k) {
    double d = 0.0, f[3], t = 0.0;
    if (NSkvnNptLinpt(P[k].cpntA, P[k + 1].cpntA, pos, 1e-5, &d, f, &t) < 0) continue;
    if (d < best) {
      best = d;
      *seg = k + t;
      for (int c = 0; c < 3; ++c) foot[c] = f[c];
      *b = k;
      if (d < T * 1e-6) break;
    }
  }
  if (*b < m - 2 && Near5(P[*b + 1].cpntA, foot)) {
    int i = *b + 1;
    while (i < m - 2 && Near5(P[i].cpntA, P[i + 1].cpntA)) ++i;
    const int on = Near5(foot, P[i].cpntA) ? i : *b + 1;
    *seg = on;
    for (int c = 0; c < 3; ++c) pos[c] = P[on].cpntA[c];
    *b = on;
    return;
  }
  for (int c = 0; c < 3; ++c) pos[c] = foot[c];
}

// The common body of the two index services; nearest selects the foot in
// space for key 0.
int ScnPtBody(const char* name, bool nearest, NSscnfScnLin* lin, int key, int* lno, double* seg,
              double* pos, std::uint8_t* f1, std::uint8_t* f2, NSplbfPlyLPnt** scnPnt) {
  if (lin == nullptr) return -2;
  if (key != 0 && key != 1) return -4;
  int st = 0;
  const int fetch = oae::FetchLine(lin);
  if (fetch != 0) {
    st = -5;
    if (nearest)
      std::printf("### %s ERROR(%d): NSplbIofPlGtA : status = %d\n", name, st, fetch);
    else
      std::printf("### %s ERROR(%d): NSplbIofPlGtA : key=%d\n", name, st, key);
  } else if (key == 1) {
    st = IndexToPoint(lin, lno, seg, pos, f1, f2, scnPnt);
  } else {
    const int r = RunAxis(lin);
    const int fx = oae::FixAxis(lin);
    const double p = pos[r];
    if (lin->numPly <= 0 || lin->plyA == nullptr) {
      st = -2;
    } else if (std::fabs(lin->nrmA[fx] * lin->dist - pos[fx]) > 1e-6) {
      st = -1;
    } else {
      const int j = ChoosePly(lin, p, r);
      const NSscnfScnPlyL* ply = &lin->plyA[j];
      const double margin = nearest ? 1e-6 : 0.0;
      if (ply->NPNT < (nearest ? 2 : 1) || ply->PNTP == nullptr) {
        st = -2;
      } else if (BoxMin(*ply, r) - p > margin) {
        *lno = j;
        *seg = 0.0;
        for (int k = 0; k < 3; ++k) pos[k] = ply->PNTP[0].cpntA[k];
        st = 1;
      } else if (p - BoxMax(*ply, r) > margin) {
        *lno = j;
        *seg = ply->NPNT - 1;
        for (int k = 0; k < 3; ++k) pos[k] = ply->PNTP[ply->NPNT - 1].cpntA[k];
        st = 1;
      } else if (nearest) {
        *lno = j;
        int b = 0;
        FootByNear(ply, r, seg, pos, &b);
        double at[3];
        if (std::fabs(*seg - b) < 1e-6) {
          oae::IndexPoint(ply, b, r, at, f1, f2, scnPnt);
        } else {
          if (f1 != nullptr) *f1 = 0;
          if (f2 != nullptr) *f2 = oae::SegmentClass(ply, b, r);
          if (scnPnt != nullptr) *scnPnt = nullptr;
        }
      } else {
        *lno = j;
        FootByRun(ply, r, seg, pos);
        double at[3];
        oae::IndexPoint(ply, *seg, r, at, f1, f2, scnPnt);
      }
    }
  }
  if (oae::ReleaseLine(lin) != 0) st = -6;
  if (st == -5 || st == -6) BdgErrSts(st);
  return st;
}

}  // namespace

int NSkvnGetScnPt(NSscnfScnLin* scnLin, int key, int* lno, double* seg, double* pos,
                  std::uint8_t* F1, std::uint8_t* F2, NSplbfPlyLPnt** scnPnt) {
  BDG_TRACE(BDG_ID_NSkvnGetScnPt, "NSkvnGetScnPt");
  return ScnPtBody("NSkvnGetScnPt", false, scnLin, key, lno, seg, pos, F1, F2, scnPnt);
}

int NSkvnGetScnP0(NSscnfScnLin* scnLin, int key, int* lno, double* seg, double* pos,
                  std::uint8_t* F1, std::uint8_t* F2, NSplbfPlyLPnt** scnPnt) {
  BDG_TRACE(BDG_ID_NSkvnGetScnP0, "NSkvnGetScnP0");
  return ScnPtBody("NSkvnGetScnP0", true, scnLin, key, lno, seg, pos, F1, F2, scnPnt);
}

int NSkvnCalScnPt(NSscnfScnLin* scnLin, int mode, int flag, double tol, const double* pnt, int* lno,
                  double* par, double* pos, double* mindist) {
  BDG_TRACE(BDG_ID_NSkvnCalScnPt, "NSkvnCalScnPt");
  *lno = 0;
  *par = 0.0;
  pos[0] = pos[1] = pos[2] = 0.0;
  *mindist = 1.0e9;
  if (scnLin == nullptr) return BdgFail(-1);
  if (scnLin->numPly <= 0) return 2;
  int st = 1;
  if (oae::FetchLine(scnLin, true) != 0) st = -2;
  if (st != -2) {
    const int r = RunAxis(scnLin);
    const int limit = flag != 0 ? 3 : 16;
    const NSkvnfCalCnd* cal = NSkvnxPrmSet.calCndSP;
    const double far = 10.0 * (cal != nullptr ? cal->dist : 0.01);
    double B3 = 1.0e9, Bxy = 1.0e9;
    bool any = false;
    for (int j = 0; j < scnLin->numPly; ++j) {
      const NSscnfScnPlyL* ply = &scnLin->plyA[j];
      const int n = ply->NPNT;
      const NSplbfPlyLPnt* P = ply->PNTP;
      if (P == nullptr || n < 2) continue;
      int s = n - 1;
      if (n - 1 <= 1) {
        s = 1;
      } else {
        for (int k = 1; k <= n - 2; ++k) {
          if (P[k].cpntA[r] > pnt[r]) {
            s = k;
            break;
          }
        }
      }
      // Segments s .. n - 2, then s - 1 down to 0.
      for (int step = 0; step < n - 1; ++step) {
        const int k = s + step <= n - 2 ? s + step : s - 1 - (step - (n - 1 - s));
        if (k < 0) break;
        if (P[k].movtyp > limit || P[k + 1].movtyp > limit) continue;
        const double* a = P[k].cpntA;
        const double* b = P[k + 1].cpntA;
        const double d[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
        const double L = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
        double foot[3] = {a[0], a[1], a[2]};
        double t = 0.0;
        if (L > 0.0) {
          const double u =
              (d[0] * (pnt[0] - a[0]) + d[1] * (pnt[1] - a[1]) + d[2] * (pnt[2] - a[2])) / L;
          if (u >= 0.0) {
            if (u > L) {
              t = 1.0;
              for (int c = 0; c < 3; ++c) foot[c] = b[c];
            } else {
              t = u / L;
              for (int c = 0; c < 3; ++c) foot[c] = a[c] + t * d[c];
            }
          }
        }
        const double dx = pnt[0] - foot[0], dy = pnt[1] - foot[1], dz = pnt[2] - foot[2];
        const double Dxy = std::sqrt(dx * dx + dy * dy);
        const double D3 = std::sqrt(dx * dx + dy * dy + dz * dz);
        bool take = false;
        if (!any) {
          take = true;
        } else if (B3 - tol > D3) {
          take = !(mode == 2 && D3 > far && Dxy > far && Dxy > Bxy);
        } else {
          take = mode == 2 && B3 > far && Dxy < Bxy;
        }
        any = true;
        if (!take) continue;
        *lno = j;
        *par = k + t;
        for (int c = 0; c < 3; ++c) pos[c] = foot[c];
        B3 = D3;
        Bxy = Dxy;
        *mindist = D3;
        st = 0;
      }
    }
  }
  if (oae::ReleaseLine(scnLin) != 0) st = -3;
  if (st < 0) BdgErrSts(st);
  return st;
}
