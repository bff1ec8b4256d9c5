/*
 * Builds, copies, changes and stores the embroidered text object. BuildCharacters turns the text
 * into characters, ApplyLetterSizes sizes them, LayoutCharacters places them on the baseline and
 * PlanCharacterJoins settles their entry and exit points; each step works on the result of the one
 * before, so the order is fixed. ApplyLetterPara repeats just the steps that a changed setting
 * calls for. The object owns its characters and the links between their strokes, and the links
 * have to be undone while the characters still exist. Generating stitches is a separate step that
 * the constructors and ApplyLetterPara leave to the caller.
 */
#include "primitives/letter.h"

#include "afxgdi.h"
#include "glyph_outline.h"
#include "model/nrvstyle.h"
#include "primitives/word.h"
#include "quorith/numbers.h"
#include "records/unit_conversions.h"
#include "records/draw_para.h"

IMPLEMENT_SERIAL(CNrvPLetter, CNrvPrimitive, VERSIONABLE_SCHEMA | 0)

// ---- Construction -----------------------------------------------------------------------------

CNrvPLetter::CNrvPLetter(DRAW_PARA* dp, CNrvStyle* owner, CString text, CList<CTPoint, CTPoint>& baseline)
    : CNrvPrimitive(owner, LETTER_OBJECT_TYPE, PRIM_KIND_EMBROIDERY)
{
    m_strText = text;
    m_nBuildMode = m_LetterPara.m_nFillType;
    m_listBaseline.AddTail(&baseline);
    if (owner) {
        SetConnectType(owner->m_DefConnectType);
        SetSequinTable(owner->m_DefSequinInfo);
        SetBeadTable(owner->m_DefBeadInfo);
        SetOutlineType(owner->m_DefOutlineType);
        SetFillType(owner->m_DefFillType);
        SetEffect(owner->m_DefEffect);
        // The base setter: the design's baseline type is still to be applied to the clicked points.
        CNrvPrimitive::SetLetterPara(owner->m_DefLetterPara);
    }
    m_nAppliedBaselineType = LETTER_BASELINE_FREE;
    // The owner's default record carries a text of its own. ApplyLetterPara copies the record's
    // text into m_strText when it rebuilds, so without this line a later font change would replace
    // the text.
    m_LetterPara.m_strText = text;
    m_bResetStartEnd = 1;

    BuildCharacters(dp);
    ApplyLetterSizes();
    LayoutCharacters();
    PlanCharacterJoins();

    // Colour is handed out after the build because the characters have to exist first. Without an
    // owner it is index 0.
    const int colour = owner ? owner->m_nCurColorIndex : 0;
    for (POSITION p = m_listCharacters.GetHeadPosition(); p;) m_listCharacters.GetNext(p)->SetColorIndex(colour);
    m_nColorIndex = colour;
    m_Stitch.SetColorIndex(colour);
    RecalcBounds();
}

CNrvPLetter::CNrvPLetter(CNrvStyle* owner, CString text, CList<CTPoint, CTPoint>& baseline, CNrvPWord* character)
    : CNrvPrimitive(owner, LETTER_OBJECT_TYPE, PRIM_KIND_EMBROIDERY)
{
    m_strText = text;
    m_listBaseline.AddTail(&baseline);
    if (character) m_listCharacters.AddTail(character);
    // The flag says linked although m_vecLinks is still empty. UnlinkParts returns early in that
    // state and keeps the flag, and GenerateStitches clears it itself before it makes the real
    // chain.
    m_bPartsLinked = 1;
    m_nBuildMode = 2;
    m_bResetStartEnd = 1;
    m_nAppliedBaselineType = m_LetterPara.m_nBaseline;
    RecalcBounds();
}

