// The whole path a teacher takes: a set printed to PDF with its grading marks, a page of it
// drawn as a copier does, filled in with held-out handwriting, photographed, and graded.
#include "app/grade_command.h"
#include "generation/chosen_problems.h"
#include "generation/exercise_sheet.h"
#include "grading/class_grading.h"
#include "grading/page_grading.h"
#include "grading/page_rebuild.h"
#include "grading/scan_file.h"
#include "marks/grading_marks.h"
#include "marks/printed_paper.h"
#include "tests/grading/filled_pages.h"
#include "typeset/sheet_document.h"
#include "typeset/sheet_printing.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

using namespace mivora;
using namespace mivora::test;

// Checks grading from single verdicts up to whole files. Hand-built readings go straight to Judge;
// sheets printed, filled and photographed by the helpers go through GradePage, the command line
// and Grader, and the outcome is held against what was written. The page tests share the model
// loaded in initTestCase and one temporary folder, where later tests write over earlier files. A
// verdict may be Unsure where reading is hard, but a right answer must not be marked wrong, nor a
// wrong one right. The metatype declarations let the test tables hold these types in their
// columns.
Q_DECLARE_METATYPE(mivora::SetOrigin)
Q_DECLARE_METATYPE(mivora::PaperForm)
Q_DECLARE_METATYPE(mivora::test::Distortion)
Q_DECLARE_METATYPE(mivora::test::Habits)
Q_DECLARE_METATYPE(mivora::WrittenAnswer)
Q_DECLARE_METATYPE(mivora::Verdict)
Q_DECLARE_METATYPE(mivora::AnswerValue)

namespace {

// A digit read as `digit`, `sure` of it, the rest of the belief on `other`.
DigitGuess Read(int digit, double sure = 0.99, int other = -1)
{
    // Where no `other` is given, the rest of the belief is on no digit at all: Read(8, 0.01) is
    // ink that is almost surely not a digit, while Read(3, 0.95, 2) leaves 5 percent for a 2.
    DigitGuess guess;
    guess.digit = digit;
    guess.confidence = sure;
    guess.probabilities[static_cast<std::size_t>(digit)] = sure;
    // 0 is a digit that can be named here, so only a negative value means none.
    if (other >= 0)
        guess.probabilities[static_cast<std::size_t>(other)] = 1 - sure;
    return guess;
}

// `first` as the second model reads it too: `digit`, `sure` of it, the rest of its belief on
// `other`.
DigitGuess SecondReads(DigitGuess first, int digit, double sure, int other)
{
    // The optional has to be filled before it is written through. The first model's probabilities
    // stay as they were, so a row can let the two models disagree.
    first.secondProbabilities.emplace();
    (*first.secondProbabilities)[static_cast<std::size_t>(digit)] = sure;
    (*first.secondProbabilities)[static_cast<std::size_t>(other)] = 1 - sure;
    return first;
}

// A digit read surely whose piece shares columns with its neighbour's.
DigitGuess OverItsNeighbour(int digit)
{
    // The confidence stays at 0.99, so a verdict that differs from a plain Read comes from the
    // flag alone.
    DigitGuess guess = Read(digit);
    guess.overlapsNeighbour = true;
    return guess;
}

// Fills the answer by member order: form, minus sign, the digits, then the second group of digits,
// which a plain number leaves empty.
WrittenAnswer Number(std::vector<DigitGuess> digits, bool negative = false)
{
    return {WrittenAnswer::Form::Number, negative, std::move(digits), {}, {}, {}, {}};
}

// Touching digits read as `read`, another way of cutting them reading `other` instead.
WrittenAnswer CutOtherwise(std::vector<DigitGuess> read, std::vector<DigitGuess> other)
{
    // `read` is copied and not moved, as its size is still needed for the other cut.
    WrittenAnswer answer = Number(read);
    // The other cut stands in for the whole run of digits and may have another length: 9 and 0 as
    // read, or a single 8.
    answer.otherCuts.push_back({false, 0, read.size(), std::move(other)});
    return answer;
}

// A digit read surely, cut out of touching digits.
DigitGuess CutApart(int digit)
{
    // The digit is as sure as a plain Read; only the flag tells that its ink was cut from a larger
    // piece.
    DigitGuess guess = Read(digit);
    guess.cutApart = true;
    return guess;
}

// Digits read as one number, a round dot at the line's foot taken in after the first `point`.
WrittenAnswer PointTakenIn(std::vector<DigitGuess> digits, std::size_t point)
{
    // The form stays Number and the point is only noted: 8 and 1 with the point after 1 digit can
    // be taken as 81 or as 8.1.
    WrittenAnswer answer = Number(std::move(digits));
    answer.pointAfter = point;
    return answer;
}

// Digits read as one number, a dot before them where `before`, `after` dots after them.
WrittenAnswer Dotted(std::vector<DigitGuess> digits, bool before, int after = 0)
{
    // The dots are kept beside the digits, and what they mean is left to the value asked for.
    WrittenAnswer answer = Number(std::move(digits));
    answer.dotBefore = before;
    answer.dotsAfter = after;
    return answer;
}

// The two groups are the digits before and after the point: {1, 2} and {5} are 12.5.
WrittenAnswer Decimal(std::vector<DigitGuess> whole, std::vector<DigitGuess> fraction)
{
    return {WrittenAnswer::Form::Decimal, false, std::move(whole), std::move(fraction), {}, {}, {}};
}

} // namespace

// QTest runs initTestCase once before the other slots and pairs each test with the slot of the
// same name ending in _data, which fills its table. The tests read the shared model and write
// their files to the shared folder.
class PageGradingTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void answersAreJudged_data();
    void answersAreJudged();
    void inkAtARoomsEdgeIsNoEvidence_data();
    void inkAtARoomsEdgeIsNoEvidence();
    void printedPagesAreGraded_data();
    void printedPagesAreGraded();
    void tuningReachesEveryStep();
    void defaultSheetStaysOnOnePage();
    void commandLineGradesFilesAndWritesCsv();
    void classIsGradedOnSeveralCoresInItsOrder();
    void largePicturesAreReadScaledDown_data();
    void pageWithoutItsProblemsIsRefused();
    void largePicturesAreReadScaledDown();

