#pragma once

#include "library/library.h"
#include "ui/setup_page/tmdb_key_form_model.h"
#include "ui/view_models/library_follower.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

// The settings dialog's logic: the TMDB key's test and save, the line naming the services in use,
// re-identifying every title, and the pages and folder it opens.
namespace vidarium {

namespace settings_dialog {

// Which services identify titles, by whether a key is saved (not by what the field holds).
QString sourceText(bool hasTmdbKey);
// The brief message after a save that changed the key; `key` is what was saved.
QString savedMessage(const QString &key);

} // namespace settings_dialog

// The settings dialog's state and what its buttons do: the key form's handle, the save of the
// key (tested first), re-identifying every title, and the links and the data folder it opens.
// The dialog tells it when it opens and closes, so a save that outlives its opening does nothing
// to the next one. A key that could not be stored shows why under the field, the stored key
// staying in use; a re-identification that failed (the dialog has closed by then) leaves its text
// in `problem`, for the page to tell.
class SettingsDialogModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(vidarium::Library *library READ library WRITE setLibrary NOTIFY libraryChanged)
    Q_PROPERTY(bool saving READ saving NOTIFY savingChanged)
    Q_PROPERTY(QString sourceText READ sourceText NOTIFY storedSettingsChanged)
    Q_PROPERTY(bool canReidentify READ canReidentify NOTIFY storedSettingsChanged)
    Q_PROPERTY(QString dataFolder READ dataFolder NOTIFY libraryChanged)
    Q_PROPERTY(vidarium::TmdbKeyFormModel *keyForm READ keyForm CONSTANT)
    Q_PROPERTY(QUrl privacyPolicyUrl READ privacyPolicyUrl CONSTANT)
    Q_PROPERTY(QUrl tvmazeUrl READ tvmazeUrl CONSTANT)
    Q_PROPERTY(QUrl tmdbUrl READ tmdbUrl CONSTANT)
    // Told anew by every failure, also one with the same text; empty while a re-identification runs.
    Q_PROPERTY(QString problem READ problem NOTIFY problemChanged)

public:
    explicit SettingsDialogModel(QObject *parent = nullptr);

    Library *library() const { return m_follower.library(); }
    void setLibrary(Library *library);
    bool saving() const { return m_saving; }
    QString sourceText() const;
    bool canReidentify() const;
    // The store's folder, as the platform writes paths.
    QString dataFolder() const;
    TmdbKeyFormModel *keyForm() const { return m_keyForm; }
    static QUrl privacyPolicyUrl();
    static QUrl tvmazeUrl();
    static QUrl tmdbUrl();
    QString problem() const { return m_problem; }

    // The saved key, for the field of a form that opens.
    Q_INVOKABLE QString storedKey() const;

    Q_INVOKABLE void opened();
    Q_INVOKABLE void closed();

    // Tests the field's key, saves it when it passes, closes, and says so when it changed.
    Q_INVOKABLE void save();
    // Closes without saving what was typed and starts a refreshing scan, not waited for.
    Q_INVOKABLE void reidentifyAll();
    Q_INVOKABLE void openDataFolder() const;
    Q_INVOKABLE static void openLink(const QUrl &url);

signals:
    void libraryChanged();
    void savingChanged();
    void storedSettingsChanged();
    // The dialog closes itself on this.
    void closeRequested();
    // For the brief message at the bottom of the window.
    void message(const QString &text);
    void problemChanged();

private:
    QCoro::Task<> saveKey();
    void setSaving(bool saving);

    LibraryFollower m_follower;
    TmdbKeyFormModel *m_keyForm;
    QString m_problem;
    bool m_saving = false;
    bool m_open = false;
    quint64 m_opening = 0; // a save answers only for the opening it started in
};

} // namespace vidarium
