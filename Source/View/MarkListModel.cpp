#include "View/MarkListModel.h"

#include <QHeaderView>
#include <QItemSelection>
#include <QItemSelectionModel>
#include <QPixmap>
#include <QStyle>
#include <QTableView>
#include <algorithm>

#include "View/MarkGlyphs.h"
#include "View/MarkView.h"
#include "View/ViewColor.h"

namespace {

// Row backgrounds by channel: white for all channels and mono sounds, light
// blue for the first channel, light red for the second (0x00BBGGRR).
constexpr uint32_t kAllChannelsBgr = 0xFFFFFF;
constexpr uint32_t kFirstChannelBgr = 0xFFE0E0;
constexpr uint32_t kSecondChannelBgr = 0xE0E0FF;
constexpr const char* kChannelLetters[] = {"C", "L", "R"};
constexpr int kLockGlyphEntry = 2;

double SecondsOf(uint64_t frames, uint32_t rate) {
    return rate == 0 ? 0.0 : static_cast<double>(frames) / rate;
}

}  // namespace

MarkListModel::MarkListModel(MarkObject& marks_, QObject* parent)
    : QAbstractTableModel(parent), marks(marks_) {
    lockIcon = QIcon(QPixmap::fromImage(MakeMarkGlyph(kLockGlyphEntry, 0)));
    Rebuild();
}

int MarkListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows.size());
}

int MarkListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kColumnCount;
}

void MarkListModel::Rebuild() {
    beginResetModel();
    rows.clear();
    rowOfMark.assign(static_cast<size_t>(marks.Count()), -1);
    for (int32_t i = 0; i < marks.Count(); ++i) {
        if (marks.Item(i)->IsVisible()) {
            rowOfMark[static_cast<size_t>(i)] = static_cast<int>(rows.size());
            rows.push_back(i);
        }
    }
    endResetModel();
}

void MarkListModel::RefreshRows() {
    if (!rows.empty()) {
        emit dataChanged(index(0, 0), index(static_cast<int>(rows.size()) - 1, kColumnCount - 1));
    }
}

void MarkListModel::SetPeriodListView(bool value) {
    if (value != periodListView) {
        periodListView = value;
        RefreshRows();
    }
}

int32_t MarkListModel::RowToMark(int row) const {
    return row >= 0 && row < static_cast<int>(rows.size()) ? rows[static_cast<size_t>(row)] : -1;
}

int MarkListModel::MarkToRow(int32_t markIndex) const {
    return markIndex >= 0 && markIndex < static_cast<int32_t>(rowOfMark.size())
               ? rowOfMark[static_cast<size_t>(markIndex)]
               : -1;
}

QString MarkListModel::CellText(int row, int column) const {
    const MarkItem* mark = marks.Item(RowToMark(row));
    if (mark == nullptr) {
        return {};
    }
    const uint32_t rate = marks.GetFormat().GetSamplingRate();
    switch (column) {
        case kChannelColumn: {
            const int32_t channel = std::clamp(mark->GetChannel(), 0, 2);
            return marks.GetFormat().GetChannels() >= 2
                       ? QString::fromLatin1(kChannelLetters[channel])
                       : QString();
        }
        case kNumberColumn:
            return QString::number(mark->GetChannelIndex() + 1);
        case kTimeColumn:
            if (periodListView) {
                return QString::asprintf("%09.3f - %09.3f", SecondsOf(mark->GetPosition(), rate),
                                         SecondsOf(mark->GetEnd(), rate));
            }
            return QString::asprintf("%10.3f", SecondsOf(mark->GetPosition(), rate));
        case kLabelColumn:
            return QString::fromStdString(mark->GetLabel());
        default:
            return {};
    }
}

QVariant MarkListModel::data(const QModelIndex& index, int role) const {
    const MarkItem* mark = marks.Item(RowToMark(index.row()));
    if (!index.isValid() || mark == nullptr) {
        return {};
    }
    switch (role) {
        case Qt::DisplayRole:
            return CellText(index.row(), index.column());
        case Qt::DecorationRole:
            if (index.column() == kChannelColumn && mark->IsLocked()) {
                return lockIcon;
            }
            return {};
        case Qt::TextAlignmentRole:
            // Times and numbers line up on their last digit.
            if (index.column() == kTimeColumn || index.column() == kNumberColumn) {
                return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
            }
            return {};
        case Qt::ForegroundRole:
            return MarkColourOf(marks.GetColorTable(), mark->GetColorIndex(), true);
        case Qt::BackgroundRole: {
            if (marks.GetFormat().GetChannels() < 2 || mark->GetChannel() == 0) {
                return ColorFromBgr(kAllChannelsBgr);
            }
            return ColorFromBgr(mark->GetChannel() == 1 ? kFirstChannelBgr : kSecondChannelBgr);
        }
        default:
            return {};
    }
}

