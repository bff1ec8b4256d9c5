// What every export shares: reading the caller's lists, appending results only at the end, and
// keeping exceptions inside the library.
#pragma once

#include "raster_frame.h"

#include <opencv2/core.hpp>

#include <new>

namespace ostrel {

// The caller's lines in order (null entries skipped).
template <class List>
LineSet Collect(List& list) {
    LineSet lines;
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        CComplexline* line = list.GetNext(pos);
        if (line) lines.push_back(line);
    }
    return lines;
}

inline bool AllInRange(const LineSet& lines) {
    for (CComplexline* line : lines)
        if (!PointsInRange(line->m_listPoint)) return false;
    return true;
}

// Hands the new lines to the caller's list, all or none.
template <class List>
void AppendOwned(List& out, OwnedLines& lines) {
    INT_PTR added = 0;
    try {
        for (auto& line : lines) {
            out.AddTail(line.get());
            ++added;
        }
    } catch (...) {
        while (added-- > 0) out.RemoveTail();
        throw;
    }
    for (auto& line : lines) line.release();
    lines.clear();
}

// Runs an export's body; any exception ends it with the failure result, its working data freed
// by the unwinding.
template <class F>
auto Guarded(F&& body, decltype(body()) failed) -> decltype(body()) {
    try {
        return body();
    } catch (CException* e) {
        e->Delete();
    } catch (const std::bad_alloc&) {
    } catch (const cv::Exception&) {
    } catch (...) {
    }
    return failed;
}

}  // namespace ostrel
