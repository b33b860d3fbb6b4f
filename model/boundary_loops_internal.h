// Boundary loops of a face as runs of boundary-edge polylines, made for the
// mesh of the face and for its loop checks.
#pragma once

#include <cstdint>

#include "kernel/base/ykernel.h"
#include "model/nsglb.h"

// Boundary loops of a face, in the store's order, each a run of polylines
// oriented along the loop. Boxes: minimum x, y, z then maximum x, y, z; uv
// boxes minimum u, v then maximum u, v (of the left-face parameters); the
// set's uvbox is its first loop's. A loop whose boundaries are all too
// short keeps nply 0 and its start boxes.
struct NLopDat {
  std::int32_t nply;
  PlyLin* plyA;
  double box[6];
  double uvbox[4];
};
struct NLopSet {
  std::int32_t nlop;
  NLopDat* lopA;
  double box[6];
  double uvbox[4];
};

// The loops of the face srfid, stored polylines taken, the others made
// with NSglbMdlBndLn. *setP is the new set, also after a failure (release
// it with NSglbMdlBndFre). 0; -1 memory; -3 an inquiry of the store failed
// or a stored polyline has no point; -4 NSglbMdlBndLn failed; -5
// NSglbMdlBndRv failed.
int NSglbMdlBndLp(std::int32_t srfid, int ofsdir, double ofsval, double chktol, double dsttol,
                  const double* tolA, NLopSet** setP);
// Reverses a polyline in place: points in the opposite order, tangents
// negated, parameters mirrored within their range, left and right face
// values exchanged, section starts and ends exchanged. 0; -2 fewer than 2
// points; -1 memory (unchanged).
int NSglbMdlBndRv(PlyLin* ply, const double* tolA);
// Boundary points on the seam of the face srf, whose parameter area closes
// a whole period in u or v: each run of them along a loop is put on the
// end of the area where the points beside the run lie (one side alone when
// the other is a pole; a run between points on different ends stays), and
// the moved loops' uv boxes are taken again. The face's parameters of a
// point are its right ones on a polyline whose right face is srfid, else
// its left ones; tolA places the poles, prmtolA[d] is how near an end a
// seam point lies. 0; -1 memory.
int NSglbMdlBndSm(NLopSet* set, std::int32_t srfid, const YSrf* srf, const double* tolA,
                  const double* prmtolA);
// Releases a loop set with its loops, polylines and point arrays (also a
// partly built one); null is nothing to do.
void NSglbMdlBndFre(NLopSet* set);
