// Trace CL inside another, related trace CL of the same level would cut the
// same uncut material twice: such a CL is removed from the CL data list,
// the CL path list and the CL info list, and the ranges it separated on
// each scan line it crossed are merged back in the uncut region.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "base/bm.h"
#include "machining/offset/nskvn_ofs.h"
#include "machining/trace/nskvn_trs.h"
#include "machining/trace/trs_grid_internal.h"
#include "machining/trace/trs_index_internal.h"
#include "scan/nsscn.h"

namespace {

using namespace trsg;

constexpr double kPosTol = 0.01;  // same scan line by position
constexpr double kBoxTol = 0.01;
constexpr double kLargeRatio = 50.0;
constexpr int kSmallSegments = 25;

// Unlinks cl from the list and frees it with its points.
int kvnDelTrsCL(NSkvnfCLData** headP, NSkvnfCLData* cl) {
  if (headP == nullptr || cl == nullptr) return -1;
  if (cl->preSP != nullptr) cl->preSP->nxtSP = cl->nxtSP;
  if (cl->nxtSP != nullptr) cl->nxtSP->preSP = cl->preSP;
  if (*headP == cl) *headP = cl->nxtSP;
  for (NSkvnfCLPoint* p = cl->clPntSP; p != nullptr;) {
    NSkvnfCLPoint* n = p->nxtSP;
    if (BmFreeArea(p) != 0) return -2;
    p = n;
  }
  return BmFreeArea(cl) != 0 ? -3 : 0;
}

// Removes the element path and the CL info entry of cl.
int kvnCTCSub01(NSplbfPthPts** pthP, NSplbfEltPPts** lastP, NSkvnfCLInfHed* inf,
                const NSkvnfCLData* cl) {
  if (pthP == nullptr || *pthP == nullptr || cl == nullptr) return -1;
  NSplbfPthPts* pth = *pthP;
  NSplbfEltPPts* prev = nullptr;
  NSplbfEltPPts* e = pth->eltPPtsSP;
  while (e != nullptr && e->typnum != cl->clno) {
    prev = e;
    e = e->nextSP;
  }
  if (e == nullptr) return -2;
  if (prev == nullptr) {
    pth->eltPPtsSP = e->nextSP;
  } else {
    prev->nextSP = e->nextSP;
  }
  if (e->pntsSP != nullptr) BmFreeArea(e->pntsSP);
  BmFreeArea(e);
  pth->numEltPPts -= 1;
  NSplbfEltPPts* last = pth->eltPPtsSP;
  while (last != nullptr && last->nextSP != nullptr) last = last->nextSP;
  if (lastP != nullptr) *lastP = last;
  if (inf == nullptr || inf->clInfA == nullptr) return 0;
  for (int i = 0; i < inf->numCL; ++i) {
    if (inf->clInfA[i].No != cl->clno) continue;
    if (inf->clInfA[i].parentP != nullptr) BmFreeArea(inf->clInfA[i].parentP);
    for (int k = i; k + 1 < inf->numCL; ++k) inf->clInfA[k] = inf->clInfA[k + 1];
    NSkvnfCLInf& z = inf->clInfA[inf->numCL - 1];
    std::memset(&z, 0, sizeof z);
    inf->numCL -= 1;
    break;
  }
  return 0;
}

const NSkvnfCLInf* EntryOf(const NSkvnfCLInfHed* inf, int no) {
  for (int i = 0; i < inf->numCL; ++i) {
    if (inf->clInfA[i].No == no) return &inf->clInfA[i];
  }
  return nullptr;
}

bool InParents(const std::int32_t* par, int id) {
  for (int k = 1; k <= par[0]; ++k) {
    if (par[k] == id) return true;
  }
  return false;
}

// 1 when a and b descend from the same CL of the level before, 0 not, 2
// their group ids differ.
int kvnCTCSub06(int /*dbg*/, const NSkvnfCLData* a, const NSkvnfCLData* b,
                const NSkvnfCLInfHed* inf) {
  if (a == nullptr || b == nullptr || inf == nullptr || inf->clInfA == nullptr) return -1;
  const NSkvnfCLInf* ea = EntryOf(inf, a->clno);
  if (ea == nullptr) return -2;
  const NSkvnfCLInf* eb = EntryOf(inf, b->clno);
  if (eb == nullptr) return -3;
  if (ea->grpId != eb->grpId) return 2;
  const std::int32_t* pa = ea->parentP;
  const std::int32_t* pb = eb->parentP;
  if (pa == nullptr && pb == nullptr) return ea->preId == eb->preId ? 1 : 0;
  if (pa != nullptr && pb == nullptr) return InParents(pa, eb->preId) ? 1 : 0;
  if (pa == nullptr) return InParents(pb, ea->preId) ? 1 : 0;
  for (int k = 1; k <= pa[0]; ++k) {
    if (InParents(pb, pa[k])) return 1;
  }
  return 0;
}

// The polygon of a CL's points, repeated points within TOLERANCE left out.
int kvnCTCSub03(int /*dbg*/, const NSkvnfCLData* cl, double (**polyP)[3], int* numP) {
  *polyP = nullptr;
  *numP = 0;
  const int room = cl->numclp > 0 ? cl->numclp : 1;
  auto* poly = static_cast<double(*)[3]>(
      BmAllocAry(BDG_ID_NSkvnChkTrsCL, room, sizeof(double[3])));
  if (poly == nullptr) return -1;
  const double tol = Tol();
  int n = 0;
  for (const NSkvnfCLPoint* p = cl->clPntSP; p != nullptr && n < room; p = p->nxtSP) {
    const double* c = p->clptS.pntS;
    bool differs = n == 0;
    for (int k = 0; n > 0 && k < 3; ++k) differs = differs || std::fabs(c[k] - poly[n - 1][k]) > tol;
    if (!differs) continue;
    std::memcpy(poly[n++], c, sizeof poly[0]);
  }
  if (n > 1) {
    bool same = true;
    for (int k = 0; k < 3; ++k) same = same && std::fabs(poly[n - 1][k] - poly[0][k]) < tol;
    if (same) --n;
  }
  *polyP = poly;
  *numP = n;
  return 0;
}

// Whether point pnt lies inside the polygon of cl: *resP 1 inside, 0 not.
int kvnCTCSub04(int dbg, const NSkvnfCLData* cl, const double* pnt, int* resP) {
  double(*poly)[3] = nullptr;
  int n = 0;
  if (kvnCTCSub03(dbg, cl, &poly, &n) != 0) return -2;
  if (n < 3) {
    // A CL within TOLERANCE of a point or a stretch encloses nothing.
    BmFreeArea(poly);
    *resP = 0;
    return 0;
  }
  int io = 0;
  double edg[6];
  const int st = NSscnJdgInOut(pnt, 3, n, poly, Tol(), &io, edg);
  BmFreeArea(poly);
  if (st < 0) return -3;
  *resP = io == 1 ? 1 : 0;
  return 0;
}

bool SameLine(const NSkvnfScnInf& a, int dir, double pos) {
  return a.scnDir == dir && std::fabs(a.pthPos - pos) <= kPosTol;
}

// After a merge of ranges at P's index on P's line, the indexes of the
// points of the other CL on that line move down by one; with the removed
// CL's own later points, so that its next pair on the line still names
// its ranges.
int kvnCTCSub02(NSkvnfCLData* cl, NSkvnfUnCutRegion* ucr, NSkvnfCLData** headP,
                const NSkvnfCLPoint* P) {
  if (cl == nullptr || ucr == nullptr || headP == nullptr || P == nullptr) return -1;
  const int dir = P->scnInfS.scnDir;
  const double pos = P->scnInfS.pthPos;
  auto renumber = [&](NSkvnfCLPoint* q) {
    if (!SameLine(q->scnInfS, dir, pos) || q->clptS.no <= 0) return;
    if ((P->clptS.type == 1 && q->clptS.no >= P->clptS.no) ||
        (P->clptS.type == 2 && q->clptS.no > P->clptS.no)) {
      q->clptS.no -= 1;
    }
  };
  for (NSkvnfCLData* t = *headP; t != nullptr; t = t->nxtSP) {
    if (t == cl) continue;
    for (NSkvnfCLPoint* q = t->clPntSP; q != nullptr; q = q->nxtSP) renumber(q);
  }
  for (NSkvnfCLPoint* q = cl->clPntSP; q != nullptr; q = q->nxtSP) {
    if (q->clptS.trcIdx != -1) renumber(q);
  }
  return 0;
}

// Merges back the ranges that the removed CL separated on its scan lines.
int kvnChgTrsUCR(int /*dbg*/, NSkvnfCLData* cl, NSkvnfUnCutRegion* ucr, NSkvnfCLData** headP) {
  if (cl == nullptr || ucr == nullptr) return -1;
  for (NSkvnfCLPoint* P = cl->clPntSP; P != nullptr; P = P->nxtSP) {
    if (P->clptS.trcIdx == -1 || P->clptS.type < 0 || P->clptS.type > 2) continue;
    const int fam = Fam(P->scnInfS.scnDir);
    if (fam < 0) continue;
    const Lines l = LinesOf(ucr, fam);
    NSkvnfUnCutRng* line = nullptr;
    for (int k = 0; l.ary != nullptr && k < l.num; ++k) {
      if (l.ary[k].numRng >= 1 && std::fabs(l.ary[k].scnInf.pthPos - P->scnInfS.pthPos) <= kPosTol) {
        line = &l.ary[k];
        break;
      }
    }
    if (line == nullptr) continue;
    NSkvnfCLPoint* Q = nullptr;
    for (NSkvnfCLPoint* q = P->nxtSP; q != nullptr; q = q->nxtSP) {
      if (q->clptS.trcIdx == -1 || q->clptS.type > 2) continue;
      const bool onLine =
          (q->scnInfS.scnDir == P->scnInfS.scnDir &&
           std::fabs(q->scnInfS.pthPos - P->scnInfS.pthPos) <= kPosTol) ||
          (q->clptS.koshi != 0 && q->scnInf2S.scnDir == P->scnInfS.scnDir &&
           std::fabs(q->scnInf2S.pthPos - P->scnInfS.pthPos) <= kPosTol);
      if (onLine) {
        Q = q;
        break;
      }
    }
    if (Q == nullptr) continue;
    const int a = P->clptS.no, b = Q->clptS.no;
    if (a - b != 1 && b - a != 1) continue;
    const int m = a < b ? a : b;
    if (line->rngSP == nullptr || m < 0 || m + 1 >= line->numRng) continue;
    trsix::Edited();
    line->rngSP[m].clpEdS = line->rngSP[m + 1].clpEdS;
    for (int k = m + 1; k + 1 < line->numRng; ++k) line->rngSP[k] = line->rngSP[k + 1];
    line->numRng -= 1;
    P->clptS.trcIdx = -1;
    Q->clptS.trcIdx = -1;
    if (kvnCTCSub02(cl, ucr, headP, P) != 0) return -2;
  }
  return 0;
}

// Sum of the squared segment lengths of cl; with limit > 0 it stops once
// the sum exceeds limit.
double SquaredLength(const NSkvnfCLData* cl, double limit, int* segs) {
  double s = 0.0;
  int n = 0;
  for (const NSkvnfCLPoint* p = cl->clPntSP; p != nullptr && p->nxtSP != nullptr; p = p->nxtSP) {
    const double* a = p->clptS.pntS;
    const double* b = p->nxtSP->clptS.pntS;
    s += (a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]);
    ++n;
    if (limit > 0.0 && s > limit) break;
  }
  if (segs != nullptr) *segs = n;
  return s;
}

