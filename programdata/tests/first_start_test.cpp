// A first start from the program folder the build made, by a user with an empty home folder: the
// first text comes out as letters, the property bar's Save writes the template, and the motif fill
// finds the shipped motif.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QFontInfo>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "afxmsgbox.h"
#include "afxpath.h"
#include "afxvkeys.h"
#include "app/tests/started_frame.h"
#include "program_folder.h"
#include "dialogs/sheet/letters_page.h"
#include "dialogs/sheet/special_pages.h"
#include "globals/dialog_seam.h"
#include "model/nrvstyle.h"
#include "panes/property_dialog_bar.h"
#include "params/param_archives.h"
#include "primitives/complex.h"
#include "primitives/letter.h"
#include "primitives/word.h"
#include "records/draw_para.h"
#include "records/unit_conversions.h"
#include "view/nrvembview.h"

namespace {

using programtest::O;
using programtest::ProgramFolder;

const QString kManual = QStringLiteral("NorvaneDraw UserManual.pdf");

// Stands in for the desktop's viewer: notes what it is asked to open.
class ViewerStandIn : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    void open(const QUrl& url) { opened << url; }
};

TEST_F(ProgramFolder, FirstTextIsLettersTheTemplateSavesAndTheMotifFillFindsItsMotif)
{
    ASSERT_TRUE(QDir(m_home.path()).isEmpty());
    ASSERT_TRUE(Start());
    m_view = F()->GetActiveEmbView();
    ASSERT_NE(m_view, nullptr);
    F()->show();

    // No letter font is shipped: a new text is set in the interface's font.
    const QString face = QFontInfo(QApplication::font()).family();
    EXPECT_EQ(S().m_DefLetterPara.m_nFontType, 1);
    EXPECT_EQ(QString::fromStdString(S().m_DefLetterPara.m_strFont.ToUtf8()), face);

    // Tool > Text, two clicks, Enter, "Norv", OK.
    ASSERT_TRUE(R()->TriggerCommand(32866));
    Click(O, O);
    Click(O + 8000, O);
    g_DialogSeam().m_answers = {IDOK};
    g_DialogSeam().m_valueAnswers = {QVariantMap{{QStringLiteral("m_strText"), QStringLiteral("Norv")}}};
    Key(VK_RETURN);
    ASSERT_EQ(S().m_listObject.GetCount(), 1);
    auto* text = dynamic_cast<CNrvPLetter*>(Last());
    ASSERT_NE(text, nullptr);
    ASSERT_EQ(text->GetCharacters().GetCount(), 4);
    // Letters, not four equal boxes: the capital stands taller than the "o".
    RECT n, o;
    text->GetCharacters().GetHead()->GetRect(n);
    text->GetCharacters().GetAt(text->GetCharacters().FindIndex(1))->GetRect(o);
    EXPECT_GT(n.bottom - n.top, (o.bottom - o.top) * 6 / 5);
    if (!text->IsGenerated()) {
        ASSERT_TRUE(R()->TriggerCommand(32911));
    }
    EXPECT_GT(text->GetStitchCount(), 50);

    // The letters page of the property bar offers no empty letter-font list.
    CPropertyFontDlg* letters = F()->m_wndPropertyBar->SpecialPage()->LettersPage();
    ASSERT_NE(letters, nullptr);
    auto* letterFonts = letters->findChild<QRadioButton*>(QStringLiteral("3074"));
    auto* systemFonts = letters->findChild<QRadioButton*>(QStringLiteral("3075"));
    ASSERT_TRUE(letterFonts && systemFonts);
    EXPECT_FALSE(letterFonts->isEnabled());
    EXPECT_EQ(letterFonts->toolTip(), QString::fromStdString(g_LoadResString(57000).ToUtf8()));
    EXPECT_TRUE(systemFonts->isChecked());

    // The property bar's Save writes the template into the shipped "cfgpara", and it reads back.
    const QString stitchpara = m_folder + QStringLiteral("cfgpara/stitchpara.ini");
    const QByteArray shipped = [&] {
        QFile f(stitchpara);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    ASSERT_FALSE(shipped.isEmpty());
    STITCH_DEFAULTS factory;
    ASSERT_EQ(g_LoadStitchDefaults(factory), ParamFileLoad::Loaded);
    EXPECT_EQ(factory.m_FillType.m_Motif.m_strMotif, CString(L"motif001"));
    g_DialogSeam().m_answers = {IDOK};
    g_DialogSeam().m_shownTexts.clear();
    QPushButton* save = F()->m_wndPropertyBar->Button(CPropertyDialogBar::ID_SAVE);
    ASSERT_NE(save, nullptr);
    save->click();
    ASSERT_EQ(g_DialogSeam().m_shownTexts.size(), 1u);  // the question, and no "not written"
    EXPECT_EQ(g_DialogSeam().m_shownTexts[0], g_LoadResString(50821));
    STITCH_DEFAULTS saved;
    ASSERT_EQ(g_LoadStitchDefaults(saved), ParamFileLoad::Loaded);
    EXPECT_EQ(saved.m_LetterPara.m_nFontType, 1);
    EXPECT_EQ(saved.m_LetterPara.m_strFont, S().m_DefLetterPara.m_strFont);

    // The motif fill from its toolbar button, then a filled shape: stitches from the shipped motif.
    S().DeselectAll();
    ASSERT_TRUE(R()->TriggerCommand(32928));
    ASSERT_EQ(S().m_DefFillType.m_nStitchType, 9);
    CNrvPComplex* fill = DrawFill(O);
    ASSERT_NE(fill, nullptr);
    CStitchFillType kind;
    fill->GetFillType(kind);
    ASSERT_EQ(kind.m_nStitchType, 9);
    EXPECT_EQ(kind.m_Motif.m_strGroup, CString(L"default"));
    EXPECT_EQ(kind.m_Motif.m_strMotif, CString(L"motif001"));
    EXPECT_GT(fill->GetStitchCount(), 0);

    // The same shape without that motif file has no motif to lay.
    ASSERT_TRUE(QFile::remove(m_folder + QStringLiteral("theme/default/motif001.mif")));
    CNrvPComplex* bare = DrawFill(O + 20000);
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->GetStitchCount(), 0);
}

