#pragma once

#include <QCoro/QCoroQmlTask>
#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

namespace vidarium {

// The key form's handle and state: what the field holds, and what its last key test said. The
// host makes it once and gives it to the form it shows; a form on screen attaches itself, and
// detaching drops whatever was typed.
class TmdbKeyFormModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // The field's content as typed; `text` is what a test or a save takes from it.
    Q_PROPERTY(QString fieldText READ fieldText NOTIFY fieldTextChanged)
    Q_PROPERTY(QString text READ text NOTIFY fieldTextChanged)
    Q_PROPERTY(bool present READ present NOTIFY presentChanged)
    Q_PROPERTY(bool testing READ testing NOTIFY stateChanged)
    Q_PROPERTY(bool ok READ ok NOTIFY stateChanged)
    Q_PROPERTY(QString error READ error NOTIFY stateChanged)
    // The line under the field: "Key works!", the failed test's message, or nothing.
    Q_PROPERTY(QString status READ status NOTIFY stateChanged)
    Q_PROPERTY(QUrl signUpUrl READ signUpUrl CONSTANT)
    Q_PROPERTY(QUrl apiSettingsUrl READ apiSettingsUrl CONSTANT)

public:
    using QObject::QObject;

    QString fieldText() const { return m_fieldText; }
    QString text() const { return m_fieldText.trimmed(); }
    bool present() const { return m_present; }
    bool testing() const { return m_testing; }
    bool ok() const { return m_ok; }
    QString error() const { return m_error; }
    QString status() const;
    static QUrl signUpUrl();
    static QUrl apiSettingsUrl();

    // A form came on screen with this key in its field, or left it (taking the typed key along).
    Q_INVOKABLE void attach(const QString &initialKey);
    Q_INVOKABLE void detach();
    // The user changed the field: what a test said no longer holds.
    Q_INVOKABLE void edit(const QString &fieldText);
    // The clipboard's plain text, trimmed, replaces the field and is tested; without text, nothing.
    Q_INVOKABLE void paste();
    void pasteText(const QString &clipboardText);

    // True when the field is empty or TMDB accepts its key; false after a rejection, or when the
    // form left the screen meanwhile. The QML form resolves to the same truth value.
    QCoro::Task<bool> check();
    Q_INVOKABLE QCoro::QmlTask test();
    // The host could not keep the key: the reason shows under the field as a failed test's
    // message does, until the next edit.
    void fail(const QString &reason);
    // Which showing of a form this is: an answer that comes later is for that form only.
    quint64 attachment() const { return m_attachment; }

signals:
    void fieldTextChanged();
    void presentChanged();
    void stateChanged();

private:
    void setFieldText(const QString &fieldText);
    void setState(bool testing, bool ok, const QString &error);

    QString m_fieldText;
    bool m_present = false;
    quint64 m_attachment = 0; // a test answers for the form that was on screen when it started
    bool m_testing = false;
    bool m_ok = false;
    QString m_error;
};

} // namespace vidarium
