// Internal to the entity store: the figure module, which reads and writes
// the figure file, the file in which entity models are exchanged. One
// writer for the model being written and up to 255 files open for reading.
// The module knows the header, the directory, the name table and where the
// blocks lie; the entity store hands over and takes back the blocks.
//
// File layout (little-endian int32, offsets absolute, sizes in bytes): a
// 184-byte header at 0, then blocks back to back from 184 on: entity data
// and attribute blocks, the model attribute block, the loop, boundary and
// vertex blocks, the directory (64 bytes per entity) and the name table (24
// bytes per named entity). The header is written last.
//
// Statuses are those of each operation below; every operation but NSfigInit
// returns -1 while the module is not started.
#pragma once

#include <cstdint>

// ---------------------------------------------------------------------------
// Stored records
// ---------------------------------------------------------------------------

constexpr std::int32_t NSFIG_HDRSIZ = 184;
constexpr std::int32_t NSFIG_DIRSIZ = 64;
constexpr std::int32_t NSFIG_NAMSIZ = 24;
constexpr std::int32_t NSFIG_NAMLEN = 15;  // characters of an entity name
constexpr const char* NSFIG_VERSION = "3RURU(Ver2.4)";
constexpr const char* NSFIG_CADTAG = "QUENDAR";

// Header. The pairs are offset and size of a block; absent: 0, 0.
struct NSfigHdr {
  char version[32];   // "3RURU(Ver2.4)", zero-padded
  char cadtag[8];     // "QUENDAR"
  char rsv40[24];
  char ctime[20];     // "%Y/%m/%d-%H:%M:%S" of the file's modification time
  char rsv84[12];
  std::int32_t atrofs, atrsiz;  // model attribute
  std::int32_t dirofs, dirsiz;  // directory, 64 per entity
  std::int32_t lopofs, lopsiz;  // loops (2100), 8 per loop
  std::int32_t bndofs, bndsiz;  // boundaries (2200), 40 per boundary
  std::int32_t vtxofs, vtxsiz;  // vertices (2300), 8 per vertex
  std::int32_t namofs, namsiz;  // name table, 24 per named entity
  char rsv144[40];
};
static_assert(sizeof(NSfigHdr) == NSFIG_HDRSIZ);

// Directory entry k describes entity number k (from 1).
struct NSfigDirEnt {
  std::int32_t kind;    // 1 named, 2 not named
  std::int32_t type;    // type code of the entity's record
  std::int32_t datofs;  // data block
  std::int32_t datsiz;
  std::int32_t atrofs;  // attribute block; 0, 0 when absent
  std::int32_t atrsiz;
  std::int32_t cadid;   // identifier in the CAD system
  char rsv28[32];
  std::int32_t mark;    // handed back unchanged
};
static_assert(sizeof(NSfigDirEnt) == NSFIG_DIRSIZ);

// Name-table entry.
struct NSfigNamEnt {
  std::int32_t entno;   // entity number (from 1)
  std::int32_t rsv4;
  char name[16];        // at most 15 characters and a zero byte
};
static_assert(sizeof(NSfigNamEnt) == NSFIG_NAMSIZ);

// Byte-exact encoding of the stored records (not traced).
void NSfigEncHdr(const NSfigHdr* hdr, unsigned char* out);
void NSfigDecHdr(const unsigned char* in, NSfigHdr* hdr);
void NSfigEncDir(const NSfigDirEnt* ent, unsigned char* out);
void NSfigDecDir(const unsigned char* in, NSfigDirEnt* ent);
void NSfigEncNam(const NSfigNamEnt* ent, unsigned char* out);
void NSfigDecNam(const unsigned char* in, NSfigNamEnt* ent);

// ---------------------------------------------------------------------------
// Operations
// ---------------------------------------------------------------------------

// 0; -1 already started.
int NSfigInit();
// 0; -2 closing a read file failed; -999 finishing the file being written
// failed; -3 closing that file failed.
int NSfigTerm();

// Writing. hnameA null for the local host.
// 0; -2 a file is already open for writing; -3 the file cannot be opened;
// -999 positioning, the status query or memory failed.
int NSfigPutOpn(const char* hnameA, const char* fnameA);
// 0; -2 no file open for writing; -4 entsiz not above 0; -999 memory or a
// failed write. *entidP: the entity number.
int NSfigPutEnt(std::int32_t enttyp, const char* entnameA, std::int32_t entsiz,
                std::int32_t cadid, const void* entdatP, std::int32_t mark,
                std::int32_t* entidP);
