// The region, constraint and pin information files: the CAD ids they list
// turned into the run's target flags (surfaces, boundaries, vertices),
// constraint flags (surfaces) and pin flags (boundaries), and with OUTBND
// the outer edges of the surface groups with their outer vertices.
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "base/bf.h"
#include "base/bm.h"
#include "common/nscmn.h"
#include "common/region_info_internal.h"
#include "entity/nsapi.h"
#include "entity/nsatr.h"
#include "model/nsglb.h"
#include "run/nskvn_run.h"

namespace {

// Counts of the region model: entities, loops, boundaries, vertices.
struct MdlCnt {
  std::int32_t e = 0, l = 0, b = 0, v = 0;
  std::int32_t all() const { return e + l + b + v; }
};

MdlCnt cmnCnt(int mdlNo) {
  MdlCnt c;
  if (mdlNo < 1 || mdlNo > NSAPI_RDMAX || !NSapiStarted()) return c;
  const NSapiIdTbl& t = NSapixStore.tbl[mdlNo];
  c.e = t.numelt;
  c.l = t.numlop;
  c.b = t.numbnd;
  c.v = t.numvtx;
  return c;
}

NSkvnfCalCnd* cmnCal() { return NSkvnxPrmSet.calCndSP; }

// An error line of these functions (fmt with the status), then the report.
int cmnErr(const char* fmt, int status) {
  std::printf(fmt, status);
  return BdgFail(status);
}

// Flag position (index - 1) of an id of model mdlNo among n flags; -1 when
// the id is of another model or beyond them.
std::int32_t cmnPos(std::int32_t id, int mdlNo, std::int32_t n) {
  const std::int32_t k = NSapiIdx(id);
  if (NSapiMdl(id) != mdlNo || k < 1 || k > n) return -1;
  return k - 1;
}

// n zero flag bytes (one at least, so an empty model still has an array).
std::uint8_t* cmnFlags(std::int32_t uid, std::int32_t n) {
  return static_cast<std::uint8_t*>(BmCAllocAry(uid, n > 0 ? n : 1, 1));
}

// Replaces a flag array of the record, freeing the one it held.
void cmnPut(std::uint8_t** slot, std::uint8_t* f) {
  if (*slot != nullptr) BmFreeArea(*slot);
  *slot = f;
}

// Frees an id list; false when the memory manager refuses.
bool cmnFreeIds(std::int32_t** ids, std::int32_t* n) {
  bool ok = *ids == nullptr || BmFreeArea(*ids) == 0;
  *ids = nullptr;
  *n = 0;
  return ok;
}

// A bounded surface: 310 to 370, the infinite plane (311) left out.
bool cmnIsSrf(std::int32_t type) {
  return type >= NSATR_PLN && type <= NSATR_FSRF && type != NSATR_INFPN;
}

// The entity of a CAD id when it is of model mdlNo and its type passes:
// the id, or 0.
template <typename Pass>
std::int32_t cmnFind(int mdlNo, std::int32_t cadid, Pass pass) {
  std::int32_t type = 0, id = 0;
  if (NSapiInqSzFId(mdlNo, cadid, &type, &id) != 0 || !pass(type) || NSapiMdl(id) != mdlNo)
    return 0;
  return id;
}

// The ENTRY-ID token: a C integer with base prefix (decimal, "0x"
// hexadecimal, leading "0" octal, optional sign) that fills the token, is
// not 0 and fits an int32.
bool cmnEntId(const char* tok, std::int32_t* v) {
  if (tok == nullptr) return false;
  const char* p = tok + (tok[0] == '+' || tok[0] == '-' ? 1 : 0);
  if (*p < '0' || *p > '9') return false;
  errno = 0;
  char* end = nullptr;
  const long long x = std::strtoll(tok, &end, 0);
  if (errno != 0 || *end != '\0' || x == 0 || x < INT32_MIN || x > INT32_MAX) return false;
  *v = static_cast<std::int32_t>(x);
  return true;
}

bool cmnSep(char c) { return c == ' ' || c == ',' || c == '\t'; }

// After a line longer than one read: reads and drops the rest of the line.
// True when the line's last token runs on into the rest (it was cut).
bool cmnDropRest(int fd, const NSprmfLine* line) {
  const std::size_t len = std::strlen(line->echo);
  const bool open = len > 0 && !cmnSep(line->echo[len - 1]);
  bool first = true, runsOn = false;
  NSprmfLine more;
  do {
    if (NSprmGetLine(fd, &more) == 0) break;
    if (first) runsOn = open && more.echo[0] != '\0' && !cmnSep(more.echo[0]);
    first = false;
  } while (more.cut);
  return runsOn;
}

// The entry reader shared by the three files: the ENTRY-IDs of the file in
// file order into a list of the memory manager (grown by 1000 ids). Codes
// as NScmnGetSrfTa; freeErr is the line printed when a dropped list cannot
// be freed.
int cmnRdIds(const BdgTrcGuard& trc, int mdlNo, int fd, std::int32_t* numP, std::int32_t** idsP,
             int* lineNo, const char* freeErr) {
  constexpr std::int32_t kStep = 1000;
  *numP = 0;
  *idsP = nullptr;
  if (fd < 0 || mdlNo == 0) return 1;
  std::int32_t cap = kStep;
  std::int32_t* ids = static_cast<std::int32_t*>(BmAllocAry(trc.id(), cap, sizeof(std::int32_t)));
  if (ids == nullptr) return 2;
  const bool snap = trc.snapping();
  std::int32_t n = 0;
  int code = 0;
  NSprmfLine line;
  while (code == 0 && NSprmGetLine(fd, &line) != 0) {
    // A line longer than one read is taken as its first 127 characters; an
    // ENTRY-ID that the cut splits is refused.
    const bool split = line.cut != 0 && cmnDropRest(fd, &line) && line.ntok == 4;
    ++*lineNo;
    std::int32_t v = 0;
    const bool skip = line.bad == 0 && (NSprmIsCmt(&line) || line.ntok < 4);
    const bool ok = skip || (line.bad == 0 && !split && cmnEntId(NSprmTok(&line, 3), &v));
    if (snap) BdgSnpLinF(ok ? "  %2d           %s" : "  %2d <*Error*> %s", *lineNo, line.echo);
    if (skip || !ok) continue;
    if (n == cap) {
      std::int32_t* g = static_cast<std::int32_t*>(BmReallocAry(ids, cap + kStep, sizeof(std::int32_t)));
      if (g == nullptr) {
        code = 3;
        break;
      }
      ids = g;
      cap += kStep;
    }
    ids[n++] = v;
  }
  if (code != 0) {
    if (BmFreeArea(ids) != 0) return cmnErr(freeErr, -1);
    return code;
  }
  if (snap)
    for (std::int32_t i = 0; i < n; ++i) BdgSnpLinF("[%d]ENTITY-ID = %d", i + 1, ids[i]);
  *numP = n;
  *idsP = ids;
  return 0;
}

// Opens an information file for reading: its handle, or NSCMN_NOFILE after
// the warning line (fmt with the open's status).
int cmnOpen(const char* name, const char* warnFmt) {
  const int fd = Bfopn(Bfhost(), name, "TR", "B");
  if (fd >= 0) return fd;
  std::printf(warnFmt, fd);
  return NSCMN_NOFILE;
}

}  // namespace