QVariant MarkListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) {
        return {};
    }
    switch (section) {
        case kChannelColumn:
            return QStringLiteral("ch");
        case kNumberColumn:
            return QStringLiteral("No.");
        case kTimeColumn:
            return tr("時間");
        case kLabelColumn:
            return tr("ラベル");
        default:
            return {};
    }
}

MarkListView::MarkListView(QTableView& view_, MarkObject& marks_, bool periodListView)
    : view(view_), marks(marks_), model(marks_) {
    model.SetPeriodListView(periodListView);
    view.setModel(&model);
    view.setSelectionBehavior(QAbstractItemView::SelectRows);
    view.setSelectionMode(QAbstractItemView::ExtendedSelection);
    view.setEditTriggers(QAbstractItemView::NoEditTriggers);
    view.verticalHeader()->hide();
    view.verticalHeader()->setDefaultSectionSize(view.fontMetrics().height() + 2);
    view.horizontalHeader()->setStretchLastSection(true);
    SetPeriodListView(periodListView);
    connect(view.selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &MarkListView::OnListSelectionChanged);
    marks.AddObserver(
        CallbackMethod<MarkListView, MarkUpdateFlags>(this, &MarkListView::OnMarksChanged));
    SyncSelectionToList();
}

MarkListView::~MarkListView() {
    marks.RemoveObserver(
        CallbackMethod<MarkListView, MarkUpdateFlags>(this, &MarkListView::OnMarksChanged));
    view.setModel(nullptr);
}

void MarkListView::SetPeriodListView(bool value) {
    model.SetPeriodListView(value);
    // The design widths, or wider where the list's font needs it to show a
    // whole time ("%10.3f", or two "%09.3f" with the dash between).
    const int digits = view.fontMetrics().horizontalAdvance(QString(value ? 21 : 10, '0'));
    const int padding = 2 * view.style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 8;
    view.setColumnWidth(
        MarkListModel::kTimeColumn,
        std::max(value ? kPeriodTimeColumnWidth : kTimeColumnWidth, digits + padding));
}

void MarkListView::OnMarksChanged(MarkUpdateFlags& flags) {
    if (flags.AnyContent()) {
        syncing = true;  // the reset clears the view's selection: not the marks'
        model.Rebuild();
        syncing = false;
        ++rebuilds;
    }
    SyncSelectionToList();
}

void MarkListView::SyncSelectionToList() {
    QItemSelectionModel* selection = view.selectionModel();
    if (selection == nullptr) {
        return;
    }
    // Runs of consecutive rows become one range each, so selecting all of
    // ten thousand marks is one range, not ten thousand.
    std::vector<int> selectedRows;
    for (const MarkItem* mark : marks.GetSelection()) {
        const int row = model.MarkToRow(mark->GetIndex());
        if (row >= 0) {
            selectedRows.push_back(row);
        }
    }
    std::sort(selectedRows.begin(), selectedRows.end());
    QItemSelection ranges;
    const int lastColumn = MarkListModel::kColumnCount - 1;
    for (size_t i = 0; i < selectedRows.size();) {
        size_t j = i;
        while (j + 1 < selectedRows.size() && selectedRows[j + 1] <= selectedRows[j] + 1) {
            ++j;
        }
        ranges.select(model.index(selectedRows[i], 0), model.index(selectedRows[j], lastColumn));
        i = j + 1;
    }
    syncing = true;
    selection->select(ranges, QItemSelectionModel::ClearAndSelect);
    if (const MarkItem* last = marks.LastSelected()) {
        const int row = model.MarkToRow(last->GetIndex());
        if (row >= 0) {
            selection->setCurrentIndex(model.index(row, 0), QItemSelectionModel::NoUpdate);
        }
    }
    syncing = false;
}

void MarkListView::OnListSelectionChanged(const QItemSelection&, const QItemSelection&) {
    if (!syncing) {
        SyncSelectionFromList();
        emit listSelectionEdited();
    }
}

void MarkListView::SyncSelectionFromList() {
    QItemSelectionModel* selection = view.selectionModel();
    if (selection == nullptr) {
        return;
    }
    std::vector<char> wanted(static_cast<size_t>(marks.Count()), 0);
    for (const QItemSelectionRange& range : selection->selection()) {
        for (int row = range.top(); row <= range.bottom(); ++row) {
            const int32_t index = model.RowToMark(row);
            if (index >= 0) {
                wanted[static_cast<size_t>(index)] = 1;
            }
        }
    }
    syncing = true;
    {
        MarkBracket bracket(marks);
        for (int32_t i = 0; i < marks.Count(); ++i) {
            marks.Item(i)->SetSelected(wanted[static_cast<size_t>(i)] != 0);
        }
    }
    syncing = false;
}
