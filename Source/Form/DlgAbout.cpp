#include "Form/DlgAbout.h"

#include <fftw3.h>
#include <unistd.h>

#include <QBitmap>
#include <QDesktopServices>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QSysInfo>
#include <QUrl>
#include <QVBoxLayout>
#include <cmath>

#include "Form/AudioSeams.h"
#include "Form/HelpFiles.h"

#ifndef TESSIVOX_VERSION_MAJOR
#define TESSIVOX_VERSION_MAJOR 8
#define TESSIVOX_VERSION_MINOR 0
#define TESSIVOX_VERSION_PATCH 0
#define TESSIVOX_VERSION_TWEAK 0
#endif

QString AboutVersionText(int major, int minor, int patch, int build) {
    return QString("Version %1.%2.%3.%4").arg(major).arg(minor).arg(patch).arg(build);
}

QString AboutMemoryText(quint64 kilobytes) {
    // Grouped thousands, no decimals.
    return QString("Total Physical Memory : %1 KB")
        .arg(QLocale(QLocale::English).toString(qulonglong(kilobytes)));
}

QString AboutDeviceText(const QString& prefix, const std::string& deviceName) {
    if (deviceName.empty())
        return prefix + "Not Installed";
    return prefix + QString::fromStdString(deviceName) + " Installed";
}

namespace {

quint64 PhysicalMemoryKilobytes() {
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageSize <= 0)
        return 0;
    return quint64(pages) * quint64(pageSize) / 1024;
}

// The splash picture: a rounded card with a waveform across it; outside
// the card it is transparent, which gives the window its outline.
// The card in layout pixels, drawn at `ratio` device pixels per layout
// pixel so it stays sharp on a scaled display.
QImage DrawSplash(double ratio) {
    QImage image(QSize(420, 260) * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath card;
    card.addRoundedRect(QRectF(0, 0, 420, 260), 18, 18);
    QLinearGradient fill(0, 0, 0, 260);
    fill.setColorAt(0, QColor(0x1d, 0x3f, 0x72));
    fill.setColorAt(1, QColor(0x2c, 0x6f, 0xbb));
    painter.fillPath(card, fill);
    QPainterPath wave;
    for (int x = 0; x <= 420; x += 2) {
        const double t = x / 420.0;
        const double envelope = std::sin(t * 3.14159) * 22;
        const double y = 70 + envelope * std::sin(x * 0.21) * std::cos(x * 0.037);
        if (x == 0)
            wave.moveTo(x, y);
        else
            wave.lineTo(x, y);
    }
    painter.setPen(QPen(QColor(255, 255, 255, 150), 1.6));
    painter.drawPath(wave);
    QFont title = painter.font();
    title.setPointSize(26);
    title.setBold(true);
    painter.setFont(title);
    painter.setPen(Qt::white);
    painter.drawText(QRect(24, 16, 380, 40), Qt::AlignLeft | Qt::AlignVCenter, "Tessivox");
    return image;
}

}  // namespace

TfrmAboutDlg::TfrmAboutDlg(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
    setObjectName("TfrmAboutDlg");
    setWindowTitle(tr("バージョン情報"));
    imgSplash = DrawSplash(devicePixelRatioF() > 0 ? devicePixelRatioF() : 1.0);
    // The window's shape is in layout pixels.
    const QImage outline = DrawSplash(1.0);
    setFixedSize(outline.size());
    setMask(QBitmap::fromImage(outline.createAlphaMask()));
    setAttribute(Qt::WA_TranslucentBackground);

    const auto label = [this](const QString& name) {
        auto* l = new QLabel(this);
        l->setObjectName(name);
        l->setStyleSheet("color: white;");
        return l;
    };
    lblVersion = label("lblVersion");
    lblMem = label("lblMem");
    lblOsVer = label("lblOsVer");
    lblAudioOut = label("lblAudioOut");
    lblAudioIn = label("lblAudioIn");
    lblIntelLib = label("lblIntelLib");
    lblUrl = label("lblUrl");
    lblVersion->setText(AboutVersionText(TESSIVOX_VERSION_MAJOR, TESSIVOX_VERSION_MINOR,
                                         TESSIVOX_VERSION_PATCH, TESSIVOX_VERSION_TWEAK));
    lblMem->setText(AboutMemoryText(PhysicalMemoryKilobytes()));
    lblOsVer->setText(QSysInfo::prettyProductName() + " (" + QSysInfo::kernelType() + " " +
                      QSysInfo::kernelVersion() + ")");
    AudioDeviceNames& devices = *GetAudioServices().deviceNames;
    lblAudioOut->setText(AboutDeviceText("Playback : ", devices.DefaultOutputName()));
    lblAudioIn->setText(AboutDeviceText("Record : ", devices.DefaultInputName()));
    lblIntelLib->setText(QString("Signal Processing Library : %1").arg(fftw_version));
    lblUrl->setText(tr("<a style='color: white' href='guide'>Tessivox ユーザーガイド</a>"));
    lblUrl->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    connect(lblUrl, &QLabel::linkActivated, this, [] { OpenHelpPage("index.html"); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(26, 110, 26, 18);
    layout->setSpacing(2);
    for (QLabel* l : {lblVersion, lblMem, lblOsVer, lblAudioOut, lblAudioIn, lblIntelLib, lblUrl})
        layout->addWidget(l);
    layout->addStretch(1);
}

QStringList TfrmAboutDlg::Texts() const {
    return {lblVersion->text(),  lblMem->text(),     lblOsVer->text(),
            lblAudioOut->text(), lblAudioIn->text(), lblIntelLib->text()};
}

void TfrmAboutDlg::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(0, 0, imgSplash);
}

void TfrmAboutDlg::mousePressEvent(QMouseEvent* event) {
    event->accept();
    accept();
}
