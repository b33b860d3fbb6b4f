// Level CL of a divided CL: the k-th division point of every cut line joined
// into the k-th level CL, boundary points of the middle levels of a RECT
// area found by cutting the area along the CL, and every level cut into
// clip ranges that become the area's CL.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "base/bm.h"
#include "kernel/base/zgeom.h"
#include "machining/clmake/clm_common_internal.h"
#include "machining/clmake/nskvn_clm.h"
#include "machining/clmake/nskvn_clm_internal.h"

namespace {

// The point-information number of points inserted by the boundary search.
constexpr std::int32_t kInserted = -1000000000;

bool isRect() { return NSkvnxPrmSet.slvPrmSP != nullptr && NSkvnxPrmSet.slvPrmSP->areTyp == 1; }


void freeChain(NSkvnfCLData* r) {
  for (NSkvnfCLPoint* p = r->clPntSP; p != nullptr;) {
    NSkvnfCLPoint* nx = p->nxtSP;
    BmFreeArea(p);
    p = nx;
  }
  r->clPntSP = nullptr;
  r->numclp = 0;
}

// Frees an array of n records with the points left in their chains.
void freeRecords(int n, NSkvnfCLData* r) {
  if (r == nullptr) return;
  for (int i = 0; i < n; ++i) freeChain(&r[i]);
  BmFreeArea(r);
}

// Level records without points: number i + 1, empty scan ranges and box.
void kvnPDPSub00(int n, NSkvnfCLData* r) {
  for (int i = 0; i < n; ++i) {
    std::memset(&r[i], 0, sizeof r[i]);
    r[i].clno = i + 1;
    r[i].xScnA[0] = r[i].yScnA[0] = 1000000000;
    r[i].xScnA[1] = r[i].yScnA[1] = -1000000000;
    for (int a = 0; a < 3; ++a) {
      r[i].minA[a] = 1.0e9;
      r[i].maxA[a] = -1.0e9;
    }
  }
}

// Moves the first remaining point of every line, level by level.
int kvnPDPSub01(int dbg, int numLine, NSkvnfCLData* recs, int numLvl, NSkvnfCLData* lvl) {
  (void)dbg;
  for (int i = 0; i < numLvl; ++i) {
    NSkvnfCLData* l = &lvl[i];
    NSkvnfCLPoint* tail = nullptr;
    int a = 0;
    for (int j = 0; j < numLine; ++j) {
      NSkvnfCLPoint* p = recs[j].clPntSP;
      if (p == nullptr) continue;
      if (NSkvnDelTrpCL(&recs[j], p) != 0) return -2;
      p->no = ++a;
      if (NSkvnAddTrpCL(i + 1, &l, 1, &tail, p) != 0) {
        BmFreeArea(p);
        return -3;
      }
    }
  }
  return 0;
}

// Whether P is an inside point next to the boundary: 0 no, else a case
// 1..4 with the inside neighbour *nP and the outward direction *dP.
int kvnHAOSub00(NSkvnfCLPoint* p, NSkvnfCLPoint** nP, int* dP) {
  if (p->clptS.type == 4 || p->clptS.no == kInserted) return 0;
  NSkvnfCLPoint* r = p->preSP;
  while (r != nullptr && zqDist3(r->clptS.pntS, p->clptS.pntS) <= 1e-5) r = r->preSP;
  NSkvnfCLPoint* s = p->nxtSP;
  while (s != nullptr && zqDist3(s->clptS.pntS, p->clptS.pntS) <= 1e-5) s = s->nxtSP;
  if (p->clptS.useFlg != 1) return 0;
  if (r == nullptr && s != nullptr) {
    *nP = s;
    *dP = -1;
    return 1;
  }
  if (s == nullptr && r != nullptr) {
    *nP = r;
    *dP = 1;
    return 2;
  }
  if (r != nullptr && r->clptS.useFlg == 0) {
    *nP = s;
    *dP = -1;
    return 3;
  }
  if (s != nullptr && s->clptS.useFlg == 0) {
    *nP = r;
    *dP = 1;
    return 4;
  }
  return 0;
}

// The cut from P to N with its plane, u turned to point from N through P.
// 0; 1 the points give no plane; -1 input; -2/-3 normals; -4 plane.
int kvnHAOSub05(NSkvnfUnCutRegion* ucr, const NSkvnfCLPoint* p, const NSkvnfCLPoint* n,
                NSkvnfCutPos* cut, NSkvnfCutPln* pln) {
  if (p == nullptr || n == nullptr || cut == nullptr || pln == nullptr) return -1;
  std::memset(cut, 0, sizeof *cut);
  cut->fp = -1;
  std::memcpy(cut->stPntS.pntS, p->clptS.pntS, sizeof(double[3]));
  std::memcpy(cut->edPntS.pntS, n->clptS.pntS, sizeof(double[3]));
  if (NSkvnNrmVctMK(ucr, &cut->stPntS) < 0) return -2;
  if (NSkvnNrmVctMK(ucr, &cut->edPntS) < 0) return -3;
  const int st = NSkvnMakCutPL(cut, pln);
  if (st == -8) return 1;
  if (st != 0) return -4;
  double* u = pln->udirS;
  const double* v = pln->vdirS;
  for (int k = 0; k < 3; ++k) u[k] = -u[k];
  double* w = pln->nrmVctS;
  w[0] = u[1] * v[2] - u[2] * v[1];
  w[1] = u[2] * v[0] - u[0] * v[2];
  w[2] = u[0] * v[1] - u[1] * v[0];
  const double l = std::sqrt(w[0] * w[0] + w[1] * w[1] + w[2] * w[2]);
  if (l < 1e-14) return 1;
  for (int k = 0; k < 3; ++k) w[k] /= l;
  return 0;
}

// The scan range of the cut from its start to far beyond it.
int kvnHAOSub04(const NSkvnfUnCutRegion* ucr, const NSkvnfCutPln* pln, NSkvnfCutPos* cut,
                std::int32_t* rng) {
  double save[3];
  std::memcpy(save, cut->edPntS.pntS, sizeof save);
  auto setEnd = [&](double sv) {
    for (int k = 0; k < 3; ++k)
      cut->edPntS.pntS[k] = save[k] + 2000.0 * pln->udirS[k] + sv * pln->vdirS[k];
  };
  setEnd(0.0);
  int st = NSkvnCrsChk00(ucr, pln, cut, rng) != 0 ? -2 : 0;
  if (st == 0 && std::fabs(pln->vdirS[2] - 1.0) > 1e-9) {
    for (int s = 0; s < 2 && st == 0; ++s) {
      std::int32_t r2[4];
      setEnd(s == 0 ? 2000.0 : -2000.0);
      if (NSkvnCrsChk00(ucr, pln, cut, r2) != 0) {
        st = s == 0 ? -3 : -4;
        break;
      }
      rng[0] = std::min(rng[0], r2[0]);
      rng[1] = std::max(rng[1], r2[1]);
      rng[2] = std::min(rng[2], r2[2]);
      rng[3] = std::max(rng[3], r2[3]);
    }
  }
  rng[0] = std::max(rng[0], 0);
  rng[1] = std::min(rng[1], ucr->numScnX - 1);
  rng[2] = std::max(rng[2], 0);
  rng[3] = std::min(rng[3], ucr->numScnY - 1);
  std::memcpy(cut->edPntS.pntS, save, sizeof save);
  return st;
}

// Turns n cross points into CL points of the level (number of the level
// record) and inserts them one after the other from *basP on side d; the
// points that take type 4 are marked by mark4 (index in the run).
int insertRun(NSkvnfCLData* lvl, int d, NSkvnfCLPoint** basP, int n, NSkvnfDivPnt* pts,
              const bool* mark4) {
  NSkvnfCutPos line{};
  line.id = kInserted;
  NSkvnfCLData tmp{};
  int st = NSkvnChgDivPT(n, pts, &tmp, &line);
  for (int k = 0; st == 0 && tmp.clPntSP != nullptr; ++k) {
    NSkvnfCLPoint* c = tmp.clPntSP;
    NSkvnDelTrpCL(&tmp, c);
    if (mark4[k]) c->clptS.type = 4;
    NSkvnfCLData* l = lvl;
    if (NSkvnAddTrpCL(lvl->clno, &l, d, basP, c) != 0) {
      BmFreeArea(c);
      st = -4;
    }
  }
  freeChain(&tmp);
  return st;
}

// Inserts the kept cross points: up to the first area-line crossing next
// to P, then further entry/exit pairs from the point reached. 0; 1 P
// became the boundary point; negative on failure.
int kvnHAOSub01(NSkvnfCLData* lvl, NSkvnfCLPoint* p, int d, NSkvnfCutPos* cut, int n,
                NSkvnfDivPnt* pts) {
  int kept = 0;
  int st = NSkvnHsiCutLN(4, p->clptS.pntS, cut, n, &kept, nullptr, pts);
  if (st < 0) return -4;
  if (st == 1 || kept == 0) {
    p->clptS.type = 4;
    return 1;
  }
  for (int k = 0; k < kept; ++k) pts[k].useFlg = pts[k].crvID == 4 ? 4 : 3;
  // kvnHAOSub02
  int u = 0;
  while (u < kept && pts[u].crvID != 4) ++u;
  u = u < kept ? u + 1 : kept;
  const double dx = pts[0].pntS[0] - p->clptS.pntS[0], dy = pts[0].pntS[1] - p->clptS.pntS[1];
  if (u == 1 && dx * dx + dy * dy > 4.0 * NSkvnxScnPth2) {
    p->clptS.type = 4;
    u = 0;
  } else {
    bool mark[1024];
    NSkvnfCLPoint* bas = p;
    for (int k0 = 0; k0 < u; k0 += 1024) {
      const int m = std::min(u - k0, 1024);
      for (int k = 0; k < m; ++k) mark[k] = k0 + k == u - 1;
      if (insertRun(lvl, d, &bas, m, pts + k0, mark) != 0) return -2;
    }
  }
  if (kept <= u) return 0;
  // kvnHAOSub03: the base B is u steps from P on side d.
  NSkvnfCLPoint* b = p;
  for (int k = 0; k < u && b != nullptr; ++k) b = d == -1 ? b->preSP : b->nxtSP;
  if (b == nullptr) return 0;
  bool first = true;
  for (int i = u; i < kept;) {
    int i1 = i;
    while (i1 < kept && pts[i1].crvID != 4) ++i1;
    int i2 = i1 + 1;
    while (i2 < kept && pts[i2].crvID != 4) ++i2;
    if (i2 >= kept) break;
    const int m = i2 - i1 + 1;
    bool mark[1024];
    if (m > 1024) return -3;
    for (int k = 0; k < m; ++k) mark[k] = (first && k == 0) || k == m - 1;
    first = false;
    if (insertRun(lvl, d, &b, m, pts + i1, mark) != 0) return -3;
    i = i2 + 1;
  }
  return 0;
}

// Cuts the level CL into clip ranges, each moved into a new record of the
// list *headP. 0; -2 a point of an invalid type; -3 moving failed; -4 no
// range.
int kvnMRCSub00(NSkvnfCLData* lvl, NSkvnfCLData** headP) {
  const bool rect = isRect();
  auto in = [](const NSkvnfCLPoint* q) {
    const int t = q->clptS.type;
    return t == 3 || t == 5 || t == 8 || t == 9;
  };
  NSkvnfCLPoint *s = nullptr, *e = nullptr;
  NSkvnfCLData* tail = nullptr;
  int ranges = 0;
  NSkvnfCLPoint* p = lvl->clPntSP;
  while (p != nullptr) {
    NSkvnfCLPoint* pre = p->preSP;
    NSkvnfCLPoint* nxt = p->nxtSP;
    if (!rect) {
      // The whole level is one range; a single point makes none.
      if (pre == nullptr && nxt != nullptr) s = p;
      if (nxt == nullptr && pre != nullptr) e = p;
    } else {
      const int t = p->clptS.type;
      if (t < 3 || t > 9 || t == 6) return -2;
      if (t == 4) {
        if (pre == nullptr) {
          s = p;
        } else if (nxt == nullptr) {
          e = p;
        } else if (pre->clptS.type == 7 && in(nxt)) {
          s = p;
        } else if (pre->clptS.type == 7 && nxt->clptS.type == 4) {
          s = p;
          e = nxt;
        } else if (in(pre) && nxt->clptS.type == 7) {
          e = p;
        } else if (in(pre) && nxt->clptS.type == 4) {
          e = p;
        } else if (pre->clptS.type == 4 && in(nxt)) {
          s = p;
        } else if (pre->clptS.no == kInserted) {
          s = pre;
          e = p;
        }
      }
    }
    if (e == nullptr) {
      p = nxt;
      continue;
    }
    NSkvnfCLPoint* after = e->nxtSP;
    if (s != nullptr) {
      NSkvnfCLData* rec = nullptr;
      NSkvnfCLPoint* rt = nullptr;
      for (NSkvnfCLPoint* q = s; q != after;) {
        NSkvnfCLPoint* qn = q->nxtSP;
        if (NSkvnDelTrpCL(lvl, q) != 0 || NSkvnAddTrpCL(lvl->clno, &rec, 1, &rt, q) != 0)
          return -3;
        q = qn;
      }
      if (tail == nullptr) {
        *headP = rec;
      } else {
        tail->nxtSP = rec;
        rec->preSP = tail;
      }
      tail = rec;
      ++ranges;
    }
    s = e = nullptr;
    p = after;
  }
  return ranges == 0 ? -4 : 0;
}

}  // namespace

