#include "Form/WindowPlacement.h"

#include <algorithm>

#include "Settings/PreferenceGroups.h"

namespace {

// The window keeps its smallest usable size even on a tiny stored one.
constexpr int kMinimumWidth = 320;
constexpr int kMinimumHeight = 240;
// How much of a title bar must be on a screen for the window to be reached.
constexpr int kTitleBarHeight = 40;
// A first window leaves some of the desktop around it, and is never smaller
// than the preference's default where the screen allows that.
constexpr double kScreenShare = 0.8;

bool IsUntouchedDefault(const TWindowSizeDefault& stored) {
    const TWindowSizeDefault defaults(SettingsKey::kWindowSize);
    return !stored.Maximized && stored.Left == defaults.Left && stored.Top == defaults.Top &&
           stored.Width == defaults.Width && stored.Height == defaults.Height;
}

bool TitleBarVisible(const QRect& window, const QList<QRect>& screenAreas) {
    const QRect titleBar(window.topLeft(), QSize(window.width(), kTitleBarHeight));
    return std::any_of(screenAreas.begin(), screenAreas.end(),
                       [&](const QRect& area) { return area.intersects(titleBar); });
}

QRect FitToScreen(QSize size, const QRect& area) {
    QRect placed(QPoint(0, 0), size.boundedTo(area.size()));
    placed.moveCenter(area.center());
    return placed;
}

}  // namespace

QRect MainWindowPlacement(const TWindowSizeDefault& stored, const QList<QRect>& screenAreas) {
    const QRect wanted(stored.Left, stored.Top, std::max(kMinimumWidth, stored.Width),
                       std::max(kMinimumHeight, stored.Height));
    if (screenAreas.isEmpty())
        return wanted;
    const QRect& primary = screenAreas.first();
    if (IsUntouchedDefault(stored)) {
        const QSize share(static_cast<int>(primary.width() * kScreenShare),
                          static_cast<int>(primary.height() * kScreenShare));
        return FitToScreen(share.expandedTo(QSize(stored.Width, stored.Height)), primary);
    }
    if (!TitleBarVisible(wanted, screenAreas))
        return FitToScreen(wanted.size(), primary);
    return wanted;
}
