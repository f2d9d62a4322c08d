/*
 * Turns an .xlsx workbook, a zip of XML parts, into rows of cell text. ReadXlsxRows opens the
 * archive, follows the workbook's relations to the first sheet, loads the shared strings if there
 * are any, and walks the sheet's XML once. Cells are placed by their references, so gaps before a
 * filled cell become empty strings. An archive that does not open, or a first sheet that is not
 * found or not read whole, gives one message for the teacher.
 */
#include "gradebook/spreadsheet_file.h"

#include <QDir>
#include <QFile>
#include <QXmlStreamReader>
#include <minizip/unzip.h>
#ifdef Q_OS_WIN
#include <minizip/iowin32.h>
#endif

namespace mivora {
namespace {

// The largest part of a workbook read: far more than a class's roster takes.
constexpr uLong LargestPart = 64u << 20;

// Owns the archive handle. Parts are read one at a time, since part() moves the archive's single
// current-file position; it is called only after isOpen() has returned true.
class Zip
{
public:
    explicit Zip(const QString& path) : file_(Open(QDir::toNativeSeparators(path))) {}
    ~Zip()
    {
        if (file_)
            unzClose(file_);
    }
    Zip(const Zip&) = delete;
    Zip& operator=(const Zip&) = delete;

    bool isOpen() const { return file_ != nullptr; }

