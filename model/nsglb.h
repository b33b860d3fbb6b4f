// Polyhedral model: the polyhedral approximation of surfaces.
#pragma once

#include <cstdint>

// Surface-modelling parameters handed to the polyhedral approximation.
struct NSglbMdlTol {
  double tolA[2];     // distance and angle (radians) tolerance
  double prmtolA[2];  // set by the layers that use the record
  double segtol;
  double facetol;
  double chktol;
  double dia;
  std::int32_t divmin;
  std::int32_t divmax;
};

int NSglbInt();
int NSglbTrm();

// ---------------------------------------------------------------------------
// Entity inquiries of the target tables: end points and box of a curve
// entity, box and reference direction (srfnrm) of a surface entity. Points
// and boxes are three doubles each (min x, y, z and max x, y, z). 0 done;
// 1 the entity's type is not one the inquiry takes (outputs untouched);
// -1 the entity record cannot be read (outputs untouched).
// ---------------------------------------------------------------------------

int NSglbCrvStEt(std::int32_t entid, double* spntA, double* epntA);
int NSglbCrvMnMx(std::int32_t entid, double* minA, double* maxA);
int NSglbSrfMnMx(std::int32_t entid, double* minA, double* maxA);
int NSglbSrfNrm(std::int32_t entid, double* nrmA);

// Outer edges of the surface groups, as the run keeps them in its
// calculation conditions (built with the outer-edge collection).
struct NSglbfOutEdg;
int NSglbSetEdgOt(std::int32_t fd, std::int32_t maxelt, const std::uint8_t* tarFlgA,
                  const double* tolA, double tolLen, double chkTol, double chkVal, double lopVal,
                  std::int32_t outegflg, NSglbfOutEdg** out);
int NSglbGetEdgOt(NSglbfOutEdg** edgP, std::int32_t maxelt, const double* tolA, double tolLen,
                  double chkTol, double lopVal);
// The outer flag of a boundary and its sections on the kept loops (pairs of
// doubles, a memory-manager area the caller frees; null when none).
int NSglbGetEdgSc(std::int32_t bndId, std::uint8_t* outFlg, std::int32_t* numSec, double** secP);
