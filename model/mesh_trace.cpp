// Boundary traces of a surface's mesh: each loop's points laid onto the
// mesh (intermediate polyline 1), widened at poles, crossed with the mesh
// edges and cleared of gouges, gathered over all loops, and turned into the
// pass-through records, boundary lines and boundary points of the model.
#include <cmath>
#include <cstring>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "base/bm.h"
#include "kernel/base/ykernel.h"
#include "model/mesh_period_internal.h"
#include "model/mesh_trace_internal.h"
#include "model/nsglb.h"
#include "model/surface_internal.h"

namespace {

constexpr double kTwoPi = 6.283185307179586;

// One parameter brought into [lo, hi]: a whole period when it lies more
// than 0.1 outside, else onto the nearer end.
double IntoRange(double x, double lo, double hi) {
  if (x < lo) return lo - x > 0.1 ? x + kTwoPi : lo;
  if (x > hi) return x - hi > 0.1 ? x - kTwoPi : hi;
  return x;
}

double Clamp(double x, double lo, double hi) { return x < lo ? lo : x > hi ? hi : x; }

void FreePly(NTmpPly* p) {
  if (p->pntA != nullptr) BmFreeVseg(p->pntA);
  p->pntA = nullptr;
  p->npnt = p->maxpnt = 0;
}

// Classes of the boundary points along the outer edge of the surface
// group: 1 and 2 open and close a run, 3 inside it, 4 a topology vertex
// inside a run that goes on.
void SettleOutflg(NBptDat* b, std::int32_t n) {
  if (n >= 2 && b[0].outflg == 5) b[0].outflg = b[1].outflg <= 1 ? 0 : 1;
  if (n >= 2 && b[n - 1].outflg == 5) b[n - 1].outflg = b[n - 2].outflg <= 1 ? 0 : 2;
  std::uint8_t state = 0;
  for (std::int32_t k = 0; k < n; ++k) {
    const std::uint8_t o = b[k].outflg;
    if (o == 1 && state == 0) {
      state = 3;
    } else if (o == 2 && state == 3) {
      state = 0;
    } else if (b[k].vtxid == 0 || state != 3) {
      b[k].outflg = state;
    } else if (o == 1) {
      b[k].outflg = 4;
    } else {
      b[k].outflg = 2;
      state = 0;
    }
  }
}

}  // namespace

int NSglbETmpPly_01(const YSrf* srf, double umin, double umax, double vmin, double vmax,
                    const double* uv, double* out) {
  out[0] = uv[0];
  out[1] = uv[1];
  const YeStyp t = srf->bsrf_p->styp;
  if (t == YBPLANE || t == YBFSRF || srf->parea_p == nullptr) return 1;
  if (mesh_period::InU(srf)) out[0] = IntoRange(out[0], umin, umax);
  if (mesh_period::InV(srf)) out[1] = IntoRange(out[1], vmin, vmax);
  return 0;
}

