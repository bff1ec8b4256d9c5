// Any bytes as a vector file opened by the document, of the kind the first byte picks (DXF,
// plotter file, SVG, WMF, EMF): the whole open path, from the file on disk to the design. A
// refusal says so once and adds nothing; a crash, a leak or an open that never returns is a
// finding.
#include <cstdint>
#include <cstdlib>
#include <string>

#include <QApplication>

#include "afx.h"
#include "app/nrvembdoc.h"
#include "fuzz_support.h"
#include "globals/dialog_seam.h"
#include "model/nrvstyle.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    new QApplication(*argc, *argv);
    fuzzsupport::ProgramFolder();
    g_DialogSeam().SetScripted(true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const char* const kinds[] = {"dxf", "plt", "svg", "wmf", "emf"};
    if (size < 1) return 0;
    const std::filesystem::path path = fuzzsupport::ProgramFolder() / (std::string("input.") + kinds[data[0] % 5]);
    fuzzsupport::WriteFile(path, data + 1, size - 1);

    g_DialogSeam().m_shownTexts.clear();
    CNrvEmbDoc doc;
    const BOOL opened = doc.OnOpenDocument(CString::FromUtf8(path.string()));
    if (!opened && (g_DialogSeam().m_shownTexts.size() != 1 || !doc.GetStyle()->m_listObject.IsEmpty())) std::abort();
    return 0;
}
