// Clipping of the guide lines with heights at the machining area: every
// section of a guide line that lies inside the area outline (or on it and
// leaving it somewhere) becomes a partition line of the mid-guide header,
// and partition lines that cross each other are marked.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "base/bm.h"
#include "base/bm_area_set.h"
#include "machining/offset/nskvn_ofs.h"
#include "machining/offset/nskvn_ofs_internal.h"
#include "run/nskvn_run.h"
#include "scan/nsscn.h"

namespace {

using Pnt = double[3];
const char kMe[] = "NSkvnClpAreDv";

// One end of a section: the point, its position on the guide line and on
// the outline (0.0 for an end that is not a crossing).
struct End {
  double pnt[3];
  double gudPar;
  double outPar;
  bool crossing;
};

// The outline twice: all points (O1, for the crossings) and thinned by
// DISTANCE (O2, for the in/out and distance tests).
struct Outline {
  Pnt* o1 = nullptr;
  int n1 = 0;
  Pnt* o2 = nullptr;
  int n2 = 0;
};

double dist() { return NSkvnxPrmSet.calCndSP->dist; }
// The offset radius plus 10 x DISTANCE.
double radLimit() {
  const NSkvnfCalCnd* c = NSkvnxPrmSet.calCndSP;
  return c->toolRad + c->thick + 10.0 * c->dist;
}

bool dbgMode() { return NSkvnxDbgOff == 0; }

void snapLine(const NSkvnfMidAr& e, int i) {
  BdgSnpLinF("[%2d] id=%2d, tp=%d, dm=%d, rh=%d, crs=%d, io=%d", i, e.id, e.type, e.dim,
             e.reachFlg, e.crsFlg, e.ioflg);
}

void snapEnds(const NSkvnfShpAr* s, const char* fmt) {
  if (s == nullptr || s->pntFstSP == nullptr) return;
  const double* a = s->pntFstSP->pnt;
  const double* b = s->pntLstSP->pnt;
  BdgSnpLinF(fmt, s->numpnt, a[0], a[1], a[2], b[0], b[1], b[2]);
}

// Divides the section of the point line between the two ends (by number
// or by width), dropping the segment lengths that the division added to
// the line. 0, or -1 when the division failed (nothing left allocated).
int divide(int type, int num, double width, NSkvnfPntsLin* line, const End& st, const End& ed,
           double* len, int* numOut, NSkvnfDivPnt** div) {
  const bool had = line->dDatP != nullptr;
  *div = nullptr;
  const int rc = NSkvnDivPntLN(type, num, width, line, static_cast<std::int32_t>(st.gudPar),
                               static_cast<std::int32_t>(ed.gudPar), st.pnt, ed.pnt, len, numOut,
                               div);
  if (!had && line->dDatP != nullptr) {
    BmFreeArea(line->dDatP);
    line->dDatP = nullptr;
  }
  if (rc == 0) return 0;
  if (*div != nullptr) BmFreeArea(*div);
  *div = nullptr;
  return -1;
}

}  // namespace

// In/out and length of a section: ioFlg 0 outside, 1 inside, 2 its three
// inner division points on the outline; lngFlg 0 when the section is
// shorter than the offset radius plus 10 x DISTANCE. 0, or -1 when the
// division failed.
static int kvnCADSub01(int debug, const Outline& out, NSkvnfPntsLin* line, const End& st,
                       const End& ed, int* ioFlg, int* lngFlg) {
  BDG_TRACE(BDG_ID_kvnCADSub01, "kvnCADSub01");
  *ioFlg = 0;
  *lngFlg = 1;
  const double limit = radLimit();
  double len = 0.0;
  int num = 0;
  NSkvnfDivPnt* div = nullptr;
  if (divide(2, 5, 0.0, line, st, ed, &len, &num, &div) != 0) return BdgFail(-1);
  if (num != 5 || div == nullptr) {
    // A section that starts at the line's last point has no points to judge.
    if (div != nullptr) BmFreeArea(div);
    return 0;
  }
  if (len < limit) {
    *lngFlg = 0;
    if (debug != 0) BdgSnpLinF("\t\tdist(%.10lf) < rad(%.10lf)", len, limit);
    BmFreeArea(div);
    return 0;
  }
  if (debug != 0) {
    for (int k = 0; k < 5; ++k) {
      char head[32];
      std::snprintf(head, sizeof head, k == 0 || k == 4 ? "\t\t jdgPnt[%d]=" : "\t\t#jdgPnt[%d]=",
                    k);
      BdgSnpLinF("%s(%10.5lf,%10.5lf,%10.5lf)", head, div[k].pntS[0], div[k].pntS[1],
                 div[k].pntS[2]);
    }
  }
  int res = 0;
  for (int k = 1; k <= 3; ++k) {
    double edg[6];
    int io = 0;
    if (NSscnJdgInOut(div[k].pntS, 2, out.n2 - 1, out.o2, dist(), &io, edg) != 0) {
      res = -1;
      break;
    }
    *ioFlg = io;
    if (debug != 0) BdgSnpLinF("\t\tjdg[%d] *ioFlgP=%d", k, io);
    if (io != 2) break;
  }
  BmFreeArea(div);
  return res == 0 ? 0 : BdgFail(res);
}

