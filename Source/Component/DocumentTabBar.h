#pragma once

#include <QTabBar>

// The width of each tab: 150 pixels, or the bar's width shared out when
// that is less; 150 with no tabs.
int DocumentTabWidth(int barWidth, int tabCount);

// The tab bar of the open documents: tabs of equal width with an icon, the
// name (bold when selected, elided at the end) and a close glyph at the
// right. A middle press on a tab, or a left press on its rightmost 20
// pixels, asks to close it; the context menu offers "閉じる(&C)".
class TDocumentTabBar : public QTabBar {
    Q_OBJECT
public:
    static constexpr int kCloseZone = 20;

    explicit TDocumentTabBar(QWidget* parent = nullptr);

signals:
    void CloseRequested(int index);

protected:
    QSize tabSizeHint(int index) const override;
    QSize minimumTabSizeHint(int index) const override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
};
