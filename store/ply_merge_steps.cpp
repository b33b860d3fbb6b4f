// Steps of the polyline merge that decide where the merged polyline runs and
// make its points: crossings per interval, vertical additions at the ends,
// the stretches of the result, their point counts and their points.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "base/bdg.h"
#include "base/bm.h"
#include "store/nsplb.h"
#include "store/ply_internal.h"
#include "store/ply_merge_internal.h"

namespace {

double sq(const double* a, const double* b) {
  double du = a[0] - b[0], dv = a[1] - b[1];
  return du * du + dv * dv;
}

int sgn1(double x) { return x < 0.0 ? -1 : 1; }  // +1 for 0

// Side k (0 start, 1 end) of a stretch set to a crossing's position on line
// L; a parameter of exactly 1 is stored as the next segment at 0.
void atCrs(NSplbfMrgLin* s, int k, const NSplbfMrgCrs& c, int L) {
  s->edgeA[k] = c.crsflgA[L - 1] != 0 ? 1 : 0;
  s->segno[k] = c.idA[L - 1];
  s->segpar[k] = c.parA[L - 1];
  if (s->segpar[k] == 1.0) {
    ++s->segno[k];
    s->segpar[k] = 0.0;
  }
  double* uv = k == 0 ? s->start : s->end;
  uv[0] = c.uv[0];
  uv[1] = c.uv[1];
}

// The end of s moved to the end of entry e.
void toEnd(NSplbfMrgLin* s, const NSplbfMrgLin* e) {
  s->edgeA[1] = e->edgeA[1];
  s->segno[1] = e->segno[1];
  s->segpar[1] = e->segpar[1];
  std::memcpy(s->end, e->end, sizeof s->end);
}

// Upper line before and after a meeting from its places and side sign.
void sides(NSplbfMrgCrs* c) {
  const int p1 = c->crsflgA[0], p2 = c->crsflgA[1];
  const int s = c->outflg;
  const int bef = s > 0 ? 1 : s < 0 ? 2 : 0;
  const int aft = s > 0 ? 2 : s < 0 ? 1 : 0;
  c->vldA[0] = c->vldA[1] = 0;
  if (p1 == 1 && p2 != 2) {
    c->vldA[1] = aft;
  } else if (p1 == 2 && p2 != 1) {
    c->vldA[0] = bef;
  } else if (p1 == 0 && p2 == 1) {
    c->vldA[1] = aft;
  } else if (p1 == 0 && p2 == 2) {
    c->vldA[0] = bef;
  } else if (p1 == 0 && p2 == 0) {
    c->vldA[0] = bef;
    c->vldA[1] = aft;
  }
}

}  // namespace

int NSplbMrgPly07(NSplbfMrgRng* r, const NSplbfMrgCrs* raw, int nraw, double tol) {
  auto* out = static_cast<NSplbfMrgCrs*>(BmAllocAry(NSPLB_ID_MrgPlyL2, nraw, sizeof(NSplbfMrgCrs)));
  if (out == nullptr) return -2;
  int n = 0;
  for (int i = 0; i < nraw; ++i) {
    NSplbfMrgCrs c = raw[i];
    sides(&c);
    c.stflg =
        (i == 0 || sq(c.uv, raw[i - 1].uv) >= tol * tol || (c.crsflgA[0] == 0 && c.crsflgA[1] == 0))
            ? 1
            : 0;
    if (c.stflg) {
      out[n++] = c;
    } else if (n > 0) {
      // A meeting that does not count hands its sides to the last one kept.
      if (c.vldA[0] != 0 && out[n - 1].vldA[0] == 0) out[n - 1].vldA[0] = c.vldA[0];
      if (c.vldA[1] != 0) out[n - 1].vldA[1] = c.vldA[1];
    }
  }
  for (int i = 0; i < n; ++i) {
    NSplbfMrgCrs& c = out[i];
    if ((c.vldA[0] == 0 && c.vldA[1] == 0) ||
        (c.vldA[1] == 0 && std::fabs(c.uv[0] - r->edUV[0]) >= tol))
      c.stflg = 0;
  }
  for (int i = 0; i + 1 < n; ++i)
    if (out[i].stflg && out[i + 1].vldA[0] == out[i].vldA[0] &&
        out[i + 1].vldA[1] == out[i].vldA[1])
      out[i + 1].stflg = 0;
  if (n == 0) {
    BmFreeArea(out);
    out = nullptr;
  } else {
    auto* shr = static_cast<NSplbfMrgCrs*>(BmReallocAry(out, n, sizeof(NSplbfMrgCrs)));
    if (shr == nullptr) {
      BmFreeArea(out);
      return -3;
    }
    out = shr;
  }
  r->numCrs = n;
  r->crsA = out;
  return 0;
}

