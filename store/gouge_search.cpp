// Gouge removal, third phase: in each interval, from its start to its end,
// the upper envelope of its lines; each stretch of the highest line becomes
// a line of the result header, jumps in height at an interval start become
// connecting vertical lines.
#include <cmath>
#include <cstdio>

#include "store/gouge_internal.h"
#include "store/nsplb.h"

namespace {

bool ldm() { return plbGujLdm(); }

int failLine(const char* name, const char* what, int rc, int status) {
  if (ldm()) std::printf("[%s ERROR] in %s(): %d\n", name, what, rc);
  return status;
}

int nextId(const NSplbfGujLinHed* res, int kknNo) {
  const NSplbfGujKkn& r = res->kknA[kknNo];
  return r.numLin == 0 ? 0 : r.linA[r.numLin - 1].id + 1;
}

int append(NSplbfGujLinHed* res, const NSplbfGujKkn* kkn, int id, int vtFlg, int dirFlg,
           int addLinFlg, const std::int32_t* linNo, const NSplbfGujPnt& st,
           const NSplbfGujPnt& ed) {
  NSplbfGujLinHed* h = res;
  return NSplbMgZMGR02(&h, res->numKkn, kkn->kknNo, kkn->vtRng, kkn->stAxs, kkn->edAxs, 1, id,
                       vtFlg, dirFlg, addLinFlg, linNo, st, ed);
}

bool anyLine(const NSplbfGujLinHed* res) { return res->numSetKkn > 0; }

void setVmax(NSplbfGujKkn* kkn, int* vmaxP, int next) {
  NSplbfGujLin* a = kkn->linA;
  a[*vmaxP].vMaxFlg = 0;
  a[*vmaxP].useFlg = 0;
  a[next].vMaxFlg = 1;
  *vmaxP = next;
}

// Lowers the gouge start of the other tall walls to the foot of wall vm.
void plbMgZG08S3(NSplbfGujKkn* kkn, int vm, double tol) {
  NSplbfGujLin* a = kkn->linA;
  const double foot = a[vm].linEd.pnt.v;
  for (int j = 0; j < kkn->numLin; ++j) {
    if (j == vm || a[j].useFlg == 0 || a[j].vtFlg == 0) continue;
    if (a[j].linSt.pnt.v < foot + tol) continue;
    a[j].gujSt.pntAtr = 1;
    a[j].gujSt.pnt.id = -1;
    a[j].gujSt.pnt.v = foot;
  }
}

}  // namespace

int NSplbMgZGuj00(NSplbfGujLinHed* hed, double tol1, double tol2, NSplbfGujLinHed** resP) {
  constexpr const char* kName = "NSplbMgZGuj00";
  if (resP != nullptr) *resP = nullptr;
  if (hed == nullptr || resP == nullptr) {
    if (ldm()) std::printf("[%s ERROR] Input Parameter\n", kName);
    return -1;
  }
  NSplbfGujPnt none{};
  int rc = NSplbMgZMGR02(resP, hed->numKkn, -2, 0, 0.0, 0.0, 1, 0, 0, 0, 0, nullptr, none, none);
  if (rc != 0) return failLine(kName, "NSplbMgZMGR02", rc, -3);
  NSplbfGujLinHed* res = *resP;
  for (int i = 0; i < hed->numKkn; ++i) {
    const NSplbfGujKkn& k = hed->kknA[i];
    if (k.numLin == 0) continue;
    int nv = 0;
    for (int j = 0; j < k.numLin; ++j) nv += k.linA[j].vtFlg != 0 ? 1 : 0;
    res->kknA[i].linMax = 2 * nv + 3;
  }
  rc = NSplbMgZMGR02(resP, hed->numKkn, -2, 0, 0.0, 0.0, 1, 0, 0, 0, 0, nullptr, none, none);
  if (rc != 0) return failLine(kName, "NSplbMgZMGR02", rc, -3);
  for (int i = 0; i < hed->numSetKkn && i < hed->numKkn; ++i) {
    NSplbfGujKkn* k = &hed->kknA[i];
    if (k->vtRng == 1) continue;
    k->kknNo = i;
    if (k->numLin == 0) continue;
    if ((rc = NSplbMgZGuj01(k, tol1, tol2, res)) != 0)
      return failLine(kName, "NSplbMgZGuj01", rc, -2);
  }
  if (plbGujSnp()) NSplbMgZDspHed(kName, "Gauji Lines = ", 3, res);
  return 0;
}

