#include "gradebook/roster_reading.h"

#include "saving/gbk.h"

#include <QHash>
#include <QRegularExpression>
#include <QStringDecoder>
#include <algorithm>
#include <array>

namespace mivora {
namespace {

// A cell's text without the spaces around it; inside a Chinese name (which spreadsheets pad to
// line up two-character names with three: "张  三") without spaces at all.
QString Tidy(const QString& cell)
{
    QString text = cell.trimmed(); // also U+3000, the full-width space, and no-break spaces
    const bool chinese = std::any_of(text.cbegin(), text.cend(), [](QChar character) {
        return character.script() == QChar::Script_Han;
    });
    if (chinese)
        text.remove(QRegularExpression(QStringLiteral("\\s+"),
                                       QRegularExpression::UseUnicodePropertiesOption));
    return text;
}

bool IsNumber(const QString& cell)
{
    const QString number = TidyNumber(cell);
    return !number.isEmpty() && std::all_of(number.cbegin(), number.cend(), [](QChar character) {
        return character >= u'0' && character <= u'9';
    });
}

bool IsBlank(const QStringList& row)
{
    return std::all_of(row.cbegin(), row.cend(),
                       [](const QString& cell) { return Tidy(cell).isEmpty(); });
}

// The column that holds the 学号 among a table's first two: the one whose cells are numbers
// more often; none for a table of names alone.
std::optional<int> NumberColumn(const std::vector<QStringList>& rows)
{
    std::array<int, 2> numbers{};
    bool twoColumns = false;
    for (const QStringList& row : rows) {
        for (int column = 0; column < std::min<int>(2, row.size()); ++column)
            numbers[static_cast<std::size_t>(column)] += IsNumber(row[column]) ? 1 : 0;
        twoColumns = twoColumns || (row.size() > 1 && !Tidy(row[1]).isEmpty());
    }
    if (!twoColumns)
        return numbers[0] * 2 > static_cast<int>(rows.size()) ? std::optional(0) : std::nullopt;
    return numbers[1] > numbers[0] ? 1 : 0;
}

} // namespace

QString TidyNumber(const QString& cell)
{
    // Full-width digits, as an input method types them, become ASCII ones.
    return Tidy(cell).normalized(QString::NormalizationForm_KC);
}

QString TidyName(const QString& cell)
{
    return Tidy(cell);
}

std::vector<QStringList> SplitTable(const QString& text)
{
    // Copied cells are separated by tabs; a CSV file's by commas, with quotes around a cell that
    // holds one.
    const QChar separator = text.contains(u'\t') ? u'\t' : u',';
    std::vector<QStringList> rows(1);
    QString cell;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar character = text[i];
        if (quoted) {
            if (character == u'"' && i + 1 < text.size() && text[i + 1] == u'"')
                cell += text[++i];
            else if (character == u'"')
                quoted = false;
            else
                cell += character;
        } else if (character == u'"' && cell.isEmpty()) {
            quoted = true;
        } else if (character == separator) {
            rows.back().append(std::exchange(cell, {}));
        } else if (character == u'\r' || character == u'\n') {
            if (character == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
            rows.back().append(std::exchange(cell, {}));
            rows.emplace_back();
        } else {
            cell += character;
        }
    }
    rows.back().append(cell);
    return rows;
}

RosterReading ReadRoster(const std::vector<QStringList>& rows)
{
    RosterReading reading;
    std::vector<std::pair<int, QStringList>> filled; // the line, from 1, and its cells
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (!IsBlank(rows[i]))
            filled.emplace_back(static_cast<int>(i) + 1, rows[i]);
    }
    std::vector<QStringList> cells;
    for (const auto& [line, row] : filled)
        cells.push_back(row);
    const std::optional<int> numberColumn = NumberColumn(cells);
    const int nameColumn = numberColumn == 0 ? 1 : 0;
    // A first row whose 学号 is not a number where the others' are (or that names its columns)
    // is the header.
    if (!filled.empty()) {
        const QStringList& first = filled.front().second;
        const QString firstText = first.join(u' ');
        const bool header = numberColumn ? !IsNumber(first.value(*numberColumn))
                                         : firstText.contains(QStringLiteral("姓名")) ||
                                               firstText.contains(QStringLiteral("名字"));
        if (header) {
            reading.notes << QStringLiteral("第 %1 行是表头，没有加进去").arg(filled.front().first);
            filled.erase(filled.begin());
        }
    }
    QHash<QString, int> lineOfNumber;
    int nextNumber = 0;
    for (const auto& [line, row] : filled) {
        RosterEntry entry{numberColumn ? TidyNumber(row.value(*numberColumn))
                                       : QStringLiteral("%1").arg(++nextNumber, 2, 10, QChar(u'0')),
                          TidyName(row.value(nameColumn)), line};
        if (entry.number.isEmpty())
            reading.problems << QStringLiteral("第 %1 行没有学号").arg(line);
        if (entry.name.isEmpty())
            reading.problems << QStringLiteral("第 %1 行没有姓名").arg(line);
        if (entry.name.size() > LongestPupilName)
            reading.problems << QStringLiteral("第 %1 行的姓名有 %2 个字，最多 %3 个字")
                                    .arg(line)
                                    .arg(entry.name.size())
                                    .arg(LongestPupilName);
        if (const auto earlier = lineOfNumber.constFind(entry.number);
            !entry.number.isEmpty() && earlier != lineOfNumber.cend())
            reading.problems << QStringLiteral("第 %1 行和第 %2 行的学号都是 %3")
                                    .arg(line)
                                    .arg(*earlier)
                                    .arg(entry.number);
        else
            lineOfNumber.insert(entry.number, line);
        reading.pupils.push_back(entry);
    }
    if (reading.pupils.size() > MostPupilsInAClass)
        reading.problems
            << QStringLiteral("名单里有 %1 名学生，一个班最多 %2 名（全班的练习一次最多印 %2 份）")
                   .arg(reading.pupils.size())
                   .arg(MostPupilsInAClass);
    return reading;
}

std::optional<QString> DecodeRosterFile(const QByteArray& bytes)
{
    const auto decoded = [](QStringDecoder decoder,
                            const QByteArray& text) -> std::optional<QString> {
        QString result = decoder.decode(text);
        if (decoder.hasError())
            return std::nullopt;
        return result;
    };
    // A byte-order mark says the encoding; the decoder leaves it out of the text.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return decoded(QStringDecoder(QStringDecoder::Utf8), bytes);
    if (bytes.startsWith("\xFF\xFE"))
        return decoded(QStringDecoder(QStringDecoder::Utf16LE), bytes);
    if (bytes.startsWith("\xFE\xFF"))
        return decoded(QStringDecoder(QStringDecoder::Utf16BE), bytes);
    // GBK text is rarely valid UTF-8 (its two-byte characters do not form UTF-8's sequences), so
    // text that is valid UTF-8 is taken as such.
    if (auto utf8 = decoded(QStringDecoder(QStringDecoder::Utf8), bytes))
        return utf8;
    return DecodeGbk(bytes);
}

} // namespace mivora
