// The print options, design properties, embroidery processing and machine parameters dialogs,
// opened through the dialog seam by class name as the view's commands open them.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>

#include <memory>

#include "afxsettings.h"
#include "controls/general_edit.h"
#include "dialogs/options/options_dialogs.h"
#include "dialogs/sequins/tests/dialog_driver.h"
#include "globals/resources.h"
#include "model/nrvstyle.h"
#include "params/param_archives.h"

namespace {

// Works through real key events, so the edit's own key handling and limits run as they do for a
// user. An empty text leaves the edit cleared, because keyClicks then sends nothing.
void Retype(QWidget* root, int id, const QString& text)
{
    auto* edit = Child<QLineEdit>(root, id);
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}

QString Text(QWidget* root, int id) { return Child<QLineEdit>(root, id)->text(); }

// A program folder of its own, so Save writes where LoadMachineSettings reads.
struct ProgramFolder {
    QTemporaryDir dir;
    ProgramFolder()
    {
        // Both overrides point into the temporary folder, so the test neither reads nor changes
        // the settings and parameter files of the machine it runs on.
        AfxSetSettingsFileOverride(CString::FromUtf8(dir.filePath("settings.ini").toStdString()));
        AfxSetProgramFolderOverride(CString::FromUtf8(dir.path().toStdString()));
        QDir(dir.path()).mkdir("cfgpara");
    }
    // The overrides are dropped in the destructor body, which runs before the member dir is
    // destroyed, so they never name a folder that is already gone.
    ~ProgramFolder()
    {
        AfxSetSettingsFileOverride(CString());
        AfxSetProgramFolderOverride(CString());
    }
    // Gives empty bytes both for a missing file and for an empty one, so an empty result is enough
    // to show that Save wrote nothing.
    QByteArray Machine() const
    {
        // Saved as the user's own copy.
        QFile f(dir.filePath("user/config/NorvaneDraw/cfgpara/machpara.ini"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

// Lays each value out as four bytes, lowest first, as the parameter file holds them: 1210 is 0x4BA
// and becomes BA 04 00 00. The cast to unsigned keeps the shift well defined for negative values.
QByteArray Ints(std::initializer_list<int> v)
{
    QByteArray b;
    for (int x : v)
        for (int i = 0; i < 4; ++i) b.append((char)(BYTE)((unsigned)x >> (8 * i)));
    return b;
}

// The flags and the trim count are fixed at on, 4 and off, so a test can tell what its clicks
// changed. Lengths are given as the dialog shows them; the file holds them a hundred times larger,
// 12.1 as 1210.
QVariantMap MachineRecord(double maxStitch, double minStitch, double maxJump)
{
    return {{QStringLiteral("m_bMachOutputTrim"), 1},        {QStringLiteral("m_nMachJumpTrim"), 4},
            {QStringLiteral("m_bMachReturnStart"), 0},       {QStringLiteral("m_dMachMaxStitch"), maxStitch},
            {QStringLiteral("m_dMachMinStitch"), minStitch}, {QStringLiteral("m_dMachMaxJump"), maxJump}};
}

}  // namespace

// The record starts with a longest jump of 8.0 above the longest stitch of 7.0, so the first OK is
// refused. Lowering the jump to 7.0 is enough for the second OK, since equal lengths pass.
TEST(OptionDialogs, MachineOkRefusesStitchesLongerThanTheLongest)
{
    EnsureApp();
    g_RegisterOptionDialogs();
    QVariantMap v = MachineRecord(7.0, 0.5, 8.0);
    bool stayedOpen = false;
    int r = RunThroughSeam("CMachineParaDlg", v, [&](QDialog* d) {
        EXPECT_EQ(Text(d, 4029), QStringLiteral("7.0"));
        EXPECT_TRUE(Child<QWidget>(d, 4028)->isEnabled());
        Click(d, 4026);  // output trim off: the jump count goes grey
        EXPECT_FALSE(Child<QWidget>(d, 4028)->isEnabled());
        Click(d, 1);
        // Visibility has to be read between the two presses of OK, because the second one closes
        // the dialog.
        stayedOpen = d->isVisible();
        Retype(d, 4032, QStringLiteral("7.0"));
        Click(d, 4027);
        Click(d, 1);
    });
    EXPECT_TRUE(stayedOpen);
    ASSERT_EQ(r, IDOK);
    EXPECT_EQ(v.value("m_bMachOutputTrim").toInt(), 0);
    EXPECT_EQ(v.value("m_bMachReturnStart").toInt(), 1);
    // The jump count was greyed when OK was pressed, yet its 4 still comes back in the record.
    EXPECT_EQ(v.value("m_nMachJumpTrim").toInt(), 4);
    EXPECT_DOUBLE_EQ(v.value("m_dMachMaxJump").toDouble(), 7.0);
}

// Drives the dialog directly instead of through the seam's modal call, because it has to stay open
// over several presses of Save with the typed values kept between them.
TEST(OptionDialogs, MachineSaveWritesTheNewDesignDefaults)
{
    EnsureApp();
    ProgramFolder folder;
    ASSERT_TRUE(folder.dir.isValid());
    std::unique_ptr<QDialog> d(new CMachineParaDlg);
    QVariantMap v = MachineRecord(12.1, 0.3, 9.5);
    // The record's keys are the dialog's property names, so each entry is set as a property before
    // the dialog is shown.
    for (auto it = v.begin(); it != v.end(); ++it) d->setProperty(it.key().toUtf8(), it.value());
    d->show();
    // From here message boxes take their result from m_answers and leave their text in
    // m_shownTexts. The switch is global and is turned off again at the end of the test.
    g_DialogSeam().SetScripted(true);
    g_DialogSeam().m_shownTexts.clear();

    // Cancel at the question writes nothing.
    g_DialogSeam().m_answers = {IDCANCEL};
    Click(d.get(), 4033);
    ASSERT_EQ(g_DialogSeam().m_shownTexts.size(), 1u);
    EXPECT_EQ(g_DialogSeam().m_shownTexts[0], g_LoadResString(50821));
    EXPECT_TRUE(folder.Machine().isEmpty());

    // Values OK would refuse are saved as shown once the user confirmed.
    Retype(d.get(), 4031, QStringLiteral("12.5"));  // pulled to 12.1
    Retype(d.get(), 4032, QStringLiteral("10.0"));
    Retype(d.get(), 4029, QStringLiteral("9.0"));
    g_DialogSeam().m_shownTexts.clear();
    g_DialogSeam().m_answers = {IDOK};
    Click(d.get(), 4033);
    // After the leading 0 come output trim, jump count, return to start, longest stitch, shortest
    // stitch and longest jump. The shortest stitch, 1210, is above the longest, 900, which shows
    // that Save does not apply the check OK makes.
    EXPECT_EQ(folder.Machine(), Ints({0, 1, 4, 0, 900, 1210, 1000}));
    EXPECT_EQ(g_DialogSeam().m_shownTexts, std::vector<CString>{g_LoadResString(50821)});

    // The jump is not typed again, so the second file keeps 1000 from the 10.0 entered earlier.
    Retype(d.get(), 4029, QStringLiteral("12.1"));
    Retype(d.get(), 4031, QStringLiteral("0.3"));
    g_DialogSeam().m_answers = {IDOK};
    Click(d.get(), 4033);
    EXPECT_EQ(folder.Machine(), Ints({0, 1, 4, 0, 1210, 30, 1000}));

    CNrvStyle s;
    // A fresh style finds the file through the program folder override, which ties the bytes
    // compared above to what the loader understands.
    ASSERT_EQ(s.LoadMachineSettings(), ParamFileLoad::Loaded);
    EXPECT_EQ(s.m_bMachOutputTrim, 1);
    EXPECT_EQ(s.m_nMachJumpTrim, 4);
    EXPECT_EQ(s.m_nMachMaxStitch, 1210);
    EXPECT_EQ(s.m_nMachMinStitch, 30);
    EXPECT_EQ(s.m_nMachMaxJump, 1000);

    // A file that cannot be written is reported after the question.
    const QString cfg = folder.dir.filePath("user/config/NorvaneDraw/cfgpara");
    // The folder must go first, as a plain file cannot take its name while it exists. With the
    // file in its place, Save can neither create the folder nor open anything below it.
    ASSERT_TRUE(QDir(cfg).removeRecursively());
    QFile blocker(cfg);  // a file where the folder would go
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    g_DialogSeam().m_shownTexts.clear();
    g_DialogSeam().m_answers = {IDOK};
    Click(d.get(), 4033);
    // The order matters: the question comes first and the failure text follows, after the user has
    // agreed to save.
    EXPECT_EQ(g_DialogSeam().m_shownTexts,
              (std::vector<CString>{g_LoadResString(50821), g_LoadResString(50855)}));
    ASSERT_TRUE(blocker.remove());
    g_DialogSeam().SetScripted(false);
}

TEST(OptionDialogs, PrintOptionsRoundTripAndDefaults)
{
    EnsureApp();
    g_RegisterOptionDialogs();
    // The order of these names is shared with the expected array further down; a change to one
    // needs the same change to the other.
    const char* checks[] = {"m_bPrintOutline", "m_bPrintStitchLine", "m_bPrintStitchPoint", "m_bPrintLinkLine",
                            "m_bPrintFunCode", "m_bPrint3DView",     "m_bPrintImage",       "m_bPrintVector",
                            "m_bPrintBack",    "m_bPrintColorBlock", "m_bPrintHorizontal"};
    QVariantMap v;
    // Alternating 0 and 1 makes two neighbouring checks that were swapped show up in the
    // comparison.
    for (int i = 0; i < 11; ++i) v[checks[i]] = i % 2;
    v["m_nZoomType"] = 2;
    v["m_dMagnify"] = 2.5;
    v["m_strDesginName"] = QStringLiteral("作者");
    v["m_strCompanyName"] = QStringLiteral("Co");
    // Comparing the whole record catches a value lost or altered by merely opening the dialog and
    // pressing OK.
    const QVariantMap before = v;
    int r = RunThroughSeam("CPrintSetDlg", v, [](QDialog* d) {
        // Zoom type 2 is the custom scale: its radio button is checked and the scale edit is
        // enabled.
        EXPECT_TRUE(Child<QRadioButton>(d, 4335)->isChecked());
        EXPECT_TRUE(Child<QWidget>(d, 4336)->isEnabled());
        EXPECT_EQ(Text(d, 4331), QStringLiteral("作者"));
        Click(d, 1);
    });
    ASSERT_EQ(r, IDOK);
    EXPECT_EQ(v, before);

    // Defaults on a record with everything on; whole-page scale greys the custom scale.
    for (const char* c : checks) v[c] = 1;
    r = RunThroughSeam("CPrintSetDlg", v, [](QDialog* d) {
        Click(d, 4346);
        Click(d, 4334);
        EXPECT_FALSE(Child<QWidget>(d, 4336)->isEnabled());
        Click(d, 1);
    });
    ASSERT_EQ(r, IDOK);
    const int expected[11] = {1, 1, 0, 1, 1, 0, 0, 0, 0, 1, 1};
    for (int i = 0; i < 11; ++i) EXPECT_EQ(v.value(checks[i]).toInt(), expected[i]) << checks[i];
    // The radio button 4334, pressed after Defaults, stands for zoom type 1, so the 2 of the first
    // run is replaced.
    EXPECT_EQ(v.value("m_nZoomType").toInt(), 1);
}

TEST(OptionDialogs, DesignPropertiesShowTheStatistics)
{
    EnsureApp();
    g_RegisterOptionDialogs();
    QVariantMap v{{"m_strName", QStringLiteral("rose")}, {"m_nStitches", 10000}, {"m_nColors", 3},
                  {"m_dThreadTotal", 12340.0},           {"m_nMaxStitch", 7250},   {"m_nLeft", -40000},
                  {"m_nWidth", 120000},                  {"m_nSequinB", 7}};
    const QVariantMap before = v;
    int r = RunThroughSeam("CDesignPropertyDlg", v, [](QDialog* d) {
        const auto label = [d](int id) { return Child<QLabel>(d, id)->text(); };
        EXPECT_EQ(label(4151), QStringLiteral("花样设计名字：     rose"));
        // The record holds neither a version nor a machine, so these two labels show the dialog's
        // own initial values.
        EXPECT_EQ(label(4152), QStringLiteral("版本：     1.00"));
        EXPECT_EQ(label(4156), QStringLiteral("机器：     Tajima"));
        EXPECT_EQ(label(4153), QStringLiteral("针迹：     10000"));
        EXPECT_EQ(label(4157), QStringLiteral("绣线总计：     12.34 m"));
        EXPECT_EQ(label(4163), QStringLiteral("最大针迹长度：     7.25"));
        EXPECT_EQ(label(4166), QStringLiteral("左侧：     -40.00"));
        EXPECT_EQ(label(4174), QStringLiteral("宽度：     120.00 mm"));
        EXPECT_EQ(label(4177), QStringLiteral("金片B:     7"));
        EXPECT_FALSE(Child<QWidget>(d, 4176)->isVisible());
        Click(d, 1);
    });
    EXPECT_EQ(r, IDOK);
    // OK on this dialog must leave the record as it was, with no entry changed or added.
    EXPECT_EQ(v, before);
}

TEST(OptionDialogs, ProcessingFollowsTargetAndSizes)
{
    EnsureApp();
    g_RegisterOptionDialogs();
    // The percentages are passed in as an empty list and the other eight values as zeros, so the
    // dialog has to start from 100 percent and blanks by itself.
    QVariantMap v{{"m_dInitStitches", 10000.0}, {"m_adValue", QVariantList{10000.0, 0, 0, 0, 0, 0, 0, 0, 0}},
                  {"m_dInitWidth", 120.0},      {"m_dWidth", 120.0},
                  {"m_dInitHeight", 80.0},      {"m_dHeight", 80.0},
                  {"m_adPercent", QVariantList{}},  {"m_dWidthPercent", 100.0},
                  {"m_dHeightPercent", 100.0}};
    int r = RunThroughSeam("CProcessEmbDlg", v, [](QDialog* d) {
        EXPECT_EQ(Text(d, 4421), QStringLiteral("100"));
        EXPECT_EQ(Text(d, 4433), QStringLiteral(" "));
        Retype(d, 4421, QStringLiteral("50"));
        EXPECT_EQ(Text(d, 4432), QStringLiteral("5000"));
        // Halving the stitch count doubles these spacings and lengths, 100 * 100 / 50 = 200, while
        // 4425 and 4427 do not follow the count.
        for (int id : {4422, 4423, 4424, 4426, 4428}) EXPECT_EQ(Text(d, id), QStringLiteral("200")) << id;
        EXPECT_EQ(Text(d, 4425), QStringLiteral("100"));
        EXPECT_EQ(Text(d, 4427), QStringLiteral("100"));
        // The link also works backwards: 2500 of 10000 stitches is 25 percent, and the dependent
        // fields go to 100 * 100 / 25 = 400.
        Retype(d, 4432, QStringLiteral("2500"));
        EXPECT_EQ(Text(d, 4421), QStringLiteral("25"));
        EXPECT_EQ(Text(d, 4422), QStringLiteral("400"));

        Retype(d, 4433, QStringLiteral("0.40"));
        EXPECT_FALSE(Child<QWidget>(d, 4422)->isEnabled());
        // Clearing the absolute value does not bring the percentage beside it back to life.
        Retype(d, 4433, QString());
        EXPECT_FALSE(Child<QWidget>(d, 4422)->isEnabled());
        Retype(d, 4433, QStringLiteral("0.40"));

        // Width is driven from its percentage, 50 of 120 giving 60.00, and height from its size,
        // 40 of 80 giving 50 percent, so both directions are covered.
        Retype(d, 4442, QStringLiteral("50"));
        EXPECT_EQ(Text(d, 4445), QStringLiteral("60.00"));
        Retype(d, 4444, QStringLiteral("40"));
        EXPECT_EQ(Text(d, 4443), QStringLiteral("50"));
        Click(d, 1);
    });
    ASSERT_EQ(r, IDOK);
    const QVariantList pct = v.value("m_adPercent").toList(), val = v.value("m_adValue").toList();
    // The size must hold before the entries below are indexed. Entry 0 is the stitch count and
    // entry 1 the field whose percentage was locked; it keeps its 400 beside the typed 0.40.
    ASSERT_EQ(pct.size(), 9);
    EXPECT_DOUBLE_EQ(pct[0].toDouble(), 25);
    EXPECT_DOUBLE_EQ(pct[1].toDouble(), 400);
    EXPECT_DOUBLE_EQ(pct[4].toDouble(), 100);
    EXPECT_DOUBLE_EQ(val[0].toDouble(), 2500);
    EXPECT_DOUBLE_EQ(val[1].toDouble(), 0.40);
    // A field left blank comes back as 0.
    EXPECT_DOUBLE_EQ(val[2].toDouble(), 0);
    EXPECT_DOUBLE_EQ(v.value("m_dWidth").toDouble(), 60);
    EXPECT_DOUBLE_EQ(v.value("m_dHeightPercent").toDouble(), 50);
}
