// Module values of the scan layer.
#include "scan/nsscn.h"

NSscnfCtPnSet* NSscnxCtPnSet = nullptr;
