#include "Cli/CliBatch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Support/TestSupport.h"

namespace ts = testsupport;
using ts::Quote;

namespace {

const std::string kCli = TESSIVOX_CLI_PATH;
constexpr int kCorpusFiles = 200;

struct CliResult {
    int status;
    std::string out;
    std::string err;
};

CliResult Shell(const std::string& command, const ts::TempDir& scratch) {
    const std::string errPath = scratch.File("stderr.txt");
    const auto r = ts::Run("(" + command + ") 2>" + Quote(errPath));
    const auto err = ts::ReadFileBytes(errPath);
    return {r.status, r.out, std::string(err.begin(), err.end())};
}

CliResult Cli(const std::string& arguments, const ts::TempDir& scratch) {
    return Shell(Quote(kCli) + " " + arguments, scratch);
}

// Every file of a folder, hidden ones too, by name with its bytes.
std::map<std::string, std::vector<uint8_t>> FolderContents(const std::string& folder) {
    std::map<std::string, std::vector<uint8_t>> contents;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        contents[entry.path().filename().string()] = ts::ReadFileBytes(entry.path().string());
    }
    return contents;
}

size_t Count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
        ++n;
    }
    return n;
}

// A corpus of short utterances spoken by espeak-ng, made once for all the
// tests here: "utt001.wav" ... in corpus/, and their names in list.txt.
class CliBatch : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!ts::HaveTool("espeak-ng")) {
            return;
        }
        corpusDir = std::make_unique<ts::TempDir>();
        std::filesystem::create_directory(corpusDir->File("corpus"));
        std::string script;
        for (int i = 1; i <= kCorpusFiles; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "utt%03d.wav", i);
            const std::string path = corpusDir->File("corpus/") + name;
            corpus.push_back(path);
            script += "espeak-ng -s 260 -w " + Quote(path) + " 'take " + std::to_string(i) +
                      "' || exit 1\n";
        }
        ts::WriteFileBytes(corpusDir->File("make.sh"),
                           std::vector<uint8_t>(script.begin(), script.end()));
        if (ts::Run("sh " + Quote(corpusDir->File("make.sh"))).status != 0) {
            corpus.clear();
        }
    }
    static void TearDownTestSuite() {
        corpus.clear();
        corpusDir.reset();
    }
    void SetUp() override {
        REQUIRE_TOOL("espeak-ng");
        ASSERT_EQ(corpus.size(), size_t{kCorpusFiles}) << "espeak-ng could not make the corpus";
    }

    static std::string CorpusArguments() {
        std::string arguments;
        for (const std::string& path : corpus) {
            arguments += " " + Quote(path);
        }
        return arguments;
    }
    static std::string WriteList(const ts::TempDir& dir, const std::vector<std::string>& names,
                                 char separator) {
        std::string text;
        for (const std::string& name : names) {
            text += name + separator;
        }
        const std::string path = dir.File(separator == '\0' ? "list0" : "list.txt");
        ts::WriteFileBytes(path, std::vector<uint8_t>(text.begin(), text.end()));
        return path;
    }

    static std::unique_ptr<ts::TempDir> corpusDir;
    static std::vector<std::string> corpus;
};

std::unique_ptr<ts::TempDir> CliBatch::corpusDir;
std::vector<std::string> CliBatch::corpus;

TEST_F(CliBatch, OutputsAreTheSameWhateverTheNumberOfJobsAndAsSingleFileRuns) {
    ts::TempDir dir;
    for (const char* jobs : {"1", "8"}) {
        const auto r = Cli(std::string("f0 --jobs ") + jobs + " --out-dir " +
                               Quote(dir.File(std::string("jobs") + jobs)) + CorpusArguments(),
                           dir);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err, "tessivox-cli: f0: 200 of 200 files written, 0 skipped, 0 failed\n");
        EXPECT_TRUE(r.out.empty());
    }
    const auto one = FolderContents(dir.File("jobs1"));
    ASSERT_EQ(one.size(), size_t{kCorpusFiles});
    EXPECT_TRUE(one == FolderContents(dir.File("jobs8")));
    // File for file what the single-file command prints.
    for (const int i : {0, 99, 199}) {
        const auto single = Cli("f0 " + Quote(corpus[i]), dir);
        const std::string name = std::filesystem::path(corpus[i]).stem().string() + ".txt";
        const auto& batch = one.at(name);
        EXPECT_EQ(single.out, std::string(batch.begin(), batch.end())) << name;
    }
}

