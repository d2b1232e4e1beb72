#include "View/FormantPlot.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "Settings/PreferenceGroups.h"
#include "View/ViewTestSupport.h"

namespace {

TEST(FormantPlotTest, SettingsBecomeAnalysisOptionsWithAnEvenOrder) {
    TFormantDefault settings("x");
    FormantAnalysisOptions options = FormantOptionsFromSettings(settings);
    EXPECT_EQ(options.frameShiftMs, 5u);
    EXPECT_EQ(options.windowType, WindowType::Hamming);
    EXPECT_EQ(options.order, 16u);
    settings.AnalyzeOrder = 15;  // as a settings file may hold it
    EXPECT_EQ(FormantOptionsFromSettings(settings).order, 14u);
    const FormantDotStyle style = FormantDotStyleFromSettings(settings);
    EXPECT_EQ(style.maxFormant, 3);
    EXPECT_EQ(style.highHz, 4500.0);
    EXPECT_EQ(style.colours[0], 0x0000FFu);
}

TEST(FormantPlotTest, DotsStandAtTheirFrameTimesAndFrequencies) {
    TFormantAnalyze formants(nullptr);
    formants.SetFrameShiftMs(10);
    formants.Resize(100);  // 1 s
    for (uint32_t i = 0; i < 100; ++i) {
        formants.SetFormant(i, 0, {500.0f, 50.0f});
        formants.SetFormant(i, 1, {i % 2 ? 1500.0f : 0.0f, 80.0f});  // every other frame
        formants.SetFormant(i, 3, {4000.0f, 80.0f});  // F4: not shown with 3 formants
    }
    FormantDotStyle style;
    style.startMs = 500;
    style.lengthMs = 250;
    style.lowHz = 0;
    style.highHz = 5000;
    const QRect plot(43, 16, 250, 101);
    const auto dots = LayoutFormantDots(formants, plot, style);
    // Frames 50..74: 25 F1 dots and 12 F2 dots.
    ASSERT_EQ(dots.size(), 25u + 12u);
    EXPECT_EQ(dots.front().formant, 0);
    EXPECT_EQ(dots.front().x, plot.left());
    EXPECT_EQ(dots.front().y, plot.bottom() - 10);  // 500 of 5000 Hz over 100 pixels
    for (const FormantDot& dot : dots) {
        EXPECT_LT(dot.formant, 2);
        EXPECT_GE(dot.x, plot.left());
        EXPECT_LT(dot.x, plot.right() + 1);
    }
    // Unvoiced frames have no dots once vowel intervals say so.
    formants.VowelIntervals() = {{600, 640}};
    EXPECT_EQ(LayoutFormantDots(formants, plot, style).size(), 5u + 2u);

    viewtest::EnsureApplication();
    QImage image(300, 120, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        formants.VowelIntervals().clear();
        DrawFormantPage(painter, LayoutFormantPage(image.rect()), formants, style, 11025,
                        ViewPaintStyle());
    }
    image.save(QString::fromStdString(viewtest::ArtefactPath("formant_page.png")));
    // F1 in red (0x0000FF as BGR) across the plot at 500 Hz of the 5000 Hz band,
    // lowered to 5512 Hz.
    EXPECT_GT(viewtest::CountColumnsWithColour(image, 43, 299, 16, 119, qRgb(255, 0, 0)), 40);
}

}  // namespace
