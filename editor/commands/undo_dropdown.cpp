/*
 * Shows the recorded undo or redo steps in a menu under a tool button and passes the user's choice
 * on to a step source. Opening the menu fetches fresh step texts into the button and then builds a
 * new bar, which reads them while it is constructed. The bar holds the list and a label band;
 * moving the pointer over the list sets the selection and the label together. Releasing the mouse
 * on a row goes through the button to the source, with a count one higher than the number of
 * chosen steps, and then closes the menu.
 */
#include "commands/undo_dropdown.h"

#include <QApplication>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QWidgetAction>

#include "globals/command_registry.h"
#include "globals/frame_services.h"
#include "globals/resources.h"

namespace {

QString Q(const CString& s) { return QString::fromStdU16String(s.Utf16()); }

// A step text is the command's prompt and tip; the list shows the tip.
QString ShownText(const CString& text)
{
    const QString s = Q(text);
    // Text after the last line break is shown: "Undo move\nMove" gives "Move". A text without a
    // line break is shown whole.
    const qsizetype nl = s.lastIndexOf(QLatin1Char('\n'));
    return nl < 0 ? s : s.mid(nl + 1);
}

QFont MenuFont() { return QApplication::font("QMenu"); }

}  // namespace

// ---- Button ----------------------------------------------------------------------------------

CUndoButton::CUndoButton(UINT id, CUndoStepSource* source, QWidget* parent)
    : QToolButton(parent), m_nId(id), m_pSource(source)
{
    setObjectName(QString::number(id));
    setText(Q(g_LoadResString(IsUndo() ? 50412 : 50413)));
    // The button is split: its arrow opens the list, while its body emits clicked and runs the
    // plain command registered under the same id.
    setPopupMode(QToolButton::MenuButtonPopup);
    m_pMenu = new CUndoMenu(this);
    setMenu(m_pMenu);
    // Each opening lists the steps as they are then.
    connect(m_pMenu, &QMenu::aboutToShow, this, [this] { CreatePopupMenu(); });
    connect(this, &QToolButton::clicked, this, [this] {
        if (CCommandRegistry* reg = g_FrameServices().GetCommands()) reg->TriggerCommand(m_nId);
    });
}

CUndoMenu* CUndoButton::CreatePopupMenu()
{
    // A disabled button keeps its old texts and bar.
    if (!isEnabled()) return nullptr;
    m_nStepsToPerform = 0;
    m_lstActions.RemoveAll();
    if (m_pSource) m_pSource->GetStepDescriptions(m_nId, m_lstActions);
    // This must follow the fetching of the texts, because the new bar fills its list from them in
    // its constructor. Without a source the list is simply empty.
    m_pMenu->Rebuild();
    return m_pMenu;
}

void CUndoButton::PerformSteps(int count)
{
    // Stored before the call, so that GetStepsToPerform already reports the choice while the
    // source carries it out.
    m_nStepsToPerform = count;
    if (m_pSource) m_pSource->UndoRedoSteps(m_nId, count);
}

// ---- Menu ------------------------------------------------------------------------------------

CUndoMenu::CUndoMenu(CUndoButton* button) : QMenu(button), m_pButton(button) {}

void CUndoMenu::Rebuild()
{
    clear();  // the old action goes, and its bar with it
    auto* action = new QWidgetAction(this);
    m_pBar = new CUndoBar(m_pButton);
    // The action takes ownership of the bar, so the next clear() frees both. m_pBar is replaced in
    // the same call and does not keep pointing at the old bar.
    action->setDefaultWidget(m_pBar);
    addAction(action);
}

// ---- Bar -------------------------------------------------------------------------------------

CUndoBar::CUndoBar(CUndoButton* button, QWidget* parent)
    : QWidget(parent), m_pButton(button), m_nLabelHeight(QFontMetrics(MenuFont()).height() + 2)
{
    setFont(MenuFont());
    setFixedSize(WIDTH, HEIGHT);
    m_pList = new CUndoListBox(this);
    m_pList->setFont(MenuFont());
    for (POSITION p = button->GetStepTexts().GetHeadPosition(); p;)
        m_pList->addItem(ShownText(button->GetStepTexts().GetNext(p)));
    // Qt holds back the resize event of a widget that is not yet shown, so the first layout is
    // done here, once the rows exist.
    LayOut();
}

