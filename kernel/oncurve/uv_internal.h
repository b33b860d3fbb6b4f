// Workers shared by the sources of the uv-curve family.
#pragma once

#include "kernel/oncurve/yuvcurve.h"

// Snap dump of a chain while the calling function snaps.
void ysuvDumpChain(const YUvPktHead* head);

// Places samples of a space curve on a surface and keeps the largest
// curve-to-surface distance met.
struct YUvPlacer {
  YUvPktHead* head;
  const YBcrv* bcrv;
  const YSrf* srf;
  const YBsrf* bsrf;
  bool periodic;         // periodic in a direction and a parameter area to fold into
  double recover_tol;    // local results farther than this are searched again globally
  int uvtan_flag;
  const double* tol;
  double* dprm_p;
  double* dist_p;
  bool snap;
};

// The uv of pnt: the global search (global true), or the search from iuv
// redone globally beyond recover_tol; global results are folded into the
// parameter area; dist and dprm are updated with t. *d_p the distance.
// 0; -9.
int ysuvPlace(YUvPlacer* pl, const double* pnt, double t, const double* iuv, bool global,
              double* uv, double* d_p);
// Cuts, sets and links a packet (ysuvFa's mode, ref and side). The new
// packet in *pkt_pp. 0; -9; -10.
int ysuvPut(YUvPlacer* pl, double t, const double* pnt, const double* uv, int mode, YUvPkt* ref,
            int side, YUvPkt** pkt_pp);
