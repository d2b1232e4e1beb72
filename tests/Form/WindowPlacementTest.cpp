#include "Form/WindowPlacement.h"

#include <gtest/gtest.h>

#include "Settings/PreferenceGroups.h"

namespace {

struct Case {
    const char* name;
    int left, top, width, height;  // the stored placement
    QList<QRect> screens;          // available areas, the primary first
    QRect expected;
};

TEST(WindowPlacementTest, StoredPlacementOrOneThatSuitsTheScreen) {
    const QRect fullHd(0, 0, 1920, 1040);
    const QRect netbook(0, 0, 1024, 570);
    const QRect right(1920, 0, 1280, 1000);
    const Case cases[] = {
        // The preference's default 800 x 480 at 0,0 is a first start.
        {"first start on a large screen", 0, 0, 800, 480, {fullHd}, QRect(192, 104, 1536, 832)},
        {"first start on a small screen keeps at least the default height",
         0,
         0,
         800,
         480,
         {netbook},
         QRect(102, 45, 819, 480)},
        {"first start centres on the primary",
         0,
         0,
         800,
         480,
         {right, fullHd},
         QRect(2048, 100, 1024, 800)},
        {"a stored place is kept", 100, 50, 1000, 700, {fullHd}, QRect(100, 50, 1000, 700)},
        {"on the second screen", 2000, 20, 900, 600, {fullHd, right}, QRect(2000, 20, 900, 600)},
        {"the screen is gone: centred, fitted",
         2000,
         20,
         1600,
         1200,
         {fullHd},
         QRect(160, 0, 1600, 1040)},
        {"title bar above the screen", 100, -300, 800, 200, {fullHd}, QRect(560, 400, 800, 240)},
        {"a tiny size grows to the minimum", 10, 10, 50, 20, {fullHd}, QRect(10, 10, 320, 240)},
        {"no screen: as stored", 5, 5, 700, 400, {}, QRect(5, 5, 700, 400)},
    };
    for (const Case& c : cases) {
        TWindowSizeDefault stored(SettingsKey::kWindowSize);
        stored.Left = c.left;
        stored.Top = c.top;
        stored.Width = c.width;
        stored.Height = c.height;
        EXPECT_EQ(MainWindowPlacement(stored, c.screens), c.expected) << c.name;
    }
}

TEST(WindowPlacementTest, AMaximizedDefaultIsNotAFirstStart) {
    TWindowSizeDefault stored(SettingsKey::kWindowSize);
    stored.Maximized = true;
    // The normal geometry the window returns to stays the stored one.
    EXPECT_EQ(MainWindowPlacement(stored, {QRect(0, 0, 1920, 1040)}), QRect(0, 0, 800, 480));
}

}  // namespace
