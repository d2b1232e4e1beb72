#pragma once

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "Engine/Mark/ColorTable.h"
#include "Engine/Stream/Callback.h"
#include "Engine/Stream/Document.h"
#include "Engine/Stream/SoundFormat.h"

// Which fields of any mark (or the set as a whole) changed inside one
// update bracket. Adding or deleting a mark raises all eight.
struct MarkUpdateFlags {
    bool Color = false;
    bool Channel = false;
    bool Lock = false;
    bool Visible = false;
    bool Position = false;
    bool Label = false;
    bool Selection = false;
    bool Length = false;

    static MarkUpdateFlags All();
    bool Any() const;
    // Any flag but Selection: the changes that modify the document.
    bool AnyContent() const;
    bool operator==(const MarkUpdateFlags&) const = default;
};

class MarkObject;

// One mark: a point (Length 0) or a stretch of the sound, on all channels
// (Channel 0) or on the first (1) or second (2). Created and owned only by
// its MarkObject. Every setter runs inside an update bracket of the owner
// and raises its flag only when the value really changes.
class MarkItem {
public:
    MarkItem(const MarkItem&) = delete;
    MarkItem& operator=(const MarkItem&) = delete;

    MarkObject* GetOwner() const { return owner; }
    int32_t GetColorIndex() const { return colorIndex; }
    int32_t GetChannel() const { return channel; }
    uint32_t GetPosition() const { return position; }
    uint32_t GetLength() const { return length; }
    // Position + Length, which may pass 32 bits.
    uint64_t GetEnd() const { return uint64_t{position} + length; }
    const std::string& GetLabel() const { return label; }
    bool IsLocked() const { return locked; }
    bool IsVisible() const { return visible; }
    bool IsSelected() const { return selected; }
    int32_t GetIndex() const { return index; }
    int32_t GetChannelIndex() const { return channelIndex; }

    void SetColorIndex(int32_t value);
    // False, changing nothing, for a channel other than 0, 1 and 2 or when
    // the owner already has a mark at this position on that channel.
    bool SetChannel(int32_t value);
    // False, changing nothing, when the owner already has a mark at that
    // position on this mark's channel.
    bool SetPosition(uint32_t value);
    void SetLength(uint32_t value);
    void SetLabel(const std::string& value);
    void SetLocked(bool value);
    void SetVisible(bool value);
    void SetSelected(bool value);

private:
    friend class MarkObject;
    explicit MarkItem(MarkObject* owner_) : owner(owner_) {}
    template <typename T>
    void Change(T& field, const T& value, bool MarkUpdateFlags::*flag);

    MarkObject* owner;
    int32_t colorIndex = 0;
    int32_t channel = 0;
    uint32_t position = 0;
    uint32_t length = 0;
    std::string label;
    bool locked = false;
    bool visible = true;
    bool selected = false;
    int32_t index = -1;
    int32_t channelIndex = -1;
};

// The mark set of one sound document. Marks are kept sorted by position,
// then channel, at the end of every outermost update bracket; observers hear
// once per outermost bracket, with every flag raised inside it.
//
// No two marks share a (position, channel): adding, moving or re-channelling
// a mark onto an occupied pair is refused, also inside a bracket while the
// sequence is unsorted, so a saved set always loads again.
//
// Labels, colour names and the comment are UTF-8; the file codecs convert.
class MarkObject : public Document {
public:
    using Observer = Callback<MarkUpdateFlags>;

    explicit MarkObject(const SoundFormat& format);
    ~MarkObject() override;

    const SoundFormat& GetFormat() const { return format; }
    void SetFormat(const SoundFormat& value) { format = value; }
    ColorTable& GetColorTable() { return colorTable; }
    const ColorTable& GetColorTable() const { return colorTable; }
    const std::string& GetComment() const { return comment; }
    void SetComment(const std::string& value) { comment = value; }

