#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "Engine/Analysis/FZeroFileCommands.h"
#include "Engine/Wave/Wave.h"
#include "Engine/Wave/WaveObject.h"
#include "Support/TestSupport.h"

namespace ts = testsupport;

namespace {

// Answers the dialogs from a script and keeps what it was asked.
struct ScriptedF0Prompter : FZeroFilePrompter {
    struct Dialog {
        bool confirm = true;
        std::string path;  // empty keeps the proposal
        int filter = -1;   // -1 keeps the one selected
    };
    std::deque<Dialog> dialogs;
    std::deque<Answer> answers;
    std::vector<std::string> proposals, infos, errors, questions;
    std::vector<int> initialFilters;

    bool AskOpenPath(const std::string& title, const std::string& filter, const std::string& ext,
                     std::string& path, int& filterIndex) override {
        EXPECT_EQ(title, "F0ファイルを開く");
        EXPECT_EQ(filter, "テキスト形式(*.txt)|*.txt|F0ファイル(*.xf0)|*.xf0");
        EXPECT_EQ(ext, "txt");
        return Take(path, filterIndex);
    }
    bool AskSavePath(const std::string& title, const std::string&, std::string& path,
                     int& filterIndex) override {
        EXPECT_EQ(title, "F0ファイルに名前を付けて保存");
        proposals.push_back(path);
        initialFilters.push_back(filterIndex);
        return Take(path, filterIndex);
    }
    void Inform(const std::string& text) override { infos.push_back(text); }
    void ShowError(const std::string& text) override { errors.push_back(text); }
    Answer AskYesNoCancel(const std::string& text) override {
        questions.push_back(text);
        const Answer a = answers.front();
        answers.pop_front();
        return a;
    }
    bool Take(std::string& path, int& filterIndex) {
        const Dialog d = dialogs.front();
        dialogs.pop_front();
        if (!d.path.empty()) {
            path = d.path;
        }
        if (d.filter >= 0) {
            filterIndex = d.filter;
        }
        return d.confirm;
    }
};

void MakeSound(Wave& wave, uint16_t channels) {
    wave.NewSound(WorkingFormat(channels, 8000));
    wave.GetData().InsertSilence(0, 0, 8000);
    wave.SetFileName("/data/sound.wav");
}

std::string Head(const std::string& path) {
    const auto bytes = ts::ReadFileBytes(path);
    return std::string(bytes.begin(), bytes.begin() + std::min<size_t>(4, bytes.size()));
}

}  // namespace

// A text file the user imported is exported as text again, never
// overwritten with binary records.
TEST(FZeroFileCommands, ExportKeepsTheTypeOfTheFile) {
    ts::TempDir dir;
    Wave wave;
    MakeSound(wave, 1);
    FZeroPlotObject track;
    track.EnsureLayout(FZeroSoundLayout::Of(wave), false);
    ASSERT_TRUE(track.SaveText(dir.File("f0.txt")));
    ScriptedF0Prompter prompter;
    prompter.dialogs.push_back({true, dir.File("f0.txt"), FZeroFilePrompter::kTextFilter});
    FZeroPlotObject imported;
    ASSERT_TRUE(ImportFZeroFile(imported, wave, prompter));
    imported.SetFlag(3, 5, FZeroFlag::Voiced);
    EXPECT_EQ(ExportFZeroFile(imported, wave.GetFileName(), prompter), FZeroExportResult::Written);
    EXPECT_EQ(Head(dir.File("f0.txt")), "0\t0.");
    EXPECT_FALSE(imported.IsModified());
    // Unmodified: nothing to write.
    EXPECT_EQ(ExportFZeroFile(imported, wave.GetFileName(), prompter),
              FZeroExportResult::NothingToDo);
    EXPECT_TRUE(prompter.errors.empty());
}

// The filter chosen decides the reader, whatever the extension; a failed
// import says why and leaves the track.
TEST(FZeroFileCommands, ImportByTheChosenFilter) {
    ts::TempDir dir;
    Wave wave;
    MakeSound(wave, 2);
    wave.SetActiveChannel(0);
    FZeroPlotObject source;
    source.EnsureLayout({8000, 8000, 2, 2}, false);
    source.Records(1)[0].f0 = 200.0f;  // only the right channel has F0
    ASSERT_TRUE(source.SaveBinary(dir.File("binary.txt")));
    ScriptedF0Prompter prompter;
    prompter.dialogs.push_back({true, dir.File("binary.txt"), FZeroFilePrompter::kTextFilter});
    prompter.dialogs.push_back({true, dir.File("binary.txt"), FZeroFilePrompter::kBinaryFilter});
    prompter.dialogs.push_back({false, "", -1});
    FZeroPlotObject track;
    EXPECT_FALSE(ImportFZeroFile(track, wave, prompter));
    ASSERT_EQ(prompter.errors.size(), 1u);
    EXPECT_NE(prompter.errors[0].find("line 1"), std::string::npos) << prompter.errors[0];
    ASSERT_TRUE(ImportFZeroFile(track, wave, prompter));
    EXPECT_EQ(track.GetActiveChannel(), 1);
    EXPECT_EQ(wave.GetActiveChannel(), 2);  // the right channel is selected
    EXPECT_EQ(track.Records(1)[0].f0, 200.0f);
    EXPECT_FALSE(ImportFZeroFile(track, wave, prompter));  // cancelled
    EXPECT_EQ(prompter.errors.size(), 1u);
}

