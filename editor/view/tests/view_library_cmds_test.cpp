/*
 * Drives the design window's library commands by number and checks what they leave in the design,
 * in the library files and on screen. The dialogs are answered from a shared seam: m_answers holds
 * the button results, m_valueAnswers fills the fields, and the seam records the dialogs asked for
 * and the texts shown. Answers therefore have to be queued before the command runs. Files go to a
 * temporary program folder and are read back with the library functions, or are written there
 * first for a command to pick up.
 */
#include <cmath>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "afxmsgbox.h"
#include "afxpath.h"
#include "fendral/libraryfiles.h"
#include "globals/resources.h"
#include "model/tests/style_test_support.h"
#include "primitives/complex.h"
#include "records/utilities.h"
#include "tools/tests/tool_test_support.h"

using namespace tooltest;

namespace {

CString C(const QString& s) { return CString::FromUtf8(s.toStdString()); }

// A design window over a program folder of its own, so library files land there.
class LibraryRoute : public ToolRoute {
protected:
    // The base fixture comes first, then the folder is checked before the program folder is
    // pointed at it. The seam and the work mode are global, so what an earlier test left in them
    // is reset here.
    void SetUp() override
    {
        ToolRoute::SetUp();
        ASSERT_TRUE(m_dir.isValid());
        AfxSetProgramFolderOverride(C(m_dir.path() + QStringLiteral("/")));
        // The library folders come with the installation.
        for (const char* folder : {"Frame", "pattern", "theme/roses"}) QDir().mkpath(Path(QString::fromLatin1(folder)));
        g_nWorkMode = 100;
        Seam().m_answers.clear();
        Seam().m_valueAnswers.clear();
        Seam().m_shownTexts.clear();
        Seam().m_dialogRequests.clear();
    }
    // The override is dropped while the temporary folder still exists; m_dir removes that folder
    // only when the fixture object is destroyed.
    void TearDown() override
    {
        Seam().m_answers.clear();
        Seam().m_valueAnswers.clear();
        AfxSetProgramFolderOverride(CString());
        ToolRoute::TearDown();
    }
    static CDialogSeam& Seam() { return g_DialogSeam(); }
    QString Path(const QString& rel) const { return m_dir.path() + QStringLiteral("/") + rel; }
    QTemporaryDir m_dir;
};

}  // namespace

// Make Frame and Make Pattern Repeat Split take exactly one selected open or closed curve.
TEST_F(LibraryRoute, FrameAndRepeatSplitAreEnabledForExactlyOneSelectedCurve)
{
    // Registers the command before asking for its state and returns that state as a bool, so one
    // call covers both.
    auto enabled = [&](UINT id) {
        frame.reg.AddCommand(id, CString(L"x"));
        return frame.reg.UpdateCommand(id) != FALSE;
    };
    CNrvPrimitive* first = AddCurve(Box(O, O, 10000, 10000));
    CNrvPrimitive* second = AddCurve(Box(O + 20000, O, 5000, 5000));
    const struct {
        const char* name;
        int selectFirst, selectSecond, mode;
        bool enabled;
    } rows[] = {
        {"none selected", 0, 0, 100, false},
        {"one curve", 1, 0, 100, true},
        {"two curves", 1, 1, 100, false},
        {"one curve while reshaping", 1, 0, 101, false},
    };
    // Each row sets both selections and the mode anew, so no row depends on the one before it.
    for (const auto& row : rows) {
        first->SetSelected(row.selectFirst);
        second->SetSelected(row.selectSecond);
        g_nWorkMode = row.mode;
        for (UINT id : {33174u, 33179u}) EXPECT_EQ(enabled(id), row.enabled) << row.name << " " << id;
    }
    g_nWorkMode = 100;
}

