#pragma once

#include <QCoreApplication>
#include <QString>

#include "Engine/Mark/MarkTexts.h"

// A text of the mark commands and dialogs in the user's language.
inline QString MarkText(const char* text) {
    return QCoreApplication::translate("MarkTexts", text);
}

// A caption of a menu or a field as a window title or in a sentence: without
// its access key ("(&E)" or the "&" before a letter) and the dots that say
// a dialog follows. "&&" stands for "&" itself.
inline QString PlainCaption(const QString& caption) {
    QString plain;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        const bool key = caption[i] == '&';
        if (key && i + 1 < caption.size() && caption[i + 1] == '&') {
            plain += '&';
            ++i;
        } else if (key && i > 0 && caption[i - 1] == '(' && i + 2 < caption.size() &&
                   caption[i + 2] == ')') {
            plain.chop(1);  // the "(" of "(&E)"
            i += 2;
        } else if (!key) {
            plain += caption[i];
        }
    }
    if (plain.endsWith("..."))
        while (plain.endsWith('.'))
            plain.chop(1);
    return plain;
}
