# Copies the data pack's files (not a player's screenshots) from FROM into TO, afresh.
file(REMOVE_RECURSE ${TO})
file(GLOB pack LIST_DIRECTORIES false
     ${FROM}/*.[Bb][Tt][Mm] ${FROM}/*.[Gg][Rr][Dd] ${FROM}/*.[Ff][Nn][Tt] ${FROM}/*.[Ss][Pp][Rr]
     ${FROM}/*.map ${FROM}/*.set)
if(NOT pack)
  message(FATAL_ERROR "No data pack in ${FROM}: build the native tourdata_pack first")
endif()
file(COPY ${pack} DESTINATION ${TO})
