// Small builders for the effect-pass tests: side lines and stitch lists from tables.
#pragma once

#include <vector>

#include "../src/fill_passes.h"
#include "../src/fill_state.h"

namespace passtest {

inline CList<dPOINT> Side(const std::vector<dPOINT>& pts) {
    CList<dPOINT> l;
    for (const dPOINT& p : pts) l.AddTail(p);
    return l;
}

// n points along y = y0 (x = 0, step, 2 step, ...), bytes (type, select).
inline CList<dPOINT> Row(int n, double y0, double step = 1.0, BYTE type = 0, BYTE select = 0) {
    CList<dPOINT> l;
    for (int i = 0; i < n; ++i) l.AddTail(dPOINT(i * step, y0, type, select));
    return l;
}

template <class T>
std::vector<T> Vec(const CList<T>& l) {
    std::vector<T> v;
    for (POSITION p = l.GetHeadPosition(); p;) v.push_back(l.GetNext(p));
    return v;
}

inline CList<STITCH_PT> Stitches(const std::vector<STITCH_PT>& pts) {
    CList<STITCH_PT> l;
    for (const STITCH_PT& p : pts) l.AddTail(p);
    return l;
}

// The random-variation value for one test.
class RandomSwitch {
public:
    explicit RandomSwitch(int value) { tessaro::g_RandomSwitch = value; }
    ~RandomSwitch() { tessaro::g_RandomSwitch = 0; }
    RandomSwitch(const RandomSwitch&) = delete;
    RandomSwitch& operator=(const RandomSwitch&) = delete;
};

}  // namespace passtest
