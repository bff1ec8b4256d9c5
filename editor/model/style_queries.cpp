// The questions the menus, toolbars and tools ask before they enable a command. Each walks the
// object list once and changes nothing.
#include "globals/settings.h"
#include "model/nrvstyle.h"
#include "primitives/complex.h"
#include "primitives/letter.h"
#include "primitives/guide_line.h"
#include "primitives/manual_run.h"
#include "primitives/nrvprimitive.h"
#include "primitives/run_object.h"
#include "quorith/polylines.h"
#include "records/draw_para.h"

namespace
{

// The cast is unchecked, so the list may hold nothing but primitives.
CNrvPrimitive* Prim(CObject* o)
{
    return static_cast<CNrvPrimitive*>(o);
}

constexpr int SELECT_MODE = 100;
constexpr int RESHAPE_MODE = 101;

// The order of these values matters: TypeBetween tests numeric ranges, such as TYPE_COLUMN to
// TYPE_RUN, which also take in the unnamed 11. Renumbering a type can move it into or out of a
// range.
enum {
    TYPE_COLUMN = 10,
    TYPE_CENTRE_INPUT = 12,
    TYPE_COMPLEX = 13,
    TYPE_RUN = 14,
    TYPE_MANUAL = 15,
    TYPE_STAR = 21,
    TYPE_RING = 23,
    TYPE_TEXT = 24,
    TYPE_OPEN_CURVE = 25,
    TYPE_CLOSED_CURVE = 26,
    TYPE_IMAGE = 27,
    TYPE_GROUP = 28,
    TYPE_GUIDE_LINE = 29,
    TYPE_GROUPED_CURVE = 30,
};

bool InSelectMode()
{
    return g_nWorkMode == SELECT_MODE;
}
// Looks at the object's own flags alone; a group that contains it is not consulted.
bool Editable(const CNrvPrimitive* o)
{
    return o->IsVisible() && !o->IsLocked();
}
bool SelectedEditable(const CNrvPrimitive* o)
{
    return o->IsSelected() && Editable(o);
}
// An embroidery object whose stitches have not been generated does not pass.
bool Stitched(const CNrvPrimitive* o)
{
    return o->GetKind() == PRIM_KIND_EMBROIDERY && o->IsGenerated();
}
bool IsPart(const CNrvPrimitive* o)
{
    return o->GetKind() != PRIM_KIND_GROUP && o->GetKind() != PRIM_KIND_GUIDELINE;
}
bool TypeIn(const CNrvPrimitive* o, std::initializer_list<int> types)
{
    for (int t : types)
        if (o->GetObjectType() == t) return true;
    return false;
}
// Both ends belong to the range.
bool TypeBetween(const CNrvPrimitive* o, int lo, int hi)
{
    return o->GetObjectType() >= lo && o->GetObjectType() <= hi;
}

}  // namespace

namespace
{

// 1 when some object of the list meets test.
template <class Test>
int Any(const CObList& list, Test test)
{
    // Stops at the first match; an empty list gives 0.
    for (POSITION p = list.GetHeadPosition(); p;)
        if (test(Prim(list.GetNext(p)))) return 1;
    return 0;
}

// The one object of the list that meets test; null for none and as soon as a second one is found.
template <class Test>
const CNrvPrimitive* TheOnly(const CObList& list, Test test)
{
    const CNrvPrimitive* found = nullptr;
    for (POSITION p = list.GetHeadPosition(); p;) {
        const CNrvPrimitive* o = Prim(list.GetNext(p));
        if (!test(o)) continue;
        // Null therefore means either none or several, and callers cannot tell which. The rest of
        // the list is not visited.
        if (found) return nullptr;
        found = o;
    }
    return found;
}

}  // namespace

// Does not look at the work mode, so it can answer 1 outside select mode too.
int CNrvStyle::CanMakeCustomSplit() const
{
    return Any(m_listObject, [](const CNrvPrimitive* o) {
        return SelectedEditable(o) && IsPart(o) &&
               !TypeIn(o, {TYPE_TEXT, TYPE_MANUAL, TYPE_IMAGE, TYPE_GROUP, TYPE_GUIDE_LINE});
    });
}

