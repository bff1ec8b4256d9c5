// Every panel of the fill and outline pages: records through the window unchanged, blanks by the
// load flags, the template's numeric ranges, and each panel's own rules.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QRadioButton>
#include <QTest>
#include <QVBoxLayout>

#include <functional>

#include "controls/general_edit.h"
#include "globals/resources.h"
#include "panels/fill_panels.h"
#include "panels/fill_sequin_panel.h"
#include "panels/run_panels.h"
#include "panels/satin_panel.h"

namespace {

// Creates the one QApplication that widgets need, and does nothing when the process already has
// one. argc and argv are static because QApplication keeps references to them for as long as it
// lives, and it is not deleted here.
void EnsureApp()
{
    static int argc = 1;
    static char name[] = "editor_tests";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) new QApplication(argc, argv);
}

// Serves as both the Qt parent of a panel and the receiver of its notifications. The two counters
// are kept apart so a test can tell a reported change from a request to apply.
class CountingHost : public QWidget, public CParaHost {
public:
    int changed = 0;
    int applied = 0;
    void OnParaChanged() override { ++changed; }
    void OnParaApply() override { ++applied; }
};

// Relies on the parameter names a and b, and brings its own semicolon, so uses can be chained
// without separators. The streamed #f puts the field name into the failure message.
#define SAME(f) EXPECT_EQ(a.f, b.f) << #f;
// The overloads let RoundTrip compare any record type by one name. They go field by field, so a
// field added to a record is not compared until it is listed here.
void ExpectSame(const CStitchSawtooth& a, const CStitchSawtooth& b)
{
    SAME(m_nSpacing) SAME(m_nRepeatCount) SAME(m_bWave) SAME(m_nBackForth) SAME(m_nIntervalStitches)
}
void ExpectSame(const CStitchEChar& a, const CStitchEChar& b) { SAME(m_nRunCount) SAME(m_nSpacing) }
void ExpectSame(const CStitchLine& a, const CStitchLine& b) { SAME(m_nSpacing) SAME(m_nStitchLength) }
void ExpectSame(const CStitchGrid& a, const CStitchGrid& b)
{
    SAME(m_nDropType) SAME(m_nSpacing) SAME(m_nStitchLength) SAME(m_nSecondAngle)
}
void ExpectSame(const CStitchRun& a, const CStitchRun& b)
{
    SAME(m_bVariableLength) SAME(m_nStitchLength) SAME(m_nMinLength) SAME(m_nChordHeight) SAME(m_nRepeatCount)
    SAME(m_nRotateDistance) SAME(m_nOffsetRatio) SAME(m_bOffset) SAME(m_nOffsetType) SAME(m_nOffsetDistance)
    SAME(m_bKeepVertex) SAME(m_bRandom) SAME(m_bSwing) SAME(m_nMaxRatio) SAME(m_nMinRatio) SAME(m_nRandomFactor)
}
void ExpectSame(const CStitchThreeRun& a, const CStitchThreeRun& b)
{
    SAME(m_bVariableLength) SAME(m_nRepeatCount) SAME(m_nRepeatType) SAME(m_nStitchLength) SAME(m_nMinLength)
    SAME(m_nChordHeight) SAME(m_nIntervalRepeat) SAME(m_nSwingSpacing) SAME(m_nSwingOffset)
}
void ExpectSame(const CStitchRepeatRun& a, const CStitchRepeatRun& b)
{
    SAME(m_nRoundTrips) SAME(m_nStitchLength) SAME(m_nMinLength) SAME(m_nChordHeight) SAME(m_nThickness)
    SAME(m_nOverlap)
}
void ExpectSame(const CStitchRopeRun& a, const CStitchRopeRun& b)
{
    SAME(m_nRopeType) SAME(m_nSpacing) SAME(m_nAngle) SAME(m_nStitchThickness) SAME(m_nThickness)
}
void ExpectSame(const CStitchSatin& a, const CStitchSatin& b)
{
    SAME(m_nRepeatCount) SAME(m_nSpacing) SAME(m_bAutoSplit) SAME(m_nSplitLength) SAME(m_nMinStitch)
    SAME(m_bBothSides) SAME(m_nInterval) SAME(m_bCompA) SAME(m_nCompPosA) SAME(m_nCompValueA) SAME(m_bCompB)
    SAME(m_nCompPosB) SAME(m_nCompValueB) SAME(m_nCompType)
}
void ExpectSame(const CStitchContour& a, const CStitchContour& b)
{
    SAME(m_bChordSpacing) SAME(m_nTipType) SAME(m_nStitchLength) SAME(m_nSpacing) SAME(m_nOffsetFactor)
    SAME(m_nRandomFactor) SAME(m_nChisel) SAME(m_nMinStitch) SAME(m_nChordSpacing)
}
void ExpectSame(const CStitchStippling& a, const CStitchStippling& b)
{
    SAME(m_nRingSpacing) SAME(m_nCurveType) SAME(m_nRingToOutline) SAME(m_bFillOutline) SAME(m_nStitchLength)
    SAME(m_nMinLength) SAME(m_nChordHeight)
}
void ExpectSame(const CStitchTowel2& a, const CStitchTowel2& b)
{
    SAME(m_nSpacing) SAME(m_nStitchLength) SAME(m_nUnderlayLength) SAME(m_nEdgeSpacing)
}
void ExpectSame(const CStitchFillSequin& a, const CStitchFillSequin& b)
{
    SAME(m_bRandomFill) SAME(m_nSequinStyle) SAME(m_nSequinType) SAME(m_nSequinSpacing) SAME(m_nOuterDistance)
}
#undef SAME

