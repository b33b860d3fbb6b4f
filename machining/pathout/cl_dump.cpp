// CL dump file: the CL info list and the CL path list of one divided area,
// kept between runs. Every record is encoded field by field in its 32-bit
// stored layout (little-endian ints, IEEE doubles, 4-byte pointer slots
// written as 0 and never read back). The reader checks every count it reads
// against the bytes the file still holds and against the stored capacity
// before it allocates or links anything, takes no file with bytes that no
// count accounts for, no double that is not finite or lies where the
// doubles are too coarse for the run's tolerance (the bound INIT holds the
// area to), and no point beyond the reach of the run's tool over its part;
// each refusal names the record with a line of its own.
#include <cfloat>
#include <cmath>
#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "base/bf.h"
#include "base/bm.h"
#include "base/le_bytes.h"
#include "machining/pathout/nskvn_out.h"
#include "model/nsglb.h"
#include "run/nskvn_run.h"

namespace {

constexpr std::int32_t kRdUid = 78088;  // user id of every area the reader takes
constexpr std::int32_t kHedSz = 16;     // CL info header
constexpr std::int32_t kEntSz = 56;     // one CL info entry
constexpr std::int32_t kPthSz = 112;    // path header
constexpr std::int32_t kEltSz = static_cast<std::int32_t>(NSPLB_ELT_STORED);
constexpr std::int32_t kPntSz = static_cast<std::int32_t>(sizeof(NSplbfPlyLPnt));
// Entries the stored capacity may hold beyond the entries in use: a list
// grows by 100 and shrinks only in its count, so far less in practice; the
// bound keeps a damaged capacity from sizing a huge allocation.
constexpr std::int64_t kCapSlack = 65536;
static_assert(kPntSz == 96);

void encEnt(const NSkvnfCLInf& e, unsigned char* b) {
  std::memset(b, 0, kEntSz);
  BfPutI32(b + 0, e.No);
  BfPutI32(b + 4, e.Id);
  BfPutI32(b + 8, e.Lvl);
  BfPutI32(b + 12, e.preId);
  b[20] = e.divFlg;
  b[21] = e.mark;
  BfPutI32(b + 24, e.clType);
  BfPutI32(b + 28, e.clGrp);
  BfPutI32(b + 32, e.grpId);
  BfPutI32(b + 36, e.basGrpNo);
  BfPutI32(b + 40, e.argGrpNo);
  BfPutI32(b + 44, e.numpath);
}
void decEnt(const unsigned char* b, NSkvnfCLInf* e) {
  std::memset(e, 0, sizeof *e);
  e->No = BfGetI32(b + 0);
  e->Id = BfGetI32(b + 4);
  e->Lvl = BfGetI32(b + 8);
  e->preId = BfGetI32(b + 12);
  e->divFlg = b[20];
  e->mark = b[21];
  e->clType = BfGetI32(b + 24);
  e->clGrp = BfGetI32(b + 28);
  e->grpId = BfGetI32(b + 32);
  e->basGrpNo = BfGetI32(b + 36);
  e->argGrpNo = BfGetI32(b + 40);
  e->numpath = BfGetI32(b + 44);
}

void encPth(const NSplbfPthPts& p, unsigned char* b) {
  std::memset(b, 0, kPthSz);
  for (int a = 0; a < 3; ++a) {
    BfPutF64(b + 16 * a, p.boxAA[a][0]);
    BfPutF64(b + 16 * a + 8, p.boxAA[a][1]);
    BfPutF64(b + 48 + 8 * a, p.stPntA[a]);
    BfPutF64(b + 72 + 8 * a, p.edPntA[a]);
  }
  BfPutI32(b + 96, p.numEltPPts);
}
void decPth(const unsigned char* b, NSplbfPthPts* p) {
  std::memset(p, 0, sizeof *p);
  for (int a = 0; a < 3; ++a) {
    p->boxAA[a][0] = BfGetF64(b + 16 * a);
    p->boxAA[a][1] = BfGetF64(b + 16 * a + 8);
    p->stPntA[a] = BfGetF64(b + 48 + 8 * a);
    p->edPntA[a] = BfGetF64(b + 72 + 8 * a);
  }
  p->numEltPPts = BfGetI32(b + 96);
}

// The element path is its stored image with the point-array slot and the
// next-element slot widened in memory: bytes 0..19 and 24..367 of the image
// are the record's bytes from the start and from setNo on.
constexpr std::size_t kEltMid = offsetof(NSplbfEltPPts, setNo);
static_assert(kEltMid == 24 + NSPLB_ELT_SHIFT);
static_assert(offsetof(NSplbfEltPPts, nextSP) - kEltMid == 368 - 24);
static_assert(offsetof(NSplbfEltPPts, numPnt) == 16);

void encElt(const NSplbfEltPPts& e, unsigned char* b) {
  std::memset(b, 0, kEltSz);
  const auto* m = reinterpret_cast<const unsigned char*>(&e);
  std::memcpy(b, m, 16);
  BfPutI32(b + 16, e.numPnt);
  std::memcpy(b + 24, m + kEltMid, 368 - 24);
  BfPutI32(b + 372, e.typnum);
}
void decElt(const unsigned char* b, NSplbfEltPPts* e) {
  std::memset(e, 0, sizeof *e);
  auto* m = reinterpret_cast<unsigned char*>(e);
  std::memcpy(m, b, 16);
  e->numPnt = BfGetI32(b + 16);
  std::memcpy(m + kEltMid, b + 24, 368 - 24);
  e->typnum = BfGetI32(b + 372);
}

int wrt(int h, std::int32_t size, const void* buf) { return Bfwrt(h, size, buf) == 0 ? 0 : -1; }
int red(int h, std::int32_t size, void* buf) { return Bfred(h, size, buf) == size ? 0 : -1; }

// Writes the CL info part. 0; -1 seek, -2 header, -3 entry, -5 count,
// -6 parent list.
int kvnOutCLHed(int h, const NSkvnfCLInfHed* inf) {
  BDG_TRACE(BDG_ID_kvnOutCLHed, "kvnOutCLHed");
  if (Bfseek(h, 0, "T") != 0) return -1;
  unsigned char b[kEntSz];
  std::memset(b, 0, kHedSz);
  BfPutI32(b, inf->word);
  BfPutI32(b + 4, inf->numCL);
  BfPutI32(b + 8, inf->maxCL);
  if (wrt(h, kHedSz, b) != 0) return -2;
  for (std::int32_t i = 0; i < inf->numCL; ++i) {
    const NSkvnfCLInf& e = inf->clInfA[i];
    encEnt(e, b);
    if (wrt(h, kEntSz, b) != 0) return -3;
    const std::int32_t k = e.parentP != nullptr ? e.parentP[0] : 0;
    unsigned char kb[4];
    BfPutI32(kb, k);
    if (wrt(h, 4, kb) != 0) return -5;
    for (std::int32_t j = 0; k != 0 && j <= k; ++j) {
      BfPutI32(kb, e.parentP[j]);
      if (wrt(h, 4, kb) != 0) return -6;
    }
  }
  return 0;
}

// Writes the path part after the CL info part. 0; -1 seek, -2 header,
// -3 element, -4 points (also points that rest in the polyline store and
// so are not in memory), -5 a chain shorter than its count.
int kvnOutCL(int h, const NSplbfPthPts* pth) {
  BDG_TRACE(BDG_ID_kvnOutCL, "kvnOutCL");
  if (Bfseek(h, 0, "B") != 0) return -1;
  unsigned char b[kEltSz];
  encPth(*pth, b);
  if (wrt(h, kPthSz, b) != 0) return -2;
  std::int32_t n = 0;
  for (const NSplbfEltPPts* e = pth->eltPPtsSP; n < pth->numEltPPts && e != nullptr;
       e = e->nextSP, ++n) {
    encElt(*e, b);
    if (wrt(h, kEltSz, b) != 0) return -3;
    if (e->numPnt < 0 || (e->numPnt > 0 && e->pntsSP == nullptr)) return -4;
    for (std::int32_t i = 0; i < e->numPnt; ++i) {
      if (wrt(h, kPntSz, &e->pntsSP[i]) != 0) return -4;
    }
  }
  return n < pth->numEltPPts ? -5 : 0;
}

// One reading of a dump file: its handle, name and size, the byte it has
// read up to, and the tolerance its coordinates must resolve.
struct Rd {
  int h;
  const char* file;
  std::int64_t size;
  std::int64_t pos;
  double tol;
  // The box every CL point of the run lies in (x min, x max, y min, y max,
  // z min, z max): the target shape's box grown by twice the escape height
  // and the offset radius, the margin INIT takes round the area when it
  // gathers the surfaces. reach[0] > reach[1] when there is none to hold to.
  double reach[6];
  std::int64_t left() const { return size - pos; }
};

// The line of a refused record, worded as the step's status line that
// follows it: the file, the record with the byte it starts at, and why.
void refuse(const Rd& r, const char* step, const char* fmt, ...) __attribute__((format(printf, 3, 4)));
void refuse(const Rd& r, const char* step, const char* fmt, ...) {
  std::printf("\n[NSkvnRdAllCL ERROR] in %s(): the CL dump \"%s\": ", step, r.file);
  va_list ap;
  va_start(ap, fmt);
  std::vprintf(fmt, ap);
  va_end(ap);
  std::printf(" [ CL No. %d ]\n", NSkvnxCLNo);
}

// A run of doubles of a record: where it lies in the record, how many, its
// name, whether it may hold the marks of an empty box (+-1e9, which a
// new CL list starts its box and ends with), and whether it is a place of
// the part (a point or a box, x first), held to the run's reach.
struct DblRun {
  std::size_t off;
  int n;
  const char* name;
  bool marks;
  bool place;
};
constexpr double kEmptyMark = 1.0e9;

constexpr DblRun kPthDbl[] = {
    {offsetof(NSplbfPthPts, boxAA), 6, "box", true, true},
    {offsetof(NSplbfPthPts, stPntA), 3, "start point", true, true},
    {offsetof(NSplbfPthPts, edPntA), 3, "end point", true, true},
};
constexpr DblRun kEltDbl[] = {
    {offsetof(NSplbfEltPPts, outval), 1, "output value", false, false},
    {offsetof(NSplbfEltPPts, hosval), 1, "compensation offset", false, false},
    {offsetof(NSplbfEltPPts, boxAA), 6, "box", true, true},
    {offsetof(NSplbfEltPPts, stVctA), 3, "start direction", false, false},
    {offsetof(NSplbfEltPPts, edVctA), 3, "end direction", false, false},
    {offsetof(NSplbfEltPPts, stPntA), 3, "start point", true, true},
    {offsetof(NSplbfEltPPts, edPntA), 3, "end point", true, true},
    {offsetof(NSplbfEltPPts, wrkA1), 3, "first work point", false, false},
    {offsetof(NSplbfEltPPts, wrkA2), 2, "second work point", false, false},
    {offsetof(NSplbfEltPPts, wrkD1), 1, "first work height", false, false},
    {offsetof(NSplbfEltPPts, wrkD2), 1, "second work height", false, false},
};
constexpr DblRun kPntDbl[] = {
    {offsetof(NSplbfPlyLPnt, xyA), 2, "2D point", false, true},
    {offsetof(NSplbfPlyLPnt, cpntA), 3, "tool centre", false, true},
    {offsetof(NSplbfPlyLPnt, tpntA), 3, "touch point", false, true},
};

// Which coordinate of the reach box component i of a run of n holds to
// (a box's six in their order, a point's x, y and z).
int reachAxis(int n, int i) { return n == 6 ? i / 2 : i; }

// The first double of the record rec (of the runs given) that is no finite
// number, lies where the doubles are too coarse for the tolerance (the
// bound INIT holds the area's coordinates to), or, for a place of the part,
// beyond the run's reach; false when there is none. *run and *k tell which
// one.
template <std::size_t N>
bool badDouble(const void* rec, const DblRun (&runs)[N], const Rd& r, const DblRun** run, int* k,
               double* v) {
  for (const DblRun& d : runs) {
    for (int i = 0; i < d.n; ++i) {
      std::memcpy(v, static_cast<const unsigned char*>(rec) + d.off + sizeof(double) * i, sizeof *v);
      if (d.marks && std::fabs(*v) == kEmptyMark) continue;
      bool ok = std::isfinite(*v) && NSkvnSpacingAt(*v, r.tol) >= 0.0;
      if (ok && d.place && r.reach[0] <= r.reach[1]) {
        const int a = reachAxis(d.n, i);
        ok = *v >= r.reach[2 * a] && *v <= r.reach[2 * a + 1];
      }
      if (ok) continue;
      *run = &d;
      *k = i;
      return true;
    }
  }
  return false;
}

// The refusal of a bad double: the record (what) and the value named.
void refuseDouble(const Rd& r, const char* step, const char* what, const DblRun& d, int k, double v) {
  static const char* const kAxis6[] = {"x min", "x max", "y min", "y max", "z min", "z max"};
  static const char* const kAxis3[] = {"x", "y", "z"};
  const char* comp = d.n == 6 ? kAxis6[k] : d.n > 1 ? kAxis3[k] : "";
  const char* sep = d.n > 1 ? " " : "";
  if (!std::isfinite(v)) {
    refuse(r, step, "%s: its %s%s%s is %g, not a finite number", what, d.name, sep, comp, v);
  } else if (NSkvnSpacingAt(v, r.tol) < 0.0) {
    refuse(r, step,
           "%s: its %s%s%s is %g, where doubles are %g apart: too coarse for the tolerance %g "
           "(TOLERANCE, DISTANCE) and the lengths of 1e-06 the calculation resolves",
           what, d.name, sep, comp, v, std::fabs(v) * DBL_EPSILON, r.tol);
  } else {
    const int a = reachAxis(d.n, k);
    refuse(r, step,
           "%s: its %s%s%s is %g, beyond the reach of the run's tool over its part (%g to %g)",
           what, d.name, sep, comp, v, r.reach[2 * a], r.reach[2 * a + 1]);
  }
}

// The reach of the run's CL: the target shape's box grown by twice the
// escape height and the offset radius (as INIT grows the area's box when it
// gathers the surfaces) and the tolerance; none without a target shape.
void setReach(Rd* r, const NSkvnfCalCnd* cal, const NScmnfTarShp* tar) {
  r->reach[0] = 1.0;
  r->reach[1] = 0.0;
  if (cal == nullptr || tar == nullptr || tar->numGrpSrf <= 0) return;
  if (!(tar->box[0] <= tar->box[1] && tar->box[2] <= tar->box[3] && tar->box[4] <= tar->box[5])) return;
  const double d = 2.0 * (std::fabs(cal->escVal) + std::fabs(NSkvnxOffRad)) + std::fmax(cal->tol, cal->dist);
  for (int a = 0; a < 3; ++a) {
    r->reach[2 * a] = tar->box[2 * a] - d;
    r->reach[2 * a + 1] = tar->box[2 * a + 1] + d;
  }
}

// Reads the CL info part; *off gets the bytes read (where the path part
// starts). 0; -1 seek, -2 header allocation, -3 short header, -4 entry array
// (capacity below the count or beyond what the file can mean), -5 short
// entry, -6 short count, -7 parent list allocation, -8 short parent list,
// -9 a parent count that disagrees with the list (more parents than CL, or
// the list's own count another). Each refusal of the file prints its line.
int kvnGetCLHed(NSkvnfCLInfHed** infP, Rd* r, std::int32_t* off) {
  BDG_TRACE(BDG_ID_kvnGetCLHed, "kvnGetCLHed");
  static const char step[] = "kvnGetCLHed";
  if (Bfseek(r->h, 0, "T") != 0) return -1;
  r->pos = 0;
  auto* inf = static_cast<NSkvnfCLInfHed*>(BmAllocArea(kRdUid, sizeof(NSkvnfCLInfHed)));
  if (inf == nullptr) return -2;
  std::memset(inf, 0, sizeof *inf);
  *infP = inf;
  unsigned char b[kEntSz];
  if (r->left() < kHedSz || red(r->h, kHedSz, b) != 0) {
    refuse(*r, step, "the CL info header (byte 0) needs %d bytes, the file holds %lld", kHedSz,
           static_cast<long long>(r->size));
    return -3;
  }
  r->pos = kHedSz;
  const std::int32_t n = BfGetI32(b + 4);
  const std::int32_t cap = BfGetI32(b + 8);
  inf->word = BfGetI32(b);
  // Each entry takes at least its 56 bytes and its count.
  if (n < 0 || static_cast<std::int64_t>(n) * (kEntSz + 4) > r->left()) {
    refuse(*r, step,
           "the CL info header (byte 0) counts %d entries of at least %d bytes, %lld bytes follow it",
           n, kEntSz + 4, static_cast<long long>(r->left()));
    return -5;
  }
  const std::int64_t bytes = static_cast<std::int64_t>(cap) * sizeof(NSkvnfCLInf);
  if (cap < n || cap - static_cast<std::int64_t>(n) > kCapSlack || bytes > INT32_MAX) {
    refuse(*r, step, "the CL info header (byte 0) has room for %d entries, against its %d in use",
           cap, n);
    return -4;
  }
  if (cap > 0) {
    inf->clInfA = static_cast<NSkvnfCLInf*>(BmAllocAry(kRdUid, bytes, 1));
    if (inf->clInfA == nullptr) return -4;
    std::memset(inf->clInfA, 0, static_cast<std::size_t>(bytes));
  }
  inf->maxCL = cap;
  for (std::int32_t i = 0; i < n; ++i) {
    const long long at = r->pos;
    if (r->left() < kEntSz + 4) {
      refuse(*r, step, "CL info entry %d of %d (byte %lld) needs %d bytes with its parent count, "
             "%lld are left", i + 1, n, at, kEntSz + 4, static_cast<long long>(r->left()));
      return r->left() < kEntSz ? -5 : -6;
    }
    if (red(r->h, kEntSz, b) != 0) return -5;
    decEnt(b, &inf->clInfA[i]);
    inf->numCL = i + 1;
    r->pos += kEntSz;
    if (red(r->h, 4, b) != 0) return -6;
    r->pos += 4;
    const std::int32_t k = BfGetI32(b);
    if (k == 0) continue;
    if (k < 0 || k > n) {
      refuse(*r, step, "CL info entry %d of %d (byte %lld) counts %d parents, against the %d CL "
             "of the list", i + 1, n, at, k, n);
      return -9;
    }
    // The list repeats its count; the rest of the entries still follow.
    const std::int64_t lst = (static_cast<std::int64_t>(k) + 1) * 4;
    if (lst > r->left() - static_cast<std::int64_t>(n - 1 - i) * (kEntSz + 4)) {
      refuse(*r, step, "the parent list of CL info entry %d of %d (byte %lld) needs %lld bytes, "
             "%lld are left with the entries after it", i + 1, n, static_cast<long long>(r->pos),
             static_cast<long long>(lst), static_cast<long long>(r->left()));
      return -8;
    }
    auto* par = static_cast<std::int32_t*>(BmAllocAry(kRdUid, lst, 1));
    if (par == nullptr) return -7;
    inf->clInfA[i].parentP = par;
    if (red(r->h, static_cast<std::int32_t>(lst), par) != 0) return -8;
    for (std::int32_t j = 0; j <= k; ++j) par[j] = BfGetI32(reinterpret_cast<unsigned char*>(par + j));
    if (par[0] != k) {
      refuse(*r, step, "the parent list of CL info entry %d of %d (byte %lld) counts %d parents, "
             "its entry %d", i + 1, n, static_cast<long long>(r->pos), par[0], k);
      return -9;
    }
    r->pos += lst;
  }
  *off = static_cast<std::int32_t>(r->pos);
  return 0;
}

// Reads the points of element path e (number i + 1 of m) at the reading
// position. 0; -7 point allocation, -8 short points, -9 a value no run
// can take.
int getPoints(Rd* r, NSplbfEltPPts* e, std::int32_t np, std::int32_t i, std::int32_t m) {
  static const char step[] = "kvnGetCL";
  const std::int64_t pb = static_cast<std::int64_t>(np) * kPntSz;
  if (np == 0) return 0;
  e->pntsSP = static_cast<NSplbfPlyLPnt*>(BmAllocAry(kRdUid, pb, 1));
  if (e->pntsSP == nullptr) return -7;
  if (red(r->h, static_cast<std::int32_t>(pb), e->pntsSP) != 0) return -8;
  e->numPnt = np;
  for (std::int32_t j = 0; j < np; ++j) {
    const DblRun* d = nullptr;
    int k = 0;
    double v = 0.0;
    if (!badDouble(&e->pntsSP[j], kPntDbl, *r, &d, &k, &v)) continue;
    char what[96];
    std::snprintf(what, sizeof what, "point %d of %d of element path %d of %d (byte %lld)", j + 1,
                  np, i + 1, m, static_cast<long long>(r->pos + static_cast<std::int64_t>(j) * kPntSz));
    refuseDouble(*r, step, what, *d, k, v);
    return -9;
  }
  r->pos += pb;
  return 0;
}

// Reads the path part at off and links element path i to CL info entry i.
// 0; -1 seek, -2 header allocation, -3 short header, -5 element allocation
// (also more element paths than CL info entries), -6 short element,
// -7 point allocation, -8 short points, -9 a value no run can take (not
// finite, or beyond the coordinates the tolerance allows), -10 bytes after
// the last element path that no count accounts for. Each refusal of the
// file prints its line.
int kvnGetCL(Rd* r, std::int32_t off, NSplbfPthPts** pthP, NSkvnfCLInfHed* inf) {
  BDG_TRACE(BDG_ID_kvnGetCL, "kvnGetCL");
  static const char step[] = "kvnGetCL";
  if (Bfseek(r->h, off, "T") != 0) return -1;
  r->pos = off;
  auto* pth = static_cast<NSplbfPthPts*>(BmAllocArea(kRdUid, sizeof(NSplbfPthPts)));
  if (pth == nullptr) return -2;
  std::memset(pth, 0, sizeof *pth);
  *pthP = pth;
  unsigned char b[kEltSz];
  const long long hedAt = r->pos;
  if (r->left() < kPthSz || red(r->h, kPthSz, b) != 0) {
    refuse(*r, step, "the path header (byte %lld) needs %d bytes, %lld are left", hedAt, kPthSz,
           static_cast<long long>(r->left()));
    return -3;
  }
  r->pos += kPthSz;
  decPth(b, pth);
  const std::int32_t m = pth->numEltPPts;
  pth->numEltPPts = 0;
  if (m < 0 || m > inf->numCL) {
    refuse(*r, step, "the path header (byte %lld) counts %d element paths, against the %d CL "
           "info entries", hedAt, m, inf->numCL);
    return m < 0 ? -3 : -5;
  }
  if (static_cast<std::int64_t>(m) * kEltSz > r->left()) {
    refuse(*r, step, "the path header (byte %lld) counts %d element paths of %d bytes, %lld bytes "
           "follow it", hedAt, m, kEltSz, static_cast<long long>(r->left()));
    return -6;
  }
  const DblRun* d = nullptr;
  int k = 0;
  double v = 0.0;
  char what[96];
  if (badDouble(pth, kPthDbl, *r, &d, &k, &v)) {
    std::snprintf(what, sizeof what, "the path header (byte %lld)", hedAt);
    refuseDouble(*r, step, what, *d, k, v);
    return -9;
  }
  NSplbfEltPPts* last = nullptr;
  for (std::int32_t i = 0; i < m; ++i) {
    auto* e = static_cast<NSplbfEltPPts*>(BmAllocArea(kRdUid, sizeof(NSplbfEltPPts)));
    if (e == nullptr) return -5;
    std::memset(e, 0, sizeof *e);
    if (last == nullptr) {
      pth->eltPPtsSP = e;
    } else {
      last->nextSP = e;
    }
    last = e;
    pth->numEltPPts = i + 1;
    inf->clInfA[i].clPtrSP = e;
    const long long at = r->pos;
    if (red(r->h, kEltSz, b) != 0) return -6;
    r->pos += kEltSz;
    decElt(b, e);
    const std::int32_t np = e->numPnt;
    e->numPnt = 0;
    // The points and the element paths still to come must fit the file.
    const std::int64_t pb = static_cast<std::int64_t>(np) * kPntSz;
    if (np < 0 || pb > r->left() - static_cast<std::int64_t>(m - 1 - i) * kEltSz || pb > INT32_MAX) {
      refuse(*r, step, "element path %d of %d (byte %lld) counts %d points of %d bytes, %lld bytes "
             "are left with the element paths after it", i + 1, m, at, np, kPntSz,
             static_cast<long long>(r->left()));
      return -8;
    }
    if (badDouble(e, kEltDbl, *r, &d, &k, &v)) {
      std::snprintf(what, sizeof what, "element path %d of %d (byte %lld)", i + 1, m, at);
      refuseDouble(*r, step, what, *d, k, v);
      return -9;
    }
    if (const int st = getPoints(r, e, np, i, m); st != 0) return st;
  }
  if (r->left() != 0) {
    refuse(*r, step, "%lld bytes from byte %lld on follow the last of its %d element paths, which "
           "no count of the file accounts for", static_cast<long long>(r->left()),
           static_cast<long long>(r->pos), m);
    return -10;
  }
  return 0;
}

// Releases what a failed read took.
void freeRead(NSplbfPthPts** pthP, NSkvnfCLInfHed** infP) {
  if (NSplbfPthPts* pth = *pthP; pth != nullptr) {
    for (NSplbfEltPPts* e = pth->eltPPtsSP; e != nullptr;) {
      NSplbfEltPPts* nx = e->nextSP;
      if (e->pntsSP != nullptr) BmFreeArea(e->pntsSP);
      BmFreeArea(e);
      e = nx;
    }
    BmFreeArea(pth);
  }
  if (NSkvnfCLInfHed* inf = *infP; inf != nullptr) {
    for (std::int32_t i = 0; inf->clInfA != nullptr && i < inf->numCL; ++i) {
      if (inf->clInfA[i].parentP != nullptr) BmFreeArea(inf->clInfA[i].parentP);
    }
    if (inf->clInfA != nullptr) BmFreeArea(inf->clInfA);
    BmFreeArea(inf);
  }
  *pthP = nullptr;
  *infP = nullptr;
}

// The size of the open file, or -1.
std::int64_t fileSize(int h) {
  if (Bfseek(h, 0, "B") != 0) return -1;
  const int s = Bftel(h);
  return s < 0 ? -1 : s;
}

// The end of a call on an open file: the failing step's line (none when
// step is null), the file closed, and the status; a failing close gives -5.
int endCall(bool snap, const char* me, int h, const char* step, int st, int ret) {
  if (step != nullptr) {
    std::printf("\n[%s ERROR] in %s(): %d [ CL No. %d ]\n", me, step, st, NSkvnxCLNo);
    Bfcls(h);
  } else if (const int c = Bfcls(h); c < 0) {
    std::printf("\n[%s ERROR] in Bfcls(): %d [ CL No. %d ]\n", me, c, NSkvnxCLNo);
    ret = -5;
  }
  if (ret != 0 && snap) BdgSnpLinF("<%s>  Return Status: %d", me, ret);
  return ret;
}

}  // namespace

