#pragma once

#include <QString>
#include <QWidget>
#include <map>
#include <memory>

#include "Engine/Stream/Callback.h"
#include "Engine/Wave/Wave.h"
#include "Engine/Wave/WaveEditor.h"
#include "Form/EditorCommands.h"
#include "Form/PlotExportCommands.h"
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
class MarkObject;
class MarkPrompter;
class MarkListView;
class QSplitter;
class QTableView;
class QPlainTextEdit;
class SoundClipboard;
class TMarkViewControl;
struct MarkUpdateFlags;
class TAnalysisPanel;
class TWaveControl;
class TWorkPanelSplitter;
class TfrmAnalyzer;
class TfrmColorSelect;
struct EditorAnalyses;
class TAppDefault;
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
    // The analysis pages below the waveform (hidden unless WorkPanelVisible).
    TAnalysisPanel& GetAnalysisPanel() { return *analysisPanel; }
    // The splitter between the waveform and the analysis panel; it holds
    // the panel's share of the height.
    TWorkPanelSplitter& PanelSplitter() { return *panelSplit; }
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
    // The pop-up menus of the waveform and of the mark list.
    QMenu* WaveformPopup() const { return waveformPopup; }
    QMenu* MarkPopup() const { return markPopup; }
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

    // The clipboard the edit commands use; the system's unless a test
    // gives another.
    void SetClipboard(std::unique_ptr<SoundClipboard> replacement);
    // The number the next saved selection's proposed name carries.
    int SelectionCounter() const { return selectionCounter; }
    // The analyses of the document (spectrograms, power, F0, formants) and
    // the short-time spectrum window; the window is made on first use.
    EditorAnalyses& Analyses() { return *analyses; }
    TfrmAnalyzer* AnalyzerWindow() const { return analyzerWindow; }
    // The mark set shown in the mark panel; null while none is open.
    MarkObject* Marks() const;
    // The mark list: a view over the mark set's rows, no item per mark.
    QTableView* MarkList() const { return markList; }
    MarkListView* MarkListBinding() const { return markListView.get(); }
    // The label area above the list and the list, one above the other.
    QSplitter* MarkSplitter() const { return markSplit; }
    QWidget* MarkToolbar() const { return markToolbar; }
    QPlainTextEdit* LabelArea() const { return labelEditor; }
    QToolButton* ColorButton() const { return colorButton; }
    TfrmColorSelect* ColorPalette() const { return palette; }
    QWidget* MarkPanel() const { return markPanel; }
    // Replaces the mark set by an empty one after asking about unsaved
    // marks; false when the user kept them.
    bool SetEmptyMarkData();

    // The one handler of the F8 key: stops playback while it runs,
    // otherwise runs the formant analysis.
    void DispatchF8();

