#include "Engine/Mark/MarkObject.h"

#include <algorithm>
#include <limits>
#include <unordered_set>

#include "Engine/Mark/XMKIO.h"

namespace {

// Holds an update bracket of the owner for the life of a setter; detached
// items have no owner and no bracket.
class OwnerBracket {
public:
    explicit OwnerBracket(Document* owner_) : owner(owner_) {
        if (owner != nullptr) {
            owner->BeginUpdate();
        }
    }
    ~OwnerBracket() {
        if (owner != nullptr) {
            owner->EndUpdate();
        }
    }
    OwnerBracket(const OwnerBracket&) = delete;
    OwnerBracket& operator=(const OwnerBracket&) = delete;

private:
    Document* owner;
};

constexpr uint32_t kMaxFrame = std::numeric_limits<uint32_t>::max();

bool IsMarkChannel(int32_t channel) {
    return channel >= 0 && channel <= 2;
}

std::string LowerAscii(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return text;
}

uint32_t ScaleFrames(uint64_t frames, uint32_t oldRate, uint32_t newRate) {
    // frames < 2^33 and newRate < 2^32, so the product fits in 64 bits.
    return static_cast<uint32_t>(std::min<uint64_t>(frames * newRate / oldRate, kMaxFrame));
}

}  // namespace

MarkUpdateFlags MarkUpdateFlags::All() {
    return {true, true, true, true, true, true, true, true};
}

bool MarkUpdateFlags::Any() const {
    return Selection || AnyContent();
}

bool MarkUpdateFlags::AnyContent() const {
    return Color || Channel || Lock || Visible || Position || Label || Length;
}

template <typename T>
void MarkItem::Change(T& field, const T& value, bool MarkUpdateFlags::*flag) {
    OwnerBracket bracket(owner);
    if (field != value) {
        field = value;
        if (owner != nullptr) {
            owner->Raise(flag);
        }
    }
}

void MarkItem::SetColorIndex(int32_t value) {
    Change(colorIndex, value, &MarkUpdateFlags::Color);
}

bool MarkItem::SetChannel(int32_t value) {
    if (!IsMarkChannel(value)) {
        return false;
    }
    OwnerBracket bracket(owner);
    if (channel == value) {
        return true;
    }
    if (owner != nullptr) {
        if (!owner->Occupy(MarkObject::KeyOf(position, channel),
                           MarkObject::KeyOf(position, value))) {
            return false;
        }
        owner->Raise(&MarkUpdateFlags::Channel);
    }
    channel = value;
    return true;
}

bool MarkItem::SetPosition(uint32_t value) {
    OwnerBracket bracket(owner);
    if (position == value) {
        return true;
    }
    if (owner != nullptr) {
        if (!owner->Occupy(MarkObject::KeyOf(position, channel),
                           MarkObject::KeyOf(value, channel))) {
            return false;
        }
        owner->Raise(&MarkUpdateFlags::Position);
        owner->NoteMoved(this);
    }
    position = value;
    return true;
}

void MarkItem::SetLength(uint32_t value) {
    Change(length, value, &MarkUpdateFlags::Length);
}

void MarkItem::SetLabel(const std::string& value) {
    Change(label, value, &MarkUpdateFlags::Label);
}

void MarkItem::SetLocked(bool value) {
    Change(locked, value, &MarkUpdateFlags::Lock);
}

void MarkItem::SetVisible(bool value) {
    Change(visible, value, &MarkUpdateFlags::Visible);
}

void MarkItem::SetSelected(bool value) {
    OwnerBracket bracket(owner);
    if (selected == value) {
        return;
    }
    selected = value;
    if (owner == nullptr) {
        return;
    }
    if (value) {
        owner->selection.push_back(this);
    } else if (!owner->clearingSelection) {
        std::erase(owner->selection, this);
    }
    owner->Raise(&MarkUpdateFlags::Selection);
}

MarkObject::MarkObject(const SoundFormat& format_) : format(format_) {}

MarkObject::~MarkObject() = default;

uint64_t MarkObject::KeyOf(uint32_t position, int32_t channel) {
    return (uint64_t{position} << 2) | static_cast<uint64_t>(channel & 3);
}

bool MarkObject::Occupy(uint64_t from, uint64_t to) {
    if (!occupied.insert(to).second) {
        return false;
    }
    occupied.erase(from);
    return true;
}

bool MarkObject::IsOccupied(uint32_t position, int32_t channel) const {
    return IsMarkChannel(channel) && occupied.count(KeyOf(position, channel)) != 0;
}

