// Placeholders for functions of this directory that are not built yet.
// Each prints one line and returns its failure value.
#include "base/bdg.h"
#include "scan/nsscn.h"

// Region polylines of the planes of a block.
int NSscnCreRgPl(int, const int*, int, NSscnfCtPln*, NSscnfTGrpInf*, NSscnfRgPlTbl*) {
  return BdgNotBuilt("NSscnCreRgPl", -1);
}
int NSscnCreRgPm(int, const int*, int, NSscnfCtPln*, NSscnfTGrpInf*, NSscnfRgPlTbl*) {
  return BdgNotBuilt("NSscnCreRgPm", -1);
}
int NSscnMrgRgPl(const int*, NSscnfRgPlTbl*) { return BdgNotBuilt("NSscnMrgRgPl", -1); }
int NSscnOutScPth(const int*, NSscnfRgPlTbl*) { return BdgNotBuilt("NSscnOutScPth", -91); }

// In/out of a point against a polygon.
int NSscnJdgInOut(const double*, int, int, const double (*)[3], double, int* inoutP, double*) {
  if (inoutP != nullptr) *inoutP = -1;
  return BdgNotBuilt("NSscnJdgInOut", -1);
}
