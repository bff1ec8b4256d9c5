/*
 * Runs the view's display, zoom, picture and options commands by their ids and checks what each
 * leaves in the design, in the global settings and on the view. Where a command opens a dialog,
 * the answer is queued on the seam first, because the dialog takes it while the command is still
 * running; the request recorded there then shows which values the dialog was given. Much of what
 * these commands change is global and outlives a test, so several tests keep the old value and
 * write it back as their last step.
 */
#include <QAction>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QImage>

#include "afxmsgbox.h"
#include "dialogs/sequins/tests/dialog_driver.h"
#include "dialogs/shell_dialogs.h"
#include "formats/preview/design_head.h"
#include "primitives/image.h"
#include "primitives/nrvprimitive.h"
#include "primitives/tests/letter_test_support.h"
#include "records/draw_pens.h"
#include "tools/tool_image.h"
#include "view/tests/output_route.h"
#include "view/view_image_cmds.h"

using namespace outputtest;

namespace {

class DisplayRoute : public OutputRoute {
protected:
    // Reads the check mark the way a menu would: the update pass asks the command's handler for
    // the state at this moment, so a call before and a call after a command can differ without any
    // click on the action.
    bool Checked(UINT id)
    {
        QAction* a = docFrame.reg.AddCommand(id, L"item");
        // Qt lets only a checkable action be checked, so this has to come before the update.
        a->setCheckable(true);
        docFrame.reg.UpdateCommand(id);
        return a->isChecked();
    }
    // A picture object from a small file, selected, as the insert command leaves it.
    CNrvPrimitive* Picture(int w = 40, int h = 30, const QString& name = QStringLiteral("p.png"))
    {
        QImage img(w, h, QImage::Format_RGB32);
        img.fill(Qt::red);
        const QString path = Path(name);
        // The ASSERT macros return without a value and cannot stand in a function that returns a
        // pointer, so a failed save is only recorded here and callers test the pointer.
        EXPECT_TRUE(img.save(path));
        RECT rc;
        S().InsertImageFile(rc, C(path));
        // The new object is taken to be the last in the list. Null means a failed insert only if
        // the design was empty before, as it is wherever the tests call this.
        return S().m_listObject.IsEmpty() ? nullptr : static_cast<CNrvPrimitive*>(S().m_listObject.GetTail());
    }
    // Counts over the whole object list. Callers compare a count taken before a command with one
    // taken after it, so they need not know how many lines a design starts with.
    int Guides()
    {
        int n = 0;
        for (POSITION p = S().m_listObject.GetHeadPosition(); p;)
            if (static_cast<CNrvPrimitive*>(S().m_listObject.GetNext(p))->GetKind() == PRIM_KIND_GUIDELINE) ++n;
        return n;
    }
};

// Pairs a command with the style member it flips. The pointer to member lets one loop read the
// flag of every row, and it fits only members declared as int.
struct Toggle {
    UINT id;
    int CNrvStyle::*flag;
};

}  // namespace

// Every row is run twice, so it needs no fixed starting value and leaves the design as it found
// it. A flag that starts at 1 shows checked, goes to 0 and unchecked, then returns to 1.
TEST_F(DisplayRoute, EachPlainSwitchFlipsItsFlagAndShowsItAsTheCheck)
{
    const Toggle toggles[] = {
        {32970, &CNrvStyle::m_bShowOutline},  {32969, &CNrvStyle::m_bShowStitchLine},
        {32971, &CNrvStyle::m_bShowStitchPoint}, {32972, &CNrvStyle::m_bShowLinkLine},
        {32973, &CNrvStyle::m_bShowFunCode},  {32968, &CNrvStyle::m_bShow3DView},
        {32974, &CNrvStyle::m_bShowGrid},     {33012, &CNrvStyle::m_bShowSequinBack},
    };
    for (const Toggle& t : toggles) {
        const int before = S().*t.flag;
        EXPECT_EQ(Checked(t.id), before != 0) << t.id;
        ASSERT_TRUE(Run(t.id));
        EXPECT_EQ(S().*t.flag, before ? 0 : 1) << t.id;
        EXPECT_EQ(Checked(t.id), before == 0) << t.id;
        ASSERT_TRUE(Run(t.id));
        EXPECT_EQ(S().*t.flag, before) << t.id;
    }
    // The rulers go to the window's frame.
    ASSERT_TRUE(Run(33055));
    // Unlike the rows above this runs once and expects a plain 0, so it relies on a design that
    // starts with its rulers on.
    EXPECT_EQ(S().m_bShowRuler, 0);
    EXPECT_EQ(docFrame.rulers, 0);
}

