// Driver of the boundary-edge polyhedron: from one edge polyline and the
// source meshes of its faces to the interpolated polyhedron of type 2,
// with the argument rules, the flat check and the source meshes.
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "base/bdg.h"
#include "base/bm.h"
#include "entity/nsapi.h"
#include "kernel/base/zgeom.h"
#include "model/bdmdl_internal.h"
#include "model/nsglb.h"
#include "model/tile_cache.h"
#include "run/nskvn_run.h"

namespace {

constexpr double kTiny = 1.0e-14;

// Everything one driver call makes and releases.
struct Call {
  PlyLin* ply;
  int ofsdir;
  double ofsval;
  int cretyp, cretyp2, cretyp3, prdflg;
  double prdpos, uplval, uprval, chktol;
  double tol[2] = {0.01, 0.0002617993877991494};
  NSglbfBdMemLst lst{};
  NMdlDat* lmdl = nullptr;
  NMdlDat* rmdl = nullptr;
  bool lown = true, rown = true;  // the source models are the call's own copies
  NSglbfBdPlyLin* bas = nullptr;
  NSglbfBdPlyLin* lft = nullptr;
  NSglbfBdPlyLin* rgt = nullptr;
  NSglbfBdItpHdr* hdr = nullptr;
  int chkflg = 0, sflg = 0, cflg = 0, wctyp = 0, ldirflg = 0, rdirflg = 0, fallback = 0;
  int status = 0;  // a positive outcome kept for the end
  NMdlDat* result = nullptr;
  bool snap = false;
};

// Offset polyline of one side's model; status 10 marks the fallback.
int Smp(Call& c, const NMdlDat* mdl, int lrflg, int ofsdir, double ofsval,
        NSglbfBdPlyLin** outP) {
  const int st = NSglbBdPlySmp(&c.lst, c.ply, mdl, lrflg, ofsdir, ofsval, lrflg == 1 ? 0 : 1,
                               c.tol, outP);
  if (st == 10) c.fallback = 1;
  return st;
}

// Offset polyline of one side's model that is to be paired with the base
// polyline made from the edge polyline: when the model's boundary stations
// do not stand across the edge from the edge polyline's points (its
// boundary was made from another polyline of the edge), the line is made
// from the edge's own points instead (status 10). -1 memory.
int SmpPaired(Call& c, const NMdlDat* mdl, int lrflg, NSglbfBdPlyLin** outP) {
  int st = Smp(c, mdl, lrflg, c.ofsdir, c.ofsval, outP);
  if (st != 0 && st != 1) return st;
  const int paired = bdmdl::PairsWithEdge(c.ply, *outP, lrflg, c.tol[0]);
  if (paired < 0) return -1;
  if (paired == 0) {
    if (c.snap) BdgSnpLinF("lrflg = %d: boundary stations off the edge polyline", lrflg);
    st = Smp(c, nullptr, lrflg, c.ofsdir, c.ofsval, outP);
  }
  return st;
}

// One side only (the other made as the polyline of the missing side):
// side 1 the left model, 2 the right. 10 go on at the flat rule, 11 after
// it, or a failure.
int OneSide(Call& c, int side) {
  const bool left = side == 1;
  const NMdlDat* mdl = left ? c.lmdl : c.rmdl;
  NSglbfBdPlyLin*& own = left ? c.lft : c.rgt;
  NSglbfBdPlyLin*& other = left ? c.rgt : c.lft;
  const int cnsCase = left ? 5 : 4;
  // With the constraint case the base polyline is the edge polyline itself.
  if (c.cflg == cnsCase ? SmpPaired(c, mdl, side, &own) < 0
                        : Smp(c, mdl, side, c.ofsdir, c.ofsval, &own) < 0)
    return -6;
  if (c.cretyp2 == 1 && c.cflg != cnsCase) {
    const int opp = c.ofsdir == 1 ? 2 : 1;
    if (Smp(c, mdl, side, opp, c.ofsval, &other) < 0) return -6;
    if (Smp(c, mdl, side, 3, 0.0, &c.bas) < 0) return -6;
    if (NSglbBdPlyVct(c.ply->bndid, c.ply, side, c.tol, c.bas) != 0) return -14;
    return 10;
  }
  if (c.cflg == cnsCase) {
    if (NSglbBdPlyChg(&c.lst, c.ply, &c.bas) != 0) return -5;
    if (NSglbBdPlyDel(own, kTiny, kTiny) != 0) return -15;
    if (NSglbBdPlyCpy(&c.lst, c.bas, own) != 0) return -9;
    if (NSglbBdPlyCpy(&c.lst, own, c.bas) != 0) return -9;
    if (NSglbBdPlyVct(c.ply->bndid, c.ply, side, c.tol, c.bas) != 0) return -14;
    const int h = NSglbBdPlyHri(&c.lst, left ? 3 : 4, c.ofsdir, c.ofsval, c.tol, c.bas, own, &other);
    if (h < 0) return -8;
    if (h == 1) c.prdflg = 0;
    return 11;
  }
  if (Smp(c, mdl, side, 3, 0.0, &c.bas) < 0) return -6;
  if (NSglbBdPlyVct(c.ply->bndid, c.ply, side, c.tol, c.bas) != 0) return -14;
  const int h = NSglbBdPlyHri(&c.lst, left ? 1 : 2, c.ofsdir, c.ofsval, c.tol, c.bas, own, &other);
  if (h < 0) return -8;
  if (h == 1) c.prdflg = 0;
  return 10;
}

int Build(Call& c) {
  PlyLin* ply = c.ply;
  int errtyp = 0;
  if (NSglbBdArgChk(ply->bndid, ply->lsfid, ply->rsfid, c.ofsdir, c.ofsval, c.cretyp, c.cretyp2,
                    c.cretyp3, c.prdflg, c.prdpos, c.uplval, c.uprval, c.chktol, &errtyp) != 0) {
    if (c.snap) BdgSnpVal("errtyp", "%d", errtyp);
    return -2;
  }
  if (c.cretyp == 0 && ply->lsfid != 0 && ply->rsfid != 0)
    NSglbBdFltChk(ply, c.ofsdir, c.ofsval, c.tol, &c.chkflg);
  const int sst = bdmdl::SrcMdl(ply, c.cretyp, c.ofsdir, c.ofsval, c.chktol, true, &c.lmdl,
                                &c.rmdl, &c.lown, &c.rown);
  if (sst == -1) return -1;
  if (sst != 0 || (c.lmdl == nullptr && c.rmdl == nullptr)) return -3;
  // Source and constraint case.
  c.wctyp = c.cretyp;
  const int lc = bdmdl::CnsFlgOf(ply->lsfid), rc = bdmdl::CnsFlgOf(ply->rsfid);
  if (c.lmdl != nullptr && c.rmdl != nullptr) {
    c.sflg = 1;
    if (lc == 1 && rc == 1) c.cflg = 3, c.wctyp = 3;
    else if (lc == 1) c.cflg = 2, c.wctyp = 4;
    else if (rc == 1) c.cflg = 1, c.wctyp = 5;
  } else if (c.lmdl != nullptr) {
    c.sflg = 2;
    if (lc == 1) c.cflg = 5, c.wctyp = 6;
  } else {
    c.sflg = 3;
    if (rc == 1) c.cflg = 4, c.wctyp = 7;
  }
  if (c.snap) BdgSnpLinF("sflg:%d cflg:%d wctyp:%d", c.sflg, c.cflg, c.wctyp);
  // Plane model of an edge without offset.
  if (c.ofsdir == 3 && c.prdflg > 0 && c.wctyp < 3) {
    int st = 0;
    if (c.sflg == 2) st = Smp(c, c.lmdl, 1, 3, 0.0, &c.bas);
    else if (c.sflg == 3) st = Smp(c, c.rmdl, 2, 3, 0.0, &c.bas);
    else if (NSglbBdPlyChg(&c.lst, ply, &c.bas) != 0) return -5;
    if (st < 0) return -6;
    double h = c.uplval > 0.0 ? c.uplval : c.uprval;
    int mode = 0;
    if (c.prdflg == 1) h = c.prdpos, mode = 2;
    else if (c.prdflg == 2) h = c.prdpos, mode = 1;
    if (c.sflg == 3) mode = -mode;
    ply->rsv13 = 1;
    if (NSglbBdPlnUp(ply, c.bas, mode, h, &c.result) != 0) return -4;
    return 0;
  }
  int go = 10;
  if (c.sflg == 2 || c.sflg == 3) {
    go = OneSide(c, c.sflg == 2 ? 1 : 2);
    if (go < 0) return go;
  } else {
    if (NSglbBdPlyChg(&c.lst, ply, &c.bas) != 0) return -5;
    int st = SmpPaired(c, c.lmdl, 1, &c.lft);
    if (st < 0) return -6;
    if (st == 1) c.ldirflg = 1;
    if (NSglbBdPlyDel(c.lft, kTiny, kTiny) != 0) return -15;
    if (NSglbBdPlyCpy(&c.lst, c.bas, c.lft) != 0) return -9;
    st = SmpPaired(c, c.rmdl, 2, &c.rgt);
    if (st < 0) return -6;
    if (st == 1) c.rdirflg = 1;
    // A failed merge leaves no model: its own failure status.
    st = NSglbBdPlyMrg(&c.lst, c.lft, c.rgt);
    if (st < 0) return -7;
    if (st == 1) c.chkflg = 4;
    if (NSglbBdPlyCpy(&c.lst, c.lft, c.bas) != 0) return -9;
    if (NSglbBdPlyVct(ply->bndid, ply, 1, c.tol, c.bas) != 0) return -14;
  }
  if (go == 10 && (c.cflg == 1 || c.cflg == 2) && c.chkflg == 1) {
    c.cretyp2 = 2;
    c.chkflg = 0;
  }
  if (c.snap) {
    BdgSnpLinF("rdirflg = %d ldirflg = %d", c.rdirflg, c.ldirflg);
    BdgSnpLinF("cretyp2 = %d", c.cretyp2);
  }
  if ((c.prdflg == 3 && c.rdirflg == 1) || (c.prdflg == 4 && c.ldirflg == 1) ||
      (c.cflg == 1 && c.prdflg == 1 && c.rdirflg == 1) ||
      (c.cflg == 2 && c.prdflg == 1 && c.ldirflg == 1))
    c.prdflg = 0;
  c.bas->chkflg = static_cast<std::uint8_t>(c.chkflg);
  const int ist = NSglbBdItpCre(&c.lst, ply->bndid, c.bas, c.rgt, c.lft, c.ofsdir, c.ofsval,
                                c.wctyp, c.cretyp2, c.cretyp3, c.chktol, c.tol, &c.hdr);
  if (ist < 0) return -10;
  if (ist == 1) c.status = 1;
  if (c.hdr->nitp > 0 && c.hdr->itplinA[0].gujFlg != 0 && c.cretyp2 != 2) c.prdflg = 0;
  if (c.cretyp3 == 1 && NSglbBdItpCut(&c.lst, c.cretyp, c.hdr) != 0) return -16;
  if (c.uplval > 0.0 || c.uprval > 0.0) {
    const int pos = c.uplval > 0.0 ? 1 : 2;
    if (NSglbBdPrdUp(&c.lst, pos, pos == 1 ? c.uplval : c.uprval, c.hdr) != 0) return -11;
    ply->rsv13 = static_cast<std::uint8_t>(pos);
  }
  if (c.prdflg == 1 || (c.prdflg >= 3 && c.prdflg <= 6)) {
    int pos = 0;
    if (c.chkflg == 1 && (c.prdflg == 3 || c.prdflg == 4)) pos = c.prdflg - 2;
    else if (c.cretyp2 == 2) pos = c.cflg == 1 ? 1 : 2;
    else if (c.prdflg >= 3) pos = c.prdflg;
    else if (c.sflg == 2) pos = 1;
    else if (c.sflg == 3) pos = 2;
    else return -2;
    ply->rsv13 = static_cast<std::uint8_t>(pos);
    if (c.snap) BdgSnpLinF("pos:%d", pos);
    const int dst = NSglbBdPrdDwn(&c.lst, pos, c.prdpos, c.hdr);
    if (dst < 0) return -12;
    if (dst == 0 && c.chkflg == 1) c.chkflg = 0;
    if (c.status == 1) c.status = 0;
  }
  std::int32_t lid = ply->lsfid, rid = ply->rsfid;
  if (c.cretyp2 == 1 && c.sflg == 2) rid = lid;
  if (c.cretyp2 == 1 && c.sflg == 3) lid = rid;
  if (NSglbBdMdlChg(c.hdr, c.bas, ply->bndid, lid, rid, ply->svtxid, ply->evtxid, c.ofsdir,
                    &c.result) != 0)
    return -13;
  if ((c.sflg == 2 || c.sflg == 3) && ply->npnt > 0) {
    const double d1 = zqDist3(c.bas->first->pntA, ply->plinP[0].pntA);
    const double d2 = zqDist3(c.bas->last->pntA, ply->plinP[ply->npnt - 1].pntA);
    if (d1 > c.tol[0] && d2 > c.tol[0]) c.chkflg = 5;
    else if (d1 > c.tol[0]) c.chkflg = 6;
    else if (d2 > c.tol[0]) c.chkflg = 7;
    if (c.snap) BdgSnpLinF("dist1 = %f dist2 = %f chkflg = %d", d1, d2, c.chkflg);
  }
  return 0;
}

}  // namespace

