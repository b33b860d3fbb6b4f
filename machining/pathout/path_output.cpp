// The CRE PATH stage: the divided areas and their CL put into machining
// order, pick feeds added, every straight move checked against the part
// (points put in where the tool would cut it beyond TOLERANCE), long
// element paths cut into portions, and every element path written as an
// element-path entity of the path output file, followed by the tool and
// the one tool path that refers to them. For
// 5-axis output the tool postures are set first, with the scan polylines
// parked in the polyline store for the time.
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "base/bm.h"
#include "base/bm_area_set.h"
#include "common/nscmn.h"
#include "entity/nsapi.h"
#include "entity/nsatr.h"
#include "machining/offset/mch_helpers.h"
#include "machining/offset/nskvn_mch.h"
#include "machining/pathout/clo_common_internal.h"
#include "machining/pathout/nskvn_out.h"
#include "machining/pathout/nskvn_out_internal.h"
#include "machining/pathout/path_output_internal.h"
#include "projection/nsprj.h"
#include "projection/whole_tool_drop.h"
#include "run/nskvn_run.h"
#include "scan/nsscn.h"
#include "store/nsplb.h"

namespace {

constexpr const char* kMe = "NSkvnOutMclmn";
constexpr double kMinPitch = 1.0e-4;
constexpr std::int32_t kPathType = 2353;
constexpr double kFar = 999999999.0;  // 2D working coordinate of a point without one

// Store places of the run's element paths and of the parked scan polylines.
constexpr int kEltTyp = 4, kEltGrp = 1, kEltPly = 7;
constexpr int kScnTyp = 2, kScnGrp = 1, kScnPly = 1;

// The stage's error line; the statuses the stage reports go to BdgErrSts too.
int omErr(const char* what, int cause, int sts, bool report) {
  std::printf("\n[%s] ERROR(%d): %s\n", kMe, cause, what);
  std::fflush(stdout);
  return report ? BdgFail(sts) : sts;
}

// Closes the path output file: the figure file's tables and last blocks
// are written then, so a full disk or a file-size limit shows here. A
// failure names the file and the cause the system gave.
int omClose(const char* name) {
  errno = 0;
  const int st = NSapiPutCls(0, nullptr);
  if (st == 0) return 0;
  const int err = errno;
  omErr("Path File Close", st, -11, false);
  std::printf("\n### %s ERROR(%d): the path output file \"%s\" cannot be written out: %s\n", kMe,
              -11, name, err != 0 ? std::strerror(err) : "the system gave no cause");
  std::fflush(stdout);
  return BdgFail(-11);
}

// Gets an element's points back from the store when they are not in memory.
// true when fetched here.
int omFetch(NSplbfEltPPts* e, bool* fetched) {
  *fetched = e->numPnt > 0 && e->pntsSP == nullptr;
  return *fetched ? NSplbIofPlGtA(e) : 0;
}

void omDropPnts(NSplbfEltPPts* e) {
  if (e->pntsSP != nullptr) BmFreeArea(e->pntsSP);
  e->pntsSP = nullptr;
}

// Releases the points of an element that the store keeps (filed with its
// count); the points of one that is not filed stay, so nothing is lost.
void omDropFiled(NSplbfEltPPts* e) {
  if (e->iofAdr.numpnt > 0 && e->iofAdr.numpnt == e->numPnt) omDropPnts(e);
}

// Files an element the store keeps with its changed points and releases
// them when they were fetched here. 0 or the store's status (-15).
int omRefile(NSplbfEltPPts* e, bool fetched) {
  if (e->iofAdr.numpnt > 0) {
    if (int pst = NSplbIofPlPtA(kEltTyp, kEltGrp, kEltPly, e); pst != 0) {
      return omErr("in NSplbIofPlPtA()", pst, -15, false);
    }
  }
  if (fetched) omDropFiled(e);
  return 0;
}

void omAppend(NSplbfPthPts* pth, NSplbfEltPPts** tailP, NSplbfEltPPts* e) {
  e->nextSP = nullptr;
  if (*tailP == nullptr) {
    pth->eltPPtsSP = e;
  } else {
    (*tailP)->nextSP = e;
  }
  *tailP = e;
  ++pth->numEltPPts;
}

// The n portions of the array as element records of their own, in a new
// array of pointers; the portion array is freed. Null when memory fails:
// then the portions, their points and the array are all released.
NSplbfEltPPts** omOwnPortions(std::int32_t uid, int n, NSplbfEltPPts* prt) {
  auto** own = static_cast<NSplbfEltPPts**>(
      BmCAllocAry(uid, n, sizeof(NSplbfEltPPts*)));
  bool ok = own != nullptr;
  for (int p = 0; p < n && ok; ++p) {
    own[p] = static_cast<NSplbfEltPPts*>(BmAllocArea(uid, sizeof(NSplbfEltPPts)));
    ok = own[p] != nullptr;
    if (ok) *own[p] = prt[p];
  }
  if (!ok) {
    for (int p = 0; p < n; ++p) {
      omDropPnts(&prt[p]);
      if (own != nullptr && own[p] != nullptr) BmFreeArea(own[p]);
    }
    if (own != nullptr) BmFreeArea(own);
    own = nullptr;
  }
  BmFreeArea(prt);
  return own;
}

// Every element path cut into portions of at most 5000 points, the chain
// rebuilt in the same order. stored: the element paths live in the store,
// so points fetched here are released again and portions are filed.
int omDivide(std::int32_t uid, NSplbfPthPts* pth, bool stored, bool snap) {
  int n = 0;
  for (NSplbfEltPPts* e = pth->eltPPtsSP; e != nullptr; e = e->nextSP) ++n;
  auto** arr = static_cast<NSplbfEltPPts**>(
      BmAllocAry(uid, n < 1 ? 1 : n, sizeof(NSplbfEltPPts*)));
  if (arr == nullptr) return omErr("Memory Alloc", 0, -7, true);
  int k = 0;
  for (NSplbfEltPPts* e = pth->eltPPtsSP; e != nullptr; e = e->nextSP) arr[k++] = e;
  pth->numEltPPts = 0;
  pth->eltPPtsSP = nullptr;
  NSplbfEltPPts* tail = nullptr;
  int sts = 0;
  int i = 0;
  for (; i < n && sts == 0; ++i) {
    NSplbfEltPPts* e = arr[i];
    if (snap) BdgSnpLinF("<%s> Pre-Div (%3d)th-path %d  point suu = %d", kMe, i, i, e->numPnt);
    bool fetched = false;
    int np = 1;
    NSplbfEltPPts* prt = nullptr;
    if (int st = omFetch(e, &fetched); st != 0) {
      sts = omErr("in NSplbIofPlGtA()", st, -14, false);
    } else if (int st2 = NSscnPrtinPt(e, &np, &prt); st2 != 0) {
      sts = omErr("in NSscnPrtinPt()", st2, -6, false);
    }
    if (sts != 0) break;  // e is linked on below, unchanged
    if (np == 1) {
      omAppend(pth, &tail, e);
      if (stored) omDropFiled(e);
      continue;
    }
    // Each portion becomes an element record of its own, like every other
    // element of the chain; the array NSscnPrtinPt made goes.
    NSplbfEltPPts** own = omOwnPortions(uid, np, prt);
    if (own == nullptr) {
      sts = omErr("Memory Alloc", 0, -7, true);
      break;  // e is linked on below, unchanged
    }
    for (int p = 0; p < np; ++p) {
      omAppend(pth, &tail, own[p]);
      if (!stored || sts != 0) continue;
      if (int st = NSplbIofPlPtA(kEltTyp, kEltGrp, kEltPly, own[p]); st != 0) {
        sts = omErr("in NSplbIofPlPtA()", st, -15, false);
      }
    }
    BmFreeArea(own);
    omDropPnts(e);
    BmFreeArea(e);
  }
  // After a failure the element paths not yet taken are linked on as they
  // are, so the chain still owns every one of them.
  for (; i < n && sts != 0; ++i) omAppend(pth, &tail, arr[i]);
  BmFreeArea(arr);
  return sts;
}

// Writes every element path of two or more points as an element-path
// entity and then the tool path of one level over them.
int omWrite(std::int32_t uid, NSplbfPthPts* pth, bool five, bool stored, bool snap) {
  const NSkvnfSlvPrm* slv = NSkvnxPrmSet.slvPrmSP;
  const NSkvnfCalCnd* cal = NSkvnxPrmSet.calCndSP;
  const int n = pth->numEltPPts;
  auto* ids = static_cast<std::int32_t*>(
      BmAllocAry(uid, n < 1 ? 1 : n, sizeof(std::int32_t)));
  if (ids == nullptr) return omErr("Memory Alloc", 0, -7, true);
  constexpr double kBig = std::numeric_limits<double>::max();
  double box[6] = {kBig, -kBig, kBig, -kBig, kBig, -kBig};
  int cnt = 0;
  int i = 0;
  int sts = 0;
  for (NSplbfEltPPts* e = pth->eltPPtsSP; e != nullptr && sts == 0; e = e->nextSP, ++i) {
    if (snap) BdgSnpVal("i =", "%d", i);
    if (e->numPnt < 2) continue;
    bool fetched = false;
    if (int st = omFetch(e, &fetched); st != 0) {
      sts = omErr("in NSplbIofPlGtA()", st, -14, false);
      break;
    }
    e->reladr = 1;
    NScmnfEltPath rec;
    const int st = five ? NScmnCreEP5D(e, kMinPitch, cal->lineMax, &rec)
                        : NScmnCreEP3D(e, kMinPitch, cal->lineMax, &rec);
    if (snap) {
      BdgSnpVal("基本経路作成 status =", "%d", st);
      BdgSnpLinF("path %d  point suu = %d", i, e->numPnt);
      BdgSnpLinF("path %d spntA %lf %lf %lf", i, e->stPntA[0], e->stPntA[1], e->stPntA[2]);
      BdgSnpLinF("path %d epntA %lf %lf %lf", i, e->edPntA[0], e->edPntA[1], e->edPntA[2]);
      if (e->pntsSP != nullptr) {
        const double* s = e->pntsSP[0].cpntA;
        const double* t = e->pntsSP[e->numPnt - 1].cpntA;
        BdgSnpLinF("path %d sttpnt %lf %lf %lf", i, s[0], s[1], s[2]);
        BdgSnpLinF("path %d endpnt %lf %lf %lf\n", i, t[0], t[1], t[2]);
      }
    }
    if (stored) omDropFiled(e);
    if (st < 0) {
      sts = omErr("Elt path Create", st, -2, true);
      break;
    }
    for (int c = 0; c < 6; c += 2) {
      if (rec.MINMAX[c] < box[c]) box[c] = rec.MINMAX[c];
      if (rec.MINMAX[c + 1] > box[c + 1]) box[c + 1] = rec.MINMAX[c + 1];
    }
    NSentRec ent{};
    ent.type = rec.type;
    ent.atrP = &rec;
    std::int32_t id = 0;
    const int pst = NSapiPutNce(nullptr, &ent, &id);
    void* pts = five ? static_cast<void*>(rec.clp5P) : static_cast<void*>(rec.clpP);
    if (pts != nullptr) BmFreeArea(pts);
    if (pst != 0) {
      sts = omErr("Elt Path Put", pst, -8, true);
      break;
    }
    ids[cnt++] = id;
    if (snap) BdgSnpVal("cnt =", "%d", cnt);
  }
  if (sts != 0) {
    BmFreeArea(ids);
    return sts;
  }
  NScmnfPthLvl lvl{};
  lvl.cntno = 1;
  lvl.numpath = cnt;
  lvl.idP = ids;
  NScmnfPath path;
  const int st = five ? NScmnCrePh5D(1, &lvl, box, &path) : NScmnCrePh3D(1, &lvl, box, &path);
  if (st < 0) {
    BmFreeArea(ids);
    return omErr("Path Create", st, -3, true);
  }
  path.pathtype = kPathType;
  NSentRec ent{};
  ent.type = path.type;
  ent.atrP = &path;
  std::int32_t id = 0;
  const int pst = NSapiPutNce(slv->casNam, &ent, &id);
  if (path.tlsP != nullptr) BmFreeArea(path.tlsP);
  BmFreeArea(ids);
  if (pst != 0) return omErr("Path Put", pst, -9, true);
  return 0;
}

// Every straight move of every element path (cuts, pick feeds, approaches
// and retracts alike), and every join the tool runs along from one element
// path written to the next, kept within TOLERANCE of the part, points put
// in where it is not (a join's at the end of the element path before it).
// Element paths filed in the store are fetched for it, one and the one
// before it at a time, and filed again when they changed.
int omMoves(std::int32_t uid, NSplbfPthPts* pth, NSkvnfCalCnd* cal) {
  // Without a part, a tool or the model tolerances there is nothing to drop
  // the tool on.
  if (NSkvnxPrmSet.tarShpSP == nullptr || cal->ctTlSetSP == nullptr ||
      cal->ctTlSetSP->calToolSP == nullptr || cal->mdlTolSP == nullptr) {
    return 0;
  }
  NSplbfEltPPts* prev = nullptr;
  bool prevFetched = false, prevChanged = false;
  // Files the element path before when it changed and releases its points
  // when they were fetched here.
  auto done = [&]() -> int {
    if (prev == nullptr) return 0;
    const int st = prevChanged ? omRefile(prev, prevFetched) : 0;
    if (st == 0 && !prevChanged && prevFetched) omDropFiled(prev);
    prev = nullptr;
    return st;
  };
  for (NSplbfEltPPts* e = pth->eltPPtsSP; e != nullptr; e = e->nextSP) {
    if (e->numPnt < 2) continue;  // not written
    bool fetched = false;
    if (int st = omFetch(e, &fetched); st != 0) return omErr("in NSplbIofPlGtA()", st, -14, false);
    int added = 0;
    int st = kvnChkMoves(e, NSkvnxPrmSet.tarShpSP, cal, uid, &added);
    int joined = 0;
    if (st == 0 && prev != nullptr) {
      st = kvnChkJoin(prev, e, NSkvnxPrmSet.tarShpSP, cal, uid, &joined);
    }
    if (st == -1) return omErr("Memory Alloc", 0, -7, true);
    if (st != 0) return omErr("Move Check", st, -16, true);
    prevChanged = prevChanged || joined > 0;
    if (int dst = done(); dst != 0) return dst;
    prev = e;
    prevFetched = fetched;
    prevChanged = added > 0;
  }
  return done();
}

// A copy of element path s, not filed, moved by d (its points fetched for
// it when they are filed). Null when memory or the fetch fails (*st -1 or
// the fetch's status).
NSplbfEltPPts* omMovedCopy(std::int32_t uid, NSplbfEltPPts* s, const double* d, int* st) {
  bool fetched = false;
  if ((*st = omFetch(s, &fetched)) != 0) return nullptr;
  auto* c = static_cast<NSplbfEltPPts*>(BmAllocArea(uid, sizeof(NSplbfEltPPts)));
  NSplbfPlyLPnt* p =
      c != nullptr ? static_cast<NSplbfPlyLPnt*>(BmAllocAry(uid, s->numPnt, sizeof(NSplbfPlyLPnt)))
                   : nullptr;
  if (p == nullptr) {
    if (c != nullptr) BmFreeArea(c);
    if (fetched) omDropFiled(s);
    *st = -1;
    return nullptr;
  }
  *c = *s;
  c->iofAdr = NSplbfIofAdr{};
  c->nextSP = nullptr;
  c->pntsSP = p;
  for (int k = 0; k < s->numPnt; ++k) {
    p[k] = s->pntsSP[k];
    for (int i = 0; i < 3; ++i) {
      p[k].cpntA[i] += d[i];
      p[k].tpntA[i] += d[i];
      if (i < 2) p[k].xyA[i] += d[i];
    }
  }
  for (int i = 0; i < 3; ++i) {
    c->boxAA[i][0] += d[i];
    c->boxAA[i][1] += d[i];
    c->stPntA[i] += d[i];
    c->edPntA[i] += d[i];
  }
  if (fetched) omDropFiled(s);
  return c;
}

// Whether the move check would put points into move m (kvnChkMoves on a
// copy of its points): where the tool along one of its straight moves
// reaches into the part by more than the check allows. 0; -1 no memory;
// -2 a drop failed.
int omBends(std::int32_t uid, const NSplbfEltPPts* m, NSkvnfCalCnd* cal, bool* bends) {
  *bends = false;
  const int n = m->numPnt;
  if (n < 2 || m->pntsSP == nullptr) return 0;
  NSplbfEltPPts t = *m;
  t.nextSP = nullptr;
  t.pntsSP = static_cast<NSplbfPlyLPnt*>(BmAllocAry(uid, n, sizeof(NSplbfPlyLPnt)));
  if (t.pntsSP == nullptr) return -1;
  std::memcpy(t.pntsSP, m->pntsSP, static_cast<std::size_t>(n) * sizeof(NSplbfPlyLPnt));
  int added = 0;
  const int st = kvnChkMoves(&t, NSkvnxPrmSet.tarShpSP, cal, uid, &added);
  BmFreeArea(t.pntsSP);
  if (st != 0) return st == -1 ? -1 : -2;
  *bends = added > 0;
  return 0;
}

// The approach or retract m made afresh for the cutting element path cut
// where its points stand now (prjMoveOf), in place of m's own points;
// *made false where the parameters give cut no such move. A candidate of
// the fan that the move check would put points into (it passes the part
// nearer than the touch check of the candidates sees, between the points
// that check tests) is not taken: points put in would bend it off its
// form, so the next one free is taken, or the fallback along cut's track.
// cut's stored direction of travel at the end the move joins becomes the
// one its points give now, from which the move was made: the moves that
// follow cut's ends later turn as it turns from this. 0; -1 no memory;
// -2 a step failed.
int omMoveAgain(std::int32_t uid, NSplbfEltPPts* m, NSplbfEltPPts* cut, NSkvnfCalCnd* cal,
                bool* made) {
  *made = false;
  const NSprmfAprRet* ar = NSkvnxPrmSet.aprRetSP;
  if (ar == nullptr || cut == nullptr || cut->pntsSP == nullptr) return 0;
  // The cut's ends and its directions of travel there as its points stand
  // now: the moves start from them and the fan turns from them.
  double sv[3], ev[3];
  kvnEndVecs(cut->pntsSP, cut->numPnt, sv, ev);
  // The one the side's fan turns from (its start for an approach into a
  // path laid forward, its end for a retract out of one, the other way
  // round for a path laid backward).
  const bool atStart = (m->movtyp == 1) == (cut->pntdir != 2);
  std::memcpy(atStart ? cut->stVctA : cut->edVctA, atStart ? sv : ev, sizeof sv);
  NSplbfEltPPts now = *cut;
  std::memcpy(now.stVctA, sv, sizeof sv);
  std::memcpy(now.edVctA, ev, sizeof ev);
  std::memcpy(now.stPntA, now.pntsSP[0].cpntA, sizeof now.stPntA);
  std::memcpy(now.edPntA, now.pntsSP[now.numPnt - 1].cpntA, sizeof now.edPntA);
  NSplbfEltPPts* nw = nullptr;
  auto drop = [&nw]() {
    bool ok = nw->pntsSP == nullptr || BmFreeArea(nw->pntsSP) == 0;
    ok = BmFreeArea(nw) == 0 && ok;
    nw = nullptr;
    return ok;
  };
  std::uint32_t barred = 0;
  for (;;) {
    int fan = -1;
    if (const int st = prjMoveOf(m->movtyp, ar->areaappSP, ar->arearetSP, NSkvnxPrmSet.tarShpSP,
                                 cal, &now, barred, &nw, &fan);
        st != 0) {
      return st;
    }
    if (nw == nullptr) return 0;
    if (nw->numPnt < 2 || nw->pntsSP == nullptr) return drop() ? 0 : -1;
    if (fan < 0 || fan > 31) break;
    bool bends = false;
    if (const int st = omBends(uid, nw, cal, &bends); st != 0) {
      drop();
      return st;
    }
    if (!bends) break;
    barred |= 1u << fan;
    if (!drop()) return -1;
  }
  const bool freed = m->pntsSP == nullptr || BmFreeArea(m->pntsSP) == 0;
  m->pntsSP = nw->pntsSP;
  m->numPnt = nw->numPnt;
  std::memcpy(m->boxAA, nw->boxAA, sizeof m->boxAA);
  std::memcpy(m->stPntA, nw->stPntA, sizeof m->stPntA);
  std::memcpy(m->edPntA, nw->edPntA, sizeof m->edPntA);
  std::memcpy(m->stVctA, nw->stVctA, sizeof m->stVctA);
  std::memcpy(m->edVctA, nw->edVctA, sizeof m->edVctA);
  *made = true;
  return BmFreeArea(nw) != 0 || !freed ? -1 : 0;
}

// Where the tool stands in the part at a point of the moved copy m of an
// approach (movtyp 1) or a retract (2) (it was checked where it was made,
// not where it was moved to), or with `along` where the part stands above
// one of its moves (kvnChkMoves would put points in), m is made again for
// the cutting element path `cut` it joins, where that is given: the form
// its parameters give it at the ends as they stand now, not the one made
// for the ends it was made at (omMoveAgain). Where no such move is made, or
// no cut is given, m becomes a straight vertical move at the point joining
// the level, up to the height of m's highest point, its z-up kept as its
// last stretch: the level's end under it is dropped onto the part, so the
// tool is clear all the way above it. 0; -1 no memory;
// -2 the drop failed or the move could not be made again.
int omClearCopy(std::int32_t uid, NSplbfEltPPts* m, NSkvnfCalCnd* cal, bool along = false,
                NSplbfEltPPts* cut = nullptr) {
  const int n = m->numPnt;
  NSplbfPlyLPnt* pts = m->pntsSP;
  if (n < 2 || pts == nullptr || NSkvnxPrmSet.tarShpSP == nullptr) return 0;
  auto* drop = static_cast<NSplbfPlyLPnt*>(BmAllocAry(uid, n, sizeof(NSplbfPlyLPnt)));
  if (drop == nullptr) return -1;
  for (int k = 0; k < n; ++k) {
    drop[k] = pts[k];
    drop[k].cpntA[2] = -1.0e9;  // dropped from below everything
  }
  if (prj::DropWholeTool(NSkvnxPrmSet.tarShpSP, cal, n, drop) < 0) {
    BmFreeArea(drop);
    return -2;
  }
  bool in = false;
  double top = pts[0].cpntA[2];
  for (int k = 0; k < n; ++k) {
    in = in || drop[k].cpntA[2] > pts[k].cpntA[2] + cal->tol;
    top = std::fmax(top, pts[k].cpntA[2]);
  }
  if (!in && along) {
    // The move check would put points into it where the part stands above
    // one of its moves.
    if (const int cst = omBends(uid, m, cal, &in); cst != 0) {
      BmFreeArea(drop);
      return cst;
    }
  }
  if (!in) return BmFreeArea(drop) != 0 ? -1 : 0;
  if (cut != nullptr) {
    if (BmFreeArea(drop) != 0) return -1;
    bool made = false;
    if (const int st = omMoveAgain(uid, m, cut, cal, &made); st != 0) return st;
    // A move made again was checked as it was made (with the tool thinner
    // by TOLERANCE: a pass that runs along a wall the tool's radius off
    // touches it all along, and by the move check); the one carried stays
    // a lift.
    return made ? 0 : omClearCopy(uid, m, cal, true);
  }
  const bool approach = m->movtyp == 1;
  const NSplbfPlyLPnt joint = pts[approach ? n - 1 : 0];
  // A z-up (a straight vertical move at the far end) stays the lift's own.
  const NSplbfPlyLPnt& outer = pts[approach ? 0 : n - 1];
  const NSplbfPlyLPnt& inner = pts[approach ? 1 : n - 2];
  const bool zup = n > 2 && outer.cpntA[0] == inner.cpntA[0] && outer.cpntA[1] == inner.cpntA[1] &&
                   outer.cpntA[2] > inner.cpntA[2];
  const int m2 = zup ? 3 : 2;
  for (int k = 0; k < m2; ++k) drop[k] = joint;
  if (zup) {
    drop[approach ? 0 : 2].cpntA[2] = top;
    drop[1].cpntA[2] = top - (outer.cpntA[2] - inner.cpntA[2]);
  } else {
    drop[approach ? 0 : 1].cpntA[2] = top;
  }
  m->pntsSP = drop;
  m->numPnt = m2;
  for (int i = 0; i < 3; ++i) m->boxAA[i][0] = m->boxAA[i][1] = joint.cpntA[i];
  m->boxAA[2][1] = top;
  std::memcpy(m->stPntA, drop[0].cpntA, sizeof m->stPntA);
  std::memcpy(m->edPntA, drop[m2 - 1].cpntA, sizeof m->edPntA);
  const double vct[3] = {0.0, 0.0, approach ? -1.0 : 1.0};  // the direction of travel
  std::memcpy(m->stVctA, vct, sizeof m->stVctA);
  std::memcpy(m->edVctA, vct, sizeof m->edVctA);
  return BmFreeArea(pts) != 0 ? -1 : 0;
}

// The first retract after e before any approach: the one that closes the
// run of element paths e is cut in (null when an approach comes first).
NSplbfEltPPts* omRunRetract(NSplbfEltPPts* e) {
  for (NSplbfEltPPts* r = e->nextSP; r != nullptr && r->movtyp != 1; r = r->nextSP) {
    if (r->movtyp == 2) return r;
  }
  return nullptr;
}

}  // namespace

