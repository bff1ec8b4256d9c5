// A design window whose frame carries the document's file services, over a program folder of
// its own: the route of the save, export, send, image, display and print commands.
#pragma once

#include <QDir>
#include <QFile>
#include <QImage>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <vector>

#include "afxpath.h"
#include "dialogs/reduce_color_dlg.h"
#include "globals/resources.h"
#include "model/tests/style_test_support.h"
#include "tools/tests/tool_test_support.h"

namespace outputtest {

using namespace tooltest;

inline CString C(const QString& s) { return CString::FromUtf8(s.toStdString()); }
inline QString Q(const CString& s) { return QString::fromStdString(s.ToUtf8()); }

class DocFrame : public ToolFrame {
public:
    std::vector<CString> saves;
    int timerStarts = 0;
    int timerKills = 0;
    int rulers = -1;
    CString GetDocumentTitle(CNrvEmbDoc* d) override { return d->GetTitle(); }
    void SetDocumentTitle(CNrvEmbDoc* d, const CString& t) override { d->SetTitle(t); }
    CString GetDocumentFilePath(CNrvEmbDoc* d) override { return d->m_strFilePath; }
    void SetDocumentFilePath(CNrvEmbDoc* d, const CString& p) override { d->m_strFilePath = p; }
    BOOL IsDocumentModified(CNrvEmbDoc* d) override { return d->IsModified(); }
    BOOL SaveDocumentTo(CNrvEmbDoc* d, const CString& p) override
    {
        saves.push_back(p);
        return d->OnSaveDocument(p);
    }
    int ExportDocumentDst(CNrvEmbDoc* d, const CString& p) override { return d->ExportDst(p); }
    void StartBackupTimer() override { ++timerStarts; }
    void KillBackupTimer() override { ++timerKills; }
    void ShowViewRulers(QWidget*, BOOL show) override { rulers = show; }
};

class OutputRoute : public ToolRoute {
protected:
    void SetUp() override
    {
        ToolRoute::SetUp();
        ASSERT_TRUE(m_dir.isValid());
        g_SetFrameServices(&docFrame);
        view->RegisterCommands();
        AfxSetProgramFolderOverride(C(m_dir.path() + QStringLiteral("/")));
        g_nWorkMode = 100;
        Seam().m_answers.clear();
        Seam().m_valueAnswers.clear();
        Seam().m_shownTexts.clear();
        Seam().m_dialogRequests.clear();
        Seam().m_fileAnswers.clear();
        Seam().m_fileRequests.clear();
    }
    void TearDown() override
    {
        Seam().m_answers.clear();
        Seam().m_valueAnswers.clear();
        Seam().m_fileAnswers.clear();
        AfxSetProgramFolderOverride(CString());
        ToolRoute::TearDown();
    }
    static CDialogSeam& Seam() { return g_DialogSeam(); }
    BOOL Run(UINT id) { return docFrame.reg.TriggerCommand(id); }
    // Enabled, and the check mark, as the menu would show them.
    bool Enabled(UINT id) { return docFrame.reg.UpdateCommand(id); }
    QString Path(const QString& rel) const { return m_dir.path() + QStringLiteral("/") + rel; }
    void AnswerFile(const QString& path) { Seam().m_fileAnswers.push_back({TRUE, C(path), 1}); }
    // The design area as a picture into the test output folder, when one is named.
    void SaveResult(const char* name)
    {
        const QByteArray out = qgetenv("NRV_TEST_OUTPUT");
        if (out.isEmpty()) return;
        view->SaveDesignAreaPicture(C(QString::fromUtf8(out) + QStringLiteral("/") + QString::fromLatin1(name)), 0);
    }
    // A stitched run of n stitches.
    CNrvPrimitive* Stitched(int n = 12, int x = O, int y = O) { return modeltest::Append(S(), modeltest::Row(n, x, y), 14); }

    DocFrame docFrame;
    QTemporaryDir m_dir;
};

// Colours of the disc-and-box picture below.
inline constexpr QRgb kDiscColour = 0xFF1414DC, kBoxColour = 0xFFDC1414, kWhiteColour = 0xFFFFFFFF;

// A 140 x 80 mm picture at 5 pixels a millimetre, saved as PNG at `path`: a 64 mm disc centred on
// pixel (200, 200) and a 42 x 49 mm rectangle over pixels 450-659 by 80-324, on white.
inline bool SaveDiscAndBoxPicture(const QString& path)
{
    QImage img(700, 400, QImage::Format_RGB32);
    img.fill(kWhiteColour);
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 700; ++x) {
            const double dx = x + 0.5 - 200, dy = y + 0.5 - 200;
            if (dx * dx + dy * dy <= 160.0 * 160.0) img.setPixel(x, y, kDiscColour);
            else if (x >= 450 && x < 660 && y >= 80 && y < 325) img.setPixel(x, y, kBoxColour);
        }
    img.setDotsPerMeterX(5000);
    img.setDotsPerMeterY(5000);
    return img.save(path);
}

// In the colour reduction dialog over that picture, as the user works it: a click on the white
// swatch, then Delete.
inline void DeleteWhiteSwatch(CReduceColor2Dlg& dlg)
{
    int row = -1;
    for (int i = 0; i < dlg.m_listColors->count(); ++i)
        if (dlg.m_listColors->item(i)->toolTip() == QStringLiteral("R:255,G:255,B:255")) row = i;
    ASSERT_GE(row, 0);
    QListWidgetItem* swatch = dlg.m_listColors->item(row);
    QTest::mouseClick(dlg.m_listColors->viewport(), Qt::LeftButton, Qt::NoModifier,
                      dlg.m_listColors->visualItemRect(swatch).center());
    ASSERT_TRUE(dlg.m_btnDelete->isEnabled());
    const int before = dlg.m_listColors->count();
    QTest::mouseClick(dlg.m_btnDelete, Qt::LeftButton);
    ASSERT_EQ(dlg.m_listColors->count(), before - 1);
}

}  // namespace outputtest
