// Entry functions of the fuzz targets: each takes one input, puts it
// through one reader of the system from start to end, and leaves nothing
// behind (memory manager, file layer, entity store and trace facility are
// started and ended around it). The libFuzzer targets call them, and so does
// the test suite when it replays the regression inputs, so both see the same
// code path. Files are written into the directory `dir`.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/bdg.h"
#include "base/bf.h"
#include "base/bm.h"
#include "driver/nskvn.h"
#include "entity/fig_internal.h"
#include "entity/nsapi.h"
#include "machining/offset/nskvn_ofs.h"
#include "machining/offsetedit/nskvn_oae.h"

namespace korvan_fuzz {

// Writes the bytes into dir/name; the path written.
inline std::string PutFile(const std::string& dir, const char* name, const std::uint8_t* data,
                           std::size_t size) {
  std::string path = dir + "/" + name;
  if (FILE* f = std::fopen(path.c_str(), "wb")) {
    if (size > 0) std::fwrite(data, 1, size, f);
    std::fclose(f);
  }
  return path;
}

inline void ResetDriverGlobals() {
  std::memset(&NSkvnxPrmSet, 0, sizeof(NSkvnxPrmSet));
  NSprmxSnpPly = nullptr;
  NScmnxDbgPth = nullptr;
  NSkvnIniGlb();
  NSkvnxAreDim = 0;
  NSkvnxLdmTyp = 0;
  NSkvnxLdmNrmFlg = 1;
  NSkvnxGudSlvFlg = 0;
}

// The parameter file: read, echoed and checked as a run reads it.
inline int PrmFile(const std::uint8_t* data, std::size_t size, const std::string& dir) {
  std::string path = PutFile(dir, "fuzz_param.txt", data, size);
  BmInit(4096);
  Bfini();
  ResetDriverGlobals();
  (void)NSkvnSetPrm(path.c_str(), &NSkvnxPrmSet);
  Bftrm();
  BmTerm();
  ResetDriverGlobals();
  std::remove(path.c_str());
  return 0;
}

// A figure file: opened and read whole by the figure module, then opened as
// a model of the entity store, every entity and topology record read
// (entities both ways round) and the model released.
inline int FigFile(const std::uint8_t* data, std::size_t size, const std::string& dir) {
  std::string path = PutFile(dir, "fuzz.fig", data, size);
  std::string page = dir + "/fuzz_page";
  setenv("FIGUREPAGE", page.c_str(), 1);
  BmInit(4096);
  Bfini();

  if (NSfigInit() == 0) {
    std::int32_t fileid = 0, atrsiz = 0, entnum = 0, lopsiz = 0, bndsiz = 0, vtxsiz = 0;
    if (NSfigGetOpn(nullptr, path.c_str(), &fileid, &atrsiz, &entnum, &lopsiz, &bndsiz,
                    &vtxsiz) == 0) {
      for (std::int32_t k = 1; k <= entnum; ++k) {
        std::int32_t esize = 0, eatr = 0, type = 0, got = 0;
        if (NSfigGetSiz(fileid, k, &esize, &eatr) != 0 || esize <= 0) continue;
        void* buf = std::malloc(static_cast<std::size_t>(esize));
        if (buf == nullptr) continue;
        (void)NSfigGetData(fileid, k, esize, &type, &got, buf);
        std::free(buf);
      }
      const std::int32_t tops[3][2] = {{2100, lopsiz}, {2200, bndsiz}, {2300, vtxsiz}};
      for (const auto& t : tops) {
        if (t[1] < 0) continue;
        void* buf = std::malloc(static_cast<std::size_t>(t[1]) + 1);
        std::int32_t got = 0;
        if (buf != nullptr) (void)NSfigGetTop(fileid, t[0], t[1], &got, buf);
        std::free(buf);
      }
      (void)NSfigGetCls(fileid);
    }
    (void)NSfigTerm();
  }

  if (NSapiInit() == 0) {
    std::int32_t fd = 0;
    if (NSapiGetOpn(nullptr, path.c_str(), nullptr, &fd) >= 0) {
      std::int32_t id = 0, type = 0;
      for (int n = 0; n < 100000 && NSapiInqSeq02(fd, &type, &id) == 0; ++n) {
        NSentRec* rec = nullptr;
        if (type >= 2100) {
          if (NSapiGetTop(id, &rec) == 0 && rec != nullptr) NSapiWkFree01(1, &rec);
        } else {
          for (std::int32_t direc : {1, 2}) {
            rec = nullptr;
            if (NSapiGetGeo(id, direc, &rec) == 0 && rec != nullptr) NSapiWkFree01(1, &rec);
          }
        }
      }
      (void)NSapiGetCls(fd);
    }
    (void)NSapiTerm();
  }
  Bftrm();
  BmTerm();
  unsetenv("FIGUREPAGE");
  std::remove(path.c_str());
  std::remove(page.c_str());
  return 0;
}

// The region, constraint and pin information files: the input is all three
// files of region model 1 and is read into the flags of the information
// record (the entity store is not started, so no CAD id names an entity).
inline int RgnInfFile(const std::uint8_t* data, std::size_t size, const std::string& dir) {
  std::string path = PutFile(dir, "fuzz_rgninf.txt", data, size);
  BmInit(4096);
  Bfini();
  ResetDriverGlobals();
  if (NSkvnSetIni(&NSkvnxPrmSet) == 0) {
    NScmnfRgnInf* rgn = NSkvnxPrmSet.calCndSP->rgnInfSP;
    for (char* name : {rgn->rgnInfFilA, rgn->cnsInfFilA, rgn->pinInfFilA})
      NSprmCopy(name, NSCMN_FNAMLEN, path.c_str());
    (void)NScmnSetRgnIf(1, 1);
  }
  Bftrm();
  BmTerm();
  ResetDriverGlobals();
  std::remove(path.c_str());
  return 0;
}

// A SCANDUMP file read back as the scan model of a run (with BOND_HOLD on,
// so the boundary lines are read too); everything read is released.
inline int ScanDumpFile(const std::uint8_t* data, std::size_t size, const std::string& dir) {
  std::string path = PutFile(dir, "fuzz_scandump.dmp", data, size);
  BmInit(4096);
  Bfini();
  ResetDriverGlobals();
  if (NSkvnSetIni(&NSkvnxPrmSet) == 0) {
    NSprmCopy(NSkvnxScnDmpFil, NSKVN_NAMLEN, path.c_str());
    NSkvnxBndHldFlg = 1;
    NSkvnfBndLine* bnd = nullptr;
    (void)NSkvnGetScn(&bnd);
    // The memory manager ends below with everything the reader made.
  }
  NSkvnxScnSetA[0] = NSkvnxScnSetA[1] = nullptr;
  Bftrm();
  BmTerm();
  ResetDriverGlobals();
  std::remove(path.c_str());
  return 0;
}

// An area dump file read back into an empty work shape, which is then
// released with every point read.
inline int AreaDumpFile(const std::uint8_t* data, std::size_t size, const std::string& dir) {
  std::string path = PutFile(dir, "fuzz_areadump.dmp", data, size);
  BmInit(4096);
  Bfini();
  NSkvnfShpAr shp{};
  if (NSkvnIniShpAr(&shp, 1) == 0) {
    (void)NSkvnRdAreDat(path.c_str(), &shp);
    int n = 0;
    for (const NSkvnfArePnt* p = shp.pntFstSP; p != nullptr && n <= shp.numpnt; p = p->nxtSP) ++n;
    if (n != shp.numpnt) std::abort();  // the list and the count disagree
    (void)NSkvnFreShpAr(&shp);
  }
  Bftrm();
  BmTerm();
  std::remove(path.c_str());
  return 0;
}

inline void SnapInner(int depth) {
  BDG_TRACE(70301, "FuzzInner");
  if (depth > 0) SnapInner(depth - 1);
}

inline void SnapOuter() {
  BDG_TRACE(70300, "FuzzOuter");
  SnapInner(2);
  SnapInner(0);
}

// A snap control file: read when tracing starts, then a few traced calls
// write into the snap output, and tracing ends.
inline int SnapCtl(const std::uint8_t* data, std::size_t size, const std::string& dir) {
  std::string ctl = PutFile(dir, "fuzz_snapctrl", data, size);
  std::string out = dir + "/fuzz_snapout";
  std::string err = dir + "/fuzz_errormsg";
  BmInit(4096);
  Bfini();
  if (BdgFrmIni(ctl.c_str(), out.c_str(), err.c_str(), 6) == 0) {
    SnapOuter();
    SnapOuter();
  }
  BdgFrmTrm();
  Bftrm();
  BmTerm();
  std::remove(ctl.c_str());
  std::remove(out.c_str());
  std::remove(err.c_str());
  return 0;
}

}  // namespace korvan_fuzz
