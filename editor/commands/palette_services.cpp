// Services the design lends to other commands: a thread colour found or added, the colour-stop
// list of the production package, the picture saved to a file, the vector objects into DXF.
#include <algorithm>
#include <cstring>
#include <new>
#include <string>

#include "globals/resources.h"
#include "model/nrvstyle.h"
#include "model/style_sink.h"
#include "primitives/image.h"
#include "primitives/nrvprimitive.h"
#include "records/utilities.h"

namespace {

CNrvPrimitive* Prim(CObject* o) { return static_cast<CNrvPrimitive*>(o); }

constexpr int kStopOrderText = 56170;
constexpr int kColumnsText = 56171;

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

int CNrvStyle::WriteColorStopList(const CString& path)
{
    // A worksheet people read: the interface's language, in UTF-8 whatever the language.
    std::string bytes;
    auto line = [&bytes](const CString& text) {
        bytes += text.ToUtf8();
        bytes += "\r\n";
    };
    line(g_LoadResString(kStopOrderText));
    line(g_LoadResString(kColumnsText));
    const int count = std::clamp(m_nUsedColorCount, 0, PALETTE_SIZE);
    for (int i = 0; i < count; ++i) {
        const COLORWAY_PARA& e = m_Palette[i];
        CString text;
        text.Format(L"%d.", i + 1);
        text += L"  " + FieldText(e.Code) + L"  " + FieldText(e.Brand) + L"  " + FieldText(e.Explain) + L"  ";
        line(text);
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
