#pragma once

#include "gradebook/gradebook.h"

#include <QTest>

// Small books and pages for the gradebook's tests.
namespace fixtures {

// The book itself where it opened; the test fails (and gets nothing) where it did not.
inline std::optional<mivora::Gradebook> OpenedBook(const QString& path)
{
    auto opened = mivora::Gradebook::Open(path);
    if (auto* problem = std::get_if<mivora::GradebookProblem>(&opened)) {
        qWarning() << "the book did not open:" << problem->message;
        return std::nullopt;
    }
    return std::move(std::get<mivora::Gradebook>(opened));
}

template <typename T>
T Value(mivora::GradebookOutcome<T> outcome)
{
    if (auto* problem = std::get_if<mivora::GradebookProblem>(&outcome)) {
        qWarning() << "the book refused:" << problem->message;
        return T{};
    }
    return std::move(std::get<T>(outcome));
}

// An answer to "a+b=" marked as given.
inline mivora::AnswerRecord Answer(int number, int left, int right, mivora::AnswerMark mark,
                                   const QString& kind = QStringLiteral("进位加法"))
{
    const QString expected = QString::number(left + right);
    return {number,
            QStringLiteral("%1+%2=").arg(left).arg(right),
            kind,
            expected,
            mark == mivora::AnswerMark::Right ? expected : QStringLiteral("0"),
            mark,
            std::nullopt,
            {}};
}

// A page of copy `copy` of the set `key`, graded at the given minute of a school day.
inline mivora::PageRecord Page(const QByteArray& key, int copy, int minute,
                               std::vector<mivora::AnswerRecord> answers)
{
    return {key,
            copy,
            0,
            std::nullopt,
            QDateTime(QDate(2027, 1, 4), QTime(8, 0).addSecs(minute * 60), Qt::UTC),
            0.1,
            std::move(answers)};
}

} // namespace fixtures
