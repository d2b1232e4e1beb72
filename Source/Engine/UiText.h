#pragma once

#include <string>

// Marks a text the engine hands to the user interface, so the translation
// tools gather it under its context. Without the toolkit the mark is a no-op
// of the same shape as the toolkit's own.
#ifndef QT_TRANSLATE_NOOP
#define QT_TRANSLATE_NOOP(scope, x) x
#endif

// The engine's texts in the user's language. The desktop program installs
// its translation at start; without one (the command-line tool, the
// engine's tests) every text stays as written. Texts that carry numbers or
// names are translated before they are filled in.
namespace UiText {

using Translator = std::string (*)(const char* context, const char* text);

// Installs the translation, or none with null; safe from any thread.
void SetTranslator(Translator translator);

// The text of `context` in the user's language.
std::string Translate(const char* context, const char* text);

}  // namespace UiText
