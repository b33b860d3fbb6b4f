// The detail calculation of the boundary lines: the trace lines gathered
// into the line-data and ND lists, their ends joined in the branch blocks,
// the two-level blocks projected, the ND list cleaned and connected.
#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "base/bm.h"
#include "boundary/nsbnd.h"

namespace {

// The grid of the run now in the detail calculation.
const NSbndKukakuDef* crdGrid = nullptr;

}  // namespace

const NSbndKukakuDef* NSbndCrDGrid() { return crdGrid; }
NSbndCrDGridUse::NSbndCrDGridUse(const NSbndKukakuDef* grid) : prev(crdGrid) { crdGrid = grid; }
NSbndCrDGridUse::~NSbndCrDGridUse() { crdGrid = prev; }
