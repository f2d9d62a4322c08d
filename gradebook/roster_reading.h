#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace mivora {

// A pupil as a roster gives them.
struct RosterEntry
{
    QString number; // 学号
    QString name;
    int line = 0; // where it stood, from 1, for what is said about it
};

// What a pasted or imported roster holds, and what the teacher must be told about it. Where
// `problems` is not empty the roster is not to be added as it is.
struct RosterReading
{
    std::vector<RosterEntry> pupils;
    QStringList problems; // "第 5 行和第 2 行的学号都是 07", one a line
    QStringList
        notes; // what was done that the teacher may want to know: "第 1 行是表头，没有加进去"
};

// The most pupils a class has: a named set prints one copy for each.
inline constexpr int MostPupilsInAClass = 60;
// The longest name kept: a name the printed name line cannot hold whole is refused, not cut.
inline constexpr int LongestPupilName = 40;

// A 学号 and a name as the book keeps them: spaces trimmed (a Chinese name's inner ones too, which
// spreadsheets pad names with), full-width digits made ASCII.
QString TidyNumber(const QString& cell);
QString TidyName(const QString& cell);

// Rows of cells from text copied out of a spreadsheet (tab-separated) or a CSV file
// (comma-separated, with quoted cells).
std::vector<QStringList> SplitTable(const QString& text);

// The pupils of a table of one column (names, 学号 given in order) or two (学号 and 姓名, in
// either order): blank rows and a header row left out, spaces trimmed, full-width digits read as
// digits; duplicate 学号, empty names, over-long names and too many pupils are problems.
RosterReading ReadRoster(const std::vector<QStringList>& rows);

// The text of a roster file: UTF-8 (with or without a byte-order mark), UTF-16 with one (the
// 文本文件 of spreadsheet programs), else GBK, as Chinese spreadsheet programs save CSV; the
// nothing where it is none of them.
std::optional<QString> DecodeRosterFile(const QByteArray& bytes);

} // namespace mivora
