// Placeholders for functions of this directory that are not built yet.
// Each prints one line and returns its failure value.
#include "base/bdg.h"
#include "kernel/oncurve/yoncurve.h"

int yspr11E2(YSrf*, int*, double*, int, double*, int, int, YCrv*, int, int, int, double*, double*,
             int, int*, double, const double*, int* uv_num_p, double** uv_ary_pp,
             int* uv_grp_num_p, int*, double**, int*) {
  if (uv_num_p != nullptr) *uv_num_p = 0;
  if (uv_ary_pp != nullptr) *uv_ary_pp = nullptr;
  if (uv_grp_num_p != nullptr) *uv_grp_num_p = 0;
  return BdgNotBuilt("yspr11E2", -9);
}
