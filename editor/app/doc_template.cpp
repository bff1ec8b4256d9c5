/*
 * Creates, opens, saves and closes design documents and pairs each with a tabbed child window when
 * a main frame is set. A document joins m_docs only once it has been created or loaded
 * successfully, and from then on the template owns it. Windows are not stored: they are looked up
 * by document in the MDI area whenever needed. Closing asks about unsaved work first, and Discard
 * then removes the document from the list and deletes it.
 */
#include "app/doc_template.h"
#include "view/nrvembview.h"

#include <QFileInfo>
#include <QMdiArea>

#include <algorithm>

#include "afxmsgbox.h"
#include "app/childfrm.h"
#include "globals/dialog_seam.h"
#include "globals/frame_services.h"
#include "app/mainframe.h"
#include "app/nrvembapp.h"
#include "app/nrvembdoc.h"

namespace {

QString Q(const CString& s) { return QString::fromStdString(s.ToUtf8()); }

// Both paths are made absolute, so a relative and a full spelling of one file match. An empty path
// matches nothing, which keeps untitled designs from being taken for each other.
bool SamePath(const CString& a, const CString& b)
{
    if (a.IsEmpty() || b.IsEmpty()) return false;
    const QFileInfo fa(Q(a)), fb(Q(b));
    return fa.absoluteFilePath() == fb.absoluteFilePath();
}

// A design window's tab: the file's name with its extension (designs of one name in several
// formats tell apart), the title while there is no file.
QString Caption(const CNrvEmbDoc* doc)
{
    const CString& path = doc->GetPathName();
    if (!path.IsEmpty()) {
        const QString name = QFileInfo(Q(path)).fileName();
        if (!name.isEmpty()) return name;
    }
    return Q(doc->GetTitle());
}

}  // namespace

CNrvDocTemplate::~CNrvDocTemplate()
{
    // Deletes directly, without save prompts or the status bar reset that Discard does.
    for (CNrvEmbDoc* doc : m_docs) delete doc;
}

CNrvEmbDoc* CNrvDocTemplate::NewDocument()
{
    // The result is not in m_docs yet, so the caller must delete it if setting it up fails.
    CNrvEmbDoc* doc = m_factory ? m_factory() : new CNrvEmbDoc();
    doc->m_pDocTemplate = this;
    return doc;
}

void CNrvDocTemplate::AddFrame(CNrvEmbDoc* doc)
{
    if (!m_pMainFrame) return;
    auto* frame = new CChildFrame(this, doc);
    frame->setWindowTitle(Caption(doc));
    m_pMainFrame->m_pMdiArea->addSubWindow(frame);
    frame->showMaximized();
    m_pMainFrame->m_pMdiArea->setActiveSubWindow(frame);
    if (CNrvEmbView* view = frame->GetActiveView()) {
        view->OnInitialUpdate();
        // The window was activated before its view was set up: the status bar and the panes
        // show the design as it is now.
        if (m_pMainFrame->GetActiveEmbView() == view) view->RefreshStatusAndPanes();
    }
}

CChildFrame* CNrvDocTemplate::GetFrameOf(const CNrvEmbDoc* doc) const
{
    if (!m_pMainFrame) return nullptr;
    for (QMdiSubWindow* w : m_pMainFrame->m_pMdiArea->subWindowList()) {
        auto* f = qobject_cast<CChildFrame*>(w);
        if (f && f->GetDocument() == doc) return f;
    }
    return nullptr;
}

void CNrvDocTemplate::UpdateFrameTitles(CNrvEmbDoc* doc)
{
    if (CChildFrame* f = GetFrameOf(doc)) f->setWindowTitle(Caption(doc));
}

