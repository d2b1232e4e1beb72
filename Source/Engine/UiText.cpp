#include "Engine/UiText.h"

#include <atomic>

namespace UiText {

namespace {

std::atomic<Translator> installed{nullptr};

}  // namespace

void SetTranslator(Translator translator) {
    installed.store(translator);
}

std::string Translate(const char* context, const char* text) {
    const Translator translator = installed.load();
    return translator != nullptr ? translator(context, text) : std::string(text);
}

}  // namespace UiText
