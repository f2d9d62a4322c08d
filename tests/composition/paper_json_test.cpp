/*
 * Pins the JSON form of problem groups and papers from both sides: what the writers put out and
 * what the readers accept or refuse. Two fixtures, Everything() and Other(), supply groups with
 * differing values, which are compared with a literal object or sent through writer and reader and
 * compared whole. The refusal tests are driven by tables: each row pairs a bad input with the
 * exact message, so rewording a message means changing its row too. RunPaperJsonTests() hands all
 * of this to Qt Test.
 */
#include "composition/paper_json.h"
#include "generation/limits.h"
#include "tests/composition/composition_suites.h"

#include <QJsonDocument>
#include <QTest>

using namespace mivora;

namespace {

// Malformed text is not reported here: fromJson() gives a null document and object() then gives an
// empty object. A typo in a literal would therefore read as a group with every key missing.
QJsonObject ObjectOf(const char* json)
{
    return QJsonDocument::fromJson(json).object();
}

// Every rule away from its default, and the choices apart from those of Other().
ProblemGroup Everything()
{
    // The values are matched to the members of GroupRules by position, so a reordered member
    // changes what this fixture sets. The run of true values would hide a swap between two
    // switches.
    GroupRules rules{{3, 40},
                     {2, 9},
                     {1, 500},
                     true,
                     true,
                     true,
                     true,
                     true,
                     true,
                     true,
                     true,
                     true,
                     true,
                     true,
                     true,
                     CarryRule::Never,
                     BorrowRule::Always,
                     DivisionForm::Decimal};
    rules.decimalPlaces = 3;
    // The shapes are picked by index and are expected in the JSON as "a÷b", "(a+b)×c" and "a−b÷c";
    // reordering either shape table breaks that comparison. Three shapes need three weights, here
    // 2, 1, 1. The title mixes curly and plain quotes so that escaping is exercised as well.
    return {{TwoNumbers(Operation::Division), BracketShapes[0], TwoStepShapes[7]},
            rules,
            37,
            AnswerPlace::FillIn,
            "“引号”与 \"quotes\" 的标题",
            {2, 1, 1},
            true};
}

ProblemGroup Other()
{
    ProblemGroup group;
    group.shapes = {ChainedSubtractionShape};
    group.rules.carry = CarryRule::Always;
    group.rules.borrow = BorrowRule::Never;
    // One number alone, unlike Everything(), so the round trip also passes through the separate
    // key.
    group.rules.otherWholeTens = true;
    group.rules.division = DivisionForm::Remainder;
    group.answerPlace = AnswerPlace::Half;
    // The limit itself has to be readable, not just counts below it.
    group.problemCount = MostGroupProblems;
    return group;
}

} // namespace

// Because Q_OBJECT stands in a .cpp, the generated .moc has to be included at the end of the same
// file, after the class.
class PaperJsonTest : public QObject
{
    Q_OBJECT

private slots:
    void groupIsWrittenWithTheTeachersKeys();
    void papersReadBackAsWritten();
    void wholeTensAreWrittenByNumber();
    void missingKeysTakeTheDefaults();
    // Qt Test pairs a slot with the one of the same name plus _data and runs the test once for
    // each row; renaming one without the other breaks the pair.
    void wrongGroupsAreRefusedByKey_data();
    void wrongGroupsAreRefusedByKey();
    void wrongPapersAreRefused_data();
    void wrongPapersAreRefused();
};

// The saved papers and the catalogue are read by this format: it changes only on purpose.
void PaperJsonTest::groupIsWrittenWithTheTeachersKeys()
{
    // QJsonObject equality ignores the order of keys but not a missing or additional one, so a
    // newly written key fails here until it is added. Order inside the lists does count.
    QCOMPARE(GroupToJson(Everything()), ObjectOf(R"({
        "题目": ["a÷b", "(a+b)×c", "a−b÷c"],
        "第一个数": [3, 40], "其余的数": [2, 9], "结果范围": [1, 500],
        "允许负值": true, "整十数": true, "运算项不相同": true, "不出乘0乘1除1": true,
        "表内乘除": true, "进位": "不进位", "退位": "必须退位", "除法": "小数", "小数位数": 3,
        "题数": 37, "答题": "填空", "标题": "“引号”与 \"quotes\" 的标题", "份数": [2, 1, 1],
        "整百数": true, "交换位置也出": true, "乘法不进位": true, "整十数和一位数": true,
        "一位数口算乘除": true,
        "三类各占一份": true})"));
}

void PaperJsonTest::papersReadBackAsWritten()
{
    // The default group in third place shows that a group with nothing set survives between and
    // beside full ones.
    const PaperRequest paper{{Everything(), Other(), ProblemGroup{}}, GroupOrder::Shuffled, true};
    const QByteArray json = PaperToJson(paper);
    QVERIFY(!json.contains('\n'));
    QString problem;
    // A failed read gives an empty optional, which never equals a filled one, so this checks
    // success and content together. The message must also stay empty on success.
    QCOMPARE(PaperFromJson(json, &problem), std::optional(paper));
    QCOMPARE(problem, QString());
    QCOMPARE(GroupFromJson(GroupToJson(Other())), std::optional(Other()));
}

