// Commands that move stitch parameters between objects, the defaults and the favourite slots,
// and those that turn selected shapes into library material: frames, repeat patterns, motifs,
// custom split lines, the sequin and bead texture and the photo-stitch split lines.
#include <QApplication>
#include <QVariantMap>

#include <algorithm>

#include "afxgdi.h"
#include "afxmsgbox.h"
#include "globals/favorite_style.h"
#include "fendral/libraryfiles.h"
#include "globals/command_registry.h"
#include "globals/dialog_seam.h"
#include "globals/frame_services.h"
#include "globals/resources.h"
#include "globals/settings.h"
#include "model/nrvstyle.h"
#include "quorith/numbers.h"
#include "records/draw_para.h"
#include "records/point_list_builders.h"
#include "records/stitch_list_helpers.h"
#include "records/unit_conversions.h"
#include "records/utilities.h"
#include "tools/tool_motif.h"
#include "view/nrvembview.h"

namespace {

// Q and C convert through UTF-8 in both directions, so names keep their non-Latin letters between
// the dialogs and the library files.
QString Q(const CString& s) { return QString::fromStdString(s.ToUtf8()); }
CString C(const QString& s) { return CString::FromUtf8(s.toStdString()); }

// A design length as the motif and pattern sizes take it: hundredths of the display unit.
int LibrarySize(int d) { return (int)g_FloatToInt(g_CoordToLength(d) * 100.0); }

void Message(int stringId, UINT type = MB_OK) { g_DialogSeam().MessageBox(g_LoadResString(stringId), type); }

// The motif's five sizes into the default run and fill records.
void TakeMotifSizes(CNrvStyle* style, const CString& group, const CString& name)
{
    // Measures the motif by reading its stitches back from the library. If the file cannot be read
    // or holds no stitches, the function returns early and the default sizes stay as they were.
    CList<CStitchPos, CStitchPos> stitches;
    try {
        g_GetMotifFile(stitches, group, name);
    } catch (CException* e) {
        e->Delete();
        return;
    }
    if (stitches.IsEmpty()) return;
    const CRect r = g_GetPointListRect(stitches);
    const int w = LibrarySize(r.Width());
    const int h = LibrarySize(r.Height());
    CStitchMotifRun& run = style->m_DefOutlineType.m_MotifRun;
    run.m_nWidth = w;
    run.m_nHeight = h;
    // The run is spaced by the larger side. A motif measuring 300 by 500 gives a run spacing of
    // 500 and a vertical fill spacing of 500.
    run.m_nSpacing = std::max(w, h);
    CStitchMotif& fill = style->m_DefFillType.m_Motif;
    fill.m_nWidth = w;
    fill.m_nHeight = h;
    fill.m_nVSpacing = h;
}

}  // namespace

void CNrvEmbView::RegisterLibraryCommands()
{
    CCommandRegistry* reg = g_FrameServices().GetCommands();
    if (!reg) return;
    // Registers a command that is enabled only while there is a design. The extra test runs after
    // that check and may use its argument without testing for null; passing nullptr as the test
    // means a design is enough. The test is copied into the update lambda because that lambda
    // outlives this function.
    auto on = [&](UINT id, std::function<void()> fn, std::function<int(CNrvStyle*)> enabled) {
        reg->SetHandler(CCommandRegistry::View, id, std::move(fn), [this, enabled](CCmdUI& ui) {
            CNrvStyle* style = GetStyle();
            ui.Enable(style && (!enabled || enabled(style)));
        });
    };
    auto one = [](CNrvStyle* s) { return g_nWorkMode == 100 && s->HasSingleStitchedSelected(); };
    auto stitched = [](CNrvStyle* s) { return s->HasEditableStitchedSelection(); };
    // A frame or a repeat split is made of one open or closed curve.
    auto curves = [](CNrvStyle* s) { return s->HasSingleCurveSelected(); };

    on(33200, [this] { GetStyle()->MakeAttributesCurrent(); }, one);
    on(33201, [this] {
        // Filled by the call with the area that changed, which is repainted last, after the status
        // and the object list have been updated.
        RECT rc{0, 0, 0, 0};
        GetStyle()->UseCurrentAttributes(rc);
        UpdateDesignStatus();
        SetObjectListDesign();
        RepaintDesignRect(rc);
    }, stitched);
    // Each slot has two commands, one to store and one to apply: slot 3 is stored by 33503 and
    // applied by 33204. Counting from 1 keeps the apply ids clear of 33201 above. The slot number
    // is captured by value since n changes with the loop.
    for (int n = 1; n <= FAVORITE_STYLE_COUNT; ++n) {
        on(33500 + n, [this, n] { GetStyle()->AddFavoriteStyle(n); }, one);
        on(33201 + n, [this, n] {
            RECT rc{0, 0, 0, 0};
            GetStyle()->ApplyFavoriteStyle(rc, n);
            UpdateDesignStatus();
            SetObjectListDesign();
            UpdatePropertyBar(-1);
            RepaintDesignRect(rc);
        }, stitched);
    }
    on(33175, [this] { GetStyle()->MakeCustomSplit(); }, [](CNrvStyle* s) { return s->CanMakeCustomSplit(); });
    on(33700, [this] { GetStyle()->MakeTextureSplitLine(); }, [](CNrvStyle* s) { return s->HasSelectedClosedCurve(); });
    on(33625, [this] { GetStyle()->MakePhotoStitchSplitLine(); },
       [](CNrvStyle* s) { return g_nWorkMode == 100 && s->HasSingleClosedCurveSelected(); });
    // Registered without the helper because this command also shows a check mark, which the helper
    // does not set.
    reg->SetHandler(
        CCommandRegistry::View, 33626,
        [this] {
            if (CNrvStyle* s = GetStyle()) s->m_bUsePhotoSplit = s->m_bUsePhotoSplit ? 0 : 1;
        },
        [this](CCmdUI& ui) {
            CNrvStyle* s = GetStyle();
            ui.Enable(s != nullptr);
            ui.SetCheck(s && s->m_bUsePhotoSplit);
        });
    // The argument chooses the kind of file: 0 makes a frame, 1 a repeat pattern.
    on(33174, [this] { OnMakeLibraryLines(0); }, curves);
    on(33179, [this] { OnMakeLibraryLines(1); }, curves);
    on(33176, [this] { OnMakeMotif(); }, [](CNrvStyle* s) { return s->CanMakeMotifPattern(); });
    on(33177, [this] { OnChooseMotif(); }, nullptr);
    on(33178, [this] {
        // With the tool already active nothing is switched, so its input is not interrupted.
        if (m_nCurToolId == 53) return;
        CClientDC dc(this);
        DRAW_PARA dp;
        PrepareDrawPara(&dp, &dc, 1, 0);
        SwitchToToolFor(53, &dp);
        g_nWorkMode = 104;
    }, nullptr);
    on(33180, [] { g_DialogSeam().MessageBox(g_LoadCommandText(33180) + L"!", MB_OK); }, nullptr);
    on(33382, [this] { OnUseFrame(); }, nullptr);
}