// Every per-file command over a batch writes, file for file, what it gives
// for the one file: on stdout, or in the output file it is told to write.
TEST_F(CliBatch, EveryCommandWritesWhatItsSingleFileRunGives) {
    ts::TempDir dir;
    const std::string labels = dir.File("take.lab");
    ts::WriteFileBytes(
        labels, std::vector<uint8_t>{'0', ' ', '5', '0', '0', '0', '0', '0', '0', ' ', 'a', '\n'});
    struct Case {
        const char* command;  // with its options
        const char* extension;
        bool writesFile;  // the single-file run takes an output path
        std::vector<std::string> inputs;
    };
    const std::vector<std::string> sounds = {corpus[3], corpus[4]};
    const Case kCases[] = {
        {"info --json", "json", false, sounds},
        {"formant --bandwidths", "txt", false, sounds},
        {"spectrum --at 0.2 --csv", "csv", false, sounds},
        {"power", "txt", false, sounds},
        {"f0 --json", "json", false, sounds},
        {"spectrogram --wide", "txt", false, sounds},
        {"convert --type au --rate 8000", "au", true, sounds},
        {"process --op fade-in --type aiff", "aiff", true, sounds},
        {"plot --view wb --width 300 --height 200", "png", true, sounds},
        {"marks convert --rate 16000 --to-format textgrid", "TextGrid", true, {labels}},
    };
    int n = 0;
    for (const Case& c : kCases) {
        const std::string outDir = dir.File("batch" + std::to_string(++n));
        std::string arguments;
        for (const std::string& in : c.inputs) {
            arguments += " " + Quote(in);
        }
        const auto batch =
            Cli(std::string(c.command) + " --out-dir " + Quote(outDir) + arguments, dir);
        ASSERT_EQ(batch.status, 0) << c.command << ": " << batch.err;
        for (const std::string& in : c.inputs) {
            const std::string name = std::filesystem::path(in).stem().string() + "." + c.extension;
            std::vector<uint8_t> single;
            if (c.writesFile) {
                const std::string out = dir.File("single." + std::string(c.extension));
                const auto r =
                    Cli(std::string(c.command) + " " + Quote(in) + " " + Quote(out), dir);
                ASSERT_EQ(r.status, 0) << c.command << ": " << r.err;
                single = ts::ReadFileBytes(out);
            } else {
                const auto r = Cli(std::string(c.command) + " " + Quote(in), dir);
                ASSERT_EQ(r.status, 0) << c.command << ": " << r.err;
                single.assign(r.out.begin(), r.out.end());
            }
            EXPECT_FALSE(single.empty()) << c.command;
            EXPECT_EQ(ts::ReadFileBytes(outDir + "/" + name), single) << c.command << ", " << name;
        }
    }
}

TEST_F(CliBatch, CutPutsEachSoundsPiecesInAFolderOfItsName) {
    ts::TempDir dir;
    std::filesystem::create_directory(dir.File("sounds"));
    std::string arguments;
    for (int i = 0; i < 3; ++i) {
        const std::string stem = "take" + std::to_string(i);
        std::filesystem::copy_file(corpus[i], dir.File("sounds/" + stem + ".wav"));
        const std::string lab = "0 2000000 a\n2000000 4000000 b\n";
        ts::WriteFileBytes(dir.File("sounds/" + stem + ".lab"),
                           std::vector<uint8_t>(lab.begin(), lab.end()));
        arguments += " " + Quote(dir.File("sounds/" + stem + ".wav"));
    }
    const auto batch =
        Cli("cut --marks-ext lab --out-dir " + Quote(dir.File("out")) + arguments, dir);
    ASSERT_EQ(batch.status, 0) << batch.err;
    std::filesystem::create_directory(dir.File("single"));
    const auto single =
        Cli("cut " + Quote(dir.File("sounds/take1.wav")) + " " +
                Quote(dir.File("sounds/take1.lab")) + " " + Quote(dir.File("single")),
            dir);
    ASSERT_EQ(single.status, 0) << single.err;
    const auto pieces = FolderContents(dir.File("single"));
    EXPECT_EQ(pieces.size(), size_t{2});
    EXPECT_TRUE(pieces == FolderContents(dir.File("out/take1")));
    // Only the three folders: nothing half-made beside them.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.File("out"))) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"take0", "take1", "take2"}));
    // Without the marks' extension a batch cannot find them.
    const auto refused = Cli("cut --out-dir " + Quote(dir.File("out2")) + arguments, dir);
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find("--marks-ext"), std::string::npos) << refused.err;
}