void MarkObject::OnFirstBeginUpdate() {
    movedMark = nullptr;
    movedCount = 0;
    reorderAll = false;
    pending = MarkUpdateFlags();
}

void MarkObject::OnLastEndUpdate() {
    if (pending.Position || pending.Channel) {
        const bool oneMove = !reorderAll && !pending.Channel && movedCount == 1;
        if (!oneMove || !MoveOne(movedMark)) {
            Reorder();
            Renumber();
        }
    }
    movedMark = nullptr;
    movedCount = 0;
    reorderAll = false;
    if (pending.AnyContent()) {
        SetModified(true);
    }
    // The flags are cleared before the observers run, so an observer that
    // changes the set in a bracket of its own gets a notification of its own.
    MarkUpdateFlags fired = pending;
    pending = MarkUpdateFlags();
    observers.Fire(fired);
}

namespace {

bool Before(const std::unique_ptr<MarkItem>& a, const std::unique_ptr<MarkItem>& b) {
    return a->GetPosition() != b->GetPosition() ? a->GetPosition() < b->GetPosition()
                                                : a->GetChannel() < b->GetChannel();
}

// Puts marks[from] where it belongs in an otherwise sorted sequence.
void MoveInto(std::vector<std::unique_ptr<MarkItem>>& marks, size_t from) {
    std::unique_ptr<MarkItem> moved = std::move(marks[from]);
    marks.erase(marks.begin() + static_cast<ptrdiff_t>(from));
    const auto at = std::upper_bound(marks.begin(), marks.end(), moved, Before);
    marks.insert(at, std::move(moved));
}

}  // namespace

// Sorts by position, then channel. A drag moves one mark per bracket, so the
// case of a single mark out of place is moved into place in linear time.
void MarkObject::Reorder() {
    size_t descents = 0;
    size_t at = 0;
    for (size_t i = 0; i + 1 < marks.size() && descents < 2; ++i) {
        if (Before(marks[i + 1], marks[i])) {
            ++descents;
            at = i;
        }
    }
    if (descents == 0) {
        return;
    }
    if (descents == 1) {
        // Either marks[at] moved forward or marks[at + 1] moved back: take
        // out the one whose removal leaves the rest in order.
        const bool withoutFirst = at == 0 || !Before(marks[at + 1], marks[at - 1]);
        const bool withoutSecond = at + 2 >= marks.size() || !Before(marks[at + 2], marks[at]);
        if (withoutFirst || withoutSecond) {
            MoveInto(marks, withoutFirst ? at : at + 1);
            return;
        }
    }
    std::stable_sort(marks.begin(), marks.end(), Before);
}

void MarkObject::NoteMoved(MarkItem* item) {
    if (movedCount == 0 || movedMark != item) {
        ++movedCount;
    }
    movedMark = item;
}

int32_t MarkObject::CounterGroupOf(const MarkItem& item) const {
    return format.GetChannels() == 2 ? item.channel : 0;
}

// The drag: one mark moved in an otherwise ordered sequence goes to its new
// place, and only the marks it passed are renumbered (they shift by one,
// and within its channel group their running numbers by one).
bool MarkObject::MoveOne(MarkItem* item) {
    const int32_t from = item->index;
    if (from < 0 || from >= Count() || marks[from].get() != item) {
        return false;
    }
    std::unique_ptr<MarkItem> held = std::move(marks[from]);
    marks.erase(marks.begin() + from);
    const auto at = std::upper_bound(marks.begin(), marks.end(), held, Before);
    const int32_t to = static_cast<int32_t>(at - marks.begin());
    marks.insert(at, std::move(held));
    const int32_t group = CounterGroupOf(*item);
    int32_t passed = 0;
    const int32_t step = from < to ? -1 : 1;
    const int32_t lo = from < to ? from : to + 1;
    const int32_t hi = from < to ? to - 1 : from;
    for (int32_t i = lo; i <= hi; ++i) {
        MarkItem& other = *marks[i];
        other.index = i;
        if (CounterGroupOf(other) == group) {
            other.channelIndex += step;
            ++passed;
        }
    }
    item->index = to;
    item->channelIndex -= step * passed;
    return true;
}

void MarkObject::Renumber() {
    const bool stereo = format.GetChannels() == 2;
    int32_t counters[3] = {0, 0, 0};
    for (size_t i = 0; i < marks.size(); ++i) {
        MarkItem& mark = *marks[i];
        mark.index = static_cast<int32_t>(i);
        int32_t& counter = stereo && mark.channel != 0 ? counters[mark.channel] : counters[0];
        mark.channelIndex = counter++;
    }
}

