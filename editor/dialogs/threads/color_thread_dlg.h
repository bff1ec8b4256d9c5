// The thread table dialog: the design's palette as a list of threads (colour, name, code, maker,
// density), with edit, add and remove, the saved default palette in the settings, and thread
// list files (".TLB") in the program's "ThreadLib" folder.
#pragma once

#include <QByteArray>
#include <QVariantList>

#include <vector>

#include "afx.h"
#include "dialogs/sequins/code_dialog.h"
#include "records/colorway.h"

class CColorListCtrl;
class QLabel;

enum {
    THREAD_LIST_ENTRIES = 256,
    THREAD_LIST_HEADER_CHARS = 14,  // "NORVANEDRAW TH" in UTF-16LE
    THREAD_LIST_FILE_SIZE = 28 + 4 + 4 + THREAD_LIST_ENTRIES * 124,  // 31780
};

// A thread list file's bytes: header text, version 1, the count, all 256 records.
std::vector<BYTE> g_FormatThreadList(const COLORWAY_PARA* table, int count);
// Takes table and count from a file's bytes only when every check passes (length, header,
// version 1, count 1..256); else FALSE and nothing changes.
BOOL g_ParseThreadList(const BYTE* data, size_t size, COLORWAY_PARA* table, int& count);

class CColorThreadDlg : public CCodeDialog {
    Q_OBJECT
    // The 256 records as their raw bytes.
    Q_PROPERTY(QByteArray m_ThreadTable READ GetThreadTableBytes WRITE SetThreadTableBytes)
    Q_PROPERTY(int m_nThreadCount READ GetThreadCount WRITE SetThreadCount)
    // The colour indices the design's objects use.
    Q_PROPERTY(QVariantList m_UsedColors READ GetUsedColorList WRITE SetUsedColorList)
public:
    explicit CColorThreadDlg(QWidget* parent = nullptr);

    // Copies the 256 records in and clears the used flags.
    void SetThreadTable(const COLORWAY_PARA* table);
    void GetThreadTable(COLORWAY_PARA* table) const;
    void SetThreadCount(int count);
    int GetThreadCount() const { return m_nThreadCount; }
    void SetUsedColors(const std::vector<int>& indices);
    QByteArray GetThreadTableBytes() const;
    void SetThreadTableBytes(const QByteArray& bytes);
    QVariantList GetUsedColorList() const;
    void SetUsedColorList(const QVariantList& indices);

    // Reads a thread list file into table and count; FALSE leaves both as they were.
    BOOL LoadThreadList(const CString& path);
    // Writes the table and count; FALSE when the file cannot be written (the old one is kept).
    BOOL SaveThreadList(const CString& path) const;
    void RefreshList();
    static CString FormatColorText(COLORREF colour);

    // The buttons' handlers.
    void OnRestoreDefaults();
    void OnSaveDefaults();
    void OnLoad();
    void OnSave();
    void OnEdit();
    void OnAdd();
    void OnDelete();

    COLORWAY_PARA m_Table[THREAD_LIST_ENTRIES] = {};
    int m_nThreadCount = 1;
    int m_UsedFlags[THREAD_LIST_ENTRIES] = {};

    CColorListCtrl* m_wndList = nullptr;  // 4860

protected:
    void InitDialog() override;

private:
    void SetRowTexts(int row);
    void ShowCount();
    CString ThreadLibFolder() const;

    QLabel* m_wndCount = nullptr;  // 4859
    QString m_strCountLabel;
};

// Makes the dialog known to the dialog seam under its class name.
void g_RegisterThreadTableDialog();
