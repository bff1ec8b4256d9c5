// Opaque fills and 32-bit pictures written straight into a back buffer: the pixels a painter
// gives them, without its work per call.
#pragma once

#include <QColor>
#include <QImage>
#include <QRect>

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

// Rectangles in document coordinates are shifted up by the scroll offset; everything is cut to
// the repaint area (buffer coordinates) and the buffer. The buffer is Format_RGB32.
class CBufferWriter {
public:
    CBufferWriter(QImage& image, const QRect& clip, int offset)
        : m_bits(image.bits()), m_stride(image.bytesPerLine()), m_clip(clip & image.rect()), m_offset(offset)
    {
    }
    void Fill(const QRect& r, const QColor& color) const { FillDevice(r.translated(0, -m_offset), color.rgb()); }
    void FillDevice(const QRect& r, QRgb color) const
    {
        const QRect d = r & m_clip;
        if (d.isEmpty()) return;
        // One row pixel by pixel, the others copied from it.
        QRgb* first = Line(d.top()) + d.left();
        std::fill_n(first, d.width(), color);
        for (int y = d.top() + 1; y <= d.bottom(); ++y) std::memcpy(Line(y) + d.left(), first, (size_t)d.width() * 4);
    }
    // `area` but the holes, which lie left to right along each row they cross. Rows between two
    // hole edges are alike: their white runs are worked out once.
    void FillDeviceExcept(const QRect& area, const std::vector<QRect>& holes, QRgb color) const
    {
        const QRect d = area & m_clip;
        if (d.isEmpty()) return;
        const std::vector<QRgb> row((size_t)d.width(), color);
        std::vector<int> edges{d.top(), d.bottom() + 1};
        for (const QRect& hole : holes) {
            if (hole.isEmpty()) continue;
            if (hole.top() > d.top() && hole.top() <= d.bottom()) edges.push_back(hole.top());
            if (hole.bottom() + 1 > d.top() && hole.bottom() + 1 <= d.bottom()) edges.push_back(hole.bottom() + 1);
        }
        std::sort(edges.begin(), edges.end());
        edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
        std::vector<std::pair<int, int>> runs;  // from, count
        for (size_t band = 0; band + 1 < edges.size(); ++band) {
            const int top = edges[band], bottom = edges[band + 1] - 1;
            runs.clear();
            int x = d.left();
            for (const QRect& hole : holes) {
                if (top < hole.top() || top > hole.bottom() || hole.right() < x) continue;
                if (hole.left() > x) runs.emplace_back(x, std::min(hole.left(), d.right() + 1) - x);
                x = std::max(x, hole.right() + 1);
                if (x > d.right()) break;
            }
            if (x <= d.right()) runs.emplace_back(x, d.right() + 1 - x);
            for (int y = top; y <= bottom; ++y) {
                QRgb* line = Line(y);
                for (const auto& [from, count] : runs) std::memcpy(line + from, row.data(), (size_t)count * 4);
            }
        }
    }
    // `r` but the part `hole` covers.
    void FillAround(const QRect& r, const QRect& hole, const QColor& color) const
    {
        const QRect h = hole & r;
        if (h.isEmpty()) {
            Fill(r, color);
            return;
        }
        Fill(QRect(r.left(), r.top(), r.width(), h.top() - r.top()), color);
        Fill(QRect(r.left(), h.top(), h.left() - r.left(), h.height()), color);
        Fill(QRect(h.right() + 1, h.top(), r.right() - h.right(), h.height()), color);
        Fill(QRect(r.left(), h.bottom() + 1, r.width(), r.bottom() - h.bottom()), color);
    }
    // False, drawing nothing, for a picture the painter would blend or convert.
    bool Copy(QPoint at, const QImage& image) const
    {
        if (image.format() != QImage::Format_RGB32) return false;
        const QRect placed(at - QPoint(0, m_offset), image.size());
        const QRect d = placed & m_clip;
        for (int y = d.top(); y <= d.bottom(); ++y)
            std::memcpy(Line(y) + d.left(),
                        reinterpret_cast<const QRgb*>(image.constScanLine(y - placed.top())) + (d.left() - placed.left()),
                        (size_t)d.width() * 4);
        return true;
    }
    // A row of a glyph's inked pixels: where it starts from the glyph's top left and how many
    // coverages (0-255) it takes.
    struct INK_RUN {
        qint16 x, y, count;
    };
    // The last blend per coverage for one pen: text over a plain background blends the same
    // pixels again and again.
    struct BLEND_MEMO {
        QRgb pen = 0;
        QRgb over[256] = {};  // 0: none (the buffer is opaque)
        QRgb result[256] = {};
    };
    // An opaque pen over a glyph's runs of coverage inside the box `size` with its top left at
    // `at`, cut also to `cut` when that is not null: blended per pixel as Qt's raster painter
    // blends a grey glyph without gamma correction.
    void BlendInk(QPoint at, QSize size, const INK_RUN* runs, size_t count, const uchar* coverage, QRgb pen,
                  const QRect& cut, BLEND_MEMO& memo) const
    {
        const QRect placed(at - QPoint(0, m_offset), size);
        QRect d = placed & m_clip;
        if (!cut.isNull()) d &= cut.translated(0, -m_offset);
        if (d.isEmpty()) return;
        if (memo.pen != pen) {
            memo.pen = pen;
            std::fill_n(memo.over, 256, 0u);
        }
        const int left = d.left() - placed.left(), right = d.right() - placed.left();
        for (size_t k = 0; k < count; coverage += runs[k].count, ++k) {
            const int y = placed.top() + runs[k].y;
            if (y < d.top() || y > d.bottom()) continue;
            const int from = std::max(left, (int)runs[k].x), to = std::min(right, runs[k].x + runs[k].count - 1);
            QRgb* line = Line(y) + placed.left();
            const uchar* c = coverage - runs[k].x;
            for (int x = from; x <= to; ++x) {
                const uint a = c[x];
                QRgb& pixel = line[x];
                if (a == 255) {
                    pixel = pen;
                } else if (memo.over[a] == pixel) {
                    pixel = memo.result[a];
                } else if (a != 0) {
                    memo.over[a] = pixel;
                    pixel = memo.result[a] = ByteMul(pen, a) + ByteMul(pixel, 255 - a);
                }
            }
        }
    }
    auto Filler() const
    {
        return [this](const QRect& r, const QColor& c) { Fill(r, c); };
    }

private:
    // Each channel times a / 255, rounded as Qt rounds it.
    static QRgb ByteMul(QRgb x, uint a)
    {
        quint64 t = (((quint64)x | ((quint64)x << 24)) & 0x00ff00ff00ff00ffull) * a;
        t = (t + ((t >> 8) & 0x00ff00ff00ff00ffull) + 0x0080008000800080ull) >> 8;
        t &= 0x00ff00ff00ff00ffull;
        return (QRgb)t | (QRgb)(t >> 24);
    }
    QRgb* Line(int y) const { return reinterpret_cast<QRgb*>(m_bits + (qsizetype)y * m_stride); }
    uchar* m_bits;
    qsizetype m_stride;
    QRect m_clip;
    int m_offset;
};
