#include "View/SpectrogramRender.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>

#include "View/ViewScale.h"

std::array<uint32_t, 256> BuildSpectrogramColorTable() {
    std::array<uint32_t, 256> table{};
    table[0] = 0;
    for (uint32_t i = 0; i <= 50; ++i) {
        const uint32_t a = i * 255 / 50;
        const uint32_t b = (50 - i) * 255 / 50;
        table[1 + i] = a;                       // black to blue
        table[52 + i] = a * 0x100 + 0xFF;       // blue to cyan
        table[103 + i] = b + 0xFF00;            // cyan to green
        table[154 + i] = a * 0x10000 + 0xFF00;  // green to yellow
        table[205 + i] = b * 0x100 + 0xFF0000;  // yellow to red
    }
    return table;
}

uint32_t SpectrogramPixel(double mean, double floorDb, const SpectrogramLook& look,
                          const std::array<uint32_t, 256>& table) {
    uint32_t level = 0;
    if (mean >= floorDb) {
        // A range of 0 dB shows everything at the floor or above as the peak.
        double t = look.cutoffDb > 0.0 ? (mean - floorDb) / look.cutoffDb : 1.0;
        if (look.squareMode) {
            t *= t;
        }
        level = static_cast<uint32_t>(std::min(255.0, std::trunc(256.0 * t)));
    }
    switch (look.colorMode) {
        case 1:
            return table[level];
        case 2: {
            const uint32_t band = level / 8 * 8;
            return band == 0 ? table[0] : table[band * 204 / 255 + 51];
        }
        default:
            return 0xFFFFFF - level * 0x010101;
    }
}

SpectrogramColumns::SpectrogramColumns(uint32_t columns_, uint32_t rangeSamples_)
    : columns(columns_), rangeSamples(rangeSamples_) {}

void SpectrogramColumns::Reset(uint32_t columns_, uint32_t rangeSamples_) {
    columns = columns_;
    rangeSamples = rangeSamples_;
    layout = SpectrogramLayout();
    peak = 0.0;
}

bool SpectrogramColumns::Begin(const SpectrogramLayout& layout_) {
    layout = layout_;
    peak = 0.0;
    if (columns == 0 || rangeSamples == 0 || layout.frameStep <= 0.0 || layout.binCount == 0) {
        return false;
    }
    frameRange = rangeSamples / layout.frameStep;
    try {
        sums.assign(size_t{columns} * layout.binCount, 0.0);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

void SpectrogramColumns::Rows(uint32_t first, uint32_t count, const float* values) {
    const uint32_t bins = layout.binCount;
    const double columnsPerFrame = columns / frameRange;
    for (uint32_t k = 0; k < count; ++k) {
        const uint32_t frame = first + k;
        const float* row = values + size_t{k} * bins;
        for (uint32_t j = 0; j < bins; ++j) {
            peak = std::max(peak, double{row[j]});
        }
        // The columns whose frame range meets [frame, frame + 1).
        const double begin = frame * columnsPerFrame;
        if (begin >= columns) {
            continue;
        }
        const uint32_t x0 = static_cast<uint32_t>(begin);
        const uint32_t x1 = static_cast<uint32_t>(
            std::min<double>(columns, std::ceil((frame + 1) * columnsPerFrame)));
        for (uint32_t x = x0; x < x1; ++x) {
            const double overlap =
                std::min<double>(frame + 1, ColumnEnd(x)) - std::max<double>(frame, ColumnStart(x));
            if (overlap <= 0.0) {
                continue;
            }
            double* sum = sums.data() + size_t{x} * bins;
            for (uint32_t j = 0; j < bins; ++j) {
                sum[j] += overlap * row[j];
            }
        }
    }
}

namespace {

// The bins one pixel row covers, [begin, end).
struct RowBins {
    double begin;
    double end;
};

std::vector<RowBins> MapRows(int height, double lowBin, double highBin, bool logScale) {
    std::unique_ptr<ViewScale> scale;
    if (logScale) {
        scale = std::make_unique<ViewLogScale>();
        // A logarithmic band cannot start at 0: it starts at the first bin.
        lowBin = std::max(lowBin, std::min(1.0, highBin / 2));
    } else {
        scale = std::make_unique<ViewLinearScale>();
    }
    scale->SetPixels(height);
    scale->SetMin(lowBin);
    scale->SetMax(highBin);
    std::vector<RowBins> rows(static_cast<size_t>(height));
    for (int y = 0; y < height; ++y) {
        rows[static_cast<size_t>(y)] = {scale->PixelToValue(y), scale->PixelToValue(y + 1)};
    }
    return rows;
}

}  // namespace

void RenderSpectrogramColumns(const SpectrogramColumns& columns, uint32_t minHz, uint32_t maxHz,
                              const SpectrogramLook& look, const std::array<uint32_t, 256>& table,
                              const QRect& rect, QImage& bitmap) {
    const SpectrogramLayout& layout = columns.Layout();
    if (rect.isEmpty() || maxHz <= minHz || layout.maxFrequency == 0 || layout.binCount == 0 ||
        static_cast<uint32_t>(rect.width()) != columns.ColumnCount() ||
        !bitmap.rect().contains(rect)) {
        return;
    }
    const double floorDb = std::max(0.0, columns.Peak() - look.cutoffDb);
    const double bins = layout.binCount;
    const std::vector<RowBins> rows = MapRows(rect.height(), bins * minHz / layout.maxFrequency,
                                              bins * maxHz / layout.maxFrequency, look.logScale);
    const int64_t frameCount = layout.frameCount;
    std::vector<QRgb*> lines(static_cast<size_t>(rect.height()));
    for (int y = 0; y < rect.height(); ++y) {
        const int py = rect.top() + rect.height() - 1 - y;  // rows count from the bottom
        lines[static_cast<size_t>(y)] = reinterpret_cast<QRgb*>(bitmap.scanLine(py)) + rect.left();
    }
    for (int x = 0; x < rect.width(); ++x) {
        const auto column = static_cast<uint32_t>(x);
        const double fx0 = columns.ColumnStart(column);
        const double fx1 = columns.ColumnEnd(column);
        const double* sums = columns.Sums(column);
        const bool hasFrames = static_cast<int64_t>(fx0) < frameCount;
        for (int y = 0; y < rect.height(); ++y) {
            const RowBins& row = rows[static_cast<size_t>(y)];
            const double by0 = std::min(row.begin, row.end);
            const double by1 = std::max(row.begin, row.end);
            const double area = (fx1 - fx0) * (by1 - by0);
            double total = 0.0;
            if (hasFrames && area > 0.0) {
                const auto j0 = static_cast<int64_t>(std::floor(by0));
                const int64_t j1 =
                    std::min<int64_t>(static_cast<int64_t>(std::ceil(by1)), layout.binCount);
                for (int64_t j = std::max<int64_t>(j0, 0); j < j1; ++j) {
                    const double w = std::min<double>(j + 1, by1) - std::max<double>(j, by0);
                    if (w > 0.0) {
                        total += w * sums[j];
                    }
                }
            }
            const double mean = area > 0.0 ? total / area : 0.0;
            const uint32_t rgb = SpectrogramPixel(mean, floorDb, look, table);
            lines[static_cast<size_t>(y)][x] = 0xFF000000u | rgb;
        }
    }
}