int NScmnSetRgnIf(int mdlNo, int opt) {
  BDG_TRACE(BDG_ID_NScmnSetRgnIf, "NScmnSetRgnIf");
  NSkvnfCalCnd* cal = cmnCal();
  NScmnfRgnInf* rgn = cal != nullptr ? cal->rgnInfSP : nullptr;
  if (rgn == nullptr) return BdgFail(-1);
  rgn->mdlNo = mdlNo;
  rgn->ofsFlg = 0;
  int fd = NSCMN_NOFILE;
  if (rgn->rgnInfFilA[0] != '\0')
    fd = cmnOpen(rgn->rgnInfFilA, "### NScmnSetRgnIf WARNING : RgnInfoFile Read Fault(%d)\n");

  NScmnfSfInf sf{};
  NScmnfBdInf bd{};
  int lineNo = 0;
  int sum = 0;
  // An error ends the function with its own status; the entries read and
  // the region file are let go first.
  auto fail = [&](int own, const char* step, int st) {
    if (step != nullptr)
      std::printf("### NScmnSetRgnIf ERROR(%d): %s Function = %d\n", own, step, st);
    cmnFreeIds(&sf.tarIdA, &sf.tarNum);
    cmnFreeIds(&sf.cnsIdA, &sf.cnsNum);
    cmnFreeIds(&bd.pinIdA, &bd.pinNum);
    if (fd >= 0) Bfcls(fd);
    return BdgFail(own);
  };
  auto warn = [&](int base, const char* what, int st) {
    sum += base + st;
    std::printf("\n### NScmnSetRgnIf WARNING : %s Fault(%d)\n", what, st);
  };

  int st = NScmnGetSfInf(mdlNo, fd, &sf, &lineNo);
  if (st < 0) return fail(-1, "NScmnGetSfInf", st);
  if (st > 0) warn(100, "SrfInfo Read", st);
  st = NScmnSetSfInf(mdlNo, fd, &sf);
  if (st < 0) return fail(-2, "NScmnSetSfInf", st);
  if (st > 0) warn(200, "SrfInfo Set", st);

  if (cal->setEdgFlg == 1) {
    const double tolA[2] = {cal->dist, cal->ang};
    const bool tar = opt == 1 && cal->setTarFlg == 1 && rgn->tarFlg != nullptr;
    const std::int32_t maxelt = tar ? cmnCnt(mdlNo).e : 0;
    st = NSglbSetEdgOt(mdlNo, maxelt, tar ? rgn->tarFlg : nullptr, tolA, cal->outTol,
                       cal->outAtariA[0], cal->outAtariA[1], cal->outSize, 1, &cal->edgInfSP);
    if (st < 0) return fail(-3, "NSglbSetEdgOt", st);
    if (st > 0) std::printf("### NSglbSetEdgOt WARNING : Set Edge Info Fault\n");
    if (cal->edgInfSP != nullptr) {
      st = NSglbGetEdgOt(&cal->edgInfSP, maxelt, tolA, cal->outTol, cal->outAtariA[0],
                         cal->outInLoop);
      if (st < 0) return fail(-90, nullptr, st);
      if (st > 0) std::printf("### NSglbGetEdgOt WARNING : Set Edge Info Fault\n");
    }
  }

  st = NScmnGetBdInf(mdlNo, fd, &bd, &lineNo);
  if (st < 0) return fail(-7, "NScmnGetBdInf", st);
  if (st > 0) warn(500, "BndInfo Get", st);
  st = NScmnSetBdInf(mdlNo, fd, &bd);
  if (st < 0) return fail(-4, "NScmnSetBdInf", st);
  if (st > 0) warn(300, "BndInfo Set", st);
  st = NScmnSetVxInf(mdlNo, fd);
  if (st < 0) return fail(-5, "NScmnSetVxInf", st);
  if (st > 0) warn(400, "VtxInfo Set", st);

  if (fd >= 0 && Bfcls(fd) != 0) return cmnErr("### NScmnSetRgnIf ERROR(%d): RgnInfoFile Close\n", -6);
  rgn->ofsFlg = rgn->cnsFlg != nullptr || rgn->pinFlg != nullptr ? 1 : 0;
  return sum;
}

