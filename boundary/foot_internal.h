// Helpers shared by the foot searches of the boundary module.
#pragma once

#include "kernel/base/ykernel.h"

namespace bndfoot {

// A callee's failure as the searches report it: -8 and above become -30
// (with the trace line msg), lower statuses pass unchanged.
int Fail(bool snap, const char* msg, int st);
// The foot kept first in a YHPS list; null when the list is empty.
YPsData* FirstFoot(const YHead* list);

}  // namespace bndfoot
