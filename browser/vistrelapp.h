// The browser program: start-up, the three display settings it keeps in its settings store,
// the about box and shut-down.
#pragma once

#include <memory>

#include "afx.h"

class CMainFrame;
class CSettingsStore;

// Height of the text part of a cell: 90 with the information lines, 15 with the name alone.
extern int g_nInfoHeight;

class CVistrelApp {
public:
    CVistrelApp();
    ~CVistrelApp();

    // Creates and shows the main window, then reads the display settings.
    BOOL InitInstance();
    // Writes the display settings and closes the main window.
    int ExitInstance();
    void OnAppAbout();

    CMainFrame* MainFrame() const { return m_pMainFrame.get(); }
    CSettingsStore& Store() { return *m_pStore; }

    static int m_nShowWidth;        // cell width in pixels
    static int m_nShowHeight;       // height of a cell's picture part
    static int m_bShowInformation;  // six information lines, else the name alone

private:
    std::unique_ptr<CSettingsStore> m_pStore;
    std::unique_ptr<CMainFrame> m_pMainFrame;
};

// A number of the "SYSTEM_PARA" section: the default when missing, 0 when not a number.
int ReadProfileNumber(CSettingsStore& store, LPCTSTR entry, int defaultValue);
