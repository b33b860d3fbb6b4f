// A shape's chain of points as a plain array, a point line or transit
// points (optionally thinned), and the snap dump of shapes.
#include <cstdio>
#include <cstring>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "base/bm.h"
#include "machining/offset/nskvn_ofs.h"
#include "machining/offset/nskvn_ofs_internal.h"
#include "run/nskvn_run.h"
#include "scan/nsscn.h"

namespace {

const double* coords(const NSkvnfArePnt* p, int layout) { return layout == 1 ? p->ofp : p->pnt; }
const NSkvnfArePnt* nextOf(const NSkvnfArePnt* p, int layout) {
  return layout == 1 ? p->nxvSP : p->nxtSP;
}

// Walks at most numpnt points of the chain, calling take(j, p) for every
// point kept by the thinning; returns the number kept.
template <class F>
int walk(const NSkvnfShpAr* shp, int layout, int thin, F take) {
  double d2 = NSkvnxPrmSet.calCndSP != nullptr ? NSkvnxPrmSet.calCndSP->dist2 : 0.0;
  const double* last = nullptr;
  int n = 0;
  int j = 0;
  for (const NSkvnfArePnt* p = shp->pntFstSP; p != nullptr && j < shp->numpnt;
       p = nextOf(p, layout), ++j) {
    const double* c = coords(p, layout);
    if (thin == 1 && last != nullptr) {
      double s = 0.0;
      for (int k = 0; k < 3; ++k) s += (c[k] - last[k]) * (c[k] - last[k]);
      if (s <= d2) continue;
    }
    take(j, n, p);
    last = c;
    ++n;
  }
  return n;
}

template <class T>
T* allocN(int n) {
  std::int64_t bytes = static_cast<std::int64_t>(n) * sizeof(T);
  if (n <= 0 || bytes > INT32_MAX) return nullptr;
  return static_cast<T*>(BmAllocAry(BDG_ID_NSkvnCnvShpDt, bytes, 1));
}

template <class T>
int shrink(T** arr, int n) {
  T* r = static_cast<T*>(BmReallocAry(*arr, n, sizeof(T)));
  if (r == nullptr) return -3;
  *arr = r;
  return 0;
}

int kvnCSDSub02(const NSkvnfShpAr* shp, int layout, int thin, double (**out)[3], int* num) {
  double (*a)[3] = allocN<double[3]>(shp->numpnt);
  if (a == nullptr) return -7;
  int n = walk(shp, layout, thin, [&](int, int i, const NSkvnfArePnt* p) {
    std::memcpy(a[i], coords(p, layout), sizeof a[i]);
  });
  *out = a;
  *num = n;
  if (n < shp->numpnt && n > 0) return shrink(out, n);
  return 0;
}

int kvnCSDSub01(const NSkvnfShpAr* shp, int layout, int thin, NSkvnfPntsLin* lin) {
  lin->pntsSP = allocN<double[3]>(shp->numpnt);
  if (lin->pntsSP == nullptr) return -2;
  lin->numPnt = shp->numpnt;
  int n = walk(shp, layout, thin, [&](int, int i, const NSkvnfArePnt* p) {
    std::memcpy(lin->pntsSP[i], coords(p, layout), sizeof lin->pntsSP[i]);
  });
  if (n < shp->numpnt && n > 0) {
    lin->numPnt = n;
    return shrink(&lin->pntsSP, n);
  }
  return 0;
}

int kvnCSDSub00(const NSkvnfShpAr* shp, int thin, NSscnfTrsPntHed* hed) {
  hed->trsPntSP = allocN<NSscnfTrsPnt>(shp->numpnt);
  if (hed->trsPntSP == nullptr) return -2;
  hed->trsPos = shp->numpnt;
  int n = walk(shp, 1, thin, [&](int j, int i, const NSkvnfArePnt* p) {
    NSscnfTrsPnt* t = &hed->trsPntSP[i];
    std::memset(t, 0, sizeof *t);
    std::memcpy(t->pntA, p->ofp, sizeof t->pntA);
    std::memcpy(t->pnt2A, p->ofp, sizeof t->pnt2A);
    t->ID = j;
    t->Typ = 3;
    t->shapetyp = 1;
    t->tgtflg = 2;
    t->pnttyp = 1;
    t->flg = 2;
    int d = p->cF == 1 ? 1 : 0;
    t->para = p->par[d];
    if (d == 1) {
      t->stX = t->edX = p->sno[1];
      t->stY = 0;
      t->edY = 1;
    } else {
      t->stX = 0;
      t->edX = 1;
      t->stY = t->edY = p->sno[0];
    }
  });
  if (n < shp->numpnt && n > 0) {
    hed->trsPos = n;
    return shrink(&hed->trsPntSP, n);
  }
  return 0;
}

void snapBox(const double* b) {
  BdgSnpLinF("\t\tXmin = %f\tXmax = %f", b[0], b[1]);
  BdgSnpLinF("\t\tYmin = %f\tYmax = %f", b[2], b[3]);
  BdgSnpLinF("\t\tZmin = %f\tZmax = %f", b[4], b[5]);
}

}  // namespace

