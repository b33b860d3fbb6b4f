// Internal to the entity store: the dumps of the records that only the store
// writes (points, polylines, pole information, infinite planes, sets and
// groups, topology, paths, tools and holders) and the helpers every entity
// dump shares. The dumps of curve and surface records are public, in
// entity/nsapi.h.
#pragma once

#include <cstdint>

#include "entity/atr_internal.h"

// 0; -1 for a null handle.
int NSfigDmpPoint(const char* title, const NSatrPoint* r);
int NSfigDmpPlyLn(const char* title, const NSatrPlyLn* r);
int NSfigDmpPolIf(const char* title, const NSatrPolIf* r);
int NSfigDmpInfPn(const char* title, const NSatrInfPn* r);
int NSfigDmpCrvSt(const char* title, const NSatrCrvSet* r);
int NSfigDmpCvEnt(const char* title, const NSatrCrvEnt* r);
int NSfigDmpOrdCv(const char* title, const NSatrOrdCrv* r);
int NSfigDmpSrfSt(const char* title, const NSatrSrfSet* r);
int NSfigDmpSGpC(const char* title, const NSatrGrp* r);
int NSfigDmpCGp(const char* title, const NSatrGrp* r);
int NSfigDmpSGp(const char* title, const NSatrGrp* r);
int NSfigDmpCGp2(const char* title, const NSatrGrp* r);
int NSfigDmpTgt(const char* title, const NSatrTgt* r);
int NSfigDmpLop(const char* title, const NSapiTopLop* r);
int NSfigDmpBnd(const char* title, const NSapiTopBnd* r);
int NSfigDmpVtx(const char* title, const NSapiTopVtx* r);
int NSfigDmpPth(const char* title, const NScmnfPath* r);
int NSfigDmpLvl(const char* title, const NScmnfPthLvl* r);
int NSfigDmpTlSys(const char* title, const NSatrTlSys* r);
int NSfigDmpEP3d(const char* title, const NScmnfEltPath* r);
int NSfigDmpEP5d(const char* title, const NScmnfEltPath* r);
int NSfigDmpPPt(const char* title, const NScmnfPPt* r);
int NSfigDmpPPt5(const char* title, const NScmnfPPt5* r);
int NSfigDmpTool(const char* title, const NSatrTool* r);
int NSfigDmpHld(const char* title, const NSatrHld* r);

// Inside the dumps: true while a dump line is written (snap mode TRACE and
// the innermost frame traced); one formatted line; the two head lines; the
// box block; the CAD-id block; a list of numbers six to a line; a curve
// record of the six generating-curve kinds by its kind.
bool NSfigDmpOn();
void NSfigDmpPut(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
void NSfigDmpHed(const char* title);
void NSfigDmpBox(const double* box);
void NSfigDmpCad(std::int32_t cadid);
void NSfigDmpDbl(const double* v, std::int32_t n);
void NSfigDmpInt(const std::int32_t* v, std::int32_t n);
void NSfigDmpCrvK(const char* title, std::int32_t kind, const void* crv);
// A line of three doubles by fmt; the flag words of the rational, the
// homogeneous and the form flags.
void NSfigDmpP3(const char* fmt, const double* p);
const char* NSfigDmpRat(int v);
const char* NSfigDmpHomo(int v);
const char* NSfigDmpForm(int v);
// The head lines and the type line "/*  要素の型  */", fmt with the type.
void NSfigDmpTyp(const char* title, const char* fmt, std::int32_t type);
// The dump of a record of a type under the title pre followed by word
// ("座標変換前の" and "円", ...), as NSfigDmpEnt writes it.
void NSfigDmpKnd(const char* pre, const char* word, std::int32_t type, const void* atr);
