// The mesh grid of a surface (initial patches, interval division, the grid
// with its refinement, vertices and faces), and the shared pieces of its
// files: the offset of a surface point along its normal, the distance of a
// point from a chord, and lists taken from the pipeline's work page.
#pragma once

#include <cmath>
#include <cstdint>

#include "base/bdg_ids.h"
#include "base/bm.h"
#include "kernel/base/zgeom.h"
#include "model/boundary_loops_internal.h"
#include "model/nsglb.h"

// Mesh grid of a surface: the initial patches by surface kind, the division
// of patch intervals by chord checks, the grid with its refinement and the
// vertices with normals. page is the mesh pipeline's work page (a variable
// page of the memory manager): records and parameter lists are its
// segments. Offset directions (ofsdir): 0 none, 1 along the normals, 2
// against them, 3 both sides; ofsval the offset the mesh must stay accurate
// for. uv boxes are u min, v min, u max, v max.

struct YRvlAtr;

// Initial patches: U and V lists (unum + 1 and vnum + 1 ascending values).
// Division kinds: 1 free-form (divided further by chord checks), 2 final.
struct NPchDat {
  std::int32_t unum, vnum;
  double* uprmA;
  double* vprmA;
  std::uint8_t udvkind, vdvkind;
};

// Division of one patch interval: dvnum inner parameters in prmA (null when
// dvnum is 0), equally spaced inside the interval.
struct NDivDat {
  std::int32_t dvnum;
  double* prmA;
};

// Parameter grid of a surface's mesh. Grid point (i, j) lies at (U[i], V[j])
// and is vertex j (unum + 1) + i + 1; cell (i, j) has the upper-left
// triangle (A, C, D) with face index 2 (j unum + i) and the lower-right one
// (A, B, C) after it, A = (i, j), B = (i + 1, j), C = (i + 1, j + 1), D =
// (i, j + 1). facflg (2 unum vnum class bytes), dgnflg (degenerate-face
// bytes: 1 short edge along u, 2 along v) and vtxA come from malloc and are
// freed with free by the grid's owner; the lists are work-page segments.
struct NMshDat {
  std::int32_t unum, vnum;
  double* uprmA;
  double* vprmA;
  std::uint8_t* facflg;  // 0 open, 1 inside, 2 outside, 3 crossed
  std::uint8_t Utyp, Vtyp;
  std::uint8_t* dgnflg;
  double Urdia, Vrdia;
  std::int32_t us, ue, vs, ve;  // 1: that grid border collapses into a pole
  double usprm, ueprm, vsprm, veprm;
  std::int32_t vtxnum;
  NVtxDat* vtxA;
};

// Initial patches of srf by its kind into a new record of page (*pchP null
// on failure). Arcs are divided within plytol on their radius (plus ofsval
// when ofsdir is not 0). 0; -1 no memory; -2 a kind outside 1 to 7; -10 to
// -16 the member of kinds 1 to 7 failed. Members: 0; -1 no memory; -2 a
// profile on its axis; -3 the arc could not be made; -4 it could not be
// approximated by points; -10 a conic profile could not be converted.
int NSglbNInPcCre(void* page, const YSrf* srf, int ofsdir, double ofsval, const double* tolA,
                  const double* prmtolA, double chktol, double plytol, NPchDat** pchP);
int NSglbNInPcPln(void* page, const YSrf* srf, int ofsdir, double ofsval, const double* tolA,
                  const double* prmtolA, double chktol, NPchDat* pch);
int NSglbNInPcTbc(void* page, const YSrf* srf, int ofsdir, double ofsval, const double* tolA,
                  const double* prmtolA, double chktol, double plytol, NPchDat* pch);
int NSglbNInPcRvl(void* page, const YSrf* srf, int ofsdir, double ofsval, const double* tolA,
                  const double* prmtolA, double chktol, double plytol, NPchDat* pch);
int NSglbNInPcCyl(void* page, const YSrf* srf, int ofsdir, double ofsval, const double* tolA,
                  const double* prmtolA, double chktol, double plytol, NPchDat* pch);
int NSglbNInPcCon(void* page, const YSrf* srf, int ofsdir, double ofsval, const double* tolA,
                  const double* prmtolA, double chktol, double plytol, NPchDat* pch);