// HasSelectedClosedCurveInMode asks nearly the same question but also demands select mode.
int CNrvStyle::HasSelectedClosedCurve() const
{
    return Any(m_listObject, [](const CNrvPrimitive* o) {
        return SelectedEditable(o) && IsPart(o) && o->GetObjectType() == TYPE_CLOSED_CURVE;
    });
}

int CNrvStyle::CanFillHoles() const
{
    // Only fills with holes count: a plain fill selected beside a holed one leaves the command on.
    return TheOnly(m_listObject,
                   [](const CNrvPrimitive* x) {
                       // The cheap kind, type and state tests come first, so the cast is tried on
                       // few objects.
                       if (x->GetKind() != PRIM_KIND_EMBROIDERY || x->GetObjectType() != TYPE_COMPLEX ||
                           !SelectedEditable(x) || !x->IsTopLevel())
                           return false;
                       auto* complex = dynamic_cast<const CNrvPComplex*>(x);
                       return complex && complex->HasHoles();
                   })
               ? 1
               : 0;
}

int CNrvStyle::CanSplitSelectedText() const
{
    return TheOnly(m_listObject,
                   [](const CNrvPrimitive* x) {
                       if (x->GetKind() != PRIM_KIND_EMBROIDERY || x->GetObjectType() != TYPE_TEXT ||
                           !SelectedEditable(x))
                           return false;
                       auto* text = dynamic_cast<const CNrvPLetter*>(x);
                       // One-character texts are not counted at all: "A" and "AB" selected
                       // together still give 1, while "AB" and "CD" give 0.
                       return text && text->GetText().GetLength() > 1;
                   })
               ? 1
               : 0;
}

int CNrvStyle::CanMakeMotifPattern() const
{
    int found = 0;
    for (POSITION p = m_listObject.GetHeadPosition(); p;) {
        const CNrvPrimitive* o = Prim(m_listObject.GetNext(p));
        if (!SelectedEditable(o) || !Stitched(o)) continue;
        // One selected object with embedded objects rules out the whole selection, even when
        // others have already qualified.
        if (o->HasEmbeddedObjects()) return 0;
        found = 1;
    }
    return found;
}

// Unlike the other queries this one has a side effect: on success it writes g_OffsetPara.m_bClose.
// It therefore has to run before that setting is read, and a call that returns 0 leaves the old
// value in place.
int CNrvStyle::CanOffsetSelection() const
{
    const CNrvPrimitive* o =
        TheOnly(m_listObject, [](const CNrvPrimitive* x) { return SelectedEditable(x) && x->IsTopLevel(); });
    // The type is tested after the search, so an unsuitable object still counts towards the
    // selection: a text selected beside a fill makes two objects and gives 0.
    if (!o || TypeIn(o, {TYPE_MANUAL, TYPE_TEXT, TYPE_IMAGE, TYPE_GROUP, TYPE_GUIDE_LINE})) return 0;
    // The offset dialog shows the choices of a closed or an open outline.
    CList<CTPoint, CTPoint> pts;
    int closed = 0;
    // GetControlPoints is not const, hence the cast. The points are thrown away; only the closed
    // flag is wanted.
    const_cast<CNrvPrimitive*>(o)->GetControlPoints(pts, closed);
    g_OffsetPara.m_bClose = closed;
    return 1;
}

// Selection, visibility and locking play no part: the design must hold exactly one image.
// HasSingleImageSelected is the stricter form.
int CNrvStyle::HasSingleImage() const
{
    return TheOnly(m_listObject, [](const CNrvPrimitive* x) { return x->GetKind() == PRIM_KIND_IMAGE; }) ? 1 : 0;
}

int CNrvStyle::HasTwoVectorsSelected() const
{
    int vectors = 0;
    for (POSITION p = m_listObject.GetHeadPosition(); p;) {
        const CNrvPrimitive* o = Prim(m_listObject.GetNext(p));
        if (!SelectedEditable(o) || !o->IsTopLevel()) continue;
        // The counter goes up for vectors only, because the kind test comes first. Any other kind,
        // or a third vector, settles the answer as 0.
        if (o->GetKind() != PRIM_KIND_VECTOR || ++vectors > 2) return 0;
    }
    return vectors == 2 ? 1 : 0;
}

