// Division of the cut lines of a divided CL: the number of CL of an area,
// and every cut line divided into that many points, which become the chain
// of CL points of the line's record.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "base/bm.h"
#include "kernel/base/zgeom.h"
#include "machining/clmake/clm_common_internal.h"
#include "machining/clmake/nskvn_clm.h"
#include "machining/clmake/nskvn_clm_internal.h"

namespace {

// Largest CL count accepted from a pitch (far above any real area).
constexpr double kMaxCLNum = 1.0e6;


// A record without points, numbered no.
void emptyRecord(NSkvnfCLData* r, int no, double boxMin, double boxMax) {
  std::memset(r, 0, sizeof *r);
  r->clno = no;
  for (int a = 0; a < 3; ++a) {
    r->minA[a] = boxMin;
    r->maxA[a] = boxMax;
  }
}

// Copies count division points into arr at *posP, forwards (dir 1) or
// backwards (-1), growing the array as needed.
int kvnDNLSub00(int dir, int count, const NSkvnfDivPnt* pnts, int* posP, int* capP,
                NSkvnfDivPnt** arrP) {
  BDG_TRACE(BDG_ID_kvnDNLSub00, "kvnDNLSub00");
  if (count > 0 && pnts == nullptr) return -1;
  if (*arrP == nullptr) {
    if (*capP <= 0) *capP = 10;
    *arrP = static_cast<NSkvnfDivPnt*>(BmCAllocAry(bdg_trc.id(), *capP, sizeof(NSkvnfDivPnt)));
    if (*arrP == nullptr) return -2;
  }
  if (dir == -1 && *posP < 0) return -4;
  if (dir == -1 && *posP + 1 < count) return -6;
  const int need = dir == 1 ? *posP + count : *posP + 1;
  auto grow = [&](int to) {
    void* g = BmReallocAry(*arrP, to, sizeof(NSkvnfDivPnt));
    if (g == nullptr) return false;
    *arrP = static_cast<NSkvnfDivPnt*>(g);
    *capP = to;
    return true;
  };
  if (need > *capP && !grow(need)) return -3;
  for (int k = 0; k < count; ++k) {
    if (*posP >= *capP && !grow(*capP + 10)) return -5;
    (*arrP)[*posP] = pnts[k];
    *posP += dir;
  }
  return 0;
}

// Maps the parameters of points made on a reversed line back: t -> last - t.
int kvnDNLSub01(int dbg, int count, NSkvnfDivPnt* pnts, int last) {
  BDG_TRACE(BDG_ID_kvnDNLSub01, "kvnDNLSub01");
  (void)dbg;
  if (pnts == nullptr) return -1;
  for (int k = 0; k < count; ++k) pnts[k].tPar = last - pnts[k].tPar;
  return 0;
}

// Divides the deferred lines range[0]..range[1] by number into the records
// from recIdx on.
int kvnDCLSub00(int dbg, int num, double width, const int* range, int numLine, NSkvnfCutPos* lines,
                const int* setCnt, int recIdx, NSkvnfCLData* recs, int* wcapP, double (**wrkP)[3]) {
  BDG_TRACE(BDG_ID_kvnDCLSub00Div, "kvnDCLSub00");
  (void)dbg;
  if (range[0] < -1 || range[1] >= numLine) return -2;
  if (lines == nullptr || recs == nullptr) return -1;
  if (range[0] == -1) return 0;
  for (int k = range[0]; k <= range[1]; ++k) {
    const int r = recIdx + (k - range[0]);
    if (r < 0 || r >= setCnt[0]) return -2;
    int n = num;
    double w = width;
    if (NSkvnMakDivPT(2, &n, &w, &lines[k], &recs[r], wcapP, wrkP) != 0) return -3;
  }
  return 0;
}

}  // namespace

