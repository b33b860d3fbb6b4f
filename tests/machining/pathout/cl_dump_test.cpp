// CL dump file: the writer against an independent byte-by-byte writer, the
// reader on files of that writer, and files whose counts cannot hold.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <deque>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "machining/pathout/nskvn_out.h"
#include "tests/machining/support/mch_fixture.h"
#include "tests/support/cl_dump_writer.h"

namespace {

using korvan_test::DumpCLInfo;
using korvan_test::DumpElement;
using korvan_test::DumpEntry;
using korvan_test::DumpPath;
using korvan_test::SpillPoint;

SpillPoint Pnt(int i) {
  SpillPoint p;
  p.figId = 100 + i;
  for (int k = 0; k < 22; ++k) p.flagA[k] = static_cast<std::uint8_t>(i + k);
  p.auxflg = 7;
  p.xyA[0] = i + 0.25;
  p.xyA[1] = -i;
  for (int k = 0; k < 3; ++k) {
    p.cpntA[k] = i * 10.0 + k;
    p.tpntA[k] = i * 10.0 - k + 0.5;
  }
  return p;
}

DumpElement Elt(int id, int npts) {
  DumpElement e;
  e.addr[0] = 3;
  e.addr[1] = id;
  e.addr[2] = 1201;
  e.addr[3] = npts;
  e.setNo = id;
  e.reladr = -40;
  e.cntflg = 1;
  e.pthtyp = 2;
  e.movtyp = 3;
  e.opnflg = 1;
  e.islflg = 1;
  e.pntdir = 1;
  e.pathtype2 = 5;
  e.prsconnect = 1;
  for (int k = 0; k < 6; ++k) e.box[k] = id * 100.0 + k;
  for (int k = 0; k < 3; ++k) {
    e.wsvec[k] = k == 0 ? 1.0 : 0.0;
    e.wevec[k] = k == 1 ? -1.0 : 0.0;
    e.spnt[k] = id + k * 0.5;
    e.epnt[k] = id - k * 0.5;
  }
  e.wrkD1 = 2.5;
  e.typnum = id;
  for (int i = 0; i < npts; ++i) e.pts.push_back(Pnt(id * 10 + i));
  return e;
}

DumpEntry Ent(int no, std::vector<std::int32_t> parents, bool list) {
  DumpEntry e;
  e.No = no;
  e.Id = no + 1000;
  e.Lvl = 2;
  e.preId = parents.empty() ? 1000000000 : parents[0];
  e.divFlg = 1;
  e.mark = 2;
  e.clType = 3;
  e.clGrp = 5;
  e.grpId = 6;
  e.basGrpNo = 7;
  e.argGrpNo = 8;
  e.numpath = 0;
  e.hasList = list;
  e.parents = std::move(parents);
  return e;
}

// In-memory lists built from a description (test storage, not the
// memory manager's).
struct Lists {
  std::vector<NSkvnfCLInf> ents;
  std::deque<std::vector<std::int32_t>> pars;
  std::deque<NSplbfEltPPts> elts;
  std::deque<std::vector<NSplbfPlyLPnt>> pts;
  NSkvnfCLInfHed inf{};
  NSplbfPthPts pth{};

