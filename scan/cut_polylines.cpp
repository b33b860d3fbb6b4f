// One cut piece as a polyline: its cut points become polyline points with
// their face flags, and the polyline record gets its box and the entities
// at its two ends.
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "base/bm.h"
#include "common/nscmn.h"
#include "kernel/base/zgeom.h"
#include "model/nsglb.h"
#include "run/nskvn_run.h"
#include "scan/nsscn.h"
#include "scan/scan_arrays_internal.h"
#include "scan/section_internal.h"
#include "store/nsplb.h"

using namespace scnsec;

namespace scnsec {

std::uint8_t tgtFlag(const NSkvnfCalCnd* c, std::int32_t figId) {
  if (c == nullptr || c->setTarFlg != 1 || c->rgnInfSP == nullptr || c->rgnInfSP->tarFlg == nullptr) return 2;
  const std::int32_t idx = (figId & 0xFFFFFF) - 1;
  return idx >= 0 ? c->rgnInfSP->tarFlg[idx] : 2;
}

}  // namespace scnsec

namespace {

constexpr std::int64_t kNrmMaxSlots = 1 << 14;

// The slot of face in the table: its own, or the free one it would take.
NrmSlot* nrmSlot(const FaceNrm* t, int face) {
  const auto mask = static_cast<std::uint32_t>(t->mask);
  std::uint32_t h = (static_cast<std::uint32_t>(face) * 2654435761u) & mask;
  while (t->slot[h].gen == t->gen && t->slot[h].face != face) h = (h + 1) & mask;
  return &t->slot[h];
}

// Whether slot s holds face in the table.
bool nrmHolds(const FaceNrm* t, const NrmSlot* s, int face) { return s->gen == t->gen && s->face == face; }

// Room for one face more: the table made or doubled; false when it is full
// or on no memory.
bool nrmRoom(FaceNrm* t) {
  const std::int64_t have = t->slot != nullptr ? static_cast<std::int64_t>(t->mask) + 1 : 0;
  if (2 * (static_cast<std::int64_t>(t->used) + 1) <= have) return true;
  const std::int64_t size = have == 0 ? 256 : 2 * have;
  if (size > kNrmMaxSlots) return false;
  auto* a = static_cast<NrmSlot*>(std::malloc(static_cast<std::size_t>(size) * sizeof(NrmSlot)));
  if (a == nullptr) return false;
  for (std::int64_t k = 0; k < size; ++k) a[k].gen = t->gen - 1;  // free
  FaceNrm grown{a, static_cast<std::int32_t>(size - 1), t->used, t->gen};
  for (std::int64_t k = 0; k < have; ++k) {
    if (t->slot[k].gen == t->gen) *nrmSlot(&grown, t->slot[k].face) = t->slot[k];
  }
  std::free(t->slot);
  *t = grown;
  return true;
}

}  // namespace

