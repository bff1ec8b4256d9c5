/*
 * Turns a repeating set of offsets into points on vertical rows and keeps the drawing, the table
 * and the typed value in step. The widget works in pixels and the dialog in percent, so
 * SetColumnOffset converts one way and OnPatternOffset converts back what a finished drag reports.
 * Only the rows of the first period are independent; later rows copy them. Callers set name,
 * period and offsets before the dialog is shown, because OnInitDialog reads them once. Edits stay
 * in the table and m_arrValues until OnSave copies them to m_nValues and writes the file.
 */
#include "dialogs/library/pattern_dialog.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "afxgdi.h"
#include "afxmsgbox.h"
#include "controls/general_edit.h"
#include "dialogs/dialog_text.h"
#include "fendral/libraryfiles.h"
#include "globals/dialog_seam.h"
#include "globals/resources.h"
#include "panels/panel_mechanics.h"
#include "quorith/numbers.h"

namespace {

QString Q(const CString& s) { return QString::fromStdString(s.ToUtf8()); }
CString C(const QString& s) { return CString::FromUtf8(s.toStdString()); }

}  // namespace

// ---- CPatternWnd --------------------------------------------------------------------------------

CPatternWnd::CPatternWnd(QWidget* parent) : QWidget(parent) {}

// Row i takes the offset of row i % period, so with period 3 row 5 copies row 2. The loop reads
// only indexes below period, which it never writes. Offsets the repeated rows had before are lost,
// and a longer period later does not bring them back.
void CPatternWnd::SetPeriod(int period, BOOL redraw)
{
    if (period < 1 || period > kRows) period = 4;
    m_nPeriod = period;
    for (int i = period; i < kRows; ++i) m_nOffsets[i] = m_nOffsets[i % period];
    if (redraw) update();
}

// At width 250 with 24 columns part is 10, so row 0 covers x 5 to 14 and row 23 covers 235 to 244.
// Since this wipes the offsets, they have to be set after it, not before.
void CPatternWnd::LayoutColumns()
{
    const int width = this->width();
    const int part = m_nColumns < 1 ? width / 25 : width / (m_nColumns + 1);
    for (int i = 0; i < kRows; ++i) m_rcColumns[i] = QRect();
    const int count = std::min(m_nColumns, kRows);
    for (int i = 0; i < count; ++i) {
        const int left = part / 2 + i * part;
        const int right = std::min(left + part, width);
        m_rcColumns[i] = QRect(QPoint(left, 0), QPoint(right - 1, height() - 1));
        m_nOffsets[i] = 0;
        m_nDragDeltas[i] = 0;
    }
    m_bLaidOut = 1;
}

// Needs the rectangles from LayoutColumns. A 196-pixel row gives (196 - 6) / 2 = 95; a row without
// a rectangle has height 0 and gives -3, which Wrap and OnPatternOffset treat as no travel.
int CPatternWnd::GetTravel(int row) const
{
    if (row < 0 || row >= kRows) row = 0;
    return (m_rcColumns[row].height() - 6) / 2;
}

// Writes one pixel offset to row and to the later rows a period apart, using the period in force
// at the call. With a travel of 95, 50 percent becomes 47, because the cast drops the fraction.
void CPatternWnd::SetColumnOffset(int row, double percent, BOOL redraw)
{
    double fraction = percent / 100.0;
    if (fraction >= 1.0 || fraction < 0.0) fraction = 0.0;
    if (row < 0 || row >= kRows) row = 0;
    const int offset = (int)(GetTravel(row) * fraction);
    const int period = std::max(m_nPeriod, 1);
    for (int r = row; r < std::min(m_nColumns, kRows); r += period) m_nOffsets[r] = offset;
    if (redraw) update();
}

// Shifts an offset by whole travels into 0..f: with f at 95, 100 becomes 5 and -10 becomes 85.
// Exactly f stays f, so callers can get either end of the range.
int CPatternWnd::Wrap(int g, int f) const
{
    // A row too short to move in has a single place.
    if (f <= 0) return 0;
    while (g > f) g -= f;
    while (g < 0) g += f;
    return g;
}

