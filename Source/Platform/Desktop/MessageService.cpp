#include "Platform/Desktop/MessageService.h"

#include <QApplication>
#include <QMessageBox>

std::string ErrorBoxText(const std::string& text, int errorCode) {
    return text + "\n\nErrorCode=" + std::to_string(static_cast<unsigned>(errorCode));
}

std::string InternalErrorText(const std::string& unit, const std::string& operation, unsigned line,
                              int errorCode) {
    return QCoreApplication::translate("MessageService", kInternalErrorText).toStdString() +
           "\n\n" + unit + "::" + operation + " (" + std::to_string(line) +
           ")\nErrCode = " + std::to_string(static_cast<unsigned>(errorCode));
}

namespace {

QString Title() {
    const QString name = QApplication::applicationDisplayName();
    return name.isEmpty() ? QStringLiteral("Tessivox") : name;
}

QMessageBox::StandardButton Box(QWidget* parent, QMessageBox::Icon icon, const QString& title,
                                const std::string& text, QMessageBox::StandardButtons buttons,
                                QMessageBox::StandardButton defaultButton) {
    QMessageBox box(icon, title, QString::fromStdString(text), buttons, parent);
    box.setDefaultButton(defaultButton);
    box.setWindowModality(parent != nullptr ? Qt::WindowModal : Qt::ApplicationModal);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

}  // namespace

QWidget* QtMessageService::Parent() const {
    return parent != nullptr ? parent : QApplication::activeWindow();
}

void QtMessageService::ShowError(const std::string& text, int errorCode) {
    Box(Parent(), QMessageBox::Critical, Title(), ErrorBoxText(text, errorCode), QMessageBox::Ok,
        QMessageBox::Ok);
}

void QtMessageService::ShowInternalError(const std::string& unit, const std::string& operation,
                                         unsigned line, int errorCode) {
    Box(Parent(), QMessageBox::Warning,
        QCoreApplication::translate("MessageService", kInternalErrorTitle),
        InternalErrorText(unit, operation, line, errorCode), QMessageBox::Ok, QMessageBox::Ok);
}

void QtMessageService::ShowInformation(const std::string& text) {
    Box(Parent(), QMessageBox::Information, Title(), text, QMessageBox::Ok, QMessageBox::Ok);
}

void QtMessageService::ShowWarning(const std::string& text) {
    Box(Parent(), QMessageBox::Warning, Title(), text, QMessageBox::Ok, QMessageBox::Ok);
}

bool QtMessageService::AskYesNo(const std::string& text) {
    return Box(Parent(), QMessageBox::Question, Title(), text, QMessageBox::Yes | QMessageBox::No,
               QMessageBox::Yes) == QMessageBox::Yes;
}

MessageService::Answer QtMessageService::AskYesNoCancel(const std::string& text) {
    switch (Box(Parent(), QMessageBox::Warning, Title(), text,
                QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes)) {
        case QMessageBox::Yes:
            return Answer::Yes;
        case QMessageBox::No:
            return Answer::No;
        default:
            return Answer::Cancel;
    }
}
