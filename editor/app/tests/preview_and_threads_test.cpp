// The program's open dialogs ask for previews, and the document's thread table runs through the
// dialog seam.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <cstring>
#include <unistd.h>

#include "afxmsgbox.h"
#include "afxpath.h"
#include "afxsettings.h"
#include "app/mainframe.h"
#include "app/nrvembapp.h"
#include "app/tests/started_frame.h"
#include "app/nrvembdoc.h"
#include "globals/command_registry.h"
#include "globals/dialog_seam.h"
#include "globals/resources.h"
#include "model/nrvstyle.h"

namespace {

using frametest::C;

// The dialog seam is reached through a global accessor, so scripted answers and recorded requests
// can outlive a test. They are emptied here because the tests below check request counts and
// indexes from zero.
class ScriptedSeam : public frametest::StartedFrame {
protected:
    void SetUp() override
    {
        frametest::StartedFrame::SetUp();
        CDialogSeam& seam = g_DialogSeam();
        seam.m_answers.clear();
        seam.m_valueAnswers.clear();
        seam.m_fileRequests.clear();
        seam.m_dialogRequests.clear();
    }
};

TEST_F(ScriptedSeam, OpenCommandsAskForTheDesignPreview)
{
    ASSERT_TRUE(Start());
    CCommandRegistry* reg = theApp.GetCommands();
    CDialogSeam& seam = g_DialogSeam();
    // One cancelled answer (FALSE, no path) for each of the two commands below: the requests are
    // recorded, but no file is chosen.
    seam.m_fileAnswers.push_back({FALSE, CString(), 1});
    seam.m_fileAnswers.push_back({FALSE, CString(), 1});
    EXPECT_TRUE(reg->TriggerCommand(32842));
    EXPECT_TRUE(reg->TriggerCommand(57601));
    ASSERT_EQ(seam.m_fileRequests.size(), 2u);
    EXPECT_EQ(seam.m_fileRequests[0].nPreviewMode, NRV_PREVIEW_DESIGN);
    EXPECT_EQ(seam.m_fileRequests[0].strFolder, C(m_folder) + L"user/state/NorvaneDraw/backup/");
    EXPECT_EQ(seam.m_fileRequests[1].nPreviewMode, NRV_PREVIEW_DESIGN);
}

TEST_F(ScriptedSeam, ThreadTableThroughTheDocumentIsOneUndoStepOnOk)
{
    CNrvEmbDoc doc;
    CNrvStyle* style = doc.GetStyle();
    // A copy by value, since the palette entry itself changes below; both the cancel and the undo
    // are compared with it.
    const COLORWAY_PARA before = style->m_Palette[2];
    CDialogSeam& seam = g_DialogSeam();

    // Cancel comes first, while the undo list is still empty, so a step recorded by mistake would
    // show in CanUndo.
    seam.m_answers.push_back(IDCANCEL);
    style->EditThreadTable();
    EXPECT_FALSE(style->CanUndo());
    EXPECT_EQ(std::memcmp(&style->m_Palette[2], &before, sizeof before), 0);

    COLORWAY_PARA edited[256];
    // The edit starts from the live palette, so entry 2's name is the only difference in the 256
    // entries handed back.
    std::memcpy(edited, style->m_Palette, sizeof edited);
    std::strcpy(edited[2].Explain, "Rose");
    seam.m_answers.push_back(IDOK);
    // Values are keyed by the dialog's member names, and the table travels as the raw bytes of the
    // array.
    seam.m_valueAnswers.push_back(
        {{QStringLiteral("m_ThreadTable"), QByteArray(reinterpret_cast<const char*>(edited), sizeof edited)},
         {QStringLiteral("m_nThreadCount"), 12}});
    style->EditThreadTable();
    ASSERT_EQ(seam.m_dialogRequests.size(), 2u);
    // Index 1 is the run answered with OK; index 0 was the cancelled one.
    EXPECT_EQ(seam.m_dialogRequests[1].className, "CColorThreadDlg");
    EXPECT_EQ(seam.m_dialogRequests[1].values.value(QStringLiteral("m_ThreadTable")).toByteArray().size(),
              (qsizetype)sizeof edited);
    EXPECT_EQ(std::string(style->m_Palette[2].Explain), "Rose");
    EXPECT_EQ(style->m_nUsedColorCount, 12);
    ASSERT_TRUE(style->CanUndo());
    // Palette and colour count both changed, yet one undo step covers them.
    EXPECT_EQ(style->m_listUndo.GetCount(), 1);
    RECT rc;
    style->Undo(rc);
    EXPECT_EQ(std::memcmp(&style->m_Palette[2], &before, sizeof before), 0);
}

}  // namespace
