// The object list's mouse, keys, context menu and the messages it sends to the design view.
#include "panes/primitivelist_view.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <QVariantMap>
#include <QWheelEvent>

#include "afxmsgbox.h"
#include "afxvkeys.h"
#include "globals/dialog_seam.h"
#include "globals/frame_services.h"
#include "globals/resources.h"
#include "globals/settings.h"
#include "model/nrvstyle.h"
#include "panes/primitivelist_bar.h"
#include "primitives/nrvprimitive.h"
#include "view/nrvembview.h"

namespace {

CNrvPrimitive* P(CObject* o) { return static_cast<CNrvPrimitive*>(o); }

struct MenuItem {
    UINT id;  // 0 for a separator
    int textId;
};

// Menu 153, the object list's popup menu, in order.
const MenuItem kMenu[] = {{33150, 56010}, {0, 0},         {33151, 56011}, {33152, 56012}, {0, 0},
                          {33155, 56013}, {33156, 56014}, {33157, 56015}, {0, 0},         {33162, 56016},
                          {33163, 56017}, {0, 0},         {33158, 56018}, {33159, 56019}, {33160, 56020},
                          {33161, 56021}, {0, 0},         {33167, 56022}, {33168, 56023}, {0, 0},
                          {33164, 56024}};

}  // namespace

CPrimitivelistView::CPrimitivelistView(QWidget* parent) : QAbstractScrollArea(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setFrameShape(QFrame::StyledPanel);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setMouseTracking(true);
    SetScrollSizes();
}

CPrimitivelistView::~CPrimitivelistView()
{
    DeleteRows();
    DeleteUnits();
}

LRESULT CPrimitivelistView::SendToView(UINT msg, WPARAM w, LPARAM l)
{
    CNrvEmbView* view = g_FrameServices().GetActiveEmbView();
    return view ? view->OnViewMessage(msg, w, l) : 0;
}

LRESULT CPrimitivelistView::SendToFrame(UINT msg, WPARAM w, LPARAM l)
{
    return m_sendFrame ? m_sendFrame(msg, w, l) : SendToView(msg, w, l);
}

void CPrimitivelistView::ForwardKey(QKeyEvent* e)
{
    const UINT vk = AfxVirtualKeyFromQt(e->key(), (e->modifiers() & Qt::KeypadModifier) ? 1 : 0);
    SendToView(WM_PANE_KEYDOWN, vk, e->isAutoRepeat() ? 0x40000001 : 1);
    CNrvEmbView* view = g_FrameServices().GetActiveEmbView();
    if (!view) return;
    view->PreTranslateKey(e->key(), 0);
    if (vk != 17 && vk != 16) view->setFocus();
}

void CPrimitivelistView::keyPressEvent(QKeyEvent* e)
{
    ForwardKey(e);
    e->accept();
}

CPoint CPrimitivelistView::ContentPoint(const QPoint& p) const
{
    return CPoint(p.x() + horizontalScrollBar()->value(), p.y() + verticalScrollBar()->value());
}

void CPrimitivelistView::FocusBar()
{
    if (parentWidget()) parentWidget()->setFocus();
}

void CPrimitivelistView::scrollContentsBy(int, int) { viewport()->update(); }

void CPrimitivelistView::resizeEvent(QResizeEvent* e)
{
    QAbstractScrollArea::resizeEvent(e);
    SetScrollSizes();
}

CRect CPrimitivelistView::SelectionExtent() const
{
    CRect rc;
    rc.SetRectEmpty();
    if (m_pStyle) m_pStyle->GetSelectionExtent(rc);
    return rc;
}

void CPrimitivelistView::Select(CNrvPrimitive* obj, int on, CRect& rc, bool appendOrder)
{
    CNrvPrimitive* target = obj->IsTopLevel() ? obj : m_pStyle->GetTopGroupOf(obj);
    if (!target) target = obj;
    target->SetSelected(on);
    if (on && appendOrder) m_pStyle->m_listSelectOrder.AddTail(obj);
    RECT b;
    obj->GetFullBounds(b);
    rc.UnionRect(rc, CRect(b));
}

