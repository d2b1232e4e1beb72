#include "Form/UiLanguage.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include "Engine/UiText.h"

namespace UiLanguage {

namespace {

// Where the build embeds the compiled translations.
constexpr const char* kResourceFolder = ":/i18n";

bool Load(QCoreApplication& app, const QString& name, const QString& folder) {
    auto* translator = new QTranslator(&app);
    if (!translator->load(name, folder)) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

std::string TranslateEngineText(const char* context, const char* text) {
    return QCoreApplication::translate(context, text).toStdString();
}

}  // namespace

Language ForLocale(const QLocale& locale) {
    return locale.language() == QLocale::English ? Language::English : Language::Japanese;
}

Language Install(QCoreApplication& app) {
    // The messages' locale (LC_MESSAGES, or LC_ALL or LANG above it) chooses
    // the language, as for any other program.
    const QStringList languages = QLocale::system().uiLanguages();
    const Language language =
        languages.isEmpty() ? Language::Japanese : ForLocale(QLocale(languages.front()));
    Install(app, language);
    return language;
}

bool Install(QCoreApplication& app, Language language) {
    UiText::SetTranslator(TranslateEngineText);
    const QString qtFolder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (language == Language::Japanese) {
        // The toolkit's standard buttons in Japanese; the program's own
        // texts are Japanese already.
        Load(app, "qtbase_ja", qtFolder);
        return true;
    }
    Load(app, "qtbase_en", qtFolder);
    return Load(app, "tessivox_en", kResourceFolder);
}

}  // namespace UiLanguage
