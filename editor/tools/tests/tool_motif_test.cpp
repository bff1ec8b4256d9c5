// The motif tool as the user drives it, over a motif library file in a program folder of the
// test's own.
#include "afxmsgbox.h"
#include "fendral/libraryfiles.h"
#include "primitives/manual_run.h"
#include "tools/tool_motif.h"
#include "view/tests/output_route.h"

using namespace outputtest;

namespace {

// Builds a small motif library below the test's own folder and makes its one motif the current
// choice. Folder, group and file are created in that order, as each lies within the one before.
class MotifTool : public OutputRoute {
protected:
    void SetUp() override
    {
        OutputRoute::SetUp();
        view->SetZoom(2, 0);
        ASSERT_TRUE(QDir(m_dir.path()).mkpath(QStringLiteral("theme")));
        ASSERT_TRUE(g_CreateMotifFolder(L"flowers"));
        // These stitches reach from 0 to 3000 in x and from -200 to 400 in y. The middle of the
        // height is therefore 100, which is where the left-middle point (0, 100) used by Mapped
        // comes from.
        for (CPoint p : {CPoint(0, 0), CPoint(1000, -200), CPoint(2000, 400), CPoint(3000, 0)}) {
            motif.AddTail(CStitchPos(p.x, p.y));
        }
        ASSERT_TRUE(g_CreateMotifFile(motif, L"flowers", L"leaf"));
        // The tool loads the motif named by these globals, so they must be set before its command
        // runs.
        g_strCurMotifGroup = L"flowers";
        g_strCurMotifName = L"leaf";
        S().m_nCurColorIndex = 3;
    }
    void TearDown() override
    {
        g_strCurMotifGroup = savedGroup;
        g_strCurMotifName = savedName;
        OutputRoute::TearDown();
    }
    CNrvPManualRun* Placed()
    {
        // Null unless the design holds exactly one object and it is a manual run, so a motif
        // stamped twice fails as surely as a missing one.
        return S().m_listObject.GetCount() == 1 ? dynamic_cast<CNrvPManualRun*>(S().m_listObject.GetHead()) : nullptr;
    }
    // Where the motif stitch (x, y) lands: its left-middle point (0, 100) at the anchor, turned
    // by the quarter turns given (each a quarter turn counter-clockwise on the screen).
    static CPoint Mapped(CPoint s, CTPoint anchor, int quarter)
    {
        // For example, (3000, 100) gives dx = 3000 and dy = 0, so a quarter turn puts it 3000
        // straight above the anchor. A quarter of 0 is a plain shift.
        const int dx = s.x - 0, dy = s.y - 100;
        return quarter ? CPoint(anchor.x + dy, anchor.y - dx) : CPoint(anchor.x + dx, anchor.y + dy);
    }
    void ExpectMotifAt(CTPoint anchor, int quarter)
    {
        CNrvPManualRun* o = Placed();
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(o->GetColorIndex(), 3);
        // The placed stitches are compared with the motif as the tool read it, in the same order.
        // The kinds and codes must pass through placing unchanged, whether or not the motif is
        // turned.
        const std::vector<CStitchPos> got = modeltest::Stitches(o);
        ASSERT_EQ(got.size(), 4u);
        // The codes and kinds as the file gave them.
        const CList<CStitchPos, CStitchPos>& read = ToolAs<CNrvTUseMotif>()->GetMotif();
        ASSERT_EQ(read.GetCount(), 4);
        int i = 0;
        for (POSITION p = read.GetHeadPosition(); p; ++i) {
            const CStitchPos& s = read.GetNext(p);
            EXPECT_EQ(CPoint(got[i].x, got[i].y), Mapped(CPoint(s.x, s.y), anchor, quarter)) << i;
            EXPECT_EQ(got[i].nStitchKind, s.nStitchKind) << i;
            EXPECT_EQ(got[i].nAttrCode, s.nAttrCode) << i;
            EXPECT_EQ(got[i].nFuncCode, s.nFuncCode) << i;
        }
    }
    CList<CStitchPos, CStitchPos> motif;
    // Filled when the fixture object is made, which is before SetUp overwrites the two globals.
    CString savedGroup = g_strCurMotifGroup, savedName = g_strCurMotifName;
};

TEST_F(MotifTool, EnterBeforeAnyClickStampsTheMotifUnrotatedAtThePointer)
{
    ASSERT_TRUE(Run(33178));
    ASSERT_EQ(view->m_nCurToolId, 53);
    const CTPoint p(O + 1000, O + 2000);
    Move(Px(p), Qt::NoModifier, Qt::NoButton);
    KeyDown(VK_RETURN);
    // The anchor is the pointer position the view recorded rather than p, so rounding to window
    // pixels cannot upset the comparison.
    ExpectMotifAt(view->m_ptLast, 0);
    EXPECT_EQ(Steps(), 1);
    // The tool stays ready for the next one.
    EXPECT_EQ(view->m_nCurToolId, 53);
}

TEST_F(MotifTool, ASecondClickStraightAboveTurnsTheMotifUpward)
{
    ASSERT_TRUE(Run(33178));
    const CTPoint anchor(O, O);
    Click(Px(anchor));
    // Kept now because the second click moves the recorded position on.
    const CTPoint at = view->m_ptLast;
    // The click is 5000 away while the motif is 3000 wide and is expected at its own size: the
    // second click sets the direction, not the scale.
    Click(Px(anchor.x, anchor.y - 5000));
    ExpectMotifAt(at, 1);
    // Its right-middle point: one motif width above the anchor.
    EXPECT_EQ(Mapped(CPoint(3000, 100), at, 1), CPoint(at.x, at.y - 3000));
}

TEST_F(MotifTool, AMissingOrDamagedFilePlacesNothing)
{
    QFile damaged(Path(QStringLiteral("theme/flowers/bad.mif")));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    // The length is passed because the data contains zero bytes, at which a plain string would
    // end.
    damaged.write("\x05\x00\x00", 3);
    damaged.close();
    // A name without a file and a file that cannot be read in full must act alike: the command
    // still starts the tool, but with an empty motif, and neither Enter nor two clicks place an
    // object or add a step.
    for (const wchar_t* name : {L"nothing", L"bad"}) {
        g_strCurMotifName = name;
        ASSERT_TRUE(Run(33178));
        auto* tool = ToolAs<CNrvTUseMotif>();
        ASSERT_NE(tool, nullptr);
        EXPECT_TRUE(tool->GetMotif().IsEmpty());
        Move(Px(O, O), Qt::NoModifier, Qt::NoButton);
        KeyDown(VK_RETURN);
        Click(Px(O, O));
        Click(Px(O + 3000, O));
        EXPECT_TRUE(S().m_listObject.IsEmpty());
        EXPECT_EQ(Steps(), 0);
        // Leaves the tool, so the next pass starts it afresh with the other name.
        Run(32850);
    }
}

TEST_F(MotifTool, ThePreviewDrawnTwiceAndLeavingTheToolRestoreTheImage)
{
    view->UpdateWindow();
    const QImage before = view->GetSurfaceImage()->copy();
    ASSERT_TRUE(Run(33178));
    Move(Px(O, O), Qt::NoModifier, Qt::NoButton);
    const QImage shown = view->GetSurfaceImage()->copy();
    EXPECT_FALSE(shown == before);
    {
        Context c(view);
        ToolAs<CNrvTUseMotif>()->DrawOverlay(&c.dp);
        ToolAs<CNrvTUseMotif>()->DrawOverlay(&c.dp);
    }
    EXPECT_TRUE(view->GetSurfaceImage()->copy() == shown);
    // Leaving must take the preview off the window, giving the very image from before the tool was
    // started.
    ASSERT_TRUE(Run(32850));
    EXPECT_TRUE(view->GetSurfaceImage()->copy() == before);
}

TEST_F(MotifTool, ChoosingAnotherMotifReloadsTheCurrentTool)
{
    ASSERT_TRUE(Run(33178));
    CList<CStitchPos, CStitchPos> dot;
    dot.AddTail(CStitchPos(0, 0));
    dot.AddTail(CStitchPos(10, 0));
    ASSERT_TRUE(g_CreateMotifFile(dot, L"flowers", L"dot"));
    Seam().m_answers.push_back(IDOK);
    Seam().m_valueAnswers.push_back({{QStringLiteral("m_strGroup"), QStringLiteral("flowers")},
                                     {QStringLiteral("m_strName"), QStringLiteral("dot")}});
    ASSERT_TRUE(Run(33177));
    // Two stitches instead of the four of leaf show that the running tool took the new motif
    // without being started again.
    EXPECT_EQ(ToolAs<CNrvTUseMotif>()->GetMotif().GetCount(), 2);
}

}  // namespace
