// The bead and sequin tables of the selected embroidery objects: what they share, and writing the
// edited entries back as one undo step.
#include "model/nrvstyle.h"
#include "model/param_gather.h"
#include "model/selection_params_helpers.h"

using namespace selparams;

namespace {

// Seeds out with the defaults, then merges the table of each taken embroidery object into it, slot
// by slot. With no such object the defaults stay and flags keeps what the caller passed in.
template <class R, class D, class Read>
void GatherTable(CNrvStyle& s, const paramgather::Table<R, D>& table, const R* defaults, R* out, D* flags, Read read)
{
    for (int i = 0; i < SEQUIN_DEVICE_COUNT; ++i) out[i] = defaults[i];
    R entries[SEQUIN_DEVICE_COUNT];
    bool first = true;
    for (POSITION p = s.m_listObject.GetHeadPosition(); p;) {
        CNrvPrimitive* o = Prim(s.m_listObject.GetNext(p));
        if (!IsTakenEmbroidery(o)) continue;
        read(o, entries);
        // The value of first covers a whole table: it drops only after this loop, so all slots of
        // the first taken object are merged as first.
        for (int i = 0; i < SEQUIN_DEVICE_COUNT; ++i)
            paramgather::MergeTakingLast(table, out[i], flags[i], entries[i], first);
        first = false;
    }
}

// Only objects whose stitches carry the table are stitched again.
template <class Set, class Uses>
void ApplyTable(CNrvStyle& s, Set set, Uses uses)
{
    RecordObjectEdit(s, OP_OBJECT_PROPERTIES, false, true, IsTakenEmbroidery, [&](CNrvPrimitive* o) {
        set(o);
        // The table is set before this line so that the new stitches come from the edited entries.
        // Links and bounds are refreshed afterwards, to follow the stitches as they then stand.
        if (uses(o)) o->GenerateStitches();
        o->UpdateLinks();
        o->RecalcBounds();
        o->SetSelected(1);
        return true;
    });
}

}  // namespace

void CNrvStyle::GatherSelectionBeads(CBeadInfo* out, CBeadInfoData* flags)
{
    GatherTable(*this, paramgather::BeadInfoTable(), m_DefBeadInfo, out, flags,
                [](CNrvPrimitive* o, CBeadInfo* t) { o->GetBeadTable(t); });
}

void CNrvStyle::UpdateSequinSettings(CSequinInfo* out, CSequinInfoData* flags)
{
    GatherTable(*this, paramgather::SequinInfoTable(), m_DefSequinInfo, out, flags,
                [](CNrvPrimitive* o, CSequinInfo* t) { o->GetSequinTable(t); });
}

void CNrvStyle::ApplyBeadSettingsToSelection(const CBeadInfo* entries, const CBeadInfoData* flags)
{
    ApplyTable(
        *this, [&](CNrvPrimitive* o) { o->SetBeadTableSelected(entries, flags); },
        [](CNrvPrimitive* o) { return o->GetObjectType() == 14 && RunKindOf(o) == 47; });
}

void CNrvStyle::ApplySequinSettingsToSelection(const CSequinInfo* entries, const CSequinInfoData* flags)
{
    ApplyTable(
        *this, [&](CNrvPrimitive* o) { o->SetSequinTableSelected(entries, flags); },
        [](CNrvPrimitive* o) {
            // A type 14 run of kind 45 is stitched again, while one of kind 47 is given the sequin
            // entries and keeps its stitches.
            const int k = RunKindOf(o);
            return (o->GetObjectType() == 14 && (k == 45 || k == 46)) || (o->GetObjectType() == 15 && k == 52);
        });
}
