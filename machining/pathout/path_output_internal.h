// Internal helper of the CRE PATH stage (not part of the public header).
#pragma once

#include <cmath>
#include <cstdint>

#include "common/nscmn.h"
#include "run/nskvn_run.h"
#include "scan/nsscn.h"
#include "store/nsplb.h"

struct KvnLvlIdx;  // plan index of levels (below)

// Plan length of b - a.
inline double PlanLen(const double* a, const double* b) { return std::hypot(b[0] - a[0], b[1] - a[1]); }

// Parks (mode 0) the scan polylines of both sets that hold points in the
// polyline store, or gets back (mode 1) those whose points are filed there.
// 0; -1 a null set or another mode; -2 a put failed; -3 a get failed (it
// stops at the first failure). The first argument is not used.
int kvnOMMSub00(int traced, NSscnfScnSet* xSet, NSscnfScnSet* ySet, int mode);

// Every straight move between consecutive points of e kept within
// TOLERANCE of the part: the tool is dropped at samples along each move
// (kvnMoveStep apart at most) and the samples where the part stands above
// the move by more than TOLERANCE / 4 become points of e, at their drop
// height, until no sample does. The points must be in memory; the box is
// widened by the new points. A ball's points themselves are first lifted
// to the whole tool's drop where it stands higher by more than TOLERANCE /
// 4. *added: how many points came in or were lifted. 0; -1 an argument
// missing or no memory; -2 a drop failed (e then has no new points).
int kvnChkMoves(NSplbfEltPPts* e, NScmnfTarShp* tar, NSkvnfCalCnd* cal, std::int32_t uid,
                int* added);
// The points of a ball's cutting path e (in memory) placed where the whole
// ball touches the part within TOLERANCE in every direction: lifted to the
// whole ball's drop as kvnChkMoves lifts them, then each point whose ball
// still reaches into the part by more than TOLERANCE / 8 (sideways, where
// the scan model stands it on a wall's chord: a lift cannot move it off
// the wall) pushed out along the one of a fan of directions that leaves it
// reaching in least (of equals, the one that changes its height least),
// its touch point moved with it. A point that no push brings within
// TOLERANCE / 8 stays as it is. *moved (when not null): how many points
// were lifted or pushed. Other tool kinds' paths stay. 0; -1 an argument
// missing or no memory; -2 a drop failed.
int kvnPlaceBall(NSplbfEltPPts* e, NScmnfTarShp* tar, NSkvnfCalCnd* cal, std::int32_t uid,
                 int* moved);
// The straight move from the last point of a to the first of b, the next
// element path written, checked as kvnChkMoves checks a move within one:
// the points it needs are appended to a (its box and end widened). Only a
// join the tool runs along is checked: not one into an approach (movtyp
// 1), where the tool is repositioned clear of the part. A retract followed
// by anything else (a level put in with no approach of its own, across a
// gap no pick feed spans) is left along the straight join, and is checked.
// Both point arrays must be in memory. *added: how many
// points a gained. 0; -1 an argument missing or no memory; -2 a drop
// failed (a then as it was).
int kvnChkJoin(NSplbfEltPPts* a, const NSplbfEltPPts* b, NScmnfTarShp* tar, NSkvnfCalCnd* cal,
               std::int32_t uid, int* added);
// The points of e (in memory) put at the height of the calculation tool's
// own reference point: the scan model stands every point where a ball of
// the tool's radius touches the part, which is the reference point of a
// ball alone; for every other tool kind each point is dropped again with
// the whole tool and takes its height (a point the tool touches nothing
// under keeps its own). A flat or bull-nose end that drops onto a wall's
// top edge it only touches takes the drop of the tool thinner by
// TOLERANCE / 4 where that is lower by more than TOLERANCE; and where a
// move of such a cutting path passes above the tool's drop by more than
// TOLERANCE / 4, the drop there comes in as a point. A ball's points stay
// as they are. The points of levels (kvnLevelArea) are slid into folds
// (kvnFoldCorners, kvnSlideFold, with
// `levels` as the latter takes it); lifted points of the passes of a GUIDE
// area or a 2D area type visit their folds (kvnSlideFold with
// kvnSlideLifted), those of a CLOSE or RING area's levels and of a 3D
// GUIDE area's passes laid at a pitch later (kvnVisitFolds); the passes of a 2D GUIDE area then walk along the
// creases they cross (kvnWalkCreases) and visit the floor's corners they
// pass by (kvnVisitFootCorners). 0; -1 an argument missing or no memory;
// -2 a drop failed.
// Whether the cutting element paths of the run are levels laid a pitch
// apart side by side: the passes of a RECT and the loops of a CLOSE or
// RING area, offset over the faces or in plan (the 2D kinds), and the
// passes of an MD area's parts. A GUIDE area's passes follow its guide.
bool kvnLevelArea(const NSkvnfSlvPrm* slv);
int kvnDropCL(NSplbfEltPPts* e, NScmnfTarShp* tar, NSkvnfCalCnd* cal, std::int32_t uid,
              KvnLvlIdx* levels = nullptr);
