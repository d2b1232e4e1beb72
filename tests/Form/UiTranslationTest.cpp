// The user interface's texts and their English translation: every Japanese
// text in the sources goes through a translation call, the translation file
// has a finished entry for each, and the locale chooses the language.

#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QMenuBar>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QXmlStreamReader>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "Engine/UiText.h"
#include "Form/FormTestSupport.h"
#include "Form/UiLanguage.h"

namespace {

namespace fs = std::filesystem;

const fs::path kSourceDir = fs::path(TESSIVOX_EXAMPLES_DIR) / ".." / "Source";
const fs::path kTranslationFile = kSourceDir / "Form" / "translations" / "tessivox_en.ts";

// Texts that are Japanese but not user-interface texts, so they are never
// translated: command-line output (locale-independent by rule; it names
// the Japanese operation beside the English one) and the texts drawn into
// exported plots, whose language the plot's own setting chooses.
struct Exception {
    const char* path;  // below Source/, a folder when it ends in '/'
    const char* text;  // one text of the file, or null for all of them
    const char* why;
};
constexpr const char* kPlotLanguage = "a plot text in the language the plot export asks for";
const Exception kExceptions[] = {
    {"Cli/", nullptr, "tessivox-cli output stays the same in every locale"},
    {"View/ExportContents.cpp", nullptr, kPlotLanguage},
    {"Form/FrmPlotExport.cpp", "波形ファイル名: ", kPlotLanguage},
    {"Form/FrmPlotExport.cpp", "     マークファイル名: ", kPlotLanguage},
    {"Form/FrmPlotExport.cpp", "     f0ファイル名: ", kPlotLanguage},
    {"Form/FrmPlotExport.cpp", " 窓幅: ", kPlotLanguage},
    {"Form/FrmPlotExport.cpp", " 窓タイプ: ", kPlotLanguage},
    {"Form/FrmPlotExport.cpp", " フレームシフト: ", kPlotLanguage},
    {"Form/FrmPlotExport.cpp", " プリエンファシス: ", kPlotLanguage},
    {"Form/FrmPlotExport.cpp", "狭帯域スペクトログラム分析設定:", kPlotLanguage},
    {"Form/FrmPlotExport.cpp", "広帯域スペクトログラム分析設定:", kPlotLanguage},
};

// The calls that hand a text to the translation.
const std::set<std::string> kTranslationCalls = {"tr",         "translate", "QT_TRANSLATE_NOOP",
                                                 "QT_TR_NOOP", "qsTr",      "QT_TRANSLATE_NOOP3"};

struct Literal {
    int line = 0;
    std::string text;  // decoded, adjacent pieces joined
    std::string call;  // the call whose argument list holds it, or ""
    bool japanese = false;
};

bool IsJapanese(const std::string& utf8) {
    const QString text = QString::fromUtf8(utf8);
    for (const QChar c : text) {
        const ushort u = c.unicode();
        if ((u >= 0x3000 && u <= 0x30ff) || (u >= 0x4e00 && u <= 0x9fff) ||
            (u >= 0xff00 && u <= 0xffef))
            return true;
    }
    return false;
}

std::string Decode(const std::string& body) {
    std::string text;
    for (size_t i = 0; i < body.size(); ++i) {
        if (body[i] != '\\' || i + 1 == body.size()) {
            text += body[i];
            continue;
        }
        const char e = body[++i];
        switch (e) {
            case 'n':
                text += '\n';
                break;
            case 't':
                text += '\t';
                break;
            case 'r':
                text += '\r';
                break;
            default:
                text += e;
                break;
        }
    }
    return text;
}

bool IsWordChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// A small C++ reader: it skips comments and character literals, joins
// adjacent string literals and notes the call each literal is an argument
// of.
std::vector<Literal> ReadLiterals(const std::string& s) {
    std::vector<Literal> found;
    std::vector<std::string> calls;  // one per open bracket
    std::string lastWord;
    bool lastWasLiteral = false;
    int line = 1;
    size_t i = 0;
    const auto add = [&](const std::string& text, int at, bool raw) {
        const std::string decoded = raw ? text : Decode(text);
        if (lastWasLiteral && !found.empty()) {
            found.back().text += decoded;
        } else {
            found.push_back({at, decoded, calls.empty() ? "" : calls.back(), false});
        }
        found.back().japanese = found.back().japanese || IsJapanese(decoded);
        lastWasLiteral = true;
    };
    while (i < s.size()) {
        const char c = s[i];
        if (c == '\n') {
            ++line;
            ++i;
            continue;
        }
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
            continue;
        }
        if (s.compare(i, 2, "//") == 0) {
            i = s.find('\n', i);
            if (i == std::string::npos)
                i = s.size();
            continue;
        }
        if (s.compare(i, 2, "/*") == 0) {
            const size_t end = std::min(s.find("*/", i + 2), s.size());
            line += static_cast<int>(std::count(s.begin() + i, s.begin() + end, '\n'));
            i = end + 2;
            continue;
        }
        // String literals, with their u8/u/U/L prefix and raw form.
        size_t quote = i;
        while (quote < s.size() && quote < i + 3 &&
               (s[quote] == 'u' || s[quote] == '8' || s[quote] == 'U' || s[quote] == 'L'))
            ++quote;
        bool raw = false;
        if (quote < s.size() && s[quote] == 'R' && quote + 1 < s.size() && s[quote + 1] == '"') {
            raw = true;
            ++quote;
        }
        const bool startsWord = i == 0 || !IsWordChar(s[i - 1]);
        if (startsWord && quote < s.size() && s[quote] == '"') {
            if (raw) {
                const size_t open = s.find('(', quote);
                const std::string close = ")" + s.substr(quote + 1, open - quote - 1) + "\"";
                const size_t end = s.find(close, open);
                const std::string body = s.substr(open + 1, end - open - 1);
                add(body, line, true);
                line += static_cast<int>(std::count(body.begin(), body.end(), '\n'));
                i = end + close.size();
            } else {
                size_t j = quote + 1;
                while (j < s.size() && s[j] != '"')
                    j += s[j] == '\\' ? 2 : 1;
                add(s.substr(quote + 1, j - quote - 1), line, false);
                i = j + 1;
            }
            lastWord.clear();
            continue;
        }
        lastWasLiteral = false;
        if (c == '\'') {
            if (i > 0 && std::isxdigit(static_cast<unsigned char>(s[i - 1]))) {
                ++i;  // a digit separator
                continue;
            }
            size_t j = i + 1;
            while (j < s.size() && s[j] != '\'')
                j += s[j] == '\\' ? 2 : 1;
            i = j + 1;
            continue;
        }
        if (IsWordChar(c)) {
            size_t j = i;
            while (j < s.size() && IsWordChar(s[j]))
                ++j;
            lastWord = s.substr(i, j - i);
            i = j;
            continue;
        }
        if (c == '(' || c == '[' || c == '{') {
            calls.push_back(c == '(' ? lastWord : std::string());
        } else if ((c == ')' || c == ']' || c == '}') && !calls.empty()) {
            calls.pop_back();
        }
        lastWord.clear();
        ++i;
    }
    return found;
}

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool IsException(const std::string& relative, const std::string& text) {
    for (const Exception& e : kExceptions) {
        const std::string path = e.path;
        const bool inPath = path.back() == '/' ? relative.rfind(path, 0) == 0 : relative == path;
        if (inPath && (e.text == nullptr || text == e.text))
            return true;
    }
    return false;
}

