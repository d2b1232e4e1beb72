// The waveform's pointer, fed by the page's event layer, and the marks on
// the waveform: the strip's layer, moving a mark by its glyph and taking the
// move back, Ctrl on a mark, snapping, and the strip's menu.
#include <QContextMenuEvent>
#include <QMouseEvent>
#include <algorithm>
#include <limits>

#include "Engine/Mark/MarkControl.h"
#include "View/AnalysisPages.h"
#include "View/MarkStripLayer.h"
#include "View/MarkView.h"
#include "View/WaveControl.h"

namespace {

// The right button on the mark strip takes a mark this close to it.
constexpr int kStripMarkPixels = 3;

}  // namespace

WaveformInput::Pointer TWaveControl::PointerAt(int x, int y, const ShiftState& shift) const {
    WaveformInput::Pointer pointer;
    pointer.frame = FrameAt(x);
    pointer.x = x;
    pointer.y = y;
    pointer.timeMs = eventTimeMs;
    pointer.shift = shift.shift;
    pointer.ctrl = shift.ctrl;
    if (markView) {
        QRect rect;
        int handle = -1;
        int32_t index = markView->HitTestGlyph(QPoint(x, y), &rect, &handle);
        if (index < 0) {
            index = markView->HitTestLabel(QPoint(x, y), &rect);
            handle = -1;
        }
        if (const MarkItem* mark = index >= 0 ? markControl->GetMarks()->Item(index) : nullptr) {
            pointer.markIndex = index;
            pointer.markHandle = handle;
            // A set read from a file that cannot be written keeps its
            // marks where they are, as a lock does.
            pointer.markLocked = mark->IsLocked() || markControl->GetMarks()->IsReadOnly();
        }
    }
    if (input.Mode() == WaveformInput::DragMode::Selecting && shift.ctrl && markView) {
        pointer.frame =
            std::min(WaveformInput::SnapToMark(MarkStops(true), pointer.frame, input.Anchor()),
                     wave->FrameCount());
    }
    return pointer;
}

WaveformInput::Pointer TWaveControl::PointerOf(const QMouseEvent& event) const {
    const QPoint at = event.position().toPoint();
    return PointerAt(at.x(), at.y(), ShiftStateOf(event.buttons(), event.modifiers()));
}

std::vector<uint32_t> TWaveControl::MarkStops(bool withEnds) const {
    std::vector<uint32_t> stops;
    const MarkObject* marks = markControl != nullptr ? markControl->GetMarks() : nullptr;
    if (marks == nullptr) {
        return stops;
    }
    const int active = wave->GetActiveChannel();
    const bool oneChannel = wave->GetWorkingFormat().GetChannels() == 2 && active != 0;
    for (int32_t i = 0; i < marks->Count(); ++i) {
        const MarkItem& mark = *marks->Item(i);
        if (!mark.IsVisible() ||
            (oneChannel && mark.GetChannel() != 0 && mark.GetChannel() != active)) {
            continue;
        }
        stops.push_back(mark.GetPosition());
        if (withEnds && mark.GetLength() > 0) {
            stops.push_back(static_cast<uint32_t>(
                std::min<uint64_t>(mark.GetEnd(), std::numeric_limits<uint32_t>::max())));
        }
    }
    std::sort(stops.begin(), stops.end());
    stops.erase(std::unique(stops.begin(), stops.end()), stops.end());
    return stops;
}

void TWaveControl::ApplyOutcome(const WaveformInput::Outcome& outcome) {
    switch (outcome.action) {
        case WaveformInput::Action::Select:
            SetSelection(outcome.selection);
            break;
        case WaveformInput::Action::PlaySelection:
            emit playSelectionRequested();
            break;
        case WaveformInput::Action::ToggleMark:
        case WaveformInput::Action::StartMarkMove:
        case WaveformInput::Action::FollowMark:
        case WaveformInput::Action::DropMark:
        case WaveformInput::Action::ChooseMark:
            ApplyMarkOutcome(outcome);
            break;
        case WaveformInput::Action::None:
            break;
    }
}

