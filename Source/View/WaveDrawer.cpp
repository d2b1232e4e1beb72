#include "View/WaveDrawer.h"

#include <QLine>
#include <QPainter>
#include <QPolygon>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "Engine/Stream/SoundStream.h"
#include "Engine/Wave/WaveObject.h"
#include "View/ViewColor.h"
#include "View/ViewPaint.h"

namespace {

constexpr uint32_t kMaxReadSamples = 4194304;

// Reads frames [first, first + count) of one channel (0 for a mono sound)
// and hands each chunk to `take`. False when the stream fails.
template <typename Take>
bool ReadChannel(Wave& wave, int channel, uint64_t first, uint64_t count, Take take) {
    if (count == 0) {
        return true;
    }
    std::unique_ptr<SoundStream> stream = wave.GetData().OpenReadStream(
        Scope(static_cast<uint32_t>(first), static_cast<uint32_t>(count)), channel);
    if (!stream) {
        return false;
    }
    std::vector<int16_t> buffer(static_cast<size_t>(std::min<uint64_t>(count, kMaxReadSamples)));
    uint64_t done = 0;
    while (done < count) {
        const auto want = static_cast<uint32_t>(std::min<uint64_t>(count - done, buffer.size()));
        int32_t got = 0;
        if (!stream->Read(buffer.data(), want, &got) || got <= 0) {
            return false;
        }
        take(first + done, buffer.data(), static_cast<uint32_t>(got));
        done += static_cast<uint32_t>(got);
    }
    return true;
}

// Eight 16-bit lanes: four (minimum, maximum) pairs compared at once.
using Lanes = int16_t __attribute__((vector_size(16)));

// The extremes of peaks [first, last]; peaks beyond the cache read as 0.
ColumnPair MergePeaks(const std::vector<PeakPair>& peaks, uint64_t first, uint64_t last) {
    static_assert(sizeof(PeakPair) == 4);
    const PeakPair head = first < peaks.size() ? peaks[first] : PeakPair{};
    int32_t mn = head.min;
    int32_t mx = head.max;
    uint64_t b = first + 1;
    const uint64_t inside = std::min<uint64_t>(last + 1, peaks.size());
    if (b + 4 <= inside) {
        const auto* data = reinterpret_cast<const int16_t*>(peaks.data());
        Lanes lo;
        std::memcpy(&lo, data + b * 2, sizeof lo);
        Lanes hi = lo;
        for (b += 4; b + 4 <= inside; b += 4) {
            Lanes s;
            std::memcpy(&s, data + b * 2, sizeof s);
            lo = s < lo ? s : lo;
            hi = s > hi ? s : hi;
        }
        for (int k = 0; k < 8; k += 2) {
            mn = std::min<int32_t>(mn, lo[k]);
            mx = std::max<int32_t>(mx, hi[k + 1]);
        }
    }
    for (; b <= last; ++b) {
        const PeakPair p = b < peaks.size() ? peaks[b] : PeakPair{};
        mn = std::min<int32_t>(mn, p.min);
        mx = std::max<int32_t>(mx, p.max);
    }
    return {mn, mx};
}

}  // namespace

TWaveDrawer::TWaveDrawer(Wave& wave_) : wave(&wave_) {
    wave->AddObserver(CallbackMethod<TWaveDrawer, WaveEventType>(this, &TWaveDrawer::OnWaveEvent));
}

TWaveDrawer::~TWaveDrawer() {
    cache.Stop();
    if (wave != nullptr) {
        wave->RemoveObserver(
            CallbackMethod<TWaveDrawer, WaveEventType>(this, &TWaveDrawer::OnWaveEvent));
    }
}

void TWaveDrawer::OnWaveEvent(WaveEventType& type) {
    switch (type) {
        case WaveEventType::UpdateBegin:
            // No worker reads samples while they change.
            cache.Stop();
            break;
        case WaveEventType::DataChanged:
            InvalidateColumns();
            cache.Build(*wave, true);
            break;
        case WaveEventType::Destroyed:
            cache.Stop();
            InvalidateColumns();
            wave = nullptr;
            break;
        default:
            break;
    }
}

void TWaveDrawer::InvalidateColumns() {
    for (auto& entry : columnCache) {
        entry.valid = false;
    }
}

std::pair<uint64_t, uint64_t> TWaveDrawer::ColumnFrames(const Scope& display, int width,
                                                        int column) {
    const uint64_t length = display.GetLength();
    const uint64_t w = static_cast<uint64_t>(std::max(width, 1));
    const uint64_t first = display.GetStart() + length * static_cast<uint64_t>(column) / w;
    const uint64_t last = display.GetStart() + length * static_cast<uint64_t>(column + 1) / w;
    return {first, last};
}

