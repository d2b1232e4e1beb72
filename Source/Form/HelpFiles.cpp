#include "Form/HelpFiles.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

QString HelpFolder() {
    return QDir(QCoreApplication::applicationDirPath()).filePath("help");
}

QUrl HelpPageUrl(const QString& folder, const QString& page) {
    // Only the part before "#" names a file.
    const QString path = QDir(folder).filePath(page.section('#', 0, 0));
    if (!QFileInfo::exists(path))
        return {};
    QUrl url = QUrl::fromLocalFile(path);
    const QString fragment = page.section('#', 1);
    if (!fragment.isEmpty())
        url.setFragment(fragment);
    return url;
}

bool OpenHelpPage(const QString& page) {
    const QUrl url = HelpPageUrl(HelpFolder(), page);
    return url.isValid() && QDesktopServices::openUrl(url);
}
