// Independent figure-file writer of the tests (see figure_writer.h).
#include "tests/support/figure_writer.h"

#include <algorithm>

namespace korvan_test {

void FigPut32(std::string* s, std::int32_t v) {
  std::uint32_t u = static_cast<std::uint32_t>(v);
  for (int i = 0; i < 4; ++i) s->push_back(static_cast<char>((u >> (8 * i)) & 0xff));
}

std::int32_t FigGet32(const std::string& s, std::size_t off) {
  std::uint32_t u = 0;
  for (int i = 3; i >= 0; --i) u = (u << 8) | static_cast<unsigned char>(s[off + i]);
  return static_cast<std::int32_t>(u);
}

void FigSet32(std::string* s, std::size_t off, std::int32_t v) {
  std::uint32_t u = static_cast<std::uint32_t>(v);
  for (int i = 0; i < 4; ++i) (*s)[off + i] = static_cast<char>((u >> (8 * i)) & 0xff);
}

namespace {

// A text in a zero-filled field of n bytes.
std::string Field(const std::string& text, std::size_t n) {
  std::string f(n, '\0');
  std::copy_n(text.begin(), std::min(text.size(), n), f.begin());
  return f;
}

// Appends a block to the body; its offset, or 0 for an empty block.
std::int32_t Place(std::string* file, const std::string& block) {
  if (block.empty()) return 0;
  std::int32_t ofs = static_cast<std::int32_t>(file->size());
  file->append(block);
  return ofs;
}

}  // namespace

std::string BuildFigure(const FigModel& m, FigLayout* layout) {
  FigLayout lay;
  std::string file(184, '\0');
  for (const FigEntity& e : m.ents) {
    lay.data_ofs.push_back(Place(&file, e.data));
    lay.attr_ofs.push_back(Place(&file, e.attr));
  }
  lay.model_attr_ofs = Place(&file, m.model_attr);
  lay.loops_ofs = Place(&file, m.loops);
  lay.bounds_ofs = Place(&file, m.bounds);
  lay.verts_ofs = Place(&file, m.verts);

  std::string dir;
  std::string names;
  for (std::size_t k = 0; k < m.ents.size(); ++k) {
    const FigEntity& e = m.ents[k];
    FigPut32(&dir, e.named ? 1 : 2);
    FigPut32(&dir, e.type);
    FigPut32(&dir, lay.data_ofs[k]);
    FigPut32(&dir, static_cast<std::int32_t>(e.data.size()));
    FigPut32(&dir, lay.attr_ofs[k]);
    FigPut32(&dir, static_cast<std::int32_t>(e.attr.size()));
    FigPut32(&dir, e.cadid);
    dir.append(32, '\0');
    FigPut32(&dir, e.mark);
    if (e.named) {
      FigPut32(&names, static_cast<std::int32_t>(k + 1));
      FigPut32(&names, 0);
      names.append(Field(e.name.substr(0, 15), 16));
    }
  }
  lay.dir_ofs = Place(&file, dir);
  lay.names_ofs = Place(&file, names);

  std::string hdr = Field(m.version, 32) + Field(m.cadtag, 8) + std::string(24, '\0') +
                    Field(m.ctime, 20) + std::string(12, '\0');
  auto pair = [&hdr](std::int32_t ofs, std::size_t size) {
    FigPut32(&hdr, ofs);
    FigPut32(&hdr, static_cast<std::int32_t>(size));
  };
  pair(lay.model_attr_ofs, m.model_attr.size());
  pair(lay.dir_ofs, dir.size());
  pair(lay.loops_ofs, m.loops.size());
  pair(lay.bounds_ofs, m.bounds.size());
  pair(lay.verts_ofs, m.verts.size());
  pair(lay.names_ofs, names.size());
  hdr.append(40, '\0');
  file.replace(0, 184, hdr);
  if (layout != nullptr) *layout = lay;
  return file;
}

}  // namespace korvan_test
