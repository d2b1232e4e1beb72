#include "Platform/Graphics/EmfPaintDevice.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QTextItem>

#include <uemf.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <numbers>

#include "Platform/System/SafeSave.h"

namespace {

constexpr int kPaintEngineType = QPaintEngine::User + 0x454D;  // "EM"

// Device coordinates of a metafile are whole pixels; a point far outside
// any picture is clamped rather than wrapped.
int32_t ToDevice(double value) {
    constexpr double kLimit = 1.0e9;
    return static_cast<int32_t>(std::lround(std::clamp(value, -kLimit, kLimit)));
}

U_POINTL DevicePoint(const QPointF& point) {
    return point32_set(ToDevice(point.x()), ToDevice(point.y()));
}

U_COLORREF ColourRef(const QColor& colour) {
    const QColor rgb = colour.toRgb();
    return colorref3_set(static_cast<uint8_t>(rgb.red()), static_cast<uint8_t>(rgb.green()),
                         static_cast<uint8_t>(rgb.blue()));
}

U_RECTL RectL(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    U_RECTL rect;
    rect.left = left;
    rect.top = top;
    rect.right = right;
    rect.bottom = bottom;
    return rect;
}

// The bounds a record declares: its points, widened by half the pen.
U_RECTL PointBounds(const std::vector<U_POINTL>& points, int penWidth) {
    int32_t left = std::numeric_limits<int32_t>::max(), top = left;
    int32_t right = std::numeric_limits<int32_t>::min(), bottom = right;
    for (const U_POINTL& p : points) {
        left = std::min(left, p.x);
        top = std::min(top, p.y);
        right = std::max(right, p.x);
        bottom = std::max(bottom, p.y);
    }
    const int32_t half = (penWidth + 1) / 2;
    return RectL(left - half, top - half, right + half, bottom + half);
}

bool FitsInt16(const std::vector<U_POINTL>& points) {
    return std::all_of(points.begin(), points.end(), [](const U_POINTL& p) {
        return p.x >= INT16_MIN && p.x <= INT16_MAX && p.y >= INT16_MIN && p.y <= INT16_MAX;
    });
}

std::vector<U_POINT16> ToPoint16(const std::vector<U_POINTL>& points) {
    std::vector<U_POINT16> result;
    result.reserve(points.size());
    for (const U_POINTL& p : points) {
        result.push_back(point16_set(static_cast<int16_t>(p.x), static_cast<int16_t>(p.y)));
    }
    return result;
}

// What identifies a pen or a brush in the metafile, so that an unchanged
// one is not created again.
struct PenKey {
    bool none = true;
    QRgb colour = 0;
    int width = 0;
    uint32_t style = 0;
    bool operator==(const PenKey&) const = default;
};

struct BrushKey {
    bool none = true;
    QRgb colour = 0;
    bool operator==(const BrushKey&) const = default;
};

struct FontKey {
    QString family;
    int height = 0;
    int weight = 0;
    bool italic = false;
    int escapement = 0;
    bool operator==(const FontKey&) const = default;
};

uint32_t PenStyleBits(const QPen& pen) {
    uint32_t style = U_PS_GEOMETRIC;
    switch (pen.style()) {
        case Qt::DashLine:
            style |= U_PS_DASH;
            break;
        case Qt::DotLine:
            style |= U_PS_DOT;
            break;
        case Qt::DashDotLine:
            style |= U_PS_DASHDOT;
            break;
        default:
            style |= U_PS_SOLID;
            break;
    }
    switch (pen.capStyle()) {
        case Qt::FlatCap:
            style |= U_PS_ENDCAP_FLAT;
            break;
        case Qt::RoundCap:
            style |= U_PS_ENDCAP_ROUND;
            break;
        default:
            style |= U_PS_ENDCAP_SQUARE;
            break;
    }
    switch (pen.joinStyle()) {
        case Qt::RoundJoin:
            style |= U_PS_JOIN_ROUND;
            break;
        case Qt::BevelJoin:
            style |= U_PS_JOIN_BEVEL;
            break;
        default:
            style |= U_PS_JOIN_MITER;
            break;
    }
    return style;
}

// The colour a brush paints with; gradients and textures are not
// metafile brushes here and paint in their first colour.
QColor BrushColour(const QBrush& brush) {
    if (brush.gradient() != nullptr && !brush.gradient()->stops().isEmpty()) {
        return brush.gradient()->stops().first().second;
    }
    return brush.color();
}

}  // namespace

