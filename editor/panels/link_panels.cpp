/*
 * Builds and runs one settings panel, used with two sets of control ids, for the connection, trim,
 * lock and stop of stitched objects. A record goes into the members through SetPara, ShowValues
 * puts the members on the controls, and GetPara reads the controls back before it fills a record.
 * Load flags say which values may be shown as common to the edited objects, and change flags say
 * which ones the user touched. Controls are found by object name, the decimal text of their id, so
 * names must be set before ShowValues or the enabling methods run.
 */
#include "panels/link_panels.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "afxmsgbox.h"
#include "controls/general_edit.h"
#include "globals/dialog_seam.h"

// The values fill LINK_PANEL_IDS by position, so a field moved in the struct shifts the ids here
// without a compile error. For example, 3168 is jumpEdit, 3169 is runEdit, and 3161 and 3162 are
// lockAfterTrim and lockIfPrevLonger.
const LINK_PANEL_IDS CStitchInLinkDlg::kIds = {
    {3150, 3151}, 3168, 3169, {3155, 3156, 3157}, 3171, {3152, 3153, 3154}, 3161, 3162, 3170, 3178,
    {3158, 3159, 3160}, {3166, 3167}, 3163, 3164, 3165, 3172, 3179, {3173, 3174, 3175, 3176, 3177}};
// Same order as the table above. Ids within one table must differ, since a lookup by name returns
// a single widget.
const LINK_PANEL_IDS CStitchOutLinkDlg::kIds = {
    {3180, 3181}, 3198, 3299, {3185, 3186, 3187}, 3202, {3182, 3183, 3184}, 3191, 3192, 3201, 3209,
    {3188, 3189, 3190}, {3196, 3197}, 3193, 3194, 3195, 3203, 3210, {3204, 3205, 3206, 3207, 3208}};

// The base copies the table into m_Ids, so the two classes differ just in the ids they hand over.
CStitchInLinkDlg::CStitchInLinkDlg(QWidget* parent) : CStitchLinkPanel(kIds, parent) {}
CStitchOutLinkDlg::CStitchOutLinkDlg(QWidget* parent) : CStitchLinkPanel(kIds, parent) {}

namespace {

// Checks the button of the value, or none (an exclusive group cannot clear itself).
void ShowRadio(QButtonGroup* group, int value, bool known)
{
    group->setExclusive(false);
    // The group id of a button is the stored value it stands for. A value without a button leaves
    // the whole group clear, as does known = false. setChecked does not raise idClicked, so
    // showing a value does not run the click handlers.
    for (QAbstractButton* b : group->buttons()) b->setChecked(known && group->id(b) == value);
    group->setExclusive(true);
}

// The mode radios show "关闭" for a mode outside 1 and 2.
int ModeButton(int mode) { return mode == 1 || mode == 2 ? mode : 0; }

}  // namespace

CStitchLinkPanel::CStitchLinkPanel(const LINK_PANEL_IDS& ids, QWidget* parent) : CParaPanel(parent), m_Ids(ids)
{
    m_ChangeFlags.SetAll(0);
}

// Limits are in 0.01 mm: 1210 becomes a maximum of 12.1 mm in the running stitch edit. On a built
// panel they reach the edits with the next ShowValues, so call this before UpdatePara.
void CStitchLinkPanel::SetStitchLimits(int maxStitch, int minStitch, int maxJump)
{
    m_nMaxStitch = maxStitch;
    m_nMinStitch = minStitch;
    m_nMaxJump = maxJump;
}

// Fills the members and load flags without touching a control or a change flag. Before the panel
// is built that is enough, because InitControls ends its layout with ShowValues; afterwards
// UpdatePara is the way in.
void CStitchLinkPanel::SetPara(CStitchLink p, CStitchLinkData flags)
{
    m_nLinkType = p.m_nLinkType;
    m_dRunLength = p.m_dRunLength;
    m_dJumpLength = p.m_dJumpLength;
    m_nTrimMode = p.m_nTrimMode;
    m_dTrimLength = p.m_dTrimLength;
    m_nLockMode = p.m_nLockMode;
    m_bLockAfterTrim = p.m_bLockAfterTrim;
    m_bLockIfPrevLonger = p.m_bLockIfPrevLonger;
    m_dLockPrevLength = p.m_dLockPrevLength;
    m_nLockCount = p.m_nLockCount;
    // The record holds whole hundredths of a millimetre and the panel works in mm. The divisor is
    // a double to keep the fraction: 250 gives 2.5, where integer division would give 2.
    m_dLockLength = p.m_nLockLength / 100.0;
    m_nStopMode = p.m_nStopMode;
    m_nStopMethod = p.m_nStopMethod;
    m_bStopBeforeTrim = p.m_bStopBeforeTrim;
    m_bStopLastObject = p.m_bStopLastObject;
    m_bStopIfNextLonger = p.m_bStopIfNextLonger;
    m_dStopNextLength = p.m_dStopNextLength;
    m_nStopCount = p.m_nStopCount;
    m_dStopLength = p.m_nStopLength / 100.0;
    m_LoadFlags = flags;
}

