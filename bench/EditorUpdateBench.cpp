// The editor window's update pass: the one state computed, then every
// command of the table enabled by its rule, as after each document,
// selection, player or focus change. Goal: 0.2 ms or less per pass.
// Measured on a loaded mono sound with a mark set of 1000 marks (the rules
// read the selected marks) and with no document.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDialog>
#include <QItemSelectionModel>
#include <QTableView>

#include "Engine/Mark/MarkObject.h"
#include "Engine/Wave/Wave.h"
#include "Form/EditorHost.h"
#include "Form/WndEdit.h"
#include "Platform/Desktop/MessageService.h"
#include "Settings/AppDefault.h"
#include "View/WaveControl.h"

namespace {

class BenchHost : public EditorHost {
public:
    TAppDefault& Settings() override { return settings; }
    bool UpdateProgress(const QString&, int, int, int) override { return true; }
    void AddRecentFile(const QString&, const SoundFormat&) override {}
    void RenameTab(TfrmEdit*) override {}
    int ExecDialog(QDialog&) override { return QDialog::Rejected; }
    bool IsActiveEditor(const TfrmEdit*) const override { return true; }
    void SetStartPosText(double) override {}
    void SetSelSizeText(double) override {}
    void SetOffsetText(double) override {}
    void SetSamplingRateText(int) override {}
    void CloseEditor(TfrmEdit*) override {}
    TAppDefault settings{TAppDefault::kDefaultsOnly};
};

class SilentMessages : public MessageService {
public:
    void ShowError(const std::string&, int) override {}
    void ShowInternalError(const std::string&, const std::string&, unsigned, int) override {}
    void ShowInformation(const std::string&) override {}
    void ShowWarning(const std::string&) override {}
    bool AskYesNo(const std::string&) override { return true; }
    Answer AskYesNoCancel(const std::string&) override { return Answer::No; }
};

QApplication& App() {
    static int argc = 1;
    static char name[] = "EditorUpdateBench";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
    return app;
}

void BM_UpdatePassLoadedWithMarks(benchmark::State& state) {
    App();
    BenchHost host;
    SilentMessages messages;
    TfrmEdit editor(host, messages, 1);
    editor.NewEmptyDocument(1, 16000);
    editor.GetWaveControl().SetSelection({0, 0});
    editor.SetEmptyMarkData();
    MarkObject& marks = *editor.Marks();
    marks.BeginUpdate();
    for (int i = 0; i < 1000; ++i)
        marks.AddMark(0, uint32_t(i) * 16, "", 0, false);
    marks.EndUpdate();
    marks.SelectOnly(500);
    for (auto _ : state)
        editor.UpdateActions();
}
BENCHMARK(BM_UpdatePassLoadedWithMarks)->Unit(benchmark::kMicrosecond);

// Every pass flips the selection rules (cut, copy, save selection, the
// filters...), so the actions really change and tell their menus.
void BM_UpdatePassFlipping(benchmark::State& state) {
    App();
    BenchHost host;
    SilentMessages messages;
    TfrmEdit editor(host, messages, 1);
    editor.NewEmptyDocument(1, 16000);
    Wave& wave = editor.GetWave();
    bool selected = false;
    for (auto _ : state) {
        selected = !selected;
        // The scope is set without its signal, so only the pass is timed.
        wave.SelectionScope().Assign(Scope(0, selected ? 100 : 0));
        editor.UpdateActions();
    }
}
BENCHMARK(BM_UpdatePassFlipping)->Unit(benchmark::kMicrosecond);

// An editor of a new mono sound with a mark set of `count` marks, 16
// frames apart.
struct MarkedEditor {
    explicit MarkedEditor(int count) {
        App();
        editor.NewEmptyDocument(1, 16000);
        editor.SetEmptyMarkData();
        MarkObject& set = Marks();
        set.BeginUpdate();
        for (int i = 0; i < count; ++i)
            set.AddMark(0, uint32_t(i) * 16, "", 0, false);
        set.EndUpdate();
    }
    MarkObject& Marks() { return *editor.Marks(); }

    BenchHost host;
    SilentMessages messages;
    TfrmEdit editor{host, messages, 1};
};

constexpr int kLongList = 20000;

// A long mark list: the pass reads the selection only, and choosing
// another mark reaches the list as a change of its selection, not of its
// rows (no rebuild, no item per mark).
void BM_UpdatePassTwentyThousandMarks(benchmark::State& state) {
    MarkedEditor marked(kLongList);
    marked.Marks().SelectOnly(kLongList / 2);
    for (auto _ : state)
        marked.editor.UpdateActions();
}
BENCHMARK(BM_UpdatePassTwentyThousandMarks)->Unit(benchmark::kMicrosecond);

void BM_SelectMarkInTwentyThousand(benchmark::State& state) {
    MarkedEditor marked(kLongList);
    int32_t index = 0;
    for (auto _ : state) {
        index = (index + 7919) % kLongList;
        marked.Marks().SelectOnly(index);
    }
}
BENCHMARK(BM_SelectMarkInTwentyThousand)->Unit(benchmark::kMicrosecond);

// The other way: a row chosen in the list reaches the marks and the cursor.
void BM_ClickRowInTwentyThousand(benchmark::State& state) {
    MarkedEditor marked(kLongList);
    QTableView& list = *marked.editor.MarkList();
    int row = 0;
    for (auto _ : state) {
        row = (row + 7919) % kLongList;
        list.selectionModel()->select(
            list.model()->index(row, 0),
            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
}
BENCHMARK(BM_ClickRowInTwentyThousand)->Unit(benchmark::kMicrosecond);

void BM_UpdatePassEmpty(benchmark::State& state) {
    App();
    BenchHost host;
    SilentMessages messages;
    TfrmEdit editor(host, messages, 1);
    for (auto _ : state)
        editor.UpdateActions();
}
BENCHMARK(BM_UpdatePassEmpty)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
