#pragma once

#include <QDialog>
#include <QImage>

class QLabel;

// The about box ("バージョン情報"): a borderless picture in the shape of its
// opaque pixels with the version, memory, system, audio devices and the
// signal-processing library; a click anywhere closes it.
class TfrmAboutDlg : public QDialog {
    Q_OBJECT
public:
    explicit TfrmAboutDlg(QWidget* parent = nullptr);

    // The label texts, in the order shown.
    QStringList Texts() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QImage imgSplash;
    QLabel* lblVersion;
    QLabel* lblMem;
    QLabel* lblOsVer;
    QLabel* lblAudioOut;
    QLabel* lblAudioIn;
    QLabel* lblIntelLib;
    QLabel* lblUrl;
};

// The label texts on their own.
QString AboutVersionText(int major, int minor, int patch, int build);
QString AboutMemoryText(quint64 kilobytes);
QString AboutDeviceText(const QString& prefix, const std::string& deviceName);
