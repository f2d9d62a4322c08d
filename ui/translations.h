#pragma once

class QCoreApplication;

namespace mivora {

// Makes Qt's own texts (context menus, standard buttons) Chinese whatever the system's
// language. Returns false when Qt's Chinese catalogue is not installed.
bool InstallChineseTranslations(QCoreApplication& application);

} // namespace mivora
