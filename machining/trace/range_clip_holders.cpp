// Clipping of the three holders of uncut ranges by one clip CL: the uncut
// region, the area lines of the offset area data and the boundary lines;
// and what a pass of clip CLs keeps of the region's lines from one CL to
// the next, so that a CL clips only the lines and ranges it can reach and
// the clean before the next CL only the lines it changed.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "base/bm.h"
#include "machining/clmake/nskvn_clm.h"
#include "machining/offset/nskvn_ofs.h"
#include "machining/trace/clip_common_internal.h"
#include "machining/trace/clip_pass_internal.h"
#include "machining/trace/nskvn_trs.h"
#include "machining/trace/nskvn_trs_internal.h"
#include "machining/trace/trs_common_internal.h"

namespace {

// Writes the uncut region into the debug path file of the pass, before
// (flag 0) or after (1) the clipping. -1 without a region, else 0.
int kvnMSBSub00(int after, NSkvnfUnCutRegion* ucr, const char* title) {
  BDG_TRACE(BDG_ID_kvnMSBSub00, "kvnMSBSub00");
  if (ucr == nullptr) return BdgFail(-1);
  const char* tag = after != 0 ? "Pst" : "Pre";
  const char* tail = nullptr;
  switch (NSkvnxOffSetFlag) {
    case -10:
    case -20:
    case -30:
      tail = NSkvnxDbgSCCnt[0] == 0 ? "MakBDL0C0" : "MakBDL0C1";
      break;
    case -40:
      tail = "MakBDHF";
      break;
    case -50:
    case -60:
      tail = NSkvnxDbgSCCnt[1] == 1 ? "MakBDL0AD" : "MakBDL1AD";
      break;
    default:
      return 0;
  }
  char name[64];
  std::snprintf(name, sizeof name, "./path/%s%s", tag, tail);
  BdgSnpLinF("%s DumpFile: %s", title, name);
  return NSkvnDmpUcrFL(0, ucr, name);
}

// Where the block loop of an area or boundary line goes on: some range lies
// in block k or above.
bool rangesFrom(const NSkvnfUnCutRng* scn, int k) {
  for (int i = 0; scn->rngSP != nullptr && i < scn->numRng; ++i) {
    if (clp::Blk(scn->rngSP[i]) >= k) return true;
  }
  return false;
}

// Clip ranges of block k applied to the record: 0, or the failing step's
// status in *sub (1 NSkvnClpRngCL, 2 NSkvnClpExpRG) with its code.
// The clip CL's segments are banded once for all the lines it clips.
int clipBlock(clp::SegBands* bands, mch::PtBoxes* boxes, int numBoxes, NSplbfEltPPts* elt,
              NSkvnfUnCutRng** scnP, int k, int* sub, int* applied, clp::ClipNote* note = nullptr,
              const double* settled = nullptr) {
  int n = 0;
  NSkvnfScnRng* c = nullptr;
  // The clip ranges lie in the bands' work area when there are bands, else
  // in an area of their own, freed here.
  clp::Scratch* out = bands != nullptr ? &bands->work[8] : nullptr;
  int rc = clp::ClpRngCL(bands, boxes, numBoxes, elt, *scnP, k, &n, &c, note, settled, out);
  *applied = 0;
  if (rc != 0) {
    *sub = 1;
  } else if (n > 0) {
    rc = NSkvnClpExpRG(NSkvnxClipStatus, scnP, k, n, c);
    if (rc != 0) *sub = 2;
    *applied = rc == 0 ? 1 : 0;
  }
  if (out == nullptr && c != nullptr) BmFreeArea(c);
  return rc;
}

// The block loop of an area or boundary line (blocks while ranges lie at or
// above the next one), then moved ends get endType. 0, or the failing step
// as in clipBlock.
int clipLine(clp::SegBands* bands, NSplbfEltPPts* elt, NSkvnfUnCutRng* scn, int endType,
             int* sub) {
  scn->wrk = 0;
  for (int k = 0;; ++k) {
    int applied = 0;
    if (int rc = clipBlock(bands, nullptr, 0, elt, &scn, k, sub, &applied); rc != 0) return rc;
    if (scn->numRng <= 0 || !rangesFrom(scn, k + 1)) break;
  }
  for (int i = 0; scn->rngSP != nullptr && i < scn->numRng; ++i) {
    if (scn->rngSP[i].clpStS.clip != 1) scn->rngSP[i].clpStS.type = endType;
    if (scn->rngSP[i].clpEdS.clip != 1) scn->rngSP[i].clpEdS.type = endType;
  }
  return 0;
}

bool hasRanges(const NSkvnfUnCutRng* scn) {
  return scn != nullptr && scn->numRng > 0 && scn->rngSP != nullptr;
}

}  // namespace

