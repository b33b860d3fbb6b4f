// Pieces of the surface checks against the tool axis (z): the normal
// samplers of the undercut check by surface kind, the undercut classes and
// the circle through three surface points of the fillet check.
#pragma once

struct YSrf;
struct YCrv;

// One normal sample of the undercut check at uv: with mode 1 only inside
// the trimmed area; the normal replaces MaxNV when its z is larger and
// MinNV when its z is smaller. 0 sampled; 1, 2 or 3 the point's trimming
// class (not sampled); another positive status of the evaluation; -7 the
// evaluation failed.
int NSglbChkSOPre(const YSrf* srf, const double* uv, double* MaxNV, double* MinNV,
                  const double* tolA, int mode);

// Samples along the profile crv: uv[index] (0 u, 1 v) runs over the
// curve's parameter range (arcs from half a degree inside each end in
// steps of 15 degrees and the far end, a line segment at its middle, a free
// curve at 0.1, 0.5 and 0.9 of every segment) with NSglbChkSOPre at each
// value; uv keeps the last value. 0; -1 a sample failed (the others are
// taken); -2 a curve kind not sampled.
int NSglbChkSOCbl(const YSrf* srf, const YCrv* crv, double* uv, double* MaxNV, double* MinNV,
                  int index, const double* tolA, int mode);

// Normal samplers by surface kind: MaxNV / MinNV (three doubles each, in
// and out) keep the sampled unit normal of largest / smallest z; mode 1
// takes only samples inside the trimmed area. Analytic kinds step 15
// degrees from half a degree inside each end of their angle ranges, free
// surfaces take fractions of their knot spans.
// Plane: 0. Tabulated cylinder: the status of NSglbChkSOCbl. Surface of
// revolution: 0 or the first negative status of NSglbChkSOCbl. Cylinder and
// cone: 0; -1 a loop sample failed; -2 the last one. Sphere: 0; -1. Free
// surface: 0; 11 too few samples inside the trimmed area (mode 1); -1 a
// span sample failed; -2, -3 the sampling over the trimmed range failed.
int NSglbChkSOPln(const YSrf* srf, double* MaxNV, double* MinNV, const double* tolA, int mode);
int NSglbChkSOTbc(const YSrf* srf, double* MaxNV, double* MinNV, const double* tolA, int mode);
int NSglbChkSORvl(const YSrf* srf, double* MaxNV, double* MinNV, const double* tolA, int mode);
int NSglbChkSOCyl(const YSrf* srf, double* MaxNV, double* MinNV, const double* tolA, int mode);
int NSglbChkSOCon(const YSrf* srf, double* MaxNV, double* MinNV, const double* tolA, int mode);
int NSglbChkSOSph(const YSrf* srf, double* MaxNV, double* MinNV, const double* tolA, int mode);
int NSglbChkSOFsf(const YSrf* srf, double* MaxNV, double* MinNV, const double* tolA, int mode);
// Samples of a free surface in mode 1 at 0.1 .. 0.9 of its spans, or of the
// whole range umin..umax (vmin..vmax) when uflg (vflg) is set, skipping
// positions outside that range. 0 more than 8 samples taken; 1 at most 8;
// -1 a sample failed.
int NSglbChkSOFsf_01(const YSrf* srf, int uflg, double umin, double umax, int vflg, double vmin,
                     double vmax, const double* tolA, double* MaxNV, double* MinNV);

// Undercut classes (offlg): 0 no normal faces down, 1 none faces up and
// some down, 2 some up and some down, 3 all sideways; 99 not set.
constexpr int NSGLB_OFL_NOFKK = 0;
constexpr int NSGLB_OFL_FKK = 1;
constexpr int NSGLB_OFL_ICHFKK = 2;
constexpr int NSGLB_OFL_FUTEI = 3;
constexpr int NSGLB_OFL_UNSET = 99;

// Samples srf by its kind and classes its extreme normals into *offlg
// (surfaces of class cfmflg are dumped while traced). Mode 0 samples the
// untrimmed area and repeats a partly-down answer on the trimmed area.
// The sampling status (0 or positive); 1 nothing sampled (mode 1), or in
// mode 0 a repeat that sampled nothing; 2 too few samples inside the
// trimmed area (offlg 2 after a mode-0 repeat, else untouched); -8 a kind
// outside 1 to 7; -10 nothing sampled in mode 0; sampler status x 10 -
// kind when the sampler failed. offlg is untouched on negative results.
int NSglbChkSOSwt(const YSrf* srf, double* MaxNV, double* MinNV, const double* tolA, int* offlg,
                  int cfmflg, int mode);

// Circle through the surface points at the parameters suv, cuv and euv:
// *arctyp 1 its centre lies on the upper side of the surface at cuv (the
// side of the normal turned to point up), 2 on the lower side, 0 no usable
// circle (then rad and the points past spnt may be unset). 0; -1 null
// surface; -2 a surface point failed; -3 the circle construction failed.
int NSglbChkArc(const YSrf* srf, const double* suv, const double* cuv, const double* euv,
                const double* tolA, int* arctyp, double* rad, double* cpnt, double* spnt,
                double* epnt);
