// The parameter file: makes the case records with their defaults, reads the
// file line by line, hands each section to its reader, echoes every line and
// checks the offset radius (tool radius + THICK) at both ends.
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "base/bf.h"
#include "driver/nskvn.h"
#include "driver/prm_internal.h"
#include "entity/nsatr.h"

namespace {

enum class PrmSec : int { None, Snap, CalCond, CutCond, Tool, KorvanCal, Approach, Retract, Pickfeed };

struct PrmHead {
  const char* word;
  PrmSec sec;
};

constexpr PrmHead kHeads[] = {
    {"SNAP_START", PrmSec::Snap},           {"CAL_COND_START", PrmSec::CalCond},
    {"CUT_COND_START", PrmSec::CutCond},    {"TOOL_START", PrmSec::Tool},
    {"KORVAN_CAL_START", PrmSec::KorvanCal}, {"APPROACH_START", PrmSec::Approach},
    {"RETRACT_START", PrmSec::Retract},     {"PICKFEED_START", PrmSec::Pickfeed},
};

PrmSec prmFilSectionOf(const char* tok) {
  for (const PrmHead& h : kHeads)
    if (std::strcmp(tok, h.word) == 0) return h.sec;
  return PrmSec::None;
}

int prmFilReadSection(PrmSec sec, int fd, NSkvnfPrmSet* root, int* lineNo, const char* casNam) {
  switch (sec) {
    case PrmSec::Snap: return NSprmSetSnpC(fd, lineNo);
    case PrmSec::CalCond: return NSprmSetCalC(fd, root, lineNo);
    case PrmSec::CutCond: return NSprmSetCutC(fd, root, lineNo);
    case PrmSec::Tool: return NSprmSetTool(fd, root, lineNo);
    case PrmSec::KorvanCal: return NSkvnSetPrmC(fd, root, lineNo, casNam);
    case PrmSec::Approach: return NSprmSetAprC(fd, root, lineNo);
    case PrmSec::Retract: return NSprmSetRetC(fd, root, lineNo);
    case PrmSec::Pickfeed: return NSprmSetPicC(fd, root, lineNo);
    case PrmSec::None: break;
  }
  return -1;
}

// The offset radius r = tool radius + THICK. A THICK that takes it to about
// 0 or below leaves no offset to make: the radius would feed square roots
// of negative numbers. One so large that the doubles where the offset
// surfaces lie cannot tell apart the lengths the stages compare (or whose
// square is no number) could only give meshes beyond memory and NaN
// pitches; the tolerances against the model's reach are INIT's check.
int prmFilCheckThick(const NSkvnfCalCnd* cal) {
  const double rad = cal->toolSetSP->toolSP->diamet * 0.5;
  const double r = rad + cal->thick;
  const double m = cal->tol <= 0.01 ? cal->tol : 0.01;
  if (r < m) {
    std::printf("ERROR:THICK in the -direction which is equal to tool radius can't be indicated.\n");
    std::printf("ERROR:THICK=%f  tool radius=%f\n", cal->thick, rad);
  } else if (!(NSkvnSpacingAt(r, HUGE_VAL) >= 0.0)) {
    std::printf("ERROR:THICK=%g  tool radius=%g: the offset radius %g (tool radius + THICK) is too "
                "large: doubles there are %g apart, too coarse for the lengths of 1e-06 the "
                "calculation resolves\n",
                cal->thick, rad, r, std::fabs(r) * DBL_EPSILON);
  } else {
    return 0;
  }
  BdgErrSts(-4);
  std::printf("### NSkvnSetPrm ERROR(%d): Parameter Set\n", -4);
  return -4;
}

}  // namespace

int NSkvnSetPrm(const char* prmFil, NSkvnfPrmSet* root) {
  BDG_TRACE(BDG_ID_NSkvnSetPrm, "NSkvnSetPrm");
  if (NSkvnSetIni(root) < 0) {
    BdgErrSts(-10);
    std::printf("### NSkvnSetPrm ERROR(%d) \n", -10);
    return -10;
  }
  int fd = Bfopn(Bfhost(), prmFil, "TR", "B");
  if (fd < 0) {
    BdgErrSts(-1);
    std::printf("### NSkvnSetPrm ERROR(%d): File Open, fd = %d\n", -1, fd);
    if (BfDevChk(prmFil) != 0)
      std::printf("### NSkvnSetPrm ERROR(%d): %s is a device, not a file\n", -1, prmFil);
    return -1;
  }
  char kind = ' ';
  char perm[10];
  std::int32_t rec[6];
  if (Bfstat(Bfhost(), prmFil, &kind, perm, rec) == 0 && rec[2] > NSPRM_FILMAX) {
    Bfcls(fd);
    BdgErrSts(-1);
    std::printf("### NSkvnSetPrm ERROR(%d): File longer than %d bytes\n", -1, NSPRM_FILMAX);
    return -1;
  }

  int lineNo = 0;
  int errCnt = 0;
  bool begun = false;
  bool toolOk = false;
  bool calOk = false;
  NSprmfLine line;
  while (NSprmGetLine(fd, &line)) {
    const char* key = NSprmTok(&line, 0);
    bool ok;
    if (line.bad) {
      ok = false;
    } else if (key == nullptr || NSprmIsCmt(&line)) {
      ok = true;
    } else if (std::strcmp(key, "BEGIN_PARAMETER") == 0) {
      ok = !begun;
      begun = true;
    } else if (PrmSec sec = prmFilSectionOf(key); sec != PrmSec::None) {
      const char* casNam = NSprmTok(&line, 1);
      ok = begun && (sec != PrmSec::KorvanCal || casNam != nullptr);
      if (ok) {
        NSprmEcho(&lineNo, 1, &line);
        int rs = prmFilReadSection(sec, fd, root, &lineNo, casNam);
        if (rs < 0) {
          Bfcls(fd);
          BdgErrSts(-10);
          std::printf("### NSkvnSetPrm ERROR(%d) \n", -10);
          return -10;
        }
        if (rs == 0 && sec == PrmSec::Tool) toolOk = true;
        if (rs == 0 && sec == PrmSec::KorvanCal) calOk = true;
        if (rs > 0) ++errCnt;
        continue;
      }
    } else if (std::strcmp(key, "END_PARAMETER") == 0) {
      ok = begun && toolOk && calOk;
    } else {
      ok = false;
    }
    if (!ok) ++errCnt;
    NSprmEcho(&lineNo, ok ? 1 : 0, &line);
  }

  if (Bfcls(fd) != 0) {
    BdgErrSts(-2);
    std::printf("### NSkvnSetPrm ERROR(%d): File Close\n", -2);
    return -2;
  }
  if (errCnt != 0) {
    BdgErrSts(-3);
    std::printf("### NSkvnSetPrm ERROR(%d): Parameter Set\n", -3);
    return -3;
  }
  // Without any TOOL section the tool radius is unknown: refuse the file
  // rather than check THICK against a diameter that was never given.
  if (!toolOk) {
    BdgErrSts(-3);
    std::printf("### NSkvnSetPrm ERROR(%d): No TOOL Section\n", -3);
    return -3;
  }

  return prmFilCheckThick(root->calCndSP);
}
