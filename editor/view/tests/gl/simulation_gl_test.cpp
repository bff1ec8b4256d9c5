// The simulation window drawn for real, on a private Xvfb with Mesa's software renderer.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QPushButton>
#include <QResizeEvent>
#include <QTest>
#include <QWheelEvent>

#include <cstdlib>
#include <initializer_list>
#include <utility>

#include "common/records.h"
#include "globals/dialog_seam.h"
#include "view/simulation_wnd.h"
#include "view/tests/gl/virtual_display.h"

namespace {

// GoogleTest runs SetUp before the first test and TearDown after the last, so one X server and one
// application serve the whole program.
class DisplayEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        // The server comes first, because Start sets the DISPLAY and platform variables that Qt
        // reads while the application is built. If it fails, SetUp returns here and m_app stays
        // null, which TearDown can delete.
        ASSERT_TRUE(m_display.Start()) << "Xvfb did not start";
        static int argc = 1;
        static char name[] = "editor_gl_tests";
        static char* argv[] = {name, nullptr};
        m_app = new QApplication(argc, argv);
    }
    void TearDown() override
    {
        // Qt closes its connection to the X server here, so the application must end before the
        // server does.
        delete m_app;
        m_app = nullptr;
        m_display.Stop();
    }

private:
    CVirtualDisplay m_display;
    QApplication* m_app = nullptr;
};

// Runs during static initialisation, ahead of the tests. GoogleTest owns the environment and
// deletes it at the end.
[[maybe_unused]] ::testing::Environment* const g_display = ::testing::AddGlobalTestEnvironment(new DisplayEnvironment);

// The simulation dialog as the system's host does it: the window over the whole client area,
// the wheel handed on, and every key press offered to the window first.
class SimHost : public QDialog {
public:
    SimHost()
    {
        resize(400, 300);
        wnd = new CSimulationWnd(this);
        wnd->setGeometry(rect());
    }

protected:
    void wheelEvent(QWheelEvent* e) override
    {
        wnd->MoveByWheel(0, (short)e->angleDelta().y(), CPoint());
        e->accept();
    }
    void resizeEvent(QResizeEvent*) override { wnd->setGeometry(rect()); }

public:
    CSimulationWnd* wnd;
};

// The caller puts the result in a list; SetSegments then empties that list, so the tests never
// delete a segment.
CSimSegment* Segment(COLORREF colour, std::initializer_list<std::pair<int, int>> stitches)
{
    auto* s = new CSimSegment;
    s->m_clrThread = (int)colour;
    for (auto [x, y] : stitches) {
        CStitchPos st;
        st.x = x;
        st.y = y;
        s->m_listStitch.AddTail(st);
    }
    return s;
}

// Waits until the window is exposed, then renders one frame. RGB32 makes each pixel opaque, so it
// compares directly with qRgb values. EXPECT is used because ASSERT needs a function that returns
// void.
QImage ShowAndGrab(SimHost& host)
{
    host.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&host));
    return host.wnd->grabFramebuffer().convertToFormat(QImage::Format_RGB32);
}

void SavePicture(const QImage& img, const char* name)
{
    const char* dir = std::getenv("NRV_TEST_OUTPUT");
    if (!dir) return;
    QDir().mkpath(QString::fromUtf8(dir));
    img.save(QString::fromUtf8(dir) + QLatin1Char('/') + QLatin1String(name));
}

// The channel must lead both others by at least 60: for red, (200, 140, 100) passes and (200, 141,
// 100) does not. Greys never pass, so the ground is not counted.
bool Dominant(QRgb c, int channel)
{
    const int v[3] = {qRed(c), qGreen(c), qBlue(c)};
    for (int i = 0; i < 3; ++i)
        if (i != channel && v[channel] < v[i] + 60) return false;
    return true;
}

int CountDominant(const QImage& img, int channel, QRect area)
{
    int n = 0;
    // Clipping keeps pixel() within the picture. QRect's bottom and right are inclusive, hence <=
    // in the loops, and an empty area counts 0.
    area = area.intersected(img.rect());
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (Dominant(img.pixel(x, y), channel)) ++n;
    return n;
}

TEST(SimulationGlTest, RibbonsCrossInSegmentOrderOverTheGreyGround)
{
    SimHost host;
    CObList segments;
    // Red along the middle, then blue down the middle across it.
    segments.AddTail(Segment(RGB(255, 0, 0), {{0, 5000}, {2000, 5000}, {4000, 5000}, {6000, 5000}, {8000, 5000}, {10000, 5000}}));
    segments.AddTail(Segment(RGB(0, 0, 255), {{5000, 0}, {5000, 2000}, {5000, 4000}, {5000, 6000}, {5000, 8000}, {5000, 10000}}));
    host.wnd->SetSegments(segments);
    EXPECT_TRUE(segments.IsEmpty());
    const QImage img = ShowAndGrab(host);
    SavePicture(img, "simulation_crossing.png");
    ASSERT_EQ(img.size(), QSize(400, 300));
    ASSERT_FALSE(host.wnd->IsFailed());

    for (QPoint corner : {QPoint(0, 0), QPoint(399, 0), QPoint(0, 299), QPoint(399, 299)})
        EXPECT_EQ(img.pixel(corner), qRgb(221, 221, 221)) << corner.x() << "," << corner.y();
    // The red ribbon both sides of the crossing, and blue where the later segment lies over it.
    EXPECT_GT(CountDominant(img, 0, QRect(125, 145, 55, 11)), 400);
    // The bounds leave room for edges and shading: 800 of 100 x 11 = 1100 pixels here, 400 of 605
    // on the left, 100 of 121 at the crossing.
    EXPECT_GT(CountDominant(img, 0, QRect(230, 145, 100, 11)), 800);
    EXPECT_GT(CountDominant(img, 2, QRect(195, 145, 11, 11)), 100);
    EXPECT_EQ(CountDominant(img, 0, QRect(195, 145, 11, 11)), 0);
    // The direction cross in the top-left corner.
    EXPECT_GT(CountDominant(img, 0, QRect(80, 45, 40, 40)), 400);
    EXPECT_EQ(CountDominant(img, 0, QRect(0, 0, 20, 20)), 0);
}

