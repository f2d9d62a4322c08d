#pragma once

#include "composition/catalogue.h"
#include "generation/paper_request.h"

#include <QDialog>
#include <QMap>
#include <functional>
#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace mivora {

class GroupEditor;

// "组卷": a paper made of groups of problems, each with its own kind and rules, taken from the
// presets by grade or made by hand; papers kept under a name. 生成 hands the paper to `compose`,
// which makes it or says why it cannot (then the dialog stays, and nothing else changes).
class PaperDialog : public QDialog
{
    Q_OBJECT

public:
    // A refusal to show, or nothing where the paper was made.
    using Compose = std::function<std::optional<QString>(const PaperRequest& paper)>;

    PaperDialog(const PaperRequest& paper, std::vector<Preset> presets,
                QMap<QString, PaperRequest> savedPapers, Compose compose,
                QWidget* parent = nullptr);

    PaperRequest paper() const;
    QString paperName() const { return name_; } // of the paper opened or kept last
    const QMap<QString, PaperRequest>& savedPapers() const { return saved_; }

signals:
    // The user kept a paper under a name, or removed one.
    void savedPapersChanged();

private:
    QWidget* makeGroupList();
    QWidget* makePaperRow();
    void showPaper(const PaperRequest& paper);
    void showGroups(int current);
    void addGroup(const ProblemGroup& group);
    void moveGroup(int by);
    void removeGroup();
    void keepPaper();
    void listSavedPapers(); // the saved papers' names, in the box
    void openPaper();
    void removeSavedPaper();
    void compose();
    QString summaryOf(int index) const;

    std::vector<Preset> presets_;
    QMap<QString, PaperRequest> saved_;
    Compose compose_;
    std::vector<ProblemGroup> groups_;
    QString name_;
    QListWidget* list_ = nullptr; // a row for each group
    GroupEditor* editor_ = nullptr;
    QPushButton* removeButton_ = nullptr;
    // The paper's own choices, and the papers kept under a name.
    QComboBox* order_ = nullptr;
    QCheckBox* noRepeats_ = nullptr;
    QComboBox* savedBox_ = nullptr;
    QLabel* refusal_ = nullptr; // why the last 生成 made nothing
};

} // namespace mivora
