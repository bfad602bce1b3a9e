/*
 * Holds the key field's text and the outcome of its last test, and runs that test against TMDB.
 * Typing, pasting and attaching go through setFieldText() and setState(), which signal only real
 * changes. check() does the testing for both C++ callers and QML, and uses the attachment number
 * to drop an answer whose form has gone.
 */
#include "ui/setup_page/tmdb_key_form_model.h"

#include "providers/tmdb/tmdb_provider.h"
#include "settings/settings.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPointer>

namespace vidarium {
namespace {

using namespace Qt::Literals::StringLiterals;

QCoro::Task<QVariant> asVariant(QCoro::Task<bool> task)
{
    const bool answer = co_await std::move(task);
    co_return QVariant(answer);
}

} // namespace

QString TmdbKeyFormModel::status() const
{
    if (m_ok)
        return u"Key works!"_s;
    return m_error;
}

QUrl TmdbKeyFormModel::signUpUrl()
{
    return QUrl(settings::tmdbWebUrl() + u"/signup"_s);
}

QUrl TmdbKeyFormModel::apiSettingsUrl()
{
    return QUrl(settings::tmdbWebUrl() + u"/settings/api"_s);
}

void TmdbKeyFormModel::attach(const QString &initialKey)
{
    // Counted even when a form is already present. A test begun at 1 that ends after a detach (2)
    // and an attach (3) finds 3, answers false and leaves the new form's state alone.
    ++m_attachment;
    setFieldText(initialKey);
    setState(false, false, {});
    if (!m_present) {
        m_present = true;
        emit presentChanged();
    }
}

void TmdbKeyFormModel::detach()
{
    ++m_attachment;
    setFieldText({});
    setState(false, false, {});
    if (m_present) {
        m_present = false;
        emit presentChanged();
    }
}

void TmdbKeyFormModel::edit(const QString &fieldText)
{
    setFieldText(fieldText);
    // The testing flag is kept, as an edit does not stop a running test.
    setState(m_testing, false, {});
}

void TmdbKeyFormModel::paste()
{
    const QClipboard *clipboard = QGuiApplication::clipboard();
    if (clipboard != nullptr)
        pasteText(clipboard->text());
}

void TmdbKeyFormModel::pasteText(const QString &clipboardText)
{
    if (clipboardText.isEmpty())
        return;
    // Set before test(), which reads the key from the field.
    setFieldText(clipboardText.trimmed());
    // Not awaited: the form shows the answer when it comes.
    static_cast<void>(test());
}

QCoro::Task<bool> TmdbKeyFormModel::check()
{
    const QString key = text();
    if (key.isEmpty())
        co_return true;
    const QPointer<TmdbKeyFormModel> self(this);
    const quint64 attachment = m_attachment;
    setState(true, false, {});
    auto validating = TmdbProvider::validate(key);
    const std::optional<QString> rejection = co_await std::move(validating);
    // `self` comes first: the members can be read only while the object lives.
    if (!self || !self->m_present || self->m_attachment != attachment)
        co_return false;
    // No rejection means the key passed: ok is true and the error empty.
    self->setState(false, !rejection, rejection.value_or(QString()));
    co_return !rejection;
}

QCoro::QmlTask TmdbKeyFormModel::test()
{
    return asVariant(check());
}

void TmdbKeyFormModel::fail(const QString &reason)
{
    setState(false, false, reason);
}

void TmdbKeyFormModel::setFieldText(const QString &fieldText)
{
    if (fieldText == m_fieldText)
        return;
    m_fieldText = fieldText;
    emit fieldTextChanged();
}

void TmdbKeyFormModel::setState(bool testing, bool ok, const QString &error)
{
    // The three values share one signal, so they are compared and stored together before it goes
    // out.
    if (testing == m_testing && ok == m_ok && error == m_error)
        return;
    m_testing = testing;
    m_ok = ok;
    m_error = error;
    emit stateChanged();
}

} // namespace vidarium
