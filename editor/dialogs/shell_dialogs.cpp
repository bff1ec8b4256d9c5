/*
 * Builds three dialogs in code, taking most of their texts by number from g_DialogText. The zoom
 * and vector-font dialogs share one cycle: the constructor lays out the widgets, the caller then
 * sets the public members, the first show copies them into the fields through OnInitDialog, and
 * accept() copies the fields back. Members set after that first show no longer reach the fields
 * unless OnInitDialog is called again. The edge-blur flag and the font name are also written while
 * the dialog is open, so they can change without OK. The About dialog has no such cycle and only
 * shows fixed lines.
 */
#include "dialogs/shell_dialogs.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

#include "controls/font_preview_combo.h"
#include "controls/general_edit.h"
#include "dialogs/dialog_text.h"
#include "globals/dialog_seam.h"

namespace {

// Q and C convert in opposite directions, both by way of UTF-8, so text outside ASCII survives the
// trip.
QString Q(const CString& s) { return QString::fromStdString(s.ToUtf8()); }
CString C(const QString& s) { return CString::FromUtf8(s.toStdString()); }

// The box is a child of the dialog, which deletes it. QDialog::accept is virtual, so the
// connection reaches the accept() overrides below, and that is where OK stores the values.
QDialogButtonBox* OkCancel(QDialog* dlg)
{
    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dlg);
    box->button(QDialogButtonBox::Ok)->setText(g_DialogText(53005));
    box->button(QDialogButtonBox::Cancel)->setText(g_DialogText(53006));
    QObject::connect(box, &QDialogButtonBox::accepted, dlg, &QDialog::accept);
    QObject::connect(box, &QDialogButtonBox::rejected, dlg, &QDialog::reject);
    return box;
}

}  // namespace

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(g_DialogText(53055));
    // Made directly, not through the seam: it keeps its title whole itself.
    g_KeepTitleWhole(this);
    auto* layout = new QVBoxLayout(this);
    // Edition name, version, and the product's two further lines (the last one is empty).
    const QString texts[4] = {g_DialogText(50563), g_DialogText(53412), g_DialogText(53413), QString()};
    // The labels get the object names 3000 to 3003. A line with empty text still gets its label,
    // only hidden, so GetLineText can read all four entries.
    for (int i = 0; i < 4; ++i) {
        m_lines[i] = new QLabel(texts[i], this);
        m_lines[i]->setObjectName(QString::number(3000 + i));
        m_lines[i]->setVisible(!texts[i].isEmpty());
        layout->addWidget(m_lines[i]);
    }
    auto* box = new QDialogButtonBox(this);
    QPushButton* ok = box->addButton(g_DialogText(53005), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("1"));
    ok->setDefault(true);
    connect(box, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(box);
}

// An index outside 0..3 gives an empty string, which a caller cannot tell from a line that is
// itself empty.
QString CAboutDlg::GetLineText(int line) const
{
    return line >= 0 && line < 4 ? m_lines[line]->text() : QString();
}

CZoomFactorDlg::CZoomFactorDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(g_DialogText(53056));
    // Its modes retitle it as it opens, by whichever route it was made.
    g_KeepTitleWhole(this);
    auto* grid = new QGridLayout(this);
    m_label = new QLabel(this);
    m_editValue = new CGeneralEdit(this);
    m_editValue->setObjectName(QStringLiteral("4041"));
    m_unit = new QLabel(QStringLiteral("mm"), this);
    m_checkBlur = new QCheckBox(g_DialogText(53057), this);
    m_checkBlur->setObjectName(QStringLiteral("4044"));
    grid->addWidget(m_label, 0, 0);
    grid->addWidget(m_editValue, 0, 1);
    grid->addWidget(m_unit, 0, 2);
    grid->addWidget(m_checkBlur, 1, 0, 1, 3);
    grid->addWidget(OkCancel(this), 2, 0, 1, 3);
    // The flag follows the box at once instead of waiting for accept(), so a change stays in
    // m_bEdgeBlur even after Cancel.
    connect(m_checkBlur, &QCheckBox::toggled, this, [this](bool on) { m_bEdgeBlur = on ? 1 : 0; });
}

void CZoomFactorDlg::showEvent(QShowEvent* event)
{
    // Runs before the base handler and only for the first show. By then the caller has had the
    // chance to set m_nMode and the values, which the constructor could not know.
    if (!m_bInitDone) OnInitDialog();
    QDialog::showEvent(event);
}

