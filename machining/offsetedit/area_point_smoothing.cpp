// Smoothing of the work shapes of an offset area: in passes, each building a
// new point sequence from windows of three consecutive kept points, short
// zigzags are thinned out, spikes removed, flat corners keep their crossings
// and sharp corners are cut by a chord; the new sequence replaces the old
// one. The passes end when one changes nothing or at the pass limit.
#include <cmath>
#include <cstdio>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "base/bm.h"
#include "common/nscmn.h"
#include "machining/offset/nskvn_ofs.h"
#include "machining/offsetedit/nskvn_oae.h"
#include "machining/offsetedit/nskvn_oae_internal.h"
#include "machining/offsetedit/smoothing_internal.h"
#include "run/nskvn_run.h"

namespace {

// What distinguishes the full loop from the lighter one.
struct Variant {
  const char* name;
  bool full;  // corner marks, space lengths, check, final numbering
  int passes;
};
constexpr Variant kFull{"NSkvnOfAEd100", true, 5};
constexpr Variant kLight{"NSkvnOfAEdt00", false, 3};

void PutShape(NSkvnfShpAr* shp, const char* form, int sid, int r, int kind) {
  char name[64];
  std::snprintf(name, sizeof(name), form, sid, r);
  NSkvnPutPntFL(shp, kind, name);
}

// The cosine of the turn at b of the window and the squared side lengths.
double Turn(const Variant& v, int kind, const NSkvnfArePnt* a, const NSkvnfArePnt* b,
            const NSkvnfArePnt* c, double* da, double* db) {
  double u[3], w[3];
  for (int k = 0; k < 3; ++k) {
    u[k] = b->ofp[k] - a->ofp[k];
    w[k] = c->ofp[k] - b->ofp[k];
  }
  const double su = u[0] * u[0] + u[1] * u[1] + u[2] * u[2];
  const double sw = w[0] * w[0] + w[1] * w[1] + w[2] * w[2];
  if (v.full) {
    *da = su;
    *db = sw;
  } else {
    *da = u[0] * u[0] + u[1] * u[1];
    *db = w[0] * w[0] + w[1] * w[1];
  }
  // The lighter loop tests the length in x and y before normalising, except
  // in the last window; a side of no length in space is never divided.
  const bool always = !v.full && kind == oae::kLastWindow;
  const double tu = v.full ? su : *da, tw = v.full ? sw : *db;
  if ((always && su > 0.0) || tu > 1e-14) {
    const double l = std::sqrt(su);
    for (double& x : u) x /= l;
  }
  if ((always && sw > 0.0) || tw > 1e-14) {
    const double l = std::sqrt(sw);
    for (double& x : w) x /= l;
  }
  return u[0] * w[0] + u[1] * w[1] + u[2] * w[2];
}

// The shape takes over the new shape of a pass whole.
void TakeOver(NSkvnfShpAr* shp, NSkvnfShpAr* nshp) {
  BmFreeFpage(shp->pntPage);
  shp->sid = nshp->sid;
  shp->numpnt = nshp->numpnt;
  shp->pntPage = nshp->pntPage;
  shp->pntFstSP = nshp->pntFstSP;
  shp->pntLstSP = nshp->pntLstSP;
  shp->shptyp = 10;
  shp->ocflag = 0;
  for (int k = 0; k < 3; ++k) {
    shp->arbox[2 * k] = shp->ofboxAA[2 * k] = 1.0e9;
    shp->arbox[2 * k + 1] = shp->ofboxAA[2 * k + 1] = -1.0e9;
  }
}

constexpr int kEndNow = 2;  // the smoothing ends here, without numbering

// One pass r: the new shape built from the windows, checked and taken
// over. *next is the next pass number. 0; 1 no valid point; kEndNow no
// window or (full loop) a new shape without points; or a negative status
// (the new shape then dropped).
int Pass(const Variant& v, NSkvnfArea* area, NSkvnfShpAr* shp, int r, bool snap, int* next) {
  NSkvnfShpAr nshp{};
  if (NSkvnIniShpAr(&nshp, shp->sid) != 0) return BdgFailLine(v.name, -1, "Memory Alloc");
  nshp.shptyp = 10;
  int st = NSkvnMabArePt(shp);
  if (st < 0) st = -2;
  // The offset points next to the area's sharp corners are fixed in every
  // pass: a corner cut in the first passes (and cut again in each later
  // one) would round a 3D offset's corner off by several scan pitches.
  if (st == 0 && v.full) {
    if (NSkvnChkArePt(area, shp) < 0) st = -6;
    if (st == 0 && snap) PutShape(shp, "path/mabpnt%dR%d", shp->sid, r, 11);
  }
  // Only a failure of memory makes the spike correction fail; it is passed
  // on like the other memory failures of a pass.
  if (st == 0 && NSkvnOfAEdt06(area, shp) < 0) st = -1;
  int fsno[2];
  oae::FreshMemory(fsno);
  int mdf = 0;
  bool windows = true;
  if (st == 0) {
    const double p2 = NSkvnxScnPth * NSkvnxScnPth;
    const int w = oae::WalkWindows(
        shp, true, [&](int kind, NSkvnfArePnt* a, NSkvnfArePnt* b, NSkvnfArePnt* c) {
          double da = 0.0, db = 0.0;
          const double in = Turn(v, kind, a, b, c, &da, &db);
          int s = 0;
          if (in >= 0.985 || (da >= 4.0 * p2 && db >= 4.0 * p2)) {
            s = v.full ? NSkvnOfAEd203(area, &nshp, shp, a, b, c, fsno)
                       : NSkvnOfAEdt03(&nshp, shp, a, b, c, fsno);
          } else {
            s = v.full ? NSkvnMdfAreP0(area, &nshp, shp, a, b, c, fsno)
                       : NSkvnMdfArePt(area, &nshp, shp, a, b, c, fsno);
            if (s == 1) ++mdf;
          }
          return s < 0 ? -3 - kind : 0;
        });
    if (w < 0) st = w;
    if (w == 1) windows = false;
  }
  if (st != 0 || !windows) {
    BmFreeFpage(nshp.pntPage);
    return st != 0 ? st : kEndNow;
  }
  if (snap) {
    BdgSnpLinF("#####Roop = %d Mdfnum=%d (%s)", r, mdf, v.name);
    PutShape(&nshp, "path/chkpnt%dR%d", shp->sid, r, 10);
  }
  int chk = 0;
  if (v.full) {
    if (nshp.pntFstSP == nullptr) {
      BmFreeFpage(nshp.pntPage);
      return kEndNow;
    }
    chk = NSkvnChkOfA02(area, &nshp, r);
    if (chk < 0) {
      BmFreeFpage(nshp.pntPage);
      return -7;
    }
  }
  *next = mdf == 0 && r > 0 && chk == 0 ? v.passes : r + 1;
  TakeOver(shp, &nshp);
  if (snap) {
    int cnt = 0;
    for (const NSkvnfArePnt* q = shp->pntFstSP; q != nullptr; q = q->nxvSP, ++cnt)
      BdgSnpLinF("%s %5d %5d :: %1d-%4d : %f, %f, %f", q->pF == 0 ? "X" : "#", cnt, q->pid, q->cF,
                 q->sno[q->cF & 1], q->ofp[0], q->ofp[1], q->ofp[2]);
    PutShape(shp, "path/editpnt%dR%d", shp->sid, *next, 10);
  }
  return 0;
}

int Smooth(const Variant& v, NSkvnfArea* area, NSkvnfShpAr* shp, bool snap) {
  if (v.full) {
    for (NSkvnfArePnt* p = shp->pntFstSP; p != nullptr; p = p->nxvSP) p->mflg = 0;
  }
  if (snap) PutShape(shp, "path/editpnt%dR%d", shp->sid, 0, 10);
  for (int r = 0; r < v.passes;) {
    int next = v.passes;
    const int st = Pass(v, area, shp, r, snap, &next);
    if (st == kEndNow) return 0;
    if (st != 0) return st;
    r = next;
  }
  if (v.full) {
    int k = 0;
    for (NSkvnfArePnt* p = shp->pntFstSP; p != nullptr; p = p->nxvSP) p->pid = k++;
  }
  return 0;
}

}  // namespace

