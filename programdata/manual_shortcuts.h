// The manual's table of the default shortcut keys, made from the editor's default shortcut table
// when the manual is built, so that the manual names the keys the editor starts with.
#pragma once

#include <QString>

// A Markdown table, one row per default record that has a key and runs its command with it (a key
// that two records hold is listed under the one the design window runs): menu, command, keys.
// The texts are the English catalogue's, as the English menu bar shows them.
QString g_DefaultShortcutTableMarkdown();

// The line of the manual's source that the table replaces.
inline constexpr const char* kShortcutTableMarker = "<!-- default shortcut table -->";