int NSglbBdMdlCre(PlyLin* ply, int ofsdir, double ofsval, int cretyp, int cretyp2, int cretyp3,
                  int prdflg, double prdpos, double uplval, double uprval, double chktol,
                  NMdlDat** mdlP) {
  BDG_TRACE(78413, "NSglbBdMdlCre");
  *mdlP = nullptr;
  Call c{ply, ofsdir, ofsval, cretyp, cretyp2, cretyp3, prdflg, prdpos, uplval, uprval, chktol};
  c.snap = bdg_trc.snapping();
  if (c.snap) {
    BdgSnpLinF("ofsdir = %d ofsval = %f cretyp = %d cretyp2 = %d cretyp3 = %d", ofsdir, ofsval,
               cretyp, cretyp2, cretyp3);
    BdgSnpLinF("prdflg = %d prdpos = %f uplval = %f uprval = %f", prdflg, prdpos, uplval, uprval);
    BdgSnpLinF("lsfid = %d rsfid = %d svtxid = %d evtxid = %d", ply->lsfid, ply->rsfid,
               ply->svtxid, ply->evtxid);
    BdgSnpLinF("bndid = %d npnt = %d", ply->bndid, ply->npnt);
    for (std::int32_t i = 0; i < ply->npnt; ++i) {
      const PLinData& p = ply->plinP[i];
      BdgSnpLinF("(%3d)pntA = %f %f %f", i, p.pntA[0], p.pntA[1], p.pntA[2]);
      BdgSnpLinF("lnrmflg:%d rnrmflg:%d", p.lnrmflg, p.rnrmflg);
      if (ply->lsfid != 0)
        BdgSnpLinF(" lsnrmA = %f %f %f", p.lsnrmA[0], p.lsnrmA[1], p.lsnrmA[2]);
      if (ply->rsfid != 0)
        BdgSnpLinF(" rsnrmA = %f %f %f", p.rsnrmA[0], p.rsnrmA[1], p.rsnrmA[2]);
      BdgSnpLinF(" zflg:%d vecflg:%d", p.zflg, p.vecflg);
    }
  }
  int st = Build(c);
  if (c.lown) std::free(c.lmdl);
  if (c.rown) std::free(c.rmdl);
  if (c.lst.count > 0 && NSglbBdMemCtr(&c.lst, 2, 0, nullptr) != 0 && st >= 0) st = -1;
  if (st < 0) {
    std::free(c.result);
    return BdgFail(st);
  }
  *mdlP = c.result;
  if (st == 0) st = c.status;
  if (st == 0) {
    switch (c.chkflg) {
      case 1: st = 1; break;
      case 3: st = 2; break;
      case 4: st = 3; break;
      case 5: st = 4; break;
      case 6: st = 5; break;
      case 7: st = 6; break;
      default: st = c.fallback != 0 ? 10 : 0; break;
    }
  }
  if (c.snap) {
    if (c.result != nullptr) NSglbPrtMdl("##### mdlSP_OUT [NSglbBdMdlCre] #####", c.result);
    BdgSnpVal("stat = ", "%d", st);
  }
  return st;
}

