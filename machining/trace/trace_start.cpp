// The start point of a trace line and the marks of the range ends a trace
// line takes: marking and releasing one end, and the extension of an open
// line to the area lines.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "base/bm.h"
#include "machining/clmake/nskvn_clm.h"
#include "machining/trace/nskvn_trs.h"
#include "machining/trace/nskvn_trs_internal.h"
#include "machining/trace/trs_common_internal.h"
#include "machining/trace/trs_grid_internal.h"
#include "machining/trace/trs_index_internal.h"

namespace {

using namespace trsg;

constexpr std::int32_t kPntSz = static_cast<std::int32_t>(sizeof(NSkvnfCLPoint));

// A new CL point with no scan lines set, or null.
NSkvnfCLPoint* newPoint(std::int32_t uid) {
  auto* p = static_cast<NSkvnfCLPoint*>(BmAllocArea(uid, kPntSz));
  if (p == nullptr) return nullptr;
  std::memset(p, 0, sizeof *p);
  EmptyInf(&p->scnInfS);
  EmptyInf(&p->scnInf2S);
  for (NSkvnfScnInf& m : p->meshA) EmptyInf(&m);
  return p;
}

// The nearest candidate of one family so far; key orders the ends as the
// lines, their ranges and start before end follow each other, and of ends
// at one distance the first in that order is kept. No end as far as the
// first d2 is taken.
struct Near {
  double d2 = 1.0e9;
  const NSkvnfCLPtInf* end = nullptr;
  NSkvnfScnInf inf{};
  std::int64_t key = 0;
};

// Takes the candidates of line li of family fam into near.
void nearOnLine(const Lines& l, int li, const double* base, Near* near) {
  const NSkvnfUnCutRng& line = l.ary[li];
  for (int i = 0; line.rngSP != nullptr && i < line.numRng; ++i) {
    const NSkvnfScnRng& r = line.rngSP[i];
    if (Deleted(r)) continue;
    for (int side = 0; side < 2; ++side) {
      const NSkvnfCLPtInf* e = side == 0 ? &r.clpStS : &r.clpEdS;
      if (!Cand(*e)) continue;
      const double d2 = Dxy2(base, e->pntS);
      const std::int64_t key = (static_cast<std::int64_t>(li) << 32) + 2 * std::int64_t{i} + side;
      if (d2 < near->d2 || (near->end != nullptr && d2 == near->d2 && key < near->key))
        *near = Near{d2, e, line.scnInf, key};
    }
  }
}

// The candidate of family fam nearest to base in the plane. A range end
// lies on its scan line, so a line farther across from base than the
// nearest candidate found (less a pitch, to spare rounding) holds no nearer
// one: the lines are looked at outward from the base's line until both
// sides are that far. Without a usable grid every line is looked at.
Near nearestOf(const NSkvnfUnCutRegion* ucr, int fam, const double* base) {
  Near near;
  const Lines l = LinesOf(ucr, fam);
  if (l.ary == nullptr || l.num <= 0) return near;
  const double h = NSkvnxScnPth;
  const double across = base[fam == 0 ? 1 : 0];
  const double c = h > 0.0 ? std::floor((across - Pos(fam, l.first)) / h + 0.5) : 0.0;
  if (!(h > 0.0) || !std::isfinite(c) || !std::isfinite(Pos(fam, l.first + l.num - 1))) {
    for (int li = 0; li < l.num; ++li) nearOnLine(l, li, base, &near);
    return near;
  }
  // Below that bound no end of line li lies nearer.
  auto bound = [&](int li) {
    const double g = std::fabs(across - Pos(fam, l.first + li)) - h;
    return g > 0.0 ? g * g : 0.0;
  };
  int lo = c < 0.0 ? -1 : (c >= l.num ? l.num - 1 : static_cast<int>(c));
  int hi = lo + 1;
  for (;;) {
    const bool down = lo >= 0 && !(bound(lo) > near.d2);
    const bool up = hi < l.num && !(bound(hi) > near.d2);
    if (!down && !up) break;
    if (down) nearOnLine(l, lo--, base, &near);
    if (up) nearOnLine(l, hi++, base, &near);
  }
  return near;
}

}  // namespace

int NSkvnGetTrsSP(double x, double y, double z, NSkvnfUnCutRegion* ucr, NSkvnfSrhMesh* mesh,
                  NSkvnfCLPoint** spP) {
  return trsix::StartPoint(x, y, z, ucr, mesh, spP, false);
}

