#include "Form/DlgMarkProperty.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

#include "Form/MarkTextsUi.h"
#include "Platform/Desktop/MessageService.h"
#include "View/MarkView.h"
#include "View/ViewColor.h"

namespace {

constexpr double kMaxSeconds = 999999999.999;
constexpr uint32_t kMaxPoints = 999999999;
// A position shown in seconds is rounded to milliseconds: a typed value
// that close to it means "unchanged", not a move to the rounded frame.
constexpr double kSameSeconds = 0.001;
constexpr int kSwatchSize = 14;

QString SecondsText(uint32_t position, uint32_t rate) {
    return QString::asprintf("%.3f", rate == 0 ? 0.0 : static_cast<double>(position) / rate);
}

}  // namespace

TfrmMarkProperty::TfrmMarkProperty(TMarkViewControl& control_, MessageService& messages_,
                                   QWidget* parent)
    : QDialog(parent),
      control(control_),
      messages(messages_),
      summary(control_.SelectionSummary()),
      rate(control_.GetMarks()->GetFormat().GetSamplingRate()) {
    setWindowTitle(MarkText(kMarkPropertyTitle));
    MarkObject& marks = *control.GetMarks();
    const MarkItem* last = marks.LastSelected();
    shownPosition = last != nullptr ? last->GetPosition() : 0;
    const bool one = summary.count == 1;

    lblCaption = new QLabel(this);
    lblCaption->setText(
        one ? QString::asprintf(qUtf8Printable(MarkText(kOneMarkCaption)),
                                rate == 0 ? 0.0 : static_cast<double>(shownPosition) / rate,
                                static_cast<int>(shownPosition))
            : QString::asprintf(qUtf8Printable(MarkText(kManyMarksCaption)),
                                static_cast<int>(summary.count)));
    edtPosition = new QLineEdit(this);
    cbxUnit = new QComboBox(this);
    for (const char* unit : kPositionUnits) {
        cbxUnit->addItem(MarkText(unit));
    }
    cbxLabel = new QComboBox(this);
    cbxLabel->setEditable(true);
    cbxLabel->setInsertPolicy(QComboBox::NoInsert);
    if (const TLabelList* labels = control.GetLabels()) {
        for (int32_t i = 0; i < labels->Count(); ++i) {
            cbxLabel->addItem(QString::fromStdString(*labels->Get(i)));
        }
    }
    cbxLabel->setEditText(QString::fromStdString(summary.label));
    connect(cbxLabel, &QComboBox::editTextChanged, this, [this] { labelEdited = true; });

    chkLock = new QCheckBox(MarkText(kMarkPropertyLock), this);
    chkLock->setTristate(!one);
    chkLock->setCheckState(summary.lock == 1   ? Qt::Checked
                           : summary.lock == 0 ? Qt::Unchecked
                                               : Qt::PartiallyChecked);

    colors = new QButtonGroup(this);
    colors->setExclusive(true);
    auto* colorRow = new QHBoxLayout;
    const ColorTable& table = marks.GetColorTable();
    for (int32_t i = 0; i < table.Count(); ++i) {
        const ColorItem& group = *table.Get(i);
        auto* button = new QToolButton(this);
        QPixmap swatch(kSwatchSize, kSwatchSize);
        swatch.fill(ColorFromBgr(group.GetColor()));
        button->setIcon(QIcon(swatch));
        button->setCheckable(true);
        button->setToolTip(QString::fromStdString(group.GetName()));
        button->setChecked(group.GetIndex() == summary.color);
        colors->addButton(button, group.GetIndex());
        colorRow->addWidget(button);
    }
    colorRow->addStretch();

    auto* positionRow = new QHBoxLayout;
    positionRow->addWidget(edtPosition);
    positionRow->addWidget(cbxUnit);
    auto* form = new QFormLayout;
    form->addRow(lblCaption);
    // A row of two fields gets no label of its own: the access key of
    // this one goes to the position.
    auto* positionLabel = new QLabel(MarkText(kMarkPropertyPosition), this);
    positionLabel->setBuddy(edtPosition);
    form->addRow(positionLabel, positionRow);
    form->addRow(MarkText(kMarkPropertyLabel), cbxLabel);
    form->addRow(MarkText(kMarkPropertyColor), colorRow);
    form->addRow(chkLock);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);

    ShowPosition();
    edtPosition->setEnabled(one && summary.lock != 1);
    cbxUnit->setEnabled(one);
    connect(cbxUnit, &QComboBox::currentIndexChanged, this, &TfrmMarkProperty::OnUnitChanged);
    if (one) {
        // Locking a mark fixes its position.
        connect(chkLock, &QCheckBox::stateChanged, this,
                [this](int state) { edtPosition->setEnabled(state != Qt::Checked); });
    }
    labelEdited = false;
}

QToolButton* TfrmMarkProperty::ColorButton(int group) const {
    const QList<QAbstractButton*> buttons = colors->buttons();
    return group >= 0 && group < buttons.size() ? qobject_cast<QToolButton*>(buttons[group])
                                                : nullptr;
}

