// Boost.JSON's implementation, compiled once for the whole program (see boost_json_header_only.cmake).
#include <boost/json/src.hpp>
