#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <string>

class QFileDialog;
class QWidget;
class TFormantAnalyze;
class Wave;

// The file side of the formant view's commands "フォルマント分析結果の
// インポート...", "...のエクスポート..." and "...のクリア": the dialogs, set up
// and ready to run, and what is done with the file chosen. The view binds
// the commands; its enable rules are the two Can... functions.

enum class FormantFileKind { Text = 0, Binary = 1 };

// The dialogs' filters in their order; the filter chosen decides the type.
QStringList FormantFileFilters();

bool CanImportFormants(const Wave& wave);                 // the sound is not empty
bool CanExportFormants(const TFormantAnalyze& formants);  // there are tracks

// An open dialog for an existing file, default extension "txt".
std::unique_ptr<QFileDialog> MakeFormantImportDialog(QWidget* parent);
// The type of the filter selected in either dialog.
FormantFileKind SelectedFormantKind(const QFileDialog& dialog);
// Reads the file as the kind says, whatever its extension.
bool ImportFormantFile(TFormantAnalyze& formants, const std::string& path, FormantFileKind kind);

// The name the export proposes: the formant document's name, or without one
// the sound file's, with its extension removed.
std::string FormantExportProposal(const TFormantAnalyze& formants, const std::string& soundFile);
// Binary when the document's name ends in ".xfn" (in any case), else text.
FormantFileKind FormantExportPreselection(const TFormantAnalyze& formants);
// A save dialog that asks before overwriting, with the proposal and the
// preselected type; switching the type switches the default extension.
std::unique_ptr<QFileDialog> MakeFormantExportDialog(QWidget* parent,
                                                     const TFormantAnalyze& formants,
                                                     const std::string& soundFile);
// The path written: ".txt" or ".xfn" appended unless the name ends in it
// (in any case).
std::string FormantExportTarget(const std::string& chosen, FormantFileKind kind);
bool ExportFormantFile(TFormantAnalyze& formants, const std::string& chosen, FormantFileKind kind);
