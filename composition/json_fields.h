#pragma once

#include "generation/paper_request.h"

#include <QJsonObject>
#include <QString>
#include <QStringView>
#include <array>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace mivora {

// The object of a JSON text; nothing where the text is not one, with the message for a teacher
// (which line is wrong) in `problem`.
std::optional<QJsonObject> ObjectOfText(const QByteArray& json, QString* problem);

// The keys of one object that a teacher may have written by hand, read into typed values. A
// missing key leaves its value as it was (its default); the first value that is wrong, and any
// key not known, make a message that names the key, and nothing is read after it.
class JsonFields
{
public:
    // `known`: every key the object may hold besides keys::Comment.
    JsonFields(const QJsonObject& object, std::initializer_list<QStringView> known);

    void read(QStringView key, NumberRange& range); // [low, high] within 0–999
    void read(QStringView key, bool& value);
    void read(QStringView key, int& value, int highest); // 0 to `highest`
    void read(QStringView key, std::string& text);
    void read(QStringView key, std::vector<ProblemShape>& shapes); // ["a+b", "(a+b)×c"]

    // One of `names` ("不进位"), as the choice of that index.
    template <typename Choice, std::size_t Count>
    void read(QStringView key, Choice& choice, const std::array<std::string_view, Count>& names)
    {
        if (const auto index = chosen(key, names))
            choice = static_cast<Choice>(*index);
    }

    // The value of `key` where it is there and nothing is wrong yet.
    std::optional<QJsonValue> present(QStringView key) const;
    void refuse(const QString& message);

    // Whether every key read well; where not, the message goes to `problem`.
    bool passed(QString* problem) const;

private:
    std::optional<std::size_t> chosen(QStringView key, std::span<const std::string_view> names);

    QJsonObject object_;
    std::optional<QString> problem_;
};

// A name of the core's tables ("不进位") as Qt text.
QString NameText(std::string_view name);

} // namespace mivora
