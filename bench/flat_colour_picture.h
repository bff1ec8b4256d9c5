// The flat-colour picture of the picture benches: 2000 x 2000 pixels of the first colour with 64
// discs, bars and (when asked) rings of the others laid over it, the same on every run.
#pragma once

#include <QImage>
#include <QPainter>

inline QImage g_FlatColourPicture(const QRgb* colours, int count, bool rings, int barHeight)
{
    QImage img(2000, 2000, QImage::Format_RGB32);
    img.fill(colours[0]);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, false);
    for (int i = 0; i < 64; ++i) {
        const QColor c(colours[1 + i % (count - 1)]);
        const int x = (i * 397) % 1800, y = (i * 211) % 1800, s = 60 + (i * 53) % 180;
        if (rings && i % 3 == 0) {
            p.setPen(QPen(c, 12));
            p.setBrush(Qt::NoBrush);
        } else {
            p.setPen(Qt::NoPen);
            p.setBrush(c);
        }
        if (i % 4 == 1) p.drawRect(x, y, s, barHeight);
        else p.drawEllipse(x, y, s, s);
    }
    p.end();
    return img;
}