// The search is recursive, which it must be: adding a button to a group's layout makes the group
// box its parent, not the panel. The result is null for an unknown id, and ShowValues and
// UpdateData use it unchecked.
QAbstractButton* CStitchLinkPanel::Button(int id) const { return findChild<QAbstractButton*>(QString::number(id)); }

void CStitchLinkPanel::Enable(int id, bool on)
{
    // An id that names no widget is skipped silently, so a wrong id shows up as a control that
    // never changes its state.
    if (QWidget* w = findChild<QWidget*>(QString::number(id))) w->setEnabled(on);
}

// Lays out the groups, shows the held values, then connects the signals. The local helpers name
// the widgets by id, and the rest of the class depends on those names.
void CStitchLinkPanel::InitControls()
{
    const LINK_PANEL_IDS& ids = m_Ids;
    // Returns the inner grid for the caller to fill. The box owns that grid, and itself spans the
    // three columns of the panel's grid.
    auto group = [this](int id, const QString& title, int row) {
        auto* box = new QGroupBox(title, this);
        box->setObjectName(QString::number(id));
        Grid()->addWidget(box, row, 0, 1, 3);
        return new QGridLayout(box);
    };
    // The value given to addButton is what idClicked, checkedId and ShowRadio work with, so it
    // must equal the number kept in the record.
    auto radio = [this](QGridLayout* grid, QButtonGroup* buttons, int value, int id, const QString& text, int row) {
        auto* b = new QRadioButton(text, this);
        b->setObjectName(QString::number(id));
        grid->addWidget(b, row, 0);
        buttons->addButton(b, value);
        return b;
    };
    auto check = [this](QGridLayout* grid, int id, const QString& text, int row) {
        auto* c = new QCheckBox(text, this);
        c->setObjectName(QString::number(id));
        c->installEventFilter(this);
        grid->addWidget(c, row, 0, 1, 3);
        return c;
    };
    // The plain line edit holds the grid cell and the id until g_ReplaceControlWithEdit puts the
    // CGeneralEdit there. Range, step and precision are therefore set after the exchange.
    auto edit = [this](QGridLayout* grid, int id, int row, int col, double min, double max, double step,
                       int precision) {
        auto* placeholder = new QLineEdit(this);
        placeholder->setObjectName(QString::number(id));
        grid->addWidget(placeholder, row, col);
        grid->addWidget(new QLabel(QStringLiteral("mm"), this), row, col + 1);
        auto* e = new CGeneralEdit();
        g_ReplaceControlWithEdit(this, id, e);
        e->SetLimits(min, max);
        e->SetStep(step);
        e->SetPrecision(precision);
        e->installEventFilter(this);
        return e;
    };
    auto button = [this](QGridLayout* grid, int id, int row) {
        auto* b = new QPushButton(g_ResText(55108), this);
        b->setObjectName(QString::number(id));
        // Otherwise Enter pressed in a surrounding dialog could trigger this button.
        b->setAutoDefault(false);
        grid->addWidget(b, row, 1);
        return b;
    };

    QGridLayout* link = group(ids.groups[0], g_ResText(55109), 0);
    m_groupLink = new QButtonGroup(this);
    radio(link, m_groupLink, 0, ids.linkType[0], g_ResText(55110), 0);
    radio(link, m_groupLink, 1, ids.linkType[1], g_ResText(55111), 1);
    // Jump length sits beside radio 0 and run length beside radio 1. The default limit of 700
    // gives a jump maximum of 7.0 mm; ShowValues renews both maxima later.
    m_editJump = edit(link, ids.jumpEdit, 0, 1, 0.1, m_nMaxJump / 100.0, 0.1, 1);
    m_editRun = edit(link, ids.runEdit, 1, 1, 0.1, m_nMaxStitch / 100.0, 0.1, 1);

    QGridLayout* trim = group(ids.groups[1], g_ResText(55112), 1);
    m_groupTrim = new QButtonGroup(this);
    radio(trim, m_groupTrim, 0, ids.trimMode[0], g_ResText(55113), 0);
    radio(trim, m_groupTrim, 1, ids.trimMode[1], g_ResText(55114), 1);
    radio(trim, m_groupTrim, 2, ids.trimMode[2], g_ResText(55115), 2);
    m_editTrim = edit(trim, ids.trimEdit, 3, 0, 0.01, 100.0, 0.01, 2);

    QGridLayout* lock = group(ids.groups[2], g_ResText(55116), 2);
    m_groupLock = new QButtonGroup(this);
    radio(lock, m_groupLock, 0, ids.lockMode[0], g_ResText(55113), 0);
    radio(lock, m_groupLock, 1, ids.lockMode[1], g_ResText(55117), 1);
    radio(lock, m_groupLock, 2, ids.lockMode[2], g_ResText(55118), 2);
    QPushButton* lockValues = button(lock, ids.lockValues, 2);
    QCheckBox* afterTrim = check(lock, ids.lockAfterTrim, g_ResText(55119), 3);
    QCheckBox* prevLonger = check(lock, ids.lockIfPrevLonger, g_ResText(55120), 4);
    m_editLockPrev = edit(lock, ids.lockPrevEdit, 5, 0, 0.01, 100.0, 0.01, 2);

    QGridLayout* stop = group(ids.groups[3], g_ResText(55121), 3);
    m_groupStop = new QButtonGroup(this);
    radio(stop, m_groupStop, 0, ids.stopMode[0], g_ResText(55113), 0);
    radio(stop, m_groupStop, 1, ids.stopMode[1], g_ResText(55122), 1);
    radio(stop, m_groupStop, 2, ids.stopMode[2], g_ResText(55123), 2);
    QPushButton* stopValues = button(stop, ids.stopValues, 2);
    QCheckBox* beforeTrim = check(stop, ids.stopBeforeTrim, g_ResText(55124), 3);
    QCheckBox* lastObject = check(stop, ids.stopLastObject, g_ResText(55125), 4);
    QCheckBox* nextLonger = check(stop, ids.stopIfNextLonger, g_ResText(55126), 5);
    m_editStopNext = edit(stop, ids.stopNextEdit, 6, 0, 0.01, 100.0, 0.01, 2);

    // The stop method has no use: its group stays hidden.
    QGridLayout* method = group(ids.groups[4], g_ResText(55127), 4);
    // These two boxes are neither filled nor read. m_nStopMethod goes from SetPara to GetPara
    // unchanged, so the record keeps the value it came with.
    check(method, ids.stopMethod[0], QString(), 0);
    check(method, ids.stopMethod[1], QString(), 1);
    findChild<QWidget*>(QString::number(ids.groups[4]))->hide();
    FinishGrid();
    // Must stay ahead of the connects: setting text raises textChanged, and the first fill would
    // otherwise run the edit handlers.
    ShowValues();

    // Trim and stop apply to a jump, type 0. The choice settles a mixed type, so EnableTrimStop
    // can work from the held modes.
    connect(m_groupLink, &QButtonGroup::idClicked, this, [this](int type) {
        m_nLinkType = type;
        EnableTrimStop(type == 0);
        ChoiceChanged(m_ChangeFlags.m_bLinkType);
    });
    connect(m_groupTrim, &QButtonGroup::idClicked, this, [this](int mode) {
        m_nTrimMode = mode;
        Enable(m_Ids.trimEdit, mode == 2);
        ChoiceChanged(m_ChangeFlags.m_bTrimMode);
    });
    connect(m_groupLock, &QButtonGroup::idClicked, this, [this](int mode) {
        m_nLockMode = mode;
        EnableLock();
        ChoiceChanged(m_ChangeFlags.m_bLockMode);
    });
    // The connection type needs no test here, because the stop radios are disabled unless it is a
    // common jump.
    connect(m_groupStop, &QButtonGroup::idClicked, this, [this](int mode) {
        m_nStopMode = mode;
        const bool on = mode == 2;
        for (int id : {m_Ids.stopBeforeTrim, m_Ids.stopLastObject, m_Ids.stopIfNextLonger}) Enable(id, on);
        Enable(m_Ids.stopNextEdit, on && m_bStopIfNextLonger);
        ChoiceChanged(m_ChangeFlags.m_bStopMode);
    });
    // The member is stored at once, not left to UpdateData, because EnableLock reads it when the
    // lock mode changes. The box for the next object's length below does the same for the stop
    // group.
    connect(prevLonger, &QCheckBox::clicked, this, [this](bool checked) {
        m_bLockIfPrevLonger = checked ? 1 : 0;
        Enable(m_Ids.lockPrevEdit, checked);
        ChoiceChanged(m_ChangeFlags.m_bLockIfPrevLonger);
    });
    connect(nextLonger, &QCheckBox::clicked, this, [this](bool checked) {
        m_bStopIfNextLonger = checked ? 1 : 0;
        Enable(m_Ids.stopNextEdit, checked);
        ChoiceChanged(m_ChangeFlags.m_bStopIfNextLonger);
    });
    // No other control depends on these three boxes, so the handlers just pass the flag on;
    // UpdateData fetches the values later.
    connect(afterTrim, &QCheckBox::clicked, this, [this] { ChoiceChanged(m_ChangeFlags.m_bLockAfterTrim); });
    connect(beforeTrim, &QCheckBox::clicked, this, [this] { ChoiceChanged(m_ChangeFlags.m_bStopBeforeTrim); });
    connect(lastObject, &QCheckBox::clicked, this, [this] { ChoiceChanged(m_ChangeFlags.m_bStopLastObject); });
    // Unlike clicked, textChanged also fires for text set by code. The typed number is not stored
    // here: ReadEdits collects it.
    connect(m_editJump, &QLineEdit::textChanged, this, [this] { EditChanged(m_ChangeFlags.m_bJumpLength); });
    connect(m_editRun, &QLineEdit::textChanged, this, [this] { EditChanged(m_ChangeFlags.m_bRunLength); });
    connect(m_editLockPrev, &QLineEdit::textChanged, this,
            [this] { EditChanged(m_ChangeFlags.m_bLockPrevLength); });
    connect(m_editTrim, &QLineEdit::textChanged, this, [this] { EditChanged(m_ChangeFlags.m_bTrimLength); });
    connect(m_editStopNext, &QLineEdit::textChanged, this,
            [this] { ChoiceChanged(m_ChangeFlags.m_bStopNextLength); });
    connect(lockValues, &QPushButton::clicked, this, [this] {
        OnValues(m_nLockCount, m_dLockLength, m_ChangeFlags.m_bLockCount, m_ChangeFlags.m_bLockLength);
    });
    connect(stopValues, &QPushButton::clicked, this, [this] {
        OnValues(m_nStopCount, m_dStopLength, m_ChangeFlags.m_bStopCount, m_ChangeFlags.m_bStopLength);
    });
}

