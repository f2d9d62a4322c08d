// The PDF text maps set back to the ideographs that were drawn, on small hand-made maps in each
// form a map line can take.
#include "typeset/pdf_text_map.h"

#include <QTest>

class PdfTextMapTest : public QObject
{
    Q_OBJECT

private slots:
    void setsRadicalsBackToIdeographs_data();
    void setsRadicalsBackToIdeographs();
};

void PdfTextMapTest::setsRadicalsBackToIdeographs_data()
{
    QTest::addColumn<QByteArray>("map");
    QTest::addColumn<QByteArray>("expected");

    // Entries are changed one by one: the digit 0031 stays between its changed neighbours.
    // Lower-case hex is read too, and replacements are written in upper case.
    QTest::newRow("a glyph array, as Qt writes it")
        << QByteArray("2 beginbfrange\n<0000> <0000> <0000>\n"
                      "<0001> <0004> [<2F47> <2eda> <0031> <31D2>]\nendbfrange\n")
        << QByteArray("2 beginbfrange\n<0000> <0000> <0000>\n"
                      "<0001> <0004> [<65E5> <9875> <0031> <4E3F>]\nendbfrange\n");
    // Only the second value of a line is text. The 2F47 on the left is a glyph code and must stay,
    // although it looks like a radical.
    QTest::newRow("single glyphs")
        << QByteArray("2 beginbfchar\n<0005> <2F64>\n<2F47> <7B2C>\nendbfchar\n")
        << QByteArray("2 beginbfchar\n<0005> <7528>\n<2F47> <7B2C>\nendbfchar\n");
    // A range of three counts on from its first character, so changing the start would change the
    // other two as well. A range of one has no such followers.
    QTest::newRow("a run of glyphs stays, a range of one is set back")
        << QByteArray("2 beginbfrange\n<0001> <0003> <2F47>\n<0009> <0009> <2F47>\nendbfrange\n")
        << QByteArray("2 beginbfrange\n<0001> <0003> <2F47>\n<0009> <0009> <65E5>\nendbfrange\n");
    // D840DC00 is one character written as two code units, and text outside a map block is left
    // alone.
    QTest::newRow("two code units and text outside the maps stay")
        << QByteArray("<2F47> beginbfchar\n<0001> <D840DC00>\nendbfchar\n<2F47>")
        << QByteArray("<2F47> beginbfchar\n<0001> <D840DC00>\nendbfchar\n<2F47>");
}

void PdfTextMapTest::setsRadicalsBackToIdeographs()
{
    QFETCH(QByteArray, map);
    QFETCH(QByteArray, expected);
    QCOMPARE(mivora::WithIdeographsReadBack(map), expected);
}

QTEST_GUILESS_MAIN(PdfTextMapTest)
#include "pdf_text_map_test.moc"
