#include "Platform/Graphics/EmfPaintDevice.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <map>
#include <numbers>
#include <string>

#include "Platform/Desktop/QtAppSupport.h"
#include "Support/TestSupport.h"

namespace {

using testsupport::GetLE;

// Record types of the enhanced metafile format.
enum Record : uint32_t {
    kHeader = 1,
    kPolygon = 3,
    kPolyline = 4,
    kEof = 14,
    kIntersectClipRect = 30,
    kSaveDc = 33,
    kRestoreDc = 34,
    kStretchDiBits = 81,
    kExtCreateFontIndirectW = 82,
    kExtTextOutW = 84,
    kPolygon16 = 86,
    kPolyline16 = 87,
    kPolyPolyline16 = 90,
    kExtCreatePen = 95,
};

// 80 mm square at 300 dpi.
constexpr int kPixels = 944;
constexpr double kMillimetres = 80.0;
constexpr int kDpi = 300;

// A picture with every kind of drawing a plot uses: a filled background,
// framed rectangles, a curve, a filled polygon, lines, an image stretched
// onto a rectangle, horizontal and rotated text, and a clipped region.
void DrawSamplePicture(QPainter& painter, const QRect& page) {
    painter.fillRect(page, Qt::white);
    painter.setPen(QPen(Qt::black, 3));
    painter.drawRect(page.adjusted(20, 20, -20, -20));

    QImage gradient(64, 32, QImage::Format_RGB32);
    for (int y = 0; y < gradient.height(); ++y) {
        for (int x = 0; x < gradient.width(); ++x) {
            gradient.setPixel(x, y, qRgb(x * 4, y * 8, 255 - x * 4));
        }
    }
    painter.drawImage(QRect(100, 100, 400, 200), gradient);

    QPolygonF curve;
    for (int x = 0; x <= 700; x += 5) {
        curve << QPointF(120 + x, 500 + 80 * std::sin(x / 700.0 * 4 * std::numbers::pi));
    }
    painter.setPen(QPen(Qt::blue, 4));
    painter.drawPolyline(curve);

    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 160, 0));
    painter.drawPolygon(QPolygon({QPoint(600, 120), QPoint(820, 120), QPoint(710, 300)}));

    painter.setPen(QPen(Qt::red, 2));
    for (int x = 120; x < 820; x += 20) {
        painter.drawLine(x, 620, x, 660);
    }

    QFont font("Noto Sans CJK JP");
    font.setPixelSize(40);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QPointF(120, 760), "周波数(kHz) 1000");
    painter.save();
    painter.translate(70, 700);
    painter.rotate(-90);
    painter.drawText(QPointF(0, 0), "Time(ms)");
    painter.restore();

    painter.save();
    painter.setClipRect(QRect(600, 780, 100, 100));
    painter.fillRect(QRect(550, 730, 300, 300), QColor(255, 128, 0));
    painter.restore();
}

std::vector<uint8_t> DrawSampleMetafile() {
    testsupport::App();
    EmfPaintDevice device(QSize(kPixels, kPixels), QSizeF(kMillimetres, kMillimetres), kDpi);
    QPainter painter(&device);
    DrawSamplePicture(painter, QRect(0, 0, kPixels, kPixels));
    EXPECT_TRUE(painter.end());
    return std::vector<uint8_t>(device.Bytes().begin(), device.Bytes().end());
}

QImage DrawSampleBitmap() {
    testsupport::App();
    QImage image(kPixels, kPixels, QImage::Format_RGB32);
    image.setDotsPerMeterX(11811);
    image.setDotsPerMeterY(11811);
    QPainter painter(&image);
    DrawSamplePicture(painter, image.rect());
    painter.end();
    return image;
}

struct RecordSpan {
    uint32_t type;
    size_t offset;
    uint32_t size;
};

std::vector<RecordSpan> WalkRecords(const std::vector<uint8_t>& bytes) {
    std::vector<RecordSpan> spans;
    size_t offset = 0;
    while (offset + 8 <= bytes.size()) {
        const auto type = static_cast<uint32_t>(GetLE(bytes, offset, 4));
        const auto size = static_cast<uint32_t>(GetLE(bytes, offset + 4, 4));
        if (size < 8 || size % 4 != 0 || offset + size > bytes.size()) {
            ADD_FAILURE() << "bad record of type " << type << " at " << offset;
            break;
        }
        spans.push_back({type, offset, size});
        offset += size;
    }
    EXPECT_EQ(offset, bytes.size());
    return spans;
}

// The share of pixels whose colour differs clearly between two pictures
// of the same size.
double DifferingShare(const QImage& a, const QImage& b) {
    const QImage left = a.convertToFormat(QImage::Format_RGB32);
    const QImage right = b.convertToFormat(QImage::Format_RGB32);
    if (left.size() != right.size()) {
        return 1.0;
    }
    long long differing = 0;
    for (int y = 0; y < left.height(); ++y) {
        for (int x = 0; x < left.width(); ++x) {
            const QRgb p = left.pixel(x, y), q = right.pixel(x, y);
            const int d = std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                    std::abs(qBlue(p) - qBlue(q))});
            differing += d > 96 ? 1 : 0;
        }
    }
    return static_cast<double>(differing) / (left.width() * left.height());
}

