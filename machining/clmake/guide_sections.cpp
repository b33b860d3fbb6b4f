// Guide sections: the leading guide line cut at its bend points, each bend
// point paired with a point of the other guide line; the section boundaries
// corrected so that they keep their order along the other line, do not run
// back across the leading line and leave no collapsed section; and the
// number of cut positions of each section.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "base/bm.h"
#include "machining/clmake/clm_common_internal.h"
#include "machining/clmake/nskvn_clm.h"
#include "machining/clmake/nskvn_clm_internal.h"
#include "machining/offset/nskvn_ofs.h"
#include "run/nskvn_run.h"

namespace {

bool isRing() { return NSkvnxPrmSet.slvPrmSP != nullptr && NSkvnxPrmSet.slvPrmSP->areTyp == 2; }

// The first point line of a guide line record, or null.
NSkvnfPntsLin* guideLine(NSkvnfUnCutRng* r) {
  if (r == nullptr || r->numLinDat < 1 || r->linDatSP == nullptr) return nullptr;
  NSkvnfPntsLin* l = &r->linDatSP[0];
  return l->pntsSP != nullptr && l->numPnt >= 2 ? l : nullptr;
}

// The leading line (which 1) or the other line (which 2) of the division.
NSkvnfPntsLin* lineOf(NSkvnfOffAreaDat* oad, int baseCrv, int which) {
  const bool basLead = baseCrv == 1;
  const bool wantBas = which == 1 ? basLead : !basLead;
  return guideLine(wantBas ? oad->basLinSP : oad->astLinSP);
}

void setPnt(NSkvnfDivPnt* d, int id, int crvID, int useFlg, double tPar, const double* pos) {
  std::memset(d, 0, sizeof *d);
  d->id = id;
  d->crvID = crvID;
  d->useFlg = static_cast<std::uint8_t>(useFlg);
  d->tPar = tPar;
  std::memcpy(d->pntS, pos, sizeof d->pntS);
}

// A section boundary at point s of the leading line.
void setBnd(NSkvnfCutPos* b, int c, int k, int baseCrv, int s, const NSkvnfPntsLin* lead) {
  std::memset(b, 0, sizeof *b);
  b->id = c;
  b->rngID = k;
  b->fp = -1;
  b->type = 1;
  setPnt(&b->stPntS, c, baseCrv, 1, s, lead->pntsSP[s]);
  setPnt(&b->edPntS, c, 3 - baseCrv, 0, s, lead->pntsSP[s]);
}

// kvnPPGSub01: the point of the line nearest to P, the first segment on a
// tie. 0; -1 no segment gave a foot.
int nearOnLine(const NSkvnfPntsLin* l, const double* P, double* tPar, double* pos, double* dist) {
  double best = -1.0;
  for (int i = 0; i + 1 < l->numPnt; ++i) {
    double d = 0.0, foot[3], prm = 0.0;
    const int st = NSkvnNptLinpt(l->pntsSP[i], l->pntsSP[i + 1], P, clm::Tol(), &d, foot, &prm);
    if (st < 0) continue;
    const double f = st == 1 ? 0.0 : (st == 2 ? 1.0 : prm);
    if (best < 0.0 || d < best) {
      best = d;
      *tPar = i + f;
      std::memcpy(pos, st == 1 ? l->pntsSP[i] : (st == 2 ? l->pntsSP[i + 1] : foot),
                  3 * sizeof(double));
    }
  }
  if (best < 0.0) return -1;
  if (dist != nullptr) *dist = best;
  return 0;
}

// Length along the line between two of its points (tPar and position).
int lengthOn(NSkvnfPntsLin* l, const NSkvnfDivPnt& a, const NSkvnfDivPnt& b, double* len) {
  int num = 0;
  NSkvnfDivPnt* dv = nullptr;
  const int i0 = static_cast<int>(a.tPar), i1 = static_cast<int>(b.tPar);
  const int st = NSkvnDivPntLN(2, 0, 0.0, l, i0, i1, a.pntS, b.pntS, len, &num, &dv);
  BmFreeArea(dv);
  return st;
}

}  // namespace