// Clone fills an object made this way through CopyFrom, and the archive creates one before it
// calls Serialize, so every setting here is a placeholder until then.
CNrvPLetter::CNrvPLetter()
{
    m_bVisible = 1;
    m_bLocked = 0;
    m_bFirstInOrder = 0;
    m_bHasEmbedded = m_bEmbedded = m_nHostNumber = m_nHostStitchIndex = 0;
    m_pStyle = nullptr;
    m_nNumber = m_nPrevNumber = m_nNextNumber = 0;
    m_pInLink = m_pOutLink = nullptr;
    m_bTopLevel = 1;
    m_nBuildMode = 2;
    m_bResetStartEnd = 0;
    m_nAppliedBaselineType = m_LetterPara.m_nBaseline;
}

CNrvPLetter::~CNrvPLetter()
{
    // Goes first because it reaches the strokes through the characters to clear their link
    // pointers.
    UnlinkParts();
    DeleteCharacters();
    m_listBaseline.RemoveAll();
}

// The list holds bare pointers, so taking one out does not free the character. Callers run
// UnlinkParts beforehand, since the links in m_vecLinks point at strokes that die here.
void CNrvPLetter::DeleteCharacters()
{
    while (!m_listCharacters.IsEmpty()) delete m_listCharacters.RemoveHead();
}

CNrvPLetter* CNrvPLetter::CopyFrom(CNrvPLetter* other)
{
    // Copying onto itself would delete the characters before they could be cloned.
    if (!other || other == this) return this;
    CopyAttributes(other);
    m_strText = other->m_strText;
    m_nBuildMode = other->m_nBuildMode;
    // The copied baseline already has the copied record's shape.
    m_nAppliedBaselineType = m_LetterPara.m_nBaseline;
    // A target that already had characters gets new stitches at the end; a fresh one, as Clone
    // makes, is merely linked.
    const int replaced = m_listCharacters.IsEmpty() ? 0 : 1;
    if (replaced) {
        UnlinkParts();
        DeleteCharacters();
    }
    m_listBaseline.RemoveAll();
    m_listBaseline.AddTail(&other->m_listBaseline);
    for (POSITION p = other->m_listCharacters.GetHeadPosition(); p;) {
        CNrvPWord* copy = nullptr;
        // Each clone belongs to this object's list; the source keeps its own characters.
        other->m_listCharacters.GetNext(p)->CloneInto(&copy);
        m_listCharacters.AddTail(copy);
    }
    if (replaced)
        GenerateStitches();
    else
        LinkParts();
    return this;
}

CNrvPrimitive* CNrvPLetter::Clone(CNrvPrimitive** ppTarget)
{
    if (!*ppTarget) *ppTarget = new CNrvPLetter;
    // A target of another class fails the cast and is returned unchanged.
    if (auto* target = dynamic_cast<CNrvPLetter*>(*ppTarget)) target->CopyFrom(this);
    return *ppTarget;
}

CNrvPrimitive* CNrvPLetter::CloneWithStitches(CNrvPrimitive** ppTarget) { return CloneStitched(ppTarget); }

void CNrvPLetter::CloneCharacters(CObList& out)
{
    // The clones belong to the caller, as the list given does not delete its objects.
    for (POSITION p = m_listCharacters.GetHeadPosition(); p;) {
        CNrvPWord* copy = nullptr;
        m_listCharacters.GetNext(p)->CloneInto(&copy);
        out.AddTail(copy);
    }
}

void CNrvPLetter::GetCharacterBaselines(CObList& out)
{
    // No character is skipped, not even an empty one, so with an empty list on entry the lines
    // match the characters by position. The caller owns the lines.
    for (POSITION p = m_listCharacters.GetHeadPosition(); p;) {
        CNrvPWord* c = m_listCharacters.GetNext(p);
        auto* line = new CComplexline;
        CTPoint a, b;
        c->GetPlacementPoints(a, b);
        line->m_listPoint.AddTail(a);
        line->m_listPoint.AddTail(b);
        out.AddTail(line);
    }
}

// ---- Building ---------------------------------------------------------------------------------