MarkItem* MarkObject::AddMark(int32_t channel, uint32_t position, const std::string& label,
                              int32_t colorIndex, bool locked) {
    if (!IsMarkChannel(channel) || !occupied.insert(KeyOf(position, channel)).second) {
        return nullptr;
    }
    BeginUpdate();
    marks.push_back(std::unique_ptr<MarkItem>(new MarkItem(this)));
    MarkItem* mark = marks.back().get();
    // Stored directly: the occupancy entry is already made.
    mark->position = position;
    mark->channel = channel;
    mark->label = label;
    mark->colorIndex = colorIndex;
    mark->locked = locked;
    RaiseAll();
    EndUpdate();
    return mark;
}

void MarkObject::Deselect(MarkItem* item) {
    if (item->selected) {
        item->SetSelected(false);
    }
}

bool MarkObject::DeleteMark(int32_t index) {
    OwnerBracket bracket(this);
    MarkItem* mark = Item(index);
    if (mark == nullptr) {
        return false;
    }
    Deselect(mark);
    occupied.erase(KeyOf(mark->position, mark->channel));
    marks.erase(marks.begin() + index);
    RaiseAll();
    return true;
}

void MarkObject::DeleteMarks(const std::vector<MarkItem*>& doomed) {
    OwnerBracket bracket(this);
    std::unordered_set<const MarkItem*> wanted(doomed.begin(), doomed.end());
    const size_t before = marks.size();
    std::erase_if(marks, [&](const std::unique_ptr<MarkItem>& mark) {
        if (wanted.count(mark.get()) == 0) {
            return false;
        }
        Deselect(mark.get());
        occupied.erase(KeyOf(mark->position, mark->channel));
        return true;
    });
    if (marks.size() != before) {
        RaiseAll();
    }
}

void MarkObject::ClearMarks() {
    reorderAll = true;
    selection.clear();
    marks.clear();
    occupied.clear();
}

MarkItem* MarkObject::Item(int32_t index) const {
    return index >= 0 && index < Count() ? marks[index].get() : nullptr;
}

int32_t MarkObject::FindExact(uint32_t position) const {
    const int32_t probed = ProbeNearest(position);
    return probed >= 0 && marks[probed]->position == position ? probed : -1;
}

// A binary search returning the last index it probed: the exact match, or a
// neighbour of where the position would be inserted; -1 for an empty set.
int32_t MarkObject::ProbeNearest(uint32_t position) const {
    int32_t lo = 0;
    int32_t n = Count();
    int32_t mid = -1;
    while (n > 0) {
        mid = lo + n / 2;
        const uint32_t at = marks[mid]->position;
        if (at == position) {
            return mid;
        }
        if (position < at) {
            n = n / 2;
        } else {
            lo = mid + 1;
            n = n - n / 2 - 1;
        }
    }
    return mid;
}

int32_t MarkObject::FindNearest(uint32_t position, int64_t* distance) const {
    if (marks.empty()) {
        return -1;
    }
    int32_t candidate = ProbeNearest(position);
    const auto offset = [&](int32_t i) { return int64_t{marks[i]->position} - position; };
    const int64_t d = offset(candidate);
    if (d < 0 && candidate + 1 < Count() && offset(candidate + 1) < -d) {
        ++candidate;
    } else if (d > 0 && candidate > 0 && -offset(candidate - 1) < d) {
        --candidate;
    }
    if (distance != nullptr) {
        *distance = offset(candidate);
    }
    return candidate;
}

int32_t MarkObject::FindNearestFiltered(uint32_t position, bool visibleOnly, bool channelFilter,
                                        int32_t channel, int64_t* distance) const {
    const auto passes = [&](int32_t i) {
        const MarkItem& m = *marks[i];
        return (!visibleOnly || m.visible) && (!channelFilter || m.channel == channel);
    };
    // The nearest passing mark at or before the position and the nearest
    // after it; of two at equal distance the earlier wins. (Scanning down
    // from the nearest mark of all, which may lie after the position, would
    // miss an equally near passing mark before it.)
    const auto after = std::upper_bound(
        marks.begin(), marks.end(), position,
        [](uint32_t p, const std::unique_ptr<MarkItem>& m) { return p < m->position; });
    const int32_t firstAfter = static_cast<int32_t>(after - marks.begin());
    int32_t backward = -1;
    for (int32_t i = firstAfter - 1; i >= 0; --i) {
        if (passes(i)) {
            backward = i;
            break;
        }
    }
    int32_t forward = -1;
    for (int32_t i = firstAfter; i < Count(); ++i) {
        if (passes(i)) {
            forward = i;
            break;
        }
    }
    const auto gap = [&](int32_t i) { return int64_t{marks[i]->position} - position; };
    int32_t chosen = backward >= 0 ? backward : forward;
    if (backward >= 0 && forward >= 0 && std::abs(gap(forward)) < std::abs(gap(backward))) {
        chosen = forward;
    }
    if (chosen >= 0 && distance != nullptr) {
        *distance = gap(chosen);
    }
    return chosen;
}

