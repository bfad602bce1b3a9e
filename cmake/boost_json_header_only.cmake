# Boost.JSON without a compiled Boost: its sources are compiled once, into a small library of
# ours, from the headers (boost/json/src.hpp). Gives the same Boost::json target as the package.
find_path(VIDARIUM_BOOST_INCLUDE_DIR boost/json/src.hpp REQUIRED)
add_library(vidarium_boost_json STATIC ${CMAKE_CURRENT_LIST_DIR}/boost_json_header_only.cpp)
target_include_directories(vidarium_boost_json SYSTEM PUBLIC ${VIDARIUM_BOOST_INCLUDE_DIR})
# Only Boost.JSON's headers are used: no Boost library of the system is to be linked by name.
target_compile_definitions(vidarium_boost_json PUBLIC BOOST_ALL_NO_LIB)
add_library(Boost::json ALIAS vidarium_boost_json)
