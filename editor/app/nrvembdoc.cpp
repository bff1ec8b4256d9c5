/*
 * Moves a design between files and the model that holds it, and links that model to the window
 * around it. The document owns one model and one sink; the model reaches message boxes, cursor,
 * keys, palette pane and favourite styles through the sink. Opening and saving both choose their
 * path by the upper-cased extension. A native file is read into a fresh model that replaces the
 * old one, while other formats go through an importer method. A successful open ends by rereading
 * the parameter files, which depends on the load kind set before it. Panes are detached from a
 * model before it is deleted.
 */
#include "app/nrvembdoc.h"

#include <QApplication>
#include <QCursor>
#include <QFileInfo>

#include <cstring>

#include "afxkeystate.h"
#include "afxmsgbox.h"
#include "app/doc_template.h"
#include "app/mainframe.h"
#include "app/nrvembapp.h"
#include "globals/dialog_seam.h"
#include "globals/letter_fonts.h"
#include "globals/resources.h"
#include "model/nrvstyle.h"
#include "model/style_sink.h"
#include "panes/color_palette_bar.h"
#include "panes/primitivelist_bar.h"
#include "panes/property_dialog_bar.h"
#include "panes/stitchlist_bar.h"
#include "view/nrvembview.h"

#include "model/design_file.h"

// The framework's own reports on native files.
static const wchar_t kFailedToOpen[] = L"Failed to open document.";
static const wchar_t kUnexpectedFormat[] = L"Unexpected file format.";
static const wchar_t kFailedToSave[] = L"Failed to save document.";

// What the design model asks of the window around it.
class CNrvEmbDocSink : public CNrvStyleSink {
public:
    explicit CNrvEmbDocSink(CNrvEmbDoc* doc) : m_pDoc(doc) {}
    void MessageBox(UINT stringId) override { AfxMessageBox(g_LoadResString((int)stringId)); }
    void BeginWaitCursor() override
    {
        // Override cursors belong to QApplication, so under a plain QCoreApplication, or with no
        // application object, the cast gives null and the call is skipped.
        if (qobject_cast<QApplication*>(QCoreApplication::instance()))
            QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    }
    void EndWaitCursor() override
    {
        // Qt stacks override cursors, so each one set needs one restore. Testing the same
        // condition as BeginWaitCursor keeps the pairs balanced.
        if (qobject_cast<QApplication*>(QCoreApplication::instance())) QApplication::restoreOverrideCursor();
    }
    void SetModified(int modified) override { m_pDoc->SetModifiedFlag(modified != 0); }
    // One source of key states for the whole program: the one the application installed.
    int IsKeyDown(int virtualKey) override { return GetKeyState(virtualKey) < 0 ? 1 : 0; }
    // GetKeyState sets the top bit of its short while a key is held, which makes the value
    // negative. A toggled but released key gives 1 and counts as up.
    int IsControlKeyDown() override { return GetKeyState(VK_CONTROL) < 0 ? 1 : 0; }
    // The frame's palette bar follows the design of the active window (or the only one).
    void SetColorTable(const COLORWAY_PARA* palette, int count) override
    {
        // Without a bar for this design the change is dropped here, not kept for later.
        if (CColorPaletteBar* bar = Bar()) {
            bar->SetColorTable(palette);
            bar->SetColorCount(count);
        }
    }
    void SelectColor(int index) override
    {
        if (CColorPaletteBar* bar = Bar()) bar->SelectColor(index);
    }
    void SetColorCount(int count) override
    {
        if (CColorPaletteBar* bar = Bar()) bar->SetColorCount(count);
    }
    void SetUsedColors(const std::vector<int>& used) override
    {
        if (CColorPaletteBar* bar = Bar()) bar->SetUsedColors(used);
    }
    // The thread table dialog through the dialog seam, over the design's palette copy.
    int ShowThreadTableDialog(COLORWAY_PARA* palette, int& usedCount, const int* usedMarks) override
    {
        // The palette crosses the seam as raw bytes, so it must point to 256 whole entries. The
        // dialog works on that copy, and a cancel leaves both palette and usedCount as they were.
        QVariantMap values;
        values[QStringLiteral("m_ThreadTable")] =
            QByteArray(reinterpret_cast<const char*>(palette), (qsizetype)sizeof(COLORWAY_PARA) * 256);
        values[QStringLiteral("m_nThreadCount")] = usedCount;
        QVariantList used;
        // Turns 256 flags into a list of indices: marks set at 0 and 3 give the list 0, 3. A null
        // array gives an empty list.
        for (int i = 0; i < 256; ++i)
            if (usedMarks && usedMarks[i]) used << i;
        values[QStringLiteral("m_UsedColors")] = used;
        if (g_DialogSeam().DoModal("CColorThreadDlg", values) != IDOK) return 0;
        // Only a whole table is taken back.
        const QByteArray table = values.value(QStringLiteral("m_ThreadTable")).toByteArray();
        // The copy below takes its length from the array, so another size would leave the palette
        // partly replaced or write past its end. A missing value gives an empty array and ends
        // here with 0.
        if (table.size() != (qsizetype)sizeof(COLORWAY_PARA) * 256) return 0;
        std::memcpy(palette, table.constData(), (size_t)table.size());
        usedCount = values.value(QStringLiteral("m_nThreadCount")).toInt();
        return 1;
    }
    // The main frame keeps the eight slots; without one the sink's own stand in.
    CFavoriteStyle GetFavoriteStyle(int slot) override
    {
        CMainFrame* frame = theApp.GetMainFrame();
        // Slots count from 1, so slot 1 is array index 0. A slot outside the range goes to the
        // base class and never indexes the frame's array.
        if (!frame || slot < 1 || slot > FAVORITE_STYLE_COUNT) return CNrvStyleSink::GetFavoriteStyle(slot);
        return frame->m_FavoriteStyle[slot - 1];
    }
    void SetFavoriteStyle(int slot, const CFavoriteStyle& style) override
    {
        CMainFrame* frame = theApp.GetMainFrame();
        if (!frame || slot < 1 || slot > FAVORITE_STYLE_COUNT) return CNrvStyleSink::SetFavoriteStyle(slot, style);
        frame->m_FavoriteStyle[slot - 1] = style;
    }

private:
    CColorPaletteBar* Bar() const
    {
        CMainFrame* frame = theApp.GetMainFrame();
        if (!frame) return nullptr;
        CNrvEmbView* view = frame->GetActiveEmbView();
        // Another design in the active view means no bar, so a background design cannot repaint
        // the palette of the one in front. With no active view the bar is still handed out.
        if (view && view->GetDocument() != m_pDoc) return nullptr;
        return frame->GetColorPaletteBar();
    }
    CNrvEmbDoc* m_pDoc;
};