signals:
    // The window agreed to close; it goes once the event loop runs.
    void Closed(TfrmEdit* editor);

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void MakeActions();
    void BindHandlers();
    void BuildMenus();
    void BuildPopupMenus();
    // The marks on the waveform: their pop-up menu (WndEditView.cpp).
    void BindWaveformMarks();
    QList<QAction*> ActionsOf(MenuGroup group) const;
    void UpdateCaption();
    void UpdateBody();
    void OnProgress(ProgressCallbackParams& params);
    void AfterEdit(bool changed);

    // The file commands (WndEditFile.cpp).
    void BindFileCommands();
    bool SaveCommand();
    bool Save();
    bool SaveAs();
    bool SaveSelection();

    // The edit commands, recording and block search (WndEditEdit.cpp).
    void BindEditCommands();
    void Undo();
    void Cut();
    void Copy();
    void Paste();
    void Delete();
    void Record();
    void SearchBlock(bool backward);
    void FocusChannel(int channel);

    // The marks and their files (WndEditMark.cpp).
    void BuildMarkPanel(QWidget* panel);
    void BindMarkCommands();
    void FillMarkState(EditorState& state) const;
    void OnMarksChanged(MarkUpdateFlags& flags);
    void RefreshMarkList();
    void OnMarkListSelection();
    void UpdateMarkTitle();
    // Asks to save a modified mark set before it goes; false when the user
    // cancels or the save fails, so the set stays.
    bool MayDropMarks();
    void DropMarks();
    bool OpenCompanionMarks(const std::string& soundPath);
    bool OpenNativeMarks(const QString& path);
    void NewMarkFile();
    void OpenMarkFile();
    bool CloseMarkFile();
    void CloseMarkFileCommand();
    bool SaveMarksCommand();
    bool SaveMarksAsCommand();
    void AddMark();
    void DeleteMark();
    void SelectToMark(bool forward);
    void SelectToNextMark();
    void SelectToPreviousMark();
    void ToggleMarkLock();
    void JoinMarks();
    void DivideMark();
    void ImportLabels();
    void ExportLabels();
    void CutByMark();
    void RescaleMarks(uint32_t newRate);
    void BuildMarkToolbar();
    void ToggleColorPalette();
    void ChooseMarkColor(int group);
    void UpdateColorButton();
    void OnLabelEdited();
    void ShowMarkProperty();
    void NewLabel();
    bool EditSelectedLabel();
    void FollowCursorWithSelectedMark();
    void FindLabel();
    void FindNextLabel();
    void SelectFoundMark(int32_t index);
    void EditMarkFileInfo();
    void BindPanelCommands();
    void OnViewMenuOpened();
    void UpdateMarkActionTexts();
    void ApplyMarkListSettings(const TAppDefault& settings);
    int MarkPanelWidth() const;
    void OnMarkSplitterMoved();

    // The process, filter and generate menu (WndEditProcess.cpp).
    void BindProcessCommands();

    // The analyses and the analysis file commands (WndEditAnalysis.cpp).
    void BindAnalysisCommands();
    void RunSpectrogram(int page);
    void RunPower();
    void RunFZero();
    void RunFormant();
    void ShowShortTimeSpectrum();
    void ShowAnalysisPage(int page);
    void FollowCursorInAnalyzer();
    void FillAnalysisState(EditorState& state) const;
    void ChangeSpectrogramRange(int deltaHz);

    // The print and export commands (WndEditPrint.cpp).
    void BindPrintCommands();
    PlotExportSources PlotSources();
    PlotPrecheck ShownPlot() const;
    void PrintShown(const PdfTargetChooser& choosePdf);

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
    TAnalysisPanel* analysisPanel = nullptr;
    TWorkPanelSplitter* panelSplit = nullptr;
    Wave* wave;
    TWaveEditor* editor;
    PluginCompanions companions;
    int speechRatioPosition = 0;
    bool cancelled = false;
    QLabel* body;
    QActionGroup* panGroup;
    QList<QMenu*> menus;
    QMenu* waveformPopup = nullptr;
    QMenu* markPopup = nullptr;
    QAction* markAddProxy = nullptr;
    QAction* markLockProxy = nullptr;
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
    std::unique_ptr<SoundClipboard> clipboard;
    // The next saved selection's number, and how far it moves on.
    static constexpr int kSelectionCounterStart = 10;
    static constexpr int kSelectionCounterStep = 10;
    int selectionCounter = kSelectionCounterStart;
    std::unique_ptr<EditorAnalyses> analyses;
    TfrmAnalyzer* analyzerWindow = nullptr;
    QAction* f8Dispatcher = nullptr;
    std::unique_ptr<MarkPrompter> markPrompter;
    std::unique_ptr<TMarkViewControl> markControl;
    CallbackMethod<TfrmEdit, MarkUpdateFlags> markObserver{this, &TfrmEdit::OnMarksChanged};
    QWidget* markPanel = nullptr;
    QLabel* markTitle = nullptr;
    QTableView* markList = nullptr;
    std::unique_ptr<MarkListView> markListView;
    QSplitter* markSplit = nullptr;
    QSplitter* hSplit = nullptr;
    QString markTitleText;
    bool fillingMarkList = false;
    QToolButton* colorButton = nullptr;
    QWidget* markToolbar = nullptr;
    QPlainTextEdit* labelEditor = nullptr;
    TfrmColorSelect* palette = nullptr;
};

// Qt's name filters from "name|pattern|name|pattern".
QStringList QtFileFilters(const std::string& filter);

// The proposed name of a saved selection: "voice.wav" with counter 10 is
// "voice_10.wav"; an untitled document proposes "<untitled>_10".
QString SelectionProposal(const QString& path, const QString& untitled, int counter);
// The format Save As writes: the choice's when one was made; with none, the
// single format of a type that has one, else the document's own (never
// u-law by default).
SoundFormat SaveAsTargetFormat(int typeId, int choice, const SoundFormat& documentFormat);

// The caption of an editor: the path, marked when read-only.
QString EditorCaption(const QString& path, bool readOnly);
// "無題 N".
QString UntitledName(int tag);
// The format as the editor shows it, e.g. "16bit 44100Hz ステレオ".
QString FormatDescription(const SoundFormat& format);
