// Layout of the entity records: the field map of every fixed part (stored
// offset to native offset), the parts behind it in storage order, and the
// one walk over them that sizes, lays out, packs, relinks, allocates,
// copies and releases a record.
#include <cstddef>
#include <cstring>

#include "base/bm.h"
#include "entity/atr_internal.h"
#include "entity/nsatr.h"

namespace {

// ---- Field maps ----

// One field of a fixed part: a stored byte range and its native place. A
// reference is a 4-byte slot stored and a pointer in memory.
struct Fld {
  std::uint16_t soff;
  std::uint16_t len;
  std::uint16_t noff;
  std::uint8_t ref;
};

// A stored byte range [r0, r1).
struct Rng {
  std::uint16_t r0;
  std::uint16_t r1;
};

// Fixed part of a record: stored and native size, fields in stored order,
// and the stored ranges that a copy does not carry.
struct Shp {
  std::uint16_t ssize;
  std::uint16_t nsize;
  const Fld* fld;
  std::int16_t nfld;
  const Rng* nc;
  std::int16_t nnc;
};

#define FR(S, m, so) Fld{so, sizeof(S::m), offsetof(S, m), 0}
#define FL(S, m, so, n) Fld{so, n, offsetof(S, m), 0}
#define FP(S, m, so) Fld{so, 4, offsetof(S, m), 1}

// The fields tile the stored fixed part without gap and lie in the native
// record in the same order without overlap.
template <std::size_t N>
constexpr bool Tiles(const Fld (&f)[N], unsigned ssize, unsigned nsize) {
  unsigned spos = 0;
  unsigned nend = 0;
  for (const Fld& x : f) {
    unsigned nlen = x.ref ? 8u : x.len;
    if (x.soff != spos || x.noff < nend || x.noff + nlen > nsize) return false;
    if (x.ref && (x.len != 4 || x.noff % 8 != 0)) return false;
    spos += x.len;
    nend = x.noff + nlen;
  }
  return spos == ssize;
}

#define SHAPE(name, S, ss, nc)                                                 \
  static_assert(Tiles(name##F, ss, sizeof(S)), #name " does not tile");        \
  constexpr Shp k##name{ss, sizeof(S), name##F,                                \
                     static_cast<std::int16_t>(sizeof(name##F) / sizeof(Fld)), \
                     nc, static_cast<std::int16_t>(sizeof(nc) / sizeof(Rng))}

constexpr Rng kNc4_24[] = {{4, 24}};
constexpr Rng kNc12_32[] = {{12, 32}};
constexpr Rng kNc16_40[] = {{16, 40}};

constexpr Fld PointF[] = {FR(NSatrPoint, type, 0), FR(NSatrPoint, nump, 4),
                          FR(NSatrPoint, MINMAX, 8), FP(NSatrPoint, pntP, 56),
                          FR(NSatrPoint, rsv60, 60)};
constexpr Rng PointN[] = {{60, 80}};
SHAPE(Point, NSatrPoint, 80, PointN);

constexpr Fld PlyLnF[] = {FR(NSatrPlyLn, type, 0), FR(NSatrPlyLn, ocflg, 4),
                          FR(NSatrPlyLn, MINMAX, 8), FR(NSatrPlyLn, nump, 56),
                          FP(NSatrPlyLn, pntP, 60), FR(NSatrPlyLn, rsv64, 64)};
constexpr Rng PlyLnN[] = {{64, 88}};
SHAPE(PlyLn, NSatrPlyLn, 88, PlyLnN);

// Records without references: stored and native forms are the same.
constexpr Fld LinF[] = {Fld{0, sizeof(NSatrLin), 0, 0}};
SHAPE(Lin, NSatrLin, 120, kNc4_24);
constexpr Fld HifLnF[] = {Fld{0, sizeof(NSatrHifLn), 0, 0}};
SHAPE(HifLn, NSatrHifLn, 72, kNc4_24);
constexpr Fld InfLnF[] = {Fld{0, sizeof(NSatrInfLn), 0, 0}};
SHAPE(InfLn, NSatrInfLn, 72, kNc4_24);
constexpr Fld CrcF[] = {Fld{0, sizeof(NSatrCrc), 0, 0}};
SHAPE(Crc, NSatrCrc, 128, kNc4_24);
constexpr Fld CArcF[] = {Fld{0, sizeof(NSatrCArc), 0, 0}};
SHAPE(CArc, NSatrCArc, 176, kNc4_24);
constexpr Fld ElpF[] = {Fld{0, sizeof(NSatrElp), 0, 0}};
SHAPE(Elp, NSatrElp, 160, kNc4_24);
constexpr Fld EArcF[] = {Fld{0, sizeof(NSatrEArc), 0, 0}};
SHAPE(EArc, NSatrEArc, 208, kNc4_24);

constexpr Fld FCrvF[] = {
    FR(NSatrFCrv, type, 0),    FR(NSatrFCrv, dgr, 4),     FR(NSatrFCrv, MINMAX, 8),
    FR(NSatrFCrv, numcp, 56),  FR(NSatrFCrv, numseg, 60), FR(NSatrFCrv, urat, 64),
    FR(NSatrFCrv, homo, 65),   FR(NSatrFCrv, form, 66),   FR(NSatrFCrv, rsv67, 67),
    FR(NSatrFCrv, multi, 72),  FP(NSatrFCrv, brkP, 76),   FP(NSatrFCrv, cpP, 80),
    FP(NSatrFCrv, mulP, 84),   FR(NSatrFCrv, spnt, 88),   FR(NSatrFCrv, epnt, 112),
    FR(NSatrFCrv, rsv136, 136)};
constexpr Rng FCrvN[] = {{67, 72}, {136, 160}};
SHAPE(FCrv, NSatrFCrv, 160, FCrvN);

constexpr Fld PlnF[] = {Fld{0, sizeof(NSatrPln), 0, 0}};
constexpr Rng PlnN[] = {{129, 160}};
SHAPE(Pln, NSatrPln, 160, PlnN);
constexpr Fld InfPnF[] = {Fld{0, sizeof(NSatrInfPn), 0, 0}};
constexpr Rng InfPnN[] = {{80, 104}};
SHAPE(InfPn, NSatrInfPn, 104, InfPnN);

constexpr Fld TblF[] = {
    FR(NSatrTbl, type, 0),      FR(NSatrTbl, crvno, 4),   FR(NSatrTbl, cadid, 8),
    FR(NSatrTbl, carry, 12),    FR(NSatrTbl, rsv13, 13),  FR(NSatrTbl, MINMAX, 16),
    FR(NSatrTbl, crvtyp, 64),   FP(NSatrTbl, crvP, 68),   FR(NSatrTbl, swpvec, 72),
    FR(NSatrTbl, spnt, 96),     FR(NSatrTbl, length, 120), FR(NSatrTbl, srfnrm, 128),
    FR(NSatrTbl, rsv152, 152)};
constexpr Rng TblN[] = {{13, 16}, {152, 176}};
SHAPE(Tbl, NSatrTbl, 176, TblN);

constexpr Fld RevF[] = {
    FR(NSatrRev, type, 0),     FR(NSatrRev, crvno, 4),   FR(NSatrRev, cadid, 8),
    FR(NSatrRev, rsv12, 12),   FR(NSatrRev, MINMAX, 32), FR(NSatrRev, crvtyp, 80),
    FP(NSatrRev, crvP, 84),    FP(NSatrRev, polP, 88),   FR(NSatrRev, revlv, 92),
    FR(NSatrRev, carry, 93),   FR(NSatrRev, rsv94, 94),  FR(NSatrRev, axpnt, 96),
    FR(NSatrRev, axvec, 120),  FR(NSatrRev, sang, 144),  FR(NSatrRev, eang, 152),
    FR(NSatrRev, srfnrm, 160)};
constexpr Rng RevN[] = {{12, 32}, {94, 96}};
SHAPE(Rev, NSatrRev, 184, RevN);

constexpr Fld CylF[] = {Fld{0, sizeof(NSatrCyl), 0, 0}};
constexpr Rng CylN[] = {{6, 8}, {12, 32}};
SHAPE(Cyl, NSatrCyl, 232, CylN);

constexpr Fld ConeF[] = {
    FR(NSatrCone, type, 0),     FR(NSatrCone, revlv, 4),   FR(NSatrCone, carry, 5),
    FR(NSatrCone, rsv6, 6),     FR(NSatrCone, cadid, 8),   FP(NSatrCone, polP, 12),
    FR(NSatrCone, MINMAX, 16),  FR(NSatrCone, xvec, 64),   FR(NSatrCone, yvec, 88),
    FR(NSatrCone, zvec, 112),   FR(NSatrCone, cntr, 136),  FR(NSatrCone, radius, 160),
    FR(NSatrCone, zlng, 168),   FR(NSatrCone, sang, 176),  FR(NSatrCone, eang, 184),
    FR(NSatrCone, srfnrm, 192), FR(NSatrCone, rsv216, 216)};
constexpr Rng ConeN[] = {{6, 8}, {216, 240}};
SHAPE(Cone, NSatrCone, 240, ConeN);

constexpr Fld SphF[] = {
    FR(NSatrSph, type, 0),     FR(NSatrSph, revlv, 4),   FR(NSatrSph, carry, 5),
    FR(NSatrSph, rsv6, 6),     FR(NSatrSph, cadid, 8),   FP(NSatrSph, polP, 12),
    FR(NSatrSph, MINMAX, 16),  FR(NSatrSph, cntr, 64),   FR(NSatrSph, xvec, 88),
    FR(NSatrSph, yvec, 112),   FR(NSatrSph, zvec, 136),  FR(NSatrSph, radius, 160),
    FR(NSatrSph, lons, 168),   FR(NSatrSph, lone, 176),  FR(NSatrSph, lats, 184),
    FR(NSatrSph, late, 192),   FR(NSatrSph, srfnrm, 200), FR(NSatrSph, rsv224, 224)};
constexpr Rng SphN[] = {{6, 8}, {224, 248}};
SHAPE(Sph, NSatrSph, 248, SphN);

constexpr Fld FSrfF[] = {
    FR(NSatrFSrf, type, 0),      FR(NSatrFSrf, cadid, 4),    FR(NSatrFSrf, MINMAX, 8),
    FR(NSatrFSrf, udgr, 56),     FR(NSatrFSrf, vdgr, 60),    FR(NSatrFSrf, unumcp, 64),
    FR(NSatrFSrf, vnumcp, 68),   FR(NSatrFSrf, unumseg, 72), FR(NSatrFSrf, vnumseg, 76),
    FR(NSatrFSrf, urat, 80),     FR(NSatrFSrf, vrat, 81),    FR(NSatrFSrf, homo, 82),
    FR(NSatrFSrf, uform, 83),    FR(NSatrFSrf, vform, 84),   FR(NSatrFSrf, carry85, 85),
    FR(NSatrFSrf, rsv88, 88),    FR(NSatrFSrf, carry96, 96), FR(NSatrFSrf, umulti, 112),
    FR(NSatrFSrf, vmulti, 116),  FP(NSatrFSrf, ubrkP, 120),  FP(NSatrFSrf, vbrkP, 124),
    FP(NSatrFSrf, cpP, 128),     FP(NSatrFSrf, umulP, 132),  FP(NSatrFSrf, vmulP, 136),
    FP(NSatrFSrf, polP, 140),    FR(NSatrFSrf, srfnrm, 144), FR(NSatrFSrf, rsv168, 168)};
constexpr Rng FSrfN[] = {{88, 96}, {168, 192}};
SHAPE(FSrf, NSatrFSrf, 192, FSrfN);

constexpr Fld CrvSetF[] = {
    FR(NSatrCrvSet, type, 0),   FR(NSatrCrvSet, ocflg, 4), FR(NSatrCrvSet, rsv5, 5),
    FR(NSatrCrvSet, MINMAX, 8), FR(NSatrCrvSet, ctol, 56), FR(NSatrCrvSet, nump, 72),
    FP(NSatrCrvSet, entP, 76),  FR(NSatrCrvSet, rsv80, 80)};
constexpr Rng CrvSetN[] = {{80, 104}};
SHAPE(CrvSet, NSatrCrvSet, 104, CrvSetN);

constexpr Fld OrdCrvF[] = {FR(NSatrOrdCrv, type, 0), FR(NSatrOrdCrv, numcrv, 4),
                           FP(NSatrOrdCrv, idP, 8), FR(NSatrOrdCrv, rsv12, 12)};
SHAPE(OrdCrv, NSatrOrdCrv, 32, kNc12_32);
constexpr Fld SrfSetF[] = {FR(NSatrSrfSet, type, 0), FR(NSatrSrfSet, numsrf, 4),
                           FP(NSatrSrfSet, idP, 8), FR(NSatrSrfSet, rsv12, 12)};
SHAPE(SrfSet, NSatrSrfSet, 32, kNc12_32);
// Groups other than 1410: their unused bytes 12..31 lie in idcset and the
// first 16 bytes of rsv16.
constexpr Fld GrpF[] = {FR(NSatrGrp, type, 0), FR(NSatrGrp, numsrf, 4),
                        FP(NSatrGrp, idP, 8), FL(NSatrGrp, idcset, 12, 20)};
SHAPE(Grp, NSatrGrp, 32, kNc12_32);
constexpr Fld GrpCF[] = {FR(NSatrGrp, type, 0), FR(NSatrGrp, numsrf, 4),
                         FP(NSatrGrp, idP, 8), FR(NSatrGrp, idcset, 12),
                         FR(NSatrGrp, rsv16, 16)};
SHAPE(GrpC, NSatrGrp, 40, kNc16_40);
constexpr Fld TgtF[] = {Fld{0, sizeof(NSatrTgt), 0, 0}};
SHAPE(Tgt, NSatrTgt, 32, kNc12_32);

constexpr Fld MtxF[] = {FR(NSatrMtx, type, 0), FR(NSatrMtx, nrow, 4), FR(NSatrMtx, ncol, 8),
                        FP(NSatrMtx, mtxP, 12), FR(NSatrMtx, carry16, 16),
                        FR(NSatrMtx, rsv224, 224)};
constexpr Rng MtxN[] = {{224, 264}};
SHAPE(Mtx, NSatrMtx, 264, MtxN);
constexpr Fld BStrF[] = {FR(NSatrBStr, type, 0), FR(NSatrBStr, carry4, 4),
                         FR(NSatrBStr, nbyte, 8), FP(NSatrBStr, strP, 12),
                         FR(NSatrBStr, rsv16, 16)};
SHAPE(BStr, NSatrBStr, 40, kNc16_40);
constexpr Fld UStrF[] = {FR(NSatrUStr, type, 0), FR(NSatrUStr, nbyte, 4),
                         FP(NSatrUStr, strP, 8), FR(NSatrUStr, rsv12, 12)};
SHAPE(UStr, NSatrUStr, 32, kNc12_32);

constexpr Fld TlSysF[] = {
    FR(NSatrTlSys, toolid, 0),   FR(NSatrTlSys, rsv4, 4),    FR(NSatrTlSys, numtlup, 24),
    FP(NSatrTlSys, tlupP, 28),   FR(NSatrTlSys, numhld, 32), FP(NSatrTlSys, hldP, 36),
    FR(NSatrTlSys, numatc, 40),  FP(NSatrTlSys, atcP, 44),   FR(NSatrTlSys, numqul, 48),
    FP(NSatrTlSys, qulP, 52)};
SHAPE(TlSys, NSatrTlSys, 56, kNc4_24);

constexpr Fld LvlF[] = {FR(NScmnfPthLvl, cntno, 0), FR(NScmnfPthLvl, numpath, 4),
                        FP(NScmnfPthLvl, idP, 8), FR(NScmnfPthLvl, rsv12, 12)};
SHAPE(Lvl, NScmnfPthLvl, 32, kNc12_32);

constexpr Fld PathF[] = {
    FR(NScmnfPath, type, 0),       FP(NScmnfPath, tlsP, 4),      FR(NScmnfPath, MINMAX, 8),
    FR(NScmnfPath, numpath, 56),   FR(NScmnfPath, numlevel, 60), FR(NScmnfPath, interfere, 64),
    FR(NScmnfPath, tvtyp, 65),     FR(NScmnfPath, tlpos, 66),    FR(NScmnfPath, rsv67, 67),
    FP(NScmnfPath, lvlP, 76),      FR(NScmnfPath, tlaxis, 80),   FR(NScmnfPath, cuttol, 104),
    FR(NScmnfPath, thick, 112),    FR(NScmnfPath, tllng, 120),   FR(NScmnfPath, linpch, 128),
    FR(NScmnfPath, arcoch, 144),   FR(NScmnfPath, pathtype, 152), FR(NScmnfPath, areano, 156),
    FR(NScmnfPath, rsv160, 160)};
constexpr Rng PathN[] = {{67, 76}, {160, 192}};
SHAPE(Path, NScmnfPath, 192, PathN);

#define ELT_HEAD                                                                       \
  FR(NScmnfEltPath, type, 0), FR(NScmnfEltPath, numclp, 4), FR(NScmnfEltPath, MINMAX, 8), \
      FR(NScmnfEltPath, interfere, 56), FR(NScmnfEltPath, fhosei, 57),                 \
      FR(NScmnfEltPath, pathtype, 58), FR(NScmnfEltPath, pthflg, 59),                  \
      FR(NScmnfEltPath, pathtype2, 63), FR(NScmnfEltPath, prsconnect, 64),             \
      FR(NScmnfEltPath, rsv65, 65), FR(NScmnfEltPath, reladr, 72),                     \
      FP(NScmnfEltPath, clpP, 76), FR(NScmnfEltPath, offset, 80),                      \
      FR(NScmnfEltPath, arcnrm, 88), FR(NScmnfEltPath, pthval, 112)
constexpr Fld Elt3F[] = {ELT_HEAD, FR(NScmnfEltPath, color, 120),
                         FR(NScmnfEltPath, pathno, 124), FR(NScmnfEltPath, rsvend, 128)};
constexpr Rng Elt3N[] = {{68, 72}, {128, 160}};
SHAPE(Elt3, NScmnfEltPath, 160, Elt3N);
constexpr Fld Elt5F[] = {ELT_HEAD, FR(NScmnfEltPath, rsv120, 120),
                         FR(NScmnfEltPath, color, 128), FR(NScmnfEltPath, pathno, 132),
                         FR(NScmnfEltPath, rsvend, 136)};
constexpr Rng Elt5N[] = {{68, 72}, {136, 168}};
SHAPE(Elt5, NScmnfEltPath, 168, Elt5N);

constexpr Fld ToolF[] = {Fld{0, sizeof(NSatrTool), 0, 0}};
// The chip values (56..71) are carried: a tool put under a solver matrix
// would otherwise reach the path output file without them.
constexpr Rng ToolN[] = {{6, 8}, {72, 112}};
SHAPE(Tool, NSatrTool, 112, ToolN);
constexpr Fld HldF[] = {Fld{0, sizeof(NSatrHld), 0, 0}};
constexpr Rng HldN[] = {{6, 8}, {128, 168}};
SHAPE(Hld, NSatrHld, 168, HldN);

// ---- Parts ----

enum : std::uint8_t {
  PK_ARR,     // flat array of count elements
  PK_POLE,    // the 256-byte pole information
  PK_CURVE,   // embedded generating curve: kind at cnt, its own parts behind it
  PK_SUB,     // sub-records with parts of their own (tool system, levels)
};

enum : std::uint8_t {
  PF_OPT = 1,     // optional: present when its reference is set
  PF_BYCNT = 2,   // allocation and copy: present when the count is not 0
  PF_RLKALL = 4,  // relinking: always present
  PF_I32 = 8,     // int32 array: its size counts rounded up to 8 bytes
  PF_STR = 16,    // byte string: its size counts rounded up to 4 bytes
  PF_TLIDS = 32,  // tool-system id list: takes no room when its count is 0
  PF_CPYREQ = 64, // the copy requires it
  PF_NET = 128,   // cnt by cnt2 net: a stored record has both sides 0 or neither
};

// A part behind a fixed part. Offsets are stored offsets in the record that
// holds the part; 0 means none for cnt2, wflg, wflg2 and zflg.
struct Prt {
  std::uint8_t kind = 0;
  std::uint8_t flg = 0;
  std::int16_t ref = 0;    // reference slot
  std::int16_t cnt = 0;    // int32 count (curve: int32 curve kind)
  std::int16_t cnt2 = 0;   // second count, multiplied
  std::int16_t add = 0;    // added to the count
  std::int16_t esz = 0;    // element size; with wflg the size of one value
  std::int16_t wflg = 0;   // byte: 4 values per element when 1, else 3
  std::int16_t wflg2 = 0;  // segment allocation: a second byte with that effect
  std::int16_t zflg = 0;   // int32: the part exists only while it is 0
  std::int16_t cerr = 0;   // copy status when the source lacks the part
  std::int16_t cerr2 = 0;  // curve: added to the statuses of its own parts
  std::int16_t dgr = 0;    // int32 degree that goes with the count: not negative
  const Rng* enc = nullptr;  // per-element ranges the copy does not carry
  std::int16_t nenc = 0;
  const Shp* sub = nullptr;  // PK_SUB: shape of one sub-record
  const Prt* sprt = nullptr; // PK_SUB: parts of one sub-record
  std::int16_t nsprt = 0;
};

constexpr Rng kPoleNc[] = {{6, 8}, {232, 256}};
constexpr Rng kEntNc[] = {{5, 32}};

constexpr Prt kPole(std::int16_t ref) {
  return Prt{.kind = PK_POLE, .flg = PF_OPT, .ref = ref, .esz = 256, .enc = kPoleNc, .nenc = 2};
}
constexpr Prt kIds(std::int16_t cnt, std::int16_t ref, std::int16_t cerr, std::uint8_t flg = 0) {
  return Prt{.kind = PK_ARR, .flg = static_cast<std::uint8_t>(PF_I32 | flg), .ref = ref,
             .cnt = cnt, .esz = 4, .cerr = cerr};
}

constexpr Prt PointP[] = {{.kind = PK_ARR, .ref = 56, .cnt = 4, .esz = 24, .cerr = -10}};
constexpr Prt PlyLnP[] = {{.kind = PK_ARR, .ref = 60, .cnt = 56, .esz = 24, .cerr = -10}};
constexpr Prt FCrvP[] = {
    {.kind = PK_ARR, .ref = 76, .cnt = 60, .add = 1, .esz = 8, .cerr = -20, .dgr = 4},
    {.kind = PK_ARR, .ref = 80, .cnt = 56, .esz = 8, .wflg = 64, .cerr = -30},
    {.kind = PK_ARR, .flg = PF_I32, .ref = 84, .cnt = 60, .add = 1, .esz = 4, .zflg = 72,
     .cerr = -40}};
constexpr Prt TblP[] = {{.kind = PK_CURVE, .ref = 68, .cnt = 64, .cerr = -10, .cerr2 = -50}};
constexpr Prt RevP[] = {{.kind = PK_CURVE, .ref = 84, .cnt = 80, .cerr = -100, .cerr2 = -140},
                        kPole(88)};
constexpr Prt ConeP[] = {kPole(12)};
constexpr Prt FSrfP[] = {
    {.kind = PK_ARR, .ref = 120, .cnt = 72, .add = 1, .esz = 8, .cerr = -190, .dgr = 56},
    {.kind = PK_ARR, .ref = 124, .cnt = 76, .add = 1, .esz = 8, .cerr = -190, .dgr = 60},
    {.kind = PK_ARR, .flg = PF_NET, .ref = 128, .cnt = 64, .cnt2 = 68, .esz = 8, .wflg = 80,
     .wflg2 = 81, .cerr = -190},
    {.kind = PK_ARR, .flg = PF_I32, .ref = 132, .cnt = 72, .add = 1, .esz = 4, .zflg = 112,
     .cerr = -200},
    {.kind = PK_ARR, .flg = PF_I32, .ref = 136, .cnt = 76, .add = 1, .esz = 4, .zflg = 116,
     .cerr = -210},
    kPole(140)};
constexpr Prt CrvSetP[] = {
    {.kind = PK_ARR, .ref = 76, .cnt = 72, .esz = 32, .cerr = -10, .enc = kEntNc, .nenc = 1}};
constexpr Prt Ids410P[] = {kIds(4, 8, -20)};
constexpr Prt Ids500P[] = {kIds(4, 8, -30)};
constexpr Prt Ids1410P[] = {kIds(4, 8, -40)};
constexpr Prt Ids1420P[] = {kIds(4, 8, -50)};
constexpr Prt Ids1510P[] = {kIds(4, 8, -60)};
constexpr Prt Ids1520P[] = {kIds(4, 8, -70)};
constexpr Prt Ids1610P[] = {kIds(4, 8, -80)};
constexpr Prt Ids1620P[] = {kIds(4, 8, -90)};
constexpr Prt MtxP[] = {{.kind = PK_ARR, .ref = 12, .cnt = 4, .cnt2 = 8, .esz = 8, .cerr = -110}};
constexpr Prt BStrP[] = {{.kind = PK_ARR, .flg = PF_STR, .ref = 12, .cnt = 8, .esz = 1,
                          .cerr = -100}};
constexpr Prt UStrP[] = {{.kind = PK_ARR, .flg = PF_STR, .ref = 8, .cnt = 4, .esz = 1,
                          .cerr = -100}};
// The four id lists of a tool system, in a path (copy status -30) and as a
// record of its own (-70).
constexpr Prt TlIdsP[] = {kIds(24, 28, -30, PF_TLIDS), kIds(32, 36, -30, PF_TLIDS),
                          kIds(40, 44, -30, PF_TLIDS), kIds(48, 52, -30, PF_TLIDS)};
constexpr Prt TlSysP[] = {kIds(24, 28, -70, PF_TLIDS), kIds(32, 36, -70, PF_TLIDS),
                          kIds(40, 44, -70, PF_TLIDS), kIds(48, 52, -70, PF_TLIDS)};
constexpr Prt LvlIdsP[] = {kIds(4, 8, -50)};
constexpr Prt PathP[] = {
    {.kind = PK_SUB, .flg = PF_OPT | PF_CPYREQ, .ref = 4, .cerr = -10, .sub = &kTlSys,
     .sprt = TlIdsP, .nsprt = 4},
    {.kind = PK_SUB, .flg = PF_OPT | PF_BYCNT, .ref = 76, .cnt = 60, .cerr = -40, .sub = &kLvl,
     .sprt = LvlIdsP, .nsprt = 1}};
constexpr Prt Elt3P[] = {{.kind = PK_ARR, .flg = PF_OPT | PF_BYCNT | PF_RLKALL, .ref = 76,
                          .cnt = 4, .esz = 32, .cerr = -60}};
constexpr Prt Elt5P[] = {{.kind = PK_ARR, .flg = PF_OPT | PF_BYCNT | PF_RLKALL, .ref = 76,
                          .cnt = 4, .esz = 56, .cerr = -60}};

// Type code, family, fixed part and parts.
struct Typ {
  std::int32_t type;
  NSatrFam fam;
  const Shp* shp;
  const Prt* prt;
  std::int16_t nprt;
};

#define T0(code, fam, shp) Typ{code, fam, &shp, nullptr, 0}
#define TP(code, fam, shp, prt) \
  Typ{code, fam, &shp, prt, static_cast<std::int16_t>(sizeof(prt) / sizeof(Prt))}

constexpr Typ kTyps[] = {
    TP(NSATR_POINT, NSATR_FAM_CV, kPoint, PointP),
    TP(NSATR_PLYLN, NSATR_FAM_CV, kPlyLn, PlyLnP),
    T0(NSATR_LIN, NSATR_FAM_CV, kLin),
    T0(NSATR_HIFLN, NSATR_FAM_CV, kHifLn),
    T0(NSATR_INFLN, NSATR_FAM_CV, kInfLn),
    T0(NSATR_CRC, NSATR_FAM_CV, kCrc),
    T0(NSATR_CARC, NSATR_FAM_CV, kCArc),
    T0(NSATR_ELP, NSATR_FAM_CV, kElp),
    T0(NSATR_EARC, NSATR_FAM_CV, kEArc),
    TP(NSATR_FCRV, NSATR_FAM_CV, kFCrv, FCrvP),
    T0(NSATR_PLN, NSATR_FAM_SF, kPln),
    T0(NSATR_INFPN, NSATR_FAM_SF, kInfPn),
    TP(NSATR_TBL, NSATR_FAM_TB, kTbl, TblP),
    TP(NSATR_REV, NSATR_FAM_TB, kRev, RevP),
    T0(NSATR_CYL, NSATR_FAM_SF, kCyl),
    TP(NSATR_CONE, NSATR_FAM_SF, kCone, ConeP),
    TP(NSATR_SPH, NSATR_FAM_SF, kSph, ConeP),
    TP(NSATR_FSRF, NSATR_FAM_SF, kFSrf, FSrfP),
    TP(NSATR_CRVSET, NSATR_FAM_GP, kCrvSet, CrvSetP),
    TP(NSATR_ORDCRV, NSATR_FAM_GP, kOrdCrv, Ids410P),
    TP(NSATR_SRFSET, NSATR_FAM_GP, kSrfSet, Ids500P),
    TP(NSATR_SRFGRP14, NSATR_FAM_GP, kGrpC, Ids1410P),
    TP(NSATR_CRVGRP14, NSATR_FAM_GP, kGrp, Ids1420P),
    TP(NSATR_SRFGRP15, NSATR_FAM_GP, kGrp, Ids1510P),
    TP(NSATR_CRVGRP15, NSATR_FAM_GP, kGrp, Ids1520P),
    TP(NSATR_SRFGRP16, NSATR_FAM_GP, kGrp, Ids1610P),
    TP(NSATR_CRVGRP16, NSATR_FAM_GP, kGrp, Ids1620P),
    T0(NSATR_TGT, NSATR_FAM_GP, kTgt),
    TP(NSATR_MTX, NSATR_FAM_GP, kMtx, MtxP),
    TP(NSATR_BSTR, NSATR_FAM_GP, kBStr, BStrP),
    TP(NSATR_USTR, NSATR_FAM_GP, kUStr, UStrP),
    TP(NSATR_PATH3D, NSATR_FAM_NC, kPath, PathP),
    TP(NSATR_PATH5D, NSATR_FAM_NC, kPath, PathP),
    TP(NSATR_ELTPATH3D, NSATR_FAM_NC, kElt3, Elt3P),
    TP(NSATR_ELTPATH5D, NSATR_FAM_NC, kElt5, Elt5P),
    T0(NSATR_TOOL, NSATR_FAM_NC, kTool),
    T0(NSATR_HLD, NSATR_FAM_NC, kHld),
    TP(NSATR_TLSYS, NSATR_FAM_NC, kTlSys, TlSysP),
};

// The kinds of generating curve, in the order of their copy statuses.
constexpr std::int32_t kCrvKinds[] = {NSATR_LIN, NSATR_CRC,  NSATR_CARC,
                                      NSATR_ELP, NSATR_EARC, NSATR_FCRV};

const Typ* FindTyp(std::int32_t type) {
  for (const Typ& t : kTyps) {
    if (t.type == type) return &t;
  }
  return nullptr;
}

int CrvIndex(std::int32_t kind) {
  for (int i = 0; i < 6; ++i) {
    if (kCrvKinds[i] == kind) return i;
  }
  return -1;
}

// ---- The walk ----

enum Mode {
  M_SSIZE,   // stored size of a native record
  M_NSIZE,   // native size of a block laid out for a native record
  M_RSIZE,   // native size for relinking stored data, checking it
  M_ALCARA,  // lay out a zero-filled native block
  M_PACK,    // native record to stored one-block form
  M_RELINK,  // stored form to native one-block record
  M_SGM,     // allocate the areas of a segment-form record
  M_CHECK,   // check a source before a copy
  M_COPY,    // copy into a segment-form record
  M_FREE,    // release a segment-form record
};

constexpr std::int64_t kLim = 0x7fffffff;

struct Wlk {
  Mode mode;
  std::int32_t uid;            // M_SGM allocation tag
  std::int64_t size;           // M_SSIZE
  std::int64_t spos;           // stored position: block offset (M_PACK), data offset
  std::int64_t slim;           // stored data size (M_RSIZE, M_RELINK)
  std::int64_t npos;           // native position
  unsigned char* sblk;         // M_PACK destination
  const unsigned char* sdat;   // M_RSIZE, M_RELINK source
  unsigned char* nblk;         // M_ALCARA, M_RELINK destination
  int eoff;                    // M_CHECK, M_COPY: added to part statuses
};

// A record being walked: native, or stored bytes; p null reads as zeros.
struct Rec {
  unsigned char* p;
  bool st;
};

std::int64_t A8(std::int64_t v) { return (v + 7) & ~std::int64_t{7}; }

int NatOff(const Shp* s, int soff) {
  for (int i = 0; i < s->nfld; ++i) {
    const Fld& f = s->fld[i];
    if (soff >= f.soff && soff < f.soff + f.len) return f.noff + (f.ref ? 0 : soff - f.soff);
  }
  return -1;
}

std::int32_t Rd32(Rec r, const Shp* s, int soff) {
  if (r.p == nullptr) return 0;
  std::int32_t v;
  std::memcpy(&v, r.p + (r.st ? soff : NatOff(s, soff)), 4);
  return v;
}

std::uint8_t Rd8(Rec r, const Shp* s, int soff) {
  if (r.p == nullptr) return 0;
  return r.p[r.st ? soff : NatOff(s, soff)];
}

// Native pointer held in a reference field.
unsigned char* NatRef(Rec r, const Shp* s, int soff) {
  if (r.p == nullptr || r.st) return nullptr;
  void* v;
  std::memcpy(&v, r.p + NatOff(s, soff), sizeof v);
  return static_cast<unsigned char*>(v);
}

void SetNat(Rec r, const Shp* s, int soff, void* v) {
  std::memcpy(r.p + NatOff(s, soff), &v, sizeof v);
}

void SetSlot(Rec r, int soff, std::int64_t v) {
  std::uint32_t u = static_cast<std::uint32_t>(v);
  std::memcpy(r.p + soff, &u, 4);
}

bool RefSet(Rec r, const Shp* s, int soff) {
  if (r.p == nullptr) return false;
  if (r.st) {
    std::uint32_t u;
    std::memcpy(&u, r.p + soff, 4);
    return u != 0;
  }
  return NatRef(r, s, soff) != nullptr;
}

void EncFix(const Shp* s, const unsigned char* src, unsigned char* dst) {
  for (int i = 0; i < s->nfld; ++i) {
    const Fld& f = s->fld[i];
    if (f.ref) {
      std::memset(dst + f.soff, 0, 4);
    } else {
      std::memcpy(dst + f.soff, src + f.noff, f.len);
    }
  }
}

void DecFix(const Shp* s, const unsigned char* src, unsigned char* dst) {
  for (int i = 0; i < s->nfld; ++i) {
    const Fld& f = s->fld[i];
    if (f.ref) {
      std::memset(dst + f.noff, 0, sizeof(void*));
    } else {
      std::memcpy(dst + f.noff, src + f.soff, f.len);
    }
  }
}

// Copies the fields (not the references) and clears what is not carried.
void CpyFix(const Shp* s, const unsigned char* src, unsigned char* dst) {
  for (int i = 0; i < s->nfld; ++i) {
    const Fld& f = s->fld[i];
    if (!f.ref) std::memcpy(dst + f.noff, src + f.noff, f.len);
  }
  for (int k = 0; k < s->nnc; ++k) {
    for (int i = 0; i < s->nfld; ++i) {
      const Fld& f = s->fld[i];
      int a = f.soff > s->nc[k].r0 ? f.soff : s->nc[k].r0;
      int b = f.soff + f.len < s->nc[k].r1 ? f.soff + f.len : s->nc[k].r1;
      if (!f.ref && a < b) std::memset(dst + f.noff + (a - f.soff), 0, b - a);
    }
  }
}

// Number of elements and byte length of a part from the counts of src.
int PrtLen(const Wlk* w, const Prt* p, Rec src, const Shp* s, std::int64_t* nP,
           std::int64_t* lenP) {
  std::int64_t n = 1;
  if (p->cnt != 0) n = Rd32(src, s, p->cnt);
  if (n < 0) return -1;
  if (p->cnt2 != 0) {
    std::int64_t n2 = Rd32(src, s, p->cnt2);
    if (n2 < 0) return -1;
    n *= n2;
  }
  n += p->add;
  std::int64_t esz = p->kind == PK_SUB ? p->sub->ssize : p->esz;
  if (p->wflg != 0) {
    bool wide = Rd8(src, s, p->wflg) == 1 ||
                (w->mode == M_SGM && p->wflg2 != 0 && Rd8(src, s, p->wflg2) == 1);
    esz *= wide ? 4 : 3;
  }
  if (esz > 0 && n > kLim / esz) return -1;
  *nP = n;
  *lenP = n * esz;
  return 0;
}

// Whether a part takes its place in this walk.
bool Here(const Wlk* w, const Prt* p, Rec src, const Shp* s, std::int64_t n) {
  if (p->zflg != 0 && Rd32(src, s, p->zflg) != 0) return false;
  if ((p->flg & PF_TLIDS) && n == 0) return false;
  if (!(p->flg & PF_OPT)) return true;
  switch (w->mode) {
    case M_RSIZE:
    case M_RELINK:
      return (p->flg & PF_RLKALL) || RefSet(src, s, p->ref);
    case M_NSIZE:
    case M_ALCARA:
    case M_SGM:
      return (p->flg & PF_BYCNT) ? n != 0 : RefSet(src, s, p->ref);
    case M_CHECK:
    case M_COPY:
      if (p->flg & PF_BYCNT) return n != 0;
      return (p->flg & PF_CPYREQ) || RefSet(src, s, p->ref);
    default:
      return RefSet(src, s, p->ref);
  }
}

int Parts(Wlk* w, const Shp* s, const Prt* prt, int nprt, Rec src, Rec dst);

// Whether the counts of a stored record agree with its kind, checked before
// any walk relies on them: a degree is not negative, the two sides of a net
// are 0 together (else one side's count drives loops over no points), and a
// part laid out by its count is present whenever its count is not 0 (else
// the walks of the record in memory count absent elements).
bool StoredCountsOk(const Prt* p, Rec src, const Shp* s, std::int64_t n) {
  if (p->dgr != 0 && Rd32(src, s, p->dgr) < 0) return false;
  if ((p->flg & PF_NET) && (Rd32(src, s, p->cnt) == 0) != (Rd32(src, s, p->cnt2) == 0))
    return false;
  if ((p->flg & PF_BYCNT) && !(p->flg & PF_RLKALL) && n != 0 && !RefSet(src, s, p->ref))
    return false;
  return true;
}

// A flat part of len bytes.
int Flat(Wlk* w, const Prt* p, const Shp* s, Rec src, Rec dst, std::int64_t n,
         std::int64_t len, bool here) {
  switch (w->mode) {
    case M_SSIZE:
      if (here) {
        if (p->flg & PF_I32) len = A8(len);
        if (p->flg & PF_STR) len = (len + 3) & ~std::int64_t{3};
        w->size += len;
      }
      return 0;
    case M_NSIZE:
      if (here) w->npos = A8(w->npos) + len;
      return 0;
    case M_RSIZE:
      if (here) {
        if (w->spos + len > w->slim) return -1;
        w->spos += len;
        w->npos = A8(w->npos) + len;
      }
      return 0;
    case M_ALCARA:
      if (here) {
        w->npos = A8(w->npos);
        SetNat(dst, s, p->ref, w->nblk + w->npos);
        w->npos += len;
      } else {
        SetNat(dst, s, p->ref, nullptr);
      }
      return 0;
    case M_PACK:
      if (here) {
        const unsigned char* sp = NatRef(src, s, p->ref);
        if (len > 0 && sp == nullptr) return -1;
        if (len > 0) std::memcpy(w->sblk + w->spos, sp, len);
        SetSlot(dst, p->ref, w->spos);
        w->spos += len;
      } else {
        SetSlot(dst, p->ref, 0);
      }
      return 0;
    case M_RELINK:
      if (here) {
        if (w->spos + len > w->slim) return -1;
        w->npos = A8(w->npos);
        if (len > 0) std::memcpy(w->nblk + w->npos, w->sdat + w->spos, len);
        SetNat(dst, s, p->ref, w->nblk + w->npos);
        w->spos += len;
        w->npos += len;
      } else {
        SetNat(dst, s, p->ref, nullptr);
      }
      return 0;
    case M_SGM:
      SetNat(dst, s, p->ref, nullptr);
      if (here && len > 0) {
        void* a = BmCAllocAry(w->uid, len, 1);
        if (a == nullptr) return -1;
        SetNat(dst, s, p->ref, a);
      }
      return 0;
    case M_CHECK:
      if (p->wflg != 0) {
        std::uint8_t f = Rd8(src, s, p->wflg);
        if (f != 1 && f != 2) return -1;
      }
      if (here && len > 0 && NatRef(src, s, p->ref) == nullptr) return p->cerr + w->eoff;
      return 0;
    case M_COPY:
      if (here && len > 0) {
        const unsigned char* sp = NatRef(src, s, p->ref);
        unsigned char* dp = NatRef(dst, s, p->ref);
        if (sp == nullptr || dp == nullptr) return p->cerr + w->eoff;
        std::memcpy(dp, sp, len);
        std::int64_t esz = len / (n > 0 ? n : 1);
        for (std::int64_t i = 0; i < n; ++i) {
          for (int k = 0; k < p->nenc; ++k) {
            std::memset(dp + i * esz + p->enc[k].r0, 0, p->enc[k].r1 - p->enc[k].r0);
          }
        }
      }
      return 0;
    case M_FREE: {
      unsigned char* dp = NatRef(dst, s, p->ref);
      if (dp != nullptr) {
        if (BmFreeArea(dp) != 0) return -2;
        SetNat(dst, s, p->ref, nullptr);
      }
      return 0;
    }
  }
  return -1;
}

// n sub-records of shape t with the parts tp behind them (all records
// first, then the parts of each in order); curve marks an embedded
// generating curve.
int Sub(Wlk* w, const Prt* p, const Shp* s, Rec src, Rec dst, std::int64_t n, bool here,
        const Shp* t, const Prt* tp, int ntp, bool curve) {
  const std::int64_t ss = t->ssize;
  const std::int64_t ns = t->nsize;
  unsigned char* sp = NatRef(src, s, p->ref);
  auto srci = [&](std::int64_t i) { return Rec{sp != nullptr ? sp + i * ns : nullptr, false}; };
  int rc = 0;
  switch (w->mode) {
    case M_SSIZE:
      if (!here) return 0;
      if (sp == nullptr) return -1;
      w->size += n * ss + (curve ? NSATR_SHEAD : 0);
      for (std::int64_t i = 0; i < n && rc == 0; ++i) rc = Parts(w, t, tp, ntp, srci(i), Rec{});
      return rc;
    case M_NSIZE:
      if (!here) return 0;
      if (sp == nullptr && curve) return -1;
      w->npos = A8(w->npos) + n * ns;
      for (std::int64_t i = 0; i < n && rc == 0; ++i) rc = Parts(w, t, tp, ntp, srci(i), Rec{});
      return rc;
    case M_RSIZE: {
      if (!here) return 0;
      if (w->spos + n * ss > w->slim) return -1;
      std::int64_t base = w->spos;
      w->spos += n * ss;
      w->npos = A8(w->npos) + n * ns;
      for (std::int64_t i = 0; i < n && rc == 0; ++i) {
        rc = Parts(w, t, tp, ntp, Rec{const_cast<unsigned char*>(w->sdat) + base + i * ss, true},
                   Rec{});
      }
      return rc;
    }
    case M_ALCARA: {
      if (!here) {
        SetNat(dst, s, p->ref, nullptr);
        return 0;
      }
      w->npos = A8(w->npos);
      unsigned char* d = w->nblk + w->npos;
      SetNat(dst, s, p->ref, d);
      w->npos += n * ns;
      for (std::int64_t i = 0; i < n && rc == 0; ++i) {
        rc = Parts(w, t, tp, ntp, srci(i), Rec{d + i * ns, false});
      }
      return rc;
    }
    case M_PACK: {
      if (!here) {
        SetSlot(dst, p->ref, 0);
        return 0;
      }
      if (sp == nullptr && n > 0) return -1;
      std::int64_t base = w->spos;
      for (std::int64_t i = 0; i < n; ++i) EncFix(t, sp + i * ns, w->sblk + base + i * ss);
      SetSlot(dst, p->ref, base);
      w->spos += n * ss;
      for (std::int64_t i = 0; i < n && rc == 0; ++i) {
        rc = Parts(w, t, tp, ntp, srci(i), Rec{w->sblk + base + i * ss, true});
      }
      return rc;
    }
    case M_RELINK: {
      if (!here) {
        SetNat(dst, s, p->ref, nullptr);
        return 0;
      }
      if (w->spos + n * ss > w->slim) return -1;
      std::int64_t base = w->spos;
      w->npos = A8(w->npos);
      unsigned char* d = w->nblk + w->npos;
      for (std::int64_t i = 0; i < n; ++i) DecFix(t, w->sdat + base + i * ss, d + i * ns);
      SetNat(dst, s, p->ref, d);
      w->spos += n * ss;
      w->npos += n * ns;
      for (std::int64_t i = 0; i < n && rc == 0; ++i) {
        rc = Parts(w, t, tp, ntp, Rec{const_cast<unsigned char*>(w->sdat) + base + i * ss, true},
                   Rec{d + i * ns, false});
      }
      return rc;
    }
    case M_SGM: {
      SetNat(dst, s, p->ref, nullptr);
      if (!here || n == 0) return 0;
      void* a = BmCAllocAry(w->uid, n, ns);
      if (a == nullptr) return -1;
      SetNat(dst, s, p->ref, a);
      // The record keeps the count its areas were made for, so that it can
      // be released before any copy.
      if (p->cnt != 0 && !curve) {
        std::int32_t c = static_cast<std::int32_t>(n);
        std::memcpy(dst.p + NatOff(s, p->cnt), &c, 4);
      }
      unsigned char* d = static_cast<unsigned char*>(a);
      for (std::int64_t i = 0; i < n && rc == 0; ++i) {
        rc = Parts(w, t, tp, ntp, srci(i), Rec{d + i * ns, false});
      }
      return rc;
    }
    case M_CHECK:
      if (!here) return 0;
      if (sp == nullptr) return p->cerr;
      for (std::int64_t i = 0; i < n && rc == 0; ++i) rc = Parts(w, t, tp, ntp, srci(i), Rec{});
      return rc;
    case M_COPY: {
      if (!here) return 0;
      unsigned char* d = NatRef(dst, s, p->ref);
      if (sp == nullptr || d == nullptr) return p->cerr;
      for (std::int64_t i = 0; i < n && rc == 0; ++i) {
        CpyFix(t, sp + i * ns, d + i * ns);
        rc = Parts(w, t, tp, ntp, srci(i), Rec{d + i * ns, false});
      }
      return rc;
    }
    case M_FREE: {
      unsigned char* d = NatRef(dst, s, p->ref);
      if (d == nullptr) return 0;
      for (std::int64_t i = 0; i < n && rc == 0; ++i) {
        rc = Parts(w, t, tp, ntp, Rec{d + i * ns, false}, Rec{d + i * ns, false});
      }
      if (rc != 0) return rc;
      if (BmFreeArea(d) != 0) return -2;
      SetNat(dst, s, p->ref, nullptr);
      return 0;
    }
  }
  return -1;
}

// The embedded generating curve of a 320 or 330 record.
int Curve(Wlk* w, const Prt* p, const Shp* s, Rec src, Rec dst) {
  std::int32_t kind = Rd32(src, s, p->cnt);
  int k = CrvIndex(kind);
  if (k < 0) {
    // Segment allocation gives such a record no curve and no error.
    if (w->mode == M_SGM) {
      SetNat(dst, s, p->ref, nullptr);
      return 0;
    }
    return -1;
  }
  const Typ* c = FindTyp(kind);
  if ((w->mode == M_CHECK || w->mode == M_COPY) && NatRef(src, s, p->ref) == nullptr) {
    return p->cerr - 10 * k;
  }
  Wlk saved = *w;
  if (w->mode == M_SGM) {
    w->uid = 75279;  // the areas of NSapiAlcSgmCv
    std::memcpy(dst.p + NatOff(s, p->cnt), &kind, 4);  // kept for the release
  }
  w->eoff = p->cerr2;
  Prt q = *p;
  q.cerr = static_cast<std::int16_t>(p->cerr - 10 * k);
  int rc = Sub(w, &q, s, src, dst, 1, true, c->shp, c->prt, c->nprt, true);
  w->uid = saved.uid;
  w->eoff = saved.eoff;
  return rc;
}

int Parts(Wlk* w, const Shp* s, const Prt* prt, int nprt, Rec src, Rec dst) {
  for (int i = 0; i < nprt; ++i) {
    const Prt* p = &prt[i];
    int rc;
    if (p->kind == PK_CURVE) {
      rc = Curve(w, p, s, src, dst);
    } else {
      std::int64_t n = 0;
      std::int64_t len = 0;
      if (w->mode == M_FREE && p->kind != PK_SUB) {
        rc = Flat(w, p, s, src, dst, 0, 0, true);
      } else if (PrtLen(w, p, src, s, &n, &len) != 0) {
        rc = -1;
      } else if (w->mode == M_RSIZE && !StoredCountsOk(p, src, s, n)) {
        rc = -1;
      } else if (p->kind == PK_SUB) {
        rc = Sub(w, p, s, src, dst, n, Here(w, p, src, s, n), p->sub, p->sprt, p->nsprt, false);
      } else {
        rc = Flat(w, p, s, src, dst, n, len, Here(w, p, src, s, n));
      }
    }
    if (rc != 0) return rc;
    if (w->size > kLim || w->npos > kLim || w->spos > kLim) return -1;
  }
  return 0;
}

Wlk NewWlk(Mode mode) {
  Wlk w{};
  w.mode = mode;
  return w;
}

}  // namespace

NSatrFam NSatrFamOf(std::int32_t type) {
  const Typ* t = FindTyp(type);
  return t != nullptr ? t->fam : NSATR_FAM_NONE;
}

bool NSatrCrvKnd(std::int32_t kind) { return CrvIndex(kind) >= 0; }

int NSatrEncFix(std::int32_t type, const void* atr, void* out) {
  const Typ* t = FindTyp(type);
  if (t == nullptr || atr == nullptr) return -1;
  EncFix(t->shp, static_cast<const unsigned char*>(atr), static_cast<unsigned char*>(out));
  return 0;
}

int NSatrWlkSsz(std::int32_t type, const void* atr, std::uint32_t* sizeP) {
  const Typ* t = FindTyp(type);
  if (t == nullptr || atr == nullptr) return -1;
  Wlk w = NewWlk(M_SSIZE);
  w.size = NSATR_SHEAD + t->shp->ssize;
  Rec r{static_cast<unsigned char*>(const_cast<void*>(atr)), false};
  if (Parts(&w, t->shp, t->prt, t->nprt, r, Rec{}) != 0) return -1;
  *sizeP = static_cast<std::uint32_t>(w.size);
  return 0;
}

int NSatrWlkNsz(std::int32_t type, const void* atr, std::uint32_t* sizeP) {
  const Typ* t = FindTyp(type);
  if (t == nullptr || atr == nullptr) return -1;
  Wlk w = NewWlk(M_NSIZE);
  w.npos = NSATR_NHEAD + t->shp->nsize;
  Rec r{static_cast<unsigned char*>(const_cast<void*>(atr)), false};
  if (Parts(&w, t->shp, t->prt, t->nprt, r, Rec{}) != 0) return -1;
  if (A8(w.npos) > kLim) return -1;
  *sizeP = static_cast<std::uint32_t>(A8(w.npos));
  return 0;
}

int NSatrWlkAra(std::int32_t type, const void* src, void* block) {
  const Typ* t = FindTyp(type);
  if (t == nullptr || src == nullptr || block == nullptr) return -1;
  Wlk w = NewWlk(M_ALCARA);
  w.nblk = static_cast<unsigned char*>(block);
  static_cast<NSentRec*>(block)->atrP = w.nblk + NSATR_NHEAD;
  w.npos = NSATR_NHEAD + t->shp->nsize;
  Rec r{static_cast<unsigned char*>(const_cast<void*>(src)), false};
  return Parts(&w, t->shp, t->prt, t->nprt, r, Rec{w.nblk + NSATR_NHEAD, false});
}

int NSatrWlkPck(std::int32_t type, const void* src, void* block) {
  const Typ* t = FindTyp(type);
  if (t == nullptr || src == nullptr || block == nullptr) return -1;
  Wlk w = NewWlk(M_PACK);
  w.sblk = static_cast<unsigned char*>(block);
  std::memcpy(w.sblk, &type, 4);
  SetSlot(Rec{w.sblk, true}, 4, NSATR_SHEAD);
  const unsigned char* s = static_cast<const unsigned char*>(src);
  EncFix(t->shp, s, w.sblk + NSATR_SHEAD);
  w.spos = NSATR_SHEAD + t->shp->ssize;
  return Parts(&w, t->shp, t->prt, t->nprt, Rec{const_cast<unsigned char*>(s), false},
               Rec{w.sblk + NSATR_SHEAD, true});
}

int NSatrWlkRsz(std::int32_t type, std::uint32_t size, const void* data,
                std::uint32_t* nsizeP, std::uint32_t* extP) {
  const Typ* t = FindTyp(type);
  if (t == nullptr || data == nullptr || size < t->shp->ssize) return -1;
  Wlk w = NewWlk(M_RSIZE);
  w.sdat = static_cast<const unsigned char*>(data);
  w.slim = size;
  w.spos = t->shp->ssize;
  w.npos = NSATR_NHEAD + t->shp->nsize;
  Rec r{const_cast<unsigned char*>(w.sdat), true};
  if (Parts(&w, t->shp, t->prt, t->nprt, r, Rec{}) != 0) return -1;
  if (A8(w.npos) > kLim) return -1;
  *nsizeP = static_cast<std::uint32_t>(A8(w.npos));
  if (extP != nullptr) *extP = static_cast<std::uint32_t>(w.spos);
  return 0;
}

int NSatrWlkRlk(std::int32_t type, std::uint32_t size, const void* data, void* block) {
  std::uint32_t nsize = 0;
  if (NSatrWlkRsz(type, size, data, &nsize, nullptr) != 0 || block == nullptr) return -1;
  const Typ* t = FindTyp(type);
  Wlk w = NewWlk(M_RELINK);
  w.sdat = static_cast<const unsigned char*>(data);
  w.slim = size;
  w.nblk = static_cast<unsigned char*>(block);
  NSentRec* head = static_cast<NSentRec*>(block);
  head->type = type;
  head->atrP = w.nblk + NSATR_NHEAD;
  DecFix(t->shp, w.sdat, w.nblk + NSATR_NHEAD);
  w.spos = t->shp->ssize;
  w.npos = NSATR_NHEAD + t->shp->nsize;
  return Parts(&w, t->shp, t->prt, t->nprt, Rec{const_cast<unsigned char*>(w.sdat), true},
               Rec{w.nblk + NSATR_NHEAD, false});
}

int NSatrWlkSgm(std::int32_t type, const void* src, NSentRec* head, std::int32_t uid) {
  const Typ* t = FindTyp(type);
  if (t == nullptr || src == nullptr || head == nullptr) return -1;
  head->atrP = nullptr;
  void* a = BmCAllocArea(uid, t->shp->nsize);
  if (a == nullptr) return -1;
  head->atrP = a;
  Wlk w = NewWlk(M_SGM);
  w.uid = uid;
  Rec r{static_cast<unsigned char*>(const_cast<void*>(src)), false};
  return Parts(&w, t->shp, t->prt, t->nprt, r, Rec{static_cast<unsigned char*>(a), false});
}

int NSatrWlkCpy(std::int32_t type, const void* src, NSentRec* dst) {
  const Typ* t = FindTyp(type);
  if (t == nullptr || src == nullptr || dst == nullptr || dst->atrP == nullptr) return -1;
  unsigned char* s = static_cast<unsigned char*>(const_cast<void*>(src));
  unsigned char* d = static_cast<unsigned char*>(dst->atrP);
  // The fields first, then every part is checked before any is copied.
  dst->type = type;
  CpyFix(t->shp, s, d);
  if (type != NSATR_TLSYS) std::memcpy(d, &type, 4);  // a 1700 record begins with its tool id
  Wlk w = NewWlk(M_CHECK);
  int rc = Parts(&w, t->shp, t->prt, t->nprt, Rec{s, false}, Rec{});
  if (rc != 0) return rc;
  w = NewWlk(M_COPY);
  return Parts(&w, t->shp, t->prt, t->nprt, Rec{s, false}, Rec{d, false});
}

int NSatrWlkFre(std::int32_t type, NSentRec* rec) {
  const Typ* t = FindTyp(type);
  if (t == nullptr || rec == nullptr) return -1;
  if (rec->atrP == nullptr) return 0;
  unsigned char* a = static_cast<unsigned char*>(rec->atrP);
  Wlk w = NewWlk(M_FREE);
  int rc = Parts(&w, t->shp, t->prt, t->nprt, Rec{a, false}, Rec{a, false});
  if (rc != 0) return rc;
  if (BmFreeArea(a) != 0) return -2;
  rec->atrP = nullptr;
  return 0;
}
