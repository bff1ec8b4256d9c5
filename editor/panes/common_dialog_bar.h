// The small bar of the selection's size and centre beside the palette: width, height, their
// scales and the centre, typed and handed to the design view with Enter; a check box keeps the
// width-to-height ratio while one of them is typed.
#pragma once

#include <QDockWidget>

#include "afx.h"
#include "globals/frame_services.h"

class CGeneralEdit;
class QLabel;
class QToolButton;

class CCommonDialogBar : public QDockWidget {
    Q_OBJECT
public:
    enum { WM_SIZEBAR_APPLY = 0x46B };
    enum { IDC_HEIGHT = 4055, IDC_WIDTH = 4056, IDC_SCALE_H = 4057, IDC_SCALE_W = 4058, IDC_CENTRE_X = 4059,
           IDC_CENTRE_Y = 4061, IDC_KEEP_RATIO = 4062 };

    explicit CCommonDialogBar(const QString& title, QWidget* parent = nullptr);

    // The selection's height, width and centre in hundredths of a millimetre: both become the
    // base size (scales 100).
    void SetSelectionGeometry(int height, int width, int centreX, int centreY);
    // Values in hundredths of the shown unit (scales of a percent): the fields that differ.
    void SetValues(int height, int width, int scaleH, int scaleW, int centreX, int centreY);
    // What the design view hands the frame: a selection's geometry in hundredths of a millimetre
    // (shown and enabled), or the live values of a change under way in the shown unit.
    void SetValues(const SIZE_BAR_VALUES& v);
    void GetSelectionGeometry(int& height, int& width, int& centreX, int& centreY) const;
    void GetSelectionGeometry(SIZE_BAR_VALUES& v) const;
    void EnableFields(BOOL enable);
    void ResetFields();

    // The edit-change handlers of the four size fields.
    void OnHeightChanged();
    void OnWidthChanged();
    void OnScaleHChanged();
    void OnScaleWChanged();
    void OnKeepRatio();

    CGeneralEdit* GetField(int id) const;
    QToolButton* GetKeepRatioBox() const { return m_pKeepRatio; }
    QLabel* GetUnitLabel(int i) const { return m_pUnits[i]; }
    int IsKeepRatio() const { return m_bKeepRatio; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowUnits();
    void ShowText(CGeneralEdit* field, double value);

    double m_dBaseWidth = 0;
    double m_dBaseHeight = 0;
    double m_dHeight = 0.001;
    double m_dWidth = 0.001;
    double m_dScaleH = 100.0;
    double m_dScaleW = 100.0;
    double m_dCentreX = 0;
    double m_dCentreY = 0;
    CGeneralEdit* m_pHeight;
    CGeneralEdit* m_pWidth;
    CGeneralEdit* m_pScaleH;
    CGeneralEdit* m_pScaleW;
    CGeneralEdit* m_pCentreX;
    CGeneralEdit* m_pCentreY;
    QToolButton* m_pKeepRatio;
    QLabel* m_pUnits[4] = {};
    int m_bKeepRatio = 1;
    int m_bReady = 0;
};
