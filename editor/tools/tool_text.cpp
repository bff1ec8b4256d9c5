/*
 * Places text in the design in two ways. The letter tool collects baseline nodes through its base
 * class, asks for the text when the input is finished and inserts one text object along that line.
 * The vector text tool asks for font, size and text on a click, traces the characters' outlines
 * with a scaled font and hands the curves to the style, grouped or loose. In both, a cancelled
 * dialog or an empty text adds nothing to the design.
 */
#include "tools/tool_text.h"

#include <QVariantMap>

#include <cmath>
#include <cstdlib>
#include <cwchar>

#include "afxgdi.h"
#include "afxmsgbox.h"
#include "afxvkeys.h"
#include "globals/dialog_seam.h"
#include "glyph_outline.h"
#include "model/nrvstyle.h"
#include "primitives/letter.h"
#include "primitives/vector_word.h"
#include "quorith/bezier.h"
#include "quorith/numbers.h"
#include "records/draw_para.h"
#include "records/shape_painters.h"
#include "records/unit_conversions.h"
#include "view/nrvembview.h"

namespace {

bool IsStepBack(UINT c) { return c == VK_BACK || c == VK_DELETE; }
bool IsFinish(UINT c) { return c == VK_RETURN || c == VK_SPACE; }

QString Q(const CString& s) { return QString::fromStdString(s.ToUtf8()); }
CString C(const QString& s) { return CString::FromUtf8(s.toStdString()); }

// Map mode and font of a DC put back when the scope ends.
class CFontScope {
public:
    // The members are initialised in declaration order, so the map mode is switched before the
    // font is selected. The font must outlive the scope: declare it first, so that it is
    // deselected before it is destroyed.
    CFontScope(CDC* dc, CFont* font) : m_dc(dc), m_mode(dc->SetMapMode(MM_TEXT)), m_old(dc->SelectObject(font)) {}
    ~CFontScope()
    {
        m_dc->SelectObject(m_old);
        m_dc->SetMapMode(m_mode);
    }
    CFontScope(const CFontScope&) = delete;
    CFontScope& operator=(const CFontScope&) = delete;

private:
    CDC* m_dc;
    int m_mode;
    CFont* m_old;
};

}  // namespace

// ---- text object along a baseline ---------------------------------------------------------------

CNrvTLetter::CNrvTLetter(CNrvEmbView* view) : CNrvTNodeInput(view) {}

// Return and Space finish only with at least two nodes, as one point gives no baseline; with fewer
// they are ignored and input goes on.
void CNrvTLetter::OnKeyDown(DRAW_PARA* dp)
{
    // Nothing at all while idle, Escape included.
    if (m_nPhase == 0) return;
    const UINT c = dp->nChar;
    if (IsFinish(c)) {
        if (m_listNodes.GetCount() >= 2) Finish(dp);
    } else if (IsStepBack(c)) {
        StepBack(dp);
    } else if (c == VK_ESCAPE) {
        DrawOverlay(dp);
        ResetInput(0);
    }
}

// Ends the baseline input. Without an active style it returns early and keeps the nodes; otherwise
// the input is reset, whether or not a text object came out of it.
void CNrvTLetter::Finish(DRAW_PARA* dp)
{
    CNrvStyle* style = GetActiveStyle();
    if (!style) return;
    QVariantMap v;
    v[QStringLiteral("m_strText")] = Q(style->m_DefLetterPara.m_strText);
    const int ok = g_DialogSeam().DoModal("CInputFontDlg", v, m_pView) == IDOK;
    const CString text = ok ? C(v.value(QStringLiteral("m_strText")).toString()) : CString();
    // Cancelling and confirming an empty text arrive here alike and discard the baseline.
    if (text.IsEmpty()) {
        DrawOverlay(dp);
        ResetInput(0);
        return;
    }
    CToolWaitCursor wait;
    DrawOverlay(dp);
    // A text baseline ends on a corner.
    CTPoint& last = m_listNodes.GetTail();
    if (last.nType == 2) last.nType = 0;
    style->DeselectAll();
    CList<CTPoint, CTPoint> control;
    g_GetTBCtrlPointList(m_listNodes, control, 0);
    CNrvPLetter* letter = nullptr;
    // A failed construction is swallowed: the exception is deleted, nothing is inserted, and the
    // input is still reset below.
    try {
        letter = new CNrvPLetter(dp, style, text, control);
    } catch (CException* e) {
        e->Delete();
        letter = nullptr;
    }
    if (letter) {
        // The splits go to the style and to the letter before ClearSplits empties the tool's own
        // list.
        style->CopyDefinedSplits(m_listSplits);
        letter->SetDefinedSplits(m_listSplits);
        ClearSplits();
        letter->SetSelected(1);
        RECT rc{0, 0, 0, 0};
        style->InsertTextObject(rc, letter);
        if (m_pView) {
            m_pView->UpdateDesignStatus();
            m_pView->InvalidateAll();
        }
    }
    ResetInput(0);
    ShowCursorOverlay(dp);
}

