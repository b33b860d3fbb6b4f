// Joining of the scan polylines of a plane end to end, and the entity ids of
// their vertical stretches from the plane's vertical cut lines.
#include <cmath>
#include <cstring>
#include <utility>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "base/bm.h"
#include "common/nscmn.h"
#include "run/nskvn_run.h"
#include "scan/block_internal.h"
#include "scan/nsscn.h"
#include "scan/region_internal.h"
#include "scan/scan_arrays_internal.h"
#include "store/nsplb.h"

namespace {

void boxOf9(NSscnfScnPlyL* s) {
  for (int k = 0; k < 3; ++k) {
    s->BOX[2 * k] = 1.0e9;
    s->BOX[2 * k + 1] = -1.0e9;
  }
  for (int i = 0; i < s->NPNT; ++i)
    for (int k = 0; k < 3; ++k) {
      const double v = s->PNTP[i].cpntA[k];
      if (v < s->BOX[2 * k]) s->BOX[2 * k] = v;
      if (v > s->BOX[2 * k + 1]) s->BOX[2 * k + 1] = v;
    }
}

// SPARA/EPARA spanning both polylines, in the first one's orientation.
void spanParas(NSscnfScnPlyL* cur, const NSscnfScnPlyL* other) {
  const double v[4] = {cur->SPARA, cur->EPARA, other->SPARA, other->EPARA};
  double lo = v[0], hi = v[0];
  for (double x : v) {
    lo = x < lo ? x : lo;
    hi = x > hi ? x : hi;
  }
  if (cur->EPARA > cur->SPARA) {
    cur->SPARA = lo;
    cur->EPARA = hi;
  } else {
    cur->SPARA = hi;
    cur->EPARA = lo;
  }
}

int newCopy(const NSscnfScnPlyL& src, int* numOut, NSscnfScnPlyL** outA) {
  NSscnfScnPlyL* rec = nullptr;
  if (NSscnMemSPlyL(outA, numOut, &rec) != 0) return BdgFailLine("NSscnConScPly", -1, "NSscnMemSPlyL Function");
  *rec = src;
  rec->PNTP = nullptr;
  rec->NPNT = 0;
  if (src.NPNT > 0) {
    if (NSscnMemPLPnt(src.NPNT, &rec->PNTP) != 0) return BdgFailLine("NSscnConScPly", -1, "NSscnMemPLPnt Function");
    std::memcpy(rec->PNTP, src.PNTP, sizeof(NSplbfPlyLPnt) * static_cast<std::size_t>(src.NPNT));
    rec->NPNT = src.NPNT;
  }
  return 0;
}

// Height along the stretch direction.
double along(int zDir, double z) { return zDir > 0 ? z : -z; }

}  // namespace

int NSscnConScPly(int k, int numPly, const NSscnfScnPlyL* plyA, double tol, int* numOut, NSscnfScnPlyL** outA) {
  BDG_TRACE(BDG_ID_NSscnConScPly, "NSscnConScPly");
  NSscnMemIniPL();
  *numOut = 0;
  *outA = nullptr;
  if (numPly < 1) return 0;
  const bool snap = bdg_trc.snapping();
  if (snap) {
    BdgSnpLin("\n<<< 入力形状折れ線 >>>");
    for (int i = 0; i < numPly; ++i) {
      BdgSnpLinF("<%s> (%2d)th Line = ", "NSscnConScPly", i);
      NScmnDbgPutPly(plyA[i].NPNT, plyA[i].PNTP, 6);
    }
  }
  if (newCopy(plyA[0], numOut, outA) != 0) return -1;
  for (int i = 1; i < numPly; ++i) {
    const NSscnfScnPlyL& P = plyA[i];
    NSscnfScnPlyL* cur = &(*outA)[*numOut - 1];
    if (P.NPNT > 0 && cur->NPNT > 0 && std::fabs(cur->PNTP[cur->NPNT - 1].cpntA[k] - P.PNTP[0].cpntA[k]) <= tol) {
      const int n = cur->NPNT + P.NPNT + 2;
      auto* a = static_cast<NSplbfPlyLPnt*>(BmReallocAry(cur->PNTP, n, sizeof(NSplbfPlyLPnt)));
      if (a == nullptr) return BdgFailLine("NSscnConScPly", -1, "Memory Realloc");
      a[cur->NPNT] = a[cur->NPNT - 1];
      a[cur->NPNT].figId = 0;
      a[cur->NPNT + 1] = P.PNTP[0];
      a[cur->NPNT + 1].figId = 0;
      std::memcpy(a + cur->NPNT + 2, P.PNTP, sizeof(NSplbfPlyLPnt) * static_cast<std::size_t>(P.NPNT));
      cur->PNTP = a;
      cur->NPNT = n;
      spanParas(cur, &P);
      boxOf9(cur);
    } else if (newCopy(P, numOut, outA) != 0) {
      return -1;
    }
  }
  if (snap) {
    BdgSnpLin("\n<<< 出力形状折れ線 >>>");
    for (int i = 0; i < *numOut; ++i) {
      BdgSnpLinF("<%s> (%2d)th Line = ", "NSscnConScPly", i);
      NScmnDbgPutPly((*outA)[i].NPNT, (*outA)[i].PNTP, 6);
    }
  }
  return 0;
}