const std::vector<ColumnPair>& TWaveDrawer::Columns(int channel, const Scope& display, int width) {
    ColumnCache& entry = columnCache[channel == 2 ? 1 : 0];
    if (entry.valid && entry.width == width && entry.display.Equals(display)) {
        return entry.columns;
    }
    entry.columns.clear();
    entry.valid = false;
    if (wave == nullptr || width <= 0 || display.GetLength() == 0 ||
        display.GetStart() >= wave->FrameCount()) {
        return entry.columns;
    }
    bool built = false;
    const uint32_t block = cache.GetBlockSize();
    if (uint64_t{block} * kPeakBlocksPerColumn <
        display.GetLength() / static_cast<uint32_t>(width)) {
        if (cache.IsRunning()) {
            cache.Finish();
        }
        if (!cache.IsComplete()) {
            cache.Build(*wave, false);
        }
        if (cache.IsComplete()) {
            built = BuildFromPeaks(channel, display, width, entry.columns);
        }
    }
    if (!built) {
        // Few frames per column, or no cache could be built: read the samples.
        entry.columns.clear();
        built = BuildFromSamples(channel, display, width, entry.columns);
    }
    if (built) {
        entry.valid = true;
        entry.width = width;
        entry.display = Scope(display.GetStart(), display.GetLength());
    } else {
        entry.columns.clear();
    }
    return entry.columns;
}

bool TWaveDrawer::BuildFromPeaks(int channel, const Scope& display, int width,
                                 std::vector<ColumnPair>& out) {
    const uint64_t end = std::min<uint64_t>(display.GetEnd(), wave->FrameCount());
    const uint32_t block = cache.GetBlockSize();
    const int index = cache.ChannelCount() == 2 && channel == 2 ? 1 : 0;
    const std::vector<PeakPair>& peaks = cache.Peaks(index);
    out.reserve(static_cast<size_t>(width));
    for (int c = 0; c < width; ++c) {
        auto [first, last] = ColumnFrames(display, width, c);
        if (first >= end) {
            break;
        }
        last = std::min(last, end);
        const uint64_t firstBlock = first / block;
        const uint64_t lastBlock = (last - 1) / block;
        out.push_back(MergePeaks(peaks, firstBlock, lastBlock));
    }
    return true;
}

bool TWaveDrawer::BuildFromSamples(int channel, const Scope& display, int width,
                                   std::vector<ColumnPair>& out) {
    const uint64_t start = display.GetStart();
    const uint64_t end = std::min<uint64_t>(display.GetEnd(), wave->FrameCount());
    const int streamChannel = wave->GetWorkingFormat().GetChannels() == 2 ? channel : 0;
    out.reserve(static_cast<size_t>(width));
    int column = 0;
    uint64_t columnEnd = ColumnFrames(display, width, 0).second;
    bool open = false;
    ColumnPair current;
    const bool ok = ReadChannel(*wave, streamChannel, start, end - start,
                                [&](uint64_t first, const int16_t* samples, uint32_t count) {
                                    for (uint32_t i = 0; i < count; ++i) {
                                        const uint64_t frame = first + i;
                                        while (frame >= columnEnd && column < width) {
                                            if (open) {
                                                out.push_back(current);
                                                open = false;
                                            }
                                            ++column;
                                            columnEnd = ColumnFrames(display, width, column).second;
                                        }
                                        if (column >= width) {
                                            return;
                                        }
                                        const int32_t s = samples[i];
                                        if (!open) {
                                            current = {s, s};
                                            open = true;
                                        } else {
                                            current.min = std::min(current.min, s);
                                            current.max = std::max(current.max, s);
                                        }
                                    }
                                });
    if (open) {
        out.push_back(current);
    }
    return ok;
}

int TWaveDrawer::ValueToY(const QRect& band, int32_t value) const {
    const double span = static_cast<double>(bottomValue) - topValue;
    const int y =
        band.top() + static_cast<int>(std::trunc((value - topValue) / span * band.height() + 0.5));
    // The bottom value itself maps onto the band's last row, not below it.
    return std::clamp(y, band.top(), band.top() + band.height() - 1);
}