namespace {

// Keeps the wait cursor up for the length of a scope.
class WaitCursor {
public:
    explicit WaitCursor(CNrvStyleSink* sink) : m_sink(sink) { m_sink->BeginWaitCursor(); }
    // Ending the wait in the destructor covers the early returns of OnOpenDocument too. The sink
    // is not owned and must outlive the scope.
    ~WaitCursor() { m_sink->EndWaitCursor(); }

private:
    CNrvStyleSink* m_sink;
};

}  // namespace

// Only the file name is searched, so a dot in a folder name does not count: "a.b/rose" gives an
// empty text, "rose.v2.dst" gives "DST" and "rose." gives an empty text again.
CString g_GetUpperExtension(const CString& path)
{
    const QFileInfo info(QString::fromStdString(path.ToUtf8()));
    const QString name = info.fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot < 0) return CString();
    return CString::FromUtf8(name.mid(dot + 1).toUpper().toStdString());
}

// The model exists from construction on, and the methods below use m_pStyle without a null test.
CNrvEmbDoc::CNrvEmbDoc()
{
    m_pSink = new CNrvEmbDocSink(this);
    m_pStyle = new CNrvStyle();
    m_pStyle->SetDocument(this);
    m_pStyle->SetSink(m_pSink);
}

namespace {

// The frame's panes let go of a design model before it goes, shown or hidden: the stitch list,
// the object list, and the property pane (so that no pending Apply reaches it).
void DetachPanes(CNrvStyle* style)
{
    CMainFrame* frame = theApp.GetMainFrame();
    if (!frame || !style) return;
    // Each pane is compared with the model first, so a pane showing another design keeps it.
    if (frame->m_wndStitchlistBar && frame->m_wndStitchlistBar->GetStyle() == style)
        frame->m_wndStitchlistBar->SetView(nullptr);
    if (frame->m_wndPrimitivelistBar && frame->m_wndPrimitivelistBar->m_pStyle == style)
        frame->m_wndPrimitivelistBar->SetStyle(nullptr);
    if (frame->m_wndPropertyBar && frame->m_wndPropertyBar->GetStyle() == style)
        frame->m_wndPropertyBar->SetStyle(nullptr, CPropertyDialogBar::PAGE_NONE, 0);
}

}  // namespace

