#include <gtest/gtest.h>

#include <QImage>
#include <QItemSelectionModel>
#include <QPixmap>
#include <QTableView>
#include <memory>
#include <string>
#include <vector>

#include "Engine/Mark/MarkObject.h"
#include "Engine/Mark/MarkTestSupport.h"
#include "View/MarkListModel.h"
#include "View/MarkView.h"
#include "View/ViewColor.h"
#include "View/ViewTestSupport.h"

namespace {

using marktest::Format;

class MarkListFixture : public ::testing::Test {
protected:
    void SetUp() override { viewtest::EnsureApplication(); }
    void Make(uint16_t channels, bool periodListView = false) {
        list.reset();
        marks = std::make_unique<MarkObject>(Format(channels));
        view = std::make_unique<QTableView>();
        list = std::make_unique<MarkListView>(*view, *marks, periodListView);
    }
    std::vector<int> SelectedRows() const {
        std::vector<int> rows;
        for (const QModelIndex& index : view->selectionModel()->selectedRows()) {
            rows.push_back(index.row());
        }
        std::sort(rows.begin(), rows.end());
        return rows;
    }
    std::vector<std::string> SelectedLabels() const {
        std::vector<std::string> labels;
        for (int32_t i = 0; i < marks->Count(); ++i) {
            if (marks->Item(i)->IsSelected()) {
                labels.push_back(marks->Item(i)->GetLabel());
            }
        }
        return labels;
    }

    std::unique_ptr<MarkObject> marks;
    std::unique_ptr<QTableView> view;
    std::unique_ptr<MarkListView> list;
};

}  // namespace

TEST_F(MarkListFixture, RowsShowChannelNumberTimeAndLabel) {
    struct Case {
        uint16_t channels;
        bool periodListView;
        std::vector<std::vector<QString>> rows;
    };
    const Case cases[] = {
        {1, false, {{"", "1", "     0.500", "a"}, {"", "2", "     1.000", "b&c"}}},
        {1,
         true,
         {{"", "1", "00000.500 - 00000.500", "a"}, {"", "2", "00001.000 - 00001.500", "b&c"}}},
        {2, false, {{"C", "1", "     0.500", "a"}, {"R", "1", "     1.000", "b&c"}}},
    };
    for (const Case& c : cases) {
        Make(c.channels, c.periodListView);
        marks->AddMark(0, 8000, "a", 0, false);
        MarkItem* period = marks->AddMark(c.channels == 2 ? 2 : 0, 16000, "b&c", 1, true);
        period->SetLength(8000);
        MarkItem* hidden = marks->AddMark(0, 20000, "hidden", 0, false);
        hidden->SetVisible(false);
        MarkListModel& model = list->GetModel();
        ASSERT_EQ(model.rowCount(), 2) << c.channels;
        for (int row = 0; row < 2; ++row) {
            for (int column = 0; column < 4; ++column) {
                EXPECT_EQ(model.CellText(row, column), c.rows[row][column])
                    << c.channels << " channels, row " << row << " column " << column;
            }
        }
        // The design width, widened where the list's font needs more to show
        // every time whole.
        const int width = view->columnWidth(MarkListModel::kTimeColumn);
        EXPECT_GE(width, c.periodListView ? 130 : 65);
        for (int row = 0; row < 2; ++row) {
            EXPECT_GT(width, view->fontMetrics().horizontalAdvance(
                                 model.CellText(row, MarkListModel::kTimeColumn)))
                << c.channels << " channels, row " << row;
        }
        // The lock symbol only on the locked mark.
        EXPECT_FALSE(model.data(model.index(0, 0), Qt::DecorationRole).isValid());
        EXPECT_TRUE(model.data(model.index(1, 0), Qt::DecorationRole).isValid());
    }
}

