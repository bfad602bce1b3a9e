#include "ui/settings_dialog/settings_dialog_model.h"

#include "async/task_failure.h"
#include "platform/platform_access.h"
#include "settings/settings.h"
#include "ui/view_models/start_edit.h"

#include <QDir>

namespace vidarium {

using namespace Qt::Literals::StringLiterals;

namespace settings_dialog {

QString sourceText(bool hasTmdbKey)
{
    return hasTmdbKey ? u"Using TMDB, plus IMDb ratings via Cinemeta."_s
                      : u"Using IMDb search + Cinemeta + TVmaze (no key needed)."_s;
}

QString savedMessage(const QString &key)
{
    return key.isEmpty() ? u"TMDB key removed. Using keyless sources."_s
                         : u"TMDB key saved. Use \"Re-identify all\" to match existing titles again."_s;
}

} // namespace settings_dialog

SettingsDialogModel::SettingsDialogModel(QObject *parent) : QObject(parent), m_keyForm(new TmdbKeyFormModel(this))
{
    connect(&m_follower, &LibraryFollower::settingsChanged, this, &SettingsDialogModel::storedSettingsChanged);
}

void SettingsDialogModel::setLibrary(Library *library)
{
    if (!m_follower.follow(library))
        return;
    emit libraryChanged();
    emit storedSettingsChanged();
}

QString SettingsDialogModel::sourceText() const
{
    return settings_dialog::sourceText(library() && library()->hasTmdbKey());
}

bool SettingsDialogModel::canReidentify() const
{
    return library() && !library()->folders().isEmpty();
}

QString SettingsDialogModel::dataFolder() const
{
    return library() ? QDir::toNativeSeparators(library()->store().directory()) : QString();
}

QUrl SettingsDialogModel::privacyPolicyUrl()
{
    return QUrl(settings::privacyPolicyUrl());
}

QUrl SettingsDialogModel::tvmazeUrl()
{
    return QUrl(settings::tvmazeWebUrl());
}

QUrl SettingsDialogModel::tmdbUrl()
{
    return QUrl(settings::tmdbWebUrl());
}

QString SettingsDialogModel::storedKey() const
{
    return library() ? library()->store().settings().tmdbKey : QString();
}

void SettingsDialogModel::opened()
{
    ++m_opening;
    m_open = true;
    setSaving(false); // a save of an earlier opening that was closed mid-test left it set
}

void SettingsDialogModel::closed()
{
    ++m_opening;
    m_open = false;
}

void SettingsDialogModel::save()
{
    // saveKey catches what it awaits; this only guards the unexpected.
    startEdit(this, saveKey(), [this](std::optional<QString> failure) {
        if (failure)
            m_keyForm->fail(*failure);
    });
}

QCoro::Task<> SettingsDialogModel::saveKey()
{
    const QPointer<SettingsDialogModel> self(this);
    const quint64 opening = m_opening;
    const auto stillOpen = [&self, opening] { return self && self->m_open && self->m_opening == opening; };
    setSaving(true);
    auto testing = m_keyForm->check();
    const bool works = co_await std::move(testing);
    if (!stillOpen())
        co_return;
    self->setSaving(false);
    if (!works || !self->library())
        co_return; // the form shows why
    const QString key = self->m_keyForm->text();
    const bool changed = key != self->storedKey();
    auto storing = taskFailure(self->library()->setTmdbKey(key));
    const std::optional<QString> failure = co_await std::move(storing);
    if (!self)
        co_return;
    // A key that could not be stored: the dialog stays open, says why under the field and keeps
    // Save enabled; the Library goes on with the stored key.
    if (failure) {
        if (stillOpen())
            self->m_keyForm->fail(*failure);
        co_return;
    }
    if (stillOpen())
        emit self->closeRequested();
    // Said even when the dialog was closed during the write: the key was saved all the same.
    if (changed)
        emit self->message(settings_dialog::savedMessage(key));
}

void SettingsDialogModel::reidentifyAll()
{
    if (!canReidentify())
        return;
    emit closeRequested();
    if (!m_problem.isEmpty()) {
        m_problem.clear();
        emit problemChanged();
    }
    // The page follows the scan through the Library's notifications, and tells a failure.
    startEdit(this, library()->scan(true), [this](std::optional<QString> failure) {
        if (!failure)
            return;
        m_problem = *failure;
        emit problemChanged();
    });
}

void SettingsDialogModel::openDataFolder() const
{
    if (library())
        runUnawaited(platform_access::openFolder(library()->store().directory()));
}

void SettingsDialogModel::openLink(const QUrl &url)
{
    runUnawaited(platform_access::openWebPage(url));
}

void SettingsDialogModel::setSaving(bool saving)
{
    if (saving == m_saving)
        return;
    m_saving = saving;
    emit savingChanged();
}

} // namespace vidarium