void CNrvPLetter::BuildCharacters(DRAW_PARA* dp)
{
    // Characters are appended, so a rebuild has to empty the list first, as ApplyLetterPara does.
    // The flag makes the next PlanCharacterJoins take the start and end from the new characters.
    m_bResetStartEnd = 1;
    const int n = m_strText.GetLength();
    // Reversed text is read from its end: for "ABC", i = 0 gives index 3 - 1 - 0 = 2, the C.
    auto codeAt = [&](int i) { return (int)(WORD)m_strText[m_LetterPara.m_bReverse ? n - 1 - i : i]; };
    // Copies the object's current settings into the new character before any outline is built, so
    // m_LetterPara and the stitch records must be up to date by now.
    auto makeCharacter = [&](int code, int mode) {
        auto* c = new CNrvPWord(m_pStyle, code, mode);
        c->SetOutlineType(m_OutlineType);
        c->SetFillType(m_FillType);
        c->SetEffect(m_Effect);
        c->SetLetterPara(m_LetterPara);
        return c;
    };

    if (m_LetterPara.m_nFontType == 0) {
        // Each character is also told the code built before it, 0 for the first. This follows
        // build order: "AV" reversed builds V with 0, then A with V.
        int prev = 0;
        for (int i = 0; i < n; ++i) {
            const int code = codeAt(i);
            CNrvPWord* c = makeCharacter(code, 2);
            c->BuildFromLetterFont(dp, prev);
            c->RecalcRect();
            c->SetReferenceSize();
            m_listCharacters.AddTail(c);
            prev = code;
        }
        return;
    }
    // Any other font type leaves the text without characters.
    if (m_LetterPara.m_nFontType != 1) return;

    m_nBuildMode = m_LetterPara.m_nFillType;
    CDC* dc = dp ? dp->pDC : nullptr;
    LOGFONT lf{};
    // Without a device context or a measurable face the list stays empty; the steps that follow
    // loop over nothing, and a later ApplyLetterPara can build again.
    if (!dc || !PrepareSystemFont(&lf, dc, m_LetterPara.m_strFont)) return;
    CFont font;
    if (!font.CreateFontIndirect(&lf)) return;
    // The same mapping mode as in PrepareSystemFont, so that the size worked out there holds for
    // the glyphs.
    const int oldMode = dc->SetMapMode(MM_TEXT);
    CFont* oldFont = dc->SelectObject(&font);
    for (int i = 0; i < n; ++i) {
        CNrvPWord* c = makeCharacter(codeAt(i), m_nBuildMode);
        c->BuildFromTrueTypeGlyph(dp);
        c->RecalcRect();
        c->SetReferenceSize();
        m_listCharacters.AddTail(c);
    }
    // GDI does not delete a font properly while it is selected, so the old one goes back first.
    dc->SelectObject(oldFont);
    dc->SetMapMode(oldMode);
    font.DeleteObject();
}

int CNrvPLetter::PrepareSystemFont(LOGFONT* out, CDC* dc, CString face)
{
    if (!out || !dc) return 0;
    const int oldMode = dc->SetMapMode(MM_TEXT);
    CFont font;
    // CreatePointFont counts in tenths of a point, so this is a 160-point font, made just to be
    // measured.
    if (!font.CreatePointFont(1600, face, dc) || !font.GetLogFont(out)) {
        dc->SetMapMode(oldMode);
        return 0;
    }
    // The H is measured in the font as made; a failed query leaves no size to scale by.
    int blackBoxY = 0;
    const BOOL measured = GetGlyphBlackBoxHeight(*out, 0x48, blackBoxY);
    dc->SetMapMode(oldMode);
    if (!measured || blackBoxY <= 0) return 0;
    // If the H measures 125 units at lfHeight -200, the ratio is 100 / 125 = 0.8, lfHeight becomes
    // -160 and lfWidth 80.
    const double ratio = 100.0 / (double)blackBoxY;
    if (ratio < 1e-15) return 0;
    out->lfHeight = g_FloatToInt((double)out->lfHeight * ratio);
    // Uses the height already scaled above, without its sign, as a font asked for by character
    // height has a negative lfHeight.
    out->lfWidth = g_FloatToInt(std::abs((double)out->lfHeight) * 0.5);
    return 1;
}

