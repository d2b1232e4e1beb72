#pragma once

#include <QApplication>

class MessageService;

// The application object. An exception that reaches the event loop is
// shown in the error box instead of ending the program.
class TApplication : public QApplication {
    Q_OBJECT
public:
    using QApplication::QApplication;
    void SetMessageService(MessageService* service) { messages = service; }
    bool notify(QObject* receiver, QEvent* event) override;

private:
    void Report(const char* text);
    MessageService* messages = nullptr;
};
