// The capture command with its real options dialog, run through the dialog seam.
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QImageReader>
#include <QRadioButton>

#include "dialogs/design_capture_dlg.h"
#include "dialogs/sequins/tests/dialog_driver.h"
#include "view/tests/output_route.h"

using namespace outputtest;

namespace {

class CaptureRoute : public OutputRoute {
protected:
    // Runs 33216; act works the dialog, then the save dialog is answered with path (and the file
    // type numbered filterIndex) when ok is set.
    void Capture(const QString& path, std::function<void(QDialog*)> act, bool ok = true, int filterIndex = 1)
    {
        Seam().SetScripted(false);
        m_reached = false;
        OnNextModal([&](QWidget* w) {
            auto* dlg = qobject_cast<CDesignCaptureDlg*>(w);
            m_reached = dlg != nullptr;
            if (!dlg) return;
            act(dlg);
            // The save dialog after it is answered from the script.
            Seam().SetScripted(true);
            if (ok) {
                Seam().m_fileAnswers.push_back({TRUE, C(path), filterIndex});
                ::Click(dlg, 1);
            } else {
                ::Click(dlg, 2);
            }
        });
        EXPECT_TRUE(Run(33216));
        // What the save dialog was asked and what was said, before the script is reset.
        m_requests = Seam().m_fileRequests;
        m_shown = Seam().m_shownTexts;
        Seam().SetScripted(true);
        EXPECT_TRUE(m_reached);
    }
    bool m_reached = false;
    std::vector<NRV_FILE_DIALOG> m_requests;
    std::vector<CString> m_shown;
};

}  // namespace

TEST_F(CaptureRoute, ImmediateOkCapturesTheWholeDesignAndTheWindowOptionTheWindow)
{
    Stitched(40);
    Stitched(40, O, O + 500);
    // As opened: the whole design, no background, the JPG entry shown.
    const QString whole = Path(QStringLiteral("whole.png"));
    Capture(whole, [](QDialog* dlg) {
        EXPECT_TRUE(Child<QRadioButton>(dlg, 4311)->isChecked());
        EXPECT_FALSE(Child<QCheckBox>(dlg, 4313)->isChecked());
        auto* formats = Child<QComboBox>(dlg, 4314);
        ASSERT_EQ(formats->count(), 5);
        EXPECT_EQ(formats->currentText(), QStringLiteral("JPG File(*.JPG)"));
        EXPECT_EQ(formats->itemText(4), QStringLiteral("TIF File(*.TIF)"));
        EXPECT_EQ(dlg->property("m_nFormat").toInt(), 1);
        formats->setCurrentIndex(2);
        EXPECT_EQ(dlg->property("m_nFormat").toInt(), 2);
    });
    RECT bounds;
    S().GetDesignBounds(bounds);
    const QSize oneToOne((int)std::lround((bounds.right - bounds.left) / 100.0 / 254.0 * 96.0),
                         (int)std::lround((bounds.bottom - bounds.top) / 100.0 / 254.0 * 96.0));
    EXPECT_EQ(QImage(whole).size(), oneToOne);

    const QString window = Path(QStringLiteral("window.png"));
    Capture(window, [](QDialog* dlg) {
        ::Click(dlg, 4312);
        ::Click(dlg, 4313);
    });
    const CRect client = view->GetClientRect();
    EXPECT_EQ(QImage(window).size(), QSize(client.Width(), client.Height()));
    EXPECT_NE(oneToOne, QSize(client.Width(), client.Height()));
}

TEST_F(CaptureRoute, CancelAsksForNoFile)
{
    Stitched(10);
    Capture(QString(), [](QDialog*) {}, false);
    EXPECT_TRUE(Seam().m_fileRequests.empty());
}

// The format chosen in the capture dialog is the one written: the save dialog opens on that file
// type, and a name typed without an extension is written in it.
TEST_F(CaptureRoute, TheFormatChosenInTheDialogIsTheOneWritten)
{
    Stitched(40);
    Stitched(40, O, O + 500);
    const struct {
        int format;  // -1: the format the dialog opens with
        const char* typed;
        int filterIndex;
        const char* ext;
        QByteArray written;
    } cases[] = {{-1, "shot", 2, "JPG", "jpeg"}, {2, "flat", 3, "PNG", "png"}, {0, "plain", 1, "BMP", "bmp"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        Capture(Path(QString::fromLatin1(c.typed)), [&c](QDialog* dlg) {
            if (c.format >= 0) Child<QComboBox>(dlg, 4314)->setCurrentIndex(c.format);
        }, true, c.filterIndex);
        ASSERT_EQ(m_requests.size(), 1u);
        EXPECT_EQ(m_requests[0].nFilterIndex, c.filterIndex);
        EXPECT_EQ(m_requests[0].strDefExt, CString::FromUtf8(c.ext));
        const QString file = Path(QString::fromLatin1(c.typed) + QLatin1Char('.') + QString::fromLatin1(c.ext));
        EXPECT_EQ(QImageReader(file).format(), c.written);
        EXPECT_TRUE(m_shown.empty()) << (m_shown.empty() ? std::string() : m_shown[0].ToUtf8());
    }
}
