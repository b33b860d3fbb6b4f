// Merge of two polylines of one scan plane into their upper envelope: the
// driver, the work lines and the intervals along the scan line.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "base/bdg.h"
#include "base/bm.h"
#include "base/bm_area_set.h"
#include "run/nskvn_run.h"
#include "store/nsplb.h"
#include "store/ply_internal.h"
#include "store/ply_merge_internal.h"

namespace {

constexpr const char* kName = "NSplbMrgPlyL2";
constexpr double kTol = 1e-6;

int uAxis(int scnDir) { return scnDir == 0 ? 0 : 1; }

// Takes into mem the areas of the intervals made so far: the interval
// array, each interval's line entries and its meetings.
void holdInfo(BmAreaSet* mem, const NSplbfMrgInfo* inf) {
  mem->Keep(inf->rngA);
  for (int i = 0; i < inf->numRng; ++i) {
    mem->Keep(inf->rngA[i].linA);
    mem->Keep(inf->rngA[i].crsA);
  }
}

int stepFail(const char* step, int rc, int status) {
  if (plbMrgLdm()) std::printf("[%s ERROR] on %s(): %d\n", kName, step, rc);
  return status;
}

}  // namespace

bool plbMrgLdm() { return NScmnxDbgPth != nullptr && NScmnxDbgPth->dbgLdm != 0; }

int NSplbMgZCalPT(const NSplbfMrgWkPnt* p1, const NSplbfMrgWkPnt* p2, double u,
                  NSplbfMrgWkPnt* resP) {
  int rc = 0;
  const double lo = p1->u < p2->u ? p1->u : p2->u, hi = p1->u < p2->u ? p2->u : p1->u;
  if (resP == nullptr) {
    rc = -1;
  } else if (u < lo - 1e-6 || u > hi + 1e-6) {
    rc = -3;
    if (plbMrgLdm()) std::printf("[%s WARNNING] Given Position is not on Line\n", "NSplbMgZCalPT");
  } else if (std::fabs(p2->u - p1->u) < 1e-8) {
    rc = -2;
    if (plbMrgLdm()) std::printf("[%s ERROR] Given 2 Point is Vertical Line\n", "NSplbMgZCalPT");
  } else {
    resP->index = -1;
    resP->count = 0;
    resP->u = u;
    resP->v = p1->v + (u - p1->u) * (p2->v - p1->v) / (p2->u - p1->u);
    return 0;
  }
  if (plbMrgLdm())
    std::printf("  P1 = %20.15lf, %20.15lf\n  P2 = %20.15lf, %20.15lf\n  u = %20.15lf\n", p1->u,
                p1->v, p2->u, p2->v, u);
  return rc;
}

