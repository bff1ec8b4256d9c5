/*
 * Lets the user edit a list of cross stitch cells in an embedded view and hands the result back.
 * The cell pointers wait in m_cells, pass to the view on the first show, and return when the
 * dialog closes, is destroyed or is asked for them; m_bInView records which side holds them. Tool
 * buttons set the view's mode, and the view reports back when it changes tool itself. The cells
 * can also travel as plain values through a property.
 */
#include "dialogs/cross_edit_dlg.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QPushButton>
#include <QShowEvent>

#include "dialogs/dialog_text.h"
#include "globals/dialog_seam.h"
#include "globals/own_pictures.h"
#include "globals/settings.h"

CCrossEditDlg::CCrossEditDlg(QWidget* parent) : QDialog(parent) { Build(); }

CCrossEditDlg::CCrossEditDlg(const CString& text, QWidget* parent) : QDialog(parent), m_strText(text) { Build(); }

CCrossEditDlg::~CCrossEditDlg()
{
    // Cells still with the view are fetched first, so the loop frees them too. The view still
    // exists here: Qt deletes child widgets in the base destructor, after this body.
    TakeBackFromView();
    while (!m_cells.IsEmpty()) delete m_cells.RemoveHead();
}

void CCrossEditDlg::Build()
{
    setObjectName(QStringLiteral("533"));
    setWindowTitle(g_DialogText(53000));
    resize(1131, 975);
    auto* grid = new QGridLayout(this);
    m_pEditView = new CCrossEditView(this);
    m_pEditView->setObjectName(QStringLiteral("100002"));
    m_pEditView->setMinimumSize(400, 300);
    grid->addWidget(m_pEditView, 0, 0, 5, 1);
    const int ids[4] = {5782, 5783, 5784, 5785};
    const int tips[4] = {53001, 53002, 53003, 53004};
    static const char* const kToolPictures[4] = {"cross-stitch", "eraser", "pick-colour", "zoom-all"};
    for (int i = 0; i < 4; ++i) {
        auto* b = new QPushButton(this);
        b->setObjectName(QString::number(ids[i]));
        b->setCheckable(true);
        b->setFixedSize(36, 36);
        b->setToolTip(g_DialogText(tips[i]));
        b->setIcon(g_OwnPictureIcon(QString::fromLatin1(kToolPictures[i]), palette()));
        b->setIconSize(QSize(24, 24));
        grid->addWidget(b, i, 1);
        m_btnTools[i] = b;
    }
    grid->setRowStretch(4, 1);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(g_DialogText(53005), QDialogButtonBox::AcceptRole)->setObjectName(QStringLiteral("1"));
    buttons->addButton(g_DialogText(53006), QDialogButtonBox::RejectRole)->setObjectName(QStringLiteral("2"));
    buttons->setCenterButtons(true);
    grid->addWidget(buttons, 5, 0, 1, 2);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_btnTools[0], &QPushButton::clicked, this, [this] { OnCross(); });
    connect(m_btnTools[1], &QPushButton::clicked, this, [this] { OnEraser(); });
    connect(m_btnTools[2], &QPushButton::clicked, this, [this] { OnStraw(); });
    connect(m_btnTools[3], &QPushButton::clicked, this, [this] { OnShowAll(); });
    // Queued, so the slot runs from the event loop after the view has finished the handler that
    // sent the signal.
    connect(m_pEditView, &CCrossEditView::toolChanged, this, [this](int tool) { OnToolReturned(tool); },
            Qt::QueuedConnection);
}

void CCrossEditDlg::SetCells(CCrossEditView::CellList& cells)
{
    m_cells.AddTail(&cells);
}

void CCrossEditDlg::GetCells(CCrossEditView::CellList& cells)
{
    cells.RemoveAll();
    TakeBackFromView();
    cells.AddTail(&m_cells);
    m_cells.RemoveAll();
}

void CCrossEditDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!m_bInitDone) OnInitDialog();
}

