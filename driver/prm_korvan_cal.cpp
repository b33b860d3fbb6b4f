// The KORVAN_CAL section: the machining case itself (case name, model files
// and their matrices, area kind and cut way, path pitch, pick feed, the
// switches of the run). A line that is not accepted is marked in the echo
// but does not make the file fail; settings that do not go together are
// reconciled at the end keyword with a warning, information or remark line.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "driver/nskvn.h"
#include "driver/prm_internal.h"
#include "kernel/base/zgeom.h"

namespace {

// Reading state of one appearance of the section.
struct KvnCalCtx {
  NSkvnfSlvPrm* slv;
  NSkvnfCalCnd* cal;
  char prefix[NSPRM_LINLEN];  // directory prefix of the model file names
  bool areFlg;
  bool rgnFlg;
  bool areTypFlg;
  bool pitTypFlg;
  bool pckOrdFlg;
  bool clArrFlg;
};

// "FILE" name: the directory prefix of the later file names.
bool kcalFile(KvnCalCtx* c, const NSprmfLine* l) {
  const char* name = NSprmTok(l, 1);
  if (name == nullptr) return false;
  NSprmJoin(c->prefix, sizeof(c->prefix), name, "/");
  NSprmJoin(c->slv->pthDir, sizeof(c->slv->pthDir), c->prefix, c->slv->casNam);
  return true;
}

// "AREA" / "REGION" name ["MTX" twelve numbers].
bool kcalModel(const NSprmfLine* l, const char* prefix, char* fil, double mtx[4][4],
               std::uint8_t* mtxFlg) {
  const char* name = NSprmTok(l, 1);
  if (name == nullptr) return false;
  NSprmJoin(fil, NSKVN_NAMLEN, prefix, name);
  if (!NSprmIs(NSprmTok(l, 2), "MTX")) return true;
  double v;
  for (int k = 0; k < 12; ++k) {
    const char* tok = NSprmTok(l, 3 + k);
    if (tok == nullptr) return false;
    int ok = NSprmRealEnd(tok, &v);
    if (k < 9)
      mtx[k / 3][k % 3] = v;
    else
      mtx[k - 9][3] = v;
    if (!ok) return false;
  }
  for (int i = 0; i < 3; ++i) {
    double len = zqVecNorm(3, mtx[i]);
    // A row of length zero stays as given: there is no direction to keep.
    if (len > 0.0)
      for (int j = 0; j < 3; ++j) mtx[i][j] /= len;
  }
  *mtxFlg = 1;
  return true;
}

bool kcalArea(KvnCalCtx* c, const NSprmfLine* l) {
  if (!kcalModel(l, c->prefix, c->slv->areFil, c->slv->mtxAreAA, &c->slv->areMtxFlg)) return false;
  c->areFlg = true;
  return true;
}

bool kcalRegion(KvnCalCtx* c, const NSprmfLine* l) {
  if (!kcalModel(l, c->prefix, c->slv->rgnFil, c->slv->mtxRgnAA, &c->slv->rgnMtxFlg)) return false;
  c->rgnFlg = true;
  return true;
}

// "THICK" v and "ITF_THICK" v: the value is stored before its end is checked.
bool kcalThick(KvnCalCtx* c, const NSprmfLine* l) {
  const char* tok = NSprmTok(l, 1);
  if (tok == nullptr) return false;
  double v;
  int ok = NSprmRealEnd(tok, &v);
  c->cal->thick = v;
  if (c->cal->itfThick == 0.0) c->cal->itfThick = v;
  return ok != 0;
}

bool kcalItfThick(KvnCalCtx* c, const NSprmfLine* l) {
  const char* tok = NSprmTok(l, 1);
  if (tok == nullptr) return false;
  double v;
  int ok = NSprmRealEnd(tok, &v);
  c->cal->itfThick = v;
  return ok != 0;
}

struct AreKind {
  const char* word;
  std::uint8_t typ;
  std::int32_t dim;
  bool rstWay;
  bool md;
};

constexpr AreKind kAreKinds[] = {
    {"RECT", 1, 2, true, false},     {"RING", 2, 2, true, false},    {"CLOSE", 3, 2, false, false},
    {"GUIDE", 4, 2, true, false},    {"2DRECT", 1, 1, true, false},  {"2DRING", 2, 1, false, false},
    {"2DCLOSE", 3, 1, false, false}, {"2DGUIDE", 4, 1, true, false}, {"MIDRECT", 1, 2, true, true},
};

// "AREA_TYPE" kind [cut way].
bool kcalAreType(KvnCalCtx* c, const NSprmfLine* l) {
  NSkvnxAreDim = 0;
  c->slv->areDim = 0;
  const char* kind = NSprmTok(l, 1);
  if (kind == nullptr) return false;
  const AreKind* k = nullptr;
  for (const AreKind& a : kAreKinds)
    if (std::strcmp(kind, a.word) == 0) k = &a;
  if (k == nullptr) return false;
  c->slv->areTyp = k->typ;
  NSkvnxAreDim = k->dim;
  c->slv->areDim = k->dim;
  if (k->rstWay) c->slv->cutWay = 1;
  if (k->md) NSkvnxMDFlg = 1;
  const char* way = NSprmTok(l, 2);
  if (way != nullptr) {
    if (NSprmIs(way, "1WAY")) {
      c->slv->cutWay = 1;
    } else if (NSprmIs(way, "2WAY")) {
      c->slv->cutWay = 2;
    } else if (NSprmIs(way, "EX1WAY")) {
      c->slv->cutWay = 3;
    } else {
      std::printf("\n     [Warning] Cut-Way ERROR! -> SET Default 1WAY\n\n");
      return false;
    }
  }
  c->areTypFlg = true;
  return true;
}

bool kcalPckOrd(KvnCalCtx* c, const NSprmfLine* l) {
  static const char* const kWords[] = {"NRM", "REV", "RIGHT", "LEFT"};
  const char* w = NSprmTok(l, 1);
  for (int i = 0; i < 4; ++i)
    if (NSprmIs(w, kWords[i])) {
      c->slv->pckOrd = static_cast<std::uint8_t>(i);
      c->pckOrdFlg = true;
      return true;
    }
  return false;
}

// A pitch value: above 0.0 and a number to its end.
bool PitVal(const char* tok, double* v) { return NSprmRealEnd(tok, v) && *v > 0.0; }

// "PITCH_TYPE" "PITCH" [CUSP | DIST] v, or "NUM" [CUSP v | DIST v | k].
bool kcalPitType(KvnCalCtx* c, const NSprmfLine* l) {
  NSkvnfSlvPrm* s = c->slv;
  const char* kind = NSprmTok(l, 1);
  const char* sub = NSprmTok(l, 2);
  double v;
  bool ok;
  if (NSprmIs(kind, "PITCH")) {
    s->pitTyp = 1;
    int at = 3;
    if (NSprmIs(sub, "CUSP")) {
      s->pitSub = 1;
    } else if (NSprmIs(sub, "DIST")) {
      s->pitSub = 2;
    } else {
      s->pitSub = 2;
      at = 2;
    }
    ok = PitVal(NSprmTok(l, at), &v);
    if (ok) s->pitVal = v;
  } else if (NSprmIs(kind, "NUM")) {
    s->pitTyp = 2;
    if (NSprmIs(sub, "CUSP") || NSprmIs(sub, "DIST")) {
      s->pitSub = NSprmIs(sub, "CUSP") ? 1 : 2;
      ok = PitVal(NSprmTok(l, 3), &v);
      if (ok) s->pitVal = v;
    } else {
      s->pitSub = 3;
      ok = PitVal(sub, &v);
      if (ok) s->pitNum = NSprmCut(v);
    }
  } else {
    return false;
  }
  if (ok) c->pitTypFlg = true;
  return ok;
}

bool kcalCorner(KvnCalCtx* c, const NSprmfLine* l) {
  int on = NSprmOnOff(NSprmTok(l, 1));
  if (on < 0) return false;
  NSkvnxCSmoothFlg = on;
  c->slv->cSmooth = on;
  if (on == 0) {
    c->slv->cSmoothVal = 0.0;
    return true;
  }
  const char* tok = NSprmTok(l, 2);
  if (tok == nullptr) return false;
  double v = NSprmReal(tok);
  if (!(v > 0.0)) return false;
  NSkvnxCSmoothVal = v;
  c->slv->cSmoothVal = v;
  return true;
}

bool kcalRmvMax(KvnCalCtx* c, const NSprmfLine* l) {
  const char* tok = NSprmTok(l, 1);
  if (tok == nullptr) return false;
  double v = NSprmReal(tok);
  if (!(v > 0.0)) return false;
  NSkvnxRmvMax = v;
  c->slv->rmvMax = v;
  return true;
}

bool kcalPthAxis(KvnCalCtx* c, const NSprmfLine* l) {
  const char* w = NSprmTok(l, 1);
  if (NSprmIs(w, "3D")) {
    c->slv->pthAxis = 3;
  } else if (NSprmIs(w, "5D")) {
    c->slv->pthAxis = 5;
  } else {
    return false;
  }
  return true;
}

// "MIDFILE" name: the list it feeds is read by no stage.
bool kcalMidFile(KvnCalCtx*, const NSprmfLine* l) { return NSprmTok(l, 1) != nullptr; }

bool kcalClArr(KvnCalCtx* c, const NSprmfLine* l) {
  c->clArrFlg = true;
  int on = NSprmOnOff(NSprmTok(l, 1));
  if (on < 0) return false;
  c->slv->clArrange = static_cast<std::uint8_t>(on);
  return true;
}

// "PICKFEED" kind [values].
bool kcalPicFed(KvnCalCtx* c, const NSprmfLine* l) {
  NSkvnfSlvPrm* s = c->slv;
  const char* kind = NSprmTok(l, 1);
  const char* a = NSprmTok(l, 2);
  const char* b = NSprmTok(l, 3);
  if (NSprmIs(kind, "HIGH") || NSprmIs(kind, "ARC")) {
    s->picKnd = 0;
    return true;
  }
  if (NSprmIs(kind, "LINE")) {
    s->picKnd = 1;
    if (a == nullptr) return false;
    s->picVal1 = NSprmReal(a);
    return true;
  }
  if (NSprmIs(kind, "SMOOTH") || NSprmIs(kind, "SPIRAL")) {
    s->picKnd = NSprmIs(kind, "SMOOTH") ? 2 : 3;
    if (a == nullptr) return false;
    s->picVal2 = NSprmReal(a);
    if (b == nullptr) return false;
    s->picVal1 = NSprmReal(b);
    return true;
  }
  if (NSprmIs(kind, "MEN")) {
    s->picVal1 = 1000.0;
    if (a == nullptr) {
      s->picKnd = 11;
    } else {
      s->picKnd = 12;
      s->picVal2 = NSprmReal(a);
    }
    return true;
  }
  return false;
}

bool kcalBndHold(KvnCalCtx* c, const NSprmfLine* l) {
  int on = NSprmOnOff(NSprmTok(l, 1));
  if (on < 0) return false;
  NSkvnxBndHldFlg = on;
  c->slv->bndHold = on;
  return true;
}

bool kcalOfsSide(KvnCalCtx* c, const NSprmfLine* l) {
  const char* w = NSprmTok(l, 1);
  int side = NSprmIs(w, "1WAY") ? 1 : NSprmIs(w, "2WAY") ? 2 : 0;
  if (side == 0) return false;
  NSkvnxOfstSideFlg = side;
  c->slv->ofsSide = side;
  return true;
}

bool kcalSwitch(const NSprmfLine* l, std::uint8_t* sw) {
  int on = NSprmOnOff(NSprmTok(l, 1));
  if (on < 0) return false;
  *sw = static_cast<std::uint8_t>(on);
  return true;
}

bool kcalPlyIo(KvnCalCtx* c, const NSprmfLine* l) { return kcalSwitch(l, &c->slv->plyIo); }
bool kcalCreMesh(KvnCalCtx* c, const NSprmfLine* l) { return kcalSwitch(l, &c->slv->creMesh); }
bool kcalDbgPrt(KvnCalCtx* c, const NSprmfLine* l) { return kcalSwitch(l, &c->slv->dbgPrt); }
bool kcalMemLog(KvnCalCtx* c, const NSprmfLine* l) { return kcalSwitch(l, &c->slv->memLog); }

bool kcalLdmType(KvnCalCtx*, const NSprmfLine* l) {
  const char* w = NSprmTok(l, 1);
  if (NSprmIs(w, "NRM")) {
    NSkvnxLdmNrmFlg = 1;
  } else if (NSprmIs(w, "1AREA")) {
    NSkvnxLdmTyp = 2;
    NSkvnxLdmNrmFlg = 0;
  } else {
    return false;
  }
  return true;
}

struct CalKey {
  const char* word;
  bool (*fn)(KvnCalCtx*, const NSprmfLine*);
};

constexpr CalKey kCalKeys[] = {
    {"FILE", kcalFile},           {"AREA", kcalArea},          {"REGION", kcalRegion},
    {"THICK", kcalThick},         {"ITF_THICK", kcalItfThick}, {"AREA_TYPE", kcalAreType},
    {"PICK_ORDER", kcalPckOrd},   {"PITCH_TYPE", kcalPitType}, {"CORNER", kcalCorner},
    {"REMOVE_MAX", kcalRmvMax},   {"PATH_AXIS", kcalPthAxis},  {"MIDFILE", kcalMidFile},
    {"CL_ARRANGE", kcalClArr},    {"PICKFEED", kcalPicFed},    {"BOND_HOLD", kcalBndHold},
    {"OFS_SIDE", kcalOfsSide},    {"PLY_IO", kcalPlyIo},       {"CREMESH", kcalCreMesh},
    {"DBGPRT", kcalDbgPrt},       {"MEMLOG", kcalMemLog},      {"LDMTYPE", kcalLdmType},
};

// Settings that do not go together, on the values as they stand.
void kcalSettleClashes(const KvnCalCtx* c) {
  NSkvnfSlvPrm* s = c->slv;
  if (NSkvnxOfstSideFlg == 2 && s->areTyp != 2) {
    std::printf("\n");
    std::printf("     [Warning] Clear \"OFS_SIDE 2WAY\"\n");
    std::printf("     [Warning] Because \"OFS_SIDE 2WAY\" Support RING ONLY\n\n");
    NSkvnxOfstSideFlg = 1;
    s->ofsSide = 1;
  }
  if (s->cutWay == 3) {
    if (s->areTyp != 2) {
      std::printf("\n");
      std::printf("     [Warning] Reset \"EX1WAY\"\n");
      std::printf("     [Warning] Because \"EX1WAY\" Support RING ONLY\n\n");
      s->cutWay = 1;
    } else if (s->pitTyp == 1 && NSkvnxOfstSideFlg == 2) {
      std::printf("\n");
      std::printf("     [Infomation] \"EX1WAY\" will cause the same result as \"1WAY\".\n");
      std::printf("     [Infomation] Because you set \"2WAY\" as the parameter \"OFS_SIDE\"\n\n");
    } else if (s->pitTyp == 2) {
      std::printf("\n");
      std::printf("     [Infomation] \"EX1WAY\" will cause the same result as \"1WAY\".\n");
      std::printf("     [Infomation] Because you set \"NUM\" as the parameter \"PITCH_TYPE\"\n\n");
    }
  }
  if (!c->clArrFlg) {
    std::printf("\n");
    std::printf("     [Remark] \"CL_ARRANGE\" Set Default Value \"ON\"( not Set in Part PGM )\n");
  }
  if (!c->pckOrdFlg) {
    std::printf("\n");
    std::printf("     [Remark] \"PICK_ORDER\" Set Default Value \"NRM\" ( not Set in Part PGM )\n");
  }
  if ((s->cutWay == 2 || s->areTyp == 1) && (s->picKnd == 2 || s->picKnd == 3)) {
    s->picKnd = 1;
    std::printf("\n");
    std::printf("     [Warning] Reset \"PICKFEED SMOOTH/SPIRAL\" -> \"PICKFEED LINE\"\n");
    if (s->areTyp == 1)
      std::printf("     [Warning] Because \"PICKFEED SMOOTH/SPIRAL Support LOOP-Type CL ONLY\n\n");
    if (s->cutWay == 2)
      std::printf("     [Warning] Because \"PICKFEED SMOOTH/SPIRAL Support 1WAY CL ONLY\n\n");
  }
}

}  // namespace

