// The block layer of debug path files: 112-byte blocks, little-endian int32
// and float32. Block 0 holds the magic and, once closed, where the symbol
// table (SYMTAB) lies; one record per path follows, padded with zero bytes
// to whole blocks; at close an index of the paths and the SYMTAB. Here too
// the run's debug path table, whose entries hold such files.
#include <cctype>
#include <climits>
#include <cstdio>
#include <cstring>

#include "base/bdg.h"
#include "base/bf.h"
#include "base/bm.h"
#include "base/le_bytes.h"
#include "entity/nspage.h"
#include "store/nsplb.h"

NScmnfDbgPthSet* NScmnxDbgPth = nullptr;

namespace {

constexpr int kBlk = 112;
constexpr int kSymEnt = 48;
constexpr int kSymOpen = 1000;   // entries at open
constexpr int kSymStep = 100;    // growth while writing
constexpr int kSymClose = 1000;  // growth at close
constexpr int kCanonOpen = 1000;

void putF32(unsigned char* b, double v) {
  const float f = static_cast<float>(v);
  std::uint32_t u;
  std::memcpy(&u, &f, 4);
  BfPutI32(b, static_cast<std::int32_t>(u));
}

void iniSym(const NScmnfPthFil* f, unsigned char* e) {
  std::memcpy(e, f->symNam, 12);
  std::memset(e + 12, 0, kSymEnt - 12);
}

// One SYMTAB entry: the nine words after the name.
void setSym(unsigned char* e, std::int32_t w16, std::int32_t w20, std::int32_t blk,
            std::int32_t words) {
  BfPutI32(e + 12, 11);
  BfPutI32(e + 16, w16);
  BfPutI32(e + 20, w20);
  BfPutI32(e + 24, blk);
  BfPutI32(e + 28, 0);
  BfPutI32(e + 32, words);
  BfPutI32(e + 36, 1);
  BfPutI32(e + 40, 0);
  BfPutI32(e + 44, 0);
}

// Grows the SYMTAB by add entries. 0 or -1.
int growSym(NScmnfPthFil* f, int add, std::int32_t uid) {
  const std::int64_t cap = static_cast<std::int64_t>(f->symcap) + add;
  unsigned char* s = nullptr;
  if (cap * kSymEnt <= INT32_MAX) {
    s = static_cast<unsigned char*>(BmAllocAry(uid, cap, kSymEnt));
  }
  if (s == nullptr) {
    std::printf("SYMTAB buffer expand alloc error\n");
    return -1;
  }
  std::memcpy(s, f->symtab, static_cast<std::size_t>(f->symcap) * kSymEnt);
  for (std::int64_t i = f->symcap; i < cap; ++i) iniSym(f, s + i * kSymEnt);
  BmFreeArea(f->symtab);
  f->symtab = s;
  f->symcap = static_cast<std::int32_t>(cap);
  if (f->snpGrw != 0) BdgSnpLinF("SYMTAB expand to %d record", f->symcap);
  return 0;
}

// Makes the CANON buffer at least bytes long. 0 or -1.
int needCanon(NScmnfPthFil* f, std::int32_t bytes, std::int32_t uid) {
  if (f->canoncap >= bytes) return 0;
  BmFreeArea(f->canon);
  f->canon = static_cast<unsigned char*>(BmAllocArea(uid, bytes));
  f->canoncap = 0;
  if (f->canon == nullptr) {
    std::printf("CANON buffer expand alloc error\n");
    return -1;
  }
  f->canoncap = bytes;
  if (f->snpGrw != 0) BdgSnpLinF("CANON expand to %d bytes", bytes);
  return 0;
}

void freeBufs(NScmnfPthFil* f) {
  if (f->symtab != nullptr) BmFreeArea(f->symtab);
  if (f->canon != nullptr) BmFreeArea(f->canon);
  f->symtab = nullptr;
  f->canon = nullptr;
  f->symcap = f->canoncap = 0;
  f->opened = 0;
}

// Writes size bytes of the CANON buffer, zero-padded to whole blocks.
bool putBlocks(NScmnfPthFil* f, std::int32_t size, std::int32_t bytes) {
  std::memset(f->canon + size, 0, static_cast<std::size_t>(bytes - size));
  return Bfwrt(f->handle, bytes, f->canon) == 0;
}

}  // namespace

