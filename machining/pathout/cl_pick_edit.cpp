// CL editing of one area for the LD ordering: level sort, order of the CL
// (relation tree for GUIDE areas, groups otherwise), closed CL entered next
// to where the CL before them ended, direction vectors and ends of every
// element path, and the KVN pick feeds between the CL.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "base/bm.h"
#include "common/nscmn.h"
#include "machining/offset/nskvn_ofs.h"
#include "machining/pathout/clo_common_internal.h"
#include "machining/pathout/nskvn_out.h"
#include "machining/pathout/nskvn_out_internal.h"
#include "run/nskvn_run.h"
#include "store/nsplb.h"

namespace {

constexpr const char* kPic = "NSkvnEdtCLPic";

// Unit vector of v, left 0 for a zero vector.
void kvnSSVUnit(double* v) {
  const double l = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  for (int k = 0; k < 3; ++k) v[k] = l > 0.0 ? v[k] / l : 0.0;
}

bool kvnSSVSmall(const double* v) {
  return std::fabs(v[0]) < 1.0e-5 && std::fabs(v[1]) < 1.0e-5 && std::fabs(v[2]) < 1.0e-5;
}

void kvnSSVSub(const double* a, const double* b, double* v) {
  for (int k = 0; k < 3; ++k) v[k] = b[k] - a[k];
}

// Puts every element path of hdr back into the store (first failure -9).
int kvnECPPut(const int* iofA, NSplbfPthPts* hdr) {
  int i = 0;
  for (NSplbfEltPPts* e = hdr->eltPPtsSP; e != nullptr && i < hdr->numEltPPts; e = e->nextSP, ++i) {
    if (e->pntsSP == nullptr) continue;
    if (NSplbIofPlPtA(iofA[1], iofA[2], 7, e) != 0) {
      std::printf("\n[%s] ERROR(%d): in NSplbIofPlPtA()\n", kPic, -9);
      return -9;
    }
  }
  return 0;
}

// MEN pick feeds become LINE (11) or SMOOTH (12) with the pick-feed
// record's distance (1000 without one), at most the offset radius.
void kvnECPMen(NSkvnfSlvPrm* slv) {
  const NSprmfAprRet* ar = NSkvnxPrmSet.aprRetSP;
  const NSprmfPicFed* pf = ar != nullptr ? ar->picfedSP : nullptr;
  double v = pf != nullptr && pf->distsel == 1 ? pf->pkdist : 1000.0;
  if (v > slv->offRad) v = slv->offRad;
  slv->picKnd = static_cast<std::uint8_t>(slv->picKnd - 10);
  slv->picVal1 = v;
}

// Makes every closed CL after the first start at its point nearest to the
// end of the CL before it. 0; -5 nearest point; -6 restart.
int kvnECPStarts(NSplbfPthPts* hdr, double dist) {
  NSplbfEltPPts* prev = hdr->eltPPtsSP;
  int i = 1;
  for (NSplbfEltPPts* e = prev != nullptr ? prev->nextSP : nullptr; e != nullptr && i < hdr->numEltPPts;
       prev = e, e = e->nextSP, ++i) {
    if (e->opnflg == 0 || e->pntsSP == nullptr || prev->pntsSP == nullptr || prev->numPnt < 1) continue;
    const double* from = prev->pntsSP[prev->numPnt - 1].cpntA;
    double N[3], prm = 0.0, mind = 0.0;
    int seg = -1, same = 0;
    if (NSkvnGetNerPt(from, 3, nullptr, e->pntsSP, nullptr, e->numPnt, N, &seg, &prm, 0.0, &same, &mind) < 0) {
      std::printf("\n[%s] ERROR(%d): in NSkvnGetNerPt()\n", kPic, -5);
      return -5;
    }
    if (seg < 0) continue;
    if (same == 2 && seg != e->numPnt - 1) seg += 1;
    if (NSkvnSrtCLPnt(e, N, seg, dist) < 0) {
      std::printf("\n[%s] ERROR(%d): in NSkvnSrtCLPnt()\n", kPic, -6);
      return -6;
    }
  }
  return 0;
}

}  // namespace

void kvnEndVecs(const NSplbfPlyLPnt* p, int n, double* sv, double* ev) {
  for (int k = 0; k < 3; ++k) sv[k] = ev[k] = 0.0;
  if (n >= 2) {
    kvnSSVSub(p[0].cpntA, p[1].cpntA, sv);
    for (int k = 2; k < n && kvnSSVSmall(sv); ++k) kvnSSVSub(p[0].cpntA, p[k].cpntA, sv);
    kvnSSVSub(p[n - 2].cpntA, p[n - 1].cpntA, ev);
    for (int k = n - 3; k >= 1 && kvnSSVSmall(ev); --k) kvnSSVSub(p[k].cpntA, p[n - 1].cpntA, ev);
  }
  // Tool centres that all coincide give no direction: the vector stays 0.
  if (kvnSSVSmall(sv)) sv[0] = sv[1] = sv[2] = 0.0;
  if (kvnSSVSmall(ev)) ev[0] = ev[1] = ev[2] = 0.0;
  kvnSSVUnit(sv);
  kvnSSVUnit(ev);
}

