#include "View/ExportPlot.h"

#include <QCoreApplication>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

constexpr double kMmPerInch = 25.4;
constexpr double kScreenDotsPerInch = 96.0;

}  // namespace

ExportMetrics ExportMetrics::For(int dotsPerInch, ExportMode mode) {
    ExportMetrics metrics;
    metrics.dotsPerInch = std::max(dotsPerInch, 1);
    metrics.mode = mode;
    const bool print = mode == ExportMode::Printer;
    metrics.labelFontPixels =
        print ? static_cast<int>(8.0 / 72.0 * metrics.dotsPerInch) : metrics.Dots(2.0);
    metrics.penPixels = std::max(1, metrics.Dots(print ? 0.4 : 0.25));
    metrics.axisStripPixels = metrics.Dots(print ? 20.0 : 10.0);
    metrics.layoutScale = metrics.dotsPerInch / kScreenDotsPerInch;
    return metrics;
}

int ExportMetrics::Dots(double mm) const {
    return static_cast<int>(mm / kMmPerInch * dotsPerInch);
}

const char* ExportContentCaption(ExportContentKind kind) {
    switch (kind) {
        case ExportContentKind::Wave:
            return QT_TRANSLATE_NOOP("ExportPlot", "波形");
        case ExportContentKind::NarrowBand:
            return QT_TRANSLATE_NOOP("ExportPlot", "狭帯域スペクトログラム");
        case ExportContentKind::WideBand:
            return QT_TRANSLATE_NOOP("ExportPlot", "広帯域スペクトログラム");
        case ExportContentKind::FZero:
            return QT_TRANSLATE_NOOP("ExportPlot", "f0(基本周波数)");
        case ExportContentKind::FZeroNarrowBand:
            return QT_TRANSLATE_NOOP("ExportPlot", "f0 + 狭帯域スペクトログラム");
        case ExportContentKind::Formant:
            return QT_TRANSLATE_NOOP("ExportPlot", "フォルマント");
        case ExportContentKind::FormantWideBand:
            return QT_TRANSLATE_NOOP("ExportPlot", "フォルマント + 広帯域スペクトログラム");
        case ExportContentKind::Power:
            return QT_TRANSLATE_NOOP("ExportPlot", "パワー");
        case ExportContentKind::TimeRuler:
            return QT_TRANSLATE_NOOP("ExportPlot", "時間軸めもり");
    }
    return "";
}

QSize ExportPlot::PixelSize() const {
    return QSize(static_cast<int>(std::clamp(width / kMmPerInch * resolution, 0.0, 2.0e9)),
                 static_cast<int>(std::clamp(height / kMmPerInch * resolution, 0.0, 2.0e9)));
}

bool ExportPlot::CheckSize(std::string& message) const {
    if (!(width >= kMinMm && width <= kMaxMm && height >= kMinMm && height <= kMaxMm)) {
        message = QCoreApplication::translate(
                      "ExportPlot", "幅と高さは 1 から 9999.9 mm の間で指定してください。")
                      .toStdString();
        return false;
    }
    if (resolution < kMinDpi || resolution > kMaxDpi) {
        message = QCoreApplication::translate("ExportPlot",
                                              "解像度は 1 から 2400 dpi の間で指定してください。")
                      .toStdString();
        return false;
    }
    const QSize pixels = PixelSize();
    const long long area = static_cast<long long>(pixels.width()) * pixels.height();
    if (pixels.width() < 1 || pixels.height() < 1) {
        message = QCoreApplication::translate(
                      "ExportPlot",
                      "この大きさと解像度では画像が 1 ピクセルに満たないため出力できません。")
                      .toStdString();
        return false;
    }
    if (area > kMaxPixels || pixels.width() > kMaxSidePixels || pixels.height() > kMaxSidePixels) {
        message =
            QCoreApplication::translate(
                "ExportPlot",
                "画像が大きすぎます (%1 x %2 ピクセル)。幅、高さまたは解像度を小さくしてください。")
                .arg(pixels.width())
                .arg(pixels.height())
                .toStdString();
        return false;
    }
    return true;
}