TEST_F(LibraryRoute, FrameOfACurveHoldsItsOutlineAndAFailedReplaceKeepsTheOldFile)
{
    AddCurve(Box(O, O, 10000, 10000))->SetSelected(1);
    Seam().m_answers = {IDOK};
    Seam().m_valueAnswers = {QVariantMap{{QStringLiteral("m_strName"), QStringLiteral("twin")}}};
    ASSERT_TRUE(Run(33174));
    ASSERT_EQ(Seam().m_dialogRequests.size(), 1u);
    EXPECT_EQ(Seam().m_dialogRequests[0].className, "CAddTextureDlg");
    EXPECT_EQ(Seam().m_dialogRequests[0].values.value(QStringLiteral("m_strTitle")).toString().toStdString(),
              g_LoadResString(50515).ToUtf8());
    // No file named twin exists yet, so the success text is the only one: no replace question
    // comes before it.
    ASSERT_EQ(Seam().m_shownTexts.size(), 1u);
    EXPECT_EQ(Seam().m_shownTexts[0], g_LoadResString(50520));
    CDefinedSplitList read;
    ASSERT_TRUE(g_GetFrameFile(read, L"twin"));
    EXPECT_EQ(read.GetCount(), 1);
    // The outlines read back belong to the caller. GetNext moves p on before the delete, so the
    // walk never touches a freed element.
    for (POSITION p = read.GetHeadPosition(); p;) delete read.GetNext(p);

    // The same name again where the new file cannot be put in place: the user is asked, told
    // of the failure, and what was there stays.
    const QString blocked = Path(QStringLiteral("Frame/block.fae"));
    // A folder takes the place of the frame file, and the file inside keeps it from being removed
    // as an empty folder, so the new file cannot be put there.
    QDir().mkpath(blocked);
    QFile keep(blocked + QStringLiteral("/kept"));
    ASSERT_TRUE(keep.open(QIODevice::WriteOnly));
    keep.close();
    Seam().m_shownTexts.clear();
    // The first IDOK accepts the name dialog, the second agrees to the replacement.
    Seam().m_answers = {IDOK, IDOK};
    Seam().m_valueAnswers = {QVariantMap{{QStringLiteral("m_strName"), QStringLiteral("block")}}};
    ASSERT_TRUE(Run(33174));
    ASSERT_FALSE(Seam().m_shownTexts.empty());
    EXPECT_EQ(Seam().m_shownTexts.back(), g_LoadResString(50521));
    EXPECT_TRUE(QFile::exists(blocked + QStringLiteral("/kept")));

    // Cancel at the dialog writes nothing.
    Seam().m_answers = {IDCANCEL};
    Seam().m_shownTexts.clear();
    ASSERT_TRUE(Run(33174));
    EXPECT_TRUE(Seam().m_shownTexts.empty());
}

TEST_F(LibraryRoute, SameNameMotifConfirmedIsReplacedAndBecomesTheDefaultMotif)
{
    // The old motif has two stitches and the new one twelve, so the count read back tells which of
    // them is in the file.
    CList<CStitchPos, CStitchPos> old;
    old.AddTail(CStitchPos(0, 0));
    old.AddTail(CStitchPos(100, 0));
    QDir().mkpath(Path(QStringLiteral("theme/roses")));
    ASSERT_TRUE(g_CreateMotifFile(old, L"roses", L"bud"));

    auto* run = modeltest::Append(S(), modeltest::Row(12, O, O), 14);
    run->SetSelected(1);
    Seam().m_answers = {IDOK, IDOK};
    Seam().m_valueAnswers = {QVariantMap{{QStringLiteral("m_strName"), QStringLiteral("bud")},
                                         {QStringLiteral("m_strGroup"), QStringLiteral("roses")}}};
    ASSERT_TRUE(Run(33176));
    // The question about the existing name comes first, then the same success text as for a frame.
    ASSERT_EQ(Seam().m_shownTexts.size(), 2u);
    EXPECT_EQ(Seam().m_shownTexts[0], g_LoadResString(50522));
    EXPECT_EQ(Seam().m_shownTexts[1], g_LoadResString(50520));
    CList<CStitchPos, CStitchPos> read;
    ASSERT_TRUE(g_GetMotifFile(read, L"roses", L"bud"));
    EXPECT_EQ(read.GetCount(), 12);
    EXPECT_EQ(S().m_DefOutlineType.m_MotifRun.m_strMotif, CString(L"bud"));
    EXPECT_EQ(S().m_DefFillType.m_Motif.m_strGroup, CString(L"roses"));
    // 11 steps of 100 units: the motif's width in hundredths of a millimetre.
    EXPECT_EQ(S().m_DefOutlineType.m_MotifRun.m_nWidth, 110);
    // Twelve stitches make 11 steps, 11 * 100 = 1100 units, which is 110 hundredths of a
    // millimetre; the spacing starts out equal to the width.
    EXPECT_EQ(S().m_DefOutlineType.m_MotifRun.m_nSpacing, 110);
    EXPECT_FALSE(run->IsSelected());

    // Cancel at the question leaves the file as it is.
    run->SetSelected(1);
    // Now 12 + 5 = 17 stitches are selected, against the 12 stored in the file.
    auto* more = modeltest::Append(S(), modeltest::Row(5, O, O + 1000), 14);
    more->SetSelected(1);
    Seam().m_shownTexts.clear();
    Seam().m_answers = {IDOK, IDCANCEL};
    Seam().m_valueAnswers = {QVariantMap{{QStringLiteral("m_strName"), QStringLiteral("bud")},
                                         {QStringLiteral("m_strGroup"), QStringLiteral("roses")}}};
    ASSERT_TRUE(Run(33176));
    // The list still holds the 12 stitches of the earlier read; emptying it makes the next count
    // come from the file alone.
    read.RemoveAll();
    ASSERT_TRUE(g_GetMotifFile(read, L"roses", L"bud"));
    EXPECT_EQ(read.GetCount(), 12);
}

