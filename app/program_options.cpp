/*
 * Answers help and version requests from argv alone, without an application object, and returns
 * nothing for other arguments. The console is taken over only once there is an answer to write.
 */
#include "app/program_options.h"

#include "app/parent_console.h"
#include "identity/program_identity.h"

#include <QCoreApplication>
#include <cstdio>
#include <string>
#include <string_view>

namespace mivora {
namespace {

const char* const Usage = QT_TRANSLATE_NOOP("mivora::ProgramOptions", R"(用法：mivora
      mivora --grade 文件… [--csv 输出.csv]

不带参数时打开窗口：出题、保存、打印、组卷（Ctrl+G）和批改（Ctrl+R）。

选项：
  --grade 文件…    批改拍下或扫描的练习页（图片或 PDF），不开窗口；每页输出一行：
                   文件、页、对、共、待定
  --csv 输出.csv   与 --grade 一起用：把全班的结果另存为表格
  -h, --help       显示这段说明
  -v, --version    显示版本
)");

// The flush brings out failures the stdio buffer would hide, such as a full disk, so that they
// become exit code 1.
bool Puts(std::string_view text)
{
    return std::fwrite(text.data(), 1, text.size(), stdout) == text.size() &&
           std::fflush(stdout) == 0;
}

} // namespace

std::optional<int> AnswerProgramOptions(int argc, char* argv[])
{
    // Only a lone argument is answered: `--grade --help` has argc 3 and is left to the caller.
    if (argc != 2)
        return std::nullopt;
    const std::string_view option = argv[1];
    std::string answer;
    if (option == "--help" || option == "-h") {
        answer = QCoreApplication::translate("mivora::ProgramOptions", Usage).toStdString();
    } else if (option == "--version" || option == "-v") {
        answer = std::string(identity::ApplicationName) + ' ' + std::string(identity::Version) +
                 '\n' + std::string(identity::Copyright) + '\n';
    } else {
        return std::nullopt;
    }
    UseParentConsole();
    return Puts(answer) ? 0 : 1;
}

} // namespace mivora
