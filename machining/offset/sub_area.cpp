// The sub area of a RECT machining area: each open line of the area is
// replaced by its projection onto the model, refined segment by segment
// until no segment needs more points, and thinned.
#include <cstdio>
#include <cstring>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "base/bm.h"
#include "machining/offset/mch_helpers.h"
#include "machining/offset/nskvn_ofs.h"
#include "machining/offset/nskvn_ofs_internal.h"
#include "machining/offsetedit/nskvn_oae.h"
#include "run/nskvn_run.h"
#include "store/nsplb.h"

namespace {

constexpr int kMaxPasses = 10;

// Projects the segment st-ed onto the model. 0: *pntsOut the projected
// points (new array); positive: the segment needs no projection, *pntsOut a
// copy of its two points; -1 / -8 memory, -7 the projection failed.
int kvnPrjLin(int traced, const NSplbfPlyLPnt* st, const NSplbfPlyLPnt* ed, int* numOut,
              NSplbfPlyLPnt** pntsOut) {
  BDG_TRACE(BDG_ID_kvnPrjLin, "kvnPrjLin");
  *numOut = 0;
  *pntsOut = nullptr;
  auto* two = static_cast<NSplbfPlyLPnt*>(
      BmAllocAry(BDG_ID_kvnPrjLin, 2, sizeof(NSplbfPlyLPnt)));
  if (two == nullptr) {
    std::printf("\n### kvnPrjLin ERROR(%d): memory error\n", -1);
    return -1;
  }
  two[0] = *st;
  two[1] = *ed;
  int num = 0;
  NSplbfPlyLPnt* out = nullptr;
  const int ret = NSkvnPrjLin01(0, 0.01, 2, two, &num, &out);
  if (traced != 0) {
    std::printf("ret = %d  ptnum1 = %d\n", ret, num);
    for (int i = 0; i < num && out != nullptr; ++i)
      std::printf("  %d : cpnt= %lf,%lf,%lf\n", i, out[i].cpntA[0], out[i].cpntA[1],
                  out[i].cpntA[2]);
  }
  if (ret < 0) {
    BmFreeArea(two);
    std::printf("\n### kvnPrjLin ERROR(%d): error\n", -7);
    return -7;
  }
  if (ret == 0) {
    if (BmFreeArea(two) != 0) {
      if (out != nullptr) BmFreeArea(out);
      std::printf("\n### kvnPrjLin ERROR(%d): memory error\n", -8);
      return -8;
    }
    *numOut = num;
    *pntsOut = out;
    return 0;
  }
  if (out != nullptr) BmFreeArea(out);
  *numOut = 2;
  *pntsOut = two;
  return ret;
}

int subFail(int st, int ret = 0) {
  if (NSkvnxDbgMode == 0) {  // DBGMODE ON
    if (st == -1 && ret < 0) {
      std::printf("\n### NSkvnCreSubAr ERROR(%d): NSkvnChkDstAr() status=%d\n", st, ret);
    } else if (st == -1 || st == -20) {
      std::printf("\n### NSkvnCreSubAr ERROR(%d): Memory Alloc\n", st);
    } else if (st == -5) {
      std::printf("\n### NSkvnCreSubAr ERROR(%d): ret = %d\n", st, ret);
    } else {
      std::printf("\n### NSkvnCreSubAr ERROR(%d): Memory Free\n", st);
    }
  }
  BdgErrSts(st);
  return st;
}

// The refined line of one pass: its points and per segment whether it is
// finished (needs no more points).
struct Line {
  int n = 0;
  NSplbfPlyLPnt* pts = nullptr;
  std::uint8_t* done = nullptr;
};

int freeLine(Line* l) {
  int st = 0;
  if (l->pts != nullptr && BmFreeArea(l->pts) != 0) st = -7;
  if (l->done != nullptr && BmFreeArea(l->done) != 0) st = -8;
  l->pts = nullptr;
  l->done = nullptr;
  l->n = 0;
  return st;
}

// One pass over the segments of cur not yet finished: the new line in *nxt.
// 0, or the status of the failure (cur stays whole).
int refinePass(int traced, const Line& cur, Line* nxt) {
  const int nseg = cur.n - 1;
  auto* got = static_cast<NSplbfPlyLPnt**>(
      BmAllocAry(BDG_ID_NSkvnCreSubAr, nseg, sizeof(void*)));
  auto* gotN = static_cast<int*>(
      BmAllocAry(BDG_ID_NSkvnCreSubAr, nseg, sizeof(int)));
  auto* fin = static_cast<std::uint8_t*>(BmAllocArea(BDG_ID_NSkvnCreSubAr, nseg));
  int st = got == nullptr || gotN == nullptr || fin == nullptr ? subFail(-1) : 0;
  int total = 0;
  for (int s = 0; s < nseg && st == 0; ++s) {
    got[s] = nullptr;
    gotN[s] = 0;
    fin[s] = cur.done[s];
    if (cur.done[s] != 0) continue;
    const int r = kvnPrjLin(traced, &cur.pts[s], &cur.pts[s + 1], &gotN[s], &got[s]);
    if (traced != 0) std::printf(" %d : prjret=%d\n", s, r);
    // A segment that could not be projected ends the sub area: its points
    // are not there to be taken.
    if (r < 0) {
      st = subFail(-5, r);
      gotN[s] = 0;
    } else if (r > 0) {
      fin[s] = 1;
    }
  }
  for (int s = 0; s < nseg && st == 0; ++s) total += fin[s] != 0 ? 2 : gotN[s];
  if (st == 0) {
    nxt->pts = static_cast<NSplbfPlyLPnt*>(
        BmAllocAry(BDG_ID_NSkvnCreSubAr, total, sizeof(NSplbfPlyLPnt)));
    nxt->done = static_cast<std::uint8_t*>(BmAllocArea(BDG_ID_NSkvnCreSubAr, total));
    if (nxt->pts == nullptr || nxt->done == nullptr) st = subFail(-1);
  }
  if (st == 0) {
    int m = 0;
    auto place = [&](const NSplbfPlyLPnt& p, std::uint8_t finished) {
      nxt->pts[m] = p;
      nxt->done[m] = finished;
      ++m;
    };
    for (int s = 0; s < nseg; ++s) {
      const bool last = s == nseg - 1;
      if (fin[s] != 0) {
        place(cur.pts[s], 1);
        if (last) place(cur.pts[s + 1], 0);
        continue;
      }
      const int k = last ? gotN[s] : gotN[s] - 1;
      for (int i = 0; i < k; ++i) {
        if (i == 0 && m > 0) {
          double d2 = 0.0;
          for (int c = 0; c < 3; ++c) {
            const double d = got[s][0].cpntA[c] - nxt->pts[m - 1].cpntA[c];
            d2 += d * d;
          }
          if (d2 < 1e-10) {
            if (traced != 0) std::printf("%d %d : same point\n", s, i);
            continue;
          }
        }
        place(got[s][i], 0);
      }
    }
    nxt->n = m;
    if (traced != 0) std::printf("  ptnum : %d -> %d\n", cur.n, m);
  }
  for (int s = 0; got != nullptr && gotN != nullptr && s < nseg; ++s)
    if (got[s] != nullptr && BmFreeArea(got[s]) != 0 && st == 0) st = subFail(-6);
  if (got != nullptr && BmFreeArea(got) != 0 && st == 0) st = subFail(-9);
  if (gotN != nullptr && BmFreeArea(gotN) != 0 && st == 0) st = subFail(-9);
  if (fin != nullptr && BmFreeArea(fin) != 0 && st == 0) st = subFail(-9);
  if (st != 0) freeLine(nxt);
  return st;
}

void snapPly(const char* what, int n, const double* (*at)(int, const void*), const void* src) {
  BdgSnpLinF("<Quendar>$$%% PLY START");
  for (int i = 0; i < n; ++i) {
    const double* p = at(i, src);
    BdgSnpLinF("<Quendar>%s %lf %lf %lf", what, p[0], p[1], p[2]);
  }
  BdgSnpLinF("<Quendar>$$%% PLY END");
}

// The thinned points as the points of the new header nh of shape sid.
int fillShape(NSkvnfShpAr* nh, int sid, int n, const NSplbfPlyLPnt* pts) {
  double box[6] = {1.0e300, -1.0e300, 1.0e300, -1.0e300, 1.0e300, -1.0e300};
  NSkvnfArePnt* prev = nullptr;
  for (int i = 0; i < n; ++i) {
    NSkvnfArePnt* p = NSkvnGetShpPt(nh);
    if (p == nullptr) return -1;
    std::memset(p, 0, sizeof(*p));
    p->pid = i;
    p->sid = sid;
    p->pF = 1;
    p->aF = i == 0 ? 2 : (i == n - 1 ? 3 : 1);
    for (int c = 0; c < 3; ++c) {
      p->pnt[c] = pts[i].tpntA[c];
      if (p->pnt[c] < box[2 * c]) box[2 * c] = p->pnt[c];
      if (p->pnt[c] > box[2 * c + 1]) box[2 * c + 1] = p->pnt[c];
    }
    p->preSP = prev;
    if (prev == nullptr) {
      nh->pntFstSP = p;
    } else {
      prev->nxtSP = p;
    }
    prev = p;
  }
  nh->pntLstSP = prev;
  std::memcpy(nh->arbox, box, sizeof(box));
  auto* crv = static_cast<NSkvnfShpCrv*>(
      BmAllocArea(BDG_ID_NSkvnCreSubAr, static_cast<std::int32_t>(sizeof(NSkvnfShpCrv))));
  if (crv == nullptr) return -20;
  std::memset(crv, 0, sizeof(*crv));
  crv->numpnt = n;
  crv->pntSP = nh->pntFstSP;
  crv->sid = sid;
  std::memcpy(crv->crvbox, box, sizeof(box));
  nh->numcrv = 1;
  nh->crvSP = crv;
  return 0;
}

// The refined, thinned projection of one line shape. 0 or the status.
int subLine(NSkvnfShpAr* shp, int traced) {
  const NSkvnfArePnt* st = shp->pntFstSP;
  const NSkvnfArePnt* ed = shp->pntLstSP;
  if (st == nullptr || ed == nullptr) return 0;
  if (traced != 0) {
    std::printf("tpnt= %lf,%lf,%lf\n", st->pnt[0], st->pnt[1], st->pnt[2]);
    std::printf("cpnt= %lf,%lf,%lf\n", ed->pnt[0], ed->pnt[1], ed->pnt[2]);
  }
  NSkvnfShpAr nh{};
  if (NSkvnIniShpAr(&nh, shp->sid) != 0) return subFail(-1);
  NSkvnfCalCnd cond = *NSkvnxPrmSet.calCndSP;
  cond.dist *= 0.01;
  cond.dist2 = cond.dist * cond.dist;
  cond.tol *= 0.01;
  cond.lineMin *= 0.1;
  cond.lineMax = NSkvnxPrmSet.calCndSP->toolRad + NSkvnxPrmSet.calCndSP->thick;
  Line cur;
  cur.pts = static_cast<NSplbfPlyLPnt*>(
      BmAllocAry(BDG_ID_NSkvnCreSubAr, 2, sizeof(NSplbfPlyLPnt)));
  cur.done = static_cast<std::uint8_t*>(BmAllocArea(BDG_ID_NSkvnCreSubAr, 2));
  if (cur.pts == nullptr || cur.done == nullptr) {
    freeLine(&cur);
    NSkvnFreShpAr(&nh);
    return subFail(-1);
  }
  cur.n = 2;
  const NSkvnfArePnt* ends[2] = {st, ed};
  for (int i = 0; i < 2; ++i) {
    NSplbfPlyLPnt& q = cur.pts[i];
    mch::PlainCutPoint(ends[i]->pnt, &q);
    q.cpntA[2] += 0.001;
    cur.done[i] = 0;
  }
  int rc = 0;
  for (int pass = 0; pass < kMaxPasses && rc == 0; ++pass) {
    if (traced != 0) std::printf(" prjlin loop %d\n", pass);
    Line nxt;
    rc = refinePass(traced, cur, &nxt);
    if (rc != 0) break;
    const bool same = nxt.n == cur.n;
    if (freeLine(&cur) != 0) rc = subFail(-7);
    cur = nxt;
    if (same) break;
  }
  NSplbfPlyLPnt* thin = nullptr;
  int nthin = 0;
  if (rc == 0) {
    for (int i = 0; i < cur.n; ++i)
      for (int c = 0; c < 3; ++c) cur.pts[i].cpntA[c] = cur.pts[i].tpntA[c];
    int t = NSplbThnPlyL(cur.n, cur.pts, 0, &cond, &nthin, &thin);
    if (t == 1) {
      if (thin != nullptr && BmFreeArea(thin) != 0) rc = subFail(-4);
      thin = nullptr;
      if (rc == 0) t = NSplbThnPlyL(cur.n, cur.pts, 1, &cond, &nthin, &thin);
    }
    if (rc == 0 && t < 0) rc = subFail(-1, t);
  }
  if (rc == 0) {
    const int f = fillShape(&nh, shp->sid, nthin, thin);
    if (f != 0) rc = subFail(f);
  }
  if (rc == 0 && traced != 0) {
    snapPly("C", cur.n,
            [](int i, const void* s) -> const double* {
              return static_cast<const NSplbfPlyLPnt*>(s)[i].cpntA;
            },
            cur.pts);
    snapPly("T", nthin,
            [](int i, const void* s) -> const double* {
              return static_cast<const NSplbfPlyLPnt*>(s)[i].tpntA;
            },
            thin);
  }
  if (thin != nullptr && BmFreeArea(thin) != 0 && rc == 0) rc = subFail(-4);
  if (freeLine(&cur) != 0 && rc == 0) rc = subFail(-7);
  if (rc != 0) {
    NSkvnFreShpAr(&nh);
    return rc;
  }
  // The new header takes the place of the shape's, with the shape's bytes.
  nh.shptyp = shp->shptyp;
  nh.rgside = shp->rgside;
  nh.ocflag = shp->ocflag;
  nh.dirflg = shp->dirflg;
  if (NSkvnFreShpAr(shp) != 0) {
    NSkvnFreShpAr(&nh);
    return subFail(-4);
  }
  *shp = nh;
  if (traced != 0) {
    BdgSnpLinF("<Quendar>$$%% PLY START");
    for (const NSkvnfArePnt* p = shp->pntFstSP; p != nullptr; p = p->nxtSP)
      BdgSnpLinF("<Quendar>T %lf %lf %lf", p->pnt[0], p->pnt[1], p->pnt[2]);
    BdgSnpLinF("<Quendar>$$%% PLY END");
  }
  return 0;
}

}  // namespace

int NSkvnCreSubAr(NSkvnfArea* area) {
  BDG_TRACE(BDG_ID_NSkvnCreSubAr, "NSkvnCreSubAr");
  const int traced = bdg_trc.snapping() ? 1 : 0;
  if (NSkvnxPrmSet.calCndSP == nullptr) return subFail(-1);
  for (int i = 0; i < area->numshp; ++i) {
    NSkvnfShpAr* shp = &area->arshpSP[i];
    if (NSkvnxPrjPrt > 0 && shp->shptyp > 4) std::printf("  %d : shptyp = %d\n", i, shp->shptyp);
    if (shp->shptyp != 5 && shp->shptyp != 6) continue;
    shp->shptyp = static_cast<std::uint8_t>(shp->shptyp - 2);
    const int rc = subLine(shp, traced);
    if (rc != 0) return rc;
  }
  return 0;
}
