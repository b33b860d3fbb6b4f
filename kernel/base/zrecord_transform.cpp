// Transformation and translation of arrays of point or vector records. The
// first dim doubles of a record are its coordinates; the rest is carried
// through. The output may be the input array. Traced.
#include <cstddef>
#include <cstring>

#include "base/bdg.h"
#include "kernel/base/zgeom.h"

namespace {

// Argument checks shared by the three operations: 0, or the failing status
// after its message and status report.
int zfptCheck(bool snap, int dim, int count, int rec_size, const char* count_msg) {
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
  if (status != 0) {
    if (snap) BdgSnpLin(msg);
    BdgErrSts(status);
  }
  return status;
}

void zfptCopy(int count, int rec_size, const double* in, double* out) {
  if (in == out) return;
  std::memmove(out, in,
               static_cast<std::size_t>(count) * static_cast<std::size_t>(rec_size) *
                   sizeof(double));
}

void zfptSnapRecords(const char* label, int count, int rec_size, const double* recs) {
  for (int i = 0; i < count; ++i) {
    Bdgsnp(label, "%E", recs + static_cast<std::size_t>(i) * rec_size, rec_size, 3);
  }
}

}  // namespace

int zfpt00(int dim, int num_vct, int rec_size, const double* pnti, const double* t_mtr,
           double* pnto) {
  BDG_TRACE(61037, "zfpt00");
  const bool snap = bdg_trc.snapping();
  if (snap) {
    BdgSnpVal("dim", "%d", dim);
    BdgSnpVal("num_vct", "%d", num_vct);
    BdgSnpVal("rec_size", "%d", rec_size);
    Bdgsnp("t_mtr", "%E", t_mtr, 16, 4);
  }
  const int status = zfptCheck(snap, dim, num_vct, rec_size, " num_vct error ");
  if (status != 0) return status;
  if (snap) zfptSnapRecords("pnti", num_vct, rec_size, pnti);

  zfptCopy(num_vct, rec_size, pnti, pnto);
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
  if (snap) {
    BdgSnpVal("dim", "%d", dim);
    BdgSnpVal("num_vct", "%d", num_vct);
    BdgSnpVal("rec_size", "%d", rec_size);
    Bdgsnp("t_mtr", "%E", t_mtr, 16, 4);
  }
  const int status = zfptCheck(snap, dim, num_vct, rec_size, " num_vct error ");
  if (status != 0) return status;
  if (snap) zfptSnapRecords("vcti", num_vct, rec_size, vcti);

  zfptCopy(num_vct, rec_size, vcti, vcto);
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
  if (snap) {
    BdgSnpVal("dim", "%d", dim);
    BdgSnpVal("num_pnti", "%d", num_pnti);
    BdgSnpVal("rec_size", "%d", rec_size);
  }
  const int status = zfptCheck(snap, dim, num_pnti, rec_size, " num_pnti error ");
  if (status != 0) return status;
  if (snap) {
    Bdgsnp("vec", "%E", vec, dim, 3);
    zfptSnapRecords("pnti", num_pnti, rec_size, pnti);
  }

  zfptCopy(num_pnti, rec_size, pnti, pnto);
  for (int i = 0; i < num_pnti; ++i) {
    double* r = pnto + static_cast<std::size_t>(i) * rec_size;
    for (int k = 0; k < dim; ++k) r[k] += vec[k];
  }
  if (snap) zfptSnapRecords("pnto", num_pnti, rec_size, pnto);
  return 0;
}