// Turns QPainter's calls into metafile records. Coordinates reach it in the
// painter's logical units (the engine claims every transform feature, so
// QPainter never falls back to drawing through a bitmap) and are mapped
// to device pixels here.
class EmfPaintEngine : public QPaintEngine {
public:
    explicit EmfPaintEngine(EmfPaintDevice& device) : QPaintEngine(AllFeatures), device(device) {}
    ~EmfPaintEngine() override { emf_htable_free(&handles); }

    bool begin(QPaintDevice*) override;
    bool end() override;
    void updateState(const QPaintEngineState& state) override;
    void drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) override;
    void drawPolygon(const QPoint* points, int count, PolygonDrawMode mode) override;
    void drawLines(const QLineF* lines, int count) override;
    void drawLines(const QLine* lines, int count) override;
    void drawRects(const QRectF* rects, int count) override;
    void drawRects(const QRect* rects, int count) override;
    void drawPath(const QPainterPath& path) override;
    void drawPoints(const QPointF* points, int count) override;
    void drawPixmap(const QRectF& target, const QPixmap& pixmap, const QRectF& source) override;
    void drawImage(const QRectF& target, const QImage& image, const QRectF& source,
                   Qt::ImageConversionFlags flags) override;
    void drawTextItem(const QPointF& origin, const QTextItem& item) override;
    Type type() const override { return static_cast<Type>(kPaintEngineType); }

private:
    // Appends a record made by libUEMF and frees it; a missing record
    // (out of memory) spoils the metafile.
    void Append(char* record);
    void WriteHeader();
    void PatchHeader();

    QTransform Transform() const { return painter() ? painter()->transform() : QTransform(); }
    std::vector<U_POINTL> Map(const QPointF* points, int count) const;
    int DevicePenWidth(const QPen& pen) const;

    void SelectPen();
    void SelectBrush();
    void SelectNoBrush();
    void SelectFont(const QFont& font, int height, int escapement);
    void SelectFillMode(PolygonDrawMode mode);
    void SelectTextColour(const QColor& colour);
    void ApplyClip();
    void Replace(uint32_t& current, uint32_t created);

    void EmitPolyline(const std::vector<U_POINTL>& points);
    void EmitPolygon(const std::vector<U_POINTL>& points);
    void EmitPolyPolyline(const std::vector<std::vector<U_POINTL>>& lines);

    EmfPaintDevice& device;
    std::vector<char> records;
    uint32_t recordCount = 0;
    bool failed = false;
    EMFHANDLES* handles = nullptr;

    QPen pen;
    QBrush brush;
    // The objects created for the current pen, brush and font (0: a stock
    // object) and whether the device context has them selected.
    uint32_t penHandle = 0, brushHandle = 0, fontHandle = 0;
    PenKey penKey;
    BrushKey brushKey;
    FontKey fontKey;
    bool penSelected = false, brushSelected = false, fontSelected = false;
    bool brushIsNull = false;
    int fillMode = -1;
    QRgb textColour = 0;
    bool textColourSet = false;
    bool clipSaved = false;
};

