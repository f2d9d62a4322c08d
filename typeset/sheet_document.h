#pragma once

#include "generation/answer.h"
#include "generation/operation.h"
#include "generation/problem.h"
#include "generation/vertical_rule.h"

#include <QString>
#include <optional>
#include <vector>

namespace mivora {

struct ExerciseSheet;

// One problem as it goes on paper.
struct PaperProblem
{
    QString number;     // "12"
    QString expression; // "37+45=", with the school signs × and ÷
    QString answer;     // exactly the answer text of the sheet, such as "82" or "0.5"
    int left = 0;
    int right = 0;
    QString blanked;        // 填空: "37+(    )=82", one number left out
    QString blankAnswer;    // 填空: the number left out
    AnswerValue value;      // `answer` as a value
    AnswerValue blankValue; // `blankAnswer` as a value
    // A problem of two numbers, `left` and `right`: its operation; none for more numbers.
    std::optional<Operation> operation;
};

// Whom a sheet of a class's set is printed for, written on its 姓名 and 班级 lines. The lines'
// places do not depend on it, so that a page graded from its code is laid out as printed.
struct PrintedFor
{
    QString number; // 学号
    QString name;
    QString className;
};

// What a printed sheet says: its title, a line with its parameters, and its problems.
struct SheetDocument
{
    Operation operation = Operation::Addition;
    QString sign;          // the school sign: "×"
    QString operationName; // "加法"
    QString title;         // "加法练习"
    QString parameters;    // "结果范围 100　运算范围 100　题数 100"
    QString fileTitle;     // the document title a PDF reader shows
    // Why the sheet cannot be written as 竖式 and what to change; empty where it can.
    QString verticalRefusal;
    std::vector<PaperProblem> problems;
    // A composed paper's parts, each written in its own form under its own heading (title), with
    // its own problems and, where it is one operation, its operation and sign; none for a sheet.
    std::vector<SheetDocument> sections;
    std::optional<PrintedFor> printedFor; // none on a sheet for anyone
};

// A problem of a sheet or a paper as it goes on paper. A problem that has no blank of its own
// takes `fillIn` (where there is one) in the 填空 form.
PaperProblem PaperProblemOf(const Problem& problem, std::optional<BlankSlot> fillIn);

// Why problems cannot be written as 竖式, as a heading or a note says it: "三个数的题列不成竖式";
// empty for VerticalBar::None.
QString VerticalBarText(VerticalBar bar);

SheetDocument DocumentOf(const ExerciseSheet& sheet);

} // namespace mivora