bool Encloses(const NSkvnfCLData* p, const NSkvnfCLData* s) {
  for (int k = 0; k < 3; ++k) {
    if (!(p->minA[k] - kBoxTol < s->minA[k] && p->maxA[k] + kBoxTol > s->maxA[k])) return false;
  }
  return true;
}

}  // namespace

int NSkvnChkTrsCL(NSkvnfCLData** headP, NSkvnfUnCutRegion* ucr, NSplbfPthPts** pthP,
                  NSplbfEltPPts** lastEltP, NSkvnfCLInfHed* inf) {
  BDG_TRACE(BDG_ID_NSkvnChkTrsCL, "NSkvnChkTrsCL");
  static const char me[] = "NSkvnChkTrsCL";
  auto fail = [&](int st) {
    if (bdg_trc.snapping()) {
      BdgSnpLinF("%s Return clInfoHedSP = ", me);
      NSkvnDspCLInf(inf);
      BdgSnpLinF("%s  Return Status: %d", me, st);
    }
    return st;
  };
  if (headP == nullptr || *headP == nullptr || ucr == nullptr || pthP == nullptr ||
      *pthP == nullptr || lastEltP == nullptr || *lastEltP == nullptr || inf == nullptr) {
    std::printf("\n[%s ERROR] Input Parameter [ CL No. %d ]\n", me, NSkvnxCLNo);
    return fail(-1);
  }
  NSkvnfCLData* s = *headP;
  while (s != nullptr) {
    NSkvnfCLData* next = s->nxtSP;
    if (s->clsflg == 0) {
      s = next;
      continue;
    }
    NSkvnfCLData* enc = nullptr;
    for (NSkvnfCLData* p = *headP; p != nullptr; p = p->nxtSP) {
      if (p == s || !Encloses(p, s)) continue;
      const int rel = kvnCTCSub06(0, s, p, inf);
      if (rel == 1) {
        enc = p;
        break;
      }
    }
    if (enc == nullptr) {
      s = next;
      continue;
    }
    int n = 0;
    const double S = SquaredLength(s, 0.0, &n);
    const bool large = SquaredLength(enc, kLargeRatio * S, nullptr) > kLargeRatio * S;
    bool remove = n <= kSmallSegments && large;
    if (!remove) {
      int in = 0;
      const int st = kvnCTCSub04(0, enc, s->clPntSP->clptS.pntS, &in);
      if (st != 0) {
        std::printf("\n[%s ERROR] in kvnCTCSub04(): %d [ CL No. %d ]\n", me, st, NSkvnxCLNo);
        return fail(-4);
      }
      remove = in == 1;
    }
    if (remove) {
      int st = kvnCTCSub01(pthP, lastEltP, inf, s);
      if (st != 0) {
        std::printf("\n[%s ERROR] in kvnDelTrsCL(): %d [ CL No. %d ]\n", me, st, NSkvnxCLNo);
        return fail(-2);
      }
      st = kvnChgTrsUCR(0, s, ucr, headP);
      if (st != 0) {
        std::printf("\n[%s ERROR] in kvnChgTrsUCR(): %d [ CL No. %d ]\n", me, st, NSkvnxCLNo);
        return fail(-3);
      }
      st = kvnDelTrsCL(headP, s);
      if (st != 0) {
        std::printf("\n[%s ERROR] in kvnDelTrsCL(): %d [ CL No. %d ]\n", me, st, NSkvnxCLNo);
        return fail(-2);
      }
    }
    s = next;
  }
  return 0;
}
