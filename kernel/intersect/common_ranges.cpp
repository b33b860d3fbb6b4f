// Common ranges of two curves: argument checks, a box pre-test and the
// choice of method. Two unbounded lines and two 3D segments have closed
// forms; every other pair pairs the end points of each curve with points
// of the other, builds candidate ranges between paired points, verifies
// them with check points and merges them across seams.
#include <cmath>
#include <cstdio>
#include <utility>

#include "base/bdg.h"
#include "kernel/base/wm.h"
#include "kernel/base/yeval.h"
#include "kernel/base/zgeom.h"
#include "kernel/construct/yboxes.h"
#include "kernel/curvequery/ycurvequery.h"
#include "kernel/curvequery/ynearest.h"
#include "kernel/intersect/close_ranges_internal.h"
#include "kernel/intersect/intersect_internal.h"
#include "kernel/intersect/ycommon.h"
#include "kernel/spline/yspline.h"

namespace {


bool Unbounded(const YCrv* c) { return c->ltyp == YINFLIN || c->ltyp == YHINFLIN; }

const YPcData* FirstPc(const YHead* h) {
  if (h == nullptr || h->common_p == nullptr || h->common_p[0].start_chain_p == nullptr)
    return nullptr;
  return static_cast<const YPcData*>(h->common_p[0].start_chain_p->data_p_p);
}

// Nearest point of pnt on the bounded curve: distance, foot flag, and the
// first record's point and parameter. 0; -1 on failure.
int Nearest(int dim, const double* pnt, const YCrv* crv, double tol[2], double* dist, int* st,
            double* foot, double* t) {
  YHead* h = nullptr;
  const int r = ynpc00(dim, pnt, crv, tol, dist, st, &h);
  const YPcData* pc = FirstPc(h);
  int out = r < 0 || pc == nullptr ? -1 : 0;
  if (out == 0) {
    if (foot != nullptr)
      for (int i = 0; i < 3; ++i) foot[i] = pc->point[i];
    if (t != nullptr) *t = pc->t;
  }
  if (h != nullptr && WmFreeCn(h) != 0) out = -1;
  return out;
}

bool Closed(const YCrv* c) {
  const YBcrv* b = c->bcrv_p;
  if (b->ctyp == YBCIRCLE || b->ctyp == YBELLIPS) return true;
  return b->ctyp == YBFCRV && b->crv_exp_p != nullptr &&
         (b->crv_exp_p->form == YCLOSE || b->crv_exp_p->form == YPERIODIC);
}

void SnapLine(const char* fmt, const void* p) {
  char buf[256];
  std::snprintf(buf, sizeof(buf), fmt, p);
  BdgSnpLin(buf);
}

void DumpInf(const char* const lines[7], const YCoinEndInf* e, bool near) {
  char buf[256];
  SnapLine(lines[0], static_cast<const void*>(e));
  std::snprintf(buf, sizeof(buf), lines[1], e->prm);
  BdgSnpLin(buf);
  std::snprintf(buf, sizeof(buf), lines[2], e->pnt[0], e->pnt[1], e->pnt[2]);
  BdgSnpLin(buf);
  std::snprintf(buf, sizeof(buf), lines[3], e->tan[0], e->tan[1], e->tan[2]);
  BdgSnpLin(buf);
  std::snprintf(buf, sizeof(buf), lines[4], static_cast<int>(e->pair_flag));
  BdgSnpLin(buf);
  SnapLine(lines[5], static_cast<const void*>(e->pair_p));
  if (!near) SnapLine(lines[6], static_cast<const void*>(e->pair2_p));
}

}  // namespace

