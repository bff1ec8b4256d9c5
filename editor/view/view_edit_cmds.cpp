// The Edit and Arrange menus' first group: undo and redo with the drop-down, the clipboard,
// delete, group, lock, the reorders, the copy steps, head and tail and redraw. Every handler
// asks the design model for one operation (one undo step) and ends with the same refresh and
// repaint; the enabled states of the edit commands are one table.
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QVariant>

#include <new>
#include <vector>

#include "afxmsgbox.h"
#include "globals/command_registry.h"
#include "globals/dialog_seam.h"
#include "globals/frame_services.h"
#include "globals/resources.h"
#include "globals/settings.h"
#include "model/clipboard_objects.h"
#include "model/nrvstyle.h"
#include "primitives/image.h"
#include "records/draw_para.h"
#include "tools/nrvtool.h"
#include "view/nrvembview.h"

namespace {

// What a command's enabled state asks of the design.
enum Need {
    NEED_EDITABLE,        // an editable selection
    NEED_UNDO,
    NEED_REDO,
    NEED_PASTE,           // something to paste
    NEED_GROUPABLE,
    NEED_GROUP,           // a selected group
    NEED_LOCKED,          // a locked object
    NEED_GUIDE_UNLOCKED,  // a selected guide line that is not locked
    NEED_GUIDE_LOCKED,
    NEED_STITCHED,        // an editable selection with stitches on
    NEED_NEVER,
};

// A range of command ids, both ends included, that share one condition.
struct ENABLE_ROW {
    UINT first;
    UINT last;
    Need need;
};

// IsEditCommandEnabled goes through this table from the top, and an id found in no row counts as
// enabled. The NEED_NEVER rows also drive registration, so adding one binds an empty handler to
// its ids.
const ENABLE_ROW kEnableRows[] = {
    {57643, 57643, NEED_UNDO},
    {57644, 57644, NEED_REDO},
    {57634, 57635, NEED_EDITABLE},
    {32964, 32964, NEED_EDITABLE},
    {32984, 32984, NEED_EDITABLE},
    {33036, 33036, NEED_EDITABLE},
    {33197, 33197, NEED_EDITABLE},
    {33438, 33441, NEED_EDITABLE},
    {32983, 32983, NEED_EDITABLE},
    {33060, 33060, NEED_EDITABLE},
    {33069, 33074, NEED_EDITABLE},
    {33076, 33077, NEED_EDITABLE},
    {57637, 57637, NEED_PASTE},
    {32966, 32966, NEED_GROUPABLE},
    {32967, 32967, NEED_GROUP},
    {33037, 33037, NEED_LOCKED},
    {33401, 33401, NEED_GUIDE_UNLOCKED},
    {33402, 33402, NEED_GUIDE_LOCKED},
    {33442, 33442, NEED_STITCHED},
    {32906, 32906, NEED_NEVER},
    {32958, 32959, NEED_NEVER},
    {33075, 33075, NEED_NEVER},
    {33210, 33211, NEED_NEVER},
    {33220, 33220, NEED_NEVER},
    {33297, 33297, NEED_NEVER},
    {33325, 33325, NEED_NEVER},
    {33334, 33334, NEED_NEVER},
    {33336, 33336, NEED_NEVER},
    {33701, 33701, NEED_NEVER},
};

bool ClipboardHasSomething()
{
    // The test decides only whether Paste is offered; it looks at formats and does not check that
    // the data can be read.
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    if (mime && (mime->hasFormat(QLatin1String(CLIPBOARD_OBJECTS_MIME)) || mime->hasImage())) return true;
    const CObList* buffer = g_FrameServices().GetClipboardObjects();
    return buffer && !buffer->IsEmpty();
}

// The frame's clipboard buffer, or one of the handler's own when there is no frame; either way
// it is empty again when the handler ends.
class ClipBuffer {
public:
    ClipBuffer()
        : m_objects(g_FrameServices().GetClipboardObjects()), m_ids(g_FrameServices().GetClipboardIds())
    {
        // Both lists come from the same place: if the frame lacks either one, the handler's own
        // pair is used, so objects and ids cannot be split between two owners.
        if (!m_objects || !m_ids) {
            m_objects = &m_ownObjects;
            m_ids = &m_ownIds;
        }
    }
    ~ClipBuffer() { Clear(); }
    // Not copyable, since a copy would point into the first object's lists and both destructors
    // would clear them.
    ClipBuffer(const ClipBuffer&) = delete;
    ClipBuffer& operator=(const ClipBuffer&) = delete;
    CObList& Objects() { return *m_objects; }
    CList<int, int>& Ids() { return *m_ids; }
    void Clear()
    {
        // The pointer itself tells who owns the objects. The frame clears its own buffer; the
        // local objects are deleted here. Anything that must outlive the handler has to be out of
        // the local list by then.
        if (m_objects != &m_ownObjects) {
            g_FrameServices().ClearClipboardObjects();
            return;
        }
        for (POSITION p = m_ownObjects.GetHeadPosition(); p;) delete m_ownObjects.GetNext(p);
        m_ownObjects.RemoveAll();
        m_ownIds.RemoveAll();
    }

private:
    CObList* m_objects;
    CList<int, int>* m_ids;
    CObList m_ownObjects;
    CList<int, int> m_ownIds;
};

// Tied to scope so that the cursor comes back on early returns and exceptions too; Qt stacks
// override cursors, so each push needs its own pop.
class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

void ShowFailure(int textId) { g_DialogSeam().MessageBox(g_LoadResString(textId), MB_OK | MB_ICONSTOP); }

constexpr int IDS_COPY_FAILED = 51100;
constexpr int IDS_PASTE_FAILED = 51101;

}  // namespace

