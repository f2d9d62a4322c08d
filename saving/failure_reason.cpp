/*
 * Words a failed write for the user: the error code is sorted into a kind of fault, which picks
 * the Chinese summary, and the system's own text for the same code follows in brackets.
 */
#include "saving/failure_reason.h"

#include "saving/system_file.h"

namespace mivora {
namespace {

QString Summary(system::Fault fault)
{
    switch (fault) {
    case system::Fault::NoSpace:
        return QStringLiteral("磁盘空间不足");
    case system::Fault::NoPermission:
        return QStringLiteral("没有写入权限");
    case system::Fault::InUse:
        return QStringLiteral("文件正被其他程序使用");
    case system::Fault::IsFolder:
        return QStringLiteral("已有同名的文件夹");
    case system::Fault::NoFolder:
        return QStringLiteral("文件夹不存在");
    case system::Fault::ReadOnly:
        return QStringLiteral("文件系统是只读的");
    case system::Fault::TooLarge:
        return QStringLiteral("文件超出了系统允许的大小");
    case system::Fault::Other:
        // Leaves the switch for the general wording, so an unsorted code still gets a summary.
        break;
    }
    return QStringLiteral("写入出错");
}

} // namespace

QString FailureReason(int error)
{
    return QStringLiteral("%1（%2）")
        .arg(Summary(system::KindOf(error)), system::SystemWords(error));
}

} // namespace mivora
