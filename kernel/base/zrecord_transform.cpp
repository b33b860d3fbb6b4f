// Transformation and translation of arrays of point or vector records. The
// first dim doubles of a record are its coordinates; the rest is carried
// through. The output may be the input array. Traced.
#include <cstddef>
#include <cstring>

#include "base/bdg.h"
#include "kernel/base/zgeom.h"
#include "kernel/base/zgeom_internal.h"

namespace {

void zfptSnapRecords(const char* label, int count, int rec_size, const double* recs) {
  for (int i = 0; i < count; ++i) {
    Bdgsnp(label, "%E", recs + static_cast<std::size_t>(i) * rec_size, rec_size, 3);
  }
}

// Shared start of the three operations: snaps the arguments (t_mtr when
// given), checks them in order and copies the records to the output.
// count_name labels the count; count_msg is its error line. 0, or the
// failing status after its message and status report.
int zfptBegin(bool snap, int dim, const char* count_name, const char* count_msg, int count,
              int rec_size, const double* t_mtr, const char* in_name, const double* in,
              double* out) {
  if (snap) {
    BdgSnpVal("dim", "%d", dim);
    BdgSnpVal(count_name, "%d", count);
    BdgSnpVal("rec_size", "%d", rec_size);
    if (t_mtr != nullptr) Bdgsnp("t_mtr", "%E", t_mtr, 16, 4);
  }
  int status = 0;
  const char* msg = nullptr;
  if (dim != 2 && dim != 3) {
    status = -1;
    msg = " dim error ";
  } else if (count <= 0) {
    status = -2;
    msg = count_msg;
  } else if (rec_size < dim) {
    status = -3;
    msg = " rec_size error ";
  }
  if (status != 0) return BdgFail(snap, msg, status);
  if (snap) zfptSnapRecords(in_name, count, rec_size, in);
  if (in != out) {
    std::memmove(out, in,
                 static_cast<std::size_t>(count) * static_cast<std::size_t>(rec_size) *
                     sizeof(double));
  }
  return 0;
}

}  // namespace

int zfpt00(int dim, int num_vct, int rec_size, const double* pnti, const double* t_mtr,
           double* pnto) {
  BDG_TRACE(61037, "zfpt00");
  const bool snap = bdg_trc.snapping();
  const int status = zfptBegin(snap, dim, "num_vct", " num_vct error ", num_vct, rec_size,
                               t_mtr, "pnti", pnti, pnto);
  if (status != 0) return status;
  for (int i = 0; i < num_vct; ++i) {
    double* r = pnto + static_cast<std::size_t>(i) * rec_size;
    const double p[4] = {r[0], r[1], dim == 3 ? r[2] : 0.0, 1.0};
    double q[4];
    zqmx02(4, 4, t_mtr, 4, 1, p, q);
    for (int k = 0; k < dim; ++k) r[k] = q[k];
  }
  if (snap) zfptSnapRecords("pnto", num_vct, rec_size, pnto);
  return 0;
}

int zfvt00(int dim, int num_vct, int rec_size, const double* vcti, const double* t_mtr,
           double* vcto) {
  BDG_TRACE(61508, "zfvt00");
  const bool snap = bdg_trc.snapping();
  const int status = zfptBegin(snap, dim, "num_vct", " num_vct error ", num_vct, rec_size,
                               t_mtr, "vcti", vcti, vcto);
  if (status != 0) return status;
  for (int i = 0; i < num_vct; ++i) {
    double* r = vcto + static_cast<std::size_t>(i) * rec_size;
    double v[3] = {0.0, 0.0, 0.0};
    for (int k = 0; k < dim; ++k) v[k] = r[k];
    for (int k = 0; k < dim; ++k) {
      double s = 0.0;
      for (int j = 0; j < dim; ++j) s += t_mtr[4 * k + j] * v[j];
      r[k] = s;
    }
  }
  if (snap) zfptSnapRecords("vcto", num_vct, rec_size, vcto);
  return 0;
}

int zfpt05(int dim, int num_pnti, int rec_size, const double* vec, const double* pnti,
           double* pnto) {
  BDG_TRACE(61501, "zfpt05");
  const bool snap = bdg_trc.snapping();
  if (snap && (dim == 2 || dim == 3)) Bdgsnp("vec", "%E", vec, dim, 3);
  const int status = zfptBegin(snap, dim, "num_pnti", " num_pnti error ", num_pnti, rec_size,
                               nullptr, "pnti", pnti, pnto);
  if (status != 0) return status;
  for (int i = 0; i < num_pnti; ++i) {
    double* r = pnto + static_cast<std::size_t>(i) * rec_size;
    for (int k = 0; k < dim; ++k) r[k] += vec[k];
  }
  if (snap) zfptSnapRecords("pnto", num_pnti, rec_size, pnto);
  return 0;
}