int NSglbNInPcSph(void* page, const YSrf* srf, int ofsdir, double ofsval, const double* tolA,
                  const double* prmtolA, double chktol, double plytol, NPchDat* pch);
int NSglbNInPcFsf(void* page, const YSrf* srf, int ofsdir, double ofsval, const double* tolA,
                  const double* prmtolA, double chktol, double plytol, NPchDat* pch);
// The profile point of a surface of revolution farthest from its axis, its
// foot on the axis and the distance. 0; -10 a conic profile could not be
// converted.
int NSglbNInPcRvl_01(const YRvlAtr* rvl, const double* tolA, double* pnt, double* foot,
                     double* dist);

// Division counts of the patch intervals of each direction of kind 1
// (*udivP, *vdivP: unum resp. vnum entries in page, null for kind 2). 0;
// -1 no memory; -2 patches without intervals; -3 a point evaluation failed
// in a detailed pass (no lists); -11 a corner evaluation failed in the
// rough pass of a free surface (the lists are still made).
int NSglbNPcUVDv(void* page, const NPchDat* pch, YSrf* srf, const NLopSet* lop, int ofsdir,
                 double ofsval, const double* tolA, const double* prmtolA, double chktol,
                 double plytol, NDivDat** udivP, NDivDat** vdivP);
// Sample parameters of the interval [a, b]: a, the samples prm[0 .. n - 2]
// inside it at least tol from both ends, b. list has room for n + 2. 0; -1
// b below a.
int NSglbNPcUVDv_01(int n, const double* prm, double a, double b, double tol, int* cnt,
                    double* list);
// Inner points a span P..C with middle M needs: 0 when M lies within chktol
// of the chord, else 1 to 15 from its bend. Always 0.
int NSglbNPcUVDv_02(const double* P, const double* M, const double* C, const double* tolA,
                    const double* prmtolA, double chktol, int* cnt);
// Releases division lists of NSglbNPcUVDv (n entries) in their page.
void NSglbNDivFre(NDivDat* div, std::int32_t n);

// Extra division count (0 to 50) of a cell from how far its diagonals
// corner 1 - corner 4 and corner 2 - corner 3 pass each other, the corners
// moved along their normals by the offset. 0; 1 the count was cut to 50.
int NSglbNMshDvNm(const YSrf* srf, const double* p1, const double* n1, const double* p2,
                  const double* n2, const double* p3, const double* n3, const double* p4,
                  const double* n4, int ofsdir, double ofsval, const double* tolA, double chktol,
                  int* cnt);
// Refines the n parameters prm of the iso line at uvprm (uvflg 1: v values
// at u = uvprm, else u values at v = uvprm) until chords of the (offset)
// surface stay within chktol. 0 a new list (*listP, a memory-manager area
// the caller frees); 1 no interval needs dividing (no list); 10 the range
// is shorter than the parameter tolerance of its direction; -1 memory; -2
// fewer than 2 parameters; -3 a point evaluation failed.
int NSglbNPrPreCk(const YSrf* srf, int uvflg, double uvprm, int n, const double* prm, int ofsdir,
                  double ofsval, const double* tolA, const double* prmtolA, double chktol,
                  int* nP, double** listP);
// Puts the n parameters prm onto the range s..e: the first becomes s, the
// last e, inner values keep their relative places. Always 0.
int NSglbNExPrRng(int n, double* prm, double s, double e);

// The grid of srf from its initial patches into a new record of page: the
// division lists inserted, re-divided and crossed by a line through every
// hole, facflg made, the pole flags set and, for a free surface, the lists
// cut to the uv box of the outer loop. 0; 1 a cell needed more divisions
// than allowed; -1 no memory; -2 patches without intervals; -10 the patch
// division failed; -11 the hole lines failed; -12 the re-division failed.
int NSglbNInMhCre(void* page, const NPchDat* pch, YSrf* srf, const NLopSet* lop, int ofsdir,
                  double ofsval, const double* tolA, const double* prmtolA, double chktol,
                  double plytol, NMshDat** mshP);
