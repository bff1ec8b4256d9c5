/*
 * Runs the replay panel: each button handler first sets which buttons are enabled and then passes
 * the request to a CSlowShowTarget, if there is one. CViewSlowShowTarget turns those requests into
 * calls on the design window, and the window's slowRedrawEnded signal comes back to reset the
 * buttons. Speed and follow flag live in members that may be set before the first show;
 * OnInitDialog then copies them into the controls. Setting them from code never calls the target,
 * only the user's actions do. Closing the panel ends the replay.
 */
#include "dialogs/slow_show_dlg.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPushButton>
#include <QSlider>
#include <QStyle>
#include <QVBoxLayout>

#include <functional>

#include "dialogs/dialog_text.h"
#include "globals/dialog_seam.h"
#include "globals/resources.h"
#include "view/nrvembview.h"

namespace {

QString Q(const CString& s) { return QString::fromStdString(s.ToUtf8()); }

// The buttons carry an icon and a tip but no text; the id becomes the object name by which a
// button can be found.
QPushButton* Button(QWidget* parent, int id, QStyle::StandardPixmap icon, int tipId)
{
    auto* b = new QPushButton(parent);
    b->setObjectName(QString::number(id));
    b->setIcon(parent->style()->standardIcon(icon));
    b->setToolTip(Q(g_LoadResString(tipId)));
    return b;
}

// The design window's replay services behind the panel.
class CViewSlowShowTarget : public CSlowShowTarget {
public:
    explicit CViewSlowShowTarget(CNrvEmbView* view) : m_pView(view) {}
    void ResumeReplay() override { m_pView->ResumeSlowRedraw(); }
    void PauseReplay() override { m_pView->PauseSlowRedraw(); }
    // Makes the same view call as EndReplay below, so the view cannot tell the two requests apart.
    void ShowAllReplay() override { m_pView->StopSlowRedraw(); }
    void RestartReplay() override { m_pView->StartSlowRedraw(); }
    void SetReplayStep(int stitches) override { m_pView->SetSlowRedrawStep(stitches); }
    void SetReplayFollow(int follow) override { m_pView->SetSlowRedrawFollow(follow); }
    void EndReplay() override { m_pView->StopSlowRedraw(); }

private:
    // Not owned, and used without a null check, so the view must be there for as long as requests
    // can arrive.
    CNrvEmbView* m_pView;
};

// A slider that says when the mouse lets it go: after a drag of the handle, and after a click
// on the groove that moved the handle by a page, which no drag signal reports.
class CSpeedSlider : public QSlider {
public:
    CSpeedSlider(std::function<void()> released, QWidget* parent)
        : QSlider(Qt::Horizontal, parent), m_released(std::move(released))
    {
    }

protected:
    // The base class goes first so that the slider's value is settled when the callback reads it.
    // A click that moved nothing also calls back; OnSpeedReleased drops it.
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        QSlider::mouseReleaseEvent(event);
        if (event->button() == Qt::LeftButton && m_released) m_released();
    }

private:
    std::function<void()> m_released;
};

}  // namespace

CSlowShowDlg::CSlowShowDlg(CSlowShowTarget* target, QWidget* parent) : QDialog(parent), m_pTarget(target)
{
    setWindowTitle(g_DialogText(53062));
    setModal(false);
    auto* layout = new QVBoxLayout(this);
    auto* buttons = new QHBoxLayout();
    m_btnPlay = Button(this, 4402, QStyle::SP_MediaPlay, 56053);
    m_btnPause = Button(this, 4403, QStyle::SP_MediaPause, 56054);
    m_btnShowAll = Button(this, 4404, QStyle::SP_MediaSeekForward, 56055);
    m_btnRestart = Button(this, 4405, QStyle::SP_MediaSkipBackward, 56056);
    for (QPushButton* b : {m_btnPlay, m_btnPause, m_btnShowAll, m_btnRestart}) buttons->addWidget(b);
    layout->addLayout(buttons);
    m_groupSpeed = new QGroupBox(this);
    m_groupSpeed->setObjectName(QStringLiteral("4400"));
    auto* speedRow = new QVBoxLayout(m_groupSpeed);
    // The lambda reads m_sliderSpeed only when the mouse is released, long after this assignment
    // is done.
    m_sliderSpeed = new CSpeedSlider([this]() { OnSpeedReleased(m_sliderSpeed->value()); }, m_groupSpeed);
    m_sliderSpeed->setObjectName(QStringLiteral("4401"));
    speedRow->addWidget(m_sliderSpeed);
    layout->addWidget(m_groupSpeed);
    m_checkAutoScroll = new QCheckBox(g_DialogText(53063), this);
    m_checkAutoScroll->setObjectName(QStringLiteral("4406"));
    layout->addWidget(m_checkAutoScroll);

    connect(m_btnPlay, &QPushButton::clicked, this, [this]() { OnPlay(); });
    connect(m_btnPause, &QPushButton::clicked, this, [this]() { OnPause(); });
    connect(m_btnShowAll, &QPushButton::clicked, this, [this]() { OnShowAll(); });
    connect(m_btnRestart, &QPushButton::clicked, this, [this]() { OnRestart(); });
    // clicked, unlike toggled, is not sent by setChecked(), so setting the box from code does not
    // flip the flag again.
    connect(m_checkAutoScroll, &QCheckBox::clicked, this, [this]() { OnAutoScroll(); });
}