int ykcc00Lpr(const YCoinHead* head) {
  if (head == nullptr || head->crv1_data_p == nullptr ||
      head->crv1_data_p->end_inf_p == nullptr)
    return -9;
  if (!yxccSnapping()) return 0;
  char buf[256];
  SnapLine("線線一致ヘッダ部ポインタ\t: %p", static_cast<const void*>(head));
  SnapLine("\t\t線１データ部\t: %p", static_cast<const void*>(head->crv1_data_p));
  SnapLine("\t\t線２データ部\t: %p", static_cast<const void*>(head->crv2_data_p));
  std::snprintf(buf, sizeof(buf), "\t\tペアの数\t: %d", static_cast<int>(head->pair_num));
  BdgSnpLin(buf);
  static const char* const kStart[7] = {
      "○始点情報\t\t\t: %p",     "\t\t始点パラメタ\t: %E",  "\t\t始点座標値\t: %E,%E,%E",
      "\t\t始点接ベクトル\t: %E,%E,%E", "\t\t始点ペアフラグ\t: %d", "\t\t始点ペア\t: %p",
      "\t\t始点ペア２\t: %p"};
  static const char* const kEnd[7] = {
      "○終点情報\t\t\t: %p",     "\t\t終点パラメタ\t: %E",  "\t\t終点座標値\t: %E,%E,%E",
      "\t\t終点接ベクトル\t: %E,%E,%E", "\t\t終点ペアフラグ\t: %d", "\t\t終点ペア\t: %p",
      "\t\t終点ペア２\t: %p"};
  static const char* const kNear1[7] = {
      "○最近点情報１\t\t\t: %p",     "\t\t最近点パラメタ\t: %E",
      "\t\t最近点座標値\t: %E,%E,%E", "\t\t最近点接ベクトル: %E,%E,%E",
      "\t\t最近点ペアフラグ: %d",     "\t\t最近ペアポインタ: %p", ""};
  static const char* const kNear2[7] = {
      "○最近点情報２\t\t\t: %p",     "\t\t最近点パラメタ\t: %E",
      "\t\t最近点座標値\t: %E,%E,%E", "\t\t最近点接ベクトル: %E,%E,%E",
      "\t\t最近点ペアフラグ: %d",     "\t\t最近ペアポインタ: %p", ""};
  for (const YCoinData* d : {head->crv1_data_p, head->crv2_data_p}) {
    if (d == nullptr) continue;
    SnapLine("線線一致データ部ポインタ\t: %p", static_cast<const void*>(d));
    SnapLine("\t\t線のポインタ\t: %p", static_cast<const void*>(d->crv_p));
    std::snprintf(buf, sizeof(buf), "\t\t端点タイプ \t: %d", static_cast<int>(d->end_type));
    BdgSnpLin(buf);
    std::snprintf(buf, sizeof(buf), "\t\t端点の数\t: %d", static_cast<int>(d->end_num));
    BdgSnpLin(buf);
    std::snprintf(buf, sizeof(buf), "\t\t最近点の数\t: %d", static_cast<int>(d->near_num));
    BdgSnpLin(buf);
    if (d->end_inf_p != nullptr) {
      DumpInf(kStart, &d->end_inf_p[0], false);
      DumpInf(kEnd, &d->end_inf_p[1], false);
    }
    if (d->near_inf_p != nullptr) {
      DumpInf(kNear1, &d->near_inf_p[0], true);
      DumpInf(kNear2, &d->near_inf_p[1], true);
    }
  }
  return 0;
}

int ykcc00Epr(const YCoinEndInf* inf) {
  if (inf == nullptr) return -9;
  if (!yxccSnapping()) return 0;
  static const char* const kPnt[7] = {
      "○端点情報\t\t\t: %p",     "\t\t端点パラメタ\t: %E",  "\t\t端点座標値\t: %E,%E,%E",
      "\t\t端点接ベクトル\t: %E,%E,%E", "\t\t端点ペアフラグ\t: %d", "\t\t端点ペア\t: %p",
      "\t\t端点ペア２\t: %p"};
  DumpInf(kPnt, inf, false);
  return 0;
}