int NSkvnPicDivPT(int numLine, NSkvnfCLData* recs, int numLvl, NSkvnfCLData** lvlP) {
  BDG_TRACE(BDG_ID_NSkvnPicDivPT, "NSkvnPicDivPT");
  static const char me[] = "NSkvnPicDivPT";
  if (recs == nullptr || numLvl <= 0 || lvlP == nullptr) {
    std::printf("\n[%s ERROR] Input Parameter\n", me);
    return -1;
  }
  auto* lvl = static_cast<NSkvnfCLData*>(BmAllocAry(bdg_trc.id(), numLvl, sizeof(NSkvnfCLData)));
  if (lvl == nullptr) {
    std::printf("\n[%s ERROR] Return BmAllocArea() return NULL ( Request Size: %d )\n", me,
                static_cast<int>(numLvl * sizeof(NSkvnfCLData)));
    return -2;
  }
  kvnPDPSub00(numLvl, lvl);
  *lvlP = lvl;
  const int st = kvnPDPSub01(0, numLine, recs, numLvl, lvl);
  if (st != 0) {
    std::printf("\n[%s ERROR] on %s(): %d\n", me, "kvnPDPSub01", st);
    return -5;
  }
  return 0;
}

int NSkvnHldAreOP(NSkvnfUnCutRegion* ucr, NSkvnfOffAreaDat* oad, NSkvnfBndLine* bnd,
                  NSkvnfCLData* lvl) {
  BDG_TRACE(BDG_ID_NSkvnHldAreOP, "NSkvnHldAreOP");
  static const char me[] = "NSkvnHldAreOP";
  if (ucr == nullptr || oad == nullptr || lvl == nullptr ||
      (NSkvnxBndHldFlg == 1 && bnd == nullptr)) {
    std::printf("\n[%s ERROR] Input Parameter on Level %d\n", me, NSkvnxCLNo);
    return -1;
  }
  for (NSkvnfCLPoint* p = lvl->clPntSP; p != nullptr; p = p->nxtSP) {
    NSkvnfCLPoint* nb = nullptr;
    int d = 0;
    if (kvnHAOSub00(p, &nb, &d) == 0) continue;
    NSkvnfCutPos cut;
    NSkvnfCutPln pln{};
    int st = kvnHAOSub05(ucr, p, nb, &cut, &pln);
    if (st == 1) {
      p->clptS.type = 4;  // no plane along the CL here: P bounds it
      continue;
    }
    if (st != 0) {
      std::printf("\n[%s ERROR] on %s(): %d on Level %d\n", me, "kvnHAOSub05", st, NSkvnxCLNo);
      return -13;
    }
    std::int32_t rng[4];
    if ((st = kvnHAOSub04(ucr, &pln, &cut, rng)) != 0) {
      std::printf("\n[%s ERROR] on %s(): %d on Level %d\n", me, "kvnHAOSub04", st, NSkvnxCLNo);
      return -12;
    }
    int cnt = 0, cap = 0, wcap = 0, na = 0, capA = 0, outCnt = 0;
    NSkvnfDivPnt *arr = nullptr, *wrk = nullptr, *al = nullptr, *out = nullptr;
    auto done = [&](int status) {
      for (NSkvnfDivPnt* q : {arr, wrk, al, out})
        if (q != nullptr) BmFreeArea(q);
      return status;
    };
    if ((st = NSkvnCalCrs00(ucr, &pln, rng, &cnt, &cap, &arr, &wcap, &wrk)) != 0) {
      std::printf("\n[%s ERROR] on NSkvnCalCrs00(): %d on Level %d\n", me, st, NSkvnxCLNo);
      return done(-7);
    }
    if ((st = NSkvnCrsPlnAL(oad, &pln, &cut, 10, &na, &capA, &al)) != 0) {
      std::printf("\n[%s ERROR] on NSkvnCrsPlnAL(): %d on Level %d\n", me, st, NSkvnxCLNo);
      return done(-8);
    }
    if (na > 0 && (st = NSkvnStkCrsPT(&cnt, &cap, &arr, na, al, 4)) != 0) {
      std::printf("\n[%s ERROR] on NSkvnStkCrsPT(): %d on Level %d\n", me, st, NSkvnxCLNo);
      return done(-9);
    }
    if (cnt == 0) {
      p->clptS.type = 4;
      done(0);
      continue;
    }
    const int sz = BmArySize(cnt, sizeof(NSkvnfDivPnt));
    auto* g = static_cast<NSkvnfDivPnt*>(BmReallocArea(arr, sz));
    if (g == nullptr) {
      std::printf("\n[%s ERROR] Return BmReallocArea() return NULL ( Request Size: %d ) on Level %d\n",
                  me, sz, NSkvnxCLNo);
      return done(-3);
    }
    arr = g;
    for (int k = 0; k < 3; ++k) cut.edPntS.pntS[k] += 500.0 * pln.udirS[k];
    st = NSkvnSrtCrsPT(ucr, bnd, &cut, &pln, &cnt, &arr, 0, 0, 0, 0, 0, 1, &outCnt, &out);
    if (st != 0) {
      std::printf("\n[%s ERROR] on NSkvnSrtCrsPT(): %d on Level %d\n", me, st, NSkvnxCLNo);
      return done(-10);
    }
    if (outCnt == 0) {
      p->clptS.type = 4;
    } else if ((st = kvnHAOSub01(lvl, p, d, &cut, outCnt, out)) < 0) {
      std::printf("\n[%s ERROR] on %s(): %d on Level %d\n", me, "kvnHAOSub01", st, NSkvnxCLNo);
      return done(-11);
    }
    done(0);
  }
  // Two boundary points in a row at one place collapse into one.
  for (NSkvnfCLPoint* p = lvl->clPntSP; p != nullptr; p = p->nxtSP) {
    NSkvnfCLPoint* q = p->nxtSP;
    if (q != nullptr && p->clptS.type == 4 && q->clptS.type == 4 &&
        zqDist3(p->clptS.pntS, q->clptS.pntS) < 1e-5) {
      NSkvnDelTrpCL(lvl, q);
      BmFreeArea(q);
    }
  }
  return 0;
}