    // The part's bytes; nothing where the workbook has no such part.
    std::optional<QByteArray> part(const QString& name)
    {
        if (unzLocateFile(file_, name.toUtf8().constData(), 0) != UNZ_OK)
            return std::nullopt;
        unz_file_info64 info{};
        // The declared size is checked before the buffer is allocated; a part over the limit
        // counts as missing.
        if (unzGetCurrentFileInfo64(file_, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK ||
            info.uncompressed_size > LargestPart || unzOpenCurrentFile(file_) != UNZ_OK)
            return std::nullopt;
        QByteArray bytes(static_cast<qsizetype>(info.uncompressed_size), Qt::Uninitialized);
        const int read =
            unzReadCurrentFile(file_, bytes.data(), static_cast<unsigned>(bytes.size()));
        // The part is closed even after a failed read, whose negative count cannot equal the size.
        // Closing also reports a checksum that does not match.
        const bool whole = unzCloseCurrentFile(file_) == UNZ_OK && read == bytes.size();
        return whole ? std::optional(bytes) : std::nullopt;
    }

private:
    // Windows' own file functions take a path in any language, its C library's only in the
    // system's code page; elsewhere the C library takes UTF-8.
    static unzFile Open(const QString& path)
    {
#ifdef Q_OS_WIN
        zlib_filefunc64_def files{};
        fill_win32_filefunc64W(&files);
        return unzOpen2_64(reinterpret_cast<const wchar_t*>(path.utf16()), &files);
#else
        return unzOpen64(QFile::encodeName(path).constData());
#endif
    }

    unzFile file_;
};

// The text of every <si> of the shared strings, in order (rich text's runs joined).
QStringList SharedStrings(const QByteArray& xml)
{
    QStringList strings;
    QXmlStreamReader reader(xml);
    while (!reader.atEnd()) {
        reader.readNext();
        // An entry is added even for an si element without text: cells refer to strings by
        // position, and a skipped one would shift the rest.
        if (reader.isStartElement() && reader.name() == u"si")
            strings.append(QString());
        else if (reader.isStartElement() && reader.name() == u"t" && !strings.isEmpty())
            strings.back() += reader.readElementText();
    }
    return strings;
}

// The sheet's path within the workbook: the first sheet's, through the workbook's relations.
QString FirstSheetPath(Zip& zip)
{
    const auto workbook = zip.part(QStringLiteral("xl/workbook.xml"));
    const auto relations = zip.part(QStringLiteral("xl/_rels/workbook.xml.rels"));
    if (!workbook || !relations)
        return {};
    QString id;
    // Stops at the first sheet element that has an id; the relation with that id then names the
    // sheet's part.
    for (QXmlStreamReader reader(*workbook); !reader.atEnd() && id.isEmpty();) {
        if (reader.readNext() == QXmlStreamReader::StartElement && reader.name() == u"sheet") {
            for (const QXmlStreamAttribute& attribute : reader.attributes()) {
                if (attribute.name() == u"id") // r:id, whatever the prefix
                    id = attribute.value().toString();
            }
        }
    }
    for (QXmlStreamReader reader(*relations); !reader.atEnd();) {
        if (reader.readNext() == QXmlStreamReader::StartElement &&
            reader.name() == u"Relationship" &&
            reader.attributes().value(QLatin1String("Id")) == id) {
            const QString target = reader.attributes().value(QLatin1String("Target")).toString();
            // A target is relative to xl/ unless it starts with a slash: "worksheets/sheet1.xml"
            // and "/xl/worksheets/sheet1.xml" both become "xl/worksheets/sheet1.xml", as names in
            // the archive have no leading slash.
            return target.startsWith(u'/') ? target.mid(1) : QStringLiteral("xl/") + target;
        }
    }
    return {};
}

// The column of a cell reference, from 0: "C7" is 2.
int ColumnOf(QStringView reference)
{
    int column = 0;
    for (const QChar character : reference) {
        if (!character.isLetter())
            break;
        // Letters count from 1 to 26 in base 26: in "AB12", A gives 1, B gives 1 * 26 + 2 = 28,
        // and the result is 27. With no letters it is -1, which SheetRows skips.
        column = column * 26 + (character.toUpper().unicode() - u'A' + 1);
    }
    return column - 1;
}

std::vector<QStringList> SheetRows(const QByteArray& xml, const QStringList& shared)
{
    std::vector<QStringList> rows;
    QXmlStreamReader reader(xml);
    // The type and column set at a c element hold for the v or t elements inside it.
    QString type;
    int column = 0;
    while (!reader.atEnd()) {
        reader.readNext();
        if (!reader.isStartElement())
            continue;
        if (reader.name() == u"row") {
            rows.emplace_back();
        } else if (reader.name() == u"c" && !rows.empty()) {
            type = reader.attributes().value(QLatin1String("t")).toString();
            const QStringView reference = reader.attributes().value(QLatin1String("r"));
            column =
                reference.isEmpty() ? static_cast<int>(rows.back().size()) : ColumnOf(reference);
        } else if ((reader.name() == u"v" || reader.name() == u"t") && !rows.empty() &&
                   column >= 0) {
            QString text = reader.readElementText();
            // Type s means an index into the shared strings; one past their end gives empty text.
            // Other values are taken as stored, so a 7 formatted to show as 07 reads "7".
            if (type == u"s")
                text = shared.value(text.toInt());
            QStringList& row = rows.back();
            // With values in A and C only, the row grows to three entries, the middle one empty.
            while (row.size() <= column)
                row.append(QString());
            // Appended, because an inline rich-text string spreads over several t elements.
            row[column] += text;
        }
    }
    return rows;
}

} // namespace

std::variant<std::vector<QStringList>, QString> ReadXlsxRows(const QString& path)
{
    const QString notAWorkbook = QStringLiteral("“%1”不是 Excel 或 WPS 的 .xlsx 表格，读不出来。")
                                     .arg(QDir::toNativeSeparators(path));
    Zip zip(path);
    if (!zip.isOpen())
        return notAWorkbook;
    const QString sheet = FirstSheetPath(zip);
    const auto sheetXml = sheet.isEmpty() ? std::nullopt : zip.part(sheet);
    if (!sheetXml)
        return notAWorkbook;
    // A workbook holding only numbers or inline strings may have no such part, so its absence is
    // no failure.
    const auto shared = zip.part(QStringLiteral("xl/sharedStrings.xml"));
    return SheetRows(*sheetXml, shared ? SharedStrings(*shared) : QStringList());
}

} // namespace mivora