void TWaveControl::ApplyMarkOutcome(const WaveformInput::Outcome& outcome) {
    if (!markView) {
        return;
    }
    const QRect band = PageLayout().band;
    const int x = std::clamp(outcome.x, band.left(), band.left() + std::max(band.width(), 1) - 1);
    switch (outcome.action) {
        case WaveformInput::Action::ToggleMark:
            if (MarkItem* mark = markControl->GetMarks()->Item(outcome.mark)) {
                MarkBracket bracket(*markControl->GetMarks());
                mark->SetSelected(!mark->IsSelected());
            }
            break;
        case WaveformInput::Action::StartMarkMove:
            if (!markView->SetDragMark(outcome.mark, outcome.handle)) {
                input.Cancel();
                break;
            }
            dragLineX = x;
            SetPointerShape(PointerShapes::Shape::MarkMoving);
            update();
            break;
        case WaveformInput::Action::FollowMark:
            dragLineX = x;
            update();
            break;
        case WaveformInput::Action::DropMark:
            DropMark(outcome.mark, x);
            break;
        case WaveformInput::Action::ChooseMark:
            if (MarkItem* mark = markControl->GetMarks()->Item(outcome.mark)) {
                MarkBracket bracket(*markControl->GetMarks());
                markControl->GetMarks()->ClearSelection();
                mark->SetSelected(true);
            }
            break;
        default:
            break;
    }
}

void TWaveControl::DropMark(int32_t index, int x) {
    MarkObject& marks = *markControl->GetMarks();
    const MarkItem* mark = marks.Item(index);
    if (mark == nullptr) {
        return;
    }
    const MarkMove before{true, mark->GetChannel(), 0, 0, mark->GetPosition(), mark->GetLength()};
    movingMarkNow = true;
    const bool moved = markView->DragTo(x);
    movingMarkNow = false;
    int32_t dragged = -1;
    markView->GetDragMark(&dragged, nullptr);
    if (const MarkItem* now = moved ? marks.Item(dragged) : nullptr) {
        markMove = before;
        markMove.position = now->GetPosition();
        markMove.length = now->GetLength();
    }
}

bool TWaveControl::UndoMarkMove() {
    if (!markMove.valid || markControl == nullptr) {
        return false;
    }
    MarkObject& marks = *markControl->GetMarks();
    markMove.valid = false;
    for (int32_t i = 0; i < marks.Count(); ++i) {
        MarkItem& mark = *marks.Item(i);
        if (mark.GetChannel() != markMove.channel || mark.GetPosition() != markMove.position ||
            mark.GetLength() != markMove.length) {
            continue;
        }
        movingMarkNow = true;
        bool restored = true;
        {
            MarkBracket bracket(marks);
            if (mark.GetPosition() != markMove.oldPosition) {
                restored = mark.SetPosition(markMove.oldPosition);
            }
            if (restored) {
                mark.SetLength(markMove.oldLength);
            }
        }
        movingMarkNow = false;
        return restored;
    }
    return false;
}

void TWaveControl::SetPointerShape(PointerShapes::Shape shape) {
    if (shape == pointerShape) {
        return;
    }
    pointerShape = shape;
    if (shape == PointerShapes::Shape::Arrow) {
        unsetCursor();
    } else {
        setCursor(PointerShapes::Cursor(shape));
    }
}

void TWaveControl::UpdateHoverShape(int x, int y) {
    if (input.Mode() == WaveformInput::DragMode::MovingMark) {
        return;
    }
    const bool overHandle = markView && !markControl->GetMarks()->IsReadOnly() &&
                            markView->CursorAt(QPoint(x, y)) == Qt::SizeHorCursor;
    SetPointerShape(overHandle ? PointerShapes::Shape::MarkHandle : PointerShapes::Shape::Arrow);
}

void TWaveControl::EndDrag() {
    scrollTimer.stop();
    if (dragLineX >= 0 || markView) {
        dragLineX = -1;
        if (markView) {
            markView->SetDragMark(-1, 1);
        }
        SetPointerShape(PointerShapes::Shape::Arrow);
        update();
    }
    emit dragModeChanged(DragMode());
}

