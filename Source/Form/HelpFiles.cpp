#include "Form/HelpFiles.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

// Paths from the installed program's folder (bin) to its shipped folders.
#ifndef TESSIVOX_INSTALLED_HELP_DIR
#define TESSIVOX_INSTALLED_HELP_DIR "../share/tessivox/help"
#endif
#ifndef TESSIVOX_INSTALLED_PLUGIN_DIR
#define TESSIVOX_INSTALLED_PLUGIN_DIR "../lib/tessivox/plugin"
#endif

namespace {

// The folder beside the program when it is there, else the installed one.
QString ShippedFolder(const char* besideName, const char* installedPath) {
    const QDir programFolder(QCoreApplication::applicationDirPath());
    const QString beside = programFolder.filePath(QString::fromLatin1(besideName));
    if (QFileInfo(beside).isDir())
        return beside;
    return QDir::cleanPath(programFolder.filePath(QString::fromLatin1(installedPath)));
}

}  // namespace

QString HelpFolder() {
    return ShippedFolder("help", TESSIVOX_INSTALLED_HELP_DIR);
}

QString PluginFolder() {
    return ShippedFolder("plugin", TESSIVOX_INSTALLED_PLUGIN_DIR);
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