int NScmnGetSfInf(int mdlNo, int fd, NScmnfSfInf* sfInf, int* lineNo) {
  BDG_TRACE(BDG_ID_NScmnGetSfInf, "NScmnGetSfInf");
  NSkvnfCalCnd* cal = cmnCal();
  int r = 0;
  if (fd >= 0) {
    int st = NScmnGetSrfTa(mdlNo, fd, sfInf, lineNo);
    if (st < 0) return cmnErr("### NScmnGetSfInf ERROR(%d): NScmnGetSrfTa Function\n", -1);
    if (st == 0) cal->setTarFlg = 1;
    if (st > 0) r = 10 + st;
  }
  const char* cns = cal->rgnInfSP->cnsInfFilA;
  if (cns[0] != '\0') {
    int cfd = cmnOpen(cns, "### NScmnGetSfInf WARNING : CnsSrfInfoFile Read Fault(%d)\n");
    if (cfd >= 0) {
      int st = NScmnGetSrfCs(mdlNo, cfd, sfInf, lineNo);
      const int cl = Bfcls(cfd);
      if (st < 0) return cmnErr("### NScmnGetSfInf ERROR(%d): NScmnGetSrfCs Function\n", -2);
      if (cl != 0) return cmnErr("### NScmnGetSfInf ERROR(%d): CnsInfoFile Close\n", -3);
      if (st > 0) r = 20 + st;
    }
  }
  return r;
}

