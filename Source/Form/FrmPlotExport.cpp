#include "Form/FrmPlotExport.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cerrno>
#include <charconv>

#include "Engine/Wave/Wave.h"
#include "Platform/Desktop/MessageService.h"
#include "View/ExportContents.h"

namespace {

constexpr const char* kCheckCaptions[] = {
    QT_TRANSLATE_NOOP("TfrmPlotExport", "波形"),
    QT_TRANSLATE_NOOP("TfrmPlotExport", "マーク"),
    QT_TRANSLATE_NOOP("TfrmPlotExport", "狭帯域スペクトログラム"),
    QT_TRANSLATE_NOOP("TfrmPlotExport", "f0(基本周波数)"),
    QT_TRANSLATE_NOOP("TfrmPlotExport", "広帯域スペクトログラム"),
    QT_TRANSLATE_NOOP("TfrmPlotExport", "f0 + 狭帯域スペクトログラム"),
    QT_TRANSLATE_NOOP("TfrmPlotExport", "パワー"),
    QT_TRANSLATE_NOOP("TfrmPlotExport", "フォルマント"),
    QT_TRANSLATE_NOOP("TfrmPlotExport", "フォルマント + 広帯域スペクトログラム"),
};

// The order the contents take on the page, whatever the order of the
// check boxes.
constexpr TfrmPlotExport::Check kContentOrder[] = {
    TfrmPlotExport::kCheckWave,
    TfrmPlotExport::kCheckNarrowBand,
    TfrmPlotExport::kCheckWideBand,
    TfrmPlotExport::kCheckFZero,
    TfrmPlotExport::kCheckFZeroNarrowBand,
    TfrmPlotExport::kCheckFormant,
    TfrmPlotExport::kCheckFormantWideBand,
    TfrmPlotExport::kCheckPower,
};

constexpr const char* kFileFilters =
    QT_TRANSLATE_NOOP("TfrmPlotExport",
                      "拡張メタファイル(*.emf);;ビットマップファイル(*.bmp);;SVG ファイル(*.svg);;"
                      "PDF ファイル(*.pdf);;PNG ファイル(*.png)");

QString Text(const char* utf8) {
    return QString::fromUtf8(utf8);
}

std::string Fixed(double value, int digits) {
    char buffer[64];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, digits);
    return std::string(buffer, result.ptr);
}

std::string Padded2(int value) {
    const std::string digits = std::to_string(value);
    return digits.size() < 2 ? " " + digits : digits;
}

std::string FileNameOnly(const std::string& path) {
    return QFileInfo(QString::fromStdString(path)).fileName().toStdString();
}

}  // namespace

TfrmPlotExport::TfrmPlotExport(const PlotExportSources& sources, ExportMode mode,
                               MessageService& messages, QWidget* parent)
    : QDialog(parent), sources(sources), mode(mode), messages(messages) {
    setWindowTitle(mode == ExportMode::Printer ? tr("高機能印刷") : tr("画像ファイルの出力"));
    plot.mode = mode;
    plot.width = plot.height = 80.0;
    if (mode == ExportMode::ImageFile) {
        pagesInUse.push_back(kPageSize);
    }
    for (PageId page : {kPageContents, kPageScope, kPageLayout, kPageLanguage, kPageConfirm}) {
        pagesInUse.push_back(page);
    }
    BuildPages();
    Enter(pagesInUse[current]);
}

TfrmPlotExport::~TfrmPlotExport() = default;

