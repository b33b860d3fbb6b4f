// The hints of the packet lookups (see FindCurvePacket and
// FindSurfacePacket): only hints, checked against the table on every use.
#include "kernel/spline/spline_internal.h"

namespace yspl {

PacketHint g_packet_hints[1 << kPacketHintBits] = {};

}  // namespace yspl
