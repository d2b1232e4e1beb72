#pragma once

#include <QSplitter>

class TWindowSizeDefault;

// The splitter between an editor's waveform (above) and its analysis panel
// (below). The panel takes `panelRatio` of the height of the part the
// splitter sits in, truncated, but never less than kMinimumHeight, or half
// that part when the part is too small for it (less still when not even
// that leaves the waveform its least height); the rule is applied when the
// panel shows and on every resize. Moving the splitter by hand sets the ratio
// and keeps it in WorkPanelSize for the editors opened next. While the panel
// is hidden the waveform has the whole splitter.
class TWorkPanelSplitter : public QSplitter {
    Q_OBJECT
public:
    // `sizes` is read for the start ratio and written when the user moves
    // the splitter; it must outlive the splitter.
    TWorkPanelSplitter(TWindowSizeDefault& sizes, QWidget* waveArea, QWidget* analysisPanel,
                       QWidget* parent = nullptr);

    // The least height of a shown panel when its part has room for it.
    static constexpr int kMinimumHeight = 128;
    // The panel's height for a part `mainHeight` pixels high.
    static int PanelHeight(double ratio, int mainHeight);

    double PanelRatio() const { return panelRatio; }
    // Lays the panel out by the rule for the part's present height.
    void FitPanel();

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int MainHeight() const;
    int WaveLeast() const;
    int PanelLeast(int mainHeight) const;
    void SetPanelHeight(int wanted);
    void OnMoved();

    TWindowSizeDefault& sizes;
    QWidget* waveArea;
    QWidget* analysisPanel;
    // Analysis panel height / main part height.
    double panelRatio;
};