// 整十数 for every number keeps its one key, as files saved before say it; one number alone
// takes a key of its own, and a file may also say both.
void PaperJsonTest::wholeTensAreWrittenByNumber()
{
    const auto tens = [](bool first, bool other) {
        ProblemGroup group;
        group.rules.firstWholeTens = first;
        group.rules.otherWholeTens = other;
        return group;
    };
    // The search is by part of the key, so it also matches 整十数和一位数; testing the value for true
    // keeps that switch out while it is off.
    const auto keys = [](const ProblemGroup& group) {
        QJsonObject written = GroupToJson(group);
        QStringList set;
        for (const QString& key : written.keys())
            if (key.contains(QStringLiteral("整十数")) && written[key].toBool())
                set << key;
        return set;
    };
    QCOMPARE(keys(tens(true, true)), QStringList{QStringLiteral("整十数")});
    QCOMPARE(keys(tens(true, false)), QStringList{QStringLiteral("第一个数是整十数")});
    QCOMPARE(keys(tens(false, true)), QStringList{QStringLiteral("其余的数是整十数")});
    QCOMPARE(keys(tens(false, false)), QStringList());
    for (const ProblemGroup& group : {tens(true, false), tens(false, true)})
        QCOMPARE(GroupFromJson(GroupToJson(group)), std::optional(group));
    // Reading is wider than writing: the single key and the pair of keys both give the same group,
    // though the writer chooses the single one.
    QCOMPARE(GroupFromJson(ObjectOf(R"({"整十数": true})")), std::optional(tens(true, true)));
    QCOMPARE(GroupFromJson(ObjectOf(R"({"第一个数是整十数": true, "其余的数是整十数": true})")),
             std::optional(tens(true, true)));
}

void PaperJsonTest::missingKeysTakeTheDefaults()
{
    // A missing key means whatever a default-constructed ProblemGroup holds, so changing a default
    // there changes how files without that key are read.
    QCOMPARE(GroupFromJson({}), std::optional(ProblemGroup{}));
    QCOMPARE(PaperFromJson("{}"), std::optional(PaperRequest{}));
    ProblemGroup few;
    few.shapes = {TwoNumbers(Operation::Addition)};
    few.problemCount = 5;
    few.rules.result = {11, 18};
    // 说明 is let through unread, even with a list as its value, while other unknown keys are
    // refused.
    QCOMPARE(GroupFromJson(ObjectOf(R"({"题目": ["a+b"], "题数": 5, "结果范围": [11, 18],
                                        "说明": ["不读"]})")),
             std::optional(few));
}

