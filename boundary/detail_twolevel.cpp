// Projection of connecting lines in branch blocks whose ends lie on two
// levels: each upper end is dropped down the model with the tool along
// three close rays towards the lower ends, the lower ends are joined to the
// foot of these lines, and the lines are checked against fillets and edges
// before they are registered.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "base/bm.h"
#include "base/bm_array.h"
#include "boundary/detail_internal.h"
#include "boundary/nsbnd.h"
#include "boundary/trace_internal.h"
#include "common/nscmn.h"
#include "entity/nsatr.h"
#include "kernel/base/zgeom.h"
#include "projection/nsprj.h"
#include "run/nskvn_run.h"
#include "store/nsplb.h"

namespace {

// A line of points, in an area of the projection's own.
struct Pts : BmArray<NSplbfPlyLPnt> {
  Pts() : BmArray(BDG_ID_NSbndCrDPrjLn) {}
};

using bnddtl::EndOf;

// A memory-manager copy of a point array; null on memory.
NSplbfPlyLPnt* Area(const Pts& p) {
  auto* a = static_cast<NSplbfPlyLPnt*>(
      BmAllocAry(BDG_ID_NSbndCrDPrjLn, p.size(), sizeof(NSplbfPlyLPnt)));
  if (a != nullptr) std::memcpy(a, p.data(), p.size() * sizeof(NSplbfPlyLPnt));
  return a;
}

// Registers a line of points (both sides given) as a connecting trace line
// whose first point has number pno.
bool Register(const NSbndfCtx* ctx, NSbndfCrDLst* list, int pno, const Pts& rgt, const Pts& lft) {
  NSplbfPlyLPnt* r = Area(rgt);
  NSplbfPlyLPnt* l = r != nullptr ? Area(lft) : nullptr;
  if (l == nullptr) {
    if (r != nullptr) BmFreeArea(r);
    return false;
  }
  BmArray<int> pnos(BDG_ID_NSbndCrDPrjLn), idx(BDG_ID_NSbndCrDPrjLn);
  if (!pnos.Assign(rgt.size(), -1) || !idx.Assign(rgt.size(), 0)) {
    BmFreeArea(r);
    BmFreeArea(l);
    return false;
  }
  pnos[0] = pno;
  for (std::int64_t i = 0; i < idx.size(); ++i) idx[i] = static_cast<int>(i);
  int st = 0;
  NSbndCrDMkTr2(ctx, list, static_cast<int>(rgt.size()), pnos.data(), idx.data(), r, l, &st);
  return st == 0;
}

// The per-block values of the projection.
struct Block {
  NSkvnfCalCnd* cal;       // unscaled conditions
  NSkvnfCalCnd work;       // DISTANCE and TOLERANCE at a tenth
  NScmnfTarShp* tarShp;
  double R, w;
  double Mm[3], M[3];
  bool meet = false;
  int prjSt = 0;           // the failing projection's status
};

// Projects points at once under the working conditions. False on failure.
bool Drop(Block& b, Pts& p) {
  const int st = NSprjPlyLPnt(b.tarShp, &b.work, 0, static_cast<int>(p.size()), p.data());
  if (st != 0) {
    std::printf("<< NSbndCrDPrjLn >> NSprjPlyLPnt Error : status = %d\n", st);
    b.prjSt = st;
    return false;
  }
  return true;
}

// The samples of the three close rays from the end's tool centre along
// (dx, dy), k = 1 .. *nP steps each (ray r of step k at 3 (k - 1) + r),
// dropped onto the model. False on memory or a failed drop.
bool Samples(Block& b, const NSbndfCrDLinEnd& e, double dx, double dy, Pts* smp, int* nP) {
  const double dl = std::hypot(dx, dy);
  dx /= dl;
  dy /= dl;
  const double c2 = std::cos(2.0 * kZPi / 180.0), s2 = std::sin(2.0 * kZPi / 180.0);
  const double dir[3][2] = {{dx, dy}, {c2 * dx - s2 * dy, s2 * dx + c2 * dy},
                            {c2 * dx + s2 * dy, -s2 * dx + c2 * dy}};
  const double* C = e.C;
  const double L2 = std::hypot(b.M[0] - C[0], b.M[1] - C[1]);
  const double L3 = zqDist3(C, b.M);
  int n = std::max(2, static_cast<int>(std::floor(L3 / b.w)) + 1);
  const double length = L2 + b.w;
  if (length / n > 0.1) n = std::max(2, static_cast<int>(std::floor(10.0 * length)) + 1);
  const double step = length / n;
  *nP = n;
  if (!smp->Assign(3 * static_cast<std::int64_t>(n), NSplbfPlyLPnt{})) return false;
  for (int k = 1; k <= n; ++k) {
    for (int r = 0; r < 3; ++r) {
      NSplbfPlyLPnt& p = (*smp)[3 * (k - 1) + r];
      p = e.A;
      p.cpntA[0] = C[0] + k * step * dir[r][0];
      p.cpntA[1] = C[1] + k * step * dir[r][1];
      p.cpntA[2] = -DBL_MAX;
      p.xyA[0] = p.cpntA[0];
      p.xyA[1] = p.cpntA[1];
    }
  }
  return Drop(b, *smp);
}

// The ray to follow (-1 none) and the last step of it to take (*uptoP);
// *earlyP when a ray left the model before the last step. Among the rays
// that reach M's level the one coming closest to M, else the one going
// lowest.
int ChooseRay(const Block& b, Pts& smp, int n, bool* earlyP, int* uptoP) {
  auto S = [&](int k, int r) -> NSplbfPlyLPnt& { return smp[3 * (k - 1) + r]; };
  auto touched = [&](int k, int r) { return S(k, r).zchgflg == 1; };
  // Level search while all three rays touch.
  int rec[3] = {0, 0, 0};
  int stop = n + 1;
  for (int k = 1; k <= n; ++k) {
    if (!(touched(k, 0) && touched(k, 1) && touched(k, 2))) {
      stop = k;
      break;
    }
    for (int r = 0; r < 3; ++r) {
      if (std::fabs(S(k, r).cpntA[2] - b.M[2]) <= 0.5 * b.w) rec[r] = k;
    }
  }
  const bool early = stop <= n;
  *earlyP = early;
  const bool anyLevel = rec[0] > 1 || rec[1] > 1 || rec[2] > 1;
  int ray = -1, upto = 0;
  if (anyLevel) {
    const int last = early ? stop : n;
    double best = DBL_MAX;
    for (int r = 0; r < 3; ++r) {
      if (rec[r] <= 1) continue;
      for (int k = 1; k <= last; ++k) {
        if (!touched(k, r)) continue;
        const double d = zqDist3(S(k, r).cpntA, b.M);
        if (d < best) {
          best = d;
          ray = r;
        }
      }
    }
    upto = last;
  } else if (early) {
    double lowest = DBL_MAX;
    for (int r = 0; r < 3; ++r) {
      int k = 1, lowK = 0;
      double low = DBL_MAX;
      for (; k <= n && touched(k, r); ++k) {
        if (S(k, r).cpntA[2] < low) {
          low = S(k, r).cpntA[2];
          lowK = k;
        }
      }
      const int rs = k <= n ? k : lowK;
      if (rs > 1 && low < lowest) {
        lowest = low;
        ray = r;
        upto = rs;
      }
    }
  }
  *uptoP = upto;
  return ray;
}

// Refinement of the line's last point between it and the one before, by
// halving towards M's level. False on memory or a failed drop.
bool Refine(Block& b, Pts& line) {
  NSplbfPlyLPnt P = line.back(), Q = line[line.size() - 2], res = P;
  const double lim = zqDist2(3, P.cpntA, b.M);
  for (int it = 0; it < 8 && zqDist3(P.cpntA, Q.cpntA) >= b.cal->dist; ++it) {
    Pts mid;
    if (!mid.Assign(1, P)) return false;
    mid[0].cpntA[0] = mid[0].xyA[0] = 0.5 * (P.cpntA[0] + Q.cpntA[0]);
    mid[0].cpntA[1] = mid[0].xyA[1] = 0.5 * (P.cpntA[1] + Q.cpntA[1]);
    mid[0].cpntA[2] = -DBL_MAX;
    if (!Drop(b, mid)) return false;
    const double score = std::fabs(b.M[2] - mid[0].cpntA[2]) + zqDist2(3, mid[0].cpntA, b.M);
    if (score < lim) {
      P = mid[0];
      res = P;
    } else {
      Q = mid[0];
    }
  }
  line.back() = res;
  return true;
}

// The projected line of one upper end along direction (dx, dy); empty when
// no ray serves. *ok false on a failed projection.
Pts Project(Block& b, const NSbndfCrDLinEnd& e, double dx, double dy, bool* ok, bool* chosen) {
  *ok = true;
  *chosen = false;
  Pts line;
  const double* C = e.C;
  Pts smp;
  int n = 0;
  if (!Samples(b, e, dx, dy, &smp, &n)) {
    *ok = false;  // no memory for the samples, or the drop failed
    return line;
  }
  bool early = false;
  int upto = 0;
  const int ray = ChooseRay(b, smp, n, &early, &upto);
  if (ray < 0) return line;
  *chosen = true;
  auto S = [&](int k, int r) -> NSplbfPlyLPnt& { return smp[3 * (k - 1) + r]; };
  // A line that cannot grow fails like a failed drop.
  auto grow = [&](const NSplbfPlyLPnt& q) {
    if (line.Push(q)) return true;
    *ok = false;
    line.Clear();
    return false;
  };
  if (!grow(e.A)) return line;
  for (int k = 1; k <= upto; ++k) {
    NSplbfPlyLPnt p = S(k, ray);
    if (early && k == upto) {
      p.cpntA[2] = b.M[2];
      p.tpntA[0] = p.cpntA[0];
      p.tpntA[1] = p.cpntA[1];
      p.tpntA[2] = b.M[2] - b.R;
      if (!grow(p)) return line;
      break;
    }
    if (S(k, ray).zchgflg == 1 && p.cpntA[2] < C[2] && !grow(p)) return line;
  }
  if (!early && line.size() > 1) {
    std::int64_t near = 1;
    for (std::int64_t i = 2; i < line.size(); ++i) {
      if (zqDist3(line[i].cpntA, b.M) < zqDist3(line[near].cpntA, b.M)) near = i;
    }
    line.Truncate(near + 1);
  }
  if (line.size() < 2) {
    line.Clear();
    return line;
  }
  if (!Refine(b, line)) {
    *ok = false;
    line.Clear();
  }
  return line;
}

// The unit direction in xy out of end i (0 for none).
void OutDir(const NSbndfCrDEnds* ends, int i, double* d) {
  const NSbndfCrDLinEnd& e = EndOf(ends, i);
  const double l = std::hypot(e.dir[0], e.dir[1]);
  d[0] = l > 0.0 ? e.dir[0] / l : 0.0;
  d[1] = l > 0.0 ? e.dir[1] / l : 0.0;
}

// The state the steps of one two-level block share.
struct TwoLevel {
  TwoLevel(const NSbndfCtx* c, NSkvnfCalCnd* cd, NScmnfTarShp* tar, NSbndfCrDEnds* e)
      : ctx(c), cal(cd), ends(e), b{cd, *cd, tar, 0.0, 0.0, {}, {}} {}
  const NSbndfCtx* ctx;
  NSkvnfCalCnd* cal;
  NSbndfCrDEnds* ends;
  Block b;
  double p = 0.0;  // the grid's pitch
  double cos5 = 0.0;
  int up[NSBND_CRD_ENDMAX], lo[NSBND_CRD_ENDMAX], nu = 0, nl = 0;
  // The projected lines, each with the upper end it came from.
  Pts lines[NSBND_CRD_ENDMAX];
  int from[NSBND_CRD_ENDMAX];
  int nlines = 0, nfrom = 0;
  // The lower lines: B side and A side of each lower end.
  Pts loB[NSBND_CRD_ENDMAX], loA[NSBND_CRD_ENDMAX];
  // The model edges crossed below each projected line.
  int edgN[NSBND_CRD_ENDMAX] = {};
  std::int32_t* edgA[NSBND_CRD_ENDMAX] = {};
  void FreeEdges() {
    for (std::int32_t*& a : edgA) {
      if (a != nullptr) BmFreeArea(a);
      a = nullptr;
    }
  }
};

// The target M of the block: the mean Mm of the lower tool centres, or the
// point inside the block (grown by DISTANCE) where two traced lower lines
// would meet.
void Target(TwoLevel& s, const NSbndKukakuDef* grid, const NSbndfKukaku* block) {
  NSkvnfCalCnd* cal = s.cal;
  const NSbndfCrDEnds* ends = s.ends;
  const double p = s.p, cos5 = s.cos5;
  const int nl = s.nl;
  const int* lo = s.lo;
  Block& b = s.b;
  const double bx0 = grid->min[0] + block->xno * p - cal->dist;
  const double bx1 = grid->min[0] + block->xno * p + p + cal->dist;
  const double by0 = grid->min[1] + block->yno * p - cal->dist;
  const double by1 = grid->min[1] + block->yno * p + p + cal->dist;
  double mp[2] = {0.0, 0.0};
  if (nl == 2 && ends->trcA[lo[0]] != 0 && ends->trcA[lo[1]] != 0) {
    double d1[2], d2[2];
    OutDir(ends, lo[0], d1);
    OutDir(ends, lo[1], d2);
    if (std::fabs(d1[0] * d2[0] + d1[1] * d2[1]) < cos5) {
      const double* c1 = EndOf(ends, lo[0]).C;
      const double* c2 = EndOf(ends, lo[1]).C;
      const double e1[3] = {c1[0] + 2 * p * d1[0], c1[1] + 2 * p * d1[1], c1[2]};
      const double e2[3] = {c2[0] + 2 * p * d2[0], c2[1] + 2 * p * d2[1], c2[2]};
      NSplbTol tol{};
      tol.tolA[0] = cal->dist;
      tol.tolA[1] = cal->ang;
      tol.linetol = cal->dist;
      tol.parltol = cos5;
      int flg = 0;
      double cp[3] = {0, 0, 0};
      NSplbMrgCll10(c1, e1, c2, e2, &tol, &flg, cp);
      if ((flg == 1 || flg == 3) && cp[0] > bx0 && cp[0] < bx1 && cp[1] > by0 && cp[1] < by1) {
        b.meet = true;
        mp[0] = cp[0];
        mp[1] = cp[1];
      }
    }
  }
  for (int x = 0; x < 3; ++x) {
    b.Mm[x] = 0.0;
    for (int k = 0; k < nl; ++k) b.Mm[x] += EndOf(ends, lo[k]).C[x] / nl;
    b.M[x] = b.Mm[x];
  }
  if (b.meet) {
    b.M[0] = mp[0];
    b.M[1] = mp[1];
  }
}

// The projected line of every upper end that gets one (towards M, or
// along its own direction when traced and no meeting point is known); all
// of them then end where the one nearest M ends. 0; else the failing step.
int ProjectUpper(TwoLevel& s) {
  NSkvnfCalCnd* cal = s.cal;
  const NSbndfCrDEnds* ends = s.ends;
  Block& b = s.b;
  for (int k = 0; k < s.nu; ++k) {
    const int i = s.up[k];
    const NSbndfCrDLinEnd& e = EndOf(ends, i);
    const bool traced = ends->trcA[i] != 0;
    const int code = ends->sidA[i];
    if (traced && code >= 4) {
      const double dd = e.dir[0] * e.dir[1];
      if (((code == 4 || code == 6) && dd < 0.0) || ((code == 5 || code == 7) && dd > 0.0)) continue;
    }
    double dx = b.M[0] - e.C[0], dy = b.M[1] - e.C[1];
    if (traced && !b.meet && !(std::fabs(e.dir[0]) < cal->dist && std::fabs(e.dir[1]) < cal->ang)) {
      dx = e.dir[0];
      dy = e.dir[1];
    }
    if (e.A.shapetyp == 5) continue;
    if (std::fabs(dx) < 1e-6 && std::fabs(dy) < 1e-6) continue;
    bool ok = true, chosen = false;
    Pts line = Project(b, e, dx, dy, &ok, &chosen);
    if (ok && !chosen && b.meet) {
      line = Project(b, e, b.Mm[0] - e.C[0], b.Mm[1] - e.C[1], &ok, &chosen);
    }
    if (!ok) return 6;
    if (!chosen) {
      if (!line.Assign(2, e.A)) return 13;
      std::memcpy(line[1].cpntA, b.Mm, sizeof b.Mm);
      line[1].xyA[0] = b.Mm[0];
      line[1].xyA[1] = b.Mm[1];
    }
    if (line.empty()) continue;
    s.lines[s.nlines++] = std::move(line);
    s.from[s.nfrom++] = i;
  }
  Pts* lines = s.lines;
  if (s.nlines >= 2) {
    int best = 0;
    for (int l = 1; l < s.nlines; ++l) {
      if (zqDist3(lines[l].back().cpntA, b.M) < zqDist3(lines[best].back().cpntA, b.M)) best = l;
    }
    for (int l = 0; l < s.nlines; ++l) {
      std::memcpy(lines[l].back().cpntA, lines[best].back().cpntA, 3 * sizeof(double));
    }
  }
  return 0;
}

// The lower lines from each lower end (B and A side) to the nearest end of
// the projected lines (toLines), else to Mm. False on memory.
bool Lower(TwoLevel& s, bool toLines) {
  const Block& b = s.b;
  for (int k = 0; k < s.nl; ++k) {
    const NSbndfCrDLinEnd& e = EndOf(s.ends, s.lo[k]);
    Pts& pb = s.loB[k];
    Pts& pa = s.loA[k];
    if (!pb.Assign(2, e.B) || !pa.Assign(2, e.A)) return false;
    if (toLines && s.nlines > 0) {
      int best = 0;
      for (int l = 1; l < s.nlines; ++l) {
        if (zqDist3(s.lines[l].back().cpntA, e.C) < zqDist3(s.lines[best].back().cpntA, e.C))
          best = l;
      }
      pb[1] = pa[1] = s.lines[best].back();
    } else {
      for (Pts* q2 : {&pb, &pa}) {
        NSplbfPlyLPnt& q = (*q2)[1];
        std::memcpy(q.cpntA, b.Mm, sizeof b.Mm);
        q.xyA[0] = b.Mm[0];
        q.xyA[1] = b.Mm[1];
        q.tpntA[0] = b.Mm[0];
        q.tpntA[1] = b.Mm[1];
        q.tpntA[2] = b.Mm[2] - b.R;
      }
    }
    double u[3];
    bnddtl::Direction(pa[0].cpntA, pa[0].tpntA, u);
    for (int x = 0; x < 3; ++x) pa[1].tpntA[x] = pa[1].cpntA[x] + b.R * u[x];
  }
  return true;
}

// Whether the projected lines are taken: with a step between the levels and
// two lower ends, or one lower end and a tip among two upper ones, the check
// of the lines must not find a step crossed, and a fillet-like verdict also
// needs the directions to agree. 0 with *acceptP; else the failing step.
int Accept(TwoLevel& s, bool stepFlg, bool* acceptP) {
  const NSbndfCrDEnds* ends = s.ends;
  const int nl = s.nl, nu = s.nu;
  const int *lo = s.lo, *up = s.up;
  const double cos5 = s.cos5;
  bool accept = true;
  const bool pairTest = stepFlg && nl >= 2;
  bool tipTest = false;
  for (int k = 0; nl == 1 && nu == 2 && k < nu; ++k) tipTest |= EndOf(ends, up[k]).A.shapetyp == 5;
  if (s.nlines > 0 && (pairTest || tipTest)) {
    int cnt[NSBND_CRD_ENDMAX];
    NSplbfPlyLPnt* pts[NSBND_CRD_ENDMAX];
    for (int l = 0; l < s.nlines; ++l) {
      cnt[l] = static_cast<int>(s.lines[l].size());
      pts[l] = s.lines[l].data();
    }
    const int verdict = NSbndChkPrjLin(s.ctx, s.cal, s.nlines, cnt, pts, s.edgN, s.edgA);
    if (verdict < 0) return 9;
    auto judge = [&](const double* d1, const double* d2) {
      if (verdict == 0) return false;
      if (verdict == 2) {
        const double dot = d1[0] * d2[0] + d1[1] * d2[1];
        return !(dot < 0.0 && std::fabs(dot) > cos5);
      }
      return true;
    };
    auto lowDir = [&](int k, double* d) {
      const int i = lo[k];
      if (ends->trcA[i] != 0) {
        d[0] = EndOf(ends, i).dir[0];
        d[1] = EndOf(ends, i).dir[1];
      } else {
        d[0] = s.loB[k][1].cpntA[0] - s.loB[k][0].cpntA[0];
        d[1] = s.loB[k][1].cpntA[1] - s.loB[k][0].cpntA[1];
      }
      const double l = std::hypot(d[0], d[1]);
      if (l > 0.0) d[0] /= l, d[1] /= l;
    };
    if (pairTest) {
      for (int a = 0; a < nl && accept; ++a) {
        for (int c = a + 1; c < nl && accept; ++c) {
          double d1[2], d2[2];
          lowDir(a, d1);
          lowDir(c, d2);
          accept = judge(d1, d2);
        }
      }
    } else {
      for (int k = 0; k < nu && accept; ++k) {
        if (EndOf(ends, up[k]).A.shapetyp != 5) continue;
        double d1[2], d2[2];
        lowDir(0, d1);
        OutDir(ends, up[k], d2);
        accept = judge(d1, d2);
      }
    }
  }
  *acceptP = accept;
  return 0;
}

// Refused projected lines: the lower lines go to Mm instead and the upper
// lines are marked for trimming at the end they came from, each taking the
// edges crossed below it. 0; else the failing step.
int Refuse(TwoLevel& s) {
  s.nlines = 0;
  if (!Lower(s, false)) {
    s.FreeEdges();
    return 13;
  }
  for (int l = 0; l < s.nfrom; ++l) {
    const int i = s.from[l];
    NSbndfTrcLin* lin = s.ends->hlA[i]->linSP;
    if (lin == nullptr) continue;
    (s.ends->sefA[i] == 0 ? lin->stTrm : lin->edTrm) = 1;
    // The crossed edges go to the line, where the trim cuts.
    if (s.edgA[l] != nullptr && lin->edgA == nullptr) {
      lin->numEdg = s.edgN[l];
      lin->edgA = s.edgA[l];
      s.edgA[l] = nullptr;
    }
  }
  s.FreeEdges();
  return 0;
}

}  // namespace