CNrvEmbDoc* CNrvDocTemplate::OpenDocumentFile(const CString& path)
{
    if (path.IsEmpty()) {
        CNrvEmbDoc* doc = NewDocument();
        CString title;
        // The counter goes up before use and is not taken back on failure: if Design2 cannot be
        // made, the next attempt is Design3.
        title.Format(L"Design%d", ++m_nUntitledCount);
        doc->m_strTitle = title;
        if (!doc->OnNewDocument()) {
            delete doc;
            return nullptr;
        }
        m_docs.push_back(doc);
        AddFrame(doc);
        return doc;
    }
    for (CNrvEmbDoc* doc : m_docs) {
        if (SamePath(doc->GetPathName(), path)) {
            // A frame is found only when m_pMainFrame is set, so the pointer needs no check of its
            // own here.
            if (CChildFrame* f = GetFrameOf(doc)) m_pMainFrame->m_pMdiArea->setActiveSubWindow(f);
            return doc;
        }
    }
    CNrvEmbDoc* doc = NewDocument();
    doc->m_strTitle = CString::FromUtf8(QFileInfo(Q(path)).fileName().toStdString());
    if (!doc->OnOpenDocument(path)) {
        delete doc;
        return nullptr;
    }
    // The absolute form keeps later SamePath checks independent of the current directory.
    doc->SetPathName(CString::FromUtf8(QFileInfo(Q(path)).absoluteFilePath().toStdString()));
    doc->SetModifiedFlag(FALSE);
    m_docs.push_back(doc);
    AddFrame(doc);
    return doc;
}

BOOL CNrvDocTemplate::SaveModified(CNrvEmbDoc* doc)
{
    if (!doc || !doc->IsModified()) return TRUE;
    switch (g_DialogSeam().SaveChangesPrompt(doc->GetTitle())) {
    case IDCANCEL: return FALSE;
    case IDNO: return TRUE;
    // Any answer other than cancel or no goes on to save.
    default: break;
    }
    CString path = doc->GetPathName();
    const CString ext = g_GetUpperExtension(path);
    // A design opened from a DST file gets the file dialog, while one from an NVD or CLE file is
    // written back to its own path.
    if (path.IsEmpty() || (ext != L"NVD" && ext != L"CLE")) {
        // A design from a foreign file is kept in the native format.
        NRV_FILE_DIALOG request;
        request.bOpen = FALSE;
        request.strDefExt = L"NVD";
        request.strFilter = L"(*.NVD) NorvaneDraw|*.NVD||";
        request.strFileName = doc->GetTitle() + L".NVD";
        int index = 1;
        if (!g_DialogSeam().FileDialog(request, path, index)) return FALSE;
    }
    if (!doc->OnSaveDocument(path)) return FALSE;
    // The new path is taken over only after the write succeeded, so a failed save leaves the
    // document under its old one.
    doc->SetPathName(path);
    return TRUE;
}

BOOL CNrvDocTemplate::CloseAllDocuments()
{
    // All questions come before any closing, so a cancel at the third design leaves the first two
    // open, though possibly already saved.
    for (CNrvEmbDoc* doc : std::vector<CNrvEmbDoc*>(m_docs))
        if (!SaveModified(doc)) return FALSE;
    // Loops over a copy because Discard erases from m_docs while the loop runs.
    for (CNrvEmbDoc* doc : std::vector<CNrvEmbDoc*>(m_docs)) {
        doc->SetModifiedFlag(FALSE);  // already asked
        if (CChildFrame* f = GetFrameOf(doc)) {
            f->close();
        } else {
            Discard(doc);
        }
    }
    return TRUE;
}

void CNrvDocTemplate::OnFrameClosed(CNrvEmbDoc* doc)
{
    Discard(doc);
}

void CNrvDocTemplate::Discard(CNrvEmbDoc* doc)
{
    auto it = std::find(m_docs.begin(), m_docs.end(), doc);
    // A document no longer listed is ignored, so a repeated call does not delete it twice.
    if (it == m_docs.end()) return;
    m_docs.erase(it);
    delete doc;
    // With the last design gone the status bar and the size bar show none.
    // A frame on its way out has let go of the application first.
    CMainFrame* frame = theApp.GetMainFrame();
    if (m_docs.empty() && frame && frame == m_pMainFrame) {
        frame->SetStatusStitchNumber(CString());
        frame->SetStatusSize(CString());
        frame->SetStatusStitchType(CString());
        frame->SetStatusStitchInfo(CString());
        frame->SetStatusPrompt(CString());
        g_FrameServices().ResetSizeBar();
    }
}