private:
    // Empty until initTestCase has run. The tests dereference it without a check, which holds
    // because QTest runs no test after a failed initTestCase.
    std::optional<DigitModel> model_;
    // Removed with the test object. File names such as set.pdf and blank.png are used by several
    // tests, so each test writes its files before it reads them.
    QTemporaryDir folder_;
};

void PageGradingTest::initTestCase()
{
    model_ = DigitModel::Load();
    QVERIFY(model_);
    // The page tests fill their sheets from this handwriting, so it is checked once here rather
    // than failing in each of them.
    QVERIFY(Handwriting().loaded());
    QVERIFY(folder_.isValid());
}

// Each row holds a reading, the value asked for and the verdict due. Many rows come in pairs that
// differ in one detail, and so show where a rule turns from Wrong or Right to Unsure. When a rule
// in Judge changes, the partner rows tell what else moves with it.
void PageGradingTest::answersAreJudged_data()
{
    QTest::addColumn<WrittenAnswer>("written");
    QTest::addColumn<AnswerValue>("expected");
    QTest::addColumn<Verdict>("verdict");
    QTest::newRow("right, read surely")
        << Number({Read(8), Read(2)}) << AnswerValue(WholeAnswer{82}) << Verdict::Right;
    QTest::newRow("a digit surely another")
        << Number({Read(8), Read(3)}) << AnswerValue(WholeAnswer{82}) << Verdict::Wrong;
    // The row above leaves the expected 2 no chance and is Wrong; here 5 percent on the 2 is
    // enough to hold the verdict back.
    QTest::newRow("a digit surely another, yet the expected one not ruled out")
        << Number({Read(8), Read(3, 0.95, 2)}) << AnswerValue(WholeAnswer{82}) << Verdict::Unsure;
    // The first model gives the 8 nothing, but the second leaves it 1 percent, and that keeps the
    // mistake from being marked. In the next row the second model leaves only 0.01 percent, and
    // the answer is Wrong.
    QTest::newRow("a digit surely another, the second model giving the expected one a chance")
        << Number({Read(8), SecondReads(Read(9), 9, 0.99, 8)}) << AnswerValue(WholeAnswer{88})
        << Verdict::Unsure;
    QTest::newRow("a digit surely another by both models")
        << Number({Read(8), SecondReads(Read(9), 9, 0.9999, 8)}) << AnswerValue(WholeAnswer{88})
        << Verdict::Wrong;
    // Neither model is very sure, yet 0.75 and 0.8 on the asked digit are enough together. The
    // next two rows are the limits: a second model that prefers a 3 at 0.6, and two models that
    // agree at only 0.6 and 0.65.
    QTest::newRow("the expected digit, read unsurely by both models")
        << Number({Read(8), SecondReads(Read(2, 0.75), 2, 0.8, 3)}) << AnswerValue(WholeAnswer{82})
        << Verdict::Right;
    QTest::newRow("the expected digit, read unsurely, the second model finding another likelier")
        << Number({Read(8), SecondReads(Read(2, 0.75), 2, 0.4, 3)}) << AnswerValue(WholeAnswer{82})
        << Verdict::Unsure;
    QTest::newRow("the expected digit, read too unsurely by both models")
        << Number({Read(8), SecondReads(Read(2, 0.6), 2, 0.65, 3)}) << AnswerValue(WholeAnswer{82})
        << Verdict::Unsure;
    // With no second reading to support it, 0.6 on the asked digit does not make a ✓.
    QTest::newRow("the expected digit, read unsurely")
        << Number({Read(8), Read(2, 0.6, 7)}) << AnswerValue(WholeAnswer{82}) << Verdict::Unsure;
    // 831 does not hold 8 and 2 in that order, so no stray stroke explains it. In the next row 882
    // does, and one of its digits may be no part of the answer.
    QTest::newRow("one digit too many, read surely")
        << Number({Read(8), Read(3), Read(1)}) << AnswerValue(WholeAnswer{82}) << Verdict::Wrong;
    QTest::newRow("one digit too many, read surely, the expected ones among them")
        << Number({Read(8), Read(8), Read(2)}) << AnswerValue(WholeAnswer{82}) << Verdict::Unsure;
    // 85 is 858 with its last digit missing, which may have been lost in reading, so the pupil is
    // not blamed.
    QTest::newRow("one digit too few, read surely, in the expected order")
        << Number({Read(8), Read(5)}) << AnswerValue(WholeAnswer{858}) << Verdict::Unsure;
    QTest::newRow("one digit too many, one unsure")
        << Number({Read(8), Read(2), Read(1, 0.5, 7)}) << AnswerValue(WholeAnswer{82})
        << Verdict::Unsure;
    // A default WrittenAnswer is an empty room, which is a mistake, while ink that cannot be read,
    // in the next row, goes to the teacher.
    QTest::newRow("nothing written")
        << WrittenAnswer{} << AnswerValue(WholeAnswer{82}) << Verdict::Wrong;
    QTest::newRow("unreadable strokes")
        << WrittenAnswer{WrittenAnswer::Form::Unreadable, false, {}, {}, {}, {}, {}}
        << AnswerValue(WholeAnswer{82}) << Verdict::Unsure;
    // The digit agrees and was read surely, but a missing minus is an error in itself.
    QTest::newRow("the minus forgotten")
        << Number({Read(5)}) << AnswerValue(WholeAnswer{-5}) << Verdict::Wrong;
    // One dot after a whole number is taken as punctuation and changes neither a ✓ nor a mistake.
    QTest::newRow("a full stop after a whole number")
        << Dotted({Read(6), Read(1)}, false, 1) << AnswerValue(WholeAnswer{61}) << Verdict::Right;
    QTest::newRow("a full stop after a wrong whole number")
        << Dotted({Read(6), Read(2)}, false, 1) << AnswerValue(WholeAnswer{61}) << Verdict::Wrong;
    // The same single dot counts for more where something should follow it: it may be the start of
    // a remainder or a decimal point whose digits were not seen.
    QTest::newRow("a dot after the quotient, the remainder unseen")
        << Dotted({Read(6)}, false, 1) << AnswerValue(QuotientAnswer{6, 1}) << Verdict::Unsure;
    QTest::newRow("a dot after a decimal's whole part, its digits unseen")
        << Dotted({Read(6)}, false, 1) << AnswerValue(DecimalAnswer{6.5}) << Verdict::Unsure;
    // Three dots look like the sign before a remainder, so even the right digits are not marked ✓.
    QTest::newRow("dots after a whole number")
        << Dotted({Read(6), Read(1)}, false, 3) << AnswerValue(WholeAnswer{61}) << Verdict::Unsure;
    // A dot in front is ignored for 25, but for -25 it may be what is left of a minus, and for 0.5
    // the point itself.
    QTest::newRow("a speck before a whole number")
        << Dotted({Read(2), Read(5)}, true) << AnswerValue(WholeAnswer{25}) << Verdict::Right;
    QTest::newRow("a speck before a wrong whole number")
        << Dotted({Read(2), Read(6)}, true) << AnswerValue(WholeAnswer{25}) << Verdict::Wrong;
    QTest::newRow("a dot before the digits, where a number below zero is asked")
        << Dotted({Read(2), Read(5)}, true) << AnswerValue(WholeAnswer{-25}) << Verdict::Unsure;
    QTest::newRow("a dot before the digits, where a decimal is asked")
        << Dotted({Read(5)}, true) << AnswerValue(DecimalAnswer{0.5}) << Verdict::Unsure;
    // The digits are right and only the sign is too many, which a stray stroke could cause. With a
    // wrong digit as well, in the next row, the answer is wrong with or without the sign.
    QTest::newRow("a minus where none is asked")
        << Number({Read(7), Read(2)}, true) << AnswerValue(WholeAnswer{72}) << Verdict::Unsure;
    QTest::newRow("a minus where none is asked, a digit wrong")
        << Number({Read(7), Read(3)}, true) << AnswerValue(WholeAnswer{72}) << Verdict::Wrong;
    QTest::newRow("negative, right")
        << Number({Read(5)}, true) << AnswerValue(WholeAnswer{-5}) << Verdict::Right;
    QTest::newRow("remainder right")
        << WrittenAnswer{WrittenAnswer::Form::Remainder, false, {Read(3)}, {Read(2)}, {}, {}, {}}
        << AnswerValue(QuotientAnswer{3, 2}) << Verdict::Right;
    // 3 for 3……2 shows no trace of a remainder and is Wrong. In the next row 38 for 3……8 has both
    // parts run together, so only the dots may have been missed.
    QTest::newRow("remainder forgotten")
        << Number({Read(3)}) << AnswerValue(QuotientAnswer{3, 2}) << Verdict::Wrong;
    QTest::newRow("remainder with its dots unseen")
        << Number({Read(3), Read(8)}) << AnswerValue(QuotientAnswer{3, 8}) << Verdict::Unsure;
    // 7410 holds 7 and 10 with one digit between them, which may be the dots read as a 4.
    QTest::newRow("remainder with a dot read as a digit")
        << Number({Read(7), Read(4), Read(1), Read(0)}) << AnswerValue(QuotientAnswer{7, 10})
        << Verdict::Unsure;
    // A 1 and a 7 are easily taken for each other, so this pair is left open in both directions
    // even when read surely. The row for 72 against 22 shows that a 7 and a 2 get no such
    // allowance.
    QTest::newRow("a 1 with a lead-in stroke, read surely as 7")
        << Number({Read(7), Read(3)}) << AnswerValue(WholeAnswer{13}) << Verdict::Unsure;
    QTest::newRow("a 7 read surely as 1")
        << Number({Read(1), Read(7)}) << AnswerValue(WholeAnswer{77}) << Verdict::Unsure;
    QTest::newRow("a 7 where a 2 is asked, on the line or above it")
        << Number({Read(7), Read(2)}) << AnswerValue(WholeAnswer{22}) << Verdict::Wrong;
    // Both pieces share columns, so part of the 9 may have gone to the 3, and the sure 7 is no
    // proof of a mistake.
    QTest::newRow("a 9 written into the 3 before it, its loop's side taken, read surely as 7")
        << Number({OverItsNeighbour(3), OverItsNeighbour(7)}) << AnswerValue(WholeAnswer{39})
        << Verdict::Unsure;
    // The other cut does not give 99 either, but its 8 at 0.6 shows that the ink can be divided in
    // another plausible way. At 0.01, in the next row, that cut is no digit and the mistake
    // stands.
    QTest::newRow("touching digits, a mistake read surely, another cut one unsure digit")
        << CutOtherwise({Read(9), Read(0)}, {Read(8, 0.6)}) << AnswerValue(WholeAnswer{99})
        << Verdict::Unsure;
    QTest::newRow("touching digits, a mistake read surely, another cut surely no digit")
        << CutOtherwise({Read(9), Read(0)}, {Read(8, 0.01)}) << AnswerValue(WholeAnswer{99})
        << Verdict::Wrong;
    // 51 is read where 50 is asked. The other cut gives its second digit 20 percent on a 1 and
    // nothing on the 0, so it does not help the pupil; in the next row those 20 percent are on the
    // 0, and the verdict is held back.
    QTest::newRow(
        "touching digits, a mistake read surely, another cut unsure, asked digit unlikely")
        << CutOtherwise({Read(5), Read(1)}, {Read(5), Read(7, 0.8, 1)})
        << AnswerValue(WholeAnswer{50}) << Verdict::Wrong;
    QTest::newRow("touching digits, a mistake read surely, another cut unsure, asked digit likely")
        << CutOtherwise({Read(5), Read(1)}, {Read(5), Read(7, 0.8, 0)})
        << AnswerValue(WholeAnswer{50}) << Verdict::Unsure;
    // The reading 951 has a digit too many for 81, while the other cut has the right count. So the
    // cutting itself is in doubt, though that cut's first part is hardly a digit.
    QTest::newRow("touching digits read a digit too long, another cut partly no digit")
        << CutOtherwise({Read(9), Read(5), Read(1)}, {Read(8, 0.01), Read(1)})
        << AnswerValue(WholeAnswer{81}) << Verdict::Unsure;
    // The 5 at 0.49 makes the reading itself doubtful, so ruling out the other cut does not settle
    // a mistake.
    QTest::newRow("touching digits read with one unsure, another cut surely no digit")
        << CutOtherwise({Read(6), Read(2), Read(5, 0.49)}, {Read(6), Read(8, 0.01)})
        << AnswerValue(WholeAnswer{680}) << Verdict::Unsure;
    // The first part is a 6 at only 0.17 and mostly no digit. The pieces may be divided wrongly,
    // so the sure 5 in place of the 8 is not held against the pupil.
    QTest::newRow("a digit surely another beside a part that is no single digit")
        << Number({Read(6, 0.17), Read(5), Read(0)}) << AnswerValue(WholeAnswer{680})
        << Verdict::Unsure;
    // Cutting can take away part of a 5 and leave what looks like a 3. The allowance goes one way
    // only: in the next row a 5 where a 3 is asked is Wrong.
    QTest::newRow("a 5 cut apart from the 5 before it, read surely as 3")
        << Number({CutApart(5), CutApart(3)}) << AnswerValue(WholeAnswer{55}) << Verdict::Unsure;
    QTest::newRow("a 5 cut apart from the 5 before it, where 3 is asked")
        << Number({CutApart(5), CutApart(5)}) << AnswerValue(WholeAnswer{53}) << Verdict::Wrong;
    // A lone 1 begins 100, so the zeros may have gone unread. The next row is the reverse: 100 for
    // 1 has two digits too many, and unlike a single extra digit that is not excused.
    QTest::newRow("two digits too few, read surely")
        << Number({Read(1)}) << AnswerValue(WholeAnswer{100}) << Verdict::Unsure;
    QTest::newRow("two digits too many, read surely")
        << Number({Read(1), Read(0), Read(0)}) << AnswerValue(WholeAnswer{1}) << Verdict::Wrong;
    // The remainder is a digit short, 6 for 40, which touching digits read as one would also give.
    QTest::newRow("a remainder's touching digits read as one")
        << WrittenAnswer{WrittenAnswer::Form::Remainder, false, {Read(1)}, {Read(6)}, {}, {}, {}}
        << AnswerValue(QuotientAnswer{1, 40}) << Verdict::Unsure;
    // 12 for a remainder of 2 is Wrong although the 2 is in it; the allowance for one extra digit
    // in a whole number does not hold here.
    QTest::newRow("a remainder a digit too long, read surely")
        << WrittenAnswer{WrittenAnswer::Form::Remainder,
                         false,
                         {Read(3)},
                         {Read(1), Read(2)},
                         {},
                         {},
                         {}}
        << AnswerValue(QuotientAnswer{3, 2}) << Verdict::Wrong;
    QTest::newRow("a decimal right") << Decimal({Read(1), Read(2)}, {Read(5)})
                                     << AnswerValue(DecimalAnswer{12.5}) << Verdict::Right;
    QTest::newRow("a decimal with a digit surely another")
        << Decimal({Read(0)}, {Read(2), Read(6)}) << AnswerValue(DecimalAnswer{0.25})
        << Verdict::Wrong;
    // 125 has the digits of 12.5 in order, so the point may be there and unseen.
    QTest::newRow("a decimal with its point unseen")
        << Number({Read(1), Read(2), Read(5)}) << AnswerValue(DecimalAnswer{12.5})
        << Verdict::Unsure;
    // The noted point is used because a decimal is asked for. Two rows further down the same kind
    // of point is passed over for the whole number 25, so the value asked for decides what the dot
    // is.
    QTest::newRow("a decimal with its point written close to the digit before")
        << PointTakenIn({Read(8), Read(1)}, 1) << AnswerValue(DecimalAnswer{8.1}) << Verdict::Right;
    QTest::newRow("a decimal with its point close, a digit surely another")
        << PointTakenIn({Read(8), Read(2)}, 1) << AnswerValue(DecimalAnswer{8.1}) << Verdict::Wrong;
    QTest::newRow("a whole number with a 2's tail lifted off")
        << PointTakenIn({Read(2), Read(5)}, 1) << AnswerValue(WholeAnswer{25}) << Verdict::Right;
    // 0.50 equals 0.5, and 2.0 in the next row equals 2, but neither is written as asked; the
    // teacher decides whether that counts.
    QTest::newRow("a decimal with a zero after its last digit")
        << Decimal({Read(0)}, {Read(5), Read(0)}) << AnswerValue(DecimalAnswer{0.5})
        << Verdict::Unsure;
    QTest::newRow("a whole-number quotient written with a point")
        << Decimal({Read(2)}, {Read(0)}) << AnswerValue(DecimalAnswer{2}) << Verdict::Unsure;
    // Dots read where a point is due are left open: 1……5 for 1.5 is Unsure. The other way round,
    // in the next row, 3.2 for 3……2 is Right, as both numbers agree.
    QTest::newRow("a decimal's point read as dots")
        << WrittenAnswer{WrittenAnswer::Form::Remainder, false, {Read(1)}, {Read(5)}, {}, {}, {}}
        << AnswerValue(DecimalAnswer{1.5}) << Verdict::Unsure;
    QTest::newRow("a remainder's dots read as a point")
        << Decimal({Read(3)}, {Read(2)}) << AnswerValue(QuotientAnswer{3, 2}) << Verdict::Right;
    // 2.5 has the digits of 25, so the point may be a stray dot.
    QTest::newRow("a decimal written for a whole number")
        << Decimal({Read(2)}, {Read(5)}) << AnswerValue(WholeAnswer{25}) << Verdict::Unsure;
    QTest::newRow("remainder wrong")
        << WrittenAnswer{WrittenAnswer::Form::Remainder, false, {Read(3)}, {Read(1)}, {}, {}, {}}
        << AnswerValue(QuotientAnswer{3, 2}) << Verdict::Wrong;
}

