// Run under Windows (or Wine): the GBK conversion through the system's code page 936 gives the
// same bytes as the Linux build, and refuses characters that GBK cannot hold instead of writing
// "?". Prints one line per check and exits with the number of failed checks.
#include "saving/gbk.h"

#include <cstdio>

namespace {

int Check(const char* what, bool holds)
{
    std::printf("%s: %s\n", holds ? "PASS" : "FAIL", what);
    return holds ? 0 : 1;
}

} // namespace

int main()
{
    const auto problem = mivora::EncodeGbk(QStringLiteral("1：3+5=     \r\n"));
    const auto answer = mivora::EncodeGbk(QStringLiteral("1：(8)    \r\n"));
    const auto division = mivora::EncodeGbk(QStringLiteral("7÷2="));
    int failed = 0;
    failed += Check("problem bytes 31 A3 BA 33 2B 35 3D 20 20 20 20 20 0D 0A",
                    problem && *problem == QByteArray::fromHex("31A3BA332B353D20202020200D0A"));
    failed += Check("answer bytes 31 A3 BA 28 38 29 20 20 20 20 0D 0A",
                    answer && *answer == QByteArray::fromHex("31A3BA283829202020200D0A"));
    failed += Check("÷ is A1 C2", division && *division == QByteArray::fromHex("37A1C2323D"));
    failed += Check("an emoji is refused", !mivora::EncodeGbk(QStringLiteral("1：😀")));
    failed += Check("a Thai letter is refused", !mivora::EncodeGbk(QStringLiteral("ก")));
    failed += Check("nothing is nothing", mivora::EncodeGbk(QString()) == QByteArray());
    return failed;
}
