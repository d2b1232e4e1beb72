#include "Form/DlgCutByMark.h"

#include <QButtonGroup>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <array>

#include "Form/MarkTextsUi.h"

namespace {

// The type buttons in their order, with the type and its extension.
struct TypeRow {
    SplitFileType type;
    const char* extension;
};
constexpr std::array<TypeRow, 5> kTypes = {{
    {SplitFileType::Wave, "wav"},
    {SplitFileType::Aiff, "aif"},
    {SplitFileType::AU, "au"},
    {SplitFileType::Nsp, "nsp"},
    {SplitFileType::RawLittleEndian, "pcm"},
}};
constexpr int kMaxMarginMs = 10000;

QWizardPage* Page(int heading) {
    auto* page = new QWizardPage;
    page->setTitle(MarkText(kCutPageHeadings[heading]));
    return page;
}

}  // namespace

TfrmCutByMark::TfrmCutByMark(const QString& soundPath, QWidget* parent) : QWizard(parent) {
    setObjectName("TfrmCutByMark");
    setWindowTitle(MarkText(kCutTitle));
    setWizardStyle(QWizard::ClassicStyle);
    setButtonText(QWizard::NextButton, MarkText(kCutNext));
    setButtonText(QWizard::BackButton, MarkText(kCutPrevious));
    setButtonText(QWizard::CancelButton, MarkText(kCutCancel));
    setButtonText(QWizard::FinishButton, MarkText(kCutRun));
    addPage(MakeWayPage());
    addPage(MakeFilePage());
    addPage(MakeFolderPage());
    addPage(MakeMarginPage());
    addPage(MakeRunPage());
    const QFileInfo sound(soundPath);
    baseName->setText(sound.completeBaseName());
    folder->setText(soundPath.isEmpty() ? QDir::currentPath() : sound.absolutePath());
}

QWizardPage* TfrmCutByMark::MakeWayPage() {
    QWizardPage* page = Page(0);
    auto* column = new QVBoxLayout(page);
    ways = new QButtonGroup(page);
    const QString captions[] = {MarkText(kCutWayEvery), MarkText(kCutWayPairs),
                                MarkText(kCutWayPeriods)};
    for (int i = 0; i < 3; ++i) {
        auto* button = new QRadioButton(captions[i]);
        ways->addButton(button, i);
        column->addWidget(button);
    }
    ways->button(0)->setChecked(true);
    return page;
}

QWizardPage* TfrmCutByMark::MakeFilePage() {
    QWizardPage* page = Page(1);
    auto* column = new QVBoxLayout(page);
    auto* nameRow = new QHBoxLayout;
    auto* nameLabel = new QLabel(MarkText(kCutBaseName));
    nameRow->addWidget(nameLabel);
    baseName = new QLineEdit;
    baseName->setObjectName("edtBaseName");
    nameLabel->setBuddy(baseName);
    nameRow->addWidget(baseName, 1);
    column->addLayout(nameRow);
    types = new QButtonGroup(page);
    for (size_t i = 0; i < kTypes.size(); ++i) {
        auto* button = new QRadioButton(MarkText(kCutTypes[i]));
        types->addButton(button, int(i));
        column->addWidget(button);
    }
    auto* extensionRow = new QHBoxLayout;
    auto* extensionLabel = new QLabel(MarkText(kCutExtension));
    extensionRow->addWidget(extensionLabel);
    extension = new QLineEdit;
    extension->setObjectName("edtExtension");
    extensionLabel->setBuddy(extension);
    extensionRow->addWidget(extension, 1);
    column->addLayout(extensionRow);
    // A type gives its extension; the user may type another.
    connect(types, &QButtonGroup::idClicked, this,
            [this](int id) { extension->setText(kTypes[size_t(id)].extension); });
    SetFileTypeIndex(0);
    return page;
}

QWizardPage* TfrmCutByMark::MakeFolderPage() {
    QWizardPage* page = Page(2);
    auto* row = new QHBoxLayout(page);
    folder = new QLineEdit;
    folder->setObjectName("edtFolder");
    auto* change = new QPushButton(MarkText(kCutChangeFolder));
    row->addWidget(folder, 1);
    row->addWidget(change);
    connect(change, &QPushButton::clicked, this, [this] {
        const QString chosen =
            QFileDialog::getExistingDirectory(this, MarkText(kCutFolderBrowserTitle),
                                              folder->text(), QFileDialog::DontUseNativeDialog);
        if (!chosen.isEmpty())
            folder->setText(chosen);
    });
    return page;
}

QWizardPage* TfrmCutByMark::MakeMarginPage() {
    QWizardPage* page = Page(3);
    auto* row = new QHBoxLayout(page);
    margin = new QSpinBox;
    margin->setObjectName("edtMargin");
    margin->setRange(0, kMaxMarginMs);
    row->addWidget(new QLabel(MarkText(kCutMargin)));
    row->addWidget(margin);
    row->addWidget(new QLabel(MarkText(kCutMarginUnit)));
    row->addStretch(1);
    return page;
}

QWizardPage* TfrmCutByMark::MakeRunPage() {
    QWizardPage* page = Page(4);
    auto* column = new QVBoxLayout(page);
    summary = new QLabel;
    summary->setObjectName("lblSummary");
    summary->setTextFormat(Qt::PlainText);
    column->addWidget(summary);
    column->addStretch(1);
    return page;
}

void TfrmCutByMark::initializePage(int id) {
    QWizard::initializePage(id);
    if (id != pageIds().last())
        return;
    const int type = std::max(0, types->checkedId());
    summary->setText(QString("%1\n%2 %3\n%4 %5 (%6)\n%7\n%8 %9 %10")
                         .arg(MarkText(kCutWayNames[std::max(0, ways->checkedId())]))
                         .arg(PlainCaption(MarkText(kCutBaseName)), BaseName())
                         .arg(PlainCaption(MarkText(kCutTypes[type])),
                              PlainCaption(MarkText(kCutExtension)), Extension())
                         .arg(Folder())
                         .arg(MarkText(kCutMargin))
                         .arg(MarginMs())
                         .arg(MarkText(kCutMarginUnit)));
}

SplitMode TfrmCutByMark::Mode() const {
    return SplitMode(std::max(0, ways->checkedId()));
}

SplitFileType TfrmCutByMark::FileType() const {
    return kTypes[size_t(std::max(0, types->checkedId()))].type;
}

QString TfrmCutByMark::BaseName() const {
    return baseName->text();
}

QString TfrmCutByMark::Extension() const {
    return extension->text();
}

QString TfrmCutByMark::Folder() const {
    return folder->text();
}

int TfrmCutByMark::MarginMs() const {
    return margin->value();
}

void TfrmCutByMark::Configure(CSplitWave& split) const {
    split.SetMode(Mode());
    split.SetFileType(FileType());
    split.SetBaseName(BaseName().toStdString());
    split.SetExtension(Extension().toStdString());
    split.SetFolder(Folder().toStdString());
    split.SetMargin(MarginMs());
}

void TfrmCutByMark::SetMode(SplitMode mode) {
    ways->button(int(mode))->setChecked(true);
}

void TfrmCutByMark::SetFileTypeIndex(int index) {
    types->button(index)->setChecked(true);
    extension->setText(kTypes[size_t(index)].extension);
}

void TfrmCutByMark::SetFolder(const QString& value) {
    folder->setText(value);
}

void TfrmCutByMark::SetBaseName(const QString& name) {
    baseName->setText(name);
}