TEST(EmfPaintDevice, HeaderStatesPixelBoundsFrameAndMillimetres) {
    const std::vector<uint8_t> bytes = DrawSampleMetafile();
    ASSERT_GT(bytes.size(), 108u);
    EXPECT_EQ(GetLE(bytes, 0, 4), kHeader);
    struct Field {
        const char* name;
        size_t offset;
        uint64_t expected;
    };
    const Field kFields[] = {
        {"bounds left", 8, 0},         {"bounds top", 12, 0},      {"bounds right", 16, 944},
        {"bounds bottom", 20, 944},    {"frame left", 24, 0},      {"frame top", 28, 0},
        {"frame right", 32, 8000},     {"frame bottom", 36, 8000}, {"signature", 40, 0x464D4520},
        {"bytes", 48, bytes.size()},   {"device width", 72, 944},  {"device height", 76, 944},
        {"millimetres x", 80, 80},     {"millimetres y", 84, 80},  {"micrometres x", 100, 80000},
        {"micrometres y", 104, 80000},
    };
    for (const Field& field : kFields) {
        EXPECT_EQ(GetLE(bytes, field.offset, 4), field.expected) << field.name;
    }
    const std::vector<RecordSpan> records = WalkRecords(bytes);
    EXPECT_EQ(GetLE(bytes, 52, 4), records.size()) << "record count";
    ASSERT_FALSE(records.empty());
    EXPECT_EQ(records.back().type, kEof);
}

TEST(EmfPaintDevice, WritesGeometricPensTextWithAdvancesImagesAndClipping) {
    const std::vector<uint8_t> bytes = DrawSampleMetafile();
    std::map<uint32_t, int> counts;
    int depth = 0;
    for (const RecordSpan& record : WalkRecords(bytes)) {
        ++counts[record.type];
        depth += record.type == kSaveDc ? 1 : record.type == kRestoreDc ? -1 : 0;
        EXPECT_GE(depth, 0);
        if (record.type == kExtCreatePen) {
            // ihPen, offBmi, cbBmi, offBits, cbBits, then the pen.
            const uint64_t style = GetLE(bytes, record.offset + 28, 4);
            EXPECT_NE(style & 0x00010000u, 0u) << "a geometric pen";
            EXPECT_GE(GetLE(bytes, record.offset + 32, 4), 2u) << "pen width kept";
        }
        if (record.type == kExtTextOutW) {
            // The text record: bounds, mode, scales, then the text with
            // its reference, count, string offset, options, rectangle, Dx.
            const size_t text = record.offset + 36;
            const uint64_t chars = GetLE(bytes, text + 8, 4);
            const uint64_t dxOffset = GetLE(bytes, text + 36, 4);
            ASSERT_GT(chars, 0u);
            ASSERT_GT(dxOffset, 0u);
            ASSERT_LE(dxOffset + chars * 4, record.size);
            uint64_t total = 0;
            for (uint64_t i = 0; i < chars; ++i) {
                total += GetLE(bytes, record.offset + dxOffset + i * 4, 4);
            }
            EXPECT_GT(total, chars * 5) << "every character advances";
        }
        if (record.type == kStretchDiBits) {
            const size_t bmi = record.offset + GetLE(bytes, record.offset + 48, 4);
            EXPECT_EQ(GetLE(bytes, bmi + 4, 4), 64u) << "image width";
            EXPECT_EQ(GetLE(bytes, bmi + 8, 4), 32u) << "bottom-up image height";
            EXPECT_EQ(GetLE(bytes, bmi + 14, 2), 24u) << "bits per pixel";
            EXPECT_EQ(GetLE(bytes, record.offset + 8, 4), 100u) << "stretched to the target";
            EXPECT_EQ(GetLE(bytes, record.offset + 16, 4), 499u);
        }
    }
    EXPECT_EQ(depth, 0);
    for (uint32_t type : {kExtCreatePen, kExtCreateFontIndirectW, kExtTextOutW, kPolyline16,
                          kPolygon16, kPolyPolyline16, kStretchDiBits, kIntersectClipRect}) {
        EXPECT_GT(counts[type], 0) << "record type " << type;
    }
    EXPECT_GE(counts[kExtTextOutW], 2) << "one record per text run at least";
}

TEST(EmfPaintDevice, CoordinatesBeyondSixteenBitsTakeTheLongRecords) {
    testsupport::App();
    EmfPaintDevice device(QSize(40000, 100), QSizeF(3386.0, 8.5), 300);
    QPainter painter(&device);
    painter.setPen(QPen(Qt::black, 2));
    painter.drawPolyline(QPolygon({QPoint(0, 10), QPoint(39000, 50)}));
    painter.setBrush(Qt::black);
    painter.drawPolygon(QPolygon({QPoint(0, 0), QPoint(39000, 0), QPoint(100, 90)}));
    ASSERT_TRUE(painter.end());
    std::vector<uint8_t> bytes(device.Bytes().begin(), device.Bytes().end());
    std::map<uint32_t, int> counts;
    for (const RecordSpan& record : WalkRecords(bytes)) {
        ++counts[record.type];
    }
    EXPECT_EQ(counts[kPolyline], 1);
    EXPECT_EQ(counts[kPolygon], 1);
    EXPECT_EQ(counts[kPolyline16], 0);
}