void CCrossEditDlg::OnInitDialog()
{
    m_bInitDone = true;
    m_pEditView->OnInitialUpdate();
    m_pEditView->SetCellList(m_cells);
    // Empties the list without deleting the cells, which the view now holds. Pointers left here
    // would be appended again by TakeBackFromView and deleted twice.
    m_cells.RemoveAll();
    m_bInView = true;
    SetTool(0, CCrossEditView::TOOL_PAINT);
}

void CCrossEditDlg::SetTool(int button, int mode)
{
    // A click has already flipped the checkable button, so clicking the active tool would release
    // it; setting all four states keeps it down.
    for (int i = 0; i < 4; ++i) m_btnTools[i]->setChecked(i == button);
    m_pEditView->SetToolMode(mode);
}

void CCrossEditDlg::OnShowAll()
{
    for (int i = 0; i < 4; ++i) m_btnTools[i]->setChecked(false);
    const CRect& b = m_pEditView->m_rcBound;
    m_pEditView->ZoomToRect(b.left, b.top, b.right, b.bottom);
}

void CCrossEditDlg::OnToolReturned(int tool)
{
    if (tool != CCrossEditView::TOOL_PAINT && tool != CCrossEditView::TOOL_ERASE) return;
    // The index fits only while TOOL_PAINT is 1 and TOOL_ERASE 2, giving buttons 0 and 1 as in
    // OnCross and OnEraser.
    for (int i = 0; i < 4; ++i) m_btnTools[i]->setChecked(i == tool - 1);
}

void CCrossEditDlg::done(int result)
{
    // The cells come back from the view however the dialog closes.
    TakeBackFromView();
    // Comes last because it emits finished; slots on that signal already find the cells in
    // m_cells.
    QDialog::done(result);
}

void CCrossEditDlg::TakeBackFromView()
{
    if (!m_bInView) return;
    CCrossEditView::CellList back;
    m_pEditView->GetCellList(back);
    m_cells.AddTail(&back);
    m_bInView = false;
}

QVariantList CCrossEditDlg::CellDataProperty() const
{
    const CCrossEditView::CellList& from = m_bInView ? m_pEditView->m_CellList : m_cells;
    QVariantList out;
    for (POSITION p = from.GetHeadPosition(); p;) {
        const CCrossCellData* c = from.GetNext(p);
        out.append(QVariant(QVariantList{c->m_rcCell.left, c->m_rcCell.top, c->m_rcCell.right, c->m_rcCell.bottom,
                                         (uint)c->m_clrCell}));
    }
    return out;
}

void CCrossEditDlg::SetCellDataProperty(const QVariantList& cells)
{
    while (!m_cells.IsEmpty()) delete m_cells.RemoveHead();
    for (const QVariant& v : cells) {
        const QVariantList f = v.toList();
        // An entry without exactly five fields is skipped, so fewer cells may result than were
        // given.
        if (f.size() != 5) continue;
        auto* cell = new CCrossCellData;
        cell->m_rcCell = CRect(f[0].toInt(), f[1].toInt(), f[2].toInt(), f[3].toInt());
        const CRect& r = cell->m_rcCell;
        // Points 0 and 1 span one diagonal, 2 and 3 the other: a cell (0, 0, 10, 20) gives (0, 0),
        // (10, 20), (0, 20), (10, 0).
        cell->m_ptCross[0] = CTPoint(r.left, r.top);
        cell->m_ptCross[1] = CTPoint(r.right, r.bottom);
        cell->m_ptCross[2] = CTPoint(r.left, r.bottom);
        cell->m_ptCross[3] = CTPoint(r.right, r.top);
        cell->m_clrCell = (int)f[4].toUInt();
        m_cells.AddTail(cell);
    }
}

void g_RegisterCrossEditDialog()
{
    CDialogSeam::RegisterDialog("CCrossEditDlg", [](QWidget* parent) { return new CCrossEditDlg(CString(), parent); });
}