// Two or more are enough, and the search stops at the second. Hidden and locked objects count as
// well, since only selection and stitches are tested.
int CNrvStyle::HasTwoStitchedSelected() const
{
    if (!InSelectMode()) return 0;
    int n = 0;
    for (POSITION p = m_listObject.GetHeadPosition(); p;) {
        const CNrvPrimitive* o = Prim(m_listObject.GetNext(p));
        if (o->IsSelected() && Stitched(o) && ++n >= 2) return 1;
    }
    return 0;
}

// A null pointer counts as not being a letter, so two nulls give 1.
int CNrvStyle::NeitherIsLetter(const CNrvPrimitive* a, const CNrvPrimitive* b)
{
    return (a && a->GetObjectType() == TYPE_TEXT) || (b && b->GetObjectType() == TYPE_TEXT) ? 0 : 1;
}

int CNrvStyle::IsGuideLineAt(DRAW_PARA* dp, int x, int y) const
{
    if (!dp || dp->dScale <= 0) return 0;
    // The catch distance shrinks as the scale grows: a sensitivity of 5 gives 10 at scale 50 and
    // 2.5 at scale 200. The check above keeps a zero scale out of the division.
    const double tolerance = g_nCaptureSensitivity * 100.0 / dp->dScale;
    for (POSITION p = m_listObject.GetHeadPosition(); p;) {
        CNrvPrimitive* o = Prim(m_listObject.GetNext(p));
        if (o->GetKind() == PRIM_KIND_GUIDELINE &&
            static_cast<CNrvPGuideLine*>(o)->HitTest(dp, CPoint(x, y), tolerance))
            return 1;
    }
    return 0;
}

int CNrvStyle::PolylineTouchesObject(CList<CTPoint, CTPoint>& polyline) const
{
    for (POSITION p = m_listObject.GetHeadPosition(); p;) {
        CNrvPrimitive* o = Prim(m_listObject.GetNext(p));
        // The simple flag and kind tests come before the crossing test, which is then run just for
        // objects that could be touched.
        if (!o->IsLocked() && o->IsVisible() && IsShownKind(o) && PolylineCrossesObject(o, polyline)) return 1;
    }
    return 0;
}

// Two selected top-level objects qualify whatever their types, groups included. A single object
// qualifies unless it is already a group.
int CNrvStyle::CanGroupSelection() const
{
    int n = 0;
    const CNrvPrimitive* only = nullptr;
    for (POSITION p = m_listObject.GetHeadPosition(); p;) {
        const CNrvPrimitive* o = Prim(m_listObject.GetNext(p));
        if (!SelectedEditable(o) || !o->IsTopLevel()) continue;
        if (++n >= 2) return 1;
        only = o;
    }
    return only && only->GetObjectType() != TYPE_GROUP ? 1 : 0;
}

int CNrvStyle::HasHiddenObject() const
{
    return Any(m_listObject, [](const CNrvPrimitive* o) { return !o->IsVisible(); });
}
int CNrvStyle::HasSelectedVisibleObject() const
{
    return Any(m_listObject, [](const CNrvPrimitive* o) { return o->IsSelected() && o->IsVisible(); });
}

// Visibility is not tested, so a hidden guide line counts. HasLockedSelectedGuideLine is the
// counterpart for locked ones.
int CNrvStyle::HasUnlockedSelectedGuideLine() const
{
    return Any(m_listObject, [](const CNrvPrimitive* o) {
        return o->GetKind() == PRIM_KIND_GUIDELINE && o->IsSelected() && !o->IsLocked();
    });
}

int CNrvStyle::HasUnlockedSelection() const
{
    return Any(m_listObject, [](const CNrvPrimitive* o) { return o->IsSelected() && !o->IsLocked(); });
}

// Only closed curves are counted, so other objects may be selected beside the one that qualifies.
int CNrvStyle::HasSingleClosedCurveSelected() const
{
    if (!InSelectMode()) return 0;
    return TheOnly(m_listObject,
                   [](const CNrvPrimitive* x) {
                       return x->GetKind() == PRIM_KIND_VECTOR && SelectedEditable(x) &&
                              x->GetObjectType() == TYPE_CLOSED_CURVE;
                   })
               ? 1
               : 0;
}

