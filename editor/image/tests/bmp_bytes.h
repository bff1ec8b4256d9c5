// 24-bit .BMP files written from the format's rules, for the picture tests.
#pragma once

#include <QByteArray>

#include <cstdint>
#include <cstring>

namespace bmptest {

// Bytes of one pixel row, padded to four.
inline int BmpRowBytes(int w) { return (w * 3 + 3) / 4 * 4; }

// File header and info header of a w x h picture; pixelBytes of rows are to follow (the file and
// image sizes count them), ppm pixels a metre both ways (0: no resolution stated).
inline QByteArray BmpHeader(int w, int h, int pixelBytes = 0, int ppm = 0)
{
    QByteArray b(54, '\0');
    auto put16 = [&](int at, uint16_t v) { memcpy(b.data() + at, &v, 2); };
    auto put32 = [&](int at, uint32_t v) { memcpy(b.data() + at, &v, 4); };
    b[0] = 'B', b[1] = 'M';
    put32(2, (uint32_t)(54 + pixelBytes));
    put32(10, 54);
    put32(14, 40);
    put32(18, (uint32_t)w);
    put32(22, (uint32_t)h);
    put16(26, 1);
    put16(28, 24);
    put32(34, (uint32_t)pixelBytes);
    put32(38, (uint32_t)ppm);
    put32(42, (uint32_t)ppm);
    return b;
}

}  // namespace bmptest