void TfrmPlotExport::BuildPages() {
    auto* layout = new QVBoxLayout(this);
    caption = new QLabel(this);
    layout->addWidget(caption);
    stack = new QStackedWidget(this);
    layout->addWidget(stack, 1);
    for (PageId page : pagesInUse) {
        QWidget* widget = nullptr;
        switch (page) {
            case kPageSize:
                widget = BuildSizePage();
                break;
            case kPageContents:
                widget = BuildContentsPage();
                break;
            case kPageScope:
                widget = BuildScopePage();
                break;
            case kPageLayout:
                widget = BuildLayoutPage();
                break;
            case kPageLanguage:
                widget = BuildLanguagePage();
                break;
            case kPageConfirm:
                widget = BuildConfirmPage();
                break;
        }
        stack->addWidget(widget);
    }
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    backButton = new QPushButton(tr("< 前へ(&B)"), this);
    nextButton = new QPushButton(tr("次へ(&N) >"), this);
    cancelButton = new QPushButton(tr("ｷｬﾝｾﾙ"), this);
    buttons->addWidget(backButton);
    buttons->addWidget(nextButton);
    buttons->addWidget(cancelButton);
    layout->addLayout(buttons);
    connect(backButton, &QPushButton::clicked, this, &TfrmPlotExport::Back);
    connect(nextButton, &QPushButton::clicked, this, &TfrmPlotExport::Next);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

QWidget* TfrmPlotExport::BuildSizePage() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    auto addRow = [&](const QString& label, QWidget* field, const char* unit) {
        auto* row = new QHBoxLayout;
        row->addWidget(new QLabel(label));
        row->addWidget(field);
        row->addWidget(new QLabel(Text(unit)));
        row->addStretch(1);
        layout->addLayout(row);
    };
    auto makeSize = [] {
        auto* box = new QDoubleSpinBox;
        box->setDecimals(1);
        box->setRange(0.0, ExportPlot::kMaxMm);
        box->setValue(80.0);
        return box;
    };
    widthBox = makeSize();
    heightBox = makeSize();
    resolutionBox = new QComboBox;
    resolutionBox->setEditable(true);
    resolutionBox->addItems({"200", "300", "400", "600", "1200"});
    resolutionBox->setCurrentText("300");
    addRow(tr("幅："), widthBox, "mm");
    addRow(tr("高さ："), heightBox, "mm");
    addRow(tr("解像度:"), resolutionBox, "dpi");
    layout->addStretch(1);
    return page;
}

QWidget* TfrmPlotExport::BuildContentsPage() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    const bool available[kCheckCount] = {
        sources.wave != nullptr,
        sources.hasMarkSet,
        sources.narrowBand != nullptr,
        sources.fzero != nullptr,
        sources.wideBand != nullptr,
        sources.fzero != nullptr && sources.narrowBand != nullptr,
        sources.power != nullptr,
        sources.formants != nullptr,
        sources.formants != nullptr && sources.wideBand != nullptr,
    };
    for (int i = 0; i < kCheckCount; ++i) {
        checks[i] = new QCheckBox(tr(kCheckCaptions[i]), page);
        layout->addWidget(checks[i]);
        // Marks stay visible but disabled without a mark set; contents
        // whose analysis does not exist are hidden.
        checks[i]->setEnabled(available[i]);
        checks[i]->setVisible(available[i] || i == kCheckMarks);
        connect(checks[i], &QCheckBox::toggled, this, &TfrmPlotExport::UpdateButtons);
    }
    layout->addStretch(1);
    return page;
}

QWidget* TfrmPlotExport::BuildScopePage() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    auto* range = new QGroupBox(tr("範囲"), page);
    auto* rangeLayout = new QVBoxLayout(range);
    displayButton = new QRadioButton(tr("表示範囲のみ(&D)"), range);
    wholeButton = new QRadioButton(tr("すべて(&A)"), range);
    displayButton->setChecked(true);
    rangeLayout->addWidget(displayButton);
    rangeLayout->addWidget(wholeButton);
    layout->addWidget(range);
    auto* channel = new QGroupBox(tr("チャンネル"), page);
    auto* channelLayout = new QVBoxLayout(channel);
    auto* leftButton = new QRadioButton(tr("左チャンネル(&L)"), channel);
    rightButton = new QRadioButton(tr("右チャンネル(&R)"), channel);
    leftButton->setChecked(true);
    channelLayout->addWidget(leftButton);
    channelLayout->addWidget(rightButton);
    layout->addWidget(channel);
    channelBox = channel;
    const bool twoChannels =
        sources.wave != nullptr && sources.wave->GetWorkingFormat().GetChannels() == 2;
    channel->setVisible(twoChannels);
    layout->addStretch(1);
    return page;
}

QWidget* TfrmPlotExport::BuildLayoutPage() {
    auto* page = new QWidget;
    layoutFrame = new QFrame(page);
    layoutFrame->setObjectName("pnlLayoutFrame");
    layoutFrame->setFrameShape(QFrame::Box);
    page->setMinimumSize(360, 300);
    return page;
}

QWidget* TfrmPlotExport::BuildLanguagePage() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    auto* japanese = new QRadioButton(tr("日本語"), page);
    englishButton = new QRadioButton(tr("英語"), page);
    japanese->setChecked(true);
    layout->addWidget(japanese);
    layout->addWidget(englishButton);
    layout->addStretch(1);
    return page;
}