// The object must itself be selected, editable and top-level; lying inside the rectangle is not
// enough.
int CNrvStyle::IsInsideSelectionRect(const CNrvPrimitive* obj) const
{
    if (!obj || !SelectedEditable(obj) || !obj->IsTopLevel()) return 0;
    CRect inner;
    const_cast<CNrvPrimitive*>(obj)->GetBounds(inner);
    CRect outer = m_rcSelect;
    // Works on a copy, so m_rcSelect keeps its size. Sides at 100 and 200 become 90 and 210.
    outer.InflateRect(10, 10);
    return g_IsRectInRect(&inner, &outer) ? 1 : 0;
}

// Compares by number rather than by pointer, so another object with the same number also gives 1.
int CNrvStyle::HasObject(const CNrvPrimitive* obj) const
{
    return obj ? HasObjectId(obj->GetNumber()) : 0;
}

int CNrvStyle::HasSingleImageSelected() const
{
    if (!InSelectMode()) return 0;
    return TheOnly(m_listObject,
                   [](const CNrvPrimitive* x) { return x->GetKind() == PRIM_KIND_IMAGE && SelectedEditable(x); })
               ? 1
               : 0;
}

int CNrvStyle::HasSelectedFillableCurve() const
{
    if (!InSelectMode()) return 0;
    return Any(m_listObject, [](const CNrvPrimitive* o) {
        return o->GetKind() == PRIM_KIND_VECTOR && SelectedEditable(o) &&
               TypeIn(o, {TYPE_CLOSED_CURVE, TYPE_GROUPED_CURVE});
    });
}

int CNrvStyle::HasSelectedImage() const
{
    if (!InSelectMode()) return 0;
    return Any(m_listObject,
               [](const CNrvPrimitive* o) { return o->GetKind() == PRIM_KIND_IMAGE && SelectedEditable(o); });
}

// Open and closed curves are counted together, so one of each gives 0.
int CNrvStyle::HasSingleCurveSelected() const
{
    if (!InSelectMode()) return 0;
    return TheOnly(m_listObject,
                   [](const CNrvPrimitive* x) {
                       return x->GetKind() == PRIM_KIND_VECTOR && SelectedEditable(x) &&
                              TypeIn(x, {TYPE_OPEN_CURVE, TYPE_CLOSED_CURVE});
                   })
               ? 1
               : 0;
}

int CNrvStyle::HasEditableSelection() const
{
    if (!InSelectMode()) return 0;
    return Any(m_listObject, [](const CNrvPrimitive* o) { return SelectedEditable(o) && IsPart(o); });
}

// Hidden and locked runs count too, unlike in HasSelectedSequinRun.
int CNrvStyle::HasSelectedRun() const
{
    if (!InSelectMode()) return 0;
    return Any(m_listObject, [](const CNrvPrimitive* o) { return o->IsSelected() && o->GetObjectType() == TYPE_RUN; });
}

int CNrvStyle::HasSelectedSequinRun() const
{
    if (!InSelectMode()) return 0;
    for (POSITION p = m_listObject.GetHeadPosition(); p;) {
        CNrvPrimitive* o = Prim(m_listObject.GetNext(p));
        if (!SelectedEditable(o)) continue;
        // The class and the type code must both agree. When the run test fails for either reason,
        // the manual run test still gets its turn.
        if (auto* run = dynamic_cast<CNrvPRun*>(o); run && o->GetObjectType() == TYPE_RUN) {
            if (run->GetRunKind() == 45 || run->GetRunKind() == 46) return 1;
        } else if (auto* manual = dynamic_cast<CNrvPManualRun*>(o); manual && o->GetObjectType() == TYPE_MANUAL) {
            if (manual->GetRunKind() == 52) return 1;
        }
    }
    return 0;
}

int CNrvStyle::HasSingleStitchedSelected() const
{
    if (!InSelectMode()) return 0;
    return TheOnly(m_listObject, [](const CNrvPrimitive* x) { return Stitched(x) && SelectedEditable(x); }) ? 1 : 0;
}

