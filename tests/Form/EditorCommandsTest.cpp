// The editor window's command families driven through their actions: the
// enable rules as a table over the one computed state, the file flows, the
// clipboard commands with undo, the process menu, the block search, the
// analyses, the F8 dispatcher, and two editors with their own shortcuts.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <memory>

#include "Engine/File/SndFileType.h"
#include "Engine/Wave/SoundClipboard.h"
#include "Engine/Wave/Wave.h"
#include "Engine/Wave/WaveObject.h"
#include "Form/AnalysisPanel.h"
#include "Form/DlgSignal.h"
#include "Form/DlgSoundFile.h"
#include "Form/EditorCommands.h"
#include "Form/FormTestSupport.h"
#include "Form/FrmAnalyzer.h"
#include "Form/WndEdit.h"
#include "Form/WndEditAnalysis.h"
#include "Platform/Audio/TestAudio.h"
#include "View/AudioPlayerAdapter.h"
#include "View/WaveControl.h"

namespace {

using formtest::MainWindowFixture;

// A clipboard of the test's own, so that tests never share the system's.
class MemoryClipboard : public SoundClipboard {
public:
    bool HasWave() override { return !image.empty(); }
    bool GetWave(std::vector<uint8_t>& out) override {
        out = image;
        return !image.empty();
    }
    bool SetWave(const std::vector<uint8_t>& in) override {
        image = in;
        return true;
    }
    std::vector<uint8_t> image;
};

// Which rows of the table a state enables.
struct RuleCase {
    const char* name;
    EditorState state;
    std::vector<std::pair<const char*, bool>> expected;
};

EditorState Loaded() {
    EditorState s;
    s.loaded = true;
    s.oneChannel = true;
    return s;
}

EditorState With(EditorState s, void (*change)(EditorState&)) {
    change(s);
    return s;
}

TEST(EditorCommandRules, EachRuleReadsItsConditions) {
    const RuleCase cases[] = {
        {"nothing open",
         EditorState{},
         {{"actFile_CloseFile", true},
          {"actFile_SaveAsFile", false},
          {"actEdit_SelectAll", false},
          {"actTool_Record", true},
          {"actTool_ToTop", true},
          {"actAnalysis_NSpectrogram", false}}},
        {"loaded, unmodified",
         Loaded(),
         {{"actFile_SaveFile", false},
          {"actFile_SaveAsFile", true},
          {"actFile_SaveSelection", false},
          {"actEdit_Cut", false},
          {"actEdit_Paste", false},
          {"actEdit_Undo", false},
          {"actTool_SearchForward", true},
          {"act_FFTAnalyzer", true},
          {"actView_PanLeft", false}}},
        {"modified",
         With(Loaded(), [](EditorState& s) { s.modified = true; }),
         {{"actFile_SaveFile", true}}},
        {"modified read-only",
         With(Loaded(),
              [](EditorState& s) {
                  s.modified = true;
                  s.readOnly = true;
                  s.selection = true;
                  s.clipboardSound = true;
              }),
         {{"actFile_SaveFile", false},
          {"actEdit_Cut", false},
          {"actEdit_Copy", true},
          {"actEdit_Paste", false},
          {"actEdit_Resampling", false},
          {"actSignalProc_TimeReverse", false},
          {"actSignalGen_Sin", false},
          {"actTool_Record", false}}},
        {"selection and clipboard",
         With(Loaded(),
              [](EditorState& s) {
                  s.selection = true;
                  s.clipboardSound = true;
                  s.undoAvailable = true;
              }),
         {{"actFile_SaveSelection", true},
          {"actEdit_Cut", true},
          {"actEdit_Copy", true},
          {"actEdit_Paste", true},
          {"actEdit_Del", true},
          {"actEdit_Undo", true},
          {"actFilter_Lowpass", true}}},
        {"playing",
         With(Loaded(),
              [](EditorState& s) {
                  s.playing = true;
                  s.selection = true;
                  s.clipboardSound = true;
                  s.undoAvailable = true;
              }),
         {{"actEdit_Undo", false},
          {"actEdit_Cut", false},
          {"actEdit_Copy", false},
          {"actEdit_Paste", false},
          {"actTimeWndFunc_FadeIn", false},
          {"actTool_PlayStop", true},
          {"actTool_PlaybackAll", false},
          {"actTool_PlaybackSelArea", true}}},
        {"dragging",
         With(Loaded(),
              [](EditorState& s) {
                  s.dragMode = 1;
                  s.selection = true;
              }),
         {{"actEdit_Cut", false},
          {"actEdit_Copy", false},
          {"actAnalysis_WSpectrogram", false},
          {"act_PowerAnalyze", true},
          {"actForRulesFunc_Mul", false}}},
        {"stereo, both channels",
         With(Loaded(),
              [](EditorState& s) {
                  s.stereo = true;
                  s.oneChannel = false;
              }),
         {{"actView_PanLeft", true},
          {"actView_PanCommon", true},
          {"actAnalysis_NSpectrogram", false},
          {"actF0_Analyze", false},
          {"actFormant_Analyze", false}}},
    };
    for (const RuleCase& c : cases) {
        for (const auto& [name, enabled] : c.expected) {
            const EditorCommand* command = FindEditorCommand(name);
            ASSERT_NE(command, nullptr) << name;
            EXPECT_EQ(command->enabled(c.state), enabled) << c.name << ": " << name;
        }
    }
}

TEST(EditorCommandRules, F8IsOneKeyForStoppingAndForTheFormants) {
    int holders = 0;
    for (const EditorCommand& command : EditorCommands()) {
        if (std::string_view(command.shortcut) == "F8") {
            ++holders;
            EXPECT_TRUE(command.dispatchedKey) << command.name;
        }
    }
    EXPECT_EQ(holders, 2);
    EditorState playingStereo = Loaded();
    playingStereo.oneChannel = false;
    playingStereo.playing = true;
    EXPECT_TRUE(EditorF8Enabled(playingStereo)) << "stopping needs no single channel";
    playingStereo.playing = false;
    EXPECT_FALSE(EditorF8Enabled(playingStereo));
    EXPECT_TRUE(EditorF8Enabled(Loaded()));
}

TEST(EditorFileHelpers, SelectionProposalsCountInTens) {
    const struct {
        const char* path;
        int counter;
        const char* expected;
    } cases[] = {
        {"/data/voice.wav", 10, "/data/voice_10.wav"},
        {"/data/voice.wav", 20, "/data/voice_20.wav"},
        {"/data/take.one.aiff", 10, "/data/take.one_10.aiff"},
        {"/data/noextension", 30, "/data/noextension_30"},
        {"", 10, "無題 2_10"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SelectionProposal(c.path, "無題 2", c.counter), QString(c.expected)) << c.path;
}

TEST(EditorFileHelpers, WithoutAChoiceSaveAsKeepsTheDocumentsEncoding) {
    const SoundFormat alaw(SoundEncoding::ALaw, ByteOrder::LittleEndian, 1, 8000, 8);
    const SoundFormat linear = WorkingFormat(2, 44100);
    const struct {
        const char* name;
        int type;
        int choice;
        SoundFormat document;
        SoundEncoding encoding;
        uint16_t bits;
    } cases[] = {
        {"A-law kept", kFileTypeWave, -1, alaw, SoundEncoding::ALaw, 8},
        {"linear kept", kFileTypeAiff, -1, linear, SoundEncoding::LinearPCM, 16},
        {"NSP's one format", kFileTypeNsp, -1, alaw, SoundEncoding::LinearPCM, 16},
        {"u-law only when chosen", kFileTypeWave, 3, linear, SoundEncoding::MuLaw, 8},
        {"choice 1 big-endian", kFileTypeWave, 1, alaw, SoundEncoding::LinearPCM, 16},
    };
    for (const auto& c : cases) {
        const SoundFormat target = SaveAsTargetFormat(c.type, c.choice, c.document);
        EXPECT_EQ(target.GetEncoding(), c.encoding) << c.name;
        EXPECT_EQ(target.GetBitsPerSample(), c.bits) << c.name;
        EXPECT_EQ(target.GetChannels(), c.document.GetChannels()) << c.name;
    }
}

class EditorCommandsTest : public MainWindowFixture {
protected:
    TfrmEdit* Open(const std::string& path, bool readOnly = false) {
        Settings().DisplaySize = 0.5;
        EXPECT_TRUE(window->OpenWaveFile(QString::fromStdString(path), {}, readOnly));
        Pump();
        TfrmEdit* editor = window->ActiveEditor();
        if (editor != nullptr)
            editor->SetClipboard(std::make_unique<MemoryClipboard>());
        return editor;
    }
    TfrmEdit* OpenTone(const std::string& name = "tone.wav", const std::string& seconds = "1") {
        return Open(Sound(name, "-r 16000 -b 16 -c 1", seconds));
    }
    static TWaveControl& Control(TfrmEdit* e) { return e->GetWaveControl(); }
    static uint32_t Frames(TfrmEdit* e) { return e->GetWave().FrameCount(); }
    static std::vector<int16_t> Samples(TfrmEdit* e) {
        Wave& wave = e->GetWave();
        std::unique_ptr<SoundStream> stream =
            wave.GetData().OpenReadStream(Scope(0, wave.FrameCount()), 0);
        std::vector<int16_t> samples(size_t(wave.FrameCount()) *
                                     wave.GetWorkingFormat().GetChannels());
        int32_t read = 0;
        if (!samples.empty())
            stream->Read(samples.data(), wave.FrameCount(), &read);
        return samples;
    }
    // Answers the sound save dialog with a name and the entry of a type.
    void AnswerSave(const std::string& path, int type) {
        window->dialogs = [this, path, type](QDialog& dialog) {
            auto* save = dynamic_cast<TSoundSaveDialog*>(&dialog);
            if (save == nullptr)
                return int(QDialog::Rejected);
            proposed = save->FileDialog()->TypedName();
            // The entry of the type: filters are 1-based in registry order.
            for (int index = 1; index <= 16; ++index) {
                save->SetFilterIndex(index);
                if (save->GetTypeId() == type)
                    break;
            }
            save->FileDialog()->SetTypedName(QString::fromStdString(path));
            return int(QDialog::Accepted);
        };
    }
    QString proposed;
};

TEST_F(EditorCommandsTest, CutCopyPasteDeleteAndUndoChangeTheSoundAndComeBack) {
    TfrmEdit* e = OpenTone();
    ASSERT_NE(e, nullptr);
    const std::vector<int16_t> original = Samples(e);
    ASSERT_EQ(original.size(), 16000u);
    EXPECT_FALSE(Enabled(e, "actEdit_Paste")) << "nothing on the clipboard yet";
    EXPECT_FALSE(Enabled(e, "actEdit_Cut")) << "nothing selected";

    struct Step {
        const char* command;
        FrameRange selection;
        uint32_t framesAfter;
    };
    const Step steps[] = {
        {"actEdit_Cut", {1000, 4000}, 12000},
        {"actEdit_Copy", {0, 2000}, 16000},
        {"actEdit_Del", {8000, 8000}, 8000},
    };
    for (const Step& step : steps) {
        Control(e).SetSelection(step.selection);
        Trigger(e, step.command);
        EXPECT_EQ(Frames(e), step.framesAfter) << step.command;
        EXPECT_TRUE(Enabled(e, "actEdit_Paste")) << step.command;
        if (step.framesAfter != 16000) {
            EXPECT_TRUE(e->GetWave().IsModified()) << step.command;
            Trigger(e, "actEdit_Undo");
            EXPECT_EQ(Samples(e), original) << step.command << " undone";
        }
    }
    // The clipboard holds the copied 2000 frames: pasting over a
    // 500-frame selection grows the sound by 1500.
    Control(e).SetSelection({3000, 500});
    Trigger(e, "actEdit_Paste");
    EXPECT_EQ(Frames(e), 17500u);
    Trigger(e, "actEdit_Undo");
    EXPECT_EQ(Samples(e), original);
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(EditorCommandsTest, ProcessMenuCommandsRunTheirDialogsAndUndo) {
    TfrmEdit* e = OpenTone();
    ASSERT_NE(e, nullptr);
    const std::vector<int16_t> original = Samples(e);
    struct Case {
        const char* command;
        bool changesFrames;
    };
    const Case cases[] = {
        {"actSignalProc_TimeReverse", false}, {"actSignalProc_Silence", false},
        {"actTimeWndFunc_FadeIn", false},     {"actFilter_Rectify", false},
        {"actSignalGen_Sin", true},
    };
    window->dialogs = [](QDialog&) { return int(QDialog::Accepted); };
    for (const Case& c : cases) {
        Control(e).SetSelection({4000, 4000});
        Trigger(e, c.command);
        EXPECT_NE(Samples(e), original) << c.command;
        EXPECT_EQ(Frames(e) != 16000, c.changesFrames) << c.command;
        Trigger(e, "actEdit_Undo");
        EXPECT_EQ(Samples(e), original) << c.command << " undone";
    }
    // The menu holds them in submenus of the signal-processing menu.
    QMenu* menu = nullptr;
    for (QMenu* m : e->Menus())
        if (m->objectName() == "mnuGroup4")
            menu = m;
    ASSERT_NE(menu, nullptr);
    QStringList submenus;
    for (QAction* a : menu->actions())
        if (a->menu() != nullptr)
            submenus << a->text();
    EXPECT_EQ(submenus,
              (QStringList{"時間窓(&W)", "四則演算(&R)", "フィルタ(&F)", "信号生成(&G)"}));
}

TEST_F(EditorCommandsTest, SaveAsWritesTheChosenTypeAndSaveKeepsTheOldFileOnFailure) {
    TfrmEdit* e = OpenTone();
    ASSERT_NE(e, nullptr);
    EXPECT_FALSE(Enabled(e, "actFile_SaveFile")) << "unmodified";
    Control(e).SetSelection({0, 8000});
    Trigger(e, "actEdit_Del");
    ASSERT_TRUE(Enabled(e, "actFile_SaveFile"));
    Trigger(e, "actFile_SaveFile");
    EXPECT_FALSE(e->GetWave().IsModified());
    const auto info = testsupport::Run("soxi -s " + testsupport::Quote(dir.File("tone.wav")));
    EXPECT_EQ(std::stoul(info.out), 8000u) << "the file holds the saved sound";

    // Save As without extension with the WAVE entry gets ".wav".
    AnswerSave(dir.File("copy"), kFileTypeWave);
    Trigger(e, "actFile_SaveAsFile");
    EXPECT_EQ(e->FilePath().toStdString(), dir.File("copy.wav"));
    EXPECT_EQ(e->windowTitle().toStdString(), dir.File("copy.wav"));
    EXPECT_TRUE(std::filesystem::exists(dir.File("copy.wav")));

    // A save into a folder that cannot be written fails with the document
    // and its old file untouched.
    Control(e).SetSelection({0, 1000});
    Trigger(e, "actEdit_Del");
    const std::string locked = dir.File("locked");
    std::filesystem::create_directory(locked);
    AnswerSave(locked + "/x.wav", kFileTypeWave);
    ::chmod(locked.c_str(), 0500);
    if (::geteuid() != 0) {
        Trigger(e, "actFile_SaveAsFile");
        EXPECT_EQ(e->FilePath().toStdString(), dir.File("copy.wav"));
        EXPECT_TRUE(e->GetWave().IsModified());
        ASSERT_FALSE(Texts().empty());
        EXPECT_EQ(Texts().back().rfind("ファイルの保存に失敗しました。", 0), 0u);
    }
    ::chmod(locked.c_str(), 0700);
}

TEST_F(EditorCommandsTest, SaveAsOntoTheFileAReadOnlyDocumentStreamsFromKeepsItsSound) {
    const std::string path = Sound("stream.wav", "-r 16000 -b 16 -c 1", "0.5");
    TfrmEdit* e = Open(path, true);
    ASSERT_NE(e, nullptr);
    ASSERT_TRUE(e->GetWave().IsReadOnly());
    const std::vector<int16_t> before = Samples(e);
    // Save onto itself: the read-only document streams from the very file.
    AnswerSave(path, kFileTypeWave);
    ASSERT_TRUE(Enabled(e, "actFile_SaveAsFile"));
    Trigger(e, "actFile_SaveAsFile");
    EXPECT_TRUE(messages.shown.empty()) << (Texts().empty() ? "" : Texts()[0]);
    EXPECT_EQ(Samples(e), before);
    const auto info = testsupport::Run("soxi -s " + testsupport::Quote(path));
    EXPECT_EQ(std::stoul(info.out), 8000u);
    const auto stat = testsupport::Run("sox " + testsupport::Quote(path) + " -n stat 2>&1");
    EXPECT_NE(stat.out.find("Maximum amplitude:     0.70"), std::string::npos) << stat.out;
}

TEST_F(EditorCommandsTest, SaveOfAReadOnlyDocumentTellsAndWritesNothing) {
    const std::string path = Sound("ro.wav", "-r 16000 -b 16 -c 1", "0.5");
    TfrmEdit* e = Open(path, true);
    ASSERT_NE(e, nullptr);
    e->GetWave().SetModified(true);
    e->ActionByName("actFile_SaveFile")->setEnabled(true);  // as a stale toolbar would
    const auto before = std::filesystem::last_write_time(path);
    e->ActionByName("actFile_SaveFile")->trigger();
    ASSERT_EQ(Texts().size(), 1u);
    EXPECT_EQ(Texts()[0], path + " は、読み出し専用のファイルです。");
    EXPECT_EQ(std::filesystem::last_write_time(path), before);
}

TEST_F(EditorCommandsTest, SavingTheSelectionProposesCountedNamesAndLeavesTheDocument) {
    TfrmEdit* e = OpenTone("voice.wav");
    ASSERT_NE(e, nullptr);
    Control(e).SetSelection({1600, 3200});
    AnswerSave(dir.File("part"), kFileTypeWave);
    Trigger(e, "actFile_SaveSelection");
    EXPECT_EQ(proposed, "voice_10.wav");
    EXPECT_EQ(e->SelectionCounter(), 20);
    const auto info = testsupport::Run("soxi -s " + testsupport::Quote(dir.File("part.wav")));
    EXPECT_EQ(std::stoul(info.out), 3200u);
    EXPECT_FALSE(e->GetWave().IsModified());
    EXPECT_EQ(Frames(e), 16000u);

    window->dialogs = [this](QDialog& dialog) {
        proposed = static_cast<TSoundSaveDialog&>(dialog).FileDialog()->TypedName();
        return int(QDialog::Rejected);
    };
    Trigger(e, "actFile_SaveSelection");
    EXPECT_EQ(proposed, "voice_20.wav");
    EXPECT_EQ(e->SelectionCounter(), 20) << "a cancelled save does not count";
}

TEST_F(EditorCommandsTest, BlockSearchSelectsTheNextLoudStretchOrSaysThereIsNone) {
    // 0.5 s silence, 0.5 s tone, 0.5 s silence.
    const std::string path = dir.File("blocks.wav");
    const auto made = testsupport::Run("sox -n -r 16000 -b 16 -c 1 " + testsupport::Quote(path) +
                                       " synth 0.5 sine 440 pad 0.5 0.5 2>&1");
    ASSERT_EQ(made.status, 0) << made.out;
    TfrmEdit* e = Open(path);
    ASSERT_NE(e, nullptr);
    Trigger(e, "actTool_SearchForward");
    const FrameRange found = Control(e).Navigation().selection;
    // The tone with the 250 ms margin on each side.
    EXPECT_NEAR(double(found.start), 8000 - 4000, 400);
    EXPECT_NEAR(double(found.length), 8000 + 8000, 800);
    EXPECT_TRUE(messages.shown.empty());

    Trigger(e, "actTool_SearchForward");
    ASSERT_EQ(Texts().size(), 1u);
    EXPECT_EQ(Texts()[0], "次のブロックが見つかりませんでした。");
    EXPECT_EQ(Control(e).Navigation().selection, found);

    Control(e).SetSelection({0, 0});
    Trigger(e, "actTool_SearchBackward");
    EXPECT_EQ(Control(e).Navigation().selection, found) << "from the end backwards";
}

TEST_F(EditorCommandsTest, BlockSearchOnBothChannelsAsksForOne) {
    TfrmEdit* e = Open(Sound("stereo.wav", "-r 16000 -b 16 -c 2", "0.5"));
    ASSERT_NE(e, nullptr);
    Trigger(e, "actTool_SearchForward");
    ASSERT_EQ(Texts().size(), 1u);
    EXPECT_EQ(Texts()[0], "両チャンネルでは機能しません。\n片チャンネルを選択してください。");
    // Focusing the left channel enables the single-channel analyses.
    EXPECT_FALSE(Enabled(e, "actF0_Analyze"));
    Trigger(e, "actView_PanLeft");
    EXPECT_EQ(e->GetWave().GetActiveChannel(), 1);
    EXPECT_TRUE(e->ActionByName("actView_PanLeft")->isChecked());
    EXPECT_TRUE(Enabled(e, "actF0_Analyze"));
    Trigger(e, "actView_PanCommon");
    EXPECT_EQ(e->GetWave().GetActiveChannel(), 0);
}

TEST_F(EditorCommandsTest, AnalysesRunWithTheProgressDisplayAndF8Dispatches) {
    TfrmEdit* e = OpenTone("speech.wav", "0.6");
    ASSERT_NE(e, nullptr);
    struct Case {
        const char* command;
        int page;
    };
    const Case cases[] = {
        {"actAnalysis_NSpectrogram", EditorAnalyses::NarrowBand},
        {"actAnalysis_WSpectrogram", EditorAnalyses::WideBand},
        {"act_PowerAnalyze", EditorAnalyses::Power},
        {"actF0_Analyze", EditorAnalyses::FZero},
    };
    for (const Case& c : cases) {
        Trigger(e, c.command);
        EXPECT_TRUE(e->Analyses().ran[c.page]) << c.command;
        EXPECT_EQ(e->Analyses().ActivePage(), c.page) << c.command;
        EXPECT_TRUE(e->GetAnalysisPanel().isVisibleTo(e)) << c.command;
        EXPECT_EQ(e->GetAnalysisPanel().currentIndex(), c.page) << c.command;
        EXPECT_FALSE(window->IsBusy()) << c.command << ": the progress display is gone";
    }
    // F8 while idle: the formants.
    QAction* f8 = e->findChild<QAction*>("actKey_F8");
    ASSERT_NE(f8, nullptr);
    e->UpdateActions();
    f8->trigger();
    EXPECT_TRUE(e->Analyses().ran[EditorAnalyses::Formant]);
    EXPECT_EQ(e->Analyses().ActivePage(), EditorAnalyses::Formant);
    Trigger(e, "actView_SpectrogramPanel");  // hides the panel
    EXPECT_FALSE(e->GetAnalysisPanel().isVisibleTo(e));

    // F8 while playing: stop, nothing analysed.
    TestAudioSystem system;
    Control(e).GetAudio().SetPlayer(std::make_unique<AudioPlayerAdapter>(system));
    Trigger(e, "actTool_PlaybackAll");
    ASSERT_TRUE(Control(e).GetAudio().IsPlaying());
    e->Analyses().ran[EditorAnalyses::Formant] = false;
    e->UpdateActions();
    f8->trigger();
    EXPECT_FALSE(Control(e).GetAudio().IsPlaying());
    EXPECT_FALSE(e->Analyses().ran[EditorAnalyses::Formant]);
    Control(e).GetAudio().SetPlayer(nullptr);
    EXPECT_TRUE(messages.shown.empty()) << (Texts().empty() ? "" : Texts()[0]);
}

TEST_F(EditorCommandsTest, TheSpectrumWindowOpensOnTheCursorAndFollowsIt) {
    TfrmEdit* e = OpenTone();
    ASSERT_NE(e, nullptr);
    Control(e).SetSelection({4000, 0});
    Trigger(e, "act_FFTAnalyzer");
    ASSERT_NE(e->AnalyzerWindow(), nullptr);
    EXPECT_TRUE(e->AnalyzerWindow()->isVisible());
    EXPECT_EQ(e->AnalyzerWindow()->GetPosition(), 4000u);
    Control(e).SetSelection({9000, 0});
    EXPECT_EQ(e->AnalyzerWindow()->GetPosition(), 9000u);
}

TEST_F(EditorCommandsTest, ShortcutsActInTheActiveEditorOnly) {
    TfrmEdit* first = OpenTone("one.wav");
    TfrmEdit* second = OpenTone("two.wav");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    ASSERT_EQ(window->ActiveEditor(), second);
    Control(first).SetSelection({0, 0});
    Control(second).SetSelection({0, 0});
    // Ctrl+A goes through the shortcut map of the window with the focus.
    Control(second).setFocus();
    Pump();
    QTest::keyClick(&Control(second), Qt::Key_A, Qt::ControlModifier);
    Pump();
    EXPECT_EQ(Control(second).Navigation().selection.length, 16000u);
    EXPECT_EQ(Control(first).Navigation().selection.length, 0u);
    // The toolbar's save is bound to the editor in front.
    Control(second).SetSelection({0, 4000});
    Trigger(second, "actEdit_Del");
    ASSERT_TRUE(Enabled(second, "actFile_SaveFile"));
    EXPECT_FALSE(Enabled(first, "actFile_SaveFile"));
    // F8 reaches its one dispatcher; Ctrl+W is the close command's alone
    // (the frame's own menu gave it up), and closes the editor in front.
    second->GetWave().SetModified(false);
    QTest::keyClick(&Control(second), Qt::Key_F8);
    Pump();
    EXPECT_TRUE(second->Analyses().ran[EditorAnalyses::Formant]);
    EXPECT_FALSE(first->Analyses().ran[EditorAnalyses::Formant]);
    QTest::keyClick(&Control(second), Qt::Key_W, Qt::ControlModifier);
    Pump();
    EXPECT_EQ(window->Editors(), QList<TfrmEdit*>{first});
}

}  // namespace