int NSkvnCalCLNum(int numLine, NSkvnfCutPos* lines, int* numP) {
  BDG_TRACE(BDG_ID_NSkvnCalCLNum, "NSkvnCalCLNum");
  static const char me[] = "NSkvnCalCLNum";
  if (numLine <= 0 || lines == nullptr || numP == nullptr) {
    std::printf("\n[%s ERROR] Input Parameter\n", me);
    return -1;
  }
  int longest = -1;
  double lng = -1.0e9;
  for (int i = 0; i < numLine; ++i) {
    if (lines[i].type == 3) continue;
    if (lines[i].crvLng > lng) {
      lng = lines[i].crvLng;
      longest = i;
    }
  }
  if (longest < 0) {
    std::printf("\n[%s ERROR] Not Find Max-Length CL Made Curve\n", me);
    return -4;
  }
  const NSkvnfSlvPrm* s = NSkvnxPrmSet.slvPrmSP;
  const int kind = s != nullptr ? s->pitSub : 0;
  // Pitch values that give no count (no pitch, a cusp of the tool's
  // diameter or more, fewer than two CL) are refused, never divided by.
  double cnt = 0.0;
  if (kind == 1 || kind == 2) {
    double p = s->pitVal;
    if (kind == 1) {
      const double h = s->pitVal, r = NSkvnxOffRad;
      p = h > 0.0 && h < 2.0 * r ? 2.0 * std::sqrt(h * (2.0 * r - h)) : 0.0;
    }
    cnt = p > 0.0 ? std::ceil(std::fmax(lng, 0.0) / p) + 1.0 : -1.0;
  } else {
    cnt = s != nullptr ? s->pitNum : -1;
  }
  if (!(cnt >= 2.0 && cnt <= kMaxCLNum)) {
    std::printf("\n[%s ERROR] Pitch Value Error: no CL number ( %lf )\n", me, cnt);
    return -5;
  }
  *numP = static_cast<int>(cnt);
  return 0;
}

int NSkvnDivCutLN(int divType, int num, double width, int numLine, NSkvnfCutPos* lines,
                  int* setCnt, NSkvnfCLData** recsP, int* maxNumP) {
  BDG_TRACE(BDG_ID_NSkvnDivCutLN, "NSkvnDivCutLN");
  static const char me[] = "NSkvnDivCutLN";
  if (lines == nullptr || numLine <= 0 || setCnt == nullptr || recsP == nullptr ||
      maxNumP == nullptr || setCnt[1] < 0 || setCnt[1] + numLine > setCnt[0]) {
    std::printf("\n[%s ERROR] Input Parameter on Level %d\n", me, NSkvnxCLNo);
    return -1;
  }
  if (divType != 1 && divType != 2) {
    std::printf("\n[%s ERROR] Divided Method Error: %d ( %d or %d ) on Level %d\n", me, divType, 1,
                2, NSkvnxCLNo);
    return -4;
  }
  *maxNumP = 0;
  if (*recsP == nullptr) {
    *recsP = static_cast<NSkvnfCLData*>(BmAllocAry(bdg_trc.id(), setCnt[0], sizeof(NSkvnfCLData)));
    if (*recsP == nullptr) {
      std::printf("\n[%s ERROR] Return BmAllocArea() return NULL ( Request Size: %d ) on Level %d\n",
                  me, static_cast<int>(setCnt[0] * sizeof(NSkvnfCLData)), NSkvnxCLNo);
      return -2;
    }
    for (int i = 0; i < setCnt[0]; ++i) emptyRecord(&(*recsP)[i], i + 1, 0.0, 0.0);
  }
  NSkvnfCLData* recs = *recsP;
  int wcap = 0;
  double(*wrk)[3] = nullptr;
  int skip[2] = {-1, -1};
  int skipRec = -1;
  int st = 0;
  // Traced with DBGCLMK: the step lines of the division only for the lines
  // it selects; the CL debug switch is put back at the end.
  const std::int32_t dbgFlg = NSkvnxDbgFlg;
  for (int i = 0; i < numLine && st == 0; ++i) {
    NScmnBatPrg("    NSkvnMakDivPT()", 2, i, numLine);
    if (bdg_trc.snapping() && clm::DbgClmkLine(i) >= 0) NSkvnxDbgFlg = clm::DbgClmkLine(i);
    const int r = setCnt[1] + i;
    NSkvnfCutPos& l = lines[i];
    if (l.type == 3) {
      if (skip[0] == -1) {
        skip[0] = i;
        skipRec = r;
      }
      skip[1] = i;
      continue;
    }
    if (l.type == 4) {
      emptyRecord(&recs[r], recs[r].clno, 1.0e9, -1.0e9);
      continue;
    }
    int ds = NSkvnMakDivPT(divType, &num, &width, &l, &recs[r], &wcap, &wrk);
    if (ds != 0) {
      std::printf("\n[%s ERROR] on NSkvnMakDivPT(): %d on Level %d, CL Make Line = %d\n", me, ds,
                  NSkvnxCLNo, i);
      st = -5;
      break;
    }
    *maxNumP = std::max(*maxNumP, num);
    if (skip[0] != -1) {
      ds = kvnDCLSub00(0, num, width, skip, numLine, lines, setCnt, skipRec, recs, &wcap, &wrk);
      if (ds != 0) {
        std::printf("\n[%s ERROR] on %s(): %d on Level %d, CL Make Line = %d\n", me,
                    "kvnDCLSub00", ds, NSkvnxCLNo, i);
        st = -6;
      }
      skip[0] = skip[1] = -1;
    }
  }
  if (st == 0 && skip[0] != -1) {
    const int ds =
        kvnDCLSub00(0, num, width, skip, numLine, lines, setCnt, skipRec, recs, &wcap, &wrk);
    if (ds != 0) {
      std::printf("\n[%s ERROR] on %s(): %d on Level %d, CL Make Line = %d\n", me, "kvnDCLSub00",
                  ds, NSkvnxCLNo, -1);
      st = -6;
    }
  }
  NSkvnxDbgFlg = dbgFlg;
  if (wrk != nullptr) BmFreeArea(wrk);
  if (st == 0) setCnt[1] += numLine;
  return st;
}

