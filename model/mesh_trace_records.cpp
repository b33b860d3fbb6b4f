// Last steps of the boundary trace: the faces the trace passes through
// (pass-through records), its boundary lines (one per run of points on the
// same edge) and the model's boundary points, with the crossed faces marked
// in the grid and the records sorted.
#include <cstring>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "base/bm.h"
#include "model/mesh_trace_internal.h"
#include "model/nsglb.h"

namespace {

// The walk of NSglbETrFcCre: the open face and where it was entered.
struct FaceWalk {
  void* page;
  NSglbfTrcLst* lst;
  std::int32_t open = 0, entry = 0;
  // Appends (f, s, e). -1 when the list cannot grow.
  int Record(std::int32_t f, std::int32_t s, std::int32_t e) {
    return NSglbETrcFcRg(page, f, s, e, lst) < 0 ? -1 : 0;
  }
  // Records the open face up to k (when one is open).
  int Close(std::int32_t k) {
    if (open == 0) return 0;
    const int st = Record(open, entry, k);
    open = 0;
    return st;
  }
  void Open(std::int32_t f, std::int32_t k) {
    open = f;
    entry = k;
  }
  void OpenIfNone(std::int32_t f, std::int32_t k) {
    if (open == 0) Open(f, k);
  }
};

// Edge point k.
int EdgePoint(const NSglbfMshWrk* msh, const NTmpPly* ply, const NTmpPnt& p, std::int32_t k,
              double dtol, bool snap, FaceWalk* w) {
  std::int32_t fp = 0, fq = 0, a = 0, np = 0, nq = 0, b = 0;
  if (NSglbETrEdgFc(msh, ply, k, 0, &fp, &fq, &a) != 0) return -2;
  if (NSglbETrEdgFc(msh, ply, k, 1, &np, &nq, &b) != 0) return -2;
  if (snap) {
    BdgSnpLinF("   fptfno:%d fptrfno:%d", fp, fq);
    BdgSnpLinF("   nptfno:%d nptrfno:%d", np, nq);
  }
  std::int32_t lf = 0, rf = 0;
  auto sides = [&](std::int32_t pa, std::int32_t pb) {
    return NSglbETrFcLR(msh, ply, p.toptyp, p.topid, pa, pb, &lf, &rf) != 0 ? -4 : 0;
  };
  if (fp != 0 && np != 0 && fp != np) {
    if (w->Close(k) != 0) return -1;
    w->Open(np, k);
  } else if (fp != 0 && fp == np) {
    std::int32_t touch = 0;
    if (NSglbETrTchPt(msh, ply, fp, k, a, b, dtol, &touch) != 0) return -3;
    if (touch == 1 && fq != 0 && w->Record(fq, k, k) != 0) return -1;
    w->OpenIfNone(fp, k);
  } else if (fp != 0) {
    if (sides(k, b) != 0) return -4;
    if (fp == rf) {
      if (w->Close(k) != 0) return -1;
      w->Open(lf != 0 ? lf : rf, k);
    } else {
      w->OpenIfNone(lf != 0 ? lf : rf, k);
    }
  } else if (np != 0) {
    if (sides(a, k) != 0) return -4;
    if (np == rf) {
      if (w->Close(k) != 0) return -1;
      w->Open(rf != 0 ? rf : lf, k);
    } else {
      w->OpenIfNone(lf != 0 ? lf : rf, k);
    }
  } else if (w->open == 0) {
    if (sides(a, k) != 0) return -4;
    w->Open(lf != 0 ? lf : rf, k);
  }
  return 0;
}

// Vertex point k: sectors 1..12 round the vertex, even ones faces.
int VertexPoint(const NSglbfMshWrk* msh, const NTmpPly* ply, std::int32_t k, double dtol,
                bool snap, FaceWalk* w) {
  std::int32_t ps = 0, pe = 0, a = 0, b = 0, tS[12], tE[12];
  if (NSglbETrVtxFc(msh, ply, k, 0, &ps, tS, &a) != 0) return -5;
  if (NSglbETrVtxFc(msh, ply, k, 1, &pe, tE, &b) != 0) return -5;
  std::int32_t f = ps % 2 == 1 ? ps + 1 : ps;
  if (tS[f - 1] == 0) f = f == 2 ? 12 : f == 6 ? 4 : f == 8 ? 6 : f == 12 ? 10 : f;
  std::int32_t g = pe == 1 ? 12 : pe % 2 == 1 ? pe - 1 : pe;
  if (tE[g - 1] == 0) g = g == 12 ? 2 : g == 4 ? 6 : g == 6 ? 8 : g == 10 ? 12 : g;
  if (snap) {
    Bdgsnp("sentnoA", "%d", tS, 12, 12);
    Bdgsnp("eentnoA", "%d", tE, 12, 12);
    BdgSnpLinF("   fptfno:%d", f);
    BdgSnpLinF("   nptfno:%d", g);
  }
  if (f == g) {
    const std::int32_t face = ps == f ? tS[f - 1] : tE[g - 1];
    std::int32_t touch = 0;
    if (NSglbETrTchPt(msh, ply, face, k, a, b, dtol, &touch) != 0) return -3;
    if (touch != 1) {
      w->OpenIfNone(face, k);
      return 0;
    }
    for (int s = 2; s <= 12; s += 2) {
      const std::int32_t other = tS[s - 1];
      if (other != 0 && other != face && w->Record(other, k, k) != 0) return -1;
    }
    return 0;
  }
  if (w->Close(k) != 0) return -1;
  w->Open(tE[g - 1], k);
  for (std::int32_t s = f + 2;; s += 2) {
    if (s > 12) s = 2;
    if (s == g) break;
    if (tS[s - 1] != 0 && w->Record(tS[s - 1], k, k) != 0) return -1;
  }
  return 0;
}

}  // namespace