struct SourceText {
    std::string where;  // file:line
    std::string text;
};

// Every Japanese literal of the sources outside the exceptions, split by
// whether it is inside a translation call.
void CollectSourceTexts(std::vector<SourceText>& wrapped, std::vector<SourceText>& unwrapped) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(kSourceDir)) {
        const std::string ext = entry.path().extension().string();
        if (entry.is_regular_file() && (ext == ".cpp" || ext == ".h"))
            files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        const std::string relative = fs::relative(file, kSourceDir).generic_string();
        for (const Literal& literal : ReadLiterals(ReadText(file))) {
            if (!literal.japanese || IsException(relative, literal.text))
                continue;
            SourceText text{"Source/" + relative + ":" + std::to_string(literal.line),
                            literal.text};
            (kTranslationCalls.count(literal.call) ? wrapped : unwrapped).push_back(text);
        }
    }
}

struct TsEntry {
    QString context;
    QString source;
    QString translation;
    QString type;  // "unfinished", "vanished", "obsolete" or empty
};

std::vector<TsEntry> ReadTranslationFile() {
    std::vector<TsEntry> entries;
    QFile file(QString::fromStdString(kTranslationFile.string()));
    if (!file.open(QIODevice::ReadOnly))
        return entries;
    QXmlStreamReader xml(&file);
    QString context;
    TsEntry entry;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == u"name") {
            context = xml.readElementText();
        } else if (xml.name() == u"message") {
            entry = TsEntry{context, {}, {}, {}};
        } else if (xml.name() == u"source") {
            entry.source = xml.readElementText();
        } else if (xml.name() == u"translation") {
            entry.type = xml.attributes().value("type").toString();
            entry.translation = xml.readElementText();
            entries.push_back(entry);
        }
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return entries;
}

