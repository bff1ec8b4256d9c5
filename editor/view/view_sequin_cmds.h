// Where the view finds the toolbar's sequin style box.
#pragma once

#include <functional>

class QComboBox;

// The application installs the lookup of its main frame's box; none means there is no box.
void g_SetSequinComboSource(std::function<QComboBox*()> source);
