// The debug keywords of the KORVAN_CAL section: settings of the debug
// outputs and stops of the machining stages. Their numbers are read as real
// numbers (cut towards zero where the setting is a count) without a check
// of trailing characters; a missing number makes the line not accepted.
#include <cstring>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "driver/nskvn.h"
#include "driver/prm_internal.h"

namespace {

// Reads n numbers from token `from` on into v; false when one is missing.
bool Nums(const NSprmfLine* l, int from, int n, double* v) {
  for (int i = 0; i < n; ++i) {
    const char* tok = NSprmTok(l, from + i);
    if (tok == nullptr) return false;
    v[i] = NSprmReal(tok);
  }
  return true;
}

// Reads n numbers cut towards zero into a; stores what it read before a
// missing one.
bool Cuts(const NSprmfLine* l, int from, int n, std::int32_t* a) {
  for (int i = 0; i < n; ++i) {
    double v;
    if (!Nums(l, from + i, 1, &v)) return false;
    a[i] = NSprmCut(v);
  }
  return true;
}

// "R" 1, "W" 2, anything else 0.
int ReadWrite(const char* tok) { return NSprmIs(tok, "R") ? 1 : NSprmIs(tok, "W") ? 2 : 0; }

// "R" or "W" and a file name.
bool DumpFile(const NSprmfLine* l, std::int32_t* mod, char* fil) {
  int rw = ReadWrite(NSprmTok(l, 1));
  const char* name = NSprmTok(l, 2);
  if (rw == 0 || name == nullptr) return false;
  *mod = rw;
  NSprmCopy(fil, NSKVN_NAMLEN, name);
  return true;
}

bool dbgScnPrn(const NSprmfLine* l, const char*) {
  const char* d = NSprmTok(l, 1);
  int dir = NSprmIs(d, "X") ? 1 : NSprmIs(d, "Y") ? 2 : NSprmIs(d, "XY") ? 3 : 0;
  if (dir == 0) return false;
  NSkvnxScnPrnDir = dir;
  return Cuts(l, 2, 3, NSkvnxScnPrnA);
}

bool dbgCL(const NSprmfLine* l, const char*) { return Cuts(l, 1, 2, NSkvnxDbgCLA); }

bool dbgOfsLvl(const NSprmfLine* l, const char*) {
  const char* w = NSprmTok(l, 1);
  if (w == nullptr) return false;
  if (NSprmIs(w, "ALL")) NSkvnxDbgOfsMod = -1;
  if (NSprmIs(w, "RNG")) NSkvnxDbgOfsMod = 1;
  return Cuts(l, 2, 2, NSkvnxDbgOfsLvlA);
}

bool dbgCLPtrs(const NSprmfLine* l, const char*) {
  if (!Cuts(l, 1, 1, &NSkvnxDbgCLPtrs)) return false;
  int k = NSkvnxDbgCLPtrs;
  if (k == 2 || k == 10 || k == 12 || k == 20) return Cuts(l, 2, 2, NSkvnxDbgCLPtrsA);
  return true;
}

bool dbgCSLoop(const NSprmfLine* l, const char*) { return Cuts(l, 1, 1, &NSkvnxDbgCSLoop); }

bool dbgTaken1(const NSprmfLine* l, const char*) {
  double v;
  return Nums(l, 1, 1, &v);
}

bool dbgCLOut(const NSprmfLine*, const char*) {
  NSkvnxCLOutFlg = 1;
  return true;
}

bool dbgCLStop(const NSprmfLine* l, const char*) { return Cuts(l, 1, 1, &NSkvnxCLStop); }

bool dbgScnDmp(const NSprmfLine* l, const char*) {
  return DumpFile(l, &NSkvnxScnDmpMod, NSkvnxScnDmpFil);
}

bool dbgScnPth(const NSprmfLine* l, const char*) {
  if (!Cuts(l, 1, 1, &NSkvnxScnPthNo)) return false;
  const char* a = NSprmTok(l, 2);
  const char* b = NSprmTok(l, 3);
  switch (NSkvnxScnPthNo) {
    case 1:
    case 2:
      if (a == nullptr) return false;
      NSprmCopy(NSkvnxScnPthFilAA[NSkvnxScnPthNo - 1], NSKVN_NAMLEN, a);
      return true;
    case 3:
      if (a == nullptr) return false;
      NSprmCopy(NSkvnxScnPthFilAA[0], NSKVN_NAMLEN, a);
      if (b == nullptr) return false;
      NSprmCopy(NSkvnxScnPthFilAA[1], NSKVN_NAMLEN, b);
      return true;
    default:
      return true;
  }
}

bool dbgPthDmp(const NSprmfLine* l, const char*) {
  return DumpFile(l, &NSkvnxPthDmpMod, NSkvnxPthDmpFil);
}

bool dbgMode(const NSprmfLine* l, const char*) {
  int on = NSprmOnOff(NSprmTok(l, 1));
  if (on < 0) return false;
  NSkvnxDbgOff = on == 1 ? 0 : 1;
  const char* name = NSprmTok(l, 2);
  if (on == 1 && name != nullptr) {
    NSkvnxDbgFilFlg = 1;
    NSprmCopy(NSkvnxDbgFil, NSKVN_NAMLEN, name);
  }
  return true;
}

bool dbgClip(const NSprmfLine* l, const char*) {
  const char* w = NSprmTok(l, 1);
  if (NSprmIs(w, "SCAN")) {
    NSkvnxDbgClpMod = 0;
    if (!Cuts(l, 2, 1, &NSkvnxDbgClpNo)) return false;
    return Nums(l, 3, 2, NSkvnxDbgClpRngA);
  }
  if (NSprmIs(w, "BOND")) {
    NSkvnxDbgClpMod = 1;
    return Cuts(l, 2, 1, &NSkvnxDbgClpNo);
  }
  return false;
}

// "ALL" or "PART" lo hi into a mode and a range; false for another word.
bool AllPart(const NSprmfLine* l, int at, std::int32_t* mod, std::int32_t* rng) {
  const char* w = NSprmTok(l, at);
  if (NSprmIs(w, "ALL")) {
    *mod = 1;
    rng[0] = -1000000000;
    rng[1] = 1000000000;
    return true;
  }
  if (NSprmIs(w, "PART")) {
    *mod = 2;
    return Cuts(l, at + 1, 2, rng);
  }
  return false;
}

bool dbgClmk(const NSprmfLine* l, const char*) {
  return AllPart(l, 1, &NSkvnxDbgClmkMod, NSkvnxDbgClmkRngA);
}

bool dbgOpStop(const NSprmfLine* l, const char*) { return Cuts(l, 1, 1, &NSkvnxOpStop); }

// "DBGDIVCLMK": taken, no stage reads it.
bool dbgDivClmk(const NSprmfLine* l, const char*) {
  const char* w = NSprmTok(l, 1);
  double v[2];
  if (w == nullptr) return false;
  if (NSprmIs(w, "PART")) return Nums(l, 2, 2, v);
  if (NSprmIs(w, "EQUAL")) return Nums(l, 2, 1, v);
  return true;
}

bool dbgAddClmk(const NSprmfLine* l, const char*) {
  const char* w = NSprmTok(l, 1);
  if (w == nullptr) return false;
  if (!NSprmIs(w, "ST")) return true;
  if (NSprmIs(NSprmTok(l, 2), "EQUAL")) {
    double v;
    NSkvnxDbgAddMod = 3;
    return Nums(l, 3, 1, &v);
  }
  return AllPart(l, 2, &NSkvnxDbgAddMod, NSkvnxDbgAddRngA);
}

bool dbgOfsOp(const NSprmfLine* l, const char*) { return Cuts(l, 1, 1, &NSkvnxOfsOp); }

bool dbgPrjAre(const NSprmfLine* l, const char*) { return Cuts(l, 1, 3, NSkvnxDbgPrjAreA); }

bool dbgTrs(const NSprmfLine* l, const char*) {
  const char* w = NSprmTok(l, 1);
  if (NSprmIs(w, "ALL")) {
    NSkvnxDbgTrsMod = 0;
    NSkvnxDbgTrsBoxA[0] = -1.0e9;
    NSkvnxDbgTrsBoxA[1] = -1.0e9;
    NSkvnxDbgTrsBoxA[2] = 1.0e9;
    NSkvnxDbgTrsBoxA[3] = 1.0e9;
    return true;
  }
  if (NSprmIs(w, "RNG")) {
    NSkvnxDbgTrsMod = 1;
    return Nums(l, 2, 4, NSkvnxDbgTrsBoxA);
  }
  return false;
}

bool dbgChkUcr(const NSprmfLine* l, const char*) {
  const char* w = NSprmTok(l, 1);
  int dir = NSprmIs(w, "X") ? 0 : NSprmIs(w, "Y") ? 1 : -1;
  if (dir < 0) return false;
  NSkvnxDbgChkUcrDir = dir;
  return Nums(l, 2, 2, NSkvnxDbgChkUcrRngA);
}

bool dbgInfPrt(const NSprmfLine* l, const char*) {
  NSkvnxDbgInfFlg = 1;
  return Nums(l, 1, 4, NSkvnxDbgInfA);
}

bool dbgMemChk(const NSprmfLine* l, const char*) {
  const char* w = NSprmTok(l, 1);
  if (w == nullptr) return false;
  if (NSprmIs(w, "ON")) NSkvnxMemChkFlg = 1;
  return true;
}

bool dbgRectAre(const NSprmfLine* l, const char*) {
  double v[2];
  NSkvnxShpArFlg = 1;
  return Nums(l, 1, 2, v);
}

bool dbgRingAre(const NSprmfLine* l, const char* prefix) {
  NSkvnxShpArFlg = 1;
  const char* name = NSprmTok(l, 1);
  if (name == nullptr) return false;
  NSprmJoin(NSkvnxRingAreFil, NSKVN_NAMLEN, prefix, name);
  return true;
}

bool dbgFlNum(const NSprmfLine* l, const char*) {
  int rw = ReadWrite(NSprmTok(l, 1));
  if (rw == 0) return false;
  NSkvnxDbgFlNum = rw;
  return true;
}

bool dbgBndDmp(const NSprmfLine* l, const char*) {
  int on = NSprmOnOff(NSprmTok(l, 1));
  if (on < 0) return false;
  NSkvnxBndHldDmp = on;
  return true;
}

bool dbgDivAre(const NSprmfLine* l, const char*) { return Cuts(l, 1, 1, &NSkvnxDbgAreNo); }

struct DbgKey {
  const char* word;
  bool (*fn)(const NSprmfLine*, const char*);
};

constexpr DbgKey kDbgKeys[] = {
    {"SCAN_PRN", dbgScnPrn},     {"DBGCL", dbgCL},           {"DBGOFSLVL", dbgOfsLvl},
    {"DBGCLPTRS", dbgCLPtrs},    {"DBGCSLOOP", dbgCSLoop},   {"UCRAREA", dbgTaken1},
    {"CLOUTPUT", dbgCLOut},      {"CLSTOP", dbgCLStop},      {"GUIDENUM", dbgCLStop},
    {"SCANDUMP", dbgScnDmp},     {"SCANPATH", dbgScnPth},    {"PATHDUMP", dbgPthDmp},
    {"DBGMODE", dbgMode},        {"DBGCLIP", dbgClip},       {"DBGCLMK", dbgClmk},
    {"OP_STOP", dbgOpStop},      {"DBGDIVCLMK", dbgDivClmk}, {"DBGADDCLMK", dbgAddClmk},
    {"OFFSET_OP", dbgOfsOp},     {"DBGPRJARE", dbgPrjAre},   {"DBGTRS", dbgTrs},
    {"DBGCHKUCR", dbgChkUcr},    {"DBGINFOPRT", dbgInfPrt},  {"MEMCHK", dbgMemChk},
    {"RECTAREA1", dbgRectAre},   {"RECTAREA2", dbgRectAre},  {"RECTAREA3", dbgRectAre},
    {"RECTAREA4", dbgRectAre},   {"RINGAREA", dbgRingAre},   {"DBGFLNUM", dbgFlNum},
    {"BNDHLDDMP", dbgBndDmp},    {"DBGDIVAREA", dbgDivAre},
};

}  // namespace

int NSkvnSetPrmCDbg(const NSprmfLine* line, const char* prefix) {
  BDG_TRACE(BDG_ID_NSkvnSetPrmCDbg, "NSkvnSetPrmCDbg");
  const char* key = NSprmTok(line, 0);
  if (key == nullptr) return -1;
  for (const DbgKey& k : kDbgKeys)
    if (std::strcmp(key, k.word) == 0) return k.fn(line, prefix) ? 1 : 0;
  return -1;
}
