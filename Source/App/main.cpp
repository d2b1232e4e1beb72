// The desktop program: one instance per user. A later start hands its file
// names to the running instance and ends.

#include <cstdio>
#include <string_view>

#include <QCommandLineParser>
#include <QFileInfo>

#include "App/TApplication.h"
#include "Engine/File/SndFileType.h"
#include "Form/AppIcons.h"
#include "Form/AudioServices.h"
#include "Form/HelpFiles.h"
#include "Form/PagePrint.h"
#include "Form/UiLanguage.h"
#include "Form/WndMain.h"
#include "Platform/Desktop/MessageService.h"
#include "Platform/Desktop/RegistryStore.h"
#include "Platform/Desktop/SingleInstance.h"

#ifndef TESSIVOX_VERSION_TEXT
#define TESSIVOX_VERSION_TEXT "8.0"
#endif

namespace {

constexpr const char* kInstanceName = "tessivox-8";

void SetApplicationNames() {
    QCoreApplication::setApplicationName("tessivox");
    QCoreApplication::setApplicationVersion(TESSIVOX_VERSION_TEXT);
    QCoreApplication::setOrganizationName("Norvale");
}

// The program's switches.
struct Switches {
    QCommandLineParser parser;
    const QCommandLineOption noPlugins{"no-plugins", "Do not load the plugins beside the program."};
    const QCommandLineOption noDeviceCheck{
        "no-device-check",
        "Do not check at start-up that the sound devices take the common formats."};

    Switches() {
        parser.setApplicationDescription(
            "Tessivox: a workbench for speech and acoustic research.\n"
            "Opens the sound files named; when Tessivox already runs, it opens them there.");
        parser.addHelpOption();
        parser.addVersionOption();
        parser.addOption(noPlugins);
        parser.addOption(noDeviceCheck);
        parser.addPositionalArgument("files", "Sound files to open.", "[FILE...]");
    }
};

// --help and --version only print, so they work without a display, as in
// any command-line program.
bool AsksOnlyForText(int argc, char* argv[]) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--")
            return false;
        if (argument == "-h" || argument == "--help" || argument == "--help-all" ||
            argument == "-v" || argument == "--version")
            return true;
    }
    return false;
}

}  // namespace

int main(int argc, char* argv[]) {
    if (AsksOnlyForText(argc, argv)) {
        QCoreApplication text(argc, argv);
        SetApplicationNames();
        Switches switches;
        switches.parser.process(text);  // prints and ends the program
        return 0;
    }
    TApplication app(argc, argv);
    SetApplicationNames();
    QGuiApplication::setDesktopFileName("tessivox");
    QApplication::setWindowIcon(AppIcons::Get(AppIcons::Id::Application));

    Switches switches;
    QCommandLineParser& parser = switches.parser;
    const QCommandLineOption& noPlugins = switches.noPlugins;
    const QCommandLineOption& noDeviceCheck = switches.noDeviceCheck;
    parser.process(app);

    // Names are made absolute here: the running instance has another
    // working folder.
    QStringList files;
    for (const QString& argument : parser.positionalArguments())
        files.append(QFileInfo(argument).absoluteFilePath());

    SingleInstance instance(SingleInstance::RuntimeFolder(), kInstanceName);
    switch (instance.Start(files)) {
        case SingleInstance::Role::HandedOver:
            return 0;
        case SingleInstance::Role::Failed:
            if (!instance.GetErrorText().contains("runtime folder")) {
                std::fprintf(stderr, "tessivox: %s\n", qPrintable(instance.GetErrorText()));
                return 1;
            }
            // Without a private runtime folder the program still runs, as
            // an instance of its own.
            std::fprintf(stderr, "tessivox: %s; running without the single-instance rule\n",
                         qPrintable(instance.GetErrorText()));
            break;
        case SingleInstance::Role::Primary:
            break;
    }

    UiLanguage::Install(app);
    GetSupportFormats();
    // Plots are wider than high: the shared printer starts in landscape.
    SetUpAppPrinterAtStartup();

    QtMessageService messages;
    MainWindowOptions options;
    options.settingsPath = RegistryStore::DefaultFilePath();
    if (!parser.isSet(noPlugins))
        options.pluginFolder = PluginFolder();
    options.commandLineFiles = files;
    options.openLogPath = qEnvironmentVariable("TESSIVOX_OPEN_LOG");

    // The audio services of the windows: the start-up device check, the
    // device names of the about box and the open dialog's preview.
    SystemDeviceCheck deviceCheck;
    SystemDeviceNames deviceNames;
    FilePreview preview;
    AudioServices audio;
    audio.deviceCheck = parser.isSet(noDeviceCheck) ? nullptr : &deviceCheck;
    audio.deviceNames = &deviceNames;
    audio.preview = &preview;
    SetAudioServices(audio);

    int status = 0;
    {
        TfrmMain window(messages, options);
        messages.SetParent(&window);
        app.SetMessageService(&messages);
        QObject::connect(&instance, &SingleInstance::FilesReceived, &window,
                         &TfrmMain::OpenHandedOver);
        QObject::connect(&window, &TfrmMain::Ready, &instance, &SingleInstance::SetReady);
        window.ApplyPlacement();
        window.show();
        status = app.exec();
        app.SetMessageService(nullptr);
        messages.SetParent(nullptr);
    }
    return status;
}
