// The options sheet's page of keyboard shortcuts. It holds no values for the opener: every change
// goes straight into the frame's shortcut table and the accelerators are rebuilt at once, so a
// change stays whatever way the sheet is closed.
#pragma once

#include <QWidget>

#include "records/hotkeys.h"

class CHotKeyEdit;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;

class CConfigShortCutDlg : public QWidget {
    Q_OBJECT
public:
    explicit CConfigShortCutDlg(QWidget* parent = nullptr);

    // The text of a key with its modifiers ("Ctrl+Alt+Shift+F1"), empty for neither.
    static QString KeyText(int modifiers, int virtualKey);
    static QString KeyName(int virtualKey);
    // A command's text as the lists show it: the menu text without its mnemonic and dots.
    static QString CommandText(int commandId);
    static QString PlainText(QString menuText);

    void OnAssign();
    void OnRemove();
    void OnReset();
    void OnLoad();
    void OnSave();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void OnInitDialog();
    CSysHotKey* Table() const;
    CHotKeySort* CurrentSort() const;
    HOTKEYITEM* CurrentItem() const;
    void RefreshGroups();
    void RefreshCommands(int select);
    void RefreshEditor();
    void RefreshCurrentKey();
    void RefreshEnable();
    void RefreshAll();
    void OnCapture(BOOL keyChanged, BOOL modifiersChanged);
    void OnModifierCheck(int bit);
    void Rebuild();

    QComboBox* m_pGroups;
    QListWidget* m_pCommands;
    QLabel* m_pDescription;
    QListWidget* m_pCurrentKey;
    CHotKeyEdit* m_pKeyEdit;
    QComboBox* m_pEditor;
    bool m_bInitDone = false;
};
