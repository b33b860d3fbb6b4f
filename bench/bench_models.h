// Models the benchmarks park their meshes on: a read model of count planes
// written through the entity store itself.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>

#include "entity/nsapi.h"
#include "entity/nsatr.h"

// Writes count unit planes into file and opens it for reading; *first is
// the id of the first plane. 0, or -1 when the store refuses a step.
inline int BenchPlaneModel(const std::string& file, std::int32_t count, std::int32_t* first) {
  NSatrPln p{};
  p.type = NSATR_PLN;
  const double box[6] = {0, 1, 0, 1, 0, 0};
  std::memcpy(p.MINMAX, box, sizeof box);
  p.nrm[2] = p.srfnrm[2] = 1;
  NSentRec rec{};
  rec.type = NSATR_PLN;
  rec.atrP = &p;
  std::int32_t id = 0, fd = 0;
  if (NSapiPutOpn(nullptr, file.c_str()) != 0) return -1;
  for (std::int32_t k = 0; k < count; ++k) {
    if (NSapiPutNce(nullptr, &rec, &id) != 0) return -1;
  }
  if (NSapiPutCls(0, nullptr) != 0 || NSapiGetOpn(nullptr, file.c_str(), nullptr, &fd) != 0) {
    return -1;
  }
  *first = NSapiMkId(fd, 1);
  return 0;
}
