#include "Form/HelpFiles.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

QString HelpFolder() {
    return QDir(QCoreApplication::applicationDirPath()).filePath("help");
}

bool OpenHelpPage(const QString& page) {
    const QString path = QDir(HelpFolder()).filePath(page);
    if (!QFileInfo::exists(path))
        return false;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}