int NSkvnIntGudAR(const NSkvnfPntsLin* lead, NSkvnfGudRng* gud, int numOre) {
  BDG_TRACE(BDG_ID_NSkvnIntGudAR, "NSkvnIntGudAR");
  const char* me = "NSkvnIntGudAR";
  if (lead == nullptr || gud == nullptr || lead->pntsSP == nullptr || lead->iDatP == nullptr ||
      (gud->baseCrv != 1 && gud->baseCrv != 2)) {
    std::printf("\n[%s ERROR] Input Parameter\n", me);
    return BdgFail(-1);
  }
  // Sections lie between bend points: fewer than two bound none.
  if (numOre < 2) {
    std::printf("\n[%s ERROR] Bend Points of Guide Line: %d\n", me, numOre);
    return BdgFail(-3);
  }
  const int na = numOre - 1;
  const std::int64_t bytes = static_cast<std::int64_t>(na) * sizeof(NSkvnfGudKkn);
  auto* a = bytes <= INT32_MAX ? static_cast<NSkvnfGudKkn*>(
                                     BmCAllocAry(BDG_ID_NSkvnIntGudAR, bytes, 1))
                               : nullptr;
  if (a == nullptr) {
    std::printf("\n[%s ERROR] Return BmAllocArea() return NULL ( Request Size: %d )\n", me,
                static_cast<int>(std::min<std::int64_t>(bytes, INT32_MAX)));
    return BdgFail(-2);
  }
  int s = 0;
  while (s < lead->numPnt && lead->iDatP[s] != 1) ++s;
  for (int k = 0; k < na; ++k) {
    int e = s + 1;
    while (e < lead->numPnt && lead->iDatP[e] != 1) ++e;
    if (e >= lead->numPnt) e = s;
    NSkvnfGudKkn& g = a[k];
    g.no = k;
    g.divCrvFlg = 1;
    g.useFlg = 1;
    setBnd(&g.stLinS, k, k, gud->baseCrv, s, lead);
    setBnd(&g.edLinS, k + 1, k, gud->baseCrv, e, lead);
    s = e;
  }
  gud->numArea = na;
  gud->areaSP = a;
  return 0;
}

