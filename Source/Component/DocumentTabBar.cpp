#include "Component/DocumentTabBar.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionTab>
#include <algorithm>

int DocumentTabWidth(int barWidth, int tabCount) {
    constexpr int kTabWidth = 150;
    if (tabCount <= 0)
        return kTabWidth;
    return std::max(1, std::min(kTabWidth, barWidth / tabCount));
}

TDocumentTabBar::TDocumentTabBar(QWidget* parent) : QTabBar(parent) {
    setObjectName("TabControl");
    setExpanding(false);
    setUsesScrollButtons(false);
    setDrawBase(false);
    setElideMode(Qt::ElideRight);
    setIconSize(QSize(16, 16));
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Button);
}

QSize TDocumentTabBar::tabSizeHint(int) const {
    const int height = std::max(24, fontMetrics().height() + 10);
    return {DocumentTabWidth(width(), count()), height};
}

QSize TDocumentTabBar::minimumTabSizeHint(int index) const {
    return tabSizeHint(index);
}

void TDocumentTabBar::resizeEvent(QResizeEvent* event) {
    // The base class lays the tabs out again, asking tabSizeHint, so the
    // widths follow the bar's width.
    QTabBar::resizeEvent(event);
}

void TDocumentTabBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QPalette& colours = palette();
    painter.fillRect(rect(), colours.button());
    painter.setPen(Qt::white);
    painter.drawLine(0, height() - 1, width(), height() - 1);
    for (int i = 0; i < count(); ++i) {
        QRect box = tabRect(i);
        const bool selected = i == currentIndex();
        if (selected) {
            box.adjust(0, -1, 0, 1);
            painter.fillRect(box, colours.base());
        }
        painter.setPen(colours.mid().color());
        painter.drawRect(box.adjusted(0, 0, -1, -1));
        tabIcon(i).paint(&painter, QRect(box.left() + 2, box.top() + 2, 16, 16));
        QFont font = painter.font();
        font.setBold(selected);
        painter.setFont(font);
        painter.setPen(colours.buttonText().color());
        const QRect textBox = box.adjusted(kCloseZone, 0, -kCloseZone, 0);
        const QString text =
            QFontMetrics(font).elidedText(tabText(i), Qt::ElideRight, std::max(0, textBox.width()));
        painter.drawText(textBox, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, text);
        // The close glyph: a small cross 19 pixels inside the right edge.
        const QRect glyph(box.right() - 19 + 4, box.top() + 3 + 4, 8, 8);
        painter.setPen(QPen(colours.buttonText().color(), 1.5));
        painter.drawLine(glyph.topLeft(), glyph.bottomRight());
        painter.drawLine(glyph.topRight(), glyph.bottomLeft());
    }
}

void TDocumentTabBar::mousePressEvent(QMouseEvent* event) {
    const int index = tabAt(event->position().toPoint());
    if (index >= 0) {
        const QRect box = tabRect(index);
        const bool inCloseZone = event->position().x() >= box.right() + 1 - kCloseZone;
        if (event->button() == Qt::MiddleButton ||
            (event->button() == Qt::LeftButton && inCloseZone)) {
            emit CloseRequested(index);
            return;
        }
    }
    QTabBar::mousePressEvent(event);
}

void TDocumentTabBar::contextMenuEvent(QContextMenuEvent* event) {
    const int index = tabAt(event->pos());
    if (index < 0)
        return;
    setCurrentIndex(index);
    QMenu menu(this);
    QAction* close = menu.addAction(tr("閉じる(&C)"));
    if (menu.exec(event->globalPos()) == close)
        emit CloseRequested(currentIndex());
}
