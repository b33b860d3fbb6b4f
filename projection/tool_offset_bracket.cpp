// The bracket of the move checks: an offset copy of the run's cut-tool set
// takes its place, and the tool path is shifted in z by the path offset,
// until the release puts both back.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "base/bm.h"
#include "projection/holder_internal.h"
#include "projection/nsprj.h"
#include "projection/prj_internal.h"
#include "projection/tool_internal.h"
#include "run/nskvn_run.h"
#include "store/nsplb.h"

namespace {

// The four part lists of a set, as count and array slots.
struct ListRef {
  std::int32_t* num;
  NSprjfHldPrt** arr;
};
void Lists(NSprjfCtTlSet* s, ListRef out[4]) {
  out[0] = {&s->numTlup, &s->tlupSP};
  out[1] = {&s->numHld, &s->hldSP};
  out[2] = {&s->numAtc, &s->atcSP};
  out[3] = {&s->numKui, &s->kuiSP};
}

}  // namespace

void NSprjFreeTlSet(NSprjfCtTlSet* s) {
  if (s == nullptr) return;
  ListRef l[4];
  Lists(s, l);
  for (const ListRef& r : l) {
    if (*r.arr == nullptr) continue;
    for (std::int32_t i = 0; i < *r.num; ++i) {
      if ((*r.arr)[i].geoSP != nullptr) (void)BmFreeArea((*r.arr)[i].geoSP);
    }
    (void)BmFreeArea(*r.arr);
  }
  if (s->calToolSP != nullptr) (void)BmFreeArea(s->calToolSP);
  (void)BmFreeArea(s);
}

namespace {

void* Copy(const void* src, std::size_t size) {
  void* p = BmCAllocAry(BDG_ID_NSprjACCpyCalTl, size, 1);
  if (p != nullptr) std::memcpy(p, src, size);
  return p;
}

// Shifts the tool-centre z of the first `limit` element paths (all when
// limit is negative), their boxes and end points by ofs; *doneP: how many
// were shifted. 0, -1, -2 or -3 with the line printed.
int ShiftElements(const int* iofA, double ofs, NSplbfPthPts* pth, int limit, int* doneP) {
  *doneP = 0;
  NSplbfEltPPts* e = pth->eltPPtsSP;
  const int n = (limit < 0) ? pth->numEltPPts : limit;
  for (int i = 0; i < n; ++i) {
    if (e == nullptr) {
      std::printf("Error epathSP is NULL  no.%d\n", i);
      return -1;
    }
    const bool fetched = e->numPnt > 0 && e->pntsSP == nullptr;
    if (fetched) {
      const int st = NSplbIofPlGtA(e);
      if (st < 0) {
        std::printf("Error  NSplbIofPlGtA(%d)\n", st);
        return -2;
      }
    }
    for (std::int32_t k = 0; k < e->numPnt; ++k) e->pntsSP[k].cpntA[2] += ofs;
    e->boxAA[2][0] += ofs;
    e->boxAA[2][1] += ofs;
    e->stPntA[2] += ofs;
    e->edPntA[2] += ofs;
    ++*doneP;
    if (fetched && iofA != nullptr && iofA[0] == 1) {
      const int st = NSplbIofPlPtA(iofA[1], iofA[2], 7, e);
      if (st != 0) {
        std::printf("Error  NSplbIofPlPtA(%d)\n", st);
        return -3;
      }
    }
    e = e->nextSP;
  }
  return 0;
}

}  // namespace

int NSprjACCpyCalTl(const NSprjfCtTlSet* org, NSprjfCtTlSet** newTl) {
  BDG_TRACE(BDG_ID_NSprjACCpyCalTl, "NSprjACCpyCalTl");
  if (org == nullptr || org->calToolSP == nullptr || newTl == nullptr) {
    std::printf("Arg Error\n");
    return -1;
  }
  auto* s = static_cast<NSprjfCtTlSet*>(Copy(org, sizeof *org));
  bool ok = s != nullptr;
  if (ok) {
    s->calToolSP = nullptr;
    s->tlupSP = s->hldSP = s->atcSP = s->kuiSP = nullptr;
    s->calToolSP = static_cast<NSprjfCalTool*>(Copy(org->calToolSP, sizeof(NSprjfCalTool)));
    ok = s->calToolSP != nullptr;
  }
  if (ok) {
    ListRef from[4], to[4];
    Lists(const_cast<NSprjfCtTlSet*>(org), from);
    Lists(s, to);
    for (int k = 0; k < 4 && ok; ++k) {
      const std::int32_t n = *from[k].num;
      if (n <= 0) continue;
      *to[k].num = 0;  // only what was copied is owned
      auto* arr = static_cast<NSprjfHldPrt*>(
          BmCAllocAry(BDG_ID_NSprjACCpyCalTl, n, sizeof(NSprjfHldPrt)));
      if (arr == nullptr) {
        ok = false;
        break;
      }
      *to[k].arr = arr;
      *to[k].num = n;
      for (std::int32_t i = 0; i < n; ++i) {
        arr[i] = (*from[k].arr)[i];
        arr[i].geoSP = nullptr;
        const std::size_t size =
            arr[i].kind == NSPRJ_CUBE ? sizeof(NSprjfHldCub) : sizeof(NSprjfHldRnd);
        if ((*from[k].arr)[i].geoSP == nullptr) continue;
        arr[i].geoSP = Copy((*from[k].arr)[i].geoSP, size);
        if (arr[i].geoSP == nullptr) {
          ok = false;
          break;
        }
      }
    }
  }
  if (!ok) {
    std::printf("Memory Alloc Error\n");
    NSprjFreeTlSet(s);
    return -2;
  }
  *newTl = s;
  return 0;
}

