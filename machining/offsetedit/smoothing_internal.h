// Shared pieces of the smoothing of work shapes: the case values it reads,
// walks along the edit chain, copying points into a new shape, and the
// windows of three consecutive kept points around the closed outline.
#pragma once

#include <cstdint>

#include "machining/offsetedit/nskvn_oae.h"
#include "run/nskvn_run.h"

namespace oae {

// TOLERANCE, DISTANCE and the tool diameter of the case (0 without one).
double CaseTol();
double CaseDist();
double ToolDia();
// The numbers of scan lines per direction (0 without scan settings).
int ScanCount(int dir);
// A fresh scan-number memory {Nx + 1, Ny + 1}.
void FreshMemory(int* fsno);

// New points gathered into a chain of their own (edit links) before they
// join a shape, so that a step that fails halfway leaves the shape whole.
struct NewChain {
  NSkvnfArePnt* head = nullptr;
  NSkvnfArePnt* tail = nullptr;
};
void Gather(NewChain* c, NSkvnfArePnt* p);
// Links the gathered points into the shape's edit chain after point after
// (null: at the start); nothing for an empty chain.
void Splice(NSkvnfShpAr* shp, NSkvnfArePnt* after, const NewChain& c);
// A copy of src in a new segment of the shape's page (its point count
// grows by one) with its six link words cleared; null when the page gives
// no segment. pid and shape id stay those of src.
NSkvnfArePnt* CopyPoint(NSkvnfShpAr* shp, const NSkvnfArePnt* src);

// Visits the points of the edit chain from s to e, both included, going on
// at the first point after the last one (once); visit(p) returning false
// ends the walk. A walk that does not meet e ends after one round.
template <class Visit>
void Between(NSkvnfShpAr* shp, NSkvnfArePnt* s, NSkvnfArePnt* e, Visit visit) {
  bool wrapped = false;
  for (NSkvnfArePnt* p = s; p != nullptr;) {
    if (!visit(p) || p == e) return;
    p = p->nxvSP;
    if (p == nullptr && !wrapped) {
      wrapped = true;
      p = shp->pntFstSP;
    }
    if (p == s) return;
  }
}

// The window of a turn: kind 0 the first, 1 a middle, 2 the last window.
enum WindowKind : int { kFirstWindow = 0, kMiddleWindow = 1, kLastWindow = 2 };

// Walks the windows (A, B, C) of three consecutive kept points (tF 1)
// around the closed outline: (A0, first, C0), then for every later valid
// kept point I the window (B, C, I) of the window before, and last (B, C,
// first). A0 is the last kept point, C0 the first kept point after the
// first point. With ring, the chain is closed into a ring for the first and
// the last window and opened again after them. visit(kind, a, b, c) gives
// a status; a negative one ends the walk and is returned. 1 when there is
// no window (no kept point from the end, the last kept point is the first
// point, or no other kept point), else 0.
template <class Visit>
int WalkWindows(NSkvnfShpAr* shp, bool ring, Visit visit) {
  NSkvnfArePnt* first = shp->pntFstSP;
  NSkvnfArePnt* a0 = shp->pntLstSP;
  while (a0 != nullptr && a0->tF != 1) a0 = a0->prvSP;
  if (a0 == nullptr || a0 == first) return 1;
  NSkvnfArePnt* c0 = first->nxvSP;
  while (c0 != nullptr && c0->tF != 1) c0 = c0->nxvSP;
  if (c0 == nullptr || c0 == a0) return 1;
  auto closed = [&](int kind, NSkvnfArePnt* a, NSkvnfArePnt* b, NSkvnfArePnt* c) {
    NSkvnfArePnt* last = shp->pntLstSP;
    if (ring) {
      first->prvSP = last;
      last->nxvSP = first;
    }
    const int st = visit(kind, a, b, c);
    if (ring) {
      first->prvSP = nullptr;
      last->nxvSP = nullptr;
    }
    return st;
  };
  int st = closed(kFirstWindow, a0, first, c0);
  if (st < 0) return st;
  NSkvnfArePnt* b = first;
  NSkvnfArePnt* c = c0;
  for (NSkvnfArePnt* i = c0->nxvSP; i != nullptr; i = i->nxvSP) {
    if (i->pF != 1 || i->tF != 1) continue;
    st = visit(kMiddleWindow, b, c, i);
    if (st < 0) return st;
    b = c;
    c = i;
  }
  st = closed(kLastWindow, b, c, first);
  return st < 0 ? st : 0;
}

// The smallest distance of pnt to the lines of the area's shape sid
// (search mode); 1.0e9 when there is none.
double AreaDist(NSkvnfArea* area, int sid, const double* pnt);

}  // namespace oae