int NSkvnPrjPntGL(NSkvnfUnCutRegion* ucr, NSkvnfOffAreaDat* oad, NSkvnfGudRng* gud) {
  BDG_TRACE(BDG_ID_NSkvnPrjPntGL, "NSkvnPrjPntGL");
  const char* me = "NSkvnPrjPntGL";
  NSkvnfPntsLin* oth = oad != nullptr && gud != nullptr ? lineOf(oad, gud->baseCrv, 2) : nullptr;
  if (ucr == nullptr || oth == nullptr || gud->areaSP == nullptr || gud->numArea < 1) {
    std::printf("\n[%s ERROR] Input Parameter\n", me);
    return BdgFail(-1);
  }
  const int n = oth->numPnt, mid = (n - 1) / 2, oc = 3 - gud->baseCrv;
  const bool ring = isRing();
  NSkvnfCutPln p0{};
  double u0 = 0.0;
  for (int k = 0; k < gud->numArea; ++k) {
    NSkvnfGudKkn& g = gud->areaSP[k];
    NSkvnfDivPnt& se = g.stLinS.edPntS;
    if (k == 0) {
      setPnt(&se, g.stLinS.id, oc, 1, 0.0, oth->pntsSP[0]);
    } else {
      se = gud->areaSP[k - 1].edLinS.edPntS;
      se.crvID = oc;
      se.refCrv = 0;
    }
    int st = 0;
    if (ring && k == 0) {
      if ((st = NSkvnNrmVctMK(ucr, &g.stLinS.stPntS)) < 0 ||
          (st = NSkvnNrmVctMK(ucr, &g.stLinS.edPntS)) < 0) {
        std::printf("\n[%s ERROR] at NSkvnNrmVctMK(): %d\n", me, st);
        return BdgFail(-11);
      }
      if ((st = NSkvnMakCutPL(&g.stLinS, &p0)) != 0) {
        std::printf("\n[%s ERROR] at NSkvnMakCutPL: %d\n", me, st);
        return BdgFail(-10);
      }
      double uv[2];
      if ((st = NSkvnCalPlnUV(&p0, se.pntS, clm::Tol(), uv)) != 0) {
        std::printf("\n[%s ERROR] at NSkvnCalPlnUV(): %d\n", me, st);
        return BdgFail(-14);
      }
      u0 = uv[0];
    }
    NSkvnfDivPnt& ee = g.edLinS.edPntS;
    const bool last = k == gud->numArea - 1;
    if (last && ring) {
      ee = gud->areaSP[0].stLinS.edPntS;
      ee.tPar = n - 1;
      ee.id = g.edLinS.id;
      continue;
    }
    if (last) {
      setPnt(&ee, g.edLinS.id, oc, 1, n - 1, oth->pntsSP[n - 1]);
      continue;
    }
    double tPar = 0.0, pos[3];
    if (nearOnLine(oth, g.edLinS.stPntS.pntS, &tPar, pos, nullptr) != 0) {
      std::printf("\n[%s ERROR] on NSkvnNptLinpt(): %d\n", me, -1);
      return BdgFail(-4);
    }
    if (ring) {
      // A nearest point found across the seam of the ring is the ring's start.
      int flg = 0;
      double prm[2], uv[2][2], cp[2][3];
      st = NSkvnCrsLinPL(2, nullptr, nullptr, g.edLinS.stPntS.pntS, pos, &p0, clm::Tol(), &flg,
                         prm, uv, cp);
      if (st != 0) {
        std::printf("\n[%s ERROR] on NSkvnCrsLinPL(): %d\n", me, st);
        return BdgFail(-9);
      }
      if (flg != 0 && flg != 10 && uv[0][0] >= 0.0 && uv[0][0] <= u0) {
        tPar = tPar > mid ? 0.0 : n - 1;
        std::memcpy(pos, oth->pntsSP[0], sizeof pos);
      }
    }
    setPnt(&ee, g.edLinS.id, oc, 1, tPar, pos);
  }
  return 0;
}

namespace {

// kvnMGASub00: the normals of the boundary points.
int kvnMGASub00(NSkvnfUnCutRegion* ucr, NSkvnfGudRng* gud) {
  if (ucr == nullptr || gud == nullptr) return -1;
  const bool ring = isRing();
  for (int k = 0; k < gud->numArea; ++k) {
    NSkvnfGudKkn& g = gud->areaSP[k];
    if (k == 0) {
      if (NSkvnNrmVctMK(ucr, &g.stLinS.stPntS) < 0) return -2;
      if (NSkvnNrmVctMK(ucr, &g.stLinS.edPntS) < 0) return -3;
    } else {
      const NSkvnfCutPos& pe = gud->areaSP[k - 1].edLinS;
      std::memcpy(g.stLinS.stPntS.nrmVctS, pe.stPntS.nrmVctS, 24);
      std::memcpy(g.stLinS.edPntS.nrmVctS, pe.edPntS.nrmVctS, 24);
    }
    if (ring && k == gud->numArea - 1) {
      const NSkvnfCutPos& s0 = gud->areaSP[0].stLinS;
      std::memcpy(g.edLinS.stPntS.nrmVctS, s0.stPntS.nrmVctS, 24);
      std::memcpy(g.edLinS.edPntS.nrmVctS, s0.edPntS.nrmVctS, 24);
    } else {
      if (NSkvnNrmVctMK(ucr, &g.edLinS.stPntS) < 0) return -4;
      if (NSkvnNrmVctMK(ucr, &g.edLinS.edPntS) < 0) return -5;
    }
  }
  return 0;
}

}  // namespace

