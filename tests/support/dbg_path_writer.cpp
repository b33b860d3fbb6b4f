// Independent writer of debug path files (see dbg_path_writer.h).
#include "tests/support/dbg_path_writer.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace korvan_test {
namespace {

constexpr std::size_t kBlk = 112;

void I32(std::string* s, std::int32_t v) {
  const auto u = static_cast<std::uint32_t>(v);
  for (int k = 0; k < 4; ++k) s->push_back(static_cast<char>((u >> (8 * k)) & 0xff));
}
void F32(std::string* s, float f) {
  std::uint32_t u;
  std::memcpy(&u, &f, 4);
  I32(s, static_cast<std::int32_t>(u));
}
void Pad(std::string* s) {
  while (s->size() % kBlk != 0) s->push_back('\0');
}
std::int32_t Blocks(std::size_t bytes) { return static_cast<std::int32_t>((bytes + kBlk - 1) / kBlk); }

}  // namespace

std::string BuildDbgPathFile(const DbgPathSpec& layout) {
  std::string f = "MORVANTE";
  f.append(kBlk - 8, '\0');
  if (layout.paths.empty()) return f;
  std::vector<std::int32_t> first, words;
  for (const auto& path : layout.paths) {
    first.push_back(Blocks(f.size()));
    const std::size_t at = f.size();
    for (int r = 0; r < 4; ++r) {
      for (int c = 0; c < 4; ++c) F32(&f, r == c ? 1.0f : 0.0f);
    }
    I32(&f, 1);
    F32(&f, 2 * layout.radius);
    F32(&f, layout.radius);
    for (int k = 0; k < 3; ++k) I32(&f, 0);
    F32(&f, 1.0f);
    I32(&f, 1);
    const auto n = static_cast<std::int32_t>(path.size());
    I32(&f, n);
    for (std::int32_t i = 0; i < n; ++i) {
      I32(&f, i == 0 || i == n - 1 ? 0 : 1);
      for (float v : path[static_cast<std::size_t>(i)]) F32(&f, v);
    }
    words.push_back(static_cast<std::int32_t>((f.size() - at) / 4));
    Pad(&f);
  }
  const auto count = static_cast<std::int32_t>(layout.paths.size());
  const std::int32_t index = Blocks(f.size());
  for (std::int32_t i = 1; i <= count; ++i) I32(&f, i);
  Pad(&f);
  const std::int32_t sym = Blocks(f.size());
  auto entry = [&f](const std::string& name, std::int32_t w16, std::int32_t w20, std::int32_t blk,
                    std::int32_t len) {
    f.append(name.substr(0, 12));
    f.append(12 - std::min<std::size_t>(12, name.size()), '\0');
    I32(&f, 11);
    I32(&f, w16);
    I32(&f, w20);
    I32(&f, blk);
    I32(&f, 0);
    I32(&f, len);
    I32(&f, 1);
    f.append(8, '\0');
  };
  for (std::int32_t i = 0; i < count; ++i) {
    entry(layout.pathName, 0, 0, first[static_cast<std::size_t>(i)], words[static_cast<std::size_t>(i)]);
  }
  entry(layout.name, 10, count, index, count);
  Pad(&f);
  std::string head;
  I32(&head, sym);
  I32(&head, 12 * (count + 1));
  f.replace(8, 8, head);
  return f;
}

}  // namespace korvan_test
