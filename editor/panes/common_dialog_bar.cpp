/*
 * Shows the selection's size, scales and centre in six edit fields and keeps sizes and scales
 * linked while the user types. SetValues fills them, either from a new selection, which also sets
 * the base size behind the scales, or from the live values of a change under way. Typing in a size
 * or scale field runs its handler, which works out the linked values and writes them back as text.
 * Enter sends a message that carries no values; GetSelectionGeometry reads them from the fields.
 * The handlers do nothing until SetSelectionGeometry has set m_bReady.
 */
#include "panes/common_dialog_bar.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QToolButton>

#include "controls/general_edit.h"
#include "globals/resources.h"
#include "globals/settings.h"
#include "quorith/numbers.h"

namespace {

int F(double v) { return (int)g_FloatToInt(v); }

// Two chain links, joined while the ratio is kept.
QIcon KeepRatioPicture(bool kept)
{
    QPixmap pm(20, 20);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(50, 50, 50), 1.6));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(6, 1.5, 8, 7), 3, 3);
    p.drawRoundedRect(QRectF(6, 11.5, 8, 7), 3, 3);
    // The links end at 8.5 and begin again at 11.5, so a stroke from 6 to 14 bridges the gap
    // between them.
    if (kept) p.drawLine(QPointF(10, 6), QPointF(10, 14));
    return QIcon(pm);
}

}  // namespace

CCommonDialogBar::CCommonDialogBar(const QString& title, QWidget* parent) : QDockWidget(title, parent)
{
    auto* body = new QWidget(this);
    auto* grid = new QGridLayout(body);
    grid->setContentsMargins(4, 2, 4, 2);
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(2);
    // The object name is the control id as text, the same number GetField takes. The limits are
    // plain numbers in whichever unit is shown and are not converted for inches.
    auto field = [body](int id, double step, double minimum, double maximum) {
        auto* e = new CGeneralEdit(body);
        e->setObjectName(QString::number(id));
        e->SetStep(step);
        e->SetLimits(minimum, maximum);
        e->SetPrecision(2);
        e->setFixedWidth(70);
        return e;
    };
    m_pWidth = field(IDC_WIDTH, 0.01, 0, 20000);
    m_pHeight = field(IDC_HEIGHT, 0.01, 0, 20000);
    m_pScaleW = field(IDC_SCALE_W, 0.01, 0.001, 10000);
    m_pScaleH = field(IDC_SCALE_H, 0.01, 0.001, 10000);
    m_pCentreX = field(IDC_CENTRE_X, 0.01, -20000, 20000);
    m_pCentreY = field(IDC_CENTRE_Y, 0.01, -20000, 20000);
    for (int i = 0; i < 4; ++i) {
        // The labels stand for width, height, X and Y in this order, which the table below relies
        // on.
        m_pUnits[i] = new QLabel(body);
        m_pUnits[i]->setObjectName(QString::number(5701 + i));
    }
    // Top row: width, its scale, x; bottom row: height, its scale, y. Each takes three columns
    // (label, field, unit), so that no label shares a cell with another's unit.
    const struct {
        int textId;         // the label's text, or 0
        const char* plain;  // or a label that reads the same in every language
        CGeneralEdit* edit;
        QLabel* unit;
        int row, col;
    } cells[6] = {{56030, nullptr, m_pWidth, m_pUnits[0], 0, 0}, {0, nullptr, m_pScaleW, nullptr, 0, 3},
                  {0, "X:", m_pCentreX, m_pUnits[2], 0, 6},      {56031, nullptr, m_pHeight, m_pUnits[1], 1, 0},
                  {0, nullptr, m_pScaleH, nullptr, 1, 3},        {0, "Y:", m_pCentreY, m_pUnits[3], 1, 6}};
    for (const auto& c : cells) {
        if (c.textId) grid->addWidget(new QLabel(QString::fromStdString(g_LoadResString(c.textId).ToUtf8()), body), c.row, c.col);
        else if (c.plain) grid->addWidget(new QLabel(QString::fromLatin1(c.plain), body), c.row, c.col);
        grid->addWidget(c.edit, c.row, c.col + 1);
        // A null unit marks a scale. Its percent label stays out of m_pUnits, so ShowUnits does
        // not overwrite it.
        grid->addWidget(c.unit ? c.unit : new QLabel(QStringLiteral("%"), body), c.row, c.col + 2);
    }
    m_pKeepRatio = new QToolButton(body);
    m_pKeepRatio->setObjectName(QString::number(IDC_KEEP_RATIO));
    m_pKeepRatio->setCheckable(true);
    m_pKeepRatio->setChecked(true);
    m_pKeepRatio->setIcon(KeepRatioPicture(true));
    m_pKeepRatio->setToolTip(QString::fromStdString(g_LoadResString(51058).ToUtf8()));
    // The button spans both rows in column 9, just after the last group's columns 6 to 8; the
    // empty column 10 takes up the spare width.
    grid->addWidget(m_pKeepRatio, 0, 9, 2, 1);
    grid->setColumnStretch(10, 1);
    setWidget(body);

    for (CGeneralEdit* e : {m_pHeight, m_pWidth, m_pScaleH, m_pScaleW, m_pCentreX, m_pCentreY}) {
        e->installEventFilter(this);
        e->SetValue(e == m_pHeight   ? m_dHeight
                    : e == m_pWidth  ? m_dWidth
                    : e == m_pScaleH ? m_dScaleH
                    : e == m_pScaleW ? m_dScaleW
                                     : 0.0);
    }
    // Only what the user types recomputes the linked fields.
    connect(m_pHeight, &QLineEdit::textEdited, this, &CCommonDialogBar::OnHeightChanged);
    // QLineEdit emits textEdited for the user's edits but not for setText, so the text one handler
    // writes into a linked field does not set off that field's handler.
    connect(m_pWidth, &QLineEdit::textEdited, this, &CCommonDialogBar::OnWidthChanged);
    connect(m_pScaleH, &QLineEdit::textEdited, this, &CCommonDialogBar::OnScaleHChanged);
    connect(m_pScaleW, &QLineEdit::textEdited, this, &CCommonDialogBar::OnScaleWChanged);
    connect(m_pKeepRatio, &QToolButton::clicked, this, &CCommonDialogBar::OnKeepRatio);
    ShowUnits();
    // The fields stay grey until SetValues brings a selection's geometry, that is, values with
    // bLive unset.
    EnableFields(FALSE);
}