TEST_F(MarkListFixture, ColoursFollowTheGroupAndTheChannel) {
    Make(2);
    marks->AddMark(0, 100, "all", 2, false);
    marks->AddMark(1, 200, "left", 9, false);  // no such group: the first group's colour
    marks->AddMark(2, 300, "right", 0, true);
    MarkListModel& model = list->GetModel();
    const ColorTable& colors = marks->GetColorTable();
    struct Case {
        int row;
        uint32_t foreground;
        uint32_t background;
    };
    const Case cases[] = {{0, colors.FindColor(2)->GetColor(), 0xFFFFFF},
                          {1, colors.FindColor(0)->GetColor(), 0xFFE0E0},
                          {2, colors.FindColor(0)->GetColor(), 0xE0E0FF}};
    for (const Case& c : cases) {
        EXPECT_EQ(model.data(model.index(c.row, 3), Qt::ForegroundRole).value<QColor>(),
                  ColorFromBgr(c.foreground))
            << c.row;
        EXPECT_EQ(model.data(model.index(c.row, 3), Qt::BackgroundRole).value<QColor>(),
                  ColorFromBgr(c.background))
            << c.row;
    }
    // The list as it shows, for looking at: row backgrounds and label colours.
    view->resize(320, 120);
    const QImage shot = view->grab().toImage();
    ASSERT_FALSE(shot.isNull());
    shot.save(QString::fromStdString(viewtest::ArtefactPath("mark_list.png")));
    // 0xFFE0E0 (blue, green, red) is light blue.
    EXPECT_EQ(ColorFromBgr(0xFFE0E0), QColor(0xE0, 0xE0, 0xFF));
}

TEST_F(MarkListFixture, TheMarksSelectionReachesTheListWithoutARebuild) {
    Make(1);
    for (uint32_t p = 0; p < 10; ++p) {
        marks->AddMark(0, p * 100, std::to_string(p), 0, false);
    }
    const int rebuilds = list->RebuildCount();
    marks->BeginUpdate();
    marks->Item(2)->SetSelected(true);
    marks->Item(3)->SetSelected(true);
    marks->Item(7)->SetSelected(true);
    marks->EndUpdate();
    EXPECT_EQ(SelectedRows(), (std::vector<int>{2, 3, 7}));
    EXPECT_EQ(view->selectionModel()->currentIndex().row(), 7);
    EXPECT_EQ(list->RebuildCount(), rebuilds);  // the selection alone rebuilds nothing
    // A change of content rebuilds, and the selection survives it.
    marks->Item(3)->SetLabel("changed");
    EXPECT_EQ(list->RebuildCount(), rebuilds + 1);
    EXPECT_EQ(SelectedRows(), (std::vector<int>{2, 3, 7}));
    EXPECT_EQ(list->GetModel().CellText(3, 3), QStringLiteral("changed"));
}

TEST_F(MarkListFixture, TheListsSelectionReachesTheMarks) {
    Make(1);
    for (uint32_t p = 0; p < 6; ++p) {
        marks->AddMark(0, p * 100, std::to_string(p), 0, false);
    }
    MarkItem* hidden = marks->Item(1);
    hidden->SetVisible(false);  // rows: 0, 2, 3, 4, 5
    QItemSelectionModel& selection = *view->selectionModel();
    MarkListModel& model = list->GetModel();
    selection.select(model.index(1, 0),
                     QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    EXPECT_EQ(SelectedLabels(), (std::vector<std::string>{"2"}));
    selection.select(QItemSelection(model.index(2, 0), model.index(4, 3)),
                     QItemSelectionModel::Select);
    EXPECT_EQ(SelectedLabels(), (std::vector<std::string>{"2", "3", "4", "5"}));
    EXPECT_EQ(list->RowToMark(1), 2);
    EXPECT_EQ(list->MarkToRow(1), -1);
    EXPECT_EQ(list->RowToMark(99), -1);
    selection.clearSelection();
    EXPECT_TRUE(SelectedLabels().empty());
}

TEST_F(MarkListFixture, SelectingEveryOneOfTenThousandMarksIsOneRange) {
    Make(1);
    marks->BeginUpdate();
    for (uint32_t p = 0; p < 10000; ++p) {
        marks->AddMark(0, p * 10, "", 0, false);
    }
    marks->EndUpdate();
    marks->BeginUpdate();
    for (int32_t i = 0; i < marks->Count(); ++i) {
        marks->Item(i)->SetSelected(true);
    }
    marks->EndUpdate();
    EXPECT_EQ(view->selectionModel()->selection().size(), 1);
    EXPECT_EQ(static_cast<int>(view->selectionModel()->selectedRows().size()), 10000);
    EXPECT_EQ(marks->SelectionCount(), 10000);
}