// The lifted points of e, a 3-axis level of a CLOSE or RING area or a
// pass of a 3D GUIDE area laid at a pitch, as dropped (kvnDropCL) and
// paired with the levels cut before it, visiting their folds
// (kvnSlideFold with kvnSlideLifted and `levels`, every level of the area
// as laid, or none), with the points the moves to and from the folds
// need over the face (as kvnDropCL puts them). The visits come after the
// pairing: a detour runs across the level, and its moves would pair with
// places along it. 0; -1 an argument missing or no memory; -2 a drop
// failed.
int kvnVisitFolds(NSplbfEltPPts* e, NScmnfTarShp* tar, NSkvnfCalCnd* cal, std::int32_t uid,
                  KvnLvlIdx* levels);
// The passes of a 3D GUIDE area (e a pass in memory, as dropped and paired
// with the passes cut before it) walking along the creases of two faces
// they cross (kvnWalkCreases), with the points the walks' moves need over
// the faces (as kvnDropCL puts them). The walks come after the pairing: a
// walk stands the tool 0.6 `pitch` off its pass, and the levels put
// between two passes would pair with its points and come out as short
// pieces around each. 0; -1 an argument missing or no memory; -2 a drop
// failed.
int kvnWalkPass(NSplbfEltPPts* e, NScmnfTarShp* tar, NSkvnfCalCnd* cal, std::int32_t uid,
                double pitch);
// What kvnSlideFold slides: points resting on the ground, points lifted
// off it, or both (the sum).
constexpr int kvnSlideResting = 1, kvnSlideLifted = 2;
// The cutting points of an upright flat or bull-nose end (e in memory, at
// their drop heights) that rest on level ground with a face rising within
// `pitch` across the path on one side, slid towards it as far as the tool
// keeps resting on that ground (at most the flat's diameter less the
// pitch): the levels laid for the ball stop short of the tool's own fold at
// the foot of a face, the one beyond it lifted off the ground by the face.
// The ground a point leaves is cut by the level on its other side. With
// `levels` (the plan index of every level of the area as laid), a point
// with no level of the index about a pitch off on that side (the
// outermost level, at the area's outline) stays, and e makes a detour
// through the slid places of each run of such points: on reaching the
// point after the run it goes back along them to the point before it, then
// along the run again; and an open e whose end slides keeps that end as
// well, before its slid first point or after its slid last one (the
// ground beyond an end is cut by the ends of the levels beside it alone).
// Points resting so slide with kvnSlideResting in `how`; with
// kvnSlideLifted, a point lifted off level ground by a face beside it,
// with that ground within the pitch on the other side (two probes in a row
// on it), keeps its place and makes such a detour through its fold on that
// side, where the index (when given) holds no level nearer that fold; at
// an end of a run of such points beside a point that makes none, the
// detour goes on from the run's slid place at that end along the fold
// towards that point, as far as the tool rests on the same ground and no
// farther than that point (into a corner where the feet of two faces meet).
// Points slid round a face's convex corner (an island's) keep the tool off
// it, the move between two of them need not: where the tool dropped a
// quarter, half or three quarters along a move between neighbours on one
// ground, one of them slid, stands lifted off that ground, a place comes
// in between, stepped back from the face until the tool rests on the
// ground, and so on the moves to and from it (four times at most).
// *slid (when not null): how many points moved or were put on a detour.
// 0; -1 an argument missing or no memory; -2 a drop
// failed (e then unchanged).
int kvnSlideFold(NSplbfEltPPts* e, NScmnfTarShp* tar, NSkvnfCalCnd* cal, std::int32_t uid,
                 double pitch, int* slid, KvnLvlIdx* levels = nullptr,
                 int how = kvnSlideResting);