int NSplbMrgPly01(int n, NSplbfPlyLPnt* pnts, const double* rng, double* lowP, int scnDir, double d,
                  double t, NSplbfMrgWkLin* wl) {
  constexpr const char* kStep = "NSplbMrgPly01";
  wl->num = 0;
  wl->pntA = nullptr;
  if (n < 1 || pnts == nullptr) return -1;
  if (scnDir != 0 && scnDir != 1) {
    if (plbMrgLdm()) std::printf("[%s ERROR] Scan Dir is not x or y-Axis\n", kStep);
    return -2;
  }
  const int ua = uAxis(scnDir), ca = 1 - ua;
  auto* w = static_cast<NSplbfMrgWkPnt*>(BmAllocAry(NSPLB_ID_MrgPlyL2, n, sizeof(NSplbfMrgWkPnt)));
  if (w == nullptr) return -3;
  int m = 0, k = 0;
  w[m++] = {0, 0, pnts[0].cpntA[ua], pnts[0].cpntA[2]};
  double prevOrig = pnts[0].cpntA[ua];
  for (int i = 1; i < n; ++i) {
    double* pu = &pnts[i].cpntA[ua];
    const double orig = *pu;
    if (*pu < pnts[k].cpntA[ua]) {
      // Folding back in u: set back onto the last kept point's u.
      if (prevOrig - orig > d && plbMrgLdm()) {
        std::printf("[%s ERROR] Given Line OreModori!\n", kStep);
        std::printf("  Pnt[%d] = %20.15lf, %20.15lf\n", i, orig, pnts[i].cpntA[2]);
        std::printf("  Ref[%d] = %20.15lf, %20.15lf\n", k, pnts[k].cpntA[ua], pnts[k].cpntA[2]);
      }
      *pu = pnts[k].cpntA[ua];
    }
    prevOrig = orig;
    if (std::fabs(pnts[i].cpntA[ca] - pnts[k].cpntA[ca]) > d) {
      if (plbMrgLdm()) {
        std::printf("[%s ERROR] Not on Scan-Plane\n", kStep);
        std::printf("  Pnt[%d] = %20.15lf\n  Ref[%d] = %20.15lf\n", i, pnts[i].cpntA[ca], k,
                    pnts[k].cpntA[ca]);
      }
      BmFreeArea(w);
      return -6;
    }
    const double* a = pnts[i].cpntA;
    const double* b = pnts[k].cpntA;
    const double dd = std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) +
                                (a[2] - b[2]) * (a[2] - b[2]));
    if (!(*pu > rng[0] && *pu < rng[1]) || dd >= d) {
      w[m++] = {i, 0, *pu, a[2]};
      k = i;
    } else {
      ++w[m - 1].count;
    }
  }
  // Lowest height over the range: from the point before the first one past
  // its lower end to the first one past its upper end.
  if (lowP != nullptr) {
    int j = 0;
    while (j < n && !(pnts[j].cpntA[ua] > rng[0])) ++j;
    double low = 1.7976931348623157e308;
    for (int i = j > 0 ? j - 1 : 0; i < n; ++i) {
      if (pnts[i].cpntA[2] < low) low = pnts[i].cpntA[2];
      if (pnts[i].cpntA[ua] > rng[1]) break;
    }
    *lowP = low;
  }
  // Vertical runs at the ends.
  int sts = 0, ref = 0;
  for (int i = 1; i < m; ++i) {
    if (std::fabs(w[i].u - w[ref].u) >= t) {
      ref = i;
    } else if (ref == 0) {
      sts |= 1;
    }
  }
  if (ref != m - 1) {
    if (ref == 0 && std::fabs(w[0].v - w[m - 1].v) > t) {
      if (plbMrgLdm()) std::printf("[%s ERROR] St-Pt -> Ed-Pt is Vertical Line\n", kStep);
      BmFreeArea(w);
      return -7;
    }
    sts |= 2;
  }
  auto* shr = static_cast<NSplbfMrgWkPnt*>(BmReallocAry(w, m, sizeof(NSplbfMrgWkPnt)));
  if (shr == nullptr) {
    BmFreeArea(w);
    return -4;
  }
  wl->num = m;
  wl->pntA = shr;
  return sts;
}

int NSplbMrgPly11(const NSplbfMrgWkLin* wl, double u, int c, int mode, double tol, int* idx,
                  int* inside) {
  const NSplbfMrgWkPnt* w = wl->pntA;
  const int last = wl->num - 1;
  if (u < w[0].u - tol || u > w[last].u + tol || c < 0 || c > last) return 0;
  int p = -1;
  *inside = 0;
  if (c == last) {
    if (std::fabs(u - w[last].u) > tol) return 0;
    p = last;
  } else {
    for (int j = c; j < last; ++j) {
      if (w[j + 1].u + tol < u) continue;
      if (std::fabs(u - w[j].u) <= tol) {
        p = j;
      } else if (std::fabs(u - w[j + 1].u) <= tol) {
        p = j + 1;
      } else if (u > w[j].u && u < w[j + 1].u) {
        *idx = j;
        *inside = 1;
        return 1;
      }
      break;
    }
    if (p < 0) return 0;
  }
  if (mode == 1)
    while (p < last && std::fabs(w[p + 1].u - u) <= tol) ++p;
  *idx = p;
  return 1;
}

