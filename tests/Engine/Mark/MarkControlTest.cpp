#include "Engine/Mark/MarkControl.h"

#include <gtest/gtest.h>

#include <deque>

#include "Engine/Mark/MarkTestSupport.h"

using marktest::Format;
using marktest::Places;
using marktest::Recorder;
using Place = std::pair<uint32_t, int32_t>;

namespace {

// Answers from a script and keeps every question asked.
class ScriptedPrompter : public MarkPrompter {
public:
    bool AskYesNo(const std::string& text) override {
        questions.push_back(text);
        const bool yes = yesNo.empty() || yesNo.front();
        if (!yesNo.empty()) {
            yesNo.pop_front();
        }
        return yes;
    }
    Answer AskYesNoCancel(const std::string& text) override {
        questions.push_back(text);
        const Answer a = yesNoCancel.empty() ? Answer::Yes : yesNoCancel.front();
        if (!yesNoCancel.empty()) {
            yesNoCancel.pop_front();
        }
        return a;
    }
    void ShowInternalError(const std::string&, const std::string&, unsigned, int) override {
        ++internalErrors;
    }

    std::deque<bool> yesNo;
    std::deque<Answer> yesNoCancel;
    std::vector<std::string> questions;
    int internalErrors = 0;
};

struct Fixture {
    explicit Fixture(uint16_t channels = 1) {
        EXPECT_TRUE(control.Create(Format(channels), prompter));
    }
    MarkObject& Marks() { return *control.GetMarks(); }
    // Adds a mark outside any command (no selection change).
    MarkItem* Add(uint32_t position, int32_t channel = 0, const std::string& label = "",
                  bool locked = false) {
        return Marks().AddMark(channel, position, label, 0, locked);
    }
    void Select(std::initializer_list<int32_t> indexes) {
        Marks().ClearSelection();
        for (const int32_t i : indexes) {
            Marks().Item(i)->SetSelected(true);
        }
    }
    ScriptedPrompter prompter;
    TMarkViewControl control;
};

}  // namespace

TEST(MarkControl, AddCommandsSelectTheNewMarkInOneNotification) {
    Fixture f;
    f.Marks().GetColorTable().SetCurrentColor(4);
    f.Add(500);
    Recorder recorder(f.Marks());
    EXPECT_EQ(f.control.AddPointMark(0, 100), 0);
    EXPECT_EQ(recorder.count, 1);
    EXPECT_EQ(f.control.AddPeriodMark(0, 900, 700), 2);
    EXPECT_EQ(recorder.count, 2);
    const MarkItem& period = *f.Marks().Item(2);
    EXPECT_EQ(period.GetPosition(), 700u);
    EXPECT_EQ(period.GetLength(), 200u);
    EXPECT_EQ(period.GetColorIndex(), 4);
    EXPECT_EQ(f.Marks().GetSelection(), (std::vector<MarkItem*>{f.Marks().Item(2)}));
    // Taken places are refused and change nothing.
    EXPECT_EQ(f.control.AddPointMark(0, 100), -1);
    EXPECT_EQ(f.control.AddPeriodMark(0, 700, 800), -1);
    EXPECT_EQ(f.Marks().Count(), 3);
    EXPECT_EQ(f.Marks().GetSelection(), (std::vector<MarkItem*>{f.Marks().Item(2)}));
    // A current colour with no group gives colour 0.
    f.Marks().GetColorTable().SetCurrentColor(12);
    EXPECT_EQ(f.Marks().Item(f.control.AddPointMark(1, 100))->GetColorIndex(), 0);
}

