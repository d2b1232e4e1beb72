#pragma once

#include <QDialog>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Engine/Wave/Scope.h"
#include "Platform/Graphics/PlotFileWriter.h"
#include "View/ExportPlot.h"
#include "View/FormantPlot.h"

class FZeroPlotObject;
class MarkObject;
class MessageService;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class TPowerAnalyze;
class TSpectrogram;
class TWaveDrawer;
class Wave;

// What the wizard draws from: the editor's document and the objects of its
// analysis pages, any of which may be missing. All are borrowed.
struct PlotExportSources {
    Wave* wave = nullptr;
    TWaveDrawer* drawer = nullptr;
    TSpectrogram* narrowBand = nullptr;
    TSpectrogram* wideBand = nullptr;
    const FZeroPlotObject* fzero = nullptr;
    TPowerAnalyze* power = nullptr;
    const TFormantAnalyze* formants = nullptr;
    FormantDotStyle formantStyle;
    const MarkObject* marks = nullptr;
    bool hasMarkSet = false;
    std::string markFileName;
    std::string fzeroFileName;
    double fzeroLowHz = 60.0, fzeroHighHz = 450.0;
    bool fzeroLogScale = false;
    double powerDispMaxDb = 90.0;
    Scope displayRange;
    // The analysis settings the header text names.
    struct SpectrogramNote {
        int windowMs = 0;
        std::string windowName;
        int frameShift = 0;
        double preEmphasis = 0.0;
    } narrowNote, wideNote;
};

// The plot export wizard ("画像ファイルの出力"), and in print mode the
// extended print's wizard ("高機能印刷", without the size page). Each page
// has a leave step that puts its choices into the page model; the contents
// are rebuilt, never appended, each time the contents page is left.
class TfrmPlotExport : public QDialog {
    Q_OBJECT
public:
    // The content check boxes in the order the page shows them.
    enum Check {
        kCheckWave,
        kCheckMarks,
        kCheckNarrowBand,
        kCheckFZero,
        kCheckWideBand,
        kCheckFZeroNarrowBand,
        kCheckPower,
        kCheckFormant,
        kCheckFormantWideBand,
        kCheckCount
    };
    enum PageId { kPageSize, kPageContents, kPageScope, kPageLayout, kPageLanguage, kPageConfirm };

    TfrmPlotExport(const PlotExportSources& sources, ExportMode mode, MessageService& messages,
                   QWidget* parent = nullptr);
    ~TfrmPlotExport() override;

    void SetChecked(Check check, bool on);
    QCheckBox* CheckBox(Check check) const { return checks[check]; }
    QPushButton* BackButton() const { return backButton; }
    QPushButton* NextButton() const { return nextButton; }
    QPushButton* CancelButton() const { return cancelButton; }
    QDoubleSpinBox* WidthBox() const { return widthBox; }
    QDoubleSpinBox* HeightBox() const { return heightBox; }
    QComboBox* ResolutionBox() const { return resolutionBox; }
    QRadioButton* WholeSoundButton() const { return wholeButton; }
    QRadioButton* EnglishButton() const { return englishButton; }
    QWidget* ChannelGroup() const;
    PageId CurrentPage() const;
    QString PageCaption() const;
    // The confirm page's summary, its lines joined with "\r\n".
    QString Summary() const { return summaryText; }

    ExportPlot& Plot() { return plot; }
    // The range the page draws: the display range or the whole sound.
    Scope Range() const;

    // Asks for the output file on the last page (the save dialog by
    // default); an empty name cancels and the wizard stays open.
    std::function<std::string()> chooseFile;

public slots:
    void Next();
    void Back();

private:
    void BuildPages();
    QWidget* BuildSizePage();
    QWidget* BuildContentsPage();
    QWidget* BuildScopePage();
    QWidget* BuildLayoutPage();
    QWidget* BuildLanguagePage();
    QWidget* BuildConfirmPage();

    bool Leave(PageId page);
    void Enter(PageId page);
    void UpdateButtons();
    bool LeaveSize();
    void LeaveContents();
    void LeaveScope();
    void LeaveLanguage();
    void EnterLayout();
    void PlacePanels();
    bool eventFilter(QObject* watched, QEvent* event) override;
    void PressPanel(size_t index, int y);
    void DragPanel(int y);
    void ReleasePanel(int y);
    size_t DropIndex(int frameY) const;
    void EnterConfirm();
    bool Finish();
    bool WriteFile(const std::string& path);
    std::string BuildHeaderText() const;
    std::string ChooseFileByDialog();

    PlotExportSources sources;
    ExportMode mode;
    MessageService& messages;
    ExportPlot plot;
    std::vector<PageId> pagesInUse;
    size_t current = 0;

    QStackedWidget* stack = nullptr;
    QLabel* caption = nullptr;
    QPushButton* backButton = nullptr;
    QPushButton* nextButton = nullptr;
    QPushButton* cancelButton = nullptr;
    std::array<QCheckBox*, kCheckCount> checks{};
    QDoubleSpinBox* widthBox = nullptr;
    QDoubleSpinBox* heightBox = nullptr;
    QComboBox* resolutionBox = nullptr;
    QRadioButton* displayButton = nullptr;
    QRadioButton* wholeButton = nullptr;
    QWidget* channelBox = nullptr;
    QRadioButton* rightButton = nullptr;
    QFrame* layoutFrame = nullptr;

public:
    // The layout page's panels, one per content in stack order (tests drag
    // them).
    const std::vector<QFrame*>& LayoutPanels() const { return layoutPanels; }

private:
    std::vector<QFrame*> layoutPanels;
    QFrame* separator = nullptr;
    double frameScaleX = 1.0, frameScaleY = 1.0;  // frame pixels per millimetre
    bool layoutStale = true;  // the contents or the size changed since the last layout
    // A press on a panel: which, and whether it moves the panel or drags
    // its top or bottom edge.
    enum class Drag { None, Move, TopEdge, BottomEdge };
    Drag drag = Drag::None;
    size_t dragIndex = 0;
    int pressY = 0;
    QRadioButton* englishButton = nullptr;
    QPlainTextEdit* summary = nullptr;
    QString summaryText;
    std::vector<PageId> pageOfWidget;
};
