// The texts of undo and redo steps for the drop-down lists: a step's op code names a command whose
// string-table text describes it; a step that created objects is named by its first object.
#include "globals/resources.h"
#include "model/undo_records.h"
#include "model/nrvstyle.h"
#include "primitives/curve_base.h"
#include "primitives/manual_run.h"
#include "primitives/nrvprimitive.h"
#include "primitives/run_object.h"

namespace {

// One row ties an op code to a string-table id. GetStepTextId searches the rows by op, so their
// order is free and gaps are allowed: 2 and 15 have no row and give no text. Op code 0 must not be
// added here, because that value is handled before the table is read.
struct OpText {
    int op;
    int command;
};

// Op codes 1 to 212 and the command whose text names the step.
const OpText kOpCommands[] = {
    {1, 32984},
    {3, 33077},
    {4, 33074},
    {5, 33076},
    {6, 33075},
    {7, 33060},
    {8, 33070},
    {9, 33071},
    {10, 33069},
    {11, 33072},
    {12, 33073},
    {13, 57637},
    {14, 57634},
    {16, 32858},
    {17, 32859},
    {18, 33381},
    {19, 33442},
    {20, 32911},
    {21, 32912},
    {22, 33198},
    {30, 32854},
    {31, 33057},
    {32, 32978},
    {33, 32966},
    {34, 32967},
    {35, 33217},
    {37, 33221},
    {38, 33001},
    {39, 33183},
    {40, 33184},
    {41, 33185},
    {42, 33186},
    {43, 33187},
    {44, 33188},
    {45, 33189},
    {46, 33182},
    {47, 33190},
    {48, 33181},
    {49, 33375},
    {50, 33038},
    {51, 33039},
    {52, 33040},
    {53, 33041},
    {54, 33042},
    {55, 33043},
    {56, 33044},
    {60, 33045},
    {61, 33046},
    {62, 33047},
    {63, 33433},
    {64, 33434},
    {65, 33136},
    {66, 33390},
    {69, 50808},
    {70, 33022},
    {71, 33019},
    {72, 33020},
    {73, 32856},
    {74, 33201},
    {75, 33202},
    {76, 33203},
    {77, 33204},
    {78, 33205},
    {79, 33206},
    {80, 33207},
    {81, 33208},
    {82, 33209},
    {83, 33272},
    {84, 33273},
    {85, 33261},
    {86, 33262},
    {87, 33267},
    {88, 33268},
    {90, 33310},
    {91, 33311},
    {92, 33312},
    {93, 33313},
    {94, 33314},
    {95, 33315},
    {96, 33316},
    {97, 33317},
    {101, 32110},
    {102, 33018},
    {103, 32112},
    {104, 32113},
    {105, 32111},
    {106, 33509},
    {107, 33570},
    {108, 33569},
    {109, 33571},
    {110, 33572},
    {121, 33596},
    {122, 33591},
    {123, 33592},
    {124, 33595},
    {128, 33169},
    {130, 33599},
    {131, 33601},
    {132, 33604},
    {133, 33602},
    {134, 33606},
    {135, 33605},
    {140, 33621},
    {150, 32095},
    {160, 33382},
    {170, 32958},
    {171, 32959},
    {172, 33048},
    {175, 33192},
    {176, 33049},
    {177, 33050},
    {178, 33051},
    {200, 33445},
    {201, 33702},
    {205, 32096},
    {206, 32097},
    {210, 33376},
    {211, 33377},
    {212, 33378},
};

// One row for a creating step, matched on type and, unless by is -1, on by as well. Type 10 needs
// one row, while type 14 has a row for each run kind from 40 to 46.
struct CreatedText {
    int type;
    int by;  // run kind or shape code; -1 when the type alone decides
    int command;
};

// A step that created objects: the type of its first object, for runs the run kind, for curves
// the shape code.
const CreatedText kCreatedCommands[] = {
    {10, -1, 32860},
    {11, -1, 32862},
    {12, -1, 32868},
    {13, -1, 32864},
    {14, 40, 32870},
    {14, 41, 32872},
    {14, 42, 32874},
    {14, 43, 32876},
    {14, 44, 32878},
    {14, 45, 33291},
    {14, 46, 33292},
    {15, 50, 32880},
    {15, 51, 32882},
    {15, 52, 33293},
    {21, -1, 32884},
    {24, -1, 32866},
    {25, 55, 33106},
    {25, 56, 33104},
    {25, 57, 33114},
    {25, 58, 33116},
    {26, 60, 33108},
    {26, 61, 33110},
    {26, 62, 33112},
    {26, 63, 33118},
    {26, 64, 33119},
    {26, 65, 33120},
    {26, 66, 33121},
    {26, 67, 33122},
    {26, 68, 33123},
    {26, 69, 33124},
    {26, 70, 33125},
    {26, 71, 33126},
    {26, 72, 33566},
    {27, -1, 33003},
};

// Reads the object's type, takes the finer code from whichever class the casts recognise, and
// returns the first matching row's id. The object must not be null, since its type is read at
// once.
int CreatedTextId(CNrvPrimitive* o)
{
    const int type = o->GetObjectType();
    int by = -1;
    // An object that is none of these three classes keeps by at -1, which matches only the rows
    // that have -1 themselves.
    if (auto* run = dynamic_cast<CNrvPRun*>(o)) by = run->GetRunKind();
    else if (auto* manual = dynamic_cast<CNrvPManualRun*>(o)) by = manual->GetRunKind();
    else if (auto* curve = dynamic_cast<CNrvPCurve*>(o)) by = curve->GetShapeCode();
    // Type 14 with run kind 42 gives 32874. Type 14 with kind 47 fits no row and falls through to
    // 0, which callers take as no text.
    for (const CreatedText& t : kCreatedCommands)
        if (t.type == type && (t.by == -1 || t.by == by)) return t.command;
    return 0;
}

}  // namespace

