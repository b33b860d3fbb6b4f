// The kernel's memory layer: curve, surface and loop blocks in variable
// pages of the memory manager, work areas and plain areas, the optional
// memory trace, the result lists of kernel queries and the record dumps.
//
// A page is named by the memory manager's page handle (void*); a null handle
// given as pageid asks for a new page. Every failing operation sets
// wmcomn_.errno_, reports it through BdgErrSts and returns null (allocators,
// copies), 1 (frees) or 0 (WmInqPID).
#pragma once

#include <cstddef>
#include <cstdint>

#include "kernel/base/ykernel.h"

// Status block of the memory layer.
struct WmComn {
  std::int32_t uid;          // user id of Wm's pages and areas; always 0
  std::int32_t errno_;       // status of the last Wm operation (WM_E...)
};
extern WmComn wmcomn_;

// ---------------------------------------------------------------------------
// Curve, surface and loop blocks
// ---------------------------------------------------------------------------

// clear: not 0 gives a zero-filled block. The curve kind arguments are the
// YCrvExp values exp_form, dim, m, ncp, nsgm, rat, homo, form, unimlt.

YCrv* WmPAlcLinC(void* pageid, std::int32_t clear);
YCrv* WmPAlcCirC(void* pageid, std::int32_t clear);
YCrv* WmPAlcElpC(void* pageid, std::int32_t clear);
YCrv* WmPAlcFcvC(void* pageid, std::int32_t clear, std::int32_t exp_form,
                 std::int32_t dim, std::int32_t m, std::int32_t ncp,
                 std::int32_t nsgm, std::int32_t rat, std::int32_t homo,
                 std::int32_t form, std::int32_t unimlt);
YSrf* WmPAlcPlnC(void* pageid, std::int32_t clear);
YSrf* WmPAlcCylC(void* pageid, std::int32_t clear);
YSrf* WmPAlcCneC(void* pageid, std::int32_t clear);
YSrf* WmPAlcSphC(void* pageid, std::int32_t clear);
YSrf* WmPAlcTabC(void* pageid, std::int32_t clear, std::int32_t ctyp,
                 std::int32_t exp_form, std::int32_t dim, std::int32_t m,
                 std::int32_t ncp, std::int32_t nsgm, std::int32_t rat,
                 std::int32_t homo, std::int32_t form, std::int32_t unimlt);
YSrf* WmPAlcRvlC(void* pageid, std::int32_t clear, std::int32_t ctyp,
                 std::int32_t exp_form, std::int32_t dim, std::int32_t m,
                 std::int32_t ncp, std::int32_t nsgm, std::int32_t rat,
                 std::int32_t homo, std::int32_t form, std::int32_t unimlt,
                 std::int32_t pole);
YSrf* WmPAlcFsfC(void* pageid, std::int32_t clear, std::int32_t exp_form,
                 std::int32_t mu, std::int32_t mv, std::int32_t nup,
                 std::int32_t nvp, std::int32_t nsgmu, std::int32_t nsgmv,
                 std::int32_t ratu, std::int32_t ratv, std::int32_t homo,
                 std::int32_t formu, std::int32_t formv, std::int32_t unimltu,
                 std::int32_t unimltv, std::int32_t pole);
// The block of all nbnd boundary loops; bnd_form[i] is YSING or YREG and
// n_sgm[i] the segment count of a YREG loop. ownSP may be null only when
// nbnd is 1 (a loop on its own in a new page).
YCbnd* WmAllcCbSg(std::int32_t clear, YSrf* ownSP, std::int32_t nbnd,
                  const std::int32_t* bnd_form, const std::int32_t* n_sgm);

// Copies. WmCCpyCvC copies into an existing curve of the same kind and
// counts and returns 0, 2 (bad argument) or 15 (a part missing).
YCrv* WmPCpyCvC(void* pageid, const YCrv* canonSP);
YSrf* WmPCpySfC(void* pageid, const YSrf* canonSP);
YCbnd* WmSbCpCbSg(const YSrf* rdsrfSP, YSrf* wrsrfSP);
std::int32_t WmCCpyCvC(YCrv* tcanonSP, const YCrv* fcanonSP);

