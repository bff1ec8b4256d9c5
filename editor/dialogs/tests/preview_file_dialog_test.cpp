// The open dialog's preview panel over files in a temporary folder.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <cstring>
#include <tuple>
#include <vector>

#include "afxmsgbox.h"
#include "app/nrvembdoc.h"
#include "dialogs/preview_file_dialog.h"
#include "dialogs/sequins/tests/dialog_driver.h"
#include "formats/preview/design_head.h"
#include "globals/resources.h"
#include "model/design_file.h"
#include "model/nrvstyle.h"
#include "formats/tests/random_bytes.h"

namespace {

CString C(const QString& s) { return CString::FromUtf8(s.toStdString()); }

const QRgb kGrey = qRgb(192, 192, 192);

bool AllGrey(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) != (kGrey & 0xFFFFFF)) return false;
    return true;
}

// The rectangle of pixels in this colour.
QRect Extent(const QImage& image, QRgb colour)
{
    QRect r;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF)) r = r.united(QRect(x, y, 1, 1));
    return r;
}

void Write(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A native head with a w x h thumbnail in one colour, statistics 4321 stitches, 6 colours and 5
// colour changes.
QByteArray Head(int version, int w, int h, QRgb colour, int byteCount = -1)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        ar << 110 << CString(L"NVD") << version;
        CDesignInfo info;
        info.m_nStitches = 4321;
        info.m_nColors = 6;
        info.m_nColorChanges = 5;
        g_SerializeDesignInfo(ar, info, version);
        ar << (byteCount < 0 ? w * h * 4 : byteCount) << w << h;
        for (int i = 0; i < w * h; ++i) ar << (BYTE)qBlue(colour) << (BYTE)qGreen(colour) << (BYTE)qRed(colour) << (BYTE)0;
        ar.Close();
    }
    return QByteArray(reinterpret_cast<const char*>(file.Data().data()), (qsizetype)file.Data().size());
}

class PreviewFileDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsureApp();
        ASSERT_TRUE(m_dir.isValid());
        g_DialogSeam().SetScripted(true);
        g_DialogSeam().m_dialogRequests.clear();
    }
    void TearDown() override { g_DialogSeam().SetScripted(false); }
    QString Path(const char* name) const { return m_dir.filePath(QString::fromLatin1(name)); }

    // The dialog in a mode, opened, with a file selected.
    std::unique_ptr<CPreviewFileDialog> Open(int imageMode, const CString& filter = L"(*.*) All|*.*||")
    {
        auto dlg = std::make_unique<CPreviewFileDialog>(TRUE, L"NVD", CString(), filter);
        dlg->m_bImageMode = imageMode;
        dlg->OnInitDialog();
        return dlg;
    }
    QTemporaryDir m_dir;
};