// Serves both the lock and the stop button through references to their members. Leaving the dialog
// by anything but OK changes nothing; OK raises both flags even when the numbers stayed the same.
// The length is in mm on both sides.
void CStitchLinkPanel::OnValues(int& count, double& length, int& countFlag, int& lengthFlag)
{
    QVariantMap values{{QStringLiteral("m_nStitchCount"), count}, {QStringLiteral("m_dStitchLength"), length}};
    if (g_DialogSeam().DoModal("CLockValueDlg", values) != IDOK) return;
    count = values.value(QStringLiteral("m_nStitchCount")).toInt();
    length = values.value(QStringLiteral("m_dStitchLength")).toDouble();
    // Applied with the bar's next change or apply: no notice of its own.
    countFlag = 1;
    lengthFlag = 1;
}

// Sets the nested conditions from the held values. With jump true, trim mode 1, stop mode 2 and
// m_bStopIfNextLonger 0, the radios and the three stop boxes are on, while the trim and next
// length edits are off. With jump false these controls are all off.
void CStitchLinkPanel::EnableTrimStop(bool jump)
{
    const LINK_PANEL_IDS& ids = m_Ids;
    for (int id : ids.trimMode) Enable(id, jump);
    Enable(ids.trimEdit, jump && m_nTrimMode == 2);
    for (int id : ids.stopMode) Enable(id, jump);
    const bool conditions = jump && m_nStopMode == 2;
    for (int id : {ids.stopBeforeTrim, ids.stopLastObject, ids.stopIfNextLonger}) Enable(id, conditions);
    Enable(ids.stopNextEdit, conditions && m_bStopIfNextLonger);
}