// Release and links. The frees accept null and return 0 or 1.
int WmFreeCvC(YCrv* crvSP);
int WmFreeSfC(YSrf* srfSP);
int WmFreeCbS2(YCbnd* cbndSP);
YParea* WmAllcPa(YSrf* srfSP);
int WmFreePa(YParea* pareaSP);
// The page that holds a block or work area; null on failure.
void* WmInqPID(const void* areaP);

// ---------------------------------------------------------------------------
// Work areas (one block alone in a page of its own) and plain areas
// ---------------------------------------------------------------------------

// The size in bytes of count items of elsz bytes, computed in 64 bits, for
// the allocators here: 0 (refused by each of them as a bad argument) when
// count is not above 0 or the size does not fit 32 bits. Every size built
// from counts goes through it; the areas of one operation are best held by
// a WorkSet (kernel/base/work_set.h).
constexpr std::int32_t WmSizAry(std::int64_t count, std::int64_t elsz) {
  if (count <= 0 || elsz <= 0 || count > INT32_MAX / elsz) return 0;
  return static_cast<std::int32_t>(count * elsz);
}

void* WmAllcWk(std::int32_t size);
void* WmFAllcWk(std::int32_t clear, std::int32_t size);
void* WmRAlcWk(void* workP, std::int32_t size);
int WmFreeWk(void* workP);
int WmFreeWkS(void* workP);
void* WmAllcAr(std::int32_t size);
int WmFreeAr(void* workP);
// Square root with no check of the sign.
double BmSqrt(double x);

// ---------------------------------------------------------------------------
// Result lists
// ---------------------------------------------------------------------------

// A new head of kind htypE with its empty lists, in a new page.
YHead* WmAllcCnH(std::int32_t htypE);
// Appends a node with a zero-filled datum of kind dtypE (1 to 10): ptyp 1
// to the list of head dataP chosen by its kind, ptyp 2 to the point ring of
// the YCsData dataP. Returns the (first) new node.
YChain* WmAllcCnCD(std::int32_t ptyp, void* dataP, std::int32_t dtypE);
// A zero-filled sub-datum (seqnum 1 or 2) of a YPS, YICC, YICB or YICS datum.
void* WmAllcCnDD(std::int32_t ptypE, void* dataP, std::int32_t seqnum);
// Frees a whole result list; 0, or 1 on failure.
int WmFreeCn(YHead* headSP);
// Frees one node and its datum: flag not 0 the node's block, 0 its page.
int WmFreeCnC(YChain* chainSP, std::int32_t flag);

// ---------------------------------------------------------------------------
// Dumps into the snap output (only in TRACE mode with the caller traced)
// ---------------------------------------------------------------------------

// Parts of a surface dump (callers pass WM_SNP_ALL).
constexpr std::int32_t WM_SNP_ALL = 0x1ffff0;
// Parts of a result-list dump (callers pass WM_SNP_LIST_ALL).
constexpr std::int32_t WM_SNP_LIST_ALL = 15;

// The trace id argument is the caller's and is not used.
int WmSnpCrv(std::int32_t trcid, const char* title, const YCrv* crv_p);
int WmSnpBcrv(std::int32_t trcid, const char* title, const YBcrv* bcrv_p);
int WmSnpSrf(std::int32_t trcid, const char* title, const YSrf* srf_p,
             std::int32_t flags);
int WmSnpBsrf(std::int32_t trcid, const char* title, const YBsrf* bsrf_p,
              std::int32_t flags);
int WmSnpHead(std::int32_t trcid, const char* title, const YHead* head_p,
              std::int32_t flags);

// ---------------------------------------------------------------------------
// Block layout
// ---------------------------------------------------------------------------

// Every part starts at an 8-byte boundary without padding between parts.
static_assert(sizeof(YCrv) % 8 == 0 && sizeof(YaPrmRange) % 8 == 0 &&
              sizeof(YBcrv) % 8 == 0 && sizeof(YCrvExp) % 8 == 0 &&
              sizeof(YBsplAry) % 8 == 0 && sizeof(YSrf) % 8 == 0 &&
              sizeof(YBsrf) % 8 == 0 && sizeof(YSrfExp) % 8 == 0 &&
              sizeof(YSrfBsplAry) % 8 == 0 && sizeof(YCbnd) % 8 == 0 &&
              sizeof(YSgm) % 8 == 0);
