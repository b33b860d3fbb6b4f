// Bounding boxes of trimmed surfaces: the union of the boundary segments'
// boxes, the control-point boxes of the patches near the boundary, or the
// box of control points or hull points laid over the parameter area.
#include <cstdint>

#include "base/bdg.h"
#include "kernel/base/wm.h"
#include "kernel/base/zgeom.h"
#include "kernel/construct/boxes_internal.h"
#include "kernel/construct/construct_internal.h"
#include "kernel/construct/yboxes.h"
#include "kernel/construct/yconstruct.h"
#include "kernel/spline/yspline.h"

namespace {

void EmptyBox(double* box) {
  for (int i = 0; i < 3; ++i) {
    box[i] = 1.0e300;
    box[i + 3] = -1.0e300;
  }
}

void UnionBox(double* box, const double* add) {
  for (int i = 0; i < 3; ++i) {
    if (add[i] < box[i]) box[i] = add[i];
    if (add[i + 3] > box[i + 3]) box[i + 3] = add[i + 3];
  }
}

// The box of one boundary segment: a curve's cached box or ykcb00, a
// point widened by tol[0].
int SegmentBox(const YSgm* seg, const double* tol, double* sbox) {
  if (seg->seg_type == YCRVSEG) {
    const YCrv* crv = seg->crv_p;
    if (crv->box_effect == YEFFECT) {
      for (int i = 0; i < 6; ++i) sbox[i] = crv->box[i];
      return 0;
    }
    return ykcb00(crv, tol, sbox);
  }
  zqBoxMargin(1, &seg->xyz_p->x, tol[0], sbox);
  return 0;
}

// Walks every segment of every loop; list (when given) receives the boxes
// of the curve segments and *count their number. The first nonzero status
// ends the walk.
int WalkLoops(const YSrf* srf, const double* tol, double* box, double* list, int* count) {
  EmptyBox(box);
  const YCbnd* loop = srf->cbnd_p;
  for (int l = 0; l < srf->n_bnd && loop != nullptr; ++l, loop = loop->next_p) {
    const YSgm* seg = loop->sgm_p;
    for (int k = 0; k < loop->n_sgm && seg != nullptr; ++k, seg = seg->next_p) {
      double sbox[6];
      const int st = SegmentBox(seg, tol, sbox);
      if (st != 0) return st;
      UnionBox(box, sbox);
      if (list != nullptr && seg->seg_type == YCRVSEG) {
        for (int i = 0; i < 6; ++i) list[6 * *count + i] = sbox[i];
        ++*count;
      }
    }
  }
  return 0;
}

// The profile of a tabulated cylinder or a surface of revolution; null for
// other kinds.
const YCrv* ProfileOf(const YBsrf* b) {
  if (b->styp == YBTABCYL) return static_cast<const YTbcAtr*>(b->attribute_u)->crv_p;
  if (b->styp == YBREVOLUTION) return static_cast<const YRvlAtr*>(b->attribute_u)->crv_p;
  return nullptr;
}

}  // namespace

int zwprcbxG0(int num_p, const double* p_xyz, const double* o_xyz, const double* xvec,
              const double* yvec, const double* zvec, double tol, int bx_flag, int by_flag,
              int bz_flag, double* box) {
  BDG_TRACE(62119, "zwprcbxG0");
  const bool snap = bdg_trc.snapping();
  if (num_p <= 0) return BdgFail(snap, "num_p <= 0", -1);
  const double* axis[3] = {xvec, yvec, zvec};
  const int flag[3] = {bx_flag, by_flag, bz_flag};
  for (int n = 0; n < num_p; ++n) {
    double d[3];
    zqvt01(3, p_xyz + 3L * n, o_xyz, d);
    for (int a = 0; a < 3; ++a) {
      if (flag[a] != 0) continue;
      const double s = d[0] * axis[a][0] + d[1] * axis[a][1] + d[2] * axis[a][2];
      if (n == 0 || s < box[a]) box[a] = s;
      if (n == 0 || s > box[a + 3]) box[a + 3] = s;
    }
  }
  for (int a = 0; a < 3; ++a) {
    box[a] -= tol;
    box[a + 3] += tol;
  }
  if (snap) Bdgsnp("box", "E", box, 6, 3);
  return 0;
}

int yksbM20(const YSrf* srf_p, const double* tol, double* box) {
  BDG_TRACE(64387, "yksbM20");
  const bool snap = bdg_trc.snapping();
  int count = 0;
  const int st = WalkLoops(srf_p, tol, box, nullptr, &count);
  if (st != 0) BdgErrSts(st);
  if (snap) {
    Bdgsnp("box", "E", box, 6, 3);
    BdgSnpVal("status", "d", st);
  }
  return st;
}

