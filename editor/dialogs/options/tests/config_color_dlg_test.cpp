// The display colours and background pictures dialog.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>

#include "controls/general_edit.h"
#include "dialogs/options/config_color_dlg.h"
#include "dialogs/sequins/tests/dialog_driver.h"

namespace {

TEST(ConfigColorDlg, PictureSizeFromItsResolution)
{
    // The expected values need the resolution rounded to whole dpi: 3937 per metre is 99.9998 dpi,
    // taken as 100, and 1000 / 100 * 25.4 is 254.0. Dividing by 3937 directly gives 254.0005,
    // outside the tolerance.
    EXPECT_NEAR(g_PictureSideMm(1000, 3937), 254.0, 1e-9);  // 100 dpi as stored per metre
    EXPECT_NEAR(g_PictureSideMm(500, 3937), 127.0, 1e-9);
    // Here 3780 * 0.0254 is 96.012, rounded to 96, and 200 / 96 * 25.4 is 52.9167. Unrounded it
    // would be 52.910 and fail.
    EXPECT_NEAR(g_PictureSideMm(200, 3780), 52.916, 1e-3);  // 96 dpi
    EXPECT_NEAR(g_PictureSideMm(72, 0), 25.4, 1e-9);         // no resolution: 72 dpi
}

TEST(ConfigColorDlg, PictureSizesAreShownClampedAndCancelKeepsEverything)
{
    EnsureApp();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    auto save = [&](const char* name, int w, int h, int dpm) {
        QImage image(w, h, QImage::Format_RGB32);
        image.fill(Qt::white);
        // The resolution is saved with the PNG, and the size in mm is worked out from it.
        image.setDotsPerMeterX(dpm);
        image.setDotsPerMeterY(dpm);
        const QString path = dir.filePath(QString::fromLatin1(name));
        EXPECT_TRUE(image.save(path));
        return path;
    };
    const QString big = save("big.png", 1000, 500, 3937);
    const QString tiny = save("tiny.png", 20, 20, 3780);

    CConfigColorDlg dlg;
    dlg.m_bShowBackground = 1;
    dlg.m_dBackgroundWidth = 50.0;
    dlg.m_dBackgroundHeight = 60.0;
    // The dialog is not shown, so the test starts the filling itself, after the members are set.
    dlg.OnInitDialog();
    ASSERT_TRUE(dlg.TakeBackgroundSize(big));
    EXPECT_EQ(Child<CGeneralEdit>(&dlg, 4209)->text(), QStringLiteral("254.0"));
    EXPECT_EQ(Child<CGeneralEdit>(&dlg, 4210)->text(), QStringLiteral("127.0"));
    EXPECT_DOUBLE_EQ(dlg.m_dBackgroundWidth, 254.0);
    ASSERT_TRUE(dlg.TakeBackgroundSize(tiny));
    // 20 pixels at 96 dpi are 5.29 mm, so the 10.0 comes from the lower limit.
    EXPECT_DOUBLE_EQ(dlg.m_dBackgroundWidth, 10.0);
    EXPECT_DOUBLE_EQ(dlg.m_dBackgroundHeight, 10.0);
    // A picture that cannot be read reports false and leaves the earlier size in place.
    EXPECT_FALSE(dlg.TakeBackgroundSize(dir.filePath(QStringLiteral("none.png"))));
    EXPECT_DOUBLE_EQ(dlg.m_dBackgroundWidth, 10.0);

    // With the clothes off their controls are disabled; the path stays.
    dlg.m_strBackgroundPath = big;
    dlg.OnShowBackground();
    EXPECT_FALSE(Child<CGeneralEdit>(&dlg, 4209)->isEnabled());
    EXPECT_FALSE(Child<QPushButton>(&dlg, 4213)->isEnabled());
    EXPECT_EQ(dlg.m_strBackgroundPath, big);

    // Cancel through the seam hands back nothing.
    g_RegisterConfigColorDialog();
    QVariantMap values{{QStringLiteral("m_clrGrid"), 0x123456u},
                       {QStringLiteral("m_strTexturePath"), QStringLiteral("/a.bmp")},
                       {QStringLiteral("m_strBackgroundPath"), QStringLiteral("/b.bmp")}};
    const QVariantMap before = values;
    const int r = RunThroughSeam("CConfigColorDlg", values, [](QDialog* d) {
        auto* c = static_cast<CConfigColorDlg*>(d);
        EXPECT_EQ(c->m_wndList->count(), 7);
        EXPECT_EQ(c->m_clrGrid, 0x123456u);
        // The members are changed before the reject, so the comparison at the end would notice if
        // Cancel copied them back.
        c->m_clrGrid = 0;
        c->m_strTexturePath.clear();
        d->reject();
    });
    EXPECT_EQ(r, IDCANCEL);
    EXPECT_EQ(values, before);
}

}  // namespace
