// Polylines of the boundary model: the base polyline from the edge, the
// offset polylines from the source meshes, reversal, thinning and the
// sharing of parameter stations between two polylines.
#include <cmath>
#include <cstring>

#include "base/bdg.h"
#include "base/bm.h"
#include "kernel/base/zgeom.h"
#include "model/bdmdl_internal.h"
#include "model/mesh_surface_internal.h"
#include "model/nsglb.h"

namespace {

using bdmdl::Take;

constexpr double kTiny = 1.0e-14;

// Marks (1) the points of ply that the base polyline drops: a point closer
// than 0.0001 to the last kept one, or that kept one when the close point
// is the last point. The number of kept points.
int DropMarks(const PlyLin* ply, std::int32_t* mrk) {
  const std::int32_t n = ply->npnt;
  std::int32_t ref = 0;
  for (std::int32_t i = 1; i < n; ++i) {
    if (zqDist3(ply->plinP[i].pntA, ply->plinP[ref].pntA) < 0.0001) {
      if (i == n - 1) {
        mrk[ref] = 1;
        ref = i;
      } else {
        mrk[i] = 1;
      }
    } else {
      ref = i;
    }
  }
  int kept = 0;
  for (std::int32_t i = 0; i < n; ++i) kept += mrk[i] == 0 ? 1 : 0;
  return kept;
}

// A line record with npnt points in one arena array, linked in order.
NSglbfBdPlyLin* NewLine(NSglbfBdMemLst* lst, int npnt, NSglbfBdPnt** ptsP) {
  auto* line = Take<NSglbfBdPlyLin>(lst, 1);
  auto* pts = line == nullptr ? nullptr : Take<NSglbfBdPnt>(lst, npnt);
  if (pts == nullptr) return nullptr;
  std::memset(line, 0, sizeof(*line));
  std::memset(pts, 0, sizeof(NSglbfBdPnt) * static_cast<std::size_t>(npnt));
  for (int i = 0; i < npnt; ++i) {
    pts[i].prev = i > 0 ? &pts[i - 1] : nullptr;
    pts[i].next = i + 1 < npnt ? &pts[i + 1] : nullptr;
  }
  line->npnt = npnt;
  line->first = &pts[0];
  line->last = &pts[npnt - 1];
  *ptsP = pts;
  return line;
}

// Takes p out of its line.
void Unlink(NSglbfBdPlyLin* line, NSglbfBdPnt* p) {
  if (p->prev != nullptr) p->prev->next = p->next; else line->first = p->next;
  if (p->next != nullptr) p->next->prev = p->prev; else line->last = p->prev;
  --line->npnt;
}

// Position at parameter prm between a and b.
void Interp(const NSglbfBdPnt* a, const NSglbfBdPnt* b, double prm, double* out) {
  const double d = b->prm - a->prm;
  const double t = d < kTiny ? 0.5 : (prm - a->prm) / d;
  for (int k = 0; k < 3; ++k) out[k] = a->pntA[k] + t * (b->pntA[k] - a->pntA[k]);
}

// A new point (kind c) of the polyline, linked by addflg. -3 not made; -4
// not linked.
int Insert(NSglbfBdMemLst* lst, NSglbfBdPlyLin* line, int addflg, NSglbfBdPnt* bef,
           NSglbfBdPnt* aft, int c, int addpos, double prm, const double* pos,
           NSglbfBdPnt** outP) {
  static const double kZero[3] = {0.0, 0.0, 0.0};
  void* p = nullptr;
  if (NSglbBdPntCre(lst, 1, c, addpos, prm, pos, kZero, &p) != 0) return -3;
  if (NSglbBdPntAdd(1, line, addflg, bef, aft, p) != 0) return -4;
  *outP = static_cast<NSglbfBdPnt*>(p);
  return 0;
}

// The end rule of a copied range: a section mark 4 at the first point opens
// (1) and 2 closes nothing (0); at the last point 4 closes (2), 1 opens
// nothing (0).
std::uint8_t FirstMark(std::uint8_t m) { return m == 4 ? 1 : (m == 2 ? 0 : m); }
std::uint8_t LastMark(std::uint8_t m) { return m == 4 ? 2 : (m == 1 ? 0 : m); }

// Whether the line stands vertical: every segment of some length runs along
// z within tol2 (by its unit direction); a line without such a segment
// does not count.
bool Vertical(const NSglbfBdPlyLin* line, double tol2) {
  int segs = 0;
  for (const NSglbfBdPnt* p = line->first; p != nullptr && p->next != nullptr; p = p->next) {
    double d[3];
    zqvt01(3, p->next->pntA, p->pntA, d);
    const double l = zqLen3(d);
    if (l < kTiny) continue;
    ++segs;
    if (!(std::fabs(1.0 - std::fabs(d[2] / l)) < tol2)) return false;
  }
  return segs > 0;
}

}  // namespace

