#include "Engine/Mark/MarkControl.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <limits>
#include <new>

namespace {

std::string Replace(std::string text, std::string_view what, const std::string& by) {
    if (const size_t at = text.find(what); at != std::string::npos) {
        text.replace(at, what.size(), by);
    }
    return text;
}

// printf's "%10.3f" with a decimal point whatever the locale.
std::string FixedSeconds(double seconds) {
    char buffer[64];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, seconds, std::chars_format::fixed, 3);
    std::string text(buffer, result.ptr);
    if (text.size() < 10) {
        text.insert(0, 10 - text.size(), ' ');
    }
    return text;
}

}  // namespace

std::string FormatMarkQuestion(const char* pattern, double seconds, int32_t number) {
    const std::string text = UiText::Translate("MarkControl", pattern);
    return Replace(Replace(text, "%10.3f", FixedSeconds(seconds)), "%d", std::to_string(number));
}

std::string FormatMarkCountQuestion(const char* pattern, int32_t count) {
    return Replace(UiText::Translate("MarkControl", pattern), "%d", std::to_string(count));
}

TMarkControl::~TMarkControl() {
    if (marks) {
        marks->RemoveObserver(
            CallbackMethod<TMarkControl, MarkUpdateFlags>(this, &TMarkControl::OnMarksChanged));
    }
}

bool TMarkControl::Create(const SoundFormat& soundFormat, MarkPrompter& prompter_) {
    prompter = &prompter_;
    try {
        marks = std::make_unique<MarkObject>(soundFormat);
        labels = std::make_unique<TLabelList>();
    } catch (const std::bad_alloc&) {
        marks.reset();
        labels.reset();
        prompter->ShowInternalError("TMarkControl", "Create", __LINE__, ENOMEM);
        return false;
    }
    marks->AddObserver(
        CallbackMethod<TMarkControl, MarkUpdateFlags>(this, &TMarkControl::OnMarksChanged));
    return true;
}

void TMarkControl::OnMarksChanged(MarkUpdateFlags& flags) {
    if (flags.Label) {
        RebuildLabelList();
    }
}

void TMarkControl::RebuildLabelList() {
    labels->Clear();
    for (int32_t i = 0; i < marks->Count(); ++i) {
        const std::string& label = marks->Item(i)->GetLabel();
        if (!label.empty()) {
            labels->AddLabel(label);
        }
    }
    labels->SortLabels();
}

int32_t TMarkViewControl::CurrentColorIndex() const {
    const ColorTable& colors = marks->GetColorTable();
    const ColorItem* current = colors.FindColor(colors.GetCurrentColor());
    return current != nullptr ? current->GetIndex() : 0;
}

int32_t TMarkViewControl::AddPointMark(int32_t channel, uint32_t position) {
    return AddPeriodMark(channel, position, position);
}

int32_t TMarkViewControl::AddPeriodMark(int32_t channel, uint32_t a, uint32_t b) {
    MarkItem* mark = nullptr;
    {
        MarkBracket bracket(*marks);
        mark = marks->AddMark(channel, std::min(a, b), "", CurrentColorIndex(), false);
        if (mark != nullptr) {
            mark->SetLength(std::max(a, b) - std::min(a, b));
            marks->ClearSelection();
            mark->SetSelected(true);
        }
    }
    // The bracket has closed, so the mark has its place in the sequence.
    return mark != nullptr ? mark->GetIndex() : -1;
}

bool TMarkViewControl::SetMarkLabel(int32_t index, const std::string& text) {
    MarkItem* mark = marks->Item(index);
    if (mark == nullptr) {
        return false;
    }
    mark->SetLabel(text);
    return true;
}

bool TMarkViewControl::SetMarkColor(int32_t index, int32_t color) {
    MarkItem* mark = marks->Item(index);
    if (mark == nullptr || color == kNoColorChange) {
        return false;
    }
    mark->SetColorIndex(color);
    return true;
}

void TMarkViewControl::SetSelectionColor(int32_t color) {
    MarkBracket bracket(*marks);
    for (MarkItem* mark : marks->GetSelection()) {
        mark->SetColorIndex(color);
    }
}

bool TMarkViewControl::SetMarkLock(int32_t index, int32_t state) {
    MarkItem* mark = marks->Item(index);
    if (mark == nullptr || (state != kUnlock && state != kLock)) {
        return false;
    }
    mark->SetLocked(state == kLock);
    return true;
}

