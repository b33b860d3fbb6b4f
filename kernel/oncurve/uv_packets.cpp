// The uv packet chain: packets cut in bulk from blocks of 100, linked into
// a doubly linked list, walked, filled with their uv tangents and freed in
// one call.
#include <cmath>

#include "base/bdg.h"
#include "kernel/base/wm.h"
#include "kernel/base/yeval.h"
#include "kernel/base/zgeom.h"
#include "kernel/oncurve/uv_internal.h"

namespace {

constexpr int kPktPerBlock = 100;
constexpr int kMaxBlocks = 100;

YUvPkt* NewBlock() {
  return static_cast<YUvPkt*>(
      WmAllcWk(WmSizAry(kPktPerBlock, sizeof(YUvPkt))));
}

}  // namespace

// Snap dump of the chain (only while the calling function snaps).
void ysuvLpr(const YUvPktHead* head) {
  if (!BdgCallerSnaps() || head == nullptr) return;
  BdgSnpLin("\n---- ｕｖ点列パケット・ヘッダ構造体 ----");
  BdgSnpAdr(">> 先頭パケットへのポインタ   start_p", head->start_p);
  BdgSnpAdr(">> 末尾パケットへのポインタ   last_p", head->last_p);
  BdgSnpVal(">> ｕｖ点数                   num_uv", "%d", head->num_uv);
  BdgSnpVal(">> １ワーク内の格納最大点数   wkmax", "%d", head->wkmax);
  BdgSnpVal(">> １ワーク内の格納点数       wkuse", "%d", head->wkuse);
  BdgSnpVal(">> 格納用ワークの個数         wknum", "%d", head->wknum);
  BdgSnpLin(">> 格納用ワークのポインタ配列 wkary");
  for (int i = 0; i < head->wknum; ++i) BdgSnpLinF("  " BDG_ADR, BdgAdr(head->wkary[i]));
  const YUvPkt* p = head->start_p;
  for (int i = 0; i < head->num_uv && p != nullptr; ++i, p = p->next_p) {
    BdgSnpLinF("\n---- ｕｖ点列パケット番号 ------ %d", i);
    BdgSnpAdr(">> ｕｖ点列パケット・アドレス", p);
    BdgSnpAdr(">> 次のパケットへのポインタ   next_p", p->next_p);
    BdgSnpAdr(">> 前のパケットへのポインタ   prev_p", p->prev_p);
    Bdgsnp(">> ｕｖ座標値              uv", "%24.18E", p->uv, 2, 2);
    Bdgsnp(">> ｕｖ線接線ベクトル      tan", "%24.18E", p->tan, 2, 2);
    BdgSnpVal(">> ３Ｄ線パラメタ          t", "%24.18E", p->t);
    Bdgsnp(">> ３Ｄ線上点座標値        pnt", "%18.12E", p->pnt, 3, 3);
    BdgSnpVal(">> 接線ベクトル有効フラグ  effect", "%d", p->effect);
  }
  BdgSnpLin("\n---- ｕｖ点列パケットのダンプ終了 ------\n");
}


int ysuvFi(YUvPktHead** head_pp) {
  BDG_TRACE(60800, "ysuvFi");
  *head_pp = nullptr;
  auto* head = static_cast<YUvPktHead*>(WmAllcWk(static_cast<std::int32_t>(sizeof(YUvPktHead))));
  if (head == nullptr) return BdgFail(-10);
  *head_pp = head;
  YUvPkt* blk = NewBlock();
  if (blk == nullptr) return BdgFail(-10);
  head->start_p = nullptr;
  head->last_p = nullptr;
  head->num_uv = 0;
  head->wkmax = kPktPerBlock;
  head->wkuse = 0;
  head->wknum = 1;
  head->wkary[0] = blk;
  return 0;
}

