#include "Engine/Analysis/FZeroFileCommands.h"

#include <filesystem>

#include "Engine/Wave/Wave.h"

namespace {

std::string WithExtension(const std::string& path, const char* extension) {
    std::filesystem::path p(path);
    p.replace_extension(extension);
    return p.string();
}

std::string WithoutExtension(const std::string& path) {
    std::filesystem::path p(path);
    p.replace_extension();
    return p.string();
}

FZeroExportResult SaveAndReport(FZeroPlotObject& track, const std::string& path, FZeroFileType type,
                                FZeroFilePrompter& prompter) {
    if (!track.Save(path, type)) {
        prompter.ShowError(track.GetErrorText());
        return FZeroExportResult::NotWritten;
    }
    return FZeroExportResult::Written;
}

}  // namespace

std::string FZeroMessage(const std::string& text, const std::string& value) {
    std::string out = text;
    const size_t at = out.find("%s");
    if (at != std::string::npos) {
        out.replace(at, 2, value);
    }
    return out;
}

bool ImportFZeroFile(FZeroPlotObject& track, Wave& wave, FZeroFilePrompter& prompter) {
    std::string path;
    int filter = FZeroFilePrompter::kTextFilter;
    if (!prompter.AskOpenPath(UiText::Translate("FZeroTexts", FZeroTexts::kOpenTitle),
                              UiText::Translate("FZeroTexts", FZeroTexts::kFileFilter),
                              FZeroTexts::kOpenDefaultExtension, path, filter)) {
        return false;
    }
    const FZeroSoundLayout sound = FZeroSoundLayout::Of(wave);
    const bool loaded = filter == FZeroFilePrompter::kBinaryFilter ? track.LoadBinary(path, sound)
                                                                   : track.LoadText(path, sound);
    if (!loaded) {
        prompter.ShowError(track.GetErrorText());
        return false;
    }
    if (sound.channels > 1) {
        wave.SetActiveChannel(track.GetActiveChannel() == 0 ? 1 : 2);
    }
    track.EnsureLayout(FZeroSoundLayout::Of(wave), false);
    return true;
}

FZeroExportResult ExportFZeroFile(FZeroPlotObject& track, const std::string& soundFileName,
                                  FZeroFilePrompter& prompter) {
    if (!track.IsModified()) {
        return FZeroExportResult::NothingToDo;
    }
    if (track.IsReadOnly()) {
        prompter.Inform(FZeroMessage(UiText::Translate("FZeroTexts", FZeroTexts::kReadOnly),
                                     track.GetFileName()));
        return FZeroExportResult::NotWritten;
    }
    if (!track.GetFileName().empty()) {
        // The type the file was read or written as: a text file imported by
        // the user is never overwritten with binary data.
        const FZeroFileType type = track.GetFileType() == FZeroFileType::Text
                                       ? FZeroFileType::Text
                                       : FZeroFileType::Binary;
        return SaveAndReport(track, track.GetFileName(), type, prompter);
    }
    std::string path = WithExtension(soundFileName, ".xf0");
    int filter = FZeroFilePrompter::kBinaryFilter;
    if (!prompter.AskSavePath(UiText::Translate("FZeroTexts", FZeroTexts::kSaveTitle), "", path,
                              filter)) {
        return FZeroExportResult::NotWritten;
    }
    return SaveAndReport(track, path, FZeroFileType::Binary, prompter);
}

FZeroExportResult ExportFZeroFileAs(FZeroPlotObject& track, const std::string& soundFileName,
                                    FZeroFilePrompter& prompter) {
    const std::string& name = track.GetFileName().empty() ? soundFileName : track.GetFileName();
    std::string path = WithoutExtension(name);
    int filter = FZeroFilePrompter::kTextFilter;
    if (!prompter.AskSavePath(UiText::Translate("FZeroTexts", FZeroTexts::kSaveTitle),
                              UiText::Translate("FZeroTexts", FZeroTexts::kFileFilter), path,
                              filter)) {
        return FZeroExportResult::NotWritten;
    }
    const bool binary = filter == FZeroFilePrompter::kBinaryFilter;
    path = WithExtension(path, binary ? ".xf0" : ".txt");
    return SaveAndReport(track, path, binary ? FZeroFileType::Binary : FZeroFileType::Text,
                         prompter);
}

bool CloseFZeroFile(FZeroPlotObject& track, const std::string& soundFileName,
                    FZeroFilePrompter& prompter) {
    if (!track.IsModified()) {
        return true;
    }
    const std::string& name = track.GetFileName();
    const std::string question =
        name.empty() ? UiText::Translate("FZeroTexts", FZeroTexts::kCloseUnnamed)
                     : FZeroMessage(UiText::Translate("FZeroTexts", FZeroTexts::kCloseNamed),
                                    std::filesystem::path(name).filename().string());
    switch (prompter.AskYesNoCancel(question)) {
        case FZeroFilePrompter::Answer::Yes:
            return ExportFZeroFile(track, soundFileName, prompter) == FZeroExportResult::Written;
        case FZeroFilePrompter::Answer::No:
            return true;
        case FZeroFilePrompter::Answer::Cancel:
            break;
    }
    return false;
}
