// Knot vectors and knot spans: segments of a parameter, knot indices of
// segments, numbers of control points, the check of per-break
// multiplicities and the open and periodic knot vectors.
#include <cstdint>

#include "base/bdg.h"
#include "kernel/spline/yspline.h"

namespace {

// k(seg) = m + 1 + the interior multiplicities before segment seg.
int KnotOfSeg(int m, int unimlt, const std::int32_t* mlt, int seg) {
  if (unimlt > 0) return m + 1 + unimlt * (seg - 1);
  int k = m + 1;
  for (int i = 1; i < seg; ++i) k += mlt[i];
  return k;
}

// Appends cnt copies of value at knot[*pos].
void PutKnots(double* knot, int* pos, int cnt, double value) {
  for (int i = 0; i < cnt; ++i) knot[(*pos)++] = value;
}

}  // namespace

namespace {

// The segment last found in each of the two break arrays seen most
// recently (u and v of a surface, or one curve), and the array's segments
// per unit of parameter, so that coherent parameters find their segment at
// once and others near their proportional place. Only a hint: every answer
// is checked against the breaks.
struct SpanHint {
  const double* brk;
  int n;
  int seg;
  double b0;
  double scale;  // n / (brk[n] - brk[0]); 0 when that is not above 0
};
SpanHint g_hint[2] = {{nullptr, 0, 1, 0.0, 0.0}, {nullptr, 0, 1, 0.0, 0.0}};
int g_hint_next = 0;

}  // namespace

int zsBrkSpan(int n, const double* brk, double t, int rl_flag, int* seg_p) {
  const bool right = rl_flag > 0;
  // above(i): the break i lies above t (at or above t for the left side).
  // The answer is the first i in 1..n-1 with above(i), or n when none is.
  auto above = [&](int i) { return right ? brk[i] > t : brk[i] >= t; };
  if (n <= 1) {
    *seg_p = 1;
    return 0;
  }
  SpanHint* h = g_hint[0].brk == brk && g_hint[0].n == n   ? &g_hint[0]
                : g_hint[1].brk == brk && g_hint[1].n == n ? &g_hint[1]
                                                           : nullptr;
  if (h == nullptr || h->b0 != brk[0]) {
    if (h == nullptr) {
      h = &g_hint[g_hint_next];
      g_hint_next ^= 1;
    }
    h->brk = brk;
    h->n = n;
    h->seg = 1;
    h->b0 = brk[0];
    const double len = brk[n] - brk[0];
    h->scale = len > 0.0 ? n / len : 0.0;
  }
  // The last segment, else the proportional place, then a few steps.
  int i = h->seg;
  if (i < 1 || i > n) i = 1;
  for (int pass = 0; pass < 2; ++pass) {
    for (int step = 0; step < 3; ++step) {
      if (i < n && !above(i)) {
        ++i;
      } else if (i > 1 && above(i - 1)) {
        --i;
      } else {
        h->seg = i;
        *seg_p = i;
        return 0;
      }
    }
    const double g = (t - brk[0]) * h->scale;
    i = g >= 0.0 && g < n ? static_cast<int>(g) + 1 : (g >= n ? n : 1);
  }
  // Bisection; the breaks are in ascending order.
  int lo = 1, hi = n;
  while (lo < hi) {
    const int mid = (lo + hi) / 2;
    if (above(mid)) {
      hi = mid;
    } else {
      lo = mid + 1;
    }
  }
  h->seg = lo;
  *seg_p = lo;
  return 0;
}

int zbbs94(int m, int nsgm, int unimlt, const std::int32_t* mlt, int* ncp_p) {
  if (unimlt != 0) {
    *ncp_p = m + 1 + unimlt * (nsgm - 1);
  } else {
    int n = m + 1;
    for (int i = 1; i < nsgm; ++i) n += mlt[i];
    *ncp_p = n;
  }
  return 0;
}

int zbbs90(int m, int nsgm, int unimlt, const double* brk,
           const std::int32_t* mlt, double t, int rl_flag, int* seg_p,
           int* knotno_p) {
  int seg;
  zsBrkSpan(nsgm, brk, t, rl_flag, &seg);
  *seg_p = seg;
  if (unimlt < 0) return -1;
  *knotno_p = KnotOfSeg(m, unimlt, mlt, seg);
  return 0;
}