int NSplbMrgPly03(const NSplbfMrgWkLin* wl, NSplbfMrgInfo* inf, int ri, double tolC, double tolV) {
  constexpr const char* kStep = "NSplbMrgPly03";
  if (wl == nullptr || inf == nullptr || ri < 0 || ri >= inf->numRng) return -1;
  NSplbfMrgRng* r = &inf->rngA[ri];
  if (r->numLin != 2) return 0;
  const NSplbfMrgWkPnt* w1 = wl[0].pntA;
  const NSplbfMrgWkPnt* w2 = wl[1].pntA;
  if (w1 == nullptr || w2 == nullptr) return -1;
  auto segRange = [](const NSplbfMrgLin& e, int* a, int* b) {
    *a = e.segno[0];
    *b = e.edgeA[1] == 1 ? e.segno[1] - 1 : e.segno[1];
  };
  int a0, a1, b0, b1;
  segRange(r->linA[0], &a0, &a1);
  segRange(r->linA[1], &b0, &b1);
  if (a1 > wl[0].num - 2) a1 = wl[0].num - 2;
  if (b1 > wl[1].num - 2) b1 = wl[1].num - 2;
  int room = 100, nraw = 0;
  auto* raw = static_cast<NSplbfMrgCrs*>(BmAllocAry(NSPLB_ID_MrgPlyL2, room, sizeof(NSplbfMrgCrs)));
  if (raw == nullptr) return -2;
  auto fail = [&](int rc) {
    BmFreeArea(raw);
    return rc;
  };
  auto push = [&](const NSplbfMrgCrs& c) {
    if (nraw == room) {
      auto* g = static_cast<NSplbfMrgCrs*>(BmReallocAry(raw, room + 100, sizeof(NSplbfMrgCrs)));
      if (g == nullptr) return false;
      raw = g;
      room += 100;
    }
    raw[nraw++] = c;
    return true;
  };
  int bFirst = b0;
  for (int A = a0; A <= a1; ++A) {
    const double aS[2] = {w1[A].u, w1[A].v}, aE[2] = {w1[A + 1].u, w1[A + 1].v};
    const double aLo = aS[1] < aE[1] ? aS[1] : aE[1], aHi = aS[1] < aE[1] ? aE[1] : aS[1];
    for (int B = bFirst; B <= b1; ++B) {
      const double bS[2] = {w2[B].u, w2[B].v}, bE[2] = {w2[B + 1].u, w2[B + 1].v};
      if (bS[0] - 0.1 > aE[0]) break;
      if (bE[0] + 0.1 < aS[0]) {
        bFirst = B + 1;
        continue;
      }
      const double bLo = bS[1] < bE[1] ? bS[1] : bE[1], bHi = bS[1] < bE[1] ? bE[1] : bS[1];
      if (!(aHi >= bLo - 0.1 && aLo <= bHi + 0.1)) continue;
      std::int32_t s1[2], s2[2];
      double p1[2], p2[2], uv[2][2];
      int rc = NSplbMrgCrsLN(aS, aE, bS, bE, tolC, s1, p1, s2, p2, uv);
      if (rc < 0) {
        if (plbMrgLdm()) std::printf("[%s ERROR] on NSplbMrgCrsLN(): %d\n", kStep, rc);
        return fail(-4);
      }
      const double adu = aE[0] - aS[0], adv = aE[1] - aS[1];
      const double bdu = bE[0] - bS[0], bdv = bE[1] - bS[1];
      for (int k = 0; k < rc; ++k) {
        NSplbfMrgCrs c{};
        c.stflg = 1;
        c.onflg = static_cast<std::uint8_t>(rc == 2 ? k + 1 : 0);
        c.crsflgA[0] = static_cast<std::uint8_t>(s1[k]);
        c.crsflgA[1] = static_cast<std::uint8_t>(s2[k]);
        c.idA[0] = A;
        c.idA[1] = B;
        c.parA[0] = p1[k];
        c.parA[1] = p2[k];
        c.uv[0] = uv[k][0];
        c.uv[1] = uv[k][1];
        if (rc == 1) {
          const double cr = adu * bdv - adv * bdu;
          if (std::fabs(cr) >= 1e-14) {
            c.outflg = sgn1(cr);
          } else if (std::fabs(adu) < 1e-14) {
            c.outflg = sgn1((adu + 1.0) * bdv - (bdu + 1.0) * adv);
          }
        }
        if (!push(c)) return fail(-7);
      }
    }
  }
  int rc = 0;
  if (nraw > 0) {
    rc = NSplbMrgPly07(r, raw, nraw, tolV);
    if (rc < 0) {
      if (plbMrgLdm()) std::printf("[%s ERROR] on NSplbMrgPly07(): %d\n", kStep, rc);
      rc = -5;
    }
  } else if (r->stLin != r->edLin) {
    if (plbMrgLdm()) std::printf("[%s ERROR] Not Equivalence St/Ed Pos. Id\n", kStep);
    rc = -6;
  }
  BmFreeArea(raw);
  return rc;
}

