// The editor window's toolbar and window commands: the standard toolbar's
// check (the main window's toolbar, remembered), the short-time spectrum
// panel entry that stays hidden, closing every editor, and the View menu
// bringing its checks up to date as it opens.
#include <QAction>

#include "Engine/Wave/Wave.h"
#include "Form/EditorHost.h"
#include "Form/WndEdit.h"
#include "Settings/AppDefault.h"

bool EditorHost::BasicToolbarVisible() {
    return Settings().ToolbarInfo.Default;
}

void EditorHost::SetBasicToolbarVisible(bool visible) {
    Settings().ToolbarInfo.Default = visible;
}

void TfrmEdit::BindPanelCommands() {
    QAction* basic = ActionByName("actView_BasicToolbar");
    basic->setChecked(host.BasicToolbarVisible());
    connect(basic, &QAction::triggered, this,
            [this](bool shown) { host.SetBasicToolbarVisible(shown); });
    // The analysis panel has no short-time spectrum of its own: the command
    // exists for the menu's order and never shows.
    ActionByName("actView_VSpectrum")->setVisible(false);
    connect(ActionByName("actCloseAll"), &QAction::triggered, this,
            [this] { host.CloseAllEditors(); });
}

void TfrmEdit::OnViewMenuOpened() {
    // Either toolbar may have changed from elsewhere (the main window, the
    // other editors).
    ActionByName("actView_BasicToolbar")->setChecked(host.BasicToolbarVisible());
    ActionByName("actView_MarkToolbar")->setChecked(host.Settings().ToolbarInfo.Mark);
    const bool stereo = wave->GetWorkingFormat().GetChannels() == 2;
    for (const char* name : {"actView_PanLeft", "actView_PanRight", "actView_PanCommon"})
        ActionByName(name)->setEnabled(stereo);
}
