// Independent byte-level encoder of the stored forms of entity records,
// written from the record offset tables. Tests use it to check the packing
// and relinking of the entity store and to build figure-file data.
//
// Every function returns the stored form of one record without the 32-byte
// stored head: the fixed part, then its arrays back to back, then the spare
// tail of zeros up to the stored size, which rounds every int32 array up to
// a multiple of 8 bytes and, in the store forms of types 320 and 330, counts
// a 32-byte head for the generating curve. A record embedded in another
// (a generating curve, the tool system of a path: `base` not kHead) has no
// tail of its own; its spare goes behind the whole record. All fields not
// named here ("not used") are zero.
//
// Reference slots: a present part's slot holds the part's offset in the
// one-block form, that is 32 plus its offset in the stored form; an absent
// part's slot is 0. `base` is the one-block offset at which the record
// itself starts (32 for an entity; 208 for the generating curve of a
// tabulated surface, 216 for that of a surface of revolution).
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace entenc {

using Bytes = std::vector<std::uint8_t>;
using V3 = std::array<double, 3>;
using Box = std::array<double, 6>;  // x min, x max, y min, y max, z min, z max

constexpr std::int32_t kHead = 32;

// While one of these lives, records end at their last part, without the
// spare tail (for tests that need the exact extent of the parts).
class NoSpareTail {
 public:
  NoSpareTail();
  ~NoSpareTail();
  NoSpareTail(const NoSpareTail&) = delete;
  NoSpareTail& operator=(const NoSpareTail&) = delete;

 private:
  bool was_;
};
constexpr std::int32_t kTblCurveBase = 32 + 176;
constexpr std::int32_t kRevCurveBase = 32 + 184;

// ---- Points and curves ----
struct Point { Box box; std::int32_t nump; std::vector<V3> pts; };
struct PlyLn { std::int32_t ocflg; Box box; std::int32_t nump; std::vector<V3> pts; };
struct Lin { Box box; V3 sp; V3 ep; };
struct HifLn { V3 sp; V3 vec; };
struct InfLn { V3 pnt; V3 vec; };
struct Crc { Box box; V3 cntr; V3 nrm; double radius; };
struct CArc { Box box; V3 cntr; V3 nrm; double radius; V3 sp; V3 ep; };
struct Elp { Box box; V3 cntr; V3 majv; V3 nrm; double radx; double rady; };
struct EArc { Box box; V3 cntr; V3 majv; V3 nrm; double radx; double rady; V3 sp; V3 ep; };
// Counts are written as given; brk, cp and (when multi is 0) mul follow.
struct FCrv {
  std::int32_t dgr; Box box; std::int32_t numcp; std::int32_t numseg;
  std::uint8_t urat; std::uint8_t homo; std::uint8_t form; std::int32_t multi;
  std::vector<double> brk; std::vector<double> cp; std::vector<std::int32_t> mul;
  V3 sp; V3 ep;
};

Bytes point(const Point& r);
Bytes plyln(const PlyLn& r);
Bytes lin(const Lin& r);
Bytes hifln(const HifLn& r);
Bytes infln(const InfLn& r);
Bytes crc(const Crc& r);
Bytes carc(const CArc& r);
Bytes elp(const Elp& r);
Bytes earc(const EArc& r);
Bytes fcrv(const FCrv& r, std::int32_t base = kHead);

// ---- Surfaces ----
struct PolIf {
  std::uint8_t poleu; std::uint8_t polev;
  std::uint8_t usnflg; std::uint8_t uenflg; std::uint8_t vsnflg; std::uint8_t venflg;
  double uspar; double uepar; V3 uspnt; V3 uepnt; V3 usnrm; V3 uenrm;
  double vspar; double vepar; V3 vspnt; V3 vepnt; V3 vsnrm; V3 venrm;
};
struct Pln { std::int32_t cadid; Box box; V3 pnt; V3 nrm; V3 srfnrm; std::uint8_t carry; };
struct InfPn { std::int32_t carry; V3 pnt; V3 nrm; V3 srfnrm; };
struct Tbl {
  std::int32_t crvno; std::int32_t cadid; std::uint8_t carry; Box box;
  V3 swpvec; V3 sp; double length; V3 srfnrm;
};
struct Rev {
  std::int32_t crvno; std::int32_t cadid; Box box; std::uint8_t revlv; std::uint8_t carry;
  V3 axpnt; V3 axvec; double sang; double eang; V3 srfnrm;
};
struct Cyl {
  std::uint8_t revlv; std::uint8_t carry; std::int32_t cadid; Box box;
  V3 xvec; V3 yvec; V3 zvec; V3 cntr; double length; double radius;
  double sang; double eang; V3 srfnrm;
};
struct Cone {
  std::uint8_t revlv; std::uint8_t carry; std::int32_t cadid; Box box;
  V3 xvec; V3 yvec; V3 zvec; V3 cntr; double radius; double zlng;
  double sang; double eang; V3 srfnrm;
};
struct Sph {
  std::uint8_t revlv; std::uint8_t carry; std::int32_t cadid; Box box;
  V3 cntr; V3 xvec; V3 yvec; V3 zvec; double radius;
  double lons; double lone; double lats; double late; V3 srfnrm;
};
// Counts written as given; umul / vmul follow when umulti / vmulti is 0.
struct FSrf {
  std::int32_t cadid; Box box;
  std::int32_t udgr; std::int32_t vdgr; std::int32_t unumcp; std::int32_t vnumcp;
  std::int32_t unumseg; std::int32_t vnumseg;
  std::uint8_t urat; std::uint8_t vrat; std::uint8_t homo; std::uint8_t uform; std::uint8_t vform;
  std::array<std::uint8_t, 3> carry85; std::array<std::uint8_t, 16> carry96;
  std::int32_t umulti; std::int32_t vmulti;
  std::vector<double> ubrk; std::vector<double> vbrk; std::vector<double> cp;
  std::vector<std::int32_t> umul; std::vector<std::int32_t> vmul;
  V3 srfnrm;
};

Bytes polif(const PolIf& r);
Bytes pln(const Pln& r);
Bytes infpn(const InfPn& r);
// File forms: the generating curve is the entity crvno of the same file.
Bytes tbl_file(const Tbl& r);
Bytes rev_file(const Rev& r, const PolIf* pole);
// Store forms: curve is the curve's stored form encoded at kTblCurveBase /
// kRevCurveBase; the pole information follows the curve.
Bytes tbl_store(const Tbl& r, std::int32_t crvtyp, const Bytes& curve);
Bytes rev_store(const Rev& r, std::int32_t crvtyp, const Bytes& curve, const PolIf* pole);
Bytes cyl(const Cyl& r);
Bytes cone(const Cone& r, const PolIf* pole);
Bytes sph(const Sph& r, const PolIf* pole);
Bytes fsrf(const FSrf& r, const PolIf* pole);

// ---- Sets, groups and topology ----
struct CrvEnt { std::int32_t id; std::uint8_t cont; };
struct CrvSet { std::uint8_t ocflg; Box box; std::array<double, 2> ctol; std::vector<CrvEnt> ents; };

Bytes crvset(const CrvSet& r);
// Id lists 410, 500, 1410 (with its curve-set id), 1420 .. 1620.
Bytes idlist(std::int32_t type, const std::vector<std::int32_t>& ids, std::int32_t idcset = 0);
Bytes tgt(std::int32_t idrgn, std::int32_t idpath);
Bytes toplop(std::int32_t ids, std::int32_t bno);
// idc, cadid, loopl, loopr, slbno, srbno, elbno, erbno, svno, evno.
Bytes topbnd(const std::array<std::int32_t, 10>& v);
Bytes topvtx(std::int32_t bno, std::uint8_t seflg);

// ---- Tool paths, tools and holders ----
struct TlSys {
  std::int32_t toolid;
  std::vector<std::int32_t> tlup; std::vector<std::int32_t> hld;
  std::vector<std::int32_t> atc; std::vector<std::int32_t> qul;
};
struct Level { std::int32_t cntno; std::vector<std::int32_t> ids; };
// numlevel is written as given; the level records follow when levels is set.
struct Path {
  std::int32_t type; Box box; std::int32_t numpath; std::int32_t numlevel;
  std::uint8_t interfere; std::uint8_t tvtyp; std::uint8_t tlpos;
  V3 tlaxis; double cuttol; double thick; double tllng; std::array<double, 2> linpch;
  double arcoch; std::int32_t pathtype; std::int32_t areano;
  const TlSys* tls; const std::vector<Level>* levels;
};
struct PPt { std::int32_t atr1; std::int32_t atr2; V3 pnt; V3 tdir; };
// 1110 or 1130 by type; numclp written as given, the points follow when
// withPts is set (tdir only in 1130 points).
struct EltPath {
  std::int32_t type; std::int32_t numclp; Box box;
  std::uint8_t interfere; std::uint8_t fhosei; std::uint8_t pathtype;
  std::array<std::uint8_t, 4> pthflg; std::uint8_t pathtype2; std::uint8_t prsconnect;
  std::int32_t reladr; double offset; V3 arcnrm; double pthval;
  std::int32_t color; std::int32_t pathno;
  bool withPts; std::vector<PPt> pts;
};
struct Tool {
  std::uint8_t tltyp; std::uint8_t chip; double diamet; double tllng1; double tllng2;
  double angle; double toprad; double topdia; double chip1; double chip2;
};
struct Hld {
  std::uint8_t hdtyp; std::uint8_t hdgeom; V3 bpos; V3 xvec; V3 yvec; V3 zvec;
  double xlng; double ylng; double zlng;
};

// Tool-system record (type 1700 on its own, or embedded at base).
Bytes tlsys(const TlSys& r, std::int32_t base = kHead);
Bytes path(const Path& r);
Bytes eltpath(const EltPath& r);
Bytes tool(const Tool& r);
Bytes hld(const Hld& r);
// 1710: nrow x ncol doubles; carry16 is the 208 carried bytes at 16.
Bytes mtx(std::int32_t nrow, std::int32_t ncol, const std::vector<double>& m,
          const std::array<std::uint8_t, 208>& carry16);
// 1720 and 3100: byte strings.
Bytes bstr(std::int32_t carry4, const Bytes& s);
Bytes ustr(const Bytes& s);

}  // namespace entenc