int kvnPutLevels(std::int32_t uid, NSplbfPthPts* pth, NSplbfEltPPts* entry, NSplbfEltPPts* e,
                 NSplbfEltPPts* head, NSkvnfCalCnd* cal) {
  NSplbfEltPPts* const next = entry->nextSP;
  NSplbfEltPPts* retract = e->nextSP != nullptr && e->nextSP->movtyp == 2 ? e->nextSP : nullptr;
  // A level entered by approaches is left by retracts, which the next
  // level's approaches follow. Where e's run goes on in further element
  // paths before its retracts, the retracts that close the run leave each
  // level put in, from its last point: the tool would otherwise go straight
  // from the level's end into the next approach, through whatever stands
  // between.
  const bool endOfRun = retract == nullptr && next != e;
  if (endOfRun) retract = omRunRetract(e);
  const double* out =
      endOfRun && retract != nullptr ? retract->stPntA : e->pntsSP[e->numPnt - 1].cpntA;
  NSplbfEltPPts* at = entry;
  auto link = [&](NSplbfEltPPts* x) {
    at->nextSP = x;
    at = x;
    ++pth->numEltPPts;
  };
  int st = 0;
  // A copy is made again for its level: the direction of travel there,
  // from which the fan turns, is the level's own, and so is what the moves
  // out of it meet. Where the parameters give it none, the copy as moved
  // stays, but a lift where it runs into the part.
  auto linkMoved = [&](NSplbfEltPPts* x, NSplbfEltPPts* level) {
    link(x);
    bool made = false;
    if (const int ms = omMoveAgain(uid, x, level, cal, &made); ms != 0) {
      st = ms;
    } else if (!made) {
      if (const int cs = omClearCopy(uid, x, cal); cs != 0) st = cs;
    }
  };
  NSplbfEltPPts* c = head;
  const NSplbfPlyLPnt* first = &e->pntsSP[0];
  while (c != nullptr && st == 0) {
    NSplbfEltPPts* const cn = c->nextSP;
    double d0[3], d1[3];
    for (int i = 0; i < 3; ++i) {
      d0[i] = c->pntsSP[0].cpntA[i] - first->cpntA[i];
      d1[i] = c->pntsSP[c->numPnt - 1].cpntA[i] - out[i];
    }
    for (NSplbfEltPPts* a = next; a != e && st == 0; a = a->nextSP) {
      if (NSplbfEltPPts* m = omMovedCopy(uid, a, d0, &st); m != nullptr) linkMoved(m, c);
    }
    if (st != 0) break;
    link(c);
    for (NSplbfEltPPts* r = retract; r != nullptr && r->movtyp == 2 && st == 0; r = r->nextSP) {
      if (NSplbfEltPPts* m = omMovedCopy(uid, r, d1, &st); m != nullptr) linkMoved(m, c);
    }
    c = cn;
  }
  at->nextSP = next;
  for (; c != nullptr;) {
    NSplbfEltPPts* const cn = c->nextSP;
    BmFreeArea(c->pntsSP);
    BmFreeArea(c);
    c = cn;
  }
  return st == 0 ? 0 : st == -1 ? -1 : -14;
}