void PageGradingTest::answersAreJudged()
{
    QFETCH(WrittenAnswer, written);
    QFETCH(AnswerValue, expected);
    QFETCH(Verdict, verdict);
    // No picture or model takes part, so a failure here lies in the rules of Judge and not in the
    // reading.
    QCOMPARE(Judge(written, expected), verdict);
}

void PageGradingTest::inkAtARoomsEdgeIsNoEvidence_data()
{
    // Ink and room are both in points on the same page. Ink that touches an edge may be cut off
    // there or belong to the neighbour, so it has to be told apart from ink that lies inside.
    QTest::addColumn<QRectF>("ink");
    QTest::addColumn<bool>("reaches");
    // The room: 40 × 24 points from (100, 200).
    QTest::newRow("well inside") << QRectF(110, 205, 15, 14) << false;
    // The ink's foot is at 205 + 19 = 224, the room's foot at 200 + 24 = 224. The row before it
    // ends at 219 and is clear of the edge.
    QTest::newRow("down to the room's foot, a figure crossing it")
        << QRectF(110, 205, 15, 19) << true;
    // Half a point short of the top already counts as reaching it.
    QTest::newRow("up to the room's top") << QRectF(110, 200.5, 15, 14) << true;
    // The right side is at 125 + 15 = 140, just where the room of 100 + 40 ends.
    QTest::newRow("into the next cell") << QRectF(125, 205, 15, 14) << true;
    // An empty rectangle reaches no edge, so a blank answer is still judged.
    QTest::newRow("nothing written") << QRectF() << false;
}

