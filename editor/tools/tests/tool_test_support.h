// A design window as the user meets it: a view over a document in a recording frame, the tools
// reached by their commands, the mouse through the window's events and keys through the view.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

#include <initializer_list>
#include <vector>

#include "afxkeystate.h"
#include "afxvkeys.h"
#include "app/nrvembdoc.h"
#include "globals/command_registry.h"
#include "globals/dialog_seam.h"
#include "globals/frame_services.h"
#include "globals/settings.h"
#include "model/nrvstyle.h"
#include "model/undo_records.h"
#include "primitives/close_curve.h"
#include "primitives/open_curve.h"
#include "primitives/run_object.h"
#include "records/draw_para.h"
#include "records/draw_pens.h"
#include "records/unit_conversions.h"
#include "tools/nrvtool.h"
#include "view/nrvembview.h"

namespace tooltest {

constexpr int O = DESIGN_ORIGIN;

inline void EnsureApp()
{
    // QApplication keeps references to argc and argv for its whole life, so they are static. The
    // application is made once and shared by all later tests in the process.
    static int argc = 1;
    static char name[] = "editor_tests";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) new QApplication(argc, argv);
}

// Keeps its own command registry and remembers the size bar values instead of showing them. A call
// to set the object list's design is only counted, so a test can check that it happened.
class ToolFrame : public CFrameServices {
public:
    CCommandRegistry reg;
    SIZE_BAR_VALUES bar;
    CCommandRegistry* GetCommands() override { return &reg; }
    CNrvStyle* GetDocumentStyle(CNrvEmbDoc* doc) override { return doc ? doc->GetStyle() : nullptr; }
    void SetSizeBarValues(const SIZE_BAR_VALUES& v) override { bar = v; }
    void GetSizeBarValues(SIZE_BAR_VALUES& v) override { v = bar; }
    int objectListDesigns = 0;
    void SetObjectListDesign(CNrvStyle*) override { ++objectListDesigns; }
};

inline CList<CTPoint, CTPoint> Points(std::initializer_list<CTPoint> pts)
{
    CList<CTPoint, CTPoint> l;
    for (const CTPoint& p : pts) l.AddTail(p);
    return l;
}

// A corner-node rectangle.
inline CList<CTPoint, CTPoint> Box(int x, int y, int w, int h)
{
    return Points({CTPoint(x, y), CTPoint(x + w, y), CTPoint(x + w, y + h), CTPoint(x, y + h)});
}