std::string Quoted(const QString& text) {
    QString shown = text;
    shown.replace("\n", "\\n");
    return "\"" + shown.toStdString() + "\"";
}

QSet<QString> Placeholders(const QString& text) {
    static const QRegularExpression placeholder(R"(%(\d+|[-+ #0]*\d*(?:\.\d+)?[a-z]))");
    QSet<QString> found;
    for (const auto& match : placeholder.globalMatch(text))
        found.insert(match.captured(0));
    return found;
}

// The reader the source check rests on: what it takes for wrapped, what for
// not, and what it skips.
TEST(UiTexts, SourceReaderFindsTheCallAroundEachText) {
    struct Case {
        const char* name;
        const char* code;
        const char* text;  // the one Japanese text expected, null for none
        bool wrapped;
    };
    const Case kCases[] = {
        {"tr", "label->setText(tr(\"開く\"));", "開く", true},
        {"translate", "QCoreApplication::translate(\"Ctx\", \"開く\");", "開く", true},
        {"no-op mark", "const char* k = QT_TRANSLATE_NOOP(\"Ctx\", \"開く\");", "開く", true},
        {"pieces joined", "tr(\"開\"\n   \"く\")", "開く", true},
        {"inner call", "tr(\"開く\").arg(QString(\"x\"))", "開く", true},
        {"plain argument", "label->setText(QString(\"開く\"));", "開く", false},
        {"table", "const char* k[] = {\"開く\"};", "開く", false},
        {"raw string", "QString(R\"(開く)\")", "開く", false},
        {"escapes kept apart", "tr(\"\\\"開\\n\")", "\"開\n", true},
        {"line comment", "// tr is not here: \"開く\"\nint x;", nullptr, false},
        {"block comment", "/* \"開く\" */ int x;", nullptr, false},
        {"char and separator", "char q = '\"'; int n = 1'000; f(\"開く\");", "開く", false},
        {"ascii only", "f(\"open\");", nullptr, false},
    };
    for (const Case& c : kCases) {
        std::vector<Literal> japanese;
        for (const Literal& literal : ReadLiterals(c.code)) {
            if (literal.japanese)
                japanese.push_back(literal);
        }
        if (c.text == nullptr) {
            EXPECT_TRUE(japanese.empty()) << c.name;
            continue;
        }
        ASSERT_EQ(japanese.size(), 1u) << c.name;
        EXPECT_EQ(japanese[0].text, c.text) << c.name;
        EXPECT_EQ(kTranslationCalls.count(japanese[0].call) == 1, c.wrapped)
            << c.name << ": call " << japanese[0].call;
    }
}

TEST(UiTexts, EveryJapaneseTextGoesThroughTheTranslation) {
    ASSERT_TRUE(fs::exists(kSourceDir / "Form")) << kSourceDir;
    std::vector<SourceText> wrapped, unwrapped;
    CollectSourceTexts(wrapped, unwrapped);
    EXPECT_GT(wrapped.size(), 100u);
    for (const SourceText& text : unwrapped)
        ADD_FAILURE() << text.where << ": the text " << Quoted(QString::fromStdString(text.text))
                      << " is not inside tr(), QCoreApplication::translate() or "
                         "QT_TRANSLATE_NOOP()";
}

TEST(UiTexts, TranslationFileHasAFinishedEnglishEntryForEveryText) {
    const std::vector<TsEntry> entries = ReadTranslationFile();
    ASSERT_FALSE(entries.empty()) << kTranslationFile << " is missing or empty";
    QSet<QString> sources;
    for (const TsEntry& entry : entries) {
        const std::string name = entry.context.toStdString() + ": " + Quoted(entry.source);
        if (entry.type == "vanished" || entry.type == "obsolete")
            continue;
        sources.insert(entry.source);
        EXPECT_NE(entry.type, "unfinished") << name << " has no finished English translation";
        EXPECT_FALSE(entry.translation.trimmed().isEmpty()) << name << " is translated empty";
        EXPECT_FALSE(IsJapanese(entry.translation.toStdString()))
            << name << " is translated as " << Quoted(entry.translation);
        EXPECT_EQ(Placeholders(entry.source), Placeholders(entry.translation))
            << name << " and its translation " << Quoted(entry.translation)
            << " carry different placeholders";
        EXPECT_EQ(entry.source.contains('&'), entry.translation.contains('&'))
            << name << " and its translation " << Quoted(entry.translation)
            << " differ in their keyboard mnemonic";
    }
    // A text wrapped in the sources but not gathered into the file yet.
    std::vector<SourceText> wrapped, unwrapped;
    CollectSourceTexts(wrapped, unwrapped);
    for (const SourceText& text : wrapped) {
        if (!sources.contains(QString::fromStdString(text.text)))
            ADD_FAILURE() << text.where << ": the text "
                          << Quoted(QString::fromStdString(text.text))
                          << " has no entry in Source/Form/translations/tessivox_en.ts "
                             "(cmake --build <build> --target update_translations, then "
                             "translate it)";
    }
}

