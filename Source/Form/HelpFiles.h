#pragma once

#include <QString>
#include <QUrl>

// The folders shipped with the program. In the build folder they lie beside
// the program ("help", "plugin"); an installed program finds them at their
// places under its prefix (share/tessivox/help, lib/tessivox/plugin).

// The folder of the user guide.
QString HelpFolder();
// The folder of the plugins.
QString PluginFolder();
// The address of a page of the guide in `folder`, "index.html#maker" with
// its fragment; invalid when the page's file is not there.
QUrl HelpPageUrl(const QString& folder, const QString& page);
// Opens a page of the guide in the desktop's browser; false when the
// guide is missing or nothing could show it.
bool OpenHelpPage(const QString& page);