class ToolRoute : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsureApp();
        // The earlier services are noted before this frame replaces them. The frame is installed
        // before the view is built, so anything the view asks of it is answered here.
        previous = &g_FrameServices();
        g_SetFrameServices(&frame);
        g_nScreenAdjustWidth = 4000;
        g_dTrueScale = 0.5;
        g_bSndDispBuff = 0;
        g_bShowCenterGuideLine = 0;
        g_bScrollScreenMode = 0;
        g_bShowCrossCursor = 0;
        g_bShowCustomCursor = 0;
        g_bSnapToGridCoord = 0;
        g_bUseInchSize = 0;
        g_nCaptureSensitivity = 6;
        g_bSelRuttonType = 0;
        g_bShapeOperateMode = 0;
        g_nWorkMode = -1;
        g_RebuildColorPens();
        S().m_bShowVector = 1;
        view = new CNrvEmbView(&doc);
        view->show();
        // The difference is what borders and scroll bars take up. Adding it to 640 by 480 makes
        // the viewport, not the whole widget, that size, so pixel positions do not depend on the
        // platform's style.
        const QSize extra = view->size() - view->viewport()->size();
        view->resize(640 + extra.width(), 480 + extra.height());
        QCoreApplication::processEvents();
        view->OnInitialUpdate();
        // Set a second time so that the value holds for the test whatever the initial update did
        // to it.
        S().m_bShowVector = 1;
        // From here on dialogs take queued answers instead of waiting for a user.
        g_DialogSeam().SetScripted(true);
    }
    void TearDown() override
    {
        g_DialogSeam().SetScripted(false);
        // The view goes first, while this fixture's frame is still installed and the document it
        // shows still exists.
        delete view;
        g_SetFrameServices(previous);
        g_nScreenAdjustWidth = saved.adjust;
        g_dTrueScale = saved.scale;
        g_bSndDispBuff = saved.buff;
        g_bShowCenterGuideLine = saved.guides;
        g_bScrollScreenMode = saved.scroll;
        g_bShowCrossCursor = saved.cross;
        g_bShowCustomCursor = saved.custom;
        g_bSnapToGridCoord = saved.snap;
        g_bUseInchSize = saved.inch;
        g_nCaptureSensitivity = saved.sensitivity;
        g_bSelRuttonType = saved.rbutton;
        g_bShapeOperateMode = saved.operate;
        g_nWorkMode = saved.mode;
    }

    CNrvStyle& S() { return *doc.GetStyle(); }
    // Starts a command as a menu or button would. The result tells whether the command was carried
    // out, and tests assert on it.
    BOOL Run(UINT id) { return frame.reg.TriggerCommand(id); }
    CNrvTool* Tool() { return view->m_pCurTool; }
    // Null when the active tool is of another type, so the cast also serves to check which tool a
    // command started.
    template <class T> T* ToolAs() { return dynamic_cast<T*>(view->m_pCurTool); }

    // A drawing context of the window as a handler of the view makes it.
    struct Context {
        // Declared before the draw parameters because they are prepared with its address; it must
        // stay alive for as long as they are used.
        CClientDC dc;
        DRAW_PARA dp;
        explicit Context(CNrvEmbView* v) : dc(v) { v->PrepareDrawPara(&dp, &dc, 1, 0); }
    };

    QPoint Px(int x, int y)
    {
        // A fresh context for each conversion picks up the current zoom and scroll, so pixel
        // positions must be computed again after either changes.
        Context c(view);
        POINT p;
        g_DesignToClient(c.dp, POINT{x, y}, p);
        return QPoint(p.x, p.y);
    }
    QPoint Px(CTPoint p) { return Px(p.x, p.y); }

    void Press(QPoint p, Qt::KeyboardModifiers mods = Qt::NoModifier, Qt::MouseButton b = Qt::LeftButton)
    {
        QTest::mousePress(view->viewport(), b, mods, p);
    }
    void Release(QPoint p, Qt::KeyboardModifiers mods = Qt::NoModifier, Qt::MouseButton b = Qt::LeftButton)
    {
        QTest::mouseRelease(view->viewport(), b, mods, p);
    }
    void Move(QPoint p, Qt::KeyboardModifiers mods = Qt::NoModifier, Qt::MouseButtons held = Qt::LeftButton)
    {
        // Built by hand because QTest's mouse move cannot say which buttons are held, and tools
        // tell hovering from dragging by that.
        QMouseEvent e(QEvent::MouseMove, QPointF(p), QPointF(view->viewport()->mapToGlobal(p)), Qt::NoButton, held,
                      mods);
        QApplication::sendEvent(view->viewport(), &e);
    }
    void Click(QPoint p, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        // Moves there first with no button held, as a real mouse would, so hover handling runs
        // before the press.
        Move(p, mods, Qt::NoButton);
        Press(p, mods);
        Release(p, mods);
    }
    void Drag(QPoint from, QPoint to, Qt::KeyboardModifiers mods = Qt::NoModifier, Qt::MouseButton b = Qt::LeftButton)
    {
        Move(from, mods, Qt::NoButton);
        Press(from, mods, b);
        // Stops halfway, so the tool sees two moves with the button down: from (10, 10) to (110,
        // 50) it passes (60, 30).
        Move((from + to) / 2, mods, b);
        Move(to, mods, b);
        Release(to, mods, b);
    }
    // Calls the handler directly, so the result does not depend on which widget has the keyboard
    // focus.
    void KeyDown(UINT vk) { view->OnKeyDown(vk, 1, 0); }
    void KeyUp(UINT vk) { view->OnKeyUp(vk, 1, 0xC000); }

    int Steps() { return (int)S().m_listUndo.GetCount(); }
    // Gives -1 when nothing has been recorded; otherwise the code of the newest record, which is
    // at the tail.
    int LastOp() { return S().m_listUndo.IsEmpty() ? -1 : S().m_listUndo.GetTail()->nOpCode; }
    CRect Bounds(CNrvPrimitive* o)
    {
        RECT rc;
        o->GetBounds(rc);
        return rc;
    }
    std::vector<CNrvPrimitive*> Selected()
    {
        // The result follows the order of the object list, not the order in which objects were
        // selected.
        std::vector<CNrvPrimitive*> v;
        for (POSITION p = S().m_listObject.GetHeadPosition(); p;) {
            auto* o = static_cast<CNrvPrimitive*>(S().m_listObject.GetNext(p));
            if (o->IsSelected()) v.push_back(o);
        }
        return v;
    }

    CNrvPCloseCurve* AddCurve(CList<CTPoint, CTPoint> pts)
    {
        auto* c = new CNrvPCloseCurve(&S(), pts, SHAPE_POLYGON);
        // The document takes the new object; the returned pointer is only for the test to look at
        // and must not be deleted.
        S().AddObject(c);
        c->RecalcBounds();
        return c;
    }
    CNrvPRun* AddRun(CList<CTPoint, CTPoint> pts)
    {
        auto* r = new CNrvPRun(&S(), pts, RUN_KIND_RUN, 0);
        RECT rc;
        S().InsertObject(&rc, r, 0);
        // Leaves the run unselected whatever the insertion did, so tests start without a
        // selection.
        r->SetSelected(0);
        return r;
    }

    // Copies the globals while the fixture is being constructed, before SetUp changes them. A
    // global newly set in SetUp needs an entry here and a line in TearDown, or its value leaks
    // into later tests.
    struct Saved {
        int adjust = g_nScreenAdjustWidth, buff = g_bSndDispBuff, guides = g_bShowCenterGuideLine;
        int scroll = g_bScrollScreenMode, cross = g_bShowCrossCursor, custom = g_bShowCustomCursor;
        int snap = g_bSnapToGridCoord, inch = g_bUseInchSize, sensitivity = g_nCaptureSensitivity;
        int rbutton = g_bSelRuttonType, operate = g_bShapeOperateMode, mode = g_nWorkMode;
        double scale = g_dTrueScale;
    } saved;
    CFrameServices* previous = nullptr;
    // Declared before the document, so it is destroyed after it.
    ToolFrame frame;
    CNrvEmbDoc doc;
    CNrvEmbView* view = nullptr;
};