// ---- the pattern's ending ----------------------------------------------------------------------

void CNrvEmbView::RepaintDesignRectOrAll(const RECT& rc)
{
    // An area without width or height means that no usable rectangle was reported, so the whole
    // view is repainted: 10, 10, 10, 50 has no width and takes this path.
    if (rc.right <= rc.left || rc.bottom <= rc.top) InvalidateAll();
    else RepaintDesignRect(rc);
}

// ---- undo and redo -----------------------------------------------------------------------------

void CNrvEmbView::UndoRedoSteps(UINT id, int count)
{
    CNrvStyle* style = GetStyle();
    // Ids other than undo and redo are refused here, so the loop can treat everything that is not
    // undo as redo.
    if (!style || (id != 57643 && id != 57644)) return;
    WaitCursor wait;
    CRect total(0, 0, 0, 0);
    // The button counts one more than the steps chosen.
    for (int i = 1; i < count; ++i) {
        RECT rc{0, 0, 0, 0};
        if (id == 57643) style->Undo(rc);
        else style->Redo(rc);
        // The areas of all the steps are gathered so that one repaint at the end covers them. An
        // empty rectangle adds nothing to a union, so the zero start does not pull in the origin.
        total.UnionRect(total, CRect(rc));
    }
    UpdateDesignStatus();
    RECT tool;
    // The current tool's own rectangle is added after the steps, so that the marks it draws around
    // the selection are refreshed too.
    total.UnionRect(total, CRect(GetToolSelectRect(tool)));
    RepaintDesignRectOrAll(total);
    UpdatePropertyPages();
}

void CNrvEmbView::GetUndoDescriptions(CStringList& out)
{
    // Emptied before the design is looked up, so without a design the caller gets an empty list
    // and not the previous one.
    if (!out.IsEmpty()) out.RemoveAll();
    if (CNrvStyle* style = GetStyle()) style->GetUndoDescriptions(out);
}

void CNrvEmbView::GetRedoDescriptions(CStringList& out)
{
    if (!out.IsEmpty()) out.RemoveAll();
    if (CNrvStyle* style = GetStyle()) style->GetRedoDescriptions(out);
}

// ---- clipboard ---------------------------------------------------------------------------------

BOOL CNrvEmbView::CopySelectionToClipboard()
{
    // Clones the selection, turns the clones and their ids into bytes, and puts those bytes on the
    // system clipboard. Returns TRUE only once the clipboard has been set, which Cut and Duplicate
    // rely on before going further.
    CNrvStyle* style = GetStyle();
    if (!style) return FALSE;
    ClipBuffer buffer;
    // The frame's buffer is shared and may still hold objects from earlier, which would otherwise
    // be written along with the new ones.
    buffer.Clear();
    std::vector<BYTE> bytes;
    try {
        style->CloneSelectedObjects(buffer.Objects());
        style->GetSelectedIdsInStitchOrder(buffer.Ids());
        bytes = WriteClipboardObjects(buffer.Objects(), buffer.Ids());
    } catch (CException* e) {
        // An MFC exception caught by pointer has to be released with Delete. The half-filled
        // buffer is emptied before the message, and the system clipboard has not been touched yet.
        e->Delete();
        buffer.Clear();
        ShowFailure(IDS_COPY_FAILED);
        return FALSE;
    } catch (const std::bad_alloc&) {
        buffer.Clear();
        ShowFailure(IDS_COPY_FAILED);
        return FALSE;
    }
    // The bytes now hold everything, so the clones can go before the clipboard is set.
    buffer.Clear();
    auto* mime = new QMimeData;
    mime->setData(QLatin1String(CLIPBOARD_OBJECTS_MIME),
                  QByteArray(reinterpret_cast<const char*>(bytes.data()), (qsizetype)bytes.size()));
    // The clipboard takes ownership of the mime object, so it must not be deleted here.
    QGuiApplication::clipboard()->setMimeData(mime);
    return TRUE;
}

