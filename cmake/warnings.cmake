# Warning and sanitizer flags shared by every target of the project.
add_library(vidarium_options INTERFACE)
if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  target_compile_options(vidarium_options INTERFACE
    -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Woverloaded-virtual
    -Wcast-align -Wimplicit-fallthrough -Wformat=2)
  if(VIDARIUM_WERROR)
    target_compile_options(vidarium_options INTERFACE -Werror)
  endif()
  if(VIDARIUM_SANITIZE)
    target_compile_options(vidarium_options INTERFACE
      -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    target_link_options(vidarium_options INTERFACE -fsanitize=address,undefined)
  endif()
elseif(MSVC)
  target_compile_options(vidarium_options INTERFACE /W4 /permissive- /utf-8)
  if(VIDARIUM_WERROR)
    target_compile_options(vidarium_options INTERFACE /WX)
  endif()
endif()
target_compile_definitions(vidarium_options INTERFACE
  QT_NO_CAST_FROM_ASCII QT_NO_CAST_TO_ASCII QT_NO_URL_CAST_FROM_STRING
  QT_NO_NARROWING_CONVERSIONS_IN_CONNECT QT_USE_QSTRINGBUILDER)
