#pragma once

#include "library/library.h"
#include "ui/setup_page/tmdb_key_form_model.h"
#include "ui/view_models/library_follower.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace vidarium {

// The setup page's view state and its one button: whether a TMDB key is offered, whether a key
// test for continuing runs, and finishing setup. A key in the shown form is tested, then stored on
// its own, and setup completes only once it is stored; a key that could not be stored shows why
// under the field, and the page stays as it was, "Get started" without a key included. A failure
// to finish setup leaves its text in `problem`.
class SetupPageModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(vidarium::Library *library READ library WRITE setLibrary NOTIFY libraryChanged)
    Q_PROPERTY(bool useTmdb READ useTmdb WRITE setUseTmdb NOTIFY useTmdbChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    Q_PROPERTY(QString continueText READ continueText NOTIFY useTmdbChanged)
    Q_PROPERTY(vidarium::TmdbKeyFormModel *keyForm READ keyForm CONSTANT)
    // Why setup could not be finished; empty while it is being finished and after a success.
    Q_PROPERTY(QString problem READ problem NOTIFY problemChanged)

public:
    explicit SetupPageModel(QObject *parent = nullptr);

    Library *library() const { return m_follower.library(); }
    void setLibrary(Library *library);
    bool useTmdb() const { return m_useTmdb; }
    void setUseTmdb(bool useTmdb);
    bool busy() const { return m_busy; }
    QString continueText() const;
    TmdbKeyFormModel *keyForm() const { return m_keyForm; }
    QString problem() const { return m_problem; }

    // The button: a key in the shown form is tested and stored first, and setup completes only
    // with a key TMDB accepts and the keyring took; otherwise it completes without one.
    Q_INVOKABLE void proceed();

signals:
    void libraryChanged();
    void useTmdbChanged();
    void busyChanged();
    void problemChanged();

private:
    QCoro::Task<> proceedWithKey();
    void setBusy(bool busy);
    void setProblem(const QString &problem);

    LibraryFollower m_follower;
    bool m_useTmdb = false;
    bool m_busy = false;
    TmdbKeyFormModel *m_keyForm;
    QString m_problem;
};

} // namespace vidarium
