#pragma once

#include <QStringList>
#include <QtPlugin>

class QTextStream;
class QWidget;

namespace mivora {

// 批改's window and command line, kept apart from the program: they bring the image, model and
// PDF libraries, which the window need not load to open. The module is loaded at its first use.
class GradingModule
{
public:
    virtual ~GradingModule() = default;

    // Opens the 批改 window over `parent`; returns when the teacher closes it.
    virtual void openWindow(QWidget* parent) = 0;
    // `mivora --grade`: its arguments after the option; the exit code.
    virtual int grade(const QStringList& arguments, QTextStream& out, QTextStream& errors) = 0;
};

// The module, loaded at the first call and kept until the program ends; nothing where it cannot
// be loaded, and `problem` then says why.
GradingModule* LoadGradingModule(QString& problem);

// "批改无法启动：…", for the window and the command line alike.
QString GradingUnavailableMessage(const QString& problem);

} // namespace mivora

#define MivoraGradingModule_iid "org.mivora.GradingModule/1"
Q_DECLARE_INTERFACE(mivora::GradingModule, MivoraGradingModule_iid)
