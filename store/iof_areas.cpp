// Points into and out of the areas of a type: the memory page and the spill
// files. A spill file holds no header: the polyline at address a lies at
// byte (a - 1) * 96. At most one spill file of a type is open at a time.
//
// Spill names are predictable (base name, type, file number), so a file is
// only ever created where no entry of its name exists, and reopened without
// following a link; a name that is taken refuses the put.
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstring>

#include "base/bdg.h"
#include "base/bf.h"
#include "base/bm.h"
#include "entity/nspage.h"
#include "store/plb_internal.h"

namespace {

// Byte offset of address in an area, and the byte count of numpnt points;
// false when either leaves the range a positioned transfer can take.
bool plbSpan(int address, int numpnt, std::int32_t* ofs, std::int32_t* len) {
  std::int64_t o = (static_cast<std::int64_t>(address) - 1) * NSPLB_PNTSIZ;
  std::int64_t l = static_cast<std::int64_t>(numpnt) * NSPLB_PNTSIZ;
  if (o < 0 || l <= 0 || o > INT32_MAX || l > INT32_MAX) return false;
  *ofs = static_cast<std::int32_t>(o);
  *len = static_cast<std::int32_t>(l);
  return true;
}

// Checks of a page transfer: 0 or the status.
int plbPageArgs(int typno, int address, int numpnt, const void* pnts) {
  std::int32_t cap = NSplbxIofPolLineS.pagCap;
  if (typno < 0 || typno >= NSPLB_TYPNUM) return -101;
  if (address < 1 || address > cap) return -102;
  if (numpnt <= 0 || static_cast<std::int64_t>(address) - 1 + numpnt > cap) return -103;
  if (pnts == nullptr) return -104;
  const NSplbfIofTyp* t = &NSplbxIofPolLineS.typA[typno];
  if ((t->pagflg == 1) != (t->pagSP != nullptr)) return -145;
  return 0;
}

// Closes the spill file of the type that is open, if any: 0 or -202.
int plbClsOpen(NSplbfIofTyp* t) {
  for (int f = 0; f < t->numfil; ++f) {
    if (t->filA[f].handle < 0) continue;
    int rc = Bfcls(t->filA[f].handle);
    t->filA[f].handle = -1;
    if (rc != 0) return -202;
  }
  return 0;
}

// Reopens an existing spill file for reading and writing without following
// a link: the handle; -3 when no entry of the name exists; -201 otherwise.
int plbReopen(const char* name) {
  int fd = open(name, O_RDWR | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT ? -3 : -201;
  struct stat st;
  int handle = -201;
  if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
    // The file layer opens the very file just opened, through its descriptor.
    char path[64];
    std::snprintf(path, sizeof path, "/proc/self/fd/%d", fd);
    handle = Bfopn(Bfhost(), path, "DR+", "N");
    if (handle < 0) handle = -201;
  }
  close(fd);
  return handle;
}

// Opens spill file filno (1-based) of the type; for a put it is created when
// the store has not made it yet or it has gone: 0 or -201.
int plbOpenFile(int typno, int filno, bool put) {
  NSplbfIofFil* f = &NSplbxIofPolLineS.typA[typno].filA[filno - 1];
  char name[NSPLB_NAMSIZ];
  if (!plbFilName(typno, filno, name)) return -201;
  if (BdgCallerSnaps()) BdgSnpVal("NSplbIofPutFl : filenameA               =", "%s", name);
  int h = f->made == 1 ? plbReopen(name) : -3;
  if (h == -3 && put) {
    h = NSapiCreFil(Bfhost(), name, "DW+", "N");
    if (h >= 0) f->made = 1;
  }
  if (h < 0) return -201;
  f->handle = h;
  return 0;
}

// Makes the tables of a new spill file filno = numfil + 1: 0 or -321.
int plbNewFile(NSplbfIofTyp* t, int filno) {
  auto* fre = static_cast<NSplbfIofFre*>(BmAllocArea(NSPLB_ID_PutFl, sizeof(NSplbfIofFre)));
  if (fre == nullptr) return -321;
  auto* a = static_cast<NSplbfIofFil*>(t->filA == nullptr
                                           ? BmAllocAry(NSPLB_ID_PutFl, filno, sizeof(NSplbfIofFil))
                                           : BmReallocAry(t->filA, filno, sizeof(NSplbfIofFil)));
  if (a == nullptr) {
    (void)BmFreeArea(fre);
    return -321;
  }
  t->filA = a;
  t->numfil = filno;
  *fre = NSplbfIofFre{1, NSplbxIofPolLineS.filCap};
  t->filA[filno - 1] = NSplbfIofFil{-1, 0, NSplbfIofFrL{1, fre}};
  return 0;
}

// Checks of a spill-file transfer, then the file opened (made when new) and
// positioned at the address: 0 or the status; *len the byte count.
int plbFileAt(int typno, int filno, int address, int numpnt, const void* pnts, bool put,
              std::int32_t* len) {
  if (filno < 1 || filno > NSPLB_MAXFIL) return -102;
  if (address <= 0) return -103;
  if (numpnt <= 0) return -104;
  if (pnts == nullptr) return -105;
  if (typno < 0 || typno >= NSPLB_TYPNUM) return -101;
  int rc = plbOpenSts(typno);
  if (rc != 0) return rc;
  NSplbfIofTyp* t = &NSplbxIofPolLineS.typA[typno];
  std::int32_t ofs = 0;
  if (filno > t->numfil + (put ? 1 : 0) ||
      static_cast<std::int64_t>(address) - 1 + numpnt > NSplbxIofPolLineS.filCap ||
      !plbSpan(address, numpnt, &ofs, len))
    return -103;
  if (filno > t->numfil) {
    if (plbClsOpen(t) != 0) return -202;
    if (plbNewFile(t, filno) != 0) return -321;
  }
  if (t->filA[filno - 1].handle < 0) {
    if (plbClsOpen(t) != 0) return -202;
    rc = plbOpenFile(typno, filno, put);
    if (rc != 0) return rc;
  }
  if (Bfseek(t->filA[filno - 1].handle, ofs, "T") != 0) return -209;
  return 0;
}

}  // namespace

