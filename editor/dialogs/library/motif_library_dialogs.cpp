/*
 * Lets the user browse the library and name new entries. Each dialog copies its members into the
 * controls when shown and the controls back on OK; the browser instead takes its answer from the
 * thumbnail view's current list and selection. Members are CString while the widgets and
 * properties use QString, so text is converted at that border. The new-group button opens its
 * dialog through the seam by class name, which works once the registration function at the end has
 * run.
 */
#include "dialogs/library/motif_library_dialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "afxmsgbox.h"
#include "dialogs/dialog_text.h"
#include "dialogs/library/pattern_dialog.h"
#include "fendral/libraryfiles.h"
#include "globals/dialog_seam.h"
#include "globals/resources.h"
#include "panes/thumbnail_views.h"

namespace {

// These two convert between the library's strings and Qt's by way of UTF-8, so Chinese names
// survive in both directions.
QString Q(const CString& s) { return QString::fromStdString(s.ToUtf8()); }
CString C(const QString& s) { return CString::FromUtf8(s.toStdString()); }

// A sorted combo box: the item goes before the first that sorts after it, ignoring case.
int AddSorted(QComboBox* combo, const QString& text)
{
    // Walks past each item that sorts before or equal to the text. With "Birds" and "flowers"
    // listed, "Cats" passes the first, stops at the second and goes in at 1. An equal name lands
    // after the one already there, so duplicates are not filtered here.
    int at = 0;
    while (at < combo->count() && QString::compare(combo->itemText(at), text, Qt::CaseInsensitive) <= 0) ++at;
    combo->insertItem(at, text);
    return at;
}

QPushButton* AddButton(QWidget* parent, QBoxLayout* row, int textId, int id)
{
    auto* b = new QPushButton(g_DialogText(textId), parent);
    b->setObjectName(QString::number(id));
    row->addWidget(b);
    return b;
}

// OK and Cancel: OK the default button.
void AddOkCancel(QDialog* dialog, QBoxLayout* row)
{
    QPushButton* ok = AddButton(dialog, row, 53005, 1);
    ok->setDefault(true);
    QPushButton* cancel = AddButton(dialog, row, 53006, 2);
    // QDialog::accept is virtual, so the click reaches the accept of the dialog at hand, with its
    // checks and copying.
    QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
}

}  // namespace

// ---- CMotifLibDlg -------------------------------------------------------------------------------

CMotifLibDlg::CMotifLibDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(g_DialogText(53229));
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout();
    auto* label = new QLabel(g_DialogText(53230), this);
    label->setObjectName(QStringLiteral("3896"));
    m_comboGroup = new QComboBox(this);
    m_comboGroup->setObjectName(QStringLiteral("3898"));
    m_comboGroup->setMinimumWidth(110);
    top->addWidget(label);
    top->addWidget(m_comboGroup);
    top->addStretch();
    layout->addLayout(top);

    m_pLibView = new CMotifLibView(this);
    m_pLibView->setObjectName(QStringLiteral("32008"));
    m_pLibView->setMinimumSize(600, 420);
    layout->addWidget(m_pLibView, 1);

    auto* buttons = new QHBoxLayout();
    buttons->addStretch();
    QPushButton* del = AddButton(this, buttons, 53035, 3897);
    // Push buttons in a QDialog are auto-default: with the focus on this one, Enter would delete
    // the entry instead of confirming.
    del->setAutoDefault(false);
    buttons->addStretch();
    AddOkCancel(this, buttons);
    buttons->addStretch();
    layout->addLayout(buttons);

    connect(del, &QPushButton::clicked, this, &CMotifLibDlg::OnDelete);
    // The activated signal comes from a user's choice and not from setCurrentIndex, so
    // OnInitDialog can select a group without loading the names twice.
    connect(m_comboGroup, &QComboBox::activated, this, &CMotifLibDlg::OnGroupChanged);
}

QString CMotifLibDlg::GetGroup() const { return Q(m_strGroup); }
void CMotifLibDlg::SetGroup(const QString& group) { m_strGroup = C(group); }
QString CMotifLibDlg::GetName() const { return Q(m_strName); }
void CMotifLibDlg::SetName(const QString& name) { m_strName = C(name); }

void CMotifLibDlg::showEvent(QShowEvent* event)
{
    OnInitDialog();
    QDialog::showEvent(event);
}

