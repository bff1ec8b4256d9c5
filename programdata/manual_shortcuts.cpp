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
    // The table as the editor starts with it: the configurable single keys marked as loading
    // marks them, so that each key is listed once, under the command it runs.
    CSysHotKey table;
    table.MarkSingleKeys();
    QString markdown = QStringLiteral("| Menu | Command | Keys |\n|---|---|---|\n");
    for (POSITION p = table.m_listSorts.GetHeadPosition(); p;) {
        const CHotKeySort* group = table.m_listSorts.GetNext(p);
        const QString menu = Plain(Q(group->GetSortName()));
        for (POSITION q = group->m_listItems.GetHeadPosition(); q;) {
            const HOTKEYITEM& item = group->m_listItems.GetNext(q);
            if (item.uVirtKey == 0 || table.FindActingItem(item.fuModifiers, item.uVirtKey) != &item) continue;
            const QString keys = CConfigShortCutDlg::KeyText(item.fuModifiers, item.uVirtKey);
            if (keys.isEmpty()) continue;
            markdown += QStringLiteral("| %1 | **%2** | %3 |\n")
                            .arg(Cell(menu), Cell(CConfigShortCutDlg::CommandText(item.nCmdID)), Cell(keys));
        }
    }
    g_SelectStringTable(language);
    return markdown;
}