int NSglbBdArgChk(std::int32_t /*bndid*/, std::int32_t lsfid, std::int32_t rsfid, int ofsdir,
                  double ofsval, int cretyp, int cretyp2, int cretyp3, int prdflg,
                  double /*prdpos*/, double uplval, double uprval, double chktol, int* errtyp) {
  BDG_TRACE(78414, "NSglbBdArgChk");
  *errtyp = 0;
  const struct {
    bool bad;
    int type;
  } rules[] = {
      {(lsfid == 0 && (rsfid == 0 || cretyp == 1)) || (rsfid == 0 && cretyp == 2), 1},
      {ofsdir < 1 || ofsdir > 3, 2},
      {(ofsdir == 1 || ofsdir == 2) && ofsval < 0.0, 3},
      {cretyp < 0 || cretyp > 2, 4},
      {cretyp2 != 0 && cretyp2 != 1, 5},
      {cretyp3 != 0 && cretyp3 != 1, 15},
      {prdflg < 0 || prdflg > 6, 6},
      {uplval > 0.0 && uprval > 0.0, 7},
      {!(chktol > 0.0), 8},
      {cretyp == 0 && lsfid != 0 && rsfid != 0 && cretyp2 == 1, 9},
      {cretyp2 == 1 && prdflg == 1, 11},
      {cretyp2 == 1 && uplval > 0.0, 12},
      {cretyp2 == 1 && uprval > 0.0, 13},
      {ofsdir == 3 && !bdmdl::HasCnsFlg() && !(uplval > 0.0) && !(uprval > 0.0) && prdflg == 0,
       14},
  };
  for (const auto& r : rules) {
    if (r.bad) {
      *errtyp = r.type;
      return BdgFail(-2);
    }
  }
  return 0;
}

