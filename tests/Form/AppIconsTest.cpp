#include "Form/AppIcons.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPixmap>
#include <QSvgRenderer>

#include "Platform/Desktop/QtAppSupport.h"

namespace {

// The drawn area in pixels, edges counted by their coverage.
double Coverage(const QImage& image) {
    double covered = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            covered += qAlpha(image.pixel(x, y)) / 255.0;
    }
    return covered;
}

// Every image is drawn for the device pixels it is shown at, so a toolbar
// at 1.5x or 2x gets a drawing of 24 or 32 pixels, not 16 stretched.
TEST(AppIconsTest, DrawnAtTheScreensPixelRatio) {
    testsupport::App();
    for (int i = 0; i <= static_cast<int>(AppIcons::Id::FormantFileType); ++i) {
        const auto id = static_cast<AppIcons::Id>(i);
        EXPECT_TRUE(QSvgRenderer(AppIcons::Svg(id)).isValid()) << i;
        double coverageAtOne = 0;
        for (const double ratio : {1.0, 1.5, 2.0}) {
            const QPixmap pixmap = AppIcons::Bundled(id).pixmap(QSize(16, 16), ratio);
            const int side = static_cast<int>(16 * ratio);
            EXPECT_EQ(pixmap.size(), QSize(side, side)) << i << " at " << ratio;
            EXPECT_DOUBLE_EQ(pixmap.devicePixelRatio(), ratio) << i;
            const double coverage = Coverage(pixmap.toImage());
            if (ratio == 1.0)
                coverageAtOne = coverage;
            // The same drawing, lines included, its area growing as the
            // square of the scale.
            EXPECT_GT(coverage, 0) << i << " at " << ratio;
            EXPECT_NEAR(coverage, coverageAtOne * ratio * ratio,
                        0.1 * coverageAtOne * ratio * ratio)
                << i << " at " << ratio;
        }
    }
}

TEST(AppIconsTest, DisabledImagesAreFaded) {
    testsupport::App();
    const QImage normal = AppIcons::Bundled(AppIcons::Id::Record).pixmap(QSize(16, 16)).toImage();
    const QImage disabled =
        AppIcons::Bundled(AppIcons::Id::Record).pixmap(QSize(16, 16), QIcon::Disabled).toImage();
    EXPECT_NEAR(Coverage(disabled), 0.35 * Coverage(normal), 0.05 * Coverage(normal));
}

}  // namespace
