// The library browser (motifs by group, repeat patterns, frames) and the small dialogs that name
// a new motif, motif group, texture or frame before the view's commands write the library file.
// Callers below the dialogs reach them through the dialog seam by class name, with the members
// below as the record's fields.
#pragma once

#include <QDialog>

#include "afx.h"

class QComboBox;
class QLineEdit;
class QCheckBox;
class QPushButton;
class CMotifLibView;

class CMotifLibDlg : public QDialog {
    Q_OBJECT
    Q_PROPERTY(int m_nLibraryKind MEMBER m_nLibraryKind)
    Q_PROPERTY(QString m_strGroup READ GetGroup WRITE SetGroup)
    Q_PROPERTY(QString m_strName READ GetName WRITE SetName)
    Q_PROPERTY(int m_nSelIndex MEMBER m_nSelIndex)
public:
    explicit CMotifLibDlg(QWidget* parent = nullptr);

    CMotifLibView* m_pLibView = nullptr;
    int m_nLibraryKind = 0;  // 0 motifs, 1 repeat patterns, 2 frames
    CString m_strGroup;      // in: the group shown first; out: the group shown at the end
    CString m_strName;       // out: the chosen title
    CStringList m_listNames;
    int m_nSelIndex = 0;     // in: the thumbnail selected first; out: the one chosen

    // Fills the group list and the view; runs when the dialog is shown, tests call it directly.
    void OnInitDialog();
    void OnGroupChanged(int index);
    void OnDelete();
    void accept() override;

    QComboBox* m_comboGroup = nullptr;  // 3898

    QString GetGroup() const;
    void SetGroup(const QString& group);
    QString GetName() const;
    void SetName(const QString& name);

protected:
    void showEvent(QShowEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    bool m_bInitDone = false;
};

class CAddMotifDlg : public QDialog {
    Q_OBJECT
    Q_PROPERTY(QString m_strName READ GetName WRITE SetName)
    Q_PROPERTY(QString m_strGroup READ GetGroup WRITE SetGroup)
    Q_PROPERTY(int m_bKeepCodes MEMBER m_bKeepCodes)
public:
    explicit CAddMotifDlg(QWidget* parent = nullptr);

    CString m_strName;
    int m_bKeepCodes = 0;  // 1 keeps the stitches' machine function codes in the motif
    CString m_strGroup;

    void OnInitDialog();
    // " 新建...": names a new group through its dialog and makes its folder.
    void OnNewGroup();
    void accept() override;

    QComboBox* m_comboGroup = nullptr;  // 4184
    QLineEdit* m_editName = nullptr;    // 4181
    QCheckBox* m_checkKeepCodes = nullptr;  // 4183

    QString GetName() const;
    void SetName(const QString& name);
    QString GetGroup() const;
    void SetGroup(const QString& group);

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool m_bInitDone = false;
};

class CAddMotifGroupDlg : public QDialog {
    Q_OBJECT
    Q_PROPERTY(QString m_strName READ GetName WRITE SetName)
public:
    explicit CAddMotifGroupDlg(QWidget* parent = nullptr);

    CString m_strName;
    void accept() override;

    QLineEdit* m_editName = nullptr;  // 4321

    QString GetName() const;
    void SetName(const QString& name);

protected:
    void showEvent(QShowEvent* event) override;
};

class CAddTextureDlg : public QDialog {
    Q_OBJECT
    Q_PROPERTY(QString m_strName READ GetName WRITE SetName)
    Q_PROPERTY(QString m_strTitle READ GetTitle WRITE SetTitle)
public:
    explicit CAddTextureDlg(QWidget* parent = nullptr);

    CString m_strName;
    CString m_strTitle;  // when not empty, the caption

    void OnInitDialog();
    // Refuses an empty name with a message and stays open.
    void accept() override;

    QLineEdit* m_editName = nullptr;  // 4191

    QString GetName() const;
    void SetName(const QString& name);
    QString GetTitle() const;
    void SetTitle(const QString& title);

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool m_bInitDone = false;
};

// Makes the pattern dialog and the library dialogs known to the dialog seam by class name.
void g_RegisterLibraryDialogs();
