# add_layer(name [USES layer...] [EXCEPT file...]): the sources under src/name.
#
# The layer's headers are reached through a folder of the build tree that holds only a link to src/name, so an include
# of a layer that is not used does not compile.
function(add_layer name)
    cmake_parse_arguments(PARSE_ARGV 1 layer "" "" "USES;EXCEPT")
    set(folder ${PROJECT_SOURCE_DIR}/src/${name})
    set(view ${PROJECT_BINARY_DIR}/layers/${name})
    file(MAKE_DIRECTORY ${view})
    file(CREATE_LINK ${folder} ${view}/${name} SYMBOLIC)

    list(TRANSFORM layer_USES APPEND _headers)
    add_library(${name}_headers INTERFACE)
    target_include_directories(${name}_headers INTERFACE ${view})
    target_link_libraries(${name}_headers INTERFACE ${layer_USES})

    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${folder}/*.cpp)
    list(TRANSFORM layer_EXCEPT PREPEND ${folder}/)
    list(REMOVE_ITEM sources "" ${layer_EXCEPT})
    if(sources)
        add_library(${name} OBJECT ${sources})
        target_link_libraries(${name} PUBLIC ${name}_headers)
    endif()
endfunction()

# add_shared_library(name LAYERS layer...), add_static_library(name LAYERS layer...)
function(add_layers_library name type)
    cmake_parse_arguments(PARSE_ARGV 2 library "" "" "LAYERS")
    add_library(${name} ${type})
    foreach(layer IN LISTS library_LAYERS)
        target_sources(${name} PRIVATE $<$<TARGET_EXISTS:${layer}>:$<TARGET_OBJECTS:${layer}>>)
    endforeach()
    if(type STREQUAL SHARED)
        target_link_options(${name} PRIVATE LINKER:--no-undefined)
    endif()
endfunction()

function(add_shared_library name)
    add_layers_library(${name} SHARED ${ARGN})
endfunction()

function(add_static_library name)
    add_layers_library(${name} STATIC ${ARGN})
endfunction()