MarkLayerFactory TWaveControl::AnalysisMarkLayers() {
    return [this](bool waveView) {
        auto layer = std::make_unique<TMarkStripLayer>(waveView);
        layer->SetSource([this] { return markView.get(); });
        return layer;
    };
}

TCursorEventLayer& TWaveControl::PointerEvents() {
    return *page->CursorEvents();
}

void TWaveControl::RoutePointer(QMouseEvent& event) {
    eventTimeMs = static_cast<int64_t>(event.timestamp());
    const QPoint at = event.position().toPoint();
    const ShiftState shift = ShiftStateOf(event.buttons(), event.modifiers());
    TViewLayerControl& plot = page->Plot();
    // The layers answer in the page's coordinates, the widget's own.
    plot.SetClientRect(page->PlotRect(rect(), plot.Metrics()));
    const MouseButton button = event.button() == Qt::RightButton    ? MouseButton::Right
                               : event.button() == Qt::MiddleButton ? MouseButton::Middle
                                                                    : MouseButton::Left;
    switch (event.type()) {
        case QEvent::MouseButtonPress:
            plot.MouseDown(button, shift, at.x(), at.y());
            break;
        case QEvent::MouseMove:
            plot.MouseMove(shift, at.x(), at.y());
            break;
        case QEvent::MouseButtonRelease:
            plot.MouseUp(button, shift, at.x(), at.y());
            break;
        default:
            break;
    }
}

void TWaveControl::mousePressEvent(QMouseEvent* event) {
    if (!mouseSelection || event->button() != Qt::LeftButton || wave->FrameCount() == 0) {
        QWidget::mousePressEvent(event);
        return;
    }
    RoutePointer(*event);
}

void TWaveControl::mouseMoveEvent(QMouseEvent* event) {
    const bool dragging = input.Dragging();
    RoutePointer(*event);
    if (!dragging) {
        QWidget::mouseMoveEvent(event);
    }
}

