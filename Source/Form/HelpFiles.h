#pragma once

#include <QString>
#include <QUrl>

// The folder of the user guide shipped beside the program ("help").
QString HelpFolder();
// The address of a page of the guide in `folder`, "index.html#maker" with
// its fragment; invalid when the page's file is not there.
QUrl HelpPageUrl(const QString& folder, const QString& page);
// Opens a page of the guide in the desktop's browser; false when the
// guide is missing or nothing could show it.
bool OpenHelpPage(const QString& page);