void CMotifLibDlg::OnInitDialog()
{
    // Show events can come more than once. A second run would insert all groups again and lose the
    // user's group and selection.
    if (m_bInitDone) return;
    m_bInitDone = true;
    // Covers the reading of folders and files. Override cursors stack, so each path from here must
    // reach the restore call at the end; an early return would leave the wait cursor on.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_pLibView->m_nKind = m_nLibraryKind;
    m_listNames.RemoveAll();
    if (m_nLibraryKind == CMotifLibView::KIND_MOTIF) {
        setWindowTitle(Q(g_LoadResString(50518)));
        CStringList groups;
        g_GetMotifFolderName(groups);
        for (POSITION pos = groups.GetHeadPosition(); pos;) AddSorted(m_comboGroup, Q(groups.GetNext(pos)));
        if (m_strGroup.IsEmpty()) {
            // The first insertion into an empty combo box makes that item current, and later
            // insertions before it shift it down. The explicit index selects the first group in
            // sort order, and m_strGroup is set to match; without groups the index is -1.
            m_comboGroup->setCurrentIndex(m_comboGroup->count() > 0 ? 0 : -1);
            if (m_comboGroup->count() > 0) m_strGroup = C(m_comboGroup->itemText(0));
        } else {
            // A group that is not listed gives -1, so the combo box shows no choice while the
            // names are still read for the group asked for.
            m_comboGroup->setCurrentIndex(m_comboGroup->findText(Q(m_strGroup)));
        }
        g_GetMotifFileName(m_strGroup, m_listNames);
        m_pLibView->SetMotifFolder(m_strGroup, m_listNames);
    } else {
        setWindowTitle(Q(g_LoadResString(m_nLibraryKind == CMotifLibView::KIND_PATTERN ? 50519 : 50515)));
        // Patterns and frames have no groups, so m_strGroup stays as the caller set it. A kind
        // that is neither motif nor pattern is handled as frames.
        m_comboGroup->setEnabled(false);
        m_comboGroup->hide();
        if (m_nLibraryKind == CMotifLibView::KIND_PATTERN)
            g_GetPatternFileName(m_listNames);
        else
            g_GetFrameFileName(m_listNames);
        m_pLibView->SetFileNames(m_listNames);
    }
    // Set once the names are in place, since it is an index into them.
    m_pLibView->m_nSelected = m_nSelIndex;
    m_pLibView->update();
    QApplication::restoreOverrideCursor();
}

void CMotifLibDlg::OnGroupChanged(int index)
{
    if (index < 0) return;
    m_strGroup = C(m_comboGroup->itemText(index));
    m_listNames.RemoveAll();
    g_GetMotifFileName(m_strGroup, m_listNames);
    m_pLibView->SetMotifFolder(m_strGroup, m_listNames);
    m_pLibView->update();
    // Takes the keyboard focus off the combo box, so arrow keys pressed next do not change the
    // group again.
    setFocus();
}

void CMotifLibDlg::OnDelete()
{
    // The view does the deleting, and m_listNames of this dialog is not updated here. When A of A,
    // B, C is gone, index 0 means B, which is why accept looks the title up in the view's list.
    m_pLibView->DeleteItem(m_pLibView->m_nSelected);
    m_pLibView->update();
}

void CMotifLibDlg::wheelEvent(QWheelEvent* event)
{
    // Wheel turns that the child widgets leave unhandled arrive here and scroll the thumbnails
    // too. A notch of an ordinary mouse is 120, well inside the range of a short.
    m_pLibView->ScrollByWheel((short)event->angleDelta().y());
    event->accept();
}

void CMotifLibDlg::accept()
{
    // The list the view shows now: entries deleted here no longer count. With no entry chosen
    // there is nothing to hand back, so OK ends as Cancel.
    const CStringList& shown = m_pLibView->m_listNames;
    // The negative index is sorted out before FindIndex. A null position, from no selection or an
    // index past the end, leads to the reject below, with m_strName and m_nSelIndex unchanged.
    POSITION pos = m_pLibView->m_nSelected >= 0 ? shown.FindIndex(m_pLibView->m_nSelected) : nullptr;
    if (!pos) {
        reject();
        return;
    }
    m_nSelIndex = m_pLibView->m_nSelected;
    m_strName = shown.GetAt(pos);
    QDialog::accept();
}

// ---- CAddMotifDlg -------------------------------------------------------------------------------

