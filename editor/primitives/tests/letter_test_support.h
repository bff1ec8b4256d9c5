// Small text objects put together by hand for the text object tests: blank characters, and
// characters whose strokes are plain running-stitch lines, on a baseline of our choosing.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

#include "model/nrvstyle.h"
#include "primitives/letter.h"
#include "primitives/run_object.h"
#include "primitives/word.h"

namespace lettertest {

inline CList<CTPoint, CTPoint> Points(std::initializer_list<CTPoint> pts)
{
    CList<CTPoint, CTPoint> l;
    for (const CTPoint& p : pts) l.AddTail(p);
    return l;
}

inline std::vector<std::pair<int, int>> Xy(const CList<CTPoint, CTPoint>& l)
{
    std::vector<std::pair<int, int>> v;
    for (POSITION p = l.GetHeadPosition(); p;) {
        const CTPoint& q = l.GetNext(p);
        v.push_back({q.x, q.y});
    }
    return v;
}

// A space: no glyph, no strokes.
inline CNrvPWord* Blank(int code = 32)
{
    auto* w = new CNrvPWord(nullptr, code, WORD_BUILD_COLUMNS);
    w->m_bEmpty = 1;
    return w;
}

// A character whose strokes are open running-stitch lines, width from its top handles.
inline CNrvPWord* Strokes(CNrvStyle* style, std::initializer_list<std::initializer_list<CTPoint>> strokes,
                          int code = 'A')
{
    auto* w = new CNrvPWord(style, code, WORD_BUILD_COLUMNS);
    CRect box(0, 0, 0, 0);
    for (const auto& s : strokes) {
        auto pts = Points(s);
        auto* run = new CNrvPRun(style, pts, RUN_KIND_RUN, 0);
        run->RecalcBounds();
        w->m_listParts.AddTail(run);
        RECT r;
        run->GetBounds(r);
        const CRect rr(r);
        if (box.IsRectEmpty())
            box = rr;
        else
            box.UnionRect(&box, &rr);
    }
    w->m_rcBounds = box;
    w->m_ptTopLeftHandle = CTPoint(box.left, box.top);
    w->m_ptTopRightHandle = CTPoint(box.right, box.top);
    return w;
}

// A text object on the baseline, with the letter record and the characters given.
inline std::unique_ptr<CNrvPLetter> Make(CNrvStyle* style, CList<CTPoint, CTPoint> baseline, const CLetterPara& lp,
                                         std::initializer_list<CNrvPWord*> characters)
{
    auto letter = std::make_unique<CNrvPLetter>();
    if (style) letter->SetOwner(style);
    letter->SetLetterPara(lp);
    letter->GetBaselineForEdit().AddTail(&baseline);
    for (CNrvPWord* c : characters) {
        c->SetLetterPara(lp);
        letter->GetCharacters().AddTail(c);
    }
    letter->RecalcBounds();
    return letter;
}

inline CLetterPara Para(int baselineType, int align = 1)
{
    CLetterPara lp;
    lp.m_nBaseline = baselineType;
    lp.m_nAlign = (BYTE)align;
    return lp;
}

inline std::vector<std::pair<int, int>> Placements(CNrvPLetter& letter)
{
    std::vector<std::pair<int, int>> v;
    for (POSITION p = letter.GetCharacters().GetHeadPosition(); p;) {
        CTPoint a, b;
        letter.GetCharacters().GetNext(p)->GetPlacementPoints(a, b);
        v.push_back({a.x, b.x});
    }
    return v;
}

}  // namespace lettertest