// Whether a section on the outline runs along it: 1 when every division
// point at spacing w (a tenth of the offset radius plus 10 x DISTANCE)
// lies within DISTANCE of the outline, 0 when one leaves it; -1 the
// division failed, -2 the nearest-point search failed.
static int kvnCADSub03(int debug, const Outline& out, NSkvnfPntsLin* line, const End& st,
                       const End& ed) {
  BDG_TRACE(BDG_ID_kvnCADSub03, "kvnCADSub03");
  const char* me = "kvnCADSub03";
  const double w = radLimit() * 0.1;
  double len = 0.0;
  int num = 0;
  NSkvnfDivPnt* div = nullptr;
  if (divide(1, 0, w, line, st, ed, &len, &num, &div) != 0) return BdgFail(-1);
  if (debug != 0) {
    BdgSnpLinF("\t\t------<%s start>------", me);
    BdgSnpLinF("\t\tdivPntNum=%d", num);
  }
  int res = 1;
  for (int k = 1; k + 1 < num; ++k) {
    double nr[3], prm = 0.0, d = 0.0;
    int cnt = -1, same = 0;
    if (NSkvnGetNerPt(div[k].pntS, 1, out.o2, nullptr, nullptr, out.n2, nr, &cnt, &prm, dist(),
                      &same, &d) != 0) {
      res = -2;
      break;
    }
    if (debug != 0)
      BdgSnpLinF("\t\tjdgPnt[%d]=(%10.5lf,%10.5lf,%10.5lf)", k, div[k].pntS[0], div[k].pntS[1],
                 div[k].pntS[2]);
    if (d > dist()) {
      if (debug != 0) BdgSnpLinF("%s minDist(%lf) > tol", me, d);
      res = 0;
      break;
    }
    if (debug != 0) BdgSnpLinF("%s ON", me);
  }
  if (div != nullptr) BmFreeArea(div);
  if (debug != 0) {
    BdgSnpLinF("\t\t<%s> status = %d", me, res);
    BdgSnpLinF("\t\t------< %s end >------", me);
  }
  return res < 0 ? BdgFail(res) : res;
}

