// "Set Display Size": the grid cell's width and picture height, 100 to 300 pixels each.
#pragma once

#include <QDialog>

class CGeneralEdit;

class CSetSizeDlg : public QDialog {
    Q_OBJECT
public:
    explicit CSetSizeDlg(QWidget* parent = nullptr);

    // Set before exec (shown clamped to the limits) and read back after OK.
    double m_dWidth = 0.0;
    double m_dHeight = 0.0;

    CGeneralEdit* WidthEdit() const { return m_pWidth; }
    CGeneralEdit* HeightEdit() const { return m_pHeight; }

    // Fills the fields from the members, clamping them.
    void OnInitDialog();
    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    CGeneralEdit* m_pWidth = nullptr;
    CGeneralEdit* m_pHeight = nullptr;
    bool m_bInitialised = false;
};
