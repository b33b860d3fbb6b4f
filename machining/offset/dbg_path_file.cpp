// Debug path files of the machining module: the names they may take (always
// under ./path/) and their writers over the common block layer, whose
// path entries are named by blanks and whose file without paths counts as
// a failure here.
#include <cstdio>
#include <cstring>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "base/bf.h"
#include "base/bm.h"
#include "entity/nspage.h"
#include "machining/offset/nskvn_ofs.h"
#include "run/nskvn_run.h"
#include "store/nsplb.h"

namespace {

// A path's SYMTAB entry is named by twelve blanks in these files.
constexpr char kSymNam[13] = "            ";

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
  if (bdg_trc.snapping()) BdgSnpLinF("debug path file name = %s", name != nullptr ? name : "");
  char path[BF_PATHSZ];
  const bool ok = NSkvnDbgSafePath(name, path, sizeof path) == 0;
  if (NScmnPthFilOpn(file, ok ? path : nullptr, name, kSymNam, radius, 1, bdg_trc.id()) != 0) {
    return -1;
  }
  BdgSnpLinF("SYMTAB allocate %d record", file->symcap);
  BdgSnpLinF("CANON allocate %d bytes", file->canoncap);
  return 0;
}

int NSkvnPutCmnFL(NSkvnfCmnFL* file, int n, const double (*points)[3]) {
  BDG_TRACE(BDG_ID_NSkvnPutCmnFL, "NSkvnPutCmnFL");
  BdgSnpLinF("path point count = %d", n);
  return NScmnPthFilAdd(file, n, points, static_cast<int>(sizeof *points), bdg_trc.id()) != 0
             ? -1
             : 0;
}

int NSkvnClsCmnFL(NSkvnfCmnFL* file) {
  BDG_TRACE(BDG_ID_NSkvnClsCmnFL, "NSkvnClsCmnFL");
  if (!NScmnPthFilOk(file)) {
    BdgSnpLin("path file is not initialized");
    return -1;
  }
  BdgSnpLinF("path file close ,element path count = %d", file->npath);
  bool wrtErr = false;
  // Growth at the close counts under the writer, as every growth does.
  const int st = NScmnPthFilCls(file, BDG_ID_NSkvnPutCmnFL, &wrtErr);
  // A file without paths is a failure here.
  return st == 2 || st < 0 || wrtErr ? -1 : st;
}
