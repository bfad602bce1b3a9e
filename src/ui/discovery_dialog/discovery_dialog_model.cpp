/*
 * Runs one folder search per opening and offers its proposals to QML as rows with check boxes.
 * start() ends the previous search, takes a new opening number and launches run(), which stores
 * its outcome only if that opening is still the current one and still Running. setProposals() then
 * fills the rows and ticks the new folders, setChecked() alters the ticks, and add() collects the
 * ticked rows, closes, and passes them to the library on a later event-loop turn. Ticks are kept
 * as paths in m_selected, not as row numbers.
 */
#include "ui/discovery_dialog/discovery_dialog_model.h"

#include "ui/discovery_dialog/discovery_text.h"
#include "ui/view_models/start_edit.h"

#include <QDir>
#include <QTimer>

namespace vidarium {

using namespace Qt::Literals::StringLiterals;

DiscoveryDialogModel::DiscoveryDialogModel(QObject *parent) : QAbstractListModel(parent)
{
}

int DiscoveryDialogModel::rowCount(const QModelIndex &parent) const
{
    // The rows have no children, so a valid parent must report none.
    return parent.isValid() ? 0 : static_cast<int>(m_proposals.size());
}

QVariant DiscoveryDialogModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const DiscoveredFolder &folder = m_proposals.at(index.row());
    switch (role) {
        case Qt::DisplayRole:
        case PathRole: return folder.path;
        case TitlesRole: return discovery_dialog::titlesLine(folder.titles);
        case StatusRole: return discovery_dialog::statusLine(folder);
        case StrictRole: return folder.strict;
        case InLibraryRole: return folder.inLibrary;
        case CheckedRole: return m_selected.contains(folder.path);
        default: return {};
    }
}

QHash<int, QByteArray> DiscoveryDialogModel::roleNames() const
{
    return {
        {PathRole, "path"},
        {TitlesRole, "titles"},
        {StatusRole, "status"},
        {StrictRole, "strict"},
        {InLibraryRole, "inLibrary"},
        {CheckedRole, "checked"},
    };
}

void DiscoveryDialogModel::setLibrary(Library *library)
{
    if (m_follower.follow(library))
        emit libraryChanged();
}

void DiscoveryDialogModel::setRoots(const QStringList &roots)
{
    if (roots == m_roots)
        return;
    m_roots = roots;
    emit rootsChanged();
}

QStringList DiscoveryDialogModel::rootsFromEnvironment()
{
    // Skipping empty parts makes an unset variable an empty list instead of a list with one empty
    // path, which start() would take for a root.
    return qEnvironmentVariable("VIDARIUM_DISCOVERY_ROOTS").split(QDir::listSeparator(), Qt::SkipEmptyParts);
}

double DiscoveryDialogModel::progress() const
{
    return discovery_dialog::progressFraction(m_progress);
}

QString DiscoveryDialogModel::progressText() const
{
    return discovery_dialog::progressLine(m_progress);
}

QString DiscoveryDialogModel::note()
{
    return discovery_dialog::note();
}

QString DiscoveryDialogModel::errorText() const
{
    // The property is notified by stateChanged, so m_error has to be set before the state becomes
    // Failed, as run() does.
    return m_state == Failed ? discovery_dialog::failure(m_error) : QString();
}

QString DiscoveryDialogModel::emptyText()
{
    return discovery_dialog::nothingFound();
}

QString DiscoveryDialogModel::headerText() const
{
    return discovery_dialog::header(static_cast<int>(m_proposals.size()));
}

QString DiscoveryDialogModel::addText() const
{
    return discovery_dialog::addButton(static_cast<int>(m_selected.size()));
}

void DiscoveryDialogModel::start()
{
    // Done even without a library, so a search still running is cancelled in that case too.
    close();
    if (!library())
        return;
    // Tells a late run from the current one. After a quick close and reopen the state is Running
    // again, so the state alone would let the outcome of opening 1 into opening 2.
    ++m_opening;
    m_error.clear();
    setProposals({});
    m_progress = DiscoveryProgress{u"Starting…"_s};
    emit progressChanged();

    auto *discovery = new Discovery(*library(), this);
    const QStringList roots = m_roots.isEmpty() ? rootsFromEnvironment() : m_roots;
    if (!roots.isEmpty())
        discovery->setRoots(roots);
    connect(discovery, &Discovery::progressChanged, this, [this, discovery] {
        // A cancelled engine lives on until its run() ends and could still report progress; only
        // the current one may move the bar.
        if (discovery != m_discovery)
            return;
        m_progress = discovery->progress();
        emit progressChanged();
    });
    // Both this and the Running state must be set before run() is called: the coroutine starts at
    // once, and its outcome is dropped if it finds another state.
    m_discovery = discovery;
    setState(Running);
    // Not awaited by the dialog: the run applies its own outcome while the same opening lasts.
    static_cast<void>(run(discovery, m_opening));
}