// Re-division of a free surface's grid cell by cell. 0 re-divided; 1
// nothing to do; 2 re-divided, some cell cut at 50 divisions; -1 no memory;
// -2 a grid without intervals; -4 a cell count failed; -5 a corner
// evaluation failed.
int NSglbNMshReDv(void* page, const NPchDat* pch, const YSrf* srf, const NLopSet* lop,
                  int ofsdir, double ofsval, const double* tolA, const double* prmtolA,
                  double chktol, NMshDat* msh);
// One grid line through the middle of every hole (loop after the first),
// across the direction with fewer intervals. 0 added; 1 nothing added; -1
// no memory; -2 a grid without intervals.
int NSglbNMshPrAd(void* page, const NLopSet* lop, const double* tolA, const double* prmtolA,
                  NMshDat* msh);

// Vertices of the grid with unit normals, pole points on collapsed
// borders, degenerate-face bytes from edges shorter than dtol and, for an
// offset free surface, normals made to agree. 0; 1 normals were reversed;
// 2 neighbouring normals disagree; -1 no memory; -4 a point or normal could
// not be computed, or the normal check failed.
int NSglbEVtxCre(void* page, const YSrf* srf, const double* tolA, double dtol, int ofsdir,
                 NMshDat* msh);
// Normal agreement from the middle vertex outward, ring by ring. 0 all
// agree; 1 some reversed; 2 neighbours between 45 and 175 degrees apart
// (nothing reversed); -1 memory; -4 a vertex number out of range.
int NSglbEVtxChk(void* page, NMshDat* msh);
// Compares the normal of vertex cmp with that of the visited vertex base
// (numbers from 1), flagging cmp when it points the other way from base's
// orientation. 1 flagged; 0 not; 2 between 45 and 175 degrees apart; -1 a
// number out of range.
int NSglbEVtxChk_01(const NMshDat* msh, int base, int cmp, std::int32_t* flags,
                    std::int32_t* nflag);

// Faces of the mesh of srf from its grid: every triangle that no boundary
// crosses (class byte 3) is classed 1 inside or 2 outside, one in/out test
// per run of such triangles; the faces (2 unum vnum, C library heap, the
// caller frees them) carry the class and their vertex numbers; the vertex
// count and array are the grid's own. Periodic surfaces have their
// parameter area moved onto the first loop while the tests run and put
// back after. 0; -1 no memory; -3 an in/out test failed (both without
// faces and with the vertex array out null).
int NSglbNFacCre(void* page, YSrf* srf, NMshDat* msh, const double* tolA, const double* prmtolA,
                 double unused, int* vtxnumP, NVtxDat** vtxAP, int* facnumP, NFacDat** facAP);

// p moved by d along the unit normal n.
inline void mgOffset(const double* p, const double* n, double d, double* out) {
  for (int i = 0; i < 3; ++i) out[i] = p[i] + d * n[i];
}

// The offsets a check takes for ofsdir: +ofsval for 1 and 3, -ofsval for 2
// and 3, none (0) otherwise. Returns how many of ds are set.
inline int mgOffsetSides(int ofsdir, double ofsval, double* ds) {
  int k = 0;
  if (ofsdir == 1 || ofsdir == 3) ds[k++] = ofsval;
  if (ofsdir == 2 || ofsdir == 3) ds[k++] = -ofsval;
  if (k == 0) ds[k++] = 0.0;
  return k;
}

// Distance of M from the line through A and B (from A when they coincide).
inline double mgChordDev(const double* A, const double* M, const double* B) {
  double b[3], m[3], c[3];
  zqvt01(3, B, A, b);
  zqvt01(3, M, A, m);
  const double bl = std::sqrt(zqDot(3, b, b));
  if (!(bl > 0.0)) return std::sqrt(zqDot(3, m, m));
  zqVecCross(m, b, c);
  return std::sqrt(zqDot(3, c, c)) / bl;
}

// n doubles from the work page (null when n is not above 0 or no room).
inline double* mgTakeList(void* page, std::int64_t n) {
  if (n < 1 || n > INT32_MAX / 8) return nullptr;
  return static_cast<double*>(BmAllocVsgAry(page, n, 8));
}

// Snaps a parameter list five values to a line ("   %12.6f" each).
void mgSnpList(const double* list, std::int32_t n);