int NSkvnChkItfCL(NSkvnfUnCutRegion* ucr, NSkvnfCLData* cl, int* flgP) {
  BDG_TRACE(BDG_ID_NSkvnChkItfCL, "NSkvnChkItfCL");
  static const char me[] = "NSkvnChkItfCL";
  if (ucr == nullptr || cl == nullptr || cl->clPntSP == nullptr || flgP == nullptr) {
    std::printf("\n[%s ERROR] Input Parameter on Level %d\n", me, NSkvnxCLNo);
    return -1;
  }
  *flgP = 0;
  for (NSkvnfCLPoint* p = cl->clPntSP; p != nullptr && p->nxtSP != nullptr;) {
    NSkvnfCLPoint* q = p->nxtSP;
    // kvnCICSub00: segments inside, or from or to a boundary point.
    const int tp = p->clptS.type, tq = q->clptS.type;
    if ((tp == 3 && (tq == 3 || tq == 4)) || (tp == 4 && tq == 3)) {
      int f = 0;
      const int st = NSkvnLinHsiOP(ucr, cl, p, q, &f);
      if (st != 0) {
        std::printf("\n[%s ERROR] on NSkvnLinHsiOP(): %d on Level %d\n", me, st, NSkvnxCLNo);
        return -4;
      }
      if (f == 1) *flgP = 1;
    }
    p = q;
  }
  return 0;
}

