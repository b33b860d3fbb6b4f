// KVN pick feeds: for each gap between consecutive element paths of a tool
// path, whether a pick feed is made and its shape (straight, pitched along
// the line, or the smooth curve between closed CL), the lift of its points
// onto the model, and its insertion as an element path of its own.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "base/bm.h"
#include "common/nscmn.h"
#include "machining/offset/nskvn_ofs.h"
#include "machining/pathout/nskvn_out.h"
#include "machining/pathout/nskvn_out_internal.h"
#include "projection/nsprj.h"
#include "run/nskvn_run.h"
#include "store/nsplb.h"

namespace {

constexpr double kFar = 999999999.0;  // 2D working coordinate of a point without one

void kvnKPCpy(const double* a, double* b) { std::memcpy(b, a, 3 * sizeof(double)); }
double kvnKPDst2(const double* a, const double* b) {
  const double x = a[0] - b[0], y = a[1] - b[1], z = a[2] - b[2];
  return x * x + y * y + z * z;
}

// Settings of one call, derived once.
struct KvnPicSet {
  NSkvnfCalCnd* cal;
  NScmnfTarShp* tar;
  int kind;         // PICKFEED kind
  int order;        // PICK_ORDER
  bool close;       // area kind CLOSE
  bool smooth;      // smooth shapes allowed
  double pkMax;     // maximum pick-feed length
  double mvdist;    // move distance
  double lpitch;    // cusp pitch
  double wall;      // wall height
  double tolA[2];
  bool snap;        // the driver is traced
};

bool kvnKPSet(NSkvnfCalCnd* cal, NScmnfTarShp* tar, KvnPicSet* s) {
  const NSkvnfSlvPrm* slv = NSkvnxPrmSet.slvPrmSP;
  if (cal == nullptr || slv == nullptr) return false;
  double r1 = cal->toolRad;
  if (cal->ctTlSetSP != nullptr && cal->ctTlSetSP->calToolSP != nullptr) r1 = cal->ctTlSetSP->calToolSP->r1;
  const double t = cal->tol;
  s->cal = cal;
  s->tar = tar;
  s->kind = slv->picKnd;
  s->order = slv->pckOrd;
  s->close = slv->areTyp == 3;
  s->pkMax = slv->picVal1;
  s->mvdist = slv->picVal2;
  s->smooth = (s->kind == 2 || s->kind == 3) && s->mvdist >= cal->dist;
  s->lpitch = 2.0 * std::sqrt(r1 * r1 - (r1 - t) * (r1 - t));
  s->wall = 50.0 * cal->dist;
  s->tolA[0] = cal->dist;
  s->tolA[1] = cal->ang;
  // A tool that gives no cusp pitch cannot divide a pick feed.
  return std::isfinite(s->lpitch) && s->lpitch > 0.0;
}

// Whether the gap from cur to next is refused before any shape is made.
bool kvnKPRefuse(const KvnPicSet& s, const NSplbfEltPPts* cur, const NSplbfEltPPts* next,
                 const double* S, const double* E, int gi, int gn) {
  if (cur->pntsSP == nullptr || cur->numPnt < 1 || next->pntsSP == nullptr || next->numPnt < 1) return true;
  const NSplbfPlyLPnt& last = cur->pntsSP[cur->numPnt - 1];
  if (last.xyA[0] > kFar || last.xyA[1] > kFar || next->pntsSP[0].xyA[0] > kFar) return true;
  if (std::hypot(S[0] - E[0], S[1] - E[1]) > s.pkMax) return true;
  if (std::abs(gi) != std::abs(gn) && ((s.order == 0 && gn > 0) || (s.order == 1 && gi > 0))) return true;
  return false;
}

// Straight mode: the two-point pick feed near by or at a wall of a CLOSE
// area, no pick feed at a wall otherwise, else the line at the cusp pitch.
int kvnKPStr(const KvnPicSet& s, NSkvnfPicFdDat* r) {
  const double* S = r->spntA;
  const double* E = r->epntA;
  const double d = std::hypot(S[0] - E[0], S[1] - E[1]);
  if (d < s.cal->dist) {
    r->strFlg = 1;
    return NSkvnSePfCre(S, E, &r->numPnt, &r->pntsSP) < 0 ? -2 : 0;
  }
  NSplbfPlyLPnt two[2]{};
  kvnKPCpy(S, two[0].cpntA);
  kvnKPCpy(E, two[1].cpntA);
  if (NSprjPlyLPnt2(s.tar, s.cal, 0, 2, two) == 0 && two[0].cpntA[2] - S[2] > s.wall &&
      two[1].cpntA[2] - E[2] > s.wall) {
    if (s.snap) BdgSnpLinF("<%s> TATE KABE", "NSkvnPicFdCre");
    if (!s.close) {
      r->mkFlg = 0;
      r->numPnt = 0;
      return 0;
    }
    r->strFlg = 1;
    return NSkvnSePfCre(S, E, &r->numPnt, &r->pntsSP) < 0 ? -2 : 0;
  }
  return NSprjLPitPly(S, E, s.lpitch, s.tolA, &r->numPnt, &r->pntsSP) != 0 ? -2 : 0;
}

// Cuts the spiral loop cur at the carried point sp on its segment k: it
// ends there and becomes open.
void kvnKPCut(NSplbfEltPPts* cur, const double* sp, int k) {
  if (k == 0) k = cur->numPnt - 2;
  int keep = k + 1;
  if (kvnKPDst2(sp, cur->pntsSP[k].cpntA) >= 1.0e-14) {
    kvnKPCpy(sp, cur->pntsSP[k + 1].cpntA);
    keep = k + 2;
  }
  cur->numPnt = keep;
  cur->opnflg = 0;
  kvnKPCpy(cur->pntsSP[keep - 1].cpntA, cur->edPntA);
}

// Smooth mode: the curve from cur (or, with a carried spiral point, from a
// copy of cur that begins there) to next, and the spiral cut of cur.
int kvnKPSmo(const KvnPicSet& s, NSplbfEltPPts* cur, NSplbfEltPPts* next, int eSeg, bool carried,
             NSkvnfPicFdDat* r) {
  NSplbfEltPPts copy{};
  NSplbfEltPPts* from = cur;
  int k = 0;
  if (carried) {
    copy = *cur;
    copy.nextSP = nullptr;
    copy.pntsSP = static_cast<NSplbfPlyLPnt*>(
        BmAllocAry(BDG_ID_NSkvnPicFdCre, cur->numPnt, sizeof(NSplbfPlyLPnt)));
    if (copy.pntsSP == nullptr) return -2;
    std::memcpy(copy.pntsSP, cur->pntsSP, sizeof(NSplbfPlyLPnt) * static_cast<std::size_t>(cur->numPnt));
    double Q[3];
    if (NSkvnCrePfd19(&copy, 3, r->spntA, Q, &k, s.cal->dist) < 0 ||
        NSkvnSrtCLPnt(&copy, r->spntA, k, 1.0e-14) != 0) {
      BmFreeArea(copy.pntsSP);
      return -2;
    }
    from = &copy;
  }
  const int ret = NSkvnCrePfd11(from, next, r->spntA, r->epntA, eSeg, s.mvdist, s.lpitch, s.cal, s.tar,
                                &r->numPnt, &r->pntsSP);
  if (carried) BmFreeArea(copy.pntsSP);
  if (ret < 0) return -2;
  if (ret == 1) r->strFlg = 1;
  if (ret == 2) {
    r->mkFlg = 0;
    r->numPnt = 0;
  }
  if (carried && ret != 2) kvnKPCut(cur, r->spntA, k);
  if (s.snap) BdgSnpLinF("%s\tnpath.id=%d ret=%d", "NSkvnPicFdCre", next->typnum, ret);
  return 0;
}

// Unit vector from a to b, left 0 when they coincide.
void kvnKPUnit(const double* a, const double* b, double* u) {
  double v[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
  const double l = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  for (int k = 0; k < 3; ++k) u[k] = l > 0.0 ? v[k] / l : 0.0;
}

// The element path of a made pick feed (its points taken over from r).
NSplbfEltPPts* kvnKPElt(const NSkvnfPicFdDat& r, bool spiral) {
  auto* e = static_cast<NSplbfEltPPts*>(BmCAllocArea(BDG_ID_NSkvnKvnFdSet, sizeof(NSplbfEltPPts)));
  if (e == nullptr) return nullptr;
  const int n = r.numPnt;
  const std::uint8_t mov = spiral ? 3 : NSkvncMovPicFd;
  e->numPnt = n;
  e->pntsSP = r.pntsSP;
  e->reladr = 1;
  e->movtyp = mov;
  e->fedflg = spiral ? 1 : 2;
  e->outflg = 1;
  e->opnflg = 0;
  e->islflg = 1;
  e->pntdir = 1;
  e->outval = 1.0;
  for (int i = 0; i < n; ++i) {
    NSplbfPlyLPnt& p = e->pntsSP[i];
    p.figId = 0;
    p.shapetyp = 1;
    p.ccvflg = p.negflg = p.fltflg = p.invflg = 0;
    p.figtyp = 1;
    p.arcdir = 0;
    p.movtyp = mov;
    p.cutflg = 0;
    std::memset(p.extflgA, 0, sizeof p.extflgA);
    p.extflgA[4] = 1;
    p.d1flg = p.d2flg = 0;
    p.tgtflg = 99;
    p.pnttyp = 99;
    p.auxflg = 0;
  }
  if (n > 0) {
    const double* c0 = e->pntsSP[0].cpntA;
    const double* cn = e->pntsSP[n - 1].cpntA;
    for (int j = 1; j < n; ++j) {
      if (kvnKPDst2(e->pntsSP[j].cpntA, c0) > 1.0e-10) {
        kvnKPUnit(c0, e->pntsSP[j].cpntA, e->stVctA);
        break;
      }
    }
    for (int j = n - 2; j >= 0; --j) {
      if (kvnKPDst2(e->pntsSP[j].cpntA, cn) > 1.0e-10) {
        kvnKPUnit(e->pntsSP[j].cpntA, cn, e->edVctA);
        break;
      }
    }
    kvnKPCpy(c0, e->stPntA);
    kvnKPCpy(cn, e->edPntA);
  }
  return e;
}

void kvnKPFreeDat(int num, NSkvnfPicFdDat* dat) {
  for (int i = 0; i < num; ++i) {
    if (dat[i].pntsSP != nullptr) BmFreeArea(dat[i].pntsSP);
  }
  BmFreeArea(dat);
}

}  // namespace

int NSkvnPicFdCre(const NSprmfPicFed* picSP, NSkvnfCalCnd* cal, NSplbfPthPts* pth, const int* grpA,
                  int* numP, NSkvnfPicFdDat** datP, NScmnfTarShp* tar) {
  BDG_TRACE(BDG_ID_NSkvnPicFdCre, "NSkvnPicFdCre");
  (void)picSP;
  const bool snap = bdg_trc.snapping();
  *numP = 0;
  *datP = nullptr;
  const int n = pth != nullptr ? pth->numEltPPts : 0;
  if (n - 1 <= 0) return 1;
  KvnPicSet s{};
  if (!kvnKPSet(cal, tar, &s)) return -2;
  s.snap = snap;
  if (snap) BdgSnpLinF("lpitch = %10.5f", s.lpitch);
  auto* dat = static_cast<NSkvnfPicFdDat*>(
      BmCAllocAry(BDG_ID_NSkvnPicFdCre, n - 1, sizeof(NSkvnfPicFdDat)));
  if (dat == nullptr) return -1;
  *numP = n - 1;
  *datP = dat;
  bool carried = false;
  double sp[3] = {0, 0, 0};
  NSplbfEltPPts* cur = pth->eltPPtsSP;
  for (int i = 0; i + 1 < n && cur != nullptr && cur->nextSP != nullptr; ++i, cur = cur->nextSP) {
    NSplbfEltPPts* next = cur->nextSP;
    NSkvnfPicFdDat* r = &dat[i];
    const bool smooth = s.smooth && cur->opnflg == 1 && next->opnflg == 1;
    const bool useSp = smooth && carried;
    kvnKPCpy(useSp ? sp : (cur->pntdir == 1 ? cur->edPntA : cur->stPntA), r->spntA);
    int eSeg = -1;
    if (smooth) {
      if (next->pntsSP != nullptr) {
        double prm = 0.0, mind = 0.0;
        int same = 0;
        if (NSkvnGetNerPt(r->spntA, 3, nullptr, next->pntsSP, nullptr, next->numPnt, r->epntA, &eSeg, &prm,
                          0.0, &same, &mind) < 0) {
          return -2;
        }
      }
    } else {
      kvnKPCpy(next->pntdir == 1 ? next->stPntA : next->edPntA, r->epntA);
    }
    const bool refuse = (smooth && eSeg < 0) ||
                        kvnKPRefuse(s, cur, next, r->spntA, r->epntA, grpA != nullptr ? grpA[i] : 0,
                                    grpA != nullptr ? grpA[i + 1] : 0);
    if (snap) {
      BdgSnpLinF("<%s> spnt %.6f, %.6f, %.6f", "NSkvnPicFdCre", r->spntA[0], r->spntA[1], r->spntA[2]);
      BdgSnpLinF("<%s> spnt %.6f, %.6f, %.6f", "NSkvnPicFdCre", r->epntA[0], r->epntA[1], r->epntA[2]);
    }
    if (!refuse) {
      r->mkFlg = 1;
      r->strFlg = 0;
      const int st = smooth ? kvnKPSmo(s, cur, next, eSeg, useSp, r) : kvnKPStr(s, r);
      if (st != 0) return st;
      if (r->mkFlg == 1 && NSprjPlMinMax(r->numPnt, r->pntsSP, 0, r->minA, r->maxA) != 0) return -3;
    }
    carried = false;
    if (s.kind == 3 && smooth && r->mkFlg == 1) {
      carried = true;
      kvnKPCpy(r->epntA, sp);
    } else if (smooth && r->mkFlg == 0 && eSeg >= 0) {
      if (NSkvnSrtCLPnt(next, r->epntA, eSeg, 1.0e-14) != 0) return -4;
    }
  }
  if (snap) BdgSnpLinF("status = %d", 0);
  return 0;
}

int NSkvnKvnFdSet(const int* iofA, NSplbfPthPts* pth, int num, NSkvnfPicFdDat* dat, double height,
                  const double* tolA) {
  BDG_TRACE(BDG_ID_NSkvnKvnFdSet, "NSkvnKvnFdSet");
  (void)height;
  (void)tolA;
  const bool spiral = NSkvnxPrmSet.slvPrmSP != nullptr && NSkvnxPrmSet.slvPrmSP->picKnd == 3;
  NSplbfEltPPts* at = pth->eltPPtsSP;
  for (int i = 0; i < num && at != nullptr; ++i) {
    NSkvnfPicFdDat& r = dat[i];
    if (r.mkFlg != 1 || r.pntsSP == nullptr) {
      at = at->nextSP;
      continue;
    }
    NSplbfEltPPts* e = kvnKPElt(r, spiral);
    if (e == nullptr) return -1;
    r.pntsSP = nullptr;  // the element path owns the points now
    double mn[3], mx[3];
    if (NSprjPlMinMax(e->numPnt, e->pntsSP, 0, mn, mx) != 0) {
      BmFreeArea(e->pntsSP);
      BmFreeArea(e);
      return -2;
    }
    for (int c = 0; c < 3; ++c) {
      e->boxAA[c][0] = mn[c];
      e->boxAA[c][1] = mx[c];
    }
    if (iofA != nullptr && iofA[0] == 1 && NSplbIofPlPtA(iofA[1], iofA[2], 7, e) != 0) {
      if (e->pntsSP != nullptr) BmFreeArea(e->pntsSP);
      BmFreeArea(e);
      return -3;
    }
    e->nextSP = at->nextSP;
    at->nextSP = e;
    pth->numEltPPts += 1;
    at = e->nextSP;
  }
  return 0;
}

int NSkvnKvnPic(const int* iofA, int mode, const NSprmfPicFed* picSP, NScmnfTarShp* tar,
                NSkvnfCalCnd* cal, const int* grpA, NSplbfPthPts* pth) {
  BDG_TRACE(BDG_ID_NSkvnKvnPic, "NSkvnKvnPic");
  const bool snap = bdg_trc.snapping();
  if (snap && iofA != nullptr) BdgSnpLinF("iofA : %d %d %d", iofA[0], iofA[1], iofA[2]);
  int num = 0;
  NSkvnfPicFdDat* dat = nullptr;
  const int cst = NSkvnPicFdCre(picSP, cal, pth, grpA, &num, &dat, tar);
  if (cst == 1) return 0;
  if (cst < 0) {
    if (dat != nullptr) kvnKPFreeDat(num, dat);
    return -3;
  }
  // Lifting: the interior points of every made pick feed of three points or
  // more, projected in one array.
  int nprj = 0;
  for (int i = 0; i < num; ++i) {
    if (dat[i].mkFlg == 1 && dat[i].numPnt >= 3) nprj += dat[i].numPnt - 2;
  }
  if (snap) BdgSnpLinF("nprj = %d", nprj);
  int st = 0;
  if (nprj > 0) {
    auto* prj = static_cast<NSplbfPlyLPnt*>(
        BmAllocAry(BDG_ID_NSkvnKvnPic, nprj, sizeof(NSplbfPlyLPnt)));
    if (prj == nullptr) {
      st = -6;
    } else {
      int k = 0;
      for (int i = 0; i < num; ++i) {
        if (dat[i].mkFlg != 1 || dat[i].numPnt < 3) continue;
        for (int j = 1; j + 1 < dat[i].numPnt; ++j) prj[k++] = dat[i].pntsSP[j];
      }
      if (NSprjPlyLPnt2(tar, cal, 1, nprj, prj) != 0) {
        st = -4;
      } else if (mode == 2 && NSprjPcFHdTch(tar, cal, 0, nprj, prj) != 0) {
        st = -8;
      } else {
        const double zlow = tar != nullptr ? tar->box[4] : 0.0;
        k = 0;
        for (int i = 0; i < num; ++i) {
          if (dat[i].mkFlg != 1 || dat[i].numPnt < 3) continue;
          for (int j = 1; j + 1 < dat[i].numPnt; ++j, ++k) {
            NSplbfPlyLPnt& p = dat[i].pntsSP[j];
            if (dat[i].strFlg != 0 || p.zchgflg == 2) continue;
            if (prj[k].cpntA[2] > zlow) p.cpntA[2] = prj[k].cpntA[2];
          }
        }
      }
      if (BmFreeArea(prj) != 0 && st == 0) st = -90;
    }
  }
  if (st == 0 && NSkvnKvnFdSet(iofA, pth, num, dat, 0.0, nullptr) != 0) st = -5;
  kvnKPFreeDat(num, dat);
  if (snap) BdgSnpLinF("status = %d", st);
  return st;
}
