#include "Cli/CliApplication.h"

#include <QApplication>
#include <QString>

#include <cstdio>
#include <cstdlib>

namespace {

QtMessageHandler previousHandler = nullptr;

// Passes every message on except the GUI layer's complaints about the
// missing runtime folder, which it only looks into for a sandbox marker.
void QuietAboutRuntimeFolder(QtMsgType type, const QMessageLogContext& context,
                             const QString& message) {
    if (message.startsWith(QLatin1String("QStandardPaths:")) &&
        (message.contains(QLatin1String("XDG_RUNTIME_DIR")) ||
         message.contains(QLatin1String("runtime directory")))) {
        return;
    }
    if (previousHandler != nullptr) {
        previousHandler(type, context, message);
    } else {
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
    }
}

}  // namespace

std::unique_ptr<QApplication> OffscreenApplication() {
    if (QCoreApplication::instance() != nullptr) {
        return nullptr;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int qtArgc = 1;
    static char name[] = "tessivox-cli";
    static char* qtArgv[] = {name, nullptr};
    const bool noRuntimeFolder = std::getenv("XDG_RUNTIME_DIR") == nullptr;
    if (noRuntimeFolder) {
        previousHandler = qInstallMessageHandler(QuietAboutRuntimeFolder);
    }
    auto application = std::make_unique<QApplication>(qtArgc, qtArgv);
    if (noRuntimeFolder) {
        qInstallMessageHandler(previousHandler);
    }
    return application;
}
