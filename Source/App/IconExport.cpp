// Writes the program's icons into an icon theme folder ("hicolor/..."),
// as SVG and as PNG at the sizes desktops look up without scaling, for the
// install step. Usage: tessivox-icon-export OUTPUT_FOLDER

#include <cstdio>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include "Form/AppIcons.h"

namespace {

struct ThemeIcon {
    AppIcons::Id id;
    const char* context;  // the theme's folder: apps or mimetypes
    const char* name;     // the icon name the desktop entry and MIME types use
};

constexpr ThemeIcon kThemeIcons[] = {
    {AppIcons::Id::Application, "apps", "tessivox"},
    {AppIcons::Id::MarkFileType, "mimetypes", "application-x-tessivox-marks"},
    {AppIcons::Id::F0FileType, "mimetypes", "application-x-tessivox-f0"},
    {AppIcons::Id::FormantFileType, "mimetypes", "application-x-tessivox-formant"},
};

constexpr int kPixelSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

bool WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return QDir().mkpath(QFileInfo(path).path()) && file.open(QIODevice::WriteOnly) &&
           file.write(bytes) == bytes.size() && file.flush();
}

bool WritePng(const QString& path, const QByteArray& svg, int size) {
    QSvgRenderer renderer(svg);
    if (!renderer.isValid())
        return false;
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&painter, QRectF(0, 0, size, size));
    }
    return QDir().mkpath(QFileInfo(path).path()) && image.save(path, "PNG");
}

}  // namespace

int main(int argc, char* argv[]) {
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: tessivox-icon-export OUTPUT_FOLDER\n");
        return 2;
    }
    const QDir theme(QDir(QString::fromLocal8Bit(argv[1])).filePath("hicolor"));
    for (const ThemeIcon& icon : kThemeIcons) {
        const QByteArray svg = AppIcons::Svg(icon.id);
        const QString name = QString::fromLatin1(icon.name);
        const QString context = QString::fromLatin1(icon.context);
        QStringList paths{theme.filePath("scalable/" + context + "/" + name + ".svg")};
        bool written = WriteFile(paths.first(), svg);
        for (const int size : kPixelSizes) {
            paths.append(
                theme.filePath(QString("%1x%1/").arg(size) + context + "/" + name + ".png"));
            written = written && WritePng(paths.last(), svg, size);
        }
        if (!written) {
            std::fprintf(stderr, "tessivox-icon-export: %s: cannot be written\n",
                         qPrintable(paths.last()));
            return 1;
        }
    }
    return 0;
}