TEST_F(PreviewFileDialog, NativeDesignShowsItsThumbnailAndStoredCounts)
{
    // A design as the native writer stores it.
    {
        CNrvStyle s;
        CList<CTPoint, CTPoint> pts;
        pts.AddTail(CTPoint(DESIGN_ORIGIN, DESIGN_ORIGIN));
        pts.AddTail(CTPoint(DESIGN_ORIGIN + 5000, DESIGN_ORIGIN + 2000));
        pts.AddTail(CTPoint(DESIGN_ORIGIN + 1000, DESIGN_ORIGIN + 7000));
        s.AddCurveFromPoints(pts, 1);
        ASSERT_TRUE(g_SaveDesignFile(&s, C(Path("rose.nvd"))));
    }
    DESIGN_HEAD head;
    ASSERT_TRUE(g_ReadDesignHead(C(Path("rose.nvd")), head));
    ASSERT_EQ(head.thumbnail.size(), QSize(220, 220));
    auto dlg = Open(0);
    dlg->OnFileNameChange(Path("rose.nvd"));
    EXPECT_EQ(dlg->m_strPreviewPath, C(Path("rose.nvd")));
    EXPECT_EQ(dlg->m_editColors->text(), QString::number(head.info.m_nColors));
    EXPECT_EQ(dlg->m_editStitches->text(), QString::number(head.info.m_nStitches));
    // 220 x 220 shrunk to the area's side, so nothing of the grey ground is left.
    const QSize area = CPreviewFileDialog::PreviewAreaSize();
    EXPECT_EQ(g_FitPreviewRect(QSize(220, 220), QRect(QPoint(), area)), QRect(QPoint(), QSize(area.height(), area.height())));
    EXPECT_FALSE(AllGrey(dlg->PreviewPicture()));

    // A wide thumbnail is shrunk and centred.
    Write(Path("wide.nvd"), Head(101, 320, 160, qRgb(255, 0, 0)));
    dlg->OnFileNameChange(Path("wide.nvd"));
    EXPECT_EQ(Extent(dlg->PreviewPicture(), qRgb(255, 0, 0)), QRect(0, 40, 160, 80));
    EXPECT_EQ(dlg->m_editStitches->text(), QStringLiteral("4321"));
    // The design's thread colours, not its colour changes.
    EXPECT_EQ(dlg->m_editColors->text(), QStringLiteral("6"));

    // Unchecking the preview greys the area at once; checking it draws again.
    dlg->OnShowPreview();
    EXPECT_TRUE(AllGrey(dlg->PreviewPicture()));
    dlg->OnShowPreview();
    EXPECT_FALSE(AllGrey(dlg->PreviewPicture()));
}

// A damaged head draws nothing and leaves no counts of the file selected before.
TEST_F(PreviewFileDialog, DamagedHeadsStayGreyWithoutCounts)
{
    auto dlg = Open(0);
    Write(Path("whole.nvd"), Head(101, 40, 40, qRgb(0, 0, 255)));
    const QByteArray good = Head(1, 40, 40, qRgb(0, 0, 255));
    Write(Path("count.nvd"), Head(101, 40, 40, qRgb(0, 0, 255), 40 * 40 * 4 + 4));
    Write(Path("seven.nvd"), Head(7, 40, 40, qRgb(0, 0, 255)));
    auto expectBlank = [&](const char* name, qsizetype cut) {
        dlg->OnFileNameChange(Path("whole.nvd"));
        ASSERT_EQ(dlg->m_editStitches->text(), QStringLiteral("4321"));
        dlg->OnFileNameChange(Path(name));
        EXPECT_TRUE(AllGrey(dlg->PreviewPicture())) << name << cut;
        EXPECT_TRUE(dlg->m_editColors->text().isEmpty()) << name << cut;
        EXPECT_TRUE(dlg->m_editStitches->text().isEmpty()) << name << cut;
    };
    for (const char* name : {"count.nvd", "seven.nvd"}) expectBlank(name, -1);
    for (qsizetype cut = 0; cut < good.size(); cut += 64) {
        Write(Path("cut.nvd"), good.left(cut));
        expectBlank("cut.nvd", cut);
    }
    dlg->OnFileNameChange(Path("missing.nvd"));
    EXPECT_TRUE(dlg->m_strPreviewPath.IsEmpty());
}

TEST_F(PreviewFileDialog, StitchFilesDrawAndCount)
{
    auto dlg = Open(0);
    // A header with its label, four stitches about a colour change, and the end record.
    const QByteArray header = QByteArray("LA:") + QByteArray(509, ' ');
    const QByteArray end("\x00\x00\xF3", 3);
    Write(Path("a.DST"), header + QByteArray("\x20\x20\x03\x20\x20\x03\x00\x00\xC3\x04\x04\x03\x20\x20\x03", 15) + end);
    dlg->OnFileNameChange(Path("a.DST"));
    EXPECT_EQ(dlg->m_editColors->text(), QStringLiteral("2"));
    EXPECT_EQ(dlg->m_editStitches->text(), QStringLiteral("6"));
    EXPECT_TRUE(Extent(dlg->PreviewPicture(), qRgb(0, 255, 0)).isValid());
    EXPECT_TRUE(Extent(dlg->PreviewPicture(), qRgb(0, 0, 255)).isValid());
    // A file of its header and end alone stays grey and shows zero counts.
    Write(Path("b.dst"), header + end);
    dlg->OnFileNameChange(Path("b.dst"));
    EXPECT_TRUE(AllGrey(dlg->PreviewPicture()));
    EXPECT_EQ(dlg->m_editColors->text(), QStringLiteral("0"));
    EXPECT_EQ(dlg->m_editStitches->text(), QStringLiteral("0"));
}

