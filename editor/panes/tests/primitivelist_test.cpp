/*
 * Drives the object list pane with real mouse, key and wheel events over a small design and checks
 * its rows, the selection and the messages it sends. The fixture builds six objects, hands the
 * design to the pane, and replaces three of the view's message handlers with ones that record into
 * a shared list. Tests act through click and drag helpers at fixed pixel positions, then read the
 * list's fields, the model and the recorded messages. Because that record keeps growing, a test
 * clears it before counting afresh. Menu and dialog answers are queued in the global dialog seam
 * before the action that asks for them, and teardown empties the seam again.
 */
#include <gtest/gtest.h>

#include <set>

#include <QApplication>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>
#include <QTest>

#include <vector>

#include "afxmsgbox.h"
#include "app/nrvembdoc.h"
#include "globals/dialog_seam.h"
#include "globals/frame_services.h"
#include "globals/settings.h"
#include "model/tests/style_test_support.h"
#include "panes/primitivelist_bar.h"
#include "panes/primitivelist_view.h"
#include "view/nrvembview.h"

namespace {

using namespace modeltest;

void EnsureApp()
{
    // Static because QApplication holds on to argc and argv for as long as it lives, which here is
    // the rest of the process.
    static int argc = 1;
    static char name[] = "editor_tests";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) new QApplication(argc, argv);
}

struct Services : CFrameServices {
    CNrvEmbView* view = nullptr;
    CNrvEmbView* GetActiveEmbView() override { return view; }
};

// One recorded message. The rectangle is copied out while the handler runs, because w is just a
// pointer to the sender's own RECT.
struct Sent {
    UINT msg;
    WPARAM w;
    LPARAM l;
    CRect rc;  // the rectangle of a refresh
};

