#pragma once

// An editor of the test's main window with helpers for its mark commands:
// opening a sound, triggering commands by name, answering file dialogs and
// adding marks at frames.
#include <gtest/gtest.h>

#include <QAction>
#include <QFileDialog>
#include <string>
#include <vector>

#include "Engine/Mark/MarkObject.h"
#include "Form/FormTestSupport.h"
#include "Form/WndEdit.h"
#include "View/WaveControl.h"

namespace formtest {

class EditorMarksFixture : public MainWindowFixture {
protected:
    TfrmEdit* Open(const std::string& path) {
        EXPECT_TRUE(window->OpenWaveFile(QString::fromStdString(path), {}, false));
        Pump();
        return window->ActiveEditor();
    }
    // Answers file dialogs with a path and a filter entry.
    void AnswerFile(const std::string& path, int entry = 0) {
        window->dialogs = [path, entry](QDialog& dialog) {
            auto* files = dynamic_cast<QFileDialog*>(&dialog);
            if (files == nullptr)
                return int(QDialog::Rejected);
            if (entry < files->nameFilters().size())
                files->selectNameFilter(files->nameFilters()[entry]);
            files->selectFile(QString::fromStdString(path));
            return int(QDialog::Accepted);
        };
    }
    static std::vector<uint32_t> Positions(TfrmEdit* e) {
        std::vector<uint32_t> positions;
        for (int32_t i = 0; e->Marks() != nullptr && i < e->Marks()->Count(); ++i)
            positions.push_back(e->Marks()->Item(i)->GetPosition());
        return positions;
    }
    // A new mark set with marks at these frames.
    void AddMarks(TfrmEdit* e, const std::vector<uint32_t>& frames) {
        if (e->Marks() == nullptr)
            Trigger(e, "actFile_NewMarkFile");
        for (uint32_t frame : frames) {
            e->GetWaveControl().SetSelection({frame, 0});
            Trigger(e, "actMark_Add");
        }
    }
};

}  // namespace formtest
