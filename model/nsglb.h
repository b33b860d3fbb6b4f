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
