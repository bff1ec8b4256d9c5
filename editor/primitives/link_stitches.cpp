// The stitches of a connection: tie-off after the previous object, the way to the next object as
// jumps or run stitches (with the machine's trim-by-jumps), and tie-in before the next object.
#include "primitives/nrv_link.h"

#include "common/params/connect_params.h"
#include "model/nrvstyle.h"
#include "primitives/nrvprimitive.h"
#include "quorith/lines.h"
#include "quorith/numbers.h"
#include "records/unit_conversions.h"

namespace {

// Machine settings, a new design's values when the link has no design.
struct MachineTrim {
    // The lengths are in hundredths of a millimetre: BuildConnection divides them by 100, so 700
    // is a jump of 7 mm.
    int outputTrim = 1;
    int jumpsForTrim = 3;
    int startEndActive = 0;
    int startKind = 14;
    int startJump = 700;
    int startRun = 300;
};

MachineTrim ReadMachine(const CNrvStyle* style)
{
    MachineTrim m;
    if (!style) return m;
    m.outputTrim = style->m_bMachOutputTrim;
    m.jumpsForTrim = style->m_nMachJumpTrim;
    m.startEndActive = style->m_bStartEndActive;
    m.startKind = style->m_nStartLinkType;
    m.startJump = style->m_nStartJumpLength;
    m.startRun = style->m_nStartRunLength;
    return m;
}

void AddStitch(CStitchPosList& list, const CTPoint& p, BYTE kind)
{
    CStitchPos s(p.x, p.y);
    s.nStitchKind = kind;
    list.AddTail(s);
}

double Dist(const CStitchPos& a, const CStitchPos& b) { return g_DistOfTwoPoint(a.x, a.y, b.x, b.y); }

CTPoint Pt(const CStitchPos& s) { return CTPoint(s.x, s.y); }

// The point at distance d from p0 towards q.
CTPoint Toward(CTPoint p0, CTPoint q, double d)
{
    CTPoint out = p0;
    g_GetLineInnerPoint(p0, q, out, d);
    return out;
}

}  // namespace

// Fills out with the inner points of the line from a to b, without the ends. A distance of 1000
// and a length of 300 give 3 parts and so 2 stitches, at 333 and 667. The list stays empty when
// the line is too short to divide.
void CNrvLink::SplitLine(CList<CStitchPos, CStitchPos>& out, int jumpMode, double lengthMm, CTPoint a, CTPoint b,
                         int extra)
{
    out.RemoveAll();
    const double len = g_LengthToCoord(lengthMm);
    // A length under one design unit (0 mm typed by the user, or not a number) divides nothing.
    if (!(len >= 1.0)) return;
    const double d = g_DistOfTwoPoint(a.x, a.y, b.x, b.y);
    if (len > d) return;
    const int n = g_FloatToInt(d / len);
    if (n <= 1) return;
    const double step = d / n;
    // Kind 1 is a run stitch, 2 an ordinary jump and 3 a jump added to make the machine trim.
    const BYTE kind = jumpMode == 0 ? 1 : (extra ? 3 : 2);
    for (int i = 1; i < n; ++i) AddStitch(out, g_GetPointAt2(a, b, i * step), kind);
}

// Finds the object whose settings rule the tie-off and the connection: the previous one if there
// is one. Otherwise it is the host when the next object is embedded, or else the next object
// itself.
const CNrvPrimitive* CNrvLink::ConnectSource() const
{
    if (m_pPrev) return m_pPrev;
    if (m_pNext && m_pNext->IsEmbedded()) return m_pNext->GetHost();
    return m_pNext;
}

// The mirror image of ConnectSource: the next object decides first, then the host of an embedded
// previous one.
const CNrvPrimitive* CNrvLink::TieInSource() const
{
    if (m_pNext) return m_pNext;
    if (m_pPrev && m_pPrev->IsEmbedded()) return m_pPrev->GetHost();
    return m_pPrev;
}