int32_t TfrmMarkProperty::ChosenColor() const {
    return colors->checkedButton() != nullptr ? colors->checkedId() : -1;
}

void TfrmMarkProperty::ShowPosition() {
    shownUnit = cbxUnit->currentIndex();
    edtPosition->setText(shownUnit == kSeconds ? SecondsText(shownPosition, rate)
                                               : QString::number(shownPosition));
}

void TfrmMarkProperty::OnUnitChanged(int unit) {
    // What was typed in the previous unit carries over when it is a
    // position; otherwise the field shows the mark's position again.
    const uint32_t frames = TypedPosition(shownUnit).value_or(shownPosition);
    shownUnit = unit;
    edtPosition->setText(shownUnit == kSeconds ? SecondsText(frames, rate)
                                               : QString::number(frames));
}

std::optional<uint32_t> TfrmMarkProperty::TypedPosition(int unit) const {
    bool ok = false;
    const QString text = edtPosition->text().trimmed();
    if (unit == kPoints) {
        const qulonglong points = text.toULongLong(&ok);
        if (!ok || points > kMaxPoints) {
            return std::nullopt;
        }
        return static_cast<uint32_t>(points);
    }
    const double seconds = text.toDouble(&ok);
    if (!ok || !std::isfinite(seconds) || seconds < 0.0 || seconds > kMaxSeconds) {
        return std::nullopt;
    }
    const double shownSeconds = SecondsText(shownPosition, rate).toDouble();
    // (A hair less than a millisecond: 1.001 against 1.000 is a move.)
    if (std::fabs(seconds - shownSeconds) < kSameSeconds - 1e-9) {
        return shownPosition;
    }
    // A millisecond time typed by hand sits a hair below its frame in
    // binary (1.001 s x 16000 is 16015.99...): count it as that frame.
    const double frames = std::floor(seconds * rate + 1e-6);
    if (frames > static_cast<double>(UINT32_MAX)) {
        return std::nullopt;
    }
    return static_cast<uint32_t>(frames);
}

bool TfrmMarkProperty::ApplyOne(MarkItem& mark) {
    const std::optional<uint32_t> position = mark.IsLocked() && chkLock->checkState() == Qt::Checked
                                                 ? mark.GetPosition()
                                                 : TypedPosition(shownUnit);
    if (!position) {
        messages.ShowWarning(MarkText(kMarkPositionInvalid).toStdString());
        ShowPosition();
        return false;
    }
    if (*position != mark.GetPosition() &&
        control.GetMarks()->IsOccupied(*position, mark.GetChannel())) {
        messages.ShowWarning(MarkText(kMarkPositionTaken).toStdString());
        shownPosition = mark.GetPosition();
        ShowPosition();
        return false;
    }
    const int32_t index = mark.GetIndex();
    MarkBracket bracket(*control.GetMarks());
    control.SetMarkLabel(index, cbxLabel->currentText().toStdString());
    if (ChosenColor() >= 0) {
        control.SetMarkColor(index, ChosenColor());
    }
    control.SetMarkLock(index, chkLock->checkState() == Qt::Checked ? TMarkViewControl::kLock
                                                                    : TMarkViewControl::kUnlock);
    if (*position != mark.GetPosition()) {
        control.SetMarkPosition(index, *position);
    }
    return true;
}

void TfrmMarkProperty::ApplyMany() {
    MarkObject& marks = *control.GetMarks();
    const std::vector<MarkItem*> selected = marks.GetSelection();
    const std::string label = cbxLabel->currentText().toStdString();
    const int32_t color = ChosenColor();
    const Qt::CheckState lock = chkLock->checkState();
    MarkBracket bracket(marks);
    for (MarkItem* mark : selected) {
        const int32_t index = mark->GetIndex();
        if (labelEdited) {
            control.SetMarkLabel(index, label);
        }
        if (color >= 0) {
            control.SetMarkColor(index, color);
        }
        if (lock != Qt::PartiallyChecked) {
            control.SetMarkLock(
                index, lock == Qt::Checked ? TMarkViewControl::kLock : TMarkViewControl::kUnlock);
        }
    }
}

bool TfrmMarkProperty::Apply() {
    MarkObject& marks = *control.GetMarks();
    if (marks.SelectionCount() == 0) {
        return true;
    }
    if (summary.count == 1) {
        return ApplyOne(*marks.LastSelected());
    }
    ApplyMany();
    return true;
}

void TfrmMarkProperty::accept() {
    if (Apply()) {
        QDialog::accept();
    }
}

int ShowMarkProperty(TMarkViewControl& control, MessageService& messages, QWidget* owner) {
    if (control.GetMarks() == nullptr || control.GetMarks()->SelectionCount() == 0) {
        return QDialog::Rejected;
    }
    TfrmMarkProperty dialog(control, messages, owner);
    return dialog.exec();
}
