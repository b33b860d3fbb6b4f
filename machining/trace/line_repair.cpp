// Repair of the trace lines of one offset level before they become CL: the
// meshes of the points brought up to date, crossings and touching points
// removed, every line turned to the machining direction, change points
// inserted, island-split lines joined and split, and every step corrected
// against the scan mesh. The range ends name the points of closed lines
// while the connection steps need them.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "machining/offset/nskvn_ofs.h"
#include "machining/trace/crossing_internal.h"
#include "machining/trace/nskvn_trs.h"
#include "machining/trace/nskvn_trs_internal.h"
#include "machining/trace/trs_grid_internal.h"
#include "run/nskvn_run.h"
#include "store/nsplb.h"

namespace {

using namespace trsg;

// Every point but the first of every line (mode 0) or closed line (mode 1)
// gets the mesh of the segment that ends at it, and the four side flags of
// every point of those lines are folded into the first side's flag, in one
// walk over the points.
int kvnRTLSub03(int mode, NSkvnfUnCutRegion* ucr, int num, NSkvnfCLData* first) {
  const int st = trsx::SetLineMeshes(mode == 1, ucr, num, first, true);
  if (st < 0) {
    std::printf("%s ERROR(%d)(%d)\n", "kvnRTLSub03", st, -1);
    std::fflush(stdout);
    return -1;
  }
  return 0;
}

// The range ends under the points of the closed lines name them (link) or
// no longer do. Linking also numbers every point of a closed line: a point
// on a range end takes the number of the line that traced the end; a point
// on none (a mesh or correction point put in where the line was joined to
// the area's boundary) takes its own line's number, which the joining of
// lines reads to tell the lines apart.
void LinkClosed(NSkvnfUnCutRegion* ucr, int num, NSkvnfCLData* first, bool link) {
  NSkvnfCLData* t = first;
  for (int k = 0; k < num && t != nullptr; ++k, t = t->nxtSP) {
    if (t->clsflg != 1) continue;
    for (NSkvnfCLPoint* p = t->clPntSP; p != nullptr; p = p->nxtSP) {
      NSkvnfCLPtInf* e = nullptr;
      if (NSkvnGetRngBD(ucr, p, &e) != 0 || e == nullptr) {
        if (link) p->clptS.lin = t->clno;
        continue;
      }
      if (link) {
        e->trsPntSP = p;
        p->clptS.lin = e->lin;
      } else {
        e->trsPntSP = nullptr;
      }
    }
  }
}

void ClearLinks(NSkvnfUnCutRegion* ucr) {
  for (int fam = 0; fam < 2; ++fam) {
    const Lines l = LinesOf(ucr, fam);
    for (int k = 0; l.ary != nullptr && k < l.num; ++k) {
      NSkvnfUnCutRng& s = l.ary[k];
      for (int r = 0; s.rngSP != nullptr && r < s.numRng; ++r) {
        s.rngSP[r].clpStS.trsPntSP = nullptr;
        s.rngSP[r].clpEdS.trsPntSP = nullptr;
      }
    }
  }
}

}  // namespace