void CNrvLink::ChooseRecord(const CNrvPrimitive* obj, CStitchLink& out) const
{
    // Without an object the record goes back to its default values, so callers need no null test.
    if (!obj) {
        out = CStitchLink();
        return;
    }
    CStitchConnectType type;
    obj->GetConnectType(type);
    out = m_nKind == LINK_KIND_INSIDE ? type.m_LinkInside : type.m_LinkAfter;
}

// Finds the stitch the thread leaves from: the last one of the previous object or, on the way into
// an embedded chain, the marker stitch that GetChainMarker reports. False means there is nothing
// to tie off on, and owner and pos must not be used then.
bool CNrvLink::TieOffAnchor(CNrvPrimitive*& owner, POSITION& pos) const
{
    if (m_pPrev) {
        owner = m_pPrev;
        pos = m_pPrev->GetLastStitchPosition();
        return pos != nullptr;
    }
    if (m_pNext && m_pNext->IsEmbedded()) return m_pNext->GetChainMarker(owner, pos);
    return false;
}

bool CNrvLink::TieInAnchor(CNrvPrimitive*& owner, POSITION& pos) const
{
    if (m_pNext) {
        owner = m_pNext;
        pos = m_pNext->GetFirstStitchPosition();
        return pos != nullptr;
    }
    if (m_pPrev && m_pPrev->IsEmbedded()) return m_pPrev->GetChainMarker(owner, pos);
    return false;
}

// Must run before BuildConnection and BuildTieIn. It sets the jump flag, the lengths and m_bTrim
// that they read, and its stitches go first into the shared list.
void CNrvLink::BuildTieOff()
{
    const CNrvPrimitive* src = ConnectSource();
    CStitchLink rec;
    ChooseRecord(src, rec);
    m_bJumpConnect = rec.m_nLinkType == 0 ? 1 : 0;
    m_dRunLength = rec.m_dRunLength;
    m_dJumpLength = rec.m_dJumpLength;
    const double d = Dist(m_Start, m_End);

    m_bTrim = 0;
    // Mode 1 trims at any distance, mode 2 only when the ends lie further apart than the set
    // length, and other modes do not trim.
    if (rec.m_nTrimMode == 1) m_bTrim = 1;
    else if (rec.m_nTrimMode == 2) m_bTrim = d > g_LengthToCoord(rec.m_dTrimLength) ? 1 : 0;

    const bool colourChange = m_nToColor != m_nFromColor;
    m_bTieOff = 0;
    // Mode 1 ties off in every case. Mode 2 does so when one of the enabled conditions holds, and
    // uses the m_bTrim worked out above.
    if (rec.m_nStopMode == 1) {
        m_bTieOff = 1;
    } else if (rec.m_nStopMode == 2) {
        if (rec.m_bStopBeforeTrim && (m_bTrim || colourChange)) m_bTieOff = 1;
        if (rec.m_bStopLastObject && m_pPrev && !m_pNext && !m_pPrev->IsEmbedded()) m_bTieOff = 1;
        if (rec.m_bStopIfNextLonger && d > g_LengthToCoord(rec.m_dStopNextLength)) m_bTieOff = 1;
    }
    // If the record asks for no tie-off, the reserved value of the previous object, or of the
    // host, can still ask for one.
    if (!m_bTieOff) {
        if (m_pPrev) m_bTieOff = m_pPrev->GetReservedValue();
        else if (m_pNext && m_pNext->IsEmbedded())
            if (const CNrvPrimitive* host = m_pNext->GetHost()) m_bTieOff = host->GetReservedValue();
    }
    if (!m_bTieOff) return;

    CNrvPrimitive* owner = nullptr;
    POSITION pos = nullptr;
    if (!TieOffAnchor(owner, pos)) return;
    const CStitchPosList& list = owner->GetStitch()->m_listStitch;
    const CStitchPos p0 = list.GetAt(pos);
    POSITION p = pos;
    list.GetPrev(p);
    if (!p) return;  // nothing sewn before the anchor
    CStitchPos q;
    // Goes back to the nearest stitch at another place, since repeated points give no direction.
    // If all coincide, dq is 0 and the last branch below sews on the spot.
    while (p) {
        q = list.GetPrev(p);
        if (q.x != p0.x || q.y != p0.y) break;
    }
    const int c = rec.m_nStopCount;
    const double len = g_LengthToCoord(rec.m_nStopLength / 100.0);
    const double dq = Dist(p0, q);
    CStitchPosList& out = m_Stitch.m_listStitch;
    // The tie-off goes back over the sewn line in c steps and returns, ending on the anchor where
    // the connection begins. With c = 3, a length of 10 and dq = 50 the distances from the anchor
    // are 10, 20, 30, 20, 10, 0. With dq = 25 it swings 10, 0 three times, and with dq = 8 it
    // swings between q and the anchor. Each way makes 2c stitches.
    if (dq > c * len) {
        for (int j = 1; j <= c; ++j) AddStitch(out, Toward(Pt(p0), Pt(q), j * len), 7);
        for (int j = c - 1; j >= 1; --j) AddStitch(out, Toward(Pt(p0), Pt(q), j * len), 7);
        AddStitch(out, Pt(p0), 7);
    } else if (dq > len) {
        const CTPoint p1 = Toward(Pt(p0), Pt(q), len);
        for (int j = 0; j < c; ++j) {
            AddStitch(out, p1, 7);
            AddStitch(out, Pt(p0), 7);
        }
    } else {
        for (int j = 0; j < c; ++j) {
            AddStitch(out, Pt(q), 7);
            AddStitch(out, Pt(p0), 7);
        }
    }
}