// A user's first complex fill, with the factory values the build ships: a 60 mm pentagon drawn
// with its tool, Enter three times, Other > Save as DST. The machine file sews it: no needle move
// is longer than one DST record can carry, so none hides behind jump records as a float.
TEST_F(ProgramFolder, FirstComplexFillSavedAsDstSewsWithoutFloats)
{
    ASSERT_TRUE(Start());
    m_view = F()->GetActiveEmbView();
    ASSERT_NE(m_view, nullptr);
    F()->show();
    // The shipped template holds the code's factory satin, and a new design takes it.
    STITCH_DEFAULTS shipped;
    ASSERT_EQ(g_LoadStitchDefaults(shipped), ParamFileLoad::Loaded);
    CStitchFillType factory;
    g_SetFactoryFillType(factory);
    EXPECT_EQ(shipped.m_FillType.m_Satin.m_bAutoSplit, factory.m_Satin.m_bAutoSplit);
    EXPECT_EQ(shipped.m_FillType.m_Satin.m_nSplitLength, factory.m_Satin.m_nSplitLength);
    EXPECT_EQ(S().m_DefFillType.m_Satin.m_bAutoSplit, factory.m_Satin.m_bAutoSplit);
    ASSERT_EQ(S().m_DefFillType.m_nStitchType, FILL_SATIN);

    // Tool > Complex Fill: five clicks (1000 units are a millimetre), Enter three times.
    ASSERT_TRUE(R()->TriggerCommand(32864));
    const double r = 31550;
    for (int i = 0; i < 5; ++i) {
        const double a = -1.5707963267948966 + 2 * 3.141592653589793 * i / 5;
        Click(O + 35000 + (int)std::lround(r * std::cos(a)), O + 35000 + (int)std::lround(r * std::sin(a)));
    }
    Key(VK_RETURN);
    Key(VK_RETURN);
    Key(VK_RETURN);
    ASSERT_EQ(S().m_listObject.GetCount(), 1);
    auto* fill = dynamic_cast<CNrvPComplex*>(Last());
    ASSERT_NE(fill, nullptr);
    CList<CTPoint, CTPoint> corners;
    int closed = 0;
    fill->GetControlPoints(corners, closed);
    ASSERT_EQ(corners.GetCount(), 5);
    int left = INT_MAX, right = INT_MIN;
    for (POSITION p = corners.GetHeadPosition(); p;) {
        const CTPoint c = corners.GetNext(p);
        left = std::min(left, c.x);
        right = std::max(right, c.x);
    }
    EXPECT_NEAR(right - left, 60000, 1000);
    ASSERT_TRUE(fill->IsGenerated());
    ASSERT_GT(fill->GetStitchCount(), 1000);

    const QString path = m_dir.filePath(QStringLiteral("first.dst"));
    g_DialogSeam().m_fileAnswers.push_back({TRUE, frametest::C(path), 1});
    ASSERT_TRUE(R()->TriggerCommand(33691));  // Other > Save as DST
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray dst = file.readAll();
    ASSERT_GT(dst.size(), 512 + 3);

    // The records read by the format's rules: a move in tenths of a millimetre made of digits
    // 1, 3, 9, 27 and 81, a jump when bit 7 of the third byte is set, the end at 00 00 F3.
    struct Digit {
        int byte, bit, dx, dy;
    };
    const Digit digits[] = {{0, 0, 1, 0},   {0, 1, -1, 0},  {0, 2, 9, 0},   {0, 3, -9, 0},  {0, 7, 0, 1},
                            {0, 6, 0, -1},  {0, 5, 0, 9},   {0, 4, 0, -9},  {1, 0, 3, 0},   {1, 1, -3, 0},
                            {1, 2, 27, 0},  {1, 3, -27, 0}, {1, 7, 0, 3},   {1, 6, 0, -3},  {1, 5, 0, 27},
                            {1, 4, 0, -27}, {2, 2, 81, 0},  {2, 3, -81, 0}, {2, 5, 0, 81},  {2, 4, 0, -81}};
    long x = 0, y = 0, lastX = 0, lastY = 0;
    bool sewn = false;
    int jumps = 0, hidden = 0, stitches = 0;
    double longest = 0;
    for (int at = 512; at + 3 <= dst.size(); at += 3) {
        const auto* rec = reinterpret_cast<const unsigned char*>(dst.constData() + at);
        if (rec[2] == 0xF3) break;
        for (const Digit& d : digits)
            if (rec[d.byte] & (1 << d.bit)) {
                x += d.dx;
                y += d.dy;
            }
        if (rec[2] & 0x80) {
            ++jumps;
            continue;
        }
        // A penetration: the thread runs from the one before, across every jump between.
        const double length = std::hypot(double(x - lastX), double(y - lastY));
        if (sewn && jumps > 0 && length > 121) {
            ++hidden;
            longest = std::max(longest, length);
        }
        sewn = true;
        ++stitches;
        jumps = 0;
        lastX = x;
        lastY = y;
    }
    EXPECT_GT(stitches, 1000);
    EXPECT_EQ(hidden, 0) << "the longest is " << longest / 10 << " mm";
}