int NSkvnSetPrmC(int fd, NSkvnfPrmSet* root, int* lineNo, const char* casNam) {
  BDG_TRACE(BDG_ID_NSkvnSetPrmC, "NSkvnSetPrmC");
  if (root == nullptr || root->slvPrmSP == nullptr || root->calCndSP == nullptr ||
      root->calCndSP->toolSetSP == nullptr) {
    BdgErrSts(-1);
    return -1;
  }
  KvnCalCtx c{};
  c.slv = root->slvPrmSP;
  c.cal = root->calCndSP;
  NSkvnfSlvPrm* s = c.slv;
  NSprmCopy(s->casNam, sizeof(s->casNam), casNam);
  NSprmCopy(c.prefix, sizeof(c.prefix), "npath/");
  NSprmJoin(s->pthDir, sizeof(s->pthDir), c.prefix, s->casNam);
  s->cSmooth = 0;
  s->cSmoothVal = 0.0;
  s->bndHold = 1;
  s->ofsSide = 1;
  s->areDim = 2;
  NSkvnxLdmNrmFlg = 1;

  NSprmfLine line;
  while (NSprmGetLine(fd, &line)) {
    const char* key = NSprmTok(&line, 0);
    if (key != nullptr && std::strcmp(key, "KORVAN_CAL_END") == 0) {
      bool ok = c.areFlg && c.rgnFlg && c.areTypFlg && c.pitTypFlg;
      NSprmEcho(lineNo, ok ? 1 : 0, &line);
      if (s->pitTyp == 2 && NSkvnxCSmoothFlg == 1) {
        std::printf("     [Warning] Clear \"CORNER ON\"\n");
        std::printf("     [Warning] Because \"CORNER ON\" Support \"PITCH_TYPE PICTH\" ONLY\n\n");
        NSkvnxCSmoothFlg = 0;
        s->cSmooth = 0;
      }
      if (NSkvnxMDFlg == 1) s->plyIo = 1;
      kcalSettleClashes(&c);
      return 0;
    }
    bool ok = false;
    if (line.bad) {
      ok = false;
    } else if (NSprmIsCmt(&line)) {
      ok = true;
    } else {
      bool found = false;
      for (const CalKey& k : kCalKeys)
        if (std::strcmp(key, k.word) == 0) {
          ok = k.fn(&c, &line);
          found = true;
          break;
        }
      if (!found) ok = NSkvnSetPrmCDbg(&line, c.prefix) > 0;
    }
    NSprmEcho(lineNo, ok ? 1 : 0, &line);
  }
  kcalSettleClashes(&c);
  BdgErrSts(-2);
  return -2;
}