int NSkvnHsiGAr00(NSkvnfGudRng* gud) {
  BDG_TRACE(BDG_ID_NSkvnHsiGAr00, "NSkvnHsiGAr00");
  const char* me = "NSkvnHsiGAr00";
  if (gud == nullptr || gud->areaSP == nullptr || gud->numArea < 1) {
    std::printf("\n[%s ERROR] Input Parameter\n", me);
    return BdgFail(-1);
  }
  const int nb = gud->numArea + 1;
  // kvnHGASub00: the boundaries' other-line points in order of tPar.
  auto pointOf = [&](int i) -> NSkvnfDivPnt& {
    return i < gud->numArea ? gud->areaSP[i].stLinS.edPntS : gud->areaSP[i - 1].edLinS.edPntS;
  };
  const int sz = BmArySize(nb, sizeof(NSkvnfDivPnt) + sizeof(int));
  auto* buf = static_cast<char*>(BmAllocArea(BDG_ID_NSkvnHsiGAr00, sz));
  if (buf == nullptr) {
    std::printf("\n[%s ERROR] on %s(): %d\n", me, "kvnHGASub00", -2);
    return BdgFail(-4);
  }
  auto* pts = reinterpret_cast<NSkvnfDivPnt*>(buf);
  auto* ord = reinterpret_cast<int*>(buf + nb * static_cast<int>(sizeof(NSkvnfDivPnt)));
  for (int i = 0; i < nb; ++i) pts[i] = pointOf(i), ord[i] = i;
  std::stable_sort(ord, ord + nb,
                   [&](int a, int b) { return pts[b].tPar - pts[a].tPar >= 0.0001; });
  bool moved = false;
  for (int i = 0; i < nb; ++i) moved = moved || ord[i] != i;
  // kvnHGASub01: boundary i takes the point sorted into place i.
  for (int i = 0; moved && i < nb; ++i) {
    NSkvnfDivPnt p = pts[ord[i]];
    p.id = ord[i];
    if (i < gud->numArea) gud->areaSP[i].stLinS.edPntS = p;
    if (i > 0) gud->areaSP[i - 1].edLinS.edPntS = p;
  }
  BmFreeArea(buf);
  return 0;
}