bool EmfPaintEngine::begin(QPaintDevice*) {
    records.clear();
    recordCount = 0;
    failed = false;
    emf_htable_free(&handles);
    if (emf_htable_create(128, 128, &handles) != 0) {
        return false;
    }
    penHandle = brushHandle = fontHandle = 0;
    penSelected = brushSelected = fontSelected = false;
    penKey = PenKey();
    brushKey = BrushKey();
    fontKey = FontKey();
    fillMode = -1;
    textColourSet = false;
    clipSaved = false;
    WriteHeader();
    Append(U_EMRSETMAPMODE_set(U_MM_TEXT));
    Append(U_EMRSETBKMODE_set(U_TRANSPARENT));
    Append(U_EMRSETTEXTALIGN_set(U_TA_BASELINE | U_TA_LEFT));
    Append(U_EMRSETSTRETCHBLTMODE_set(U_COLORONCOLOR));
    setActive(true);
    return !failed;
}

void EmfPaintEngine::WriteHeader() {
    const QSize pixels = device.PixelSize();
    const QSizeF mm = device.MillimetreSize();
    const U_RECTL bounds = RectL(0, 0, pixels.width(), pixels.height());
    const U_RECTL frame = RectL(0, 0, static_cast<int32_t>(mm.width() * 100.0),
                                static_cast<int32_t>(mm.height() * 100.0));
    const U_SIZEL deviceSize = sizel_set(pixels.width(), pixels.height());
    const U_SIZEL millimetres =
        sizel_set(static_cast<int32_t>(mm.width()), static_cast<int32_t>(mm.height()));
    Append(U_EMRHEADER_set(bounds, frame, nullptr, 0, nullptr, deviceSize, millimetres, 0));
}

void EmfPaintEngine::PatchHeader() {
    if (records.size() < sizeof(U_EMRHEADER)) {
        failed = true;
        return;
    }
    U_EMRHEADER header;
    std::memcpy(&header, records.data(), sizeof header);
    header.nBytes = static_cast<uint32_t>(records.size());
    header.nRecords = recordCount;
    header.nHandles = static_cast<uint16_t>(handles->peak + 1);
    // Readers take the physical size from here as well as from the frame.
    header.szlMicrometers =
        sizel_set(static_cast<int32_t>(device.MillimetreSize().width() * 1000.0),
                  static_cast<int32_t>(device.MillimetreSize().height() * 1000.0));
    std::memcpy(records.data(), &header, sizeof header);
}

bool EmfPaintEngine::end() {
    if (clipSaved) {
        Append(U_EMRRESTOREDC_set(-1));
        clipSaved = false;
    }
    // Nothing stays selected that is deleted.
    Append(U_EMRSELECTOBJECT_set(U_NULL_PEN));
    Append(U_EMRSELECTOBJECT_set(U_NULL_BRUSH));
    Append(U_EMRSELECTOBJECT_set(U_SYSTEM_FONT));
    for (uint32_t* handle : {&penHandle, &brushHandle, &fontHandle}) {
        if (*handle != 0) {
            Append(deleteobject_set(handle, handles));
            *handle = 0;
        }
    }
    EMFTRACK track{};
    Append(U_EMREOF_set(0, nullptr, &track));
    PatchHeader();
    setActive(false);
    if (records.size() > std::numeric_limits<uint32_t>::max()) {
        failed = true;
    }
    if (failed) {
        device.bytes.clear();
        return false;
    }
    device.bytes = std::move(records);
    records = {};
    return true;
}

void EmfPaintEngine::Append(char* record) {
    if (record == nullptr) {
        failed = true;
        return;
    }
    U_EMR emr;
    std::memcpy(&emr, record, sizeof emr);
    records.insert(records.end(), record, record + emr.nSize);
    ++recordCount;
    std::free(record);
}

void EmfPaintEngine::updateState(const QPaintEngineState& state) {
    const DirtyFlags flags = state.state();
    if (flags & DirtyPen) {
        pen = state.pen();
    }
    if (flags & DirtyBrush) {
        brush = state.brush();
    }
    if (flags & (DirtyClipRegion | DirtyClipPath | DirtyClipEnabled | DirtyTransform)) {
        ApplyClip();
    }
}

