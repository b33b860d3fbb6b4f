// Independent writer of the CL stage's debug data file: every record encoded
// byte by byte from the format tables (little-endian int32 and doubles,
// 4-byte pointer slots holding 0).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/spill_writer.h"

namespace korvan_test {

// One CL point info (112 bytes): the fields a test sets.
struct DbgPtInf {
  std::int32_t no = 0, type = 0, clip = 0, koshi = 0, trcIdx = 0;
  std::uint8_t trcFlg = 0, useFlg = 0;
  std::int32_t scnBlk = 0, clipCLNo = 0;
  double par = 0, pnt[3] = {}, dbl[3] = {}, clippar = 0;
  std::int32_t lin = 0;
};
// One range (520 bytes).
struct DbgRange {
  std::int32_t type = 0, clip = 0, div = 0, numCut = 0, w16 = 0, w20 = 0;
  double box[6] = {};
  DbgPtInf ends[4];  // start and end before clipping, start and end after
};
// One point line of a line block; an absent array is an empty optional.
struct DbgPntLine {
  std::int32_t numPnt = 0;
  bool hasFlg = false, hasIDat = false, hasDDat = false, hasPnts = false;
  std::vector<std::int32_t> flg, iDat;
  std::vector<double> dDat;
  std::vector<double> pnts;  // 3 per point
};
// One scan path data record (96 bytes) with its ranges and point lines.
struct DbgScan {
  std::int32_t pthNo = 0;
  std::uint8_t dir = 0, mlt = 0;
  double pos = 0;
  std::int32_t numRng = -1;     // stored count; -1 the number of ranges
  std::int32_t numLinDat = -1;  // stored count; -1 the number of point lines
  std::int32_t w24 = 0;
  double box[6] = {};
  std::vector<DbgRange> rngs;
  std::vector<DbgPntLine> lines;
};
struct DbgRegion {
  std::int32_t id = 0, level = 0;
  std::int32_t xNo[2] = {}, yNo[2] = {};
  std::int32_t w48 = 0;
  std::vector<DbgScan> x, y;
};
// One CL: an element path (376 bytes) and its points.
struct DbgCL {
  std::int32_t setNo = 0, reladr = 0, typnum = 0;
  std::uint8_t opnflg = 0;
  double box[6] = {};  // byte 120: minimum and maximum of x, then y, then z
  double stPnt[3] = {}, edPnt[3] = {};
  std::vector<SpillPoint> pts;
};
struct DbgFile {
  double scnPth = 0, base[2] = {};
  DbgRegion ucr;
  std::int32_t numCL = -1;  // stored count; -1 the number of CL
  std::vector<DbgCL> cls;
  bool hasOff = false;  // section 4
  std::int32_t offType = 0;
  std::vector<DbgScan> offLines;
  bool hasBnd = false;  // section 5
  std::vector<DbgScan> bndLines;
};

std::string DbgDataBytes(const DbgFile& f);

}  // namespace korvan_test
