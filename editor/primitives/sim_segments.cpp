// The stitch simulation's segments: runs of stitches sewn with one thread without a cut. A new
// segment starts at every colour change and after every run of jumps the machine takes as a
// trim; shorter jump runs are sewn through as thread.
#include <memory>

#include "common/records.h"
#include "model/nrvstyle.h"
#include "primitives/nrv_link.h"
#include "primitives/nrvprimitive.h"
#include "primitives/nrvstitch.h"
#include "primitives/stitch_draw.h"
#include "primitives/stitch_walk.h"
#include "records/draw_para.h"

using stitchdraw::PaletteColor;
using stitchwalk::IsJump;
using stitchwalk::JumpRun;
using stitchwalk::TrackSequin;

namespace {

std::unique_ptr<CSimSegment> NewSegment(COLORREF colour)
{
    auto seg = std::make_unique<CSimSegment>();
    seg->m_clrThread = (int)colour;
    return seg;
}

// Moves ownership into the caller's list: after release() the raw pointer in out has to be deleted
// by whoever empties that list. A segment without stitches is freed here unless evenEmpty is set.
// seg is null afterwards, so a caller that goes on collecting must make a new one first.
void HandOver(std::unique_ptr<CSimSegment>& seg, CObList& out, bool evenEmpty)
{
    if (seg && (evenEmpty || !seg->m_listStitch.IsEmpty())) out.AddTail(seg.release());
    seg.reset();
}

}  // namespace

void CNrvStitch::BuildSimSegments(DRAW_PARA* dp, CObList& segments)
{
    if (!dp) return;
    stitchwalk::CWalkGuard guard(this);
    const int trim = stitchwalk::JumpTrimCount(m_pStyle);
    COLORREF current = PaletteColor(m_pStyle, m_nColorIndex, 0);
    auto seg = NewSegment(current);
    for (POSITION p = m_listStitch.GetHeadPosition(); p;) {
        const CStitchPos& s = m_listStitch.GetNext(p);
        if (s.nEmbedObject) {
            // The marker itself closes the open segment, so the thread runs up to the marker
            // before the embedded chain appends its own segments to the same list. With nothing
            // collected yet the marker is left out.
            if (!seg->m_listStitch.IsEmpty()) {
                seg->m_listStitch.AddTail(s);
                HandOver(seg, segments, false);
                seg = NewSegment(current);
            }
            stitchwalk::WalkEmbeddedChain(
                m_pStyle, s.nEmbedObject,
                [&](CNrvLink& l) {
                    l.BuildSimSegments(dp, segments);
                    return 0;
                },
                [&](CNrvPrimitive& o) {
                    if (!o.GetStitch()->IsEmpty()) o.GetStitch()->BuildSimSegments(dp, segments);
                    return 0;
                });
            continue;
        }
        TrackSequin(dp->bSequinOn, s);
        if (p) {
            // A colour change holds also when jumps that cut the thread follow it.
            if (s.nFuncCode == 8) {
                // The change stitch opens the new segment: A, B with code 8, C gives [A] and [B,
                // C]. Passing true hands over even an empty segment, so a change on the very first
                // stitch leaves an empty one in front.
                HandOver(seg, segments, true);
                current = PaletteColor(m_pStyle, s.nNeedle, current);
                seg = NewSegment(current);
            }
            if (IsJump(m_listStitch.GetAt(p)) && !dp->bSequinOn) {
                POSITION after = nullptr;
                seg->m_listStitch.AddTail(s);
                // With a limit of 3, three jumps after s end the segment at s and collecting
                // resumes at the first stitch behind them, or the loop ends if after is null. Two
                // jumps stay below the limit and the thread goes straight across.
                if (JumpRun(m_listStitch, p, after) >= trim) {
                    HandOver(seg, segments, false);
                    seg = NewSegment(current);
                    p = after;
                } else {
                    p = after ? after : m_listStitch.GetTailPosition();
                    seg->m_listStitch.AddTail(m_listStitch.GetAt(p));
                }
                continue;
            }
        }
        seg->m_listStitch.AddTail(s);
    }
    HandOver(seg, segments, false);
}

// Yields at most one segment. Whether the link is cut is decided from the total of its jumps, not
// run by run: two separate pairs make 4, which reaches a limit of 3. In a cut link the stitches
// beside a jump are left out.
void CNrvLink::BuildSimSegments(DRAW_PARA* dp, CObList& segments)
{
    if (!dp) return;
    auto seg = NewSegment(PaletteColor(m_pStyle, m_nFromColor, 0));
    CStitchPosList& out = seg->m_listStitch;
    const CStitchPosList& l = m_Stitch.m_listStitch;
    if (!l.IsEmpty()) {
        int jumps = 0;
        for (POSITION p = l.GetHeadPosition(); p;) {
            const BYTE k = l.GetNext(p).nStitchKind;
            if (k == 2 || k == 3 || k == 5) ++jumps;
        }
        const bool cut = jumps >= stitchwalk::JumpTrimCount(m_pStyle);
        const bool lines = dp->bShowStitchLines != 0;
        const CStitchPos& first = l.GetHead();
        if (lines && !(cut && (IsJump(first) || first.nStitchKind == 5))) out.AddTail(m_Start);
        for (POSITION p = l.GetHeadPosition(); p;) {
            const CStitchPos& s = l.GetNext(p);
            TrackSequin(dp->bSequinOn, s);
            if (!p) {
                if (lines && !(cut && IsJump(s))) {
                    out.AddTail(s);
                    out.AddTail(m_End);
                }
                break;
            }
            if (IsJump(s) || IsJump(l.GetAt(p))) {
                if (lines && !cut) out.AddTail(s);
            } else {
                out.AddTail(s);
            }
        }
    } else if (m_Start.x != m_End.x || m_Start.y != m_End.y) {
        out.AddTail(m_Start);
        out.AddTail(m_End);
    }
    HandOver(seg, segments, false);
}
