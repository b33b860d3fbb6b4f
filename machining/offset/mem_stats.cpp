// Memory statistics of the machining module (MEMCHK): the scan polylines
// per direction, the box of the CL area and the trace lines, counted as
// they are made and printed at the end of their stages.
#include <cstdint>
#include <cstdio>

#include "machining/offset/nskvn_ofs.h"
#include "machining/offset/nskvn_ofs_internal.h"
#include "run/nskvn_run.h"

namespace {

// Sizes the reports state: a scan point and a CL point of the stored
// layout.
constexpr int kScanPointSize = 96;
constexpr int kCLPointSize = 224;

// Bytes of pts points, and their average over lines, in 64 bits: a run of
// more than about 22 million scan points (10 million CL points) holds more
// bytes than an int counts, and a wrapped product would print a negative
// or too small a size.
long long Bytes(std::int64_t pts, int size) { return static_cast<long long>(pts * size); }
long long PerLine(std::int64_t pts, int size, int lines) { return Bytes(pts, size) / lines; }

const char* const kDashes = "memory: -------------------------------------------------------\n";

}  // namespace


void NSkvnIniMemStat() {
  NSkvnxDbg.memStat = NSkvnfMemStat{};
  for (int k = 0; k < 3; ++k) {
    NSkvnxDbg.memStat.clMinA[k] = 1.0e9;
    NSkvnxDbg.memStat.clMaxA[k] = -1.0e9;
  }
}

int NSkvnMemScnNum(int dir, int n) {
  if (dir == 0) NSkvnxDbg.memStat.scnLinA[0] = n;
  if (dir == 1) NSkvnxDbg.memStat.scnLinA[1] = n;
  return 0;
}

int NSkvnMemScnPnt(int dir, int n) {
  if (dir == 0) NSkvnxDbg.memStat.scnPntA[0] += n;
  if (dir == 1) NSkvnxDbg.memStat.scnPntA[1] += n;
  return 0;
}

int NSkvnMemCLBox(const NSkvnfUnCutRegion* ucr) {
  if (ucr == nullptr) return 0;
  auto widen = [](const double* p) {
    for (int k = 0; k < 3; ++k) {
      if (p[k] <= NSkvnxDbg.memStat.clMinA[k]) NSkvnxDbg.memStat.clMinA[k] = p[k];
      if (p[k] >= NSkvnxDbg.memStat.clMaxA[k]) NSkvnxDbg.memStat.clMaxA[k] = p[k];
    }
  };
  for (int d = 0; d < 2; ++d) {
    const int num = d == 0 ? ucr->numScnX : ucr->numScnY;
    const NSkvnfUnCutRng* scn = d == 0 ? ucr->xScnSP : ucr->yScnSP;
    for (int i = 0; scn != nullptr && i < num; ++i) {
      for (int r = 0; scn[i].rngSP != nullptr && r < scn[i].numRng; ++r) {
        widen(scn[i].rngSP[r].rngStS.pntS);
        widen(scn[i].rngSP[r].rngEdS.pntS);
      }
    }
  }
  return 0;
}

int NSkvnMemTrsLn(const NSkvnfCLData* dat) {
  if (dat == nullptr) return -1;
  ++NSkvnxDbg.memStat.trsLin;
  NSkvnxDbg.memStat.trsPnt += dat->numclp;
  return 0;
}

int NSkvnPrtMemScn() {
  NSkvnfMemStat& m = NSkvnxDbg.memStat;
  m.totLin = m.scnLinA[0] + m.scnLinA[1];
  m.totPnt = m.scnPntA[0] + m.scnPntA[1];
  std::printf("\n");
  std::printf("memory: xy-Scan Infomation\n");
  static const char* const kHead[2] = {
      "memory:   x-Scan= %d hon, %d ten (Used memory = %lld byte)\n",
      "memory:   y-Scan= %d hon, %d ten (Used memory = %lld byte)\n"};
  static const char* const kAvg[2] = {"memory:     Av. %d (ten/1-hon), %lld (byte/1-hon)\n",
                                      "memory:     Av %d (ten/1-hon), %lld (byte/1-hon)\n"};
  for (int d = 0; d < 2; ++d) {
    const int l = m.scnLinA[d], p = m.scnPntA[d];
    std::printf(kHead[d], l, p, Bytes(p, kScanPointSize));
    if (l > 0) std::printf(kAvg[d], p / l, PerLine(p, kScanPointSize, l));
  }
  std::printf("memory:   (Total)  %d hon, %d ten (Used memory = %lld byte)\n", m.totLin, m.totPnt,
              Bytes(m.totPnt, kScanPointSize));
  if (m.totLin > 0) {
    std::printf("%s", kDashes);
    std::printf("memory: Scan-AVARAGE:  %d (ten/1-hon), %lld (byte/1-hon)\n", m.totPnt / m.totLin,
                PerLine(m.totPnt, kScanPointSize, m.totLin));
    std::printf("memory: NSplbfPlyLPnt size = %d byte\n", kScanPointSize);
  }
  return 0;
}

int NSkvnPrtMemCLA() {
  const NSkvnfMemStat& m = NSkvnxDbg.memStat;
  std::printf("\n");
  std::printf("memory: CL-Area Infomation\n");
  std::printf("memory:   Min = %lf, %lf, %lf\n", m.clMinA[0], m.clMinA[1], m.clMinA[2]);
  std::printf("memory:   Max = %lf, %lf, %lf\n", m.clMaxA[0], m.clMaxA[1], m.clMaxA[2]);
  std::printf("%s", kDashes);
  std::printf("memory: Scal:  %lf, %lf, %lf\n", m.clMaxA[0] - m.clMinA[0], m.clMaxA[1] - m.clMinA[1],
              m.clMaxA[2] - m.clMinA[2]);
  return 0;
}

int NSkvnPrtMemTrs() {
  const NSkvnfMemStat& m = NSkvnxDbg.memStat;
  std::printf("\n");
  std::printf("memory: Trace-Line Infomation\n");
  std::printf("memory:   Line= %d hon, %d Ten (Used memory = %lld byte)\n", m.trsLin, m.trsPnt,
              Bytes(m.trsPnt, kCLPointSize));
  if (m.trsLin > 0) {
    std::printf("%s", kDashes);
    std::printf("memory: Trace-AVARAGE:  %d (ten/1-hon), %lld (byte/1-hon)\n", m.trsPnt / m.trsLin,
                PerLine(m.trsPnt, kCLPointSize, m.trsLin));
    std::printf("memory: NSkvnfCLPoint size = %d byte\n", kCLPointSize);
  }
  return 0;
}