TEST_F(LibraryRoute, PhotoSplitLinesSwitchTheirUseOnAndTheToggleShowsIt)
{
    CCommandRegistry& reg = frame.reg;
    EXPECT_FALSE(reg.UpdateCommand(33625));  // nothing selected
    AddCurve(Box(O, O, 8000, 6000))->SetSelected(1);
    // Starts from off, so the 1 found afterwards must come from the command.
    S().m_bUsePhotoSplit = 0;
    ASSERT_TRUE(Run(33625));
    EXPECT_EQ(S().m_bUsePhotoSplit, 1);
    EXPECT_GE(S().m_listPhotoSplit.GetCount(), 4);
    QAction* use = reg.AddCommand(33626, L"use");
    // The check mark is read only after UpdateCommand has brought the action in line with the
    // setting, here and after the toggle.
    reg.UpdateCommand(33626);
    EXPECT_TRUE(use->isChecked());
    EXPECT_TRUE(reg.TriggerCommand(33626));
    EXPECT_EQ(S().m_bUsePhotoSplit, 0);
    reg.UpdateCommand(33626);
    EXPECT_FALSE(use->isChecked());
    EXPECT_TRUE(reg.TriggerCommand(33626));
    EXPECT_EQ(S().m_bUsePhotoSplit, 1);
}

namespace {

// A frame file as the library stores it: version 0, the outline count, then each outline as a
// split-line object (class tag and name first, then schema 0, kind, point count and the points,
// each x, y and four zero bytes).
QByteArray SquareFrameBytes()
{
    QByteArray b;
    // Words go low byte first and d writes the low word first: 4000 is 0x0FA0 and becomes A0 0F 00
    // 00.
    auto w = [&](unsigned v) { b.append(char(v & 0xFF)).append(char((v >> 8) & 0xFF)); };
    auto d = [&](int v) { w(unsigned(v) & 0xFFFF); w((unsigned(v) >> 16) & 0xFFFF); };
    d(0);
    w(1);
    w(0xFFFF);
    w(0);
    // The length of the class name that follows; the name is stored without a terminating zero, so
    // the two must agree.
    w(13);
    b.append("CDefinedSplit");
    d(0);
    d(0);
    // The first corner is repeated at the end to close the square, which is why the count is five.
    const int pts[][2] = {{0, 0}, {4000, 0}, {4000, 4000}, {0, 4000}, {0, 0}};
    w(5);
    for (auto& p : pts) {
        d(p[0]);
        d(p[1]);
        b.append(4, '\0');
    }
    return b;
}

}  // namespace