int32_t MarkObject::FindLabel(int32_t from, const std::string& word, bool matchCase) const {
    // Labels are UTF-8, whose sequences never start on a continuation byte,
    // so a byte search never matches from the middle of a character.
    const std::string wanted = matchCase ? word : LowerAscii(word);
    for (int32_t i = std::max(from, 0); i < Count(); ++i) {
        const MarkItem& m = *marks[i];
        if (!m.visible) {
            continue;
        }
        const std::string label = matchCase ? m.label : LowerAscii(m.label);
        if (label.find(wanted) != std::string::npos) {
            return i;
        }
    }
    return -1;
}

void MarkObject::ClearSelection() {
    OwnerBracket bracket(this);
    clearingSelection = true;
    for (MarkItem* mark : selection) {
        mark->SetSelected(false);
    }
    selection.clear();
    clearingSelection = false;
}

void MarkObject::SelectOnly(int32_t index) {
    OwnerBracket bracket(this);
    ClearSelection();
    if (MarkItem* mark = Item(index)) {
        mark->SetSelected(true);
    }
}

MarkItem* MarkObject::LastSelected() const {
    return selection.empty() ? nullptr : selection.back();
}

bool MarkObject::Rescale(uint32_t oldRate, uint32_t newRate) {
    if (oldRate == 0 || newRate == 0) {
        return false;
    }
    OwnerBracket bracket(this);
    format.SetSamplingRate(newRate);
    if (oldRate == newRate || marks.empty()) {
        return true;
    }
    // Within each channel the marks keep their order and stay apart: when
    // two starts truncate to one frame (48 kHz to 16 kHz), the later moves
    // on by a frame.
    std::vector<MarkItem*> order;
    order.reserve(marks.size());
    for (const auto& mark : marks) {
        order.push_back(mark.get());
    }
    std::sort(order.begin(), order.end(), [](const MarkItem* a, const MarkItem* b) {
        return a->channel != b->channel ? a->channel < b->channel : a->position < b->position;
    });
    std::vector<uint64_t> starts(order.size());
    for (size_t i = 0; i < order.size(); ++i) {
        starts[i] = ScaleFrames(order[i]->position, oldRate, newRate);
        if (i > 0 && order[i - 1]->channel == order[i]->channel && starts[i] <= starts[i - 1]) {
            starts[i] = starts[i - 1] + 1;
        }
    }
    // Starts pushed past the last frame come back down the same way.
    for (size_t i = order.size(); i-- > 0;) {
        const bool lastOfChannel =
            i + 1 == order.size() || order[i + 1]->channel != order[i]->channel;
        const uint64_t ceiling = lastOfChannel ? uint64_t{kMaxFrame} : starts[i + 1] - 1;
        starts[i] = std::min(starts[i], ceiling);
    }
    occupied.clear();
    for (size_t i = 0; i < order.size(); ++i) {
        MarkItem& mark = *order[i];
        const uint32_t newStart = static_cast<uint32_t>(starts[i]);
        if (mark.length > 0) {
            // A period mark keeps at least one frame, so it stays a period.
            const uint64_t newEnd = ScaleFrames(mark.GetEnd(), oldRate, newRate);
            const uint64_t newLength = newEnd > newStart ? newEnd - newStart : 1;
            mark.length = static_cast<uint32_t>(std::min<uint64_t>(newLength, kMaxFrame));
        }
        mark.position = newStart;
        occupied.insert(KeyOf(mark.position, mark.channel));
    }
    Raise(&MarkUpdateFlags::Position);
    Raise(&MarkUpdateFlags::Length);
    reorderAll = true;
    return true;
}

bool MarkObject::LoadXK3() {
    return ReadXK3File(*this);
}

bool MarkObject::SaveXK3() {
    return WriteXK3File(*this);
}