int bdmdl::PairsWithEdge(const PlyLin* ply, const NSglbfBdPlyLin* line, int lrflg, double tol) {
  if (ply == nullptr || ply->npnt < 1 || ply->plinP == nullptr || line == nullptr) return 0;
  auto* mrk = static_cast<std::int32_t*>(BmCAllocAry(78413, ply->npnt, sizeof(std::int32_t)));
  if (mrk == nullptr) return -1;
  const int kept = DropMarks(ply, mrk);
  // mrk[k] becomes the ply index of the k-th kept point.
  for (std::int32_t i = 0, k = 0; i < ply->npnt; ++i) {
    if (mrk[i] == 0) mrk[k++] = i;
  }
  int paired = 1;
  for (const NSglbfBdPnt* p = line->first; p != nullptr && paired != 0; p = p->next) {
    if (p->cretyp != 1) continue;
    const double k = std::floor(p->prm + 0.5);
    if (k < 0.0 || k >= kept) {
      paired = 0;
      break;
    }
    const PLinData& q = ply->plinP[mrk[static_cast<int>(k)]];
    double n[3];
    bdmdl::Copy(lrflg == 1 ? q.lsnrmA : q.rsnrmA, n);
    if (!bdmdl::Unit(n, 0.5)) continue;  // no normal to measure across
    double d[3];
    zqvt01(3, p->pntA, q.pntA, d);
    bdmdl::AddS(d, -zqDot3(d, n), n, d);
    if (zqLen3(d) > tol) paired = 0;
  }
  if (BmFreeArea(mrk) != 0) return -1;
  return paired;
}

int NSglbBdPlyChg(NSglbfBdMemLst* lst, const PlyLin* ply, NSglbfBdPlyLin** outP) {
  BDG_TRACE(78415, "NSglbBdPlyChg");
  *outP = nullptr;
  if (ply == nullptr || ply->npnt < 1 || ply->plinP == nullptr) return BdgFail(-2);
  auto* mrk =
      static_cast<std::int32_t*>(BmCAllocAry(bdg_trc.id(), ply->npnt, sizeof(std::int32_t)));
  if (mrk == nullptr) return BdgFail(-1);
  const int kept = DropMarks(ply, mrk);
  int st = 0;
  NSglbfBdPnt* pts = nullptr;
  NSglbfBdPlyLin* line = nullptr;
  if (kept < 2) {
    st = -2;
  } else if ((line = NewLine(lst, kept, &pts)) == nullptr) {
    st = -1;
  } else {
    int k = 0;
    for (std::int32_t i = 0; i < ply->npnt; ++i) {
      if (mrk[i] != 0) continue;
      pts[k].cretyp = 1;
      pts[k].outflg = ply->plinP[i].secflg;
      pts[k].prm = k;
      bdmdl::Copy(ply->plinP[i].pntA, pts[k].pntA);
      ++k;
    }
    *outP = line;
    if (bdg_trc.snapping()) NSglbBdPlyPrt("##### plylinSP_OUT [NSglbBdPlyChg] #####", 1, line);
  }
  if (BmFreeArea(mrk) != 0 && st == 0) st = -1;
  if (st != 0) *outP = nullptr;
  return st == 0 ? 0 : BdgFail(st);
}

