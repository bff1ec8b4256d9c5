// Progress of the long picture conversions: called with the work done so far and the whole
// amount; returning false asks the conversion to stop and leave everything as it was. Every
// picture conversion reports through this one type.
#pragma once

#include <functional>

using ImageProgressFn = std::function<bool(int done, int total)>;

// True to go on: an empty callback never cancels.
inline bool g_ReportImageProgress(const ImageProgressFn& fn, int done, int total)
{
    return !fn || fn(done, total);
}
