#pragma once

#include <QStringList>
#include <QTableWidget>
#include <vector>

namespace mivora {

// A chart that is a table: each row a label, figures and a bar drawn across its last column in
// proportion to the row's share (0 to 1). Screen readers read it as the table it is, it prints
// as it shows, and its Chinese is the widget's own text.
class BarTable : public QTableWidget
{
    Q_OBJECT

public:
    struct Row
    {
        QStringList cells; // one a column but the bar's
        double share = 0;  // the bar's length, 0 to 1
        QString barText;   // written on the bar and read out: "35 %"
    };

    // `headers` name every column, the bar's last.
    BarTable(const QStringList& headers, QWidget* parent = nullptr);

    void setRows(const std::vector<Row>& rows);

    // Where an item keeps its bar's share: for whoever draws the bar elsewhere (on paper).
    static constexpr int ShareRole = Qt::UserRole + 1;
};

} // namespace mivora