void CNrvEmbView::OnUseFrame()
{
    CNrvStyle* style = GetStyle();
    if (!style) return;
    QVariantMap v;
    // The map carries values both ways: these entries set up the dialog, and the chosen name is
    // read back under the same key.
    v[QStringLiteral("m_nLibraryKind")] = 2;  // frames
    v[QStringLiteral("m_strName")] = QString();
    if (g_DialogSeam().DoModal("CMotifLibDlg", v, this) != IDOK) return;
    const CString name = C(v.value(QStringLiteral("m_strName")).toString());
    if (name.IsEmpty()) return;

    // The override cursor has to be restored once for each time it is set, so no return may be
    // added between here and the end of the function.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    CDefinedSplitList frames;
    try {
        g_GetFrameFile(frames, name);
    } catch (CException* e) {
        // A damaged frame file adds nothing.
        e->Delete();
        g_DeleteObListObjects(frames);
    }
    if (!frames.IsEmpty()) {
        // The list still owns its objects and deletes them below, so the design must not hold on
        // to them after this call.
        style->UseFrame(frames);
        SelectSelectionTool();
        UpdateDesignStatus();
        RepaintDesignRectOrAll(RECT{0, 0, 0, 0});
    }
    g_DeleteObListObjects(frames);
    QApplication::restoreOverrideCursor();
}

void CNrvEmbView::OnMakeLibraryLines(int pattern)
{
    CNrvStyle* style = GetStyle();
    if (!style) return;
    QVariantMap v;
    v[QStringLiteral("m_strName")] = QString();
    // The frame's caption; the pattern keeps the dialog's own.
    v[QStringLiteral("m_strTitle")] = pattern ? QString() : Q(g_LoadResString(50515));
    if (g_DialogSeam().DoModal("CAddTextureDlg", v, this) != IDOK) return;
    const CString name = C(v.value(QStringLiteral("m_strName")).toString());
    if (name.IsEmpty()) return;

    // From here on the collected objects belong to this function, and each way out has to delete
    // them. The list is empty when the selection yields no outlines, and then nothing is written.
    CDefinedSplitList lines;
    style->CollectSelectedVectorOutlines(lines, pattern);
    if (lines.IsEmpty()) return;
    const bool exists = pattern ? g_IsExitPatternFile(name) : g_IsExitFrameFile(name);
    // The new file replaces the old one only once it is whole: no delete first.
    if (exists && g_DialogSeam().MessageBox(g_LoadResString(50522), MB_OKCANCEL) != IDOK) {
        g_DeleteObListObjects(lines);
        return;
    }
    int made = 0;
    try {
        // An exception and a zero result count as the same failure, so one message covers both.
        made = pattern ? g_CreatePatternFile(lines, name) : g_CreateFrameFile(lines, name);
    } catch (CException* e) {
        e->Delete();
        made = 0;
    }
    // Deleted before the result is examined, so success and failure both release the outlines.
    g_DeleteObListObjects(lines);
    if (!made) {
        Message(50521);
        return;
    }
    if (pattern) {
        style->m_DefFillType.m_Texture.m_strPattern = name;
        style->m_DefEffect.m_Texture.m_strPattern = name;
        // The sizes are measured from the file just written, since the collected outlines are
        // already gone. If reading fails, the defaults take the new name but keep their former
        // sizes.
        CDefinedSplitList read;
        try {
            g_GetPatternFile(read, name);
        } catch (CException* e) {
            e->Delete();
        }
        if (!read.IsEmpty()) {
            const CRect r = g_GetSplitListBoundRect(read);
            const int w = LibrarySize(r.Width());
            const int h = LibrarySize(r.Height());
            CStitchTexture& fill = style->m_DefFillType.m_Texture;
            // Spacing equals size in both directions: a pattern 400 wide and 250 high gets a row
            // spacing of 400 and a column spacing of 250. The effect record takes the same four
            // values.
            fill.m_nSizeX = w, fill.m_nSizeY = h, fill.m_nRowSpacing = w, fill.m_nColSpacing = h;
            CEffectTexture& effect = style->m_DefEffect.m_Texture;
            effect.m_nSizeX = w, effect.m_nSizeY = h, effect.m_nRowSpacing = w, effect.m_nColSpacing = h;
        }
        g_DeleteObListObjects(read);
    }
    Message(50520);
    UpdatePropertyBar(-1);
}