  Lists(const DumpCLInfo& di, const DumpPath& dp) {
    ents.resize(static_cast<std::size_t>(std::max<int>(di.capacity, 1)));
    for (std::size_t i = 0; i < di.ents.size(); ++i) {
      const DumpEntry& d = di.ents[i];
      NSkvnfCLInf& e = ents[i];
      e = NSkvnfCLInf{};
      e.No = d.No;
      e.Id = d.Id;
      e.Lvl = d.Lvl;
      e.preId = d.preId;
      e.divFlg = d.divFlg;
      e.mark = d.mark;
      e.clType = d.clType;
      e.clGrp = d.clGrp;
      e.grpId = d.grpId;
      e.basGrpNo = d.basGrpNo;
      e.argGrpNo = d.argGrpNo;
      e.numpath = d.numpath;
      if (d.hasList) {
        auto& l = pars.emplace_back();
        l.push_back(static_cast<std::int32_t>(d.parents.size()));
        l.insert(l.end(), d.parents.begin(), d.parents.end());
        e.parentP = l.data();
      }
    }
    inf.word = di.word;
    inf.numCL = static_cast<std::int32_t>(di.ents.size());
    inf.maxCL = di.capacity;
    inf.clInfA = ents.data();
    for (int a = 0; a < 3; ++a) {
      pth.boxAA[a][0] = dp.box[2 * a];
      pth.boxAA[a][1] = dp.box[2 * a + 1];
      pth.stPntA[a] = dp.spnt[a];
      pth.edPntA[a] = dp.epnt[a];
    }
    pth.numEltPPts = dp.count >= 0 ? dp.count : static_cast<std::int32_t>(dp.elts.size());
    NSplbfEltPPts* last = nullptr;
    for (const DumpElement& d : dp.elts) {
      NSplbfEltPPts& e = elts.emplace_back();
      std::memset(&e, 0, sizeof e);
      e.iofAdr = {d.addr[0], d.addr[1], d.addr[2], d.addr[3]};
      e.setNo = d.setNo;
      e.reladr = d.reladr;
      e.cntflg = d.cntflg;
      e.pthtyp = d.pthtyp;
      e.movtyp = d.movtyp;
      e.opnflg = d.opnflg;
      e.islflg = d.islflg;
      e.pntdir = d.pntdir;
      e.pathtype2 = d.pathtype2;
      e.prsconnect = d.prsconnect;
      for (int a = 0; a < 3; ++a) {
        e.boxAA[a][0] = d.box[2 * a];
        e.boxAA[a][1] = d.box[2 * a + 1];
        e.stVctA[a] = d.wsvec[a];
        e.edVctA[a] = d.wevec[a];
        e.stPntA[a] = d.spnt[a];
        e.edPntA[a] = d.epnt[a];
      }
      e.wrkD1 = d.wrkD1;
      e.typnum = d.typnum;
      auto& p = pts.emplace_back();
      for (const SpillPoint& s : d.pts) {
        NSplbfPlyLPnt q;
        std::memset(&q, 0, sizeof q);
        q.figId = s.figId;
        std::memcpy(&q.shapetyp, s.flagA, 22);
        q.auxflg = s.auxflg;
        std::memcpy(q.xyA, s.xyA, sizeof q.xyA);
        std::memcpy(q.cpntA, s.cpntA, sizeof q.cpntA);
        std::memcpy(q.tpntA, s.tpntA, sizeof q.tpntA);
        p.push_back(q);
      }
      e.numPnt = static_cast<std::int32_t>(p.size());
      e.pntsSP = p.empty() ? nullptr : p.data();
      // A stale pointer in the next slot of the last element is never
      // followed beyond the count.
      if (last == nullptr) {
        pth.eltPPtsSP = &e;
      } else {
        last->nextSP = &e;
      }
      last = &e;
    }
  }
};

void FreeRead(NSplbfPthPts* pth, NSkvnfCLInfHed* inf) {
  if (pth != nullptr) {
    for (NSplbfEltPPts* e = pth->eltPPtsSP; e != nullptr;) {
      NSplbfEltPPts* n = e->nextSP;
      if (e->pntsSP != nullptr) BmFreeArea(e->pntsSP);
      BmFreeArea(e);
      e = n;
    }
    BmFreeArea(pth);
  }
  if (inf != nullptr) {
    for (int i = 0; i < inf->numCL; ++i) {
      if (inf->clInfA[i].parentP != nullptr) BmFreeArea(inf->clInfA[i].parentP);
    }
    if (inf->clInfA != nullptr) BmFreeArea(inf->clInfA);
    BmFreeArea(inf);
  }
}

struct DumpCase {
  const char* name;
  DumpCLInfo inf;
  DumpPath pth;
};

std::vector<DumpCase> Cases() {
  std::vector<DumpCase> c;
  {
    DumpCase k{"Empty", {}, {}};
    k.inf.capacity = 100;
    for (int a = 0; a < 3; ++a) {
      k.pth.box[2 * a] = 1.0e9;
      k.pth.box[2 * a + 1] = -1.0e9;
      k.pth.spnt[a] = k.pth.epnt[a] = -1.0e9;
    }
    c.push_back(k);
  }
  {
    DumpCase k{"OneEntryOnePoint", {}, {}};
    k.inf.capacity = 100;
    k.inf.ents.push_back(Ent(1, {}, false));
    k.pth.elts.push_back(Elt(1, 1));
    c.push_back(k);
  }
  {
    DumpCase k{"ParentListsAndManyPoints", {}, {}};
    k.inf.word = 1;
    k.inf.capacity = 200;
    k.inf.ents.push_back(Ent(1, {}, false));
    k.inf.ents.push_back(Ent(2, {1, 4, 9}, true));
    k.inf.ents.push_back(Ent(3, {7}, true));
    k.inf.ents.push_back(Ent(4, {}, false));
    k.pth.elts.push_back(Elt(1, 0));
    k.pth.elts.push_back(Elt(2, 1));
    k.pth.elts.push_back(Elt(3, 57));
    for (int a = 0; a < 6; ++a) k.pth.box[a] = a * 1.5 - 2;
    k.pth.spnt[2] = 3.25;
    k.pth.epnt[0] = -8.0;
    c.push_back(k);
  }
  {
    // An element path without points keeps the marks of its empty box
    // (+-1e9, as a new CL list starts), far beyond the coordinates a run
    // takes.
    DumpCase k{"ElementWithEmptyBox", {}, {}};
    k.inf.capacity = 1;
    k.inf.ents.push_back(Ent(1, {}, false));
    DumpElement e = Elt(1, 0);
    for (int a = 0; a < 3; ++a) {
      e.box[2 * a] = 1.0e9;
      e.box[2 * a + 1] = -1.0e9;
      e.spnt[a] = e.epnt[a] = -1.0e9;
    }
    k.pth.elts.push_back(e);
    for (int a = 0; a < 6; ++a) k.pth.box[a] = e.box[a];
    c.push_back(k);
  }
  {
    // More entries than element paths: the extra entries stay unlinked.
    DumpCase k{"MoreEntriesThanPaths", {}, {}};
    k.inf.capacity = 3;
    for (int i = 1; i <= 3; ++i) k.inf.ents.push_back(Ent(i, {}, false));
    k.pth.elts.push_back(Elt(1, 2));
    c.push_back(k);
  }
  return c;
}

class ClDump : public mchtest::MchTest, public ::testing::WithParamInterface<DumpCase> {
 protected:
  std::string File() const { return korvan_test::CurrentTestDir() + "/cl.dmp"; }
};

TEST_P(ClDump, WriterMatchesIndependentEncoding) {
  const DumpCase& k = GetParam();
  Lists l(k.inf, k.pth);
  ASSERT_EQ(NSkvnWrAllCL(&l.pth, &l.inf, File().c_str()), 0);
  EXPECT_EQ(korvan_test::ReadFile(File()), korvan_test::ClDumpBytes(k.inf, k.pth));
}

TEST_P(ClDump, IndependentFileReadsBack) {
  const DumpCase& k = GetParam();
  korvan_test::WriteFile(File(), korvan_test::ClDumpBytes(k.inf, k.pth));
  NSplbfPthPts* pth = nullptr;
  NSkvnfCLInfHed* inf = nullptr;
  ASSERT_EQ(NSkvnRdAllCL(File().c_str(), &pth, &inf), 0);
  ASSERT_NE(pth, nullptr);
  ASSERT_NE(inf, nullptr);
  EXPECT_EQ(inf->word, k.inf.word);
  EXPECT_EQ(inf->maxCL, k.inf.capacity);
  ASSERT_EQ(inf->numCL, static_cast<int>(k.inf.ents.size()));
  // The whole stored capacity is usable.
  if (inf->maxCL > inf->numCL) inf->clInfA[inf->maxCL - 1].No = -7;
  Lists want(k.inf, k.pth);
  for (int i = 0; i < inf->numCL; ++i) {
    const NSkvnfCLInf& g = inf->clInfA[i];
    const NSkvnfCLInf& w = want.ents[static_cast<std::size_t>(i)];
    EXPECT_EQ(g.No, w.No);
    EXPECT_EQ(g.Id, w.Id);
    EXPECT_EQ(g.Lvl, w.Lvl);
    EXPECT_EQ(g.preId, w.preId);
    EXPECT_EQ(g.divFlg, w.divFlg);
    EXPECT_EQ(g.mark, w.mark);
    EXPECT_EQ(g.clType, w.clType);
    EXPECT_EQ(g.clGrp, w.clGrp);
    EXPECT_EQ(g.grpId, w.grpId);
    EXPECT_EQ(g.basGrpNo, w.basGrpNo);
    EXPECT_EQ(g.argGrpNo, w.argGrpNo);
    EXPECT_EQ(g.pathPrmAP, nullptr);
    const DumpEntry& d = k.inf.ents[static_cast<std::size_t>(i)];
    if (!d.hasList || d.parents.empty()) {
      EXPECT_EQ(g.parentP, nullptr) << i;
    } else {
      ASSERT_NE(g.parentP, nullptr) << i;
      std::vector<std::int32_t> got(g.parentP, g.parentP + g.parentP[0] + 1);
      std::vector<std::int32_t> exp{static_cast<std::int32_t>(d.parents.size())};
      exp.insert(exp.end(), d.parents.begin(), d.parents.end());
      EXPECT_EQ(got, exp);
    }
  }
  ASSERT_EQ(pth->numEltPPts, static_cast<int>(k.pth.elts.size()));
  EXPECT_EQ(0, std::memcmp(pth, &want.pth, offsetof(NSplbfPthPts, numEltPPts)));
  const NSplbfEltPPts* e = pth->eltPPtsSP;
  for (std::size_t i = 0; i < want.elts.size(); ++i, e = e->nextSP) {
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(inf->clInfA[i].clPtrSP, e) << "entry " << i << " links element " << i;
    const NSplbfEltPPts& w = want.elts[i];
    EXPECT_EQ(0, std::memcmp(&e->iofAdr, &w.iofAdr, sizeof w.iofAdr));
    ASSERT_EQ(e->numPnt, w.numPnt);
    EXPECT_EQ(0, std::memcmp(&e->setNo, &w.setNo,
                             offsetof(NSplbfEltPPts, nextSP) - offsetof(NSplbfEltPPts, setNo)));
    EXPECT_EQ(e->typnum, w.typnum);
    if (w.numPnt == 0) {
      EXPECT_EQ(e->pntsSP, nullptr);
    } else {
      EXPECT_EQ(0, std::memcmp(e->pntsSP, w.pntsSP,
                               sizeof(NSplbfPlyLPnt) * static_cast<std::size_t>(w.numPnt)));
    }
  }
  EXPECT_EQ(e, nullptr);
  for (int i = static_cast<int>(k.pth.elts.size()); i < inf->numCL; ++i) {
    EXPECT_EQ(inf->clInfA[i].clPtrSP, nullptr);
  }
  FreeRead(pth, inf);
}

INSTANTIATE_TEST_SUITE_P(Lists, ClDump, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.name); });