QWidget* TfrmPlotExport::BuildConfirmPage() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    summary = new QPlainTextEdit(page);
    summary->setReadOnly(true);
    layout->addWidget(summary);
    return page;
}

QWidget* TfrmPlotExport::ChannelGroup() const {
    return channelBox;
}

TfrmPlotExport::PageId TfrmPlotExport::CurrentPage() const {
    return pagesInUse[current];
}

QString TfrmPlotExport::PageCaption() const {
    return caption->text();
}

void TfrmPlotExport::SetChecked(Check check, bool on) {
    if (checks[check]->isEnabled()) {
        checks[check]->setChecked(on);
    }
}

Scope TfrmPlotExport::Range() const {
    if (plot.wholeSound && sources.wave != nullptr) {
        return Scope(0, sources.wave->FrameCount());
    }
    return sources.displayRange;
}

void TfrmPlotExport::Enter(PageId page) {
    stack->setCurrentIndex(static_cast<int>(current));
    const bool print = mode == ExportMode::Printer;
    switch (page) {
        case kPageSize:
            caption->setText(tr("出力サイズを選択します。"));
            break;
        case kPageContents:
            caption->setText(tr("出力コンテンツを選択します。"));
            break;
        case kPageScope:
            caption->setText(tr("出力範囲と出力チャンネルを選択します。"));
            break;
        case kPageLayout:
            caption->setText(tr("レイアウトを調整します。"));
            EnterLayout();
            break;
        case kPageLanguage:
            caption->setText(tr("言語を選択します。"));
            break;
        case kPageConfirm:
            caption->setText(print ? tr("[印刷]を押すとファイルの出力を行います。")
                                   : tr("[出力]を押すとファイルの出力を行います。"));
            EnterConfirm();
            break;
    }
    UpdateButtons();
    nextButton->setFocus();
}

bool TfrmPlotExport::Leave(PageId page) {
    switch (page) {
        case kPageSize:
            return LeaveSize();
        case kPageContents:
            LeaveContents();
            return true;
        case kPageScope:
            LeaveScope();
            return true;
        case kPageLanguage:
            LeaveLanguage();
            return true;
        case kPageLayout:
        case kPageConfirm:
            return true;
    }
    return true;
}

void TfrmPlotExport::UpdateButtons() {
    backButton->setEnabled(current > 0);
    const bool last = current + 1 == pagesInUse.size();
    const bool print = mode == ExportMode::Printer;
    nextButton->setText(last ? (print ? tr("印刷(&P)") : tr("出力...(&N)")) : tr("次へ(&N) >"));
    bool enabled = true;
    if (CurrentPage() == kPageContents) {
        // "マーク" alone is no plot.
        enabled = false;
        for (Check check : kContentOrder) {
            enabled = enabled || (checks[check]->isChecked() && checks[check]->isEnabled());
        }
    }
    nextButton->setEnabled(enabled);
}

void TfrmPlotExport::Next() {
    if (!Leave(CurrentPage())) {
        return;
    }
    if (current + 1 == pagesInUse.size()) {
        if (Finish()) {
            accept();
        }
        return;
    }
    ++current;
    Enter(CurrentPage());
}

void TfrmPlotExport::Back() {
    if (current == 0) {
        return;
    }
    Leave(CurrentPage());
    --current;
    Enter(CurrentPage());
}

bool TfrmPlotExport::LeaveSize() {
    ExportPlot candidate = plot;
    candidate.width = widthBox->value();
    candidate.height = heightBox->value();
    const QString text = resolutionBox->currentText().trimmed();
    bool number = false;
    const int dpi = text.toInt(&number);
    candidate.resolution = number ? dpi : 0;
    std::string message;
    if (!candidate.CheckSize(message)) {
        messages.ShowWarning(message);
        return false;
    }
    plot.width = candidate.width;
    plot.height = candidate.height;
    plot.resolution = candidate.resolution;
    layoutStale = true;
    return true;
}