// Judges one section of guide line g and registers it as a partition line.
// 0 registered; 1 outside; 2 too short; 3 along the outline; -1 the
// judgement or the growth of the array failed; -2 cutting the section out
// of the guide line failed (the new entry then stays ignored, id -1).
static int kvnCADSub00(int debug, NSkvnfMidGudHd* hdr, const Outline& out, NSkvnfPntsLin* line,
                       const End& st, const End& ed, int reach, std::int32_t g) {
  BDG_TRACE(BDG_ID_kvnCADSub00, "kvnCADSub00");
  int io = 0, lng = 0;
  if (kvnCADSub01(debug, out, line, st, ed, &io, &lng) != 0) return BdgFail(-1);
  if (debug != 0) BdgSnpLinF("\tioFlg=%d, lngFlg=%d", io, lng);
  if (io == 0) return 1;
  if (lng == 0) return 2;
  if (io == 2) {
    const int along = kvnCADSub03(debug, out, line, st, ed);
    if (along < 0) return BdgFail(-1);
    if (along == 1) return 3;
  }
  const std::int32_t old = hdr->numPrt;
  if (NSkvnIniMidAr(&hdr->prtSP, &hdr->numPrt, 1) != 0) return BdgFail(-1);
  if (debug != 0) BdgSnpLinF("\tRegister Div Guide(%d->%d)", old, hdr->numPrt);
  const NSkvnfMidAr& gud = hdr->gudSP[g];
  double sp[3], ep[3];
  std::memcpy(sp, st.pnt, sizeof sp);
  std::memcpy(ep, ed.pnt, sizeof ep);
  NSkvnfShpAr* shp = nullptr;
  if (NSkvnDivPlyLn(3, 1, 1, gud.bfrshp, nullptr, st.gudPar, ed.gudPar, sp, ep, dist(), &shp,
                    nullptr) != 0) {
    if (shp != nullptr) {
      NSkvnFreShpAr(shp);
      BmFreeArea(shp);
    }
    return BdgFail(-2);
  }
  NSkvnfMidAr& e = hdr->prtSP[old];
  e = gud;
  e.id = old;
  e.bfrshp = shp;
  e.org = g;
  e.reachFlg = reach;
  e.ioflg = io;
  e.bfrpar[0] = st.outPar;
  e.bfrpar[1] = ed.outPar;
  if (reach == 0) {
    const double* a = shp->pntFstSP->pnt;
    const double* b = shp->pntLstSP->pnt;
    std::printf("\n[%s Warning] This Line doesn't reach to KAKO Area\n", kMe);
    std::printf("[%s Warning] Start Point %lf,%lf,%lf End Point %lf,%lf,%lf\n", kMe, a[0], a[1],
                a[2], b[0], b[1], b[2]);
  }
  if (debug != 0) {
    BdgSnpLinF("\t--- Div Guide Info(%d) -----", old);
    BdgSnpLinF("\tid=%d, org=%d, reach=%d, io=%d, par=(%lf,%lf)", e.id, e.org, e.reachFlg,
               e.ioflg, e.bfrpar[0], e.bfrpar[1]);
    snapEnds(shp, "\t[%d](%10.5lf,%10.5lf,%10.5lf)-(%10.5lf,%10.5lf,%10.5lf");
  }
  return 0;
}

// Marks the partition lines (not those on the outline) that cross another
// in the plane. 0; -1 memory; -2 a shape conversion failed; -3 a crossing
// failed.
static int kvnCADSub02(int debug, NSkvnfMidGudHd* hdr) {
  BDG_TRACE(BDG_ID_kvnCADSub02, "kvnCADSub02");
  const std::int32_t n = hdr->numPrt;
  if (n <= 0) return 0;
  struct Arr {
    Pnt* pts;
    int num;
  };
  auto* arr = static_cast<Arr*>(BmCAllocAry(bdg_trc.id(), n, sizeof(Arr)));
  if (arr == nullptr) return BdgFail(-1);
  auto snapLines = [&](const char* title) {
    BdgSnpLin(title);
    for (std::int32_t i = 0; i < n; ++i) snapLine(hdr->prtSP[i], i);
  };
  if (debug != 0) {
    snapLines("====== Check Cross Lines ==========\n--- Div Guide Info -----");
    BdgSnpLin("--- (st)-(ed) point Info -----");
    for (std::int32_t i = 0; i < n; ++i) {
      const NSkvnfShpAr* s = hdr->prtSP[i].bfrshp;
      if (s == nullptr || s->pntFstSP == nullptr) continue;
      const double* a = s->pntFstSP->pnt;
      const double* b = s->pntLstSP->pnt;
      BdgSnpLinF("[%2d] (%10.5lf,%10.5lf,%10.5lf)-(%10.5lf,%10.5lf,%10.5lf)", i, a[0], a[1], a[2],
                 b[0], b[1], b[2]);
    }
  }
  auto points = [&](std::int32_t i) {
    if (arr[i].pts == nullptr &&
        NSkvnCnvShpDt(4, hdr->prtSP[i].bfrshp, 0, 0, nullptr, nullptr, &arr[i].pts, &arr[i].num) != 0)
      return false;
    return arr[i].pts != nullptr;
  };
  const double tol = dist();
  int res = 0;
  for (std::int32_t a = 0; a < n && res == 0; ++a) {
    NSkvnfMidAr& A = hdr->prtSP[a];
    if (A.ioflg == 2 || A.bfrshp == nullptr) continue;
    for (std::int32_t b = a + 1; b < n && res == 0; ++b) {
      NSkvnfMidAr& B = hdr->prtSP[b];
      if (B.ioflg == 2 || B.bfrshp == nullptr) continue;
      const double* ba = A.bfrshp->arbox;
      const double* bb = B.bfrshp->arbox;
      if (ba[0] - bb[1] > tol || bb[0] - ba[1] > tol || ba[2] - bb[3] > tol || bb[2] - ba[3] > tol)
        continue;
      if (!points(a) || !points(b)) {
        res = -2;
        break;
      }
      int nc = 0;
      NSkvnfCrsPnt* crs = nullptr;
      if (NSkvnPlyCrsPT(arr[a].num, arr[a].pts, arr[b].num, arr[b].pts, 2, tol, tol, &nc, &crs) <
          0) {
        if (crs != nullptr) BmFreeArea(crs);
        res = -3;
        break;
      }
      if (debug != 0) {
        BdgSnpLinF("[%2d:%2d] crsNum=%d%s", a, b, nc, nc == 0 ? " kvnCADSub02 skip!" : "");
        for (int k = 0; k < nc; ++k)
          BdgSnpLinF("\tcrs[%d] (%10.5lf,%10.5lf,%10.5lf)/%10.5lf/%10.5lf/%10.5lf", k,
                     crs[k].pnt1A[0], crs[k].pnt1A[1], crs[k].pnt1A[2], crs[k].par1, crs[k].par2,
                     crs[k].dist);
      }
      if (nc > 0) {
        A.crsFlg = 1;
        B.crsFlg = 1;
        const double* a0 = A.bfrshp->pntFstSP->pnt;
        const double* a1 = A.bfrshp->pntLstSP->pnt;
        const double* b0 = B.bfrshp->pntFstSP->pnt;
        const double* b1 = B.bfrshp->pntLstSP->pnt;
        std::printf("\n[%s Warning] These Line cross \n", kMe);
        std::printf("\n[%s Warning] Line1:Start Point %lf,%lf,%lf End Point %lf,%lf,%lf\n", kMe,
                    a0[0], a0[1], a0[2], a1[0], a1[1], a1[2]);
        std::printf("\n[%s Warning] Line2:Start Point %lf,%lf,%lf End Point %lf,%lf,%lf\n", kMe,
                    b0[0], b0[1], b0[2], b1[0], b1[1], b1[2]);
      }
      if (crs != nullptr) BmFreeArea(crs);
    }
  }
  if (debug != 0 && res == 0) snapLines("--- Check Cross Result -----");
  for (std::int32_t i = 0; i < n; ++i)
    if (arr[i].pts != nullptr) BmFreeArea(arr[i].pts);
  BmFreeArea(arr);
  return res == 0 ? 0 : BdgFail(res);
}

