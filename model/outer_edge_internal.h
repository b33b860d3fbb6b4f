// Helpers shared by the outer-edge files (model/outer_edge_*.cpp).
#pragma once

#include <cstdint>

// Prints the printf-formatted error line on standard output, reports own
// through BdgErrSts and returns own.
int glbOeFail(int own, const char* format, ...) __attribute__((format(printf, 2, 3)));

// An empty box: +1.0e9 minima and -1.0e9 maxima (x min, x max, y min, ...).
inline void glbOeBoxIni(double* box) {
  for (int a = 0; a < 3; ++a) {
    box[2 * a] = 1.0e9;
    box[2 * a + 1] = -1.0e9;
  }
}
// box grows to take in add.
inline void glbOeBoxAdd(double* box, const double* add) {
  for (int a = 0; a < 3; ++a) {
    if (add[2 * a] < box[2 * a]) box[2 * a] = add[2 * a];
    if (add[2 * a + 1] > box[2 * a + 1]) box[2 * a + 1] = add[2 * a + 1];
  }
}

// Closes the polyline of *used xyz points in *pts (room for *cap): the last
// point becomes the first when they lie within tol, else the first is
// appended (the array grows by one point when full). 0; -1 memory (the
// array then stays as it was).
int glbOeClose(double** pts, std::int32_t* used, std::int32_t* cap, double tol);