void CNrvEmbView::OnEditCopy()
{
    setFocus();
    CopySelectionToClipboard();
}

void CNrvEmbView::OnEditCut()
{
    CNrvStyle* style = GetStyle();
    // A failed copy stops the cut, so nothing is deleted that did not reach the clipboard.
    if (!style || !CopySelectionToClipboard()) return;
    // Taken before the deletion, because afterwards there is no selection left to measure and the
    // old area could not be repainted.
    const RECT before = SelectionExtent();
    style->DeleteSelected();
    style->m_rcSelect.SetRectEmpty();
    // Depends on the line above: the rotation centre is taken from the emptied rectangle, so it
    // does not stay at the deleted objects.
    style->m_ptRotateCentre = style->m_rcSelect.CenterPoint();
    UpdateDesignStatus();
    SetObjectListDesign();
    RepaintDesignRect(before);
}

void CNrvEmbView::OnEditPaste()
{
    CNrvStyle* style = GetStyle();
    if (!style) return;
    setFocus();
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    if (!mime) return;
    // The program's own object format is tried first; an image on the clipboard is used only when
    // that format is absent.
    if (mime->hasFormat(QLatin1String(CLIPBOARD_OBJECTS_MIME))) {
        ClipBuffer buffer;
        buffer.Clear();
        const QByteArray data = mime->data(QLatin1String(CLIPBOARD_OBJECTS_MIME));
        // An empty payload ends the paste without a message, and the buffer's destructor still
        // clears the lists.
        if (data.isEmpty()) return;
        const std::vector<BYTE> bytes(data.begin(), data.end());
        // Stays false when the reader throws, so an exception and a plain refusal share the one
        // failure path below.
        bool read = false;
        try {
            read = ReadClipboardObjects(bytes, style, buffer.Objects(), buffer.Ids());
        } catch (CException* e) {
            e->Delete();
        } catch (const std::bad_alloc&) {
        }
        // Bytes the reader refuses paste nothing.
        if (!read) {
            buffer.Clear();
            ShowFailure(IDS_PASTE_FAILED);
            return;
        }
        const RECT before = SelectionExtent();
        // The old selection is dropped only after the data has been read, so a refused paste
        // leaves it as it was. Its extent was measured first so that the old marks can be
        // repainted.
        style->DeselectAll();
        RepaintDesignRect(before);
        try {
            // The pasted ids are reported to the design before the objects go in, so that its last
            // id is raised ahead of the paste.
            style->RaiseLastObjectId(buffer.Ids());
            style->PasteObjects(buffer.Objects(), buffer.Ids());
        } catch (CException* e) {
            e->Delete();
            ShowFailure(IDS_PASTE_FAILED);
        } catch (const std::bad_alloc&) {
            ShowFailure(IDS_PASTE_FAILED);
        }
        // Runs after success and failure alike. When the handler owns the list, whatever is still
        // in it is deleted, so objects the design has taken must have left the list by this point.
        buffer.Clear();
        UpdateDesignStatus();
        SelectSelectionTool();
    } else if (mime->hasImage()) {
        PasteBitmap(-1, -1);
        SelectSelectionTool();
    }
}

void CNrvEmbView::PasteBitmap(int, int)
{
    CNrvStyle* style = GetStyle();
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    // Checked again here because this method reads the clipboard itself rather than taking the
    // data from OnEditPaste.
    if (!style || !mime || !mime->hasImage()) return;
    const QImage image = QGuiApplication::clipboard()->image();
    // The clipboard can announce an image and still deliver a null one, in which case nothing is
    // added and the selection stays.
    if (image.isNull()) return;
    CBitmap bitmap;
    if (!bitmap.CreateFromImage(image)) return;
    // Pictures may be switched off in the view; the flag is turned on so that the pasted one is
    // visible.
    style->m_bShowPicture = 1;
    auto* picture = new CNrvPImage(style, (HBITMAP)bitmap);
    // Deselecting comes before adding, so the objects selected earlier do not stay selected next
    // to the new picture.
    style->DeselectAll();
    RECT rc;
    style->AddImageObject(rc, picture);
    RepaintDesignRect(rc);
    UpdateDesignStatus();
}

