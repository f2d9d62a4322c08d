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

// A class "三(2)班" of pupils of the given names, 学号 from 01.
inline mivora::RecordId ClassOf(mivora::Gradebook& book, const QStringList& names)
{
    const mivora::RecordId classId = Value(book.addClass(QStringLiteral("三(2)班")));
    std::vector<mivora::Pupil> pupils;
    for (int i = 0; i < names.size(); ++i)
        pupils.push_back(
            {0, classId, QStringLiteral("%1").arg(i + 1, 2, 10, QChar(u'0')), names[i], false});
    if (auto problem = book.addPupils(classId, pupils))
        qWarning() << problem->message;
    return classId;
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
