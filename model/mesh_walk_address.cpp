// Addressing of the mesh grid for the boundary trace: cell data, the faces
// on both sides of an edge and around a vertex, the plane of three points,
// the neighbours along a work polyline and the two growing work lists.
#include <cstring>

#include "base/bdg.h"
#include "base/bm.h"
#include "model/mesh_walk_internal.h"
#include "model/nsglb.h"

using namespace mwk;

int NSglbEGetMhDt(std::uint32_t mshno, std::uint32_t upos, std::uint32_t vpos,
                  const NSglbfMshWrk* msh, NSglbfMshDat* dat) {
  BDG_TRACE(77783, "NSglbEGetMhDt");
  const bool snap = bdg_trc.snapping();
  std::memset(dat, 0, sizeof(*dat));
  const std::uint32_t nu = static_cast<std::uint32_t>(msh->unum);
  const std::uint32_t nv = static_cast<std::uint32_t>(msh->vnum);
  std::uint32_t m = 0, u = 0, v = 0;
  if (mshno != 0) {
    if (snap) BdgSnpLinF("<<メッシュ情報>> メッシュ番号:%d", static_cast<int>(mshno));
    if (mshno < 1 || nu < 1 || mshno > nu * nv) return -2;
    m = mshno;
    v = (m - 1) / nu + 1;
    u = m - (v - 1) * nu;
  } else if (upos != 0 || vpos != 0) {
    if (snap) BdgSnpLinF("<<メッシュ情報>> u番号:%d v番号:%d", static_cast<int>(upos), static_cast<int>(vpos));
    if (upos < 1 || upos > nu || vpos < 1 || vpos > nv) return -2;
    u = upos;
    v = vpos;
    m = u + (v - 1) * nu;
  } else {
    return 0;
  }
  const auto i32 = [](std::uint32_t x) { return static_cast<std::int32_t>(x); };
  dat->mshno = i32(m);
  dat->upos = i32(u);
  dat->vpos = i32(v);
  dat->uledg = i32(u + (v - 1) * nu);
  dat->uuedg = dat->uledg + i32(nu);
  dat->vledg = i32(u + (v - 1) * (nu + 1));
  dat->vredg = dat->vledg + 1;
  dat->ulout = v == 1 ? 1 : 0;
  dat->uuout = v == nv ? 1 : 0;
  dat->vlout = u == 1 ? 1 : 0;
  dat->vrout = u == nu ? 1 : 0;
  dat->llvtx = dat->vledg;
  dat->ulvtx = dat->llvtx + i32(nu) + 1;
  dat->lrvtx = dat->llvtx + 1;
  dat->urvtx = dat->llvtx + i32(nu) + 2;
  dat->upfac = 2 * i32(m) - 1;
  dat->lofac = 2 * i32(m);
  dat->upcod = FacCode(msh, dat->upfac);
  dat->locod = FacCode(msh, dat->lofac);
  dat->dgnpos = dat->upcod == 1 || dat->upcod == 2 ? dat->upcod
                : dat->locod == 1                  ? 3
                : dat->locod == 2                  ? 4
                                                   : 0;
  if (snap) {
    BdgSnpLinF("メッシュ番号=%4d,U位置=%4d,V位置=%4d", dat->mshno, dat->upos, dat->vpos);
    BdgSnpLinF("境界番号:  U下=%4d, U上=%4d, V左=%4d, V右=%4d", dat->uledg, dat->uuedg, dat->vledg, dat->vredg);
    BdgSnpLinF("境界外周:  U下=%4d, U上=%4d, V左=%4d, V右=%4d", dat->ulout, dat->uuout, dat->vlout, dat->vrout);
    BdgSnpLinF("頂点番号: 左下=%4d,左上=%4d,右下=%4d,右上=%4d", dat->llvtx, dat->ulvtx, dat->lrvtx, dat->urvtx);
    BdgSnpLinF("フェイス番号: 上=%4d,下=%4d  微小: 上=%d,下=%d  縮退位置:%d", dat->upfac, dat->lofac,
               dat->upcod, dat->locod, dat->dgnpos);
    BdgSnpVal("stat =", "%d", 0);
  }
  return 0;
}