CRect CPrimitivelistView::SelectFromItem(CDrawItemUnitRect* row, bool swatch, bool shift, bool ctrl)
{
    CRect rc;
    rc.SetRectEmpty();
    if (!m_pStyle || !row) return rc;
    if (swatch) {
        CColorPrimitiveUnit* u = row->m_pUnit;
        std::vector<CNrvPrimitive*> objs;
        for (const CObList* l : {&u->m_listOwn, &u->m_listContinued})
            for (POSITION p = l->GetHeadPosition(); p;) objs.push_back(P(l->GetNext(p)));
        if (shift) {
            CNrvPrimitive* last = !u->m_listOwn.IsEmpty() ? P(u->m_listOwn.GetTail())
                                  : !u->m_listContinued.IsEmpty() ? P(u->m_listContinued.GetHead())
                                                                  : nullptr;
            if (last) m_pStyle->SelectRangeTo(last);
            return rc;
        }
        if (ctrl) {
            const int all = IsUnitSelected(u);
            for (CNrvPrimitive* o : objs) Select(o, all ? 0 : 1, rc, !all);
            return rc;
        }
        rc = SelectionExtent();
        m_pStyle->DeselectAll();
        for (CNrvPrimitive* o : objs) Select(o, 1, rc, true);
        return rc;
    }
    CNrvPrimitive* o = row->m_pObject;
    if (!o) return rc;
    if (o->IsSelected() && !ctrl) return rc;
    if (shift) {
        m_pStyle->SelectRangeTo(o);
        return rc;
    }
    if (ctrl) {
        Select(o, o->IsSelected() ? 0 : 1, rc, !o->IsSelected());
        return rc;
    }
    rc = SelectionExtent();
    m_pStyle->DeselectAll();
    Select(o, 1, rc, true);
    return rc;
}

bool CPrimitivelistView::ClickRows(const CPoint& pt, Qt::KeyboardModifiers mods)
{
    const bool shift = mods & Qt::ShiftModifier, ctrl = mods & Qt::ControlModifier;
    CRect rc;
    rc.SetRectEmpty();
    bool hit = false;
    for (POSITION p = m_listRows.GetHeadPosition(); p;) {
        CDrawItemUnitRect* row = m_listRows.GetNext(p);
        if (row->m_rcExpander.PtInRect(pt)) {
            ToggleUnit(row);
            return false;
        }
        if (row->m_rcSwatch.PtInRect(pt)) {
            rc.UnionRect(rc, SelectFromItem(row, true, shift, ctrl));
            hit = true;
        }
        if (row->m_rcThumb.PtInRect(pt)) {
            rc.UnionRect(rc, SelectFromItem(row, false, shift, ctrl));
            hit = true;
        }
    }
    if (!hit) {
        rc.UnionRect(rc, SelectionExtent());
        m_pStyle->DeselectAll();
    }
    if (!rc.IsRectEmpty()) {
        RECT send = rc;
        SendToView(WM_PANE_REFRESH, reinterpret_cast<WPARAM>(&send), 2);
        viewport()->repaint();
    }
    FocusBar();
    return true;
}

void CPrimitivelistView::mousePressEvent(QMouseEvent* e)
{
    const CPoint pt = ContentPoint(e->position().toPoint());
    if (e->button() == Qt::LeftButton) {
        FocusBar();
        if (!m_pStyle) return;
        m_ptDown = m_ptCurrent = pt;
        m_bPressed = 1;
        ClickRows(pt, e->modifiers());
        return;
    }
    if (e->button() == Qt::RightButton) {
        if (!m_pStyle) return;
        if (m_pStyle->HasSelectedEditableObject()) {
            ShowContextMenu(e->globalPosition().toPoint());
        } else if (ClickRows(pt, e->modifiers()) && m_pStyle && m_pStyle->HasSelectedEditableObject()) {
            ShowContextMenu(e->globalPosition().toPoint());
        }
        FocusBar();
    }
}

void CPrimitivelistView::mouseDoubleClickEvent(QMouseEvent*) { FocusBar(); }