int NSscnGetVtCtL(int zDir, NSscnfVtCtL* vtLin, const double plySPntA[2], const double plyEPntA[2], double tol,
                  int* numCanLin, int** canIdx) {
  BDG_TRACE(BDG_ID_NSscnGetVtCtL, "NSscnGetVtCtL");
  *numCanLin = 0;
  *canIdx = nullptr;
  if (vtLin == nullptr || vtLin->numVtLin < 1) return 0;
  auto* idx = static_cast<int*>(BmAllocAry(BDG_ID_NSscnGetVtCtL, vtLin->numVtLin, sizeof(int)));
  if (idx == nullptr) return BdgFailLine("NSscnGetVtCtL", -1, "Memory Alloc");
  int n = 0;
  for (int i = 0; i < vtLin->numVtLin; ++i) {
    NSscnfVtCtLin& L = vtLin->vtPntA[i];
    if (L.id == 0) continue;  // already taken by a stretch
    if (std::fabs(L.stPnt[0] - plySPntA[0]) > tol && std::fabs(L.edPnt[0] - plyEPntA[0]) > tol) continue;
    if (along(zDir, L.stPnt[1]) > along(zDir, L.edPnt[1])) {
      for (int j = 0; j < 2; ++j) std::swap(L.stPnt[j], L.edPnt[j]);
    }
    idx[n++] = i;
  }
  for (bool swapped = true; swapped;) {
    swapped = false;
    for (int i = 0; i + 1 < n; ++i) {
      if (along(zDir, vtLin->vtPntA[idx[i]].stPnt[1]) > along(zDir, vtLin->vtPntA[idx[i + 1]].stPnt[1])) {
        std::swap(idx[i], idx[i + 1]);
        swapped = true;
      }
    }
  }
  if (n == 0) {
    BmFreeArea(idx);
    return 0;
  }
  *numCanLin = n;
  *canIdx = idx;
  return 0;
}