class ClDumpFile : public mchtest::MchTest {
 protected:
  std::string File() const { return korvan_test::CurrentTestDir() + "/cl.dmp"; }
};

TEST_F(ClDumpFile, EmptyListsGiveHeadersOnly) {
  DumpCLInfo di;
  di.capacity = 100;
  DumpPath dp;
  Lists l(di, dp);
  ASSERT_EQ(NSkvnWrAllCL(&l.pth, &l.inf, File().c_str()), 0);
  EXPECT_EQ(korvan_test::ReadFile(File()).size(), 16u + 112u);
}

TEST_F(ClDumpFile, ZeroCountParentListWritesNoList) {
  DumpCLInfo di;
  di.capacity = 1;
  di.ents.push_back(Ent(1, {}, true));  // a list holding only its count 0
  DumpPath dp;
  dp.elts.push_back(Elt(1, 1));
  Lists l(di, dp);
  ASSERT_EQ(NSkvnWrAllCL(&l.pth, &l.inf, File().c_str()), 0);
  di.ents[0].hasList = false;
  EXPECT_EQ(korvan_test::ReadFile(File()), korvan_test::ClDumpBytes(di, dp));
}

TEST_F(ClDumpFile, WriterFailures) {
  DumpCLInfo di;
  di.capacity = 2;
  di.ents.push_back(Ent(1, {}, false));
  di.ents.push_back(Ent(2, {}, false));
  DumpPath dp;
  dp.elts.push_back(Elt(1, 2));
  {
    // A count larger than the chain.
    DumpPath more = dp;
    more.count = 2;
    Lists l(di, more);
    EXPECT_EQ(NSkvnWrAllCL(&l.pth, &l.inf, File().c_str()), -4);
  }
  {
    // Points that rest in the polyline store are not in memory to write.
    Lists l(di, dp);
    l.elts[0].pntsSP = nullptr;
    EXPECT_EQ(NSkvnWrAllCL(&l.pth, &l.inf, File().c_str()), -4);
  }
  {
    Lists l(di, dp);
    EXPECT_EQ(NSkvnWrAllCL(nullptr, &l.inf, File().c_str()), -1);
    EXPECT_EQ(NSkvnWrAllCL(&l.pth, nullptr, File().c_str()), -1);
    const std::string dir = korvan_test::CurrentTestDir() + "/no/such/dir/cl.dmp";
    EXPECT_EQ(NSkvnWrAllCL(&l.pth, &l.inf, dir.c_str()), -2);
  }
}