// A scan line whose ranges hold the boxes the clip gives them: the range
// array and count it had then (a line the pass has not settled has none),
// the box of them all and whether they follow each other along the line.
struct NSkvnfClpMark {
  NSkvnfScnRng* rngSP;
  std::int32_t numRng;
  std::int32_t passed;  // the serial of the last CL that left it as it was
  std::int32_t sorted;
  double root[6];
};

namespace {

void freeMarks(trs::ClipPass* p) {
  for (int d = 0; d < 2; ++d) {
    for (void* a : {static_cast<void*>(p->mark[d]), static_cast<void*>(p->due[d]),
                    static_cast<void*>(p->dueAt[d]), static_cast<void*>(p->pos[d]),
                    static_cast<void*>(p->loose[d]), static_cast<void*>(p->visit[d])}) {
      if (a != nullptr) BmFreeArea(a);
    }
    p->mark[d] = nullptr;
    p->due[d] = nullptr;
    p->dueAt[d] = nullptr;
    p->pos[d] = nullptr;
    p->loose[d] = nullptr;
    p->visit[d] = nullptr;
    p->numDue[d] = 0;
    p->numLoose[d] = 0;
    p->ordered[d] = 0;
    p->num[d] = 0;
    p->lines[d] = nullptr;
  }
  p->dueOk = 0;
  p->whole = 1;
}

// The scan positions of the lines of family d into p->pos[d], and whether
// they never go down under one check axis (then the lines a CL's bands
// reach are found by halving).
bool linesOrdered(trs::ClipPass* p, int d) {
  const NSkvnfUnCutRng* lines = p->lines[d];
  const int ax = p->num[d] > 0 ? clp::CheckAxis(&lines[0]) : -1;
  bool ordered = ax >= 0;
  for (int r = 0; r < p->num[d]; ++r) {
    const double v = lines[r].scnInf.pthPos;
    p->pos[d][r] = v;
    if (clp::CheckAxis(&lines[r]) != ax || !(r == 0 || p->pos[d][r - 1] <= v) || v != v)
      ordered = false;
  }
  return ordered;
}

// Binds the pass to ucr's lines under the clip status in force. A pass
// bound to other lines or another status starts afresh: no line settled,
// none known due. False without memory (the pass is then bound to nothing).
bool bindPass(trs::ClipPass* p, NSkvnfUnCutRegion* ucr) {
  NSkvnfUnCutRng* lines[2] = {ucr->xScnSP, ucr->yScnSP};
  const int num[2] = {lines[0] != nullptr ? ucr->numScnX : 0, lines[1] != nullptr ? ucr->numScnY : 0};
  if (p->ucr == ucr && p->status == NSkvnxClipStatus && p->lines[0] == lines[0] &&
      p->lines[1] == lines[1] && p->num[0] == num[0] && p->num[1] == num[1])
    return true;
  freeMarks(p);
  p->ucr = ucr;
  p->status = NSkvnxClipStatus;
  for (int d = 0; d < 2; ++d) {
    if (num[d] <= 0) continue;
    constexpr std::int32_t uid = BDG_ID_NSkvnMakScnBD;
    p->mark[d] = static_cast<NSkvnfClpMark*>(BmCAllocAry(uid, num[d], sizeof(NSkvnfClpMark)));
    p->due[d] = static_cast<std::uint8_t*>(BmCAllocAry(uid, num[d], 1));
    p->dueAt[d] = static_cast<std::int32_t*>(BmAllocAry(uid, num[d], sizeof(std::int32_t)));
    p->pos[d] = static_cast<double*>(BmAllocAry(uid, num[d], sizeof(double)));
    // Room for the unsettled lines and the due ones before they are merged.
    p->loose[d] = static_cast<std::int32_t*>(
        BmAllocAry(uid, 2 * static_cast<std::int64_t>(num[d]), sizeof(std::int32_t)));
    p->visit[d] = static_cast<std::int32_t*>(BmAllocAry(uid, num[d], sizeof(std::int32_t)));
    if (p->mark[d] == nullptr || p->due[d] == nullptr || p->dueAt[d] == nullptr ||
        p->pos[d] == nullptr || p->loose[d] == nullptr || p->visit[d] == nullptr) {
      freeMarks(p);
      p->ucr = nullptr;
      return false;
    }
    p->lines[d] = lines[d];
    p->num[d] = num[d];
    p->ordered[d] = linesOrdered(p, d) ? 1 : 0;
  }
  return true;
}

// The pass in *passP, made when there is none yet; null without memory.
trs::ClipPass* passMade(trs::ClipPass** passP) {
  if (*passP == nullptr)
    *passP = static_cast<trs::ClipPass*>(BmCAllocAry(BDG_ID_NSkvnMakScnBD, 1, sizeof(trs::ClipPass)));
  return *passP;
}

// The pass state for a CL that clips ucr: made at the first CL, and its
// marks cleared when the region's lines or the clip status are not those
// it was made for. Null (every line clipped, and the marks cleared, as the
// clip may change any line) without memory, under debugging, under the
// cut-back pass (whose ranges take the boxes of their neighbours' ends
// too) and when the clip of a line is traced.
trs::ClipPass* passFor(trs::ClipPass** passP, NSkvnfUnCutRegion* ucr, bool dbg) {
  if (passP == nullptr) return nullptr;
  if (dbg || NSkvnxClipStatus == -30 || !BdgTraceQuiet(78155)) {
    if (*passP != nullptr) freeMarks(*passP), (*passP)->ucr = nullptr;
    return nullptr;
  }
  trs::ClipPass* p = passMade(passP);
  if (p == nullptr || !bindPass(p, ucr)) return nullptr;
  ++p->serial;
  return p;
}

// What the pass knows of a line for a CL: 0 nothing (clip it whole); 1 it
// is settled and the CL reaches no point of it, so that its ranges keep
// the boxes a clip gives them again and nothing else changes (pass it
// by); 2 it is settled, its ranges follow each other along it and the CL
// may reach some (clip only the ranges it can reach).
int settledState(trs::ClipPass* pass, const NSkvnfClpMark* mk, clp::SegBands* bands,
                 NSkvnfUnCutRng* scn, NSplbfEltPPts* elt) {
  if (pass == nullptr || mk->rngSP != scn->rngSP || mk->numRng != scn->numRng) return 0;
  const int reach = clp::BandsReach(bands, scn, elt);
  return reach == 0 ? 1 : reach == 1 && mk->sorted != 0 ? 2 : 0;
}

// The lines of family d the CL looks at, ascending, into pass->visit[d]:
// those at a scan position its bands reach, and the pass's loose lines.
// Their count, or -1 when the CL looks at every line of the family.
int linesToVisit(trs::ClipPass* pass, clp::SegBands* bands, int d, const NSplbfEltPPts* elt) {
  if (pass == nullptr || pass->whole != 0 || pass->ordered[d] == 0 || pass->num[d] <= 0) return -1;
  const clp::IntervalSet* band = clp::BandsOf(bands, &pass->lines[d][0], elt);
  if (band == nullptr) return -1;
  const double* pos = pass->pos[d];
  const int num = pass->num[d];
  const std::int32_t* loose = pass->loose[d];
  const int numLoose = pass->numLoose[d];
  std::int32_t* out = pass->visit[d];
  int m = 0, l = 0;
  auto put = [&](int r) {
    for (; l < numLoose && loose[l] < r; ++l) out[m++] = loose[l];
    if (l < numLoose && loose[l] == r) ++l;
    out[m++] = r;
  };
  // The bands go up by their lower ends: a line below one band's lower end
  // lies below every later band's too.
  int next = 0;
  for (int q = 0; q < band->n && next < num; ++q) {
    if (!(band->lo[q] <= band->hi[q])) return -1;
    int r = static_cast<int>(std::lower_bound(pos + next, pos + num, band->lo[q]) - pos);
    for (; r < num && pos[r] <= band->hi[q]; ++r) put(r);
    next = r;
  }
  for (; l < numLoose; ++l) out[m++] = loose[l];
  return m;
}

#ifndef NDEBUG
// The debug build checks that every line with ranges that the CL does not
// look at is one it would pass by, and stops the program on one it would
// clip.
void checkPassedBy(trs::ClipPass* pass, clp::SegBands* bands, int d, int numVisit,
                   NSplbfEltPPts* elt) {
  int k = 0;
  for (int r = 0; r < pass->num[d]; ++r) {
    if (k < numVisit && pass->visit[d][k] == r) {
      ++k;
      continue;
    }
    NSkvnfUnCutRng* scn = &pass->lines[d][r];
    if (!hasRanges(scn)) continue;
    if (settledState(pass, &pass->mark[d][r], bands, scn, elt) != 1) {
      std::fprintf(stderr, "\n### NSkvnMakScnBD: a line passed by that the CL clips\n");
      std::abort();
    }
  }
}
#endif

// The clip of line r of family d by the CL, with what the pass knows of
// the line (pass null: clipped whole). 0, or the failure status.
int clipScanLine(trs::ClipPass* pass, clp::SegBands* bands, NSkvnfUnCutRegion* ucr, int d, int r,
                 NSplbfEltPPts* elt, bool dbg, const char* pre) {
  static const char me[] = "NSkvnMakScnBD";
  NSkvnfUnCutRng* scn = d == 0 ? &ucr->xScnSP[r] : &ucr->yScnSP[r];
  if (!hasRanges(scn)) return 0;
  NSkvnfClpMark none{};
  NSkvnfClpMark* mk = pass != nullptr ? &pass->mark[d][r] : &none;
  const int known = settledState(pass, mk, bands, scn, elt);
  if (known == 1) {
    mk->passed = pass->serial;
    return 0;
  }
  const NSkvnfClpMark was = *mk;
  *mk = NSkvnfClpMark{};
  scn->wrk = 0;
  const int blocks = scn->scnLinSP != nullptr ? scn->scnLinSP->numPly : scn->numLinDat;
  // The boxes of the line's points the region keeps from CL to CL,
  // for the boxes of the ranges the CL leaves as they were.
  const int lineBlocks = scn->linDatSP != nullptr && scn->numLinDat > 0 ? scn->numLinDat : blocks;
  mch::PtBoxes* boxes = mch::ClpBoxesOf(ucr, d, r, lineBlocks);
  clp::ClipNote note;
  bool changed = false;
  for (int k = 0; k < blocks; ++k) {
    int sub = 0, applied = 0;
    // A settled line tries only the ranges the CL can reach until a
    // cut changes it.
    const double* settled = known == 2 && !changed ? was.root : nullptr;
    const int rc = clipBlock(bands, boxes, boxes != nullptr ? lineBlocks : 0, elt, &scn, k, &sub,
                             &applied, &note, settled);
    if (rc != 0) {
      std::printf(sub == 1 ? "\n[%s ERROR] in NSkvnClpRngCL(): %d [ for CL No. %d, Scan Pos: %lf ]\n"
                           : "\n[%s ERROR] in NSkvnClpExpRG(): %d [ for CL No. %d, Scan Pos: %lf ]\n",
                  me, rc, elt->typnum, scn->scnInf.pthPos);
      return BdgFail(sub == 1 ? -2 : -3);
    }
    if (applied != 0) {
      changed = true;
      for (int i = 0; i < scn->numRng; ++i) {
        scn->rngSP[i].clpStS.type = 1;
        scn->rngSP[i].clpEdS.type = 2;
      }
    }
    if (dbg) BdgSnpLinF("%s iR/jR/kR = %d/%d/%d", pre, d, r, k);
  }
  if (pass != nullptr && changed) trs::PassDue(pass, d, r);
  // A line the CL left as it was, every range boxed from the kept
  // boxes of its points, is settled until its ranges change (one that
  // was settled keeps its boxes, and its work flags stay cleared).
  if (pass != nullptr && note.boxed && !changed) {
    if (known == 2) {
      *mk = was;
      mk->passed = pass->serial;
    } else {
      *mk = NSkvnfClpMark{scn->rngSP, scn->numRng, 0, 0, {}};
      mk->sorted = clp::SettledLine(scn, mk->root) ? 1 : 0;
    }
  }
  return 0;
}

// Merges the ascending lines a[0..na) and b[0..nb) into out, each once;
// their count.
int mergeOnce(const std::int32_t* a, int na, const std::int32_t* b, int nb, std::int32_t* out) {
  int m = 0, i = 0, j = 0;
  while (i < na || j < nb) {
    const std::int32_t v = j >= nb || (i < na && a[i] <= b[j]) ? a[i] : b[j];
    if (i < na && a[i] == v) ++i;
    if (j < nb && b[j] == v) ++j;
    if (m == 0 || out[m - 1] != v) out[m++] = v;
  }
  return m;
}

// The ascending lines of pass->loose[d][0..m) and the lines due, each
// once, into pass->loose[d]; their count, or -1 when the lines due do not
// come in a few ascending runs (those the clean kept due, sorted, then
// those the CL changed, in its order), which are merged run by run through
// pass->visit[d].
int mergeDue(trs::ClipPass* p, int d, int m) {
  constexpr int kMaxRuns = 8;
  std::int32_t* loose = p->loose[d];
  std::int32_t* work = p->visit[d];
  const std::int32_t* due = p->dueAt[d];
  const int n = p->numDue[d];
  int runs = n > 0 ? 1 : 0;
  for (int k = 1; k < n; ++k) runs += due[k - 1] < due[k] ? 0 : 1;
  if (runs > kMaxRuns) return -1;
  for (int a = 0; a < n;) {
    int b = a + 1;
    while (b < n && due[b - 1] < due[b]) ++b;
    m = mergeOnce(loose, m, due + a, b - a, work);
    std::copy(work, work + m, loose);
    a = b;
  }
  return m;
}

// After the CL, the lines of family d that it looked at (numVisit of
// pass->visit[d], or every line for -1) have their work flags cleared,
// unless passed by; the lines the next CL is to look at besides those it
// reaches become the pass's loose lines: those left unsettled and those
// due for the clean before it. Whether some line looked at keeps ranges.
bool afterClip(trs::ClipPass* pass, NSkvnfUnCutRng* lines, int num, int d, int numVisit) {
  const bool keep = pass != nullptr && pass->loose[d] != nullptr && pass->num[d] == num;
  int m = 0;
  bool some = false;
  const int count = numVisit < 0 ? num : numVisit;
  for (int k = 0; k < count; ++k) {
    const int r = numVisit < 0 ? k : pass->visit[d][k];
    NSkvnfUnCutRng* scn = &lines[r];
    if (scn->numRng > 0 && scn->rngSP != nullptr) some = true;
    if (keep) {
      const NSkvnfClpMark& mk = pass->mark[d][r];
      if (hasRanges(scn) && (mk.rngSP != scn->rngSP || mk.numRng != scn->numRng)) pass->loose[d][m++] = r;
    }
    // A line passed by had its work flags cleared at the CL that settled it.
    if (pass != nullptr && pass->mark[d][r].passed == pass->serial) continue;
    for (int i = 0; scn->rngSP != nullptr && i < scn->numRng; ++i) scn->rngSP[i].wrkFlg = 0;
  }
  if (keep) {
    const int numLoose = mergeDue(pass, d, m);
    pass->numLoose[d] = numLoose >= 0 ? numLoose : 0;
    if (numLoose < 0) pass->whole = 1;
  }
  return some;
}

// The clip of the uncut region by one CL; the pass state as in
// trs::MakScnBD (null: every line clipped). The CL looks only at the lines
// it reaches and those the pass holds loose: every other line is settled,
// and would be passed by.
int scanClip(BdgTrcGuard& bdg_trc, NSplbfEltPPts* elt, NSkvnfUnCutRegion** ucrP,
             NSkvnfCLInfHed* clInf, trs::ClipPass** passP) {
  static const char me[] = "NSkvnMakScnBD";
  if (elt == nullptr || ucrP == nullptr || *ucrP == nullptr || clInf == nullptr) {
    std::printf("\n[%s ERROR] Input Parameter [ CL No. %d ]\n", me, NSkvnxCLNo);
    return BdgFail(-1);
  }
  NSkvnfUnCutRegion* ucr = *ucrP;
  const bool dbg = trs::DbgOn(bdg_trc);
  char pre[64] = "";
  if (dbg) {
    trs::DbgPre(pre, me);
    kvnMSBSub00(0, ucr, pre);
  }
  ucr->clpPntNum = elt->numPnt;
  NSkvnfUnCutRng* dirA[2] = {ucr->xScnSP, ucr->yScnSP};
  const int numA[2] = {ucr->xScnSP != nullptr ? ucr->numScnX : 0,
                       ucr->yScnSP != nullptr ? ucr->numScnY : 0};
  trs::ClipPass* pass = passFor(passP, ucr, dbg);
  clp::SegBands bands;
  clp::BandFamilies(&bands, dirA[0], numA[0], dirA[1], numA[1]);
  int numVisit[2] = {-1, -1};
  for (int d = 0; d < 2; ++d) {
    numVisit[d] = linesToVisit(pass, &bands, d, elt);
#ifndef NDEBUG
    if (numVisit[d] >= 0) checkPassedBy(pass, &bands, d, numVisit[d], elt);
#endif
    const int count = numVisit[d] < 0 ? numA[d] : numVisit[d];
    for (int k = 0; k < count; ++k) {
      const int r = numVisit[d] < 0 ? k : pass->visit[d][k];
      if (const int rc = clipScanLine(pass, &bands, ucr, d, r, elt, dbg, pre); rc != 0) {
        clp::FreeBands(&bands);
        return rc;
      }
    }
  }
  clp::FreeBands(&bands);
  bool empty = true;
  if (pass != nullptr) pass->whole = 0;
  for (int d = 0; d < 2; ++d) {
    if (afterClip(pass, dirA[d], numA[d], d, numVisit[d])) empty = false;
  }
  // Lines not looked at are settled, which keep ranges; only when those
  // looked at keep none is every line asked.
  for (int d = 0; empty && d < 2; ++d) {
    for (int r = 0; numVisit[d] >= 0 && r < numA[d]; ++r) {
      if (dirA[d][r].numRng > 0 && dirA[d][r].rngSP != nullptr) empty = false;
    }
  }
  if (dbg) {
    kvnMSBSub00(1, ucr, pre);
    BdgSnpLinF("%s  Return Status: %d", pre, empty ? 1 : 0);
  }
  return empty ? 1 : 0;
}

}  // namespace

