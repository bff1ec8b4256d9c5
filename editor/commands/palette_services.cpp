// Services the design lends to other commands: a thread colour found or added, the colour-stop
// list of the production package, the picture saved to a file, the vector objects into DXF.
#include <algorithm>
#include <cstring>
#include <new>
#include <string>

#include "model/nrvstyle.h"
#include "model/style_sink.h"
#include "primitives/image.h"
#include "primitives/nrvprimitive.h"
#include "records/utilities.h"

namespace {

CNrvPrimitive* Prim(CObject* o) { return static_cast<CNrvPrimitive*>(o); }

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

int CNrvStyle::WriteColorStopList(const CString& path)
{
    // The machine room's list: the two heading lines, then one line per palette entry in use,
    // "n." and the entry's code, brand and description, each followed by two spaces. The texts
    // stay in the code page the palette keeps them in; lines end in CR LF.
    auto field = [](std::string& out, const char* text, size_t size) {
        out.append(text, strnlen(text, size));
        out += "  ";
    };
    std::string bytes = g_Utf16ToAnsiText(u"\u505C\u6B62\u987A\u5E8F:");  // "stop order"
    bytes += "\r\n# #:\r\n";
    const int used = std::clamp(m_nUsedColorCount, 0, PALETTE_SIZE);
    for (int i = 0; i < used; ++i) {
        const COLORWAY_PARA& e = m_Palette[i];
        bytes += std::to_string(i + 1) + ".  ";
        field(bytes, e.Code, sizeof e.Code);
        field(bytes, e.Brand, sizeof e.Brand);
        field(bytes, e.Explain, sizeof e.Explain);
        bytes += "\r\n";
    }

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
