#include <QFileInfo>
#include <QFontDatabase>
#include <QPainter>
#include <QPrinter>
#include <QScrollBar>

#include <cstdlib>
#include <random>

#include "browser_fixture.h"
#include "buffer_writer.h"
#include "cell_preview.h"
#include "vistrelview.h"

namespace {

// The cells' face in these tests: a font file that scripts/deps.sh installs, loaded by the test,
// so that what fontconfig would give for the cells' family on this machine does not matter.
QFont CellFont()
{
    static const QString family = [] {
        const int id = QFontDatabase::addApplicationFont(QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));
        const QStringList families = QFontDatabase::applicationFontFamilies(id);
        return families.isEmpty() ? QStringLiteral("DejaVu Sans") : families.first();
    }();
    QFont font(family);
    font.setPixelSize(12);
    return font;
}

class ViewTest : public BrowserTest {
protected:
    // A view whose viewport is exactly `width` pixels wide.
    void MakeView(int width = 500, int height = 800)
    {
        m_view = std::make_unique<CVistrelView>();
        m_view->setFrameShape(QFrame::NoFrame);
        m_view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_view->resize(width, height);
        m_view->show();
    }
    QImage Grab() { return m_view->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32); }

    std::unique_ptr<CVistrelView> m_view;
};

const QRgb kGrey = qRgb(212, 208, 200);

TEST_F(ViewTest, ListsEachKindInNameOrderAndRescansWithoutTheExtensionTest)
{
    for (const char* name : {"d.nvd", "c.dsb", "b.DST", "a.nvd", "test.nvd.bak", "xnvd"}) Write(QString::fromLatin1(name), "x");
    MakeView();
    QStringList events;
    QObject::connect(m_view.get(), &CVistrelView::fileSelected, [&](const QString& p, int flag) {
        events << QStringLiteral("%1|%2").arg(p).arg(flag);
    });
    m_view->OnFolderChanged(Folder());
    EXPECT_EQ(m_view->FileNames(), (QStringList{"a.nvd", "d.nvd", "b.DST", "c.dsb"}));
    EXPECT_EQ(events, QStringList{QStringLiteral("|1")});

    m_view->OnCommand(ID_VIEW_DST);
    EXPECT_FALSE(m_view->IsCommandChecked(ID_VIEW_DST));
    EXPECT_EQ(m_view->FileNames(), (QStringList{"a.nvd", "d.nvd", "xnvd", "c.dsb"}));
    EXPECT_EQ(events.size(), 1);  // the pages keep what they show
    m_view->OnCommand(ID_VIEW_DST);
    EXPECT_EQ(m_view->FileNames(), (QStringList{"a.nvd", "d.nvd", "xnvd", "b.DST", "c.dsb"}));
}

TEST_F(ViewTest, LaysOutColumnsAndRowsFromTheCellSize)
{
    for (int i = 0; i < 9; ++i) Write(QStringLiteral("f%1.dst").arg(i), "x");
    MakeView(500);
    m_view->OnFolderChanged(Folder());
    EXPECT_EQ(m_view->Columns(), 4);
    EXPECT_EQ(m_view->Rows(), 3);
    EXPECT_EQ(m_view->PitchHeight(), 215);

    m_view->OnShowInformation();
    EXPECT_EQ(g_nInfoHeight, 15);
    EXPECT_EQ(m_view->PitchHeight(), 140);
    EXPECT_FALSE(m_view->IsCommandChecked(ID_SHOW_INFORMATION));

    for (int width : {0, 600}) {
        SCOPED_TRACE(width);
        CVistrelApp::m_nShowWidth = width;
        m_view->UpdateLayout();
        EXPECT_EQ(m_view->Columns(), 1);
        EXPECT_EQ(m_view->Rows(), 9);
        Grab();  // paints without dividing by zero
    }
}

