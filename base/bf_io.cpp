// Reading, writing and positioning through file-layer handles. Each
// operation checks the handle's mode first, then works on the local stream
// or forwards to the remote client.
#include <climits>
#include <cstring>

#include "base/bf.h"
#include "base/bf_internal.h"

namespace {

bool bfCanRead(const BfHandle* h) { return h->mode.acc == BF_READ || h->mode.upd == 1; }
bool bfCanWrite(const BfHandle* h) { return h->mode.acc != BF_READ || h->mode.upd == 1; }

}  // namespace

int Bfred(int handle, std::int32_t size, void* buffer) {
  BfHandle* h = BfGetHdl(handle);
  if (h == nullptr) return -2;
  if (!bfCanRead(h)) return -4;
  if (h->mode.dt == BF_TEXT) return -3;
  if (size < 0 || (size > 0 && buffer == nullptr)) return -999;
  if (h->remote == 1) return BfRemRed(h, size, buffer);
  std::size_t n = std::fread(buffer, 1, static_cast<std::size_t>(size), h->fp);
  if (n < static_cast<std::size_t>(size) && std::ferror(h->fp)) return -999;
  return static_cast<int>(n);
}

int Bfwrt(int handle, std::int32_t size, const void* buffer) {
  BfHandle* h = BfGetHdl(handle);
  if (h == nullptr) return -2;
  if (h->mode.dt == BF_TEXT) return -3;
  if (!bfCanWrite(h)) return -4;
  if (size < 0 || (size > 0 && buffer == nullptr)) return -999;
  // Nothing to write is no failure.
  if (size == 0) return 0;
  if (h->remote == 1) return BfRemWrt(h, size, buffer);
  if (std::fwrite(buffer, static_cast<std::size_t>(size), 1, h->fp) != 1) return -999;
  return 0;
}

int Bfgets(int handle, std::int32_t size, char* buffer) {
  BfHandle* h = BfGetHdl(handle);
  if (h == nullptr) return -2;
  if (!bfCanRead(h)) return -4;
  if (h->mode.dt == BF_DATA) return -3;
  if (size < 1 || buffer == nullptr) return -999;
  if (h->remote == 1) return BfRemGets(h, size, buffer);
  // Read as fgets does, but count the bytes: a line that holds or begins
  // with a NUL byte still has its length, and only the end of the file gives 0.
  std::size_t n = 0;
  int ch = 0;
  while (n + 1 < static_cast<std::size_t>(size) && (ch = std::getc(h->fp)) != EOF) {
    buffer[n++] = static_cast<char>(ch);
    if (ch == '\n') break;
  }
  buffer[n] = '\0';
  if (std::ferror(h->fp)) {
    buffer[0] = '\0';
    return -999;
  }
  if (n == 0) return 0;
  // Text lines end in "\n" whatever the file has: a "\r" before the "\n" is
  // dropped, also when the buffer ended between the two.
  if (n >= 2 && buffer[n - 2] == '\r' && buffer[n - 1] == '\n') {
    buffer[n - 2] = '\n';
    buffer[n - 1] = '\0';
    n--;
  } else if (n >= 1 && buffer[n - 1] == '\r' && n == static_cast<std::size_t>(size) - 1) {
    int c = std::getc(h->fp);
    if (c == '\n') {
      buffer[n - 1] = '\n';
    } else if (c != EOF) {
      std::ungetc(c, h->fp);
    }
  }
  return static_cast<int>(n);
}

int Bfputs(int handle, const char* string) {
  BfHandle* h = BfGetHdl(handle);
  if (h == nullptr) return -2;
  if (h->mode.dt == BF_DATA) return -3;
  if (!bfCanWrite(h)) return -4;
  if (string == nullptr) return -999;
  if (h->remote == 1) return BfRemPuts(h, string);
  return std::fputs(string, h->fp) == EOF ? -999 : 0;
}

int Bfseek(int handle, std::int32_t offset, const char* origin) {
  BfHandle* h = BfGetHdl(handle);
  if (h == nullptr) return -2;
  int org = -1;
  if (origin != nullptr && origin[0] != '\0' && origin[1] == '\0') {
    if (origin[0] == 'T') org = 0;
    if (origin[0] == 'C') org = 1;
    if (origin[0] == 'B') org = 2;
  }
  if (org < 0) return -3;
  if (h->mode.dt == BF_TEXT) return -2;
  if (h->remote == 1) return BfRemSeek(h, offset, org);
  static const int whence[3] = {SEEK_SET, SEEK_CUR, SEEK_END};
  return std::fseek(h->fp, offset, whence[org]) == 0 ? 0 : -999;
}

int Bftel(int handle) {
  BfHandle* h = BfGetHdl(handle);
  if (h == nullptr) return -2;
  if (h->mode.dt == BF_TEXT) return -3;
  if (h->remote == 1) return BfRemTel(h);
  long pos = std::ftell(h->fp);
  if (pos < 0 || pos > INT_MAX) return -999;  // beyond what an int32 can tell
  return static_cast<int>(pos);
}

int Bfflsh(int handle) {
  BfHandle* h = BfGetHdl(handle);
  if (h == nullptr) return -2;
  if (h->mode.acc == BF_READ && h->mode.upd == 0) return 0;
  if (h->buffered == 0) return -3;
  if (h->remote == 1) return BfRemFlsh(h);
  (void)std::fflush(h->fp);
  return 0;
}
