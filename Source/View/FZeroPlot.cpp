#include "View/FZeroPlot.h"

#include <QPainter>
#include <QPen>
#include <QRect>
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "Engine/Analysis/FZeroFileCommands.h"
#include "Engine/Wave/Wave.h"
#include "View/ViewScale.h"

void FZeroPlotControl::SetBand(int32_t lowHz, int32_t highHz, bool log) {
    dispLowHz = lowHz;
    dispHighHz = highHz;
    logScale = log;
}

void FZeroPlotControl::SetTimeSpan(int64_t startMs, int64_t lengthMs) {
    visibleStartMs = startMs;
    visibleSpanMs = std::max<int64_t>(0, lengthMs);
}

void FZeroPlotControl::SetPlotSize(int width, int height) {
    plotWidth = std::max(0, width);
    plotHeight = std::max(0, height);
}

int FZeroPlotControl::ClampX(int x) const {
    // No further right than the pixel of the last frame.
    int limit = plotWidth;
    if (visibleSpanMs > 0) {
        const double last =
            static_cast<double>(lastFrameMs - visibleStartMs) / visibleSpanMs * plotWidth;
        limit = static_cast<int>(std::clamp(std::floor(last), 0.0, double(plotWidth)));
    }
    return std::clamp(x, 0, limit);
}

int FZeroPlotControl::ClampY(int y) const {
    return std::clamp(y, 0, plotHeight);
}

double FZeroPlotControl::FrequencyAtPixel(int y) const {
    const int fromBottom = plotHeight - y;
    if (logScale) {
        ViewLogScale scale;
        scale.SetPixels(plotHeight);
        scale.SetMin(dispLowHz <= 0 ? 1.0 : dispLowHz);
        scale.SetMax(dispHighHz);
        return scale.PixelToValue(fromBottom);
    }
    ViewLinearScale scale;
    scale.SetPixels(plotHeight);
    scale.SetMin(dispLowHz);
    scale.SetMax(dispHighHz);
    return scale.PixelToValue(fromBottom);
}

void FZeroPlotControl::UpdateDerivedRanges() {
    left = std::min(anchor.x, corner.x);
    right = std::max(anchor.x, corner.x);
    top = std::min(anchor.y, corner.y);
    bottom = std::max(anchor.y, corner.y);
    // Truncated, except that a value within rounding noise of a whole Hz
    // (the band's own edges on a logarithmic scale) is that Hz.
    auto wholeHz = [](double hz) {
        const double nearest = std::round(hz);
        return static_cast<int32_t>(std::fabs(hz - nearest) < 1e-6 ? nearest : std::trunc(hz));
    };
    selHighHz = wholeHz(FrequencyAtPixel(top));
    selLowHz = wholeHz(FrequencyAtPixel(bottom));
    if (plotWidth > 0) {
        selStartMs =
            static_cast<int64_t>(std::ceil(static_cast<double>(left) / plotWidth * visibleSpanMs)) +
            visibleStartMs;
        selEndMs = static_cast<int64_t>(
                       std::trunc(static_cast<double>(right) / plotWidth * visibleSpanMs)) +
                   visibleStartMs;
    } else {
        selStartMs = selEndMs = visibleStartMs;
    }
    selEndMs = std::min(selEndMs, lastFrameMs);
}

void FZeroPlotControl::MouseDown(int x, int y) {
    x = ClampX(x);
    y = ClampY(y);
    auto near = [&](const Point& p) {
        return std::abs(x - p.x) <= kHandlePixels && std::abs(y - p.y) <= kHandlePixels;
    };
    if (selectionActive && near(corner)) {
        // Keep the anchor and drag the corner.
    } else if (selectionActive && near(anchor)) {
        anchor = corner;
        corner = {x, y};
    } else {
        anchor = corner = {x, y};
    }
    selectionActive = false;
    dragging = true;
    UpdateDerivedRanges();
    if (onChanged) {
        onChanged();
    }
}

FZeroPlotControl::Cursor FZeroPlotControl::MouseMove(bool leftButton, int x, int y) {
    if (leftButton && dragging) {
        corner = {ClampX(x), ClampY(y)};
        UpdateDerivedRanges();
        if (onChanged) {
            onChanged();
        }
        return Cursor::Cross;
    }
    auto near = [&](const Point& p) {
        return std::abs(x - p.x) <= kHandlePixels && std::abs(y - p.y) <= kHandlePixels;
    };
    return selectionActive && (near(anchor) || near(corner)) ? Cursor::SizeDiagonal : Cursor::Cross;
}

void FZeroPlotControl::MouseUp(int x, int y) {
    if (!dragging) {
        return;
    }
    corner = {ClampX(x), ClampY(y)};
    dragging = false;
    UpdateDerivedRanges();
    selectionActive = right != left || bottom != top;
    if (!selectionActive) {
        ClearSelection();
        return;
    }
    if (onChanged) {
        onChanged();
    }
}

void FZeroPlotControl::ClearSelection() {
    selectionActive = dragging = false;
    anchor = corner = {};
    left = top = right = bottom = 0;
    if (onChanged) {
        onChanged();
    }
}

void FZeroPlotControl::DrawSelection(QPainter& painter, const QRect& plot) const {
    if (!dragging && !selectionActive) {
        return;
    }
    painter.save();
    const QRect band(plot.left() + left, plot.top() + top, right - left, bottom - top);
    if (dragging) {
        QPen pen(Qt::black);
        pen.setStyle(Qt::DotLine);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(band);
    } else {
        const int half = kHandleSquare / 2;
        for (const Point& p : {anchor, corner}) {
            painter.fillRect(plot.left() + p.x - half, plot.top() + p.y - half, kHandleSquare,
                             kHandleSquare, Qt::black);
        }
    }
    painter.restore();
}