// The turns of the same levels that run off level ground onto a face (or
// off a face onto level ground) cut straight between two scan lines, no
// longer than `pitch`: the corner where the runs on both sides of the cut
// meet takes the place of the cut's points between its ends where the
// tool there rests on the same ground (the level laid for the ball turns
// there, and the flat of an end cutting the corner leaves the foot of the
// face beside it, which the level slid into the fold would reach). *put
// (when not null): how many corners came in. 0; -1 an argument missing or
// no memory; -2 a drop failed (e then unchanged).
int kvnFoldCorners(NSplbfEltPPts* e, NScmnfTarShp* tar, NSkvnfCalCnd* cal, std::int32_t uid,
                   double pitch, int* put);
// The corners of level ground where the feet of two faces meet, next to
// the passes of an upright flat or bull-nose end (e in memory, at their
// drop heights). The passes cross the feet of the faces round a floor and
// leave it there; the flat of the tool standing in the corner, against
// both faces, reaches ground no pass reaches. From each point of e that
// rests on level ground beside a point lifted off it by a face, the tool
// is slid along that face's foot both ways, up to `reach`, until a second
// face, turned from the first by 30 degrees at least, stops it: such a
// corner, where no point of e stands, is visited from the point nearest to
// it along the foot (the point, then the corner, then the point again).
// *put (when not null): how many corners came in. 0; -1 an argument
// missing or no memory; -2 a drop failed (e then unchanged).
int kvnVisitFootCorners(NSplbfEltPPts* e, NScmnfTarShp* tar, NSkvnfCalCnd* cal, std::int32_t uid,
                        double reach, int* put);
// The creases where two rising faces meet, crossed by the passes of an
// upright flat or bull-nose end (e in memory, at their drop heights): the
// flat's rim reaches the strip of each face beside the crease only from the
// tool standing against both, which a pass crossing the crease at a slant
// does at one place alone. Where a move of e goes from a point touching
// one face on its rim to one touching another, turned from it by 30
// degrees at least, the place between them where the tool stands against
// both (higher moved across either way) is put in, and from it the tool
// walks along the crease both ways, against both faces, until it stands
// 0.6 `pitch` from the move's line in plan (8 pitches along the crease at
// most) or leaves the crease, and comes back the same way; where the
// crease ends within 1.6 `pitch` of the line the walk goes on to its end
// (a neighbouring pass may cross above or beside the end and walk none). *put (when not
// null): how many crossings got walks. 0; -1 an argument missing or no
// memory; -2 a drop failed (e then unchanged).
int kvnWalkCreases(NSplbfEltPPts* e, NScmnfTarShp* tar, NSkvnfCalCnd* cal, std::int32_t uid,
                   double pitch, int* put);
// The corners of a ball's level e (in memory, at its drop heights) put
// back into the creases of concave folds: where the move between two points
// turns the level sharply and passes above the ball's drop at its middle,
// the crease point at the move's height, found from where the straight runs
// on either side, carried on, meet in plan, comes in between them, when it
// lies within twice the move's length of both and the two moves to it
// clear the part. A point between them dropped into the crease below the
// move (the level dipping under its corner) is passed over, and the corner
// takes its place. *added (when not null): how many came in. 0; -1 an
// argument missing or no memory; -2 a drop failed (e then unchanged).
int kvnCreaseCorners(NSplbfEltPPts* e, NScmnfTarShp* tar, NSkvnfCalCnd* cal, std::int32_t uid,
                     int* added);
