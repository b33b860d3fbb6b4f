// Trace ids of the point and line operations of the machining module, in the
// block of ids the system assigns itself (80790 to 80812).
#pragma once

#include <cstdint>

constexpr std::int32_t BDG_ID_NSkvnNptLinpt = 80790;
constexpr std::int32_t BDG_ID_NSkvnGetNerPt = 80791;
constexpr std::int32_t BDG_ID_NSrztLinCrsPT = 80792;
constexpr std::int32_t BDG_ID_NSkvnPlyCrsPT = 80793;
constexpr std::int32_t BDG_ID_NSkvnDivPntLN = 80794;
constexpr std::int32_t BDG_ID_NSkvnDivPlyLn = 80795;
constexpr std::int32_t BDG_ID_NSkvnRevDirDt = 80796;
constexpr std::int32_t BDG_ID_NSkvnChkOnUcr = 80797;
constexpr std::int32_t BDG_ID_NSkvnGetRefSA = 80798;
constexpr std::int32_t BDG_ID_NSkvnGetClpPT = 80799;
constexpr std::int32_t BDG_ID_NSkvnMakBnd00 = 80800;
constexpr std::int32_t BDG_ID_NSkvnOpnCmnFL = 80801;
constexpr std::int32_t BDG_ID_NSkvnPutCmnFL = 80802;
constexpr std::int32_t BDG_ID_NSkvnClsCmnFL = 80803;
constexpr std::int32_t BDG_ID_NSkvnPutPntFL = 80804;
constexpr std::int32_t BDG_ID_NSkvnDmpUcrFL = 80805;
constexpr std::int32_t BDG_ID_NSkvnPutUcrFL = 80806;
constexpr std::int32_t BDG_ID_kvnPutStrSRG = 80807;
constexpr std::int32_t BDG_ID_NSkvnPutDbgFL = 80808;
constexpr std::int32_t BDG_ID_kvnPDFSub00 = 80809;
constexpr std::int32_t BDG_ID_kvnPDFSub01 = 80810;
constexpr std::int32_t BDG_ID_kvnPDFSub02 = 80811;
constexpr std::int32_t BDG_ID_kvnPDFSub03 = 80812;
