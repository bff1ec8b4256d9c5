// The simulation dialog: the three-dimensional thread simulation over the main window's area.
#pragma once

#include <QDialog>

#include "afx.h"

class CSimulationWnd;

class CSimulationDlg : public QDialog {
    Q_OBJECT
    // Callers that open the dialog by class name hand in the address of their segment list.
    Q_PROPERTY(qulonglong m_pSegments READ SegmentsProperty WRITE SetSegmentsProperty)
public:
    explicit CSimulationDlg(QWidget* parent = nullptr);
    ~CSimulationDlg() override;

    // Takes over the segments (CSimSegment objects) of the list and empties it.
    void SetSegments(CObList& segments);
    qulonglong SegmentsProperty() const { return 0; }
    void SetSegmentsProperty(qulonglong list)
    {
        if (list) SetSegments(*reinterpret_cast<CObList*>(static_cast<quintptr>(list)));
    }
    // Places the dialog and hands the segments to the simulation window; runs when the dialog is
    // first shown, tests call it directly.
    void OnInitDialog();
    int SegmentCount() const { return (int)m_listSegments.GetCount(); }
    CSimulationWnd* GetSimulationWnd() const { return m_pSimWnd; }

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The window leaves the wheel to its host: each notch moves the camera.
    void wheelEvent(QWheelEvent* event) override;

private:
    void FreeSegments();

    CSimulationWnd* m_pSimWnd = nullptr;
    CObList m_listSegments;
    bool m_bInitDone = false;
};

// Runs the simulation of the segments modally through the dialog seam; with no segments nothing
// opens (IDCANCEL). The segments are taken over either way.
int g_RunSimulationDialog(CObList& segments, QWidget* parent = nullptr);

// Puts the dialog into the dialog seam, where the view's simulation command opens it by class name.
void g_RegisterSimulationDialog();