TEST(EmfPaintDevice, SaveReplacesTheTargetAndReportsAFolderThatIsMissing) {
    testsupport::App();
    testsupport::TempDir dir;
    EmfPaintDevice device(QSize(100, 100), QSizeF(10, 10), 254);
    std::string error;
    EXPECT_FALSE(device.Save(dir.File("early.emf"), error)) << "nothing painted yet";
    QPainter painter(&device);
    painter.drawLine(0, 0, 99, 99);
    painter.end();
    ASSERT_TRUE(testsupport::WriteFileBytes(dir.File("p.emf"), {1, 2, 3}));
    EXPECT_TRUE(device.Save(dir.File("p.emf"), error)) << error;
    EXPECT_EQ(testsupport::ReadFileBytes(dir.File("p.emf")).size(), device.Bytes().size());
    EXPECT_FALSE(device.Save(dir.File("missing/p.emf"), error));
    EXPECT_FALSE(error.empty());
}

// An independent reader draws the metafile as the bitmap of the same
// drawing looks.
TEST(EmfPaintDevice, Emf2svgReadsThePictureAsTheBitmapShowsIt) {
    REQUIRE_TOOL("emf2svg-conv");
    REQUIRE_TOOL("rsvg-convert");
    testsupport::TempDir dir;
    ASSERT_TRUE(testsupport::WriteFileBytes(dir.File("p.emf"), DrawSampleMetafile()));
    const auto converted = testsupport::Run("emf2svg-conv -i " + dir.File("p.emf") + " -o " +
                                            dir.File("p.svg") + " 2>&1");
    ASSERT_EQ(converted.status, 0) << converted.out;
    const auto svgSize =
        testsupport::Run("grep -o 'width=\"[0-9.]*\" height=\"[0-9.]*\"' " + dir.File("p.svg") +
                         " | head -1 | tr -d '\"' | sed 's/\\.0*//g'");
    EXPECT_EQ(svgSize.out, "width=944 height=944\n");
    ASSERT_EQ(
        testsupport::Run("rsvg-convert -b white " + dir.File("p.svg") + " -o " + dir.File("p.png"))
            .status,
        0);
    const QImage rendered(QString::fromStdString(dir.File("p.png")));
    ASSERT_EQ(rendered.size(), QSize(kPixels, kPixels));
    EXPECT_LT(DifferingShare(rendered, DrawSampleBitmap()), 0.02);
}

// A second reader takes the physical size from the frame: it places the
// picture as an 8 cm square graphic on its page, and draws it as the bitmap
// shows it. (This reader puts an imported picture on a page of its default
// size, so the page itself is not the frame.)
TEST(EmfPaintDevice, LibreOfficeReadsTheFrameAsThePictureSize) {
    REQUIRE_TOOL("soffice");
    REQUIRE_TOOL("pdfinfo");
    REQUIRE_TOOL("pdftoppm");
    testsupport::TempDir dir;
    ASSERT_TRUE(testsupport::WriteFileBytes(dir.File("p.emf"), DrawSampleMetafile()));
    const std::string soffice = "cd " + dir.Path() + " && soffice -env:UserInstallation=file://" +
                                dir.Path() +
                                "/profile --headless --infilter='EMF - MS Windows Metafile' "
                                "--convert-to ";
    for (const char* format : {"odg", "pdf"}) {
        const auto converted = testsupport::Run(soffice + format + " p.emf 2>&1");
        ASSERT_EQ(converted.status, 0) << converted.out;
    }
    const auto frame = testsupport::Run(
        "/usr/bin/python3 -c 'import sys, zipfile; "
        "print(zipfile.ZipFile(sys.argv[1]).read(\"content.xml\")"
        ".decode())' " +
        dir.File("p.odg") +
        " | grep -o 'svg:width=\"[^\"]*\" "
        "svg:height=\"[^\"]*\"' | head -1");
    EXPECT_EQ(frame.out, "svg:width=\"8cm\" svg:height=\"8cm\"\n");
    const auto info = testsupport::Run("pdfinfo " + dir.File("p.pdf") + " | grep 'Page size'");
    ASSERT_NE(info.out.find("595.276 x 841.89"), std::string::npos) << info.out;
    ASSERT_EQ(testsupport::Run("pdftoppm -r 300 -png -singlefile " + dir.File("p.pdf") + " " +
                               dir.File("lo"))
                  .status,
              0);
    // The picture stands in the middle of the A4 page.
    const QImage page(QString::fromStdString(dir.File("lo.png")));
    ASSERT_FALSE(page.isNull());
    const QImage rendered =
        page.copy((page.width() - kPixels) / 2, (page.height() - kPixels) / 2, kPixels, kPixels);
    EXPECT_LT(DifferingShare(rendered, DrawSampleBitmap()), 0.02);
}

}  // namespace
