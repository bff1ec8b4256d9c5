// Size and main stitch values of the selection changed in one step: each value by a percentage of
// its current value, or an absolute value that wins when it is above 0.
#include "model/nrvstyle.h"
#include "model/selection_params_helpers.h"
#include "quorith/numbers.h"
#include "records/unit_conversions.h"

using namespace selparams;

namespace {

constexpr int OP_PROCESS_EMBROIDERY = 38;

// With absolute at 0 the percentage applies: a current value of 40 at 110 percent gives 110 * 40 /
// 100.0 = 44, and 100 percent leaves the value as it was. A negative absolute counts as not given,
// just like 0.
int Processed(int current, int percent, int absolute)
{
    return absolute > 0 ? absolute : (int)g_FloatToInt(percent * current / 100.0);
}

}  // namespace

RECT* CNrvStyle::ProcessSelectionEmbroidery(RECT& out, int satinPct, int satinAbs, int sawtoothPct, int sawtoothAbs,
                                            int tatamiPct, int tatamiAbs, int tatamiLenPct, int tatamiLenAbs,
                                            int texturePct, int textureAbs, int textureLenPct, int textureLenAbs,
                                            int runLenPct, int runLenAbs, int compensateChange, int compensateAbs,
                                            int width, int height)
{
    out = RECT{0, 0, 0, 0};
    // Copied before the edit because UpdateSelectionRect runs inside the loop; every object must
    // be scaled from the same starting rectangle.
    const CRect before = m_rcSelect;
    SELECTION_SIZE_INFO info;
    GetSelectionSizeInfo(info);
    // When both sizes match the present ones, the shapes stay untouched and just the stitch values
    // change.
    const bool resize = width != info.nWidth || height != info.nHeight;
    // Growth is positive, shrinkage negative. A width of 1200 against 1000 passes 2.0 to the
    // conversion.
    const double dw = g_LengthToCoord((width - info.nWidth) / 100.0);
    const double dh = g_LengthToCoord((height - info.nHeight) / 100.0);
    const int cx = (before.left + before.right) / 2;
    const int cy = (before.top + before.bottom) / 2;

    // Kind is not tested here, so selected vector objects and pictures are resized too; they skip
    // the stitch part below.
    auto take = [](const CNrvPrimitive* o) { return o->IsSelected() && o->IsVisible() && !o->IsLocked(); };
    RecordObjectEdit(*this, OP_PROCESS_EMBROIDERY, true, true, take, [&](CNrvPrimitive* o) {
        if (resize) {
            // The lower right corner moves, then the object goes back about the old centre.
            o->ScaleByHandle(before, 5, g_FloatToInt(dw), g_FloatToInt(dh), 0, 0);
            UpdateSelectionRect();
            // Moving one corner by dw shifts the centre by half of it, which this takes back: with
            // cx 100 and dw 30 the move is 85 - 100 = -15.
            o->Move(g_FloatToInt(cx - dw * 0.5) - cx, g_FloatToInt(cy - dh * 0.5) - cy);
            UpdateSelectionRect();
        }
        const bool embroidery = o->GetKind() == PRIM_KIND_EMBROIDERY;
        if (embroidery) {
            const int t = o->GetObjectType();
            if (IsFillType(t)) {
                CStitchFillType fill;
                o->GetFillType(fill);
                switch (fill.m_nStitchType) {
                case FILL_SATIN:
                    fill.m_Satin.m_nSpacing = Processed(fill.m_Satin.m_nSpacing, satinPct, satinAbs);
                    break;
                case FILL_SAWTOOTH:
                    fill.m_Sawtooth.m_nSpacing = Processed(fill.m_Sawtooth.m_nSpacing, sawtoothPct, sawtoothAbs);
                    break;
                case FILL_TATAMI:
                    fill.m_Tatami.m_nSpacing = Processed(fill.m_Tatami.m_nSpacing, tatamiPct, tatamiAbs);
                    fill.m_Tatami.m_nStitchLength =
                        Processed(fill.m_Tatami.m_nStitchLength, tatamiLenPct, tatamiLenAbs);
                    break;
                case FILL_TEXTURE:
                    fill.m_Texture.m_nSpacing = Processed(fill.m_Texture.m_nSpacing, texturePct, textureAbs);
                    fill.m_Texture.m_nStitchLength =
                        Processed(fill.m_Texture.m_nStitchLength, textureLenPct, textureLenAbs);
                    break;
                // Other fill kinds keep their values but still go through the compensation step
                // and the regeneration.
                default:
                    break;
                }
                o->SetFillType(fill);
                CStitchEffect effect;
                o->GetEffect(effect);
                // Compensation changes by an added amount, not a percentage: 20 with a change of
                // -5 becomes 15, while an absolute of 30 gives 30. Objects with it switched off
                // keep their stored amount.
                if (effect.m_Compensate.m_bUse)
                    effect.m_Compensate.m_nAmount =
                        compensateAbs > 0 ? compensateAbs : effect.m_Compensate.m_nAmount + compensateChange;
                o->SetEffect(effect);
            } else if (t == 14) {
                CStitchOutlineType outline;
                o->GetOutlineType(outline);
                // Other outline kinds have no run length to change, so their record is not written
                // back.
                if (outline.m_nStitchType == OUTLINE_RUN) {
                    outline.m_Run.m_nStitchLength = Processed(outline.m_Run.m_nStitchLength, runLenPct, runLenAbs);
                    o->SetOutlineType(outline);
                }
            }
            // Runs for every embroidery object taken, even when no value above applied, since the
            // resize may have changed its shape. Links and bounds come after the new stitches.
            o->GenerateStitches();
            o->UpdateLinks();
            o->RecalcBounds();
        }
        // United after the edit, so out covers the object at its new size and place.
        UniteFullBounds(out, o);
        return embroidery;
    });
    return &out;
}
