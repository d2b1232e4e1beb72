#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "Engine/Analysis/AnalysisProgress.h"
#include "Engine/Analysis/FZeroFileCommands.h"
#include "Engine/Analysis/FZeroPlotObject.h"

class QPainter;
class QRect;
class Wave;

// The view state of the F0 plot that editing needs: the band and time span
// shown, the plot's size in pixels, and the rubber-band rectangle the user
// draws to pick frames and a frequency band. Coordinates are plot pixels,
// y growing downwards.
class FZeroPlotControl {
public:
    // A press this close to a corner of the rectangle (in x and in y) drags
    // that corner.
    static constexpr int kHandlePixels = 9;
    // The side of the squares drawn at the corners of an active rectangle.
    static constexpr int kHandleSquare = 6;

    enum class Cursor { Cross, SizeDiagonal };

    struct Point {
        int x = 0;
        int y = 0;
    };

    virtual ~FZeroPlotControl() = default;

    // The band shown (Hz), the scale kind, the time span shown (ms) and the
    // plot's size; the view sets them before every paint.
    void SetBand(int32_t lowHz, int32_t highHz, bool logScale);
    void SetTimeSpan(int64_t startMs, int64_t lengthMs);
    void SetPlotSize(int width, int height);
    // The time of the last frame, which limits the rectangle.
    void SetLastFrameMs(int64_t ms) { lastFrameMs = ms; }

    void MouseDown(int x, int y);
    // Returns the cursor to show.
    Cursor MouseMove(bool leftButton, int x, int y);
    void MouseUp(int x, int y);
    void ClearSelection();

    bool IsSelectionActive() const { return selectionActive; }
    bool IsDragging() const { return dragging; }
    Point GetAnchor() const { return anchor; }
    Point GetCorner() const { return corner; }

    // The rectangle's band and time range, from its edges.
    int32_t SelLowHz() const { return selLowHz; }
    int32_t SelHighHz() const { return selHighHz; }
    int64_t SelStartMs() const { return selStartMs; }
    int64_t SelEndMs() const { return selEndMs; }

    // The rubber band while dragging, or the corner squares of an active
    // rectangle, over the plot whose top left is plot's.
    void DrawSelection(QPainter& painter, const QRect& plot) const;

    // Called whenever the rectangle changes, to repaint the overlay.
    std::function<void()> onChanged;

protected:
    void UpdateDerivedRanges();
    int ClampX(int x) const;
    int ClampY(int y) const;
    double FrequencyAtPixel(int y) const;

    int32_t dispLowHz = 60;
    int32_t dispHighHz = 450;
    bool logScale = false;
    int64_t visibleStartMs = 0;
    int64_t visibleSpanMs = 0;
    int64_t lastFrameMs = 0;
    int plotWidth = 0;
    int plotHeight = 0;

    Point anchor;
    Point corner;
    int left = 0, top = 0, right = 0, bottom = 0;  // the normalised rectangle
    bool selectionActive = false;
    bool dragging = false;
    int32_t selLowHz = 0;
    int32_t selHighHz = 0;
    int64_t selStartMs = 0;
    int64_t selEndMs = 0;
};

// The F0 plot of an editor: the F0 document of its sound and the commands of
// the F0 page. It owns the document (made on first use, replaced after a
// close); the sound is borrowed.
class FZeroPlot : public FZeroPlotControl {
public:
    explicit FZeroPlot(Wave* wave) : wave(wave) {}

    // The F0 preferences, set before every command (ApplySettings).
    void SetSettings(const FZeroAnalysisSettings& value) { settings = value; }
    const FZeroAnalysisSettings& GetSettings() const { return settings; }
    void SetProgress(AnalysisProgress* display) { progress = display; }

    // The F0 document, made with the settings' frame shift on first use.
    FZeroPlotObject& Document();
    bool HasDocument() const { return document != nullptr; }
    // Drops the document (after the close command); the next use makes a
    // new one.
    void CloseDocument() { document.reset(); }

    // The flag commands and Recalculate: a rectangle exists and the document
    // may be changed.
    bool CanEdit() const;

    // Sets the frame shift from the settings and checks the track against
    // the sound.
    bool EnsureLayout(bool force);

    // The full analysis of the selection, or of the displayed range when
    // nothing is selected; a selection then becomes the displayed range.
    // `dispMaxHz` (the F0 group's DispMaxHz) is raised to the next whole kHz
    // above the largest voiced F0 when that passes it.
    FZeroRunStatus AnalyzeAll(int32_t& dispMaxHz);
    // Re-estimates the frames of the rectangle with its band as the search
    // range. The spectrogram widths (NBDisplayWidth and WBDisplayWidth) are
    // raised as the F0 maximum is by AnalyzeAll when the largest F0 passes
    // nbDisplayWidth.
    FZeroRunStatus Recalculate(int32_t& nbDisplayWidth, int32_t& wbDisplayWidth);
    // Assigns a category to the frames of the rectangle.
    bool SetFlag(FZeroFlag flag);
    // Resets the shown channel after `confirm` (asked with the clear
    // question) agrees. False when it did not.
    bool Clear(const std::function<bool(const std::string& question)>& confirm);

    // The F0 file commands over this plot's document, with the frame shift
    // of the settings (see FZeroFileCommands.h). CloseFile drops the
    // document when the user lets it go.
    bool ImportFile(FZeroFilePrompter& prompter);
    FZeroExportResult ExportFile(FZeroFilePrompter& prompter);
    FZeroExportResult ExportFileAs(FZeroFilePrompter& prompter);
    bool CloseFile(FZeroFilePrompter& prompter);

    // The frames of the rectangle: selStartMs / shift to selEndMs / shift.
    uint32_t FirstSelectedFrame() const;
    uint32_t LastSelectedFrame() const;

private:
    FZeroSoundLayout Layout() const;

    Wave* wave;
    std::unique_ptr<FZeroPlotObject> document;
    FZeroAnalysisSettings settings;
    AnalysisProgress* progress = nullptr;
};
