#include "failure_reason.h"

#include <cerrno>

namespace mivora {
namespace {

QString Summary(int error)
{
    switch (error) {
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
        return QStringLiteral("磁盘空间不足");
    case EACCES:
    case EPERM:
        return QStringLiteral("没有写入权限");
    case EISDIR:
        return QStringLiteral("已有同名的文件夹");
    case ENOENT:
    case ENOTDIR:
        return QStringLiteral("文件夹不存在");
    case EROFS:
        return QStringLiteral("文件系统是只读的");
    case EFBIG:
        return QStringLiteral("文件超出了系统允许的大小");
    default:
        return QStringLiteral("写入出错");
    }
}

} // namespace

QString FailureReason(int error)
{
    return QStringLiteral("%1（%2）").arg(Summary(error), qt_error_string(error));
}

} // namespace mivora