// One panel under a host, through SetPara, window, GetPara; then UpdatePara with the second
// record; then load flags 0 one at a time.
template <class Dlg, class Rec, class Flags>
void RoundTrip(const Rec& first, const Rec& second, int numericFields)
{
    // Rec is the record, Flags its twin with one int per field. The twin serves in both
    // directions: as load flags it says which fields have one common value to show, and as change
    // flags it says which fields the user edited.
    EnsureApp();
    {
        CountingHost host;
        // The panel is a child of the stack-allocated host, which deletes it at the end of the
        // block. Each stage therefore starts from a fresh panel and a zero counter.
        auto* panel = new Dlg(&host);
        // A default-constructed twin has its flags set, so every field of the record is loaded as
        // known.
        Flags all;
        panel->SetPara(first, all);
        panel->OnInitDialog();
        // got starts equal to the expected record. The comparison thus fails where GetPara writes
        // a different value, while a field without a control passes because it is left as it was.
        Rec got = first;
        Flags changes;
        panel->GetPara(got, changes);
        ExpectSame(got, first);
        EXPECT_FALSE(changes.IsAnySet());

        // The second record goes into controls that already exist. Filling them from code must not
        // look like a user's edit, so neither a change flag nor a notification may result.
        panel->UpdatePara(second, all);
        got = second;
        panel->GetPara(got, changes);
        ExpectSame(got, second);
        EXPECT_FALSE(changes.IsAnySet());
        EXPECT_EQ(host.changed, 0);
    }
    // Each flag of the twin cleared alone (the twin is a list of ints after its table pointer).
    const int flagCount = (int)((sizeof(Flags) - sizeof(void*)) / sizeof(int));
    // With 8-byte pointers and 4-byte ints, a twin of four flags takes 24 bytes, so flagCount is
    // (24 - 8) / 4 = 4. A twin that gained a member of another type would break this count.
    for (int i = 0; i < flagCount; ++i) {
        SCOPED_TRACE(i);
        CountingHost host;
        auto* panel = new Dlg(&host);
        // The panel opens with all fields known and receives the cleared flag through UpdatePara,
        // so the control for flag i has to change from filled to blank on a living window.
        panel->SetPara(first, Flags());
        panel->OnInitDialog();
        Flags flags;
        // Addresses flag i by position, since the twins have differently named members. For i = 2
        // and an 8-byte pointer this writes the int at byte 16.
        reinterpret_cast<int*>(reinterpret_cast<char*>(&flags) + sizeof(void*))[i] = 0;
        panel->UpdatePara(second, flags);
        Rec got = second;
        Flags changes;
        panel->GetPara(got, changes);
        // A control blanked by a zero load flag must not be reported as edited. Otherwise applying
        // the panel would overwrite a field on which the selected objects differ.
        EXPECT_FALSE(changes.IsAnySet());
        EXPECT_EQ(host.changed, 0);
    }
    // With every flag 0 each numeric edit is blank, no combo has a selection, no box is checked.
    CountingHost host;
    auto* panel = new Dlg(&host);
    panel->SetPara(first, Flags());
    panel->OnInitDialog();
    Flags none;
    none.SetAll(0);
    panel->UpdatePara(second, none);
    // The template keyword is required because the type of panel depends on Dlg; without it the <
    // would be parsed as a comparison.
    const auto edits = panel->template findChildren<CGeneralEdit*>();
    // The fixed count keeps the loop below from passing on an empty list. A numeric edit added to
    // a panel means raising the last argument of its RoundTrip call.
    EXPECT_EQ((int)edits.size(), numericFields);
    for (CGeneralEdit* e : edits) EXPECT_TRUE(e->text().isEmpty()) << e->objectName().toStdString();
    for (QComboBox* c : panel->template findChildren<QComboBox*>()) EXPECT_EQ(c->currentIndex(), -1);
    for (QCheckBox* c : panel->template findChildren<QCheckBox*>()) EXPECT_FALSE(c->isChecked());
    // Radio buttons are exclusive by default, and Qt does not let the checked one of such a group
    // be unchecked by setChecked(false). A panel opened with a choice thus has to clear its group
    // deliberately.
    for (QRadioButton* r : panel->template findChildren<QRadioButton*>()) EXPECT_FALSE(r->isChecked());
    Rec got = second;
    Flags changes;
    panel->GetPara(got, changes);
    EXPECT_FALSE(changes.IsAnySet());
}

}  // namespace