CAddMotifDlg::CAddMotifDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(g_DialogText(53231));
    auto* layout = new QHBoxLayout(this);
    auto* grid = new QGridLayout();
    auto* groupLabel = new QLabel(g_DialogText(53232), this);
    groupLabel->setObjectName(QStringLiteral("4188"));
    m_comboGroup = new QComboBox(this);
    m_comboGroup->setObjectName(QStringLiteral("4184"));
    m_comboGroup->setMinimumWidth(100);
    auto* newGroup = new QPushButton(g_DialogText(53233), this);
    newGroup->setObjectName(QStringLiteral("4185"));
    newGroup->setAutoDefault(false);
    auto* nameLabel = new QLabel(g_DialogText(53234), this);
    nameLabel->setObjectName(QStringLiteral("4186"));
    m_editName = new QLineEdit(this);
    m_editName->setObjectName(QStringLiteral("4181"));
    m_checkKeepCodes = new QCheckBox(g_DialogText(53235), this);
    m_checkKeepCodes->setObjectName(QStringLiteral("4183"));
    grid->addWidget(groupLabel, 0, 0, Qt::AlignRight);
    grid->addWidget(m_comboGroup, 0, 1);
    grid->addWidget(newGroup, 0, 2);
    grid->addWidget(nameLabel, 1, 0, Qt::AlignRight);
    grid->addWidget(m_editName, 1, 1);
    grid->addWidget(m_checkKeepCodes, 2, 1, 1, 2);
    grid->setRowStretch(3, 1);
    layout->addLayout(grid);
    auto* buttons = new QVBoxLayout();
    AddOkCancel(this, buttons);
    buttons->addStretch();
    layout->addLayout(buttons);

    connect(newGroup, &QPushButton::clicked, this, &CAddMotifDlg::OnNewGroup);
    connect(m_comboGroup, &QComboBox::activated, this,
            [this](int index) { m_strGroup = index >= 0 ? C(m_comboGroup->itemText(index)) : CString(); });
}

QString CAddMotifDlg::GetName() const { return Q(m_strName); }
void CAddMotifDlg::SetName(const QString& name) { m_strName = C(name); }
QString CAddMotifDlg::GetGroup() const { return Q(m_strGroup); }
void CAddMotifDlg::SetGroup(const QString& group) { m_strGroup = C(group); }

void CAddMotifDlg::showEvent(QShowEvent* event)
{
    OnInitDialog();
    QDialog::showEvent(event);
}

void CAddMotifDlg::OnInitDialog()
{
    if (m_bInitDone) return;
    m_bInitDone = true;
    m_editName->setText(Q(m_strName));
    m_checkKeepCodes->setChecked(m_bKeepCodes != 0);
    CStringList groups;
    g_GetMotifFolderName(groups);
    for (POSITION pos = groups.GetHeadPosition(); pos;) AddSorted(m_comboGroup, Q(groups.GetNext(pos)));
    // Selects the first group in sort order, whatever m_strGroup held before, and the next line
    // brings the member in step. With no groups it becomes empty.
    m_comboGroup->setCurrentIndex(m_comboGroup->count() > 0 ? 0 : -1);
    m_strGroup = m_comboGroup->count() > 0 ? C(m_comboGroup->itemText(0)) : CString();
}

void CAddMotifDlg::OnNewGroup()
{
    QVariantMap values{{QStringLiteral("m_strName"), QString()}};
    // The map carries the name both ways: it goes in empty and holds the typed name after OK. Any
    // other result leaves the group as it was.
    if (g_DialogSeam().DoModal("CAddMotifGroupDlg", values, this) != IDOK) return;
    const QString name = values.value(QStringLiteral("m_strName")).toString();
    // A name the library refuses (a separator, "." or "..") makes no folder and is not listed.
    if (name.isEmpty() || g_CreateMotifFolder(C(name)) != 1) return;
    // A name already in the list is selected instead of being inserted a second time. The search
    // minds case, unlike the sorting in AddSorted.
    int at = m_comboGroup->findText(name);
    if (at < 0) at = AddSorted(m_comboGroup, name);
    m_comboGroup->setCurrentIndex(at);
    // Needed because setCurrentIndex does not send activated, so the handler that normally keeps
    // m_strGroup in step does not run.
    m_strGroup = C(name);
}