namespace {

// The point of the polyline G (n points) the arc length step (forward when
// positive) from its position par (segment index plus parameter); false
// when the polyline ends before it.
bool pointAlong(const Pnt* G, int n, double par, double step, double* out) {
  int i = static_cast<int>(par);
  if (i < 0 || n < 2) return false;
  if (i > n - 2) i = n - 2;
  const double t = par - i;
  double at[3];
  for (int a = 0; a < 3; ++a) at[a] = G[i][a] + t * (G[i + 1][a] - G[i][a]);
  double left = step < 0.0 ? -step : step;
  // Walk from at towards point i + 1 (forward) or point i (back), then on
  // from point to point.
  for (int j = step > 0.0 ? i + 1 : i; j >= 0 && j < n; j += step > 0.0 ? 1 : -1) {
    double d[3] = {G[j][0] - at[0], G[j][1] - at[1], G[j][2] - at[2]};
    const double len = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    if (len >= left) {
      for (int a = 0; a < 3; ++a) out[a] = at[a] + d[a] * (left / len);
      return true;
    }
    left -= len;
    std::memcpy(at, G[j], sizeof at);
  }
  return false;
}

// The sections of one guide line with heights, each registered. 0, or the
// status of the function (-3 to -6).
int clipGuide(int debug, NSkvnfMidGudHd* hdr, const Outline& out, std::int32_t g) {
  NSkvnfMidAr& gud = hdr->gudSP[g];
  Pnt* G = nullptr;
  int nG = 0;
  NSkvnfPntsLin line{};
  // The guide's points, its point line and its crossings, released on
  // every way out.
  BmAreaSet held(BDG_ID_NSkvnClpAreDv);
  int st = NSkvnCnvShpDt(4, gud.bfrshp, 0, 0, nullptr, nullptr, &G, &nG);
  held.Keep(G);
  if (st == 0) st = NSkvnCnvShpDt(5, gud.bfrshp, 0, 0, nullptr, &line, nullptr, nullptr);
  held.Keep(line.pntsSP);
  held.Keep(line.dDatP);
  NSkvnfCrsPnt* crs = nullptr;
  int nc = 0;
  int res = 0;
  if (st != 0 || G == nullptr || nG < 1) {
    if (dbgMode()) std::printf("\n[%s ERROR] NSkvnCnvShpDt status=%d\n", kMe, st);
    return -3;
  }
  if (debug != 0) {
    BdgSnpLinF("\n[%2d/%2d] Clip Input Guide(%d)", g, hdr->numGud, gud.dim);
    BdgSnpLinF("\t[%d](%10.5lf,%10.5lf,%10.5lf)-(%10.5lf,%10.5lf,%10.5lf)", nG, G[0][0], G[0][1],
               G[0][2], G[nG - 1][0], G[nG - 1][1], G[nG - 1][2]);
  }
  st = NSkvnPlyCrsPT(nG, G, out.n1, out.o1, 3, dist(), dist(), &nc, &crs);
  held.Keep(crs);
  if (st < 0) {
    if (dbgMode()) std::printf("\n[%s ERROR] in NSkvnPlyCrsPT status=%d\n", kMe, st);
    return -4;
  }
  // Crossings at one position on the guide line (within 1e-14) count once.
  int k = nc > 0 ? 1 : 0;
  for (int i = 1; i < nc; ++i)
    if (crs[i].par1 - crs[k - 1].par1 > 1e-14) crs[k++] = crs[i];
  nc = k;
  // A crossing where the guide runs on along the outline on both sides is
  // no crossing: the guide and the outline only bend together there (as
  // at a face's edge, where both come down onto the next face).
  k = 0;
  for (int i = 0; i < nc; ++i) {
    bool along = true;
    for (const double dir : {-1.0, 1.0}) {
      double q[3];
      int io = 0;
      double edg[6];
      along = along && pointAlong(G, nG, crs[i].par1, dir * radLimit() * 0.1, q) &&
              NSscnJdgInOut(q, 2, out.n2 - 1, out.o2, dist(), &io, edg) == 0 && io == 2;
    }
    if (!along) crs[k++] = crs[i];
  }
  nc = k;
  if (debug != 0) {
    BdgSnpLinF("\tcrsNum=%d", nc);
    for (int i = 0; i < nc; ++i)
      BdgSnpLinF("\tcrs[%d] (%10.5lf,%10.5lf,%10.5lf)/%10.5lf/%10.5lf/%10.5lf", i, crs[i].pnt1A[0],
                 crs[i].pnt1A[1], crs[i].pnt1A[2], crs[i].par1, crs[i].par2, crs[i].dist);
  }
  if (gud.type == 2 && nc < 2) {
    std::printf("\n[%s ERROR] CL Calculate end because Guide Line doesn't reach to KAKO-Area\n",
                kMe);
    return -5;
  }
  const double d2 = dist() * dist();
  auto near2 = [](const double* a, const double* b) {
    double s = 0.0;
    for (int j = 0; j < 3; ++j) s += (a[j] - b[j]) * (a[j] - b[j]);
    return s;
  };
  auto guideEnd = [&](int idx) {
    End e{};
    std::memcpy(e.pnt, G[idx], sizeof e.pnt);
    e.gudPar = idx;
    return e;
  };
  auto crossEnd = [&](int i) {
    End e{};
    std::memcpy(e.pnt, crs[i].pnt1A, sizeof e.pnt);
    e.gudPar = crs[i].par1;
    e.outPar = crs[i].par2;
    e.crossing = true;
    return e;
  };
  auto section = [&](const End& a, const End& b, int idx, int total, int loop) {
    if (debug != 0) {
      BdgSnpLinF("\t--- Set Guide Info -----\n\t[%d/%d] loop=%d\n"
                 "\tst[%2d]=(%10.5lf,%10.5lf,%10.5lf)/%10.5lf/%10.5lf\n"
                 "\ted[%2d]=(%10.5lf,%10.5lf,%10.5lf)/%10.5lf/%10.5lf",
                 idx, total, loop, idx, a.pnt[0], a.pnt[1], a.pnt[2], a.gudPar, a.outPar, idx,
                 b.pnt[0], b.pnt[1], b.pnt[2], b.gudPar, b.outPar);
    }
    const int r = kvnCADSub00(debug, hdr, out, &line, a, b, a.crossing && b.crossing ? 1 : 0, g);
    if (r < 0) {
      if (dbgMode()) std::printf("\n[%s ERROR] on kvnCADSub00\n", kMe);
      return false;
    }
    return true;
  };
  if (nc == 0) {
    const End a = guideEnd(0), b = guideEnd(nG - 1);
    gud.reachFlg = 0;
    if (debug != 0) {
      BdgSnpLinF("\t--- Set Guide Info(crsNum=0) -----\n"
                 "\tst=(%10.5lf,%10.5lf,%10.5lf)/%10.5lf/%10.5lf\n"
                 "\ted=(%10.5lf,%10.5lf,%10.5lf)/%10.5lf/%10.5lf",
                 a.pnt[0], a.pnt[1], a.pnt[2], a.gudPar, a.outPar, b.pnt[0], b.pnt[1], b.pnt[2],
                 b.gudPar, b.outPar);
    }
    if (kvnCADSub00(debug, hdr, out, &line, a, b, 0, g) < 0) {
      if (dbgMode()) std::printf("\n[%s ERROR] on kvnCADSub00\n", kMe);
      res = -6;
    }
  } else {
    const bool head = near2(crs[0].pnt1A, G[0]) > d2;
    const bool tail = near2(crs[nc - 1].pnt1A, G[nG - 1]) > d2;
    const int total = (head ? 1 : 0) + (nc - 1) + (tail ? 1 : 0);
    int idx = 0;
    if (head && !section(guideEnd(0), crossEnd(0), idx++, total, 0)) res = -6;
    for (int i = 0; i + 1 < nc && res == 0; ++i)
      if (!section(crossEnd(i), crossEnd(i + 1), idx++, total, i + 1)) res = -6;
    if (res == 0 && tail && !section(crossEnd(nc - 1), guideEnd(nG - 1), idx++, total, nc))
      res = -6;
  }
  return res;
}

}  // namespace

