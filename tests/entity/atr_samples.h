// Sample entity records for the tests: each is built in test memory with
// distinct field values, together with the stored form that the
// independent encoder gives for the same values.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/bm.h"
#include "entity/nsatr.h"
#include "tests/support/bm_held.h"
#include "tests/support/entity_encoder.h"

namespace atrtest {

struct Sample {
  std::string name;
  NSentRec rec{};
  entenc::Bytes enc;  // stored form without head, with its spare tail
  std::vector<std::unique_ptr<std::uint64_t[]>> mem;
  double seed = 0.5;

  // Zero-filled test memory for n records of T.
  template <class T>
  T* Alloc(std::size_t n = 1) {
    std::size_t words = (sizeof(T) * n + 7) / 8;
    mem.emplace_back(new std::uint64_t[words > 0 ? words : 1]());
    return reinterpret_cast<T*>(mem.back().get());
  }
  double Next() { return seed += 1.25; }
  std::int32_t NextId() { return static_cast<std::int32_t>(seed += 3.0); }
};

Sample Point(int nump);
Sample PlyLn(int nump);
Sample Line();
Sample HifLn();
Sample InfLn();
Sample Circle();
Sample CArc();
Sample Ellipse();
Sample EArc();
Sample FCrv(int numseg, int numcp, int urat, int multi);
Sample Plane();
Sample InfPn();
// Generating curve of the kind given (220, 230, 231, 240, 241 or 250).
Sample Tbl(int kind);
Sample Rev(int kind, bool pole);
Sample Cyl();
Sample Cone(bool pole);
Sample Sph(bool pole);
Sample FSrf(int unumseg, int vnumseg, int unumcp, int vnumcp, int urat, int vrat, int umulti,
            int vmulti, bool pole);
Sample CrvSet(int nump);
Sample IdList(int type, int count);
Sample Tgt();
Sample Mtx(int nrow, int ncol);
Sample BStr(int nbyte);
Sample UStr(int nbyte);
// tls: the four list counts, or null for no tool system; levels: the
// element-path count of each level, none when withLevels is false.
Sample Path(int type, const int* tls, const std::vector<int>& levels, bool withLevels);
Sample EltPath(int type, int numclp, bool withPts);
Sample Tool();
Sample Hld();
Sample TlSys(int up, int hd, int at, int qu);

// Several samples of every type code.
std::vector<Sample> AllSamples();

// Every test runs with a started memory manager.
class AtrTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(BmInit(4096), 0);
    held_.Note();
  }
  void TearDown() override {
    held_.Check();
    EXPECT_EQ(BmTerm(), 0);
  }
  korvan_test::BmHeldCheck held_;
};

// Bytes in a heap buffer of exactly their length, so that any read past
// them trips the address sanitizer.
struct Exact {
  std::unique_ptr<unsigned char[]> p;
  std::uint32_t n = 0;
};
Exact ExactCopy(const entenc::Bytes& b, std::size_t n);
Exact ExactCopy(const entenc::Bytes& b);

// The stored one-block form of rec in a zero-filled block of the size that
// NSapiInqEntSz gives (empty when sizing or packing fails).
entenc::Bytes Pack(const NSentRec& rec);

// A record relinked from stored bytes into a block of exactly the size
// that NSapiInqAtrSz gives.
struct Block {
  std::unique_ptr<unsigned char[]> p;
  std::uint32_t n = 0;
  NSentRec* rec() { return reinterpret_cast<NSentRec*>(p.get()); }
};
// NSapiInqAtrSz, then NSapiChgAtrEt; the first failing status.
int Relink(std::int32_t type, const unsigned char* data, std::uint32_t size, Block* out);

// The release member of the type's family (NSapiWkFreeCv ... Nc).
int Release(std::int32_t type, NSentRec* seg);

// Little-endian fields of stored bytes.
std::int32_t I32(const entenc::Bytes& b, std::size_t off);
void SetI32(entenc::Bytes& b, std::size_t off, std::int32_t v);

}  // namespace atrtest
