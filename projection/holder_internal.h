// The holder parts inside the projection (internal): their kinds and
// geometries, and the contacts of a placed part with the edge lines and
// face planes of patches, by which NSprjPcFHdTch checks the holder.
#pragma once

#include <cstdint>

#include "projection/nsprj.h"

// Holder part kinds.
constexpr std::uint8_t NSPRJ_CYLINDER = 1;
constexpr std::uint8_t NSPRJ_CONE = 2;
constexpr std::uint8_t NSPRJ_CUBE = 3;
constexpr std::uint8_t NSPRJ_SPHERE = 4;

// Cylinder or truncated cone part.
struct NSprjfHldRnd {
  double j[3];  // axis (height direction)
  double csa;   // j.z
  double sna;   // plan length of j
  double tcsa;  // l / s, s = |(l, r2 - r1)|
  double tsna;  // (r2 - r1) / s
  double l;     // length along the axis
  double r1;    // bottom radius
  double r1r1;
  double r2;    // top radius
  double r2r2;
  double p1[3], p2[3], v12[3];  // filled by the holder touch
  double d1, d2;
};
static_assert(sizeof(NSprjfHldRnd) == 23 * 8);

// Prism part.
struct NSprjfHldCub {
  double j[3];
  double csa, sna;
  double vx[3], vy[3], vz[3];  // bottom x, bottom y and height directions
  double lx, ly, lz;
  double bottom[4][3];  // corners, filled by the holder touch
  double upper[4][3];
  double wrkA[16];
};
static_assert(sizeof(NSprjfHldCub) == 57 * 8);

// ---------------------------------------------------------------------------
// Edge contact of holder parts
// ---------------------------------------------------------------------------

// Where the part, moved along z with x and y fixed from its placed
// position (p1, or the corners of a box), first rests on the segment of
// lin: pcA[2] = the height of the part's reference point (centre of the
// lower disc or face) at contact, ptA = the contact point on the segment.
// A segment that passes the part within tolA[0] is still in reach. A cone
// whose radii are equal is a cylinder. 0 contact; -1 none (pcA and ptA as
// given).
int NStchCylLin(const NSprjfHldRnd* cyl, const NSglbfPhLin* lin, const double* tolA, double* pcA,
                double* ptA);
int NStchConLin(const NSprjfHldRnd* con, const NSglbfPhLin* lin, const double* tolA, double* pcA,
                double* ptA);
int NStchCubLin(const NSprjfHldCub* cub, const NSglbfPhLin* lin, const double* tolA, double* pcA,
                double* ptA);

// ---------------------------------------------------------------------------
// Holder touch
// ---------------------------------------------------------------------------

// Contacts of a placed part (the part's position in pcA on entry) dropped
// along z onto the face plane of a patch (always 0) and of a sphere onto an
// edge line (0 contact, -1 none): pcA[2] = the reference height at
// contact, ptA = the contact point. The plane routines need an upward
// face.
int NStchCylPln(const NSprjfHldRnd* cyl, const HdPatch2* patch, const double* tolA, double* pcA,
                double* ptA);
int NStchSphPln(const NSprjfHldRnd* sph, const HdPatch2* patch, const double* tolA, double* pcA,
                double* ptA);
int NStchCubPln(const NSprjfHldCub* cub, const HdPatch2* patch, const double* tolA, double* pcA,
                double* ptA);
int NStchSphLin(const NSprjfHldRnd* sph, const NSglbfPhLin* lin, const double* tolA, double* pcA,
                double* ptA);

// The holder parts of set placed at the point's tool centre against one
// patch: face plane first (contacts on the face; a part reaching in has
// its chkA entry cleared), then the edge lines for the parts whose entry
// is 1. A part reaches into the patch when its rest height lies more than
// 3 tolA[0] above its position; the largest such lift is kept in
// pnt->xyA[0] (never lowered). 1 a part reaches in; 0 none; -2 / -4 a part
// of unknown kind in the face / edge phase; -3 the on-face test failed.
int NSprjHdPtPhT(NSplbfPlyLPnt* pnt, HdPatch2* patch, NSprjfCtTlSet* set, int* chkA,
                 const double* tolA);

// The holder parts of set at the point against a run of patches (numpatch
// and patchA of run): per valid patch, the parts whose placed BOX meets the
// patch box (the lower z bound only) and whose entry in chkA is 1 are
// tested with NSprjHdPtPhT. chkA is not changed. 1 a patch was reached
// into; 0 none; -6 the patch test failed or the set has more than 50 parts.
int NSprjHdPtSfT(NSplbfPlyLPnt* pnt, const Plyhedron2* run, NSprjfCtTlSet* set, const int* chkA,
                 const double* tolA);
