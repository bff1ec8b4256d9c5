// Every capital, digit and common mark of the system font, built as columns and stitched, covers
// the glyph as Qt draws it from the same face: straight, and turned as on an arc.
#include <gtest/gtest.h>

#include <QFont>
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>

#include <cmath>
#include <string>

#include "afxgdi.h"
#include "model/nrvstyle.h"
#include "primitives/word.h"
#include "quorith/angles.h"
#include "records/draw_para.h"
#include "word_test_support.h"

namespace {

constexpr int O = 6000000;
constexpr int kEm = 100;        // logical units of the font, 100 design units each: a 10 mm em
constexpr double kPixel = 100;  // design units per raster pixel (0.1 mm)
constexpr int kSide = 200;      // raster side, pixels

void EnsureApp()
{
    static int argc = 1;
    static char name[] = "word_glyph_cover";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) new QApplication(argc, argv);
}

// Design units to raster pixels, the character's centre in the middle of the raster.
QTransform ToPixels(CTPoint centre)
{
    return QTransform::fromTranslate(-centre.x, -centre.y) * QTransform::fromScale(1 / kPixel, 1 / kPixel) *
           QTransform::fromTranslate(kSide / 2.0, kSide / 2.0);
}

// The turn the parts were given, as a transform of design units.
QTransform Turn(CTPoint centre, double angle)
{
    CTPoint a = centre, b(centre.x + 10000, centre.y), c(centre.x, centre.y + 10000);
    g_RotationPoint(centre, a, angle);
    g_RotationPoint(centre, b, angle);
    g_RotationPoint(centre, c, angle);
    const QTransform linear((b.x - a.x) / 10000.0, (b.y - a.y) / 10000.0, (c.x - a.x) / 10000.0,
                            (c.y - a.y) / 10000.0, 0, 0);
    const QPointF moved = linear.map(QPointF(centre.x, centre.y));
    return linear * QTransform::fromTranslate(a.x - moved.x(), a.y - moved.y());
}

struct Cover {
    double covered = 0;  // share of the glyph's pixels under stitches
    double astray = 0;   // share of stitched pixels more than 0.5 mm outside the glyph
};

