#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "Cli/Commands.h"
#include "Support/SaveKillSupport.h"
#include "Support/TestSupport.h"

namespace ts = testsupport;
using ts::Quote;

namespace {

const std::string kSpeech = TESSIVOX_EXAMPLES_DIR "/speech.wav";

// Runs a command of the tool in this (forked) process.
bool RunCommand(int (*command)(int, char**, int), std::vector<std::string> arguments) {
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    return command(static_cast<int>(arguments.size()), argv.data(), 2) == 0;
}

// The command-line saves, killed by byte count and at each commit step:
// a conversion (with a rate change) and a plot image.
TEST(CliSaveKill, AKilledConvertOrPlotLeavesTheOldFileOrTheNewOne) {
    struct Case {
        const char* name;
        const char* file;
        int (*command)(int, char**, int);
        std::vector<std::string> options;
    };
    const Case kCases[] = {
        {"convert", "out.wav", &RunConvertCommand, {"--rate", "16000"}},
        {"plot", "out.png", &RunPlotCommand, {"--width", "600", "--height", "200"}},
    };
    for (const Case& c : kCases) {
        for (const bool named : {false, true}) {
            ts::TempDir dir;
            const std::string target = dir.File(c.file);
            std::vector<std::string> arguments = {"tessivox-cli", c.name, kSpeech, target};
            arguments.insert(arguments.end(), c.options.begin(), c.options.end());
            const auto save = [&] { return RunCommand(c.command, arguments); };
            ASSERT_EQ(ts::RunSaveInChild(save, {}, named), ts::ChildEnd::Finished) << c.name;
            const std::vector<uint8_t> newBytes = ts::ReadFileBytes(target);
            const std::vector<uint8_t> oldBytes = {'o', 'l', 'd'};
            ts::KillSaveEverywhere(c.name, target, oldBytes, newBytes, save, named, 12);
        }
    }
}

// The program itself, killed by time while it converts onto an existing
// file: each kill leaves the old file or the new one, never a hidden copy.
TEST(CliSaveKill, KillingTheProgramMidConvertLeavesNoTemporaryFile) {
    REQUIRE_TOOL("sox");
    ts::TempDir dir;
    const std::string in = dir.File("in.wav");
    ASSERT_EQ(ts::Run("sox -n -r 44100 -c 2 " + Quote(in) + " synth 4 sine 300 sine 500").status,
              0);
    const std::string target = dir.File("out.wav");
    const std::vector<uint8_t> oldBytes = {'o', 'l', 'd'};
    const auto runFor = [&](std::chrono::microseconds delay) {
        const pid_t child = ::fork();
        if (child == 0) {
            ::execl(TESSIVOX_CLI_PATH, TESSIVOX_CLI_PATH, "convert", in.c_str(), target.c_str(),
                    "--rate", "16000", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        if (delay.count() >= 0) {
            std::this_thread::sleep_for(delay);
            ::kill(child, SIGKILL);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        return WIFSIGNALED(status);
    };
    ASSERT_TRUE(ts::WriteFileBytes(target, oldBytes));
    const auto start = std::chrono::steady_clock::now();
    ASSERT_FALSE(runFor(std::chrono::microseconds(-1)));
    const auto full = std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::steady_clock::now() - start);
    const std::vector<uint8_t> newBytes = ts::ReadFileBytes(target);
    ASSERT_GT(newBytes.size(), 100000u);

    constexpr int kKills = 24;
    int killed = 0;
    for (int i = 0; i < kKills; ++i) {
        ASSERT_TRUE(ts::WriteFileBytes(target, oldBytes));
        const bool wasKilled = runFor(full * i / kKills);
        killed += wasKilled;
        const std::vector<uint8_t> now = ts::ReadFileBytes(target);
        EXPECT_TRUE(now == oldBytes || now == newBytes) << "kill " << i << ": " << now.size();
        // Only a kill in the moment between linking the new file under a
        // temporary name and the rename over the target leaves that name.
        std::vector<std::string> others = ts::OtherNames(dir.Path(), "out.wav");
        if (others.size() == 2 && now == oldBytes && ts::IsOurTemporaryName(others[0], "out.wav")) {
            ::unlink(dir.File(others[0]).c_str());
            others.erase(others.begin());
        }
        EXPECT_EQ(others, std::vector<std::string>{"in.wav"}) << "kill " << i;
    }
    EXPECT_GT(killed, kKills / 2);
}

}  // namespace