void CNrvEmbView::OnMakeMotif()
{
    CNrvStyle* style = GetStyle();
    if (!style) return;
    QVariantMap v;
    v[QStringLiteral("m_strName")] = QString();
    v[QStringLiteral("m_strGroup")] = QString();
    v[QStringLiteral("m_bKeepCodes")] = 0;
    if (g_DialogSeam().DoModal("CAddMotifDlg", v, this) != IDOK) return;
    const CString name = C(v.value(QStringLiteral("m_strName")).toString());
    const CString group = C(v.value(QStringLiteral("m_strGroup")).toString());
    // A motif is filed under its group, so both names are needed.
    if (name.IsEmpty() || group.IsEmpty()) return;

    CList<CStitchPos, CStitchPos> stitches;
    style->CollectSelectionStitches(stitches, v.value(QStringLiteral("m_bKeepCodes")).toInt());
    if (stitches.IsEmpty()) return;
    // Asked before anything is written. Cancelling leaves the existing motif, the defaults and the
    // selection untouched.
    if (g_IsExitMotifFile(group, name) && g_DialogSeam().MessageBox(g_LoadResString(50522), MB_OKCANCEL) != IDOK)
        return;
    int made = 0;
    try {
        made = g_CreateMotifFile(stitches, group, name);
    } catch (CException* e) {
        e->Delete();
        made = 0;
    }
    if (made) {
        // The new motif becomes the default for both outlines and fills, but only once its file
        // exists, because TakeMotifSizes reads that file.
        style->m_DefOutlineType.m_MotifRun.m_strGroup = group;
        style->m_DefOutlineType.m_MotifRun.m_strMotif = name;
        style->m_DefFillType.m_Motif.m_strGroup = group;
        style->m_DefFillType.m_Motif.m_strMotif = name;
        TakeMotifSizes(style, group, name);
        Message(50520);
    } else {
        Message(50521);
    }
    // The extent is taken before deselecting, as afterwards there is no selection left to measure.
    // This also runs when the file could not be made.
    const RECT rc = SelectionExtent();
    style->DeselectAll();
    RepaintDesignRect(rc);
}

void CNrvEmbView::OnChooseMotif()
{
    CNrvStyle* style = GetStyle();
    if (!style) return;
    QVariantMap v;
    v[QStringLiteral("m_nLibraryKind")] = 0;
    // The dialog opens on the motif chosen last, kept in the two globals that are updated below.
    v[QStringLiteral("m_strGroup")] = Q(g_strCurMotifGroup);
    v[QStringLiteral("m_strName")] = Q(g_strCurMotifName);
    if (g_DialogSeam().DoModal("CMotifLibDlg", v, this) != IDOK) return;
    const CString group = C(v.value(QStringLiteral("m_strGroup")).toString());
    const CString name = C(v.value(QStringLiteral("m_strName")).toString());
    if (name.IsEmpty()) return;
    style->m_DefOutlineType.m_MotifRun.m_strGroup = group;
    style->m_DefOutlineType.m_MotifRun.m_strMotif = name;
    style->m_DefFillType.m_Motif.m_strGroup = group;
    style->m_DefFillType.m_Motif.m_strMotif = name;
    // Updated only after the dialog is confirmed with a name, so cancelling keeps the earlier
    // choice.
    g_strCurMotifGroup = group;
    g_strCurMotifName = name;
    TakeMotifSizes(style, group, name);
    UpdatePropertyBar(-1);
    // If the motif tool is in use, it reloads at once and does not go on with the former motif.
    // The cast gives null for any other kind of tool, and then nothing more happens.
    if (auto* motif = m_nCurToolId == 53 ? dynamic_cast<CNrvTUseMotif*>(m_pCurTool) : nullptr) {
        CClientDC dc(this);
        DRAW_PARA dp;
        PrepareDrawPara(&dp, &dc, 1, 0);
        motif->ReloadMotif(&dp);
    }
}
