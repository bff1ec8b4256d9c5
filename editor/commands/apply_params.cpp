// The property panel's and the property sheet's edits put into the selected objects: only the
// values the user changed (their flags set), and from the sheet the geometry of the selection.
#include <cmath>

#include "model/common_para.h"
#include "model/nrvstyle.h"
#include "model/selection_params_helpers.h"
#include "primitives/letter.h"
#include "quorith/numbers.h"
#include "records/unit_conversions.h"

using namespace selparams;

namespace {

// Puts edited values into the selected objects as one recorded step. Both entry points bundle
// their arguments into an EditSet and hand it to ApplyEditSet; the panel passes no geometry, while
// the sheet first measures the selection. Within the step each object takes its geometry first and
// then the values that suit its kind and type. Embroidery objects are regenerated once at the end,
// after all their values are in.
constexpr double PI = 3.14159265358979323846;

// Apart from the text pointer this holds references to the entry point's by-value parameters, so
// it must not outlive that call. Vector, image and letter values need both a flag and their page
// switched on; the other groups need only their flags.
struct EditSet {
    DRAW_PARA* text;
    const CStitchSheetData& pages;
    const CStitchOutlineData& outlineFlags;
    const CStitchOutlineType& outline;
    const CStitchFillData& fillFlags;
    const CStitchFillType& fill;
    const CStitchEffectData& effectFlags;
    const CStitchEffect& effect;
    const CStitchConnectData& connectFlags;
    const CStitchConnectType& connect;
    const CVectorParaData& vectorFlags;
    const CVectorPara& vector;
    const CImageParaData& imageFlags;
    const CImagePara& image;
    const CLetterParaData& letterFlags;
    const CLetterPara& letter;
};

// The sheet's geometry and what it is measured against: the selection as it was before the edit.
struct Geometry {
    const COMMON_PARA& para;
    const COMMON_PARA_DATA& flags;
    // Filled by GetSelectionSizeInfo after construction, and must be ready before the first object
    // is edited.
    SELECTION_SIZE_INFO info;
    // A copy, because m_rcSelect is refreshed while the objects are edited. All objects must be
    // scaled and moved against the same rectangle and centre to keep their arrangement.
    CRect before;
    int cx = 0, cy = 0;
};

// The sheet's lengths are whole hundredths: 1250 is passed on as 12.5.
double Coord(int hundredths) { return g_LengthToCoord(hundredths / 100.0); }

// The steps run in a fixed order: size, position, mirrors, rotation, slant. It is called once for
// each object, with the same Geometry every time.
void ApplyGeometry(CNrvStyle& s, CNrvPrimitive* o, const Geometry& g)
{
    const COMMON_PARA& v = g.para;
    const COMMON_PARA_DATA& f = g.flags;
    if (!f.IsAnySet()) return;
    // Size, about the selection's centre.
    if (f.m_bWidth || f.m_bHeight) {
        // Either flag applies both differences, so a dimension the user left alone must arrive
        // with its measured value, which makes its difference 0.
        const double dw = Coord(v.m_nWidth) - Coord(g.info.nWidth);
        const double dh = Coord(v.m_nHeight) - Coord(g.info.nHeight);
        o->ScaleByHandle(g.before, 5, g_FloatToInt(dw), g_FloatToInt(dh), 0, 0);
        // Scaling by the handle shifts the centre by half the growth, and this move takes it back.
        // With dw = 300 the object moves 150 to the left, so the selection grows by 150 on each
        // side.
        o->Move(g_FloatToInt(g.cx - dw / 2) - g.cx, g_FloatToInt(g.cy - dh / 2) - g.cy);
        s.UpdateSelectionRect();
    }
    // Position: the centre, y counting upwards; an axis left at its value stays.
    if (f.m_bPosX || f.m_bPosY) {
        const bool sameX = v.m_nPosX == g.info.nCentreX;
        const bool sameY = v.m_nPosY == g.info.nCentreY;
        if (!sameX || !sameY) {
            // The target is absolute, the move relative to the common centre, so each object gets
            // the same offset. A y value worth 200 coordinates ends at DESIGN_ORIGIN - 200, since
            // design coordinates grow downwards.
            const int tx = sameX ? g.cx : DESIGN_ORIGIN + g_FloatToInt(Coord(v.m_nPosX));
            const int ty = sameY ? g.cy : DESIGN_ORIGIN - g_FloatToInt(Coord(v.m_nPosY));
            o->Move(tx - g.cx, ty - g.cy);
            s.UpdateSelectionRect();
        }
    }
    // The flag says the box was touched and the value that it is on; both are needed, so a box
    // switched off again mirrors nothing.
    if (f.m_bMirrorX && v.m_bMirrorX) {
        o->MirrorAboutCentre(g.before, 1, 0);
        s.UpdateSelectionRect();
    }
    if (f.m_bMirrorY && v.m_bMirrorY) {
        o->MirrorAboutCentre(g.before, 2, 0);
        s.UpdateSelectionRect();
    }
    // Degrees become radians: 90 gives PI / 2. Every object turns about the shared centre, not its
    // own.
    if (f.m_bRotate && v.m_nRotate != 0) o->RotateAboutPoint(CTPoint(g.cx, g.cy), v.m_nRotate * PI / 180.0);
    if (f.m_bSlant && v.m_nSlant != 0) {
        const CRect r = s.m_rcSelect;
        const int mid = (r.left + r.right) / 2;
        // The top edge slides sideways by height times the tangent: a height of 1000 at 45 degrees
        // shifts it by about 1000.
        const int d = g_FloatToInt(r.Height() * std::tan(v.m_nSlant * PI / 180.0));
        o->SkewByHandle(r, 1, CTPoint(mid, r.top), CTPoint(mid + d, r.top), 0);
        s.UpdateSelectionRect();
    }
}

// Looks at the effect's value and not at its flags, so it acts on every embroidery object whenever
// the passed effect has the split switched on.
void TakeDefaultSplits(CNrvStyle& s, CNrvPrimitive* o, const EditSet& e)
{
    if (e.effect.m_DefSplit.m_bUse) o->SetDefinedSplits(s.m_listDefinedSplit);
}

void ApplyEditSet(CNrvStyle& s, const EditSet& e, const Geometry* g)
{
    int kept = 0;
    RecordObjectEdit(s, OP_OBJECT_PROPERTIES, true, true, IsTaken, [&](CNrvPrimitive* o) {
        // Must be built before anything changes the object, because it is asked again after
        // Regenerate whether the fill type was kept.
        SewnFillType sewn(o);
        if (g) ApplyGeometry(s, o, *g);
        if (o->GetKind() == PRIM_KIND_VECTOR) {
            if (e.vectorFlags.IsAnySet() && e.pages.m_bVector) o->SetVectorParaSelected(e.vector, e.vectorFlags);
        } else if (o->GetKind() == PRIM_KIND_IMAGE) {
            // Only the changed picture values: several pictures keep the others their own.
            if (e.imageFlags.IsAnySet() && e.pages.m_bImage) {
                // Pictures leave the callback before Regenerate below, so their stitches are made
                // here.
                o->SetImageParaSelected(e.image, e.imageFlags);
                o->GenerateStitches();
            }
        }
        if (o->GetKind() != PRIM_KIND_EMBROIDERY) return false;
        const int t = o->GetObjectType();
        // Type 24 takes fill and outline values alike, whereas the other types take at most one of
        // the two. If the cast fails only the letter values are skipped.
        if (t == 24) {
            if (e.letterFlags.IsAnySet() && e.pages.m_bLetter)
                if (auto* letter = dynamic_cast<CNrvPLetter*>(o)) letter->ApplyLetterPara(e.text, e.letter, e.letterFlags);
            if (e.connectFlags.IsAnySet()) o->SetConnectTypeSelected(e.connect, e.connectFlags);
            if (e.effectFlags.IsAnySet()) o->SetEffectSelected(e.effect, e.effectFlags);
            if (e.fillFlags.IsAnySet()) o->SetFillTypeSelected(e.fill, e.fillFlags);
            if (e.outlineFlags.IsAnySet()) o->SetOutlineTypeSelected(e.outline, e.outlineFlags);
            TakeDefaultSplits(s, o, e);
        } else {
            if (e.connectFlags.IsAnySet()) o->SetConnectTypeSelected(e.connect, e.connectFlags);
            if (e.effectFlags.IsAnySet()) o->SetEffectSelected(e.effect, e.effectFlags);
            TakeDefaultSplits(s, o, e);
            // A type that is neither a fill nor 14 still receives connect and effect values.
            if (IsFillType(t)) {
                if (e.fillFlags.IsAnySet()) o->SetFillTypeSelected(e.fill, e.fillFlags);
            } else if (t == 14) {
                if (e.outlineFlags.IsAnySet()) o->SetOutlineTypeSelected(e.outline, e.outlineFlags);
            }
        }
        // Comes after all the setters, so that one regeneration sees every new value; it runs even
        // when no flag applied to this object.
        Regenerate(o, true);
        if (sewn.KeepAfterRegenerate(true)) ++kept;
        return true;
    });
    TellFillTypeKept(s, kept);
}

}  // namespace