void CPatternWnd::paintEvent(QPaintEvent*)
{
    // Covers a widget painted before its rows were laid out. Repeating it on later paints would
    // reset the offsets.
    if (!m_bLaidOut) LayoutColumns();
    QImage image(size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        CDC dc;
        dc.AttachImage(&image);
        CPen red(PS_SOLID, 1, RGB(255, 0, 0));
        CPen black(PS_SOLID, 1, RGB(0, 0, 0));
        CPen* old = dc.SelectObject(&red);
        if (!m_bDragging)
            for (int& d : m_nDragDeltas) d = 0;
        const int period = std::max(m_nPeriod, 1);
        const int count = std::min(m_nColumns, kRows);
        for (int b = 0; b < period && b < count; ++b) {
            for (int r = b; r < count; r += period) {
                const QRect& rc = m_rcColumns[r];
                dc.FillSolidRect(rc.left(), rc.top(), rc.width(), rc.height(), RGB(255, 255, 255));
                // Red marks the first period, whose rows hold the independent offsets; black marks
                // their repeats.
                dc.SelectObject(r < period ? &red : &black);
                const int x = (rc.left() + rc.left() + rc.width()) / 2;
                dc.MoveTo(x, rc.top());
                dc.LineTo(x, rc.top() + rc.height());
                const int f = (rc.height() - 6) / 2;
                const int g = Wrap(m_nOffsets[r] + m_nDragDeltas[r], f);
                // Points sit one travel apart, and the 6 subtracted is the height of a point, so
                // the last one still fits. At height 196 an offset of 0 gives points at 0, 95 and
                // 190, and an offset of 47 gives 47 and 142.
                for (int k = 0; g + k * f <= rc.height() - 6; ++k) {
                    const int y = rc.top() + g + k * f;
                    dc.FillSolidRect(CRect(x - 3, y + 1, x + 3, y + 5), RGB(0, 0, 255));
                    dc.FillSolidRect(CRect(x - 2, y, x + 2, y + 6), RGB(0, 0, 255));
                    dc.FillSolidRect(CRect(x - 2, y + 1, x + 2, y + 5), RGB(0, 0, 128));
                    // With f at 0 or below the position never moves past the loop's limit, so one
                    // point is drawn and the loop ends here.
                    if (f <= 0) break;
                }
            }
        }
        // The pens are destroyed before dc at the end of the block, so neither may still be
        // selected.
        dc.SelectObject(old);
    }
    QPainter(this).drawImage(0, 0, image);
}

void CPatternWnd::mousePressEvent(QMouseEvent* event)
{
    if (m_bEditable && !m_bDragging && event->button() == Qt::LeftButton) {
        const QPoint at = event->position().toPoint();
        for (int i = 0; i < std::min(m_nColumns, kRows); ++i) {
            if (!m_rcColumns[i].contains(at)) continue;
            m_nDragColumn = i;
            m_ptDragStart = at;
            m_bDragging = 1;
            break;
        }
    }
    QWidget::mousePressEvent(event);
}

void CPatternWnd::mouseMoveEvent(QMouseEvent* event)
{
    if (m_bEditable && m_bDragging) {
        const int period = std::max(m_nPeriod, 1);
        const int delta = event->position().toPoint().y() - m_ptDragStart.y();
        // Any repeat can be grabbed: column 6 with period 4 moves rows 2, 6, 10 and so on. The
        // delta is measured from the press point, so it replaces the last one, and m_nOffsets
        // stays as it was until the release.
        for (int r = m_nDragColumn % period; r < std::min(m_nColumns, kRows); r += period) m_nDragDeltas[r] = delta;
        update();
    }
    QWidget::mouseMoveEvent(event);
}

void CPatternWnd::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_bEditable && m_bDragging && event->button() == Qt::LeftButton) {
        const int period = std::max(m_nPeriod, 1);
        const int row = m_nDragColumn % period;
        for (int r = row; r < std::min(m_nColumns, kRows); r += period) {
            m_nOffsets[r] = Wrap(m_nOffsets[r] + m_nDragDeltas[r], GetTravel(r));
            m_nDragDeltas[r] = 0;
        }
        m_bDragging = 0;
        update();
        // Sent after the offsets are stored, with the row reduced to the first period, because the
        // dialog lists only those rows.
        emit patternOffset(row, m_nOffsets[row]);
    }
    QWidget::mouseReleaseEvent(event);
}