// The manual the build made lies beside the programs, and Help > Help hands it to the desktop's
// viewer.
TEST_F(ProgramFolder, HelpOpensTheShippedManualWithTheDesktopViewer)
{
    const QString built = QFileInfo(QStringLiteral(NRV_EDITOR_BINARY)).absolutePath() + QLatin1Char('/') + kManual;
    QFile pdf(built);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly)) << built.toStdString();
    const QByteArray bytes = pdf.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF-"));
    EXPECT_TRUE(bytes.trimmed().endsWith("%%EOF"));
    // One page object a page, beside the one page tree.
    const qsizetype pages = bytes.count("/Type /Page") - bytes.count("/Type /Pages");
    EXPECT_GE(pages, 3);
    ASSERT_TRUE(QFile::copy(built, m_folder + kManual));

    ASSERT_TRUE(Start());
    QAction* help = nullptr;
    for (QAction* top : F()->menuBar()->actions())
        if (top->menu())
            for (QAction* a : top->menu()->actions())
                if (!a->menu() && a->data().toUInt() == 33146u) help = a;
    ASSERT_NE(help, nullptr);
    // The desktop names a viewer for PDF files (the user's own choice, in the test's home).
    {
        ASSERT_TRUE(QDir().mkpath(m_home.path() + QStringLiteral("/applications")));
        QFile list(m_home.path() + QStringLiteral("/mimeapps.list"));
        ASSERT_TRUE(list.open(QIODevice::WriteOnly));
        list.write("[Default Applications]\napplication/pdf=nrv-test-viewer.desktop\n");
        QFile entry(m_home.path() + QStringLiteral("/applications/nrv-test-viewer.desktop"));
        ASSERT_TRUE(entry.open(QIODevice::WriteOnly));
        entry.write("[Desktop Entry]\nType=Application\nName=Viewer\nExec=true %f\nMimeType=application/pdf;\n");
    }
    ViewerStandIn viewer;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &viewer, "open");
    help->trigger();
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    ASSERT_EQ(viewer.opened.size(), 1);
    EXPECT_EQ(viewer.opened[0], QUrl::fromLocalFile(m_folder + kManual));
    EXPECT_TRUE(g_DialogSeam().m_shownTexts.empty());
}

}  // namespace

#include "first_start_test.moc"