int NSkvnCnvShpDt(int kind, NSkvnfShpAr* shp, int layout, int thin, NSscnfTrsPntHed* trsOut,
                  NSkvnfPntsLin* linOut, double (**pntsOut)[3], int* numOut) {
  BDG_TRACE(BDG_ID_NSkvnCnvShpDt, "NSkvnCnvShpDt");
  const char* name = "NSkvnCnvShpDt";
  bool dbg = NSkvnxDbgOff == 0;
  int st = 0;
  if (shp == nullptr) {
    if (dbg) std::printf("\n[%s ERROR] Input Parameter [ CL No. %d ]\n", name, NSkvnxCLNo);
    st = -1;
  } else if (kind == 6 && trsOut != nullptr) {
    int rc = kvnCSDSub00(shp, thin, trsOut);
    if (rc != 0) {
      if (dbg) std::printf("\n[%s ERROR] on kvnCSDSub00 status=%d\n", name, rc);
      st = -2;
    }
  } else if (kind == 5 && linOut != nullptr) {
    int rc = kvnCSDSub01(shp, layout, thin, linOut);
    if (rc != 0) {
      if (dbg) std::printf("\n[%s ERROR] on kvnCSDSub01 status=%d\n", name, rc);
      st = -3;
    }
  } else if (kind == 4 && pntsOut != nullptr && numOut != nullptr) {
    int rc = kvnCSDSub02(shp, layout, thin, pntsOut, numOut);
    if (rc != 0) {
      if (dbg) std::printf("\n[%s ERROR] on kvnCSDSub02 status=%d\n", name, rc);
      st = -4;
    }
  }
  if (bdg_trc.snapping()) BdgSnpLinF("<%s> Return Status = %d", name, st);
  if (st != 0) BdgErrSts(st);
  return st;
}

int NSkvnDspShpAr(int layout, int count, const NSkvnfShpAr* shp) {
  if (!BdgCallerSnaps() || shp == nullptr) return 0;
  for (int i = 0; i < count; ++i) {
    const NSkvnfShpAr* s = &shp[i];
    BdgSnpLinF("\n  No.shp = %d", i);
    BdgSnpLinF("\tshptyp = %d", s->shptyp);
    BdgSnpLinF("\trgside = %d", s->rgside);
    BdgSnpLinF("\tocflag = %d", s->ocflag);
    BdgSnpLin("\tarbox");
    if (layout == 1) {
      snapBox(s->ofboxAA);
      BdgSnpLinF("\n\tnumpnt = %d", s->numpnt);
    } else {
      snapBox(s->arbox);
      BdgSnpLinF("\tnumcrv = %d", s->numcrv);
      for (std::int32_t c = 0; s->crvSP != nullptr && c < s->numcrv; ++c) {
        const NSkvnfShpCrv* cv = &s->crvSP[c];
        BdgSnpLinF("\t\tcid  = %d\tentid  = %d\tenttyp = %d", cv->cid, cv->entid, cv->enttyp);
        BdgSnpLinF("\t\t\tcrvSP = " BDG_ADR ",  pntSP  = " BDG_ADR ", numpnt=%d", BdgAdr(cv),
                   BdgAdr(cv->pntSP), cv->numpnt);
        if (cv->pntSP != nullptr)
          BdgSnpLinF("\t\t\tpntSP = %lf,%lf,%lf", cv->pntSP->pnt[0], cv->pntSP->pnt[1],
                     cv->pntSP->pnt[2]);
      }
      BdgSnpLinF("\n\tnumpnt = %d", s->numpnt);
    }
    BdgSnpLin("\n$$%% PLY START");
    for (const NSkvnfArePnt* p = s->pntFstSP; p != nullptr; p = nextOf(p, layout)) {
      const double* c = coords(p, layout);
      BdgSnpLinF("#\t\tpid = %d, cid = %d, aflg = %d", p->pid, p->cid, p->aF);
      BdgSnpLinF("C\t\t%f  %f  %f", c[0], c[1], c[2]);
    }
    BdgSnpLin("$$%% PLY END\n");
  }
  return 0;
}