TEST_F(DisplayRoute, PicturesSwitchedOffAreDeselectedAndStaySoWhenSwitchedOn)
{
    CNrvPrimitive* picture = Picture();
    ASSERT_NE(picture, nullptr);
    view->SelectSelectionTool();
    picture->SetSelected(1);
    // The selection was set on the object itself, so the design's selection rectangle is brought
    // up to date separately, before the command works on the selection.
    S().UpdateSelectionRect();
    ASSERT_EQ(S().m_bShowPicture, 1);
    ASSERT_TRUE(Run(32975));
    EXPECT_EQ(S().m_bShowPicture, 0);
    EXPECT_FALSE(picture->IsSelected());
    EXPECT_EQ(view->m_nCurToolId, 0);
    ASSERT_TRUE(Run(32975));
    EXPECT_EQ(S().m_bShowPicture, 1);
    // Showing pictures again must not bring the old selection back: the flag goes 1, 0, 1 while
    // the picture goes from selected to unselected and stays there.
    EXPECT_FALSE(picture->IsSelected());
}

TEST_F(DisplayRoute, WhiteSchemeReplacesHandSetColours)
{
    const int savedScheme = g_nColorSolution;
    // The expected colours are not written out but read from the defaults of scheme 2. The scheme
    // number is set first because the defaults are loaded for the current scheme.
    g_nColorSolution = 2;
    g_SetColorSolutionDefaults(1);
    const int whiteBack = g_clrWorkViewBkColor, whiteGrid = g_clrGridColor, whiteOutline = g_clrOutline;
    g_nColorSolution = 0;
    // Scheme 0 with three made-up colours makes sure that the values found after the command were
    // put there by it and are not left over from the lines above.
    g_clrWorkViewBkColor = 0x123456;
    g_clrGridColor = 0x654321;
    g_clrOutline = 0x111111;
    ASSERT_TRUE(Run(33171));
    EXPECT_EQ(g_nColorSolution, 2);
    EXPECT_EQ(g_clrWorkViewBkColor, whiteBack);
    EXPECT_EQ(g_clrGridColor, whiteGrid);
    EXPECT_EQ(g_clrOutline, whiteOutline);
    EXPECT_TRUE(Checked(33171));
    EXPECT_FALSE(Checked(33170));
    g_nColorSolution = savedScheme;
    // The scheme number is back by now, so this reloads the colours belonging to it; the pens are
    // rebuilt last, once the colours are final.
    g_SetColorSolutionDefaults(1);
    g_RebuildColorPens();
}

TEST_F(DisplayRoute, ZoomToObjectsLeavesHiddenVectorsOutAndZoomAllTakesThem)
{
    Stitched(20, O, O);
    // At 1000 units to the millimetre this box lies 400 mm from the stitches both ways. A view
    // that takes it in must be far smaller in scale than one fitted to the run, which is why a
    // factor of 10 is a wide enough margin for any window size.
    AddCurve(Box(O + 400000, O + 400000, 5000, 5000));
    S().m_bShowVector = 0;
    ASSERT_TRUE(Run(32980));
    const double objects = view->GetScale();
    ASSERT_TRUE(Run(32976));
    const double all = view->GetScale();
    EXPECT_GT(objects, all * 10);
}

TEST_F(DisplayRoute, HideAndShowAllAndTheSplitTextState)
{
    CNrvPrimitive* run = Stitched();
    run->SetSelected(1);
    ASSERT_TRUE(Run(33085));
    EXPECT_FALSE(run->IsVisible());
    ASSERT_TRUE(Run(33087));
    EXPECT_TRUE(run->IsVisible());

    auto add = [&](const wchar_t* text) {
        auto baseline = lettertest::Points({CTPoint(O, O), CTPoint(O + 5000, O)});
        auto* t = new CNrvPLetter(&S(), text, baseline, nullptr);
        // The text goes into the list directly instead of through the design's insert call, so it
        // has to be given its object number by hand.
        t->SetNumber(++S().m_nLastObjectId);
        t->SetSelected(1);
        S().m_listObject.AddTail(t);
        return t;
    };
    // Only texts may be selected for the checks that follow. One letter "A" has nothing to split,
    // "AB" alone can be split, and adding "CD" while "AB" is still selected makes two texts, which
    // disables the command again.
    run->SetSelected(0);
    CNrvPLetter* one = add(L"A");
    EXPECT_FALSE(Enabled(33136));
    one->SetSelected(0);
    add(L"AB");
    EXPECT_TRUE(Enabled(33136));
    add(L"CD");
    EXPECT_FALSE(Enabled(33136));
}