namespace {

// The position of a line at u (located from segment c with mode) into side
// k (0 start, 1 end) of e; -4 when u is not on the line.
int posAt(const NSplbfMrgWkLin* wl, double u, int c, int mode, double tol, int k, NSplbfMrgLin* e) {
  int j = 0, in = 0;
  if (NSplbMrgPly11(wl, u, c, mode, tol, &j, &in) == 0) return -4;
  const NSplbfMrgWkPnt* w = wl->pntA;
  double* uv = k == 0 ? e->start : e->end;
  e->segno[k] = j;
  if (in == 0) {
    e->edgeA[k] = 1;
    e->segpar[k] = 0.0;
    uv[0] = w[j].u;
    uv[1] = w[j].v;
    return 0;
  }
  NSplbfMrgWkPnt at;
  if (NSplbMgZCalPT(&w[j], &w[j + 1], u, &at) != 0) return -4;
  e->edgeA[k] = 0;
  e->segpar[k] = (u - w[j].u) / (w[j + 1].u - w[j].u);
  uv[0] = u;
  uv[1] = at.v;
  return 0;
}

// The first or last point of a line as side k of a position.
void endOf(const NSplbfMrgWkLin* wl, int k, NSplbfMrgLin* e) {
  const int i = k == 0 ? 0 : wl->num - 1;
  e->edgeA[k] = 1;
  e->segno[k] = i;
  e->segpar[k] = 0.0;
  double* uv = k == 0 ? e->start : e->end;
  uv[0] = wl->pntA[i].u;
  uv[1] = wl->pntA[i].v;
}

// One more interval of numLin lines; its entries come with their positions.
NSplbfMrgRng* addRng(NSplbfMrgInfo* inf, int numLin) {
  NSplbfMrgRng* r = &inf->rngA[inf->numRng++];
  std::memset(r, 0, sizeof *r);
  r->numLin = numLin;
  return r;
}

// Start and end line of an interval: the higher one (line 1 when equal).
void upperLines(NSplbfMrgRng* r) {
  const NSplbfMrgLin* a = &r->linA[0];
  const NSplbfMrgLin* b = r->numLin == 2 ? &r->linA[1] : a;
  const NSplbfMrgLin* s = b->start[1] > a->start[1] ? b : a;
  const NSplbfMrgLin* e = b->end[1] > a->end[1] ? b : a;
  r->stLin = s->lineno;
  r->edLin = e->lineno;
  std::memcpy(r->stUV, s->start, sizeof r->stUV);
  std::memcpy(r->edUV, e->end, sizeof r->edUV);
}

}  // namespace

int NSplbMrgPly09(NSplbfMrgRng* r, int ent, int L, int k, const NSplbfMrgLin* pos) {
  if (r->linA == nullptr) {
    r->linA = static_cast<NSplbfMrgLin*>(BmCAllocAry(NSPLB_ID_MrgPlyL2, 2, sizeof(NSplbfMrgLin)));
    if (r->linA == nullptr) return -2;
  }
  if (ent < 0 || ent >= 2) {
    if (plbMrgLdm()) std::printf("[%s ERROR] Set Data Position Over Flow\n", "NSplbMrgPly09");
    return -4;
  }
  NSplbfMrgLin* e = &r->linA[ent];
  e->lineno = L;
  e->edgeA[k] = pos->edgeA[k];
  e->segno[k] = pos->segno[k];
  e->segpar[k] = pos->segpar[k];
  std::memcpy(k == 0 ? e->start : e->end, k == 0 ? pos->start : pos->end, sizeof e->start);
  return 0;
}

