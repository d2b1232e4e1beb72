#include "Form/DlgCustom.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "Form/DlgOptionFields.h"

namespace {

constexpr const char* kCustomPoints[] = {"4096", "2048", "1024", "512"};

// The Hz field follows its width field as the user types.
QLineEdit* HzField(QDoubleSpinBox* width, const char* name) {
    auto* hz = new QLineEdit;
    hz->setObjectName(name);
    hz->setReadOnly(true);
    hz->setAlignment(Qt::AlignRight);
    auto show = [hz](const QString& text) {
        hz->setText(QString::fromStdString(WindowWidthHzText(text.trimmed().toStdString())));
    };
    // The spin box tells of new values; an emptied field only its editor
    // tells of.
    QLineEdit* editor = width->findChild<QLineEdit*>();
    QObject::connect(width, &QDoubleSpinBox::textChanged, hz, show);
    QObject::connect(editor, &QLineEdit::textChanged, hz, show);
    show(editor->text());
    return hz;
}

}  // namespace

TfrmCustom::TfrmCustom(QWidget* parent) : QDialog(parent) {
    setObjectName("frmCustom");
    setWindowTitle(tr("カスタム"));
    cmbPointOfFFT = OptionFields::List("cmbPointOfFFT", kCustomPoints, 4);
    cmbWindowType = OptionFields::WindowList("cmbWindowType");
    edtFrameShift = OptionFields::Number("edtFrameShift", OptionLimits::kShortMs);
    edtPreemphasis = OptionFields::Number("edtPreemphasis", OptionLimits::kEmphasis);
    edtNBWindowWidth = OptionFields::Number("edtNBWindowWidth", OptionLimits::kShortMs);
    edtWBWindowWidth = OptionFields::Number("edtWBWindowWidth", OptionLimits::kShortMs);
    edtNBHz = HzField(edtNBWindowWidth, "edtNBHz");
    edtWBHz = HzField(edtWBWindowWidth, "edtWBHz");

    auto* form = new QFormLayout;
    OptionFields::Row(form, tr("分析ポイント(&A):"), cmbPointOfFFT, "");
    OptionFields::Row(form, tr("窓タイプ(&T):"), cmbWindowType, "");
    OptionFields::Row(form, tr("フレームシフト(&F):"), edtFrameShift, tr("ミリ秒"));
    OptionFields::Row(form, tr("プリエンファシス(&P):"), edtPreemphasis, "");
    auto* widths = new QGroupBox(tr("窓幅"));
    auto* widthForm = new QFormLayout(widths);
    auto widthRow = [widthForm](const QString& label, QDoubleSpinBox* width, QLineEdit* hz) {
        auto* row = new QHBoxLayout;
        row->addWidget(width, 1);
        row->addWidget(new QLabel(tr("ミリ秒")));
        row->addWidget(hz, 1);
        row->addWidget(new QLabel(QString::fromUtf8("Hz")));
        auto* caption = new QLabel(label);
        caption->setBuddy(width);
        widthForm->addRow(caption, row);
    };
    widthRow(tr("狭帯域(&N):"), edtNBWindowWidth, edtNBHz);
    widthRow(tr("広帯域(&W):"), edtWBWindowWidth, edtWBHz);

    auto* buttons = new QDialogButtonBox;
    buttons->setObjectName("buttons");
    buttons->addButton(QString::fromUtf8("OK"), QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton(tr("キャンセル"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(widths);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TfrmCustom::SetAnalysis(const SpectrogramAnalysis& a) {
    OptionFields::SelectIfListed(cmbPointOfFFT, QString::number(a.pointOfFFT));
    OptionFields::SelectIfListed(cmbWindowType, QString::fromStdString(a.windowType));
    edtFrameShift->setValue(a.frameShift);
    edtPreemphasis->setValue(a.preemphasis);
    edtNBWindowWidth->setValue(a.nbWindowWidth);
    edtWBWindowWidth->setValue(a.wbWindowWidth);
}

SpectrogramAnalysis TfrmCustom::Analysis() const {
    SpectrogramAnalysis a;
    a.pointOfFFT = cmbPointOfFFT->currentText().toInt();
    a.windowType = cmbWindowType->currentText().toStdString();
    a.frameShift = edtFrameShift->value();
    a.preemphasis = edtPreemphasis->value();
    a.nbWindowWidth = edtNBWindowWidth->value();
    a.wbWindowWidth = edtWBWindowWidth->value();
    return a;
}
