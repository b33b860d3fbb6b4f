// The TOOL section: kind and sizes of the cutting tool, its reference
// position and the tool axis, into the tool set and its tool shape record.
#include <cmath>
#include <cstring>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "driver/nskvn.h"
#include "driver/prm_internal.h"
#include "entity/nsatr.h"

namespace {

struct ToolCtx {
  NSkvnfCalCnd* cal;
  NSprmfTool* set;
  NSatrTool* tool;
  bool typFlg;
  bool diaFlg;
  bool radFlg;
  bool angFlg;
  bool topFlg;
};

struct VecWord {
  const char* word;
  double vec[3];
};

constexpr VecWord kVecWords[] = {
    {"POSX", {1.0, 0.0, 0.0}}, {"NEGX", {-1.0, 0.0, 0.0}}, {"POSY", {0.0, 1.0, 0.0}},
    {"NEGY", {0.0, -1.0, 0.0}}, {"POSZ", {0.0, 0.0, 1.0}}, {"NEGZ", {0.0, 0.0, -1.0}},
};

constexpr const char* kKinds[] = {"BALL", "TPBALL", "FLAT", "RADIUS", "TPRADIUS", "DRILL", "TPFLAT"};

// A real number to its end, at least lo (or above lo when strict).
bool Size(const NSprmfLine* l, int at, double lo, bool strict, double* dst) {
  double v;
  if (!NSprmRealEnd(NSprmTok(l, at), &v)) return false;
  if (strict ? !(v > lo) : !(v >= lo)) return false;
  *dst = v;
  return true;
}

// "VECTOR" / "UVECTOR" word [x y z].
bool toolVec(const NSprmfLine* l, std::uint8_t* knd, double* vec, bool toZ) {
  const char* w = NSprmTok(l, 1);
  if (w == nullptr) return false;
  vec[0] = vec[1] = vec[2] = 0.0;
  for (int i = 0; i < 6; ++i)
    if (std::strcmp(w, kVecWords[i].word) == 0) {
      *knd = static_cast<std::uint8_t>(i + 1);
      for (int j = 0; j < 3; ++j) vec[j] = kVecWords[i].vec[j];
      return true;
    }
  if (std::strcmp(w, "FREE") != 0) return false;
  *knd = 7;
  for (int j = 0; j < 3; ++j) {
    double v;
    const char* tok = NSprmTok(l, 2 + j);
    if (tok == nullptr) return false;
    int ok = NSprmRealEnd(tok, &v);
    if (!ok) return false;
    vec[j] = v;
  }
  if (toZ && std::fabs(vec[0]) < 1e-6 && std::fabs(vec[1]) < 1e-6 && std::fabs(vec[2] - 1.0) < 1e-6)
    *knd = 5;
  return true;
}

// "TOOLTYPE" kind [chip part].
bool toolType(ToolCtx* c, const NSprmfLine* l) {
  const char* w = NSprmTok(l, 1);
  int kind = 0;
  for (int i = 0; i < 7; ++i)
    if (NSprmIs(w, kKinds[i])) kind = i + 1;
  if (kind == 0) return false;
  NSatrTool* t = c->tool;
  t->tltyp = static_cast<std::uint8_t>(kind);
  const char* word = NSprmTok(l, 2);
  if (kind == 3 || kind == 7) {  // FLAT, TPFLAT: "CHIP" a b
    if (word != nullptr) {
      if (!NSprmIs(word, "CHIP")) return false;
      t->chip = 1;
      if (!Size(l, 3, 0.0, false, &t->chip1)) return false;
      if (!Size(l, 4, 0.0, false, &t->chip2)) return false;
    }
  } else if (kind == 4 || kind == 5) {  // RADIUS, TPRADIUS: "CHIP" alone
    if (word != nullptr) {
      if (!NSprmIs(word, "CHIP")) return false;
      t->chip = 1;
    }
  }
  c->typFlg = true;
  return true;
}

int toolKey(void* vctx, const NSprmfLine* l) {
  ToolCtx* c = static_cast<ToolCtx*>(vctx);
  NSatrTool* t = c->tool;
  const char* key = NSprmTok(l, 0);
  if (NSprmIs(key, "TOOLTYPE")) return toolType(c, l);
  if (NSprmIs(key, "DIAMETER")) {
    // A tool without a diameter cuts nothing, whatever THICK adds to its
    // offset radius.
    if (!Size(l, 1, 0.0, true, &t->diamet)) return 0;
    c->cal->toolRad = t->diamet * 0.5;
    c->diaFlg = true;
    return 1;
  }
  if (NSprmIs(key, "ENDRADIUS")) return (c->radFlg = Size(l, 1, 0.0, true, &t->toprad)) ? 1 : 0;
  if (NSprmIs(key, "ANGLE")) return (c->angFlg = Size(l, 1, 0.0, true, &t->angle)) ? 1 : 0;
  if (NSprmIs(key, "ENDDIAMETER")) return (c->topFlg = Size(l, 1, 0.0, true, &t->topdia)) ? 1 : 0;
  if (NSprmIs(key, "POSITION")) {
    const char* w = NSprmTok(l, 1);
    if (NSprmIs(w, "CENTER")) c->set->posKnd = 1;
    else if (NSprmIs(w, "CUTEND")) c->set->posKnd = 2;
    else return 0;
    return 1;
  }
  if (NSprmIs(key, "VECTOR")) return toolVec(l, &c->set->vecKnd, c->set->vecA, true);
  if (NSprmIs(key, "UVECTOR")) return toolVec(l, &c->set->uvecKnd, c->set->uvecA, false);
  if (NSprmIs(key, "LENGTH")) return Size(l, 1, 0.0, false, &t->tllng1);
  if (NSprmIs(key, "YUUKOU")) return Size(l, 1, 0.0, false, &t->tllng2);
  if (NSprmIs(key, "RCHIPANGLE")) return Size(l, 1, 0.0, false, &t->chip2);
  return 0;
}

// The end line needs TOOLTYPE, DIAMETER and the sizes of the stored kind.
bool toolEnd(void* vctx, int) {
  const ToolCtx* c = static_cast<const ToolCtx*>(vctx);
  if (!c->typFlg || !c->diaFlg) return false;
  switch (c->tool->tltyp) {
    case 2:  // TPBALL
    case 7:  // TPFLAT
      return c->angFlg || c->topFlg;
    case 4:  // RADIUS
      return c->radFlg;
    case 5:  // TPRADIUS
      return c->radFlg || c->angFlg || c->topFlg;
    default:
      return true;
  }
}

}  // namespace

int NSprmSetTool(int fd, NSkvnfPrmSet* root, int* lineNo) {
  BDG_TRACE(BDG_ID_NSprmSetTool, "NSprmSetTool");
  NSkvnfCalCnd* cal = root != nullptr ? root->calCndSP : nullptr;
  if (cal == nullptr || cal->toolSetSP == nullptr || cal->toolSetSP->toolSP == nullptr) {
    BdgErrSts(-1);
    return -1;
  }
  ToolCtx c{cal, cal->toolSetSP, cal->toolSetSP->toolSP, false, false, false, false, false};
  return NSprmRdSec(fd, lineNo, "TOOL_END", &c, toolKey, toolEnd);
}
