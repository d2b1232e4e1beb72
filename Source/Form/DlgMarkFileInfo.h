#pragma once

#include <QDialog>

class MarkObject;
class QLineEdit;
class QPlainTextEdit;

// The mark file information dialog ("マークファイル情報"): the set's file
// path (read only; "<未保存>" before the first save) and its comment. OK
// stores the comment and marks the set modified, also when the text is
// unchanged; Cancel changes nothing.
class TfrmMarkFileInfo : public QDialog {
    Q_OBJECT
public:
    explicit TfrmMarkFileInfo(MarkObject& marks, QWidget* parent = nullptr);

    void accept() override;

    QLineEdit* PathBox() const { return edtPath; }
    QPlainTextEdit* CommentBox() const { return memComment; }

private:
    MarkObject& marks;
    QLineEdit* edtPath;
    QPlainTextEdit* memComment;
};
