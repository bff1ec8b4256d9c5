// Favourite stitch styles: take one from the first selected object into a slot, put a slot or the
// default records for new objects onto the selection.
#include "globals/favorite_style.h"
#include "model/nrvstyle.h"
#include "model/selection_params_helpers.h"
#include "model/style_sink.h"

using namespace selparams;

namespace {

constexpr int OP_CURRENT_ATTRIBUTES = 74;  // favourite slot n: 74 + n

bool IsStyled(const CNrvPrimitive* o) { return IsTakenEmbroidery(o) && o->IsGenerated(); }

bool ValidSlot(int slot) { return slot >= 1 && slot <= FAVORITE_STYLE_COUNT; }

RECT* ApplyStyle(CNrvStyle& s, RECT& out, const CFavoriteStyle& style, int opCode)
{
    out = RECT{0, 0, 0, 0};
    RecordObjectEdit(s, opCode, true, true, IsStyled, [&](CNrvPrimitive* o) {
        UniteFullBounds(out, o);
        const int t = o->GetObjectType();
        if (IsFillType(t)) o->SetFillType(style.m_FillType);
        else if (t == 14) o->SetOutlineType(style.m_OutlineType);
        o->SetConnectType(style.m_ConnectType);
        o->SetEffect(style.m_Effect);
        Regenerate(o, true);
        return true;
    });
    return &out;
}

}  // namespace

void CNrvStyle::AddFavoriteStyle(int slot)
{
    if (!ValidSlot(slot)) return;
    CFavoriteStyle style = m_pSink->GetFavoriteStyle(slot);
    for (POSITION p = m_listObject.GetHeadPosition(); p;) {
        CNrvPrimitive* o = Prim(m_listObject.GetNext(p));
        if (!IsStyled(o)) continue;
        const int t = o->GetObjectType();
        if (IsFillType(t)) o->GetFillType(style.m_FillType);
        else if (t == 14) o->GetOutlineType(style.m_OutlineType);
        o->GetConnectType(style.m_ConnectType);
        o->GetEffect(style.m_Effect);
        break;
    }
    m_pSink->SetFavoriteStyle(slot, style);
}

RECT* CNrvStyle::ApplyFavoriteStyle(RECT& out, int slot)
{
    // A slot outside the eight names no record: nothing to apply and nothing to record.
    if (!ValidSlot(slot)) {
        out = RECT{0, 0, 0, 0};
        return &out;
    }
    return ApplyStyle(*this, out, m_pSink->GetFavoriteStyle(slot), OP_CURRENT_ATTRIBUTES + slot);
}

RECT* CNrvStyle::UseCurrentAttributes(RECT& out)
{
    CFavoriteStyle style;
    style.m_ConnectType = m_DefConnectType;
    style.m_OutlineType = m_DefOutlineType;
    style.m_FillType = m_DefFillType;
    style.m_Effect = m_DefEffect;
    return ApplyStyle(*this, out, style, OP_CURRENT_ATTRIBUTES);
}