namespace {

// The plan box (x min, x max, y min, y max) of the cutting element paths
// of the chain from e on, and how many points they hold.
void omCutBox(const NSplbfEltPPts* e, double* box, std::int64_t* pts) {
  constexpr double kBig = std::numeric_limits<double>::max();
  box[0] = box[2] = kBig;
  box[1] = box[3] = -kBig;
  *pts = 0;
  for (; e != nullptr; e = e->nextSP) {
    if (e->numPnt < 1 || e->movtyp == 1 || e->movtyp == 2) continue;
    *pts += e->numPnt;
    // A path filed in the store has its box without its points.
    double b[4] = {e->boxAA[0][0], e->boxAA[0][1], e->boxAA[1][0], e->boxAA[1][1]};
    kvnPlanBox(e->pntsSP, e->numPnt, b);
    for (int c = 0; c < 2; ++c) {
      box[2 * c] = std::fmin(box[2 * c], b[2 * c]);
      box[2 * c + 1] = std::fmax(box[2 * c + 1], b[2 * c + 1]);
    }
  }
  if (*pts == 0) box[0] = box[1] = box[2] = box[3] = 0.0;
}

// Files the cutting element paths from `from` to level e (the levels
// made before e among them) in the plan index of the levels cut; for an MD
// pass the index holds that pass alone. 0; -1 no memory.
int omFileLevels(std::int32_t uid, KvnLvlIdx* idx, const NSplbfEltPPts* from,
                 const NSplbfEltPPts* e, bool onlyE, double pitch) {
  if (onlyE) {
    kvnLvlIdxFree(idx);
    return kvnLvlIdxOf(idx, uid, e, kvnFillReach * pitch);
  }
  for (const NSplbfEltPPts* c = from; c != nullptr; c = c->nextSP) {
    const bool cut = c->movtyp != 1 && c->movtyp != 2 && c->pntsSP != nullptr;
    if (cut && kvnLvlIdxAdd(idx, c->pntsSP, c->numPnt) != 0) return -1;
    if (c == e) break;
  }
  return 0;
}

// Approach or retract e carried in place with its joint from `from` to
// `to`, turned about it in plan by the angle of cosine c and sine sn (its
// points fetched for it when they are filed, and filed again), and made
// again for the cutting element path `cut` it joins, or else a lift, where
// it then runs into the part (omClearCopy): it was checked where it was
// made. 0, or the fetch's, the check's or filing's status.
int omCarry(NSplbfEltPPts* e, const double* from, const double* to, double c, double sn,
            std::int32_t uid, NSkvnfCalCnd* cal, NSplbfEltPPts* cut) {
  if (e->numPnt < 1) return 0;
  bool fetched = false;
  if (int st = omFetch(e, &fetched); st != 0) return omErr("in NSplbIofPlGtA()", st, -14, false);
  auto carry = [&](double* q) {
    const double x = q[0] - from[0], y = q[1] - from[1];
    q[0] = to[0] + c * x - sn * y;
    q[1] = to[1] + sn * x + c * y;
    q[2] += to[2] - from[2];
  };
  auto turn = [&](double* v) {
    const double x = v[0], y = v[1];
    v[0] = c * x - sn * y;
    v[1] = sn * x + c * y;
  };
  for (int k = 0; k < e->numPnt; ++k) {
    NSplbfPlyLPnt& p = e->pntsSP[k];
    if (p.xyA[0] < kFar && p.xyA[1] < kFar) {
      double xy[3] = {p.xyA[0], p.xyA[1], from[2]};
      carry(xy);
      p.xyA[0] = xy[0];
      p.xyA[1] = xy[1];
    }
    carry(p.cpntA);
    carry(p.tpntA);
  }
  for (int i = 0; i < 3; ++i) e->boxAA[i][0] = e->boxAA[i][1] = e->pntsSP[0].cpntA[i];
  for (int k = 0; k < e->numPnt; ++k) {
    for (int i = 0; i < 3; ++i) {
      e->boxAA[i][0] = std::fmin(e->boxAA[i][0], e->pntsSP[k].cpntA[i]);
      e->boxAA[i][1] = std::fmax(e->boxAA[i][1], e->pntsSP[k].cpntA[i]);
    }
  }
  std::memcpy(e->stPntA, e->pntsSP[0].cpntA, sizeof e->stPntA);
  std::memcpy(e->edPntA, e->pntsSP[e->numPnt - 1].cpntA, sizeof e->edPntA);
  turn(e->stVctA);
  turn(e->edVctA);
  // Carried farther than TOLERANCE, it was made for another placement of
  // the tool: where the tool along it then reaches into the part, it is
  // not mended by points put in, which would bring it down onto the part.
  const double far = std::sqrt((to[0] - from[0]) * (to[0] - from[0]) +
                               (to[1] - from[1]) * (to[1] - from[1]) +
                               (to[2] - from[2]) * (to[2] - from[2]));
  if (const int cs = omClearCopy(uid, e, cal, far > cal->tol, cut); cs != 0) {
    if (fetched) omDropFiled(e);
    return cs == -1 ? omErr("Memory Alloc", 0, -7, true) : omErr("Tool Point", cs, -17, true);
  }
  return omRefile(e, fetched);
}

// The turn in plan (cosine, sine) from the direction of travel `was` to
// `now` at an end of a cutting element path, none where either stands
// upright or has no plan part (the moves there are made along x).
void omTurn(const double* was, const double* now, double* c, double* sn) {
  *c = 1.0;
  *sn = 0.0;
  auto flat = [](const double* v) {
    return std::fabs(1.0 - std::fabs(v[2])) >= 1e-8 && std::hypot(v[0], v[1]) >= 1e-14;
  };
  if (!flat(was) || !flat(now)) return;
  const double a = std::atan2(now[1], now[0]) - std::atan2(was[1], was[0]);
  *c = std::cos(a);
  *sn = std::sin(a);
}

// The approaches and retracts of the cutting element paths from `from` to
// e (e among them) follow their cut's ends wherever the tool was placed
// since they were made: the run of approaches just before a cutting
// element path is carried with it so that it ends on its first point, the
// run of retracts just after it so that it starts on its last point, each
// turned as the direction of travel there turned (the cut's start and end
// vectors then follow its points). They were made to the points as first
// laid; carried so, they keep the form their parameters give them, but
// where the tool placed along one then runs into the part, which it was
// not checked for, it becomes a lift (omClearCopy). 0, or the fetch's, the
// check's or filing's status.
int omFollowCut(std::int32_t uid, NSkvnfCalCnd* cal, NSplbfEltPPts* from, NSplbfEltPPts* e) {
  NSplbfEltPPts* run = nullptr;  // the first of the approaches just before c
  NSplbfEltPPts* last = nullptr;  // the last of them
  for (NSplbfEltPPts* c = from; c != nullptr; c = c->nextSP) {
    if (c->numPnt < 1) continue;
    if (c->movtyp == 1) {
      if (run == nullptr) run = c;
      last = c;
      continue;
    }
    if (c->movtyp == 2 || c->pntsSP == nullptr) {
      run = last = nullptr;
      if (c == e) break;
      continue;
    }
    double sv[3], ev[3], co = 1.0, sn = 0.0;
    kvnEndVecs(c->pntsSP, c->numPnt, sv, ev);
    if (run != nullptr) {
      double joint[3];
      std::memcpy(joint, last->edPntA, sizeof joint);
      const double* to = c->pntsSP[0].cpntA;
      if (c->pntdir == 1) omTurn(c->stVctA, sv, &co, &sn);
      if (joint[0] != to[0] || joint[1] != to[1] || joint[2] != to[2] || sn != 0.0) {
        for (NSplbfEltPPts* a = run; a != c; a = a->nextSP) {
          if (int st = omCarry(a, joint, to, co, sn, uid, cal, c); st != 0) return st;
        }
      }
      std::memcpy(c->stVctA, sv, sizeof sv);
    }
    run = last = nullptr;
    NSplbfEltPPts* r = c->nextSP;
    while (r != nullptr && r->numPnt < 1) r = r->nextSP;
    if (r != nullptr && r->movtyp == 2) {
      double joint[3];
      std::memcpy(joint, r->stPntA, sizeof joint);
      const double* to = c->pntsSP[c->numPnt - 1].cpntA;
      co = 1.0, sn = 0.0;
      if (c->pntdir == 1) omTurn(c->edVctA, ev, &co, &sn);
      if (joint[0] != to[0] || joint[1] != to[1] || joint[2] != to[2] || sn != 0.0) {
        for (; r != nullptr && (r->movtyp == 2 || r->numPnt < 1); r = r->nextSP) {
          if (int st = omCarry(r, joint, to, co, sn, uid, cal, c); st != 0) return st;
        }
      }
      std::memcpy(c->edVctA, ev, sizeof ev);
    }
    if (c == e) break;
  }
  return 0;
}

// Whether a ball's level e gets the corners of the creases its moves cut
// across put back (the levels of a CLOSE or RING area).
bool omCreaseLevel(const NSplbfEltPPts* e) {
  const NSkvnfSlvPrm* slv = NSkvnxPrmSet.slvPrmSP;
  return slv != nullptr && slv->areDim == 2 && slv->pthPit > 0.0 && NSkvnxMDFlg != 1 &&
         (slv->areTyp == 2 || slv->areTyp == 3) && e->numPnt >= 4 && e->movtyp == 3;
}

// A ball's cutting element paths stood where the whole ball touches the
// part within TOLERANCE in every direction, the corners of the creases
// their moves cut across put back first; the approaches made into such a
// path and the retracts made out of it are moved with its end points, so
// that they keep the form their parameters give them.
int omPlaceBalls(std::int32_t uid, NSplbfPthPts* pth, NSkvnfCalCnd* cal) {
  NSplbfEltPPts* entry = nullptr;  // the last element path that is no approach
  for (NSplbfEltPPts* e = pth->eltPPtsSP; e != nullptr; e = e->nextSP) {
    NSplbfEltPPts* const entryOfE = entry;
    if (e->movtyp != 1) entry = e;
    if (e->numPnt < 1 || e->movtyp == 1 || e->movtyp == 2) continue;
    bool fetched = false;
    if (int st = omFetch(e, &fetched); st != 0) return omErr("in NSplbIofPlGtA()", st, -14, false);
    int st = omCreaseLevel(e) ? kvnCreaseCorners(e, NSkvnxPrmSet.tarShpSP, cal, uid, nullptr) : 0;
    if (st == 0) st = kvnPlaceBall(e, NSkvnxPrmSet.tarShpSP, cal, uid, nullptr);
    if (st == -1) return omErr("Memory Alloc", 0, -7, true);
    if (st != 0) return omErr("Tool Point", st, -17, true);
    st = omFollowCut(uid, cal, entryOfE != nullptr ? entryOfE->nextSP : pth->eltPPtsSP, e);
    if (st != 0) return st;
    if (int rst = omRefile(e, fetched); rst != 0) return rst;
  }
  return 0;
}

// The plan index of every cutting element path of pth as laid (fetched
// for it where filed), for the slides into folds to find the level on a
// point's other side. 0; -1 no memory; else the fetch's status.
int omAllLevels(std::int32_t uid, NSplbfPthPts* pth, double pitch, KvnLvlIdx* all) {
  double box[4];
  std::int64_t pts = 0;
  omCutBox(pth->eltPPtsSP, box, &pts);
  if (kvnLvlIdxInit(all, uid, box, kvnFillReach * pitch, pts) != 0) return -1;
  for (NSplbfEltPPts* e = pth->eltPPtsSP; e != nullptr; e = e->nextSP) {
    if (e->numPnt < 2 || e->movtyp != 3) continue;
    bool fetched = false;
    if (int st = omFetch(e, &fetched); st != 0) return st;
    const int st = kvnLvlIdxAdd(all, e->pntsSP, e->numPnt);
    if (fetched) omDropFiled(e);
    if (st != 0) return -1;
  }
  return 0;
}

// The cutting element paths of a 3-axis run stood at the tool's own
// reference point before the pick feeds are made from their ends (the
// drop runs along the fixed tool axis; a 5-axis path turns the tool away
// from it).
int omToolPoint(std::int32_t uid, NSplbfPthPts* pth, NSkvnfCalCnd* cal) {
  if (NSkvnxPrmSet.tarShpSP == nullptr || cal->ctTlSetSP == nullptr ||
      cal->ctTlSetSP->calToolSP == nullptr) {
    return 0;
  }
  if (cal->ctTlSetSP->tltyp == NSPRJ_BALL) return omPlaceBalls(uid, pth, cal);
  // The levels offset over the faces get the levels a flat or bull-nose
  // end needs between them: the passes of an MD area's parts, each paired
  // with the pass before it, and the loops of a CLOSE or RING area and the
  // passes of a RECT, each paired with every level cut before it (a loop
  // may come in pieces, and the element path before may be a piece of the
  // same loop); the levels of the 2D kinds too, and the passes of a GUIDE
  // area: they are laid a pitch apart (in plan, or over the faces) for the
  // ball of the tool's radius, and a flat's rim touches the faces farther
  // apart where they rise across them (on a 45 degree wall the root of two
  // times as far), or where a pass at a wall's foot is held by the wall
  // while the ball of the pass beside it reaches the floor. The 2D GUIDE
  // passes visit their folds as they are dropped (kvnDropCL); the 3D GUIDE
  // passes, once paired, visit their folds like the loops and walk along
  // the creases they cross (kvnWalkPass): a detour stands the tool off its
  // pass, and the levels put in beside it would pair with its points.
  // (Without a pitch, as PITCH_TYPE NUM gives, there is nothing to keep.)
  const NSkvnfSlvPrm* slv = NSkvnxPrmSet.slvPrmSP;
  const bool laid = kvnLevelArea(slv) && slv->pthPit > 0.0;
  const bool md = laid && NSkvnxMDFlg == 1;
  const bool guide = slv != nullptr && NSkvnxMDFlg != 1 && slv->areTyp == 4 &&
                     (slv->areDim == 1 || slv->areDim == 2) && slv->pthPit > 0.0;
  const bool guide2d = guide && slv->areDim == 1;
  const bool guide3d = guide && slv->areDim == 2;
  const bool loops = (laid && !md) || guide;
  KvnLvlIdx idx{};
  idx.uid = uid;
  struct IdxGuard {
    KvnLvlIdx* x;
    ~IdxGuard() { kvnLvlIdxFree(x); }
  } guard{&idx};
  // Every level as laid, for the slides into folds.
  KvnLvlIdx all{};
  all.uid = uid;
  IdxGuard allGuard{&all};
  if (laid) {
    if (const int st = omAllLevels(uid, pth, slv->pthPit, &all); st != 0) {
      return st == -1 ? omErr("Memory Alloc", 0, -7, true)
                      : omErr("in NSplbIofPlGtA()", st, -14, false);
    }
  }
  if (loops) {
    double box[4];
    std::int64_t pts = 0;
    omCutBox(pth->eltPPtsSP, box, &pts);
    if (kvnLvlIdxInit(&idx, uid, box, kvnFillReach * slv->pthPit, pts) != 0) {
      return omErr("Memory Alloc", 0, -7, true);
    }
  }
  NSplbfEltPPts* entry = nullptr;  // the last element path that is no approach
  for (NSplbfEltPPts* e = pth->eltPPtsSP; e != nullptr; e = e->nextSP) {
    NSplbfEltPPts* const entryOfE = entry;
    if (e->movtyp != 1) entry = e;
    if (e->numPnt < 1 || e->movtyp == 1 || e->movtyp == 2) continue;
    bool fetched = false;
    if (int st = omFetch(e, &fetched); st != 0) return omErr("in NSplbIofPlGtA()", st, -14, false);
    const bool level = (md || loops) && e->movtyp == 3;
    int st = kvnDropCL(e, NSkvnxPrmSet.tarShpSP, cal, uid,
                       laid && e->movtyp == 3 ? &all : nullptr);
    // The levels put in before e copy its approaches and retracts: they
    // follow e's ends first.
    if (st == 0) {
      if (int fst = omFollowCut(uid, cal, entryOfE != nullptr ? entryOfE->nextSP : pth->eltPPtsSP, e);
          fst != 0) {
        return fst;
      }
    }
    NSplbfEltPPts *head = nullptr, *tail = nullptr;
    int made = 0;
    if (st == 0 && level && idx.numSeg > 0 && e->numPnt > 1) {
      st = kvnFillLevels(&idx, e, NSkvnxPrmSet.tarShpSP, cal, uid, slv->pthPit, loops, &head,
                         &tail, &made);
    }
    if (st == 0 && made > 0) st = kvnPutLevels(uid, pth, entryOfE, e, head, cal);
    if (st == 0 && level) {
      const NSplbfEltPPts* from = entryOfE != nullptr ? entryOfE->nextSP : pth->eltPPtsSP;
      st = omFileLevels(uid, &idx, from, e, md, slv->pthPit);
    }
    if (st == 0 && level && loops && !guide2d) {
      for (NSplbfEltPPts* c = entryOfE != nullptr ? entryOfE->nextSP : pth->eltPPtsSP;
           c != nullptr && st == 0; c = c->nextSP) {
        st = kvnVisitFolds(c, NSkvnxPrmSet.tarShpSP, cal, uid, laid ? &all : nullptr);
        if (c == e) break;
      }
    }
    if (st == 0 && level && guide3d) {
      st = kvnWalkPass(e, NSkvnxPrmSet.tarShpSP, cal, uid, slv->pthPit);
    }
    if (st == -1) return omErr("Memory Alloc", 0, -7, true);
    if (st != 0) return omErr("Tool Point", st, -17, true);
    st = omFollowCut(uid, cal, entryOfE != nullptr ? entryOfE->nextSP : pth->eltPPtsSP, e);
    if (st != 0) return st;
    if (int rst = omRefile(e, fetched); rst != 0) return rst;
  }
  return 0;
}

// The 5-axis points of a flat or bull-nose end put at the tool's own
// reference point along their postures, with the move into each cutting
// element path from the last point of the cutting one before it. The
// element paths that are not cut keep their points and their upright
// axis: where a cutting element path meets one (or the path starts or
// ends) and its end point stands tilted, the tool goes through the ball
// centre of that end point with its posture (kvnBallEnds), where it can
// turn upright clear of the part. The element paths filed in the store
// are fetched for it and filed again.
int omToolAxis(std::int32_t uid, NSplbfPthPts* pth, NSkvnfCalCnd* cal) {
  const NSprjfCtTlSet* ct = cal->ctTlSetSP;
  if (NSkvnxPrmSet.tarShpSP == nullptr || ct == nullptr || ct->calToolSP == nullptr ||
      (ct->tltyp != NSPRJ_FLAT && ct->tltyp != NSPRJ_RADIUS)) {
    return 0;
  }
  // The pitch of the levels of a CLOSE or RING area offset over the faces
  // (0 for other element paths).
  const NSkvnfSlvPrm* slv = NSkvnxPrmSet.slvPrmSP;
  auto levels = [slv](const NSplbfEltPPts* e) {
    return e->movtyp == 3 && slv != nullptr && slv->areDim == 2 &&
                   (slv->areTyp == 2 || slv->areTyp == 3)
               ? slv->pthPit
               : 0.0;
  };
  // The next element path with points after e (null: none).
  auto after = [](const NSplbfEltPPts* e) {
    NSplbfEltPPts* n = e->nextSP;
    while (n != nullptr && n->numPnt < 1) n = n->nextSP;
    return n;
  };
  NSplbfPlyLPnt last{};
  bool lastCut = false;
  for (NSplbfEltPPts* e = pth->eltPPtsSP; e != nullptr; e = e->nextSP) {
    if (e->numPnt < 1) continue;
    if (e->movtyp != 3) {
      lastCut = false;
      continue;
    }
    bool fetched = false;
    if (int st = omFetch(e, &fetched); st != 0) return omErr("in NSplbIofPlGtA()", st, -14, false);
    const NSplbfPlyLPnt end = e->pntsSP[e->numPnt - 1];
    int st = lastCut ? 0 : kvnLoopCorner(e, levels(e), cal->tol, uid);
    if (st == -1) return omErr("Memory Alloc", 0, -7, true);
    const NSplbfPlyLPnt first = e->pntsSP[0];
    const NSplbfEltPPts* next = after(e);
    st = kvnToolAxis(e, NSkvnxPrmSet.tarShpSP, cal, uid, lastCut ? &last : nullptr, levels(e));
    if (st == 0) {
      st = kvnBallEnds(e, lastCut ? nullptr : &first,
                       next != nullptr && next->movtyp == 3 ? nullptr : &end, uid);
    }
    if (st == -1) return omErr("Memory Alloc", 0, -7, true);
    if (st != 0) return omErr("Tool Point", st, -17, true);
    last = end;
    lastCut = true;
    if (int rst = omRefile(e, fetched); rst != 0) return rst;
  }
  return 0;
}

// Tool postures of every path point from the scan model. With PLY_IO off
// the scan polylines are parked in the store for the time and dropped from
// it afterwards; with PLY_IO on the element paths come from the store and
// go back into it.
int omPostures(NSplbfPthPts* pth, bool plyIo) {
  if (!plyIo) {
    if (int st = kvnOMMSub00(0, NSkvnxScnSetA[0], NSkvnxScnSetA[1], 0); st != 0) {
      return omErr("in kvnOMMSub00()", st, -20, false);
    }
  } else {
    for (NSplbfEltPPts* e = pth->eltPPtsSP; e != nullptr; e = e->nextSP) {
      bool fetched = false;
      if (int st = omFetch(e, &fetched); st != 0) return omErr("in NSplbIofPlGtA()", st, -14, false);
    }
  }
  if (int st = NScmnSetNrm5D(0, NSkvnxScnSetA, pth); st < 0) {
    return omErr("in NScmnSetNrm5D()", st, -21, false);
  }
  if (!plyIo) {
    if (int st = kvnOMMSub00(0, NSkvnxScnSetA[0], NSkvnxScnSetA[1], 1); st != 0) {
      return omErr("in kvnOMMSub00()", st, -20, false);
    }
    if (int st = NSplbIofPlDel(kScnTyp, 0); st != 0) return omErr("in NSplbIofPlDel()", st, -22, false);
    return 0;
  }
  for (NSplbfEltPPts* e = pth->eltPPtsSP; e != nullptr; e = e->nextSP) {
    if (e->pntsSP == nullptr) continue;
    if (int st = NSplbIofPlPtA(kEltTyp, kEltGrp, kEltPly, e); st != 0) {
      return omErr("in NSplbIofPlPtA()", st, -15, false);
    }
  }
  return 0;
}

}  // namespace

