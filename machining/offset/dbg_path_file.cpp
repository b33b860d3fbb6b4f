// Debug path files: binary files of 112-byte blocks holding one element path
// per written point sequence (header block with the magic, one canonical
// record per path, then a directory and a symbol table). Only written on
// debugging paths; nothing reads them back.
#include <cctype>
#include <climits>
#include <cstdio>
#include <cstring>

#include "base/bdg.h"
#include "base/bf.h"
#include "base/bm.h"
#include "driver/nskvn.h"
#include "entity/nspage.h"
#include "machining/offset/nskvn_ofs.h"
#include "machining/offset/ptline_ids.h"

namespace {

constexpr int kBlk = 112;
constexpr int kSymEnt = 48;
constexpr int kSymOpen = 1000;   // entries at open
constexpr int kSymStep = 100;    // growth while writing
constexpr int kSymClose = 1000;  // growth at close
constexpr int kCanonOpen = 1000;

void putI32(unsigned char* b, std::int32_t v) {
  const auto u = static_cast<std::uint32_t>(v);
  for (int k = 0; k < 4; ++k) b[k] = static_cast<unsigned char>(u >> (8 * k));
}
void putF32(unsigned char* b, double v) {
  const float f = static_cast<float>(v);
  std::uint32_t u;
  std::memcpy(&u, &f, 4);
  putI32(b, static_cast<std::int32_t>(u));
}

void iniSym(unsigned char* e) {
  std::memset(e, ' ', 12);
  std::memset(e + 12, 0, kSymEnt - 12);
}

// One SYMTAB entry: name, then the nine words after it.
void setSym(unsigned char* e, const char* name, std::int32_t w16, std::int32_t w20,
            std::int32_t blk, std::int32_t words) {
  if (name != nullptr) std::memcpy(e, name, 12);
  putI32(e + 12, 11);
  putI32(e + 16, w16);
  putI32(e + 20, w20);
  putI32(e + 24, blk);
  putI32(e + 28, 0);
  putI32(e + 32, words);
  putI32(e + 36, 1);
  putI32(e + 40, 0);
  putI32(e + 44, 0);
}

// Grows the SYMTAB by add entries. 0 or -1.
int growSym(NSkvnfCmnFL* f, int add) {
  const std::int64_t cap = static_cast<std::int64_t>(f->symcap) + add;
  if (cap * kSymEnt > INT32_MAX) return -1;
  auto* s = static_cast<unsigned char*>(
      BmAllocArea(BDG_ID_NSkvnPutCmnFL, static_cast<std::int32_t>(cap * kSymEnt)));
  if (s == nullptr) {
    std::printf("SYMTAB buffer expand alloc error\n");
    return -1;
  }
  std::memcpy(s, f->symtab, static_cast<std::size_t>(f->symcap) * kSymEnt);
  for (std::int64_t i = f->symcap; i < cap; ++i) iniSym(s + i * kSymEnt);
  BmFreeArea(f->symtab);
  f->symtab = s;
  f->symcap = static_cast<std::int32_t>(cap);
  BdgSnpLinF("SYMTAB expand to %d record", f->symcap);
  return 0;
}

// Makes the CANON buffer at least bytes long. 0 or -1.
int needCanon(NSkvnfCmnFL* f, std::int32_t bytes) {
  if (f->canoncap >= bytes) return 0;
  BmFreeArea(f->canon);
  f->canon = static_cast<unsigned char*>(BmAllocArea(BDG_ID_NSkvnPutCmnFL, bytes));
  f->canoncap = 0;
  if (f->canon == nullptr) {
    std::printf("CANON buffer expand alloc error\n");
    return -1;
  }
  f->canoncap = bytes;
  BdgSnpLinF("CANON expand to %d bytes", bytes);
  return 0;
}

void freeBufs(NSkvnfCmnFL* f) {
  if (f->symtab != nullptr) BmFreeArea(f->symtab);
  if (f->canon != nullptr) BmFreeArea(f->canon);
  f->symtab = nullptr;
  f->canon = nullptr;
  f->symcap = f->canoncap = 0;
  f->opened = 0;
}

// Writes size bytes of the CANON buffer, zero-padded to whole blocks; the
// number of blocks, or -1.
int putBlocks(NSkvnfCmnFL* f, std::int32_t size, std::int32_t bytes) {
  std::memset(f->canon + size, 0, static_cast<std::size_t>(bytes - size));
  if (Bfwrt(f->handle, bytes, f->canon) != 0) return -1;
  return bytes / kBlk;
}

bool safeChar(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
         c == '-' || c == '.';
}

}  // namespace