// Each block feeds one panel two records that differ, with fields not named left at their
// defaults. Lengths are in hundredths of a millimetre, so 45 appears as 0.45. Many values sit
// exactly on a limit from the range test below, where an error in rounding or clamping would show
// first.
TEST(Panels, RecordsPassThroughEveryPanel)
{
    {
        CStitchSatin a, b;
        a.m_nSpacing = 45;
        a.m_nRepeatCount = 7;
        // A negative value must survive although none of the four numeric edits of this panel
        // admits one; their lower limits are 0 or 0.01.
        a.m_nCompValueA = -300;
        b.m_bAutoSplit = 1;
        // 1210 is 12.10 mm, the upper limit of the split length edit, so it must come back without
        // being clamped.
        b.m_nSplitLength = 1210;
        b.m_nInterval = 100;
        b.m_nCompType = 2;
        RoundTrip<CStitchSatinDlg, CStitchSatin, CStitchSatinData>(a, b, 4);
    }
    {
        CStitchSawtooth a, b;
        // 1 is 0.01 mm and 10000 in the second record is 100.00 mm, the two ends of the spacing
        // range.
        a.m_nSpacing = 1;
        a.m_nRepeatCount = 20;  // not in the list: kept
        a.m_bWave = 1;
        // 12 is the top of the range of its edit, and the 0 on the next line is a valid count, not
        // a blank.
        a.m_nBackForth = 12;
        a.m_nIntervalStitches = 0;
        b.m_nSpacing = 10000;
        b.m_nRepeatCount = 15;
        RoundTrip<CStitchSawtoothDlg, CStitchSawtooth, CStitchSawtoothData>(a, b, 3);
    }
    {
        CStitchEChar a, b;
        // The run count goes from its upper limit 100 to its lower limit 1.
        a.m_nRunCount = 100;
        a.m_nSpacing = 33;
        b.m_nRunCount = 1;
        RoundTrip<CStitchECharDlg, CStitchEChar, CStitchECharData>(a, b, 2);
    }
    {
        CStitchLine a, b;
        a.m_nStitchLength = 1210;
        b.m_nSpacing = 1;
        RoundTrip<CStitchLineDlg, CStitchLine, CStitchLineData>(a, b, 2);
    }
    {
        CStitchGrid a, b;
        a.m_nDropType = 2;
        // The angle is a whole number of degrees and is not scaled by 100. 179 and 1 are the ends
        // of its range.
        a.m_nSecondAngle = 179;
        b.m_nDropType = 1;
        b.m_nSecondAngle = 1;
        RoundTrip<CStitchGridDlg, CStitchGrid, CStitchGridData>(a, b, 3);
    }
    {
        CStitchContour a, b;
        a.m_nTipType = 1;
        // 2000 is 20.00 mm, more than the 12.10 mm that the other length edits of this panel
        // accept, so mixing up their limits would cut it down.
        a.m_nSpacing = 2000;
        a.m_nOffsetFactor = 100;
        a.m_nRandomFactor = 1;
        b.m_bChordSpacing = 0;
        b.m_nStitchLength = 1210;
        b.m_nChisel = 1;
        RoundTrip<CStitchContourDlg, CStitchContour, CStitchContourData>(a, b, 7);
    }
    {
        CStitchStippling a, b;
        // 3000 is 30.00 mm, the upper limit for ring spacing; one step of a hundredth more would
        // be clamped.
        a.m_nRingSpacing = 3000;
        a.m_nCurveType = 3;
        a.m_bFillOutline = 1;
        a.m_nRingToOutline = 0;
        // Zero is allowed for the chord height and has to come back as a value, distinct from an
        // empty edit.
        b.m_nChordHeight = 0;
        b.m_nMinLength = 500;
        RoundTrip<CStitchStippleDlg, CStitchStippling, CStitchStipplingData>(a, b, 5);
    }
    {
        CStitchTowel2 a, b;
        // 1200 is the upper limit of 12.00 mm for this spacing; the other three edits of the panel
        // go up to 12.10.
        a.m_nSpacing = 1200;
        b.m_nStitchLength = 1210;
        b.m_nEdgeSpacing = 10;
        RoundTrip<CStitchTowel2Dlg, CStitchTowel2, CStitchTowel2Data>(a, b, 4);
    }
    {
        CStitchFillSequin a, b;
        a.m_bRandomFill = 1;  // no control: passes through
        a.m_nSequinStyle = 3;
        // The panel has just two numeric edits, for spacing and outer distance. Style and type
        // must come through without one.
        a.m_nSequinType = 44;
        a.m_nSequinSpacing = 10000;
        a.m_nOuterDistance = 10;
        b.m_bRandomFill = 0;
        b.m_nSequinStyle = 29;
        b.m_nSequinSpacing = 10;
        b.m_nOuterDistance = 1210;
        RoundTrip<CStitchFillSequinDlg, CStitchFillSequin, CStitchFillSequinData>(a, b, 2);
    }
    {
        CStitchRun a, b;
        a.m_bVariableLength = 1;
        a.m_nRepeatCount = 100;
        a.m_nOffsetRatio = 0;
        a.m_bOffset = 1;
        a.m_nOffsetType = 2;
        // No edit of the run panel has a negative range, so this value has to pass without being
        // clamped to 0.
        a.m_nMaxRatio = -50;
        a.m_bSwing = 1;
        // RoundTrip does not set the panel's stitch limits, so 1210 has to fit within those the
        // panel is constructed with.
        b.m_nStitchLength = 1210;
        b.m_nRotateDistance = 10000;
        b.m_nRandomFactor = 30;
        RoundTrip<CStitchRunDlg, CStitchRun, CStitchRunData>(a, b, 6);
    }
    {
        CStitchThreeRun a, b;
        a.m_bVariableLength = 1;
        a.m_nRepeatCount = 4;  // not in the list: kept
        a.m_nRepeatType = 1;
        a.m_nIntervalRepeat = 100;
        a.m_nSwingSpacing = 123;
        a.m_nChordHeight = 50;
        b.m_nRepeatCount = 15;
        // 500 is 5.00 mm, the upper limit of the chord height edit.
        b.m_nChordHeight = 500;
        b.m_bVariableLength = 0;
        RoundTrip<CStitchThreeRunDlg, CStitchThreeRun, CStitchThreeRunData>(a, b, 4);
    }
    {
        CStitchRepeatRun a, b;
        a.m_nRoundTrips = 5;
        a.m_nOverlap = 0;
        b.m_nRoundTrips = 4;  // not in the list: kept
        // 450 and the thickness of 15 are the upper limit 4.50 mm and the lower limit 0.15 mm of
        // their edits.
        b.m_nStitchLength = 450;
        b.m_nThickness = 15;
        RoundTrip<CStitchRepeatRunDlg, CStitchRepeatRun, CStitchRepeatRunData>(a, b, 5);
    }
    {
        CStitchRopeRun a, b;
        a.m_nRopeType = 0;
        // 15 and 165 are the ends of the angle range, which is narrower here than the 1 to 179 of
        // the grid panel.
        a.m_nAngle = 15;
        b.m_nAngle = 165;
        b.m_nThickness = 0;
        RoundTrip<CStitchRopeRunDlg, CStitchRopeRun, CStitchRopeRunData>(a, b, 4);
    }
}

