#pragma once

#include "ui/setup_page/tmdb_key_form_model.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace vidarium {

// The setup page's view state and its one button: whether a TMDB key is offered, whether a key
// test for continuing runs, and when setup completes, with which key.
class SetupPageModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool useTmdb READ useTmdb WRITE setUseTmdb NOTIFY useTmdbChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    Q_PROPERTY(QString continueText READ continueText NOTIFY useTmdbChanged)
    Q_PROPERTY(vidarium::TmdbKeyFormModel *keyForm READ keyForm CONSTANT)

public:
    explicit SetupPageModel(QObject *parent = nullptr);

    bool useTmdb() const { return m_useTmdb; }
    void setUseTmdb(bool useTmdb);
    bool busy() const { return m_busy; }
    QString continueText() const;
    TmdbKeyFormModel *keyForm() const { return m_keyForm; }

    // The button: a key in the shown form is tested first, and setup completes only with a key
    // TMDB accepts; otherwise it completes without one.
    Q_INVOKABLE void proceed();

signals:
    void useTmdbChanged();
    void busyChanged();
    // The page hands this to the Library: the key to keep, or null for none.
    void completeSetup(const QVariant &tmdbKey);

private:
    QCoro::Task<> proceedWithKey();
    void setBusy(bool busy);

    bool m_useTmdb = false;
    bool m_busy = false;
    TmdbKeyFormModel *m_keyForm;
};

} // namespace vidarium
