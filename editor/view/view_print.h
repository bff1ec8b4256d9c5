// Printing a design: the page plan (design tiles, the production sheet, extra colour-list pages,
// colour block pages), the painting of each page in tenths of a millimetre, and the print, preview,
// page setup and print option commands.
#pragma once

#include <functional>

#include "afx.h"
#include "afxgdi.h"

class CNrvEmbView;
class QDialog;
class QPrinter;

void g_RegisterViewPrintCommands(CNrvEmbView* view);

struct NRV_PRINT_PLAN {
    int nWidth = 0;    // page size in whole millimetres
    int nHeight = 0;
    int bLandscape = 0;
    int nZoomType = 1;
    double dMagnify = 1.0;
    double dZoom = 100.0;  // design units per 0.1 mm
    int nAcross = 1;
    int nDown = 1;
    int nDesignPages = 1;  // for the tiled types the last of them is the sheet page
    int nExtraPages = 0;
    int nBlockPages = 0;
    int nTotal = 1;
    int nOffsetX = 0;      // the design's print offset, design units
    int nOffsetY = 0;
    CRect rcArea;
    int nColumn = 80;      // right column, millimetres
    int nSheetRows = 35;
    int nBlockColumns = 0;
    int nBlockRows = 0;
};

// The plan for a page of W x H mm. colourEntries: the colour blocks of the list; colours: the
// statistics' colour count. A magnification not above 0 prints as 1.
void g_PlanPrintJob(int width, int height, int landscape, const RECT& area, int colourEntries, int colours,
                    int zoomType, double magnify, int colourBlocks, NRV_PRINT_PLAN& plan);

// Prints the view's design on the printer, one page image at 254 dpi per page.
void g_PrintView(CNrvEmbView* view, QPrinter* printer);
// Draws page (from 1) of a plan made by g_BeginPrintJob into a DC in the metric mapping.
int g_BeginPrintJob(CNrvEmbView* view, int widthMm, int heightMm, int landscape, NRV_PRINT_PLAN& plan);
void g_PrintPage(CNrvEmbView* view, const NRV_PRINT_PLAN& plan, CDC* dc, int page);
void g_EndPrintJob(CNrvEmbView* view);

// The printer the print, preview and page setup commands share.
QPrinter* g_GetViewPrinter();
// Called with each print dialog before it is shown (tests act as the user there).
void g_SetPrintDialogObserver(std::function<void(QDialog*)> observer);
