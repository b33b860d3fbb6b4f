// Workers shared by the sources of the uv-curve family.
#pragma once

#include "kernel/oncurve/yuvcurve.h"

// Snap dump of a chain while the calling function snaps.
void ysuvLpr(const YUvPktHead* head);