namespace {

// The line to use at a merge end: among the lines whose work line has a
// vertical run there (bit), line 2 when its height is not above line 1's.
int addCand(const NSplbfMrgWkLin* wl, const std::int32_t* nrm, int bit, bool last) {
  const bool b1 = (nrm[0] & bit) != 0, b2 = (nrm[1] & bit) != 0;
  if (b1 && b2) {
    double v1 = wl[0].pntA[last ? wl[0].num - 1 : 0].v;
    double v2 = wl[1].pntA[last ? wl[1].num - 1 : 0].v;
    return v2 <= v1 ? 2 : 1;
  }
  return b1 ? 1 : b2 ? 2 : 0;
}

}  // namespace

int NSplbMrgPly04(const NSplbfMrgWkLin* wl, const NSplbfMrgInfo* inf, double lenLim, double tol,
                  const std::int32_t* nrmflgA, NSplbfMrgLin* addflgSA) {
  std::memset(addflgSA, 0, 2 * sizeof(NSplbfMrgLin));
  // Start: the wall of the candidate rises to the start of the first interval.
  const NSplbfMrgRng* r0 = &inf->rngA[0];
  int cand = addCand(wl, nrmflgA, 1, false);
  if (cand != 0) {
    const NSplbfMrgWkPnt* W = wl[cand - 1].pntA;
    const int num = wl[cand - 1].num;
    const double ua = r0->stUV[0], va = r0->stUV[1], v0 = W[0].v;
    const bool make =
        r0->numLin == 2 ? (r0->stLin != cand && std::fabs(v0 - va) >= tol)
                        : (inf->numRng > 1 && r0->edUV[0] - r0->stUV[0] < lenLim && v0 <= va - tol);
    if (make) {
      NSplbfMrgLin* e = &addflgSA[0];
      e->lineno = cand;
      e->edgeA[0] = 1;
      e->start[0] = ua;
      e->start[1] = v0;
      int f = 0;
      bool byU = false, off = false;
      while (W[f].v < va - tol) {
        if (f + 1 >= num) {  // the line never leaves its wall: no addition
          off = true;
          break;
        }
        ++f;
        if (std::fabs(W[f].u - W[0].u) > tol) {
          byU = true;
          break;
        }
      }
      if (off) {
        e->lineno = 0;
      } else if (byU) {
        e->edgeA[1] = 3;
        e->segno[1] = f - 1;
        e->end[0] = ua;
        e->end[1] = W[f - 1].v;
      } else if (f == 0 || std::fabs(W[f].v - va) < tol) {
        e->edgeA[1] = 1;
        e->segno[1] = f;
        e->end[0] = ua;
        e->end[1] = W[f].v;
      } else {
        e->edgeA[1] = 0;
        e->segno[1] = f - 1;
        e->segpar[1] = (W[f - 1].v - va) / (W[f - 1].v - W[f].v);
        e->end[0] = ua;
        e->end[1] = va;
      }
    }
  }
  // End: the wall of the candidate falls from the end of the last interval.
  const NSplbfMrgRng* rl = &inf->rngA[inf->numRng - 1];
  cand = addCand(wl, nrmflgA, 2, true);
  if (cand != 0) {
    const NSplbfMrgWkPnt* W = wl[cand - 1].pntA;
    const int last = wl[cand - 1].num - 1;
    const double ub = rl->edUV[0], vb = rl->edUV[1], vl = W[last].v;
    const bool make =
        rl->numLin == 2 ? (rl->edLin != cand && std::fabs(vl - vb) >= tol)
                        : (inf->numRng > 1 && rl->edUV[0] - rl->stUV[0] < lenLim && vl <= vb - tol);
    if (make) {
      NSplbfMrgLin* e = &addflgSA[1];
      e->lineno = cand;
      e->edgeA[1] = 1;
      e->segno[1] = last;
      e->end[0] = ub;
      e->end[1] = vl;
      int i = last;
      bool byU = false, off = false;
      while (W[i].v < vb - tol) {
        if (i == 0) {
          off = true;
          break;
        }
        --i;
        if (std::fabs(W[i].u - W[last].u) > tol) {
          byU = true;
          break;
        }
      }
      if (off) {
        e->lineno = 0;
      } else if (byU) {
        e->edgeA[0] = 5;
        e->segno[0] = i + 1;
        e->start[0] = ub;
        e->start[1] = W[i + 1].v;
      } else if (i == last || std::fabs(W[i].v - vb) < tol) {
        e->edgeA[0] = 1;
        e->segno[0] = i;
        e->start[0] = ub;
        e->start[1] = W[i].v;
      } else {
        e->edgeA[0] = 0;
        e->segno[0] = i;
        e->segpar[0] = (W[i].v - vb) / (W[i].v - W[i + 1].v);
        e->start[0] = ub;
        e->start[1] = vb;
      }
    }
  }
  return 0;
}

