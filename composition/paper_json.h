#pragma once

#include "generation/paper_request.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <array>
#include <optional>
#include <string_view>

// Groups and papers as JSON: the one format of the catalogue file and of saved papers, with keys
// a teacher reads ("题目", "结果范围", "进位"…). A key left out takes the default of GroupRules
// and ProblemGroup; "说明" may stand in any object and is never read.
namespace mivora {

// What the choices that the core leaves unnamed are called, by their enumerators' order.
inline constexpr std::array<std::string_view, 3> AnswerPlaceNames{"求结果", "填空", "各半"};
inline constexpr std::array<std::string_view, 2> GroupOrderNames{"按组", "打乱"};

// Every key and value of the group.
QJsonObject GroupToJson(const ProblemGroup& group);

// The group the object writes; nothing where a value is wrong or a key unknown, with a message
// for a teacher in `problem` that names the key: "“结果范围”不是 0 到 999 的两个数".
std::optional<ProblemGroup> GroupFromJson(const QJsonObject& object, QString* problem = nullptr);

// {"顺序": "按组", "不出重复的题": false, "组": [...]}, compact.
QByteArray PaperToJson(const PaperRequest& paper);

// The paper the text writes; nothing where it is not JSON or any value is wrong, with the
// message in `problem` ("第 2 组：“进位”只能是…").
std::optional<PaperRequest> PaperFromJson(const QByteArray& json, QString* problem = nullptr);

} // namespace mivora
