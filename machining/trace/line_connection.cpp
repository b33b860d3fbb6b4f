// Connection of trace lines: two closed lines side by side become one by
// exchanging a segment of each (p' to p and c' to c become p' to c and c'
// to p); the same exchange within one line splits it. Here: whether two
// lines (or parts) must stay apart, which segment a segment ending at p is
// exchanged with, and the merge of one line into another.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <algorithm>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "base/bm.h"
#include "machining/offset/nskvn_ofs.h"
#include "machining/trace/crossing_internal.h"
#include "machining/trace/nskvn_trs.h"
#include "machining/trace/nskvn_trs_internal.h"
#include "machining/trace/trs_common_internal.h"
#include "machining/trace/trs_grid_internal.h"
#include "run/nskvn_run.h"

namespace {

using namespace trsg;
using trsx::Fold;

bool OneCell(const NSkvnfScnInf* m) {
  for (int k = 0; k < 4; ++k) {
    if (m[k].scnDir == 7) return false;
  }
  return m[1].pthNo - m[0].pthNo == 1 && m[3].pthNo - m[2].pthNo == 1;
}
bool HasUnset(const NSkvnfScnInf* m) {
  for (int k = 0; k < 4; ++k) {
    if (m[k].scnDir == 7) return true;
  }
  return false;
}

double D3p(const NSkvnfCLPoint* a, const NSkvnfCLPoint* b) { return D3(a->clptS.pntS, b->clptS.pntS); }

// The scan lines a point lies on (folded codes): its own, and for a grid
// point its crossing line. 0; -1 input; -2 a grid point whose own code is
// not a line's when its crossing line must be computed.
int kvnGtScnPos(const NSkvnfCLPoint* p, int* cnt, int* no, int* code) {
  if (p == nullptr || cnt == nullptr || no == nullptr || code == nullptr) {
    std::printf("%s ERROR(%d)\n", "kvnGtScnPos", -1);
    return -1;
  }
  const int st = trsx::PointLines(p, cnt, no, code);
  if (st != 0) std::printf("%s ERROR(%d)\n", "kvnGtScnPos", st);
  return st;
}

// The common scan line of p and its predecessor: 1 found.
int kvnGetCmScn(const NSkvnfCLPoint* p, const NSkvnfCLPoint* pp, int* no, int* code) {
  int cp = 0, cq = 0, np[2], nq[2], kp[2], kq[2];
  int st = kvnGtScnPos(p, &cp, np, kp);
  if (st == 0) st = kvnGtScnPos(pp, &cq, nq, kq);
  if (st != 0) {
    std::printf("%s ERROR(%d)(%d)\n", "kvnGetCmScn", st, -1);
    return -1;
  }
  for (int i = 0; i < cp; ++i) {
    for (int j = 0; j < cq; ++j) {
      if (np[i] == nq[j] && kp[i] == kq[j]) {
        *no = np[i];
        *code = kp[i];
        return 1;
      }
    }
  }
  return 0;
}

// The search block (lower and upper x line, lower and upper y line).
int kvnGetSnRng(int kind, int k, bool sought, const NSkvnfScnInf* m, int* blk) {
  if (m == nullptr || blk == nullptr) {
    std::printf("%s ERROR(%d)\n", "kvnGetSnRng", -1);
    return -1;
  }
  const int s0 = m[0].pthNo, s1 = m[1].pthNo, s2 = m[2].pthNo, s3 = m[3].pthNo;
  if (kind == 1) {
    blk[0] = s0, blk[1] = s1, blk[2] = s2, blk[3] = s3;
    return 0;
  }
  if (kind != 2) return -1;
  if (k < 0 || k > 3) return -2;
  blk[0] = s0, blk[1] = s1, blk[2] = s2, blk[3] = s3;
  switch (k) {
    case 0:
      blk[0] = s0 - 1;
      if (!sought) blk[1] = s0;
      break;
    case 1:
      blk[1] = s1 + 1;
      if (!sought) blk[0] = s1;
      break;
    case 2:
      blk[2] = s2 - 1;
      if (!sought) blk[3] = s2;
      break;
    default:
      blk[3] = s3 + 1;
      if (!sought) blk[2] = s3;
      break;
  }
  return 0;
}

// Whether a point lies in the block: on one of its lines, strictly within
// the block's extent along it.
int kvnJdgIOPnt(const int* blk, const NSkvnfCLPoint* p) {
  if (blk == nullptr || p == nullptr) {
    std::printf("%s ERROR(%d)\n", "kvnJdgIOPnt", -1);
    return -1;
  }
  const int f = Fold(p->scnInfS.scnDir);
  const double tol = trs::GridTol(), pit = NSkvnxScnPth;
  const int no = p->scnInfS.pthNo;
  if (f == 1) {
    if (no < blk[0] || no > blk[1]) return 0;
    const double lo = NSkvnxScnBasS[0] + blk[2] * pit - tol, hi = NSkvnxScnBasS[0] + blk[3] * pit + tol;
    return p->clptS.pntS[0] > lo && p->clptS.pntS[0] < hi ? 1 : 0;
  }
  if (f == 3) {
    if (no < blk[2] || no > blk[3]) return 0;
    const double lo = NSkvnxScnBasS[1] + blk[0] * pit - tol, hi = NSkvnxScnBasS[1] + blk[1] * pit + tol;
    return p->clptS.pntS[1] > lo && p->clptS.pntS[1] < hi ? 1 : 0;
  }
  return 0;
}

// The two meshes across the line of side k of mesh m: A below, B above.
int kvnCre2Msh(const NSkvnfScnInf* m, int k, NSkvnfSrhMesh* a, NSkvnfSrhMesh* b) {
  if (m == nullptr || a == nullptr || b == nullptr || k < 0 || k > 3) {
    std::printf("%s ERROR(%d)\n", "kvnCre2Msh", -1);
    return -1;
  }
  const int s0 = m[0].pthNo, s2 = m[2].pthNo;
  int ax = s0, ay = s2, bx = s0, by = s2;  // lower numbers of A and B
  switch (k) {
    case 0: ax = s0 - 1; bx = s0; break;
    case 1: ax = s0; bx = s0 + 1; break;
    case 2: ay = s2 - 1; by = s2; break;
    default: ay = s2; by = s2 + 1; break;
  }
  auto fill = [](NSkvnfSrhMesh* o, int x, int y) {
    o->scnInfA[0] = NSkvnfScnInf{x, 1, 0, Pos(0, x)};
    o->scnInfA[1] = NSkvnfScnInf{x + 1, 1, 0, Pos(0, x + 1)};
    o->scnInfA[2] = NSkvnfScnInf{y, 3, 0, Pos(1, y)};
    o->scnInfA[3] = NSkvnfScnInf{y + 1, 3, 0, Pos(1, y + 1)};
  };
  fill(a, ax, ay);
  fill(b, bx, by);
  return 0;
}

// Which mesh across the common line tests two segments: 0 with *useB
// naming it; 1 the segments lie on opposite sides of the line; 2 one of
// them crosses the line.
int kvnSltChkMs(int lineNo, int lineCode, const NSkvnfCLPoint* a1, const NSkvnfCLPoint* a2,
                const NSkvnfCLPoint* b1, const NSkvnfCLPoint* b2, bool* useB) {
  const int f = Fold(lineCode);
  if (f != 1 && f != 3) {
    std::printf("%s ERROR(%d)\n", "kvnSltChkMs", -2);
    return -2;
  }
  const int c = f == 1 ? 1 : 0;
  const double pos = NSkvnxScnBasS[c] + lineNo * NSkvnxScnPth;
  auto side = [&](const NSkvnfCLPoint* p) {
    const double d = p->clptS.pntS[c] - pos;
    return std::fabs(d) < trs::GridTol() ? 0 : (d > 0.0 ? 1 : 2);
  };
  const int s[4] = {side(a1), side(a2), side(b1), side(b2)};
  if ((s[0] == 1 && s[1] == 2) || (s[0] == 2 && s[1] == 1) || (s[2] == 1 && s[3] == 2) ||
      (s[2] == 2 && s[3] == 1)) {
    return 2;
  }
  auto segSide = [](int x, int y) { return x == 1 || y == 1 ? 1 : (x == 2 || y == 2 ? 2 : 0); };
  const int sa = segSide(s[0], s[1]), sb = segSide(s[2], s[3]);
  if ((sa == 1 && sb == 2) || (sa == 2 && sb == 1)) return 1;
  *useB = sa == 1 || sb == 1;
  return 0;
}

// Segments c' to c of the block, named by their ends c: an array of the
// memory manager and its count.
struct SegList {
  NSkvnfCLPoint** c;
  int n;
};
void Erase(SegList* l, int i) {
  for (int k = i; k + 1 < l->n; ++k) l->c[k] = l->c[k + 1];
  --l->n;
}

bool IsLast(const NSkvnfCLPoint* p) { return p->nxtSP == nullptr; }
bool IsFirst(const NSkvnfCLPoint* p) { return p->preSP == nullptr; }
// a and b are the first and the last point of a closed line standing on one
// place: segments meeting there only meet at the line's closing point.
bool AtClosing(const NSkvnfCLPoint* a, const NSkvnfCLPoint* b) {
  const bool ends = (IsFirst(a) && IsLast(b)) || (IsLast(a) && IsFirst(b));
  return ends && Dxy2(a->clptS.pntS, b->clptS.pntS) < Dist2();
}

// The search state of one connection search.
struct Search {
  NSkvnfCLPoint* p;
  NSkvnfCLPoint* pp;  // p's predecessor
  int kind;           // 1 within p's mesh, 2 across the common line
  int side;           // side index of the common line (kind 2)
  int lineNo, lineCode;
  NSkvnfSrhMesh meshA, meshB;
};

// Whether the new segment (u, v) may be tested against (l', l), and in
// which mesh. 0 test in *m; 1 skip; 2 the whole check gives up.
int TestMesh(const Search& s, const NSkvnfCLPoint* u, const NSkvnfCLPoint* v,
             const NSkvnfCLPoint* lp, const NSkvnfCLPoint* l, NSkvnfSrhMesh* m) {
  if (s.kind == 1) {
    for (int k = 0; k < 4; ++k) m->scnInfA[k] = s.p->meshA[k];
    return 0;
  }
  bool useB = false;
  const int st = kvnSltChkMs(s.lineNo, s.lineCode, u, v, lp, l, &useB);
  if (st < 0) return -1;
  if (st != 0) return st;
  *m = useB ? s.meshB : s.meshA;
  return 0;
}

// Removes the candidates whose exchange would make a crossing. 1 when no
// candidate may be used at all.
int kvnChkCrsCL(const Search& s, const SegList& segs, SegList* cand) {
  int kept = 0;
  for (int ci = 0; ci < cand->n; ++ci) {
    NSkvnfCLPoint* c = cand->c[ci];
    NSkvnfCLPoint* cp = c->preSP;
    bool drop = false;
    // The new segments p to c' and p' to c against every other segment.
    const NSkvnfCLPoint* news[2][2] = {{s.p, cp}, {s.pp, c}};
    for (int li = 0; li < segs.n && !drop; ++li) {
      NSkvnfCLPoint* l = segs.c[li];
      NSkvnfCLPoint* lp = l->preSP;
      if (l == c) continue;
      for (const auto& nw : news) {
        const NSkvnfCLPoint* u = nw[0];
        const NSkvnfCLPoint* v = nw[1];
        if (u == l || u == lp || v == l || v == lp) continue;
        if (AtClosing(u, lp) || AtClosing(u, l) || AtClosing(v, lp) || AtClosing(v, l)) continue;
        NSkvnfSrhMesh m{};
        const int mt = TestMesh(s, u, v, lp, l, &m);
        if (mt < 0) return -3;
        if (mt == 2) return 1;
        if (mt == 1) continue;
        int jdg = 2;
        if (NSkvnChkCrsTL(&m, u, v, lp, l, &jdg) != 0) return -4;
        if (jdg != 0) {
          drop = true;
          break;
        }
      }
    }
    if (!drop) {
      NSkvnfSrhMesh m{};
      const int mt = TestMesh(s, s.p, cp, s.pp, c, &m);
      if (mt < 0) return -7;
      if (mt == 2) return 1;
      if (mt == 1) {
        drop = true;
      } else {
        int jdg = 2;
        if (NSkvnChkCrsTL(&m, s.p, cp, s.pp, c, &jdg) != 0) return -8;
        drop = jdg != 0;
      }
    }
    if (!drop) cand->c[kept++] = c;
  }
  cand->n = kept;
  return 0;
}

// Drops the candidates that continue p's own segment along the line.
void kvnDelCLPt(const Search& s, SegList* cand) {
  auto take = [&](const NSkvnfCLPoint* v) {
    for (int i = 0; i < cand->n; ++i) {
      if (cand->c[i] == v) {
        Erase(cand, i);
        return true;
      }
    }
    return false;
  };
  // Forward from p's successor; past a last point at the candidate that
  // follows its line's first point.
  const NSkvnfCLPoint* v = s.p->nxtSP;
  while (cand->n > 0) {
    if (v == nullptr) {
      for (int i = 0; i < cand->n && v == nullptr; ++i) {
        if (cand->c[i]->preSP != nullptr && IsFirst(cand->c[i]->preSP)) v = cand->c[i];
      }
      if (v == nullptr) break;
    }
    if (!take(v)) break;
    v = v->nxtSP;
  }
  // Backward from p'; past a first point at the candidate that is its
  // line's last point.
  v = s.pp;
  while (cand->n > 0) {
    // A first point stands where its closed line's last point stands.
    if (v != nullptr && IsFirst(v)) v = nullptr;
    if (v == nullptr) {
      for (int i = 0; i < cand->n && v == nullptr; ++i) {
        if (IsLast(cand->c[i])) v = cand->c[i];
      }
      if (v == nullptr) break;
    }
    if (!take(v)) break;
    v = v->preSP;
  }
}

}  // namespace