int NSplbMgZGuj01(NSplbfGujKkn* kkn, double tol1, double tol2, NSplbfGujLinHed* res) {
  constexpr const char* kName = "NSplbMgZGuj01";
  if (kkn == nullptr || res == nullptr) return -1;
  NSplbfGujPnt tail = {-1, -1, {-1, -1, -1e9, -1e9}};
  // The intervals are searched in order: no result lies beyond this one.
  for (int i = kkn->kknNo < res->numKkn ? kkn->kknNo : res->numKkn - 1; i >= 0; --i) {
    const NSplbfGujKkn& r = res->kknA[i];
    if (r.numLin > 0) {
      tail = r.linA[r.numLin - 1].linEd;
      break;
    }
  }
  NSplbfGujKkn* rk = &res->kknA[kkn->kknNo];
  int prev = -1;
  // Every round moves the gouge start on to a crossing further along.
  for (int round = 0; round <= 4 * kkn->numLin + 8; ++round) {
    NSplbfGujPnt st{};
    int rc = NSplbMgZGuj02(kkn, &tail, tol1, &st, res);
    if (rc != 0) return failLine(kName, "NSplbMgZGuj02", rc, -2);
    int vmax = -1;
    if ((rc = NSplbMgZGuj03(kkn, &st, tol1, &vmax)) != 0)
      return failLine(kName, "NSplbMgZGuj03", rc, -3);
    // The same line again (it met a line that only dipped below it): its
    // result line goes on, and the search for a crossing goes on from here.
    const bool same = vmax == prev && rk->numLin > 0;
    if (same && kkn->linA[vmax].vtFlg != 0) {
      rk->linA[rk->numLin - 1].linEd = kkn->linA[vmax].linEd;
      return 0;
    }
    if (!same && kkn->linA[vmax].vtFlg != 0) {
      rc = NSplbMgZGuj04(kkn, &vmax, res, tol1, tol2);
      if (rc < 0) return failLine(kName, "NSplbMgZGuj04", rc, -4);
      if (rc == 1) return 0;
    }
    int crsFlg = 0;
    NSplbfGujCrs crs{};
    if ((rc = NSplbMgZGuj05(kkn, vmax, tol1, tol2, &crsFlg, &crs)) != 0)
      return failLine(kName, "NSplbMgZGuj05", rc, -5);
    if (plbGujSnp()) NSplbMgZDspCrs(kName, "Crossing = ", 3, &crs);
    const NSplbfGujLin& vm = kkn->linA[vmax];
    NSplbfGujPnt ed = vm.linEd;
    if (crs.crsPos == 0 ||
        (crsFlg == 1 && plbGujInfMod() && (ed.pntAtr == 2 || ed.pnt.v < crs.pnt.v))) {
      ed.pntAtr = 1;
      ed.pnt = crs.pnt;
    }
    if (same) {
      rk->linA[rk->numLin - 1].linEd = ed;
    } else if ((rc = append(res, kkn, rk->numLin, vm.vtFlg, vm.dirFlg, 0, vm.linNoA, vm.gujSt,
                            ed)) != 0) {
      return failLine(kName, "NSplbMgZMGR02", rc, -6);
    }
    if (crs.crsPos != 0) return 0;
    if ((rc = NSplbMgZGuj06(kkn, &crs)) != 0) return failLine(kName, "NSplbMgZGuj06", rc, -7);
    tail = ed;
    prev = vmax;
  }
  return 0;
}