void PageGradingTest::inkAtARoomsEdgeIsNoEvidence()
{
    QFETCH(QRectF, ink);
    QFETCH(bool, reaches);
    // This room is the one the rows are worked out for; their numbers have to change with it.
    QCOMPARE(ReachesEdge(ink, QRectF(100, 200, 40, 24)), reaches);
}

// Each row is a set, a way of printing it, a distortion and the pupil's habits. The first number
// of the distortion is the turn in degrees, the fifth the JPEG quality. A row may leave more
// answers unsure than another, but the ban on wrong marks is the same for all rows.
void PageGradingTest::printedPagesAreGraded_data()
{
    QTest::addColumn<SetOrigin>("origin");
    QTest::addColumn<PaperForm>("form");
    QTest::addColumn<Distortion>("distortion");
    // The share of answers left to the teacher, in percent, at most.
    QTest::addColumn<int>("mostUnsure");
    QTest::addColumn<Habits>("habits");
    QTest::newRow("横式 addition, a photo turned 8°, slanted, shaded, JPEG 80")
        << SetOrigin(SheetRequest{Operation::Addition, {100, 100, 100}, false, {}})
        << PaperForm::Horizontal << Distortion{8, 0.04, 0.7, 0.4, 80} << 10 << Habits{};
    // Touching digits are one piece of ink: read whole by the pair model, or cut where the
    // digit model reads them best, a part cut out read sure of its digit though a stroke of its
    // neighbour lies in it.
    QTest::newRow("横式 addition written with touching digits, a flat scan")
        << SetOrigin(SheetRequest{Operation::Addition, {100, 100, 100}, false, {}})
        << PaperForm::Horizontal << Distortion{0, 0, 0, 0, 90} << 6
        << Habits{0, false, true, false};
    // The line is taken out where it is lighter than the pen, also where a 4's bar lies along
    // it: the digits that cross it are read whole.
    QTest::newRow("横式 addition written across the line, a photo turned 15°, JPEG 70")
        << SetOrigin(SheetRequest{Operation::Addition, {100, 100, 100}, false, {}})
        << PaperForm::Horizontal << Distortion{15, 0.05, 0.8, 0.5, 70} << 11 << Habits{0.35};
    // A pencil's light grey, photographed, is read as writing against the paper around it.
    QTest::newRow("横式 addition in pencil, a photo turned 15°, JPEG 70")
        << SetOrigin(SheetRequest{Operation::Addition, {999, 999, 100}, false, {}})
        << PaperForm::Horizontal << Distortion{15, 0.05, 0.8, 0.5, 70} << 20
        << Habits{0, false, false, true};
    // A flat page, but stored at JPEG quality 70, so here the compression is what blurs the ink.
    QTest::newRow("填空 subtraction, a flat scan, JPEG 70")
        << SetOrigin(SheetRequest{Operation::Subtraction, {100, 100, 60}, false, {}})
        << PaperForm::FillIn << Distortion{0, 0, 0, 0, 70} << 10 << Habits{};
    // The last value of the distortion turns the page upside down, so grading has to find which
    // way is up. The remainders stand in the working below the problem and not beside the
    // quotient.
    QTest::newRow("竖式 division with remainders, upside down")
        << SetOrigin(SheetRequest{Operation::Division,
                                  {100, 100, 24},
                                  false,
                                  {{}, {}, DivisionForm::Remainder, false}})
        << PaperForm::Vertical << Distortion{-3, 0, 0.5, 0.2, 85, true} << 15 << Habits{};
    // A pencil's strokes fade at their ends: the last line of the working is found whole, and a
    // remainder read there that this division could leave is judged as any answer.
    QTest::newRow("竖式 division with remainders in pencil, a photo turned 15°, JPEG 70")
        << SetOrigin(SheetRequest{Operation::Division,
                                  {100, 100, 24},
                                  false,
                                  {{}, {}, DivisionForm::Remainder, false}})
        << PaperForm::Vertical << Distortion{15, 0.05, 0.8, 0.5, 70} << 20
        << Habits{0, false, false, true};
    // Quotients run over the bar below their room: a remainder judged wrong beside a quotient
    // read right is still marked, though the quotient's ink meets the room's edge.
    QTest::newRow("竖式 division with remainders written past their rooms, a flat scan")
        << SetOrigin(SheetRequest{Operation::Division,
                                  {100, 100, 24},
                                  false,
                                  {{}, {}, DivisionForm::Remainder, false}})
        << PaperForm::Vertical << Distortion{0, 0, 0.5, 0, 90} << 15 << Habits{0.35};
    QTest::newRow("组卷 of four numbers with square brackets, a photo turned 5°, JPEG 80")
        << SetOrigin(FourNumberSteps(20)) << PaperForm::Horizontal
        << Distortion{5, 0.03, 0.6, 0.3, 80} << 10 << Habits{};
    // FourDigitNumbers(15) makes two groups, 30 problems in all.
    QTest::newRow("组卷 of numbers to 9,999, a flat scan")
        << SetOrigin(FourDigitNumbers(15)) << PaperForm::Horizontal << Distortion{0, 0, 0.5, 0, 85}
        << 10 << Habits{};
    // The paper has 12 problems, so one answer weighs much: with all of them on the page, 30
    // percent allows three unsure answers but not four.
    QTest::newRow("组卷 of numbers to 9,999 as 竖式, a photo turned -4°")
        << SetOrigin(FourDigitNumbers(6)) << PaperForm::Vertical
        << Distortion{-4, 0.02, 0.6, 0.2, 85} << 30 << Habits{};
    // 20 additions are followed by 25 decimal quotients, so whole numbers and numbers with a point
    // are read from the same paper.
    QTest::newRow("组卷 of additions and 小数 quotients, a photo turned -6°, JPEG 80")
        << SetOrigin(AdditionsAndDecimals(25)) << PaperForm::Horizontal
        << Distortion{-6, 0.03, 0.6, 0.3, 80} << 12 << Habits{};
}

