// The three exports and the module state that keeps the engines for drawing.
#include "cambrin/group_complex.h"

#include <memory>
#include <new>

#include "afxgdi.h"
#include "engine.h"

namespace cambrin {

// Runs one engine per grouping call and keeps the finished engines in a module-wide object, so
// that a later call can draw them. A successful grouping call appends its column lines to the
// caller's list and hands the engine over; drawing walks the kept engines, and clearing deletes
// them. One keep flag steers all three exports. Exceptions from grouping and drawing end here and
// are not reported to the caller.
CCambrinApp::CCambrinApp() { InitInstance(); }

CCambrinApp::~CCambrinApp() {
    while (!m_listComplexToTwain.IsEmpty()) delete m_listComplexToTwain.RemoveHead();
}

int CCambrinApp::InitInstance() {
    m_bKeepForDraw = 1;
    return 1;
}

// Built when the library is loaded, destroyed when it is unloaded.
static CCambrinApp theApp;

CCambrinApp& g_CambrinApp() { return theApp; }

namespace {

// Sets a transparent background for the drawing and puts the old mode back.
class BackgroundBracket {
public:
    explicit BackgroundBracket(CDC* dc) : m_dc(dc), m_old(dc ? dc->SetBkMode(TRANSPARENT) : 0) {}
    ~BackgroundBracket() {
        if (m_dc) m_dc->SetBkMode(m_old);
    }

private:
    CDC* m_dc;
    int m_old;
};

}  // namespace

}  // namespace cambrin

void g_GroupComplexToTwain(CIDC2* pDC, CTypedPtrList<CObList, CComplexline*>& listIn,
                           CTypedPtrList<CObList, CTwainline*>& listOut) {
    using namespace cambrin;
    CCambrinApp& app = g_CambrinApp();
    std::unique_ptr<CComplexToTwain> engine;
    try {
        engine = std::make_unique<CComplexToTwain>(listIn);
        engine->Run(pDC);
        // The count marks where this call's entries begin. If an append throws, the list is cut
        // back to it, so the caller never holds pointers to column lines that the failure path
        // below deletes.
        const INT_PTR before = listOut.GetCount();
        try {
            for (POSITION p = engine->m_listTwain.GetHeadPosition(); p;) listOut.AddTail(engine->m_listTwain.GetNext(p));
            // The engine is still owned by the unique_ptr here. Were ownership given up before
            // this append, a throw from it would leak the engine; release() therefore comes after
            // the last step that can throw.
            if (app.m_bKeepForDraw) app.m_listComplexToTwain.AddTail(engine.get());
        } catch (...) {
            while (listOut.GetCount() > before) listOut.RemoveTail();
            throw;
        }
        if (app.m_bKeepForDraw) engine.release();
        return;
    } catch (CException* e) {
        // MFC exceptions are thrown as pointers, so the handler has to free them.
        e->Delete();
    } catch (...) {
    }
    // Nothing reached the caller: the column lines of the failed run go with its engine.
    if (engine)
        while (!engine->m_listTwain.IsEmpty()) delete engine->m_listTwain.RemoveHead();
}

void g_ClearComplexToTwain() {
    using namespace cambrin;
    CCambrinApp& app = g_CambrinApp();
    if (!app.m_bKeepForDraw) return;
    while (!app.m_listComplexToTwain.IsEmpty()) delete app.m_listComplexToTwain.RemoveHead();
    while (!app.m_listOstrel.IsEmpty()) delete app.m_listOstrel.RemoveHead();
}

void g_DrawGroupComplexToTwain(CIDC2* pDC) {
    using namespace cambrin;
    CCambrinApp& app = g_CambrinApp();
    if (!app.m_bKeepForDraw || !pDC || !pDC->pDC) return;
    try {
        for (POSITION p = app.m_listComplexToTwain.GetHeadPosition(); p;) {
            CComplexToTwain* engine = app.m_listComplexToTwain.GetNext(p);
            // One bracket per engine: its destructor restores the mode even when drawing throws.
            BackgroundBracket bracket(pDC->pDC);
            g_DrawEngine(pDC, *engine);
        }
        for (POSITION p = app.m_listOstrel.GetHeadPosition(); p;) {
            COstrel* object = app.m_listOstrel.GetNext(p);
            BackgroundBracket bracket(pDC->pDC);
            object->DrawSplitLines(pDC);
            object->DrawResults(pDC);
            object->DrawOutlines(pDC);
        }
    } catch (CException* e) {
        e->Delete();
    } catch (...) {
    }
}
