# Finishes the site in SITE (the program's tour.js, tour.wasm and tour.data already there): the
# icons from ICONS (tourdata --icons) and the manifest, then index.html and sw.js from their
# templates in SOURCE with every file's length and SHA-256 digest written in, and the build's
# version, a digest of all of them, that names the offline cache.
#   cmake -DSITE=dir -DSOURCE=web -DICONS=dir -P stamp_site.cmake
file(MAKE_DIRECTORY ${SITE}/icons)
foreach(side IN ITEMS 32 48 64 128 256)
  set(icon ${ICONS}/${side}x${side}/apps/tourdemo.png)
  if(NOT EXISTS ${icon})
    message(FATAL_ERROR "No icon ${icon}: build the native tourdata_icons first")
  endif()
  file(COPY_FILE ${icon} ${SITE}/icons/tourdemo-${side}.png ONLY_IF_DIFFERENT)
  list(APPEND kept icons/tourdemo-${side}.png)
endforeach()
file(COPY_FILE ${SOURCE}/manifest.webmanifest ${SITE}/manifest.webmanifest ONLY_IF_DIFFERENT)
list(APPEND kept manifest.webmanifest)

# A file's entry in the worker's list, and its length and digest for the page's.
function(describe name)
  file(SIZE ${SITE}/${name} size)
  file(SHA256 ${SITE}/${name} digest)
  set(entry "{\"name\": \"${name}\", \"size\": ${size}, \"sha256\": \"${digest}\"}" PARENT_SCOPE)
  set(known "\"${name}\": {\"size\": ${size}, \"sha256\": \"${digest}\"}" PARENT_SCOPE)
endfunction()

set(entries)
set(page_files)
foreach(name IN ITEMS tour.js tour.wasm tour.data)
  describe(${name})
  list(APPEND entries "${entry}")
  list(APPEND page_files "${known}")
endforeach()
foreach(name IN LISTS kept)
  describe(${name})
  list(APPEND entries "${entry}")
endforeach()
file(READ ${SOURCE}/index.html page)
file(READ ${SOURCE}/sw.js worker)
string(JOIN "\n" everything ${entries} "${page}" "${worker}")
string(SHA256 version "${everything}")
string(SUBSTRING ${version} 0 16 version)

list(JOIN page_files ", " page_files)
string(REPLACE "@TOUR_BUILD@" "{ version: \"${version}\", files: { ${page_files} } }" page "${page}")
file(WRITE ${SITE}/index.html "${page}")
describe(index.html)
list(PREPEND entries "${entry}")

list(JOIN entries ",\n  " entries)
string(REPLACE "@TOUR_VERSION@" "${version}" worker "${worker}")
string(REPLACE "@TOUR_FILES@" "[\n  ${entries}\n]" worker "${worker}")
file(WRITE ${SITE}/sw.js "${worker}")
