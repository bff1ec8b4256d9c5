// The Edit, selection, arrange, boolean and context menu commands as a user reaches them:
// command ids on the route, dialogs through the seam, popup menus and keys.
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include "afxmsgbox.h"
#include "model/clipboard_objects.h"
#include "model/tests/style_test_support.h"
#include "primitives/group.h"
#include "primitives/guide_line.h"
#include "primitives/image.h"
#include "tools/mirror_tool.h"
#include "tools/tests/tool_test_support.h"
#include "tools/tool_shape.h"

namespace {

using namespace tooltest;

// A frame with the main frame's clipboard buffer.
class ClipFrame : public CFrameServices {
public:
    explicit ClipFrame(CFrameServices* inner) : m_inner(inner) {}
    // Frees whatever a test left in the buffer, since the list owns its objects. A virtual call
    // made from a destructor runs this class's own version.
    ~ClipFrame() override { ClearClipboardObjects(); }
    CCommandRegistry* GetCommands() override { return m_inner->GetCommands(); }
    CNrvStyle* GetDocumentStyle(CNrvEmbDoc* doc) override { return m_inner->GetDocumentStyle(doc); }
    CObList* GetClipboardObjects() override { return &objects; }
    CList<int, int>* GetClipboardIds() override { return &ids; }
    // Objects and ids describe the same buffer and are emptied together. The list holds bare
    // pointers, so removing the entries without deleting the objects would leak them.
    void ClearClipboardObjects() override
    {
        // GetNext hands out the object and moves the position on before the delete. The list's
        // nodes stay intact until RemoveAll, so the walk never touches freed memory.
        for (POSITION p = objects.GetHeadPosition(); p;) delete objects.GetNext(p);
        objects.RemoveAll();
        ids.RemoveAll();
        ++clears;
    }
    CObList objects;
    CList<int, int> ids;
    int clears = 0;

private:
    CFrameServices* m_inner;
};

// Puts a ClipFrame in front of the frame that ToolRoute provides, so that the copy buffer can be
// inspected while the command registry stays the one Run and State use.
class EditCommands : public ToolRoute {
protected:
    // The base comes first because the new frame wraps the one it sets up. The system clipboard is
    // shared by all tests, and content left from an earlier one would enable Paste where a test
    // expects it disabled.
    void SetUp() override
    {
        ToolRoute::SetUp();
        clip = new ClipFrame(&frame);
        g_SetFrameServices(clip);
        g_nWorkMode = 100;
        QGuiApplication::clipboard()->clear();
    }
    // The clip frame is deleted last, since the frame services can still point at it while the
    // base takes the view and design down.
    void TearDown() override
    {
        g_nPastePlaceType = savedPaste;
        ToolRoute::TearDown();
        delete clip;
    }
    // Refreshes the command through its handler and returns checked first, enabled second.
    std::pair<bool, bool> State(UINT id)
    {
        QAction* a = frame.reg.AddCommand(id, CString(L"x"));
        frame.reg.UpdateCommand(id);
        return {a->isChecked(), a->isEnabled()};
    }
    CNrvPRun* Run2(int x, int y, int colour = 1)
    {
        CNrvPRun* r = AddRun(Points({CTPoint(x, y), CTPoint(x + 2000, y)}));
        r->SetColorIndex(colour);
        return r;
    }
    // An empty list is allowed and leaves nothing selected. The rectangle is updated once, after
    // the last flag is set, because the commands work from it.
    void SelectOnly(std::initializer_list<CNrvPrimitive*> objs)
    {
        S().DeselectAll();
        for (CNrvPrimitive* o : objs) o->SetSelected(1);
        S().UpdateSelectionRect();
    }
    // The next modal dialog answers OK with these fields.
    void AnswerOk(QVariantMap fields)
    {
        // The answer and its fields sit in two separate queues, so both are pushed together to
        // keep them in step.
        g_DialogSeam().m_answers.push_back(IDOK);
        g_DialogSeam().m_valueAnswers.push_back(std::move(fields));
    }
    int Count() { return (int)S().m_listObject.GetCount(); }

