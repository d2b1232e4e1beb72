#include "Form/FrmAnalyzer.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

#include "Engine/Wave/Wave.h"
#include "Settings/PreferenceGroups.h"
#include "View/ViewColor.h"

namespace {

QSpinBox* Field(int low, int high, const char* name) {
    auto* box = new QSpinBox;
    box->setObjectName(name);
    box->setRange(low, high);
    return box;
}

}  // namespace

TfrmAnalyzer::TfrmAnalyzer(TFFTAnalyzerDefault& settings_, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint), settings(settings_) {
    setObjectName("TfrmAnalyzer");
    setWindowTitle(tr("短時間スペクトル"));
    resize(480, 320);

    header = new QWidget;
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(4, 4, 4, 4);
    edMinPower = Field(0, 999, "edMinPower");
    edMaxPower = Field(10, 999, "edMaxPower");
    edMaxPower->setValue(120);
    // Up to the settings' own limit until an analyzer brings its rate.
    edMinHz = Field(0, 96000, "edMinHz");
    edMaxHz = Field(0, 96000, "edMaxHz");
    chkLog = new QCheckBox(tr("対数表示(&L)"));
    chkLog->setObjectName("chkLog");
    auto* power = new QLabel(tr("レンジ(&P):"));
    power->setBuddy(edMinPower);
    auto* frequency = new QLabel(tr("周波数(&F):"));
    frequency->setBuddy(edMinHz);
    row->addWidget(power);
    row->addWidget(edMinPower);
    row->addWidget(new QLabel(tr("～")));
    row->addWidget(edMaxPower);
    row->addWidget(new QLabel("dB"));
    row->addSpacing(8);
    row->addWidget(frequency);
    row->addWidget(edMinHz);
    row->addWidget(new QLabel(tr("～")));
    row->addWidget(edMaxHz);
    row->addWidget(new QLabel("Hz"));
    row->addSpacing(8);
    row->addWidget(chkLog);
    row->addStretch(1);
    header->setEnabled(false);

    paintBox = new QWidget;
    paintBox->setObjectName("PaintBox");
    paintBox->setAttribute(Qt::WA_OpaquePaintEvent);
    paintBox->setMouseTracking(true);
    paintBox->installEventFilter(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(header);
    layout->addWidget(paintBox, 1);

    hint = new QLabel(this, Qt::ToolTip);
    hint->setObjectName("Hint");
    hint->setAutoFillBackground(true);
    QPalette palette = hint->palette();
    palette.setColor(QPalette::Window, ColorFromBgr(kHintBgr));
    hint->setPalette(palette);
    hint->hide();

    for (QSpinBox* box : {edMinPower, edMaxPower, edMinHz, edMaxHz}) {
        connect(box, &QSpinBox::valueChanged, this, [this] { OnFieldChanged(); });
    }
    connect(chkLog, &QCheckBox::toggled, this, [this] { OnFieldChanged(); });
}

void TfrmAnalyzer::Attach(TFFTAnalyzer* value) {
    analyzer = value;
    const Wave* wave = analyzer == nullptr ? nullptr : analyzer->GetDocument();
    const int half = wave == nullptr ? 0 : int(wave->GetWorkingFormat().GetSamplingRate() / 2);
    {
        const QSignalBlocker a(edMinHz);
        const QSignalBlocker b(edMaxHz);
        edMinHz->setMaximum(half);
        edMaxHz->setMaximum(half);
    }
    header->setEnabled(analyzer != nullptr);
    Redraw();
}

void TfrmAnalyzer::ShowAt(uint32_t at) {
    position = at;
    if (analyzer != nullptr) {
        analyzer->SetEnvelopeVisible(settings.EnvelopeVisibled);
        analyzer->SetEnvelopeQuefrencyMs(settings.EnvelopeQuefrency);
        analyzer->Compute(position);
    }
    Redraw();
}

void TfrmAnalyzer::FollowPlayback(uint32_t at) {
    if (isVisible() && !settings.DisabledInPlaying) {
        ShowAt(at);
    }
}

SpectrumPlotRange TfrmAnalyzer::Range() const {
    SpectrumPlotRange range;
    range.minHz = edMinHz->value();
    range.maxHz = edMaxHz->value();
    range.minDb = edMinPower->value();
    range.maxDb = edMaxPower->value();
    range.logScale = chkLog->isChecked();
    return range;
}

QRect TfrmAnalyzer::PlotRect() const {
    const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    return QRect(kPlotLeft, kPlotTop, paintBox->width() - kPlotLeft - kPlotRight,
                 paintBox->height() - kPlotTop - kPlotBottom - scrollBar);
}

void TfrmAnalyzer::LoadFields() {
    settingFields = true;
    edMinHz->setValue(settings.DispMinHz);
    edMaxHz->setValue(settings.DispMaxHz);
    edMinPower->setValue(settings.DispMinPower);
    edMaxPower->setValue(settings.DispMaxPower);
    chkLog->setChecked(settings.LogScale);
    settingFields = false;
}

void TfrmAnalyzer::StoreFields() {
    settings.DispMinHz = edMinHz->value();
    settings.DispMaxHz = edMaxHz->value();
    settings.DispMinPower = edMinPower->value();
    settings.DispMaxPower = edMaxPower->value();
    settings.LogScale = chkLog->isChecked();
}

void TfrmAnalyzer::OnFieldChanged() {
    if (settingFields) {
        return;
    }
    settingFields = true;
    // A logarithmic axis cannot start at 0 Hz; crossed bounds are swapped.
    if (chkLog->isChecked() && edMinHz->value() == 0) {
        edMinHz->setValue(1);
    }
    if (edMinHz->value() > edMaxHz->value()) {
        const int low = edMaxHz->value();
        const int high = edMinHz->value();
        edMinHz->setValue(low);
        edMaxHz->setValue(high);
    }
    settingFields = false;
    Redraw();
}

void TfrmAnalyzer::Redraw() {
    const SpectrumPlotRange range = Range();
    if (analyzer != nullptr && range.maxHz > range.minHz) {
        analyzer->Analyze(paintBox, PlotRect(), range);
    }
    paintBox->update();
}

void TfrmAnalyzer::PaintPlot() {
    QPainter painter(paintBox);
    const SpectrumPlotRange range = Range();
    if (analyzer != nullptr && range.maxHz > range.minHz &&
        analyzer->Bitmap().deviceIndependentSize().toSize() == paintBox->size()) {
        painter.drawImage(0, 0, analyzer->Bitmap());
    } else {
        painter.fillRect(paintBox->rect(), palette().button());
    }
    if (!isMinimized() && !isMaximized()) {
        // A flat size grip: three short diagonals in the corner.
        painter.setPen(palette().color(QPalette::Mid));
        const QPoint corner = paintBox->rect().bottomRight();
        for (int d = 4; d <= 12; d += 4) {
            painter.drawLine(corner.x() - d, corner.y(), corner.x(), corner.y() - d);
        }
    }
}

void TfrmAnalyzer::ShowReadOut(const QPoint& point) {
    int hz = 0;
    int db = 0;
    if (!TFFTAnalyzer::ReadOut(point, PlotRect(), Range(), hz, db)) {
        hint->hide();
        return;
    }
    hint->setText(QString("%1[Hz]  %2[db]").arg(hz).arg(db));
    hint->adjustSize();
    hint->move(paintBox->mapToGlobal(point + QPoint(5, 20)));
    hint->show();
    lastReadOut = point;
}

bool TfrmAnalyzer::eventFilter(QObject* watched, QEvent* event) {
    if (watched != paintBox) {
        return QWidget::eventFilter(watched, event);
    }
    switch (event->type()) {
        case QEvent::Paint:
            PaintPlot();
            return true;
        case QEvent::Resize:
            Redraw();
            return false;
        case QEvent::MouseButtonPress: {
            const QPoint point = static_cast<QMouseEvent*>(event)->position().toPoint();
            if (PlotRect().contains(point)) {
                ShowReadOut(point);
            }
            return false;
        }
        case QEvent::MouseMove: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            const QPoint point = mouse->position().toPoint();
            if ((mouse->buttons() & Qt::LeftButton) && PlotRect().contains(point)) {
                ShowReadOut(point);
            } else if (point != lastReadOut) {
                hint->hide();
            }
            return false;
        }
        case QEvent::MouseButtonDblClick:
            if (isMaximized()) {
                showNormal();
            } else {
                showMaximized();
            }
            return true;
        default:
            return false;
    }
}

void TfrmAnalyzer::showEvent(QShowEvent* event) {
    if (!event->spontaneous()) {
        LoadFields();
        emit OpenChanged(true);
        Redraw();
    }
    QWidget::showEvent(event);
}

void TfrmAnalyzer::closeEvent(QCloseEvent* event) {
    StoreFields();
    hint->hide();
    emit OpenChanged(false);
    QWidget::closeEvent(event);
}