int ykcc00M0(int dim, YCrv* crv1, YCrv* crv2, double tol[2], YCoinHead* head) {
  BDG_TRACE(66243, "ykcc00M0");
  YCoinData* data[2] = {head->crv1_data_p, head->crv2_data_p};
  YCrv* crv[2] = {crv1, crv2};
  head->pair_num = 0;
  for (int k = 0; k < 2; ++k) {
    data[k]->near_num = 0;
    for (int i = 0; i < 2; ++i) {
      data[k]->end_inf_p[i] = YCoinEndInf{-1, nullptr, nullptr, 0.0, {0, 0, 0}, {0, 0, 0}};
      data[k]->near_inf_p[i] = YCoinEndInf{-1, nullptr, nullptr, 0.0, {0, 0, 0}, {0, 0, 0}};
    }
  }
  for (int k = 0; k < 2; ++k) {
    YCoinData* d = data[k];
    d->crv_p = crv[k];
    double ts = 0.0, te = 0.0;
    const int et = yicv13(crv[k], &ts, &te);
    if (et < 0) return yxccFail(-30);
    d->end_type = et;
    d->end_num = et == 0 ? 2 : (et == 1 || et == 2) ? 1 : 0;
    if (et == 0 || et == 1) {
      d->end_inf_p[0].pair_flag = 0;
      d->end_inf_p[0].prm = ts;
    }
    if (et == 0 || et == 2) {
      d->end_inf_p[1].pair_flag = 0;
      d->end_inf_p[1].prm = te;
    }
    for (int i = 0; i < 2; ++i) {
      YCoinEndInf* e = &d->end_inf_p[i];
      if (e->pair_flag != 0) continue;
      double v[6] = {0, 0, 0, 0, 0, 0};
      if (yvcv00(crv[k]->bcrv_p, e->prm, 1, v) != 0) return yxccFail(-30);
      for (int c = 0; c < 3; ++c) {
        e->pnt[c] = v[c];
        e->tan[c] = v[3 + c];
      }
    }
  }
  // End to end.
  for (int i = 0; i < 2; ++i) {
    for (int j = 0; j < 2; ++j) {
      YCoinEndInf* a = &data[0]->end_inf_p[i];
      YCoinEndInf* b = &data[1]->end_inf_p[j];
      if (a->pair_flag == -1 || b->pair_flag == -1) continue;
      double dist = 0.0;
      znpp00(dim, a->pnt, b->pnt, &dist);
      if (!(dist < tol[0])) continue;
      for (auto [x, y] : {std::pair{a, b}, std::pair{b, a}}) {
        ++x->pair_flag;
        if (x->pair_flag == 1)
          x->pair_p = y;
        else
          x->pair2_p = y;
      }
      ++head->pair_num;
    }
  }
  // Unpaired ends onto the interior of the other curve.
  for (int k = 0; k < 2; ++k) {
    YCoinData* own = data[k];
    YCoinData* other = data[1 - k];
    for (int i = 0; i < 2; ++i) {
      YCoinEndInf* e = &own->end_inf_p[i];
      if (e->pair_flag != 0) continue;
      double dist = 0.0, foot[3] = {0, 0, 0}, t = 0.0;
      int st = 0;
      if (Nearest(dim, e->pnt, other->crv_p, tol, &dist, &st, foot, &t) != 0)
        return yxccFail(-30);
      if (!(dist < tol[0])) continue;
      YCoinNearInf* n = &other->near_inf_p[i];
      ++other->near_num;
      e->pair_flag = 3;
      e->pair_p = n;
      n->pair_flag = 3;
      n->pair_p = e;
      n->prm = t;
      double v[6] = {0, 0, 0, 0, 0, 0};
      if (yvcv00(other->crv_p->bcrv_p, t, 1, v) != 0) return yxccFail(-30);
      for (int c = 0; c < 3; ++c) {
        n->pnt[c] = foot[c];
        n->tan[c] = v[3 + c];
      }
      ++head->pair_num;
    }
  }
  if (bdg_trc.snapping()) ykcc00Lpr(head);
  return 0;
}

int ykcc00M1(int dim, YCoinHead* head, double tol[2], int* num_p, YaPrmRange range1[],
             YaPrmRange range2[]) {
  BDG_TRACE(66244, "ykcc00M1");
  YCoinData* d1 = head->crv1_data_p;
  YCoinEndInf* own[4];
  YCoinEndInf* partner[4];
  int n = 0;
  for (int i = 0; i < 2; ++i) {
    YCoinEndInf* e = &d1->end_inf_p[i];
    if (e->pair_flag == 1 || e->pair_flag == 3) {
      own[n] = e, partner[n++] = e->pair_p;
    } else if (e->pair_flag == 2) {
      own[n] = e, partner[n++] = e->pair_p;
      own[n] = e, partner[n++] = e->pair2_p;
    }
  }
  for (int i = 0; i < 2 && n < 4; ++i) {
    YCoinNearInf* e = &d1->near_inf_p[i];
    if (e->pair_flag == 3) own[n] = e, partner[n++] = e->pair_p;
  }
  // Bubble sort by the curve-1 parameter; equal ones keep their order.
  for (int pass = 0; pass < n; ++pass) {
    for (int i = 0; i + 1 < n; ++i) {
      if (own[i]->prm > own[i + 1]->prm) {
        std::swap(own[i], own[i + 1]);
        std::swap(partner[i], partner[i + 1]);
      }
    }
  }
  if (bdg_trc.snapping()) ykcc00Lpr(head);
  if (ykcc00N0(dim, d1->crv_p, head->crv2_data_p->crv_p, n, own, partner, tol, num_p, range1,
               range2) != 0)
    return yxccFail(-30);
  return 0;
}