int yksbM21(const YSrf* srf_p, const double* tol, double* box, int* k_num, double** k_box) {
  BDG_TRACE(64396, "yksbM21");
  const bool snap = bdg_trc.snapping();
  *k_num = 0;
  *k_box = nullptr;
  std::int64_t total = 0;
  const YCbnd* loop = srf_p->cbnd_p;
  for (int l = 0; l < srf_p->n_bnd && loop != nullptr; ++l, loop = loop->next_p)
    total += loop->n_sgm;
  // A list of no entries cannot be made: a surface without boundary
  // segments has no boundary box.
  const std::int64_t bytes = total * 6 * static_cast<std::int64_t>(sizeof(double));
  auto* list = (total <= 0 || bytes > 0x7fffffff)
                   ? nullptr
                   : static_cast<double*>(WmAllcWk(WmSizAry(bytes, 1)));
  if (list == nullptr) return BdgFail(snap, "k_box alloc error", -10);
  int count = 0;
  const int st = WalkLoops(srf_p, tol, box, list, &count);
  if (st != 0) {
    WmFreeWk(list);
    BdgErrSts(st);
    return st;
  }
  *k_num = count;
  *k_box = list;
  if (snap) {
    Bdgsnp("box", "E", box, 6, 3);
    BdgSnpVal("k_num", "d", count);
  }
  return 0;
}

