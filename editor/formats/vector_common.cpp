/*
 * Guards the vector readers' input: a bad coordinate or an unreadable file gives 0 instead of a
 * damaged value.
 */
#include "formats/vector_common.h"

#include <cmath>
#include <fstream>

#include "quorith/numbers.h"

int g_VectorCoordToInt(double v, int& out)
{
    if (!std::isfinite(v) || std::fabs(v) > VECTOR_COORD_LIMIT) return 0;
    out = (int)g_FloatToInt(v);
    return 1;
}

int g_ReadVectorFile(const CString& path, std::vector<char>& out)
{
    out.clear();
    std::ifstream in(path.ToUtf8(), std::ios::binary);
    if (!in) return 0;
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    // tellg answers -1 on failure, so the sign is tested before the cast could make it huge.
    if (size < 0 || (unsigned long long)size > VECTOR_FILE_MAX_SIZE) return 0;
    in.seekg(0, std::ios::beg);
    out.resize((size_t)size);
    if (size && !in.read(out.data(), size)) {
        out.clear();
        return 0;
    }
    return 1;
}