// Gives null for any other id, including IDC_KEEP_RATIO, which is a button and not an edit field.
CGeneralEdit* CCommonDialogBar::GetField(int id) const
{
    switch (id) {
    case IDC_HEIGHT: return m_pHeight;
    case IDC_WIDTH: return m_pWidth;
    case IDC_SCALE_H: return m_pScaleH;
    case IDC_SCALE_W: return m_pScaleW;
    case IDC_CENTRE_X: return m_pCentreX;
    case IDC_CENTRE_Y: return m_pCentreY;
    default: return nullptr;
    }
}

void CCommonDialogBar::ShowUnits()
{
    const QString unit = g_bUseInchSize ? QStringLiteral("inch") : QStringLiteral("mm");
    for (QLabel* l : m_pUnits) l->setText(unit);
}

void CCommonDialogBar::ShowText(CGeneralEdit* field, double value)
{
    field->setText(QString::asprintf("%.2f", value));
}

// Starts a new base: the later scales are percentages of the size given here. m_bReady is 0 while
// the members and fields are filled, so no handler can work from a half-set state.
void CCommonDialogBar::SetSelectionGeometry(int height, int width, int centreX, int centreY)
{
    m_bReady = 0;
    // Hundredths of a millimetre per shown unit: 2540 becomes 25.4 in millimetres (divided by 100)
    // or 1 in inches (divided by 2540).
    const double unit = g_bUseInchSize ? 100.0 * 25.4 : 100.0;
    m_dHeight = m_dBaseHeight = height / unit;
    m_dWidth = m_dBaseWidth = width / unit;
    m_dScaleH = m_dScaleW = 100.0;
    m_dCentreX = centreX / unit;
    m_dCentreY = centreY / unit;
    m_pHeight->SetValue(m_dHeight);
    m_pWidth->SetValue(m_dWidth);
    m_pScaleH->SetValue(m_dScaleH);
    m_pScaleW->SetValue(m_dScaleW);
    m_pCentreX->SetValue(m_dCentreX);
    m_pCentreY->SetValue(m_dCentreY);
    ShowUnits();
    m_bReady = 1;
}

