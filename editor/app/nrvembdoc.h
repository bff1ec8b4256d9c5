// One open design: the design model, how its content came, and the way files of every kind in
// and out of it go, chosen by the upper-cased extension.
#pragma once

#include "afx.h"
#include "globals/frame_services.h"

class CNrvStyle;
class CNrvDocTemplate;
class CNrvEmbDocSink;

class CNrvEmbDoc {
public:
    // How the design came in (the values the design windows read through the frame services).
    static constexpr int LOAD_NEW = ::LOAD_NEW;
    static constexpr int LOAD_STITCH_FILE = ::LOAD_STITCH_FILE;
    static constexpr int LOAD_NATIVE = ::LOAD_NATIVE;
    static constexpr int LOAD_VECTOR_FILE = ::LOAD_VECTOR_FILE;

    CNrvEmbDoc();
    virtual ~CNrvEmbDoc();
    CNrvEmbDoc(const CNrvEmbDoc&) = delete;
    CNrvEmbDoc& operator=(const CNrvEmbDoc&) = delete;

    virtual BOOL OnNewDocument();
    virtual BOOL OnOpenDocument(const CString& path);
    virtual BOOL OnSaveDocument(const CString& path);
    void Serialize(CArchive& ar);
    // The design in the native format at path; the document's path, title and modified flag
    // stay. An empty design writes nothing and leaves any file there as it is. TRUE when a file
    // was written.
    BOOL SaveCopyAs(const CString& path);
    void SetTitleFromPath(const CString& path);

    CNrvStyle* GetStyle() const { return m_pStyle; }
    const CString& GetTitle() const { return m_strTitle; }
    void SetTitle(const CString& title);
    // The design's one file path: the one open, save, save as and the close prompt all use; the
    // design window's tab follows its name.
    const CString& GetPathName() const { return m_strFilePath; }
    void SetPathName(const CString& path);
    BOOL IsModified() const { return m_bModified; }
    void SetModifiedFlag(BOOL modified = TRUE);
    CNrvDocTemplate* GetDocTemplate() const { return m_pDocTemplate; }

    // The importers and exporters of the foreign formats; nonzero on success.
    virtual int ImportDst(const CString& path);
    virtual int ImportTbf(const CString& path);
    virtual int ImportDsb(const CString& path);
    virtual int ImportDsz(const CString& path);
    virtual int ImportPes(const CString& path);
    virtual int ImportExp(const CString& path);
    virtual int ImportPcs(const CString& path);
    virtual int ImportSew(const CString& path);
    virtual int ImportJef(const CString& path);
    virtual int ImportXxx(const CString& path);
    virtual int ImportHus(const CString& path);
    virtual int ImportPec(const CString& path);
    virtual int ImportVip(const CString& path);
    virtual int ImportTap(const CString& path);
    virtual int Import10o(const CString& path);
    virtual int ImportDxf(const CString& path);
    virtual int ImportPlt(const CString& path);
    virtual int ImportSvg(const CString& path);
    virtual int ImportMetafile(const CString& path);
    virtual int ExportDst(const CString& path);
    virtual int ExportDsb(const CString& path);
    virtual int ExportDsz(const CString& path);
    virtual int ExportDxf(const CString& path);
    // A pmf stitch text file as the motif of its name in the motif folder "default"; 1 when the
    // motif was written.
    int ConvertPmfToMotif(const CString& path);

    CNrvStyle* m_pStyle = nullptr;
    int m_nLoadKind = LOAD_NEW;
    CString m_strFilePath;

protected:
    // The parameter files the model rereads after a new design, an open or an import.
    void ReloadParameterFiles();
    // Puts a freshly loaded model in place of the current one.
    void AdoptStyle(CNrvStyle* style);

private:
    friend class CNrvDocTemplate;

    CNrvDocTemplate* m_pDocTemplate = nullptr;
    CNrvEmbDocSink* m_pSink = nullptr;
    CString m_strTitle;
    BOOL m_bModified = FALSE;
};

// The upper-cased text after the last dot of the file name, empty when there is none.
CString g_GetUpperExtension(const CString& path);
