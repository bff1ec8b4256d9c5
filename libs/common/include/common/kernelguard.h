// Random numbers and the per-call guard of the stitch libraries.
//
// Each stitch library compiles the kernel into itself, so each keeps its own generator state, one
// per thread. Every exported function runs its body through g_KernelCall: the generator starts
// from seed 1, so the same call draws the same numbers whatever ran before and on any thread, and
// no exception (std::bad_alloc included) leaves the library.
#pragma once

#include <cmath>
#include <type_traits>
#include <utility>

#include "afxexcept.h"

// 0 to 32767, the classic 15-bit linear congruential generator, on this library's thread state.
int g_KernelRand();
void g_KernelSrand(unsigned int seed);

// x = (x * 2053 + 13849) mod 65536 on a double state that the caller owns and seeds per call.
inline double g_NextRandom2053(double& x) {
    x = x * 2053.0 + 13849.0;
    x -= std::trunc(x / 65536.0) * 65536.0;
    return x;
}

// Runs body() with the generator seeded with 1 and returns its result; any exception gives
// failure instead. Outputs that the caller must find unchanged on failure are built in local
// lists and handed over at the end of the body.
template <class R, class F>
R g_KernelCall(R failure, F&& body) noexcept {
    g_KernelSrand(1);
    try {
        return std::forward<F>(body)();
    } catch (CException* e) {  // thrown by pointer: the catcher frees it
        e->Delete();
        return failure;
    } catch (...) {
        return failure;
    }
}

// The same for exports without a result.
template <class F>
void g_KernelCallVoid(F&& body) noexcept {
    g_KernelSrand(1);
    try {
        std::forward<F>(body)();
    } catch (CException* e) {
        e->Delete();
    } catch (...) {
    }
}