void PageGradingTest::printedPagesAreGraded()
{
    QFETCH(SetOrigin, origin);
    QFETCH(PaperForm, form);
    QFETCH(Distortion, distortion);
    QFETCH(int, mostUnsure);
    QFETCH(Habits, habits);
    // Filling the second sheet matters: its identity differs from the first one's, and a grader
    // that took the first sheet's problems would fail below.
    const auto filled = FillSecondSheet(origin, form, distortion,
                                        folder_.filePath(QStringLiteral("set.pdf")), habits);
    QVERIFY(filled);
    QVERIFY(filled->answers > 0);

    // Only the picture and the model go in, so which sheet this is has to be read from the page
    // itself.
    PageGrading grading = GradePage(filled->photo, *model_);
    // QFAIL leaves the function, so the std::get after it is reached only with a graded page.
    if (const auto* refusal = std::get_if<PageRefusal>(&grading))
        QFAIL(qPrintable(RefusalMessage(*refusal)));
    const GradedPage& graded = std::get<GradedPage>(grading);
    // Checked before the answers, because comparing them by index means something only if both
    // sides speak of the same sheet and have the same number of fields.
    QVERIFY(graded.page.identity == filled->identity);
    QCOMPARE(graded.answers.size(), filled->answers);
    QVERIFY(!graded.nameField.isEmpty());
    int unsure = 0;
    for (std::size_t index = 0; index < graded.answers.size(); ++index) {
        const GradedAnswer& answer = graded.answers[index];
        const Writes writes = WhatIsWritten(index);
        const QString seen =
            QStringLiteral("%1 %2: read \"%3\"")
                .arg(answer.field.number, answer.field.problem, answer.written.text());
        // A blank must be Wrong outright. Written answers may be Unsure, but never the opposite of
        // what the pupil wrote.
        if (writes == Writes::Nothing)
            QVERIFY2(answer.verdict == Verdict::Wrong, qPrintable(seen));
        else if (writes == Writes::Right)
            QVERIFY2(answer.verdict != Verdict::Wrong, qPrintable(seen));
        else
            QVERIFY2(answer.verdict != Verdict::Right, qPrintable(seen));
        // Unsure answers are counted and printed also when the test passes, so the log shows which
        // readings are left to the teacher.
        unsure += answer.verdict == Verdict::Unsure;
        if (answer.verdict == Verdict::Unsure)
            qInfo("? %s", qPrintable(seen));
    }
    qInfo("%zu answers, %d unsure", graded.answers.size(), unsure);
    // Compared in whole numbers without rounding: with 98 answers and a limit of 10 percent, 9
    // unsure give 900 against 980 and pass, 10 give 1000 and fail.
    QCOMPARE_LE(unsure * 100, mostUnsure * static_cast<int>(graded.answers.size()));
}