int kvnSetseVec(NSplbfPthPts* hdr) {
  BDG_TRACE(BDG_ID_kvnSetseVec, "kvnSetseVec");
  if (hdr == nullptr) return -1;
  for (NSplbfEltPPts* e = hdr->eltPPtsSP; e != nullptr; e = e->nextSP) {
    const int n = e->numPnt;
    if (e->pntsSP == nullptr || n < 1) continue;
    const NSplbfPlyLPnt* p = e->pntsSP;
    double sv[3], ev[3];
    kvnEndVecs(p, n, sv, ev);
    std::memcpy(e->stVctA, sv, sizeof sv);
    std::memcpy(e->edVctA, ev, sizeof ev);
    std::memcpy(e->stPntA, p[0].cpntA, sizeof e->stPntA);
    std::memcpy(e->edPntA, p[n - 1].cpntA, sizeof e->edPntA);
  }
  return 0;
}

int NSkvnEdtCLPic(const int* iofA, NSplbfPthPts* hdr, NSkvnfCLInfHed* clInf) {
  BDG_TRACE(BDG_ID_NSkvnEdtCLPic, kPic);
  if (iofA == nullptr || (iofA[0] != 0 && iofA[0] != 1) || hdr == nullptr || clInf == nullptr) {
    std::printf("\n[%s] ERROR(%d): Input Parameter\n", kPic, 0);
    return -1;
  }
  const int n = hdr->numEltPPts;
  auto* work = static_cast<int*>(BmCAllocAry(BDG_ID_NSkvnEdtCLPic, n > 0 ? n : 1, sizeof(int)));
  if (work == nullptr) {
    std::printf("\n[%s] ERROR(%d): Memory Alloc\n", kPic, -2);
    return BdgFail(-2);
  }
  int st = 0;
  if (iofA[0] == 1) {
    int i = 0;
    for (NSplbfEltPPts* e = hdr->eltPPtsSP; e != nullptr && i < n && st == 0; e = e->nextSP, ++i) {
      if (e->numPnt > 0 && e->pntsSP == nullptr && NSplbIofPlGtA(e) != 0) {
        std::printf("\n[%s] ERROR(%d): in NSplbIofPlGtA()\n", kPic, -8);
        st = -8;
      }
    }
  }
  NSkvnfCalCnd* cal = NSkvnxPrmSet.calCndSP;
  NSkvnfSlvPrm* slv = NSkvnxPrmSet.slvPrmSP;
  if (st == 0) {
    if (NSkvnxPrmSet.runStsSP != nullptr) {
      NSkvnxPrmSet.runStsSP->eltNum = 0;
      NSkvnxPrmSet.runStsSP->pntNum = 0;
    }
    if (cal != nullptr && cal->toolSetSP != nullptr) {
      cal->toolSetSP->vecA[0] = cal->toolSetSP->vecA[1] = 0.0;
      cal->toolSetSP->vecA[2] = 1.0;
      cal->toolSetSP->vecKnd = 5;
    }
    if (NSkvnSrtOfLvl(hdr, clInf) != 0) {
      std::printf("\n[%s] ERROR(%d): in NSkvnSrtOfLvl()\n", kPic, -7);
      st = -7;
    }
  }
  if (st == 0) {
    const bool guide = slv != nullptr && slv->areTyp == 4;
    const int ost = guide ? NSkvnEdtSeqGd(hdr, clInf) : NSkvnEdtSeq(hdr, clInf, work);
    if (ost != 0) {
      std::printf("\n");
      std::printf("----------------------------------------------------\n");
      std::printf("[%s] CL Edit ERROR -> CL ARRANGE/PICKORDER Stop\n", kPic);
      std::printf("----------------------------------------------------\n");
      st = 1;
    }
  }
  if (st == 0) st = kvnECPStarts(hdr, cal != nullptr ? cal->dist : 0.01);
  if (st == 0) {
    NScmnBatPrg("CHECK POLY", 0, 0, 0);
    if (kvnSetseVec(hdr) != 0) {
      std::printf("\n[%s] ERROR(%d): in kvnSetseVec()\n", kPic, -3);
      st = -3;
    }
  }
  if (st == 0 && slv != nullptr && slv->picKnd > 10) kvnECPMen(slv);
  if (st == 0 && slv != nullptr && slv->picKnd != 0) {
    const int zero[3] = {0, 0, 0};
    const NSprmfPicFed* pf = NSkvnxPrmSet.aprRetSP != nullptr ? NSkvnxPrmSet.aprRetSP->picfedSP : nullptr;
    if (NSkvnKvnPic(zero, 1, pf, NSkvnxPrmSet.tarShpSP, cal, work, hdr) < 0) {
      std::printf("\n[%s] ERROR(%d): in NSkvnKvnPic()\n", kPic, -4);
      st = -4;
    } else {
      NScmnBatPrg("CRE PICKFEED", 0, 0, 0);
    }
  }
  if (st == 0 && hdr->eltPPtsSP != nullptr) {
    const NSplbfEltPPts* first = hdr->eltPPtsSP;
    const NSplbfEltPPts* last = first;
    while (last->nextSP != nullptr) last = last->nextSP;
    if (first->pntsSP != nullptr && first->numPnt > 0) std::memcpy(hdr->stPntA, first->pntsSP[0].cpntA, sizeof hdr->stPntA);
    if (last->pntsSP != nullptr && last->numPnt > 0) {
      std::memcpy(hdr->edPntA, last->pntsSP[last->numPnt - 1].cpntA, sizeof hdr->edPntA);
    }
  }
  BmFreeArea(work);
  if (iofA[0] == 1) {
    const int pst = kvnECPPut(iofA, hdr);
    if (pst != 0 && st == 0) st = pst;
  }
  return st;
}