// The clip as the painter holds it, as one rectangle of device pixels: the
// drawing code clips to rectangles only.
void EmfPaintEngine::ApplyClip() {
    const bool clipping = painter() != nullptr && painter()->hasClipping();
    QRect clip;
    if (clipping) {
        clip = Transform().mapRect(painter()->clipBoundingRect()).toAlignedRect();
    }
    if (clipSaved) {
        Append(U_EMRRESTOREDC_set(-1));
        clipSaved = false;
        penSelected = brushSelected = fontSelected = false;
        fillMode = -1;
        textColourSet = false;
    }
    if (!clipping) {
        return;
    }
    // The saved state holds stock objects only, so restoring it never
    // selects an object that was deleted meanwhile.
    Append(U_EMRSELECTOBJECT_set(U_NULL_PEN));
    Append(U_EMRSELECTOBJECT_set(U_NULL_BRUSH));
    Append(U_EMRSELECTOBJECT_set(U_SYSTEM_FONT));
    penSelected = brushSelected = fontSelected = false;
    Append(U_EMRSAVEDC_set());
    clipSaved = true;
    Append(U_EMRINTERSECTCLIPRECT_set(
        RectL(clip.left(), clip.top(), clip.left() + clip.width(), clip.top() + clip.height())));
}

std::vector<U_POINTL> EmfPaintEngine::Map(const QPointF* points, int count) const {
    const QTransform transform = Transform();
    std::vector<U_POINTL> mapped;
    mapped.reserve(static_cast<size_t>(std::max(count, 0)));
    for (int i = 0; i < count; ++i) {
        mapped.push_back(DevicePoint(transform.map(points[i])));
    }
    return mapped;
}

int EmfPaintEngine::DevicePenWidth(const QPen& value) const {
    double width = value.widthF();
    if (!value.isCosmetic()) {
        const QTransform t = Transform();
        width *= std::sqrt(std::abs(t.determinant()));
    }
    return std::max(1, static_cast<int>(std::lround(width)));
}

void EmfPaintEngine::Replace(uint32_t& current, uint32_t created) {
    if (current != 0) {
        Append(deleteobject_set(&current, handles));
    }
    current = created;
}

void EmfPaintEngine::SelectPen() {
    PenKey key;
    key.none = pen.style() == Qt::NoPen;
    if (!key.none) {
        key.colour = pen.color().rgb();
        key.width = DevicePenWidth(pen);
        key.style = PenStyleBits(pen);
    }
    if (penSelected && key == penKey) {
        return;
    }
    if (key.none) {
        Append(U_EMRSELECTOBJECT_set(U_NULL_PEN));
    } else if (key == penKey && penHandle != 0) {
        Append(selectobject_set(penHandle, handles));
    } else {
        // Geometric pens keep their width in every reader; cosmetic ones
        // are drawn one pixel wide by some.
        PU_EXTLOGPEN logPen = extlogpen_set(key.style, static_cast<uint32_t>(key.width), U_BS_SOLID,
                                            ColourRef(pen.color()), 0, 0, nullptr);
        uint32_t created = 0;
        Append(extcreatepen_set(&created, handles, nullptr, 0, nullptr, logPen));
        std::free(logPen);
        Append(selectobject_set(created, handles));
        Replace(penHandle, created);
    }
    penKey = key;
    penSelected = true;
}