// The list is made anew from the check boxes every time, so going back and
// forward never repeats a plot.
void TfrmPlotExport::LeaveContents() {
    std::vector<std::shared_ptr<ExportContent>> contents;
    const double rate =
        sources.wave != nullptr ? sources.wave->GetWorkingFormat().GetSamplingRate() : 0.0;
    const ExpFZeroContent::Band band{sources.fzeroLowHz, sources.fzeroHighHz,
                                     sources.fzeroLogScale};
    for (Check check : kContentOrder) {
        if (!checks[check]->isChecked() || !checks[check]->isEnabled()) {
            continue;
        }
        switch (check) {
            case kCheckWave: {
                auto wave = std::make_shared<ExpWaveContent>(*sources.wave, *sources.drawer);
                // The mark option belongs to the waveform.
                if (checks[kCheckMarks]->isChecked() && checks[kCheckMarks]->isEnabled()) {
                    wave->SetMarks(sources.marks);
                }
                contents.push_back(wave);
                break;
            }
            case kCheckNarrowBand:
                contents.push_back(std::make_shared<ExpAnalyzeContent>(
                    ExportContentKind::NarrowBand, *sources.narrowBand));
                break;
            case kCheckWideBand:
                contents.push_back(std::make_shared<ExpAnalyzeContent>(ExportContentKind::WideBand,
                                                                       *sources.wideBand));
                break;
            case kCheckFZero:
                contents.push_back(std::make_shared<ExpFZeroContent>(*sources.fzero, band, rate));
                break;
            case kCheckFZeroNarrowBand:
                contents.push_back(std::make_shared<ExpFZeroContent>(*sources.fzero, band, rate,
                                                                     sources.narrowBand));
                break;
            case kCheckFormant:
                contents.push_back(std::make_shared<ExpFormantContent>(*sources.formants,
                                                                       sources.formantStyle, rate));
                break;
            case kCheckFormantWideBand:
                contents.push_back(std::make_shared<ExpFormantContent>(
                    *sources.formants, sources.formantStyle, rate, sources.wideBand));
                break;
            case kCheckPower:
                contents.push_back(
                    std::make_shared<ExpPowerContent>(*sources.power, sources.powerDispMaxDb));
                break;
            default:
                break;
        }
    }
    contents.push_back(std::make_shared<ExpTimeRulerContent>(rate));
    plot.SetContents(std::move(contents));
    layoutStale = true;
}

void TfrmPlotExport::LeaveScope() {
    plot.wholeSound = wholeButton->isChecked();
    plot.channel = rightButton->isChecked() ? 2 : 1;
}

void TfrmPlotExport::LeaveLanguage() {
    plot.english = englishButton->isChecked();
    plot.headerText = BuildHeaderText();
}

// The frame takes the output's proportions; one panel per content stands
// where the content will be drawn. The user's edits stay until the contents
// or the size change.
void TfrmPlotExport::EnterLayout() {
    if (layoutStale) {
        plot.Layout();
        layoutStale = false;
    }
    QWidget* page = layoutFrame->parentWidget();
    const int availableWidth = std::max(page->width() - 10, 40);
    const int availableHeight = std::max(page->height() - 10, 40);
    int height = availableHeight;
    int width = static_cast<int>(height * plot.width / std::max(plot.height, 1.0));
    if (width > availableWidth) {
        width = availableWidth;
        height = static_cast<int>(width * plot.height / std::max(plot.width, 1.0));
    }
    layoutFrame->setGeometry((page->width() - width) / 2, (page->height() - height) / 2, width,
                             height);
    frameScaleX = width / std::max(plot.width, 1.0);
    frameScaleY = height / std::max(plot.height, 1.0);
    for (QFrame* panel : layoutPanels) {
        delete panel;
    }
    layoutPanels.clear();
    for (const auto& content : plot.Contents()) {
        auto* panel = new QFrame(layoutFrame);
        panel->setFrameShape(QFrame::Panel);
        panel->setFrameShadow(QFrame::Raised);
        panel->setAutoFillBackground(true);
        auto* label = new QLabel(
            QCoreApplication::translate("ExportPlot", ExportContentCaption(content->Kind())),
            panel);
        label->move(4, 2);
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        panel->installEventFilter(this);
        panel->setMouseTracking(true);
        panel->show();
        layoutPanels.push_back(panel);
    }
    if (separator == nullptr) {
        separator = new QFrame(layoutFrame);
        separator->setObjectName("pnlSeparator");
        separator->setFrameShape(QFrame::HLine);
    }
    separator->hide();
    PlacePanels();
}

