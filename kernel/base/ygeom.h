// Elementary geometry of the kernel: yes/no geometric tests, feet and
// nearest points of lines, segments, planes and circles, intersections of
// lines, segments, planes, circles and boxes, segment forms of lines,
// circles and ellipses, nearest points on bicubic patch nets, the support
// routines of the nearest-point queries, tangents through three points and
// polyline scans.
//
// Conventions: points and vectors are arrays of 3 doubles, of which an
// operation with a dimension argument reads the first dim; a box is 6
// doubles (min x, y, z, max x, y, z); told is a distance tolerance and tola
// an angle tolerance in radians; a tolerance pair tol is (distance, angle).
// Every operation returns an int status: 0 as a rule for success, small
// positive values for answers, negative values for failures (reported
// through BdgErrSts by the traced operations).
#pragma once

// ---- Nearest-point and intersection record (nstinf, xpinf): 9 doubles ----
constexpr int kGeoNstLen = 9;
constexpr int kGeoNstPnt1 = 0;  // point on the first element (x, y, z)
constexpr int kGeoNstPrm1 = 3;  // its parameter on the first element
constexpr int kGeoNstPnt2 = 4;  // point on the second element (x, y, z)
constexpr int kGeoNstPrm2 = 7;  // its parameter on the second element
constexpr int kGeoNstDist = 8;  // distance (squared in znlnD0)

// ===================================================================
// Geometric tests
// ===================================================================

// Vectors parallel in either sense (zkvt00), pointing the same way (zkvt01)
// or perpendicular (zkvt02) within tola.  0 yes; 1 no; 2 a vector too
// short; -1 dim below 1.
int zkvt00(int dim, const double* unit1, const double* unit2, double tola);
int zkvt01(int dim, const double* unit1, const double* unit2, double tola);
int zkvt02(int dim, const double* unit1, const double* unit2, double tola);
// Points coincide within tol[0].  0 coincide; 1 apart; -1 bad dim.
int zkpp00(int dim, const double* point1, const double* point2, const double* tol);
// Point against a box.  0 outside (dist_p, the nearest box point pnto and
// status_p: 1 vertex or edge, 0 face); 1 on the box within told (pnto =
// pnt); 2 inside (pnto 0); -9 bad box or dim.
int zkpb01(int dim, const double* pnt, const double* box, double told, double* dist_p,
           int* status_p, double* pnto);
// 1 when point lies more than upper_dist outside the box of the num points
// of pary (3 doubles each) on some axis; else 0.
int zkpb02(int dim, const double* point, int num, const double* pary, double upper_dist);
// Point on the line lin_pnt + t lin_dir within told.  0 on; 1 off (*prm_p
// the foot's parameter); -9 the foot failed.
int zkpl10(const double* pnt, int lin_dim, const double* lin_pnt, const double* lin_dir,
           double told, double tola, double* prm_p);
// 1 when every one of the n poles lies beyond the plane through point
// normal to the direction of their centroid by more than sqrt(tol); else 0.
int zkhuM0(const double* point, int n, const double* pole, double tol);
// Extent of a circle or arc centre + ra cos t base_x + rb sin t base_y along
// dir, measured from pnt (*ts_p minimum, *te_p maximum).  0 the arc lies
// within tol of the plane through pnt normal to dir; 1 not; -30 failure.
int zkclM0(int dim, double ra, double rb, const double* centre, const double* base_x,
           const double* base_y, double ts, double te, const double* pnt, const double* dir,
           int arc_flag, int out_flag, double tol, double* ts_p, double* te_p);
// xy box of nump points (3 doubles each) widened by told, z range 0.  0.
int zkpbJ0(int nump, const double* pnt, double told, double* box);

// ===================================================================
// Feet and nearest points of lines, segments and planes
// ===================================================================

// Foot of pnt on the line pntln + t dirln.  0; 1 vertical 3D line seen from
// a 2D point (foot pntln, parameter 0, xy distance); -9 no direction.
int zhpl00(int dim, const double* pnt, int dimlin, const double* pntln, const double* dirln,
           double told, double tola, double* hpnt, double* hprm_p, double* hdst_p);
// Nearest point of the segment to pnt: the foot (*h_flg_p 0) or an end
// point (1).  0; 2 degenerate segment; negative failure.
int znpl01(int dim, const double* pnt, int dimln, const double* spntln, const double* epntln,
           double told, double tola, double* nstpnt, double* nstprm_p, int* h_flg_p,
           double* dist_p);
// Foot of pnt on the plane (plpnt, unit plnrm) and the signed (zhpi01) or
// unsigned (zhpi00) distance.  0; 1 pnt lies on the plane within told.
int zhpi01(const double* pnt, const double* plpnt, const double* plnrm, double told,
           double* hpnt, double* hdst_p);