void EmfPaintEngine::SelectBrush() {
    BrushKey key;
    key.none = brush.style() == Qt::NoBrush;
    if (!key.none) {
        key.colour = BrushColour(brush).rgb();
    }
    if (brushSelected && key == brushKey && !brushIsNull) {
        return;
    }
    if (key.none) {
        Append(U_EMRSELECTOBJECT_set(U_NULL_BRUSH));
    } else if (key == brushKey && brushHandle != 0) {
        Append(selectobject_set(brushHandle, handles));
    } else {
        uint32_t created = 0;
        Append(createbrushindirect_set(&created, handles,
                                       logbrush_set(U_BS_SOLID, ColourRef(BrushColour(brush)), 0)));
        Append(selectobject_set(created, handles));
        Replace(brushHandle, created);
    }
    brushKey = key;
    brushSelected = true;
    brushIsNull = false;
}

// Lines and outlines are never filled, whatever brush the painter holds.
void EmfPaintEngine::SelectNoBrush() {
    if (brushSelected && (brushIsNull || brushKey.none)) {
        return;
    }
    Append(U_EMRSELECTOBJECT_set(U_NULL_BRUSH));
    brushSelected = true;
    brushIsNull = true;
}

void EmfPaintEngine::SelectFillMode(PolygonDrawMode mode) {
    const int wanted = mode == WindingMode ? U_WINDING : U_ALTERNATE;
    if (fillMode != wanted) {
        Append(U_EMRSETPOLYFILLMODE_set(static_cast<uint32_t>(wanted)));
        fillMode = wanted;
    }
}

void EmfPaintEngine::SelectTextColour(const QColor& colour) {
    if (textColourSet && textColour == colour.rgb()) {
        return;
    }
    Append(U_EMRSETTEXTCOLOR_set(ColourRef(colour)));
    textColour = colour.rgb();
    textColourSet = true;
}

void EmfPaintEngine::SelectFont(const QFont& font, int height, int escapement) {
    FontKey key{font.family(), height, static_cast<int>(font.weight()), font.italic(), escapement};
    if (fontSelected && key == fontKey) {
        return;
    }
    if (key == fontKey && fontHandle != 0) {
        Append(selectobject_set(fontHandle, handles));
    } else {
        uint16_t face[U_LF_FACESIZE] = {};
        const QString family = font.family().left(U_LF_FACESIZE - 1);
        for (qsizetype i = 0; i < family.size(); ++i) {
            face[i] = family.at(i).unicode();
        }
        // QFont weights 100..900 are the metafile's weights.
        const int32_t weight = std::clamp(static_cast<int>(font.weight()), 100, 900);
        U_LOGFONT logFont =
            logfont_set(-height, 0, escapement, escapement, weight, font.italic() ? 1 : 0, 0, 0,
                        U_SHIFTJIS_CHARSET, U_OUT_DEFAULT_PRECIS, U_CLIP_DEFAULT_PRECIS,
                        U_DEFAULT_QUALITY, U_DEFAULT_PITCH | U_FF_DONTCARE, face);
        uint32_t created = 0;
        Append(extcreatefontindirectw_set(&created, handles, reinterpret_cast<char*>(&logFont),
                                          nullptr));
        Append(selectobject_set(created, handles));
        Replace(fontHandle, created);
    }
    fontKey = key;
    fontSelected = true;
}

void EmfPaintEngine::EmitPolyline(const std::vector<U_POINTL>& points) {
    if (points.size() < 2) {
        return;
    }
    const U_RECTL bounds = PointBounds(points, penKey.width);
    const auto count = static_cast<uint32_t>(points.size());
    if (FitsInt16(points)) {
        const std::vector<U_POINT16> small = ToPoint16(points);
        Append(U_EMRPOLYLINE16_set(bounds, count, small.data()));
    } else {
        Append(U_EMRPOLYLINE_set(bounds, count, points.data()));
    }
}

void EmfPaintEngine::EmitPolygon(const std::vector<U_POINTL>& points) {
    if (points.size() < 3) {
        return;
    }
    const U_RECTL bounds = PointBounds(points, penKey.none ? 0 : penKey.width);
    const auto count = static_cast<uint32_t>(points.size());
    if (FitsInt16(points)) {
        const std::vector<U_POINT16> small = ToPoint16(points);
        Append(U_EMRPOLYGON16_set(bounds, count, small.data()));
    } else {
        Append(U_EMRPOLYGON_set(bounds, count, points.data()));
    }
}

