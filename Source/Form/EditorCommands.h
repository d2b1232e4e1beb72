#pragma once

#include <cstdint>
#include <span>
#include <string_view>

// The editor window's commands as one table: name, caption, shortcut, menu
// group and the rule that enables it, read from one state computed per
// update pass. The window makes an action per row and binds the handlers
// by name; later work adds rows and handlers without touching the update
// pass.

// What the enable rules read (the condition letters of the command table).
struct EditorState {
    bool loaded = false;    // L: the document's sound is open
    bool readOnly = false;  // RO
    bool modified = false;
    bool playing = false;    // P
    int dragMode = 0;        // D when not 0; 2 while a mark is moved
    bool selection = false;  // S: the selection is not empty
    bool stereo = false;
    bool oneChannel = false;  // 1ch: mono, or a single channel focused
    bool undoAvailable = false;
    bool clipboardSound = false;  // the clipboard holds sound
    // What the F0 page allows for its file commands.
    bool f0CanImport = false;
    bool f0CanExport = false;  // a track loaded or analysed
    bool f0HasDocument = false;
    bool formantCanImport = false;
    bool analysisPanelVisible = false;
    // The top of the active spectrogram page's band (0 on another page),
    // and half the sound's sampling rate.
    uint32_t spectrogramRangeHz = 0;
    uint32_t halfRateHz = 0;
    bool marksOpen = false;      // M
    bool marksReadOnly = false;  // MRO
    bool marksModified = false;
    int markCount = 0;
    int selectedMarks = 0;  // K when not 0
    bool selectedMarkSpans = false;
    bool markListFocus = false;          // the mark list has the editing keys
    bool labelSearchRemembered = false;  // a find-label text to search again
};

// What one spectrogram range command adds to or takes from the band.
inline constexpr uint32_t kSpectrogramRangeStepHz = 1000;

// The menu a command appears in; the numbers are the merge order.
enum class MenuGroup : uint8_t {
    File = 1,
    Edit = 2,
    View = 3,
    SignalProcessing = 4,
    Analysis = 5,
    Mark = 6,
    Tool = 7,
};

struct EditorCommand {
    const char* name;      // "actView_ZoomIn"
    const char* caption;   // "拡大(&I)"
    const char* shortcut;  // portable key text ("Alt+Z"); empty for none
    MenuGroup group;
    bool (*enabled)(const EditorState&);
    bool checkable = false;
    bool separatorBefore = false;  // in its menu
    // A submenu of its group ("時間窓(&W)"); null for the group's own menu.
    const char* submenu = nullptr;
    // The key is shared with another command and goes to the window's one
    // dispatcher for it (F8: stop while playing, else formants); the menu
    // shows it beside the caption.
    bool dispatchedKey = false;
};

std::span<const EditorCommand> EditorCommands();
// The row of a command, or null.
const EditorCommand* FindEditorCommand(std::string_view name);
// The rule of the F8 key's dispatcher.
bool EditorF8Enabled(const EditorState& state);