int NSkvnDbgSafePath(const char* name, char* out, int size) {
  static constexpr char kDir[] = "./path/";
  if (name == nullptr || out == nullptr || size <= static_cast<int>(sizeof kDir)) return -1;
  const char* rest = name;
  if (std::strncmp(rest, "./path/", 7) == 0) {
    rest += 7;
  } else if (std::strncmp(rest, "path/", 5) == 0) {
    rest += 5;
  }
  std::memcpy(out, kDir, sizeof kDir);
  int n = static_cast<int>(sizeof kDir) - 1;
  for (const char* c = rest; *c != '\0' && n + 1 < size; ++c) {
    // No separator passes, and no name starts with a dot.
    out[n] = safeChar(*c) && !(*c == '.' && c == rest) ? *c : '_';
    ++n;
  }
  if (n == static_cast<int>(sizeof kDir) - 1) out[n++] = '_';
  out[n] = '\0';
  return 0;
}

int NSkvnDbgFlNam(const char* tag, int cut, const char* suffix, char* out, int size) {
  if (out == nullptr || size < 1) return -1;
  out[0] = '\0';
  if (NSkvnxPrmSet.slvPrmSP == nullptr) return -1;
  const char* cas = NSkvnxPrmSet.slvPrmSP->casNam;
  char base[32];
  const std::size_t clen = strnlen(cas, sizeof NSkvnxPrmSet.slvPrmSP->casNam);
  if (tag != nullptr) {
    // A case name shorter than three characters is replaced by the tag.
    std::snprintf(base, sizeof base, "%.3s%.*s", tag, clen > 3 ? static_cast<int>(clen - 3) : 0,
                  clen > 3 ? cas + 3 : "");
  } else {
    std::snprintf(base, sizeof base, "%.*s", static_cast<int>(clen), cas);
  }
  if (cut > 0 && cut < static_cast<int>(sizeof base)) base[cut] = '\0';
  char raw[BF_PATHSZ];
  std::snprintf(raw, sizeof raw, "%s%s", base, suffix != nullptr ? suffix : "");
  return NSkvnDbgSafePath(raw, out, size);
}

int NSkvnOpnCmnFL(NSkvnfCmnFL* file, const char* name, double radius) {
  BDG_TRACE(BDG_ID_NSkvnOpnCmnFL, "NSkvnOpnCmnFL");
  if (file == nullptr) return -1;
  std::memset(file, 0, sizeof *file);
  file->handle = -1;
  if (bdg_trc.snapping()) BdgSnpLinF("debug path file name = %s", name != nullptr ? name : "");
  char path[BF_PATHSZ];
  int h = -1;
  if (NSkvnDbgSafePath(name, path, sizeof path) == 0) {
    // A new file of its own: an old regular file of the name goes first; a
    // link or any other entry of the name makes the open fail.
    (void)NSapiDelFil(Bfhost(), path);
    h = NSapiCreFil(Bfhost(), path, "DW", "B");
  }
  if (h < 0) {
    std::printf("path file %s Bfopn error\n", name != nullptr ? name : "");
    return -1;
  }
  file->handle = h;
  std::memset(file->name, ' ', sizeof file->name);
  const char* slash = std::strrchr(path, '/');
  const char* base = slash != nullptr && slash != path ? slash + 1 : path;
  for (int k = 0; k < 12 && base[k] != '\0'; ++k) {
    file->name[k] = static_cast<char>(std::toupper(static_cast<unsigned char>(base[k])));
  }
  unsigned char head[kBlk] = {};
  std::memcpy(head, "MORVANTE", 8);
  if (Bfwrt(h, 32, head) != 0 || Bfwrt(h, kBlk - 32, head + 32) != 0) {
    std::printf("path file %s Bfopn error\n", name);
    Bfcls(h);
    file->handle = -1;
    return -1;
  }
  file->nextblk = 1;
  file->symtab =
      static_cast<unsigned char*>(BmAllocArea(BDG_ID_NSkvnOpnCmnFL, kSymOpen * kSymEnt));
  if (file->symtab == nullptr) {
    std::printf("SYMTAB buffer alloc error\n");
    Bfcls(h);
    file->handle = -1;
    return -1;
  }
  for (int i = 0; i < kSymOpen; ++i) iniSym(file->symtab + i * kSymEnt);
  file->symcap = kSymOpen;
  BdgSnpLinF("SYMTAB allocate %d record", kSymOpen);
  file->canon = static_cast<unsigned char*>(BmAllocArea(BDG_ID_NSkvnOpnCmnFL, kCanonOpen));
  if (file->canon == nullptr) {
    std::printf("CANON buffer alloc error\n");
    freeBufs(file);
    Bfcls(h);
    file->handle = -1;
    return -1;
  }
  file->canoncap = kCanonOpen;
  BdgSnpLinF("CANON allocate %d bytes", kCanonOpen);
  file->radius = radius;
  file->npath = 0;
  file->opened = 1;
  return 0;
}