// A plan index of the levels laid so far: their segments filed in the
// cells of a grid, so that the place square across from a point of the
// next level is found among the segments near it alone. Segments and cell
// entries are kept in chunks of kvnLvlChunk, so that no one area grows
// with the levels.
constexpr int kvnLvlChunk = 4096;
struct KvnLvlSegs {
  double xy[kvnLvlChunk][4];         // x, y of both ends
  std::int32_t seen[kvnLvlChunk];    // the query that last met a segment
};
struct KvnLvlEnts {
  std::int32_t next[kvnLvlChunk];  // next entry of the same cell, -1 none
  std::int32_t seg[kvnLvlChunk];   // segment of an entry
};
struct KvnLvlIdx {
  std::int32_t uid;
  double x0, y0;  // corner of the grid
  double cell;    // side of a cell
  double reach;   // how far from a point its pairing looks
  int nx, ny;
  std::int32_t* head;  // first entry of each cell, -1 none
  KvnLvlSegs** segs;   // chunks of segments
  KvnLvlEnts** ents;   // chunks of cell entries
  int numSeg, numEnt;
  int segTab, entTab;  // room in the chunk tables
  std::int32_t query;
};
// An empty index over the plan box box[0..3] (x min, x max, y min, y max;
// segments beyond it go to the border cells) whose pairings look `reach`
// far; segHint: about how many segments it will hold. 0; -1 a bad box or
// reach, or no memory.
int kvnLvlIdxInit(KvnLvlIdx* x, std::int32_t uid, const double* box, double reach,
                  std::int64_t segHint);
// Files the n - 1 segments of the polyline pts in the index. 0; -1 no
// memory (the segments filed before stay) or no index.
int kvnLvlIdxAdd(KvnLvlIdx* x, const NSplbfPlyLPnt* pts, int n);
// The place square across from point k of the polyline pts (n points) on
// the filed segments: where the plan normal of each segment of pts at k
// (the one before, the one after; both at a vertex) meets one, the nearest
// within the index's reach and farther than `skip` (a level passing
// through the point itself is no neighbour of it) into at[0..1]. false
// when none does.
bool kvnLvlPair(KvnLvlIdx* x, const NSplbfPlyLPnt* pts, int n, int k, double skip, double* at);
// The same on the side of the point away from the plan direction shun[0..1]
// alone (shun null: either side).
bool kvnLvlPairAway(KvnLvlIdx* x, const NSplbfPlyLPnt* pts, int n, int k, double skip,
                    const double* shun, double* at);
// The nearest place in plan to (px, py) on the filed segments within the
// index's reach into at[0..1] (of equally near ones, that on the segment
// filed first). false when none lies within reach.
bool kvnLvlNear(KvnLvlIdx* x, double px, double py, double* at);
// The plan box box[0..3] (x min, x max, y min, y max) of the n points pts;
// false (box untouched) when there are none.
bool kvnPlanBox(const NSplbfPlyLPnt* pts, int n, double* box);
// An index of level e alone (its points in memory), over their box. 0; -1
// no memory or a bad reach.
int kvnLvlIdxOf(KvnLvlIdx* x, std::int32_t uid, const NSplbfEltPPts* e, double reach);
void kvnLvlIdxFree(KvnLvlIdx* x);
// How far, in pitches, a point of a level looks for its neighbour level.
constexpr double kvnFillReach = 1.5;
// The levels an upright flat or bull-nose end needs between the levels of
// index a (dropped, its reach 1.5 pitches) and the next level b (in memory,
// dropped): where the tool at a point of b and the tool at its place on a
// touch the part farther than `pitch` apart (each touch from the other
// tool's end; both bull-nose corners' touches from each other), and the
// tool midway stands between their heights, a level midway in plan over
// those points (and one more point on either side), dropped as b was, and
// so on between it and each neighbour, three halvings deep. With `square`
// (the loops of a CLOSE or RING area) a point's place is the one square
// across from it on a (kvnLvlPair), b's moves cut a pitch long at most for
// it; else (the passes of an MD area's parts) the nearest place on a. They
// come as a chain *head .. *tail in the order they are cut, after a and
// before b, none filed, each open unless it is the whole of a closed b;
// *made their number. Neither b nor they are filed in a. 0; -1 an argument
// missing or no memory; -2 a drop failed (then nothing is made).
int kvnFillLevels(KvnLvlIdx* a, NSplbfEltPPts* b, NScmnfTarShp* tar, NSkvnfCalCnd* cal,
                  std::int32_t uid, double pitch, bool square, NSplbfEltPPts** head,
                  NSplbfEltPPts** tail, int* made);