int NSplbMrgPly10(const NSplbfMrgWkLin* wl, NSplbfMrgRng* r, double u, const int* hint, double tol,
                  int k) {
  for (int L = 1; L <= 2; ++L) {
    NSplbfMrgLin pos{};
    int rc = posAt(&wl[L - 1], u, hint[L - 1], 0, tol, k, &pos);
    if (rc == 0) rc = NSplbMrgPly09(r, L - 1, L, k, &pos);
    if (rc != 0) return rc;
  }
  return 0;
}

int NSplbMrgPly02(const NSplbfMrgWkLin* wl, double tol, NSplbfMrgInfo* inf) {
  inf->numRng = 0;
  const int lead = wl[1].pntA[0].u <= wl[0].pntA[0].u - tol ? 2 : 1, trail = 3 - lead;
  const NSplbfMrgWkLin* LW = &wl[lead - 1];
  const NSplbfMrgWkLin* TW = &wl[trail - 1];
  const double leadLast = LW->pntA[LW->num - 1].u, trailFirst = TW->pntA[0].u;
  if (trailFirst - tol > leadLast) return 1;
  inf->rngA = static_cast<NSplbfMrgRng*>(BmCAllocAry(NSPLB_ID_MrgPlyL2, 3, sizeof(NSplbfMrgRng)));
  if (inf->rngA == nullptr) return -2;
  NSplbfMrgLin pos{};
  int rc = 0;
  // Stores side k of a one-line interval: the line's own end, or pos.
  auto one = [&](NSplbfMrgRng* r, int L, int k, bool own) {
    if (own) endOf(&wl[L - 1], k, &pos);
    return NSplbMrgPly09(r, 0, L, k, &pos);
  };
  if (std::fabs(leadLast - trailFirst) <= tol) {
    // Touching end to start: each line alone, one after the other.
    const int order[2] = {lead, trail};
    for (int L : order) {
      NSplbfMrgRng* r = addRng(inf, 1);
      if ((rc = one(r, L, 0, true)) != 0 || (rc = one(r, L, 1, true)) != 0) return rc;
    }
  } else {
    int j = 0, in = 0, hint[2] = {0, 0};
    NSplbfMrgRng* r = nullptr;
    if (NSplbMrgPly11(TW, LW->pntA[0].u, 0, 0, tol, &j, &in) == 1) {
      // Both lines start together.
      r = addRng(inf, 2);
      if ((rc = NSplbMrgPly10(wl, r, LW->pntA[0].u, hint, tol, 0)) != 0) return rc;
    } else {
      // The leading line alone up to the trailing line's start.
      NSplbfMrgRng* r0 = addRng(inf, 1);
      if ((rc = one(r0, lead, 0, true)) != 0) return rc;
      if ((rc = posAt(LW, trailFirst, 0, 0, tol, 1, &pos)) != 0) return rc;
      if ((rc = one(r0, lead, 1, false)) != 0) return rc;
      hint[lead - 1] = pos.segno[1];
      r = addRng(inf, 2);
      if ((rc = NSplbMrgPly10(wl, r, trailFirst, hint, tol, 0)) != 0) return rc;
    }
    // End of the two-line interval: together, or at the shorter line's end
    // and the longer line alone from there.
    const double l1 = wl[0].pntA[wl[0].num - 1].u, l2 = wl[1].pntA[wl[1].num - 1].u;
    if (std::fabs(l1 - l2) <= tol) {
      for (int L = 1; L <= 2; ++L) {
        endOf(&wl[L - 1], 1, &pos);
        if ((rc = NSplbMrgPly09(r, L - 1, L, 1, &pos)) != 0) return rc;
      }
    } else {
      const int shorter = l1 < l2 ? 1 : 2, longer = 3 - shorter;
      endOf(&wl[shorter - 1], 1, &pos);
      if ((rc = NSplbMrgPly09(r, shorter - 1, shorter, 1, &pos)) != 0) return rc;
      const int from = r->linA[longer - 1].segno[0];
      if ((rc = posAt(&wl[longer - 1], shorter == 1 ? l1 : l2, from, 1, tol, 1, &pos)) != 0)
        return rc;
      if ((rc = NSplbMrgPly09(r, longer - 1, longer, 1, &pos)) != 0) return rc;
      NSplbfMrgRng* r2 = addRng(inf, 1);
      pos.edgeA[0] = pos.edgeA[1];
      pos.segno[0] = pos.segno[1];
      pos.segpar[0] = pos.segpar[1];
      std::memcpy(pos.start, pos.end, sizeof pos.start);
      if ((rc = one(r2, longer, 0, false)) != 0 || (rc = one(r2, longer, 1, true)) != 0) return rc;
    }
  }
  for (int i = 0; i < inf->numRng; ++i) upperLines(&inf->rngA[i]);
  auto* shr =
      static_cast<NSplbfMrgRng*>(BmReallocAry(inf->rngA, inf->numRng, sizeof(NSplbfMrgRng)));
  if (shr != nullptr) inf->rngA = shr;
  return 0;
}