TEST_F(LibraryRoute, UseFrameAddsTheChosenFrameAsOneStepAndADamagedFileAddsNothing)
{
    AddCurve(Box(O, O, 10000, 10000));
    QFile f(Path(QStringLiteral("Frame/square.fae")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    const QByteArray bytes = SquareFrameBytes();
    f.write(bytes);
    f.close();
    QFile bad(Path(QStringLiteral("Frame/torn.fae")));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    // The whole file is 95 bytes and the points start at byte 35, 12 bytes each. Keeping 88 bytes
    // cuts the fifth point, which starts at byte 83, inside its y value, although the header still
    // promises five points.
    bad.write(bytes.left(bytes.size() - 7));
    bad.close();

    EXPECT_TRUE(frame.reg.UpdateCommand(33382));

    // Both counts are taken after the curve is in place, so the differences below belong to the
    // command alone.
    const int objects = (int)S().m_listObject.GetCount();
    const int steps = Steps();
    Seam().m_answers = {IDOK};
    Seam().m_valueAnswers = {QVariantMap{{QStringLiteral("m_strName"), QStringLiteral("square")}}};
    ASSERT_TRUE(Run(33382));
    ASSERT_EQ(Seam().m_dialogRequests.size(), 1u);
    EXPECT_EQ(Seam().m_dialogRequests[0].className, "CMotifLibDlg");
    EXPECT_EQ(Seam().m_dialogRequests[0].values.value(QStringLiteral("m_nLibraryKind")).toInt(), 2);
    EXPECT_EQ((int)S().m_listObject.GetCount(), objects + 1);
    EXPECT_EQ(Steps(), steps + 1);
    EXPECT_EQ(view->m_nCurToolId, 0);
    EXPECT_EQ(g_nWorkMode, 100);

    // A torn file and Cancel leave the design as it was.
    Seam().m_answers = {IDOK, IDCANCEL};
    // One set of values is enough for two runs, since the second dialog is cancelled.
    Seam().m_valueAnswers = {QVariantMap{{QStringLiteral("m_strName"), QStringLiteral("torn")}}};
    ASSERT_TRUE(Run(33382));
    ASSERT_TRUE(Run(33382));
    EXPECT_EQ((int)S().m_listObject.GetCount(), objects + 1);
    EXPECT_EQ(Steps(), steps + 1);
}

// A frame goes round the design: centred on it and two and a half times its size, whatever the
// frame's own size and wherever the design lies.
TEST_F(LibraryRoute, UseFrameSurroundsAnOffCentreDesignAtTwoAndAHalfTimesItsSize)
{
    // An 82 mm pentagon well away from the design origin, stitched.
    auto* ring = new CComplexline;
    ring->m_bClosed = 1;
    // The centre lies 12000 and 8000 units from O, so a frame placed round O would miss the centre
    // checks below, which allow 200.
    const int cx = O + 12000, cy = O + 8000, r = 4300;
    for (int i = 0; i < 5; ++i) {
        const double a = -M_PI / 2 + 2 * M_PI * i / 5;
        ring->m_listPoint.AddTail(CTPoint(cx + (int)std::lround(r * std::cos(a)), cy + (int)std::lround(r * std::sin(a))));
    }
    // The points were added straight to the list, so the bounds have to be worked out again before
    // the line is used.
    ring->RecalcBoundRect();
    CObList lines;
    lines.AddTail(ring);
    auto* pentagon = new CNrvPComplex(&S(), lines, 1);
    RECT rc;
    S().InsertObject(&rc, pentagon, 0);
    pentagon->SetSelected(0);
    ASSERT_TRUE(pentagon->IsGenerated());
    CRect design;
    S().GetDesignBounds(design);
    // The widest corners lie 18 degrees off the horizontal: 2 * 4300 * cos(18°) is about 8180.
    ASSERT_NEAR(design.Width(), 8180, 100);

    // The factory's scalloped frame: 240 corners round a circle of about 80 mm.
    CDefinedSplitList frames;
    auto* scallop = new CDefinedSplit;
    scallop->m_bClosed = 1;
    for (int i = 0; i < 240; ++i) {
        // The radius swings between 3700 and 4000 and makes 12 scallops of 20 corners each. At i =
        // 10 the angle is 15 degrees, sin(90°) is 1 and the radius is 4000.
        const double a = 2 * M_PI * i / 240, rr = 3700 + 300 * std::fabs(std::sin(6 * a));
        scallop->m_listPoint.AddTail(CTPoint(O + (int)std::lround(rr * std::cos(a)), O + (int)std::lround(rr * std::sin(a))));
    }
    frames.AddTail(scallop);
    ASSERT_EQ(g_CreateFrameFile(frames, L"Scallop"), 1);
    // The file is written by now, and the outline made above is still the test's to free.
    g_DeleteObListObjects(frames);

    Seam().m_answers = {IDOK};
    Seam().m_valueAnswers = {QVariantMap{{QStringLiteral("m_strName"), QStringLiteral("Scallop")}}};
    ASSERT_TRUE(Run(33382));
    auto* frameObject = static_cast<CNrvPrimitive*>(S().m_listObject.GetTail());
    // Had the command added nothing, the last object would still be the pentagon and the checks
    // below would measure the wrong thing.
    ASSERT_NE(frameObject, pentagon);
    CRect outline;
    frameObject->GetBounds(outline);
    // The frame's line is 2.5 times the design; its column adds the same width all round.
    const int bandX = outline.Width() - design.Width() * 5 / 2, bandY = outline.Height() - design.Height() * 5 / 2;
    // The pentagon is about 8180 by 7780 while the stored frame is as high as it is wide. Equal
    // bands thus show that each direction is scaled to its own 2.5 times, about 20450 by 19450;
    // one common factor would put the bands about 1000 apart.
    EXPECT_NEAR(bandX, bandY, 200);
    EXPECT_GE(bandX, 0);
    EXPECT_LT(bandX, 4000);
    EXPECT_NEAR(outline.CenterPoint().x, design.CenterPoint().x, 200);
    EXPECT_NEAR(outline.CenterPoint().y, design.CenterPoint().y, 200);
    // The next call overwrites design, and the old width is needed for the last check.
    const CRect before = design;
    S().GetDesignBounds(design);
    EXPECT_EQ(design, outline) << "the frame holds the whole design";
    // With the old width of about 8180 the limit is 20450 + 4000 = 24450.
    EXPECT_LT(design.Width(), before.Width() * 5 / 2 + 4000);
}
