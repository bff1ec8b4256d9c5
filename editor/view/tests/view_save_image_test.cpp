// Image > Save Image offers the picture types it writes, and writes each of them.
#include <QFileInfo>
#include <QImage>
#include <QStringList>

#include "view/tests/output_route.h"

using namespace outputtest;

namespace {

// A small picture is inserted and saved once, only to capture the filter handed to the file
// dialog. The extensions parsed from that filter then drive a loop that saves through the same
// command and loads each result back, so the offer and the writer are checked against each other.
class SaveImage : public OutputRoute {};

// The masks' extensions of a "text|mask|text|mask||" filter.
QStringList Offered(const CString& filter)
{
    const QStringList parts = Q(filter).split(QLatin1Char('|'));
    QStringList exts;
    // Odd positions hold the masks: "Bitmap|*.bmp||" splits into the text, "*.bmp" and two empty
    // parts, so index 1 gives BMP and the empty part at index 3 fails the "*." test.
    for (int i = 1; i < parts.size(); i += 2)
        if (parts[i].startsWith(QStringLiteral("*."))) exts << parts[i].mid(2).toUpper();
    return exts;
}

TEST_F(SaveImage, OffersTheTypesItWritesAndWritesEachOfThem)
{
    QImage img(40, 30, QImage::Format_RGB32);
    img.fill(Qt::red);
    ASSERT_TRUE(img.save(Path(QStringLiteral("p.png"))));
    RECT rc;
    S().InsertImageFile(rc, C(Path(QStringLiteral("p.png"))));
    ASSERT_TRUE(Enabled(33341));

    AnswerFile(Path(QStringLiteral("first.bmp")));
    ASSERT_TRUE(Run(33341));
    ASSERT_FALSE(Seam().m_fileRequests.empty());
    const QStringList offered = Offered(Seam().m_fileRequests.back().strFilter);
    EXPECT_EQ(offered, (QStringList{QStringLiteral("BMP"), QStringLiteral("JPG"), QStringLiteral("PNG"),
                                    QStringLiteral("TIF"), QStringLiteral("GIF")}));
    for (const QString& ext : offered) {
        SCOPED_TRACE(ext.toStdString());
        Seam().m_shownTexts.clear();
        const QString path = Path(QStringLiteral("saved.") + ext.toLower());
        AnswerFile(path);
        ASSERT_TRUE(Run(33341));
        EXPECT_TRUE(Seam().m_shownTexts.empty());
        EXPECT_GT(QFileInfo(path).size(), 0);
        // Decoding the file at 40 by 30 proves more than its length does.
        EXPECT_EQ(QImage(path).size(), QSize(40, 30));
    }
    // A type it cannot write, typed by hand, is still refused with the message.
    Seam().m_shownTexts.clear();
    AnswerFile(Path(QStringLiteral("typed.pcx")));
    ASSERT_TRUE(Run(33341));
    ASSERT_EQ(Seam().m_shownTexts.size(), 1u);
    EXPECT_EQ(Seam().m_shownTexts[0], g_LoadResString(50855));
}

}  // namespace