// Independent of the connection type: the lock conditions need mode 2, and the length edit needs
// its check box as well.
void CStitchLinkPanel::EnableLock()
{
    const bool conditions = m_nLockMode == 2;
    Enable(m_Ids.lockAfterTrim, conditions);
    Enable(m_Ids.lockIfPrevLonger, conditions);
    Enable(m_Ids.lockPrevEdit, conditions && m_bLockIfPrevLonger);
}

// Needs the controls to exist; InitControls calls it after building them and UpdatePara after
// testing IsCreated.
void CStitchLinkPanel::ShowValues()
{
    const LINK_PANEL_IDS& ids = m_Ids;
    const CStitchLinkData& f = m_LoadFlags;
    // The machine's limits may have changed since the panel was built.
    if (m_editJump) m_editJump->m_dMax = m_nMaxJump / 100.0;
    if (m_editRun) m_editRun->m_dMax = m_nMaxStitch / 100.0;
    // The maxima are written first so that these values meet the current range and not the
    // previous one.
    g_ShowEditValue(m_editJump, m_dJumpLength, f.m_bJumpLength);
    g_ShowEditValue(m_editRun, m_dRunLength, f.m_bRunLength);
    g_ShowEditValue(m_editLockPrev, m_dLockPrevLength, f.m_bLockPrevLength);
    g_ShowEditValue(m_editTrim, m_dTrimLength, f.m_bTrimLength);
    g_ShowEditValue(m_editStopNext, m_dStopNextLength, f.m_bStopNextLength);

    // Radios and checks show this record (cleared where its flag is 0), as GetPara reads them back.
    ShowRadio(m_groupLink, m_nLinkType, f.m_bLinkType);
    // An unlisted mode is replaced, not just hidden: a stored 7 checks button 0, and UpdateData
    // then reads back 0. The link type above is not mapped, so an unlisted type leaves its radios
    // clear and its held value in place.
    ShowRadio(m_groupTrim, ModeButton(m_nTrimMode), f.m_bTrimMode);
    ShowRadio(m_groupLock, ModeButton(m_nLockMode), f.m_bLockMode);
    ShowRadio(m_groupStop, ModeButton(m_nStopMode), f.m_bStopMode);
    const std::pair<int, int> checks[] = {{ids.lockAfterTrim, f.m_bLockAfterTrim ? m_bLockAfterTrim : 0},
                                          {ids.lockIfPrevLonger, f.m_bLockIfPrevLonger ? m_bLockIfPrevLonger : 0},
                                          {ids.stopBeforeTrim, f.m_bStopBeforeTrim ? m_bStopBeforeTrim : 0},
                                          {ids.stopLastObject, f.m_bStopLastObject ? m_bStopLastObject : 0},
                                          {ids.stopIfNextLonger, f.m_bStopIfNextLonger ? m_bStopIfNextLonger : 0}};
    for (auto [id, value] : checks) Button(id)->setChecked(value != 0);

    // Trim and stop: only for a common jump connection.
    const bool jump = f.m_bLinkType && m_nLinkType == 0;
    // A mixed connection type counts as no jump, since trim and stop could not apply to the whole
    // selection.
    if (!jump) {
        EnableTrimStop(false);
    } else {
        for (int id : ids.trimMode) Enable(id, true);
        // EnableTrimStop cannot serve here because it ignores the load flags: with mixed trim
        // modes, m_nTrimMode does not speak for the whole selection and must not open the edit.
        Enable(ids.trimEdit, f.m_bTrimMode && m_nTrimMode == 2);
        for (int id : ids.stopMode) Enable(id, true);
        if (f.m_bStopMode) {
            const bool conditions = m_nStopMode == 2;
            for (int id : {ids.stopBeforeTrim, ids.stopLastObject, ids.stopIfNextLonger}) Enable(id, conditions);
            Enable(ids.stopNextEdit, conditions && m_bStopIfNextLonger);
        } else {
            Enable(ids.stopNextEdit, false);
        }
    }
    if (f.m_bLockMode)
        EnableLock();
    else
        Enable(ids.lockPrevEdit, false);
}

