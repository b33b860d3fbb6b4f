// Clipping of an offset part of the MD mode: the part's offset outline is
// cut where it enters and leaves the uncut region of the machining area,
// and each partition line of the part takes the nearest section as its line
// after the offset.
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "base/bm.h"
#include "kernel/base/ygeom.h"
#include "kernel/base/zgeom.h"
#include "machining/offset/mch_helpers.h"
#include "machining/offset/nskvn_ofs.h"
#include "machining/offset/nskvn_ofs_internal.h"
#include "run/nskvn_run.h"
#include "scan/nsscn.h"

namespace {

constexpr const char* kClp = "NSkvnClpOfPrt";
constexpr const char* kCrs = "NSkvnCrsPlyMS";

bool DbgOn() { return NSkvnxDbgOff == 0; }
using mch::Dist;
double Ang() { return NSkvnxPrmSet.calCndSP != nullptr ? NSkvnxPrmSet.calCndSP->ang : 1e-6; }

void FreeTrs(NSscnfTrsPntHed* h) {
  if (h == nullptr) return;
  if (h->trsPntSP != nullptr) BmFreeArea(h->trsPntSP);
  BmFreeArea(h);
}

// The crossing of the segment st-ed of the part outline with the area
// outline, near the end of the segment that is off the region (ed when the
// previous mark pm is 1). *seg -1 when nothing was found. Always 0.
int kvnCPMSub00(int dbg, int pm, const double* st, const double* ed, const NSscnfTrsPntHed* area,
                NSkvnfLLNerInf* nr, int* seg, int* found) {
  BDG_TRACE(BDG_ID_kvnCPMSub00, "kvnCPMSub00");
  const double dist = Dist(), ang = Ang();
  const double* P = pm == 1 ? ed : st;
  *seg = -1;
  *found = 0;
  std::memset(nr, 0, sizeof *nr);
  const double ul = zqDist3(st, ed);
  double u[3] = {0, 0, 0};
  for (int k = 0; k < 3 && ul > 0.0; ++k) u[k] = (ed[k] - st[k]) / ul;
  double best = DBL_MAX, bestP = DBL_MAX;
  const NSscnfTrsPnt* a = area->trsPntSP;
  for (int s = 0; a != nullptr && s + 1 < area->trsPos; ++s) {
    const double* p0 = a[s].pntA;
    const double* p1 = a[s + 1].pntA;
    auto take = [&](const double* q, double par, double d) {
      std::memcpy(nr->pnt1A, q, sizeof nr->pnt1A);
      nr->par1 = par;
      nr->dist2 = d;
      *seg = s;
    };
    if (zqDist3(p0, P) < dist) {
      take(p0, 0.0, zqDist3(p0, P));
      break;
    }
    if (zqDist3(p1, P) < dist) {
      take(p1, 1.0, zqDist3(p1, P));
      break;
    }
    const double sl = zqDist3(p0, p1);
    if (!(sl > dist) || !(ul > 0.0)) continue;
    double v[3];
    for (int k = 0; k < 3; ++k) v[k] = (p1[k] - p0[k]) / sl;
    double nst[9];
    if (znln00(3, 3, p0, v, 3, st, u, dist, ang, nst) != 0) continue;
    const double t = nst[3];
    if (t < 0.0 || t > sl) continue;
    // The segment's line may meet the outline more than once; of crossings
    // equally close to it (within DISTANCE) the one nearer P is taken.
    const double dP = zqDist3(nst, P);
    const bool tie = *seg >= 0 && std::fabs(nst[8] - best) <= dist;
    if (tie ? !(dP < bestP) : !(nst[8] < best)) continue;
    best = nst[8];
    bestP = dP;
    take(nst, t / sl, nst[8]);
    std::memcpy(nr->pnt2A, nst + 4, sizeof nr->pnt2A);
    nr->par2 = nst[7];
  }
  if (*seg >= 0) *found = 1;
  if (dbg != 0 && bdg_trc.snapping()) {
    BdgSnpLinF("<kvnCPMSub00> pm=%d seg=%d par=%lf (%lf,%lf,%lf)", pm, *seg, nr->par1,
               nr->pnt1A[0], nr->pnt1A[1], nr->pnt1A[2]);
  }
  return 0;
}

// The section polylines of NSkvnClpOfPrt: the coordinates of the part
// outline between each section's two ends.
struct TermLine {
  int num = 0;
  double (*pnts)[3] = nullptr;
};

// The part outline from position a to b (walking dir), appended to a new
// list. 0 or the status of the division.
int Section(NSscnfTrsPntHed* part, int dir, double a, double b, double* pa, double* pb,
            NSscnfTrsPntHed** out) {
  *out = nullptr;
  return NSkvnDivPlyLn(6, dir, 1, nullptr, part, a, b, pa, pb, Dist(), nullptr, out);
}

// Picks for line l the nearest free section: the index, or -1. -8 on a
// failed nearest-point search.
int Choose(const NSkvnfMidAr& l, const NSkvnfDivTerm* terms, const TermLine* tl, int count,
           const double* ls, const double* le, int n, const NSkvnfDivPnt* dp, int* choice) {
  double best = 1.0e9;
  *choice = -1;
  for (int t = 0; t < count; ++t) {
    if (terms[t].use < 0.0) continue;
    double sum = 0.0;
    if (tl[t].num == 1) {
      sum = 1.0e9;
    } else {
      for (int k = 1; k <= n - 2; ++k) {
        double q[3], prm = 0.0, d = 0.0;
        int seg = -1, same = 0;
        if (NSkvnGetNerPt(dp[k].pntS, 1, tl[t].pnts, nullptr, nullptr, tl[t].num, q, &seg, &prm,
                          0.0, &same, &d) != 0) {
          return -8;
        }
        sum += d;
      }
    }
    auto avg = [&](double a, double b) { return n <= 2 ? (a + b) / 2.0 : (sum + a + b) / n; };
    const double d1 = avg(zqDist3(ls, terms[t].stPntA), zqDist3(le, terms[t].edPntA));
    const double d2 = avg(zqDist3(le, terms[t].stPntA), zqDist3(ls, terms[t].edPntA));
    if (d1 < best) {
      best = d1;
      *choice = t;
    }
    if (d2 < best) {
      best = d2;
      *choice = t;
    }
  }
  (void)l;
  return 0;
}

// Gives line f the section t. 0, -4 a division failed, -5 a second guide.
int TakeSection(NSkvnfMidGudHd* hdr, int f, int entNo, NSkvnfDivTerm* term,
                NSscnfTrsPntHed* part) {
  NSkvnfMidAr& l = hdr->prtSP[f];
  term->use = -1.0;
  if (!(term->inOut > 0.0)) {
    l.ioflg = 0;
    return 0;
  }
  NSscnfTrsPntHed* out = nullptr;
  int st = 0;
  if (f == entNo) {
    st = Section(part, -1, term->edPrtPar, term->stPrtPar, term->edPntA, term->stPntA, &out);
    l.aftpr[0] = term->edArePar;
    l.aftpr[1] = term->stArePar;
  } else {
    st = Section(part, 1, term->stPrtPar, term->edPrtPar, term->stPntA, term->edPntA, &out);
    l.aftpr[0] = term->stArePar;
    l.aftpr[1] = term->edArePar;
  }
  if (st != 0) {
    FreeTrs(out);
    if (DbgOn()) std::printf("\n[%s ERROR] NSkvnDivPlyLn status=%d\n", kClp, st);
    return -4;
  }
  FreeTrs(l.afttrsSP);
  l.afttrsSP = out;
  l.ioflg = 1;
  if (l.type == 2) {
    if (hdr->guidId != -1) {
      std::printf("\n[%s ERROR] CL Calculate end because Guide Line is many\n", kClp);
      return -5;
    }
    hdr->guidId = f;
  }
  return 0;
}

// Step 4 of NSkvnClpOfPrt for one line: its division points and choice.
int ClipLine(NSkvnfMidGudHd* hdr, int f, int entNo, NSkvnfDivTerm* terms, const TermLine* tl,
             int count, NSscnfTrsPntHed* part) {
  NSkvnfMidAr& l = hdr->prtSP[f];
  NSkvnfShpAr* shp = l.bfrshp;
  if (shp == nullptr || shp->pntFstSP == nullptr || shp->pntLstSP == nullptr) return -2;
  double ls[3], le[3];
  std::memcpy(ls, shp->pntFstSP->pnt, sizeof ls);
  std::memcpy(le, shp->pntLstSP->pnt, sizeof le);
  NSkvnfPntsLin lin{};
  if (const int st = NSkvnCnvShpDt(5, shp, 0, 1, nullptr, &lin, nullptr, nullptr); st != 0) {
    mch::ClearPntsLin(&lin);
    if (DbgOn()) std::printf("\n[%s ERROR] in NSkvnCnvShpDt status=%d\n", kClp, st);
    return -2;
  }
  double len = 0.0;
  int n = 0;
  NSkvnfDivPnt* dp = nullptr;
  int st = NSkvnDivPntLN(2, 5, 0.0, &lin, 0, lin.numPnt - 1, ls, le, &len, &n, &dp);
  mch::ClearPntsLin(&lin);
  if (st != 0) {
    if (dp != nullptr) BmFreeArea(dp);
    if (DbgOn()) std::printf("\n[%s ERROR] NSkvnDivPntLN status=%d\n", kClp, st);
    return -7;
  }
  int choice = -1;
  st = Choose(l, terms, tl, count, ls, le, n, dp, &choice);
  if (dp != nullptr) BmFreeArea(dp);
  if (st != 0) {
    if (DbgOn()) std::printf("\n[%s ERROR] NSkvnGetNerPt status=%d\n", kClp, st);
    return -8;
  }
  if (choice < 0) return 0;
  return TakeSection(hdr, f, entNo, &terms[choice], part);
}

}  // namespace