int NSkvnClpAreDv(NSkvnfMidGudHd* hdr) {
  BDG_TRACE(BDG_ID_NSkvnClpAreDv, "NSkvnClpAreDv");
  if (hdr == nullptr || hdr->areSP == nullptr || hdr->areSP->bfrshp == nullptr ||
      NSkvnxPrmSet.calCndSP == nullptr) {
    if (dbgMode()) std::printf("\n[%s ERROR] Input Parameter \n", kMe);
    return BdgFail(-1);
  }
  const int debug = bdg_trc.snapping() ? 1 : 0;
  Outline out;
  NSkvnfShpAr* are = hdr->areSP->bfrshp;
  int st = NSkvnCnvShpDt(4, are, 0, 1, nullptr, nullptr, &out.o2, &out.n2);
  if (st == 0) st = NSkvnCnvShpDt(4, are, 0, 0, nullptr, nullptr, &out.o1, &out.n1);
  int res = 0;
  if (st != 0 || out.o1 == nullptr || out.o2 == nullptr) {
    if (dbgMode()) std::printf("\n[%s ERROR] NSkvnCnvShpDt status=%d\n", kMe, st);
    res = -3;
  }
  if (res == 0 && debug != 0) {
    BdgSnpLin("====== Clip Guide Lines ==========\n--- Input Guide Info -----");
    for (std::int32_t i = 0; i < hdr->numGud; ++i) snapLine(hdr->gudSP[i], i);
  }
  for (std::int32_t g = 0; g < hdr->numGud && res == 0; ++g) {
    if (hdr->gudSP[g].dim == 1) continue;
    res = clipGuide(debug, hdr, out, g);
  }
  if (out.o1 != nullptr) BmFreeArea(out.o1);
  if (out.o2 != nullptr) BmFreeArea(out.o2);
  if (res != 0) return BdgFail(res);
  int effective = 0;
  for (std::int32_t i = 0; i < hdr->numPrt; ++i)
    if (hdr->prtSP[i].type == 2 && hdr->prtSP[i].ioflg == 1) ++effective;
  if (effective > 1) {
    std::printf("\n[%s ERROR] CL Calculate end because Guide Line is two or more effective lines\n",
                kMe);
    return BdgFail(-8);
  }
  if (kvnCADSub02(debug, hdr) != 0) {
    if (dbgMode()) std::printf("\n[%s ERROR] on kvnCADSub08\n", kMe);
    return BdgFail(-8);
  }
  if (debug != 0) BdgSnpLinF("<%s> Return Status = %d", kMe, 0);
  return 0;
}