int yksbM10(const YSrf* srf_p, const double* tol, double* box) {
  BDG_TRACE(64386, "yksbM10");
  const bool snap = bdg_trc.snapping();
  if (srf_p->box_effect == YEFFECT) {
    for (int i = 0; i < 6; ++i) box[i] = srf_p->box[i];
    return 0;
  }
  const YSrf* cur = srf_p;
  YSrf* reduced = nullptr;
  double* area = nullptr;
  double* k_box = nullptr;
  double* pbox = nullptr;
  double *brku = nullptr, *brkv = nullptr, *cp = nullptr;
  auto finish = [&](const char* msg, int st) {
    if (brku != nullptr) WmFreeWk(brku);
    if (brkv != nullptr) WmFreeWk(brkv);
    if (cp != nullptr) WmFreeWk(cp);
    if (pbox != nullptr) WmFreeWk(pbox);
    if (k_box != nullptr) WmFreeWk(k_box);
    if (area != nullptr) WmFreeWk(area);
    if (reduced != nullptr) WmFreeSfC(reduced);
    if (st != 0) return BdgFail(snap, msg, st);
    if (snap) Bdgsnp("box", "E", box, 6, 3);
    return 0;
  };

  if (srf_p->mtype == YFSRF) {
    const int st = ymfsM00(srf_p, tol, &reduced);
    if (st < 0) return finish("error in yksbM21", -9);
    if (st == 0) {
      cur = reduced;
    } else if (st == 1) {
      area = static_cast<double*>(WmAllcWk(WmSizAry(4, sizeof(double))));
      if (area == nullptr) return finish("area alloc error", -10);
      const YParea* pa = reduced->parea_p;
      area[0] = pa->su;
      area[1] = pa->eu;
      area[2] = pa->sv;
      area[3] = pa->ev;
      WmFreeSfC(reduced);
      reduced = nullptr;
    }
  }
  EmptyBox(box);
  double all_cbox[6];
  int k_num = 0;
  if (yksbM21(cur, tol, all_cbox, &k_num, &k_box) != 0) return finish("error in yksbM21", -9);
  for (int i = 0; i < 3; ++i) {
    all_cbox[i] -= 1.0e-8;
    all_cbox[i + 3] += 1.0e-8;
  }
  if (snap) Bdgsnp("all_cbox", "E", all_cbox, 6, 3);

  // A revolved line segment is boxed by its boundary.
  const YBsrf* b = cur->bsrf_p;
  if (cur->mtype == YREVOLUTION && b->styp == YBREVOLUTION &&
      static_cast<const YRvlAtr*>(b->attribute_u)->crv_p->ltyp == YLSEG) {
    for (int i = 0; i < 6; ++i) box[i] = all_cbox[i];
    return finish(nullptr, 0);
  }

  int mu = 0, mv = 0, nup = 0, nvp = 0, nsgmu = 0, nsgmv = 0;
  YParea copied;
  const YParea* use = nullptr;
  if (area != nullptr) {
    copied = {area[0], area[1], area[2], area[3]};
    use = &copied;
  } else {
    use = cur->parea_p;
  }
  const int pst = ykpt01(b, use != nullptr ? 1 : 0, use, 0, &mu, &mv, &nup, &nvp, &nsgmu,
                         &nsgmv, &brku, &brkv, &cp);
  if (pst < 0 || pst == 1 || cp == nullptr) return finish("error in ykpt01", -9);
  if (snap) {
    BdgSnpVal("mu", "d", mu);
    BdgSnpVal("mv", "d", mv);
    BdgSnpVal("nsgmu", "d", nsgmu);
    BdgSnpVal("nsgmv", "d", nsgmv);
  }

  const std::int64_t npat = static_cast<std::int64_t>(nsgmu) * nsgmv;
  const std::int64_t bytes = npat * 6 * static_cast<std::int64_t>(sizeof(double));
  pbox = (npat <= 0 || bytes > 0x7fffffff)
             ? nullptr
             : static_cast<double*>(WmAllcWk(WmSizAry(bytes, 1)));
  if (pbox == nullptr) return finish("top_pbox_p alloc error", -10);
  int iu_min = nsgmu + 1, iu_max = 0, iv_min = nsgmv + 1, iv_max = 0;
  for (int iv = 1; iv <= nsgmv; ++iv) {
    for (int iu = 1; iu <= nsgmu; ++iu) {
      double* pb = pbox + 6L * ((iv - 1) * nsgmu + (iu - 1));
      EmptyBox(pb);
      for (int j = (iv - 1) * mv; j <= iv * mv; ++j) {
        for (int i = (iu - 1) * mu; i <= iu * mu; ++i) {
          const double* p = cp + 3 * (static_cast<std::int64_t>(j) * nup + i);
          for (int c = 0; c < 3; ++c) {
            if (p[c] < pb[c]) pb[c] = p[c];
            if (p[c] > pb[c + 3]) pb[c + 3] = p[c];
          }
        }
      }
      for (int c = 0; c < 3; ++c) {
        pb[c] -= tol[0];
        pb[c + 3] += tol[0];
      }
      if (zqBoxOverlap(pb, all_cbox, 0, 0, 0) == 1) {
        if (iu < iu_min) iu_min = iu;
        if (iu > iu_max) iu_max = iu;
        if (iv < iv_min) iv_min = iv;
        if (iv > iv_max) iv_max = iv;
      }
    }
  }
  if (snap) {
    BdgSnpVal("** 有効パッチ領域 iu_min **", "d", iu_min);
    BdgSnpVal("** 有効パッチ領域 iu_max **", "d", iu_max);
    BdgSnpVal("** 有効パッチ領域 iv_min **", "d", iv_min);
    BdgSnpVal("** 有効パッチ領域 iv_max **", "d", iv_max);
    BdgSnpVal("** パッチボックス数 pbox_no **", "d", static_cast<int>(npat));
  }
  // Every patch inside the window counts, also one that misses the boundary.
  for (int iv = iv_min; iv <= iv_max; ++iv)
    for (int iu = iu_min; iu <= iu_max; ++iu)
      UnionBox(box, pbox + 6L * ((iv - 1) * nsgmu + (iu - 1)));
  UnionBox(box, all_cbox);
  return finish(nullptr, 0);
}