// A design: picture I, vector V, unstitched U, then A (colour 1), B (colour 2, changing to 2 and
// then 6) and C (colour 6) in stitch order.
class ObjectList : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsureApp();
        savedMode = g_nWorkMode;
        g_nWorkMode = 100;
        g_DialogSeam().SetScripted(true);
        view = new CNrvEmbView(&doc);
        services.view = view;
        g_SetFrameServices(&services);
        for (UINT m : {0x46DU, 0x46FU, 0x474U})
            view->SetMessageHandler(m, [this, m](WPARAM w, LPARAM l) {
                CRect rc;
                // Of the three messages only 0x474 carries a RECT pointer in w; the others carry a
                // command id or a key there, which must not be dereferenced.
                if (m == 0x474) rc = CRect(*reinterpret_cast<RECT*>(w));
                sent.push_back({m, w, l, rc});
                return LRESULT(0);
            });

        CNrvStyle& s = *doc.GetStyle();
        // Puts an object straight into the design's list under a number of its own, 101 to 103,
        // instead of going through Append as the stitched runs A, B and C do.
        auto loose = [&](int type, int kind, int number) {
            auto* o = new KeptRun(&s, Row(3, O, O + 1000 * number), type, kind);
            o->SetNumber(number);
            s.m_listObject.AddTail(o);
            return o;
        };
        I = loose(27, PRIM_KIND_IMAGE, 101);
        V = loose(10, PRIM_KIND_VECTOR, 102);
        U = loose(15, PRIM_KIND_EMBROIDERY, 103);
        // U is of the embroidery kind but has no stitches generated, so it is listed with the
        // vector V and not among the stitched colours.
        U->SetGenerated(0);
        A = Append(s, Row(4, O, O + 2000));
        A->SetColorIndex(1);
        B = Append(s, Row(5, O, O + 3000));
        B->SetColorIndex(2);
        C = Append(s, Row(6, O, O + 4000));
        C->SetColorIndex(6);
        int k = 0;
        for (POSITION p = B->GetStitch()->m_listStitch.GetHeadPosition(); p; ++k) {
            CStitchPos& st = B->GetStitch()->m_listStitch.GetNext(p);
            // Function code 8 marks a colour change. The one at stitch 1 names colour 2, which B
            // already has, so it opens no group; the one at stitch 3 goes to 6 and does.
            if (k == 1 || k == 3) st.nFuncCode = 8, st.nNeedle = k == 1 ? 2 : 6;
        }
        s.DeselectAll();

        bar = new CPrimitivelistBar(QStringLiteral("list"));
        bar->resize(320, 520);
        bar->show();
        QCoreApplication::processEvents();
        // The pane builds its rows from the design here, so a test that later changes colours has
        // to call SetStyle again.
        bar->SetStyle(&s);
        list = bar->GetView();
    }
    void TearDown() override
    {
        delete bar;
        g_SetFrameServices(nullptr);
        delete view;
        g_nWorkMode = savedMode;
        CDialogSeam& seam = g_DialogSeam();
        // The seam is shared by the whole process: an answer left in the queue would be taken by
        // the next test's menu or dialog.
        seam.m_answers.clear();
        seam.m_valueAnswers.clear();
        seam.m_menuAnswers.clear();
        seam.m_menusShown.clear();
        seam.m_dialogRequests.clear();
        seam.SetScripted(false);
    }
    CNrvStyle& S() { return *doc.GetStyle(); }
    // The kinds of the rows from top to bottom, a compact picture of which groups are open, closed
    // or continued.
    std::vector<int> Kinds() const
    {
        std::vector<int> v;
        for (POSITION p = list->m_listRows.GetHeadPosition(); p;) v.push_back(list->m_listRows.GetNext(p)->m_nKind);
        return v;
    }
    void Click(QPoint at, Qt::KeyboardModifiers mods = Qt::NoModifier, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mousePress(list->viewport(), button, mods, at);
        // A right press opens the context menu by itself, so just the left button gets a release.
        if (button == Qt::LeftButton) QTest::mouseRelease(list->viewport(), button, mods, at);
    }
    // No move event comes between the two, so the outcome rests on the press and release points
    // alone.
    void Drag(QPoint from, QPoint to)
    {
        QTest::mousePress(list->viewport(), Qt::LeftButton, Qt::NoModifier, from);
        QTest::mouseRelease(list->viewport(), Qt::LeftButton, Qt::NoModifier, to);
    }
    // A release after a press the test set up itself.
    void Release(QPoint at)
    {
        // Sent directly, without a press before it, so that a test can set the pressed flag and
        // the press point to exact values.
        QMouseEvent e(QEvent::MouseButtonRelease, QPointF(at), QPointF(list->viewport()->mapToGlobal(at)), Qt::LeftButton,
                      Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(list->viewport(), &e);
    }
    // The pointers lead into the recorded vector: the next message may reallocate it and a clear
    // empties it, so fetch them anew after each action.
    std::vector<const Sent*> Of(UINT msg) const
    {
        std::vector<const Sent*> v;
        for (const Sent& s : sent)
            if (s.msg == msg) v.push_back(&s);
        return v;
    }
    static CRect Bounds(CNrvPrimitive* o)
    {
        RECT rc;
        o->GetFullBounds(rc);
        return CRect(rc);
    }
    // Centres of a row's boxes (row r from 1; the list is not scrolled).
    static QPoint Swatch(int r) { return QPoint(32, 36 * r + 32); }
    static QPoint Thumb(int r) { return QPoint(70, 36 * r + 34); }

    int savedMode = 0;
    CNrvEmbDoc doc;
    CNrvEmbView* view = nullptr;
    Services services;
    std::vector<Sent> sent;
    KeptRun *I = nullptr, *V = nullptr, *U = nullptr, *A = nullptr, *B = nullptr, *C = nullptr;
    CPrimitivelistBar* bar = nullptr;
    CPrimitivelistView* list = nullptr;
};

TEST_F(ObjectList, GroupsTheDesignByColourInStitchOrder)
{
    // Five groups for six objects: V and U share one, while I, A, B and C each have their own.
    EXPECT_EQ(list->m_nUnitCount, 5);
    EXPECT_EQ(list->m_nObjectCount, 6);
    // One more than the rows in the list: six rows give 7 here, and five give 6 after the collapse
    // below.
    EXPECT_EQ(list->m_nRowCount, 7);
    const std::vector<KeptRun*> order{I, V, U, A, B, C};
    // Ordinals count from 1 over the whole design, so the three loose objects take 1 to 3 and the
    // stitched ones 4 to 6.
    for (size_t i = 0; i < order.size(); ++i) EXPECT_EQ(order[i]->GetListOrdinal(), (int)i + 1) << i;
    EXPECT_EQ(list->m_nFirstStitched, 4);
    EXPECT_EQ(list->m_nLastStitched, 6);
    // V heads its group with kind 3 and U follows as a further member with kind 2; the other rows
    // head groups of one object.
    EXPECT_EQ(Kinds(), (std::vector<int>{3, 3, 2, 3, 3, 3}));
    // The loose objects add nothing to the stitch total.
    EXPECT_EQ(list->m_nStitchTotal, A->GetStitchCount() + B->GetStitchCount() + C->GetStitchCount());
    // The last group was opened by B's change to 6 and takes C as its own object.
    CColorPrimitiveUnit* last = list->m_listUnits.GetTail();
    EXPECT_EQ(last->m_nColorIndex, 6);
    EXPECT_TRUE(last->m_bContinuation);
    EXPECT_EQ(last->m_listContinued.GetHead(), B);
    EXPECT_EQ(last->m_listOwn.GetHead(), C);

    // Collapsing the vector group leaves one row without a thumbnail.
    list->ToggleUnit(list->m_listRows.GetAt(list->m_listRows.FindIndex(1)));
    EXPECT_EQ(Kinds(), (std::vector<int>{3, 1, 3, 3, 3}));
    EXPECT_EQ(list->m_nRowCount, 6);
}