void TfrmPlotExport::PlacePanels() {
    const auto& contents = plot.Contents();
    for (size_t i = 0; i < contents.size() && i < layoutPanels.size(); ++i) {
        const ExportContent& content = *contents[i];
        layoutPanels[i]->setGeometry(static_cast<int>(content.x * frameScaleX),
                                     static_cast<int>(content.y * frameScaleY),
                                     std::max(static_cast<int>(content.width * frameScaleX), 1),
                                     std::max(static_cast<int>(content.height * frameScaleY), 1));
    }
}

bool TfrmPlotExport::eventFilter(QObject* watched, QEvent* event) {
    const auto found = std::find(layoutPanels.begin(), layoutPanels.end(), watched);
    if (found == layoutPanels.end()) {
        return QDialog::eventFilter(watched, event);
    }
    const auto index = static_cast<size_t>(found - layoutPanels.begin());
    auto* mouse = dynamic_cast<QMouseEvent*>(event);
    if (mouse == nullptr) {
        return false;
    }
    // Positions in the frame, whichever panel reports them.
    const int frameY = (*found)->mapTo(layoutFrame, mouse->position().toPoint()).y();
    switch (event->type()) {
        case QEvent::MouseButtonPress:
            PressPanel(index, frameY);
            return true;
        case QEvent::MouseMove:
            if (drag != Drag::None) {
                DragPanel(frameY);
            }
            return true;
        case QEvent::MouseButtonRelease:
            if (drag != Drag::None) {
                ReleasePanel(frameY);
            }
            return true;
        default:
            return false;
    }
}

void TfrmPlotExport::PressPanel(size_t index, int y) {
    const QRect panel = layoutPanels[index]->geometry();
    // The edges take 10 pixels, or a third of a panel of at most 20.
    const int edge = panel.height() <= 20 ? panel.height() / 3 : 10;
    dragIndex = index;
    pressY = y;
    if (y < panel.top() + edge) {
        drag = Drag::TopEdge;
    } else if (y >= panel.top() + panel.height() - edge) {
        drag = Drag::BottomEdge;
    } else {
        drag = Drag::Move;
        layoutPanels[index]->raise();
        layoutPanels[index]->setCursor(Qt::SizeAllCursor);
    }
}

size_t TfrmPlotExport::DropIndex(int frameY) const {
    size_t index = 0;
    for (size_t i = 0; i < layoutPanels.size(); ++i) {
        const QRect panel = layoutPanels[i]->geometry();
        if (i != dragIndex && frameY > panel.top() + panel.height() / 2) {
            index = i < dragIndex ? i + 1 : i;
        }
    }
    return std::min(index, layoutPanels.empty() ? size_t{0} : layoutPanels.size() - 1);
}

void TfrmPlotExport::DragPanel(int y) {
    if (drag != Drag::Move) {
        return;
    }
    QFrame* panel = layoutPanels[dragIndex];
    panel->move(panel->x(), panel->y() + (y - pressY));
    pressY = y;
    // The separator half-way in the gap where the panel would land.
    const size_t to = DropIndex(y);
    const int gap = layoutPanels.size() > 1
                        ? layoutPanels[1]->y() - (layoutPanels[0]->y() + layoutPanels[0]->height())
                        : 10;
    const QRect target = layoutPanels[to]->geometry();
    const int lineY =
        to > dragIndex ? target.top() + target.height() + gap / 2 : target.top() - gap / 2;
    separator->setGeometry(target.left(), lineY, target.width(), 2);
    separator->show();
    separator->raise();
}

void TfrmPlotExport::ReleasePanel(int y) {
    const Drag was = drag;
    drag = Drag::None;
    separator->hide();
    layoutPanels[dragIndex]->unsetCursor();
    if (was == Drag::Move) {
        const size_t to = DropIndex(y);
        if (to != dragIndex) {
            plot.MoveContent(dragIndex, to);
            // The panels follow the contents' order.
            QFrame* moved = layoutPanels[dragIndex];
            layoutPanels.erase(layoutPanels.begin() + static_cast<std::ptrdiff_t>(dragIndex));
            layoutPanels.insert(layoutPanels.begin() + static_cast<std::ptrdiff_t>(to), moved);
        }
    } else {
        plot.ResizeContent(dragIndex, was == Drag::TopEdge, (y - pressY) / frameScaleY);
    }
    PlacePanels();
}