int NScmnSetSfInf(int mdlNo, int fd, NScmnfSfInf* sfInf) {
  BDG_TRACE(BDG_ID_NScmnSetSfInf, "NScmnSetSfInf");
  int r = 0, err = 0;
  bool cns = true;
  if (fd >= 0 && cmnCal()->setTarFlg == 1) {
    const int st = NScmnSetSrfTa(mdlNo, sfInf);
    if (st < 0) err = -1;
    if (st > 0) {
      r = 10 + st;
      cns = false;
    }
  }
  if (err == 0 && cns && sfInf->cnsNum > 0) {
    const int st = NScmnSetSrfCs(mdlNo, sfInf);
    if (st < 0) err = -3;
    if (st > 0) r = 20 + st;
  }
  const bool tarFreed = cmnFreeIds(&sfInf->tarIdA, &sfInf->tarNum);
  const bool cnsFreed = cmnFreeIds(&sfInf->cnsIdA, &sfInf->cnsNum);
  if (err != 0) return BdgFail(err);
  if (!tarFreed) return cmnErr("### NScmnSetSfInf ERROR(%d): Memory Free\n", -2);
  if (!cnsFreed) return cmnErr("### NScmnSetSfInf ERROR(%d): Memory Free\n", -4);
  return r;
}

int NScmnGetBdInf(int mdlNo, int, NScmnfBdInf* bdInf, int* lineNo) {
  BDG_TRACE(BDG_ID_NScmnGetBdInf, "NScmnGetBdInf");
  const char* pin = cmnCal()->rgnInfSP->pinInfFilA;
  if (pin[0] == '\0') return 0;
  const int pfd = cmnOpen(pin, "### NScmnGetBdInf WARNING : PinBndInfoFile Read Fault(%d)\n");
  if (pfd < 0) return 0;
  const int st = NScmnGetBndPn(mdlNo, pfd, bdInf, lineNo);
  const int cl = Bfcls(pfd);
  if (st < 0) return cmnErr("### NScmnGetBdInf ERROR(%d): NScmnGetBndPn Function\n", -1);
  if (cl != 0) return cmnErr("### NScmnGetBdInf ERROR(%d): PinInfoFile Close\n", -2);
  return st > 0 ? 10 + st : 0;
}

int NScmnSetBdInf(int mdlNo, int fd, NScmnfBdInf* bdInf) {
  BDG_TRACE(BDG_ID_NScmnSetBdInf, "NScmnSetBdInf");
  int r = 0, err = 0;
  if (mdlNo == 0) {
    r = 1;
  } else {
    bool pin = true;
    if (fd >= 0) {
      const int st = NScmnSetBndTa(mdlNo);
      if (st < 0) err = -1;
      if (st > 0) {
        r = 10 + st;
        pin = false;
      }
    }
    if (err == 0 && pin && bdInf->pinNum > 0) {
      const int st = NScmnSetBndPn(mdlNo, bdInf);
      if (st < 0) err = -2;
      if (st > 0) r = 20 + st;
    }
  }
  const bool freed = cmnFreeIds(&bdInf->pinIdA, &bdInf->pinNum);
  if (err != 0) return BdgFail(err);
  if (!freed) return BdgFail(-3);
  return r;
}

