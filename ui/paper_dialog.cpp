/*
 * Lets the user build a paper from groups of problems and hands it to a callback that makes it or
 * refuses. The vector groups_ holds the paper being edited: each row of the list stands for the
 * group at the same index, and the editor shows the group of the current row. Edits go from the
 * editor into groups_ and the row's text, while adding, moving and removing change groups_ first
 * and then rebuild the list through showGroups. Papers kept under a name live in a separate map,
 * copied to and from the widgets by keepPaper and openPaper.
 */
#include "ui/paper_dialog.h"

#include "composition/shape_pattern.h"
#include "ui/choice_box.h"
#include "ui/group_editor.h"
#include "ui/message_box.h"
#include "ui/screen_fit.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QStringList>
#include <QVBoxLayout>

namespace mivora {
namespace {

const QSize PreferredSize(1060, 620); // the group rows readable beside the group's rules

QPushButton* Button(const QString& text, const char* objectName, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(objectName));
    // A QPushButton in a dialog is auto-default unless told otherwise, and would take Enter when
    // focused; off here, so that Enter stays with 生成.
    button->setAutoDefault(false);
    return button;
}

// A new group: addition within 20, to change.
ProblemGroup FreshGroup()
{
    ProblemGroup group{{TwoNumberShapes.front()}, {}, 20, AnswerPlace::Result, {}};
    // The operand ranges alone would allow 20 + 20 = 40; it is the result range below that keeps
    // the sum within 20.
    group.rules.firstOperand = group.rules.otherOperands = {0, 20};
    group.rules.result = {0, 20};
    return group;
}

} // namespace

