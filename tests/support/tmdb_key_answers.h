#pragma once

#include "support/local_http_server.h"
#include "support/refused_address.h"

#include <QString>
#include <QStringList>
#include <QUrlQuery>

// TMDB as a key test meets it: the answers of its /configuration document, for the tests of every
// screen and command that tests a key.
namespace vidarium::test {

// TMDB's answer to a key test: its configuration document (an object with images) for a key it
// takes, the bare status otherwise.
inline ScriptedResponse keyTestAnswer(int status)
{
    return status == 200 ? ScriptedResponse::json(R"({"images":{}})") : ScriptedResponse::status(status);
}

// Every key test from now on reaches `server` and gets `status`, after `delayMs`; with status 0
// nobody listens at TMDB's address.
inline void answerKeyTests(LocalHttpServer &server, int status, int delayMs = 0)
{
    if (status == 0) {
        qputenv("VIDARIUM_TMDB_API_URL", refusedUrl().toEncoded());
        return;
    }
    qputenv("VIDARIUM_TMDB_API_URL", server.baseUrl().toEncoded());
    ScriptedResponse answer = keyTestAnswer(status);
    answer.delayMs = delayMs;
    server.route(QStringLiteral("/3/configuration"), {answer});
}

// The keys the key tests sent, in order.
inline QStringList keysSent(const LocalHttpServer &server)
{
    QStringList keys;
    for (const RecordedRequest &request : server.requestsTo(QStringLiteral("/3/configuration")))
        keys << request.query.queryItemValue(QStringLiteral("api_key"));
    return keys;
}

} // namespace vidarium::test
