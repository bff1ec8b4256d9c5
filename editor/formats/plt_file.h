// Plotter files: HP-GL instructions ("PU", "PD", "PA", "PR" ...) or the dialect of files that begin
// with ";:" (one-letter pen commands). Every pen-down run becomes a CPolyLine in plotter units
// with y turned downward.
#pragma once

#include <string>
#include <vector>

#include "afx.h"
#include "afxgdi.h"
#include "common/records.h"

class CReadPlt {
public:
    CReadPlt() = default;
    ~CReadPlt();
    CReadPlt(const CReadPlt&) = delete;
    CReadPlt& operator=(const CReadPlt&) = delete;

    // 1 when the text was parsed; 0 when the file cannot be read, is empty, or draws beyond the
    // design's range.
    int LoadFile(const CString& path);
    // The file's bytes as ASCII text; CR and CR LF count as line feeds.
    int LoadBytes(const char* data, size_t size);
    int ParseHpgl(const std::string& text);
    int ParseDmpl(const std::string& text);
    static int SplitHpglInstruction(const std::string& instruction, std::vector<std::string>& parts);
    static int SplitDmplToken(const std::string& token, std::vector<std::string>& parts);
    // Red polylines on grey fitted into the rectangle; null without anything to draw.
    CBitmap* CreatePreviewBitmap(CDC* dc, CRect rect);

    CObList m_listPolyline;  // CPolyLine*, owned

private:
    struct STATE {
        long long x = 0, y = 0;
        bool penDown = false;
        bool absolute = true;
        long long xOffset = 0;
        char lastPen = 0;
        CPolyLine* building = nullptr;
    };
    void FlushPolyline(STATE& s);
    void AppendPosition(STATE& s);
    void Reset();

    // Set when a drawn point lies beyond the design's range.
    int m_bBad = 0;
};

// A plotter number: optional sign and digits, stopping at any other character, saturated to 32 bits.
long long g_PlotterNumber(const std::string& part);
// A plotter unit is 25 design units, in steps of 100 per 4 units.
inline int g_PlotterToDesign(int v) { return v / 4 * 100; }