TEST_F(ViewTest, ClickSelectsByCellPitchAndKeepsTheSelectionOutsideTheCells)
{
    for (int i = 0; i < 5; ++i) Write(QStringLiteral("f%1.dst").arg(i), "x");
    MakeView(500);
    m_view->OnFolderChanged(Folder());
    QStringList paths;
    QObject::connect(m_view.get(), &CVistrelView::fileSelected, [&](const QString& p, int) { paths << p; });
    // Between the pictures of cells 0 and 1 (x 118 is in cell 0's pitch but not its picture).
    EXPECT_TRUE(m_view->SelectAt(QPoint(118, 50)));
    EXPECT_EQ(m_view->Selected(), 0);
    EXPECT_TRUE(m_view->SelectAt(QPoint(130, 220)));  // row 1, column 1: file 5 does not exist
    EXPECT_EQ(m_view->Selected(), 0);
    EXPECT_TRUE(m_view->SelectAt(QPoint(10, 300)));
    EXPECT_EQ(m_view->Selected(), 4);
    EXPECT_EQ(paths, (QStringList{Path("f0.dst"), Path("f0.dst"), Path("f4.dst")}));
}

TEST_F(ViewTest, NativeThumbnailIsShownUnscaledInALargeAreaAndShrunkInASmallOne)
{
    Write("a.nvd", DesignHead(101, QuadrantThumbnail(), 500, 3, 12345, 23456));
    CVistrelApp::m_nShowWidth = 240;
    CVistrelApp::m_nShowHeight = 240;
    MakeView(500, 500);
    m_view->OnFolderChanged(Folder());
    QImage grab = Grab();
    // Picture area (8, 6, 224 x 228): the 220 x 220 thumbnail at (10, 10), one to one.
    EXPECT_EQ(grab.pixel(10, 10), qRgb(200, 0, 0));
    EXPECT_EQ(grab.pixel(229, 10), qRgb(0, 200, 0));
    EXPECT_EQ(grab.pixel(10, 229), qRgb(0, 0, 200));
    EXPECT_EQ(grab.pixel(229, 229), qRgb(230, 230, 0));
    EXPECT_EQ(grab.pixel(119, 119), qRgb(200, 0, 0));
    EXPECT_EQ(grab.pixel(120, 120), qRgb(230, 230, 0));
    EXPECT_EQ(grab.pixel(9, 100), qRgb(128, 128, 128));  // the sunken edge
    EXPECT_EQ(grab.pixel(8, 100), kGrey);

    CVistrelApp::m_nShowWidth = 120;
    CVistrelApp::m_nShowHeight = 120;
    m_view->UpdateLayout();
    grab = Grab();
    // Area (8, 6, 104 x 108): shrunk by the larger ratio to 104 x 104, centred at (8, 8).
    EXPECT_EQ(grab.pixel(8, 8), qRgb(200, 0, 0));
    EXPECT_EQ(grab.pixel(105, 105), qRgb(230, 230, 0));
    EXPECT_EQ(grab.pixel(8, 7), qRgb(128, 128, 128));
    EXPECT_EQ(grab.pixel(50, 113), kGrey);
    const PREVIEW_INFO info = m_view->CellInfo(0);
    EXPECT_EQ(info.nStitches, 500);
    EXPECT_EQ(info.nColors, 3);
    EXPECT_DOUBLE_EQ(info.dHeight, 12.345);
    EXPECT_DOUBLE_EQ(info.dWidth, 23.456);
}

TEST_F(ViewTest, HeaderVersionsZeroAndCurrentShowTheSameSizeLines)
{
    Write("v0.nvd", DesignHead(0, QuadrantThumbnail(), 10, 1, 5000, 7000));
    Write("v101.nvd", DesignHead(101, QuadrantThumbnail(), 10, 1, 5000, 7000));
    MakeView();
    m_view->OnFolderChanged(Folder());
    const QStringList a = CVistrelView::InfoLines("v0.nvd", QFileInfo(Path("v0.nvd")), m_view->CellInfo(0), QString());
    const QStringList b = CVistrelView::InfoLines("v101.nvd", QFileInfo(Path("v101.nvd")), m_view->CellInfo(1), QString());
    EXPECT_EQ(a[4], QStringLiteral("H: 5.00"));
    EXPECT_EQ(a[5], QStringLiteral("W: 7.00"));
    EXPECT_EQ(a.mid(2), b.mid(2));
}