int NSglbBdPlySmp(NSglbfBdMemLst* lst, const PlyLin* ply, const NMdlDat* mdl, int lrflg,
                  int ofsdir, double ofsval, int dirflg, const double* tol,
                  NSglbfBdPlyLin** outP) {
  BDG_TRACE(78404, "NSglbBdPlySmp");
  *outP = nullptr;
  if (ofsdir < 1 || ofsdir > 3 || lrflg < 1 || lrflg > 2 || dirflg < 0 || dirflg > 1)
    return BdgFail(-2);
  const bool snap = bdg_trc.snapping();
  const double D = ofsdir == 1 ? ofsval : (ofsdir == 2 ? -ofsval : 0.0);
  // The model's boundary line of this edge.
  const NBlnDat* bln = nullptr;
  const NBptDat* bpt = mdl == nullptr ? nullptr : NMdlBptA(mdl);
  if (bpt != nullptr && NMdlBlnA(mdl) != nullptr) {
    for (std::int32_t i = 0; i < mdl->blnnum; ++i) {
      const NBlnDat& b = NMdlBlnA(mdl)[i];
      if (b.bndid == ply->bndid) {
        bln = &b;
        break;
      }
    }
  }
  const std::int32_t s = bln == nullptr ? 0 : bln->sno;
  const std::int32_t e = bln == nullptr ? 0 : bln->eno;
  const bool useMdl = bln != nullptr && s >= 1 && e <= mdl->bptnum && e - s + 1 > 1 &&
                      zqDist3(bpt[s - 1].xyz, bpt[e - 1].xyz) >= 0.01;
  if (!useMdl) {
    // Fallback: the edge's own points moved along the face normals.
    NSglbfBdPlyLin* line = nullptr;
    if (NSglbBdPlyChg(lst, ply, &line) != 0) return BdgFail(-4);
    if (ofsdir != 3) {
      auto* mrk =
          static_cast<std::int32_t*>(BmCAllocAry(bdg_trc.id(), ply->npnt, sizeof(std::int32_t)));
      if (mrk == nullptr) return BdgFail(-1);
      DropMarks(ply, mrk);
      NSglbfBdPnt* p = line->first;
      for (std::int32_t i = 0; i < ply->npnt && p != nullptr; ++i) {
        if (mrk[i] != 0) continue;
        const double* n = lrflg == 1 ? ply->plinP[i].lsnrmA : ply->plinP[i].rsnrmA;
        bdmdl::AddS(ply->plinP[i].pntA, D, n, p->pntA);
        p = p->next;
      }
      if (BmFreeArea(mrk) != 0) return BdgFail(-1);
    }
    *outP = line;
    if (snap) NSglbBdPlyPrt("##### plylinSP_OUT [NSglbBdPlySmp] #####", 1, line);
    return 10;
  }
  // The range of boundary points (numbers from 1) and the copy's extent.
  const bool orgEnds = bpt[s - 1].orgflg != 0 && bpt[e - 1].orgflg != 0;
  std::int32_t rs = s, re = e, lead = 0, trail = 0;
  if (orgEnds) {
    const std::int32_t v0 = bpt[s - 1].vtxid;
    const std::int32_t v1 = bpt[e - 1].vtxid;
    if (v0 != 0 && bpt[s].vtxid == v0) {
      for (std::int32_t j = s; j < e && bpt[j].vtxid == bpt[j - 1].vtxid; ++j) ++lead;
    } else if (v1 != 0 && bpt[e - 2].vtxid == v1) {
      for (std::int32_t j = e - 1; j >= s && bpt[j - 1].vtxid == bpt[j].vtxid; --j) ++trail;
    }
    if (lead >= e - s || trail >= e - s) lead = trail = 0;  // keep two points at least
    rs = s + lead;
    re = e - trail;
  }
  const std::int32_t c0 = orgEnds ? rs : 1;
  const std::int32_t c1 = orgEnds ? re : mdl->bptnum;
  const std::int32_t ncp = c1 - c0 + 1;
  auto* cp = static_cast<NBptDat*>(BmAllocAry(bdg_trc.id(), ncp, sizeof(NBptDat)));
  if (cp == nullptr) return BdgFail(-1);
  for (std::int32_t i = 0; i < ncp; ++i) {
    cp[i] = bpt[c0 - 1 + i];
    bdmdl::AddS(bpt[c0 - 1 + i].xyz, D, bpt[c0 - 1 + i].nrm, cp[i].xyz);
  }
  if (lead > 0) {
    const double* pos = cp[0].xyz;
    double keep[3];
    bdmdl::Copy(pos, keep);
    cp[0] = bpt[s - 1];
    bdmdl::Copy(keep, cp[0].xyz);
  }
  if (trail > 0) {
    double keep[3];
    bdmdl::Copy(cp[ncp - 1].xyz, keep);
    cp[ncp - 1] = bpt[e - 1];
    bdmdl::Copy(keep, cp[ncp - 1].xyz);
  }
  cp[0].outflg = FirstMark(cp[0].outflg);
  cp[ncp - 1].outflg = LastMark(cp[ncp - 1].outflg);
  if (ofsdir != 3) {
    std::int32_t prev = 0;
    for (std::int32_t i = 0; i < ncp; ++i) {
      if (cp[i].orgflg == 0) continue;
      if (prev != 0 && NSglbEBptPrm(prev, i + 1, cp) != 0) {
        BmFreeArea(cp);
        return BdgFail(-3);
      }
      prev = i + 1;
    }
  }
  // The line's range within the copy.
  const std::int32_t l0 = rs - c0, l1 = re - c0;
  double basprm = std::floor(cp[l0].prm);
  for (std::int32_t i = l0; i <= l1; ++i) {
    if (cp[i].orgflg != 0) {
      basprm = cp[i].prm - (cp[i].bptno - 1);
      break;
    }
  }
  NSglbfBdPnt* pts = nullptr;
  NSglbfBdPlyLin* line = NewLine(lst, l1 - l0 + 1, &pts);
  if (line != nullptr) {
    for (std::int32_t i = l0; i <= l1; ++i) {
      NSglbfBdPnt& p = pts[i - l0];
      p.cretyp = cp[i].orgflg != 0 ? 1 : 2;
      p.prm = cp[i].prm - basprm;
      bdmdl::Copy(cp[i].xyz, p.pntA);
      p.outflg = cp[i].outflg;
    }
    if (!orgEnds) {
      line->first->outflg = FirstMark(line->first->outflg);
      line->last->outflg = LastMark(line->last->outflg);
    }
  }
  if (BmFreeArea(cp) != 0 || line == nullptr) return BdgFail(-1);
  const int res = Vertical(line, tol[0] * tol[0]) ? 1 : 0;
  if (dirflg == 1 && NSglbBdPlyRvr(lst, 1, line) != 0) return BdgFail(-5);
  *outP = line;
  if (snap) NSglbBdPlyPrt("##### plylinSP_OUT [NSglbBdPlySmp] #####", 1, line);
  return res;
}