int ykcc00N0(int dim, YCrv* crv1, YCrv* crv2, int num_data, YCoinEndInf* own[],
             YCoinEndInf* partner[], double tol[2], int* num_p, YaPrmRange range1[],
             YaPrmRange range2[]) {
  BDG_TRACE(66249, "ykcc00N0");
  if (bdg_trc.snapping()) {
    BdgSnpVal("num_data", "%d", num_data);
    for (int i = 0; i < num_data; ++i) {
      ykcc00Epr(own[i]);
      ykcc00Epr(partner[i]);
    }
  }
  *num_p = 0;
  for (int i = 0; i < num_data; ++i) {
    for (int j = i + 1; j < num_data; ++j) {
      const double t1i = own[i]->prm, t1j = own[j]->prm;
      const double t2i = partner[i]->prm, t2j = partner[j]->prm;
      double P1[6] = {0, 0, 0}, P2[6] = {0, 0, 0};
      if (yvcv00(crv1->bcrv_p, (t1i + t1j) / 2, 0, P1) != 0 ||
          yvcv00(crv2->bcrv_p, (t2i + t2j) / 2, 0, P2) != 0)
        return yxccFail(-30);
      double da = 0, db = 0, dc = 0, dd = 0;
      znpp00(dim, own[i]->pnt, P1, &da);
      znpp00(dim, own[j]->pnt, P1, &db);
      znpp00(dim, partner[i]->pnt, P2, &dc);
      znpp00(dim, partner[j]->pnt, P2, &dd);
      if (da + db < tol[0] || dc + dd < tol[0]) continue;
      if (own[i]->pair_flag == 2 || own[j]->pair_flag == 2) {
        double v[3];
        const double sg = t2i <= t2j ? 1.0 : -1.0;
        for (int c = 0; c < 3; ++c) v[c] = sg * partner[i]->tan[c];
        double dot = 0.0;
        zqvt02(3, own[i]->tan, v, &dot);
        if (!(dot > 1e-8)) continue;
      }
      range1[*num_p] = YaPrmRange{YBND, t1i, t1j};
      range2[*num_p] = YaPrmRange{YBND, t2i, t2j};
      ++*num_p;
    }
  }
  return 0;
}