namespace scnsec {

void nrmFree(FaceNrm* fn) {
  std::free(fn->slot);
  *fn = FaceNrm{nullptr, 0, 0, 0};
}

void nrmNext(FaceNrm* fn) {
  fn->used = 0;
  // Slots hold older gens only: when the count comes round, every slot is
  // marked free again.
  if (++fn->gen == 0 && fn->slot != nullptr) {
    for (std::int64_t k = 0; k <= fn->mask; ++k) fn->slot[k].gen = fn->gen - 1;
  }
}

int facNrm(const NSscnfCutMsh* ctx, FaceNrm* fn, int face, double nrm[3]) {
  // While NSscnGetVecFc is traced, every lookup goes through it, so that
  // its trace shows each as before.
  if (fn == nullptr || face < 1 || !BdgTraceQuiet(BDG_ID_NSscnGetVecFc)) {
    return NSscnGetVecFc(ctx, 1, face, nrm);
  }
  NrmSlot* at = fn->slot != nullptr ? nrmSlot(fn, face) : nullptr;
  if (at == nullptr || !nrmHolds(fn, at, face)) {
    const NrmSlot* was = fn->slot;
    if (!nrmRoom(fn)) return NSscnGetVecFc(ctx, 1, face, nrm);
    if (at == nullptr || fn->slot != was) at = nrmSlot(fn, face);
    const int rc = NSscnGetVecFc(ctx, 1, face, at->nrm);
    if (rc != 0 && rc != 1) return rc;
    at->gen = fn->gen;
    at->face = face;
    at->state = rc == 0 ? 1 : 2;
    ++fn->used;
  }
  if (at->state == 2) return 1;
  for (int k = 0; k < 3; ++k) nrm[k] = at->nrm[k];
  return 0;
}

int crePlyPt(NSscnfCutMsh* ctx, NSscnfCutWrk* wrk, const NSscnfCLinMng* piece, std::uint8_t kind, int* numPnt,
             NSplbfPlyLPnt** pnts, int figType[2], int figId[2], FaceNrm* fn) {
  BDG_TRACE(BDG_ID_NSscnCrePlyPt, "NSscnCrePlyPt");
  if (ctx == nullptr || wrk == nullptr || piece == nullptr || numPnt == nullptr || pnts == nullptr ||
      figType == nullptr || figId == nullptr || ctx->ctPln == nullptr)
    return -1;
  const NSkvnfCalCnd* cc = ctx->calCnd;
  const double* m = ctx->ctPln->nrmA;
  const bool horiz = 1.0 - std::fabs(m[2]) < 1e-8;
  const bool edgInf = cc != nullptr && cc->edgInfSP != nullptr;
  if (edgInf && ctx->mode == 2 && kind == 2) {
    std::uint8_t out = 0;
    if (NSscnChkEdgLn(ctx, wrk, piece, &out) != 0) return -2;
    kind = out;
  }
  NSplbfPlyLPnt* a = nullptr;
  if (NSscnMemPLPnt(piece->NUM + 1, &a) != 0) return -3;
  const NMdlDat* md = ctx->mdl;
  const bool marker = md->bptnum > 0 && (NMdlBptA(md)[0].rsv12 & 0xFF) != 0;
  const int ax = ctxAx(ctx);
  const double pos = ctxPos(ctx);
  const std::uint8_t shp = edgInf && kind == 1 ? 4 : ctx->shpTyp;
  const std::uint8_t tgt = tgtFlag(cc, ctx->figId);
  figType[0] = figType[1] = 0;
  figId[0] = figId[1] = 0;
  int n = 0, prevFlg = 0, prevLine = 0;
  int line = piece->SCLIN;
  for (int i = 0; i <= piece->NUM && line != 0; ++i) {
    const bool last = i == piece->NUM;
    const bool onLast = i >= piece->NUM - 1;
    if (last) line = prevLine;
    const NSscnfCLin& L = cln(wrk, line);
    const NSscnfCPnt& P = cpt(wrk, last ? L.ePt : L.sPt);
    int flg = 0;
    bool tested = false;
    double nf[3] = {0, 0, 0};
    if (marker) {
      flg = 2;
    } else if (!last) {
      if (facNrm(ctx, fn, L.FacNum, nf) != 0) {
        flg = prevFlg;
      } else {
        double w[3];
        const NFacDat& fc = fac(md, L.FacNum);
        if (ctx->mode == 1) {
          const NVtxDat& bv = vtx(ctx->bsMdl, fc.vtx1);
          w[0] = bv.nx;
          w[1] = bv.ny;
          w[2] = bv.nz;
        } else {
          const double nz = vtx(md, fc.vtx1).nz;
          if (nz > 0.5) {
            zqvt01(3, P.cutPntA, P.tchPntA, w);
          } else if (nz < -0.5) {
            zqvt01(3, P.tchPntA, P.cutPntA, w);
          } else {
            for (int k = 0; k < 3; ++k) w[k] = nf[k];
          }
        }
        flg = zqDot3(nf, w) < 0.0 ? 2 : 0;
        tested = true;
      }
    }
    prevFlg = flg;
    const bool diag = P.mshType == 2 && std::abs(P.mshIdA[1] - P.mshIdA[0]) == md->unum + 2;
    const bool drop = horiz && tested && diag && 1.0 - std::fabs(zqDot3(m, nf)) < 0.1;
    if (bdg_trc.snapping()) BdgSnpLinF("face=%d flag=%d drop=%d", L.FacNum, flg, drop ? 1 : 0);
    if (!drop) {
      NSplbfPlyLPnt& q = a[n];
      std::memset(&q, 0, sizeof q);
      q.figId = ctx->figId;
      q.shapetyp = shp;
      q.negflg = ctx->nagaFlg;
      q.invflg = static_cast<std::uint8_t>(flg);
      q.figtyp = 1;
      q.movtyp = 3;
      q.d2flg = P.uv_precision;
      q.tgtflg = tgt;
      q.pnttyp = ctx->mode;
      q.xyA[0] = P.upar;
      q.xyA[1] = P.vpar;
      for (int k = 0; k < 3; ++k) {
        q.cpntA[k] = P.cutPntA[k];
        q.tpntA[k] = P.tchPntA[k];
      }
      q.cpntA[ax] = pos;
      if (n == 0) {
        figType[0] = P.figType;
        figId[0] = P.figId;
      }
      if (onLast) {
        figType[1] = P.figType;
        figId[1] = P.figId;
      }
      ++n;
    }
    prevLine = line;
    if (!last) line = i + 1 < piece->NUM ? L.nLin : line;
  }
  *numPnt = n;
  *pnts = a;
  if (bdg_trc.snapping()) BdgSnpLinF("numPnt=%d figType=%d %d figId=%d %d", n, figType[0], figType[1], figId[0],
                                     figId[1]);
  return 0;
}

}  // namespace scnsec