QCoro::Task<> DiscoveryDialogModel::run(QPointer<Discovery> discovery, int opening)
{
    // The model can be destroyed while the search is awaited, so after the wait members are
    // reached only through this pointer, once it has been checked.
    const QPointer<DiscoveryDialogModel> self(this);
    std::optional<QList<DiscoveredFolder>> found;
    QString failure;
    try {
        auto running = discovery->run();
        found = co_await std::move(running);
    } catch (const std::exception &error) {
        failure = QString::fromUtf8(error.what());
    } catch (...) {
        failure = u"Unknown error"_s;
    }
    // The engine is released here, not in close(), because its own run has to end first. The
    // pointer is null if the engine went away with its parent.
    if (discovery)
        discovery->deleteLater();
    if (!self || self->m_opening != opening || self->m_state != Running)
        co_return; // closed meanwhile: a cancelled run's empty list, or any other outcome, is dropped
    self->m_discovery = nullptr;
    // No value means an exception was caught; a search that completed without finding anything
    // holds an empty list and becomes NothingFound below.
    if (!found) {
        self->m_error = failure;
        self->setState(Failed);
        co_return;
    }
    // Rows come before the state, since headerText counts them but is notified by stateChanged.
    self->setProposals(std::move(*found));
    self->setState(self->m_proposals.isEmpty() ? NothingFound : Results);
}

void DiscoveryDialogModel::close()
{
    if (m_discovery) {
        // Only asks the engine to stop. The rows and ticks stay until the next start().
        m_discovery->cancel();
        m_discovery = nullptr;
    }
    setState(Closed);
}

void DiscoveryDialogModel::setChecked(int row, bool checked)
{
    if (row < 0 || row >= m_proposals.size())
        return;
    const DiscoveredFolder &folder = m_proposals.at(row);
    // Folders already in the library can't be ticked, and an unchanged tick sends no signals.
    if (folder.inLibrary || m_selected.contains(folder.path) == checked)
        return;
    if (checked)
        m_selected.insert(folder.path);
    else
        m_selected.remove(folder.path);
    const QModelIndex changed = index(row);
    emit dataChanged(changed, changed, {CheckedRole});
    emit selectionChanged();
}

QVariantList DiscoveryDialogModel::add()
{
    QVariantList chosen;
    QList<Library::ProposedFolder> folders;
    if (m_state == Results) {
        // Goes through the rows instead of m_selected, because a QSet has no fixed order. In any
        // state but Results nothing is collected and the call merely closes.
        for (const DiscoveredFolder &folder : std::as_const(m_proposals)) {
            if (m_selected.contains(folder.path)) {
                chosen.append(QVariantMap{{u"path"_s, folder.path}, {u"strict"_s, folder.strict}});
                folders.append({folder.path, folder.strict});
            }
        }
    }
    close();
    if (folders.isEmpty() || !library())
        return chosen;
    if (!m_problem.isEmpty()) {
        m_problem.clear();
        emit problemChanged();
    }
    // On the next turn of the event loop: the dialog closes first, the library gets the folders
    // once it has.
    QTimer::singleShot(0, this, [this, folders = std::move(folders)] {
        // The library is looked up again, as it may have been replaced or unset since add()
        // returned. With the model as the timer's context, nothing is added if the model is
        // destroyed first.
        if (!library())
            return;
        startEdit(this, library()->addFolders(folders), [this](std::optional<QString> failure) {
            if (!failure)
                return;
            m_problem = *failure;
            emit problemChanged();
        });
    });
    return chosen;
}

QStringList DiscoveryDialogModel::selectedPaths() const
{
    QStringList paths;
    for (const DiscoveredFolder &folder : m_proposals) {
        if (m_selected.contains(folder.path))
            paths.append(folder.path);
    }
    return paths;
}

void DiscoveryDialogModel::setState(State state)
{
    if (state == m_state)
        return;
    m_state = state;
    emit stateChanged();
}

void DiscoveryDialogModel::setProposals(QList<DiscoveredFolder> proposals)
{
    beginResetModel();
    m_proposals = std::move(proposals);
    // Ticks of an earlier search must not carry over. Three proposals, one of them already in the
    // library, start with two ticks. This happens inside the reset, so views never read new rows
    // with old ticks.
    m_selected.clear();
    for (const DiscoveredFolder &folder : std::as_const(m_proposals)) {
        if (!folder.inLibrary)
            m_selected.insert(folder.path); // new folders start ticked
    }
    endResetModel();
    emit selectionChanged();
}

} // namespace vidarium
