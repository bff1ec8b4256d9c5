#include "formats/pmf_motif.h"

#include <algorithm>
#include <climits>
#include <string>

#include "fendral/libraryfiles.h"
#include "formats/bin_reader.h"
#include "model/nrvstyle.h"
#include "quorith/numbers.h"
#include "records/text_path_helpers.h"
#include "records/unit_conversions.h"

namespace {

// The leading number of a text as the C conversion reads it (optional sign, then digits), held
// at a bound far past any coordinate so that a long number cannot overflow.
long long LeadingNumber(const std::string& text)
{
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    long long v = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) v = std::min(v * 10 + (text[i] - '0'), 1000000000000LL);
    return negative ? -v : v;
}

}  // namespace

std::vector<long long> g_ReadPmfValues(const std::vector<BYTE>& text)
{
    std::vector<long long> values;
    static const BYTE kMarker[2] = {0x40, 0x4C};
    const auto marker = std::search(text.begin(), text.end(), kMarker, kMarker + 2);
    if (marker == text.end()) return values;
    const size_t size = text.size();
    size_t pos = (size_t)(marker - text.begin()) + 2 + 3;
    // Inside a number, reaching one of the last three bytes ends the scan.
    const size_t tail = size >= 3 ? size - 3 : 0;
    while (pos + 1 < size) {  // a number never starts at the last byte
        const BYTE first = text[pos++];
        if (first == ' ' || first == '\\') continue;
        std::string number(1, (char)first);
        for (;;) {
            if (pos >= size || pos >= tail) {
                values.push_back(LeadingNumber(number));
                return values;
            }
            const BYTE c = text[pos++];
            if (c == ' ') break;
            if (c == '\\') {
                pos += 2;  // a backslash ends the number, and the two bytes after it are skipped
                break;
            }
            number += (char)c;
        }
        values.push_back(LeadingNumber(number));
    }
    return values;
}

int g_PmfValuesToStitches(const std::vector<long long>& values, CStitchPosList& out)
{
    if (values.size() < 3) return 0;
    CStitchPosList made;
    auto place = [](long long v, int& to) {
        const double c = g_LengthToCoord((double)v / 100.0) + DESIGN_ORIGIN;
        if (c < (double)INT_MIN + 1 || c > (double)INT_MAX - 1) return false;
        to = (int)g_FloatToInt(c);
        return true;
    };
    for (size_t i = 1; i + 1 < values.size(); i += 2) {
        CStitchPos s;
        if (!place(values[i], s.x) || !place(values[i + 1], s.y)) return 0;
        made.AddTail(s);
    }
    out.AddTail(&made);
    return 1;
}

int g_ConvertPmfToMotif(const CString& path)
{
    std::vector<BYTE> text;
    if (!g_ReadMachineFile(path, text)) return 0;
    CStitchPosList stitches;
    if (!g_PmfValuesToStitches(g_ReadPmfValues(text), stitches)) return 0;
    CString name;
    g_SplitFullPath(path, &name, nullptr, nullptr, nullptr, nullptr, nullptr);
    try {
        if (!g_CreateMotifFolder(L"default")) return 0;
        return g_CreateMotifFile(stitches, L"default", name) ? 1 : 0;
    } catch (CException* e) {
        e->Delete();
    }
    return 0;
}
