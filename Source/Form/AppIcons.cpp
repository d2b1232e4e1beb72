#include "Form/AppIcons.h"

#include <QIconEngine>
#include <QPainter>
#include <QSvgRenderer>
#include <map>

namespace {

// Each drawing is a 16 x 16 SVG. Colours: ink #333, blue #2c6fbb, red
// #c8322d, green #2e8b57, paper #fff.
struct Drawing {
    AppIcons::Id id;
    const char* themeName;  // null: no standard icon fits
    const char* svg;
};

#define SVG(body) "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 16 16'>" body "</svg>"
#define PAGE                                                                                     \
    "<path d='M3 1.5h7l3 3v10H3z' fill='#fff' stroke='#333'/><path d='M10 1.5v3h3' fill='none' " \
    "stroke='#333'/>"
#define WAVE_ON_PAGE "<path d='M4.5 10l1.5-3 1.5 5 1.5-6 1.5 5 1-2' fill='none' stroke='#2c6fbb'/>"
#define MARK_FLAG \
    "<path d='M5 13V4l6 2.5-6 2.5' fill='#e8a317' stroke='#333' stroke-linejoin='round'/>"
#define GRID_BARS(c1, c2, c3)                                                  \
    "<rect x='1.5' y='1.5' width='13' height='13' fill='#fff' stroke='#333'/>" \
    "<rect x='3' y='3' width='10' height='" c1                                 \
    "' fill='#203a8f'/>"                                                       \
    "<rect x='3' y='7' width='10' height='" c2                                 \
    "' fill='#3f7fd0'/>"                                                       \
    "<rect x='3' y='11' width='10' height='" c3 "' fill='#9fc5f0'/>"

const Drawing kDrawings[] = {
    {AppIcons::Id::NewFile, "document-new",
     SVG(PAGE "<path d='M8 7v5M5.5 9.5h5' stroke='#2e8b57' stroke-width='1.6'/>")},
    {AppIcons::Id::OpenFile, "document-open",
     SVG("<path d='M1.5 4.5h4l1 1.5h7v7.5h-12z' fill='#f2d27a' stroke='#333'/>"
         "<path d='M3 8h11.5l-1.5 5.5H1.5z' fill='#f7e2a4' stroke='#333'/>")},
    {AppIcons::Id::SaveFile, "document-save",
     SVG("<path d='M2 2h10l2 2v10H2z' fill='#2c6fbb' stroke='#333'/>"
         "<rect x='4.5' y='2.5' width='6' height='4' fill='#fff'/>"
         "<rect x='4' y='9' width='8' height='4.5' fill='#ddd'/>")},
    {AppIcons::Id::NewMarkFile, nullptr,
     SVG(PAGE MARK_FLAG "<path d='M11 10v4M9 12h4' stroke='#2e8b57' stroke-width='1.4'/>")},
    {AppIcons::Id::OpenMarkFile, nullptr,
     SVG("<path d='M1.5 5.5h4l1 1.5h7v7h-12z' fill='#f2d27a' stroke='#333'/>"
         "<path d='M7 12V2l6 2.5-6 2.5' fill='#e8a317' stroke='#333' stroke-linejoin='round'/>")},
    {AppIcons::Id::SaveMarkFile, nullptr,
     SVG("<path d='M2 4h8l2 2v8.5H2z' fill='#2c6fbb' stroke='#333'/>"
         "<rect x='4' y='10' width='6' height='4' fill='#ddd'/>"
         "<path d='M9 9V1l5.5 2.2L9 5.4' fill='#e8a317' stroke='#333' stroke-linejoin='round'/>")},
    {AppIcons::Id::PlaySelection, "media-playback-start",
     SVG("<path d='M4 2.5v11l9-5.5z' fill='#2e8b57' stroke='#1d5c39' stroke-linejoin='round'/>")},
    {AppIcons::Id::PlayAll, nullptr,
     SVG("<path d='M2 2.5v11l6.5-5.5z' fill='#2e8b57' stroke='#1d5c39' stroke-linejoin='round'/>"
         "<path d='M8 2.5v11l6.5-5.5z' fill='#2e8b57' stroke='#1d5c39' stroke-linejoin='round'/>")},
    {AppIcons::Id::Stop, "media-playback-stop",
     SVG("<rect x='3' y='3' width='10' height='10' rx='1' fill='#555' stroke='#222'/>")},
    {AppIcons::Id::Record, "media-record",
     SVG("<circle cx='8' cy='8' r='5.5' fill='#c8322d' stroke='#7a1c19'/>")},
    {AppIcons::Id::ZoomIn, "zoom-in",
     SVG("<circle cx='6.5' cy='6.5' r='4.5' fill='#fff' stroke='#333' stroke-width='1.4'/>"
         "<path d='M10 10l4.5 4.5' stroke='#333' stroke-width='2.2'/>"
         "<path d='M4.5 6.5h4M6.5 4.5v4' stroke='#2c6fbb' stroke-width='1.4'/>")},
    {AppIcons::Id::ZoomOut, "zoom-out",
     SVG("<circle cx='6.5' cy='6.5' r='4.5' fill='#fff' stroke='#333' stroke-width='1.4'/>"
         "<path d='M10 10l4.5 4.5' stroke='#333' stroke-width='2.2'/>"
         "<path d='M4.5 6.5h4' stroke='#2c6fbb' stroke-width='1.4'/>")},
    // Narrow band: fine horizontal harmonics; wide band: vertical striations.
    {AppIcons::Id::NarrowSpectrogram, nullptr,
     SVG("<rect x='1.5' y='1.5' width='13' height='13' fill='#fff' stroke='#333'/>"
         "<path d='M3 4.5h10M3 7h10M3 9.5h10M3 12h10' stroke='#203a8f' stroke-width='1.2'/>")},
    {AppIcons::Id::WideSpectrogram, nullptr,
     SVG("<rect x='1.5' y='1.5' width='13' height='13' fill='#fff' stroke='#333'/>"
         "<path d='M4 3v10M6.5 3v10M9 3v10M11.5 3v10' stroke='#203a8f' stroke-width='1.2'/>")},
    {AppIcons::Id::Power, nullptr,
     SVG("<path d='M1.5 14.5h13M1.5 1.5v13' stroke='#333'/>"
         "<path d='M2 12l2.5-5 2.5 2 2-6 2.5 4 2.5-2' fill='none' stroke='#c8322d' "
         "stroke-width='1.5' stroke-linejoin='round'/>")},
    {AppIcons::Id::F0, nullptr,
     SVG("<path d='M1.5 14.5h13M1.5 1.5v13' stroke='#333'/>"
         "<path d='M3 9h1M5 8h1M7 7h1M9 6.5h1M11 8h1M13 10h1' stroke='#2e8b57' stroke-width='2'/>"
         "<text x='3' y='5' font-size='5' font-family='sans-serif' fill='#333'>F0</text>")},
    {AppIcons::Id::Formant, nullptr,
     SVG("<rect x='1.5' y='1.5' width='13' height='13' fill='#fff' stroke='#333'/>"
         "<path d='M3 12c3-1 6-1 10-2M3 8.5c3 0 6-1.5 10-2M3 5c3 .5 6-.5 10-1' fill='none' "
         "stroke='#c8322d' stroke-width='1.3'/>")},
    {AppIcons::Id::ShortTimeSpectrum, nullptr,
     SVG("<path d='M1.5 14.5h13M1.5 1.5v13' stroke='#333'/>"
         "<path d='M2 4l1.5 3 1.5-2 1.5 4 1.5-1 1.5 3 1.5-2 1.5 3 1.5 1' fill='none' "
         "stroke='#2c6fbb' stroke-width='1.2'/>"
         "<path d='M2 5c4 0 7 3 12 8' fill='none' stroke='#c8322d'/>")},
    {AppIcons::Id::FocusLeft, nullptr,
     SVG("<rect x='1.5' y='3.5' width='13' height='9' fill='#fff' stroke='#999'/>"
         "<rect x='1.5' y='3.5' width='6.5' height='9' fill='#2c6fbb' stroke='#333'/>"
         "<text x='3' y='10.5' font-size='6' font-weight='bold' font-family='sans-serif' "
         "fill='#fff'>L</text>")},
    {AppIcons::Id::FocusBoth, nullptr,
     SVG("<rect x='1.5' y='3.5' width='13' height='9' fill='#2c6fbb' stroke='#333'/>"
         "<text x='2.5' y='10.5' font-size='6' font-weight='bold' font-family='sans-serif' "
         "fill='#fff'>L R</text>")},
    {AppIcons::Id::FocusRight, nullptr,
     SVG("<rect x='1.5' y='3.5' width='13' height='9' fill='#fff' stroke='#999'/>"
         "<rect x='8' y='3.5' width='6.5' height='9' fill='#2c6fbb' stroke='#333'/>"
         "<text x='9.3' y='10.5' font-size='6' font-weight='bold' font-family='sans-serif' "
         "fill='#fff'>R</text>")},
    {AppIcons::Id::SpectrogramExpand, nullptr,
     SVG(GRID_BARS("3", "3", "2.5") "<path d='M8 1v5M6 3l2-2 2 2' fill='none' stroke='#e8a317' "
                                    "stroke-width='1.6'/>")},
    {AppIcons::Id::SpectrogramCut, nullptr,
     SVG(GRID_BARS("3", "3", "2.5") "<path d='M8 6V1M6 4l2 2 2-2' fill='none' stroke='#e8a317' "
                                    "stroke-width='1.6'/>")},
    {AppIcons::Id::Document, nullptr, SVG(PAGE WAVE_ON_PAGE)},
    // Drawn on a 48 grid: it is shown from 16 to 256 pixels, and the
    // waveform and the mark line stay apart at 16.
    {AppIcons::Id::Application, nullptr,
     "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 48 48'>"
     "<defs><linearGradient id='g' x1='0' y1='0' x2='0' y2='1'>"
     "<stop offset='0' stop-color='#2c6fbb'/><stop offset='1' stop-color='#1d3f72'/>"
     "</linearGradient></defs>"
     "<rect x='2' y='2' width='44' height='44' rx='9' fill='url(#g)'/>"
     "<path d='M6 24h4l3-9 4 20 4-28 4 30 4-22 3 13 3-8 2 4h5' fill='none' stroke='#fff' "
     "stroke-width='3' stroke-linejoin='round' stroke-linecap='round'/>"
     "<path d='M36 6v36' stroke='#e8a317' stroke-width='2.5'/>"
     "<path d='M36 6h7l-2.5 3.5 2.5 3.5h-7z' fill='#e8a317'/>"
     "</svg>"},
    {AppIcons::Id::MarkFileType, nullptr, SVG(PAGE MARK_FLAG)},
    {AppIcons::Id::F0FileType, nullptr,
     SVG(PAGE "<path d='M4.5 11h1M6 10h1M7.5 9h1M9 8.5h1M10.5 9.5h1' stroke='#2e8b57' "
              "stroke-width='1.6'/>"
              "<text x='4.3' y='7' font-size='4' font-family='sans-serif' fill='#333'>F0</text>")},
    {AppIcons::Id::FormantFileType, nullptr,
     SVG(PAGE "<path d='M4.5 12.5c2-.5 4-.5 8-1M4.5 9.5c2 0 4-1 8-1.5M4.5 6.5c2 .3 3-.3 5-.6' "
              "fill='none' stroke='#c8322d' stroke-width='1.1'/>")},
};

// Renders an SVG at whatever size and scale the icon is asked for.
class SvgIconEngine : public QIconEngine {
public:
    explicit SvgIconEngine(QByteArray svg_) : svg(std::move(svg_)) {}
    QIconEngine* clone() const override { return new SvgIconEngine(svg); }
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override {
        QSvgRenderer renderer(svg);
        painter->save();
        if (mode == QIcon::Disabled)
            painter->setOpacity(0.35);
        renderer.render(painter, rect);
        painter->restore();
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return scaledPixmap(size, mode, state, 1.0);
    }
    // `deviceSize` is already in device pixels (QIcon multiplies the
    // layout size by `scale` before asking): the drawing fills it exactly,
    // so nothing is stretched afterwards.
    QPixmap scaledPixmap(const QSize& deviceSize, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override {
        QPixmap image(deviceSize);
        image.fill(Qt::transparent);
        {
            QPainter painter(&image);
            paint(&painter, QRect(QPoint(0, 0), deviceSize), mode, state);
        }
        image.setDevicePixelRatio(scale);
        return image;
    }

private:
    QByteArray svg;
};

const Drawing& Find(AppIcons::Id id) {
    for (const Drawing& drawing : kDrawings) {
        if (drawing.id == id)
            return drawing;
    }
    return Find(AppIcons::Id::Document);  // always present
}

}  // namespace

QIcon AppIcons::Bundled(Id id) {
    return QIcon(new SvgIconEngine(Find(id).svg));
}

QByteArray AppIcons::Svg(Id id) {
    return QByteArray(Find(id).svg);
}

QIcon AppIcons::Get(Id id) {
    const Drawing& drawing = Find(id);
    QIcon bundled = Bundled(id);
    if (drawing.themeName == nullptr)
        return bundled;
    return QIcon::fromTheme(drawing.themeName, bundled);
}