namespace {

// What the steps of one merge share.
struct L2 {
  int num1;
  NSplbfPlyLPnt* ply1SP;
  int num2;
  NSplbfPlyLPnt* ply2SP;
  int scnDir;
  int ua;
  bool dbg;
  BmAreaSet* mem;                 // everything the merge allocates
  NSplbfMrgWkLin wl[2] = {{0, nullptr}, {0, nullptr}};
  NSplbfMrgInfo inf = {0, nullptr};
  int endno = 0;                  // the prefix of line 1 set aside
  NSplbfPlyLPnt* p1 = nullptr;    // line 1 after the prefix
  int n1 = 0;
  std::int32_t nrm[2] = {0, 0};
  NSplbfPlyLPnt* pts = nullptr;   // the merged points
  int mk = 0;
  int room = 0;
  NSplbfPlyLPnt extra{};          // a point put before the prefix
  bool hasExtra = false;
};

// A failure of the merge: reported with the scan position; the status.
int scanFail(const L2& m, int status) {
  if (plbMrgLdm()) {
    const double pos = m.ply1SP[0].cpntA[m.scnDir == 0 ? 1 : 0];
    std::printf("[%s ERROR] Scan Dir = %d / Pos = %lf\n", kName, m.scnDir, pos);
  }
  if (m.dbg) {
    BdgSnpLin("");
    BdgSnpLinF("<%s> Output (*mrgPlySPP): [ %d Ten ]", kName, 0);
    BdgSnpLinF("<%s> <---------- End", kName);
  }
  return status;
}

// A failed allocation of count points: reported; the scan failure -2.
int allocFail(const L2& m, const char* what, int count) {
  if (plbMrgLdm()) {
    std::printf("<%s> ERROR:%s = %d\n", kName, what, count);
    std::printf("[%s ERROR] BmAllocArea() return NULL\n", kName);
  }
  return scanFail(m, -2);
}

// The work lines of both polylines (line 1 after its prefix) and the
// lowest height of line 1 over the range rng. 0; the scan failure.
int workLines(L2* m, const double* rng, double* low1) {
  int rc = NSplbMrgPly01(m->n1, m->p1, rng, low1, m->scnDir, kTol, kTol, &m->wl[0]);
  m->mem->Keep(m->wl[0].pntA);
  if (rc >= 0) {
    m->nrm[0] = rc;
    rc = NSplbMrgPly01(m->num2, m->ply2SP, rng, nullptr, m->scnDir, kTol, kTol, &m->wl[1]);
    m->mem->Keep(m->wl[1].pntA);
    m->nrm[1] = rc;
  }
  if (rc < 0) return scanFail(*m, stepFail("NSplbMrgPly01", rc, -4));
  if (m->dbg) {
    plbMrgDspWkP(kName, "Line 1", 3, m->wl[0].num, m->wl[0].pntA);
    plbMrgDspWkP(kName, "Line 2", 3, m->wl[1].num, m->wl[1].pntA);
    BdgSnpLinF("<%s> nrmflgA[] = %d / %d", kName, m->nrm[0], m->nrm[1]);
  }
  return 0;
}

// The intervals along the scan line, the meetings of two lines in each,
// and the additions at the ends (add). 0; 1 nothing to merge; the scan
// failure.
int intervals(L2* m, NSplbfMrgLin* add) {
  int rc = NSplbMrgPly02(m->wl, kTol, &m->inf);
  holdInfo(m->mem, &m->inf);
  if (rc == 1) return 1;
  if (rc < 0) return scanFail(*m, stepFail("NSplbMrgPly02", rc, -5));
  for (int i = 0; i < m->inf.numRng; ++i) {
    if (m->inf.rngA[i].numLin != 2) continue;
    rc = NSplbMrgPly03(m->wl, &m->inf, i, kTol, kTol);
    m->mem->Keep(m->inf.rngA[i].crsA);
    if (rc < 0) return scanFail(*m, stepFail("NSplbMrgPly03", rc, -6));
  }
  if (m->dbg) {
    BdgSnpLin("Made Kasanari Kukan = ");
    plbMrgDspInf(kName, nullptr, 3, &m->inf);
  }
  NSplbMrgPly04(m->wl, &m->inf, 0.1, kTol, m->nrm, add);
  return 0;
}

// The stretches of the envelope in order (*strP, *nsP): the addition at
// the start (or, with a prefix, the extra point it needs), the stretches
// of the intervals, the addition at the end. 0; the scan failure.
int stretches(L2* m, const NSplbfMrgLin* add, double f1, double f2, NSplbfMrgLin** strP,
              int* nsP) {
  int need = 0;
  for (int i = 0; i < m->inf.numRng; ++i)
    need += 1 + (m->inf.rngA[i].numLin == 2 ? m->inf.rngA[i].numCrs : 0);
  const int strRoom = 2 * (need + 2);
  NSplbfMrgLin* str = m->mem->TakeZero<NSplbfMrgLin>(strRoom);
  if (str == nullptr) return allocFail(*m, "mkplynum", strRoom);
  int ns = 0;
  if (add[0].lineno != 0 && f2 - f1 < 0.1) {
    if (m->endno == 0) {
      str[ns] = add[0];
      str[ns++].stat = 1;
    } else if (m->ply1SP[0].cpntA[2] - add[0].start[1] > 1e-6) {
      NSplbfPlyLPnt& extra = m->extra;
      extra = m->ply1SP[0];
      const double dz = extra.cpntA[2] - add[0].start[1];
      extra.cpntA[2] = add[0].start[1];
      extra.tpntA[2] -= dz;
      extra.d1flg = 1;
      extra.d2flg = 0;
      extra.xyA[0] = extra.xyA[1] = -99999.0;
      m->hasExtra = true;
    }
  }
  NSplbMrgPly05(&m->inf, kTol, str, &ns);
  if (add[1].lineno != 0) {
    NSplbfMrgLin* last = ns > 0 ? &str[ns - 1] : nullptr;
    if (last != nullptr && last->lineno == add[1].lineno) {
      last->edgeA[1] = add[1].edgeA[1];
      last->segno[1] = add[1].segno[1];
      last->segpar[1] = add[1].segpar[1];
      std::memcpy(last->end, add[1].end, sizeof last->end);
    } else {
      str[ns] = add[1];
      str[ns++].stat = 1;
    }
  }
  if (m->dbg) plbMrgDspLin(kName, "Stretches", 3, ns, str);
  *strP = str;
  *nsP = ns;
  return 0;
}

// The points of the stretches, each from its own line. 0; the scan failure.
int stretchPoints(L2* m, NSplbfMrgLin* str, int ns) {
  int cnt = 0;
  int rc = NSplbMrgPly08(m->wl, str, ns, &cnt);
  if (rc < 0) return scanFail(*m, stepFail("NSplbMrgPly08", rc, -10));
  m->room = cnt > 0 ? cnt : 1;
  m->pts = m->mem->Take<NSplbfPlyLPnt>(m->room);
  if (m->pts == nullptr) return allocFail(*m, "*numMrgPlyP", m->room);
  for (int s = 0; s < ns; ++s) {
    const bool one = str[s].lineno == 1;
    // The step grows the points where it must: held again as they are.
    m->mem->Give(m->pts);
    rc = NSplbMrgPly06(one ? m->n1 : m->num2, one ? m->p1 : m->ply2SP, &str[s], m->scnDir,
                       &m->pts, &m->mk, &m->room);
    m->mem->Keep(m->pts);
    if (rc < 0) return scanFail(*m, stepFail("NSplbMrgPly06", rc, -9));
  }
  if (plbMrgLdm() && m->mk > cnt) {
    std::printf("NSplbMrgPlyL2:#############Alloc least(%d)\n", m->mk - cnt);
    std::printf("NSplbMrgPlyL2:### mkpntnum=%d (*numMrgPlyP)=%d mkplynum=%d (*endnoP)=%d\n", cnt,
                m->mk, ns, m->endno);
  }
  return 0;
}

// The merged points when both lines have more than one point. 0; 1 nothing
// to merge; the scan failure.
int mergeLines(L2* m, double f1, double f2) {
  NSplbfMrgLin add[2];
  int rc = intervals(m, add);
  if (rc != 0) return rc;
  NSplbfMrgLin* str = nullptr;
  int ns = 0;
  rc = stretches(m, add, f1, f2, &str, &ns);
  if (rc != 0) return rc;
  return stretchPoints(m, str, ns);
}

// The result: the extra point, the prefix and the merged points; without
// the first two the merged points are handed over as they are. 0; the
// scan failure.
int result(L2* m, int* numMrgPlyP, NSplbfPlyLPnt** mrgPlySPP) {
  const int endno = m->endno, mk = m->mk;
  const int total = (m->hasExtra ? 1 : 0) + endno + mk;
  NSplbfPlyLPnt* res = nullptr;
  if (mk < 1) return scanFail(*m, -9);
  if (total == mk) {
    res = m->mem->Give(m->pts);
  } else {
    res = static_cast<NSplbfPlyLPnt*>(BmAllocAry(NSPLB_ID_MrgPlyL2, total, sizeof(NSplbfPlyLPnt)));
    if (res == nullptr) return allocFail(*m, "*numMrgPlyP", total);
    int k = 0;
    if (m->hasExtra) res[k++] = m->extra;
    std::memcpy(res + k, m->ply1SP, sizeof(NSplbfPlyLPnt) * static_cast<std::size_t>(endno));
    std::memcpy(res + k + endno, m->pts, sizeof(NSplbfPlyLPnt) * static_cast<std::size_t>(mk));
  }
  res[0].ccvflg = 0;
  res[total - 1].ccvflg = 0;
  *numMrgPlyP = total;
  *mrgPlySPP = res;
  if (m->dbg) {
    BdgSnpLin("");
    BdgSnpLinF("<%s> Output (*mrgPlySPP): [ %d Ten ]", kName, total);
    NScmnDbgPutPly(total, res, 8);
    BdgSnpLinF("<%s> <---------- End", kName);
  }
  return 0;
}

}  // namespace