int NSkvnCrsPlyMS(NSkvnfUnCutRegion* ucr, NSscnfTrsPntHed* areOut, NSscnfTrsPntHed* prtOut,
                  NSkvnfDivTerm** termsP, int* countP) {
  BDG_TRACE(BDG_ID_NSkvnCrsPlyMS, "NSkvnCrsPlyMS");
  const int dbg = bdg_trc.snapping() ? 1 : 0;
  if (termsP != nullptr) *termsP = nullptr;
  if (countP != nullptr) *countP = 0;
  if (ucr == nullptr || areOut == nullptr || prtOut == nullptr || termsP == nullptr ||
      countP == nullptr || prtOut->trsPntSP == nullptr || prtOut->trsPos < 2) {
    if (DbgOn()) std::printf("\n[%s ERROR] Input Parameter [ CL No. %d ]\n", kCrs, NSkvnxCLNo);
    return -1;
  }
  NSscnfTrsPnt* t = prtOut->trsPntSP;
  const int m = prtOut->trsPos;
  for (int j = 0; j + 1 < m; ++j) {
    NSscnfTrsPnt& q = t[j];
    const int dir = q.stX == q.edX ? 1 : 0;
    const int idx = dir == 1 ? q.stX - ucr->yScnNoA[0] : q.stY - ucr->xScnNoA[0];
    int mark = 0, work = 0, hits = 0;
    const int st = NSkvnChkOnUcr(ucr, q.pntA, q.para, dir, idx, &mark, &work, &hits);
    if (st == -2) {
      mark = 0;
    } else if (st != 0) {
      if (DbgOn()) std::printf("\n[%s ERROR] in NSkvnCrsPlyMS status=%d\n", kCrs, st);
      return -2;
    }
    if (mark == 1 && hits == 1) mark = 0;
    q.flg = static_cast<std::uint8_t>(mark);
  }
  int count = 0;
  for (int j = 0, pm = t[m - 2].flg; j + 1 < m; ++j) {
    if (t[j].flg != pm) ++count;
    pm = t[j].flg;
  }
  if (count == 0) return 1;
  auto* terms = static_cast<NSkvnfDivTerm*>(BmCAllocAry(BDG_ID_NSkvnCrsPlyMS, count,
                                                        sizeof(NSkvnfDivTerm)));
  if (terms == nullptr) {
    if (DbgOn()) std::printf("\n[%s ERROR] Memory Alloc\n", kCrs);
    return -3;
  }
  for (int k = 0; k < count; ++k) terms[k].use = 1.0;
  *termsP = terms;
  *countP = count;
  for (int j = 0, k = 0, pm = t[m - 2].flg; j + 1 < m; ++j) {
    if (t[j].flg == pm) continue;
    const int i = j == 0 ? m - 2 : j - 1;
    NSkvnfLLNerInf nr;
    int seg = -1, found = 0;
    if (const int st = kvnCPMSub00(dbg, pm, t[i].pntA, t[j].pntA, areOut, &nr, &seg, &found);
        st != 0) {
      if (DbgOn()) std::printf("\n[%s ERROR] in kvnCPMSub00 status=%d\n", kCrs, st);
      return -4;
    }
    if (seg < 0) {
      std::printf("\n[%s ERROR] Could not get Near-Point\n", kCrs);
      return -5;
    }
    const double prtPar = pm == 1 ? j : i;
    const double arePar = seg + nr.par1;
    NSkvnfDivTerm& e = terms[k];
    std::memcpy(e.edPntA, nr.pnt1A, sizeof e.edPntA);
    e.edPrtPar = prtPar;
    e.edArePar = arePar;
    e.inOut = pm == 1 ? 1.0 : -1.0;
    NSkvnfDivTerm& s = terms[(k + 1) % count];
    std::memcpy(s.stPntA, nr.pnt1A, sizeof s.stPntA);
    s.stPrtPar = prtPar;
    s.stArePar = arePar;
    pm = t[j].flg;
    ++k;
  }
  for (int j = 0; j + 1 < m; ++j) t[j].flg = 2;
  return 0;
}