namespace {

// The cell number cell into dat when it is not 0. false when it fails.
bool CellOf(const NMshDat* msh, std::int32_t cell, NSglbfMshDat* dat) {
  if (cell == 0) return true;
  return NSglbEGetMhDt(static_cast<std::uint32_t>(cell), 0, 0, msh, dat) == 0;
}

}  // namespace

int NSglbEInqUeFc(const NSglbfMshWrk* msh, std::uint32_t e, std::int32_t* lfac,
                  std::int32_t* lmsh, NSglbfMshDat* ldat, std::int32_t* ufac,
                  std::int32_t* umsh, NSglbfMshDat* udat) {
  BDG_TRACE(77788, "NSglbEInqUeFc");
  *lfac = *lmsh = *ufac = *umsh = 0;
  const std::int64_t nu = msh->unum, nv = msh->vnum;
  if (nu < 1 || e < 1 || e > nu * (nv + 1)) return -1;
  const std::int32_t r = static_cast<std::int32_t>((e - 1) / nu);
  const std::int32_t i = static_cast<std::int32_t>(e - r * nu);
  if (r > 0) *lmsh = static_cast<std::int32_t>((r - 1) * nu + i);
  if (r < nv) *umsh = static_cast<std::int32_t>(r * nu + i);
  if (!CellOf(msh, *lmsh, ldat) || !CellOf(msh, *umsh, udat)) return -1;
  if (*lmsh != 0) *lfac = 2 * *lmsh - 1;
  if (*umsh != 0) *ufac = 2 * *umsh;
  return 0;
}

int NSglbEInqVeFc(const NSglbfMshWrk* msh, std::uint32_t e, std::int32_t* lfac,
                  std::int32_t* lmsh, NSglbfMshDat* ldat, std::int32_t* rfac,
                  std::int32_t* rmsh, NSglbfMshDat* rdat) {
  BDG_TRACE(77789, "NSglbEInqVeFc");
  *lfac = *lmsh = *rfac = *rmsh = 0;
  const std::int64_t nu = msh->unum, nv = msh->vnum, c = nu + 1;
  if (nu < 1 || e < 1 || e > c * nv) return -1;
  const std::int32_t r = static_cast<std::int32_t>((e - 1) / c);
  const std::int32_t i = static_cast<std::int32_t>(e - r * c);
  if (i > 1) *lmsh = static_cast<std::int32_t>(r * nu + i - 1);
  if (i < c) *rmsh = static_cast<std::int32_t>(r * nu + i);
  if (!CellOf(msh, *lmsh, ldat) || !CellOf(msh, *rmsh, rdat)) return -1;
  if (*lmsh != 0) *lfac = 2 * *lmsh;
  if (*rmsh != 0) *rfac = 2 * *rmsh - 1;
  return 0;
}