int NSkvnPutCmnFL(NSkvnfCmnFL* file, int n, const double (*points)[3]) {
  BDG_TRACE(BDG_ID_NSkvnPutCmnFL, "NSkvnPutCmnFL");
  BdgSnpLinF("path point count = %d", n);
  if (file == nullptr || file->opened != 1) {
    std::printf("path file is not initialized\n");
    return -1;
  }
  // The record and its padding must fit an int32 byte count.
  if (n < 0 || (n > 0 && points == nullptr) || n > (INT32_MAX - 100 - kBlk) / 16) return -1;
  if (file->npath >= file->symcap && growSym(file, kSymStep) != 0) return -1;
  const std::int32_t size = 100 + 16 * n;
  const std::int32_t blocks = (size + kBlk - 1) / kBlk;
  if (needCanon(file, blocks * kBlk) != 0) return -1;
  unsigned char* c = file->canon;
  for (int r = 0; r < 4; ++r) {
    for (int k = 0; k < 4; ++k) putF32(c + 16 * r + 4 * k, r == k ? 1.0 : 0.0);
  }
  putI32(c + 64, 1);
  putF32(c + 68, 2.0 * file->radius);
  putF32(c + 72, file->radius);
  putI32(c + 76, 0);
  putI32(c + 80, 0);
  putI32(c + 84, 0);
  putF32(c + 88, 1.0);
  putI32(c + 92, 1);
  putI32(c + 96, n);
  for (int i = 0; i < n; ++i) {
    unsigned char* p = c + 100 + 16 * i;
    putI32(p, i == 0 || i == n - 1 ? 0 : 1);
    for (int k = 0; k < 3; ++k) putF32(p + 4 + 4 * k, points[i][k]);
  }
  if (putBlocks(file, size, blocks * kBlk) < 0) return -1;
  setSym(file->symtab + file->npath * kSymEnt, nullptr, 0, 0, file->nextblk, size / 4);
  file->nextblk += blocks;
  file->npath += 1;
  return 0;
}

int NSkvnClsCmnFL(NSkvnfCmnFL* file) {
  BDG_TRACE(BDG_ID_NSkvnClsCmnFL, "NSkvnClsCmnFL");
  if (file == nullptr || file->opened != 1) {
    BdgSnpLin("path file is not initialized");
    return -1;
  }
  BdgSnpLinF("path file close ,element path count = %d", file->npath);
  if (file->npath == 0) {
    Bfcls(file->handle);
    file->handle = -1;
    freeBufs(file);
    return -1;
  }
  int st = 0;
  if (file->npath >= file->symcap) st = growSym(file, kSymClose);
  const std::int32_t size = 4 * file->npath;
  const std::int32_t blocks = (size + kBlk - 1) / kBlk;
  if (st == 0) st = needCanon(file, blocks * kBlk);
  if (st == 0) {
    for (int i = 0; i < file->npath; ++i) putI32(file->canon + 4 * i, i + 1);
    st = putBlocks(file, size, blocks * kBlk) < 0 ? -1 : 0;
  }
  if (st == 0) {
    setSym(file->symtab + file->npath * kSymEnt, file->name, 10, file->npath, file->nextblk,
           file->npath);
    file->nextblk += blocks;
    const std::int32_t symBytes = (file->npath + 1) * kSymEnt;
    const std::int32_t pad = (kBlk - symBytes % kBlk) % kBlk;
    unsigned char zero[kBlk] = {};
    unsigned char words[8];
    putI32(words, file->nextblk);
    putI32(words + 4, 12 * (file->npath + 1));
    if (Bfwrt(file->handle, symBytes, file->symtab) != 0 ||
        (pad > 0 && Bfwrt(file->handle, pad, zero) != 0) || Bfseek(file->handle, 8, "T") < 0 ||
        Bfwrt(file->handle, 8, words) != 0 || Bfseek(file->handle, 0, "B") < 0) {
      st = -1;
    }
  }
  const int cls = Bfcls(file->handle);
  file->handle = -1;
  freeBufs(file);
  return st != 0 ? -1 : cls;
}
