#include "Form/DlgNewFile.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "Form/DlgFiletype.h"

TfrmNewFileDlg::TfrmNewFileDlg(QWidget* parent) : QDialog(parent) {
    setObjectName("TfrmNewFileDlg");
    setWindowTitle(tr("新規波形ファイル"));
    cmbSamplingRate = new QComboBox;
    cmbSamplingRate->setObjectName("cmbSamplingRate");
    FillSamplingRateBox(cmbSamplingRate);
    auto* bits = new QComboBox;
    bits->addItem("16");
    bits->setEnabled(false);
    auto* grid = new QGridLayout;
    auto* rateLabel = new QLabel(tr("サンプリング周波数(&F):"));
    rateLabel->setBuddy(cmbSamplingRate);
    grid->addWidget(rateLabel, 0, 0);
    grid->addWidget(cmbSamplingRate, 0, 1);
    grid->addWidget(new QLabel("Hz"), 0, 2);
    grid->addWidget(new QLabel(tr("量子化ビット数:")), 1, 0);
    grid->addWidget(bits, 1, 1);
    grid->addWidget(new QLabel("bit"), 1, 2);
    rgpChannels = new QButtonGroup(this);
    auto* channels = new QGroupBox(tr("チャンネル"));
    auto* channelLayout = new QVBoxLayout(channels);
    const char* names[] = {QT_TRANSLATE_NOOP("TfrmNewFileDlg", "モノラル(&1)"),
                           QT_TRANSLATE_NOOP("TfrmNewFileDlg", "ステレオ(&2)")};
    for (int i = 0; i < 2; ++i) {
        auto* button = new QRadioButton(tr(names[i]));
        rgpChannels->addButton(button, i);
        channelLayout->addWidget(button);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
    connect(cmbSamplingRate, &QComboBox::editTextChanged, ok,
            [this, ok] { ok->setEnabled(GetSamplingRate() != 0); });
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(channels);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    SetChannels(1);
    SetSamplingRate(16000);
}

uint32_t TfrmNewFileDlg::GetSamplingRate() const {
    return SamplingRateOfBox(cmbSamplingRate);
}
void TfrmNewFileDlg::SetSamplingRate(uint32_t rate) {
    SetSamplingRateText(cmbSamplingRate, rate);
}
int TfrmNewFileDlg::GetChannels() const {
    return rgpChannels->checkedId() == 1 ? 2 : 1;
}
void TfrmNewFileDlg::SetChannels(int channels) {
    rgpChannels->button(channels == 2 ? 1 : 0)->setChecked(true);
}
