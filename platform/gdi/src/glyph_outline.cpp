/*
 * Turns one character of a LOGFONT into outline contours or into the pixel height of its ink. A
 * query asks fontconfig for a font file, opens it with a FreeType library and face created for
 * that call, sizes the face from the LOGFONT, loads the glyph and passes its slot to a callback,
 * after which face and library are released. The callback must therefore copy what it wants to
 * keep. The CDC overloads take the LOGFONT of the current font and forward to the LOGFONT ones.
 * Nothing is cached here, so a repeated query repeats the match and the load.
 */
#include "glyph_outline.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <strings.h>

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H

namespace {

// Encodes the face name as UTF-8 for fontconfig. The loop stops at the first zero or after
// LF_FACESIZE characters, so an unterminated name stays inside the array. For example 0xE9 takes
// the two-byte branch and gives C3 A9.
std::string FaceNameUtf8(const LOGFONT& lf)
{
    std::string s;
    for (int i = 0; i < LF_FACESIZE && lf.lfFaceName[i]; ++i) {
        const unsigned c = (unsigned)lf.lfFaceName[i];
        if (c < 0x80) {
            s += (char)c;
        } else if (c < 0x800) {
            s += (char)(0xC0 | (c >> 6));
            s += (char)(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            s += (char)(0xE0 | (c >> 12));
            s += (char)(0x80 | ((c >> 6) & 0x3F));
            s += (char)(0x80 | (c & 0x3F));
        } else {
            s += (char)(0xF0 | (c >> 18));
            s += (char)(0x80 | ((c >> 12) & 0x3F));
            s += (char)(0x80 | ((c >> 6) & 0x3F));
            s += (char)(0x80 | (c & 0x3F));
        }
    }
    return s;
}

// The font file fontconfig chooses for the LOGFONT; fallback is set when none of the chosen
// face's family names is the one asked for.
bool MatchFace(const LOGFONT& lf, std::string& file, int& index, int& fallback)
{
    if (!FcInit()) return false;
    const std::string family = FaceNameUtf8(lf);
    FcPattern* pat = FcPatternCreate();
    if (!pat) return false;
    if (!family.empty()) FcPatternAddString(pat, FC_FAMILY, (const FcChar8*)family.c_str());
    // A weight of 0 states no preference and is matched as regular, 400; FcWeightFromOpenType then
    // maps it to fontconfig's own scale.
    const int weight = lf.lfWeight > 0 ? (int)lf.lfWeight : 400;
    FcPatternAddInteger(pat, FC_WEIGHT, FcWeightFromOpenType(weight));
    FcPatternAddInteger(pat, FC_SLANT, lf.lfItalic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pat, FC_SCALABLE, FcTrue);
    // Both substitutions have to run before FcFontMatch, which expects a pattern already completed
    // by the configuration and the defaults.
    FcConfigSubstitute(nullptr, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pat, &result);
    FcPatternDestroy(pat);
    if (!match) return false;
    FcChar8* path = nullptr;
    bool ok = FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch && path;
    if (ok) {
        // path points into match, so it is copied before match is destroyed below.
        file = (const char*)path;
        index = 0;
        FcPatternGetInteger(match, FC_INDEX, 0, &index);
        // Assumed a fallback until a name matches. The loop reads the whole list because a font
        // can carry several family names, and the comparison ignores case.
        fallback = 1;
        FcChar8* name = nullptr;
        for (int k = 0; FcPatternGetString(match, FC_FAMILY, k, &name) == FcResultMatch; ++k)
            if (name && strcasecmp((const char*)name, family.c_str()) == 0) fallback = 0;
    }
    FcPatternDestroy(match);
    return ok;
}

// The em size in pixels (logical units of a text-mode DC) and the x scale the LOGFONT asks for.
void GdiSize(FT_Face face, const LOGFONT& lf, double& em, double& sx)
{
    const TT_OS2* os2 = (const TT_OS2*)FT_Get_Sfnt_Table(face, FT_SFNT_OS2);
    const double units = face->units_per_EM > 0 ? face->units_per_EM : 1000.0;
    // A negative height is the em size itself. A positive one is the cell height, so it is scaled
    // by units / cell: height 20 with 2048 units and a cell of 1854 + 434 = 2288 gives an em of
    // about 17.9.
    if (lf.lfHeight < 0) {
        em = -(double)lf.lfHeight;
    } else if (lf.lfHeight > 0) {
        double cell = os2 ? (double)os2->usWinAscent + os2->usWinDescent : 0.0;
        // FreeType's descender is normally negative, so the subtraction adds the two extents.
        if (cell <= 0.0) cell = (double)face->ascender - face->descender;
        em = cell > 0.0 ? lf.lfHeight * units / cell : (double)lf.lfHeight;
    } else {
        em = 12.0;  // the size a font of height 0 gets, as the stock fonts
    }
    // The scale is the requested average width over the natural one at this em. With xAvgCharWidth
    // 1000, 2000 units and em 20 the natural width is 10, so lfWidth 5 gives 0.5. Width 0 or a
    // missing OS/2 table keeps 1.
    sx = 1.0;
    if (lf.lfWidth != 0 && os2 && os2->xAvgCharWidth > 0)
        sx = std::fabs((double)lf.lfWidth) / (os2->xAvgCharWidth * em / units);
}

// Point kinds used in GLYPH_POINT: 0 on the curve, 6 a quadratic control, 3 a cubic control.
BYTE KindOf(char tag)
{
    switch (FT_CURVE_TAG(tag)) {
    case FT_CURVE_TAG_ON: return 0;
    case FT_CURVE_TAG_CONIC: return 6;
    default: return 3;
    }
}

// The contours from the outline's own points and tags, so that the points a quadratic spline
// implies between two controls stay implied.
void WalkOutline(const FT_Outline& outline, GLYPH_OUTLINE& out)
{
    int first = 0;
    for (int c = 0; c < outline.n_contours; ++c) {
        // contours[c] is the index of the contour's last point, and the next contour begins right
        // after it. An end index that runs backwards or past the points stops the walk and keeps
        // the contours already written.
        const int last = outline.contours[c];
        if (last < first || last >= outline.n_points) break;
        const int n = last - first + 1;
        auto point = [&](int i) {
            const FT_Vector& v = outline.points[first + i];
            // FreeType coordinates are 26.6 fixed point, so 96 becomes 1.5 pixels.
            return GLYPH_POINT{v.x / 64.0, v.y / 64.0, KindOf(outline.tags[first + i])};
        };
        std::vector<GLYPH_POINT> contour;
        int start = -1;
        for (int i = 0; i < n && start < 0; ++i)
            if (point(i).nKind == 0) start = i;
        if (start >= 0) {
            // Rotates the closed contour so that it begins on the curve: with four points and the
            // first on-curve one at index 2, the order is 2, 3, 0, 1.
            for (int k = 0; k < n; ++k) contour.push_back(point((start + k) % n));
        } else {
            // Only controls: the contour starts at the point implied between the last and the first.
            const GLYPH_POINT a = point(n - 1), b = point(0);
            contour.push_back(GLYPH_POINT{(a.x + b.x) / 2.0, (a.y + b.y) / 2.0, 0});
            for (int k = 0; k < n; ++k) contour.push_back(point(k));
        }
        out.contours.push_back(std::move(contour));
        first = last + 1;
    }
}

}  // namespace

namespace {

// Loads the glyph of ch in the LOGFONT's face at the LOGFONT's size and hands it to use.
template <class F>
BOOL WithGlyph(const LOGFONT& font, UINT ch, int& fallback, F use)
{
    std::string file;
    int index = 0;
    if (!MatchFace(font, file, index, fallback)) return FALSE;
    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib) != 0) return FALSE;
    BOOL ok = FALSE;
    FT_Face face = nullptr;
    if (FT_New_Face(lib, file.c_str(), index, &face) == 0) {
        double em = 0.0, sx = 1.0;
        GdiSize(face, font, em, sx);
        // At 72 dpi a point equals a pixel, so the size is simply pixels times 64. The minimum of
        // 1 matters because FreeType reads a zero width or height as equal to the other one.
        const FT_F26Dot6 h = std::max<FT_F26Dot6>(1, std::lround(em * 64.0));
        const FT_F26Dot6 w = std::max<FT_F26Dot6>(1, std::lround(em * sx * 64.0));
        if (FT_Set_Char_Size(face, w, h, 72, 72) == 0) {
            // A character the face lacks gives glyph 0, the face's missing-glyph shape, and the
            // call still succeeds.
            const FT_UInt glyph = FT_Get_Char_Index(face, ch);
            if (FT_Load_Glyph(face, glyph, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) == 0) {
                use(face->glyph);
                ok = TRUE;
            }
        }
        FT_Done_Face(face);
    }
    FT_Done_FreeType(lib);
    return ok;
}

}  // namespace