TEST_F(ViewTest, UnreadableFilesShowTheBackgroundAndZeros)
{
    Write("a_v7.nvd", DesignHead(7, QuadrantThumbnail(), 10, 1, 5000, 7000));
    Write("b_cut.nvd", DesignHead(101, QuadrantThumbnail(), 10, 1, 5000, 7000).left(3000));
    Write("c_short.dst", QByteArray(300, '\0'));
    Write("d_header.dst", QByteArray(512, ' '));
    MakeView();
    m_view->OnFolderChanged(Folder());
    const QImage grab = Grab();
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        const PREVIEW_INFO info = m_view->CellInfo(k);
        EXPECT_EQ(info.nStitches, 0);
        EXPECT_EQ(info.nColors, 0);
        EXPECT_EQ(info.dHeight, 0.0);
        EXPECT_EQ(info.dWidth, 0.0);
        EXPECT_EQ(grab.pixel(k * 120 + 60, 60), kGrey);
        const QStringList lines = CVistrelView::InfoLines("n", QFileInfo(Path(m_view->FileNames()[k])), info, QString());
        EXPECT_EQ(lines.mid(2), (QStringList{"S: ", "C: ", "H: ", "W: "}));
        EXPECT_TRUE(lines[1].size() > 3);  // the date still shows
    }
}

// The cell's single stat agrees with the file's status as Qt reads it, the access date in
// local time included; a folder or a missing file is no file and has no date when missing.
TEST_F(ViewTest, CellStatusAgreesWithTheFileInfo)
{
    Write("a.nvd", QByteArray(1234, 'x'));
    {
        QFile f(Path("a.nvd"));
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(QDateTime(QDate(2021, 3, 4), QTime(23, 59, 30)), QFileDevice::FileAccessTime));
        ASSERT_TRUE(f.setFileTime(QDateTime(QDate(2020, 1, 2), QTime(0, 0, 1, 250)), QFileDevice::FileModificationTime));
    }
    const QFileInfo info(Path("a.nvd"));
    const CELL_FILE file = g_CellFileStatus(Path("a.nvd"));
    EXPECT_TRUE(file.isFile);
    EXPECT_EQ(file.size, 1234);
    EXPECT_EQ(file.modifiedMs, info.lastModified().toMSecsSinceEpoch());
    EXPECT_EQ(g_CellReadDate(file), QStringLiteral("2021-03-04"));
    EXPECT_EQ(CVistrelView::InfoLines("a", g_CellReadDate(file), PREVIEW_INFO(), QString()),
              CVistrelView::InfoLines("a", info, PREVIEW_INFO(), QString()));

    const CELL_FILE folder = g_CellFileStatus(Folder());
    EXPECT_FALSE(folder.isFile);
    const CELL_FILE missing = g_CellFileStatus(Path("gone.nvd"));
    EXPECT_FALSE(missing.isFile);
    EXPECT_EQ(g_CellReadDate(missing), QString());
}

// A cell line laid out once draws the pixels drawText draws, scrolled or not, the second time
// from the cache, and a line wider than its rectangle is clipped alike.
TEST_F(ViewTest, CachedCellLinesDrawAsDrawText)
{
    const QFont font = CellFont();
    const QStringList lines = {QStringLiteral("N: design0001.nvd"), QStringLiteral("T: 2026-12-15"),
                               QStringLiteral("S: 1234567"),        QStringLiteral("H: 50.00"),
                               QStringLiteral("W: "),               QStringLiteral("N: 花样设计图.nvd"),
                               QStringLiteral("N: AVAWAY Tf fi ...WWWWWWWWWWWWWWWWWWWWWWWWWWWW")};
    CPreviewCache cache;
    for (const int offset : {0, 37})
        for (int pass = 0; pass < 2; ++pass)
            for (const QString& line : lines) {
                SCOPED_TRACE(line.toStdString());
                QImage expected(120, 40, QImage::Format_RGB32), actual(120, 40, QImage::Format_RGB32);
                expected.fill(qRgb(227, 227, 255));
                actual.fill(qRgb(227, 227, 255));
                const QRect rect(3, 5 + offset, 102, 15);
                {
                    QPainter p(&expected);
                    p.setFont(font);
                    p.translate(0, -offset);
                    p.drawText(rect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, line);
                }
                {
                    QPainter p(&actual);
                    p.setFont(font);
                    p.translate(0, -offset);
                    CVistrelView::DrawCellLine(p, rect, line, cache);
                }
                ASSERT_EQ(actual, expected);
            }
}

