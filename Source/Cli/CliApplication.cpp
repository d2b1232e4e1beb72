#include "Cli/CliApplication.h"

#include <QApplication>
#include <QString>

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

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

// A private, empty runtime folder for the start of the GUI layer, removed
// right after, when the session has none: the GUI layer then finds what it
// looks for absent without complaining, and creates no fallback folder of
// its own in the temporary folder.
class StartUpRuntimeFolder {
public:
    StartUpRuntimeFolder() {
        if (std::getenv("XDG_RUNTIME_DIR") != nullptr) {
            return;
        }
        const char* temp = std::getenv("TMPDIR");
        std::string pattern = std::string(temp != nullptr && *temp != '\0' ? temp : "/tmp") +
                              "/tessivox-runtime-XXXXXX";
        if (::mkdtemp(pattern.data()) != nullptr) {
            folder = pattern;
            ::setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
        }
    }
    ~StartUpRuntimeFolder() {
        if (!folder.empty()) {
            ::unsetenv("XDG_RUNTIME_DIR");
            ::rmdir(folder.c_str());
        }
    }
    StartUpRuntimeFolder(const StartUpRuntimeFolder&) = delete;
    StartUpRuntimeFolder& operator=(const StartUpRuntimeFolder&) = delete;

private:
    std::string folder;
};

}  // namespace

std::unique_ptr<QApplication> OffscreenApplication() {
    if (QCoreApplication::instance() != nullptr) {
        return nullptr;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int qtArgc = 1;
    static char name[] = "tessivox-cli";
    static char* qtArgv[] = {name, nullptr};
    // Should anything later still look for the runtime folder, its
    // complaint is not shown either.
    if (std::getenv("XDG_RUNTIME_DIR") == nullptr) {
        previousHandler = qInstallMessageHandler(QuietAboutRuntimeFolder);
    }
    const StartUpRuntimeFolder runtime;
    return std::make_unique<QApplication>(qtArgc, qtArgv);
}
