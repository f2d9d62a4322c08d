#pragma once

#include <QString>
#include <variant>

namespace mivora {

// Names of the problem file and the answer file inside the sheet folder.
inline const QString ProblemFileName = QStringLiteral("Mivora题目.txt");
inline const QString AnswerFileName = QStringLiteral("Mivora答案.txt");

// The folder the sheets are saved in: the root of drive C: on Windows; elsewhere, having no
// drive letters, the user's home folder.
QString DefaultSheetDirectory();

// A save that did not happen: which file, and why.
struct SaveError
{
    QString file;   // full path, in the system's own notation
    QString reason; // the system's explanation

    // The text shown to the user; it begins with "保存失败".
    QString message() const;
};

// The panel's text after a save that happened, or why it did not.
using SaveResult = std::variant<QString, SaveError>;

// Writes `js` to the problem file and then `jg` to the answer file in `directory`, each followed
// by CR LF, in the GBK code page. Each file is replaced whole or not at all; the save stops at
// the first file that cannot be written.
SaveResult Save(const QString& js, const QString& jg, const QString& directory);

} // namespace mivora