TEST(PreviewKind, ComesFromTheTextAfterTheNamesLastPointInAnyCase)
{
    const struct {
        const char* path;
        PreviewKind kind;
    } cases[] = {{"/d/a.nvd", PREVIEW_NVD}, {"/d/b.NvD", PREVIEW_NVD}, {"c.DST", PREVIEW_STITCH}, {"/d/e.dsb", PREVIEW_STITCH},
                 {"/d/f.Dsz", PREVIEW_STITCH}, {"/d/test.nvd.bak", PREVIEW_NONE}, {"/d/xnvd", PREVIEW_NONE},
                 {"/d.nvd/x", PREVIEW_NONE}, {"/d/g.nvdx", PREVIEW_NONE}, {"/d/.dst", PREVIEW_STITCH}};
    for (const auto& c : cases) EXPECT_EQ(g_PreviewKindOf(QString::fromLatin1(c.path)), c.kind) << c.path;
}

// A cell's lines drawn together give what each line drawn alone gives: those of the glyph
// table in one run, one too wide cut at its rectangle, and those the table cannot stand for
// (another script, a ligature, a mark) through Qt; both pens, scrolled, inside a repaint area.
TEST_F(ViewTest, CellLinesDrawnTogetherDrawAsEachAlone)
{
    const QFont font = CellFont();
    const QString alphabet = QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 .:-_()+,'&=ÄéßЖλ");
    QList<QStringList> cells = {
        {"N: design0001.nvd", "T: 2026-12-15", "S: 1234567", "C: 3", "H: 50.00", "W: "},
        {"N: 花样设计图.nvd", "N: fi ffi Tf.nvd", "N: AVAWAY Tf fi ...WWWWWWWWWWWWWWWWWWWWWWWWWWWW", "N: ÉÅ ÿ gjpq",
         QStringLiteral("N: a\u0301b.nvd"), ""},
    };
    std::mt19937 random(101);
    for (int n = 0; n < 60; ++n) {
        QStringList lines;
        for (int k = 0; k < 6; ++k) {
            QString line;
            for (int c = (int)(random() % 26); c > 0; --c) line += alphabet[(qsizetype)(random() % alphabet.size())];
            lines << line;
        }
        cells << lines;
    }
    CPreviewCache alone, together;
    for (const QStringList& lines : cells)
        for (const bool selected : {false, true}) {
            SCOPED_TRACE(lines.join('|').toStdString());
            const QRgb back = selected ? qRgb(10, 36, 106) : qRgb(227, 227, 255);
            const int offset = selected ? 37 : 0;
            const QRect first(5, 4 + offset, 106, 15);
            const QRect area(0, 10, 120, 75);
            QImage expected(120, 100, QImage::Format_RGB32), actual(120, 100, QImage::Format_RGB32),
                direct(120, 100, QImage::Format_RGB32);
            for (QImage* image : {&expected, &actual, &direct}) {
                image->fill(back);
                const CBufferWriter buffer(*image, area, offset);
                QPainter p(image);
                p.setClipRect(area);
                p.translate(0, -offset);
                p.setFont(font);
                p.setPen(selected ? Qt::white : Qt::black);
                if (image == &expected)
                    for (int k = 0; k < lines.size(); ++k) CVistrelView::DrawCellLine(p, first.translated(0, 15 * k), lines[k], alone);
                else
                    CVistrelView::DrawCellLines(p, lines, first, together, image == &direct ? &buffer : nullptr);
            }
            ASSERT_EQ(actual, expected);
            ASSERT_EQ(direct, expected);
        }
    // Offscreen glyphs are grey: the plain lines above were drawn straight into the buffer.
    QImage image(200, 20, QImage::Format_RGB32);
    EXPECT_TRUE(together.Glyphs().DrawLine(QStringLiteral("N: design0001.nvd"), font, QRect(0, 0, 200, 15),
                                           CBufferWriter(image, image.rect(), 0), qRgb(0, 0, 0)));
}

// A name is cut to eight characters and "..." where its width, as QFontMetrics measures it,
// reaches the cell's.
TEST_F(ViewTest, CellNamesAreCutWhereTheirWidthReachesTheCell)
{
    const QFont font = CellFont();
    const QFontMetrics fm(font);
    const QString alphabet = QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 ._-()fiWAVT");
    QStringList names = {"design0001.nvd", "AVAWAY Tf fi.nvd", "花样设计图.nvd", "a.nvd", "trailing .nvd  "};
    std::mt19937 random(7);
    for (int n = 0; n < 200; ++n) {
        QString name;
        for (int c = 1 + (int)(random() % 24); c > 0; --c) name += alphabet[(qsizetype)(random() % alphabet.size())];
        names << name;
    }
    CPreviewCache cache;
    for (const QString& name : names) {
        const int advance = fm.horizontalAdvance(name);
        for (const int width : {advance - 1, advance, advance + 1}) {
            const QString cut = advance >= width ? name.left(8) + QStringLiteral("...") : name;
            ASSERT_EQ(CVistrelView::CellName(name, font, width, cache), cut) << name.toStdString() << " " << width;
        }
    }
}

