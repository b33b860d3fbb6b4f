// Sample entity records: native record and encoder bytes from the same
// field values.
#include "tests/entity/atr_samples.h"

#include <cstring>

#include "entity/atr_internal.h"

namespace atrtest {
namespace {

using entenc::Box;
using entenc::V3;

void Fill(Sample& s, double* v, int n) {
  for (int i = 0; i < n; ++i) v[i] = s.Next();
}
Box B(const double* v) { return Box{v[0], v[1], v[2], v[3], v[4], v[5]}; }
V3 P(const double* v) { return V3{v[0], v[1], v[2]}; }

std::vector<V3> Points(Sample& s, int n, double** outP) {
  std::vector<V3> v;
  double* a = n > 0 ? s.Alloc<double>(3 * n) : nullptr;
  for (int i = 0; i < n; ++i) {
    Fill(s, a + 3 * i, 3);
    v.push_back(P(a + 3 * i));
  }
  *outP = a;
  return v;
}

std::vector<std::int32_t> Ids(Sample& s, int n, std::int32_t** outP) {
  std::vector<std::int32_t> v;
  std::int32_t* a = n > 0 ? s.Alloc<std::int32_t>(n) : nullptr;
  for (int i = 0; i < n; ++i) v.push_back(a[i] = s.NextId());
  *outP = a;
  return v;
}

std::vector<double> Doubles(Sample& s, int n, double** outP) {
  std::vector<double> v;
  double* a = n > 0 ? s.Alloc<double>(n) : nullptr;
  for (int i = 0; i < n; ++i) v.push_back(a[i] = s.Next());
  *outP = a;
  return v;
}

Sample Make(const char* name, std::int32_t type) {
  Sample s;
  s.name = name;
  s.rec.type = type;
  return s;
}

// A free curve in s; e receives its encoder values.
NSatrFCrv* BuildFCrv(Sample& s, entenc::FCrv* e, int numseg, int numcp, int urat, int multi) {
  NSatrFCrv* a = s.Alloc<NSatrFCrv>();
  a->type = 250;
  a->dgr = 3;
  Fill(s, a->MINMAX, 6);
  a->numcp = numcp;
  a->numseg = numseg;
  a->urat = static_cast<std::uint8_t>(urat);
  a->homo = 2;
  a->form = 1;
  a->multi = multi;
  Fill(s, a->spnt, 3);
  Fill(s, a->epnt, 3);
  *e = entenc::FCrv{a->dgr, B(a->MINMAX), numcp, numseg, a->urat, a->homo, a->form, multi,
                    {}, {}, {}, P(a->spnt), P(a->epnt)};
  e->brk = Doubles(s, numseg + 1, &a->brkP);
  e->cp = Doubles(s, numcp * (urat == 1 ? 4 : 3), &a->cpP);
  if (multi == 0) e->mul = Ids(s, numseg + 1, &a->mulP);
  return a;
}

// A generating curve of the given kind encoded at base.
void* BuildCurve(Sample& s, int kind, int base, entenc::Bytes* enc) {
  switch (kind) {
    case 220: {
      NSatrLin* a = s.Alloc<NSatrLin>();
      a->type = 220;
      Fill(s, a->MINMAX, 6);
      Fill(s, a->spnt, 3);
      Fill(s, a->epnt, 3);
      *enc = entenc::lin({B(a->MINMAX), P(a->spnt), P(a->epnt)});
      return a;
    }
    case 230: {
      NSatrCrc* a = s.Alloc<NSatrCrc>();
      a->type = 230;
      Fill(s, a->MINMAX, 6);
      Fill(s, a->cntr, 3);
      Fill(s, a->nrm, 3);
      a->radius = s.Next();
      *enc = entenc::crc({B(a->MINMAX), P(a->cntr), P(a->nrm), a->radius});
      return a;
    }
    case 231: {
      NSatrCArc* a = s.Alloc<NSatrCArc>();
      a->type = 231;
      Fill(s, a->MINMAX, 6);
      Fill(s, a->cntr, 3);
      Fill(s, a->nrm, 3);
      a->radius = s.Next();
      Fill(s, a->spnt, 3);
      Fill(s, a->epnt, 3);
      *enc = entenc::carc(
          {B(a->MINMAX), P(a->cntr), P(a->nrm), a->radius, P(a->spnt), P(a->epnt)});
      return a;
    }
    case 240: {
      NSatrElp* a = s.Alloc<NSatrElp>();
      a->type = 240;
      Fill(s, a->MINMAX, 6);
      Fill(s, a->cntr, 3);
      Fill(s, a->majv, 3);
      Fill(s, a->nrm, 3);
      a->radx = s.Next();
      a->rady = s.Next();
      *enc = entenc::elp({B(a->MINMAX), P(a->cntr), P(a->majv), P(a->nrm), a->radx, a->rady});
      return a;
    }
    case 241: {
      NSatrEArc* a = s.Alloc<NSatrEArc>();
      a->type = 241;
      Fill(s, a->MINMAX, 6);
      Fill(s, a->cntr, 3);
      Fill(s, a->majv, 3);
      Fill(s, a->nrm, 3);
      a->radx = s.Next();
      a->rady = s.Next();
      Fill(s, a->spnt, 3);
      Fill(s, a->epnt, 3);
      *enc = entenc::earc({B(a->MINMAX), P(a->cntr), P(a->majv), P(a->nrm), a->radx, a->rady,
                           P(a->spnt), P(a->epnt)});
      return a;
    }
    default: {
      entenc::FCrv e;
      NSatrFCrv* a = BuildFCrv(s, &e, 3, 4, 1, 0);
      *enc = entenc::fcrv(e, base);
      return a;
    }
  }
}

NSatrPolIf* BuildPole(Sample& s, entenc::PolIf* e) {
  NSatrPolIf* p = s.Alloc<NSatrPolIf>();
  p->poleu = 2;
  p->polev = 4;
  p->usnflg = 1;
  p->uenflg = 0;
  p->vsnflg = 1;
  p->venflg = 1;
  p->uspar = s.Next();
  p->uepar = s.Next();
  Fill(s, p->uspnt, 3);
  Fill(s, p->uepnt, 3);
  Fill(s, p->usnrm, 3);
  Fill(s, p->uenrm, 3);
  p->vspar = s.Next();
  p->vepar = s.Next();
  Fill(s, p->vspnt, 3);
  Fill(s, p->vepnt, 3);
  Fill(s, p->vsnrm, 3);
  Fill(s, p->venrm, 3);
  *e = entenc::PolIf{p->poleu, p->polev, p->usnflg, p->uenflg, p->vsnflg, p->venflg,
                     p->uspar, p->uepar, P(p->uspnt), P(p->uepnt), P(p->usnrm), P(p->uenrm),
                     p->vspar, p->vepar, P(p->vspnt), P(p->vepnt), P(p->vsnrm), P(p->venrm)};
  return p;
}

}  // namespace

Sample Point(int nump) {
  Sample s = Make("point", 100);
  NSatrPoint* a = s.Alloc<NSatrPoint>();
  a->type = 100;
  a->nump = nump;
  Fill(s, a->MINMAX, 6);
  std::vector<V3> pts = Points(s, nump, &a->pntP);
  s.rec.atrP = a;
  s.enc = entenc::point({B(a->MINMAX), nump, pts});
  return s;
}

Sample PlyLn(int nump) {
  Sample s = Make("polyline", 210);
  NSatrPlyLn* a = s.Alloc<NSatrPlyLn>();
  a->type = 210;
  a->ocflg = 2;
  Fill(s, a->MINMAX, 6);
  a->nump = nump;
  std::vector<V3> pts = Points(s, nump, &a->pntP);
  s.rec.atrP = a;
  s.enc = entenc::plyln({a->ocflg, B(a->MINMAX), nump, pts});
  return s;
}

Sample Line() {
  Sample s = Make("line", 220);
  s.rec.atrP = BuildCurve(s, 220, 32, &s.enc);
  return s;
}

Sample HifLn() {
  Sample s = Make("half-infinite line", 221);
  NSatrHifLn* a = s.Alloc<NSatrHifLn>();
  a->type = 221;
  Fill(s, a->spnt, 3);
  Fill(s, a->vec, 3);
  s.rec.atrP = a;
  s.enc = entenc::hifln({P(a->spnt), P(a->vec)});
  return s;
}

Sample InfLn() {
  Sample s = Make("infinite line", 222);
  NSatrInfLn* a = s.Alloc<NSatrInfLn>();
  a->type = 222;
  Fill(s, a->pnt, 3);
  Fill(s, a->vec, 3);
  s.rec.atrP = a;
  s.enc = entenc::infln({P(a->pnt), P(a->vec)});
  return s;
}

Sample Circle() {
  Sample s = Make("circle", 230);
  s.rec.atrP = BuildCurve(s, 230, 32, &s.enc);
  return s;
}

Sample CArc() {
  Sample s = Make("arc", 231);
  s.rec.atrP = BuildCurve(s, 231, 32, &s.enc);
  return s;
}

Sample Ellipse() {
  Sample s = Make("ellipse", 240);
  s.rec.atrP = BuildCurve(s, 240, 32, &s.enc);
  return s;
}

Sample EArc() {
  Sample s = Make("elliptic arc", 241);
  s.rec.atrP = BuildCurve(s, 241, 32, &s.enc);
  return s;
}

Sample FCrv(int numseg, int numcp, int urat, int multi) {
  Sample s = Make("free curve", 250);
  entenc::FCrv e;
  s.rec.atrP = BuildFCrv(s, &e, numseg, numcp, urat, multi);
  s.enc = entenc::fcrv(e);
  s.name += " seg " + std::to_string(numseg) + " cp " + std::to_string(numcp) + " urat " +
            std::to_string(urat) + " multi " + std::to_string(multi);
  return s;
}

Sample Plane() {
  Sample s = Make("plane", 310);
  NSatrPln* a = s.Alloc<NSatrPln>();
  a->type = 310;
  a->cadid = 0x1234567;
  Fill(s, a->MINMAX, 6);
  Fill(s, a->pnt, 3);
  Fill(s, a->nrm, 3);
  Fill(s, a->srfnrm, 3);
  a->carry = 7;
  s.rec.atrP = a;
  s.enc = entenc::pln({a->cadid, B(a->MINMAX), P(a->pnt), P(a->nrm), P(a->srfnrm), a->carry});
  return s;
}

Sample InfPn() {
  Sample s = Make("infinite plane", 311);
  NSatrInfPn* a = s.Alloc<NSatrInfPn>();
  a->type = 311;
  a->carry = -5;
  Fill(s, a->pnt, 3);
  Fill(s, a->nrm, 3);
  Fill(s, a->srfnrm, 3);
  s.rec.atrP = a;
  s.enc = entenc::infpn({a->carry, P(a->pnt), P(a->nrm), P(a->srfnrm)});
  return s;
}

Sample Tbl(int kind) {
  Sample s = Make("tabulated surface", 320);
  s.name += " curve " + std::to_string(kind);
  NSatrTbl* a = s.Alloc<NSatrTbl>();
  a->type = 320;
  a->crvno = 17;
  a->cadid = 0x2345;
  a->carry = 3;
  Fill(s, a->MINMAX, 6);
  a->crvtyp = kind;
  Fill(s, a->swpvec, 3);
  Fill(s, a->spnt, 3);
  a->length = s.Next();
  Fill(s, a->srfnrm, 3);
  entenc::Bytes curve;
  a->crvP = BuildCurve(s, kind, entenc::kTblCurveBase, &curve);
  s.rec.atrP = a;
  entenc::Tbl e{a->crvno, a->cadid, a->carry, B(a->MINMAX), P(a->swpvec), P(a->spnt),
                a->length, P(a->srfnrm)};
  s.enc = entenc::tbl_store(e, kind, curve);
  return s;
}

Sample Rev(int kind, bool pole) {
  Sample s = Make("revolved surface", 330);
  s.name += " curve " + std::to_string(kind) + (pole ? " pole" : "");
  NSatrRev* a = s.Alloc<NSatrRev>();
  a->type = 330;
  a->crvno = 23;
  a->cadid = 0x3456;
  Fill(s, a->MINMAX, 6);
  a->crvtyp = kind;
  a->revlv = 2;
  a->carry = 9;
  Fill(s, a->axpnt, 3);
  Fill(s, a->axvec, 3);
  a->sang = s.Next();
  a->eang = s.Next();
  Fill(s, a->srfnrm, 3);
  entenc::Bytes curve;
  a->crvP = BuildCurve(s, kind, entenc::kRevCurveBase, &curve);
  entenc::PolIf pe;
  if (pole) a->polP = BuildPole(s, &pe);
  s.rec.atrP = a;
  entenc::Rev e{a->crvno, a->cadid, B(a->MINMAX), a->revlv, a->carry, P(a->axpnt),
                P(a->axvec), a->sang, a->eang, P(a->srfnrm)};
  s.enc = entenc::rev_store(e, kind, curve, pole ? &pe : nullptr);
  return s;
}

Sample Cyl() {
  Sample s = Make("cylinder", 340);
  NSatrCyl* a = s.Alloc<NSatrCyl>();
  a->type = 340;
  a->revlv = 1;
  a->carry = 4;
  a->cadid = 0x4567;
  Fill(s, a->MINMAX, 6);
  Fill(s, a->xvec, 3);
  Fill(s, a->yvec, 3);
  Fill(s, a->zvec, 3);
  Fill(s, a->cntr, 3);
  a->length = s.Next();
  a->radius = s.Next();
  a->sang = s.Next();
  a->eang = s.Next();
  Fill(s, a->srfnrm, 3);
  s.rec.atrP = a;
  s.enc = entenc::cyl({a->revlv, a->carry, a->cadid, B(a->MINMAX), P(a->xvec), P(a->yvec),
                       P(a->zvec), P(a->cntr), a->length, a->radius, a->sang, a->eang,
                       P(a->srfnrm)});
  return s;
}

Sample Cone(bool pole) {
  Sample s = Make(pole ? "cone pole" : "cone", 350);
  NSatrCone* a = s.Alloc<NSatrCone>();
  a->type = 350;
  a->revlv = 2;
  a->carry = 5;
  a->cadid = 0x5678;
  Fill(s, a->MINMAX, 6);
  Fill(s, a->xvec, 3);
  Fill(s, a->yvec, 3);
  Fill(s, a->zvec, 3);
  Fill(s, a->cntr, 3);
  a->radius = s.Next();
  a->zlng = s.Next();
  a->sang = s.Next();
  a->eang = s.Next();
  Fill(s, a->srfnrm, 3);
  entenc::PolIf pe;
  if (pole) a->polP = BuildPole(s, &pe);
  s.rec.atrP = a;
  s.enc = entenc::cone({a->revlv, a->carry, a->cadid, B(a->MINMAX), P(a->xvec), P(a->yvec),
                        P(a->zvec), P(a->cntr), a->radius, a->zlng, a->sang, a->eang,
                        P(a->srfnrm)},
                       pole ? &pe : nullptr);
  return s;
}

Sample Sph(bool pole) {
  Sample s = Make(pole ? "sphere pole" : "sphere", 360);
  NSatrSph* a = s.Alloc<NSatrSph>();
  a->type = 360;
  a->revlv = 1;
  a->carry = 6;
  a->cadid = 0x6789;
  Fill(s, a->MINMAX, 6);
  Fill(s, a->cntr, 3);
  Fill(s, a->xvec, 3);
  Fill(s, a->yvec, 3);
  Fill(s, a->zvec, 3);
  a->radius = s.Next();
  a->lons = s.Next();
  a->lone = s.Next();
  a->lats = s.Next();
  a->late = s.Next();
  Fill(s, a->srfnrm, 3);
  entenc::PolIf pe;
  if (pole) a->polP = BuildPole(s, &pe);
  s.rec.atrP = a;
  s.enc = entenc::sph({a->revlv, a->carry, a->cadid, B(a->MINMAX), P(a->cntr), P(a->xvec),
                       P(a->yvec), P(a->zvec), a->radius, a->lons, a->lone, a->lats, a->late,
                       P(a->srfnrm)},
                      pole ? &pe : nullptr);
  return s;
}

Sample FSrf(int unumseg, int vnumseg, int unumcp, int vnumcp, int urat, int vrat, int umulti,
            int vmulti, bool pole) {
  Sample s = Make("free surface", 370);
  s.name += " seg " + std::to_string(unumseg) + "x" + std::to_string(vnumseg) + " cp " +
            std::to_string(unumcp) + "x" + std::to_string(vnumcp) + " urat " +
            std::to_string(urat) + " multi " + std::to_string(umulti) + "," +
            std::to_string(vmulti) + (pole ? " pole" : "");
  NSatrFSrf* a = s.Alloc<NSatrFSrf>();
  a->type = 370;
  a->cadid = 0x789a;
  Fill(s, a->MINMAX, 6);
  a->udgr = 3;
  a->vdgr = 2;
  a->unumcp = unumcp;
  a->vnumcp = vnumcp;
  a->unumseg = unumseg;
  a->vnumseg = vnumseg;
  a->urat = static_cast<std::uint8_t>(urat);
  a->vrat = static_cast<std::uint8_t>(vrat);
  a->homo = 2;
  a->uform = 1;
  a->vform = 3;
  a->carry85[0] = 0;
  a->carry85[1] = 1;
  a->carry85[2] = 2;
  for (int i = 0; i < 16; ++i) a->carry96[i] = static_cast<unsigned char>(0xa0 + i);
  a->umulti = umulti;
  a->vmulti = vmulti;
  Fill(s, a->srfnrm, 3);
  entenc::FSrf e{a->cadid, B(a->MINMAX), a->udgr, a->vdgr, unumcp, vnumcp, unumseg, vnumseg,
                 a->urat, a->vrat, a->homo, a->uform, a->vform, {0, 1, 2}, {}, umulti, vmulti,
                 {}, {}, {}, {}, {}, P(a->srfnrm)};
  for (int i = 0; i < 16; ++i) e.carry96[i] = a->carry96[i];
  e.ubrk = Doubles(s, unumseg + 1, &a->ubrkP);
  e.vbrk = Doubles(s, vnumseg + 1, &a->vbrkP);
  e.cp = Doubles(s, unumcp * vnumcp * (urat == 1 ? 4 : 3), &a->cpP);
  if (umulti == 0) e.umul = Ids(s, unumseg + 1, &a->umulP);
  if (vmulti == 0) e.vmul = Ids(s, vnumseg + 1, &a->vmulP);
  entenc::PolIf pe;
  if (pole) a->polP = BuildPole(s, &pe);
  s.rec.atrP = a;
  s.enc = entenc::fsrf(e, pole ? &pe : nullptr);
  return s;
}

Sample CrvSet(int nump) {
  Sample s = Make("curve set", 400);
  s.name += " " + std::to_string(nump);
  NSatrCrvSet* a = s.Alloc<NSatrCrvSet>();
  a->type = 400;
  a->ocflg = 2;
  Fill(s, a->MINMAX, 6);
  Fill(s, a->ctol, 2);
  a->nump = nump;
  entenc::CrvSet e{a->ocflg, B(a->MINMAX), {a->ctol[0], a->ctol[1]}, {}};
  a->entP = nump > 0 ? s.Alloc<NSatrCrvEnt>(nump) : nullptr;
  for (int i = 0; i < nump; ++i) {
    a->entP[i].id = s.NextId();
    a->entP[i].cont = static_cast<std::uint8_t>(i + 1);
    e.ents.push_back({a->entP[i].id, a->entP[i].cont});
  }
  s.rec.atrP = a;
  s.enc = entenc::crvset(e);
  return s;
}

Sample IdList(int type, int count) {
  Sample s = Make("id list", type);
  s.name += " " + std::to_string(type) + " n " + std::to_string(count);
  std::vector<std::int32_t> ids;
  std::int32_t idcset = 0;
  if (type == 410) {
    NSatrOrdCrv* a = s.Alloc<NSatrOrdCrv>();
    a->type = 410;
    a->numcrv = count;
    ids = Ids(s, count, &a->idP);
    s.rec.atrP = a;
  } else if (type == 500) {
    NSatrSrfSet* a = s.Alloc<NSatrSrfSet>();
    a->type = 500;
    a->numsrf = count;
    ids = Ids(s, count, &a->idP);
    s.rec.atrP = a;
  } else {
    NSatrGrp* a = s.Alloc<NSatrGrp>();
    a->type = type;
    a->numsrf = count;
    ids = Ids(s, count, &a->idP);
    if (type == 1410) idcset = a->idcset = 0x55;
    s.rec.atrP = a;
  }
  s.enc = entenc::idlist(type, ids, idcset);
  return s;
}

Sample Tgt() {
  Sample s = Make("target", 1630);
  NSatrTgt* a = s.Alloc<NSatrTgt>();
  a->type = 1630;
  a->idrgn = 11;
  a->idpath = 12;
  s.rec.atrP = a;
  s.enc = entenc::tgt(11, 12);
  return s;
}

Sample Mtx(int nrow, int ncol) {
  Sample s = Make("matrix", 1710);
  s.name += " " + std::to_string(nrow) + "x" + std::to_string(ncol);
  NSatrMtx* a = s.Alloc<NSatrMtx>();
  a->type = 1710;
  a->nrow = nrow;
  a->ncol = ncol;
  std::array<std::uint8_t, 208> carry{};
  for (int i = 0; i < 208; ++i) carry[i] = a->carry16[i] = static_cast<std::uint8_t>(i * 7 + 1);
  std::vector<double> m = Doubles(s, nrow * ncol, &a->mtxP);
  s.rec.atrP = a;
  s.enc = entenc::mtx(nrow, ncol, m, carry);
  return s;
}

Sample BStr(int nbyte) {
  Sample s = Make("byte string 1720", 1720);
  s.name += " " + std::to_string(nbyte);
  NSatrBStr* a = s.Alloc<NSatrBStr>();
  a->type = 1720;
  a->carry4 = 0x0badcafe;
  a->nbyte = nbyte;
  entenc::Bytes str;
  a->strP = nbyte > 0 ? s.Alloc<unsigned char>(nbyte) : nullptr;
  for (int i = 0; i < nbyte; ++i) str.push_back(a->strP[i] = static_cast<unsigned char>(0x30 + i));
  s.rec.atrP = a;
  s.enc = entenc::bstr(a->carry4, str);
  return s;
}

Sample UStr(int nbyte) {
  Sample s = Make("byte string 3100", 3100);
  s.name += " " + std::to_string(nbyte);
  NSatrUStr* a = s.Alloc<NSatrUStr>();
  a->type = 3100;
  a->nbyte = nbyte;
  entenc::Bytes str;
  a->strP = nbyte > 0 ? s.Alloc<unsigned char>(nbyte) : nullptr;
  for (int i = 0; i < nbyte; ++i) str.push_back(a->strP[i] = static_cast<unsigned char>(0x61 + i));
  s.rec.atrP = a;
  s.enc = entenc::ustr(str);
  return s;
}

namespace {

NSatrTlSys* BuildTlSys(Sample& s, entenc::TlSys* e, const int* n) {
  NSatrTlSys* t = s.Alloc<NSatrTlSys>();
  t->toolid = s.NextId();
  e->toolid = t->toolid;
  t->numtlup = n[0];
  t->numhld = n[1];
  t->numatc = n[2];
  t->numqul = n[3];
  e->tlup = Ids(s, n[0], &t->tlupP);
  e->hld = Ids(s, n[1], &t->hldP);
  e->atc = Ids(s, n[2], &t->atcP);
  e->qul = Ids(s, n[3], &t->qulP);
  return t;
}

}  // namespace

Sample Path(int type, const int* tls, const std::vector<int>& levels, bool withLevels) {
  Sample s = Make("path", type);
  s.name += " " + std::to_string(type) + (tls ? " tls" : "") +
            (withLevels ? " levels " + std::to_string(levels.size()) : "");
  NScmnfPath* a = s.Alloc<NScmnfPath>();
  a->type = type;
  Fill(s, a->MINMAX, 6);
  a->numpath = 0;
  a->interfere = 2;
  a->tvtyp = 5;
  a->tlpos = 1;
  Fill(s, a->tlaxis, 3);
  a->cuttol = s.Next();
  a->thick = s.Next();
  a->tllng = s.Next();
  Fill(s, a->linpch, 2);
  a->arcoch = s.Next();
  a->pathtype = 2353;
  a->areano = 4;
  entenc::TlSys te;
  if (tls != nullptr) a->tlsP = BuildTlSys(s, &te, tls);
  std::vector<entenc::Level> le;
  a->numlevel = static_cast<std::int32_t>(levels.size());
  if (withLevels) {
    a->lvlP = s.Alloc<NScmnfPthLvl>(levels.empty() ? 1 : levels.size());
    for (std::size_t i = 0; i < levels.size(); ++i) {
      NScmnfPthLvl& l = a->lvlP[i];
      l.cntno = static_cast<std::int32_t>(i + 1);
      l.numpath = levels[i];
      a->numpath += levels[i];
      le.push_back({l.cntno, Ids(s, levels[i], &l.idP)});
    }
  }
  s.rec.atrP = a;
  entenc::Path e{type, B(a->MINMAX), a->numpath, a->numlevel, a->interfere, a->tvtyp, a->tlpos,
                 P(a->tlaxis), a->cuttol, a->thick, a->tllng, {a->linpch[0], a->linpch[1]},
                 a->arcoch, a->pathtype, a->areano, tls ? &te : nullptr,
                 withLevels ? &le : nullptr};
  s.enc = entenc::path(e);
  return s;
}

Sample EltPath(int type, int numclp, bool withPts) {
  Sample s = Make("element path", type);
  s.name += " " + std::to_string(type) + " n " + std::to_string(numclp) +
            (withPts ? "" : " no points");
  const bool five = type == 1130;
  NScmnfEltPath* a = s.Alloc<NScmnfEltPath>();
  a->type = type;
  a->numclp = numclp;
  Fill(s, a->MINMAX, 6);
  a->interfere = 1;
  a->fhosei = 2;
  a->pathtype = 3;
  a->pthflg[0] = 1;
  a->pthflg[1] = 2;
  a->pthflg[2] = 3;
  a->pthflg[3] = 1;
  a->pathtype2 = 4;
  a->prsconnect = 1;
  a->reladr = 1;
  a->offset = s.Next();
  Fill(s, a->arcnrm, 3);
  a->pthval = s.Next();
  a->color = 6;
  a->pathno = 42;
  entenc::EltPath e{type, numclp, B(a->MINMAX), a->interfere, a->fhosei, a->pathtype,
                    {1, 2, 3, 1}, a->pathtype2, a->prsconnect, a->reladr, a->offset,
                    P(a->arcnrm), a->pthval, a->color, a->pathno, withPts, {}};
  if (withPts) {
    if (five) {
      a->clp5P = s.Alloc<NScmnfPPt5>(numclp > 0 ? numclp : 1);
    } else {
      a->clpP = s.Alloc<NScmnfPPt>(numclp > 0 ? numclp : 1);
    }
    for (int i = 0; i < numclp; ++i) {
      entenc::PPt p{};
      p.atr1 = static_cast<std::int32_t>(0x11000000u + i);
      p.atr2 = static_cast<std::int32_t>(0xf2000030u + i);
      if (five) {
        NScmnfPPt5& q = a->clp5P[i];
        q.atr1 = p.atr1;
        q.atr2 = p.atr2;
        Fill(s, q.pnt, 3);
        Fill(s, q.tdir, 3);
        p.pnt = P(q.pnt);
        p.tdir = P(q.tdir);
      } else {
        NScmnfPPt& q = a->clpP[i];
        q.atr1 = p.atr1;
        q.atr2 = p.atr2;
        Fill(s, q.pnt, 3);
        p.pnt = P(q.pnt);
      }
      e.pts.push_back(p);
    }
  }
  s.rec.atrP = a;
  s.enc = entenc::eltpath(e);
  return s;
}

Sample Tool() {
  Sample s = Make("tool", 1200);
  NSatrTool* a = s.Alloc<NSatrTool>();
  a->type = 1200;
  a->tltyp = 5;
  a->chip = 1;
  a->diamet = s.Next();
  a->tllng1 = s.Next();
  a->tllng2 = s.Next();
  a->angle = s.Next();
  a->toprad = s.Next();
  a->topdia = s.Next();
  a->chip1 = s.Next();
  a->chip2 = s.Next();
  s.rec.atrP = a;
  s.enc = entenc::tool({a->tltyp, a->chip, a->diamet, a->tllng1, a->tllng2, a->angle,
                        a->toprad, a->topdia, a->chip1, a->chip2});
  return s;
}

Sample Hld() {
  Sample s = Make("holder", 1300);
  NSatrHld* a = s.Alloc<NSatrHld>();
  a->type = 1300;
  a->hdtyp = 2;
  a->hdgeom = 3;
  Fill(s, a->bpos, 3);
  Fill(s, a->xvec, 3);
  Fill(s, a->yvec, 3);
  Fill(s, a->zvec, 3);
  a->xlng = s.Next();
  a->ylng = s.Next();
  a->zlng = s.Next();
  s.rec.atrP = a;
  s.enc = entenc::hld({a->hdtyp, a->hdgeom, P(a->bpos), P(a->xvec), P(a->yvec), P(a->zvec),
                       a->xlng, a->ylng, a->zlng});
  return s;
}

Sample TlSys(int up, int hd, int at, int qu) {
  Sample s = Make("tool system", 1700);
  s.name += " " + std::to_string(up) + std::to_string(hd) + std::to_string(at) +
            std::to_string(qu);
  const int n[4] = {up, hd, at, qu};
  entenc::TlSys e;
  s.rec.atrP = BuildTlSys(s, &e, n);
  s.enc = entenc::tlsys(e);
  return s;
}

std::vector<Sample> AllSamples() {
  std::vector<Sample> v;
  v.push_back(Point(0));
  v.push_back(Point(3));
  v.push_back(PlyLn(0));
  v.push_back(PlyLn(5));
  v.push_back(Line());
  v.push_back(HifLn());
  v.push_back(InfLn());
  v.push_back(Circle());
  v.push_back(CArc());
  v.push_back(Ellipse());
  v.push_back(EArc());
  v.push_back(FCrv(2, 5, 2, 0));
  v.push_back(FCrv(3, 6, 1, 0));
  v.push_back(FCrv(2, 5, 1, 3));
  v.push_back(FCrv(0, 1, 2, 0));
  v.push_back(Plane());
  v.push_back(InfPn());
  for (int k : {220, 230, 231, 240, 241, 250}) v.push_back(Tbl(k));
  for (int k : {220, 230, 231, 240, 241, 250}) v.push_back(Rev(k, false));
  v.push_back(Rev(250, true));
  v.push_back(Rev(231, true));
  v.push_back(Cyl());
  v.push_back(Cone(false));
  v.push_back(Cone(true));
  v.push_back(Sph(false));
  v.push_back(Sph(true));
  v.push_back(FSrf(2, 3, 4, 5, 2, 2, 0, 0, false));
  v.push_back(FSrf(2, 3, 4, 5, 1, 1, 0, 0, true));
  v.push_back(FSrf(1, 1, 2, 2, 1, 2, 2, 2, false));
  v.push_back(FSrf(2, 2, 3, 3, 2, 1, 0, 1, true));
  v.push_back(CrvSet(0));
  v.push_back(CrvSet(3));
  for (int t : {410, 500, 1410, 1420, 1510, 1520, 1610, 1620}) {
    v.push_back(IdList(t, 0));
    v.push_back(IdList(t, 3));
    v.push_back(IdList(t, 4));
  }
  v.push_back(Tgt());
  v.push_back(Mtx(2, 3));
  v.push_back(Mtx(0, 5));
  v.push_back(BStr(0));
  v.push_back(BStr(5));
  v.push_back(UStr(3));
  v.push_back(UStr(8));
  const int tls[4] = {1, 0, 2, 0};
  const int tls0[4] = {0, 0, 0, 0};
  const int tls3[4] = {3, 1, 2, 5};
  for (int t : {1100, 1120}) {
    v.push_back(Path(t, nullptr, {}, false));
    v.push_back(Path(t, tls, {}, false));
    v.push_back(Path(t, nullptr, {3, 4}, true));
    v.push_back(Path(t, tls3, {2, 0, 5}, true));
    v.push_back(Path(t, tls0, {1}, true));
  }
  for (int t : {1110, 1130}) {
    v.push_back(EltPath(t, 10, true));
    v.push_back(EltPath(t, 1, true));
    v.push_back(EltPath(t, 0, false));
  }
  v.push_back(Tool());
  v.push_back(Hld());
  v.push_back(TlSys(1, 0, 2, 0));
  v.push_back(TlSys(3, 3, 3, 3));
  v.push_back(TlSys(0, 0, 0, 0));
  return v;
}

Exact ExactCopy(const entenc::Bytes& b, std::size_t n) {
  Exact e;
  e.p.reset(new unsigned char[n]);
  e.n = static_cast<std::uint32_t>(n);
  if (n > 0) std::memcpy(e.p.get(), b.data(), n);
  return e;
}

Exact ExactCopy(const entenc::Bytes& b) { return ExactCopy(b, b.size()); }

entenc::Bytes Pack(const NSentRec& rec) {
  std::uint32_t size = 0;
  if (NSapiInqEntSz(&rec, &size) != 0) return {};
  entenc::Bytes blk(size, 0);
  if (NSapiChgAryEt(&rec, blk.data()) != 0) return {};
  return blk;
}

int Relink(std::int32_t type, const unsigned char* data, std::uint32_t size, Block* out) {
  std::uint32_t nsize = 0;
  int rc = NSapiInqAtrSz(type, size, data, &nsize);
  if (rc != 0) return rc;
  out->p.reset(new unsigned char[nsize]());
  out->n = nsize;
  return NSapiChgAtrEt(type, size, data, out->p.get());
}

int Release(std::int32_t type, NSentRec* seg) {
  switch (NSatrFamOf(type)) {
    case NSATR_FAM_CV:
      return NSapiWkFreeCv(type, seg);
    case NSATR_FAM_GP:
      return NSapiWkFreeGp(type, seg);
    case NSATR_FAM_NC:
      return NSapiWkFreeNc(type, seg);
    default:
      return NSapiWkFreeSf(type, seg);
  }
}

std::int32_t I32(const entenc::Bytes& b, std::size_t off) {
  std::uint32_t u = 0;
  for (int i = 0; i < 4; ++i) u |= static_cast<std::uint32_t>(b.at(off + i)) << (8 * i);
  return static_cast<std::int32_t>(u);
}

void SetI32(entenc::Bytes& b, std::size_t off, std::int32_t v) {
  for (int i = 0; i < 4; ++i) b.at(off + i) = static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * i));
}

}  // namespace atrtest
