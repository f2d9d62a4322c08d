#pragma once

#include "grading/page_grading.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace mivora {

// One page given to grading, as the class view and the CSV show it.
struct PageResult
{
    QString file;
    int page = 1; // within its file, from 1
    // The graded page, or nothing where it was not graded (`problem` says why).
    std::optional<GradedPage> graded;
    QString problem;
    double seconds = 0; // what grading it took

    int right() const { return graded ? graded->count(Verdict::Right) : 0; }
    int total() const { return graded ? static_cast<int>(graded->answers.size()) : 0; }
    int unsure() const { return graded ? graded->count(Verdict::Unsure) : 0; }
    // The problems marked wrong: "12：37+45=".
    QStringList wrongProblems() const;
};

// What kind of problem a field asks: a composed paper's group, else the operation and, for
// adding and taking away, whether it carries or borrows: "进位加法", "退位减法", "有余数的除法".
QString KindOf(const AnswerField& field);

// How often something was answered wrong across the pages, most first.
struct Missed
{
    QString what;
    int wrong = 0;
    int asked = 0;
};

struct ClassSummary
{
    std::vector<Missed> problems; // the same problem on the same sheet: "12：37+45="
    std::vector<Missed> kinds;
};

ClassSummary Summarise(const std::vector<PageResult>& results);

// The pages as a table for spreadsheet programs: UTF-8 with a byte-order mark, a header row,
// a row a page.
QByteArray ClassCsv(const std::vector<PageResult>& results);

} // namespace mivora