int NSprjACPthOfs(const int* iofA, double ofsval, NSplbfPthPts* pthpntSP) {
  BDG_TRACE(BDG_ID_NSprjACPthOfs, "NSprjACPthOfs");
  if (pthpntSP == nullptr) {
    std::printf("Error pthpntSP is NULL\n");
    return -1;
  }
  if (!(std::fabs(ofsval) > 0.0)) return 0;
  int done = 0;
  const int st = ShiftElements(iofA, ofsval, pthpntSP, -1, &done);
  if (st != 0) {
    // Put back what was shifted, so that a failure leaves the path as given.
    int undone = 0;
    (void)ShiftElements(iofA, -ofsval, pthpntSP, done, &undone);
    return st;
  }
  pthpntSP->boxAA[2][0] += ofsval;
  pthpntSP->boxAA[2][1] += ofsval;
  pthpntSP->stPntA[2] += ofsval;
  pthpntSP->edPntA[2] += ofsval;
  return 0;
}

int NSprjACSetApPmt(const int* iofA, int srflg, const double* tlofsA, int cutonly,
                    NSprjfApPmt* pmtSP, NSkvnfCalCnd* calSP, NSplbfPthPts* pthpntSP) {
  BDG_TRACE(BDG_ID_NSprjACSetApPmt, "NSprjACSetApPmt");
  if (pmtSP == nullptr || calSP == nullptr || pthpntSP == nullptr) return -1;
  if (srflg == 1) {
    if (tlofsA == nullptr) return -1;
    pmtSP->pathofsflg = 0;
    pmtSP->pathofsval = 0.0;
    pmtSP->orgtlsSP = nullptr;
    pmtSP->tmptlsSP = nullptr;
    NSprjfCtTlSet* org = calSP->ctTlSetSP;
    NSprjfCtTlSet* tmp = nullptr;
    if (NSprjACCpyCalTl(org, &tmp) != 0) return -10;
    calSP->ctTlSetSP = tmp;
    double ofs = 0.0;
    // On a failure the run's set goes back and the copy is freed, so the
    // caller, which does not release after a failed setting, loses nothing.
    if (NSprjACSetCalOf(tlofsA, cutonly, calSP, &ofs) != 0) {
      calSP->ctTlSetSP = org;
      NSprjFreeTlSet(tmp);
      return -11;
    }
    if (std::fabs(ofs) > 0.0) pmtSP->pathofsflg = 1;
    pmtSP->pathofsval = ofs;
    pmtSP->orgtlsSP = org;
    pmtSP->tmptlsSP = tmp;
    if (pmtSP->pathofsflg == 1 && NSprjACPthOfs(iofA, -ofs, pthpntSP) != 0) {
      calSP->ctTlSetSP = org;
      NSprjFreeTlSet(tmp);
      pmtSP->orgtlsSP = pmtSP->tmptlsSP = nullptr;
      pmtSP->pathofsflg = 0;
      return -12;
    }
    return 0;
  }
  if (srflg == 0) {
    if (pmtSP->orgtlsSP == nullptr) return -1;
    calSP->ctTlSetSP = pmtSP->orgtlsSP;
    NSprjFreeTlSet(pmtSP->tmptlsSP);
    pmtSP->orgtlsSP = nullptr;
    pmtSP->tmptlsSP = nullptr;
    if (pmtSP->pathofsflg == 1 && NSprjACPthOfs(iofA, pmtSP->pathofsval, pthpntSP) != 0) {
      return -12;
    }
    return 0;
  }
  return -1;
}