BOOL GetGlyphOutlineContours(const LOGFONT& font, UINT ch, GLYPH_OUTLINE& out)
{
    out.contours.clear();
    out.bFallback = 0;
    int fallback = 0;
    // MatchFace sets fallback before the callback runs, and the capture by reference lets the
    // callback see that value. If the glyph fails to load, out stays empty with bFallback 0.
    return WithGlyph(font, ch, fallback, [&](FT_GlyphSlot slot) {
        if (slot->format == FT_GLYPH_FORMAT_OUTLINE) WalkOutline(slot->outline, out);
        out.bFallback = fallback;
    });
}

BOOL GetGlyphBlackBoxHeight(const LOGFONT& font, UINT ch, int& height)
{
    height = 0;
    int fallback = 0;
    return WithGlyph(font, ch, fallback, [&](FT_GlyphSlot slot) {
        // A glyph without points, such as a space, succeeds with height 0.
        if (slot->format != FT_GLYPH_FORMAT_OUTLINE || slot->outline.n_points == 0) return;
        FT_BBox box;
        // The control box also encloses off-curve controls. With yMax 650 and yMin -70 the edges
        // round outwards to 11 and -2, giving height 13.
        FT_Outline_Get_CBox(&slot->outline, &box);
        // The box of whole pixels that covers the ink.
        const double top = std::ceil(box.yMax / 64.0), bottom = std::floor(box.yMin / 64.0);
        height = (int)std::max(0.0, top - bottom);
    });
}

BOOL GetGlyphBlackBoxHeight(CDC* dc, UINT ch, int& height)
{
    height = 0;
    const CFont* font = dc ? dc->GetCurrentFont() : nullptr;
    if (!font) return FALSE;
    return GetGlyphBlackBoxHeight(font->m_logFont, ch, height);
}

BOOL GetGlyphOutlineContours(CDC* dc, UINT ch, GLYPH_OUTLINE& out)
{
    // Cleared here as well, so that a missing DC or font does not leave contours from an earlier
    // call.
    out.contours.clear();
    out.bFallback = 0;
    const CFont* font = dc ? dc->GetCurrentFont() : nullptr;
    if (!font) return FALSE;
    return GetGlyphOutlineContours(font->m_logFont, ch, out);
}
