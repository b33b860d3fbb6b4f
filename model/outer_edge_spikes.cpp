// Closed loop polylines of the output form: fold-back spikes (a boundary
// that runs out and another that comes back along it) cut or removed from
// a loop entry, the boundaries' points joined into one closed polyline in a
// tree node, and its direction in the xy plane.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "base/bdg.h"
#include "base/bm.h"
#include "kernel/base/wm.h"
#include "kernel/base/ygeom.h"
#include "kernel/base/zgeom.h"
#include "kernel/construct/yboxes.h"
#include "kernel/curvequery/ycurvequery.h"
#include "model/nsglb.h"
#include "model/outer_edge_internal.h"

namespace {

const char* const kDup = "NSglbDupDel";

int glbDupFail(int own, const char* step, int st) {
  return glbOeFail(own, "\n### %s ERROR(%d): in %s return sts=%d\n", kDup, own, step, st);
}

// Nearest point of the boundary's polyline to p: *prm the segment index plus
// the position on it; a foot within tolA[0] of a point of the polyline
// becomes that point. 0; -4 the segment query failed.
int glbDDLSub00(std::int32_t n, const NSplbfPlyLPnt* pts, const double* p, const double* tolA,
                double* foot, double* prm, double* dist) {
  *dist = 1.0e9;
  *prm = 0.0;
  std::memcpy(foot, pts[0].cpntA, 3 * sizeof(double));
  if (n == 1) *dist = std::sqrt(zqDist2(3, p, foot));
  for (std::int32_t i = 0; i + 1 < n; ++i) {
    double nst[3], t = 0.0, d = 0.0;
    int hflg = 0;
    if (znpl01(3, p, 3, pts[i].cpntA, pts[i + 1].cpntA, tolA[0], tolA[1], nst, &t, &hflg, &d) < 0)
      return -4;
    if (d < *dist) {
      *dist = d;
      *prm = i + t;
      std::memcpy(foot, nst, sizeof nst);
    }
  }
  const double f = std::floor(*prm);
  if (*prm != f) {
    const auto i = static_cast<std::int32_t>(f);
    const double t2 = tolA[0] * tolA[0];
    if (zqDist2(3, foot, pts[i].cpntA) <= t2) {
      std::memcpy(foot, pts[i].cpntA, 3 * sizeof(double));
      *prm = i;
    }
    if (i + 1 < n && zqDist2(3, foot, pts[i + 1].cpntA) <= t2) {
      std::memcpy(foot, pts[i + 1].cpntA, 3 * sizeof(double));
      *prm = i + 1;
    }
  }
  return 0;
}

// Trims the curve (when there is one) to the parameters of its points
// nearest s and e, and takes its box again. 0; -6 a nearest point failed;
// -7 the box failed.
int glbDDLSub01(YCrv** crvP, const double* s, const double* e, const double* tolA) {
  YCrv* crv = *crvP;
  if (crv == nullptr) return 0;
  double t[2] = {0.0, 0.0};
  const double* ends[2] = {s, e};
  for (int k = 0; k < 2; ++k) {
    double dist = 0.0;
    int hst = 0;
    YHead* head = nullptr;
    const int st = ynpc00(3, ends[k], crv, tolA, &dist, &hst, &head);
    const bool ok = st >= 0 && head != nullptr && head->common_p != nullptr &&
                    head->common_p[0].start_chain_p != nullptr;
    if (ok) t[k] = static_cast<const YPcData*>(head->common_p[0].start_chain_p->data_p_p)->t;
    if (head != nullptr) WmFreeCn(head);
    if (!ok) return -6;
  }
  if (BdgCallerSnaps()) BdgSnpLinF("prm:%f - %f", t[0], t[1]);
  crv->prm_range_p->range_flag = YBND;
  crv->prm_range_p->ts = t[0];
  crv->prm_range_p->te = t[1];
  const double zero[2] = {0.0, 0.0};
  int dim = 0;
  return ykcb01(crv, 0, 0.0, 0.0, zero, &dim, crv->box) < 0 ? -7 : 0;
}

// Chord (last point minus first) of a boundary as a unit vector and length.
void glbChord(const NSglbfOutBnd& b, double* unit, double* len) {
  double c[3] = {0.0, 0.0, 0.0};
  if (b.npnt > 0)
    for (int a = 0; a < 3; ++a) c[a] = b.pnts[b.npnt - 1].cpntA[a] - b.pnts[0].cpntA[a];
  zqvt04(3, c, len, unit);
}

double glbPolyLen(const NSglbfOutBnd& b) {
  double s = 0.0;
  for (std::int32_t i = 0; i + 1 < b.npnt; ++i)
    s += std::sqrt(zqDist2(3, b.pnts[i].cpntA, b.pnts[i + 1].cpntA));
  return s;
}

// Whether boundary k can be the partner of a boundary with chord length len1.
bool glbPartner(const NSglbfOutBnd& k, double len1) {
  if (k.bndId == 0) return false;
  double u[3], len2 = 0.0;
  glbChord(k, u, &len2);
  return len2 / len1 >= 0.003 && len2 >= 0.1;
}

// Replaces the points of b by count records from its point first on.
// 0; -1; -2.
int glbCutPnts(NSglbfOutBnd* b, std::int32_t first, std::int32_t count, const char* freeStep) {
  auto* p = static_cast<NSplbfPlyLPnt*>(BmCAllocAry(567472, count, sizeof(NSplbfPlyLPnt)));
  if (p == nullptr) return glbDupFail(-1, "BmCAllocArea pnts2SP", BmStatus);
  std::memcpy(p, b->pnts + first, sizeof(NSplbfPlyLPnt) * count);
  if (BmFreeArea(b->pnts) != 0) {
    BmFreeArea(p);
    return glbDupFail(-2, freeStep, BmStatus);
  }
  b->pnts = p;
  b->npnt = count;
  return 0;
}

// Growing pair lists of cyclic index ranges to delete.
struct DupPairs {
  std::int32_t* s = nullptr;
  std::int32_t* e = nullptr;
  std::int32_t num = 0;
};

int glbPairAdd(DupPairs* pr, std::int32_t s, std::int32_t e) {
  std::int32_t** lists[2] = {&pr->s, &pr->e};
  const char* steps[2] = {"BmCAllocArea wsdata", "BmCAllocArea wedata"};
  for (int k = 0; k < 2; ++k) {
    void* p = *lists[k] == nullptr ? BmCAllocAry(567472, 1, sizeof(std::int32_t))
                                   : BmReallocAry(*lists[k], pr->num + 1, sizeof(std::int32_t));
    if (p == nullptr) return glbDupFail(-1, steps[k], BmStatus);
    *lists[k] = static_cast<std::int32_t*>(p);
  }
  pr->s[pr->num] = s;
  pr->e[pr->num] = e;
  ++pr->num;
  return 0;
}

int glbPairFree(DupPairs* pr) {
  if (pr->s != nullptr && BmFreeArea(pr->s) != 0)
    return glbDupFail(-2, "BmFreeArea wsdata", BmStatus);
  if (pr->e != nullptr && BmFreeArea(pr->e) != 0)
    return glbDupFail(-2, "BmFreeArea wedata", BmStatus);
  *pr = DupPairs{};
  return 0;
}

bool glbInPair(const DupPairs& pr, std::int32_t i) {
  for (std::int32_t m = 0; m < pr.num; ++m) {
    const std::int32_t s = pr.s[m], e = pr.e[m];
    if (s <= e ? (i >= s && i <= e) : (i >= s || i <= e)) return true;
  }
  return false;
}

// Looks at boundary j as the start of a spike; on a pair cuts the longer
// boundary back and records the range to delete. *next the next j (the
// loop's count to end the scan). 0; negative a failure.
int glbDupOne(const double* tolA, double tolLen, NSglbfOutLop* lop, std::int32_t j,
              DupPairs* pr, std::int32_t* next, bool snap) {
  const std::int32_t n = lop->nBnd;
  *next = j + 1;
  NSglbfOutBnd& bj = lop->bnds[j];
  if (bj.bndId == 0) return 0;
  double u1[3], len1 = 0.0;
  glbChord(bj, u1, &len1);
  if (len1 < 0.5 * tolLen) return 0;
  std::int32_t k = -1;
  for (std::int32_t i = j + 1; i < n && k < 0; ++i)
    if (glbPartner(lop->bnds[i], len1)) k = i;
  for (std::int32_t i = 0; i < n && k < 0; ++i)
    if (glbPartner(lop->bnds[i], len1)) k = i;
  if (k < 0) return 0;
  NSglbfOutBnd& bk = lop->bnds[k];
  double u2[3], len2 = 0.0;
  glbChord(bk, u2, &len2);
  const double prod = zqDot(3, u1, u2);
  if (snap)
    BdgSnpLinF("===>prod2:%.16f sin:%f leng1:%f leng2:%f", prod,
               std::sqrt(std::fmax(0.0, 1.0 - prod * prod)), len1, len2);
  if (prod >= -0.99) return 0;
  const double edglen1 = glbPolyLen(bj), edglen2 = glbPolyLen(bk);
  if (snap) BdgSnpLinF("edglen1:%f edglen2:%f", edglen1, edglen2);
  double foot1[3], foot2[3], prm1 = 0.0, prm2 = 0.0, dist1 = 0.0, dist2 = 0.0;
  if (glbDDLSub00(bk.npnt, bk.pnts, bj.pnts[0].cpntA, tolA, foot1, &prm1, &dist1) != 0)
    return glbDupFail(-4, "znpl01 dist1", 0);
  if (glbDDLSub00(bj.npnt, bj.pnts, bk.pnts[bk.npnt - 1].cpntA, tolA, foot2, &prm2, &dist2) != 0)
    return glbDupFail(-4, "znpl01 dist2", 0);
  if (snap) BdgSnpLinF("pnt-leng2:dist1:%f pnt-leng1:dist2:%f", dist1, dist2);
  if (dist1 / len1 >= 5.0 * tolA[0] && dist2 / len2 >= 5.0 * tolA[0]) return 0;

  std::int32_t s = j, e = k;
  if (std::fabs(edglen1 - edglen2) > 1.0 && edglen1 > edglen2) {
    // j runs on beyond where k comes back: j ends at the foot of k's end.
    const double f = std::floor(prm2);
    const auto m = static_cast<std::int32_t>(f) + (prm2 == f ? 1 : 2);
    if (m != 1) {
      const double before[3] = {bj.pnts[bj.npnt - 1].cpntA[0], bj.pnts[bj.npnt - 1].cpntA[1],
                                bj.pnts[bj.npnt - 1].cpntA[2]};
      if (snap) BdgSnpLinF("numpnt1:%d -> %d", bj.npnt, m);
      int st = glbCutPnts(&bj, 0, m, "BmFreeArea pnts1SP");
      if (st != 0) return st;
      std::memcpy(bj.pnts[m - 1].cpntA, foot2, sizeof foot2);
      if (snap) {
        BdgSnpLinF("before_epnt:%10.5f %10.5f %10.5f", before[0], before[1], before[2]);
        BdgSnpLinF("after_epnt:%10.5f %10.5f %10.5f", foot2[0], foot2[1], foot2[2]);
      }
      st = glbDDLSub01(&bj.crv, bj.pnts[0].cpntA, foot2, tolA);
      if (st != 0) return glbDupFail(-5, "YCrv-Inf ERROR", st);
      s = j == n - 1 ? 0 : j + 1;
    }
  } else if (std::fabs(edglen1 - edglen2) > 1.0) {
    // k comes back beyond where j started: k starts at the foot of j's start.
    const auto m = static_cast<std::int32_t>(std::floor(prm1));
    const std::int32_t count2 = bk.npnt - m;
    if (count2 != 1) {
      const double before[3] = {bk.pnts[0].cpntA[0], bk.pnts[0].cpntA[1], bk.pnts[0].cpntA[2]};
      if (snap) BdgSnpLinF("numpnt2:%d -> %d", bk.npnt, count2);
      int st = glbCutPnts(&bk, m, count2, "BmFreeArea pnts2SP");
      if (st != 0) return st;
      std::memcpy(bk.pnts[0].cpntA, foot1, sizeof foot1);
      if (snap) {
        BdgSnpLinF("before_spnt:%10.5f %10.5f %10.5f", before[0], before[1], before[2]);
        BdgSnpLinF("after_spnt:%10.5f %10.5f %10.5f", foot1[0], foot1[1], foot1[2]);
      }
      st = glbDDLSub01(&bk.crv, foot1, bk.pnts[bk.npnt - 1].cpntA, tolA);
      if (st != 0) return glbDupFail(-5, "YCrv-Inf ERROR", st);
      e = k == 0 ? n - 1 : k - 1;
    }
  }
  if (snap) BdgSnpLinF("idxA:%d - %d", s, e);
  const int st = glbPairAdd(pr, s, e);
  if (st != 0) return st;
  *next = k == 0 ? j + 1 : (k > j ? k + 1 : n);
  return 0;
}

// Rebuilds the loop entry without the boundaries of the pairs, with a gap
// entry where the boundaries left do not meet. 0 installed; -3 fewer than
// two boundaries left (the entry unchanged); -1; -2.
int glbDupRebuild(double tolLen, NSglbfOutLop* lop, const DupPairs& pr, bool snap) {
  const std::int32_t n = lop->nBnd;
  auto* nb = static_cast<NSglbfOutBnd*>(BmAllocAry(567472, n, sizeof(NSglbfOutBnd)));
  if (nb == nullptr) return glbDupFail(-1, "BmAllocArea wkbndInf", BmStatus);
  auto* kept = static_cast<std::int32_t*>(BmCAllocAry(567472, n, sizeof(std::int32_t)));
  if (kept == nullptr) {
    BmFreeArea(nb);
    return glbDupFail(-1, "BmAllocArea wkbndInf", BmStatus);
  }
  std::int32_t cnt = 0;
  bool mark = false;
  for (std::int32_t i = 0; i < n; ++i) {
    const NSglbfOutBnd& b = lop->bnds[i];
    if (glbInPair(pr, i)) {
      mark = true;
      continue;
    }
    if (cnt == 0 && b.bndId == 0) continue;
    if (cnt > 0 && mark) {
      mark = false;
      const NSglbfOutBnd& last = nb[cnt - 1];
      if (b.bndId != 0 && last.bndId != 0 && b.npnt > 0 && last.npnt > 0 &&
          std::sqrt(zqDist2(3, last.pnts[last.npnt - 1].cpntA, b.pnts[0].cpntA)) > tolLen)
        nb[cnt++] = NSglbfOutBnd{};
    }
    nb[cnt++] = b;
    kept[i] = 1;
  }
  if (cnt > 0 && nb[cnt - 1].bndId == 0) --cnt;
  if (snap) BdgSnpLinF("spnum:%d, numBnd:%d->%d", pr.num, n, cnt);
  if (cnt < 2) {
    BmFreeArea(kept);
    if (BmFreeArea(nb) != 0) return glbDupFail(-2, "BmFreeArea wkbndInf", BmStatus);
    return -3;
  }
  if (cnt < n) {
    void* p = BmReallocAry(nb, cnt, sizeof(NSglbfOutBnd));
    if (p == nullptr) {
      BmFreeArea(kept);
      BmFreeArea(nb);
      return glbDupFail(-1, "BmReallocArea wkbndInf", BmStatus);
    }
    nb = static_cast<NSglbfOutBnd*>(p);
  }
  // What the kept entries hold now belongs to the new array; the rest goes.
  for (std::int32_t i = 0; i < n; ++i) {
    NSglbfOutBnd& b = lop->bnds[i];
    if (kept[i] != 0) continue;
    if (b.crv != nullptr) WmFreeCvC(b.crv);
    b.crv = nullptr;
    if (b.pnts != nullptr && BmFreeArea(b.pnts) != 0) {
      BmFreeArea(kept);
      return glbDupFail(-2, "BmFreeArea pnts", BmStatus);
    }
    b.pnts = nullptr;
  }
  BmFreeArea(kept);
  if (BmFreeArea(lop->bnds) != 0) return glbDupFail(-2, "BmFreeArea bndInf", BmStatus);
  lop->bnds = nb;
  lop->nBnd = cnt;
  return 0;
}

}  // namespace

