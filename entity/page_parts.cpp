// Page file parts: a file of fixed-size pages kept as a base file and part
// files "name)001(", "name)002(", ... Reads and positioning find the part
// that holds a page; an appending write that would make the current part
// longer than the limit opens the next part. Every failure prints its line
// on standard output and returns its status.
#include <cstdio>

#include "base/bdg.h"
#include "base/bf.h"
#include "entity/nspage.h"
#include "entity/page_internal.h"

std::int64_t NSapixDivMax = NSAPI_DIVMAX;

namespace {

NSapiDivFil pag_tbl[NSAPI_DIVTBL];
std::int32_t pag_cap = NSAPI_DIVTBL;  // capacity of the table
std::int32_t pag_num = 0;             // records in use
std::int32_t pag_lst = 0;             // record of the last operation
std::int32_t pag_lsp = 0;             // part of the last operation

// Copies at most cap - 1 characters and ends the copy with a zero byte.
void pagCpy(char* dst, const char* src, std::size_t cap) {
  std::size_t n = 0;
  if (src != nullptr) {
    while (n + 1 < cap && src[n] != '\0') {
      dst[n] = src[n];
      ++n;
    }
  }
  dst[n] = '\0';
}

// Name of part n of a record.
void pagPrtNam(const NSapiDivFil* d, std::int32_t n, char* out, std::size_t cap) {
  std::snprintf(out, cap, "%s)%03d(", d->name, n);
}

int pagFail(const char* fmt, int status) {
  std::printf(fmt, status);
  return BdgFail(status);
}

void pagLast(std::int32_t rec, std::int32_t part) {
  pag_lst = rec;
  pag_lsp = part;
}

}  // namespace

int NSapiBfInitEx() {
  BDG_TRACE(566503, "NSapiBfInitEx");
  pag_cap = NSAPI_DIVTBL;
  pag_num = 0;
  pagLast(0, 0);
  return 0;
}

int NSapiBfopnEx(const char* host, const char* fname, const char* mode, const char* bufm) {
  BDG_TRACE(566504, "NSapiBfopnEx");
  // A file opened for writing is a new temporary file of this layer.
  bool create = mode != nullptr && mode[0] != '\0' && mode[1] == 'W';
  int handle = create ? NSapiCreFil(host, fname, mode, bufm) : Bfopn(host, fname, mode, bufm);
  if (handle < 0) return pagFail("### Bfopn ERROR  stat = %d ###\n", handle);
  int rc = NSapiAddFlknr(host, fname, mode, bufm, handle);
  if (rc < 0) {
    // Nothing refers to the file any more: close it, and remove it when it
    // was made here.
    (void)Bfcls(handle);
    if (create) (void)NSapiDelFil(host, fname);
    return pagFail("### NSapiAddFlknr ERROR  stat = %d ###\n", rc);
  }
  return handle;
}

int NSapiAddFlknr(const char* host, const char* fname, const char* mode, const char* bufm,
                  int handle) {
  BDG_TRACE(566500, "NSapiAddFlknr");
  if (pag_num >= pag_cap) {
    BdgErrSts(-999);
    return -999;
  }
  // Only the base file's part is set: a later part's handle, pages and
  // size are set as the part is made, and nothing reads beyond the newest.
  NSapiDivFil* d = &pag_tbl[pag_num];
  pagCpy(d->host, host, sizeof d->host);
  pagCpy(d->name, fname, sizeof d->name);
  pagCpy(d->mode, mode, sizeof d->mode);
  pagCpy(d->bufm, bufm, sizeof d->bufm);
  d->hdl[0] = handle;
  d->newest = 0;
  // A record that cannot be used is not kept: the table stays as it was.
  if (Bftel(handle) != 0 || pag_num + 1 >= pag_cap) {
    d->hdl[0] = -1;
    BdgErrSts(-999);
    return -999;
  }
  ++pag_num;
  d->curprt = 0;
  d->curpos = 0;
  d->fstpag[0] = 1;
  d->lstpag[0] = 0;
  d->prtsiz[0] = 0;
  pagLast(pag_num - 1, 0);
  return 0;
}