Cover Measure(const QPainterPath& glyph, CNrvPWord& w, const QTransform& toPixels)
{
    QImage ref(kSide, kSide, QImage::Format_Grayscale8), near(ref.size(), ref.format()), sewn(ref.size(), ref.format());
    ref.fill(0);
    near.fill(0);
    sewn.fill(0);
    {
        QPainter p(&ref);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.fillPath(toPixels.map(glyph), Qt::white);
        QPainter q(&near);
        q.setPen(QPen(Qt::white, 10.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        q.setBrush(Qt::white);
        q.drawPath(toPixels.map(glyph));
    }
    QPainter s(&sewn);
    s.setPen(QPen(Qt::white, 6.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    for (POSITION p = w.m_listParts.GetHeadPosition(); p;) {
        CNrvPrimitive* part = w.m_listParts.GetNext(p);
        QPolygonF line;
        CStitchPos st;
        for (POSITION q = part->GetFirstStitchPosition(); q;) {
            part->GetNextStitch(st, q);
            line << toPixels.map(QPointF(st.x, st.y));
        }
        s.drawPolyline(line);
    }
    s.end();
    long inGlyph = 0, under = 0, stitched = 0, outside = 0;
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            const bool g = qGray(ref.pixel(x, y)) > 127, st = qGray(sewn.pixel(x, y)) > 127;
            inGlyph += g;
            under += g && st;
            stitched += st;
            outside += st && qGray(near.pixel(x, y)) <= 127;
        }
    return {inGlyph ? (double)under / inGlyph : 0.0, stitched ? (double)outside / stitched : 1.0};
}

// The glyphs of the table that are not sewn whole, one line each.
std::string Faults(const QString& table)
{
    EnsureApp();
    QFont face(QStringLiteral("DejaVu Sans"));
    QRawFont raw = QRawFont::fromFont(face);
    if (!raw.isValid()) return "no face";
    raw.setPixelSize(kEm);
    wordtest::FontDC f(-kEm);
    CNrvStyle style;
    std::string faults;
    for (int i = 0; i < table.size(); ++i) {
        const QChar ch = table[i];
        const QList<quint32> index = raw.glyphIndexesForString(QString(ch));
        if (index.size() != 1) return "no glyph for " + std::string(1, ch.toLatin1());
        // Qt's path has y downwards from the baseline, as the character's parts.
        const QPainterPath glyph =
            QTransform::fromScale(100, 100).map(raw.pathForGlyph(index[0])) * QTransform::fromTranslate(O, O);
        CNrvPWord w(&style, ch.unicode(), WORD_BUILD_COLUMNS);
        w.BuildFromTrueTypeGlyph(&f.dp);
        if (w.IsEmpty()) faults += std::string(1, ch.toLatin1()) + ": empty\n";
        const QRectF box = glyph.boundingRect();
        const CTPoint centre((int)box.center().x(), (int)box.center().y());
        // Turned as the characters of an arc are, from -50 to 50 degrees along the table.
        const double angle = (-50.0 + 100.0 * i / (table.size() - 1)) * 3.14159265358979 / 180.0;
        for (bool turned : {false, true}) {
            CNrvPWord* c = nullptr;
            w.CloneInto(&c);
            if (turned) c->RotateAboutPoint(centre, angle);
            c->GenerateStitches();
            const QPainterPath ref = turned ? Turn(centre, angle).map(glyph) : glyph;
            const Cover cover = Measure(ref, *c, ToPixels(centre));
            if (cover.covered < 0.9 || cover.astray > 0.05)
                faults += std::string(1, ch.toLatin1()) + (turned ? " turned" : "") + ": covered " +
                          std::to_string(cover.covered) + ", astray " + std::to_string(cover.astray) + "\n";
            delete c;
        }
    }
    return faults;
}

}  // namespace

TEST(WordGlyphCover, EveryCapitalIsSewnWhole)
{
    EXPECT_EQ(Faults(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ")), "");
}

TEST(WordGlyphCover, EveryDigitAndCommonMarkIsSewnWhole)
{
    EXPECT_EQ(Faults(QStringLiteral("0123456789.,:;!?-()/&%#@+=\"'")), "");
}

// Contour on 12 mm letters built as columns sews its lines in stitches of about the stitch length
// (4 mm): where a column's lines run to a point they are not thinned into long stitches.
TEST(WordGlyphCover, ContourLettersKeepTheirStitchLength)
{
    EnsureApp();
    wordtest::FontDC f(-120);
    CNrvStyle style;
    for (QChar ch : QStringLiteral("Bobo8&@")) {
        SCOPED_TRACE(std::string(1, ch.toLatin1()));
        CNrvPWord w(&style, ch.unicode(), WORD_BUILD_COLUMNS);
        w.m_fill.m_nStitchType = FILL_CONTOUR;
        w.BuildFromTrueTypeGlyph(&f.dp);
        w.GenerateStitches();
        ASSERT_GT(w.GetPartCount(), 0);
        double longest = 0;
        for (POSITION p = w.m_listParts.GetHeadPosition(); p;) {
            CNrvPrimitive* part = w.m_listParts.GetNext(p);
            CStitchPos st, prev;
            bool sewn = false;
            for (POSITION q = part->GetFirstStitchPosition(); q;) {
                part->GetNextStitch(st, q);
                const bool stitch = st.nStitchKind < 2 || st.nStitchKind > 5;
                if (stitch && sewn) longest = std::max(longest, std::hypot(st.x - prev.x, st.y - prev.y));
                prev = st;
                sewn = stitch;
            }
        }
        EXPECT_LE(longest, 4500);
    }
}
