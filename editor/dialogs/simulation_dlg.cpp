#include "dialogs/simulation_dlg.h"

#include <QApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QWheelEvent>

#include "afxmsgbox.h"
#include "dialogs/dialog_text.h"
#include "globals/dialog_seam.h"
#include "view/simulation_wnd.h"

CSimulationDlg::CSimulationDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(g_DialogText(52002));
    m_pSimWnd = new CSimulationWnd(this);
    m_pSimWnd->hide();
}

CSimulationDlg::~CSimulationDlg()
{
    delete m_pSimWnd;
    FreeSegments();
}

void CSimulationDlg::FreeSegments()
{
    for (POSITION p = m_listSegments.GetHeadPosition(); p;) delete m_listSegments.GetNext(p);
    m_listSegments.RemoveAll();
}

void CSimulationDlg::SetSegments(CObList& segments)
{
    FreeSegments();
    for (POSITION p = segments.GetHeadPosition(); p;) m_listSegments.AddTail(segments.GetNext(p));
    segments.RemoveAll();
}

void CSimulationDlg::showEvent(QShowEvent* event)
{
    if (!m_bInitDone) OnInitDialog();
    QDialog::showEvent(event);
}

void CSimulationDlg::OnInitDialog()
{
    m_bInitDone = true;
    // Over the main window's area, or the screen's without one.
    QRect area;
    if (QWidget* top = parentWidget() ? parentWidget()->window() : nullptr)
        area = top->geometry();
    else if (QScreen* screen = QApplication::primaryScreen())
        area = screen->availableGeometry();
    if (area.isValid()) setGeometry(area);
    // Without OpenGL the window has left the dialog and told the user so; showing it on its own
    // would bring the program down. The dialog stays, empty, until it is closed.
    if (!m_pSimWnd || m_pSimWnd->IsFailed()) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_pSimWnd->setGeometry(rect());
    m_pSimWnd->show();
    m_pSimWnd->SetSegments(m_listSegments);
    installEventFilter(this);
    QApplication::restoreOverrideCursor();
}

bool CSimulationDlg::eventFilter(QObject* watched, QEvent* event)
{
    // Keys move the camera before the dialog's own key handling sees them.
    if (watched == this && m_pSimWnd && event->type() == QEvent::KeyPress && m_pSimWnd->PreTranslateMessage(event))
        return true;
    return QDialog::eventFilter(watched, event);
}

void CSimulationDlg::wheelEvent(QWheelEvent* event)
{
    if (!m_pSimWnd) return QDialog::wheelEvent(event);
    const QPoint delta = event->angleDelta();
    const int d = delta.y() ? delta.y() : delta.x();
    if (d) {
        const QPoint at = event->position().toPoint();
        m_pSimWnd->MoveByWheel(0, (short)qBound(-32768, d, 32767), CPoint(at.x(), at.y()));
    }
    event->accept();
}

int g_RunSimulationDialog(CObList& segments, QWidget* parent)
{
    if (segments.IsEmpty()) return IDCANCEL;
    CSimulationDlg dialog(parent);
    dialog.SetSegments(segments);
    return g_DialogSeam().DoModal(&dialog);
}

void g_RegisterSimulationDialog()
{
    CDialogSeam::RegisterDialog("CSimulationDlg", [](QWidget* parent) { return new CSimulationDlg(parent); });
}