void EmfPaintEngine::EmitPolyPolyline(const std::vector<std::vector<U_POINTL>>& lines) {
    std::vector<U_POINTL> all;
    std::vector<uint32_t> counts;
    for (const auto& line : lines) {
        if (line.size() >= 2) {
            all.insert(all.end(), line.begin(), line.end());
            counts.push_back(static_cast<uint32_t>(line.size()));
        }
    }
    if (counts.empty()) {
        return;
    }
    const U_RECTL bounds = PointBounds(all, penKey.width);
    const auto polys = static_cast<uint32_t>(counts.size());
    const auto total = static_cast<uint32_t>(all.size());
    if (FitsInt16(all)) {
        const std::vector<U_POINT16> small = ToPoint16(all);
        Append(U_EMRPOLYPOLYLINE16_set(bounds, polys, counts.data(), total, small.data()));
    } else {
        Append(U_EMRPOLYPOLYLINE_set(bounds, polys, counts.data(), total, all.data()));
    }
}

void EmfPaintEngine::drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) {
    const std::vector<U_POINTL> mapped = Map(points, count);
    SelectPen();
    if (mode == PolylineMode) {
        EmitPolyline(mapped);
        return;
    }
    SelectBrush();
    SelectFillMode(mode);
    EmitPolygon(mapped);
}

void EmfPaintEngine::drawPolygon(const QPoint* points, int count, PolygonDrawMode mode) {
    std::vector<QPointF> converted(points, points + std::max(count, 0));
    drawPolygon(converted.data(), count, mode);
}

void EmfPaintEngine::drawLines(const QLineF* lines, int count) {
    if (pen.style() == Qt::NoPen) {
        return;
    }
    std::vector<std::vector<U_POINTL>> polylines;
    polylines.reserve(static_cast<size_t>(std::max(count, 0)));
    for (int i = 0; i < count; ++i) {
        const QPointF ends[2] = {lines[i].p1(), lines[i].p2()};
        polylines.push_back(Map(ends, 2));
    }
    SelectPen();
    EmitPolyPolyline(polylines);
}

void EmfPaintEngine::drawLines(const QLine* lines, int count) {
    std::vector<QLineF> converted(lines, lines + std::max(count, 0));
    drawLines(converted.data(), count);
}

void EmfPaintEngine::drawRects(const QRectF* rects, int count) {
    for (int i = 0; i < count; ++i) {
        const QRectF& r = rects[i];
        const QPointF corners[4] = {r.topLeft(), r.topRight(), r.bottomRight(), r.bottomLeft()};
        drawPolygon(corners, 4, OddEvenMode);
    }
}

void EmfPaintEngine::drawRects(const QRect* rects, int count) {
    for (int i = 0; i < count; ++i) {
        const QRectF r(rects[i]);
        drawRects(&r, 1);
    }
}

// Paths become polygons: the filled area with the brush and no outline,
// then every subpath stroked with the pen.
void EmfPaintEngine::drawPath(const QPainterPath& path) {
    if (brush.style() != Qt::NoBrush) {
        const QPen savedPen = pen;
        pen = QPen(Qt::NoPen);
        for (const QPolygonF& polygon : path.toFillPolygons()) {
            drawPolygon(polygon.constData(), static_cast<int>(polygon.size()),
                        path.fillRule() == Qt::WindingFill ? WindingMode : OddEvenMode);
        }
        pen = savedPen;
    }
    if (pen.style() != Qt::NoPen) {
        SelectPen();
        SelectNoBrush();
        std::vector<std::vector<U_POINTL>> polylines;
        for (const QPolygonF& polygon : path.toSubpathPolygons()) {
            polylines.push_back(Map(polygon.constData(), static_cast<int>(polygon.size())));
        }
        EmitPolyPolyline(polylines);
    }
}