int NSglbETrFcCre(void* page, const NSglbfMshWrk* msh, const NTmpPly* ply, double dtol,
                  NSglbfTrcLst* lst) {
  BDG_TRACE(BDG_ID_NSglbETrFcCre, "NSglbETrFcCre");
  const bool snap = bdg_trc.snapping();
  FaceWalk w{page, lst};
  for (std::int32_t k = 1; k <= ply->npnt; ++k) {
    const NTmpPnt& p = ply->pntA[k - 1];
    if (snap) {
      BdgSnpLinF("<<トレース現在点>> 番号:%d 位相タイプ:%d 位相ID:%d", k, p.toptyp, p.topid);
    }
    int st = 0;
    if (p.seflg == 2) {
      st = w.Close(k);
    } else if (p.toptyp == 1) {
      w.OpenIfNone(p.topid, k);
    } else if (p.toptyp >= 2 && p.toptyp <= 4) {
      st = EdgePoint(msh, ply, p, k, dtol, snap, &w);
    } else if (p.toptyp == 5) {
      st = VertexPoint(msh, ply, k, dtol, snap, &w);
    }
    if (snap) BdgSnpLinF("  ffacno:%d spntno:%d", w.open, w.entry);
    if (st != 0) return BdgFail(st);
  }
  return 0;
}

int NSglbEBifCre(void* page, const NTmpPly* ply, std::int32_t* blnnumP, NBlnDat** blnAP) {
  BDG_TRACE(BDG_ID_NSglbEBifCre, "NSglbEBifCre");
  const bool snap = bdg_trc.snapping();
  *blnnumP = 0;
  *blnAP = nullptr;
  if (snap) BdgSnpVal("nbnd =", "%d", ply->nbnd);
  const std::int32_t nbnd = ply->nbnd;
  auto* bln = static_cast<NBlnDat*>(
      BmCAllocVsgAry(page, nbnd > 0 ? nbnd : 1, sizeof(NBlnDat)));
  if (bln == nullptr) return BdgFail(-1);
  std::int32_t cur = 0;
  auto tooMany = [&]() {
    BmFreeVseg(bln);
    return BdgFail(-2);
  };
  for (std::int32_t k = 1; k <= ply->npnt; ++k) {
    const NTmpPnt& p = ply->pntA[k - 1];
    // A point past the last line's room has nowhere to go.
    if (cur >= nbnd) return tooMany();
    NBlnDat& l = bln[cur];
    if (p.seflg == 1) {
      l.bndid = p.bndid;
      l.sno = l.eno = k;
    } else if (p.seflg == 2) {
      l.eno = k;
      ++cur;
    } else if (p.bndid == l.bndid) {
      l.eno = k;
    } else {
      // The point where the edge changes ends one line and starts the next.
      l.eno = k;
      ++cur;
      if (cur >= nbnd) return tooMany();
      bln[cur].bndid = p.bndid;
      bln[cur].sno = bln[cur].eno = k;
    }
  }
  *blnnumP = cur;
  *blnAP = bln;
  if (snap) BdgSnpVal("blnnum =", "%d", cur);
  return 0;
}