    // The new mark, or null when (position, channel) is taken or the
    // channel is not 0, 1 or 2.
    MarkItem* AddMark(int32_t channel, uint32_t position, const std::string& label,
                      int32_t colorIndex, bool locked);
    bool DeleteMark(int32_t index);
    // Deletes every mark of the list (identified by address) in one pass
    // inside one bracket; marks not in the set are ignored.
    void DeleteMarks(const std::vector<MarkItem*>& doomed);
    // Destroys all marks and empties the selection, without a bracket or
    // flags (for the file readers, inside their own bracket).
    void ClearMarks();
    // Raises every flag in the open bracket: the set as a whole changed.
    void RaiseAll() {
        pending = MarkUpdateFlags::All();
        reorderAll = true;
    }
    int32_t Count() const { return static_cast<int32_t>(marks.size()); }
    MarkItem* Item(int32_t index) const;
    // True when a mark sits at (position, channel).
    bool IsOccupied(uint32_t position, int32_t channel) const;

    int32_t FindExact(uint32_t position) const;
    int32_t FindNearest(uint32_t position, int64_t* distance) const;
    int32_t FindNearestFiltered(uint32_t position, bool visibleOnly, bool channelFilter,
                                int32_t channel, int64_t* distance) const;
    // Visible marks from `from` upward whose label holds word; without
    // matchCase ASCII letters compare without case.
    int32_t FindLabel(int32_t from, const std::string& word, bool matchCase) const;

    void SelectOnly(int32_t index);
    void ClearSelection();
    MarkItem* LastSelected() const;
    const std::vector<MarkItem*>& GetSelection() const { return selection; }
    int32_t SelectionCount() const { return static_cast<int32_t>(selection.size()); }

    // Converts every mark from oldRate to newRate: starts and ends scale
    // with truncation in 64 bits, so a period mark covers the same stretch;
    // marks that would land on an occupied (position, channel) move on by
    // a frame. The format takes the new rate. False (nothing changed) when
    // a rate is 0.
    bool Rescale(uint32_t oldRate, uint32_t newRate);

    void AddObserver(const Observer& observer) { observers.Add(observer); }
    void RemoveObserver(const Observer& observer) { observers.Remove(observer); }

    // Reads or writes the set's own file (.xk3) under its file name. A
    // failed load leaves the set untitled, with what was read; a failed
    // save keeps the previous file. GetErrorText says why; GetWarnings
    // lists what was changed on the way (texts cut to their length field,
    // bytes that were not text).
    bool LoadXK3();
    bool SaveXK3();
    const std::string& GetErrorText() const { return errorText; }
    const std::vector<std::string>& GetWarnings() const { return warnings; }
    void SetErrorText(std::string text) { errorText = std::move(text); }
    void ClearWarnings() { warnings.clear(); }
    void AddWarning(std::string text) { warnings.push_back(std::move(text)); }

protected:
    void OnFirstBeginUpdate() override;
    void OnLastEndUpdate() override;

private:
    friend class MarkItem;
    static uint64_t KeyOf(uint32_t position, int32_t channel);
    // Moves the occupancy entry of a mark; false when the target is taken.
    bool Occupy(uint64_t from, uint64_t to);
    void Raise(bool MarkUpdateFlags::*flag) { pending.*flag = true; }
    void NoteMoved(MarkItem* item);
    int32_t CounterGroupOf(const MarkItem& item) const;
    bool MoveOne(MarkItem* item);
    void Reorder();
    void Renumber();
    void Deselect(MarkItem* item);
    int32_t ProbeNearest(uint32_t position) const;

    SoundFormat format;
    ColorTable colorTable;
    std::vector<std::unique_ptr<MarkItem>> marks;
    std::unordered_set<uint64_t> occupied;
    std::vector<MarkItem*> selection;
    MarkUpdateFlags pending;
    // What the bracket changed in the order: a single mark moved (the drag)
    // is put in place alone; anything else sorts the whole sequence.
    MarkItem* movedMark = nullptr;
    int32_t movedCount = 0;
    bool reorderAll = false;
    bool clearingSelection = false;
    std::string comment;
    CallbackContainer<MarkUpdateFlags> observers;
    std::string errorText;
    std::vector<std::string> warnings;
};

// One update bracket of a mark set for a scope (a command, a drag): the
// observers hear once, when the outermost bracket closes.
class MarkBracket {
public:
    explicit MarkBracket(MarkObject& marks_) : marks(marks_) { marks.BeginUpdate(); }
    ~MarkBracket() { marks.EndUpdate(); }
    MarkBracket(const MarkBracket&) = delete;
    MarkBracket& operator=(const MarkBracket&) = delete;

private:
    MarkObject& marks;
};