int zsKnotCount2(int m, int nsgm, int unimlt, const double* brk,
                 const std::int32_t* mlt, double t, int rl_flag, int* seg_p,
                 int* knotno_p) {
  return zbbs90(m, nsgm, unimlt, brk, mlt, t, rl_flag, seg_p, knotno_p);
}

int zbbs95(int m, int nsgm, int unimlt, const std::int32_t* mlt, int segno,
           int* knotno_p) {
  BDG_TRACE(66208, "zbbs95");
  const bool snap = bdg_trc.snapping();
  if (snap) {
    BdgSnpVal("m", "%d", m);
    BdgSnpVal("nsgm", "%d", nsgm);
    BdgSnpVal("unimlt", "%d", unimlt);
    BdgSnpVal("segno", "%d", segno);
  }
  int status = 0;
  if (m <= 0 || nsgm <= 0 || unimlt < 0 || unimlt > m || segno <= 0 || segno > nsgm) {
    status = -1;
  } else {
    *knotno_p = KnotOfSeg(m, unimlt, mlt, segno);
    if (snap) BdgSnpVal("*knotno_p", "%d", *knotno_p);
  }
  if (snap) BdgSnpVal("status", "%d", status);
  if (status < 0) BdgErrSts(status);
  return status;
}

int zbbs96(int m, int nsgm, const std::int32_t* mult, int period_flag,
           int* unimlt_p, int* mltsum_p) {
  BDG_TRACE(66329, "zbbs96");
  const bool snap = bdg_trc.snapping();
  *unimlt_p = 0;
  *mltsum_p = 0;
  // Failure with its message and, for a per-break fault, the break number.
  auto fail = [&](int status, const char* msg, int no) {
    if (snap && msg != nullptr) {
      if (no >= 0) {
        BdgSnpVal(msg, "%d", no);
      } else {
        BdgSnpLin(msg);
      }
    }
    return BdgFailSts(snap, nullptr, status);
  };
  if (m <= 0) return fail(-1, nullptr, -1);
  if (nsgm <= 0) return fail(-2, nullptr, -1);
  for (int i = 0; i <= nsgm; ++i) {
    if (mult[i] <= 0) return fail(-3, "多重度０以下の箇所がある No.", i);
  }
  int unimlt = 0;
  if (period_flag != 0) {
    for (int i = 0; i <= nsgm; ++i) {
      if (mult[i] > m) return fail(-3, "ノット多重度が次数より大きい No.", i);
    }
    if (mult[0] != mult[nsgm]) return fail(-3, "周期的なのに端ノット多重度が等しくない", -1);
    bool same = true;
    for (int i = 1; i <= nsgm; ++i) same = same && mult[i] == mult[0];
    unimlt = (nsgm == 1 || same) ? mult[0] : 0;
  } else {
    if (mult[0] != m + 1 || mult[nsgm] != m + 1) {
      return fail(-3, "非周期的なのに端ノット多重度が次数＋１でない", -1);
    }
    if (nsgm == 1) {
      unimlt = m;
    } else if (nsgm == 2) {
      if (mult[1] > m) return fail(-3, "中間ノット多重度が次数より大きい", -1);
      unimlt = mult[1];
    } else {
      bool same = true;
      for (int i = 1; i < nsgm; ++i) {
        if (mult[i] > m) return fail(-3, "中間ノット多重度が次数より大きい No.", i);
        same = same && mult[i] == mult[1];
      }
      unimlt = same ? mult[1] : 0;
    }
  }
  int sum = 0;
  for (int i = 1; i < nsgm; ++i) sum += mult[i];
  *unimlt_p = unimlt;
  *mltsum_p = sum;
  if (snap) {
    BdgSnpVal("*unimlt_p", "%d", unimlt);
    BdgSnpVal("*mltsum_p", "%d", sum);
    BdgSnpVal("status", "%d", 0);
  }
  return 0;
}

