#include "Form/DlgMarkFileInfo.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "Engine/Mark/MarkObject.h"

TfrmMarkFileInfo::TfrmMarkFileInfo(MarkObject& marks_, QWidget* parent)
    : QDialog(parent), marks(marks_) {
    setObjectName("TfrmMarkFileInfo");
    setWindowTitle(tr("マークファイル情報"));
    const std::string& path = marks.GetFileName();
    edtPath = new QLineEdit(path.empty() ? tr("<未保存>") : QString::fromStdString(path));
    edtPath->setObjectName("edtPath");
    edtPath->setReadOnly(true);
    auto* pathLabel = new QLabel(tr("ファイルパス(&P):"));
    pathLabel->setBuddy(edtPath);
    // Files may hold CR LF line ends; the box shows plain line breaks.
    memComment =
        new QPlainTextEdit(QString::fromStdString(marks.GetComment()).replace("\r\n", "\n"));
    memComment->setObjectName("memComment");
    auto* commentLabel = new QLabel(tr("コメント(&C):"));
    commentLabel->setBuddy(memComment);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pathLabel);
    layout->addWidget(edtPath);
    layout->addWidget(commentLabel);
    layout->addWidget(memComment, 1);
    layout->addWidget(buttons);
    resize(420, 300);
}

void TfrmMarkFileInfo::accept() {
    marks.SetComment(memComment->toPlainText().replace("\r\n", "\n").toStdString());
    marks.SetModified(true);
    QDialog::accept();
}
