// The best next trace point: shortcuts for one distinct candidate, the first
// step and a crossing line without data, else up to three search passes that
// weigh direction, distance, clip parameter and height; around a grid point
// the choice is repeated until the walk can go on from the chosen point.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "base/bm.h"
#include "machining/offset/nskvn_mch.h"
#include "machining/trace/nskvn_trs.h"
#include "machining/trace/nskvn_trs_internal.h"
#include "machining/trace/trs_best_internal.h"
#include "machining/trace/trs_common_internal.h"
#include "machining/trace/trs_grid_internal.h"
#include "run/nskvn_run.h"

namespace trsb {

int kvnSBTJudge(const Judge& j) {
  BDG_TRACE(BDG_ID_kvnSBTJudge, "kvnSBTJudge");
  using trsg::D3;
  using trsg::Dxy2;
  const double p = NSkvnxScnPth, dist = trsg::Dist();
  const double s = j.s, d = j.d, S = j.S, D = j.D, T = j.T;
  const double dpq = std::fabs(j.dp - j.dq);
  // Nearly parallel ways that differ along the boundary: the one nearer
  // along the boundary wins.
  if (dpq > 1.0e-10 && std::fabs(S - s) < 0.02 && D > 5.0 * dist) {
    const double c = std::fmin(S, s), dD = std::fabs(D - d);
    if ((c > 0.97 && dD < 0.5 * p && j.dp > 1.0 && j.dq > 1.0) ||
        (c > 0.93 && dD < 0.5 * p && dpq > 5.0) || (D > 10.0 * p && dD < 0.1 * p) ||
        (c > 0.9 && D > 5.0 * p && d > 5.0 * p && dpq > 2.0) ||
        (c > 0.95 && c < 0.98 && dD < 0.1 * p)) {
      return j.dq > j.dp ? 1 : 0;
    }
  }
  if (std::fabs(S - s) < 0.05) {
    if (std::fabs(D - d) < dist) {
      if (S > kCos5) return D3(j.cand, j.best) > dist && s > S ? 1 : 0;
      if (s > S && d < D) return 1;
      if (D > p && S > 0.9) return S < kCos5 && s > S + 0.005 ? 1 : 0;
      return std::fabs(S - 1.0) > 0.01 && std::fabs(s - 1.0) < 0.01 ? 1 : 0;
    }
    if (d < D) {
      if (s > 0.9 && s < kCos5 && S > s + 0.005 && d > 5.0 * dist &&
          (5.0 * d > D || kvnSBTSub07(j.last, j.cand, j.best) != 0)) {
        return kvnSBTSub07(j.last, j.best, j.cand);
      }
      if (s > kCos5 && S > kCos5) {
        if (std::fabs(s - S) < 0.05 && std::fabs(d - D) < 5.0 * dist) {
          if (std::fabs(d - D) < 1.0e-4) return d < D ? 1 : 0;
          return s > S ? 1 : 0;
        }
        return 1;
      }
      return 1;
    }
    return S > 0.9 && S < kCos5 && s > S + 0.005 && D > 5.0 * dist &&
                   kvnSBTSub07(j.last, j.cand, j.best) == 0
               ? 1
               : 0;
  }
  if (s >= S + 0.05) {
    if (D <= 0.25 * p && j.sameScn == 0) {
      if (d < D) return 1;
      return s > S + 0.1 ? 1 : 0;
    }
    if (D >= 1.0e9) return 1;
    if (d < D) return 1;
    if ((S < kCos5 && s > kCos5) || (S < 0.7071067 && s > kCos5 - 1.0e-4) || s > S + 0.1) {
      const bool below = std::fabs((j.last[2] - j.cand[2]) - d) < dist;
      return D < 2.0 * p && d > 10.0 * p && below ? 0 : 1;
    }
    if (S < 0.5) return 5.0 * D > d ? 1 : 0;
    if (std::fabs(d - D) <= dist) return 0;
    return Dxy2(j.best, j.last) > Dxy2(j.cand, j.last) ? 1 : 0;
  }
  return d < T && S < kCos5 && std::fabs(T - d) > dist && s > 0.5 && S < 0.9 ? 1 : 0;
}

}  // namespace trsb

