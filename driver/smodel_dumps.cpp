// Debug dumps of the scan model stage: the boundary lines of the machining
// area into the snap output.
#include "base/bdg.h"
#include "driver/nskvn.h"
#include "machining/offset/nskvn_ofs.h"

int NSkvnDspStr18(const NSkvnfBndLine* bndLine) {
  if (bndLine == nullptr || (bndLine->numLin > 0 && bndLine->linSP == nullptr)) return -1;
  BdgSnpLinF("*** 稜線経路情報のダンプ **************************");
  BdgSnpLinF("[稜線経路情報ヘッダ部(NSkvnfBndLine)]");
  BdgSnpLinF("   稜線経路本数 : %d", bndLine->numLin);
  BdgSnpLinF("\n=== 稜線経路データのダンプ ==========================");
  int st = 0;
  for (int i = 0; i < bndLine->numLin; ++i) {
    BdgSnpLinF(">>>%3d 番目の稜線経路", i);
    st = NSkvnDspScnRg(0, &bndLine->linSP[i]);
  }
  BdgSnpLinF("... NSkvnDspStr18 End");
  return st;
}
