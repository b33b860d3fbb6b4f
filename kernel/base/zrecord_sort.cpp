// Selection sort of fixed-size records of doubles by one key. Records with
// equal keys do not keep their order.
#include <cstddef>
#include <cstring>

#include "base/bdg.h"
#include "kernel/base/zgeom.h"

namespace {

// 0, or the status of the first bad argument.
int zwrecSTG1Chk(int rec_size, int no_of_rec, int key_word, int ad_flag, const double* rec_p,
                 const double* sort_p) {
  if (rec_size <= 0) return -1;
  if (no_of_rec <= 0) return -2;
  if (key_word <= 0 || key_word > rec_size) return -3;
  if (ad_flag != 0 && ad_flag != 1) return -4;
  if (rec_p == nullptr) return -5;
  if (sort_p == nullptr) return -6;
  return 0;
}

// Exchanges the whole records number i and j (from 1).
void zwrecSTG1Swp(int i, int j, int rec_size, double* recs) {
  double* a = recs + static_cast<std::size_t>(i - 1) * rec_size;
  double* b = recs + static_cast<std::size_t>(j - 1) * rec_size;
  for (int k = 0; k < rec_size; ++k) {
    const double v = a[k];
    a[k] = b[k];
    b[k] = v;
  }
}

}  // namespace

int zwrecSTG1(int rec_size, int no_of_rec, int key_word, int ad_flag, const double* rec_p,
              double* sort_p) {
  BDG_TRACE(62040, "zwrecSTG1");
  const bool snap = bdg_trc.snapping();
  if (snap) {
    BdgSnpVal("rec_size", "%d", rec_size);
    BdgSnpVal("no_of_rec", "%d", no_of_rec);
    BdgSnpVal("key_word", "%d", key_word);
    BdgSnpVal("ad_flag", "%d", ad_flag);
  }
  const int status = zwrecSTG1Chk(rec_size, no_of_rec, key_word, ad_flag, rec_p, sort_p);
  if (status != 0) {
    return BdgFailSts(snap, "ERROR: input argument", status);
  }
  const std::size_t total = static_cast<std::size_t>(rec_size) * no_of_rec;
  if (snap) Bdgsnp("rec_p", "%E", rec_p, static_cast<std::int32_t>(total), rec_size);
  if (sort_p != rec_p) std::memmove(sort_p, rec_p, total * sizeof(double));

  const int key = key_word - 1;
  auto key_of = [sort_p, rec_size, key](int r) {
    return sort_p[static_cast<std::size_t>(r) * rec_size + key];
  };
  for (int r = 0; r < no_of_rec - 1; ++r) {
    int pick = r;
    double best = key_of(r);
    for (int q = r + 1; q < no_of_rec; ++q) {
      const double k = key_of(q);
      if (ad_flag == 0 ? k < best : k > best) {
        best = k;
        pick = q;
      }
    }
    if (pick != r) zwrecSTG1Swp(r + 1, pick + 1, rec_size, sort_p);
  }
  if (snap) {
    Bdgsnp("sort_p", "%E", sort_p, static_cast<std::int32_t>(total), rec_size);
    BdgSnpVal("status", "%d", 0);
  }
  return 0;
}
