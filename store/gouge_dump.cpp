// Dumps of the gouge removal's records into the snap output. A dump writes
// only while the function that calls it snaps (snap mode TRACE, its frame
// traced); it opens with a title line from the caller's name and title and
// indents its lines by w blanks ("%*c"), nested records by w + 3.
#include <cstdio>

#include "base/bdg.h"
#include "store/gouge_internal.h"
#include "store/nsplb.h"

namespace {

// The title line: "<name> title", "<name>", "title" or none. False when the
// record is null (its line written instead).
bool head(const char* name, const char* ttl, const void* rec) {
  BdgSnpTitle(name, ttl);
  if (rec == nullptr) BdgSnpLin("Given snpDatSP == NULL ");
  return rec != nullptr;
}

void uvLines(int w, int stNo, int n, const NSplbfGujUV* a) {
  for (int i = 0; i < n; ++i) {
    if (stNo >= 0)
      BdgSnpLinF("%*c [No. %4d] (u,v)：( %20.13lf, %20.13lf ) [id = %3d, refId = %3d ]", w, ' ',
                 stNo + i, a[i].u, a[i].v, a[i].id, a[i].refId);
    else
      BdgSnpLinF("%*c (u,v)：( %20.13lf, %20.13lf ) [id = %3d]", w, ' ', a[i].u, a[i].v, a[i].id);
  }
}

void pntLines(int w, const NSplbfGujPnt& p) {
  BdgSnpLinF("%*c 点の属性  ：%d [関与点 = %3d]", w, ' ', p.pntAtr, p.pntNo);
  uvLines(w + 3, -1, 1, &p.pnt);
}

void linLines(int w, const NSplbfGujLin& l) {
  BdgSnpLinF("%*c 識別子        ：%3d [ 関与点番号： %d, %d ]", w, ' ', l.id, l.linNoA[0],
             l.linNoA[1]);
  BdgSnpLinF("%*c フラグ        ：%d(v),%d(d),%d(u),%d(vMax),%d(a)", w, ' ', l.vtFlg, l.dirFlg,
             l.useFlg, l.vMaxFlg, l.addLinFlg);
  BdgSnpLinF("%*c ガウジ開始情報：", w, ' ');
  pntLines(w + 3, l.gujSt);
  BdgSnpLinF("%*c 線分の始点情報：", w, ' ');
  pntLines(w + 3, l.linSt);
  BdgSnpLinF("%*c 線分の終点情報：", w, ' ');
  pntLines(w + 3, l.linEd);
}

void kknLines(int w, const NSplbfGujKkn& k) {
  BdgSnpLinF("%*c 区間番号：%3d [ 垂直線区間：%d, 線分数：%d(%d) ]", w, ' ', k.kknNo, k.vtRng,
             k.numLin, k.numUse);
  BdgSnpLinF("%*c 始終位置： %15.10lf - %15.10lf", w, ' ', k.stAxs, k.edAxs);
  if (k.linA == nullptr) return;
  for (int i = 0; i < k.numLin; ++i) {
    BdgSnpLinF("%*c ----- (%3d)番目の区間内線分データ ---------------", w, ' ', i);
    linLines(w + 3, k.linA[i]);
  }
}

}  // namespace

int NSplbMgZDspUV(const char* name, const char* ttl, int w, int stNo, int n,
                  const NSplbfGujUV* a) {
  if (!BdgCallerSnaps()) return 0;
  if (!head(name, ttl, a)) return -1;
  uvLines(w, stNo, n, a);
  return 0;
}

int NSplbMgZDspPnt(const char* name, const char* ttl, int w, const NSplbfGujPnt* p) {
  if (!BdgCallerSnaps()) return 0;
  if (!head(name, ttl, p)) return -1;
  pntLines(w, *p);
  return 0;
}