int NSkvnJdgCntTL(NSkvnfCLInfHed* inf, NSkvnfUnCutRegion* ucr, NSkvnfCLData* t1, NSkvnfCLData* t2,
                  int* jdgP) {
  BDG_TRACE(BDG_ID_NSkvnJdgCntTL, "NSkvnJdgCntTL");
  static const char me[] = "NSkvnJdgCntTL";
  if (inf == nullptr || ucr == nullptr || t1 == nullptr || t2 == nullptr || jdgP == nullptr) {
    std::printf("\n[%s ERROR(%d)] Input Parameter\n", me, -1);
    return -1;
  }
  *jdgP = 0;
  const bool both = NSkvnxOfstSideFlg == 2;
  if (AreTyp() != 2 || (NSkvnxGudLoopNumA[0] <= 1 && NSkvnxGudLoopNumA[1] <= 1 && !both)) return 0;
  int lastLvl = -1, onLast = 0;
  for (int i = 0; inf->clInfA != nullptr && i < inf->numCL; ++i) {
    const int l = inf->clInfA[i].Lvl;
    if (l > lastLvl) {
      lastLvl = l;
      onLast = 1;
    } else if (l == lastLvl) {
      ++onLast;
    }
  }
  if (onLast == 0) return 0;
  // The CL that clipped each line's points, in chain order.
  const int idBytes = BmArySize(2 * static_cast<std::int64_t>(onLast), sizeof(std::int32_t));
  auto* idA = static_cast<std::int32_t*>(BmAllocArea(BDG_ID_NSkvnJdgCntTL, idBytes));
  if (idA == nullptr) {
    std::printf("\n[%s ERROR] BmAllocArea() return NULL ( Request Size: %d )\n", me, idBytes);
    return -2;
  }
  std::int32_t* ids[2] = {idA, idA + onLast};
  int num[2] = {0, 0};
  NSkvnfCLData* lines[2] = {t1, t2};
  for (int k = 0; k < 2; ++k) {
    for (const NSkvnfCLPoint* p = lines[k]->clPntSP; p != nullptr; p = p->nxtSP) {
      const int v = p->clptS.clipCLNo;
      bool seen = false;
      for (int i = 0; i < num[k]; ++i) seen = seen || ids[k][i] == v;
      if (seen) continue;
      if (num[k] >= onLast) break;
      ids[k][num[k]++] = v;
    }
  }
  int verdict = -1;  // decided before the island test
  if (both) {
    int base[2] = {0, 0}, assist[2] = {0, 0};
    for (int k = 0; k < 2; ++k) {
      for (int j = 0; j < num[k]; ++j) {
        for (int i = 0; i < inf->numCL; ++i) {
          if (inf->clInfA[i].No != ids[k][j]) continue;
          const int g = inf->clInfA[i].clGrp;
          if (g == 1 || g == 2) ++base[k];
          if (g == 4 || g == 5) ++assist[k];
          break;
        }
      }
    }
    const bool b0 = base[0] > 0 && assist[0] == 0, a0 = assist[0] > 0 && base[0] == 0;
    const bool b1 = base[1] > 0 && assist[1] == 0, a1 = assist[1] > 0 && base[1] == 0;
    if ((b0 && a1) || (a0 && b1)) verdict = 1;
  }
  for (int i = 0; verdict < 0 && i < num[0]; ++i) {
    for (int j = 0; j < num[1]; ++j) {
      if (ids[0][i] == ids[1][j]) verdict = 0;
    }
  }
  BmFreeArea(idA);
  if (verdict >= 0) {
    *jdgP = verdict;
    return 0;
  }
  int isl = 0;
  int st = NSkvnJdgIsLnd(ucr, t1, &isl);
  if (st != 0) {
    std::printf("\n[%s ERROR(%d)] on NSkvnJdgIsLnd(%d)\n", me, -3, st);
    return -3;
  }
  if (isl != 1) {
    *jdgP = 1;
    return 0;
  }
  st = NSkvnJdgIsLnd(ucr, t2, &isl);
  if (st != 0) {
    std::printf("\n[%s ERROR(%d)] on NSkvnJdgIsLnd(%d)\n", me, -4, st);
    return -4;
  }
  *jdgP = isl == 1 ? 0 : 1;
  return 0;
}

