// Sizes of the temporary files of a run (DBGPRT): the page file of the
// entity store and the polyline store's two files, measured after each
// block of cut planes and after the scan model, and printed in kilobytes.
#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "base/bdg.h"
#include "driver/nskvn.h"

namespace {

struct FileSizes {
  const char* figName;
  const char* tmpName;
  const char* plyName;
  std::int64_t figMax;  // sizes held in 64 bits: files can pass 2 GiB
  std::int64_t tmpMax;
  std::int64_t plyMax;
  std::int32_t enabled;
};
FileSizes g_size{};

// Raises *largest to the file's size when it can be had; the size or -1.
std::int64_t Measure(const char* name, std::int64_t* largest) {
  struct stat st {};
  if (name == nullptr || ::stat(name, &st) != 0) return -1;
  const std::int64_t n = static_cast<std::int64_t>(st.st_size);
  if (n > *largest) *largest = n;
  return n;
}

}  // namespace

int NSkvnIniFSiz() {
  BDG_TRACE(78044, "NSkvnIniFSiz");
  const bool snap = bdg_trc.snapping();
  g_size = FileSizes{};
  g_size.figName = std::getenv("FIGUREPAGE");
  if (snap && g_size.figName != nullptr) BdgSnpLinF("figfname %s", g_size.figName);
  if (g_size.figName == nullptr) return 0;
  g_size.tmpName = std::getenv("NSPLBTMPFILE");
  if (snap && g_size.tmpName != nullptr) BdgSnpLinF("tmpfname %s", g_size.tmpName);
  if (g_size.tmpName == nullptr) return 0;
  g_size.plyName = std::getenv("NSPLBFIGFILE");
  if (snap && g_size.plyName != nullptr) BdgSnpLinF("plyfname %s", g_size.plyName);
  if (g_size.plyName == nullptr) return 0;
  g_size.enabled = 1;
  return 0;
}

int NSkvnChkSiz02() {
  BDG_TRACE(78044, "NSkvnChkSiz02");
  if (g_size.enabled == 0) return 0;
  const std::int64_t t = Measure(g_size.tmpName, &g_size.tmpMax);
  const std::int64_t p = Measure(g_size.plyName, &g_size.plyMax);
  if (bdg_trc.snapping()) {
    if (t >= 0) BdgSnpLinF("tmpsiz %lld", static_cast<long long>(t));
    if (p >= 0) BdgSnpLinF("plysiz %lld", static_cast<long long>(p));
  }
  return 0;
}

int NSkvnChkSiz01() {
  BDG_TRACE(78044, "NSkvnChkSiz01");
  if (g_size.enabled == 0) return 0;
  const std::int64_t f = Measure(g_size.figName, &g_size.figMax);
  if (bdg_trc.snapping() && f >= 0) BdgSnpLinF("figsiz %lld", static_cast<long long>(f));
  return 0;
}

int NSkvnPrtFSiz() {
  BDG_TRACE(78044, "NSkvnPrtFSiz");
  if (g_size.enabled == 0) return 0;
  std::printf("=-=-=-= 最大ファイル・サイズ(Kbyte) =-=-=-=\n");
  std::printf("        多面体近似 : %lld\n", static_cast<long long>(g_size.figMax / 1024));
  std::printf("        一時折れ線 : %lld\n", static_cast<long long>(g_size.tmpMax / 1024));
  std::printf("        形状折れ線 : %lld\n", static_cast<long long>(g_size.plyMax / 1024));
  std::printf("=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=\n");
  return 0;
}