int NSkvnWrAllCL(NSplbfPthPts* clPth, NSkvnfCLInfHed* clInf, const char* filNam) {
  BDG_TRACE(BDG_ID_NSkvnWrAllCL, "NSkvnWrAllCL");
  static const char me[] = "NSkvnWrAllCL";
  auto fail = [&](int st) {
    if (bdg_trc.snapping()) BdgSnpLinF("<%s>  Return Status: %d", me, st);
    return st;
  };
  if (clPth == nullptr || clInf == nullptr || filNam == nullptr ||
      (clInf->numCL > 0 && clInf->clInfA == nullptr)) {
    std::printf("\n[%s ERROR] Input Parameter [ CL No. %d ]\n", me, NSkvnxCLNo);
    return fail(-1);
  }
  const int h = Bfopn(Bfhost(), filNam, "DW+", "B");
  if (h < 0) {
    std::printf("\n[%s ERROR] in Bfopn(): %d [ CL No. %d ]\n", me, h, NSkvnxCLNo);
    return fail(-2);
  }
  const bool snap = bdg_trc.snapping();
  int st = kvnOutCLHed(h, clInf);
  if (st != 0) return endCall(snap, me, h, "kvnOutCLHed", st, -3);
  st = kvnOutCL(h, clPth);
  if (st != 0) return endCall(snap, me, h, "kvnOutCL", st, -4);
  return endCall(snap, me, h, nullptr, 0, 0);
}