namespace {

struct RangeRow {
    int id;
    double min, max, step;
    int decimals;
    const char* unit;  // label right of the edit, "" for none
};

// Finds each edit by its number and compares its limits, step and decimals, then reads the unit
// from the neighbouring grid cell. Rows can be in any order, and an edit without a row is not
// checked.
void ExpectRanges(QWidget* panel, std::initializer_list<RangeRow> rows)
{
    auto* grid = qobject_cast<QGridLayout*>(panel->layout());
    // A failed ASSERT leaves this helper but not the calling test, so the remaining panels are
    // still checked.
    ASSERT_NE(grid, nullptr);
    for (const RangeRow& r : rows) {
        SCOPED_TRACE(r.id);
        // The panels name their controls by decimal control number, which is what every lookup in
        // these tests depends on.
        auto* e = panel->findChild<CGeneralEdit*>(QString::number(r.id));
        ASSERT_NE(e, nullptr);
        EXPECT_DOUBLE_EQ(e->m_dMin, r.min);
        EXPECT_DOUBLE_EQ(e->m_dMax, r.max);
        // Limits that are stored but not switched on would restrict nothing, so both switches are
        // checked along with the numbers.
        EXPECT_TRUE(e->m_bCheckMin && e->m_bCheckMax);
        EXPECT_DOUBLE_EQ(e->m_dStep, r.step);
        EXPECT_EQ(e->m_nPrecision, r.decimals);
        int row, col, rs, cs;
        // indexOf does not search nested layouts, so the edit must be a direct item of the panel's
        // own grid. The label is expected in the next column, which assumes that the edit spans a
        // single column.
        grid->getItemPosition(grid->indexOf(e), &row, &col, &rs, &cs);
        QLayoutItem* item = grid->itemAtPosition(row, col + 1);
        auto* label = item ? qobject_cast<QLabel*>(item->widget()) : nullptr;
        // An empty cell, or one holding something other than a label, counts as "". A row without
        // a unit thus also proves that no stray text stands beside the edit.
        EXPECT_EQ(label ? label->text().toStdString() : std::string(), std::string(r.unit));
    }
}

template <class Dlg>
Dlg* Open(QWidget* host)
{
    // No SetPara is called: the ranges must be in place whatever the record holds. The panel
    // belongs to host and is deleted with it.
    auto* d = new Dlg(host);
    d->OnInitDialog();
    return d;
}

}  // namespace

