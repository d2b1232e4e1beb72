#include "Platform/Graphics/PlotFileWriter.h"

#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>

#include "Platform/Graphics/EmfPaintDevice.h"
#include "Platform/System/SafeSave.h"

namespace {

struct TypeName {
    PlotFileType type;
    const char* extension;
};

constexpr TypeName kTypes[] = {
    {PlotFileType::Emf, "emf"}, {PlotFileType::Bmp, "bmp"}, {PlotFileType::Svg, "svg"},
    {PlotFileType::Pdf, "pdf"}, {PlotFileType::Png, "png"},
};

// Writes the file's contents to the temporary file of a safe save and puts
// it in place; `write` fills the open file and reports its own failures.
bool SaveThrough(const std::string& path, const std::function<bool(QFile&, std::string&)>& write,
                 std::string& error) {
    SafeSave save(path);
    if (!save.Begin()) {
        error = save.GetErrorText();
        return false;
    }
    QFile file(QString::fromStdString(save.TemporaryPath()));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        error = "cannot write " + path + ": " + file.errorString().toStdString();
        return false;
    }
    if (!write(file, error)) {
        return false;
    }
    if (!file.flush() || file.error() != QFileDevice::NoError) {
        error = "cannot write " + path + ": " + file.errorString().toStdString();
        return false;
    }
    file.close();
    if (file.error() != QFileDevice::NoError) {
        error = "cannot write " + path + ": " + file.errorString().toStdString();
        return false;
    }
    if (!save.Commit()) {
        error = save.GetErrorText();
        return false;
    }
    return true;
}

bool DrawOn(QPaintDevice& device, const QRect& page, const PlotPainter& draw, std::string& error) {
    QPainter painter;
    if (!painter.begin(&device)) {
        error = "cannot paint the picture";
        return false;
    }
    const bool drawn = draw(painter, page, error);
    const bool ended = painter.end();
    if (drawn && !ended) {
        error = "cannot finish the picture";
    }
    return drawn && ended;
}

bool WriteRaster(const std::string& path, const char* format, const PlotPageSize& size,
                 const PlotPainter& draw, std::string& error) {
    const QSize pixels = size.Pixels();
    QImage image(pixels, QImage::Format_RGB32);
    if (image.isNull()) {
        error = "not enough memory for a picture of " + std::to_string(pixels.width()) + " x " +
                std::to_string(pixels.height()) + " pixels";
        return false;
    }
    image.fill(Qt::white);
    image.setDotsPerMeterX(size.DotsPerMetre());
    image.setDotsPerMeterY(size.DotsPerMetre());
    if (!DrawOn(image, image.rect(), draw, error)) {
        return false;
    }
    return SaveThrough(
        path,
        [&](QFile& file, std::string& why) {
            QImageWriter writer(&file, format);
            if (!writer.write(image)) {
                why = "cannot write " + path + ": " + writer.errorString().toStdString();
                return false;
            }
            return true;
        },
        error);
}

bool WriteMetafile(const std::string& path, const PlotPageSize& size, const PlotPainter& draw,
                   std::string& error) {
    EmfPaintDevice device(size.Pixels(), QSizeF(size.widthMm, size.heightMm), size.dotsPerInch);
    if (!DrawOn(device, QRect(QPoint(0, 0), size.Pixels()), draw, error)) {
        return false;
    }
    return device.Save(path, error);
}

bool WriteSvg(const std::string& path, const PlotPageSize& size, const PlotPainter& draw,
              std::string& error) {
    return SaveThrough(
        path,
        [&](QFile& file, std::string& why) {
            const QRect page(QPoint(0, 0), size.Pixels());
            QSvgGenerator generator;
            generator.setOutputDevice(&file);
            generator.setSize(page.size());
            generator.setViewBox(page);
            generator.setResolution(size.dotsPerInch);
            return DrawOn(generator, page, draw, why);
        },
        error);
}

bool WritePdf(const std::string& path, const PlotPageSize& size, const PlotPainter& draw,
              std::string& error) {
    return SaveThrough(
        path,
        [&](QFile& file, std::string& why) {
            QPdfWriter writer(&file);
            writer.setResolution(size.dotsPerInch);
            writer.setPageSize(QPageSize(QSizeF(size.widthMm, size.heightMm), QPageSize::Millimeter,
                                         QString(), QPageSize::ExactMatch));
            writer.setPageMargins(QMarginsF(0, 0, 0, 0));
            return DrawOn(writer, QRect(QPoint(0, 0), size.Pixels()), draw, why);
        },
        error);
}

}  // namespace

bool PlotFileTypeForPath(const std::string& path, PlotFileType& type) {
    const size_t dot = path.find_last_of("./");
    if (dot == std::string::npos || path[dot] != '.') {
        return false;
    }
    std::string extension = path.substr(dot + 1);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const TypeName& entry : kTypes) {
        if (extension == entry.extension) {
            type = entry.type;
            return true;
        }
    }
    return false;
}

const char* PlotFileTypeName(PlotFileType type) {
    for (const TypeName& entry : kTypes) {
        if (entry.type == type) {
            return entry.extension;
        }
    }
    return "";
}

QSize PlotPageSize::Pixels() const {
    return QSize(static_cast<int>(widthMm / 25.4 * dotsPerInch),
                 static_cast<int>(heightMm / 25.4 * dotsPerInch));
}

int PlotPageSize::DotsPerMetre() const {
    return static_cast<int>(dotsPerInch * 1000.0 / 25.4);
}

bool WritePlotFile(const std::string& path, PlotFileType type, const PlotPageSize& size,
                   const PlotPainter& draw, std::string& error) {
    const QSize pixels = size.Pixels();
    if (pixels.width() < 1 || pixels.height() < 1) {
        error = "the picture has no pixels at this size and resolution";
        return false;
    }
    switch (type) {
        case PlotFileType::Emf:
            return WriteMetafile(path, size, draw, error);
        case PlotFileType::Bmp:
            return WriteRaster(path, "BMP", size, draw, error);
        case PlotFileType::Png:
            return WriteRaster(path, "PNG", size, draw, error);
        case PlotFileType::Svg:
            return WriteSvg(path, size, draw, error);
        case PlotFileType::Pdf:
            return WritePdf(path, size, draw, error);
    }
    error = "unknown picture type";
    return false;
}
