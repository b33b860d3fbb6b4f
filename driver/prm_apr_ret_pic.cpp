// The APPROACH, RETRACT and PICKFEED sections: the moves onto a path, off a
// path and between paths. Angles are given in degrees and kept in radians.
#include <cstring>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "driver/nskvn.h"
#include "driver/prm_internal.h"

namespace {

struct AprCtx {
  bool apr;  // APPROACH (else RETRACT)
  NSprmfArPrm* areaSP;
  NSprmfArPrm* cntSP;
  NSprmfArPrm* rec;  // the record chosen by TYPE
  bool typFlg;
  bool posFlg;
  bool frmFlg;
};

// Token at of the line as a number to its end.
bool Num(const NSprmfLine* l, int at, double* v) { return NSprmRealEnd(NSprmTok(l, at), v) != 0; }

// Optional numbers from token at on into dst, up to n of them.
bool OptNums(const NSprmfLine* l, int at, int n, double** dst) {
  for (int i = 0; i < n; ++i) {
    if (NSprmTok(l, at + i) == nullptr) return true;
    double v;
    if (!Num(l, at + i, &v)) return false;
    *dst[i] = v;
  }
  return true;
}

// "PITCH" p or "ANGLE" angle into the kind and the value.
bool PchAng(const NSprmfLine* l, int at, std::int32_t* knd, double* val) {
  const char* w = NSprmTok(l, at);
  double v;
  if (NSprmIs(w, "PITCH")) {
    *knd = 1;
    if (!Num(l, at + 1, &v)) return false;
    *val = v;
    return true;
  }
  if (NSprmIs(w, "ANGLE")) {
    *knd = 2;
    if (!Num(l, at + 1, &v)) return false;
    *val = v * NSKVN_DEGRAD;
    return true;
  }
  return false;
}

// The optional interpolation word of ARC and HEL: "LINIPL" 1 or the form's
// own word (arcWord) 2. Returns the token index of the first number, 0 when
// the word is another one.
int Ipl(const NSprmfLine* l, const char* arcWord, std::int32_t* knd) {
  double v;
  if (Num(l, 2, &v)) return 2;
  const char* ipl = NSprmTok(l, 2);
  if (NSprmIs(ipl, "LINIPL")) *knd = 1;
  else if (NSprmIs(ipl, arcWord)) *knd = 2;
  else return 0;
  return 3;
}

// The values of "FORM" form ...
bool aprForm(AprCtx* c, const NSprmfLine* l) {
  NSprmfArPrm* r = c->rec;
  const char* form = NSprmTok(l, 1);
  double v;
  if (NSprmIs(form, "LINE")) {
    r->type = 2;
    r->par3 = 0.0;
    if (!Num(l, 2, &v)) return false;
    r->par2 = v * NSKVN_DEGRAD;
    if (!Num(l, 3, &v)) return false;
    r->par1 = v;
    double* opt[] = {&r->par3};
    return OptNums(l, 4, 1, opt);
  }
  if (NSprmIs(form, "ARC")) {
    r->type = 1;
    r->iplKnd = 1;
    r->par3 = r->par4 = 0.0;
    int at = Ipl(l, "ARCIPL", &r->iplKnd);
    if (at == 0 || !Num(l, at, &v)) return false;
    r->par2 = v * NSKVN_DEGRAD;
    if (!Num(l, at + 1, &v)) return false;
    r->par1 = v;
    double* opt[] = {&r->par3, &r->par4};
    return OptNums(l, at + 2, 2, opt);
  }
  if (c->apr && NSprmIs(form, "HEL")) {
    r->type = 3;
    r->iplKnd = 1;
    r->pchAngKnd = 1;
    r->par2 = 0.0;
    int at = Ipl(l, "HELIPL", &r->iplKnd);
    if (at == 0 || !Num(l, at, &v)) return false;
    r->par1 = v;
    return PchAng(l, at + 1, &r->pchAngKnd, &r->par2);
  }
  if (c->apr && NSprmIs(form, "INS")) {
    r->type = 4;
    r->pchAngKnd = 1;
    r->par1 = 0.0;
    return PchAng(l, 2, &r->pchAngKnd, &r->par1);
  }
  return false;
}

int aprKey(void* vctx, const NSprmfLine* l) {
  AprCtx* c = static_cast<AprCtx*>(vctx);
  const char* key = NSprmTok(l, 0);
  if (NSprmIs(key, "TYPE")) {
    const char* w = NSprmTok(l, 1);
    if (NSprmIs(w, "CONTOUR")) c->rec = c->cntSP;
    else if (NSprmIs(w, "AREABND")) c->rec = c->areaSP;
    else return 0;
    c->typFlg = true;
    return 1;
  }
  if (NSprmIs(key, "POSITION")) {
    if (!c->typFlg) return 0;
    const char* w = NSprmTok(l, 1);
    if (NSprmIs(w, "ALL")) c->rec->addtype = 2;
    else if (c->apr && NSprmIs(w, "START")) c->rec->addtype = 3;
    else if (!c->apr && NSprmIs(w, "END")) c->rec->addtype = 4;
    else return 0;
    c->posFlg = true;
    return 1;
  }
  if (NSprmIs(key, "FORM")) {
    if (!c->typFlg || c->frmFlg) return 0;
    if (!aprForm(c, l)) return 0;
    c->frmFlg = true;
    return 1;
  }
  return 0;
}

bool aprEnd(void* vctx, int) {
  const AprCtx* c = static_cast<const AprCtx*>(vctx);
  return c->typFlg && c->posFlg && c->frmFlg;
}

// An APPROACH (apr) or RETRACT section into its two motion records.
int aprReadSection(int fd, int* lineNo, bool apr, const NSprmfAprRet* ar) {
  NSprmfArPrm* areaSP = ar == nullptr ? nullptr : apr ? ar->areaappSP : ar->arearetSP;
  NSprmfArPrm* cntSP = ar == nullptr ? nullptr : apr ? ar->cntappSP : ar->cntretSP;
  if (areaSP == nullptr || cntSP == nullptr) {
    BdgErrSts(-1);
    return -1;
  }
  AprCtx c{apr, areaSP, cntSP, nullptr, false, false, false};
  return NSprmRdSec(fd, lineNo, apr ? "APPROACH_END" : "RETRACT_END", &c, aprKey, aprEnd);
}

struct PicCtx {
  NSprmfPicFed* pic;
  bool distFlg;
  bool hgtFlg;
};

int picKey(void* vctx, const NSprmfLine* l) {
  PicCtx* c = static_cast<PicCtx*>(vctx);
  const char* key = NSprmTok(l, 0);
  const char* tok = NSprmTok(l, 1);
  double v;
  if (NSprmIs(key, "DISTANCE")) {
    if (tok == nullptr) return 0;
    int ok = NSprmRealEnd(tok, &v);
    c->pic->pkdist = v;
    if (!ok) return 0;
    c->pic->distsel = 1;
    c->distFlg = true;
    return 1;
  }
  if (NSprmIs(key, "HEIGHT")) {
    if (tok == nullptr) return 0;
    int ok = NSprmRealEnd(tok, &v);
    c->pic->acval = v;
    if (!ok) return 0;
    c->pic->htyp = 8;
    c->hgtFlg = true;
    return 1;
  }
  return 0;
}

bool picEnd(void* vctx, int) {
  const PicCtx* c = static_cast<const PicCtx*>(vctx);
  return c->distFlg && c->hgtFlg;
}

}  // namespace

int NSprmSetAprC(int fd, NSkvnfPrmSet* root, int* lineNo) {
  BDG_TRACE(BDG_ID_NSprmSetAprC, "NSprmSetAprC");
  return aprReadSection(fd, lineNo, true, root != nullptr ? root->aprRetSP : nullptr);
}

int NSprmSetRetC(int fd, NSkvnfPrmSet* root, int* lineNo) {
  BDG_TRACE(BDG_ID_NSprmSetRetC, "NSprmSetRetC");
  return aprReadSection(fd, lineNo, false, root != nullptr ? root->aprRetSP : nullptr);
}

int NSprmSetPicC(int fd, NSkvnfPrmSet* root, int* lineNo) {
  BDG_TRACE(BDG_ID_NSprmSetPicC, "NSprmSetPicC");
  NSprmfAprRet* ar = root != nullptr ? root->aprRetSP : nullptr;
  if (ar == nullptr || ar->picfedSP == nullptr) {
    BdgErrSts(-1);
    return -1;
  }
  PicCtx c{ar->picfedSP, false, false};
  return NSprmRdSec(fd, lineNo, "PICKFEED_END", &c, picKey, picEnd);
}
