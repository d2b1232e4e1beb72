#include "App/TApplication.h"

#include <cerrno>
#include <cstdio>
#include <exception>

#include "Platform/Desktop/MessageService.h"

bool TApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        Report(error.what());
    } catch (...) {
        Report(tr("予期しないエラーが発生しました。").toUtf8().constData());
    }
    return false;
}

void TApplication::Report(const char* text) {
    const int code = errno;
    std::fprintf(stderr, "tessivox: %s\n", text);
    if (messages != nullptr)
        messages->ShowError(text, code);
}
