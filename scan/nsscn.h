// Scan lines and scan paths.
#pragma once

#include <cstdint>

// Scan settings of the run.
struct NSscnfCtPnSet {
  double basX;
  double basY;
  double pitch;
  std::int32_t num0;  // cut planes of direction 0 (y = const)
  std::int32_t num1;  // cut planes of direction 1 (x = const)
};

// The scan lines of one direction.
struct NSscnfScnSet;

// One scan polyline.
struct NSscnfScnPlyL;

// One scan line: its scan polylines in order along the line.
struct NSscnfScnLin {
  std::uint8_t dirKnd;  // direction kind: 1 or 2 on an x scan line
  std::int32_t numPly;
  NSscnfScnPlyL* plySP;
};

// The scan lines of one direction, one record per scan index.
struct NSscnfScnSet {
  std::int32_t numLin;
  NSscnfScnLin* linSP;
};

// A transit point: where a line crosses a scan line. A point on an x scan
// line has stCutNoY == edCutNoY (its scan index), one on a y scan line
// stCutNoX == edCutNoX.
struct NSscnfTrsPnt {
  std::int32_t entid;      // origin mark
  std::uint8_t pntTyp;     // 3 from an offset outline, 0 inserted
  std::uint8_t shoriflg;
  std::uint8_t flgA[3];    // the three flag bytes after shoriflg
  std::int32_t gidNo;      // guide-line number
  std::int32_t linNo;      // line number
  double para;             // parameter along the scan line
  std::int32_t stCutNoX, edCutNoX, stCutNoY, edCutNoY;
  double pntA[3];          // position
  double pnt2A[3];         // second position
};

// A list of transit points.
struct NSscnfTrsPntHed {
  NSscnfTrsPnt* trsPntSP;
  std::int32_t trsArea;  // allocated count
  std::int32_t trsPos;   // count in use
  std::int32_t word;
};

// The run's scan settings, made by the scan model stage; null until then.
extern NSscnfCtPnSet* NSscnxCtPnSet;