int zhpi00(const double* pnt, const double* plpnt, const double* plnrm, double told,
           double* hpnt, double* hdst_p);
// Foot pn of p on the line po + t dvec with a unit dvec.  0; -1 bad dim;
// -2 dvec not of unit length within tol_len; -9.
int znpiD1(int dim, const double* p, const double* dvec, const double* po, double tol_len,
           double* pn, double* tn, double* dn);
// Nearest points of two infinite lines.  0; 1 parallel and apart; 2
// parallel and coincident; -9.
int znln00(int nstdim, int dim1, const double* pnt1, const double* dir1, int dim2,
           const double* pnt2, const double* dir2, double told, double tola, double* nstinf);
// Nearest points of two segments with their normalised parameters and the
// squared distance at nstinf[8].  Always 0.
int znlnD0(int nstdim, int dim1, const double* ps1, const double* pe1, int dim2,
           const double* ps2, const double* pe2, double told, double tola, double* nstinf);
// Record of pnta nearest to pnt.  0; -1 dim; -2 rec_num; -3 rec_size; -4
// rec_pos; -5 rec_size - rec_pos; -9.
int znpp01(int dim, const double* pnt, int rec_num, int rec_size, int rec_pos,
           const double* pnta, double* dst_p, int* index_p);

// ===================================================================
// Intersections of lines and segments
// ===================================================================

// 0 meet within told; 1 do not; 2 coincide (xpinf all 0); -9.
int zxln00(int xdim, int dim1, const double* pnt1, const double* dir1, int dim2,
           const double* pnt2, const double* dir2, double told, double tola, double* xpinf);
int zxln02(int xdim, int dim1, const double* pnt1, const double* dir1, int dim2,
           const double* spnt2, const double* epnt2, double told, double tola, double* xpinf);
int zxln01(int xdim, int dim1, const double* spnt1, const double* epnt1, int dim2,
           const double* spnt2, const double* epnt2, double told, double tola, double* xpinf);

// ===================================================================
// B-spline segment forms of lines, circles and ellipses
// ===================================================================

// option: 1 counts only (nothing written), 2 break points only, other
// values break points and control points.
int zksgA0(int dim, const double* pnt, const double* drc_vec, double ts, double te, int option,
           double* brk, double* cp);
// Circular arc of nsgm degree-2 segments; cp has room for ncp points.  0; -9.
int zksgA1(int dim, const double* center, const double* base_x, const double* base_y,
           double rad, double ts, double te, int ncp, int nsgm, int option, double* brk,
           double* cp);
// Elliptic arc of nsgm degree-2 segments.  0; -9.
int zksgA2(int dim, const double* center, const double* base_x, const double* base_y,
           double arad, double brad, double ts, double te, int ncp, int nsgm, int option,
           double* brk, double* cp);
// Segments needed between two points with end tangents for tol.  0; -9.
int zacl02(int dim, const double* pnt1, const double* pnt2, const double* tan1,
           const double* tan2, double tol, int* nsgm_p);
// Largest segment angle of a circle conversion for tol.  0.
int zwaclTBJ0(double tol, double* ang);
// Reverse num doubles (J0) or num points of 3 doubles (J1); otbl may be tbl.
int zwrvsTBJ1(const double* tbl, int num, double* otbl);

// ===================================================================
// Nearest points on bicubic patch nets
// ===================================================================

// The 16 control points of patch (iu, iv) (from 1) of a net of nsgmu x
// nsgmv bicubic patches, row by row, coordinate by coordinate.  0.
int zsBicPchCp(const double* top_cp, int nsgmu, int nsgmv, int iu, int iv, double* x00,
               double* y00, double* z00, double* x10, double* y10, double* z10, double* x20,
               double* y20, double* z20, double* x30, double* y30, double* z30, double* x01,
               double* y01, double* z01, double* x11, double* y11, double* z11, double* x21,
               double* y21, double* z21, double* x31, double* y31, double* z31, double* x02,
               double* y02, double* z02, double* x12, double* y12, double* z12, double* x22,
               double* y22, double* z22, double* x32, double* y32, double* z32, double* x03,
               double* y03, double* z03, double* x13, double* y13, double* z13, double* x23,
               double* y23, double* z23, double* x33, double* y33, double* z33);
// 1 when point lies outside the box of the 16 points widened by margin.
int zqPntPchBox(const double* point, double x00, double y00, double z00, double x10,
                double y10, double z10, double x20, double y20, double z20, double x30,
                double y30, double z30, double x01, double y01, double z01, double x11,
                double y11, double z11, double x21, double y21, double z21, double x31,
                double y31, double z31, double x02, double y02, double z02, double x12,
                double y12, double z12, double x22, double y22, double z22, double x32,
                double y32, double z32, double x03, double y03, double z03, double x13,
                double y13, double z13, double x23, double y23, double z23, double x33,
                double y33, double z33, double margin);