bool TMarkViewControl::SetMarkPosition(int32_t index, int64_t position) {
    MarkItem* mark = marks->Item(index);
    if (mark == nullptr || position < 0 || position > std::numeric_limits<uint32_t>::max()) {
        return false;
    }
    MarkBracket bracket(*marks);
    if (!mark->SetPosition(static_cast<uint32_t>(position))) {
        return false;
    }
    marks->ClearSelection();
    mark->SetSelected(true);
    return true;
}

MarkSelectionSummary TMarkViewControl::SelectionSummary() const {
    MarkSelectionSummary summary;
    const std::vector<MarkItem*>& selected = marks->GetSelection();
    summary.count = static_cast<int32_t>(selected.size());
    if (selected.empty()) {
        return summary;
    }
    const MarkItem& first = *selected.front();
    bool sameLabel = true;
    bool sameColor = true;
    bool sameLock = true;
    for (const MarkItem* mark : selected) {
        sameLabel = sameLabel && mark->GetLabel() == first.GetLabel();
        sameColor = sameColor && mark->GetColorIndex() == first.GetColorIndex();
        sameLock = sameLock && mark->IsLocked() == first.IsLocked();
    }
    summary.label = sameLabel ? first.GetLabel() : std::string();
    summary.color = sameColor ? first.GetColorIndex() : -1;
    summary.lock = sameLock ? (first.IsLocked() ? kLock : kUnlock) : kKeepLock;
    return summary;
}

void TMarkViewControl::ToggleLock() {
    const int32_t lock = SelectionSummary().lock;
    if (lock == kKeepLock) {
        return;
    }
    {
        MarkBracket bracket(*marks);
        for (MarkItem* mark : marks->GetSelection()) {
            mark->SetLocked(lock == kUnlock);
        }
    }
    marks->SetModified(true);
}

int32_t TMarkViewControl::NextVisibleMark(int32_t from, bool channelFilter, int32_t channel) const {
    for (int32_t i = std::max(from + 1, 0); i < marks->Count(); ++i) {
        const MarkItem& m = *marks->Item(i);
        if (m.IsVisible() && (!channelFilter || m.GetChannel() == channel)) {
            return i;
        }
    }
    return -1;
}

int32_t TMarkViewControl::PrevVisibleMark(int32_t from, bool channelFilter, int32_t channel) const {
    for (int32_t i = std::min(from, marks->Count()) - 1; i >= 0; --i) {
        const MarkItem& m = *marks->Item(i);
        if (m.IsVisible() && (!channelFilter || m.GetChannel() == channel)) {
            return i;
        }
    }
    return -1;
}

int32_t TMarkViewControl::NextSameColorMark(int32_t from, bool sameColorOnly) const {
    const MarkItem* start = marks->Item(from);
    if (start == nullptr || marks->GetColorTable().FindColor(start->GetColorIndex()) == nullptr) {
        return -1;
    }
    const bool stereo = marks->GetFormat().GetChannels() == 2;
    for (int32_t i = from + 1; i < marks->Count(); ++i) {
        const MarkItem& m = *marks->Item(i);
        if (stereo && m.GetChannel() != start->GetChannel()) {
            continue;
        }
        if (!sameColorOnly || (m.IsVisible() && m.GetColorIndex() == start->GetColorIndex())) {
            return i;
        }
    }
    return -1;
}

double TMarkViewControl::SecondsOf(const MarkItem& mark) const {
    const uint32_t rate = marks->GetFormat().GetSamplingRate();
    return rate == 0 ? 0.0 : static_cast<double>(mark.GetPosition()) / rate;
}

// Collects the marks to delete, asking as the command asks. False when the
// user says no or cancels (cancelledAt is then the mark cancelled at, or -1).
bool TMarkViewControl::ConfirmDeletion(std::vector<MarkItem*>& doomed, int32_t& cancelledAt) {
    const std::vector<MarkItem*> selected = marks->GetSelection();
    cancelledAt = -1;
    if (selected.size() == 1) {
        const MarkItem& mark = *selected.front();
        const char* question = mark.IsLocked() ? kDeleteLockedMarkQuestion : kDeleteMarkQuestion;
        if (!GetPrompter()->AskYesNo(
                FormatMarkQuestion(question, SecondsOf(mark), mark.GetIndex() + 1))) {
            return false;
        }
        doomed = selected;
        return true;
    }
    if (!GetPrompter()->AskYesNo(FormatMarkCountQuestion(kDeleteManyMarksQuestion,
                                                         static_cast<int32_t>(selected.size())))) {
        return false;
    }
    for (MarkItem* mark : selected) {
        if (!mark->IsLocked()) {
            doomed.push_back(mark);
            continue;
        }
        switch (GetPrompter()->AskYesNoCancel(FormatMarkQuestion(
            kDeleteLockedOfManyQuestion, SecondsOf(*mark), mark->GetIndex() + 1))) {
            case MarkPrompter::Answer::Yes:
                doomed.push_back(mark);
                break;
            case MarkPrompter::Answer::No:
                break;
            case MarkPrompter::Answer::Cancel:
                cancelledAt = mark->GetIndex();
                return false;
        }
    }
    return true;
}

