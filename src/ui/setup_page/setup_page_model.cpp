#include "ui/setup_page/setup_page_model.h"

#include <QPointer>

namespace vidarium {

using namespace Qt::Literals::StringLiterals;

SetupPageModel::SetupPageModel(QObject *parent) : QObject(parent), m_keyForm(new TmdbKeyFormModel(this))
{
}

void SetupPageModel::setUseTmdb(bool useTmdb)
{
    if (useTmdb == m_useTmdb)
        return;
    m_useTmdb = useTmdb;
    emit useTmdbChanged();
}

QString SetupPageModel::continueText() const
{
    return m_useTmdb ? u"Save and continue"_s : u"Get started"_s;
}

void SetupPageModel::proceed()
{
    if (m_useTmdb && m_keyForm->present() && !m_keyForm->text().isEmpty()) {
        // Not awaited by the button; validate never throws, so nothing is lost.
        static_cast<void>(proceedWithKey());
        return;
    }
    emit completeSetup(QVariant::fromValue(nullptr));
}

QCoro::Task<> SetupPageModel::proceedWithKey()
{
    const QPointer<SetupPageModel> self(this);
    setBusy(true);
    auto testing = m_keyForm->check();
    const bool works = co_await std::move(testing);
    if (!self)
        co_return;
    self->setBusy(false);
    if (works)
        emit self->completeSetup(self->m_keyForm->text());
}

void SetupPageModel::setBusy(bool busy)
{
    if (busy == m_busy)
        return;
    m_busy = busy;
    emit busyChanged();
}

} // namespace vidarium
