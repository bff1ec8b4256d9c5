/*
 * Lets the user build up a string by clicking characters in the chart of a letter font. The first
 * show sorts the names and fills the combo, then OnFontChanged() loads the selected font and
 * charts its codes. The font must be loaded first, because g_GetAllChartUnicode() is given no font
 * of its own. Clicks in the chart arrive as text and are appended to m_strPicked, which the edit
 * mirrors.
 */
#include "dialogs/text/insert_character_dialog.h"
#include "dialogs/dialog_text.h"
#include "dialogs/ok_cancel_buttons.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWheelEvent>

#include <algorithm>

#include "glyphor/letters.h"
#include "panes/thumbnail_views.h"

namespace {
QString Q(const CString& s) { return QString::fromStdString(s.ToUtf8()); }
}

CInsertCharacterDlg::CInsertCharacterDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(g_DialogText(53227));
    auto* grid = new QGridLayout(this);
    m_pChart = new CInsertChartView(this);
    m_pChart->setObjectName(QStringLiteral("32007"));
    m_pChart->setMinimumSize(320, 320);
    grid->addWidget(m_pChart, 0, 0, 1, 4);
    auto* fontLabel = new QLabel(g_DialogText(53228), this);
    fontLabel->setObjectName(QStringLiteral("4874"));
    m_comboFont = new QComboBox(this);
    m_comboFont->setObjectName(QStringLiteral("4871"));
    grid->addWidget(fontLabel, 1, 0);
    grid->addWidget(m_comboFont, 1, 1, 1, 3);
    auto* pickLabel = new QLabel(g_DialogText(53008), this);
    pickLabel->setObjectName(QStringLiteral("4875"));
    m_editPicked = new QLineEdit(this);
    m_editPicked->setObjectName(QStringLiteral("4876"));
    // Read-only, so m_strPicked and the edit change together, through AppendChar() and
    // OnDeleteAll().
    m_editPicked->setReadOnly(true);
    auto* remove = new QPushButton(g_DialogText(53035), this);
    remove->setObjectName(QStringLiteral("4872"));
    // Push buttons in a QDialog are auto-default, and Enter could otherwise wipe the picked text.
    remove->setAutoDefault(false);
    grid->addWidget(pickLabel, 2, 0);
    grid->addWidget(m_editPicked, 2, 1, 1, 2);
    grid->addWidget(remove, 2, 3);
    const auto [ok, cancel] = g_MakeOkCancelButtons(this);
    grid->addWidget(ok, 3, 2);
    grid->addWidget(cancel, 3, 3);
    connect(remove, &QPushButton::clicked, this, [this] { OnDeleteAll(); });
    connect(m_pChart, &CInsertChartView::CharClicked, this, [this](const QString& text) { AppendChar(text); });
    // activated fires for a choice by the user and not for setCurrentIndex(), so OnInitDialog()
    // calls OnFontChanged() itself.
    connect(m_comboFont, &QComboBox::activated, this, [this] { OnFontChanged(); });
}

CString CInsertCharacterDlg::FontName(int index) const
{
    if (!m_comboFont || index < 0 || index >= m_comboFont->count()) return CString();
    return CString::FromUtf8(m_comboFont->itemText(index).toStdString());
}

void CInsertCharacterDlg::showEvent(QShowEvent* event)
{
    OnInitDialog();
    QDialog::showEvent(event);
}

void CInsertCharacterDlg::OnInitDialog()
{
    // A dialog can be shown more than once, and a second pass would add all names again.
    if (m_bInitDone) return;
    m_bInitDone = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QStringList names;
    for (int i = 0; i < m_arrFontNames.GetSize(); ++i) names << Q(m_arrFontNames.GetAt(i));
    // m_nFontIndex counts in this sorted order, not in that of m_arrFontNames: for "beta", "Alpha"
    // index 0 means "Alpha".
    std::sort(names.begin(), names.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    {
        const QSignalBlocker block(m_comboFont);
        m_comboFont->addItems(names);
        // addItems() makes the first entry of an empty combo current, so a preset out of range has
        // to set -1 explicitly. With three names, 2 is kept and 3 gives no selection.
        m_comboFont->setCurrentIndex(m_nFontIndex >= 0 && m_nFontIndex < names.size() ? m_nFontIndex : -1);
    }
    OnFontChanged();
    QApplication::restoreOverrideCursor();
}

void CInsertCharacterDlg::OnFontChanged()
{
    const int index = m_comboFont->currentIndex();
    // With nothing selected the chart keeps what it has.
    if (index < 0) return;
    CList<UINT, UINT> codes;
    // A font that does not load charts nothing.
    if (g_SetFontPathNameLet(FontName(index))) g_GetAllChartUnicode(codes);
    // Passed on even when empty, so the characters of the previous font do not stay on screen.
    m_pChart->SetCharList(codes);
}

void CInsertCharacterDlg::AppendChar(const QString& text)
{
    m_strPicked += CString::FromUtf8(text.toStdString());
    m_editPicked->setText(Q(m_strPicked));
}

void CInsertCharacterDlg::OnDeleteAll()
{
    m_strPicked = CString();
    m_editPicked->clear();
}

void CInsertCharacterDlg::wheelEvent(QWheelEvent* event)
{
    // Wheel turns that reach the dialog scroll the chart, so the pointer need not be over it.
    m_pChart->ScrollByWheel((short)event->angleDelta().y());
    event->accept();
}

void CInsertCharacterDlg::accept()
{
    // Only the font index waits for OK. m_strPicked is updated with each click and so keeps the
    // picked characters after Cancel too.
    m_nFontIndex = m_comboFont->currentIndex();
    QDialog::accept();
}