int NSapiLookUp(int handle) {
  BDG_TRACE(566502, "NSapiLookUp");
  if (handle < 0 || pag_num == 0) return -1;
  if (pag_lst < pag_num && pag_tbl[pag_lst].hdl[0] == handle) return pag_lst;
  if (pag_tbl[0].hdl[0] == handle) return 0;
  return -1;
}

int NSapiBfclsEx(int handle) {
  BDG_TRACE(566505, "NSapiBfclsEx");
  int r = NSapiLookUp(handle);
  if (r < 0) return pagFail("### NSapiLookUp ERROR  stat = %d ###\n", -3);
  NSapiDivFil* d = &pag_tbl[r];
  int rc = Bfcls(d->hdl[0]);
  if (rc < 0) return pagFail("### Bfcls ERROR  stat = %d ###\n", rc);
  // The record stays in the table; its closed handles name nothing now.
  d->hdl[0] = -1;
  for (std::int32_t p = 1; p <= d->newest; ++p) {
    if (d->hdl[p] < 0) continue;
    rc = Bfcls(d->hdl[p]);
    if (rc < 0) return pagFail("### Bfcls ERROR  stat = %d ###\n", rc);
    d->hdl[p] = -1;
    char name[NSAPI_DIVNAM + 16];
    pagPrtNam(d, p, name, sizeof name);
    rc = NSapiDelFil(d->host, name);
    if (rc < 0) return pagFail("### Bfdel ERROR  stat = %d ###\n", rc);
  }
  return 0;
}

int NSapiBfseekEx(int handle, std::int32_t page, std::int32_t pagesz, const char* origin) {
  BDG_TRACE(566508, "NSapiBfseekEx");
  int r = NSapiLookUp(handle);
  if (r < 0) return pagFail("### NSapiLookUp ERROR  stat = %d ###\n", -4);
  NSapiDivFil* d = &pag_tbl[r];
  std::int32_t part = -1;
  std::int64_t off = 0;
  for (std::int32_t p = 0; p <= d->newest; ++p) {
    std::int32_t f = d->fstpag[p];
    std::int32_t l = d->lstpag[p];
    if (f - 1 <= page && page < l) {
      part = p;
      off = (static_cast<std::int64_t>(page) - f + 1) * pagesz;
      break;
    }
    if (page == l) {
      if (p == d->newest) {
        part = p;  // the end of the newest part, where the next page goes
        off = (static_cast<std::int64_t>(page) - f + 1) * pagesz;
      } else {
        part = p + 1;
        off = 0;
      }
      break;
    }
  }
  // A page beyond the end of the file, or a place no int32 can hold.
  if (part < 0 || off < 0 || off > INT32_MAX) {
    return pagFail("### Bfseek ERROR  stat = %d ###\n", -999);
  }
  int rc = Bfseek(d->hdl[part], static_cast<std::int32_t>(off), origin);
  if (rc < 0) return pagFail("### Bfseek ERROR  stat = %d ###\n", rc);
  d->curprt = part;
  int pos = Bftel(d->hdl[part]);
  if (pos < 0) return pagFail("### Bftel ERROR  stat = %d ###\n", pos);
  d->curpos = pos;
  pagLast(r, part);
  return 0;
}

int NSapiBfwrtEx(int handle, std::int32_t size, const void* data) {
  BDG_TRACE(566507, "NSapiBfwrtEx");
  int r = NSapiLookUp(handle);
  if (r < 0) return pagFail("### NSapiLookUp ERROR  stat = %d ###\n", -6);
  NSapiDivFil* d = &pag_tbl[r];
  std::int32_t part = d->curprt;
  bool append = d->curpos == d->prtsiz[part];
  if (static_cast<std::int64_t>(d->curpos) + size > NSapixDivMax) {
    if (NSapiAsgDivFl(handle) < 0) {
      return pagFail("### NSapiAsgDivFl ERROR  stat = %d ###\n", -5);
    }
    part = d->newest;
    append = true;
  }
  int rc = Bfwrt(d->hdl[part], size, data);
  if (rc < 0) return pagFail("### Bfwrt ERROR  stat = %d ###\n", rc);
  int pos = Bftel(d->hdl[part]);
  if (pos < 0) return pagFail("### Bftel ERROR  stat = %d ###\n", pos);
  d->curpos = pos;
  d->curprt = part;
  pagLast(r, part);
  if (append) {
    d->prtsiz[part] += size;
    d->lstpag[part] += 1;
  }
  return rc;
}

