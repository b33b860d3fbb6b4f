// Pick feeds of a tool path: a motion for every gap between element paths,
// raised by its kind, its inner points dropped onto the model in one batch,
// then turned into an element path of its own and linked into the path.
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "base/bm.h"
#include "common/nscmn.h"
#include "kernel/base/zgeom.h"
#include "projection/holder_internal.h"
#include "projection/moves_internal.h"
#include "projection/nsprj.h"
#include "projection/prj_internal.h"
#include "projection/tool_internal.h"
#include "run/nskvn_run.h"
#include "store/nsplb.h"

namespace {

// Reach of a record: the largest squared gap it serves.
double Reach(const NSprmfPicFed& r) { return r.distsel == 1 ? r.pkdist * r.pkdist : DBL_MAX; }

template <class T>
T* CAlloc(std::int32_t uid, std::int64_t n) {
  const std::int64_t size = n * static_cast<std::int64_t>(sizeof(T));
  if (n < 1 || size > INT32_MAX) return nullptr;
  return static_cast<T*>(BmCAllocAry(uid, size, 1));
}

// Whether the kind asks for the area height of a motion.
bool AreaCheck(std::int32_t htyp, int chkrapid, std::int32_t tchflg) {
  switch (htyp) {
    case NSPRJ_PF_HIGH: return chkrapid == 1 && tchflg == 1;
    case NSPRJ_PF_INC:
    case NSPRJ_PF_ABS: return chkrapid == 1;
    case NSPRJ_PF_AVOID: return true;
    default: return false;
  }
}

// Motion type, feed byte of the element path and of each point, and the
// basic subtype of a kind's element path.
struct KindBytes {
  std::uint8_t movtyp, fedElt, fedPnt, type2;
};
KindBytes Bytes(std::int32_t htyp) {
  switch (htyp) {
    case NSPRJ_PF_HIGH: return {4, 1, 1, 2};
    case NSPRJ_PF_INC:
    case NSPRJ_PF_AVOID:
    case NSPRJ_PF_ABS: return {5, 2, 0, 2};
    case NSPRJ_PF_MEN: return {4, 1, 1, 1};
    default: return {4, 1, 1, 0};
  }
}


// The points of the element path of motion f (see NSprjACSetPF). 0 or -1.
int EltPoints(const NSprjfPfPath& f, double dist, int* np, NSplbfPlyLPnt** out) {
  const double t2 = dist * dist;
  double pts[4][3];
  int m = 0;
  auto put = [&](const double* p) { std::memcpy(pts[m++], p, sizeof pts[0]); };
  if (f.pftype == NSPRJ_PF_MEN) {
    NSplbfPlyLPnt* p = CAlloc<NSplbfPlyLPnt>(BDG_ID_NSprjACSetPF, f.npt);
    if (p == nullptr) return -1;
    std::memcpy(p, f.wplySP, static_cast<std::size_t>(f.npt) * sizeof *p);
    std::memcpy(p[0].cpntA, f.spntA, sizeof f.spntA);
    std::memcpy(p[f.npt - 1].cpntA, f.epntA, sizeof f.epntA);
    *np = f.npt;
    *out = p;
    return 0;
  }
  const double* q0 = f.wplySP[0].cpntA;
  const double* qe = f.wplySP[f.npt - 1].cpntA;
  put(f.spntA);
  if (f.tchflg == 0) {
    if (zqDist2(3, q0, f.spntA) > t2 && q0[2] > f.spntA[2]) put(q0);
    if (zqDist2(3, qe, f.spntA) > t2 && zqDist2(3, qe, f.epntA) > t2 && qe[2] > f.epntA[2]) put(qe);
  } else {
    double zt = -DBL_MAX;
    for (int i = 0; i < f.npt; ++i) zt = std::fmax(zt, f.wplySP[i].cpntA[2]);
    zt += f.acval;
    const double a[3] = {f.spntA[0], f.spntA[1], zt}, b[3] = {f.epntA[0], f.epntA[1], zt};
    put(a);
    put(b);
  }
  put(f.epntA);
  NSplbfPlyLPnt* p = CAlloc<NSplbfPlyLPnt>(BDG_ID_NSprjACSetPF, m);
  if (p == nullptr) return -1;
  for (int i = 0; i < m; ++i) std::memcpy(p[i].cpntA, pts[i], sizeof pts[i]);
  *np = m;
  *out = p;
  return 0;
}

// Frees the motions and their points: 0, -6 a point array, -7 the list.
int FreeMotions(int n, NSprjfPfPath* f) {
  if (f == nullptr) return 0;
  for (int k = 0; k < n; ++k) {
    if (f[k].wplySP != nullptr && BmFreeArea(f[k].wplySP) != 0) return -6;
    f[k].wplySP = nullptr;
  }
  return BmFreeArea(f) != 0 ? -7 : 0;
}

}  // namespace