void CNrvEmbView::OnEditDuplicate()
{
    // Works through the real clipboard, so duplicating replaces what the user had copied. If the
    // copy fails, nothing is pasted, since the clipboard would still hold older content.
    if (!CopySelectionToClipboard()) return;
    // The duplicate lies exactly on its sources, whatever the paste setting says.
    const int place = g_nPastePlaceType;
    // OnEditPaste takes no placement argument, so the choice goes through the global setting,
    // which is put back right after.
    g_nPastePlaceType = 0;
    OnEditPaste();
    g_nPastePlaceType = place;
}

// ---- registration --------------------------------------------------------------------------------
BOOL CNrvEmbView::IsEditCommandEnabled(UINT id)
{
    CNrvStyle* s = GetStyle();
    // The first row whose range holds the id decides. Without a design a listed id is disabled,
    // while an id in no row, such as 32965 for redraw, falls through to enabled.
    for (const ENABLE_ROW& r : kEnableRows) {
        if (id < r.first || id > r.last) continue;
        if (!s) return FALSE;
        switch (r.need) {
        case NEED_EDITABLE: return s->HasEditableSelection();
        case NEED_UNDO: return s->CanUndo();
        case NEED_REDO: return s->CanRedo();
        case NEED_PASTE: return ClipboardHasSomething();
        case NEED_GROUPABLE: return s->CanGroupSelection();
        case NEED_GROUP: return s->HasSelectedGroup();
        case NEED_LOCKED: return s->HasLockedObject();
        case NEED_GUIDE_UNLOCKED: return s->HasUnlockedSelectedGuideLine();
        case NEED_GUIDE_LOCKED: return s->HasLockedSelectedGuideLine();
        case NEED_STITCHED: return s->HasEditableStitchedSelection();
        case NEED_NEVER: return FALSE;
        }
    }
    return TRUE;
}

// Binds a handler together with an update callback that asks the table again at every update, so
// the enabled state follows the selection without extra bookkeeping. Both run on this view and
// must not be called after it is gone.
void CNrvEmbView::OnEditCommand(UINT id, std::function<void()> handler)
{
    if (CCommandRegistry* reg = g_FrameServices().GetCommands())
        reg->SetHandler(CCommandRegistry::View, id, std::move(handler),
                        [this, id](CCmdUI& ui) { ui.Enable(IsEditCommandEnabled(id)); });
}