void TWaveDrawer::Draw(QPainter& painter, const QRect& rect, const Scope& display,
                       const WaveDrawOptions& options) {
    cursorX = -1;
    bands[0] = bands[1] = overlayBand = QRect();
    if (wave == nullptr || display.GetLength() == 0 || display.GetStart() >= wave->FrameCount() ||
        rect.width() <= 0 || rect.height() <= 0 || topValue <= bottomValue) {
        return;
    }
    const int channels = wave->GetWorkingFormat().GetChannels() == 2 ? 2 : 1;
    const int active = wave->GetActiveChannel();
    if (channels == 2) {
        const int upper = rect.height() / 2;
        bands[0] = QRect(rect.left(), rect.top(), rect.width(), upper);
        bands[1] = QRect(rect.left(), rect.top() + upper, rect.width(), rect.height() - upper);
        overlayBand = active == 1 ? bands[0] : active == 2 ? bands[1] : rect;
    } else {
        bands[0] = rect;
        overlayBand = rect;
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    for (int c = 1; c <= channels; ++c) {
        uint32_t bgr = c == 1 ? leftColour : rightColour;
        if (channels == 2 && active != 0 && active != c) {
            bgr = kGreyBgr;
        }
        if (greyed) {
            bgr = kGreyedBgr;
        }
        DrawBand(painter, bands[c - 1], c, display, bgr, options);
    }
    painter.restore();
    if (options.withSelection && showSelection) {
        DrawSelectionOverlay(painter, rect, display);
    }
}

// On a plain 32-bit image, without clipping, scaling or blending, the
// vertical spans are written straight into the scan lines: a full screen of
// columns then costs a fraction of a millisecond instead of one painter
// call per column. Returns false where the painter must draw them.
static bool FillSpansDirectly(QPainter& painter, const std::vector<QLine>& spans,
                              const QColor& colour) {
    auto* image = dynamic_cast<QImage*>(painter.device());
    // An image shared with a copy would be copied by bits(), away from the
    // buffer the painter draws into.
    if (image == nullptr || !image->isDetached() || colour.alpha() != 255 ||
        painter.hasClipping() ||
        painter.compositionMode() != QPainter::CompositionMode_SourceOver ||
        painter.transform().type() > QTransform::TxTranslate ||
        (image->format() != QImage::Format_RGB32 && image->format() != QImage::Format_ARGB32 &&
         image->format() != QImage::Format_ARGB32_Premultiplied)) {
        return false;
    }
    const int dx = static_cast<int>(painter.transform().dx());
    const int dy = static_cast<int>(painter.transform().dy());
    if (painter.transform().dx() != dx || painter.transform().dy() != dy) {
        return false;  // not on whole pixels
    }
    const QRgb pixel = colour.rgba();
    const int width = image->width();
    const int height = image->height();
    uchar* const bits = image->bits();  // not shared, so this is the painter's buffer
    const qsizetype stride = image->bytesPerLine();
    for (const QLine& span : spans) {
        const int x = span.x1() + dx;
        if (x < 0 || x >= width) {
            continue;
        }
        const int top = std::max(std::min(span.y1(), span.y2()) + dy, 0);
        const int bottom = std::min(std::max(span.y1(), span.y2()) + dy, height - 1);
        uchar* row = bits + top * stride + qsizetype{x} * 4;
        for (int y = top; y <= bottom; ++y, row += stride) {
            *reinterpret_cast<QRgb*>(row) = pixel;
        }
    }
    return true;
}

void TWaveDrawer::DrawBand(QPainter& painter, const QRect& band, int channel, const Scope& display,
                           uint32_t bgr, const WaveDrawOptions& options) {
    if (band.height() <= 0) {
        return;
    }
    const QColor colour = ColorFromBgr(bgr);
    const int width = band.width();
    if (display.GetLength() > static_cast<uint32_t>(width)) {
        const std::vector<ColumnPair>& columns = Columns(channel, display, width);
        if (columns.empty()) {
            return;
        }
        if (options.polygons) {
            // The outline along the minima, and back along the maxima.
            QPolygon polygon;
            polygon.reserve(static_cast<int>(columns.size() * 2));
            for (size_t c = 0; c < columns.size(); ++c) {
                polygon << QPoint(band.left() + static_cast<int>(c),
                                  ValueToY(band, columns[c].min));
            }
            for (size_t c = columns.size(); c-- > 0;) {
                polygon << QPoint(band.left() + static_cast<int>(c),
                                  ValueToY(band, columns[c].max));
            }
            QPen pen(colour, options.penWidth);
            painter.setPen(pen);
            painter.setBrush(colour);
            painter.drawPolygon(polygon);
            painter.setBrush(Qt::NoBrush);
            return;
        }
        // One span per column, stretched to meet the previous column's span
        // so that steep slopes stay connected as in the outline.
        std::vector<QLine> spans;
        spans.reserve(columns.size());
        int previousTop = 0;
        int previousBottom = 0;
        for (size_t c = 0; c < columns.size(); ++c) {
            int top = ValueToY(band, columns[c].max);
            int bottom = ValueToY(band, columns[c].min);
            const int spanTop = top;
            const int spanBottom = bottom;
            if (c > 0) {
                if (previousBottom < top) {
                    top = previousBottom;
                }
                if (previousTop > bottom) {
                    bottom = previousTop;
                }
            }
            const int x = band.left() + static_cast<int>(c);
            spans.emplace_back(x, top, x, bottom);
            previousTop = spanTop;
            previousBottom = spanBottom;
        }
        if (FillSpansDirectly(painter, spans, colour)) {
            return;
        }
        QPen pen(colour, 1);
        pen.setCapStyle(Qt::SquareCap);
        painter.setPen(pen);
        painter.drawLines(spans.data(), static_cast<int>(spans.size()));
        return;
    }
    // Fewer frames than columns: a line through the samples, one past the
    // range so that it reaches the right edge.
    const uint64_t length = display.GetLength();
    const uint64_t available = wave->FrameCount() - uint64_t{display.GetStart()};
    const uint64_t count = std::min<uint64_t>(length + 1, available);
    QPolygon points;
    points.reserve(static_cast<int>(count));
    const int streamChannel = wave->GetWorkingFormat().GetChannels() == 2 ? channel : 0;
    ReadChannel(*wave, streamChannel, display.GetStart(), count,
                [&](uint64_t first, const int16_t* samples, uint32_t n) {
                    for (uint32_t i = 0; i < n; ++i) {
                        const uint64_t index = first + i - display.GetStart();
                        const int x =
                            band.left() + static_cast<int>(std::trunc(
                                              static_cast<double>(index) * width / length + 0.5));
                        points << QPoint(x, ValueToY(band, samples[i]));
                    }
                });
    QPen pen(colour, options.penWidth);
    painter.setPen(pen);
    if (points.size() == 1) {
        painter.drawPoint(points.front());
    } else {
        painter.drawPolyline(points);
    }
}

std::optional<std::pair<int, int>> TWaveDrawer::SelectionColumns(const Scope& selection,
                                                                 const Scope& display,
                                                                 uint32_t soundFrames, int width) {
    const int64_t length = display.GetLength();
    if (length == 0 || width <= 0 || display.GetStart() > soundFrames) {
        return std::nullopt;
    }
    const int64_t start = display.GetStart();
    const int64_t visible = std::min<int64_t>(length, int64_t{soundFrames} - start);
    const int64_t selStart = selection.GetStart();
    const int64_t selEnd = static_cast<int64_t>(selection.GetEnd());
    const bool empty = selection.GetLength() == 0;
    if (empty ? (selStart < start || selStart > start + visible)
              : (selEnd <= start || selStart >= start + visible)) {
        return std::nullopt;
    }
    const int x0 = static_cast<int>(std::max<int64_t>(0, selStart - start) * width / length);
    int x1 = x0;
    if (!empty) {
        const int64_t last = std::min(selEnd, start + visible) - start - 1;
        x1 = std::max(x0, static_cast<int>(last * width / length));
    }
    return std::make_pair(x0, x1);
}

void TWaveDrawer::DrawSelectionOverlay(QPainter& painter, const QRect& rect, const Scope& display) {
    if (wave == nullptr || overlayBand.isEmpty()) {
        return;
    }
    const auto columns =
        SelectionColumns(wave->SelectionScope(), display, wave->FrameCount(), rect.width());
    if (columns) {
        DrawSelection(painter, columns->first + rect.left() - overlayBand.left(),
                      columns->second + rect.left() - overlayBand.left());
    }
}

void TWaveDrawer::DrawSelection(QPainter& painter, int x0, int x1) {
    if (overlayBand.isEmpty()) {
        return;
    }
    const int left = overlayBand.left() + x0;
    const int right = overlayBand.left() + x1;
    const int top = overlayBand.top();
    const int height = overlayBand.height();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    if (!SupportsRasterOps(painter)) {
        // Devices without raster operations get a translucent band.
        painter.fillRect(QRect(left, top, right - left + 1, height), QColor(0, 0, 0, 64));
        painter.restore();
        return;
    }
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    if (x0 == x1) {
        painter.setPen(QPen(Qt::white, 1));
        painter.drawLine(left, top, left, top + height - 1);
    } else {
        painter.fillRect(QRect(left, top, right - left + 1, height), Qt::white);
        // The dotted focus frame around it.
        QPen dotted(Qt::white, 1);
        dotted.setDashPattern({1.0, 1.0});
        painter.setPen(dotted);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRect(left, top, right - left, height - 1));
    }
    painter.restore();
}

void TWaveDrawer::DrawCursor(QPainter& painter, int x) {
    cursorX = x;
    if (x < 0 || overlayBand.isEmpty()) {
        return;
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    const int left = overlayBand.left() + x;
    if (SupportsRasterOps(painter)) {
        painter.setCompositionMode(QPainter::RasterOp_NotDestination);
        painter.setPen(QPen(Qt::white, 1));
    } else {
        painter.setPen(QPen(Qt::black, 1));
    }
    painter.drawLine(left, overlayBand.top(), left, overlayBand.top() + overlayBand.height() - 1);
    painter.restore();
}