int NSkvnClpOfPrt(NSkvnfMidGudHd* hdr, NSkvnfShpAr* shapes, int entNo) {
  BDG_TRACE(BDG_ID_NSkvnClpOfPrt, "NSkvnClpOfPrt");
  if (hdr == nullptr || shapes == nullptr || hdr->areSP == nullptr || entNo < 0 ||
      entNo >= hdr->numPrt) {
    if (DbgOn()) std::printf("\n[%s ERROR] Input Parameter [ CL No. %d ]\n", kClp, NSkvnxCLNo);
    return -1;
  }
  NSscnfTrsPntHed part{};
  if (const int st = NSkvnCnvShpDt(6, &shapes[0], 1, 0, &part, nullptr, nullptr, nullptr);
      st != 0 || part.trsPntSP == nullptr || part.trsPos < 1) {
    if (part.trsPntSP != nullptr) BmFreeArea(part.trsPntSP);
    if (DbgOn()) std::printf("\n[%s ERROR] in NSkvnCnvShpDt status=%d\n", kClp, st);
    return -2;
  }
  auto* grown = static_cast<NSscnfTrsPnt*>(
      BmReallocAry(part.trsPntSP, part.trsPos + 1, sizeof(NSscnfTrsPnt)));
  if (grown == nullptr) {
    BmFreeArea(part.trsPntSP);
    if (DbgOn()) std::printf("\n[%s ERROR] Memory Alloc\n", kClp);
    return -6;
  }
  part.trsPntSP = grown;
  grown[part.trsPos] = grown[0];
  part.trsPos += 1;
  part.trsArea = part.trsPos;

  NSkvnfDivTerm* terms = nullptr;
  int count = 0;
  TermLine* tl = nullptr;
  auto finish = [&](int st) {
    for (int k = 0; tl != nullptr && k < count; ++k) {
      if (tl[k].pnts != nullptr) BmFreeArea(tl[k].pnts);
    }
    if (tl != nullptr) BmFreeArea(tl);
    if (terms != nullptr) BmFreeArea(terms);
    BmFreeArea(part.trsPntSP);
    return st;
  };
  const int cs = NSkvnCrsPlyMS(hdr->areSP->ucrSP, hdr->areSP->afttrsSP, &part, &terms, &count);
  if (cs < 0) {
    if (DbgOn()) std::printf("\n[%s ERROR] in NSkvnCrsPlyMs status=%d\n", kClp, cs);
    return finish(-3);
  }
  if (cs == 1) {
    hdr->prtSP[entNo].ioflg = 0;
    return finish(0);
  }
  tl = static_cast<TermLine*>(BmCAllocAry(BDG_ID_NSkvnClpOfPrt, count, sizeof(TermLine)));
  if (tl == nullptr) {
    if (DbgOn()) std::printf("\n[%s ERROR] Memory Alloc\n", kClp);
    return finish(-6);
  }
  for (int k = 0; k < count; ++k) {
    NSkvnfDivTerm& e = terms[k];
    NSscnfTrsPntHed* out = nullptr;
    const int st = Section(&part, 1, e.stPrtPar, e.edPrtPar, e.stPntA, e.edPntA, &out);
    if (st != 0) {
      FreeTrs(out);
      if (DbgOn()) std::printf("\n[%s ERROR] NSkvnDivPlyLn status=%d\n", kClp, st);
      return finish(-4);
    }
    const int n = out->trsPos;
    tl[k].pnts =
        n > 0 ? static_cast<double(*)[3]>(BmAllocAry(BDG_ID_NSkvnClpOfPrt, n, sizeof(double[3])))
              : nullptr;
    if (n > 0 && tl[k].pnts == nullptr) {
      FreeTrs(out);
      if (DbgOn()) std::printf("\n[%s ERROR] Memory Alloc\n", kClp);
      return finish(-6);
    }
    for (int i = 0; i < n; ++i) std::memcpy(tl[k].pnts[i], out->trsPntSP[i].pntA, sizeof(double[3]));
    tl[k].num = n;
    FreeTrs(out);
  }
  // The base line, then its chain.
  int f = entNo;
  for (int guard = 0; f >= 0 && f < hdr->numPrt && guard < hdr->numPrt; ++guard) {
    if (const int st = ClipLine(hdr, f, entNo, terms, tl, count, &part); st != 0) return finish(st);
    f = hdr->prtSP[f].nxtId;
  }
  return finish(0);
}