void TWaveControl::mouseReleaseEvent(QMouseEvent* event) {
    if (!input.Dragging() || event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    RoutePointer(*event);
}

void TWaveControl::OnPointerDown(const TCursorEventLayer::Event& event) {
    if (event.button != MouseButton::Left) {
        return;
    }
    setFocus(Qt::MouseFocusReason);
    const Scope& selection = wave->SelectionScope();
    const WaveformInput::Pointer pointer = PointerAt(event.x, event.y, event.shift);
    lastPointerX = pointer.x;
    ApplyOutcome(input.Press(pointer, {selection.GetStart(), selection.GetLength()}));
    if (input.Dragging()) {
        emit dragModeChanged(DragMode());
    }
}

void TWaveControl::OnPointerMove(const TCursorEventLayer::Event& event) {
    const WaveformInput::Pointer pointer = PointerAt(event.x, event.y, event.shift);
    lastPointerX = pointer.x;
    lastCtrl = event.shift.ctrl;
    if (!input.Dragging()) {
        UpdateHoverShape(event.x, event.y);
        emit pointerFrameChanged(pointer.frame);
        return;
    }
    ApplyOutcome(input.Move(pointer));
    // After the selection's own status, so the pointer's frame shows.
    emit pointerFrameChanged(pointer.frame);
    if (input.Mode() != WaveformInput::DragMode::Selecting) {
        return;
    }
    const QRect band = PageLayout().band;
    const bool outside = pointer.x < band.left() || pointer.x > band.right();
    if (outside && !scrollTimer.isActive()) {
        scrollTimer.start();
    } else if (!outside) {
        scrollTimer.stop();
    }
}

void TWaveControl::OnPointerUp(const TCursorEventLayer::Event& event) {
    if (!input.Dragging() || event.button != MouseButton::Left) {
        return;
    }
    ApplyOutcome(input.Release(PointerAt(event.x, event.y, event.shift)));
    EndDrag();
    UpdateHoverShape(event.x, event.y);
}

int32_t TWaveControl::StripMarkAt(const QPoint& at) const {
    if (!markView) {
        return -1;
    }
    const WavePageLayout layout = PageLayout();
    const QRect band = layout.band;
    const bool upper = at.y() < band.top();
    const bool lower =
        at.y() >= band.top() + band.height() && wave->GetWorkingFormat().GetChannels() == 2;
    if (!upper && !lower) {
        return -1;
    }
    // In a stereo sound the lower strip holds the second channel's marks.
    const bool stereo = wave->GetWorkingFormat().GetChannels() == 2;
    std::vector<MarkDrawItem> strip;
    for (const MarkDrawItem& item : markView->Layout()) {
        const MarkItem* mark = markControl->GetMarks()->Item(item.index);
        if (mark == nullptr) {
            continue;
        }
        const bool second = stereo && mark->GetChannel() == 2;
        if (second == lower) {
            strip.push_back(item);
        }
    }
    return NearestMarkItem(strip, at.x(), kStripMarkPixels);
}

bool TWaveControl::ShowMarkMenu(const QPoint& at, const QPoint& global) {
    const int32_t index = StripMarkAt(at);
    if (index < 0) {
        return false;
    }
    MarkObject& marks = *markControl->GetMarks();
    {
        MarkBracket bracket(marks);
        marks.ClearSelection();
        marks.Item(index)->SetSelected(true);
    }
    emit markMenuRequested(global);
    return true;
}

bool TWaveControl::event(QEvent* e) {
    // The mark strip has a menu of its own; elsewhere the waveform's menu
    // comes as the widget's context menu.
    if (e->type() == QEvent::ContextMenu && !input.Dragging()) {
        auto* menu = static_cast<QContextMenuEvent*>(e);
        if (menu->reason() == QContextMenuEvent::Mouse &&
            ShowMarkMenu(menu->pos(), menu->globalPos())) {
            e->accept();
            return true;
        }
    }
    return QWidget::event(e);
}

void TWaveControl::AttachMarks(TMarkViewControl* control) {
    if (control == markControl && (control == nullptr) == (markView == nullptr)) {
        return;
    }
    const CallbackMethod<TWaveControl, MarkUpdateFlags> observer(this,
                                                                 &TWaveControl::OnMarksChanged);
    if (markControl != nullptr && markControl->GetMarks() != nullptr) {
        markControl->GetMarks()->RemoveObserver(observer);
    }
    if (input.Mode() == WaveformInput::DragMode::MovingMark) {
        input.Cancel();
        EndDrag();
    }
    if (markLayer != nullptr) {
        markLayer->SetView(nullptr);
    }
    markView.reset();
    markMove.valid = false;
    markControl = control != nullptr && control->GetMarks() != nullptr ? control : nullptr;
    if (markControl != nullptr) {
        markView = std::make_unique<TMarkView>(*markControl);
        markControl->GetMarks()->AddObserver(observer);
    }
    if (markLayer != nullptr) {
        markLayer->SetView(markView.get());
    }
    // The rulers make room for the glyphs and two rows of labels.
    SetRulerHeight(markControl != nullptr ? WavePageLayout::kRulerHeightWithMarks
                                          : WavePageLayout::kRulerHeight);
    backBufferValid = false;
    update();
    emit marksChanged();
}

void TWaveControl::SetMarkLabelFontSize(int points) {
    if (markLayer != nullptr) {
        markLayer->SetLabelFontSize(points);
    }
    backBufferValid = false;
    update();
}

int TWaveControl::MarkLabelFontSize() const {
    return markLayer != nullptr ? markLayer->LabelFontSize() : 0;
}

void TWaveControl::OnMarksChanged(MarkUpdateFlags& flags) {
    if (flags.AnyContent() && !movingMarkNow) {
        // Another change of the marks: the drag it followed is history.
        markMove.valid = false;
    }
    backBufferValid = false;
    update();
    emit marksChanged();
}
