# find_package(zolta) gives zolta::zolta, libzolta with its header: link it, and include "zolta/zolta.h".
include(${CMAKE_CURRENT_LIST_DIR}/zoltaTargets.cmake)
