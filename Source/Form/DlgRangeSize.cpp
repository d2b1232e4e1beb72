#include "Form/DlgRangeSize.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// Milliseconds are the finest step a user types; the frame is found from
// them with the sampling rate.
constexpr int kDecimals = 3;

QDoubleSpinBox* SecondsBox(const char* name, double minimum, double maximum) {
    auto* box = new QDoubleSpinBox;
    box->setObjectName(name);
    box->setDecimals(kDecimals);
    box->setRange(minimum, std::max(minimum, maximum));
    box->setSingleStep(0.1);
    box->setSuffix(QCoreApplication::translate("TfrmRangeSizeDlg", " 秒"));
    box->setMinimumWidth(140);
    return box;
}

}  // namespace

TfrmRangeSizeDlg::TfrmRangeSizeDlg(Kind kind, double soundSeconds, QWidget* parent)
    : QDialog(parent) {
    const bool display = kind == Kind::Display;
    setObjectName(display ? "TfrmDisplaySizeDlg" : "TfrmSelectSizeDlg");
    setWindowTitle(display ? tr("表示サイズ") : tr("選択サイズ"));
    const double seconds = std::max(soundSeconds, 0.0);
    edtStart = SecondsBox("edtStart", 0.0, seconds);
    // A display may be wider than the sound; a selection may not.
    edtSize = display ? SecondsBox("edtSize", kMinDisplaySeconds, std::max(seconds, 86400.0))
                      : SecondsBox("edtSize", 0.0, seconds);
    auto* form = new QFormLayout;
    auto* startLabel = new QLabel(display ? tr("開始位置(&O):") : tr("オフセット(&O):"));
    startLabel->setBuddy(edtStart);
    auto* sizeLabel = new QLabel(tr("サイズ(&S):"));
    sizeLabel->setBuddy(edtSize);
    form->addRow(startLabel, edtStart);
    form->addRow(sizeLabel, edtSize);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TfrmRangeSizeDlg::SetRange(double startSeconds, double sizeSeconds) {
    edtStart->setValue(startSeconds);
    edtSize->setValue(sizeSeconds);
}

double TfrmRangeSizeDlg::StartSeconds() const {
    return edtStart->value();
}

double TfrmRangeSizeDlg::SizeSeconds() const {
    return edtSize->value();
}