int NSkvnMakScnBD(NSplbfEltPPts* elt, NSkvnfUnCutRegion** ucrP, NSkvnfCLInfHed* clInf) {
  BDG_TRACE(BDG_ID_NSkvnMakScnBD, "NSkvnMakScnBD");
  return scanClip(bdg_trc, elt, ucrP, clInf, nullptr);
}

namespace trs {

int MakScnBD(NSplbfEltPPts* elt, NSkvnfUnCutRegion** ucrP, NSkvnfCLInfHed* clInf,
             ClipPass** passP) {
  BDG_TRACE(BDG_ID_NSkvnMakScnBD, "NSkvnMakScnBD");
  return scanClip(bdg_trc, elt, ucrP, clInf, passP);
}

ClipPass* PassForClean(ClipPass** passP, NSkvnfUnCutRegion* ucr) {
  if (passP == nullptr || ucr == nullptr) return nullptr;
  ClipPass* p = passMade(passP);
  return p != nullptr && bindPass(p, ucr) ? p : nullptr;
}

void PassDue(ClipPass* p, int d, int li) {
  if (p == nullptr || p->due[d] == nullptr || li < 0 || li >= p->num[d] || p->due[d][li] != 0)
    return;
  p->due[d][li] = 1;
  p->dueAt[d][p->numDue[d]++] = li;
}

void ClipPassFree(ClipPass** passP) {
  if (passP == nullptr || *passP == nullptr) return;
  freeMarks(*passP);
  BmFreeArea(*passP);
  *passP = nullptr;
}

}  // namespace trs

