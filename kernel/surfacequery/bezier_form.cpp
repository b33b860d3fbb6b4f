// The Bezier form of a free surface whose net is not Bezier-segmented,
// made once and kept with the record: for a non-rational net the surface
// queries take the roads of Bezier nets (the patch walk, the control-net
// search) whatever the knot form of the record; for a rational net the
// area-division search takes the boxes of its areas from the Cartesian
// points of the form instead of converting the whole net per area.
//
// The form lives in one chunk of the C heap hung on the record's
// bez_form_p: the record's block, its stored form and the memory manager's
// accounting stay as they are.  The chunk also holds a copy of the net it
// was made from; a record whose net, knots or counts changed since gets a
// new form.  WmFreeSfC releases the chunk with the surface.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "kernel/base/wm.h"
#include "kernel/base/work_set.h"
#include "kernel/spline/yspline.h"
#include "kernel/surfacequery/nearsurf_internal.h"
#include "kernel/surfacequery/ynearsurf.h"

namespace {

// Header of the chunk; the arrays follow it.
struct BezForm {
  YBsrf bsrf;
  YSrfExp exp;
  YSrfBsplAry ary;
  // What the form was made from.
  std::int32_t key[13];
  const YPoleInf* pole;
  double* src;  // the copied source arrays (knots, breaks, net, multiplicities)
  bool road;    // non-rational: bsrf is the road surface; else only the net
};

// Doubles per control point of e.
int Width(const YSrfExp* e) { return e->ratu == YRAT || e->ratv == YRAT ? 4 : 3; }

// The counts and forms that decide the layout of a net.
void KeyOf(const YSrfExp* e, std::int32_t* key) {
  const std::int32_t k[13] = {e->mu,    e->mv,    e->nup,   e->nvp,     e->nsgmu,
                              e->nsgmv, e->ratu,  e->ratv,  e->formu,   e->formv,
                              e->homo,  e->unimltu, e->unimltv};
  std::memcpy(key, k, sizeof(k));
}

// Doubles and ints of the source arrays, in the order the chunk keeps them.
void SrcCounts(const YSrfExp* e, std::int64_t* nd, std::int64_t* ni) {
  *nd = static_cast<std::int64_t>(e->mu + e->nup + 1) + (e->mv + e->nvp + 1) + (e->nsgmu + 1) +
        (e->nsgmv + 1) + static_cast<std::int64_t>(Width(e)) * e->nup * e->nvp;
  *ni = (e->unimltu == 0 ? e->nsgmu + 1 : 0) + (e->unimltv == 0 ? e->nsgmv + 1 : 0);
}

// Copies (write) or compares (!write) the source arrays against the chunk's.
bool SrcSame(const YSrfExp* e, double* dst, bool write) {
  const YSrfBsplAry* a = e->srf_bspl_ary_p;
  struct Part {
    const void* p;
    std::size_t bytes;
  };
  const Part parts[7] = {
      {a->knotu_p, sizeof(double) * static_cast<std::size_t>(e->mu + e->nup + 1)},
      {a->knotv_p, sizeof(double) * static_cast<std::size_t>(e->mv + e->nvp + 1)},
      {a->brku_p, sizeof(double) * static_cast<std::size_t>(e->nsgmu + 1)},
      {a->brkv_p, sizeof(double) * static_cast<std::size_t>(e->nsgmv + 1)},
      {a->bspl_cp_p, sizeof(double) * Width(e) * static_cast<std::size_t>(e->nup) * e->nvp},
      {e->unimltu == 0 ? a->mltu_p : nullptr,
       e->unimltu == 0 ? sizeof(std::int32_t) * static_cast<std::size_t>(e->nsgmu + 1) : 0},
      {e->unimltv == 0 ? a->mltv_p : nullptr,
       e->unimltv == 0 ? sizeof(std::int32_t) * static_cast<std::size_t>(e->nsgmv + 1) : 0}};
  char* at = reinterpret_cast<char*>(dst);
  for (const Part& q : parts) {
    if (q.bytes == 0) continue;
    if (write) {
      std::memcpy(at, q.p, q.bytes);
    } else if (std::memcmp(at, q.p, q.bytes) != 0) {
      return false;
    }
    at += q.bytes;
  }
  return true;
}

bool Current(const BezForm* f, const YSrfExp* e) {
  std::int32_t key[13];
  KeyOf(e, key);
  return std::memcmp(key, f->key, sizeof(key)) == 0 && f->pole == e->pole_inf_p &&
         SrcSame(e, f->src, false);
}

// A new chunk with the Bezier form of e; null when it cannot be made.
BezForm* Make(const YBsrf* bsrf) {
  const YSrfExp* e = bsrf->srf_exp_p;
  const YSrfBsplAry* a = e->srf_bspl_ary_p;
  const int nu = e->nsgmu * e->mu + 1, nv = e->nsgmv * e->mv + 1;
  const std::int64_t nold = static_cast<std::int64_t>(e->nup) * e->nvp;
  const std::int64_t nnew = static_cast<std::int64_t>(nu) * nv;
  const std::int64_t big = nold > nnew ? nold : nnew;
  const int hd = Width(e);
  const bool rat = hd == 4;
  if (hd * big * static_cast<std::int64_t>(sizeof(double)) > (1LL << 30)) return nullptr;
  std::int64_t nd = 0, ni = 0;
  SrcCounts(e, &nd, &ni);
  const std::int64_t src_bytes = 8 * nd + 4 * ni;
  const std::int64_t src_slots = (src_bytes + 7) / 8;
  const std::int64_t form_doubles = (e->nsgmu + 1) + (e->nsgmv + 1) + (nu + e->mu + 1) +
                                    (nv + e->mv + 1) + 3 * nnew;
  const std::size_t bytes =
      sizeof(BezForm) + sizeof(double) * static_cast<std::size_t>(src_slots + form_doubles);
  auto* f = static_cast<BezForm*>(std::malloc(bytes));
  if (f == nullptr) return nullptr;
  f->src = reinterpret_cast<double*>(f + 1);
  double* brku = f->src + src_slots;
  double* brkv = brku + e->nsgmu + 1;
  double* knotu = brkv + e->nsgmv + 1;
  double* knotv = knotu + nu + e->mu + 1;
  double* cp = knotv + nv + e->mv + 1;
  std::memcpy(brku, a->brku_p, sizeof(double) * static_cast<std::size_t>(e->nsgmu + 1));
  std::memcpy(brkv, a->brkv_p, sizeof(double) * static_cast<std::size_t>(e->nsgmv + 1));
  // Knot insertion up to full multiplicity at every inner break.
  WorkSet set;
  double* wk[5] = {set.Take<double>(hd * big), set.Take<double>(hd * big),
                   set.Take<double>(2 * (e->nsgmu + e->nsgmv + 2)),
                   set.Take<double>(e->nsgmu + e->nsgmv + 2),
                   rat ? set.Take<double>(hd * big) : nullptr};
  bool ok = wk[0] != nullptr && wk[1] != nullptr && wk[2] != nullptr && wk[3] != nullptr &&
            (!rat || wk[4] != nullptr);
  if (ok && rat && e->homo == YNO) {
    ok = zsRatMulW(0, 4, static_cast<int>(nold), a->bspl_cp_p, wk[0]) == 0;
  } else if (ok) {
    std::memcpy(wk[0], a->bspl_cp_p, sizeof(double) * hd * static_cast<std::size_t>(nold));
  }
  if (ok) {
    int gu = 0, gv = 0, nprmu = 0, nprmv = 0;
    auto* times = reinterpret_cast<std::int32_t*>(wk[3]);
    const int st = zbbs16(hd, e->mu, e->mv, e->nup, e->nvp, e->nsgmu, e->nsgmv, e->formu,
                          e->formv, e->unimltu, e->unimltv, wk[0], a->brku_p, a->brkv_p,
                          a->knotu_p, a->knotv_p, a->mltu_p, a->mltv_p, nu, nv, e->nsgmu,
                          e->nsgmv, e->mu, e->mv, brku, brkv, nullptr, nullptr, &gu, &gv,
                          rat ? wk[4] : cp, knotu, knotv, &nprmu, &nprmv, wk[2],
                          wk[2] + e->nsgmu + 1, times, times + e->nsgmu + 1, wk[1]);
    ok = st == 0 && gu == nu && gv == nv;
  }
  // A rational form keeps the Cartesian points of its homogeneous net.
  if (ok && rat) {
    ok = zsRatDivW(4, static_cast<int>(nnew), wk[4], wk[4]) == 0;
    for (std::int64_t i = 0; ok && i < nnew; ++i) {
      for (int k = 0; k < 3; ++k) cp[3 * i + k] = wk[4][4 * i + k];
    }
  }
  set.Release();
  if (!ok) {
    std::free(f);
    return nullptr;
  }
  KeyOf(e, f->key);
  f->pole = e->pole_inf_p;
  SrcSame(e, f->src, true);
  f->ary = {brku, brkv, knotu, knotv, cp, nullptr, nullptr};
  f->exp = *e;
  f->exp.nup = nu;
  f->exp.nvp = nv;
  f->exp.unimltu = e->mu;
  f->exp.unimltv = e->mv;
  f->exp.cur_segu = f->exp.cur_segv = f->exp.cur_knotu = f->exp.cur_knotv = 0;
  f->exp.ratu = f->exp.ratv = YNRAT;
  f->exp.homo = YNO;
  f->exp.srf_bspl_ary_p = &f->ary;
  f->exp.bez_form_p = nullptr;
  f->road = !rat;
  f->bsrf = {YBFSRF, nullptr, bsrf->prm_form, &f->exp};
  return f;
}

// The kept form of bsrf, made or renewed when needed; null when bsrf is not
// a free surface with a full net that is not Bezier-segmented, or when the
// form cannot be made.
const BezForm* Kept(const YBsrf* bsrf) {
  if (bsrf == nullptr || bsrf->styp != YBFSRF || bsrf->srf_exp_p == nullptr) return nullptr;
  YSrfExp* e = bsrf->srf_exp_p;
  const YSrfBsplAry* a = e->srf_bspl_ary_p;
  if ((e->unimltu == e->mu && e->unimltv == e->mv) || a == nullptr || a->bspl_cp_p == nullptr ||
      a->brku_p == nullptr || a->brkv_p == nullptr || a->knotu_p == nullptr ||
      a->knotv_p == nullptr || (e->unimltu == 0 && a->mltu_p == nullptr) ||
      (e->unimltv == 0 && a->mltv_p == nullptr) || e->mu < 1 || e->mv < 1 || e->nsgmu < 1 ||
      e->nsgmv < 1) {
    return nullptr;
  }
  auto* f = static_cast<BezForm*>(e->bez_form_p);
  if (f != nullptr && Current(f, e)) return f;
  std::free(f);
  e->bez_form_p = nullptr;
  f = Make(bsrf);
  e->bez_form_p = f;
  return f;
}

}  // namespace

const YBsrf* YnpsBezierForm(const YBsrf* bsrf) {
  if (bsrf == nullptr || bsrf->styp != YBFSRF || bsrf->srf_exp_p == nullptr ||
      bsrf->srf_exp_p->ratu != YNRAT || bsrf->srf_exp_p->ratv != YNRAT) {
    return bsrf;
  }
  const BezForm* f = Kept(bsrf);
  return f != nullptr && f->road ? &f->bsrf : bsrf;
}

const YSrfExp* YnpsBezierNet(const YBsrf* bsrf) {
  const BezForm* f = Kept(bsrf);
  return f != nullptr ? &f->exp : nullptr;
}

void YnpsDropBezierForm(YSrfExp* e) {
  if (e == nullptr) return;
  std::free(e->bez_form_p);
  e->bez_form_p = nullptr;
}
