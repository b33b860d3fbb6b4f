// Placeholders for functions of this directory that are not built yet.
// Each prints one line and returns its failure value.
#include "base/bdg.h"
#include "machining/offsetedit/nskvn_oae.h"

// In/out of a point on the area line by a vertical section of the model.
int NSkvnJdg2onIO(const double*, double, int, int, const double (*)[3]) {
  return BdgNotBuilt("NSkvnJdg2onIO", 2);
}
