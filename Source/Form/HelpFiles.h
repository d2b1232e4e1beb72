#pragma once

#include <QString>

// The folder of the user guide shipped beside the program ("help").
QString HelpFolder();
// Opens a page of the guide in the desktop's browser; false when the
// guide is missing or nothing could show it.
bool OpenHelpPage(const QString& page);