int NSscnSetVtCtL(int zDir, int numCanLin, const int* canIdx, const double sPnt[2], const double ePnt[2],
                  const std::int32_t id[2], const std::uint8_t flg[2], NSscnfVtCtLin* vtPntA, double tol,
                  int* numInsLin, NSscnfVtCtPrt* ins, int* numInsELn, NSscnfVtCtPrt** insE, int* dcdFlg) {
  BDG_TRACE(BDG_ID_NSscnSetVtCtL, "NSscnSetVtCtL");
  *numInsLin = 0;
  *numInsELn = 0;
  *insE = nullptr;
  *dcdFlg = 0;
  const double hS = along(zDir, sPnt[1]), hE = along(zDir, ePnt[1]);
  const double a = sPnt[0];
  auto st = [&](int c) { return along(zDir, vtPntA[canIdx[c]].stPnt[1]); };
  auto ed = [&](int c) { return along(zDir, vtPntA[canIdx[c]].edPnt[1]); };
  auto inside = [&](double h) { return h > hS + tol && h < hE - tol; };
  auto part = [&](double h0, double h1, std::int32_t pid, std::uint8_t pf) {
    return NSscnfVtCtPrt{{a, along(zDir, h0)}, {a, along(zDir, h1)}, pid, pf};
  };
  // Start line.
  int sl = -1;
  bool head = false;
  for (int c = 0; c < numCanLin && sl < 0; ++c)
    if (std::fabs(st(c) - hS) <= tol && ed(c) > hS + tol) sl = c;
  if (sl < 0 && numCanLin > 0 && inside(st(0))) {
    sl = 0;
    head = true;
  }
  if (sl < 0) {
    double best = 0;
    for (int c = 0; c < numCanLin; ++c) {
      if (st(c) < hS - tol && ed(c) > hS + tol && (sl < 0 || hS - st(c) < best)) {
        sl = c;
        best = hS - st(c);
      }
    }
  }
  if (sl < 0) return 1;
  if (head) ins[(*numInsLin)++] = part(hS, st(sl), id[0], flg[0]);
  const double from = head ? st(sl) : hS;
  const std::int32_t slId = vtPntA[canIdx[sl]].id;
  if (ed(sl) >= hE - tol) {
    ins[(*numInsLin)++] = part(from, hE, slId, 1);
    *dcdFlg = 1;
  } else {
    ins[(*numInsLin)++] = part(from, ed(sl), slId, 1);
  }
  if (*dcdFlg == 0) {
    // End line.
    int el = -1;
    for (int c = 0; c < numCanLin && el < 0; ++c)
      if (std::fabs(ed(c) - hE) <= tol) el = c;
    if (el < 0) {
      double best = 0;
      for (int c = 0; c < numCanLin; ++c)
        if (st(c) < hE - tol && ed(c) > hE + tol && (el < 0 || ed(c) - hE < best)) {
          el = c;
          best = ed(c) - hE;
        }
    }
    if (el < 0) {
      double best = 0;
      for (int c = 0; c < numCanLin; ++c)
        if (inside(ed(c)) && (el < 0 || ed(c) > best)) {
          el = c;
          best = ed(c);
        }
    }
    if (el < 0) el = sl;
    const std::int32_t elId = vtPntA[canIdx[el]].id;
    if (el == sl) {
      NSscnfVtCtPrt& last = ins[*numInsLin - 1];
      if (ed(sl) >= hE - tol) {
        last.edPnt[1] = ePnt[1];
      } else {
        ins[(*numInsLin)++] = part(ed(sl), hE, id[1], flg[1]);
      }
      *dcdFlg = 1;
    } else {
      auto* e = static_cast<NSscnfVtCtPrt*>(BmAllocAry(BDG_ID_NSscnSetVtCtL, 2, sizeof(NSscnfVtCtPrt)));
      if (e == nullptr) return BdgFailLine("NSscnSetVtCtL", -1, "Memory Alloc");
      int ne = 0;
      if (ed(el) >= hE - tol) {
        e[ne++] = part(st(el), hE, elId, 1);
      } else {
        e[ne++] = part(st(el), ed(el), elId, 1);
        e[ne++] = part(ed(el), hE, id[1], flg[1]);
      }
      const double lastEnd = along(zDir, ins[*numInsLin - 1].edPnt[1]);
      if (lastEnd >= st(el) - tol) {
        e[0].stPnt[1] = ins[*numInsLin - 1].edPnt[1];
        *dcdFlg = 1;
      }
      *insE = e;
      *numInsELn = ne;
    }
    vtPntA[canIdx[el]].id = 0;
  }
  vtPntA[canIdx[sl]].id = 0;
  return 0;
}

int NSscnInsVtCtL(int zDir, int numCanLin, const int* canIdx, const std::int32_t* id, const std::uint8_t* flg,
                  const double seg[4], const NSscnfVtCtL* vtLin, double tol, const NSscnfVtCtPrt* insE,
                  int* capacity, int* numInsLin, NSscnfVtCtPrt** ins, int* dcdFlg) {
  BDG_TRACE(BDG_ID_NSscnInsVtCtL, "NSscnInsVtCtL");
  const double a = seg[0];
  const double hEnd = along(zDir, insE[0].stPnt[1]);
  double h = along(zDir, (*ins)[*numInsLin - 1].edPnt[1]);
  auto add = [&](double h0, double h1, std::int32_t pid, std::uint8_t pf) -> int {
    if (*capacity - *numInsLin < 3) {
      auto* g = static_cast<NSscnfVtCtPrt*>(BmReallocAry(*ins, *capacity + 10, sizeof(NSscnfVtCtPrt)));
      if (g == nullptr) return BdgFailLine("NSscnInsVtCtL", -1, "Memory Realloc");
      *ins = g;
      *capacity += 10;
    }
    (*ins)[(*numInsLin)++] = NSscnfVtCtPrt{{a, along(zDir, h0)}, {a, along(zDir, h1)}, pid, pf};
    return 0;
  };
  for (int c = 0; c < numCanLin && *dcdFlg == 0; ++c) {
    const NSscnfVtCtLin& L = vtLin->vtPntA[canIdx[c]];
    if (L.id == 0) continue;
    const double s = along(zDir, L.stPnt[1]), e = along(zDir, L.edPnt[1]);
    if (std::fabs(s - h) <= tol && e > h + tol) {
      const bool reach = e >= hEnd - tol;
      if (add(h, reach ? hEnd : e, L.id, 1) != 0) return -1;
      if (reach) *dcdFlg = 1;
      h = e;
    } else if (s > h + tol) {
      if (s >= hEnd - tol) {
        if (add(h, hEnd, id[0], flg[0]) != 0) return -1;
        *dcdFlg = 1;
      } else {
        const bool reach = e >= hEnd - tol;
        if (add(h, s, id[0], flg[0]) != 0 || add(s, reach ? hEnd : e, L.id, 1) != 0) return -1;
        if (reach) *dcdFlg = 1;
        h = e;
      }
    }
  }
  if (*dcdFlg == 0) {
    if (add(h, hEnd, id[0], flg[0]) != 0) return -1;
    *dcdFlg = 1;
  }
  return 0;
}