int NSglbEInqVtFc(const NSglbfMshWrk* msh, std::uint32_t k, std::int32_t* facA,
                  std::int32_t* mshA, NSglbfMshDat* datA) {
  BDG_TRACE(77791, "NSglbEInqVtFc");
  const bool snap = bdg_trc.snapping();
  for (int a = 0; a < 6; ++a) facA[a] = 0;
  for (int a = 0; a < 4; ++a) {
    mshA[a] = 0;
    std::memset(&datA[a], 0, sizeof(datA[a]));
  }
  const std::int64_t nu = msh->unum, nv = msh->vnum, c = nu + 1;
  if (nu < 1 || k < 1 || k > c * (nv + 1)) return -4;
  const std::int32_t r = static_cast<std::int32_t>((k - 1) / c);
  const std::int32_t i = static_cast<std::int32_t>(k - r * c);
  const auto cell = [&](bool present, std::int64_t n) {
    return present ? static_cast<std::int32_t>(n) : 0;
  };
  mshA[0] = cell(r > 0 && i > 1, (r - 1) * nu + i - 1);
  mshA[1] = cell(r < nv && i > 1, r * nu + i - 1);
  mshA[2] = cell(r < nv && i <= nu, r * nu + i);
  mshA[3] = cell(r > 0 && i <= nu, (r - 1) * nu + i);
  for (int a = 0; a < 4; ++a) {
    if (!CellOf(msh, mshA[a], &datA[a])) return -4;
  }
  facA[0] = datA[0].lofac;
  facA[1] = datA[0].upfac;
  facA[2] = datA[1].lofac;
  facA[3] = datA[2].upfac;
  facA[4] = datA[2].lofac;
  facA[5] = datA[3].upfac;
  if (snap) {
    BdgSnpLinF("メッシュ 左下=%d 左上=%d 右上=%d 右下=%d", mshA[0], mshA[1], mshA[2], mshA[3]);
    BdgSnpLinF("フェイス 左下=%d 左中=%d 左上=%d 右上=%d 右中=%d 右下=%d", facA[0], facA[1], facA[2],
               facA[3], facA[4], facA[5]);
  }
  return 0;
}

int NSglbEGetFcPl(const double* p1, const double* p2, const double* p3, double tol,
                  double* nrm) {
  BDG_TRACE(77782, "NSglbEGetFcPl");
  const bool snap = bdg_trc.snapping();
  double a[3], b[3], c[3];
  zqvt01(3, p2, p1, a);
  zqvt01(3, p3, p2, b);
  zqvt01(3, p1, p3, c);
  zqVecCross(a, b, nrm);
  const double la = zqLen3(a), lb = zqLen3(b), lc = zqLen3(c);
  const double ln = zqLen3(nrm);
  // Collinear corners have no plane: the normal is 0 and the face counts as
  // tiny, however long its sides.
  const bool flat = !(ln > 1.0e-14 * la * lb);
  if (flat) {
    nrm[0] = nrm[1] = nrm[2] = 0.0;
  } else {
    for (int i = 0; i < 3; ++i) nrm[i] /= ln;
  }
  const int st = la < tol || lb < tol || lc < tol || flat ? 1 : 0;
  if (snap) {
    BdgSnpLinF("頂点１(%12.6f,%12.6f,%12.6f)", p1[0], p1[1], p1[2]);
    BdgSnpLinF("頂点２(%12.6f,%12.6f,%12.6f)", p2[0], p2[1], p2[2]);
    BdgSnpLinF("頂点３(%12.6f,%12.6f,%12.6f)", p3[0], p3[1], p3[2]);
    BdgSnpLinF("法線(%12.6f,%12.6f,%12.6f)", nrm[0], nrm[1], nrm[2]);
    BdgSnpVal("stat =", "%d", st);
  }
  return st;
}

int NSglbEPlyFBPt(const NTmpPly* ply, int dir, std::int32_t* pntno, std::int32_t* typ,
                  std::int32_t* id, std::int32_t* nno, std::int32_t* ntyp, std::int32_t* nid) {
  BDG_TRACE(77792, "NSglbEPlyFBPt");
  const bool snap = bdg_trc.snapping();
  if (snap) BdgSnpLinF("<<前後点抽出>> 基準点:%d 方向:%d", *pntno, dir);
  *typ = *id = *nno = *ntyp = *nid = 0;
  const auto in = [&](std::int32_t n) { return n >= 1 && n <= ply->npnt; };
  if (!in(*pntno)) return -1;
  const NTmpPnt* p = &ply->pntA[*pntno - 1];
  if (dir != 0 && p->seflg == 2) *pntno = p->seno;
  if (dir == 0 && p->seflg == 1) *pntno = p->seno;
  if (!in(*pntno)) return -1;
  p = &ply->pntA[*pntno - 1];
  *typ = p->toptyp;
  *id = p->topid;
  const std::int32_t n = dir != 0 ? *pntno + 1 : *pntno - 1;
  if (in(n)) {
    *nno = n;
    *ntyp = ply->pntA[n - 1].toptyp;
    *nid = ply->pntA[n - 1].topid;
  }
  if (snap) {
    BdgSnpLinF("<<前後点抽出>> 現在点:%d タイプ:%d ID:%d  前後点:%d タイプ:%d ID:%d", *pntno, *typ, *id,
               *nno, *ntyp, *nid);
    BdgSnpVal("stat =", "%d", 0);
  }
  return 0;
}

