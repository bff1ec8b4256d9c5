/*
 * Builds the display text of a stitch from resource strings: function code first, then attribute
 * code, then stitch kind. The lookup functions turn codes into string ids, with 0 for codes that
 * have no text. Along the way the sequin on/off state is followed, and codes that contradict it
 * get the IDS_INVALID text appended.
 */
#include "records/stitch_texts.h"

#include "globals/resources.h"

namespace {

constexpr int IDS_INVALID = 50200;

int FunctionTextId(int code) {
    switch (code) {
    case 8: return 50036;
    case 9: case 11: return 50040;
    case 10: case 12: return 50041;
    case 13: return 50042;
    case 14: return 50043;
    case 15: return 50039;
    case 16: return 50046;
    case 17: return 50047;
    case 18: return 50053;
    default: return 0;
    }
}

int AttrTextId(int code) {
    switch (code) {
    case 23: return 50035;
    case 24: return 50045;
    case 30: return 50201;
    case 31: return 50202;
    case 32: return 50204;
    case 33: return 50208;
    case 45: return 50203;
    case 46: return 50205;
    case 47: return 50206;
    case 48: return 50207;
    case 49: return 50209;
    case 50: return 50210;
    case 51: return 50211;
    case 52: return 50212;
    case 53: return 50213;
    case 54: return 50214;
    case 55: return 50215;
    default: return 0;
    }
}

int KindTextId(int kind) {
    switch (kind) {
    case 2: return 50034;
    case 3: return 50054;
    case 4: return 50048;
    case 5: return 50049;
    case 6: case 7: return 50052;
    default: return 0;
    }
}

bool IsSequinFeed(int code) { return (code >= 30 && code <= 33) || (code >= 45 && code <= 55); }

}  // namespace

CString g_GetStitchFunctionText(const CStitchPos* pStitch, int bSequinOn) {
    if (!pStitch) return CString();
    CString text;
    // The stitch's own function code updates the state before its attribute code is judged. With
    // bSequinOn 0, function 9 and attribute 30 leave the attribute unmarked; with bSequinOn 1,
    // function 10 makes attribute 30 invalid.
    int state = bSequinOn;
    const int func = pStitch->nFuncCode;

    bool hasFunc = false;
    if (int id = FunctionTextId(func)) {
        hasFunc = true;
        text = g_LoadResString(id);
        if (func == 8) {
            CString needle;
            // nNeedle counts from 0, so needle 0 is shown as (1).
            needle.Format(L"%d", pStitch->nNeedle + 1);
            text += CString(L"(") + needle + L")";
        } else if (func == 9 || func == 11) {
            if (bSequinOn) text += g_LoadResString(IDS_INVALID);
            state = 1;
        } else if (func == 10 || func == 12) {
            if (!bSequinOn) text += g_LoadResString(IDS_INVALID);
            state = 0;
        }
    }
    // Added even without a function text, so the result for a non-null stitch is not empty.
    text += L" ";

    bool hasAttr = false;
    if (int id = AttrTextId(pStitch->nAttrCode)) {
        hasAttr = true;
        text += g_LoadResString(id);
        if (IsSequinFeed(pStitch->nAttrCode) && state == 0) text += g_LoadResString(IDS_INVALID);
    }

    if (int id = KindTextId(pStitch->nStitchKind)) {
        CString kind = g_LoadResString(id);
        // Brackets are used only when the kind follows another text.
        if (hasFunc || hasAttr) kind = CString(L"(") + kind + L")";
        text += CString(L" ") + kind;
    }
    return text;
}
