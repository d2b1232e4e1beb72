#include "Form/FrmColorSelect.h"

#include <QButtonGroup>
#include <QPainter>
#include <QPixmap>
#include <QToolButton>
#include <QVBoxLayout>

#include "Engine/Mark/ColorTable.h"

namespace {

constexpr int kGlyphSize = 12;

QIcon Glyph(const QColor& color) {
    QPixmap pixmap(kGlyphSize, kGlyphSize);
    pixmap.fill(color);
    QPainter painter(&pixmap);
    painter.setPen(Qt::black);
    painter.drawRect(0, 0, kGlyphSize - 1, kGlyphSize - 1);
    return QIcon(pixmap);
}

}  // namespace

QColor ColorOfBgr(uint32_t bgr) {
    return QColor(int(bgr & 0xFF), int(bgr >> 8 & 0xFF), int(bgr >> 16 & 0xFF));
}

TfrmColorSelect::TfrmColorSelect(QWidget* parent)
    : QWidget(parent, Qt::Popup), buttons(new QButtonGroup(this)) {
    setObjectName("TfrmColorSelect");
    setWindowTitle(tr("カラーパレット"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(1, 1, 1, 1);
    column->setSpacing(0);
    buttons->setExclusive(true);
    connect(buttons, &QButtonGroup::idClicked, this, [this](int group) {
        emit ColorChosen(group);
        hide();
    });
}

void TfrmColorSelect::Fill(const ColorTable& colors) {
    for (QAbstractButton* old : buttons->buttons()) {
        buttons->removeButton(old);
        delete old;
    }
    for (int32_t i = 0; i < colors.Count(); ++i) {
        const ColorItem* item = colors.Get(i);
        auto* button = new QToolButton;
        button->setObjectName(QString("sbtnColor%1").arg(i));
        button->setFixedSize(kButtonWidth, kButtonHeight);
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        button->setCheckable(true);
        const QColor color = ColorOfBgr(item->GetColor());
        button->setIcon(Glyph(color));
        button->setText(QString::fromStdString(item->GetName()));
        QPalette palette = button->palette();
        palette.setColor(QPalette::ButtonText, color);
        button->setPalette(palette);
        button->setChecked(item->GetIndex() == colors.GetCurrentColor());
        buttons->addButton(button, item->GetIndex());
        layout()->addWidget(button);
    }
    adjustSize();
}

void TfrmColorSelect::DropDownAt(const QPoint& corner) {
    move(corner);
    show();
}

int TfrmColorSelect::ButtonCount() const {
    return int(buttons->buttons().size());
}

void TfrmColorSelect::Choose(int group) {
    if (QAbstractButton* button = buttons->button(group))
        button->click();
}