TEST_F(CliBatch, GnuParallelOverSingleFileRunsGivesTheSameOutputs) {
    REQUIRE_TOOL("parallel");
    ts::TempDir dir;
    std::filesystem::create_directory(dir.File("parallel"));
    const std::string list = WriteList(dir, corpus, '\n');
    const auto spread = Shell("parallel --will-cite -j 4 " + Quote(kCli) + " formant {} '>' " +
                                  Quote(dir.File("parallel")) + "/{/.}.txt :::: " + Quote(list),
                              dir);
    ASSERT_EQ(spread.status, 0) << spread.err;
    const auto batch =
        Cli("formant --out-dir " + Quote(dir.File("batch")) + " --files-from " + Quote(list), dir);
    ASSERT_EQ(batch.status, 0) << batch.err;
    const auto expected = FolderContents(dir.File("parallel"));
    ASSERT_EQ(expected.size(), size_t{kCorpusFiles});
    EXPECT_TRUE(expected == FolderContents(dir.File("batch")));
}

TEST_F(CliBatch, CorruptFileIsReportedAndTheOthersAreDone) {
    ts::TempDir dir;
    const std::string corrupt = dir.File("corrupt.wav");
    ts::WriteFileBytes(corrupt, std::vector<uint8_t>(3000, 0x5a));
    std::vector<std::string> inputs(corpus.begin(), corpus.begin() + 20);
    inputs.insert(inputs.begin() + 10, corrupt);
    std::string arguments;
    for (const std::string& path : inputs) {
        arguments += " " + Quote(path);
    }
    const auto r = Cli("power --jobs 4 --out-dir " + Quote(dir.File("out")) + arguments, dir);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("tessivox-cli: " + corrupt + " is not a RIFF WAVE file"),
              std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("tessivox-cli: power: 20 of 21 files written, 0 skipped, 1 failed\n"),
              std::string::npos)
        << r.err;
    const auto written = FolderContents(dir.File("out"));
    EXPECT_EQ(written.size(), size_t{20});
    EXPECT_EQ(written.count("corrupt.txt"), size_t{0});
}

TEST_F(CliBatch, KilledBatchResumesToTheOutputsOfAnUninterruptedOne) {
    ts::TempDir dir;
    const std::string list = WriteList(dir, corpus, '\n');
    const auto whole = Cli(
        "formant --jobs 2 --files-from " + Quote(list) + " --out-dir " + Quote(dir.File("whole")),
        dir);
    ASSERT_EQ(whole.status, 0) << whole.err;

    // Killed once a tenth of the outputs are there: in the middle of writing
    // some of the others.
    const std::string out = dir.File("resumed");
    const auto killed = Shell(Quote(kCli) + " formant --jobs 2 --files-from " + Quote(list) +
                                  " --out-dir " + Quote(out) +
                                  " 2>/dev/null & pid=$!; "
                                  "i=0; while [ \"$(ls " +
                                  Quote(out) +
                                  " 2>/dev/null | wc -l)\" -lt 20 ] && [ $i -lt 3000 ]; do "
                                  "sleep 0.01; i=$((i+1)); done; "
                                  "kill -9 $pid; wait $pid; exit 0",
                              dir);
    ASSERT_EQ(killed.status, 0) << killed.err;
    const size_t beforeResume = FolderContents(out).size();
    EXPECT_LT(beforeResume, size_t{kCorpusFiles}) << "the batch ended before it was killed";

    const auto resumed = Cli(
        "formant --jobs 2 --skip-existing --files-from " + Quote(list) + " --out-dir " + Quote(out),
        dir);
    ASSERT_EQ(resumed.status, 0) << resumed.err;
    EXPECT_NE(resumed.err.find(" skipped, 0 failed\n"), std::string::npos) << resumed.err;
    EXPECT_EQ(resumed.err.find(", 0 skipped"), std::string::npos) << resumed.err;
    // The same files, byte for byte, and nothing else (no temporary left).
    EXPECT_TRUE(FolderContents(dir.File("whole")) == FolderContents(out));
}

