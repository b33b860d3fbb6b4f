// In/out judgements of many points against one closed point line.
#pragma once

#include <vector>

// The judgement of NSscnJdgInOut (without the edge) for many points
// against one point line: its edges bucketed by x once, each point tested
// only against the edges within tol of it in x. The points stay the
// caller's.
struct NSscnfJdgIdx {
  void Make(int numPnt, const double (*pntsA)[3], double tol);
  // 0, or NSscnJdgInOut's -1.
  int InOut(const double* pntA, int* inoutP) const;

  int n = 0;
  const double (*pts)[3] = nullptr;
  double tol = 0.0, x0 = 0.0, w = 0.0;
  int nb = 0;
  bool plain = true;       // no buckets: every point walks every edge
  std::vector<int> start;  // bucket q holds edges[start[q] .. start[q + 1])
  std::vector<int> edges;  // edge k runs from point k to point k + 1
};
