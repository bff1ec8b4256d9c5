#include "manual_shortcuts.h"

#include "dialogs/options/shortcut_page.h"
#include "globals/resources.h"
#include "records/hotkeys.h"

namespace {

QString Q(const CString& s) { return QString::fromStdString(s.ToUtf8()); }

// A menu's name as the menu bar shows it: without the mnemonic mark.
QString Plain(QString text)
{
    text.remove(QLatin1Char('&'));
    return text.trimmed();
}

// A table cell holds no bar of its own.
QString Cell(QString text) { return text.replace(QLatin1Char('|'), QStringLiteral("\\|")); }

}  // namespace

QString g_DefaultShortcutTableMarkdown()
{
    const int language = g_GetStringTableLanguage();
    g_SelectStringTable(NRV_LANG_ENGLISH);
    QString table = QStringLiteral("| Menu | Command | Keys |\n|---|---|---|\n");
    for (int sort = 0; sort < HOTKEY_SORT_COUNT; ++sort) {
        const CHotKeySort group(sort);
        const QString menu = Plain(Q(group.GetSortName()));
        for (POSITION p = group.m_listItems.GetHeadPosition(); p;) {
            const HOTKEYITEM& item = group.m_listItems.GetNext(p);
            if (item.uVirtKey == 0) continue;
            const QString keys = CConfigShortCutDlg::KeyText(item.fuModifiers, item.uVirtKey);
            if (keys.isEmpty()) continue;
            table += QStringLiteral("| %1 | **%2** | %3 |\n")
                         .arg(Cell(menu), Cell(CConfigShortCutDlg::CommandText(item.nCmdID)), Cell(keys));
        }
    }
    g_SelectStringTable(language);
    return table;
}
