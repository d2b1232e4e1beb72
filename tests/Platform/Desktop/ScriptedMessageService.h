#pragma once

#include <deque>
#include <string>
#include <vector>

#include "Platform/Desktop/MessageService.h"

// A message service that records every box and answers questions from a
// script (Yes when the script runs out).
class ScriptedMessageService : public MessageService {
public:
    struct Shown {
        std::string kind;  // "error", "internal", "information", "warning", "yesno", "yesnocancel"
        std::string text;
    };

    std::vector<Shown> shown;
    std::deque<Answer> answers;

    void ShowError(const std::string& text, int errorCode) override {
        shown.push_back({"error", ErrorBoxText(text, errorCode)});
    }
    void ShowInternalError(const std::string& unit, const std::string& operation, unsigned line,
                           int errorCode) override {
        shown.push_back({"internal", InternalErrorText(unit, operation, line, errorCode)});
    }
    void ShowInformation(const std::string& text) override {
        shown.push_back({"information", text});
    }
    void ShowWarning(const std::string& text) override { shown.push_back({"warning", text}); }
    bool AskYesNo(const std::string& text) override {
        shown.push_back({"yesno", text});
        return Next() == Answer::Yes;
    }
    Answer AskYesNoCancel(const std::string& text) override {
        shown.push_back({"yesnocancel", text});
        return Next();
    }

    std::vector<std::string> Kinds() const {
        std::vector<std::string> kinds;
        for (const Shown& s : shown)
            kinds.push_back(s.kind);
        return kinds;
    }

private:
    Answer Next() {
        if (answers.empty())
            return Answer::Yes;
        const Answer answer = answers.front();
        answers.pop_front();
        return answer;
    }
};