int NSkvnOfAEd100(NSkvnfArea* area, NSkvnfShpAr* shp) {
  BDG_TRACE(BDG_ID_NSkvnOfAEd100, "NSkvnOfAEd100");
  return Smooth(kFull, area, shp, bdg_trc.snapping());
}

int NSkvnOfAEdt00(NSkvnfArea* area, NSkvnfShpAr* shp) {
  BDG_TRACE(BDG_ID_NSkvnOfAEdt00, "NSkvnOfAEdt00");
  return Smooth(kLight, area, shp, bdg_trc.snapping());
}

int NSkvnEdtArePt(NSkvnfArea* area, NSkvnfShpAr* shp) {
  BDG_TRACE(BDG_ID_NSkvnEdtArePt, "NSkvnEdtArePt");
  if (NSkvnOfAEdt10(area, shp) < 0) return -2;
  NScmnBatPrg("    SURFACE BOUND", 0, 0, 0);
  const int st = NSkvnOfAEdt00(area, shp);
  if (st < 0) return -1;
  if (st == 1) return 1;
  NScmnBatPrg("    SMOOTH", 0, 0, 0);
  if (bdg_trc.snapping()) {
    BdgSnpLinF("\n$$%% PLY START");
    int cnt = 0;
    for (const NSkvnfArePnt* p = shp->pntFstSP; p != nullptr; p = p->nxvSP) {
      if (p->pF != 1) continue;
      BdgSnpLinF("# %5d %5d :: %1d cut num = %d", cnt++, p->pid, p->cF, p->sno[p->cF & 1]);
      BdgSnpLinF("C %12.5f %12.5f %12.5f", p->ofp[0], p->ofp[1], p->ofp[2]);
    }
    BdgSnpLinF("$$%% PLY END\n");
  }
  return 0;
}
