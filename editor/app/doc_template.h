// The editor's one document template: it makes a design document with its child frame and
// view in the main frame's document area, keeps the open documents in the order they were
// made and closes them.
#pragma once

#include <functional>
#include <vector>

#include "afx.h"

class CNrvEmbDoc;
class CChildFrame;
class CMainFrame;

class CNrvDocTemplate {
public:
    CNrvDocTemplate() = default;
    ~CNrvDocTemplate();
    CNrvDocTemplate(const CNrvDocTemplate&) = delete;
    CNrvDocTemplate& operator=(const CNrvDocTemplate&) = delete;

    // Where child frames go; none makes documents without windows.
    void SetMainFrame(CMainFrame* frame) { m_pMainFrame = frame; }
    // Makes the documents; tests hand in their own kind.
    void SetDocumentFactory(std::function<CNrvEmbDoc*()> factory) { m_factory = std::move(factory); }

    // An empty path gives a new design titled Design1, Design2, ...; else a document already
    // open under that path comes to the front, or the file is opened in a new one. Null when
    // the document could not be made (it is discarded with its window).
    CNrvEmbDoc* OpenDocumentFile(const CString& path);

    const std::vector<CNrvEmbDoc*>& GetDocuments() const { return m_docs; }
    CChildFrame* GetFrameOf(const CNrvEmbDoc* doc) const;
    void UpdateFrameTitles(CNrvEmbDoc* doc);

    // Asks to save a modified document; FALSE when the user cancels or the save fails.
    BOOL SaveModified(CNrvEmbDoc* doc);
    // Closes every document, asking first; FALSE (nothing closed after the refusal) on cancel.
    BOOL CloseAllDocuments();
    // The document's window has gone: the document goes with it.
    void OnFrameClosed(CNrvEmbDoc* doc);

private:
    CNrvEmbDoc* NewDocument();
    void AddFrame(CNrvEmbDoc* doc);
    void Discard(CNrvEmbDoc* doc);

    CMainFrame* m_pMainFrame = nullptr;
    std::function<CNrvEmbDoc*()> m_factory;
    std::vector<CNrvEmbDoc*> m_docs;
    int m_nUntitledCount = 0;
};