// Reshape mode is accepted here as well as select mode.
int CNrvStyle::HasEditableStitchedSelection() const
{
    if (g_nWorkMode != SELECT_MODE && g_nWorkMode != RESHAPE_MODE) return 0;
    return Any(m_listObject, [](const CNrvPrimitive* o) { return Stitched(o) && SelectedEditable(o); });
}

int CNrvStyle::HasSelectedVector() const
{
    if (!InSelectMode()) return 0;
    return Any(m_listObject,
               [](const CNrvPrimitive* o) { return o->GetKind() == PRIM_KIND_VECTOR && SelectedEditable(o); });
}

// Despite the name, neither visibility nor locking is tested; HasEditableSelection does test them.
int CNrvStyle::HasSelectedEditableObject() const
{
    if (!InSelectMode()) return 0;
    return Any(m_listObject, [](const CNrvPrimitive* o) { return o->IsSelected() && IsPart(o); });
}

// Returns 0 when no editable embroidery object is selected, 1 when all of those selected have
// stitches, and 2 as soon as one without stitches is found.
int CNrvStyle::GetGenerateState() const
{
    if (!InSelectMode()) return 0;
    int state = 0;
    for (POSITION p = m_listObject.GetHeadPosition(); p;) {
        const CNrvPrimitive* o = Prim(m_listObject.GetNext(p));
        if (o->GetKind() != PRIM_KIND_EMBROIDERY || !SelectedEditable(o)) continue;
        if (!o->IsGenerated()) return 2;
        state = 1;
    }
    return state;
}

// Text objects are left out, and the work mode does not matter.
int CNrvStyle::HasSelectedEmbroideryObject() const
{
    return Any(m_listObject, [](const CNrvPrimitive* o) {
        return Stitched(o) && SelectedEditable(o) && o->GetObjectType() != TYPE_TEXT;
    });
}

// Accepts hidden and locked objects; HasEditableStitchedSelection does not.
int CNrvStyle::HasStitchedSelection() const
{
    if (!InSelectMode()) return 0;
    return Any(m_listObject, [](const CNrvPrimitive* o) { return o->IsSelected() && Stitched(o); });
}

// The cursor must stand on a stitch that belongs to an object rather than to a link, and that
// stitch may be neither the first nor the last.
int CNrvStyle::CanSplitAtCursor() const
{
    if (!HasStitches()) return 0;
    const STITCH_CURSOR& c = m_StitchCursor;
    if (!c.pOwner || c.bOwnerIsLink) return 0;
    return c.stitch.bFirst || c.stitch.bLast ? 0 : 1;
}

int CNrvStyle::ListHasStitchedObject(const CObList& objects)
{
    for (POSITION p = objects.GetHeadPosition(); p;)
        if (Stitched(Prim(objects.GetNext(p)))) return 1;
    return 0;
}

int CNrvStyle::HasStitchedObject() const
{
    return ListHasStitchedObject(m_listObject);
}

int CNrvStyle::CanConvertToCentreInput() const
{
    if (!InSelectMode()) return 0;
    return Any(m_listObject, [](const CNrvPrimitive* o) {
        return SelectedEditable(o) && TypeIn(o, {TYPE_RUN, TYPE_OPEN_CURVE, TYPE_CLOSED_CURVE});
    });
}

int CNrvStyle::CanConvertToComplexFill() const
{
    if (!InSelectMode()) return 0;
    return Any(m_listObject, [](const CNrvPrimitive* o) {
        return SelectedEditable(o) && TypeIn(o, {TYPE_CLOSED_CURVE, TYPE_GROUPED_CURVE});
    });
}

int CNrvStyle::HasSelectedClosedCurveInMode() const
{
    if (!InSelectMode()) return 0;
    return Any(m_listObject,
               [](const CNrvPrimitive* o) { return SelectedEditable(o) && o->GetObjectType() == TYPE_CLOSED_CURVE; });
}