// Fills and pictures written into the buffer give the painter's pixels, scrolled and cut to the
// repaint area; a fill around holes leaves them as they were.
TEST(BufferWriter, WritesWhatThePainterDraws)
{
    std::mt19937 random(3);
    const auto number = [&](int from, int to) { return from + (int)(random() % (unsigned)(to - from + 1)); };
    QImage picture(23, 17, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) picture.setPixel(x, y, qRgb(x * 11, y * 13, x ^ y));
    for (int n = 0; n < 300; ++n) {
        const QRect clip(number(-10, 60), number(-10, 40), number(0, 150), number(0, 120));
        const int offset = number(0, 40);
        const QRect rect(number(-20, 100), number(-20, 120), number(-2, 60), number(-2, 60));
        const QColor color = QColor::fromRgb(random() | 0xff000000u);
        QImage expected(100, 80, QImage::Format_RGB32);
        expected.fill(qRgb(1, 2, 3));
        QImage actual = expected.copy();
        const CBufferWriter writer(actual, clip, offset);
        {
            QPainter p(&expected);
            p.setClipRect(clip);
            p.translate(0, -offset);
            switch (n % 3) {
            case 0:
                p.fillRect(rect, color);
                writer.Fill(rect, color);
                break;
            case 1:
                p.drawImage(rect.topLeft(), picture);
                ASSERT_TRUE(writer.Copy(rect.topLeft(), picture));
                break;
            default: {
                // Holes side by side in two bands of a grid (one of unequal height, one cut to
                // nothing), the rest of the area white.
                const QRect left(rect.left(), rect.top(), 10, 20), right(rect.left() + 15, rect.top() + 5, 10, 18);
                const QRect lower(rect.left(), rect.top() + 24, 12, 9), lowerRight(rect.left() + 14, rect.top() + 26, 10, 3);
                const std::vector<QRect> holes{left, right, lower, lowerRight, QRect()};
                const QImage before = expected.copy();
                p.resetTransform();
                p.fillRect(rect, Qt::white);
                p.end();
                for (const QRect& hole : holes)
                    for (int y = hole.top(); y <= hole.bottom(); ++y)
                        for (int x = hole.left(); x <= hole.right(); ++x)
                            if (expected.rect().contains(x, y)) expected.setPixel(x, y, before.pixel(x, y));
                writer.FillDeviceExcept(rect, holes, qRgb(255, 255, 255));
            }
            }
        }
        ASSERT_EQ(actual, expected) << n;
    }
}

TEST_F(ViewTest, ThreeColourDstIsDrawnGreenBlueRedWithTwoChanges)
{
    Write("a.dst", ThreeColourDst());
    MakeView();
    m_view->OnFolderChanged(Folder());
    const QImage grab = Grab();
    int green = 0, blue = 0, red = 0, other = 0;
    for (int y = 6; y < 114; ++y)
        for (int x = 8; x < 112; ++x) {
            const QRgb c = grab.pixel(x, y);
            if (c == qRgb(0, 255, 0)) ++green;
            else if (c == qRgb(0, 0, 255)) ++blue;
            else if (c == qRgb(255, 0, 0)) ++red;
            else if (c != qRgb(192, 192, 192)) ++other;
        }
    EXPECT_GT(green, 20);
    EXPECT_GT(blue, 20);
    EXPECT_GT(red, 20);
    EXPECT_EQ(other, 0);
    const PREVIEW_INFO info = m_view->CellInfo(0);
    EXPECT_EQ(info.nColors, 3);
    EXPECT_EQ(info.nStitches, 18);
    EXPECT_DOUBLE_EQ(info.dHeight, 4.5);
    EXPECT_DOUBLE_EQ(info.dWidth, 8.1);  // from the first point at x 9, not from 0
}