// The order of the steps matters: makePaperRow connects signals to refusal_, so the label must
// exist by then, and showPaper fills the widgets that both make functions create.
PaperDialog::PaperDialog(const PaperRequest& paper, std::vector<Preset> presets,
                         QMap<QString, PaperRequest> savedPapers, Compose compose, QWidget* parent)
    : QDialog(parent), presets_(std::move(presets)), saved_(std::move(savedPapers)),
      compose_(std::move(compose))
{
    setWindowTitle(tr("组卷"));
    editor_ = new GroupEditor(this);
    refusal_ = new QLabel(this);
    refusal_->setObjectName(QStringLiteral("refusal"));
    refusal_->setWordWrap(true);
    refusal_->setStyleSheet(QStringLiteral("color: #b00000"));
    refusal_->hide();

    auto* buttons = new QDialogButtonBox(this);
    auto* make = buttons->addButton(tr("生成(&G)"), QDialogButtonBox::AcceptRole);
    make->setObjectName(QStringLiteral("compose"));
    make->setDefault(true);
    auto* close = buttons->addButton(tr("关闭"), QDialogButtonBox::RejectRole);
    close->setObjectName(QStringLiteral("close"));
    // Accepting goes to compose() and not straight to accept(), since a refused paper must leave
    // the dialog open.
    connect(buttons, &QDialogButtonBox::accepted, this, &PaperDialog::compose);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* columns = new QHBoxLayout;
    columns->addWidget(makeGroupList(), 1);
    columns->addWidget(editor_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    layout->addWidget(makePaperRow());
    layout->addWidget(refusal_);
    layout->addWidget(buttons);

    // Each edit is written back at once, so groups_ is current whenever paper() is read. The
    // refusal is hidden because it spoke of the paper before the edit.
    connect(editor_, &GroupEditor::changed, this, [this] {
        const int current = list_->currentRow();
        if (current < 0)
            return;
        groups_[static_cast<std::size_t>(current)] = editor_->group();
        list_->currentItem()->setText(summaryOf(current));
        refusal_->hide();
    });
    // Row -1 means that no group is current; the editor is then disabled, having nothing to write
    // to.
    connect(list_, &QListWidget::currentRowChanged, this, [this](int row) {
        editor_->setEnabled(row >= 0);
        if (row >= 0)
            editor_->showGroup(groups_[static_cast<std::size_t>(row)]);
    });
    // Called after the connections above, because selecting the first row is what loads its group
    // into the editor.
    showPaper(paper);
    resize(FittedToScreen(*this, PreferredSize));
}

// Builds the list, its buttons and the preset menu. It reads presets_ once, so the menu keeps the
// presets given to the constructor.
QWidget* PaperDialog::makeGroupList()
{
    auto* panel = new QWidget(this);
    list_ = new QListWidget(panel);
    list_->setObjectName(QStringLiteral("groups"));
    list_->setAccessibleName(tr("各组题目"));
    list_->setWordWrap(true);
    auto* caption = new QLabel(tr("各组题目(&L)："), panel);
    caption->setBuddy(list_);

    auto* add = Button(tr("添加一组(&A)"), "addGroup", panel);
    auto* preset = Button(tr("按年级添加(&P)"), "addPreset", panel);
    auto* up = Button(tr("上移(&U)"), "moveUp", panel);
    auto* down = Button(tr("下移(&D)"), "moveDown", panel);
    removeButton_ = Button(tr("删除这一组(&E)"), "removeGroup", panel);
    auto* menu = new QMenu(preset);
    for (const QString& term : Terms()) {
        QMenu* termMenu = menu->addMenu(term);
        for (const Preset& entry : presets_) {
            // A preset appears only under the term equal to its own. The action captures a copy of
            // the group, and what is added can be edited without changing the preset.
            if (entry.term == term)
                termMenu->addAction(entry.name, this,
                                    [this, group = entry.group] { addGroup(group); });
        }
    }
    preset->setMenu(menu);
    connect(add, &QPushButton::clicked, this, [this] { addGroup(FreshGroup()); });
    connect(up, &QPushButton::clicked, this, [this] { moveGroup(-1); });
    connect(down, &QPushButton::clicked, this, [this] { moveGroup(1); });
    connect(removeButton_, &QPushButton::clicked, this, &PaperDialog::removeGroup);

    auto* buttons = new QHBoxLayout;
    for (QPushButton* button : {add, preset, up, down, removeButton_})
        buttons->addWidget(button);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(caption);
    layout->addWidget(list_, 1);
    layout->addLayout(buttons);
    return panel;
}

// Builds the choices that hold for the whole paper and the controls for kept papers. Changing the
// order or the repeat rule hides an old refusal, as editing a group does.
QWidget* PaperDialog::makePaperRow()
{
    auto* row = new QWidget(this);
    const ChoiceName orderChoice{tr("顺序"), u'X', "order"};
    order_ =
        ChoiceBox(QStringList{tr("一组接一组，每组有小标题"), tr("全部打乱")}, orderChoice, 0, row);
    noRepeats_ = new QCheckBox(QString::fromUtf8(NoRepeatsName) + tr("(&Q)"), row);
    noRepeats_->setObjectName(QStringLiteral("noRepeats"));
    noRepeats_->setAccessibleDescription(tr("整张试卷里没有两道完全相同的题"));
    savedBox_ = new QComboBox(row);
    savedBox_->setObjectName(QStringLiteral("savedPapers"));
    savedBox_->setAccessibleName(tr("存下的试卷"));
    // A long name is elided, in the box and in its list, rather than widening the dialog; its
    // tooltip holds it whole.
    constexpr int ShownCharacters = 12;
    savedBox_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    savedBox_->setMinimumContentsLength(ShownCharacters);
    savedBox_->view()->setTextElideMode(Qt::ElideMiddle);
    auto* savedCaption = new QLabel(tr("存下的试卷(&M)："), row);
    savedCaption->setBuddy(savedBox_);
    auto* open = Button(tr("打开(&I)"), "openPaper", row);
    auto* keep = Button(tr("存为(&S)…"), "keepPaper", row);
    // Every letter is taken by then; Tab reaches it.
    auto* remove = Button(tr("删除存下的"), "removePaper", row);
    connect(open, &QPushButton::clicked, this, &PaperDialog::openPaper);
    connect(keep, &QPushButton::clicked, this, &PaperDialog::keepPaper);
    connect(remove, &QPushButton::clicked, this, &PaperDialog::removeSavedPaper);
    connect(order_, &QComboBox::currentIndexChanged, refusal_, &QWidget::hide);
    connect(noRepeats_, &QCheckBox::toggled, refusal_, &QWidget::hide);

    auto* orderCaption = new QLabel(orderChoice.label(), row);
    orderCaption->setBuddy(order_);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    for (QWidget* widget : std::initializer_list<QWidget*>{
             orderCaption, order_, noRepeats_, savedCaption, savedBox_, open, keep, remove})
        layout->addWidget(widget);
    listSavedPapers();
    return row;
}

PaperRequest PaperDialog::paper() const
{
    // The index is cast straight to GroupOrder, so the texts given to order_ must stay in the
    // order of the enumerators; showPaper relies on the same match.
    return {groups_, static_cast<GroupOrder>(order_->currentIndex()), noRepeats_->isChecked()};
}

void PaperDialog::showPaper(const PaperRequest& paper)
{
    // A paper without groups is shown with one fresh group. With the check in removeGroup, this
    // keeps at least one group in the dialog.
    groups_ = paper.groups.empty() ? std::vector<ProblemGroup>{FreshGroup()} : paper.groups;
    order_->setCurrentIndex(static_cast<int>(paper.order));
    noRepeats_->setChecked(paper.noRepeats);
    showGroups(0);
}

// Rebuilds all rows, as moving or removing a group also changes the numbers of others. Callers
// update groups_ first and pass the row to select.
void PaperDialog::showGroups(int current)
{
    list_->clear();
    for (int index = 0; index < static_cast<int>(groups_.size()); ++index)
        list_->addItem(summaryOf(index));
    // Removing the last of three groups passes row 2 with two rows left, and min(2, 1) selects row
    // 1. Selecting also loads the group into the editor.
    list_->setCurrentRow(std::min(current, list_->count() - 1));
    removeButton_->setEnabled(groups_.size() > 1);
    refusal_->hide();
}

// "第 1 组　20以内的进位加法　a+b　第一个数 2～9　其余的数 2～9　结果 11～18　20 题　求结果"
QString PaperDialog::summaryOf(int index) const
{
    // The index must be a valid one in groups_; the number shown is one higher. A title is left
    // out when empty, and several shapes are joined into one part.
    const ProblemGroup& group = groups_[static_cast<std::size_t>(index)];
    QStringList parts{tr("第 %1 组").arg(index + 1)};
    if (!group.title.empty())
        parts << QString::fromStdString(group.title);
    QStringList shapes;
    for (const ProblemShape& shape : group.shapes)
        shapes << ShapePattern(shape);
    parts << shapes.join(u'、');
    const auto range = [](const NumberRange& range) {
        return tr("%1～%2").arg(range.low).arg(range.high);
    };
    parts << tr("第一个数 ") + range(group.rules.firstOperand)
          << tr("其余的数 ") + range(group.rules.otherOperands)
          << tr("结果 ") + range(group.rules.result) << tr("%1 题").arg(group.problemCount);
    // U+3000 is the full-width space, which sets the parts apart among Chinese text.
    return parts.join(u'\u3000');
}

void PaperDialog::addGroup(const ProblemGroup& group)
{
    groups_.push_back(group);
    showGroups(static_cast<int>(groups_.size()) - 1);
}

void PaperDialog::moveGroup(int by)
{
    const int from = list_->currentRow();
    const int to = from + by;
    // Stops at both ends: moving row 0 up gives -1, and moving the last row down gives
    // groups_.size().
    if (from < 0 || to < 0 || to >= static_cast<int>(groups_.size()))
        return;
    std::swap(groups_[static_cast<std::size_t>(from)], groups_[static_cast<std::size_t>(to)]);
    showGroups(to);
}

void PaperDialog::removeGroup()
{
    const int current = list_->currentRow();
    if (current < 0 || groups_.size() <= 1)
        return;
    groups_.erase(groups_.begin() + current);
    // The group after the removed one has moved into its index, so the same row selects it;
    // showGroups steps back when there was none after it.
    showGroups(current);
}

// Keeps a copy of the paper as it stands, offering the name last opened or kept. A cancelled or
// blank name keeps nothing, and a name already in the map has its paper replaced.
void PaperDialog::keepPaper()
{
    bool given = false;
    const QString name = QInputDialog::getText(this, tr("存为"), tr("试卷的名字："),
                                               QLineEdit::Normal, name_, &given)
                             .trimmed();
    if (!given || name.isEmpty())
        return;
    saved_.insert(name, paper());
    name_ = name;
    listSavedPapers();
    savedBox_->setCurrentText(name);
    // Emitted once saved_ and name_ are both updated, so a slot that reads them back sees the new
    // state.
    emit savedPapersChanged();
}

void PaperDialog::listSavedPapers()
{
    savedBox_->clear();
    // QMap gives its keys in ascending order, so the box is sorted by name and not by when a paper
    // was kept.
    for (const QString& name : saved_.keys()) {
        savedBox_->addItem(name);
        savedBox_->setItemData(savedBox_->count() - 1, name, Qt::ToolTipRole);
    }
}

void PaperDialog::openPaper()
{
    const QString name = savedBox_->currentText();
    if (!saved_.contains(name))
        return;
    // The name is remembered for paperName() and as the suggestion in the next 存为.
    name_ = name;
    showPaper(saved_.value(name));
}

void PaperDialog::removeSavedPaper()
{
    const QString name = savedBox_->currentText();
    // QMap::remove returns how many entries it took out; zero means the box named no kept paper,
    // and nobody is notified.
    if (!saved_.remove(name))
        return;
    // Only the name is forgotten; the groups being edited stay as they are.
    if (name_ == name)
        name_.clear();
    savedBox_->removeItem(savedBox_->currentIndex());
    emit savedPapersChanged();
}

void PaperDialog::compose()
{
    // An empty optional means that the paper was made, and the dialog closes. Otherwise the text
    // is the reason, shown both in the label and in a message box.
    const std::optional<QString> refusal = compose_(paper());
    if (!refusal) {
        accept();
        return;
    }
    // The label still shows the reason after the message box is closed, until an edit or a change
    // of choice hides it.
    refusal_->setText(*refusal);
    refusal_->setAccessibleName(*refusal);
    refusal_->show();
    ShowMessage(this, *refusal, QMessageBox::Warning);
}

} // namespace mivora