void CSlowShowDlg::showEvent(QShowEvent* event)
{
    if (!m_bInitDone) OnInitDialog();
    QDialog::showEvent(event);
}

void CSlowShowDlg::OnInitDialog()
{
    m_bInitDone = true;
    ResetButtons();
    // The range must come before the value: a new slider runs from 0 to 99 and would cut a speed
    // of 1000 down to 99.
    m_sliderSpeed->setRange(10, 5000);
    m_sliderSpeed->setValue(m_nSpeed);
    m_checkAutoScroll->setChecked(m_bAutoScroll != 0);
    ShowSpeed(m_nSpeed);
}

void CSlowShowDlg::ShowSpeed(int speed)
{
    // The number replaces the place marker (such as %1) in the resource string.
    m_groupSpeed->setTitle(Q(g_LoadResString(56052)).arg(speed));
}

void CSlowShowDlg::SetSpeed(int speed)
{
    m_nSpeed = speed;
    // Before the first show only the member is kept, because the slider has no range yet;
    // OnInitDialog applies it later.
    if (!m_bInitDone) return;
    m_sliderSpeed->setValue(speed);
    ShowSpeed(speed);
}

void CSlowShowDlg::SetAutoScroll(int follow)
{
    m_bAutoScroll = follow;
    if (m_bInitDone) m_checkAutoScroll->setChecked(follow != 0);
}

// Changes the buttons only and never calls the target, so it can answer the view's own signal
// without starting another round.
void CSlowShowDlg::ResetButtons()
{
    m_btnPlay->setEnabled(true);
    m_btnPause->setEnabled(false);
    m_btnShowAll->setEnabled(false);
    m_btnRestart->setEnabled(false);
}

// The buttons change before the target is called. If the replay ends within that call, the reset
// from slowRedrawEnded comes last and stands.
void CSlowShowDlg::OnPlay()
{
    m_btnPlay->setEnabled(false);
    m_btnPause->setEnabled(true);
    m_btnShowAll->setEnabled(true);
    m_btnRestart->setEnabled(true);
    if (m_pTarget) m_pTarget->ResumeReplay();
}

// Show all and restart stay as they are, so a paused replay can still be finished or begun again.
void CSlowShowDlg::OnPause()
{
    m_btnPlay->setEnabled(true);
    m_btnPause->setEnabled(false);
    if (m_pTarget) m_pTarget->PauseReplay();
}

void CSlowShowDlg::OnShowAll()
{
    ResetButtons();
    if (m_pTarget) m_pTarget->ShowAllReplay();
}

void CSlowShowDlg::OnRestart()
{
    m_btnPlay->setEnabled(false);
    m_btnPause->setEnabled(true);
    m_btnShowAll->setEnabled(true);
    m_btnRestart->setEnabled(true);
    if (m_pTarget) m_pTarget->RestartReplay();
}

// The flag is flipped and the box then set to match it, so a direct call works like a click: from
// 1 the flag goes to 0, the box is cleared and the target gets 0.
void CSlowShowDlg::OnAutoScroll()
{
    m_bAutoScroll = m_bAutoScroll ? 0 : 1;
    m_checkAutoScroll->setChecked(m_bAutoScroll != 0);
    if (m_pTarget) m_pTarget->SetReplayFollow(m_bAutoScroll);
}

void CSlowShowDlg::OnSpeedReleased(int position)
{
    // An unchanged position is not sent on. With the speed at 1000, letting go at 1000 does
    // nothing, while 1500 updates title and member and then reaches the target.
    if (position == m_nSpeed) return;
    ShowSpeed(position);
    m_nSpeed = position;
    if (m_pTarget) m_pTarget->SetReplayStep(position);
}

void CSlowShowDlg::closeEvent(QCloseEvent* event)
{
    if (m_pTarget) m_pTarget->EndReplay();
    // Needed for a panel that is shown again: OnInitDialog does not run a second time, so the
    // buttons must be put back here.
    ResetButtons();
    QDialog::closeEvent(event);
}

namespace {

// The panel with the view's replay behind it; the link lives as long as the panel.
class CViewSlowShowDlg : public CSlowShowDlg {
public:
    // The base constructor runs before m_target is built and gets only its address. CSlowShowDlg's
    // constructor must therefore go on storing the pointer without calling through it.
    CViewSlowShowDlg(CNrvEmbView* view, QWidget* parent)
        : CSlowShowDlg(&m_target, parent), m_target(view)
    {
        // With the panel as context object, the connection ends when the panel is destroyed, even
        // if the view lives on.
        connect(view, &CNrvEmbView::slowRedrawEnded, this, [this]() { ResetButtons(); });
    }

private:
    CViewSlowShowTarget m_target;
};

}  // namespace

CSlowShowDlg* g_CreateSlowShowDlg(CNrvEmbView* view, QWidget* parent) { return new CViewSlowShowDlg(view, parent); }

void g_RegisterSlowShowDialog()
{
    CDialogSeam::RegisterDialog("CSlowShowDlg", [](QWidget* parent) -> QDialog* {
        // A parent that is missing or is no design window gives a panel without a target: its
        // controls still respond, but no replay is driven.
        if (auto* view = qobject_cast<CNrvEmbView*>(parent)) return g_CreateSlowShowDlg(view, parent);
        return new CSlowShowDlg(nullptr, parent);
    });
}