int trsix::StartPoint(double x, double y, double z, NSkvnfUnCutRegion* ucr, NSkvnfSrhMesh* mesh,
                      NSkvnfCLPoint** spP, bool fitted) {
  BDG_TRACE(BDG_ID_NSkvnGetTrsSP, "NSkvnGetTrsSP");
  static const char me[] = "NSkvnGetTrsSP";
  if (ucr == nullptr || mesh == nullptr || spP == nullptr) {
    std::printf("\n[%s ERROR] Input Parameter\n", me);
    return -1;
  }
  *spP = nullptr;
  NSkvnfCLPoint* sp = newPoint(bdg_trc.id());
  if (sp == nullptr) {
    std::printf("\n[%s ERROR] Return BmAllocArea() return NULL ( Request Size: %d )\n", me, kPntSz);
    return -2;
  }
  for (NSkvnfScnInf& s : mesh->scnInfA) EmptyInf(&s);
  const double base[3] = {x, y, z};
  // The walks of a level start from one base point: the index of the
  // region's ends, when held, keeps them in order of distance from it.
  Near near[2];
  trsix::Nearest fast[2];
  if (trsix::NearestOpen(ucr, base, Near{}.d2, fast, fitted)) {
    for (int fam = 0; fam < 2; ++fam) {
      if (fast[fam].end == nullptr) continue;
      near[fam].d2 = fast[fam].d2;
      near[fam].end = fast[fam].end;
      near[fam].inf = LinesOf(ucr, fam).ary[fast[fam].li].scnInf;
    }
  } else {
    near[0] = nearestOf(ucr, 0, base);
    near[1] = nearestOf(ucr, 1, base);
  }
  if (near[0].end == nullptr && near[1].end == nullptr) {
    BmFreeArea(sp);
    return 1;
  }
  int fam = 0;
  if (near[0].end == nullptr) {
    fam = 1;
  } else if (near[1].end != nullptr && !(std::fabs(near[0].d2 - near[1].d2) < 1.0e-10) &&
             near[1].d2 < near[0].d2) {
    fam = 1;
  }
  sp->no = 1;
  sp->scnInfS = near[fam].inf;
  sp->clptS = *near[fam].end;
  sp->clptS.trcIdx = 1;
  sp->clptS.trcFlg = 1;
  *spP = sp;
  // Own pair: the point's line and the next; crossing pair from the grid test.
  const int p = sp->scnInfS.pthNo;
  const int own = fam == 0 ? 0 : 2, crs = fam == 0 ? 2 : 0;
  mesh->scnInfA[own] = InfOf(ucr, fam, p);
  mesh->scnInfA[own + 1] = InfOf(ucr, fam, p + 1);
  int kos = 0, scnNo = -1;
  const int js = NSkvnJdgKosPT(ucr, sp, 1, &mesh->scnInfA[crs], &kos, &scnNo);
  if (js != 0) {
    std::printf("\n[%s ERROR] in NSkvnJdgKosPT: %d [ CL No. %d ]\n", me, js, NSkvnxCLNo);
    return -4;
  }
  if (kos == 1 && scnNo != mesh->scnInfA[crs].pthNo) {
    mesh->scnInfA[crs].pthNo += 1;
    mesh->scnInfA[crs + 1].pthNo = mesh->scnInfA[crs].pthNo + 1;
  }
  sp->clptS.koshi = kos;
  if (kos != 0) {
    for (int k = 0; k < 4; ++k) mesh->scnInfA[k] = InfOf(ucr, k < 2 ? 0 : 1, mesh->scnInfA[k].pthNo);
    sp->scnInf2S = mesh->scnInfA[crs];
  }
  if (trs::DbgOn(bdg_trc)) {
    char pre[64];
    BdgSnpLinF("%s start (%lf,%lf,%lf) kos=%d mesh %d,%d / %d,%d", trs::DbgPre(pre, me),
               sp->clptS.pntS[0], sp->clptS.pntS[1], sp->clptS.pntS[2], kos,
               mesh->scnInfA[0].pthNo, mesh->scnInfA[1].pthNo, mesh->scnInfA[2].pthNo,
               mesh->scnInfA[3].pthNo);
  }
  return 0;
}

int NSkvnChkTrsFg(int mode, NSkvnfUnCutRegion* ucr, NSkvnfCLPoint* pnt, int trcIdx) {
  BDG_TRACE(BDG_ID_NSkvnChkTrsFg, "NSkvnChkTrsFg");
  static const char me[] = "NSkvnChkTrsFg";
  auto input = [] {
    std::printf("\n[%s ERROR] Input Parameter [ CL No. %d ]\n", me, NSkvnxCLNo);
    return -1;
  };
  if (ucr == nullptr || pnt == nullptr || (mode != 0 && mode != 1)) return input();
  const int fam = Fam(pnt->scnInfS.scnDir);
  if (fam < 0) {
    std::printf("\n[%s ERROR] Trace St. Pnt Scan Dir. != x/y [ CL No. %d ]\n", me, NSkvnxCLNo);
    return -2;
  }
  const int type = pnt->clptS.type;
  if (type != 1 && type != 2) {
    std::printf("\n[%s ERROR] Trace Start Point != Area St/Ed [ CL No. %d ]\n", me, NSkvnxCLNo);
    return -3;
  }
  NSkvnfUnCutRng* line = LineOf(ucr, fam, pnt->scnInfS.pthNo);
  const int no = pnt->clptS.no;
  if (line == nullptr || line->rngSP == nullptr || no < 0 || no >= line->numRng) return input();
  NSkvnfCLPtInf& e = type == 1 ? line->rngSP[no].clpStS : line->rngSP[no].clpEdS;
  if (mode == 1) {
    e.trcFlg = 1;
    e.trcIdx = trcIdx;
    e.lin = NSkvnxCLNo;
  } else {
    e.trcFlg = 0;
  }
  trsix::Flagged(ucr, fam, static_cast<int>(line - LinesOf(ucr, fam).ary), no, &e);
  if (bdg_trc.snapping()) BdgSnpLinF("%s Return Status: %d", me, 0);
  return 0;
}