int NScmnSetVxInf(int mdlNo, int fd) {
  BDG_TRACE(BDG_ID_NScmnSetVxInf, "NScmnSetVxInf");
  if (mdlNo == 0) return 1;
  NSkvnfCalCnd* cal = cmnCal();
  NScmnfRgnInf* rgn = cal->rgnInfSP;
  std::uint8_t* tar = fd >= 0 && cal->setTarFlg == 1 ? rgn->tarFlg : nullptr;
  const bool edg = cal->edgInfSP != nullptr;
  if (tar == nullptr && !edg) return 0;
  const MdlCnt c = cmnCnt(mdlNo);
  const std::int32_t vtx0 = c.e + c.l + c.b;  // flag position of the first vertex
  if (tar != nullptr) std::memset(tar + vtx0, 2, static_cast<std::size_t>(c.v));
  std::uint8_t* out = nullptr;
  if (edg) {
    out = cmnFlags(BDG_ID_NScmnSetVxInf, c.v);
    if (out == nullptr) return cmnErr("### NScmnSetVxInf ERROR(%d) : Memory Alloc\n", -1);
  }
  // Vertex position among the model's vertices, -1 for none.
  auto vpos = [&](std::int32_t id) {
    const std::int32_t p = cmnPos(id, mdlNo, c.all());
    return p >= vtx0 ? p - vtx0 : -1;
  };
  for (std::int32_t k = 0; k < c.b; ++k) {
    const std::int32_t bnd = NSapiMkId(mdlNo, c.e + c.l + 1 + k);
    std::int32_t sv = 0, ev = 0;
    if (NSapiInqEdgVx(bnd, &sv, &ev) != 0 || (sv == 0 && ev == 0)) continue;
    const std::int32_t ps = vpos(sv), pe = vpos(ev);
    if (tar != nullptr && tar[c.e + c.l + k] == 0) {
      if (ps >= 0) tar[vtx0 + ps] = 0;
      if (pe >= 0) tar[vtx0 + pe] = 0;
    }
    if (!edg) continue;
    std::uint8_t of = 0;
    std::int32_t ns = 0;
    double* sec = nullptr;
    if (NSglbGetEdgSc(bnd, &of, &ns, &sec) < 0) of = 0;
    if (sec != nullptr && BmFreeArea(sec) != 0) {
      BmFreeArea(out);
      return cmnErr("### NScmnSetVxInf ERROR(%d) : Memory Free\n", -1);
    }
    if ((of == 1 || of == 6 || of == 3) && ps >= 0) out[ps] = 1;
    if ((of == 1 || of == 6 || of == 4) && pe >= 0) out[pe] = 1;
  }
  if (!edg) return 0;
  // Outer marks spread to later vertices within OUT_TOL, and on from them.
  const double tol2 = cal->outTol * cal->outTol;
  for (std::int32_t i = 0; i < c.v; ++i) {
    double pi[3];
    if (out[i] != 1 || NSapiGetVtx(NSapiMkId(mdlNo, vtx0 + 1 + i), pi) != 0) continue;
    for (std::int32_t j = i + 1; j < c.v; ++j) {
      double pj[3];
      if (out[j] == 1 || NSapiGetVtx(NSapiMkId(mdlNo, vtx0 + 1 + j), pj) != 0) continue;
      const double dx = pj[0] - pi[0], dy = pj[1] - pi[1], dz = pj[2] - pi[2];
      if (dx * dx + dy * dy + dz * dz <= tol2) out[j] = 1;
    }
  }
  cal->edgVtxNum = c.v;
  cmnPut(&cal->edgVtxFlg, out);
  return 0;
}

int NScmnGetSrfTa(int mdlNo, int fd, NScmnfSfInf* sfInf, int* lineNo) {
  BDG_TRACE(BDG_ID_NScmnGetSrfTa, "NScmnGetSrfTa");
  const int st = cmnRdIds(bdg_trc, mdlNo, fd, &sfInf->tarNum, &sfInf->tarIdA, lineNo,
                          "### NScmnGetSrfTa ERROR(%d) : Memory Free\n");
  if (st == 2 || st == 3) cmnCal()->setTarFlg = 0;
  return st;
}

int NScmnGetSrfCs(int mdlNo, int fd, NScmnfSfInf* sfInf, int* lineNo) {
  BDG_TRACE(BDG_ID_NScmnGetSrfCs, "NScmnGetSrfCs");
  return cmnRdIds(bdg_trc, mdlNo, fd, &sfInf->cnsNum, &sfInf->cnsIdA, lineNo,
                  "### NScmnGetSrfCs ERROR(%d): Memory Free\n");
}

int NScmnGetBndPn(int mdlNo, int fd, NScmnfBdInf* bdInf, int* lineNo) {
  BDG_TRACE(BDG_ID_NScmnGetBndPn, "NScmnGetBndPn");
  return cmnRdIds(bdg_trc, mdlNo, fd, &bdInf->pinNum, &bdInf->pinIdA, lineNo,
                  "### NScmnGetBndPn ERROR(%d) : Memory Free\n");
}