int NSglbETrFcSrt(void* page, NSglbfMshWrk* msh, const NTmpPly* ply, const NSglbfTrcLst* lst,
                  int ofsdir, double ofsval, std::int32_t* bptnumP, NBptDat** bptAP,
                  std::int32_t* trcnumP, NTrcDat** trcAP) {
  BDG_TRACE(BDG_ID_NSglbETrFcSrt, "NSglbETrFcSrt");
  const bool snap = bdg_trc.snapping();
  *bptnumP = *trcnumP = 0;
  *bptAP = nullptr;
  *trcAP = nullptr;
  if (snap) {
    BdgSnpVal("ofsdir=", "%d", ofsdir);
    BdgSnpVal("ofs=", "%8.6f", ofsval);
    BdgSnpVal("npnt=", "%d", ply->npnt);
    BdgSnpVal("ninfo=", "%d", lst->ntrc);
  }
  const std::int32_t npnt = ply->npnt, ninfo = lst->ntrc;
  auto* bpt = static_cast<NBptDat*>(BmAllocVsgAry(page, npnt > 0 ? npnt : 1, 80));
  auto* trc = bpt != nullptr
                  ? static_cast<NTrcDat*>(BmAllocVsgAry(page, ninfo > 0 ? ninfo : 1, 16))
                  : nullptr;
  auto fail = [&](int st) {
    if (trc != nullptr) BmFreeVseg(trc);
    if (bpt != nullptr) BmFreeVseg(bpt);
    return BdgFail(st);
  };
  if (trc == nullptr) return fail(-1);
  const std::int32_t nfac = 2 * msh->unum * msh->vnum;
  std::int32_t ntrc = 0;
  for (std::int32_t i = 0; i < ninfo; ++i) {
    const NTrcDat& r = lst->trcA[i];
    if (r.facno < 1 || r.facno > nfac) continue;
    trc[ntrc++] = r;
    msh->facflg[r.facno - 1] = 3;
  }
  auto before = [](const NTrcDat& x, const NTrcDat& y) {
    if (x.facno != y.facno) return x.facno < y.facno;
    if (x.spno != y.spno) return x.spno < y.spno;
    return x.epno < y.epno;
  };
  for (std::int32_t i = 0; i + 1 < ntrc; ++i) {
    for (std::int32_t j = i + 1; j < ntrc; ++j) {
      if (before(trc[j], trc[i])) {
        const NTrcDat t = trc[i];
        trc[i] = trc[j];
        trc[j] = t;
      }
    }
  }
  for (std::int32_t k = 0; k < npnt; ++k) {
    NTmpPnt p = ply->pntA[k];
    NBptDat& b = bpt[k];
    b.bndid = p.bndid;
    b.vtxid = p.vtxid;
    b.seflg = p.seflg;
    b.orgflg = p.orgflg;
    b.outflg = p.outflg;
    b.rsv8 = 0;
    b.rsv12 = 0;
    b.seno = p.seno;
    b.bptno = p.bptno;
    std::memcpy(b.xyz, p.xyz, sizeof b.xyz);
    b.prm = p.prm;
    if (ofsdir == 0) {
      b.nrm[0] = b.nrm[1] = b.nrm[2] = 0.0;
    } else {
      if (NSglbEPlyNrm(msh, ofsdir, ofsval, &p) != 0) return fail(-4);
      std::memcpy(b.nrm, p.nrm, sizeof b.nrm);
    }
  }
  *bptnumP = npnt;
  *bptAP = bpt;
  *trcnumP = ntrc;
  *trcAP = trc;
  if (snap) {
    BdgSnpVal("trcnum=", "%d", ntrc);
    BdgSnpVal("bptnum=", "%d", npnt);
  }
  return 0;
}
