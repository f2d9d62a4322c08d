#pragma once

#include <QString>
#include <variant>

namespace mivora {

struct CommitFault;

// Names of the problem file and the answer file inside the sheet folder.
inline const QString ProblemFileName = QStringLiteral("Mivora题目.txt");
inline const QString AnswerFileName = QStringLiteral("Mivora答案.txt");
// Beside them while a save writes them.
inline const QString SaveLockName = QStringLiteral("Mivora保存中.lock");

// The folder the sheets are saved in: the root of drive C: on Windows; elsewhere, having no
// drive letters, the user's home folder. Empty when the user has no known home folder.
QString DefaultSheetDirectory();

// Where the sheets go when the default folder refuses the user new files: on Windows the user's
// Documents folder, as the root of drive C: takes no new files from a standard account; elsewhere
// none (empty).
QString FallbackSheetDirectory();

// A save that did not happen, or happened only in part.
struct SaveError
{
    QString file;   // the file that could not be written, in the system's own notation
    QString reason; // why, in Chinese with the system's own words
    QString state;  // what the two files hold now

    // The text shown to the user; it begins with "保存失败".
    QString message() const;
};

// What the problem and answer files hold after a commit that stopped at `fault`, for SaveError.
QString StateAfter(const CommitFault& fault, const QString& problemPath, const QString& answerPath);

// The panel's text after a save that happened, or why it did not.
using SaveResult = std::variant<QString, SaveError>;

// Writes `problemText` to the problem file and `answerText` to the answer file in `directory`, each
// followed by CR LF, in the GBK code page. The two files change together: both are written in full
// and on the disk before either replaces its old file, so a failure leaves the old pair as it was.
// Where `directory` refuses the user new files and a `fallback` folder is given, the pair goes
// there instead, never one file here and one there.
SaveResult SaveSheetFiles(const QString& problemText, const QString& answerText,
                          const QString& directory, const QString& fallback = {});

} // namespace mivora
