#include "Form/DlgSoundFile.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>
#include <algorithm>

#include "Engine/File/RawFileStream.h"
#include "Engine/File/SndFileType.h"
#include "Form/AudioSeams.h"

namespace {

QStringList NameFilters() {
    QStringList filters;
    for (const std::string& filter : SoundFileNameFilters())
        filters << QString::fromStdString(filter);
    return filters;
}

QGroupBox* RadioGroup(const QString& title, const QStringList& items, QButtonGroup* group,
                      Qt::Orientation orientation) {
    auto* box = new QGroupBox(title);
    QBoxLayout* layout =
        orientation == Qt::Horizontal ? static_cast<QBoxLayout*>(new QHBoxLayout) : new QVBoxLayout;
    box->setLayout(layout);
    for (int i = 0; i < items.size(); ++i) {
        auto* button = new QRadioButton(items[i]);
        group->addButton(button, i);
        layout->addWidget(button);
    }
    return box;
}

int FilterIndexOf(const QFileDialog* dialog) {
    return int(NameFilters().indexOf(dialog->selectedNameFilter())) + 1;
}

}  // namespace

EmbeddedFileDialog::EmbeddedFileDialog(QWidget* parent) : QFileDialog(parent) {
    setOption(QFileDialog::DontUseNativeDialog, true);
    setWindowFlags(Qt::Widget);
    setSizeGripEnabled(false);
}

void EmbeddedFileDialog::done(int result) {
    // The outer dialog decides whether to close; this one stays in place.
    setResult(result);
    emit Finished(result);
}

QString EmbeddedFileDialog::TypedName() const {
    if (const auto* edit = findChild<QLineEdit*>("fileNameEdit"))
        return edit->text();
    return {};
}

void EmbeddedFileDialog::SetTypedName(const QString& name) {
    if (auto* edit = findChild<QLineEdit*>("fileNameEdit"))
        edit->setText(name);
}

// --- Open dialog ---------------------------------------------------------

TSoundOpenDialog::TSoundOpenDialog(QWidget* parent) : QDialog(parent) {
    setObjectName("TSoundOpenDialog");
    setWindowTitle(tr("波形ファイルを開く"));
    files = new EmbeddedFileDialog(this);
    files->setFileMode(QFileDialog::ExistingFiles);
    files->setAcceptMode(QFileDialog::AcceptOpen);
    files->setNameFilters(NameFilters());

    edtSamplingRate = new QLineEdit;
    edtSamplingRate->setObjectName("edtSamplingRate");
    edtSamplingRate->setMaxLength(8);
    edtSamplingRate->setValidator(
        new QRegularExpressionValidator(QRegularExpression(R"(\d{0,8}(\.\d*)?)"), this));
    auto* rateLabel = new QLabel(tr("サンプルレート(&F):"));
    rateLabel->setBuddy(edtSamplingRate);
    auto* rateRow = new QHBoxLayout;
    rateRow->addWidget(rateLabel);
    rateRow->addWidget(edtSamplingRate);
    rateRow->addWidget(new QLabel("Hz"));
    rateRow->addStretch(1);
    rgpDataFormat = new QButtonGroup(this);
    rgpChannels = new QButtonGroup(this);
    headerlessControls = new QWidget;
    auto* headerless = new QVBoxLayout(headerlessControls);
    headerless->setContentsMargins(0, 0, 0, 0);
    headerless->addLayout(rateRow);
    auto* groups = new QHBoxLayout;
    groups->addWidget(
        RadioGroup(tr("データフォーマット"),
                   {tr("リニアPCM インテル形式(&L)"), tr("リニアPCM モトローラ形式(&M)"),
                    tr("8bit リニアPCM(&E)"), "8bit mu-Law(&U)"},
                   rgpDataFormat, Qt::Horizontal),
        1);
    groups->addWidget(RadioGroup(tr("チャンネル"), {tr("モノラル(&1)"), tr("ステレオ(&2)")},
                                 rgpChannels, Qt::Horizontal));
    headerless->addLayout(groups);

    chkReadOnly = new QCheckBox(tr("読み取り専用ファイルとして開く(&R)"));
    chkReadOnly->setObjectName("chkReadOnly");
    btnPlay = new QPushButton(tr("再生(&P)"));
    btnStop = new QPushButton(tr("停止(&S)"));
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(chkReadOnly);
    bottom->addStretch(1);
    bottom->addWidget(btnPlay);
    bottom->addWidget(btnStop);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(files, 1);
    layout->addWidget(headerlessControls);
    layout->addLayout(bottom);
    // The dialog keeps the size it opens with.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(files, &QFileDialog::filterSelected, this, [this] { UpdateHeaderlessControls(); });
    connect(files, &EmbeddedFileDialog::Finished, this, &TSoundOpenDialog::OnFinished);
    connect(btnPlay, &QPushButton::clicked, this, &TSoundOpenDialog::OnPlay);
    connect(btnStop, &QPushButton::clicked, this, [] { GetAudioServices().preview->Stop(); });
    const bool preview = GetAudioServices().preview->IsAvailable();
    btnPlay->setEnabled(preview);
    btnStop->setEnabled(preview);
    SetHeaderless(16000, 0, 1);
    UpdateHeaderlessControls();
}