// Record values and display limits differ by a factor of 100 for lengths but not for counts,
// percentages and angles. That is why the decimals are checked too: 2 for the lengths and 0 for
// the whole numbers.
TEST(Panels, NumericRangesFollowTheTemplates)
{
    EnsureApp();
    // A plain widget is enough as parent because nothing is edited here. All panels pile up under
    // it, and each lookup starts from its own panel.
    QWidget host;
    ExpectRanges(Open<CStitchSatinDlg>(&host), {{3215, 0.01, 100.0, 0.01, 2, "mm"},
                                                {3216, 0.01, 12.1, 0.01, 2, "mm"},
                                                {3217, 0.01, 12.1, 0.01, 2, "mm"},
                                                {3218, 0.0, 100.0, 1.0, 0, ""}});
    ExpectRanges(Open<CStitchSawtoothDlg>(&host), {{3235, 0.01, 100.0, 0.01, 2, "mm"},
                                                   {3236, 1.0, 12.0, 1.0, 0, ""},
                                                   {3237, 0.0, 12.0, 1.0, 0, ""}});
    ExpectRanges(Open<CStitchECharDlg>(&host), {{3272, 0.01, 100.0, 0.01, 2, "mm"}, {3273, 1.0, 100.0, 1.0, 0, ""}});
    ExpectRanges(Open<CStitchLineDlg>(&host), {{3303, 0.01, 100.0, 0.01, 2, "mm"}, {3304, 0.01, 12.1, 0.01, 2, "mm"}});
    ExpectRanges(Open<CStitchGridDlg>(&host), {{3314, 0.01, 100.0, 0.01, 2, "mm"},
                                               {3315, 0.01, 12.1, 0.01, 2, "mm"},
                                               {3316, 1.0, 179.0, 1.0, 0, "°"}});
    ExpectRanges(Open<CStitchContourDlg>(&host), {{3288, 0.01, 12.1, 0.01, 2, "mm"},
                                                  {3289, 0.01, 20.0, 0.01, 2, "mm"},
                                                  {3291, 0.01, 1.0, 0.01, 2, ""},
                                                  {3292, 1.0, 100.0, 1.0, 0, "%"},
                                                  {3293, 0.01, 12.1, 0.01, 2, "mm"},
                                                  {3294, 0.01, 12.1, 0.01, 2, "mm"},
                                                  {3295, 0.01, 12.1, 0.01, 2, "mm"}});
    // The stipple edits step by 0.05 while still showing two decimals, so step and precision
    // cannot be derived from each other.
    ExpectRanges(Open<CStitchStippleDlg>(&host), {{5131, 0.10, 12.1, 0.05, 2, "mm"},
                                                  {5132, 0.10, 5.0, 0.05, 2, "mm"},
                                                  {5133, 0.0, 5.0, 0.05, 2, "mm"},
                                                  {5134, 0.10, 30.0, 0.05, 2, "mm"},
                                                  {5135, 0.0, 20.0, 0.05, 2, "mm"}});
    ExpectRanges(Open<CStitchTowel2Dlg>(&host), {{5241, 0.10, 12.0, 0.01, 2, "mm"},
                                                 {5242, 0.10, 12.1, 0.01, 2, "mm"},
                                                 {5243, 0.10, 12.1, 0.01, 2, "mm"},
                                                 {5244, 0.10, 12.1, 0.01, 2, "mm"}});
    ExpectRanges(Open<CStitchFillSequinDlg>(&host), {{5683, 0.10, 100.0, 0.01, 2, "mm"},
                                                     {5684, 0.10, 12.1, 0.01, 2, "mm"}});
    // The run limits as the outline page passes them.
    auto* run = new CStitchRunDlg(&host);
    // The limits are set between construction and OnInitDialog, which is why Open is not used.
    // 5000 hundredths comes out as the upper limit 50.0 of edits 3372 and 3373; the 700 set for
    // jumps appears in none of the rows.
    run->m_nMaxStitch = 5000;
    run->m_nMinStitch = 50;
    run->m_nMaxJump = 700;
    run->OnInitDialog();
    ExpectRanges(run, {{3372, 0.10, 50.0, 0.01, 2, "mm"},
                       {3373, 0.50, 50.0, 0.01, 2, "mm"},
                       {3374, 0.01, 5.0, 0.01, 2, "mm"},
                       {3375, 1.0, 100.0, 1.0, 0, ""},
                       {3376, 0.0, 100.0, 0.01, 2, "mm"},
                       {3377, 0.0, 100.0, 1.0, 0, "%"}});
    auto* three = new CStitchThreeRunDlg(&host);
    // The maximum is again given in hundredths before initialisation and bounds both length edits
    // at 50.0, while the chord height keeps its own limit of 5.0.
    three->m_nMaxStitch = 5000;
    three->OnInitDialog();
    ExpectRanges(three, {{3395, 0.10, 50.0, 0.01, 2, "mm"},
                         {3396, 0.50, 50.0, 0.01, 2, "mm"},
                         {3397, 0.10, 5.0, 0.01, 2, "mm"},
                         {3402, 0.0, 100.0, 1.0, 0, ""}});
    ExpectRanges(Open<CStitchRepeatRunDlg>(&host), {{3437, 1.50, 4.50, 0.01, 2, "mm"},
                                                    {3438, 0.10, 4.50, 0.01, 2, "mm"},
                                                    {3439, 0.05, 4.50, 0.01, 2, "mm"},
                                                    {3440, 0.15, 1.00, 0.01, 2, "mm"},
                                                    {3441, 0.0, 100.0, 1.0, 0, "%"}});
    // The unit expected for 3459 is a different character from the degree sign of the grid panel's
    // 3316. The comparison is exact, so the two are not interchangeable.
    ExpectRanges(Open<CStitchRopeRunDlg>(&host), {{3457, 1.00, 5.00, 0.01, 2, "mm"},
                                                  {3458, 0.50, 4.50, 0.01, 2, "mm"},
                                                  {3459, 15.0, 165.0, 1.0, 0, "。"},
                                                  {3460, 0.0, 5.00, 0.01, 2, "mm"}});
}

// An out-of-range record is not rejected. The edit shows the nearest allowed value and GetPara
// returns that value, so merely reading a panel back can alter such a field.
TEST(Panels, OutOfRangeRecordsShowAtTheNearerLimit)
{
    EnsureApp();
    QWidget host;
    auto* grid = new CStitchGridDlg(&host);
    CStitchGrid g;
    g.m_nSecondAngle = 0;
    grid->SetPara(g, CStitchGridData());
    grid->OnInitDialog();
    EXPECT_EQ(grid->findChild<CGeneralEdit*>(QStringLiteral("3316"))->text(), QStringLiteral("1"));
    CStitchGridData changes;
    grid->GetPara(g, changes);
    EXPECT_EQ(g.m_nSecondAngle, 1);
    // The same clamping has to work on the UpdatePara path: 180 is above the limit and comes back
    // as 179.
    g.m_nSecondAngle = 180;
    grid->UpdatePara(g, CStitchGridData());
    grid->GetPara(g, changes);
    EXPECT_EQ(g.m_nSecondAngle, 179);

    auto* stipple = new CStitchStippleDlg(&host);
    CStitchStippling st;
    // 3100 would be 31.00 mm; it is shown as 30.00 and read back as 3000.
    st.m_nRingSpacing = 3100;
    stipple->SetPara(st, CStitchStipplingData());
    stipple->OnInitDialog();
    EXPECT_EQ(stipple->findChild<CGeneralEdit*>(QStringLiteral("5134"))->text(), QStringLiteral("30.00"));
    CStitchStipplingData sf;
    stipple->GetPara(st, sf);
    EXPECT_EQ(st.m_nRingSpacing, 3000);
}