int NSkvnMakRvlCL(NSkvnfUnCutRegion* ucr, NSkvnfCLData* lvl, int level, int hsiFlg,
                  NSplbfPthPts** pthP, NSplbfEltPPts** lastP, NSkvnfCLInfHed** infP) {
  BDG_TRACE(BDG_ID_NSkvnMakRvlCL, "NSkvnMakRvlCL");
  static const char me[] = "NSkvnMakRvlCL";
  (void)hsiFlg;
  if (ucr == nullptr || lvl == nullptr || pthP == nullptr || lastP == nullptr || infP == nullptr) {
    std::printf("\n[%s ERROR] Input Parameter on Level %d\n", me, NSkvnxCLNo);
    return -1;
  }
  NSkvnfCLData* head = nullptr;
  // kvnMRCSub04: the points left in the level and the new records.
  auto release = [&](int status) {
    freeChain(lvl);
    for (NSkvnfCLData* r = head; r != nullptr;) {
      NSkvnfCLData* nx = r->nxtSP;
      freeChain(r);
      BmFreeArea(r);
      r = nx;
    }
    return status;
  };
  int st = kvnMRCSub00(lvl, &head);
  if (st != 0) {
    std::printf("\n[%s ERROR] on %s(): %d on Level %d\n", me, "kvnMRCSub00", st, NSkvnxCLNo);
    return release(-6);
  }
  int no = *lastP != nullptr ? (*lastP)->typnum : 0;
  for (NSkvnfCLData* r = head; r != nullptr; r = r->nxtSP) r->clno = ++no;
  for (NSkvnfCLData* r = head; r != nullptr; r = r->nxtSP) {
    NSplbfEltPPts* elt = nullptr;
    if ((st = NSkvnCvtPntCL(ucr, r, &elt)) != 0) {
      std::printf("\n[%s ERROR] on NSkvnCvtPntCL(): %d on Level %d\n", me, st, NSkvnxCLNo);
      return release(-4);
    }
    ucr->id = r->clno;
    ucr->level = lvl->clno;
    if ((st = NSkvnMkCLInfo(infP, level, 2, r, elt)) != 0) {
      BmFreeArea(elt->pntsSP);
      BmFreeArea(elt);
      std::printf("\n[%s ERROR] on NSkvnMkCLInfo(): %d on Level %d\n", me, st, NSkvnxCLNo);
      return release(-5);
    }
    if (*pthP == nullptr) {
      // kvnMRCSub01
      *pthP = static_cast<NSplbfPthPts*>(BmCAllocArea(bdg_trc.id(), sizeof(NSplbfPthPts)));
      if (*pthP == nullptr) {
        std::printf("\n[%s ERROR] on %s(): %d on Level %d\n", me, "kvnMRCSub01", -2, NSkvnxCLNo);
        return release(-7);
      }
      for (int a = 0; a < 3; ++a) {
        (*pthP)->boxAA[a][0] = 1.0e9;
        (*pthP)->boxAA[a][1] = -1.0e9;
        (*pthP)->stPntA[a] = (*pthP)->edPntA[a] = -1.0e9;
      }
    }
    // kvnMRCSub02
    NSplbfPthPts* pth = *pthP;
    for (int a = 0; a < 3; ++a) {
      pth->boxAA[a][0] = std::fmin(pth->boxAA[a][0], elt->boxAA[a][0]);
      pth->boxAA[a][1] = std::fmax(pth->boxAA[a][1], elt->boxAA[a][1]);
    }
    std::memcpy(pth->edPntA, elt->pntsSP[elt->numPnt - 1].cpntA, sizeof pth->edPntA);
    pth->numEltPPts += 1;
    if (*lastP != nullptr) {
      (*lastP)->nextSP = elt;
    } else {
      pth->eltPPtsSP = elt;
      std::memcpy(pth->stPntA, elt->pntsSP[0].cpntA, sizeof pth->stPntA);
    }
    *lastP = elt;
  }
  return release(0);
}