void CNrvPLetter::ApplyLetterSizes()
{
    for (POSITION p = m_listCharacters.GetHeadPosition(); p;) {
        CNrvPWord* c = m_listCharacters.GetNext(p);
        if (c->IsEmpty()) continue;
        c->ApplyLetterSize();
        c->UpdateAdvance();
    }
}

// ---- Bounds -----------------------------------------------------------------------------------

void CNrvPLetter::RecalcBounds()
{
    CRect rc(0, 0, 0, 0);
    for (POSITION p = m_listCharacters.GetHeadPosition(); p;) {
        RECT r;
        m_listCharacters.GetNext(p)->GetRect(r);
        CRect cr(r);
        // Empty boxes do not widen the union, and the first box with an area replaces whatever was
        // held so far.
        if (rc.IsRectEmpty())
            rc = cr;
        else if (!cr.IsRectEmpty())
            rc.UnionRect(&rc, &cr);
    }
    // Keeps the box at least this wide and high by moving the right and bottom edges. With a
    // minimum of 5, a width of 100 to 102 becomes 100 to 105; a text without characters gets a
    // minimum box at the origin.
    const int m = (int)g_FloatToInt(g_LengthToCoord(0.5));
    if (rc.right - rc.left < m) rc.right = rc.left + m;
    if (rc.bottom - rc.top < m) rc.bottom = rc.top + m;
    m_rcBound = rc;
}

// ---- Letter parameters ------------------------------------------------------------------------

void CNrvPLetter::SetLetterPara(const CLetterPara& para)
{
    CNrvPrimitive::SetLetterPara(para);
    m_nAppliedBaselineType = para.m_nBaseline;
}

void CNrvPLetter::ApplyLetterPara(DRAW_PARA* dp, CLetterPara para, CLetterParaData flags)
{
    bool rebuild = false, resize = false, relayout = false, rejoin = false;
    CLetterPara& lp = m_LetterPara;
    // Copies a flagged field and notes which later steps it makes necessary. Flagging is enough:
    // equal values are not detected, and any flagged field leads to new joins.
    auto take = [&](bool flagged, auto& dst, const auto& src, bool r, bool z, bool l) {
        if (!flagged) return;
        dst = src;
        rebuild |= r;
        resize |= z;
        relayout |= l;
        rejoin = true;
    };
    take(flags.m_bFontType, lp.m_nFontType, para.m_nFontType, true, true, true);
    take(flags.m_bAlign, lp.m_nAlign, para.m_nAlign, false, false, true);
    take(flags.m_bJoinType, lp.m_nJoinType, para.m_nJoinType, false, false, false);
    take(flags.m_bPosition, lp.m_nPosition, para.m_nPosition, false, false, true);
    take(flags.m_bBaseline, lp.m_nBaseline, para.m_nBaseline, false, false, true);
    take(flags.m_bFillType, lp.m_nFillType, para.m_nFillType, true, true, true);
    // A new height reuses the outlines, so it resizes and lays out without a rebuild.
    take(flags.m_bHeight, lp.m_nHeight, para.m_nHeight, false, true, true);
    take(flags.m_bWidth, lp.m_nWidth, para.m_nWidth, false, true, true);
    take(flags.m_bCharSpacing, lp.m_nCharSpacing, para.m_nCharSpacing, false, false, true);
    take(flags.m_bSlant, lp.m_nSlant, para.m_nSlant, false, true, true);
    take(flags.m_bFont, lp.m_strFont, para.m_strFont, true, true, true);
    take(flags.m_bText, lp.m_strText, para.m_strText, true, true, true);
    take(flags.m_bReverse, lp.m_bReverse, para.m_bReverse, true, true, true);

    // Reaches the present characters; ones built below receive the record in BuildCharacters.
    for (POSITION p = m_listCharacters.GetHeadPosition(); p;) m_listCharacters.GetNext(p)->SetLetterPara(lp);
    if (rebuild) {
        // A text left without characters (an unusable font) is built again too: the new
        // settings may be the ones that work.
        UnlinkParts();
        DeleteCharacters();
        // Cleared by hand because UnlinkParts leaves the flag alone when there were no links.
        m_bPartsLinked = 0;
        m_strText = lp.m_strText;
        BuildCharacters(dp);
    }
    // Each setting that rebuilds also asks for sizing and layout, so new characters pass through
    // both before their joins are planned.
    if (resize) ApplyLetterSizes();
    if (relayout) LayoutCharacters();
    if (rejoin) PlanCharacterJoins();
    RecalcBounds();
}