void NSbndCrDOutP(const NSbndfHekInf* tbl, const NSbndfCrDEnds* ends, int upNum, const int* upA,
                  int loNum, const int* loA, int* statusP) {
  BDG_TRACE(BDG_ID_NSbndCrDOutP, "NSbndCrDOutP");
  const bool snap = bdg_trc.snapping();
  *statusP = 0;
  for (int g = 0; g < 2; ++g) {
    const int n = g == 0 ? loNum : upNum;
    const int* idx = g == 0 ? loA : upA;
    for (int k = 0; k < n; ++k) {
      NSbndfHekPnt* h = nullptr;
      if (NSbndCrTGetPt(tbl, ends->pnoA[idx[k]], &h) != 0) {
        *statusP = BdgFail(-3);
        return;
      }
      if (snap) {
        const double* c = EndOf(ends, idx[k]).C;
        BdgSnpLinF("%s pno=%d trcflg=%d C=%f %f %f", g == 0 ? "lower" : "upper", ends->pnoA[idx[k]],
                   h->trcflg, c[0], c[1], c[2]);
      }
    }
  }
}

void NSbndCrDPrjLn(const NSbndfCtx* ctx, NSkvnfCalCnd* cal, NScmnfTarShp* tarShp, NSprmfTool* tool,
                   NSbndfHekInf* tbl, NSbndfCrDLst* list, const NSbndfKukaku* block,
                   NSbndfCrDEnds* ends, int* statusP) {
  BDG_TRACE(BDG_ID_NSbndCrDPrjLn, "NSbndCrDPrjLn");
  const bool snap = bdg_trc.snapping();
  *statusP = 0;
  auto fail = [&](int step) {
    if (snap) BdgSnpVal("error line", "%d", step);
    *statusP = BdgFail(-1);
  };
  const NSbndKukakuDef* grid = ctx != nullptr ? ctx->grid : nullptr;
  if (ends->num < 1 || grid == nullptr) return fail(0);
  TwoLevel s(ctx, cal, tarShp, ends);
  Block& b = s.b;
  b.work.dist = 0.1 * cal->dist;
  b.work.dist2 = b.work.dist * b.work.dist;
  b.work.tol = 0.1 * cal->tol;
  const double D = tool->toolSP->diamet, T = cal->tol;
  s.p = grid->pitch;
  b.R = 0.5 * D;
  b.w = 2.0 * std::sqrt(std::max(0.0, (D - T) * T));
  s.cos5 = std::cos(5.0 * kZPi / 180.0);

  int st = 0;
  NSbndCrDGrpP(ctx, cal, tool, ends, &s.nu, s.up, &s.nl, s.lo, &st);
  if (st != 0) return fail(2);
  if (s.nu == 0 || s.nl == 0) return;
  NSbndCrDOutP(tbl, ends, s.nu, s.up, s.nl, s.lo, &st);
  if (st != 0) return fail(2);

  Target(s, grid, block);
  double zlow = DBL_MAX, zup = -DBL_MAX;
  for (int k = 0; k < s.nl; ++k) zlow = std::min(zlow, EndOf(ends, s.lo[k]).TB[2]);
  for (int k = 0; k < s.nu; ++k) zup = std::max(zup, EndOf(ends, s.up[k]).TA[2]);
  const bool stepFlg = zup - zlow >= b.R;

  const int pst = ProjectUpper(s);
  if (pst != 0) return fail(pst);
  if (!Lower(s, true)) return fail(13);

  bool accept = true;
  const int ast = Accept(s, stepFlg, &accept);
  if (ast != 0) return fail(ast);
  if (accept) {
    for (int l = 0; l < s.nlines; ++l) {
      if (!Register(ctx, list, ends->pnoA[s.from[l]], s.lines[l], s.lines[l])) {
        s.FreeEdges();
        return fail(10);
      }
    }
    s.FreeEdges();
  } else {
    const int rst = Refuse(s);
    if (rst != 0) return fail(rst);
  }
  for (int k = 0; k < s.nl; ++k) {
    const Pts& pb = s.loB[k];
    if (zqDist2(3, pb[0].cpntA, pb[1].cpntA) < cal->dist2) continue;
    if (!Register(ctx, list, ends->pnoA[s.lo[k]], pb, s.loA[k])) return fail(12);
  }
}

