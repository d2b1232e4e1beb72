#pragma once

#include <QRect>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "Engine/Wave/Scope.h"
#include "Engine/Wave/Wave.h"
#include "View/WavePeakCache.h"

class QPainter;

// The extremes drawn in one pixel column.
struct ColumnPair {
    int32_t min = 0;
    int32_t max = 0;
};

// How a waveform is drawn on a particular device.
struct WaveDrawOptions {
    int penWidth = 1;
    // Vector devices get the filled outline of the columns; raster devices
    // one vertical span per column, which is much faster for noise.
    bool polygons = false;
    // Put the selection into the drawing (exports); on screen it is an
    // overlay over the cached drawing.
    bool withSelection = false;
};

// Draws the waveform of a wave document's display range into a rectangle,
// one band per channel, from its peak cache or its samples, and the
// selection and play cursor overlays.
class TWaveDrawer {
public:
    // Above this many frames per column the peaks are used instead of the
    // samples (four blocks of the cache).
    static constexpr uint32_t kPeakBlocksPerColumn = 4;

    explicit TWaveDrawer(Wave& wave);
    ~TWaveDrawer();
    TWaveDrawer(const TWaveDrawer&) = delete;
    TWaveDrawer& operator=(const TWaveDrawer&) = delete;

    // Draws the display range into `rect` (device pixels). Nothing is drawn
    // for an empty range, a range starting beyond the sound, an empty
    // rectangle or a top value not above the bottom value.
    void Draw(QPainter& painter, const QRect& rect, const Scope& display,
              const WaveDrawOptions& options = {});
    // The inverting selection overlay from column x0 to x1 of the overlay
    // band; one line when they are equal. Drawing it twice removes it.
    void DrawSelection(QPainter& painter, int x0, int x1);
    // The document's selection over the last drawing, when it reaches into
    // the display range.
    void DrawSelectionOverlay(QPainter& painter, const QRect& rect, const Scope& display);
    // The inverted play cursor line at x over the overlay band; -1 for none.
    void DrawCursor(QPainter& painter, int x);

    // Selection columns (x0, x1) relative to the rectangle's left for a
    // selection over a display of `width` columns; none when the selection
    // does not reach into the display.
    static std::optional<std::pair<int, int>> SelectionColumns(const Scope& selection,
                                                               const Scope& display,
                                                               uint32_t soundFrames, int width);

    // The column extremes of channel 1 or 2 over the display range; rebuilt
    // only when the range, the width or the document changed.
    const std::vector<ColumnPair>& Columns(int channel, const Scope& display, int width);
    // Frames [first, last) that column `column` of `width` covers.
    static std::pair<uint64_t, uint64_t> ColumnFrames(const Scope& display, int width, int column);

    void SetTopValue(int value) { topValue = value; }
    void SetBottomValue(int value) { bottomValue = value; }
    void SetLeftColour(uint32_t bgr) { leftColour = bgr; }
    void SetRightColour(uint32_t bgr) { rightColour = bgr; }
    void SetShowSelection(bool value) { showSelection = value; }
    void SetGreyed(bool value) { greyed = value; }
    int GetTopValue() const { return topValue; }
    int GetBottomValue() const { return bottomValue; }
    bool GetShowSelection() const { return showSelection; }
    void SetBlockSize(uint32_t frames) { cache.SetBlockSize(frames); }
    void SetStride(uint32_t frames) { cache.SetStride(frames); }

    TWavePeakCache& PeakCache() { return cache; }
    // The band the overlays cover (all channels, or the active one).
    QRect OverlayBand() const { return overlayBand; }
    int CursorX() const { return cursorX; }
    // Forgets the cached columns; the next drawing rebuilds them.
    void InvalidateColumns();

private:
    void OnWaveEvent(WaveEventType& type);
    bool BuildFromPeaks(int channel, const Scope& display, int width, std::vector<ColumnPair>& out);
    bool BuildFromSamples(int channel, const Scope& display, int width,
                          std::vector<ColumnPair>& out);
    void DrawBand(QPainter& painter, const QRect& band, int channel, const Scope& display,
                  uint32_t bgr, const WaveDrawOptions& options);
    int ValueToY(const QRect& band, int32_t value) const;

    Wave* wave;
    TWavePeakCache cache;
    struct ColumnCache {
        std::vector<ColumnPair> columns;
        Scope display;
        int width = -1;
        bool valid = false;
    };
    ColumnCache columnCache[2];
    QRect bands[2];
    QRect overlayBand;
    bool showSelection = true;
    int cursorX = -1;
    int topValue = 32767;
    int bottomValue = -32767;
    uint32_t rightColour = 0;
    uint32_t leftColour = 0;
    bool greyed = false;
};
