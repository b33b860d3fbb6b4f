// Clean-up of the file layer for test fixtures.
#pragma once

namespace korvan_test {

// Closes every handle of the file layer that is still open. Ending the file
// layer frees its handle table but leaves the files of local handles open,
// so a fixture calls this before Bftrm to leave no descriptor behind.
void CloseBfHandles();

}  // namespace korvan_test
