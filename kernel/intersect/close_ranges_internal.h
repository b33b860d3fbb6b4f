// Internal to kernel/intersect: the range walk shared by the close-range
// workers and their snap helpers.
#pragma once

#include "kernel/intersect/ycommon.h"

// Acceptance rule of a run of marked check points.
enum class YkccRule { kSegments, kLine, kFree };

// Whether the run from record s to record e is long enough.
bool ykcc05Accept(YkccRule rule, int dim, double tol0, const double* s, const double* e);
// Runs of marked records (sorted by slot k1) into range pairs: range1 from
// slot k1, range2 from slot k2. 0 with *num_p ranges; 1 none.
int ykcc05Walk(int cnt, const YChkPnt recs[], int k1, int k2, YkccRule rule, int dim,
               double tol0, int max_num, int* num_p, double range1[][2], double range2[][2]);
// Snap dumps of the results and of a record array.
void ykcc05SnpOut(int status, int num, double range1[][2], double range2[][2]);
void ykcc05SnpRecs(const char* title, int cnt, const YChkPnt recs[]);
// Sorts records ascending by slot key, keeping equal keys in their order.
void ykcc05SortStable(int cnt, YChkPnt recs[], int key);
