#include "Cli/PlotMarks.h"

#include <QPainter>

#include "Engine/Mark/MarkControl.h"
#include "Engine/Mark/MarkFiles.h"
#include "Settings/PreferenceGroups.h"
#include "View/MarkView.h"

namespace {

// The command line asks nothing: a question is answered No.
class SilentMarkPrompter : public MarkPrompter {
public:
    bool AskYesNo(const std::string&) override { return false; }
    Answer AskYesNoCancel(const std::string&) override { return Answer::Cancel; }
    void ShowInternalError(const std::string& unit, const std::string& operation, unsigned line,
                           int) override {
        error = unit + "::" + operation + " (" + std::to_string(line) + ")";
    }
    std::string error;
};

}  // namespace

bool DrawMarkFileOverPlot(QImage& image, const QRect& plot, int rulerHeight,
                          const SoundFormat& soundFormat, const Scope& display,
                          const std::string& marksPath, std::string& error) {
    SilentMarkPrompter prompter;
    TMarkViewControl control;
    if (!control.Create(soundFormat, prompter)) {
        error = "cannot make a mark set: " + prompter.error;
        return false;
    }
    std::vector<std::string> warnings;
    if (!LoadMarkFile(marksPath, *control.GetMarks(), error, warnings)) {
        error = marksPath + ": " + error;
        return false;
    }
    const TMarkDefault markDefaults(SettingsKey::kMark);  // never loaded: defaults
    TMarkView view(control);
    MarkStripState state;
    state.display = display;
    state.baseline = rulerHeight;
    state.splitChannels = true;
    const MarkStripMetrics metrics = MarkStripMetrics::Screen(markDefaults.LabelFontSize);
    QPainter painter(&image);
    view.Draw(painter, plot, state, metrics);
    return true;
}
