// Internal to the run's records: names of run records and settings that no
// stage reads, kept beside the records they stand for (the tests check them
// against those records).
#pragma once

#include <cstdint>

#include "run/nskvn_run.h"

// The machining stages name the point of a shape either way.
using NSkvnfShpPnt = NSkvnfArePnt;
// DBGCL with the DBGTRS window: the range of CL numbers, the window mode
// (0 everywhere) and the window (lower and upper x, lower and upper y).
struct NSkvnfDbgCLRng {
  std::int32_t (&clA)[2];
  std::int32_t& winMod;
  double (&winA)[4];
};
inline const NSkvnfDbgCLRng NSkvnxDbgCLRng{NSkvnxDbgCLA, NSkvnxDbgTrsMod, NSkvnxDbgTrsBoxA};
