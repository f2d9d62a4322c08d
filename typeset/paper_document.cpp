/*
 * Turns a composed paper into the tree of sections that gets laid out, and words the notes on
 * which sections cannot be 竖式. The problems are converted once into the document's flat list, then
 * copied into sections, so both hold them in the same order. Each section carries its own refusal,
 * and the document's refusal, operation and sign are drawn from the sections once they are filled.
 * The note on mixed sheets reads those refusals afterwards.
 */
#include "typeset/paper_document.h"

#include "generation/composed_paper.h"

#include <QStringList>
#include <algorithm>

namespace mivora {
namespace {

const QString PaperTitle = QStringLiteral("口算练习");

// "一、" for the first ten groups, as headings number them; "11、" beyond.
QString GroupOrdinal(int group)
{
    // `group` counts from 0: 0 gives "一、", 9 gives "十、", and 10, past the last character, gives
    // "11、".
    static const QString Digits = QStringLiteral("一二三四五六七八九十");
    return (group < Digits.size() ? QString(Digits[group]) : QString::number(group + 1)) +
           QStringLiteral("、");
}

// Why a group's problems cannot be written as 竖式; empty where they can.
QString VerticalRefusal(const ProblemGroup& group)
{
    return VerticalBarText(VerticalBarOf(group.shapes, group.answerPlace != AnswerPlace::Result,
                                         group.rules.allowNegative, group.rules.division));
}

// The section of one group's problems (or of all, shuffled), written in one form.
SheetDocument Section(const QString& heading, const QString& refusal, const ProblemShape& shape)
{
    SheetDocument section;
    section.title = heading;
    section.verticalRefusal = refusal;
    // The first shape passed in speaks for the whole section, even where its group mixes several.
    section.operation = OperationAt(shape, 0);
    section.sign = QString::fromUtf8(FactsOf(section.operation).paperSign);
    return section;
}

QString ParameterLine(const ComposedPaper& paper)
{
    QStringList parts{QStringLiteral("共 %1 题").arg(paper.problems.size())};
    // Parts that would say nothing are left out: 20 problems in one unshuffled group, repeats
    // allowed, give just "共 20 题".
    if (paper.request.groups.size() > 1)
        parts << QStringLiteral("%1 组").arg(paper.request.groups.size());
    if (paper.request.order == GroupOrder::Shuffled)
        parts << QStringLiteral("各组打乱");
    if (paper.request.noRepeats)
        parts << QString::fromUtf8(NoRepeatsName);
    return parts.join(u'\u3000');
}

} // namespace

// Needs at least one group, each with a shape, and at least one problem, because front() is taken
// of all three lists unchecked.
SheetDocument DocumentOf(const ComposedPaper& paper, const QString& title)
{
    SheetDocument document;
    document.title = title.isEmpty() ? PaperTitle : title;
    document.operationName = QStringLiteral("组卷");
    document.parameters = ParameterLine(paper);
    // The default title stands alone rather than being doubled; a title "期中" gives "口算练习：期中".
    document.fileTitle =
        document.title == PaperTitle ? PaperTitle : PaperTitle + u'：' + document.title;
    const auto& groups = paper.request.groups;
    for (const Problem& problem : paper.problems)
        document.problems.push_back(PaperProblemOf(problem, std::nullopt));
    if (paper.request.order == GroupOrder::Shuffled || groups.size() == 1) {
        // One section: 竖式 only where every group is the same one that can be written so.
        QString refusal = VerticalRefusal(groups.front());
        if (std::any_of(groups.begin(), groups.end(), [&](const ProblemGroup& group) {
                return group.shapes != groups.front().shapes;
            }))
            refusal = QStringLiteral("几种题目混在一起，列不成竖式");
        document.sections.push_back(Section(QString(), refusal, groups.front().shapes.front()));
        document.sections.back().problems = document.problems;
    } else {
        // Every group gets a section first, even one without problems, so that a section's index
        // equals its group's number while the problems are dealt out.
        for (std::size_t group = 0; group < groups.size(); ++group) {
            const ProblemGroup& request = groups[group];
            const QString name = request.title.empty() ? QStringLiteral("第 %1 组").arg(group + 1)
                                                       : QString::fromStdString(request.title);
            document.sections.push_back(
                Section(GroupOrdinal(static_cast<int>(group)) + name +
                            QStringLiteral("（%1 题）").arg(request.problemCount),
                        VerticalRefusal(request), request.shapes.front()));
        }
        // `document.problems` was filled in the paper's order, so one index serves both lists.
        for (std::size_t index = 0; index < paper.problems.size(); ++index)
            document.sections[static_cast<std::size_t>(paper.problems[index].group)]
                .problems.push_back(document.problems[index]);
        // Only now may empty sections go; removed earlier, they would shift the indexes used
        // above.
        std::erase_if(document.sections,
                      [](const SheetDocument& section) { return section.problems.empty(); });
    }
    // The whole paper is refused 竖式 only where no section can be written so.
    if (std::all_of(
            document.sections.begin(), document.sections.end(),
            [](const SheetDocument& section) { return !section.verticalRefusal.isEmpty(); }))
        document.verticalRefusal = document.sections.front().verticalRefusal + u'。';
    document.operation = document.sections.front().operation;
    document.sign = document.sections.front().sign;
    return document;
}

QString SectionsInRowsNote(const std::vector<SheetDocument>& sheets)
{
    // Where the whole paper is refused, no section is 竖式 and there is no mixture to explain. Only
    // the first sheet is examined.
    if (sheets.empty() || !sheets.front().verticalRefusal.isEmpty())
        return {};
    QStringList reasons;
    for (const SheetDocument& section : sheets.front().sections) {
        if (!section.verticalRefusal.isEmpty())
            reasons << QStringLiteral("“%1”%2").arg(section.title, section.verticalRefusal);
    }
    // The closing words are added once, after all the reasons: two refused sections give
    // "“…”…；“…”…，按横式印出。".
    return reasons.isEmpty() ? QString() : reasons.join(u'；') + QStringLiteral("，按横式印出。");
}

} // namespace mivora