bool plbFilName(int typno, int filno, char* name) {
  const NSplbfIofPolLine& s = NSplbxIofPolLineS;
  int n = -1;
  if (typno == 0 && s.baseOk[0] == 1) {
    n = std::snprintf(name, NSPLB_NAMSIZ, "%s%03d", s.tmpBase, filno);
  } else if (typno != 0 && s.baseOk[1] == 1) {
    n = std::snprintf(name, NSPLB_NAMSIZ, "%s%02d%03d", s.figBase, typno, filno);
  }
  return n > 0 && n < NSPLB_NAMSIZ;
}

int NSplbIofPutBf(int typno, int address, int numpnt, const NSplbfPlyLPnt* pnts) {
  BDG_TRACE(NSPLB_ID_PutBf, "NSplbIofPutBf");
  int rc = plbPageArgs(typno, address, numpnt, pnts);
  if (rc != 0) return plbFail("NSplbIofPutBf", rc);
  NSplbfIofTyp* t = &NSplbxIofPolLineS.typA[typno];
  if (t->pagflg != 1) {
    t->pagSP = static_cast<NSplbfPlyLPnt*>(
        BmCAllocAry(NSPLB_ID_PutBf, NSplbxIofPolLineS.pagCap, NSPLB_PNTSIZ));
    if (t->pagSP == nullptr) return plbFail("NSplbIofPutBf", -321);
    t->pagflg = 1;
  }
  if (t->pagFrl.numFre == 0) {
    if (t->pagFrl.freA == nullptr) {
      t->pagFrl.freA =
          static_cast<NSplbfIofFre*>(BmAllocArea(NSPLB_ID_PutBf, sizeof(NSplbfIofFre)));
      if (t->pagFrl.freA == nullptr) return plbFail("NSplbIofPutBf", -321);
    }
    t->pagFrl.freA[0] = NSplbfIofFre{1, NSplbxIofPolLineS.pagCap};
    t->pagFrl.numFre = 1;
  }
  std::memcpy(t->pagSP + (address - 1), pnts, static_cast<std::size_t>(numpnt) * NSPLB_PNTSIZ);
  return 0;
}

int NSplbIofGetBf(int typno, int address, int numpnt, NSplbfPlyLPnt* pnts) {
  BDG_TRACE(NSPLB_ID_GetBf, "NSplbIofGetBf");
  int rc = plbPageArgs(typno, address, numpnt, pnts);
  if (rc == 0 && NSplbxIofPolLineS.typA[typno].pagSP == nullptr) rc = -145;
  if (rc != 0) return plbFail("NSplbIofGetBf", rc);
  std::memcpy(pnts, NSplbxIofPolLineS.typA[typno].pagSP + (address - 1),
              static_cast<std::size_t>(numpnt) * NSPLB_PNTSIZ);
  return 0;
}

int NSplbIofPutFl(int typno, int filno, int address, int numpnt, const NSplbfPlyLPnt* pnts) {
  BDG_TRACE(NSPLB_ID_PutFl, "NSplbIofPutFl");
  std::int32_t len = 0;
  int rc = plbFileAt(typno, filno, address, numpnt, pnts, true, &len);
  if (rc == 0 && Bfwrt(NSplbxIofPolLineS.typA[typno].filA[filno - 1].handle, len, pnts) != 0)
    rc = -208;
  return rc == 0 ? 0 : plbFail("NSplbIofPutFl", rc);
}

int NSplbIofGetFl(int typno, int filno, int address, int numpnt, NSplbfPlyLPnt* pnts) {
  BDG_TRACE(NSPLB_ID_GetFl, "NSplbIofGetFl");
  std::int32_t len = 0;
  int rc = plbFileAt(typno, filno, address, numpnt, pnts, false, &len);
  if (rc == 0 && Bfred(NSplbxIofPolLineS.typA[typno].filA[filno - 1].handle, len, pnts) != len)
    rc = -207;
  return rc == 0 ? 0 : plbFail("NSplbIofGetFl", rc);
}
