#include "controls/control_bitmaps.h"

#include <QPainter>

namespace {

const QColor kKey(192, 192, 192);

QImage Blank(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(kKey);
    return img;
}

// A small grid of squares: rows x cols, for the array copy's pictures.
QImage Squares(int rows, int cols, QColor colour)
{
    QImage img = Blank(16, 16);
    QPainter p(&img);
    const int cw = 14 / cols, ch = 14 / rows;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) p.fillRect(1 + c * cw, 1 + r * ch, cw - 1, ch - 1, colour);
    return img;
}

// A double arrow across the picture, horizontal or vertical, for the spacings.
QImage Spacing(bool vertical)
{
    QImage img = Blank(16, 16);
    QPainter p(&img);
    p.setPen(QColor(0, 0, 128));
    if (vertical) {
        p.drawLine(8, 2, 8, 13);
        p.drawLine(5, 5, 8, 2), p.drawLine(11, 5, 8, 2);
        p.drawLine(5, 10, 8, 13), p.drawLine(11, 10, 8, 13);
        p.drawLine(3, 1, 13, 1), p.drawLine(3, 14, 13, 14);
    } else {
        p.drawLine(2, 8, 13, 8);
        p.drawLine(5, 5, 2, 8), p.drawLine(5, 11, 2, 8);
        p.drawLine(10, 5, 13, 8), p.drawLine(10, 11, 13, 8);
        p.drawLine(1, 3, 1, 13), p.drawLine(14, 3, 14, 13);
    }
    return img;
}

// Dots on a ring, for the wreath copy; with a pointer for its angle.
QImage Wreath(bool angle)
{
    QImage img = Blank(16, 16);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, false);
    const QPoint dots[6] = {{7, 1}, {12, 4}, {12, 10}, {7, 13}, {2, 10}, {2, 4}};
    for (const QPoint& d : dots) p.fillRect(d.x(), d.y(), 2, 2, QColor(128, 0, 0));
    if (angle) {
        p.setPen(QColor(0, 0, 128));
        p.drawLine(8, 8, 8, 3);
        p.drawLine(8, 8, 12, 7);
    }
    return img;
}

// "T" in a box: the mark of a scalable font.
QImage ScalableMark()
{
    QImage img(15, 12, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setPen(QColor(0, 0, 128));
    p.drawLine(2, 1, 10, 1);
    p.drawLine(6, 1, 6, 10);
    p.drawLine(4, 10, 8, 10);
    return img;
}

// One sequin style of the sequin-run panel (32 x 17): the sequin between its neighbours, with the
// style's tacking stitches; the thirty styles differ in tack count, side and crossing.
QImage SequinStyle(int style)
{
    QImage img = Blank(32, 17);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QColor(128, 128, 128));
    p.setBrush(QColor(230, 230, 200));
    p.drawEllipse(10, 2, 12, 12);
    p.drawLine(0, 8, 9, 8);
    p.drawLine(23, 8, 31, 8);
    p.setPen(QColor(0, 0, 160));
    const int tacks = 1 + style % 3;
    const int side = (style / 3) % 2;   // 0 left, 1 both sides
    const bool cross = (style / 6) % 2;
    const int row = style / 12;          // 0 to 2: tack length
    for (int t = 0; t < tacks; ++t) {
        const int y = 4 + t * 4;
        p.drawLine(16, 8, 10 - row, y);
        if (side) p.drawLine(16, 8, 22 + row, y);
    }
    if (cross) {
        p.drawLine(12, 4, 20, 12);
        p.drawLine(12, 12, 20, 4);
    }
    return img;
}

}  // namespace

QImage g_LoadBitmapResource(unsigned id)
{
    switch (id) {
    case 177: return ScalableMark();
    case 292: return Squares(2, 1, QColor(0, 128, 0));   // rows
    case 294: return Squares(1, 2, QColor(0, 128, 0));   // columns
    case 293: return Spacing(true);                       // row spacing
    case 295: return Spacing(false);                      // column spacing
    case 296: return Wreath(false);                       // wreath spacing
    case 297: return Wreath(true);                        // wreath angle
    default:
        // The thirty sequin styles.
        if (id >= 255 && id <= 284) return SequinStyle((int)id - 255);
        return QImage();
    }
}