// ---- Record -----------------------------------------------------------------------------------

void CNrvPLetter::Serialize(CArchive& ar)
{
    CNrvPrimitive::Serialize(ar);
    if (ar.IsStoring()) {
        // Loading reads in exactly this order, so a field added or moved here changes the format
        // and must be matched below.
        ar << (int)VERSION;
        m_ptStart.Serialize(ar);
        m_ptEnd.Serialize(ar);
        ar << (int)0;  // the two connection records follow
        m_ConnectType.m_LinkInside.Serialize(ar);
        m_ConnectType.m_LinkAfter.Serialize(ar);
        m_FillType.Serialize(ar);
        m_Effect.Serialize(ar);
        m_LetterPara.Serialize(ar);
        m_Stitch.Serialize(ar);
        m_listBaseline.Serialize(ar);
        m_listCharacters.Serialize(ar);
        ar << m_nBuildMode << m_strText << m_bResetStartEnd << m_bPartsLinked;
    } else {
        int version = 0;
        ar >> version;
        // What follows another version cannot be found again, nor can the design after it.
        if (version != VERSION) AfxThrowArchiveException(CArchiveException::badSchema);
        m_ptStart.Serialize(ar);
        m_ptEnd.Serialize(ar);
        int marker = 0;
        ar >> marker;
        // Any other marker means that no connection records follow, and the present ones stay.
        if (marker == 0) {
            if (!m_ConnectType.m_LinkInside.Serialize(ar) || !m_ConnectType.m_LinkAfter.Serialize(ar))
                AfxThrowArchiveException(CArchiveException::badSchema);
        }
        if (!m_FillType.Serialize(ar) || !m_Effect.Serialize(ar) || !m_LetterPara.Serialize(ar))
            AfxThrowArchiveException(CArchiveException::badSchema);
        m_Stitch.Serialize(ar);
        // Loading a CList appends to it, so old points would otherwise remain in front.
        m_listBaseline.RemoveAll();
        m_listBaseline.Serialize(ar);
        UnlinkParts();
        DeleteCharacters();
        // The objects go through an untyped list first, so that their class is checked before the
        // cast to CNrvPWord. Until then this list is their sole holder, and each failure path has
        // to delete them.
        CObList loaded;
        try {
            loaded.Serialize(ar);
        } catch (...) {
            while (!loaded.IsEmpty()) delete loaded.RemoveHead();
            throw;
        }
        bool foreign = false;
        for (POSITION p = loaded.GetHeadPosition(); p;) {
            CObject* o = loaded.GetNext(p);
            if (!o || !o->IsKindOf(RUNTIME_CLASS(CNrvPWord))) foreign = true;
        }
        if (foreign) {
            while (!loaded.IsEmpty()) delete loaded.RemoveHead();
            AfxThrowArchiveException(CArchiveException::badClass);
        }
        while (!loaded.IsEmpty()) m_listCharacters.AddTail(static_cast<CNrvPWord*>(loaded.RemoveHead()));
        // The linked flag may come back as 1, but the links themselves are not stored; LinkParts
        // makes them anew.
        ar >> m_nBuildMode >> m_strText >> m_bResetStartEnd >> m_bPartsLinked;
        // The stored baseline already has the stored type's shape.
        m_nAppliedBaselineType = m_LetterPara.m_nBaseline;
    }
    m_Stitch.SetColorIndex(m_nColorIndex);
}
