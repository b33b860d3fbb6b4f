// Internal helper of the CRE PATH stage (not part of the public header).
#pragma once

#include "scan/nsscn.h"

// Parks (mode 0) the scan polylines of both sets that hold points in the
// polyline store, or gets back (mode 1) those whose points are filed there.
// 0; -1 a null set or another mode; -2 a put failed; -3 a get failed (it
// stops at the first failure). The first argument is not used.
int kvnOMMSub00(int traced, NSscnfScnSet* xSet, NSscnfScnSet* ySet, int mode);