// The marks share the footer's band: the default sheet of 100 problems still takes one page.
// A tuning given to GradePage is the one its steps read: where no mark is dark enough the page
// is not found; where no digit is ever sure enough nothing written is marked ✓; where no grey
// is ink the problems are not seen printed; where every piece is dust every room is blank.
void PageGradingTest::tuningReachesEveryStep()
{
    // One nearly flat photo serves all the tunings, so the differences below come from the tuning
    // alone.
    const auto filled = FillSecondSheet(
        SheetRequest{Operation::Addition, {100, 100, 20}, false, {}}, PaperForm::Horizontal,
        {1, 0, 0.3, 0, 90}, folder_.filePath(QStringLiteral("set.pdf")));
    QVERIFY(filled);
    ReadingTuning unseenMarks;
    // Nothing is darker than 0, so no mark can be found and the page is refused before any answer
    // is read.
    unseenMarks.marks.dark = 0;
    const PageGrading unfound = GradePage(filled->photo, *model_, unseenMarks);
    QVERIFY(std::holds_alternative<PageRefusal>(unfound));

    ReadingTuning neverSure;
    // A probability ends at 1, so 1.01 is out of reach. The page is still graded, only without a
    // ✓.
    neverSure.judging.confidentDigit = 1.01;
    const PageGrading unsure = GradePage(filled->photo, *model_, neverSure);
    QVERIFY(std::holds_alternative<GradedPage>(unsure));
    QCOMPARE(std::get<GradedPage>(unsure).count(Verdict::Right), 0);

    ReadingTuning noInk;
    // The marks have a threshold of their own and are still found; the refusal is NotGraded
    // because the printed problems have no ink to be seen by.
    noInk.ink = 0;
    const PageGrading unprinted = GradePage(filled->photo, *model_, noInk);
    QVERIFY(std::holds_alternative<PageRefusal>(unprinted));
    QCOMPARE(std::get<PageRefusal>(unprinted), PageRefusal::NotGraded);

    ReadingTuning allDust;
    // Both sizes are set far beyond any stroke on the page. The page is not refused, so the
    // printed problems are still recognised, but what was written is gone.
    allDust.speckPoints = 1000;
    allDust.glyphs.faintPoints = 1000; // nor is any stroke taken for faint writing
    const PageGrading blank = GradePage(filled->photo, *model_, allDust);
    QVERIFY(std::holds_alternative<GradedPage>(blank));
    for (const GradedAnswer& answer : std::get<GradedPage>(blank).answers)
        QCOMPARE(answer.written.form, WrittenAnswer::Form::Blank);

    // The same photo with the default tuning gets at least one ✓, so the missing ones above are
    // due to the tuning and not to the photo.
    const PageGrading shipped = GradePage(filled->photo, *model_);
    QVERIFY(std::get<GradedPage>(shipped).count(Verdict::Right) > 0);
}