namespace {

using namespace trsg;
using namespace trsb;

constexpr std::int32_t kPntSz = static_cast<std::int32_t>(sizeof(NSkvnfCLPoint));
constexpr const char* kMe = "NSkvnSltBstTP";

// The choice's inputs and working state.
struct Choice {
  NSkvnfCLPoint* last;
  NSkvnfCLPoint* pre;
  NSkvnfUnCutRegion* ucr;
  NSkvnfSrhMesh* srh;
  std::int32_t* num;
  NSkvnfCLPtInf** list;
  NSkvnfCLPoint* newP;
  int ownIdx;
  int several;
  int exst;
  double vec[3];
  std::int32_t skip[16];
  BestState st;
  // The fallback: line and candidate.
  int fbIdx;
  NSkvnfScnInf fbInf;
  NSkvnfCLPtInf fbCand;
  int dbg;
  char dbgPre[64];  // prefix of the debug lines
};

bool sameLine(const NSkvnfScnInf& a, const NSkvnfScnInf& b) {
  return a.pthNo == b.pthNo && a.scnDir == b.scnDir;
}

// Clip-parameter difference of a range end from the last point, the shorter
// way round the boundary in a CLOSE area.
double parDiff(const Choice& c, const NSkvnfCLPtInf& e) {
  double v = std::fabs(e.clippar - c.last->clptS.clippar);
  if (AreTyp() == 3) {
    const double period = c.ucr->clpPntNum - 1;
    if (v > 0.5 * period) v = period - v;
  }
  return v;
}

double cosTo(const Choice& c, const double* q) {
  const double* a = c.last->clptS.pntS;
  const double d = D3(a, q);
  if (d < 1.0e-14) return 0.0;
  return ((q[0] - a[0]) * c.vec[0] + (q[1] - a[1]) * c.vec[1] + (q[2] - a[2]) * c.vec[2]) / d;
}

void fallback(Choice& c, int i, const NSkvnfCLPtInf& e, double d2) {
  c.st.minDistA[1] = d2;
  c.st.setFlgA[1] = 1;
  c.fbIdx = i;
  c.fbInf = LineInf(c.srh, i);
  c.fbCand = e;
}

// After a judgement close to the last point: end the pass, and with several
// distinct candidates take a nearer one of the later lines that keeps the way.
void closeCandidate(Choice& c, int i, int idx, double s, double d) {
  const double p = NSkvnxScnPth;
  const NSkvnfCLPtInf& e = c.list[i][idx];
  if (!(d < 0.1 * p && parDiff(c, e) < 2.0)) return;
  c.st.breakFlg = 1;
  c.skip[i] = 1;
  if (c.several != 0) {
    for (int k = i + 1; k < 16; ++k) {
      if (c.skip[k] != 0 || c.list[k] == nullptr) continue;
      for (int m = 0; m < c.num[k]; ++m) {
        const NSkvnfCLPtInf& q = c.list[k][m];
        if (q.trcFlg == 1 || q.useFlg == 0) continue;
        const double dq = D3(c.last->clptS.pntS, q.pntS);
        if (dq < c.st.minDistA[0] && (c.st.minSclrA[0] < kCos5 || cosTo(c, q.pntS) >= kCos5)) {
          c.st.minDistA[0] = dq;
          c.st.meshNo = k;
          c.newP->scnInfS = LineInf(c.srh, k);
          c.newP->clptS = q;
        }
      }
    }
  }
  if (sameLine(c.newP->scnInfS, c.last->scnInfS)) {
    c.st.breakFlg = 0;
    if (c.st.minSclrA[0] < kCos5) kvnSBTSub03(c.newP, &c.st, LineInf(c.srh, i), &e, s, d, i, 8);
  }
}

// The search passes. 1 a candidate was judged; 0 none; -3 the line choice
// failed.
int kvnSBTPass(Choice& c) {
  BDG_TRACE(BDG_ID_kvnSBTPass, "kvnSBTPass");
  const double p = NSkvnxScnPth, dist = Dist();
  const double* lp = c.last->clptS.pntS;
  const int lfam = Fam(c.last->scnInfS.scnDir);
  for (int pass = 0; pass < 3; ++pass) {
    if (c.dbg != 0) kvnSBTSub08(pass + 2, 0, c.dbgPre);
    kvnSBTSub04(&c.st);
    for (int i = 0; i < 16 && c.st.breakFlg == 0; ++i) {
      if (c.num[i] <= 0 || c.list[i] == nullptr || c.skip[i] != 0) continue;
      if (c.st.setFlgA[0] != 0 && c.num[i] == 1 &&
          D3(c.list[i][0].pntS, c.newP->clptS.pntS) < dist) {
        c.skip[i] = 1;
        continue;
      }
      const NSkvnfScnInf inf = LineInf(c.srh, i);
      int idx = -1;
      double s = 0.0, d = 0.0;
      const int r =
          NSkvnSltTrsPT(c.last, c.ownIdx, c.vec, inf, i, c.num[i], c.list[i], &idx, &s, &d);
      if (r < 0) {
        std::printf("\n[%s ERROR] in NSkvnSltTrsPT(): %d [ CL No. %d ]\n", kMe, r, NSkvnxCLNo);
        return -3;
      }
      if (r == 1) {
        for (int k = 0; k < c.num[i]; ++k) {
          const NSkvnfCLPtInf& e = c.list[i][k];
          if (e.trcFlg == 1) continue;
          const double dz = lp[2] - e.pntS[2];
          const double d2 = Dxy2(lp, e.pntS) + dz * dz;
          if (d2 < c.st.minDistA[1]) fallback(c, i, e, d2);
        }
        continue;
      }
      const NSkvnfCLPtInf& e = c.list[i][idx];
      if (c.last->clptS.koshi == 2 && c.exst != 0 && i == c.ownIdx && e.no == c.last->clptS.no &&
          e.type != c.last->clptS.type) {
        // Squared, as the other fallback records, so the two compare alike.
        fallback(c, i, e, d * d);
        continue;
      }
      if (pass == 0 && c.pre != nullptr && std::fabs(s) > 1.0e-4 && s < 0.0) {
        const int k = lfam == 0 ? 1 : 0;
        const double a = c.pre->clptS.pntS[k], b = e.pntS[k], v = lp[k];
        if (!((v > a && v < b) || (v > b && v < a))) continue;
      }
      if (pass == 1 && c.pre != nullptr) {
        const double* pp = c.pre->clptS.pntS;
        const double ux = lp[0] - pp[0], uy = lp[1] - pp[1];
        const double vx = e.pntS[0] - lp[0], vy = e.pntS[1] - lp[1];
        const double nu = std::sqrt(ux * ux + uy * uy), nv = std::sqrt(vx * vx + vy * vy);
        if (nu > 1.0e-14 && nv > 1.0e-14) {
          const double cxy = (ux * vx + uy * vy) / (nu * nv);
          if (std::fabs(cxy) > 1.0e-4 && cxy < -0.34202) continue;
        }
      }
      const Judge j{lp,
                    e.pntS,
                    c.newP->clptS.pntS,
                    s,
                    d,
                    c.st.minSclrA[0],
                    c.st.minDistA[0],
                    c.st.trueMinDist,
                    parDiff(c, e),
                    parDiff(c, c.newP->clptS),
                    sameLine(LineInf(c.srh, c.st.meshNo % 4), c.last->scnInfS) ? 1 : 0};
      if (kvnSBTJudge(j) != 0) kvnSBTSub03(c.newP, &c.st, inf, &e, s, d, i, 7);
      c.st.setFlgA[0] = 1;
      closeCandidate(c, i, idx, s, d);
      int sameDir = 0, ownNo = 0, kos = 0;
      kvnSBTSub02(c.last, inf, &sameDir, &ownNo, &kos);
      if (ownNo != 0 && s > kCos5 && d < p) kvnSBTSub03(c.newP, &c.st, inf, &e, s, d, i, 9);
      const double dz = c.newP->clptS.pntS[2] - lp[2];
      if (c.st.minDistA[0] < 0.1 * p && Dxy2(c.newP->clptS.pntS, lp) < dz * dz) c.st.breakFlg = 1;
      if (c.dbg != 0) {
        BdgSnpLinF("%s pass %d line %d cand %d cos=%lf dist=%lf best line %d", c.dbgPre, pass, i,
                   idx, s, d, c.st.meshNo);
      }
    }
    if (c.st.setFlgA[0] != 0) return 1;
  }
  return 0;
}

// Restores the trace-start flag on every return.
struct StartFlagKeeper {
  std::int32_t saved = NSkvnxTrsStExstFlg;
  ~StartFlagKeeper() { NSkvnxTrsStExstFlg = saved; }
};

// How the choice goes on: whether a point is chosen already, whether it is
// final (no check that the walk can go on from it) and whether it came
// from the points equal to the trace start.
struct Flow {
  bool startSet = false;
  bool grid = false;
  bool chosen = false;
  bool final = false;
  bool fromEq = false;
};

// A new CL point of user id uid with every field unset; null when the
// memory manager refuses it.
NSkvnfCLPoint* NewPoint(std::int32_t uid) {
  auto* np = static_cast<NSkvnfCLPoint*>(BmAllocArea(uid, kPntSz));
  if (np == nullptr) return nullptr;
  std::memset(np, 0, sizeof *np);
  EmptyInf(&np->scnInfS);
  EmptyInf(&np->scnInf2S);
  for (NSkvnfScnInf& m : np->meshA) {
    m = NSkvnfScnInf{0, 7, 0, -1.0e9};
  }
  np->clptS.clip = 1;
  np->clptS.useFlg = 1;
  np->clptS.par = np->clptS.clippar = 1.0e9;
  for (int k = 0; k < 3; ++k) np->clptS.pntS[k] = np->clptS.dblA[k] = 1.0e9;
  return np;
}

// The shortcuts tried before the search passes: a candidate equal to the
// trace start, the nearest candidate on the first step, a grid point's own
// pair of lines and an existing crossing. 0, or -4, -6, -8.
int FirstChoice(Choice& c, Flow* f, int* flgP) {
  NSkvnfCLPoint* lastP = c.last;
  NSkvnfCLPoint* preP = c.pre;
  // The point before the previous one, for the trace vector across a grid line.
  NSkvnfCLPoint* prePre = nullptr;
  if (preP != nullptr) {
    if (preP->preSP != nullptr && preP->preSP->no != lastP->no) {
      prePre = preP->preSP;
    } else if (preP->nxtSP != nullptr && preP->nxtSP->no != lastP->no) {
      prePre = preP->nxtSP;
    }
  }
  if (c.dbg != 0) kvnSBTSub08(1, 0, trs::DbgPre(c.dbgPre, kMe));
  int first = 16;
  const int eq = kvnChkTrsPT(c.ucr, c.srh, c.num, c.list, c.newP, &first, &c.several);
  if (eq > 0) {
    f->chosen = true;
    f->fromEq = true;
    f->final = !f->startSet;
    c.st.meshNo = first;
    bool marked = false;
    for (int i = 0; i < (f->grid ? 16 : 4); ++i) {
      const int m = LineInf(c.srh, i).mltFlg;
      marked = marked || m == 1 || m == 3;
    }
    *flgP = marked ? 0 : 1;
  } else if (preP == nullptr) {
    int idx = -1;
    double d2 = 0.0;
    kvnSBTSub05(lastP, c.srh, c.num, c.list, c.newP, &idx, &d2);
    if (idx < 0) {
      std::printf("\n[%s ERROR] Not Get Best Trace Point [ CL No. %d ]\n", kMe, NSkvnxCLNo);
      return -4;
    }
    f->chosen = f->final = true;
    c.st.meshNo = idx;
  } else {
    if (f->grid) {
      int fin = 0;
      const int r = NSkvnSltBstPr(lastP, c.srh, c.num, c.list, &first, c.ownIdx, c.skip, &fin);
      if (r < 0) {
        std::printf("\n[%s ERROR] in kvnSBTSub10: %d [ CL No. %d ]\n", kMe, r, NSkvnxCLNo);
        return -8;
      }
    }
    const bool across = lastP->clptS.koshi == 1 && preP->clptS.koshi == 1 &&
                        Fam(lastP->scnInfS.scnDir) == Fam(preP->scnInf2S.scnDir) &&
                        lastP->scnInfS.pthNo == preP->scnInf2S.pthNo;
    int noPre = 0;
    kvnSBTSub01(lastP, across ? prePre : preP, c.vec, &noPre);
    int fin = 0, idx = -1;
    const int ek = kvnChkEstKs(c.dbg, c.ucr, lastP, preP, c.srh, c.num, c.list, c.skip,
                               0.25 * NSkvnxScnPth, &fin, &c.exst, c.newP, &idx);
    if (ek != 0) {
      std::printf("\n[%s ERROR] in %s: %d [ CL No. %d ]\n", kMe, "kvnChkEstKs", ek, NSkvnxCLNo);
      return -6;
    }
    if (fin != 0) {
      f->chosen = f->final = true;
      c.st.meshNo = idx;
    } else if (c.exst != 0) {
      c.st.meshNo = idx;
    }
  }
  return 0;
}

// The search passes, repeated around a grid point (at most 16 times, one
// line skipped more each time) until the walk can go on from the chosen
// point; the first chosen point is the backup when no line is left.
int ChooseUntilFree(Choice& c, Flow& f, NSkvnfOffAreaDat* oad, NSkvnfSrhMesh* mesh) {
  NSkvnfCLPoint* lastP = c.last;
  NSkvnfCLPoint* np = c.newP;
  bool hasBk = false;
  NSkvnfCLPoint bk{};
  NSkvnfSrhMesh bkMesh{};
  auto backupRule = [&]() {
    if (bk.clptS.koshi != 0 && f.startSet) {
      if (c.dbg != 0) BdgSnpLinF("%s Skip For Trace Start Point", c.dbgPre);
      return 1;
    }
    *np = bk;
    np->preSP = np->nxtSP = nullptr;
    *mesh = bkMesh;
    return 0;
  };
  for (int attempt = 1;; ++attempt) {
    if (!f.chosen) {
      const int r = kvnSBTPass(c);
      if (r < 0) return r;
      if (r == 0) {
        if (hasBk) return backupRule();
        if (c.st.setFlgA[1] == 0) {
          std::printf("\n[%s ERROR] Not Get Best Trace Point [ CL No. %d ]\n", kMe, NSkvnxCLNo);
          return -4;
        }
        np->scnInfS = c.fbInf;
        np->clptS = c.fbCand;
        c.st.meshNo = c.fbIdx;
        f.final = true;
      }
    }
    int setPos = c.st.meshNo - c.st.meshNo % 4;
    if (f.grid) kvnMovMesh(lastP, np, &setPos, c.num, c.list, c.srh);
    kvnSBTSub06(lastP, np, c.srh, mesh, setPos);
    const int kp = kvnChkKosPT(c.ucr, np, mesh);
    if (kp != 0) {
      std::printf("\n[%s ERROR] in %s: %d [ CL No. %d ]\n", kMe, "kvnChkKosPT", kp, NSkvnxCLNo);
      return -5;
    }
    if (f.final || !f.grid) return 0;
    if (attempt == 16) {
      std::printf("\n[%s ERROR] Loop Max Over  [ CL No. %d ]\n", kMe, NSkvnxCLNo);
      return -9;
    }
    int prog = 0;
    const int pr = NSkvnChkTrsPr(c.ucr, oad, np, mesh, lastP, &prog);
    if (pr != 0) {
      std::printf("\n[%s ERROR] in NSkvnChkTrsPr: %d [ CL No. %d ]\n", kMe, pr, NSkvnxCLNo);
      return -7;
    }
    if (prog != 0) return 0;
    if (f.fromEq) {
      if (c.dbg != 0) BdgSnpLinF("%s Skip For Trace Start Point", c.dbgPre);
      return 1;
    }
    if (!hasBk) {
      bk = *np;
      bkMesh = *mesh;
      hasBk = true;
    }
    c.skip[c.st.meshNo] = 1;
    bool left = false;
    for (int i = 0; i < 16; ++i) left = left || c.skip[i] == 0;
    if (!left) return backupRule();
    f.chosen = false;
  }
}

}  // namespace

