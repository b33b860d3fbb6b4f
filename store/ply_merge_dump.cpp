// Dumps of the merge records into the snap output. Every line goes through
// the snap output, which writes only while the merge's caller snaps.
#include <cstdio>

#include "base/bdg.h"
#include "store/ply_merge_internal.h"

namespace {

void linEnd(int w, const char* head, int edge, int seg, double par, const double* uv) {
  BdgSnpLinF("%*c %s", w + 3, ' ', head);
  BdgSnpLinF("%*c edge/segno/segpar = %2d/%3d/%20.15lf", w + 6, ' ', edge, seg, par);
  BdgSnpLinF("%*c (u,v)             = %20.15lf, %20.15lf", w + 6, ' ', uv[0], uv[1]);
}

}  // namespace

void plbMrgDspLin(const char* name, const char* ttl, int w, int n, const NSplbfMrgLin* a) {
  BdgSnpTitle(name, ttl);
  if (a == nullptr) {
    BdgSnpLin("Given snpDatSP == NULL ");
    return;
  }
  BdgSnpLinF("%*c 区間内の折れ線数 = %d", w, ' ', n);
  for (int i = 0; i < n; ++i) {
    BdgSnpLinF("%*c ----- (%3d)番目の区間内折れ線 ---------------", w, ' ', i);
    BdgSnpLinF("%*c 折れ線番号／情報   = %d / %d", w + 3, ' ', a[i].lineno, a[i].stat);
    linEnd(w, "始点情報", a[i].edgeA[0], a[i].segno[0], a[i].segpar[0], a[i].start);
    linEnd(w, "終点情報", a[i].edgeA[1], a[i].segno[1], a[i].segpar[1], a[i].end);
  }
}

void plbMrgDspCrs(const char* name, const char* ttl, int w, int n, const NSplbfMrgCrs* a) {
  BdgSnpTitle(name, ttl);
  if (a == nullptr) {
    BdgSnpLin("Given snpDatSP == NULL ");
    return;
  }
  BdgSnpLinF("%*c 交点数 = %d", w, ' ', n);
  for (int i = 0; i < n; ++i) {
    const NSplbfMrgCrs& c = a[i];
    BdgSnpLinF("%*c ----- (%3d)番目の交点情報 ---------------", w, ' ', i);
    BdgSnpLinF("%*c フラグ(st/on/out)    = %2d/%2d/%2d", w + 3, ' ', c.stflg, c.onflg, c.outflg);
    BdgSnpLinF("%*c 交点フラグ[line:1/2] = %2d/%2d", w + 3, ' ', c.crsflgA[0], c.crsflgA[1]);
    BdgSnpLinF("%*c 有効側情報[前／後]   = %2d/%2d", w + 3, ' ', c.vldA[0], c.vldA[1]);
    BdgSnpLinF("%*c 交点の座標値         = %20.15lf, %20.15lf", w + 3, ' ', c.uv[0], c.uv[1]);
    BdgSnpLinF("%*c Line1: id/par     = %3d / %20.15lf", w + 6, ' ', c.idA[0], c.parA[0]);
    BdgSnpLinF("%*c Line2: id/par     = %3d / %20.15lf", w + 6, ' ', c.idA[1], c.parA[1]);
  }
}

void plbMrgDspRng(const char* name, const char* ttl, int w, const NSplbfMrgRng* r, int crs) {
  BdgSnpTitle(name, ttl);
  if (r == nullptr) {
    BdgSnpLin("Given snpDatSP == NULL ");
    return;
  }
  BdgSnpLinF("%*c 区間の始終端情報 = %d / %d", w, ' ', r->stLin, r->edLin);
  BdgSnpLinF("%*c 区間の始点の座標 = %20.15lf, %20.15lf", w, ' ', r->stUV[0], r->stUV[1]);
  BdgSnpLinF("%*c 区間の終点の座標 = %20.15lf, %20.15lf", w, ' ', r->edUV[0], r->edUV[1]);
  plbMrgDspLin(nullptr, nullptr, w, r->numLin, r->linA);
  if (crs == 1) plbMrgDspCrs(nullptr, nullptr, w, r->numCrs, r->crsA);
}

void plbMrgDspInf(const char* name, const char* ttl, int w, const NSplbfMrgInfo* inf) {
  BdgSnpTitle(name, ttl);
  if (inf == nullptr) {
    BdgSnpLin("Given snpDatSP == NULL ");
    return;
  }
  BdgSnpLin("***** 折れ線マージ処理管理情報 ***************");
  BdgSnpLinF("%*c 区間数 = %d", w, ' ', inf->numRng);
  for (int i = 0; i < inf->numRng; ++i) {
    char head[96];
    std::snprintf(head, sizeof head, "\n%*c ===== (%3d)番目の区間情報 ===============", w, ' ', i);
    plbMrgDspRng(nullptr, head, w + 3, &inf->rngA[i], 1);
  }
}

void plbMrgDspWkP(const char* name, const char* ttl, int w, int n, const NSplbfMrgWkPnt* a) {
  BdgSnpTitle(name, ttl);
  if (a == nullptr) {
    BdgSnpLin("Given snpDatSP == NULL ");
    return;
  }
  BdgSnpLinF("%*c 点列数 = %d", w, ' ', n);
  for (int i = 0; i < n; ++i)
    BdgSnpLinF("%*c (%3d): %20.15lf, %20.15lf [ %3d / %1d ]", w + 3, ' ', i, a[i].u, a[i].v,
               a[i].index, a[i].count);
}