void CNrvEmbView::RegisterEditCommands()
{
    CCommandRegistry* reg = g_FrameServices().GetCommands();
    if (!reg) return;
    auto on = [this](UINT id, std::function<void()> fn) { OnEditCommand(id, std::move(fn)); };
    // The never-enabled ids get an empty handler only so that their update callback exists and
    // disables the menu item.
    for (const ENABLE_ROW& r : kEnableRows)
        if (r.need == NEED_NEVER)
            for (UINT id = r.first; id <= r.last; ++id) on(id, [] {});

    // A single step for the menu or key; the drop-down's several steps go through UndoRedoSteps
    // instead.
    auto undoRedo = [this](UINT id) {
        CNrvStyle* style = GetStyle();
        if (!style) return;
        // A mirror that waits for its line has recorded nothing yet: Undo takes the mirror back,
        // never the step before it.
        if (id == 57643 && m_nCurToolId == 48 && !m_bZoomMode) {
            SelectSelectionTool();
            return;
        }
        WaitCursor wait;
        CRect rc(0, 0, 0, 0);
        RECT done{0, 0, 0, 0};
        if (id == 57643) style->Undo(done);
        else style->Redo(done);
        rc.UnionRect(rc, CRect(done));
        UpdateDesignStatus();
        UpdatePropertyBar(-1);
        RECT tool;
        rc.UnionRect(rc, CRect(GetToolSelectRect(tool)));
        RepaintDesignRectOrAll(rc);
        UpdatePropertyPages();
    };
    on(57643, [undoRedo] { undoRedo(57643); });
    on(57644, [undoRedo] { undoRedo(57644); });
    on(57634, [this] { OnEditCopy(); });
    on(57635, [this] { OnEditCut(); });
    on(57637, [this] { OnEditPaste(); });
    on(32964, [this] { OnEditDuplicate(); });
    on(32984, [this] {
        CNrvStyle* style = GetStyle();
        // Tested again although the menu state already asks for it, because the handler clears the
        // selection rectangle and rotation centre whatever was deleted.
        if (!style || !style->HasEditableSelection()) return;
        const RECT before = SelectionExtent();
        style->DeleteSelected();
        style->m_rcSelect.SetRectEmpty();
        style->m_ptRotateCentre = style->m_rcSelect.CenterPoint();
        UpdateDesignStatus();
        RepaintDesignRect(before);
    });
    on(32966, [this] {
        CNrvStyle* style = GetStyle();
        if (!style) return;
        // Grouping moves nothing, so only the object list is refreshed and no area is repainted.
        style->GroupSelected();
        SetObjectListDesign();
    });
    on(32967, [this] {
        CNrvStyle* style = GetStyle();
        if (!style) return;
        // Measured before ungrouping, so the repaint covers the group as it was marked until now.
        const RECT before = SelectionExtent();
        style->UngroupSelection();
        RepaintDesignRect(before);
        SetObjectListDesign();
    });
    on(33036, [this] {
        CNrvStyle* style = GetStyle();
        if (!style) return;
        const RECT before = SelectionExtent();
        style->LockSelection();
        RepaintDesignRect(before);
        UpdateDesignStatus();
    });
    on(33037, [this] {
        CNrvStyle* style = GetStyle();
        if (!style) return;
        style->UnlockAll();
        UpdateDesignStatus();
    });
    // Shared by both reorders. They report no changed area, so the whole view is repainted along
    // with the lists and property pages.
    auto reorderRefresh = [this] {
        RefreshObjectListBar(0);
        UpdatePropertyPages();
        UpdateDesignStatus();
        SetObjectListDesign();
        InvalidateAll();
    };
    on(33196, [this, reorderRefresh] {
        CNrvStyle* style = GetStyle();
        if (!style) return;
        CList<int, int> used;
        style->GetUsedColoursInListOrder(used);
        // With no colours in use there is nothing to sort, and the dialog is not shown.
        if (used.IsEmpty()) return;
        QVariantList palette, colours;
        for (int i = 0; i < 256; ++i) palette.append((uint)style->GetPaletteColor(i));
        for (POSITION p = used.GetHeadPosition(); p;) colours.append(used.GetNext(p));
        QVariantMap v;
        v[QStringLiteral("m_palette")] = palette;
        // The same key carries the colour indices in and the chosen order out: 3, 7 sent in may
        // come back as 7, 3. They index the 256-entry palette sent beside them.
        v[QStringLiteral("m_listColors")] = colours;
        if (g_DialogSeam().DoModal("CSortByColorDlg", v, this) != IDOK) return;
        CList<int, int> order;
        for (const QVariant& c : v.value(QStringLiteral("m_listColors")).toList()) order.AddTail(c.toInt());
        style->ReorderByColors(order);
        reorderRefresh();
    });
    on(33197, [this, reorderRefresh] {
        CNrvStyle* style = GetStyle();
        if (!style) return;
        style->ReorderBySelection();
        reorderRefresh();
    });
    for (UINT id = 33438; id <= 33441; ++id) {
        // The four ids follow one another, so the direction is the offset plus one: 33438 gives 1
        // and 33441 gives 4.
        const int direction = (int)(id - 33438) + 1;
        on(id, [this, direction] {
            CNrvStyle* style = GetStyle();
            if (!style) return;
            CRect rc(SelectionExtent());
            style->CopyStep(direction);
            // The selection is measured before and after the copy, and one repaint covers both
            // extents.
            rc.UnionRect(rc, CRect(SelectionExtent()));
            UpdateDesignStatus();
            RepaintDesignRect(rc);
        });
    }
    on(33442, [this] {
        CNrvStyle* style = GetStyle();
        if (!style) return;
        // Swapping may change the extent, so the old one is kept and joined with the new one
        // before repainting.
        CRect rc(SelectionExtent());
        style->SwapHeadAndTail();
        rc.UnionRect(rc, CRect(SelectionExtent()));
        RepaintDesignRect(rc);
    });
    on(32965, [this] { InvalidateAll(); });
}
