#pragma once

#include <QTabWidget>
#include <vector>

#include "Form/AnalyzerFrames.h"

class TAppDefault;
class TWaveControl;

// The analysis panel of an editor window: one tab per analysis page
// (narrow band, wide band, power, F0, formants) over the document of the
// window's wave view. The window owns it and forwards the document's
// changes; only the page shown analyses.
class TAnalysisPanel : public QTabWidget {
    Q_OBJECT
public:
    explicit TAnalysisPanel(QWidget* parent = nullptr);

    // Attaches every page to the document and follows its display and
    // selection from then on; the pages' display flags are written into
    // `settings` when their commands change them.
    void AttachDocument(TWaveControl* control, TAppDefault& settings);
    void ApplySettings(const TAppDefault& settings);
    // The display range or the sound changed: the page shown re-analyses
    // what it needs and every page repaints.
    void UpdateView();
    // The page shown analyses its display with the quick pass whatever the
    // scroll mode (a new channel, settings just applied), then every page
    // repaints.
    void QuickPass();
    // The selection moved: overlays only.
    void RefreshOverlays();

    TframeNBSpectrogram* NarrowBand() const { return nb; }
    TframeWBSpectrogram* WideBand() const { return wb; }
    TframePower* PowerPage() const { return power; }
    TframeFzero* FZeroPage() const { return fzero; }
    TframeFormant* FormantPage() const { return formant; }
    std::vector<TAnalyzerFrame*> Frames() const { return {nb, wb, power, fzero, formant}; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    TAppDefault* store = nullptr;
    TframeNBSpectrogram* nb;
    TframeWBSpectrogram* wb;
    TframePower* power;
    TframeFzero* fzero;
    TframeFormant* formant;
};
