#include <QCoreApplication>
#include <cerrno>
#include <memory>
#include <new>
#include <string>
#include <string_view>

#include "Form/AudioSeams.h"
#include "Form/DlgOption.h"
#include "Form/WndEdit.h"
#include "Form/WndMain.h"
#include "Platform/Desktop/MessageService.h"
#include "Settings/AppDefault.h"
#include "Settings/OptionsModel.h"

// The options command of the main window and the application of new
// settings to the open editors.

namespace {

constexpr const char* kUnit = "Source/Form/WndMain";

// A message of the options in the user's language: the stored text is
// matched against the message patterns, the part that stood for "%1"
// carried over into the translated pattern.
std::string TranslatedOptionText(const std::string& text) {
    for (const char* pattern :
         {kMsg503, kMsg510, kMsgRateRange, kMsgOutDeviceMissing, kMsgInDeviceMissing}) {
        const std::string_view whole = pattern;
        const size_t at = whole.find("%1");
        const QString translated = QCoreApplication::translate("OptionsModel", pattern);
        if (at == std::string_view::npos) {
            if (text == whole)
                return translated.toStdString();
            continue;
        }
        const std::string_view prefix = whole.substr(0, at);
        const std::string_view suffix = whole.substr(at + 2);
        if (text.size() >= prefix.size() + suffix.size() && text.starts_with(prefix) &&
            text.ends_with(suffix)) {
            const std::string value =
                text.substr(prefix.size(), text.size() - prefix.size() - suffix.size());
            return translated.arg(QString::fromStdString(value)).toStdString();
        }
    }
    return text;
}

void ShowOptionMessages(const OptionsChange& change, MessageService& messages) {
    for (const OptionMessage& message : change.messages) {
        const std::string text = TranslatedOptionText(message.text);
        if (message.kind == OptionMessage::Kind::Error)
            messages.ShowError(text, 0);
        else
            messages.ShowInformation(text);
    }
}

}  // namespace

OptionDeviceLists TfrmMain::DeviceLists() const {
    AudioDeviceNames& names = *GetAudioServices().deviceNames;
    OptionDeviceLists lists{names.OutputDevices(), names.InputDevices()};
    // Without a sound system the lists offer what is stored, so that
    // nothing changes.
    if (lists.outputs.empty())
        lists.outputs.push_back(appSettings->Audio.WaveOutDevice);
    if (lists.inputs.empty())
        lists.inputs.push_back(appSettings->Audio.WaveInDevice);
    return lists;
}

void TfrmMain::ShowOptions() {
    TAppDefault& settings = *appSettings;
    const OptionDeviceLists lists = DeviceLists();
    std::unique_ptr<TfrmOptionDlg> dialog;
    try {
        dialog = std::make_unique<TfrmOptionDlg>(lists, this);
    } catch (const std::bad_alloc&) {
        messages.ShowInternalError(kUnit, "actOptionExecute", __LINE__, ENOMEM);
        return;
    }
    dialog->runDialog = [this](QDialog& custom) { return RunDialog(custom); };
    dialog->SetValues(OptionsModel::Load(settings, lists));
    // Window widths are checked against the document in front.
    TfrmEdit* active = ActiveEditor();
    const uint32_t referenceRate = active != nullptr
                                       ? active->GetWave().GetWorkingFormat().GetSamplingRate()
                                       : uint32_t(settings.SoundInfo.SamplingRate);
    if (RunDialog(*dialog) != QDialog::Accepted)
        return;
    const OptionsChange change = OptionsModel::Store(dialog->Values(), referenceRate, settings);
    dialog.reset();
    ShowOptionMessages(change, messages);
    ApplyOptions(change);
}

void TfrmMain::ApplyOptions(const OptionsChange& change) {
    for (TfrmEdit* editor : Editors())
        editor->ApplySettings(*appSettings, change);
}

void TfrmMain::ReplaceMissingDevices() {
    OptionsChange change;
    change.messages = OptionsModel::ReplaceMissingDevices(*appSettings, DeviceLists());
    if (change.messages.empty())
        return;
    change.outputDevice = change.inputDevice = true;
    ShowOptionMessages(change, messages);
    ApplyOptions(change);
}
