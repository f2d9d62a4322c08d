#include "ui/settings_store.h"

#include "composition/catalogue.h"
#include "composition/paper_json.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>
#include <QStandardPaths>

namespace mivora {
namespace {

// Every key the program keeps, once.
constexpr auto CarryKey = "problems/carry";
constexpr auto BorrowKey = "problems/borrow";
constexpr auto DivisionKey = "problems/division";
constexpr auto NoRepeatsKey = "problems/noRepeats";
constexpr auto FormKey = "paper/form";
constexpr auto CopiesKey = "paper/copies";
constexpr auto AnswersKey = "paper/answers";
constexpr auto GradingMarksKey = "paper/gradingMarks";
constexpr auto PreviewSizeKey = "preview/size";
constexpr auto ExportFolderKey = "export/folder";
constexpr auto LastPaperKey = "composition/lastPaper";
constexpr auto SavedPapersKey = "composition/savedPapers"; // {name: paper}, as JSON
constexpr auto GradebookServerKey = "gradebook/server";

constexpr int ChoicesPerOption = 3;

QString Key(const char* key)
{
    return QString::fromLatin1(key);
}

// A whole number from `lowest` to `highest` as the store holds it: a number, or its decimal
// digits; nothing otherwise.
std::optional<int> ReadWhole(const QSettings& settings, const char* key, int lowest, int highest)
{
    const QVariant value = settings.value(Key(key));
    bool number = false;
    const int whole = value.toString().toInt(&number);
    if (!number || whole < lowest || whole > highest)
        return std::nullopt;
    return whole;
}

// One of an option's choices, or its first (the default) where the store holds none of them.
template <typename Choice>
Choice ReadChoice(const QSettings& settings, const char* key)
{
    return static_cast<Choice>(ReadWhole(settings, key, 0, ChoicesPerOption - 1).value_or(0));
}

// true or false as the store writes them; anything else ("maybe", "2") is the default, false.
bool ReadSwitch(const QSettings& settings, const char* key)
{
    return settings.value(Key(key)).toString() == QLatin1String("true");
}

ProblemOptions OptionsIn(const QSettings& settings)
{
    return {ReadChoice<CarryRule>(settings, CarryKey), ReadChoice<BorrowRule>(settings, BorrowKey),
            ReadChoice<DivisionForm>(settings, DivisionKey), ReadSwitch(settings, NoRepeatsKey)};
}

PaperSettings PaperIn(const QSettings& settings)
{
    return {ReadChoice<PaperForm>(settings, FormKey),
            ReadWhole(settings, CopiesKey, 1, MostCopies).value_or(1),
            ReadChoice<AnswerPlacement>(settings, AnswersKey)};
}

// Why the store's file takes no writes, as far as the file system tells.
QString WhyNotWritten(const QString& path)
{
    const QFileInfo file(path);
    if (file.isDir())
        return QCoreApplication::translate("mivora::SettingsStore", "同名的是一个文件夹");
    if (file.exists() && !file.isWritable())
        return QCoreApplication::translate("mivora::SettingsStore", "文件是只读的");
    if (!file.exists() && !QFileInfo(file.absolutePath()).isWritable())
        return QCoreApplication::translate("mivora::SettingsStore", "文件夹不允许写入");
    return QCoreApplication::translate("mivora::SettingsStore", "无法写入");
}

} // namespace

ProblemOptions SettingsStore::problemOptions() const
{
    return OptionsIn(settings_);
}

PaperSettings SettingsStore::paperSettings() const
{
    return PaperIn(settings_);
}

// Only the size is kept: a place on one screen can be off another, and the dialog is centred on
// the window, within the screen it opens on.
QSize SettingsStore::previewSize() const
{
    const QSize size = settings_.value(Key(PreviewSizeKey)).toSize();
    return size.isValid() && !size.isEmpty() ? size : QSize();
}

bool SettingsStore::printsGradingMarks() const
{
    // Only "false" as the store writes it turns them off.
    return settings_.value(Key(GradingMarksKey)).toString() != QLatin1String("false");
}

void SettingsStore::savePrintsGradingMarks(bool marks)
{
    settings_.setValue(Key(GradingMarksKey), marks);
}

QString SettingsStore::gradebookServer() const
{
    return settings_.value(Key(GradebookServerKey)).toString().trimmed();
}

std::optional<QString> SettingsStore::saveGradebookServer(const QString& server)
{
    const bool keptIsDefault = gradebookServer().isEmpty();
    if (server.trimmed().isEmpty())
        settings_.remove(Key(GradebookServerKey));
    else
        settings_.setValue(Key(GradebookServerKey), server.trimmed());
    settings_.sync();
    return written(QCoreApplication::translate("mivora::SettingsStore", "成绩册的位置"),
                   keptIsDefault);
}

QString SettingsStore::exportFolder() const
{
    return settings_.value(Key(ExportFolderKey)).toString();
}

// What a refused write leaves for the next start is what the store held before it.
std::optional<QString> SettingsStore::saveProblemOptions(const ProblemOptions& options)
{
    const bool keptIsDefault = OptionsIn(settings_) == ProblemOptions{};
    settings_.setValue(Key(CarryKey), static_cast<int>(options.carry));
    settings_.setValue(Key(BorrowKey), static_cast<int>(options.borrow));
    settings_.setValue(Key(DivisionKey), static_cast<int>(options.division));
    settings_.setValue(Key(NoRepeatsKey), options.noRepeats);
    settings_.sync();
    return written(QCoreApplication::translate("mivora::SettingsStore", "出题选项"), keptIsDefault);
}

std::optional<QString> SettingsStore::savePaperSettings(const PaperSettings& paper)
{
    const bool keptIsDefault = PaperIn(settings_) == PaperSettings{};
    settings_.setValue(Key(FormKey), static_cast<int>(paper.form));
    settings_.setValue(Key(CopiesKey), paper.copies);
    settings_.setValue(Key(AnswersKey), static_cast<int>(paper.answers));
    settings_.sync();
    return written(QCoreApplication::translate("mivora::SettingsStore", "版式"), keptIsDefault);
}

void SettingsStore::savePreviewSize(const QSize& size)
{
    settings_.setValue(Key(PreviewSizeKey), size);
}

void SettingsStore::saveExportFolder(const QString& folder)
{
    settings_.setValue(Key(ExportFolderKey), folder);
}

// A store that cannot be parsed reports FormatError after every read, also when the write that
// follows replaced it well: only a refused write fails a save.
std::optional<QString> SettingsStore::written(const QString& what, bool keptIsDefault)
{
    if (settings_.status() != QSettings::AccessError)
        return std::nullopt;
    return QCoreApplication::translate("mivora::SettingsStore",
                                       "%1没能保存到 %2：%3。这次仍然有效，下次打开程序时会是%4。")
        .arg(what, settings_.fileName(), WhyNotWritten(settings_.fileName()),
             keptIsDefault
                 ? QCoreApplication::translate("mivora::SettingsStore", "默认的") + what
                 : QCoreApplication::translate("mivora::SettingsStore", "以前保存的") + what);
}

PaperRequest SettingsStore::lastPaper() const
{
    return PaperFromJson(settings_.value(Key(LastPaperKey)).toByteArray()).value_or(PaperRequest{});
}

QMap<QString, PaperRequest> SettingsStore::savedPapers() const
{
    QMap<QString, PaperRequest> papers;
    const QJsonObject kept =
        QJsonDocument::fromJson(settings_.value(Key(SavedPapersKey)).toByteArray()).object();
    for (auto it = kept.begin(); it != kept.end(); ++it) {
        const QByteArray json = QJsonDocument(it.value().toObject()).toJson(QJsonDocument::Compact);
        if (auto paper = PaperFromJson(json))
            papers.insert(it.key(), *paper);
    }
    return papers;
}

QString SettingsStore::teacherPresetsFile() const
{
    const QString name = TeacherCatalogueName.toString();
    // The registry (Windows) has no folder: there the program's configuration folder.
    const QFileInfo store(settings_.fileName());
    return store.dir().exists()
               ? store.dir().filePath(name)
               : QDir(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation))
                     .filePath(name);
}

void SettingsStore::saveLastPaper(const PaperRequest& paper)
{
    settings_.setValue(Key(LastPaperKey), QString::fromUtf8(PaperToJson(paper)));
    settings_.sync();
}

std::optional<QString> SettingsStore::saveSavedPapers(const QMap<QString, PaperRequest>& papers)
{
    QJsonObject kept;
    for (auto it = papers.begin(); it != papers.end(); ++it)
        kept.insert(it.key(), QJsonDocument::fromJson(PaperToJson(it.value())).object());
    settings_.setValue(Key(SavedPapersKey),
                       QString::fromUtf8(QJsonDocument(kept).toJson(QJsonDocument::Compact)));
    settings_.sync();
    return written(QCoreApplication::translate("mivora::SettingsStore", "存下的试卷"), false);
}

} // namespace mivora
