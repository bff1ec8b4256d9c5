/*
 * Steps a linear congruential generator and returns 15 bits of its state.
 */
#include "afxrand.h"

namespace {
unsigned int g_randState = 1;
}

int AfxRand() {
    g_randState = g_randState * 214013u + 2531011u;
    return (int)((g_randState >> 16) & 0x7FFF);
}

void AfxSrand(unsigned int seed) { g_randState = seed; }
