// Internal to the entity store: the page file, which holds the stored data
// of the models (entity blocks, parked meshes and polyline models, the
// entities of the model being written) appended to pages of 81,920 words,
// at most 150 of them in memory; a page that leaves memory goes to the page
// file, which the part-file layer keeps as a base file and numbered part
// files. Its temporary-file helpers are public, in entity/nspage.h.
//
// Statuses of the page cache: 0; 1 (fewer words granted, or a new copy);
// -1 not started (or started twice); -2 bad model number or the file page
// table could not grow; -999 memory, or the page file could not be written
// or read back.
#pragma once

#include <cstdint>

#include "entity/nspage.h"

// ---------------------------------------------------------------------------
// Page file parts
// ---------------------------------------------------------------------------
// One record per file opened through this layer: the file is a sequence of
// fixed-size pages kept in a base file and part files named "%s)%03d(" from
// the base name; a new part starts when an appending write would make the
// current one longer than NSapixDivMax bytes.

constexpr std::int32_t NSAPI_DIVTBL = 256;   // records of the table
constexpr std::int32_t NSAPI_DIVPRT = 1000;  // parts of one record
constexpr std::int32_t NSAPI_DIVNAM = 256;   // host and name fields
constexpr std::int64_t NSAPI_DIVMAX = 1536000000;

// Largest size of one part in bytes (NSAPI_DIVMAX; tests set it lower).
extern std::int64_t NSapixDivMax;

struct NSapiDivFil {
  char host[NSAPI_DIVNAM];            // "" for the local host
  char name[NSAPI_DIVNAM];            // base name
  char mode[9];                       // at most 8 letters
  char bufm[9];                       // buffering letters, at most 8
  std::int32_t newest;                // newest part; 0 while only the base file exists
  std::int32_t hdl[NSAPI_DIVPRT];     // handle of each part; hdl[0] the base file
  std::int32_t curpos;                // position in the current part
  std::int32_t curprt;                // part of the last read, write or positioning
  std::int32_t fstpag[NSAPI_DIVPRT];  // first page (from 1) of each part
  std::int32_t lstpag[NSAPI_DIVPRT];  // last page of each part
  std::int32_t prtsiz[NSAPI_DIVPRT];  // bytes appended to each part
};

int NSapiBfInitEx();
// Handle of the base file (0 or more); the file layer's open status; the
// status of NSapiAddFlknr.
int NSapiBfopnEx(const char* host, const char* fname, const char* mode, const char* bufm);
// 0; -999 the file is not at position 0, or the table is full after this record.
int NSapiAddFlknr(const char* host, const char* fname, const char* mode, const char* bufm,
                  int handle);
// Position of the record of a base handle in the table; -1 not found.
int NSapiLookUp(int handle);
// 0; -3 no record; the status of a failed close or delete.
int NSapiBfclsEx(int handle);
// Positions at page index page (from 0) of pagesz bytes. 0; -4 no record;
// the status of a failed positioning or position query.
int NSapiBfseekEx(int handle, std::int32_t page, std::int32_t pagesz, const char* origin);
// The file layer's write result; -6 no record; -5 a new part could not be
// opened; the status of a failed write or position query.
int NSapiBfwrtEx(int handle, std::int32_t size, const void* data);
// Bytes of the last read; -6 no record; -5 the next part does not exist;
// the status of a failed read or positioning.
int NSapiBfredEx(int handle, std::int32_t size, void* buffer);
// 0; -7 no record; the status of a failed open or position query.
int NSapiAsgDivFl(int handle);


// ---------------------------------------------------------------------------
// Page cache
// ---------------------------------------------------------------------------

constexpr std::int32_t NSAPI_PAGWRD = 81920;                  // words of a page
constexpr std::int32_t NSAPI_PAGSIZ = NSAPI_PAGWRD * 4;       // 327,680 bytes
constexpr std::int32_t NSAPI_MPGNUM = 150;                    // pages in memory
constexpr std::int32_t NSAPI_FPGSTP = 1000;                   // table growth
constexpr std::int32_t NSAPI_MDLNUM = 256;                    // model numbers 0..255
constexpr std::int32_t NSAPI_STARTED = 9999;

struct NSapiMPage;

// Entry of the file page table, numbered from 1.
struct NSapiFPage {
  NSapiMPage* mphedSP;   // head holding the page; null when not in memory
  std::int32_t pgfadr;   // place in the page file (from 1); 0 never written
  std::int32_t nxtadr;   // byte address (from 1) of the first free byte
  std::int32_t frewrd;   // words still free
  std::int32_t next;     // next page of the chain or of the free list; 0 none
};

