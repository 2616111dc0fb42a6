// The test main of executables that need widgets.
#define PLOVIK_TEST_GUI
#include "tests/support/testmain.cpp"