TEST_F(ObjectList, ContinuationWithoutOwnObjectAndCollapsedColourChanges)
{
    // C in colour 1 instead: the group opened by B's change to 6 holds only B, a row of kind 1.
    C->SetColorIndex(1);
    bar->SetStyle(&S());
    // Colour 1 returns after 2 and 6, and C gets a new group at the end instead of joining A's:
    // groups follow the stitch order and do not gather equal colours.
    EXPECT_EQ(Kinds(), (std::vector<int>{3, 3, 2, 3, 3, 1, 3}));
    // A and B in one colour form an expandable group; collapsed it shows B (it changes colour).
    B->SetColorIndex(1);
    int k = 0;
    for (POSITION p = B->GetStitch()->m_listStitch.GetHeadPosition(); p; ++k) {
        CStitchPos& st = B->GetStitch()->m_listStitch.GetNext(p);
        // B now starts in colour 1, so the change at stitch 3 to 6 is the one that opens a group,
        // which C then joins.
        if (k == 1 || k == 3) st.nFuncCode = 8, st.nNeedle = k == 1 ? 1 : 6;  // 1 is no change
    }
    C->SetColorIndex(6);
    bar->SetStyle(&S());
    EXPECT_EQ(Kinds(), (std::vector<int>{3, 3, 2, 3, 2, 3}));
    // Collapses all groups that can be: V and U shrink to a row of kind 1, A and B to one of kind
    // 4, while the groups of one object keep kind 3.
    bar->GetToolBar()->GetAction(33141)->trigger();
    EXPECT_EQ(Kinds(), (std::vector<int>{3, 1, 4, 3}));
    EXPECT_EQ(list->m_listRows.GetAt(list->m_listRows.FindIndex(2))->m_pObject, B);
}

TEST_F(ObjectList, ClicksSelectAndTellTheView)
{
    Click(Swatch(4));  // A's colour group
    EXPECT_TRUE(A->IsSelected());
    ASSERT_EQ(Of(0x474).size(), 1u);
    // A selection change is sent with 2 in l; a changed stitch order is sent with 1.
    EXPECT_EQ(Of(0x474)[0]->l, 2);
    EXPECT_EQ(Of(0x474)[0]->rc, Bounds(A));

    Click(Swatch(4), Qt::ControlModifier);  // the whole group is selected: Ctrl deselects it
    EXPECT_FALSE(A->IsSelected());
    // The record was not cleared, so this counts the selecting click and the deselecting one.
    EXPECT_EQ(Of(0x474).size(), 2u);

    Click(Thumb(4));
    // The click before selected A again and sent its message; dropping that leaves the repeated
    // click to be judged alone.
    sent.clear();
    Click(Thumb(4));  // already selected, no Ctrl: nothing
    EXPECT_TRUE(sent.empty());

    // Shift extends to the group's last own object through the design's range selection.
    Click(Swatch(6), Qt::ShiftModifier);
    EXPECT_TRUE(C->IsSelected());
    EXPECT_TRUE(B->IsSelected());
    EXPECT_TRUE(sent.empty());

    // The number, type and stitch cells of a row are no click boxes: a click there clears the
    // selection as a click below the rows does.
    sent.clear();
    // x 110 lies to the right of the thumbnail, whose centre is at 70, but still at the height of
    // C's row.
    Click(QPoint(110, Thumb(6).y()));
    EXPECT_FALSE(A->IsSelected() || B->IsSelected() || C->IsSelected());
    EXPECT_EQ(Of(0x474).size(), 1u);
    Click(Thumb(6));
    ASSERT_TRUE(C->IsSelected());
    sent.clear();

    // The last row's thumbnail is centred at y 250, so y 400 is well below the rows.
    Click(QPoint(60, 400));  // below the rows: clears
    EXPECT_FALSE(A->IsSelected() || B->IsSelected() || C->IsSelected());
    EXPECT_EQ(Of(0x474).size(), 1u);
    sent.clear();
    Click(QPoint(60, 400));  // nothing was selected: nothing sent
    EXPECT_TRUE(sent.empty());

    // A key the list gets is passed on to the view as 0x46F with its code in w.
    QTest::keyClick(list, Qt::Key_A);
    ASSERT_EQ(Of(0x46F).size(), 1u);
    EXPECT_EQ(Of(0x46F)[0]->w, WPARAM('A'));
}

