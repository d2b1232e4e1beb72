#pragma once

#include <QString>

#include "Engine/Wave/EditLimits.h"

class QComboBox;
class QDialog;
class QDoubleSpinBox;
class QFormLayout;
class QWidget;

// The pieces the small parameter dialogs of the editing commands share: a
// number field with the range and decimals of its parameter, a form with
// the unit after each field, and the OK and Cancel buttons.
namespace ParamDialog {

QDoubleSpinBox* NumberField(const char* objectName, const EditLimits::Range& range);
// Adds "label [field] unit" as a row; the label's accelerator reaches the field.
void AddRow(QFormLayout* form, const QString& label, QWidget* field, const QString& unit);
// A list of fixed words.
QComboBox* WordList(const char* objectName, const char* const* words, int count);
// Selects the word, or the first entry when the list does not hold it.
void SelectWord(QComboBox* box, const QString& word);
// Lays the form out above OK and Cancel: OK calls accept() (which a dialog
// overrides to check its input), Cancel reject().
void Finish(QDialog* dialog, QFormLayout* form);

}  // namespace ParamDialog