void CNrvStyle::ApplyParametersToSelection(DRAW_PARA* text, CStitchSheetData pages, CStitchOutlineData outlineFlags,
                                           CStitchOutlineType outline, CStitchFillData fillFlags,
                                           CStitchFillType fill, CStitchEffectData effectFlags, CStitchEffect effect,
                                           CStitchConnectData connectFlags, CStitchConnectType connect,
                                           CVectorParaData vectorFlags, CVectorPara vector,
                                           CImageParaData imageFlags, CImagePara image,
                                           CLetterParaData letterFlags, CLetterPara letter)
{
    // Filled by position, so the order here has to follow the fields of EditSet.
    const EditSet e{text,        pages,  outlineFlags, outline,     fillFlags,  fill,   effectFlags, effect,
                    connectFlags, connect, vectorFlags, vector, imageFlags, image, letterFlags, letter};
    ApplyEditSet(*this, e, nullptr);
}

void CNrvStyle::ApplyPropertySheetToSelection(DRAW_PARA* text, CStitchSheetData pages,
                                              CStitchOutlineData outlineFlags, CStitchOutlineType outline,
                                              CStitchFillData fillFlags, CStitchFillType fill,
                                              CStitchEffectData effectFlags, CStitchEffect effect,
                                              CStitchConnectData connectFlags, CStitchConnectType connect,
                                              CVectorParaData vectorFlags, CVectorPara vector,
                                              CImageParaData imageFlags, CImagePara image,
                                              CLetterParaData letterFlags, CLetterPara letter, COMMON_PARA geometry,
                                              COMMON_PARA_DATA geometryFlags)
{
    const EditSet e{text,        pages,  outlineFlags, outline,     fillFlags,  fill,   effectFlags, effect,
                    connectFlags, connect, vectorFlags, vector, imageFlags, image, letterFlags, letter};
    // Measured before ApplyEditSet, since the edit itself changes the selection rectangle. The
    // centre is a whole number: left 100 and right 301 give 200.
    Geometry g{geometry, geometryFlags, {}, m_rcSelect};
    GetSelectionSizeInfo(g.info);
    g.cx = (g.before.left + g.before.right) / 2;
    g.cy = (g.before.top + g.before.bottom) / 2;
    ApplyEditSet(*this, e, &g);
}
