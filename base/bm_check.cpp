// Integrity check of the memory manager: every block in use and every free
// block must carry its head and tail guard words. A damaged block is dumped
// into the snap output with its owner's records, reported, and the run aborts.
#include <cstdlib>

#include "base/bdg.h"
#include "base/bdg_internal.h"
#include "base/bm.h"
#include "base/bm_internal.h"

namespace bm {
namespace {

// Dumps n words from p under the label. The dump routine is ordinary
// (sanitized) code, so in sanitizer builds it gets a copy of the words.
BM_NOSAN void DumpWords(const char* label, const void* p, int n, int cols) {
#if defined(KORVAN_ASAN)
  std::uint32_t copy[20];
  const volatile std::uint32_t* w = static_cast<const volatile std::uint32_t*>(p);
  for (int i = 0; i < n && i < 20; ++i) copy[i] = w[i];
  BdgDumpWords(label, "%x", copy, n, cols);
#else
  BdgDumpWords(label, "%x", p, n, cols);
#endif
}

enum DamageKind { kNone, kHead, kTail };

BM_NOSAN DamageKind Damage(BmBlkHdr* b) {
  if (b->guard != kHeadGuard) return kHead;
  if (b->size < kBlkOverhead || *TailOf(b) != kTailGuard) return kTail;
  return kNone;
}

BM_NOSAN void DumpBlock(BmBlkHdr* b, DamageKind d, bool inuse) {
  if (d == kHead) {
    DumpWords(inuse ? "使用中領域先頭が破壊された（先頭から８０バイト）"
                    : "フリー領域先頭が破壊された（先頭から８０バイト）",
              b, 20, 4);
    return;
  }
  DumpWords(inuse ? "使用中領域最後が破壊された（先頭８０バイト）"
                  : "フリー領域最後が破壊された（先頭から８０バイト）",
            b, 20, 4);
  const char* end = reinterpret_cast<const char*>(b) + (b->size >= 40 ? b->size - 40 : 0);
  DumpWords(inuse ? "使用中領域最後が破壊された（最後の４０＋４０）"
                  : "フリー領域最後が破壊された（最後の４０バイト＋４０）",
            end, 20, 4);
}

enum Where { kEntry, kFixBlock, kVarSeg };

[[noreturn]] BM_NOSAN void Fail(BmUidRec* rec, BmPagHdr* hdr, Where where, const void* sub) {
  DumpWords("破壊された領域の使用者ＩＤ管理情報", rec, 5, 5);
  DumpWords("USRID/HASH/PRE-P/SUC-P/PAGE-P", &hdr, 2, 2);
  const char* title = where == kEntry     ? "ページ領域管理情報"
                      : where == kFixBlock ? "ＦＩＸ方式管理情報"
                                           : "ＶＡＲ方式管理情報";
  DumpWords(title, hdr, 4, 4);
  DumpWords("TYPE(SHORT)/MARK(SHORT)/UID-P/PRE-P/SUC-P", &hdr, 2, 2);
  if (where == kFixBlock) DumpWords("ＦＩＸ方式ブロック情報", sub, 2, 2);
  if (where == kVarSeg) DumpWords("ＶＡＲ方式ＳＥＧ情報", sub, 4, 4);
  BdgErrSts(-2);
  std::abort();
}

BM_NOSAN void CheckEntry(BmUidRec* rec, BmPagHdr* hdr) {
  BmBlkHdr* b = BlkOfData(hdr);
  if (DamageKind d = Damage(b); d != kNone) {
    DumpBlock(b, d, true);
    Fail(rec, hdr, kEntry, nullptr);
  }
  if (hdr->kind == kKindFpage) {
    auto* fr = reinterpret_cast<BmFpgRec*>(reinterpret_cast<char*>(hdr) + kPagHdrSize);
    for (std::uint32_t c = fr->chain; c != 0;) {
      char* el = Ptr(c);
      BmBlkHdr* eb = BlkOfData(el);
      if (DamageKind d = Damage(eb); d != kNone) {
        DumpBlock(eb, d, true);
        Fail(rec, hdr, kFixBlock, el);
      }
      c = reinterpret_cast<std::uint32_t*>(el)[1];
    }
  } else if (hdr->kind == kKindVpage) {
    auto* vr = reinterpret_cast<BmVpgRec*>(reinterpret_cast<char*>(hdr) + kPagHdrSize);
    for (std::uint32_t s = vr->oldest; s != 0;) {
      char* sh = Ptr(s);
      BmBlkHdr* sb = BlkOfData(sh);
      if (DamageKind d = Damage(sb); d != kNone) {
        DumpBlock(sb, d, true);
        Fail(rec, hdr, kVarSeg, sh);
      }
      s = reinterpret_cast<BmVsgHdr*>(sh)->newer;
    }
  }
}

}  // namespace
}  // namespace bm

using namespace bm;

BM_NOSAN void BmMemChk() {
  if (!g_started) return;
  for (int bucket = 0; bucket < 256; ++bucket) {
    for (std::uint32_t r = g_uidtbl[bucket]; r != 0;) {
      BmUidRec* rec = reinterpret_cast<BmUidRec*>(Ptr(r));
      for (std::uint32_t e = rec->newest; e != 0;) {
        BmPagHdr* hdr = reinterpret_cast<BmPagHdr*>(Ptr(e));
        CheckEntry(rec, hdr);
        e = hdr->older;
      }
      r = rec->next;
    }
  }
  for (std::uint32_t c = 0; c < g_prm.entc; ++c) {
    if (g_ent[c].nfree == 0) continue;
    for (std::uint32_t f = g_ent[c].head; f != 0;) {
      BmBlkHdr* b = reinterpret_cast<BmBlkHdr*>(Ptr(f));
      if (DamageKind d = Damage(b); d != kNone) {
        DumpBlock(b, d, false);
        BdgErrSts(-2);
        std::abort();
      }
      f = reinterpret_cast<std::uint32_t*>(DataOfBlk(b))[1];
    }
  }
}