// m_bLive stays 0 while the controls are refilled, and old change flags are dropped because they
// belong to the previous values. A panel not yet built just stores the values and stays not live.
void CStitchLinkPanel::UpdatePara(CStitchLink para, CStitchLinkData flags)
{
    m_bLive = 0;
    m_ChangeFlags.SetAll(0);
    SetPara(para, flags);
    if (IsCreated()) ShowValues();
    m_bLive = IsCreated();
}

void CStitchLinkPanel::UpdateData()
{
    if (!IsCreated()) return;
    // A group with no button checked (values that differ) keeps the held value.
    const std::pair<QButtonGroup*, int*> groups[] = {
        {m_groupLink, &m_nLinkType}, {m_groupTrim, &m_nTrimMode}, {m_groupLock, &m_nLockMode}, {m_groupStop, &m_nStopMode}};
    for (auto [group, value] : groups)
        if (group->checkedId() >= 0) *value = group->checkedId();
    const LINK_PANEL_IDS& ids = m_Ids;
    const std::pair<int, int*> checks[] = {{ids.lockAfterTrim, &m_bLockAfterTrim},
                                           {ids.lockIfPrevLonger, &m_bLockIfPrevLonger},
                                           {ids.stopBeforeTrim, &m_bStopBeforeTrim},
                                           {ids.stopLastObject, &m_bStopLastObject},
                                           {ids.stopIfNextLonger, &m_bStopIfNextLonger}};
    // A box has two states, so one shown clear for mixed values reads 0. The change flag tells
    // whether the user chose that 0.
    for (auto [id, value] : checks) *value = Button(id)->isChecked() ? 1 : 0;
}