void CNrvLink::BuildConnection()
{
    const MachineTrim mach = ReadMachine(m_pStyle);
    const int n = mach.jumpsForTrim;
    const CTPoint a = Pt(m_Start);
    const CTPoint b = Pt(m_End);
    const double dist = g_DistOfTwoPoint(a.x, a.y, b.x, b.y);
    CStitchPosList t;
    // Exactly n jumps of kind 3 that the machine takes as a trim.
    auto redoAsTrim = [&]() {
        t.RemoveAll();
        const double e = g_CoordToLength(dist);
        if (e > 0) SplitLine(t, m_bJumpConnect, e / (n + 1), a, b, 1);
    };
    CStitchPosList& out = m_Stitch.m_listStitch;

    // The way to the first object and the way from the last follow the machine settings instead of
    // an object's record, and leave no trim mark.
    if (m_bLeading || m_bTrailing) {
        if (mach.startKind == 15) {
            SplitLine(t, 0, mach.startRun / 100.0, a, b, 0);
        } else {
            SplitLine(t, 1, mach.startJump / 100.0, a, b, 0);
            if (t.GetCount() < n) redoAsTrim();
        }
        for (POSITION p = t.GetHeadPosition(); p;) out.AddTail(t.GetNext(p));
        // One more stitch goes to the outer end: before everything else on a leading link, after
        // everything so far on a trailing one. It is left out when the line was not divided.
        if (mach.startEndActive && !t.IsEmpty()) {
            CStitchPos s = m_bLeading ? CStitchPos(a.x, a.y) : CStitchPos(b.x, b.y);
            s.nStitchKind = mach.startKind == 14 ? 2 : 1;
            if (m_bLeading) out.AddHead(s);
            else out.AddTail(s);
        }
        return;
    }

    const bool sameColour = m_nToColor == m_nFromColor;
    // Mark 1 means the jumps were laid out again to force a trim, mark 2 that the ordinary jumps
    // already suffice. With n = 3 over 30 mm, jumps of 7 mm give 3 stitches and mark 2. Jumps of
    // 14 mm give 1, so a wanted trim lays out 3 anew and sets mark 1.
    int mark = 0;
    if (!m_bJumpConnect) {
        SplitLine(t, 0, m_dRunLength, a, b, 0);
    } else {
        SplitLine(t, 1, m_dJumpLength, a, b, 0);
        if (!sameColour) {
            if (t.GetCount() < n && mach.outputTrim) {
                redoAsTrim();
                mark = t.IsEmpty() ? 0 : 1;
            }
        } else if (mach.outputTrim) {
            // Even when no trim is asked for, n or more jumps are marked, since the machine would
            // take them as one.
            if (!m_bTrim) {
                mark = t.GetCount() >= n ? 2 : 0;
            } else if (t.GetCount() < n) {
                redoAsTrim();
                mark = t.IsEmpty() ? 0 : 1;
            } else {
                mark = 2;
            }
        }
    }
    for (POSITION p = t.GetHeadPosition(); p;) out.AddTail(t.GetNext(p));

    // The trim-by-jumps mark on the stitch the thread leaves from; a run connection clears a
    // mark left by an earlier jump connection.
    CNrvPrimitive* owner = nullptr;
    POSITION pos = nullptr;
    if (!TieOffAnchor(owner, pos)) return;
    CStitchPos s;
    owner->GetStitchAt(s, pos);
    // Codes 26 and 27 belong to this mark and 0 is a free place, so these three may be
    // overwritten. Any other code on the stitch is kept.
    if (sameColour && mach.outputTrim) {
        if (s.nAttrCode == 0 || s.nAttrCode == 26 || s.nAttrCode == 27)
            s.nAttrCode = mark == 1 ? 26 : (mark == 2 ? 27 : 0);
    } else if (s.nAttrCode == 26 || s.nAttrCode == 27) {
        s.nAttrCode = 0;
    }
    owner->SetStitchAt(pos, s);
}