int NSglbBdPlyRvr(NSglbfBdMemLst* lst, int kind, void* line) {
  BDG_TRACE(78410, "NSglbBdPlyRvr");
  if (kind == 2) {
    auto* l = static_cast<NSglbfBdItpLin*>(line);
    for (NSglbfBdItpPnt* p = l->first; p != nullptr;) {
      NSglbfBdItpPnt* next = p->next;
      p->next = p->prev;
      p->prev = next;
      p = next;
    }
    NSglbfBdItpPnt* f = l->first;
    l->first = l->last;
    l->last = f;
    return 0;
  }
  if (kind != 1) return BdgFail(-2);
  auto* l = static_cast<NSglbfBdPlyLin*>(line);
  if (l->npnt < 1) return 0;
  auto* pts = Take<NSglbfBdPnt>(lst, l->npnt);
  if (pts == nullptr) return BdgFail(-1);
  const double F = std::floor(l->first->prm);
  const double L = std::floor(l->last->prm);
  int k = 0;
  const NSglbfBdPnt* before = nullptr;
  for (const NSglbfBdPnt* o = l->last; o != nullptr && k < l->npnt; o = o->prev, ++k) {
    NSglbfBdPnt& p = pts[k];
    p.prev = k > 0 ? &pts[k - 1] : nullptr;
    p.next = nullptr;
    if (k > 0) pts[k - 1].next = &p;
    if (k == 0) {
      if (o->cretyp == 1) {
        p.cretyp = 1;
        p.prm = F;
      } else {
        p.cretyp = 2;
        p.prm = 1.0 - (o->prm - L) + F;
      }
    } else {
      const double d = (before->prm - o->prm) + pts[k - 1].prm;
      if (o->cretyp == 1) {
        const double w = std::floor(d);
        p.prm = d - w < 0.1 ? w : w + 1.0;
        p.cretyp = 1;
      } else {
        p.prm = d;
        p.cretyp = 2;
      }
    }
    p.addpos = o->addpos;
    p.angFlg = o->angFlg;
    p.outflg = o->outflg == 1 ? 2 : (o->outflg == 2 ? 1 : o->outflg);
    bdmdl::Copy(o->pntA, p.pntA);
    for (int a = 0; a < 3; ++a) p.vecA[a] = -o->vecA[a];
    before = o;
  }
  l->npnt = k;
  l->first = &pts[0];
  l->last = &pts[k - 1];
  return 0;
}

