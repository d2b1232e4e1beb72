#include "Form/DlgParamSupport.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace ParamDialog {

QDoubleSpinBox* NumberField(const char* objectName, const EditLimits::Range& range) {
    auto* field = new QDoubleSpinBox;
    field->setObjectName(objectName);
    field->setDecimals(range.decimals);
    field->setRange(range.low, range.high);
    field->setAlignment(Qt::AlignRight);
    return field;
}

void AddRow(QFormLayout* form, const QString& label, QWidget* field, const QString& unit) {
    auto* row = new QHBoxLayout;
    row->addWidget(field, 1);
    if (!unit.isEmpty()) {
        row->addWidget(new QLabel(unit));
    }
    auto* caption = new QLabel(label);
    caption->setBuddy(field);
    form->addRow(caption, row);
}

QComboBox* WordList(const char* objectName, const char* const* words, int count) {
    auto* box = new QComboBox;
    box->setObjectName(objectName);
    for (int i = 0; i < count; ++i) {
        box->addItem(QString::fromUtf8(words[i]));
    }
    return box;
}

void SelectWord(QComboBox* box, const QString& word) {
    const int index = box->findText(word);
    box->setCurrentIndex(index >= 0 ? index : 0);
}

void Finish(QDialog* dialog, QFormLayout* form) {
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->setObjectName("buttons");
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    auto* layout = new QVBoxLayout(dialog);
    layout->addLayout(form);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

}  // namespace ParamDialog
