#pragma once

#include <QAction>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "Engine/Analysis/FormantAnalyze.h"
#include "View/AnalysisPages.h"
#include "View/FZeroPlot.h"
#include "View/PowerAnalyze.h"
#include "View/Spectrogram.h"
#include "View/SpectrogramPage.h"

class TAppDefault;
class TWaveControl;

// What the editor window calls on every page of its analysis panel.
class TAnalyzerFrameInterface {
public:
    virtual ~TAnalyzerFrameInterface() = default;
    // (Re)builds the page's layers for the document of `control`, makes the
    // analysis object when there is none or the document changed, and
    // analyses the display when the page is visible.
    virtual void AttachDocument(TWaveControl* control) = 0;
    // Repaints; a stored result of another range is re-analysed first.
    virtual void UpdateView() = 0;
    // Repaints the plot and the axis strip.
    virtual void RefreshView() = 0;
    // Drag feedback over the plot: the inverted columns between two x, and
    // the mark view's drag line; -1 removes them.
    virtual void InvertColumn(int left, int right) = 0;
    virtual void DrawDragLine(int x) = 0;
    // Copies the settings the page draws and analyses with.
    virtual void ApplySettings(const TAppDefault& settings) = 0;
    virtual void AnalyzeDisplay(bool forced) = 0;
};

// The common body of the pages: the axis strip and the plot paint boxes
// side by side, driven by the page's layer controls.
class TAnalyzerFrame : public QWidget, public TAnalyzerFrameInterface {
    Q_OBJECT
public:
    TAnalyzerFrame(AnalysisPageKind kind, const QString& plotName, const QString& axisName,
                   QWidget* parent = nullptr);
    ~TAnalyzerFrame() override;

    void AttachDocument(TWaveControl* control) override;
    void UpdateView() override;
    void RefreshView() override;
    void InvertColumn(int left, int right) override;
    void DrawDragLine(int x) override;
    void ApplySettings(const TAppDefault& settings) override;
    void AnalyzeDisplay(bool forced) override;

    ViewPage* Page() const { return page.get(); }

signals:
    // A page command changed a display flag (StoreDisplayFlags keeps it).
    void displayFlagsChanged();

public:
    TViewPaintBox* PlotBox() const { return plotBox; }
    TViewPaintBox* AxisBox() const { return axisBox; }
    // Writes the display flags the page's commands change into the
    // settings (F0 and formant pages; they persist the moment they change).
    virtual void StoreDisplayFlags(TAppDefault&) const {}
    // The mark strip's layer for the pages built from now on.
    void SetMarkLayerFactory(MarkLayerFactory factory) { markLayer = std::move(factory); }

protected:
    // The frame's own analysis objects for a document.
    virtual void CreateAnalysis(Wave* wave) = 0;
    virtual PageSources Sources() = 0;
    // True when the stored result belongs to another range than the display.
    virtual bool NeedsAnalysis() const { return false; }
    virtual void Analyze(bool forced) = 0;
    virtual void Apply(const TAppDefault& settings) = 0;
    // Display flags evaluated before each drawing (layer visibility).
    virtual void PrepareLayers() {}

    void resizeEvent(QResizeEvent* event) override;
    QSize PlotSize() const;
    Wave* CurrentWave() const;
    // Makes the page's layers again over what Sources() gives now.
    void Rebuild();
    TWaveControl* control = nullptr;

private:
    AnalysisPageKind kind;
    TViewPaintBox* plotBox;
    TViewPaintBox* axisBox;
    std::unique_ptr<ViewPage> page;
    MarkLayerFactory markLayer;
    Wave* attachedWave = nullptr;
    class DragFeedbackLayer;
    DragFeedbackLayer* feedback = nullptr;
    bool resizePending = false;
};

class TframeWave : public TAnalyzerFrame {
    Q_OBJECT
public:
    explicit TframeWave(QWidget* parent = nullptr);

protected:
    void CreateAnalysis(Wave*) override {}
    PageSources Sources() override;
    void Analyze(bool) override {}
    void Apply(const TAppDefault&) override {}
};

// The narrow- and wide-band spectrogram pages.
class TframeSpectrogram : public TAnalyzerFrame {
    Q_OBJECT
public:
    TframeSpectrogram(bool narrow, QWidget* parent = nullptr);
    TFFTSpectrogram* Spectrogram() const { return spectrogram.get(); }
    // The analysis the user asked for: the display at the settings' frame
    // shift, with the messages and the progress display the owner gave
    // the spectrogram; then the page repaints. False when nothing could be
    // analysed.
    bool AnalyzeRequested();
    // The top of the band shown (NBDisplayWidth or WBDisplayWidth), within
    // half the sound's rate; setting it takes effect at the next analysis.
    uint32_t DisplayWidthHz() const;
    void SetDisplayWidthHz(uint32_t hz);

protected:
    void CreateAnalysis(Wave* wave) override;
    PageSources Sources() override;
    bool NeedsAnalysis() const override;
    void Analyze(bool forced) override;
    void Apply(const TAppDefault& settings) override;

private:
    bool narrow;
    std::unique_ptr<TFFTSpectrogram> spectrogram;
    SpectrogramSettings settings;
    int scrollMode = 0;
    bool fullAnalysisPending = false;
};