int kvnChkJoin(NSplbfEltPPts* a, const NSplbfEltPPts* b, NScmnfTarShp* tar, NSkvnfCalCnd* cal,
               std::int32_t uid, int* added) {
  if (added != nullptr) *added = 0;
  if (a == nullptr || b == nullptr || tar == nullptr || cal == nullptr) return -1;
  if (b->movtyp == 1) return 0;
  const int n = a->numPnt;
  if (n < 1 || b->numPnt < 1 || a->pntsSP == nullptr || b->pntsSP == nullptr) return 0;
  const double* from = a->pntsSP[n - 1].cpntA;
  const double* to = b->pntsSP[0].cpntA;
  // A join that stays over one place passes only heights between its ends.
  if (std::hypot(to[0] - from[0], to[1] - from[1]) < cal->tol / 2.0) return 0;
  // The join as an element path of its own, the points it gains taking over
  // the attributes of a's last point.
  NSplbfEltPPts j = *a;
  j.nextSP = nullptr;
  j.numPnt = 2;
  j.pntsSP = static_cast<NSplbfPlyLPnt*>(BmAllocAry(uid, 2, sizeof(NSplbfPlyLPnt)));
  if (j.pntsSP == nullptr) return -1;
  j.pntsSP[0] = a->pntsSP[n - 1];
  j.pntsSP[1] = b->pntsSP[0];
  const int st = kvnChkMoves(&j, tar, cal, uid, nullptr);
  const int m = j.numPnt - 2;
  if (st != 0 || m < 1) {
    BmFreeArea(j.pntsSP);
    return st;
  }
  auto* pts = static_cast<NSplbfPlyLPnt*>(BmAllocAry(uid, n + m, sizeof(NSplbfPlyLPnt)));
  if (pts == nullptr) {
    BmFreeArea(j.pntsSP);
    return -1;
  }
  std::memcpy(pts, a->pntsSP, sizeof(NSplbfPlyLPnt) * static_cast<std::size_t>(n));
  std::memcpy(pts + n, j.pntsSP + 1, sizeof(NSplbfPlyLPnt) * static_cast<std::size_t>(m));
  BmFreeArea(j.pntsSP);
  BmFreeArea(a->pntsSP);
  a->pntsSP = pts;
  a->numPnt = n + m;
  std::memcpy(a->boxAA, j.boxAA, sizeof a->boxAA);
  std::memcpy(a->edPntA, pts[n + m - 1].cpntA, sizeof a->edPntA);
  if (added != nullptr) *added = m;
  return 0;
}

