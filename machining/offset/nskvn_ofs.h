// Machining-area offsets: the 3D, 2D and MD offsets of a machining area into
// divided areas.
#pragma once

#include <cstdint>

// One divided area. The unnamed words stand where the area has fields that
// no stage built so far reads; they get their names with the offsets.
struct NSkvnfDivArea {
  std::int32_t areaId;
  std::int32_t basId;
  std::int32_t thrId;
  std::int32_t word0;
  std::int32_t efctFlg;  // 0: the area gets no CL
  std::int32_t word1;
  std::int32_t rootFlg;
  std::int32_t sideFlg;
  std::int32_t preareaId;
  std::int32_t divFlg;
  std::int32_t broNo;
  std::int32_t cutNo;
  std::int32_t word2;
  std::int32_t basLopNum;  // base guide loops
  std::int32_t astLopNum;  // assist guide loops
  std::uint8_t areTyp;
  std::int32_t word3;
  void* ucrSP;     // uncut regions
  void* ofsPthSP;  // offset line paths
  void* ofsDatSP;  // offset area data
  void* clPthSP;   // CL paths
  void* clInfSP;   // CL info list
};

// The list of divided areas.
struct NSkvnfDivAreaHd {
  std::int32_t areNum;
  NSkvnfDivArea* areSP;
  std::int32_t wordA[3];
};

// The boundary lines of the machining area.
struct NSkvnfBndLine;

struct NSkvnfArea;      // machining area record (driver)
struct NSkvnfMidGudHd;  // mid-guide headers (driver)

int NSkvnOffAre(NSkvnfArea* area, void* arg2, void* arg3, NSkvnfDivAreaHd** listP);
int NSkvnOffAre2D(NSkvnfArea* area, void** ucrP, void** ofsPthP, void** ofsDatP);
int NSkvnOffAreMD(NSkvnfArea* area, NSkvnfMidGudHd* midHd, NSkvnfDivAreaHd** listP);