// Two independent rules decide which edits are enabled. The chord switch governs 3293 and 3294,
// and the tip type governs 3295, which is enabled for type 0 and disabled for type 1.
TEST(Panels, ContourChordAndTipRules)
{
    EnsureApp();
    CountingHost host;
    auto* panel = new CStitchContourDlg(&host);
    CStitchContour rec;
    rec.m_bChordSpacing = 0;
    rec.m_nTipType = 1;
    panel->SetPara(rec, CStitchContourData());
    panel->OnInitDialog();
    auto* chisel = panel->findChild<CGeneralEdit*>(QStringLiteral("3295"));
    auto* minStep = panel->findChild<CGeneralEdit*>(QStringLiteral("3293"));
    auto* chord = panel->findChild<CGeneralEdit*>(QStringLiteral("3294"));
    EXPECT_FALSE(chisel->isEnabled());
    EXPECT_FALSE(minStep->isEnabled());
    EXPECT_FALSE(chord->isEnabled());

    // click() behaves like a user's click: it toggles the box and emits clicked. The slots of the
    // panel run before it returns, so no event loop is needed.
    panel->findChild<QCheckBox*>(QStringLiteral("3297"))->click();
    EXPECT_TRUE(minStep->isEnabled());
    EXPECT_TRUE(chord->isEnabled());
    CStitchContour got;
    CStitchContourData changes;
    panel->GetPara(got, changes);
    EXPECT_EQ(got.m_bChordSpacing, 1);
    EXPECT_EQ(changes.m_bChordSpacingOn, 1);
    EXPECT_EQ(changes.m_bTipType, 0);  // only the switch is marked

    auto* tip = panel->findChild<QComboBox*>(QStringLiteral("3296"));
    EXPECT_EQ(tip->currentIndex(), 1);
    EXPECT_EQ(tip->itemText(0).toStdString(), g_LoadResString(50836).ToUtf8());
    tip->setCurrentIndex(0);
    // setCurrentIndex does not emit activated, which Qt reserves for a choice made by the user.
    // The test emits it by hand so that the panel treats this as an edit.
    emit tip->activated(0);
    EXPECT_TRUE(chisel->isEnabled());
    panel->GetPara(got, changes);
    EXPECT_EQ(got.m_nTipType, 0);
    EXPECT_EQ(changes.m_bTipType, 1);
    // One notification for the switch and one for the list. Enabling the dependent edits must not
    // add another.
    EXPECT_EQ(host.changed, 2);
}

// Covers a panel whose window is closed with an edit still pending. OnDestroy has to move the text
// into the stored record, because GetStoredPara is called after it.
TEST(Panels, ClosedTowelPanelKeepsTheTypedEdgeSpacing)
{
    EnsureApp();
    CStitchTowel2Dlg panel;
    panel.SetPara(CStitchTowel2(), CStitchTowel2Data());
    panel.OnInitDialog();
    auto* edge = panel.findChild<CGeneralEdit*>(QStringLiteral("5244"));
    // Selecting the old text makes the typed characters replace it instead of being inserted into
    // it.
    edge->selectAll();
    QTest::keyClicks(edge, QStringLiteral("2.5"));
    panel.OnDestroy();
    CStitchTowel2 got;
    CStitchTowel2Data changes;
    panel.GetStoredPara(got, changes);
    // 2.5 mm becomes 250 hundredths, although the text lacks the second decimal that the edit
    // would show itself.
    EXPECT_EQ(got.m_nEdgeSpacing, 250);
    EXPECT_EQ(changes.m_bEdgeSpacing, 1);
    EXPECT_EQ(changes.m_bSpacing, 0);
}

TEST(Panels, TypedCountAboveTheLimitIsStoredAtTheLimitOnEnter)
{
    EnsureApp();
    CountingHost host;
    auto* panel = new CStitchECharDlg(&host);
    panel->SetPara(CStitchEChar(), CStitchECharData());
    panel->OnInitDialog();
    auto* count = panel->findChild<CGeneralEdit*>(QStringLiteral("3273"));
    // setText puts in a number above the limit of 100 and leaves it there uncorrected until Enter
    // is handled.
    count->setText(QStringLiteral("150"));
    // Qt::Key_Enter is the key of the numeric keypad; the main key is Key_Return. Both must lead
    // to an apply.
    QTest::keyClick(count, Qt::Key_Enter, Qt::KeypadModifier);
    // The apply request is queued, so it reaches the host when events are processed.
    QCoreApplication::processEvents();
    EXPECT_EQ(host.applied, 1);
    CStitchEChar got;
    CStitchECharData changes;
    panel->GetPara(got, changes);
    EXPECT_EQ(got.m_nRunCount, 100);
    EXPECT_EQ(changes.m_bRunCount, 1);
}

