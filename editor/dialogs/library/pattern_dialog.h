// Tatami offset patterns: CPatternWnd draws a pattern as vertical rows of needle points (and lets
// the user drag a row's points when editable); CPatterndlg names, edits and saves a pattern as a
// tatami library file.
#pragma once

#include <QDialog>
#include <QVariantList>
#include <QWidget>

#include <vector>

#include "afx.h"

class QLineEdit;
class QTableWidget;
class CGeneralEdit;

class CPatternWnd : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRows = 24;

    explicit CPatternWnd(QWidget* parent = nullptr);

    // A period outside 1..24 becomes 4; the rows of the first period repeat over the rest.
    void SetPeriod(int period, BOOL redraw);
    // Row rectangles from the client width; every offset and drag delta back to 0.
    void LayoutColumns();
    // percent of the row's travel; 100 or more, or below 0, draws as 0.
    void SetColumnOffset(int row, double percent, BOOL redraw);
    // Half the row height left inside 3-pixel margins: how far a row's points can move.
    int GetTravel(int row) const;

    int m_nPeriod = 4;
    int m_nColumns = kRows;
    int m_nDragColumn = 0;
    QRect m_rcColumns[kRows];
    int m_nOffsets[kRows] = {};
    int m_nDragDeltas[kRows] = {};
    int m_bLaidOut = 0;
    int m_bDragging = 0;
    QPoint m_ptDragStart;
    int m_bEditable = 1;

Q_SIGNALS:
    // A drag ended: the row of the period and its new offset in pixels.
    void patternOffset(int row, int offset);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int Wrap(int g, int f) const;
};

class CPatterndlg : public QDialog {
    Q_OBJECT
    // The values callers below the dialogs reach by name: name, period and the 24 offsets.
    Q_PROPERTY(QString m_strName READ GetName WRITE SetName)
    Q_PROPERTY(int m_nCount MEMBER m_nCount)
    Q_PROPERTY(QVariantList m_nValues READ GetValues WRITE SetValues)
public:
    explicit CPatterndlg(QWidget* parent = nullptr);

    CString m_strName;
    int m_nValues[CPatternWnd::kRows] = {};
    int m_nCount = 4;
    int m_nCurRow = 0;
    int m_nValue = 0;
    std::vector<int> m_arrValues = std::vector<int>(4, 0);

    // Builds the list and the preview from the members; runs when the dialog is shown, tests call
    // it directly.
    void OnInitDialog();
    // "保存": IDOK only once a file has been written.
    void OnSave();
    // A list row clicked (-1: no row).
    void OnClickRow(int row);

    QString GetName() const;
    void SetName(const QString& name);
    QVariantList GetValues() const;
    void SetValues(const QVariantList& values);

    QLineEdit* m_editName = nullptr;     // 5005
    CGeneralEdit* m_editCount = nullptr; // 5006
    CGeneralEdit* m_editValue = nullptr; // 5007
    QTableWidget* m_list = nullptr;      // 5002
    CPatternWnd* m_pPreview = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FillList();
    void OnCountChanged();
    void OnValueChanged();
    void OnPatternOffset(int row, int offset);
    void SetItemValue(int row, int value);

    bool m_bInitDone = false;
};