int NSkvnGetTrsLN(int mode, int lineNo, NSkvnfCLPoint* p, NSkvnfUnCutRegion* ucr,
                  NSkvnfCLPoint** targetP) {
  BDG_TRACE(BDG_ID_NSkvnGetTrsLN, "NSkvnGetTrsLN");
  static const char me[] = "NSkvnGetTrsLN";
  auto fail = [&](int callee, int st) {
    std::printf("%s ERROR(%d)(%d)\n", me, callee, st);
    return st;
  };
  if (mode != 0 && mode != 1) return fail(0, -1);
  if (p == nullptr) return fail(0, -2);
  if (p->preSP == nullptr) return fail(0, -3);
  if (ucr == nullptr) return fail(0, -4);
  if (targetP == nullptr) return fail(0, -5);
  *targetP = nullptr;
  if (mode == 0 && p->clptS.lin <= lineNo) return fail(0, -6);
  if (!OneCell(p->meshA)) return 0;
  const bool quiet = NSkvnxDbgMode != 0;
  Search s{p, p->preSP, 1, -1, 0, 0, {}, {}};
  const int cm = kvnGetCmScn(p, p->preSP, &s.lineNo, &s.lineCode);
  if (cm < 0) return fail(cm, -7);
  if (cm == 1) {
    s.kind = 2;
    for (int k = 0; k < 4; ++k) {
      if (p->meshA[k].pthNo == s.lineNo && Fold(p->meshA[k].scnDir) == s.lineCode) {
        s.side = k;
        break;
      }
    }
    if (s.side < 0) {
      if (!quiet) {
        std::printf("WARNING:%s:%d: -1==csidx %f,%f,%f\n", me, 262, p->clptS.pntS[0],
                    p->clptS.pntS[1], p->clptS.pntS[2]);
      }
      return 0;
    }
  }
  const int ex = p->meshA[0].mltFlg;
  const bool sought = mode == 0 ? (ex == 2 || ex == 3) : (ex == 1 || ex == 3);
  if (s.kind == 1 && !sought) return 0;
  int blk[4];
  int st = kvnGetSnRng(s.kind, s.side, sought, p->meshA, blk);
  if (st != 0) return fail(st, -8);
  int n = 0;
  NSkvnfCLPtInf* ends = nullptr;
  if (NSkvnGetTrsPT(ucr, blk, nullptr, nullptr, trs::GridTol(), &n, &ends) < 0) {
    if (ends != nullptr) BmFreeArea(ends);
    return fail(-1, -9);
  }
  // One block of the memory manager holds the three lists: the CL points
  // of the ends, the segments of the block and the candidates.
  const int room = n > 0 ? n : 1;
  auto* lists = static_cast<NSkvnfCLPoint**>(BmAllocAry(
      BDG_ID_NSkvnGetTrsLN, 3 * static_cast<std::int64_t>(room), sizeof(NSkvnfCLPoint*)));
  if (lists == nullptr) {
    if (ends != nullptr) BmFreeArea(ends);
    std::printf("%s ERROR BmAllocArea() return NULL ( Request Size: %d ) (%d)\n", "kvnGetTrLin",
                3 * room * static_cast<int>(sizeof(NSkvnfCLPoint*)), -2);
    return fail(-2, -10);
  }
  SegList pts{lists, 0}, segs{lists + room, 0}, cand{lists + 2 * room, 0};
  bool none = n < 1;
  for (int i = 0; i < n && !none; ++i) {
    NSkvnfCLPoint* c = ends[i].trsPntSP;
    if (c == nullptr) {
      if (!quiet) {
        std::printf("WARNING:%s:%d: kpntSP[iR].trsPntSP==NULL %f,%f,%f %f,%f,%f\n", me, 342,
                    p->clptS.pntS[0], p->clptS.pntS[1], p->clptS.pntS[2], ends[i].pntS[0],
                    ends[i].pntS[1], ends[i].pntS[2]);
      }
      continue;
    }
    if (c->preSP != nullptr) {
      if (HasUnset(c->meshA)) {
        none = true;
      } else if (!OneCell(c->meshA)) {
        if (!quiet) {
          std::printf("WARNING:%s:%d: meshSA[].scnId fusei %f,%f,%f %f,%f,%f %d,%d,%d\n", me, 366,
                      p->clptS.pntS[0], p->clptS.pntS[1], p->clptS.pntS[2], c->clptS.pntS[0],
                      c->clptS.pntS[1], c->clptS.pntS[2], c->meshA[0].pthNo, c->meshA[1].pthNo,
                      c->meshA[2].pthNo);
        }
        none = true;
      } else if (c->nxtSP != nullptr && HasUnset(c->nxtSP->meshA)) {
        none = true;
      }
    }
    pts.c[pts.n++] = c;
  }
  if (ends != nullptr) BmFreeArea(ends);
  auto done = [&](int res) {
    BmFreeArea(lists);
    return res;
  };
  if (none) return done(0);
  // The segments of the block, by their ends.
  for (int i = 0; i < pts.n; ++i) {
    NSkvnfCLPoint* c = pts.c[i];
    NSkvnfCLPoint* cp = c->preSP;
    if (cp == nullptr) continue;
    bool listed = false;
    for (int j = 0; j < pts.n; ++j) listed = listed || (j != i && pts.c[j] == cp);
    if (!listed && IsFirst(cp)) listed = kvnJdgIOPnt(blk, cp) == 1;
    if (listed) segs.c[segs.n++] = c;
  }
  for (int i = 0; i < segs.n; ++i) {
    if (segs.c[i] == p) {
      Erase(&segs, i);
      break;
    }
  }
  if (segs.n == 0) return done(0);
  for (int i = 0; i < segs.n; ++i) {
    if (segs.c[i]->clptS.lin == lineNo) cand.c[cand.n++] = segs.c[i];
  }
  if (mode == 1) kvnDelCLPt(s, &cand);
  if (cand.n == 0) return done(0);
  if (s.kind == 2 && kvnCre2Msh(p->meshA, s.side, &s.meshA, &s.meshB) != 0) {
    BmFreeArea(lists);
    return fail(-1, -13);
  }
  st = kvnChkCrsCL(s, segs, &cand);
  if (st < 0) {
    BmFreeArea(lists);
    return fail(st, -13);
  }
  if (st == 1 || cand.n == 0) return done(0);
  // The least cost |p - c'| + |p' - c|, the earlier one on ties.
  NSkvnfCLPoint* best = nullptr;
  double bestCost = 0.0;
  for (int i = 0; i < cand.n; ++i) {
    NSkvnfCLPoint* c = cand.c[i];
    const double cost = D3p(p, c->preSP) + D3p(s.pp, c);
    if (best == nullptr || cost < bestCost) {
      best = c;
      bestCost = cost;
    }
  }
  const int left = cand.n;
  BmFreeArea(lists);
  *targetP = best;
  if (bdg_trc.snapping()) BdgSnpLinF("<%s> mode %d line %d: %d candidates", me, mode, lineNo, left);
  return 0;
}


