// Projection and tool touch.
#pragma once

struct NSkvnfCalCnd;  // calculation conditions of the run (driver)

int NSprjSetCalTl(NSkvnfCalCnd* calCnd);
