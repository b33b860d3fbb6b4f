// Spike correction: a kept point where the outline turns back by more than
// 150 degrees is moved onto the straight bridge between its kept neighbours,
// or dropped, when the outline around it hugs that bridge.
#include <cmath>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "base/bm.h"
#include "kernel/base/zgeom.h"
#include "machining/offset/nskvn_ofs.h"
#include "machining/offsetedit/nskvn_oae.h"
#include "machining/offsetedit/nskvn_oae_internal.h"
#include "machining/offsetedit/smoothing_internal.h"
#include "run/nskvn_run.h"

namespace {

// The unit vector from a to b; left as is when shorter than 1e-7.
void Direction(const double* a, const double* b, double* u) {
  double l2 = 0.0;
  for (int k = 0; k < 3; ++k) {
    u[k] = b[k] - a[k];
    l2 += u[k] * u[k];
  }
  if (l2 > 1e-14) {
    const double l = std::sqrt(l2);
    for (int k = 0; k < 3; ++k) u[k] /= l;
  }
}

// The first valid point from p on, along the edit chain in one direction,
// going on once at the other end.
NSkvnfArePnt* ValidFrom(NSkvnfShpAr* shp, NSkvnfArePnt* p, bool back) {
  bool wrapped = false;
  while (true) {
    if (p == nullptr) {
      if (wrapped) return nullptr;
      wrapped = true;
      p = back ? shp->pntLstSP : shp->pntFstSP;
      if (p == nullptr) return nullptr;
    }
    if (p->pF == 1) return p;
    p = back ? p->prvSP : p->nxvSP;
  }
}

int Edt07Body(NSkvnfArea* area, NSkvnfShpAr* shp, NSkvnfShpAr* tmp, NSkvnfArePnt* a,
              NSkvnfArePnt* b, NSkvnfArePnt* c, bool snap) {
  const double p = NSkvnxScnPth, R = NSkvnxOffRad, tol = oae::CaseTol();
  const NSkvnfArePnt* t = ValidFrom(shp, b->prvSP, true);
  if (t == nullptr || zqDist2(3, t->ofp, a->ofp) > p * p / 4.0) {
    if (snap && t != nullptr) BdgSnpLinF("\tApt:pid=%d: %f [%f]", t->pid,
                                         std::sqrt(zqDist2(3, t->ofp, a->ofp)), p / 2.0);
    return 0;
  }
  const NSkvnfArePnt* d = ValidFrom(shp, b->nxvSP, false);
  if (d == nullptr || zqDist2(3, d->ofp, c->ofp) > p * p / 4.0) {
    if (snap && d != nullptr) BdgSnpLinF("\tCpt:pid=%d: %f [%f]", d->pid,
                                         std::sqrt(zqDist2(3, d->ofp, c->ofp)), p / 2.0);
    return 0;
  }
  const double ac = std::sqrt(zqDist2(3, a->ofp, c->ofp));
  if (ac > 3.0 * p) {
    if (snap) BdgSnpLinF("\tApt-Cpt: %f [%f]", ac, 3.0 * p);
    return 0;
  }
  int fsno[2];
  oae::FreshMemory(fsno);
  if (NSkvnOfAEdt04(tmp, a->ofp, c->ofp, fsno) < 0) return -3;
  const int dir = b->cF & 1;
  NSkvnfArePnt* q = tmp->pntFstSP;
  while (q != nullptr && !(q->cF == b->cF && q->sno[dir] == b->sno[dir])) q = q->nxvSP;
  if (q == nullptr) {
    if (snap) BdgSnpLin("\t\tNot find !!");
    b->pF = 0;
    for (int k = 0; k < 3; ++k) b->ofp[k] = (a->ofp[k] + c->ofp[k]) / 2.0;
    return 1;
  }
  const double dist = oae::AreaDist(area, shp->sid, q->ofp);
  if (std::fabs(dist - R) > tol) {
    const double odist = oae::AreaDist(area, shp->sid, b->ofp);
    if (std::fabs(odist - dist) > 16.0 * tol) {
      if (snap) BdgSnpLin("\t\t###Can not move !!");
      return 0;
    }
  }
  for (int k = 0; k < 3; ++k) b->ofp[k] = q->ofp[k];
  return 1;
}

}  // namespace

int NSkvnOfAEdt07(NSkvnfArea* area, NSkvnfShpAr* shp, NSkvnfArePnt* a, NSkvnfArePnt* b,
                  NSkvnfArePnt* c) {
  BDG_TRACE(BDG_ID_NSkvnOfAEdt07, "NSkvnOfAEdt07");
  NSkvnfShpAr tmp{};
  if (NSkvnIniShpAr(&tmp, 0) != 0) return BdgFailLine("NSkvnOfAEdt07", -1, "Memory Alloc");
  const int st = Edt07Body(area, shp, &tmp, a, b, c, bdg_trc.snapping());
  BmFreeFpage(tmp.pntPage);
  return st;
}

int NSkvnOfAEdt06(NSkvnfArea* area, NSkvnfShpAr* shp) {
  BDG_TRACE(BDG_ID_NSkvnOfAEdt06, "NSkvnOfAEdt06");
  const bool snap = bdg_trc.snapping();
  int mdf = 0;
  const int st = oae::WalkWindows(
      shp, false, [&](int kind, NSkvnfArePnt* a, NSkvnfArePnt* b, NSkvnfArePnt* c) {
        double u[3], v[3];
        Direction(a->ofp, b->ofp, u);
        Direction(b->ofp, c->ofp, v);
        const double in = u[0] * v[0] + u[1] * v[1] + u[2] * v[2];
        if (snap) {
          if (kind == oae::kFirstWindow) BdgSnpLinF("Apid=%d Bpid=%d:: In=%f", a->pid, b->pid, in);
          if (kind == oae::kMiddleWindow) BdgSnpLinF("Bpid=%d:: In=%f", b->pid, in);
          if (kind == oae::kLastWindow) BdgSnpLinF("Bpid=%d Cpid = %d:: In=%f ", b->pid, c->pid, in);
        }
        if (in >= -0.866) return 0;
        const int r = NSkvnOfAEdt07(area, shp, a, b, c);
        if (r < 0) return -1 - kind;
        if (r == 1) ++mdf;
        return 0;
      });
  if (st < 0) return st;
  if (mdf > 0) {
    if (snap) BdgSnpLinF("Edt06::mdfnum=%d", mdf);
    return 1;
  }
  return 0;
}