// The order matters: the panes let go first, then the model is deleted, and the sink goes last
// because the model was given a pointer to it.
CNrvEmbDoc::~CNrvEmbDoc()
{
    DetachPanes(m_pStyle);
    delete m_pStyle;
    m_pStyle = nullptr;
    delete m_pSink;
}

// Takes ownership of a non-null model made with new. It must not be the current one, which is
// deleted before the switch. Pointers obtained earlier from GetStyle are dangling afterwards. The
// sink stays the same and is only bound to the new model.
void CNrvEmbDoc::AdoptStyle(CNrvStyle* style)
{
    DetachPanes(m_pStyle);
    delete m_pStyle;
    m_pStyle = style;
    m_pStyle->SetDocument(this);
    m_pStyle->SetSink(m_pSink);
}

void CNrvEmbDoc::SetTitle(const CString& title)
{
    m_strTitle = title;
    // A document not attached to a template just stores the text.
    if (m_pDocTemplate) m_pDocTemplate->UpdateFrameTitles(this);
}

void CNrvEmbDoc::SetPathName(const CString& path)
{
    m_strFilePath = path;
    if (m_pDocTemplate) m_pDocTemplate->UpdateFrameTitles(this);
}

void CNrvEmbDoc::SetModifiedFlag(BOOL modified)
{
    // Stores any nonzero value as TRUE. Window titles are not refreshed from here.
    m_bModified = modified ? TRUE : FALSE;
}

void CNrvEmbDoc::SetTitleFromPath(const CString& path)
{
    const QFileInfo info(QString::fromStdString(path.ToUtf8()));
    // Only the last extension is cut off: "rose.v2.dst" gives the title "rose.v2".
    SetTitle(CString::FromUtf8(info.completeBaseName().toStdString()));
}

// The model is not emptied here, so a new document relies on the one the constructor built. The
// load kind must be set before the parameter files are reread, since it decides which of them are
// loaded.
BOOL CNrvEmbDoc::OnNewDocument()
{
    m_bModified = FALSE;
    m_nLoadKind = LOAD_NEW;
    ReloadParameterFiles();
    return TRUE;
}

void CNrvEmbDoc::Serialize(CArchive& ar)
{
    m_pStyle->Serialize(ar);
}

BOOL CNrvEmbDoc::OnOpenDocument(const CString& path)
{
    // These options go into the model held now, before an importer runs. A native file brings a
    // fresh model, which is not given them here.
    if (CMainFrame* frame = theApp.GetMainFrame()) {
        m_pStyle->m_bRecognizeObjects = frame->m_nRecognizeA;
        m_pStyle->m_nStopAsStop = frame->m_nRecognizeB;
        m_pStyle->m_nMachJumpTrim = frame->m_nRecognizeC;
    }
    WaitCursor wait(m_pSink);
    m_strFilePath = path;
    const CString ext = g_GetUpperExtension(path);

    int ok = 0;
    if (ext == L"NVD" || ext == L"CLE") {
        // Reading into a separate model leaves the current one intact when the file is damaged or
        // cannot be opened. Until AdoptStyle takes it, this method must delete it.
        auto* style = new CNrvStyle();
        const DesignFileLoad r = g_LoadDesignFile(style, path);
        if (r != DesignFileLoad::Read) {
            delete style;
            AfxMessageBox(r == DesignFileLoad::Damaged ? kUnexpectedFormat : kFailedToOpen, MB_ICONEXCLAMATION);
            return FALSE;
        }
        AdoptStyle(style);
        ok = 1;
        m_nLoadKind = LOAD_NATIVE;
    } else {
        struct Road {
            const wchar_t* ext;
            int (CNrvEmbDoc::*import)(const CString&);
            bool stitchFile;
        };
        // The table holds pointers to virtual methods, so an override in a derived class is the
        // one called. Both metafile extensions share one importer.
        static const Road kRoads[] = {
            {L"DST", &CNrvEmbDoc::ImportDst, true},      {L"TBF", &CNrvEmbDoc::ImportTbf, true},
            {L"DSB", &CNrvEmbDoc::ImportDsb, true},      {L"DSZ", &CNrvEmbDoc::ImportDsz, true},
            {L"PES", &CNrvEmbDoc::ImportPes, true},      {L"EXP", &CNrvEmbDoc::ImportExp, true},
            {L"PCS", &CNrvEmbDoc::ImportPcs, true},      {L"SEW", &CNrvEmbDoc::ImportSew, true},
            {L"JEF", &CNrvEmbDoc::ImportJef, true},      {L"XXX", &CNrvEmbDoc::ImportXxx, true},
            {L"HUS", &CNrvEmbDoc::ImportHus, true},      {L"PEC", &CNrvEmbDoc::ImportPec, true},
            {L"VIP", &CNrvEmbDoc::ImportVip, true},      {L"TAP", &CNrvEmbDoc::ImportTap, true},
            {L"10O", &CNrvEmbDoc::Import10o, true},      {L"DXF", &CNrvEmbDoc::ImportDxf, false},
            {L"PLT", &CNrvEmbDoc::ImportPlt, false},     {L"SVG", &CNrvEmbDoc::ImportSvg, false},
            {L"WMF", &CNrvEmbDoc::ImportMetafile, false}, {L"EMF", &CNrvEmbDoc::ImportMetafile, false},
        };
        // The loop does not stop at a match; each extension appears once, so the order of the rows
        // has no effect.
        const Road* road = nullptr;
        for (const Road& r : kRoads)
            if (ext == r.ext) road = &r;
        if (!road) {
            // EPS has no reader; any other extension is no design this program knows.
            if (ext != L"EPS") AfxMessageBox(g_LoadResString(50834), MB_ICONEXCLAMATION);
            return FALSE;
        }
        // Set before the import runs. For the vector and metafile rows the load kind is left alone
        // here.
        if (road->stitchFile) m_nLoadKind = LOAD_STITCH_FILE;
        ok = (this->*road->import)(path);
    }
    if (!ok) return FALSE;
    ReloadParameterFiles();
    return TRUE;
}

