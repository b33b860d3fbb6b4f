// The guide table of a GUIDE area: the cells of the scan grid that the
// guide line passes through, marked from the guide's transit points.
#include <cstdio>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "base/bm.h"
#include "machining/clmake/nskvn_clm.h"
#include "machining/offset/nskvn_ofs.h"
#include "machining/offset/nskvn_ofs_internal.h"
#include "run/nskvn_run.h"
#include "scan/nsscn.h"

namespace {

constexpr const char* kMe = "NSkvnMakGudTB";

int Fail(int sub, int st) {
  BdgErrSts(st);
  std::printf("%s ERROR(%d)(%d)\n", kMe, sub, st);
  return st;
}
int MemFail(std::int64_t size, int st) {
  BdgErrSts(st);
  std::printf("%s ERROR BmAllocArea() return NULL ( Request Size: %d ) (%d)\n", kMe,
              static_cast<int>(size), st);
  return st;
}

// Debug files of the table: the scan polylines and one closed five-point
// path per marked cell. A failure to write them never stops the table.
void WriteDebugFiles(const NSkvnfGudCrs* gud, const NSscnfCtPnSet* cp) {
  const NSkvnfSlvPrm* slv = NSkvnxPrmSet.slvPrmSP;
  char cas[16] = "";
  if (slv != nullptr) std::snprintf(cas, sizeof cas, "%.9s", slv->casNam);
  std::snprintf(NSkvnxDbg.flNam, sizeof NSkvnxDbg.flNam, "%sSCN", cas);
  NSkvnPutScnCL();
  char name[32];
  std::snprintf(name, sizeof name, "%sGTB", cas);
  NSkvnfCmnFL f{};
  if (NSkvnOpnCmnFL(&f, name, NSkvnxOffRad) != 0) return;
  for (int i = 0; i < gud->row; ++i) {
    for (int j = 0; j < gud->column; ++j) {
      if (gud->gudpassPP[i] == nullptr || gud->gudpassPP[i][j] != 1) continue;
      const double x0 = cp->basPosA[0] + j * cp->pitch, x1 = x0 + cp->pitch;
      const double y0 = cp->basPosA[1] + i * cp->pitch, y1 = y0 + cp->pitch;
      const double box[5][3] = {{x0, y0, 0}, {x0, y1, 0}, {x1, y1, 0}, {x1, y0, 0}, {x0, y0, 0}};
      NSkvnPutCmnFL(&f, 5, box);
    }
  }
  NSkvnClsCmnFL(&f);
}

}  // namespace

int NSkvnFreGudTB(NSkvnfGudCrs* gud) {
  BDG_TRACE(BDG_ID_NSkvnFreGudTB, "NSkvnFreGudTB");
  if (gud == nullptr) return 0;
  int st = 0;
  if (gud->gudpassPP != nullptr) {
    for (int i = 0; i < gud->row; ++i) {
      if (gud->gudpassPP[i] != nullptr && BmFreeArea(gud->gudpassPP[i]) != 0) st = -1;
    }
    if (BmFreeArea(gud->gudpassPP) != 0) st = -1;
  }
  if (gud->gudPntSP != nullptr && BmFreeArea(gud->gudPntSP) != 0) st = -1;
  if (BmFreeArea(gud) != 0) st = -1;
  return st;
}

