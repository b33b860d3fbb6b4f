// Polyhedral model record: the layout of its one block (slots and size from
// the counts), the packer that makes a block from the arrays of a finished
// mesh, and the dump of a model into the snap output.
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/bdg.h"
#include "model/nsglb.h"
#include "model/stored_forms_internal.h"

namespace {

constexpr std::int64_t kHdr = 128;
constexpr std::int64_t kLim = 0x7fffffff;

// Byte length of each part behind the header, in block order.
struct MdlLens {
  std::int64_t ulist, vlist, fac, vtx, bpt, trc, bln;
};

// -1 for a negative count or lists with a negative interval count.
int Lens(const NMdlDat* m, bool lists, MdlLens* l) {
  if (m->facnum < 0 || m->vtxnum < 0 || m->bptnum < 0 || m->trcnum < 0 || m->blnnum < 0) {
    return -1;
  }
  if (lists && (m->unum < 0 || m->vnum < 0)) return -1;
  l->ulist = lists ? 8 * (std::int64_t{m->unum} + 1) : 0;
  l->vlist = lists ? 8 * (std::int64_t{m->vnum} + 1) : 0;
  l->fac = 16 * std::int64_t{m->facnum};
  l->vtx = 48 * std::int64_t{m->vtxnum};
  l->bpt = 80 * std::int64_t{m->bptnum};
  l->trc = 16 * std::int64_t{m->trcnum};
  l->bln = 16 * std::int64_t{m->blnnum};
  return 0;
}

std::int64_t Total(const MdlLens& l) {
  return kHdr + l.ulist + l.vlist + l.fac + l.vtx + l.bpt + l.trc + l.bln;
}

// One dump line through the snap output.
void Put(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
void Put(const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  BdgSnpLinV(fmt, ap);
  va_end(ap);
}

// A parameter list, five values to a line.
void PutList(const double* v, std::int32_t n) {
  char line[128];
  for (std::int32_t i = 0; i < n; i += 5) {
    int len = std::snprintf(line, sizeof line, "(%6d)", i + 1);
    for (std::int32_t k = i; k < n && k < i + 5; ++k) {
      len += std::snprintf(line + len, sizeof line - static_cast<std::size_t>(len), " %12.6f",
                           v[k]);
    }
    BdgSnpLin(line);
  }
}

}  // namespace

void NSglbLayMdl(NMdlDat* m, bool lists) {
  MdlLens l{};
  if (Lens(m, lists, &l) != 0) l = MdlLens{};
  std::int64_t off = kHdr;
  auto next = [&off](std::int64_t len) {
    std::uint32_t at = static_cast<std::uint32_t>(off);
    off += len;
    return at;
  };
  m->uprmA = lists ? next(l.ulist) : 0;
  m->vprmA = lists ? next(l.vlist) : 0;
  m->facA = next(l.fac);
  m->vtxA = next(l.vtx);
  m->bptA = next(l.bpt);
  m->trcA = next(l.trc);
  m->blnA = next(l.bln);
}

int NSglbSizMdl(const NMdlDat* m, std::int32_t* sizeP) {
  MdlLens l{};
  const bool lists = m->uprmA != 0 && m->vprmA != 0;
  if (Lens(m, lists, &l) != 0) return -1;
  // An array the counts ask for must be in the block.
  const std::uint32_t slot[5] = {m->facA, m->vtxA, m->bptA, m->trcA, m->blnA};
  const std::int64_t len[5] = {l.fac, l.vtx, l.bpt, l.trc, l.bln};
  for (int i = 0; i < 5; ++i) {
    if (len[i] > 0 && slot[i] < kHdr) return -1;
  }
  const std::int64_t total = Total(l);
  if (total > kLim) return -1;
  *sizeP = static_cast<std::int32_t>(total);
  return 0;
}

int NSglbNOtDtCre(int uvflg, std::int32_t unum, std::int32_t vnum, std::int32_t facnum,
                  std::int32_t vtxnum, std::int32_t bptnum, std::int32_t trcnum,
                  std::int32_t blnnum, const double* uprmA, const double* vprmA,
                  const NFacDat* facA, const NVtxDat* vtxA, const NBptDat* bptA,
                  const NTrcDat* trcA, const NBlnDat* blnA, NMdlDat** mdlP) {
  *mdlP = nullptr;
  if (facnum <= 0 || vtxnum <= 0 || bptnum <= 0 || trcnum <= 0 || blnnum <= 0) {
    return BdgFail(-2);
  }
  const bool lists = uvflg == 1;
  NMdlDat hdr{};
  hdr.unum = unum;
  hdr.vnum = vnum;
  hdr.facnum = facnum;
  hdr.vtxnum = vtxnum;
  hdr.bptnum = bptnum;
  hdr.trcnum = trcnum;
  hdr.blnnum = blnnum;
  MdlLens l{};
  if (Lens(&hdr, lists, &l) != 0) return BdgFail(-2);
  const std::int64_t total = Total(l);
  if (total > kLim) return BdgFail(-1);
  auto* blk = static_cast<unsigned char*>(std::malloc(static_cast<std::size_t>(total)));
  if (blk == nullptr) return BdgFail(-1);
  // type, entid, the box and the four ids stay 0 until the mesh driver
  // sets them.
  NSglbLayMdl(&hdr, lists);
  std::memcpy(blk, &hdr, sizeof hdr);
  auto* m = reinterpret_cast<NMdlDat*>(blk);
  auto copy = [blk](std::uint32_t at, const void* src, std::int64_t len) {
    if (len > 0) std::memcpy(blk + at, src, static_cast<std::size_t>(len));
  };
  if (lists) {
    copy(m->uprmA, uprmA, l.ulist);
    copy(m->vprmA, vprmA, l.vlist);
  }
  copy(m->facA, facA, l.fac);
  copy(m->vtxA, vtxA, l.vtx);
  copy(m->bptA, bptA, l.bpt);
  copy(m->trcA, trcA, l.trc);
  copy(m->blnA, blnA, l.bln);
  *mdlP = m;
  return 0;
}

int NSglbPrtMdl(const char* title, const NMdlDat* m) {
  if (!BdgCallerSnaps() || m == nullptr) return 0;
  BdgSnpLin(title);
  Put("多面体タイプ : %d  要素タイプ : %d", m->type, m->entid);
  Put("ｕ方向メッシュ数 : %d  ｖ方向メッシュ数 : %d", m->unum, m->vnum);
  Put("MIN_X : %8.4f  MIN_Y : %8.4f MIN_Z : %8.4f", m->box[0], m->box[2], m->box[4]);
  Put("MAX_X : %8.4f  MAX_Y : %8.4f MAX_Z : %8.4f", m->box[1], m->box[3], m->box[5]);
  Put("左面ＩＤ : %d 右面ＩＤ : %d 始頂点ＩＤ : %d 終頂点 : %d", m->lsrfid, m->rsrfid,
      m->svxid, m->evxid);
  if (m->uprmA != 0 && m->vprmA != 0) {
    BdgSnpLin("\n=-=-=-=  UVパラメタ列  =-=-=-=");
    Put("U方向パラメタ数：%d", m->unum + 1);
    PutList(NMdlUprmA(m), m->unum + 1);
    Put("V方向パラメタ数：%d", m->vnum + 1);
    PutList(NMdlVprmA(m), m->vnum + 1);
  }
  BdgSnpLin("\n=-=-=-=  フェイスデータ  =-=-=-=");
  Put("フェイスデータ数：%d", m->facnum);
  BdgSnpLin("フェイス番号 有効/無効フラグ 微小フラグ 頂点１　頂点２　頂点３");
  const NFacDat* f = NMdlFacA(m);
  for (std::int32_t i = 0; i < m->facnum; ++i) {
    Put("(%6d) %8d %8d %8d %8d %8d", i + 1, f[i].valid, f[i].tiny, f[i].vtx1, f[i].vtx2,
        f[i].vtx3);
  }
  BdgSnpLin("\n=-=-=-=  頂点データ  =-=-=-=");
  Put("頂点データ数：%d", m->vtxnum);
  BdgSnpLin("頂点番号 座標値[X,Y,Z]                   面法線[X,Y,Z]");
  const NVtxDat* v = NMdlVtxA(m);
  for (std::int32_t i = 0; i < m->vtxnum; ++i) {
    Put("(%6d) [%8.4f %8.4f %8.4f] [%6.4f %6.4f %6.4f]", i + 1, v[i].x, v[i].y, v[i].z,
        v[i].nx, v[i].ny, v[i].nz);
  }
  BdgSnpLin("\n=-=-=-=  境界線通過情報  =-=-=-=");
  Put("通過情報数：%d", m->trcnum);
  BdgSnpLin("情報番号 フェイス番号 開始頂点番号 終了頂点番号");
  const NTrcDat* t = NMdlTrcA(m);
  for (std::int32_t i = 0; i < m->trcnum; ++i) {
    Put("(%6d) %8d %8d %8d", i + 1, t[i].facno, t[i].spno, t[i].epno);
  }
  BdgSnpLin("\n=-=-=-=  境界線点データ  =-=-=-=");
  Put("折れ線点データ数：%d", m->bptnum);
  BdgSnpLin("点番号 始終ﾌﾗｸﾞ 始終番号 境界線ID   頂点ID       線上ﾊﾟﾗ  ｵﾘｼﾞ 境界点 outflg");
  BdgSnpLin(" [  座標値X    座標値Y    座標値Z  ] [ 面法線X  面法線Y  面法線Z ]");
  const NBptDat* b = NMdlBptA(m);
  for (std::int32_t i = 0; i < m->bptnum; ++i) {
    Put("(%4d)  %4d    %4d     [%8d] [%8d] %10.6f %d %d %10d", i + 1, b[i].seflg, b[i].seno,
        b[i].bndid, b[i].vtxid, b[i].prm, b[i].orgflg, b[i].bptno, b[i].outflg);
    Put(" [%10.6f %10.6f %10.6f] [%8.6f %8.6f %8.6f]", b[i].xyz[0], b[i].xyz[1], b[i].xyz[2],
        b[i].nrm[0], b[i].nrm[1], b[i].nrm[2]);
  }
  BdgSnpLin("\n=-=-=-=  境界線情報  =-=-=-=");
  Put("境界線情報数：%d", m->blnnum);
  BdgSnpLin("情報番号 境界線ID 開始点番号 終了点番号");
  const NBlnDat* n = NMdlBlnA(m);
  for (std::int32_t i = 0; i < m->blnnum; ++i) {
    Put("(%6d) %8d %8d %8d", i + 1, n[i].bndid, n[i].sno, n[i].eno);
  }
  return 0;
}