TEST_F(ObjectList, DraggingReordersTheSelection)
{
    Click(Thumb(6));
    sent.clear();
    // Read after the selecting click, so that the count below shows what the drags alone add.
    const INT_PTR steps = S().m_listUndo.GetCount();
    // Onto the picture group: nothing.
    Drag(Thumb(6), QPoint(50, 36 * 1 + 30));
    EXPECT_EQ(StitchOrder(S()), (std::vector<int>{A->GetNumber(), B->GetNumber(), C->GetNumber()}));

    // A press that moved 2 pixels is a click; 3 pixels onto A's band moves C before A.
    list->m_bPressed = 1;
    // Down at y 172 and up at y 174 is 2 pixels; the second try starts at 171 and makes 3, the
    // least that counts as a drag.
    list->m_ptDown = CPoint(50, 36 * 4 + 28);
    Release(QPoint(50, 36 * 4 + 30));
    EXPECT_TRUE(Of(0x474).empty());
    // Set again because a release ends the press.
    list->m_bPressed = 1;
    list->m_ptDown = CPoint(50, 36 * 4 + 27);
    Release(QPoint(50, 36 * 4 + 30));
    // The moved stitches come back as a new object: A and B keep their numbers behind it.
    const std::vector<int> moved = StitchOrder(S());
    ASSERT_EQ(moved.size(), 3u);
    // The first number is left out of the comparison because it belongs to the new object, not to
    // C as the test knew it.
    EXPECT_EQ(std::vector<int>(moved.begin() + 1, moved.end()), (std::vector<int>{A->GetNumber(), B->GetNumber()}));
    ASSERT_EQ(Of(0x474).size(), 1u);
    EXPECT_EQ(Of(0x474)[0]->l, 1);
    EXPECT_FALSE(Of(0x474)[0]->rc.IsRectEmpty());
    // The whole move is one undo step, and neither the refused drop nor the 2-pixel release added
    // any.
    EXPECT_EQ(S().m_listUndo.GetCount(), steps + 1);
    EXPECT_EQ(list->m_bPressed, 0);
    EXPECT_EQ(list->m_nCursorKind, 0);
}