// ---- CPatterndlg --------------------------------------------------------------------------------

CPatterndlg::CPatterndlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(g_DialogText(53240));
    auto* layout = new QVBoxLayout(this);
    auto* fields = new QGridLayout();
    auto label = [this](int textId) {
        auto* l = new QLabel(g_DialogText(textId), this);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return l;
    };
    m_editName = new QLineEdit(this);
    m_editName->setObjectName(QStringLiteral("5005"));
    fields->addWidget(label(53241), 0, 0);
    fields->addWidget(m_editName, 0, 1);
    fields->setColumnStretch(2, 1);
    // This edit and valuePlace only hold the grid cells for 5006 and 5007 until the CGeneralEdit
    // controls take over those ids below.
    auto* countPlace = new QLineEdit(this);
    countPlace->setObjectName(QStringLiteral("5006"));
    fields->addWidget(label(53242), 0, 3);
    fields->addWidget(countPlace, 0, 4);
    auto* valuePlace = new QLineEdit(this);
    valuePlace->setObjectName(QStringLiteral("5007"));
    fields->addWidget(label(53243), 1, 3);
    fields->addWidget(valuePlace, 1, 4);
    layout->addLayout(fields);

    auto* middle = new QHBoxLayout();
    auto* group = new QGroupBox(g_DialogText(53244), this);
    group->setObjectName(QStringLiteral("5003"));
    auto* groupLayout = new QVBoxLayout(group);
    m_pPreview = new CPatternWnd(group);
    m_pPreview->setObjectName(QStringLiteral("1"));
    m_pPreview->setFixedSize(250, 196);
    groupLayout->addWidget(m_pPreview);
    middle->addWidget(group);
    m_list = new QTableWidget(0, 2, this);
    m_list->setObjectName(QStringLiteral("5002"));
    m_list->setHorizontalHeaderLabels({QStringLiteral("ID"), QStringLiteral("%")});
    m_list->setColumnWidth(0, 30);
    m_list->setColumnWidth(1, 50);
    m_list->verticalHeader()->hide();
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setFixedWidth(126);
    middle->addWidget(m_list);
    layout->addLayout(middle);

    auto* buttons = new QHBoxLayout();
    auto* save = new QPushButton(g_DialogText(53098), this);
    save->setObjectName(QStringLiteral("5001"));
    auto* cancel = new QPushButton(g_DialogText(53006), this);
    cancel->setObjectName(QStringLiteral("2"));
    // Enter never presses a button here.
    for (QPushButton* b : {save, cancel}) b->setAutoDefault(false);
    buttons->addStretch();
    buttons->addWidget(save);
    buttons->addStretch();
    buttons->addWidget(cancel);
    buttons->addStretch();
    layout->addLayout(buttons);

    m_editCount = new CGeneralEdit();
    g_ReplaceControlWithEdit(this, 5006, m_editCount);
    m_editValue = new CGeneralEdit();
    g_ReplaceControlWithEdit(this, 5007, m_editValue);
    // Installed after the replacement so that the filter watches the edits actually in use.
    for (QWidget* w : std::initializer_list<QWidget*>{m_editName, m_editCount, m_editValue, m_list})
        w->installEventFilter(this);
    // Clicks on no row come from the list's viewport, which reports only clicks on a cell.
    m_list->viewport()->installEventFilter(this);

    connect(save, &QPushButton::clicked, this, &CPatterndlg::OnSave);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_list, &QTableWidget::cellClicked, this, [this](int row, int) { OnClickRow(row); });
    connect(m_pPreview, &CPatternWnd::patternOffset, this, &CPatterndlg::OnPatternOffset);
}

QString CPatterndlg::GetName() const { return Q(m_strName); }
void CPatterndlg::SetName(const QString& name) { m_strName = C(name); }

