// The simulation window without a picture: its camera, its keys and wheel through a host, its
// ribbons as numbers, and a platform that has no OpenGL at all.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QOpenGLContext>
#include <QPushButton>
#include <QResizeEvent>
#include <QTest>
#include <QWheelEvent>

#include <cmath>
#include <initializer_list>
#include <utility>

#include "common/records.h"
#include "globals/dialog_seam.h"
#include "view/simulation_wnd.h"

namespace {

void EnsureApp()
{
    static int argc = 1;
    static char name[] = "editor_tests";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) new QApplication(argc, argv);
}

// Counts its own end, so a test sees every segment freed.
struct CountedSegment : CSimSegment {
    explicit CountedSegment(int* deaths) : m_pDeaths(deaths) {}
    ~CountedSegment() override { ++*m_pDeaths; }
    int* m_pDeaths;
};

CSimSegment* Segment(int* deaths, COLORREF colour, std::initializer_list<std::pair<int, int>> stitches)
{
    CSimSegment* s = deaths ? new CountedSegment(deaths) : new CSimSegment;
    s->m_clrThread = (int)colour;
    for (auto [x, y] : stitches) {
        CStitchPos st;
        st.x = x;
        st.y = y;
        s->m_listStitch.AddTail(st);
    }
    return s;
}

// The simulation dialog: the window over its client area, a button of its own, every key press
// offered to the window first, the wheel handed on.
class SimHost : public QDialog {
public:
    SimHost()
    {
        resize(400, 300);
        button = new QPushButton(QStringLiteral("OK"), this);
        wnd = new CSimulationWnd(this);
        wnd->setGeometry(rect());
        qApp->installEventFilter(this);
    }
    ~SimHost() override { qApp->removeEventFilter(this); }

    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::KeyPress && o->isWidgetType() &&
            (o == this || isAncestorOf(static_cast<QWidget*>(o))) && wnd->PreTranslateMessage(e))
            return true;
        return QDialog::eventFilter(o, e);
    }

protected:
    void wheelEvent(QWheelEvent* e) override
    {
        wnd->MoveByWheel(0, (short)e->angleDelta().y(), CPoint());
        e->accept();
    }
    void resizeEvent(QResizeEvent*) override { wnd->setGeometry(rect()); }

public:
    QPushButton* button;
    CSimulationWnd* wnd;
};

class SimulationWndTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsureApp();
        g_DialogSeam().SetScripted(true);
        g_DialogSeam().m_shownTexts.clear();
    }
    void TearDown() override
    {
        g_DialogSeam().m_shownTexts.clear();
        g_DialogSeam().SetScripted(false);
    }
};

TEST_F(SimulationWndTest, CameraStartsOverTheDesignAndMovesByKeysAndWheel)
{
    SimHost host;
    CObList segments;
    // 39,000 by 7,800 units from the design's top-left corner.
    segments.AddTail(Segment(nullptr, RGB(255, 0, 0), {{0, 0}, {39000, 7800}}));
    host.wnd->SetSegments(segments);
    EXPECT_FLOAT_EQ(host.wnd->GetCamera().position.z, 5.0f);

    host.show();
    host.button->setFocus();
    auto key = [&](int k) { QTest::keyClick(host.button, (Qt::Key)k); };
    key(Qt::Key_PageDown);
    key(Qt::Key_PageDown);
    EXPECT_FLOAT_EQ(host.wnd->GetCamera().position.z, 7.0f);
    for (int i = 0; i < 10; ++i) key(Qt::Key_PageUp);
    EXPECT_FLOAT_EQ(host.wnd->GetCamera().position.z, 0.0f);
    // The host's wheel handler stops at 0 too.
    EXPECT_TRUE(host.wnd->MoveByWheel(0, 120, CPoint(5, 5)));
    EXPECT_FLOAT_EQ(host.wnd->GetCamera().position.z, 0.0f);
    EXPECT_TRUE(host.wnd->MoveByWheel(0, -120, CPoint(5, 5)));
    EXPECT_FLOAT_EQ(host.wnd->GetCamera().position.z, 1.0f);
    key(Qt::Key_I);
    key(Qt::Key_I);
    EXPECT_FLOAT_EQ(host.wnd->GetCamera().position.z, 0.0f);
    key(Qt::Key_K);
    EXPECT_FLOAT_EQ(host.wnd->GetCamera().position.z, 1.0f);

    // Side moves are a quarter each way and never limited.
    struct Move {
        int key;
        float dx, dy;
    };
    const Move moves[] = {
        {Qt::Key_Left, 0.25f, 0.0f}, {Qt::Key_D, 0.25f, 0.0f},  {Qt::Key_Right, -0.25f, 0.0f},
        {Qt::Key_A, -0.25f, 0.0f},   {Qt::Key_Up, 0.0f, -0.25f}, {Qt::Key_S, 0.0f, -0.25f},
        {Qt::Key_Down, 0.0f, 0.25f}, {Qt::Key_W, 0.0f, 0.25f},
    };
    for (const Move& m : moves) {
        const SimVec3 before = host.wnd->GetCamera().position;
        for (int i = 0; i < 3; ++i) key(m.key);
        const SimVec3 after = host.wnd->GetCamera().position;
        EXPECT_FLOAT_EQ(after.x - before.x, 3 * m.dx) << m.key;
        EXPECT_FLOAT_EQ(after.y - before.y, 3 * m.dy) << m.key;
        EXPECT_FLOAT_EQ(after.z, before.z) << m.key;
    }
    for (int i = 0; i < 20; ++i) key(Qt::Key_Right);
    EXPECT_LT(host.wnd->GetCamera().position.x, -4.0f);

    // Held keys repeat; other keys go on to the button.
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_W, Qt::NoModifier, QString(), true);
    const float y = host.wnd->GetCamera().position.y;
    QApplication::sendEvent(host.button, &repeat);
    EXPECT_FLOAT_EQ(host.wnd->GetCamera().position.y, y + 0.25f);
    QKeyEvent other(QEvent::KeyPress, Qt::Key_Q, Qt::NoModifier);
    EXPECT_FALSE(host.wnd->PreTranslateMessage(&other));
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_W, Qt::NoModifier);
    EXPECT_FALSE(host.wnd->PreTranslateMessage(&release));
}

