#pragma once

#include <string>

#include "Engine/UiText.h"
#include "Engine/Wave/SoundClipboard.h"

class QWidget;

// Every message box the program shows goes through one service, so the
// windows can be driven by tests with a scripted double.
class MessageService : public PastePrompter {
public:
    enum class Answer { Yes, No, Cancel };

    // The error box: the text followed by "\n\nErrorCode=%u".
    void ShowError(const std::string& text, int errorCode) override = 0;
    // The internal-error report: a warning titled "メモリ不足".
    virtual void ShowInternalError(const std::string& unit, const std::string& operation,
                                   unsigned line, int errorCode) = 0;
    virtual void ShowInformation(const std::string& text) = 0;
    virtual void ShowWarning(const std::string& text) = 0;
    // A Yes/No confirmation.
    bool AskYesNo(const std::string& text) override = 0;
    // A Yes/No/Cancel warning; closing the box answers Cancel.
    virtual Answer AskYesNoCancel(const std::string& text) = 0;
};

// The texts the service builds.
inline constexpr const char* kInternalErrorTitle =
    QT_TRANSLATE_NOOP("MessageService", "メモリ不足");
inline constexpr const char* kInternalErrorText =
    QT_TRANSLATE_NOOP("MessageService",
                      "メモリが不足で処理が続行できませんでした。\nTessivox "
                      "は、データを完全な状態に保つために終了する可能性があります。");
std::string ErrorBoxText(const std::string& text, int errorCode);
std::string InternalErrorText(const std::string& unit, const std::string& operation, unsigned line,
                              int errorCode);

// The service over QMessageBox, modal to the given window (or to the active
// one when null).
class QtMessageService : public MessageService {
public:
    explicit QtMessageService(QWidget* parent = nullptr) : parent(parent) {}
    void SetParent(QWidget* window) { parent = window; }

    void ShowError(const std::string& text, int errorCode) override;
    void ShowInternalError(const std::string& unit, const std::string& operation, unsigned line,
                           int errorCode) override;
    void ShowInformation(const std::string& text) override;
    void ShowWarning(const std::string& text) override;
    bool AskYesNo(const std::string& text) override;
    Answer AskYesNoCancel(const std::string& text) override;

private:
    QWidget* Parent() const;
    QWidget* parent;
};