TEST_F(ObjectList, DragFeedbackAllowsOnlyTheStitchedRows)
{
    Click(Thumb(6));
    QTest::mousePress(list->viewport(), Qt::LeftButton, Qt::NoModifier, Thumb(6));
    // Qt reports a move with no button as its cause and the held button in the state, which is how
    // the list can tell a drag from a hover. The result is the cursor: 12 where a drop is allowed,
    // 13 where it is refused, 0 when there is no drag.
    auto moveTo = [&](QPoint at) {
        QMouseEvent e(QEvent::MouseMove, QPointF(at), QPointF(list->viewport()->mapToGlobal(at)), Qt::NoButton,
                      Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(list->viewport(), &e);
        return list->m_nCursorKind;
    };
    EXPECT_EQ(moveTo(QPoint(50, 36 * 4 + 30)), 12);   // A's row
    EXPECT_EQ(moveTo(QPoint(50, 36 * 1 + 30)), 13);   // the picture group
    EXPECT_EQ(moveTo(QPoint(50, 36 * 7 + 60)), 12);   // below the last row
    // Just the vertical distance from the press counts, so returning to its height ends the drag
    // feedback.
    EXPECT_EQ(moveTo(QPoint(70, Thumb(6).y())), 0);   // back at the press height
    Release(QPoint(70, Thumb(6).y()));
    EXPECT_EQ(list->m_nCursorKind, 0);
}

TEST_F(ObjectList, RefreshBringsTheSelectionIntoSightAndTheWheelPages)
{
    // Too low for six rows: the sixth is centred at y 250, so it starts out of sight.
    bar->resize(320, 170);
    QCoreApplication::processEvents();
    ASSERT_LT(list->viewport()->height(), 200);
    EXPECT_FALSE(list->IsRowVisible(6));
    // Selected in the model behind the pane's back; Refresh(1) is what makes the pane look at the
    // selection and scroll to it.
    C->SetSelected(1);
    bar->Refresh(1);
    EXPECT_TRUE(list->IsRowVisible(6));

    list->verticalScrollBar()->setValue(0);
    const QPoint at(60, 40);
    QWheelEvent down(QPointF(at), QPointF(list->viewport()->mapToGlobal(at)), QPoint(), QPoint(0, -120), Qt::NoButton,
                     Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(list->viewport(), &down);
    // One notch of -120 scrolls by 200 pixels or to the end, whichever is less: with a maximum of
    // 150 the bar stops at 150.
    EXPECT_EQ(list->verticalScrollBar()->value(), std::min(200, list->verticalScrollBar()->maximum()));
}

TEST_F(ObjectList, ContextMenuEnablesByTheModelAndSendsCommands)
{
    CDialogSeam& seam = g_DialogSeam();
    // An answer of 0 closes the menu without a command, so this click just shows which entries it
    // offers.
    seam.m_menuAnswers.push_back(0);
    Click(Thumb(4), Qt::NoModifier, Qt::RightButton);  // selects A, then the menu
    ASSERT_EQ(seam.m_menusShown.size(), 1u);
    auto has = [&](UINT id) {
        // Looks at the menu shown last, so it keeps working when more menus follow.
        const auto& m = seam.m_menusShown.back();
        return std::find(m.begin(), m.end(), id) != m.end();
    };
    EXPECT_TRUE(A->IsSelected());
    for (UINT id : {33150u, 33151u, 33152u, 33155u, 33159u, 33160u, 33161u, 33164u, 33168u}) EXPECT_TRUE(has(id)) << id;
    for (UINT id : {33156u, 33157u, 33158u, 33163u, 33167u}) EXPECT_FALSE(has(id)) << id;

    seam.m_menuAnswers.push_back(33159);
    sent.clear();
    Click(Thumb(4), Qt::NoModifier, Qt::RightButton);
    ASSERT_EQ(Of(0x46D).size(), 1u);
    // The chosen id reaches the view as 0x46D with the id in w and 0 in l.
    EXPECT_EQ(Of(0x46D)[0]->w, 33159u);
    EXPECT_EQ(Of(0x46D)[0]->l, 0);

    // Split does nothing.
    sent.clear();
    list->OnMenuCommand(33168);
    EXPECT_TRUE(sent.empty());
}

TEST_F(ObjectList, ReorderByNumberGoesThroughTheDialog)
{
    CDialogSeam& seam = g_DialogSeam();
    Click(Thumb(6));  // C
    // The answers are queued before the command, because the dialog takes them while OnMenuCommand
    // is still running. The number is the ordinal of the target object; position 0 puts the
    // selection before it and 1 after it.
    auto answer = [&](int number, int position) {
        seam.m_answers.push_back(IDOK);
        seam.m_valueAnswers.push_back({{QStringLiteral("m_nNumber"), number}, {QStringLiteral("m_nPosition"), position}});
        list->OnMenuCommand(33164);
    };
    const std::vector<int> before{A->GetNumber(), B->GetNumber(), C->GetNumber()};
    answer(6, 0);  // the last ordinal itself changes nothing
    EXPECT_EQ(StitchOrder(S()), before);
    ASSERT_EQ(seam.m_dialogRequests.size(), 1u);
    EXPECT_EQ(seam.m_dialogRequests[0].className, "CReOrderDlg");
    // The limits offered are the first and last stitched ordinals, 4 and 6, so the loose objects
    // cannot be chosen as targets.
    EXPECT_EQ(seam.m_dialogRequests[0].values.value(QStringLiteral("m_nMinNumber")).toInt(), 4);
    EXPECT_EQ(seam.m_dialogRequests[0].values.value(QStringLiteral("m_nMaxNumber")).toInt(), 6);
    answer(0, 0);  // no object has ordinal 0: nothing moves
    EXPECT_EQ(StitchOrder(S()), before);
    answer(4, 1);  // after A
    const std::vector<int> moved = StitchOrder(S());
    ASSERT_EQ(moved.size(), 3u);
    // A, then the moved stitches, then B. The middle number belongs to a new object and is not
    // compared.
    EXPECT_EQ(moved[0], A->GetNumber());
    EXPECT_EQ(moved[2], B->GetNumber());
    ASSERT_FALSE(Of(0x474).empty());
    EXPECT_EQ(Of(0x474).back()->l, 1);
}

TEST_F(ObjectList, ToolbarAndEmptyDesign)
{
    CWorkspaceToolBar* tb = bar->GetToolBar();
    EXPECT_TRUE(tb->GetAction(33141)->isEnabled());
    // Nothing is collapsed yet, so there is nothing to expand; the button comes alive after the
    // collapse below.
    EXPECT_FALSE(tb->GetAction(33142)->isEnabled());
    EXPECT_FALSE(tb->GetAction(33143)->isEnabled());
    tb->GetAction(33141)->trigger();
    EXPECT_EQ(Kinds(), (std::vector<int>{3, 1, 3, 3, 3}));
    EXPECT_TRUE(tb->GetAction(33142)->isEnabled());
    tb->GetAction(33142)->trigger();
    EXPECT_EQ(Kinds(), (std::vector<int>{3, 3, 2, 3, 3, 3}));

    A->SetSelected(1);
    const QByteArray out = qgetenv("NRV_TEST_OUTPUT");
    // The picture is saved for a person to look at, and just when the variable names a folder; the
    // test does not depend on it.
    if (!out.isEmpty()) bar->grab().save(QString::fromLocal8Bit(out) + QStringLiteral("/object_list_pane.png"));
    const QImage img = list->RenderImage();
    // A's swatch is filled with its palette colour.
    const COLORREF c = S().GetPaletteColor(1);
    // COLORREF and QRgb hold red and blue in opposite order, so the colour is rebuilt from its
    // channels, and the mask leaves alpha out. The pixel is in the swatch of row 4, 10 pixels up
    // and left of its centre.
    EXPECT_EQ(img.pixel(22, 36 * 4 + 22) & 0xFFFFFF, qRgb(GetRValue(c), GetGValue(c), GetBValue(c)) & 0xFFFFFF);

    bar->SetStyle(nullptr);
    EXPECT_TRUE(list->m_listRows.IsEmpty());
    EXPECT_EQ(list->m_nUnitCount + list->m_nObjectCount + list->m_nStitchTotal + list->m_nRowCount, 0);
    EXPECT_FALSE(tb->GetAction(33141)->isEnabled());
    sent.clear();
    // Where A's swatch was before: with no design the list has no rows to hit and nothing to
    // deselect.
    Click(Swatch(4));
    EXPECT_TRUE(sent.empty());
}

TEST(ObjectListIcons, TypeAndStitchIconsByCode)
{
    // Needed here because this test has no fixture to create the application.
    EnsureApp();
    CNrvStyle s;
    struct Case {
        int type;
        // Type 99 has no icon of its own and shows how an unknown type ends up at 359, the id the
        // fill check below must not meet.
        int object;
    } cases[] = {{10, 360}, {13, 363}, {21, 374}, {27, 380}, {30, 358}, {99, 359}};
    for (const Case& c : cases) {
        KeptRun o(&s, Row(2), c.type, PRIM_KIND_EMBROIDERY);
        EXPECT_EQ(CPrimitivelistView::GetObjectIconId(&o), c.object) << c.type;
    }
    // Every fill of an area object has a picture of its own: none shows the unknown type's.
    std::set<QByteArray> drawings;
    for (int fill : {1, 2, 3, 4, 5, 6, 8, 9, 10, 11, 12, 13, 14, 15}) {
        // Type 13 is an area object; the constructor writes the fill into its fill type, so the
        // icon can be chosen from it.
        struct Filled : KeptRun {
            Filled(CNrvStyle* s, int fill) : KeptRun(s, Row(2), 13, PRIM_KIND_EMBROIDERY) { m_FillType.m_nStitchType = fill; }
        } o(&s, fill);
        const int id = CPrimitivelistView::GetStitchIconId(&o);
        EXPECT_NE(id, 359) << "fill " << fill;
        const QImage pic = g_PrimitivelistPicture(id, Qt::white, Qt::black);
        // The set holds the raw pixels of each picture drawn so far, copied because the image dies
        // with the round. All are drawn in the same colours, so a failed insert means two fills
        // look alike.
        EXPECT_TRUE(drawings.insert(QByteArray(reinterpret_cast<const char*>(pic.constBits()), (int)pic.sizeInBytes())).second)
            << "fill " << fill << " drawn as another";
    }
}

}  // namespace
