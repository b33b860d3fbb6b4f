// Polyline store: paths of a run kept as polylines under a type, group and
// logical address.
#pragma once

// Polyline tolerances.
struct NSplbTol {
  double tolA[2];  // distance and angle (radians) tolerance
  double linetol;
  double parltol;
  double verttol;
  double hekktol;
};

int NSplbIofInt();
int NSplbIofPlIoI(int numply, int* numgrpA);
int NSplbIofPlIoT();
int NSplbIofTrm();