TEST_F(CliBatch, InputsComeFromArgumentsListsAndStandardInput) {
    ts::TempDir dir;
    const std::vector<std::string> some(corpus.begin(), corpus.begin() + 5);
    std::string arguments;
    for (const std::string& path : some) {
        arguments += " " + Quote(path);
    }
    const std::string lines = WriteList(dir, some, '\n');
    const std::string nul = WriteList(dir, some, '\0');
    struct Case {
        const char* name;
        std::string command;
    };
    const Case kCases[] = {
        {"arguments", Quote(kCli) + " info --out-dir OUT" + arguments},
        {"list", Quote(kCli) + " info --out-dir OUT --files-from " + Quote(lines)},
        {"stdin", Quote(kCli) + " info --out-dir OUT --files-from - < " + Quote(lines)},
        {"nul from find", "cd " + Quote(corpusDir->File("corpus")) +
                              " && find . -name 'utt00[1-5].wav' -print0 | " + Quote(kCli) +
                              " info --out-dir OUT --files-from - -0"},
        {"nul list", Quote(kCli) + " info --out-dir OUT -0 --files-from " + Quote(nul)},
    };
    for (const Case& c : kCases) {
        const std::string outDir = dir.File(c.name);
        std::string command = c.command;
        command.replace(command.find("OUT"), 3, Quote(outDir));
        const auto r = Shell(command, dir);
        ASSERT_EQ(r.status, 0) << c.name << ": " << r.err;
        const auto written = FolderContents(outDir);
        EXPECT_EQ(written.size(), size_t{5}) << c.name;
        const auto& first = written.at("utt001.txt");
        EXPECT_NE(std::string(first.begin(), first.end()).find("rate: 22050\n"), std::string::npos)
            << c.name;
    }
}

TEST_F(CliBatch, OutputsThatWouldCollideOrReplaceAnInputAreRefused) {
    ts::TempDir dir;
    std::filesystem::create_directory(dir.File("other"));
    const std::string twin = dir.File("other/utt001.wav");
    std::filesystem::copy_file(corpus[0], twin);
    struct Case {
        const char* name;
        std::string arguments;
        std::string message;
    };
    const Case kCases[] = {
        {"same base name",
         "f0 --out-dir " + Quote(dir.File("out")) + " " + Quote(corpus[0]) + " " + Quote(twin),
         "\" would both write \""},
        {"given twice",
         "f0 --out-dir " + Quote(dir.File("out")) + " " + Quote(corpus[1]) + " " + Quote(corpus[1]),
         "\" is given twice"},
        {"replaces the input", "convert --out-dir " + Quote(dir.File("other")) + " " + Quote(twin),
         "would replace the input itself"},
    };
    const auto before = FolderContents(dir.File("other"));
    for (const Case& c : kCases) {
        const auto r = Cli(c.arguments, dir);
        EXPECT_EQ(r.status, 1) << c.name;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.name << ": " << r.err;
        EXPECT_FALSE(std::filesystem::exists(dir.File("out/utt001.txt"))) << c.name;
    }
    EXPECT_TRUE(before == FolderContents(dir.File("other")));
}

TEST_F(CliBatch, ManifestRecordsInputsCommandSettingsAndVersion) {
    REQUIRE_TOOL("sha256sum");
    ts::TempDir dir;
    const std::string manifest = dir.File("manifest.json");
    const auto r =
        Cli("formant --order 12 --bandwidths --out-dir " + Quote(dir.File("out")) + " --manifest " +
                Quote(manifest) + " " + Quote(corpus[0]) + " " + Quote(corpus[1]),
            dir);
    ASSERT_EQ(r.status, 0) << r.err;
    // Read back by an independent JSON reader, the digests by sha256sum.
    const std::string check =
        "import json,sys,hashlib,os\n"
        "m=json.load(open(sys.argv[1]))\n"
        "assert m['program']=='tessivox-cli' and m['command']=='formant', m\n"
        "assert m['version'], m\n"
        "assert m['settings']=={'--order':'12','--bandwidths':True}, m['settings']\n"
        "for i in m['inputs']:\n"
        "  assert i['size']==os.path.getsize(i['path']), i\n"
        "  assert i['status']=='written', i\n"
        "  print(i['sha256'], ' ', i['path'], sep='')\n";
    ts::WriteFileBytes(dir.File("check.py"), std::vector<uint8_t>(check.begin(), check.end()));
    const auto read = ts::Run("/usr/bin/python3 " + Quote(dir.File("check.py")) + " " +
                              Quote(manifest) + " | sha256sum -c --quiet -");
    EXPECT_EQ(read.status, 0) << read.out;
}