QVariantList CPatterndlg::GetValues() const
{
    QVariantList out;
    for (int v : m_nValues) out << v;
    return out;
}

// Fills all 24 slots: missing entries become 0 and extra ones are ignored, so a list of 3 clears
// slots 3 to 23.
void CPatterndlg::SetValues(const QVariantList& values)
{
    for (int i = 0; i < CPatternWnd::kRows; ++i) m_nValues[i] = i < values.size() ? values[i].toInt() : 0;
}

void CPatterndlg::showEvent(QShowEvent* event)
{
    OnInitDialog();
    QDialog::showEvent(event);
}

void CPatterndlg::OnInitDialog()
{
    // Showing the dialog again keeps the user's edits and does not connect the handlers twice.
    if (m_bInitDone) return;
    m_bInitDone = true;
    m_editName->setText(Q(m_strName));
    m_editCount->SetLimits(1, 24);
    m_editCount->SetStep(1);
    m_editCount->SetPrecision(0);
    if (m_nCount < 1 || m_nCount > CPatternWnd::kRows) m_nCount = 4;
    m_editCount->SetIntValue(m_nCount);
    m_editValue->SetLimits(0, 100);
    m_editValue->SetStep(1);
    m_editValue->SetPrecision(0);
    m_editValue->SetIntValue(m_nValue);

    // The order matters: LayoutColumns clears the offsets and supplies the row heights that
    // SetColumnOffset needs, and SetColumnOffset repeats each value by the period set here.
    m_pPreview->SetPeriod(m_nCount, FALSE);
    m_pPreview->LayoutColumns();
    m_arrValues.clear();
    for (int i = 0; i < m_nCount; ++i) {
        m_pPreview->SetColumnOffset(i, m_nValues[i], FALSE);
        m_arrValues.push_back(m_nValues[i]);
    }
    m_pPreview->update();
    FillList();

    // Connected last, so that filling the fields above does not run the handlers as if the user
    // had typed.
    connect(m_editCount, &QLineEdit::textChanged, this, &CPatterndlg::OnCountChanged);
    connect(m_editValue, &QLineEdit::textChanged, this, &CPatterndlg::OnValueChanged);
}

// Rebuilds the table from m_arrValues but leaves m_nCurRow alone, so after the list shrinks it may
// point past the end; OnValueChanged checks for that.
void CPatterndlg::FillList()
{
    m_list->setRowCount(0);
    m_list->setRowCount((int)m_arrValues.size());
    for (int i = 0; i < (int)m_arrValues.size(); ++i) {
        auto* id = new QTableWidgetItem(QString::number(i + 1));
        id->setTextAlignment(Qt::AlignCenter);
        m_list->setItem(i, 0, id);
        auto* value = new QTableWidgetItem(QString::number(m_arrValues[i]));
        value->setTextAlignment(Qt::AlignCenter);
        m_list->setItem(i, 1, value);
    }
}

void CPatterndlg::SetItemValue(int row, int value)
{
    if (QTableWidgetItem* item = m_list->item(row, 1)) item->setText(QString::number(value));
}

void CPatterndlg::OnClickRow(int row)
{
    // Set before the edit is filled, because a changed text runs OnValueChanged, which writes to
    // the current row; with the old row still set, that row would be overwritten. A row of -1 is
    // stored too, so later typing changes no row.
    m_nCurRow = row;
    if (row < 0 || row >= m_list->rowCount() || !m_list->item(row, 1)) return;
    m_nValue = m_list->item(row, 1)->text().toInt();
    m_editValue->SetIntValue(m_nValue);
}