int NScmnPthFilOpn(NScmnfPthFil* f, const char* path, const char* shown, const char* symNam,
                   double radius, std::uint8_t snpGrw, std::int32_t uid) {
  if (f == nullptr) return -1;
  std::memset(f, 0, sizeof *f);
  f->handle = -1;
  f->snpGrw = snpGrw;
  if (symNam != nullptr) std::memcpy(f->symNam, symNam, sizeof f->symNam);
  if (shown == nullptr) shown = "";
  int h = -1;
  if (path != nullptr && path[0] != '\0') {
    // A new file of its own: an old regular file of the name goes first; a
    // link or any other entry of the name makes the open fail.
    (void)NSapiDelFil(Bfhost(), path);
    h = NSapiCreFil(Bfhost(), path, "DW", "B");
  }
  if (h < 0) {
    std::printf("path file %s Bfopn error\n", shown);
    return -1;
  }
  f->handle = h;
  std::memset(f->name, ' ', sizeof f->name);
  const char* slash = std::strrchr(path, '/');
  const char* base = slash != nullptr && slash != path ? slash + 1 : path;
  for (int k = 0; k < 12 && base[k] != '\0'; ++k) {
    const char c = base[k];
    f->name[k] = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
  }
  unsigned char head[kBlk] = {};
  std::memcpy(head, "MORVANTE", 8);
  if (Bfwrt(h, 32, head) != 0 || Bfwrt(h, kBlk - 32, head + 32) != 0) {
    std::printf("path file %s Bfopn error\n", shown);
    Bfcls(h);
    f->handle = -1;
    return -1;
  }
  f->nextblk = 1;
  f->symtab = static_cast<unsigned char*>(BmAllocAry(uid, kSymOpen, kSymEnt));
  if (f->symtab == nullptr) {
    std::printf("SYMTAB buffer alloc error\n");
    Bfcls(h);
    f->handle = -1;
    return -1;
  }
  for (int i = 0; i < kSymOpen; ++i) iniSym(f, f->symtab + i * kSymEnt);
  f->symcap = kSymOpen;
  f->canon = static_cast<unsigned char*>(BmAllocArea(uid, kCanonOpen));
  if (f->canon == nullptr) {
    std::printf("CANON buffer alloc error\n");
    freeBufs(f);
    Bfcls(h);
    f->handle = -1;
    return -1;
  }
  f->canoncap = kCanonOpen;
  f->radius = radius;
  f->npath = 0;
  f->opened = 1;
  return 0;
}

bool NScmnPthFilOk(const NScmnfPthFil* f) {
  return f != nullptr && f->opened == 1 && f->symcap > 0 && f->symcap % kSymStep == 0;
}

int NScmnPthFilAdd(NScmnfPthFil* f, int n, const void* xyz, int strideBytes, std::int32_t uid) {
  if (!NScmnPthFilOk(f)) {
    std::printf("path file is not initialized\n");
    return -1;
  }
  // The record and its padding must fit an int32 byte count.
  if (n < 0 || (n > 0 && xyz == nullptr) || n > (INT32_MAX - 100 - kBlk) / 16) return -1;
  if (f->npath >= f->symcap && growSym(f, kSymStep, uid) != 0) return -1;
  const std::int32_t size = 100 + 16 * n;
  const std::int32_t blocks = (size + kBlk - 1) / kBlk;
  if (needCanon(f, blocks * kBlk, uid) != 0) return -1;
  unsigned char* c = f->canon;
  for (int r = 0; r < 4; ++r) {
    for (int k = 0; k < 4; ++k) putF32(c + 16 * r + 4 * k, r == k ? 1.0 : 0.0);
  }
  BfPutI32(c + 64, 1);
  putF32(c + 68, 2.0 * f->radius);
  putF32(c + 72, f->radius);
  BfPutI32(c + 76, 0);
  BfPutI32(c + 80, 0);
  BfPutI32(c + 84, 0);
  putF32(c + 88, 1.0);
  BfPutI32(c + 92, 1);
  BfPutI32(c + 96, n);
  for (int i = 0; i < n; ++i) {
    unsigned char* p = c + 100 + 16 * i;
    double q[3];
    std::memcpy(q, static_cast<const unsigned char*>(xyz) + static_cast<std::ptrdiff_t>(i) * strideBytes,
                sizeof q);
    BfPutI32(p, i == 0 || i == n - 1 ? 0 : 1);
    for (int k = 0; k < 3; ++k) putF32(p + 4 + 4 * k, q[k]);
  }
  if (!putBlocks(f, size, blocks * kBlk)) return -2;
  setSym(f->symtab + static_cast<std::ptrdiff_t>(f->npath) * kSymEnt, 0, 0, f->nextblk, size / 4);
  f->nextblk += blocks;
  f->npath += 1;
  return 0;
}

int NScmnPthFilCls(NScmnfPthFil* f, std::int32_t uid, bool* wrtErr) {
  bool bad = false;
  int st = 0;
  if (f->npath > 0) {
    if (f->npath >= f->symcap) st = growSym(f, kSymClose, uid);
    const std::int32_t size = 4 * f->npath;
    const std::int32_t blocks = (size + kBlk - 1) / kBlk;
    if (st == 0) st = needCanon(f, blocks * kBlk, uid);
    if (st == 0) {
      for (int i = 0; i < f->npath; ++i) BfPutI32(f->canon + 4 * i, i + 1);
      bad = !putBlocks(f, size, blocks * kBlk);
      unsigned char* own = f->symtab + static_cast<std::ptrdiff_t>(f->npath) * kSymEnt;
      std::memcpy(own, f->name, 12);
      setSym(own, 10, f->npath, f->nextblk, f->npath);
      f->nextblk += blocks;
      const std::int32_t symBytes = (f->npath + 1) * kSymEnt;
      const std::int32_t pad = (kBlk - symBytes % kBlk) % kBlk;
      unsigned char zero[kBlk] = {};
      unsigned char words[8];
      BfPutI32(words, f->nextblk);
      BfPutI32(words + 4, 12 * (f->npath + 1));
      bad = bad || Bfwrt(f->handle, symBytes, f->symtab) != 0 ||
            (pad > 0 && Bfwrt(f->handle, pad, zero) != 0) || Bfseek(f->handle, 8, "T") < 0 ||
            Bfwrt(f->handle, 8, words) != 0 || Bfseek(f->handle, 0, "B") < 0;
    }
  }
  const int cls = Bfcls(f->handle);
  const bool empty = f->npath == 0;
  f->handle = -1;
  freeBufs(f);
  if (wrtErr != nullptr) *wrtErr = bad;
  if (st != 0) return -1;
  return empty ? 2 : cls;
}
