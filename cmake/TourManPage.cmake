# tour_man_page(SOURCE SECTION [ALIAS...]): a manual page with its @VARIABLES@ filled in,
# compressed as man reads it and packagers expect (gzip -9n: no name or time inside, the same
# bytes every build), installed in its section, with each ALIAS a link to it.
function(tour_man_page source section)
  if(WIN32)
    return()  # no manual pages there: README.txt
  endif()
  get_filename_component(page ${source} NAME)
  set(configured ${CMAKE_CURRENT_BINARY_DIR}/${page})
  configure_file(${source} ${configured} @ONLY)
  add_custom_command(
    OUTPUT ${configured}.gz
    COMMAND gzip -9nf -k ${configured}
    DEPENDS ${configured}
    COMMENT "Compressing the manual page ${page}"
    VERBATIM)
  add_custom_target(man_${page} ALL DEPENDS ${configured}.gz)
  set(destination ${CMAKE_INSTALL_MANDIR}/man${section})
  install(FILES ${configured}.gz DESTINATION ${destination})
  foreach(alias IN LISTS ARGN)
    set(link ${CMAKE_CURRENT_BINARY_DIR}/${alias}.${section}.gz)
    file(CREATE_LINK ${page}.gz ${link} SYMBOLIC)
    install(FILES ${link} DESTINATION ${destination})
  endforeach()
endfunction()
