// 组卷: papers of several groups, composed in their own dialog. The window shows, saves and
// prints a composed paper as it does a sheet; its strip and its generate buttons stay as they are.
#include "composition/catalogue.h"
#include "generation/composed_paper.h"
#include "generation/limits.h"
#include "generation/problem_spelling.h"
#include "typeset/paper_document.h"
#include "ui/main_window.h"
#include "ui/message_box.h"
#include "ui/paper_dialog.h"
#include "ui/settings_store.h"
#include "ui/window_action.h"

#include <QAction>
#include <QCoreApplication>
#include <QPlainTextEdit>

namespace mivora {
namespace {

// Tells the causes apart by two counts: acceptable, the problems that meet the group's conditions,
// and available, those of them that earlier groups leave free. The order of the tests matters,
// since 0 and 0 would also pass the equality test.
QString RefusalOf(const GroupRefusal& refusal)
{
    // A free function has no tr(), so the text is looked up in the context that MainWindow's own
    // tr() uses.
    const auto text = [](const char* source) {
        return QCoreApplication::translate("mivora::MainWindow", source);
    };
    const int group = refusal.group + 1;
    if (refusal.acceptable == 0)
        return text("第 %1 组没有符合条件的题目，请放宽条件").arg(group);
    if (refusal.available == refusal.acceptable)
        return text("第 %1 组符合条件的不同题目只有 %2 道，请减少题数或放宽条件")
            .arg(group)
            .arg(refusal.available);
    if (refusal.available == 0)
        return text("第 %1 组符合条件的 %2 道题，前面各组都要用到，请减少题数或放宽条件")
            .arg(group)
            .arg(refusal.acceptable);
    // With 30 acceptable and 12 available, the text names both: 30 fit, at most 12 avoid the
    // earlier groups.
    return text("第 %1 组符合条件的题目有 %2 道，和前面各组不重复的最多只能出 %3 道，"
                "请减少题数或放宽条件")
        .arg(group)
        .arg(refusal.acceptable)
        .arg(refusal.available);
}

// Why a paper is too large to compose; nothing where it is not.
std::optional<QString> SizeRefusalOf(const PaperRequest& request)
{
    if (request.groups.size() > static_cast<std::size_t>(MostPaperGroups))
        return QCoreApplication::translate("mivora::MainWindow", "一张试卷最多 %1 组，请删去几组")
            .arg(MostPaperGroups);
    if (const std::uint64_t count = PaperProblemCount(request); count > MostPaperProblems)
        return QCoreApplication::translate("mivora::MainWindow",
                                           "一张试卷最多 %1 题，现在共 %2 题，请减少题数")
            .arg(MostPaperProblems)
            .arg(count);
    return std::nullopt;
}

} // namespace

void MainWindow::setupComposing()
{
    composeAction_ =
        WindowAction(tr("组卷…"), "composeAction", QKeySequence(Qt::CTRL | Qt::Key_G), this);
    connect(composeAction_, &QAction::triggered, this, &MainWindow::composePaper);
}

void MainWindow::composePaper()
{
    // The dialog starts from the paper in the window, else the one kept in the settings, else an
    // empty request. `last` is a copy, because showPaper replaces current_ while the dialog is
    // still open.
    const auto* paper = std::get_if<ComposedPaper>(&current_);
    const PaperRequest last = paper       ? paper->request
                              : settings_ ? settings_->lastPaper()
                                          : PaperRequest{};
    const CatalogueReading catalogue = settings_ ? CatalogueWith(settings_->teacherPresetsFile())
                                                 : CatalogueReading{BuiltInCatalogue(), {}};
    if (!catalogue.problems.isEmpty())
        ShowMessage(this, tr("自己的组卷预设有些没能读出：\n") + catalogue.problems.join(u'\n'),
                    QMessageBox::Warning);
    PaperDialog dialog(
        last, catalogue.presets,
        settings_ ? settings_->savedPapers() : QMap<QString, PaperRequest>{},
        [this](const PaperRequest& request) -> std::optional<QString> {
            if (auto tooLarge = SizeRefusalOf(request))
                return tooLarge;
            // Taken before ComposePaper draws, since the draws move the stream; grading needs the
            // place where the paper began.
            const auto start = source_.StreamPosition();
            PaperOutcome outcome = ComposePaper(request, source_);
            if (const auto* refusal = std::get_if<GroupRefusal>(&outcome))
                return RefusalOf(*refusal);
            // Stored only once the paper is composed: a refusal leaves setStart_ belonging to the
            // set still shown.
            setStart_ = start;
            showPaper(std::move(std::get<ComposedPaper>(outcome)));
            return std::nullopt;
        },
        this);
    connect(&dialog, &PaperDialog::savedPapersChanged, this, [this, &dialog] {
        if (const auto failure =
                settings_ ? settings_->saveSavedPapers(dialog.savedPapers()) : std::nullopt)
            ShowMessage(&dialog, *failure, QMessageBox::Warning);
    });
    const bool composed = dialog.exec() == QDialog::Accepted;
    // A dialog that ends without acceptance leaves the name of the paper untouched.
    if (composed)
        paperName_ = dialog.paperName();
    // Kept whether or not a paper was composed; the next call reads it back when the window holds
    // no composed paper.
    if (settings_)
        settings_->saveLastPaper(dialog.paper());
}

void MainWindow::showPaper(ComposedPaper paper)
{
    // Replaced first, because the print actions and the panel text are both worked out from
    // current_.
    current_ = std::move(paper);
    updatePrintActions();
    panel_->setPlainText(QString::fromStdString(PanelText(ProblemsOf(current_), "\n")));
}

} // namespace mivora
