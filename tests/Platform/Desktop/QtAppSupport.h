#pragma once

#include <QApplication>

namespace testsupport {

// The one application object of a test program, made on first use (the
// tests run with QT_QPA_PLATFORM=offscreen).
inline QApplication& App() {
    static int argc = 1;
    static char name[] = "tessivox-tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

}  // namespace testsupport