int NScmnSetSrfTa(int mdlNo, NScmnfSfInf* sfInf) {
  BDG_TRACE(BDG_ID_NScmnSetSrfTa, "NScmnSetSrfTa");
  NSkvnfCalCnd* cal = cmnCal();
  if (mdlNo == 0) {
    cal->setTarFlg = 0;
    return 1;
  }
  const MdlCnt c = cmnCnt(mdlNo);
  std::uint8_t* f = cmnFlags(BDG_ID_NScmnSetSrfTa, c.all());
  if (f == nullptr) {
    cal->setTarFlg = 0;
    return 3;
  }
  for (std::int32_t i = 0; i < sfInf->tarNum; ++i) {
    const std::int32_t p = cmnPos(cmnFind(mdlNo, sfInf->tarIdA[i], cmnIsSrf), mdlNo, c.e);
    if (p >= 0) f[p] = 2;
  }
  cmnPut(&cal->rgnInfSP->tarFlg, f);
  return 0;
}

int NScmnSetSrfCs(int mdlNo, NScmnfSfInf* sfInf) {
  BDG_TRACE(BDG_ID_NScmnSetSrfCs, "NScmnSetSrfCs");
  if (mdlNo == 0) return 1;
  const MdlCnt c = cmnCnt(mdlNo);
  std::uint8_t* f = cmnFlags(BDG_ID_NScmnSetSrfCs, c.e);
  if (f == nullptr) return 2;
  for (std::int32_t i = 0; i < sfInf->cnsNum; ++i) {
    const std::int32_t p = cmnPos(cmnFind(mdlNo, sfInf->cnsIdA[i], cmnIsSrf), mdlNo, c.e);
    if (p >= 0) f[p] = 1;
  }
  cmnPut(&cmnCal()->rgnInfSP->cnsFlg, f);
  return 0;
}

int NScmnSetBndTa(int mdlNo) {
  BDG_TRACE(BDG_ID_NScmnSetBndTa, "NScmnSetBndTa");
  NSkvnfCalCnd* cal = cmnCal();
  if (cal->setTarFlg != 1) return 0;
  NScmnfRgnInf* rgn = cal->rgnInfSP;
  if (mdlNo == 0) {
    cal->setTarFlg = 0;
    std::uint8_t* f = rgn->tarFlg;
    rgn->tarFlg = nullptr;
    if (f != nullptr && BmFreeArea(f) != 0)
      return cmnErr("### NScmnGetBdInf ERROR(%d): Memory Free\n", -1);
    return 1;
  }
  std::uint8_t* f = rgn->tarFlg;
  if (f == nullptr) return 0;
  const MdlCnt c = cmnCnt(mdlNo);
  const std::int32_t bnd0 = c.e + c.l;  // flag position of the first boundary
  std::memset(f + bnd0, 2, static_cast<std::size_t>(c.b));
  // A boundary stays a target only when every surface on its sides is one.
  auto notTarget = [&](std::int32_t srf) {
    const std::int32_t p = srf != 0 ? cmnPos(srf, mdlNo, c.e) : -1;
    return p >= 0 && f[p] == 0;
  };
  for (std::int32_t k = 0; k < c.b; ++k) {
    std::int32_t rf = 0, rl = 0, lf = 0, ll = 0;
    if (NSapiInqEdgFc(NSapiMkId(mdlNo, bnd0 + 1 + k), &rf, &rl, &lf, &ll) != 0) continue;
    if (notTarget(rf) || notTarget(lf)) f[bnd0 + k] = 0;
  }
  return 0;
}

int NScmnSetBndPn(int mdlNo, NScmnfBdInf* bdInf) {
  BDG_TRACE(BDG_ID_NScmnSetBndPn, "NScmnSetBndPn");
  if (mdlNo == 0) return 1;
  const MdlCnt c = cmnCnt(mdlNo);
  std::uint8_t* f = cmnFlags(BDG_ID_NScmnSetBndPn, c.b);
  if (f == nullptr) return 3;
  auto isBnd = [](std::int32_t type) { return type == NSATR_TOPBND; };
  for (std::int32_t i = 0; i < bdInf->pinNum; ++i) {
    const std::int32_t p = cmnPos(cmnFind(mdlNo, bdInf->pinIdA[i], isBnd), mdlNo, c.e + c.l + c.b);
    if (p >= c.e + c.l) f[p - c.e - c.l] = 1;
  }
  cmnPut(&cmnCal()->rgnInfSP->pinFlg, f);
  return 0;
}