// Runs after BuildTieOff, whose m_bTrim it reads, and after BuildConnection, so that its stitches
// come last in the list.
void CNrvLink::BuildTieIn()
{
    CStitchLink rec;
    ChooseRecord(TieInSource(), rec);
    const double d = Dist(m_Start, m_End);
    const bool colourChange = m_nToColor != m_nFromColor;
    m_bTieIn = 0;
    if (rec.m_nLockMode == 1) {
        m_bTieIn = 1;
    } else if (rec.m_nLockMode == 2) {
        if (rec.m_bLockAfterTrim && (m_bTrim || colourChange)) m_bTieIn = 1;
        if (rec.m_bLockIfPrevLonger && d > g_LengthToCoord(rec.m_dLockPrevLength)) m_bTieIn = 1;
    }
    if (!m_bTieIn) return;

    CNrvPrimitive* owner = nullptr;
    POSITION pos = nullptr;
    if (!TieInAnchor(owner, pos)) return;
    const CStitchPosList& list = owner->GetStitch()->m_listStitch;
    const CStitchPos p0 = list.GetAt(pos);
    POSITION p = pos;
    list.GetNext(p);
    if (!p) return;  // nothing sewn after the anchor
    CStitchPos q;
    // Looks ahead for the first stitch at another place, which gives the direction to sew in.
    while (p) {
        q = list.GetNext(p);
        if (q.x != p0.x || q.y != p0.y) break;
    }
    const int c = rec.m_nLockCount;
    const double len = g_LengthToCoord(rec.m_nLockLength / 100.0);
    const double dq = Dist(p0, q);
    CStitchPosList& out = m_Stitch.m_listStitch;
    // Unlike the tie-off, this starts on the anchor and stops short of it at the end, because the
    // anchor stitch itself follows in its owner's list. With c = 3, a length of 10 and dq = 50 the
    // distances are 0, 10, 20, 30, 20, 10.
    if (dq > c * len) {
        AddStitch(out, Pt(p0), 6);
        for (int j = 1; j <= c; ++j) AddStitch(out, Toward(Pt(p0), Pt(q), j * len), 6);
        for (int j = c - 1; j >= 1; --j) AddStitch(out, Toward(Pt(p0), Pt(q), j * len), 6);
    } else if (dq > len) {
        const CTPoint p1 = Toward(Pt(p0), Pt(q), len);
        for (int j = 0; j < c; ++j) {
            AddStitch(out, Pt(p0), 6);
            AddStitch(out, p1, 6);
        }
    } else {
        for (int j = 0; j < c; ++j) {
            AddStitch(out, Pt(p0), 6);
            AddStitch(out, Pt(q), 6);
        }
    }
}
