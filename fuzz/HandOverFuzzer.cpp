// The message a later start of the program sends the running one: any
// process of the user can connect, so the bytes are outside input. A
// message that decodes must encode back to the same bytes.

#include <QByteArray>
#include <QStringList>
#include <cstddef>
#include <cstdint>

#include "Platform/Desktop/SingleInstance.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray message(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QStringList paths;
    if (SingleInstance::DecodeMessage(message, paths)) {
        if (paths.size() > SingleInstance::kMaxNames ||
            SingleInstance::EncodeMessage(paths) != message) {
            __builtin_trap();
        }
    }
    return 0;
}