void CZoomFactorDlg::OnInitDialog()
{
    m_bInitDone = true;
    // The unit and the blur box belong to the cell mode alone. A mode that is neither stitch nor
    // cell is handled as zoom, here and in accept().
    const bool cell = m_nMode == MODE_CELL;
    m_unit->setVisible(cell);
    m_checkBlur->setVisible(cell);
    if (m_nMode == MODE_STITCH) {
        setWindowTitle(g_DialogText(50529));
        m_label->setText(g_DialogText(50530));
        m_editValue->SetLimits(m_nMinStitch, m_nMaxStitch);
        m_editValue->SetStep(1.0);
        m_editValue->SetPrecision(0);
        m_editValue->SetValue(m_nStitchNo);
    } else if (cell) {
        setWindowTitle(g_DialogText(50531));
        m_label->setText(g_DialogText(50532));
        m_editValue->SetLimits(1.0, 10.0);
        m_editValue->SetStep(0.1);
        m_editValue->SetPrecision(1);
        m_editValue->SetValue(m_dCellSize);
        m_checkBlur->setChecked(m_bEdgeBlur != 0);
    } else {
        setWindowTitle(g_DialogText(50527));
        m_label->setText(g_DialogText(50528));
        m_editValue->SetLimits(0.05, 50.0);
        m_editValue->SetStep(0.01);
        m_editValue->SetPrecision(2);
        m_editValue->SetValue(m_dZoomFactor);
        // Reads the value straight back, so the member agrees with the field even if the field
        // adjusted what it was given.
        m_dZoomFactor = m_editValue->GetValue();
    }
}

void CZoomFactorDlg::accept()
{
    const double v = m_editValue->GetValue();
    // Only the member of the current mode is written; the other two keep their values. The cast
    // drops any fraction, so 7.0 is stored as stitch 7.
    if (m_nMode == MODE_STITCH)
        m_nStitchNo = (int)v;
    else if (m_nMode == MODE_CELL)
        m_dCellSize = v;
    else
        m_dZoomFactor = v;
    QDialog::accept();
}

CVectorFontDlg::CVectorFontDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(g_DialogText(53058));
    auto* form = new QFormLayout(this);
    m_wndFontCombo = new CFontPreviewCombo(this);
    m_editSize = new CGeneralEdit(this);
    m_editSpacing = new CGeneralEdit(this);
    m_editText = new QPlainTextEdit(this);
    // Puts a field and its "mm" label into one row widget, since the form takes a single widget
    // per row. Adding the field to the row's layout moves it from the dialog to the row as its
    // parent.
    auto withUnit = [this](QWidget* w) {
        auto* row = new QWidget(this);
        auto* h = new QHBoxLayout(row);
        h->setContentsMargins(0, 0, 0, 0);
        h->addWidget(w);
        h->addWidget(new QLabel(QStringLiteral("mm"), row));
        return row;
    };
    form->addRow(g_DialogText(53059), m_wndFontCombo);
    form->addRow(g_DialogText(53060), withUnit(m_editSize));
    form->addRow(g_DialogText(53061), withUnit(m_editSpacing));
    form->addRow(m_editText);
    form->addRow(OkCancel(this));
    // Keeps the name in step with the combo while the dialog is open. Empty text is ignored, so a
    // combo without a current entry does not wipe the name.
    connect(m_wndFontCombo, &QComboBox::currentTextChanged, this, [this](const QString& name) {
        if (!name.isEmpty()) m_strFontName = C(name);
    });
}

void CVectorFontDlg::showEvent(QShowEvent* event)
{
    if (!m_bInitDone) OnInitDialog();
    QDialog::showEvent(event);
}

void CVectorFontDlg::OnInitDialog()
{
    m_bInitDone = true;
    m_editText->setPlainText(Q(m_strText));
    m_editSize->SetLimits(2.5, 100.0);
    m_editSize->SetStep(0.01);
    m_editSize->SetPrecision(2);
    m_editSize->SetValue(m_dSize);
    m_editSpacing->SetLimits(0.0, 100.0);
    m_editSpacing->SetStep(0.01);
    m_editSpacing->SetPrecision(2);
    m_editSpacing->SetValue(m_dSpacing);
    // Copied before Init(), because any change of the combo's text runs the connected handler and
    // overwrites m_strFontName; the font asked for would then be lost before SelectFont().
    const CString wanted = m_strFontName;
    m_wndFontCombo->SetPreviewHeight(20);
    m_wndFontCombo->Init();
    m_wndFontCombo->SelectFont(Q(wanted));
    // Takes the name the combo ended on, which need not be the one asked for.
    m_strFontName = C(m_wndFontCombo->currentText());
    // With the text focused and selected, the first typing replaces it.
    m_editText->setFocus();
    m_editText->selectAll();
    m_editText->ensureCursorVisible();
}

// Text, size and spacing are stored only here, so Cancel leaves those three as they were.
void CVectorFontDlg::accept()
{
    m_strText = C(m_editText->toPlainText());
    m_dSize = m_editSize->GetValue();
    m_dSpacing = m_editSpacing->GetValue();
    m_strFontName = C(m_wndFontCombo->currentText());
    QDialog::accept();
}

// The strings are the keys callers ask for, so renaming one breaks its callers. A dialog made this
// way starts with the member defaults, and its mode and values must be set before it is shown.
void g_RegisterShellDialogs()
{
    CDialogSeam::RegisterDialog("CZoomFactorDlg", [](QWidget* parent) { return new CZoomFactorDlg(parent); });
    CDialogSeam::RegisterDialog("CVectorFontDlg", [](QWidget* parent) { return new CVectorFontDlg(parent); });
}