// Follows a change under way without touching the base size. The two arrays of pointers and the
// given values must keep the same order.
void CCommonDialogBar::SetValues(int height, int width, int scaleH, int scaleW, int centreX, int centreY)
{
    const int given[6] = {height, width, scaleH, scaleW, centreX, centreY};
    double* values[6] = {&m_dHeight, &m_dWidth, &m_dScaleH, &m_dScaleW, &m_dCentreX, &m_dCentreY};
    CGeneralEdit* fields[6] = {m_pHeight, m_pWidth, m_pScaleH, m_pScaleW, m_pCentreX, m_pCentreY};
    for (int i = 0; i < 6; ++i) {
        // Compares in whole hundredths and leaves an unchanged field alone, so its text is not
        // rewritten. With 12.5 stored, a given 1250 is skipped, while 1300 stores 13.0 and shows
        // 13.00.
        if (F(100 * *values[i]) == given[i]) continue;
        *values[i] = given[i] / 100.0;
        if (i < 4) ShowText(fields[i], *values[i]);
        else fields[i]->SetValue(*values[i]);
    }
}

void CCommonDialogBar::SetValues(const SIZE_BAR_VALUES& v)
{
    if (!v.bLive) {
        // A selection's geometry comes in hundredths of a millimetre, whatever the shown unit.
        EnableFields(TRUE);
        // The scales in the record are not used here, because a new selection starts at 100
        // percent.
        SetSelectionGeometry(v.nHeight, v.nWidth, v.nCentreX, v.nCentreY);
        return;
    }
    SetValues(v.nHeight, v.nWidth, v.nScaleH, v.nScaleW, v.nCentreX, v.nCentreY);
}

// Reads the fields, not the stored doubles, and answers in hundredths of the shown unit: a height
// field of 1.00 gives 100 in inches as well as in millimetres.
void CCommonDialogBar::GetSelectionGeometry(int& height, int& width, int& centreX, int& centreY) const
{
    height = F(100 * m_pHeight->GetValue());
    width = F(100 * m_pWidth->GetValue());
    centreX = F(100 * m_pCentreX->GetValue());
    centreY = F(100 * m_pCentreY->GetValue());
}

void CCommonDialogBar::GetSelectionGeometry(SIZE_BAR_VALUES& v) const
{
    GetSelectionGeometry(v.nHeight, v.nWidth, v.nCentreX, v.nCentreY);
    v.nScaleH = F(100 * m_pScaleH->GetValue());
    v.nScaleW = F(100 * m_pScaleW->GetValue());
}

void CCommonDialogBar::EnableFields(BOOL enable)
{
    for (QWidget* w : std::initializer_list<QWidget*>{m_pHeight, m_pWidth, m_pScaleH, m_pScaleW, m_pCentreX,
                                                      m_pCentreY, m_pKeepRatio})
        w->setEnabled(enable != 0);
    update();
}

// Leaves m_bReady at 0, so typing recomputes nothing until SetSelectionGeometry runs again.
void CCommonDialogBar::ResetFields()
{
    m_bReady = 0;
    for (CGeneralEdit* e : {m_pHeight, m_pWidth, m_pCentreX, m_pCentreY}) e->SetValue(0.0);
    m_pScaleH->SetValue(100.0);
    m_pScaleW->SetValue(100.0);
}

// ---- typing -----------------------------------------------------------------------------------------

// A current size of 0 (a flat selection) gives no scale: the linked fields stay as they are.
void CCommonDialogBar::OnHeightChanged()
{
    if (!m_bReady || m_dHeight == 0) return;
    // m_dHeight is not changed here, so each keystroke is measured against the same height and
    // scales do not compound. With 20 stored, typing 3 and then 30 gives 15 and then 150 percent.
    const double scale = m_pHeight->GetValue() / m_dHeight * 100;
    m_dScaleH = scale;
    ShowText(m_pScaleH, scale);
    if (m_bKeepRatio) {
        m_dScaleW = scale;
        // The width comes from its base, not from the last computed width: base 10 at 150 percent
        // gives 15.
        m_dWidth = m_dBaseWidth * scale / 100;
        ShowText(m_pScaleW, scale);
        ShowText(m_pWidth, m_dWidth);
    }
}

