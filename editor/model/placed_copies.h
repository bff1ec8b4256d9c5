// One placement of the copy tools (array, wreath and linear copies): where a copy of the selection
// goes and how it is turned. Never stored in a file.
#pragma once

struct CWreath {
    int dx = 0;  // offset, design units
    int dy = 0;
    int mirror = 0;  // 0 none, 1 first axis, 2 second axis, 3 first then second, 4 about the line
    int angle = 0;   // whole degrees
    int x1 = 0;      // the mirror line of mirror 4
    int y1 = 0;
    int x2 = 0;
    int y2 = 0;
};