// The text handlers store no number, so this must run before the lengths are used. Without
// controls the held values stand.
void CStitchLinkPanel::ReadEdits()
{
    if (!IsCreated()) return;
    m_dJumpLength = g_ReadEditValue(m_editJump, m_dJumpLength, m_ChangeFlags.m_bJumpLength);
    m_dRunLength = g_ReadEditValue(m_editRun, m_dRunLength, m_ChangeFlags.m_bRunLength);
    m_dLockPrevLength = g_ReadEditValue(m_editLockPrev, m_dLockPrevLength, m_ChangeFlags.m_bLockPrevLength);
    m_dTrimLength = g_ReadEditValue(m_editTrim, m_dTrimLength, m_ChangeFlags.m_bTrimLength);
    m_dStopNextLength = g_ReadEditValue(m_editStopNext, m_dStopNextLength, m_ChangeFlags.m_bStopNextLength);
}

// Takes over what the controls show while they still exist, so the members stay current after the
// window goes.
void CStitchLinkPanel::OnDestroy()
{
    UpdateData();
    ReadEdits();
}

// Writes into the caller's record without resetting it, so fields not assigned here keep what the
// caller had. The change flags are copied, not cleared; ClearChangeFlags or UpdatePara does that.
void CStitchLinkPanel::GetPara(CStitchLink& p, CStitchLinkData& flags)
{
    UpdateData();
    ReadEdits();
    p.m_nLinkType = (BYTE)m_nLinkType;
    p.m_dRunLength = m_dRunLength;
    p.m_dJumpLength = m_dJumpLength;
    p.m_nTrimMode = (BYTE)m_nTrimMode;
    p.m_dTrimLength = m_dTrimLength;
    p.m_nLockMode = (BYTE)m_nLockMode;
    p.m_bLockAfterTrim = m_bLockAfterTrim;
    p.m_bLockIfPrevLonger = m_bLockIfPrevLonger;
    p.m_dLockPrevLength = m_dLockPrevLength;
    p.m_nLockCount = m_nLockCount;
    // Back to hundredths of a millimetre, the reverse of SetPara: 3.0 mm becomes 300.
    p.m_nLockLength = g_MmToRecord(m_dLockLength);
    p.m_nStopMode = (BYTE)m_nStopMode;
    p.m_nStopMethod = (BYTE)m_nStopMethod;
    p.m_bStopBeforeTrim = m_bStopBeforeTrim;
    p.m_bStopLastObject = m_bStopLastObject;
    p.m_bStopIfNextLonger = m_bStopIfNextLonger;
    p.m_dStopNextLength = m_dStopNextLength;
    p.m_nStopCount = m_nStopCount;
    p.m_nStopLength = g_MmToRecord(m_dStopLength);
    flags = m_ChangeFlags;
}
