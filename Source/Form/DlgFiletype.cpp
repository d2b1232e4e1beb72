#include "Form/DlgFiletype.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>

#include "Engine/File/RawFileStream.h"

void FillSamplingRateBox(QComboBox* box) {
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    for (int rate : kSamplingRateChoices)
        box->addItem(QString::number(rate));
}

void SetSamplingRateText(QComboBox* box, uint32_t rate) {
    const int index = box->findText(QString::number(rate));
    if (index >= 0)
        box->setCurrentIndex(index);
    else
        box->setEditText(QString::number(rate));
}

uint32_t SamplingRateOfBox(const QComboBox* box) {
    uint32_t rate = 0;
    if (!RawSamplingRateFromText(box->currentText().trimmed().toStdString(), rate))
        return 0;
    return rate;
}

namespace {

QGroupBox* RadioGroup(const QString& title, const QStringList& items, QButtonGroup* group) {
    auto* box = new QGroupBox(title);
    auto* layout = new QVBoxLayout(box);
    for (int i = 0; i < items.size(); ++i) {
        auto* button = new QRadioButton(items[i]);
        group->addButton(button, i);
        layout->addWidget(button);
    }
    return box;
}

}  // namespace

TfrmFiletypeDlg::TfrmFiletypeDlg(QWidget* parent) : QDialog(parent) {
    setObjectName("TfrmFiletypeDlg");
    setWindowTitle(tr("波形ファイルのフォーマット設定"));
    cmbSamplingRate = new QComboBox;
    cmbSamplingRate->setObjectName("cmbSamplingRate");
    FillSamplingRateBox(cmbSamplingRate);
    rgpDataFormat = new QButtonGroup(this);
    rgpChannels = new QButtonGroup(this);
    auto* rateRow = new QHBoxLayout;
    auto* rateLabel = new QLabel(tr("サンプリング周波数(&F):"));
    rateLabel->setBuddy(cmbSamplingRate);
    rateRow->addWidget(rateLabel);
    rateRow->addWidget(cmbSamplingRate, 1);
    rateRow->addWidget(new QLabel("Hz"));
    auto* groups = new QHBoxLayout;
    groups->addWidget(
        RadioGroup(tr("データフォーマット"),
                   {tr("リニアPCM インテル形式(&I)"), tr("リニアPCM モトローラ形式(&M)"),
                    tr("8bit リニアPCM(&E)"), "8bit mu-law(&U)"},
                   rgpDataFormat));
    groups->addWidget(
        RadioGroup(tr("チャンネル"), {tr("モノラル(&1)"), tr("ステレオ(&2)")}, rgpChannels));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // A rate that is no number would open the file at a wrong speed, so
    // OK waits for a usable one.
    QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
    connect(cmbSamplingRate, &QComboBox::editTextChanged, ok,
            [this, ok] { ok->setEnabled(GetSamplingRate() != 0); });
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(rateRow);
    layout->addLayout(groups);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    SetDataFormat(0);
    SetChannels(1);
    SetSamplingRate(16000);
}

uint32_t TfrmFiletypeDlg::GetSamplingRate() const {
    return SamplingRateOfBox(cmbSamplingRate);
}

void TfrmFiletypeDlg::SetSamplingRate(uint32_t rate) {
    SetSamplingRateText(cmbSamplingRate, rate);
}

int TfrmFiletypeDlg::GetDataFormat() const {
    return std::max(0, rgpDataFormat->checkedId());
}

void TfrmFiletypeDlg::SetDataFormat(int index) {
    // The dialog offers the first four formats; an A-law setting shows as
    // the first.
    QAbstractButton* button = rgpDataFormat->button(index);
    if (button == nullptr)
        button = rgpDataFormat->button(0);
    button->setChecked(true);
}

int TfrmFiletypeDlg::GetChannels() const {
    return rgpChannels->checkedId() == 1 ? 2 : 1;
}

void TfrmFiletypeDlg::SetChannels(int channels) {
    rgpChannels->button(channels == 2 ? 1 : 0)->setChecked(true);
}