// Bytes that a copy left behind the end record are not drawn or counted: the preview shows the
// design that opening gives, and the same as without them.
TEST_F(PreviewFileDialog, BytesAfterTheEndRecordAreNoPartOfThePreview)
{
    const QByteArray header = QByteArray("LA:") + QByteArray(509, ' ');
    // Two lines up about a colour change, the end record, then records that read as colour
    // changes with moves.
    struct Case {
        const char* ext;
        QByteArray design, after;
    } cases[] = {
        {"dsb", QByteArray("\x80\x0A\x00\x80\x0A\x00\x88\x00\x00\xA0\x00\x0A\x80\x0A\x00\xF8\x00\x00", 18),
         QByteArray("\x89\x0A\x05", 3)},
        {"dsz", QByteArray("\x0A\x00\x80\x0A\x00\x80\x00\x00\x86\x00\x0A\xC0\x0A\x00\x80\x00\x00\x90", 18),
         QByteArray("\x0A\x05\x89", 3)},
        {"dst", QByteArray("\xA0\x00\x03\xA0\x00\x03\x00\x00\xC3\x0A\x00\x03\xA0\x00\x03\x00\x00\xF3", 18),
         QByteArray("\x00\x00\xC3", 3)},
    };
    auto dlg = Open(0);
    for (const Case& c : cases) {
        const QString plain = Path((std::string("plain.") + c.ext).c_str());
        const QString padded = Path((std::string("padded.") + c.ext).c_str());
        Write(plain, header + c.design);
        Write(padded, header + c.design + c.after.repeated(8) + QByteArray(5, 0x1A));
        dlg->OnFileNameChange(plain);
        const QImage want = dlg->PreviewPicture();
        EXPECT_EQ(dlg->m_editColors->text(), QStringLiteral("2")) << c.ext;
        EXPECT_EQ(dlg->m_editStitches->text(), QStringLiteral("6")) << c.ext;
        dlg->OnFileNameChange(padded);
        EXPECT_EQ(dlg->m_editColors->text(), QStringLiteral("2")) << c.ext;
        EXPECT_EQ(dlg->m_editStitches->text(), QStringLiteral("6")) << c.ext;
        EXPECT_TRUE(dlg->PreviewPicture() == want) << c.ext;
        // Opening gives the same two colour blocks.
        CNrvEmbDoc doc;
        ASSERT_TRUE(doc.OnOpenDocument(C(padded))) << c.ext;
        CStitchPosList all;
        doc.GetStyle()->GetAllStitches(all);
        int changes = 0;
        for (POSITION p = all.GetHeadPosition(); p;) changes += all.GetNext(p).nFuncCode == 8;
        EXPECT_EQ(changes, 1) << c.ext;
    }
}