int ysuvFf(YUvPktHead* head) {
  BDG_TRACE(60804, "ysuvFf");
  if (head == nullptr) return 0;
  int st = 0;
  for (int i = 0; i < head->wknum; ++i)
    if (WmFreeWk(head->wkary[i]) != 0) st = -10;
  if (WmFreeWk(head) != 0) return BdgFail(-10);
  return st;
}

int ysuvFg(YUvPktHead* head, YUvPkt** pkt_pp) {
  BDG_TRACE(60801, "ysuvFg");
  const bool snap = bdg_trc.snapping();
  *pkt_pp = nullptr;
  if (head->wkuse >= head->wkmax) {
    const char* why = nullptr;
    if (head->wknum >= kMaxBlocks) {
      why = "** ヘッダ内のワーク配列が満杯でエラー **";
    } else {
      if (snap) BdgSnpLin("** 新ワークを確保 **");
      YUvPkt* blk = NewBlock();
      if (blk == nullptr) {
        why = "** 新ワーク確保でエラー **";
      } else {
        head->wkary[head->wknum++] = blk;
        head->wkuse = 0;
      }
    }
    if (why != nullptr) {
      if (snap) BdgSnpLin(why);
      BdgErrSts(-10);
      if (snap) BdgSnpLin("** ysuvFg error !! **");
      ysuvLpr(head);
      return -10;
    }
  }
  if (snap) BdgSnpLin("** 現ワークから新パケットを切り出し **");
  YUvPkt* pkt = head->wkary[head->wknum - 1] + head->wkuse;
  pkt->next_p = nullptr;
  pkt->prev_p = nullptr;
  ++head->wkuse;
  if (snap) BdgSnpLin("** ワーク内の使用済み点数更新 **");
  *pkt_pp = pkt;
  return 0;
}

namespace {

void LinkHead(YUvPktHead* head, YUvPkt* pkt) {
  pkt->prev_p = nullptr;
  pkt->next_p = head->start_p;
  if (head->start_p != nullptr) head->start_p->prev_p = pkt;
  else head->last_p = pkt;
  head->start_p = pkt;
}

void LinkTail(YUvPktHead* head, YUvPkt* pkt) {
  pkt->next_p = nullptr;
  pkt->prev_p = head->last_p;
  if (head->last_p != nullptr) head->last_p->next_p = pkt;
  else head->start_p = pkt;
  head->last_p = pkt;
}

}  // namespace

int ysuvFa(YUvPktHead* head, YUvPkt* pkt, int mode, YUvPkt* ref, int side) {
  BDG_TRACE(60802, "ysuvFa");
  switch (mode) {
    case 0:
      LinkHead(head, pkt);
      break;
    case 2:
      LinkTail(head, pkt);
      break;
    case 1:
      if (side == -1) {
        if (ref == head->start_p) {
          LinkHead(head, pkt);
        } else {
          pkt->prev_p = ref->prev_p;
          pkt->next_p = ref;
          ref->prev_p->next_p = pkt;
          ref->prev_p = pkt;
        }
      } else if (ref == head->last_p || ref->next_p == nullptr) {
        LinkTail(head, pkt);
      } else {
        pkt->next_p = ref->next_p;
        pkt->prev_p = ref;
        ref->next_p->prev_p = pkt;
        ref->next_p = pkt;
      }
      break;
    default:
      return BdgFail(-9);
  }
  ++head->num_uv;
  return 0;
}

int ysuvFu(YUvPktHead* head, YUvPkt* pkt) {
  BDG_TRACE(60429, "ysuvFu");
  if (head->num_uv == 0) return BdgFail(-1);
  if (head->num_uv == 1) {
    head->start_p = nullptr;
    head->last_p = nullptr;
  } else {
    if (pkt->next_p == nullptr && pkt->prev_p == nullptr) return BdgFail(-1);
    if (pkt == head->start_p) {
      head->start_p = pkt->next_p;
      head->start_p->prev_p = nullptr;
    } else if (pkt == head->last_p) {
      head->last_p = pkt->prev_p;
      head->last_p->next_p = nullptr;
    } else {
      pkt->prev_p->next_p = pkt->next_p;
      pkt->next_p->prev_p = pkt->prev_p;
    }
  }
  pkt->next_p = nullptr;
  pkt->prev_p = nullptr;
  --head->num_uv;
  return 0;
}