int NSkvnSetAreBD(NSkvnfUnCutRegion* ucr, NSkvnfOffAreaDat* oad, NSkvnfCLData** trsP) {
  BDG_TRACE(BDG_ID_NSkvnSetAreBD, "NSkvnSetAreBD");
  static const char me[] = "NSkvnSetAreBD";
  if (ucr == nullptr || oad == nullptr || trsP == nullptr || *trsP == nullptr) {
    std::printf("\n[%s ERROR] Input Parameter [ CL No. %d ]\n", me, NSkvnxCLNo);
    return -1;
  }
  if ((*trsP)->clPntSP == nullptr) {
    std::printf("\n[%s ERROR] Trace Line's St/Ed Point is NULL [ CL No. %d ]\n", me, NSkvnxCLNo);
    return -2;
  }
  const double lim = 4.0 * NSkvnxScnPth * NSkvnxScnPth;
  NSkvnfUnCutRng* lines[4] = {oad->basLinSP, oad->astLinSP, oad->arAstLinSA[0], oad->arAstLinSA[1]};
  const int from = NSkvnxOfstSideFlg == 2 ? 2 : 1;
  const int to = oad->numLine < 4 ? oad->numLine : 4;
  for (int dir = -1; dir <= 1; dir += 2) {
    NSkvnfCLPoint* endP = (*trsP)->clPntSP;
    if (dir == 1) {
      while (endP->nxtSP != nullptr) endP = endP->nxtSP;
    }
    double best = lim;
    NSkvnfCLPtInf* cand = nullptr;
    for (int li = from; li < to; ++li) {
      const NSkvnfUnCutRng* l = lines[li];
      for (int i = 0; l != nullptr && l->rngSP != nullptr && i < l->numRng; ++i) {
        NSkvnfScnRng& r = l->rngSP[i];
        for (NSkvnfCLPtInf* e : {&r.clpStS, &r.clpEdS}) {
          if (!Cand(*e)) continue;
          const double d2 = Dxy2(e->pntS, endP->clptS.pntS);
          if (d2 < lim && d2 < best) {
            best = d2;
            cand = e;
          }
        }
      }
    }
    if (cand == nullptr) continue;
    NSkvnfCLPoint* np = newPoint(bdg_trc.id());
    if (np == nullptr) {
      std::printf("\n[%s ERROR] BmAllocArea() return NULL [ CL No. %d ]\n", me, NSkvnxCLNo);
      return -3;
    }
    np->clptS = *cand;
    np->clptS.type = 4;
    np->clptS.koshi = 0;
    np->clptS.trcIdx = 0;
    np->clptS.trcFlg = 1;
    np->clptS.lin = NSkvnxCLNo;
    np->no = endP->no + dir;
    cand->trcFlg = 1;
    cand->lin = NSkvnxCLNo;
    NSkvnfCLPoint* cur = endP;
    const int st = NSkvnAddTrpCL((*trsP)->clno, trsP, dir, &cur, np);
    if (st != 0) {
      if (np->preSP == nullptr && np->nxtSP == nullptr && (*trsP)->clPntSP != np) BmFreeArea(np);
      std::printf("\n[%s ERROR] in NSkvnAddTrpCL(): %d [ CL No. %d ]\n", me, st, NSkvnxCLNo);
      return -4;
    }
    int flg = 0;
    const int hs = dir == -1 ? NSkvnLinHsiOP(ucr, *trsP, np, endP, &flg)
                             : NSkvnLinHsiOP(ucr, *trsP, endP, np, &flg);
    if (hs != 0) {
      std::printf("\n[%s ERROR] in NSkvnLinHsiOP(): %d [ CL No. %d ]\n", me, hs, NSkvnxCLNo);
      return -5;
    }
    if (trs::DbgOn(bdg_trc)) {
      char pre[64];
      BdgSnpLinF("%s added (%lf,%lf,%lf) dir=%d", trs::DbgPre(pre, me), np->clptS.pntS[0],
                 np->clptS.pntS[1], np->clptS.pntS[2], dir);
    }
  }
  return 0;
}
