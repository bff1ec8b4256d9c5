#include "app/work_mode.h"

// The editor starts with the select tool.
int g_nWorkMode = 100;