// The colour field by each format's rule: a DST its colour changes and one, a PES its blocks that
// hold a stitch, a file with thread colours (PEC) their number, a file without (PCS: its 16 slots are a
// fixed palette) one and one more per colour change; a drawing has no counts, and the counts of
// the file selected before it go.
TEST_F(PreviewFileDialog, ColourCountsFollowEachFormatsRule)
{
    // One design in each format: two short lines with one colour change between them.
    const QByteArray dstHead = QByteArray("LA:") + QByteArray(509, ' ');
    Write(Path("one.dst"), dstHead + QByteArray("\x20\x20\x03\x20\x20\x03\x00\x00\xC3\x04\x04\x03\x20\x20\x03"
                                                "\x00\x00\xF3", 18));
    // PEC stitch data after the block's head at 512 and a start move at 528: (0,0), 20 right and
    // down, the colour change FE B0 nn, 20 left in 7-bit form, 20 right and down, the end FF 00;
    // the colour count less one at 48, thread indices from 49.
    QByteArray section(512, 0x20);
    section[48] = 1;
    section[49] = 5;
    section[50] = 13;
    section.append(QByteArray("\x00\x00\x2D\x00\x00\x31\xFF\xF0\xC8\x00\xC8\x00\xE0\x01\xB0\x01", 16));
    section.append(QByteArray("\x90\x00\x90\x00", 4));
    QByteArray mono = section;
    mono[48] = 0;
    section.append(QByteArray("\x00\x00\x14\x14\xFE\xB0\x00\x6C\x00\x14\x14\xFF\x00", 13));
    mono.append(QByteArray("\x00\x00\x14\x14\x6C\x00\xFF\x00", 8));
    Write(Path("one.pec"), QByteArray("#PEC0001") + section);
    // PES: the section's offset (20) at 8; two threads, and one.
    Write(Path("one.pes"), QByteArray("#PES0001\x14\x00\x00\x00", 12) + QByteArray(8, '\0') + section);
    Write(Path("mono.pes"), QByteArray("#PES0001\x14\x00\x00\x00", 12) + QByteArray(8, '\0') + mono);
    // PCS: all 16 colour slots filled, then six 9-byte records (the first read past): x and y as
    // 24-bit values at 1 and 5, flag 3 a colour change.
    QByteArray pcs(70, '\0');
    pcs[0] = 0x32;
    pcs[1] = 0x03;
    pcs[2] = 16;
    for (int i = 4; i < 68; ++i) pcs[i] = (char)(i * 7);
    pcs[68] = 6;
    for (const auto& [x, y, flag] : {std::tuple{0, 0, 0}, {0, 0, 0}, {10, 0, 0}, {0, 0, 3}, {0, 10, 0}, {10, 10, 0}}) {
        const char rec[9] = {0, (char)x, 0, 0, 0, (char)y, 0, 0, (char)flag};
        pcs.append(rec, 9);
    }
    Write(Path("one.pcs"), pcs);
    Write(Path("line.dxf"), "0\nSECTION\n2\nENTITIES\n0\nLINE\n10\n0\n20\n0\n11\n50\n21\n30\n0\nENDSEC\n0\nEOF\n");
    Write(Path("line.plt"), "IN;PU0,0;PD100,0,100,50;");
    Write(Path("square.svg"), "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10mm\" height=\"10mm\">"
                              "<rect x=\"1\" y=\"1\" width=\"5\" height=\"5\"/></svg>");

    // EXP: 26 two-stitch blocks, 25 colour changes (80 01 00 00) between them.
    QByteArray exp;
    for (int i = 0; i < 26; ++i) {
        if (i) exp.append(QByteArray("\x80\x01\x00\x00", 4));
        exp.append(QByteArray("\x0A\x05\x05\x0A", 4));
    }
    Write(Path("many.exp"), exp);

    auto dlg = Open(0);
    for (const auto& [name, colours] : {std::pair<const char*, const char*>{"one.dst", "2"},
                                        {"one.pes", "2"},
                                        {"mono.pes", "1"},
                                        {"one.pec", "2"},
                                        {"one.pcs", "2"},
                                        {"many.exp", "26"}}) {
        dlg->OnFileNameChange(Path(name));
        EXPECT_FALSE(AllGrey(dlg->PreviewPicture())) << name;
        EXPECT_EQ(dlg->m_editColors->text(), QString::fromLatin1(colours)) << name;
    }
    for (const char* name : {"line.dxf", "line.plt", "square.svg"}) {
        dlg->OnFileNameChange(Path("one.dst"));
        ASSERT_FALSE(dlg->m_editStitches->text().isEmpty());
        dlg->OnFileNameChange(Path(name));
        EXPECT_FALSE(AllGrey(dlg->PreviewPicture())) << name;
        EXPECT_TRUE(dlg->m_editColors->text().isEmpty()) << name;
        EXPECT_TRUE(dlg->m_editStitches->text().isEmpty()) << name;
    }
}