int NSprjACCrePF(int npfinfo, const NSprmfPicFed* picfedSP, NSkvnfCalCnd* calSP,
                 NScmnfTarShp* rgnSP, NSplbfPthPts* pthpntSP, int chkrapid, int* npicfd,
                 NSprjfPfPath** pfpathSP) {
  BDG_TRACE(BDG_ID_NSprjACCrePF, "NSprjACCrePF");
  (void)rgnSP;
  *npicfd = 0;
  *pfpathSP = nullptr;
  if (npfinfo < 1 || picfedSP == nullptr || picfedSP[0].htyp == NSPRJ_PF_NONE ||
      pthpntSP->numEltPPts < 2 || pthpntSP->eltPPtsSP == nullptr) {
    return 1;
  }
  const int ngap = pthpntSP->numEltPPts - 1;
  NSprjfPfPath* f = CAlloc<NSprjfPfPath>(BDG_ID_NSprjACCrePF, ngap);
  if (f == nullptr) return -1;
  *pfpathSP = f;
  const double trad = calSP->ctTlSetSP->calToolSP->r1;
  const double cuttol = calSP->tol;
  const double lpitch = 2.0 * std::sqrt(trad * trad - (trad - cuttol) * (trad - cuttol));
  const double tol2 = calSP->dist * calSP->dist;
  const double tolA[2] = {calSP->dist, calSP->ang};
  *npicfd = ngap;
  const double last = Reach(picfedSP[npfinfo - 1]);
  NSplbfEltPPts* e = pthpntSP->eltPPtsSP;
  for (int g = 0; g < ngap && e != nullptr && e->nextSP != nullptr; ++g, e = e->nextSP) {
    NSprjfPfPath& m = f[g];
    const NSplbfEltPPts* nx = e->nextSP;
    m.delflg = 0;
    std::memcpy(m.spntA, NSprjEltEnd(e), sizeof m.spntA);
    std::memcpy(m.epntA, NSprjEltStart(nx), sizeof m.epntA);
    const double dist3 = zqDist2(3, m.spntA, m.epntA);
    if (dist3 > last || dist3 < tol2) continue;
    int i = 0;
    while (i < npfinfo - 1 && Reach(picfedSP[i]) < dist3) ++i;
    const NSprmfPicFed& r = picfedSP[i];
    double z1 = m.spntA[2], z2 = m.epntA[2];
    const double zmax = std::fmax(z1, z2);
    switch (r.htyp) {
      case NSPRJ_PF_HIGH:
      case NSPRJ_PF_MEN: z1 = z2 = zmax; break;
      case NSPRJ_PF_INC: z1 = z2 = zmax + r.zupval; break;
      case NSPRJ_PF_ABS: z1 = z2 = r.zupval; break;
      default: break;
    }
    const double a[3] = {m.spntA[0], m.spntA[1], z1}, b[3] = {m.epntA[0], m.epntA[1], z2};
    const bool two = r.htyp == NSPRJ_PF_AVOID ||
                     (chkrapid == 1 && (r.htyp == NSPRJ_PF_INC || r.htyp == NSPRJ_PF_ABS));
    if (two) {
      m.wplySP = CAlloc<NSplbfPlyLPnt>(BDG_ID_NSprjACCrePF, 2);
      if (m.wplySP == nullptr) return -1;
      std::memcpy(m.wplySP[0].cpntA, a, sizeof a);
      std::memcpy(m.wplySP[1].cpntA, b, sizeof b);
      m.npt = 2;
    } else if (NSprjLPitPly(a, b, lpitch, tolA, &m.npt, &m.wplySP) != 0) {
      return -3;
    }
    NSprjPlMinMax(m.npt, m.wplySP, 0, m.min, m.max);
    m.pftype = r.htyp;
    m.acval = r.acval;
    m.delflg = 1;
  }
  return 0;
}

