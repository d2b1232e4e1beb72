#include "Form/DlgOptionFields.h"

#include <QColorDialog>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QSpinBox>

#include "View/ViewColor.h"

namespace OptionFields {

QDoubleSpinBox* Number(const char* objectName, const OptionRange& range) {
    auto* field = new QDoubleSpinBox;
    field->setObjectName(objectName);
    field->setDecimals(range.decimals);
    field->setRange(range.low, range.high);
    field->setAlignment(Qt::AlignRight);
    field->setButtonSymbols(QAbstractSpinBox::NoButtons);
    return field;
}

QSpinBox* UpDown(const char* objectName, const OptionRange& range, int step) {
    auto* field = new QSpinBox;
    field->setObjectName(objectName);
    field->setRange(int(range.low), int(range.high));
    field->setSingleStep(step);
    field->setAlignment(Qt::AlignRight);
    return field;
}

QComboBox* List(const char* objectName, const char* const* items, int count) {
    auto* box = new QComboBox;
    box->setObjectName(objectName);
    for (int i = 0; i < count; ++i)
        box->addItem(QString::fromUtf8(items[i]));
    return box;
}

QComboBox* WindowList(const char* objectName) {
    auto* box = new QComboBox;
    box->setObjectName(objectName);
    for (const std::string& name : OptionWindowNames())
        box->addItem(QString::fromStdString(name));
    return box;
}

void SelectOrFirst(QComboBox* box, const QString& text) {
    const int index = box->findText(text);
    box->setCurrentIndex(index >= 0 ? index : 0);
}

void SelectIfListed(QComboBox* box, const QString& text) {
    if (const int index = box->findText(text); index >= 0)
        box->setCurrentIndex(index);
}

void Row(QFormLayout* form, const QString& label, QWidget* field, const QString& unit) {
    auto* row = new QHBoxLayout;
    row->addWidget(field, 1);
    if (!unit.isEmpty())
        row->addWidget(new QLabel(unit));
    auto* caption = new QLabel(label);
    caption->setBuddy(field);
    form->addRow(caption, row);
}

}  // namespace OptionFields

TColorBox::TColorBox(const char* objectName, QWidget* parent) : QPushButton(parent) {
    setObjectName(objectName);
    setMinimumWidth(80);
    connect(this, &QPushButton::clicked, this, [this] { Pick(); });
    SetColor(0);
}

void TColorBox::SetColor(uint32_t bgr) {
    color = bgr & 0x00FFFFFFu;
    QPixmap swatch(48, 14);
    swatch.fill(ColorFromBgr(color));
    setIcon(QIcon(swatch));
    setIconSize(swatch.size());
}

void TColorBox::Pick() {
    const QColor chosen = QColorDialog::getColor(ColorFromBgr(color), this);
    if (chosen.isValid())
        SetColor(BgrFromColor(chosen));
}
