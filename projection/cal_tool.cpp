// The calculation tool of the run: the tool shape of the TOOL section with
// THICK added, and the holder parts stacked above it, in a machining-shape
// and an interference-shape cut-tool set.
#include <cmath>
#include <cstdint>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "base/bm.h"
#include "entity/nsatr.h"
#include "projection/holder_internal.h"
#include "projection/nsprj.h"
#include "projection/tool_internal.h"
#include "run/nskvn_run.h"

namespace {

constexpr double kDegRad = 0.017453292519943295;

template <class T>
T* NewZero(std::int64_t count = 1) {
  const std::int64_t size = count * static_cast<std::int64_t>(sizeof(T));
  if (size <= 0 || size > INT32_MAX) return nullptr;
  return static_cast<T*>(BmCAllocAry(BDG_ID_NSprjSetCalTl, size, 1));
}

// The count and array slots of holder list k (TOOLUP, HOLDER, ATTACHMENT,
// KUIRU) of a set.
void ListSlots(NSprjfCtTlSet* set, int k, std::int32_t** numP, NSprjfHldPrt*** arrP) {
  switch (k) {
    case 0: *numP = &set->numTlup; *arrP = &set->tlupSP; break;
    case 1: *numP = &set->numHld; *arrP = &set->hldSP; break;
    case 2: *numP = &set->numAtc; *arrP = &set->atcSP; break;
    default: *numP = &set->numKui; *arrP = &set->kuiSP; break;
  }
}

// The tool shape of tool record t with stock th. false for an unknown type.
bool FillTool(const NSatrTool& t, double th, NSprjfCalTool* c) {
  c->r1 = t.diamet / 2.0 + th;
  c->r1r1 = c->r1 * c->r1;
  auto flank = [c](double angDeg) {
    c->ang = angDeg * kDegRad;
    c->csa = std::cos(c->ang);
    c->sna = std::sin(c->ang);
  };
  switch (t.tltyp) {
    case NSPRJ_BALL:
    case NSPRJ_FLAT:
      break;
    case NSPRJ_TPBALL:
      c->r = th + t.toprad;
      c->rr = c->r * c->r;
      flank(t.angle);
      c->r3 = c->r * c->csa;
      c->r3r3 = c->r3 * c->r3;
      c->l2 = c->csa * (c->r1 - c->r3) / c->sna;
      c->l1 = c->l2 + c->r - c->r * c->sna;
      break;
    case NSPRJ_RADIUS:
      c->r = th + t.toprad;
      c->rr = c->r * c->r;
      break;
    case NSPRJ_TPRADIUS:
      c->r2 = t.topdia / 2.0;
      c->r2r2 = c->r2 * c->r2;
      c->r = th + t.toprad;
      c->rr = c->r * c->r;
      flank(t.angle);
      c->r3 = c->r * c->csa + c->r2;
      c->r3r3 = c->r3 * c->r3;
      c->l2 = c->csa * (c->r1 - c->r3) / c->sna;
      c->l1 = c->l2 + c->r - c->r * c->sna;
      break;
    case NSPRJ_DRILL:
      c->r2 = 0.0;
      flank(t.angle / 2.0);
      c->l2 = c->r1 * c->csa / c->sna;
      break;
    case NSPRJ_TPFLAT:
      c->r2 = t.topdia / 2.0;
      c->r2r2 = c->r2 * c->r2;
      c->r3 = c->r2;
      c->r3r3 = c->r2r2;
      flank(t.angle);
      c->l2 = (c->r1 - c->r3) * c->csa / c->sna;
      c->l1 = c->l2;
      break;
    default:
      return false;
  }
  return true;
}

void Axis(const double* j, double* dst, double* csa, double* sna) {
  for (int k = 0; k < 3; ++k) dst[k] = j[k];
  *csa = j[2];
  *sna = std::sqrt(j[0] * j[0] + j[1] * j[1]);
}

// One cut-tool set. itf: the interference shape (a prism is 2 THICK taller).
int BuildSet(const NSprmfTool& ts, double th, bool itf, NSprjfCtTlSet** setP) {
  if (*setP == nullptr) {
    *setP = NewZero<NSprjfCtTlSet>();
    if (*setP == nullptr) return -2;
  }
  NSprjfCtTlSet* set = *setP;
  if (set->calToolSP == nullptr) {
    set->calToolSP = NewZero<NSprjfCalTool>();
    if (set->calToolSP == nullptr) return -2;
  }
  set->tltyp = 0;
  // A set made by an earlier set-up gives its old parts back first.
  for (int k = 0; k < 4; ++k) {
    std::int32_t* num;
    NSprjfHldPrt** arr;
    ListSlots(set, k, &num, &arr);
    if (*arr != nullptr) {
      for (std::int32_t i = 0; i < *num; ++i) {
        if ((*arr)[i].geoSP != nullptr) (void)BmFreeArea((*arr)[i].geoSP);
      }
      (void)BmFreeArea(*arr);
    }
    *num = 0;
    *arr = nullptr;
  }
  *set->calToolSP = NSprjfCalTool{};
  if (!FillTool(*ts.toolSP, th, set->calToolSP)) return -3;
  set->tltyp = ts.toolSP->tltyp;
  if (!(set->calToolSP->r1 > 0.0)) return -4;

  double p[3] = {0.0, 0.0, 0.0};
  for (int k = 0; k < 4; ++k) {
    const std::int32_t n = ts.hldLstA[k].num;
    if (n <= 0) continue;
    std::int32_t* num;
    NSprjfHldPrt** arr;
    ListSlots(set, k, &num, &arr);
    NSprjfHldPrt* prt = NewZero<NSprjfHldPrt>(n);
    if (prt == nullptr) return -1;
    *num = n;
    *arr = prt;
    for (std::int32_t i = 0; i < n; ++i) {
      const NSatrHld& h = ts.hldLstA[k].hldSP[i];
      for (int c = 0; c < 3; ++c) p[c] += h.bpos[c];
      double height = 0.0;
      if (h.hdgeom == NSPRJ_CYLINDER || h.hdgeom == NSPRJ_CONE) {
        auto* g = NewZero<NSprjfHldRnd>();
        if (g == nullptr) return -1;
        Axis(h.zvec, g->j, &g->csa, &g->sna);
        g->l = h.zlng;
        g->r1 = h.xlng / 2.0 + th;
        g->r1r1 = g->r1 * g->r1;
        g->r2 = h.ylng / 2.0 + th;
        g->r2r2 = g->r2 * g->r2;
        const double s = std::sqrt(g->l * g->l + (g->r2 - g->r1) * (g->r2 - g->r1));
        if (s > 0.0) {  // a flat disc of one radius has no slant
          g->tcsa = g->l / s;
          g->tsna = (g->r2 - g->r1) / s;
        }
        prt[i].geoSP = g;
        height = g->l;
      } else if (h.hdgeom == NSPRJ_CUBE) {
        auto* g = NewZero<NSprjfHldCub>();
        if (g == nullptr) return -1;
        Axis(h.zvec, g->j, &g->csa, &g->sna);
        for (int c = 0; c < 3; ++c) {
          g->vx[c] = h.xvec[c];
          g->vy[c] = h.yvec[c];
          g->vz[c] = h.zvec[c];
        }
        g->lx = h.xlng + 2.0 * th;
        g->ly = h.ylng + 2.0 * th;
        g->lz = itf ? h.zlng + 2.0 * th : h.zlng;
        prt[i].geoSP = g;
        height = g->lz;
      } else {
        return -2;
      }
      prt[i].kind = h.hdgeom;
      for (int c = 0; c < 3; ++c) prt[i].vecA[c] = p[c];
      for (int c = 0; c < 3; ++c) p[c] += height * h.zvec[c];
    }
  }
  return 0;
}

}  // namespace

int NSprjSetCalTl(NSkvnfCalCnd* calSP) {
  BDG_TRACE(BDG_ID_NSprjSetCalTl, "NSprjSetCalTl");
  if (calSP == nullptr || calSP->toolSetSP == nullptr || calSP->toolSetSP->toolSP == nullptr) {
    return -1;
  }
  const double th = calSP->thick;
  int st = BuildSet(*calSP->toolSetSP, th, false, &calSP->ctTlSetSP);
  if (st != 0) return st;
  return BuildSet(*calSP->toolSetSP, th, true, &calSP->itfTlSetSP);
}