int NSkvnMakGudTB(NSscnfTrsPntHed* hed, NSkvnfGudCrs* gud) {
  BDG_TRACE(BDG_ID_NSkvnMakGudTB, "NSkvnMakGudTB");
  const std::int32_t uid = bdg_trc.id();
  const bool snap = bdg_trc.snapping();
  if (hed == nullptr) return Fail(0, -1);
  if (gud == nullptr) return Fail(0, -2);
  // A table made before gives its rows back.
  if (gud->gudpassPP != nullptr) {
    for (int i = 0; i < gud->row; ++i) {
      if (gud->gudpassPP[i] != nullptr) BmFreeArea(gud->gudpassPP[i]);
    }
    BmFreeArea(gud->gudpassPP);
  }
  gud->row = gud->column = 0;
  gud->gudpassPP = nullptr;
  if (snap) {
    BdgSnpLinF("%s trsHedSP->trsPos=%d trsHedSP->trsPntSP=" BDG_ADR, kMe, hed->trsPos,
               BdgAdr(hed->trsPntSP));
    const int rc = NSscnDmpTrsPt(hed->trsPos, hed->trsPntSP, 1);
    if (rc < 0) return Fail(rc, -3);
  }
  const NSscnfCtPnSet* cp = NSscnxCtPnSet;
  if (cp == nullptr) return Fail(0, -4);
  const std::int32_t nx = cp->numCtPlA[0], ny = cp->numCtPlA[1];
  const std::int32_t xs[2] = {0, nx - 1}, ys[2] = {0, ny - 1};
  NSkvnfUnCutRegion* ucr = nullptr;
  int rc = NSkvnMakUcr00(0, xs, ys, &ucr);
  if (rc < 0) return Fail(rc, -4);
  if (snap) {
    BdgSnpLinF("%s cutRngSP", kMe);
    NSkvnDspStr00(ucr);
  }
  // The whole-grid region is only a lookup: it goes on every way out.
  auto endRegion = [&](int st) {
    const int dr = NSkvnDelRmnRG(nullptr, ucr);
    if (st == 0 && dr < 0) return Fail(dr, -9);
    return st;
  };
  gud->row = nx + 1;
  gud->column = ny + 1;
  if (snap) BdgSnpLinF("%s gudcrsSP->row=%d column=%d", kMe, gud->row, gud->column);
  gud->gudpassPP = static_cast<std::int32_t**>(BmCAllocAry(uid, gud->row, sizeof(std::int32_t*)));
  if (gud->gudpassPP == nullptr) {
    return endRegion(MemFail(static_cast<std::int64_t>(gud->row) * 8, -5));
  }
  for (int i = 0; i < gud->row; ++i) {
    gud->gudpassPP[i] =
        static_cast<std::int32_t*>(BmCAllocAry(uid, gud->column, sizeof(std::int32_t)));
    if (gud->gudpassPP[i] == nullptr) {
      return endRegion(MemFail(static_cast<std::int64_t>(gud->column) * 4, -6));
    }
  }
  const double tol = NSkvnxPrmSet.calCndSP != nullptr ? 1.5 * NSkvnxPrmSet.calCndSP->tol : 0.0;
  for (int k = 0; hed->trsPntSP != nullptr && k < hed->trsPos; ++k) {
    const NSscnfTrsPnt& t = hed->trsPntSP[k];
    if (snap) {
      BdgSnpLinF("%s [%4d(%4d)] %11.5lf,%11.5lf,%11.5lf pntTyp=%2d shoriflg=%2d", kMe, k,
                 hed->trsPos, t.pntA[0], t.pntA[1], t.pntA[2], t.Typ, t.flg);
    }
    if (t.Typ != 3 || t.flg != 2) continue;
    std::int32_t a[4] = {0, 0, 0, 0};
    rc = NSkvnGetRefSA(ucr, t.pntA, tol, a);
    if (rc < 0) return endRegion(Fail(rc, -7));
    if (snap) {
      BdgSnpLinF("%s     scnAreaA=%4d,%4d,%4d,%4d", kMe, a[0], a[1], a[2], a[3]);
      if (a[0] >= 0 && a[1] < nx && a[2] >= 0 && a[3] < ny) {
        BdgSnpLinF("%s     MeshInfo=%11.5lf,%11.5lf,%11.5lf /%11.5lf,%11.5lf,%11.5lf", kMe,
                   ucr->yScnSP[a[2]].scnInf.pthPos, ucr->xScnSP[a[0]].scnInf.pthPos, 0.0,
                   ucr->yScnSP[a[3]].scnInf.pthPos, ucr->xScnSP[a[1]].scnInf.pthPos, 0.0);
      }
    }
    if (a[0] < 0 || a[1] >= gud->row || a[2] < 0 || a[3] >= gud->column) {
      return endRegion(Fail(0, -8));
    }
    for (int i = a[0]; i < a[1]; ++i) {
      for (int j = a[2]; j < a[3]; ++j) {
        if (snap) BdgSnpLinF("%s     Set gudpassPP[%4d][%4d]=%d -> %d", kMe, i, j, gud->gudpassPP[i][j], 1);
        gud->gudpassPP[i][j] = 1;
      }
    }
  }
  if (snap) WriteDebugFiles(gud, cp);
  const int st = endRegion(0);
  if (st != 0) return st;
  if (snap) {
    BdgSnpLin("ガイド線が通過している区画IDX:ENTER");
    for (int i = 0; i < gud->row; ++i) {
      for (int j = 0; j < gud->column; ++j) {
        if (gud->gudpassPP[i][j] == 1) BdgSnpLinF("%d,%d", i, j);
      }
    }
    BdgSnpLin("ガイド線が通過している区画IDX:EXIT");
  }
  return 0;
}