int yksbM00(const YSrf* srf_p, const double* tol, double* box) {
  BDG_TRACE(62551, "yksbM00");
  const bool snap = bdg_trc.snapping();
  if (srf_p->box_effect == YEFFECT) {
    for (int i = 0; i < 6; ++i) box[i] = srf_p->box[i];
    return 0;
  }
  const YBsrf* b = srf_p->bsrf_p;
  bool control = false;
  if (b->styp == YBFSRF) {
    const YSrfExp* x = b->srf_exp_p;
    control = x->ratu == YRAT || x->ratv == YRAT || x->unimltu != x->mu || x->unimltv != x->mv;
  } else if (const YCrv* prof = ProfileOf(b); prof != nullptr) {
    const YBcrv* pb = prof->bcrv_p;
    if (pb->ctyp == YBFCRV && pb->crv_exp_p != nullptr) {
      const YCrvExp* x = pb->crv_exp_p;
      control = x->rat == YRAT || x->unimlt != x->m;
    }
  }

  if (control) {
    int mu = 0, mv = 0, nup = 0, nvp = 0, nsgmu = 0, nsgmv = 0;
    double *brku = nullptr, *brkv = nullptr, *cp = nullptr;
    int st = ykpt01(b, 1, srf_p->parea_p, 0, &mu, &mv, &nup, &nvp, &nsgmu, &nsgmv, &brku,
                    &brkv, &cp);
    if (st < 0 || cp == nullptr || nup * nvp < 1) {
      st = -30;
    } else {
      st = zqBoxMargin(nup * nvp, cp, tol[0], box) != 0 ? -30 : 0;
    }
    int fst = 0;
    if (brku != nullptr && WmFreeWk(brku) != 0) fst = -10;
    if (brkv != nullptr && WmFreeWk(brkv) != 0) fst = -10;
    if (cp != nullptr && WmFreeWk(cp) != 0) fst = -10;
    if (st == 0) st = fst;
    if (st != 0) return BdgFail(snap, nullptr, st);
    if (snap) Bdgsnp("box", "E", box, 6, 3);
    return 0;
  }

  int pth[4], dev_pth[2], pnt_n[2];
  int st = ywcalptH0(srf_p, 25.0, 3, 1, pth, dev_pth, pnt_n);
  if (st != 0) return BdgFail(snap, "ywcalptH0  error", st);
  const std::int64_t npnt = static_cast<std::int64_t>(pnt_n[0]) * pnt_n[1];
  const std::int64_t bytes = npnt * 3 * static_cast<std::int64_t>(sizeof(double));
  auto* pnt = bytes > 0x7fffffff
                  ? nullptr
                  : static_cast<double*>(WmAllcAr(WmSizAry(bytes, 1)));
  if (pnt == nullptr) return BdgFail(snap, "WmAllcAr-1  error", -10);
  auto* brk_u = static_cast<double*>(
      WmAllcAr(WmSizAry(pth[1] - pth[0] + 2, sizeof(double))));
  if (brk_u == nullptr) {
    WmFreeAr(pnt);
    return BdgFail(snap, "WmAllcAr-2  error", -10);
  }
  auto* brk_v = static_cast<double*>(
      WmAllcAr(WmSizAry(pth[3] - pth[2] + 2, sizeof(double))));
  if (brk_v == nullptr) {
    WmFreeAr(pnt);
    WmFreeAr(brk_u);
    return BdgFail(snap, "WmAllcAr-3  error", -10);
  }
  const char* msg = nullptr;
  st = ywclpptG0(srf_p, pth, dev_pth, tol, pnt, brk_u, brk_v);
  if (st != 0) {
    msg = "ywclpptG0  error";
    if (st >= -9) st = -9;
  } else {
    static const double kO[3] = {0.0, 0.0, 0.0};
    static const double kX[3] = {1.0, 0.0, 0.0};
    static const double kY[3] = {0.0, 1.0, 0.0};
    static const double kZ[3] = {0.0, 0.0, 1.0};
    if (zwprcbxG0(static_cast<int>(npnt), pnt, kO, kX, kY, kZ, tol[0], 0, 0, 0, box) != 0) {
      msg = "zwprcbxG0  error";
      st = -9;
    }
  }
  WmFreeAr(pnt);
  WmFreeAr(brk_u);
  WmFreeAr(brk_v);
  if (st != 0) return BdgFail(snap, msg, st);
  if (snap) Bdgsnp("box", "E", box, 6, 3);
  return 0;
}

int yksb00(const YSrf* srf_p, const double* tol, double* box) {
  BDG_TRACE(64384, "yksb00");
  const bool snap = bdg_trc.snapping();
  if (snap) Bdgsnp("tol", "E", tol, 2, 2);
  int st = 0;
  switch (srf_p->mtype) {
    case YPLANE:
    case YTABCYL:
    case YCYLINDER:
    case YCONE:
      st = yksbM20(srf_p, tol, box);
      break;
    case YINFPLANE:
      st = 1;
      break;
    default:
      if (srf_p->pareaf != YNCONS) {
        st = yksbM00(srf_p, tol, box);
      } else {
        st = yksbM10(srf_p, tol, box);
        // A sphere's box never reaches beyond its cube.
        if (st == 0 && srf_p->mtype == YSPHERE && srf_p->bsrf_p->styp == YBSPHERE) {
          const auto* sph = static_cast<const YSphAtr*>(srf_p->bsrf_p->attribute_u);
          for (int i = 0; i < 3; ++i) {
            const double lo = sph->center[i] - sph->radius - tol[0];
            const double hi = sph->center[i] + sph->radius + tol[0];
            if (box[i] < lo) box[i] = lo;
            if (box[i + 3] > hi) box[i + 3] = hi;
          }
        }
      }
      break;
  }
  if (st != 0) BdgErrSts(st);
  if (snap) {
    if (st == 0) Bdgsnp("box", "E", box, 6, 3);
    BdgSnpVal("status", "d", st);
  }
  return st;
}