int NSglbETmpPly(void* page, std::int32_t srfid, const YSrf* srf, const NSglbfMshWrk* msh,
                 const NLopDat* lop, int lopidx, const double* tolA, const double* uvtolA,
                 double dtol, NTmpPly* out) {
  BDG_TRACE(BDG_ID_NSglbETmpPly, "NSglbETmpPly");
  const bool snap = bdg_trc.snapping();
  out->lopno = lopidx;
  out->nbnd = lop->nply;
  const double umin = msh->uprmA[0], umax = msh->uprmA[msh->unum];
  const double vmin = msh->vprmA[0], vmax = msh->vprmA[msh->vnum];
  if (snap) BdgSnpLinF("U:[%f, %f ] V:[%f, %f]", umin, umax, vmin, vmax);
  std::int32_t count = 0;
  for (std::int32_t j = 0; j < lop->nply; ++j) {
    const PlyLin& pl = lop->plyA[j];
    const bool lastPly = j == lop->nply - 1;
    std::int32_t bptno = 0;
    for (std::int32_t i = 0; i < pl.npnt; ++i) {
      const bool lastPnt = i == pl.npnt - 1;
      if (lastPnt && !lastPly) continue;  // repeats the next polyline's first point
      const PLinData& q = pl.plinP[i];
      const bool loopLast = lastPly && lastPnt;
      double uv[2];
      NSglbETmpPly_01(srf, umin, umax, vmin, vmax, pl.rsfid == srfid ? q.rsprm : q.lsprm, uv);
      if (out->npnt >= out->maxpnt) {
        const std::int32_t cap = out->maxpnt + 100;
        auto* grown = static_cast<NTmpPnt*>(
            BmCAllocVsgAry(page, cap, sizeof(NTmpPnt)));
        if (grown == nullptr) return BdgFail(-1);
        if (out->pntA != nullptr) {
          std::memcpy(grown, out->pntA, sizeof(NTmpPnt) * static_cast<std::size_t>(out->npnt));
          BmFreeVseg(out->pntA);
        }
        out->pntA = grown;
        out->maxpnt = cap;
      }
      NTmpPnt rec{};
      rec.pntno = count + 1;
      rec.bndno = loopLast ? lop->nply : j + 1;
      rec.prm = count;
      rec.uv[0] = Clamp(uv[0], umin, umax);
      rec.uv[1] = Clamp(uv[1], vmin, vmax);
      rec.bndid = loopLast ? 0 : pl.bndid;
      rec.vtxid = loopLast ? pl.evtxid : i == 0 ? pl.svtxid : 0;
      if (NSglbCSfPtNrm(srf, rec.uv, 1, tolA, rec.xyz, rec.nrm) < 0) return BdgFail(-2);
      NSglbfMshDat dat{};
      if (NSglbEInqPMsh(msh, rec.uv, &dat) != 0) return BdgFail(-3);
      NTmpPnt proj{};
      if (NSglbEPrjPtFc(msh, &dat, &rec, uvtolA, dtol, &proj) != 0) return BdgFail(-4);
      rec = proj;
      NTmpPnt* prev = count > 0 ? &out->pntA[count - 1] : nullptr;
      bool keep = prev == nullptr || (q.secflg != 0 && q.secflg != 3) ||
                  (prev->outflg != 0 && prev->outflg != 3);
      if (!keep) {
        const bool sameVertex = rec.toptyp == 5 && prev->toptyp == 5 && rec.topid == prev->topid;
        const double d = std::sqrt((rec.xyz[0] - prev->xyz[0]) * (rec.xyz[0] - prev->xyz[0]) +
                                   (rec.xyz[1] - prev->xyz[1]) * (rec.xyz[1] - prev->xyz[1]) +
                                   (rec.xyz[2] - prev->xyz[2]) * (rec.xyz[2] - prev->xyz[2]));
        keep = !sameVertex && d >= dtol;
      }
      if (keep) {
        rec.orgflg = 1;
        rec.dgnmrk = 0;
        rec.outflg = q.secflg;
        rec.bptno = ++bptno;
        out->pntA[count] = rec;
        out->npnt = ++count;
      } else if (rec.vtxid != 0 && prev->vtxid == 0) {
        // The merged point keeps the topology vertex it carries.
        prev->bndno = rec.bndno;
        prev->toptyp = rec.toptyp;
        prev->bndid = rec.bndid;
        prev->vtxid = rec.vtxid;
        prev->topid = rec.topid;
        std::memcpy(prev->uv, rec.uv, sizeof rec.uv);
        std::memcpy(prev->xyz, rec.xyz, sizeof rec.xyz);
        std::memcpy(prev->nrm, rec.nrm, sizeof rec.nrm);
        prev->orgflg = 1;
        prev->dgnmrk = 0;
        prev->bptno = ++bptno;
      }
    }
  }
  out->npnt = count;
  return count < 3 ? 10 : 0;
}

