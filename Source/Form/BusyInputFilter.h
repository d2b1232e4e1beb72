#pragma once

#include <QObject>

// Holds back the user's input while a long operation runs on the
// user-interface thread and pumps events for the progress display: key
// presses, mouse buttons, wheel turns, drops and window closes are
// swallowed, so no command or close can start in the middle. Esc is
// swallowed too, and remembered, so the operation can stop at its next
// step.
class BusyInputFilter : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    bool EscPressed() const { return escPressed; }
    void Reset() { escPressed = false; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool escPressed = false;
};
