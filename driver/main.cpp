// The program korvan: one argument, the parameter file of the case.
#include "driver/nskvn.h"

int main(int argc, char** argv) { return NSkvnSlvMan(argc, argv); }