int NSkvnArgDivPT(NSkvnfUnCutRegion* ucr, NSkvnfOffAreaDat* oad, NSkvnfBndLine* bnd, int numOut,
                  double (*outPnts)[3], NSkvnfGudRng* gud, int numCut, NSkvnfCutPos* cut,
                  int sideFlg, NSplbfPthPts** pthP, NSkvnfCLInfHed** infP) {
  BDG_TRACE(BDG_ID_NSkvnArgDivPT, "NSkvnArgDivPT");
  static const char me[] = "NSkvnArgDivPT";
  (void)numOut;
  (void)outPnts;
  (void)sideFlg;
  const bool dbgOn = NSkvnxDbgMode == 0;
  int numCL = 0;
  NSkvnfCLData* recs = nullptr;
  NSkvnfCLData* lvl = nullptr;
  const std::int32_t dbgFlg = NSkvnxDbgFlg;
  // The CL make lines are taken over: released on every return. The CL
  // debug switch set per level is put back.
  auto done = [&](int status) {
    NSkvnxDbgFlg = dbgFlg;
    clm::FreeCutPos(numCut, cut);
    freeRecords(numCut, recs);
    freeRecords(numCL, lvl);
    return status;
  };
  NSkvnxOpId = 53000;
  if (dbgOn && NSkvnxOpStop == 53000) {
    std::printf("\n[%s STOP] Stop ID = %d\n", me, NSkvnxOpStop);
    return done(999);
  }
  if (ucr == nullptr || oad == nullptr || gud == nullptr || cut == nullptr || numCut <= 0 ||
      pthP == nullptr || infP == nullptr || (NSkvnxBndHldFlg == 1 && bnd == nullptr)) {
    std::printf("\n[%s ERROR] Input Parameter\n", me);
    return done(-1);
  }
  if (bdg_trc.snapping() && dbgOn) clm::DbgCutLines("./path/CLMKLin3", numCut, cut);
  NScmnBatPrg("  NSkvnCalCLNum()", 0, 0, 0);
  int st = NSkvnCalCLNum(numCut, cut, &numCL);
  if (st != 0) {
    numCL = 0;
    std::printf("\n[%s ERROR] on NSkvnCalCLNum(): %d\n", me, st);
    return done(-4);
  }
  if (isRect()) NSkvnxOpId = 53100;
  recs = static_cast<NSkvnfCLData*>(BmCAllocAry(bdg_trc.id(), numCut, sizeof(NSkvnfCLData)));
  if (recs == nullptr) {
    std::printf("\n[%s ERROR] Return BmAllocArea() return NULL ( Request Size: %d )\n", me,
                static_cast<int>(numCut * sizeof(NSkvnfCLData)));
    return done(-2);
  }
  for (int i = 0; i < numCut; ++i) recs[i].clno = i + 1;
  NScmnBatPrg("  NSkvnDivCutLN() 2", 0, 0, 0);
  NSkvnxOpId = 53202;
  if (dbgOn && NSkvnxOpStop == 53202) {
    std::printf("\n[%s STOP] Stop ID = %d\n", me, NSkvnxOpStop);
    return done(999);
  }
  int setCnt[2] = {numCut, 0};
  int maxNum = 0;
  if ((st = NSkvnDivCutLN(2, numCL, 0.0, numCut, cut, setCnt, &recs, &maxNum)) != 0) {
    std::printf("\n[%s ERROR] on NSkvnDivCutLN(): %d\n", me, st);
    return done(-6);
  }
  clm::FreeCutPos(numCut, cut);  // kvnADPSub00
  cut = nullptr;
  if ((st = NSkvnPicDivPT(numCut, recs, numCL, &lvl)) != 0) {
    std::printf("\n[%s ERROR] on NSkvnPicDivPT(): %d\n", me, st);
    if (lvl == nullptr) numCL = 0;
    return done(-7);
  }
  int from = 0, to = numCL - 1;
  if (NSkvnxDbgOfsMod == 1) {
    from = std::max(NSkvnxDbgOfsLvlA[0], 0);
    to = std::min(NSkvnxDbgOfsLvlA[1], numCL - 1);
  }
  NScmnBatPrg("  INSERT BND_PNT02", 0, 0, 0);
  for (int L = from; NSkvnxBndHldFlg == 1 && L <= to; ++L) {
    if ((st = NSkvnInsBnd02(bnd, ucr, &lvl[L])) != 0) {
      std::printf("\n[%s ERROR] on NSkvnInsBnd02(): %d\n", me, st);
      return done(-11);
    }
  }
  NSplbfEltPPts* last = nullptr;
  if (pthP != nullptr && *pthP != nullptr)
    for (last = (*pthP)->eltPPtsSP; last != nullptr && last->nextSP != nullptr;) last = last->nextSP;
  int c = 0;
  for (int L = from; L <= to; ++L) {
    ++c;
    NScmnBatPrg("  MAKE LEVEL CL", 2, L, numCL);
    NSkvnxCLNo = NSkvnxOfsLvl = L;
    // DBGCL a b: the step-by-step debug lines only for the levels chosen.
    NSkvnxDbgFlg = bdg_trc.snapping() && clm::DbgCLLevel(L) ? 1 : 0;
    NSkvnfCLData* lc = &lvl[L];
    if (isRect() && L > 0 && L < numCL - 1) {
      if ((st = NSkvnHldAreOP(ucr, oad, bnd, lc)) != 0) {
        std::printf("\n[%s ERROR] on NSkvnHldAreOP(): %d\n", me, st);
        return done(-8);
      }
    } else if (isRect()) {
      NSkvnfCLPoint* p = lc->clPntSP;
      while (p != nullptr && (p->clptS.type == 7 || p->clptS.type == 9)) p = p->nxtSP;
      if (p != nullptr) {
        p->clptS.type = 4;
        NSkvnfCLPoint* q = p;
        while (q->nxtSP != nullptr && (q->nxtSP->clptS.type == 3 || q->nxtSP->clptS.type == 9))
          q = q->nxtSP;
        q->clptS.type = 4;
      }
    }
    int hsi = 0;
    if (lc->clPntSP != nullptr && (st = NSkvnChkItfCL(ucr, lc, &hsi)) != 0) {
      std::printf("\n[%s ERROR] on NSkvnChkItfCL(): %d\n", me, st);
      return done(-9);
    }
    if ((st = NSkvnMakRvlCL(ucr, lc, c, hsi, pthP, &last, infP)) != 0) {
      std::printf("\n[%s ERROR] on NSkvnMakRvlCL(): %d\n", me, st);
      return done(-10);
    }
    if (NSkvnxCLStop >= 0 && L == NSkvnxCLStop) {
      std::printf("<%s> Stop ---> CL Make Revel: %d\n", me, L);
      break;
    }
  }
  return done(0);
}