int NSkvnRdAllCL(const char* filNam, NSplbfPthPts** clPthP, NSkvnfCLInfHed** clInfP) {
  BDG_TRACE(78088, "NSkvnRdAllCL");
  static const char me[] = "NSkvnRdAllCL";
  auto fail = [&](int st) {
    if (bdg_trc.snapping()) BdgSnpLinF("<%s>  Return Status: %d", me, st);
    return st;
  };
  const int h = filNam != nullptr && clPthP != nullptr && clInfP != nullptr
                    ? Bfopn(Bfhost(), filNam, "DR+", "B")
                    : -1;
  if (h < 0) {
    std::printf("\n[%s ERROR] in open() [ CL No. %d ]\n", me, NSkvnxCLNo);
    return fail(-2);
  }
  *clPthP = nullptr;
  *clInfP = nullptr;
  // The coordinates must resolve the tolerance INIT holds the area to, and
  // lie within the run's reach.
  const NSkvnfCalCnd* cal = NSkvnxPrmSet.calCndSP;
  Rd r{h, filNam, fileSize(h), 0, cal != nullptr ? std::fmin(cal->tol, cal->dist) : HUGE_VAL, {}};
  setReach(&r, cal, NSkvnxPrmSet.tarShpSP);
  std::int32_t off = 0;
  const bool snap = bdg_trc.snapping();
  int st = r.size < 0 ? -1 : kvnGetCLHed(clInfP, &r, &off);
  if (st != 0) {
    freeRead(clPthP, clInfP);
    return endCall(snap, me, h, "kvnGetCLHed", st, -3);
  }
  st = kvnGetCL(&r, off, clPthP, *clInfP);
  if (st != 0) {
    freeRead(clPthP, clInfP);
    return endCall(snap, me, h, "kvnGetCL", st, -4);
  }
  return endCall(snap, me, h, nullptr, 0, 0);
}
