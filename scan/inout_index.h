// In/out judgements of many points against one closed point line: a public
// header of the scan layer beside scan/nsscn.h, for the callers that test
// many points against one line (the offset stage's 2D uncut areas).
#pragma once

#include "base/bdg_ids.h"
#include "base/bm_array.h"

// The judgement of NSscnJdgInOut (without the edge) for many points
// against one point line: its edges bucketed by x once, each point tested
// only against the edges within tol of it in x; of the edges that span the
// point's bucket, those wholly above it are counted by a binary search.
// The points stay the caller's; the buckets are memory-manager areas,
// released with the index.
struct NSscnfJdgIdx {
  // 0; -1 no memory for the buckets: the index is left plain and still
  // answers, by the walk over every edge.
  int Make(int numPnt, const double (*pntsA)[3], double tol);
  // 0, or NSscnJdgInOut's -1.
  int InOut(const double* pntA, int* inoutP) const;

  int n = 0;
  const double (*pts)[3] = nullptr;
  double tol = 0.0, x0 = 0.0, w = 0.0;
  int nb = 0;
  bool plain = true;  // no buckets: every point walks every edge
  // Bucket q holds edges[start[q] .. start[q + 1]) and, of the edges that
  // span it (both ends in buckets on either side), spans[spanStart[q] ..
  // spanStart[q + 1]) by their lower end. Edge k runs from point k to
  // point k + 1.
  struct Span {
    double low;  // the lower end's y
    int k;
  };
  BmArray<int> start{BDG_ID_NSscnJdgInOut};
  BmArray<int> edges{BDG_ID_NSscnJdgInOut};
  BmArray<int> spanStart{BDG_ID_NSscnJdgInOut};
  BmArray<Span> spans{BDG_ID_NSscnJdgInOut};
};
