// Two outlines as the editor archives them in a list, written out from the archive rules.
#pragma once

#include <string>
#include <vector>

#include "afx.h"

namespace plorwin_test {
inline std::vector<BYTE> TwoComplexlineBytes() {
    std::vector<BYTE> b;
    auto w = [&](unsigned v) { b.push_back(BYTE(v)); b.push_back(BYTE(v >> 8)); };
    auto d = [&](int v) { for (int i = 0; i < 4; ++i) b.push_back(BYTE((unsigned)v >> (8 * i))); };
    auto pt = [&](int x, int y, BYTE sel, BYTE kind) { d(x); d(y); b.push_back(sel); b.push_back(kind); w(0); };
    w(2);                                  // two objects
    w(0xFFFF); w(0); w(12);                // new class, schema 0, name of 12 characters
    for (char c : std::string("CComplexline")) b.push_back((BYTE)c);
    d(0); d(1); b.push_back(0);            // version 0, closed, outer outline
    d(0); d(-10); d(10000); d(10000);      // bounds
    w(3); pt(0, -10, 0, 0); pt(10000, 0, 3, 0); pt(10000, 10000, 0, 2);
    w(0x8001);                             // the same class again
    d(0); d(1); b.push_back(1);            // a hole
    d(10); d(10); d(20); d(20);
    w(1); pt(10, 10, 1, 3);
    return b;
}
}  // namespace plorwin_test
