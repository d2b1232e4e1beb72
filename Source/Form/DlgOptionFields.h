#pragma once

#include <QPushButton>
#include <QString>
#include <cstdint>

#include "Settings/OptionsModel.h"

class QComboBox;
class QDoubleSpinBox;
class QFormLayout;
class QSpinBox;
class QWidget;

// The fields the options dialog and its custom dialog are built from.
namespace OptionFields {

// A real number field with the range and decimals of its setting.
QDoubleSpinBox* Number(const char* objectName, const OptionRange& range);
// A whole number with up-down arrows.
QSpinBox* UpDown(const char* objectName, const OptionRange& range, int step = 1);
QComboBox* List(const char* objectName, const char* const* items, int count);
// The six window names.
QComboBox* WindowList(const char* objectName);
// Selects the item of that text; the first one when it is not listed.
void SelectOrFirst(QComboBox* box, const QString& text);
// Selects the item of that text; leaves the list as it is when not listed.
void SelectIfListed(QComboBox* box, const QString& text);
// "label [field] unit" as a row; the label's accelerator reaches the field.
void Row(QFormLayout* form, const QString& label, QWidget* field, const QString& unit);

}  // namespace OptionFields

// A colour box: a button showing its colour that picks a new one.
class TColorBox : public QPushButton {
public:
    explicit TColorBox(const char* objectName, QWidget* parent = nullptr);
    // 0x00BBGGRR, as the settings store colours.
    void SetColor(uint32_t bgr);
    uint32_t Color() const { return color; }

private:
    void Pick();
    uint32_t color = 0;
};
