// Internal to the entity store: the entity transforms (in place) and
// reversals of every record kind, which the entity access and the writing of
// a model apply to the records they hand out or store.
#pragma once

#include <cstdint>

#include "entity/atr_internal.h"

// ---------------------------------------------------------------------------
// Entity transforms (in place; untraced: they snap under their caller)
// ---------------------------------------------------------------------------

// direction -1 applies the inverse of mtx, any other value mtx itself.
// 0; -1 not started; -2 type 1720 or 3100; -4 direction -1 with a matrix
// that cannot be inverted (nothing changed); a member's status.
int NSapiTrans(const double* mtx, int direction, NSentRec** entP);
int NSapiTrnBox(const double* mtx, const double* box, double* out);
int NSapiTrnPolIf(const double* mtx, NSatrPolIf* pole);
int NSapiTrnPoint(const double* mtx, NSatrPoint* r);
int NSapiTrnPlyLn(const double* mtx, NSatrPlyLn* r);
int NSapiTrnLin(const double* mtx, NSatrLin* r);
int NSapiTrnHifLn(const double* mtx, NSatrHifLn* r);
int NSapiTrnInfLn(const double* mtx, NSatrInfLn* r);
int NSapiTrnCrc(const double* mtx, NSatrCrc* r);
int NSapiTrnCArc(const double* mtx, NSatrCArc* r);
int NSapiTrnElp(const double* mtx, NSatrElp* r);
int NSapiTrnEArc(const double* mtx, NSatrEArc* r);
int NSapiTrnFCrv(const double* mtx, NSatrFCrv* r);
int NSapiTrnPln(const double* mtx, NSatrPln* r);
int NSapiTrnInfPn(const double* mtx, NSatrInfPn* r);
int NSapiTrnTbl(const double* mtx, NSatrTbl* r);
int NSapiTrnRev(const double* mtx, NSatrRev* r);
int NSapiTrnCyl(const double* mtx, NSatrCyl* r);
int NSapiTrnCone(const double* mtx, NSatrCone* r);
int NSapiTrnSph(const double* mtx, NSatrSph* r);
int NSapiTrnFSrf(const double* mtx, NSatrFSrf* r);
int NSapiTrnP3d(const double* mtx, NScmnfPath* r);
int NSapiTrnEP3d(const double* mtx, NScmnfEltPath* r);
int NSapiTrnP5d(const double* mtx, NScmnfPath* r);
int NSapiTrnEP5d(const double* mtx, NScmnfEltPath* r);
int NSapiTrnHld(const double* mtx, NSatrHld* r);

// ---------------------------------------------------------------------------
// Entity reversal (into a destination laid out by NSapiAlcAraEt; untraced)
// ---------------------------------------------------------------------------

// 0; -1 not started; a member's status. A type code without a member sets
// only dst's type code.
int NSapiReverse(const NSentRec* src, NSentRec* dst);
// True when the type code has a reversal member.
bool NSapiRvrHas(std::int32_t type);
int NSapiRvrPolIf(const NSatrPolIf* src, int mode, NSatrPolIf* dst);
int NSapiRvrPoint(const NSatrPoint* src, NSatrPoint* dst);
int NSapiRvrPlyLn(const NSatrPlyLn* src, NSatrPlyLn* dst);
int NSapiRvrLin(const NSatrLin* src, NSatrLin* dst);
int NSapiRvrHifLn(const NSatrHifLn* src, NSatrHifLn* dst);
int NSapiRvrInfLn(const NSatrInfLn* src, NSatrInfLn* dst);
int NSapiRvrCrc(const NSatrCrc* src, NSatrCrc* dst);
int NSapiRvrCArc(const NSatrCArc* src, NSatrCArc* dst);
int NSapiRvrElp(const NSatrElp* src, NSatrElp* dst);
int NSapiRvrEArc(const NSatrEArc* src, NSatrEArc* dst);
int NSapiRvrFCrv(const NSatrFCrv* src, NSatrFCrv* dst);
int NSapiRvrPln(const NSatrPln* src, NSatrPln* dst);
int NSapiRvrInfPn(const NSatrInfPn* src, NSatrInfPn* dst);
int NSapiRvrTbl(const NSatrTbl* src, NSatrTbl* dst);
int NSapiRvrRev(const NSatrRev* src, NSatrRev* dst);
int NSapiRvrCyl(const NSatrCyl* src, NSatrCyl* dst);
int NSapiRvrCone(const NSatrCone* src, NSatrCone* dst);
int NSapiRvrSph(const NSatrSph* src, NSatrSph* dst);
int NSapiRvrFSrf(const NSatrFSrf* src, NSatrFSrf* dst);
int NSapiRvrP3d(const NScmnfPath* src, NScmnfPath* dst);
int NSapiRvrEP3d(const NScmnfEltPath* src, NScmnfEltPath* dst);
int NSapiRvrP5d(const NScmnfPath* src, NScmnfPath* dst);
int NSapiRvrEP5d(const NScmnfEltPath* src, NScmnfEltPath* dst);
int NSapiRvrHld(const NSatrHld* src, NSatrHld* dst);