int NSplbMrgPly05(const NSplbfMrgInfo* inf, double tol, NSplbfMrgLin* strA, int* numStrP) {
  int ns = *numStrP, step = 0;
  const double t2 = tol * tol;
  auto push = [&](const NSplbfMrgLin& src, int stat) {
    strA[ns] = src;
    strA[ns].stat = stat;
    ++ns;
    return &strA[ns - 1];
  };
  auto fresh = [&](const NSplbfMrgLin* e) {
    NSplbfMrgLin* s = push(*e, 0);
    s->edgeA[0] += step;
  };
  // A stretch of line L at crossing c, start and end there.
  auto atCrossing = [&](const NSplbfMrgCrs& c, int L, int stat) {
    NSplbfMrgLin s{};
    s.lineno = L;
    atCrs(&s, 0, c, L);
    atCrs(&s, 1, c, L);
    push(s, stat);
  };

  const NSplbfMrgRng* r0 = &inf->rngA[0];
  int firstLine = r0->stLin;
  if (r0->numLin == 2) {
    for (int i = 0; i < r0->numCrs; ++i) {
      if (!r0->crsA[i].stflg) continue;
      if (std::fabs(r0->crsA[i].uv[0] - r0->stUV[0]) <= tol) firstLine = r0->crsA[i].vldA[1];
      break;
    }
  }
  bool due = !(ns > 0 && strA[ns - 1].lineno == firstLine);
  if (ns > 0 && strA[ns - 1].edgeA[1] == 3) {
    strA[ns - 1].edgeA[1] = 1;
    step = 2;
  }

  for (int ri = 0; ri < inf->numRng; ++ri) {
    const NSplbfMrgRng* r = &inf->rngA[ri];
    if (r->numLin == 1) {
      if (due || ns == 0) {
        fresh(&r->linA[0]);
        due = false;
      } else {
        toEnd(&strA[ns - 1], &r->linA[0]);
        strA[ns - 1].stat = 0;
      }
    } else {
      bool started = false;
      if (due || ns == 0) {
        fresh(plbMrgEnt(const_cast<NSplbfMrgRng*>(r), r->stLin));
        due = false;
        started = true;
      }
      for (int ci = 0; ci < r->numCrs; ++ci) {
        const NSplbfMrgCrs& c = r->crsA[ci];
        NSplbfMrgLin* cur = &strA[ns - 1];
        const int L = cur->lineno;
        if (!c.stflg) {
          atCrs(cur, 1, c, L);
          continue;
        }
        if (ci == 0 && started && sq(c.uv, r->stUV) < t2 &&
            ((L == 1 && c.outflg == -1) || (L == 2 && c.outflg == 1)))
          continue;
        atCrs(cur, 1, c, L);
        cur->stat = 0;
        if (ci == r->numCrs - 1 && std::fabs(c.uv[0] - r->edUV[0]) <= tol &&
            sq(c.uv, r->edUV) > t2 && r->edLin != L) {
          atCrossing(c, r->edLin, 1);
          const NSplbfMrgLin* own = plbMrgEnt(const_cast<NSplbfMrgRng*>(r), L);
          if (sq(c.uv, own->end) <= t2) continue;
        }
        if (c.vldA[1] != 0 && c.vldA[1] != strA[ns - 1].lineno) atCrossing(c, c.vldA[1], 0);
      }
      // End of the interval.
      const NSplbfMrgCrs* lc = r->numCrs > 0 ? &r->crsA[r->numCrs - 1] : nullptr;
      const NSplbfMrgRng* nx = ri + 1 < inf->numRng ? &inf->rngA[ri + 1] : nullptr;
      if (lc == nullptr || lc->uv[0] < r->edUV[0] - tol || nx == nullptr ||
          sq(lc->uv, nx->stUV) > t2) {
        NSplbfMrgLin* cur = &strA[ns - 1];
        if (lc != nullptr && r->edLin != cur->lineno && !lc->stflg) {
          atCrs(cur, 1, *lc, cur->lineno);
          cur->stat = 0;
          NSplbfMrgLin s{};
          s.lineno = 3 - cur->lineno;
          atCrs(&s, 0, *lc, s.lineno);
          push(s, 0);
          cur = &strA[ns - 1];
        }
        toEnd(cur, plbMrgEnt(const_cast<NSplbfMrgRng*>(r), cur->lineno));
        cur->stat = 0;
      }
    }
    if (ri + 1 >= inf->numRng) break;
    // Between this interval and the next.
    const NSplbfMrgRng* nx = &inf->rngA[ri + 1];
    const int curL = strA[ns - 1].lineno;
    auto stepRule = [&] {
      step = 0;
      if (curL != nx->stLin) {
        if (r->edUV[1] > nx->stUV[1] + 1e-6) step = 4;
        if (r->edUV[1] < nx->stUV[1] - 1e-6) step = 2;
      }
    };
    if (r->numLin == 1 && nx->numLin == 2 && nx->numCrs > 0) {
      const int L = r->linA[0].lineno;
      const NSplbfMrgCrs& c = nx->crsA[0];
      const double g = sq(c.uv, nx->linA[0].start), h = sq(c.uv, nx->linA[1].start);
      if (L == 1 && g > t2 && h < t2) {
        due = false;
      } else if (L == 2 && g >= t2) {
        due = true;
      } else if (L == 2 && h > t2) {
        due = false;
      } else if (g >= t2 || h >= t2) {
        due = true;
      } else {
        due = curL != c.vldA[1];
      }
      if (due) stepRule();
    } else if (r->edLin == nx->stLin) {
      due = nx->numLin == 1 && nx->linA[0].lineno != curL;
    } else {
      due = true;
      stepRule();
    }
  }
  *numStrP = ns;
  return 0;
}

