// What the user is doing, as the design model's queries test it: 100 select, 101 reshape,
// 102 stitch edit, 103 shape drawing, 104 stitch input, -1 any other tool.
#pragma once

extern int g_nWorkMode;