void NSbndCrDCvLn2(const NSbndfCtx* ctx, NSkvnfCalCnd* cal, NScmnfTarShp* tarShp, NSprmfTool* tool,
                   NSbndfHekInf* tbl, NSbndfKukInf* kuk, int numBlk, int* doneA, const int* blkA,
                   NSbndfCrDLst* list, int* statusP) {
  BDG_TRACE(BDG_ID_NSbndCrDCvLn2, "NSbndCrDCvLn2");
  *statusP = 0;
  if (tbl == nullptr || kuk == nullptr || list == nullptr) {
    *statusP = BdgFail(-1);
    return;
  }
  NSbndfCrDEnds ends;
  for (int b = 0; b < numBlk; ++b) {
    if (doneA[b] != 0) continue;
    NSbndfKukaku* block = kuk->blkA[blkA[b]];
    int nbr[8], st = 0;
    NSbndCrDGtBP3(block, tbl, nbr, &ends, &st);
    if (st < 0) {
      *statusP = BdgFail(-1);
      return;
    }
    bnddtl::KeepWithLineData(list, &ends, false);
    const int n = ends.num;
    if (n < 2) {
      doneA[b] = 1;
      continue;
    }
    int up[NSBND_CRD_ENDMAX], lo[NSBND_CRD_ENDMAX], nu = 0, nl = 0;
    NSbndCrDGrpP(ctx, cal, tool, &ends, &nu, up, &nl, lo, &st);
    if (st != 0) {
      *statusP = BdgFail(-1);
      return;
    }
    if (nu == 0 || nl == 0) continue;
    NSbndCrDPrClc(&ends);
    for (int i = 0; i < n; ++i) NSbndCrDGtEnt(ends.hlA[i], ends.sefA[i], &ends.figAA[i], &ends.figBA[i]);
    NSbndCrDPrjLn(ctx, cal, tarShp, tool, tbl, list, block, &ends, &st);
    if (st != 0) {
      *statusP = BdgFail(-1);
      return;
    }
    doneA[b] = 1;
  }
}