TEST_F(CliBatch, ProgressGoesOnlyToATerminal) {
    REQUIRE_TOOL("script");
    ts::TempDir dir;
    const std::string arguments = "power --jobs 2 --out-dir " + Quote(dir.File("out")) + " " +
                                  Quote(corpus[0]) + " " + Quote(corpus[1]);
    const auto logged = Cli(arguments, dir);
    ASSERT_EQ(logged.status, 0) << logged.err;
    EXPECT_EQ(logged.err, "tessivox-cli: power: 2 of 2 files written, 0 skipped, 0 failed\n");
    // Under a pseudo-terminal the files done of the total show as they go.
    const auto terminal =
        ts::Run("script -qec " + Quote(Quote(kCli) + " " + arguments) + " /dev/null");
    EXPECT_EQ(terminal.status, 0) << terminal.out;
    EXPECT_NE(terminal.out.find("2/2 files"), std::string::npos) << terminal.out;
}

TEST_F(CliBatch, DrawingNeedsNoRuntimeFolder) {
    ts::TempDir dir;
    // As under cron or SSH: no runtime folder; the temporary folder is one
    // of the test's own, so that a fallback folder made in it would show.
    ts::TempDir temp;
    const std::string session = "env -u XDG_RUNTIME_DIR TMPDIR=" + Quote(temp.Path()) + " ";
    const auto single = Shell(
        session + Quote(kCli) + " plot " + Quote(corpus[0]) + " " + Quote(dir.File("one.png")),
        dir);
    EXPECT_EQ(single.status, 0);
    EXPECT_EQ(single.err, "");
    const auto batch =
        Shell(session + Quote(kCli) + " plot --view formant --out-dir " + Quote(dir.File("out")) +
                  " " + Quote(corpus[0]) + " " + Quote(corpus[1]),
              dir);
    EXPECT_EQ(batch.status, 0);
    EXPECT_EQ(batch.err, "tessivox-cli: plot: 2 of 2 files written, 0 skipped, 0 failed\n");
    EXPECT_EQ(FolderContents(dir.File("out")).size(), size_t{2});
    EXPECT_TRUE(std::filesystem::is_empty(temp.Path()));
}

TEST(CliBatchInfo, ManyFilesOnStdoutGoOnPastABadOne) {
    ts::TempDir dir;
    const std::string speech = TESSIVOX_EXAMPLES_DIR "/speech.wav";
    const auto r = Cli(
        "info " + Quote(speech) + " " + Quote(dir.File("missing.wav")) + " " + Quote(speech), dir);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(Count(r.out, "rate: 22050\n"), size_t{2}) << r.out;
    EXPECT_NE(r.err.find("missing.wav"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("info: 2 of 3 files described, 1 failed"), std::string::npos) << r.err;
}

TEST(CliBatchNames, OutputIsNamedAfterTheInput) {
    struct Case {
        const char* input;
        const char* extension;
        const char* output;
    };
    const Case kCases[] = {
        {"a/b/take.wav", "txt", "out/take.txt"}, {"take.tar.wav", "json", "out/take.tar.json"},
        {"noext", "txt", "out/noext.txt"},       {"x/.hidden", "txt", "out/.hidden.txt"},
        {"x/take.aiff", "", "out/take.aiff"},
    };
    for (const Case& c : kCases) {
        EXPECT_EQ(BatchOutputPath("out", c.input, c.extension), c.output) << c.input;
        EXPECT_EQ(BatchOutputPath("out/", c.input, c.extension), c.output) << c.input;
    }
}

TEST(CliBatchNames, ListsSkipEmptyLinesAndCarriageReturns) {
    ts::TempDir dir;
    const std::string text = "one.wav\r\n\ntwo words.wav\nlast.wav";
    const std::string list = dir.File("list.txt");
    ts::WriteFileBytes(list, std::vector<uint8_t>(text.begin(), text.end()));
    CliOptions options({}, {});
    AllowBatchOptions(options);
    const std::string argv0 = "x", a1 = "--files-from", a2 = list, a3 = "first.wav";
    char* argv[] = {const_cast<char*>(argv0.c_str()), const_cast<char*>(a1.c_str()),
                    const_cast<char*>(a2.c_str()), const_cast<char*>(a3.c_str())};
    ASSERT_TRUE(options.Parse(4, argv, 1));
    std::vector<std::string> inputs;
    std::string error;
    ASSERT_TRUE(CollectBatchInputs(options, inputs, error)) << error;
    EXPECT_EQ(inputs,
              (std::vector<std::string>{"first.wav", "one.wav", "two words.wav", "last.wav"}));
}

}  // namespace