int NSglbBdPlyDel(NSglbfBdPlyLin* line, double distol, double prmtol) {
  BDG_TRACE(78416, "NSglbBdPlyDel");
  const bool snap = bdg_trc.snapping();
  if (snap) {
    BdgSnpVal("distol = ", "%e", distol);
    BdgSnpVal("prmtol = ", "%e", prmtol);
  }
  if (line->npnt < 2 || !(distol > 0.0) || !(prmtol > 0.0)) return BdgFail(-2);
  if (line->npnt == 2) return 0;
  NSglbfBdPnt* r = line->first;
  while (r != nullptr && r->next != nullptr) {
    NSglbfBdPnt* s = r->next;
    if (r->cretyp == 1 && s->cretyp == 1) {
      r = s;
      continue;
    }
    const double d = zqDist3(r->pntA, s->pntA);
    const double dp = std::fabs(s->prm - r->prm);
    if (d > distol && dp > prmtol) {
      r = s;
      continue;
    }
    if (snap) {
      BdgSnpLin("##### 間引き対象区間 #####");
      BdgSnpLinF("p1:%20.16f %20.16f %20.16f", r->pntA[0], r->pntA[1], r->pntA[2]);
      BdgSnpLinF("p2:%20.16f %20.16f %20.16f", s->pntA[0], s->pntA[1], s->pntA[2]);
      BdgSnpLinF("pntdist:%20.16f, prmdist:%20.16f", d, dp);
    }
    if (s->cretyp != 2) {
      Unlink(line, r);
      r = s;
    } else {
      Unlink(line, s);
    }
  }
  return 0;
}

int NSglbBdPlyCpy(NSglbfBdMemLst* lst, const NSglbfBdPlyLin* src, NSglbfBdPlyLin* dst) {
  BDG_TRACE(78417, "NSglbBdPlyCpy");
  if (dst->first == nullptr) return BdgFail(-4);
  const double f0 = dst->first->prm, l0 = dst->last->prm;
  NSglbfBdPnt* a = dst->first;
  for (const NSglbfBdPnt* p = src->first; p != nullptr; p = p->next) {
    const int c = p->cretyp == 1 ? 1 : 2;
    const double q = p->prm;
    const int out = (q < f0 || q > l0) ? 1 : 0;
    NSglbfBdPnt* made = nullptr;
    int st = 0;
    if (q < dst->first->prm) {
      if (dst->first->prm - q < kTiny) continue;
      st = Insert(lst, dst, 1, nullptr, nullptr, c, q < f0 ? 1 : 0, q, dst->first->pntA, &made);
    } else if (q > dst->last->prm) {
      if (q - dst->last->prm < kTiny) continue;
      st = Insert(lst, dst, 2, nullptr, nullptr, c, q > l0 ? 1 : 0, q, dst->last->pntA, &made);
    } else {
      if (a->prm > q) a = dst->first;
      while (a->next != nullptr && a->next->prm < q) a = a->next;
      NSglbfBdPnt* b = a->next;
      if (b == nullptr) continue;
      if ((a->cretyp == c && q - a->prm < kTiny) || (b->cretyp == c && b->prm - q < kTiny))
        continue;
      double pos[3];
      Interp(a, b, q, pos);
      st = Insert(lst, dst, 3, a, b, c, out, q, pos, &made);
      if (st == 0) a = made;
    }
    if (st != 0) return BdgFail(st);
  }
  if (bdg_trc.snapping()) NSglbBdPlyPrt("##### plylinSP_OUT [NSglbBdPlyCpy] #####", 1, dst);
  return 0;
}