int NSplbMrgPlyL2(int num1, NSplbfPlyLPnt* ply1SP, int num2, NSplbfPlyLPnt* ply2SP, void* spare,
                  const double* box2, int* endnoP, int scnDir, int spare1, int spare2, int spare3,
                  int* numMrgPlyP, NSplbfPlyLPnt** mrgPlySPP) {
  BDG_TRACE(NSPLB_ID_MrgPlyL2, "NSplbMrgPlyL2");
  (void)spare;
  (void)spare1;
  (void)spare2;
  (void)spare3;
  const int ua = uAxis(scnDir);
  // Debug switch: traced, DBGLDM on and the scan position in the window.
  NSkvnxDbg.mrgDbg = 0;
  if (ply1SP != nullptr && num1 > 0 && bdg_trc.snapping() && plbMrgLdm()) {
    const double pos = ply1SP[0].cpntA[scnDir == 0 ? 1 : 0];
    if (pos > NScmnxDbgPth->posA[0] - 0.1 && pos < NScmnxDbgPth->posA[1] + 0.1) NSkvnxDbg.mrgDbg = 1;
  }
  const bool dbg = NSkvnxDbg.mrgDbg != 0;
  if (numMrgPlyP != nullptr) *numMrgPlyP = 0;
  if (mrgPlySPP != nullptr) *mrgPlySPP = nullptr;
  if (num1 < 1 || num2 < 1 || ply1SP == nullptr || ply2SP == nullptr || box2 == nullptr ||
      endnoP == nullptr || numMrgPlyP == nullptr || mrgPlySPP == nullptr ||
      (scnDir != 0 && scnDir != 1) || *endnoP < 0 || *endnoP >= num1) {
    if (plbMrgLdm()) std::printf("[%s ERROR] Input Parameter: NG Status = %d\n", kName, -1);
    return -1;
  }
  if (dbg) {
    BdgSnpLinF("\n<%s> Start ---------->", kName);
    BdgSnpLinF("<%s> Given ply1SP [ %d Ten ]", kName, num1);
    NScmnDbgPutPly(num1, ply1SP, 6);
    BdgSnpLinF("<%s> Given ply2SP [ %d Ten ]", kName, num2);
    NScmnDbgPutPly(num2, ply2SP, 6);
  }
  // Everything the merge allocates, released on every way out.
  BmAreaSet mem(NSPLB_ID_MrgPlyL2);
  L2 m{num1, ply1SP, num2, ply2SP, scnDir, ua, dbg, &mem};

  // Polylines apart along the scan line are not merged: this is decided on
  // the input, before the prefix of the first one is set aside.
  const double f1 = ply1SP[0].cpntA[ua], f2 = ply2SP[0].cpntA[ua];
  const double e1 = ply1SP[num1 - 1].cpntA[ua], e2 = ply2SP[num2 - 1].cpntA[ua];
  if (f2 <= f1 - kTol ? f1 - kTol > e2 : f2 - kTol > e1) return 1;

  const double rng[2] = {(f1 > f2 ? f1 : f2) - 2e-6, (e1 < e2 ? e1 : e2) + 2e-6};
  const bool inside = f2 > f1 + 1e-6 && e2 < e1 - 1e-6;
  int endno = *endnoP;
  for (int i = endno; i < num1 && ply1SP[i].cpntA[ua] < rng[0]; ++i) endno = i;
  *endnoP = endno;
  m.endno = endno;
  m.p1 = ply1SP + endno;
  m.n1 = num1 - endno;

  double low1 = 0.0;
  int rc = workLines(&m, rng, &low1);
  if (rc != 0) return rc;
  if (inside && low1 > box2[5]) return 2;

  // The merged points of the merge proper (after the prefix).
  if (m.wl[0].num == 1 || m.wl[1].num == 1) {
    const NSplbfPlyLPnt* src = m.wl[0].num == 1 ? ply2SP : m.p1;
    const int ns = m.wl[0].num == 1 ? num2 : m.n1;
    m.pts = mem.Take<NSplbfPlyLPnt>(ns);
    if (m.pts == nullptr) return scanFail(m, -2);
    std::memcpy(m.pts, src, sizeof(NSplbfPlyLPnt) * static_cast<std::size_t>(ns));
    m.mk = ns;
  } else {
    rc = mergeLines(&m, f1, f2);
    if (rc != 0) return rc;
  }
  return result(&m, numMrgPlyP, mrgPlySPP);
}
