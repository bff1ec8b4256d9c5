/*
 * Opens the settings store, builds the main window on it and carries the display settings from one
 * run to the next. InitInstance reads them into static members that the view uses for its layout,
 * and ExitInstance writes back whatever they hold by then. The store is made before the window and
 * outlives it.
 */
#include "vistrelapp.h"

#include "afxsettings.h"
#include "mainfrm.h"
#include "vistrelview.h"

int g_nInfoHeight = 0;
int CVistrelApp::m_nShowWidth = 0;
int CVistrelApp::m_nShowHeight = 0;
int CVistrelApp::m_bShowInformation = 0;

namespace {
const wchar_t kSection[] = L"SYSTEM_PARA";
}

int ReadProfileNumber(CSettingsStore& store, LPCTSTR entry, int defaultValue)
{
    return store.GetProfileInt(kSection, entry, defaultValue);
}

CVistrelApp::CVistrelApp() = default;

CVistrelApp::~CVistrelApp() = default;

BOOL CVistrelApp::InitInstance()
{
    m_pStore = std::make_unique<CSettingsStore>(CString(L"Vistrel"), CString(L"Vistrel"));
    m_pMainFrame = std::make_unique<CMainFrame>(*m_pStore);
    m_pMainFrame->showMaximized();

    m_bShowInformation = 1;
    m_nShowWidth = 120;
    m_nShowHeight = 120;
    // An entry missing from the store keeps the default set just above: cells of 120 by 120 with
    // the information lines on.
    m_nShowWidth = ReadProfileNumber(*m_pStore, L"g_nShowWidth", m_nShowWidth);
    m_nShowHeight = ReadProfileNumber(*m_pStore, L"g_nShowHeight", m_nShowHeight);
    m_bShowInformation = ReadProfileNumber(*m_pStore, L"g_bShowInformation", m_bShowInformation);
    g_nInfoHeight = m_bShowInformation ? 90 : 15;
    // The first folder was listed before the settings were known.
    m_pMainFrame->View()->UpdateLayout();
    return TRUE;
}

int CVistrelApp::ExitInstance()
{
    if (m_pStore) {
        m_pStore->WriteProfileInt(kSection, L"g_nShowWidth", m_nShowWidth);
        m_pStore->WriteProfileInt(kSection, L"g_nShowHeight", m_nShowHeight);
        m_pStore->WriteProfileInt(kSection, L"g_bShowInformation", m_bShowInformation);
        m_pStore->Flush();
    }
    // The window was built on a reference to the store, so it goes first.
    m_pMainFrame.reset();
    m_pStore.reset();
    return 0;
}

void CVistrelApp::OnAppAbout() { g_ShowAboutBox(m_pMainFrame.get()); }
