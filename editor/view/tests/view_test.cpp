/*
 * These tests drive a real editor view on a real document inside one QApplication. The fixture
 * saves the global settings, sets them to known values and makes the viewport 640 x 480, so that
 * scroll positions and pixels can be worked out by hand. Input goes in as Qt mouse, wheel and key
 * events or as direct calls, and reaches either the view's own tools or a Probe that notes the
 * calls. Results are read from the view's fields, its scroll bars and its surface image. A design
 * coordinate becomes a document pixel as units / 100 * scale, and the scroll position is
 * subtracted to get a window pixel.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "afxkeystate.h"
#include "afxmsgbox.h"
#include "afxvkeys.h"
#include "app/nrvembdoc.h"
#include "globals/dialog_seam.h"
#include "globals/settings.h"
#include "model/tests/style_test_support.h"
#include "primitives/image.h"
#include "records/draw_pens.h"
#include "records/shaded_thread.h"
#include "tools/nrvtool.h"
#include "records/draw_para.h"
#include "view/nrvembview.h"

namespace {

using namespace modeltest;

void EnsureApp()
{
    // QApplication keeps references to argc and argv, so they must live as long as it does and are
    // static. The application is made once and not deleted, because widgets of later tests need it
    // too.
    static int argc = 1;
    static char name[] = "editor_tests";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) new QApplication(argc, argv);
}

// Records what reaches it.
class Probe : public CNrvTool {
public:
    using CNrvTool::CNrvTool;
    // The names are kept in order of arrival, so a test can compare the whole sequence and notice
    // an extra call as well as a lacking one.
    std::vector<std::string> calls;
    CTPoint pt;
    UINT nChar = 0;
    // The capture state as it was during the press. Asking after the event would not show whether
    // the view took the mouse before or after calling the tool.
    int capturedAtDown = 0;
    void OnLButtonDown(DRAW_PARA* dp) override
    {
        calls.push_back("ldown");
        pt = dp->pt;
        capturedAtDown = m_pView->HasCapture();
    }
    void OnLButtonUp(DRAW_PARA*) override { calls.push_back("lup"); }
    void OnKeyDown(DRAW_PARA* dp) override
    {
        calls.push_back("key");
        nChar = dp->nChar;
    }
    void OnKeyUp(DRAW_PARA*) override { calls.push_back("keyup"); }
    int IsInputBusy() override { return busy; }
    // Tests set this to stand for a tool in the middle of an input.
    int busy = 0;
    void Activate(DRAW_PARA* dp) override
    {
        calls.push_back("activate");
        CNrvTool::Activate(dp);
    }
    void Deactivate(DRAW_PARA*) override { calls.push_back("deactivate"); }
};

class ViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsureApp();
        // With 4000 the first update takes g_dTrueScale as it stands. With other values, such as
        // the 4200 used further down, it works the scale out from the screen's resolution and
        // overwrites g_dTrueScale.
        g_nScreenAdjustWidth = 4000;
        g_dTrueScale = 0.5;
        g_bSndDispBuff = 0;
        g_bSnapToGridCoord = 0;
        g_nSnapToGridType = 0;
        g_bShowCrossCursor = 0;
        g_bShowCustomCursor = 0;
        g_bShowCenterGuideLine = 0;
        g_bScrollScreenMode = 0;
        g_nWorkMode = 100;
        g_clrWorkViewBkColor = RGB(255, 255, 255);
        g_clrGridColor = RGB(200, 200, 200);
        g_clrSnapToGrid = RGB(0, 0, 255);
        g_clrCrossCursor = RGB(255, 0, 0);
        // The pens are built from the colour globals, so they are rebuilt after each change of
        // those colours.
        g_RebuildColorPens();
        view = new CNrvEmbView(&doc);
        // The size has to be right before the first update, which centres the origin in the
        // viewport.
        Size(640, 480);
        view->OnInitialUpdate();
    }
    void TearDown() override
    {
        // The view works on doc, a member that outlives this function, so the view is deleted
        // first.
        delete view;
        g_nScreenAdjustWidth = savedAdjust;
        g_dTrueScale = savedTrue;
        g_bSndDispBuff = savedBuff;
        g_bSnapToGridCoord = savedSnap;
        g_nSnapToGridType = savedSnapType;
        g_bShowCrossCursor = savedCross;
        g_bShowCustomCursor = savedCustom;
        g_bShowCenterGuideLine = savedGuides;
        g_bScrollScreenMode = savedScrollMode;
        g_nWorkMode = savedMode;
        g_clrWorkViewBkColor = savedBack;
        g_nMouseWheelOfCtrlMode = savedWheel;
        g_bZoomOfCurPoint = savedZoomAtCursor;
        g_clrGridColor = savedGrid;
        g_clrSnapToGrid = savedSnapColour;
        g_clrCrossCursor = savedCrossColour;
        // The pens must follow the restored colours, or the next user of them would draw with this
        // test's.
        g_RebuildColorPens();
    }
    void Size(int w, int h)
    {
        view->show();
        // resize() sets the outer size, so what the frame and the scroll bars take up is added.
        // The view is shown first so that both sizes are real.
        const QSize extra = view->size() - view->viewport()->size();
        view->resize(w + extra.width(), h + extra.height());
        // Lets the pending resize reach the viewport before it is measured.
        QCoreApplication::processEvents();
        // A failure here leaves only this helper; the calling test goes on.
        ASSERT_EQ(view->viewport()->size(), QSize(w, h));
    }
    Probe* InstallProbe()
    {
        // The probe takes slot 52, the tool that is current after the first update. The old tool
        // is deleted, so m_pCurTool has to be moved as well or it would point at freed memory. The
        // current id stays 52 and still fits.
        auto* probe = new Probe(view);
        delete view->m_pTools[52];
        view->m_pTools[52] = probe;
        view->m_pCurTool = probe;
        return probe;
    }
    // Draws what is pending into the window's image and gives a copy of it.
    QImage Painted()
    {
        // Paints at once instead of waiting for the event loop, so the image holds what was just
        // invalidated.
        view->UpdateWindow();
        return *view->GetSurfaceImage();
    }
    int ScrollX() const { return view->horizontalScrollBar()->value(); }
    int ScrollY() const { return view->verticalScrollBar()->value(); }
    // The design point at the middle of the window.
    CPoint Middle() const
    {
        // Window pixel to design unit: at scale 0.5 and scroll 29680 the middle column is (320 +
        // 29680) / 0.5 * 100 = 6000000, the origin.
        const QSize s = view->viewport()->size();
        return CPoint((int)std::lround((s.width() / 2 + ScrollX()) / view->m_dScale * 100),
                      (int)std::lround((s.height() / 2 + ScrollY()) / view->m_dScale * 100));
    }

    // These members are filled when the fixture object is built, which is before SetUp changes the
    // globals.
    const int savedAdjust = g_nScreenAdjustWidth, savedBuff = g_bSndDispBuff, savedSnap = g_bSnapToGridCoord;
    const int savedSnapType = g_nSnapToGridType, savedCross = g_bShowCrossCursor, savedCustom = g_bShowCustomCursor;
    const int savedGuides = g_bShowCenterGuideLine, savedScrollMode = g_bScrollScreenMode, savedMode = g_nWorkMode;
    const int savedBack = g_clrWorkViewBkColor, savedWheel = g_nMouseWheelOfCtrlMode;
    const int savedZoomAtCursor = g_bZoomOfCurPoint;
    const int savedGrid = g_clrGridColor, savedSnapColour = g_clrSnapToGrid, savedCrossColour = g_clrCrossCursor;
    const double savedTrue = g_dTrueScale;
    CNrvEmbDoc doc;
    CNrvEmbView* view = nullptr;
};

// ---- first update and drawing context ------------------------------------------------------------

TEST_F(ViewTest, FirstUpdateCentresTheOriginAtTheCalibratedScale)
{
    EXPECT_EQ(view->m_nCurToolId, 52);
    EXPECT_EQ(view->m_nPrevToolId, 52);
    EXPECT_EQ(view->m_nDefaultToolId, 4);
    EXPECT_EQ(view->m_bZoomMode, 0);
    EXPECT_DOUBLE_EQ(view->m_dScale, 0.5);
    // The whole design area is 12,000,000 units wide, 60000 pixels at scale 0.5. The scroll bar's
    // maximum is one window less.
    EXPECT_EQ(view->horizontalScrollBar()->maximum() + 640, 60000);
    EXPECT_EQ(view->verticalScrollBar()->maximum() + 480, 60000);
    // The origin lies at 6000000 / 100 * 0.5 = 30000 pixels, and half of the 640 pixels is taken
    // off. Vertically it is 30000 - 240.
    EXPECT_EQ(ScrollX(), 29680);
    EXPECT_EQ(ScrollY(), 29760);
    EXPECT_EQ(view->m_nScrollX, 29680);
    // The style holds its own copy of zoom and scroll, which must agree with the view.
    EXPECT_DOUBLE_EQ(doc.GetStyle()->m_dZoom, 0.5);
    EXPECT_EQ(doc.GetStyle()->m_ptScroll, CPoint(29680, 29760));
    // The origin mark's cross lies on the origin's pixel, the key colour around it is left out.
    const QImage img = Painted();
    EXPECT_EQ(img.pixel(320, 240) & 0xFFFFFF, 0x0000A0u);
    EXPECT_EQ(img.pixel(320 + 2, 240 + 2) & 0xFFFFFF, 0xFFFFFFu);

    g_nScreenAdjustWidth = 4200;
    view->OnInitialUpdate();
    // Pixels for a tenth of a millimetre: at 96 dpi this is 96 / 25.4 / 10, about 0.378.
    EXPECT_DOUBLE_EQ(view->m_dScale, view->logicalDpiX() / 25.4 / 10);
    EXPECT_DOUBLE_EQ(g_dTrueScale, view->m_dScale);
}

// A run that moves with its stitches.
class MovableRun : public KeptRun {
public:
    using KeptRun::KeptRun;
    void Move(int dx, int dy) override
    {
        // GetNext gives a reference to the stitch in the list and moves p on, so the stitches are
        // changed in place.
        for (POSITION p = m_Stitch.m_listStitch.GetHeadPosition(); p;) {
            CStitchPos& st = m_Stitch.m_listStitch.GetNext(p);
            st.x += dx;
            st.y += dy;
        }
    }
};

TEST_F(ViewTest, OlderNativeDesignsAreCentredAndShownWhole)
{
    CNrvStyle& s = *doc.GetStyle();
    auto* run = new MovableRun(&s, Row(201, 6090000, 6000000));
    RECT rc;
    s.InsertObject(&rc, run, 0);
    doc.m_nLoadKind = CNrvEmbDoc::LOAD_NATIVE;
    // Version 110 has to come first: 109 moves the run, and the unmoved position could not be
    // checked afterwards.
    for (int version : {110, 109}) {
        s.m_nFileVersion = version;
        view->OnInitialUpdate();
        CStitchPos first;
        run->GetFirstStitch(first);
        // The row starts 90000 units right of the origin. Centred, its first stitch lies 10000
        // left of the origin, a shift of 100000 units.
        EXPECT_EQ(first.x, version == 110 ? 6090000 : 5990000) << version;
        // Only the older version is zoomed to fit; the newer one keeps the scale of 0.5.
        EXPECT_EQ(view->m_dScale != 0.5, version == 109) << version;
    }
    // 100 / scale is one pixel in design units, the finest the scroll position can express.
    EXPECT_NEAR(Middle().x, 6000000, 100 / view->m_dScale);
}

TEST_F(ViewTest, DrawingContextFillsByCaller)
{
    // Painting without back buffer: the paint DC scrolls itself.
    QImage image(640, 480, QImage::Format_RGB32);
    CDC paint;
    paint.AttachImage(&image);
    // This origin makes the DC's coordinates document pixels, as they are in a scrolled paint.
    paint.SetViewportOrg(-ScrollX(), -ScrollY());
    DRAW_PARA p;
    view->PrepareDrawPara(&p, &paint, 0, 0);
    EXPECT_EQ(p.bNoScroll, 1);
    EXPECT_EQ(p.bPartial, 0);
    EXPECT_TRUE(p.rcClipClient.IsRectEmpty());
    EXPECT_EQ(p.pDC, &paint);
    EXPECT_EQ(p.rcVisible, CRect(29680, 29760, 30320, 30240));
    // One pixel is 200 units at scale 0.5: 29680 * 200 = 5936000.
    EXPECT_EQ(p.rcVisibleDesign, CRect(5936000, 5952000, 6064000, 6048000));

    // A partial paint knows its area in client pixels.
    paint.IntersectClipRect(29700, 29800, 29750, 29900);
    view->PrepareDrawPara(&p, &paint, 0, 0);
    EXPECT_EQ(p.bPartial, 1);
    // The clip is given in document pixels, and the scroll is taken off: 29700 - 29680 = 20 and
    // 29800 - 29760 = 40.
    EXPECT_EQ(p.rcClipClient, CRect(20, 40, 70, 140));

    // A tool event draws on the window DC and subtracts the scroll itself.
    CClientDC client(view);
    DRAW_PARA t;
    view->PrepareDrawPara(&t, &client, 1, 0);
    EXPECT_EQ(t.bNoScroll, 0);
    EXPECT_EQ(t.pDC, &client);
    EXPECT_EQ(t.bClientDC, 1);

    // With mark setting 0 the size has two steps, and 0.99 and 1.0 pin the change from 1 to 2.
    // With setting 1 it grows with the zoom and falls to 0 at 0.2, where no mark is left.
    struct Case {
        double zoom;
        int scaled;
        int size;
    } cases[] = {{0.5, 0, 1}, {0.99, 0, 1}, {1.0, 0, 2}, {20, 0, 2}, {3.0, 1, 4}, {10, 1, 8}, {0.2, 1, 0}};
    for (const Case& c : cases) {
        view->m_dScale = c.zoom;
        doc.GetStyle()->m_nStitchPointMark = c.scaled;
        view->PrepareDrawPara(&t, &client, 1, 0);
        EXPECT_EQ(t.nNodeSize, c.size) << c.zoom << " " << c.scaled;
    }
}

// The shaded threads are as wide as the zoom makes them, never thinner than 0.3 pixels; printing
// keeps them at most the full setting.
TEST_F(ViewTest, ShadedThreadWidthFollowsTheZoomDownToAFloor)
{
    const int width = g_nThreadWidth;
    g_nThreadWidth = 100;
    doc.GetStyle()->m_bShow3DView = 1;
    CClientDC client(view);
    // At setting 100 the width comes to zoom / 1.2, so 2.4 gives 2.0 and 0.6 gives 0.5. 0.24 would
    // give 0.2 and is raised to 0.3. When printing, the 2.0 is cut to 1.0.
    struct Case {
        bool printing;
        double zoom;
        double width;
    } cases[] = {{false, 2.4, 2.0}, {false, 0.6, 0.5}, {false, 0.24, 0.3}, {false, 0.01, 0.3},
                 {true, 2.4, 1.0}, {true, 0.6, 0.5}, {true, 0.01, 0.3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.printing ? "print " : "screen ") << c.zoom);
        // A value that no case expects, so a width left over from the case before cannot pass.
        g_GetShadedThreadView().SetThreadWidthDC(9.0);
        DRAW_PARA t;
        if (c.printing) {
            // Printing is checked by filling the fields by hand and calling the shading setup
            // directly. The screen cases go through PrepareDrawPara, which takes the 3D setting
            // from the style.
            t.bPrinting = 1;
            t.bShow3D = 1;
            t.dScale = c.zoom;
            view->SetupThreadShading(&t);
        } else {
            view->m_dScale = c.zoom;
            view->PrepareDrawPara(&t, &client, 1, 0);
        }
        EXPECT_NEAR(g_GetShadedThreadView().m_dThreadWidth, c.width, 1e-9);
    }
    // The fixture does not save this global, so the test puts it back itself.
    g_nThreadWidth = width;
}

// ---- zoom and scroll -------------------------------------------------------------------------------

TEST_F(ViewTest, ZoomFactorComesThroughTheDialogMadeByItsClassName)
{
    // The view knows the dialog only by name; its value comes back through the dialog's property.
    const int savedFactor = g_nZoomFactor;
    // From here dialogs take their results from the queue instead of opening.
    g_DialogSeam().SetScripted(true);
    g_nZoomFactor = 250;
    const double before = view->m_dScale;
    g_DialogSeam().m_answers.push_back(IDCANCEL);
    view->OnZoomFactor();
    EXPECT_DOUBLE_EQ(view->m_dScale, before);
    g_DialogSeam().m_answers.push_back(IDOK);
    view->OnZoomFactor();
    // The factor is a percentage of the true scale: 250 % of 0.5 is 1.25.
    EXPECT_DOUBLE_EQ(view->m_dScale, 2.5 * 0.5);
    EXPECT_EQ(g_nZoomFactor, 250);
    EXPECT_EQ(g_DialogSeam().CreateDialog("CNoSuchDlg", nullptr), nullptr);
    // The seam is shared by the whole process, so scripting must not stay on for later tests.
    g_DialogSeam().SetScripted(false);
    g_nZoomFactor = savedFactor;
}

TEST_F(ViewTest, ZoomInStopsAtTheLimitAndStillReplacesThePreviousView)
{
    // In and out again is a round trip.
    view->SetZoom(1, 0);
    view->OnZoomIn();
    // One step in multiplies the scale by 1.75, and one step out divides by it.
    EXPECT_DOUBLE_EQ(view->m_dScale, 1.75);
    view->OnZoomOut();
    EXPECT_DOUBLE_EQ(view->m_dScale, 1);
    view->SetZoom(12, 0);
    view->OnZoomIn();
    // 12 * 1.75 would be 21, so the step is cut to the limit of 20.
    EXPECT_DOUBLE_EQ(view->m_dScale, 20);
    const int x = ScrollX(), y = ScrollY();
    view->OnZoomIn();
    EXPECT_DOUBLE_EQ(view->m_dScale, 20);
    // The scale could not change, yet the view as it was has been stored, so the previous view is
    // now the same as the current one.
    EXPECT_DOUBLE_EQ(view->m_dPrevScale, 20);
    EXPECT_EQ(view->m_nPrevScrollX, x);
    EXPECT_EQ(view->m_nPrevScrollY, y);
    // The whole extent stays reachable: the last position shows its last pixel at the far edge.
    view->horizontalScrollBar()->setValue(view->horizontalScrollBar()->maximum());
    // 12,000,000 units at scale 20 are 2,400,000 pixels.
    EXPECT_EQ(ScrollX() + 640, 2400000);
}

TEST_F(ViewTest, FittingARectangleCentresItAndPreviousViewSwaps)
{
    Size(600, 400);
    const CPoint start(ScrollX(), ScrollY());
    const double startZoom = view->m_dScale;
    view->ZoomToRect(6000000, 6000000, 6020000, 6010000);
    // The width decides here: 20000 units are 200 pixels at scale 1, and 200 * 2.8 = 560 of the
    // 600 pixels, which leaves 20 free on each side. The height alone would have allowed more.
    EXPECT_DOUBLE_EQ(view->m_dScale, 2.8);
    EXPECT_NEAR(Middle().x, 6010000, 100 / 2.8);
    EXPECT_NEAR(Middle().y, 6005000, 100 / 2.8);
    const CPoint fitted(ScrollX(), ScrollY());

    // Going back stores the view being left, so a second call returns to the fitted one.
    view->OnPreviousView();
    EXPECT_DOUBLE_EQ(view->m_dScale, startZoom);
    EXPECT_EQ(CPoint(ScrollX(), ScrollY()), start);
    view->OnPreviousView();
    EXPECT_DOUBLE_EQ(view->m_dScale, 2.8);
    EXPECT_EQ(CPoint(ScrollX(), ScrollY()), fitted);

    // Less than a design unit across changes nothing but the previous view.
    view->ZoomToRect(6000000, 6000000, 6000000, 6010000);
    EXPECT_DOUBLE_EQ(view->m_dScale, 2.8);
}

TEST_F(ViewTest, CtrlWheelZoomsAtTheCursor)
{
    g_nMouseWheelOfCtrlMode = 2;
    g_bZoomOfCurPoint = 1;
    QTest::mouseMove(view->viewport(), QPoint(100, 60));
    // The mouse move has set the last point, read here before the zoom changes what lies under the
    // cursor.
    const CTPoint under = view->m_ptLast;
    QWheelEvent wheel(QPointF(100, 60), view->viewport()->mapToGlobal(QPointF(100, 60)), QPoint(), QPoint(0, 120),
                      Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view->viewport(), &wheel);
    // One notch of 120 multiplies the scale by 1.25.
    EXPECT_DOUBLE_EQ(view->m_dScale, 0.625);
    // The point under the cursor moves to the middle of the window, to within a pixel; it does not
    // stay at (100, 60).
    EXPECT_NEAR(Middle().x, under.x, 100 / 0.625);
    EXPECT_NEAR(Middle().y, under.y, 100 / 0.625);
}

// ---- input routing ---------------------------------------------------------------------------------

TEST_F(ViewTest, MouseAndKeysReachTheCurrentTool)
{
    Probe* probe = InstallProbe();
    QTest::mousePress(view->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(100, 50));
    // The tool gets design units: the window pixel plus the scroll, times 200 units a pixel.
    EXPECT_EQ(probe->pt.x, (100 + 29680) * 200);
    EXPECT_EQ(probe->pt.y, (50 + 29760) * 200);
    // The view must take the mouse before it calls the tool, so that a tool can rely on the
    // capture during its press.
    EXPECT_EQ(probe->capturedAtDown, 1);
    EXPECT_EQ(view->HasCapture(), 1);
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(100, 50));
    EXPECT_EQ(view->HasCapture(), 0);

    // The middle button is Enter.
    probe->calls.clear();
    QTest::mousePress(view->viewport(), Qt::MiddleButton, Qt::NoModifier, QPoint(10, 10));
    // The press alone gives one key call, and no button call goes with it.
    ASSERT_EQ(probe->calls, std::vector<std::string>{"key"});
    EXPECT_EQ(probe->nChar, 13u);

    // While the zoom tool has the mouse, key-up still goes to the current tool.
    view->SetZoomToolActive(1);
    probe->calls.clear();
    QTest::keyClick(view, Qt::Key_A);
    // The key-down half of the click does not show up here, because the zoom tool has it.
    EXPECT_EQ(probe->calls, std::vector<std::string>{"keyup"});
    view->SetZoomToolActive(0);
}

TEST_F(ViewTest, ABusyToolScrollsAPageAtTheWindowEdge)
{
    Probe* probe = InstallProbe();
    g_bScrollScreenMode = 1;
    const int x = ScrollX(), y = ScrollY();
    QTest::mouseMove(view->viewport(), QPoint(620, 200));
    EXPECT_EQ(ScrollX(), x);  // idle: no scrolling
    probe->busy = 1;
    // The same edge zone as before, now with the tool busy: one move scrolls 200 pixels.
    QTest::mouseMove(view->viewport(), QPoint(621, 200));
    EXPECT_EQ(ScrollX(), x + 200);
    // 460 of 480 lies at the bottom edge, while 300 is far from both sides, so only the vertical
    // position may change.
    QTest::mouseMove(view->viewport(), QPoint(300, 460));
    EXPECT_EQ(ScrollY(), y + 200);
    EXPECT_EQ(ScrollX(), x + 200);
}

TEST_F(ViewTest, ArrowKeysStepTheStitchCursorUnlessASelectionTakesThem)
{
    CNrvStyle& s = *doc.GetStyle();
    KeptRun* run = Append(s, Row(5));
    // Stitch numbers are only valid after a count, and the cursor is placed by number.
    s.CountAllStitches();
    s.LocateCursorStitch(2);
    Probe* probe = InstallProbe();
    g_nWorkMode = 100;
    probe->calls.clear();
    QTest::keyClick(view, Qt::Key_Right);
    EXPECT_EQ(s.GetCursorStitchNumber(), 3);
    QTest::keyClick(view, Qt::Key_Down);
    // Down takes a longer step than Right: from 3 it goes straight to 5.
    EXPECT_EQ(s.GetCursorStitchNumber(), 5);
    // The keypad's 4 acts as Left.
    QTest::keyClick(view, Qt::Key_4, Qt::KeypadModifier);
    EXPECT_EQ(s.GetCursorStitchNumber(), 4);
    // Only the key-down calls are counted, because the key-up calls may still reach the tool.
    EXPECT_EQ(std::count(probe->calls.begin(), probe->calls.end(), "key"), 0);

    // Selected objects in select mode: the tool moves them with the keys.
    run->SetSelected(1);
    probe->calls.clear();
    QTest::keyClick(view, Qt::Key_Right);
    EXPECT_EQ(s.GetCursorStitchNumber(), 4);
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"key", "keyup"}));
    // 39 is the virtual key code of the right arrow; the tool gets that and not Qt's code.
    EXPECT_EQ(probe->nChar, 39u);
    // Reshape mode never moves the cursor by keys.
    run->SetSelected(0);
    g_nWorkMode = 101;
    QTest::keyClick(view, Qt::Key_Left);
    EXPECT_EQ(s.GetCursorStitchNumber(), 4);
}

TEST_F(ViewTest, ArrowStepsSyncTheColourAndCtrlStepsBySections)
{
    CNrvStyle& s = *doc.GetStyle();
    Append(s, Row(5));
    KeptRun* second = Append(s, Row(5, O, O + 1000));
    second->SetColorIndex(2);
    s.CountAllStitches();
    g_nWorkMode = 100;

    // Stepping onto the second object's stitches makes its thread the current colour.
    s.LocateCursorStitch(s.m_nStitchTotal - 1);
    // Set after the cursor was placed, so only the key step can bring colour 2.
    s.m_nCurColorIndex = 0;
    QTest::keyClick(view, Qt::Key_Right);
    EXPECT_EQ(s.GetCursorStitchNumber(), s.m_nStitchTotal);
    EXPECT_EQ(s.m_nCurColorIndex, 2);

    // Ctrl with Left and Right goes where the design's section steps go.
    s.LocateCursorStitch(2);
    // The design's own step gives the expected number. The cursor is then put back and the key has
    // to arrive at the same stitch.
    s.StepToNextSection();
    const int nextSection = s.GetCursorStitchNumber();
    s.LocateCursorStitch(2);
    {
        // The modifier in the Qt event is one thing and the polled key state another, so Ctrl is
        // given in both. The override ends with the block.
        CKeyStateOverride keys({VK_CONTROL});
        QTest::keyClick(view, Qt::Key_Right, Qt::ControlModifier);
    }
    EXPECT_EQ(s.GetCursorStitchNumber(), nextSection);
    s.StepToPrevSection();
    const int prevSection = s.GetCursorStitchNumber();
    s.LocateCursorStitch(nextSection);
    {
        CKeyStateOverride keys({VK_CONTROL});
        QTest::keyClick(view, Qt::Key_Left, Qt::ControlModifier);
    }
    EXPECT_EQ(s.GetCursorStitchNumber(), prevSection);
}

TEST_F(ViewTest, ToolSwitchesSetTheWorkMode)
{
    // The rows run one after the other on the same view, and each starts from what the row before
    // left, so their order matters. Reshape stores its own id 2 as the previous one, which is why
    // manual leaves 2 and the swap then gives 2 and 14. The default tool leaves the previous id at
    // 14.
    struct Case {
        const char* what;
        void (CNrvEmbView::*op)();
        int id;
        int prev;
        int mode;
    } cases[] = {
        {"selection", &CNrvEmbView::SelectSelectionTool, 0, 0, 100},
        {"run", &CNrvEmbView::SelectRunTool, 9, 0, 104},
        {"swap", &CNrvEmbView::SwapWithPreviousTool, 0, 9, 100},
        {"reshape", &CNrvEmbView::SelectReshapeTool, 2, 2, 101},
        {"manual", &CNrvEmbView::SelectManualRunTool, 14, 2, 104},
        {"swap back", &CNrvEmbView::SwapWithPreviousTool, 2, 14, 101},
        {"default", &CNrvEmbView::SelectDefaultTool, 4, 14, 104},
        {"idle", &CNrvEmbView::SelectIdleTool, 52, 52, -1},
    };
    for (const Case& c : cases) {
        (view->*c.op)();
        EXPECT_EQ(view->m_nCurToolId, c.id) << c.what;
        EXPECT_EQ(view->m_nPrevToolId, c.prev) << c.what;
        // The pointer and the id are stored separately and must name the same tool.
        EXPECT_EQ(view->m_pCurTool, view->m_pTools[c.id]) << c.what;
        EXPECT_EQ(g_nWorkMode, c.mode) << c.what;
    }
    // A second run-tool pick changes nothing, not even the previous id.
    auto* run = new Probe(view);
    // The idle tool is current at this point, so the tool deleted from slot 9 is not in use.
    delete view->m_pTools[9];
    view->m_pTools[9] = run;
    view->SelectRunTool();
    EXPECT_EQ(run->calls, std::vector<std::string>{"activate"});
    // A value that no switch here would store, so it survives only if the second pick leaves the
    // previous id alone.
    view->m_nPrevToolId = 33;
    view->SelectRunTool();
    EXPECT_EQ(run->calls, std::vector<std::string>{"activate"});
    EXPECT_EQ(view->m_nPrevToolId, 33);
}

// ---- tool base -------------------------------------------------------------------------------------

TEST_F(ViewTest, CursorOverlayTogglesAndComesBackAfterARepaint)
{
    g_bShowCrossCursor = 1;
    g_bShowCustomCursor = 1;
    g_clrWorkViewBkColor = RGB(20, 20, 20);
    g_RebuildColorPens();
    view->SelectRunTool();  // the idle tool draws no overlay of its own
    view->InvalidateAll();
    // The reference for the checks below: the view with no cursor drawn on it.
    const QImage clean = Painted();
    CNrvTool* tool = view->m_pCurTool;
    CClientDC dc(view);
    DRAW_PARA dp;
    view->PrepareDrawPara(&dp, &dc, 1, 0);
    tool->m_ptCursor = CTPoint(6000000, 6000000);
    tool->DrawCrossCursor(&dp);
    tool->DrawCustomCursor(&dp);
    EXPECT_NE(*view->GetSurfaceImage(), clean);
    // Drawing the same thing at the same place again takes it away, so m_ptCursor must not change
    // between the two rounds.
    tool->DrawCrossCursor(&dp);
    tool->DrawCustomCursor(&dp);
    EXPECT_EQ(*view->GetSurfaceImage(), clean);

    // A move shows the overlay; a repaint of part of it draws it there again.
    QTest::mouseMove(view->viewport(), QPoint(200, 100));
    const QImage shown = Painted();
    EXPECT_NE(shown, clean);
    EXPECT_EQ(tool->m_bOverlayShown, 1);
    // The area holds the pointer at (200, 100) but only part of the cross. The repaint wipes the
    // overlay inside it, and drawing it again without that clip would erase the lines outside.
    CRect area(150, 50, 260, 160);
    view->InvalidateRect(&area);
    EXPECT_EQ(Painted(), shown);
}

TEST_F(ViewTest, SnappingKeepsToTheToleranceAndTheAxes)
{
    g_bSnapToGridCoord = 1;
    // 500 units are 10 pixels at this scale.
    view->m_dScale = 2.0;  // tolerance 500 units
    CNrvStyle& s = *doc.GetStyle();
    // A grid spacing counts 10 design units, so 1000 puts the nodes 10000 units apart.
    s.m_nGridSpaceX = s.m_nGridSpaceY = 1000;  // 10 mm
    // A distance of 500 still snaps and 501 does not. Type 0 snaps both axes, type 1 only x, type
    // 2 only y, and type 3 none. The third case comes from the left of a node, so the nearest node
    // is taken and not the one below.
    struct Case {
        int type;
        CTPoint in;
        CTPoint out;
        int snapped;
    } cases[] = {
        {0, CTPoint(6010500, 6020000), CTPoint(6010000, 6020000), 1},
        {0, CTPoint(6010501, 6020501), CTPoint(6010501, 6020501), 0},
        {0, CTPoint(5999500, 6030300), CTPoint(6000000, 6030000), 1},
        {1, CTPoint(6010200, 6020200), CTPoint(6010000, 6020200), 1},
        {2, CTPoint(6010200, 6020200), CTPoint(6010200, 6020000), 1},
        {3, CTPoint(6010200, 6020200), CTPoint(6010200, 6020200), 0},
    };
    for (const Case& c : cases) {
        g_nSnapToGridType = c.type;
        CTPoint p = c.in;
        EXPECT_EQ(view->SnapToGridIfNear(&p), c.snapped) << c.type << " " << c.in.x;
        EXPECT_EQ(p.x, c.out.x) << c.type << " " << c.in.x;
        EXPECT_EQ(p.y, c.out.y) << c.type << " " << c.in.x;
    }
    {
        // Held Ctrl suspends a snap that would otherwise be well within reach.
        CKeyStateOverride ctrl{VK_CONTROL};
        CTPoint p(6010100, 6020100);
        EXPECT_EQ(view->SnapToGridIfNear(&p), 0);
    }
    // Off, nothing snaps.
    g_bSnapToGridCoord = 0;
    // The loop above ended with type 3, which does not snap anyway. Back at type 0, only the
    // switch can be the reason.
    g_nSnapToGridType = 0;
    CTPoint p(6010100, 6020100);
    EXPECT_EQ(view->SnapToGridIfNear(&p), 0);
}

TEST_F(ViewTest, SnapMarkerFollowsTheMouseAndCtrlRemovesIt)
{
    g_bSnapToGridCoord = 1;
    view->SetZoom(2.0, 0);
    CNrvStyle& s = *doc.GetStyle();
    s.m_nGridSpaceX = s.m_nGridSpaceY = 1000;
    view->SelectRunTool();
    view->InvalidateAll();
    const QImage clean = Painted();
    // The window's middle is the origin, a grid node: the marker shows and the tool sees the node.
    QTest::mouseMove(view->viewport(), QPoint(322, 241));
    CNrvTool* tool = view->m_pCurTool;
    EXPECT_EQ(tool->m_bSnapMarkShown, 1);
    // The pointer is 2 pixels right of the origin, 100 units at scale 2, which is within the
    // tolerance.
    EXPECT_EQ(tool->m_ptSnap.x, 6000000);
    EXPECT_NE(*view->GetSurfaceImage(), clean);
    {
        CKeyStateOverride ctrl{VK_CONTROL};
        // The marker is judged again on a mouse move, so the pointer moves one pixel while Ctrl is
        // held.
        QTest::mouseMove(view->viewport(), QPoint(323, 241));
    }
    EXPECT_EQ(tool->m_bSnapMarkShown, 0);
    // The surface is read without a repaint, so the marker must have been erased by the move
    // itself.
    EXPECT_EQ(*view->GetSurfaceImage(), clean);
}

// FormatMeasure is static and needs neither a view nor the fixture.
TEST(ToolBase, MeasureReadsWidthHeightLengthAndAngle)
{
    // Lengths are in millimetres, 1000 units each. The y axis points down, so going from 6000000
    // to 5996000 reads as a height of +4.00. Width 3 and height 4 give length 5 and an angle of
    // 53.13 degrees. A level line to the left has a negative width but still an angle of 0.00, not
    // 180.
    struct Case {
        CTPoint a, b;
        const wchar_t* text;
    } cases[] = {
        {CTPoint(6010000, 6000000), CTPoint(6000000, 6000000), L"宽=-10.00  高=0.00  长=10.00  角度=0.00  "},
        {CTPoint(6000000, 6000000), CTPoint(6010000, 6000000), L"宽=10.00  高=0.00  长=10.00  角度=0.00  "},
        {CTPoint(6000000, 6000000), CTPoint(6003000, 5996000), L"宽=3.00  高=4.00  长=5.00  角度=53.13  "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CNrvTool::FormatMeasure(c.a, c.b), CString(c.text)) << CNrvTool::FormatMeasure(c.a, c.b).ToUtf8();
}

// ---- painting --------------------------------------------------------------------------------------

class PaintTest : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        CNrvStyle& s = *doc.GetStyle();
        // A zigzag 8000 units high and about 23600 wide. At scale 2 the window shows 32000 x 24000
        // units around the origin, so all of it is visible.
        std::vector<CPoint> zig;
        for (int i = 0; i < 60; ++i) zig.emplace_back(5990000 + 400 * i, 5995000 + (i % 2) * 8000);
        Append(s, zig);
        Append(s, Row(40, 5980000, 6010000));
        s.CountAllStitches();
        s.LocateCursorStitch(30);
        // Without the grid, what is drawn on the white background is the stitches and the marks,
        // which the pixel counts rely on.
        s.m_bShowGrid = 0;
        view->SetZoom(2.0, 0);
    }

    // Keeps what was drawn for a person to look at, in the tests' output folder.
    static void Keep(const QImage& image, const char* name)
    {
        const char* dir = std::getenv("NRV_TEST_OUTPUT");
        // With the variable unset or empty nothing is written.
        if (dir && *dir) image.save(QString::fromUtf8(dir) + QLatin1Char('/') + QLatin1String(name));
    }
};

TEST_F(PaintTest, BackBufferGivesTheSameImage)
{
    view->InvalidateAll();
    const QImage direct = Painted();
    Keep(direct, "view_direct.png");
    g_bSndDispBuff = 1;
    view->InvalidateAll();
    const QImage buffered = Painted();
    Keep(buffered, "view_buffered.png");
    EXPECT_EQ(direct, buffered);
    // The stitches are there at all.
    int drawn = 0;
    // Two blank images would be equal too, so enough pixels must differ from white.
    for (int y = 0; y < direct.height(); ++y)
        for (int x = 0; x < direct.width(); ++x) drawn += (direct.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
    EXPECT_GT(drawn, 500);
}

TEST_F(PaintTest, PartialRepaintTouchesOnlyItsRectangle)
{
    for (int buffered : {0, 1}) {
        g_bSndDispBuff = buffered;
        view->InvalidateAll();
        const QImage before = Painted();
        // Something that a full repaint would change everywhere.
        g_clrWorkViewBkColor = RGB(0, 90, 0);
        // The right and bottom edges are not part of the rectangle, and PtInRect follows the same
        // rule, so column 220 must stay as it was.
        CRect part(100, 80, 220, 170);
        view->InvalidateRect(&part);
        const QImage after = Painted();
        // Back to white, because the next pass takes its own full image first.
        g_clrWorkViewBkColor = RGB(255, 255, 255);
        int inside = 0;
        for (int y = 0; y < after.height(); ++y)
            for (int x = 0; x < after.width(); ++x) {
                // An ASSERT stops at the first wrong pixel instead of reporting thousands of them.
                if (part.PtInRect(CPoint(x, y))) inside += after.pixel(x, y) != before.pixel(x, y);
                else ASSERT_EQ(after.pixel(x, y), before.pixel(x, y)) << buffered << " " << x << "," << y;
            }
        EXPECT_GT(inside, 0) << buffered;
    }
}

TEST_F(ViewTest, GridOnlyFromItsZoomOrSpacing)
{
    CNrvStyle& s = *doc.GetStyle();
    s.m_bShowGrid = 1;
    // Counts every pixel that is not white, whatever its colour, so the origin mark is included.
    auto reds = [&] {
        view->InvalidateAll();
        const QImage img = Painted();
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) n += (img.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
        return n;
    };
    view->SetZoom(0.08, 0);
    s.m_nGridSpaceX = s.m_nGridSpaceY = 1000;
    const int none = reds();
    s.m_nGridSpaceX = s.m_nGridSpaceY = 60000;
    // Compared with the first count instead of 0, since other marks add to both.
    EXPECT_GT(reds(), none);
}

TEST_F(PaintTest, BackgroundPictureIsCentredOnTheOrigin)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("back.png"));
    QImage pic(20, 8, QImage::Format_RGB32);
    pic.fill(Qt::blue);
    ASSERT_TRUE(pic.save(file));
    CNrvStyle& s = *doc.GetStyle();
    s.m_bShowBackground = 1;
    s.m_strBackgroundPath = CString::FromUtf8(file.toStdString());
    s.m_nBackgroundWidth = 2000;
    s.m_nBackgroundHeight = 800;
    view->InvalidateAll();
    Painted();
    // 2000 x 800 become 20000 x 8000 units, half of each on either side of the origin at 6000000.
    EXPECT_EQ(view->m_rcBackPicture, CRect(5990000, 5996000, 6010000, 6004000));

    // A missing picture is left out without complaint.
    s.m_strBackgroundPath = L"/nonexistent/back.png";
    // Clears the rectangle of the first picture, so that an old value cannot be mistaken for a new
    // one.
    view->m_rcBackPicture.SetRectEmpty();
    view->InvalidateAll();
    Painted();
    EXPECT_TRUE(view->m_rcBackPicture.IsRectEmpty());
}

TEST_F(PaintTest, DesignPicturesAreWrittenByExtensionOrNotAtAll)
{
    QTemporaryDir dir;
    const CString png = CString::FromUtf8(dir.filePath(QStringLiteral("design.png")).toStdString());
    EXPECT_EQ(view->SaveDesignAreaPicture(png, 0), 1);
    QImage written(QString::fromStdString(png.ToUtf8()));
    ASSERT_FALSE(written.isNull());
    // The design's size at 96 pixels to the inch.
    RECT b;
    doc.GetStyle()->GetDesignBounds(b);
    // An inch is 25400 units: a design 20000 units wide would give 75.6, so 76 pixels.
    EXPECT_EQ(written.width(), (int)std::lround((b.right - b.left) / 25400.0 * 96));
    EXPECT_EQ(written.height(), (int)std::lround((b.bottom - b.top) / 25400.0 * 96));
    EXPECT_GT(written.width(), 100);

    const CString window = CString::FromUtf8(dir.filePath(QStringLiteral("window.bmp")).toStdString());
    EXPECT_EQ(view->SaveWindowPicture(window, 1), 1);
    EXPECT_EQ(QImage(QString::fromStdString(window.ToUtf8())).size(), QSize(640, 480));

    const CString unknown = CString::FromUtf8(dir.filePath(QStringLiteral("design.xyz")).toStdString());
    EXPECT_EQ(view->SaveWindowPicture(unknown, 0), 0);
    // An unknown extension must not leave even an empty file behind.
    EXPECT_FALSE(QFile::exists(QString::fromStdString(unknown.ToUtf8())));
}

TEST_F(ViewTest, AWidePictureAtHighZoomShowsWhatALowerZoomShows)
{
    CNrvStyle& s = *doc.GetStyle();
    s.m_bShowGrid = 0;
    s.m_bShowPicture = 1;
    // 600 x 40 pixels at 96 to the inch: 158,750 units wide, more than 30,000 pixels at zoom 20.
    // Blocks of 4 x 4 pixels, each its own colour.
    QImage pic(600, 40, QImage::Format_ARGB32);
    // No channel goes above 180, so no block is white, and the last check can tell the picture
    // from the background.
    for (int y = 0; y < pic.height(); ++y)
        for (int x = 0; x < pic.width(); ++x) pic.setPixel(x, y, qRgb(x / 4, y / 4 * 20, 60 + x / 4 % 5 * 30));
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateFromImage(pic));
    auto* picture = new CNrvPImage(&s, (HBITMAP)bitmap);
    // The picture is added to the list directly, so its number is given here by hand.
    picture->SetNumber(++s.m_nLastObjectId);
    s.m_listObject.AddTail(picture);

    // The same design area, away from the origin mark, at zoom 20 and at zoom 10.
    const int left = 6030000, top = 5998000;
    auto show = [&](double zoom) {
        view->SetZoom(zoom, 0);
        // Puts the same design point in the window's top left corner at both zooms: 60300 * 20 and
        // 60300 * 10.
        view->horizontalScrollBar()->setValue((int)std::lround(left / 100.0 * zoom));
        view->verticalScrollBar()->setValue((int)std::lround(top / 100.0 * zoom));
        view->InvalidateAll();
        return Painted();
    };
    for (int buffered : {0, 1}) {
        g_bSndDispBuff = buffered;
        const QImage high = show(20), low = show(10);
        // Each pixel at zoom 20 is the one at half its place at zoom 10, away from block edges.
        auto uniform = [&](int x, int y) {
            // All 5 x 5 pixels around must have one colour. At a block's edge the two zooms may
            // round to different sides, which would not be an error.
            for (int dy = -2; dy <= 2; ++dy)
                for (int dx = -2; dx <= 2; ++dx)
                    if (low.pixel(x + dx, y + dy) != low.pixel(x, y)) return false;
            return true;
        };
        int compared = 0, differ = 0;
        // The margin of 4 becomes 2 at the lower zoom, just what the 5 x 5 test needs to stay
        // inside the image.
        for (int y = 4; y < high.height() - 4; ++y)
            for (int x = 4; x < high.width() - 4; ++x) {
                if (!uniform(x / 2, y / 2)) continue;
                ++compared;
                differ += high.pixel(x, y) != low.pixel(x / 2, y / 2);
            }
        // Guards against the edge test having skipped nearly everything.
        EXPECT_GT(compared, high.width() * high.height() / 2) << buffered;
        EXPECT_EQ(differ, 0) << buffered;
        EXPECT_NE(low.pixel(100, 100) & 0xFFFFFF, 0xFFFFFFu) << "the picture lies under the area";
    }
}

TEST_F(ViewTest, PrintColourBlocksDrawTheirStitchesInTheBlockColour)
{
    QImage image(100, 100, QImage::Format_RGB32);
    image.fill(Qt::white);
    CDC dc;
    dc.AttachImage(&image);
    // Without colours there is nothing to draw with.
    view->m_listPrintStitches.AddTail(CStitchPos(1, 1));
    // A stitch is already queued, so the 0 comes from the empty colour list.
    EXPECT_EQ(view->DrawPrintColorBlock(&dc, 0, 10, 50), 0);

    view->m_listPrintColors.AddTail(3);
    view->m_listPrintColors.AddTail(5);
    CStitchPos change(20, 1);
    // Code 8 on this stitch parts the list into two blocks, and each block takes the colour at its
    // own index.
    change.nFuncCode = 8;
    view->m_listPrintStitches.AddTail(change);
    view->m_listPrintStitches.AddTail(CStitchPos(30, 10));
    EXPECT_EQ(view->DrawPrintColorBlock(&dc, 0, 10, 50), 2);
    EXPECT_EQ(view->DrawPrintColorBlock(&dc, 1, 10, 50), 2);  // (30, 10) alone, drawn as two points
    // The offsets are 10 and 50, and y is turned to point up: (30, 10) lands on 10 + 30 and 50 -
    // 10. Block 1 uses the second colour, palette entry 5.
    EXPECT_EQ(dc.GetPixel(40, 40), doc.GetStyle()->GetPaletteColor(5));
}

}  // namespace
