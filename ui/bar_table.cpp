/*
 * Draws a table whose last column is a bar chart. setRows() stores each row's share under
 * ShareRole beside the bar's text, and the delegate set on the last column reads both back at
 * paint time, so the items are the one link between filling and drawing. The column count comes
 * from the headers and stays fixed, while the row count follows the data.
 */
#include "ui/bar_table.h"

#include <QHeaderView>
#include <QPainter>
#include <QStyledItemDelegate>

namespace mivora {
namespace {

class BarDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override
    {
        QStyleOptionViewItem background = option;
        initStyleOption(&background, index);
        // The style paints only the cell's background and selection here. With the text left in,
        // it would be drawn once under the bar and again below.
        background.text.clear();
        option.widget->style()->drawControl(QStyle::CE_ItemViewItem, &background, painter,
                                            option.widget);
        // An item without a share gives 0 and so no bar. For a cell 106 pixels wide, the insets
        // leave 100, and a share of 0.35 makes a bar of 35.
        const double share = std::clamp(index.data(BarTable::ShareRole).toDouble(), 0.0, 1.0);
        constexpr int Inset = 3; // pixels between the bar and its cell's edges
        QRect bar = option.rect.adjusted(Inset, Inset, -Inset, -Inset);
        bar.setWidth(static_cast<int>(bar.width() * share));
        painter->fillRect(bar, option.palette.color(QPalette::Highlight).lighter(150));
        painter->setPen(option.palette.color(QPalette::Text));
        painter->drawText(option.rect.adjusted(2 * Inset, 0, 0, 0),
                          Qt::AlignVCenter | Qt::AlignLeft, index.data().toString());
    }
};

} // namespace

BarTable::BarTable(const QStringList& headers, QWidget* parent)
    : QTableWidget(0, static_cast<int>(headers.size()), parent)
{
    setHorizontalHeaderLabels(headers);
    // A view does not own its delegate, so the table is made its parent to have it deleted.
    setItemDelegateForColumn(static_cast<int>(headers.size()) - 1, new BarDelegate(this));
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    verticalHeader()->hide();
    horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    horizontalHeader()->setStretchLastSection(true);
}

void BarTable::setRows(const std::vector<Row>& rows)
{
    setRowCount(static_cast<int>(rows.size()));
    const int barColumn = columnCount() - 1;
    for (int row = 0; row < rowCount(); ++row) {
        const Row& given = rows[static_cast<std::size_t>(row)];
        // value() gives an empty string where a row has fewer cells than there are columns.
        for (int column = 0; column < barColumn; ++column)
            setItem(row, column, new QTableWidgetItem(given.cells.value(column)));
        auto* bar = new QTableWidgetItem(given.barText);
        bar->setData(ShareRole, given.share);
        setItem(row, barColumn, bar);
    }
}

} // namespace mivora