// Files whose counts cannot hold, or whose values no run can take (not
// finite, or so far out that the doubles there are too coarse for the
// tolerance): refused with the reader's status and a line naming the
// record, nothing kept (the fixture checks that every area returns).
struct BadCase {
  const char* name;
  int status;
  int stepStatus;  // the status of the step that refuses it
  void (*patch)(std::string*);
  const char* line;  // what the refusal line says of the record
};

// The file of the bad cases: two plain entries (capacity 2), two element
// paths of 2 and 3 points.
constexpr std::size_t kEnt0 = 16;                 // first entry
constexpr std::size_t kPth2 = 16 + 2 * 60;        // path header
constexpr std::size_t kElt0 = kPth2 + 112;        // first element path
constexpr std::size_t kElt1 = kElt0 + 376 + 2 * 96;  // second element path
constexpr std::size_t kEnd = kElt1 + 376 + 3 * 96;
// Point j (from 0) of element path 0 or 1.
constexpr std::size_t PntAt(int elt, int j) { return (elt == 0 ? kElt0 : kElt1) + 376 + 96 * j; }
void Put(std::string* b, std::size_t at, std::int32_t v) { korvan_test::PutLeI32(b, at, v); }
void PutF(std::string* b, std::size_t at, double v) { korvan_test::PutLeF64(b, at, v); }
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

