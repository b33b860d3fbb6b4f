// The SNAP section: the selection of the polyline dump in the snap output,
// the debug path files with their selection, and the diagnostic switches.
#include <cerrno>
#include <cstdlib>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "driver/nskvn.h"
#include "driver/prm_internal.h"

namespace {

struct SnpCtx {
  NSprmfSnpPly* ply;
  NScmnfDbgPthSet* pth;
  bool plySeen;  // the first PLY line of this appearance was read
};

// The decimal integer at the start of the token: false when there is none.
bool IntLead(const char* tok, std::int32_t* val) {
  if (tok == nullptr) return false;
  char* end = nullptr;
  errno = 0;
  long long v = std::strtoll(tok, &end, 10);
  if (end == tok || errno != 0 || v < INT32_MIN || v > INT32_MAX) return false;
  *val = static_cast<std::int32_t>(v);
  return true;
}

// "PLY" [a [b [c]]]: the numbers end where the first token is not one.
void snpPly(SnpCtx* c, const NSprmfLine* l) {
  std::int32_t* dst[3] = {&c->ply->plySelA[0], &c->ply->plySelA[1], &c->ply->plyLvl};
  for (int i = 0; i < 3; ++i) {
    const char* tok = NSprmTok(l, 1 + i);
    std::int32_t v;
    if (!IntLead(tok, &v)) return;
    *dst[i] = v;
    if (!NSprmIntEnd(tok, &v)) return;
  }
}

// "DBGPATHPRM" dir ["POS" lo hi | "NO" lo hi].
int snpPthPrm(SnpCtx* c, const NSprmfLine* l) {
  NScmnfDbgPthSet* p = c->pth;
  const char* d = NSprmTok(l, 1);
  int dir = NSprmIs(d, "X") ? 1 : NSprmIs(d, "Y") ? 2 : NSprmIs(d, "XY") ? 3 : 0;
  if (dir == 0) return 0;
  p->dir = dir;
  const char* sel = NSprmTok(l, 2);
  if (sel == nullptr) {
    p->selKnd = 3;
    p->posA[0] = -10000.0;
    p->posA[1] = 10000.0;
    p->noA[0] = 0;
    p->noA[1] = 10000;
  } else if (NSprmIs(sel, "POS")) {
    double lo, hi;
    if (!NSprmRealEnd(NSprmTok(l, 3), &lo) || !NSprmRealEnd(NSprmTok(l, 4), &hi)) return 0;
    p->selKnd = 1;
    p->posA[0] = lo;
    p->posA[1] = hi;
  } else if (NSprmIs(sel, "NO")) {
    std::int32_t lo, hi;
    if (!NSprmIntEnd(NSprmTok(l, 3), &lo) || !NSprmIntEnd(NSprmTok(l, 4), &hi)) return 0;
    p->selKnd = 2;
    p->noA[0] = lo;
    p->noA[1] = hi;
  } else {
    return 0;
  }
  p->pthOn = 1;
  return 1;
}

// "DBGPATHENT" name key kind ["SNAP" [level]]: the next entry of the table.
int snpPthEnt(SnpCtx* c, const NSprmfLine* l) {
  NScmnfDbgPthSet* p = c->pth;
  const char* name = NSprmTok(l, 1);
  std::int32_t key, kind, lvl = 0;
  if (name == nullptr || !NSprmIntEnd(NSprmTok(l, 2), &key) || !NSprmIntEnd(NSprmTok(l, 3), &kind))
    return 0;
  const char* snp = NSprmTok(l, 4);
  if (snp != nullptr && !NSprmIs(snp, "SNAP")) return 0;
  if (snp != nullptr && NSprmTok(l, 5) != nullptr && !NSprmIntEnd(NSprmTok(l, 5), &lvl)) return 0;
  // The table holds ten entries; a further one is refused.
  if (p->entNum >= NSCMN_DBGPTH_MAX) return 0;
  NScmnfDbgPth* e = &p->entA[p->entNum];
  NSprmCopy(e->filNam, sizeof(e->filNam), name);
  e->key = key;
  e->kind = static_cast<std::uint8_t>(kind);
  if (snp != nullptr) {
    e->snpFlg = 1;
    e->snpLvl = static_cast<std::uint8_t>(lvl);
  }
  ++p->entNum;
  return 1;
}

int snpKey(void* vctx, const NSprmfLine* l) {
  SnpCtx* c = static_cast<SnpCtx*>(vctx);
  const char* key = NSprmTok(l, 0);
  if (NSprmIs(key, "PLY")) {
    if (c->plySeen) return 2;
    c->plySeen = true;
    snpPly(c, l);
    return 1;
  }
  if (NSprmIs(key, "DBGPATHPRM")) return snpPthPrm(c, l);
  if (NSprmIs(key, "DBGPATHENT")) return snpPthEnt(c, l);
  if (NSprmIs(key, "LDMTYPE")) {
    if (NSprmIs(NSprmTok(l, 1), "DBGLDM")) c->pth->dbgLdm = 1;
    return 1;
  }
  if (NSprmIs(key, "DBGPATHPOS")) {
    double lo, hi;
    if (!NSprmRealEnd(NSprmTok(l, 1), &lo) || !NSprmRealEnd(NSprmTok(l, 2), &hi)) return 0;
    c->pth->areA[0] = lo;
    c->pth->areA[1] = hi;
    return 1;
  }
  if (NSprmIs(key, "DBGPATHEID")) {
    double v;
    if (!NSprmRealEnd(NSprmTok(l, 1), &v)) return 0;
    c->pth->entId = NSprmCut(v);
    return 1;
  }
  if (NSprmIs(key, "DBGPATHCAL")) {
    const char* w = NSprmTok(l, 1);
    if (NSprmIs(w, "ALL")) c->pth->pthCal = 0;
    if (NSprmIs(w, "PART")) c->pth->pthCal = 1;
    return 1;
  }
  return 0;
}

}  // namespace

int NSprmSetSnpC(int fd, int* lineNo) {
  BDG_TRACE(BDG_ID_NSprmSetSnpC, "NSprmSetSnpC");
  if (NSprmxSnpPly == nullptr || NScmnxDbgPth == nullptr) {
    BdgErrSts(-1);
    return -1;
  }
  SnpCtx c{NSprmxSnpPly, NScmnxDbgPth, false};
  return NSprmRdSec(fd, lineNo, "SNAP_END", &c, snpKey, nullptr);
}