int NSplbMgZGuj02(NSplbfGujKkn* kkn, const NSplbfGujPnt* tail, double tol, NSplbfGujPnt* stP,
                  NSplbfGujLinHed* res) {
  constexpr const char* kName = "NSplbMgZGuj02";
  if (kkn == nullptr || tail == nullptr || stP == nullptr || res == nullptr) return -1;
  NSplbfGujLin* a = kkn->linA;
  const int nl = kkn->numLin;
  auto noTop = [&]() {
    if (ldm()) std::printf("[%s ERROR] Can not Get First Guji-Start Point\n", kName);
    return -2;
  };
  if (!anyLine(res)) {
    int top = -1;
    for (int j = 0; j < nl; ++j)
      if (a[j].useFlg != 0 && (top < 0 || a[j].gujSt.pnt.v > a[top].gujSt.pnt.v)) top = j;
    if (top < 0) return noTop();
    *stP = a[top].linSt;
    return 0;
  }
  const double tv = tail->pnt.v;
  const double tolM = tol > 0.001 ? tol : 0.001;
  int top = -1, nearest = -1;
  double G = -1e9, L = -1e9, nearD = 0.0;
  bool found = false, exact = false;
  const bool inf = plbGujInfMod();
  for (int j = 0; j < nl; ++j) {
    const NSplbfGujLin& c = a[j];
    if (c.useFlg == 0) continue;
    const double s = c.gujSt.pnt.v;
    const double d = std::fabs(s - tv);
    if (c.vtFlg == 0 && d <= tol && (nearest < 0 || d < nearD)) {
      nearest = j;
      nearD = d;
    }
    if (s > G + tol) {
      top = j;
      G = s;
      L = c.linEd.pnt.v;
      if (s > tv + tol) found = true;
      if (c.vtFlg == 0 && c.gujSt.pntAtr == 0) exact = true;
    } else if (found && std::fabs(s - G) <= tol && c.linEd.pnt.v > L) {
      top = j;
      G = s;
      L = c.linEd.pnt.v;
      if (inf && c.vtFlg == 0 && c.gujSt.pntAtr == 0) exact = true;
    }
  }
  if (std::fabs(G - tv) <= tol) found = false;
  // Along the line that goes on at the tail's height, unless a line starts
  // above the tail: then the envelope climbs to it.
  if (!exact && !found) {
    for (int j = 0; j < nl; ++j) {
      if (a[j].useFlg != 0 && std::fabs(a[j].gujSt.pnt.v - tv) <= tol * tol) {
        top = j;
        break;
      }
    }
  }
  // No candidate at all: there is no envelope to enter here.
  if (top < 0) return noTop();
  const NSplbfGujLin& T = a[top];
  if (!found && !(tv > T.gujSt.pnt.v + tol)) {
    *stP = T.gujSt;
    return 0;
  }
  if (nearest >= 0 && nearest != top && std::fabs(tv - T.gujSt.pnt.v) <= tolM &&
      T.linEd.pnt.v - a[nearest].linEd.pnt.v < tolM) {
    *stP = a[nearest].gujSt;
    return 0;
  }
  *stP = T.gujSt;
  const int id = nextId(res, kkn->kknNo);
  int rc = stP->pnt.v > tv ? NSplbMgZGuj07(kkn, id, 0, *stP, *tail, res)
                           : NSplbMgZGuj07(kkn, id, 1, *tail, *stP, res);
  if (rc != 0) return failLine(kName, "NSplbMgZGuj07", rc, -3);
  return 0;
}

int NSplbMgZGuj07(NSplbfGujKkn* kkn, int id, int dirFlg, NSplbfGujPnt upper, NSplbfGujPnt lower,
                  NSplbfGujLinHed* res) {
  if (kkn == nullptr || res == nullptr) return -1;
  if (std::fabs(upper.pnt.v - lower.pnt.v) < 1e-6) return 0;
  if (upper.pntAtr != 0) upper.pntAtr = 1;
  if (lower.pntAtr != 0) lower.pntAtr = 1;
  const std::int32_t linNo[2] = {upper.pntNo, lower.pntNo};
  return append(res, kkn, id, 1, dirFlg, 1, linNo, upper, lower) != 0 ? -2 : 0;
}

int NSplbMgZGuj03(NSplbfGujKkn* kkn, const NSplbfGujPnt* st, double tol, int* vmaxP) {
  constexpr const char* kName = "NSplbMgZGuj03";
  if (kkn == nullptr || st == nullptr || vmaxP == nullptr) return -1;
  NSplbfGujLin* a = kkn->linA;
  int cnt = 0, vmax = -1;
  for (int j = 0; j < kkn->numLin; ++j) {
    if (a[j].useFlg == 0 || std::fabs(a[j].gujSt.pnt.v - st->pnt.v) > tol) continue;
    a[j].vMaxFlg = 1;
    vmax = j;
    ++cnt;
  }
  if (cnt == 0) {
    if (ldm()) {
      std::printf("[%s ERROR] Can not Get v-Max Line\n", kName);
      std::printf("[%s ERROR] Given gujStPntS = %20.15lf, %20.15lf\n", kName, st->pnt.u, st->pnt.v);
      std::printf("[%s ERROR] Gauji Area No: %d St/Ed = %20.15lf, %20.15lf\n", kName, kkn->kknNo,
                  kkn->stAxs, kkn->edAxs);
    }
    return -2;
  }
  if (cnt > 1) {
    int best = -1;
    for (int j = 0; j < kkn->numLin; ++j) {
      if (a[j].vMaxFlg == 0 || a[j].useFlg == 0) continue;
      if (best < 0) {
        best = j;
      } else if (std::fabs(a[j].linEd.pnt.v - a[best].linEd.pnt.v) <= tol) {
        if (!(a[best].vtFlg != 0 && a[j].vtFlg == 0)) a[j].useFlg = 0;
      } else if (a[j].linEd.pnt.v > a[best].linEd.pnt.v) {
        best = j;
      }
    }
    vmax = best;
  }
  *vmaxP = vmax;
  return 0;
}