// A machine file that opening refuses is named damaged, not drawn: a DST cut short before its
// end record, and random bytes under the names of formats that carry marks.
TEST_F(PreviewFileDialog, DamagedMachineFilesAreNamedDamagedAsOpeningRefusesThem)
{
    const QByteArray whole = QByteArray("LA:") + QByteArray(509, ' ') +
                             QByteArray("\x20\x20\x03\x20\x20\x03\x10\x10\x03\x00\x00\xF3", 12);
    QByteArray noise;
    quint32 v = 12345;
    for (int i = 0; i < 4096; ++i) {
        v = v * 1103515245u + 12345u;
        noise.append((char)(v >> 16));
    }
    Write(Path("good.dst"), whole);
    Write(Path("cut.dst"), whole.left(whole.size() - 3));
    for (const char* name : {"noise.dst", "noise.dsb", "noise.jef", "noise.pes", "noise.sew"})
        Write(Path(name), noise);
    // HUS and VIP heads whose last section starts past the end of the file (stitch count at 4,
    // colour count at 8, section offsets at 20, 24 and 28), and an XXX shorter than its 256-byte
    // head: formats with no mark to tell them by, refused by their readers.
    auto head = [](std::initializer_list<std::pair<int, int>> fields) {
        QByteArray b(100, '\0');
        for (const auto& [at, value] : fields)
            for (int k = 0; k < 4; ++k) b[at + k] = (char)(value >> (8 * k));
        return b;
    };
    Write(Path("cut.hus"), head({{4, 4}, {8, 1}, {20, 44}, {24, 60}, {28, 2000}}));
    Write(Path("cut.vip"), head({{4, 4}, {8, 1}, {20, 50}, {24, 60}, {28, 2000}}));
    Write(Path("short.xxx"), QByteArray(100, '\0'));

    auto dlg = Open(0);
    // The file list's signal as a user moves onto a file.
    auto pick = [&](const char* name) { emit dlg->currentChanged(Path(name)); };
    pick("good.dst");
    EXPECT_TRUE(dlg->m_labelDamaged->isHidden());
    EXPECT_EQ(dlg->m_editStitches->text(), QStringLiteral("4"));
    EXPECT_FALSE(AllGrey(dlg->PreviewPicture()));
    for (const char* name :
         {"cut.dst", "noise.dst", "noise.dsb", "noise.jef", "noise.pes", "noise.sew", "cut.hus", "cut.vip", "short.xxx"}) {
        pick("good.dst");
        pick(name);
        EXPECT_FALSE(dlg->m_labelDamaged->isHidden()) << name;
        EXPECT_EQ(dlg->m_labelDamaged->text().toStdString(), g_LoadResString(53490).ToUtf8()) << name;
        EXPECT_TRUE(AllGrey(dlg->PreviewPicture())) << name;
        EXPECT_TRUE(dlg->m_editStitches->text().isEmpty()) << name;
        // Opening takes the same view of it.
        CNrvEmbDoc doc;
        g_DialogSeam().m_shownTexts.clear();
        EXPECT_FALSE(doc.OnOpenDocument(C(Path(name)))) << name;
        ASSERT_EQ(g_DialogSeam().m_shownTexts.size(), 1u) << name;
        EXPECT_EQ(g_DialogSeam().m_shownTexts[0], g_LoadResString(50834)) << name;
    }
    // A good file afterwards is drawn again, the word gone.
    pick("good.dst");
    EXPECT_TRUE(dlg->m_labelDamaged->isHidden());
    EXPECT_FALSE(AllGrey(dlg->PreviewPicture()));
}

