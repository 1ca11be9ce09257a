# The layers as a build rule. Each layer's headers are reached as "LAYER/name.h" through an
# include folder of its own in the build tree, which holds that layer's folder and nothing
# else; a library sees the folders of the layers it links to and no others. So app/ cannot
# include pc/ or host/ headers, and screen/ or mouse/ cannot include app/ or host/: a wrong
# include fails the build with "No such file or directory". host/ is a layer of rooms: its
# own files are what every host shares, and each room (host/window, host/replay, ...) is a
# layer of its own, seen only by the libraries that link to it.
set(KORVEL_LAYER_ROOTS ${CMAKE_BINARY_DIR}/layers)

# korvel_layer(TARGET FOLDER): TARGET's own and public include folder is FOLDER's alone.
function(korvel_layer target folder)
  string(REPLACE "/" "-" name ${folder})
  set(root ${KORVEL_LAYER_ROOTS}/${name})
  if(NOT EXISTS ${root}/${folder})
    get_filename_component(parent ${root}/${folder} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC)
  endif()
  target_include_directories(${target} PUBLIC ${root})
endfunction()

# korvel_layer_own_files(TARGET FOLDER): as korvel_layer for a folder whose subfolders are
# layers of their own: the include folder holds FOLDER's own headers and none of its rooms.
function(korvel_layer_own_files target folder)
  set(root ${KORVEL_LAYER_ROOTS}/${folder}-own)
  file(MAKE_DIRECTORY ${root}/${folder})
  file(GLOB headers CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.h)
  foreach(header IN LISTS headers)
    get_filename_component(file ${header} NAME)
    if(NOT EXISTS ${root}/${folder}/${file})
      file(CREATE_LINK ${header} ${root}/${folder}/${file} SYMBOLIC)
    endif()
  endforeach()
  target_include_directories(${target} PUBLIC ${root})
endfunction()
