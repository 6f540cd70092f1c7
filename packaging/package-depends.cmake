# Read by cpack when it makes the package: the Debian package's Depends, computed on this machine. Each file the
# program loads or starts at run time without linking it (run-time-files.cmake) brings the package that owns it
# (dpkg --search); a file that no package owns stops the package. dpkg-shlibdeps adds the libraries linked.
if(NOT CPACK_GENERATOR STREQUAL "DEB")
	return()
endif()
include(${CMAKE_CURRENT_LIST_DIR}/run-time-files.cmake)

# The package that owns the file: under its path, its target, or its other name in a merged /usr.
function(orvane_owner file result)
	file(REAL_PATH ${file} target)
	string(REGEX REPLACE "^/usr/" "/" outside ${file})
	foreach(form ${file} ${target} ${outside} /usr${outside})
		execute_process(COMMAND dpkg-query --search ${form} OUTPUT_VARIABLE owners ERROR_QUIET RESULT_VARIABLE failed)
		# "package[:architecture][, package...]: path"; a diversion's line names no package.
		string(REGEX REPLACE "(^|\n)diversion [^\n]*" "" owners "${owners}")
		string(STRIP "${owners}" owners)
		if(NOT failed AND owners MATCHES "^([a-z0-9][a-z0-9+.-]*)[:,]")
			set(${result} ${CMAKE_MATCH_1} PARENT_SCOPE)
			return()
		endif()
	endforeach()
	message(FATAL_ERROR "No Debian package owns ${file}: the package cannot depend on it")
endfunction()

orvane_run_time_files(files)
set(packages)
foreach(file ${files})
	orvane_owner(${file} package)
	# An essential package is on every system: depending on it is an error (lintian).
	execute_process(COMMAND dpkg-query --show --showformat=\${Essential} ${package} OUTPUT_VARIABLE essential)
	if(NOT essential STREQUAL "yes")
		list(APPEND packages ${package})
	endif()
endforeach()
list(APPEND packages ${CPACK_ORVANE_OTHER_DEPENDS})
list(REMOVE_DUPLICATES packages)
list(SORT packages)
list(JOIN packages ", " CPACK_DEBIAN_PACKAGE_DEPENDS)
message(STATUS "Depends: ${CPACK_DEBIAN_PACKAGE_DEPENDS}")