TEST(FZeroFileCommands, ExportOfANewOrReadOnlyTrack) {
    ts::TempDir dir;
    Wave wave;
    MakeSound(wave, 1);
    FZeroPlotObject track;
    track.EnsureLayout(FZeroSoundLayout::Of(wave), false);
    track.SetModified(true);
    ScriptedF0Prompter prompter;
    prompter.dialogs.push_back({false, "", -1});
    prompter.dialogs.push_back({true, dir.File("new.xf0"), -1});
    EXPECT_EQ(ExportFZeroFile(track, wave.GetFileName(), prompter), FZeroExportResult::NotWritten);
    EXPECT_EQ(prompter.proposals.back(), "/data/sound.xf0");
    EXPECT_EQ(ExportFZeroFile(track, wave.GetFileName(), prompter), FZeroExportResult::Written);
    EXPECT_EQ(track.GetFileName(), dir.File("new.xf0"));
    EXPECT_EQ(Head(dir.File("new.xf0")), "F0DT");

    track.SetModified(true);
    track.SetReadOnly(true);
    const auto before = ts::ReadFileBytes(dir.File("new.xf0"));
    EXPECT_EQ(ExportFZeroFile(track, wave.GetFileName(), prompter), FZeroExportResult::NotWritten);
    ASSERT_EQ(prompter.infos.size(), 1u);
    EXPECT_EQ(prompter.infos[0], dir.File("new.xf0") + " は、読み出し専用のファイルです。");
    EXPECT_EQ(ts::ReadFileBytes(dir.File("new.xf0")), before);
}

TEST(FZeroFileCommands, ExportAsForcesTheExtensionOfTheType) {
    ts::TempDir dir;
    Wave wave;
    MakeSound(wave, 1);
    FZeroPlotObject track;
    track.EnsureLayout(FZeroSoundLayout::Of(wave), false);
    ScriptedF0Prompter prompter;
    prompter.dialogs.push_back({true, dir.File("a.dat"), FZeroFilePrompter::kBinaryFilter});
    prompter.dialogs.push_back({true, dir.File("b.xf0"), FZeroFilePrompter::kTextFilter});
    EXPECT_EQ(ExportFZeroFileAs(track, wave.GetFileName(), prompter), FZeroExportResult::Written);
    EXPECT_EQ(prompter.proposals[0], "/data/sound");
    EXPECT_EQ(prompter.initialFilters[0], FZeroFilePrompter::kTextFilter);
    EXPECT_EQ(Head(dir.File("a.xf0")), "F0DT");
    EXPECT_EQ(track.GetFileName(), dir.File("a.xf0"));
    EXPECT_EQ(ExportFZeroFileAs(track, wave.GetFileName(), prompter), FZeroExportResult::Written);
    EXPECT_EQ(prompter.proposals[1], dir.File("a"));
    EXPECT_EQ(Head(dir.File("b.txt")), "0\t0.");
    EXPECT_EQ(track.GetFileType(), FZeroFileType::Text);
}

TEST(FZeroFileCommands, CloseAsksAboutAModifiedTrack) {
    ts::TempDir dir;
    Wave wave;
    MakeSound(wave, 1);
    using A = FZeroFilePrompter::Answer;
    struct Case {
        const char* name;
        bool named, modified;
        A answer;
        bool confirmSave;
        bool closes;
        const char* question;
    };
    const Case cases[] = {
        {"unmodified", true, false, A::Yes, true, true, ""},
        {"no", true, true, A::No, true, true,
         "F0値ファイル 'f0.xf0' は変更されています。保存しますか？"},
        {"cancel", true, true, A::Cancel, true, false,
         "F0値ファイル 'f0.xf0' は変更されています。保存しますか？"},
        {"yes, saved", true, true, A::Yes, true, true,
         "F0値ファイル 'f0.xf0' は変更されています。保存しますか？"},
        {"yes, dialog cancelled", false, true, A::Yes, false, false,
         "F0値ファイルは変更されています。保存しますか？"},
    };
    for (const Case& c : cases) {
        FZeroPlotObject track;
        track.EnsureLayout(FZeroSoundLayout::Of(wave), false);
        if (c.named) {
            ASSERT_TRUE(track.SaveBinary(dir.File("f0.xf0")));
        }
        track.SetModified(c.modified);
        ScriptedF0Prompter prompter;
        prompter.answers.push_back(c.answer);
        prompter.dialogs.push_back({c.confirmSave, dir.File("other.xf0"), -1});
        EXPECT_EQ(CloseFZeroFile(track, wave.GetFileName(), prompter), c.closes) << c.name;
        if (c.modified) {
            ASSERT_EQ(prompter.questions.size(), 1u) << c.name;
            EXPECT_EQ(prompter.questions[0], c.question) << c.name;
        } else {
            EXPECT_TRUE(prompter.questions.empty()) << c.name;
        }
    }
}