TEST(Panels, WaveEnablesItsEditsAndReportsAtOnce)
{
    EnsureApp();
    CountingHost host;
    auto* panel = new CStitchSawtoothDlg(&host);
    CStitchSawtooth rec;
    CStitchSawtoothData mixed;
    // The record says 1 but its load flag is 0, so the box has to show unchecked and the value
    // must not drive the edits.
    mixed.m_bWave = 0;
    rec.m_bWave = 1;
    panel->SetPara(rec, mixed);
    panel->OnInitDialog();
    auto* wave = panel->findChild<QCheckBox*>(QStringLiteral("3238"));
    auto* backForth = panel->findChild<CGeneralEdit*>(QStringLiteral("3236"));
    EXPECT_FALSE(wave->isChecked());
    EXPECT_TRUE(backForth->isEnabled());  // a mixed switch leaves the edits alone
    wave->click();
    EXPECT_EQ(host.changed, 1);
    EXPECT_TRUE(backForth->isEnabled());
    // The first click turned the box on and this one turns it off, which is the state that
    // disables both edits.
    wave->click();
    EXPECT_FALSE(backForth->isEnabled());
    EXPECT_FALSE(panel->findChild<CGeneralEdit*>(QStringLiteral("3237"))->isEnabled());
    CStitchSawtooth got;
    CStitchSawtoothData changes;
    panel->GetPara(got, changes);
    EXPECT_EQ(got.m_bWave, 0);
    // The field is flagged because the user decided it, even though the box looks just as it did
    // when the panel opened.
    EXPECT_EQ(changes.m_bWave, 1);
}

TEST(Panels, VariableLengthEnablesMinimumAndChord)
{
    EnsureApp();
    // The two run panels share this rule but differ in record type and control numbers. SetPara
    // needs the concrete type, and the rest goes through the common base pointer.
    for (int three : {0, 1}) {
        SCOPED_TRACE(three);
        CountingHost host;
        CParaPanel* panel;
        QString check, minimum, chord;
        if (three) {
            auto* p = new CStitchThreeRunDlg(&host);
            p->SetPara(CStitchThreeRun(), CStitchThreeRunData());
            panel = p;
            check = QStringLiteral("3398"), minimum = QStringLiteral("3396"), chord = QStringLiteral("3397");
        } else {
            auto* p = new CStitchRunDlg(&host);
            p->SetPara(CStitchRun(), CStitchRunData());
            panel = p;
            check = QStringLiteral("3379"), minimum = QStringLiteral("3373"), chord = QStringLiteral("3374");
        }
        panel->OnInitDialog();
        auto* box = panel->findChild<QCheckBox*>(check);
        // The default record leaves variable length off, so the minimum starts disabled and a
        // single click enables it.
        EXPECT_FALSE(panel->findChild<CGeneralEdit*>(minimum)->isEnabled());
        box->click();
        EXPECT_TRUE(panel->findChild<CGeneralEdit*>(minimum)->isEnabled());
        EXPECT_TRUE(panel->findChild<CGeneralEdit*>(chord)->isEnabled());
        EXPECT_EQ(host.changed, 1);
    }
}

TEST(Panels, RopeTypeButtonsSetTheTypeAndTheThickness)
{
    EnsureApp();
    CountingHost host;
    auto* panel = new CStitchRopeRunDlg(&host);
    CStitchRopeRun rec;
    rec.m_nRopeType = 0;
    panel->SetPara(rec, CStitchRopeRunData());
    panel->OnInitDialog();
    auto* thickness = panel->findChild<CGeneralEdit*>(QStringLiteral("3460"));
    // Type 0 has no use for the thickness edit, so it is disabled; type 1 enables it.
    EXPECT_FALSE(thickness->isEnabled());
    panel->findChild<QRadioButton*>(QStringLiteral("3463"))->click();
    EXPECT_TRUE(thickness->isEnabled());
    EXPECT_EQ(host.changed, 1);
    CStitchRopeRun got;
    CStitchRopeRunData changes;
    panel->GetPara(got, changes);
    EXPECT_EQ(got.m_nRopeType, 1);
    EXPECT_EQ(changes.m_bRopeType, 1);
    // A mixed selection: neither button, and the type stays unflagged.
    CStitchRopeRunData mixed;
    mixed.m_bRopeType = 0;
    // UpdatePara also has to discard the pending edit. changes still holds 1 from the earlier
    // read, so the 0 expected below shows that GetPara writes cleared flags as well.
    panel->UpdatePara(rec, mixed);
    EXPECT_FALSE(panel->findChild<QRadioButton*>(QStringLiteral("3462"))->isChecked());
    EXPECT_FALSE(panel->findChild<QRadioButton*>(QStringLiteral("3463"))->isChecked());
    panel->GetPara(got, changes);
    EXPECT_EQ(changes.m_bRopeType, 0);
}