int NSprjACAreaZ(const double* spntA, const double* epntA, NScmnfTarShp* rgnSP,
                 NSkvnfCalCnd* calSP, double* zval) {
  BDG_TRACE(BDG_ID_NSprjACAreaZ, "NSprjACAreaZ");
  NSprjfCtTlSet* cur = calSP->ctTlSetSP;
  double lo[3], hi[3], h[3];
  for (int k = 0; k < 3; ++k) {
    lo[k] = std::fmin(spntA[k], epntA[k]);
    hi[k] = std::fmax(spntA[k], epntA[k]);
    h[k] = (hi[k] - lo[k]) / 2.0;
  }
  const NSprjfHldPrt* lists[4] = {cur->tlupSP, cur->hldSP, cur->atcSP, cur->kuiSP};
  const std::int32_t nums[4] = {cur->numTlup, cur->numHld, cur->numAtc, cur->numKui};
  const int ntool = 1 + nums[0] + nums[1] + nums[2] + nums[3];
  NSprjfHldPrt* prt = CAlloc<NSprjfHldPrt>(BDG_ID_NSprjACAreaZ, ntool);
  NSprjfHldCub* geo = CAlloc<NSprjfHldCub>(BDG_ID_NSprjACAreaZ, ntool);
  if (prt == nullptr || geo == nullptr) {
    if (prt != nullptr) BmFreeArea(prt);
    if (geo != nullptr) BmFreeArea(geo);
    return -1;
  }
  const double D = calSP->dist;
  const NSprjfCalTool* tl = cur->calToolSP;
  NSprjfCtTlSet set{};
  set.tltyp = cur->tltyp;
  set.calToolSP = cur->calToolSP;
  set.numTlup = ntool;
  set.tlupSP = prt;
  set.box[0] = set.box[2] = DBL_MAX;
  set.box[1] = set.box[3] = -DBL_MAX;
  for (int q = 0; q < ntool; ++q) {
    double* B = prt[q].BOX;
    if (q == 0) {
      const double bx[6] = {-(tl->r1 + h[0]), tl->r1 + h[0], -(tl->r1 + h[1]), tl->r1 + h[1],
                            0.0, 2.0 * h[2] + tl->l1};
      std::memcpy(B, bx, sizeof bx);
    } else {
      int l = 0, k = q - 1;
      while (k >= nums[l]) k -= nums[l++];
      const NSprjfHldPrt& src = lists[l][k];
      std::memcpy(prt[q].vecA, src.vecA, sizeof src.vecA);
      const double gx = h[0] + 10.0 * D, gy = h[1] + 10.0 * D;
      const double bx[6] = {src.BOX[0] - gx, src.BOX[1] + gx, src.BOX[2] - gy,
                            src.BOX[3] + gy, src.BOX[4], src.BOX[5] + 2.0 * h[2]};
      std::memcpy(B, bx, sizeof bx);
    }
    prt[q].kind = NSPRJ_CUBE;
    prt[q].geoSP = &geo[q];
    NSprjfHldCub& g = geo[q];
    g.j[2] = 1.0;
    g.csa = 1.0;
    g.sna = 0.0;
    g.vx[0] = g.vy[1] = g.vz[2] = 1.0;
    g.lx = B[1] - B[0];
    g.ly = B[3] - B[2];
    g.lz = B[5] - B[4];
    const double cx[4] = {B[0], B[1], B[1], B[0]}, cy[4] = {B[2], B[2], B[3], B[3]};
    for (int c = 0; c < 4; ++c) {
      const double bot[3] = {cx[c], cy[c], B[4]}, up[3] = {cx[c], cy[c], B[5]};
      std::memcpy(g.bottom[c], bot, sizeof bot);
      std::memcpy(g.upper[c], up, sizeof up);
    }
    set.box[0] = std::fmin(set.box[0], B[0]);
    set.box[1] = std::fmax(set.box[1], B[1]);
    set.box[2] = std::fmin(set.box[2], B[2]);
    set.box[3] = std::fmax(set.box[3], B[3]);
  }
  NSplbfPlyLPnt p{};
  p.cpntA[0] = lo[0] + h[0];
  p.cpntA[1] = lo[1] + h[1];
  p.cpntA[2] = lo[2];
  // The check set stands in for both sets, so that interference surfaces
  // are checked over the span as well.
  NSprjfCtTlSet* itf = calSP->itfTlSetSP;
  calSP->ctTlSetSP = &set;
  calSP->itfTlSetSP = &set;
  const int st = NSprjACHdTch(rgnSP, calSP, 0, 1, &p);
  calSP->ctTlSetSP = cur;
  calSP->itfTlSetSP = itf;
  if (st == 0) *zval = p.cpntA[2];
  BmFreeArea(geo);
  BmFreeArea(prt);
  return st;
}