int NSkvnMakAreBD(NSplbfEltPPts* elt, NSkvnfOffAreaDat** oadP) {
  BDG_TRACE(BDG_ID_NSkvnMakAreBD, "NSkvnMakAreBD");
  static const char me[] = "NSkvnMakAreBD";
  if (elt == nullptr || oadP == nullptr || *oadP == nullptr) {
    std::printf("\n[%s ERROR] Input Parameter [ CL No. %d ]\n", me, NSkvnxCLNo);
    return BdgFail(-1);
  }
  NSkvnfOffAreaDat* oad = *oadP;
  auto line = [oad](int l) -> NSkvnfUnCutRng* {
    return l == 1 ? oad->astLinSP : oad->arAstLinSA[l >= 3 ? 1 : 0];
  };
  const bool dbg = trs::DbgOn(bdg_trc);
  char pre[64] = "";
  if (dbg) trs::DbgPre(pre, me);
  for (int l = 1; l < oad->numLine; ++l) {
    NSkvnfUnCutRng* scn = line(l);
    if (!hasRanges(scn)) continue;
    if (dbg) BdgSnpLinF("\n%s ---> Offset Area Clip for %2d", pre, l);
    int sub = 0;
    if (int rc = clipLine(nullptr, elt, scn, 4, &sub); rc != 0) {
      std::printf(sub == 1 ? "\n[%s ERROR] in NSkvnClpRngCL(): %d [ CL No. %d, Clip Line = %d ]\n"
                           : "\n[%s ERROR] in NSkvnClpExpRG(): %d [ CL No. %d, Clip Line = %d ]\n",
                  me, rc, NSkvnxCLNo, l);
      return BdgFail(sub == 1 ? -4 : -5);
    }
  }
  for (int l = 1; l < oad->numLine; ++l) {
    if (hasRanges(line(l))) return 0;
  }
  return 1;
}