void CPatterndlg::OnCountChanged()
{
    int count = (int)g_FloatToInt(m_editCount->GetValue());
    if (count == m_nCount) return;
    // Puts the count in use back. If that changes the text, the nested call finds count equal to
    // m_nCount and returns above.
    if (count <= 0) {
        m_editCount->SetIntValue(m_nCount);
        return;
    }
    if (count > CPatternWnd::kRows) count = CPatternWnd::kRows;
    // Going from 4 to 6 appends zeros for rows 4 and 5 and keeps rows 0 to 3. The preview still
    // has the old period here, so SetPeriod below has to run last to copy the first rows over the
    // rest.
    while ((int)m_arrValues.size() < count) {
        m_pPreview->SetColumnOffset((int)m_arrValues.size(), 0, TRUE);
        m_arrValues.push_back(0);
    }
    while ((int)m_arrValues.size() > count) {
        m_arrValues.pop_back();
        m_pPreview->SetColumnOffset((int)m_arrValues.size(), 0, TRUE);
    }
    // Updated before the edit is written, so a nested textChanged sees no difference and stops.
    m_nCount = count;
    m_editCount->SetIntValue(m_nCount);
    m_pPreview->SetPeriod(m_nCount, TRUE);
    m_pPreview->update();
    FillList();
}

// Typing without clicking a row first changes row 0, as m_nCurRow starts at 0. A typed 100 stays
// 100 in the list, although the preview draws it as 0.
void CPatterndlg::OnValueChanged()
{
    int unused = 1;
    m_nValue = g_ReadEditInt(m_editValue, 0, unused);
    if (m_nCurRow < 0 || m_nCurRow >= (int)m_arrValues.size()) return;
    SetItemValue(m_nCurRow, m_nValue);
    m_arrValues[m_nCurRow] = m_nValue;
    m_pPreview->SetColumnOffset(m_nCurRow, m_nValue, TRUE);
}

void CPatterndlg::OnPatternOffset(int row, int offset)
{
    if (row < 0 || row >= (int)m_arrValues.size()) return;
    // The preview reports pixels; the list and the file keep percent of the row's travel, and a
    // full travel is the same place as none.
    const int travel = m_pPreview->GetTravel(row);
    // With a travel of 95, an offset of 19 gives 20 percent, and an offset of 95 gives 100, which
    // is stored as 0.
    int percent = 0;
    if (travel > 0) {
        const double p = offset * 100.0 / travel;
        percent = (int)g_FloatToInt(p);
    }
    if (percent >= 100 || percent < 0) percent = 0;
    m_arrValues[row] = percent;
    SetItemValue(row, percent);
}

void CPatterndlg::OnSave()
{
    m_strName = C(m_editName->text());
    if (m_strName.IsEmpty()) return;
    // Takes the values from the table cells. Slots past the last row keep their earlier contents,
    // and the whole array goes to g_CreateTatamiFile along with the count.
    for (int i = 0; i < m_list->rowCount() && i < CPatternWnd::kRows; ++i)
        if (QTableWidgetItem* item = m_list->item(i, 1)) m_nValues[i] = item->text().toInt();
    if (g_IsExitTatamiFile(m_strName) &&
        g_DialogSeam().MessageBox(g_LoadResString(50522), MB_OKCANCEL) != IDOK)
        return;
    // The new file replaces the old one only once it is fully written, so the old one is not
    // deleted first.
    int ok = 0;
    // An exception ends up as the same failure as a result other than 1: a message, with the
    // dialog left open so the name and values are not lost.
    try {
        ok = g_CreateTatamiFile(m_nCount, m_nValues, m_strName);
    } catch (CException* e) {
        e->Delete();
        ok = 0;
    }
    if (ok != 1) {
        g_DialogSeam().MessageBox(g_LoadResString(50521), MB_OK);
        return;
    }
    g_DialogSeam().MessageBox(g_LoadResString(50520), MB_OK);
    accept();
}

// Handles Enter when the focused control has not consumed it; eventFilter does the same for the
// watched controls, and returns true so they never see the key.
void CPatterndlg::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        m_list->setFocus();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool CPatterndlg::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            m_list->setFocus();
            return true;
        }
    }
    // A click below the last row leaves no row to take typed values.
    if (watched == m_list->viewport() && event->type() == QEvent::MouseButtonRelease) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton && !m_list->indexAt(mouse->position().toPoint()).isValid()) {
            m_list->clearSelection();
            OnClickRow(-1);
        }
    }
    return QDialog::eventFilter(watched, event);
}
