#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace mivora {

using RecordId = std::int64_t;

struct SchoolClass
{
    RecordId id = 0;
    QString name; // "三(2)班"
};

// A pupil of a class. One who has left keeps the records, and is no longer printed for.
struct Pupil
{
    RecordId id = 0;
    RecordId classId = 0;
    QString number; // 学号, as the school writes it: "07", "2021030207"
    QString name;
    bool left = false;
};

// A set of sheets as it was printed: which set (its page codes' key, which leaves out the copy
// and the page), for which class, and which pupil each copy was printed for.
struct PrintedSet
{
    RecordId id = 0;
    QByteArray setKey;
    std::optional<RecordId> classId;
    QString title;
    QDateTime printedAt;
    std::vector<RecordId> pupilByCopy; // empty for a set printed without a class
};

// How an answer was marked, and the teacher's word on a ? (or a ✗ they overruled).
enum class AnswerMark { Right = 0, Wrong = 1, Unsure = 2 };

struct AnswerRecord
{
    int number = 0;  // the problem's number on its sheet
    QString problem; // "37+45=", "37+(    )=82"
    QString kind;    // "进位加法", a composed paper's group heading
    QString expected;
    QString written; // what was read: "82", "8?", "" for nothing written
    AnswerMark mark = AnswerMark::Unsure;
    std::optional<bool> teacherSaysRight;
    QByteArray crop; // the written answer as a PNG; may be empty

    // The mark that counts: the teacher's where they gave one.
    AnswerMark counted() const
    {
        return teacherSaysRight ? (*teacherSaysRight ? AnswerMark::Right : AnswerMark::Wrong)
                                : mark;
    }
};

// One graded page: the set and the copy and page within it, whose it is, and its answers.
struct PageRecord
{
    QByteArray setKey;
    int copy = 0; // from 0
    int page = 0; // within the copy, from 0
    std::optional<RecordId> pupilId;
    QDateTime gradedAt;
    double seconds = 0; // what grading it took
    std::vector<AnswerRecord> answers;
};

// A share out of 100, rounded, as scores and error rates are written: none of none is 0.
inline int Percent(std::int64_t part, std::int64_t whole)
{
    return whole > 0 ? static_cast<int>((part * 100 + whole / 2) / whole) : 0;
}

// A pupil's score on one graded sheet.
struct Score
{
    QDateTime gradedAt;
    QString title;
    int right = 0;
    int total = 0;
};

// A set some of a class's pages were graded from.
struct GradedSet
{
    RecordId id = 0;
    QString title;
    QDateTime firstGraded;
};

// A pupil's score on one set of a class, over all its pages.
struct ClassScore
{
    RecordId pupilId = 0;
    RecordId setId = 0;
    QString title;
    QDateTime firstGraded; // of the set's pages, the first graded
    int right = 0;
    int total = 0;
};

// A missed problem in a pupil's 错题本.
struct MissedAnswer
{
    QString problem;
    QString kind;
    QString expected;
    QString written;
    QDateTime gradedAt;
    QByteArray crop;   // what the pupil wrote, as a PNG; may be empty
    QByteArray setKey; // of the set it was printed in, which holds the rules it was drawn by
};

// How often a kind (or a problem) was answered wrong.
struct ErrorRate
{
    QString what;
    int wrong = 0;
    int asked = 0;
    QByteArray setKey; // of a kind: the latest set that asked it; empty for a problem
};

// A pupil's figures within a class report.
struct PupilSummary
{
    Pupil pupil;
    int right = 0;
    int total = 0;
};

struct ClassReport
{
    std::vector<ErrorRate> kinds;     // most missed first
    std::vector<ErrorRate> problems;  // most missed first, at most a screen's worth
    std::vector<PupilSummary> pupils; // in roster order
};

} // namespace mivora