// A point is a square of the pen's width in the pen's colour.
void EmfPaintEngine::drawPoints(const QPointF* points, int count) {
    if (pen.style() == Qt::NoPen) {
        return;
    }
    const QBrush savedBrush = brush;
    const QPen savedPen = pen;
    brush = QBrush(pen.color());
    const double half = std::max(pen.widthF(), 1.0) / 2.0;
    pen = QPen(Qt::NoPen);
    for (int i = 0; i < count; ++i) {
        const QRectF square(points[i].x() - half, points[i].y() - half, 2 * half, 2 * half);
        drawRects(&square, 1);
    }
    pen = savedPen;
    brush = savedBrush;
}

void EmfPaintEngine::drawPixmap(const QRectF& target, const QPixmap& pixmap, const QRectF& source) {
    drawImage(target, pixmap.toImage(), source, Qt::AutoColor);
}

// Images are 24-bit bottom-up device-independent bitmaps, stretched onto
// the target by the reader.
void EmfPaintEngine::drawImage(const QRectF& target, const QImage& image, const QRectF& source,
                               Qt::ImageConversionFlags) {
    const QRect sourceRect = source.toAlignedRect().intersected(image.rect());
    if (sourceRect.isEmpty()) {
        return;
    }
    QImage part = image.copy(sourceRect);
    if (part.hasAlphaChannel()) {
        QImage opaque(part.size(), QImage::Format_RGB32);
        opaque.fill(Qt::white);
        QPainter(&opaque).drawImage(0, 0, part);
        part = opaque;
    }
    part = part.convertToFormat(QImage::Format_BGR888);
    const int width = part.width();
    const int height = part.height();
    const size_t stride = (static_cast<size_t>(width) * 3 + 3) & ~size_t{3};
    const size_t size = stride * static_cast<size_t>(height);
    if (size > std::numeric_limits<uint32_t>::max() / 2) {
        failed = true;
        return;
    }
    std::vector<char> pixels(size, 0);
    for (int y = 0; y < height; ++y) {
        const uchar* line = part.constScanLine(height - 1 - y);
        std::memcpy(pixels.data() + stride * static_cast<size_t>(y), line,
                    static_cast<size_t>(width) * 3);
    }
    const QRect dest = Transform().mapRect(target).toAlignedRect();
    const auto pelsPerMetre = static_cast<int32_t>(device.DotsPerInch() * 1000.0 / 25.4);
    U_BITMAPINFOHEADER header =
        bitmapinfoheader_set(width, height, 1, 24, U_BI_RGB, static_cast<uint32_t>(size),
                             pelsPerMetre, pelsPerMetre, 0, 0);
    PU_BITMAPINFO info = bitmapinfo_set(header, nullptr);
    const U_RECTL bounds = RectL(dest.left(), dest.top(), dest.left() + dest.width() - 1,
                                 dest.top() + dest.height() - 1);
    Append(U_EMRSTRETCHDIBITS_set(bounds, point32_set(dest.left(), dest.top()),
                                  point32_set(dest.width(), dest.height()), point32_set(0, 0),
                                  point32_set(width, height), U_DIB_RGB_COLORS, U_SRCCOPY, info,
                                  static_cast<uint32_t>(size), pixels.data()));
    std::free(info);
}

