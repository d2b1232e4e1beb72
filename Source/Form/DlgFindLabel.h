#pragma once

#include <QDialog>
#include <QString>

class QCheckBox;
class QLineEdit;

// The find-label dialog ("ラベルの検索"): the word to look for, preset with
// the word of the last search, whether case counts, and whether to start
// from the first mark instead of after the selected one. "検索" accepts.
class TfrmFindLabel : public QDialog {
    Q_OBJECT
public:
    TfrmFindLabel(const QString& word, bool matchCase, QWidget* parent = nullptr);

    QString Word() const;
    bool MatchCase() const;
    bool FromHead() const;

    QLineEdit* WordBox() const { return edtWord; }
    QCheckBox* MatchCaseBox() const { return chkMatchCase; }
    QCheckBox* FromHeadBox() const { return chkFromHead; }

private:
    QLineEdit* edtWord;
    QCheckBox* chkMatchCase;
    QCheckBox* chkFromHead;
};