namespace {

// The debug dumps of one traced repair call: its number, and whether this
// call dumps (NSkvnRepTrsLN_DBGNO, when set, picks the one call that does).
struct RepDbg {
  int n = 0;
  bool on = false;
};

bool EnvSet(const char* name) { return std::getenv(name) != nullptr; }

// The lines into "./path/REP<n><tag>" when the call dumps and the switch
// env (none: always) is set.
void RepLines(const RepDbg& d, const char* env, const char* tag, int num, NSkvnfCLData* first) {
  if (!d.on || (env != nullptr && !EnvSet(env))) return;
  char name[32];
  std::snprintf(name, sizeof name, "./path/REP%.4d%s", d.n, tag);
  (void)kvnCCCSub07(name, num, first);
}

// The dumps before the first step: the lines, and by their switches the
// snap dumps of the lines and of the region and the region's file.
void RepStart(const RepDbg& d, int runMode, NSkvnfUnCutRegion* ucr, int num, NSkvnfCLData* first) {
  if (!d.on) return;
  BdgSnpVal("repcnt", "%d", d.n);
  NSkvnfCLData* t = first;
  for (int k = 0; k < num && t != nullptr; ++k, t = t->nxtSP) {
    const NSkvnfCLPoint* p = t->clPntSP;
    if (p != nullptr)
      BdgSnpLinF("REPST %f,%f,%f %d", p->clptS.pntS[0], p->clptS.pntS[1], p->clptS.pntS[2], d.n);
  }
  BdgSnpLinF("%s runMode=%d, (*trsLinNumP)=%d", "NSkvnRepTrsLN", runMode, num);
  RepLines(d, nullptr, "PTH", num, first);
  if (EnvSet("NSkvnRepTrsLN_SNAP01")) {
    BdgSnpLinF("ENTER:REP%.4dPTHA", d.n);
    t = first;
    for (int k = 0; k < num && t != nullptr; ++k, t = t->nxtSP) NSkvnDspCLDat(t);
    BdgSnpLinF("EXIT:REP%.4dPTHA", d.n);
  }
  if (EnvSet("NSkvnRepTrsLN_SNAP02")) {
    BdgSnpLinF("ENTER:REP%.4dUCR", d.n);
    NSkvnDspStr00(ucr);
    BdgSnpLinF("EXIT:REP%.4dUCR", d.n);
  }
  if (EnvSet("NSkvnRepTrsLN_SNAP03")) {
    char name[32];
    std::snprintf(name, sizeof name, "./path/REP%.4dUCR", d.n);
    (void)NSkvnDmpUcrFL(0, ucr, name);
  }
}

}  // namespace