// Text keeps its place whatever font a reader substitutes: every character
// carries its advance from this device's metrics (the Dx array).
void EmfPaintEngine::drawTextItem(const QPointF& origin, const QTextItem& item) {
    const QString text = item.text();
    if (text.isEmpty()) {
        return;
    }
    const QTransform transform = Transform();
    const double scale = std::sqrt(std::abs(transform.determinant()));
    const double angle = std::atan2(transform.m12(), transform.m11()) * 180.0 / std::numbers::pi;
    // Screen angles turn clockwise; the metafile's escapement turns
    // counter-clockwise in tenths of a degree.
    const int escapement = static_cast<int>(std::lround(-angle * 10.0));
    const QFont font = item.font();
    const QFontMetricsF metrics(font, &device);
    const double emPixels =
        font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF() * device.DotsPerInch() / 72.0;
    const int height = std::max(1, static_cast<int>(std::lround(emPixels * scale)));

    std::vector<uint16_t> units(static_cast<size_t>(text.size()));
    std::vector<uint32_t> advances(units.size());
    double x = 0.0;
    int32_t placed = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        units[static_cast<size_t>(i)] = text.at(i).unicode();
        x += metrics.horizontalAdvance(text.at(i)) * scale;
        const auto next = static_cast<int32_t>(std::lround(x));
        advances[static_cast<size_t>(i)] = static_cast<uint32_t>(std::max(0, next - placed));
        placed = std::max(placed, next);
    }
    SelectFont(font, height, escapement);
    SelectTextColour(pen.color());
    const U_POINTL reference = DevicePoint(transform.map(origin));
    const QRectF box = transform.mapRect(QRectF(origin.x(), origin.y() - metrics.ascent(),
                                                metrics.horizontalAdvance(text), metrics.height()));
    const U_RECTL bounds = RectL(ToDevice(box.left()), ToDevice(box.top()), ToDevice(box.right()),
                                 ToDevice(box.bottom()));
    char* emrText = emrtext_set(reference, static_cast<U_NUM_STR>(units.size()), 2, units.data(),
                                U_ETO_NONE, RectL(0, 0, -1, -1), advances.data());
    if (emrText == nullptr) {
        failed = true;
        return;
    }
    Append(U_EMREXTTEXTOUTW_set(bounds, U_GM_COMPATIBLE, 1.0F, 1.0F,
                                reinterpret_cast<PU_EMRTEXT>(emrText)));
    std::free(emrText);
}

EmfPaintDevice::EmfPaintDevice(QSize pixels, QSizeF millimetres, int dotsPerInch)
    : pixels(pixels), millimetres(millimetres), dotsPerInch(std::max(dotsPerInch, 1)) {}

EmfPaintDevice::~EmfPaintDevice() = default;

QPaintEngine* EmfPaintDevice::paintEngine() const {
    if (!engine) {
        auto* self = const_cast<EmfPaintDevice*>(this);
        self->engine = std::make_unique<EmfPaintEngine>(*self);
    }
    return engine.get();
}

int EmfPaintDevice::metric(PaintDeviceMetric which) const {
    switch (which) {
        case PdmWidth:
            return pixels.width();
        case PdmHeight:
            return pixels.height();
        case PdmWidthMM:
            return static_cast<int>(millimetres.width());
        case PdmHeightMM:
            return static_cast<int>(millimetres.height());
        case PdmNumColors:
            return std::numeric_limits<int>::max();
        case PdmDepth:
            return 24;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return dotsPerInch;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return static_cast<int>(devicePixelRatioFScale());
        default:
            return QPaintDevice::metric(which);
    }
}

bool EmfPaintDevice::Save(const std::string& path, std::string& error) const {
    if (bytes.empty()) {
        error = "the metafile could not be made";
        return false;
    }
    SafeSave save(path);
    if (!save.Begin()) {
        error = save.GetErrorText();
        return false;
    }
    std::FILE* file = std::fopen(save.TemporaryPath().c_str(), "wb");
    if (file == nullptr) {
        error = std::string("cannot write the metafile: ") + std::strerror(errno);
        return false;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    const int writeErrno = errno;
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed) {
        error = std::string("cannot write the metafile: ") +
                std::strerror(written ? errno : writeErrno);
        return false;
    }
    if (!save.Commit()) {
        error = save.GetErrorText();
        return false;
    }
    return true;
}