int NSglbETrIfCre(void* page, std::int32_t srfid, const YSrf* srf, const NLopSet* set,
                  NSglbfMshWrk* msh, int ofsdir, double ofsval, const double* tolA,
                  const double* uvtolA, double dtol, std::int32_t* bptnumP, NBptDat** bptAP,
                  std::int32_t* trcnumP, NTrcDat** trcAP, std::int32_t* blnnumP,
                  NBlnDat** blnAP) {
  BDG_TRACE(BDG_ID_NSglbETrIfCre, "NSglbETrIfCre");
  const bool snap = bdg_trc.snapping();
  *bptnumP = *trcnumP = *blnnumP = 0;
  *bptAP = nullptr;
  *trcAP = nullptr;
  *blnAP = nullptr;
  NTmpPly gather{0, 0, 0, 0, nullptr}, p1{}, p15{}, p2{};
  NGauLst gl{0, 0, nullptr, 0, 0};
  NSglbfTrcLst lst{0, 0, nullptr};
  NBlnDat* bln = nullptr;
  auto done = [&](int st) {
    FreePly(&p1);
    FreePly(&p15);
    FreePly(&p2);
    FreePly(&gather);
    if (gl.infA != nullptr) BmFreeVseg(gl.infA);
    if (lst.trcA != nullptr) BmFreeVseg(lst.trcA);
    if (st != 0 && bln != nullptr) BmFreeVseg(bln);
    return st < 0 ? BdgFail(st) : st;
  };
  for (std::int32_t i = 0; i < set->nlop; ++i) {
    p1 = NTmpPly{};
    const int st1 = NSglbETmpPly(page, srfid, srf, msh, &set->lopA[i], i, tolA, uvtolA, dtol, &p1);
    if (st1 < 0) return done(-10);
    if (st1 == 10) return done(10);
    NSglbETrIfCre_02("#####  中間折れ線１の印書  #####", &p1);
    p1.lopno = i + 1;
    if (NSglbEPrjPol(page, msh, &p1, &p15) != 0) return done(-16);
    if (NSglbEPrjPly(page, msh, &p15, uvtolA, dtol, &p2) != 0) return done(-11);
    gather.nbnd += p2.nbnd;
    if (NSglbEGauPly(page, msh, &p2, &gl, uvtolA, &gather) < 0) return done(-12);
    FreePly(&p1);
    FreePly(&p15);
    FreePly(&p2);
  }
  if (gather.npnt == 0) return done(10);
  NSglbETrIfCre_02("#####  中間折れ線３の印書  #####", &gather);
  if (NSglbETrFcCre(page, msh, &gather, dtol, &lst) != 0) return done(-13);
  std::int32_t blnnum = 0;
  if (NSglbEBifCre(page, &gather, &blnnum, &bln) != 0) return done(-14);
  std::int32_t bptnum = 0, trcnum = 0;
  NBptDat* bpt = nullptr;
  NTrcDat* trc = nullptr;
  if (NSglbETrFcSrt(page, msh, &gather, &lst, ofsdir, ofsval, &bptnum, &bpt, &trcnum, &trc) != 0) {
    return done(-13);
  }
  SettleOutflg(bpt, bptnum);
  if (snap) {
    BdgSnpVal("trcnum", "%d", trcnum);
    BdgSnpVal("bptnum", "%d", bptnum);
    BdgSnpLin("#####  境界線通過情報の印書  #####");
    for (std::int32_t k = 0; k < trcnum; ++k) {
      BdgSnpLinF("(%6d) facno:%d spno:%d epno:%d", k + 1, trc[k].facno, trc[k].spno, trc[k].epno);
    }
    BdgSnpLin("#####  境界線点データの印書  #####");
    for (std::int32_t k = 0; k < bptnum; ++k) {
      const NBptDat& b = bpt[k];
      BdgSnpLinF("(%6d) bndid:%d vtxid:%d seflg:%d orgflg:%d outflg:%d seno:%d bptno:%d "
                 "[%12.6f %12.6f %12.6f] [%9.6f %9.6f %9.6f] prm:%12.6f",
                 k + 1, b.bndid, b.vtxid, b.seflg, b.orgflg, b.outflg, b.seno, b.bptno, b.xyz[0],
                 b.xyz[1], b.xyz[2], b.nrm[0], b.nrm[1], b.nrm[2], b.prm);
    }
    BdgSnpLin("#####  境界線情報の印書  #####");
    for (std::int32_t k = 0; k < blnnum; ++k) {
      BdgSnpLinF("(%6d) bndid:%d sno:%d eno:%d", k + 1, bln[k].bndid, bln[k].sno, bln[k].eno);
    }
  }
  *bptnumP = bptnum;
  *bptAP = bpt;
  *trcnumP = trcnum;
  *trcAP = trc;
  *blnnumP = blnnum;
  *blnAP = bln;
  return done(0);
}