int NSprjACSetPF(const int* iofA, int npfinfo, const NSprmfPicFed* picfedSP, NSkvnfCalCnd* calSP,
                 NScmnfTarShp* rgnSP, int chkrapid, int npicfd, NSprjfPfPath* pfpathSP,
                 double allowz, NSplbfPthPts* pthpntSP) {
  BDG_TRACE(BDG_ID_NSprjACSetPF, "NSprjACSetPF");
  (void)npfinfo;
  (void)picfedSP;
  NSplbfEltPPts* e = pthpntSP->eltPPtsSP;
  for (int k = 0; k < npicfd && e != nullptr; ++k) {
    NSprjfPfPath& f = pfpathSP[k];
    if (f.delflg == 0) {
      e = e->nextSP;
      continue;
    }
    const bool fetched = e->numPnt > 0 && e->pntsSP == nullptr;
    if (fetched && NSplbIofPlGtA(e) < 0) return -2;
    int st = 0;
    if (AreaCheck(f.pftype, chkrapid, f.tchflg)) {
      double za = 0.0;
      if (NSprjACAreaZ(f.spntA, f.epntA, rgnSP, calSP, &za) != 0) st = -4;
      for (int i = 0; st == 0 && i < f.npt; ++i) {
        if (f.wplySP[i].cpntA[2] + allowz < za) {
          f.wplySP[i].cpntA[2] = za;
          f.tchflg = 1;
        }
      }
    }
    int np = 0;
    NSplbfPlyLPnt* p = nullptr;
    NSplbfEltPPts* E = nullptr;
    if (st == 0 && EltPoints(f, calSP->dist, &np, &p) != 0) st = -1;
    if (st == 0) {
      E = CAlloc<NSplbfEltPPts>(BDG_ID_NSprjACSetPF, 1);
      if (E == nullptr) {
        BmFreeArea(p);
        st = -1;
      }
    }
    if (st == 0) {
      const KindBytes kb = Bytes(f.pftype);
      for (int i = 0; i < np; ++i) NSprjMvPntFlg(&p[i], e->pntsSP[0], 4, kb.fedPnt);
      E->numPnt = np;
      E->pntsSP = p;
      E->reladr = e->reladr;
      E->outflg = e->outflg;
      E->movtyp = kb.movtyp;
      E->fedflg = kb.fedElt;
      E->pathtype2 = kb.type2;
      E->pntdir = 1;
      double lo[3], hi[3];
      NSprjPlMinMax(np, p, 0, lo, hi);
      for (int c = 0; c < 3; ++c) {
        E->boxAA[c][0] = lo[c];
        E->boxAA[c][1] = hi[c];
      }
      NSprjUnitDiff(p[0].cpntA, p[1].cpntA, E->stVctA);
      NSprjUnitDiff(p[np - 2].cpntA, p[np - 1].cpntA, E->edVctA);
      std::memcpy(E->stPntA, p[0].cpntA, sizeof E->stPntA);
      std::memcpy(E->edPntA, p[np - 1].cpntA, sizeof E->edPntA);
      if (iofA[0] == 1 && NSplbIofPlPtA(iofA[1], iofA[2], 7, E) != 0) {
        BmFreeArea(E->pntsSP);
        BmFreeArea(E);
        E = nullptr;
        st = -3;
      }
    }
    if (fetched) {
      if (BmFreeArea(e->pntsSP) != 0 && st == 0) st = -5;
      e->pntsSP = nullptr;
    }
    if (st != 0) {
      if (E != nullptr) {
        if (E->pntsSP != nullptr) BmFreeArea(E->pntsSP);
        BmFreeArea(E);
      }
      return st;
    }
    E->nextSP = e->nextSP;
    e->nextSP = E;
    ++pthpntSP->numEltPPts;
    e = E->nextSP;
  }
  return 0;
}

