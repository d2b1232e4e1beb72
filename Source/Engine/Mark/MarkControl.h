#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "Engine/Mark/LabelList.h"
#include "Engine/Mark/MarkObject.h"
#include "Engine/UiText.h"

// Asks the user what a mark command needs to know. The editor window passes
// its message service; tests script the answers.
class MarkPrompter {
public:
    enum class Answer { Yes, No, Cancel };

    virtual ~MarkPrompter() = default;
    virtual bool AskYesNo(const std::string& text) = 0;
    virtual Answer AskYesNoCancel(const std::string& text) = 0;
    // The internal-error report (unit, operation, line, error code).
    virtual void ShowInternalError(const std::string& unit, const std::string& operation,
                                   unsigned line, int errorCode) = 0;
};

// The texts of the delete confirmations.
inline constexpr const char* kDeleteMarkQuestion =
    QT_TRANSLATE_NOOP("MarkControl", "%10.3f 秒 (%d行目) のマークを削除してよろしいですか？");
inline constexpr const char* kDeleteLockedMarkQuestion = QT_TRANSLATE_NOOP(
    "MarkControl", "%10.3f 秒 (%d行目) のマークは移動ロックされています\n削除してよろしいですか？");
inline constexpr const char* kDeleteLockedOfManyQuestion = QT_TRANSLATE_NOOP(
    "MarkControl",
    "%10.3f 秒 (%d行目) のマークは移動ロックされています。\n削除してよろしいですか？");
inline constexpr const char* kDeleteManyMarksQuestion =
    QT_TRANSLATE_NOOP("MarkControl", "%d 個のマークが選択されています。削除してよろしいですか？");

// One of the texts above in the user's language with its "%10.3f" seconds
// and "%d" numbers filled in, the same under any locale.
std::string FormatMarkQuestion(const char* pattern, double seconds, int32_t number);
std::string FormatMarkCountQuestion(const char* pattern, int32_t count);

// Owns the mark set of one editor window and its label candidates, and keeps
// the candidates up to date as labels change.
class TMarkControl {
public:
    TMarkControl() = default;
    virtual ~TMarkControl();
    TMarkControl(const TMarkControl&) = delete;
    TMarkControl& operator=(const TMarkControl&) = delete;

    // Builds the set for a sound of this format. False, after the internal-
    // error report, when memory runs out.
    bool Create(const SoundFormat& soundFormat, MarkPrompter& prompter);
    MarkObject* GetMarks() const { return marks.get(); }
    TLabelList* GetLabels() const { return labels.get(); }

    // Every non-empty label, ranked.
    virtual void RebuildLabelList();

protected:
    void OnMarksChanged(MarkUpdateFlags& flags);
    MarkPrompter* GetPrompter() const { return prompter; }

    std::unique_ptr<MarkObject> marks;
    std::unique_ptr<TLabelList> labels;

private:
    MarkPrompter* prompter = nullptr;
};

// The summary of the selected marks that the property dialog shows.
struct MarkSelectionSummary {
    int32_t count = 0;
    std::string label;   // common label, or empty
    int32_t color = -1;  // common colour, or -1
    int32_t lock = 2;    // 0 or 1 when common, 2 when mixed
};

// The editing commands of the mark strip and the mark list. Indexes are
// those of the sorted sequence; each command is one update bracket, so
// observers hear once per command.
class TMarkViewControl : public TMarkControl {
public:
    static constexpr int32_t kNoColorChange = -1;
    enum LockChange : int32_t { kUnlock = 0, kLock = 1, kKeepLock = 2 };

    // The new mark's index, or -1 when (position, channel) is taken.
    int32_t AddPointMark(int32_t channel, uint32_t position);
    int32_t AddPeriodMark(int32_t channel, uint32_t a, uint32_t b);
    bool SetMarkLabel(int32_t index, const std::string& text);
    bool SetMarkColor(int32_t index, int32_t color);
    void SetSelectionColor(int32_t color);
    bool SetMarkLock(int32_t index, int32_t state);
    // False for a negative position, one past 32 bits or one taken on the
    // mark's channel; else moves the mark and selects only it.
    bool SetMarkPosition(int32_t index, int64_t position);
    MarkSelectionSummary SelectionSummary() const;
    void ToggleLock();
    int32_t NextVisibleMark(int32_t from, bool channelFilter, int32_t channel) const;
    int32_t PrevVisibleMark(int32_t from, bool channelFilter, int32_t channel) const;
    int32_t NextSameColorMark(int32_t from, bool sameColorOnly) const;
    // Confirms through the prompter and deletes; the index selected
    // afterwards, or -1. activeChannel is the wave view's (0, 1 or 2).
    int32_t DeleteSelectedMarks(int32_t activeChannel);
    void PairSelectedMarks();
    void UnpairSelectedMarks();
    // Converts every mark to a new sampling rate (see MarkObject::Rescale).
    bool RescaleMarks(uint32_t newRate);
    void SyncWithColors();

private:
    int32_t CurrentColorIndex() const;
    bool ConfirmDeletion(std::vector<MarkItem*>& doomed, int32_t& cancelledAt);
    double SecondsOf(const MarkItem& mark) const;
};
