#pragma once

#include "discovery/discovery.h"
#include "ui/view_models/library_follower.h"

#include <QAbstractListModel>
#include <QSet>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace vidarium {

// The discovery dialog's state: one discovery per opening, its progress while it runs, then the
// proposals as rows with a check box each. Whatever a run answers after the dialog closed (or
// opened again) is dropped. Adding outlives the dialog, which closes first: a failure leaves its
// text in `problem`, for the library page to tell.
class DiscoveryDialogModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(vidarium::Library *library READ library WRITE setLibrary NOTIFY libraryChanged)
    Q_PROPERTY(QStringList roots READ roots WRITE setRoots NOTIFY rootsChanged)
    Q_PROPERTY(State state READ state NOTIFY stateChanged)
    Q_PROPERTY(QString phase READ phase NOTIFY progressChanged)
    Q_PROPERTY(double progress READ progress NOTIFY progressChanged)
    Q_PROPERTY(QString progressText READ progressText NOTIFY progressChanged)
    Q_PROPERTY(QString note READ note CONSTANT)
    Q_PROPERTY(QString errorText READ errorText NOTIFY stateChanged)
    Q_PROPERTY(QString emptyText READ emptyText CONSTANT)
    Q_PROPERTY(QString headerText READ headerText NOTIFY stateChanged)
    Q_PROPERTY(QString addText READ addText NOTIFY selectionChanged)
    Q_PROPERTY(bool canAdd READ canAdd NOTIFY selectionChanged)
    // Why the latest add failed; told anew by every failure, also one with the same text.
    Q_PROPERTY(QString problem READ problem NOTIFY problemChanged)

public:
    enum Role {
        PathRole = Qt::UserRole + 1,
        TitlesRole, // the titles sub-line
        StatusRole, // the status sub-line
        StrictRole,
        InLibraryRole,
        CheckedRole,
    };
    Q_ENUM(Role)

    // Closed: not open, or open and done with. NothingFound and Results both follow a run that
    // completed.
    enum State { Closed, Running, Failed, NothingFound, Results };
    Q_ENUM(State)

    explicit DiscoveryDialogModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    Library *library() const { return m_follower.library(); }
    void setLibrary(Library *library);
    // The folders to search; empty: VIDARIUM_DISCOVERY_ROOTS when set, else the engine's own
    // choice (home, public folder, other volumes).
    QStringList roots() const { return m_roots; }
    void setRoots(const QStringList &roots);
    // VIDARIUM_DISCOVERY_ROOTS split at the platform's list separator; empty when unset.
    static QStringList rootsFromEnvironment();

    State state() const { return m_state; }
    QString phase() const { return m_progress.phase; }
    double progress() const;
    QString progressText() const;
    static QString note();
    QString errorText() const;
    static QString emptyText();
    QString headerText() const;
    QString addText() const;
    bool canAdd() const { return !m_selected.isEmpty(); }
    QString problem() const { return m_problem; }

    // A fresh discovery over what an earlier opening left.
    Q_INVOKABLE void start();
    // Cancels the run; what it answers later is dropped.
    Q_INVOKABLE void close();
    // A row's check box; rows already in the library stay unticked.
    Q_INVOKABLE void setChecked(int row, bool checked);
    // Closes, then adds the ticked proposals to the library (with their strict flags, in the
    // rows' order) and scans; answers them as { path, strict }.
    Q_INVOKABLE QVariantList add();

    // The paths ticked, in the rows' order.
    QStringList selectedPaths() const;
    // The engine of the current opening; none while closed.
    Discovery *discovery() const { return m_discovery; }

signals:
    void libraryChanged();
    void rootsChanged();
    void stateChanged();
    void progressChanged();
    void selectionChanged();
    void problemChanged();

private:
    QCoro::Task<> run(QPointer<Discovery> discovery, int opening);
    void setState(State state);
    void setProposals(QList<DiscoveredFolder> proposals);

    LibraryFollower m_follower;
    QStringList m_roots;
    State m_state = Closed;
    int m_opening = 0; // which opening a run belongs to
    QPointer<Discovery> m_discovery;
    DiscoveryProgress m_progress{QStringLiteral("Starting…")};
    QString m_error;
    QList<DiscoveredFolder> m_proposals;
    QSet<QString> m_selected;
    QString m_problem;
};

} // namespace vidarium