int32_t TMarkViewControl::DeleteSelectedMarks(int32_t activeChannel) {
    if (marks->SelectionCount() == 0) {
        return -1;
    }
    std::vector<MarkItem*> doomed;
    int32_t cancelledAt = -1;
    if (!ConfirmDeletion(doomed, cancelledAt)) {
        return cancelledAt;
    }
    if (doomed.empty()) {
        return -1;
    }
    int32_t smallest = std::numeric_limits<int32_t>::max();
    for (const MarkItem* mark : doomed) {
        smallest = std::min(smallest, mark->GetIndex());
    }
    MarkBracket bracket(*marks);
    marks->DeleteMarks(doomed);
    marks->ClearSelection();
    if (marks->Count() == 0) {
        return -1;
    }
    // Marks before the first deleted one keep their indexes.
    const int32_t next =
        PrevVisibleMark(smallest, marks->GetFormat().GetChannels() >= 2, activeChannel);
    if (next >= 0) {
        marks->Item(next)->SetSelected(true);
    }
    return next;
}

void TMarkViewControl::PairSelectedMarks() {
    MarkBracket bracket(*marks);
    std::vector<MarkItem*> doomed;
    for (int32_t channel = 0; channel <= 2; ++channel) {
        std::vector<MarkItem*> group;
        for (MarkItem* mark : marks->GetSelection()) {
            if (mark->GetChannel() == channel) {
                group.push_back(mark);
            }
        }
        std::sort(group.begin(), group.end(), [](const MarkItem* a, const MarkItem* b) {
            return a->GetPosition() < b->GetPosition();
        });
        for (size_t i = 0; i + 1 < group.size(); i += 2) {
            MarkItem& first = *group[i];
            const MarkItem& second = *group[i + 1];
            const bool both = !first.GetLabel().empty() && !second.GetLabel().empty();
            first.SetLabel(first.GetLabel() + (both ? "\n" : "") + second.GetLabel());
            first.SetLength(second.GetPosition() - first.GetPosition());
            doomed.push_back(group[i + 1]);
        }
    }
    // By identity: inside the bracket the indexes are stale.
    marks->DeleteMarks(doomed);
}

void TMarkViewControl::UnpairSelectedMarks() {
    MarkBracket bracket(*marks);
    // A copy, since the marks added are selected as the walk goes on.
    const std::vector<MarkItem*> selected = marks->GetSelection();
    for (MarkItem* mark : selected) {
        if (mark->GetLength() == 0 || mark->GetEnd() > std::numeric_limits<uint32_t>::max()) {
            continue;
        }
        MarkItem* end = marks->AddMark(mark->GetChannel(), static_cast<uint32_t>(mark->GetEnd()),
                                       mark->GetLabel(), mark->GetColorIndex(), mark->IsLocked());
        if (end != nullptr) {
            end->SetSelected(true);
        }
        mark->SetLength(0);
    }
}

bool TMarkViewControl::RescaleMarks(uint32_t newRate) {
    return marks->Rescale(marks->GetFormat().GetSamplingRate(), newRate);
}

void TMarkViewControl::SyncWithColors() {
    MarkBracket bracket(*marks);
    const ColorTable& colors = marks->GetColorTable();
    for (int32_t i = 0; i < marks->Count(); ++i) {
        MarkItem& mark = *marks->Item(i);
        const ColorItem* group = colors.FindColor(mark.GetColorIndex());
        if (group == nullptr) {
            mark.SetColorIndex(0);
            group = colors.FindColor(0);
        }
        if (group != nullptr && mark.IsVisible() != group->IsVisible()) {
            mark.SetVisible(group->IsVisible());
        }
        if (!mark.IsVisible()) {
            mark.SetSelected(false);
        }
    }
}