TEST(MarkControl, SettersByIndexCheckTheirArguments) {
    Fixture f;
    f.Add(100);
    f.Add(200);
    EXPECT_FALSE(f.control.SetMarkColor(0, TMarkViewControl::kNoColorChange));
    EXPECT_TRUE(f.control.SetMarkColor(0, 3));
    EXPECT_FALSE(f.control.SetMarkColor(5, 3));
    EXPECT_FALSE(f.control.SetMarkLock(0, TMarkViewControl::kKeepLock));
    EXPECT_TRUE(f.control.SetMarkLock(0, TMarkViewControl::kLock));
    EXPECT_TRUE(f.Marks().Item(0)->IsLocked());
    EXPECT_TRUE(f.control.SetMarkLabel(1, "x"));
    EXPECT_FALSE(f.control.SetMarkLabel(2, "x"));
    EXPECT_FALSE(f.control.SetMarkPosition(0, -1));
    EXPECT_FALSE(f.control.SetMarkPosition(0, 1LL << 32));
    EXPECT_FALSE(f.control.SetMarkPosition(0, 200));  // taken on channel 0
    EXPECT_TRUE(f.control.SetMarkPosition(0, 300));
    EXPECT_EQ(Places(f.Marks()), (std::vector<Place>{{200, 0}, {300, 0}}));
    EXPECT_EQ(f.Marks().LastSelected(), f.Marks().Item(1));
}

TEST(MarkControl, SelectionSummaryAndToggleLock) {
    Fixture f;
    f.Add(100, 0, "a");
    f.Add(200, 0, "a", true);
    f.Add(300, 0, "b", true);
    struct Case {
        const char* name;
        std::vector<int32_t> selected;
        MarkSelectionSummary summary;
    };
    const Case cases[] = {
        {"none", {}, {0, "", -1, 2}},
        {"same label, mixed locks", {0, 1}, {2, "a", 0, 2}},
        {"both locked, labels differ", {1, 2}, {2, "", 0, 1}},
    };
    for (const Case& c : cases) {
        f.Marks().ClearSelection();
        for (const int32_t i : c.selected) {
            f.Marks().Item(i)->SetSelected(true);
        }
        const MarkSelectionSummary s = f.control.SelectionSummary();
        EXPECT_EQ(s.count, c.summary.count) << c.name;
        EXPECT_EQ(s.label, c.summary.label) << c.name;
        EXPECT_EQ(s.color, c.summary.color) << c.name;
        EXPECT_EQ(s.lock, c.summary.lock) << c.name;
    }
    f.control.ToggleLock();  // 1 and 2 are locked: unlock both
    EXPECT_FALSE(f.Marks().Item(1)->IsLocked());
    EXPECT_FALSE(f.Marks().Item(2)->IsLocked());
    f.Select({0, 2});
    f.control.ToggleLock();
    EXPECT_TRUE(f.Marks().Item(0)->IsLocked());
    f.Select({0, 1});
    f.control.ToggleLock();  // mixed: nothing
    EXPECT_TRUE(f.Marks().Item(0)->IsLocked());
    EXPECT_FALSE(f.Marks().Item(1)->IsLocked());
    f.control.SetSelectionColor(5);
    EXPECT_EQ(f.Marks().Item(0)->GetColorIndex(), 5);
    EXPECT_EQ(f.Marks().Item(1)->GetColorIndex(), 5);
    EXPECT_EQ(f.Marks().Item(2)->GetColorIndex(), 0);
}

TEST(MarkControl, NavigationSkipsHiddenMarksAndFiltersChannels) {
    Fixture f(2);
    f.Add(100, 1);
    f.Add(200, 2)->SetVisible(false);
    f.Add(300, 2);
    f.Add(400, 1)->SetColorIndex(3);
    f.Add(500, 1)->SetColorIndex(3);
    struct Case {
        const char* name;
        int32_t found;
        int32_t expected;
    };
    const Case cases[] = {
        {"next any", f.control.NextVisibleMark(0, false, 0), 2},
        {"next on channel 1", f.control.NextVisibleMark(0, true, 1), 3},
        {"next from before the head", f.control.NextVisibleMark(-1, false, 0), 0},
        {"none after the last", f.control.NextVisibleMark(4, false, 0), -1},
        {"previous any", f.control.PrevVisibleMark(3, false, 0), 2},
        {"previous on channel 2", f.control.PrevVisibleMark(4, true, 2), 2},
        {"previous hidden skipped", f.control.PrevVisibleMark(2, true, 2), -1},
        {"previous from past the end", f.control.PrevVisibleMark(99, false, 0), 4},
        {"same channel in stereo", f.control.NextSameColorMark(0, false), 3},
        {"same colour", f.control.NextSameColorMark(3, true), 4},
        {"start without a colour group", f.control.NextSameColorMark(7, false), -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.found, c.expected) << c.name;
    }
}