// entid 0 for the model attribute. 0; -2; -3 entid above the entities put;
// -4 atrsiz not above 0; -999 a failed write.
int NSfigPutAtr(std::int32_t entid, std::int32_t atrsiz, const void* atrdatP);
// 0; -2; -3 toptype not 2100, 2200 or 2300; -4 topsiz not above 0; -999 a
// failed write.
int NSfigPutTop(std::int32_t toptype, std::int32_t topsiz, const void* topdatP);
// 0; -2; -999 a write, position or seek failed; -3 closing failed.
int NSfigPutCls();

// Reading. *fileidP: the file number (1 to 255).
// 0; -2 no free slot; -3 not a figure file; -4 locked; -5 missing; -6 access
// refused, or the header, directory or name table cannot be read or lies
// beyond the end of the file; -8 version below 2.1; -999 memory or another
// open failure.
int NSfigGetOpn(const char* hnameA, const char* fnameA, std::int32_t* fileidP,
                std::int32_t* atrsizP, std::int32_t* entnumP, std::int32_t* lopsizP,
                std::int32_t* bndsizP, std::int32_t* vtxsizP);
// 0 more entities follow; 1 this was the last; -999 no file open for
// reading; -2 bad file number; -4 *entidP above the entity count.
int NSfigGetSeq02(std::int32_t fileid, std::int32_t* typeP, std::int32_t* entidP,
                  std::int32_t* entsizP, std::int32_t* atrsizP, std::int32_t* cadidP,
                  std::int32_t* markP);
// 0; -999 no file open for reading, or positioning or reading failed; -2;
// -3 other toptype; -4 buffer too small (*topsizP the size needed).
int NSfigGetTop(std::int32_t fileid, std::int32_t toptype, std::int32_t bufsiz,
                std::int32_t* topsizP, void* topdatP);
// 0; 1 no such entity; -999 as NSfigGetTop, also a block that does not fit
// the record of its type code; -2; -4 buffer too small (*entsizP the size
// needed).
int NSfigGetData(std::int32_t fileid, std::int32_t endid, std::int32_t bufsiz,
                 std::int32_t* enttypP, std::int32_t* entsizP, void* entdatP);
// 0; -999 no file open for reading; -2; -3 entity number 0 or above the count.
int NSfigGetSiz(std::int32_t fileid, std::int32_t endid, std::int32_t* entsizP,
                std::int32_t* atrsizP);
// 0; -999 no file open for reading; -2 bad file number or slot not open;
// -3 closing failed (the slot stays open).
int NSfigGetCls(std::int32_t fileid);

// ---------------------------------------------------------------------------
// Inside the figure module
// ---------------------------------------------------------------------------
// State and helpers shared by the module's source files; the helpers are not
// traced (their callers are).

constexpr std::int32_t NSFIG_STARTED = 9999;
constexpr std::int32_t NSFIG_REDNUM = 255;
constexpr std::int32_t NSFIG_BUFSIZ = 327680;
constexpr std::int32_t NSFIG_DIRSTP = 10000;
constexpr std::int32_t NSFIG_NAMSTP = 1000;

// The file being written.
struct NSfigWrtFil {
  int handle;              // -1 when no file is open
  char fname[256];
  NSfigHdr hdr;            // the header being built
  std::int32_t dircap;     // directory: capacity, count, entries (C heap)
  std::int32_t dirnum;
  NSfigDirEnt* dirtbl;
  std::int32_t namcap;     // name table: capacity, count, entries (C heap)
  std::int32_t namnum;
  NSfigNamEnt* namtbl;
  std::int32_t bufofs;     // file offset of the buffer's first byte
  std::int32_t bufpos;     // bytes held
  std::int32_t bufrem;     // room left
  unsigned char buf[NSFIG_BUFSIZ];
};

// A file open for reading; its file number is its position from 1.
struct NSfigRedFil {
  int handle;              // -1 when the slot is free
  char fname[256];
  NSfigHdr hdr;
  std::int64_t filsiz;     // bytes in the file at open
  std::int32_t dirnum;     // directory entries read (C heap)
  NSfigDirEnt* dirtbl;
  std::int32_t namnum;     // name entries read (C heap)
  NSfigNamEnt* namtbl;
};

extern std::int32_t NSfigxStarted;
extern NSfigWrtFil NSfigxWrtFil;
extern NSfigRedFil NSfigxRedFil[NSFIG_REDNUM];
extern std::int32_t NSfigxRedNum;  // files open for reading

// Writes the file being written to its end and closes it (the buffer, the
// directory and name tables, then the header at the file's start): 0; -999
// a write, position or seek failed; -3 the close failed. The tables are
// released whatever the outcome.
int NSfigFinish(bool snap);
// Reports a failure's status with its call chain; returns the status.
int NSfigErr(int status);
// Releases the tables of a read slot and marks it free.
void NSfigFreSlt(NSfigRedFil* slot);
