// Entry of the outer-edge work: the surface groups of the region model
// collected into the collection form, repaired, and handed back in the
// output form; and the target flag of an entity.
#include <cstdio>

#include "base/bdg.h"
#include "base/bm.h"
#include "entity/nsapi.h"
#include "entity/nsatr.h"
#include "model/nsglb.h"
#include "model/outer_edge_collect_internal.h"
#include "model/outer_edge_internal.h"

namespace {

const char* const kErr = "\n### %s ERROR(%d): in %s error sts=%d\n";

}  // namespace

int NSglbInqAtrEt(std::int32_t entid, std::int32_t fd, std::int32_t maxelt,
                  const std::uint8_t* tarFlgA, std::int32_t* flg) {
  BDG_TRACE(74554, "NSglbInqAtrEt");
  *flg = 0;
  auto fail = [](int st, const char* text) {
    return glbOeFail(st, "\n### %s ERROR(%d): %s\n", "NSglbInqAtrEt", st, text);
  };
  if (NSapiMdl(entid) != fd) return fail(-1, "Atr-ID ERR");
  const std::int32_t idx = NSapiIdx(entid);
  if (idx == 0) return fail(-2, "Atr-type ERR");
  if (idx > maxelt || tarFlgA == nullptr) return fail(-1, "Atr-ID ERR");
  const std::uint8_t b = tarFlgA[idx - 1];
  if (bdg_trc.snapping()) {
    BdgSnpLinF("InqEdgFlg addr = %d", idx - 1);
    BdgSnpLinF("attrP flg = %d", b);
  }
  if (b == 1 || b == 2) *flg = b;
  return 0;
}

int NSglbCreEdgInf(std::int32_t* numGrp, NSglbfEdgGSfInf** grps, std::int32_t fd,
                   std::int32_t maxelt, const std::uint8_t* tarFlgA, const double* tolA,
                   double tolLen, NSglbfGrpSrfInf** sfInf) {
  BDG_TRACE(74587, "NSglbCreEdgInf");
  const bool snap = bdg_trc.snapping();
  const char* const me = "NSglbCreEdgInf";
  *numGrp = 0;
  *grps = nullptr;
  *sfInf = nullptr;
  std::int32_t lstId = 0;
  int st = NSapiInqSeq01(fd, 1410, &lstId);
  if (st < 0) return glbOeFail(-3, kErr, me, -3, "NSapiInqSeq01", st);
  if (st == 1) return 2;  // no group list: no surface groups
  NSentRec* rec = nullptr;
  st = NSapiGetGeo(lstId, 1, &rec);
  if (st != 0 || rec == nullptr) return glbOeFail(-4, kErr, me, -4, "NSapiGetGeo", st);
  const auto* lst = static_cast<const NSatrGrp*>(rec->atrP);
  if (lst->numsrf <= 0 || lst->idP == nullptr) {
    NSapiWkFree01(1, &rec);
    return 2;
  }
  const std::int32_t n = lst->numsrf;
  if (snap) {
    BdgSnpLinF("numGrpSrf:%d grpSrfIdP:" BDG_ADR, n, BdgAdr(lst->idP));
    BdgSnpLinF("fd:%d maxelt:%d srfP:" BDG_ADR, fd, maxelt, BdgAdr(tarFlgA));
  }
  auto* g = static_cast<NSglbfEdgGSfInf*>(BmCAllocAry(bdg_trc.id(), n, sizeof(NSglbfEdgGSfInf)));
  if (g == nullptr) {
    NSapiWkFree01(1, &rec);
    return glbOeFail(-1, kErr, me, -1, "BmCAllocArea GSf", BmStatus);
  }
  *grps = g;
  *numGrp = n;
  bool tar = false;
  for (std::int32_t i = 0; i < maxelt && tarFlgA != nullptr && !tar; ++i) tar = tarFlgA[i] == 2;
  if (snap) BdgSnpLinF("tarsrfFlg:%d", tar ? 1 : 0);
  st = tar ? NSglbSetEdgSf(n, lst->idP, fd, maxelt, tarFlgA, tolA, tolLen, grps, sfInf)
           : NSglbSetEdgCa(n, lst->idP, fd, maxelt, tarFlgA, tolA, tolLen, grps, sfInf);
  if (st < 0) {
    NSapiWkFree01(1, &rec);
    const int own = tar ? -5 : -6;
    const char* callee = tar ? "NSglbSetEdgSf" : "NSglbSetEdgCa";
    if (st == -1 || st == -2)
      return glbOeFail(own, st == -1 ? "\n### %s ERROR(%d): Memory Alloc in %s\n"
                                     : "\n### %s ERROR(%d): Memory Free in %s\n",
                       me, st, callee);
    return glbOeFail(own, kErr, me, own, callee, st);
  }
  if (NSapiWkFree01(1, &rec) != 0) return glbOeFail(-2, kErr, me, -2, "NSapiWkFree01", -2);
  if (*sfInf == nullptr) {
    *grps = nullptr;
    *numGrp = 0;
    if (NSglbFreEdgInf(n, g) != 0) return glbOeFail(-2, kErr, me, -2, "BmFreeArea edgGSfInf", -2);
    return 1;
  }
  if (snap) {
    BdgSnpLinF("numSrf: %d", (*sfInf)->numSrf);
    for (std::int32_t i = 0; i < (*sfInf)->numSrf; ++i)
      if ((*sfInf)->srfInfs[i] != nullptr) BdgSnpLinF("srfId: %d", (*sfInf)->srfInfs[i]->srfId);
  }
  return 0;
}