namespace {

// One pass of the merge: the stations of src into dst against dst's range
// f0..l0 as it was before the passes. 0; -4 a point not made; -5 not linked.
int MergePass(NSglbfBdMemLst* lst, const NSglbfBdPlyLin* src, NSglbfBdPlyLin* dst, double f0,
              double l0) {
  NSglbfBdPnt* reached = nullptr;
  for (const NSglbfBdPnt* p = src->first; p != nullptr; p = p->next) {
    const double q = p->prm;
    const int c = p->cretyp == 1 ? 1 : 2;
    NSglbfBdPnt* made = nullptr;
    int st = 0;
    if (q < f0) {
      if (f0 - q < kTiny) continue;
      if (reached != nullptr && q >= reached->prm && reached->next != nullptr) {
        st = Insert(lst, dst, 3, reached, reached->next, c, 1, q, dst->first->pntA, &made);
      } else if (reached != nullptr && q >= reached->prm) {
        st = Insert(lst, dst, 2, nullptr, nullptr, c, 1, q, dst->first->pntA, &made);
      } else {
        st = Insert(lst, dst, 1, nullptr, nullptr, c, 1, q, dst->first->pntA, &made);
      }
    } else if (q > dst->last->prm) {
      if (std::fabs(q - l0) < kTiny) continue;
      st = Insert(lst, dst, 2, nullptr, nullptr, c, q > l0 ? 1 : 0, q, dst->last->pntA, &made);
    } else {
      if (c != 1) continue;
      NSglbfBdPnt* a = reached != nullptr && reached->prm <= q ? reached : dst->first;
      while (a->next != nullptr && a->next->prm < q) a = a->next;
      NSglbfBdPnt* b = a->next;
      if (b == nullptr) continue;
      if ((a->cretyp == 1 && q - a->prm < kTiny) || (b->cretyp == 1 && b->prm - q < kTiny)) {
        reached = a;
        continue;
      }
      double pos[3];
      Interp(a, b, q, pos);
      st = Insert(lst, dst, 3, a, b, 1, 0, q, pos, &made);
    }
    if (st == -3) return -4;
    if (st == -4) return -5;
    reached = made;
  }
  return 0;
}

NSglbfBdPnt* NextKey(NSglbfBdPnt* p, int* inner) {
  *inner = 0;
  for (p = p->next; p != nullptr && p->cretyp != 1; p = p->next) ++*inner;
  return p;
}

int KeyCount(const NSglbfBdPlyLin* l) {
  int n = 0;
  for (const NSglbfBdPnt* p = l->first; p != nullptr; p = p->next) n += p->cretyp == 1 ? 1 : 0;
  return n;
}

NSglbfBdPnt* FirstKey(const NSglbfBdPlyLin* l) {
  NSglbfBdPnt* p = l->first;
  while (p != nullptr && p->cretyp != 1) p = p->next;
  return p;
}

}  // namespace