TSoundOpenDialog::~TSoundOpenDialog() {
    GetAudioServices().preview->Stop();
}

void TSoundOpenDialog::SetFilterIndex(int index) {
    const QStringList filters = NameFilters();
    if (index < 1 || index > filters.size())
        index = 1;
    files->selectNameFilter(filters[index - 1]);
    UpdateHeaderlessControls();
}

int TSoundOpenDialog::GetFilterIndex() const {
    return FilterIndexOf(files);
}

void TSoundOpenDialog::SetDirectory(const QString& folder) {
    files->setDirectory(folder);
}

void TSoundOpenDialog::SetHeaderless(uint32_t samplingRate, int dataFormat, int channels) {
    edtSamplingRate->setText(QString::number(samplingRate));
    QAbstractButton* format = rgpDataFormat->button(dataFormat);
    (format != nullptr ? format : rgpDataFormat->button(0))->setChecked(true);
    rgpChannels->button(channels == 2 ? 1 : 0)->setChecked(true);
}

uint32_t TSoundOpenDialog::GetSamplingRate() const {
    uint32_t rate = 0;
    if (!RawSamplingRateFromText(edtSamplingRate->text().trimmed().toStdString(), rate))
        return 0;
    return rate;
}

int TSoundOpenDialog::GetDataFormat() const {
    return std::max(0, rgpDataFormat->checkedId());
}
int TSoundOpenDialog::GetChannels() const {
    return rgpChannels->checkedId() == 1 ? 2 : 1;
}
bool TSoundOpenDialog::IsReadOnly() const {
    return chkReadOnly->isChecked();
}
QStringList TSoundOpenDialog::SelectedFiles() const {
    return files->selectedFiles();
}

bool TSoundOpenDialog::HeaderlessControlsEnabled() const {
    return headerlessControls->isEnabled();
}

void TSoundOpenDialog::UpdateHeaderlessControls() {
    headerlessControls->setEnabled(FileTypeIdFromFilterIndex(GetFilterIndex()) == kFileTypeRaw);
}

void TSoundOpenDialog::OnFinished(int result) {
    if (result != QDialog::Accepted) {
        reject();
        return;
    }
    if (HeaderlessControlsEnabled() && GetSamplingRate() == 0) {
        // Opening at a rate that is no number would play at a wrong speed.
        edtSamplingRate->setFocus();
        edtSamplingRate->selectAll();
        return;
    }
    accept();
}

void TSoundOpenDialog::OnPlay() {
    const QStringList selected = files->selectedFiles();
    if (selected.isEmpty())
        return;
    int type = FileTypeIdFromFilterIndex(GetFilterIndex());
    const int byExtension = FileTypeIdFromPath(selected.first().toStdString());
    if (type == kFileTypeRaw && byExtension != kFileTypeNone && !NeedsRawFormat(byExtension))
        type = byExtension;
    GetAudioServices().preview->Play(
        selected.first().toStdString(), type,
        RawDataFormat(GetDataFormat(), uint16_t(GetChannels()), GetSamplingRate()));
}

