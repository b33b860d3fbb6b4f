// Steps of the SET S_MODEL stage reached by the tests.
#pragma once

#include <cstdint>

struct NSscnfCtPnSet;
struct NSscnfScnPlyL;
struct NSapiIdTbl;

// The scan settings behind NSscnxCtPnSet from the machining-area box (x
// min, x max, y min, y max): the chord pitch of the offset radius and
// TOLERANCE (half or a third of it for PITCH_TYPE NUM, else at most the
// path pitch), the base one radius and one pitch below the box, the plane
// counts truncated. 0; -1 no memory; -2 a pitch that is not a positive
// number, or plane counts beyond what a table of one entry a plane holds.
int kvnCreCtPn(const double* box, int opt, NSscnfCtPnSet* basRec, double pitch);
// The marks of every point of a scan polyline of direction d: figure class
// by the counts of the region model m, motion-type code by clusters of
// coinciding tool centres, and codes lowered to 3 on vertical runs.
void kvnCSPMrkPly(int d, NSscnfScnPlyL& ply, const NSapiIdTbl* m, double verttol);
struct NSbndfRidLinMng;
struct NSkvnfBndLine;
struct NSscnfScnSet;
// The boundary lines from the ridge data: thinned lines of tool centres
// (two points closer than TOLERANCE dropped), joined end to end with
// PITCH_TYPE PITCH, each with its box and one range over its length. 0 or
// the negative status of the boundary-line step. The boundary scan sets
// only go to the snap-time scan files.
int kvnCBPConv(NSbndfRidLinMng* rid, NSscnfScnSet** bndSetA, NSkvnfBndLine** bndLineP);
