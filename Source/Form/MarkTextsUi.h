#pragma once

#include <QCoreApplication>
#include <QString>

#include "Engine/Mark/MarkTexts.h"

// A text of the mark commands and dialogs in the user's language.
inline QString MarkText(const char* text) {
    return QCoreApplication::translate("MarkTexts", text);
}