// Only a native save clears the modified flag and retitles the document; the export branches do
// neither here. The stored file path is not set here in any branch.
BOOL CNrvEmbDoc::OnSaveDocument(const CString& path)
{
    const CString ext = g_GetUpperExtension(path);
    if (ext == L"NVD" || ext == L"CLE") {
        if (!g_SaveDesignFile(m_pStyle, path)) {
            AfxMessageBox(kFailedToSave, MB_ICONEXCLAMATION);
            return FALSE;
        }
        m_bModified = FALSE;
        SetTitleFromPath(path);
        return TRUE;
    }
    if (ext == L"DST" || ext == L"DSB" || ext == L"DSZ") {
        const int ok = ext == L"DST" ? ExportDst(path) : ext == L"DSB" ? ExportDsb(path) : ExportDsz(path);
        // A design without stitches has been told so already; any other failure wrote nothing.
        if (!ok && m_pStyle->HasStitches()) AfxMessageBox(g_LoadResString(50855), MB_ICONEXCLAMATION);
        return ok ? TRUE : FALSE;
    }
    if (ext == L"DXF") return ExportDxf(path) ? TRUE : FALSE;
    // No writer for this extension: nothing was saved, so say so.
    AfxMessageBox(kFailedToSave, MB_ICONEXCLAMATION);
    return FALSE;
}

BOOL CNrvEmbDoc::SaveCopyAs(const CString& path)
{
    // FALSE stands for an empty design as well as for a failed write, and no message is shown here
    // for either.
    if (m_pStyle->m_listObject.IsEmpty()) return FALSE;
    return g_SaveDesignFile(m_pStyle, path) ? TRUE : FALSE;
}

void CNrvEmbDoc::ReloadParameterFiles()
{
    m_pStyle->LoadDisplaySettings();
    m_pStyle->LoadGridSettings();
    m_pStyle->LoadMachineSettings();
    // A native design returns before the sequin, bead and stitch defaults are loaded, so these
    // calls cannot replace what its file brought.
    if (m_nLoadKind == LOAD_NATIVE) {
        // Done after LoadDisplaySettings so that nothing loaded there can hide the objects again.
        // The flags are only switched on here, never off.
        if (m_pStyle->HasVectorObject()) m_pStyle->m_bShowVector = 1;
        if (m_pStyle->HasImageObject()) m_pStyle->m_bShowPicture = 1;
        return;
    }
    m_pStyle->LoadSequinTable();
    m_pStyle->LoadBeadTable();
    m_pStyle->LoadStitchDefaults();
    if (m_nLoadKind == LOAD_VECTOR_FILE) m_pStyle->m_bShowVector = 1;
    // New text takes letters it can draw. (A native design keeps its own record: it saves back
    // as it was read.)
    g_UseSystemFontWithoutLetterFonts(m_pStyle->m_DefLetterPara);
}
