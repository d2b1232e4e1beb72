#include "Platform/System/TextCodec.h"

#include <cerrno>

namespace {

const iconv_t kNoConversion = reinterpret_cast<iconv_t>(-1);
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

bool IsCp932LeadByte(unsigned char c) {
    return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

// The length of the UTF-8 sequence at text[i], or 0 when none starts there.
// Overlong forms, surrogates and values above U+10FFFF are refused.
size_t Utf8SequenceLength(std::string_view text, size_t i) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char c = byte(i);
    if (c < 0x80) {
        return 1;
    }
    size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (c >= 0xC2 && c <= 0xDF) {
        length = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        length = 3;
        low = c == 0xE0 ? 0xA0 : 0x80;
        high = c == 0xED ? 0x9F : 0xBF;
    } else if (c >= 0xF0 && c <= 0xF4) {
        length = 4;
        low = c == 0xF0 ? 0x90 : 0x80;
        high = c == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    if (i + length > text.size()) {
        return 0;
    }
    if (byte(i + 1) < low || byte(i + 1) > high) {
        return 0;
    }
    for (size_t k = 2; k < length; ++k) {
        if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) {
            return 0;
        }
    }
    return length;
}

}  // namespace

bool IsValidUtf8(std::string_view text) {
    for (size_t i = 0; i < text.size();) {
        const size_t length = Utf8SequenceLength(text, i);
        if (length == 0) {
            return false;
        }
        i += length;
    }
    return true;
}

bool IsAscii(std::string_view text) {
    for (const char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            return false;
        }
    }
    return true;
}

size_t CharBoundaryAtOrBefore(TextEncoding encoding, std::string_view bytes, size_t limit) {
    if (limit >= bytes.size()) {
        return bytes.size();
    }
    if (encoding == TextEncoding::Utf8) {
        // Step back over continuation bytes to the start of the character
        // that the limit would split.
        size_t cut = limit;
        while (cut > 0 && (static_cast<unsigned char>(bytes[cut]) & 0xC0) == 0x80) {
            --cut;
        }
        return cut;
    }
    // A CP932 trail byte can look like any ASCII letter, so the boundaries
    // are only known by walking from the start.
    size_t i = 0;
    while (i < bytes.size()) {
        const size_t next = i + (IsCp932LeadByte(static_cast<unsigned char>(bytes[i])) ? 2 : 1);
        if (next > limit) {
            break;
        }
        i = next;
    }
    return i;
}

const char* TextEncodingName(TextEncoding encoding) {
    return encoding == TextEncoding::Utf8 ? "UTF-8" : "CP932";
}

TextCodec::TextCodec(TextEncoding fileEncoding) : encoding(fileEncoding) {
    if (encoding == TextEncoding::Cp932) {
        toUtf8 = ::iconv_open("UTF-8", "CP932");
        fromUtf8 = ::iconv_open("CP932", "UTF-8");
    }
}

TextCodec::~TextCodec() {
    if (toUtf8 != kNoConversion) {
        ::iconv_close(toUtf8);
    }
    if (fromUtf8 != kNoConversion) {
        ::iconv_close(fromUtf8);
    }
}

bool TextCodec::IsOpen() const {
    return encoding == TextEncoding::Utf8 || (toUtf8 != kNoConversion && fromUtf8 != kNoConversion);
}

namespace {

bool RunIconv(iconv_t cd, std::string_view in, std::string& out) {
    out.clear();
    if (cd == kNoConversion) {
        return false;
    }
    ::iconv(cd, nullptr, nullptr, nullptr, nullptr);
    // Two bytes out per byte in covers CP932 to UTF-8 (at most 3 bytes for
    // 2) and UTF-8 to CP932; the loop grows the buffer if ever needed.
    out.resize(in.size() * 2 + 4);
    char* inPtr = const_cast<char*>(in.data());
    size_t inLeft = in.size();
    size_t written = 0;
    for (;;) {
        char* outPtr = out.data() + written;
        size_t outLeft = out.size() - written;
        const size_t result = ::iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
        written = out.size() - outLeft;
        if (result != static_cast<size_t>(-1)) {
            break;
        }
        if (errno != E2BIG) {
            return false;
        }
        out.resize(out.size() * 2);
    }
    out.resize(written);
    return true;
}

}  // namespace

bool TextCodec::Convert(iconv_t cd, std::string_view in, std::string& out) {
    return RunIconv(cd, in, out);
}

bool Utf16ToUtf8(std::string_view bytes, bool bigEndian, std::string& utf8) {
    const iconv_t cd = ::iconv_open("UTF-8", bigEndian ? "UTF-16BE" : "UTF-16LE");
    const bool ok = RunIconv(cd, bytes, utf8);
    if (cd != kNoConversion) {
        ::iconv_close(cd);
    }
    return ok;
}

bool TextCodec::Decode(std::string_view bytes, std::string& utf8) {
    if (IsAscii(bytes)) {
        utf8.assign(bytes);
        return true;
    }
    if (encoding == TextEncoding::Utf8) {
        if (!IsValidUtf8(bytes)) {
            return false;
        }
        utf8.assign(bytes);
        return true;
    }
    return Convert(toUtf8, bytes, utf8);
}

size_t TextCodec::DecodeReplacing(std::string_view bytes, std::string& utf8) {
    if (Decode(bytes, utf8)) {
        return 0;
    }
    // Decode character by character, so one bad byte costs one character.
    utf8.clear();
    size_t replaced = 0;
    std::string piece;
    for (size_t i = 0; i < bytes.size();) {
        size_t length = 1;
        if (encoding == TextEncoding::Utf8) {
            length = Utf8SequenceLength(bytes, i);
        } else if (IsCp932LeadByte(static_cast<unsigned char>(bytes[i]))) {
            length = i + 2 <= bytes.size() ? 2 : 0;
        }
        if (length > 0 && Decode(bytes.substr(i, length), piece)) {
            utf8 += piece;
            i += length;
        } else {
            utf8 += kReplacement;
            ++replaced;
            ++i;
        }
    }
    return replaced;
}

bool TextCodec::Encode(std::string_view utf8, std::string& bytes) {
    if (!IsValidUtf8(utf8)) {
        return false;
    }
    if (encoding == TextEncoding::Utf8 || IsAscii(utf8)) {
        bytes.assign(utf8);
        return true;
    }
    std::string back;
    return Convert(fromUtf8, utf8, bytes) && Convert(toUtf8, bytes, back) && back == utf8;
}