int NSscnTraEntId(int k, NSscnfVtCtL* vtLin, int numPnt, const NSplbfPlyLPnt* pntA, double tol, int chkNo,
                  int* numOut, NSplbfPlyLPnt** outA) {
  BDG_TRACE(BDG_ID_NSscnTraEntId, "NSscnTraEntId");
  *numOut = 0;
  *outA = nullptr;
  if (numPnt < 1) return 0;
  const double DIST = NSkvnxPrmSet.calCndSP != nullptr ? NSkvnxPrmSet.calCndSP->dist : 0.0;
  int cap = numPnt;
  auto* out = static_cast<NSplbfPlyLPnt*>(BmAllocAry(BDG_ID_NSscnTraEntId, cap, sizeof(NSplbfPlyLPnt)));
  if (out == nullptr) return BdgFailLine("NSscnTraEntId", -1, "Memory Alloc");
  int n = 0;
  int sts = 0;
  auto room = [&](int more) -> int {
    if (n + more <= cap) return 0;
    const int ncap = cap + ((n + more - cap + 9) / 10) * 10;
    auto* g = static_cast<NSplbfPlyLPnt*>(BmReallocAry(out, ncap, sizeof(NSplbfPlyLPnt)));
    if (g == nullptr) return BdgFailLine("NSscnTraEntId", -6, "Memory Realloc");
    out = g;
    cap = ncap;
    return 0;
  };
  auto put = [&](const NSplbfPlyLPnt& src, const double az[2], std::int32_t pid, std::uint8_t pf,
                 std::uint8_t vt) {
    NSplbfPlyLPnt p = src;
    p.cpntA[k] = az[0];
    p.cpntA[2] = az[1];
    p.figId = pid;
    p.pnttyp = pf;
    p.d1flg = vt;
    out[n++] = p;
  };
  const NSscnfCutTop* top =
      (NSscnxCutTopA != nullptr && chkNo >= 0 && chkNo < NSscnxNumCutTop) ? &NSscnxCutTopA[chkNo] : nullptr;
  int i = 0;
  while (i < numPnt && sts == 0) {
    const NSplbfPlyLPnt& S = pntA[i];
    bool byGeo = false, byVt = false;
    if (i + 1 < numPnt) {
      const NSplbfPlyLPnt& N = pntA[i + 1];
      byGeo = std::fabs(S.cpntA[k] - N.cpntA[k]) <= tol && std::fabs(S.cpntA[2] - N.cpntA[2]) > DIST;
      byVt = S.figId == N.figId && (S.d1flg == 2 || N.d1flg == 2);
    }
    if (!byGeo && !byVt) {
      if ((sts = room(1)) != 0) break;
      out[n++] = S;
      ++i;
      continue;
    }
    const NSplbfPlyLPnt& E = pntA[i + 1];
    const int zDir = S.cpntA[2] <= E.cpntA[2] ? 1 : -1;
    std::int32_t id[2] = {S.figId, E.figId};
    std::uint8_t flg[2] = {S.pnttyp, E.pnttyp};
    const int nb = zDir < 0 ? i - 1 : i + 2;
    const bool hasNb = nb >= 0 && nb < numPnt;
    const bool sameId = hasNb && pntA[nb].figId == (zDir < 0 ? id[0] : id[1]);
    if (byVt && !byGeo && top != nullptr) {
      const double ref = zDir < 0 ? S.cpntA[k] : E.cpntA[k];
      for (int s = 0; s < top->numSfInf; ++s) {
        const NSscnfCutTopSf& sf = top->sfInfA[s];
        if (sf.srfId != S.figId) continue;
        for (int l = 0; l < sf.numLin; ++l) {
          const NSscnfCutTopLn& ln = sf.linA[l];
          for (int end = 0; end < 2; ++end) {
            const double* p = end == 0 ? ln.pntA1 : ln.pntA2;
            if (std::fabs(p[0] - ref) <= tol) {
              id[0] = id[1] = ln.bndidA[end];
              flg[0] = flg[1] = 2;
            }
          }
        }
      }
    }
    const double sAz[2] = {S.cpntA[k], S.cpntA[2]}, eAz[2] = {E.cpntA[k], E.cpntA[2]};
    int numCan = 0;
    int* can = nullptr;
    if (NSscnGetVtCtL(zDir, vtLin, sAz, eAz, tol, &numCan, &can) != 0) {
      sts = BdgFailLine("NSscnTraEntId", -3, "NSscnGetVtCtL Function");
      break;
    }
    int capIns = 10, numIns = 0, numE = 0, dcd = 0;
    NSscnfVtCtPrt* insE = nullptr;
    auto* ins = static_cast<NSscnfVtCtPrt*>(BmAllocAry(BDG_ID_NSscnTraEntId, capIns, sizeof(NSscnfVtCtPrt)));
    if (ins == nullptr) {
      if (can != nullptr) BmFreeArea(can);
      sts = BdgFailLine("NSscnTraEntId", -2, "Memory Alloc");
      break;
    }
    bool ordinary = false;
    if (numCan == 0) {
      ins[numIns++] = NSscnfVtCtPrt{{sAz[0], sAz[1]}, {eAz[0], eAz[1]}, id[0], flg[0]};
    } else {
      if (sameId) {
        const int w = zDir < 0 ? 0 : 1;
        id[w] = 0;
        flg[w] = 0;
      }
      const int rc = NSscnSetVtCtL(zDir, numCan, can, sAz, eAz, id, flg, vtLin->vtPntA, tol, &numIns, ins, &numE,
                                   &insE, &dcd);
      if (rc == 1) {
        ordinary = true;
      } else if (rc < 0) {
        sts = BdgFailLine("NSscnTraEntId", -4, "NSscnSetVtCtL Function");
      } else if (dcd == 0) {
        const double seg[4] = {sAz[0], sAz[1], eAz[0], eAz[1]};
        if (NSscnInsVtCtL(zDir, numCan, can, id, flg, seg, vtLin, tol, insE, &capIns, &numIns, &ins, &dcd) != 0)
          sts = BdgFailLine("NSscnTraEntId", -5, "NSscnInsVtCtL Function");
      }
    }
    if (sts == 0 && ordinary) {
      if ((sts = room(1)) == 0) out[n++] = S;
      ++i;
    } else if (sts == 0 && (sts = room(2 * (numIns + numE) + 2)) == 0) {
      if (sameId && zDir < 0) {
        const double* first = numIns > 0 ? ins[0].stPnt : insE[0].stPnt;
        put(S, first, S.figId, S.pnttyp, S.d1flg);
      }
      for (int p = 0; p < numIns; ++p) {
        put(S, ins[p].stPnt, ins[p].id, ins[p].flg, S.d1flg);
        const bool toE = p == numIns - 1 && numE == 0;
        put(toE ? E : S, ins[p].edPnt, ins[p].id, ins[p].flg, E.d1flg);
      }
      for (int p = 0; p < numE; ++p) {
        put(S, insE[p].stPnt, insE[p].id, insE[p].flg, S.d1flg);
        put(E, insE[p].edPnt, insE[p].id, insE[p].flg, E.d1flg);
      }
      if (sameId && zDir > 0) {
        NSplbfPlyLPnt q = pntA[i + 2];
        std::memcpy(q.cpntA, out[n - 1].cpntA, sizeof q.cpntA);
        out[n++] = q;
      }
      i += 2;
    }
    if (insE != nullptr && BmFreeArea(insE) != 0 && sts == 0) sts = BdgFailLine("NSscnTraEntId", -8, "Memory Free");
    if (BmFreeArea(ins) != 0 && sts == 0) sts = BdgFailLine("NSscnTraEntId", -9, "Memory Free");
    if (can != nullptr && BmFreeArea(can) != 0 && sts == 0) sts = BdgFailLine("NSscnTraEntId", -10, "Memory Free");
  }
  *numOut = n;
  *outA = out;
  return sts;
}