// The point-input tools' route: the view zoomed in, clicks at design points, and presses handed
// to the tool exactly as the view hands them over.
class PointInputRoute : public ToolRoute {
protected:
    void SetUp() override
    {
        ToolRoute::SetUp();
        view->SetZoom(4, 0);
    }
    CNrvPrimitive* Last()
    {
        // New objects are added at the tail, so this is the one just made; null when the list is
        // empty.
        return S().m_listObject.IsEmpty() ? nullptr : static_cast<CNrvPrimitive*>(S().m_listObject.GetTail());
    }
    void Clicks(std::initializer_list<CTPoint> pts)
    {
        // Goes through window events, so each point is rounded to a whole pixel. Use ToolClick
        // where a test compares exact coordinates.
        for (const CTPoint& p : pts) Click(Px(p));
    }
    void RightClick(CTPoint p)
    {
        Move(Px(p), Qt::NoModifier, Qt::NoButton);
        Press(Px(p), Qt::NoModifier, Qt::RightButton);
        Release(Px(p), Qt::NoModifier, Qt::RightButton);
    }
    // A button press as the view hands it over, at an exact design point.
    void ToolClick(CTPoint p, int right = 0)
    {
        // Writes the design point straight into the parameters, with no trip through pixels, so an
        // axis clicked at c.x + 600 is stored as exactly that. The view's own mouse handling is
        // skipped.
        Context c(view);
        c.dp.pt = p;
        if (right) Tool()->OnRButtonDown(&c.dp);
        else Tool()->OnLButtonDown(&c.dp);
    }
};

}  // namespace tooltest