// Returns the string-table id for one step, or 0 when it has none. The result is an id and not the
// text, so that GetStepTexts can drop the step before loading a string.
int CNrvStyle::GetStepTextId(const UNREDO_ITEM& item)
{
    // Op code 0 marks a creating step, named by the first object of its first atom. Both lists are
    // tested for emptiness before GetHead, which needs at least one element.
    if (item.nOpCode == 0) {
        if (item.listAtom.IsEmpty()) return 0;
        const UNREDO_ATOM* first = item.listAtom.GetHead();
        if (first->listObject.IsEmpty()) return 0;
        // The static_cast makes no run-time check, so the first object of a creating step must
        // really be a CNrvPrimitive.
        return CreatedTextId(static_cast<CNrvPrimitive*>(first->listObject.GetHead()));
    }
    for (const OpText& t : kOpCommands)
        if (t.op == item.nOpCode) return t.command;
    return 0;
}

// Fills out with the texts of the steps in reverse list order: each text goes in at the head, so
// steps A, B, C come out as C, B, A. Earlier contents of out are discarded.
void CNrvStyle::GetStepTexts(const CList<UNREDO_ITEM*, UNREDO_ITEM*>& steps, CStringList& out)
{
    out.RemoveAll();
    for (POSITION p = steps.GetHeadPosition(); p;) {
        // GetNext returns the step at p and moves p on, so it must be called exactly once per
        // pass; p becomes null after the tail and ends the loop.
        const int id = GetStepTextId(*steps.GetNext(p));
        // A step with id 0 adds no line, so out can be shorter than steps, and a position in out
        // need not match a position in the step list.
        if (id) out.AddHead(g_LoadResString(id));
    }
}

void CNrvStyle::GetUndoDescriptions(CStringList& out) const { GetStepTexts(m_listUndo, out); }
void CNrvStyle::GetRedoDescriptions(CStringList& out) const { GetStepTexts(m_listRedo, out); }
