// The value dialogs of the selection, order and setup commands: picking colours or stitch types
// the design uses, reordering by number or by colour, the hoop, the widths of the thread types
// and the screen's true scale. Callers hand the values in and out as the properties below; only
// the line-type dialog writes its values (five global widths) itself.
#pragma once

#include <QVariantList>

#include "dialogs/values/transform_dialogs.h"

class CColorListBox;
class QListWidget;

class CSelectByColorDlg : public CValueDialog {
    Q_OBJECT
    Q_PROPERTY(QVariantList m_palette MEMBER m_palette)
    Q_PROPERTY(QVariantList m_listColors MEMBER m_listColors)
    Q_PROPERTY(QVariantList m_listSelected MEMBER m_listSelected)
public:
    explicit CSelectByColorDlg(QWidget* parent = nullptr);
    void accept() override;

    QVariantList m_palette;     // 256 COLORREF
    QVariantList m_listColors;  // colour numbers, 0-based palette indices
    QVariantList m_listSelected;

protected:
    void OnInitDialog() override;

private:
    CColorListBox* m_pList = nullptr;
};

class CSelectByStitchTypeDlg : public CValueDialog {
    Q_OBJECT
    Q_PROPERTY(QVariantList m_listTypes MEMBER m_listTypes)
    Q_PROPERTY(QVariantList m_listSelected MEMBER m_listSelected)
public:
    explicit CSelectByStitchTypeDlg(QWidget* parent = nullptr);
    void accept() override;

    QVariantList m_listTypes;
    QVariantList m_listSelected;

    // The name of a stitch type number; empty for one without a name.
    static QString TypeName(int type);

protected:
    void OnInitDialog() override;

private:
    QListWidget* m_pList = nullptr;
};

class CReOrderDlg : public CValueDialog {
    Q_OBJECT
    Q_PROPERTY(int m_nPosition MEMBER m_nPosition)
    Q_PROPERTY(int m_nMinNumber MEMBER m_nMinNumber)
    Q_PROPERTY(int m_nMaxNumber MEMBER m_nMaxNumber)
    Q_PROPERTY(int m_nNumber MEMBER m_nNumber)
public:
    explicit CReOrderDlg(QWidget* parent = nullptr);
    void accept() override;

    int m_nPosition = 0;  // 0 before, 1 after
    int m_nMinNumber = 1;
    int m_nMaxNumber = 0;
    int m_nNumber = 0;

protected:
    void OnInitDialog() override;
};

class CSortByColorDlg : public CValueDialog {
    Q_OBJECT
    Q_PROPERTY(QVariantList m_palette MEMBER m_palette)
    Q_PROPERTY(QVariantList m_listColors MEMBER m_listColors)
public:
    explicit CSortByColorDlg(QWidget* parent = nullptr);

    QVariantList m_palette;
    QVariantList m_listColors;  // the colour order, changed in place
    int m_nCurRow = 0;

protected:
    void OnInitDialog() override;

private:
    void Move(int delta);
    void UpdateButtons();
    void PassOrder();

    CColorListBox* m_pList = nullptr;
};

class CHoopSetDlg : public CValueDialog {
    Q_OBJECT
    Q_PROPERTY(int m_nHoopWidth MEMBER m_nHoopWidth)
    Q_PROPERTY(int m_nHoopHeight MEMBER m_nHoopHeight)
    Q_PROPERTY(int m_nHoopKind MEMBER m_nHoopKind)
public:
    explicit CHoopSetDlg(QWidget* parent = nullptr);
    void done(int result) override;

    int m_nHoopWidth = 100;   // mm
    int m_nHoopHeight = 100;
    int m_nHoopKind = 0;      // 0 rectangle, 1 ellipse, 2 rounded rectangle

    static const int s_nShapeButtons[3];

protected:
    void OnInitDialog() override;

private:
    void OnShape(int shape);
};

class CLineTypeDlg : public CValueDialog {
    Q_OBJECT
public:
    explicit CLineTypeDlg(QWidget* parent = nullptr);
    void accept() override;

    // Widths in mm of the thread types 75, 108, 120, 250 and 300.
    double m_dWidths[5] = {};

    static const int s_nEdits[5];

protected:
    void OnInitDialog() override;
};

class CScreenAdjustDlg : public CValueDialog {
    Q_OBJECT
    Q_PROPERTY(double m_dWidth MEMBER m_dWidth)
    Q_PROPERTY(double m_dHeight MEMBER m_dHeight)
    Q_PROPERTY(double m_dDefaultWidth MEMBER m_dDefaultWidth)
    Q_PROPERTY(double m_dDefaultHeight MEMBER m_dDefaultHeight)
public:
    explicit CScreenAdjustDlg(QWidget* parent = nullptr);
    void accept() override;

    // Measured size of the dialog, mm.
    double m_dWidth = 0.0;
    double m_dHeight = 0.0;
    // The dialog's client size in pixels divided by 10.
    double m_dDefaultWidth = 0.0;
    double m_dDefaultHeight = 0.0;

protected:
    void OnInitDialog() override;

private:
    void OnDefault();
};

void g_RegisterSelectOrderDialogs();