void PageGradingTest::defaultSheetStaysOnOnePage()
{
    const SheetRequest request{Operation::Addition, {100, 100, 100}, false, {}};
    const PaperSettings settings;
    const auto marks = GradingMarks::For(request, SetStart, settings);
    QVERIFY(marks);
    // The layout gets the area and footer drop that the marks leave free, as the sheet is printed
    // with them.
    const SheetFrame frame = marks->frame(SheetPageLayout());
    const std::vector<SheetDocument> documents = SetOf(request, 1);
    const auto pages = LayOutSheets(documents, settings, frame.area, frame.footerDrop);
    QVERIFY(pages);
    // Pages of answers follow the problems and are not counted; only the problems have to fit on
    // one page.
    QCOMPARE(std::count_if(pages->begin(), pages->end(),
                           [](const SheetPage& page) { return !page.answers; }),
             1);
    // 小数 division answers are not graded: no marks.
    SheetRequest decimals = request;
    // Taken from the same request with only the operation changed, so the missing marks come from
    // the division.
    decimals.operation = Operation::Division;
    QVERIFY(!GradingMarks::For(decimals, SetStart, settings));
    // Nor a set that grading could not draw again within its budget: its pages are printed
    // without marks rather than with marks that would be refused.
    const SheetRequest rare{Operation::Addition, {0, 932, 979}, false, {}};
    // A single sheet of this request still gets marks; 48 copies of it do not. The budget is spent
    // by the whole set, as a later sheet can be drawn again only by going through the ones before
    // it.
    QVERIFY(GradingMarks::For(rare, SetStart, settings));
    PaperSettings classSet;
    classSet.copies = 48;
    QVERIFY(!GradingMarks::For(rare, SetStart, classSet));
}

// A photo, a page without marks and a file that is no picture: a line each, the CSV for
// spreadsheets, and an exit code that says a page was not graded.
void PageGradingTest::commandLineGradesFilesAndWritesCsv()
{
    const auto filled = FillSecondSheet(
        SheetRequest{Operation::Addition, {100, 100, 30}, false, {}}, PaperForm::Horizontal,
        Distortion{3, 0, 0, 0, 85}, folder_.filePath(QStringLiteral("class.pdf")));
    QVERIFY(filled);
    // The name is not ASCII, so the test also follows it through opening the file and writing the
    // table.
    const QString photo = folder_.filePath(QStringLiteral("照片.jpg"));
    QVERIFY(cv::imwrite(photo.toStdString(), filled->photo));
    const QString blank = folder_.filePath(QStringLiteral("blank.png"));
    QVERIFY(WriteWhitePage(blank));
    const QString text = folder_.filePath(QStringLiteral("notes.txt"));
    QVERIFY(WriteBytes(text, "not a picture"));
    const QString csv = folder_.filePath(QStringLiteral("class.csv"));

    QString output;
    QString errors;
    QTextStream out(&output);
    QTextStream errorStream(&errors);
    // One page graded and two refused give exit code 1: a single page that fails is enough, while
    // the others are still graded and listed.
    const int code =
        RunGradeCommand({photo, blank, text, QStringLiteral("--csv"), csv}, out, errorStream);
    QCOMPARE(code, 1);
    const QStringList lines = output.trimmed().split(u'\n');
    QCOMPARE(lines.size(), 3);
    const QStringList first = lines[0].split(u'\t');
    // Five fields parted by tabs; the second is the page's number, counted from 1, the fourth the
    // number of answers.
    QCOMPARE(first.size(), 5);
    QCOMPARE(first[1], QStringLiteral("1"));
    QCOMPARE(first[3], QString::number(filled->answers));
    // A page without marks and a file that is no picture have different messages, so the user can
    // tell what to do about each.
    QVERIFY(lines[1].endsWith(QStringLiteral("这一页上找不到批改标记")));
    QVERIFY(lines[2].contains(QStringLiteral("不是图片或 PDF 文件")));

    QFile table(csv);
    QVERIFY(table.open(QIODevice::ReadOnly));
    const QByteArray bytes = table.readAll();
    // The three bytes are UTF-8's byte order mark, by which spreadsheets recognise the Chinese
    // text.
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
    // The three bytes are skipped before decoding, and rows end in CR LF.
    const QStringList rows =
        QString::fromUtf8(bytes.mid(3)).trimmed().split(QStringLiteral("\r\n"));
    // A heading and one row for each file, the refused ones among them.
    QCOMPARE(rows.size(), 4);
    QVERIFY(rows[0].startsWith(QStringLiteral("文件,页,对,共")));
    // The table names the file without its folder.
    QVERIFY(rows[1].startsWith(QStringLiteral("照片.jpg,1,")));

    // Nothing to grade is a usage error.
    QCOMPARE(RunGradeCommand({}, out, errorStream), 2);
}