TEST(MarkControl, DeleteAsksAndDeletesWhatWasConfirmed) {
    using Answer = MarkPrompter::Answer;
    struct Case {
        const char* name;
        std::vector<int32_t> selected;
        std::deque<bool> yesNo;
        std::deque<Answer> yesNoCancel;
        std::vector<uint32_t> left;
        int32_t result;
        std::vector<std::string> questions;
    };
    // Marks at 0.5 s, 1 s (locked), 1.5 s and 2 s (locked) at 16 kHz.
    const Case cases[] = {
        {"one unlocked, yes",
         {2},
         {true},
         {},
         {8000, 16000, 32000},
         1,
         {"     1.500 秒 (3行目) のマークを削除してよろしいですか？"}},
        {"one locked, no",
         {1},
         {false},
         {},
         {8000, 16000, 24000, 32000},
         -1,
         {"     1.000 秒 (2行目) のマークは移動ロックされています\n削除してよろしいですか？"}},
        {"many, one locked kept",
         {0, 1, 2},
         {true},
         {Answer::No},
         {16000, 32000},
         -1,
         {"3 個のマークが選択されています。削除してよろしいですか？",
          "     1.000 秒 (2行目) のマークは移動ロックされています。\n削除してよろしいですか？"}},
        {"many, cancel deletes nothing",
         {3, 2, 1},
         {true},
         {Answer::Yes, Answer::Cancel},
         {8000, 16000, 24000, 32000},
         1,
         {"3 個のマークが選択されています。削除してよろしいですか？",
          "     2.000 秒 (4行目) のマークは移動ロックされています。\n削除してよろしいですか？",
          "     1.000 秒 (2行目) のマークは移動ロックされています。\n削除してよろしいですか？"}},
        {"many, no",
         {0, 2},
         {false},
         {},
         {8000, 16000, 24000, 32000},
         -1,
         {"2 個のマークが選択されています。削除してよろしいですか？"}},
        {"nothing selected", {}, {}, {}, {8000, 16000, 24000, 32000}, -1, {}},
    };
    for (const Case& c : cases) {
        Fixture f;
        f.Add(8000);
        f.Add(16000, 0, "", true);
        f.Add(24000);
        f.Add(32000, 0, "", true);
        f.Select({});
        for (const int32_t i : c.selected) {
            f.Marks().Item(i)->SetSelected(true);
        }
        f.prompter.yesNo = c.yesNo;
        f.prompter.yesNoCancel = c.yesNoCancel;
        Recorder recorder(f.Marks());
        EXPECT_EQ(f.control.DeleteSelectedMarks(0), c.result) << c.name;
        std::vector<uint32_t> left;
        for (const auto& [position, channel] : Places(f.Marks())) {
            left.push_back(position);
        }
        EXPECT_EQ(left, c.left) << c.name;
        EXPECT_EQ(f.prompter.questions, c.questions) << c.name;
        EXPECT_LE(recorder.count, 1) << c.name;
        if (c.left.size() < 4 && c.result >= 0) {
            EXPECT_EQ(f.Marks().LastSelected(), f.Marks().Item(c.result)) << c.name;
        }
    }
}

TEST(MarkControl, PairingJoinsPointMarksPerChannel) {
    Fixture f(2);
    f.Add(300, 0, "c");
    f.Add(100, 0, "a");
    f.Add(200, 0, "b");
    f.Add(150, 1, "");
    f.Add(250, 1, "y");
    f.Add(120, 2, "lone");
    f.Select({0, 1, 2, 3, 4, 5});
    Recorder recorder(f.Marks());
    f.control.PairSelectedMarks();
    EXPECT_EQ(recorder.count, 1);
    EXPECT_EQ(Places(f.Marks()), (std::vector<Place>{{100, 0}, {120, 2}, {150, 1}, {300, 0}}));
    const MarkItem& joined = *f.Marks().Item(0);
    EXPECT_EQ(joined.GetLabel(), "a\nb");
    EXPECT_EQ(joined.GetLength(), 100u);
    // One empty label: the two are put together without a line break.
    EXPECT_EQ(f.Marks().Item(2)->GetLabel(), "y");
    EXPECT_EQ(f.Marks().Item(2)->GetLength(), 100u);
    EXPECT_EQ(f.Marks().Item(1)->GetLength(), 0u);
    EXPECT_EQ(f.Marks().Item(3)->GetLabel(), "c");
    EXPECT_EQ(f.Marks().Item(3)->GetLength(), 0u);
}

