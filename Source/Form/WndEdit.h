#pragma once

#include <QString>
#include <QWidget>
#include <map>
#include <memory>

#include "Engine/Stream/Callback.h"
#include "Engine/Wave/Wave.h"
#include "Engine/Wave/WaveEditor.h"
#include "Form/EditorCommands.h"
#include "Platform/Desktop/PluginHost.h"
#include "View/ViewNavigator.h"

class MessageService;
class QAction;
class QActionGroup;
class QLabel;
class QMenu;
class QScrollBar;
class QToolButton;
class EditorHost;
class TAppDefault;
class TWaveControl;
struct OptionsChange;

// The editor window of one sound document. It holds the document and its
// editing front end, shows the document's name in its caption and its
// format in its body, and asks about unsaved changes when it closes. Its
// commands exist from the start; those whose work is not there yet stay
// disabled.
class TfrmEdit : public QWidget {
    Q_OBJECT
public:
    TfrmEdit(EditorHost& host, MessageService& messages, int tag, QWidget* parent = nullptr);
    ~TfrmEdit() override;

    int Tag() const { return tag; }
    Wave& GetWave() { return *wave; }
    TWaveEditor& GetEditor() { return *editor; }
    TWaveControl& GetWaveControl() { return *waveControl; }
    // The document's path; empty for a new one.
    QString FilePath() const;
    QString FileFormatText() const;

    // Opens a sound (type id, headerless description, plugin companions);
    // false when it could not be opened or the user cancelled it with Esc
    // (WasCancelled()), after the failure was shown.
    bool LoadDocument(const QString& path, int typeCode, const TXP_OpenRequest* request,
                      bool readOnly, int channels, int dataFormat, uint32_t samplingRate);
    bool WasCancelled() const { return cancelled; }
    // A new empty 16-bit sound, captioned "無題 <tag>".
    bool NewEmptyDocument(int channels, uint32_t samplingRate);
    const PluginCompanions& GetCompanions() const { return companions; }

    // The speech rate of playback, kept as the position of the speech-rate
    // slider so that it never drifts.
    int GetSpeechRatioPosition() const { return speechRatioPosition; }
    // Also changes the speed of a running playback.
    void SetSpeechRatioPosition(int position);
    double GetSpeechRatio() const;

    // A mark or label file dropped on the window; taken over by the mark
    // work, false (nothing done) until then.
    bool ImportDroppedMarks(const QString& path);

    // Takes the settings the options dialog changed (WndEditSettings.cpp).
    void ApplySettings(const TAppDefault& settings, const OptionsChange& change);

    // The close query: asks about unsaved marks and sound and saves on Yes;
    // false keeps the window open.
    bool QueryClose();

    // Commands the main window binds to its toolbar and merges into its
    // menus, made from the editor's command table.
    QList<QAction*> FileMenuActions() const;
    QList<QAction*> ToolMenuActions() const;
    // The editor's own menus, merged between File and Tool.
    QList<QMenu*> Menus() const { return menus; }
    // The action of a command by its name ("actFile_SaveFile"), or null.
    QAction* ActionByName(const QString& name) const;

    // The one state every enable rule reads, computed afresh.
    EditorState ComputeState() const;
    // Enables every command by its rule.
    void UpdateActions();
    // Puts the sampling rate, selection and display start in the main
    // window's status bar when this editor is the active one.
    void UpdateStatus();
    const FrameRange& ZoomHistory() const { return zoomHistory; }
    QScrollBar* ScrollBar() const { return scrollBar; }

signals:
    // The window agreed to close; it goes once the event loop runs.
    void Closed(TfrmEdit* editor);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void MakeActions();
    void BindHandlers();
    void BuildMenus();
    QList<QAction*> ActionsOf(MenuGroup group) const;
    void UpdateCaption();
    void UpdateBody();
    bool Save();
    bool SaveAs();
    void OnProgress(ProgressCallbackParams& params);

    // Navigation and playback (WndEditView.cpp).
    void BuildScrollBar(QWidget* panel);
    void RefreshScrollBar();
    void OnScrollValue(int value);
    void ZoomIn();
    void ZoomOut();
    void DisplayAll();
    void DisplaySizeDialog();
    void SelectSizeDialog();
    void SelectAll();
    void SelectDisplayArea();
    void JumpToStart();
    void JumpToEnd();
    void NextZeroCross();
    void PreviousZeroCross();
    void MoveToZeroCross(int direction);
    void PreviousPage();
    void NextPage();
    enum class PlayRange { Selection, All, Display };
    void Play(PlayRange range);
    void TogglePlayback();
    void StopPlayback();
    void OnPlaybackFailed(const QString& reason);
    void ShowPointerFrame(quint32 frame);
    double Seconds(uint32_t frames) const;

    EditorHost& host;
    MessageService& messages;
    int tag;
    // The waveform view owns the document and its editing front end.
    TWaveControl* waveControl;
    Wave* wave;
    TWaveEditor* editor;
    PluginCompanions companions;
    int speechRatioPosition = 0;
    bool cancelled = false;
    bool markSetModified = false;  // no mark set yet
    QLabel* body;
    QActionGroup* panGroup;
    QList<QMenu*> menus;
    QList<QAction*> actions;
    std::map<MenuGroup, QList<QAction*>> groupActions;
    QScrollBar* scrollBar = nullptr;
    QToolButton* pbxPrevPage = nullptr;
    QToolButton* pbxNextPage = nullptr;
    ScrollBarModel scrollModel;
    bool settingScrollBar = false;
    // The display to return to on zoom-out; empty for none.
    FrameRange zoomHistory;
    CallbackMethod<TfrmEdit, ProgressCallbackParams> progressObserver{this, &TfrmEdit::OnProgress};
};

// The caption of an editor: the path, marked when read-only.
QString EditorCaption(const QString& path, bool readOnly);
// "無題 N".
QString UntitledName(int tag);
// The format as the editor shows it, e.g. "16bit 44100Hz ステレオ".
QString FormatDescription(const SoundFormat& format);