// --- Save dialog ---------------------------------------------------------

TSoundSaveDialog::TSoundSaveDialog(QWidget* parent) : QDialog(parent) {
    setObjectName("TSoundSaveDialog");
    setWindowTitle(tr("波形ファイルを別名で保存"));
    files = new EmbeddedFileDialog(this);
    files->setFileMode(QFileDialog::AnyFile);
    files->setAcceptMode(QFileDialog::AcceptSave);
    files->setNameFilters(NameFilters());
    rgpDataFormat = new QButtonGroup(this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(files, 1);
    layout->addWidget(
        RadioGroup(tr("データフォーマット"),
                   {tr("リニアPCM インテル形式(&I)"), tr("リニアPCM モトローラ形式(&M)"),
                    tr("8bit リニアPCM(&E)"), "8bit mu-Law(&U)"},
                   rgpDataFormat, Qt::Horizontal));
    layout->setSizeConstraint(QLayout::SetFixedSize);
    connect(files, &QFileDialog::filterSelected, this, [this] { ApplyType(true); });
    connect(files, &EmbeddedFileDialog::Finished, this, [this](int result) {
        if (result != QDialog::Accepted) {
            reject();
            return;
        }
        const QStringList selected = files->selectedFiles();
        chosen = selected.isEmpty() ? QString() : selected.first();
        accept();
    });
    ApplyType(false);
}

void TSoundSaveDialog::Preset(const QString& fileName, int typeId, const SoundFormat& format) {
    files->selectNameFilter(NameFilters()[SaveFilterIndexForType(typeId) - 1]);
    files->selectFile(fileName);
    ApplyType(false);
    const int choice = SaveChoiceForFormat(format);
    if (choice >= 0 && ChoiceEnabled(choice))
        rgpDataFormat->button(choice)->setChecked(true);
}

void TSoundSaveDialog::SetFilterIndex(int index) {
    const QStringList filters = NameFilters();
    if (index < 1 || index > filters.size())
        index = 1;
    files->selectNameFilter(filters[index - 1]);
    ApplyType(true);
}

int TSoundSaveDialog::GetFilterIndex() const {
    return FilterIndexOf(files);
}
int TSoundSaveDialog::GetTypeId() const {
    return FileTypeIdFromFilterIndex(GetFilterIndex());
}
int TSoundSaveDialog::GetChoice() const {
    return rgpDataFormat->checkedId();
}

bool TSoundSaveDialog::ChoiceEnabled(int choice) const {
    const QAbstractButton* button = rgpDataFormat->button(choice);
    return button != nullptr && button->isEnabled();
}

QString TSoundSaveDialog::GetFileName() const {
    QString name = chosen.isEmpty() ? files->TypedName() : chosen;
    if (GetFilterIndex() <= GetSupportFormats().Count())
        name = QString::fromStdString(WithExtensionForType(name.toStdString(), GetTypeId()));
    return name;
}

void TSoundSaveDialog::ApplyType(bool replaceExtension) {
    const bool allFiles = GetFilterIndex() > GetSupportFormats().Count();
    const int type = GetTypeId();
    // The entry for all files keeps whatever name the user gave.
    if (replaceExtension && !allFiles) {
        const QString typed = files->TypedName();
        if (!typed.isEmpty())
            files->SetTypedName(
                QString::fromStdString(ReplaceExtensionForType(typed.toStdString(), type)));
    }
    const SaveFormatChoices choices = SaveChoicesForType(type);
    rgpDataFormat->setExclusive(false);
    for (int i = 0; i < kSaveChoiceCount; ++i) {
        QAbstractButton* button = rgpDataFormat->button(i);
        button->setEnabled(choices.enabled[i]);
        button->setChecked(i == choices.checked);
    }
    rgpDataFormat->setExclusive(true);
}