namespace {

// Makes room for one more record of size bytes in the list (*arr, *cap,
// cnt), growing by 1000 records in page. 0; 1 grown; -1 no memory. The
// records past the count are not cleared: every record is written whole
// when it is appended, and none is read before.
int Room(void* page, void** arr, std::int32_t* cap, std::int32_t cnt, std::int32_t size) {
  if (cnt < *cap) return 0;
  const std::int64_t ncap = static_cast<std::int64_t>(*cap) + 1000;
  if (ncap * size > INT32_MAX) return -1;
  void* n = BmAllocVsgAry(page, ncap, size);
  if (n == nullptr) return -1;
  if (*arr != nullptr) {
    if (cnt > 0) BmMove(n, *arr, cnt * size);
    BmFreeVseg(*arr);
  }
  *arr = n;
  *cap = static_cast<std::int32_t>(ncap);
  return 1;
}

}  // namespace

int NSglbETmpPyRg(void* page, int bndno, double prm, const double* uv, const double* xyz,
                  const double* nrm, std::uint8_t seflg, std::uint8_t orgflg,
                  std::uint8_t outflg, std::uint8_t dgnmrk, std::uint8_t toptyp, int seno,
                  int bptno, int bndid, int vtxid, int topid, NTmpPnt** pntP, NTmpPly* ply) {
  BDG_TRACE(77799, "NSglbETmpPyRg");
  // The values are read first: they may lie in the array that moves.
  NTmpPnt p{};
  p.bndno = bndno;
  p.prm = prm;
  std::memcpy(p.uv, uv, sizeof(p.uv));
  std::memcpy(p.xyz, xyz, sizeof(p.xyz));
  std::memcpy(p.nrm, nrm, sizeof(p.nrm));
  p.seflg = seflg;
  p.orgflg = orgflg;
  p.dgnmrk = dgnmrk;
  p.toptyp = toptyp;
  p.seno = seno;
  p.bndid = bndid;
  p.vtxid = vtxid;
  p.topid = topid;
  p.bptno = bptno;
  p.outflg = outflg;
  void* arr = ply->pntA;
  const int st = Room(page, &arr, &ply->maxpnt, ply->npnt, sizeof(NTmpPnt));
  if (bdg_trc.snapping()) BdgSnpVal("stat =", "%d", st);
  if (st < 0) return -1;
  ply->pntA = static_cast<NTmpPnt*>(arr);
  p.pntno = ply->npnt + 1;
  ply->pntA[ply->npnt] = p;
  if (pntP != nullptr) *pntP = &ply->pntA[ply->npnt];
  ++ply->npnt;
  return st;
}

int NSglbETrcFcRg(void* page, int facno, int spno, int epno, NSglbfTrcLst* lst) {
  BDG_TRACE(77800, "NSglbETrcFcRg");
  void* arr = lst->trcA;
  const int st = Room(page, &arr, &lst->maxtrc, lst->ntrc, sizeof(NTrcDat));
  if (bdg_trc.snapping()) {
    BdgSnpVal("fno", "%d", facno);
    BdgSnpVal("sno", "%d", spno);
    BdgSnpVal("eno", "%d", epno);
    BdgSnpVal("stat =", "%d", st);
  }
  if (st < 0) return -1;
  lst->trcA = static_cast<NTrcDat*>(arr);
  lst->trcA[lst->ntrc] = NTrcDat{facno, 0, spno, epno};
  ++lst->ntrc;
  return st;
}