int NSkvnSltBstTP(NSkvnfCLPoint* lastP, NSkvnfCLPoint* preP, NSkvnfUnCutRegion* ucr,
                  NSkvnfOffAreaDat* oad, NSkvnfSrhMesh* srhMeshA, std::int32_t* numBndA,
                  NSkvnfCLPtInf** scnBndSPA, NSkvnfSrhMesh* mesh, NSkvnfCLPoint** newPP,
                  int* flgP) {
  BDG_TRACE(BDG_ID_NSkvnSltBstTP, "NSkvnSltBstTP");
  const StartFlagKeeper keep;
  if (newPP != nullptr) *newPP = nullptr;
  if (flgP != nullptr) *flgP = 0;
  if (lastP == nullptr || ucr == nullptr || srhMeshA == nullptr || numBndA == nullptr ||
      scnBndSPA == nullptr || mesh == nullptr || newPP == nullptr || flgP == nullptr ||
      (AreTyp() == kGuide && oad == nullptr)) {
    std::printf("\n[%s ERROR] Input Parameter [ CL No. %d ]\n", kMe, NSkvnxCLNo);
    return -1;
  }
  NSkvnfCLPoint* np = NewPoint(bdg_trc.id());
  if (np == nullptr) {
    std::printf("\n[%s ERROR] BmAllocArea() return NULL [ CL No. %d ]\n", kMe, NSkvnxCLNo);
    return -2;
  }
  *newPP = np;

  Choice c{};
  c.last = lastP;
  c.pre = preP;
  c.ucr = ucr;
  c.srh = srhMeshA;
  c.num = numBndA;
  c.list = scnBndSPA;
  c.newP = np;
  c.fbIdx = -1;
  c.dbg = trs::DbgOn(bdg_trc) ? 1 : 0;
  kvnSBTSub04(&c.st);
  c.st.meshNo = 0;
  for (int i = 0; i < 16; ++i) c.skip[i] = numBndA[i] <= 0 || scnBndSPA[i] == nullptr ? 1 : 0;
  for (int i = 0; i < 16; ++i) {
    if (sameLine(LineInf(srhMeshA, i), lastP->scnInfS)) {
      c.ownIdx = i;
      break;
    }
  }
  Flow f;
  f.startSet = keep.saved != 0;
  f.grid = lastP->clptS.koshi != 0;
  const int st = FirstChoice(c, &f, flgP);
  if (st != 0) return st;
  return ChooseUntilFree(c, f, oad, mesh);
}