int NSplbMrgPly08(const NSplbfMrgWkLin* wl, NSplbfMrgLin* strA, int numStr, int* cntP) {
  int cnt = 0;
  for (int i = 0; i < numStr; ++i) {
    NSplbfMrgLin* s = &strA[i];
    const NSplbfMrgWkLin* L = &wl[s->lineno == 2 ? 1 : 0];
    const int a = s->segno[0], b = s->segno[1];
    if (a < 0 || a >= L->num || b < 0 || b >= L->num) {
      if (plbMrgLdm())
        std::printf("[%s ERROR] line's Segment No Error: %d - %d [ Over %d ]\n", "NSplbMrgPly08", a,
                    b, L->num);
      return -3;
    }
    const bool atPnt = s->edgeA[1] == 1 && s->segpar[1] < 1e-8;
    s->segno[0] = L->pntA[a].index + L->pntA[a].count;
    s->segno[1] = atPnt ? L->pntA[b].index : L->pntA[b].index + L->pntA[b].count;
    cnt += s->segno[1] - s->segno[0] + 1 + (atPnt ? 0 : 1) + (s->edgeA[0] > 1 ? 1 : 0);
  }
  *cntP += cnt;
  return 0;
}

namespace {

// A point inside input segment seg at parameter p, placed at (u, v).
NSplbfPlyLPnt interp(int n, const NSplbfPlyLPnt* src, int seg, double p, const double* uv, int ua) {
  NSplbfPlyLPnt q = src[seg];
  const NSplbfPlyLPnt& b = src[seg + 1 < n ? seg + 1 : seg];
  for (int k = 0; k < 3; ++k) q.tpntA[k] = src[seg].tpntA[k] + p * (b.tpntA[k] - src[seg].tpntA[k]);
  if (src[seg].d2flg == 1 && b.d2flg == 1) {
    q.d1flg = 0;
    q.d2flg = 1;
    for (int k = 0; k < 2; ++k) q.xyA[k] = src[seg].xyA[k] + p * (b.xyA[k] - src[seg].xyA[k]);
  } else {
    q.d1flg = 1;
    q.d2flg = 0;
    q.xyA[0] = q.xyA[1] = -99999.0;
  }
  q.cpntA[ua] = uv[0];
  q.cpntA[2] = uv[1];
  return q;
}

bool interpAt(int kind, double p) {
  return kind == 0 || kind == 2 || kind == 4 || (kind == 1 && std::fabs(p) > 1e-8 && p < 1.0);
}

}  // namespace

