// Inside the polyline operations of the store (thinning, collapsing, end
// extension, merge, CL meeting): their trace ids, which are also the user
// ids of what they allocate.
#pragma once

#include <cstdint>

constexpr std::int32_t NSPLB_ID_ThnPlyL = 76900;
constexpr std::int32_t NSPLB_ID_ThnPly01 = 76901;
// Functions without a fixed id of their own take 80300..80319.
constexpr std::int32_t NSPLB_ID_ThnPly02 = 80300;
constexpr std::int32_t NSPLB_ID_DlpPlyL = 80301;
constexpr std::int32_t NSPLB_ID_DlpPlyL2 = 80302;
constexpr std::int32_t NSPLB_ID_AddPlyFk = 80303;
constexpr std::int32_t NSPLB_ID_MrgPlyL2 = 80304;
constexpr std::int32_t NSPLB_ID_MrgCll10 = 80305;
constexpr std::int32_t NSPLB_ID_CalVec01 = 80306;
