// The run commands: the stitch cursor stepped by a count or to the next or previous stitch that
// carries a mark (object end, section boundary, colour change, function code, trim).
#include "model/nrvstyle.h"

namespace {

bool ObjectEnd(const CStitchPos& s) { return s.bLast != 0; }
bool SectionBoundary(const CStitchPos& s) { return s.bFirst || s.bLast; }
bool ColourChange(const CStitchPos& s) { return s.nFuncCode == 8; }
// The widest of the marks: a colour change, attribute codes 25 and 26, or a stitch of kind 2 or 3.
// Attribute code 27 alone does not count here, although TrimForward accepts it.
bool FunctionStitch(const CStitchPos& s)
{
    return s.nFuncCode == 8 || s.nAttrCode == 25 || s.nAttrCode == 26 || s.nStitchKind == 2 || s.nStitchKind == 3;
}
// Code 27 stops a forward step only. TrimBackward leaves it out, so stepping back passes over such
// a stitch.
bool TrimForward(const CStitchPos& s) { return s.nAttrCode >= 25 && s.nAttrCode <= 27; }
bool TrimBackward(const CStitchPos& s) { return s.nAttrCode == 25 || s.nAttrCode == 26; }

}  // namespace

// Clamps to the last stitch: from 95 of 100 a step of 10 asks for 105 and lands on 100. An empty
// design, or a cursor already at the end, gives an empty rectangle and no cursor call.
RECT CNrvStyle::StepCursorForward(int n)
{
    if (m_listObject.IsEmpty() || m_nCursorStitch == m_nStitchTotal) return RECT{0, 0, 0, 0};
    // The sum is formed in 64 bits so that a very large n cannot overflow before it is clamped.
    const long long wanted = (long long)m_nCursorStitch + n;
    return SetStitchCursor(wanted > m_nStitchTotal ? m_nStitchTotal : (int)wanted);
}

// The mirror of the forward step, clamped to stitch 1: from 5 a step of 10 asks for -5 and lands
// on 1.
RECT CNrvStyle::StepCursorBackward(int n)
{
    if (m_listObject.IsEmpty() || m_nCursorStitch == 1) return RECT{0, 0, 0, 0};
    const long long wanted = (long long)m_nCursorStitch - n;
    return SetStitchCursor(wanted < 1 ? 1 : (int)wanted);
}

// Stitches are numbered from 1 in the order GetAllStitches lists them. With marks on 3, 7 and 12
// and the cursor on 7, forward gives 12 and backward gives 3, as the cursor's own stitch is not
// considered. An empty list gives target 0.
RECT CNrvStyle::StepToMark(int forward, bool (*mark)(const CStitchPos&))
{
    CStitchPosList all;
    GetAllStitches(all);
    const int count = (int)all.GetCount();
    const int cursor = m_nCursorStitch;
    int target = 0;
    if (count > 0) {
        // A cursor outside 1 to count has no place to search from, so either direction goes to the
        // last stitch.
        if (cursor < 1 || cursor > count) {
            target = count;
        } else if (forward) {
            // Stands when no mark follows the cursor.
            target = count;
            int number = 0;
            for (POSITION p = all.GetHeadPosition(); p;) {
                const CStitchPos& s = all.GetNext(p);
                if (++number > cursor && mark(s)) {
                    target = number;
                    break;
                }
            }
        } else {
            target = 1;
            int number = 0;
            for (POSITION p = all.GetHeadPosition(); p;) {
                const CStitchPos& s = all.GetNext(p);
                if (++number >= cursor) break;
                // Keeps overwriting the target, so the mark nearest before the cursor wins.
                // Without one, stitch 1 stands.
                if (mark(s)) target = number;
            }
        }
    }
    return SetStitchCursor(target);
}

RECT CNrvStyle::StepToNextObject() { return StepToMark(1, ObjectEnd); }
RECT CNrvStyle::StepToPrevObject() { return StepToMark(0, ObjectEnd); }
RECT CNrvStyle::StepToNextSection() { return StepToMark(1, SectionBoundary); }
RECT CNrvStyle::StepToPrevSection() { return StepToMark(0, SectionBoundary); }
RECT CNrvStyle::StepToNextColour() { return StepToMark(1, ColourChange); }
RECT CNrvStyle::StepToPrevColour() { return StepToMark(0, ColourChange); }
RECT CNrvStyle::StepToNextFunction() { return StepToMark(1, FunctionStitch); }
RECT CNrvStyle::StepToPrevFunction() { return StepToMark(0, FunctionStitch); }
RECT CNrvStyle::StepToNextTrim() { return StepToMark(1, TrimForward); }
RECT CNrvStyle::StepToPrevTrim() { return StepToMark(0, TrimBackward); }