// Every face normal taken plainly (the trace frame is crePlyPt's).
int NSscnCrePlyPt(NSscnfCutMsh* ctx, NSscnfCutWrk* wrk, const NSscnfCLinMng* piece, std::uint8_t kind,
                  int* numPnt, NSplbfPlyLPnt** pnts, int figType[2], int figId[2]) {
  return crePlyPt(ctx, wrk, piece, kind, numPnt, pnts, figType, figId, nullptr);
}

int NSscnCreTmpPl(const NSscnfCutMsh* ctx, int numPnt, NSplbfPlyLPnt* pnts, const int figType[2],
                  const int figId[2], int closed, NSscnfTmpPlyL* out) {
  BDG_TRACE(BDG_ID_NSscnCreTmpPl, "NSscnCreTmpPl");
  if (out == nullptr) return -1;
  std::memset(out, 0, sizeof *out);
  for (int a = 0; a < 3; ++a) {
    out->BOX[2 * a] = DBL_MAX;
    out->BOX[2 * a + 1] = -DBL_MAX;
  }
  int inv = 0;
  for (int i = 0; i < numPnt; ++i) {
    for (int a = 0; a < 3; ++a) {
      if (pnts[i].cpntA[a] < out->BOX[2 * a]) out->BOX[2 * a] = pnts[i].cpntA[a];
      if (pnts[i].cpntA[a] > out->BOX[2 * a + 1]) out->BOX[2 * a + 1] = pnts[i].cpntA[a];
    }
    if (i < numPnt - 1 && pnts[i].invflg == 2) ++inv;
  }
  out->NPNT = numPnt;
  out->PNTP = pnts;
  out->ENTID = ctx->figId;
  out->SENTID = figId[0];
  out->EENTID = figId[1];
  out->ENTT = ctx->mode;
  out->SENTTYP = static_cast<std::uint8_t>(figType[0]);
  out->EENTTYP = static_cast<std::uint8_t>(figType[1]);
  out->CFLG = closed == 1 ? 3 : 0;
  out->ALLINV = inv == numPnt - 1 ? 2 : 0;
  out->SHPTYP = numPnt > 0 ? pnts[0].shapetyp : 0;
  out->RAD = out->RAD2 = out->RAD3 = 0.0;
  return 0;
}

// Debug dumps of the section records into the snap output.
namespace scnsec {

void scnDmpCLMng(const NSscnfCLinMng* c) {
  BdgSnpLinF("\t切断線数 = %3d 開始番号 = %3d 終了番号 = %3d", c->NUM, c->SCLIN, c->ECLIN);
}

void scnDmpCLin(int no, const NSscnfCLin* l) {
  BdgSnpLinF("#\t 線番号(%3d) FacNum = %3d sPt = %3d ePt = %3d fLin = %3d nLin = %3d %1d", no, l->FacNum, l->sPt,
             l->ePt, l->fLin, l->nLin, l->CFLAG);
}

void scnDmpCPnt(const NSscnfCPnt* p) {
  BdgSnpLinF("# figtyp=%2d, msh=%d, ioF=%d, figId=%8d, msh0=%d, msh1=%d", p->figType, p->mshType, p->ioFlag,
             p->figId, p->mshIdA[0], p->mshIdA[1]);
  BdgSnpLinF("# %.10f %.10f %.10f", p->tchPntA[0], p->tchPntA[1], p->tchPntA[2]);
  BdgSnpLinF("C %.10f %.10f %.10f", p->cutPntA[0], p->cutPntA[1], p->cutPntA[2]);
}

void scnDmpCutLn(NSscnfCutWrk* wrk, const NSscnfCLinMng* chain, int form) {
  BdgSnpLin("\n--- 切断線接続管理情報 ---");
  scnDmpCLMng(chain);
  BdgSnpLin("--- 切断線情報 -----------");
  if (form == 1) BdgSnpLin("切断点座標値[X,Y,Z]         接触点座標値[X,Y,Z]         図要IO       ID  頂  境");
  BdgSnpLin("\n$$%% PLY START");
  int line = chain->SCLIN, last = 0;
  for (int i = 0; i < chain->NUM && line != 0; ++i) {
    const NSscnfCLin& l = cln(wrk, line);
    if (form != 1) scnDmpCLin(line, &l);
    if (form == 1 || form == 2) scnDmpCPnt(&cpt(wrk, l.sPt));
    last = line;
    line = l.nLin;
  }
  if ((form == 1 || form == 2) && last != 0) scnDmpCPnt(&cpt(wrk, cln(wrk, last).ePt));
  BdgSnpLin("$$%% PLY END\n");
}

}  // namespace scnsec