// Red is sewn left to right and blue right to left. If a ribbon's winding followed the sewing
// direction, one of them would turn its back to the camera.
TEST(SimulationGlTest, StitchesSewnEitherWayAreBothFacingTheCamera)
{
    SimHost host;
    CObList segments;
    segments.AddTail(Segment(RGB(255, 0, 0), {{0, 3000}, {3000, 3000}, {6000, 3000}, {10000, 3000}}));
    segments.AddTail(Segment(RGB(0, 0, 255), {{10000, 7000}, {7000, 7000}, {4000, 7000}, {0, 7000}}));
    host.wnd->SetSegments(segments);
    const QImage img = ShowAndGrab(host);
    SavePicture(img, "simulation_winding.png");
    // Starts at x = 200 to leave out the direction cross, which has red pixels of its own in the
    // left half.
    EXPECT_GT(CountDominant(img, 0, img.rect().adjusted(200, 0, 0, 0)), 500);
    EXPECT_GT(CountDominant(img, 2, img.rect().adjusted(200, 0, 0, 0)), 500);
}

TEST(SimulationGlTest, BlackThreadReadsDarkGrey)
{
    SimHost host;
    CObList segments;
    segments.AddTail(Segment(RGB(0, 0, 0), {{0, 5000}, {3000, 5000}, {6000, 5000}, {10000, 5000}}));
    segments.AddTail(Segment(RGB(255, 255, 255), {{0, 0}, {10000, 10000}}));
    host.wnd->SetSegments(segments);
    const QImage img = ShowAndGrab(host);
    SavePicture(img, "simulation_black.png");
    int dark = 0, darkest = 255;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 200; x < img.width(); ++x) {
            const QRgb c = img.pixel(x, y);
            if (qGreen(c) > 160) continue;
            ++dark;
            darkest = std::min(darkest, qGreen(c));
            EXPECT_LE(std::abs(qRed(c) - qGreen(c)), 3);
            EXPECT_LE(std::abs(qBlue(c) - qGreen(c)), 3);
        }
    // Enough dark pixels must be found, or the checks in the loop would prove little. The darkest
    // must lie from 11 to 109: dark, but lifted off pure black.
    EXPECT_GT(dark, 300);
    EXPECT_LT(darkest, 110);
    EXPECT_GT(darkest, 10);
}

TEST(SimulationGlTest, RepeatedCreatePaintDestroyLeavesNoGlError)
{
    for (int i = 0; i < 30; ++i) {
        auto* host = new SimHost;
        CObList segments;
        segments.AddTail(Segment(RGB(0, 128, 0), {{0, 0}, {1000, 1000}, {1000, 1000}, {2000, 0}}));
        host->wnd->SetSegments(segments);
        ShowAndGrab(*host);
        ASSERT_FALSE(host->wnd->IsFailed());
        host->wnd->makeCurrent();
        EXPECT_EQ(host->wnd->context()->functions()->glGetError(), (GLenum)GL_NO_ERROR) << "cycle " << i;
        host->wnd->doneCurrent();
        delete host;
    }
}

TEST(SimulationGlTest, SegmentsHandedAfterTheFirstPaintAreBuiltAtOnce)
{
    SimHost host;
    // Painting with no segments brings OpenGL up first, so SetSegments below meets a ready
    // context.
    ShowAndGrab(host);
    CObList segments;
    segments.AddTail(Segment(RGB(0, 0, 255), {{0, 5000}, {5000, 5000}, {10000, 5000}}));
    host.wnd->SetSegments(segments);
    ASSERT_EQ(host.wnd->GetMeshes().size(), 1u);
    EXPECT_NE(host.wnd->GetMeshes()[0].vao, 0u);
    const QImage img = host.wnd->grabFramebuffer().convertToFormat(QImage::Format_RGB32);
    EXPECT_GT(CountDominant(img, 2, img.rect().adjusted(200, 0, 0, 0)), 300);
}

TEST(SimulationGlTest, WheelOverTheWindowIsLeftToTheHost)
{
    SimHost host;
    CObList segments;
    segments.AddTail(Segment(RGB(0, 0, 255), {{0, 0}, {39000, 7800}}));
    host.wnd->SetSegments(segments);
    ShowAndGrab(host);
    const QPointF at(200, 150);
    for (int delta : {120, 120, -120}) {
        // The window leaves the wheel to its host, whose handler moves the camera.
        QWheelEvent e(at, host.wnd->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
        // A wheel event sent by the program stops at its receiver and is not passed to the parent,
        // so the test sends the host its own copy below.
        QApplication::sendEvent(host.wnd, &e);
        EXPECT_FALSE(e.isAccepted());
        QWheelEvent up(host.wnd->mapTo(&host, at), host.mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                       Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&host, &up);
    }
    // This design starts the camera at 5; each 120 takes 1 off and -120 adds 1, so 5 - 1 - 1 + 1 =
    // 4. Had the window moved the camera as well, it would end at 3.
    EXPECT_FLOAT_EQ(host.wnd->GetCamera().position.z, 4.0f);
}

}  // namespace
