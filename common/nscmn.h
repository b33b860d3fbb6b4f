// Common solver services: the debug path files, the region information and
// the machining target shape.
#pragma once

#include <cstdint>

// One entry of the debug path table. Only the fields the SNAP section fills
// are here; the open file's handle, names, buffers and counts join them when
// the debug path files are built.
struct NScmnfDbgPth {
  std::int32_t key;  // trace id of the writer, or that id times 10 plus a digit
  std::uint8_t kind;
  std::uint8_t snpFlg;
  std::uint8_t snpLvl;
  char filNam[256];
};

// Boundary, vertex, surface and group of the machining target shape.
struct NScmnfTarBnd {
  double box[6];
  std::int32_t bndId;
  std::uint8_t negFlg;
  std::uint8_t outFlg;
  std::uint8_t itfFlg;
  std::uint8_t vldFlg;
};

struct NScmnfTarVtx {
  double x, y, z;
  std::int32_t vtxId;
  std::uint8_t negFlg;
  std::uint8_t outFlg;
  std::uint8_t itfFlg;
  std::uint8_t vldFlg;
};

// The surface's further fields join it when the target shape is built.
struct NScmnfTarSrf {
  double box[6];  // the sixth is the maximum z
  std::int32_t srfId;
  std::uint8_t negFlg;
  std::uint8_t itfFlg;
  std::uint8_t vldFlg;
};

struct NScmnfTarGrp {
  double box[6];  // the sixth is the maximum z
  std::int32_t srfNum;
  NScmnfTarSrf* srfSP;
  std::int32_t bndNum;
  NScmnfTarBnd* bndSP;
  std::int32_t vtxNum;
  NScmnfTarVtx* vtxSP;
  std::uint8_t grpFlg;
};

// The machining target shape (header allocated by the caller).
struct NScmnfTarShp {
  double box[6];
  std::int32_t grpNum;
  NScmnfTarGrp* grpSP;
};

int NScmnDbgPthIni();
int NScmnDbgPthTrm();
int NScmnSetRgnIf(int mdlNo, int opt);
int NScmnSetRgn(int mdlNo, int areFlg, double* box, NScmnfTarShp* tarShp);

// Polyline dumps: a point array as a block "$$%% PLY START" .. "$$%% PLY END"
// in the snap output, written only while the caller snaps (snap mode TRACE,
// caller traced). NScmnDbgPutPly takes the form from its caller and always
// returns 0; NScmnDbgPutPly2 writes only the blocks whose a and b the PLY
// line of the SNAP section selects, in the form given there (-1 a below 0,
// -2 b below 0, else 0).
struct NSplbfPlyLPnt;
int NScmnDbgPutPly(int n, const NSplbfPlyLPnt* pnts, int form);
int NScmnDbgPutPly2(int n, const NSplbfPlyLPnt* pnts, int a, int b);
