# Cross-building for 64-bit Windows with Debian's MinGW-w64 (g++-mingw-w64-x86-64-posix): the
# POSIX thread model, so that std::thread and std::mutex are there. Programs run under Wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(triple x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${triple}-gcc-posix)
set(CMAKE_CXX_COMPILER ${triple}-g++-posix)
set(CMAKE_RC_COMPILER ${triple}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${triple})
# The libraries scripts/windows-deps.sh built (Qt, SQLite, QCustomPlot), when there are any:
# -DBRIMORA_WINDOWS_PREFIX=... or the same in the environment.
if(NOT BRIMORA_WINDOWS_PREFIX AND DEFINED ENV{BRIMORA_WINDOWS_PREFIX})
    set(BRIMORA_WINDOWS_PREFIX $ENV{BRIMORA_WINDOWS_PREFIX} CACHE PATH "The Windows libraries' prefix")
endif()
if(BRIMORA_WINDOWS_PREFIX)
    list(APPEND CMAKE_FIND_ROOT_PATH ${BRIMORA_WINDOWS_PREFIX})
    list(APPEND CMAKE_PREFIX_PATH ${BRIMORA_WINDOWS_PREFIX})
endif()
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES BRIMORA_WINDOWS_PREFIX)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# The C++ runtime is the compiler's DLL (libstdc++-6.dll), in the programs as in Qt's libraries:
# one runtime in a process. The installer and the tests' WINEPATH carry the compiler's DLLs.
find_program(BRIMORA_WINE wine)
if(BRIMORA_WINE)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${BRIMORA_WINE})
endif()