CDrawItemUnitRect* CPrimitivelistView::DropTarget(const CPoint& pt, bool& after) const
{
    after = false;
    for (POSITION p = m_listRows.GetHeadPosition(); p;) {
        CDrawItemUnitRect* row = m_listRows.GetNext(p);
        const int r = row->m_nRow;
        if (CRect(10, 36 * r + 14, 90, 36 * r + 50).PtInRect(pt)) return row;
    }
    const int n = m_nRowCount - 1;
    if (pt.x >= 11 && pt.x <= 89 && pt.y > 36 * n + 50 && !m_listRows.IsEmpty()) {
        after = true;
        return m_listRows.GetTail();
    }
    return nullptr;
}

int CPrimitivelistView::DropRowNumber(const CPoint& pt) const
{
    bool after = false;
    const CDrawItemUnitRect* row = DropTarget(pt, after);
    if (!row) return 0;
    return after ? m_nLastStitched + 1 : row->m_nRow;
}

void CPrimitivelistView::MoveSelection(int after, int target)
{
    if (!m_pStyle) return;
    CRect rc = SelectionExtent();
    m_pStyle->MoveSelectionInStitchOrder(after, target);
    rc.UnionRect(rc, SelectionExtent());
    Relayout();
    RECT send = rc;
    SendToView(WM_PANE_REFRESH, reinterpret_cast<WPARAM>(&send), 1);
    viewport()->repaint();
}

void CPrimitivelistView::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton || !m_pStyle) return;
    m_ptCurrent = ContentPoint(e->position().toPoint());
    viewport()->unsetCursor();
    if (m_bPressed && std::abs(m_ptCurrent.y - m_ptDown.y) > 2 && m_pStyle->HasEditableSelection()) {
        m_bPressed = 0;
        bool after = false;
        CDrawItemUnitRect* row = DropTarget(m_ptCurrent, after);
        if (row && !row->m_bImageGroup && !row->m_bVectorGroup) {
            CColorPrimitiveUnit* u = row->m_pUnit;
            CNrvPrimitive* ref = nullptr;
            int side = after ? 1 : 0;
            const bool own = !u->m_listOwn.IsEmpty();
            switch (row->m_nKind) {
            case CDrawItemUnitRect::KIND_HEADER:
                if (own) ref = P(after ? u->m_listOwn.GetTail() : u->m_listOwn.GetHead());
                else {
                    ref = u->m_listContinued.IsEmpty() ? nullptr : P(u->m_listContinued.GetHead());
                    side = 1;
                }
                break;
            case CDrawItemUnitRect::KIND_OBJECT:
            case CDrawItemUnitRect::KIND_HEADER_OBJECT: ref = row->m_pObject; break;
            case CDrawItemUnitRect::KIND_COLLAPSED:
                if (own) ref = P(after ? u->m_listOwn.GetTail() : u->m_listOwn.GetHead());
                break;
            default: break;
            }
            if (ref && !ref->IsSelected()) MoveSelection(side, ref->GetNumber());
        }
    }
    m_ptDown = m_ptCurrent;
    m_bPressed = 0;
    m_nCursorKind = CURSOR_NONE;
    FocusBar();
}

void CPrimitivelistView::mouseMoveEvent(QMouseEvent* e)
{
    if (!m_pStyle) return;
    m_ptCurrent = ContentPoint(e->position().toPoint());
    if (!m_bPressed || m_ptCurrent.y == m_ptDown.y || !m_pStyle->HasEditableSelection()) {
        m_nCursorKind = CURSOR_NONE;
    } else {
        m_nCursorKind = CURSOR_REFUSED;
        const int r = DropRowNumber(m_ptCurrent);
        if (m_pStyle->HasEditableStitchedSelection() && r >= m_nFirstStitched && r <= m_nLastStitched + 1)
            m_nCursorKind = CURSOR_DROP;
    }
    UpdateCursor();
}

void CPrimitivelistView::UpdateCursor()
{
    if (m_nCursorKind == CURSOR_DROP) {
        const QImage pic = g_PrimitivelistBitmap(1009);
        viewport()->setCursor(QCursor(QPixmap::fromImage(pic), 0, 0));
    } else if (m_nCursorKind == CURSOR_REFUSED) {
        viewport()->setCursor(Qt::ForbiddenCursor);
    } else {
        viewport()->unsetCursor();
    }
}