const BadCase kBad[] = {
    {"MoreEntriesThanCapacity", -3, -4, [](std::string* b) { Put(b, 8, 1); },
     "the CL info header (byte 0) has room for 1 entries, against its 2 in use"},
    {"NegativeEntryCount", -3, -5, [](std::string* b) { Put(b, 4, -1); },
     "the CL info header (byte 0) counts -1 entries"},
    {"EntryCountBeyondFile", -3, -5,
     [](std::string* b) { Put(b, 4, 0x7fffffff); Put(b, 8, 0x7fffffff); },
     "the CL info header (byte 0) counts 2147483647 entries of at least 60 bytes, 1464 bytes "
     "follow it"},
    {"NegativeCapacity", -3, -4, [](std::string* b) { Put(b, 8, -5); },
     "the CL info header (byte 0) has room for -5 entries, against its 2 in use"},
    {"HugeCapacity", -3, -4, [](std::string* b) { Put(b, 8, 0x7fffffff); },
     "the CL info header (byte 0) has room for 2147483647 entries, against its 2 in use"},
    {"ParentCountBeyondFile", -3, -9, [](std::string* b) { Put(b, kEnt0 + 56, 0x40000000); },
     "CL info entry 1 of 2 (byte 16) counts 1073741824 parents, against the 2 CL of the list"},
    {"NegativeParentCount", -3, -9, [](std::string* b) { Put(b, kEnt0 + 56, -3); },
     "CL info entry 1 of 2 (byte 16) counts -3 parents"},
    {"ParentListBeyondFile", -3, -8,
     [](std::string* b) {
       Put(b, kEnt0 + 60 + 56, 2);
       b->resize(kPth2 + 8);
     },
     "the parent list of CL info entry 2 of 2 (byte 136) needs 12 bytes, 8 are left with the "
     "entries after it"},
    // The list repeats its count, here read from the path header's zeros.
    {"ParentListCountDisagrees", -3, -9, [](std::string* b) { Put(b, kEnt0 + 60 + 56, 2); },
     "the parent list of CL info entry 2 of 2 (byte 136) counts 0 parents, its entry 2"},
    {"MorePathsThanEntries", -4, -5, [](std::string* b) { Put(b, kPth2 + 96, 3); },
     "the path header (byte 136) counts 3 element paths, against the 2 CL info entries"},
    {"NegativePathCount", -4, -3, [](std::string* b) { Put(b, kPth2 + 96, -1); },
     "the path header (byte 136) counts -1 element paths"},
    {"PointsBeyondFile", -4, -8, [](std::string* b) { Put(b, kElt0 + 16, 1000000); },
     "element path 1 of 2 (byte 248) counts 1000000 points of 96 bytes"},
    {"PointsIntoNextPath", -4, -8, [](std::string* b) { Put(b, kElt0 + 16, 6); },
     "element path 1 of 2 (byte 248) counts 6 points of 96 bytes, 856 bytes are left with the "
     "element paths after it"},
    {"NegativePointCount", -4, -8, [](std::string* b) { Put(b, kElt0 + 16, -2); },
     "element path 1 of 2 (byte 248) counts -2 points"},
    {"SecondPathCut", -4, -8, [](std::string* b) { b->resize(b->size() - 100); },
     "element path 2 of 2 (byte 816) counts 3 points of 96 bytes, 188 bytes are left"},
    {"HeaderCut", -3, -3, [](std::string* b) { b->resize(10); },
     "the CL info header (byte 0) needs 16 bytes, the file holds 10"},
    {"PathHeaderCut", -4, -3, [](std::string* b) { b->resize(kPth2 + 50); },
     "the path header (byte 136) needs 112 bytes, 50 are left"},
    // Counts that leave bytes over.
    {"BytesAfterTheLastPath", -4, -10, [](std::string* b) { b->append(7, '\0'); },
     "7 bytes from byte 1480 on follow the last of its 2 element paths"},
    {"LastPathOnePointShort", -4, -10, [](std::string* b) { Put(b, kElt1 + 16, 2); },
     "96 bytes from byte 1384 on follow the last of its 2 element paths"},
    // Values no run can take.
    {"NaNToolCentre", -4, -9, [](std::string* b) { PutF(b, PntAt(1, 1) + 56, kNaN); },
     "point 2 of 3 of element path 2 of 2 (byte 1288): its tool centre y is nan, not a finite "
     "number"},
    {"InfiniteTouchPoint", -4, -9, [](std::string* b) { PutF(b, PntAt(0, 0) + 88, kInf); },
     "point 1 of 2 of element path 1 of 2 (byte 624): its touch point z is inf, not a finite "
     "number"},
    {"TwoDPointBeyondReach", -4, -9, [](std::string* b) { PutF(b, PntAt(0, 1) + 32, 1.0e12); },
     "point 2 of 2 of element path 1 of 2 (byte 720): its 2D point x is 1e+12, where doubles are "
     "0.000222045 apart: too coarse for the tolerance 0.01"},
    {"ElementBoxNaN", -4, -9, [](std::string* b) { PutF(b, kElt1 + 160, kNaN); },
     "element path 2 of 2 (byte 816): its box z max is nan"},
    {"ElementEndBeyondReach", -4, -9, [](std::string* b) { PutF(b, kElt0 + 240, -1.0e8); },
     "element path 1 of 2 (byte 248): its end point x is -1e+08, where doubles are"},
    {"ElementDirectionInfinite", -4, -9, [](std::string* b) { PutF(b, kElt0 + 176, -kInf); },
     "element path 1 of 2 (byte 248): its start direction y is -inf"},
    {"ElementOffsetNaN", -4, -9, [](std::string* b) { PutF(b, kElt0 + 112, kNaN); },
     "element path 1 of 2 (byte 248): its compensation offset is nan"},
    {"PathHeaderStartNaN", -4, -9, [](std::string* b) { PutF(b, kPth2 + 48, kNaN); },
     "the path header (byte 136): its start point x is nan"},
};