TEST_F(PreviewFileDialog, ImageModeDrawsAPictureAtItsOwnSizeCentred)
{
    QImage small(20, 10, QImage::Format_RGB32);
    small.fill(qRgb(255, 0, 0));
    ASSERT_TRUE(small.save(Path("small.png")));
    auto dlg = Open(1);
    EXPECT_FALSE(dlg->m_editColors->isEnabled());
    EXPECT_FALSE(dlg->m_btnOptions->isEnabled());
    dlg->OnFileNameChange(Path("small.png"));
    const QSize area = CPreviewFileDialog::PreviewAreaSize();
    EXPECT_EQ(Extent(dlg->PreviewPicture(), qRgb(255, 0, 0)),
              QRect((area.width() - 20) / 2, (area.height() - 10) / 2, 20, 10));
    // Design mode draws no pictures.
    auto design = Open(0);
    design->OnFileNameChange(Path("small.png"));
    EXPECT_TRUE(AllGrey(design->PreviewPicture()));
}

TEST_F(PreviewFileDialog, OptionsButtonFollowsTheFilterEntry)
{
    CString filter;
    for (int i = 1; i <= 18; ++i) filter += CString(L"Type|*.t") + CString(std::to_wstring(i).c_str()) + L"|";
    filter += L"|";
    for (int mode : {0, 1}) {
        auto dlg = Open(mode, filter);
        ASSERT_EQ(dlg->nameFilters().size(), 18);
        for (int entry = 1; entry <= 18; ++entry) {
            dlg->selectNameFilter(dlg->nameFilters()[entry - 1]);
            dlg->OnTypeChange();
            EXPECT_EQ(dlg->GetFilterIndex(), entry);
            EXPECT_EQ(dlg->m_btnOptions->isEnabled(), mode == 0 && entry >= 2 && entry <= 16) << mode << ' ' << entry;
        }
    }
}

TEST_F(PreviewFileDialog, OptionsOpenOnThreeJumpsAndColourChangeEachTime)
{
    auto dlg = Open(0);
    dlg->m_nRecognizeA = 0;
    CDialogSeam& seam = g_DialogSeam();
    seam.m_answers.push_back(IDOK);
    seam.m_valueAnswers.push_back({{QStringLiteral("m_bObjectOutline"), 1},
                                   {QStringLiteral("m_nJumpTrimCount"), 7},
                                   {QStringLiteral("m_nStopCode"), 1}});
    dlg->OnOptions();
    EXPECT_EQ(dlg->m_nRecognizeA, 1);
    EXPECT_EQ(dlg->m_nRecognizeB, 1);
    EXPECT_EQ(dlg->m_nRecognizeC, 7);
    seam.m_answers.push_back(IDCANCEL);
    dlg->OnOptions();
    EXPECT_EQ(dlg->m_nRecognizeC, 7);
    ASSERT_EQ(seam.m_dialogRequests.size(), 2u);
    for (const auto& r : seam.m_dialogRequests) {
        EXPECT_EQ(r.className, "CIdentifyTapeDlg");
        EXPECT_EQ(r.values.value(QStringLiteral("m_nJumpTrimCount")).toInt(), 3);
        EXPECT_EQ(r.values.value(QStringLiteral("m_nStopCode")).toInt(), 0);
    }
    EXPECT_EQ(seam.m_dialogRequests[1].values.value(QStringLiteral("m_bObjectOutline")).toInt(), 1);
}

}  // namespace

// Selecting a damaged DXF drawing in the dialog returns and leaves the preview grey; a whole one
// draws.
TEST_F(PreviewFileDialog, DamagedDxfDrawingsStayGreyAndReturn)
{
    auto dlg = Open(0);
    Write(Path("random.dxf"), RandomBytes(8000));
    Write(Path("long.dxf"), "0\nSECTION\n2\nENTITIES\n999\n" + QByteArray(2000, 'x') + "\n0\nENDSEC\n0\nEOF\n");
    for (const char* name : {"random.dxf", "long.dxf"}) {
        dlg->OnFileNameChange(Path(name));
        EXPECT_TRUE(AllGrey(dlg->PreviewPicture())) << name;
    }
    Write(Path("line.dxf"), "0\nSECTION\n2\nENTITIES\n0\nLINE\n10\n0\n20\n0\n11\n50\n21\n30\n0\nENDSEC\n0\nEOF\n");
    dlg->OnFileNameChange(Path("line.dxf"));
    EXPECT_FALSE(AllGrey(dlg->PreviewPicture()));
}