int NSglbDupDel(const double* tolA, double tolLen, NSglbfLpTree* node) {
  BDG_TRACE(567472, "NSglbDupDel");
  const bool snap = bdg_trc.snapping();
  NSglbfOutLop* lop = node->lopInf;
  if (lop->nBnd == 2) return 0;
  DupPairs pr;
  for (std::int32_t j = 0; j < lop->nBnd;) {
    std::int32_t next = j + 1;
    const int st = glbDupOne(tolA, tolLen, lop, j, &pr, &next, snap);
    if (st != 0) {
      glbPairFree(&pr);
      return st;
    }
    j = next;
  }
  if (pr.num == 0) return 0;
  if (snap)
    for (std::int32_t m = 0; m < pr.num; ++m) BdgSnpLinF("SEG[%d] - SEG[%d]", pr.s[m], pr.e[m]);
  const std::int32_t npair = pr.num;
  int st = glbDupRebuild(tolLen, lop, pr, snap);
  const int fst = glbPairFree(&pr);
  if (st == 0 && fst != 0) st = fst;
  if (st == -3) {
    if (NSglbDelTree(node) != 0) return glbDupFail(-2, "NSglbDelTree", -2);
    if (snap) BdgSnpLinF("\tspnum = %d", -3);
    return -3;
  }
  if (st != 0) return st;
  if (snap) BdgSnpLinF("\tspnum = %d", npair);
  return npair;
}