FZeroSoundLayout FZeroPlot::Layout() const {
    return wave != nullptr ? FZeroSoundLayout::Of(*wave) : FZeroSoundLayout{};
}

FZeroPlotObject& FZeroPlot::Document() {
    if (!document) {
        document = std::make_unique<FZeroPlotObject>();
        document->SetFrameShiftMs(settings.plotWidthMs);
    }
    return *document;
}

bool FZeroPlot::CanEdit() const {
    return selectionActive && document != nullptr && !document->IsReadOnly();
}

bool FZeroPlot::EnsureLayout(bool force) {
    if (wave == nullptr || settings.plotWidthMs <= 0) {
        return false;
    }
    FZeroPlotObject& track = Document();
    track.SetFrameShiftMs(settings.plotWidthMs);
    return track.EnsureLayout(Layout(), force);
}

uint32_t FZeroPlot::FirstSelectedFrame() const {
    const int64_t shift = std::max(1, settings.plotWidthMs);
    return static_cast<uint32_t>(std::max<int64_t>(0, selStartMs) / shift);
}

uint32_t FZeroPlot::LastSelectedFrame() const {
    const int64_t shift = std::max(1, settings.plotWidthMs);
    return static_cast<uint32_t>(std::max<int64_t>(0, selEndMs) / shift);
}

FZeroRunStatus FZeroPlot::AnalyzeAll(int32_t& dispMaxHz) {
    if (wave == nullptr) {
        return FZeroRunStatus::Failed;
    }
    const bool fromSelection = wave->SelectionScope().GetLength() != 0;
    const Scope range =
        fromSelection ? Scope(wave->SelectionScope().GetStart(), wave->SelectionScope().GetLength())
                      : Scope(wave->DisplayScope().GetStart(), wave->DisplayScope().GetLength());
    float largest = 0.0f;
    FZeroPlotObject& track = Document();
    const float previousMax = track.GetMaxF0();
    const FZeroRunStatus status = track.AnalyzeAll(*wave, settings, range, progress, largest);
    if (status == FZeroRunStatus::Failed) {
        return status;
    }
    if (fromSelection) {
        wave->DisplayScope().Assign(range);
    }
    if (largest > previousMax) {
        dispMaxHz = FZeroPlotObject::RaisedDisplayMaxHz(largest, dispMaxHz);
    }
    if (onChanged) {
        onChanged();
    }
    return status;
}

FZeroRunStatus FZeroPlot::Recalculate(int32_t& nbDisplayWidth, int32_t& wbDisplayWidth) {
    if (wave == nullptr || !CanEdit()) {
        return FZeroRunStatus::Failed;
    }
    UpdateDerivedRanges();
    float largest = 0.0f;
    FZeroPlotObject& track = Document();
    const float previousMax = track.GetMaxF0();
    const FZeroRunStatus status =
        track.Recalculate(*wave, settings, FirstSelectedFrame(), LastSelectedFrame(),
                          static_cast<uint32_t>(std::max(0, selLowHz)),
                          static_cast<uint32_t>(std::max(0, selHighHz)), progress, largest);
    if (status == FZeroRunStatus::Failed) {
        return status;
    }
    // The spectrogram widths follow, not the F0 band.
    if (largest > previousMax && largest > static_cast<float>(nbDisplayWidth)) {
        nbDisplayWidth = FZeroPlotObject::RaisedDisplayMaxHz(largest, nbDisplayWidth);
        wbDisplayWidth = nbDisplayWidth;
    }
    if (onChanged) {
        onChanged();
    }
    return status;
}

bool FZeroPlot::SetFlag(FZeroFlag flag) {
    if (!CanEdit()) {
        return false;
    }
    const bool changed = Document().SetFlag(FirstSelectedFrame(), LastSelectedFrame(), flag);
    if (changed && onChanged) {
        onChanged();
    }
    return changed;
}

bool FZeroPlot::Clear(const std::function<bool(const std::string& question)>& confirm) {
    if (wave == nullptr || !confirm ||
        !confirm(UiText::Translate("FZeroTexts", FZeroTexts::kClearQuestion))) {
        return false;
    }
    FZeroPlotObject& track = Document();
    track.ResetChannel(Layout(), track.GetActiveChannel());
    track.SetModified(true);
    if (onChanged) {
        onChanged();
    }
    return true;
}

bool FZeroPlot::ImportFile(FZeroFilePrompter& prompter) {
    if (wave == nullptr) {
        return false;
    }
    FZeroPlotObject& track = Document();
    track.SetFrameShiftMs(settings.plotWidthMs);
    const bool loaded = ImportFZeroFile(track, *wave, prompter);
    if (loaded && onChanged) {
        onChanged();
    }
    return loaded;
}

FZeroExportResult FZeroPlot::ExportFile(FZeroFilePrompter& prompter) {
    if (!document || wave == nullptr) {
        return FZeroExportResult::NothingToDo;
    }
    return ExportFZeroFile(*document, wave->GetFileName(), prompter);
}

FZeroExportResult FZeroPlot::ExportFileAs(FZeroFilePrompter& prompter) {
    if (!document || wave == nullptr) {
        return FZeroExportResult::NothingToDo;
    }
    return ExportFZeroFileAs(*document, wave->GetFileName(), prompter);
}

bool FZeroPlot::CloseFile(FZeroFilePrompter& prompter) {
    if (!document) {
        return true;
    }
    if (!CloseFZeroFile(*document, wave != nullptr ? wave->GetFileName() : "", prompter)) {
        return false;
    }
    document.reset();
    ClearSelection();
    return true;
}
