#include "View/ExportContents.h"

#include <gtest/gtest.h>

namespace {

std::vector<std::string> Labels(const ExportFrequencyAxis& axis) {
    std::vector<std::string> labels;
    for (const ExportFrequencyTick& tick : axis.ticks) {
        if (!tick.label.empty()) {
            labels.push_back(tick.label);
        }
    }
    return labels;
}

// The step is the first of 10 ... 1000 Hz reaching a tenth of the band;
// labels thin out so that they never crowd the strip, and turn to kHz on
// images of bands reaching 1000 Hz.
TEST(ExportFrequencyAxis, StepsLabelsAndUnitsFollowTheBandAndTheStrip) {
    struct Case {
        double low, high;
        double stripHeight, textHeight;
        ExportMode mode;
        size_t ticks;
        bool kHz;
        std::vector<std::string> labels;
    };
    const Case kCases[] = {
        {0,
         8000,
         600,
         20,
         ExportMode::ImageFile,
         9,
         true,
         {"0", "1", "2", "3", "4", "5", "6", "7", "8"}},
        // 8 steps in room for 2 labels: every fourth tick.
        {0, 8000, 60, 20, ExportMode::ImageFile, 9, true, {"0", "4", "8"}},
        {0,
         8000,
         600,
         20,
         ExportMode::Printer,
         9,
         false,
         {"0", "1000", "2000", "3000", "4000", "5000", "6000", "7000", "8000"}},
        {60,
         450,
         600,
         20,
         ExportMode::ImageFile,
         8,
         false,
         {"100", "150", "200", "250", "300", "350", "400", "450"}},
        {0,
         1500,
         600,
         20,
         ExportMode::ImageFile,
         8,
         true,
         {"0", "0.2", "0.4", "0.6", "0.8", "1", "1.2", "1.4"}},
        // A strip lower than its text: every tick labelled, nothing divided by 0.
        {0,
         100,
         5,
         0,
         ExportMode::ImageFile,
         11,
         false,
         {"0", "10", "20", "30", "40", "50", "60", "70", "80", "90", "100"}},
        {100, 100, 600, 20, ExportMode::ImageFile, 0, false, {}},
    };
    for (const Case& c : kCases) {
        const ExportFrequencyAxis axis =
            LayoutExportFrequencyAxis(c.low, c.high, false, c.stripHeight, c.textHeight, c.mode);
        EXPECT_EQ(axis.ticks.size(), c.ticks) << c.low << "-" << c.high;
        EXPECT_EQ(axis.kHz, c.kHz) << c.low << "-" << c.high;
        EXPECT_EQ(Labels(axis), c.labels) << c.low << "-" << c.high;
    }
}

TEST(ExportFrequencyAxis, LogarithmicBandsLabelEveryFifthTick) {
    const ExportFrequencyAxis axis =
        LayoutExportFrequencyAxis(50, 500, true, 600, 20, ExportMode::Printer);
    ASSERT_EQ(axis.ticks.size(), 10u);  // 50 ... 90, 100 ... 500
    EXPECT_EQ(axis.ticks.front().hz, 50.0);
    EXPECT_EQ(Labels(axis), (std::vector<std::string>{"50", "100"}));
}

}  // namespace