void TfrmPlotExport::EnterConfirm() {
    QStringList lines;
    if (mode == ExportMode::ImageFile) {
        lines << tr("出力サイズ:") << tr("  幅  ") + QString::number(plot.width, 'f', 1) + "mm"
              << tr("  高さ  ") + QString::number(plot.height, 'f', 1) + "mm"
              << tr("  解像度  ") + QString::number(plot.resolution) + "dpi" << QString();
    }
    lines << tr("出力コンテンツ:");
    for (Check check : kContentOrder) {
        if (checks[check]->isChecked() && checks[check]->isEnabled()) {
            lines << "  " + checks[check]->text();
        }
    }
    lines << QString() << tr("範囲:") << (plot.wholeSound ? tr("  すべて") : tr("  表示範囲のみ"))
          << QString() << tr("言語:") << (plot.english ? tr("  英語") : tr("  日本語"));
    summaryText = lines.join("\r\n");
    summary->setPlainText(summaryText);
}

std::string TfrmPlotExport::BuildHeaderText() const {
    const bool en = plot.english;
    std::string text = en ? "Wave file: " : "波形ファイル名: ";
    text += sources.wave != nullptr ? FileNameOnly(sources.wave->GetFileName()) : "";
    if (checks[kCheckMarks]->isChecked() && !sources.markFileName.empty()) {
        text += (en ? "     Mark File: " : "     マークファイル名: ") +
                FileNameOnly(sources.markFileName);
    }
    const bool fzero =
        checks[kCheckFZero]->isChecked() || checks[kCheckFZeroNarrowBand]->isChecked();
    if (fzero && !sources.fzeroFileName.empty()) {
        text +=
            (en ? "     F0 File: " : "     f0ファイル名: ") + FileNameOnly(sources.fzeroFileName);
    }
    auto note = [&](const PlotExportSources::SpectrogramNote& n, const char* ja,
                    const char* english) {
        if (en) {
            return std::string(english) + " Window Length: " + Padded2(n.windowMs) +
                   " Window Type: " + n.windowName +
                   " Frame Shift: " + std::to_string(n.frameShift) +
                   " Pre-Emphashis: " + Fixed(n.preEmphasis, 6);
        }
        return std::string(ja) + " 窓幅: " + Padded2(n.windowMs) + " 窓タイプ: " + n.windowName +
               " フレームシフト: " + std::to_string(n.frameShift) +
               " プリエンファシス: " + Fixed(n.preEmphasis, 6);
    };
    if (checks[kCheckNarrowBand]->isChecked() || checks[kCheckFZeroNarrowBand]->isChecked()) {
        text += "\n" + note(sources.narrowNote,
                            "狭帯域スペクトログラム分析設定:", "Narrow Band Spectrogram:");
    }
    if (checks[kCheckWideBand]->isChecked() || checks[kCheckFormantWideBand]->isChecked()) {
        text += "\n" +
                note(sources.wideNote, "広帯域スペクトログラム分析設定:", "Wide Band Spectrogram:");
    }
    return text;
}

std::string TfrmPlotExport::ChooseFileByDialog() {
    QFileDialog dialog(this, tr("画像ファイルの出力"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters(tr(kFileFilters).split(";;"));
    dialog.setDefaultSuffix("emf");
    // The default extension follows the chosen filter.
    connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString& filter) {
        const qsizetype dot = filter.indexOf("*.");
        dialog.setDefaultSuffix(filter.mid(dot + 2, 3));
    });
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return {};
    }
    return dialog.selectedFiles().first().toStdString();
}

bool TfrmPlotExport::Finish() {
    if (mode == ExportMode::Printer) {
        return true;
    }
    const std::string path = chooseFile ? chooseFile() : ChooseFileByDialog();
    if (path.empty()) {
        return false;  // the file dialog was cancelled: stay in the wizard
    }
    return WriteFile(path);
}

bool TfrmPlotExport::WriteFile(const std::string& path) {
    PlotFileType type = PlotFileType::Emf;
    std::string error;
    bool written = false;
    if (!PlotFileTypeForPath(path, type)) {
        error = "unknown picture type";
    } else {
        const Scope range = Range();
        const PlotPainter draw = [&](QPainter& painter, const QRect& page, std::string& why) {
            painter.fillRect(page, Qt::white);
            return plot.Draw(painter, range, why);
        };
        errno = 0;
        written = WritePlotFile(path, type, PlotPageSize{plot.width, plot.height, plot.resolution},
                                draw, error);
    }
    if (!written) {
        // Reported, and the wizard stays open for another name or size.
        messages.ShowError(tr("ファイルの出力に失敗しました。\n").toStdString() + error, errno);
    }
    return written;
}