void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }

class ClDumpBad : public ClDumpFile, public ::testing::WithParamInterface<BadCase> {};

TEST_P(ClDumpBad, Refused) {
  const BadCase& bad = GetParam();
  DumpCLInfo di;
  di.capacity = 2;
  di.ents.push_back(Ent(1, {}, false));
  di.ents.push_back(Ent(2, {}, false));
  DumpPath dp;
  dp.elts.push_back(Elt(1, 2));
  dp.elts.push_back(Elt(2, 3));
  std::string img = korvan_test::ClDumpBytes(di, dp);
  ASSERT_EQ(img.size(), kEnd);
  bad.patch(&img);
  korvan_test::WriteFile(File(), img);
  NSplbfPthPts stale{};
  NSkvnfCLInfHed staleInf{};
  NSplbfPthPts* pth = &stale;
  NSkvnfCLInfHed* inf = &staleInf;
  testing::internal::CaptureStdout();
  const int st = NSkvnRdAllCL(File().c_str(), &pth, &inf);
  std::fflush(stdout);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(st, bad.status);
  EXPECT_EQ(pth, nullptr);
  EXPECT_EQ(inf, nullptr);
  // The line naming the record, then the step's status line.
  const std::string step = bad.status == -3 ? "kvnGetCLHed" : "kvnGetCL";
  const std::string named = "[NSkvnRdAllCL ERROR] in " + step + "(): the CL dump \"" + File() +
                            "\": " + bad.line;
  const std::string status = "\n[NSkvnRdAllCL ERROR] in " + step + "(): " +
                             std::to_string(bad.stepStatus) + " [ CL No. ";
  const std::size_t at = out.find(named);
  EXPECT_NE(at, std::string::npos) << out;
  EXPECT_NE(out.find(status, at), std::string::npos) << out;
}

