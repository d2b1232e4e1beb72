#include "Platform/Desktop/QtSoundClipboard.h"

#include <QGuiApplication>
#include <QMimeData>
#include <limits>

bool QtSoundClipboard::HasWave() {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData(mode);
    if (data == nullptr)
        return false;
    for (const char* type : kMimeTypes) {
        if (data->hasFormat(type))
            return true;
    }
    return false;
}

bool QtSoundClipboard::GetWave(std::vector<uint8_t>& image) {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData(mode);
    if (data == nullptr)
        return false;
    for (const char* type : kMimeTypes) {
        if (!data->hasFormat(type))
            continue;
        const QByteArray bytes = data->data(type);
        if (bytes.isEmpty())
            continue;
        image.assign(bytes.begin(), bytes.end());
        return true;
    }
    return false;
}

bool QtSoundClipboard::SetWave(const std::vector<uint8_t>& image) {
    if (image.size() > size_t(std::numeric_limits<qsizetype>::max()))
        return false;
    const QByteArray bytes(reinterpret_cast<const char*>(image.data()), qsizetype(image.size()));
    auto* data = new QMimeData;
    for (const char* type : kMimeTypes)
        data->setData(type, bytes);
    // The clipboard takes the data and empties itself of anything else.
    QGuiApplication::clipboard()->setMimeData(data, mode);
    return true;
}