void CAddMotifDlg::accept()
{
    // Copied before the check, so the members change even when the name is refused. The dialog
    // then stays open and the next OK reads the field afresh.
    m_strName = C(m_editName->text());
    m_bKeepCodes = m_checkKeepCodes->isChecked() ? 1 : 0;
    // The name becomes a file name: without one no motif can be made.
    if (m_strName.IsEmpty()) {
        g_DialogSeam().MessageBox(g_LoadResString(50526), MB_OK);
        return;
    }
    QDialog::accept();
}

// ---- CAddMotifGroupDlg --------------------------------------------------------------------------

CAddMotifGroupDlg::CAddMotifGroupDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(g_DialogText(53236));
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout();
    auto* label = new QLabel(g_DialogText(53237), this);
    label->setObjectName(QStringLiteral("4322"));
    m_editName = new QLineEdit(this);
    m_editName->setObjectName(QStringLiteral("4321"));
    row->addWidget(label);
    row->addWidget(m_editName);
    layout->addLayout(row);
    auto* buttons = new QHBoxLayout();
    buttons->addStretch();
    AddOkCancel(this, buttons);
    buttons->addStretch();
    layout->addLayout(buttons);
}

QString CAddMotifGroupDlg::GetName() const { return Q(m_strName); }
void CAddMotifGroupDlg::SetName(const QString& name) { m_strName = C(name); }

void CAddMotifGroupDlg::showEvent(QShowEvent* event)
{
    m_editName->setText(Q(m_strName));
    QDialog::showEvent(event);
}

void CAddMotifGroupDlg::accept()
{
    // An empty name is let through here; OnNewGroup drops it before any folder is made.
    m_strName = C(m_editName->text());
    QDialog::accept();
}

// ---- CAddTextureDlg -----------------------------------------------------------------------------

CAddTextureDlg::CAddTextureDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(g_DialogText(53238));
    auto* layout = new QHBoxLayout(this);
    auto* left = new QVBoxLayout();
    auto* label = new QLabel(g_DialogText(53239), this);
    label->setObjectName(QStringLiteral("4192"));
    m_editName = new QLineEdit(this);
    m_editName->setObjectName(QStringLiteral("4191"));
    left->addWidget(label);
    left->addWidget(m_editName);
    layout->addLayout(left);
    auto* buttons = new QVBoxLayout();
    AddOkCancel(this, buttons);
    layout->addLayout(buttons);
}

QString CAddTextureDlg::GetName() const { return Q(m_strName); }
void CAddTextureDlg::SetName(const QString& name) { m_strName = C(name); }
QString CAddTextureDlg::GetTitle() const { return Q(m_strTitle); }
void CAddTextureDlg::SetTitle(const QString& title) { m_strTitle = C(title); }

void CAddTextureDlg::showEvent(QShowEvent* event)
{
    OnInitDialog();
    QDialog::showEvent(event);
}

void CAddTextureDlg::OnInitDialog()
{
    if (m_bInitDone) return;
    m_bInitDone = true;
    m_editName->setText(Q(m_strName));
    // Without a title from the caller the caption set in the constructor stays.
    if (!m_strTitle.IsEmpty()) setWindowTitle(Q(m_strTitle));
}

void CAddTextureDlg::accept()
{
    m_strName = C(m_editName->text());
    // The members are the result, so the dialog closes only with a name; after the message the
    // user can type one and confirm again.
    if (m_strName.IsEmpty()) {
        g_DialogSeam().MessageBox(g_LoadResString(50526), MB_OK);
        return;
    }
    QDialog::accept();
}

// ---- registration -------------------------------------------------------------------------------

void g_RegisterLibraryDialogs()
{
    // The strings are the lookup keys and must match what callers pass to DoModal, as OnNewGroup
    // does with "CAddMotifGroupDlg". The dialogs are created on demand with the parent that the
    // seam supplies.
    CDialogSeam::RegisterDialog("CPatterndlg", [](QWidget* parent) { return new CPatterndlg(parent); });
    CDialogSeam::RegisterDialog("CMotifLibDlg", [](QWidget* parent) { return new CMotifLibDlg(parent); });
    CDialogSeam::RegisterDialog("CAddMotifDlg", [](QWidget* parent) { return new CAddMotifDlg(parent); });
    CDialogSeam::RegisterDialog("CAddMotifGroupDlg", [](QWidget* parent) { return new CAddMotifGroupDlg(parent); });
    CDialogSeam::RegisterDialog("CAddTextureDlg", [](QWidget* parent) { return new CAddTextureDlg(parent); });
}
