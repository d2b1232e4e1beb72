#pragma once

#include <QAbstractTableModel>
#include <QIcon>
#include <QObject>
#include <cstdint>
#include <vector>

#include "Engine/Mark/MarkObject.h"

class QItemSelection;
class QTableView;

// The rows of the mark list: every visible mark of the set, in mark order,
// in four columns: the channel letter (for sounds of two or more channels),
// the number within the channel, the time (or start and end), the label.
class MarkListModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column { kChannelColumn = 0, kNumberColumn, kTimeColumn, kLabelColumn, kColumnCount };

    explicit MarkListModel(MarkObject& marks, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    // Rebuilds the rows from the set (a reset: the marks changed).
    void Rebuild();
    // Repaints every row without a reset (colours and locks of the same
    // marks).
    void RefreshRows();
    void SetPeriodListView(bool value);
    bool GetPeriodListView() const { return periodListView; }

    int32_t RowToMark(int row) const;
    int MarkToRow(int32_t markIndex) const;

    // The texts of one row, as the list shows them.
    QString CellText(int row, int column) const;

private:
    MarkObject& marks;
    std::vector<int32_t> rows;  // mark indexes
    std::vector<int> rowOfMark;
    bool periodListView = false;
    QIcon lockIcon;
};

// Keeps a table view of the mark list in step with the mark set: a change
// of the marks rebuilds the rows (only when more than the selection
// changed) and copies the marks' selection into the view; a change of the
// selection in the view is copied into the marks.
class MarkListView : public QObject {
    Q_OBJECT

public:
    static constexpr int kTimeColumnWidth = 65;
    static constexpr int kPeriodTimeColumnWidth = 130;

    MarkListView(QTableView& view, MarkObject& marks, bool periodListView);
    ~MarkListView() override;

    MarkListModel& GetModel() { return model; }
    QTableView& GetView() { return view; }
    void SetPeriodListView(bool value);
    int32_t RowToMark(int row) const { return model.RowToMark(row); }
    int MarkToRow(int32_t index) const { return model.MarkToRow(index); }
    // How often the rows were rebuilt (a selection alone rebuilds none).
    int RebuildCount() const { return rebuilds; }

    // Copies the view's selection into the marks' Selected flags, in one
    // bracket.
    void SyncSelectionFromList();
    // Copies the marks' selection into the view, focusing the row of the
    // last selected mark.
    void SyncSelectionToList();

signals:
    // The user changed the selection in the view; the marks hold it already.
    void listSelectionEdited();

private:
    void OnMarksChanged(MarkUpdateFlags& flags);
    void OnListSelectionChanged(const QItemSelection&, const QItemSelection&);

    QTableView& view;
    MarkObject& marks;
    MarkListModel model;
    bool syncing = false;
    int rebuilds = 0;
};