// First guess on a patch from a 3 x 3 grid.  1 a sample nearer than tolh
// (outputs written); 0 otherwise.
int znpsD1(const double* point, const double* top_cp, int nsgmu, int nsgmv, const int* ipat,
           const double* coef, double tolh, double* rel_iuv, double* hpnt, double* hdist_p,
           double* hnrm, double* dvec);
// Damped Newton iteration on one patch.  0 converged on the patch; 1
// converged off it; 2 no solution.
int znpsD2(const double* point, const int* ipat, const double* coef, int pon_flag, double tolh,
           double* hpnt, double* rel_huv, double* hdist_p, double* hnrm, double* dvec);

// ===================================================================
// Support routines of the nearest-point queries (untraced)
// ===================================================================

// *status_p 0 when the surface point val[0..2] (with Su, Sv) is the foot of
// point within tol; 1 not yet.  0.
int znpsRp(const double* point, const double* val, const double* tol, int* status_p);
// t brought into ts..te by whole periods.  0 inside; 1 in the gap.
int znpcRn(double t, double ts, double te, double period, double* t_out);
// Angle of rotation about the axis (origin, unit rev_vec) from pnt1 to
// pnt2, right-handed for sense 1.  0.
int znpsRr(const double* origin, const double* rev_vec, const double* pnt1, const double* pnt2,
           int sense, double* ang_p);
// Point and derivatives 1..d_ord of a Bezier curve of degree ord (at most
// 20).  0; -1 a degree outside 0..20 (nothing written).
int znpcRv(double t, int ord, const double* cp, int d_ord, double* val);
// Whether t lies at ts or te within tol[0] (*ends_p a YeEndsf value: YSON,
// YEON or YOFF).  0.
int znpcRe(int dim, const double* val, double ts, double te, double t, const double* tol,
           int* ends_p);

// ===================================================================
// Tangents and curves through three points
// ===================================================================

// Unit tangent at point pos_flag (1..3) by circle (apx_flag 0) or parabola
// (1).  0; 1 degenerate configuration answered; 2 all points coincide
// (tlin 0); -1 dim; -2 apx_flag; -3 pos_flag; -9.
int ztcp00(int dim, const double* point1, const double* point2, const double* point3,
           int apx_flag, int pos_flag, double tol_len, double tol_ang, double* tlin);

// ===================================================================
// Polyline crossings and nearest points
// ===================================================================

// Crossings of the axis-parallel line through point (coordinate dir_flag
// constant) with the polyline within ts..te: counted (zxlnE1) or stored
// (zxlnE0; 1 when more than max_num would be stored).
int zxlnE1(const double* point, int dir_flag, double ts, double te, int np,
           const double* pary_p, int* xnum_p);
int zxlnE0(const double* point, int dir_flag, double ts, double te, int np,
           const double* pary_p, int max_num, int* xnum_p, double* xpnt_p, double* xt_p,
           double* xsgt_p);
// Nearest point of the polyline to point_p, its polyline parameter and
// distance.  0.
int znplE0(int dim, const double* point_p, int np, const double* pary_p, double* hpnt_p,
           double* hsgt_p, double* hdist_p);

// ===================================================================
// Intersections with planes, circles and boxes
// ===================================================================

// Line and plane.  0; 1 parallel and off the plane; 2 in the plane; -9.
int zxli00(const double* lin_pnt, const double* lin_dir, const double* pln_pnt,
           const double* pln_nrm, double told, double tola, double* xpnt, double* xprm_p);
// Two planes: unit direction and the point nearest to the origin.  0; 1
// none; -30.
int zxip00(const double* plpnt1, const double* plnrm1, const double* plpnt2,
           const double* plnrm2, double tola, double* lnpnt, double* lnvec);
// Crossings of a 2D line and a circle.  0 one or two; 1 none; -9.
int zxlc00(const double* pntl, const double* dirl, const double* circle, double told,
           double tola, int* nstnum_p, double* xpinf1, double* xpinf2);
// Crossings of two coplanar circles.  0 one or two; 1 none; 2 the same
// circle; negative failure.
int zxcr00(const double* circle1, const double* circle2, double told, double tola,
           int* nstnum_p, double* nstinf1, double* nstinf2);
// Two points of a 2D line on the box's edge lines.  0; 1 the line misses
// the box; -9.
int zwkblJ2(int dim, const double* lin_pnt, const double* lin_dir, const double* box,
            double told, double tola, double* pnt1, double* prm1, double* pnt2, double* prm2);
