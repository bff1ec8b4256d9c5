// Framework exceptions are thrown by pointer and freed by whoever catches them, which
// EXPECT_THROW does not do: AfxThrows<E>(f) runs f, frees what it throws, and succeeds when that
// was an E.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "afxexcept.h"

template <class E, class F>
::testing::AssertionResult AfxThrows(F&& f) {
    try {
        f();
    } catch (E* e) {
        e->Delete();
        return ::testing::AssertionSuccess();
    } catch (CException* e) {
        const std::string what = e->What();
        e->Delete();
        return ::testing::AssertionFailure() << "threw another exception: " << what;
    }
    return ::testing::AssertionFailure() << "threw nothing";
}
