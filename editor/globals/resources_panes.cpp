#include "globals/resources.h"

// The texts of the panes, the popup menus and the status bar: the built-in (Simplified Chinese) line and the English line of each
// id. Keep the two tables to the same ids.

namespace {

const NRV_STRING_ENTRY kBuiltin[] = {
    {0, nullptr},
    // The complex fill tool's prompts, one for each step of its input.
    {52500, "复合填充：单击输入轮廓的点，回车闭合轮廓"},
    {52501, "复合填充：单击输入洞的点，或回车结束轮廓输入"},
    {52502, "复合填充：单击方向线的两端，或回车使用默认方向"},
    // The open dialog's first filter.
    {52503, "所有支持的设计"},
};

const NRV_STRING_ENTRY kEnglish[] = {
    {0, nullptr},
    {52500, "Complex fill: click the outline's points; Enter closes the outline"},
    {52501, "Complex fill: click the points of a hole, or press Enter to end the outlines"},
    {52502, "Complex fill: click both ends of the direction line, or press Enter for the default direction"},
    {52503, "All supported designs"},
};

}  // namespace

extern const NRV_STRING_AREA g_kPaneTexts;
const NRV_STRING_AREA g_kPaneTexts = {kBuiltin, sizeof(kBuiltin) / sizeof(kBuiltin[0]), kEnglish,
                                 sizeof(kEnglish) / sizeof(kEnglish[0])};