namespace {

// A debug dump of a traced merge: line l alone into "./path/CNT<n><tag>",
// and with the switch env set its snap dump between marker lines.
void CntLine(int n, const char* tag, const char* env, NSkvnfCLData* l) {
  char name[32];
  std::snprintf(name, sizeof name, "./path/CNT%.4d%s", n, tag);
  (void)kvnCCCSub07(name, 1, l);
  if (std::getenv(env) == nullptr) return;
  BdgSnpLinF("ENTER:CNT%.4d%s", n, tag);
  NSkvnDspCLDat(l);
  BdgSnpLinF("EXIT:CNT%.4d%s", n, tag);
}

}  // namespace

int NSkvnCntTrsLn(NSkvnfCLData* B, NSkvnfCLData* A, NSkvnfCLPoint* q, NSkvnfCLPoint* t,
                  NSkvnfUnCutRegion* ucr) {
  BDG_TRACE(BDG_ID_NSkvnCntTrsLn, "NSkvnCntTrsLn");
  static const char me[] = "NSkvnCntTrsLn";
  auto fail = [&](int st) {
    std::printf("%s ERROR(%d)(%d)\n", me, 0, st);
    return st;
  };
  if (B == nullptr) return fail(-7);
  if (A == nullptr) return fail(-8);
  if (q == nullptr) return fail(-9);
  if (t == nullptr) return fail(-10);
  if (ucr == nullptr) return fail(-11);
  if (q->preSP == nullptr) return fail(-1);
  if (t->preSP == nullptr) return fail(-2);
  if (B->clsflg != 1) return fail(-3);
  if (A->clsflg != 1) return fail(-4);
  if (B->numclp < 2) return fail(-5);
  if (A->numclp < 2) return fail(-6);
  // Traced: the segments joined and the lines and the region before the
  // merge are dumped (a dump that cannot be written changes nothing).
  const int n = bdg_trc.snapping() ? ++NSkvnxDbg.cntTrsCnt : 0;
  if (n > 0) {
    const double* a = q->preSP->clptS.pntS;
    const double* b = q->clptS.pntS;
    BdgSnpLinF("結合元線分 %11.5lf,%11.5lf,%11.5lf %11.5lf,%11.5lf,%11.5lf\n", a[0], a[1], a[2], b[0],
               b[1], b[2]);
    a = t->preSP->clptS.pntS;
    b = t->clptS.pntS;
    BdgSnpLinF("結合先線分 %11.5lf,%11.5lf,%11.5lf %11.5lf,%11.5lf,%11.5lf\n", a[0], a[1], a[2], b[0],
               b[1], b[2]);
    CntLine(n, "PTHA", "NSkvnCntTrsLn_SNAP01", B);
    CntLine(n, "PTHB", "NSkvnCntTrsLn_SNAP02", A);
    char name[32];
    std::snprintf(name, sizeof name, "./path/CNT%.4dUCR", n);
    (void)NSkvnDmpUcrFL(0, ucr, name);
    if (std::getenv("NSkvnCntTrsLn_SNAP03") != nullptr) {
      BdgSnpLinF("ENTER:CNT%.4dUCR", n);
      NSkvnDspStr00(ucr);
      BdgSnpLinF("EXIT:CNT%.4dUCR", n);
    }
  }
  B->xScnA[0] = std::min(B->xScnA[0], A->xScnA[0]);
  B->xScnA[1] = std::max(B->xScnA[1], A->xScnA[1]);
  B->yScnA[0] = std::min(B->yScnA[0], A->yScnA[0]);
  B->yScnA[1] = std::max(B->yScnA[1], A->yScnA[1]);
  for (int k = 0; k < 3; ++k) {
    B->minA[k] = std::min(B->minA[k], A->minA[k]);
    B->maxA[k] = std::max(B->maxA[k], A->maxA[k]);
  }
  const int lin = B->clPntSP != nullptr ? B->clPntSP->clptS.lin : B->clno;
  NSkvnfCLPoint* first = A->clPntSP;
  NSkvnfCLPoint* last = first;
  NSkvnfCLPtInf* firstEnd = nullptr;
  NSkvnfCLPtInf* lastEnd = nullptr;
  for (NSkvnfCLPoint* p = first; p != nullptr; p = p->nxtSP) {
    p->clptS.lin = lin;
    NSkvnfCLPtInf* e = nullptr;
    if (NSkvnGetRngBD(ucr, p, &e) == 0 && e != nullptr) e->lin = lin;
    if (p == first) firstEnd = e;
    last = p;
    lastEnd = e;
  }
  NSkvnfCLPoint* qp = q->preSP;
  NSkvnfCLPoint* tp = t->preSP;
  qp->nxtSP = t;
  t->preSP = qp;
  tp->nxtSP = q;
  q->preSP = tp;
  const bool dropFirst = firstEnd != nullptr && firstEnd == lastEnd && first != last;
  if (n > 0) BdgSnpVal("sflg", "%d", dropFirst ? 1 : 0);
  if (dropFirst) {
    // The repeated first point goes; the last point stands for it.
    NSkvnfCLPoint* after = first->nxtSP;
    if (tp == first) {
      last->nxtSP = q;
      q->preSP = last;
    } else {
      last->nxtSP = after;
      after->preSP = last;
    }
    BmFreeArea(first);
    B->numclp += A->numclp - 1;
  } else {
    last->nxtSP = first;
    first->preSP = last;
    B->numclp += A->numclp;
  }
  if (A->preSP != nullptr) A->preSP->nxtSP = A->nxtSP;
  if (A->nxtSP != nullptr) A->nxtSP->preSP = A->preSP;
  BmFreeArea(A);
  if (n > 0) CntLine(n, "PTHC", "NSkvnCntTrsLn_SNAP04", B);
  return 0;
}