int NSglbSetEdgOt(std::int32_t fd, std::int32_t maxelt, const std::uint8_t* tarFlgA,
                  const double* tolA, double tolLen, double chkTol, double chkVal, double lopVal,
                  std::int32_t outegflg, NSglbfOutEdg** out) {
  BDG_TRACE(74586, "NSglbSetEdgOt");
  const bool snap = bdg_trc.snapping();
  const char* const me = "NSglbSetEdgOt";
  if (snap) {
    BdgSnpLinF("outegflg:%d, lopVal:%f", outegflg, lopVal);
    BdgSnpLinF("chkTol:%f, chkVal:%f", chkTol, chkVal);
    BdgSnpLinF("tolLen:%f, tolA:%f", tolLen, tolA[0]);
  }
  std::int32_t numGrp = 0;
  NSglbfEdgGSfInf* grps = nullptr;
  NSglbfGrpSrfInf* sfInf = nullptr;
  int st = NSglbCreEdgInf(&numGrp, &grps, fd, maxelt, tarFlgA, tolA, tolLen, &sfInf);
  if (st < 0) return glbOeFail(-3, kErr, me, -3, "NSglbCreEdgInf", st);
  if (st == 1) {
    std::printf("\n### %s WARNING(1): OUTEDG Nothing\n", me);
    return 1;
  }
  if (st == 2) {
    std::printf("\n### %s WARNING(2): GRPSRF Nothing\n", me);
    BdgErrSts(2);
    return 2;
  }
  double edgtolA[2] = {tolA[0], tolA[1]};
  if (tolLen > tolA[0]) edgtolA[0] = tolLen;
  if (snap) BdgSnpLinF("edgtolA[0]:%f, edgtolA[1]:%f", edgtolA[0], edgtolA[1]);

  int sts = 0;
  std::int32_t noLop = 0;
  st = NSglbOutEdgInf(&numGrp, &grps, edgtolA, chkTol, chkVal, lopVal, &noLop, &sfInf);
  auto stepFail = [&](int own, const char* step, int cst) {
    if (cst == -1 || cst == -2)
      return glbOeFail(own, cst == -1 ? "\n### %s ERROR(%d): Memory Alloc in %s\n"
                                      : "\n### %s ERROR(%d): Memory Free in %s\n",
                       me, cst, step);
    return glbOeFail(own, kErr, me, own, step, cst);
  };
  if (st < 0) return stepFail(-4, "NSglbOutEdgInf", st);
  if (st == 1) {
    sts = 1;
    std::printf("\n### %s WARNING(1): OUTEDG Nothing\n", me);
  } else {
    if (st == 3) {
      sts = 3;
      std::printf("\n### %s WARNING(3): OUTLOP Nothing\n", me);
    }
    if (snap) NSglbDspEdgInf(numGrp, grps);
    if (noLop != 0) {
      *out = nullptr;
    } else {
      const std::int32_t setegflg = maxelt != 0 ? outegflg + 2 : outegflg;
      if (snap) BdgSnpLinF("setegflg:%d", setegflg);
      st = NSglbSetEdgInf(numGrp, grps, sfInf, setegflg, tolA, out);
      if (st < 0) return stepFail(-5, "NSglbSetEdgInf", st);
    }
  }
  if (NSglbFreEdgInf(numGrp, grps) < 0) return glbOeFail(-2, kErr, me, -2, "NSglbFreEdgInf", -2);
  if (sfInf != nullptr && NSglbFreSfInf(sfInf) < 0)
    return glbOeFail(-2, kErr, me, -2, "NSglbFreSfInf", -2);
  return sts;
}