int NSplbMgZGuj10(const NSplbfGujKkn* kkn, int vmax, int other, int* testP) {
  constexpr const char* kName = "NSplbMgZGuj10";
  if (kkn == nullptr || testP == nullptr) return -1;
  if (vmax < 0 || vmax >= kkn->numLin) {
    if (ldm()) std::printf("[%s ERROR] Not Exist Given v-Max Line\n", kName);
    return -2;
  }
  if (other < 0 || other >= kkn->numLin) {
    if (ldm()) std::printf("[%s ERROR] Not Exist Given jdgLinId's Line\n", kName);
    return -3;
  }
  const NSplbfGujLin& m = kkn->linA[vmax];
  const NSplbfGujLin& o = kkn->linA[other];
  const bool far = std::fabs(m.gujSt.pnt.v - o.gujSt.pnt.v) >= 0.1 &&
                   std::fabs(m.linEd.pnt.v - o.linEd.pnt.v) >= 0.1;
  *testP = !far || o.linEd.pnt.v > m.linEd.pnt.v ? 1 : 0;
  return 0;
}

int NSplbMgZGuj05(NSplbfGujKkn* kkn, int vmax, double tol1, double tol2, int* crsFlgP,
                  NSplbfGujCrs* crsP) {
  constexpr const char* kName = "NSplbMgZGuj05";
  if (kkn == nullptr || crsFlgP == nullptr || crsP == nullptr) return -1;
  const double tolC = tol2 < 1e-8 ? tol2 : 1e-8;
  NSplbfGujLin* a = kkn->linA;
  const NSplbfGujLin& vm = a[vmax];
  NSplbfGujCrs crs = {vmax, 2, 1.0, vm.linEd.pnt};
  *crsFlgP = 0;
  auto ngArea = [&](const char* what, int rc, int status) {
    if (ldm()) {
      std::printf("[%s ERROR] in %s(): %d\n", kName, what, rc);
      std::printf("[%s ERROR] NG Gauji Area: %20.15lf, %20.15lf\n", kName, kkn->stAxs, kkn->edAxs);
    }
    return status;
  };
  const double s1[2] = {vm.gujSt.pnt.u, vm.gujSt.pnt.v};
  const double e1[2] = {vm.linEd.pnt.u, vm.linEd.pnt.v};
  for (int j = 0; j < kkn->numLin; ++j) {
    NSplbfGujLin& c = a[j];
    if (j == vmax || c.useFlg == 0 || c.vtFlg != 0) continue;
    int test = 0;
    if (int rc = NSplbMgZGuj10(kkn, vmax, j, &test); rc != 0) return ngArea("NSplbMgZGuj10", rc, -4);
    if (test == 0) continue;
    const double s2[2] = {c.gujSt.pnt.u, c.gujSt.pnt.v};
    const double e2[2] = {c.linEd.pnt.u, c.linEd.pnt.v};
    std::int32_t st1[2], st2[2];
    double p1[2], p2[2], uv[2][2];
    const int rc = NSplbMrgCrsLN(s1, e1, s2, e2, tolC, st1, p1, st2, p2, uv);
    if (rc < 0) return ngArea("NSplbMrgCrsLN", rc, -5);
    if (rc == 2) {
      c.useFlg = 0;
      continue;
    }
    if (rc != 1 || st1[0] == 1) continue;
    *crsFlgP = 1;
    NSplbfGujCrs nc = {vmax, st1[0], p1[0], {-1, -1, uv[0][0], uv[0][1]}};
    if (nc.crsPos == 0 && vm.linEd.pnt.u - nc.pnt.u < tol1) {
      nc.crsPos = 2;
      nc.par = 1.0;
      nc.pnt.u = vm.linEd.pnt.u;
      if (uv[0][1] < vm.linEd.pnt.v) {
        nc.pnt.v = vm.linEd.pnt.v;
      } else if (plbGujInfMod()) {
        crs.pnt.v = uv[0][1];
        crs.pnt.id = -1;
      }
    }
    if (nc.par < crs.par - 1e-6 && std::fabs(nc.pnt.u - vm.gujSt.pnt.u) > tol1 * tol1) crs = nc;
  }
  *crsP = crs;
  return 0;
}