namespace {

// Whether the plane of boundary b (with end point cand) meets the leading
// line away from the boundary's start point within the cut. 0 with *back;
// -3 plane; -4 plane coordinates; -5 crossing.
int runsBack(const NSkvnfPntsLin* lead, const NSkvnfCutPos& b, const NSkvnfDivPnt& cand,
             bool* back) {
  NSkvnfCutPos c = b;
  c.edPntS = cand;
  NSkvnfCutPln pl;
  if (NSkvnMakCutPL(&c, &pl) != 0) return -3;
  double t = clm::Tol();
  if (t > 0.001) t = 0.001;
  double uv[2];
  if (NSkvnCalPlnUV(&pl, cand.pntS, t, uv) != 0) return -4;
  const int pos[2] = {0, lead->numPnt - 2};
  double ends[2][3];
  std::memcpy(ends[0], lead->pntsSP[0], sizeof ends[0]);
  std::memcpy(ends[1], lead->pntsSP[lead->numPnt - 1], sizeof ends[1]);
  int n = 0, cap = 0;
  NSkvnfDivPnt* x = nullptr;
  const int st = NSkvnCrsPlyPL(2, lead->numPnt, nullptr, lead->pntsSP, nullptr, &pl, 20, pos, ends,
                               uv[0], &n, &cap, &x);
  *back = false;
  for (int i = 0; st == 0 && i < n && !*back; ++i) {
    for (int k = 0; k < 3; ++k) *back = *back || std::fabs(x[i].pntS[k] - b.stPntS.pntS[k]) >= 0.01;
  }
  BmFreeArea(x);
  if (st == -2) return -11;
  return st != 0 ? -5 : 0;
}

// Repair of section k's start boundary: its other-line point moved to the
// previous section's start, else stepwise along the other line towards the
// section's end. 0 repaired; 1 the previous section is not used; -2 index;
// -3..-5 plane, coordinates, crossing; -6/-7 dividing; -8 no candidate
// passes; -9 normal; -11 memory.
int repairStart(NSkvnfUnCutRegion* ucr, NSkvnfPntsLin* lead, NSkvnfPntsLin* oth,
                NSkvnfGudRng* gud, int k) {
  if (k < 1 || k >= gud->numArea) return -2;
  NSkvnfGudKkn& g = gud->areaSP[k];
  NSkvnfGudKkn& pg = gud->areaSP[k - 1];
  if (pg.useFlg == 0) return 1;
  const NSkvnfDivPnt saved = g.stLinS.edPntS;
  NSkvnfDivPnt cand = pg.stLinS.edPntS;
  bool back = true;
  int st = runsBack(lead, g.stLinS, cand, &back);
  if (st != 0) return st;
  bool first = !back;
  if (back) {
    double len = 0.0;
    st = lengthOn(oth, cand, g.edLinS.edPntS, &len);
    if (st == -5 || st == -6) return -11;
    if (st != 0 || !(NSkvnxOffRad > 0.0)) return -6;
    const double q = std::trunc(len / NSkvnxOffRad) + 2.0;
    if (!(q < 1.0e6)) return -6;
    int num = 0;
    NSkvnfDivPnt* dv = nullptr;
    st = NSkvnDivPntLN(2, static_cast<int>(q), 0.0, oth, static_cast<int>(cand.tPar),
                       static_cast<int>(g.edLinS.edPntS.tPar), cand.pntS, g.edLinS.edPntS.pntS,
                       &len, &num, &dv);
    if (st != 0) {
      BmFreeArea(dv);
      return st == -5 || st == -6 ? -11 : -7;
    }
    for (int i = 1; i < num && back; ++i) {
      NSkvnfDivPnt c = dv[i];
      c.id = saved.id;
      c.crvID = saved.crvID;
      c.refCrv = 0;
      if ((st = NSkvnNrmVctMK(ucr, &c)) < 0) {
        BmFreeArea(dv);
        return st == -6 ? -11 : -9;  // -6: a path point array could not be had
      }
      if ((st = runsBack(lead, g.stLinS, c, &back)) != 0) {
        BmFreeArea(dv);
        return st;
      }
      if (!back) cand = c;
    }
    BmFreeArea(dv);
    if (back) {
      g.stLinS.edPntS = saved;
      return -8;
    }
  }
  cand.id = saved.id;
  g.stLinS.edPntS = cand;
  pg.edLinS.edPntS = cand;
  pg.edLinS.edPntS.id = pg.edLinS.id;
  if (first) {
    g.sykFlg = 1;
    pg.sykFlg = 2;
  }
  return 0;
}

// The warning lines of a section given up.
void warnGivenUp(NSkvnfOffAreaDat* oad, const NSkvnfGudKkn& g) {
  char name[32] = "";
  if (NSkvnxPrmSet.slvPrmSP != nullptr) {
    const char* cas = NSkvnxPrmSet.slvPrmSP->casNam;
    const int clen = static_cast<int>(strnlen(cas, sizeof NSkvnxPrmSet.slvPrmSP->casNam));
    std::snprintf(name, sizeof name, "ofs%s", clen > 3 ? cas + 3 : "");
    name[11] = '\0';
  }
  if (oad != nullptr) NSkvnPutDbgFL(name, 0, 0, nullptr, oad, nullptr, nullptr);
  const double* a = g.stLinS.stPntS.pntS;
  const double* b = g.stLinS.edPntS.pntS;
  const double* c = g.edLinS.stPntS.pntS;
  const double* d = g.edLinS.edPntS.pntS;
  std::printf("\n[warning] Cannot solve given condition.\n");
  std::printf("[warning] Because cannot repair self-cross area ( Srf-normal not smooth ).\n");
  std::printf("[warning] ---> NG area-Pos ( ref. Offset KAKO-AREA = path/%s )\n", name);
  std::printf("[warning]         area st-pos: %lf, %lf, %lf\n", a[0], a[1], a[2]);
  std::printf("[warning]                      -> %lf, %lf, %lf\n", b[0], b[1], b[2]);
  std::printf("[warning]         area ed-pos: %lf, %lf, %lf\n", c[0], c[1], c[2]);
  std::printf("[warning]                      -> %lf, %lf, %lf\n", d[0], d[1], d[2]);
  std::printf("[warning] Please define another KAKO-AREA, or use pitch-type.\n");
}

// The input check of the corrections that work on both guide lines: 0; -1
// input missing; -4 baseCrv neither 1 nor 2 (the line printed).
int checkGuide(const char* me, NSkvnfOffAreaDat* oad, NSkvnfGudRng* gud) {
  if (oad == nullptr || gud == nullptr || gud->areaSP == nullptr) {
    std::printf("\n[%s ERROR] Input Parameter\n", me);
    return -1;
  }
  if (gud->baseCrv != 1 && gud->baseCrv != 2) {
    std::printf("\n[%s ERROR] Divided Base Guide Line Error: %d\n", me, gud->baseCrv);
    return -4;
  }
  if (lineOf(oad, gud->baseCrv, 1) == nullptr || lineOf(oad, gud->baseCrv, 2) == nullptr) {
    std::printf("\n[%s ERROR] Input Parameter\n", me);
    return -1;
  }
  return 0;
}

}  // namespace

