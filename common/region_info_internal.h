// Region, constraint and pin information files (internal): the entries
// read from each file and the flags they set in the run's information
// record.
#pragma once

// Surface entries read from the region and constraint files.
struct NScmnfSfInf {
  std::int32_t tarNum;
  std::int32_t* tarIdA;  // CAD ids of target surfaces
  std::int32_t cnsNum;
  std::int32_t* cnsIdA;  // CAD ids of constraint surfaces
};

// Pin entries read from the pin file.
struct NScmnfBdInf {
  std::int32_t pinNum;
  std::int32_t* pinIdA;  // CAD ids of pin boundaries
};

// A file handle of the information files that names no open file.
constexpr int NSCMN_NOFILE = -1;

int NScmnGetSfInf(int mdlNo, int fd, NScmnfSfInf* sfInf, int* lineNo);
int NScmnSetSfInf(int mdlNo, int fd, NScmnfSfInf* sfInf);
int NScmnGetBdInf(int mdlNo, int fd, NScmnfBdInf* bdInf, int* lineNo);
int NScmnSetBdInf(int mdlNo, int fd, NScmnfBdInf* bdInf);
int NScmnSetVxInf(int mdlNo, int fd);
// Entry readers of one open file (fd, NSCMN_NOFILE for none): 0 read; 1 no
// file or model 0; 2 no memory for the list; 3 no memory to grow it (the
// list is dropped); -1 the list cannot be freed.
int NScmnGetSrfTa(int mdlNo, int fd, NScmnfSfInf* sfInf, int* lineNo);
int NScmnGetSrfCs(int mdlNo, int fd, NScmnfSfInf* sfInf, int* lineNo);
int NScmnGetBndPn(int mdlNo, int fd, NScmnfBdInf* bdInf, int* lineNo);
// Flag setters: 0; 1 model number 0; 2 or 3 no memory for the flags.
int NScmnSetSrfTa(int mdlNo, NScmnfSfInf* sfInf);
int NScmnSetSrfCs(int mdlNo, NScmnfSfInf* sfInf);
int NScmnSetBndTa(int mdlNo);
int NScmnSetBndPn(int mdlNo, NScmnfBdInf* bdInf);