int NSplbMgZGuj06(NSplbfGujKkn* kkn, const NSplbfGujCrs* crs) {
  if (kkn == nullptr || crs == nullptr) return -1;
  for (int j = 0; j < kkn->numLin; ++j) {
    NSplbfGujLin& c = kkn->linA[j];
    if (c.vtFlg != 0 || c.useFlg == 0) {
      c.useFlg = 0;
      continue;
    }
    const NSplbfMrgWkPnt p1 = {c.linSt.pnt.id, 0, c.linSt.pnt.u, c.linSt.pnt.v};
    const NSplbfMrgWkPnt p2 = {c.linEd.pnt.id, 0, c.linEd.pnt.u, c.linEd.pnt.v};
    NSplbfMrgWkPnt o{};
    if (int rc = NSplbMgZCalPT(&p1, &p2, crs->pnt.u, &o); rc != 0) {
      if (ldm()) std::printf("[%s ERROR] in NSplbMgZCalPT(): %d\n", "NSplbMgZGuj06", rc);
      return -2;
    }
    c.gujSt.pntAtr = 1;
    c.gujSt.pnt = {-1, -1, o.u, o.v};
    c.vMaxFlg = 0;
    c.boxMin = {-1, -1, std::fmin(o.u, c.linEd.pnt.u), std::fmin(o.v, c.linEd.pnt.v)};
    c.boxMax = {-1, -1, std::fmax(o.u, c.linEd.pnt.u), std::fmax(o.v, c.linEd.pnt.v)};
  }
  return 0;
}

int NSplbMgZGuj04(NSplbfGujKkn* kkn, int* vmaxP, NSplbfGujLinHed* res, double tol1, double tol2) {
  (void)tol2;
  if (kkn == nullptr || vmaxP == nullptr || res == nullptr) return -1;
  if (*vmaxP < 0 || *vmaxP >= kkn->numLin) {
    if (ldm()) std::printf("[%s ERROR] Error v-Max Line Id: %d\n", "NSplbMgZGuj04", *vmaxP);
    return -2;
  }
  int leave = -1;
  const int rc = NSplbMgZGuj08(kkn, vmaxP, res, tol1, &leave);
  if (rc < 0) return failLine("NSplbMgZGuj04", "NSplbMgZGuj08", rc, -3);
  if (rc == 1) return 1;
  if (leave >= 0) {
    if (int r9 = NSplbMgZGuj09(kkn, vmaxP, leave, res, tol1); r9 != 0)
      return failLine("NSplbMgZGuj04", "NSplbMgZGuj09", r9, -4);
  }
  return 0;
}