TEST(Panels, ChoosingFromAListStoresItsValue)
{
    EnsureApp();
    CountingHost host;
    auto* three = new CStitchThreeRunDlg(&host);
    CStitchThreeRun t;
    t.m_nRepeatCount = 4;
    three->SetPara(t, CStitchThreeRunData());
    three->OnInitDialog();
    auto* combo = three->findChild<QComboBox*>(QStringLiteral("3399"));
    // 4 is not among the choices, so nothing is selected, yet the value is held until the user
    // picks one.
    EXPECT_EQ(combo->currentIndex(), -1);
    combo->setCurrentIndex(2);
    emit combo->activated(2);
    CStitchThreeRunData tf;
    three->GetPara(t, tf);
    // The index is not the value: entry 2 of this list stands for 7, and entry 1 of the round
    // trips list below stands for 5.
    EXPECT_EQ(t.m_nRepeatCount, 7);
    EXPECT_EQ(tf.m_bRepeatCount, 1);

    auto* ret = new CStitchRepeatRunDlg(&host);
    CStitchRepeatRun r;
    ret->SetPara(r, CStitchRepeatRunData());
    ret->OnInitDialog();
    auto* trips = ret->findChild<QComboBox*>(QStringLiteral("3442"));
    trips->setCurrentIndex(1);
    emit trips->activated(1);
    CStitchRepeatRunData rf;
    ret->GetPara(r, rf);
    EXPECT_EQ(r.m_nRoundTrips, 5);
    EXPECT_EQ(rf.m_bRoundTrips, 1);
    // Both panels report to the same host, one notification for each choice.
    EXPECT_EQ(host.changed, 2);
}

TEST(Panels, GridDropTypeFollowsItsButtons)
{
    EnsureApp();
    CountingHost host;
    auto* panel = new CStitchGridDlg(&host);
    CStitchGrid g;
    g.m_nDropType = 1;
    panel->SetPara(g, CStitchGridData());
    panel->OnInitDialog();
    EXPECT_TRUE(panel->findChild<QRadioButton*>(QStringLiteral("3318"))->isChecked());
    panel->findChild<QRadioButton*>(QStringLiteral("3319"))->click();
    CStitchGridData changes;
    panel->GetPara(g, changes);
    EXPECT_EQ(g.m_nDropType, 2);
    EXPECT_EQ(changes.m_bDropType, 1);
    // Choosing one button also unchecks the other, and the pair must be reported as a single
    // change.
    EXPECT_EQ(host.changed, 1);
}

// Renders each panel to image files for viewing, once with known values and once with mixed ones.
// It runs when the environment variable names an output folder and is skipped otherwise.
TEST(Panels, Pictures)
{
    const QByteArray out = qgetenv("NRV_TEST_OUTPUT");
    if (out.isEmpty()) GTEST_SKIP();
    EnsureApp();
    const QString dir = QString::fromLocal8Bit(out) + QStringLiteral("/panels");
    QDir().mkpath(dir);
    // Takes ownership of the panel and deletes it once the picture is saved. Events are processed
    // after show() so that the layout is settled before the grab.
    auto save = [&](CParaPanel* panel, const QString& name) {
        panel->resize(280, 420);
        panel->show();
        QCoreApplication::processEvents();
        EXPECT_TRUE(panel->grab().save(dir + QStringLiteral("/") + name + QStringLiteral(".png")));
        delete panel;
    };
    // Takes the twin by value and returns a copy with every second flag cleared, starting with the
    // first. Five flags would lose numbers 0, 2 and 4.
    auto mixedHalf = [](auto flags) {
        int* f = reinterpret_cast<int*>(reinterpret_cast<char*>(&flags) + sizeof(void*));
        const int n = (int)((sizeof(flags) - sizeof(void*)) / sizeof(int));
        for (int i = 0; i < n; i += 2) f[i] = 0;
        return flags;
    };
// This is a macro because QStringLiteral needs a literal: name "_mixed" is joined at compile time,
// which a function argument could not do.
#define PICTURES(Dlg, Rec, Flags, name)                              \
    for (int mixed : {0, 1}) {                                       \
        auto* p = new Dlg();                                         \
        p->SetPara(Rec(), Flags());                                  \
        p->OnInitDialog();                                           \
        if (mixed) p->UpdatePara(Rec(), mixedHalf(Flags()));         \
        save(p, mixed ? QStringLiteral(name "_mixed") : QStringLiteral(name)); \
    }
    // Each line writes two files, here sawtooth.png and sawtooth_mixed.png.
    PICTURES(CStitchSawtoothDlg, CStitchSawtooth, CStitchSawtoothData, "sawtooth")
    PICTURES(CStitchECharDlg, CStitchEChar, CStitchECharData, "echar")
    PICTURES(CStitchLineDlg, CStitchLine, CStitchLineData, "line")
    PICTURES(CStitchGridDlg, CStitchGrid, CStitchGridData, "grid")
    PICTURES(CStitchContourDlg, CStitchContour, CStitchContourData, "contour")
    PICTURES(CStitchStippleDlg, CStitchStippling, CStitchStipplingData, "stipple")
    PICTURES(CStitchTowel2Dlg, CStitchTowel2, CStitchTowel2Data, "towel")
    PICTURES(CStitchFillSequinDlg, CStitchFillSequin, CStitchFillSequinData, "fill_sequin")
    PICTURES(CStitchRunDlg, CStitchRun, CStitchRunData, "run")
    PICTURES(CStitchThreeRunDlg, CStitchThreeRun, CStitchThreeRunData, "triple_run")
    PICTURES(CStitchRepeatRunDlg, CStitchRepeatRun, CStitchRepeatRunData, "return_stitch")
    PICTURES(CStitchRopeRunDlg, CStitchRopeRun, CStitchRopeRunData, "rope")
#undef PICTURES
}