void CPrimitivelistView::wheelEvent(QWheelEvent* e)
{
    if (!m_pStyle) return;
    const int before = verticalScrollBar()->value();
    verticalScrollBar()->triggerAction(e->angleDelta().y() > 0 ? QAbstractSlider::SliderPageStepSub
                                                               : QAbstractSlider::SliderPageStepAdd);
    if (verticalScrollBar()->value() != before) {
        setFocus();
        viewport()->repaint();
    }
    e->accept();
}

void CPrimitivelistView::ScrollToSelection()
{
    for (POSITION p = m_listRows.GetHeadPosition(); p;) {
        CDrawItemUnitRect* row = m_listRows.GetNext(p);
        if (!row->m_pObject || !row->m_pObject->IsSelected()) continue;
        if (row->m_rcThumb.IsRectEmpty()) return;
        const int y = verticalScrollBar()->value();
        const CRect window(0, y, viewport()->width(), y + viewport()->height());
        CRect out;
        if (out.IntersectRect(row->m_rcThumb, window)) return;
        const int move = (row->m_rcThumb.top + row->m_rcThumb.bottom) / 2 - (window.top + window.bottom) / 2;
        verticalScrollBar()->setValue(y + move);
        viewport()->update();
        return;
    }
}

// ---- the context menu ----------------------------------------------------------------------------

int CPrimitivelistView::IsMenuCommandEnabled(UINT id) const
{
    const CNrvStyle* s = m_pStyle;
    if (id == 33167) return s && s->HasTwoStitchedSelected();
    if (!s) return 0;
    switch (id) {
    case 33150:
    case 33151:
    case 33168: return 1;
    case 33152: return s->HasEditableSelection();
    case 33155: return s->HasUnlockedSelection();
    case 33156:
    case 33157: return s->HasLockedSelection();
    case 33162: return s->CanGroupSelection();
    case 33163: return s->HasSelectedGroup();
    case 33158: return s->HasHiddenSelected();
    case 33159:
    case 33160:
    case 33161:
    case 33164: return s->HasSelectedVisibleObject();
    default: return 0;
    }
}

UINT CPrimitivelistView::ShowContextMenu(const QPoint& global)
{
    QMenu menu(this);
    for (const MenuItem& m : kMenu) {
        if (!m.id) {
            menu.addSeparator();
            continue;
        }
        QAction* a = menu.addAction(QString::fromStdString(g_LoadResString(m.textId).ToUtf8()));
        a->setData(m.id);
        a->setEnabled(IsMenuCommandEnabled(m.id) != 0);
    }
    g_FrameServices().PreparePopup(&menu);
    const UINT id = g_DialogSeam().TrackPopupMenu(&menu, global);
    if (id) OnMenuCommand(id);
    return id;
}

void CPrimitivelistView::OnMenuCommand(UINT id)
{
    if (!IsMenuCommandEnabled(id)) return;
    switch (id) {
    case 33168: return;  // split has no action here
    case 33150:
    case 33167: SendToFrame(WM_PANE_COMMAND, id, 0); return;
    case 33164: {
        QVariantMap v;
        v[QStringLiteral("m_nPosition")] = 0;
        v[QStringLiteral("m_nMinNumber")] = m_nFirstStitched;
        v[QStringLiteral("m_nMaxNumber")] = m_nLastStitched;
        v[QStringLiteral("m_nNumber")] = m_nFirstStitched;
        if (g_DialogSeam().DoModal("CReOrderDlg", v, this) != IDOK) return;
        const int k = v.value(QStringLiteral("m_nNumber")).toInt();
        const int side = v.value(QStringLiteral("m_nPosition")).toInt();
        if (k > m_nLastStitched - 1 || !m_pStyle) return;
        int ref = -1;
        for (POSITION p = m_listObjects.GetHeadPosition(); p;) {
            CNrvPrimitive* o = P(m_listObjects.GetNext(p));
            if (o->GetListOrdinal() == k) {
                ref = o->GetNumber();
                break;
            }
        }
        MoveSelection(side, ref);
        return;
    }
    default:
        SendToFrame(WM_PANE_COMMAND, id, 0);
        viewport()->update();
        viewport()->repaint();
        return;
    }
}