TEST(UiTexts, LocaleChoosesTheLanguage) {
    struct Case {
        const char* locale;
        UiLanguage::Language expected;
    };
    const Case kCases[] = {
        {"en_US", UiLanguage::Language::English},  {"en_GB", UiLanguage::Language::English},
        {"en", UiLanguage::Language::English},     {"ja_JP", UiLanguage::Language::Japanese},
        {"C", UiLanguage::Language::Japanese},     {"de_DE", UiLanguage::Language::Japanese},
        {"xx_YY", UiLanguage::Language::Japanese},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(UiLanguage::ForLocale(QLocale(c.locale)), c.expected) << c.locale;
}

struct ChildOutput {
    QStringList menus;
    QString engineText;  // an engine text as the windows would show it
};

// The main window's menu titles and an engine text in a child run of this
// test program with the environment a user's session would give it.
ChildOutput ChildUnder(const QString& lang) {
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANGUAGE"})
        env.remove(name);
    env.insert("LANG", lang);
    env.insert("TESSIVOX_MENU_TITLES_CHILD", "1");
    env.insert("QT_QPA_PLATFORM", "offscreen");
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(),
                {"--gtest_filter=UiTextsChild.PrintMenuTitles"});
    child.waitForFinished(120000);
    const QString out = QString::fromUtf8(child.readAllStandardOutput());
    ChildOutput output;
    for (const QString& line : out.split('\n')) {
        if (line.startsWith("menu: "))
            output.menus.append(line.mid(6));
        if (line.startsWith("engine: "))
            output.engineText = line.mid(8);
    }
    return output;
}

TEST(UiTextsChild, PrintMenuTitles) {
    if (qEnvironmentVariableIsEmpty("TESSIVOX_MENU_TITLES_CHILD"))
        GTEST_SKIP() << "only run as the child of LocaleGivesTheMainWindowsMenus";
    testsupport::App();
    UiLanguage::Install(*QCoreApplication::instance());
    testsupport::TempDir dir;
    ::setenv("XDG_CONFIG_HOME", dir.File("config").c_str(), 1);
    ScriptedMessageService messages;
    MainWindowOptions options;
    options.settingsPath = dir.File("config/tessivox.conf");
    TfrmMain window(messages, options);
    window.show();
    const QList<QAction*> menus = window.menuBar()->actions();
    ASSERT_FALSE(menus.isEmpty());
    for (QAction* menu : menus)
        std::printf("menu: %s\n", menu->text().toUtf8().constData());
    std::printf("engine: %s\n", UiText::Translate("SndFileType", "WAVEファイル").c_str());
}

TEST(UiTexts, LocaleGivesTheMainWindowsMenus) {
    if (!qEnvironmentVariableIsEmpty("TESSIVOX_MENU_TITLES_CHILD"))
        GTEST_SKIP();
    testsupport::App();
    struct Case {
        const char* lang;
        bool english;
    };
    const Case kCases[] = {
        {"en_US.UTF-8", true}, {"en_GB.UTF-8", true},  {"ja_JP.UTF-8", false},
        {"C", false},          {"xx_YY.UTF-8", false},
    };
    for (const Case& c : kCases) {
        const ChildOutput child = ChildUnder(c.lang);
        const QStringList& titles = child.menus;
        ASSERT_FALSE(titles.isEmpty()) << c.lang << ": the child printed no menu";
        EXPECT_EQ(titles.contains("&File"), c.english)
            << c.lang << ": " << titles.join(' ').toStdString();
        EXPECT_EQ(titles.contains("ファイル(&F)"), !c.english)
            << c.lang << ": " << titles.join(' ').toStdString();
        EXPECT_EQ(child.engineText, c.english ? "WAVE file" : "WAVEファイル") << c.lang;
    }
}

}  // namespace
