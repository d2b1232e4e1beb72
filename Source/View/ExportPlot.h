#pragma once

#include <QRect>
#include <QSize>

#include <memory>
#include <string>
#include <vector>

#include "Engine/Wave/Scope.h"

class QPainter;

// What a plot page is made for: an image file, or the extended print.
enum class ExportMode { ImageFile = 1, Printer = 3 };

// The contents a plot page stacks, in the order the wizard offers them.
enum class ExportContentKind {
    Wave,
    NarrowBand,
    WideBand,
    FZero,
    FZeroNarrowBand,
    Formant,
    FormantWideBand,
    Power,
    TimeRuler,
};

// The sizes a page is drawn with, in device dots, from its resolution and
// mode (millimetres become dots as trunc(mm / 25.4 x R)).
struct ExportMetrics {
    int dotsPerInch = 300;
    ExportMode mode = ExportMode::ImageFile;
    int labelFontPixels = 0;  // 2 mm in an image file, 8 points in print
    int penPixels = 0;        // 0.25 mm in an image file, 0.4 mm in print
    int axisStripPixels = 0;  // 10 mm in an image file, 20 mm in print
    // Screen layout pixels (96 per inch) per device dot's worth: the
    // drawing code of the editor's pages is laid out in screen pixels and
    // scaled by this onto the page.
    double layoutScale = 1.0;

    static ExportMetrics For(int dotsPerInch, ExportMode mode);
    int Dots(double mm) const;
};

// What every content draws from besides its own objects.
struct ExportDrawContext {
    ExportMetrics metrics;
    Scope range;      // the frames drawn: the display range or the whole sound
    int channel = 1;  // 1 left, 2 right, for two-channel sounds
    bool english = false;
};

// One plot of the page, placed in millimetres.
class ExportContent {
public:
    explicit ExportContent(ExportContentKind kind) : kind(kind) {}
    virtual ~ExportContent() = default;

    ExportContentKind Kind() const { return kind; }
    // The time ruler keeps its height; the other contents share the rest.
    bool HasFixedHeight() const { return kind == ExportContentKind::TimeRuler; }
    static constexpr double kTimeRulerHeightMm = 10.0;

    // Draws the content into `rect` (device dots): its axis in the strip at
    // the left, its plot to the right. False with a message when it cannot.
    virtual bool Draw(QPainter& painter, const QRect& rect, const ExportDrawContext& context,
                      std::string& error) = 0;

    double x = 0.0, y = 0.0, width = 0.0, height = 0.0;  // millimetres

private:
    ExportContentKind kind;
};

// The caption of a content in the wizard and on its layout panel.
const char* ExportContentCaption(ExportContentKind kind);

// The page being built: its size, resolution, range, language and the
// ordered contents, stacked from the top.
class ExportPlot {
public:
    static constexpr double kMinMm = 1.0;
    static constexpr double kMaxMm = 9999.9;
    static constexpr int kMinDpi = 1;
    static constexpr int kMaxDpi = 2400;
    // Beyond this many dots a picture would take more memory than a
    // desktop has to spare (a 32-bit bitmap of 100 million pixels is 400 MB),
    // and no side may pass what bitmaps and 32-bit device coordinates hold.
    static constexpr long long kMaxPixels = 100'000'000;
    static constexpr int kMaxSidePixels = 32767;

    int resolution = 300;
    double width = 100.0, height = 100.0;  // millimetres
    bool wholeSound = false;
    int channel = 1;
    bool english = false;
    ExportMode mode = ExportMode::ImageFile;
    std::string headerText;
    double offsetX = 0.0, offsetY = 0.0;  // millimetres

    // The page's size in dots: trunc(mm / 25.4 x resolution) each way.
    QSize PixelSize() const;
    // Whether the size and resolution can be drawn; else a message for the
    // user saying what to change.
    bool CheckSize(std::string& message) const;

    // Replaces the contents (never appends: going back and forth through
    // the wizard must not repeat a plot).
    void SetContents(std::vector<std::shared_ptr<ExportContent>> contents);
    const std::vector<std::shared_ptr<ExportContent>>& Contents() const { return contents; }

    // The gap between contents: 3 mm on an image, 1 mm on paper.
    double GapMm() const { return mode == ExportMode::Printer ? 1.0 : 3.0; }
    // Stacks the contents from the top over the whole width: the time
    // ruler keeps 10 mm, the others share the rest equally (at least 1 mm).
    void Layout();

    // The layout editor's two edits, in millimetres. Moving puts content
    // `from` at position `to` of the stack and stacks the contents anew
    // from the top, each keeping its height. Resizing moves the top or the
    // bottom edge of a content by `deltaMm`, its neighbour across that edge
    // giving or taking the difference; no content gets below 1 mm, and the
    // fixed-height time ruler neither gives nor takes.
    void MoveContent(size_t from, size_t to);
    void ResizeContent(size_t index, bool topEdge, double deltaMm);

    // Draws every content at its place; `range` is what "display range or
    // whole sound" chose. False with the first content's message.
    bool Draw(QPainter& painter, const Scope& range, std::string& error) const;
    // The content's rectangle in dots.
    QRect ContentRect(const ExportContent& content) const;

private:
    void Restack();

    std::vector<std::shared_ptr<ExportContent>> contents;
};
