// The memory layer's optional trace of its live blocks and areas: a table
// of entries with the allocating operation and its callers. Off unless a
// diagnostic run sets WmMemTrcSw to 1.
#include <cstring>

#include "base/bdg.h"
#include "kernel/base/wm.h"
#include "kernel/base/wm_internal.h"

std::int32_t WmMemTrcSw = 0;
WmMemTrcTbl WmMemTrc;

namespace {

// Copies a name, cut to fit its field.
void CopyName(char (&dst)[WM_TRC_NAME], const char* src) {
  std::size_t n = src != nullptr ? std::strlen(src) : 0;
  if (n > WM_TRC_NAME - 1) n = WM_TRC_NAME - 1;
  if (n > 0) std::memcpy(dst, src, n);
  dst[n] = '\0';
}

}  // namespace

int WmMemTrcAdd(void* pageid, void* addr, std::int32_t size, std::int32_t trcid,
                const char* name, WeMemTyp memtyp, WeAreaTyp areatyp) {
  if (WmMemTrcSw != 1) return 0;
  std::int32_t i = 0;
  while (i < WmMemTrc.count && WmMemTrc.ent[i].use != 0) ++i;
  if (i == WmMemTrc.count) {
    if (WmMemTrc.count + 1 > WM_TRC_MAX) return 0;
    ++WmMemTrc.count;
  }
  WmMemTrcEnt& e = WmMemTrc.ent[i];
  e.use = 1;
  e.uid = wmcomn_.uid;
  e.pageid = pageid;
  e.addr = addr;
  e.size = size;
  e.trcid = trcid;
  CopyName(e.name, name);
  std::int32_t n = 0;
  for (; n < WM_TRC_CALLERS; ++n) {
    const BdgTrcDsc* dsc = BdgInqCaller(n + 1);
    if (dsc == nullptr) break;
    e.caller_id[n] = dsc->id;
    CopyName(e.caller_name[n], dsc->name);
  }
  e.ncaller = n;
  e.memtyp = static_cast<std::int16_t>(memtyp);
  e.areatyp = static_cast<std::int16_t>(areatyp);
  return 0;
}

int WmMemTrcDel(std::int32_t kind, const void* key, std::int32_t uid) {
  if (WmMemTrcSw != 1) return 0;
  for (std::int32_t i = 0; i < WmMemTrc.count; ++i) {
    WmMemTrcEnt& e = WmMemTrc.ent[i];
    if (e.use == 0) continue;
    const bool match = (kind == WM_TRC_BY_PAGE && e.pageid == key) ||
                       (kind == WM_TRC_BY_ADDR && e.addr == key) ||
                       (kind == WM_TRC_BY_UID && e.uid == uid);
    if (!match) continue;
    if (i == WmMemTrc.count - 1) {
      --WmMemTrc.count;
    } else {
      e.use = 0;
    }
  }
  return 0;
}
