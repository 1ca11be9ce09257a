# The layers as a build rule. Each layer's headers are reached as "LAYER/name.h" through an
# include folder of its own in the build tree, which holds that layer's folder and nothing
# else; a library sees the folders of the layers it links to and no others. So app/ cannot
# include pc/ or host/ headers, and screen/ or mouse/ cannot include app/ or host/: a wrong
# include fails the build with "No such file or directory".
set(KORVEL_LAYER_ROOTS ${CMAKE_BINARY_DIR}/layers)

# korvel_layer(TARGET FOLDER): TARGET's own and public include folder is FOLDER's alone.
function(korvel_layer target folder)
  set(root ${KORVEL_LAYER_ROOTS}/${folder})
  if(NOT EXISTS ${root}/${folder})
    file(MAKE_DIRECTORY ${root})
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC)
  endif()
  target_include_directories(${target} PUBLIC ${root})
endfunction()