TEST_F(SimulationWndTest, RibbonsAreTwoCounterClockwiseTrianglesPerStitchAndNoneForARepeatedPoint)
{
    SimMesh mesh;
    mesh.points = {{0, 0, 0}, {100, 0, 0}, {100, 0, 0}, {0, 0, 0}, {0, -50, 0}};
    mesh.BuildRibbons(SimVec3{0, -50, 0}, SimVec3{100, 0, 0}, 64, 32);
    // Four stitches, one of them of no length.
    ASSERT_EQ(mesh.triangles.size(), 6u);
    for (const SimTriangle& t : mesh.triangles) {
        for (const SimVertex& v : t.v)
            for (float f : {v.pos[0], v.pos[1], v.pos[2], v.rope[0], v.rope[1], v.shade[0], v.shade[1]})
                ASSERT_TRUE(std::isfinite(f));
        const float area = (t.v[1].pos[0] - t.v[0].pos[0]) * (t.v[2].pos[1] - t.v[0].pos[1]) -
                           (t.v[1].pos[1] - t.v[0].pos[1]) * (t.v[2].pos[0] - t.v[0].pos[0]);
        EXPECT_GT(area, 0.0f);
        EXPECT_FLOAT_EQ(t.v[0].pos[2], -1.0f);
    }
    // 9.6 wide about the box centre; the rope repeats length / width / 2 times.
    const SimTriangle& first = mesh.triangles[0];
    EXPECT_FLOAT_EQ(first.v[2].pos[0], -50.0f);  // corner A
    EXPECT_NEAR(std::fabs(first.v[2].pos[1] - first.v[1].pos[1]), 9.6f, 1e-4);
    EXPECT_NEAR(first.v[0].rope[0], 100.0f / 9.6f / 2.0f, 1e-4);
}

TEST_F(SimulationWndTest, WithoutOpenGlTheUserIsToldAndSegmentsAreStillFreed)
{
    {
        // The offscreen platform cannot put a GL widget into a window even where it makes contexts.
        QOpenGLContext probe;
        if (QGuiApplication::platformName() != QLatin1String("offscreen") && probe.create())
            GTEST_SKIP() << "this platform can make a GL context";
    }
    SimHost host;
    host.show();
    QApplication::processEvents();
    EXPECT_TRUE(host.wnd->IsFailed());
    ASSERT_EQ(g_DialogSeam().m_shownTexts.size(), 1u);
    EXPECT_EQ(g_DialogSeam().m_shownTexts[0], CString(L"Bad Choose Pixel Format!"));

    int deaths = 0;
    CObList segments;
    for (int i = 0; i < 5; ++i) segments.AddTail(Segment(&deaths, RGB(0, 0, 255), {{0, 0}, {1000 * i, 500}}));
    host.wnd->SetSegments(segments);
    EXPECT_EQ(deaths, 5);
    EXPECT_TRUE(segments.IsEmpty());
    host.wnd->update();
    QApplication::processEvents();
    EXPECT_EQ(g_DialogSeam().m_shownTexts.size(), 1u);
}

}  // namespace