int NSkvnHsiGAr01(NSkvnfUnCutRegion* ucr, NSkvnfOffAreaDat* oad, NSkvnfGudRng* gud) {
  BDG_TRACE(BDG_ID_NSkvnHsiGAr01, "NSkvnHsiGAr01");
  const char* me = "NSkvnHsiGAr01";
  NSkvnfPntsLin* lead = oad != nullptr && gud != nullptr ? lineOf(oad, gud->baseCrv, 1) : nullptr;
  NSkvnfPntsLin* oth = oad != nullptr && gud != nullptr ? lineOf(oad, gud->baseCrv, 2) : nullptr;
  if (ucr == nullptr || lead == nullptr || oth == nullptr || gud->areaSP == nullptr) {
    std::printf("\n[%s ERROR] Input Parameter\n", me);
    return BdgFail(-1);
  }
  for (int k = 1; k < gud->numArea; ++k) {
    NSkvnfGudKkn& g = gud->areaSP[k];
    bool back = false;
    const int st = runsBack(lead, g.stLinS, g.stLinS.edPntS, &back);
    if (st == -3 || st == -4) {
      std::printf("\n[%s ERROR] on NSkvnMakCutPL(): %d\n", me, st);
      return BdgFail(-4);
    }
    if (st != 0) {
      std::printf("\n[%s ERROR] on NSkvnCrsPlyPL(): %d\n", me, st);
      return BdgFail(-5);
    }
    if (!back) continue;
    const int rs = repairStart(ucr, lead, oth, gud, k);
    if (rs == -11) {
      // Memory is an error of the run, not a geometric give-up.
      std::printf("\n[%s ERROR] on %s(): %d\n", me, "kvnHGASub00", rs);
      return BdgFail(-11);
    }
    if (rs < 0) {
      g.useFlg = 0;
      warnGivenUp(oad, g);
    }
  }
  return 0;
}

