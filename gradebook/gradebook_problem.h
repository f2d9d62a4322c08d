#pragma once

#include "gradebook/sqlite_connection.h"

#include <QString>
#include <variant>

namespace mivora {

// Why the book could not do what was asked, in words for the teacher: they name the book's
// file and what to do.
struct GradebookProblem
{
    enum class Kind {
        Damaged,    // not a gradebook, or its file is corrupt: restoring a backup is the way out
        Newer,      // written by a later version of the program, which this one does not change
        Busy,       // another copy of the program kept it locked for too long
        Unwritable, // a full disk, a read-only folder or file, no permission
        Refused,    // what was asked does not fit the book: a duplicate 学号, an unknown pupil
    };
    Kind kind = Kind::Damaged;
    QString message;
};

template <typename T>
using GradebookOutcome = std::variant<T, GradebookProblem>;

// How a book on a server is named to the teacher, before its connection: "学校服务器 host=…".
inline const QString ServerBookPrefix = QStringLiteral("学校服务器 ");

// What the `failure` on the book at `path` (a file's, or ServerBookPrefix and a server's) means
// for the teacher.
GradebookProblem ProblemOf(const DatabaseFailure& failure, const QString& path);

} // namespace mivora
