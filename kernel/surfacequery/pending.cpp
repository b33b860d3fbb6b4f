// Placeholders for functions of this directory that are not built yet.
// Each prints one line and returns its failure value.
#include "base/bdg.h"
#include "kernel/surfacequery/yinvert.h"
#include "kernel/surfacequery/ysurfacequery.h"

// Nearest-point methods of the kinds whose searches are not built yet.
#include "kernel/surfacequery/ynearsurf.h"
