#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class QMenu;

// One recent file: its full path and the format text kept with it.
struct RecentFile {
    QString path;
    QString formatText;
    bool operator==(const RecentFile&) const = default;
};

// A most-recent-first list of files, shown in any number of menus that are
// refilled whenever it changes. Choosing an entry in one of them reports it.
class TRecentFileList : public QObject {
    Q_OBJECT
public:
    static constexpr int kMaxEntries = 9;

    explicit TRecentFileList(QObject* parent = nullptr) : QObject(parent) {}

    // Keeps the first kMaxEntries, dropping repeated paths.
    void SetEntries(const QList<RecentFile>& entries);
    const QList<RecentFile>& Entries() const { return entries; }
    // Puts the path first with this format text; an entry of the same path
    // moves up, and the oldest beyond kMaxEntries is dropped.
    void Add(const QString& path, const QString& formatText);

    // The menu shows the entries from now on, numbered "&1 path" ... and is
    // disabled while the list is empty.
    void AttachMenu(QMenu* menu);

signals:
    void Chosen(const QString& path, const QString& formatText);
    void Changed();

private:
    void Refill();

    QList<RecentFile> entries;
    QList<QPointer<QMenu>> menus;
};