INSTANTIATE_TEST_SUITE_P(Files, ClDumpBad, ::testing::ValuesIn(kBad),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ClDumpFile, MissingFileIsRefused) {
  NSplbfPthPts* pth = nullptr;
  NSkvnfCLInfHed* inf = nullptr;
  EXPECT_EQ(NSkvnRdAllCL((korvan_test::CurrentTestDir() + "/none").c_str(), &pth, &inf), -2);
}

TEST_F(ClDumpFile, WrittenListsReadBackWithCapacity) {
  DumpCLInfo di;
  di.capacity = 300;
  for (int i = 1; i <= 250; ++i) di.ents.push_back(Ent(i, i % 3 == 0 ? std::vector<std::int32_t>{i - 1, i - 2} : std::vector<std::int32_t>{}, i % 3 == 0));
  DumpPath dp;
  for (int i = 1; i <= 250; ++i) dp.elts.push_back(Elt(i, i % 4));
  Lists l(di, dp);
  ASSERT_EQ(NSkvnWrAllCL(&l.pth, &l.inf, File().c_str()), 0);
  NSplbfPthPts* pth = nullptr;
  NSkvnfCLInfHed* inf = nullptr;
  ASSERT_EQ(NSkvnRdAllCL(File().c_str(), &pth, &inf), 0);
  EXPECT_EQ(inf->maxCL, 300);
  EXPECT_EQ(inf->numCL, 250);
  ASSERT_NE(inf->clInfA[248].parentP, nullptr);
  EXPECT_EQ(inf->clInfA[248].parentP[2], 247);
  EXPECT_EQ(pth->numEltPPts, 250);
  // Writing what was read gives the same file again.
  const std::string first = korvan_test::ReadFile(File());
  ASSERT_EQ(NSkvnWrAllCL(pth, inf, File().c_str()), 0);
  EXPECT_EQ(korvan_test::ReadFile(File()), first);
  FreeRead(pth, inf);
}

}  // namespace