int NSkvnMakDivPT(int divType, int* numP, double* widthP, NSkvnfCutPos* line, NSkvnfCLData* rec,
                  int* wcapP, double (**wrkP)[3]) {
  BDG_TRACE(BDG_ID_NSkvnMakDivPT, "NSkvnMakDivPT");
  static const char me[] = "NSkvnMakDivPT";
  if (line == nullptr || rec == nullptr || numP == nullptr || widthP == nullptr) {
    std::printf("\n[%s ERROR] Input Parameter\n", me);
    return -1;
  }
  if (divType != 1 && divType != 2) {
    std::printf("\n[%s ERROR] Divided Method Error: %d ( %d or %d )\n", me, divType, 1, 2);
    return -4;
  }
  // The cut line is read into a record of its own while it is divided.
  NSkvnfPntsLin pl{};
  NSkvnfPntsLin* held = line->pntsLinSP;
  int st = NSkvnRedPntLN(line->id, NSkvnxWrkFileIDA[0], line->fp, &pl, nullptr);
  if (st < 0) {
    std::printf("\n[%s ERROR] at NSkvnRedPntLN(): %d\n", me, st);
    return -9;
  }
  line->pntsLinSP = &pl;
  int cap = 0, cnt = 0;
  NSkvnfDivPnt* pts = nullptr;
  auto done = [&](int status) {
    clm::ClearPntsLin(&pl);
    line->pntsLinSP = held;
    if (pts != nullptr) BmFreeArea(pts);
    return status;
  };
  if (pl.pntsSP == nullptr) {
    std::printf("\n[%s ERROR] Input Parameter\n", me);
    return done(-1);
  }
  const int n = pl.numPnt;
  if (line->type == 2) {
    double len = 0.0;
    st = NSkvnDivPntLN(divType, *numP, *widthP, &pl, 0, std::max(n - 2, 0), pl.pntsSP[0],
                       pl.pntsSP[n - 1], &len, &cnt, &pts);
    if (st != 0) {
      std::printf("\n[%s ERROR] on NSkvnDivPntLN(): %d\n", me, st);
      return done(-5);
    }
    if (divType == 1) {
      *numP = cnt;
    } else {
      *widthP = *numP > 1 ? len / (*numP - 1) : 0.0;
    }
  } else {
    st = NSkvnDivNctLN(*numP, *widthP, line, &cap, &pts, wcapP, wrkP);
    if (st != 0) {
      std::printf("\n[%s ERROR] on NSkvnDivNctLN(): %d\n", me, st);
      return done(-6);
    }
    cnt = *numP;
  }
  if ((st = NSkvnJdgDivPT(&pl, cnt, pts)) != 0) {
    std::printf("\n[%s ERROR] on NSkvnJdgDivPT(): %d\n", me, st);
    return done(-7);
  }
  if (line->type != 5 && cnt > 0) pts[0].useFlg = pts[cnt - 1].useFlg = 3;
  if ((st = NSkvnChgDivPT(cnt, pts, rec, line)) != 0) {
    std::printf("\n[%s ERROR] on NSkvnChgDivPT(): %d\n", me, st);
    return done(-8);
  }
  return done(0);
}