int zbbs91(int m, int nsgm, int form, int unimlt, const double* brk,
           const std::int32_t* mlt, int maxknot, double* knot, int* nknot_p) {
  if (m < 1 || nsgm < 1 || unimlt < 0 || unimlt > m + 1) return -1;
  const bool periodic = form == YPERIODIC;
  // End multiplicity of a periodic vector.
  int e = 0;
  if (periodic) {
    if (unimlt == 0 && mlt[0] != mlt[nsgm]) return -1;
    e = unimlt > 0 ? unimlt : mlt[0];
    // The wrapped ends need at least one break knot at each end.
    if (e < 1) return -1;
  }
  if (unimlt == 0) {
    for (int i = 1; i < nsgm; ++i) {
      if (mlt[i] < 0) return -1;
    }
  }

  int pos = 0;
  if (unimlt > 0) {
    const std::int64_t need = 2 * static_cast<std::int64_t>(m) + 2 +
                              static_cast<std::int64_t>(unimlt) * (nsgm - 1);
    if (maxknot < need) return -2;
    pos = m + 1;
    for (int i = 1; i < nsgm; ++i) PutKnots(knot, &pos, unimlt, brk[i]);
  } else {
    if (maxknot < m + 1) return -2;
    // The open form's first block, rewritten below for a periodic vector.
    for (int i = 0; i <= m; ++i) knot[i] = brk[0];
    pos = m + 1;
    for (int i = 1; i < nsgm; ++i) {
      if (static_cast<std::int64_t>(pos) + mlt[i] > maxknot) return -2;
      PutKnots(knot, &pos, mlt[i], brk[i]);
    }
    if (static_cast<std::int64_t>(pos) + m + 1 > maxknot) return -2;
  }

  if (!periodic) {
    for (int i = 0; i <= m; ++i) knot[i] = brk[0];
    PutKnots(knot, &pos, m + 1, brk[nsgm]);
  } else {
    const double period = brk[nsgm] - brk[0];
    const int last = pos - 1;  // L, the last interior knot
    const int ends = e < m + 1 ? e : m + 1;
    for (int i = 0; i <= m; ++i) {
      knot[last + 1 + i] = i < ends ? brk[nsgm] : knot[m + 1 + (i - ends)] + period;
    }
    for (int i = 0; i <= m; ++i) {
      knot[m - i] = i < ends ? brk[0] : knot[last - (i - ends)] - period;
    }
    pos = last + m + 2;
  }
  *nknot_p = pos;
  return 0;
}

int zcfca0(const double* brk, int nseg, int m, int mult, int periodic,
           int nsnap, double* knot) {
  BDG_TRACE(61809, "zcfca0");
  const bool snap = bdg_trc.snapping();
  auto fail = [&](int status, const char* msg) {
    if (snap && msg != nullptr) BdgSnpLin(msg);
    // Its status snap is "%10d" through Bdgsnp, not the "%d" of BdgFailSts.
    if (snap) Bdgsnp("status", "10d", &status, 1, 1);
    return BdgFail(status);
  };
  if (periodic != 0 && periodic != 1) return fail(-1, "form err");
  if (nseg <= 0) return fail(-2, "nseg <=0");
  if (m <= 0) return fail(-3, "zisuu err");
  if (mult <= 0) return fail(-4, "tazyuudo err");
  const int q = (m + 1) / mult;
  const int r = (m + 1) % mult;
  // The wrapped ends read the break points q segments in from each end.
  if (periodic == 1 && nseg < q) return fail(-5, nullptr);

  const int c = m + mult * (nseg - 1) + 1;
  for (int p = 0; p <= nseg - 2; ++p) {
    for (int s = 0; s < mult; ++s) knot[m + 1 + mult * p + s] = brk[p + 1];
  }
  if (periodic == 0) {
    for (int i = 0; i <= m; ++i) {
      knot[i] = brk[0];
      knot[c + i] = brk[nseg];
    }
  } else {
    const double period = brk[nseg] - brk[0];
    int pos = 0;
    for (int i = 0; i < r; ++i) knot[pos++] = brk[nseg - q] - period;
    for (int p = q; p >= 1; --p) {
      for (int s = 0; s < mult; ++s) knot[pos++] = brk[nseg + 1 - p] - period;
    }
    pos = c;
    for (int p = 0; p < q; ++p) {
      for (int s = 0; s < mult; ++s) knot[pos++] = brk[p] + period;
    }
    for (int i = 0; i < r; ++i) knot[pos++] = brk[q] + period;
  }
  if (snap) {
    const int status = 0;
    Bdgsnp("status", "10d", &status, 1, 1);
    Bdgsnp("knot", "10E", knot, nsnap, 4);
  }
  return 0;
}
