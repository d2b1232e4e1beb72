#include "Form/FormantFileDialogs.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <algorithm>
#include <cctype>

#include "Engine/Analysis/FormantAnalyze.h"
#include "Engine/Wave/Wave.h"

namespace {

const char* Suffix(FormantFileKind kind) {
    return kind == FormantFileKind::Binary ? "xfn" : "txt";
}

std::unique_ptr<QFileDialog> MakeDialog(QWidget* parent) {
    auto dialog = std::make_unique<QFileDialog>(parent);
    dialog->setOption(QFileDialog::DontUseNativeDialog, true);
    dialog->setNameFilters(FormantFileFilters());
    return dialog;
}

}  // namespace

QStringList FormantFileFilters() {
    return {QCoreApplication::translate("FormantFileDialogs", "テキストファイル (*.txt)"),
            QCoreApplication::translate("FormantFileDialogs", "フォルマントファイル (*.xfn)")};
}

bool CanImportFormants(const Wave& wave) {
    return wave.FrameCount() != 0;
}

bool CanExportFormants(const TFormantAnalyze& formants) {
    return formants.GetCount() != 0;
}

std::unique_ptr<QFileDialog> MakeFormantImportDialog(QWidget* parent) {
    auto dialog = MakeDialog(parent);
    dialog->setWindowTitle(
        QCoreApplication::translate("FormantFileDialogs", "フォルマント分析結果のインポート"));
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setDefaultSuffix("txt");
    return dialog;
}

FormantFileKind SelectedFormantKind(const QFileDialog& dialog) {
    return FormantFileFilters().indexOf(dialog.selectedNameFilter()) == 1 ? FormantFileKind::Binary
                                                                          : FormantFileKind::Text;
}

bool ImportFormantFile(TFormantAnalyze& formants, const std::string& path, FormantFileKind kind) {
    return kind == FormantFileKind::Binary ? formants.LoadBinary(path) : formants.LoadText(path);
}

std::string FormantExportProposal(const TFormantAnalyze& formants, const std::string& soundFile) {
    const std::string& name = formants.GetFileName().empty() ? soundFile : formants.GetFileName();
    const QFileInfo info(QString::fromStdString(name));
    if (info.suffix().isEmpty()) {
        return name;
    }
    return name.substr(0, name.size() - info.suffix().toStdString().size() - 1);
}

FormantFileKind FormantExportPreselection(const TFormantAnalyze& formants) {
    return HasFormantExtension(formants.GetFileName(), true) ? FormantFileKind::Binary
                                                             : FormantFileKind::Text;
}

std::unique_ptr<QFileDialog> MakeFormantExportDialog(QWidget* parent,
                                                     const TFormantAnalyze& formants,
                                                     const std::string& soundFile) {
    auto dialog = MakeDialog(parent);
    dialog->setWindowTitle(
        QCoreApplication::translate("FormantFileDialogs", "フォルマント分析結果のエクスポート"));
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setOption(QFileDialog::DontConfirmOverwrite, false);
    const FormantFileKind kind = FormantExportPreselection(formants);
    dialog->selectNameFilter(FormantFileFilters()[static_cast<int>(kind)]);
    dialog->setDefaultSuffix(Suffix(kind));
    dialog->selectFile(QString::fromStdString(FormantExportProposal(formants, soundFile)));
    QFileDialog* raw = dialog.get();
    QObject::connect(raw, &QFileDialog::filterSelected, raw, [raw](const QString& filter) {
        raw->setDefaultSuffix(FormantFileFilters().indexOf(filter) == 1 ? "xfn" : "txt");
    });
    return dialog;
}

std::string FormantExportTarget(const std::string& chosen, FormantFileKind kind) {
    const bool binary = kind == FormantFileKind::Binary;
    return HasFormantExtension(chosen, binary) ? chosen : chosen + "." + Suffix(kind);
}

bool ExportFormantFile(TFormantAnalyze& formants, const std::string& chosen, FormantFileKind kind) {
    const std::string target = FormantExportTarget(chosen, kind);
    return kind == FormantFileKind::Binary ? formants.SaveBinary(target)
                                           : formants.SaveText(target);
}