int NSkvnDivNctLN(int num, double width, NSkvnfCutPos* line, int* capP, NSkvnfDivPnt** pntsP,
                  int* wcapP, double (**wrkP)[3]) {
  BDG_TRACE(BDG_ID_NSkvnDivNctLN, "NSkvnDivNctLN");
  static const char me[] = "NSkvnDivNctLN";
  NSkvnfPntsLin* pl = line != nullptr ? line->pntsLinSP : nullptr;
  if (pl == nullptr || pl->pntsSP == nullptr || pl->numPnt < 1 || pl->iDatP == nullptr ||
      capP == nullptr || pntsP == nullptr || wcapP == nullptr || wrkP == nullptr || num < 2) {
    std::printf("\n[%s ERROR] Input Parameter\n", me);
    return -1;
  }
  const int n = pl->numPnt, e = n - 1;
  const double tol = clm::Tol();
  const double lim = NSkvnxScnPth + tol;
  if (pl->dDatP == nullptr) {
    double dummy = 0.0;
    if (NSkvnCalLngLN(pl, &dummy) != 0) return -2;
  }
  double(*P)[3] = pl->pntsSP;
  int pos = 0;
  int st = 0;
  auto fail = [&](const char* what, int s, int status) {
    std::printf("\n[%s ERROR] on %s(): %d\n", me, what, s);
    return status;
  };
  // The length summed from the end given towards the other, stopping at a
  // point of kind 6; true while it stays within the limit.
  auto shortEnd = [&](int from, int to, int step) {
    double sum = 0.0;
    for (int k = from; k != to + step; k += step) {
      if (pl->iDatP[k] == 6) break;
      sum += pl->dDatP[k];
      if (sum > lim) return false;
    }
    return true;
  };
  bool all4 = true;
  for (int i = 0; i < n; ++i) all4 = all4 && pl->iDatP[i] == 4;
  int s1 = 0, s2 = 0;
  NSkvnfDivPnt *d1 = nullptr, *d2 = nullptr;
  auto done = [&](int status) {
    if (d1 != nullptr) BmFreeArea(d1);
    if (d2 != nullptr) BmFreeArea(d2);
    return status;
  };
  double len = 0.0;
  if (!all4 && line->type != 5 && zqDist3(P[0], line->stPntS.pntS) < tol) {
    int j = 1;
    while (j < n && pl->iDatP[j] != 4) ++j;
    if (j >= n) {
      std::printf("\n[%s ERROR] Divided Range Get Error\n", me);
      return -4;
    }
    if (shortEnd(0, j - 1, 1)) {
      st = NSkvnDivPntLN(1, 0, width, pl, 0, std::min(j, n - 2), P[0], P[j], &len, &s1, &d1);
      if (st != 0) return done(fail("NSkvnDivPntLN", st, -5));
    }
  }
  if (!all4 && line->type != 5 && zqDist3(P[e], line->edPntS.pntS) < tol) {
    int f = e == 0 ? 0 : e - 1;
    while (f > 0 && pl->iDatP[f] != 4) --f;
    if (e > 0 && pl->iDatP[f] != 4) {
      std::printf("\n[%s ERROR] Divided Range Get Error\n", me);
      return done(-4);
    }
    if (shortEnd(e, f, -1)) {
      const int m = e - f + 1;
      if (*wrkP == nullptr || *wcapP < m) {
        void* g = *wrkP == nullptr ? BmAllocAry(bdg_trc.id(), m, sizeof(double[3]))
                                   : BmReallocAry(*wrkP, m, sizeof(double[3]));
        if (g == nullptr) {
          std::printf("\n[%s ERROR] Return %s() return NULL ( Request Size: %d )\n", me,
                      *wrkP == nullptr ? "BmAllocArea" : "BmReallocArea",
                      static_cast<int>(m * sizeof(double[3])));
          return done(*wrkP == nullptr ? -2 : -3);
        }
        *wrkP = static_cast<double(*)[3]>(g);
        *wcapP = m;
      }
      for (int k = 0; k < m; ++k) std::memcpy((*wrkP)[k], P[e - k], sizeof(double[3]));
      NSkvnfPntsLin rev{};
      rev.numPnt = m;
      rev.pntsSP = *wrkP;
      st = NSkvnDivPntLN(1, 0, width, &rev, 0, std::max(m - 2, 0), (*wrkP)[0], (*wrkP)[m - 1],
                         &len, &s2, &d2);
      if (rev.dDatP != nullptr) BmFreeArea(rev.dDatP);
      if (st != 0) return done(fail("NSkvnDivPntLN", st, -5));
      if ((st = kvnDNLSub01(0, s2, d2, e)) != 0) return done(fail("kvnDNLSub01", st, -7));
    }
  }
  // Ends that leave fewer than two points for the middle are not kept.
  if (s1 + s2 > num) {
    s1 = s2 = 0;
  }
  int a = 0, b = std::max(n - 2, 0);
  const double *A = P[0], *B = P[e];
  if (s1 > 0) {
    A = d1[s1 - 1].pntS;
    a = std::min(static_cast<int>(d1[s1 - 1].tPar), b);
  }
  if (s2 > 0) {
    B = d2[s2 - 1].pntS;
    b = std::min(static_cast<int>(d2[s2 - 1].tPar), std::max(n - 2, 0));
  }
  if (b < a) {
    s1 = s2 = 0;
    a = 0;
    b = std::max(n - 2, 0);
    A = P[0];
    B = P[e];
  }
  const int k = num - s1 - s2 + (s1 > 0 ? 1 : 0) + (s2 > 0 ? 1 : 0);
  int km = 0;
  NSkvnfDivPnt* dm = nullptr;
  st = NSkvnDivPntLN(2, k, 0.0, pl, a, b, A, B, &len, &km, &dm);
  if (st != 0) return done(fail("NSkvnDivPntLN", st, -5));
  // The middle without the points the ends already hold.
  const int from = s1 > 0 ? 1 : 0;
  const int to = km - (s2 > 0 ? 1 : 0);
  pos = 0;
  if (s1 > 0) st = kvnDNLSub00(1, s1, d1, &pos, capP, pntsP);
  if (st == 0) st = kvnDNLSub00(1, std::max(to - from, 0), dm != nullptr ? dm + from : nullptr, &pos,
                                capP, pntsP);
  if (dm != nullptr) BmFreeArea(dm);
  if (st == 0 && s2 > 0) {
    pos = num - 1;
    st = kvnDNLSub00(-1, s2, d2, &pos, capP, pntsP);
  }
  if (st != 0) return done(fail("kvnDNLSub00", st, -6));
  return done(0);
}

