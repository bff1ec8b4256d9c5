#include "app/work_mode.h"

// The editor starts with the select tool. Weak, so that the tool switching's own definition takes
// its place wherever it is built.
__attribute__((weak)) int g_nWorkMode = 100;