int NSapiAsgDivFl(int handle) {
  BDG_TRACE(566501, "NSapiAsgDivFl");
  int r = NSapiLookUp(handle);
  if (r < 0) return pagFail("### NSapiLookUp ERROR  stat = %d ###\n", -7);
  NSapiDivFil* d = &pag_tbl[r];
  std::int32_t n = d->newest + 1;
  if (n >= NSAPI_DIVPRT) {
    BdgErrSts(-999);
    return -999;  // beyond the table of parts
  }
  char name[NSAPI_DIVNAM + 16];
  pagPrtNam(d, n, name, sizeof name);
  // A part left behind by an earlier run is replaced by a new one.
  (void)NSapiDelFil(d->host, name);
  int h = NSapiCreFil(d->host, name, d->mode, d->bufm);
  std::printf("### ファイル作成 : %s ###\n", name);
  if (h < 0) return BdgFail(h);
  int pos = Bftel(h);
  if (pos < 0) {
    (void)Bfcls(h);
    (void)NSapiDelFil(d->host, name);
    return pagFail("### Bftel ERROR  stat = %d ###\n", pos);
  }
  d->hdl[n] = h;
  d->newest = n;
  d->fstpag[n] = d->lstpag[n - 1] + 1;
  d->lstpag[n] = d->lstpag[n - 1];
  d->prtsiz[n] = 0;
  d->curpos = pos;
  d->curprt = n;
  pagLast(r, n);
  return 0;
}

int NSapiBfredEx(int handle, std::int32_t size, void* buffer) {
  BDG_TRACE(566506, "NSapiBfredEx");
  int r = NSapiLookUp(handle);
  if (r < 0) return pagFail("### NSapiLookUp ERROR  stat = %d ###\n", -6);
  NSapiDivFil* d = &pag_tbl[r];
  std::int32_t part = d->curprt;
  std::int64_t pos = d->curpos;
  std::int32_t rem = size < 0 ? 0 : size;
  unsigned char* out = static_cast<unsigned char*>(buffer);
  int rc = 0;
  for (;;) {
    if (pos + rem <= d->prtsiz[part]) {
      rc = Bfred(d->hdl[part], rem, out);
      if (rc < 0) return pagFail("### Bfred ERROR  stat = %d ###\n", rc);
      if (rc == 0) {
        std::printf("### 読み込みデータバイト数＝０ ###\n");
        std::printf("### ファイル番号　： %s)%03d( ###\n", d->name, part);
      }
      break;
    }
    std::printf("### BfredEX中ファイルをまたいだ！　###\n");
    std::printf("### ファイル番号　： %s)%03d( ###\n", d->name, part);
    std::int64_t chunk = d->prtsiz[part] - pos;
    if (chunk < 0) chunk = 0;
    rc = Bfred(d->hdl[part], static_cast<std::int32_t>(chunk), out);
    if (rc < 0) return pagFail("### Bfred ERROR  stat = %d ###\n", rc);
    out += rc;
    rem -= rc;
    if (part + 1 > d->newest) {
      std::printf("### 分割ファイルが存在しない ###\n");
      BdgErrSts(-5);
      return -5;
    }
    ++part;
    int sk = Bfseek(d->hdl[part], 0, "T");
    if (sk < 0) return pagFail("### Bfred ERROR  stat = %d ###\n", sk);
    pos = 0;
  }
  d->curprt = part;
  int tel = Bftel(d->hdl[part]);
  if (tel < 0) return pagFail("### Bftel ERROR  stat = %d ###\n", tel);
  d->curpos = tel;
  pagLast(r, part);
  return rc;
}
