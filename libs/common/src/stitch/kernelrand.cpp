#include "common/kernelguard.h"

namespace {
// One state per thread; every library that compiles the kernel has its own.
thread_local unsigned int t_randState = 1;
}  // namespace

int g_KernelRand() {
    t_randState = t_randState * 214013u + 2531011u;
    return (int)((t_randState >> 16) & 0x7FFF);
}

void g_KernelSrand(unsigned int seed) { t_randState = seed; }