int ykcc00M2(int dim, YCrv* crv1, YCrv* crv2, double tol[2], int* num_p, YaPrmRange range1[],
             YaPrmRange range2[]) {
  BDG_TRACE(66245, "ykcc00M2");
  const bool snap = bdg_trc.snapping();
  const YaPrmRange keep1 = *crv1->prm_range_p, keep2 = *crv2->prm_range_p;
  const bool closed1 = Closed(crv1), closed2 = Closed(crv2);
  int kept = 0, status = 0;
  for (int k = 0; k < *num_p && status == 0; ++k) {
    int m[2] = {0, 0}, ncp = 0, nsgm[2] = {0, 0};
    double* brk[2] = {nullptr, nullptr};
    double* cp = nullptr;
    const YaPrmRange* rr[2] = {&range1[k], &range2[k]};
    YCrv* cv[2] = {crv1, crv2};
    for (int c = 0; c < 2 && status == 0; ++c) {
      const int st = yksg00(cv[c], 1, rr[c]->ts, rr[c]->te, 0, 2, &m[c], &ncp, &nsgm[c], &brk[c],
                            &cp);
      if (st != 0 && st != 2) status = -30;
      if (cp != nullptr) {
        WmFreeWk(cp);
        cp = nullptr;
      }
    }
    bool ok = status == 0;
    if (ok) {
      const int chk1 = (m[0] + 1) * nsgm[0] + 1, chk2 = (m[1] + 1) * nsgm[1] + 1;
      if (snap) {
        BdgSnpVal("num_chk1", "%d", chk1);
        BdgSnpVal("num_chk2", "%d", chk2);
      }
      const int s = chk2 > chk1 ? 1 : 0;  // the source of the check points
      const int g = 1 - s;
      YCrv* src = cv[s];
      YCrv* tgt = cv[g];
      const bool tclosed = g == 0 ? closed1 : closed2;
      const YaPrmRange tr = *rr[g];
      if (std::fabs(tr.te - tr.ts) < 1e-8) {
        ok = false;
      } else {
        *tgt->prm_range_p = YaPrmRange{YBND, tr.ts, tr.te};
        double start = tr.ts;
        for (int c = 0; c < nsgm[s] && ok && status == 0; ++c) {
          const double step = (brk[s][c + 1] - brk[s][c]) / (m[s] + 1);
          for (int p = 0; p <= m[s] && ok; ++p) {
            const double t = brk[s][c] + p * step;
            double P[6] = {0, 0, 0};
            if (yvcv00(src->bcrv_p, t, 0, P) != 0) {
              status = -30;
              break;
            }
            double dist = 0.0, ht = 0.0, hp[3];
            int hs = 0;
            if (tclosed) {
              if (Nearest(dim, P, tgt, tol, &dist, &hs, nullptr, &ht) != 0) {
                status = -30;
                break;
              }
            } else {
              if (ynpc11(dim, P, tgt->bcrv_p, start, tol, hp, &ht, &dist, &hs) < 0) {
                status = -30;
                break;
              }
              if (dist > tol[0] && Nearest(dim, P, tgt, tol, &dist, &hs, nullptr, &ht) != 0) {
                status = -30;
                break;
              }
            }
            start = ht;
            if (dist > tol[0]) ok = false;
          }
        }
        *crv1->prm_range_p = keep1;
        *crv2->prm_range_p = keep2;
      }
    }
    for (double* b : brk)
      if (b != nullptr) WmFreeWk(b);
    if (status == 0 && ok) {
      range1[kept] = range1[k];
      range2[kept] = range2[k];
      ++kept;
    }
  }
  *crv1->prm_range_p = keep1;
  *crv2->prm_range_p = keep2;
  if (status != 0) return yxccFail(status);
  *num_p = kept;
  return 0;
}