// Photos, a PDF of several pages, a page without marks and a file that is no picture, graded on
// four workers: what one worker gives, in the same order; and a stop stops it.
void PageGradingTest::classIsGradedOnSeveralCoresInItsOrder()
{
    const QString pdf = folder_.filePath(QStringLiteral("several.pdf"));
    QStringList files;
    for (const int count : {20, 30}) {
        // Both rounds write the same PDF, so what is left is the set of 30 problems. Its pages
        // carry marks but no handwriting.
        const auto filled =
            FillSecondSheet(SheetRequest{Operation::Subtraction, {100, 100, count}, false, {}},
                            PaperForm::Horizontal, Distortion{-4, 0, 0, 0, 85}, pdf);
        QVERIFY(filled);
        files << folder_.filePath(QStringLiteral("%1.jpg").arg(count));
        QVERIFY(cv::imwrite(files.back().toStdString(), filled->photo));
    }
    const QString blank = folder_.filePath(QStringLiteral("blank.png"));
    QVERIFY(WriteWhitePage(blank));
    const QString text = folder_.filePath(QStringLiteral("notes.txt"));
    QVERIFY(WriteBytes(text, "not a picture"));
    // The files that cannot be graded stand between those that can, so a result out of its place
    // shows up in the comparison.
    files = {files[0], text, pdf, blank, files[1]};

    auto grader = Grader::Create();
    QVERIFY(grader);
    // Takes down file, page, right answers, total and problem, so the comparison covers the
    // contents of the results as well as their order.
    const auto summary = [](const std::vector<PageResult>& results) {
        QStringList lines;
        for (const PageResult& result : results)
            lines << QStringLiteral("%1 %2 %3 %4 %5")
                         .arg(QFileInfo(result.file).fileName())
                         .arg(result.page)
                         .arg(result.right())
                         .arg(result.total())
                         .arg(result.problem);
        return lines;
    };
    grader->setWorkers(1);
    const QStringList alone = summary(grader->gradeFiles(files));
    // More results than files, because the PDF gives one for each of its pages. Without this check
    // the PDF could be graded as a single page unnoticed.
    QVERIFY(alone.size() > files.size());
    grader->setWorkers(4);
    // The run with one worker is the measure: more workers may change the time taken but not the
    // list.
    QCOMPARE(summary(grader->gradeFiles(files)), alone);

    int taken = 0;
    // The callback returns true for the first result and false for the second, so a third call
    // would show as 3 in `taken`.
    grader->gradeFiles(files, [&taken](PageResult) { return ++taken < 2; });
    QCOMPARE(taken, 2);
}

void PageGradingTest::largePicturesAreReadScaledDown_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("size");
    // 6000 × 8000 is 48 million pixels, and the square scan has 256 million, each in a common
    // format: a JPEG and a PNG.
    QTest::newRow("a 48-megapixel phone photo") << QStringLiteral("photo.jpg") << QSize(6000, 8000);
    QTest::newRow("a scan 16,000 pixels square")
        << QStringLiteral("scan.png") << QSize(16000, 16000);
}

// Pictures past what Qt reads by default, which grading needs only a part of.
void PageGradingTest::largePicturesAreReadScaledDown()
{
    QFETCH(QString, name);
    QFETCH(QSize, size);
    // A set of one sheet, its first page filled, without distortion, so that size is the only
    // difficulty.
    const auto filled = FillSheet({SheetRequest{Operation::Addition, {100, 100, 20}, false, {}},
                                   PaperForm::Horizontal, 1, 0, SheetPageLayout()},
                                  {}, folder_.filePath(name + QStringLiteral(".pdf")));
    QVERIFY(filled);
    cv::Mat picture(size.height(), size.width(), CV_8UC1, cv::Scalar(255));
    // The smaller ratio keeps the page's shape and fits it in. An A4 page of 1654 × 2339 pixels
    // would grow 3.42 times to fill the height of 8000, not 3.63 times to fill the width; what is
    // left over stays white.
    const double scale = std::min(double(size.width()) / filled->photo.cols,
                                  double(size.height()) / filled->photo.rows);
    // The result goes straight into a part of `picture`. Size and type must match that part
    // exactly, or resize would allocate a new image and leave `picture` white.
    cv::resize(filled->photo,
               picture(cv::Rect(0, 0, cvRound(filled->photo.cols * scale),
                                cvRound(filled->photo.rows * scale))),
               cv::Size(cvRound(filled->photo.cols * scale), cvRound(filled->photo.rows * scale)));
    const QString path = folder_.filePath(name);
    // Light compression keeps the writing of the large PNG short.
    QVERIFY(cv::imwrite(path.toStdString(), picture, {cv::IMWRITE_PNG_COMPRESSION, 1}));
    // Frees up to 256 MB before the grader loads the picture again.
    picture.release();
    auto grader = Grader::Create();
    QVERIFY(grader);
    const std::vector<PageResult> results = grader->gradeFiles({path});
    QCOMPARE(results.size(), std::size_t{1});
    QVERIFY2(results.front().graded, qPrintable(results.front().problem));
    // The total shows that the fields were found, not only that the file could be opened.
    QCOMPARE(results.front().total(), static_cast<int>(filled->answers));
}

// Marks and a code, but not the problems the code lays out where it lays them: nothing is judged.
void PageGradingTest::pageWithoutItsProblemsIsRefused()
{
    PageIdentity identity;
    identity.origin = SheetRequest{Operation::Addition, {100, 100, 40}, false, {}};
    identity.streamPosition = SetStart;
    // The identity has to name the paper that Print is given below, or the problems would lie
    // elsewhere than the code says.
    identity.paper = PaperOf(SheetPageLayout());
    auto page = RebuildPage(identity);
    QVERIFY(page);
    // Both prints carry this same payload, so they differ only in the problems' text.
    const QByteArray payload = EncodeIdentity(identity);
    const cv::Mat whole = Print(*page, payload, SheetPageLayout(), 200).image;
    // The whole page is graded although nothing is written on it, so the refusal below comes from
    // the missing problems and not from the empty rooms.
    QVERIFY(std::holds_alternative<GradedPage>(GradePage(whole, *model_)));
    // Takes away the printed text only; marks and code are still drawn, and the page can be found
    // and identified.
    page->sheet.texts.clear();
    const cv::Mat empty = Print(*page, payload, SheetPageLayout(), 200).image;
    const PageGrading refused = GradePage(empty, *model_);
    QVERIFY(std::holds_alternative<PageRefusal>(refused));
    QCOMPARE(std::get<PageRefusal>(refused), PageRefusal::NotGraded);
}

// Makes the application object before the tests run; laying out and painting pages needs it for
// the fonts.
QTEST_MAIN(PageGradingTest)
#include "page_grading_test.moc"
