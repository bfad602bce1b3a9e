#pragma once

#include <QString>

#include <exception>

namespace vidarium::fix_match_dialog {

// What the dialog says when a search, or the details of the picked title, could not be had: what
// failed, in words, with the HTTP status where the service answered with one ("Could not reach
// the title service (connection refused)", "The title service is not working right now (HTTP
// 500)"). Any other failure, such as a save, keeps its own text.
QString failureText(const std::exception_ptr &failure);

} // namespace vidarium::fix_match_dialog
