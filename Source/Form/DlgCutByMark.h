#pragma once

#include <QWizard>

#include "Engine/Mark/SplitWave.h"

class QButtonGroup;
class QLabel;
class QLineEdit;
class QSpinBox;

// The cut-by-mark wizard ("波形切り出し"): the way of cutting, the base name,
// type and extension of the files, the output folder, the margin, and a
// summary before the run. It only gathers the choices; the editor runs the
// cut with them.
class TfrmCutByMark : public QWizard {
    Q_OBJECT
public:
    TfrmCutByMark(const QString& soundPath, QWidget* parent = nullptr);

    SplitMode Mode() const;
    SplitFileType FileType() const;
    QString BaseName() const;
    QString Extension() const;
    QString Folder() const;
    int MarginMs() const;
    // Sets up a cut with the choices.
    void Configure(CSplitWave& split) const;

    void SetMode(SplitMode mode);
    void SetFileTypeIndex(int index);  // 0 WAVE ... 4 PCM, as the buttons
    void SetFolder(const QString& folder);
    void SetBaseName(const QString& name);

protected:
    void initializePage(int id) override;

private:
    QWizardPage* MakeWayPage();
    QWizardPage* MakeFilePage();
    QWizardPage* MakeFolderPage();
    QWizardPage* MakeMarginPage();
    QWizardPage* MakeRunPage();

    QButtonGroup* ways = nullptr;
    QButtonGroup* types = nullptr;
    QLineEdit* baseName = nullptr;
    QLineEdit* extension = nullptr;
    QLineEdit* folder = nullptr;
    QSpinBox* margin = nullptr;
    QLabel* summary = nullptr;
};
