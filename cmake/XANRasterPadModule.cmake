# The editor module, libXANRasterPad.so. It is linked against the platform library (never a
# copy of it) and shows the host only what is marked XAN_MODULE_EXPORT
# (common/XANRasterPadExport.h); everything else is hidden.

# The module's layers, lowest first, each with the module folders it may include (the
# platform comes with xanplatform): common/ holds what several layers share (the export macro,
# the edit types); dialogs/, panels/ and viewing/ use only it; editframe/ assembles them;
# editor/ sits on top.
set(XAN_MODULE_LAYERS common dialogs panels viewing editframe editor)
set(XAN_LAYER_common common)
set(XAN_LAYER_dialogs common dialogs)
set(XAN_LAYER_panels common panels)
set(XAN_LAYER_viewing common viewing)
set(XAN_LAYER_editframe common dialogs panels viewing editframe)
set(XAN_LAYER_editor common dialogs panels viewing editframe editor)
set(XAN_MODULE_SOURCES)
foreach(layer IN LISTS XAN_MODULE_LAYERS)
  xan_collect_sources(layer_sources ${layer})
  xan_layer_include_folder(layer_includes ${layer} ${XAN_LAYER_${layer}})
  if(layer_sources)
    set_source_files_properties(${layer_sources} PROPERTIES INCLUDE_DIRECTORIES "${layer_includes}")
  endif()
  list(APPEND XAN_MODULE_SOURCES ${layer_sources})
endforeach()

# The module's objects are compiled once: into the shared library the host loads, and into the
# module test binary, which calls internal classes directly (they are hidden in the library).
add_library(xanmodule_objects OBJECT ${XAN_MODULE_SOURCES})
xan_project_target(xanmodule_objects)
set_target_properties(xanmodule_objects PROPERTIES
  POSITION_INDEPENDENT_CODE ON
  C_VISIBILITY_PRESET hidden
  CXX_VISIBILITY_PRESET hidden
  VISIBILITY_INLINES_HIDDEN ON)
target_compile_definitions(xanmodule_objects PRIVATE XAN_BUILDING_MODULE)
target_link_libraries(xanmodule_objects PUBLIC xanplatform)

add_library(XANRasterPad SHARED $<TARGET_OBJECTS:xanmodule_objects>)
xan_project_target(XANRasterPad)
xan_shared_library_checks(XANRasterPad)
set_target_properties(XANRasterPad PROPERTIES OUTPUT_NAME XANRasterPad)
target_link_libraries(XANRasterPad PUBLIC xanplatform)