    ClipFrame* clip = nullptr;
    // Read when the fixture is built, before a test can change the setting.
    int savedPaste = g_nPastePlaceType;
};

// ---- clipboard -----------------------------------------------------------------------------------

TEST_F(EditCommands, CopyInOneDesignPastesInAnotherUnderNewIdsInStitchOrder)
{
    CNrvPRun* a = Run2(O, O, 1);
    CNrvPRun* b = Run2(O, O + 2000, 2);
    // Selected in the reverse of the order they are sewn in, so a paste that followed the
    // selection would come out as 2, 1.
    SelectOnly({b, a});
    ASSERT_TRUE(Run(57634));
    EXPECT_TRUE(QGuiApplication::clipboard()->mimeData()->hasFormat(QLatin1String(CLIPBOARD_OBJECTS_MIME)));
    EXPECT_TRUE(clip->objects.IsEmpty());

    // A second design with an object of its own.
    CNrvEmbDoc doc2;
    CNrvEmbView view2(&doc2);
    // From here the command ids reach the second view, so Run pastes into its design. The last
    // line of the test registers the first view again, because the second is destroyed when the
    // test ends.
    view2.RegisterCommands();
    CNrvStyle& s2 = *doc2.GetStyle();
    auto ownPoints = Points({CTPoint(O, O + 9000), CTPoint(O + 100, O + 9000)});
    auto* own = new CNrvPRun(&s2, ownPoints, RUN_KIND_RUN, 0);
    RECT rc;
    s2.InsertObject(&rc, own, 0);
    own->SetSelected(0);
    g_nPastePlaceType = 0;
    ASSERT_TRUE(Run(57637));
    // One object of its own and two pasted ones, all in a single undo step.
    ASSERT_EQ(s2.m_listObject.GetCount(), 3);
    EXPECT_EQ(s2.m_listUndo.GetCount(), 1);
    EXPECT_TRUE(clip->objects.IsEmpty() && clip->ids.IsEmpty());
    EXPECT_EQ(view2.m_nCurToolId, 0);
    std::vector<CNrvPrimitive*> pasted;
    for (POSITION p = s2.m_listObject.GetHeadPosition(); p;) {
        auto* o = static_cast<CNrvPrimitive*>(s2.m_listObject.GetNext(p));
        if (o != own) pasted.push_back(o);
    }
    // The pasted objects must be numbered above both sources, so none of them carries a source's
    // id.
    for (CNrvPrimitive* o : pasted) EXPECT_GT(o->GetNumber(), std::max(a->GetNumber(), b->GetNumber()));
    // Same stitch order: the first colour is sewn first.
    CList<int, int> order;
    // Sewing order is kept apart from the order of the object list, so it is fetched as ids and
    // each object looked up. With the design's own run skipped, colours 1 and 2 must remain in
    // that order.
    s2.GetIdsInStitchOrder(order);
    std::vector<int> colours;
    for (POSITION p = order.GetHeadPosition(); p;) {
        CNrvPrimitive* o = s2.FindObject(order.GetNext(p));
        if (o != own) colours.push_back(o->GetColorIndex());
    }
    EXPECT_EQ(colours, (std::vector<int>{1, 2}));
    view->RegisterCommands();
}

TEST_F(EditCommands, DuplicateLiesOnItsSourceAndKeepsThePasteSetting)
{
    CNrvPRun* a = Run2(O, O);
    SelectOnly({a});
    // Duplicate has to place the copy exactly on its source whatever this setting says, and still
    // leave the user's choice of 1 behind.
    g_nPastePlaceType = 1;
    ASSERT_TRUE(Run(32964));
    EXPECT_EQ(g_nPastePlaceType, 1);
    ASSERT_EQ(Count(), 2);
    auto* copy = static_cast<CNrvPrimitive*>(S().m_listObject.GetTail());
    EXPECT_EQ(Bounds(copy), Bounds(a));
    EXPECT_EQ(Steps(), 1);
    EXPECT_TRUE(clip->objects.IsEmpty());
}

TEST_F(EditCommands, ForeignBytesUnderTheFormatPasteNothing)
{
    Run2(O, O);
    auto* mime = new QMimeData;
    // The length is given because the data contains zero bytes; without it the array would end
    // after the first byte. It is 8 bytes plus the 4 letters, 12 in all.
    mime->setData(QLatin1String(CLIPBOARD_OBJECTS_MIME), QByteArray("\x01\x00\xFF\xFF\x00\x00\x05\x00junk", 12));
    // The clipboard takes ownership of the mime data, so the test does not delete it.
    QGuiApplication::clipboard()->setMimeData(mime);
    // Paste is enabled by the format's name alone. The bytes are judged only when pasting, which
    // ends with one message, no new object and no undo step.
    EXPECT_TRUE(State(57637).second);
    Run(57637);
    EXPECT_EQ(Count(), 1);
    EXPECT_EQ(Steps(), 0);
    EXPECT_EQ(g_DialogSeam().m_shownTexts.size(), 1u);
    EXPECT_TRUE(clip->objects.IsEmpty() && clip->ids.IsEmpty());
}

TEST_F(EditCommands, APictureOnTheClipboardBecomesOneImageObject)
{
    EXPECT_FALSE(State(57637).second);
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QGuiApplication::clipboard()->setImage(picture);
    ASSERT_TRUE(Run(57637));
    ASSERT_EQ(Count(), 1);
    EXPECT_NE(dynamic_cast<CNrvPImage*>(static_cast<CObject*>(S().m_listObject.GetHead())), nullptr);
    EXPECT_EQ(view->m_nCurToolId, 0);
    EXPECT_EQ(Steps(), 1);
}

TEST_F(EditCommands, CutTakesTheSelectionOutInOneStep)
{
    CNrvPRun* a = Run2(O, O);
    Run2(O, O + 3000);
    SelectOnly({a});
    ASSERT_TRUE(Run(57635));
    EXPECT_EQ(Count(), 1);
    EXPECT_EQ(Steps(), 1);
    // Undo brings the cut run back, from one object to two.
    Run(57643);
    EXPECT_EQ(Count(), 2);
}

// ---- the pattern -----------------------------------------------------------------------------------

TEST_F(EditCommands, AnUndoWithoutAreaRepaintsTheWholeWindow)
{
    S().AddPaletteEntry();
    ASSERT_EQ(Steps(), 1);
    // Clears the repaint that adding the colour asked for, so that the region found later comes
    // from the undo alone.
    view->UpdateWindow();
    ASSERT_TRUE(view->GetPendingRegion().isEmpty());
    EXPECT_TRUE(State(57643).second);
    ASSERT_TRUE(Run(57643));
    EXPECT_EQ(view->GetPendingRegion(), QRegion(view->viewport()->rect()));
    EXPECT_FALSE(State(57643).second);
    EXPECT_TRUE(State(57644).second);
}

TEST_F(EditCommands, TheUndoDropDownTakesOneStepLessThanItsCount)
{
    CNrvPRun* a = Run2(O, O);
    SelectOnly({a});
    for (int i = 0; i < 3; ++i) Run(33438);
    ASSERT_EQ(Steps(), 3);
    // The drop-down passes one more than the steps to take: 1 undoes none and leaves 3, while 3
    // undoes two and leaves 1.
    view->UndoRedoSteps(57643, 1);
    EXPECT_EQ(Steps(), 3);
    view->UndoRedoSteps(57643, 3);
    EXPECT_EQ(Steps(), 1);
    CStringList texts;
    // The leftover entry shows that the list is emptied before it is filled: two undone steps give
    // 2 texts, not 3.
    texts.AddTail(CString(L"old"));
    view->GetRedoDescriptions(texts);
    EXPECT_EQ(texts.GetCount(), 2);
}

TEST_F(EditCommands, DeleteGroupLockAndTheirStates)
{
    CNrvPRun* a = Run2(O, O);
    CNrvPRun* b = Run2(O, O + 3000);
    EXPECT_FALSE(State(32984).second);
    SelectOnly({a, b});
    EXPECT_TRUE(State(32966).second);
    ASSERT_TRUE(Run(32966));
    EXPECT_EQ(Steps(), 1);
    EXPECT_TRUE(State(32967).second);
    // Locking also takes the objects out of the selection. Unlock is enabled only while something
    // is locked, so it reads true here and false once it has run.
    ASSERT_TRUE(Run(33036));
    EXPECT_FALSE(a->IsSelected());
    EXPECT_TRUE(State(33037).second);
    EXPECT_EQ(Steps(), 1);  // locks record no step
    Run(33037);
    EXPECT_FALSE(State(33037).second);
    // The always-disabled commands.
    for (UINT id : {32906u, 33075u, 33210u, 33701u}) EXPECT_FALSE(State(id).second) << id;
}

TEST_F(EditCommands, GuideLineMenuDeletesTheSelectedLine)
{
    auto* line = new CNrvPGuideLine(&S(), 0, O, O);
    line->SetNumber(++S().m_nLastObjectId);
    S().m_listObject.AddTail(line);
    line->SetSelected(1);
    // The menu takes its answer while it is being shown, so the choice is queued before the call.
    g_DialogSeam().m_menuAnswers.push_back(33403);
    view->ShowGuideLineMenu();
    ASSERT_EQ(g_DialogSeam().m_menusShown.size(), 1u);
    // Unlock needs a locked line.
    EXPECT_EQ(g_DialogSeam().m_menusShown[0], (std::vector<UINT>{33401, 33403}));
    EXPECT_EQ(Count(), 0);
}

// ---- selection -------------------------------------------------------------------------------------

TEST_F(EditCommands, TabStepsOneObjectAndLeavesTwoAlone)
{
    view->SelectSelectionTool();
    CNrvPRun* a = Run2(O, O);
    CNrvPRun* b = Run2(O, O + 3000);
    SelectOnly({a, b});
    Run(33387);
    EXPECT_EQ(Selected(), (std::vector<CNrvPrimitive*>{a, b}));
    // With nothing selected the step starts at the first object. From a it goes on to b, and the
    // backwards command then adds a to the selection instead of moving to it.
    SelectOnly({});
    Run(33387);
    EXPECT_EQ(Selected(), std::vector<CNrvPrimitive*>{a});
    Run(33387);
    EXPECT_EQ(Selected(), std::vector<CNrvPrimitive*>{b});
    Run(33386);  // add the previous one
    EXPECT_EQ(Selected(), (std::vector<CNrvPrimitive*>{a, b}));
    EXPECT_EQ(Steps(), 0);
}

TEST_F(EditCommands, TheCursorOnALinkSelectsTheObjectAfterIt)
{
    CNrvPRun* a = Run2(O, O);
    CNrvPRun* b = Run2(O + 5000, O + 5000);
    // A third run makes b neither the only other object nor the last one, so the command must
    // really follow the link.
    Run2(O + 9000, O + 9000);
    ASSERT_NE(a->GetOutLink(), nullptr);
    ASSERT_EQ(a->GetOutLink()->GetNextObject(), b);
    modeltest::CursorOnLink(S(), a->GetOutLink());
    S().m_StitchCursor.bValid = 1;
    S().m_nCursorStitch = 1;
    ASSERT_TRUE(Run(33389));
    EXPECT_EQ(Selected(), std::vector<CNrvPrimitive*>{b});
    EXPECT_EQ(view->m_nCurToolId, 0);
    // On the last stitch nothing happens.
    S().DeselectAll();
    // At the stitch count the cursor has no stitch after it, so there is no object to select.
    S().m_nCursorStitch = S().GetStitchCount();
    Run(33389);
    EXPECT_TRUE(Selected().empty());
}

TEST_F(EditCommands, ViewByColourHidesTheOtherColoursWithTheirGroups)
{
    CNrvPRun* red = Run2(O, O, 1);
    CNrvPRun* blue1 = Run2(O, O + 3000, 2);
    CNrvPRun* blue2 = Run2(O, O + 6000, 2);
    // The two runs of colour 2 become one group, which has to be hidden and shown as a whole.
    SelectOnly({blue1, blue2});
    Run(32966);
    auto* group = static_cast<CNrvPrimitive*>(S().m_listObject.GetTail());
    ASSERT_EQ(group->GetObjectType(), CNrvPGroup::TYPE_CODE);
    S().DeselectAll();
    EXPECT_TRUE(State(33084).second);
    // Only colour 1 is ticked. The dialog still offers two colours, not three, since colour 2 is
    // listed once for both of its runs.
    AnswerOk({{QStringLiteral("m_listSelected"), QVariantList{1}}});
    ASSERT_TRUE(Run(33084));
    const auto& request = g_DialogSeam().m_dialogRequests.back();
    EXPECT_EQ(request.className, "CSelectByColorDlg");
    EXPECT_EQ(request.values.value(QStringLiteral("m_listColors")).toList().size(), 2);
    EXPECT_TRUE(red->IsVisible());
    EXPECT_FALSE(group->IsVisible());
    EXPECT_TRUE(Selected().empty());
    AnswerOk({{QStringLiteral("m_listSelected"), QVariantList{1, 2}}});
    Run(33084);
    EXPECT_TRUE(group->IsVisible());
}

TEST_F(EditCommands, ViewByColourOpensAnEmptyListForADesignWithoutColours)
{
    ASSERT_EQ(Count(), 0);
    // An empty design disables this command, while the one by colour stays enabled and opens with
    // no colours to offer.
    EXPECT_FALSE(State(33082).second);
    EXPECT_TRUE(State(33084).second);
    g_DialogSeam().m_dialogRequests.clear();
    AnswerOk({{QStringLiteral("m_listSelected"), QVariantList{}}});
    ASSERT_TRUE(Run(33084));
    ASSERT_EQ(g_DialogSeam().m_dialogRequests.size(), 1u);
    const auto& request = g_DialogSeam().m_dialogRequests.back();
    EXPECT_EQ(request.className, "CSelectByColorDlg");
    EXPECT_TRUE(request.values.value(QStringLiteral("m_listColors")).toList().isEmpty());
}

// ---- arrange and transform -------------------------------------------------------------------------

TEST_F(EditCommands, RotateByAlmostNothingRecordsNoStep)
{
    SelectOnly({Run2(O, O)});
    // OK is pressed, but an angle this small leaves nothing to turn and must not fill the undo
    // list with an empty step; 90 degrees then records one.
    AnswerOk({{QStringLiteral("m_dAngle"), 0.004}, {QStringLiteral("m_nDirection"), 1}});
    ASSERT_TRUE(Run(33074));
    EXPECT_EQ(Steps(), 0);
    AnswerOk({{QStringLiteral("m_dAngle"), 90.0}, {QStringLiteral("m_nDirection"), 1}});
    Run(33074);
    EXPECT_EQ(Steps(), 1);
}

TEST_F(EditCommands, MoveCutsTheDistanceAndPresetsWhatWasTyped)
{
    CNrvPRun* a = Run2(O, O);
    SelectOnly({a});
    const CRect before = Bounds(a);
    // The object moves by the distance as typed, while the dialog remembers whole hundredths:
    // 1.239 is kept as 124 and offered next time as 1.24. The -2.0 moves the run by 2000 units the
    // other way.
    AnswerOk({{QStringLiteral("m_dMoveX"), 1.239}, {QStringLiteral("m_dMoveY"), -2.0}});
    ASSERT_TRUE(Run(33076));
    EXPECT_EQ(g_DialogSeam().m_dialogRequests.back().values.value(QStringLiteral("m_dMoveX")).toDouble(), 10.0);
    EXPECT_EQ(Bounds(a).left - before.left, (int)g_LengthToCoord(1.239));
    EXPECT_EQ(Bounds(a).top - before.top, -2000);
    EXPECT_EQ(Steps(), 1);
    g_DialogSeam().m_answers.push_back(IDCANCEL);
    Run(33076);
    EXPECT_DOUBLE_EQ(g_DialogSeam().m_dialogRequests.back().values.value(QStringLiteral("m_dMoveX")).toDouble(), 1.24);
    EXPECT_EQ(Steps(), 1);
    // Puts both remembered distances back to 1000 hundredths, the 10.0 that the first dialog of
    // this test is expected to offer.
    g_nMoveDistX = g_nMoveDistY = 1000;
}

TEST_F(EditCommands, ResizeConfirmedUnchangedDoesNothing)
{
    SelectOnly({Run2(O, O)});
    g_DialogSeam().m_answers.push_back(IDOK);  // the preset values come back as they were
    ASSERT_TRUE(Run(33077));
    EXPECT_EQ(Steps(), 0);
}

TEST_F(EditCommands, MirrorCommandsKeepTheKindOfTheCurrentMirrorTool)
{
    SelectOnly({Run2(O, O)});
    ASSERT_TRUE(Run(33069));
    ASSERT_EQ(view->m_nCurToolId, 48);
    // A mirror tool is already current when this second command comes, and the kind it was started
    // with must stay.
    Run(33070);
    auto* mirror = dynamic_cast<CNrvTMirror*>(view->m_pCurTool);
    ASSERT_NE(mirror, nullptr);
    EXPECT_EQ(mirror->GetMirrorType(), CNrvTMirror::KIND_FREE);
}

TEST_F(EditCommands, MirrorCombinationPassesTheKindAsItIs)
{
    CNrvPRun* a = Run2(O, O);
    SelectOnly({a});
    const CRect before = Bounds(a);
    // Kind 0 mirrors nothing, so even a confirmed dialog gives no step and no copy. Kind 1 with
    // the copy box adds a second object and leaves the source where it was.
    AnswerOk({{QStringLiteral("m_nMirrorKind"), 0}, {QStringLiteral("m_bCopyMirror"), 0}});
    ASSERT_TRUE(Run(33060));
    EXPECT_EQ(Steps(), 0);
    EXPECT_EQ(Count(), 1);
    // Kind 1, X about the right edge, as a copy.
    AnswerOk({{QStringLiteral("m_nMirrorKind"), 1}, {QStringLiteral("m_bCopyMirror"), 1}});
    Run(33060);
    EXPECT_EQ(Steps(), 1);
    ASSERT_EQ(Count(), 2);
    EXPECT_EQ(Bounds(a), before);
}

TEST_F(EditCommands, AlignSpacingAndBooleansNeedTheirSelections)
{
    CNrvPRun* a = Run2(O, O);
    CNrvPRun* b = Run2(O + 500, O + 3000);
    CNrvPRun* c = Run2(O + 900, O + 6000);
    // Aligning needs two objects and spacing needs three, so the selection grows one run at a
    // time.
    SelectOnly({a});
    EXPECT_FALSE(State(33038).second);
    SelectOnly({a, b});
    EXPECT_TRUE(State(33038).second);
    EXPECT_FALSE(State(33433).second);
    SelectOnly({a, b, c});
    EXPECT_TRUE(State(33433).second);
    ASSERT_TRUE(Run(33038));
    EXPECT_EQ(Steps(), 1);

    CNrvPrimitive* v1 = AddCurve(Box(O, O + 9000, 2000, 1000));
    CNrvPrimitive* v2 = AddCurve(Box(O + 1000, O + 9500, 2000, 1000));
    CNrvPrimitive* v3 = AddCurve(Box(O + 4000, O + 9000, 2000, 1000));
    SelectOnly({v1, v2});
    EXPECT_TRUE(State(33310).second);
    // A run among the curves disables the weld. The command checked after it is refused for three
    // curves, although all of them are of the right type.
    SelectOnly({v1, v2, a});
    EXPECT_FALSE(State(33310).second);
    SelectOnly({v1, v2, v3});
    EXPECT_FALSE(State(33317).second);
    // Weld of two overlapping rectangles: one step.
    SelectOnly({v1, v2});
    const int steps = Steps();
    ASSERT_TRUE(Run(33310));
    EXPECT_EQ(Steps(), steps + 1);
    // The switch is flipped twice so that the global ends as it began. The check mark in between
    // must show the opposite of the starting value.
    const int keep = g_bShapeSaveOrg;
    Run(33318);
    EXPECT_EQ(State(33318).first, keep == 0);
    Run(33318);
    EXPECT_EQ(g_bShapeSaveOrg, keep);
}

// ---- context menus ---------------------------------------------------------------------------------

TEST_F(EditCommands, ReshapeAndDragMenuCommands)
{
    CNrvPrimitive* a = AddCurve(Box(O, O, 2000, 1000));
    CNrvPrimitive* b = AddCurve(Box(O, O + 2000, 2000, 1000));
    // Copy here after a right drag that ended where it began changes nothing.
    view->SelectSelectionTool();
    SelectOnly({a});
    view->SetZoom(4, 0);
    Move(Px(O + 1000, O), Qt::NoModifier, Qt::NoButton);
    // Pressing and releasing on the same pixel gives a drag of zero length. A copy would lie
    // exactly on its source unseen, so the count stays at the two curves and no step is recorded.
    Press(Px(O + 1000, O), Qt::NoModifier, Qt::RightButton);
    Release(Px(O + 1000, O), Qt::NoModifier, Qt::RightButton);
    Run(33420);
    EXPECT_EQ(Count(), 2);
    EXPECT_EQ(Steps(), 0);

    // Tab under the reshape tool edits the next object.
    SelectOnly({a});
    ASSERT_TRUE(Run(32854));
    auto* shape = dynamic_cast<CNrvTShape*>(view->m_pCurTool);
    ASSERT_NE(shape, nullptr);
    ASSERT_EQ(shape->m_pObject, a);
    EXPECT_FALSE(State(33411).second);
    EXPECT_TRUE(State(33410).second);
    // The same key command that steps the selection now has to hand the tool the next curve, with
    // the tool staying current.
    Run(33387);
    EXPECT_EQ(shape->m_pObject, b);
    EXPECT_FALSE(State(33411).second);
}

}  // namespace
