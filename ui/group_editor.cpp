/*
 * Turns a ProblemGroup into form fields and the fields back into a ProblemGroup. showGroup() fills
 * the fields and remembers the group in shown_, and group() reads them again, taking from shown_
 * the weights that no field displays. A user's change to a field leads to report(), which counts
 * the acceptable problems, draws a few samples and emits changed(). While showGroup() is at work,
 * showing_ silences report(), so that one filling gives one report. The shape boxes are made anew
 * for each kind of problem, and shapesShown_ runs parallel to them.
 */
#include "ui/group_editor.h"

#include "composition/shape_pattern.h"
#include "generation/composed_paper.h"
#include "generation/limits.h"
#include "generation/problem_spelling.h"
#include "ui/choice_box.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <algorithm>

namespace mivora {
namespace {

constexpr int ShapesPerRow = 4;

// The kinds of problem a group is made of, and the shapes each offers to tick.
struct ProblemKind
{
    const char* name; // marked for translation where defined; shown through tr()
    std::vector<ProblemShape> shapes;
};

// A kind is known by its index here, which is also its index in the kind_ box. The order matters:
// several kinds may offer the same shape, and KindOf() settles on the earliest that fits.
const std::array<ProblemKind, 6>& Kinds()
{
    static const std::array<ProblemKind, 6> kinds{{
        {QT_TRANSLATE_NOOP("mivora::GroupEditor", "两个数（一种运算，或几种混合）"),
         {TwoNumberShapes.begin(), TwoNumberShapes.end()}},
        {QT_TRANSLATE_NOOP("mivora::GroupEditor", "三个数（连加、连减、加减混合）"),
         {ChainedAdditionShape, ChainedSubtractionShape, ThreeNumberAddSubtractShapes[0],
          ThreeNumberAddSubtractShapes[1]}},
        {QT_TRANSLATE_NOOP("mivora::GroupEditor", "两步混合运算"),
         {TwoStepShapes.begin(), TwoStepShapes.end()}},
        {QT_TRANSLATE_NOOP("mivora::GroupEditor", "带括号"),
         {BracketShapes.begin(), BracketShapes.end()}},
        {QT_TRANSLATE_NOOP("mivora::GroupEditor", "混合运算（同级、先乘除后加减、带括号）"),
         {MixedOperationShapes.begin(), MixedOperationShapes.end()}},
        {QT_TRANSLATE_NOOP("mivora::GroupEditor", "三步四则运算（四个数，小括号和中括号）"),
         {FourNumberShapes.begin(), FourNumberShapes.end()}},
    }};
    return kinds;
}

// Whether the kind's shapes are worked in more than one way, so that they may share by kind.
bool OffersSeveralWorkings(int kind)
{
    const auto& shapes = Kinds()[static_cast<std::size_t>(kind)].shapes;
    // Comparing with the first shape alone is enough: if none differs from it, they are all worked
    // the same way.
    return std::ranges::any_of(shapes, [&shapes](const ProblemShape& shape) {
        return WorkingKindOf(shape) != WorkingKindOf(shapes.front());
    });
}

// The first kind that offers every shape of the group.
int KindOf(const std::vector<ProblemShape>& shapes)
{
    const auto& kinds = Kinds();
    for (std::size_t kind = 0; kind < kinds.size(); ++kind) {
        const auto& offered = kinds[kind].shapes;
        // One shape outside the kind's list rules the kind out. An empty group, or one whose
        // shapes no single kind offers together, ends at kind 0.
        if (!shapes.empty() && std::ranges::all_of(shapes, [&offered](const ProblemShape& shape) {
                return std::ranges::find(offered, shape) != offered.end();
            }))
            return static_cast<int>(kind);
    }
    return 0;
}

// Five problems of the group's rules, to see what they give before the paper is made: drawn
// from a stream of their own, never the one the papers are drawn from.
constexpr int SampleCount = 5;
// The group is taken by value, so the count and answer place set below stay out of the caller's
// group. The same group with the same stream position gives the same samples; report() passes a
// new position each time.
QString Samples(ProblemGroup group, std::uint64_t streamPosition)
{
    group.problemCount = SampleCount;
    // The expression is written out with its answer after it, so the samples are asked for as
    // plain results whatever the group says.
    group.answerPlace = AnswerPlace::Result;
    DefaultRandomSource source(streamPosition);
    const PaperOutcome outcome = ComposePaper({{group}, GroupOrder::InTurn, false}, source);
    const auto* paper = std::get_if<ComposedPaper>(&outcome);
    // The rules may not yield a paper of five problems. The empty string then makes report() leave
    // the samples line blank.
    if (!paper)
        return {};
    QStringList written;
    for (const Problem& problem : paper->problems)
        written << QString::fromStdString(SpelledExpression(problem, PaperSigns) +
                                          SpelledAnswer(problem.answer));
    return written.join(QStringLiteral("　"));
}

QCheckBox* RuleBox(const QString& text, const char* objectName, QWidget* parent)
{
    auto* box = new QCheckBox(text, parent);
    box->setObjectName(QString::fromLatin1(objectName));
    return box;
}

} // namespace

GroupEditor::GroupEditor(QWidget* parent) : QGroupBox(tr("这一组"), parent)
{
    // Each choice has its caption, its shortcut letter and its object name together. The form rows
    // further down take their captions from label().
    const ChoiceName kindChoice{tr("题目"), u'K', "kind"};
    const ChoiceName carryChoice{tr("进位"), u'J', "carry"};
    const ChoiceName borrowChoice{tr("退位"), u'T', "borrow"};
    const ChoiceName divisionChoice{tr("两个数的除法"), u'V', "division"};
    const ChoiceName answerChoice{tr("答题"), u'W', "answerPlace"};
    kind_ = new QComboBox(this);
    // Items are added in the order of Kinds(), because the handler of currentIndexChanged and
    // showGroup() use the box's index as the index of a kind.
    for (const ProblemKind& kind : Kinds())
        kind_->addItem(tr(kind.name));
    kind_->setObjectName(QString::fromLatin1(kindChoice.objectName));
    kind_->setAccessibleName(kindChoice.name);
    shapeGrid_ = new QGridLayout;
    kindShares_ =
        RuleBox(tr("同级运算、先乘除后加减、带括号三类题一样多"), "kindsInEqualShares", this);
    first_ = rangeFields(tr("第一个数"), "firstOperand");
    others_ = rangeFields(tr("其余的数"), "otherOperands");
    result_ = rangeFields(tr("每步的结果"), "result");
    allowNegative_ = RuleBox(tr("允许负值(&N)"), "allowNegative", this);
    // Each number's 整十数 stands on its range's row; only the letters' end left a digit for
    // the second, as for 乘除在表内.
    firstWholeTens_ = RuleBox(tr("整十数(&Z)"), "firstWholeTens", this);
    firstWholeTens_->setAccessibleName(tr("第一个数是整十数"));
    otherWholeTens_ = RuleBox(tr("整十数(&0)"), "otherWholeTens", this);
    otherWholeTens_->setAccessibleName(tr("其余的数是整十数"));
    firstWholeHundreds_ = RuleBox(tr("整百数"), "firstWholeHundreds", this);
    firstWholeHundreds_->setAccessibleName(tr("第一个数是整百数"));
    otherWholeHundreds_ = RuleBox(tr("整百数"), "otherWholeHundreds", this);
    otherWholeHundreds_->setAccessibleName(tr("其余的数是整百数"));
    distinct_ = RuleBox(tr("运算项不相同(&B)"), "distinctOperands", this);
    noTrivialFactors_ = RuleBox(tr("不出×0、×1、÷1(&Y)"), "noTrivialFactors", this);
    withinTables_ = RuleBox(tr("乘除在表内(&9)"), "withinTables", this);
    withinTables_->setToolTip(tr("乘法的两个因数都是 1～9；除法的除数和商都是 1～9"));
    timesWithoutCarry_ = RuleBox(tr("乘法不进位"), "timesWithoutCarry", this);
    timesWithoutCarry_->setToolTip(
        tr("每个乘法都有一个因数是一位数，另一个因数的每一位乘它都不满十，"
           "如 23×3、40×2，不出 24×4"));
    tensAndOnes_ = RuleBox(tr("整十数和一位数"), "tensAndOnes", this);
    tensAndOnes_->setToolTip(tr("加法是整十数加一位数，如 30+5、5+30；"
                                "减法从几十几里减去它的整十数或一位数，如 35−5、35−30"));
    oneDigitInTheHead_ = RuleBox(tr("一位数口算乘除"), "oneDigitInTheHead", this);
    oneDigitInTheHead_->setToolTip(
        tr("乘一位数、除以一位数只出口算的题：30×4、200×5、3000×2、12×3；"
           "60÷3、800÷4、4200÷7、96÷3"));
    eitherOrder_ = RuleBox(tr("交换两个数的位置也出"), "eitherOrder", this);
    eitherOrder_->setToolTip(tr("两个数的加法和乘法：两个数换过来放也符合范围的题也出，"
                                "如第一个数 7～9、其余的数 1～9 时 8×4 和 4×8 都出"));
    // In these boxes the item's index is the enum's value: showGroup() casts the rule to an index
    // and group() casts the index back. Names and enumerators must therefore keep the same order,
    // here and for answerPlace_.
    carry_ = ChoiceBox(CarryNames, carryChoice, 0, this);
    borrow_ = ChoiceBox(BorrowNames, borrowChoice, 0, this);
    division_ = ChoiceBox(DivisionNames, divisionChoice, 1, this);
    division_->setAccessibleDescription(tr("三个数的题里，除法总是整除"));
    decimalPlaces_ = new QSpinBox(this);
    decimalPlaces_->setRange(FewestDecimalPlaces, MostDecimalPlaces);
    decimalPlaces_->setObjectName(QStringLiteral("decimalPlaces"));
    decimalPlaces_->setAccessibleName(tr("小数的商最多几位小数"));
    decimalPlaces_->setPrefix(tr("最多 "));
    decimalPlaces_->setSuffix(tr(" 位小数"));
    count_ = new QSpinBox(this);
    // Zero is allowed, so a group can stand in the form without asking for problems.
    count_->setRange(0, MostGroupProblems);
    count_->setObjectName(QStringLiteral("problemCount"));
    count_->setAccessibleName(tr("题数"));
    // The dialog spells out what the paper file calls 各半 (composition's AnswerPlaceNames).
    answerPlace_ = ChoiceBox(QStringList{tr("求结果"), tr("填空"), tr("求结果和填空各半")},
                             answerChoice, 0, this);
    title_ = new QLineEdit(this);
    title_->setObjectName(QStringLiteral("groupTitle"));
    title_->setAccessibleName(tr("小标题"));
    title_->setPlaceholderText(tr("印在这一组上面，可以不填"));
    available_ = new QLabel(this);
    available_->setObjectName(QStringLiteral("available"));
    samples_ = new QLabel(this);
    samples_->setObjectName(QStringLiteral("samples"));
    samples_->setWordWrap(true);
    samples_->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* form = new QFormLayout(this);
    form->addRow(kindChoice.label(), kind_);
    form->addRow(shapeGrid_);
    form->addRow(kindShares_);
    // Lays out one range as low, 到, high, with the whole-number boxes after it where they are
    // given. The result's row passes none.
    const auto rangeRow = [&](const QString& label, const RangeFields& fields,
                              QCheckBox* wholeTens = nullptr, QCheckBox* wholeHundreds = nullptr) {
        auto* row = new QHBoxLayout;
        row->addWidget(fields.low);
        row->addWidget(new QLabel(tr("到"), this));
        row->addWidget(fields.high);
        if (wholeTens)
            row->addWidget(wholeTens);
        if (wholeHundreds)
            row->addWidget(wholeHundreds);
        auto* caption = new QLabel(label, this);
        // The row is a layout, not a widget, so QFormLayout sets no buddy by itself; without this
        // line the caption's shortcut letter would not reach the low field.
        caption->setBuddy(fields.low);
        form->addRow(caption, row);
    };
    rangeRow(tr("第一个数(&F)："), first_, firstWholeTens_, firstWholeHundreds_);
    rangeRow(tr("其余的数(&O)："), others_, otherWholeTens_, otherWholeHundreds_);
    rangeRow(tr("每步的结果(&R)："), result_);
    auto* rules = new QGridLayout;
    rules->addWidget(allowNegative_, 0, 0);
    rules->addWidget(distinct_, 0, 1);
    rules->addWidget(noTrivialFactors_, 1, 0);
    rules->addWidget(withinTables_, 1, 1);
    rules->addWidget(eitherOrder_, 2, 0);
    rules->addWidget(timesWithoutCarry_, 2, 1);
    rules->addWidget(tensAndOnes_, 3, 0);
    rules->addWidget(oneDigitInTheHead_, 3, 1);
    form->addRow(rules);
    form->addRow(carryChoice.label(), carry_);
    form->addRow(borrowChoice.label(), borrow_);
    auto* division = new QHBoxLayout;
    division->addWidget(division_, 1);
    division->addWidget(decimalPlaces_);
    // The label is made by hand for the same reason as in rangeRow: the row holds two widgets, and
    // the shortcut has to lead to the division box.
    auto* divisionLabel = new QLabel(divisionChoice.label(), this);
    divisionLabel->setBuddy(division_);
    form->addRow(divisionLabel, division);
    form->addRow(tr("题数(&C)："), count_);
    form->addRow(answerChoice.label(), answerPlace_);
    form->addRow(tr("小标题(&H)："), title_);
    form->addRow(available_);
    form->addRow(samples_);

    // When the user picks another kind, its first shape alone is ticked, so the new group is not
    // left without shapes. During showGroup() this is skipped, since showGroup() makes the boxes
    // itself with the group's own ticks.
    connect(kind_, &QComboBox::currentIndexChanged, this, [this](int kind) {
        if (!showing_)
            makeShapeChoices(kind, {Kinds()[static_cast<std::size_t>(kind)].shapes.front()});
        report();
    });
    // The signals here carry a value that report() does not take; Qt drops it, and report() reads
    // the fields through group().
    for (QSpinBox* box : {first_.low, first_.high, others_.low, others_.high, result_.low,
                          result_.high, count_, decimalPlaces_})
        connect(box, &QSpinBox::valueChanged, this, &GroupEditor::report);
    for (QCheckBox* box :
         {allowNegative_, firstWholeTens_, otherWholeTens_, firstWholeHundreds_,
          otherWholeHundreds_, distinct_, noTrivialFactors_, withinTables_, eitherOrder_,
          timesWithoutCarry_, tensAndOnes_, oneDigitInTheHead_, kindShares_})
        connect(box, &QCheckBox::toggled, this, &GroupEditor::report);
    for (QComboBox* box : {carry_, borrow_, division_, answerPlace_})
        connect(box, &QComboBox::currentIndexChanged, this, &GroupEditor::report);
    connect(title_, &QLineEdit::textChanged, this, &GroupEditor::report);
    // The editor starts with a group of 20 problems of the first two-number shape. This comes
    // after the connections and the layout and ends in report(), so the count and samples are
    // filled in from the start.
    showGroup(ProblemGroup{{TwoNumberShapes.front()}, {}, 20, AnswerPlace::Result, {}});
}

// Both boxes run from 0 to LargestNumber and neither limits the other, so a low value above the
// high one can be entered and is passed on by group() as it stands.
GroupEditor::RangeFields GroupEditor::rangeFields(const QString& name, const char* objectName)
{
    RangeFields fields{new QSpinBox(this), new QSpinBox(this)};
    for (QSpinBox* box : {fields.low, fields.high})
        box->setRange(0, LargestNumber);
    fields.low->setObjectName(QString::fromLatin1(objectName) + QStringLiteral("Low"));
    fields.high->setObjectName(QString::fromLatin1(objectName) + QStringLiteral("High"));
    fields.low->setAccessibleName(name + tr("，最小"));
    fields.high->setAccessibleName(name + tr("，最大"));
    return fields;
}

// Replaces the shape boxes with those of the kind and ticks the shapes found in ticked. Shapes in
// ticked that the kind does not offer get no box, so they drop out of what group() returns.
void GroupEditor::makeShapeChoices(int kind, const std::vector<ProblemShape>& ticked)
{
    // Deleting a widget also takes it out of shapeGrid_, so the cells are free for the new boxes.
    // This is called from the kind box or from showGroup(), not from a shape box's own signal, so
    // no box is deleted while it is still emitting.
    for (QCheckBox* box : shapeBoxes_)
        delete box;
    shapeBoxes_.clear();
    shapesShown_ = Kinds()[static_cast<std::size_t>(kind)].shapes;
    // Equal shares by kind mean nothing when the shapes are all worked one way. group() reads this
    // hidden state and then leaves the share rule off, even if the box is still ticked.
    kindShares_->setHidden(!OffersSeveralWorkings(kind));
    for (std::size_t index = 0; index < shapesShown_.size(); ++index) {
        auto* box = new QCheckBox(ShapePattern(shapesShown_[index]), this);
        box->setObjectName(QStringLiteral("shape%1").arg(index));
        box->setChecked(std::ranges::find(ticked, shapesShown_[index]) != ticked.end());
        // Connected after setChecked(), so that the first ticks do not each set off a report.
        connect(box, &QCheckBox::toggled, this, &GroupEditor::report);
        // The boxes fill the grid row by row: with four to a row, index 5 goes to row 1, column 1.
        shapeGrid_->addWidget(box, static_cast<int>(index) / ShapesPerRow,
                              static_cast<int>(index) % ShapesPerRow);
        shapeBoxes_.push_back(box);
    }
}

void GroupEditor::showGroup(const ProblemGroup& group)
{
    // From here to the reset below, the setters fire their signals but report() returns at once.
    // Otherwise each field would count the problems of a half-filled group and draw samples from
    // it.
    showing_ = true;
    shown_ = group;
    const int kind = KindOf(group.shapes);
    kind_->setCurrentIndex(kind);
    // Called directly rather than left to the kind box's signal, which does not come when the
    // index is unchanged, as between two groups of the same kind.
    makeShapeChoices(kind, group.shapes);
    const GroupRules& rules = group.rules;
    // The pairs copy the RangeFields, but those hold pointers, so the values go into the form's
    // own boxes.
    for (const auto& [fields, range] :
         {std::pair{first_, rules.firstOperand}, std::pair{others_, rules.otherOperands},
          std::pair{result_, rules.result}}) {
        // A spin box clamps what it is given: a value outside 0 to LargestNumber would be shown,
        // and later read back, as the nearer end.
        fields.low->setValue(range.low);
        fields.high->setValue(range.high);
    }
    allowNegative_->setChecked(rules.allowNegative);
    firstWholeTens_->setChecked(rules.firstWholeTens);
    otherWholeTens_->setChecked(rules.otherWholeTens);
    firstWholeHundreds_->setChecked(rules.firstWholeHundreds);
    otherWholeHundreds_->setChecked(rules.otherWholeHundreds);
    distinct_->setChecked(rules.distinctOperands);
    noTrivialFactors_->setChecked(rules.noTrivialFactors);
    withinTables_->setChecked(rules.withinTables);
    eitherOrder_->setChecked(rules.eitherOrder);
    timesWithoutCarry_->setChecked(rules.timesWithoutCarry);
    tensAndOnes_->setChecked(rules.tensAndOnes);
    oneDigitInTheHead_->setChecked(rules.oneDigitInTheHead);
    kindShares_->setChecked(group.kindsInEqualShares);
    decimalPlaces_->setValue(rules.decimalPlaces);
    carry_->setCurrentIndex(static_cast<int>(rules.carry));
    borrow_->setCurrentIndex(static_cast<int>(rules.borrow));
    division_->setCurrentIndex(static_cast<int>(rules.division));
    count_->setValue(group.problemCount);
    answerPlace_->setCurrentIndex(static_cast<int>(group.answerPlace));
    title_->setText(QString::fromStdString(group.title));
    // Cleared before report(), which would otherwise return without updating the labels or
    // emitting changed().
    showing_ = false;
    report();
}

// The group as the fields show it; each shape still ticked keeps the weight it came with.
ProblemGroup GroupEditor::group() const
{
    ProblemGroup group;
    for (std::size_t index = 0; index < shapeBoxes_.size(); ++index) {
        if (!shapeBoxes_[index]->isChecked())
            continue;
        const ProblemShape& shape = shapesShown_[index];
        group.shapes.push_back(shape);
        // Looks up the shape's place in the group last shown. A shape ticked since then is not
        // found, and the index passed on is the length of that list, one past its last entry.
        const auto listed = std::ranges::find(shown_.shapes, shape) - shown_.shapes.begin();
        group.weights.push_back(WeightOf(shown_, static_cast<std::size_t>(listed)));
    }
    // Weights that are all 1 are stored as none, so an evenly weighted group has one form only:
    // {1, 1} becomes empty, while {2, 1} stays. Both lists otherwise run parallel, one weight to
    // each shape.
    if (std::ranges::all_of(group.weights, [](int weight) { return weight == 1; }))
        group.weights.clear();
    // isHidden() tells whether the box itself was hidden. isVisible() would not do, as it is also
    // false while the window around the editor is not on screen.
    group.kindsInEqualShares = !kindShares_->isHidden() && kindShares_->isChecked();
    GroupRules& rules = group.rules;
    rules.firstOperand = {first_.low->value(), first_.high->value()};
    rules.otherOperands = {others_.low->value(), others_.high->value()};
    rules.result = {result_.low->value(), result_.high->value()};
    rules.allowNegative = allowNegative_->isChecked();
    rules.firstWholeTens = firstWholeTens_->isChecked();
    rules.otherWholeTens = otherWholeTens_->isChecked();
    rules.firstWholeHundreds = firstWholeHundreds_->isChecked();
    rules.otherWholeHundreds = otherWholeHundreds_->isChecked();
    rules.distinctOperands = distinct_->isChecked();
    rules.noTrivialFactors = noTrivialFactors_->isChecked();
    rules.withinTables = withinTables_->isChecked();
    rules.eitherOrder = eitherOrder_->isChecked();
    rules.timesWithoutCarry = timesWithoutCarry_->isChecked();
    rules.tensAndOnes = tensAndOnes_->isChecked();
    rules.oneDigitInTheHead = oneDigitInTheHead_->isChecked();
    rules.decimalPlaces = decimalPlaces_->value();
    rules.carry = static_cast<CarryRule>(carry_->currentIndex());
    rules.borrow = static_cast<BorrowRule>(borrow_->currentIndex());
    rules.division = static_cast<DivisionForm>(division_->currentIndex());
    group.problemCount = count_->value();
    group.answerPlace = static_cast<AnswerPlace>(answerPlace_->currentIndex());
    // A heading of spaces alone becomes empty, the same as none.
    group.title = title_->text().trimmed().toStdString();
    return group;
}

// Says how many different problems the rules accept, so that a teacher sees at once what a
// change does; then tells the paper.
void GroupEditor::report()
{
    if (showing_)
        return;
    // The count, the check for four numbers and the samples all work from this one reading of the
    // fields.
    const ProblemGroup shown = group();
    const QString text = shown.shapes.empty()
                             ? tr("请至少勾选一种题目")
                             : tr("符合条件的不同题目：%1 道").arg(AcceptableProblemCount(shown));
    available_->setText(text);
    available_->setAccessibleName(text);
    const bool decimals =
        static_cast<DivisionForm>(division_->currentIndex()) == DivisionForm::Decimal;
    // Only the field is disabled: its value stays and group() still returns it, so switching to
    // decimals and back loses nothing.
    decimalPlaces_->setEnabled(decimals);
    // Four numbers are counted by the values of their steps, which do not say whether two
    // numbers are equal.
    const bool fourNumbers = std::ranges::any_of(
        shown.shapes, [](const ProblemShape& shape) { return NumberCount(shape) == MostNumbers; });
    distinct_->setEnabled(!fourNumbers);
    distinct_->setToolTip(fourNumbers ? tr("四个数的题不看这一条") : QString());
    // The counter goes up before it is used, so the first samples come from position 1 and the
    // next from 2. With no shape ticked nothing is drawn and the counter stays.
    const QString samples = shown.shapes.empty() ? QString() : Samples(shown, ++samplesDrawn_);
    samples_->setText(samples.isEmpty() ? QString() : tr("例如：") + samples);
    samples_->setAccessibleName(samples_->text());
    // Emitted last, when the labels already match the fields. It also follows showGroup(), so a
    // listener hears of groups put in by code as well as of the user's changes.
    emit changed();
}

} // namespace mivora
