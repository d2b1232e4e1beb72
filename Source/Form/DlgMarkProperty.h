#pragma once

#include <QDialog>
#include <array>
#include <cstdint>
#include <optional>

#include "Engine/Mark/MarkControl.h"

class MessageService;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QToolButton;

// The mark property dialog ("マークのプロパティ") for the selected marks:
// one mark shows its position (in seconds or points), label, colour and
// lock; several marks share a label, colour and three-state lock. OK writes
// the changes in one bracket; a position already taken by another mark is
// refused with message 1022 and the dialog stays open.
class TfrmMarkProperty : public QDialog {
    Q_OBJECT
public:
    enum Unit { kSeconds = 0, kPoints = 1 };

    TfrmMarkProperty(TMarkViewControl& control, MessageService& messages,
                     QWidget* parent = nullptr);

    // What OK does: false (the dialog stays open) when the position is
    // refused.
    bool Apply();
    void accept() override;

    QLabel* CaptionLabel() const { return lblCaption; }
    QLineEdit* PositionField() const { return edtPosition; }
    QComboBox* UnitBox() const { return cbxUnit; }
    QComboBox* LabelBox() const { return cbxLabel; }
    QCheckBox* LockBox() const { return chkLock; }
    QToolButton* ColorButton(int group) const;
    // The pressed colour group's index, or -1.
    int32_t ChosenColor() const;

private:
    void ShowPosition();
    void OnUnitChanged(int unit);
    // The typed position in frames; nullopt when it is not a position.
    std::optional<uint32_t> TypedPosition(int unit) const;
    bool ApplyOne(MarkItem& mark);
    void ApplyMany();

    TMarkViewControl& control;
    MessageService& messages;
    MarkSelectionSummary summary;
    uint32_t rate;
    uint32_t shownPosition = 0;
    bool labelEdited = false;
    int shownUnit = kSeconds;
    QLabel* lblCaption;
    QLineEdit* edtPosition;
    QComboBox* cbxUnit;
    QComboBox* cbxLabel;
    QCheckBox* chkLock;
    QButtonGroup* colors;
};

// Shows the dialog for the selection (nothing when no mark is selected);
// run shows it modally and returns what exec() would.
int ShowMarkProperty(TMarkViewControl& control, MessageService& messages, QWidget* owner);