// What a writer left after the end record is not the design: colour changes and long moves
// there count for nothing and stretch nothing.
TEST_F(ViewTest, BytesAfterTheEndRecordAreNotTheDesign)
{
    QByteArray file = ThreeColourDst();
    for (int i = 0; i < 4; ++i) file.append("\x00\x00\xC3\x51\x51\x83\x51\x51\x03", 9);
    file.append("\x1A\x00", 2);
    Write("a.dst", file);
    MakeView();
    m_view->OnFolderChanged(Folder());
    Grab();
    const PREVIEW_INFO info = m_view->CellInfo(0);
    EXPECT_EQ(info.nColors, 3);
    EXPECT_EQ(info.nStitches, 18);
    EXPECT_DOUBLE_EQ(info.dHeight, 4.5);
    EXPECT_DOUBLE_EQ(info.dWidth, 8.1);
}

// "C:" reads the colours for every kind of file: a machine file's colour changes and its first
// thread, a native design the colours it stored.
TEST_F(ViewTest, TheColourLineCountsThreadColoursForEveryKind)
{
    std::vector<std::array<unsigned char, 3>> one;
    for (int i = 0; i < 4; ++i) one.push_back({0x20, 0x00, 0x03});
    Write("one.dst", DstFile(one));
    Write("three.dst", ThreeColourDst());
    Write("two.nvd", DesignHead(101, QuadrantThumbnail(), 10, 2, 5000, 7000));
    MakeView();
    m_view->OnFolderChanged(Folder());
    Grab();
    const struct {
        const char* name;
        const char* line;
    } cases[] = {{"one.dst", "C: 1"}, {"three.dst", "C: 3"}, {"two.nvd", "C: 2"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int cell = (int)m_view->FileNames().indexOf(QString::fromLatin1(c.name));
        ASSERT_GE(cell, 0);
        const QStringList lines = CVistrelView::InfoLines(c.name, QString(), m_view->CellInfo(cell), QString());
        EXPECT_EQ(lines[3], QString::fromLatin1(c.line));
    }
}

TEST_F(ViewTest, RepaintAndScrollBackComeFromTheCacheAndAChangedFileIsReadAgain)
{
    for (int i = 0; i < 9; ++i) Write(QStringLiteral("f%1.nvd").arg(i), DesignHead(101, QuadrantThumbnail(), 10, 1, 5, 5));
    Write("z.dst", ThreeColourDst());
    MakeView(500, 300);
    m_view->OnFolderChanged(Folder());
    const QImage first = Grab();
    const int opened = g_PreviewFilesOpened();
    m_view->verticalScrollBar()->setValue(m_view->verticalScrollBar()->maximum());
    const QImage scrolled = Grab();
    EXPECT_NE(scrolled, first);
    const int openedAfterScroll = g_PreviewFilesOpened();
    m_view->verticalScrollBar()->setValue(0);
    EXPECT_EQ(Grab(), first);
    m_view->verticalScrollBar()->setValue(m_view->verticalScrollBar()->maximum());
    EXPECT_EQ(Grab(), scrolled);
    EXPECT_EQ(g_PreviewFilesOpened(), openedAfterScroll);
    EXPECT_GE(openedAfterScroll, opened);

    // f0 rewritten with a black thumbnail: its cell changes at the next paint, the others not.
    m_view->verticalScrollBar()->setValue(0);
    QImage black(220, 220, QImage::Format_RGB32);
    black.fill(Qt::black);
    Write("f0.nvd", DesignHead(101, black, 1, 1, 1, 1));
    {
        QFile f(Path("f0.nvd"));
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        f.setFileTime(QDateTime::currentDateTime().addSecs(10), QFileDevice::FileModificationTime);
    }
    const QImage after = Grab();
    EXPECT_EQ(first.pixel(20, 20), qRgb(200, 0, 0));
    EXPECT_EQ(after.pixel(20, 20), qRgb(0, 0, 0));
    EXPECT_EQ(after.pixel(130, 20), first.pixel(130, 20));
}

TEST_F(ViewTest, PrintingFitsCellsOnPagesWithAtLeastOneCell)
{
    for (int i = 0; i < 12; ++i) Write(QStringLiteral("f%1.nvd").arg(i, 2, 10, QLatin1Char('0')), DesignHead(101, QuadrantThumbnail(), 1, 1, 1, 1));
    MakeView();
    m_view->OnFolderChanged(Folder());
    CVistrelApp::m_nShowWidth = 250;
    // s = 1: 1000 / 255 gives 3 columns, 900 / 215 gives 4 rows.
    m_view->BeginPrinting(1000, 900);
    EXPECT_EQ(m_view->CellsPerPage(), 12);
    EXPECT_EQ(m_view->PageCount(), 1);
    QImage page(1000, 900, QImage::Format_RGB32);
    page.fill(Qt::white);
    {
        QPainter p(&page);
        m_view->PrintPage(p, 1);
    }
    m_view->EndPrinting();
    // Margin 117: cell 0's picture area is (123, 6, 243 x 108); the thumbnail fills its height
    // at about 108 x 108, centred from x 190.
    EXPECT_EQ(page.pixel(200, 20), qRgb(200, 0, 0));
    EXPECT_EQ(page.pixel(290, 100), qRgb(230, 230, 0));
    EXPECT_EQ(page.pixel(150, 60), qRgb(255, 255, 255));

    Write("f12.nvd", "x");
    m_view->OnFolderChanged(Folder());
    m_view->BeginPrinting(1000, 900);
    EXPECT_EQ(m_view->PageCount(), 2);
    // A page narrower or lower than one cell still takes one column or row.
    struct Case {
        int w, h, cells, pages;
    } cases[] = {{100, 1000, 4, 4}, {1000, 100, 3, 5}};
    for (const Case& c : cases) {
        m_view->BeginPrinting(c.w, c.h);
        EXPECT_EQ(m_view->CellsPerPage(), c.cells) << c.w;
        EXPECT_EQ(m_view->PageCount(), c.pages) << c.w;
    }
    m_view->EndPrinting();
}

// The six information lines under a printed thumbnail are whole, on a page as coarse as the print
// preview's: each stands in its text box, none reaches the box's lower edge or runs on into the gap
// above the next row, which would cut it.
TEST_F(ViewTest, PrintedInformationLinesAreWhole)
{
    for (const char* name : {"a.dst", "b.dst", "c.dst", "d.dst"}) Write(QString::fromLatin1(name), ThreeColourDst());
    MakeView();
    m_view->OnFolderChanged(Folder());
    CVistrelApp::m_nShowWidth = 250;
    const bool shown = CVistrelApp::m_bShowInformation;
    if (!shown) m_view->OnShowInformation();
    m_view->BeginPrinting(1000, 900);  // s = 1: 3 columns; lines of 15 pixels, a text box of 90
    QImage page(1000, 900, QImage::Format_RGB32);
    page.fill(Qt::white);
    {
        QPainter p(&page);
        m_view->PrintPage(p, 1);
    }
    m_view->EndPrinting();
    if (!shown) m_view->OnShowInformation();
    if (const char* dir = std::getenv("NRV_TEST_OUTPUT")) page.save(QString::fromLocal8Bit(dir) + QStringLiteral("/browser_print_lines.png"));
    // Cell 0's text box: inside its edges from x left + 2 to right - 2, y 122 to 208; its lower edge
    // is row 209 and the next row's picture starts at 216.
    const int left = (1000 % 255) / 2 + 2, right = left + 250;
    auto inked = [&](int y) {
        for (int x = left + 2; x < right - 2; ++x)
            if (qGray(page.pixel(x, y)) < 128) return true;
        return false;
    };
    int bands = 0;
    for (int y = 122; y <= 208; ++y)
        if (inked(y) && !inked(y - 1)) ++bands;
    EXPECT_EQ(bands, 6);
    EXPECT_FALSE(inked(208)) << "the last line meets the box's edge";
    for (int y = 210; y < 216; ++y) EXPECT_FALSE(inked(y)) << "a line runs on below its box at row " << y;
}

TEST_F(ViewTest, PrintsEveryPageToThePrinter)
{
    for (int i = 0; i < 3; ++i) Write(QStringLiteral("f%1.nvd").arg(i), DesignHead(101, QuadrantThumbnail(), 1, 1, 1, 1));
    Write("z.dst", ThreeColourDst());
    MakeView();
    m_view->OnFolderChanged(Folder());
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString pdf = m_dir.filePath(QStringLiteral("grid.pdf"));
    printer.setOutputFileName(pdf);
    m_view->PrintTo(printer);
    EXPECT_EQ(m_view->PageCount(), 1);
    EXPECT_GT(QFileInfo(pdf).size(), 1000);
}

}  // namespace
