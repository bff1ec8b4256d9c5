// What the tests that save a design with Other > Save as DST read back from the file: the header's
// extents and a tally of the records.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

namespace frametest {

struct SavedDst {
    bool read = false;   // the file is there and longer than its header
    bool ended = false;  // the records reach the end record 0xF3
    int width = -1, height = -1;  // the header's extents, tenths of a millimetre
    int records = 0;     // records before the end record
    int stitches = 0;    // needle records
    int jumps = 0;       // jump records
    int jumpRuns = 0;    // runs of three or more jumps in a row: a machine cuts the thread there
};

// Bit 7 of a record's third byte marks a jump, bits 7 and 6 a colour change, 0xF3 the end.
inline SavedDst ReadSavedDst(const QString& path)
{
    SavedDst d;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return d;
    const QByteArray dst = f.readAll();
    if (dst.size() <= 512) return d;
    d.read = true;
    auto extent = [&](const char* key) {
        const int at = dst.indexOf(key);
        return at < 0 || at >= 512 ? -1 : dst.mid(at + 3, 5).trimmed().toInt();
    };
    d.width = extent("+X:") + extent("-X:");
    d.height = extent("+Y:") + extent("-Y:");
    int run = 0;
    for (int i = 512; i + 2 < dst.size(); i += 3) {
        const unsigned char b2 = (unsigned char)dst[i + 2];
        if ((d.ended = b2 == 0xF3)) break;
        ++d.records;
        if ((b2 & 0x80) && !(b2 & 0x40)) {
            ++d.jumps;
            if (++run == 3) ++d.jumpRuns;
        } else {
            run = 0;
            if (!(b2 & 0xC0)) ++d.stitches;
        }
    }
    return d;
}

}  // namespace frametest