void ExportPlot::SetContents(std::vector<std::shared_ptr<ExportContent>> value) {
    contents = std::move(value);
}

void ExportPlot::Layout() {
    const double gap = GapMm();
    double fixed = 0.0;
    int flexible = 0;
    for (const auto& content : contents) {
        if (content->HasFixedHeight()) {
            fixed += ExportContent::kTimeRulerHeightMm + gap;
        } else {
            ++flexible;
        }
    }
    // A page too small for its contents still stacks them, each at least
    // 1 mm high, rather than letting negative heights overlap them.
    const double share = flexible == 0 ? 0.0 : (height - gap - fixed) / flexible - gap;
    const double flexibleHeight = std::max(share, 1.0);
    double y = gap;
    for (const auto& content : contents) {
        content->x = gap;
        content->width = std::max(width - 2.0 * gap, 1.0);
        content->y = y;
        content->height =
            content->HasFixedHeight() ? ExportContent::kTimeRulerHeightMm : flexibleHeight;
        y += content->height + gap;
    }
}

void ExportPlot::Restack() {
    double y = GapMm();
    for (const auto& content : contents) {
        content->y = y;
        y += content->height + GapMm();
    }
}

void ExportPlot::MoveContent(size_t from, size_t to) {
    if (from >= contents.size() || to >= contents.size() || from == to) {
        return;
    }
    auto moved = contents[from];
    contents.erase(contents.begin() + static_cast<std::ptrdiff_t>(from));
    contents.insert(contents.begin() + static_cast<std::ptrdiff_t>(to), moved);
    Restack();
}

void ExportPlot::ResizeContent(size_t index, bool topEdge, double deltaMm) {
    if (index >= contents.size() || contents[index]->HasFixedHeight()) {
        return;
    }
    ExportContent& content = *contents[index];
    // The neighbour across the edge, when there is one that may change.
    ExportContent* neighbour = nullptr;
    if (topEdge && index > 0) {
        neighbour = contents[index - 1].get();
    } else if (!topEdge && index + 1 < contents.size()) {
        neighbour = contents[index + 1].get();
    }
    if (neighbour != nullptr && neighbour->HasFixedHeight()) {
        neighbour = nullptr;
    }
    // Growing this content: the edge moves outwards by `grow`.
    double grow = topEdge ? -deltaMm : deltaMm;
    grow = std::max(grow, kMinMm - content.height);
    if (neighbour != nullptr) {
        grow = std::min(grow, neighbour->height - kMinMm);
    } else {
        grow = std::min(grow, 0.0);  // no room to take from
    }
    content.height += grow;
    if (neighbour != nullptr) {
        neighbour->height -= grow;
    }
    Restack();
}

QRect ExportPlot::ContentRect(const ExportContent& content) const {
    const ExportMetrics metrics = ExportMetrics::For(resolution, mode);
    const double left = content.x + offsetX;
    const double top = content.y + offsetY;
    const int x0 = metrics.Dots(left);
    const int y0 = metrics.Dots(top);
    const int x1 = metrics.Dots(left + content.width);
    const int y1 = metrics.Dots(top + content.height);
    return QRect(x0, y0, std::max(x1 - x0, 1), std::max(y1 - y0, 1));
}

bool ExportPlot::Draw(QPainter& painter, const Scope& range, std::string& error) const {
    ExportDrawContext context;
    context.metrics = ExportMetrics::For(resolution, mode);
    context.range = range;
    context.channel = channel;
    context.english = english;
    for (const auto& content : contents) {
        painter.save();
        const bool drawn = content->Draw(painter, ContentRect(*content), context, error);
        painter.restore();
        if (!drawn) {
            return false;
        }
    }
    return true;
}