// ---- vector text --------------------------------------------------------------------------------

CNrvTGraphFont::CNrvTGraphFont(CNrvEmbView* view) : CNrvTool(view) {}

void CNrvTGraphFont::Activate(DRAW_PARA* dp) { CNrvTool::Activate(dp); }

// The left button places the outlines as a group, the right button as separate curves.
void CNrvTGraphFont::OnLButtonDown(DRAW_PARA* dp) { Place(dp, 1); }
void CNrvTGraphFont::OnRButtonDown(DRAW_PARA* dp) { Place(dp, 0); }

// Works in two passes: a probe font is measured by its capital H, then the real font is made from
// the same LOGFONT with height and width scaled to fit.
int CNrvTGraphFont::BuildTextOutlines(CDC* dc, const CString& face, double size, int widthPercent, double spacing,
                                      const CString& text, CTPoint origin, CObList& out)
{
    if (!dc) return 0;
    LOGFONT lf{};
    {
        CFont probe;
        if (!probe.CreatePointFont((int)g_FloatToInt(size * 160), face, nullptr)) return 0;
        probe.GetLogFont(&lf);
        CFontScope scope(dc, &probe);
        int h = 0;
        // No height (a failed query or an empty H) gives nothing to scale by.
        if (!GetGlyphBlackBoxHeight(dc, 'H', h) || h <= 0) return 0;
        const double rounded = g_FloatToInt(size * 100) / 100.0;
        // Scales so that the H comes out ten units high per unit of size. For size 20 and a
        // measured height of 400, s is 200 / 400 = 0.5, and an lfHeight of -800 becomes -400.
        const double s = rounded * 10.0 / h;
        // Turns away a zero or negative size, which would give a font height of zero or of the
        // opposite sign.
        if (s < 1e-15) return 0;
        lf.lfHeight = g_FloatToInt(lf.lfHeight * s);
        // The width is half the height's magnitude times the percentage: -400 at 100 percent gives
        // 200. The sign is dropped because lfHeight may be negative.
        lf.lfWidth = g_FloatToInt(std::abs(lf.lfHeight) * widthPercent / 100.0 * 0.5);
    }
    CFont font;
    if (!font.CreateFontIndirect(&lf)) return 0;
    CFontScope scope(dc, &font);
    const int gap = 500 + (int)g_FloatToInt(g_LengthToCoord(spacing));
    int x = origin.x;
    for (int i = 0; i < text.GetLength(); ++i) {
        CVectorWord word(dc, text[i]);
        word.CreateOutline(dc, CTPoint(x, origin.y));
        // With a gap of 500, a character 700 wide at x = 1000 puts the next one at 2200.
        x += word.GetWidth() + gap;
        while (!word.m_listLine.IsEmpty()) out.AddTail(word.m_listLine.RemoveHead());
    }
    return 1;
}

// Shows the dialog filled with the last values and stores the new ones in the members, so the next
// click offers them again. Cancelling changes only m_ptClick.
void CNrvTGraphFont::Place(DRAW_PARA* dp, int grouped)
{
    m_ptClick = dp->pt;
    QVariantMap v;
    v[QStringLiteral("m_dSize")] = m_dSize;
    v[QStringLiteral("m_dSpacing")] = m_dSpacing;
    v[QStringLiteral("m_strFontName")] = Q(m_strFontName);
    v[QStringLiteral("m_strText")] = Q(m_strText);
    if (g_DialogSeam().DoModal("CVectorFontDlg", v, m_pView) != IDOK) return;
    m_dSize = v.value(QStringLiteral("m_dSize")).toDouble();
    m_dSpacing = v.value(QStringLiteral("m_dSpacing")).toDouble();
    m_strFontName = C(v.value(QStringLiteral("m_strFontName")).toString());
    m_strText = C(v.value(QStringLiteral("m_strText")).toString());
    CNrvStyle* style = GetActiveStyle();
    // Tested after the values are stored, so an empty text still keeps the chosen font and size.
    if (m_strText.IsEmpty() || !style) return;

    CObList lines;
    if (!BuildTextOutlines(dp->pDC, m_strFontName, m_dSize, m_nWidthPercent, m_dSpacing, m_strText, m_ptClick,
                           lines))
        return;
    if (lines.IsEmpty()) return;
    RECT rc{0, 0, 0, 0};
    if (grouped) {
        style->AddGroupCurves(rc, lines);
        // Records no curve took stay with the caller.
        while (!lines.IsEmpty()) delete lines.RemoveHead();
        if (m_pView) m_pView->SetObjectListDesign();
    } else {
        style->AddOutlineCurves(rc, lines);
    }
    InvalidateDesignRect(dp, rc);
}