int ysuvFs(YUvPktHead* head, int mode, YUvPkt* cur, int dir, YUvPkt** found_pp) {
  BDG_TRACE(60803, "ysuvFs");
  YUvPkt* f = nullptr;
  switch (mode) {
    case 0:
      if (dir == -1 || head->start_p == nullptr) return 1;
      f = head->start_p->next_p;
      break;
    case 1:
      f = dir == -1 ? cur->prev_p : cur->next_p;
      break;
    case 2:
      if (dir == 1 || head->last_p == nullptr) return 1;
      f = head->last_p->prev_p;
      break;
    default:
      return BdgFail(-9);
  }
  *found_pp = f;
  return f == nullptr ? 1 : 0;
}

int ysuvF2(YUvPkt* pkt_p, const YBcrv* bcrv, const YBsrf* bsrf, double t, const double* pnt,
           const double* uv, int uvtan_flag, const double* tol) {
  BDG_TRACE(60806, "ysuvF2");
  pkt_p->uv[0] = uv[0];
  pkt_p->uv[1] = uv[1];
  pkt_p->uv[2] = 0.0;
  for (int i = 0; i < 3; ++i) pkt_p->pnt[i] = pnt[i];
  pkt_p->t = t;
  if (uvtan_flag != 1) return 0;
  const int st = ysuvF1(bcrv, bsrf, t, uv, tol, pkt_p->tan);
  if (st < 0) return BdgFail(-9);
  pkt_p->effect = st == 0 ? 1 : 0;
  return 0;
}

int ysuvF1(const YBcrv* bcrv, const YBsrf* bsrf, double t, const double* uv,
           const double* /*unused*/, double* uvtan) {
  BDG_TRACE(60799, "ysuvF1");
  const bool snap = bdg_trc.snapping();
  uvtan[2] = 0.0;
  double cv[6] = {0, 0, 0, 0, 0, 0};
  if (yvcvB0(bcrv, t, 1, 1, cv) < 0) return BdgFail(-9);
  double sv[9] = {0, 0, 0, 0, 0, 0, 0, 0, 0};
  if (yvsf13(bsrf, uv, 1, 1, 1, sv) < 0) return BdgFail(-9);
  const double* c1 = cv + 3;
  const double* su = sv + 3;
  const double* svv = sv + 6;
  double equ[6] = {zqDot(3, su, su), zqDot(3, su, svv), zqDot(3, c1, su),
                   zqDot(3, svv, su), zqDot(3, svv, svv), zqDot(3, c1, svv)};
  if (snap) Bdgsnp("** 連立１次方程式 equ (補正前の係数) **", "%24.16E", equ, 6, 3);
  for (double& e : equ)
    if (std::fabs(e) < 1e-6) e = 0.0;
  if (snap) Bdgsnp("** 連立１次方程式 equ (補正後の係数) **", "%24.16E", equ, 6, 3);
  const double det = equ[4] * equ[0] - equ[3] * equ[1];
  if (snap) BdgSnpVal("** det **", "%24.16E", det);
  if (std::fabs(det) < 1e-6) return 1;
  double sol[2] = {0, 0};
  if (zbeq00(equ, sol) != 0) return 1;
  double len = 0.0, unit[2] = {0, 0};
  if (zqvt04(2, sol, &len, unit) != 0) return 1;
  if (std::fabs(unit[0]) < 1e-8) {
    sol[0] = 0.0;
    if (snap) BdgSnpLin("** ｕ成分の０補正 **");
  } else if (std::fabs(unit[1]) < 1e-8) {
    sol[1] = 0.0;
    if (snap) BdgSnpLin("** ｖ成分の０補正 **");
  }
  uvtan[0] = sol[0];
  uvtan[1] = sol[1];
  return 0;
}
