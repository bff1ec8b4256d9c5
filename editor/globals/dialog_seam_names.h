// The class names registered in the dialog seam, sorted: for checks that open every dialog.
#pragma once

#include <string>
#include <vector>

std::vector<std::string> g_RegisteredDialogNames();
