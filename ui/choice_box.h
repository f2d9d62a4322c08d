#pragma once

#include <QComboBox>
#include <QString>
#include <array>
#include <string_view>

namespace mivora {

// A choice of the program's own names (an option's, a form's), the one name a screen reader
// reads and the label shows: "加法进位(&J)：".
struct ChoiceName
{
    QString name;   // "加法进位"
    QChar mnemonic; // 'J'
    const char* objectName;

    QString label() const { return QStringLiteral("%1(&%2)：").arg(name, mnemonic); }
};

template <std::size_t Count>
QComboBox* ChoiceBox(const std::array<std::string_view, Count>& choices, const ChoiceName& name,
                     int current, QWidget* parent)
{
    auto* box = new QComboBox(parent);
    for (const std::string_view choice : choices)
        box->addItem(QString::fromUtf8(choice.data(), static_cast<qsizetype>(choice.size())));
    box->setCurrentIndex(current);
    box->setObjectName(QString::fromLatin1(name.objectName));
    box->setAccessibleName(name.name);
    return box;
}

} // namespace mivora
