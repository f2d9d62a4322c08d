#include "sheet_files.h"

#include <QDir>
#include <QSaveFile>
#include <QStringEncoder>
#include <optional>

namespace mivora {
namespace {

QString NativePath(const QString& directory, const QString& fileName)
{
    return QDir::toNativeSeparators(QDir(directory).filePath(fileName));
}

std::optional<QByteArray> EncodeGbk(const QString& text)
{
    QStringEncoder encoder("GBK");
    if (!encoder.isValid())
        return std::nullopt;
    QByteArray bytes = encoder.encode(text);
    // A character that GBK cannot hold must not become a silent "?": decode the bytes again and
    // insist on getting the same text back.
    if (encoder.hasError() || QString(QStringDecoder("GBK").decode(bytes)) != text)
        return std::nullopt;
    return bytes;
}

// The system's own words may be English; a Chinese summary goes first.
QString Reason(const QSaveFile& file)
{
    QString summary;
    switch (file.error()) {
    case QFileDevice::OpenError:
        summary = QStringLiteral("无法创建文件");
        break;
    case QFileDevice::PermissionsError:
        summary = QStringLiteral("没有写入权限");
        break;
    case QFileDevice::ResourceError:
        summary = QStringLiteral("磁盘空间或系统资源不足");
        break;
    case QFileDevice::RenameError:
        summary = QStringLiteral("无法替换原有文件");
        break;
    default:
        summary = QStringLiteral("写入出错");
        break;
    }
    return QStringLiteral("%1（%2）").arg(summary, file.errorString());
}

std::optional<SaveError> WriteFile(const QString& path, const QString& text)
{
    const auto bytes = EncodeGbk(text + QStringLiteral("\r\n"));
    if (!bytes)
        return SaveError{path, QStringLiteral("内容含有 GBK 编码无法表示的字符")};

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(*bytes) != bytes->size() || !file.commit())
        return SaveError{path, Reason(file)};
    return std::nullopt;
}

} // namespace

QString DefaultSheetDirectory()
{
#ifdef Q_OS_WIN
    return QStringLiteral("c:\\");
#else
    return QDir::homePath();
#endif
}

QString SaveError::message() const
{
    return QStringLiteral("保存失败：无法写入 %1\n原因：%2").arg(file, reason);
}

SaveResult Save(const QString& js, const QString& jg, const QString& directory)
{
    const QString problemPath = NativePath(directory, ProblemFileName);
    if (auto error = WriteFile(problemPath, js))
        return *error;
    if (auto error = WriteFile(NativePath(directory, AnswerFileName), jg))
        return *error;
    return QStringLiteral("已保存到%1，%2").arg(problemPath, AnswerFileName);
}

} // namespace mivora
