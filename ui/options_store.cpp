#include "options_store.h"

#include <QSettings>

namespace mivora {
namespace {

// One of the three choices of an option, or the first where the stored value is none of them.
template <typename Choice>
Choice Read(const QSettings& settings, const char* key)
{
    bool number = false;
    const int value = settings.value(QLatin1String(key)).toInt(&number);
    return static_cast<Choice>(number && value >= 0 && value <= 2 ? value : 0);
}

} // namespace

ProblemOptions LoadOptions(const QSettings& settings)
{
    return {Read<CarryRule>(settings, "problems/carry"),
            Read<BorrowRule>(settings, "problems/borrow"),
            Read<DivisionForm>(settings, "problems/division"),
            settings.value(QStringLiteral("problems/noRepeats")).toBool()};
}

bool SaveOptions(QSettings& settings, const ProblemOptions& options)
{
    settings.setValue(QStringLiteral("problems/carry"), static_cast<int>(options.carry));
    settings.setValue(QStringLiteral("problems/borrow"), static_cast<int>(options.borrow));
    settings.setValue(QStringLiteral("problems/division"), static_cast<int>(options.division));
    settings.setValue(QStringLiteral("problems/noRepeats"), options.noRepeats);
    settings.sync();
    return settings.status() == QSettings::NoError;
}

} // namespace mivora