int NSplbMgZGuj08(NSplbfGujKkn* kkn, int* vmaxP, NSplbfGujLinHed* res, double tol, int* leaveP) {
  constexpr const char* kName = "NSplbMgZGuj08";
  if (kkn == nullptr || vmaxP == nullptr || res == nullptr || leaveP == nullptr) return -1;
  *leaveP = -1;
  if (*vmaxP < 0 || *vmaxP >= kkn->numLin) return -2;
  NSplbfGujLin* a = kkn->linA;
  const double m = tol > 1e-5 ? tol : 1e-5;
  const bool inf = plbGujInfMod();
  bool finished = false;
  for (int round = 0; round <= kkn->numLin; ++round) {
    const int vm = *vmaxP;
    const double top = a[vm].linSt.pnt.v, foot = a[vm].linEd.pnt.v;
    // A line leaving the wall: walking down the wall, the first one met
    // (the highest start; of equal starts the one that ends higher).
    int lv = -1;
    for (int j = 0; j < kkn->numLin; ++j) {
      if (j == vm || a[j].useFlg == 0 || a[j].vtFlg != 0) continue;
      const double s = a[j].gujSt.pnt.v;
      if (s < foot - tol || s > top + tol) continue;
      if (lv < 0 || s > a[lv].gujSt.pnt.v + tol ||
          (std::fabs(s - a[lv].gujSt.pnt.v) <= tol && a[j].linEd.pnt.v > a[lv].linEd.pnt.v))
        lv = j;
    }
    if (lv >= 0) {
      plbMgZG08S3(kkn, vm, tol);
      *leaveP = lv;
      return 0;
    }
    // The highest other candidate, and the next wall met on this one.
    int highest = -1, wall = -1;
    for (int j = 0; j < kkn->numLin; ++j) {
      NSplbfGujLin& c = a[j];
      if (j == vm || c.useFlg == 0) continue;
      if (c.vtFlg != 0) {
        const double du = c.gujSt.pnt.u - a[vm].linSt.pnt.u, dv = c.gujSt.pnt.v - top;
        bool counts = c.linSt.pnt.v - c.linEd.pnt.v >= m || du * du + dv * dv <= m * m;
        if (inf && c.linEd.pnt.v > top + m) counts = false;
        if (!counts) continue;
        const double s = c.gujSt.pnt.v;
        if (s >= foot - tol && s <= top + tol) {
          if (c.linEd.pnt.v >= foot - tol && c.linEd.pnt.v <= top + tol) {
            c.useFlg = 0;
            continue;
          }
          wall = j;
          break;
        }
      }
      // Of equal tops the one that ends higher, as in the v-max choice.
      if (highest < 0 || c.linSt.pnt.v > a[highest].linSt.pnt.v + tol ||
          (std::fabs(c.linSt.pnt.v - a[highest].linSt.pnt.v) <= tol &&
           c.linEd.pnt.v > a[highest].linEd.pnt.v))
        highest = j;
    }
    // The wall as far as it goes.
    NSplbfGujPnt st = a[vm].gujSt;
    if (round == 0)
      st.pntAtr = a[vm].linSt.pntAtr;
    else if (st.pntAtr == 2)
      st.pntAtr = 1;
    const int id = nextId(res, kkn->kknNo);
    if (append(res, kkn, id, 1, a[vm].dirFlg, 0, a[vm].linNoA, st, a[vm].linEd) != 0) {
      if (ldm()) std::printf("[%s ERROR] in NSplbMgZMGR02()\n", kName);
      return -3;
    }
    if (wall >= 0) {
      plbMgZG08S3(kkn, vm, tol);
      setVmax(kkn, vmaxP, wall);
    } else if (highest >= 0 && std::fabs(a[vm].linEd.pnt.u - kkn->edAxs) > tol) {
      if (NSplbMgZGuj07(kkn, id + 1, 1, a[vm].linEd, a[highest].linSt, res) != 0) return -5;
      setVmax(kkn, vmaxP, highest);
    } else {
      // No candidate left, or none reachable: the walk ends here.
      finished = true;
    }
    if (a[*vmaxP].vtFlg == 0) return finished ? 1 : 0;
    if (finished) return 1;
    bool left = false;
    for (int j = 0; j < kkn->numLin && !left; ++j) left = j != *vmaxP && a[j].useFlg != 0;
    if (!left) return 0;
  }
  return 0;
}

int NSplbMgZGuj09(NSplbfGujKkn* kkn, int* vmaxP, int leave, NSplbfGujLinHed* res, double tol) {
  constexpr const char* kName = "NSplbMgZGuj09";
  if (kkn == nullptr || vmaxP == nullptr || res == nullptr) return -1;
  if (*vmaxP < 0 || *vmaxP >= kkn->numLin) return -2;
  if (leave < 0 || leave >= kkn->numLin) {
    if (ldm()) std::printf("[%s ERROR] Error Gaujied Line Id: %d\n", kName, leave);
    return -3;
  }
  NSplbfGujLin& w = kkn->linA[*vmaxP];
  NSplbfGujLin& l = kkn->linA[leave];
  bool made = false;
  if (l.linSt.pntAtr == 2) {
    l.linSt.pntAtr = 1;
    l.gujSt.pntAtr = 1;
    made = true;
  }
  if (std::fabs(w.gujSt.pnt.v - l.linSt.pnt.v) > tol) {
    NSplbfGujPnt ed = w.linEd;
    if (std::fabs(ed.pnt.v - l.linSt.pnt.v) > tol) {
      ed.pntAtr = 1;
      ed.pnt = {-1, -1, l.linSt.pnt.u, l.linSt.pnt.v};
    }
    if (made) ed.pntAtr = 1;
    if (append(res, kkn, nextId(res, kkn->kknNo), 1, w.dirFlg, 0, w.linNoA, w.gujSt, ed) != 0) {
      if (ldm()) std::printf("[%s ERROR] in NSplbMgZMGR02(): %d\n", kName, -2);
      return -2;
    }
  }
  w.useFlg = 0;
  w.vMaxFlg = 0;
  l.vMaxFlg = 1;
  *vmaxP = leave;
  return 0;
}