int NSglbBdFltChk(const PlyLin* ply, int ofsdir, double ofsval, const double* tol, int* chkflg) {
  BDG_TRACE(78422, "NSglbBdFltChk");
  *chkflg = 0;
  if (ply->lsfid == 0 || ply->rsfid == 0) return 1;
  const bool snap = bdg_trc.snapping();
  if (snap) BdgSnpLinF("境界線ID = %d", ply->bndid);
  for (std::int32_t i = 0; i < ply->npnt; ++i) {
    const PLinData& p = ply->plinP[i];
    if (p.lnrmflg == 2 || p.rnrmflg == 2) {
      *chkflg = 3;
      if (snap) BdgSnpLinF("縮退点 = %f %f %f", p.pntA[0], p.pntA[1], p.pntA[2]);
      return 0;
    }
  }
  const double sg = ofsdir == 1 ? 1.0 : -1.0;
  int flat = 0;
  for (std::int32_t i = 0; i < ply->npnt; ++i) {
    const PLinData& p = ply->plinP[i];
    double a[3], b[3];
    bdmdl::AddS(p.pntA, sg * ofsval, p.lsnrmA, a);
    bdmdl::AddS(p.pntA, sg * ofsval, p.rsnrmA, b);
    const double d = zqDist3(a, b);
    if (snap) BdgSnpLinF("フラット距離 = %f", d);
    if (d < tol[0]) ++flat;
  }
  *chkflg = flat == ply->npnt && flat > 0 ? 1 : (flat > 0 ? 2 : 0);
  return 0;
}