int NSkvnMakBndBD(NSplbfEltPPts* elt, NSkvnfBndLine* bnd) {
  BDG_TRACE(BDG_ID_NSkvnMakBndBD, "NSkvnMakBndBD");
  static const char me[] = "NSkvnMakBndBD";
  if (elt == nullptr || bnd == nullptr || (bnd->numLin > 0 && bnd->linSP == nullptr)) {
    std::printf("\n[%s ERROR] Input Parameter [ CL No. %d ]\n", me, NSkvnxCLNo);
    return BdgFail(-1);
  }
  const bool dbg = trs::DbgOn(bdg_trc);
  char pre[64] = "";
  if (dbg) trs::DbgPre(pre, me);
  for (int l = 0; l < bnd->numLin; ++l) {
    NSkvnfUnCutRng* scn = &bnd->linSP[l];
    if (!hasRanges(scn)) continue;
    if (dbg) BdgSnpLinF("\n%s ---> BndLine Clip for %2d", pre, l);
    int sub = 0;
    if (int rc = clipLine(nullptr, elt, scn, 9, &sub); rc != 0) {
      std::printf(sub == 1 ? "\n[%s ERROR] in NSkvnClpRngCL(): %d [ CL No. %d, Clip Line = %d ]\n"
                           : "\n[%s ERROR] in NSkvnClpExpRG(): %d [ CL No. %d, Clip Line = %d ]\n",
                  me, rc, NSkvnxCLNo, l);
      return BdgFail(sub == 1 ? -4 : -5);
    }
  }
  return 0;
}
