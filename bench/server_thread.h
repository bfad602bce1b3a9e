#pragma once

#include "support/local_http_server.h"

#include <QEventLoop>
#include <QThread>
#include <QUrl>

#include <functional>
#include <future>
#include <memory>

namespace vidarium::bench {

// A local HTTP server on a thread of its own, so that it answers while the measured work keeps
// this thread busy. `setUp` scripts its answers on that thread before it serves.
class ServerThread {
public:
    explicit ServerThread(std::function<void(test::LocalHttpServer &)> setUp)
    {
        std::promise<QUrl> started;
        m_thread.reset(QThread::create([this, &setUp, &started] {
            test::LocalHttpServer server;
            setUp(server);
            QEventLoop loop;
            m_loop = &loop;
            started.set_value(server.baseUrl());
            loop.exec();
        }));
        m_thread->start();
        m_url = started.get_future().get();
    }
    ~ServerThread()
    {
        QMetaObject::invokeMethod(m_loop, "quit", Qt::QueuedConnection);
        m_thread->wait();
    }
    ServerThread(const ServerThread &) = delete;
    ServerThread &operator=(const ServerThread &) = delete;

    QUrl url() const { return m_url; }

private:
    std::unique_ptr<QThread> m_thread;
    QUrl m_url;
    QEventLoop *m_loop = nullptr;
};

} // namespace vidarium::bench