void PaperJsonTest::wrongGroupsAreRefusedByKey_data()
{
    // Column names and types must match the QFETCH lines of the test that reads them.
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("problem");
    const auto range = QStringLiteral("“结果范围”不是 0 到 9999 的两个数");
    QTest::newRow("a range of one number") << QByteArray(R"({"结果范围": [5]})") << range;
    QTest::newRow("a range of three numbers") << QByteArray(R"({"结果范围": [1, 2, 3]})") << range;
    QTest::newRow("a range not a list") << QByteArray(R"({"结果范围": 100})") << range;
    QTest::newRow("a range beyond 9999") << QByteArray(R"({"结果范围": [0, 10000]})") << range;
    QTest::newRow("a range below 0") << QByteArray(R"({"结果范围": [-1, 10]})") << range;
    QTest::newRow("a range of fractions") << QByteArray(R"({"结果范围": [0, 9.5]})") << range;
    QTest::newRow("a range of texts") << QByteArray(R"({"结果范围": ["0", "9"]})") << range;
    // Both numbers lie within 0 to 9999, so this reaches the separate check on their order.
    QTest::newRow("a range from high to low") << QByteArray(R"({"第一个数": [18, 11]})")
                                              << QStringLiteral("“第一个数”的第一个数大于第二个数");
    QTest::newRow("a switch as text")
        << QByteArray(R"({"整十数": "true"})") << QStringLiteral("“整十数”不是 true 或 false");
    QTest::newRow("a choice not offered")
        << QByteArray(R"({"进位": "进位"})")
        << QStringLiteral("“进位”只能是“不限”“不进位”“必须进位”之一");
    // 不退位 is a valid word for 退位, which shows that words are checked against their own key's
    // choices.
    QTest::newRow("a choice of another option")
        << QByteArray(R"({"除法": "不退位"})")
        << QStringLiteral("“除法”只能是“小数”“只出整除”“有余数”之一");
    QTest::newRow("too many problems")
        << QByteArray(R"({"题数": 1000})") << QStringLiteral("“题数”不是 0 到 999 的整数");
    QTest::newRow("problems as text")
        << QByteArray(R"({"题数": "20"})") << QStringLiteral("“题数”不是 0 到 999 的整数");
    QTest::newRow("no decimal places")
        << QByteArray(R"({"小数位数": 0})") << QStringLiteral("“小数位数”应当是 1 到 3");
    const auto weights = QStringLiteral("“份数”应当为每种题目写一个 1 到 99 的整数，如 [2, 1, 1]");
    // Three weights for two shapes: the list lengths must agree, even though each weight is in
    // range.
    QTest::newRow("a weight for each of fewer shapes")
        << QByteArray(R"({"题目": ["a+b", "a−b"], "份数": [2, 1, 1]})") << weights;
    QTest::newRow("a weight of 0")
        << QByteArray(R"({"题目": ["a+b", "a−b"], "份数": [2, 0]})") << weights;
    QTest::newRow("a weight of a half")
        << QByteArray(R"({"题目": ["a+b", "a−b"], "份数": [1.5, 1]})") << weights;
    QTest::newRow("shapes as one text")
        << QByteArray(R"({"题目": "a+b"})")
        << QStringLiteral("“题目”不是一列题目，应当像 [\"a+b\", \"a−b\"]");
    // The first shape is good, and the message has to quote the second, the one at fault.
    QTest::newRow("a shape of five numbers")
        << QByteArray(R"({"题目": ["a+b", "a+b+c+d+e"]})")
        << QStringLiteral("“题目”里的“a+b+c+d+e”不是能出的题目，应当像 a+b、a×b+c、(a+b)×c");
    QTest::newRow("a shape not in quotes")
        << QByteArray(R"({"题目": [1]})")
        << QStringLiteral("“题目”里的每一项都要加引号，如 \"a+b\"");
    QTest::newRow("a title not text")
        << QByteArray(R"({"标题": 3})") << QStringLiteral("“标题”不是文字（要加引号）");
    // The message lists the usable keys in a fixed order, so a new key has to be added to this
    // text as well. 说明 is accepted but not listed.
    QTest::newRow("a key mistyped")
        << QByteArray(R"({"题数": 20, "结果范畴": [0, 10]})")
        << QStringLiteral(
               "不认识的键“结果范畴”（能用的有“题目”、“第一个数”、“其余的数”、“结果范围”、"
               "“允许负值”、“整十数”、“第一个数是整十数”、“其余的数是整十数”、“运算项不相同”、"
               "“不出乘0乘1除1”、“表内乘除”、“进位”、“退位”、"
               "“除法”、“小数位数”、“题数”、“答题”、“标题”、“份数”、“交换位置也出”、“乘法不进位”、“"
               "整十数和一位数”、“三类各占一份”、“整百数”、“第一个数是整百数”、“其余的数是整百数”、"
               "“一位数口算乘除”"
               "）");
}

void PaperJsonTest::wrongGroupsAreRefusedByKey()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, problem);
    QString said;
    // The row's JSON must itself be well formed; broken text would become an empty object, which
    // is accepted, and the row would fail here.
    QVERIFY(!GroupFromJson(QJsonDocument::fromJson(json).object(), &said));
    QCOMPARE(said, problem);
}

void PaperJsonTest::wrongPapersAreRefused_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("problem");
    QTest::newRow("not JSON") << QByteArray("{\n\"顺序\": \"按组\",\n\"组\": [,]\n}")
                              << QStringLiteral("不是有效的 JSON：第 3 行有错");
    QTest::newRow("empty") << QByteArray() << QStringLiteral("不是有效的 JSON：第 1 行有错");
    QTest::newRow("a list") << QByteArray("[]")
                            << QStringLiteral("不是一个 JSON 对象（应当以 { 开始）");
    QTest::newRow("an order not offered")
        << QByteArray(R"({"顺序": "随机"})") << QStringLiteral("“顺序”只能是“按组”“打乱”之一");
    QTest::newRow("no repeats as a number") << QByteArray(R"({"不出重复的题": 1})")
                                            << QStringLiteral("“不出重复的题”不是 true 或 false");
    QTest::newRow("groups not a list")
        << QByteArray(R"({"组": {}})") << QStringLiteral("“组”不是一列组，应当像 [{…}, {…}]");
    // The empty first group is valid and takes the defaults, so the number 3 is reported as group
    // 2, counting from 1.
    QTest::newRow("a group not an object")
        << QByteArray(R"({"组": [{}, 3]})") << QStringLiteral("第 2 组不是用 { } 括起的一组");
    // A group's own message is passed on behind its place in the list.
    QTest::newRow("a wrong value in the second group")
        << QByteArray(R"({"组": [{"题数": 3}, {"退位": "不进位"}]})")
        << QStringLiteral("第 2 组：“退位”只能是“不限”“不退位”“必须退位”之一");
}

void PaperJsonTest::wrongPapersAreRefused()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, problem);
    QString said;
    // The raw bytes go in, unlike in the group test, since syntax errors are among the cases.
    QVERIFY(!PaperFromJson(json, &said));
    QCOMPARE(said, problem);
}

int RunPaperJsonTests(int argc, char** argv)
{
    PaperJsonTest test;
    // qExec() returns 0 when every test passes, so the result can be used as an exit status.
    return QTest::qExec(&test, argc, argv);
}

#include "paper_json_test.moc"
