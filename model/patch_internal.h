// The polyhedron work arena's records, the work records of the conversion
// of a model into patches (the points, passes and chords of a face crossed
// by a boundary, all of them in the arena), and the making of a chunk's
// patch hierarchy.
#pragma once

#include <cstdint>

#include "model/nsglb.h"

// Polyhedron work arena: a chain of blocks handing out 8-byte-aligned
// chunks that are never freed one by one. The first link is the module's
// own record; further links and every block come from the memory manager
// under NSGLB_PHWRK_UID.
constexpr std::int32_t NSGLB_PHWRK_UID = 75603;
constexpr std::int32_t NSGLB_PHWRK_BLK = 2000000;  // size of an ordinary block
struct NSglbfPhWrk {
  std::int32_t capacity;  // bytes of the link's block
  std::int32_t used;      // bytes handed out from its start
  unsigned char* block;
  NSglbfPhWrk* next;
};
extern NSglbfPhWrk NSglbxPhWrk;

struct NSglbfPhIdx;
// The hierarchy of ph's patches (setflg 1) into *idx, with the chunk's
// plane as NSglbPhGrpFac gives it. The patches must be
// boxed and stay in place while the index is used. 0; -1 no memory; -2 a
// valid patch without a box.
int NSglbPhIdxMake(const Plyhedron2* ph, NSglbfPhIdx* idx);

// One boundary point of a face's passes.
struct NSglbfPhPnt {
  std::int32_t flg1;  // position code in the triangle, 0 inside .. 6 at pnt3
  std::int32_t dflg;  // 0 kept, -1 dropped
  std::int32_t role;  // 1 entry, -1 exit, 0 inner point
  double s, t;
};

// One pass of a boundary through the face ("trSP").
struct NSglbfPhTrs {
  std::int32_t spno;  // index of its first point record
  std::int32_t sflg;  // 1 entry on the boundary, 2 open, 0 joined
  double sst[2];      // (s, t) of its start
  std::int32_t epno;  // index of its last point record
  std::int32_t eflg;  // -1 exit on the boundary, 2 open, 0 joined
  double est[2];      // (s, t) of its end
  std::int32_t flg1;  // -1; 1 discarded, or later placed in an outline
};

// One chord: a kept run of boundary from an entry to an exit.
struct NSglbfPhCrd {
  double spos, epos;  // perimeter positions of entry and exit
  std::int32_t spt, ept;  // their indices in the placed points; -1 unset
  std::int32_t next;      // the chord that follows on the outline; -1 unset
  std::int32_t used;
};

// Pin boundaries of the run: the byte table (null for none) and the place
// of the region model's boundaries among its ids.
struct NSglbfPhPin {
  const std::uint8_t* tbl;
  std::int32_t base;  // elements + loops of the region model
  std::int32_t nbnd;  // entries of the table
};

// Outcome of the outline rules for one crossed face.
constexpr int NSGLB_PHO_DONE = 0;  // patches (possibly none) added
constexpr int NSGLB_PHO_FULL = 1;  // would pass NSGLB_PCHMAX: convert it next call
constexpr int NSGLB_PHO_MEM = -1;  // the arena failed: convert it next call

// Applies the outline rules to face facno (from 1) whose patch is filled in
// patchA[*numpatchP]; adds its patches to *numpatchP. *trcP is the search
// position over the pass-through records, moved forward only.
int NSglbPhOutFac(const NMdlDat* mdl, double tol, std::int32_t facno, std::int32_t* trcP,
                  const NSglbfPhPin* pin, HdPatch2* patchA, std::int32_t* numpatchP);

// The patch the conversion makes of face facno (from 1) of mdl when no
// boundary crosses it (vertices, plane data, no outline, lines or box);
// false for a face or vertex number out of range.
bool NSglbPhFace(const NMdlDat* mdl, std::int32_t facno, HdPatch2* p);
// The box the patch sort gives patch p: its outline points widened by
// margin, or its three vertices.
void NSglbPhBox(const HdPatch2& p, double margin, double* box);
// Boxes every patch of ph (none boxed yet) into room, six doubles each in
// patch order, and ph->box as their union: the boxes and header box the
// patch sort (mode 1, margin 0) gives, without the arena.
void NSglbPhBoxIn(Plyhedron2* ph, double* room);