int NSkvnRepTrsLN(int runMode, NSplbfPthPts* bndPth, NSkvnfCLInfHed* inf, NSkvnfUnCutRegion* ucr,
                  NSkvnfBndLine* bnd, int* numP, NSkvnfCLData** firstP) {
  BDG_TRACE(BDG_ID_NSkvnRepTrsLN, "NSkvnRepTrsLN");
  static const char me[] = "NSkvnRepTrsLN";
  auto input = [&](int st) {
    std::printf("\n[%s ERROR(%d)] Input Parameter\n", me, st);
    return st;
  };
  auto on = [&](int st, const char* callee, int res) {
    std::printf("\n[%s ERROR(%d)] on %s(%d)\n", me, st, callee, res);
    return st;
  };
  auto other = [&](int st, int res) {
    std::printf("\n[%s ERROR(%d)] (%d)\n", me, st, res);
    return st;
  };
  if (runMode != 0 && runMode != 1) return input(-1);
  if (ucr == nullptr || numP == nullptr || firstP == nullptr || *firstP == nullptr || *numP < 1) {
    return input(-2);
  }
  if (runMode == 0 && bndPth == nullptr) return input(-3);
  if (runMode == 0 && inf == nullptr) return input(-4);
  if (NSkvnxBondHold == 1 && bnd == nullptr) return input(-5);
  NSkvnxDbgFlg = bdg_trc.snapping() ? 1 : 0;
  RepDbg dbg;
  if (bdg_trc.snapping()) {
    dbg.n = ++NSkvnxDbg.repTrsCnt;
    const char* pick = std::getenv("NSkvnRepTrsLN_DBGNO");
    dbg.on = pick == nullptr || std::atoi(pick) == dbg.n;
  }
  RepStart(dbg, runMode, ucr, *numP, *firstP);

  ClearLinks(ucr);
  LinkClosed(ucr, *numP, *firstP, true);
  int st = kvnRTLSub03(0, ucr, *numP, *firstP);
  if (st != 0) return other(-10, st);

  st = NSkvnChkCrsCL(ucr, *numP, *firstP);
  if (st != 0) return on(-12, "NSkvnChkCrsCL", st);
  RepLines(dbg, "NSkvnRepTrsLN_SNAP04", "CRS", *numP, *firstP);
  st = NSkvnDelTchPT(ucr, bndPth, *numP, *firstP);
  if (st != 0) return on(-14, "NSkvnDelTchPT", st);
  RepLines(dbg, "NSkvnRepTrsLN_SNAP05", "DTCH", *numP, *firstP);

  // The machining direction: from the boundary path's first element path,
  // or island and right in run mode 1.
  int island = 1, side = 1;
  if (runMode == 0) {
    const NSplbfEltPPts* e = bndPth->eltPPtsSP;
    island = e != nullptr && e->islflg == 1 ? 1 : 2;
    side = e != nullptr && e->pntdir == 1 ? 1 : 2;
  }
  auto turnAll = [&](int failSt) {
    NSkvnfCLData* t = *firstP;
    for (int k = 0; k < *numP && t != nullptr; ++k, t = t->nxtSP) {
      const int rc = NSkvnArgDirCL(island, side, ucr, t);
      if (rc != 0) return on(failSt, "NSkvnArgDirCL", rc);
      if (t->clsflg == 1) {
        NSkvnfCLPoint* last = t->clPntSP;
        while (last != nullptr && last->nxtSP != nullptr) last = last->nxtSP;
        NSkvnfCLPtInf* e = nullptr;
        if (last != nullptr && NSkvnGetRngBD(ucr, last, &e) == 0 && e != nullptr) e->trsPntSP = last;
      }
    }
    return 0;
  };
  if ((st = turnAll(-16)) != 0) return st;
  RepLines(dbg, "NSkvnRepTrsLN_SNAP06", "DIR1", *numP, *firstP);

  if (NSkvnxLdmType == 0) {
    bool changed = false;
    trsx::HekKeep keep;
    NSkvnfCLData* t = *firstP;
    for (int k = 0; k < *numP && t != nullptr; ++k, t = t->nxtSP) {
      const int before = t->numclp;
      const int rc = trsx::InsBnd01(1, nullptr, ucr, t, &keep);
      if (rc != 0) {
        trsx::FreeHekKeep(&keep);
        return other(-18, rc);
      }
      changed = changed || t->numclp != before;
    }
    trsx::FreeHekKeep(&keep);
    if (changed) {
      RepLines(dbg, "NSkvnRepTrsLN_SNAP07", "INS", *numP, *firstP);
      st = kvnRTLSub03(0, ucr, *numP, *firstP);
      if (st != 0) return other(-20, st);
    }
  }

  if (runMode == 0) {
    st = NSkvnCntDivTL(inf, ucr, numP, firstP);
    if (st != 0) return on(-22, "NSkvnCntDivTL", st);
    RepLines(dbg, "NSkvnRepTrsLN_SNAP08", "CNT", *numP, *firstP);
    st = NSkvnDivCntTL(inf, ucr, numP, firstP);
    if (st != 0) return on(-24, "NSkvnDivCntTL", st);
    RepLines(dbg, "NSkvnRepTrsLN_SNAP09", "DIV", *numP, *firstP);
    if ((st = turnAll(-26)) != 0) return st;
    RepLines(dbg, "NSkvnRepTrsLN_SNAP10", "DIR2", *numP, *firstP);
  }

  LinkClosed(ucr, *numP, *firstP, false);

  // Each step within one cell is corrected against the scan mesh. The
  // correction leaves the BOND_HOLD list as it is, so its change points are
  // kept over the lines.
  trsx::HekKeep keep;
  NSkvnfCLData* t = *firstP;
  for (int k = 0; k < *numP && t != nullptr; ++k, t = t->nxtSP) {
    if (NSkvnxBondHold == 1) {
      const int rc = trsx::InsBnd01(0, bnd, ucr, t, &keep);
      if (rc != 0) {
        trsx::FreeHekKeep(&keep);
        return other(-28, rc);
      }
    }
    for (NSkvnfCLPoint* p = t->clPntSP; p != nullptr && p->nxtSP != nullptr;) {
      NSkvnfCLPoint* q = p->nxtSP;
      NSkvnfSrhMesh m{};
      const int cls = NSkvnSetMshSA(0, p, q, ucr, Dist(), &m);
      if (cls < 0) {
        trsx::FreeHekKeep(&keep);
        return on(-29, "NSkvnSetMshSA", cls);
      }
      if (cls == 0) {
        NSkvnfCLPoint* pp = p;
        const int rc = NSkvnHsiTrsLN(t, 1, &pp, p, q, ucr, m.scnInfA);
        if (rc == -1) {
          trsx::FreeHekKeep(&keep);
          return on(-30, "NSkvnHsiTrsLN", rc);
        }
      }
      p = q;
    }
  }
  trsx::FreeHekKeep(&keep);
  RepLines(dbg, "NSkvnRepTrsLN_SNAP11", "HSI", *numP, *firstP);
  return 0;
}
