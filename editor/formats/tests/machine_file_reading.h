// A reading of written DST, DSB and DSZ files made from the formats' own rules, apart from the
// program's readers: what a machine does with the records.
#pragma once

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "afx.h"

namespace machinetest {

struct MachineReading {
    bool ended = false;    // the end record was reached
    int stitches = 0;      // needle records
    int jumps = 0;         // jump records
    int trims = 0;         // runs of three jumps or more
    int colourChanges = 0;
    int leadingMoves = 0;  // records before the first needle record
    bool loneFirst = false;  // the first needle record is followed by a jump: one stitch, then moves
    double longest = 0;    // longest needle record, in 0.1 mm
};

// The file's y grows upwards; only lengths are read here, so the sign does not matter.
enum class Record { Stitch, Jump, ColourChange, End, Other };

inline int DstDigit(BYTE b, int plusBit, int minusBit, int weight)
{
    return (((b >> plusBit) & 1) - ((b >> minusBit) & 1)) * weight;
}

// DST: balanced ternary over three bytes; byte 2 holds the control bits.
inline Record DstRecord(const BYTE* r, int& dx, int& dy)
{
    dx = DstDigit(r[0], 0, 1, 1) + DstDigit(r[1], 0, 1, 3) + DstDigit(r[0], 2, 3, 9) + DstDigit(r[1], 2, 3, 27) +
         DstDigit(r[2], 2, 3, 81);
    dy = DstDigit(r[0], 7, 6, 1) + DstDigit(r[1], 7, 6, 3) + DstDigit(r[0], 5, 4, 9) + DstDigit(r[1], 5, 4, 27) +
         DstDigit(r[2], 5, 4, 81);
    if (r[2] == 0xF3) return Record::End;
    if ((r[2] & 0xC3) == 0xC3) return Record::ColourChange;
    if ((r[2] & 0xC3) == 0x83) return Record::Jump;
    if ((r[2] & 0xC3) == 0x03) return Record::Stitch;
    return Record::Other;
}

// DSB: control first (0x20 x negative, 0x40 y negative), then |y|, |x|.
inline Record DsbRecord(const BYTE* r, int& dx, int& dy)
{
    const BYTE c = r[0];
    dx = (c & 0x20) ? -r[2] : r[2];
    dy = (c & 0x40) ? -r[1] : r[1];
    if (c == 0xF8) return Record::End;
    if (c == 0x43) return Record::Other;
    if (c & 0x08) return Record::ColourChange;
    if (c & 0x01) return Record::Jump;
    return Record::Stitch;
}

// DSZ: |y|, |x|, then control (0x40 x negative, 0x20 y negative); 00 00 F3 ends the file.
inline Record DszRecord(const BYTE* r, int& dx, int& dy)
{
    const BYTE c = r[2];
    dx = (c & 0x40) ? -r[1] : r[1];
    dy = (c & 0x20) ? -r[0] : r[0];
    if (r[0] == 0 && r[1] == 0 && c == 0xF3) return Record::End;
    if (c >= 0x85 && c <= 0x8F) return Record::ColourChange;
    if ((c & 0x9E) != 0x80) return Record::Other;
    return (c & 0x01) ? Record::Jump : Record::Stitch;
}

// The records of a written file (512-byte header), by the extension's rules.
inline MachineReading ReadMachineFile(const std::vector<BYTE>& file, const std::string& ext)
{
    MachineReading m;
    Record (*decode)(const BYTE*, int&, int&) = ext == "dsb" ? DsbRecord : ext == "dsz" ? DszRecord : DstRecord;
    int run = 0;
    bool sewn = false;
    Record previous = Record::Other;
    auto endRun = [&] {
        if (run >= 3) ++m.trims;
        run = 0;
    };
    for (size_t at = 512; at + 3 <= file.size(); at += 3) {
        int dx = 0, dy = 0;
        const Record r = decode(file.data() + at, dx, dy);
        if (r == Record::End) {
            m.ended = true;
            break;
        }
        if (r == Record::Jump) {
            ++m.jumps;
            ++run;
        } else {
            endRun();
        }
        if (r == Record::ColourChange) ++m.colourChanges;
        if (r == Record::Jump && m.stitches == 1 && previous == Record::Stitch) m.loneFirst = true;
        previous = r;
        if (r == Record::Stitch) {
            ++m.stitches;
            m.longest = std::max(m.longest, std::hypot((double)dx, (double)dy));
            sewn = true;
        } else if (!sewn) {
            ++m.leadingMoves;
        }
    }
    endRun();
    return m;
}

}  // namespace machinetest
