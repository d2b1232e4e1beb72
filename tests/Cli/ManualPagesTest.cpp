// The manual pages and the programs' own --help describe the same commands
// and options: a command or option added to one and not the other fails
// here.

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "Support/TestSupport.h"

namespace ts = testsupport;

namespace {

const std::string kSourceDir = TESSIVOX_FIXTURES_DIR "/../..";
using Names = std::set<std::string>;

std::string ReadText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The page's text with the roff escapes that hide option names taken out
// ("\-\-json", "\fB...\fP").
std::string PlainRoff(std::string line) {
    line = std::regex_replace(line, std::regex(R"(\\-)"), "-");
    line = std::regex_replace(line, std::regex(R"(\\f[BIRP])"), "");
    return std::regex_replace(line, std::regex(R"(\\\(..)"), " ");
}

// A manual page cut into its command subsections (".SS name" under
// COMMANDS) and the text shared by every command (the other sections).
struct ManualPage {
    std::map<std::string, std::string> commands;
    std::string shared;
};

ManualPage ReadManualPage(const std::string& path) {
    ManualPage page;
    std::istringstream lines(ReadText(path));
    std::string line, section, command;
    while (std::getline(lines, line)) {
        if (line.rfind(".SH ", 0) == 0) {
            section = line.substr(4);
            command.clear();
        } else if (line.rfind(".SS ", 0) == 0 && section == "COMMANDS") {
            command = line.substr(4);
            page.commands[command];
        } else if (line.rfind(".\\\"", 0) != 0) {
            (command.empty() ? page.shared : page.commands[command]) += PlainRoff(line) + "\n";
        }
    }
    return page;
}

// "--name" and "-o" options named in a text, without --help.
Names Options(const std::string& text) {
    Names found;
    const std::regex option(R"((?:^|[\s\[(|,])(--?[a-z][a-z0-9-]*))");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), option);
         it != std::sregex_iterator(); ++it) {
        if ((*it)[1] != "--help")
            found.insert((*it)[1]);
    }
    return found;
}

// The lines of a --help text that begin with two spaces and a name, up to
// the first blank line after `heading`.
Names ListedNames(const std::string& help, const std::string& heading, const std::string& pattern) {
    Names found;
    std::istringstream lines(help.substr(help.find(heading)));
    std::string line;
    const std::regex entry(pattern);
    std::smatch match;
    std::getline(lines, line);  // the heading itself
    while (std::getline(lines, line) && !line.empty()) {
        if (std::regex_search(line, match, entry))
            found.insert(match[1]);
    }
    return found;
}

std::string Help(const std::string& program, const std::string& arguments) {
    const ts::CommandResult r = ts::Run(ts::Quote(program) + " " + arguments + " 2>&1");
    EXPECT_EQ(r.status, 0) << program << " " << arguments << "\n" << r.out;
    return r.out;
}

std::string Missing(const Names& wanted, const Names& present) {
    std::string missing;
    for (const std::string& name : wanted) {
        if (present.count(name) == 0)
            missing += " " + name;
    }
    return missing;
}

Names Merged(Names a, const Names& b) {
    a.insert(b.begin(), b.end());
    return a;
}

}  // namespace

TEST(ManualPages, EveryCommandOfTheToolInBoth) {
    const ManualPage page = ReadManualPage(kSourceDir + "/Source/Cli/tessivox-cli.1");
    const Names listed =
        ListedNames(Help(TESSIVOX_CLI_PATH, "--help"), "commands:", R"(^  ([a-z0-9-]+) )");
    Names documented;
    for (const auto& [name, text] : page.commands)
        documented.insert(name);
    ASSERT_FALSE(listed.empty());
    EXPECT_EQ(Missing(listed, documented), "") << "commands missing from the manual page";
    EXPECT_EQ(Missing(documented, listed), "") << "commands the tool does not have";
}

TEST(ManualPages, TheUserGuideListsEveryCommand) {
    const std::string guide = ReadText(kSourceDir + "/Source/App/help/index.html");
    const std::string table = guide.substr(guide.find("id=\"cli-commands\""));
    const Names listed =
        ListedNames(Help(TESSIVOX_CLI_PATH, "--help"), "commands:", R"(^  ([a-z0-9-]+) )");
    std::string missing;
    for (const std::string& command : listed) {
        if (table.find("<tr><td><code>" + command) == std::string::npos)
            missing += " " + command;
    }
    EXPECT_EQ(missing, "") << "commands missing from the user guide's table";
}

TEST(ManualPages, EachCommandsOptionsInBoth) {
    const ManualPage page = ReadManualPage(kSourceDir + "/Source/Cli/tessivox-cli.1");
    const Names shared = Options(page.shared);
    for (const auto& [command, text] : page.commands) {
        const std::string help = Help(TESSIVOX_CLI_PATH, command + " --help");
        const Names inHelp = Options(help);
        const Names inPage = Options(text);
        EXPECT_EQ(Missing(inHelp, Merged(inPage, shared)), "")
            << command << ": options of --help missing from the manual page";
        EXPECT_EQ(Missing(inPage, Merged(inHelp, shared)), "")
            << command << ": options of the manual page that --help does not name";
    }
}

TEST(ManualPages, EveryProcessOperationDocumented) {
    const ManualPage page = ReadManualPage(kSourceDir + "/Source/Cli/tessivox-cli.1");
    const Names operations = ListedNames(Help(TESSIVOX_CLI_PATH, "process --help"), "operations",
                                         R"(^  ([a-z0-9-]+): )");
    ASSERT_FALSE(operations.empty());
    std::string missing;
    for (const std::string& operation : operations) {
        if (!std::regex_search(page.commands.at("process"),
                               std::regex("(^|[\\s,])" + operation + "([\\s,.]|$)")))
            missing += " " + operation;
    }
    EXPECT_EQ(missing, "") << "operations missing from the manual page";
}

TEST(ManualPages, TheDesktopProgramsSwitchesInBoth) {
    const ManualPage page = ReadManualPage(kSourceDir + "/Source/App/tessivox.1");
    // --help prints without a display.
    const std::string help = Help(TESSIVOX_APP_PATH, "--help");
    const Names inHelp = Options(help);
    const Names inPage = Options(page.shared);
    ASSERT_TRUE(inHelp.count("--no-plugins")) << help;
    EXPECT_EQ(Missing(inHelp, inPage), "") << "switches missing from the manual page";
    EXPECT_EQ(Missing(inPage, inHelp), "") << "switches the program does not have";
}