int NSglbBdPlyMrg(NSglbfBdMemLst* lst, NSglbfBdPlyLin* ply1, NSglbfBdPlyLin* ply2) {
  BDG_TRACE(78405, "NSglbBdPlyMrg");
  if (NSglbBdPlyDel(ply1, kTiny, kTiny) != 0 || NSglbBdPlyDel(ply2, kTiny, kTiny) != 0)
    return BdgFail(-3);
  const double f1 = ply1->first->prm, l1 = ply1->last->prm;
  const double f2 = ply2->first->prm, l2 = ply2->last->prm;
  int st = MergePass(lst, ply1, ply2, f2, l2);
  if (st == 0) st = MergePass(lst, ply2, ply1, f1, l1);
  if (st != 0) return BdgFail(st);
  const int k1 = KeyCount(ply1), k2 = KeyCount(ply2);
  if (k1 != k2 || k1 < 2) return BdgFail(-6);
  NSglbfBdPnt* a = FirstKey(ply1);
  NSglbfBdPnt* b = FirstKey(ply2);
  while (a != nullptr && b != nullptr) {
    int n1 = 0, n2 = 0;
    NSglbfBdPnt* na = NextKey(a, &n1);
    NSglbfBdPnt* nb = NextKey(b, &n2);
    if (na == nullptr || nb == nullptr) break;
    if (n1 != n2 && NSglbBdSctMrg(lst, n1, n2, a, b, ply1, ply2) != 0) return BdgFail(-7);
    a = na;
    b = nb;
  }
  if (ply1->npnt != ply2->npnt) return BdgFail(-8);
  const bool ext = ply1->first->addpos == 1 || ply1->last->addpos == 1 ||
                   ply2->first->addpos == 1 || ply2->last->addpos == 1;
  if (bdg_trc.snapping()) {
    NSglbBdPlyPrt("##### ply1SP_OUT [NSglbBdPlyMrg] #####", 1, ply1);
    NSglbBdPlyPrt("##### ply2SP_OUT [NSglbBdPlyMrg] #####", 1, ply2);
  }
  return ext ? 1 : 0;
}

int NSglbBdSctMrg(NSglbfBdMemLst* lst, int num1, int num2, NSglbfBdPnt* s1, NSglbfBdPnt* s2,
                  NSglbfBdPlyLin* ply1, NSglbfBdPlyLin* ply2) {
  BDG_TRACE(78420, "NSglbBdSctMrg");
  if (num1 == num2) return 0;
  const bool oneGives = num1 > num2;
  const int M = oneGives ? num1 : num2;
  const int m = oneGives ? num2 : num1;
  NSglbfBdPnt* dopen = oneGives ? s1 : s2;
  NSglbfBdPnt* ropen = oneGives ? s2 : s1;
  NSglbfBdPlyLin* rline = oneGives ? ply2 : ply1;
  std::int32_t stackMrk[1000];
  std::int32_t* mrk = stackMrk;
  if (M > 1000) {
    mrk = static_cast<std::int32_t*>(BmCAllocAry(bdg_trc.id(), M, sizeof(std::int32_t)));
    if (mrk == nullptr) return BdgFail(-1);
  } else {
    std::memset(stackMrk, 0, sizeof(stackMrk));
  }
  // Donor points in order.
  auto donor = [&](int i) {
    NSglbfBdPnt* p = dopen->next;
    for (int k = 0; k < i; ++k) p = p->next;
    return p;
  };
  NSglbfBdPnt* r = ropen->next;
  for (int j = 0; j < m; ++j, r = r->next) {
    int best = -1;
    double bd = 0.0;
    NSglbfBdPnt* d = dopen->next;
    for (int i = 0; i < M; ++i, d = d->next) {
      if (mrk[i] != 0) continue;
      const double dd = std::fabs(d->prm - r->prm);
      if (best < 0 || dd < bd) {
        best = i;
        bd = dd;
      }
    }
    if (best >= 0) mrk[best] = 1;
  }
  int st = 0;
  int inserted = 0;
  for (int i = 0; i < M && st == 0; ++i) {
    if (mrk[i] != 0) continue;
    const NSglbfBdPnt* d = donor(i);
    NSglbfBdPnt* a = ropen;
    const int pairs = m + 1 + inserted;
    bool found = false;
    for (int k = 0; k < pairs && a != nullptr && a->next != nullptr; ++k, a = a->next) {
      if (a->prm <= d->prm && d->prm <= a->next->prm) {
        found = true;
        break;
      }
    }
    if (!found) continue;
    double pos[3];
    Interp(a, a->next, d->prm, pos);
    NSglbfBdPnt* made = nullptr;
    st = Insert(lst, rline, 3, a, a->next, 2, 0, d->prm, pos, &made);
    if (st == 0) ++inserted;
  }
  if (mrk != stackMrk && BmFreeArea(mrk) != 0 && st == 0) st = -1;
  if (st == -3) st = -4;
  else if (st == -4) st = -5;
  return st == 0 ? 0 : BdgFail(st);
}
