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
// The grid those settings take from the box: scan pitch, base (bx, by),
// end (ex, ey) and plane counts n0 (planes y = const) and n1 (x = const).
struct KvnScnGrid {
  double pitch, bx, by, ex, ey, n0, n1;
};
// false when the pitch is not a positive number or a count is beyond what
// a table of one entry a plane holds (the fields are filled all the same).
bool kvnScnGrid(const double* box, KvnScnGrid* g);
// The most planes a direction that table holds.
double kvnMaxPlanes();

// The work of a run at its pitch over the machining-area box, estimated
// before anything is made: the scan grid, the length of its planes, the
// trace points (trace lines one path pitch apart, a point where each
// crosses a scan plane: the area over the path pitch times the scan pitch)
// and the bytes of memory they take at the run's peak.
struct KvnWorkEst {
  KvnScnGrid grid;
  double pathPitch;  // the pitch of the trace lines (for NUM k: the box's longer side / k)
  double planeMm;    // scan planes of both directions, in mm
  double tracePts;
  double bytes;
};
// false when the settings give no grid.
bool kvnEstWork(const double* box, KvnWorkEst* w);
// The most trace points a run may make.
inline constexpr double kKvnMaxTracePts = 2.0e7;
// The bytes of memory a run can still take: the least of what the memory
// manager may still carve from the region it reserved under RLIMIT_AS, the
// data left under RLIMIT_DATA, the memory the system has available and
// what the memory cgroup of the process still allows. Negative when none
// of them is known.
double kvnMemAtHand();
// A pitch whose work is beyond what a run may make or whose memory is
// beyond the memory at hand is refused with a line naming PITCH_TYPE, the
// pitches, the area and the estimate. 0, or -3 with the line.
int kvnChkWork(const double* box);

// The meshes of the target surfaces weighed before any is made. A surface
// bending through about a radian over its extent E (the diagonal of its box
// grown by its offset on every side) with a radius about E needs patches
// of side sqrt(8 E t) to keep the chord error within t, and so about
// E / (8 t) patches, two triangles each; a plane needs no division for its
// bend and counts 2. The triangles of the surface with the most, the run's
// triangles and the bytes of the run's peak they take.
struct NScmnfTarSrf;
struct KvnMeshEst {
  const NScmnfTarSrf* srf;  // the surface with the most triangles (null: none)
  double extent;            // its E
  double tris;              // its triangles
  double total;             // the triangles of every surface
  double bytes;             // the run's peak memory they take
};
// The triangles of surface s at the chord tolerance chktol.
double kvnSrfTris(const NScmnfTarSrf& s, double chktol, double* extent);
void kvnEstMesh(KvnMeshEst* e);
// The most triangles one mesh holds: a model is one block of at most 2^31 -
// 1 bytes, 16 bytes a face and 48 a vertex (half a vertex a triangle).
double kvnMaxMeshTris();
// A surface whose mesh at the chord tolerance is more than one mesh holds,
// or meshes whose memory is beyond the memory at hand, are refused with a
// line naming the surface and the estimate. 0, or -3 with the line.
int kvnChkMesh();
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