int CNrvStyle::CanConvertToManualStitch() const
{
    if (!InSelectMode()) return 0;
    // Every selected editable object counts here, whatever its type, so a guide line selected
    // beside a column gives 0.
    const CNrvPrimitive* o = TheOnly(m_listObject, SelectedEditable);
    return o && (TypeBetween(o, TYPE_COLUMN, TYPE_RUN) || TypeBetween(o, TYPE_STAR, TYPE_RING)) ? 1 : 0;
}

// Gives the real number rather than a yes or no; outside select mode it is 0.
int CNrvStyle::CountSelectedVectorCurves() const
{
    if (!InSelectMode()) return 0;
    int n = 0;
    for (POSITION p = m_listObject.GetHeadPosition(); p;) {
        const CNrvPrimitive* o = Prim(m_listObject.GetNext(p));
        if (SelectedEditable(o) && TypeIn(o, {TYPE_OPEN_CURVE, TYPE_CLOSED_CURVE})) ++n;
    }
    return n;
}

int CNrvStyle::CanConvertToOppositeEdge() const
{
    if (!InSelectMode()) return 0;
    const CNrvPrimitive* o = TheOnly(m_listObject, SelectedEditable);
    return o && o->GetObjectType() == TYPE_CENTRE_INPUT ? 1 : 0;
}

// A run qualifies only if its kind would change: asked for kind 45, a run of kind 45 does not
// count but one of kind 46 does. The list is walked a second time when the first pass finds
// nothing.
int CNrvStyle::CanConvertSelectionToRun(int runKind) const
{
    if (!InSelectMode()) return 0;
    for (POSITION p = m_listObject.GetHeadPosition(); p;) {
        CNrvPrimitive* o = Prim(m_listObject.GetNext(p));
        if (!SelectedEditable(o)) continue;
        if (TypeIn(o, {TYPE_CENTRE_INPUT, TYPE_OPEN_CURVE, TYPE_CLOSED_CURVE})) return 1;
        if (auto* run = dynamic_cast<CNrvPRun*>(o);
            run && o->GetObjectType() == TYPE_RUN && run->GetRunKind() != runKind)
            return 1;
    }
    // Cloud and toothbrush fills convert too.
    return Any(m_listObject, [](const CNrvPrimitive* o) {
        return SelectedEditable(o) && o->GetObjectType() == TYPE_COMPLEX &&
               (o->GetStitchTypeIndex() == 8 || o->GetStitchTypeIndex() == 5);
    });
}

int CNrvStyle::CanConvertToVector() const
{
    if (!InSelectMode()) return 0;
    return Any(m_listObject, [](const CNrvPrimitive* o) {
        // The ranges cover types 10 to 15 and 21 to 23. Text, images and single curves fall
        // outside them.
        return SelectedEditable(o) &&
               (TypeBetween(o, TYPE_COLUMN, TYPE_MANUAL) || TypeBetween(o, TYPE_STAR, TYPE_RING) ||
                o->GetObjectType() == TYPE_GROUPED_CURVE);
    });
}

// A group nested in another group does not count by itself.
int CNrvStyle::HasSelectedGroup() const
{
    return Any(m_listObject, [](const CNrvPrimitive* o) {
        return o->GetObjectType() == TYPE_GROUP && SelectedEditable(o) && o->IsTopLevel();
    });
}

// Complements HasSelectedVisibleObject; a mixed selection gives 1 for both.
int CNrvStyle::HasHiddenSelected() const
{
    return Any(m_listObject, [](const CNrvPrimitive* o) { return o->IsSelected() && !o->IsVisible(); });
}
int CNrvStyle::HasLockedObject() const
{
    return Any(m_listObject, [](const CNrvPrimitive* o) { return o->IsLocked(); });
}

int CNrvStyle::HasLockedSelectedGuideLine() const
{
    return Any(m_listObject, [](const CNrvPrimitive* o) {
        return o->GetKind() == PRIM_KIND_GUIDELINE && o->IsSelected() && o->IsLocked();
    });
}

// A mixed selection gives 1 here and in HasUnlockedSelection alike.
int CNrvStyle::HasLockedSelection() const
{
    return Any(m_listObject, [](const CNrvPrimitive* o) { return o->IsSelected() && o->IsLocked(); });
}