// The mirror of OnHeightChanged: the typed width sets the scale, and the height follows from its
// own base when the ratio is kept. The test for 0 prevents a division by zero.
void CCommonDialogBar::OnWidthChanged()
{
    if (!m_bReady || m_dWidth == 0) return;
    const double scale = m_pWidth->GetValue() / m_dWidth * 100;
    m_dScaleW = scale;
    ShowText(m_pScaleW, scale);
    if (m_bKeepRatio) {
        m_dScaleH = scale;
        m_dHeight = m_dBaseHeight * scale / 100;
        ShowText(m_pScaleH, scale);
        ShowText(m_pHeight, m_dHeight);
    }
}

// Works from the base height, so retyping a scale does not build on the previous result: with base
// 20, typing 1, 15 and 150 gives 0.2, 3 and 30. There is no division, so a base of 0 simply gives
// 0.
void CCommonDialogBar::OnScaleHChanged()
{
    if (!m_bReady) return;
    const double scale = m_pScaleH->GetValue();
    m_dHeight = scale / 100 * m_dBaseHeight;
    ShowText(m_pHeight, m_dHeight);
    if (m_bKeepRatio) {
        m_dScaleW = scale;
        m_dWidth = m_dBaseWidth * scale / 100;
        ShowText(m_pScaleW, scale);
        ShowText(m_pWidth, m_dWidth);
    }
}

// The same as OnScaleHChanged with the axes exchanged; without the kept ratio the height and its
// scale stay as they are.
void CCommonDialogBar::OnScaleWChanged()
{
    if (!m_bReady) return;
    const double scale = m_pScaleW->GetValue();
    m_dWidth = scale / 100 * m_dBaseWidth;
    ShowText(m_pWidth, m_dWidth);
    if (m_bKeepRatio) {
        m_dScaleH = scale;
        m_dHeight = m_dBaseHeight * scale / 100;
        ShowText(m_pScaleH, scale);
        ShowText(m_pHeight, m_dHeight);
    }
}

// The member flag decides and the button follows it; both start switched on and must stay in step.
// Switching recomputes no field: the linked ones follow at the next typed change.
void CCommonDialogBar::OnKeepRatio()
{
    m_bKeepRatio = !m_bKeepRatio;
    m_pKeepRatio->setChecked(m_bKeepRatio != 0);
    m_pKeepRatio->setIcon(KeepRatioPicture(m_bKeepRatio != 0));
}

// Sees the key presses of the six fields before they do. Returning true keeps Enter and Tab from
// the field, so neither Qt's own focus change nor the line edit's Enter handling takes place.
bool CCommonDialogBar::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress) return QDockWidget::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        g_FrameServices().SendViewMessage(WM_SIZEBAR_APPLY, 0, 0);
        g_FrameServices().FocusActiveView();
        return true;
    }
    if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
        // The fields in the bar's order, round; the next one's text selected.
        CGeneralEdit* order[6] = {m_pWidth, m_pScaleW, m_pCentreX, m_pHeight, m_pScaleH, m_pCentreY};
        int at = 0;
        for (int i = 0; i < 6; ++i)
            if (order[i] == watched) at = i;
        // Five steps forward in a ring of six is one step back: Backtab on the width, at 0, goes
        // to 5, the Y field.
        const int step = key->key() == Qt::Key_Tab ? 1 : 5;
        // Skips disabled fields. The sixth try comes back to the starting field, so the search
        // ends even when no other is enabled.
        for (int n = 1; n <= 6; ++n) {
            CGeneralEdit* next = order[(at + step * n) % 6];
            if (!next->isEnabled()) continue;
            next->setFocus(Qt::TabFocusReason);
            next->selectAll();
            break;
        }
        return true;
    }
    return QDockWidget::eventFilter(watched, event);
}
