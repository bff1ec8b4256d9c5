// Services the design lends to other commands: a thread colour found or added, the colour-stop
// list of the production package, the picture saved to a file, the vector objects into DXF.
#include <algorithm>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "globals/resources.h"
#include "formats/preview/design_head.h"
#include "model/nrvstyle.h"
#include "model/style_sink.h"
#include "primitives/image.h"
#include "primitives/nrvprimitive.h"
#include "records/utilities.h"

namespace {

CNrvPrimitive* Prim(CObject* o) { return static_cast<CNrvPrimitive*>(o); }

constexpr int kSheetTitle = 50471;
constexpr int kFileNameText = 50473;
constexpr int kStitchesText = 50475;
constexpr int kColoursText = 50476;
constexpr int kWidthText = 50477;
constexpr int kHeightText = 50478;
constexpr int kColourChangesText = 50479;
constexpr int kTrimsText = 50481;
constexpr int kStopOrderText = 56170;
constexpr int kColumnsText = 56171;
constexpr int kStopStitchesText = 56172;
constexpr int kColourChangeCode = 8;

// An ANSI field of a palette entry; a field that lost its terminator ends at its own size.
template <size_t N>
CString FieldText(const char (&field)[N])
{
    char buf[N + 1];
    std::memcpy(buf, field, N);
    buf[N] = '\0';
    CString s;
    g_AnsiToCString(s, buf);
    return s;
}

}  // namespace

int CNrvStyle::FindOrAddThreadColor(COLORREF colour)
{
    for (int i = 0; i < PALETTE_SIZE; ++i)
        if (m_Palette[i].Color == colour) return i;
    const int n = m_nUsedColorCount;
    const int index = n >= 0 && n <= PALETTE_SIZE - 2 ? n : PALETTE_SIZE - 1;
    m_Palette[index].Color = colour;
    m_nUsedColorCount = std::max(n, index + 1);
    m_pSink->SetColorTable(m_Palette, m_nUsedColorCount);
    m_pSink->SetColorCount(m_nUsedColorCount);
    return index;
}

int CNrvStyle::WriteColorStopList(const CString& path, const CString& designName)
{
    // The machine's stops in sewing order: the first object's colour, then one stop per colour
    // change, which is the last stitch of the stop before it.
    struct Stop {
        int colour;
        int stitches;
    };
    std::vector<Stop> stops;
    CList<CStitchPos, CStitchPos> stitches;
    GetAllStitches(stitches);
    CDesignInfo info;
    CList<int, int> colours;
    GetDesignStatistics(info, colours);
    if (!stitches.IsEmpty()) {
        stops.push_back({GetChainHeadColorIndex(), 0});
        for (POSITION p = stitches.GetHeadPosition(); p;) {
            const CStitchPos& s = stitches.GetNext(p);
            ++stops.back().stitches;
            if (s.nFuncCode == kColourChangeCode) stops.push_back({(int)s.nNeedle, 0});
        }
    }
    auto entry = [this](int colour) -> const COLORWAY_PARA& {
        return m_Palette[std::clamp(colour, 0, PALETTE_SIZE - 1)];
    };
    auto record = [](int number, const COLORWAY_PARA& e) {
        CString text;
        text.Format(L"%d.", number);
        text += L"  " + FieldText(e.Code) + L"  " + FieldText(e.Brand) + L"  " + FieldText(e.Explain) + L"  ";
        return text;
    };
    auto labelled = [](int id, const CString& value) { return g_LoadResString(id) + L" " + value; };
    auto count = [](int n) {
        CString s;
        s.Format(L"%d", n);
        return s;
    };
    auto millimetres = [](int units) {
        CString s;
        s.Format(L"%0.2f mm", units / 1000.0);
        return s;
    };

    // A worksheet people read: the interface's language, in UTF-8 whatever the language.
    std::string bytes;
    auto line = [&bytes](const CString& text) {
        bytes += text.ToUtf8();
        bytes += "\r\n";
    };
    line(g_LoadResString(kSheetTitle));
    line(labelled(kFileNameText, designName));
    line(labelled(kWidthText, millimetres(info.m_nWidth)));
    line(labelled(kHeightText, millimetres(info.m_nHeight)));
    line(labelled(kStitchesText, count((int)stitches.GetCount())));
    line(labelled(kColourChangesText, count(info.m_nColorChanges)));
    line(labelled(kTrimsText, count(info.m_nTrims)));
    line(CString());
    line(g_LoadResString(kStopOrderText));
    line(g_LoadResString(kColumnsText));
    std::vector<bool> used(PALETTE_SIZE, false);
    for (size_t i = 0; i < stops.size(); ++i) {
        CString stitchesText = g_LoadResString(kStopStitchesText);
        stitchesText.Replace(L"%1", count(stops[i].stitches));
        line(record((int)i + 1, entry(stops[i].colour)) + stitchesText);
        used[std::clamp(stops[i].colour, 0, PALETTE_SIZE - 1)] = true;
    }
    // The threads to put on the machine, each once, by their palette numbers.
    line(CString());
    line(g_LoadResString(kColoursText));
    for (int i = 0; i < PALETTE_SIZE; ++i)
        if (used[i]) line(record(i + 1, m_Palette[i]));

    CAtomicFile file;
    if (!file.Open(path, CFile::modeCreate | CFile::modeWrite | CFile::typeBinary)) return 0;
    try {
        file.Write(bytes.data(), (UINT)bytes.size());
        file.Close();
        return 1;
    } catch (CException* e) {
        e->Delete();
    } catch (const std::bad_alloc&) {
    }
    file.Abort();
    return 0;
}

int CNrvStyle::SaveFirstImage(const CString& path)
{
    int written = 0;
    m_pSink->BeginWaitCursor();
    for (POSITION p = m_listObject.GetHeadPosition(); p;) {
        CNrvPrimitive* o = Prim(m_listObject.GetNext(p));
        if (o->GetKind() != PRIM_KIND_IMAGE) continue;
        if (auto* image = DYNAMIC_DOWNCAST(CNrvPImage, o)) written = image->SaveToFile(path) ? 1 : 0;
        break;
    }
    m_pSink->EndWaitCursor();
    return written;
}

void CNrvStyle::WriteVectorObjectsDxf(DL_Dxf* dxf, DL_WriterA* writer)
{
    for (POSITION p = m_listObject.GetHeadPosition(); p;) {
        CNrvPrimitive* o = Prim(m_listObject.GetNext(p));
        if (o->GetKind() == PRIM_KIND_VECTOR) o->WriteDxf(dxf, writer);
    }
}