class TframeNBSpectrogram : public TframeSpectrogram {
    Q_OBJECT
public:
    explicit TframeNBSpectrogram(QWidget* parent = nullptr) : TframeSpectrogram(true, parent) {}
};
class TframeWBSpectrogram : public TframeSpectrogram {
    Q_OBJECT
public:
    explicit TframeWBSpectrogram(QWidget* parent = nullptr) : TframeSpectrogram(false, parent) {}
};

class TframePower : public TAnalyzerFrame {
    Q_OBJECT
public:
    explicit TframePower(QWidget* parent = nullptr);
    TPowerAnalyze* Power() const { return power.get(); }

protected:
    void CreateAnalysis(Wave* wave) override;
    PageSources Sources() override;
    bool NeedsAnalysis() const override;
    void Analyze(bool forced) override;
    void Apply(const TAppDefault& settings) override;

private:
    std::unique_ptr<TPowerAnalyze> power;
    double dispMaxDb = 90;
    int scrollMode = 0;
};

class TframeFzero : public TAnalyzerFrame {
    Q_OBJECT
public:
    explicit TframeFzero(QWidget* parent = nullptr);
    FZeroPlot* Plot() const { return plot.get(); }
    bool UnderlayShown() const { return underlay; }
    // actF0_SpectroShow: the spectrogram under the points, on a linear axis.
    QAction* SpectroShowAction() const { return actSpectroShow; }
    void SetUnderlayShown(bool shown);
    void StoreDisplayFlags(TAppDefault& settings) const override;

protected:
    void CreateAnalysis(Wave* wave) override;
    PageSources Sources() override;
    bool NeedsAnalysis() const override;
    void Analyze(bool forced) override;
    void Apply(const TAppDefault& settings) override;
    void PrepareLayers() override;

private:
    bool UnderlayStale() const;
    std::unique_ptr<FZeroPlot> plot;
    std::unique_ptr<TFFTSpectrogram> spectrogram;
    FZeroPointStyle style;
    SpectrogramSettings underlaySettings;
    bool underlay = false;
    bool logScale = false;
    QAction* actSpectroShow = nullptr;
};

class TframeFormant : public TAnalyzerFrame {
    Q_OBJECT
public:
    enum class Underlay { NarrowBand, WideBand, Lpc };
    explicit TframeFormant(QWidget* parent = nullptr);
    // The tracks of the channel focused now; each channel (both, left,
    // right) keeps its own, so focusing a channel again shows its tracks.
    TFormantAnalyze* Formants() const;
    void SetUnderlay(Underlay value);
    void SetFormantsShown(bool shown);
    void SetSpectrogramShown(bool shown);
    bool FormantsShown() const { return formantsShown; }
    bool SpectrogramShown() const { return spectrogramShown; }
    Underlay CurrentUnderlay() const { return underlay; }
    // The pop-up menu's commands by name (actFormant_ShowFormant, ...).
    QAction* ActionByName(const QString& name) const;
    void StoreDisplayFlags(TAppDefault& settings) const override;

protected:
    void CreateAnalysis(Wave* wave) override;
    PageSources Sources() override;
    bool NeedsAnalysis() const override;
    void Analyze(bool forced) override;
    void Apply(const TAppDefault& settings) override;
    void PrepareLayers() override;

private:
    TSpectrogramObject* Current() const;
    void ApplyUnderlays();
    // Applies `change` to the tracks of every channel.
    void ForEachTrack(const std::function<void(TFormantAnalyze&)>& change);
    std::array<std::unique_ptr<TFormantAnalyze>, 3> tracks;
    // The tracks the page's layers draw.
    TFormantAnalyze* formants = nullptr;
    std::unique_ptr<TPartialSpectrogram> fft;
    std::unique_ptr<TLPCSpectrogram> lpc;
    FormantDotStyle style;
    SpectrogramSettings nbSettings, wbSettings, lpcSettings;
    Underlay underlay = Underlay::WideBand;
    void MakeActions();
    void UpdateActions();
    bool spectrogramShown = true;
    bool formantsShown = true;
    bool voiceOnly = true;  // the FFT underlay blanked outside vowels
    bool logScale = false;
    QList<QAction*> actions;
};

// The stretches of a sound outside the vowel intervals (ms), which the
// formant page's FFT underlay paints out; none when no vowel is known.
std::vector<std::pair<uint32_t, uint32_t>> UnvoicedIntervals(
    const std::vector<std::pair<uint32_t, uint32_t>>& voiced, const Wave& wave);