int ykcc00(int dim, YCrv* crv1, YCrv* crv2, double tol[2], int* num_p, YaPrmRange range1[],
           YaPrmRange range2[]) {
  BDG_TRACE(61170, "ykcc00");
  const bool snap = bdg_trc.snapping();
  if (snap) {
    BdgSnpVal("dim", "%d", dim);
    BdgSnpVal("crv1_p", "%p", static_cast<void*>(crv1));
    BdgSnpVal("crv2_p", "%p", static_cast<void*>(crv2));
    Bdgsnp("tol", "%E", tol, 2, 2);
  }
  *num_p = 0;
  YCrv* copy[2] = {nullptr, nullptr};
  auto done = [&](int st) {
    for (YCrv* c : copy)
      if (c != nullptr) WmFreeCvC(c);
    if (st < 0) BdgErrSts(st);
    if (snap) {
      BdgSnpVal("status", "%d", st);
      BdgSnpVal("num_p", "%d", *num_p);
      for (int i = 0; i < *num_p && st >= 0; ++i) {
        BdgSnpVal("range1_flag", "%d", static_cast<int>(range1[i].range_flag));
        BdgSnpVal("range1_ts", "%E", range1[i].ts);
        BdgSnpVal("range1_te", "%E", range1[i].te);
        BdgSnpVal("range2_flag", "%d", static_cast<int>(range2[i].range_flag));
        BdgSnpVal("range2_ts", "%E", range2[i].ts);
        BdgSnpVal("range2_te", "%E", range2[i].te);
      }
    }
    return st;
  };
  if (dim != 2 && dim != 3) return done(-1);
  if (!(tol[0] > 0.0)) return done(-2);
  if (yicv00(crv1) < 0 || yicv00(crv2) < 0) return done(-50);
  if (dim == 3 && (crv1->bcrv_p->dim == 2 || crv2->bcrv_p->dim == 2)) return done(-40);

  // Box pre-test; a cached box is widened by tol[0] like a computed one.
  double box[2][6];
  bool have = true;
  YCrv* cv[2] = {crv1, crv2};
  for (int k = 0; k < 2 && have; ++k) {
    if (cv[k]->box_effect == YEFFECT) {
      for (int i = 0; i < 3; ++i) {
        box[k][i] = cv[k]->box[i] - tol[0];
        box[k][3 + i] = cv[k]->box[3 + i] + tol[0];
      }
    } else if (ykcb00(cv[k], tol, box[k]) != 0) {
      have = false;
    }
  }
  if (have && zqBoxOverlap(box[0], box[1], 0, 0, dim == 3 ? 0 : 1) == 0) return done(1);

  if (Unbounded(crv1) && Unbounded(crv2)) {
    const int st = ykcc00Mi(dim, crv1, crv2, tol, num_p, range1, range2);
    return done(st < 0 ? -30 : st);
  }
  if (dim == 3 && crv1->bcrv_p->dim == 3 && crv2->bcrv_p->dim == 3 && crv1->ltyp == YLSEG &&
      crv2->ltyp == YLSEG) {
    if (ykcc00Ns3(crv1, crv2, tol, &range1[0], &range2[0]) == 1) return done(1);
    *num_p = 1;
    return done(0);
  }

  // A. Working copies of whole closed curves, bounded over one period.
  YCrv* work[2] = {crv1, crv2};
  for (int k = 0; k < 2; ++k) {
    const YCrv* c = cv[k];
    const YaPrmRange* r = c->prm_range_p;
    const YCrvExp* ex = c->bcrv_p->crv_exp_p;
    const bool conic = c->ltyp == YCIRCLE || c->ltyp == YELLIPSE;
    const bool perfree = c->ltyp == YFREE && ex != nullptr && ex->form == YPERIODIC &&
                         (r->range_flag == YALL || r->range_flag == YRALL);
    if (!conic && !perfree) continue;
    copy[k] = WmPCpyCvC(nullptr, c);
    if (copy[k] == nullptr) return done(-10);
    copy[k]->prm_range_p->range_flag = YBND;
    copy[k]->prm_range_p->ts = conic ? 0.0 : ex->bspl_ary_p->brk_p[0];
    copy[k]->prm_range_p->te = conic ? kZ2Pi : ex->bspl_ary_p->brk_p[ex->nsgm];
    work[k] = copy[k];
  }
  // B. End points and their pairing.
  YCoinEndInf ends[2][2], nears[2][2];
  YCoinData data[2] = {{work[0], 0, 0, ends[0], 0, nears[0]},
                       {work[1], 0, 0, ends[1], 0, nears[1]}};
  YCoinHead head{&data[0], &data[1], 0};
  if (ykcc00M0(dim, work[0], work[1], tol, &head) != 0) return done(-30);
  if (head.pair_num < 2) return done(1);
  // C. Candidates.
  YaPrmRange c1[6], c2[6];
  int n = 0;
  if (ykcc00M1(dim, &head, tol, &n, c1, c2) != 0) return done(-30);
  if (n == 0) return done(1);
  // D. Verification.
  if (ykcc00M2(dim, work[0], work[1], tol, &n, c1, c2) != 0) return done(-30);
  if (n == 0) return done(1);
  // E. Merging on the caller's curves.
  if (ykcc00M3(crv1, crv2, &n, c1, c2) != 0) return done(-30);
  // F. Result.
  if (n == 0) return done(1);
  if (n <= 2) {
    for (int i = 0; i < n; ++i) {
      range1[i] = c1[i];
      range2[i] = c2[i];
    }
    *num_p = n;
    return done(0);
  }
  for (YCrv*& c : copy) {
    if (c != nullptr) WmFreeCvC(c);
    c = nullptr;
  }
  int st = ykcc00Old(dim, crv1, crv2, tol, num_p, range1, range2);
  if (st < 0 && st != -10) st = -9;
  return done(st);
}
