#include "Component/RecentFileList.h"

#include <QDir>
#include <QMenu>

void TRecentFileList::SetEntries(const QList<RecentFile>& list) {
    entries.clear();
    for (const RecentFile& entry : list) {
        if (entries.size() >= kMaxEntries)
            break;
        bool listed = false;
        for (const RecentFile& kept : entries)
            listed = listed || kept.path == entry.path;
        if (!entry.path.isEmpty() && !listed)
            entries.append(entry);
    }
    Refill();
}

void TRecentFileList::Add(const QString& path, const QString& formatText) {
    for (qsizetype i = 0; i < entries.size(); ++i) {
        if (entries[i].path == path) {
            entries.removeAt(i);
            break;
        }
    }
    entries.prepend({path, formatText});
    while (entries.size() > kMaxEntries)
        entries.removeLast();
    Refill();
}

void TRecentFileList::AttachMenu(QMenu* menu) {
    menus.append(menu);
    Refill();
}

void TRecentFileList::Refill() {
    for (const QPointer<QMenu>& menu : menus) {
        if (menu.isNull())
            continue;
        menu->clear();
        for (qsizetype i = 0; i < entries.size(); ++i) {
            const RecentFile entry = entries[i];
            // An ampersand in a path would otherwise underline the next letter.
            QString shown = QDir::toNativeSeparators(entry.path);
            shown.replace('&', "&&");
            QAction* action = menu->addAction(QString("&%1 %2").arg(i + 1).arg(shown));
            connect(action, &QAction::triggered, this,
                    [this, entry] { emit Chosen(entry.path, entry.formatText); });
        }
        menu->setEnabled(!entries.isEmpty());
    }
    emit Changed();
}