int NSprjACPicFed(const int* iofA, int chkflg, int npfinfo, const NSprmfPicFed* picfedSP,
                  NScmnfTarShp* rgnSP, NSkvnfCalCnd* calSP, int chkrapid, double allowz,
                  NSplbfPthPts* pthpntSP) {
  BDG_TRACE(BDG_ID_NSprjACPicFed, "NSprjACPicFed");
  if (picfedSP == nullptr || npfinfo < 1 || picfedSP[0].htyp == NSPRJ_PF_NONE) return 0;
  const double tlofsA[3] = {-calSP->tol, 0.0, 0.0};
  NSprjfApPmt pmt{};
  int st = NSprjACSetApPmt(iofA, 1, tlofsA, 1, &pmt, calSP, pthpntSP);
  if (st != 0) {
    std::printf("%s Error (%d)\n", "NSprjACSetApPmt", st);
    return -2;
  }
  int npicfd = 0;
  NSprjfPfPath* f = nullptr;
  NSplbfPlyLPnt* batch = nullptr;
  std::int32_t* index = nullptr;
  int res = 0;
  st = NSprjACCrePF(npfinfo, picfedSP, calSP, rgnSP, pthpntSP, chkrapid, &npicfd, &f);
  if (st != 0 && st != 1) res = -3;
  if (st == 0) {
    std::int64_t nprj = 0;
    for (int k = 0; k < npicfd; ++k) {
      if (f[k].delflg != 0 && f[k].npt > 2) nprj += f[k].npt - 2;
    }
    if (nprj > 0) {
      batch = static_cast<NSplbfPlyLPnt*>(BmAllocAry(
          BDG_ID_NSprjACPicFed, nprj, static_cast<std::int64_t>(sizeof(NSplbfPlyLPnt))));
      if (batch == nullptr) res = -6;
      if (res == 0) {
        index = CAlloc<std::int32_t>(BDG_ID_NSprjACPicFed, npicfd);
        if (index == nullptr) res = -7;
      }
      if (res == 0) {
        std::int32_t pos = 0;
        for (int k = 0; k < npicfd; ++k) {
          index[k] = -1;
          if (f[k].delflg == 0 || f[k].npt <= 2) continue;
          index[k] = pos;
          std::memcpy(batch + pos, f[k].wplySP + 1,
                      static_cast<std::size_t>(f[k].npt - 2) * sizeof *batch);
          pos += f[k].npt - 2;
        }
        const int n = static_cast<int>(nprj);
        if (NSprjPlyLPnt2(rgnSP, calSP, 0, n, batch) != 0) res = -4;
        if (res == 0 && chkflg == 2) {
          std::int32_t* raised = CAlloc<std::int32_t>(BDG_ID_NSprjACPicFed, n);
          if (raised == nullptr) res = -7;
          int nr = 0;
          for (int i = 0; res == 0 && i < n; ++i) {
            if (batch[i].zchgflg == 1) raised[nr++] = i;
          }
          if (res == 0 && NSprjACHdTch(rgnSP, calSP, 0, n, batch) != 0) res = -8;
          for (int i = 0; res == 0 && i < nr; ++i) batch[raised[i]].zchgflg = 1;
          if (raised != nullptr && BmFreeArea(raised) != 0 && res == 0) res = -7;
        }
        for (int k = 0; res == 0 && k < npicfd; ++k) {
          if (index[k] < 0 || f[k].npt <= 2) continue;
          for (int j = 1; j <= f[k].npt - 2; ++j) {
            NSplbfPlyLPnt& b = batch[index[k] + j - 1];
            NSplbfPlyLPnt& q = f[k].wplySP[j];
            const double diff = b.cpntA[2] - q.cpntA[2];
            if ((f[k].pftype == NSPRJ_PF_HIGH || f[k].pftype == NSPRJ_PF_MEN) && diff < allowz) {
              b.zchgflg = 2;
            }
            if (b.zchgflg == 1) f[k].tchflg = 1;
            if (f[k].pftype != NSPRJ_PF_MEN || diff > 0) {
              q.cpntA[2] = b.cpntA[2];
              q.zchgflg = b.zchgflg;
            }
          }
        }
      }
    }
    if (res == 0 &&
        NSprjACSetPF(iofA, npfinfo, picfedSP, calSP, rgnSP, chkrapid, npicfd, f, allowz,
                     pthpntSP) != 0) {
      res = -5;
    }
  }
  // The run's set and the path heights go back also after a failure.
  st = NSprjACSetApPmt(iofA, 0, tlofsA, 1, &pmt, calSP, pthpntSP);
  if (st != 0) {
    std::printf("%s Error (%d)\n", "NSprjACSetApPmt", st);
    if (res == 0) res = -2;
  }
  const int fs = FreeMotions(npicfd, f);
  if (fs != 0 && res == 0) res = fs;
  if (batch != nullptr && BmFreeArea(batch) != 0 && res == 0) res = -91;
  if (index != nullptr && BmFreeArea(index) != 0 && res == 0) res = -91;
  return res;
}
