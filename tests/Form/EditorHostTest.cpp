// The editor window needs only its host's interface: it runs inside a fake
// host with no main window at all.
#include <gtest/gtest.h>

#include <QAction>
#include <QDialog>
#include <vector>

#include "Form/EditorHost.h"
#include "Form/WndEdit.h"
#include "Platform/Desktop/QtAppSupport.h"
#include "Platform/Desktop/ScriptedMessageService.h"
#include "Settings/AppDefault.h"
#include "Support/TestSupport.h"
#include "View/WaveControl.h"

namespace {

class FakeHost : public EditorHost {
public:
    TAppDefault& Settings() override { return settings; }
    bool UpdateProgress(const QString&, int, int, int) override { return true; }
    void AddRecentFile(const QString&, const SoundFormat&) override {}
    void RenameTab(TfrmEdit*) override {}
    int ExecDialog(QDialog&) override { return QDialog::Rejected; }
    bool IsActiveEditor(const TfrmEdit*) const override { return active; }
    void SetStartPosText(double seconds) override { starts.push_back(seconds); }
    void SetSelSizeText(double seconds) override { sizes.push_back(seconds); }
    void SetOffsetText(double seconds) override { offsets.push_back(seconds); }
    void SetSamplingRateText(int hz) override { rate = hz; }
    void CloseEditor(TfrmEdit* editor) override { closed.push_back(editor); }

    TAppDefault settings{TAppDefault::kDefaultsOnly};
    bool active = true;
    std::vector<double> starts, sizes, offsets;
    int rate = 0;
    std::vector<TfrmEdit*> closed;
};

TEST(EditorHostTest, AnEditorRunsInsideAFakeHost) {
    testsupport::App();
    FakeHost host;
    host.settings.DisplaySize = 0.5;
    ScriptedMessageService messages;
    TfrmEdit editor(host, messages, 3);
    ASSERT_TRUE(editor.NewEmptyDocument(1, 16000));
    EXPECT_EQ(editor.windowTitle(), "無題 3");
    EXPECT_EQ(editor.GetWaveControl().Navigation().display.length, 8000u);

    editor.GetWaveControl().SetSelection({0, 0});
    editor.GetWaveControl().SetDisplayStart(1600);
    EXPECT_EQ(host.rate, 16000);
    ASSERT_FALSE(host.offsets.empty());
    EXPECT_DOUBLE_EQ(host.offsets.back(), 0.1);

    host.active = false;  // another editor is in front: the status is not ours
    const size_t shown = host.offsets.size();
    editor.GetWaveControl().SetDisplayStart(0);
    EXPECT_EQ(host.offsets.size(), shown);

    editor.ActionByName("actFile_CloseFile")->trigger();
    EXPECT_EQ(host.closed, std::vector<TfrmEdit*>{&editor});
}

}  // namespace