int NSkvnHsiGAr02(NSkvnfOffAreaDat* oad, NSkvnfGudRng* gud) {
  BDG_TRACE(BDG_ID_NSkvnHsiGAr02, "NSkvnHsiGAr02");
  const char* me = "NSkvnHsiGAr02";
  if (const int st = checkGuide(me, oad, gud); st != 0) return BdgFail(st);
  NSkvnfPntsLin* oth = lineOf(oad, gud->baseCrv, 2);
  const int na = gud->numArea;
  for (int k = 0; k < na; ++k) {
    NSkvnfGudKkn& g = gud->areaSP[k];
    if (g.useFlg == 0) continue;
    // kvnHGASub00: judge.
    NSkvnfDivPnt& ps = g.stLinS.edPntS;
    NSkvnfDivPnt& pe = g.edLinS.edPntS;
    double d2 = 0.0;
    for (int i = 0; i < 3; ++i) d2 += (ps.pntS[i] - pe.pntS[i]) * (ps.pntS[i] - pe.pntS[i]);
    if (d2 > NSkvnxKspDist2) continue;
    double len = 0.0;
    if (ps.tPar <= pe.tPar && lengthOn(oth, ps, pe, &len) != 0) {
      std::printf("\n[%s ERROR] on %s(): %d\n", me, "kvnHGASub00", -1);
      return BdgFail(-5);
    }
    if (len >= NSkvnxKspDist) continue;
    if (g.sykFlg == 0 && len < 1e-6) {
      g.sykFlg = 2;
      continue;
    }
    // kvnHGASub01: both boundaries end at one point Q.
    g.sykFlg = 2;
    auto vertex = [](double t) { return t - std::trunc(t) < 0.001; };
    NSkvnfDivPnt q;
    if (k == 0 || (k != na - 1 && vertex(ps.tPar) && !vertex(pe.tPar))) {
      q = ps;
    } else if (k == na - 1 || (!vertex(ps.tPar) && vertex(pe.tPar))) {
      q = pe;
    } else if (vertex(ps.tPar) && vertex(pe.tPar)) {
      q = ps;
    } else if (std::trunc(ps.tPar) != std::trunc(pe.tPar)) {
      q = ps;
      const int v = static_cast<int>(std::trunc(ps.tPar)) + 1;
      q.tPar = v;
      std::memcpy(q.pntS, oth->pntsSP[v], sizeof q.pntS);
    } else {
      q = ps;
      q.tPar = (ps.tPar + pe.tPar) / 2.0;
      for (int i = 0; i < 3; ++i) q.pntS[i] = (ps.pntS[i] + pe.pntS[i]) / 2.0;
    }
    const int idS = ps.id, idE = pe.id;
    ps = q, ps.id = idS;
    pe = q, pe.id = idE;
    if (k > 0) gud->areaSP[k - 1].edLinS.edPntS = ps;
    if (k + 1 < na) gud->areaSP[k + 1].stLinS.edPntS = pe;
  }
  return 0;
}

