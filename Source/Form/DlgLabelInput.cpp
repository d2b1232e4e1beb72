#include "Form/DlgLabelInput.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QVBoxLayout>
#include <string>

#include "Engine/Mark/MarkControl.h"
#include "Form/MarkTextsUi.h"
#include "Platform/Desktop/MessageService.h"
#include "View/MarkView.h"

namespace {

bool IsHalfWidthKatakana(char32_t c) {
    return c >= 0xFF61 && c <= 0xFF9F;
}

}  // namespace

int Cp932LengthOf(const QString& text) {
    int bytes = 0;
    for (const char32_t c : text.toUcs4()) {
        bytes += c < 0x80 || IsHalfWidthKatakana(c) ? 1 : 2;
    }
    return bytes;
}

TfrmLabelSelectDlg::TfrmLabelSelectDlg(TMarkViewControl& control_, MessageService& messages_,
                                       QWidget* parent)
    : QDialog(parent), control(control_), messages(messages_) {
    setWindowTitle(MarkText(kLabelInputTitle));
    cbxLabels = new QComboBox(this);
    cbxLabels->setObjectName(QStringLiteral("cbxLabels"));
    cbxLabels->setEditable(true);
    cbxLabels->setInsertPolicy(QComboBox::NoInsert);
    if (const TLabelList* labels = control.GetLabels()) {
        for (int32_t i = 0; i < labels->Count(); ++i) {
            cbxLabels->addItem(QString::fromStdString(*labels->Get(i)));
        }
    }
    accepted = QString::fromStdString(control.SelectionSummary().label);
    cbxLabels->setEditText(accepted);
    connect(cbxLabels, &QComboBox::editTextChanged, this, &TfrmLabelSelectDlg::OnTextChanged);
    // Enter in the box is OK, before the box itself takes the key (it would
    // put a candidate's text back).
    cbxLabels->lineEdit()->installEventFilter(this);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(cbxLabels);
    layout->addWidget(buttons);
    cbxLabels->setFocus();
}

bool TfrmLabelSelectDlg::eventFilter(QObject* watched, QEvent* event) {
    if (watched == cbxLabels->lineEdit() && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            accept();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmLabelSelectDlg::OnTextChanged(const QString& text) {
    if (reverting) {
        return;
    }
    if (Cp932LengthOf(text) > kLabelInputMaxBytes) {
        reverting = true;
        cbxLabels->setEditText(accepted);
        reverting = false;
        messages.ShowWarning(
            QString::asprintf(qUtf8Printable(MarkText(kLabelTooLong)), kLabelInputMaxBytes)
                .toStdString());
        return;
    }
    accepted = text;
}

void TfrmLabelSelectDlg::Apply() {
    MarkObject& marks = *control.GetMarks();
    const std::string label = accepted.toStdString();
    const std::vector<MarkItem*> selected = marks.GetSelection();
    MarkBracket bracket(marks);
    for (MarkItem* mark : selected) {
        control.SetMarkLabel(mark->GetIndex(), label);
    }
}

void TfrmLabelSelectDlg::accept() {
    Apply();
    QDialog::accept();
}