int kvnOMMSub00(int /*traced*/, NSscnfScnSet* xSet, NSscnfScnSet* ySet, int mode) {
  BDG_TRACE(BDG_ID_kvnOMMSub00, "kvnOMMSub00");
  if (xSet == nullptr || ySet == nullptr || (mode != 0 && mode != 1)) return -1;
  NSscnfScnSet* sets[2] = {xSet, ySet};
  for (NSscnfScnSet* set : sets) {
    for (int l = 0; l < set->numScnLin; ++l) {
      NSscnfScnLin& lin = set->scnLinA[l];
      for (int p = 0; p < lin.numPly; ++p) {
        NSscnfScnPlyL* ply = &lin.plyA[p];
        if (ply->NPNT < 1) continue;
        if (mode == 0 && ply->PNTP != nullptr) {
          if (NSplbIofPlPtA(kScnTyp, kScnGrp, kScnPly, ply) != 0) return -2;
        } else if (mode == 1 && ply->PNTP == nullptr) {
          if (NSplbIofPlGtA(ply) != 0) return -3;
        }
      }
    }
  }
  return 0;
}

int NSkvnOutMclmn(int mode, NSplbfPthPts** pathOut, NSkvnfDivAreaHd* areas, NSkvnfMidGudHd* mdAreas) {
  BDG_TRACE(BDG_ID_NSkvnOutMclmn, "NSkvnOutMclmn");
  const bool snap = bdg_trc.snapping();
  const bool md = NSkvnxMDFlag == 1;
  if (mode == 0 && pathOut != nullptr) *pathOut = nullptr;
  NSkvnfSlvPrm* slv = NSkvnxPrmSet.slvPrmSP;
  NSkvnfCalCnd* cal = NSkvnxPrmSet.calCndSP;
  if (areas == nullptr || (md && mdAreas == nullptr) || (mode == 0 && pathOut == nullptr) ||
      slv == nullptr || cal == nullptr) {
    return omErr("Input Parameter", 0, -1, false);
  }
  const bool plyIo = slv->plyIo != 0;
  const bool five = slv->pthAxis != 3;
  const int iofA[3] = {md && plyIo ? 1 : 0, md && plyIo ? kEltTyp : 0, md && plyIo ? kEltGrp : 0};
  // The element paths live in the store: those of the MD route with PLY_IO
  // on, and with PLY_IO on every element path once the 5-axis postures have
  // put them back.
  const bool stored = plyIo && (md || five);
  const bool write = mode == 1;
  if (write) {
    if (int st = NSapiPutOpn(nullptr, slv->pthDir); st != 0) {
      return omErr("Path File Open", st, -10, true);
    }
  }

  NSplbfPthPts* pth = nullptr;
  bool given = false;
  if (md) {
    NScmnBatPrg("Edt MID-CL", 0, 0, 0);
    if (int st = NSkvnEdtSeqMD(mdAreas, areas, &pth); st != 0) {
      return omErr("in NSkvnEdtSeqMD()", st, -13, false);
    }
  } else if (NSkvnxDbgMode == 0 && NSkvnxCLOutput == 1) {
    if (areas->numarea != 1 || areas->divAreaSP == nullptr) return -90;
    pth = areas->divAreaSP[0].pthpntSP;
    std::printf("\n<%s> Output Given CL\n", kMe);
    given = true;
  } else if (int st = NSkvnEdtSeqLD(iofA, areas, &pth); st != 0) {
    return omErr("in NSkvnEdtSeqLD()", st, -12, false);
  }

  if (pth == nullptr || pth->numEltPPts < 1 || pth->eltPPtsSP == nullptr) {
    std::printf("\n### NSkvnOutMclmn WARNING: Path Num is ZERO\n");
    // The output file is closed as an empty model, so that a run without
    // paths leaves a whole file behind rather than one still open.
    if (write) {
      if (int st = omClose(slv->pthDir); st != 0) return st;
    }
    return 0;
  }
  if (snap) BdgSnpVal("numEltPPts =", "%d", pth->numEltPPts);

  if (!given) {
    for (NSplbfEltPPts* e = pth->eltPPtsSP; e != nullptr; e = e->nextSP) {
      if (e->movtyp == 1 || e->movtyp == 2) continue;
      e->pthtyp = 0;
      e->pathtype2 = 2;
    }
    if (!five) {
      if (int dst = omToolPoint(bdg_trc.id(), pth, cal); dst != 0) return dst;
    }
    const NSprmfAprRet* ar = NSkvnxPrmSet.aprRetSP;
    const int st = NSprjACPicFed(iofA, 1, 1, ar != nullptr ? ar->picfedSP : nullptr,
                                 NSkvnxPrmSet.tarShpSP, cal, 0, 0.0, pth);
    if (st < 0) return omErr("NSprjACPicFed()", st, -5, false);
    NScmnBatPrg("CRE PICKFEED", 0, 0, 0);
    if (int mst = omMoves(bdg_trc.id(), pth, cal); mst != 0) return mst;
    if (!write) {
      *pathOut = pth;
      return st;
    }
  } else if (!write) {
    // The given CL is handed back as it stands.
    *pathOut = pth;
    return 0;
  } else if (int mst = omMoves(bdg_trc.id(), pth, cal); mst != 0) {
    return mst;
  }

  if (five) {
    if (int st = omPostures(pth, plyIo); st != 0) return st;
    if (int st = omToolAxis(bdg_trc.id(), pth, cal); st != 0) return st;
  }
  const std::int32_t uid = bdg_trc.id();
  if (int st = omDivide(uid, pth, stored, snap); st != 0) return st;
  if (int st = omWrite(uid, pth, five, stored, snap); st != 0) return st;
  if (int st = omClose(slv->pthDir); st != 0) return st;
  if (snap) BdgSnpVal("status =", "%d", 0);
  return 0;
}
