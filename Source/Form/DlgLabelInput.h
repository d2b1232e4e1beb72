#pragma once

#include <QDialog>
#include <QString>

class MessageService;
class QComboBox;
class TMarkViewControl;

// How many bytes a text takes in the Japanese code page: one for ASCII and
// half-width katakana, two for everything else. The label box keeps labels
// to what the old releases could store.
int Cp932LengthOf(const QString& text);

// The label input dialog ("ラベルの入力"): an editable list of the label
// candidates, preset to the selection's common label. Text longer than 32
// code-page bytes is refused with message 1028 and the box goes back to
// the last accepted text. OK sets the text on every selected mark.
class TfrmLabelSelectDlg : public QDialog {
    Q_OBJECT
public:
    TfrmLabelSelectDlg(TMarkViewControl& control, MessageService& messages,
                       QWidget* parent = nullptr);

    QComboBox* LabelBox() const { return cbxLabels; }
    // What OK does.
    void Apply();
    void accept() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OnTextChanged(const QString& text);

    TMarkViewControl& control;
    MessageService& messages;
    QComboBox* cbxLabels;
    QString accepted;
    bool reverting = false;
};
