#include "Form/DlgFindLabel.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmFindLabel::TfrmFindLabel(const QString& word, bool matchCase, QWidget* parent)
    : QDialog(parent) {
    setObjectName("TfrmFindLabel");
    setWindowTitle(tr("ラベルの検索"));
    edtWord = new QLineEdit(word);
    edtWord->setObjectName("edtWord");
    edtWord->selectAll();
    auto* wordLabel = new QLabel(tr("検索文字列(&S):"));
    wordLabel->setBuddy(edtWord);
    chkMatchCase = new QCheckBox(tr("大文字/小文字と区別する"));
    chkMatchCase->setObjectName("chkMatchCase");
    chkMatchCase->setChecked(matchCase);
    chkFromHead = new QCheckBox(tr("最初のマークから検索する"));
    chkFromHead->setObjectName("chkFromHead");
    auto* buttons = new QDialogButtonBox;
    QPushButton* search = buttons->addButton(tr("検索"), QDialogButtonBox::AcceptRole);
    search->setDefault(true);
    buttons->addButton(tr("キャンセル"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Nothing to look for: the search button waits for a word.
    search->setEnabled(!word.isEmpty());
    connect(edtWord, &QLineEdit::textChanged, search,
            [search](const QString& text) { search->setEnabled(!text.isEmpty()); });
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    row->addWidget(wordLabel);
    row->addWidget(edtWord, 1);
    layout->addLayout(row);
    layout->addWidget(chkMatchCase);
    layout->addWidget(chkFromHead);
    layout->addWidget(buttons);
    edtWord->setFocus();
}

QString TfrmFindLabel::Word() const {
    return edtWord->text();
}

bool TfrmFindLabel::MatchCase() const {
    return chkMatchCase->isChecked();
}

bool TfrmFindLabel::FromHead() const {
    return chkFromHead->isChecked();
}