// The source models of the edge's faces. With shared, a mesh parked in
// form 1 is the tile cache's read-only copy (*lownP/*rownP false: the
// caller must not free it) instead of a fresh copy per edge.
int bdmdl::SrcMdl(const PlyLin* ply, int cretyp, int ofsdir, double ofsval, double chktol,
                  bool shared, NMdlDat** lmdlP, NMdlDat** rmdlP, bool* lownP, bool* rownP) {
  BDG_TRACE(78403, "NSglbBdSrcMdl");
  *lmdlP = nullptr;
  *rmdlP = nullptr;
  *lownP = *rownP = true;
  if (cretyp < 0 || cretyp > 2) return BdgFail(-2);
  const NSkvnfCalCnd* cal = NSkvnxPrmSet.calCndSP;
  const double esc = bdmdl::Run().escVal;
  const int dir = ofsdir == 2 ? 2 : 1;
  const struct {
    bool want;
    std::int32_t srfid;
    NMdlDat** out;
    bool* own;
    int buildFail, moveFail;
  } sides[2] = {{(cretyp == 0 || cretyp == 1) && ply->lsfid != 0, ply->lsfid, lmdlP, lownP, -3, -5},
                {(cretyp == 0 || cretyp == 2) && ply->rsfid != 0, ply->rsfid, rmdlP, rownP, -4, -6}};
  int st = 0;
  for (const auto& s : sides) {
    if (!s.want) continue;
    NMdlDat* mdl = nullptr;
    bool own = true;
    const NMdlDat* kept = nullptr;
    if (shared && NSglbTcMsh1(s.srfid, &kept) == 0 && kept != nullptr) {
      mdl = const_cast<NMdlDat*>(kept);
      own = false;
    } else if (NSapiGetMsh1(s.srfid, &mdl) != 0 || mdl == nullptr) {
      std::free(mdl);
      mdl = nullptr;
      void* page = BmAllocVpage(bdg_trc.id(), 40960);
      if (page == nullptr) {
        st = -1;
        break;
      }
      // The modelling record: every field set, the parameter tolerances and
      // division limits from the run's record when it has one.
      NSglbMdlTol mt;
      std::memset(&mt, 0, sizeof(mt));
      if (cal != nullptr && cal->mdlTolSP != nullptr) mt = *cal->mdlTolSP;
      mt.tolA[0] = 0.01;
      mt.tolA[1] = 0.015 * kZPi / 180.0;
      mt.segtol = 0.01;
      mt.chktol = chktol;
      mt.dia = 2.0 * std::fabs(ofsval);
      int num = 0;
      std::int32_t src = 0;
      const int mst = NSglbNMdlSrf(page, s.srfid, &mt, dir, 0, &mdl, &num, &src);
      BmFreeVpage(page);
      if (mst < 0 || mst == 11 || mdl == nullptr) {
        std::free(mdl);
        st = s.buildFail;
        break;
      }
      if (esc > 0.01 && bdmdl::CnsFlgOf(s.srfid) == 1) {
        NMdlDat* moved = nullptr;
        if (NSglbOfsMsh(mdl, dir == 2 ? -esc : esc, &moved) != 0 || moved == nullptr) {
          if (own) std::free(mdl);
          st = s.moveFail;
          break;
        }
        if (own) std::free(mdl);
        mdl = moved;
        own = true;
      }
    }
    *s.out = mdl;
    *s.own = own;
  }
  if (st != 0) {
    if (*lownP) std::free(*lmdlP);
    if (*rownP) std::free(*rmdlP);
    *lmdlP = *rmdlP = nullptr;
    *lownP = *rownP = true;
    return BdgFail(st);
  }
  return 0;
}

int NSglbBdSrcMdl(const PlyLin* ply, int cretyp, int ofsdir, double ofsval, double chktol,
                  NMdlDat** lmdlP, NMdlDat** rmdlP) {
  bool lown = true, rown = true;
  return bdmdl::SrcMdl(ply, cretyp, ofsdir, ofsval, chktol, false, lmdlP, rmdlP, &lown, &rown);
}