void CUndoBar::SetLabel(int steps)
{
    CString label = g_LoadResString(m_pButton->IsUndo() ? 50412 : 50413);
    CString number;
    number.Format(L"%d", steps);
    m_strLabel = label + number + g_LoadResString(50925);
    // Only the label band is redrawn, and at once, so the number keeps up with the pointer.
    repaint(m_rectLabel);
}

void CUndoBar::LayOut()
{
    const QRect inner = rect().adjusted(2, 2, -2, -2);
    // QRect::bottom() is the last row inside the rectangle, hence the + 1. At a height of 144 the
    // inner area covers rows 2 to 141; a label 18 high takes 124 to 141 and the list 2 to 121,
    // leaving a gap of two rows.
    m_rectLabel = QRect(inner.left(), inner.bottom() - m_nLabelHeight + 1, inner.width(), m_nLabelHeight);
    m_pList->setGeometry(QRect(inner.left(), inner.top(), inner.width(), m_rectLabel.top() - 2 - inner.top()));
    m_pList->clearSelection();
    if (m_pList->count() > 0) m_pList->item(0)->setSelected(true);
    SetLabel(1);
    m_pList->scrollToTop();
}

void CUndoBar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Laying out again also resets the choice to the first step.
    LayOut();
}

void CUndoBar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QPalette& pal = palette();
    p.fillRect(rect(), pal.color(QPalette::Window));
    // A sunken frame: shadow along the top and left, highlight along the bottom and right.
    const QRect& r = m_rectLabel;
    p.setPen(pal.color(QPalette::Dark));
    p.drawLine(r.topLeft(), r.topRight());
    p.drawLine(r.topLeft(), r.bottomLeft());
    p.setPen(pal.color(QPalette::Light));
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomRight());
    p.setFont(MenuFont());
    p.setPen(pal.color(QPalette::WindowText));
    p.drawText(r.adjusted(1, 1, -1, -1), Qt::AlignCenter, Q(m_strLabel));
}

// ---- List ------------------------------------------------------------------------------------

CUndoListBox::CUndoListBox(CUndoBar* bar) : QListWidget(bar), m_pBar(bar)
{
    setSelectionMode(QAbstractItemView::MultiSelection);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    setMouseTracking(true);
    // Mouse events of a scroll area arrive at its viewport, which needs tracking too; otherwise
    // moves would be reported only while a button is held.
    viewport()->setMouseTracking(true);
}

// In multi-selection mode the base class would toggle the row under the pointer and break the
// unbroken run from the top.
void CUndoListBox::mousePressEvent(QMouseEvent* event) { event->accept(); }

void CUndoListBox::mouseDoubleClickEvent(QMouseEvent* event) { event->accept(); }

void CUndoListBox::mouseMoveEvent(QMouseEvent* event)
{
    QListWidget::mouseMoveEvent(event);
    const QModelIndex index = indexAt(event->position().toPoint());
    // Off the rows the last choice and its label stay as they are.
    if (!index.isValid()) return;
    const int i = index.row();
    for (int j = 0; j < count(); ++j) item(j)->setSelected(j <= i);
    m_pBar->SetLabel(i + 1);
}

void CUndoListBox::mouseReleaseEvent(QMouseEvent* event)
{
    if (!indexAt(event->position().toPoint()).isValid()) {
        QListWidget::mouseReleaseEvent(event);
        return;
    }
    // The source performs count - 1 steps: with the pointer on the third row, three rows are
    // selected, 4 is passed and 3 steps are performed. The selection is read before the base class
    // handles the release.
    m_pBar->GetButton()->PerformSteps((int)selectedItems().size() + 1);
    QListWidget::mouseReleaseEvent(event);
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (auto* menu = qobject_cast<QMenu*>(w)) {
            menu->close();
            break;
        }
}
