#pragma once

#include "ui/grading_module.h"

#include <QObject>

namespace mivora {

// The 批改 module as Qt loads it: the window and `--grade`, with the libraries they read
// pages with.
class GradingPlugin : public QObject, public GradingModule
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID MivoraGradingModule_iid)
    Q_INTERFACES(mivora::GradingModule)

public:
    void openWindow(QWidget* parent) override;
    int grade(const QStringList& arguments, QTextStream& out, QTextStream& errors) override;
};

} // namespace mivora
