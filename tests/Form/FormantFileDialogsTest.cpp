#include "Form/FormantFileDialogs.h"

#include <gtest/gtest.h>

#include <QFileDialog>

#include "Engine/Analysis/FormantAnalyze.h"
#include "Engine/Wave/Wave.h"
#include "Platform/Desktop/QtAppSupport.h"
#include "Support/TestSupport.h"

namespace {

namespace ts = testsupport;

TEST(FormantFileDialogsTest, ExportProposesAndCompletesTheName) {
    ts::App();
    TFormantAnalyze formants(nullptr);
    EXPECT_FALSE(CanExportFormants(formants));
    EXPECT_EQ(FormantExportProposal(formants, "/data/speech.wav"), "/data/speech");
    EXPECT_EQ(FormantExportPreselection(formants), FormantFileKind::Text);
    formants.SetFileName("/data/old.XFN");
    EXPECT_EQ(FormantExportProposal(formants, "/data/speech.wav"), "/data/old");
    EXPECT_EQ(FormantExportPreselection(formants), FormantFileKind::Binary);

    struct Case {
        const char* chosen;
        FormantFileKind kind;
        const char* target;
    };
    const Case kCases[] = {
        {"/d/a", FormantFileKind::Text, "/d/a.txt"},
        {"/d/a.TXT", FormantFileKind::Text, "/d/a.TXT"},
        {"/d/a.txt", FormantFileKind::Binary, "/d/a.txt.xfn"},
        {"/d/a.xfn", FormantFileKind::Binary, "/d/a.xfn"},
    };
    for (const Case& c : kCases) {
        EXPECT_EQ(FormantExportTarget(c.chosen, c.kind), c.target) << c.chosen;
    }

    auto dialog = MakeFormantExportDialog(nullptr, formants, "/data/speech.wav");
    EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);
    EXPECT_EQ(dialog->nameFilters(), FormantFileFilters());
    EXPECT_EQ(SelectedFormantKind(*dialog), FormantFileKind::Binary);
    EXPECT_EQ(dialog->defaultSuffix(), "xfn");
    EXPECT_FALSE(dialog->testOption(QFileDialog::DontConfirmOverwrite));
    emit dialog->filterSelected(FormantFileFilters()[0]);
    EXPECT_EQ(dialog->defaultSuffix(), "txt");
}

TEST(FormantFileDialogsTest, ImportReadsByTheFilterWhateverTheExtension) {
    ts::App();
    ts::TempDir dir;
    TFormantAnalyze saved(nullptr);
    saved.Resize(2);
    saved.SetFormant(1, 0, {640.0f, 55.0f});
    const std::string binaryNamedTxt = dir.File("tracks.txt");
    ASSERT_TRUE(saved.SaveBinary(binaryNamedTxt));

    auto dialog = MakeFormantImportDialog(nullptr);
    EXPECT_EQ(dialog->fileMode(), QFileDialog::ExistingFile);
    EXPECT_EQ(dialog->defaultSuffix(), "txt");
    EXPECT_EQ(SelectedFormantKind(*dialog), FormantFileKind::Text);
    dialog->selectNameFilter(FormantFileFilters()[1]);
    EXPECT_EQ(SelectedFormantKind(*dialog), FormantFileKind::Binary);

    TFormantAnalyze formants(nullptr);
    EXPECT_FALSE(ImportFormantFile(formants, binaryNamedTxt, FormantFileKind::Text));
    ASSERT_TRUE(ImportFormantFile(formants, binaryNamedTxt, FormantFileKind::Binary));
    EXPECT_EQ(formants.Track(0)[1].frequency, 640.0f);
    EXPECT_TRUE(CanExportFormants(formants));

    ASSERT_TRUE(ExportFormantFile(formants, dir.File("out"), FormantFileKind::Text));
    EXPECT_EQ(formants.GetFileName(), dir.File("out.txt"));
    TFormantAnalyze again(nullptr);
    ASSERT_TRUE(ImportFormantFile(again, dir.File("out.txt"), FormantFileKind::Text));
    EXPECT_EQ(again.Track(0)[1].frequency, 640.0f);

    Wave empty;
    EXPECT_FALSE(CanImportFormants(empty));
}

}  // namespace