TEST(MarkControl, UnpairingSplitsPeriodMarks) {
    Fixture f;
    MarkItem* period = f.Add(1000, 0, "v", true);
    period->SetLength(500);
    period->SetColorIndex(3);
    f.Add(3000)->SetLength(10);
    f.Add(3010);  // the second mark's end is taken already
    f.Select({0, 1});
    f.control.UnpairSelectedMarks();
    EXPECT_EQ(Places(f.Marks()), (std::vector<Place>{{1000, 0}, {1500, 0}, {3000, 0}, {3010, 0}}));
    const MarkItem& end = *f.Marks().Item(1);
    EXPECT_EQ(end.GetLabel(), "v");
    EXPECT_EQ(end.GetColorIndex(), 3);
    EXPECT_TRUE(end.IsLocked());
    EXPECT_TRUE(end.IsSelected());
    for (int32_t i = 0; i < f.Marks().Count(); ++i) {
        EXPECT_EQ(f.Marks().Item(i)->GetLength(), 0u) << i;
    }
}

TEST(MarkControl, SyncWithColorsHidesAndRepairsMarks) {
    Fixture f;
    f.Add(100)->SetColorIndex(2);
    f.Add(200)->SetColorIndex(9);
    f.Add(300)->SetColorIndex(0);
    f.Select({0, 2});
    f.Marks().GetColorTable().FindColor(2)->SetVisible(false);
    f.control.SyncWithColors();
    EXPECT_FALSE(f.Marks().Item(0)->IsVisible());
    EXPECT_FALSE(f.Marks().Item(0)->IsSelected());
    EXPECT_EQ(f.Marks().Item(1)->GetColorIndex(), 0);
    EXPECT_TRUE(f.Marks().Item(2)->IsSelected());
    EXPECT_EQ(f.Marks().SelectionCount(), 1);
}

TEST(MarkControl, LabelListFollowsLabelChanges) {
    Fixture f;
    f.control.AddPointMark(0, 10);
    f.control.AddPointMark(0, 20);
    f.control.AddPointMark(0, 30);
    f.control.SetMarkLabel(0, "sil");
    f.control.SetMarkLabel(1, "a");
    f.control.SetMarkLabel(2, "sil");
    const TLabelList& labels = *f.control.GetLabels();
    ASSERT_EQ(labels.Count(), 2);
    EXPECT_EQ(*labels.Get(0), "sil");
    EXPECT_EQ(labels.GetUses(0), 2);
    f.control.SetMarkLabel(2, "");
    EXPECT_EQ(labels.GetUses(0), 1);
}

TEST(MarkControl, RescaleMarksUsesTheSetsRate) {
    Fixture f;
    f.Add(16000)->SetLength(8000);
    EXPECT_TRUE(f.control.RescaleMarks(44100));
    EXPECT_EQ(f.Marks().Item(0)->GetPosition(), 44100u);
    EXPECT_EQ(f.Marks().Item(0)->GetLength(), 22050u);
    EXPECT_EQ(f.Marks().GetFormat().GetSamplingRate(), 44100u);
    EXPECT_FALSE(f.control.RescaleMarks(0));
}

TEST(MarkControl, QuestionsFormatSecondsWithoutTheLocale) {
    EXPECT_EQ(FormatMarkQuestion(kDeleteMarkQuestion, 12345.6789, 7),
              " 12345.679 秒 (7行目) のマークを削除してよろしいですか？");
    EXPECT_EQ(FormatMarkQuestion(kDeleteMarkQuestion, 0.0, 1),
              "     0.000 秒 (1行目) のマークを削除してよろしいですか？");
}