// Puts the levels made before level e (a chain from head, in memory) into
// the path after `entry`, the last element path before e's approaches,
// each with copies of e's approaches and retracts moved with it (by the
// moves of its first and last point from e's), so that it is entered and
// left as e is; where e's run goes on in further element paths before its
// retracts, those retracts leave each level from its last point (the next
// approach follows it). Each copy is then made again for its level as the
// parameters give it (the fan turning from the level's own direction of
// travel, checked there); where they give none, the copy as moved stays,
// but where the tool at one of its points stands in the part by more than
// TOLERANCE (dropped with the whole tool) it becomes a straight vertical
// move at the point joining the level, up to its highest point.
// 0; -1 no memory or -14 a fetch or a drop failed (the levels not yet put
// in then released).
int kvnPutLevels(std::int32_t uid, NSplbfPthPts* pth, NSplbfEltPPts* entry, NSplbfEltPPts* e,
                 NSplbfEltPPts* head, NSkvnfCalCnd* cal);
// The 5-axis points of e (in memory) put at the tool's own reference point
// along their postures: the scan model stands every point at a ball centre
// of the tool's radius, its posture the unit direction from the touch
// point to that centre; for a flat or bull-nose end the tool's tip is put
// at that touch point, square to the posture, and moved along the
// posture until its end (a bull nose's rounded by its corner) just clears
// the meshes (raised out of them, or come down onto them where it stands
// clear), the reference point then standing the corner radius above the
// tip; where that posture has the tool rise off the touch point while
// upright it would stand on it (a ball moving along a fold, its posture
// between the faces), the tool stands upright. Where of two neighbouring
// points one stands on its touch point and the next is raised off its own
// (the ball comes to a fold), a point is put in where the tool, keeping
// the resting point's posture along the move (its tip on its own ground),
// last stands on the part with its tip on that ground: its side then meets
// the other face (on a convex face the tip leaves the face first); where both
// stand on their touch points and the posture turns across a concave fold
// (a ball climbing from a floor onto a wall), each end is carried so
// towards the other. Where the tool placed so
// would reach into the part along a move between two points (the posture
// turned evenly along it), or a move is longer than LINE_MAX, or a move
// from an upright point to a tilted one passes clear of the part, points
// placed the same way are put in along it; `before` (null: none) is the
// point, not yet placed, of the cutting element path before e that the
// move into e's first point comes from, whose move is treated alike
// (points put in go at e's start). With `pitch` > 0 (the
// levels of a CLOSE or RING area), an upright point whose ball rests on
// level ground while the end there is raised by a face beside it moves
// across its path, away from the face, to the tool's own fold where the
// end comes down onto the ground within the pitch, and one whose end rests
// there with a face rising within the pitch on one side slides towards it
// to that fold (not e's end points).
// Points without a posture and other tool kinds' points stay. 0; -1 an
// argument missing or no memory; -2 the work meshes failed (e is then
// unchanged).
int kvnToolAxis(NSplbfEltPPts* e, NScmnfTarShp* tar, NSkvnfCalCnd* cal, std::int32_t uid,
                const NSplbfPlyLPnt* before, double pitch);
// The ends of a cutting element path e placed by kvnToolAxis where it
// meets an element path that is not cut, whose points stand upright: the
// tool standing tilted at e's first point comes down onto it along its
// posture from the ball centre of that point, and from its last point
// goes up along its posture to that point's ball centre. There the end
// lies inside the ball the scan model keeps clear of the part, whatever
// its posture, and the tool turns upright without reaching into the
// part; a tilted end turned upright on the part would sweep its rim into
// it. `first` and `end` are e's end points as the scan model gave them
// (before kvnToolAxis), null where e meets a cutting element path there;
// an end that stands upright needs none. 0; -1 no memory.
int kvnBallEnds(NSplbfEltPPts* e, const NSplbfPlyLPnt* first, const NSplbfPlyLPnt* end,
                std::int32_t uid);
// A closed level e of a CLOSE or RING area (its last point its first, in
// memory, not yet placed), laid `pitch` apart: the trace starts and ends
// it on a chord cut across a corner of its loop, which a 5-axis flat or
// bull-nose end, square to a convex face, would leave as the corner's
// material (the face curving away from its flat). Where the lines of the
// loop's last side and first side, carried on past the chord, meet within
// the pitch of its start and turn by 30 degrees or more, e starts at that
// corner (the height where the lines reach it, the posture of its first
// point). 0; -1 no memory.
int kvnLoopCorner(NSplbfEltPPts* e, double pitch, double tol, std::int32_t uid);
// Largest gap between the samples of a move: TOLERANCE / 4 of sag on the
// ball's centre path (by the tool's ball or corner radius), at least
// TOLERANCE.
double kvnMoveStep(const NSkvnfCalCnd* cal);
