// The size of the portions NSscnPrtinPt cuts an element path into
// (internal).
#pragma once

constexpr int NSSCN_PRT_MAXPNT = 5000;  // points of one portion at most
