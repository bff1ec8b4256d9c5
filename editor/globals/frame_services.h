// What the design objects, commands, tools and the view ask of the frame around them. The
// application installs the real services at start-up; until then (and in tests that build no
// frame) every question gets the answer of a program without a main window.
#pragma once

#include "afx.h"

class CCommandRegistry;
class CNrvEmbDoc;
class CNrvEmbView;
class CNrvStyle;
class QComboBox;
class QImage;
class QWidget;

// How a design came into its document.
enum NRV_LOAD_KIND { LOAD_NEW = 100, LOAD_STITCH_FILE = 101, LOAD_NATIVE = 102, LOAD_VECTOR_FILE = 103 };

class CFrameServices {
public:
    virtual ~CFrameServices() = default;

    // ---- the application -----------------------------------------------------------------
    virtual CCommandRegistry* GetCommands() { return nullptr; }
    virtual void WriteErrorLog(const CString&) {}

    // ---- the main frame ------------------------------------------------------------------
    virtual BOOL HasMainFrame() { return FALSE; }
    virtual void SetStatusPrompt(const CString&) {}
    virtual void SetStatusSize(const CString&) {}
    // The design window of the active tab, and the design it shows.
    virtual CNrvEmbView* GetActiveEmbView() { return nullptr; }
    virtual CNrvStyle* GetActiveStyle() { return nullptr; }
    virtual QComboBox* GetZoomComboButton() { return nullptr; }
    virtual BOOL IsFullScreen() { return FALSE; }
    virtual void ToggleFullScreen() {}
    // The frame's shared back buffer, or null when it has none ready.
    virtual QImage* GetSharedBackBuffer() { return nullptr; }
    // Design windows report their birth (+1) and end (-1).
    virtual void CountView(int) {}

    // ---- the child frame around a design window --------------------------------------------
    virtual void SetViewRulers(QWidget*, double /*scale*/, int /*scrollX*/, int /*scrollY*/) {}
    virtual void ShowViewRulers(QWidget*, BOOL) {}
    virtual void SetViewRulerMousePos(QWidget*, int, int) {}

    // ---- the document behind a design window -----------------------------------------------
    virtual CNrvStyle* GetDocumentStyle(CNrvEmbDoc*) { return nullptr; }
    // One of NRV_LOAD_KIND.
    virtual int GetDocumentLoadKind(CNrvEmbDoc*) { return LOAD_NEW; }
};

CFrameServices& g_FrameServices();
// The application installs its own; null puts back the frameless answers.
void g_SetFrameServices(CFrameServices* services);
