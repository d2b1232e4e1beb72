#pragma once

#include <QDialog>
#include <QFileDialog>
#include <QStringList>
#include <cstdint>

#include "Engine/Stream/SoundFormat.h"

class QButtonGroup;
class QCheckBox;
class QLineEdit;
class QPushButton;

// A file dialog of the toolkit's own kind, held inside our dialogs so that
// controls can be added below it. Its OK and Cancel go to the outer dialog
// instead of closing it.
class EmbeddedFileDialog : public QFileDialog {
    Q_OBJECT
public:
    explicit EmbeddedFileDialog(QWidget* parent);
    void done(int result) override;
    // The file name as typed in the name box.
    QString TypedName() const;
    void SetTypedName(const QString& name);

signals:
    void Finished(int result);
};

// The sound open dialog: every registered type as a filter and one for all
// files, several files at a time, a read-only box, the description of a
// headerless file (rate, data format, channels; usable only while the
// headerless or the all-files filter is chosen) and preview buttons.
class TSoundOpenDialog : public QDialog {
    Q_OBJECT
public:
    explicit TSoundOpenDialog(QWidget* parent = nullptr);
    ~TSoundOpenDialog() override;

    // 1-based, as the settings keep it; out-of-range indexes select 1.
    void SetFilterIndex(int index);
    int GetFilterIndex() const;
    void SetDirectory(const QString& folder);

    void SetHeaderless(uint32_t samplingRate, int dataFormat, int channels);
    // 16000 for an empty box, 0 when it holds no usable rate.
    uint32_t GetSamplingRate() const;
    int GetDataFormat() const;
    int GetChannels() const;
    bool IsReadOnly() const;
    QStringList SelectedFiles() const;
    bool HeaderlessControlsEnabled() const;

    EmbeddedFileDialog* FileDialog() const { return files; }
    QPushButton* PlayButton() const { return btnPlay; }
    QPushButton* StopButton() const { return btnStop; }

private:
    void UpdateHeaderlessControls();
    void OnFinished(int result);
    void OnPlay();

    EmbeddedFileDialog* files;
    QLineEdit* edtSamplingRate;
    QButtonGroup* rgpDataFormat;
    QButtonGroup* rgpChannels;
    QWidget* headerlessControls;
    QCheckBox* chkReadOnly;
    QPushButton* btnPlay;
    QPushButton* btnStop;
};

// The sound save dialog: every registered type and all files, and the
// data-format choice the chosen type allows. Changing the type gives the
// name that type's extension.
class TSoundSaveDialog : public QDialog {
    Q_OBJECT
public:
    explicit TSoundSaveDialog(QWidget* parent = nullptr);

    // Presets the dialog for a document: its name, its type's filter and
    // the choice of its format.
    void Preset(const QString& fileName, int typeId, const SoundFormat& format);
    void SetFilterIndex(int index);
    int GetFilterIndex() const;
    // The type of the chosen filter; the all-files entry means headerless.
    int GetTypeId() const;
    // 0 ... 3, or -1 when none is checked.
    int GetChoice() const;
    bool ChoiceEnabled(int choice) const;
    // The chosen name, with the type's extension added when it has none
    // and a specific type was chosen.
    QString GetFileName() const;

    EmbeddedFileDialog* FileDialog() const { return files; }

private:
    void ApplyType(bool replaceExtension);

    EmbeddedFileDialog* files;
    QButtonGroup* rgpDataFormat;
    QString chosen;
};
