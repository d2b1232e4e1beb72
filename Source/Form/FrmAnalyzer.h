#pragma once

#include <QWidget>
#include <cstdint>

#include "View/FFTAnalyzer.h"

class QCheckBox;
class QLabel;
class QSpinBox;
class TFFTAnalyzerDefault;

// The short-time spectrum window ("短時間スペクトル"): a resizable tool
// window over the editor with the power and frequency ranges and the
// logarithmic scale in a header row, and the plot of the spectrum and its
// envelope at the analysed position below. The analyzer and the settings
// are borrowed; the editor attaches its analyzer, calls ShowAt with the
// cursor and FollowPlayback with the playback position.
class TfrmAnalyzer : public QWidget {
    Q_OBJECT
public:
    // The plot's margins inside the paint box; the bottom one leaves room
    // for a horizontal scroll bar as well.
    static constexpr int kPlotLeft = 35;
    static constexpr int kPlotTop = 10;
    static constexpr int kPlotRight = 20;
    static constexpr int kPlotBottom = 20;
    static constexpr uint32_t kHintBgr = 0xF0CAA6;

    explicit TfrmAnalyzer(TFFTAnalyzerDefault& settings, QWidget* parent = nullptr);

    // Takes the analyzer: both frequency fields go up to half the
    // document's sampling rate, and the header is enabled.
    void Attach(TFFTAnalyzer* analyzer);
    // Analyses at `position` with the envelope settings and redraws.
    void ShowAt(uint32_t position);
    // A playback-cursor update: follows it while the window is shown and
    // following is not disabled in the settings.
    void FollowPlayback(uint32_t position);
    uint32_t GetPosition() const { return position; }

    SpectrumPlotRange Range() const;
    QRect PlotRect() const;
    QWidget* PaintBox() const { return paintBox; }
    QSpinBox* MinPowerField() const { return edMinPower; }
    QSpinBox* MaxPowerField() const { return edMaxPower; }
    QSpinBox* MinHzField() const { return edMinHz; }
    QSpinBox* MaxHzField() const { return edMaxHz; }
    QCheckBox* LogScaleBox() const { return chkLog; }
    QLabel* Hint() const { return hint; }

signals:
    // The window was shown (true) or closed (false): the editor keeps the
    // flag that playback following reads.
    void OpenChanged(bool open);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void LoadFields();
    void StoreFields();
    void OnFieldChanged();
    void Redraw();
    void PaintPlot();
    void ShowReadOut(const QPoint& point);

    TFFTAnalyzerDefault& settings;
    TFFTAnalyzer* analyzer = nullptr;
    uint32_t position = 0;
    bool settingFields = false;
    QSpinBox* edMinPower;
    QSpinBox* edMaxPower;
    QSpinBox* edMinHz;
    QSpinBox* edMaxHz;
    QCheckBox* chkLog;
    QWidget* header;
    QWidget* paintBox;
    QLabel* hint;
    QPoint lastReadOut{-1, -1};
};