int NSkvnJdgDivPT(NSkvnfPntsLin* pl, int num, NSkvnfDivPnt* pnts) {
  BDG_TRACE(BDG_ID_NSkvnJdgDivPT, "NSkvnJdgDivPT");
  if (pl == nullptr || (num > 0 && pnts == nullptr)) return -1;
  const int n = pl->numPnt;
  for (int k = 0; k < num; ++k) {
    int i = std::clamp(static_cast<int>(pnts[k].tPar), 0, std::max(n - 1, 0));
    if (i >= n - 1) i = std::max(i - 1, 0);
    const int flg = pl->flgP != nullptr && n > 0 ? pl->flgP[i] : 0;
    pnts[k].useFlg = flg == 1 ? 3 : 7;
  }
  return 0;
}

int NSkvnChgDivPT(int num, NSkvnfDivPnt* pnts, NSkvnfCLData* rec, NSkvnfCutPos* line) {
  BDG_TRACE(BDG_ID_NSkvnChgDivPT, "NSkvnChgDivPT");
  static const char me[] = "NSkvnChgDivPT";
  if (rec == nullptr || line == nullptr || num < 0 || (num > 0 && pnts == nullptr)) {
    std::printf("\n[%s ERROR] Input Parameter\n", me);
    return -1;
  }
  for (NSkvnfCLPoint* p = rec->clPntSP; p != nullptr;) {
    NSkvnfCLPoint* nx = p->nxtSP;
    BmFreeArea(p);
    p = nx;
  }
  emptyRecord(rec, rec->clno, 1.0e9, -1.0e9);
  NSkvnfCLPoint* tail = nullptr;
  int grp = 0;
  for (int k = 0; k < num; ++k) {
    auto* c = static_cast<NSkvnfCLPoint*>(BmCAllocArea(bdg_trc.id(), sizeof(NSkvnfCLPoint)));
    if (c == nullptr) {
      std::printf("\n[%s ERROR] Return BmAllocArea() return NULL ( Request Size: %d )\n", me,
                  static_cast<int>(sizeof(NSkvnfCLPoint)));
      return -2;
    }
    if (k > 0 && pnts[k].useFlg == 3 && pnts[k - 1].useFlg == 7) ++grp;
    c->no = k + 1;
    clm::EmptyScn(&c->scnInfS);
    clm::EmptyScn(&c->scnInf2S);
    for (NSkvnfScnInf& m : c->meshA) clm::EmptyScn(&m);
    NSkvnfCLPtInf& q = c->clptS;
    q.no = line->id;
    q.type = pnts[k].useFlg;
    q.trcIdx = k;
    q.useFlg = pnts[k].useFlg == 3 || pnts[k].useFlg == 4 ? 1 : 0;
    q.scnBlk = grp;
    q.par = pnts[k].tPar;
    std::memcpy(q.pntS, pnts[k].pntS, sizeof q.pntS);
    NSkvnfCLData* r = rec;
    const int st = NSkvnAddTrpCL(line->id, &r, 1, &tail, c);
    if (st != 0) {
      if (tail != c) BmFreeArea(c);
      std::printf("\n[%s ERROR] on NSkvnAddTrpCL(): %d\n", me, st);
      return -4;
    }
  }
  return 0;
}
