// Writing to standard output below the C library's streams, for the run's
// output stream and for the signal handler.
#pragma once

#include <cstddef>

// Writes n bytes of buf to standard output with write() alone, again after
// an interruption; the count written (less than n when writing failed).
// Async-signal-safe.
std::size_t NSkvnWriteOut(const char* buf, std::size_t n);