int NSglbLpDir(double tol, std::int32_t npnt, const double* pnts) {
  BDG_TRACE(74596, "NSglbLpDir");
  const bool snap = bdg_trc.snapping();
  if (snap) BdgSnpLinF("npnt:%d", npnt);
  if (npnt < 3)
    return glbOeFail(-2, "\n### %s ERROR(%d): %s##\n", "NSglbLpDir", -2, "Few Points!");
  double sum = 0.0;
  for (std::int32_t i = 0; i + 1 < npnt; ++i) {
    const double* a = pnts + 3 * i;
    const double* b = a + 3;
    const double term = a[0] * b[1] - b[0] * a[1];
    sum += term;
    if (snap) {
      BdgSnpLinF("%4d:%10.5f,%10.5f,%10.5f", i, a[0], a[1], a[2]);
      BdgSnpLinF("(%3d) (%9.4f,%9.4f)-(%9.4f,%9.4f) -> %f(%f)", i, a[0], a[1], b[0], b[1], term,
                 sum);
    }
  }
  const int r = sum > tol ? 1 : (sum < -tol ? 0 : -1);
  if (snap) BdgSnpLinF("return code %d", r);
  return r;
}

int NSglbGetLp(const double* tolA, double tolLen, NSglbfOutLop* lop, NSglbfLpTree** nodeP) {
  BDG_TRACE(74595, "NSglbGetLp");
  const bool snap = bdg_trc.snapping();
  auto fail = [](int own, const char* step, int st) {
    return glbOeFail(own, "\n### %s ERROR(%d): in %s return sts=%d\n", "NSglbGetLp", own, step,
                     st);
  };
  *nodeP = nullptr;
  auto* node = static_cast<NSglbfLpTree*>(BmCAllocAry(bdg_trc.id(), 1, sizeof(NSglbfLpTree)));
  if (node == nullptr) return fail(-1, "BmAllocArea lpdata", BmStatus);
  std::memcpy(node->box, lop->box, sizeof node->box);
  node->lopInf = lop;
  for (;;) {
    const int st = NSglbDupDel(tolA, tolLen, node);
    if (st == 0) break;
    if (st == -3) return 0;  // collapsed; the node is gone
    if (st < 0) {
      NSglbDelTree(node);
      return fail(-4, "NSglbDupDel", st);
    }
  }
  // Join the points: a boundary repeats the previous one's last point
  // unless it follows a gap entry (or is the first with points).
  double* pts = nullptr;
  std::int32_t cap = 0, used = 0;
  bool afterGap = true;
  for (std::int32_t b = 0; b < lop->nBnd; ++b) {
    const NSglbfOutBnd& bnd = lop->bnds[b];
    if (bnd.bndId == 0) {
      afterGap = true;
      continue;
    }
    if (bnd.npnt <= 0) continue;
    const std::int32_t from = (afterGap || used == 0) ? 0 : 1;
    afterGap = false;
    void* p = pts == nullptr ? BmAllocAry(bdg_trc.id(), bnd.npnt, 3 * sizeof(double))
                             : BmReallocAry(pts, cap + bnd.npnt, 3 * sizeof(double));
    if (p == nullptr) {
      if (pts != nullptr) BmFreeArea(pts);
      NSglbDelTree(node);
      return fail(-1, pts == nullptr ? "BmAllocArea pntsA" : "BmReallocArea pntsA", BmStatus);
    }
    pts = static_cast<double*>(p);
    cap += bnd.npnt;
    for (std::int32_t i = from; i < bnd.npnt; ++i, ++used) {
      std::memcpy(pts + 3 * used, bnd.pnts[i].cpntA, 3 * sizeof(double));
      if (snap) BdgSnpLinF("C %10.5f %10.5f %10.5f", pts[3 * used], pts[3 * used + 1],
                           pts[3 * used + 2]);
    }
  }
  if (used == 0) {
    // No points at all: the loop yields no polyline.
    if (pts != nullptr) BmFreeArea(pts);
    NSglbDelTree(node);
    return 0;
  }
  if (glbOeClose(&pts, &used, &cap, tolA[0]) != 0) {
    BmFreeArea(pts);
    NSglbDelTree(node);
    return fail(-1, "BmReallocArea pntsA", BmStatus);
  }
  if (used < cap) {
    void* p = BmReallocAry(pts, used, 3 * sizeof(double));
    if (p == nullptr) {
      BmFreeArea(pts);
      NSglbDelTree(node);
      return fail(-1, "BmReallocArea pntsA", BmStatus);
    }
    pts = static_cast<double*>(p);
  }
  node->pnts = pts;
  node->npnts = used;
  const int dir = NSglbLpDir(1e-6, used, pts);
  if (snap) BdgSnpLinF("dir:%d, npnts:%d", dir, used);
  if (dir == 1 || dir == 0) {
    node->dir = dir;
    *nodeP = node;
    return 0;
  }
  const bool noDir = dir == -1;
  if (NSglbDelTree(node) != 0) return fail(-2, "BmFreeArea lpdata", -2);
  if (noDir) return 0;
  return fail(-3, "NSglbLpDir", dir);
}
