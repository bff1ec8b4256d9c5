#include "controls/control_bitmaps.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <numbers>

// The resource's registration would be dropped from the static library otherwise.
static void InitSequinStyles() { Q_INIT_RESOURCE(sequin_styles); }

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

// The start and end point picture: a small embroidered flower on fabric under a two-by-two grid
// whose nine crossings are the anchors of the design's extent. The inactive form is the same
// picture faded to grey.
QImage AnchorPicture(bool active)
{
    QImage img(94, 90, QImage::Format_RGB32);
    img.fill(QColor(240, 236, 226));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF centre(47, 45);
    // Petals as satin strokes, then the centre.
    p.setPen(QPen(QColor(200, 40, 70), 1.2));
    for (int petal = 0; petal < 6; ++petal) {
        p.save();
        p.translate(centre);
        p.rotate(petal * 60.0);
        for (int k = -6; k <= 6; k += 2) p.drawLine(QPointF(k * 0.9, -9 + std::abs(k) * 0.5), QPointF(k * 0.6, -27 + std::abs(k) * 1.6));
        p.restore();
    }
    p.setPen(QPen(QColor(230, 170, 20), 1.5));
    for (int k = -5; k <= 5; k += 2) p.drawLine(QPointF(centre.x() + k, centre.y() - 6), QPointF(centre.x() + k, centre.y() + 6));
    // The grid: the design's extent and its middle lines, with the nine anchors.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(QColor(60, 60, 60), 1, Qt::DashLine));
    p.drawRect(8, 8, 78, 74);
    p.drawLine(47, 8, 47, 82);
    p.drawLine(8, 45, 86, 45);
    p.end();
    if (!active) {
        for (int y = 0; y < img.height(); ++y) {
            auto* row = reinterpret_cast<QRgb*>(img.scanLine(y));
            for (int x = 0; x < img.width(); ++x) {
                const int grey = 128 + qGray(row[x]) / 2;
                row[x] = qRgb(grey, grey, grey);
            }
        }
    }
    return img;
}

// A lettering baseline: the line in thread red with three letters standing on it, upright to the
// way the text runs. Baselines 0 free, 1 fixed, 2 clockwise arc, 3 counter-clockwise arc, 4 any
// shape; on white, so each is its own mask.
QImage BaselinePicture(int kind)
{
    const int w = 40, h = 20;
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor thread(200, 40, 40), ink(0, 0, 128);
    const QPen letterPen(ink, 2.2, Qt::SolidLine, Qt::FlatCap);
    constexpr double kPi = std::numbers::pi;
    // Point and direction of travel along the line at t in 0..1.
    std::function<QPointF(double)> at;
    switch (kind) {
    case 1: at = [](double t) { return QPointF(3 + 34 * t, 16); }; break;
    case 2: at = [](double t) {  // over the top of a circle, left to right
        const double a = kPi * (0.82 - 0.64 * t);
        return QPointF(20 + 19 * std::cos(a), 22 - 12 * std::sin(a));
    }; break;
    case 3: at = [](double t) {  // under the bottom of a circle, left to right
        const double a = kPi * (1.18 + 0.64 * t);
        return QPointF(20 + 19 * std::cos(a), 6 - 12 * std::sin(a));
    }; break;
    case 4: at = [](double t) { return QPointF(3 + 34 * t, 14 + 3.5 * std::sin(2 * kPi * t)); }; break;
    default: break;
    }
    const double stands[3] = {0.2, 0.5, 0.8};
    if (!at) {
        // Free: each letter on a short line of its own, at a height of its own.
        const double heights[3] = {17, 12, 15};
        for (int i = 0; i < 3; ++i) {
            const double x = 5 + i * 12.5;
            p.setPen(QPen(thread, 1.2, Qt::DotLine));
            p.drawLine(QPointF(x - 4, heights[i]), QPointF(x + 5, heights[i]));
            p.setPen(letterPen);
            p.drawLine(QPointF(x, heights[i] - 0.5), QPointF(x, heights[i] - 9));
        }
        return img;
    }
    QPainterPath line(at(0));
    for (int i = 1; i <= 40; ++i) line.lineTo(at(i / 40.0));
    p.setPen(QPen(thread, 1.4));
    p.drawPath(line);
    for (double t : stands) {
        const QPointF a = at(t), b = at(t + 0.01);
        QPointF up(b.y() - a.y(), a.x() - b.x());
        up /= std::hypot(up.x(), up.y());
        p.setPen(letterPen);
        p.drawLine(a + up * 0.7, a + up * 8.5);
    }
    if (kind == 2 || kind == 3) {
        // The way round the circle the text runs: an arrowhead at the line's end.
        const QPointF tip = at(1), back = at(0.93);
        QPointF along = tip - back;
        along /= std::hypot(along.x(), along.y());
        const QPointF side(-along.y(), along.x());
        p.setPen(Qt::NoPen);
        p.setBrush(thread);
        p.drawPolygon(QPolygonF({tip + along * 1.5, tip - along * 3.5 + side * 2.8, tip - along * 3.5 - side * 2.8}));
    }
    return img;
}

}  // namespace

QImage g_LoadBitmapResource(unsigned id)
{
    if (id >= 255 && id <= 284) {
        static const bool registered = (InitSequinStyles(), true);
        (void)registered;
        return QImage(QStringLiteral(":/nrv-sequin-styles/style%1.png").arg(id - 255, 2, 10, QLatin1Char('0')))
            .convertToFormat(QImage::Format_RGB32);
    }
    switch (id) {
    case 177: return ScalableMark();
    case 292: return Squares(2, 1, QColor(0, 128, 0));   // rows
    case 294: return Squares(1, 2, QColor(0, 128, 0));   // columns
    case 293: return Spacing(true);                       // row spacing
    case 295: return Spacing(false);                      // column spacing
    case 296: return Wreath(false);                       // wreath spacing
    case 297: return Wreath(true);                        // wreath angle
    case 320: case 321: case 322: case 323: case 324: return BaselinePicture((int)id - 320);
    case 645: return AnchorPicture(true);                 // start and end anchors
    case 646: return AnchorPicture(false);                // the same, inactive
    default: return QImage();
    }
}