// Memory page head.
struct NSapiMPage {
  std::int32_t fpage;     // file page held; 0 none
  std::int32_t state;     // 1 changed since read (or new), 2 equal to the page file
  NSapiMPage* prev;       // assignment list, circular through the list head
  NSapiMPage* next;
  NSapiMPage* frelnk;     // free list of heads
  unsigned char* buffer;  // NSAPI_PAGSIZ bytes (user id 75183), or null
};

// State of the page file.
struct NSapiPagFil {
  std::int32_t started;                 // NSAPI_STARTED while started
  char name[256];                       // page file name
  int handle;                           // base handle of the page file
  std::int32_t nxtfpg;                  // next free place in the page file (from 1)
  std::int32_t tblsiz;                  // entries of the file page table
  std::int32_t frehed;                  // head of the free list of file pages
  NSapiFPage* fpgtbl;                   // entry k at index k - 1
  NSapiMPage mphed[NSAPI_MPGNUM + 1];   // [0] list head, [1..150] the heads
  NSapiMPage* frehd;                    // free list of heads
  std::int32_t fstpag[NSAPI_MDLNUM];    // first page of each model's chain
};
extern NSapiPagFil NSapixPagFil;

// Id record of a directory entity: one per entity in the store's tables.
struct NSapiEntId {
  std::int32_t id;        // entid
  std::int32_t cadid;     // CAD id
  std::int32_t type;      // type code
  std::int32_t fpage;     // page of the stored block's start; 0 not loaded
  std::int32_t fadrs;     // byte address (from 1) in that page
  std::int32_t size;      // words
  std::int32_t topid;     // first loop of a face, boundary of a curve, or 0
  std::int32_t setflg;    // 0 nothing attached, 1 form-1 mesh or polyline model, 2 form-2 mesh
  std::int32_t mdlfpage;  // attached model: page, byte address, words
  std::int32_t mdlfadrs;
  std::int32_t mdlsize;
  void* namSP;            // name area (model being written)
  std::int32_t mark;
};

int NSapiPageInit();
int NSapiPageTerm();
int NSapiPageFFre(std::int32_t fileno);
// Room for size words in the chain of model fileno behind page *maxpageP:
// *pageP and *adrP the place, *grantP the words granted, *roomP their address.
int NSapiPageFAsg(std::int32_t fileno, std::int32_t* maxpageP, std::int32_t size,
                  std::int32_t* pageP, std::int32_t* adrP, std::int32_t* grantP,
                  void** roomP);
int NSapiPageMAsg(std::int32_t fpage, NSapiMPage** headP);
// Address of the stored block of an id record: 0 in a page buffer; 1 a new
// copy the caller releases (C library for type 1720, else the memory manager).
int NSapiGetBuf(const NSapiEntId* idSP, void** bufP);

// File page k (from 1); null outside the table. Not traced.
NSapiFPage* NSapiPageEnt(std::int32_t k);

// Block transfers along a model's page chain (not traced: their callers
// are). A block is stored as one piece after another, asking room for the
// remainder of the block until all of it is stored; it is read from byte
// address fadrs of its first page, then from the start of each following
// page of the chain, each page brought into memory when it is not. Both
// give 0, or -1 with the failing callee's status in *rtnvP and *laterP set
// when the failure came after the block's first page.
struct NSapiPiece {
  const void* p;
  std::int64_t n;  // bytes
};
int NSapiPageWrt(std::int32_t fileno, std::int32_t* curpageP, const NSapiPiece* pc, int npc,
                 std::int32_t words, std::int32_t* pageP, std::int32_t* adrP, int* rtnvP,
                 bool* laterP);
int NSapiPageRed(std::int32_t fpage, std::int32_t fadrs, std::int32_t words, void* dst,
                 int* rtnvP, bool* laterP);
// The same transfers with the block's bytes made or taken piece by piece
// in their order: put(ctx, to, n) writes the next n bytes of the block,
// take(ctx, from, n) gets them.
using NSapiPut = void (*)(void* ctx, unsigned char* to, std::int64_t n);
using NSapiTake = void (*)(void* ctx, const unsigned char* from, std::int64_t n);
int NSapiPageWrtBy(std::int32_t fileno, std::int32_t* curpageP, NSapiPut put, void* ctx,
                   std::int32_t words, std::int32_t* pageP, std::int32_t* adrP, int* rtnvP,
                   bool* laterP);
int NSapiPageRedBy(std::int32_t fpage, std::int32_t fadrs, std::int32_t words, NSapiTake take,
                   void* ctx, int* rtnvP, bool* laterP);
