// The simulation, slow show, repeat display and splash dialogs.
#include <gtest/gtest.h>

#include <memory>

#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QSpontaneKeyEvent>
#include <QSlider>
#include <QWheelEvent>
#include <QApplication>

#include <string>
#include <vector>

#include "common/records.h"
#include "controls/general_edit.h"
#include "dialogs/prelude_dlg.h"
#include "dialogs/repeat_display_dlg.h"
#include "dialogs/sequins/tests/dialog_driver.h"
#include "dialogs/simulation_dlg.h"
#include "dialogs/slow_show_dlg.h"
#include "globals/dialog_seam.h"
#include "globals/resources.h"
#include "view/simulation_wnd.h"

namespace {

// The dialog seam scripted for one test and unscripted again however the test ends: the tests
// after it in the same program open their dialogs for real.
struct ScriptedSeam {
    ScriptedSeam() { g_DialogSeam().SetScripted(true); }
    ~ScriptedSeam() { g_DialogSeam().SetScripted(false); }
};

// A replaying window: notes the calls and keeps a replay position as the design window does.
class FakeReplay : public CSlowShowTarget {
public:
    std::vector<std::string> calls;
    int position = 1;
    int step = 1000;
    void ResumeReplay() override { calls.push_back("resume " + std::to_string(position)); }
    void PauseReplay() override { calls.push_back("pause"); }
    void ShowAllReplay() override { calls.push_back("all"), position = 1; }
    void RestartReplay() override { calls.push_back("restart"), position = 1; }
    void SetReplayStep(int s) override { calls.push_back("step " + std::to_string(s)), step = s; }
    void SetReplayFollow(int f) override { calls.push_back("follow " + std::to_string(f)); }
    void EndReplay() override { calls.push_back("end"), position = 1; }
    void Tick() { position += step; }
};

TEST(SlowShowDlg, SpeedTextAndPlayPausePlayResumes)
{
    EnsureApp();
    FakeReplay view;
    CSlowShowDlg dlg(&view);
    dlg.OnInitDialog();
    EXPECT_EQ(dlg.m_groupSpeed->title(), QStringLiteral("速度1000 S/S"));
    EXPECT_TRUE(dlg.m_btnPlay->isEnabled());
    EXPECT_FALSE(dlg.m_btnPause->isEnabled());
    EXPECT_FALSE(dlg.m_btnShowAll->isEnabled());
    EXPECT_FALSE(dlg.m_btnRestart->isEnabled());
    EXPECT_EQ(dlg.m_sliderSpeed->minimum(), 10);
    EXPECT_EQ(dlg.m_sliderSpeed->maximum(), 5000);

    dlg.m_sliderSpeed->setValue(250);
    dlg.OnSpeedReleased(dlg.m_sliderSpeed->value());
    EXPECT_EQ(dlg.m_groupSpeed->title(), QStringLiteral("速度250 S/S"));
    EXPECT_EQ(dlg.m_nSpeed, 250);

    dlg.OnPlay();
    view.Tick();
    view.Tick();
    dlg.OnPause();
    EXPECT_TRUE(dlg.m_btnPlay->isEnabled());
    EXPECT_FALSE(dlg.m_btnPause->isEnabled());
    dlg.OnPlay();
    EXPECT_EQ(view.calls, (std::vector<std::string>{"step 250", "resume 1", "pause", "resume 501"}));

    dlg.OnShowAll();
    EXPECT_TRUE(dlg.m_btnPlay->isEnabled());
    EXPECT_FALSE(dlg.m_btnPause->isEnabled() || dlg.m_btnShowAll->isEnabled() || dlg.m_btnRestart->isEnabled());
    dlg.OnAutoScroll();
    EXPECT_EQ(view.calls.back(), "follow 0");
    dlg.close();
    EXPECT_EQ(view.calls.back(), "end");
}

TEST(RepeatDisplayDlg, DistancesInHundredthsAndCountsWithinTheirLimits)
{
    EnsureApp();
    CShowStitchRepeatDlg dlg;
    dlg.SetRepeatPara(1, 3, 2, 500, 250, 4);
    EXPECT_DOUBLE_EQ(dlg.m_dSpaceX, 5.0);
    dlg.OnInitDialog();
    Child<CGeneralEdit>(&dlg, 4384)->setText(QStringLiteral("12.34"));
    Child<CGeneralEdit>(&dlg, 4382)->setText(QStringLiteral("0"));
    dlg.accept();
    int show, cx, cy, sx, sy, offset;
    dlg.GetRepeatPara(show, cx, cy, sx, sy, offset);
    EXPECT_EQ(show, 1);
    EXPECT_EQ(cx, 1);
    EXPECT_EQ(cy, 2);
    EXPECT_EQ(sx, 1234);
    EXPECT_EQ(sy, 250);
    EXPECT_EQ(offset, 4);
    EXPECT_EQ(dlg.property("m_nRepeatSpaceX").toInt(), 1234);
}

TEST(SimulationDlg, NoSegmentsOpensNothingAndSegmentsAreTakenOver)
{
    EnsureApp();
    const ScriptedSeam scripted;
    g_DialogSeam().m_answers.clear();
    CObList none;
    g_DialogSeam().m_answers.push_back(IDOK);
    EXPECT_EQ(g_RunSimulationDialog(none), IDCANCEL);
    EXPECT_EQ(g_DialogSeam().m_answers.size(), 1u);  // no dialog asked for an answer
    g_DialogSeam().m_answers.clear();

    CObList segments;
    segments.AddTail(new CSimSegment());
    segments.AddTail(new CSimSegment());
    CSimulationDlg dlg;
    dlg.SetSegments(segments);
    EXPECT_TRUE(segments.IsEmpty());
    EXPECT_EQ(dlg.SegmentCount(), 2);

    // Made by class name, as the view's simulation command does, the list's address hands them over.
    g_RegisterSimulationDialog();
    segments.AddTail(new CSimSegment());
    std::unique_ptr<QDialog> made(g_DialogSeam().CreateDialog("CSimulationDlg", nullptr));
    ASSERT_NE(made, nullptr);
    made->setProperty("m_pSegments", QVariant::fromValue((qulonglong)(quintptr)&segments));
    EXPECT_TRUE(segments.IsEmpty());
    EXPECT_EQ(static_cast<CSimulationDlg*>(made.get())->SegmentCount(), 1);
}

// A wheel notch over a point of a window as the window system hands it in: to the window, which
// gives it to the widget under the point and on to its parents while they leave it.
void WheelFromTheWindowSystem(QWidget* top, QPoint at, int delta)
{
    ASSERT_NE(top->windowHandle(), nullptr);
    QWheelEvent e(at, top->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    QSpontaneKeyEvent::setSpontaneous(&e);
    qApp->notify(top->windowHandle(), &e);
}

TEST(SimulationDlg, TheWheelOverTheDialogMovesTheCameraAndNoOpenGlLeavesTheDialogAlive)
{
    EnsureApp();
    const ScriptedSeam scripted;
    g_DialogSeam().m_shownTexts.clear();
    {
        CSimulationDlg dlg;
        // Shown as the simulation command shows it: without a GL context the window stays out
        // of the dialog and the dialog stays without it; with one it covers the dialog.
        dlg.show();
        QApplication::processEvents();
        CSimulationWnd* wnd = dlg.GetSimulationWnd();
        ASSERT_NE(wnd, nullptr);
        EXPECT_TRUE(dlg.isVisible());
        // The run on a display with OpenGL must take the window's own route.
        if (qEnvironmentVariableIsSet("NRV_TEST_EXPECT_GL")) ASSERT_FALSE(wnd->IsFailed()) << "no GL context";
        const QPoint at(dlg.width() / 2, dlg.height() / 2);
        if (wnd->IsFailed()) {
            EXPECT_FALSE(wnd->isVisible());
            EXPECT_EQ(g_DialogSeam().m_shownTexts.size(), 1u);
        } else {
            EXPECT_TRUE(g_DialogSeam().m_shownTexts.empty());
            EXPECT_EQ(dlg.childAt(at), wnd);
        }
        // A notch back moves the camera one step away from the design, a notch forward towards it.
        const float z = wnd->GetCamera().position.z;
        WheelFromTheWindowSystem(&dlg, at, -120);
        WheelFromTheWindowSystem(&dlg, at, -120);
        EXPECT_FLOAT_EQ(wnd->GetCamera().position.z, z + 2.0f);
        WheelFromTheWindowSystem(&dlg, at, 120);
        EXPECT_FLOAT_EQ(wnd->GetCamera().position.z, z + 1.0f);
        dlg.close();
    }
    g_DialogSeam().m_shownTexts.clear();
}

TEST(SimulationDlg, TitleInTheInterfaceLanguage)
{
    EnsureApp();
    const ScriptedSeam scripted;  // without OpenGL the dialog says so
    const int language = g_GetStringTableLanguage();
    for (const auto& [lang, title] : {std::pair{NRV_LANG_ENGLISH, QStringLiteral("Stitch Simulation")},
                                      std::pair{NRV_LANG_BUILTIN, QStringLiteral("模拟显示")}}) {
        g_SelectStringTable(lang);
        CSimulationDlg dlg;
        EXPECT_EQ(dlg.windowTitle(), title);
    }
    g_SelectStringTable(language);
}

TEST(PreludeDlg, BuiltInPictureAtTheSplashSize)
{
    EnsureApp();
    CPreludeDlg dlg;
    EXPECT_EQ(dlg.size(), QSize(953, 527));
    EXPECT_EQ(dlg.GetPicture().size(), QSize(1440, 851));
}

}  // namespace