int NSplbMgZDspLin(const char* name, const char* ttl, int w, const NSplbfGujLin* l) {
  if (!BdgCallerSnaps()) return 0;
  if (!head(name, ttl, l)) return -1;
  linLines(w, *l);
  return 0;
}

int NSplbMgZDspKkn(const char* name, const char* ttl, int w, const NSplbfGujKkn* k) {
  if (!BdgCallerSnaps()) return 0;
  if (!head(name, ttl, k)) return -1;
  kknLines(w, *k);
  return 0;
}

int NSplbMgZDspHed(const char* name, const char* ttl, int w, const NSplbfGujLinHed* h) {
  if (!BdgCallerSnaps()) return 0;
  if (!head(name, ttl, h)) return -1;
  BdgSnpLin("***** 区間線分情報・管理ヘッダ部 ***************");
  BdgSnpLinF("%*c Scan情報：方向 = %d, 位置 = %20.13lf", w, ' ', h->scnDir, h->scnPos);
  BdgSnpLinF("%*c 区間数  ： %3d [ u = %lf - %lf ]", w, ' ', h->numSetKkn, h->uMin, h->uMax);
  for (int i = 0; h->kknA != nullptr && i < h->numSetKkn && i < h->numKkn; ++i) {
    BdgSnpLinF("\n%*c ===== (%3d)番目の区間内線分情報 ===============", w, ' ', i);
    kknLines(w + 3, h->kknA[i]);
  }
  BdgSnpLin("... NSplbfGujLinHed Dump End");
  return 0;
}

int NSplbMgZDspBnd(const char* name, const char* ttl, int w, int stNo, int n,
                   const NSplbfGujBnd* a) {
  if (!BdgCallerSnaps()) return 0;
  if (!head(name, ttl, a)) return -1;
  for (int i = 0; i < n; ++i) {
    if (stNo >= 0)
      BdgSnpLinF("%*c [No. %4d] pntNo = %3d, pos = %20.15lf", w, ' ', stNo + i, a[i].pntNo,
                 a[i].pos);
    else
      BdgSnpLinF("%*c pntNo = %3d, pos = %20.15lf", w, ' ', a[i].pntNo, a[i].pos);
  }
  return 0;
}

int NSplbMgZDspVtL(const char* name, const char* ttl, int w, const NSplbfGujVtL* v) {
  if (!BdgCallerSnaps()) return 0;
  if (!head(name, ttl, v)) return -1;
  BdgSnpLinF("%*c numVT   = %d [ mtxSize = %d ]", w, ' ', v->numVT, v->mtxSize);
  BdgSnpLinF("%*c opclFlg = %d [ Open: %d, Close: %d ]", w, ' ', v->opclFlg, 1, 0);
  BdgSnpLinF("%*c Matrix of vtFlgP[] = ", w, ' ');
  if (v->vtFlgP == nullptr) return 0;
  // Ten index:flag pairs a line; the first pair of a line closes its index
  // with "}".
  for (int i0 = 0; i0 < v->mtxSize; i0 += 10) {
    char line[512];
    int len = std::snprintf(line, sizeof line, "%*c (%3d}:%d", w, ' ', i0, v->vtFlgP[i0]);
    for (int i = i0 + 1; i < i0 + 10 && i < v->mtxSize && len > 0 &&
                         static_cast<size_t>(len) < sizeof line;
         ++i)
      len += std::snprintf(line + len, sizeof line - static_cast<size_t>(len), " (%3d):%d", i,
                           v->vtFlgP[i]);
    BdgSnpLin(line);
  }
  return 0;
}

int NSplbMgZDspCrs(const char* name, const char* ttl, int w, const NSplbfGujCrs* c) {
  if (!BdgCallerSnaps()) return 0;
  if (!head(name, ttl, c)) return -1;
  BdgSnpLinF("%*c 線分： %d 交差位置： %d, Par： %20.13lf", w, ' ', c->linId, c->crsPos, c->par);
  uvLines(w + 3, -1, 1, &c->pnt);
  return 0;
}