int NSplbMrgPly06(int n, const NSplbfPlyLPnt* src, const NSplbfMrgLin* str, int scnDir,
                  NSplbfPlyLPnt** resP, int* numP, int* roomP) {
  constexpr const char* kStep = "NSplbMrgPly06";
  if (src == nullptr || str == nullptr || resP == nullptr || numP == nullptr || roomP == nullptr ||
      n < 1) {
    if (plbMrgLdm()) std::printf("[%s ERROR] Input Parameter ERROR\n", kStep);
    return -1;
  }
  const int ua = scnDir == 0 ? 0 : 1;
  int seg[2] = {str->segno[0], str->segno[1]};
  double par[2] = {str->segpar[0], str->segpar[1]};
  const int k0 = str->edgeA[0], k1 = str->edgeA[1];
  const bool sameSeg = seg[0] == seg[1];
  for (int k = 0; k < 2; ++k) {
    if (str->edgeA[k] == 1 && par[k] > 0.99999999) {
      par[k] = 0.0;
      if (seg[k] < n - 1) ++seg[k];
    }
  }
  if (seg[0] < 0 || seg[0] >= n || seg[1] < 0 || seg[1] >= n) {
    if (plbMrgLdm()) std::printf("[%s ERROR] linSP->segno Error: %d, %d\n", kStep, seg[0], seg[1]);
    return -4;
  }
  int m0 = *numP;
  auto add = [&](const NSplbfPlyLPnt& p) {
    if (*numP >= *roomP) {
      auto* g =
          static_cast<NSplbfPlyLPnt*>(BmReallocAry(*resP, *roomP + 50, sizeof(NSplbfPlyLPnt)));
      if (g == nullptr) {
        if (plbMrgLdm())
          std::printf("[%s ERROR] on plbMrgP06S0(): %d [ mrgMtxSizeP: %d ]\n", kStep, -1, *roomP);
        return false;
      }
      *resP = g;
      *roomP += 50;
    }
    (*resP)[(*numP)++] = p;
    return true;
  };
  NSplbfPlyLPnt* res = *resP;
  if (m0 > 0) res[m0 - 1].ccvflg = 1;

  // Start point and vertical step.
  const bool sInt = interpAt(k0, par[0]);
  NSplbfPlyLPnt ip{};
  if (sInt) ip = interp(n, src, seg[0], par[0], str->start, ua);
  int from = sInt && !sameSeg ? seg[0] + 1 : seg[0];
  bool stepMade = false;
  if (k0 >= 2 && k0 <= 5 && m0 > 0) {
    const NSplbfPlyLPnt prev = res[m0 - 1];
    NSplbfPlyLPnt sp = k0 == 2 ? ip : k0 == 3 ? src[seg[0]] : prev;
    const double* at = k0 <= 3 ? prev.cpntA : k0 == 4 ? ip.cpntA : src[seg[0]].cpntA;
    const double dz = at[2] - sp.cpntA[2];
    for (int k = 0; k < 3; ++k) sp.cpntA[k] = at[k];
    sp.tpntA[2] += dz;
    sp.xyA[0] = sp.xyA[1] = -99999.0;
    sp.d1flg = 2;
    sp.d2flg = 0;
    if (k0 >= 4) res[m0 - 1].ccvflg = 0;
    if (!add(sp)) return -3;
    stepMade = true;
  }
  if (sInt && !add(ip)) return -3;

  // The source points of the stretch.
  const int c0 = *numP;
  for (int i = from; i <= seg[1]; ++i) {
    NSplbfPlyLPnt q = src[i];
    if (i == from && *numP > 0 && k0 == 1 && std::fabs(par[0]) < 1e-8)
      for (int k = 0; k < 3; ++k) q.cpntA[k] = (*resP)[*numP - 1].cpntA[k];
    if (!add(q)) return -3;
  }
  if (sameSeg && k0 == 1 && k1 == 1 && std::fabs(par[0] - par[1]) < 1e-8 && *numP > c0) --*numP;

  // End point.
  if (k1 == 0 || k1 == 2 || (k1 == 1 && std::fabs(par[1]) > 1e-8 && par[1] < 1.0)) {
    NSplbfPlyLPnt ep = interp(n, src, seg[1], par[1], str->end, ua);
    auto oneOf135 = [](int k) { return k == 1 || k == 3 || k == 5; };
    if (sameSeg && !oneOf135(k0) && !oneOf135(k1) && *numP > c0) {
      (*resP)[*numP - 1] = ep;
    } else if (!add(ep)) {
      return -3;
    }
  }

  res = *resP;
  const int m1 = *numP;
  if (str->stat == 1)
    for (int i = m0; i < m1; ++i) res[i].cpntA[ua] = str->start[0];
  if (m1 > m0) {
    int first = m0;
    if ((k0 == 4 || k0 == 5) && stepMade) {
      res[m0].ccvflg = 1;
      first = m0 + 1;
    } else if (m0 > 0) {
      res[m0 - 1].ccvflg = 1;
    }
    if (first < m1) res[first].ccvflg = 1;
    res[m1 - 1].ccvflg = 1;
  }
  return 0;
}
