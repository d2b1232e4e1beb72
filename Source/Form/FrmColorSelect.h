#pragma once

#include <QWidget>

class ColorTable;
class QButtonGroup;

// The colour palette of the mark toolbar ("カラーパレット"): one button per
// colour group of the mark set's colour table, showing its colour and
// name, the current group pressed. It drops down under the toolbar's
// button and hides once a colour is chosen.
class TfrmColorSelect : public QWidget {
    Q_OBJECT
public:
    static constexpr int kButtonWidth = 128;
    static constexpr int kButtonHeight = 20;

    explicit TfrmColorSelect(QWidget* parent = nullptr);

    // Shows the groups of the table with the current one pressed.
    void Fill(const ColorTable& colors);
    // Drops down with the top-left corner at `corner` (global).
    void DropDownAt(const QPoint& corner);
    int ButtonCount() const;
    // Clicks colour `group` as the user does.
    void Choose(int group);

signals:
    void ColorChosen(int group);

private:
    QButtonGroup* buttons;
};

// A stored colour (0x00BBGGRR) as Qt's colour.
QColor ColorOfBgr(uint32_t bgr);