int NSkvnSetBasAR(NSkvnfOffAreaDat* oad, NSkvnfGudRng* gud) {
  BDG_TRACE(BDG_ID_NSkvnSetBasAR, "NSkvnSetBasAR");
  const char* me = "NSkvnSetBasAR";
  if (const int st = checkGuide(me, oad, gud); st != 0) return BdgFail(st);
  NSkvnfPntsLin* lead = lineOf(oad, gud->baseCrv, 1);
  NSkvnfPntsLin* oth = lineOf(oad, gud->baseCrv, 2);
  for (int k = 0; k < gud->numArea; ++k) {
    NSkvnfGudKkn& g = gud->areaSP[k];
    g.gudLngA[0] = g.gudLngA[1] = 0.0;
    if (g.useFlg == 0) {
      g.divCrvFlg = 0;
      g.divNum = 0;
      continue;
    }
    // kvnSBASub00: the two lengths.
    int st = 0;
    if (g.sykFlg != 1 && g.stLinS.stPntS.tPar <= g.edLinS.stPntS.tPar) {
      st = lengthOn(lead, g.stLinS.stPntS, g.edLinS.stPntS, &g.gudLngA[0]);
    }
    if (st == 0 && g.sykFlg != 2 && g.stLinS.edPntS.tPar <= g.edLinS.edPntS.tPar) {
      st = lengthOn(oth, g.stLinS.edPntS, g.edLinS.edPntS, &g.gudLngA[1]);
    }
    if (st != 0) {
      std::printf("\n[%s ERROR] on %s(): %d\n", me, "kvnSBASub00", st);
      return BdgFail(-5);
    }
    g.divCrvFlg = g.gudLngA[0] >= g.gudLngA[1] ? 1 : 0;
    const double lng = std::max(g.gudLngA[0], g.gudLngA[1]);
    const double q = NSkvnxKspDist > 0.0 ? std::trunc(lng / (2.0 * NSkvnxKspDist)) + 3.0 : 10.0;
    g.divNum = q < 10.0 ? 10 : (q > 1.0e6 ? 1000000 : static_cast<int>(q));
  }
  return 0;
}

int NSkvnMakGudAR(NSkvnfUnCutRegion* ucr, NSkvnfOffAreaDat* oad, int baseCrv,
                  const std::int32_t* numOrePntA, NSkvnfGudRng* gud) {
  BDG_TRACE(BDG_ID_NSkvnMakGudAR, "NSkvnMakGudAR");
  const char* me = "NSkvnMakGudAR";
  if (ucr == nullptr || oad == nullptr || numOrePntA == nullptr || gud == nullptr ||
      (baseCrv != 1 && baseCrv != 2) || lineOf(oad, baseCrv, 1) == nullptr) {
    std::printf("\n[%s ERROR] Input Parameter\n", me);
    return BdgFail(-1);
  }
  gud->baseCrv = baseCrv;
  gud->numArea = 0;
  gud->areaSP = nullptr;
  int st = NSkvnIntGudAR(lineOf(oad, baseCrv, 1), gud, numOrePntA[baseCrv - 1]);
  if (st != 0) {
    std::printf("\n[%s ERROR] on NSkvnIntGudAR(): %d\n", me, st);
    return BdgFail(-4);
  }
  // A failing step releases the sections made.
  auto fail = [&](int status) {
    BmFreeArea(gud->areaSP);
    gud->areaSP = nullptr;
    gud->numArea = 0;
    return BdgFail(status);
  };
  if ((st = NSkvnPrjPntGL(ucr, oad, gud)) != 0) {
    std::printf("\n[%s ERROR] on NSkvnPrjPntGL(): %d\n", me, st);
    return fail(-5);
  }
  if ((st = kvnMGASub00(ucr, gud)) != 0) {
    std::printf("\n[%s ERROR] on %s(): %d\n", me, "kvnMGASub00", st);
    return fail(-10);
  }
  if ((st = NSkvnHsiGAr00(gud)) != 0) {
    std::printf("\n[%s ERROR] on NSkvnHsiGAr00(): %d\n", me, st);
    return fail(-6);
  }
  if ((st = NSkvnHsiGAr01(ucr, oad, gud)) != 0) {
    std::printf("\n[%s ERROR] on NSkvnHsiGAr01(): %d\n", me, st);
    return fail(-7);
  }
  if ((st = NSkvnHsiGAr02(oad, gud)) != 0) {
    std::printf("\n[%s ERROR] on NSkvnHsiGAr02(): %d\n", me, st);
    return fail(-8);
  }
  if ((st = NSkvnSetBasAR(oad, gud)) != 0) {
    std::printf("\n[%s ERROR] on NSkvnSetBasAR(): %d\n", me, st);
    return fail(-9);
  }
  return 0;
}
