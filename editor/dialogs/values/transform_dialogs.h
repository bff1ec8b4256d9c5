// The value dialogs of the view's move, rotate, size and mirror commands. The view runs them
// through the dialog seam by class name and exchanges the values as the properties below; the
// dialogs change no design object.
#pragma once

#include <QDialog>

#include "afx.h"

class CGeneralEdit;
class QAbstractButton;
class QGridLayout;

// Lays its controls out on a grid and sets its fields up once, when it is first shown (after
// the caller has handed its values in).
class CValueDialog : public QDialog {
    Q_OBJECT
public:
    explicit CValueDialog(QWidget* parent);

protected:
    virtual void OnInitDialog() = 0;
    void showEvent(QShowEvent* event) override;
    QGridLayout* Grid() const { return m_pGrid; }
    void AddLabel(int row, int col, const QString& text, int id = 0);
    // A numeric field placed over its template edit.
    CGeneralEdit* AddEdit(int row, int col, int id, double min, double max, int precision, bool scroll);
    void AddOkCancel(int row);
    template <class T>
    T* Control(int id) const { return findChild<T*>(QString::number(id)); }
    // The number of a field for OK: text that is no number is refused with a message and the
    // focus goes back to it.
    static BOOL ExchangeNumber(CGeneralEdit* edit, double& value);
    static void FocusWhole(CGeneralEdit* edit);

private:
    QGridLayout* m_pGrid;
    bool m_bInitDone = false;
};

class CMoveDlg : public CValueDialog {
    Q_OBJECT
    Q_PROPERTY(double m_dMoveX MEMBER m_dMoveX)
    Q_PROPERTY(double m_dMoveY MEMBER m_dMoveY)
public:
    explicit CMoveDlg(QWidget* parent = nullptr);
    void accept() override;

    double m_dMoveX = 0.0;
    double m_dMoveY = 0.0;

protected:
    void OnInitDialog() override;
};

class CRotateDlg : public CValueDialog {
    Q_OBJECT
    Q_PROPERTY(double m_dAngle MEMBER m_dAngle)
    Q_PROPERTY(int m_nDirection MEMBER m_nDirection)
public:
    explicit CRotateDlg(QWidget* parent = nullptr);
    void accept() override;

    double m_dAngle = 0.0;
    int m_nDirection = 0;  // 0 clockwise, 1 counter-clockwise

protected:
    void OnInitDialog() override;
};

class CSizeDlg : public CValueDialog {
    Q_OBJECT
    Q_PROPERTY(double m_dWidth MEMBER m_dWidth)
    Q_PROPERTY(double m_dHeight MEMBER m_dHeight)
    Q_PROPERTY(double m_dWidthPercent MEMBER m_dWidthPercent)
    Q_PROPERTY(double m_dHeightPercent MEMBER m_dHeightPercent)
    Q_PROPERTY(double m_dOrigWidth MEMBER m_dOrigWidth)
    Q_PROPERTY(double m_dOrigHeight MEMBER m_dOrigHeight)
    Q_PROPERTY(int m_bKeepRatio MEMBER m_bKeepRatio)
public:
    explicit CSizeDlg(QWidget* parent = nullptr);
    void accept() override;

    double m_dWidth = 0.0;
    double m_dHeight = 0.0;
    double m_dWidthPercent = 100.0;
    double m_dHeightPercent = 100.0;
    double m_dOrigWidth = 0.0;
    double m_dOrigHeight = 0.0;
    int m_bKeepRatio = 1;

protected:
    void OnInitDialog() override;

private:
    void OnFieldChange(int id);
    void ShowValues();

    bool m_bSettling = false;
};

class CMirrorDlg : public CValueDialog {
    Q_OBJECT
    Q_PROPERTY(int m_nMirrorKind MEMBER m_nMirrorKind)
    Q_PROPERTY(int m_bCopyMirror MEMBER m_bCopyMirror)
    Q_PROPERTY(int m_bReverseOrder MEMBER m_bReverseOrder)
    Q_PROPERTY(int m_bReverseAllowed MEMBER m_bReverseAllowed)
public:
    explicit CMirrorDlg(QWidget* parent = nullptr);

    int m_nMirrorKind = 0;
    int m_bCopyMirror = 1;
    int m_bReverseOrder = 0;
    int m_bReverseAllowed = 1;

    // The radio button of each mirror kind, 0 to 6.
    static const int s_nKindButtons[7];

protected:
    void OnInitDialog() override;

private:
    void OnKind(int kind);
    void OnCopy();
    void EnableReverse();
};

// Every value dialog of this folder.
void g_RegisterValueDialogs();