TEST_F(DisplayRoute, CalibrationStoresTheMeasuredSizesInHundredths)
{
    const int height = g_nScreenAdjustHeight;
    Seam().m_answers = {IDOK};
    // Sizes are kept as whole hundredths: 40.0 becomes 4000 and 28.504, which is 2850.4
    // hundredths, becomes 2850. The true scale is the default width over the measured one, 42 / 40
    // = 1.05, and the view takes it at once.
    Seam().m_valueAnswers = {QVariantMap{{QStringLiteral("m_dWidth"), 40.0},
                                         {QStringLiteral("m_dHeight"), 28.504},
                                         {QStringLiteral("m_dDefaultWidth"), 42.0}}};
    ASSERT_TRUE(Run(33444));
    ASSERT_EQ(Seam().m_dialogRequests.size(), 1u);
    EXPECT_EQ(Seam().m_dialogRequests[0].className, "CScreenAdjustDlg");
    EXPECT_EQ(g_nScreenAdjustWidth, 4000);
    EXPECT_EQ(g_nScreenAdjustHeight, 2850);
    EXPECT_DOUBLE_EQ(g_dTrueScale, 42.0 / 40.0);
    EXPECT_DOUBLE_EQ(view->GetScale(), g_dTrueScale);
    g_nScreenAdjustHeight = height;
}

TEST_F(DisplayRoute, InsertTakesAnyCaseAndRefusesUnknownKindsRememberingTheFolder)
{
    QImage img(20, 20, QImage::Format_RGB32);
    img.fill(Qt::blue);
    const QString jpeg = Path(QStringLiteral("x.jpeg"));
    ASSERT_TRUE(img.save(jpeg, "JPEG"));
    AnswerFile(jpeg);
    ASSERT_TRUE(Run(33003));
    EXPECT_TRUE(Seam().m_shownTexts.empty());
    ASSERT_EQ(S().m_listObject.GetCount(), 1);
    EXPECT_EQ(static_cast<CNrvPrimitive*>(S().m_listObject.GetHead())->GetKind(), PRIM_KIND_IMAGE);
    EXPECT_EQ(view->m_nCurToolId, 0);

    const QString pcd = Path(QStringLiteral("sub/x.pcd"));
    AnswerFile(pcd);
    ASSERT_TRUE(Run(33003));
    ASSERT_EQ(Seam().m_shownTexts.size(), 1u);
    EXPECT_EQ(Seam().m_shownTexts[0], g_LoadResString(50834));
    EXPECT_EQ(S().m_listObject.GetCount(), 1);
    // The path is remembered although the file was refused, so the user comes back to the same
    // folder.
    EXPECT_EQ(g_strOpenFileNvdImagePath, C(pcd));
    // The next insert opens where the refused file was.
    Seam().m_fileAnswers.push_back({FALSE, CString(), 1});
    ASSERT_TRUE(Run(33003));
    EXPECT_EQ(Seam().m_fileRequests.back().strFolder, C(Path(QStringLiteral("sub"))));
    EXPECT_TRUE(g_IsInsertableImageName(L"a.Tif"));
}

TEST_F(DisplayRoute, PhotoStitchKeepsTheDistanceRoundedToHundredths)
{
    CNrvPrimitive* picture = Picture(4, 3);
    ASSERT_NE(picture, nullptr);
    view->SelectSelectionTool();
    picture->SetSelected(1);
    ASSERT_TRUE(Enabled(32095));
    Seam().m_answers = {IDOK};
    // 0.004 is 0.4 hundredths and so is stored as 0, while the edge option is stored as given.
    Seam().m_valueAnswers = {QVariantMap{{QStringLiteral("m_dCellSize"), 0.004}, {QStringLiteral("m_bEdgeBlur"), 1}}};
    ASSERT_TRUE(Run(32095));
    ASSERT_EQ(Seam().m_dialogRequests.size(), 1u);
    EXPECT_EQ(Seam().m_dialogRequests[0].values.value(QStringLiteral("m_nMode")).toInt(), 2);
    EXPECT_EQ(g_GetPhotoStitchDistance(), 0);
    EXPECT_EQ(g_GetPhotoStitchEdgeBlur(), 1);
    g_nPhotoStitchOption = 0;
}

