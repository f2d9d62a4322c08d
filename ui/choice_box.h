#pragma once

#include <QComboBox>
#include <QCoreApplication>
#include <QString>
#include <QStringList>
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

    QString label() const
    {
        return QCoreApplication::translate("mivora::ChoiceName", "%1(&%2)：").arg(name, mnemonic);
    }
};

inline QComboBox* ChoiceBox(const QStringList& choices, const ChoiceName& name, int current,
                            QWidget* parent)
{
    auto* box = new QComboBox(parent);
    box->addItems(choices);
    box->setCurrentIndex(current);
    box->setObjectName(QString::fromLatin1(name.objectName));
    box->setAccessibleName(name.name);
    return box;
}

template <std::size_t Count>
QComboBox* ChoiceBox(const std::array<std::string_view, Count>& choices, const ChoiceName& name,
                     int current, QWidget* parent)
{
    QStringList texts;
    for (const std::string_view choice : choices)
        texts << QString::fromUtf8(choice.data(), static_cast<qsizetype>(choice.size()));
    return ChoiceBox(texts, name, current, parent);
}

} // namespace mivora