// The blurred-edge box of the photo stitch's dialog is the option the picture is stitched with,
// and the next opening shows it as left.
TEST_F(DisplayRoute, PhotoStitchEdgeBoxReachesThePicture)
{
    // With scripting switched off below, the command opens the real dialog, which must have been
    // registered by then.
    g_RegisterShellDialogs();
    const int option = g_nPhotoStitchOption;
    g_nPhotoStitchOption = 0;
    CNrvPrimitive* picture = Picture(40, 30);
    ASSERT_NE(picture, nullptr);
    view->SelectSelectionTool();
    picture->SetSelected(1);
    auto* image = dynamic_cast<CNrvPImage*>(picture);
    ASSERT_NE(image, nullptr);
    ASSERT_EQ(image->IsPlainLightBlack(), 0);
    Seam().SetScripted(false);
    // Starts as true so that the later check for false fails if the callback never ran.
    bool wasTicked = true;
    // The callback has to be set before the command, since the command does not return until the
    // dialog closes. It reads the box first, then ticks it and presses OK.
    OnNextModal([&](QWidget* w) {
        auto* box = Child<QCheckBox>(w, 4044);
        ASSERT_NE(box, nullptr);
        wasTicked = box->isChecked();
        ::Click(w, 4044);
        QTest::mouseClick(w->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
    });
    ASSERT_TRUE(Run(32095));
    EXPECT_FALSE(wasTicked);
    EXPECT_EQ(image->IsPlainLightBlack(), 1);
    EXPECT_GT(S().m_listObject.GetCount(), 1);

    // The command works on a selected picture, so the selection is set again whatever the first
    // run left. This dialog is only read and then rejected; the variable is false by now, so a
    // true can only come from the second opening.
    picture->SetSelected(1);
    OnNextModal([&](QWidget* w) {
        wasTicked = Child<QCheckBox>(w, 4044)->isChecked();
        if (auto* d = qobject_cast<QDialog*>(w)) d->reject();
    });
    Run(32095);
    Seam().SetScripted(true);
    EXPECT_TRUE(wasTicked);
    g_nPhotoStitchOption = option;
}

TEST_F(DisplayRoute, DesignPropertiesShowTheThreadAndBobbinTotals)
{
    Stitched(30);
    S().CountAllStitches();
    CDesignInfo info;
    CList<int, int> colours;
    S().GetDesignStatistics(info, colours);
    ASSERT_GT(info.m_dTotalBobbin, 0.0);
    // Bobbin above zero and thread above bobbin means that the two totals differ, so a dialog that
    // swapped them or left one out would fail below.
    ASSERT_GT(info.m_dTotalThread, info.m_dTotalBobbin);
    ASSERT_TRUE(Run(33215));
    ASSERT_EQ(Seam().m_dialogRequests.size(), 1u);
    const QVariantMap& v = Seam().m_dialogRequests[0].values;
    EXPECT_DOUBLE_EQ(v.value(QStringLiteral("m_dThreadTotal")).toDouble(), info.m_dTotalThread);
    EXPECT_DOUBLE_EQ(v.value(QStringLiteral("m_dBobbinTotal")).toDouble(), info.m_dTotalBobbin);
}

TEST_F(DisplayRoute, CutImageCommandNeedsASelectedPictureAndSavingWithoutOneIsReported)
{
    EXPECT_FALSE(Enabled(33217));
    CNrvPrimitive* picture = Picture();
    view->SelectSelectionTool();
    picture->SetSelected(1);
    ASSERT_TRUE(Run(33217));
    // The id and the tool's type are both checked, because the id alone does not show which object
    // was made current.
    EXPECT_EQ(view->m_nCurToolId, 40);
    EXPECT_NE(ToolAs<CNrvTCutImage>(), nullptr);

    // A picture that cannot be written (no such folder) gets a message.
    AnswerFile(Path(QStringLiteral("missing/folder/out.bmp")));
    ASSERT_TRUE(Run(33341));
    ASSERT_EQ(Seam().m_shownTexts.size(), 1u);
    EXPECT_EQ(Seam().m_shownTexts[0], g_LoadResString(50855));
    EXPECT_FALSE(Seam().m_fileRequests.back().bOpen);
}

TEST_F(DisplayRoute, OptionsFromTheStatusBarStoreTheGuideSwitchWithoutLines)
{
    const int autoSave = g_bAutoSave, autoSaveTime = g_nAutoSaveTime;
    g_bShowCenterGuideLine = 0;
    const int before = Guides();
    Seam().m_answers = {IDOK};
    Seam().m_valueAnswers = {QVariantMap{{QStringLiteral("g_bShowCenterGuideLine"), 1}, {QStringLiteral("g_bAutoSave"), 0}}};
    // The message carries the page number, and 1 must arrive in the dialog as m_nPage. Opened this
    // way the switch is stored but no lines are added, so the guide count stays put.
    EXPECT_EQ(view->OnViewMessage(WM_OPEN_OPTIONS_PAGE, 1, 0), 0);
    ASSERT_EQ(Seam().m_dialogRequests.size(), 1u);
    EXPECT_EQ(Seam().m_dialogRequests[0].className, "CNrvConfigSheet");
    EXPECT_EQ(Seam().m_dialogRequests[0].values.value(QStringLiteral("m_nPage")).toInt(), 1);
    EXPECT_FALSE(Seam().m_dialogRequests[0].values.contains(QStringLiteral("g_nCustomCursorRadius")));
    EXPECT_EQ(g_bShowCenterGuideLine, 1);
    EXPECT_EQ(Guides(), before);
    // Auto-save off: timer 1 is killed and not started again.
    EXPECT_EQ(docFrame.timerKills, 1);
    EXPECT_EQ(docFrame.timerStarts, 0);

    // The menu command adds the lines for the same change.
    g_bShowCenterGuideLine = 0;
    Seam().m_answers = {IDOK};
    Seam().m_valueAnswers = {QVariantMap{{QStringLiteral("g_bShowCenterGuideLine"), 1}, {QStringLiteral("g_bAutoSave"), 1},
                                         {QStringLiteral("g_nAutoSaveTime"), 250}}};
    ASSERT_TRUE(Run(33015));
    EXPECT_GT(Guides(), before);
    EXPECT_EQ(g_nAutoSaveTime, 250);
    EXPECT_EQ(docFrame.timerStarts, 1);
    g_bAutoSave = autoSave;
    g_nAutoSaveTime = autoSaveTime;
}

TEST_F(DisplayRoute, OptionsHandTheDesignsDisplayAndShapeSettingsInAndBack)
{
    S().m_bShowStitchPoint = 0;
    S().m_nStitchPointMark = 1;
    S().m_bKeepFunction = 0;
    S().m_nPolygonSides = 6;
    S().m_nSpiralTurns = 3;
    // Two answers and two sets of fields are queued: the menu command uses up the first pair and
    // the status bar's opener the second.
    Seam().m_answers = {IDOK, IDOK};
    Seam().m_valueAnswers = {QVariantMap{{QStringLiteral("m_bShowStitchPoint"), 1}, {QStringLiteral("m_bKeepFunction"), 1},
                                         {QStringLiteral("m_nPolygonSides"), 12}, {QStringLiteral("m_nSpiralTurns"), 5}},
                             QVariantMap{{QStringLiteral("m_bShowOutline"), 0}}};
    ASSERT_TRUE(Run(33015));
    ASSERT_EQ(Seam().m_dialogRequests.size(), 1u);
    const QVariantMap& asked = Seam().m_dialogRequests[0].values;
    const std::pair<const char*, int> presets[] = {{"m_bShowStitchPoint", 0}, {"m_nStitchPointMark", 1},
                                                   {"m_bKeepFunction", 0},    {"m_nPolygonSides", 6},
                                                   {"m_nSpiralTurns", 3},     {"m_bShowOutline", 1}};
    for (const auto& [name, value] : presets) {
        ASSERT_TRUE(asked.contains(QLatin1String(name))) << name;
        EXPECT_EQ(asked.value(QLatin1String(name)).toInt(), value) << name;
    }
    EXPECT_EQ(S().m_bShowStitchPoint, 1);
    // The answer did not name this field, so the design keeps the 1 it had. The fields that were
    // named take the new values.
    EXPECT_EQ(S().m_nStitchPointMark, 1);
    EXPECT_EQ(S().m_bKeepFunction, 1);
    EXPECT_EQ(S().m_nPolygonSides, 12);
    EXPECT_EQ(S().m_nSpiralTurns, 5);

    // The status bar's opener hands them in too.
    EXPECT_EQ(view->OnViewMessage(WM_OPEN_OPTIONS_PAGE, 0, 0), 0);
    // 12 is what the first dialog stored, so the second one was filled from the design afresh.
    EXPECT_EQ(Seam().m_dialogRequests.back().values.value(QStringLiteral("m_nPolygonSides")).toInt(), 12);
    EXPECT_EQ(S().m_bShowOutline, 0);
}
